// The CPU settings window's logic: the save plan by heating mode against the
// simulated CPU, its refusals, the read in the window's order, the enable
// rules, the timeline geometry and the immediate commands.

#include "config/banks.h"
#include "config/cpucommands.h"
#include "config/cpuform.h"
#include "core/state.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::config;
using test::Bajty;

namespace {

// Drives the settings window's logic without the window: a filled form goes through
// PlanZapisuNastaw, which gives either a refusal naming the field or an ordered list of bytes, and
// that list goes to ZapiszPamiecCPU and the simulated analyzer. The fixture tests then compare the
// frames sent, the simulated memory and the message text. The plain tests call the rules for the
// CO limit, the enabled controls and the timeline with no CPU at all. The form built here passes
// every check in each heating mode, so a test changes just the field it is about.
PolaFormyCPU DobrePola(TrybGrzania tryb)
{
    PolaFormyCPU p;
    p.Text1 = QStringLiteral("10");
    p.Text2 = QStringLiteral("30");
    p.Text7 = QStringLiteral("128");
    p.Text9 = QStringLiteral("60");
    p.Text10 = QStringLiteral("90");
    p.Text8 = QStringLiteral("35");
    p.Text4 = QStringLiteral("95");
    p.Text6 = QStringLiteral("12.5");
    p.Text11 = QStringLiteral("500");
    p.Text12 = QStringLiteral("350");
    p.Text3 = QStringLiteral("12345");
    p.txtFull = QStringLiteral("10");
    p.Check1 = true;
    p.cboPurg = 5;
    p.cboMeas = 30;
    p.tryb = tryb;
    return p;
}

} // namespace

class OknoNastawLogika : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the process-wide locale is fixed to C, so texts
        // such as "12.5" read the same on every machine.
        TestKonfiguracji::SetUp();
        QLocale::setDefault(QLocale::c());
    }
};

TEST_F(OknoNastawLogika, ZapisWKazdymTrybieGrzania)
{
    struct Przypadek {
        TrybGrzania tryb;
        QList<int> adresy;
    };
    // The addresses common to all modes, 3 before the heating values and 17 after them. The modes
    // add 0, 3 or 5 between the two, which gives plans of 20, 23 and 25 bytes. The order matters,
    // since the frames are compared in sequence.
    const QList<int> poczatek = {0x2B4, 0x2B5, 0x2B0};
    const QList<int> koniec = {0x245, 0x246, 0x247, 0x23F, 0x240, 0x196, 0x197, 0x198, 0x199, 0x19A,
                               0x19B, 0x19C, 0x19D, 0x2F0, 0x2F1, 0x2F2, 0x2F3};
    const Przypadek przypadki[] = {
        {TrybGrzania::Elastyczny, poczatek + koniec},
        {TrybGrzania::StalySamogrzanie, poczatek + QList<int>{0x2B1, 0x2C6, 0x2C7} + koniec},
        {TrybGrzania::StalaTemperatura, poczatek + QList<int>{0x2B2, 0x2B3, 0x2B1, 0x2C6, 0x2C7} + koniec},
    };
    for (const Przypadek& p : przypadki) {
        // Only the frame history is cleared. The simulated memory keeps the bytes of the mode
        // before, so it is the frames and the address list that show what this mode wrote.
        analizator.wyczyscHistorie();
        const PlanZapisuCPU plan = PlanZapisuNastaw(DobrePola(p.tryb));
        ASSERT_FALSE(plan.odmowa()) << plan.komunikat.toStdString();
        // The serial number is padded with underscores to eight characters and fills 0x196..0x19D.
        EXPECT_EQ(plan.numerPokazany, QStringLiteral("12345___"));
        EXPECT_EQ(plan.cyklPelny, 30); // 10 minutes with the minute flag
        const WynikZapisuCPU wynik = ZapiszPamiecCPU(kBankZapisuNastaw, plan.bajty);
        EXPECT_TRUE(wynik.zweryfikowany()) << TekstNieprzyjetychNastaw(wynik).toStdString();
        // Exactly its pairs in order, each after its own order 7, into bank 3 only.
        QList<QByteArray> zapisy;
        QList<QByteArray> oczekiwane;
        for (const BajtCPU& b : plan.bajty) {
            oczekiwane.append(Bajty({7, 0, 0, 0, 0}));
            // The address goes out low byte first: 0x2B4 becomes 0xB4, 0x02.
            oczekiwane.append(Bajty({4, 3, b.adres & 0xFF, b.adres >> 8, b.wartosc}));
        }
        // The read-back's order 3 frames are left out; only the writes and the order 7 before each
        // are compared.
        for (const QByteArray& r : RamkiAnalizatora())
            if (quint8(r.at(0)) == 7 || quint8(r.at(0)) == 4)
                zapisy.append(r);
        EXPECT_EQ(zapisy, oczekiwane) << int(p.tryb);
        QList<int> adresy;
        for (const BajtCPU& b : plan.bajty) {
            adresy.append(b.adres);
            // Written through bank 3, looked up in bank 18, where the CPU shows the value.
            EXPECT_EQ(analizator.cpu.bajt(kBankNastaw, b.adres), b.wartosc) << b.adres;
        }
        EXPECT_EQ(adresy, p.adresy);
        EXPECT_TRUE(TekstNieprzyjetychNastaw(wynik).isEmpty());
    }
    EXPECT_EQ(analizator.cpu.czytaj(kBankNastaw, 0x196, 8), QByteArray("12345___"));
    // Left by the last pass, the constant temperature mode, the only one of the three whose plan
    // holds these two addresses.
    EXPECT_EQ(analizator.cpu.czytaj(kBankNastaw, 0x2B2, 2), Bajty({0xAC, 0x8D}));
}

TEST_F(OknoNastawLogika, OdmowyNicNieWysylaja)
{
    struct Przypadek {
        std::function<void(PolaFormyCPU&)> zmien;
        QString pole;
        bool krytyczny;
    };
    // Each row spoils one field of a good form, so the field named in the refusal can only be that
    // one. With DPLimituCO at 2 the limit is scaled by 100: 655.36 becomes 65536, one more than 16
    // bits hold.
    const Przypadek przypadki[] = {
        {[](PolaFormyCPU& p) { p.Text1 = QStringLiteral("255.5"); }, QStringLiteral("Text1"), false},
        {[](PolaFormyCPU& p) { p.Text2 = QStringLiteral("x"); }, QStringLiteral("Text2"), false},
        {[](PolaFormyCPU& p) { p.Text7 = QStringLiteral("256"); }, QStringLiteral("Text7"), false},
        {[](PolaFormyCPU& p) { p.Text10 = QStringLiteral("19"); }, QStringLiteral("Text10"), false},
        {[](PolaFormyCPU& p) { p.Text8 = QStringLiteral("50.01"); }, QStringLiteral("Text8"), false},
        {[](PolaFormyCPU& p) { p.Text8 = QStringLiteral("9.99"); }, QStringLiteral("Text8"), false},
        {[](PolaFormyCPU& p) { p.Text4 = QStringLiteral("49.9"); }, QStringLiteral("Text4"), false},
        {[](PolaFormyCPU& p) { p.Text6 = QStringLiteral("25.6"); }, QStringLiteral("Text6"), false},
        // 65536 passes the range check but has no 16-bit form.
        {[](PolaFormyCPU& p) { p.Text11 = QStringLiteral("65536"); }, QStringLiteral("Text11"), true},
        {[](PolaFormyCPU& p) { p.Text11 = QStringLiteral("655.36"); p.DPLimituCO = 2; }, QStringLiteral("Text11"), true},
        {[](PolaFormyCPU& p) { p.Text12 = QStringLiteral("65536"); }, QStringLiteral("Text12"), false},
        {[](PolaFormyCPU& p) { p.Text3 = QStringLiteral("\u044F1"); }, QStringLiteral("Text3"), false},
        {[](PolaFormyCPU& p) { p.txtFull = QStringLiteral("abc"); }, QStringLiteral("txtFull"), false},
    };
    for (const Przypadek& p : przypadki) {
        // The mode that uses the heating fields: in the flexible mode the bad Text8 and Text10
        // would pass unnoticed.
        PolaFormyCPU pola = DobrePola(TrybGrzania::StalaTemperatura);
        p.zmien(pola);
        const PlanZapisuCPU plan = PlanZapisuNastaw(pola);
        EXPECT_TRUE(plan.odmowa()) << p.pole.toStdString();
        EXPECT_EQ(plan.poleOdmowy, p.pole);
        EXPECT_EQ(plan.krytyczny, p.krytyczny) << p.pole.toStdString();
        // The critical refusal has its own fixed message; the others share one translated text.
        EXPECT_EQ(plan.komunikat, p.krytyczny ? QStringLiteral("Check CO purging limit: 0..65536")
                                              : core::Tekst("TxtMsg_022"));
        EXPECT_TRUE(plan.bajty.isEmpty());
    }
    // Accepted edges: 655.35 at code 2, and the flexible mode ignores Text8..Text10.
    PolaFormyCPU pola = DobrePola(TrybGrzania::Elastyczny);
    pola.DPLimituCO = 2;
    pola.Text11 = QStringLiteral("655.35");
    pola.Text8 = pola.Text9 = pola.Text10 = QStringLiteral("x");
    const PlanZapisuCPU plan = PlanZapisuNastaw(pola);
    ASSERT_FALSE(plan.odmowa());
    EXPECT_EQ(plan.bajty.size(), 20);
    // 655.35 times 100 is 65535, or 0xFFFF, so both bytes of the limit, first in the plan, are
    // 0xFF.
    EXPECT_EQ(plan.bajty[0].wartosc, 0xFF);
    EXPECT_EQ(plan.bajty[1].wartosc, 0xFF);
    pola.Text12 = QStringLiteral("65536");
    EXPECT_TRUE(PlanZapisuNastaw(pola).odmowa()); // validated even though not written
}

// Leaving the CO limit's box: a number is taken and shown again; a text that
// is not a number stays as typed with the raw value kept; whatever Save would
// refuse says Save's message at once.
TEST(OknoNastawLimitCO, OpuszczeniePolaJakSprawdzenieZapisu)
{
    struct Przypadek {
        const char* tekst;
        int kodDP;
        double surowa;      // afterwards (before: 5000)
        const char* pokazany; // nullptr: the box keeps the typed text
        bool odmowa;
    };
    // The code is a power of ten between the shown and the raw value: 500 at code 1 is raw 5000,
    // 655.35 at code 2 is raw 65535. Code 255 acts as -1, so 55 is raw 5.5. The shown text is
    // rounded to the code's places while the raw value is not: 12.34 at code 1 keeps raw 123.4 but
    // shows "12.3".
    const Przypadek przypadki[] = {
        {"500", 1, 5000, "500.0", false},
        {"12.34", 1, 123.4f, "12.3", false},
        {"55", 255, 5.5f, "55", false},
        {"0", 0, 0, "0", false},
        {"65535", 0, 65535, "65535", false},
        {"655.35", 2, 65535, "655.35", false},
        {"12,7", 1, 5000, nullptr, true},
        {"abc", 1, 5000, nullptr, true},
        {"", 1, 5000, nullptr, true},
        {"   ", 0, 5000, nullptr, true},
        {"65536", 0, 65536, "65536", true},   // no 16-bit form
        {"6553.6", 1, 65536, "6553.6", true},
        {"70000", 0, 70000, "70000", true},
        {"-1", 0, -1, "-1", true},
    };
    // The American locale groups thousands with a comma, so a shown "65535" and a refused "12,7"
    // prove that the box does not follow the default locale's grouping.
    for (const QLocale& jezyk : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // A default-built QLocale is a copy of the current default, so it has to be taken before
        // the next line changes it; it is put back at the end of the pass.
        const QLocale poprzedni;
        QLocale::setDefault(jezyk);
        for (const Przypadek& p : przypadki) {
            const std::string opis = jezyk.name().toStdString() + " \"" + p.tekst + "\"";
            const OpuszczenieLimituCO w = OpuscLimitCO(QLatin1String(p.tekst), 5000, p.kodDP);
            EXPECT_FLOAT_EQ(float(w.surowa), float(p.surowa)) << opis;
            EXPECT_EQ(w.tekst.has_value(), p.pokazany != nullptr) << opis;
            // The mismatch is already reported above; this only keeps an empty optional from being
            // dereferenced.
            if (p.pokazany && w.tekst) {
                EXPECT_EQ(*w.tekst, QLatin1String(p.pokazany)) << opis;
            }
            EXPECT_EQ(w.komunikat, p.odmowa ? QStringLiteral("Check CO purging limit: 0..65536") : QString()) << opis;
            // The same word as Save's check.
            PolaFormyCPU pola = DobrePola(TrybGrzania::Elastyczny);
            pola.DPLimituCO = p.kodDP;
            // Save sees what the box holds after it is left: the reformatted text, or the typed
            // one where none was given.
            pola.Text11 = w.tekst.value_or(QLatin1String(p.tekst));
            const PlanZapisuCPU plan = PlanZapisuNastaw(pola);
            EXPECT_EQ(plan.odmowa(), p.odmowa) << opis;
            EXPECT_EQ(LimitCOPoprawny(pola.Text11, p.kodDP), !p.odmowa) << opis;
        }
        QLocale::setDefault(poprzedni);
    }
}

TEST_F(OknoNastawLogika, BajtNieprzyjetyJestNazwany)
{
    // The CPU answers the write at 0x23F but does not store the byte, so only the read-back can
    // show the failure.
    Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, 3, 0x23F, 1);
    const PlanZapisuCPU plan = PlanZapisuNastaw(DobrePola(TrybGrzania::Elastyczny));
    const WynikZapisuCPU wynik = ZapiszPamiecCPU(kBankZapisuNastaw, plan.bajty);
    EXPECT_FALSE(wynik.zweryfikowany());
    const QString tekst = TekstNieprzyjetychNastaw(wynik);
    EXPECT_TRUE(tekst.contains(QStringLiteral("0x23F"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("No in NOx"))) << tekst.toStdString();
    // 0x245 is written in the same save and accepted, so it must not be blamed.
    EXPECT_FALSE(tekst.contains(QStringLiteral("0x245"))) << tekst.toStdString();
}

TEST_F(OknoNastawLogika, OdczytWKolejnosciOknaIPrzerwanie)
{
    // Low byte first: 0x9010 is 36880, shown below as 3688.0. Read as signed, the high byte 0x90
    // would make it negative.
    analizator.cpu.zapisz(kBankNastaw, 0x23F, Bajty({0x10, 0x90})); // high byte >= 128: decoded unsigned
    analizator.cpu.bajtDodatkowy = 2;
    const OdczytNastawCPU o = CzytajObszarNastawCPU();
    EXPECT_TRUE(o.kompletny);
    // The last block of each run of reads is read twice: an answer held until
    // the next frame comes only in front of another. So is each block whose
    // answer repeats the one before it (zeros in the simulated CPU).
    EXPECT_EQ(Kody(), (QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3}));
    const QList<QByteArray> odczyty = Ramki(3);
    const QList<QPair<int, int>> bloki = {{18, 0x2B4}, {18, 0x245}, {18, 0x245}, {18, 0x2B0}, {18, 0x2B0},
                                          {18, 0x2C6}, {18, 0x2C6}, {18, 0x2F3}, {18, 0x2F3}, {18, 0x196},
                                          {18, 0x196}, {18, 0x23F}, {21, 0x007}, {21, 0x007}, {18, 0x2F0},
                                          {30, 0x000}, {30, 0x000}, {30, 0x000}};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(odczyty.size(), bloki.size());
    for (int i = 0; i < bloki.size(); ++i)
        EXPECT_EQ(odczyty[i], Bajty({3, bloki[i].first, 1, bloki[i].second & 0xFF, bloki[i].second >> 8})) << i;
    EXPECT_EQ(o.stanCyklu, 2);
    EXPECT_EQ(NOwNOxZSurowej(quint8(o.noWNOx->at(0)), quint8(o.noWNOx->at(1))), 3688.0);

    // A silent bank 21: the read ends there, the later blocks stay empty.
    analizator.wyczyscHistorie();
    // Address -1 stands for any address of the bank. What was read before bank 21, such as the NO
    // in NOx value, stays available although the whole read counts as incomplete.
    Usterka(sim::RodzajUsterki::Cisza, 3, 21, -1);
    const OdczytNastawCPU przerwany = CzytajObszarNastawCPU();
    EXPECT_FALSE(przerwany.kompletny);
    EXPECT_TRUE(przerwany.noWNOx.has_value());
    EXPECT_FALSE(przerwany.rozdzielczosc || przerwany.stanCyklu || przerwany.cykl || przerwany.pozostaly);
}

TEST(OknoNastawReguly, AktywnoscRamkiIListy)
{
    // The first argument locks all editing, even while the service fields are shown. Service
    // editing needs it false and the second argument true.
    const auto a = UstalAktywnosc(true, true, false);
    EXPECT_FALSE(a.edycja);
    EXPECT_FALSE(a.edycjaSerwisowa);
    EXPECT_TRUE(a.widoczneSerwisowe);
    const auto b = UstalAktywnosc(false, false, true);
    EXPECT_TRUE(b.edycja);
    EXPECT_FALSE(b.edycjaSerwisowa);
    EXPECT_FALSE(b.widoczneSerwisowe);
    EXPECT_EQ(b.podpisCommand3, core::Tekst("frmNast_023"));
    EXPECT_TRUE(UstalAktywnosc(false, true, false).edycjaSerwisowa);

    // The type is matched whole and by case: "TESSARIC" is not taken for "TESSARIC S1", and "drx"
    // falls to the heating frame like an unknown type.
    const std::pair<const char*, RamkiTypu> typy[] = {{"DRX", {true, false}}, {"TESSARIC S1", {true, false}},
                                                      {"TESSARIC", {false, false}}, {"VEXLOR", {false, true}},
                                                      {"---", {false, true}}, {"drx", {false, true}}};
    for (const auto& [typ, r] : typy) {
        EXPECT_EQ(RamkiDlaTypu(QString::fromLatin1(typ)).cykl, r.cykl) << typ;
        EXPECT_EQ(RamkiDlaTypu(QString::fromLatin1(typ)).grzanie, r.grzanie) << typ;
    }
    // Outside service mode a stored 5 is not in the measurement list: "15".
    EXPECT_EQ(IndeksPomiaru(CzasyPomiaru(false), 5), 0);
    EXPECT_EQ(CzasyPomiaru(true).at(IndeksPomiaru(CzasyPomiaru(true), 60)), 60);
    EXPECT_EQ(IndeksPlukania(CzasyPlukania(false), 7), 2); // none matches: the last stays
    EXPECT_EQ(NazwaStanu(5), QString());
    EXPECT_EQ(NazwaStanu(1), core::Tekst("frmNast_019"));
}

TEST(OknoNastawOs, GeometriaNaPrzypadkachBrzegowych)
{
    struct Przypadek {
        const char* opis;
        WejscieOsi w;
        double pelna, plukanie, pomiar;
        bool ostrzezenie;
        int X;
        double marker;
    };
    const double L = 100;
    // One minute is 5.6 units, so an hour is 336 and 24 hours 8064. In "cut" a purge of 15 takes
    // 84, and the measurement gets the remaining 252. States 1, 2 and 4 place the marker back from
    // the end of their phase by the remaining minutes: in state 2, 28 + 84 less 10 * 5.6 gives L +
    // 56. State 3 puts it at the end of the measurement whatever time remains, and states 0 and 5
    // leave it where it was.
    const Przypadek przypadki[] = {
        // 1 h, purge 15, measure 60: the measurement cut to 45 minutes, X = 60 - purge read.
        {"cut", {1, 15, 60, 1, 10, 60, 3, 0, L, 7, 0, true}, 336, 84, 252, true, 50, L + 336},
        {"24 h", {24, 5, 15, 24, 5, 15, 0, 0, L, 42, 0, true}, 8064, 28, 84, false, 0, 42},
        {"state 3", {2, 5, 15, 2, 5, 15, 3, 99, L, 0, 0, true}, 672, 28, 84, false, 0, L + 28 + 84},
        {"state 1", {2, 5, 15, 2, 5, 15, 1, 2, L, 0, 0, true}, 672, 28, 84, false, 0, L + 28 - 2 * 5.6},
        {"state 2", {2, 5, 15, 2, 5, 15, 2, 10, L, 0, 0, true}, 672, 28, 84, false, 0, L + 112 - 56},
        {"state 4", {2, 5, 15, 2, 5, 15, 4, 30, L, 0, 0, true}, 672, 28, 84, false, 0, L + 672 - 168},
        {"state 5", {2, 5, 15, 2, 5, 15, 5, 30, L, 333, 0, true}, 672, 28, 84, false, 0, 333},
        {"purge wider", {0.1, 15, 15, 0, 15, 15, 0, 0, L, 0, 0, true}, 33.6, 33.6, 0, true, -15, 0},
    };
    for (const Przypadek& p : przypadki) {
        const GeometriaOsi g = GeometriaCyklu(p.w);
        EXPECT_DOUBLE_EQ(g.szerokoscPelna, p.pelna) << p.opis;
        EXPECT_DOUBLE_EQ(g.szerokoscPlukania, p.plukanie) << p.opis;
        EXPECT_NEAR(g.szerokoscPomiaru, p.pomiar, 1e-9) << p.opis;
        EXPECT_EQ(g.ostrzezenie, p.ostrzezenie) << p.opis;
        // X is the cycle read in minutes less the purge read, 60 - 10 = 50 in "cut", and stays 0
        // unless the warning is raised. It can be negative: 0 - 15 in "purge wider".
        EXPECT_EQ(g.X, p.X) << p.opis;
        EXPECT_NEAR(g.markerX, p.marker, 1e-9) << p.opis;
    }
    // The remaining time: X - (phase read - remaining) when X > 0.
    WejscieOsi w{1, 15, 60, 1, 10, 60, 2, 7, L, 0, 0, true};
    // With X = 50 the measurement phase gives 50 - 53 = -3 and the purge phase 50 - 3 = 47. With
    // the correction off, the time read is passed on as it is.
    EXPECT_DOUBLE_EQ(GeometriaCyklu(w).pozostaly, 50 - (60 - 7));
    w.stan = 1;
    EXPECT_DOUBLE_EQ(GeometriaCyklu(w).pozostaly, 50 - (10 - 7));
    w.korektaCzasu = false;
    EXPECT_DOUBLE_EQ(GeometriaCyklu(w).pozostaly, 7);
    // X is a 16-bit signed number.
    WejscieOsi duzy{1, 5, 300, 255, 0, 0, 0, 0, L, 0, 0, true};
    // 255 hours are 15300 minutes. The measurement of 300 does not fit the one-hour cycle, so the
    // warning is raised and X is worked out at all.
    EXPECT_EQ(GeometriaCyklu(duzy).X, 15300);
    // The label stays inside the 24-hour frame.
    WejscieOsi lewy{2, 5, 15, 2, 5, 15, 1, 100, L, 0, 600, true};
    // The marker falls at 100 + 28 - 560 = -432, far left of the frame, so the label is held at
    // its left edge. In the next case the marker lies past the right edge, and the label's own
    // width is taken off that edge.
    EXPECT_DOUBLE_EQ(GeometriaCyklu(lewy).lewaEtykiety, L);
    WejscieOsi prawy{24, 5, 15, 24, 5, 15, 4, -10, L, 0, 600, true};
    EXPECT_DOUBLE_EQ(GeometriaCyklu(prawy).lewaEtykiety, L + kSzerokoscDoby - 600);
    EXPECT_EQ(Piksele(8064), 538);
    EXPECT_DOUBLE_EQ(XGodziny(24, 100, 8064), 100 + 8064 - 20);
}

TEST_F(OknoNastawLogika, RozdzielczoscDwaZapisyIOdczytBitu)
{
    // The second pass starts from the state the first one left: tenths off, then on.
    for (bool obecnie : {false, true}) {
        analizator.wyczyscHistorie();
        // The argument is the present state and the call asks for the opposite. The wanted bit is
        // the lowest of the first byte written, 255 for tenths and 254 for whole degrees; the
        // second write is 255 both times.
        const WynikRozdzielczosci w = ZmienRozdzielczosc(obecnie);
        const int r = obecnie ? 0 : 1;
        // The bit is read back and asked once more before it is shown.
        EXPECT_EQ(RamkiAnalizatora(), (QList<QByteArray>{Bajty({7, 0, 0, 0, 0}), Bajty({4, 21, 7, 0, 254 + r}),
                                                         Bajty({7, 0, 0, 0, 0}), Bajty({4, 21, 7, 0, 255}),
                                                         Bajty({3, 21, 1, 7, 0}), Bajty({3, 21, 1, 7, 0})}));
        EXPECT_EQ(w.dziesiatych, r == 1);
        EXPECT_TRUE(w.blad.isEmpty());
    }
    // The CPU does not take it: the bit read back is named.
    Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, 21, 7);
    // Looked up in the simulated memory directly, so no frame is sent. After the refused write the
    // result must still report this state.
    const bool przed = RozdzielczoscDziesiatych(analizator.cpu.bajt(21, 7));
    const WynikRozdzielczosci w = ZmienRozdzielczosc(przed);
    EXPECT_EQ(w.dziesiatych, przed);
    EXPECT_TRUE(w.blad.startsWith(core::Tekst("TxtMsg_015")));
    EXPECT_TRUE(w.blad.contains(QStringLiteral("0x007"))) << w.blad.toStdString();
}

TEST_F(OknoNastawLogika, ParametrB0TylkoCalyBajt)
{
    for (const char* zly : {"300", "-1", "12.5", "abc", "", "255.0001"}) {
        analizator.wyczyscHistorie();
        EXPECT_FALSE(WyslijParametrB0(QString::fromLatin1(zly))) << zly;
        // Not even an order 7 goes out: the text is checked before the line is touched.
        EXPECT_TRUE(RamkiAnalizatora().isEmpty()) << zly;
    }
    // One message for each of the six refused texts; clearing the analyzer's history does not
    // clear the messages.
    EXPECT_EQ(komunikaty.komunikaty.size(), 6);
    analizator.wyczyscHistorie();
    EXPECT_TRUE(WyslijParametrB0(QStringLiteral("255")));
    EXPECT_EQ(Ramki(4), (QList<QByteArray>{Bajty({4, 3, 0xB0, 0x02, 255})}));
    EXPECT_EQ(Kody(), (QList<int>{7, 4, 3, 3})); // the read-back twice
    EXPECT_EQ(analizator.cpu.bajt(18, 0x2B0), 255);
    Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, 3, 0x2B0);
    // 7 differs from the 255 stored before, so the byte the CPU did not take shows in the
    // read-back.
    EXPECT_FALSE(WyslijParametrB0(QStringLiteral("7")));
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.contains(QStringLiteral("0x2B0")));
}
