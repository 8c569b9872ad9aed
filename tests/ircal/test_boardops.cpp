// The older IR window's logic: the enabling rules, the settings display, the
// reading and its display, zeroing, removal of the zero, the corrections and
// the checks of CALIBRATE, the exchanges against the simulated analyzer.

#include "../link/analizator_fixture.h"
#include "ircal_fixture.h"

#include "core/bytes.h"
#include "core/state.h"
#include "ircal/boardops.h"
#include "ircal/state.h"
#include "link/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace vx;
using namespace vx::ircal;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

QString Tekst(const TekstyKontrolek& t, const char* pole)
{
    for (const auto& [nazwa, tekst] : t)
        if (nazwa == QLatin1String(pole))
            return tekst;
    return QStringLiteral("<none>");
}

// A control without a rule fails the test through ADD_FAILURE and then counts as disabled. An
// expectation of false therefore can't be met silently by a rule that was dropped or renamed.
bool Wlaczona(const RegulyAktywnosci& r, const QString& nazwa)
{
    for (const auto& [n, wl] : r.kontrolki)
        if (n == nazwa)
            return wl;
    ADD_FAILURE() << "no rule for " << nazwa.toStdString();
    return false;
}

// Builds the six reply bytes of a signal order: three for the 24-bit value, two for a second
// 16-bit value, then a zero. Both values go in offset form, so a number of 0 is not sent as zero
// bytes.
BajtyOdpowiedzi Sygnal24(int v, int druga = 0)
{
    const core::Bajty24 b = core::DoOffset24(v);
    const core::Bajty16 d = core::DoOffset16(druga);
    return {b.b0, b.b1, b.b2, d.lo, d.hi, 0};
}

// Builds the six reply bytes of a result order: the 16-bit result low byte first, then three bytes
// of the normalised value. For 2050 the offset form is 2050 + 32768 = 0x8802, giving the bytes 02
// 88.
BajtyOdpowiedzi Wynik16(int r, std::optional<int> norm)
{
    const core::Bajty16 w = core::DoOffset16(r);
    BajtyOdpowiedzi b{w.lo, w.hi, 0, 0, 0, 0};
    // Without a normalised value bytes 2 to 4 stay plain zeros. That differs from a value of 0,
    // which the offset form would turn into non-zero bytes.
    if (norm) {
        const core::Bajty24 n = core::DoOffset24(*norm);
        b[2] = n.b0;
        b[3] = n.b1;
        b[4] = n.b2;
    }
    return b;
}

class LogikaOkna : public test::TestIrcal {};

// The exchanges against the older IR board behind the CPU at address 3.
class LogikaOknaZPlyta : public test::TestAnalizatora {
protected:
    // The base set-up comes first because it provides the analyzer the board is plugged into. The
    // board gets its signals for channels 0, 1 and 9 and its results for channels 0 and 9, and
    // module 3 is then marked as the chosen one.
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        ircal::Resetuj();
        plyta = analizator.wstawModul(3, sim::StarszyModulIR());
        plyta->ustawSygnal(0, 1234567);
        plyta->ustawSygnal(1, 1200000);
        plyta->ustawSygnal(9, 412000);
        plyta->ustawWynik(0, 2050, QByteArray("\x10\x20\x93", 3));
        plyta->ustawWynik(9, 2315);
        Zaznacz(3);
    }
    // Undoes the set-up in reverse: the IR state is cleared while the base fixture still stands,
    // so settings changed by one test don't leak into the next.
    void TearDown() override
    {
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }

    // Module orders the board took: (code, P1..P6) of each frame through the CPU.
    QList<QByteArray> Rozkazy() const
    {
        // Keeps only the nine-byte frames that start with 0x0A and cuts off their first two bytes.
        // Seven remain, the order code and its six parameters, so tests can compare whole orders
        // without the frame's head.
        QList<QByteArray> r;
        for (const QByteArray& ramka : RamkiAnalizatora())
            if (ramka.size() == 9 && quint8(ramka[0]) == 0x0A)
                r.append(ramka.mid(2));
        return r;
    }

    // Set by SetUp and not deleted here. Tests reach through it to plant faults and to read the
    // cells back.
    sim::Modul* plyta = nullptr;
};

} // namespace

TEST_F(LogikaOkna, RegulyAktywnosciWgTrybuIZajetosci)
{
    struct Przypadek {
        bool tryb;
        bool zajety;
    };
    // All four combinations of the mode and busy flags are tried, since some controls depend on
    // one flag and others on both.
    for (const Przypadek p : {Przypadek{true, false}, Przypadek{true, true}, Przypadek{false, false},
                              Przypadek{false, true}}) {
        const RegulyAktywnosci r = UstalAktywnoscWFormie(p.tryb, p.zajety);
        const std::string opis = std::to_string(p.tryb) + "/" + std::to_string(p.zajety);
        // These commands need the mode and an idle window together, so only the true/false case
        // enables them.
        for (int n : {6, 9, 10, 15, 16, 17, 19, 21})
            EXPECT_EQ(Wlaczona(r, QStringLiteral("Command%1").arg(n)), p.tryb && !p.zajety) << opis << " " << n;
        // These commands depend on the busy flag alone; the mode must not influence them.
        for (int n : {3, 4, 5, 8, 11, 12, 13, 14, 18})
            EXPECT_EQ(Wlaczona(r, QStringLiteral("Command%1").arg(n)), !p.zajety) << opis << " " << n;
        // The calibrate buttons go the opposite way to the commands above: they are enabled while
        // the window is busy. The text boxes checked next follow the same rule.
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(Wlaczona(r, QStringLiteral("cmdKalibruj(%1)").arg(i)), p.zajety) << opis << " " << i;
        for (const char* pole : {"Text1", "Text10", "Text14", "Text17", "Text18"})
            EXPECT_EQ(Wlaczona(r, QLatin1String(pole)), p.zajety) << opis << " " << pole;
        // Of the boxes checked here Text19 alone also needs the mode, so it is enabled only for
        // true/true.
        EXPECT_EQ(Wlaczona(r, QStringLiteral("Text19")), p.tryb && p.zajety) << opis;
        // Command7 gets no enabling rule. It changes its caption key and its cancel flag with the
        // busy state instead, so that a running job can be stopped with the same button.
        EXPECT_EQ(r.kluczCommand7, p.zajety ? QStringLiteral("Txt_Stop") : QStringLiteral("frmSIR2_014")) << opis;
        EXPECT_EQ(r.command7Anuluj, p.zajety) << opis;
        // The rules leave the other controls alone.
        for (const char* inny : {"Command1", "Command2", "Command20", "chkZapis", "Command7"})
            for (const auto& [nazwa, wl] : r.kontrolki)
                EXPECT_NE(nazwa, QLatin1String(inny)) << opis;
    }
}

// The older window takes only a whole number in the cell's range: a fraction
// is refused like a text, before anything is written.
TEST_F(LogikaOkna, KorekcjaStarszegoOknaTylkoCalkowitaWZakresie)
{
    struct Przypadek {
        Korekcja k;
        const char* odpowiedz;
        OcenaKorekcji ocena;
        double wartosc; // taken when it is to be written
    };
    // CO2 and CH4 accept 0 to 65535, O2 accepts -65535 to 0. Whole means whole in value: "12.0"
    // passes as 12. "65535.4" is refused although rounding would bring it into range. Empty text
    // and a positive O2 value have verdicts of their own, apart from Odrzucona.
    const Przypadek przypadki[] = {
        {Korekcja::CO2, "25", OcenaKorekcji::DoZapisu, 25},
        {Korekcja::CO2, "0", OcenaKorekcji::DoZapisu, 0},
        {Korekcja::CO2, "65535", OcenaKorekcji::DoZapisu, 65535},
        {Korekcja::CO2, " 12 ", OcenaKorekcji::DoZapisu, 12},
        {Korekcja::CO2, "12.0", OcenaKorekcji::DoZapisu, 12},
        {Korekcja::CH4, "7", OcenaKorekcji::DoZapisu, 7},
        {Korekcja::CO2, "12.5", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CH4, "13.5", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "0.4", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "65535.4", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "abc", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "12,5", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "65536", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "-1", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::CO2, "", OcenaKorekcji::Pusta, 0},
        {Korekcja::O2, "-12", OcenaKorekcji::DoZapisu, -12},
        {Korekcja::O2, "0", OcenaKorekcji::DoZapisu, 0},
        {Korekcja::O2, "-65535", OcenaKorekcji::DoZapisu, -65535},
        {Korekcja::O2, "-0.4", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::O2, "-12.5", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::O2, "-65536", OcenaKorekcji::Odrzucona, 0},
        {Korekcja::O2, "5", OcenaKorekcji::Dodatnia, 0},
    };
    for (const auto& p : przypadki) {
        const WpisKorekcji w = OcenCalkowitaKorekcje(p.k, QLatin1String(p.odpowiedz));
        EXPECT_EQ(w.ocena, p.ocena) << p.odpowiedz;
        // The value is compared only for entries that are to be written; the zeros in the other
        // rows are just fillers.
        if (p.ocena == OcenaKorekcji::DoZapisu) {
            EXPECT_EQ(w.wartosc, p.wartosc) << p.odpowiedz;
        }
    }
}

TEST_F(LogikaOkna, WidokOdczytuZeZmianamiBrakiemWartosciIKodemDP)
{
    // One record of previous values is passed through all the calls below. Each reading updates
    // it, so the order of the steps decides which changes are expected.
    PoprzednieSygnaly poprzednie;
    OdczytSygnalowIR o;
    o.sygnal0 = Sygnal24(1234567);
    o.wynik0 = Wynik16(2050, 1180000);
    o.sygnal1 = Sygnal24(1200000);
    o.sygnal9 = Sygnal24(412000);
    o.wynik9 = Wynik16(2315, std::nullopt);
    WidokOdczytu w = PokazOdczyt(o, poprzednie, 0, 0);
    // The first reading: the change is the value itself.
    EXPECT_EQ(Tekst(w.teksty, "Text1"), QStringLiteral("1 234 567"));
    EXPECT_EQ(Tekst(w.teksty, "Label9"), QStringLiteral("1234567"));
    EXPECT_EQ(Tekst(w.teksty, "Text18"), QStringLiteral("1 180 000"));
    EXPECT_EQ(Tekst(w.teksty, "Label36"), QStringLiteral("1180000"));
    EXPECT_EQ(Tekst(w.teksty, "Text19"), QStringLiteral("1200 000"));
    EXPECT_EQ(Tekst(w.teksty, "Label19"), QStringLiteral("1200000"));
    EXPECT_EQ(Tekst(w.teksty, "Text17"), QStringLiteral("412 000"));
    EXPECT_EQ(Tekst(w.teksty, "Text10"), QStringLiteral("2050"));
    EXPECT_EQ(Tekst(w.teksty, "Label6"), QStringLiteral("ppm"));
    // Channel 9's result is shown in hundredths, so 2315 becomes 23.15 even though the
    // decimal-point code passed here is 0.
    EXPECT_EQ(Tekst(w.teksty, "Text14"), QStringLiteral("23.15"));
    EXPECT_EQ(w.x1, 1234567);
    EXPECT_EQ(w.x2, 1200000);

    // Next: changes against the previous values; an absent X1 shows "---",
    // keeps its label and previous value, and still becomes the current X1.
    o.sygnal0 = BajtyOdpowiedzi{0, 0, 0, 0, 0, 0};
    // X2 falls from 1200000 to 1199980, hence the expected change of -20. The normalised value set
    // next rises from 1180000 to 1180035, hence 35.
    o.sygnal1 = Sygnal24(1199980);
    o.wynik0 = Wynik16(-5, 1180035);
    w = PokazOdczyt(o, poprzednie, 0, 2);
    EXPECT_EQ(Tekst(w.teksty, "Text1"), QStringLiteral("---"));
    EXPECT_EQ(Tekst(w.teksty, "Label9"), QStringLiteral("<none>"));
    // Six zero bytes decode to 0 - 8388608, the lowest 24-bit value. The display treats it as no
    // signal, yet the number itself is still handed on.
    EXPECT_EQ(w.x1, -8388608);
    EXPECT_EQ(poprzednie.x1, 1234567);
    EXPECT_EQ(Tekst(w.teksty, "Label19"), QStringLiteral("-20"));
    EXPECT_EQ(Tekst(w.teksty, "Label36"), QStringLiteral("35"));
    EXPECT_EQ(Tekst(w.teksty, "Label6"), QStringLiteral("???"));
    // The change is counted from the last real X1, not from the absent one: 1234600 - 1234567 =
    // 33. Had the absent reading been stored as the previous value, the label would show a jump of
    // millions.
    o.sygnal0 = Sygnal24(1234600);
    w = PokazOdczyt(o, poprzednie, 0, 0);
    EXPECT_EQ(Tekst(w.teksty, "Label9"), QStringLiteral("33"));

    // The result by the decimal-point code.
    const std::pair<quint8, const char*> kody[] = {{255, "20500"}, {0, "2050"}, {1, "205.0"}, {2, "20.50"},
                                                   {3, "2.050"},   {4, "0.2050"}, {7, "2050"}};
    // The raw 2050 is used for each code. 255 multiplies by ten, 1 to 4 move the decimal point
    // that many places to the left and keep trailing zeros, and the unlisted code 7 behaves like
    // 0.
    for (const auto& [dp, tekst] : kody)
        EXPECT_EQ(Tekst(PokazOdczyt(OdczytSygnalowIR{{}, Wynik16(2050, 1), {}, {}, {}}, poprzednie, dp, 1).teksty,
                        "Text10"),
                  QLatin1String(tekst))
            << int(dp);

    // Orders without a reply change nothing but the unit label.
    w = PokazOdczyt(OdczytSygnalowIR{}, poprzednie, 0, 1);
    // Asserted before the lookup because the count is the point: one entry means that no text box
    // was blanked or refilled by an empty reading.
    ASSERT_EQ(w.teksty.size(), 1);
    EXPECT_EQ(Tekst(w.teksty, "Label6"), QStringLiteral("%"));
    // An order without a reply leaves the value empty. It must not come back as -8388608, which
    // stands for a board that did answer with zero bytes.
    EXPECT_FALSE(w.x1.has_value());
    EXPECT_FALSE(w.x2.has_value());
}

TEST_F(LogikaOkna, TekstyNastaw)
{
    NastawyIR n;
    n.gDeltaPPM = 40;
    // Version 19.0 is the older case for the zero gas: the stored 25 is scaled by the
    // decimal-point code 1 and shown as "2.5".
    n.gWersjaModuluGlowna = 19;
    n.gWersjaModuluPodrzedna = 0;
    n.gTypGazuIR = 4;
    n.gJednostkaIR = 0;
    n.gDP = 1;
    n.gZeroShift = 100;
    n.gZeroGas = 25;
    n.gDzielnik = 1;
    n.gRounder = 1;
    n.gRounder1 = 10;
    n.gKorekcjaCO2 = 15;
    // The O2 correction is kept as a positive number and shown with a minus, so 25 appears in
    // Text3 as "-25".
    n.gKorekcjaO2 = 25;
    // The ten averaging times fill Text9(0) to Text9(9) by index. The first, second and last are
    // checked, which would reveal a shifted index.
    n.gCzasyUsredniania = {10, 5, 0, 0, 0, 0, 0, 0, 0, 30};
    TekstyKontrolek t = TekstyNastawIR(n, true);
    const std::pair<const char*, const char*> oczekiwane[] = {
        {"lblVersion", "Module software version: 19.0"}, {"Text4", "40"}, {"Text5", "10000ppm"}, {"Text6", "CO"},
        {"Text7", "1"}, {"Text8", "1"}, {"Text8a", "10"}, {"Text9(0)", "10"}, {"Text9(1)", "5"}, {"Text9(9)", "30"},
        {"Text11", "1"}, {"Text12", "15"}, {"Text16", "0"}, {"Text3", "-25"}, {"txtZeroShift", "100"},
        {"Text15", "ppm"}, {"lblJedn(1)", "ppm"}, {"txtZeroGas", "2.5"}, {"Label20", "ppm"},
        {"Label16", "(28.6ppm)"},
    };
    for (const auto& [pole, tekst] : oczekiwane)
        EXPECT_EQ(Tekst(t, pole), QLatin1String(tekst)) << pole;

    // Newer firmware keeps the zero gas in ppm; unit 2 is unknown; tenfold code.
    n.gWersjaModuluPodrzedna = 1;
    n.gJednostkaIR = 2;
    n.gZeroShift = 0;
    n.gDeltaPPM = 0;
    t = TekstyNastawIR(n, true);
    EXPECT_EQ(Tekst(t, "txtZeroGas"), QStringLiteral("25"));
    EXPECT_EQ(Tekst(t, "Label20"), QStringLiteral("ppm"));
    EXPECT_EQ(Tekst(t, "Text15"), QStringLiteral("???"));
    EXPECT_EQ(Tekst(t, "Text5"), QStringLiteral("???"));
    EXPECT_EQ(Tekst(t, "Label16"), QStringLiteral("<none>")); // both 0: left as it was
    // Called directly with the older firmware's flag: code 255 multiplies by ten, so 25 becomes
    // 250.
    EXPECT_EQ(TekstZeroGas(25, false, 255), QStringLiteral("250"));
    EXPECT_EQ(JednostkaZeroGas(false, 2), QStringLiteral("???"));

    // Numbers shown in the user's format.
    const QLocale poprzednia;
    // The default locale belongs to the whole process. Polish uses a decimal comma, which shows
    // that these texts follow the user's format and not a fixed point.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(TekstZeroGas(25, false, 1), QStringLiteral("2,5"));
    EXPECT_EQ(OpisZeroShift(100, 40), QStringLiteral("(28,6ppm)"));
    // Must be put back, or later tests that expect a decimal point would fail. The checks above
    // are EXPECT, so a failure there still reaches this line.
    QLocale::setDefault(poprzednia);

    // Settings that could not be read show "---", never the bytes of a silent board.
    t = TekstyNastawIR(n, false);
    for (const char* pole : {"Text4", "Text5", "Text6", "Text7", "Text8", "Text8a", "Text9(0)", "Text9(1)", "Text9(9)",
                             "Text11", "Text12", "Text16", "Text3", "txtZeroShift", "txtZeroGas", "Text15"})
        EXPECT_EQ(Tekst(t, pole), QStringLiteral("---")) << pole;
    // The version label keeps its wording and only the number turns into dashes.
    EXPECT_EQ(Tekst(t, "lblVersion"), QStringLiteral("Module software version: ---"));
}

TEST_F(LogikaOknaZPlyta, OdczytPiecioRozkazowDoJednegoModulu)
{
    core::stan.gZajety = true;
    // Code 1 asks for a signal and code 2 for a result, with the channel as the first parameter:
    // both for channel 0, the signal for channel 1, then both for channel 9.
    const OdczytSygnalowIR o = CzytajSygnalyIR();
    // The last order again: an answer held until the next frame comes only
    // in front of another.
    EXPECT_EQ(Rozkazy(), (QList<QByteArray>{test::Bajty({1, 0, 0, 0, 0, 0, 0}), test::Bajty({2, 0, 0, 0, 0, 0, 0}),
                                            test::Bajty({1, 1, 0, 0, 0, 0, 0}), test::Bajty({1, 9, 0, 0, 0, 0, 0}),
                                            test::Bajty({2, 9, 0, 0, 0, 0, 0}), test::Bajty({2, 9, 0, 0, 0, 0, 0})}));
    // A second value of -32768 encodes to two zero bytes in offset form, so the helper yields the
    // board's reply with nothing in its second half.
    EXPECT_EQ(o.sygnal0, Sygnal24(1234567, -32768));
    EXPECT_EQ(o.wynik0, (BajtyOdpowiedzi{0x02, 0x88, 0x10, 0x20, 0x93, 0}));
    EXPECT_EQ(o.sygnal1, Sygnal24(1200000, -32768));
    EXPECT_EQ(o.sygnal9, Sygnal24(412000, -32768));
    EXPECT_EQ(o.wynik9, Wynik16(2315, std::nullopt));

    // Stopped after two orders: the rest is neither sent nor shown.
    analizator.wyczyscHistorie();
    int pytania = 0;
    // The callback counts how often it is asked whether to stop. It says no twice and yes the
    // third time, which lets two orders through.
    const OdczytSygnalowIR przerwany = CzytajSygnalyIR([&pytania] { return ++pytania > 2; });
    EXPECT_EQ(Rozkazy().size(), 2);
    EXPECT_TRUE(przerwany.wynik0.has_value());
    EXPECT_FALSE(przerwany.sygnal1.has_value());
    EXPECT_FALSE(przerwany.wynik9.has_value());

    // A silent board: nothing counts as read, and the reading ends at the
    // first order (sent twice: the resend) with one time-out message.
    plyta->usterki.push_back(Usterka{RodzajUsterki::Cisza});
    analizator.wyczyscHistorie();
    komunikaty.komunikaty.clear();
    const OdczytSygnalowIR cichy = CzytajSygnalyIR();
    for (const auto* k : {&cichy.sygnal0, &cichy.wynik0, &cichy.sygnal1, &cichy.sygnal9, &cichy.wynik9})
        EXPECT_FALSE(k->has_value());
    EXPECT_EQ(Rozkazy(), (QList<QByteArray>{test::Bajty({1, 0, 0, 0, 0, 0, 0}), test::Bajty({1, 0, 0, 0, 0, 0, 0})}));
    // One message for the whole reading, not one for each of the five orders.
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);

    // A board that stops answering half-way: what came is kept.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza, -1, -1, 3, 0, 2}};
    const OdczytSygnalowIR polowa = CzytajSygnalyIR();
    EXPECT_TRUE(polowa.sygnal0.has_value());
    EXPECT_FALSE(polowa.wynik0.has_value());
    EXPECT_FALSE(polowa.sygnal1.has_value());
}

// The signal's answer goes out twice, the copy alone in the result's wait;
// the result's own answer is held until the next frame and comes right
// before that frame's, as the board answers in order. The copy is taken as
// the result, then withdrawn by the bytes behind it: what is shown is the
// board's result, read again, never the signal's bytes.
TEST_F(LogikaOknaZPlyta, KopiaSygnaluNieJestPokazanaJakoWynik)
{
    core::stan.gZajety = true;
    // A reading without faults serves as the reference for the disturbed one below.
    const OdczytSygnalowIR czysty = CzytajSygnalyIR();
    ASSERT_TRUE(czysty.wynik0.has_value());
    // If the signal and the result had equal bytes, a copy shown as the result would go unnoticed,
    // so the test first makes sure they differ.
    ASSERT_NE(czysty.wynik0, czysty.sygnal0);
    // The first fault doubles the answer to order 1, the second holds back the answer to order 2.
    // Together they put the copy exactly where the result is expected.
    plyta->usterki = {Usterka{RodzajUsterki::Podwojona, -1, 1, 3, 2, 1}, Usterka{RodzajUsterki::Wstrzymana, -1, 1, 3, 0, 2}};
    komunikaty.komunikaty.clear();
    const OdczytSygnalowIR o = CzytajSygnalyIR();
    EXPECT_EQ(o.sygnal0, czysty.sygnal0);
    EXPECT_EQ(o.wynik0, czysty.wynik0);
    EXPECT_EQ(o.sygnal1, czysty.sygnal1);
    EXPECT_EQ(o.sygnal9, czysty.sygnal9);
    EXPECT_EQ(o.wynik9, czysty.wynik9);
    // The recovery happens without bothering the user.
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(LogikaOknaZPlyta, ZerowanieIUsuniecieTylkoZOdpowiedziamiNaWszystko)
{
    struct Przypadek {
        const char* opis;
        // -2 is a placeholder for the order under test, replaced by 5 for zeroing or 20 for its
        // removal. 0 silences the order 0 that follows it.
        int cichyRozkaz; // -1: none
        bool udane;
    };
    const Przypadek przypadki[] = {
        {"working", -1, true}, {"no reply to the order", -2, false}, {"no reply to order 0", 0, false}};
    for (const auto& p : przypadki) {
        for (bool usuniecie : {false, true}) {
            const int kod = usuniecie ? 20 : 5;
            plyta->usterki.clear();
            if (p.cichyRozkaz != -1)
                plyta->usterki.push_back(Usterka{RodzajUsterki::Cisza, -1, -1, 3, 0, p.cichyRozkaz == -2 ? kod : 0});
            // Cleared in each pass, since the first and last orders are checked below and must
            // belong to this call.
            analizator.wyczyscHistorie();
            EXPECT_EQ(usuniecie ? UsuwajZerowanie(0) : Zerowanie(), p.udane) << p.opis << " " << kod;
            const QList<QByteArray> r = Rozkazy();
            ASSERT_FALSE(r.isEmpty());
            EXPECT_EQ(r.first(), usuniecie ? test::Bajty({20, 0, 0, 0, 0, 0, 0}) : test::Bajty({5, 0, 0, 0x80, 0, 0, 0}))
                << p.opis;
            // Order 0 goes out last even when the order before it got no reply. Success still
            // needs an answer to both.
            EXPECT_EQ(r.last(), test::Bajty({0, 0, 0, 0, 0, 0, 0})) << p.opis;
        }
    }
}

TEST_F(LogikaOknaZPlyta, KorekcjeOcenaZapisIOdczyt)
{
    struct Przypadek {
        Korekcja k;
        const char* odpowiedz;
        OcenaKorekcji ocena;
        int komorka;        // cell value afterwards (b0 + 256 b1)
        bool zapisana;
        qint32 pokazywana;
    };
    // Unlike the whole-number check, this one lets fractions through and rounds half to even: 12.5
    // is written as 12 and 13.5 as 14. The read-back then differs from the typed value, so the
    // result is false. "65535.6" is refused because it would round past the cell's limit.
    const Przypadek przypadki[] = {
        {Korekcja::CO2, "25", OcenaKorekcji::DoZapisu, 25, true, 25},
        {Korekcja::CO2, "65535", OcenaKorekcji::DoZapisu, 65535, true, 65535},
        {Korekcja::CH4, "12.5", OcenaKorekcji::DoZapisu, 12, false, 12}, // written rounded, reported failed
        {Korekcja::CH4, "13.5", OcenaKorekcji::DoZapisu, 14, false, 14},
        {Korekcja::CO2, "abc", OcenaKorekcji::Odrzucona, 15, false, 15},
        {Korekcja::CO2, "65535.6", OcenaKorekcji::Odrzucona, 15, false, 15},
        {Korekcja::CO2, "-1", OcenaKorekcji::Odrzucona, 15, false, 15},
        {Korekcja::CO2, "", OcenaKorekcji::Pusta, 15, false, 15},
        {Korekcja::O2, "-12", OcenaKorekcji::DoZapisu, 12, true, -12},
        {Korekcja::O2, "0", OcenaKorekcji::DoZapisu, 0, true, 0},
        {Korekcja::O2, "-0.4", OcenaKorekcji::DoZapisu, 0, false, 0},
        {Korekcja::O2, "5", OcenaKorekcji::Dodatnia, 0, false, 0},
        {Korekcja::O2, "-65536", OcenaKorekcji::Odrzucona, 0, false, 0},
        {Korekcja::O2, "1e400", OcenaKorekcji::Odrzucona, 0, false, 0},
    };
    stan.nastawy.gKorekcjaCO2 = 15;
    for (const auto& p : przypadki) {
        const int komorka = OpisKorekcjiIR(p.k).komorka;
        // Each case starts from a known cell: the correction in the first two bytes, low byte
        // first, and 0xFF in the other two so that a stray write there would show.
        plyta->ustawKomorke(komorka, sim::KomorkaEE{quint8(p.k == Korekcja::CO2 ? 15 : 0), 0, 0xFF, 0xFF});
        // The record is set to the same value as the cell through a pointer to the member that
        // belongs to this correction. Otherwise a value left by the previous case could pass as
        // the right one.
        stan.nastawy.*(p.k == Korekcja::CO2 ? &NastawyIR::gKorekcjaCO2
                       : p.k == Korekcja::CH4 ? &NastawyIR::gKorekcjaCH4
                                              : &NastawyIR::gKorekcjaO2) = p.k == Korekcja::CO2 ? 15 : 0;
        analizator.wyczyscHistorie();
        const WpisKorekcji w = OcenOdpowiedzKorekcji(p.k, QLatin1String(p.odpowiedz));
        EXPECT_EQ(w.ocena, p.ocena) << p.odpowiedz;
        bool zapisana = false;
        if (w.ocena == OcenaKorekcji::DoZapisu) {
            zapisana = ZapiszKorekcjeDoEEPROM(p.k, w.wartosc);
            const QList<QByteArray> r = Rozkazy();
            // A correction takes three orders: the write (18), order 0, and the read-back of the
            // same cell (17). The asserted count also protects the indexing below.
            ASSERT_EQ(r.size(), 3) << p.odpowiedz;
            // The value travels low byte first in the fourth and fifth parameters. 65535 goes as
            // FF FF and 14 as 0E 00.
            EXPECT_EQ(r[0], test::Bajty({18, komorka, 0, 0, p.komorka & 0xFF, p.komorka >> 8, 0})) << p.odpowiedz;
            EXPECT_EQ(r[1], test::Bajty({0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(r[2], test::Bajty({17, komorka, 0, 0, 0, 0, 0}));
        } else {
            EXPECT_TRUE(RamkiAnalizatora().isEmpty()) << p.odpowiedz << ": sent while refused";
        }
        EXPECT_EQ(zapisana, p.zapisana) << p.odpowiedz;
        const sim::KomorkaEE k = plyta->komorka(komorka);
        EXPECT_EQ(k[0] + 256 * k[1], p.komorka) << p.odpowiedz;
        EXPECT_EQ(k[2], 0xFF) << p.odpowiedz; // the other half of the cell untouched
        // For O2 the cell holds 12 while the displayed number is -12; the sign is added only for
        // display.
        EXPECT_EQ(PokazywanaKorekcja(p.k, stan.nastawy), p.pokazywana) << p.odpowiedz;
    }
}

TEST_F(LogikaOknaZPlyta, KorekcjaCichejLubZepsutejPlytyNieJestSukcesem)
{
    struct Przypadek {
        const char* opis;
        Usterka usterka;
        qint32 wRekordzie; // gKorekcjaCO2 afterwards
    };
    // With the write lost or the read-back silent the record keeps its old 15. In the corrupted
    // case the board answers with 24 instead of 25, so 24 goes into the record and the call still
    // fails.
    const Przypadek przypadki[] = {
        {"silent", Usterka{RodzajUsterki::Cisza}, 15},
        {"read-back unanswered", Usterka{RodzajUsterki::Cisza, -1, -1, 3, 0, 17}, 15},
        {"write not taken", Usterka{RodzajUsterki::ZapisNieprzyjety}, 15},
        {"write corrupted", Usterka{RodzajUsterki::ZapisZepsuty}, 24},
    };
    for (const auto& p : przypadki) {
        plyta->usterki = {p.usterka};
        plyta->ustawKomorke(17, sim::KomorkaEE{15, 0, 0xFF, 0xFF});
        stan.nastawy.gKorekcjaCO2 = 15;
        EXPECT_FALSE(ZapiszKorekcjeDoEEPROM(Korekcja::CO2, 25)) << p.opis;
        // The record holds what the board holds, never the 255s of no reply.
        EXPECT_EQ(stan.nastawy.gKorekcjaCO2, p.wRekordzie) << p.opis;
    }
}

TEST_F(LogikaOknaZPlyta, KalibracjaSprawdzaLiczyIRysujeBezZapisuDoPlyty)
{
    stan.nastawy.gDeltaPPM = 40;
    stan.nastawy.gTypGazuIR = 4;
    test::RejestratorKomunikatow& msg = komunikaty;

    // Too few points: its message, nothing computed.
    WierszePunktow w = test::Wiersze({{true, "0", "100000", "1000000"}});
    // The rows are passed by reference and may be sorted by the call. The returned record tells
    // what happened: chart, computed table, changed rows and the box to focus.
    PrzebiegKalibracji p = SprawdzIPrzelicz(w, Metoda::Krzywa, QStringLiteral("10000ppm"));
    EXPECT_FALSE(p.wykres);
    ASSERT_EQ(msg.komunikaty.size(), 1);
    EXPECT_EQ(msg.komunikaty[0].tekst, core::Tekst("TxtMsg_043"));

    // Good points, with captured signals as the boxes show them.
    msg.komunikaty.clear();
    w = test::Wiersze({{true, "0", "100 000", "1 000 000"},
                       {true, "5000", "400 000", "1 000 000"},
                       {true, "9000", "600 000", "1 000 000"}});
    p = SprawdzIPrzelicz(w, Metoda::Krzywa, QStringLiteral("10000ppm"));
    EXPECT_TRUE(p.wykres);
    EXPECT_TRUE(p.obliczona);
    EXPECT_TRUE(msg.komunikaty.isEmpty()) << msg.komunikaty.value(0).tekst.toStdString();
    // The box text "400 000" has a gap between digit groups, and the gap must be dropped when the
    // text is turned into a number.
    EXPECT_EQ(stan.gPunktyKal(kPoleX1, 2), 400000);
    EXPECT_GT(stan.gTabKal(kKolumnaObliczona, 255), stan.gTabKal(kKolumnaObliczona, 0));

    // Out of order: the sort's question; No stops before anything is computed.
    stan.gTabKal = {};
    w = test::Wiersze({{true, "5000", "400000", "1000000"}, {true, "0", "100000", "1000000"},
                       {true, "9000", "600000", "1000000"}});
    msg.odpowiedzi = {Odpowiedz::Nie};
    p = SprawdzIPrzelicz(w, Metoda::Krzywa, QStringLiteral("10000ppm"));
    EXPECT_FALSE(p.wykres);
    EXPECT_FALSE(p.wierszeZmienione);
    EXPECT_EQ(stan.gTabKal(kKolumnaObliczona, 255), 0);
    msg.odpowiedzi = {Odpowiedz::Tak};
    p = SprawdzIPrzelicz(w, Metoda::Krzywa, QStringLiteral("10000ppm"));
    // After Yes the caller's own rows are reordered, so the row with gas 0 moves from second to
    // first and the window has to show the rows again.
    EXPECT_TRUE(p.wierszeZmienione);
    EXPECT_EQ(w(1).Stezenie, QStringLiteral("0"));
    EXPECT_TRUE(p.obliczona);

    // Falling signals: the message and the box at fault.
    msg.komunikaty.clear();
    w = test::Wiersze({{true, "0", "500000", "1000000"}, {true, "5000", "400000", "1000000"},
                       {true, "9000", "600000", "1000000"}});
    p = SprawdzIPrzelicz(w, Metoda::Krzywa, QStringLiteral("10000ppm"));
    EXPECT_FALSE(p.wykres);
    ASSERT_EQ(msg.komunikaty.size(), 1);
    EXPECT_EQ(msg.komunikaty[0].tekst, core::Tekst("TxtMsg_050"));
    // The signal drops from 500000 in row 1 to 400000 in row 2, and the focus goes to the later
    // row of the pair.
    EXPECT_EQ(p.fokus, (Fokus{2, Kolumna::X1}));

    // CALIBRATE sends nothing to the board until the upload is built.
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
}
