// The readout of all IR gas channels: the finders in the module table, the
// decoders and DPFormat, the heater block of bank 28, the recording counter
// and line, and the window against the simulated analyzer: the start-up
// pass, the orders of one pass, the rows shown, recording, a board that goes
// silent, a tick during a pass, Stop/Start and the unload.

#include "../link/analizator_fixture.h"

#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "irboards/irall.h"
#include "irboards/ui/irall.h"
#include "link/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

using namespace vx;
using namespace vx::irboards;

namespace {

// Builds a reply the way the decoders take it: the listed bytes, each narrowed to a char, filled
// up with zeros to eight. A test therefore writes just the bytes it is about, and whatever a
// decoder reads beyond them is zero.
std::optional<QByteArray> Odp(std::initializer_list<int> bajty)
{
    QByteArray b;
    for (const int x : bajty)
        b.append(char(x));
    while (b.size() < 8)
        b.append(char(0));
    return b;
}

// Rewrites the whole module table from (address, type, gas) entries. Slots not listed become {255,
// 255}, so nothing from an earlier table can be found by mistake.
void UstawModuly(std::initializer_list<std::tuple<int, int, int>> moduly)
{
    for (auto& m : link::stan.gModuly)
        m = {255, 255};
    for (const auto& [a, typ, gaz] : moduly)
        link::stan.gModuly[std::size_t(a)] = {quint8(typ), quint8(gaz)};
}

// The finders read the global module table in the link state, so that state is reset before and
// after each test; otherwise a table set here would reach the next test.
class OdczytIRLogika : public ::testing::Test {
protected:
    void SetUp() override { link::Resetuj(); }
    void TearDown() override { link::Resetuj(); }
};

} // namespace

TEST(OdczytIRFormaty, DPFormatIDekodery)
{
    // Codes 0 to 3 show as shown here: 0 leaves the number plain, 1 to 3 append that many zeros
    // after a point. 255 goes the other way and adds a zero before the point, 12345 to 123450. A
    // code outside these, such as 4, falls back to the plain number.
    const std::pair<int, const char*> kody[] = {{0, "12345"},    {1, "12345.0"}, {2, "12345.00"},
                                                {3, "12345.000"}, {255, "123450"}, {4, "12345"}};
    for (const auto& [kod, tekst] : kody)
        EXPECT_EQ(DPFormat(12345, quint8(kod)), QLatin1String(tekst)) << kod;
    EXPECT_EQ(DPFormat(-7, 255), QStringLiteral("-70"));

    // Signals are three bytes, low byte first, after the leading byte, offset by 0x800000. Bytes
    // 10 27 80 give 0x802710, less 0x800000 is 10000. For the reference signal a raw zero means no
    // value.
    EXPECT_EQ(TekstSygnaluOdniesienia(Odp({1, 0, 0, 0})), QStringLiteral("---"));
    EXPECT_EQ(TekstSygnaluOdniesienia(Odp({1, 0x10, 0x27, 0x80})), QStringLiteral("10000"));
    // The main signal has no such rule for raw zero: it is shown as the bottom of the range,
    // -8388608. Code that treats both signals alike would break one of these two checks.
    EXPECT_EQ(TekstSygnaluGlownego(Odp({1, 0, 0, 0})), QStringLiteral("-8388608"));
    EXPECT_EQ(TekstSygnaluGlownego(Odp({1, 0xF0, 0xD8, 0x7F})), QStringLiteral("-10000"));
    // Gas results are two bytes, low byte first, offset by 32768: 1A 84 is 33818, less 32768 is
    // 1050. Raw zero is shown as a number here too.
    EXPECT_EQ(TekstWynikuGazu(Odp({2, 0, 0})), QStringLiteral("-32768"));
    EXPECT_EQ(TekstWynikuGazu(Odp({2, 0x1A, 0x84})), QStringLiteral("1050"));
    // The normalised value and its decimal-point code come in the same reply.
    EXPECT_EQ(TekstZnormalizowany(Odp({2, 0x1A, 0x84, 0x40, 0x9C, 0x80, 2})), QStringLiteral("40000.00"));
    // A raw zero in the three normalised bytes gives dashes even though the result and the
    // decimal-point code in the same reply are good.
    EXPECT_EQ(TekstZnormalizowany(Odp({2, 0x1A, 0x84, 0, 0, 0, 2})), QStringLiteral("---"));
    // A missing reply must give dashes from each of the four decoders, never a number that could
    // pass for a measurement.
    for (const auto& f : {TekstSygnaluGlownego, TekstSygnaluOdniesienia, TekstWynikuGazu, TekstZnormalizowany})
        EXPECT_EQ(f(std::nullopt), QStringLiteral("---"));

    // The second argument is the result number, and it sets the scale: 0 and 2 are in tenths, 9 in
    // hundredths. The same raw 33018 (250 above the offset) is thus 25.0 for result 0 and 2.50 for
    // result 9. Raw zero is no value.
    EXPECT_EQ(TekstTemperaturyMulti(Odp({2, 0, 0}), 0), QStringLiteral("---"));
    EXPECT_EQ(TekstTemperaturyMulti(Odp({2, 0xFA, 0x80}), 0), QStringLiteral("25.0")); // 33018
    EXPECT_EQ(TekstTemperaturyMulti(Odp({2, 0xFA, 0x80}), 9), QStringLiteral("2.50"));
    // Below the offset the value is negative: 0x7F00 is 32512, less 32768 is -256, shown as -25.6.
    EXPECT_EQ(TekstTemperaturyMulti(Odp({2, 0x00, 0x7F}), 2), QStringLiteral("-25.6"));
}

TEST(OdczytIRFormaty, ObszarGrzania)
{
    // The first two words are offset by 32768 and count hundredths: 0x9194 is 37268, so 4500, or
    // 45.00. Byte 4 is the heater value, 0x57 or 87. Byte 5 holds the two flags, both set here.
    // The last word, 0x000D, has no offset and gives 0.13.
    const QByteArray b("\x94\x91\x00\x03\x57\x03\x0D\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16);
    const auto o = DekodujObszarGrzania(b);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(TekstTarget(o->target), QStringLiteral("45.00"));
    EXPECT_EQ(TekstTprim(o->tprim), QStringLiteral("---")); // raw 768: -320.00
    EXPECT_EQ(o->grzalka, 87);
    EXPECT_TRUE(o->zablokowana);
    EXPECT_TRUE(o->wypelnione);
    EXPECT_EQ(TekstLiczbyZwyklej(o->delta), QStringLiteral("0.13"));
    // One step above raw 768 the value is shown again, so the dashes stand for that exact limit
    // and not for low temperatures in general.
    EXPECT_EQ(TekstTprim((769 - 32768) / 100.0), QStringLiteral("-319.99"));
    // This text drops trailing zeros, while the target keeps two decimals (45.00 above).
    EXPECT_EQ(TekstTprim(20.0), QStringLiteral("20"));
    // The fields reach to byte 7, so a block of seven bytes is refused as a whole instead of being
    // decoded in part.
    EXPECT_FALSE(DekodujObszarGrzania(QByteArray(7, '\0')).has_value());
}

TEST_F(OdczytIRLogika, Wyszukiwanie)
{
    // The table mixes the cases the finders must tell apart: gas 5 at the CPU's own address 0 and
    // at several boards, two boards with types 112 and 127, and a board at address 16, the highest
    // used here. Slot 8 is the answer of none of the finders below.
    UstawModuly({{0, 17, 5}, {3, 23, 5}, {4, 48, 5}, {6, 17, 5}, {8, 16, 32}, {9, 31, 33}, {10, 112, 0}, {12, 127, 0},
                 {16, 20, 8}});
    EXPECT_EQ(UstalKanalCO2(), 3);   // the lower of two, the CPU never
    EXPECT_EQ(UstalKanalNO2(), 9);
    EXPECT_EQ(UstalKanalSO2(), 16);
    // 255 is the answer for "no such board", the same value that marks an empty slot in the table.
    EXPECT_EQ(UstalKanalCO(), 255);
    EXPECT_EQ(UstalKanalCH4(), 255);
    EXPECT_EQ(UstalKanalNO(), 255);
    EXPECT_EQ(UstalKanalMulti(), 12); // the higher of two
    // A board whose type is known but whose gas is 255 must belong to no row.
    UstawModuly({{3, 23, 255}});
    for (int w = 0; w < kLiczbaWierszyIR; ++w)
        EXPECT_EQ(UstalKanalWiersza(w), 255);
    EXPECT_EQ(UstalKanalMulti(), 255);
}

TEST(OdczytIRFormaty, LicznikZapisuILinia)
{
    // The period is read from the leading number: spaces around it are ignored and "12abc" gives
    // 12. Text without a number, an empty text and a negative number give 0.
    const std::pair<const char*, int> tiki[] = {{"20", 20}, {" 7 ", 7}, {"abc", 0}, {"", 0}, {"0", 0}, {"12abc", 12}, {"-3", 0}};
    for (const auto& [t, n] : tiki)
        EXPECT_EQ(LiczbaTikowZapisu(QLatin1String(t)), n) << t;
    // The counter belongs to the caller and is changed by the call. With a period of 3 the third
    // call is due and starts the count again, hence the pattern repeats after three.
    int licznik = 0;
    QList<bool> kolejne;
    for (int i = 0; i < 6; ++i)
        kolejne << ZapisNalezny(licznik, QStringLiteral("3"));
    EXPECT_EQ(kolejne, (QList<bool>{false, false, true, false, false, true}));
    // A period of 0 or 1 makes a record due at each call. An unreadable period therefore records
    // too much rather than nothing.
    for (const char* t : {"abc", "1", "0", ""}) {
        licznik = 0;
        EXPECT_TRUE(ZapisNalezny(licznik, QLatin1String(t)) && ZapisNalezny(licznik, QLatin1String(t))) << t;
    }

    const QString naglowek = ircal::LiniaListy(NaglowekOdczytuIR());
    // 35 columns: the time, five for each of the six gas rows, and four temperatures.
    EXPECT_EQ(NaglowekOdczytuIR().size(), 35);
    EXPECT_TRUE(naglowek.startsWith(QStringLiteral(
        "\"Time\",\"CO2 [uV]\",\"CO2 norm.\",\"CO2 ref.\",\"CO2\",\"Unit\",\"CH4 [uV]\"")));
    EXPECT_TRUE(naglowek.endsWith(QStringLiteral("\"NO2\",\"Unit\",\"Tgas\",\"Tamb\",\"Tint\",\"Tprim\"\r\n")));
    // The texts of a row go in the order main signal, normalised value, reference, result, unit,
    // which is also the column order of the header.
    std::array<TekstyWiersza, kLiczbaWierszyIR> wiersze;
    for (auto& w : wiersze)
        w = {QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("ppm")};
    wiersze[0] = {QStringLiteral("512035"), QStringLiteral("40000.00"), QStringLiteral("497980"), QStringLiteral("1050"),
                  QStringLiteral("ppm")};
    const auto rekord = RekordOdczytuIR(QTime(9, 5, 7), wiersze, {QStringLiteral("142.3"), QStringLiteral("22.8"),
                                                                   QStringLiteral("31.17")}, 44.87, quint8(87));
    // A record has one field more than the header: the heater value comes last and has no heading.
    // Anything that reads the file by column must allow for it.
    EXPECT_EQ(rekord.size(), 36);
    const QString linia = ircal::LiniaListy(rekord);
    EXPECT_TRUE(linia.startsWith(QStringLiteral("\"09:05:07\",\"512035\",\"40000.00\",\"497980\",\"1050\",\"ppm\",\"---\"")));
    // Texts are quoted, while the last temperature and the heater value are passed as numbers and
    // written bare.
    EXPECT_TRUE(linia.endsWith(QStringLiteral("\"142.3\",\"22.8\",\"31.17\",44.87,87\r\n"))) << linia.toStdString();
}

// --- the window against the simulated analyzer ------------------------------------

namespace {

// A small analyzer for the window: a newer board at 3, an older one at 6, a board of type 112 at 7
// and the heater block in the CPU. The other gas rows have no board, so tests see filled and empty
// rows side by side.
class OknoOdczytuIR : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        core::stan.gTrybSerwisowy = true;
        // With a period of 20 no test reaches a due record by accident; the recording test lowers
        // it.
        core::stan.gTikZapisuDysku = QStringLiteral("20");
        sim::Modul co2 = sim::NowszyModulIR();
        co2.gaz = 5;
        // The last two bytes of cell 256 are the unit code 1 and the decimal-point code 2, which
        // the start-up pass puts into TabUnitDP.
        co2.ustawKomorke(256, sim::KomorkaEE{5, 0xFF, 1, 2});
        co2.ustawSygnal(0, 512000);
        co2.ustawSygnal(1, 498000);
        co2.ustawWynik(0, 1050, QByteArray("\x40\x9C\x80\x02", 4));
        analizator.wstawModul(3, co2);
        sim::Modul co = sim::StarszyModulIR();
        co.ustawSygnal(0, 1234567);
        // The normalised bytes 60 01 92 are 0x920160, less 0x800000 is 1180000, and code 0 shows
        // it without decimals.
        co.ustawWynik(0, 2050, QByteArray("\x60\x01\x92\x00", 4));
        // The pointer leads to the board inside the analyzer, not to the local copy, so a test can
        // give it a fault after the window has loaded.
        plytaCO = analizator.wstawModul(6, co);
        sim::Modul multi;
        multi.typ = 112;
        multi.ustawWynik(0, 1423);
        multi.ustawWynik(2, 228);
        multi.ustawWynik(9, 3117);
        analizator.wstawModul(7, multi);
        // Same layout as in the decoder test, but the second word is a real value, 0x9187 or
        // 44.87, and the flag byte 02 sets just the second flag.
        analizator.cpu.zapisz(28, 0, QByteArray("\x94\x91\x87\x91\x57\x02\x0D\x00", 8));
        // The table must agree with the boards put in above, because the window finds its rows
        // here and not by asking the analyzer.
        UstawModuly({{0, 0, 255}, {3, 23, 5}, {6, 17, 4}, {7, 112, 0}});
        Zaznacz(0);
    }
    void TearDown() override
    {
        // The window goes first: it works through the link and the analyzer that the base class
        // takes down.
        forma.reset();
        TestAnalizatora::TearDown();
    }
    frmSensIRAll* Otworz()
    {
        forma = std::make_unique<frmSensIRAll>();
        forma->Timer1()->setInterval(100000); // passes run by hand
        forma->Form_Load();
        return forma.get();
    }
    // A control that does not exist reads as "?", so a misspelt name cannot pass for a row showing
    // dashes.
    QString Pole(const QString& nazwa) const { return core::TekstKontrolki(forma.get(), nazwa).value_or(QStringLiteral("?")); }
    QWidget* Kontrolka(const QString& nazwa) const { return forma->findChild<QWidget*>(nazwa); }
    // Frames taken from `od` on: (address, code, p1), address 0 for the CPU.
    QList<std::tuple<int, int, int>> Ramki(qsizetype od) const
    {
        QList<std::tuple<int, int, int>> r;
        const QList<QByteArray> ramki = RamkiAnalizatora();
        for (qsizetype i = od; i < ramki.size(); ++i) {
            const QByteArray& f = ramki[i];
            // An order for a board is nine bytes: 0x0A, the address, the code, then the
            // parameters. Any other frame is taken as an order to the CPU itself, with the code
            // first.
            if (f.size() == 9 && quint8(f[0]) == 0x0A)
                r.append({quint8(f[1]), quint8(f[2]), quint8(f[3])});
            else
                r.append({0, quint8(f[0]), quint8(f[1])});
        }
        return r;
    }
    QStringList Linie() const
    {
        QFile f(QDir(core::stan.gKatalogDanych).filePath(QStringLiteral("Recording.csv")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The last line also ends in CR LF; skipping empty parts keeps that from counting as one
        // more line.
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    sim::Modul* plytaCO = nullptr;
    std::unique_ptr<frmSensIRAll> forma;
};

} // namespace

TEST_F(OknoOdczytuIR, ZaladowanieIPrzebieg)
{
    Otworz();
    // The start-up pass: cell 256 of each row's board, lowest row first.
    EXPECT_EQ(Ramki(0), (QList<std::tuple<int, int, int>>{{3, 17, 0}, {6, 17, 0}}));
    ASSERT_TRUE(forma->TabUnitDP()[0].has_value());
    EXPECT_EQ(forma->TabUnitDP()[0]->jednostka, 1);
    EXPECT_EQ(forma->TabUnitDP()[0]->dp, 2);
    // Row 1 has no board in the table, so it is not asked and its entry stays empty.
    EXPECT_FALSE(forma->TabUnitDP()[1].has_value());
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_EQ(Pole(QStringLiteral("Command2")), core::Tekst("Txt_Stop"));
    EXPECT_EQ(Pole(QStringLiteral("Text1(0)")), QStringLiteral("---"));

    const qsizetype od = analizator.odebraneRamki().size();
    forma->OdczytCykliczny();
    // Two signals and one result for each board found, with no separate order for the normalised
    // value, which comes with the result. Then results 0, 2 and 9 of the board at 7, and the CPU's
    // block last.
    const QList<std::tuple<int, int, int>> oczekiwane{
        {3, 1, 0}, {3, 1, 1}, {3, 2, 0}, {6, 1, 0}, {6, 1, 1}, {6, 2, 0}, {7, 2, 0}, {7, 2, 2}, {7, 2, 9}, {0, 3, 28}};
    EXPECT_EQ(Ramki(od), oczekiwane);
    const std::pair<const char*, const char*> pola[] = {
        {"Text1(0)", "512000"},  {"Text30(0)", "498000"}, {"Text10(0)", "1050"}, {"Text3(0)", "40000.00"},
        {"Text1(2)", "1234567"}, {"Text30(2)", "---"},    {"Text10(2)", "2050"}, {"Text3(2)", "1180000"},
        {"Text1(1)", "---"},     {"Text3(5)", "---"},     {"Text2(0)", "142.3"}, {"Text2(1)", "22.8"},
        {"Text2(2)", "31.17"},   {"Text7", "45.00"},      {"Text4", "44.87"},    {"Text5", "87"},
        {"Text6", "0.13"},       {"Label6(4)", "ppm"}};
    for (const auto& [nazwa, tekst] : pola)
        EXPECT_EQ(Pole(QLatin1String(nazwa)), QLatin1String(tekst)) << nazwa;
    // A row without a board is greyed out as well as dashed.
    EXPECT_FALSE(Kontrolka(QStringLiteral("Text1(1)"))->isEnabled());
    EXPECT_TRUE(Kontrolka(QStringLiteral("Text1(0)"))->isEnabled());
    EXPECT_TRUE(forma->findChild<QCheckBox*>(QStringLiteral("Check3"))->isChecked());
    EXPECT_FALSE(forma->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    EXPECT_EQ(forma->Grzalka, 87);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // A click on a flag box changes nothing.
    forma->findChild<QCheckBox*>(QStringLiteral("Check2"))->click();
    EXPECT_FALSE(forma->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
}

TEST_F(OknoOdczytuIR, NagrywanieZLicznikiem)
{
    Otworz();
    // Changed after the window has loaded, so the period must be read anew at the passes.
    core::stan.gTikZapisuDysku = QStringLiteral("2");
    forma->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
    EXPECT_TRUE(core::stan.gZapisWynikow);
    EXPECT_TRUE(Kontrolka(QStringLiteral("Label7"))->isVisibleTo(forma.get()));
    for (int i = 0; i < 5; ++i)
        forma->OdczytCykliczny();
    const QStringList linie = Linie();
    ASSERT_EQ(linie.size(), 4); // header, separator, the 2nd and the 4th pass
    EXPECT_EQ(linie[0].count(QLatin1Char(',')), 34);
    EXPECT_EQ(linie[1], QStringLiteral("\"----------\""));
    EXPECT_EQ(linie[2].count(QLatin1Char(',')), 35);
    EXPECT_TRUE(linie[2].endsWith(QStringLiteral(",44.87,87")));
    // Five passes with a period of 2: records at the second and fourth, and one pass counted
    // towards the next.
    EXPECT_EQ(forma->LicznikZapisu, 1);
    EXPECT_TRUE(Pole(QStringLiteral("Label7")).startsWith(core::Tekst("frmSIRA_013") + QStringLiteral(": ")));
    // Unticked: no lines, the count stays.
    forma->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
    forma->OdczytCykliczny();
    EXPECT_EQ(Linie().size(), 4);
    EXPECT_EQ(forma->LicznikZapisu, 1);
    EXPECT_FALSE(core::stan.gZapisWynikow);
}

TEST_F(OknoOdczytuIR, PlytaMilknieWTrakcie)
{
    Otworz();
    // Silenced after loading, so the start-up pass still found the board.
    plytaCO->usterki = {sim::Usterka{sim::RodzajUsterki::Cisza}};
    const qsizetype od = analizator.odebraneRamki().size();
    forma->OdczytCykliczny();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // The silent board's row shows no value; the rows and blocks after it are read.
    EXPECT_EQ(Pole(QStringLiteral("Text1(2)")), QStringLiteral("---"));
    EXPECT_EQ(Pole(QStringLiteral("Text10(2)")), QStringLiteral("---"));
    EXPECT_EQ(Pole(QStringLiteral("Text1(0)")), QStringLiteral("512000"));
    EXPECT_EQ(Pole(QStringLiteral("Text2(2)")), QStringLiteral("31.17"));
    EXPECT_EQ(Pole(QStringLiteral("Text7")), QStringLiteral("45.00"));
    // The last frame is the CPU's block, which shows that the pass went on to its end.
    EXPECT_TRUE(std::get<1>(Ramki(od).last()) == 3);
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_FALSE(forma->pracuje());
}

TEST_F(OknoOdczytuIR, TikBezLaczaZatrzymujePomiarJednymKomunikatem)
{
    // One silent board is no lost link; every board silent, or the port gone,
    // is: measuring stops with one box, and no line of old values is recorded.
    struct Przypadek {
        const char* opis;
        bool wszystkieMilcza;
        bool portZnika;
        bool utracone;
        int zapisy; // frames the port took during the tick (resends included)
    };
    // With every board silent the nine board orders go out twice and the CPU's once: 19. With one
    // silent it is 3 for board 3, 6 for board 6, 4 for board 7 and 1 for the CPU: 14.
    const Przypadek przypadki[] = {
        // The board after the silent one is asked twice: its first reply is
        // not proven while the silent board's answers may still come.
        {"one board silent", false, false, false, 14},
        // The CPU's block is read once: no resend once the busy flag is down.
        {"all silent", true, false, true, 19},
        // The first order's time-out closes the port; it does not open again.
        {"port gone", true, true, true, 2},
    };
    for (const Przypadek& p : przypadki) {
        // The cases share one port and one analyzer, so the fault, the closed port and the missing
        // responder of the case before are undone first. This must come before the window opens,
        // since loading it already talks to the boards.
        plytaCO->usterki.clear();
        port.otwieralny = true;
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        Otworz();
        forma->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        komunikaty.komunikaty.clear();
        ASSERT_FALSE(link::stan.gOffLine) << p.opis;
        plytaCO->usterki = {sim::Usterka{sim::RodzajUsterki::Cisza}};
        // Without a responder nothing answers, the CPU included.
        if (p.wszystkieMilcza)
            port.ustawResponder(nullptr);
        if (p.portZnika)
            port.otwieralny = false;
        const qsizetype zapisy = port.zapisy.size();
        // The tick is called, not the bare pass: the box and the stop after a lost link are
        // checked at this level.
        forma->Timer1_Timer();
        EXPECT_EQ(port.zapisy.size() - zapisy, p.zapisy) << p.opis;
        EXPECT_EQ(forma->Timer1()->isActive(), !p.utracone) << p.opis;
        EXPECT_EQ(core::stan.gZajety, !p.utracone) << p.opis;
        // An assertion that ends the test, because the text of the first box is read next.
        ASSERT_EQ(komunikaty.komunikaty.size(), p.utracone ? 1 : 0) << p.opis;
        if (p.utracone) {
            EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtLink_010"))) << p.opis;
        }
        // Recording is due at the 20th pass only: this pass counted or not.
        EXPECT_EQ(forma->LicznikZapisu, p.utracone ? 0 : 1) << p.opis;
        // The next case needs a new window, with its count at 0 and its timer started by loading.
        forma.reset();
    }
}

TEST_F(OknoOdczytuIR, TikWTrakcieOdrzucony)
{
    Otworz();
    const qsizetype od = analizator.odebraneRamki().size();
    // The pass handles events while it waits for replies, so these ticks can land in the middle of
    // it.
    QTimer::singleShot(1, forma.get(), [this] { forma->Timer1_Timer(); });
    QTimer::singleShot(3, forma.get(), [this] { forma->Timer1_Timer(); });
    forma->OdczytCykliczny();
    // Events run on for a while, so a pass that was put off instead of refused would show up as
    // more than ten frames.
    test::Pompuj(20);
    EXPECT_EQ(Ramki(od).size(), 10);
}

TEST_F(OknoOdczytuIR, StopStartIZamkniecie)
{
    Otworz();
    auto* stop = forma->findChild<QPushButton*>(QStringLiteral("Command2"));
    // The window must really be shown, or the later check that Esc has closed it would hold from
    // the start.
    forma->show();
    stop->click();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(stop->text(), core::Tekst("frmSIR2_014"));
    EXPECT_FALSE(Kontrolka(QStringLiteral("Text30(0)"))->isEnabled());
    stop->click();
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_EQ(stop->text(), core::Tekst("Txt_Stop"));
    // Esc presses Stop while measuring, Close when stopped.
    auto* esc = forma->findChild<QShortcut*>();
    ASSERT_NE(esc, nullptr);
    QMetaObject::invokeMethod(esc, "activated");
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_TRUE(forma->isVisible());
    // Set by hand to show that closing the window also ends recording.
    core::stan.gZapisWynikow = true;
    QMetaObject::invokeMethod(esc, "activated");
    EXPECT_FALSE(forma->isVisible());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_FALSE(core::stan.gZapisWynikow);
    EXPECT_FALSE(forma->Timer1()->isActive());
}

TEST_F(OknoOdczytuIR, BezSerwisuBezFlag)
{
    // Set before loading, so that the window is built up without service mode.
    core::stan.gTrybSerwisowy = false;
    Otworz();
    // The window is never shown here, so plain visibility would be false in any case; asking
    // relative to the window tells whether the box itself is hidden.
    EXPECT_FALSE(forma->findChild<QCheckBox*>(QStringLiteral("Check2"))->isVisibleTo(forma.get()));
    EXPECT_FALSE(forma->findChild<QCheckBox*>(QStringLiteral("Check3"))->isVisibleTo(forma.get()));
}
