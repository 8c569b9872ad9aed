/*
 * Checks the 256-row signal table that the approximation builds from calibration points, in the
 * window and module engines, mostly against fixed numbers. Points go into the global stan, a
 * parameter set picks the engine, method, ppm per row, gas code and reference X2, and the tests
 * compare table rows and corrected K1 values. Aproksymuj hands its result back, while
 * ObliczAproksymacje stores it in stan and returns whether the table is usable. Because stan is
 * shared, a test that tries several point sets resets it between them. The last two tests cover
 * the curve exponents and the message boxes.
 */
#include "ircal/approximation.h"

#include "ircal_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vx::ircal;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::core::Przyciski;

namespace {

// One calibration point as whole numbers; points are ticked unless a case says otherwise.
struct Pkt {
    qint32 gaz;
    qint32 x1;
    qint32 x2;
    bool aktywny = true;
};

class AproksymacjaTest : public vx::test::TestIrcal {
protected:
    // Points 1.. into the model as the conversion leaves them.
    static void Punkty(const std::vector<Pkt>& punkty, StanIrcal& s = stan)
    {
        // Point rows count from 1. Rows past the end of the list keep their old contents, so a
        // shorter set loaded after a longer one needs Resetuj() first.
        int i = 1;
        for (const Pkt& p : punkty) {
            s.gPunktyKal(kPoleGaz, i) = p.gaz;
            s.gPunktyKal(kPoleX1, i) = p.x1;
            s.gPunktyKal(kPoleX2, i) = p.x2;
            s.gAktywnePunkty(kRodzajObliczany, i) = p.aktywny;
            ++i;
        }
    }
    static ParametryAproksymacji Par(Silnik silnik, Metoda metoda, qint32 delta, int gaz, qint32 x2ref)
    {
        return {silnik, metoda, delta, gaz, x2ref};
    }
    static std::vector<Pkt> Przykladowe()
    {
        // The hypothetical rows: 0..2000 ppm, every X2 127155 so K1 = X1.
        const qint32 x1[] = {127155, 339567, 452641, 538192, 607551, 665643,
                             715199, 757940, 795044, 827364, 855543};
        std::vector<Pkt> p;
        for (int i = 0; i < 11; ++i)
            p.push_back({i * 200, x1[i], 127155});
        return p;
    }
};

// Expected table rows: r[k] is a row number and wartosci[k] its signal. Both lists must have the
// same length, since the check walks r and indexes wartosci without a bounds test.
struct Wiersze {
    std::vector<int> r;
    std::vector<qint32> wartosci;
};

void SprawdzWiersze(const WynikAproksymacji& w, const Wiersze& oczekiwane)
{
    for (size_t k = 0; k < oczekiwane.r.size(); ++k)
        EXPECT_EQ(w.sygnal.at(static_cast<size_t>(oczekiwane.r[k])), oczekiwane.wartosci[k])
            << "row " << oczekiwane.r[k];
}

TEST_F(AproksymacjaTest, PrzykladZDanychHipotetycznychWeWszystkichWariantach)
{
    // Rows 0, 25, 50, 250 hold the points; rows 1, 125 and 255 show where
    // the variants part (the module rounds its coefficients).
    struct Przypadek {
        Silnik silnik;
        Metoda metoda;
        Wiersze wiersze;
    };
    // A row's gas is row x 8 ppm, so 200 ppm is row 25 and 2000 ppm row 250. Row 255 is 2040 ppm,
    // past the last point, and shows the extrapolation.
    const std::vector<int> r{0, 1, 25, 50, 76, 125, 250, 255};
    // On lines, row 1 is 127155 + (339567 - 127155) / 25 = 135651.48, stored as 135651. Row 255
    // carries on the last segment: 855543 + 40 x 140.895 = 861178.8, stored as 861179.
    const Przypadek przypadki[] = {
        {Silnik::Okno, Metoda::Linie, {r, {127155, 135651, 339567, 452641, 540966, 665643, 855543, 861179}}},
        {Silnik::Okno, Metoda::Krzywa, {r, {127155, 150123, 339567, 452641, 541233, 665643, 855543, 860728}}},
        {Silnik::Modul, Metoda::Krzywa, {r, {127155, 150125, 339567, 452641, 541233, 665643, 855543, 860728}}},
    };
    Punkty(Przykladowe());
    stan.nastawy.gDeltaPPM = 8;
    EXPECT_TRUE(PokrycieZakresu());
    for (const auto& p : przypadki) {
        SCOPED_TRACE(static_cast<int>(p.metoda) + 10 * static_cast<int>(p.silnik));
        const WynikAproksymacji w = Aproksymuj(Par(p.silnik, p.metoda, 8, 4, 127155), stan.gPunktyKal,
                                               stan.gAktywnePunkty);
        EXPECT_EQ(w.stan, StanTabeli::Rosnaca);
        SprawdzWiersze(w, p.wiersze);
        // X2 equals the reference at every point, so the correction must leave K1 equal to X1.
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(w.punkty(2, i), stan.gPunktyKal(kPoleX1, i));
        EXPECT_EQ(w.gaz.at(250), 2000);
    }
}

TEST_F(AproksymacjaTest, KrzywaTrzechPunktowIKorekcjaOdniesienia)
{
    struct Przypadek {
        const char* opis;
        Silnik silnik;
        Metoda metoda;
        int gaz;
        std::vector<Pkt> punkty;
        std::vector<qint32> k1;
        Wiersze wiersze;
    };
    const std::vector<Pkt> trzy{{0, 200000, 5}, {1000, 600000, 5}, {2000, 800000, 5}};
    // X2 drifting away from the reference 127155 of point 1.
    const std::vector<Pkt> dryf{{0, 127155, 127155}, {1000, 500000, 137155}, {2000, 800000, 147155}};
    // The expected K1 values follow K + (X1 - K) x (K - X2ref) / (K - X2), with K = 1607000 in the
    // window and 3910000 in the module. For X1 = 500000 and X2 = 137155 that gives 492469 and
    // 490962. The table is then drawn through K1, not X1. The module's rounded coefficients can
    // miss the last point: its CO2 curve has 800047 in row 250, where the window has exactly
    // 800000.
    const Przypadek przypadki[] = {
        {"CO2 curve", Silnik::Okno, Metoda::Krzywa, 5, trzy, {200000, 600000, 800000},
         {{0, 1, 62, 125, 177, 187, 250, 255}, {200000, 220710, 463299, 600000, 690822, 706847, 800000, 806904}}},
        {"CO2 curve, module", Silnik::Modul, Metoda::Krzywa, 5, trzy, {200000, 600000, 800000},
         {{0, 1, 62, 125, 177, 187, 250, 255}, {200000, 220706, 463284, 600000, 690839, 706869, 800047, 806953}}},
        {"reference, lines", Silnik::Okno, Metoda::Linie, 7, dryf, {127155, 492469, 788944},
         {{0, 1, 125, 250, 255}, {127155, 130078, 492469, 788944, 800803}}},
        {"reference, curve", Silnik::Okno, Metoda::Krzywa, 7, dryf, {127155, 492469, 788944},
         {{0, 1, 125, 250, 255}, {127155, 130825, 492469, 788944, 799879}}},
        {"reference, module", Silnik::Modul, Metoda::Krzywa, 7, dryf, {127155, 490962, 783470},
         {{0, 1, 125, 250, 255}, {127155, 130842, 490962, 783257, 793989}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        vx::ircal::Resetuj();
        Punkty(p.punkty);
        // The reference is the X2 of point 1, so that point's own K1 is always its X1.
        const qint32 x2ref = p.punkty.front().x2;
        const WynikAproksymacji w =
            Aproksymuj(Par(p.silnik, p.metoda, 8, p.gaz, x2ref), stan.gPunktyKal, stan.gAktywnePunkty);
        EXPECT_EQ(w.stan, StanTabeli::Rosnaca);
        for (size_t i = 0; i < p.k1.size(); ++i)
            EXPECT_EQ(w.punkty(2, static_cast<int>(i) + 1), p.k1[i]);
        SprawdzWiersze(w, p.wiersze);
    }
}

TEST_F(AproksymacjaTest, PolowkiIdaDoParzystej)
{
    // Lines of slope 1.5 with one ppm a row: every odd row ends in .5.
    Punkty({{0, 100000, 0}, {200, 100300, 0}});
    WynikAproksymacji w = Aproksymuj(Par(Silnik::Okno, Metoda::Linie, 1, 4, 0), stan.gPunktyKal, stan.gAktywnePunkty);
    EXPECT_EQ(w.stan, StanTabeli::Rosnaca);
    // Row 1 is 100001.5 and goes up to 100002, while row 3 is 100004.5 and goes down to 100004.
    // Rounding halves upwards would break rows 3 and 7.
    SprawdzWiersze(w, {{1, 2, 3, 4, 5, 7}, {100002, 100003, 100004, 100006, 100008, 100010}});

    // The module: the b formula gives exactly 4.5 here, taken as 4.
    vx::ircal::Resetuj();
    Punkty({{0, 100000, 0}, {100, 100450, 0}, {200, 100900, 0}});
    w = Aproksymuj(Par(Silnik::Modul, Metoda::Krzywa, 1, 4, 0), stan.gPunktyKal, stan.gAktywnePunkty);
    EXPECT_EQ(w.stan, StanTabeli::Rosnaca);
    // With b = 4.5 the points would lie on a straight line and row 200 would be 100900. Taking b
    // as 4 leaves the power term to make up the difference at 100 ppm, so row 100 still fits but
    // row 200 drops to 100886.
    SprawdzWiersze(w, {{0, 1, 2, 3, 50, 100, 150, 200, 255},
                       {100000, 100005, 100010, 100015, 100229, 100450, 100669, 100886, 101124}});

    // The reference correction: K1 falls on a half in both engines.
    struct Przypadek {
        Silnik silnik;
        qint32 x2ref;
        qint32 x2;
        qint32 k1;
    };
    // X2ref and X2 are chosen so that the correction factor is exactly one half. In the window,
    // 400000 / 800000 = 0.5 gives 1607000 - 606999 x 0.5 = 1303500.5, which goes to the even
    // 1303500.
    const Przypadek przypadki[] = {
        {Silnik::Okno, 1207000, 807000, 1303500},   // 1303500.5
        {Silnik::Modul, 3510000, 3110000, 2455000}, // 2455000.5
    };
    for (const auto& p : przypadki) {
        vx::ircal::Resetuj();
        Punkty({{0, 0, p.x2ref}, {100, 1000001, p.x2}, {200, 2000000, p.x2ref}});
        w = Aproksymuj(Par(p.silnik, Metoda::Krzywa, 1, 4, p.x2ref), stan.gPunktyKal, stan.gAktywnePunkty);
        EXPECT_EQ(w.punkty(2, 2), p.k1);
    }
}

TEST_F(AproksymacjaTest, PokrycieZakresuProgi)
{
    struct Przypadek {
        qint32 delta;
        qint32 gaz;
        bool aktywny;
        bool pokrywa;
    };
    // The cases fit a limit of 70% of 256 x delta that must be exceeded: for delta 10 it is 1792,
    // so 1792 fails and 1793 passes; for delta 8 it is 1433.6. An unticked point does not count,
    // however high its gas.
    const Przypadek przypadki[] = {
        {10, 1792, true, false}, {10, 1793, true, true}, {8, 1433, true, false},
        {8, 1434, true, true},   {8, 5000, false, false},
    };
    for (const auto& p : przypadki) {
        vx::ircal::Resetuj();
        stan.nastawy.gDeltaPPM = p.delta;
        Punkty({{0, 1, 1}, {100, 2, 1}, {p.gaz, 3, 1, p.aktywny}});
        EXPECT_EQ(PokrycieZakresu(), p.pokrywa) << p.delta << " " << p.gaz;
    }
}

TEST_F(AproksymacjaTest, TabelaNierosnacaLubPozaZakresemZostajeDlaWykresu)
{
    struct Przypadek {
        const char* opis;
        Silnik silnik;
        Metoda metoda;
        std::vector<Pkt> punkty;
        StanTabeli stanTabeli;
        qint32 wiersz0;
    };
    // "Equal neighbours" rises only 0.025 a ppm, or 0.2 a row, so adjacent rows round to the same
    // value. "Below zero" has slope 200 and its first point at 1000 ppm, so row 0 comes to 100000
    // - 200000 = -100000. "Above 8388607" passes the largest signed 24-bit value well before row
    // 255.
    const Przypadek przypadki[] = {
        {"falling lines", Silnik::Okno, Metoda::Linie, {{0, 500000, 0}, {1000, 400000, 0}, {2000, 300000, 0}},
         StanTabeli::NieRosnaca, 500000},
        {"falling curve", Silnik::Okno, Metoda::Krzywa, {{0, 500000, 0}, {1000, 400000, 0}, {2000, 300000, 0}},
         StanTabeli::NieRosnaca, 500000},
        {"falling, module", Silnik::Modul, Metoda::Krzywa, {{0, 500000, 0}, {1000, 400000, 0}, {2000, 300000, 0}},
         StanTabeli::NieRosnaca, 500000},
        {"equal neighbours", Silnik::Okno, Metoda::Linie, {{0, 100000, 0}, {4000, 100100, 0}},
         StanTabeli::NieRosnaca, 100000},
        {"below zero", Silnik::Okno, Metoda::Linie, {{1000, 100000, 0}, {2000, 300000, 0}},
         StanTabeli::PozaZakresem, -100000},
        {"above 8388607", Silnik::Modul, Metoda::Krzywa, {{0, 8000000, 0}, {100, 8100000, 0}, {200, 8200000, 0}},
         StanTabeli::PozaZakresem, 8000000},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        vx::ircal::Resetuj();
        Punkty(p.punkty);
        // A marker no case produces; its disappearance proves that the table was filled to the
        // last row despite the false result.
        stan.gTabKal(kKolumnaObliczona, 255) = -7;
        EXPECT_FALSE(ObliczAproksymacje(Par(p.silnik, p.metoda, 8, 4, 0)));
        EXPECT_EQ(Aproksymuj(Par(p.silnik, p.metoda, 8, 4, 0), stan.gPunktyKal, stan.gAktywnePunkty).stan,
                  p.stanTabeli);
        // Every row is written all the same.
        EXPECT_EQ(stan.gTabKal(kKolumnaObliczona, 0), p.wiersz0);
        EXPECT_NE(stan.gTabKal(kKolumnaObliczona, 255), -7);
        EXPECT_EQ(stan.gTabKal(kKolumnaGaz, 255), 255 * 8);
    }
}

TEST_F(AproksymacjaTest, NiewykonalneOdrzucaPrzedObliczeniem)
{
    struct Przypadek {
        const char* opis;
        Silnik silnik;
        Metoda metoda;
        qint32 delta;
        std::vector<Pkt> punkty;
    };
    // The first case refuses the set although the offending point is unticked, so the correction
    // is checked for unticked points too. Equal gases would divide by zero, and a curve needs at
    // least three points and a first gas of 0. In the last case g reaches 255 x 65535 = 16711425,
    // so a b beyond about 128 in size already overflows.
    const Przypadek przypadki[] = {
        {"X2 equal to K", Silnik::Okno, Metoda::Linie, 8, {{0, 1, 0}, {100, 2, 0}, {200, 3, 1607000, false}}},
        {"X2 equal to K, module", Silnik::Modul, Metoda::Krzywa, 8, {{0, 1, 0}, {100, 2, 3910000}, {200, 3, 0}}},
        {"equal gases, lines", Silnik::Okno, Metoda::Linie, 8, {{0, 1, 0}, {100, 2, 0}, {100, 3, 0}}},
        {"equal gases, curve", Silnik::Okno, Metoda::Krzywa, 8, {{0, 1, 0}, {100, 2, 0}, {100, 3, 0}}},
        {"equal gases, module", Silnik::Modul, Metoda::Krzywa, 8, {{0, 1, 0}, {0, 2, 0}, {100, 3, 0}}},
        {"curve above zero", Silnik::Okno, Metoda::Krzywa, 8, {{10, 1, 0}, {100, 2, 0}, {200, 3, 0}}},
        {"curve above zero, module", Silnik::Modul, Metoda::Krzywa, 8, {{10, 1, 0}, {100, 2, 0}, {200, 3, 0}}},
        {"negative gas on a curve", Silnik::Okno, Metoda::Krzywa, 8, {{-10, 1, 0}, {100, 2, 0}, {200, 3, 0}}},
        {"too few points", Silnik::Okno, Metoda::Krzywa, 8, {{0, 1, 0}, {100, 2, 0}}},
        {"K1 beyond 32 bits", Silnik::Okno, Metoda::Linie, 8, {{0, 100000, 0}, {100, 2, 1606999}}},
        {"g x b beyond 32 bits", Silnik::Modul, Metoda::Krzywa, 65535,
         {{0, 0, 0}, {1000, 2000000, 0}, {2000, 3000000, 0}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        vx::ircal::Resetuj();
        Punkty(p.punkty);
        stan.gTabKal(kKolumnaObliczona, 0) = -7;
        stan.gPunktyAproks(2, 1) = -7;
        stan.gWspB = -7;
        // The copy is taken after the -7 markers are set, so the comparisons below catch even a
        // partial write by a refused calculation.
        const StanIrcal przed = stan;
        EXPECT_EQ(Aproksymuj(Par(p.silnik, p.metoda, p.delta, 4, 0), stan.gPunktyKal, stan.gAktywnePunkty).stan,
                  StanTabeli::Niewykonalna);
        EXPECT_FALSE(ObliczAproksymacje(Par(p.silnik, p.metoda, p.delta, 4, 0)));
        EXPECT_EQ(stan.gTabKal, przed.gTabKal);
        EXPECT_EQ(stan.gPunktyAproks, przed.gPunktyAproks);
        EXPECT_EQ(stan.gWspB, -7);
    }
}

TEST_F(AproksymacjaTest, WspolczynnikiWiersza255IStanPoObliczeniu)
{
    Punkty({{0, 100000, 0}, {1000, 300000, 0}, {2000, 400000, 0}});
    stan.nastawy.gDeltaPPM = 8;
    stan.nastawy.gTypGazuIR = 5;
    stan.gWspA = -1;

    ASSERT_TRUE(ObliczAproksymacje(ParametryOkna(Metoda::Linie)));
    EXPECT_EQ(stan.gTypAproksymacji, 0);
    EXPECT_EQ(stan.gWspA, -1); // straight lines leave it
    EXPECT_DOUBLE_EQ(stan.gWspB, 100);    // slope of the last two points
    // From the points at 1000 and 2000 ppm: 300000 - 100 x 1000 = 200000.
    EXPECT_DOUBLE_EQ(stan.gWspC, 200000); // and its intercept
    for (int r = 0; r < 256; ++r)
        EXPECT_EQ(stan.gTabKal(kKolumnaGaz, r), r * 8);

    ASSERT_TRUE(ObliczAproksymacje(ParametryOkna(Metoda::Krzywa)));
    EXPECT_EQ(stan.gTypAproksymacji, 1);
    const double g = 255 * 8;
    // Row 255 is rebuilt from the stored coefficients with the window's exponent for gas code 5.
    // The table holds whole numbers, hence the tolerance of one half.
    const double v = stan.gWspA + stan.gWspB * g + stan.gWspC * std::pow(g, 0.631);
    EXPECT_NEAR(v, stan.gTabKal(kKolumnaObliczona, 255), 0.5);

    // The module keeps its coefficients to itself and takes X2ref from the record.
    stan.nastawy.gX2Odniesienia = 0;
    const double a = stan.gWspA;
    ASSERT_TRUE(ObliczAproksymacje(ParametryModulu()));
    EXPECT_EQ(stan.gWspA, a);
    EXPECT_EQ(stan.gTypAproksymacji, 1);
    // X2 and its reference are both 0 here, so K1 stays at the entered 300000.
    EXPECT_EQ(stan.gPunktyAproks(2, 2), 300000);
}

TEST_F(AproksymacjaTest, WykladnikiKrzywej)
{
    struct Przypadek {
        int kod;
        double okno;
        double modul;
    };
    // The module's exponents are the window's rounded to single precision, which is why 0.78
    // becomes 0.7799999713897705. Code 0 gets the same exponent as codes 4 and 6.
    const Przypadek przypadki[] = {
        {4, 0.78, 0.7799999713897705},  {5, 0.631, 0.6309999823570251}, {6, 0.78, 0.7799999713897705},
        {7, 1.393, 1.3930000066757202}, {8, 2.1, 2.0999999046325684},   {0, 0.78, 0.7799999713897705},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(WykladnikKrzywej(Silnik::Okno, p.kod), p.okno) << p.kod;
        EXPECT_NEAR(WykladnikKrzywej(Silnik::Modul, p.kod), p.modul, 1e-16) << p.kod;
    }
}

TEST_F(AproksymacjaTest, PytaniaIKomunikatyPrzeplywu)
{
    // Answers are used up in order: No for the window's question, Yes for the module's.
    m_komunikaty.odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Tak};
    EXPECT_FALSE(ZapytajOPokrycie(Silnik::Okno));
    EXPECT_TRUE(ZapytajOPokrycie(Silnik::Modul));
    PokazBladAproksymacji(Silnik::Modul);
    PokazSygnalyNieRosnace(Silnik::Okno);
    // Stops here if a box is missing, since the checks below index the list directly.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 4);
    const auto& k = m_komunikaty.komunikaty;
    EXPECT_EQ(k[0].tekst, QStringLiteral("TxtMsg_051\nTxtMsg_052\n\nTxtMsg_053"));
    EXPECT_EQ(k[0].tytul, QStringLiteral("TxtMsg_054"));
    EXPECT_EQ(k[0].przyciski, Przyciski::TakNieAnuluj);
    EXPECT_EQ(k[0].ikona, Ikona::Wykrzyknik);
    // The engine selects the text family: TxtMsg_0 keys for the window, TxtMsg_p_0 keys for the
    // module.
    EXPECT_EQ(k[1].tekst, QStringLiteral("TxtMsg_p_051\nTxtMsg_p_052\n\nTxtMsg_p_053"));
    EXPECT_EQ(k[2].tekst, QStringLiteral("TxtMsg_p_060\n\nTxtMsg_p_061"));
    EXPECT_EQ(k[2].tytul, QStringLiteral("TxtMsg_p_054"));
    EXPECT_EQ(k[2].ikona, Ikona::Krytyczna);
    EXPECT_EQ(k[3].tekst, QStringLiteral("TxtMsg_050"));
    EXPECT_EQ(k[3].tytul, QStringLiteral("TxtMsg_034"));
}

} // namespace
