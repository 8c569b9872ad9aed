#pragma once
// Global state of the main window's commands.

namespace vx::mainwindow {

struct StanOknaGlownego {};

inline StanOknaGlownego stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::mainwindow
