#pragma once
// The multi-sensor board (type 112): ten channels (THC0, PTC0, PTC1, Press,
// APress, O2, Tox0, Tox1, Ubat, Tint) with their channel blocks, the toxic
// channels' zero shifts and corrections, the O2 range and rounder, live
// zeros in RAM area 1 from address 1400, live values on every channel and a
// status reply to order 4.

#include "tools/analyzer.h"

namespace vx::sim {

// Type 112, version 19.2.
Modul ModulWielosensorowy();

// Types 112..127.
bool JestPlytaWielosensorowa(quint8 typ);

inline constexpr int kAdresZerWielosensorowej = 1400;
inline constexpr int kLiczbaZerWielosensorowej = 10;

// Zero (order 5) stores the channel's present signal as its RAM zero,
// removal (order 20) clears it; calibration stores the reference and the
// present signal: order 6 into +2 and +5, order 7 into +3 and +6, order 8
// into +4 and +7 of the channel's block.
void KalibracjaPlytyWielosensorowej(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi);

// A byte write (16) or two-byte write (18) to a number 1400..1439 lands in
// RAM area 1 at that address plus the index. True when it was such a write.
bool ZapisRamPlytyWielosensorowej(Modul& m, quint8 kod, int numer, int indeks, quint8 b0, quint8 b1);

} // namespace vx::sim
