// The main window offscreen: slot buttons, service mode, the debug order,
// release port, the dispatch of the calibration command against the simulated
// analyzer, the guard, the other commands, and the writes when it closes.

#include "core/inifile.h"
#include "core/settings.h"
#include "core/ui/passworddialog.h"
#include "core/ui/widgetutils.h"
#include "link/transport.h"
#include "okno_fixture.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vx;
using core::Pokazanie;
using Reakcja = link::PortTestowy::Reakcja;
using test::Bajty;
using test::Otwarcie;

namespace {

// Drives the main window through its buttons and menu commands and checks what it shows, sends,
// opens and stores. The tests write the module table in link::stan directly instead of scanning,
// so the window shows it after OdswiezOknoGlowne or a change of service mode. A command then
// leaves its traces in port.zapisy (frames sent), komunikaty (boxes), otwarte (windows opened,
// with their mode and the command that asked) and okno->beepy. These records add up within a test,
// so loops clear them or compare with an earlier count before the next case.
class OknoGlowne : public test::TestOkna {
protected:
    // A CPU at 0 (version 17.2.3) and an IR board of the newer kind at 3.
    void Analizator()
    {
        // Stands in for the result of a scan: the first number of a gModuly entry is the module's
        // type, which picks the label and later the window to open. Nothing reaches the window
        // until it is refreshed.
        link::stan.gTypUrzadzenia = QStringLiteral("VEXLOR");
        link::stan.gWersjaCPU = QStringLiteral("17.2.3");
        link::stan.gModuly[0] = {0, 255};
        link::stan.gModuly[3] = {23, 5};
        link::stan.gWersjeModulow[3] = QStringLiteral("2.4");
        // Slot 4 gets a version text but no module entry, so its button must read "4. ---" and not
        // show this version.
        link::stan.gWersjeModulow[4] = QStringLiteral("255.255");
    }
    // Needs a slot that has a button: Option1 returns null for slots 1 and 2, and the pointer is
    // not checked here.
    bool Pogrubiony(int i) const { return okno->Option1(i)->font().bold(); }
    // isVisibleTo asks whether the widget would show if the main window did, so the answer does
    // not depend on the window itself being on screen.
    bool Widoczny(QWidget* w) const { return w->isVisibleTo(okno.get()); }
};

// Follows the slot buttons from a filled module table through the refresh, into service mode and
// out again, checking label, enabled state, tick, bold font and the address that link::AdresModulu
// reports.
TEST_F(OknoGlowne, PrzyciskiSlotowPoOdswiezeniu)
{
    Analizator();
    // Labels, title and status line are rebuilt here from link::stan; the assignments above do not
    // touch the window by themselves.
    okno->OdswiezOknoGlowne();

    EXPECT_EQ(okno->windowTitle(), core::Tekst(QStringLiteral("frmMDI_001")) + QStringLiteral(", VEXLOR"));
    EXPECT_EQ(okno->Option1(0)->text(), QStringLiteral("0. CPU v.17.2.3"));
    // Start and end are compared apart, so the test does not fix what the label holds between the
    // module name and the version.
    EXPECT_TRUE(okno->Option1(3)->text().startsWith(QStringLiteral("3. SensIR II-P")));
    EXPECT_TRUE(okno->Option1(3)->text().endsWith(QStringLiteral(" v.2.4")));
    EXPECT_EQ(okno->Option1(4)->text(), QStringLiteral("4. ---"));
    // Slots 1 and 2 have no button at all, unlike 12 and 15 below, whose buttons exist but are
    // hidden. Code that loops over the slots has to allow for the null.
    EXPECT_EQ(okno->Option1(1), nullptr);
    EXPECT_EQ(okno->Option1(2), nullptr);
    EXPECT_TRUE(Widoczny(okno->Option1(11)));
    EXPECT_TRUE(Widoczny(okno->Option1(16)));
    EXPECT_FALSE(Widoczny(okno->Option1(12)));
    EXPECT_FALSE(Widoczny(okno->Option1(15)));
    EXPECT_EQ(okno->TekstStatusu(), QStringLiteral("/dev/ttyTEST0 (38400,N,8,1), On Line"));

    // Outside service mode only the CPU slot can be chosen; it is ticked and bold.
    EXPECT_TRUE(okno->Option1(0)->isEnabled());
    EXPECT_FALSE(okno->Option1(3)->isEnabled());
    EXPECT_TRUE(okno->Option1(0)->isChecked());
    EXPECT_TRUE(Pogrubiony(0));
    EXPECT_EQ(link::AdresModulu(), 0);

    // Service mode enables the buttons of slots that hold a module: 3 can now be chosen, the empty
    // slot 4 still cannot.
    Serwis(true);
    EXPECT_TRUE(okno->Option1(3)->isEnabled());
    EXPECT_FALSE(okno->Option1(4)->isEnabled());
    // The click goes near the left edge because a radio button reacts on its indicator and text;
    // the centre of a wide button may lie outside that area.
    QTest::mouseClick(okno->Option1(3), Qt::LeftButton, {}, QPoint(5, okno->Option1(3)->height() / 2));
    EXPECT_TRUE(okno->Option1(3)->isChecked());
    EXPECT_TRUE(Pogrubiony(3));
    EXPECT_FALSE(Pogrubiony(0));
    EXPECT_EQ(link::AdresModulu(), 3);
    okno->OdswiezOknoGlowne(); // the ticked slot stays in service mode
    EXPECT_EQ(link::AdresModulu(), 3);

    // Leaving service mode must move the choice from slot 3 back to the CPU, as the other slots
    // are disabled again and could not be unticked by hand.
    Serwis(false);
    EXPECT_TRUE(okno->Option1(0)->isChecked());
    EXPECT_TRUE(Pogrubiony(0));
    EXPECT_FALSE(Pogrubiony(3));
}

// Replaces the password question with a list of prepared answers and counts the questions, so the
// test sees both the effect of an answer and whether the window asked at all.
TEST_F(OknoGlowne, TrybSerwisowyPokazujePanelIMenuDebug)
{
    // Taken in order: an accepted password, a cancelled question, a wrong password. value() past
    // the end of the list gives an empty optional, so an unexpected fourth question would count as
    // cancelled.
    QList<std::optional<QString>> odpowiedzi = {QStringLiteral("270507"), std::nullopt, QStringLiteral("999999")};
    int pytania = 0;
    okno->zapytajOHaslo = [&](QWidget*) { return odpowiedzi.value(pytania++); };
    QWidget* panel = okno->findChild<QFrame*>(QStringLiteral("Picture3"));
    QWidget* ostrzezenie = okno->findChild<QFrame*>(QStringLiteral("Picture6"));
    ASSERT_TRUE(panel && ostrzezenie);
    EXPECT_FALSE(Widoczny(panel));
    EXPECT_FALSE(Menu("mnuDebug")->isVisible());
    // The same menu item carries two captions: "CPU" outside service mode, where it opens the CPU
    // settings, and the text of frmMDI_008 inside it, where it follows the chosen slot.
    EXPECT_EQ(Menu("mnuKalibracja")->text(), QStringLiteral("CPU"));

    Wyzwol("mnuMode");
    EXPECT_EQ(pytania, 1);
    EXPECT_TRUE(core::stan.gTrybSerwisowy);
    EXPECT_TRUE(Widoczny(panel));
    EXPECT_TRUE(Widoczny(ostrzezenie));
    EXPECT_EQ(okno->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("Software for kavra internal use only!!!"));
    for (const char* m : {"mnuDebug", "mnuFlashEE", "mnuRestoreFactory"})
        EXPECT_TRUE(Menu(m)->isVisible()) << m;
    EXPECT_TRUE(Menu("mnuMode")->isChecked());
    EXPECT_EQ(Menu("mnuKalibracja")->text(), core::Tekst(QStringLiteral("frmMDI_008")));

    // Switching off asks nothing.
    Wyzwol("mnuMode");
    EXPECT_EQ(pytania, 1);
    EXPECT_FALSE(core::stan.gTrybSerwisowy);
    EXPECT_FALSE(Widoczny(panel));
    EXPECT_FALSE(Menu("mnuDebug")->isVisible());
    EXPECT_FALSE(Menu("mnuMode")->isChecked());
    EXPECT_EQ(Menu("mnuKalibracja")->text(), QStringLiteral("CPU"));

    // Cancelled after a password was confirmed earlier: service mode stays off.
    Wyzwol("mnuMode");
    // The second question gets the empty answer and the third the wrong password. Both must leave
    // the mode off, so an earlier success is not remembered.
    EXPECT_EQ(pytania, 2);
    EXPECT_FALSE(core::stan.gTrybSerwisowy);
    Wyzwol("mnuMode");
    EXPECT_EQ(pytania, 3);
    EXPECT_FALSE(core::stan.gTrybSerwisowy);
    EXPECT_FALSE(Menu("mnuMode")->isChecked());
}

// Runs the same switch through the real password dialog, typing into its field and pressing one of
// its buttons.
TEST_F(OknoGlowne, TrybSerwisowyZOknemHasla)
{
    // The handler has to be armed before the menu command, because the dialog is answered while
    // that command is still running. It captures by value, since wpisz has returned by the time
    // the dialog shows.
    const auto wpisz = [](const QString& haslo, bool ok) {
        test::GdyPokazane<core::frmPassword>([haslo, ok](core::frmPassword* d) {
            QTest::keyClicks(d->Text1(), haslo);
            QTest::mouseClick(ok ? d->OKButton() : d->Command1(), Qt::LeftButton);
        });
    };
    wpisz(QStringLiteral("270507"), true);
    Wyzwol("mnuMode");
    EXPECT_TRUE(core::stan.gTrybSerwisowy);
    // No handler is armed for this one: switching off shows no dialog.
    Wyzwol("mnuMode");
    EXPECT_FALSE(core::stan.gTrybSerwisowy);
    // The accepted password followed by the cancel button: the typed text must not count without
    // OK.
    wpisz(QStringLiteral("270507"), false);
    Wyzwol("mnuMode");
    EXPECT_FALSE(core::stan.gTrybSerwisowy);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Sends the number typed in Text2 to the chosen module and shows the number read back in Text1,
// over both frame forms and over a silent line.
TEST_F(OknoGlowne, RozkazDebugWysylaLiczbeIPokazujeOdpowiedz)
{
    link::stan.gModuly[0] = {0, 255};
    link::stan.gModuly[4] = {32, 0};
    link::stan.gModuly[16] = {48, 0};
    Serwis(true);

    struct Przypadek {
        int slot;
        QByteArray odpowiedz; // empty: silence
        QByteArray ramka;
        const char* in;
        int zapisow; // a silent line gets one resend while busy
    };
    // 305419896 is 0x12345678 and travels low byte first, as 78 56 34 12. Slot 4 lies behind the
    // CPU, so its frame starts with 0x0A and the slot number; slot 16 gets the short form without
    // them. The second case answers FF FF FF FF, a real reply that must show as 4294967295, while
    // silence in the third must show "---".
    const Przypadek przypadki[] = {
        {4, Bajty({0x0A, 4, 4, 0x78, 0x56, 0x34, 0x12, 0, 0}), Bajty({0x0A, 0x04, 0x04, 0x78, 0x56, 0x34, 0x12, 0, 0}),
         "305419896", 1},
        {16, Bajty({4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}), Bajty({0x04, 0x78, 0x56, 0x34, 0x12, 0, 0}), "4294967295", 1},
        // Nothing read: no value shown, not the filler of a refused read.
        {4, QByteArray(), Bajty({0x0A, 0x04, 0x04, 0x78, 0x56, 0x34, 0x12, 0, 0}), "---", 2},
    };
    for (const auto& p : przypadki) {
        port.zapisy.clear();
        komunikaty.komunikaty.clear();
        okno->Option1(p.slot)->setChecked(true);
        okno->Text2()->setText(QStringLiteral("305419896"));
        okno->Text1()->clear();
        // The reaction is queued before the click, because the command sends its frame and waits
        // for the reply before the click returns.
        port.dodaj(p.odpowiedz.isEmpty() ? Reakcja::Cisza() : Reakcja::Po(1, p.odpowiedz));
        QTest::mouseClick(okno->findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
        // Stops the test on a wrong count, since the next line reads the first frame. The silent
        // case has two writes, the frame and its one resend.
        ASSERT_EQ(port.zapisy.size(), p.zapisow) << p.slot;
        EXPECT_EQ(port.zapisy[0].dane, p.ramka) << p.slot;
        EXPECT_EQ(okno->Text1()->text(), QString::fromLatin1(p.in)) << p.slot;
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_EQ(komunikaty.komunikaty.size(), p.odpowiedz.isEmpty() ? 1 : 0) << Teksty().join(u'|').toStdString();
    }
}

// The debug order that gets no answer (a silent line, a port that cannot be
// opened) shows one box naming what happened, not the port's box and then a
// time-out, and IN shows no value instead of the filler 4294967295.
TEST_F(OknoGlowne, RozkazDebugBezOdpowiedziJedenKomunikatBezWypelniacza)
{
    link::stan.gModuly[0] = {0, 255};
    link::stan.gModuly[4] = {32, 0};
    Serwis(true);
    struct Przypadek {
        const char* nazwa;
        bool portZniknal;
        const char* linia; // key of the link's count line in the box
    };
    // The silent line comes first because the second case leaves the port unable to open, and
    // nothing inside the loop puts that back.
    const Przypadek przypadki[] = {
        {"silent line", false, "TxtLink_002"},
        {"port gone", true, "TxtLink_005"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.komunikaty.clear();
        if (p.portZniknal) {
            // The port is closed before it is made unopenable, so the order has to open it again
            // and fails there rather than on a missing reply.
            link::BiezaceLacze().ZamknijPort();
            port.otwieralny = false;
        }
        okno->Option1(4)->setChecked(true);
        okno->Text2()->setText(QStringLiteral("305419896"));
        // An old value is put in first, so the "---" checked below shows that the failed order
        // replaced it.
        okno->Text1()->setText(QStringLiteral("12"));
        QTest::mouseClick(okno->findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(u'|').toStdString();
        const core::Komunikat& k = komunikaty.komunikaty[0];
        // The box starts with the general text and names the cause further on, so the two parts
        // are checked separately: TxtLink_002 for silence, TxtLink_005 for a port that does not
        // open.
        EXPECT_TRUE(k.tekst.startsWith(core::Tekst(QStringLiteral("TxtMsg_132")))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.contains(core::Tekst(QString::fromLatin1(p.linia)))) << k.tekst.toStdString();
        EXPECT_EQ(k.tytul, core::Tekst(QStringLiteral("TxtMsg_106")));
        EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
        EXPECT_EQ(okno->Text1()->text(), QStringLiteral("---"));
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_TRUE(okno->findChild<QPushButton*>(QStringLiteral("Command6"))->isEnabled());
    }
    port.otwieralny = true;
}

// The debug order pressed while another exchange waits for its reply is
// refused with a beep: its refused exchange is no silent module, so no box,
// and IN keeps what it showed.
TEST_F(OknoGlowne, RozkazDebugPodczasInnejWymianyTylkoBrzeczy)
{
    link::stan.gModuly[0] = {0, 255};
    link::stan.gModuly[4] = {32, 0};
    Serwis(true);
    okno->Option1(4)->setChecked(true);
    okno->Text2()->setText(QStringLiteral("5"));
    okno->Text1()->setText(QStringLiteral("12"));
    link::OtworzPort();
    // Starts at -1, so a timer that never fired fails the check for 0 below instead of passing
    // unnoticed.
    int zapisowWTrakcie = -1;
    // The timer fires inside OdbierzOdpowiedz, which keeps handling events while it waits; that is
    // how the command lands in the middle of the other exchange.
    QTimer::singleShot(1, [&] {
        // The outer order has already written its frame, so only the difference tells whether the
        // refused command sent something.
        const int przed = port.zapisy.size();
        okno->Command6_Click();
        zapisowWTrakcie = port.zapisy.size() - przed;
    });
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    link::OdbierzOdpowiedz(7, QString(), true);
    EXPECT_EQ(zapisowWTrakcie, 0);
    EXPECT_EQ(okno->beepy, 1);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(u'|').toStdString();
    EXPECT_EQ(okno->Text1()->text(), QStringLiteral("12"));
    EXPECT_FALSE(core::stan.gZajety);
}

// Opening a board window while the module does not answer (the port gone,
// or a silent line): one box says the module does not answer and why, not
// the port's box first; no window opens.
TEST_F(OknoGlowne, KalibracjaGdyModulNieOdpowiadaJedenKomunikat)
{
    link::stan.gModuly[0] = {0, 255};
    Serwis(true);
    struct Przypadek {
        int typ;
        bool portZniknal;
        const char* linia; // key of the link's count line in the box
    };
    // Each type leads to a different board window, so the table shows that they report a missing
    // module in the same way. Type 23 is tried with both causes.
    const Przypadek przypadki[] = {
        {23, true, "TxtLink_005"},  // the newer IR window
        {23, false, "TxtLink_002"},
        {17, true, "TxtLink_005"},  // the older IR window
        {32, true, "TxtLink_005"},  // electrochemical
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.typ << (p.portZniknal ? " port gone" : " silent"));
        otwarte.clear();
        komunikaty.komunikaty.clear();
        link::stan.gOffLine = false; // each case starts from a connected analyzer
        link::stan.gModuly[5] = {static_cast<quint8>(p.typ), 5};
        // The new type in the table has to reach the slot button before slot 5 is ticked.
        okno->OdswiezOknoGlowne();
        okno->Option1(5)->setChecked(true);
        // Closed in both kinds of case, so the command must open the port itself. With otwieralny
        // true that works and the line stays silent; with false the opening fails.
        link::BiezaceLacze().ZamknijPort();
        port.otwieralny = !p.portZniknal;
        Wyzwol("mnuKalibracja");
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(u'|').toStdString();
        const core::Komunikat& k = komunikaty.komunikaty[0];
        EXPECT_TRUE(k.tekst.startsWith(core::Tekst(QStringLiteral("TxtMsg_132")))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.contains(core::Tekst(QString::fromLatin1(p.linia)))) << k.tekst.toStdString();
        EXPECT_EQ(k.tytul, core::Tekst(QStringLiteral("TxtMsg_133")));
        EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
        EXPECT_TRUE(otwarte.isEmpty());
        EXPECT_FALSE(core::stan.gZajety);
    }
    port.otwieralny = true;
}

// Checks the refusals made before anything is sent: the CPU slot chosen, no number typed, or text
// that is not a plain unsigned number.
TEST_F(OknoGlowne, RozkazDebugOdmowyNicNieWysylaja)
{
    link::stan.gModuly[0] = {0, 255};
    link::stan.gModuly[4] = {32, 0};
    Serwis(true);
    struct Przypadek {
        int slot;
        const char* tekst;
        const char* klucz;
        const char* tytul;
        bool fokus;
    };
    // Slot 0 is refused even with the valid number "1", and the focus stays put because the number
    // is not at fault. The other three move the focus to the input field; "-5" gets the same text
    // as "12ab", as a minus sign is not accepted.
    const Przypadek przypadki[] = {
        {0, "1", "TxtMsg_105", "TxtMsg_106", false},
        {4, "", "TxtMsg_108", "TxtMsg_109", true},
        {4, "12ab", "TxtMsg_110", "TxtMsg_109", true},
        {4, "-5", "TxtMsg_110", "TxtMsg_109", true},
    };
    for (const auto& p : przypadki) {
        komunikaty.komunikaty.clear();
        okno->Option1(p.slot)->setChecked(true);
        okno->Text1()->setText(QStringLiteral("keep"));
        okno->Text2()->setText(QString::fromLatin1(p.tekst));
        // The focus is set on the other field first, so finding it on Text2 afterwards proves that
        // the refusal moved it.
        okno->Text1()->setFocus();
        // Called directly because a real click could give the focus to the button and spoil the
        // check below.
        okno->Command6_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.tekst;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QString::fromLatin1(p.klucz)));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QString::fromLatin1(p.tytul)));
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
        EXPECT_EQ(okno->focusWidget(), p.fokus ? okno->Text2() : okno->Text1()) << p.tekst;
        EXPECT_EQ(okno->Text1()->text(), QStringLiteral("keep"));
    }
    // port.zapisy is not cleared in the loop, so this one check covers all the refused cases.
    EXPECT_TRUE(port.zapisy.isEmpty());
    EXPECT_FALSE(core::stan.gZajety);
}

// Releasing closes the port and names it in an information box, but does not count as losing the
// analyzer: the link stays on line.
TEST_F(OknoGlowne, ZwolnieniePortu)
{
    link::OtworzPort();
    ASSERT_TRUE(port.jestOtwarty());
    Serwis(true);
    QTest::mouseClick(okno->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(port.jestOtwarty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const core::Komunikat& k = komunikaty.komunikaty[0];
    EXPECT_EQ(k.tekst, core::Tekst(QStringLiteral("TxtMsg_098")) + QStringLiteral("/dev/ttyTEST0") +
                           core::Tekst(QStringLiteral("TxtMsg_099")));
    EXPECT_EQ(k.tytul, core::Tekst(QStringLiteral("TxtMsg_100")));
    EXPECT_EQ(k.ikona, core::Ikona::Informacja);
    EXPECT_FALSE(link::stan.gOffLine);
    // The Debug menu's item does the same; a closed port is fine.
    Wyzwol("mnuZwolnij");
    // The port was already closed by the button, yet the second release still shows its box.
    EXPECT_EQ(komunikaty.komunikaty.size(), 2);
}

// The calibration command against the simulated analyzer: probe,
// identification and the window chosen by the scanned type.
TEST_F(OknoGlowne, KalibracjaWedlugTypuModulu)
{
    sim::Analizator analizator;
    // The responder holds analizator by reference and hands it each frame the window sends, so the
    // analyzer must outlive the exchanges of this test.
    port.ustawResponder([&](const QByteArray& z, int baud) { return analizator.odbierz(z, baud); });
    link::stan.gModuly[0] = {0, 255};
    Serwis(true);

    struct Przypadek {
        int typWTabeli;
        int typModulu; // what the board identifies as
        const char* okno;
        const char* komunikat;
        int ramek;
    };
    // Two frames are sent for the types with a board window or a box, and none for 70 and 150. The
    // table's type picks the window: 23 opens the newer IR window even when the board says 17, as
    // both are IR. In the row with 32 and 48 the kinds differ, and the command ends without window
    // or box.
    const Przypadek przypadki[] = {
        {23, 23, "frmSensIR2ch_vexlor", nullptr, 2},
        {23, 17, "frmSensIR2ch_vexlor", nullptr, 2}, // the table's type decides
        {17, 17, "frmSensIR2ch", nullptr, 2},
        {22, 22, nullptr, "TxtMsg_147", 2},
        {32, 32, "frmSensElch", nullptr, 2},
        {48, 48, "frmSensTemp", nullptr, 2},
        {32, 48, nullptr, nullptr, 2}, // behind the CPU another kind answers: nothing
        {70, 70, nullptr, nullptr, 0}, // a pressure board: nothing, nothing sent
        {150, 150, nullptr, nullptr, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typWTabeli);
        otwarte.clear();
        komunikaty.komunikaty.clear();
        port.zapisy.clear();
        sim::Modul m;
        m.typ = static_cast<quint8>(p.typModulu);
        // Puts a fresh module into slot 5 on each pass; its type is what the board answers, while
        // gModuly below holds what the table claims.
        analizator.wstawModul(5, m);
        link::stan.gModuly[5] = {static_cast<quint8>(p.typWTabeli), 5};
        okno->OdswiezOknoGlowne();
        okno->Option1(5)->setChecked(true);

        Wyzwol("mnuKalibracja");
        EXPECT_EQ(port.zapisy.size(), p.ramek);
        if (p.ramek == 2) {
            // The frames go in this order, order 1 as the probe and order 9 as the identification,
            // both to slot 5 behind the CPU.
            EXPECT_EQ(port.zapisy[0].dane, Bajty({0x0A, 5, 1, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(port.zapisy[1].dane, Bajty({0x0A, 5, 9, 0, 0, 0, 0, 0, 0}));
        }
        if (p.okno)
            EXPECT_EQ(otwarte, (QList<Otwarcie>{{QString::fromLatin1(p.okno), Pokazanie::Potomne,
                                                 QStringLiteral("mnuKalibracja")}}));
        else
            EXPECT_TRUE(otwarte.isEmpty());
        if (p.komunikat) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(u'|').toStdString();
            EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QString::fromLatin1(p.komunikat)));
            EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("Attention..."));
            EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Wykrzyknik);
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(u'|').toStdString();
        }
    }

    // Outside service mode the command ticks slot 0 and opens the CPU settings, sending nothing.
    otwarte.clear();
    // The frames of the last case are dropped, so the empty check at the end speaks for the CPU
    // settings alone.
    port.zapisy.clear();
    Serwis(false);
    EXPECT_EQ(Menu("mnuKalibracja")->text(), QStringLiteral("CPU"));
    Wyzwol("mnuKalibracja");
    EXPECT_EQ(otwarte, (QList<Otwarcie>{{QStringLiteral("frmNastawyCPU"), Pokazanie::Modalne,
                                         QStringLiteral("mnuKalibracja")}}));
    EXPECT_TRUE(okno->Option1(0)->isChecked());
    EXPECT_TRUE(port.zapisy.isEmpty());
}

// A module alone on the line answers as type 32 while the table says 48 for slot 16. Unlike the
// same mismatch behind the CPU, which ends silently, this one shows an error box.
TEST_F(OknoGlowne, ModulSamNaLiniiInnegoRodzajuKomunikat)
{
    sim::Analizator analizator;
    sim::Modul m;
    m.typ = 32;
    analizator.ustawSamotnyModul(m);
    port.ustawResponder([&](const QByteArray& z, int baud) { return analizator.odbierz(z, baud); });
    link::stan.gModuly[16] = {48, 0}; // the table says temperature board
    Serwis(true);
    okno->Option1(16)->setChecked(true);
    Wyzwol("mnuKalibracja");
    EXPECT_TRUE(otwarte.isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_122")));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
}

// Shows that an open child window blocks the commands that would start another one, and that the
// analog-input window is exempt.
TEST_F(OknoGlowne, StrazOtwartychOkien)
{
    link::stan.gModuly[0] = {0, 255};
    link::stan.gModuly[5] = {48, 0};
    Serwis(true);
    // A bare widget with the right object name is enough: the guard tells windows apart by name,
    // as the two plain widgets in this test are treated differently.
    auto* multi = new QWidget;
    multi->setObjectName(QStringLiteral("frmSensMulti"));
    // The MDI frame takes over the widget, so deleting the frame later removes both and lifts the
    // block.
    QMdiSubWindow* ramka = okno->ObszarMDI()->addSubWindow(multi);

    // Every guarded command beeps and refuses; the temperature opener with its own text.
    struct Przypadek {
        const char* menu;
        int slot;
        const char* klucz;
    };
    const Przypadek przypadki[] = {
        {"mnuKalibracja", 0, "TxtMsg_111"}, {"mnuKalibracja", 5, "TxtMsg_121"}, {"mnuSensIRAll", 0, "TxtMsg_111"},
        {"mnuFlashEE", 5, "TxtMsg_111"},    {"xxx", 5, "TxtMsg_111"},
    };
    for (const auto& p : przypadki) {
        komunikaty.komunikaty.clear();
        // The beep counter runs on through the test, so each case compares with its value just
        // before the command.
        const int beepy = okno->beepy;
        okno->Option1(p.slot)->setChecked(true);
        Wyzwol(p.menu);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.menu;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QString::fromLatin1(p.klucz))) << p.menu;
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Wykrzyknik);
        EXPECT_TRUE(komunikaty.komunikaty[0].tytul.isEmpty());
        EXPECT_EQ(okno->beepy, beepy + 1);
    }
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_TRUE(port.zapisy.isEmpty());

    // The analog-input window does not block.
    delete ramka;
    auto* ana = new QWidget;
    ana->setObjectName(QStringLiteral("frmSensAna"));
    okno->ObszarMDI()->addSubWindow(ana);
    komunikaty.komunikaty.clear();
    okno->Option1(0)->setChecked(true);
    Wyzwol("mnuKalibracja");
    Wyzwol("mnuSensIRAll");
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(otwarte, (QList<Otwarcie>{
                           {QStringLiteral("frmNastawyCPU"), Pokazanie::Modalne, QStringLiteral("mnuKalibracja")},
                           {QStringLiteral("frmSensIRAll"), Pokazanie::Potomne, QStringLiteral("mnuSensIRAll")}}));
}

// Runs the result and memory image commands over slots 4, 16 and 0, then outside service mode, and
// compares the whole sequence of windows and refusals at the end.
TEST_F(OknoGlowne, WynikiIObrazEEWedlugWybranegoSlotu)
{
    link::stan.gModuly[0] = {0, 255};
    link::stan.gModuly[4] = {32, 0};
    link::stan.gModuly[16] = {32, 0};
    Serwis(true);

    okno->Option1(4)->setChecked(true);
    Wyzwol("mnuSensIRAll");
    EXPECT_TRUE(okno->Option1(0)->isChecked()); // moved to the CPU first
    // Has to be ticked again, because the command before it moved the choice to the CPU.
    okno->Option1(4)->setChecked(true);
    Wyzwol("mnuFlashEE");
    // From slot 16 the first command is refused with TxtMsg_117, while the second still opens the
    // image window.
    okno->Option1(16)->setChecked(true);
    Wyzwol("mnuSensIRAll");
    Wyzwol("xxx");
    // With the CPU chosen the image command is refused with TxtMsg_119.
    okno->Option1(0)->setChecked(true);
    Wyzwol("mnuFlashEE");
    // Outside service mode the same menu item opens frmResults as a modal window instead of
    // frmSensIRAll.
    Serwis(false);
    Wyzwol("mnuSensIRAll");

    EXPECT_EQ(otwarte, (QList<Otwarcie>{
                           {QStringLiteral("frmSensIRAll"), Pokazanie::Potomne, QStringLiteral("mnuSensIRAll")},
                           {QStringLiteral("frmFlashEE"), Pokazanie::Potomne, QStringLiteral("mnuFlashEE")},
                           {QStringLiteral("frmFlashEE"), Pokazanie::Potomne, QStringLiteral("xxx")},
                           {QStringLiteral("frmResults"), Pokazanie::Modalne, QStringLiteral("mnuSensIRAll")}}));
    EXPECT_EQ(Teksty(), (QStringList{core::Tekst(QStringLiteral("TxtMsg_117")),
                                     core::Tekst(QStringLiteral("TxtMsg_119"))}));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_116")));
    EXPECT_EQ(komunikaty.komunikaty[1].tytul, core::Tekst(QStringLiteral("TxtMsg_120")));

    // While offline the second image entry opens nothing.
    otwarte.clear();
    Serwis(true);
    okno->Option1(4)->setChecked(true);
    link::stan.gOffLine = true;
    Wyzwol("xxx");
    EXPECT_TRUE(otwarte.isEmpty());
}

// Both commands first identify the CPU and open their window only after an answer; a silent
// analyzer takes the link off line instead.
TEST_F(OknoGlowne, EkranyIWydrukiPoIdentyfikacjiCPU)
{
    // Silent analyzer: one time-out message, the link goes offline, nothing opens.
    port.dodaj(Reakcja::Cisza());
    Wyzwol("mnuScreens");
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_EQ(Teksty(), QStringList{core::Tekst(QStringLiteral("TxtMsg_130")) + QLatin1Char('\n')});
    ASSERT_EQ(port.zapisy.size(), 1);
    EXPECT_EQ(port.zapisy[0].dane, Bajty({9, 0, 0, 0, 0, 0, 0}));
    // The refresh after the time-out disabled the device menus.
    EXPECT_FALSE(Menu("mnuScreens")->isEnabled());
    EXPECT_TRUE(okno->TekstStatusu().endsWith(QStringLiteral("Off Line")));

    // The next clicks come once the silent frame's answer is no longer awaited.
    ASSERT_TRUE(link::BiezaceLacze().CzekajNaCzystaLinie());
    // Two replies are queued, one for each command below, as each identifies the CPU anew.
    port.dodaj(Reakcja::Po(1, Bajty({0, 17, 0x23, 0, 0, 0, 0})));
    port.dodaj(Reakcja::Po(1, Bajty({0, 17, 0x23, 0, 0, 0, 0})));
    // The slots are called directly because the time-out has disabled the menu items.
    okno->mnuScreens_Click();
    okno->mnuPrintOuts_Click();
    EXPECT_EQ(otwarte, (QList<Otwarcie>{
                           {QStringLiteral("frmScreens"), Pokazanie::Potomne, QStringLiteral("mnuScreens")},
                           {QStringLiteral("frmPrintOuts"), Pokazanie::Osobne, QStringLiteral("mnuPrintOuts")}}));
}

// The fuel window opens on line and off line, but the fuels are read from the analyzer only on
// line.
TEST_F(OknoGlowne, PaliwaCzytaneTylkoOnline)
{
    int odczyty = 0;
    // A counting reader takes the place of the real one; returning true reports success, which
    // sets gPaliwaOdczytane after the second command.
    core::UstawCzytnikPaliw([&] {
        ++odczyty;
        return true;
    });
    link::stan.gOffLine = true;
    Wyzwol("mnuFuels");
    EXPECT_EQ(odczyty, 0);
    EXPECT_FALSE(config::stan.gPaliwaOdczytane);
    link::stan.gOffLine = false;
    Wyzwol("mnuFuels");
    EXPECT_EQ(odczyty, 1);
    EXPECT_TRUE(config::stan.gPaliwaOdczytane);
    // Two windows for one read: the off-line command opened its window too.
    EXPECT_EQ(otwarte.size(), 2);
    EXPECT_EQ(otwarte[1], (Otwarcie{QStringLiteral("frmFuel"), Pokazanie::Potomne, QStringLiteral("mnuFuels")}));
}

TEST_F(OknoGlowne, ZwykleOtwieraczeIUstawienia)
{
    // Pairs each command with the one window it must open, the way it is shown and the command
    // name passed along.
    const std::pair<const char*, Otwarcie> przypadki[] = {
        {"mnuFlow", {QStringLiteral("frmReportBasedOnFlow"), Pokazanie::Potomne, QStringLiteral("mnuFlow")}},
        {"mnuConvertReport", {QStringLiteral("frmConvertReport"), Pokazanie::Potomne, QStringLiteral("mnuConvertReport")}},
        {"mnuRestoreFactory", {QStringLiteral("frmRestoreFactory"), Pokazanie::Potomne, QStringLiteral("mnuRestoreFactory")}},
        {"mnuRX", {QStringLiteral("frmDebugRX"), Pokazanie::Osobne, QStringLiteral("mnuRX")}},
        {"mnuO", {QStringLiteral("frmAbout"), Pokazanie::Osobne, QStringLiteral("mnuO")}},
        {"mnuRaportROM", {QStringLiteral("frmRaportROM"), Pokazanie::Modalne, QStringLiteral("mnuRaportROM")}},
        {"mnuPort", {QStringLiteral("frmProperties"), Pokazanie::Modalne, QStringLiteral("mnuPort")}},
    };
    for (const auto& [menu, otwarcie] : przypadki) {
        otwarte.clear();
        Wyzwol(menu);
        EXPECT_EQ(otwarte, QList<Otwarcie>{otwarcie}) << menu;
    }
    // The memory dump only while online; a window without an opener: nothing.
    otwarte.clear();
    link::stan.gOffLine = true;
    Wyzwol("mnuRaportROM");
    core::WyrejestrujWszystkieOkna();
    // Back on line before the last two commands, so that they open nothing for want of an opener
    // and not because the link is down.
    link::stan.gOffLine = false;
    Wyzwol("mnuFlow");
    Wyzwol("mnuPort");
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A reconnect that cannot open the port goes off line and brings up the port settings, recorded
// under mnuReconnect because that command asked for them.
TEST_F(OknoGlowne, PonowneLaczenieBezOdpowiedziOtwieraUstawienia)
{
    port.otwieralny = false;
    Wyzwol("mnuReconnect");
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_EQ(otwarte, (QList<Otwarcie>{{QStringLiteral("frmProperties"), Pokazanie::Modalne,
                                         QStringLiteral("mnuReconnect")}}));
    // Off line the calibration item is disabled, as it needs the analyzer, while the fuels stay
    // within reach.
    EXPECT_FALSE(Menu("mnuKalibracja")->isEnabled());
    EXPECT_TRUE(Menu("mnuFuels")->isEnabled());
}

TEST_F(OknoGlowne, SkrotyIPodpisyMenu)
{
    EXPECT_EQ(Menu("mnuReconnect")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(Menu("mnuMode")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(Menu("mnuQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    const std::pair<const char*, const char*> podpisy[] = {
        {"mnuFile", "frmMDI_004"},   {"mnuReconnect", "frmMDI_020"}, {"mnuPort", "frmMDI_005"},
        {"mnuMode", "frmMDI_006"},   {"mnuQuit", "frmMDI_007"},      {"mnuScreens", "frmMDI_009"},
        {"mnuPrintOuts", "frmMDI_010"}, {"mnuSensIRAll", "frmMDI_011"}, {"mnuFlashEE", "frmMDI_012"},
        {"mnuO", "frmMDI_014"},      {"mnuFuels", "frmMDI_016"},     {"mnuMMCReport", "frmMDI_017"},
        {"mnuFlow", "frmMDI_018"},   {"mnuConvertReport", "frmMDI_019"},
    };
    for (const auto& [menu, klucz] : podpisy) {
        // A missing text would be empty on both sides and let the comparison below pass, so the
        // text is checked first.
        EXPECT_FALSE(core::Tekst(QString::fromLatin1(klucz)).isEmpty()) << klucz;
        EXPECT_EQ(Menu(menu)->text(), core::Tekst(QString::fromLatin1(klucz))) << menu;
    }
    // These captions are fixed in the program and do not come from the language texts.
    for (const auto& [menu, staly] : {std::pair{"mnuRestoreFactory", "Restore factory settings"},
                                      std::pair{"mnuRX", "RX"}, std::pair{"mnuRaportROM", "Memory read"},
                                      std::pair{"mnuZwolnij", "Zwolnij port"}, std::pair{"xxx", "xxx"}})
        EXPECT_EQ(Menu(menu)->text(), QString::fromLatin1(staly));
}

// Showing the port also ends the busy state: it clears gZajety and hides Picture2. A port given as
// the bare number 2 is shown as COM2.
TEST_F(OknoGlowne, PortWStatusieOpuszczaFlageZajetosci)
{
    core::stan.gPortCOM = QStringLiteral("2");
    core::stan.gZajety = true;
    okno->PokazPortWStatusie();
    EXPECT_EQ(okno->TekstStatusu(), QStringLiteral("COM2"));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_FALSE(Widoczny(okno->Picture2()));
}

// The second command must find the window already loaded and not build another. The factory
// returns a nameless widget, so the object name checked below was given by the opener.
TEST_F(OknoGlowne, OknoPotomneZFabrykiTylkoRaz)
{
    core::RejestrujOkno(QStringLiteral("frmFuel"), core::OtwieraczZFabryki(QStringLiteral("frmFuel"),
                                                                                        [](QWidget*) { return new QWidget; }));
    Wyzwol("mnuFuels");
    Wyzwol("mnuFuels");
    ASSERT_EQ(okno->ObszarMDI()->subWindowList().size(), 1);
    EXPECT_EQ(okno->ObszarMDI()->subWindowList()[0]->widget()->objectName(), QStringLiteral("frmFuel"));
    EXPECT_TRUE(core::FormaZaladowana(QStringLiteral("frmFuel")));
}

// Closing writes the settings to the file, but a port meant for this run alone is replaced by the
// one stored before, while memory keeps the port in use.
TEST_F(OknoGlowne, ZamkniecieZapisujeUstawieniaIZachowujePort)
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = QStringLiteral("settings");
    ini.Key = QStringLiteral("ReadTick");
    // Written under "settings" and read back after closing under "Settings": both spellings must
    // reach the same section, and the value 15 must survive the close.
    ASSERT_TRUE(ini.SetValue(QStringLiteral("15")));

    struct Przypadek {
        const char* biezacy;
        const char* zapisany;
    };
    // A port for this run only is not stored; one chosen by the user meanwhile is.
    const Przypadek przypadki[] = {{"/dev/pts/9", "4"}, {"/dev/ttyUSB1", "/dev/ttyUSB1"}};
    for (const auto& p : przypadki) {
        core::stan.gPortCOM = QStringLiteral("/dev/pts/9");
        // Marks the current port as temporary and hands over the one to store in its place. In the
        // first case the port is still /dev/pts/9 at closing, so 4 is stored; in the second it has
        // become /dev/ttyUSB1, which is stored itself.
        okno->UstawPortTymczasowy(QStringLiteral("4"));
        core::stan.gPortCOM = QString::fromLatin1(p.biezacy);
        core::stan.gPlikZapisu = QStringLiteral("/data/x.csv");
        core::stan.gTikZapisuDysku = QStringLiteral("20");
        core::stan.gKodJezyka = QStringLiteral("pl");
        EXPECT_TRUE(okno->close());
        ini.Section = QStringLiteral("Settings");
        const std::pair<const char*, QString> klucze[] = {
            {"ComPort", QString::fromLatin1(p.zapisany)}, {"WriteDir", QStringLiteral("/data/x.csv")},
            {"DiskWriteTick", QStringLiteral("20")},      {"LanguageVexlor", QStringLiteral("pl")},
            {"ReadTick", QStringLiteral("15")},
        };
        for (const auto& [klucz, wartosc] : klucze) {
            ini.Key = QString::fromLatin1(klucz);
            EXPECT_EQ(ini.Value(), wartosc) << klucz;
        }
        EXPECT_EQ(core::stan.gPortCOM, QString::fromLatin1(p.biezacy)); // memory keeps this run's port
        // Shown again so that the next case closes an open window.
        okno->show();
    }
}

// A child window that refuses to close keeps the program open and nothing is written.
class UpartyFormularz : public QWidget {
protected:
    // Ignoring the event is how a Qt widget refuses to close; close() then returns false.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// The child windows are asked before anything is saved. The missing settings file proves it,
// provided no file existed when the test began.
TEST_F(OknoGlowne, OdmowaZamknieciaOknaPotomnego)
{
    auto* w = new UpartyFormularz;
    w->setObjectName(QStringLiteral("frmSensIR2ch"));
    okno->ObszarMDI()->addSubWindow(w)->show();
    EXPECT_FALSE(okno->close());
    EXPECT_TRUE(okno->isVisible());
    EXPECT_FALSE(QFile::exists(core::PlikUstawien()));
}

} // namespace

// A close during an exchange is refused with a beep and saves nothing; once the wait is over the
// same call succeeds.
TEST_F(OknoGlowne, ZamkniecieOdrzuconePodczasWymiany)
{
    // Closing while an exchange waits would cut the sequence it belongs to.
    bool zamkniete = true;
    // zamkniete starts as true, so the test also fails if this timer never fires during the wait.
    QTimer::singleShot(1, [&] { zamkniete = okno->close(); });
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    link::OdbierzOdpowiedz(7, QString(), true);
    EXPECT_FALSE(zamkniete);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->beepy, 1);
    EXPECT_FALSE(QFile::exists(core::PlikUstawien())); // nothing saved yet
    EXPECT_TRUE(okno->close());
}

TEST_F(OknoGlowne, PortNieruszanyPodczasWymiany)
{
    // A sequence of another window waits for a reply: the settings,
    // reconnect and release commands must not close or change the port.
    Serwis(true);
    link::OtworzPort();
    ASSERT_TRUE(port.jestOtwarty());
    // Opening is counted as well, because a command that closed the port and opened it again would
    // leave it open and go unseen.
    const int otwarcia = port.liczbaOtwarc;
    // Fires while OdbierzOdpowiedz below waits, and checks the port in there too, before the
    // exchange has ended.
    QTimer::singleShot(1, [&] {
        for (const char* menu : {"mnuPort", "mnuReconnect", "mnuZwolnij"})
            Wyzwol(menu);
        QTest::mouseClick(okno->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_TRUE(port.jestOtwarty());
    });
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    link::OdbierzOdpowiedz(7, QString(), true);
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_EQ(port.liczbaOtwarc, otwarcia);
    EXPECT_EQ(okno->beepy, 4); // three menu items and the button
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}
