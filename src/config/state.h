#pragma once
// Global state of the analyzer configuration under the system's names.

#include "config/fuelrecord.h"

#include <QtGlobal>

#include <array>

namespace vx::config {

struct StanKonfiguracji {
    // The analyzer's four user fuels #10..#13 as last read (or as the fuels
    // window has set them since); meaningful only after a successful read.
    std::array<PaliwoUzytkownika, kLiczbaPaliw> gPaliwa{};
    // The last reading of the user fuels succeeded (the fuels command sets
    // it, the fuels window reads it).
    bool gPaliwaOdczytane = false;
};

inline StanKonfiguracji stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::config
