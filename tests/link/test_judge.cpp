// The judge alone, in its own time: what a wait's input is, given what is
// owed, and what it settles.

#include "link/judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vx::link::Osad;
using vx::link::Sedzia;
using vx::link::Werdykt;

namespace {

constexpr qint64 kZycie = 3000;

struct Zdarzenie {
    enum Rodzaj { Ramka, Rozliczenie } rodzaj;
    int liczba;       // Ramka: the reply length owed; Rozliczenie: bytes drained
    quint64 wymiana;  // Ramka: whose frame
    qint64 czas;
};

struct PrzypadekSedziego {
    const char* nazwa;
    std::vector<Zdarzenie> przed;
    int liczba; // bytes of the wait of exchange 9 (length 9)
    qint64 czas;
    Werdykt werdykt;
    int obce;
    int dlugowPo; // answers still owed after the judgement
    bool czysta = true;
};

class TabelaSedziego : public ::testing::TestWithParam<PrzypadekSedziego> {};

TEST_P(TabelaSedziego, OsadIZostaleDlugi)
{
    const PrzypadekSedziego& p = GetParam();
    Sedzia sedzia(kZycie);
    for (const Zdarzenie& z : p.przed) {
        if (z.rodzaj == Zdarzenie::Ramka)
            sedzia.Wyslano(z.liczba, z.wymiana, z.czas);
        else
            sedzia.Rozlicz(QByteArray(z.liczba, 'x'), z.czas);
    }
    const Osad osad = sedzia.Osadz(QByteArray(p.liczba, 'x'), 9, 9, p.czas, p.czysta);
    EXPECT_EQ(osad.werdykt, p.werdykt);
    EXPECT_EQ(osad.obce, p.obce);
    EXPECT_EQ(sedzia.dlugi().size(), p.dlugowPo);
}

using Z = Zdarzenie;
INSTANTIATE_TEST_SUITE_P(
    Przypadki, TabelaSedziego,
    ::testing::Values(
        PrzypadekSedziego{"alone", {{Z::Ramka, 9, 9, 0}}, 9, 5, Werdykt::Wlasna, 0, 0},
        // Nothing of a muddled input settles anything.
        PrzypadekSedziego{"byte_too_many", {{Z::Ramka, 9, 9, 0}}, 10, 5, Werdykt::Metna, 0, 1},
        PrzypadekSedziego{"frame_and_resend_both", {{Z::Ramka, 9, 9, 0}, {Z::Ramka, 9, 9, 300}}, 18, 400,
                          Werdykt::Wlasna, 0, 0},
        PrzypadekSedziego{"resend_one_of_two", {{Z::Ramka, 9, 9, 0}, {Z::Ramka, 9, 9, 300}}, 9, 400,
                          Werdykt::Wlasna, 0, 1},
        PrzypadekSedziego{"two_where_one_owed", {{Z::Ramka, 9, 9, 0}}, 18, 5, Werdykt::Metna, 0, 1},
        // The line did not go quiet before the frame: whatever it is, not proven.
        PrzypadekSedziego{"line_not_drained", {{Z::Ramka, 9, 9, 0}}, 9, 5, Werdykt::Niepewna, 0, 1, false},
        // Another frame's answer still owed, its bytes unknown: it may be
        // there, whole or in part; nothing is settled.
        PrzypadekSedziego{"other_owed", {{Z::Ramka, 9, 8, 0}, {Z::Ramka, 9, 9, 100}}, 9, 105, Werdykt::Niepewna,
                          1, 2},
        PrzypadekSedziego{"other_owed_and_own_merged", {{Z::Ramka, 9, 8, 0}, {Z::Ramka, 9, 9, 100}}, 18, 105,
                          Werdykt::Niepewna, 1, 2},
        // Another count owed: its answer and the head of a cut own answer
        // could make up the count.
        PrzypadekSedziego{"other_count_owed", {{Z::Ramka, 4, 8, 0}, {Z::Ramka, 9, 9, 100}}, 9, 105,
                          Werdykt::Niepewna, 1, 2},
        // Past its life an answer is no longer owed.
        PrzypadekSedziego{"other_owed_dead", {{Z::Ramka, 9, 8, 0}, {Z::Ramka, 9, 9, 3500}}, 9, 3505,
                          Werdykt::Wlasna, 0, 0},
        // Bytes in a drain settle nothing: a count cannot tell which answer they were.
        PrzypadekSedziego{"other_seen_in_drain",
                          {{Z::Ramka, 9, 8, 0}, {Z::Rozliczenie, 9, 0, 50}, {Z::Ramka, 9, 9, 100}}, 9, 105,
                          Werdykt::Niepewna, 1, 2}),
    [](const auto& info) { return std::string(info.param.nazwa); });

// An unproven answer settles nothing, its own frame's included: each
// exchange in the meantime leaves its debt, and all of them end with their
// lives; the next answer then is proven.
TEST(Sedzia, NiepewnaNieSplacaNiczegoAzDlugiUmra)
{
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(9, 1, 0);
    sedzia.Wyslano(9, 2, 1000);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'x'), 9, 2, 1005, true).werdykt, Werdykt::Niepewna);
    ASSERT_EQ(sedzia.dlugi().size(), 2);
    EXPECT_EQ(sedzia.Obce(0, 1005), 2);
    EXPECT_EQ(sedzia.KoniecObcych(0, 1005), 4000);
    sedzia.Wyslano(9, 3, 4001);
    EXPECT_EQ(sedzia.Osadz(QByteArray(9, 'x'), 9, 3, 4005, true).werdykt, Werdykt::Wlasna);
    EXPECT_TRUE(sedzia.dlugi().isEmpty());
}

// The answer a frame still owes after one of its answers was proven holds
// the same bytes where every answer does: a reply that differs there is not
// it, whole or in part, unless bytes seen since may have held a piece of it.
TEST(Sedzia, DlugZnaBajtyPokazaneGdzieKazdaOdpowiedzJestTaSama)
{
    const QByteArray komorka = QByteArray::fromHex("0a051101020304aaaa");
    QByteArray inna = komorka;
    inna[4] = char(0x77);
    const auto poOdczycie = [&](Sedzia& sedzia) {
        sedzia.Wyslano(9, 1, 0);
        sedzia.Wyslano(9, 1, 300); // the resend
        ASSERT_EQ(sedzia.Osadz(komorka, 9, 1, 400, true, {3, 4, 5, 6}).werdykt, Werdykt::Wlasna);
        ASSERT_EQ(sedzia.dlugi().size(), 1);
    };
    {
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Wyslano(9, 2, 500);
        EXPECT_EQ(sedzia.Osadz(inna, 9, 2, 505, true).werdykt, Werdykt::Wlasna);
        // Bytes it does hold: not proven.
        sedzia.Wyslano(9, 3, 600);
        EXPECT_EQ(sedzia.Osadz(komorka, 9, 3, 605, true).werdykt, Werdykt::Niepewna);
    }
    {
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Rozlicz(QByteArray(3, 'x'), 450); // a head of it, perhaps
        sedzia.Wyslano(9, 2, 500);
        EXPECT_EQ(sedzia.Osadz(inna, 9, 2, 505, true).werdykt, Werdykt::Niepewna);
    }
    {
        // A debt of another length proves nothing by its known bytes.
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Wyslano(7, 2, 500);
        EXPECT_EQ(sedzia.Osadz(inna.left(7), 7, 2, 505, true).werdykt, Werdykt::Niepewna);
    }
}

} // namespace

// An answer taken stands only once the bytes after it agree: whatever comes
// before the next answer is taken withdraws it; the next answer taken alone
// leaves it standing.
struct PrzypadekWycofania {
    const char* nazwa;
    int drenaz;   // bytes drained after the answer (0: none)
    int nastepna; // bytes of the next wait (length 9)
    bool wycofana;
};

class TabelaWycofania : public ::testing::TestWithParam<PrzypadekWycofania> {};

TEST_P(TabelaWycofania, OdpowiedzPrzyjetaStoiLubJestWycofana)
{
    const PrzypadekWycofania& p = GetParam();
    Sedzia sedzia(kZycie);
    EXPECT_EQ(sedzia.OstatniaPrzyjeta(), 0u);
    sedzia.Wyslano(9, 1, 0);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'a'), 9, 1, 5, true).werdykt, Werdykt::Wlasna);
    const quint64 numer = sedzia.OstatniaPrzyjeta();
    ASSERT_NE(numer, 0u);
    if (p.drenaz > 0)
        sedzia.Rozlicz(QByteArray(p.drenaz, 'b'), 10);
    sedzia.Wyslano(9, 2, 20);
    sedzia.Osadz(QByteArray(p.nastepna, 'c'), 9, 2, 25, true);
    EXPECT_EQ(sedzia.Wycofana(numer), p.wycofana);
    // Nothing that comes later withdraws an answer another one followed.
    sedzia.Rozlicz(QByteArray(3, 'd'), 30);
    EXPECT_EQ(sedzia.Wycofana(numer), p.wycofana);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, TabelaWycofania,
    ::testing::Values(PrzypadekWycofania{"next_alone", 0, 9, false},
                      // A copy of an earlier answer was taken: the real one comes behind it.
                      PrzypadekWycofania{"answer_behind_it", 0, 18, true},
                      PrzypadekWycofania{"drained_before_next", 9, 9, true},
                      PrzypadekWycofania{"stray_byte", 0, 10, true}),
    [](const ::testing::TestParamInfo<PrzypadekWycofania>& i) { return std::string(i.param.nazwa); });

TEST(Sedzia, PortZamknietyZBajtamiWycofujeOstatniaOdpowiedz)
{
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(9, 1, 0);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'a'), 9, 1, 5, true).werdykt, Werdykt::Wlasna);
    const quint64 numer = sedzia.OstatniaPrzyjeta();
    sedzia.Utracono();
    EXPECT_TRUE(sedzia.Wycofana(numer));
}

TEST(Sedzia, OdpowiedzStoiPoNastepnejLubPoCichymCzekaniu)
{
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(9, 1, 0);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'a'), 9, 1, 5, true).werdykt, Werdykt::Wlasna);
    const quint64 pierwsza = sedzia.OstatniaPrzyjeta();
    // Nothing after it yet: a copy's own answer may still be behind it.
    EXPECT_FALSE(sedzia.Potwierdzona(pierwsza));
    sedzia.Wyslano(9, 2, 10);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'b'), 9, 2, 15, true).werdykt, Werdykt::Wlasna);
    const quint64 druga = sedzia.OstatniaPrzyjeta();
    EXPECT_TRUE(sedzia.Potwierdzona(pierwsza));
    EXPECT_FALSE(sedzia.Potwierdzona(druga));
    // The next frame's wait runs out with nothing in.
    sedzia.Wyslano(9, 3, 20);
    sedzia.Cisza();
    EXPECT_TRUE(sedzia.Potwierdzona(druga));
    EXPECT_FALSE(sedzia.Potwierdzona(0));
}

// The line an answer behind: a copy of answer A taken for frame 2, frame 2's
// own for frame 3, frame 3's own for frame 4, and frame 4's own comes in frame
// 5's wait. Every answer from the copy on is withdrawn; A stands. Bytes that
// are no whole answer of the last one's length, or that begin with a copy of
// it, withdraw the last one alone.
TEST(Sedzia, LiniaOOdpowiedzWTyleWycofanaDoKopii)
{
    struct Przypadek {
        const char* nazwa;
        int n5;              // frame 5's reply length
        QByteArray wejscie5; // its wait's input
        QList<bool> wycofane; // answers 1 to 4
    };
    const QByteArray a(9, 'a');
    const QList<QByteArray> przyjete = {a, a, QByteArray(9, 'b'), QByteArray(9, 'c')};
    const QList<Przypadek> przypadki = {
        // Frame 5 owes another length: the fourth's own alone is no answer to it.
        {"the fourth's own ahead", 16, QByteArray(9, 'd'), {false, true, true, true}},
        {"and the fifth's behind it", 9, QByteArray(9, 'd') + QByteArray(9, 'e'), {false, true, true, true}},
        {"a copy of the fourth", 9, QByteArray(9, 'c') + QByteArray(9, 'e'), {false, false, false, true}},
        {"a stray byte", 9, QByteArray(10, 'e'), {false, false, false, true}},
    };
    for (const Przypadek& p : przypadki) {
        Sedzia sedzia(kZycie);
        QList<quint64> numery;
        for (int k = 0; k < przyjete.size(); ++k) {
            sedzia.Wyslano(9, quint64(k + 1), k * 10);
            ASSERT_EQ(sedzia.Osadz(przyjete.at(k), 9, quint64(k + 1), k * 10 + 5, true).werdykt, Werdykt::Wlasna)
                << p.nazwa;
            numery.append(sedzia.OstatniaPrzyjeta());
        }
        sedzia.Wyslano(p.n5, 5, 50);
        sedzia.Osadz(p.wejscie5, p.n5, 5, 55, true);
        for (int k = 0; k < numery.size(); ++k)
            EXPECT_EQ(sedzia.Wycofana(numery.at(k)), p.wycofane.at(k)) << p.nazwa << " answer " << k + 1;
    }
}
