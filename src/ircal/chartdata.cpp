/*
 * Turns the calibration model into the six series and two axes of the chart. WypelnijWykres
 * refreshes the gas column and hands over to DaneWykresuKalibracji, which leaves the model
 * unchanged, gathers the points and fits the vertical scale. A series switched off still gets its
 * points but does not touch the scale.
 */
#include "ircal/chartdata.h"

#include <algorithm>
#include <cmath>

namespace vx::ircal {

namespace {

struct Zakres {
    // lo above hi means that nothing has been added. As lo starts at 20000, the bottom of the
    // scale is never above 0: a lone 300000 leaves lo at 20000, which rounds down to 0.
    qint64 lo = 20000;
    qint64 hi = 0;
    void Dodaj(qint64 v)
    {
        if (v > hi)
            hi = v;
        if (v < lo)
            lo = v;
    }
};

bool Pole(const PolaWykresu& pola, int numer) { return pola.at(static_cast<std::size_t>(numer - 1)); }

} // namespace

DaneWykresu DaneWykresuKalibracji(const StanIrcal& s, const PolaWykresu& pola)
{
    DaneWykresu d;
    for (int seria = 1; seria <= kLiczbaSerii; ++seria)
        d.serie.at(static_cast<std::size_t>(seria - 1)).widoczna = Pole(pola, seria);
    auto seria = [&d](int numer) -> SeriaWykresu& { return d.serie.at(static_cast<std::size_t>(numer - 1)); };

    const qint64 delta = s.nastawy.gDeltaPPM;
    Zakres zakres;
    for (int r = 0; r < kLiczbaWierszy; ++r) {
        const double x = static_cast<double>(r * delta);
        const int kolumny[3][2] = {{1, kKolumnaAktywna}, {2, kKolumnaObliczona}, {5, kKolumnaFabryczna}};
        for (const auto& k : kolumny) {
            const qint32 y = s.gTabKal(k[1], r);
            seria(k[0]).punkty.append(QPointF(x, y));
            if (Pole(pola, k[0]))
                zakres.Dodaj(y);
        }
    }

    // Point sets: series, flag kind, gas field, signal field.
    const int zestawy[3][4] = {{3, kRodzajPlyty, kPoleGazPlyty, kPoleX1Plyty},
                               {4, kRodzajObliczany, kPoleGaz, kPoleX1},
                               {6, kRodzajPlyty, kPoleGazFabryczny, kPoleX1Fabryczny}};
    for (const auto& z : zestawy) {
        for (int p = 1; p <= kLiczbaPunktow; ++p) {
            if (!s.gAktywnePunkty(z[1], p))
                continue;
            const qint32 y = s.gPunktyKal(z[3], p);
            seria(z[0]).punkty.append(QPointF(s.gPunktyKal(z[2], p), y));
            if (Pole(pola, z[0]))
                zakres.Dodaj(y);
        }
    }

    // No series that is switched on added a value. The rounding below turns this 1000000 into a
    // top of 1100000.
    if (zakres.lo > zakres.hi) {
        zakres.lo = 0;
        zakres.hi = 1000000;
    }
    // Whole 100000 uV steps, the top always strictly above the highest value
    // and the bottom at or below the lowest one (a bottom cut toward zero
    // would hide negative points).
    const qint64 minimum = 100000 * static_cast<qint64>(std::floor(static_cast<double>(zakres.lo) / 100000.0));
    // With values from -5 to 300000 the floor gives -100000 and the top is 400000, so there are 10
    // major divisions of 50000 with 5 minor ones in each.
    const qint64 maksimum = 100000 * ((zakres.hi / 100000) + 1);
    const int glowne = static_cast<int>((maksimum - minimum) / 50000);
    d.osY.minimum = static_cast<double>(minimum);
    d.osY.maksimum = static_cast<double>(maksimum);
    d.osY.podzialyGlowne = glowne;
    d.osY.podzialyPomocnicze = glowne <= 5 ? 10 : glowne <= 10 ? 5 : 2;
    d.osY.tytul = QStringLiteral("[uVolts]");

    // A zero range step would leave the axis without a span: keep one ppm.
    d.osX.minimum = 0;
    d.osX.maksimum = static_cast<double>(std::max<qint64>(250 * delta, 1));
    d.osX.podzialyGlowne = 5;
    d.osX.podzialyPomocnicze = 5;
    d.osX.tytul = QStringLiteral("[ppm]");
    return d;
}

DaneWykresu WypelnijWykres(const PolaWykresu& pola, StanIrcal& s)
{
    // DaneWykresuKalibracji works out x from the same step, so the drawing itself does not depend
    // on this column.
    for (int r = 0; r < kLiczbaWierszy; ++r)
        s.gTabKal(kKolumnaGaz, r) = r * s.nastawy.gDeltaPPM;
    return DaneWykresuKalibracji(s, pola);
}

} // namespace vx::ircal
