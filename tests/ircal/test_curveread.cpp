// Reading the stored calibration against the simulated board: the point rows
// of the two read commands, both curves and point sets for the chart, the
// factory points, and where each read stops when the board goes silent.

#include "przeplyw_fixture.h"

#include "link/transport.h"

using namespace vx;
using namespace vx::ircal;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

QString T(const char* klucz) { return core::Tekst(QString::fromLatin1(klucz)); }

class OdczytKalibracji : public test::TestPrzeplywu {
protected:
    void SetUp() override
    {
        TestPrzeplywu::SetUp();
        StarszaPlyta();
        // Active points: gas 25000 i (point 1: 500, not in use); factory
        // points: gas 30000 i, in use on odd i only.
        for (int i = 1; i <= 11; ++i) {
            plyta->ustawKomorke(19 + i, O24(i == 1 ? 500 : 25000 * i, i == 1 ? 255 : 0));
            plyta->ustawKomorke(39 + i, O24(1000000 + i));
            plyta->ustawKomorke(79 + i, O24(2000000 + i));
            plyta->ustawKomorke(99 + i, O24(30000 * i, i % 2 ? 0 : 255));
            plyta->ustawKomorke(119 + i, O24(3000000 + i));
            plyta->ustawKomorke(139 + i, O24(4000000 + i));
        }
        for (int r = 0; r < 256; ++r) {
            plyta->ustawKomorke(768 + r, O24(100000 + r));
            plyta->ustawKomorke(512 + r, O24(200000 + r));
        }
    }
    void Cisza(int komorka)
    {
        Usterka u;
        u.rodzaj = RodzajUsterki::Cisza;
        u.komorka = komorka;
        plyta->usterki = {u};
    }
    static WierszePunktow Stare()
    {
        WierszePunktow w;
        for (int i = 1; i <= 11; ++i)
            w(i) = PunktWej{false, QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old")};
        return w;
    }
};

} // namespace

TEST_F(OdczytKalibracji, PunktyDoWierszyWProcentachZPunktem1Wymuszonym)
{
    struct Przypadek {
        bool fabryczne;
        int jednostka;
        int cichaKomorka; // 0: none
    };
    for (const Przypadek p : {Przypadek{false, 1, 0}, Przypadek{true, 0, 0}, Przypadek{false, 0, 45},
                              Przypadek{true, 1, 145}}) {
        SCOPED_TRACE(testing::Message() << p.fabryczne << " " << p.jednostka << " " << p.cichaKomorka);
        ircal::Resetuj();
        plyta->usterki.clear();
        if (p.cichaKomorka)
            Cisza(p.cichaKomorka);
        const TabPunktowKal model = stan.gPunktyKal;
        WierszePunktow w = Stare();
        const WynikOdczytu wynik = CzytajPunktyKalibracyjne(p.fabryczne, w, p.jednostka);

        EXPECT_EQ(wynik.ok, p.cichaKomorka == 0);
        EXPECT_EQ(stan.gPunktyKal, model); // rows and flags only
        const int rodzaj = p.fabryczne ? kRodzajFabryczny : kRodzajPlyty;
        // Rows read in full: 1..11, or up to the point before the silent cell.
        const int pelne = p.cichaKomorka ? 5 : 11;
        for (int i = 2; i <= pelne; ++i) {
            const qint32 gaz = p.fabryczne ? 30000 * i : 25000 * i;
            const bool wUzyciu = p.fabryczne ? i % 2 == 1 : true;
            EXPECT_EQ(w(i).Aktywny, wUzyciu) << i;
            EXPECT_EQ(stan.gAktywnePunkty(rodzaj, i), wUzyciu) << i;
            EXPECT_EQ(w(i).Stezenie, core::TekstLiczbyRegionalny(p.jednostka == 1 ? gaz / 10000.0 : gaz)) << i;
            EXPECT_EQ(w(i).X1, core::FormatujZGrupami((p.fabryczne ? 3000000 : 1000000) + i, 2)) << i;
            EXPECT_EQ(w(i).X2, core::FormatujZGrupami((p.fabryczne ? 4000000 : 2000000) + i, 2)) << i;
        }
        if (p.cichaKomorka) {
            EXPECT_EQ(wynik.komorka, p.cichaKomorka);
            // Point 6: its X1 (45) or X2 (145) had no answer.
            EXPECT_EQ(w(6).X2, QStringLiteral("old"));
            for (int i = 7; i <= 11; ++i)
                EXPECT_EQ(w(i), Stare()(i)) << i;
            // Point 1 stays as read.
            EXPECT_EQ(w(1).Aktywny, p.fabryczne);
            EXPECT_NE(w(1).Stezenie, QStringLiteral("0"));
        } else {
            EXPECT_TRUE(w(1).Aktywny);
            EXPECT_EQ(w(1).Stezenie, QStringLiteral("0"));
            EXPECT_TRUE(stan.gAktywnePunkty(kRodzajPlyty, 1));
        }
    }
    // 2.5 % is shown as 2.5 again.
    plyta->usterki.clear();
    plyta->ustawKomorke(21, O24(25000));
    WierszePunktow w = Stare();
    ASSERT_TRUE(CzytajPunktyKalibracyjne(false, w, 1).ok);
    EXPECT_EQ(w(2).Stezenie, core::TekstLiczbyRegionalny(2.5));
}

TEST_F(OdczytKalibracji, CharakterystykaObuSilnikowDoModelu)
{
    for (const Silnik silnik : {Silnik::Okno, Silnik::Modul}) {
        SCOPED_TRACE(silnik == Silnik::Okno ? "older window" : "module");
        ircal::Resetuj();
        okno.statusy.clear();
        const WynikOdczytu w = CzytajCharakterystykeIR(silnik);
        ASSERT_TRUE(w.ok);
        EXPECT_TRUE(stan.gPunktyKalOdczytane);
        for (int r = 0; r < 256; ++r) {
            EXPECT_EQ(stan.gTabKal(kKolumnaAktywna, r), 100000 + r) << r;
            EXPECT_EQ(stan.gTabKal(kKolumnaFabryczna, r), 200000 + r) << r;
        }
        for (int i = 1; i <= 11; ++i) {
            EXPECT_EQ(stan.gPunktyKal(kPoleGazPlyty, i), i == 1 ? 500 : 25000 * i) << i;
            EXPECT_EQ(stan.gPunktyKal(kPoleX1Plyty, i), 1000000 + i) << i;
            EXPECT_EQ(stan.gPunktyKal(kPoleGazFabryczny, i), 30000 * i) << i;
            EXPECT_EQ(stan.gPunktyKal(kPoleX1Fabryczny, i), 3000000 + i) << i;
            EXPECT_EQ(stan.gPunktyKal(kPoleX2Fabryczny, i), 4000000 + i) << i;
            const bool aktywny = i != 1;
            const bool fabryczny = i % 2 == 1;
            // The older window's factory flags overwrite kind 2; the engine
            // keeps them apart in kind 3.
            if (silnik == Silnik::Okno) {
                EXPECT_EQ(stan.gAktywnePunkty(kRodzajPlyty, i), fabryczny) << i;
                EXPECT_FALSE(stan.gAktywnePunkty(kRodzajFabryczny, i)) << i;
            } else {
                EXPECT_EQ(stan.gAktywnePunkty(kRodzajPlyty, i), aktywny) << i;
                EXPECT_EQ(stan.gAktywnePunkty(kRodzajFabryczny, i), fabryczny) << i;
            }
        }
        EXPECT_EQ(okno.statusy.first(), QStringLiteral("Reading calibration data #0 active curve"));
        EXPECT_TRUE(okno.statusy.contains(QStringLiteral("Reading calibration data #255 factory curve")));
        EXPECT_TRUE(okno.statusy.contains(QStringLiteral("Reading calibration gases #11")));
        EXPECT_EQ(okno.statusy.last(),
                  silnik == Silnik::Okno ? link::TekstPortu(core::stan.gPortCOM) : T("TxtMDIG_043"));
    }
}

// A board gone silent: the read stops at the first cell without answer, the
// model keeps every column and the flag stays down; one box, not hundreds.
TEST_F(OdczytKalibracji, CiszaKonczyOdczytBezZmianyModelu)
{
    for (const int komorka : {768, 900, 600, 45, 150}) {
        SCOPED_TRACE(komorka);
        ircal::Resetuj();
        for (int r = 0; r < 256; ++r) {
            stan.gTabKal(kKolumnaAktywna, r) = -1;
            stan.gTabKal(kKolumnaFabryczna, r) = -2;
        }
        stan.gPunktyKal(kPoleGazFabryczny, 3) = -3;
        const StanIrcal przed = stan;
        Cisza(komorka);
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();

        EXPECT_FALSE(CzytajDoWykresu(Silnik::Okno));
        EXPECT_FALSE(stan.gPunktyKalOdczytane);
        EXPECT_EQ(stan.gTabKal, przed.gTabKal);
        EXPECT_EQ(stan.gPunktyKal, przed.gPunktyKal);
        EXPECT_EQ(stan.gAktywnePunkty, przed.gAktywnePunkty);
        // The silent cell was the last one asked (with its resend, if any).
        const QList<QByteArray> r = Rozkazy();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(quint8(r.last()[1]) | (quint8(r.last()[2]) << 8), komorka);
        ASSERT_EQ(Teksty().size(), 1);
        EXPECT_TRUE(Teksty().first().startsWith(T("TxtIRC_005") + QStringLiteral(" %1\n\n").arg(komorka)))
            << Teksty().first().toStdString();
        EXPECT_TRUE(Teksty().first().contains(T("TxtLink_002")));
    }
    // Once read, the chart command does not read again.
    plyta->usterki.clear();
    ASSERT_TRUE(CzytajDoWykresu(Silnik::Modul));
    analizator.wyczyscHistorie();
    EXPECT_TRUE(CzytajDoWykresu(Silnik::Modul));
    EXPECT_TRUE(Rozkazy().isEmpty());
}

TEST_F(OdczytKalibracji, GazyFabryczneZatrzymujaSieNaPierwszymBledzie)
{
    for (const Silnik silnik : {Silnik::Okno, Silnik::Modul}) {
        ircal::Resetuj();
        okno.statusy.clear();
        plyta->usterki.clear();
        WynikOdczytu w = CzytajGazyFabryczneIR(silnik);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(stan.gPunktyKal(kPoleX2Fabryczny, 11), 4000011);
        EXPECT_EQ(okno.statusy.last(), silnik == Silnik::Okno ? link::TekstPortu(core::stan.gPortCOM) : T("TxtMDIG_043"));

        // The earlier points stay as they were.
        const TabPunktowKal przed = stan.gPunktyKal;
        plyta->ustawKomorke(100, O24(77));
        Cisza(127);
        analizator.wyczyscHistorie();
        w = CzytajGazyFabryczneIR(silnik);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.komorka, 127);
        EXPECT_EQ(stan.gPunktyKal, przed);
        EXPECT_EQ(quint8(Rozkazy().last()[1]), 127);
    }
}
