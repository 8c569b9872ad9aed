#pragma once
// The electrochemical board (type 32) as it comes from calibration: five gas
// channels and one switched off, the NTC channel, its zero shifts, channel
// matrix, channel blocks with their references, calibration signals and
// zeros, and live values on all seven channels (the NTC channel's result
// carries its resistance in bytes 3..4).

#include "tools/analyzer.h"

namespace vx::sim {

// Type 32, version 20.7, 38400 baud flag.
Modul ModulElektrochemiczny();

// Types 32..47. Their zero (order 5) stores the channel's present signal in
// the zero cell (+9 of its block), removal (order 20) puts zero there, and
// calibration (order 6) stores the reference (+2) and the present signal (+5).
bool JestPlytaElektrochemiczna(quint8 typ);
void KalibracjaPlytyElektrochemicznej(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi);

} // namespace vx::sim
