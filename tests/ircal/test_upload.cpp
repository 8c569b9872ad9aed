// The uploads over the link against the simulated board: the cells' bytes,
// the verified write with its counter per call, its question and the
// module engine's overflow, and the confirmed values in the model.

#include "przeplyw_fixture.h"

#include "link/transport.h"

using namespace vx;
using namespace vx::ircal;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

// Each upload is run in a single call and then judged from four sides: the cells the simulated
// board holds, the write orders it received, the boxes shown and the columns of the shared model
// stan. The fixture fills the model with points and a curve whose values give away their row. A
// test plants faults in plyta->usterki and queues answers in komunikaty.odpowiedzi before the
// call, since writing, checking and asking all happen inside it. Counts of orders and boxes add up
// across calls, so cases that need fresh totals clear them first.
QString T(const char* klucz) { return core::Tekst(QString::fromLatin1(klucz)); }

class Wysylka : public test::TestPrzeplywu {
protected:
    void SetUp() override
    {
        TestPrzeplywu::SetUp();
        StarszaPlyta();
        core::stan.gZajety = true;
        // Gas, X1 and X2 lie in separate ranges and differ from point to point, so a value written
        // to the wrong cell shows. Point 4, for example, holds 3000, 100004 and 200004.
        for (int i = 1; i <= 11; ++i) {
            stan.gPunktyKal(kPoleGaz, i) = (i - 1) * 1000;
            stan.gPunktyKal(kPoleX1, i) = 100000 + i;
            stan.gPunktyKal(kPoleX2, i) = 200000 + i;
        }
        for (int r = 0; r < 256; ++r)
            stan.gTabKal(kKolumnaObliczona, r) = 150000 + 1000 * r;
        aktywne.fill(true);
    }
    // The fault hits one order on one cell, by default the write order 19. The tests pass -1 as
    // ile for a fault that must outlast every retry.
    static Usterka U(RodzajUsterki rodzaj, int komorka, int ile, int rozkaz = 19)
    {
        Usterka u;
        u.rodzaj = rodzaj;
        u.komorka = komorka;
        u.ileRozkazow = ile;
        u.rozkaz = rozkaz;
        return u;
    }
    // Returns what stands before the given text in each box that contains it, which for the retry
    // question is the counter's digits. Boxes without that text are left out.
    QStringList Liczniki(const char* klucz = "TxtMsg_072") const
    {
        QStringList l;
        for (const QString& t : Teksty())
            if (t.contains(T(klucz)))
                l.append(t.section(T(klucz), 0, 0));
        return l;
    }

    // Indexed from 0 while the points count from 1, so aktywne[10] belongs to point 11.
    FlagiPunktow aktywne{};
};

} // namespace

TEST_F(Wysylka, BajtyKomorekPunktowDatyIKrzywej)
{
    stan.gPunktyKal(kPoleGaz, 11) = 1000000; // 100 %
    aktywne[10] = false;
    stan.gTabKal(kKolumnaObliczona, 7) = 1520400;
    const UslugiWysylki u{Silnik::Okno, {}, {}};
    EXPECT_TRUE(OdeslijPunktyKalibracyjne(u, aktywne, false).ok());
    EXPECT_TRUE(OdeslijDateKalibracji(u, QDate(2026, 12, 13)).ok());
    EXPECT_TRUE(OdeslijTabeleKalibracyjna(u, false).ok());

    // Signed values are stored low byte first with 0x800000 added: 64 + 66*256 + 143*65536 =
    // 9388608, less 8388608 gives 1000000. The fourth byte is 255 for a point switched off and 0
    // for one in use.
    EXPECT_EQ(plyta->komorka(30), (sim::KomorkaEE{64, 66, 143, 255})); // 1,000,000 ppm, not in use
    EXPECT_EQ(plyta->komorka(20), (sim::KomorkaEE{0, 0, 0x80, 0}));
    EXPECT_EQ(plyta->komorka(41), O24(100002));
    EXPECT_EQ(plyta->komorka(81), O24(200002));
    // The date is a plain day count from 30 December 1899, without the offset: 33 + 181*256 =
    // 46369 is 13 December 2026.
    EXPECT_EQ(plyta->komorka(1), (sim::KomorkaEE{33, 181, 0, 0}));
    EXPECT_EQ(plyta->komorka(768 + 7), (sim::KomorkaEE{16, 51, 151, 0})); // 1,520,400 uV
    // The older window writes no date mark.
    EXPECT_EQ(plyta->komorka(5), (sim::KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF}));
    // A confirmed row is copied from the computed column to the active one.
    EXPECT_EQ(stan.gTabKal(kKolumnaAktywna, 7), 1520400);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Wysylka, KopieFabryczneDoPol5I6PoPotwierdzeniu)
{
    // No real value of point 4 is -1, so a factory field that still holds it was never confirmed.
    stan.gPunktyKal(kPoleGazFabryczny, 4) = -1;
    stan.gPunktyKal(kPoleX1Fabryczny, 4) = -1;
    stan.gPunktyKal(kPoleX2Fabryczny, 4) = -1;
    plyta->usterki = {U(RodzajUsterki::Cisza, 123, -1)}; // X1 of factory point 4
    const WynikWysylki w = OdeslijPunktyKalibracyjne(UslugiWysylki{Silnik::Okno, {}, {}}, aktywne, true);
    EXPECT_EQ(w.stan, StanWysylki::BrakOdpowiedzi);
    EXPECT_EQ(w.komorka, 123);
    // The order is gas, X1, X2 within each point, so three full points give 9 and the gas of point
    // 4 makes 10.
    EXPECT_EQ(w.zweryfikowane, 10); // points 1..3 and the gas of point 4
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(stan.gPunktyKal(kPoleGazFabryczny, i), stan.gPunktyKal(kPoleGaz, i)) << i;
        EXPECT_EQ(stan.gPunktyKal(kPoleX1Fabryczny, i), stan.gPunktyKal(kPoleX1, i)) << i;
    }
    EXPECT_EQ(stan.gPunktyKal(kPoleGazFabryczny, 4), 3000);
    EXPECT_EQ(stan.gPunktyKal(kPoleX1Fabryczny, 4), -1);
    EXPECT_EQ(stan.gPunktyKal(kPoleX2Fabryczny, 4), -1);
    EXPECT_EQ(plyta->komorka(103), O24(3000));
}

// One counter for all cells of one upload call, a new one for the next call.
TEST_F(Wysylka, LicznikNaWywolanieCichePowtorzeniaIPytanie)
{
    // Cell 20 uses up failures 1 to 15 and cell 40 failures 16 to 25. The first 20 are retried
    // silently, so the five questions show 21 to 25, all on cell 40.
    plyta->usterki = {U(RodzajUsterki::ZleEcho, 20, 15), U(RodzajUsterki::ZleEcho, 40, 10),
                      U(RodzajUsterki::ZleEcho, 1, 15)};
    komunikaty.odpowiedzi = QList<Odpowiedz>(5, Odpowiedz::Nie);
    const UslugiWysylki u{Silnik::Okno, {}, {}};
    const WynikWysylki punkty = OdeslijPunktyKalibracyjne(u, aktywne, false);
    EXPECT_TRUE(punkty.ok());
    EXPECT_EQ(Liczniki(), (QStringList{"21", "22", "23", "24", "25"}));
    // Fifteen bad echoes and the write that succeeds.
    EXPECT_EQ(Zapisy().count(QStringLiteral("19:20")), 16);
    EXPECT_EQ(Zapisy().count(QStringLiteral("19:40")), 11);
    komunikaty.komunikaty.clear();
    EXPECT_TRUE(OdeslijDateKalibracji(u, QDate(2026, 12, 13)).ok());
    // Fifteen failures stay below the limit only because the count restarted; carried on from 25,
    // they would have asked at once.
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(Zapisy().count(QStringLiteral("19:1")), 16);

    // The question: the counter's digits then the text, Yes stops.
    const core::Komunikat k = [&] {
        plyta->usterki = {U(RodzajUsterki::ZleEcho, 768, -1)};
        komunikaty.odpowiedzi = {};
        const WynikWysylki w = OdeslijTabeleKalibracyjna(u, false);
        EXPECT_EQ(w.stan, StanWysylki::Przerwana);
        EXPECT_EQ(w.komorka, 768);
        EXPECT_EQ(w.zweryfikowane, 0);
        return komunikaty.komunikaty.last();
    }();
    EXPECT_EQ(k.tekst, QStringLiteral("21") + T("TxtMsg_072") + QStringLiteral("\n\n") + T("TxtIRC_001"));
    EXPECT_EQ(k.przyciski, core::Przyciski::TakNie);
    EXPECT_EQ(k.ikona, core::Ikona::Brak);
    EXPECT_TRUE(k.tytul.isEmpty());
}

TEST_F(Wysylka, LicznikJednobajtowySilnikaIBezgranicznyOkna)
{
    struct Przypadek {
        Silnik silnik;
        int nie;              // answers "write again"
        StanWysylki stan;
        int zapisow;
    };
    // Questions start at failure 21. The module engine asks 235 times, up to 255, and failure 256
    // no longer fits its one-byte counter. The window engine gets 300 refusals for 21 to 320, then
    // stops at question 321, when the queued answers have run out.
    for (const Przypadek p : {Przypadek{Silnik::Modul, 235, StanWysylki::Przepelnienie, 256},
                              Przypadek{Silnik::Okno, 300, StanWysylki::Przerwana, 321}}) {
        SCOPED_TRACE(p.zapisow);
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        plyta->usterki = {U(RodzajUsterki::ZleEcho, 20, -1)};
        komunikaty.odpowiedzi = QList<Odpowiedz>(p.nie, Odpowiedz::Nie);
        const WynikWysylki w = OdeslijPunktyKalibracyjne(UslugiWysylki{p.silnik, {}, {}}, aktywne, false);
        EXPECT_EQ(w.stan, p.stan);
        EXPECT_EQ(w.komorka, 20);
        EXPECT_EQ(Zapisy().count(QStringLiteral("19:20")), p.zapisow);
        // Cell 20 is the first one written, so no other cell may be touched while it keeps
        // failing.
        EXPECT_EQ(Zapisy().size(), p.zapisow);
        const QStringList l = Liczniki(p.silnik == Silnik::Okno ? "TxtMsg_072" : "TxtMsg_p_072");
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l.first(), QStringLiteral("21"));
        EXPECT_EQ(l.last(), QString::number(p.silnik == Silnik::Okno ? 321 : 255));
    }
}

TEST_F(Wysylka, KrzywaZapisujePotwierdzoneDoKolumnIStatusu)
{
    struct Przypadek {
        Silnik silnik;
        bool fabryczna;
        QString koniec;
    };
    for (const Przypadek& p : {Przypadek{Silnik::Okno, false, link::TekstPortu(core::stan.gPortCOM)},
                               Przypadek{Silnik::Modul, true, T("TxtMDIG_043")}}) {
        SCOPED_TRACE(p.fabryczna);
        okno.statusy.clear();
        const int kolumna = p.fabryczna ? kKolumnaFabryczna : kKolumnaAktywna;
        const int baza = p.fabryczna ? 512 : 768;
        // The curve holds only positive values, so -7 marks a row the upload has not confirmed.
        for (int r = 0; r < 256; ++r)
            stan.gTabKal(kolumna, r) = -7;
        plyta->usterki = {U(RodzajUsterki::Cisza, baza + 100, -1, -1)};
        QList<int> wiersze;
        const WynikWysylki w = OdeslijTabeleKalibracyjna(UslugiWysylki{p.silnik, {}, {}}, p.fabryczna, stan,
                                                         [&](int r) { wiersze.append(r); });
        EXPECT_EQ(w.stan, StanWysylki::BrakOdpowiedzi);
        EXPECT_EQ(w.komorka, baza + 100);
        EXPECT_EQ(w.zweryfikowane, 100);
        // The callback runs for confirmed rows only, 0 to 99; the silent row 100 is not reported.
        EXPECT_EQ(wiersze.size(), 100);
        EXPECT_EQ(wiersze.last(), 99);
        EXPECT_EQ(stan.gTabKal(kolumna, 99), 150000 + 99000);
        EXPECT_EQ(stan.gTabKal(kolumna, 100), -7);
        EXPECT_EQ(okno.statusy.at(100), TekstZapisuWiersza(p.fabryczna, 100));
        EXPECT_EQ(okno.statusy.last(), p.koniec);
        // Rows 0 to 100 each announce themselves before their outcome is known, which makes 101
        // texts, and the closing text is the last.
        EXPECT_EQ(okno.statusy.size(), 102);
    }
}

TEST_F(Wysylka, WartosciPozaKomorkamiNieSaWysylane)
{
    int komorka = 0;
    EXPECT_TRUE(DaneMieszczaSieWKomorkach(stan, &komorka));
    struct Przypadek {
        int pole;
        int punkt;
        qint32 wartosc;
        int komorka;
    };
    // A cell takes -8388608 to 8388607, so the first two values miss by one at either end. The
    // reported cell is 19, 39 or 79 plus the point number for gas, X1 and X2: 19 + 3 = 22.
    for (const Przypadek p : {Przypadek{kPoleGaz, 3, 8388608, 22}, Przypadek{kPoleX1, 5, -8388609, 44},
                              Przypadek{kPoleX2, 11, 9000000, 90}}) {
        const qint32 stara = stan.gPunktyKal(p.pole, p.punkt);
        stan.gPunktyKal(p.pole, p.punkt) = p.wartosc;
        EXPECT_FALSE(DaneMieszczaSieWKomorkach(stan, &komorka));
        EXPECT_EQ(komorka, p.komorka);
        // Put back so that the next case finds only its own bad value.
        stan.gPunktyKal(p.pole, p.punkt) = stara;
    }
    stan.gTabKal(kKolumnaObliczona, 200) = 8388608;
    EXPECT_FALSE(DaneMieszczaSieWKomorkach(stan, &komorka));
    // Curve rows start at cell 768, so row 200 is cell 968.
    EXPECT_EQ(komorka, 968);
    // The curve upload itself never splits such a value.
    const WynikWysylki w = OdeslijTabeleKalibracyjna(UslugiWysylki{Silnik::Okno, {}, {}}, false);
    EXPECT_EQ(w.stan, StanWysylki::NiePasuje);
    EXPECT_EQ(w.komorka, 968);
    EXPECT_FALSE(Zapisy().contains(QStringLiteral("19:968")));
}
