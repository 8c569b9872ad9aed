// The default screens shipped as resources/DefaultScreens.bin. The file is
// this table in bank order (120 bytes); a test rebuilds it from here and
// compares, so change both together.

#include "config/screens.h"

namespace vx::config {

namespace {

constexpr quint8 S = 64;  // Status
constexpr quint8 P = 255; // empty

// Per screen: the left column (fields 1..14), field 15 (never shown), the
// right column (fields 16..29), field 30 (never shown).
constexpr quint8 kTabela[kLiczbaEkranow][kPolNaEkranie] = {
    // 1: the main gases and the combustion values, the status line on top
    // (the right column's first row stays empty beside it, as the editor wants).
    {S, 0, 1, 3, 4, 5, 6, 7, 8, 42, 41, 53, 51, 52, P,
     P, 27, 28, 30, 31, 15, 18, 19, 39, 54, 55, P, P, P, P},
    // 2: mass concentrations on the left, relative values on the right
    // under the status line (the left column's first row empty beside it).
    {P, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, P, P,
     S, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, P, P},
    // 3: pressures, temperatures and flows; voltages and currents.
    {39, 40, 41, 42, 43, 44, 56, 55, 54, 57, 62, 2, 9, 10, P,
     45, 46, 47, 48, 49, 50, 58, 59, 60, 61, 11, 12, 13, 14, P},
    // 4: the graph screen, six rows a column (fields 7..14 and 22..30 unused),
    // the status line on top with the right column's first row empty.
    {S, 0, 1, 3, 4, 6, P, P, P, P, P, P, P, P, P,
     P, 7, 42, 53, 51, 54, P, P, P, P, P, P, P, P, P},
};

} // namespace

TabelaEkranow DomyslneEkrany()
{
    TabelaEkranow e{};
    for (int s = 0; s < kLiczbaEkranow; ++s)
        for (int f = 0; f < kPolNaEkranie; ++f)
            e[s][f] = kTabela[s][f];
    return e;
}

} // namespace vx::config
