/*
 * Resets the whole calibration state, or wipes just the point arrays and the computed table
 * columns.
 */
#include "ircal/state.h"

namespace vx::ircal {

void Resetuj() { stan = StanIrcal{}; }

void KasujTabliceKalibracyjne(StanIrcal& s)
{
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        s.gPunktyAproks(1, i) = 0;
        s.gPunktyAproks(2, i) = 0;
        for (int pole = kPoleGaz; pole <= kPoleX1Fabryczny; ++pole)
            s.gPunktyKal(pole, i) = 0;
        s.gAktywnePunkty(kRodzajObliczany, i) = false;
    }
    // Rows count from 0, points from 1; Tablica2 throws outside its bounds.
    for (int r = 0; r < kLiczbaWierszy; ++r) {
        s.gTabKal(kKolumnaGaz, r) = 0;
        s.gTabKal(kKolumnaObliczona, r) = 0;
        s.gTabKal(kKolumnaAktywna, r) = 0;
    }
}

} // namespace vx::ircal
