#pragma once
// The analog-input board (type 128): eight input channels, seven of them on
// and channel 7 off, with their channel blocks (on/off byte, range,
// reference x 100, calibration signal, averaging time), live values in RAM
// area 1 from address 1400, signals (with their second value) on every
// channel and results (x 100) on every channel that is on.

#include "tools/analyzer.h"

namespace vx::sim {

// Type 128, version 2.4.
Modul ModulWejscAnalogowych();

// Types 128..143.
bool JestPlytaWejscAnalogowych(quint8 typ);

inline constexpr int kAdresWartosciAnalogowych = 1400;

// Zero (order 5) stores the channel's present signal as its RAM value,
// removal (order 20) clears it, calibration (order 6) stores the reference
// (+2 of the block) and the present signal (+5).
void KalibracjaPlytyWejscAnalogowych(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi);

} // namespace vx::sim
