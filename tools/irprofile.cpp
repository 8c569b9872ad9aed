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

// Bytes 3..4 of an NTC channel's order-2 reply: the measured resistance in Ohm.
QByteArray Rezystancja(int om)
{
    QByteArray b;
    b.append(char(om & 0xFF));
    b.append(char((om >> 8) & 0xFF));
    return b;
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

// One thermal-drift table (reference cell 416 or 427 and the ten cells
// after it): signals o24, temperatures in 0.01 degC + 32768 with b2 = 0 for
// a point in use, 1 for one that is not.
void TabelaDryftu(Modul& m, int pierwsza, quint32 wzorzec, const std::array<int, 5>& sygnaly,
                  const std::array<int, 5>& setneStopnia, const std::array<bool, 5>& uzyte)
{
    m.ustawKomorke(pierwsza, wzorzec);
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m.ustawKomorke(pierwsza + 1 + i, O24(sygnaly[k]));
        m.ustawKomorke(pierwsza + 6 + i, O16(setneStopnia[k], uzyte[k] ? 0 : 1, 0));
    }
}

// The pressure table of the newer board: references 0, 2.50, 5.00, 10.00 %
// (column 4 unused) x 100 in cells 160..164, pressures 900..1100 hPa (row 4
// unused) in 165..169, readings in 170 + 5 x row + column; b3 0 = used, 255 =
// not. The reading of 5 % at 1050 hPa falls below the one at 1000 hPa.
void TabelaCisnienia(Modul& m)
{
    const std::array<int, 5> wzorce{0, 250, 500, 1000, 0};
    const std::array<int, 5> cisnienia{9000, 9500, 10000, 10500, 11000};
    const std::array<std::array<int, 5>, 5> odczyty{{{0, 228, 457, 915, 0},
                                                     {0, 239, 478, 957, 0},
                                                     {0, 250, 500, 1000, 0},
                                                     {0, 261, 497, 1043, 0},
                                                     {0, 0, 0, 0, 0}}};
    for (std::size_t i = 0; i < 5; ++i) {
        const quint8 flaga = i == 4 ? 255 : 0;
        m.ustawKomorke(160 + int(i), O16(wzorce[i], 0, flaga));
        m.ustawKomorke(165 + int(i), O16(cisnienia[i], 0, flaga));
        for (std::size_t j = 0; j < 5; ++j)
            m.ustawKomorke(170 + 5 * int(i) + int(j), O16(odczyty[i][j], 0, 0));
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
    // Drift of the measuring channel with zero gas and with 10000 ppm CO.
    TabelaDryftu(m, 416, 0, {1228400, 1231200, 1234500, 1237100, 1239000}, {1000, 2000, 3000, 4000, 5000},
                 {true, true, true, true, false});
    TabelaDryftu(m, 427, 10000, {1180200, 1183900, 1187600, 1190800, 1193100}, {1000, 2000, 3000, 4000, 5000},
                 {true, true, true, false, false});
    // NTC on channel 9: 2700 Ohm gave 540000 uV; it reads 23.15 degC at 2764 Ohm.
    m.ustawKomorke(402, O16(2700, 0xFF, 0xFF));
    m.ustawKomorke(405, O24(540000));
    m.ustawKomorke(409, KomorkaEE{0, 0, 0, 0});
    m.ustawSygnal(9, 412000);
    m.ustawWynik(9, 2315, Rezystancja(2764));
    // Live atmospheric pressure, 1008.6 hPa.
    const core::Bajty16 p = core::DoOffset16(10086);
    QByteArray cisnienie;
    cisnienie.append(char(p.lo));
    cisnienie.append(char(p.hi));
    m.zapiszRam(kObszarCisnieniaStarszego, kAdresCisnieniaStarszego, cisnienie);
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
    m.ustawKomorke(64, KomorkaEE{0xFF, 0xFF, 0x55, 0xFF}); // multipoint temperature correction on
    TabelaDryftu(m, 416, 0, {510800, 511600, 512300, 512900, 513400}, {1500, 2500, 3500, 4500, 5500},
                 {true, true, true, true, false});
    TabelaDryftu(m, 427, 50000, {471500, 472700, 473600, 474400, 475000}, {1500, 2500, 3500, 4500, 5500},
                 {true, true, true, true, false});
    // NTC1 (channel 2) an NTC640 at its defaults, NTC2 (channel 3) a PT1000.
    m.ustawKomorke(288, KomorkaEE{0xFF, 0, 0xFF, 0xFF});
    m.ustawKomorke(290, O16(2700, 0, 0));
    m.ustawKomorke(293, O24(540000));
    m.ustawKomorke(297, KomorkaEE{0, 0, 0, 0});
    m.ustawKomorke(304, KomorkaEE{0xFF, 1, 0xFF, 0xFF});
    m.ustawKomorke(306, O16(1000, 0, 0));
    m.ustawKomorke(309, O24(385000));
    m.ustawKomorke(313, KomorkaEE{0, 0, 0, 0});
    m.ustawSygnal(2, 24000);
    m.ustawSygnal(3, 25000);
    m.ustawWynik(2, 2315, Rezystancja(2858));
    m.ustawWynik(3, 2400, Rezystancja(1093));
    TabelaCisnienia(m);
    // Live result of channel 0 (10.50 %) and the live pressure, 1001.4 hPa.
    m.ustawWynik(0, 1050, QByteArray("\x40\x9C\x80\x02", 4));
    m.ustawCisnienieAtm(10014);
    return m;
}

void KalibracjaNTCPlytyIR(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi)
{
    const bool ntc = (m.typ == 17 && kanal == 9) || ((m.typ == 23 || m.typ == 24) && (kanal == 2 || kanal == 3));
    if (kod != 6 || !ntc)
        return;
    const int blok = 256 + 16 * kanal;
    KomorkaEE odniesienie = m.komorka(blok + 2);
    odniesienie[0] = lo;
    odniesienie[1] = hi;
    m.ustawKomorke(blok + 2, odniesienie);
    if (const auto s = m.sygnal(kanal)) {
        const core::Bajty24 b = core::DoOffset24(*s);
        KomorkaEE sygnal = m.komorka(blok + 5);
        sygnal[0] = b.b0;
        sygnal[1] = b.b1;
        sygnal[2] = b.b2;
        m.ustawKomorke(blok + 5, sygnal);
    }
}

} // namespace vx::sim
