/*
 * Checks the window helpers against real Qt widgets: finding a form by object name, reading and
 * setting its controls by name, validating a text box, showing errors and closing windows. The
 * forms are built in each test, some of them inside a QMdiArea, where a frame widget stands
 * between the area and the form. Message boxes and input prompts go to a RejestratorKomunikatow
 * that lives as long as its scope, so tests read what would have been shown and no dialog waits
 * for a user.
 */
#include "core/ui/widgetutils.h"
#include "core/ui/namedcontrols.h"

#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

using namespace vx::core;

TEST(NarzedziaOkien, OknoZaladowaneIOtwarte)
{
    QMdiArea obszar;
    auto* forma = new QWidget;
    forma->setObjectName(QStringLiteral("frmSensIR2ch"));
    obszar.addSubWindow(forma);
    // This window has no parent and is not shown, yet FormaZaladowana must find it: being loaded
    // means that it exists, not that it is visible.
    QWidget osobne;
    osobne.setObjectName(QStringLiteral("frmDebugRX"));

    EXPECT_TRUE(FormaZaladowana(QStringLiteral("frmSensIR2ch")));
    // The two lookups differ in case: FormaZaladowana wants the exact name, FormaOtwarta accepts
    // any case.
    EXPECT_FALSE(FormaZaladowana(QStringLiteral("FRMSENSIR2CH")));
    EXPECT_TRUE(FormaOtwarta(QStringLiteral("FRMSENSIR2CH")));
    EXPECT_TRUE(FormaZaladowana(QStringLiteral("frmDebugRX")));
    EXPECT_FALSE(FormaOtwarta(QStringLiteral("frmSensElch")));

    // addSubWindow wraps the form in a QMdiSubWindow, which becomes its parent. Deleting that
    // frame deletes the form too, so forma dangles from here on and only its name may be used.
    delete forma->parentWidget();
    EXPECT_FALSE(FormaOtwarta(QStringLiteral("frmSensIR2ch")));
}

TEST(NarzedziaOkien, PokazBladTylkoGdyJestBlad)
{
    vx::test::RejestratorKomunikatow komunikaty;
    // A default Blad means no error, and no box may appear for it.
    PokazBlad(QStringLiteral("X"), Blad{});
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    PokazBlad(QStringLiteral("CzytajEE"), Blad{11, QStringLiteral("Vexlor"), QStringLiteral("Division by zero")});
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty.first().tekst,
              QStringLiteral("Error: CzytajEE\n\nErr: 11\nSrc: Vexlor\nDes: Division by zero"));
    EXPECT_EQ(komunikaty.komunikaty.first().ikona, Ikona::Informacja);
    EXPECT_TRUE(komunikaty.komunikaty.first().tytul.isEmpty());
}

TEST(NarzedziaOkien, CheckTextBoxZakresFokusIZaznaczenie)
{
    vx::test::RejestratorKomunikatow komunikaty;
    QWidget okno;
    auto* uklad = new QVBoxLayout(&okno);
    auto* pole = new QLineEdit;
    auto* inne = new QLineEdit;
    uklad->addWidget(pole);
    uklad->addWidget(inne);
    okno.show();
    // hasFocus is true only inside the active window, so without this the focus checks below could
    // fail even if the focus was set.
    QApplication::setActiveWindow(&okno);

    struct Przypadek {
        const char* tekst;
        bool wynik;
    };
    const Przypadek przypadki[] = {{"12", true}, {"0", true}, {"12.5", false}, {"", false}, {"abc", false}, {"-1", false}};
    for (const auto& p : przypadki) {
        // Focus is parked on the other box and the selection cleared before every row. The checks
        // after a refusal can then hold only if CheckTextBox itself moved the focus and selected
        // the text.
        inne->setFocus();
        pole->setText(QString::fromLatin1(p.tekst));
        pole->deselect();
        EXPECT_EQ(CheckTextBox(pole, 0, 12), p.wynik) << p.tekst;
        if (!p.wynik) {
            EXPECT_TRUE(pole->hasFocus()) << p.tekst;
            EXPECT_EQ(pole->selectedText(), pole->text()) << p.tekst;
        }
    }
    // Refusals for range or format are silent; the six rows together leave no message.
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // Too large to convert: False with the error box.
    pole->setText(QStringLiteral("1e300"));
    EXPECT_FALSE(CheckTextBox(pole, 0, 12));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.startsWith(QStringLiteral("Error: CheckTextBox")));

    // A hidden box keeps the focus where it was.
    inne->setFocus();
    pole->hide();
    pole->setText(QStringLiteral("99"));
    // 99 is out of range, so the answer is still False, but a hidden widget cannot take the focus.
    EXPECT_FALSE(CheckTextBox(pole, 0, 12));
    EXPECT_TRUE(inne->hasFocus());
}

TEST(NarzedziaOkien, KontrolkiWywolujacegoPoNazwie)
{
    QMdiArea obszar;
    auto* forma = new QWidget;
    forma->setObjectName(QStringLiteral("frmSensIR2ch"));
    auto* uklad = new QVBoxLayout(forma);
    auto* pole = new QLineEdit(QStringLiteral("40"), forma);
    pole->setObjectName(QStringLiteral("Text4"));
    auto* etykieta = new QLabel(QStringLiteral("(1.0ppm)"), forma);
    etykieta->setObjectName(QStringLiteral("Label16"));
    auto* wiersz = new QLineEdit(forma);
    // The index in brackets is an ordinary part of the object name; the lookup has to take it
    // literally.
    wiersz->setObjectName(QStringLiteral("txtStezenie(1)"));
    for (QWidget* w : {static_cast<QWidget*>(pole), static_cast<QWidget*>(etykieta), static_cast<QWidget*>(wiersz)})
        uklad->addWidget(w);
    obszar.addSubWindow(forma);

    EXPECT_EQ(OknoONazwie(QStringLiteral("frmSensIR2ch")), forma);
    EXPECT_EQ(OknoONazwie(QStringLiteral("FRMSENSIR2CH")), nullptr);
    // The area above has no object name, so an empty name must not be taken as a match for unnamed
    // windows.
    EXPECT_EQ(OknoONazwie(QString()), nullptr);

    struct Przypadek {
        const char* nazwa;
        const char* tekst;
        bool jest;
    };
    const Przypadek przypadki[] = {
        {"Text4", "4000", true}, {"Label16", "(28.6ppm)", true}, {"txtStezenie(1)", "2.5", true}, {"Text5", "x", false}};
    for (const auto& p : przypadki) {
        const QString nazwa = QLatin1String(p.nazwa);
        // Labels and edit boxes go through the same call. An unknown name gives false here and
        // nullopt on reading, which keeps a missing control apart from an empty one.
        EXPECT_EQ(UstawTekstKontrolki(forma, nazwa, QLatin1String(p.tekst)), p.jest) << p.nazwa;
        EXPECT_EQ(TekstKontrolki(forma, nazwa), p.jest ? std::optional<QString>(QLatin1String(p.tekst)) : std::nullopt)
            << p.nazwa;
    }
    EXPECT_FALSE(UstawTekstKontrolki(nullptr, QStringLiteral("Text4"), QStringLiteral("1")));
}

TEST(NarzedziaOkien, PoleWprowadzaniaPrzezUsluge)
{
    {
        vx::test::RejestratorKomunikatow r;
        // Answers are used up in order, one for each InputBox call.
        r.teksty = {QStringLiteral("25"), QString()};
        EXPECT_EQ(InputBox(QStringLiteral("Prompt"), QStringLiteral("Title"), QStringLiteral("15")), QStringLiteral("25"));
        EXPECT_EQ(InputBox(QStringLiteral("Prompt"), QStringLiteral("Title"), QStringLiteral("15")), QString());
        // Out of answers: OK on the starting text.
        EXPECT_EQ(InputBox(QStringLiteral("Prompt"), QStringLiteral("Title"), QStringLiteral("15")), QStringLiteral("15"));
        ASSERT_EQ(r.zapytania.size(), 3);
        EXPECT_EQ(r.zapytania[0].tekst, QStringLiteral("Prompt"));
        EXPECT_EQ(r.zapytania[0].tytul, QStringLiteral("Title"));
        EXPECT_EQ(r.zapytania[0].domyslna, QStringLiteral("15"));
    }
    // No service: cancelled, so nothing is taken for an answer.
    EXPECT_EQ(InputBox(QStringLiteral("Prompt"), QString(), QStringLiteral("15")), QString());
}

// A form in a child window frame closes with its frame: closing the form
// alone would leave an empty frame in the main window.
TEST(NarzedziaOkien, ZamkniecieFormyZamykaJejRamke)
{
    QMdiArea obszar;
    auto* forma = new QWidget;
    // QPointer turns null when the frame is destroyed, so the check below can ask about it without
    // touching freed memory.
    QPointer<QMdiSubWindow> ramka = obszar.addSubWindow(forma);
    ramka->setAttribute(Qt::WA_DeleteOnClose);
    ramka->show();
    ASSERT_EQ(obszar.subWindowList().size(), 1);
    vx::core::ZamknijOkno(forma);
    // Closing only schedules the deletion. No event loop runs in the test, so the deferred deletes
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ramka.isNull());
    EXPECT_TRUE(obszar.subWindowList().isEmpty());

    // A window of its own just closes.
    QWidget samo;
    // This window lives on the stack, so closing must hide it and not delete it.
    samo.show();
    vx::core::ZamknijOkno(&samo);
    EXPECT_FALSE(samo.isVisible());
}
