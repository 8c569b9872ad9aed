#pragma once
// The temperature board (type 48): thermocouples on channels 0..3,
// resistance sensors on 4..7 (their result carries the resistance in tenths
// of an ohm in bytes 3..4), channels 8 and 9 without a sensor; its
// board-wide averaging time in cell 0, the calibration references (+2 of
// each block, channels 4..7 in tenths) and the live zeros in RAM area 1 from
// address 1400.

#include "tools/analyzer.h"

namespace vx::sim {

// Type 48, version 1.3.
Modul ModulTemperatur();

// Types 48..63. Their zero (order 5) stores the channel's present signal as
// its RAM zero, removal (order 20) clears it, calibration (order 6) stores
// the reference (+2 of the block).
bool JestPlytaTemperatur(quint8 typ);
void KalibracjaPlytyTemperatur(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi);

inline constexpr int kAdresZerTemperatur = 1400;

} // namespace vx::sim
