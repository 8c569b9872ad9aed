/*
 * Exercises the calibration point table: checking typed rows before a calibration, sorting them by
 * gas, turning their texts into integer records, filling records from a board and clearing them.
 * Rows hold texts and are numbered from 1; UstalTabKal carries them into the shared state stan,
 * which the later tests read directly. Several rules are tried under both Silnik::Okno and
 * Silnik::Modul, because the two differ in message keys, in the row that gets the focus and in how
 * inactive rows are handled. Messages collect in m_komunikaty, where the answer has to be set
 * before a call that asks a question.
 */
#include "ircal/points.h"

#include "ircal_fixture.h"
#include "plyta_testowa.h"

#include <gtest/gtest.h>

using namespace vx::ircal;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::core::Przyciski;
using vx::test::Wiersze;

namespace {

class PunktyTest : public vx::test::TestIrcal {};

// Three good rows in order of rising gas.
WierszePunktow Dobre()
{
    // X1 rises together with gas while X2 stays constant, so a case that replaces one row breaks
    // only the rule it is about.
    return Wiersze({{true, "0", "100000", "100000"},
                    {true, "500", "200000", "100000"},
                    {true, "1000", "300000", "100000"}});
}

TEST_F(PunktyTest, SprawdzeniaKomunikatyIFokusObuSilnikow)
{
    // One call of the check and its expected outcome. The focus is stated apart from the message
    // key because some rejections name no cell.
    struct Przypadek {
        const char* opis;
        Silnik silnik;
        Metoda metoda;
        bool uzyjOkna;
        const char* zakres;
        // 0 means gas in ppm, 1 means percent, where one percent counts as 10000 ppm.
        int jednostka;
        WierszePunktow wiersze;
        const char* klucz; // nullptr: accepted
        std::optional<Fokus> fokus;
    };
    // Takes the rows by value, so the source table stays intact and calls can be nested to plant
    // more than one fault.
    auto zmien = [](WierszePunktow w, int i, PunktWej p) {
        w(i) = p;
        return w;
    };
    // Two active points are enough only for Metoda::Linie under Okno; the curve refuses them, and
    // Modul refuses them even for lines.
    const WierszePunktow dwa = Wiersze({{true, "0", "1", "1"}, {true, "9", "2", "1"}});
    const WierszePunktow pustyGaz = zmien(Dobre(), 2, {true, "", "200000", "100000"});
    // Two faults at once: X2 in row 3 and X1 in row 2. A single message with the focus on row 2,
    // X1 is expected, so the X2 fault must be neither reported first nor added to it.
    const WierszePunktow zlySygnal =
        zmien(zmien(Dobre(), 3, {true, "1000", "300000", "abc"}), 2, {true, "500", "x", "100000"});
    const WierszePunktow zlyX2 = zmien(Dobre(), 3, {true, "1000", "300000", "abc"});
    const WierszePunktow rownyGaz = zmien(Dobre(), 3, {true, "500", "300000", "100000"});
    // Differs from row 2 as text but not as a number, so comparing the texts alone would let this
    // duplicate through.
    const WierszePunktow rownyPoPrzeliczeniu = zmien(Dobre(), 3, {true, "500.0", "300000", "100000"});
    // In percent, 2.5 becomes 25000 ppm and 2.50001 becomes 25000.1, which is the same whole ppm,
    // so row 3 is a duplicate. With unit 0 the factor does not apply and the same rows pass.
    const WierszePunktow procenty = Wiersze({{true, "0", "1", "1"}, {true, "2.5", "2", "1"}, {true, "2.50001", "3", "1"}});
    const WierszePunktow rownyX1 = zmien(Dobre(), 2, {true, "500", "100000", "100000"});
    // The added row has an empty gas, which is refused in an active row; it passes here only
    // because the row is inactive.
    const WierszePunktow nieaktywnyPusty = zmien(Dobre(), 4, {false, "", "------", "------"});
    using K = Kolumna;
    // For a duplicated pair, Okno puts the focus on the later row and Modul on the earlier one:
    // gas 500 in rows 2 and 3 gives focus 3 and focus 2. An unknown range is refused only while
    // the window is in use, and without a window a refusal still gives its message but no focus.
    const Przypadek przypadki[] = {
        {"good rows", Silnik::Okno, Metoda::Krzywa, true, "0 - 2000 ppm", 0, Dobre(), nullptr, {}},
        {"unknown range", Silnik::Okno, Metoda::Krzywa, true, "???", 0, Dobre(), "TxtMsg_041", {}},
        {"range, module", Silnik::Modul, Metoda::Krzywa, true, "???", 0, Dobre(), "TxtMsg_p_041", {}},
        {"range, no window", Silnik::Modul, Metoda::Krzywa, false, "???", 0, Dobre(), nullptr, {}},
        {"two points, curve", Silnik::Okno, Metoda::Krzywa, true, "", 0, dwa, "TxtMsg_043", {}},
        {"two points, lines", Silnik::Okno, Metoda::Linie, true, "", 0, dwa, nullptr, {}},
        {"two points, module", Silnik::Modul, Metoda::Linie, true, "", 0, dwa, "TxtMsg_p_043", {}},
        {"empty gas", Silnik::Okno, Metoda::Krzywa, true, "", 0, pustyGaz, "TxtMsg_044", Fokus{2, K::Stezenie}},
        {"empty gas, module", Silnik::Modul, Metoda::Krzywa, true, "", 0, pustyGaz, "TxtMsg_p_044",
         Fokus{2, K::Stezenie}},
        {"no focus without window", Silnik::Modul, Metoda::Krzywa, false, "", 0, pustyGaz, "TxtMsg_p_044", {}},
        {"X1 before X2", Silnik::Okno, Metoda::Krzywa, true, "", 0, zlySygnal, "TxtMsg_046", Fokus{2, K::X1}},
        {"X2", Silnik::Modul, Metoda::Krzywa, true, "", 0, zlyX2, "TxtMsg_p_046", Fokus{3, K::X2}},
        {"equal gas texts", Silnik::Okno, Metoda::Krzywa, true, "", 0, rownyGaz, "TxtMsg_047", Fokus{3, K::Stezenie}},
        {"equal gas texts, module", Silnik::Modul, Metoda::Krzywa, true, "", 0, rownyGaz, "TxtMsg_p_047",
         Fokus{2, K::Stezenie}},
        {"500 and 500.0", Silnik::Okno, Metoda::Krzywa, true, "", 0, rownyPoPrzeliczeniu, "TxtMsg_047",
         Fokus{3, K::Stezenie}},
        {"500 and 500.0, module", Silnik::Modul, Metoda::Krzywa, true, "", 0, rownyPoPrzeliczeniu, "TxtMsg_p_047",
         Fokus{2, K::Stezenie}},
        {"one whole ppm in percent", Silnik::Okno, Metoda::Krzywa, true, "", 1, procenty, "TxtMsg_047",
         Fokus{3, K::Stezenie}},
        {"distinct in ppm", Silnik::Okno, Metoda::Krzywa, true, "", 0, procenty, nullptr, {}},
        {"equal X1 texts", Silnik::Okno, Metoda::Krzywa, true, "", 0, rownyX1, "TxtMsg_048", Fokus{2, K::X1}},
        {"equal X1 texts, module", Silnik::Modul, Metoda::Krzywa, true, "", 0, rownyX1, "TxtMsg_p_048",
         Fokus{1, K::X1}},
        {"inactive row not looked at", Silnik::Okno, Metoda::Krzywa, true, "", 0, nieaktywnyPusty, nullptr, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases share one fixture, so messages left by the previous case would spoil the count
        // below.
        m_komunikaty.komunikaty.clear();
        const OpcjeSprawdzenia opcje{p.silnik, p.uzyjOkna, p.metoda, QString::fromLatin1(p.zakres), p.jednostka};
        // Starts from a value that no case expects, so an empty result proves that the check
        // itself resets the focus, on acceptance as well.
        std::optional<Fokus> fokus = Fokus{99, Kolumna::X2};
        const bool ok = PoprawneDaneDoKalibracji(opcje, p.wiersze, &fokus);
        EXPECT_EQ(ok, p.klucz == nullptr);
        EXPECT_EQ(fokus, p.fokus);
        if (!p.klucz) {
            EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
            continue;
        }
        // Must stop the test on a wrong count, because first() may not be called on an empty list.
        ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
        const auto& k = m_komunikaty.komunikaty.first();
        EXPECT_EQ(k.tekst, QString::fromLatin1(p.klucz));
        EXPECT_EQ(k.tytul, p.silnik == Silnik::Okno ? QStringLiteral("TxtMsg_042") : QStringLiteral("TxtMsg_p_042"));
        EXPECT_EQ(k.ikona, Ikona::Krytyczna);
        EXPECT_EQ(k.przyciski, Przyciski::OK);
    }
}

TEST_F(PunktyTest, SygnalyRosnaceCalkowiteZPolowkamiDoParzystej)
{
    struct Przypadek {
        const char* x1a;
        const char* x1b;
        bool rosnace;
    };
    // Values are compared as rounded integers, with halves going to the even neighbour. 100000.5
    // becomes 100000 and equals the next point, which is allowed; 100001.5 becomes 100002 and
    // exceeds 100001, so the order fails.
    const Przypadek przypadki[] = {
        {"999999", "1000000", true},  // longer text, larger number
        {"600000", "500000", false},
        {"500000", "500000.0", true}, // equal values pass
        {"100000.5", "100000", true}, // 100000.5 is 100000
        {"100001.5", "100001", false}, // 100001.5 is 100002
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.x1a);
        // The inactive middle row has an X1 of 9, which would break the order in every case if it
        // were counted. It also makes the second active point row 3, so the expected focus is a
        // table row and not a count of active points.
        const WierszePunktow w = Wiersze({{true, "0", p.x1a, "1"}, {false, "x", "9", "1"}, {true, "100", p.x1b, "1"}});
        Fokus fokus{};
        EXPECT_EQ(SygnalyKalibracyjneRosnace(w, &fokus), p.rosnace);
        if (!p.rosnace) {
            EXPECT_EQ(fokus, (Fokus{3, Kolumna::X1}));
        }
    }
}

TEST_F(PunktyTest, SortowanieStarszegoOknaPoPotwierdzeniu)
{
    // The inactive row has the lowest gas, 50, so a sort that ignored the flags would bring it to
    // the front.
    const WierszePunktow przed = Wiersze({{true, "500", "5", "50"},
                                          {true, "100", "1", "10"},
                                          {true, "300", "3", "30"},
                                          {false, "50", "0", "0"}});
    // Refusing and cancelling have the same effect: the call returns false and the rows keep their
    // order.
    for (Odpowiedz odpowiedz : {Odpowiedz::Nie, Odpowiedz::Anuluj}) {
        m_komunikaty.komunikaty.clear();
        m_komunikaty.odpowiedzi = {odpowiedz};
        WierszePunktow w = przed;
        EXPECT_FALSE(SortujPunktyKalibracyjne(Silnik::Okno, w));
        EXPECT_EQ(w, przed);
    }
    // The list was emptied before each answer, so this is the question from the Anuluj round.
    const auto& pytanie = m_komunikaty.komunikaty.first();
    EXPECT_EQ(pytanie.tekst, QStringLiteral("TxtMsg_032\nTxtMsg_033"));
    EXPECT_EQ(pytanie.tytul, QStringLiteral("TxtMsg_034"));
    EXPECT_EQ(pytanie.przyciski, Przyciski::TakNieAnuluj);
    EXPECT_EQ(pytanie.ikona, Ikona::Wykrzyknik);

    m_komunikaty.komunikaty.clear();
    m_komunikaty.odpowiedzi = {Odpowiedz::Tak};
    WierszePunktow w = przed;
    ASSERT_TRUE(SortujPunktyKalibracyjne(Silnik::Okno, w));
    EXPECT_EQ(m_komunikaty.komunikaty.size(), 1); // asked once
    // Each row moves as a whole: X1 and X2 still belong to their gas, as 300 with 3 and 30. The
    // inactive row stays last.
    EXPECT_EQ(w, Wiersze({{true, "100", "1", "10"},
                          {true, "300", "3", "30"},
                          {true, "500", "5", "50"},
                          {false, "50", "0", "0"}}));

    // In order already: no question.
    m_komunikaty.komunikaty.clear();
    // The inactive gas of 50 after 500 does not count as disorder, so the call succeeds without
    // asking.
    EXPECT_TRUE(SortujPunktyKalibracyjne(Silnik::Okno, w));
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
}

TEST_F(PunktyTest, SortowanieModuluZostawiaFlagiISlotyNieaktywne)
{
    // Active points stand in slots 1, 3 and 5, with inactive rows between them whose texts are
    // partly not numbers.
    const WierszePunktow przed = Wiersze({{true, "500", "5", "50"},
                                          {false, "1", "x", "y"},
                                          {true, "100", "1", "10"},
                                          {false, "", "", ""},
                                          {true, "300", "3", "30"}});
    m_komunikaty.odpowiedzi = {Odpowiedz::Nie};
    WierszePunktow w = przed;
    EXPECT_FALSE(SortujPunktyKalibracyjne(Silnik::Modul, w));
    EXPECT_EQ(w, przed);
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty.first().tekst, QStringLiteral("TxtMsg_p_032\nTxtMsg_p_033"));
    EXPECT_EQ(m_komunikaty.komunikaty.first().tytul, QStringLiteral("TxtMsg_p_034"));
    // The module offers no cancel button, unlike the older window.
    EXPECT_EQ(m_komunikaty.komunikaty.first().przyciski, Przyciski::TakNie);

    m_komunikaty.odpowiedzi = {Odpowiedz::Tak};
    ASSERT_TRUE(SortujPunktyKalibracyjne(Silnik::Modul, w));
    // Only the active values trade places: 500, 100, 300 become 100, 300, 500 within slots 1, 3
    // and 5. Slots 2 and 4 keep their texts and flags.
    EXPECT_EQ(w, Wiersze({{true, "100", "1", "10"},
                          {false, "1", "x", "y"},
                          {true, "300", "3", "30"},
                          {false, "", "", ""},
                          {true, "500", "5", "50"}}));
}

TEST_F(PunktyTest, PrzeliczenieWierszyNaRekordyPunktow)
{
    // Older window: unticked rows get "0" for every non-numeric text and
    // still give their gas; halves go to the even neighbour.
    WierszePunktow w = Wiersze({{true, "2.5", "100000.5", "99999.5"},
                                {false, "", "------", "------"},
                                {true, "3.5", "2", "3"}});
    // The call works on two places at once: it rewrites texts in the rows passed to it and stores
    // the numbers and active flags in stan.
    ASSERT_TRUE(UstalTabKal(Silnik::Okno, w, 0));
    EXPECT_EQ(w(2), (PunktWej{false, "0", "0", "0"}));
    // 2.5 goes down to 2 while 3.5 below goes up to 4, which tells rounding to even apart from
    // plain rounding up.
    EXPECT_EQ(stan.gPunktyKal(kPoleGaz, 1), 2);
    EXPECT_EQ(stan.gPunktyKal(kPoleX1, 1), 100000);
    EXPECT_EQ(stan.gPunktyKal(kPoleX2, 1), 100000);
    EXPECT_EQ(stan.gPunktyKal(kPoleGaz, 3), 4);
    EXPECT_TRUE(stan.gAktywnePunkty(kRodzajObliczany, 1));
    EXPECT_FALSE(stan.gAktywnePunkty(kRodzajObliczany, 2));

    // Percent x 10000.
    WierszePunktow p = Wiersze({{true, "2.5", "1", "1"}});
    ASSERT_TRUE(UstalTabKal(Silnik::Okno, p, 1));
    EXPECT_EQ(stan.gPunktyKal(kPoleGaz, 1), 25000);

    // Module: the array's texts become "0", an inactive point keeps its gas.
    stan.gPunktyKal(kPoleGaz, 2) = 777;
    WierszePunktow m = Wiersze({{true, "100", "1", "1"}, {false, "5", "------", ""}});
    ASSERT_TRUE(UstalTabKal(Silnik::Modul, m, 0));
    EXPECT_EQ(m(2), (PunktWej{false, "5", "0", "0"}));
    // The inactive row's gas text 5 is not stored, so the earlier 777 survives, although X1 of the
    // same point is overwritten with 0.
    EXPECT_EQ(stan.gPunktyKal(kPoleGaz, 2), 777);
    EXPECT_EQ(stan.gPunktyKal(kPoleX1, 2), 0);
}

TEST_F(PunktyTest, WartosciPonad32BityOdrzucaBezZmian)
{
    struct Przypadek {
        Silnik silnik;
        int jednostka;
        PunktWej punkt;
    };
    // The limits are -2147483648 and 2147483647, and two cases miss them by exactly one. The range
    // applies after conversion, so 300000 percent fails as 3000000000 ppm, and under Okno an
    // inactive row is refused as well.
    const Przypadek przypadki[] = {
        {Silnik::Okno, 0, {true, "100", "3000000000", "1"}},
        {Silnik::Okno, 0, {false, "1", "1", "-2147483649"}},
        {Silnik::Okno, 1, {true, "300000", "1", "1"}}, // 3e9 ppm
        {Silnik::Modul, 0, {true, "2147483648", "1", "1"}},
        {Silnik::Okno, 0, {true, "abc", "1", "1"}},    // an active text that never passed the checks
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.punkt.X1.toStdString());
        vx::ircal::Resetuj();
        // Seeds the record that row 1 would overwrite under Okno, so that a partial store shows
        // up.
        stan.gPunktyKal(kPoleGaz, 1) = 11;
        const StanIrcal przed = stan;
        // The bad point sits in row 2, behind a row whose x and y would become 0 on success. A
        // conversion that changed rows as it went would already have altered row 1 before
        // refusing.
        WierszePunktow w = Wiersze({{false, "", "x", "y"}});
        w(2) = p.punkt;
        const WierszePunktow wierszePrzed = w;
        EXPECT_FALSE(UstalTabKal(p.silnik, w, p.jednostka));
        EXPECT_EQ(w, wierszePrzed);
        EXPECT_EQ(stan.gPunktyKal, przed.gPunktyKal);
        EXPECT_EQ(stan.gAktywnePunkty, przed.gAktywnePunkty);
    }
}

TEST_F(PunktyTest, DaneHipotetyczne)
{
    // Eleven evenly spaced points: 0 to 2000 in steps of 200 here, and 0 to 10 in steps of 1 for
    // the percent table below.
    const WierszePunktow ppm = PodstawDigs(8, 0);
    EXPECT_EQ(ppm(1), (PunktWej{true, "0", "127155", "127155"}));
    EXPECT_EQ(ppm(2).Stezenie, QStringLiteral("200"));
    EXPECT_EQ(ppm(11), (PunktWej{true, "2000", "855543", "127155"}));
    EXPECT_EQ(LiczbaPKalibracji(ppm), 11);
    const WierszePunktow procent = PodstawDigs(400, 1);
    EXPECT_EQ(procent(2).Stezenie, QStringLiteral("1"));
    EXPECT_EQ(procent(11).Stezenie, QStringLiteral("10"));
    // The same 200 ppm step expressed in percent: 200 / 10000 = 0.02.
    EXPECT_EQ(PodstawDigs(8, 1)(2).Stezenie, QStringLiteral("0.02"));
}

TEST_F(PunktyTest, PunktyFabryczneZPlyty)
{
    vx::test::PlytaTestowa plyta;
    plyta.komorki[KomorkaGazuPunktuFabrycznego(1)] = {0xE8, 0x03, 0x80, 0x00};
    plyta.komorki[KomorkaX1PunktuFabrycznego(1)] = {0x0C, 0xFE, 0x7F, 0x00};
    // The first three bytes are a number, low byte first, stored with 8388608 added: 64 + 66 * 256
    // + 143 * 65536 = 9388608, which gives 1000000. The same offset lets X1 come out negative.
    plyta.komorki[KomorkaX2PunktuFabrycznego(1)] = {64, 66, 143, 0};
    // Same gas as point 1 but with 0xFF in the last byte: the value is still read, while the point
    // becomes inactive.
    plyta.komorki[KomorkaGazuPunktuFabrycznego(2)] = {0xE8, 0x03, 0x80, 0xFF};
    QStringList postep;
    ASSERT_TRUE(CzytajGazyFabryczne(plyta, stan, [&postep](const QString& t) { postep << t; }));
    EXPECT_EQ(stan.gPunktyKal(kPoleGazFabryczny, 1), 1000);
    EXPECT_EQ(stan.gPunktyKal(kPoleX1Fabryczny, 1), -500);
    EXPECT_EQ(stan.gPunktyKal(kPoleX2Fabryczny, 1), 1000000);
    EXPECT_TRUE(stan.gAktywnePunkty(kRodzajPlyty, 1));
    EXPECT_EQ(stan.gPunktyKal(kPoleGazFabryczny, 2), 1000);
    EXPECT_FALSE(stan.gAktywnePunkty(kRodzajPlyty, 2));
    // Eleven points with three cells each: gas, X1 and X2.
    EXPECT_EQ(plyta.wymiany.size(), 33U);
    EXPECT_EQ(postep.last(), QStringLiteral("Reading factory calibration gases #11"));

    // A board that stops answering leaves the model as it was.
    const StanIrcal przed = stan;
    vx::test::PlytaTestowa cicha;
    // The silence falls at point 6, in the middle of the read, so values already received must not
    // reach stan when the call fails.
    cicha.nieodpowiada.insert(KomorkaX2PunktuFabrycznego(6));
    EXPECT_FALSE(CzytajGazyFabryczne(cicha));
    EXPECT_EQ(stan.gPunktyKal, przed.gPunktyKal);
    EXPECT_EQ(stan.gAktywnePunkty, przed.gAktywnePunkty);
}

TEST_F(PunktyTest, KasowanieZostawiaPolaX2IKrzywaFabryczna)
{
    // Each field, flag and column gets a recognisable value at one index, so what survives the
    // clearing can be told from what was zeroed.
    for (int pole = 1; pole <= 8; ++pole)
        stan.gPunktyKal(pole, 3) = pole;
    for (int rodzaj = 1; rodzaj <= 3; ++rodzaj)
        stan.gAktywnePunkty(rodzaj, 3) = true;
    for (int kolumna = 1; kolumna <= 4; ++kolumna)
        stan.gTabKal(kolumna, 255) = kolumna;
    stan.gPunktyAproks(2, 3) = 9;
    KasujTabliceKalibracyjne();
    for (int pole = 1; pole <= 6; ++pole)
        EXPECT_EQ(stan.gPunktyKal(pole, 3), 0);
    // Fields 7 and 8 hold X2 and the factory X2; they are outside the cleared range of 1 to 6.
    EXPECT_EQ(stan.gPunktyKal(kPoleX2, 3), 7);
    EXPECT_EQ(stan.gPunktyKal(kPoleX2Fabryczny, 3), 8);
    EXPECT_FALSE(stan.gAktywnePunkty(1, 3));
    // Only flags of kind 1 are cleared; kinds 2 and 3 keep their state.
    EXPECT_TRUE(stan.gAktywnePunkty(2, 3));
    EXPECT_TRUE(stan.gAktywnePunkty(3, 3));
    EXPECT_EQ(stan.gTabKal(3, 255), 0);
    // Column 4 outlives the clearing while column 3 is zeroed, so the table must not simply be
    // reset as a whole.
    EXPECT_EQ(stan.gTabKal(4, 255), 4);
    EXPECT_EQ(stan.gPunktyAproks(2, 3), 0);
}

} // namespace
