#pragma once
// The windows the main window's commands open, registered by name.

namespace vx::mainwindow {

// Registers the openers of every window the program has so far. The
// program calls it once before start-up; tests that want real windows too.
void RejestrujOknaProgramu();

} // namespace vx::mainwindow
