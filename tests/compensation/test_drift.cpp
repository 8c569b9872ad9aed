// The drift tables without their windows: the cell codecs, the fields
// decoded from cells, the check of all 22 values before anything is sent,
// the write order with its echo and read-back verification, and every fault
// the simulated board can show on the first, a middle and the last cell.

#include "../common/macierz_usterek.h"
#include "../link/analizator_fixture.h"

#include "compensation/drift.h"
#include "core/language.h"
#include "core/state.h"
#include "link/orders.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::compensation;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

// Turns fields that must pass the check into their cells. A refusal is recorded with EXPECT
// because ASSERT cannot be used in a function that returns a value; the test is then marked failed
// and goes on.
ObszarDryftu Obszar(const PolaDryftu& pola)
{
    const auto s = SprawdzPolaDryftu(pola);
    EXPECT_TRUE(s.obszar.has_value()) << s.pole.toStdString();
    // After a refusal there is no area to hand back, so a default one stands in and the
    // comparisons that follow still run.
    return s.obszar.value_or(ObszarDryftu{});
}

// The area is indexed from cell 416: cell 416 is element 0 and cell 437 is element 21. Callers
// must stay within those 22 cells.
BajtyKomorki Komorka(const ObszarDryftu& o, int komorka) { return o[std::size_t(komorka - 416)]; }

} // namespace

// The expected bytes are written out by hand, low byte first, so the codecs are held to the
// board's layout and not merely to agreement with their own decoders.
TEST(DryftKodeki, KomorkiWartosci)
{
    // A temperature is stored as hundredths of a degree plus 32768: 25.5 gives 2550 + 32768 =
    // 35318 = 0x89F6, sent as F6 89.
    EXPECT_EQ(KodujTemperature(25.5, true), (BajtyKomorki{0xF6, 0x89, 0, 0}));
    // The third byte carries the point's flag, and it is inverted: 0 means used, 1 means not used.
    EXPECT_EQ(KodujTemperature(25.5, false), (BajtyKomorki{0xF6, 0x89, 1, 0}));
    // Temperatures below zero fall under the offset: 32768 - 2000 = 30768 = 0x7830.
    EXPECT_EQ(KodujTemperature(-20.0, true), (BajtyKomorki{0x30, 0x78, 0, 0})); // 30768
    EXPECT_EQ(KodujTemperature(70.0, true), (BajtyKomorki{0x58, 0x9B, 0, 0}));  // 39768
    EXPECT_EQ(KodujTemperature(0.125, true), (BajtyKomorki{0x0C, 0x80, 0, 0})); // 12.5 -> 12, half to even
    // A signal is a signed number moved up by 8388608 into three bytes: 100000 + 8388608 = 8488608
    // = 0x8186A0.
    EXPECT_EQ(KodujSygnal(100000), (BajtyKomorki{0xA0, 0x86, 0x81, 0}));
    // The two ends of the signal's range land on 0 and 0xFFFFFF, so one step further either way
    // would no longer fit in three bytes.
    EXPECT_EQ(KodujSygnal(-8388608), (BajtyKomorki{0, 0, 0, 0}));
    EXPECT_EQ(KodujSygnal(8388607), (BajtyKomorki{0xFF, 0xFF, 0xFF, 0}));
    // The reference is unsigned and has no offset: 10000 is simply 0x2710, and its range ends at
    // 16777215.
    EXPECT_EQ(KodujWzorzec(10000), (BajtyKomorki{0x10, 0x27, 0, 0}));
    EXPECT_EQ(KodujWzorzec(16777215), (BajtyKomorki{0xFF, 0xFF, 0xFF, 0}));
}

TEST(DryftKodeki, PolaZKomorek)
{
    // One cell with the text expected in the field it fills. An empty text means that the row does
    // not check that field.
    struct Przypadek {
        int komorka;
        BajtyKomorki b;
        QString wzorzec, gaz, temp;
        bool uzyj;
    };
    // Which field each cell fills: the reference ignores b3, the flag is
    // "used" only for b2 = 0, a cell without a reply reads 255 everywhere.
    const Przypadek przypadki[] = {
        {416, {0x10, 0x27, 0, 0x07}, QStringLiteral("10000"), {}, {}, false},
        {427, {255, 255, 255, 255}, QStringLiteral("16777215"), {}, {}, false},
        {417, {0xA0, 0x86, 0x81, 0}, {}, QStringLiteral("100000"), {}, false},
        {428, {255, 255, 255, 255}, {}, QStringLiteral("8388607"), {}, false},
        {422, {0xF6, 0x89, 0, 0}, {}, {}, QStringLiteral("25.50"), true},
        {433, {0xF6, 0x89, 1, 0}, {}, {}, QStringLiteral("25.50"), false},
        {433, {0x30, 0x78, 2, 0}, {}, {}, QStringLiteral("-20.00"), false},
        {433, {255, 255, 255, 255}, {}, {}, QStringLiteral("327.67"), false},
    };
    // Each row starts from default fields, so nothing decoded by an earlier row can satisfy a
    // later one.
    for (const Przypadek& p : przypadki) {
        PolaDryftu pola = DomyslnePolaDryftu();
        // The flag is first set to the opposite of what the row expects, so a decoder that left it
        // untouched would fail on the temperature rows.
        pola[1].uzyj[0] = pola[0].uzyj[0] = !p.uzyj;
        WpiszKomorke(pola, p.komorka, p.b);
        // Table C0 owns cells 416 to 426 and table C1 cells 427 to 437, so 427 is the dividing
        // line. Index 0 below is the first point of either table.
        const TabelaDryftu& t = pola[p.komorka >= 427 ? 1 : 0];
        if (!p.wzorzec.isEmpty()) {
            EXPECT_EQ(t.wzorzec, p.wzorzec) << p.komorka;
        }
        if (!p.gaz.isEmpty()) {
            EXPECT_EQ(t.gaz[0], p.gaz) << p.komorka;
        }
        if (!p.temp.isEmpty()) {
            EXPECT_EQ(t.temp[0], p.temp) << p.komorka;
            // For the cell without a reply, 65535 - 32768 = 32767 shows as 327.67, and its third
            // byte of 255 counts as not used.
            EXPECT_EQ(t.uzyj[0], p.uzyj) << p.komorka;
        }
    }
}

TEST(DryftKodeki, KolejnoscINazwyPol)
{
    // The order goes by kind, not by number: both references, the signals of C0 and then of C1,
    // then the temperatures of C0 and of C1. Tests below take positions from this list, for
    // example 428 at index 7.
    const QList<int> oczekiwana{416, 427, 417, 418, 419, 420, 421, 428, 429, 430, 431, 432,
                                422, 423, 424, 425, 426, 433, 434, 435, 436, 437};
    EXPECT_EQ(KolejnoscZapisuDryftu(), oczekiwana);
    EXPECT_EQ(NazwaPolaKomorki(416), QStringLiteral("txtWzorzecC0"));
    // Control names count points from zero within their table: 432 is 428 + 4, hence gasC1(4).
    EXPECT_EQ(NazwaPolaKomorki(432), QStringLiteral("gasC1(4)"));
    EXPECT_EQ(NazwaPolaKomorki(433), QStringLiteral("tempC1(0)"));
}

namespace {
// The descriptions are put together from language texts, so these tests need a language loaded
// before they run.
class NazwyPolDryftu : public test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing language shows
        // up as itself and not as a series of wrong names.
        ASSERT_TRUE(core::WczytajJezyk(QStringLiteral("gb")));
    }
};
} // namespace

// A field is named as the window shows it: the table's caption, the point's
// row number and the column's caption (the window's own captions).
TEST_F(NazwyPolDryftu, OpisPolaJakWidziTechnik)
{
    // The captions are given in the order reference, signal, temperature. Here the first two are
    // the same word, unlike the default captions, which tell them apart.
    const NaglowkiDryftu nowsze{QStringLiteral("Gas"), QStringLiteral("Gas"), QStringLiteral("T [\u00B0C]")};
    struct Przypadek {
        int komorka;
        const char* starsze;
        const char* nowszeOkno;
    };
    // The rows take cells from both ends of the groups. Cells 415 and 438 lie just outside the
    // tables and must give an empty text.
    const Przypadek przypadki[] = {
        {416, "Table C0, Gaz", "Table C0, Gas"},
        {417, "Table C0, point 1, Signal", "Table C0, point 1, Gas"},
        {421, "Table C0, point 5, Signal", "Table C0, point 5, Gas"},
        {422, "Table C0, point 1, T [\u00B0C]", "Table C0, point 1, T [\u00B0C]"},
        {426, "Table C0, point 5, T [\u00B0C]", "Table C0, point 5, T [\u00B0C]"},
        {427, "Table C1, Gaz", "Table C1, Gas"},
        {428, "Table C1, point 1, Signal", "Table C1, point 1, Gas"},
        {434, "Table C1, point 2, T [\u00B0C]", "Table C1, point 2, T [\u00B0C]"},
        {437, "Table C1, point 5, T [\u00B0C]", "Table C1, point 5, T [\u00B0C]"},
        {415, "", ""},
        {438, "", ""},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(OpisPolaKomorki(p.komorka), QString::fromUtf8(p.starsze)) << p.komorka;
        EXPECT_EQ(OpisPolaKomorki(p.komorka, nowsze), QString::fromUtf8(p.nowszeOkno)) << p.komorka;
    }
    // Every cell of the tables has its own name.
    QStringList nazwy;
    // If two cells shared a description, removing duplicates would leave fewer than 22 names.
    for (int k = 416; k <= 437; ++k)
        nazwy << OpisPolaKomorki(k);
    nazwy.removeDuplicates();
    EXPECT_EQ(nazwy.size(), 22);
    // The check's refusal names the field the same way, never the control.
    PolaDryftu pola = DomyslnePolaDryftu();
    // Index 3 of the second table's signals is cell 428 + 3 = 431, which a reader sees as point 4
    // because rows are counted from one.
    pola[1].gaz[3] = QStringLiteral("abc");
    const SprawdzeniePolDryftu s = SprawdzPolaDryftu(pola);
    EXPECT_EQ(s.komorka, 431);
    EXPECT_EQ(TekstOdmowyPolaDryftu(s, nowsze), core::Tekst("TxtMsg_019") + QLatin1Char('\n')
                                                     + core::Tekst("frmDrTerm_009") + QStringLiteral(" Table C1, point 4, Gas"));
}

// Each row changes the default fields in one way and states the whole verdict: whether an area
// comes out, whether the temperatures pass, and which control is at fault.
TEST(DryftPola, SprawdzenieWszystkichWartosci)
{
    struct Przypadek {
        const char* opis;
        std::function<void(PolaDryftu&)> zmiana;
        bool przechodzi;
        bool temperatury; // the ten temperatures pass
        const char* pole;
    };
    // Temperature limits are inclusive, -20 and 70 pass, and they hold for points that are not
    // ticked too. A bad temperature leaves the control's name empty; a bad signal or reference
    // names its control. Signals and references fail one step past their three-byte ranges.
    const Przypadek przypadki[] = {
        {"defaults", [](PolaDryftu&) {}, true, true, ""},
        {"limits pass", [](PolaDryftu& p) { p[0].temp[0] = QStringLiteral("-20"); p[1].temp[4] = QStringLiteral("70"); }, true, true, ""},
        {"below -20", [](PolaDryftu& p) { p[0].temp[2] = QStringLiteral("-20.01"); }, false, false, ""},
        {"above 70 unticked", [](PolaDryftu& p) { p[1].temp[4] = QStringLiteral("70.01"); }, false, false, ""},
        {"temperature not a number", [](PolaDryftu& p) { p[1].temp[1] = QStringLiteral("---"); }, false, false, ""},
        {"signal not a number", [](PolaDryftu& p) { p[0].gaz[2] = QStringLiteral("abc"); }, false, true, "gasC0(2)"},
        {"captured dashes", [](PolaDryftu& p) { p[1].gaz[0] = QStringLiteral("---"); }, false, true, "gasC1(0)"},
        {"signal too large", [](PolaDryftu& p) { p[1].gaz[3] = QStringLiteral("8388608"); }, false, true, "gasC1(3)"},
        {"signal too small", [](PolaDryftu& p) { p[0].gaz[4] = QStringLiteral("-8388609"); }, false, true, "gasC0(4)"},
        {"reference negative", [](PolaDryftu& p) { p[0].wzorzec = QStringLiteral("-1"); }, false, true, "txtWzorzecC0"},
        {"reference too large", [](PolaDryftu& p) { p[1].wzorzec = QStringLiteral("16777216"); }, false, true, "txtWzorzecC1"},
        {"reference empty", [](PolaDryftu& p) { p[1].wzorzec.clear(); }, false, true, "txtWzorzecC1"},
        {"group blanks", [](PolaDryftu& p) { p[0].gaz[0] = QStringLiteral("-1 234 567"); }, true, true, ""},
    };
    for (const Przypadek& p : przypadki) {
        PolaDryftu pola = DomyslnePolaDryftu();
        p.zmiana(pola);
        const auto s = SprawdzPolaDryftu(pola);
        EXPECT_EQ(s.obszar.has_value(), p.przechodzi) << p.opis;
        EXPECT_EQ(s.temperatury, p.temperatury) << p.opis;
        EXPECT_EQ(s.pole, QLatin1String(p.pole)) << p.opis;
        // The separate temperature check must give the same verdict as the full one.
        EXPECT_EQ(TemperaturyPoprawne(pola), p.temperatury) << p.opis;
    }
    PolaDryftu pola = DomyslnePolaDryftu();
    // Blanks between groups of digits are accepted in a signal, so text copied from a display can
    // be used as it is.
    pola[0].gaz[0] = QStringLiteral("-1 234 567");
    pola[0].uzyj[3] = true;
    const ObszarDryftu o = Obszar(pola);
    EXPECT_EQ(Komorka(o, 417), KodujSygnal(-1234567));
    // Cell 425 is 422 + 3, the fourth temperature of C0: its default of 40.0 with the flag ticked
    // above. Its neighbour 426 was left unticked.
    EXPECT_EQ(Komorka(o, 425), KodujTemperature(40.0, true));
    EXPECT_EQ(Komorka(o, 426), KodujTemperature(50.0, false));
    EXPECT_EQ(Komorka(o, 427), KodujWzorzec(10000));
    // Read back, the fields show the whole number without its groups.
    PolaDryftu odczytane = pola;
    // Decoding yields plain digits, so the expected fields differ from those typed in this one
    // text; everything else must survive the round trip.
    odczytane[0].gaz[0] = QStringLiteral("-1234567");
    EXPECT_EQ(PolaZObszaru(o), odczytane);
}

TEST(DryftPola, AktywnoscIPrzechwycenie)
{
    // The tables count as active when each has at least two points ticked. Three or more ticks in
    // one table do not make up for a lack in the other.
    PolaDryftu pola = DomyslnePolaDryftu();
    EXPECT_FALSE(TabeleAktywne(pola));
    pola[0].uzyj[0] = pola[0].uzyj[3] = true;
    pola[1].uzyj[2] = true;
    EXPECT_FALSE(TabeleAktywne(pola)); // two in C0, one in C1
    pola[1].uzyj[4] = true;
    EXPECT_TRUE(TabeleAktywne(pola));

    // Capture keeps the displayed text unchanged, blanks included; turning it into a number is
    // left to the check before writing.
    const auto p = PrzechwycPunkt(QStringLiteral("1 234 567"), QStringLiteral("25.31"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->sygnal, QStringLiteral("1 234 567"));
    EXPECT_EQ(p->temperatura, QStringLiteral("25.31"));
    // Dashes in either text, or no text at all, give no point, so half a measurement is never
    // captured.
    EXPECT_FALSE(PrzechwycPunkt(QStringLiteral("---"), QStringLiteral("25.31")));
    EXPECT_FALSE(PrzechwycPunkt(QStringLiteral("1000"), QStringLiteral("---")));
    EXPECT_FALSE(PrzechwycPunkt(std::nullopt, QStringLiteral("25.31")));
}

// --- against the simulated board -------------------------------------------------

class ZapisDryftu : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        // The returned pointer gives the tests direct access to the board's cells and faults,
        // apart from the link being tested.
        plyta = analizator.wstawModul(3, sim::StarszyModulIR());
        link::stan.gModuly[3] = {17, 4};
        Zaznacz(3);
    }
    // Module orders taken from `od` on, as (code, cell).
    QList<QPair<int, int>> Rozkazy(qsizetype od = 0) const
    {
        QList<QPair<int, int>> r;
        const QList<QByteArray> ramki = RamkiAnalizatora();
        for (qsizetype i = od; i < ramki.size(); ++i) {
            const QByteArray& f = ramki[i];
            // A frame of nine bytes carries two bytes in front of the module's order; other frames
            // begin with the order itself.
            const int p = f.size() == 9 ? 2 : 0;
            // The cell number is sent low byte first: A0 01 is 160 + 256 = 416. The casts matter,
            // since a plain char could turn A0 into a negative number.
            r.append({quint8(f[p]), quint8(f[p + 1]) + 256 * quint8(f[p + 2])});
        }
        return r;
    }
    sim::Modul* plyta = nullptr;
};

TEST_F(ZapisDryftu, KolejnoscZapisuRozkaz0IOdczytRosnaco)
{
    PolaDryftu pola = DomyslnePolaDryftu();
    pola[0].uzyj = {true, true, false, true, false};
    const ObszarDryftu o = Obszar(pola);
    const WynikZapisuDryftu w = ZapiszDryft(o, false, true);
    EXPECT_TRUE(w.zweryfikowany());
    QList<QPair<int, int>> oczekiwane;
    // The expected traffic is 22 writes with order 19 in the write order, one order 0, then 22
    // reads with order 17 in ascending order.
    for (const int k : KolejnoscZapisuDryftu())
        oczekiwane.append({19, k});
    oczekiwane.append({0, 0});
    for (int k = 416; k <= 437; ++k)
        oczekiwane.append({17, k});
    // As the window asked them; the link asks the last again (a held answer
    // shows only in front of another) and each cell whose answer repeated
    // the one before it.
    const QList<QPair<int, int>> r = Rozkazy();
    EXPECT_EQ(test::ZwinPowtorzenia(r), oczekiwane);
    ASSERT_GE(r.size(), 2);
    EXPECT_EQ(r.last(), r.at(r.size() - 2));
    // The board's own memory is compared as well, so the result does not rest on the write's
    // report alone.
    for (int k = 416; k <= 437; ++k)
        EXPECT_EQ(plyta->komorka(k), Komorka(o, k)) << k;
    EXPECT_EQ(PolaZObszaru(w.odczyt.obszar), pola);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(ZapisDryftu, ZleEchoNazwaneIReszta)
{
    const ObszarDryftu o = Obszar(DomyslnePolaDryftu());
    // The older window goes on after a bad echo; the newer stops there.
    for (const bool stop : {false, true}) {
        // The fault is used up after one occurrence, so it is set again for each pass.
        plyta->usterki = {Usterka{RodzajUsterki::ZleEcho, 428, 1}};
        const WynikZapisuDryftu w = ZapiszDryft(o, stop, true);
        EXPECT_FALSE(w.zweryfikowany());
        // Cells never sent after a stop are not failures; they are counted separately below.
        EXPECT_EQ(w.nieudane, QList<int>{428});
        const QString tekst = TekstNieudanegoZapisuDryftu(w);
        EXPECT_TRUE(tekst.startsWith(core::Tekst("TxtMsg_019")));
        EXPECT_TRUE(tekst.contains(QStringLiteral("428 (Table C1, point 1, Signal)"))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("gasC"))) << tekst.toStdString();
        // Cell 428 stands at index 7, so stopping there leaves 22 - 7 - 1 = 14 cells unwritten.
        const qsizetype reszta = stop ? 22 - KolejnoscZapisuDryftu().indexOf(428) - 1 : 0;
        EXPECT_EQ(w.niezapisane.size(), reszta);
    }
}

TEST_F(ZapisDryftu, OdczytKontrolnyRoznyIBezOdpowiedzi)
{
    const ObszarDryftu o = Obszar(DomyslnePolaDryftu());
    Usterka cisza{RodzajUsterki::Cisza, 430, 2};
    cisza.rozkaz = 17; // the read-back and its resend
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety, 424, 1}, cisza};
    // The old bytes are made different from those to be written; otherwise a write the board
    // ignored could read back as correct.
    plyta->ustawKomorke(424, sim::KomorkaEE{1, 2, 3, 4});
    const WynikZapisuDryftu w = ZapiszDryft(o, false, true);
    EXPECT_FALSE(w.zweryfikowany());
    EXPECT_TRUE(w.nieudane.contains(424) || w.rozne.contains(424));
    // A cell that reads back with other bytes and a cell that gives no reading are reported in
    // separate lists.
    EXPECT_TRUE(w.rozne.contains(424));
    EXPECT_EQ(w.bezOdczytu, QList<int>{430});
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // the older window's read is silent
}

TEST_F(ZapisDryftu, FlagaKorekcjiZapisOdczytIRozkaz0BezCzekania)
{
    // The flag is the third byte of cell 64: 0xFF reads as off and 0x55 as on. The other bytes
    // have distinct values to show whether a write preserves them.
    plyta->ustawKomorke(64, sim::KomorkaEE{1, 2, 0xFF, 4});
    EXPECT_EQ(CzytajFlageKorekcji(), std::optional<bool>(false));
    // The history is cleared so that the reading above does not appear among the orders checked
    // below.
    analizator.wyczyscHistorie();
    EXPECT_TRUE(ZapiszFlageKorekcji(true));
    EXPECT_EQ(plyta->komorka(64), (sim::KomorkaEE{1, 2, 0x55, 4}));
    // The flag is written with order 16, not 19, then read back, and order 0 comes last.
    EXPECT_EQ(Rozkazy(), (QList<QPair<int, int>>{{16, 64}, {17, 64}, {0, 0}}));
    EXPECT_EQ(CzytajFlageKorekcji(), std::optional<bool>(true));
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety, 64, 1}};
    // The ignored write is found by the read-back: the board still holds 0x55, so switching off is
    // reported as failed.
    EXPECT_FALSE(ZapiszFlageKorekcji(false));
    EXPECT_EQ(plyta->komorka(64)[2], 0x55);
}

// Every fault, once and persistent, on the first, a middle and the last cell
// written, through the CPU and alone on the line: no write ends confirmed
// while the board holds other bytes, and a failed one names a cell.
TEST_F(ZapisDryftu, MacierzUsterek)
{
    constexpr int kTikMs = 2;
    UzyjTikow(kTikMs, 1);
    const auto rodzaje = test::RodzajeUsterek(9, 14, 4, 6);
    PolaDryftu pola = DomyslnePolaDryftu();
    pola[1].uzyj = {true, false, true, false, true};
    pola[0].gaz[1] = QStringLiteral("-4242");
    const ObszarDryftu o = Obszar(pola);
    const QList<int> kolejnosc = KolejnoscZapisuDryftu();
    QStringList zle;
    // Address 3 is the board behind the CPU, address 16 the board alone on the line.
    for (const int adres : {3, 16})
        for (const auto& u : rodzaje)
            for (const int ile : {1, -1})
                for (const qsizetype i : {qsizetype(0), kolejnosc.size() / 2, kolejnosc.size() - 1}) {
                    // Every run gets a new board. One kept from the run before could already hold
                    // the right bytes and hide a write that was lost.
                    analizator.usunModul(3);
                    analizator.usunSamotnyModul();
                    sim::Modul m = sim::StarszyModulIR();
                    // The pointer must be taken again here, since the board it referred to has
                    // just been removed.
                    plyta = adres == 16 ? analizator.ustawSamotnyModul(m) : analizator.wstawModul(3, m);
                    Zaznacz(adres);
                    // Some faults need the cell written before the target. The first cell has
                    // none, so the index is held at 0 and the cell stands for both.
                    plyta->usterki = test::UsterkiPrzebiegu(u, kolejnosc[std::max<qsizetype>(i - 1, 0)], kolejnosc[i],
                                                            ile, adres == 16);
                    WynikZapisuDryftu w;
                    {
                        const link::CichaPraca cicha;
                        w = ZapiszDryft(o, true, true);
                    }
                    plyta->usterki.clear();
                    bool rowna = true;
                    for (int k = 416; k <= 437; ++k)
                        rowna = rowna && plyta->komorka(k) == Komorka(o, k);
                    const QString nazwa = QStringLiteral("%1 %2 %3 cell %4").arg(adres).arg(QLatin1String(u.nazwa))
                                              .arg(ile).arg(kolejnosc[i]);
                    // Only this direction is an error: a write reported as unconfirmed although
                    // the board holds the right bytes is acceptable.
                    if (w.zweryfikowany() && !rowna)
                        zle << nazwa + QStringLiteral(": confirmed, board differs");
                    // A description follows the cell number in brackets, as in "428 (Table C1,
                    // ...", so the opening bracket shows that a cell was named.
                    if (!w.zweryfikowany() && !TekstNieudanegoZapisuDryftu(w).contains(QStringLiteral(" (")))
                        zle << nazwa + QStringLiteral(": failure names no cell");
                    test::Pompuj(4); // a late reply still under way
                }
    // Mismatches are gathered and shown together, so one run lists all the failing combinations.
    EXPECT_TRUE(zle.isEmpty()) << zle.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}
