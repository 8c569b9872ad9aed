/*
 * Checks the electrochemical board's logic in two stages. The first tests call pure functions:
 * number formatting and parsing, the version comparison, and the builders that turn gases or texts
 * into a plan, a list of cell numbers with their encoded values. The later ones run reads, plan
 * writes, calibration and the speed flag against a simulated board, then compare the returned
 * values with the cells it holds and the frames it received. Faults planted in that board show
 * where an operation stops and what it reports. Expected values are stored with an offset,
 * 0x800000 for matrix elements and 0x8000 for references, so negative numbers stay unsigned.
 */
#include "boards/elch.h"

#include "core/bytes.h"
#include "core/state.h"
#include "link/state.h"
#include "plyta_fixture.h"
#include "tools/elchprofile.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::boards::elch;

namespace {

quint32 Wartosc(const ZapisKomorki& z) { return z.wartosc; }

// Gives the first entry for the cell as a pointer into the caller's list, so it is valid only
// while that list lives unchanged. nullptr means the plan does not write the cell.
const ZapisKomorki* Znajdz(const QList<ZapisKomorki>& plan, int komorka)
{
    for (const auto& z : plan)
        if (z.komorka == komorka)
            return &z;
    return nullptr;
}

std::array<QString, kKanalyGazowe> SzescGazow()
{
    return {QStringLiteral("CO"), QStringLiteral("NO"), QStringLiteral("NO2"),
            QStringLiteral("SO2"), QStringLiteral("H2S"), QStringLiteral("H2")};
}

} // namespace

// --- plain logic ----------------------------------------------------------------

TEST(FormatujWgDP, KodyPrzecinka)
{
    struct P {
        int kod;
        int wartosc;
        const char* tekst;
    };
    // The default locale is shared by the whole process. It is pinned to C so the separator is a
    // dot, then put back for the tests that follow.
    const QLocale stary = QLocale();
    QLocale::setDefault(QLocale::c());
    // Codes 1 to 3 move the decimal point (1234 with code 1 gives 123.4), while 255 and -1
    // multiply by ten (12 gives 120). The other codes tried leave the number as it is.
    for (const P p : {P{255, 12, "120"}, P{-1, -3, "-30"}, P{0, 1234, "1234"}, P{1, 1234, "123.4"},
                      P{2, 5, "0.05"}, P{3, -1234, "-1.234"}, P{4, 1234, "1234"}, P{17, 42, "42"}})
        EXPECT_EQ(FormatujWgDP(p.kod, p.wartosc), QString::fromLatin1(p.tekst)) << p.kod << " " << p.wartosc;
    QLocale::setDefault(stary);
}

TEST(WersjaSzostegoWiersza, PorownanieCzesciJakLiczb)
{
    struct P {
        int glowna;
        int podrzedna;
        bool ma;
    };
    // The parts compare as integers, major first, with 20.7 as the threshold. 20.10 passes because
    // 10 > 7, though as a decimal it would be below 20.7; 2.70 fails on its major part.
    for (const P p : {P{20, 6, false}, P{20, 7, true}, P{21, 0, true}, P{19, 18, false}, P{20, 10, true},
                      P{2, 70, false}})
        EXPECT_EQ(MaSzostyWiersz(p.glowna, p.podrzedna), p.ma) << p.glowna << "." << p.podrzedna;
}

TEST(LiczbaZPola, GrupyCyfrIGranice)
{
    struct P {
        const char* tekst;
        std::optional<int> wartosc;
    };
    // The limits are those of a signed 24-bit number: 8388607 is accepted and 8388608 refused. A
    // fraction is cut off, not rounded, and one stray character refuses the whole text.
    for (const P p : {P{"1 234", 1234}, P{"-1 200", -1200}, P{"8 388 607", 8388607}, P{"-8 388 608", -8388608},
                      P{"8 388 608", std::nullopt}, P{"12.5", 12}, P{"abc", std::nullopt}, P{"", std::nullopt},
                      P{"1 2x", std::nullopt}, P{"---", std::nullopt}})
        EXPECT_EQ(LiczbaZPola(QString::fromLatin1(p.tekst), kMinElement, kMaxElement), p.wartosc) << p.tekst;
}

TEST(PlanWzorcaGazowego, PrzekatnaIReferencje)
{
    const auto plan = PlanWzorcaGazowego(SzescGazow());
    // 36 matrix elements and 6 references. The assertion stops the test before the indexing below
    // could run past the end.
    ASSERT_EQ(plan.size(), 42);
    for (int k = 0; k < 36; ++k) {
        EXPECT_EQ(plan[k].komorka, 70 + k);
        // In a 6x6 matrix stored row by row the diagonal falls on 0, 7, 14 up to 35.
        const bool przekatna = k % 7 == 0;
        // 30000 is 0x7530, so with the offset a diagonal cell holds 0x807530; a zero element is
        // the bare offset 0x800000.
        EXPECT_EQ(Wartosc(plan[k]), przekatna ? 0x00807530u : 0x00800000u) << k; // bytes 0x30 0x75 0x80 0
    }
    for (int ch = 0; ch < 6; ++ch) {
        EXPECT_EQ(plan[36 + ch].komorka, 258 + 16 * ch);
        // A reference of 100 plus 0x8000.
        EXPECT_EQ(Wartosc(plan[36 + ch]), 32868u);
    }
}

TEST(PlanWzorcaGazowego, KanalBezGazu)
{
    auto gazy = SzescGazow();
    gazy[2] = QStringLiteral("---");
    gazy[4] = QStringLiteral("???");
    const auto plan = PlanWzorcaGazowego(gazy);
    // Channels 2 and 4 have no gas. Their diagonal cells are 70 + 7 * 2 = 84 and 70 + 7 * 4 = 98,
    // and take 300000 instead of 30000.
    EXPECT_EQ(Wartosc(*Znajdz(plan, 84)), 300000u + 0x800000u);
    EXPECT_EQ(Wartosc(*Znajdz(plan, 98)), 300000u + 0x800000u);
    EXPECT_EQ(Wartosc(*Znajdz(plan, 77)), 30000u + 0x800000u);
    // The reference also drops to 10 (32778 - 32768) for the channels without gas, in cells 258 +
    // 16 * 2 = 290 and 258 + 16 * 4 = 322.
    EXPECT_EQ(Wartosc(*Znajdz(plan, 290)), 32778u);
    EXPECT_EQ(Wartosc(*Znajdz(plan, 322)), 32778u);
    EXPECT_EQ(Wartosc(*Znajdz(plan, 274)), 32868u);
    EXPECT_EQ(Znajdz(plan, 354), nullptr) << "the NTC channel is not written";
}

TEST(PlanWzorcaNTC, DwieKomorki)
{
    const auto plan = PlanWzorcaNTC();
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].komorka, 354);
    // A reference of 1000 (0x3E8) plus 0x8000.
    EXPECT_EQ(Wartosc(plan[0]), 0x000083E8u);
    EXPECT_EQ(plan[1].komorka, 357);
    // 200000 (0x30D40) plus 0x800000.
    EXPECT_EQ(Wartosc(plan[1]), 0x00830D40u);
}

TEST(PlanMacierzy, WartosciIZlePole)
{
    std::array<QString, kElementyMacierzy> teksty;
    teksty.fill(QStringLiteral("0"));
    teksty[7] = QStringLiteral("-1 200");
    teksty[35] = QStringLiteral("300 000");
    const auto plan = PlanMacierzy(teksty);
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->size(), 36);
    // A negative element lies below the offset: 0x800000 - 1200 = 0x7FFB50.
    EXPECT_EQ(Wartosc((*plan)[7]), 0x007FFB50u); // bytes 0x50 0xFB 0x7F 0
    EXPECT_EQ((*plan)[35].komorka, 105);
    EXPECT_EQ(Wartosc((*plan)[35]), 300000u + 0x800000u);

    // Only field 20 is bad in each round, so the reported index can be nothing else. One bad field
    // refuses the whole plan.
    for (const char* zly : {"x", "", "8 388 608", "1e9"}) {
        teksty[20] = QString::fromLatin1(zly);
        int element = -1;
        EXPECT_FALSE(PlanMacierzy(teksty, &element).has_value()) << zly;
        EXPECT_EQ(element, 20) << zly;
    }
}

// --- against the simulated board ------------------------------------------------------

class PlytaElch : public test::TestPlyty, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        test::TestPlyty::SetUp();
        Wstaw(sim::ModulElektrochemiczny(), GetParam());
        // Forgets earlier frames, so the tests count only those they cause themselves.
        analizator.wyczyscHistorie();
    }
    // Builds a fault bound to one cell. The default of -1 keeps it active for the whole test; a
    // positive count limits it to that many orders.
    static sim::Usterka Usterka(sim::RodzajUsterki rodzaj, int komorka, int ile = -1)
    {
        sim::Usterka u;
        u.rodzaj = rodzaj;
        u.komorka = komorka;
        u.ileRozkazow = ile;
        return u;
    }
};

TEST_P(PlytaElch, OdczytCalejPlytyWKolejnosci)
{
    const OdczytElch o = CzytajPlyte(false);
    ASSERT_TRUE(o.kompletny);
    EXPECT_EQ(o.kanaly[0].gaz, 9);
    EXPECT_EQ(o.kanaly[5].gaz, 255);
    EXPECT_EQ(o.kanaly[2].dp, 1);
    EXPECT_EQ(o.kanaly[6].jednostka, 2);
    EXPECT_EQ(o.kanaly[1].zeroShift, 12);
    EXPECT_EQ(o.kanaly[4].czasUsredniania, 20);
    EXPECT_EQ(o.kanaly[1].zero, -920);
    EXPECT_EQ(o.kanaly[0].referencja, 1000);
    EXPECT_EQ(o.kanaly[6].sygnalKalibracji, 200000);
    EXPECT_FALSE(o.kanaly[4].sygnalKalibracji.has_value()) << "read for channels 5 and 6 only";
    EXPECT_EQ(o.macierz[0], 30000);
    EXPECT_EQ(o.macierz[8], -1200);
    EXPECT_EQ(o.macierz[35], 300000);
    EXPECT_EQ(o.flagaPredkosci, 1);
    EXPECT_EQ(o.numerSeryjny, QStringLiteral("21040002"));
    EXPECT_TRUE(o.szostyWiersz());

    QList<int> komorki; // as the window asked them
    // Order 9 is recorded as -9, which cannot be mistaken for a cell number.
    for (const auto& r : Zapytania())
        komorki.append(r.kod == 9 ? -9 : r.komorka());
    QList<int> oczekiwane;
    // Three cells per channel, all channels first: these 21 reads are the whole of a partial
    // readout. Addition binds tighter than <<, so each sum is appended as one number.
    for (int ch = 0; ch < 7; ++ch)
        oczekiwane << 256 + 16 * ch << 60 + ch << 268 + 16 * ch;
    oczekiwane << -9;
    for (int ch = 0; ch < 7; ++ch) {
        oczekiwane << 265 + 16 * ch << 258 + 16 * ch;
        if (ch >= 5)
            oczekiwane << 261 + 16 * ch;
    }
    for (int k = 0; k < 36; ++k)
        oczekiwane << 70 + k;
    oczekiwane << 0 << 3;
    EXPECT_EQ(komorki, oczekiwane);
}

TEST_P(PlytaElch, OdczytCzesciowyTylkoBlokiKanalow)
{
    const OdczytElch o = CzytajPlyte(true);
    EXPECT_TRUE(o.kompletny);
    EXPECT_EQ(Zapytania().size(), 21);
    // The version and the channel zeros are read after the channel blocks, so a partial readout
    // leaves them empty.
    EXPECT_FALSE(o.wersjaGlowna.has_value());
    EXPECT_FALSE(o.kanaly[0].zero.has_value());
}

TEST_P(PlytaElch, WersjaPrzedISzostymWierszem)
{
    for (const auto& [glowna, podrzedna, ma] : {std::tuple{20, 6, false}, std::tuple{20, 7, true},
                                               std::tuple{21, 0, true}, std::tuple{19, 18, false}}) {
        Plyta().wersjaGlowna = quint8(glowna);
        Plyta().wersjaPodrzedna = quint8(podrzedna);
        EXPECT_EQ(CzytajPlyte(false).szostyWiersz(), ma) << glowna << "." << podrzedna;
    }
}

TEST_P(PlytaElch, OdczytKonczySiePierwszaNieudanaWymiana)
{
    // Cell 77 is matrix element 7 (70 + 7). Element 6 is the last one decoded, and the flag, read
    // after the matrix, stays empty.
    Plyta().usterki = {Usterka(sim::RodzajUsterki::Cisza, 77)};
    const OdczytElch o = CzytajPlyte(false);
    EXPECT_FALSE(o.kompletny);
    EXPECT_EQ(o.macierz[6], 0);
    EXPECT_FALSE(o.macierz[7].has_value()) << "no value decoded from 255s";
    EXPECT_FALSE(o.flagaPredkosci.has_value());
    EXPECT_EQ(Ramki().last().komorka(), 77);
}

TEST_P(PlytaElch, ZapisPlanuNazywaNieprzyjeteKomorki)
{
    // Both faults damage a single write but leave the link up, so the plan goes on to its end and
    // lists just these two cells.
    Plyta().usterki = {Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 84),
                       Usterka(sim::RodzajUsterki::ZapisZepsuty, 290)};
    const auto plan = PlanWzorcaGazowego(SzescGazow());
    const WynikPlanu w = ZapiszPlan(plan);
    EXPECT_EQ(w.nieudane, (QList<int>{84, 290}));
    EXPECT_FALSE(w.laczeZerwane);
    EXPECT_EQ(Plyta().wartoscKomorki(77), 30000u + 0x800000u) << "the others are written";
    EXPECT_EQ(Plyta().wartoscKomorki(338), 32868u);
    PokazNieudane(w, QStringLiteral("t"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.endsWith(QStringLiteral(" 84, 290")));
}

TEST_P(PlytaElch, ZapisPlanuPoZerwaniuLaczaNieWysylaReszty)
{
    Plyta().usterki = {Usterka(sim::RodzajUsterki::Cisza, 104)};
    const auto plan = PlanWzorcaNTC() + PlanWzorcaGazowego(SzescGazow()).mid(34, 4); // 354 357 104 105 258 274
    const WynikPlanu w = ZapiszPlan(plan);
    EXPECT_TRUE(w.laczeZerwane);
    // The cell that met the silence is listed together with those never sent, so the caller sees
    // everything left unconfirmed.
    EXPECT_EQ(w.nieudane, (QList<int>{104, 105, 258, 274}));
    EXPECT_EQ(Ramki().last().komorka(), 104);
    EXPECT_EQ(Plyta().wartoscKomorki(354), 33768u);
}

TEST_P(PlytaElch, KalibracjaZlaReferencjaNieWysylaNic)
{
    // The reference must fit a signed 16-bit number; 32768 and -32769 lie just outside it.
    for (const char* zly : {"abc", "32 768", "-32 769", ""}) {
        komunikaty.komunikaty.clear();
        EXPECT_FALSE(Kalibruj(2, QString::fromLatin1(zly), QStringLiteral("Tox3")));
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << zly;
        EXPECT_TRUE(komunikaty.komunikaty.first().tekst.contains(QStringLiteral("Tox3")));
    }
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
}

TEST_P(PlytaElch, KalibracjaRamkaZGrupamiCyfr)
{
    ASSERT_TRUE(Kalibruj(6, QStringLiteral("1 000"), QStringLiteral("NTC")));
    ASSERT_EQ(Ramki().size(), 1);
    EXPECT_EQ(Ramki()[0].kod, 6);
    // Channel 6, then 1000 + 0x8000 = 0x83E8 with the low byte first.
    EXPECT_EQ(Ramki()[0].parametry, test::Bajty({6, 0xE8, 0x83, 0, 0, 0}));
    EXPECT_FALSE(Kody().contains(0));
}

TEST_P(PlytaElch, ZerowanieIUsuniecieCzytajaZeroKanalu)
{
    // Taken before zeroing, since the new zero has to equal the signal the board had at that
    // moment.
    const int sygnal = *Plyta().sygnal(3);
    const auto zero = Zeruj(3);
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(*zero, sygnal);
    auto ramki = Ramki();
    ASSERT_EQ(ramki.size(), 2);
    EXPECT_EQ(ramki[0].kod, 5);
    // A reference of 0 is sent as the bare offset 0x8000.
    EXPECT_EQ(ramki[0].parametry, test::Bajty({3, 0x00, 0x80, 0, 0, 0}));
    EXPECT_EQ(ramki[1].kod, 17);
    // The zero of channel 3 is in cell 265 + 16 * 3 = 313.
    EXPECT_EQ(ramki[1].komorka(), 313);

    analizator.wyczyscHistorie();
    EXPECT_EQ(UsunKalibracje(3), 0);
    ramki = Ramki();
    ASSERT_EQ(ramki.size(), 2);
    EXPECT_EQ(ramki[0].kod, 20);
    EXPECT_EQ(ramki[0].parametry.at(0), 3);
}

TEST_P(PlytaElch, ZerowanieBezOdpowiedziNieCzytaZera)
{
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::Cisza;
    // The fault is tied to the zeroing order and not to a cell, so the helper above does not fit.
    u.rozkaz = 5;
    Plyta().usterki = {u};
    EXPECT_FALSE(Zeruj(1).has_value());
    EXPECT_FALSE(Kody().contains(17));
}

TEST_P(PlytaElch, FlagaPredkosciZapisOdczytIRozkazPusty)
{
    // Distinct neighbouring bytes show whether the write touches more than the flag.
    Plyta().ustawKomorke(0, sim::KomorkaEE{7, 0, 9, 9});
    bool zgodna = false;
    EXPECT_EQ(ZmienFlagePredkosci(1, &zgodna), 1);
    EXPECT_TRUE(zgodna);
    EXPECT_EQ(Plyta().komorka(0), (sim::KomorkaEE{7, 1, 9, 9})) << "only byte 1 of cell 0";
    // Write, read back, then the empty order.
    EXPECT_EQ(Kody(), (QList<int>{16, 17, 0}));
    EXPECT_EQ(Ramki()[0].parametry, test::Bajty({0, 0, 1, 1, 0, 0}));
}

TEST_P(PlytaElch, FlagaPredkosciNieprzyjeta)
{
    Plyta().ustawKomorke(0, sim::KomorkaEE{0, 0, 0, 0});
    Plyta().usterki = {Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 0)};
    // Starts at the opposite of the expected result, so the call itself has to clear it.
    bool zgodna = true;
    // The result is the flag read back from the board, not the value requested.
    EXPECT_EQ(ZmienFlagePredkosci(1, &zgodna), 0);
    EXPECT_FALSE(zgodna);
}

// Runs every PlytaElch test twice: false goes through the CPU, true straight to the board.
INSTANTIATE_TEST_SUITE_P(PrzezCpuIBezposrednio, PlytaElch, ::testing::Bool());
