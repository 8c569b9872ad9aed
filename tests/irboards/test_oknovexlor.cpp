// The newer IR board's window against the simulated analyzer: the settings
// display, the 2-s reading with its thermostat and recording, Stop during a
// wait, the amplitude wait, a board that goes silent, the guard against
// nested readings and the close that waits for its exchange; and the main
// window's calibration command on the shipped configuration.

#include "../mainwindow/okno_fixture.h"
#include "okno_vexlor_fixture.h"

#include "core/state.h"
#include "core/utils.h"
#include "irboards/ui/sensirvexlor.h"
#include "ircal/state.h"
#include "link/connect.h"
#include "mainwindow/ui/openers.h"
#include "core/ui/windowregistry.h"
#include "tools/irprofile.h"
#include "tools/simconfig.h"

#include "core/ui/namedcontrols.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vx;
using irboards::frmSensIR2ch_vexlor;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Czekaj;
using test::OknoVexlor;
using test::PlytaVexlor;

// Each case starts from a fresh simulated board, changes its cells, opens the window and compares
// the texts as soon as Otworz returns. The settings must therefore be on screen when opening ends,
// without waiting for a timer reading.
TEST_F(OknoVexlor, NastawyZnanejPlyty)
{
    struct Przypadek {
        // Runs before the window opens, so the opening reads the changed cells.
        std::function<void(sim::Modul&)> zmiana;
        // Pairs of control name and exact displayed text. Brackets, leading zeros and placeholders
        // such as "------" count in the comparison.
        std::vector<std::pair<const char*, const char*>> oczekiwane;
    };
    const Przypadek przypadki[] = {
        {[](sim::Modul&) {},
         {{"lblVersion", "Module software version: 21.3"}, {"Text4", "400"}, {"Text6", "CH4"}, {"Text7", "100"},
          {"Text8", "1"}, {"Text8a", "5"}, {"Text9(0)", "4"}, {"Text9(3)", "4"}, {"Text11", "2"}, {"Text12", "8"},
          {"Text3", "0"}, {"Text15", "%"}, {"lblJedn(1)", "[%]"}, {"Label12(1)", "Gas concentration"},
          {"Label2", "Detector signal"}, {"txtZeroShift", "100"}, {"Label16", "(80.0ppm)"},
          {"txtZeroGas", "0"}, {"Label20", "ppm"}, {"txtDAC", "2750"}, {"txtFreq", "4"}, {"txtWyp", "50"},
          {"txtPote(0)", "128"}, {"txtPote(1)", "96"}, {"txtAmpli(0)", "1250000"}, {"txtAmpli(1)", "1180000"},
          {"Text13", "24110592"}, {"Command24", "05-11-2024"}, {"Text25", "Lock"}, {"txtStezenie(4)", "0"},
          {"Text2(1)", "------"}, {"Text21(11)", "------"}, {"Command7", "Stop"}}},
         // Pressure not locked, no zero shift, a ppm board with tenfold values and an O2 correction.
        {[](sim::Modul& m) {
             // The low byte comes first: 0x94 + 0xA7 * 256 = 42900, and 42900 - 32768 = 10132.
             // Text25 shows that in tenths as "1013.2", where the untouched board gives "Lock".
             m.ustawKomorke(62, sim::KomorkaEE{0x94, 0xA7, 0x00, 0xAA}); // 10132 + 32768
             m.ustawKomorke(60, sim::KomorkaEE{0, 0, 0xFF, 0xFF});
             m.ustawKomorke(14, sim::KomorkaEE{0, 0, 0xFF, 0xFF});
             m.ustawKomorke(256, sim::KomorkaEE{6, 0xFF, 0, 255});
             // The 12 in the first byte comes out negated, as "-12" in Text3.
             m.ustawKomorke(19, sim::KomorkaEE{12, 0, 0xFF, 0xFF});
             // This call passes one whole number instead of four bytes. Text13 pads it to eight
             // digits, so 1234 reads "00001234".
             m.ustawKomorke(3, quint32(1234));
         },
         {{"Text25", "1013.2"}, {"Label16", "---"}, {"Text11", "255"}, {"Text15", "ppm"}, {"lblJedn(1)", "[ppm]"},
          {"Text3", "-12"}, {"Text13", "00001234"}, {"Label6", "ppm"}, {"Text10", "10500"}}},
    };
    for (const Przypadek& p : przypadki) {
        *plyta = PlytaVexlor();
        // Applied to the board just replaced, so no cell changed by an earlier case carries over
        // into this one.
        p.zmiana(*plyta);
        Otworz();
        for (const auto& [pole, tekst] : p.oczekiwane)
            EXPECT_EQ(Pole(pole), QLatin1String(tekst)) << pole;
        // Opening alone starts the periodic reading and raises gZajety; Start is not pressed here.
        EXPECT_TRUE(forma->Timer1()->isActive());
        EXPECT_TRUE(core::stan.gZajety);
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
        forma->Timer1()->stop();
        forma.reset();
    }
}

// The gas code is byte 1 of cell 268. The accepted codes shown fit code - 80 = index: 83 gives 3
// and 85 gives 5, the last of six entries. The blank 255 and the too low 40 both fall back to
// entry 0.
TEST_F(OknoVexlor, ListaGazowKalibracyjnych)
{
    const std::pair<quint8, int> kody[] = {{83, 3}, {255, 0}, {40, 0}, {85, 5}};
    for (const auto& [kod, indeks] : kody) {
        // The cell is read, changed in one byte and written back whole, so its other three bytes
        // keep the board's values.
        sim::KomorkaEE k = plyta->komorka(268);
        k[1] = kod;
        plyta->ustawKomorke(268, k);
        Otworz();
        auto* lista = static_cast<QComboBox*>(Kontrolka("cbCalibGasList"));
        ASSERT_EQ(lista->count(), 6);
        EXPECT_EQ(lista->itemText(0), QStringLiteral("CH4"));
        EXPECT_EQ(lista->itemText(3), QStringLiteral("C3H8 (propan)"));
        EXPECT_EQ(lista->currentIndex(), indeks) << int(kod);
        // The form's own index must agree with the list's, also when the code was not recognised
        // and entry 0 was taken.
        EXPECT_EQ(forma->IndeksGazuKalibracyjnego, indeks);
        EXPECT_FALSE(forma->WypelnianieListyGazow);
        forma->Timer1()->stop();
        forma.reset();
    }
}

TEST_F(OknoVexlor, TikOdczytujeKanalyZmianyKoloryITermostat)
{
    Otworz(15);
    // The opening already takes a first reading. With nothing before it, the change label equals
    // the signal itself, 512000.
    EXPECT_EQ(Pole("Text1"), QStringLiteral("512 000"));
    EXPECT_EQ(Pole("Label9"), QStringLiteral("512000"));
    const QString x1 = Pole("Text1");
    // Text1 moves with the signal, so a different text proves that a timer reading has arrived.
    // The change label then shows the step from the previous reading: 35, for a rise from 512 000
    // to 512 035.
    ASSERT_TRUE(Czekaj([&] { return Pole("Text1") != x1; }));
    const std::pair<const char*, const char*> oczekiwane[] = {
        {"Label9", "35"},      {"Label19", "-20"},   {"Text18", "40 000"}, {"Label36", "0"},
        {"Text10", "10.50"},   {"Label6", "%"},      {"Text17", "24 000"}, {"Text14", "23.15"},
        {"Text20", "25 000"},  {"Text22", "24.00"},  {"Text23", "200 000"}, {"Text24", "200 001"}};
    for (const auto& [pole, tekst] : oczekiwane)
        EXPECT_EQ(Pole(pole), QLatin1String(tekst)) << pole;
    // The grouped text is parsed back to a number and compared with the shared calibration state.
    // Text that does not parse becomes 0 and fails the check.
    EXPECT_EQ(ircal::stan.gX1Biezacy, core::LiczbaZGrupami(Pole("Text1")).value_or(0));
    // 200 000 and 200 001 differ by one unit, which pins the edge of the bold style: the first
    // value gets it, the second does not.
    EXPECT_TRUE(Kontrolka("Text23")->styleSheet().contains(QLatin1String("bold")));
    EXPECT_FALSE(Kontrolka("Text24")->styleSheet().contains(QLatin1String("bold")));
    const irboards::WartosciTermostatu& t = forma->Termostat();
    EXPECT_EQ(t.TargetTintX, QStringLiteral("25.12"));
    EXPECT_EQ(t.SelfHeating, QStringLiteral("100.00"));
    // The numeric thermostat fields stay empty until a reading fills them. An empty optional never
    // equals a number, so these comparisons also prove that the values were received.
    EXPECT_EQ(t.KPA, 5);
    EXPECT_EQ(t.KPB, 10);
    EXPECT_EQ(t.KD, 276);
    EXPECT_EQ(t.PowAVRTime, 8);
    EXPECT_EQ(t.TargetTint, QStringLiteral("32.24"));
    EXPECT_EQ(t.PCorrection, -10);
    EXPECT_EQ(t.DCorrection, 10);
    EXPECT_EQ(t.HeaterPWM, 65535);
    EXPECT_EQ(t.BasePower, 300);
    // value() returns an empty string for index -1, so a missing status fails the comparison
    // instead of reading outside the list.
    EXPECT_EQ(okno.statusy.value(okno.statusy.size() - 1), core::Tekst("TxtMDIG_043"));
    // A channel without a value shows "---" and keeps its change label.
    plyta->sygnaly.erase(1);
    // Taken before the event loop runs again, so no reading can slip in between removing the
    // signal and remembering the label.
    const QString label19 = Pole("Label19");
    ASSERT_TRUE(Czekaj([&] { return Pole("Text19") == QStringLiteral("---"); }));
    EXPECT_EQ(Pole("Label19"), label19);
    // While Text19 shows "---", the shared state holds -8388608 (minus 2 to the 23rd) in place of
    // a measured number.
    EXPECT_EQ(ircal::stan.gX2Biezacy, -8388608);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
}

TEST_F(OknoVexlor, RecordingTworzonyINastepnieDopisywany)
{
    Otworz(15);
    // A file left in the data folder would be appended to, and the header checked below would not
    // be the first thing written by this test.
    QFile::remove(QDir(core::stan.gKatalogDanych).filePath(QStringLiteral("Recording.csv")));
    // click() emits clicked() as a user's press does, whereas setChecked() would emit only
    // toggled().
    static_cast<QCheckBox*>(Kontrolka("chkZapis"))->click();
    EXPECT_TRUE(core::stan.gZapisWynikow);
    // Four lines are the header, the dashed separator and two readings, so both creating the file
    // and appending to it have happened.
    ASSERT_TRUE(Czekaj([&] { return LiniePliku().size() >= 4; }));
    forma->Timer1()->stop();
    // Stopping the timer does not end a reading already running. Waiting for it keeps the file
    // from growing while its lines are examined.
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    const QStringList linie = LiniePliku();
    EXPECT_TRUE(linie[0].startsWith(QLatin1String("\"X1 [uV]\",\"X2 [uV]\",\"Concentration\"")));
    EXPECT_TRUE(linie[0].endsWith(QLatin1String("\"BasePower\",\"Time\"")));
    EXPECT_EQ(linie[1], QStringLiteral("\"----------\""));
    for (int i = 2; i < linie.size(); ++i) {
        const QStringList pola = linie[i].split(QLatin1Char(','));
        // Two signals, the sixteen fields compared below and the time make 19. A plain split on
        // commas is enough because none of the expected fields contains one.
        ASSERT_EQ(pola.size(), 19) << linie[i].toStdString();
        // toInt() gives 0 for text that is not a plain number, so a quoted or grouped signal would
        // fail here.
        EXPECT_GE(pola[0].toInt(), 512000);
        EXPECT_EQ(pola.mid(2, 16).join(QLatin1Char(',')),
                  QStringLiteral("\"10.5\",\"%\",\"23.15\",\"23.15\",\"24.00\",\"25.12\",\"100.00\",5,10,276,8,"
                                 "\"32.24\",-10,10,65535,300"));
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
}

TEST_F(OknoVexlor, NieudanyZapisPokazujeBladIPomiarTrwa)
{
    // A folder in the file's place: the file cannot be opened.
    QDir(core::stan.gKatalogDanych).mkdir(QStringLiteral("Recording.csv"));
    Otworz(15);
    static_cast<QCheckBox*>(Kontrolka("chkZapis"))->click();
    ASSERT_TRUE(Czekaj([&] { return !komunikaty.komunikaty.isEmpty(); }));
    // Only the beginning is compared, which leaves room for details after the fixed message.
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_p_064")));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    // The reading goes on; once the folder is gone the file is written.
    forma->Timer1()->stop();
    // The folder may be removed only when no reading is running, otherwise a recording attempt
    // could fall on either side of the removal.
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    QDir(core::stan.gKatalogDanych).rmdir(QStringLiteral("Recording.csv"));
    forma->Timer1()->start();
    // Header, separator and one reading: the failed attempts must not have made the window treat
    // the file as already started.
    ASSERT_TRUE(Czekaj([&] { return LiniePliku().size() >= 3; }));
}

// Stop is pressed while the tick is held up inside a wait for order 2. The tick must then give up
// after that wait, leaving later orders unsent, the concentration text unchanged and the recording
// empty.
TEST_F(OknoVexlor, StopWCzasieOczekiwaniaKonczyTikBezZapisu)
{
    UzyjTikow(20, 1);
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    Otworz(10);
    // Opening started the timer, so this press stops it. The counts below are then taken with no
    // exchange in progress.
    forma->Command7_Click();
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    static_cast<QCheckBox*>(Kontrolka("chkZapis"))->click();
    // The next order 2 answers late; Stop is pressed while the tick waits for it.
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, 1, 3, 30, 2}};
    // The counts are baselines: a rise in order 2 shows that the tick has reached its wait, and an
    // unchanged count for order 1, channel 1 shows that it went no further.
    const int wyniki = LiczbaRozkazow(2);
    const int kanal1 = LiczbaRozkazow(1, 1);
    const QString text10 = Pole("Text10");
    // The tick runs inside the event loop; Stop is pressed from there too.
    bool zatrzymany = false;
    // Declared after the flag its lambda captures by reference, so the timer is destroyed first
    // and cannot fire on a dead variable.
    QTimer straz;
    straz.setInterval(1);
    QObject::connect(&straz, &QTimer::timeout, [&] {
        if (!zatrzymany && forma->pracuje() && LiczbaRozkazow(2) > wyniki) {
            // The flag is set before the press, so a timeout arriving while Command7_Click runs
            // cannot press the button again, which would start the measurement anew.
            zatrzymany = true;
            forma->Command7_Click();
        }
    });
    straz.start();
    forma->Command7_Click();
    ASSERT_TRUE(Czekaj([&] { return zatrzymany; }));
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_FALSE(forma->Timer1()->isActive());
    // Nothing after the awaited order: no further readout, no recorded line.
    EXPECT_EQ(LiczbaRozkazow(1, 1), kanal1);
    EXPECT_EQ(Pole("Text10"), text10);
    // Recording is switched on, yet not even the header may be written for an interrupted tick.
    EXPECT_TRUE(LiniePliku().isEmpty());
    EXPECT_EQ(okno.statusy.value(okno.statusy.size() - 1), core::Tekst("TxtMDIG_043"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
}

// Starting the counter one below the maximum skips the long wait. Four ticks then show the bar at
// 1, 2, 3 and 4, with cell 8 read on the fourth. The fifth reads it again, hides the bar at its
// last value and returns the counter to 0.
TEST_F(OknoVexlor, OczekiwanieNaAmplitudy)
{
    Otworz(10);
    // With the timer stopped, the direct calls below are the only ticks, so each table row matches
    // exactly one.
    forma->Timer1()->stop();
    auto* pasek = static_cast<QProgressBar*>(Kontrolka("ProgressBar1"));
    forma->LicznikOdczytuAmplitud = pasek->maximum() - 1;
    struct Tik {
        bool widoczny;
        int wartosc;
        int odczytyKomorki8; // reads of cell 8 after this tick, counted from the start
    };
    const int przed = LiczbaRozkazow(17, 8, 0);
    const Tik tiki[] = {{true, 1, 0}, {true, 2, 0}, {true, 3, 0}, {true, 4, 1}, {false, 4, 2}};
    for (const Tik& t : tiki) {
        forma->OdczytCykliczny();
        // isVisibleTo() asks whether the bar would show if the window did, so the result does not
        // depend on the window being on screen.
        EXPECT_EQ(pasek->isVisibleTo(forma.get()), t.widoczny);
        EXPECT_EQ(pasek->value(), t.wartosc);
        EXPECT_EQ(LiczbaRozkazow(17, 8, 0) - przed, t.odczytyKomorki8);
    }
    EXPECT_EQ(forma->LicznikOdczytuAmplitud, 0);
}

// The calibration gas chosen from the list on a board that does not answer:
// after its question, one box, the write's own, with the link's trouble in it.
TEST_F(OknoVexlor, GazKalibracyjnyBezOdpowiedziJednoPudelko)
{
    Otworz();
    forma->Timer1()->stop();
    // The running reading must end before the board falls silent, or it could raise a box of its
    // own and spoil the count.
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    // The index chosen below must differ from the current one, because QComboBox signals no change
    // for the same index: 3 becomes 2, anything else becomes 3.
    auto* lista = static_cast<QComboBox*>(Kontrolka("cbCalibGasList"));
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    // Choosing from the list runs the write.
    lista->setCurrentIndex(lista->currentIndex() == 3 ? 2 : 3);
    // Box 0 is the question, answered with yes, and box 1 is the failed write. Both have appeared
    // by the time the index change returns.
    ASSERT_EQ(komunikaty.komunikaty.size(), 2) << Teksty().join(QLatin1Char('|')).toStdString();
    const QString tekst = komunikaty.komunikaty[1].tekst;
    EXPECT_TRUE(tekst.startsWith(core::Tekst("TxtMsg_p_006"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
    plyta->usterki.clear();
}

TEST_F(OknoVexlor, CichaPlytaZatrzymujePomiarJednymKomunikatem)
{
    Otworz(10);
    ASSERT_TRUE(komunikaty.komunikaty.isEmpty());
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    // Nobody presses Stop here: the window has to stop its own timer and finish the reading after
    // the missing reply.
    ASSERT_TRUE(Czekaj([&] { return !forma->Timer1()->isActive() && !forma->pracuje(); }));
    // The event loop runs on for a while so that a delayed second box would have the chance to
    // appear before the count.
    test::Pompuj(60);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka("Command1")->isEnabled());
    EXPECT_TRUE(Kontrolka("Command6")->isEnabled());
    EXPECT_EQ(Pole("Command7"), core::Tekst("frmSIR2_014"));
    // The board answers again: Start reconnects and measures.
    plyta->usterki.clear();
    komunikaty.komunikaty.clear();
    const QString x1 = Pole("Text1");
    forma->Command7_Click();
    EXPECT_TRUE(forma->Timer1()->isActive());
    ASSERT_TRUE(Czekaj([&] { return Pole("Text1") != x1; }));
    forma->Command7_Click();
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    // Nothing is being exchanged now, so the close is accepted at once, unlike a close during a
    // reading.
    EXPECT_TRUE(forma->close());
}

TEST_F(OknoVexlor, TikWCzasieWolnegoOdczytuNieZaczynaDrugiego)
{
    UzyjTikow(20, 1);
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    Otworz(5);
    // Every order answers late: ticks fall into the running reading. The
    // checks run from inside it, as the user's clicks would.
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, -1, 3, 25, -1}};
    const int przed = LiczbaRozkazow(1, 0);
    bool sprawdzone = false;
    int ramkiPrzed = 0, ramkiPo = 0;
    bool zamknieta = true;
    QTimer straz;
    straz.setInterval(1);
    QObject::connect(&straz, &QTimer::timeout, [&] {
        // The checks run once, and only after a new order for channel 0 has gone out while the
        // reading is still running, which places them inside its wait.
        if (sprawdzone || !forma->pracuje() || LiczbaRozkazow(1, 0) == przed)
            return;
        sprawdzone = true;
        ramkiPrzed = int(RamkiAnalizatora().size());
        forma->Timer1_Timer();
        // The frame count is taken directly before and after the call, so any order sent by a
        // nested reading would show as a difference.
        ramkiPo = int(RamkiAnalizatora().size());
        // close() returns false when the window puts the request off. The result is stored and
        // checked outside the callback.
        zamknieta = forma->close();
        forma->Command7_Click();
    });
    straz.start();
    ASSERT_TRUE(Czekaj([&] { return sprawdzone; }));
    straz.stop();
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    // A tick by hand started nothing; the close waited for the exchange (no
    // beep: it is owed) and then came.
    EXPECT_EQ(ramkiPo, ramkiPrzed);
    EXPECT_FALSE(zamknieta);
    EXPECT_EQ(okno.beepy, 0);
    // The flag drops when the postponed close is carried out, without a second request from the
    // test.
    EXPECT_TRUE(Czekaj([&] { return !ircal::stan.gFormaCzujnikaOtwarta; }));
    // One reading at a time: channel 0 is never asked twice before channel 5.
    QList<int> kanaly;
    // Byte 2 holds the order and byte 3 the channel; the length is tested first so that both
    // exist. Successive readings give 0, 5, 0, 5, while a nested one would give 0, 0.
    for (const QByteArray& r : RamkiAnalizatora())
        if (r.size() == 9 && quint8(r[2]) == 1 && (quint8(r[3]) == 0 || quint8(r[3]) == 5))
            kanaly.append(quint8(r[3]));
    for (int i = 1; i < kanaly.size(); ++i)
        EXPECT_FALSE(kanaly[i] == 0 && kanaly[i - 1] == 0) << i;
    EXPECT_TRUE(forma->close());
    EXPECT_FALSE(core::stan.gZajety);
}

// --- through the main window ---------------------------------------------------

namespace {

// Opens the board's window by the main window's own route, with the real window registrations and
// the analyzer described by the shipped configuration, instead of creating the form directly.
class OknoVexlorZOknaGlownego : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        ircal::Resetuj();
        // The registry is shared between tests, so it is emptied before the program's windows are
        // registered. In the opposite order nothing would be left to open.
        core::WyrejestrujWszystkieOkna();
        mainwindow::RejestrujOknaProgramu();
        QString blad;
        // A failed assertion here makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"),
                                             analizator, &blad))
            << blad.toStdString();
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* s : okno->ObszarMDI()->subWindowList())
            s->close();
        // No event loop runs at this point, so deferred deletions are carried out by hand. The
        // windows are gone before the port loses its responder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.ustawResponderKawalkow(nullptr);
        ircal::Resetuj();
        TestOkna::TearDown();
    }
    sim::Analizator analizator;
};

} // namespace

TEST_F(OknoVexlorZOknaGlownego, KalibracjaNaSlocie3OtwieraOknoNowszejPlyty)
{
    link::Polacz();
    ASSERT_FALSE(link::stan.gOffLine);
    Serwis(true);
    ASSERT_TRUE(okno->Option1(3)->isEnabled());
    okno->Option1(3)->setChecked(true);
    Wyzwol("mnuKalibracja");
    // The cast gives null both when no window was loaded and when another board's window was
    // opened under that name.
    auto* forma = qobject_cast<frmSensIR2ch_vexlor*>(core::ZaladowaneOkno(QStringLiteral("frmSensIR2ch_vexlor")));
    ASSERT_NE(forma, nullptr) << Teksty().join(QLatin1Char('|')).toStdString();
    // The form must sit in an MDI subwindow, not stand as a window of its own.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(forma->parentWidget()), nullptr);
    auto pole = [forma](const char* nazwa) { return forma->findChild<QLineEdit*>(QLatin1String(nazwa))->text(); };
    EXPECT_EQ(pole("Text6"), QStringLiteral("CO2"));
    // The prefix accepts 512 000 as well as a slightly higher value such as 512 035, since a
    // further reading may already have changed the signal.
    EXPECT_TRUE(pole("Text1").startsWith(QLatin1String("512 0"))) << pole("Text1").toStdString();
    EXPECT_EQ(pole("Text18"), QStringLiteral("40 000"));
    EXPECT_EQ(pole("Text14"), QStringLiteral("23.15"));
    EXPECT_TRUE(forma->Timer1()->isActive());
    // A 10 ms interval brings the next reading quickly; KPA stays empty until the thermostat has
    // been read.
    forma->Timer1()->setInterval(10);
    forma->Timer1()->start();
    EXPECT_TRUE(Czekaj([forma] { return forma->Termostat().KPA.has_value(); }));
    EXPECT_EQ(forma->Termostat().TargetTintX, QStringLiteral("25.12"));
    EXPECT_TRUE(Teksty().isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
    forma->Timer1()->stop();
    // A close during a reading would be put off, so the reading ends before TearDown closes the
    // window.
    EXPECT_TRUE(Czekaj([forma] { return !forma->pracuje(); }));
}

// The drift command pressed (twice) while the window's reading waits for a
// reply: the dialog's own reads would be refused inside that wait, so it
// opens once the reading's exchange has ended, not inside it, and once.
TEST_F(OknoVexlor, DialogOtwieraSiePoWymianieOdczytu)
{
    UzyjTikow(20, 1);
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    int otwarte = 0;
    bool otwartyWCzekaniu = false;
    // A counter stands in for the real dialog and notes whether the link was waiting at the moment
    // of opening. It refers to local variables, hence the removal at the end.
    core::RejestrujOkno(QStringLiteral("frmDryftTermiczny"), [&](const core::KontekstOtwarcia&) {
        ++otwarte;
        otwartyWCzekaniu = otwartyWCzekaniu || link::BiezaceLacze().czeka();
    });
    Otworz(5);
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, 1, 3, 25, -1}};
    const int przed = LiczbaRozkazow(1, 0);
    bool klikniety = false;
    bool wCzekaniu = false;
    // Starts at -1, so the expected 0 can only come from the callback having run.
    int otwartePoKliknieciu = -1;
    QTimer straz;
    straz.setInterval(1);
    QObject::connect(&straz, &QTimer::timeout, [&] {
        // Requires a link wait and a channel 0 order newer than the baseline, so the presses land
        // inside a timer reading and not in the opening.
        if (klikniety || !link::BiezaceLacze().czeka() || LiczbaRozkazow(1, 0) == przed)
            return;
        klikniety = true;
        wCzekaniu = link::BiezaceLacze().czeka();
        Kliknij("Command20");
        Kliknij("Command20");
        otwartePoKliknieciu = otwarte;
    });
    straz.start();
    ASSERT_TRUE(Czekaj([&] { return klikniety; }));
    straz.stop();
    ASSERT_TRUE(wCzekaniu);
    EXPECT_EQ(otwartePoKliknieciu, 0);
    ASSERT_TRUE(Czekaj([&] { return otwarte > 0; }));
    EXPECT_FALSE(otwartyWCzekaniu);
    // Waiting until no command is pending gives a second queued opening time to happen, so the
    // count of one below is final.
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje() && !link::PolecenieCzeka(); }));
    EXPECT_EQ(otwarte, 1);
    core::WyrejestrujOkno(QStringLiteral("frmDryftTermiczny"));
}
