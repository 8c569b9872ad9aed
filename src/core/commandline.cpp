#include "core/commandline.h"

#include "core/state.h"

#include <array>

namespace vx::core {

TrybyLiniiKomend AnalizujLinieKomend(const QString& linia)
{
    // Only blanks are trimmed and split on: two blanks in a row give an empty
    // word, and the fourth blank ends the walk.
    qsizetype poczatek = 0;
    qsizetype koniec = linia.size();
    while (poczatek < koniec && linia.at(poczatek) == QLatin1Char(' '))
        ++poczatek;
    while (koniec > poczatek && linia.at(koniec - 1) == QLatin1Char(' '))
        --koniec;

    std::array<QString, 4> slowa;
    std::size_t biezace = 0;
    for (qsizetype i = poczatek; i < koniec; ++i) {
        const QChar znak = linia.at(i);
        if (znak != QLatin1Char(' ')) {
            slowa[biezace] += znak;
            continue;
        }
        if (++biezace == slowa.size())
            break;
    }

    TrybyLiniiKomend tryby;
    for (const QString& slowo : slowa) {
        if (slowo.compare(QLatin1String("service"), Qt::CaseInsensitive) == 0)
            tryby.serwisowy = true;
        else if (slowo.compare(QLatin1String("factory"), Qt::CaseInsensitive) == 0)
            tryby.fabryczny = true;
    }
    return tryby;
}

void CzytajLinieKomend(const QString& linia)
{
    const TrybyLiniiKomend tryby = AnalizujLinieKomend(linia);
    stan.gTrybSerwisowy = tryby.serwisowy;
    stan.gTrybFabryczny = tryby.fabryczny;
}

} // namespace vx::core
