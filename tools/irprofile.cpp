#include "tools/irprofile.h"

#include "core/bytes.h"

#include <QDate>

namespace vx::sim {

namespace {

// Day number of a date as the boards keep it: day 0 is 30 December 1899.
quint16 NumerDnia(int rok, int miesiac, int dzien)
{
    return static_cast<quint16>(QDate(1899, 12, 30).daysTo(QDate(rok, miesiac, dzien)));
}

// A 16-bit word in b0-1; the writers of these cells leave b2-3 erased.
KomorkaEE Slowo(int wartosc)
{
    return {quint8(wartosc & 0xFF), quint8((wartosc >> 8) & 0xFF), 0xFF, 0xFF};
}

KomorkaEE Dwa(int pierwszy, int drugi)
{
    return {quint8(pierwszy & 0xFF), quint8((pierwszy >> 8) & 0xFF), quint8(drugi & 0xFF),
            quint8((drugi >> 8) & 0xFF)};
}

KomorkaEE O16(int wartosc, quint8 b2, quint8 b3)
{
    const core::Bajty16 b = core::DoOffset16(wartosc);
    return {b.lo, b.hi, b2, b3};
}

KomorkaEE O24(int wartosc)
{
    const core::Bajty24 b = core::DoOffset24(wartosc);
    return {b.b0, b.b1, b.b2, 0};
}

Modul WymazanyModul(quint8 typ, quint8 glowna, quint8 podrzedna, quint8 gaz)
{
    Modul m;
    m.typ = typ;
    m.wersjaGlowna = glowna;
    m.wersjaPodrzedna = podrzedna;
    m.gaz = gaz;
    for (auto& k : m.ee)
        k = {0xFF, 0xFF, 0xFF, 0xFF};
    return m;
}

// Averaging times of channels 0..9, byte 0 of cells 268 + 16 x channel.
void CzasyUsredniania(Modul& m, const std::array<quint8, 10>& sekundy)
{
    for (int kanal = 0; kanal < 10; ++kanal) {
        KomorkaEE k = m.komorka(268 + 16 * kanal);
        k[0] = sekundy[static_cast<std::size_t>(kanal)];
        m.ustawKomorke(268 + 16 * kanal, k);
    }
}

} // namespace

Modul StarszyModulIR()
{
    Modul m = WymazanyModul(17, 19, 0, 4);
    const quint16 dzien = NumerDnia(2023, 3, 14);
    m.ustawKomorke(1, KomorkaEE{quint8(dzien & 0xFF), quint8(dzien >> 8), 0, 0});
    m.ustawKomorke(3, quint32(21030417));      // serial number
    m.ustawKomorke(14, Slowo(40));             // DeltaPPM: range 10000 ppm
    m.ustawKomorke(15, Slowo(1));              // divider
    m.ustawKomorke(16, Dwa(1, 10));            // rounders below / above a third of the range
    m.ustawKomorke(17, Slowo(15));             // ppm per 10 % CO2
    m.ustawKomorke(18, Slowo(0));
    m.ustawKomorke(19, Slowo(0));
    m.ustawKomorke(60, Slowo(20));             // zero shift
    m.ustawKomorke(61, O16(10132, 0xFF, 0xFF)); // 1013.2 hPa
    m.ustawKomorke(256, KomorkaEE{4, 0xFF, 0, 0}); // CO, ppm, no decimals
    m.ustawKomorke(264, Slowo(0));             // zero gas
    CzasyUsredniania(m, {10, 5, 5, 5, 5, 5, 5, 5, 5, 30});
    return m;
}

Modul NowszyModulIR()
{
    Modul m = WymazanyModul(23, 21, 3, 6);
    const quint16 dzien = NumerDnia(2024, 11, 5);
    m.ustawKomorke(1, KomorkaEE{quint8(dzien & 0xFF), quint8(dzien >> 8), 0, 0});
    m.ustawKomorke(3, quint32(24110592));
    m.ustawKomorke(4, Slowo(2750));            // lamp DAC
    m.ustawKomorke(5, KomorkaEE{0xAA, 0xFF, 0xFF, 0xFF}); // date written
    m.ustawKomorke(7, KomorkaEE{128, 96, 0xFF, 0xFF});    // potentiometers
    m.ustawKomorke(8, O24(1250000));           // lamp amplitudes
    m.ustawKomorke(9, O24(1180000));
    m.ustawKomorke(14, Slowo(400));            // DeltaPPM: range 100000 ppm = 10 %
    m.ustawKomorke(15, Slowo(100));
    m.ustawKomorke(16, Dwa(1, 5));
    m.ustawKomorke(17, Slowo(8));
    m.ustawKomorke(18, Slowo(0));
    m.ustawKomorke(19, Slowo(0));
    m.ustawKomorke(60, Slowo(100));
    m.ustawKomorke(61, KomorkaEE{4, 50, 0xFF, 0xFF});     // lamp 4 Hz, pulse width 50
    m.ustawKomorke(62, O16(10050, 0x55, 0xAA));            // 1005.0 hPa, correction on, one point
    m.ustawKomorke(80, O24(1843200));          // X2 of point 1, the reference
    m.ustawKomorke(256, KomorkaEE{6, 0xFF, 1, 2}); // CH4, %, two decimals
    m.ustawKomorke(264, Slowo(0));
    CzasyUsredniania(m, {4, 4, 4, 4, 4, 4, 4, 4, 4, 20});
    KomorkaEE gazKalibracyjny = m.komorka(268);
    gazKalibracyjny[1] = 83;                   // propane
    m.ustawKomorke(268, gazKalibracyjny);
    return m;
}

} // namespace vx::sim
