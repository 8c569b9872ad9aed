// The multi-sensor board's logic: the enable rule, calibration frames, the
// tick's decoding, the status line and its log, the manual entry, the O2
// settings, the baud change and the O2 zero correction, against the
// simulated board where it exchanges.

#include "plyta_fixture.h"

#include "boards/multiboard.h"
#include "core/state.h"
#include "link/state.h"
#include "tools/multiprofile.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace vx::test {
namespace {

using namespace boards::multi;

// In these rows reads follow the running timer even while the busy flag is set, and commands need
// both the timer stopped and the flag clear. Service commands need service mode as well, and each
// gas type choice also needs its own flag (c6 or c7) on top of that.
TEST(PlytaMulti, RegulaAktywnosciObuTrybow)
{
    struct Przypadek {
        bool timer, zajety, serwis, c6, c7;
        bool odczyty, polecenia, serwisowe, typ6, typ7;
    };
    const Przypadek przypadki[] = {
        {true, true, true, true, true, true, false, false, false, false},     // measuring
        {false, false, true, true, false, false, true, true, true, false},    // stopped, service
        {false, false, false, true, true, false, true, false, false, false},  // stopped, user mode
        {false, true, true, true, true, false, false, false, false, false},   // busy handler
        {false, false, true, false, true, false, true, true, false, true},
    };
    for (const auto& p : przypadki) {
        const AktywnoscMulti a = RegulaAktywnosciMulti(p.timer, p.zajety, p.serwis, p.c6, p.c7);
        EXPECT_EQ(a.odczyty, p.odczyty);
        EXPECT_EQ(a.polecenia, p.polecenia);
        EXPECT_EQ(a.serwisowe, p.serwisowe);
        EXPECT_EQ(a.typGazu6, p.typ6);
        EXPECT_EQ(a.typGazu7, p.typ7);
        // The cancel flag follows the busy flag alone: in the measuring row it is true although
        // commands are off, and in the stopped rows it is false.
        EXPECT_EQ(a.command4Anuluj, p.zajety);
    }
}

// Channels 6 and 7 have no fixed code: they return the two codes passed in, here 45 and 12, chosen
// to differ from each other and from the other eight.
TEST(PlytaMulti, KodyTypowKanalow)
{
    const int oczekiwane[] = {21, 129, 20, 18, 19, 1, 45, 12, 128, 30};
    for (int ch = 0; ch < kKanaly; ++ch)
        EXPECT_EQ(KodTypuKanalu(ch, 45, 12), oczekiwane[ch]) << ch;
    // Both ends of the byte range count as inactive, 0 as well as 255. The neighbours 1 and 254
    // pin the exact edges.
    EXPECT_FALSE(KanalAktywny(0));
    EXPECT_TRUE(KanalAktywny(1));
    EXPECT_TRUE(KanalAktywny(254));
    EXPECT_FALSE(KanalAktywny(255));
}

// Each reference is multiplied by its button's factor, shifted by 32768 and sent low byte first.
// For button 5, 20.95 x 100 = 2095, plus 32768 is 34863 = 0x882F, so the frame carries 2F 88. For
// button 0, -5 becomes 32763 = 0x7FFB. Button 14 is a second reference of channel 4, so it differs
// from button 4 in its order (8 instead of 7) and keeps the same channel in the frame and in the
// copy.
TEST(PlytaMulti, RamkiKalibracjiPrzyciskow)
{
    struct Przypadek {
        int indeks;
        const char* ref;
        int rozkaz, kanal, lo, hi, kopia;
    };
    const Przypadek przypadki[] = {
        {5, "20.95", 6, 5, 0x2F, 0x88, 5},   {4, "1013.2", 7, 4, 0x94, 0xA7, 4},
        {14, "1028.2", 8, 4, 0x2A, 0xA8, 4}, {0, "-5", 6, 0, 0xFB, 0x7F, 0},
        {2, "1 000.5", 6, 2, 0x15, 0xA7, 2}, // 10005 + 32768
    };
    for (const auto& p : przypadki) {
        const KalibracjaPrzycisku k = KalibracjaDla(p.indeks);
        const auto ref = boards::ReferencjaKalibracji(QString::fromUtf8(p.ref), k.mnoznik);
        // Must be an assert: the reference is dereferenced in the next step, and an empty one has
        // no value to build a frame from.
        ASSERT_TRUE(ref) << p.indeks;
        const boards::RamkaKanalu r = RamkaKalibracjiMulti(k, *ref);
        EXPECT_EQ(r.kod, p.rozkaz) << p.indeks;
        EXPECT_EQ(r.parametry, (std::array<quint8, 3>{quint8(p.kanal), quint8(p.lo), quint8(p.hi)})) << p.indeks;
        EXPECT_EQ(k.kanalKopii, p.kopia);
    }
    // Out of range after scaling: refused before a frame exists.
    EXPECT_FALSE(boards::ReferencjaKalibracji(QStringLiteral("3276.8"), KalibracjaDla(1).mnoznik));
    // Text that is not a number gives the same empty result as a number out of range, so a caller
    // tests one condition for both.
    EXPECT_FALSE(boards::ReferencjaKalibracji(QStringLiteral("abc"), 1));
}

// Result bytes are a 16-bit value, low byte first, offset by 32768, and the channel sets the
// number of decimals. A raw 0 therefore stands for a missing value, while a true zero arrives as
// 00 80.
TEST(PlytaMulti, DekodowanieTiku)
{
    // Builds a signal reply whose three-byte first value is zero (0x800000 is its offset) and
    // whose 16-bit second value is ad, offset by 32768. With ad = -1 the raw value is 32767, so
    // the bytes are FF 7F.
    const auto sygnal = [](int ad) {
        const int raw = ad + 32768;
        return BajtyOdpowiedzi{0x00, 0x00, 0x80, quint8(raw & 0xFF), quint8(raw >> 8), 0};
    };
    // Result bytes 0, 0: no value; 0x00 0x80: zero in the channel's pattern.
    EXPECT_EQ(DekodujKanal(1, sygnal(0), {0, 0, 0, 0, 0, 0}).wynik, QStringLiteral("---"));
    EXPECT_EQ(DekodujKanal(1, sygnal(0), {0x00, 0x80, 0, 0, 0, 0}).wynik, QStringLiteral("0.0"));
    EXPECT_EQ(DekodujKanal(5, sygnal(0), {0x00, 0x80, 0, 0, 0, 0}).wynik, QStringLiteral("0.00"));
    // PTC0: 1.6 and 30.0 ohm.
    const OdczytKanalu ptc = DekodujKanal(1, sygnal(0), {0x10, 0x80, 0x2C, 0x01, 0, 0});
    // 0x8010 - 32768 = 16, shown with one decimal as 1.6. The auxiliary value carries no offset:
    // 0x012C = 300 is shown as 30.0.
    EXPECT_EQ(ptc.wynik, QStringLiteral("1.6"));
    EXPECT_EQ(ptc.aux, QStringLiteral("30.0"));
    // THC0's auxiliary value takes the sign of the second value.
    EXPECT_EQ(DekodujKanal(0, sygnal(-1), {0x00, 0x80, 250, 0, 0, 0}).aux, QStringLiteral("-250"));
    // The same auxiliary bytes as in the check before, 250 without a sign of their own. A second
    // value of 0 counts as not negative, so no minus appears.
    EXPECT_EQ(DekodujKanal(0, sygnal(0), {0x00, 0x80, 250, 0, 0, 0}).aux, QStringLiteral("250"));
    // 0x8C2D is 35885, less 32768 leaves 3117, and channel 9 shows two decimals: 31.17. Its
    // auxiliary value is the plain number 0x0200 = 512.
    EXPECT_EQ(DekodujKanal(9, sygnal(0), {0x2D, 0x8C, 0x00, 0x02, 0, 0}).wynik, QStringLiteral("31.17"));
    EXPECT_EQ(DekodujKanal(9, sygnal(0), {0x2D, 0x8C, 0x00, 0x02, 0, 0}).aux, QStringLiteral("512"));
    EXPECT_EQ(DekodujKanal(6, sygnal(0), {0x23, 0x80, 0, 0, 0, 0}).wynik, QStringLiteral("35"));
    // Channel 3 has no auxiliary value at all. The bytes 1, 1 are there to show that it stays
    // empty even when the reply carries something in that place.
    EXPECT_FALSE(DekodujKanal(3, sygnal(0), {0x23, 0x80, 1, 1, 0, 0}).aux);
    // Signal with digit groups.
    EXPECT_EQ(DekodujKanal(6, {0x40, 0x42, 0x8F, 0, 0x80, 0}, {}).sygnal.remove(QLatin1Char(' ')),
              QStringLiteral("1000000"));
}

// The first status byte holds two numbers: 0x31 gives 3 from its high half for Cal and 1 from its
// low half for Zer. The next three bytes follow in decimal. The log function returns an error, so
// a false result means the line was written, and the second call must append after the first line.
TEST(PlytaMulti, LiniaStanuIJejZapis)
{
    EXPECT_EQ(TekstStanuKalibracji({0x31, 7, 0, 12, 0, 0}), QStringLiteral("Cal: 3,   Zer: 1 (7 0 12)"));
    QTemporaryDir katalog;
    ASSERT_FALSE(DopiszStanKalibracji(katalog.path(), QTime(9, 5, 7), QStringLiteral("Cal: 3,   Zer: 1 (7 0 12)")));
    ASSERT_FALSE(DopiszStanKalibracji(katalog.path(), QTime(13, 0, 0), QStringLiteral("Cal: 0,   Zer: 0 (0 0 0)")));
    QFile f(QDir(katalog.path()).filePath(QStringLiteral("bledy_kalibracji.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("#09:05:07#,\"Cal: 3,   Zer: 1 (7 0 12)\"\r\n"
                                      "#13:00:00#,\"Cal: 0,   Zer: 0 (0 0 0)\"\r\n"));
    // A folder that is not there: the error, not a crash.
    EXPECT_TRUE(DopiszStanKalibracji(katalog.path() + QStringLiteral("/brak"), QTime(1, 0), QStringLiteral("x")));
}

// A field's text is scaled, offset and range checked before it becomes a cell value. References
// are 16-bit with offset 32768, the other values 24-bit with offset 8388608. An empty result means
// refused.
TEST(PlytaMulti, WartosciWpisuRecznegoIZakresy)
{
    const QList<WpisReczny> plan = PlanWpisuRecznego();
    // Looks an entry up by field and cell together. When nothing matches, the failure is recorded
    // and an empty entry returned, so the remaining checks still run.
    const auto wpis = [&plan](const char* pole, int komorka) {
        for (const auto& w : plan)
            if (w.pole == QLatin1String(pole) && w.komorka == komorka)
                return w;
        ADD_FAILURE() << pole;
        return WpisReczny{};
    };
    // The Part's cell plan, in order.
    QList<int> komorki;
    for (const auto& w : plan)
        komorki.append(w.komorka);
    // The order is part of the contract, not just the set of cells: channel 4 has its cells as
    // 323, 326, 324, 327, and 1420 comes straight after 345, out of numeric order.
    EXPECT_EQ(komorki, (QList<int>{258, 261, 274, 277, 290, 293, 306, 309, 323, 326, 324, 327, 338, 341, 345, 1420,
                                   354, 357, 358, 370, 373, 374, 386, 389, 402, 405}));
    // 1013.2 x 10 = 10132, plus 32768 is 42900.
    EXPECT_EQ(WartoscWpisu(wpis("RefSig(4)", 323), QStringLiteral("1013.2")), 42900u);
    EXPECT_EQ(WartoscWpisu(wpis("RefSig(14)", 324), QStringLiteral("1028.2")), 43050u);
    EXPECT_EQ(WartoscWpisu(wpis("RefSig(5)", 338), QStringLiteral("20.95")), 34863u);
    // The space is taken as a digit separator: -1000 + 8388608 = 8387608 = 0x7FFC18.
    EXPECT_EQ(WartoscWpisu(wpis("Text7(6)", 357), QStringLiteral("-1 000")), 0x7FFC18u);
    // Both ends of each field, and one past them (the upper one used to be
    // stored cut to its low bits).
    EXPECT_EQ(WartoscWpisu(wpis("RefSig(0)", 258), QStringLiteral("32767")), 65535u);
    // 32768 + 32768 = 65536 needs a seventeenth bit, so it is refused instead of wrapping to 0.
    EXPECT_FALSE(WartoscWpisu(wpis("RefSig(0)", 258), QStringLiteral("32768")));
    EXPECT_EQ(WartoscWpisu(wpis("RefSig(0)", 258), QStringLiteral("-32768")), 0u);
    EXPECT_FALSE(WartoscWpisu(wpis("RefSig(0)", 258), QStringLiteral("-32769")));
    // The limit applies after scaling: 3276.8 x 10 = 32768, one past the top, although the typed
    // number itself is small.
    EXPECT_FALSE(WartoscWpisu(wpis("RefSig(1)", 274), QStringLiteral("3276.8")));
    EXPECT_EQ(WartoscWpisu(wpis("Text7(0)", 261), QStringLiteral("8388607")), 0xFFFFFFu);
    EXPECT_FALSE(WartoscWpisu(wpis("Text7(0)", 261), QStringLiteral("8388608")));
    EXPECT_FALSE(WartoscWpisu(wpis("Text7(0)", 261), QStringLiteral("-8388609")));
    EXPECT_FALSE(WartoscWpisu(wpis("Text7(0)", 261), QStringLiteral("---")));
    // A valid number far beyond what an integer type can hold. It has to be refused as out of
    // range, not converted.
    EXPECT_FALSE(WartoscWpisu(wpis("Text7(0)", 261), QStringLiteral("1e300")));
}

// The oxygen content is kept in hundredths, so 20.95 is 2095. Comma and point both work as the
// decimal sign and outer spaces are ignored, but a second separator makes the text invalid.
TEST(PlytaMulti, KorektaZeraO2)
{
    for (const char* t : {"20,95", "20.95", " 20.95 "})
        EXPECT_DOUBLE_EQ(TlenWMieszance(QString::fromLatin1(t)).value_or(-1), 2095) << t;
    for (const char* t : {"abc", "", "---", "20,9,5"})
        EXPECT_FALSE(TlenWMieszance(QString::fromLatin1(t))) << t;
    const auto z = NoweZeroO2(1000, 20000, 21000, 2095);
    ASSERT_TRUE(z);
    // The expected number equals 1000 + (21000 x 2275 - 20000 x 2095) / (2275 - 2095), that is
    // 1000 + 5875000 / 180.
    EXPECT_NEAR(*z, 33638.89, 0.005);
    // 33638.89 rounds to 33639 = 0x8367. With the offset 0x800000 that is 0x808367, stored low
    // byte first.
    EXPECT_EQ(BajtyZeraO2(*z), (std::array<quint8, 3>{0x67, 0x83, 0x80}));
    // With 2275 the divisor in that quotient would be zero, so there is no new zero to return.
    EXPECT_FALSE(NoweZeroO2(1000, 20000, 21000, 2275));
    // The range is judged after rounding: 8388607.4 still rounds down to the largest value, while
    // 8388607.5 rounds up to 8388608 and is refused.
    EXPECT_EQ(BajtyZeraO2(8388607.4), (std::array<quint8, 3>{0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(BajtyZeraO2(8388607.5));
    EXPECT_FALSE(BajtyZeraO2(-8388609));
    EXPECT_EQ(BajtyZeraO2(-8388608), (std::array<quint8, 3>{0, 0, 0}));
}

// Both selections must be made, and -1 in either one is refused. The third setting has to be a
// whole number from 0 to 255, so a decimal is refused here even though the references accept one.
TEST(PlytaMulti, SprawdzenieNastawO2)
{
    EXPECT_TRUE(SprawdzNastawyO2(2, 2, QStringLiteral("10")));
    EXPECT_TRUE(SprawdzNastawyO2(0, 3, QStringLiteral("0")));
    EXPECT_TRUE(SprawdzNastawyO2(0, 3, QStringLiteral("255")));
    EXPECT_FALSE(SprawdzNastawyO2(-1, 0, QStringLiteral("1")));
    EXPECT_FALSE(SprawdzNastawyO2(0, -1, QStringLiteral("1")));
    for (const char* z : {"---", "256", "-1", "2.5", ""})
        EXPECT_FALSE(SprawdzNastawyO2(0, 0, QString::fromLatin1(z))) << z;
}

// --- against the simulated board ------------------------------------------------------

class PlytaMultiSym : public TestPlyty {
protected:
    void SetUp() override
    {
        TestPlyty::SetUp();
        Wstaw(sim::ModulWielosensorowy());
    }
};

// The order of the exchanges is checked by position. Index 0 is the order 9 exchange, so the cell
// reads start at index 1, and moving one read shifts every index behind it.
TEST_F(PlytaMultiSym, OdczytMa72WymianyWKolejnosciCzesci)
{
    const OdczytMulti o = CzytajPlyte();
    EXPECT_TRUE(o.kompletny);
    // As the window asked them: answers that repeated the one before them were asked twice.
    EXPECT_EQ(Zapytania().size(), 72);
    const QList<int> kody = Kody();
    EXPECT_EQ(kody.first(), 9);
    EXPECT_EQ(o.wersjaGlowna, 19);
    EXPECT_EQ(o.numerSeryjny, QStringLiteral("21040007"));
    EXPECT_EQ(o.zera[5], 1000);
    EXPECT_EQ(o.zera[7], -920);
    // Cells in the Part's order: blocks +0/+1, the toxic cells, then the
    // RAM zeros (area 1), averaging, references, 61, 348, serial.
    const QList<RamkaModulu> r = Zapytania();
    EXPECT_EQ(r[1].komorka(), 256);
    EXPECT_EQ(r[2].komorka(), 257);
    EXPECT_EQ(r[21].komorka(), 60);
    EXPECT_EQ(r[24].komorka(), 20);
    EXPECT_EQ(r[25].komorka(), 1400);
    // The third parameter byte selects the memory area. Without the 1 here the request would not
    // name the RAM copy of the zeros.
    EXPECT_EQ(quint8(r[25].parametry.at(2)), 1);
    EXPECT_EQ(r[35].komorka(), 268);
    const QList<int> apress = {r[53].komorka(), r[54].komorka(), r[55].komorka(), r[56].komorka()};
    // The same order in which the manual entry writes these four cells.
    EXPECT_EQ(apress, (QList<int>{323, 326, 324, 327}));
    EXPECT_EQ(r[69].komorka(), 61);
    EXPECT_EQ(r[70].komorka(), 348);
    EXPECT_EQ(r[71].komorka(), 3);
}

// A failed exchange ends the whole reading. What came before it is kept, such as cell 256, and
// what would have followed is left empty, so a caller must look at kompletny before it relies on
// the rest.
TEST_F(PlytaMultiSym, OdczytKonczySiePierwszaNieudanaWymiana)
{
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, 60});
    const OdczytMulti o = CzytajPlyte();
    EXPECT_FALSE(o.kompletny);
    EXPECT_TRUE(o.komorka(256));
    EXPECT_FALSE(o.komorka(60));
    EXPECT_FALSE(o.komorka(18));
    EXPECT_FALSE(o.numerSeryjny);
    // No exchange after the silent one but its resend.
    EXPECT_EQ(Ramki().last().komorka(), 60);
}

TEST_F(PlytaMultiSym, WpisRecznyZapisujeWKolejnosciIWeryfikuje)
{
    std::map<QString, QString> pola;
    // Each field first gets a valid number, because one unreadable field would stop the entry
    // before the cells checked below.
    for (const auto& w : PlanWpisuRecznego())
        pola[w.pole] = QStringLiteral("0");
    pola[QStringLiteral("RefSig(4)")] = QStringLiteral("1013.2");
    pola[QStringLiteral("RefSig(14)")] = QStringLiteral("1028.2");
    pola[QStringLiteral("Text7(6)")] = QStringLiteral("-1000");
    pola[QStringLiteral("Text3(5)")] = QStringLiteral("5 000");
    pola[QStringLiteral("RefSig(5)")] = QStringLiteral("20.95");
    core::stan.gZajety = true;
    const WynikWpisu w = ZapiszWpisReczny([&](const QString& p) { return pola[p]; });
    core::stan.gZajety = false;
    // -1 means that no channel was refused. It says nothing about whether the writes held, which
    // is what the list of unconfirmed channels reports.
    EXPECT_EQ(w.kanalBledu, -1);
    EXPECT_TRUE(w.niepotwierdzone.isEmpty());
    EXPECT_FALSE(w.laczeZerwane);
    EXPECT_EQ(Plyta().komorka(323)[0], 0x94);
    EXPECT_EQ(Plyta().komorka(323)[1], 0xA7);
    EXPECT_EQ(Plyta().komorka(324)[0], 0x2A);
    EXPECT_EQ(Plyta().komorka(324)[1], 0xA8);
    EXPECT_EQ(Plyta().komorka(357), (sim::KomorkaEE{0x18, 0xFC, 0x7F, 0}));
    EXPECT_EQ(Plyta().komorka(338)[0], 0x2F);
    // 5000 + 8388608 = 0x801388, low byte first 88 13 80. The same field also goes to the RAM copy
    // at cell 1420, so the board holds the new zero in both places.
    EXPECT_EQ(Plyta().komorka(345), (sim::KomorkaEE{0x88, 0x13, 0x80, 0}));
    EXPECT_EQ(Plyta().czytajRam(1, 1420, 3), QByteArray("\x88\x13\x80", 3));
    // Frames of cell 357: order 18 with b0-b1, then order 16 with b2; no
    // order 0 between the writes.
    QList<RamkaModulu> zapisy;
    // Order 18 writes two bytes and order 16 one, so together they are the writes of this entry.
    for (const auto& r : Ramki())
        if (r.kod == 16 || r.kod == 18)
            zapisy.append(r);
    // Each of the 26 cells takes one order 18. The 15 cells with a three-byte value need an order
    // 16 as well, for the byte that does not fit.
    EXPECT_EQ(zapisy.size(), 26 + 15);
    const auto kody = Kody();
    // The first order 0 stands right behind the 41 writes, so no read-back is mixed in among them
    // either.
    EXPECT_EQ(kody.indexOf(0), 26 + 15);
    for (int i = 0; i + 1 < zapisy.size(); ++i)
        if (zapisy[i].komorka() == 357 && zapisy[i].kod == 18) {
            // 357 is 0x0165, sent low byte first. Then come the offset in the cell, 0 here and 2
            // in the next frame, and the data: 18 FC and then 7F.
            EXPECT_EQ(zapisy[i].parametry, QByteArray("\x65\x01\x00\x18\xFC\x00", 6));
            EXPECT_EQ(zapisy[i + 1].parametry, QByteArray("\x65\x01\x02\x7F\x00\x00", 6));
        }
}

// The entry works channel by channel and is not undone on an error: a bad field stops it at its
// own channel, and the channels before that stay written. The returned channel number is how the
// user learns where it ended.
TEST_F(PlytaMultiSym, WpisRecznyBladZakresuNazywaKanalIZostawiaWczesniejsze)
{
    std::map<QString, QString> pola;
    for (const auto& w : PlanWpisuRecznego())
        pola[w.pole] = QStringLiteral("7");
    pola[QStringLiteral("RefSig(3)")] = QStringLiteral("abc");
    const WynikWpisu w = ZapiszWpisReczny([&](const QString& p) { return pola[p]; });
    EXPECT_EQ(w.kanalBledu, 3);
    // The value 7 is stored as 0x800007, so its low byte is 7 and shows that the write arrived.
    EXPECT_EQ(Plyta().komorka(293)[0], 7);      // channel 2 written
    EXPECT_NE(Plyta().komorka(309)[0], 0x07);   // channel 3 not
    for (const auto& r : Ramki()) {
        if (r.kod == 16 || r.kod == 18) {
            // 306 is the first cell of channel 3. Its partner 309 had a valid text but must not be
            // written either.
            EXPECT_LT(r.komorka(), 306);
        }
    }
    // A value above the field: the same path, nothing of channel 8 sent.
    analizator.wyczyscHistorie();
    // Channel 3 is made valid again, otherwise the entry would stop there once more and never
    // reach channel 8.
    pola[QStringLiteral("RefSig(3)")] = QStringLiteral("7");
    pola[QStringLiteral("Text7(8)")] = QStringLiteral("8388608");
    EXPECT_EQ(ZapiszWpisReczny([&](const QString& p) { return pola[p]; }).kanalBledu, 8);
    for (const auto& r : Ramki()) {
        if (r.kod == 16 || r.kod == 18) {
            // 389 belongs to the refused field, and 402 and 405 end the plan, so the entry does
            // not skip the bad channel and carry on.
            EXPECT_TRUE(r.komorka() != 389 && r.komorka() != 402 && r.komorka() != 405) << r.komorka();
        }
    }
}

// A write the board does not keep is handled differently from a bad text: the entry runs to its
// end, kanalBledu stays -1, and the read-back puts the channel in the list. Cell 373 belongs to
// channel 7.
TEST_F(PlytaMultiSym, WpisRecznyNazywaKanalyKtoreNieSaWPlytce)
{
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 373});
    std::map<QString, QString> pola;
    for (const auto& w : PlanWpisuRecznego())
        pola[w.pole] = QStringLiteral("12");
    const WynikWpisu w = ZapiszWpisReczny([&](const QString& p) { return pola[p]; });
    EXPECT_EQ(w.kanalBledu, -1);
    EXPECT_EQ(w.niepotwierdzone, QList<int>{7});
}

// The sensor type is stored as it is in byte 1 of cell 336, while byte 0 gets a value derived from
// it: 1 for types 0 and 1, 2 for types 2 and 3. The second setting goes to byte 0 of cell 61 and
// the third to byte 1 of cell 348.
TEST_F(PlytaMultiSym, NastawyO2DlaKazdegoTypuCzujnika)
{
    struct Przypadek {
        int typ;
        quint8 b0;
    };
    for (const Przypadek p : {Przypadek{0, 1}, Przypadek{1, 1}, Przypadek{2, 2}, Przypadek{3, 2}}) {
        const QStringList nieudane = ZapiszNastawyO2({p.typ, 2, 10});
        EXPECT_TRUE(nieudane.isEmpty()) << nieudane.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(Plyta().komorka(336)[0], p.b0) << p.typ;
        EXPECT_EQ(Plyta().komorka(336)[1], p.typ);
    }
    EXPECT_EQ(Plyta().komorka(61), (sim::KomorkaEE{2, 0, 0, 0}));
    EXPECT_EQ(Plyta().komorka(348)[1], 10);
    EXPECT_EQ(Plyta().komorka(348)[0], 10); // the O2 channel's averaging time stays
    // A setting that does not take is named.
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 61});
    const QStringList nieudane = ZapiszNastawyO2({1, 3, 5});
    // The list has exactly one name, so the two settings that were stored are not reported along
    // with the failed one.
    EXPECT_EQ(nieudane, QStringList{core::Tekst("frmSMul_023")});
}

TEST_F(PlytaMultiSym, ZeroO2ZapisanyIOdczytany)
{
    // The fourth byte is a marker. The zero takes three bytes, and 5A must still be there after
    // the write.
    Plyta().ustawKomorke(345, sim::KomorkaEE{1, 2, 3, 0x5A});
    EXPECT_TRUE(ZapiszZeroO2({0x67, 0x83, 0x80}));
    EXPECT_EQ(Plyta().komorka(345), (sim::KomorkaEE{0x67, 0x83, 0x80, 0x5A}));
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 345, 1});
    EXPECT_FALSE(ZapiszZeroO2({0x11, 0x22, 0x33}));
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, 345});
    // Silence gives the same false as a write that was not kept, so the caller cannot tell the two
    // apart from the result.
    EXPECT_FALSE(ZapiszZeroO2({0x67, 0x83, 0x80}));
}

// The board is connected directly here, not through the analyzer. The port's settings text and the
// numeric speed describe the same rate and are set together.
class PredkoscMulti : public TestPlyty {
protected:
    void SetUp() override
    {
        TestPlyty::SetUp();
        Wstaw(sim::ModulWielosensorowy(), true);
        core::stan.gUstawieniaPortu = QStringLiteral("19200, N, 8, 1");
        core::stan.gPredkosc = 19200;
    }
};

TEST_F(PredkoscMulti, Z19200Na38400ZPonownymPolaczeniem)
{
    EXPECT_EQ(ZmienPredkoscModulu(), WynikPredkosci::Zmieniona);
    EXPECT_EQ(Plyta().komorka(0)[1], 1);
    // From now on the board answers at this rate alone. A value of 0 means that it is not tied to
    // one.
    EXPECT_EQ(Plyta().tylkoPredkosc, 38400);
    ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(komunikaty.komunikaty.last().tekst,
              QStringLiteral("Positive Speed switch.\r\nNew baudrate: ") + core::stan.gUstawieniaPortu);
    EXPECT_TRUE(core::stan.gUstawieniaPortu.startsWith(QStringLiteral("38400")));
    // The change counts as done once the link is up again at the new rate, not when the flag is
    // written.
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_EQ(port.ustawienia.predkosc, 38400);
}

// If the flag does not hold, the change stops before anything else is touched: the board is not
// tied to a new rate and the settings text stays, so the existing connection remains usable.
TEST_F(PredkoscMulti, FlagaNieprzyjetaZostawiaUstawienia)
{
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 0});
    EXPECT_EQ(ZmienPredkoscModulu(), WynikPredkosci::NiezapisanaFlaga);
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("19200, N, 8, 1"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Cannot save baudrate bits!"));
    EXPECT_EQ(Plyta().tylkoPredkosc, 0);
}

// The flag's write unheard (the frame and its resend; the read-back shows
// the old flag) or a silent board: one box, the flag not saved, with the
// link's trouble in it; the settings stay.
TEST_F(PredkoscMulti, BezOdpowiedziJednoPudelko)
{
    sim::Usterka zapis;
    zapis.rodzaj = sim::RodzajUsterki::Cisza;
    zapis.rozkaz = 16;
    zapis.ileRozkazow = 2;
    const std::pair<const char*, std::vector<sim::Usterka>> wiersze[] = {
        {"write unheard", {zapis}},
        {"silent board", {sim::Usterka{sim::RodzajUsterki::Cisza}}},
    };
    for (const auto& [opis, usterki] : wiersze) {
        SCOPED_TRACE(opis);
        // Faults, the offline flag and the messages are all reset for each row. Otherwise the
        // first row's broken link and its message would count in the second.
        Plyta().usterki = usterki;
        link::stan.gOffLine = false;
        komunikaty.komunikaty.clear();
        // The rows may end with different results. What they share is that neither may report a
        // change.
        EXPECT_NE(ZmienPredkoscModulu(), WynikPredkosci::Zmieniona);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        const QString tekst = komunikaty.komunikaty[0].tekst;
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Cannot save baudrate bits!"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
        EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("19200, N, 8, 1"));
        EXPECT_EQ(Plyta().tylkoPredkosc, 0);
    }
    Plyta().usterki.clear();
}

TEST_F(PredkoscMulti, BrakPolaczeniaPoZmianie)
{
    // The module takes the flag and then answers nothing at all.
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 9});
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 0});
    // This result is separate from an unsaved flag, because the flag did reach the board: the old
    // rate can no longer be assumed to work, and the link is left offline.
    EXPECT_EQ(ZmienPredkoscModulu(), WynikPredkosci::BrakPolaczenia);
    ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, QStringLiteral("Cannot change baudrate"));
    EXPECT_TRUE(link::stan.gOffLine);
}

} // namespace
} // namespace vx::test

namespace vx::test {
namespace {

// Takes ints so that values above 127 can be written plainly. Each is cut to one byte.
QByteArray Ramka(std::initializer_list<int> b)
{
    QByteArray r;
    for (int x : b)
        r.append(char(x));
    return r;
}

// Writing the flag is not enough to change the rate: the board still answers at 19200 afterwards,
// and order 0 makes it take effect. Code that switches the port before sending order 0 would lose
// contact.
TEST(SymulatorMulti, SamotnaPlytaZmieniaPredkoscPoRozkazie0)
{
    sim::Analizator a;
    a.ustawSamotnyModul(sim::ModulWielosensorowy());
    // Any speed until the flag is written and order 0 sent.
    EXPECT_FALSE(a.odbierz(Ramka({9, 0, 0, 0, 0, 0, 0}), 19200).isEmpty());
    // Writes 1 to byte 1 of cell 0, the speed flag.
    EXPECT_FALSE(a.odbierz(Ramka({16, 0, 0, 1, 1, 0, 0}), 19200).isEmpty());
    EXPECT_FALSE(a.odbierz(Ramka({9, 0, 0, 0, 0, 0, 0}), 19200).isEmpty());
    // The restart itself is answered at the new rate already.
    EXPECT_TRUE(a.odbierz(Ramka({0, 0, 0, 0, 0, 0, 0}), 19200).isEmpty());
    EXPECT_TRUE(a.odbierz(Ramka({9, 0, 0, 0, 0, 0, 0}), 19200).isEmpty());
    EXPECT_FALSE(a.odbierz(Ramka({9, 0, 0, 0, 0, 0, 0}), 38400).isEmpty());
}

// Cells from 1400 up lead to RAM area 1. 0x058C is 1420, and order 18 followed by order 16 fills
// its three bytes just as the manual entry does.
TEST(SymulatorMulti, ZapisyDo1400ZaTrafiajaDoRamIStanRozkazu4)
{
    sim::Analizator a;
    a.ustawSamotnyModul(sim::ModulWielosensorowy());
    a.odbierz(Ramka({18, 0x8C, 0x05, 0, 0x88, 0x13, 0}), 19200); // 1420
    a.odbierz(Ramka({16, 0x8C, 0x05, 2, 0x80, 0, 0}), 19200);
    EXPECT_EQ(a.modul(16)->czytajRam(1, 1420, 3), QByteArray("\x88\x13\x80", 3));
    // The reply begins with the order byte, so the data are taken from position 1.
    EXPECT_EQ(a.odbierz(Ramka({17, 0x8C, 0x05, 1, 0, 0, 0}), 19200).mid(1, 3), QByteArray("\x88\x13\x80", 3));
    EXPECT_EQ(a.odbierz(Ramka({4, 0, 0, 0, 0, 0, 0}), 19200), Ramka({4, 0x31, 7, 0, 12, 0, 0}));
    // Zero and removal act on the RAM zero.
    a.odbierz(Ramka({20, 5, 0, 0, 0, 0, 0}), 19200);
    // Order 20 for channel 5 puts its RAM zero back to 0x800000, which is the value 0 in the
    // offset form.
    EXPECT_EQ(a.modul(16)->czytajRam(1, 1420, 3), QByteArray("\x00\x00\x80", 3));
    a.odbierz(Ramka({5, 5, 0x00, 0x80, 0, 0, 0}), 19200);
    // Order 5 must move the zero away from that value. How far it moves is left open here.
    EXPECT_NE(a.modul(16)->czytajRam(1, 1420, 3), QByteArray("\x00\x00\x80", 3));
}

// Loads the two supplied configurations, so a change to them that drops the board, its type or its
// status reply fails here. The pointers and load results are asserted first because the checks
// after them dereference the modules.
TEST(SymulatorMulti, WydanaKonfiguracjaISlot7)
{
    sim::Analizator samotny;
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(KatalogZasobow() + QStringLiteral("/simulator-multi.json"), samotny, &blad))
        << blad.toStdString();
    ASSERT_TRUE(samotny.maSamotnyModul());
    EXPECT_EQ(samotny.modul(16)->typ, 112);
    EXPECT_GE(samotny.modul(16)->wersjaGlowna, 19);
    sim::Analizator pelny;
    ASSERT_TRUE(sim::WczytajKonfiguracje(KatalogZasobow() + QStringLiteral("/simulator.json"), pelny, &blad));
    ASSERT_NE(pelny.modul(7), nullptr);
    EXPECT_EQ(pelny.modul(7)->typ, 112);
    EXPECT_TRUE(pelny.modul(7)->stanPlyty);
    // "status" sets the order-4 reply.
    sim::Analizator a;
    ASSERT_TRUE(sim::KonfiguracjaZJson(R"({ "lone": { "profile": "multiSensor", "status": [1, 2, 3] } })", QString(), a,
                                       &blad))
        << blad.toStdString();
    // Three of the six status bytes were given, and the rest are filled with zeros.
    EXPECT_EQ(a.modul(16)->stanPlyty, (sim::DaneKanalu{1, 2, 3, 0, 0, 0}));
}

} // namespace
} // namespace vx::test
