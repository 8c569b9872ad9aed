#pragma once
// Registers the compensation dialogs in the main window's window registry.

namespace vx::compensation {

void RejestrujOknaKompensacji();

} // namespace vx::compensation
