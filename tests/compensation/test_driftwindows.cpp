// The two drift windows with their callers, the older and the newer IR
// window, against the simulated board: the read at load, Default and Save
// with their order of cells, the caller's timer given back as it was, the
// checks that write nothing, Capture, the ACTIVE label, and the newer
// window's correction flag, enabling, progress and wait.

#include "../ircal/okno_ir_fixture.h"
#include "../irboards/okno_vexlor_fixture.h"
#include "../common/nieudany_zapis.h"

#include "compensation/ui/driftdialogs.h"
#include "compensation/ui/openers.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

using namespace vx;
using namespace vx::compensation;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

// Module orders (code, cell) of the frames from `od` on.
QList<QPair<int, int>> KodyIKomorki(const QList<QByteArray>& ramki, qsizetype od = 0)
{
    // Only nine-byte frames are taken, those with two bytes in front of the module's order. The
    // order is therefore at index 2 and the cell at 3 and 4, low byte first.
    QList<QPair<int, int>> r;
    for (qsizetype i = od; i < ramki.size(); ++i)
        if (ramki[i].size() == 9)
            r.append({quint8(ramki[i][2]), quint8(ramki[i][3]) + 256 * quint8(ramki[i][4])});
    return r;
}

// The traffic of one complete save: 22 writes, order 0 and 22 reads, 45 entries. Compare it with
// recorded orders only after TylkoDryft and ZwinPowtorzenia, which remove the caller's readings
// and the link's repeats.
QList<QPair<int, int>> ZapisIOdczyt()
{
    QList<QPair<int, int>> r;
    for (const int k : KolejnoscZapisuDryftu())
        r.append({19, k});
    r.append({0, 0});
    for (int k = 416; k <= 437; ++k)
        r.append({17, k});
    // As the window asked them: the link asks the last cell again (an answer
    // held until the next frame comes only in front of another), and a cell
    // whose answer repeated the one before it (see ZwinPowtorzenia).
    return r;
}

// Only the drift orders: the caller's readings (orders 1, 2 and 17 of
// other cells) left out.
QList<QPair<int, int>> TylkoDryft(const QList<QPair<int, int>>& r)
{
    // Order 0 is kept whatever its cell, while orders 19 and 17 count only for cells 416 to 437.
    // The flag's write and read of cell 64 therefore drop out, but the order 0 after them stays.
    QList<QPair<int, int>> d;
    for (const auto& p : r)
        if ((p.first == 19 || p.first == 17) ? (p.second >= 416 && p.second <= 437) : p.first == 0)
            d.append(p);
    return d;
}

// Tells whether the caller's timer got a reading in during a save. It finds the first and last
// order for a drift cell and looks between them for order 1 or 2; readings before or after that
// span do not matter.
bool CzyOdczytMiedzy(const QList<QPair<int, int>>& r)
{
    // With no drift cell among the orders, the start stays at -1, the second loop does not run and
    // the answer is false.
    qsizetype pierwszy = -1, ostatni = -1;
    for (qsizetype i = 0; i < r.size(); ++i)
        if (r[i].second >= 416 && r[i].second <= 437) {
            if (pierwszy < 0)
                pierwszy = i;
            ostatni = i;
        }
    for (qsizetype i = pierwszy; i >= 0 && i <= ostatni; ++i)
        if (r[i].first == 1 || r[i].first == 2)
            return true;
    return false;
}

// Opens the older IR window on the simulated board as the caller and creates the dialog on demand,
// so a test can arrange faults or the timer before the dialog loads.
class DryftStarszy : public test::TestOknaIR {
protected:
    void SetUp() override
    {
        TestOknaIR::SetUp();
        RejestrujOknaKompensacji();
        Otworz(3); // measuring, a reading every few milliseconds
        // The form is made the calling window before any dialog exists; the tests then compare the
        // dialog with this form's timer and texts.
        core::stan.gFormaWywolujaca = forma.get();
        // Boxes from the opening are dropped, so the tests can count from zero.
        komunikaty.komunikaty.clear();
    }
    void TearDown() override
    {
        // The dialog goes first, while the form that called it still exists.
        dlg.reset();
        TestOknaIR::TearDown();
    }
    // Loads the dialog without showing it, so a test can call its handlers directly. The fixture
    // keeps ownership; the returned pointer is good until the next call or the teardown.
    diaDryftTermiczny* Dialog()
    {
        dlg = std::make_unique<diaDryftTermiczny>();
        dlg->Form_Load();
        return dlg.get();
    }
    QString Etykieta() const { return core::TekstKontrolki(dlg.get(), QStringLiteral("Label3")).value_or(QString()); }
    std::unique_ptr<diaDryftTermiczny> dlg;
};

} // namespace

TEST_F(DryftStarszy, Command20OtwieraDefaultISaveWKolejnosci)
{
    // The caller must be measuring at the start, or the check at the end that its timer was given
    // back would prove nothing.
    const bool mierzyl = forma->Timer1()->isActive();
    ASSERT_TRUE(mierzyl);
    qsizetype od = 0;
    // The steps are registered before the click because they run while the click still has the
    // dialog open. Command1_Click ends them by closing it, and only then does the test go on.
    test::GdyPokazany<diaDryftTermiczny>([&](diaDryftTermiczny* d) {
        // The board's table as read at load.
        EXPECT_EQ(d->Wzorzec(1)->text(), QStringLiteral("10000"));
        EXPECT_EQ(d->Temp(0, 1)->text(), QStringLiteral("20.00"));
        EXPECT_TRUE(d->Uzyj(0, 1)->isChecked());
        EXPECT_EQ(core::TekstKontrolki(d, QStringLiteral("Label3")), QStringLiteral("ACTIVE"));
        d->Command2_Click();
        EXPECT_EQ(d->Gaz(1, 3)->text(), QStringLiteral("300000"));
        // The defaults have no point ticked, so the label changes along with the fields.
        EXPECT_EQ(core::TekstKontrolki(d, QStringLiteral("Label3")), QStringLiteral("INACTIVE"));
        // Counting starts after Default and before Save, which leaves the reads at load out of the
        // comparison.
        od = analizator.odebraneRamki().size();
        d->Command13_Click();
        d->Command1_Click();
    });
    forma->Command20_Click();
    const QList<QPair<int, int>> r = KodyIKomorki(RamkiAnalizatora(), od);
    EXPECT_EQ(test::ZwinPowtorzenia(TylkoDryft(r)), ZapisIOdczyt());
    EXPECT_FALSE(CzyOdczytMiedzy(r)) << "the caller read between the drift orders";
    for (int i = 0; i < 5; ++i) {
        // The default signal of 100000 is stored as 100000 + 8388608 = 0x8186A0, and the 1 in the
        // temperature cells marks the points as not used.
        EXPECT_EQ(plyta->komorka(417 + i), (sim::KomorkaEE{0xA0, 0x86, 0x81, 0}));
        EXPECT_EQ(plyta->komorka(422 + i)[2], 1);
    }
    // The timer must be running again after the dialog has closed.
    EXPECT_EQ(forma->Timer1()->isActive(), mierzyl);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_020"));
}

// A timer that was stopped beforehand must not be started by the load or by the save. Restarting
// it unconditionally would pass the test above and fail here.
TEST_F(DryftStarszy, ZatrzymanyTimerWywolujacejZostajeZatrzymany)
{
    forma->Command7_Click(); // stopped
    ASSERT_FALSE(forma->Timer1()->isActive());
    diaDryftTermiczny* d = Dialog();
    EXPECT_FALSE(forma->Timer1()->isActive());
    d->Command2_Click();
    d->Command13_Click();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_TRUE(d->isEnabled());
}

TEST_F(DryftStarszy, EtykietaZaUzyciem)
{
    diaDryftTermiczny* d = Dialog();
    d->Command2_Click();
    d->Uzyj(0, 0)->setChecked(true);
    d->Uzyj(0, 4)->setChecked(true);
    // click() goes the way a user's click does. It gives C1 its first ticked point while C0
    // already has two, so the tables are still inactive.
    d->Uzyj(1, 2)->click();
    EXPECT_EQ(Etykieta(), QStringLiteral("INACTIVE"));
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("Label3"))->styleSheet(), QStringLiteral("color: #c80000;"));
    // The second point in C1 completes the condition of two in each table, and both the text and
    // the colour must follow.
    d->Uzyj(1, 3)->click();
    EXPECT_EQ(Etykieta(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("Label3"))->styleSheet(), QStringLiteral("color: #008000;"));
}

TEST_F(DryftStarszy, ZlePolaNicNieZapisuja)
{
    struct Przypadek {
        std::function<void(diaDryftTermiczny*)> zmiana;
        QString komunikat;
        QString tytul;
    };
    // The second row breaks both temperature limits at once and still expects a single box. An
    // empty title means that the row does not check it.
    const Przypadek przypadki[] = {
        {[](diaDryftTermiczny* d) { d->Temp(1, 4)->setText(QStringLiteral("70.01")); },
         QStringLiteral("Incorrect temperature values!"), QStringLiteral("Temperature compensation")},
        {[](diaDryftTermiczny* d) {
             d->Temp(0, 0)->setText(QStringLiteral("-25"));
             d->Temp(1, 0)->setText(QStringLiteral("99"));
         },
         QStringLiteral("Incorrect temperature values!"), QStringLiteral("Temperature compensation")},
        {[](diaDryftTermiczny* d) { d->Gaz(0, 1)->setText(QStringLiteral("abc")); },
         core::Tekst("TxtMsg_019") + QLatin1Char('\n') + core::Tekst("frmDrTerm_009") + QStringLiteral(" Table C0, point 2, Signal"),
         QString()},
        {[](diaDryftTermiczny* d) { d->Wzorzec(1)->setText(QStringLiteral("16777216")); },
         core::Tekst("TxtMsg_019") + QLatin1Char('\n') + core::Tekst("frmDrTerm_009") + QStringLiteral(" Table C1, Gaz"),
         QString()},
    };
    diaDryftTermiczny* d = Dialog();
    for (const Przypadek& p : przypadki) {
        // Default restores all fields, so the bad value of the previous row cannot cause this
        // row's refusal.
        d->Command2_Click();
        p.zmiana(d);
        komunikaty.komunikaty.clear();
        const qsizetype od = analizator.odebraneRamki().size();
        d->Command13_Click();
        // The caller's timer may go on reading, so only drift orders are looked for. Order 0
        // counts among them, so it must not be sent either.
        EXPECT_TRUE(TylkoDryft(KodyIKomorki(RamkiAnalizatora(), od)).isEmpty());
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, p.komunikat);
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
        if (!p.tytul.isEmpty()) {
            EXPECT_EQ(komunikaty.komunikaty[0].tytul, p.tytul);
        }
        // A refused save must leave the caller measuring.
        EXPECT_TRUE(forma->Timer1()->isActive());
    }
}

TEST_F(DryftStarszy, ZleEchoNazwaneBezTxtMsg020)
{
    diaDryftTermiczny* d = Dialog();
    d->Command2_Click();
    // The fault is set after the load, so it meets the save. Cell 434 is 433 + 1, the second
    // temperature of C1, which the box must call point 2.
    plyta->usterki = {Usterka{RodzajUsterki::ZleEcho, 434, 1}};
    d->Command13_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("434 (Table C1, point 2, T [\u00B0C])")));
    EXPECT_NE(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_020"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
}

// Every write's answer lost while the board takes the bytes: no box per
// cell, and the read-back that finds every cell as written makes it a
// success. A board that answers nothing at all gets one failure box.
TEST_F(DryftStarszy, UtraconeOdpowiedziJedenKomunikat)
{
    diaDryftTermiczny* d = Dialog();
    d->Command2_Click();
    for (const bool wszystkie : {false, true}) {
        SCOPED_TRACE(wszystkie ? "nothing answered" : "write answers lost");
        // This responder takes the place of the simulator's own, so that replies can be dropped by
        // the kind of order.
        port.ustawResponder([&](const QByteArray& z, int predkosc) {
            // The two bytes in front of the module's order are cut off first, so that the order is
            // at index 0 in either form of frame.
            const QByteArray rozkaz = z.size() == 9 && quint8(z.at(0)) == 0x0A ? z.mid(2) : z;
            // The simulator gets the frame even when its reply is thrown away. That is what makes
            // the board take the bytes while the program hears nothing.
            const QByteArray odp = analizator.odbierz(z, predkosc);
            const bool zapis = !rozkaz.isEmpty() && quint8(rozkaz.at(0)) == 19;
            // An empty array stands for silence on the line. In the first pass it replaces only
            // the replies to order 19, so the read-back still works.
            return wszystkie || zapis ? QByteArray() : odp;
        });
        komunikaty.komunikaty.clear();
        d->Command13_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        const QString tekst = komunikaty.komunikaty[0].tekst;
        if (wszystkie) {
            EXPECT_NE(tekst, core::Tekst("TxtMsg_020"));
            EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
        } else {
            EXPECT_EQ(tekst, core::Tekst("TxtMsg_020"));
        }
        // The off-line state is global and would outlast a pass in which nothing answered, so it
        // is cleared here.
        link::stan.gOffLine = false;
    }
}

TEST_F(DryftStarszy, CichyOdczytBezOdpowiedzi)
{
    Usterka cisza{RodzajUsterki::Cisza, 427};
    // The silence is limited to order 17, the order that reads a cell.
    cisza.rozkaz = 17;
    plyta->usterki = {cisza};
    diaDryftTermiczny* d = Dialog();
    // No reply is no value: the field stays empty, never 16777215.
    EXPECT_EQ(d->Wzorzec(1)->text(), QString());
    // The neighbouring table's reference was read and really is 0, so an empty field and a zero
    // remain distinguishable.
    EXPECT_EQ(d->Wzorzec(0)->text(), QStringLiteral("0"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(DryftStarszy, CaptureJakWyswietlaWywolujaca)
{
    diaDryftTermiczny* d = Dialog();
    // The texts are placed directly in the caller's controls: Text1 for the signal and Text14 for
    // the temperature. Capture must copy them exactly as displayed.
    core::UstawTekstKontrolki(forma.get(), QStringLiteral("Text1"), QStringLiteral("1 234 602"));
    core::UstawTekstKontrolki(forma.get(), QStringLiteral("Text14"), QStringLiteral("23.15"));
    d->zlap_Click(1, 2);
    EXPECT_EQ(d->Gaz(1, 2)->text(), QStringLiteral("1 234 602"));
    EXPECT_EQ(d->Temp(1, 2)->text(), QStringLiteral("23.15"));
    core::UstawTekstKontrolki(forma.get(), QStringLiteral("Text1"), QStringLiteral("---"));
    d->zlap_Click(0, 0);
    // With dashes shown for the signal, the capture must not put them into the field.
    EXPECT_NE(d->Gaz(0, 0)->text(), QStringLiteral("---"));
    // The captured text with its groups is written as the whole number.
    forma->Command7_Click();
    // Save also fills the fields again from the read-back, which is why the text below has lost
    // its blanks.
    d->Command13_Click();
    // Cell 430 is 428 + 2, the third signal of C1, and the sum 9623210 is 0x92D6AA.
    EXPECT_EQ(plyta->komorka(430), (sim::KomorkaEE{0xAA, 0xD6, 0x92, 0})); // 1234602 + 8388608
    EXPECT_EQ(d->Gaz(1, 2)->text(), QStringLiteral("1234602"));
}

namespace {

// Values the board does not hold, some points used.
void WpiszDryft(OknoDryftu* d, int n)
{
    // The attempt number n shifts the references and signals, so the values of two attempts
    // differ: Gaz(1, 2) is 333334 for n = 0 and 333341 for n = 1. The values must pass the check,
    // or a save would be refused before reaching the board.
    for (int t = 0; t < 2; ++t) {
        d->Wzorzec(t)->setText(QString::number(1234 + 1000 * t + n));
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i) {
            d->Gaz(t, i)->setText(QString::number(111111 * (i + 1) + t + 7 * n));
            // The highest temperature is 12.5 + 7.25 * 4 + 1 = 42.5, well inside the limits of -20
            // and 70.
            d->Temp(t, i)->setText(TekstTemperaturyDryftu(12.5 + 7.25 * i + t));
            // C0 gets points 0, 2 and 4 and C1 gets points 1 and 3, enough in both tables for the
            // label to read ACTIVE.
            d->Uzyj(t, i)->setChecked((i + t) % 2 == 0);
        }
    }
}

} // namespace

// A save that fails (the analyzer gone, a write the board refuses) keeps
// every field as typed, shows no filler and says so in one box.
TEST_F(DryftStarszy, NieudanyZapisZostawiaWpisanePola)
{
    diaDryftTermiczny* d = Dialog();
    // Hands the shared check what it needs to drive this window: its name, the window, how to fill
    // it, how to save and the button for saving.
    const test::OknoZapisu o{QStringLiteral("diaDryftTermiczny"), [d] { return static_cast<QWidget*>(d); },
                             [d](int n) { WpiszDryft(d, n); }, [d] { d->Command13_Click(); }, [d] { return d->Zapisz(); }};
    // Cell 430 is the tenth in the write order, so nine cells come before it and a failure there
    // falls in the middle of a save.
    test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, plyta, 430), komunikaty);
    // The label follows the ticks typed in, so ACTIVE also shows that the failed saves did not
    // reset them.
    EXPECT_EQ(Etykieta(), QStringLiteral("ACTIVE"));
}

// --- newer window ---------------------------------------------------------------

namespace {

// The counterpart of the older window's fixture: the newer IR window is the caller, and the dialog
// is again created on demand.
class DryftNowszy : public test::OknoVexlor {
protected:
    void SetUp() override
    {
        OknoVexlor::SetUp();
        RejestrujOknaKompensacji();
        Otworz(3);
        core::stan.gFormaWywolujaca = forma.get();
        komunikaty.komunikaty.clear();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the windows are unregistered and before the base class
        // takes down the caller.
        dlg.reset();
        core::WyrejestrujWszystkieOkna();
        OknoVexlor::TearDown();
    }
    frmDryftTermiczny* Dialog()
    {
        // On a repeated call the new dialog is built before the old one is destroyed, so for a
        // moment both exist. Pointers from the earlier call are invalid afterwards.
        dlg = std::make_unique<frmDryftTermiczny>();
        // A short wait before writing keeps the tests quick. The test of the wait itself sets a
        // longer one.
        dlg->TikiPrzedZapisem = 5;
        dlg->Form_Load();
        return dlg.get();
    }
    std::unique_ptr<frmDryftTermiczny> dlg;
};

} // namespace

TEST_F(DryftNowszy, FlagaZWczytaniaBezZapisuIWlaczanie)
{
    struct Przypadek {
        quint8 b2;
        bool serwis;
        bool zaznaczona, pola, polecenia;
    };
    // Only 0x55 means on; 0xFF and an unrelated value such as 0x12 both mean off. The fields
    // follow the flag alone, while Capture, Save and Default need the flag and service mode
    // together.
    const Przypadek przypadki[] = {
        {0x55, true, true, true, true},   {0xFF, true, false, false, false}, {0x12, true, false, false, false},
        {0x55, false, true, true, false}, {0xFF, false, false, false, false},
    };
    for (const Przypadek& p : przypadki) {
        // The cell is copied and only its third byte changed, so the rest stays as the board had
        // it.
        sim::KomorkaEE k = plyta->komorka(64);
        k[2] = p.b2;
        plyta->ustawKomorke(64, k);
        // Service mode is set before the dialog loads, since the states checked below are those
        // found right after loading.
        core::stan.gTrybSerwisowy = p.serwis;
        const qsizetype od = analizator.odebraneRamki().size();
        frmDryftTermiczny* d = Dialog();
        // Ticking the box from the value just read must not be taken for a user's change and
        // written back to the board.
        EXPECT_EQ(KodyIKomorki(RamkiAnalizatora(), od).count({16, 64}), 0);
        EXPECT_EQ(d->FlagaKorekcji()->isChecked(), p.zaznaczona);
        EXPECT_EQ(d->FlagaKorekcji()->isEnabled(), p.serwis);
        EXPECT_EQ(d->Gaz(1, 4)->isEnabled(), p.pola);
        EXPECT_EQ(d->Uzyj(0, 0)->isEnabled(), p.pola);
        EXPECT_EQ(d->Wzorzec(0)->isEnabled(), p.pola);
        EXPECT_EQ(d->Zlap(0, 2)->isEnabled(), p.polecenia);
        EXPECT_EQ(d->Zapisz()->isEnabled(), p.polecenia);
        EXPECT_EQ(d->Domyslne()->isEnabled(), p.polecenia);
        // Closing must remain possible in every combination.
        EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
        EXPECT_EQ(d->windowTitle(), core::Tekst("frmDrTerm_001"));
        EXPECT_EQ(d->Zapisz()->text(), core::Tekst("Txt_Save"));
    }
}

TEST_F(DryftNowszy, FlagaZmienionaPrzezUzytkownika)
{
    frmDryftTermiczny* d = Dialog();
    // The board starts with the flag on, so the first click below switches it off and the second
    // on again.
    ASSERT_TRUE(d->FlagaKorekcji()->isChecked());
    const qsizetype od = analizator.odebraneRamki().size();
    d->FlagaKorekcji()->click();
    EXPECT_EQ(plyta->komorka(64)[2], 0xFF);
    EXPECT_EQ(TylkoDryft(KodyIKomorki(RamkiAnalizatora(), od)).size(), 1); // the order 0 only
    const auto r = KodyIKomorki(RamkiAnalizatora(), od);
    const qsizetype zapis = r.indexOf({16, 64});
    ASSERT_GE(zapis, 0);
    // This holds only if a read of cell 64 follows the write: without one the left side is -1 and
    // the right side is the write's own index.
    EXPECT_EQ(r.indexOf({17, 64}, zapis), zapis + 1 + r.mid(zapis + 1).indexOf({17, 64}));
    // Order 0 has to wait until the flag has been read back. If it were not sent at all, its index
    // of -1 would fail this too.
    EXPECT_LT(r.indexOf({17, 64}, zapis), r.indexOf({0, 0}, zapis));
    EXPECT_FALSE(d->Gaz(0, 0)->isEnabled());
    EXPECT_FALSE(d->Zapisz()->isEnabled());
    d->FlagaKorekcji()->click();
    EXPECT_EQ(plyta->komorka(64)[2], 0x55);
    EXPECT_TRUE(d->Zapisz()->isEnabled());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // A flag the board does not take is reported.
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety, 64, 1}};
    // The flag is on at this point, so the click asks for off, and the board ignores that write.
    d->FlagaKorekcji()->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmDrTerm_010"));
}

TEST_F(DryftNowszy, SaveZCzekaniemPostepemITimerem)
{
    frmDryftTermiczny* d = Dialog();
    // The wait must be longer than the 15 ms after which the state is sampled, so that the sample
    // falls within the save.
    d->TikiPrzedZapisem = 40;
    ASSERT_TRUE(forma->Timer1()->isActive());
    d->btnDefault_Click();
    // This gives the save one ticked point, the second of C1, which is checked in cell 434 at the
    // end.
    d->Uzyj(1, 1)->setChecked(true);
    bool wylaczone = false, klepsydra = false, pauza = false;
    // The timer fires from the event loop that runs while btnSave_Click waits; this is the way to
    // see the window during the call. The results are kept in variables and checked after it
    // returns.
    QTimer::singleShot(15, [&] {
        wylaczone = !d->isEnabled();
        // Without an override cursor the pointer is null, so it is tested before its shape is
        // read.
        klepsydra = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        pauza = !forma->Timer1()->isActive();
    });
    const qsizetype statusyOd = okno.statusy.size();
    const qsizetype od = analizator.odebraneRamki().size();
    QElapsedTimer zegar;
    zegar.start();
    d->btnSave_Click();
    EXPECT_GE(zegar.elapsed(), 40);
    EXPECT_TRUE(wylaczone);
    EXPECT_TRUE(klepsydra);
    EXPECT_TRUE(pauza);
    EXPECT_TRUE(d->isEnabled());
    // Override cursors are stacked, so a null pointer here shows that each one set was also taken
    // back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(forma->Timer1()->isActive());
    const auto r = KodyIKomorki(RamkiAnalizatora(), od);
    EXPECT_EQ(test::ZwinPowtorzenia(TylkoDryft(r)), ZapisIOdczyt());
    EXPECT_FALSE(CzyOdczytMiedzy(r));
    QStringList postep;
    // Only statuses added since the save began are taken, and those with other texts are passed
    // over.
    for (qsizetype i = statusyOd; i < okno.statusy.size(); ++i)
        if (okno.statusy[i].startsWith(QStringLiteral("Saving")))
            postep << okno.statusy[i];
    // The six steps must appear once each and in order; a repeated or skipped step changes the
    // list.
    EXPECT_EQ(postep, (QStringList{QStringLiteral("Saving 1/6"), QStringLiteral("Saving 2/6"), QStringLiteral("Saving 3/6"),
                                   QStringLiteral("Saving 4/6"), QStringLiteral("Saving 5/6"), QStringLiteral("Saving 6/6")}));
    EXPECT_EQ(plyta->komorka(434), KodujTemperature(20.0, true));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_020"));
}

TEST_F(DryftNowszy, ZlaTemperaturaNicNieZapisuje)
{
    frmDryftTermiczny* d = Dialog();
    d->Temp(0, 3)->setText(QStringLiteral("-20.01"));
    const qsizetype od = analizator.odebraneRamki().size();
    d->btnSave_Click();
    EXPECT_TRUE(TylkoDryft(KodyIKomorki(RamkiAnalizatora(), od)).isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmDrTerm_002"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("frmDrTerm_003"));
    // The refusal must also leave the caller's timer running and the dialog usable.
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(d->isEnabled());
}

// The newer window names a failed cell by its own captions, as shown over
// the tables and rows.
TEST_F(DryftNowszy, NieudanaKomorkaNazwanaJakWOknie)
{
    frmDryftTermiczny* d = Dialog();
    ASSERT_TRUE(d->FlagaKorekcji()->isChecked());
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblTabelaC1"))->text(), QStringLiteral("Table C1"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblPunktC0(0)"))->text(), QStringLiteral("1"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblPunktC1(4)"))->text(), QStringLiteral("5"));
    // The caption is read from the label on the window, so the name expected in the box is the one
    // the user sees there.
    const QString signal = d->findChild<QLabel*>(QStringLiteral("Label8(0)"))->text();
    EXPECT_EQ(signal, core::Tekst("frmSIR2_004"));
    d->btnDefault_Click();
    // Cell 418 is 417 + 1, the second signal of C0, hence "point 2" in the message.
    plyta->usterki = {Usterka{RodzajUsterki::ZleEcho, 418, 1}};
    komunikaty.komunikaty.clear();
    d->btnSave_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const QString tekst = komunikaty.komunikaty[0].tekst;
    EXPECT_TRUE(tekst.contains(QStringLiteral("418 (Table C0, point 2, ") + signal + QLatin1Char(')'))) << tekst.toStdString();
    // None of the three kinds of control name may appear in the text.
    EXPECT_FALSE(tekst.contains(QStringLiteral("gasC"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("tempC"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("txtWzorzec"))) << tekst.toStdString();
}

TEST_F(DryftNowszy, Command20OtwieraINowszyCapture)
{
    core::UstawTekstKontrolki(forma.get(), QStringLiteral("Text22"), QStringLiteral("31.40"));
    bool otwarty = false;
    // The texts are set again once the dialog is shown, immediately before the capture. This
    // window takes the temperature from Text22, where the older one uses Text14.
    test::GdyPokazany<frmDryftTermiczny>([&](frmDryftTermiczny* d) {
        otwarty = true;
        core::UstawTekstKontrolki(forma.get(), QStringLiteral("Text1"), QStringLiteral("512 070"));
        core::UstawTekstKontrolki(forma.get(), QStringLiteral("Text22"), QStringLiteral("31.40"));
        d->zlap_Click(0, 4);
        EXPECT_EQ(d->Gaz(0, 4)->text(), QStringLiteral("512 070"));
        EXPECT_EQ(d->Temp(0, 4)->text(), QStringLiteral("31.40"));
        d->Command1_Click();
    });
    auto* b = forma->findChild<QPushButton*>(QStringLiteral("Command20"));
    ASSERT_NE(b, nullptr);
    // A click on a disabled button does nothing, so the state is checked first to give a clear
    // failure.
    ASSERT_TRUE(b->isEnabled());
    b->click();
    // The checks inside the steps run only if the dialog was shown; this variable makes sure that
    // they did.
    EXPECT_TRUE(otwarty);
    EXPECT_TRUE(forma->Timer1()->isActive());
}

TEST_F(DryftNowszy, NieudanyZapisZostawiaWpisanePola)
{
    frmDryftTermiczny* d = Dialog();
    // Save depends on the flag and on service mode, so the test first makes sure that it can be
    // pressed at all.
    ASSERT_TRUE(d->Zapisz()->isEnabled());
    const test::OknoZapisu o{QStringLiteral("frmDryftTermiczny"), [d] { return static_cast<QWidget*>(d); },
                             [d](int n) { WpiszDryft(d, n); }, [d] { d->btnSave_Click(); }, [d] { return d->Zapisz(); }};
    test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, plyta, 430), komunikaty);
}
