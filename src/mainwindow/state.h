#pragma once
// Global state of the main window's commands.

namespace vx::mainwindow {

struct StanOknaGlownego {
    // The last reading of the analyzer's user fuels succeeded (the fuels
    // window reads it).
    bool gPaliwaOdczytane = false;
};

inline StanOknaGlownego stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::mainwindow
