// The newer IR board's window against the simulated analyzer: each writer's
// frames and read-back, values refused before the first order, a silent
// board that never gets a success message, the potentiometer wait with every
// command off, the amplitude wait ending in its re-read, the calibration gas,
// the date, the dialog buttons' after-steps, and the calibration-point
// screen: point reads, Capture's snapshot, CALIBRATE and the chart.

#include "okno_vexlor_fixture.h"
#include "../common/nieudany_zapis.h"

#include "core/messages.h"
#include "ircal/calrecord.h"
#include "ircal/eemap.h"
#include "ircal/ui/chartwindow.h"
#include "core/ui/windowregistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace vx;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Bajty;
using test::Czekaj;

namespace {

// Expected messages are looked up by key, so a changed wording does not break the tests.
QString T(const char* klucz) { return core::Tekst(klucz); }

// Builds a cell the way the board stores a signed 24-bit number: offset by 0x800000, low byte
// first, with a free fourth byte. For 1200 the sum is 0x8004B0, giving B0 04 80. The value must
// lie between -8388608 and 8388607.
sim::KomorkaEE O24(qint32 v, quint8 b3 = 0)
{
    const quint32 z = quint32(v + 0x800000);
    return {quint8(z & 0xFF), quint8((z >> 8) & 0xFF), quint8((z >> 16) & 0xFF), b3};
}

// Adds shortcuts for typing into boxes, choosing a gas and marking a place in the frame log, and
// cleans up the windows that a test can leave behind.
class ZapisyOknaVexlor : public test::OknoVexlor {
protected:
    // Runs the cleanup before the base class takes its own objects down.
    void TearDown() override
    {
        // The calibration and chart tests leave this window loaded. Left alone, it would be found
        // as already loaded by the next test.
        if (ircal::frmRaport* r = ircal::frmRaport::Zaladowana())
            delete r;
        // The registered openers hold references to local variables of the test that made them, so
        // they must not outlive it.
        core::WyrejestrujWszystkieOkna();
        OknoVexlor::TearDown();
    }
    // Loaded and stopped: the setting commands are on.
    void OtworzZatrzymane()
    {
        // The window opens with measuring on, and the settings commands are off in that state. The
        // click stops measuring, and the wait lets the current work finish before a test acts.
        Otworz(10);
        forma->Command7_Click();
        ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
        ASSERT_TRUE(Kontrolka("Command23")->isEnabled());
        // Drops the boxes shown so far, so that tests can count their own from zero. A failed
        // assertion above returns from this helper only and does not end the calling test.
        komunikaty.komunikaty.clear();
    }
    // Sets the text without pressing anything. The cast is unchecked, so the name must belong to a
    // line edit.
    void Wpisz(const char* pole, const QString& tekst) { static_cast<QLineEdit*>(Kontrolka(pole))->setText(tekst); }
    QComboBox* Gazy() { return static_cast<QComboBox*>(Kontrolka("cbCalibGasList")); }
    // Number of frames seen so far. Taken before an action and passed to Rozkazy, it limits the
    // check to the orders that the action caused.
    qsizetype Znacznik() const { return RamkiAnalizatora().size(); }
};

// The all-zero frame expected after the write orders, ahead of the read-back where there is one.
const QByteArray kPusty = Bajty({0, 0, 0, 0, 0, 0, 0});
// Order 17 reads a cell whose number is split low byte first: cell 268 becomes 12 and 1.
QByteArray Czytaj(int komorka) { return Bajty({17, komorka % 256, komorka / 256, 0, 0, 0, 0}); }

} // namespace

// Runs each writer on one open window and checks the frames sent, the boxes shown, the text read
// back and finally the memory of the simulated board.
TEST_F(ZapisyOknaVexlor, RamkiKazdegoZapisuIOdczytZwrotny)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> akcja;
        // Only a prefix is compared, so a writer may send more orders afterwards.
        QList<QByteArray> ramki; // the first frames after the action starts
        QStringList komunikaty;
        // Null when the action has no box to read back; the text check is then skipped.
        const char* pole;
        const char* tekst;
    };
    // Order 16 carries the cell low and high, the byte position and the value. DAC 4095 is 0x0FFF,
    // so 255 goes to byte 0 and 15 to byte 1. Frequency and width share cell 61 as bytes 0 and 1.
    // The O2 correction travels as a magnitude, -150 as 150, and butane, index 4, goes out as code
    // 84.
    const Przypadek przypadki[] = {
        {"DAC 4095", [&] { Wpisz("txtDAC", QStringLiteral("4095")); Kliknij("Command23"); },
         {Bajty({16, 4, 0, 0, 255, 0, 0}), Bajty({16, 4, 0, 1, 15, 0, 0}), Czytaj(4)}, {}, "txtDAC", "4095"},
        {"frequency 50", [&] { Wpisz("txtFreq", QStringLiteral("50")); Kliknij("Command26"); },
         {Bajty({16, 61, 0, 0, 50, 0, 0}), kPusty, Czytaj(61)}, {}, "txtFreq", "50"},
        {"width 200", [&] { Wpisz("txtWyp", QStringLiteral("200")); Kliknij("Command27"); },
         {Bajty({16, 61, 0, 1, 200, 0, 0}), kPusty, Czytaj(61)}, {}, "txtWyp", "200"},
        {"CO2 12", [&] { komunikaty.teksty = {QStringLiteral("12")}; Kliknij("Command13"); },
         {Bajty({18, 17, 0, 0, 12, 0, 0}), kPusty, Czytaj(17)}, {T("TxtMsg_p_036")}, "Text12", "12"},
        {"CH4 7", [&] { komunikaty.teksty = {QStringLiteral("7")}; Kliknij("Command8"); },
         {Bajty({18, 18, 0, 0, 7, 0, 0}), kPusty, Czytaj(18)}, {T("TxtMsg_p_063")}, "Text16", "7"},
        {"O2 -150", [&] { komunikaty.teksty = {QStringLiteral("-150")}; Kliknij("Command15"); },
         {Bajty({18, 19, 0, 0, 150, 0, 0}), kPusty, Czytaj(19)}, {T("TxtMsg_p_040")}, "Text3", "-150"},
        {"O2 0", [&] { komunikaty.teksty = {QStringLiteral("0")}; Kliknij("Command15"); },
         {Bajty({18, 19, 0, 0, 0, 0, 0}), kPusty, Czytaj(19)}, {T("TxtMsg_p_040")}, "Text3", "0"},
        {"butane", [&] { Gazy()->setCurrentIndex(4); },
         {Bajty({16, 12, 1, 1, 84, 0, 0}), Czytaj(268)}, {T("frmSIR2_038"), T("frmSIR2_039")}, nullptr, nullptr},
        {"zeroing", [&] { Kliknij("Command11"); }, {Bajty({5, 0, 0, 0x80, 0, 0, 0}), kPusty}, {T("TxtMsg_p_035")},
         nullptr, nullptr},
        {"zero removed", [&] { Kliknij("Command5"); }, {Bajty({20, 0, 0, 0, 0, 0, 0}), kPusty}, {T("TxtMsg_p_062")},
         nullptr, nullptr},
    };
    OtworzZatrzymane();
    for (const Przypadek& p : przypadki) {
        // The window and its message log are shared by all cases, so each case starts with an
        // empty log and a fresh mark.
        komunikaty.komunikaty.clear();
        const qsizetype od = Znacznik();
        p.akcja();
        ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); })) << p.nazwa;
        const QList<QByteArray> r = Rozkazy(od);
        // Checks the order of frames too: the read of the cell must come after its writes,
        // otherwise the box would show the old value.
        EXPECT_EQ(r.mid(0, p.ramki.size()), p.ramki) << p.nazwa;
        EXPECT_EQ(Teksty(), p.komunikaty) << p.nazwa;
        if (p.pole) {
            EXPECT_EQ(Pole(p.pole), QLatin1String(p.tekst)) << p.nazwa;
        }
        // A settings write must leave measuring stopped and the busy flag down, or the next case
        // would find its command disabled.
        EXPECT_FALSE(forma->Timer1()->isActive()) << p.nazwa;
        EXPECT_FALSE(core::stan.gZajety) << p.nazwa;
    }
    // Looks into the board itself, since correct frames alone do not prove the stored value: 255 +
    // 15 * 256 = 4095.
    EXPECT_EQ(plyta->komorka(4)[0], 255);
    EXPECT_EQ(plyta->komorka(4)[1], 15);
    EXPECT_EQ(plyta->komorka(61)[0], 50);
    // Frequency was written first and width second into the same cell, so finding both shows that
    // the second write left the other byte alone.
    EXPECT_EQ(plyta->komorka(61)[1], 200);
    EXPECT_EQ(plyta->komorka(17)[0], 12);
    EXPECT_EQ(plyta->komorka(268)[1], 84);
    // The choice lives in three places that must agree: the board cell, the index kept by the
    // window and the code kept in the settings.
    EXPECT_EQ(forma->IndeksGazuKalibracyjnego, 4);
    EXPECT_EQ(ircal::stan.nastawy.gKodGazuKalibracyjnego, 84);
}

// Each bad value must be caught before the first order goes out, so that nothing is left half
// written.
TEST_F(ZapisyOknaVexlor, ZlaWartoscNieWysylaNic)
{
    struct Przypadek {
        // Selects how the value is entered: typed into a named box, or queued as the answer to an
        // input box.
        const char* pole; // a box, or nullptr for an input box's answer
        const char* tekst;
        const char* przycisk;
        // Null means that no message is expected, which is the case for an empty answer.
        const char* klucz;
    };
    // Values sit just outside the limits: 4096 for the DAC, 51 for the frequency, 256 for one-byte
    // settings, 65536 for the gas corrections and 8388608, one above the largest signed 24-bit
    // number. A positive O2 correction has its own message, separate from the one for text that is
    // no valid number.
    const Przypadek przypadki[] = {
        {"txtDAC", "4096", "Command23", "TxtMsg_p_006"},   {"txtDAC", "-1", "Command23", "TxtMsg_p_006"},
        {"txtDAC", "abc", "Command23", "TxtMsg_p_006"},    {"txtFreq", "3", "Command26", "TxtMsg_p_006"},
        {"txtFreq", "51", "Command26", "TxtMsg_p_006"},    {"txtWyp", "256", "Command27", "TxtMsg_p_006"},
        {"txtPote(0)", "256", "Command21", "TxtMsg_p_006"}, {"txtPote(1)", "x", "Command21", "TxtMsg_p_006"},
        {"txtAmpli(0)", "8388608", "Command22(0)", "TxtMsg_p_006"},
        {"txtAmpli(1)", "-1", "Command22(1)", "TxtMsg_p_006"},
        {nullptr, "65536", "Command13", "TxtMsg_p_037"},  {nullptr, "many", "Command8", "TxtMsg_p_037"},
        // Not a whole number: refused before anything is written.
        {nullptr, "12.5", "Command13", "TxtMsg_p_037"},   {nullptr, "-3.5", "Command15", "TxtMsg_p_037"},
        {nullptr, "-65536", "Command15", "TxtMsg_p_037"}, {nullptr, "5", "Command15", "TxtMsg_p_038"},
        {nullptr, "", "Command13", nullptr},
    };
    OtworzZatrzymane();
    for (const Przypadek& p : przypadki) {
        komunikaty.komunikaty.clear();
        // The input box answer has to be queued before the click, because the handler asks for it
        // during the click.
        if (p.pole)
            Wpisz(p.pole, QLatin1String(p.tekst));
        else
            komunikaty.teksty = {QLatin1String(p.tekst)};
        const qsizetype od = Znacznik();
        Kliknij(p.przycisk);
        test::Pompuj(5);
        // An empty list means that not even a read went out, so the refusal comes before any
        // contact with the board.
        EXPECT_TRUE(Rozkazy(od).isEmpty()) << p.przycisk << " " << p.tekst;
        if (p.klucz) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.przycisk << " " << p.tekst;
            EXPECT_EQ(komunikaty.komunikaty[0].tekst, T(p.klucz));
        } else {
            // An empty answer counts as giving up: nothing is sent and nothing is reported.
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        }
        EXPECT_FALSE(forma->Timer1()->isActive()) << p.przycisk;
    }
}

// Starts every kind of write against a board that gives no reply and checks what the user is told.
TEST_F(ZapisyOknaVexlor, CichaPlytaNieDajeSukcesu)
{
    const struct {
        const char* nazwa;
        std::function<void()> akcja;
    } akcje[] = {
        {"DAC", [&] { Wpisz("txtDAC", QStringLiteral("100")); Kliknij("Command23"); }},
        {"frequency", [&] { Wpisz("txtFreq", QStringLiteral("10")); Kliknij("Command26"); }},
        {"width", [&] { Wpisz("txtWyp", QStringLiteral("10")); Kliknij("Command27"); }},
        {"potentiometers", [&] { forma->TikiPotencjometrow = 2; Kliknij("Command21"); }},
        {"amplitude", [&] { Wpisz("txtAmpli(0)", QStringLiteral("1000")); Kliknij("Command22(0)"); }},
        {"CO2", [&] { komunikaty.teksty = {QStringLiteral("10")}; Kliknij("Command13"); }},
        {"O2", [&] { komunikaty.teksty = {QStringLiteral("-10")}; Kliknij("Command15"); }},
        {"gas", [&] { Gazy()->setCurrentIndex(1); }},
        {"zeroing", [&] { Kliknij("Command11"); }},
        {"zero removed", [&] { Kliknij("Command5"); }},
    };
    // The messages that claim a completed write. Questions asked beforehand are not in the list,
    // so they may still appear.
    const QStringList sukcesy{T("TxtMsg_p_035"), T("TxtMsg_p_036"), T("TxtMsg_p_040"), T("TxtMsg_p_062"),
                              T("frmSIR2_039")};
    OtworzZatrzymane();
    // Set after the window has loaded and stopped, because both need a board that answers.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    for (const auto& a : akcje) {
        // Cleared for each action, so that an offline flag left by the previous failure cannot
        // stop this one before it tries to write.
        link::stan.gOffLine = false;
        komunikaty.komunikaty.clear();
        a.akcja();
        ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); })) << a.nazwa;
        ASSERT_FALSE(komunikaty.komunikaty.isEmpty()) << a.nazwa;
        // Looks at every box and not just the last one, since a success message followed by an
        // error would be wrong too.
        for (const auto& k : komunikaty.komunikaty)
            EXPECT_FALSE(sukcesy.contains(k.tekst)) << a.nazwa << ": " << k.tekst.toStdString();
        // A question may come first, as with the gas, but the final box has to report the failure.
        EXPECT_EQ(komunikaty.komunikaty.last().ikona, core::Ikona::Krytyczna) << a.nazwa;
        EXPECT_FALSE(forma->Timer1()->isActive()) << a.nazwa;
        // A failed amplitude write must not start the countdown to the later re-read, as there is
        // nothing to verify.
        EXPECT_EQ(forma->LicznikOdczytuAmplitud, 0) << a.nazwa;
    }
}

// Each setting saved from a typed box, the save made to fail: every box of
// the window keeps its text, no filler, one box.
TEST_F(ZapisyOknaVexlor, NieudanyZapisZostawiaWpisanePola)
{
    OtworzZatrzymane();
    // Shortens the wait after the potentiometer write, which would otherwise be repeated at full
    // length for each simulated failure.
    forma->TikiPotencjometrow = 2;
    // The potentiometer command saves two boxes at once, so each entry carries a list. The start
    // values leave room above them, because the attempt number is added.
    const struct {
        const char* przycisk;
        std::vector<std::pair<const char*, int>> pola; // box and a value it can hold
    } nastawy[] = {
        {"Command23", {{"txtDAC", 1500}}},
        {"Command26", {{"txtFreq", 20}}},
        {"Command27", {{"txtWyp", 90}}},
        {"Command21", {{"txtPote(0)", 40}, {"txtPote(1)", 50}}},
    };
    for (const auto& n : nastawy) {
        // Describes the window to the shared check: its name, how to reach it, how to fill it, how
        // to save and which button does it. The window and the button are given as functions, so
        // they are looked up when needed.
        const test::OknoZapisu o{QLatin1String(n.przycisk), [this] { return static_cast<QWidget*>(forma.get()); },
                                 [this, &n](int k) {
                                     // A different k gives different text, so a box that still
                                     // holds an earlier attempt's value is told apart from one
                                     // that kept the latest.
                                     for (const auto& [pole, wartosc] : n.pola)
                                         Wpisz(pole, QString::number(wartosc + k));
                                 },
                                 [this, &n] {
                                     Kliknij(n.przycisk);
                                     ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
                                 },
                                 [this, &n] { return static_cast<QAbstractButton*>(Kontrolka(n.przycisk)); }};
        test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, plyta, -1), komunikaty);
    }
    // The date of manufacture not written: the settings typed meanwhile stay
    // (nothing is read into the window), and one box says so. (A refused
    // write asks whether to stop writing: a question of its own.)
    test::OknoZapisu data{QStringLiteral("Command24"), [this] { return static_cast<QWidget*>(forma.get()); },
                          [this](int k) {
                              // The date has no box of its own to type in, so two unrelated
                              // settings are filled to show that the failed date write does not
                              // overwrite them.
                              Wpisz("txtDAC", QString::number(1500 + k));
                              Wpisz("txtFreq", QString::number(20 + k));
                          },
                          [this] {
                              // Queued on each attempt, because the click asks for confirmation
                              // and writes only after Yes.
                              komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
                              Kliknij("Command24");
                              ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
                          },
                          [this] { return static_cast<QAbstractButton*>(Kontrolka("Command24")); }};
    // Allows for the confirmation question, so that it is not counted as a second failure box.
    data.pytania = 1;
    test::SprawdzNieudaneZapisy(data, test::AwarieZapisu(port, analizator, nullptr, -1), komunikaty);
}

// First samples the controls during the wait after a successful write, then repeats the write with
// a board that does not accept it.
TEST_F(ZapisyOknaVexlor, PotencjometryCzekajaZWylaczonymiPoleceniami)
{
    OtworzZatrzymane();
    // The wait has to be long against the 3 ms guard below: about 150 ms leaves room for some
    // fifty samples, of which ten are required.
    forma->TikiPotencjometrow = 150; // 1-ms ticks
    Wpisz("txtPote(0)", QStringLiteral("10"));
    Wpisz("txtPote(1)", QStringLiteral("20"));
    int sprawdzenia = 0;
    QStringList wlaczone;
    // The click returns only after the wait, so the controls cannot be inspected from the next
    // line. This timer fires inside the event loop that runs during the click.
    QTimer straz;
    straz.setInterval(3);
    // Samples count only while the block is on. Before and after it the buttons are rightly
    // enabled and would give false alarms.
    QObject::connect(&straz, &QTimer::timeout, [&] {
        if (!forma->blokada())
            return;
        ++sprawdzenia;
        // Goes through every push button of the window instead of a fixed list, so a button added
        // later is covered as well.
        for (auto* b : forma->findChildren<QPushButton*>())
            if (b->isEnabled())
                wlaczone.append(b->objectName());
        if (Gazy()->isEnabled())
            wlaczone.append(QStringLiteral("cbCalibGasList"));
    });
    straz.start();
    const qsizetype od = Znacznik();
    Kliknij("Command21");
    straz.stop();
    // Guards against an empty pass: without samples the list of enabled controls would be empty
    // too.
    EXPECT_GE(sprawdzenia, 10);
    wlaczone.removeDuplicates();
    EXPECT_TRUE(wlaczone.isEmpty()) << wlaczone.join(QLatin1Char(' ')).toStdString();
    // Both bytes of cell 7 are written before the single read that checks them.
    EXPECT_EQ(Rozkazy(od).mid(0, 4), (QList<QByteArray>{Bajty({16, 7, 0, 0, 10, 0, 0}), Bajty({16, 7, 0, 1, 20, 0, 0}),
                                                        kPusty, Czytaj(7)}));
    EXPECT_EQ(Pole("txtPote(0)"), QStringLiteral("10"));
    EXPECT_EQ(Pole("txtPote(1)"), QStringLiteral("20"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
    // Written and confirmed: measuring is switched on, Start/Stop usable again.
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(Kontrolka("Command7")->isEnabled());
    EXPECT_TRUE(Kontrolka("cmdKalibruj(1)")->isEnabled());
    // The board keeps other values: the box keeps what was typed, the
    // failure is named and measuring stays off.
    forma->Command7_Click();
    // Measuring was switched on by the successful write, so it has to be stopped before the second
    // attempt.
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    forma->TikiPotencjometrow = 2;
    // The fault concerns cell 7 only, so the board still answers and the mismatch shows up at the
    // read-back.
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety, 7}};
    Wpisz("txtPote(0)", QStringLiteral("30"));
    Kliknij("Command21");
    // The board still holds 10 at this point, so the box must not be refilled from the read-back.
    EXPECT_EQ(Pole("txtPote(0)"), QStringLiteral("30"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(T("TxtMsg_p_006")));
    // The message ends with the number of the cell that failed to verify.
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.endsWith(QLatin1String(" 7")));
    EXPECT_FALSE(forma->Timer1()->isActive());
}

// An amplitude is verified late: the write starts a countdown on the measuring timer, and the cell
// is read again when it runs out. The two rounds differ in whether the board changes the value in
// between.
TEST_F(ZapisyOknaVexlor, AmplitudaSprawdzanaPoOczekiwaniu)
{
    for (const bool zmieniona : {false, true}) {
        OtworzZatrzymane();
        // The countdown is driven by this timer, so a 5 ms interval keeps the test short.
        forma->Timer1()->setInterval(5);
        auto* pasek = static_cast<QProgressBar*>(Kontrolka("ProgressBar1"));
        Wpisz("txtAmpli(1)", QStringLiteral("1000"));
        const qsizetype od = Znacznik();
        Kliknij("Command22(1)");
        // The amplitude goes out as one order: 1000 + 0x800000 is 0x8003E8, sent as E8 03 80. Then
        // 0x55 is put into byte 3 of cell 7, and the zero frame closes the sequence.
        EXPECT_EQ(Rozkazy(od).mid(0, 3), (QList<QByteArray>{Bajty({19, 9, 0, 0xE8, 0x03, 0x80, 0x00}),
                                                            Bajty({16, 7, 0, 3, 0x55, 0, 0}), kPusty}));
        EXPECT_EQ(plyta->komorka(7)[3], 0x55);
        EXPECT_TRUE(forma->Timer1()->isActive());
        // The countdown starts at 4 with an empty progress bar, before any timer tick has been
        // handled.
        EXPECT_EQ(forma->LicznikOdczytuAmplitud, 4);
        // isVisibleTo asks whether the bar would be seen if the window were, so the check does not
        // depend on the window being on screen.
        EXPECT_TRUE(pasek->isVisibleTo(forma.get()));
        EXPECT_EQ(pasek->value(), 0);
        // The board's regulation moves the amplitude during the wait.
        if (zmieniona)
            plyta->ustawKomorke(9, O24(1200));
        // Waits for both signs of the end, the counter at zero and the bar hidden, before looking
        // at the result.
        ASSERT_TRUE(Czekaj([&] { return forma->LicznikOdczytuAmplitud == 0 && !pasek->isVisibleTo(forma.get()); }));
        test::Pompuj(10);
        // Measuring would go on by itself, so the timer is stopped first and the running work is
        // then allowed to finish.
        forma->Timer1()->stop();
        ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
        // Unlike the potentiometers, a mismatch here puts the board's own value, 1200, into the
        // box, and the message ends with cell 9.
        if (zmieniona) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1);
            EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(T("TxtMsg_p_006")));
            EXPECT_TRUE(komunikaty.komunikaty[0].tekst.endsWith(QLatin1String(" 9")));
            EXPECT_EQ(Pole("txtAmpli(1)"), QStringLiteral("1200"));
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Pole("txtAmpli(1)"), QStringLiteral("1000"));
        }
        // Destroys the window so that the next round opens a new one with a fresh counter and
        // timer.
        forma.reset();
    }
}

// Choosing an entry asks at once. After No the list must return to the old entry, and that return
// must not be taken for a new choice.
TEST_F(ZapisyOknaVexlor, GazKalibracyjnyNieCofaBezDrugiegoPytania)
{
    OtworzZatrzymane();
    // The board starts with code 83, which is index 3. The test needs to start from an entry other
    // than the one it picks.
    ASSERT_EQ(Gazy()->currentIndex(), 3);
    komunikaty.odpowiedzi = {Odpowiedz::Nie};
    const qsizetype od = Znacznik();
    Gazy()->setCurrentIndex(1);
    EXPECT_EQ(Gazy()->currentIndex(), 3);
    // Exactly one question. Putting the index back in code changes the list again and would ask a
    // second time if that change were not ignored.
    EXPECT_EQ(Teksty(), QStringList{T("frmSIR2_038")});
    EXPECT_EQ(komunikaty.komunikaty[0].przyciski, core::Przyciski::TakNie);
    EXPECT_TRUE(Rozkazy(od).isEmpty());
    EXPECT_EQ(plyta->komorka(268)[1], 83);
}

// Three answers are possible and only Yes may write. No and Cancel are both tried, since either
// could be mistaken for consent.
TEST_F(ZapisyOknaVexlor, DataTylkoPoTak)
{
    OtworzZatrzymane();
    for (const Odpowiedz o : {Odpowiedz::Nie, Odpowiedz::Anuluj}) {
        komunikaty.odpowiedzi = {o};
        const qsizetype od = Znacznik();
        Kliknij("Command24");
        EXPECT_TRUE(Rozkazy(od).isEmpty());
    }
    EXPECT_EQ(komunikaty.komunikaty[0].tekst,
              QStringLiteral("Do you want to change the date of manufacture for this module?"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("Date of manufacture"));
    EXPECT_EQ(komunikaty.komunikaty[0].przyciski, core::Przyciski::TakNieAnuluj);
    // Removes the two refused questions, so that the count at the end covers the accepted run
    // alone.
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {Odpowiedz::Tak};
    Kliknij("Command24");
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    // The date is stored as a day number in two bytes, low byte first, in cell 1.
    const int dzis = ircal::NumerDnia(QDate::currentDate());
    EXPECT_EQ(plyta->komorka(1)[0], dzis % 256);
    EXPECT_EQ(plyta->komorka(1)[1], dzis / 256);
    EXPECT_EQ(Pole("Command24"), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    // The only box is the question itself: a successful date write is not announced.
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
}

TEST_F(ZapisyOknaVexlor, PrzyciskiDialogowPoZamknieciu)
{
    int otwarte = 0;
    QString wywolujaca;
    // Wraps a step into an opener. The step is copied, because the parameter is gone when the
    // opener runs, while the counter and the caller name are shared by reference.
    const auto dialog = [&](std::function<void()> krok) {
        return [&, krok](const core::KontekstOtwarcia&) {
            ++otwarte;
            // The caller may be passed as a pointer or as a name alone, so the name is used when
            // the pointer is null.
            wywolujaca = core::stan.gFormaWywolujaca ? core::stan.gFormaWywolujaca->objectName()
                                                     : core::stan.gNazwaFormyWywolujacej;
            krok();
        };
    };
    // Changes the settings in memory and not the board, so the new text has to come from there.
    core::RejestrujOkno(QStringLiteral("frmPressAtm_vx2"), dialog([] {
                                  ircal::stan.nastawy.gCisnienieAtm = 10132;
                                  ircal::stan.nastawy.gCisnienieZablokowane = false;
                              }));
    // This one changes the board and not the settings, so the window must read cell 3 again to
    // show the new number.
    core::RejestrujOkno(QStringLiteral("frmSerialIR"), dialog([&] { plyta->ustawKomorke(3, quint32(777)); }));
    core::RejestrujOkno(QStringLiteral("frmZeroShift"), dialog([&] { plyta->ustawKomorke(60, quint32(55)); }));
    core::RejestrujOkno(QStringLiteral("FrmDividerIR"), dialog([] {}));
    OtworzZatrzymane();
    Kliknij("Command28");
    // The expected text uses the regional decimal separator, so the check holds on machines with
    // other locales.
    EXPECT_EQ(Pole("Text25"), core::TekstLiczbyRegionalny(1013.2, 1));
    Kliknij("Command16");
    EXPECT_EQ(wywolujaca, QStringLiteral("frmSensIR2ch_vexlor"));
    // The serial number is padded with zeros to eight digits.
    EXPECT_EQ(Pole("Text13"), QStringLiteral("00000777"));
    Kliknij("Command17");
    EXPECT_EQ(Pole("txtZeroShift"), QStringLiteral("55"));
    // The caller must be cleared after closing, or the pointer could outlast the window it names.
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
    Kliknij("Command10");
    EXPECT_EQ(wywolujaca, QStringLiteral("frmSensIR2ch_vexlor"));
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
    EXPECT_EQ(otwarte, 4);
    // The range dialog pauses measuring and restores it.
    core::RejestrujOkno(QStringLiteral("frmZakresIR"), dialog([&] {
                                  // Checked from inside the opener, the only moment when the pause
                                  // can be seen.
                                  EXPECT_FALSE(forma->Timer1()->isActive());
                                  EXPECT_FALSE(core::stan.gZajety);
                              }));
    // Turns measuring on first, as otherwise there would be nothing to pause or restore.
    forma->Command7_Click();
    forma->Command6_Click();
    EXPECT_EQ(otwarte, 5);
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
}

// --- calibration-point screen -------------------------------------------------

TEST_F(ZapisyOknaVexlor, OdczytPunktowAktywnychIFabrycznych)
{
    // Cells 20, 40 and 80 begin the gas, X1 and X2 values of the active points, and 100 the gas of
    // the factory points. A point's cell is the base plus its number less one, so 21, 41, 81 and
    // 101 belong to point 2.
    plyta->ustawKomorke(20, O24(5, 255)); // point 1 not in use, gas 5
    plyta->ustawKomorke(40, O24(1669675));
    plyta->ustawKomorke(21, O24(2500));
    plyta->ustawKomorke(41, O24(1923157));
    plyta->ustawKomorke(81, O24(1700000));
    plyta->ustawKomorke(101, O24(5000, 255));
    OtworzZatrzymane();
    // Set against what the factory cell says, whose fourth byte is 255, so that a read which
    // touched the flags would be noticed.
    ircal::stan.gAktywnePunkty(ircal::kRodzajFabryczny, 2) = true;
    forma->Command3_Click();
    // Row 1 is forced to zero gas and in use, although its cell holds 5 and is marked unused. Gas
    // is shown divided by 10000, so 2500 reads 0.25. Row 3 has blank cells: FF FF FF less the
    // offset is 8388607.
    const std::pair<const char*, const char*> aktywne[] = {
        {"txtStezenie(1)", "0"},    {"Text2(1)", "1 669 675"},     {"txtStezenie(2)", "0.25"},
        {"Text2(2)", "1 923 157"},  {"Text21(2)", "1 700 000"},    {"txtStezenie(3)", "838.8607"},
        {"Text2(3)", "8 388 607"},  {"Text21(3)", "8 388 607"}};
    for (const auto& [pole, tekst] : aktywne)
        EXPECT_EQ(Pole(pole), QLatin1String(tekst)) << pole;
    auto zaznaczony = [&](int i) {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid throughout the call.
        return static_cast<QCheckBox*>(Kontrolka(QStringLiteral("Check2(%1)").arg(i).toLatin1().constData()))->isChecked();
    };
    EXPECT_TRUE(zaznaczony(1));
    EXPECT_TRUE(zaznaczony(2));
    EXPECT_FALSE(zaznaczony(3));
    // The flags in the shared state must match the check boxes, including the forced first point.
    EXPECT_TRUE(ircal::stan.gAktywnePunkty(ircal::kRodzajPlyty, 1));
    EXPECT_TRUE(ircal::stan.gAktywnePunkty(ircal::kRodzajPlyty, 2));
    EXPECT_FALSE(ircal::stan.gAktywnePunkty(ircal::kRodzajPlyty, 3));
    EXPECT_FALSE(core::stan.gZajety);
    // The factory read fills the rows and leaves every flag alone.
    const auto flagi = ircal::stan.gAktywnePunkty;
    forma->Command14_Click();
    EXPECT_EQ(Pole("txtStezenie(2)"), QStringLiteral("0.5"));
    // The box now follows the factory cell while the flag for point 2 stays set, so after this
    // read the two deliberately differ.
    EXPECT_FALSE(zaznaczony(2));
    EXPECT_TRUE(zaznaczony(1));
    EXPECT_EQ(ircal::stan.gAktywnePunkty, flagi);
    // Neither of these reads stands in for the one the chart makes, so the chart will still read
    // the board.
    EXPECT_FALSE(ircal::stan.gPunktyKalOdczytane);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
}

TEST_F(ZapisyOknaVexlor, OdczytPunktowZPlytaMilknacaWPolowie)
{
    plyta->ustawKomorke(20, O24(5, 255));
    OtworzZatrzymane();
    // Set after loading, so that only the point read meets the silence. X1 cells start at 40,
    // which makes 45 the sixth point.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza, 45}}; // X1 of point 6
    forma->Command3_Click();
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    // Row 1 is not forced after a broken read; row 6 stopped after its gas.
    EXPECT_EQ(Pole("txtStezenie(1)"), QStringLiteral("0.0005"));
    EXPECT_EQ(Pole("Text2(5)"), QStringLiteral("8 388 607"));
    EXPECT_EQ(Pole("txtStezenie(6)"), QString());
    EXPECT_EQ(Pole("Text2(6)"), QString());
    // Rows that were not reached must be empty and unchecked, so old values cannot be taken for
    // fresh ones.
    for (int i = 7; i <= 11; ++i) {
        EXPECT_EQ(Pole(QStringLiteral("Text21(%1)").arg(i).toLatin1().constData()), QString()) << i;
        EXPECT_FALSE(static_cast<QCheckBox*>(Kontrolka(QStringLiteral("Check2(%1)").arg(i).toLatin1().constData()))
                         ->isChecked());
    }
    EXPECT_FALSE(static_cast<QCheckBox*>(Kontrolka("Check2(1)"))->isChecked());
    // The failed read must also release the busy flag and give the command back, or the user could
    // not try again.
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka("Command3")->isEnabled());
}

TEST_F(ZapisyOknaVexlor, CaptureZapisujePlikPunktowWKataloguDanych)
{
    // The name is built from the board's serial number, and the file belongs in the data
    // directory.
    const QString plik = QDir(core::stan.gKatalogDanych).filePath(QStringLiteral("Tymczas_24110592.csv"));
    // Reads the file anew on each call, since it is written twice. A missing file gives an empty
    // list, and the empty part after the last line break is dropped.
    const auto linie = [&] {
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList{};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    Otworz(10);
    // Right after the load the other rows hold "------": the snapshot stops there.
    ircal::stan.gX1Biezacy = 1234567;
    // Values unlike the stored ones, so their presence in the file shows that Capture takes the
    // current signals.
    ircal::stan.gX2Biezacy = 1700001;
    Kliknij("cmdKalibruj(1)");
    EXPECT_EQ(Pole("Text2(1)"), QStringLiteral("1 234 567"));
    // The status names the file as an error because the second row is not numeric. The first row
    // has already been written and stays in the file.
    EXPECT_EQ(okno.statusy.value(okno.statusy.size() - 1), QStringLiteral("ERROR: Tymczas_24110592.csv"));
    EXPECT_EQ(linie(), (QStringList{QStringLiteral("CALIBRATION POINTS"), QStringLiteral("#, Gas, , X1i, , X2i, ,K1i, ,Active"),
                                    QStringLiteral("1, 0, ppm,1234567, uV,1700001, uV,0, uV, -")}));
    // Every row a number: the whole snapshot, per-cent gas in ppm.
    forma->Command7_Click();
    ASSERT_TRUE(Czekaj([&] { return !forma->pracuje(); }));
    // This fills the rows with numbers but is a settings command, hence the stop before it and the
    // restart before the next capture.
    Kliknij("Command2");
    Wpisz("txtStezenie(2)", QStringLiteral("0.25"));
    forma->Command7_Click();
    // Gives the K1i column of row 2 a recognisable value, as the other rows hold 0 there.
    ircal::stan.gPunktyAproks(2, 2) = 4321;
    forma->cmdKalibruj_Click(2);
    const QStringList l = linie();
    // A title, a heading line and eleven points.
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(l[2], QStringLiteral("1, 0, ppm,1669675, uV,1700000, uV,0, uV, X"));
    // The 0.25 typed in per cent is written as 2500 ppm. X1 is compared with the live value,
    // because measuring was restarted and may have replaced the number set earlier.
    EXPECT_EQ(l[3].left(l[3].indexOf(QLatin1String(" uV,"))), QStringLiteral("2, 2500, ppm,") + QString::number(ircal::stan.gX1Biezacy) + QStringLiteral(","));
    EXPECT_TRUE(l[3].endsWith(QLatin1String(", uV,4321, uV, X")));
    EXPECT_EQ(l[12], QStringLiteral("11, 100000, ppm,2665375, uV,1700000, uV,0, uV, X"));
    // Capture must not fall back to the working directory of the program.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("Tymczas_24110592.csv"))));
}

TEST_F(ZapisyOknaVexlor, ZaznaczenieWskazujeSygnalNieBedacyLiczba)
{
    Otworz(10);
    // Keyboard focus needs a window that is shown and active, which is why this test displays it.
    forma->show();
    auto* check = static_cast<QCheckBox*>(Kontrolka("Check2(4)"));
    forma->activateWindow();
    check->click();
    test::Pompuj(5);
    EXPECT_TRUE(Kontrolka("Text21(4)")->hasFocus());
    // The whole placeholder is selected, so typing replaces it at once.
    EXPECT_EQ(static_cast<QLineEdit*>(Kontrolka("Text21(4)"))->selectedText(), QStringLiteral("------"));
    forma->hide();
}

// Runs the complete calibration from the button to the stored curve, then checks the board, the
// settings, the files and the state of the window.
TEST_F(ZapisyOknaVexlor, KalibracjaDochodziDoSilnikaIZapisujeKrzywa)
{
    OtworzZatrzymane();
    // Calibration needs numbers in the rows, and this command supplies them.
    Kliknij("Command2");
    // Start/Stop stays off for the whole run.
    int sprawdzenia = 0;
    // Latches to true if Start/Stop is enabled or the busy flag drops at any sample, so even a
    // short gap during the run is remembered.
    bool start = false;
    QTimer straz;
    straz.setInterval(5);
    // The click returns after the whole run, so the sampling has to happen from a timer while
    // events are being handled.
    QObject::connect(&straz, &QTimer::timeout, [&] {
        if (!forma->pracuje())
            return;
        ++sprawdzenia;
        start = start || Kontrolka("Command7")->isEnabled() || !core::stan.gZajety;
    });
    straz.start();
    const qsizetype od = Znacznik();
    Kliknij("Command4");
    straz.stop();
    // Without at least one sample the next check would prove nothing.
    EXPECT_GT(sprawdzenia, 0);
    EXPECT_FALSE(start);
    EXPECT_GT(Rozkazy(od).size(), 500);
    // The curve is in the board and equals the table computed.
    for (int r = 0; r < 256; r += 17)
        EXPECT_EQ(plyta->komorka(768 + r), O24(ircal::stan.gTabKal(ircal::kKolumnaObliczona, r))) << r;
    // The table fills cells 768 to 1023. The last one must not be blank, which would mean that the
    // write stopped early.
    EXPECT_NE(plyta->komorka(1023), (sim::KomorkaEE{255, 255, 255, 255}));
    // The X2 reference matches the 1700000 that Command2 puts into the first row.
    EXPECT_EQ(ircal::stan.nastawy.gX2Odniesienia, 1700000);
    EXPECT_TRUE(QFile::exists(QDir(core::stan.gKatalogDanych)
                                  .filePath(ircal::NazwaPlikuRekorduKalibracji(QStringLiteral("24110592")))));
    // Other boxes may appear along the way, so the success message only has to be among them.
    EXPECT_TRUE(Teksty().contains(T("TxtMsg_p_058"))) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka("Command7")->isEnabled());
    EXPECT_TRUE(Kontrolka("Command4")->isEnabled());
    // The run leaves the report window open, and TearDown deletes it.
    ASSERT_NE(ircal::frmRaport::Zaladowana(), nullptr);
}

TEST_F(ZapisyOknaVexlor, KalibracjaBezLiczbyWX2PierwszegoWiersza)
{
    OtworzZatrzymane();
    Kliknij("Command2");
    // Only this cell is spoiled while the others stay numeric, so the refusal can be traced to it.
    Wpisz("Text21(1)", QStringLiteral("------"));
    const qsizetype od = Znacznik();
    Kliknij("Command4");
    // The conversion has to fail before the first order, so the old curve on the board stays
    // untouched.
    EXPECT_TRUE(Rozkazy(od).isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QLatin1String("SensorCalibration")));
    // Leaving on the error path must also undo the busy state, or Start/Stop would remain
    // disabled.
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka("Command7")->isEnabled());
}

// The first click reads the board and opens the chart. The second must reuse both the data and the
// window.
TEST_F(ZapisyOknaVexlor, WykresCzytaPlyteRazNaZaladowanie)
{
    OtworzZatrzymane();
    qsizetype od = Znacznik();
    Kliknij("Command18");
    // A lower bound, so that extra orders around the table read do not break the test.
    EXPECT_GE(Rozkazy(od).size(), 512);
    EXPECT_TRUE(ircal::stan.gPunktyKalOdczytane);
    ircal::frmRaport* wykres = ircal::frmRaport::Zaladowana();
    ASSERT_NE(wykres, nullptr);
    EXPECT_TRUE(wykres->Check1(1)->isChecked());
    EXPECT_TRUE(wykres->isVisible());
    // A new mark, so that the long first read is not counted against the second click.
    od = Znacznik();
    Kliknij("Command18");
    EXPECT_TRUE(Rozkazy(od).isEmpty());
    // The same pointer shows that the loaded window was brought back and not replaced.
    EXPECT_EQ(ircal::frmRaport::Zaladowana(), wykres);
}
