#pragma once
// Infrared gas boards as they come from calibration: the older board (type
// 17, CO) and the newer one (type 23, hydrocarbons in %), with their settings
// cells filled and every other cell erased (0xFF), for tests and for
// configurations that want a believable IR module.

#include "tools/analyzer.h"

namespace vx::sim {

// The older board's live atmospheric pressure: RAM area 1, address 0x06B6,
// value + 32768 in 0.1 hPa.
inline constexpr int kObszarCisnieniaStarszego = 1;
inline constexpr int kAdresCisnieniaStarszego = 0x06B6;

// Type 17, version 19.0, CO 0..10000 ppm; NTC on channel 9 (cells 400..),
// live pressure 1008.6 hPa.
Modul StarszyModulIR();
// Type 23, version 21.3, CH4 0..10 % with two decimals, pressure correction on;
// NTC1 on channel 2 (cells 288..), NTC2 on channel 3 (cells 304..); the
// one-point pressure 1005.0 hPa (cell 62) and a pressure table (cells 160..194)
// with one falling reading (row 3, column 2); live result 10.50 % on channel 0
// and live pressure 1001.4 hPa (area 2, address 24).
Modul NowszyModulIR();

// An IR board's NTC channel (9 on type 17, 2 and 3 on types 23 and 24)
// calibrated by order 6 at a reference resistance: the reference (bytes lo,
// hi as sent) and the channel's present signal go into its settings block.
// Other orders, boards and channels are left alone.
void KalibracjaNTCPlytyIR(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi);

} // namespace vx::sim
