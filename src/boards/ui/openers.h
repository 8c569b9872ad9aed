#pragma once
// Registers the sensor board windows and their dialogs in the main window's window registry.

namespace vx::boards {

void RejestrujOknaPlyt();

} // namespace vx::boards
