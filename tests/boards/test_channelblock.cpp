// The channel block, the toxic-channel cells, the factory mapping, and the
// board-window outline's rules and frames.

#include "boards/boardwindow.h"
#include "boards/channelblock.h"
#include "boards/ui/boardwindow.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace vx::boards;

namespace {

// Writes a cell as four two-digit hex numbers, byte 0 first, so that a failed comparison prints
// readable bytes.
QString Bajty(const BajtyKomorki& b)
{
    return QStringLiteral("%1 %2 %3 %4").arg(b[0], 2, 16, QLatin1Char('0')).arg(b[1], 2, 16, QLatin1Char('0'))
        .arg(b[2], 2, 16, QLatin1Char('0')).arg(b[3], 2, 16, QLatin1Char('0'));
}

} // namespace

// Each row goes both ways, value to bytes and back. Signed 16-bit fields are stored with 32768
// added, low byte first: Referencja1 235 becomes 0x80EB, so EB 80. The wider signal fields add
// 0x800000: 0x123456 becomes 0x923456, so 56 34 92, and Zero -1 becomes 0x7FFFFF. KorekcjaCO is
// stored as it is: 32000 is 0x7D00, so 00 7D.
TEST(BlokKanalu, PolaKodowaneIOdczytywaneWSwoichBajtach)
{
    struct Przypadek {
        PoleBloku pole;
        qint32 wartosc;
        const char* bajty;
    } przypadki[] = {
        {PolaBloku::Zakres, 0, "00 00 00 80"},
        {PolaBloku::Zakres, -100, "00 00 9c 7f"},
        {PolaBloku::Zakres, 32767, "00 00 ff ff"},
        {PolaBloku::Referencja1, -32768, "00 00 00 00"},
        {PolaBloku::Referencja1, 235, "eb 80 00 00"},
        {PolaBloku::Zero, -1, "ff ff 7f 00"},
        {PolaBloku::Sygnal1, 0x123456, "56 34 92 00"},
        {PolaBloku::KorekcjaCO, 32000, "00 7d 00 00"},
        {PolaBloku::CzasUsredniania, 240, "f0 00 00 00"},
        {PolaBloku::DP, 255, "00 00 00 ff"},
    };
    for (const auto& p : przypadki) {
        const auto b = KodujPole(p.pole, p.wartosc);
        // The encoder returns an empty optional for a refused value, so this must stop the test
        // before b is dereferenced.
        ASSERT_TRUE(b) << p.wartosc;
        EXPECT_EQ(Bajty(*b), QLatin1String(p.bajty)) << p.wartosc;
        EXPECT_EQ(DekodujPole(p.pole, *b), p.wartosc) << p.bajty;
    }
    // The other bytes of the cell stay as given.
    EXPECT_EQ(Bajty(*KodujPole(PolaBloku::Jednostka, 1, {9, 7, 0, 2})), QStringLiteral("09 07 01 02"));
    // Outside a field's values nothing is encoded.
    EXPECT_FALSE(KodujPole(PolaBloku::Zakres, 32768));
    // 32001 would fit in two bytes; the limit belongs to the field, not to its storage.
    EXPECT_FALSE(KodujPole(PolaBloku::KorekcjaCO, 32001));
    // With 32768 added this would be -1, which the unsigned storage cannot hold.
    EXPECT_FALSE(KodujPole(PolaBloku::Referencja1, -32769));
}

// A field's cell is 256 + 16 * channel + the field's offset in the block. Channel 3's range,
// offset 1, is 256 + 48 + 1 = 305; channel 9's averaging time, offset 12, is 256 + 144 + 12 = 412.
TEST(BlokKanalu, KomorkiPolKanalow)
{
    EXPECT_EQ(KomorkaPola(0, PolaBloku::Typ), 256);
    EXPECT_EQ(KomorkaPola(3, PolaBloku::Zakres), 305);
    EXPECT_EQ(KomorkaPola(4, PolaBloku::Referencja1), 322);
    EXPECT_EQ(KomorkaPola(9, PolaBloku::CzasUsredniania), 412);
    EXPECT_EQ(KomorkaPola(2, PolaBloku::KorekcjaCO), 299);
}

// The same setting lives in different places on the two boards. The electrochemical one gives
// channel 2 a zero shift cell of its own, 62, and keeps CO in the channel's block at 299. The
// multi-sensor one packs channels 6 and 7 together into cells 60, 18, 19 and 20.
TEST(BlokKanalu, KomorkiToksyczneWedlugPlyty)
{
    const auto e = KomorkiKanaluToks(RodzajPlyty::Elektrochemiczna, 2);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->zeroShift.komorka, 62);
    EXPECT_EQ(e->zeroShift.bajt, 0);
    // No cell means the board has no such correction, so callers must test the optional before
    // using it.
    EXPECT_FALSE(e->so2);
    EXPECT_FALSE(e->no);
    ASSERT_TRUE(e->co);
    EXPECT_EQ(e->co->komorka, 299);

    // Channel 7 takes the second place in each shared cell: byte 1 for the zero shift, bytes 2 and
    // 3 for the corrections. Channel 6 takes byte 0 and bytes 0 and 1.
    const auto tox1 = KomorkiKanaluToks(RodzajPlyty::Wielosensorowa, 7);
    ASSERT_TRUE(tox1);
    EXPECT_EQ(tox1->zeroShift.komorka, 60);
    EXPECT_EQ(tox1->zeroShift.bajt, 1);
    EXPECT_EQ(tox1->so2->komorka, 18);
    EXPECT_EQ(tox1->no->komorka, 19);
    EXPECT_EQ(tox1->co->komorka, 20);
    EXPECT_EQ(tox1->co->bajt, 2);
    // Only the channel's own half counts: bytes 10 27 give 0x2710 = 10000, and the leading 1 and 2
    // are ignored.
    EXPECT_EQ(DekodujToks(*tox1->so2, {1, 2, 0x10, 0x27}), 10000);
    EXPECT_EQ(DekodujToks(tox1->zeroShift, {1, 200, 3, 4}), 200);
    const auto tox0 = KomorkiKanaluToks(RodzajPlyty::Wielosensorowa, 6);
    EXPECT_EQ(tox0->so2->bajt, 0);
    EXPECT_EQ(DekodujToks(*tox0->so2, {0xD0, 0x07, 0x10, 0x27}), 2000);

    // A channel that is not toxic on the given board yields no cells at all, rather than cells
    // belonging to another channel.
    EXPECT_FALSE(KomorkiKanaluToks(RodzajPlyty::Elektrochemiczna, 6));
    EXPECT_FALSE(KomorkiKanaluToks(RodzajPlyty::Wielosensorowa, 5));
    EXPECT_FALSE(KomorkiKanaluToks(RodzajPlyty::Temperaturowa, 0));
}

// The multi-sensor and analogue boards keep the factory copy 256 cells higher: 300 goes to 556.
// The electrochemical board's area starts at cell 60 and lies 452 higher: 60 goes to 512 and 415
// to 867. Cells outside the area, and the temperature board's cell, have no factory cell.
TEST(BlokKanalu, ObszarFabrycznyKazdejPlyty)
{
    struct Przypadek {
        RodzajPlyty plyta;
        int komorka;
        std::optional<int> fabryczna;
    } przypadki[] = {
        {RodzajPlyty::Wielosensorowa, 256, 512},   {RodzajPlyty::Wielosensorowa, 415, 671},
        {RodzajPlyty::Wielosensorowa, 416, {}},    {RodzajPlyty::Wielosensorowa, 255, {}},
        {RodzajPlyty::WejscAnalogowych, 300, 556}, {RodzajPlyty::Elektrochemiczna, 60, 512},
        {RodzajPlyty::Elektrochemiczna, 415, 867}, {RodzajPlyty::Elektrochemiczna, 59, {}},
        {RodzajPlyty::Temperaturowa, 256, {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KomorkaFabryczna(p.plyta, p.komorka), p.fabryczna) << p.komorka;

    // Channel 9 starts at 256 + 16 * 9 = 400, so its list ends at 416, a cell for which
    // KomorkaFabryczna gives nothing on this board.
    const auto multi = KomorkiKanaluDoFabryki(RodzajPlyty::Wielosensorowa, 9);
    ASSERT_EQ(multi.size(), 17u); // the block and the first cell of the next one
    EXPECT_EQ(multi.front(), 400);
    EXPECT_EQ(multi.back(), 416);
    EXPECT_EQ(KomorkiKanaluDoFabryki(RodzajPlyty::WejscAnalogowych, 1).size(), 8u);
    EXPECT_TRUE(KomorkiKanaluDoFabryki(RodzajPlyty::Temperaturowa, 0).empty());
}

// All four combinations of the two flags are listed. Reads follow the timer alone; commands are
// open exactly when nothing is in progress, and cancelling exactly when something is.
TEST(ZarysOknaPlyty, RegulaAktywnosci)
{
    struct Przypadek {
        bool timer, zajety;
        bool odczyty, polecenia, anuluj;
    } przypadki[] = {
        {true, true, true, false, true},    // measuring
        {false, false, false, true, false}, // stopped
        {false, true, false, false, true},  // a command's exchanges
        {true, false, true, true, false},   // between ticks, as the Part had it
    };
    for (const auto& p : przypadki) {
        const AktywnoscOkna a = RegulaAktywnosci(p.timer, p.zajety);
        EXPECT_EQ(a.odczyty, p.odczyty);
        EXPECT_EQ(a.polecenia, p.polecenia);
        EXPECT_EQ(a.command4Anuluj, p.anuluj);
        // Stop follows the busy flag, not the timer: with the timer running between ticks it stays
        // off.
        EXPECT_EQ(a.command4Stop, p.zajety);
    }
}

// Either flag alone is enough to hold a read back.
TEST(ZarysOknaPlyty, StrazOdczytu)
{
    EXPECT_TRUE(OdczytDozwolony(false, false));
    EXPECT_FALSE(OdczytDozwolony(true, false));
    EXPECT_FALSE(OdczytDozwolony(false, true));
    EXPECT_FALSE(OdczytDozwolony(true, true));
}

// A channel frame is an order code and three bytes: the channel, then a 16-bit word, low byte
// first.
TEST(ZarysOknaPlyty, RamkiPolecenKanalu)
{
    // 123 + 32768 = 0x807B.
    EXPECT_EQ(RamkaKalibracji(5, 123), (RamkaKanalu{6, {5, 0x7B, 0x80}}));
    // The lowest reference gives word 0, the bottom of the shifted range.
    EXPECT_EQ(RamkaKalibracji(0, -32768), (RamkaKanalu{6, {0, 0, 0}}));
    // Zeroing sends reference 0, which with 32768 added is 0x8000, so 00 80.
    EXPECT_EQ(RamkaZerowania(9), (RamkaKanalu{5, {9, 0x00, 0x80}}));
    // Removal has no reference, so its word is a plain 0 without the shift.
    EXPECT_EQ(RamkaUsuniecia(3), (RamkaKanalu{20, {3, 0, 0}}));
}

TEST(ZarysOknaPlyty, ReferencjaKalibracji)
{
    // The first two rows use the locale's own decimal sign, so they hold on a machine set to a
    // comma as well.
    const QString kropka = QString(QLocale().decimalPoint());
    struct Przypadek {
        QString tekst;
        int mnoznik;
        std::optional<qint32> wynik;
    } przypadki[] = {
        {QStringLiteral("12") + kropka + QStringLiteral("34"), 10, 123},
        {QStringLiteral("12") + kropka + QStringLiteral("34"), 1, 12},
        {QStringLiteral("12.5"), 1, 12}, // halves to even
        {QStringLiteral("13.5"), 1, 14},
        {QStringLiteral("1 234"), 1, 1234},
        {QStringLiteral("-3276.8"), 10, -32768},
        {QStringLiteral("3276.8"), 10, std::nullopt},
        {QStringLiteral("32768"), 1, std::nullopt},
        {QStringLiteral("abc"), 1, std::nullopt},
        {QStringLiteral("---"), 10, std::nullopt},
        {QString(), 1, std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ReferencjaKalibracji(p.tekst, p.mnoznik), p.wynik) << p.tekst.toStdString();
}

// A window position that cannot be used falls back to 0 instead of reporting an error, and
// negative positions are kept. 1e30 also ends at 0, not at some enormous coordinate.
TEST(ZarysOknaPlyty, PolozenieNieLiczbaToZero)
{
    EXPECT_EQ(WspolrzednaOkna(QStringLiteral("120")), 120);
    EXPECT_EQ(WspolrzednaOkna(QStringLiteral("-15")), -15);
    EXPECT_EQ(WspolrzednaOkna(QStringLiteral("abc")), 0);
    EXPECT_EQ(WspolrzednaOkna(QString()), 0);
    EXPECT_EQ(WspolrzednaOkna(QStringLiteral("1e30")), 0);
}
