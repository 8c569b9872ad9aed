#pragma once
// State of the live results window that outlives one opening: the value list
// and the recording's counters and choices.

#include "results/recording.h"
#include "results/valuelist.h"

namespace vx::results {

struct StanWynikow {
    ListaWielkosci lista;
    ZapisWynikow zapis;
    bool ZapisujWszystko = false;
    bool SrednikSeparatorem = true;
    std::array<int, kLiczbaWierszy> ZapisaneWybory{};
    std::array<QString, kLiczbaWierszy> ZapisaneZaznaczenia{};
};

inline StanWynikow stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::results
