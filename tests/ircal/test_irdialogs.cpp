// The range, zero-shift and serial-number dialogs opened by name from the
// older IR window: what they write, read back and put into their caller by
// object name, and what they do when the board does not confirm.

#include "okno_ir_fixture.h"

#include "core/ui/namedcontrols.h"
#include "ircal/dialogops.h"

#include <QMetaObject>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using namespace vx;
using namespace vx::ircal;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

// Opens the IR window, stops its measuring and then drops the messages and frames gathered on the
// way, so a test can count its own from zero.
class DialogiIR : public test::TestOknaIR {
protected:
    void SetUp() override
    {
        TestOknaIR::SetUp();
        Otworz(1000);
        Zatrzymaj();
        komunikaty.komunikaty.clear();
        analizator.wyczyscHistorie();
    }
};

// Looks a field up by object name. A missing one is recorded as a failure that names it, and null
// is returned.
QLineEdit* PoleDialogu(QWidget* d, const char* nazwa)
{
    auto* p = d->findChild<QLineEdit*>(QLatin1String(nazwa));
    EXPECT_NE(p, nullptr) << nazwa;
    return p;
}

} // namespace

TEST_F(DialogiIR, ZakresZapisanyIWpisanyDoWywolujacego)
{
    // Measuring left running with the flag down (as the drift dialog leaves
    // it): paused for the dialog, restored after it.
    forma->Timer1()->start();
    core::stan.gZajety = false;
    bool pauza = false;
    // The callback has to be registered before the click: it runs while the dialog is open inside
    // Command6_Click, which returns only once the dialog has closed.
    test::GdyPokazany<frmZakresIR>([&](frmZakresIR* d) {
        pauza = !forma->Timer1()->isActive();
        EXPECT_TRUE(d->Option1(6)->isChecked()); // 10000ppm, the board's range
        d->Option1(14)->click();
        d->Command1_Click();
        EXPECT_FALSE(d->isVisible());
    });
    forma->Command6_Click();
    EXPECT_TRUE(pauza);
    EXPECT_TRUE(forma->Timer1()->isActive());
    // The flag was down before the click. Restoring the measuring raises it again together with
    // the timer.
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_EQ(plyta->komorka(14), (sim::KomorkaEE{160, 15, 0xFF, 0xFF}));
    EXPECT_EQ(Pole("Text4"), QStringLiteral("4000"));
    EXPECT_EQ(Pole("Text5"), QStringLiteral("100%"));
    // The range dialog leaves the caller set after closing, whereas the zero-shift dialog ends
    // with it null.
    EXPECT_EQ(core::stan.gFormaWywolujaca, forma.get());
    // Exactly two boxes are expected: the question before the write and the confirmation after a
    // matching read-back.
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst,
              core::Tekst("TxtMsg_089") + QStringLiteral("100%\n") + core::Tekst("TxtMsg_091"));
    EXPECT_EQ(komunikaty.komunikaty[0].przyciski, core::Przyciski::OKAnuluj);
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_090"));
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, core::Tekst("TxtMsg_092"));
}

TEST_F(DialogiIR, ZakresBezWyboruAnulowanyIRozniacySieOdczyt)
{
    Zatrzymaj();
    stan.nastawy.gDeltaPPM = 33; // not one of the table: nothing preselected
    test::GdyPokazany<frmZakresIR>([&](frmZakresIR* d) {
        for (int i = 0; i < kLiczbaZakresow; ++i)
            EXPECT_FALSE(d->Option1(i)->isChecked()) << i;
        // With no option chosen the dialog only says so. The empty frame list checked below covers
        // this click as well as the cancelled one.
        d->Command1_Click();
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_095"));
        d->Option1(2)->click();
        // The queued answer serves one question. The click after it is answered with consent again
        // and does write.
        komunikaty.odpowiedzi = {Odpowiedz::Anuluj};
        d->Command1_Click();
        EXPECT_TRUE(RamkiAnalizatora().isEmpty());
        EXPECT_TRUE(d->isVisible());
        // The board takes another value than written.
        plyta->usterki = {Usterka{RodzajUsterki::ZapisZepsuty}};
        // Option 2 stands for step 4. The board stores 5, so the read-back differs and the dialog
        // stays open with a critical message instead of closing.
        d->Command1_Click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_037"));
        EXPECT_EQ(komunikaty.komunikaty.last().ikona, core::Ikona::Krytyczna);
        d->Command2_Click();
    });
    Kliknij("Command6");
    EXPECT_EQ(plyta->komorka(14)[0], 5); // 4 with its bit 0 flipped
    // The window shows what the record holds after the dialog, even though it was left by Cancel.
    // The record took the 5 read back, and as that is no step of the table the range label falls
    // back to question marks.
    EXPECT_EQ(Pole("Text4"), QStringLiteral("5"));
    EXPECT_EQ(Pole("Text5"), QStringLiteral("???"));

    // A silent board: the boxes keep the last value known.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    test::GdyPokazany<frmZakresIR>([&](frmZakresIR* d) {
        d->Option1(0)->click();
        d->Command1_Click();
        EXPECT_TRUE(d->isVisible());
        d->Command2_Click();
    });
    Kliknij("Command6");
    EXPECT_EQ(Pole("Text4"), QStringLiteral("5"));
    // Makes sure the loop below has something to look at. The list still holds the messages of the
    // first dialog too, so the success text must be absent from the whole test.
    EXPECT_FALSE(komunikaty.komunikaty.isEmpty());
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_NE(k.tekst, core::Tekst("TxtMsg_092"));
}

TEST_F(DialogiIR, ZeroShiftIZeroGasDoWywolujacego)
{
    // Text1 takes the zero shift and Text2 the zero gas. Both start with the values known for the
    // board.
    test::GdyPokazany<frmZeroShift>([&](frmZeroShift* d) {
        EXPECT_EQ(PoleDialogu(d, "Text1")->text(), QStringLiteral("20"));
        EXPECT_EQ(PoleDialogu(d, "Text2")->text(), QStringLiteral("0"));
        // One above the limit of 4000: refused before a frame is sent, and the dialog stays usable
        // for the corrected entry.
        PoleDialogu(d, "Text1")->setText(QStringLiteral("4001"));
        d->OKButton_Click();
        EXPECT_TRUE(RamkiAnalizatora().isEmpty());
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_096"));
        EXPECT_EQ(komunikaty.komunikaty.last().tytul, core::Tekst("TxtMsg_097"));
        PoleDialogu(d, "Text1")->setText(QStringLiteral("100"));
        PoleDialogu(d, "Text2")->setText(QStringLiteral("40"));
        d->OKButton_Click();
        EXPECT_FALSE(d->isVisible());
    });
    Kliknij("Command17");
    // One press of OK writes two cells, the shift to 60 and the zero gas to 264, and the dialog
    // closes only when both are confirmed.
    EXPECT_EQ(plyta->komorka(60)[0], 100);
    EXPECT_EQ(plyta->komorka(264)[0], 40);
    EXPECT_EQ(Pole("txtZeroShift"), QStringLiteral("100"));
    EXPECT_EQ(Pole("Label16"), QStringLiteral("(28.6ppm)"));
    EXPECT_EQ(Pole("txtZeroGas"), QStringLiteral("40"));
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
    // No order 0 between a write and its read-back.
    for (const QByteArray& r : Rozkazy())
        EXPECT_NE(quint8(r[0]), 0);
}

TEST_F(DialogiIR, ZeroGasWppmDlaTypu21Do24IRozniacySieOdczyt)
{
    // 23 lies within 21 to 24, where zero gas is written as typed. On the old scale 1500 with one
    // decimal place would become 15000 and be refused for exceeding 400.
    link::stan.gModuly[3] = {23, 4};
    stan.nastawy.gDP = 1;
    stan.nastawy.gDeltaPPM = 0;
    // Taken before the dialog opens, to show later that the label was left alone.
    const QString label16 = Pole("Label16");
    test::GdyPokazany<frmZeroShift>([&](frmZeroShift* d) {
        // Shown on the old scale of the firmware, taken in ppm for this type.
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("ppm"));
        PoleDialogu(d, "Text1")->setText(QStringLiteral("0"));
        PoleDialogu(d, "Text2")->setText(QStringLiteral("1500"));
        // The fault is tied to cell 264, so the zero shift in cell 60 is still written correctly
        // and only the zero gas read-back differs.
        plyta->usterki = {Usterka{RodzajUsterki::ZapisZepsuty, 264}};
        d->OKButton_Click();
        // The zero gas read back differs: said so, and the dialog stays.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_037"));
        EXPECT_EQ(komunikaty.komunikaty.last().tytul, core::Tekst("TxtMsg_097"));
        EXPECT_EQ(komunikaty.komunikaty.last().ikona, core::Ikona::Krytyczna);
        d->CancelButton_Click();
    });
    Kliknij("Command17");
    // Cancel does not take back what was written: the shift stays on the board although the dialog
    // ended in an error.
    EXPECT_EQ(plyta->komorka(60)[0], 0);
    EXPECT_EQ(plyta->komorka(264)[0], 221); // 1500 = 5 x 256 + 220, bit 0 flipped
    EXPECT_EQ(plyta->komorka(264)[1], 5);
    EXPECT_EQ(Pole("txtZeroShift"), QStringLiteral("0"));
    EXPECT_EQ(Pole("Label16"), label16); // zero shift and step both 0
    // The board returned 5 x 256 + 221 = 1501, which the window shows with one decimal place.
    EXPECT_EQ(Pole("txtZeroGas"), QStringLiteral("150.1"));
}

// The analyzer gone while a dialog writes (silent, or its port vanished):
// no box of the transport's own, one box that says what was not written and
// what went wrong on the link; the dialog stays open.
TEST_F(DialogiIR, AnalizatorZnikaJedenKomunikatWDialogu)
{
    // One row per dialog, so that the same run can be made with each of them. The write step takes
    // a plain QWidget and casts it to its own dialog class, which must match the button in the
    // row.
    struct Dialog {
        const char* nazwa;
        const char* przycisk; // of the window
        std::function<void(QWidget*)> zapis;
        const char* klucz;    // the failure's text
        // The range dialog asks for consent before it writes, so its run ends with two boxes where
        // the others end with one.
        int pytania;          // questions before the write
    };
    const Dialog dialogi[] = {
        {"range", "Command6",
         [](QWidget* d) {
             auto* z = static_cast<frmZakresIR*>(d);
             z->Option1(0)->click();
             z->Command1_Click();
         },
         "TxtMsg_037", 1},
        {"zero shift", "Command17",
         [](QWidget* d) {
             PoleDialogu(d, "Text1")->setText(QStringLiteral("30"));
             static_cast<frmZeroShift*>(d)->OKButton_Click();
         },
         "TxtMsg_037", 0},
        {"serial number", "Command16",
         [](QWidget* d) {
             PoleDialogu(d, "Text1")->setText(QStringLiteral("777"));
             static_cast<frmSerialIR*>(d)->Command2_Click();
         },
         "TxtMsg_074", 0},
    };
    for (const bool portZniknal : {false, true})
        for (const Dialog& p : dialogi) {
            const std::string opis = std::string(p.nazwa) + (portZniknal ? ", port gone" : ", silent");
            // Each run starts with a working port, a board without faults and an empty message
            // list, because the run before it broke the link on purpose.
            port.otwieralny = true;
            plyta->usterki.clear();
            link::stan.gOffLine = false;
            komunikaty.komunikaty.clear();
            bool otwarty = false;
            // Breaks the link only when the dialog is already shown, so it is the write that fails
            // and not the opening. The link is repaired before the dialog closes, so that what the
            // window does next adds no failure box to the count.
            const auto przebieg = [&](QWidget* d) {
                otwarty = true;
                if (portZniknal) {
                    link::BiezaceLacze().ZamknijPort();
                    // Closing the port alone would not be enough, since it could be opened again.
                    // This makes a new attempt fail too.
                    port.otwieralny = false;
                } else {
                    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
                }
                p.zapis(d);
                EXPECT_TRUE(d->isVisible()) << opis;
                port.otwieralny = true;
                plyta->usterki.clear();
                // Called by name because the dialog is known here only as a QWidget, which has no
                // reject of its own.
                QMetaObject::invokeMethod(d, "reject");
            };
            // The dialog class is a template argument and cannot come from the table, so it is
            // picked by the button's name.
            if (QLatin1String(p.przycisk) == QLatin1String("Command6"))
                test::GdyPokazany<frmZakresIR>([&](frmZakresIR* d) { przebieg(d); });
            else if (QLatin1String(p.przycisk) == QLatin1String("Command17"))
                test::GdyPokazany<frmZeroShift>([&](frmZeroShift* d) { przebieg(d); });
            else
                test::GdyPokazany<frmSerialIR>([&](frmSerialIR* d) { przebieg(d); });
            link::stan.gOffLine = false;
            Kliknij(p.przycisk);
            // If the dialog never opened, the checks inside the callback would be skipped without
            // a word.
            ASSERT_TRUE(otwarty) << opis;
            ASSERT_EQ(komunikaty.komunikaty.size(), p.pytania + 1)
                << opis << ": " << Teksty().join(QLatin1Char('|')).toStdString();
            const core::Komunikat& k = komunikaty.komunikaty.last();
            // The single box starts with the dialog's own failure text and carries the link's
            // reason after it, TxtLink_005 for the vanished port and TxtLink_002 for the silent
            // board.
            EXPECT_TRUE(k.tekst.startsWith(core::Tekst(QLatin1String(p.klucz)))) << opis;
            EXPECT_TRUE(k.tekst.contains(core::Tekst(portZniknal ? QStringLiteral("TxtLink_005") : QStringLiteral("TxtLink_002"))))
                << opis << ": " << k.tekst.toStdString();
            EXPECT_EQ(k.ikona, core::Ikona::Krytyczna) << opis;
        }
}

TEST_F(DialogiIR, NumerSeryjnyWywolujacegoPoNazwie)
{
    test::GdyPokazany<frmSerialIR>([&](frmSerialIR* d) {
        // The starting number comes from the caller's Text13, found through the window's name.
        EXPECT_EQ(PoleDialogu(d, "Text1")->text(), QStringLiteral("21030417"));
        PoleDialogu(d, "Text1")->setText(QStringLiteral("abc"));
        d->Command2_Click();
        EXPECT_TRUE(d->isVisible());
        // Text that is no number leads to two boxes, the second with the failure text. The dialog
        // stays open for another try.
        ASSERT_EQ(komunikaty.komunikaty.size(), 2);
        EXPECT_EQ(komunikaty.komunikaty[1].tekst, core::Tekst("TxtMsg_074"));
        PoleDialogu(d, "Text1")->setText(QStringLiteral("12345"));
        d->Command2_Click();
        EXPECT_FALSE(d->isVisible());
    });
    Kliknij("Command16");
    EXPECT_EQ(core::stan.gNazwaFormyWywolujacej, QStringLiteral("frmSensIR2ch"));
    EXPECT_EQ(plyta->wartoscKomorki(3), 12345u);
    // The caller gets the number padded with zeros to eight digits, while the cell holds plain
    // 12345.
    EXPECT_EQ(Pole("Text13"), QStringLiteral("00012345"));
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_073"));

    // A silent board: no success, one box, the caller's box unchanged.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    // Drops the boxes of the first dialog, so the count below belongs to the silent board alone.
    komunikaty.komunikaty.clear();
    test::GdyPokazany<frmSerialIR>([&](frmSerialIR* d) {
        PoleDialogu(d, "Text1")->setText(QStringLiteral("777"));
        d->Command2_Click();
        EXPECT_TRUE(d->isVisible());
        d->Command1_Click();
    });
    Kliknij("Command16");
    EXPECT_EQ(Pole("Text13"), QStringLiteral("00012345"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_074")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("TxtLink_002")));
}

TEST_F(DialogiIR, NumerSeryjnyInnegoOknaZTabeli)
{
    // A bare widget with the right object names is enough to act as the calling window, as the
    // dialog finds window and field by name only.
    QWidget ana;
    ana.setObjectName(QStringLiteral("frmSensAna"));
    auto* pole = new QLineEdit(QStringLiteral("00000042"), &ana);
    pole->setObjectName(QStringLiteral("Text1"));
    struct Przypadek {
        const char* okno;
        const char* poczatek;
    };
    // The second name differs in letter case and is not in the table, so the dialog starts with an
    // empty box but still writes to the board.
    for (const Przypadek p : {Przypadek{"frmSensAna", "00000042"}, Przypadek{"frmsensana", ""}}) {
        core::stan.gNazwaFormyWywolujacej = QLatin1String(p.okno);
        // The caller's name must be set before the dialog is built: its box is already filled here
        // without the dialog being shown.
        frmSerialIR d;
        EXPECT_EQ(PoleDialogu(&d, "Text1")->text(), QLatin1String(p.poczatek)) << p.okno;
        PoleDialogu(&d, "Text1")->setText(QStringLiteral("77"));
        d.Command2_Click();
        EXPECT_EQ(plyta->wartoscKomorki(3), 77u);
    }
    // Only the analog board's own box changed, once.
    EXPECT_EQ(pole->text(), QStringLiteral("00000077"));
    EXPECT_EQ(Pole("Text13"), QStringLiteral("21030417"));
}

TEST_F(DialogiIR, DialogiInnychCzesciPrzezNazweKontrolek)
{
    // Dialogs not built yet open nothing; the window goes on.
    for (const char* n : {"Command9", "Command10", "Command12", "Command19", "Command20", "Command21"})
        Kliknij(n);
    EXPECT_EQ(Pole("Text20"), QStringLiteral("1013.2"));
    EXPECT_EQ(core::stan.gFormaWywolujaca, forma.get()); // left set by Command20

    // Stand-ins that use the window only by names, as such dialogs do.
    core::RejestrujOkno(QStringLiteral("diaDryftTermiczny"), [](const core::KontekstOtwarcia&) {
        QObject* w = core::stan.gFormaWywolujaca;
        auto* timer = w->findChild<QTimer*>(QStringLiteral("Timer1"));
        ASSERT_NE(timer, nullptr);
        timer->stop();
        EXPECT_TRUE(core::TekstKontrolki(w, QStringLiteral("Text1")).has_value());
        EXPECT_TRUE(core::TekstKontrolki(w, QStringLiteral("Text14")).has_value());
        timer->start();
    });
    core::RejestrujOkno(QStringLiteral("frmPressAtm"), [](const core::KontekstOtwarcia& k) {
        EXPECT_EQ(k.jak, core::Pokazanie::Modalne);
        QWidget* w = core::OknoONazwie(QStringLiteral("frmSensIR2ch"));
        ASSERT_NE(w, nullptr);
        // The property holds tenths of the shown pressure: 10132 appears as 1013.2, and the 9985
        // written back as 998.5.
        EXPECT_FLOAT_EQ(w->property("CisnienieAtm").toFloat(), 10132.0F);
        w->setProperty("CisnienieAtm", 9985.0F);
    });
    core::RejestrujOkno(QStringLiteral("FrmAVRTimeIR"), [](const core::KontekstOtwarcia&) {
        EXPECT_EQ(core::stan.gNazwaFormyWywolujacej, QStringLiteral("frmSensIR2ch"));
        // The index in parentheses is part of the control's name, so one element of the group is
        // reached by plain text.
        core::UstawTekstKontrolki(core::OknoONazwie(core::stan.gNazwaFormyWywolujacej), QStringLiteral("Text9(9)"),
                                  QStringLiteral("45"));
    });
    Kliknij("Command20");
    EXPECT_TRUE(forma->Timer1()->isActive());
    // Stopped again so that measuring does not run into the dialogs that follow.
    forma->Timer1()->stop();
    Kliknij("Command21");
    EXPECT_EQ(Pole("Text20"), QStringLiteral("998.5"));
    Kliknij("Command12");
    EXPECT_EQ(Pole("Text9(9)"), QStringLiteral("45"));
    Kliknij("Command10");
    // Command10 ends with no caller set, so the pointer found after Command9 below is one which
    // that button set itself.
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);

    // A dialog left holding the window never reaches it after it is gone.
    Kliknij("Command9");
    EXPECT_EQ(core::stan.gFormaWywolujaca, forma.get());
    forma.reset();
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
}
