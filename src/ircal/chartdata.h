#pragma once
// What the calibration chart draws: six XY series (three curves of the
// table, three point sets) and the two axes, from the calibration model and
// the six check boxes.

#include "ircal/state.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>

namespace vx::ircal {

constexpr int kLiczbaSerii = 6;

// Series 1..6 (index 0..5), each switched by the check box of its number:
// 1 active curve read back, 2 computed curve, 3 active points read back,
// 4 points entered for the calibration, 5 factory curve, 6 factory points.
using PolaWykresu = std::array<bool, kLiczbaSerii>;

inline bool SeriaZKrzywej(int seria) { return seria == 1 || seria == 2 || seria == 5; }

struct SeriaWykresu {
    QList<QPointF> punkty;
    bool widoczna = true;
};

struct OsWykresu {
    double minimum = 0;
    double maksimum = 0;
    int podzialyGlowne = 0;
    int podzialyPomocnicze = 0; // minor divisions within one major division
    QString tytul;
};

struct DaneWykresu {
    std::array<SeriaWykresu, kLiczbaSerii> serie;
    OsWykresu osX;
    OsWykresu osY;
    const SeriaWykresu& seria(int numer) const { return serie.at(static_cast<std::size_t>(numer - 1)); }
};

// The chart of the model. Only the series switched on widen the vertical
// scale; with none it runs from 0 to 1100000.
DaneWykresu DaneWykresuKalibracji(const StanIrcal& s, const PolaWykresu& pola);

// WypelnijWykres's part in the model: gTabKal column 1 := r x DeltaPPM,
// then the chart data.
DaneWykresu WypelnijWykres(const PolaWykresu& pola, StanIrcal& s = stan);

} // namespace vx::ircal
