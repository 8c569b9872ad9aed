#pragma once
// Infrared gas boards as they come from calibration: the older board (type
// 17, CO) and the newer one (type 23, hydrocarbons in %), with their settings
// cells filled and every other cell erased (0xFF), for tests and for
// configurations that want a believable IR module.

#include "tools/analyzer.h"

namespace vx::sim {

// Type 17, version 19.0, CO 0..10000 ppm.
Modul StarszyModulIR();
// Type 23, version 21.3, CH4 0..10 % with two decimals, pressure correction on.
Modul NowszyModulIR();

} // namespace vx::sim
