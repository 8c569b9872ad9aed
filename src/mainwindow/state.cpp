/*
 * Resets the main window's global state by assigning a fresh value.
 */
#include "mainwindow/state.h"

namespace vx::mainwindow {

void Resetuj() { stan = StanOknaGlownego{}; }

} // namespace vx::mainwindow
