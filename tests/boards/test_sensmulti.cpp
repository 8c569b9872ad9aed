// frmSensMulti and frmO2Correction against the simulated multi-sensor board.

#include "multi_fixture.h"
#include "jedno_pudelko.h"
#include "../common/nieudany_zapis.h"

#include "boards/state.h"
#include "core/codes.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

namespace vx::test {
namespace {

using OknoMulti = TestOknaMulti;
namespace m = boards::multi;

// The cells are put into the simulated board before the window opens, then one odczytPelny call
// has to carry them into three places checked below: the controls, the form's own fields and the
// shared boards::stan tables that other code reads.
TEST_F(OknoMulti, OdczytWypelniaKontrolkiPolaIPamiec)
{
    // KomorkaBloku steps by 16 cells per channel: the later tests find channel 3 at 304, channel 4
    // at 320 and channel 5 at 336, which gives 256 + 16 * channel. Byte 0 of the first cell holds
    // the type that decides the tick box.
    Plyta().ustawKomorke(boards::KomorkaBloku(3), sim::KomorkaEE{0, 0, 0, 1});   // type 0: off
    Plyta().ustawKomorke(boards::KomorkaBloku(8), sim::KomorkaEE{254, 0, 0, 0}); // 254: on
    // Byte 0 (10) comes back as gTypGazu[7] and byte 2 (7) selects the unit, so both columns of
    // labels for channel 7 read "%" while channel 6 stays in ppm.
    Plyta().ustawKomorke(boards::KomorkaBloku(7), sim::KomorkaEE{10, 0, 7, 0});  // unit 7: %
    Plyta().ustawKomorke(61, sim::KomorkaEE{5, 0, 0, 0});                     // range 5: "20.95%", red
    // Cell 348 is 336 + 12, so it lies inside channel 5's own block, and the rounder is its byte
    // 1. The value 3 matches no list entry, which is why the list has to show "---" with index -1.
    Plyta().ustawKomorke(348, sim::KomorkaEE{10, 3, 0, 0});                   // rounder 3: "---"
    Otworz();
    EXPECT_TRUE(forma->odczytPelny());
    EXPECT_EQ(RamkiRozkazu(9).size(), 1);
    EXPECT_FALSE(Kratka(3)->isChecked());
    EXPECT_TRUE(Kratka(8)->isChecked());
    EXPECT_TRUE(Kratka(0)->isChecked());
    EXPECT_EQ(Pole(QStringLiteral("lblVersion")), QStringLiteral("Module software version: 19.2"));
    // isVisibleTo asks whether the frame would show if the form were shown, so the check does not
    // depend on the test window being on screen.
    EXPECT_FALSE(forma->findChild<QWidget*>(QStringLiteral("Frame6"))->isVisibleTo(forma.get()));
    EXPECT_EQ(Pole(QStringLiteral("Text1(6)")), core::NazwaBloku(9));
    EXPECT_EQ(Pole(QStringLiteral("lblJednostka(6)")), QStringLiteral("ppm"));
    EXPECT_EQ(Pole(QStringLiteral("lblJednostka(7)")), QStringLiteral("%"));
    EXPECT_EQ(Pole(QStringLiteral("lblTypKanalu(7)")), QStringLiteral("%"));
    EXPECT_EQ(Pole(QStringLiteral("Text4(6)")), QStringLiteral("10"));
    EXPECT_EQ(Pole(QStringLiteral("Text5(6)")), QStringLiteral("300"));
    EXPECT_EQ(Pole(QStringLiteral("Text6(7)")), QStringLiteral("200"));
    EXPECT_EQ(Pole(QStringLiteral("Text6(1)")), QStringLiteral("100"));
    // Grouping spaces are stripped before comparing, so the check is on the number and its sign
    // and not on how thousands are separated.
    EXPECT_EQ(Pole(QStringLiteral("Text3(6)")).remove(QLatin1Char(' ')), QStringLiteral("1850"));
    EXPECT_EQ(Pole(QStringLiteral("Text3(7)")).remove(QLatin1Char(' ')), QStringLiteral("-920"));
    EXPECT_EQ(Pole(QStringLiteral("RefSig(5)")).trimmed(), QStringLiteral("20.95"));
    EXPECT_EQ(Pole(QStringLiteral("RefSig(4)")).remove(QLatin1Char(' ')), QStringLiteral("1013.2"));
    EXPECT_EQ(Pole(QStringLiteral("RefSig(14)")).remove(QLatin1Char(' ')), QStringLiteral("1028.2"));
    EXPECT_EQ(Pole(QStringLiteral("Text7(14)")).remove(QLatin1Char(' ')), QStringLiteral("61690"));
    EXPECT_EQ(Pole(QStringLiteral("Text7(60)")).remove(QLatin1Char(' ')), QStringLiteral("1520"));
    EXPECT_EQ(Pole(QStringLiteral("Text7(70)")).remove(QLatin1Char(' ')), QStringLiteral("-830"));
    EXPECT_EQ(Pole(QStringLiteral("txtUsred(5)")), QStringLiteral("10"));
    EXPECT_EQ(Pole(QStringLiteral("Text13")), QStringLiteral("21040007"));
    EXPECT_EQ(Lista("cmbO2Type")->currentIndex(), 0);
    EXPECT_EQ(Lista("cmbO2Range")->currentIndex(), 0);
    EXPECT_EQ(forma->ZakresO2, 5);
    // Red marks a list value that differs from a normally saved setting. Here the stored range 5
    // causes it at once, without the user touching the list; after a successful save the type list
    // is expected in black.
    EXPECT_EQ(Lista("cmbO2Range")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(Lista("cmbO2RounderByte")->currentIndex(), -1);
    EXPECT_EQ(Lista("cmbO2RounderByte")->currentText(), QStringLiteral("---"));
    // Choosing "2" marks the rounder as changed.
    Lista("cmbO2RounderByte")->setCurrentIndex(1);
    EXPECT_EQ(Lista("cmbO2RounderByte")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(forma->ZeroKanalu[5], 1000);
    EXPECT_EQ(boards::stan.gTypGazu[6], 9);
    EXPECT_EQ(boards::stan.gTypGazu[7], 10);
    EXPECT_EQ(boards::stan.gKorekcjaSO2Tox[6], 300);
    // The global range is kept in hundredths: the 20.95 shown in RefSig(5) is 2095 here, the same
    // integer that the calibration order carries.
    EXPECT_EQ(boards::stan.gZakresKanalu[5], 2095);
    EXPECT_EQ(boards::CzasyUsredniania()[0], 5);
    EXPECT_EQ(forma->OpcjaKanalu[5], 0);
}

// Two conditions must hold together for Frame6 to appear: the module is alone and its main version
// is at least 19. Each of the first two rows breaks one of them, so testing a single condition
// would fail a row.
TEST_F(OknoMulti, RamkaPredkosciTylkoSamotnegoOdWersji19)
{
    struct Przypadek {
        bool samotny;
        int wersja;
        bool widoczna;
    };
    for (const Przypadek p : {Przypadek{false, 19, false}, Przypadek{true, 18, false}, Przypadek{true, 19, true}}) {
        sim::Modul modul = sim::ModulWielosensorowy();
        modul.wersjaGlowna = quint8(p.wersja);
        Wstaw(modul, p.samotny);
        Otworz();
        EXPECT_EQ(forma->findChild<QWidget*>(QStringLiteral("Frame6"))->isVisibleTo(forma.get()), p.widoczna)
            << p.samotny << " " << p.wersja;
        // The timer is stopped and the form destroyed before the next pass puts another module in,
        // so no tick of the old window can reach the new board.
        forma->Timer1()->stop();
        forma.reset();
    }
}

// Three ticks must give two log lines: the first status counts as a change, the second tick
// repeats it and adds nothing, and the third brings a new status. This rests on
// OstatniStanKalibracji holding the last logged text.
TEST_F(OknoMulti, TikDekodujeIWTrybieSerwisowymLogujeZmianyStanu)
{
    core::stan.gTrybSerwisowy = true;
    Otworz();
    // Opening the window may leave frames in the history, so it is cleared to make the count of
    // order 4 below belong to this one tick.
    analizator.wyczyscHistorie();
    forma->Timer1_Timer();
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(5)")), QStringLiteral("20.95"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(0)")), QStringLiteral("142.3"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynikAux(1)")), QStringLiteral("108.3"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(8)")), QStringLiteral("7420"));
    EXPECT_EQ(Pole(QStringLiteral("Text2(0)")), QStringLiteral("12"));
    EXPECT_EQ(RamkiRozkazu(4).size(), 1);
    EXPECT_EQ(forma->OstatniStanKalibracji, QStringLiteral("Cal: 3,   Zer: 1 (7 0 12)"));
    forma->Timer1_Timer();
    // The first byte 0x20 must read as "Cal: 2" and "Zer: 0", and the next three bytes follow in
    // brackets as 1 2 3.
    Plyta().stanPlyty = sim::DaneKanalu{0x20, 1, 2, 3, 0, 0};
    forma->Timer1_Timer();
    QFile log(QDir(core::stan.gKatalogDanych).filePath(QStringLiteral("bledy_kalibracji.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Splitting on the line feed leaves the carriage return at the end of each piece, hence the
    // "\r" in the expected endings. The file ends with a line feed, so two lines give three
    // pieces.
    const QList<QByteArray> linie = log.readAll().split('\n');
    ASSERT_EQ(linie.size(), 3); // two lines and the empty rest
    EXPECT_TRUE(linie[0].endsWith("#,\"Cal: 3,   Zer: 1 (7 0 12)\"\r"));
    EXPECT_TRUE(linie[1].endsWith("#,\"Cal: 2,   Zer: 0 (1 2 3)\"\r"));
    // The two hash signs at positions 0 and 9 enclose a stamp of exactly eight characters. The
    // status follows as a quoted text after a comma.
    EXPECT_EQ(linie[0].at(0), '#');
    EXPECT_EQ(linie[0].at(9), '#');
    // Reopening logs the first status again.
    forma->Timer1()->stop();
    // The last logged status lives in the form object. A new form starts without it, so the same
    // board state is written once more and the file grows from two lines to three, with the older
    // lines kept.
    forma.reset();
    Otworz();
    forma->Timer1_Timer();
    // QFile refuses to open a file that is already open, and its read position stood at the end.
    // Closing first makes the second readAll start from the beginning.
    log.close();
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 3);
}

// Order 4 fetches the calibration status and belongs to service mode; outside it a tick consists
// of ten order 1 frames and no status request.
TEST_F(OknoMulti, TikPozaTrybemSerwisowymBezRozkazu4IBledLoguRazem)
{
    Otworz();
    analizator.wyczyscHistorie();
    forma->Timer1_Timer();
    EXPECT_TRUE(RamkiRozkazu(4).isEmpty());
    EXPECT_EQ(RamkiRozkazu(1).size(), 10);
    // The log cannot be written: one message, measuring stops.
    core::stan.gTrybSerwisowy = true;
    core::stan.gKatalogDanych = QStringLiteral("/nonexistent/vx");
    forma->Timer1_Timer();
    // This second call goes straight to the handler, so the stopped timer cannot be what prevents
    // another box. The handler itself must stay quiet after the first failure.
    forma->Timer1_Timer();
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty().value(0).startsWith(core::Tekst("TxtMsg_064")));
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command7")));
}

// Enabling depends on three things at once: service mode, whether measuring runs, and for
// CmdTypGazu(n) also the tick box of channel n. The test changes them one after another.
TEST_F(OknoMulti, WlaczonaListaWtylkoWTrybieSerwisowym)
{
    OtworzZatrzymane();
    for (const char* n : {"Command8", "Command16", "cmbO2Type", "btnO2Settings", "CmdTypGazu(6)"})
        EXPECT_FALSE(Wlaczona(QLatin1String(n))) << n;
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command9")));
    EXPECT_TRUE(Wlaczona(QStringLiteral("Check1(3)")));
    core::stan.gTrybSerwisowy = true;
    // Setting the global flag does not refresh the window, so the rule has to be applied again by
    // this call before the controls can be checked.
    forma->UstalAktywnoscWFormie();
    for (const char* n : {"Command8", "Command16", "cmbO2Type", "btnO2Settings", "CmdTypGazu(6)", "CmdTypGazu(7)"})
        EXPECT_TRUE(Wlaczona(QLatin1String(n))) << n;
    Kratka(6)->setChecked(false); // a keyboard-like change: the button follows, nothing written
    EXPECT_FALSE(Wlaczona(QStringLiteral("CmdTypGazu(6)")));
    EXPECT_TRUE(Ramki().isEmpty());
    // The window was opened stopped, so this click starts measuring. The commands that would
    // disturb it go off, even in service mode, and the button's caption turns to Stop.
    forma->Command4_Click();
    EXPECT_FALSE(Wlaczona(QStringLiteral("Command8")));
    EXPECT_FALSE(Wlaczona(QStringLiteral("cmdKal(14)")));
    EXPECT_EQ(Pole(QStringLiteral("Command4")), core::Tekst("Txt_Stop"));
}

// Writing hangs on the mouse release, not on the change of the tick box. Tests that use setChecked
// therefore call Check1_MouseUp themselves when they want the board written.
TEST_F(OknoMulti, MyszZmieniaAktywnoscZKopiaAKlawiaturaNic)
{
    OtworzZatrzymane();
    // Keyboard: the box toggles, nothing goes to the board.
    Kratka(3)->setFocus();
    QTest::keyClick(Kratka(3), Qt::Key_Space);
    EXPECT_FALSE(Kratka(3)->isChecked());
    EXPECT_TRUE(Ramki().isEmpty());
    // The box is ticked again so that the mouse click below switches the channel off; that is the
    // direction which writes 255.
    Kratka(3)->setChecked(true);
    // Mouse: 255 with order 16, order 0 and read-back, then the factory copy and the readout.
    QTest::mouseClick(Kratka(3), Qt::LeftButton, {}, QPoint(5, Kratka(3)->height() / 2));
    EXPECT_EQ(Plyta().komorka(304)[0], 255);
    const auto r = Ramki();
    ASSERT_GE(r.size(), 3);
    EXPECT_EQ(r[0].kod, 16);
    // The cell number goes low byte first: 0x30, 0x01 is 0x0130 = 304, the start of channel 3's
    // block. The 255 after the third byte is the new type.
    EXPECT_EQ(r[0].parametry, P({0x30, 0x01, 0, 255, 0, 0}));
    EXPECT_EQ(r[1].kod, 0);
    EXPECT_EQ(r[2].kod, 17);
    // The factory copy of a cell sits 256 cells higher, so 304 is mirrored at 560. Checking 319 as
    // well proves that the block is copied to its last cell, 304 + 15.
    EXPECT_EQ(Plyta().komorka(304 + 256), Plyta().komorka(304));
    EXPECT_EQ(Plyta().komorka(319 + 256), Plyta().komorka(319)); // 16 cells copied
    EXPECT_EQ(RamkiRozkazu(9).size(), 1);                         // read again
    EXPECT_FALSE(Kratka(3)->isChecked());
    // Ticking channel 5 writes 1 also when the O2 settings stored 2.
    Plyta().ustawKomorke(336, sim::KomorkaEE{255, 2, 1, 2});
    forma->Command7_Click();
    EXPECT_FALSE(Kratka(5)->isChecked());
    Kratka(5)->setChecked(true);
    forma->Check1_MouseUp(5);
    EXPECT_EQ(Plyta().komorka(336)[0], 1);
}

// The write of the type is refused by the board, yet the factory copy with order 19 still runs.
// The readout is skipped, and the busy flag must be released on this path too.
TEST_F(OknoMulti, NieudanyTypKanaluKomunikatIKopiaMimoTo)
{
    OtworzZatrzymane();
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 304});
    Kratka(3)->setChecked(false);
    forma->Check1_MouseUp(3);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSMul_018"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("frmSMul_017"));
    EXPECT_TRUE(RamkiRozkazu(9).isEmpty()); // no readout
    EXPECT_FALSE(RamkiRozkazu(19).isEmpty()); // the copy still runs
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(OknoMulti, KalibracjaRozkazy678IPytanie)
{
    OtworzZatrzymane();
    // The calibration takes its reference from this field, so it has to hold a valid number before
    // the click; a bad one is refused before the question is asked.
    Wpisz(QStringLiteral("RefSig(14)"), QStringLiteral("1028.2"));
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    Kliknij(QStringLiteral("cmdKal(14)"));
    ASSERT_FALSE(Ramki().isEmpty());
    EXPECT_EQ(Ramki()[0].kod, 8);
    // Button 14 calibrates channel 4. The reference goes in tenths with 32768 added, low byte
    // first: 1028.2 becomes 10282 = 0x282A, and with the top bit set 0xA82A, sent as 0x2A, 0xA8.
    EXPECT_EQ(Ramki()[0].parametry.left(3), P({4, 0x2A, 0xA8}));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_067"));
    EXPECT_EQ(komunikaty.komunikaty[0].tekst,
              core::Tekst("TxtMsg_065") + QLatin1Char('\n') + core::Tekst("TxtMsg_066"));
    EXPECT_EQ(RamkiRozkazu(19).first().komorka(), 320 + 256); // channel 4's block copied
    EXPECT_EQ(RamkiRozkazu(9).size(), 1);
    // No or Cancel: nothing sent.
    for (const auto odp : {core::Odpowiedz::Nie, core::Odpowiedz::Anuluj}) {
        // Clearing inside the loop ties the empty frame list to this answer alone; frames left
        // from the confirmed calibration would otherwise fail the check.
        analizator.wyczyscHistorie();
        komunikaty.odpowiedzi = {odp};
        Kliknij(QStringLiteral("cmdKal(5)"));
        EXPECT_TRUE(Ramki().isEmpty());
    }
    // The O2 preset travels as 2095 + 32768.
    analizator.wyczyscHistorie();
    // A wrong value is typed first so that the frame can only be right if Command3 really put the
    // preset back.
    Wpisz(QStringLiteral("RefSig(5)"), QStringLiteral("1"));
    Kliknij(QStringLiteral("Command3"));
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    Kliknij(QStringLiteral("cmdKal(5)"));
    EXPECT_EQ(Ramki()[0].kod, 6);
    // 2095 + 32768 = 34863 = 0x882F, sent low byte first as 0x2F, 0x88.
    EXPECT_EQ(Ramki()[0].parametry.left(3), P({5, 0x2F, 0x88}));
    // A reference outside the field: refused unsent, no question.
    analizator.wyczyscHistorie();
    komunikaty.komunikaty.clear();
    // The top bit is taken by the added 32768, which leaves 32767 as the largest reference. In
    // tenths 3300 is 33000 and no longer fits.
    Wpisz(QStringLiteral("RefSig(4)"), QStringLiteral("3300"));
    Kliknij(QStringLiteral("cmdKal(4)"));
    EXPECT_TRUE(Ramki().isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
}

// The preset for RefSig(14) is RefSig(4) plus 15, as in 1013.2 and 1028.2 after a readout. Text
// that is no number leaves the earlier 1015 standing.
TEST_F(OknoMulti, PresetPlus15hPa)
{
    OtworzZatrzymane();
    Wpisz(QStringLiteral("RefSig(4)"), QStringLiteral("1000"));
    Kliknij(QStringLiteral("Command2"));
    EXPECT_EQ(Pole(QStringLiteral("RefSig(14)")), QStringLiteral("1015"));
    Wpisz(QStringLiteral("RefSig(4)"), QStringLiteral("abc"));
    Kliknij(QStringLiteral("Command2"));
    EXPECT_EQ(Pole(QStringLiteral("RefSig(14)")), QStringLiteral("1015"));
}

// Channel 4 cannot be zeroed, and the refusal comes before a frame is sent, but its stored zero
// can be removed. Zeroing ends with a success box, while removal ends silently.
TEST_F(OknoMulti, ZerowanieUsuniecieIOdmowaKanalu4)
{
    OtworzZatrzymane();
    Kliknij(QStringLiteral("cmdZeruj(4)"));
    EXPECT_TRUE(Ramki().isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_068"));
    EXPECT_FALSE(core::stan.gZajety);
    komunikaty.komunikaty.clear();

    Kliknij(QStringLiteral("cmdZeruj(6)"));
    const auto r = Ramki();
    EXPECT_EQ(r[0].kod, 5);
    // The order carries the value 0 with the same 32768 added as in calibration, so the bytes are
    // 0x00, 0x80 after the channel number.
    EXPECT_EQ(r[0].parametry.left(3), P({6, 0x00, 0x80}));
    EXPECT_EQ(r[1].kod, 17);
    EXPECT_EQ(r[1].komorka(), 1424);
    EXPECT_EQ(quint8(r[1].parametry.at(2)), 1);
    const int zero = *Plyta().sygnal(6) - 14; // the signal moved on after the zero's read
    // The simulated signal keeps moving between the order and this comparison, so an exact match
    // cannot be expected and the check allows 30 either way.
    EXPECT_NEAR(forma->ZeroKanalu[6], zero, 30);
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_069"));
    EXPECT_EQ(komunikaty.komunikaty.last().tytul, core::Tekst("TxtMsg_070") + QStringLiteral("6"));

    analizator.wyczyscHistorie();
    komunikaty.komunikaty.clear();
    Kliknij(QStringLiteral("cmdUsun(4)"));
    EXPECT_EQ(Ramki()[0].kod, 20);
    EXPECT_EQ(Pole(QStringLiteral("Text3(4)")).trimmed(), QStringLiteral("0"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(OknoMulti, CichaPlytaBezSukcesuOknoUzyteczne)
{
    OtworzZatrzymane();
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza});
    Kliknij(QStringLiteral("cmdZeruj(2)"));
    // The number of boxes is left open here; what matters is that none of them claims success
    // after a zero that got no answer.
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_NE(k.tekst, core::Tekst("TxtMsg_069"));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("cmdZeruj(2)")));
    // Switching a channel off on a silent board fails.
    komunikaty.komunikaty.clear();
    Kratka(2)->setChecked(false);
    // setChecked alone writes nothing, so the mouse handler is called by hand to send the change
    // to the silent board.
    forma->Check1_MouseUp(2);
    // One box: not switched, and the link's time-out with it.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("frmSMul_018")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("TxtLink_002")));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command7")));
    // The manual entry names the channels that did not take.
    komunikaty.komunikaty.clear();
    Kliknij(QStringLiteral("Command9"));
    ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(core::Tekst("frmSMul_019")));
    EXPECT_FALSE(core::stan.gZajety);
}

// Every command of the window that talks to the board, against a board
// that does not answer (or answers the command, not its factory copy): one
// box, the command's own, with the link's trouble in it.
TEST_F(OknoMulti, KazdePolecenieBezOdpowiedziJednoPudelko)
{
    // Rows for channel 4's calibration need a valid reference first. Without it the command is
    // refused unsent and the row would not reach the silent board.
    const auto referencja = [this] { Wpisz(QStringLiteral("RefSig(14)"), QStringLiteral("1028.2")); };
    // The two faults separate two stages. With the whole board silent the command itself fails and
    // the box has the command's text; with only writes unanswered the command gets through and its
    // factory copy fails, which has a text of its own, TxtBrd_006.
    const PolecenieZAwaria wiersze[] = {
        {"calibration of channel #4, silent board", QStringLiteral("cmdKal(14)"), CalaCisza(), "frmSMul_020", referencja},
        {"calibration of channel #4, its copy unanswered", QStringLiteral("cmdKal(14)"), CiszaZapisow(), "TxtBrd_006",
         referencja},
        {"zero, silent board", QStringLiteral("cmdZeruj(6)"), CalaCisza(), "frmSMul_020"},
        {"zero, its copy unanswered", QStringLiteral("cmdZeruj(6)"), CiszaZapisow(), "TxtBrd_006"},
        {"zero removal, silent board", QStringLiteral("cmdUsun(4)"), CalaCisza(), "frmSMul_020"},
        {"zero removal, its copy unanswered", QStringLiteral("cmdUsun(4)"), CiszaZapisow(), "TxtBrd_006"},
        {"manual entry, silent board", QStringLiteral("Command9"), CalaCisza(), "frmSMul_019"},
    };
    OtworzZatrzymane();
    SprawdzJednoPudelko({[this]() -> sim::Modul& { return Plyta(); }, [this](const QString& n) { Kliknij(n); },
                         [this](const QString& n) { return Wlaczona(n); }, &komunikaty, true},
                        wiersze);
}

// A bad number in one channel stops the manual entry with a box naming that channel. The write
// session must still be closed and the busy flag released.
TEST_F(OknoMulti, WpisRecznyBladZakresuIZamkniecie)
{
    OtworzZatrzymane();
    Wpisz(QStringLiteral("RefSig(3)"), QStringLiteral("abc"));
    Kliknij(QStringLiteral("Command9"));
    ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Range Error, channel 3"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("SensMulti Calibration"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    // Order 0 closes the writes; no readout over the boxes, which keep what
    // was typed to be corrected.
    const QList<int> kody = Kody();
    const int zero = kody.indexOf(0);
    // indexOf gives -1 when order 0 was not sent, so this proves that the closing order is there
    // at all.
    ASSERT_GE(zero, 0);
    EXPECT_EQ(kody.indexOf(9), -1);
    EXPECT_EQ(Pole("RefSig(3)"), QStringLiteral("abc"));
    EXPECT_FALSE(core::stan.gZajety);
}

// The manual entry and the O2 settings, the save made to fail: every box
// and list keeps what it showed, no filler, one box.
TEST_F(OknoMulti, NieudanyZapisZostawiaWpisanePola)
{
    // The O2 controls are enabled in service mode only, so the flag must be set before the window
    // opens or the second half would click a disabled button.
    core::stan.gTrybSerwisowy = true;
    OtworzZatrzymane();
    komunikaty.komunikaty.clear();
    const test::OknoZapisu wpis{QStringLiteral("manual entry"), [this] { return static_cast<QWidget*>(forma.get()); },
                                [this](int n) {
                                    // The attempt number n goes into the typed values, so every
                                    // attempt enters something different and a box left over from
                                    // the previous attempt cannot pass for a kept one.
                                    Wpisz(QStringLiteral("RefSig(0)"), QString::number(150 + n));
                                    Wpisz(QStringLiteral("Text7(0)"), QString::number(43210 + n));
                                    Wpisz(QStringLiteral("RefSig(2)"), QString::number(170 + n));
                                },
                                [this] { Kliknij(QStringLiteral("Command9")); },
                                [this] { return forma->findChild<QAbstractButton*>(QStringLiteral("Command9")); }};
    test::SprawdzNieudaneZapisy(wpis, test::AwarieZapisu(port, analizator, &Plyta(), -1), komunikaty);
    const test::OknoZapisu o2{QStringLiteral("O2 settings"), [this] { return static_cast<QWidget*>(forma.get()); },
                              [this](int n) {
                                  // The indexes stay within 1 to 3 and differ from one attempt to
                                  // the next: n = 0 gives 1, 2, 1 and n = 1 gives 2, 1, 2. Index 0
                                  // is avoided.
                                  Lista("cmbO2Type")->setCurrentIndex(1 + n % 2);
                                  Lista("cmbO2Range")->setCurrentIndex(1 + (n + 1) % 2);
                                  Lista("cmbO2RounderByte")->setCurrentIndex(1 + n % 3);
                              },
                              [this] { Kliknij(QStringLiteral("btnO2Settings")); },
                              [this] { return forma->findChild<QAbstractButton*>(QStringLiteral("btnO2Settings")); }};
    test::SprawdzNieudaneZapisy(o2, test::AwarieZapisu(port, analizator, &Plyta(), -1), komunikaty);
}

// One click spreads three lists over three cells. The range is stored twice, in byte 1 of 336 and
// byte 0 of 61, and both must agree after a save.
TEST_F(OknoMulti, NastawyO2ZapisaneIOdmowaBezWyboru)
{
    core::stan.gTrybSerwisowy = true;
    OtworzZatrzymane();
    Lista("cmbO2Type")->setCurrentIndex(2);
    Lista("cmbO2Range")->setCurrentIndex(2);
    Lista("cmbO2RounderByte")->setCurrentIndex(3);
    Kliknij(QStringLiteral("btnO2Settings"));
    EXPECT_EQ(Plyta().komorka(336)[0], 2);
    EXPECT_EQ(Plyta().komorka(336)[1], 2);
    EXPECT_EQ(Plyta().komorka(61)[0], 2);
    // The rounder is stored as its number, not its list index: index 3 writes 10 into byte 1 of
    // cell 348.
    EXPECT_EQ(Plyta().komorka(348)[1], 10);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(Lista("cmbO2Type")->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(Lista("cmbO2Type")->currentText(), QStringLiteral("MOX-1"));
    // No selection: refused, nothing written.
    analizator.wyczyscHistorie();
    // Index -1 is a list without a selection. It has to be caught before the first frame,
    // otherwise a half-written group of settings could result.
    Lista("cmbO2Type")->setCurrentIndex(-1);
    Kliknij(QStringLiteral("btnO2Settings"));
    EXPECT_TRUE(Ramki().isEmpty());
    EXPECT_EQ(Teksty().value(0), core::Tekst("frmSMul_021"));
}

// --- O2 correction ----------------------------------------------------------------------------

class KorektaO2 : public TestOknaMulti {
protected:
    void SetUp() override
    {
        TestOknaMulti::SetUp();
        // The correction is stored in bytes 0 to 2 of cell 345. The 0x77 in byte 3 is a marker
        // that must survive each save.
        Plyta().ustawKomorke(345, sim::KomorkaEE{1, 2, 3, 0x77});
        OtworzZatrzymane();
        // The dialog takes its old zero and signal from these two fields of the main window, so
        // they are filled before Form_Load. The grouping spaces check that "1 000" is read as
        // 1000.
        Wpisz(QStringLiteral("Text3(5)"), QStringLiteral("1 000"));
        Wpisz(QStringLiteral("Text7(5)"), QStringLiteral("20 000"));
        dialog = std::make_unique<boards::frmO2Correction>();
        dialog->Form_Load();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base class tears down the window and the board that
        // it works with.
        dialog.reset();
        TestOknaMulti::TearDown();
    }
    void Stop()
    {
        // One tick comes first so that the dialog has measured once; the click then ends
        // measuring, which enables OK. The history is cleared last so that later checks see just
        // the frames of the save.
        dialog->Timer1_Timer();
        dialog->Command4_Click();
        analizator.wyczyscHistorie();
    }
    void UstawD(const char* n, const QString& t) { core::UstawTekstKontrolki(dialog.get(), QLatin1String(n), t); }
    // A control that is not found gives an empty text, so a comparison with a non-empty value
    // fails instead of passing unnoticed.
    QString PoleD(const char* n) { return core::TekstKontrolki(dialog.get(), QLatin1String(n)).value_or(QString()); }
    bool WlaczonyD(const char* n) { return dialog->findChild<QWidget*>(QLatin1String(n))->isEnabled(); }

    std::unique_ptr<boards::frmO2Correction> dialog;
};

// OK and Cancel are locked while the dialog measures and open up after the stop. The save is then
// run twice, with a decimal comma and a decimal point, and must give the same bytes.
TEST_F(KorektaO2, PrzykladZapisujeBajtyIZamyka)
{
    EXPECT_FALSE(WlaczonyD("OKButton"));
    EXPECT_FALSE(WlaczonyD("CancelButton"));
    dialog->Timer1_Timer();
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_EQ(PoleD("txtWynik"), QStringLiteral("20.95"));
    Stop();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(WlaczonyD("OKButton"));
    EXPECT_EQ(PoleD("Command4"), core::Tekst("frmSIR2_014"));
    for (const char* c : {"20,95", "20.95"}) {
        // The previous pass has already changed the cell and hidden the dialog, so both are put
        // back; otherwise the second pass could succeed on the first one's result.
        Plyta().ustawKomorke(345, sim::KomorkaEE{1, 2, 3, 0x77});
        dialog->setVisible(true);
        UstawD("txtSygnalWuV", QStringLiteral("21 000"));
        UstawD("Text1", QString::fromLatin1(c));
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
        dialog->OKButton_Click();
        // 33639 is 0x8367, stored low byte first as 0x67, 0x83. Byte 2 becomes 0x80 and the marker
        // in byte 3 is kept.
        EXPECT_EQ(Plyta().komorka(345), (sim::KomorkaEE{0x67, 0x83, 0x80, 0x77})) << c;
        ASSERT_EQ(komunikaty.komunikaty.size(), 2);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("The new O2 zero value: 33639. Save?"));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("O2 correction"));
        EXPECT_EQ(komunikaty.komunikaty[1].tekst,
                  QStringLiteral("To apply changes you need to turn off, then turn on the device."));
        EXPECT_FALSE(forma->findChild<QWidget*>(QStringLiteral("Command11"))->isVisibleTo(forma.get()));
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(PoleD("Label7"), QStringLiteral("2095"));
    // The label shows the unrounded value, while the question and the cell use 33639. For these
    // inputs the number equals 21000 + 1000 * 22.75 / (22.75 - 20.95).
    EXPECT_TRUE(PoleD("Label9").startsWith(QStringLiteral("33638.88")));
}

TEST_F(KorektaO2, OdmowyNicNieZapisuja)
{
    Stop();
    struct Przypadek {
        const char* tlen;
        const char* sygnal;
    };
    // Not every refused entry is text: 22.75 is a number but is rejected as oxygen content, and
    // 99999999999 is beyond a 32-bit integer. Both get the same message, and no question follows.
    for (const Przypadek p : {Przypadek{"abc", "21000"}, Przypadek{"", "21000"}, Przypadek{"22.75", "21000"},
                              Przypadek{"20.95", "---"}, Przypadek{"20.95", "99999999999"}}) {
        komunikaty.komunikaty.clear();
        UstawD("Text1", QString::fromLatin1(p.tlen));
        UstawD("txtSygnalWuV", QString::fromLatin1(p.sygnal));
        dialog->OKButton_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.tlen << p.sygnal;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Numeric value needed."));
    }
    // The answer No: nothing written, the values shown, OK again possible.
    komunikaty.komunikaty.clear();
    UstawD("Text1", QStringLiteral("20.95"));
    UstawD("txtSygnalWuV", QStringLiteral("21000"));
    komunikaty.odpowiedzi = {core::Odpowiedz::Nie};
    dialog->OKButton_Click();
    // The old values are shown even though the answer was No, so the calculation is done before
    // the question and only the writing depends on it.
    EXPECT_EQ(PoleD("Label3"), QStringLiteral("1000"));
    EXPECT_EQ(PoleD("Label5"), QStringLiteral("20000"));
    EXPECT_TRUE(Ramki().isEmpty());
    EXPECT_TRUE(WlaczonyD("OKButton"));
}

TEST_F(KorektaO2, NieudanyZapisZostawiaOtwarte)
{
    Stop();
    dialog->setVisible(true);
    // The fault hits cell 345, the one the dialog writes. After the failed save the dialog stays
    // open and Command11 stays visible; a successful save hides both.
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 345});
    UstawD("Text1", QStringLiteral("20.95"));
    UstawD("txtSygnalWuV", QStringLiteral("21000"));
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    dialog->OKButton_Click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(forma->findChild<QWidget*>(QStringLiteral("Command11"))->isVisibleTo(forma.get()));
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(core::Tekst("frmSMul_019")));
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(KorektaO2, ZamkniecieZdejmujeFlageZajetosci)
{
    dialog->Timer1_Timer();
    EXPECT_TRUE(core::stan.gZajety);
    // Rejecting the dialog while it still measures skips the Stop button, so this path has to stop
    // the timer and release the busy flag itself. A flag left set would outlast the dialog, being
    // global state.
    dialog->reject();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_FALSE(dialog->Timer1()->isActive());
}

} // namespace
} // namespace vx::test
