// frmPrintOuts offscreen against the simulated analyzer: opening, selecting
// lines, lists and options, insert and remove, tabs, keys, the send and the
// files, and the main window's Printouts command.

#include "config/printouts.h"
#include "config/ui/printoutswindow.h"
#include "core/ui/filedialogs.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"
#include "mainwindow/ui/openers.h"
#include "polecenie_fixture.h"
#include "core/ui/windowregistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <memory>

using namespace vx;

// Drives frmPrintOuts against the simulated CPU. SetUp writes layouts into bank 8 and texts into
// bank 9 before a test calls Otworz, because the window reads the analyzer as it opens; a test
// that needs other CPU contents must set them before that call too. The tests then act through
// widgets found by object name or call the window's handlers, and compare the stored set (Zestaw)
// with what the preview shows. Indexes here count from 0, while the window's own texts count
// lines, printouts and user texts from 1. The last test opens the window through the main window's
// command, where no unique_ptr owns it.
class OknoWydrukow : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        // Bank 8 holds three printouts of 40 one-byte line codes, so a code sits at printout * 40
        // + line. What is not set below stays 49, a blank line.
        QByteArray uklady(120, char(49));
        const int kody[] = {32, 40, 49, 191, 255, 0, 131, 52, 73, 155};
        for (int i = 0; i < 10; ++i)
            uklady[i] = char(kody[i]);
        uklady[40] = char(33);
        uklady[80 + 7] = char(129);
        analizator.cpu.zapisz(8, 0, uklady);
        // Text t starts at (t - 1) * 20 and is padded with spaces to 20 bytes, so text 3 fills
        // bytes 40..59.
        QByteArray teksty;
        for (int t = 1; t <= 7; ++t)
            teksty += QStringLiteral("Text %1").arg(t).leftJustified(20).toLatin1();
        analizator.cpu.zapisz(9, 0, teksty);
        // The name takes 14 bytes, the operator field's full length: 11 characters and 3 spaces.
        analizator.cpu.zapisz(9, 480, QByteArray("Orin Vaskel   "));
    }
    void TearDown() override
    {
        // The window must go before the base takes down what it works with. The lambdas that
        // PlikiPrzezDialogi puts into Dialogi() hold references to that test's locals, so they
        // must not stay behind for a later test.
        forma.reset();
        core::PrzywrocDialogi();
        TestKonfiguracji::TearDown();
    }
    void Otworz() { forma = std::make_unique<config::frmPrintOuts>(); }
    template <class T>
    T* K(const QString& nazwa) const
    {
        // findChild gives null when no child has this type and object name, and the callers use
        // the pointer at once. The names below must therefore match the window's exactly, index in
        // brackets included.
        return forma->findChild<T*>(nazwa);
    }
    QComboBox* Lista(int k) const { return K<QComboBox>(QStringLiteral("cboPrintLine(%1)").arg(k)); }
    QRadioButton* Opcja(int k) const { return K<QRadioButton>(QStringLiteral("Option1(%1)").arg(k)); }
    QLabel* Linia(int i) const { return K<QLabel>(QStringLiteral("Label2(%1)").arg(i)); }
    QString Kod() const { return K<QLineEdit>(QStringLiteral("TxtKodLinii"))->text(); }
    // Reads the stored code, which can differ from the displayed one: p is the printout and i the
    // line, both from 0.
    quint8 KodLinii(int p, int i) const { return forma->Zestaw().Wydruki[p][i]; }
    QStringList Teksty() const { return komunikaty.tekstyKomunikatow(); }
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand to reach the window's handler.
    void Wybierz(int k, int pozycja)
    {
        Lista(k)->setCurrentIndex(pozycja);
        Q_EMIT Lista(k)->activated(pozycja);
    }
    // Sends the key straight to the window, so the result does not depend on which field has the
    // focus.
    void Klawisz(int klawisz)
    {
        QKeyEvent e(QEvent::KeyPress, klawisz, Qt::NoModifier);
        QApplication::sendEvent(forma.get(), &e);
    }

    std::unique_ptr<config::frmPrintOuts> forma;
};

TEST_F(OknoWydrukow, OtwarciePokazujeWydruk1)
{
    // The option must be on before the window opens, since the list texts are made then. It turns
    // the name of quantity 27 into COppmr.
    analizator.cpu.ustawOpcje(true);
    Otworz();
    EXPECT_EQ(forma->windowTitle(), QStringLiteral("Printouts"));
    EXPECT_EQ(K<QTabBar>(QStringLiteral("MultiPage1"))->tabText(1), QStringLiteral("Printout &2"));
    // The header starts with the printout's number; on the third tab the same label starts with 3.
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label3(0)"))->text(), QStringLiteral("1 ---------- #1 --------"));
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label9"))->text(), QStringLiteral("        K a v r a"));
    EXPECT_EQ(Linia(1)->text(), QStringLiteral("Operator:    Orin Vaskel"));
    EXPECT_EQ(Linia(9)->text(), QStringLiteral("COppmr          24 mg/Nm3"));
    EXPECT_EQ(Linia(7)->text(), QStringLiteral("Text 3              "));
    EXPECT_EQ(Linia(4)->text(), QStringLiteral("                 no line"));
    EXPECT_TRUE(Linia(4)->font().italic());
    EXPECT_EQ(Linia(4)->palette().color(QPalette::WindowText), QColor(160, 128, 160));
    EXPECT_FALSE(Linia(3)->font().italic());
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text1(6)"))->text(), QStringLiteral("Text 7              "));
    // The operator's name loses its trailing spaces here, while the user texts above keep theirs.
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("txtOperator"))->text(), QStringLiteral("Orin Vaskel"));
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("TxtNrLinii"))->text(), QStringLiteral("1"));
    EXPECT_EQ(Kod(), QStringLiteral("32"));
    EXPECT_TRUE(Opcja(1)->isChecked());
    EXPECT_EQ(Lista(1)->currentIndex(), 0);
    // A list's code is its first code plus the position: list 0 starts at 128, list 1 at 32, list
    // 2 at 50 and list 3 at 71. The 64 entries of list 0 thus end at 191.
    const int rozmiary[] = {64, 13, 16, 6};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Lista(k)->count(), rozmiary[k]);
    EXPECT_EQ(Lista(0)->itemText(27), QStringLiteral("COppmr          24 mg/Nm3"));
    EXPECT_EQ(K<QPushButton>(QStringLiteral("cmdToFile"))->text(), QStringLiteral("Save"));
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(Linia(i)->autoFillBackground()) << "no line highlighted before a click";

    // The lists keep the texts of opening.
    analizator.cpu.ustawOpcje(false);
    forma->cmdDefault_Click();
    EXPECT_EQ(Lista(0)->itemText(27), QStringLiteral("COppmr          24 mg/Nm3"));
}

TEST_F(OknoWydrukow, ZaznaczanieLiniiNieZmieniaKodow)
{
    Otworz();
    forma->show();
    // QApplication::focusWidget() below gives the focus within the active window, so the form must
    // be shown and made active first.
    QApplication::setActiveWindow(forma.get());
    // A copy by value, so that the last checks can compare the set with its state before the
    // clicks.
    const config::UkladyWydrukow przed = forma->Zestaw().Wydruki;
    struct {
        int linia;
        // opcja is the option button expected on; lista and pozycja are the list and entry
        // expected, with -1 where the code belongs to no list.
        int opcja, lista, pozycja;
    } const przypadki[] = {
        {1, 1, 1, 8},    // 40: the operator line
        {2, 4, -1, -1},  // 49
        {3, 0, 0, 63},   // 191: the results list's last entry
        {4, 5, -1, -1},  // 255
        {5, 4, -1, -1},  // 0: in no list, shown as a blank line, kept
        {7, 2, 2, 2},    // 52
        {8, 3, 3, 2},    // 73
    };
    for (const auto& p : przypadki) {
        forma->Label2_Click(p.linia);
        EXPECT_TRUE(Opcja(p.opcja)->isChecked()) << p.linia;
        // Besides the expected list, the other three must be at -1, or an entry left from the line
        // clicked before would look like the current code.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Lista(k)->currentIndex(), k == p.lista ? p.pozycja : -1) << p.linia << " list " << k;
        EXPECT_EQ(Kod(), QString::number(przed[0][p.linia]));
        EXPECT_TRUE(Linia(p.linia)->autoFillBackground());
        EXPECT_EQ(Linia(p.linia)->palette().color(QPalette::Window), QColor(207, 207, 207));
        EXPECT_FALSE(Linia(p.linia == 1 ? 2 : 1)->autoFillBackground());
        if (p.linia == 1) {
            auto* op = K<QLineEdit>(QStringLiteral("txtOperator"));
            EXPECT_EQ(QApplication::focusWidget(), op);
            EXPECT_EQ(op->selectedText(), QStringLiteral("Orin Vaskel"));
        }
    }
    EXPECT_EQ(forma->Zestaw().Wydruki, przed);
    EXPECT_EQ(KodLinii(0, 5), 0);
}

TEST_F(OknoWydrukow, WyborPozycjiIOpcji)
{
    Otworz();
    forma->Label2_Click(5);
    // Position 3 of list 0 gives 128 + 3 = 131. The choice goes into the set and the preview at
    // once.
    Wybierz(0, 3); // 131 CO
    EXPECT_EQ(KodLinii(0, 5), 131);
    EXPECT_EQ(Linia(5)->text(), QStringLiteral("CO          163.2 ppm   "));
    EXPECT_EQ(Kod(), QStringLiteral("131"));
    // Position 15 of list 2 gives 50 + 15 = 65, the last user text. List 0 then loses its
    // selection, as a line has one code.
    Wybierz(2, 15);
    EXPECT_EQ(KodLinii(0, 5), 65);
    EXPECT_EQ(Lista(0)->currentIndex(), -1);

    // Options 5 and 4 stand for a code of their own, 255 and 49, so a click on them stores it
    // without a list.
    Opcja(5)->click();
    EXPECT_EQ(KodLinii(0, 5), 255);
    EXPECT_EQ(Linia(5)->text(), QStringLiteral("                 no line"));
    EXPECT_TRUE(Linia(5)->font().italic());
    EXPECT_EQ(Lista(2)->currentIndex(), -1);
    Opcja(4)->click();
    EXPECT_EQ(KodLinii(0, 5), 49);
    EXPECT_FALSE(Linia(5)->font().italic());
    // The option beside a list stores nothing: the entry does.
    Opcja(3)->click();
    EXPECT_EQ(KodLinii(0, 5), 49);
}

TEST_F(OknoWydrukow, WstawianieIUsuwanieNaLinii40)
{
    Otworz();
    forma->Label2_Click(39);
    K<QPushButton>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(KodLinii(0, 39), 49);
    // Removing the last line has nothing below it to move up, so the line becomes 255 and the
    // selection stays there.
    K<QPushButton>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(KodLinii(0, 39), 255);
    EXPECT_TRUE(Linia(39)->font().italic());
    EXPECT_TRUE(Opcja(5)->isChecked());
    EXPECT_EQ(forma->WybranaLinia(), 39);

    forma->Label2_Click(1);
    K<QPushButton>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(KodLinii(0, 1), 49);
    EXPECT_EQ(KodLinii(0, 2), 40);
    EXPECT_EQ(Linia(2)->text(), QStringLiteral("Operator:    Orin Vaskel"));
    K<QPushButton>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(KodLinii(0, 1), 40);
    EXPECT_EQ(KodLinii(0, 39), 255);
    EXPECT_EQ(forma->WybranaLinia(), 1);
}

TEST_F(OknoWydrukow, ZakladkiZachowujaWybranaLinie)
{
    Otworz();
    forma->Label2_Click(7);
    auto* zakladki = K<QTabBar>(QStringLiteral("MultiPage1"));
    // QTabBar emits currentChanged for a change from code as well, so no signal has to be sent by
    // hand here.
    zakladki->setCurrentIndex(2);
    EXPECT_EQ(forma->AktualnyWydruk(), 2);
    EXPECT_EQ(forma->WybranaLinia(), 7);
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("TxtNrLinii"))->text(), QStringLiteral("8"));
    // Byte 80 + 7 holds 129, that is position 129 - 128 = 1 of list 0, CO2.
    EXPECT_EQ(Kod(), QStringLiteral("129"));
    EXPECT_EQ(Lista(0)->currentIndex(), 1);
    EXPECT_TRUE(Linia(7)->autoFillBackground());
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label3(0)"))->text(), QStringLiteral("3 ---------- #1 --------"));
    EXPECT_EQ(Linia(7)->text(), QStringLiteral("CO2         10.04 %     "));
    zakladki->setCurrentIndex(1);
    EXPECT_EQ(Linia(0)->text(), QStringLiteral("       K a v r a        "));
    EXPECT_EQ(Kod(), QStringLiteral("49"));
    EXPECT_TRUE(Opcja(4)->isChecked());
}

TEST_F(OknoWydrukow, TekstyPoKliknieciuWPodgladzie)
{
    Otworz();
    auto* pole = K<QLineEdit>(QStringLiteral("Text1(2)"));
    pole->setText(QStringLiteral("Boiler rel"));
    // setText does not emit textEdited, which Qt sends for typing, so the test emits it.
    Q_EMIT pole->textEdited(pole->text());
    EXPECT_EQ(forma->Zestaw().TekstyUzytkownika[2], QStringLiteral("Boiler rel"));
    EXPECT_EQ(Linia(7)->text(), QStringLiteral("Text 3              ")) << "not redrawn yet";
    forma->Text1_Click(2);
    EXPECT_EQ(Linia(7)->text(), QStringLiteral("Boiler rel"));
    auto* op = K<QLineEdit>(QStringLiteral("txtOperator"));
    op->setText(QStringLiteral("Ann"));
    Q_EMIT op->textEdited(op->text());
    EXPECT_EQ(forma->Zestaw().NazwaOperatora, QStringLiteral("Ann"));
    // The limits equal the field lengths in bank 9: 20 bytes for a user text and 14 for the
    // operator.
    EXPECT_EQ(pole->maxLength(), 20);
    EXPECT_EQ(op->maxLength(), 14);
}

TEST_F(OknoWydrukow, KlawiszePrzewijajaDoGranic)
{
    Otworz();
    forma->show();
    auto* pion = K<QScrollBar>(QStringLiteral("vscScroll"));
    auto* poziom = K<QScrollBar>(QStringLiteral("hscScroll"));
    auto* plotno = K<QWidget>(QStringLiteral("VPicture1"));
    // Enough range for the steps below to show: with a maximum of 0 the bar would stay put and the
    // checks at the limits would prove nothing.
    ASSERT_GT(pion->maximum(), 10);
    ASSERT_GT(poziom->maximum(), 0);
    Klawisz(Qt::Key_Down);
    EXPECT_EQ(pion->value(), 1);
    // The canvas moves against the bar: a higher value gives it a smaller, negative y.
    EXPECT_LT(plotno->y(), 0);
    for (int n = 0; n < 20; ++n)
        Klawisz(Qt::Key_PageDown);
    EXPECT_EQ(pion->value(), pion->maximum());
    Klawisz(Qt::Key_PageUp);
    EXPECT_EQ(pion->value(), pion->maximum() - pion->pageStep());
    // Enough presses to pass 0 from one page above the bottom, so the check also covers keys
    // pressed at the limit.
    for (int n = 0; n < 50; ++n)
        Klawisz(Qt::Key_Up);
    EXPECT_EQ(pion->value(), 0);
    EXPECT_EQ(plotno->y(), 0);
    Klawisz(Qt::Key_Left);
    EXPECT_EQ(poziom->value(), 0);
    for (int n = 0; n < 20; ++n)
        Klawisz(Qt::Key_Right);
    EXPECT_EQ(poziom->value(), poziom->maximum());
    EXPECT_LT(plotno->x(), 0);
    // The bottom of the canvas fits the viewport at the vertical maximum.
    pion->setValue(pion->maximum());
    const QWidget* widok = plotno->parentWidget();
    EXPECT_GE(plotno->y() + plotno->height(), widok->height() - 2);
    EXPECT_LE(plotno->y() + Linia(39)->geometry().bottom(), widok->height());
}

TEST_F(OknoWydrukow, WysylkaPokazujeSukcesTylkoPoWeryfikacji)
{
    Otworz();
    // The last letter needs the analyzer's one-byte code page: ł is character 5 and must arrive as
    // 0xB3 at address 5.
    forma->Zestaw().TekstyUzytkownika[0] = QStringLiteral("Kocioł");
    // Both flags start at the value that fails the test, so the checks also fail if the timer does
    // not run before the click returns.
    bool wylaczoneWTrakcie = false;
    bool zamkniete = true;
    // click() returns after the send is over. A zero timer runs inside it when the send processes
    // events, which is where the window must be disabled and refuse to close.
    QTimer::singleShot(0, [&] {
        wylaczoneWTrakcie = !forma->isEnabled();
        zamkniete = forma->close();
    });
    K<QPushButton>(QStringLiteral("OKButton"))->click();
    EXPECT_TRUE(wylaczoneWTrakcie);
    EXPECT_FALSE(zamkniete);
    EXPECT_GE(okno.beepy, 1);
    EXPECT_EQ(Teksty(), QStringList{QStringLiteral("The printouts were sent to the analyzer and verified.")});
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("Printouts"));
    EXPECT_TRUE(forma->isEnabled());
    EXPECT_EQ(analizator.cpu.bajt(9, 5), 0xB3);

    // A write the CPU does not take: named, no success.
    komunikaty.komunikaty.clear();
    // Address 483 is 480 + 3, the operator's fourth character. It changes from the n of Orin to
    // the space in Ann Smith, so the refused byte differs when read back.
    Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, 9, 483);
    forma->Zestaw().NazwaOperatora = QStringLiteral("Ann Smith");
    K<QPushButton>(QStringLiteral("OKButton"))->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty()[0].contains(QStringLiteral("Operator: characters 4"))) << Teksty()[0].toStdString();
    EXPECT_FALSE(Teksty()[0].contains(QStringLiteral("verified.")));

    // A character outside the code page: nothing sent.
    analizator.cpu.usterki.clear();
    // With the history emptied, any frame found after the click comes from this send.
    analizator.wyczyscHistorie();
    komunikaty.komunikaty.clear();
    auto* pole = K<QLineEdit>(QStringLiteral("Text1(3)"));
    pole->setText(QStringLiteral("Ωmega"));
    Q_EMIT pole->textEdited(pole->text());
    K<QPushButton>(QStringLiteral("OKButton"))->click();
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    // The message counts texts from 1, so Text1(3) is user text 4.
    EXPECT_TRUE(Teksty()[0].contains(QStringLiteral("User text 4: \"Ω\""))) << Teksty()[0].toStdString();
    EXPECT_TRUE(forma->isEnabled());
    EXPECT_TRUE(forma->close());
}

TEST_F(OknoWydrukow, PlikiPrzezDialogi)
{
    Otworz();
    link::stan.gNumerSeryjny = QStringLiteral("77");
    // wybrany is what both dialogs return. The lambdas hold it by reference, so setting it later
    // steers the next dialog; while it is empty the dialog counts as cancelled.
    QString proponowany, filtr, wybrany;
    int dialogi = 0;
    core::Dialogi().zapisz = [&](QWidget*, const QString&, const QString& p, const QString& f) {
        ++dialogi;
        proponowany = p;
        filtr = f;
        return wybrany;
    };
    core::Dialogi().otworz = [&](QWidget*, const QString&, const QString& p, const QString& f) {
        ++dialogi;
        proponowany = p;
        filtr = f;
        return wybrany;
    };
    // Cancel ends silently.
    K<QPushButton>(QStringLiteral("cmdToFile"))->click();
    EXPECT_EQ(proponowany, SciezkaDanych(QStringLiteral("Print Outs 77")));
    EXPECT_EQ(filtr, QStringLiteral("(*.bin)"));
    K<QPushButton>(QStringLiteral("cmdFromFile"))->click();
    // Opening suggests just the data folder, while saving suggests a name with the serial number.
    EXPECT_EQ(proponowany, core::stan.gKatalogDanych);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // A short file: refused with the reason, nothing changes.
    wybrany = SciezkaDanych(QStringLiteral("krotki.bin"));
    // The least a file must hold is 260 bytes: 120 layout bytes and 7 texts of 20. These 200 stop
    // in the middle of the texts.
    ASSERT_TRUE(test::ZapiszPlik(wybrany, QByteArray(200, '\x03')));
    const config::ZestawWydrukow przed = forma->Zestaw();
    K<QPushButton>(QStringLiteral("cmdFromFile"))->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty()[0].startsWith(QStringLiteral("The file could not be read; nothing was changed.")));
    EXPECT_TRUE(Teksty()[0].contains(QStringLiteral("200/260")));
    EXPECT_EQ(forma->Zestaw().Wydruki, przed.Wydruki);
    EXPECT_EQ(Linia(1)->text(), QStringLiteral("Operator:    Orin Vaskel"));

    // Saved and opened again; the preview shows what was opened.
    komunikaty.komunikaty.clear();
    wybrany = SciezkaDanych(QStringLiteral("zapis.bin"));
    K<QPushButton>(QStringLiteral("cmdToFile"))->click();
    EXPECT_EQ(test::CzytajPlik(wybrany), *config::BajtyPlikuWydrukow(przed));
    QByteArray inny = test::CzytajPlik(wybrany);
    inny[1] = char(72);
    ASSERT_TRUE(test::ZapiszPlik(wybrany, inny));
    K<QPushButton>(QStringLiteral("cmdFromFile"))->click();
    EXPECT_EQ(KodLinii(0, 1), 72);
    EXPECT_EQ(Linia(1)->text(), QStringLiteral("------------------------"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // A character outside the code page: refused before the dialog.
    dialogi = 0;
    // The message names just the tick, as the euro sign has a place in the code page.
    forma->Zestaw().TekstyUzytkownika[5] = QStringLiteral("€ ok, ✓ not");
    K<QPushButton>(QStringLiteral("cmdToFile"))->click();
    EXPECT_EQ(dialogi, 0);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty()[0].contains(QStringLiteral("User text 6: \"✓\""))) << Teksty()[0].toStdString();

    // Default: texts 8..16 show in the lines of codes 57..65.
    forma->Zestaw().Wydruki[0][20] = 65;
    forma->cmdDefault_Click();
    const QByteArray d = config::BajtyDomyslnychWydrukow();
    // Texts follow the 120 layout bytes in steps of 20, so text 16 starts at 120 + 15 * 20 = 420.
    EXPECT_EQ(forma->Zestaw().TekstyUzytkownika[15], QString::fromLatin1(d.mid(420, 20)));
    EXPECT_EQ(KodLinii(0, 0), quint8(d[0]));
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("txtOperator"))->text(), QStringLiteral("Orin Vaskel"));
}

// The main window's Printouts command: the CPU identifies itself, then the
// editor opens once as a separate window and reads the analyzer.
class PoleceniePrintOuts : public test::TestPolecenia {
protected:
    void TearDown() override
    {
        // The command created this window, so the test has to delete it, and before the base is
        // taken down. If the test stopped early there may be none.
        if (QWidget* w = core::ZaladowaneOkno(QStringLiteral("frmPrintOuts")))
            delete w;
        TestPolecenia::TearDown();
    }
};

TEST_F(PoleceniePrintOuts, OtwieraRazJakoOsobneOkno)
{
    analizator.cpu.ustawBajt(8, 0, 72);
    Wyzwol("mnuPrintOuts");
    auto* forma = qobject_cast<config::frmPrintOuts*>(core::ZaladowaneOkno(QStringLiteral("frmPrintOuts")));
    ASSERT_NE(forma, nullptr);
    EXPECT_TRUE(forma->isWindow());
    EXPECT_TRUE(forma->isVisible());
    // The first frame is the order 9 by which the CPU is identified; the reads come after it.
    EXPECT_EQ(quint8(analizator.odebraneRamki().front().bajty[0]), 9);
    // Option, layouts, texts and operator, the option, the last layout and
    // the operator read twice (an answer held until the next frame comes
    // only in front of another), and the nine blocks whose answer repeats
    // the one before it or is its head (alike in the simulated analyzer:
    // the texts and the operator) asked twice.
    EXPECT_EQ(Odczyty(), 1 + 3 + 8 + 3 + 9);
    EXPECT_EQ(forma->Zestaw().Wydruki[0][0], 72);
    EXPECT_EQ(forma->size(), forma->minimumSize()) << "a fixed frame";

    Wyzwol("mnuPrintOuts");
    EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmPrintOuts")), forma);
    // The count is still 24, so the second command brought back the open window without reading
    // the analyzer again.
    EXPECT_EQ(Odczyty(), 15 + 9);
}
