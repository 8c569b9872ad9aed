#pragma once
// Registers the IR parameter dialogs of both IR board windows (type, divider
// and the NTC calibration of both generations) in the main window's window
// registry, where the windows open them by name.

namespace vx::irboards {

void RejestrujDialogiParametrowIR();

} // namespace vx::irboards
