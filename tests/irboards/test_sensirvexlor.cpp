// The newer IR board window's logic without a window: enabling rules, the
// calibration-gas list, the settings texts, decoders, change labels, colours,
// the thermostat table and the Recording.csv line.

#include "irboards/sensirvexlor.h"

#include "core/state.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::irboards;

namespace {

// Linear search that returns the first match. An unknown name records a non-fatal failure and
// yields a null string, so the test carries on and names the missing control.
QString Wartosc(const TekstyKontrolek& t, const QString& nazwa)
{
    for (const auto& [n, tekst] : t)
        if (n == nazwa)
            return tekst;
    ADD_FAILURE() << "no control " << nazwa.toStdString();
    return QString();
}

} // namespace

// Calls the rule function directly with both flags in all four combinations and compares the
// returned list by position, so the order of the controls is checked as well as their state.
TEST(AktywnoscVexlor, KazdaKombinacjaTrybuIZajetosci)
{
    // The 26 controls that follow the settings rule, in the order the function must return them. A
    // reordered entry fails just as a wrong state does.
    const QStringList ustawienia = {"Command2", "Command6", "Command3", "Command14", "Command4", "Command5",
                                    "Command8", "Command9", "Command10", "Command11", "Command12", "Command13",
                                    "Command15", "Command16", "Command17", "Command18", "Command19", "Command21",
                                    "Command22(0)", "Command22(1)", "Command23", "Command24", "Command26",
                                    "Command27", "Command28", "cbCalibGasList"};
    // The two inputs, then the state expected for the three groups of controls, the text key of
    // Command7 and the button that answers Esc.
    struct Przypadek {
        bool serwis, zajety, ustawienia, pomiar, zamknij;
        const char* klucz;
        const char* esc;
    };
    // Settings need service mode and an idle board. Capture buttons follow the busy flag and
    // closing is its opposite, whatever the service flag says. Esc moves from Command1 to Command7
    // while busy.
    const Przypadek przypadki[] = {
        {true, false, true, false, true, "frmSIR2_014", "Command1"},
        {true, true, false, true, false, "Txt_Stop", "Command7"},
        {false, false, false, false, true, "frmSIR2_014", "Command1"},
        {false, true, false, true, false, "Txt_Stop", "Command7"},
    };
    for (const Przypadek& p : przypadki) {
        const AktywnoscVexlor r = UstalAktywnoscWFormie(p.serwis, p.zajety);
        // Fatal on purpose, because the checks below index the list without a bounds test. The sum
        // is 26 settings, Command20, eleven cmdKalibruj buttons and Command1, 39 in total.
        ASSERT_EQ(r.kontrolki.size(), ustawienia.size() + 1 + 11 + 1);
        // The listed order first.
        for (int i = 0; i < ustawienia.size(); ++i) {
            EXPECT_EQ(r.kontrolki[i].first, ustawienia[i]);
            EXPECT_EQ(r.kontrolki[i].second, p.ustawienia) << ustawienia[i].toStdString() << p.serwis << p.zajety;
        }
        EXPECT_EQ(r.kontrolki[ustawienia.size()], qMakePair(QStringLiteral("Command20"), p.pomiar));
        // Starts at 1, so cmdKalibruj(1) sits at index 27, right after Command20 at 26, and
        // cmdKalibruj(11) at 37.
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(r.kontrolki[ustawienia.size() + i], qMakePair(QStringLiteral("cmdKalibruj(%1)").arg(i), p.pomiar));
        EXPECT_EQ(r.kontrolki.last(), qMakePair(QStringLiteral("Command1"), p.zamknij));
        EXPECT_EQ(r.kluczCommand7, QLatin1String(p.klucz));
        EXPECT_EQ(r.przyciskEsc, QLatin1String(p.esc));
    }
}

// Checks the list and both directions of the code mapping. The first entry is the name passed in,
// and the five fixed gases follow it.
TEST(GazyKalibracyjneVexlor, KodyIIndeksy)
{
    const QStringList lista = GazyKalibracyjne(QStringLiteral("CO2"));
    EXPECT_EQ(lista, QStringList({"CO2", "CH4 (metan)", "C2H6 (etan)", "C3H8 (propan)", "C4H10 (butan)",
                                  "C5H12 (pentan)"}));
    // Codes 81 to 85 become indexes 1 to 5. The neighbours 80 and 86, and other values such as 0,
    // 200 and 255, fall back to index 0, so an unknown byte still selects an entry.
    const std::pair<int, int> kodNaIndeks[] = {{255, 0}, {0, 0}, {80, 0}, {81, 1}, {83, 3}, {85, 5}, {86, 0},
                                               {200, 0}};
    for (const auto& [kod, indeks] : kodNaIndeks)
        EXPECT_EQ(IndeksGazuKalibracyjnego(kod), indeks) << kod;
    // The way back is not a plain 80 + index: index 0 gives 255, not 80. A board holding 0
    // therefore reads as index 0, but that index is written as 255.
    const std::pair<int, int> indeksNaKod[] = {{0, 255}, {1, 81}, {2, 82}, {5, 85}};
    for (const auto& [indeks, kod] : indeksNaKod)
        EXPECT_EQ(KodGazuKalibracyjnego(indeks), kod) << indeks;
}

// Runs one settings record through three states: ordinary values, edge values, and a failed read
// of the same record.
TEST(NastawyVexlor, TekstyZnanejPlytyIPrzypadkiBrzegowe)
{
    ircal::NastawyIR n;
    n.gDeltaPPM = 400;
    n.gTypGazuIR = 6;
    n.gJednostkaIR = 1;
    n.gDP = 255;
    n.gZeroShift = 100;
    n.gKorekcjaO2 = 7;
    n.gCisnienieAtm = 10132;
    n.gDataKalibracji = QDate(1899, 12, 30);
    n.gWersjaModuluGlowna = 21;
    n.gWersjaModuluPodrzedna = 3;
    TekstyKontrolek t = TekstyNastawVexlor(n, true);
    // The O2 correction is stored as a magnitude and shown negative, 7 as -7. Pressure is stored
    // in tenths, so 10132 reads 1013.2. The decimal-point code 255 appears in Text11 as the plain
    // number.
    const std::pair<const char*, const char*> oczekiwane[] = {
        {"Text11", "255"}, {"Text15", "%"},         {"lblJedn(1)", "[%]"}, {"Text3", "-7"},
        {"Label16", "(80.0ppm)"}, {"Text25", "1013.2"}, {"Command24", "30-12-1899"}, {"Label20", "ppm"},
        {"lblVersion", "Module software version: 21.3"}, {"Text6", "CH4"}};
    for (const auto& [pole, tekst] : oczekiwane)
        EXPECT_EQ(Wartosc(t, QLatin1String(pole)), QLatin1String(tekst)) << pole;

    // A unit code outside the known ones must give question marks instead of a wrong unit.
    n.gJednostkaIR = 7;
    n.gZeroShift = 0;
    n.gDeltaPPM = 0;
    n.gKorekcjaO2 = 0;
    // The pressure value is still 10132 here, so this proves that the lock flag takes precedence
    // over the number.
    n.gCisnienieZablokowane = true;
    t = TekstyNastawVexlor(n, true);
    EXPECT_EQ(Wartosc(t, "lblJedn(1)"), QStringLiteral("[???]"));
    EXPECT_EQ(Wartosc(t, "Label16"), QStringLiteral("---"));
    // Zero correction must not come out as "-0", although other values get a minus sign.
    EXPECT_EQ(Wartosc(t, "Text3"), QStringLiteral("0"));
    EXPECT_EQ(Wartosc(t, "Text25"), QStringLiteral("Lock"));
    // A single zero argument still formats as a number. The dashes above came from a record where
    // both the shift and the delta were zero.
    EXPECT_EQ(TekstLabel16(0, 4), QStringLiteral("(0.0ppm)"));

    // A failed read shows no value built from bytes that never came.
    t = TekstyNastawVexlor(n, false);
    // The record still holds a date and a set pressure lock, so the dashes can come only from the
    // false flag. Without that rule Text25 would read Lock.
    for (const char* pole : {"Text4", "Text5", "Text6", "Text11", "Text3", "txtDAC", "txtAmpli(0)", "txtPote(1)",
                             "Label16", "Command24", "Text25", "Text9(3)"})
        EXPECT_EQ(Wartosc(t, QLatin1String(pole)), QStringLiteral("---")) << pole;
}

TEST(OdczytVexlor, DekoderyIFormaty)
{
    // Three zero bytes count as no reading, while 0x800000 is the real zero. The bytes arrive low
    // first: 87 D6 92 is 0x92D687 = 9623175, and less 8388608 that leaves 1234567.
    EXPECT_EQ(TekstSygnalu24(0, 0, 0), QStringLiteral("---"));
    EXPECT_EQ(TekstSygnalu24(0x00, 0x00, 0x80), QStringLiteral("0"));
    EXPECT_EQ(TekstSygnalu24(0x87, 0xD6, 0x92), QStringLiteral("1 234 567"));
    // The numeric decoder has no such exception and gives the lowest 24-bit value, so the dashes
    // are a rule of the text function alone.
    EXPECT_EQ(S24(0, 0, 0), -8388608);
    // Codes 1 to 4 place that many decimals, so 2050 with 2 gives 20.50. Code 255 multiplies by
    // ten, 12 becoming 120, and 0 or the unknown 7 leave the number unscaled.
    const struct {
        int surowy;
        quint8 dp;
        const char* tekst;
    } wyniki[] = {{12345, 4, "1.2345"}, {12, 255, "120"}, {321, 7, "321"}, {-32768, 0, "-32768"},
                  {2050, 2, "20.50"},   {15, 1, "1.5"},   {1234, 3, "1.234"}};
    for (const auto& w : wyniki)
        EXPECT_EQ(TekstWyniku(w.surowy, w.dp), QLatin1String(w.tekst)) << w.surowy << " dp " << int(w.dp);
    EXPECT_EQ(TekstTemperatury(2315), QStringLiteral("23.15"));
    // Temperatures are in hundredths. Between -1 and 0 the whole part is zero, so the sign has to
    // be kept separately from it.
    EXPECT_EQ(TekstTemperatury(-50), QStringLiteral("-0.50"));

    // Change labels.
    EXPECT_EQ(TekstZmiany(QStringLiteral("1 234 567"), std::nullopt, false), QStringLiteral("1234567"));
    // Grouping spaces have to go before the subtraction: 1234567 - 1234532 = 35. With no previous
    // text, as in the case above, the label is the current value without spaces.
    EXPECT_EQ(TekstZmiany(QStringLiteral("1 234 567"), QStringLiteral("1 234 532"), false), QStringLiteral("35"));
    EXPECT_EQ(TekstZmiany(QStringLiteral("1 200 000"), QStringLiteral("1 200 020"), true), QStringLiteral("-20"));
    // Text that is not a number gives no label at all, which differs from an empty or zero label.
    EXPECT_EQ(TekstZmiany(QStringLiteral("abc"), QStringLiteral("1"), true), std::nullopt);

    // Colour rule, 200000 inclusive.
    EXPECT_TRUE(SygnalOstrzegawczy(QStringLiteral("200 000")));
    EXPECT_FALSE(SygnalOstrzegawczy(QStringLiteral("200 001")));
    EXPECT_TRUE(SygnalOstrzegawczy(QStringLiteral("-5")));
    // Dashes are not a number, so a missing signal must not take the warning colour although low
    // and negative values do.
    EXPECT_FALSE(SygnalOstrzegawczy(QStringLiteral("---")));
}

// Feeds five blocks of six bytes into one structure. The first argument chooses which fields a
// block fills, and unused trailing bytes are zero.
TEST(TermostatVexlor, JedenascieWartosci)
{
    WartosciTermostatu t;
    // Words come low byte first. TargetTintX is offset by 0x8000 and in hundredths: 0x89D0 =
    // 35280, less 32768 is 2512, shown as 25.12. SelfHeating has no offset: 0x2710 = 10000 gives
    // 100.00.
    DekodujTermostat(0, {0xD0, 0x89, 0x10, 0x27, 0x05, 0x00}, t);
    EXPECT_EQ(t.TargetTintX, QStringLiteral("25.12"));
    EXPECT_EQ(t.SelfHeating, QStringLiteral("100.00"));
    EXPECT_EQ(t.KPA, 5);
    DekodujTermostat(6, {0x0A, 0x00, 0x14, 0x01, 0, 0}, t);
    EXPECT_EQ(t.KPB, 10);
    EXPECT_EQ(t.KD, 276);
    // PowAVRTime takes a single byte, so the next word starts at the odd position 1: 0x8C98 -
    // 0x8000 = 3224, shown as 32.24.
    DekodujTermostat(10, {0x08, 0x98, 0x8C, 0, 0, 0}, t);
    EXPECT_EQ(t.PowAVRTime, 8);
    EXPECT_EQ(t.TargetTint, QStringLiteral("32.24"));
    // The two corrections are signed through the 0x8000 offset: 0x7FF6 gives -10 and 0x800A gives
    // 10. HeaterPWM is a plain unsigned word, so FF FF is 65535 and not -1.
    DekodujTermostat(29, {0xF6, 0x7F, 0x0A, 0x80, 0xFF, 0xFF}, t);
    EXPECT_EQ(t.PCorrection, -10);
    EXPECT_EQ(t.DCorrection, 10);
    EXPECT_EQ(t.HeaterPWM, 65535);
    // 0x812C - 0x8000 = 300, the same offset as the corrections.
    DekodujTermostat(35, {0x2C, 0x81, 0, 0, 0, 0}, t);
    EXPECT_EQ(t.BasePower, 300);
}

TEST(RejestracjaVexlor, NaglowekILinia)
{
    // Seven measured columns, eleven thermostat columns and the time. The record lines below must
    // keep this order, since nothing but position ties a value to its heading.
    EXPECT_EQ(ircal::LiniaListy(NaglowekPomiaruVexlor()),
              QStringLiteral("\"X1 [uV]\",\"X2 [uV]\",\"Concentration\",\"Unit\",\"Temperature\",\"NTC1\",\"NTC2\","
                             "\"TargetTintX\",\"SelfHeating\",\"KPA\",\"KPB\",\"KD\",\"PowAVRTime\",\"TargetTint\","
                             "\"PCorrection\",\"DCorrection\",\"HeaterPWM\",\"BasePower\",\"Time\"\r\n"));
    // A default structure must leave eleven empty columns rather than zeros. In the line below,
    // dashes in the X2 signal become 0, the signals are written without quotes, and 1.50 is
    // shortened to "1.5".
    WartosciTermostatu t;
    // Before any thermostat read the columns stay empty.
    EXPECT_EQ(ircal::LiniaListy(RekordPomiaruVexlor(QStringLiteral("1 234 567"), QStringLiteral("---"),
                                                    QStringLiteral("1.50"), QStringLiteral("%"),
                                                    QStringLiteral("23.15"), QStringLiteral("23.15"),
                                                    QStringLiteral("24.00"), t, QTime(9, 5, 7))),
              QStringLiteral("1234567,0,\"1.5\",\"%\",\"23.15\",\"23.15\",\"24.00\",,,,,,,,,,,,\"09:05:07\"\r\n"));
    // The same five blocks as in the thermostat test, decoded into one structure, so a later block
    // must not wipe what an earlier one filled.
    DekodujTermostat(0, {0xD0, 0x89, 0x10, 0x27, 0x05, 0x00}, t);
    DekodujTermostat(6, {0x0A, 0x00, 0x14, 0x01, 0, 0}, t);
    DekodujTermostat(10, {0x08, 0x98, 0x8C, 0, 0, 0}, t);
    DekodujTermostat(29, {0xF6, 0x7F, 0x0A, 0x80, 0xFF, 0xFF}, t);
    DekodujTermostat(35, {0x2C, 0x81, 0, 0, 0, 0}, t);
    // Integer thermostat values go out bare and the formatted temperatures in quotes. The minus
    // sign of X1 survives the removal of grouping spaces.
    EXPECT_EQ(ircal::LiniaListy(RekordPomiaruVexlor(QStringLiteral("-12"), QStringLiteral("500 000"),
                                                    QStringLiteral("120"), QStringLiteral("ppm"),
                                                    QStringLiteral("20.00"), QStringLiteral("20.00"),
                                                    QStringLiteral("21.00"), t, QTime(23, 0, 0))),
              QStringLiteral("-12,500000,\"120\",\"ppm\",\"20.00\",\"20.00\",\"21.00\",\"25.12\",\"100.00\",5,10,276,"
                             "8,\"32.24\",-10,10,65535,300,\"23:00:00\"\r\n"));
}
