// The about box, the folder chooser and the date picker.

#include "core/language.h"
#include "core/ui/aboutbox.h"
#include "core/ui/datepicker.h"
#include "core/ui/folderchooser.h"
#include "core/ui/messageboxes.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

using namespace vx::core;

namespace {

// Fixture for the dialog tests. The about box and the folder chooser each have one loaded
// instance, reached through Zaladowana, so one left open by a test would still be there for the
// next.
class MaleDialogi : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // The dialogs and the expected values both take their words from Tekst, so a language has
        // to be loaded before any box is built.
        ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    }
    void TearDown() override
    {
        // Zaladowana gives nullptr once a box has been closed, and deleting nullptr does nothing,
        // so this also suits tests that closed theirs. It runs before the base class takes its own
        // state down.
        delete frmAbout::Zaladowana();
        delete frmDirSelect::Zaladowana();
        TestRdzenia::TearDown();
    }

    // Collects the messages the dialogs raise, so a click that raises one returns to the test.
    // Tests clear the list before a step whose messages they count.
    vx::test::RejestratorKomunikatow komunikaty;
};

// A report window with its folder box "Text1".
class OknoRaportu : public QWidget {
public:
    // The chooser cannot know this local class or its member pole, so the object names are what it
    // has to find the box by. The starting text shows whether anything was written.
    OknoRaportu()
    {
        setObjectName(QStringLiteral("frmReportBasedOnFlow"));
        auto* uklad = new QVBoxLayout(this);
        pole = new QLineEdit(QStringLiteral("poprzedni"));
        pole->setObjectName(QStringLiteral("Text1"));
        // The layout hands the line edit to this window, which then deletes it; pole is only a way
        // to reach it.
        uklad->addWidget(pole);
    }
    QLineEdit* pole;
};

} // namespace

// --- about box -----------------------------------------------------------------

TEST_F(MaleDialogi, OProgramieTekstyIWersja)
{
    // The caller composes the whole version line; the box shows it unchanged in Label3.
    const QString linia = QStringLiteral("Version 1.0.0 ") + QStringLiteral("kavra 2007");
    frmAbout* f = frmAbout::Pokaz(linia);
    ASSERT_EQ(frmAbout::Zaladowana(), f);
    EXPECT_FALSE(f->isModal());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), Tekst("frmAbo_001"));
    EXPECT_FALSE(f->windowTitle().isEmpty());
    EXPECT_EQ(f->Label1()->text(), Tekst("frmAbo_002") + QLatin1Char(':'));
    EXPECT_EQ(f->Label3()->text(), linia);
    EXPECT_EQ(f->OKButton()->text(), QStringLiteral("Close"));

    // Index 4 is left out on purpose: the numbering has a gap there, and Label2 answers nullptr
    // for it. Texts are compared exactly, including the space after CPU.
    const std::pair<int, const char*> moduly[] = {
        {0, "CPU "}, {1, "SensMulti"}, {2, "SensIR & SensIR2ch"}, {3, "SensTemp"}, {5, "SensElch"}};
    for (const auto& [indeks, tekst] : moduly) {
        ASSERT_NE(f->Label2(indeks), nullptr) << indeks;
        EXPECT_EQ(f->Label2(indeks)->text(), QString::fromLatin1(tekst)) << indeks;
    }
    EXPECT_EQ(f->Label2(4), nullptr);

    // A second use shows the same box with the new line; Close unloads it.
    EXPECT_EQ(frmAbout::Pokaz(QStringLiteral("x")), f);
    EXPECT_EQ(f->Label3()->text(), QStringLiteral("x"));
    // f is still read after the click, so the box must not be destroyed inside it, although
    // Zaladowana already answers nullptr.
    f->OKButton()->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(frmAbout::Zaladowana(), nullptr);
}

// --- folder chooser --------------------------------------------------------------

TEST_F(MaleDialogi, WyborFolderuOdrzucaBrakujacyIWpisujePrawdziwy)
{
    OknoRaportu okno;
    // The caller is handed over through the shared state, so it has to be set before Pokaz.
    stan.gFormaWywolujaca = &okno;
    frmDirSelect* f = frmDirSelect::Pokaz();
    ASSERT_EQ(frmDirSelect::Zaladowana(), f);
    EXPECT_EQ(f->windowTitle(), Tekst("frmRFlow_017"));
    EXPECT_EQ(f->Command2()->text(), Tekst("Txt_Close"));
    EXPECT_EQ(f->Text1()->text(), QDir::currentPath());
    EXPECT_GT(f->Drive1()->count(), 0);

    // This path exists but is a file, so a check for mere existence would let it through.
    ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(QStringLiteral("plik.rp")), "x"));
    const QStringList zle = {
        SciezkaDanych(QStringLiteral("brak")),
        QString(),
        QStringLiteral("   "),
        SciezkaDanych(QStringLiteral("plik.rp")), // a file is not a folder
    };
    for (const QString& t : zle) {
        // Emptied for each case, so that a size of 1 means this click raised exactly one message.
        komunikaty.komunikaty.clear();
        f->Text1()->setText(t);
        f->Command1()->click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << t.toStdString();
        // Only the start is compared, which leaves room for more text after the translated
        // sentence.
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(Tekst("frmDir_001"))) << t.toStdString();
        EXPECT_TRUE(f->isVisible()) << t.toStdString();
        EXPECT_EQ(okno.pole->text(), QStringLiteral("poprzedni")) << t.toStdString();
    }

    // A click in the folder list copies that folder into the path box.
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("raporty")));
    const QString folder = SciezkaDanych(QStringLiteral("raporty"));
    // The list must stand on a QFileSystemModel, since the test needs its index(path) to turn a
    // folder into a row.
    auto* model = qobject_cast<QFileSystemModel*>(f->Dir1()->model());
    ASSERT_NE(model, nullptr);
    // The handler is called directly with the row, so no mouse position has to be worked out.
    f->Dir1_Click(model->index(folder));
    EXPECT_EQ(f->Text1()->text(), folder);

    // The last refused path left its message here; it must go before the check that a real folder
    // raises none.
    komunikaty.komunikaty.clear();
    f->Command1()->click();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(okno.pole->text(), QDir::toNativeSeparators(folder));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(frmDirSelect::Zaladowana(), nullptr);
}

TEST_F(MaleDialogi, WyborFolderuZamknijIZamknietyWywolujacy)
{
    // Created on the heap because the second half of the test destroys it while the chooser is
    // open.
    auto* okno = new OknoRaportu;
    stan.gFormaWywolujaca = okno;
    frmDirSelect* f = frmDirSelect::Pokaz();
    f->Text1()->setText(m_dane.path());
    f->Command2()->click(); // close: the caller is not touched
    EXPECT_EQ(okno->pole->text(), QStringLiteral("poprzedni"));
    EXPECT_EQ(frmDirSelect::Zaladowana(), nullptr);

    // The caller goes away while the chooser is open: OK writes nowhere.
    f = frmDirSelect::Pokaz();
    delete okno;
    f->Text1()->setText(m_dane.path());
    f->Command1()->click();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // The chooser has to notice that its caller was destroyed: a plain pointer would still hold
    // the old address here. OK then closes the chooser without a message and without a write.
    EXPECT_EQ(f->Wywolujacy(), nullptr);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(MaleDialogi, WyborFolderuZmianaNapedu)
{
    OknoRaportu okno;
    stan.gFormaWywolujaca = &okno;
    frmDirSelect* f = frmDirSelect::Pokaz();
    // Drives are looked up by the item data, which holds the root path, not by the text shown.
    const int indeks = f->Drive1()->findData(QDir::rootPath());
    ASSERT_GE(indeks, 0);
    f->Drive1()->setCurrentIndex(indeks);
    // Called by hand because setCurrentIndex sends no change signal when that drive is already the
    // current one. The path box and the folder list must both follow the drive.
    f->Drive1_Change(indeks);
    EXPECT_EQ(f->Text1()->text(), QDir::rootPath());
    EXPECT_EQ(f->KatalogListy(), QDir::rootPath());
    f->Command1()->click();
    EXPECT_EQ(okno.pole->text(), QDir::toNativeSeparators(QDir::rootPath()));
}

// --- date picker -----------------------------------------------------------------

TEST(DzienKalendarza, TekstDnia)
{
    // Dates are read with or without dashes, and outer spaces are dropped. Month 13, seven digits
    // or letters give an invalid QDate, which equals the default QDate() in the table.
    const std::pair<const char*, QDate> przypadki[] = {
        {"2007-03-02", QDate(2007, 3, 2)}, {"20070302", QDate(2007, 3, 2)}, {" 20070302 ", QDate(2007, 3, 2)},
        {"", QDate()},                     {"2007-13-02", QDate()},         {"2007030", QDate()},
        {"abcdefgh", QDate()},
    };
    for (const auto& [tekst, dzien] : przypadki)
        EXPECT_EQ(DzienZTekstu(QString::fromLatin1(tekst)), dzien) << tekst;
    // The separator stands before each day, also the first, and that leading one must not produce
    // an empty entry.
    EXPECT_EQ(DniListy(QStringLiteral("#%#20070301#%#20070302")),
              (QStringList{QStringLiteral("20070301"), QStringLiteral("20070302")}));
    EXPECT_TRUE(DniListy(QString()).isEmpty());
}

TEST_F(MaleDialogi, KalendarzKlikniecieIAnuluj)
{
    const QString lista = QStringLiteral("#%#20070301#%#20070302");
    enum class Akcja { Dzien, Anuluj, ZamknijOkno };
    struct Przypadek {
        const char* opis;
        QString zapisany;  // gDataKalendarza before
        Akcja akcja;
        QDate dzien;       // the day clicked
        QString wynik;     // gDataKalendarza after
        bool wybrany;
        bool komunikat;
    };
    // A day from the list is stored without dashes and closes the picker. A day outside it, such
    // as 3 March, raises a message and changes nothing. Cancel and the close box act alike: a
    // stored day stays, even 2007-03-05 which is not in the list, and an empty one becomes the
    // first listed day, 20070301.
    const Przypadek przypadki[] = {
        {"day with data", "", Akcja::Dzien, QDate(2007, 3, 2), "20070302", true, false},
        {"replaces a stored day", "2007-03-01", Akcja::Dzien, QDate(2007, 3, 2), "20070302", true, false},
        {"day without data", "2007-03-01", Akcja::Dzien, QDate(2007, 3, 3), "2007-03-01", false, true},
        {"cancel, nothing stored", "", Akcja::Anuluj, {}, "20070301", false, false},
        {"cancel, day stored", "2007-03-05", Akcja::Anuluj, {}, "2007-03-05", false, false},
        {"close box, nothing stored", "", Akcja::ZamknijOkno, {}, "20070301", false, false},
    };
    for (const auto& p : przypadki) {
        komunikaty.komunikaty.clear();
        // Both fields are set before the picker is built, because it takes its starting day from
        // the shared state. The picker lives on the stack, so closing it must not delete it.
        stan.gListaDniEmisji = lista;
        stan.gDataKalendarza = p.zapisany;
        frmKalendarz d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kalendarz")) << p.opis;
        EXPECT_EQ(d.Command1()->text(), QStringLiteral("Cancel")) << p.opis;
        EXPECT_FALSE(d.DzienWybrany) << p.opis;
        d.show();
        switch (p.akcja) {
        case Akcja::Dzien:
            // Sends the calendar's own signal, as a click on that day would, without looking for
            // the day's cell.
            Q_EMIT d.MonthView1()->clicked(p.dzien);
            break;
        case Akcja::Anuluj:
            d.Command1()->click();
            break;
        case Akcja::ZamknijOkno:
            d.close();
            break;
        }
        EXPECT_EQ(stan.gDataKalendarza, p.wynik) << p.opis;
        EXPECT_EQ(d.DzienWybrany, p.wybrany) << p.opis;
        if (p.komunikat) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.opis;
            EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("frmRFlow_018") + QLatin1Char('\n') + Tekst("frmRFlow_019"));
            EXPECT_EQ(komunikaty.komunikaty[0].ikona, Ikona::Informacja);
            EXPECT_TRUE(komunikaty.komunikaty[0].tytul.isEmpty());
            EXPECT_TRUE(d.isVisible()) << p.opis; // the picker stays open
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << p.opis;
            EXPECT_FALSE(d.isVisible()) << p.opis;
        }
    }
}

TEST_F(MaleDialogi, KalendarzPokazujeZapisanyDzien)
{
    // The stored day is accepted in both spellings, and an empty one selects today. The selection
    // must be in place right after construction, since the picker is never shown here.
    const std::pair<const char*, QDate> przypadki[] = {
        {"2007-03-02", QDate(2007, 3, 2)}, {"20070415", QDate(2007, 4, 15)}, {"", QDate::currentDate()}};
    for (const auto& [tekst, dzien] : przypadki) {
        stan.gDataKalendarza = QString::fromLatin1(tekst);
        frmKalendarz d;
        EXPECT_EQ(d.MonthView1()->selectedDate(), dzien) << tekst;
    }
}

TEST_F(MaleDialogi, KalendarzModalnyPustaListaBezDnia)
{
    // No days at all: Cancel leaves the day empty.
    stan.gListaDniEmisji.clear();
    stan.gDataKalendarza.clear();
    // Pokaz blocks until the picker closes, so the click is queued first and runs inside the
    // picker's event loop. The picker is created within that call, which is why it is searched for
    // among the top level windows.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmKalendarz*>(w); d && d->isVisible())
                d->Command1()->click();
    });
    // False means that no day was chosen. With an empty list there is no first day for Cancel to
    // fall back on.
    EXPECT_FALSE(frmKalendarz::Pokaz(nullptr, QPoint(10, 20)));
    EXPECT_TRUE(stan.gDataKalendarza.isEmpty());
}

TEST(OknoKomunikatu, TytulMiesciSieCalyNadKrotkimTekstem)
{
    // "Database empty" under "Programme database" was cut to "Prog…base".
    const struct {
        const char* tekst;
        const char* tytul;
    } przypadki[] = {{"Database empty", "Programme database"},
                     {"OK?", "A title much longer than the text of its box, as some windows give"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tytul);
        const auto box = vx::core::OknoKomunikatu(
            {QString::fromLatin1(p.tekst), QString::fromLatin1(p.tytul), vx::core::Przyciski::OK, vx::core::Ikona::Informacja},
            nullptr);
        // The width is read only after show(), when the box has been laid out.
        box->show();
        // The title is measured in a bold copy of the box font, and the box must be over 100
        // pixels wider than that. In both cases the title is longer than the text, so the text
        // alone would not make the box wide enough.
        QFont pogrubiona = box->font();
        pogrubiona.setBold(true);
        EXPECT_GT(box->width(), QFontMetrics(pogrubiona).horizontalAdvance(QString::fromLatin1(p.tytul)) + 100);
        EXPECT_EQ(box->text(), QString::fromLatin1(p.tekst));
        box->close();
    }
}

// A window shown in front of its owner is a dialog window of the owner's
// window (transient for it, so a window manager keeps it above), and message
// boxes stand over it until the owner is activated after it; a modal dialog
// that waits takes them first.
TEST(OknoPrzedOknem, DialogWlascicielaIRodzicKomunikatow)
{
    QWidget glowne;
    // An inner widget is passed as the owner below, to show that the new window attaches to the
    // whole window around it.
    auto* wnetrze = new QWidget(&glowne);
    glowne.resize(400, 300);
    glowne.show();
    glowne.activateWindow();
    // Activation is granted by the window system some time after the request, so the test waits
    // for it.
    ASSERT_TRUE(vx::test::DoczekajSie([&] { return glowne.isActiveWindow(); }));
    EXPECT_EQ(RodzicKomunikatu(), &glowne);

    QPointer<QWidget> wykres = new QWidget;
    wykres->move(0, 0);
    PokazPrzedOknem(wykres, wnetrze);
    ASSERT_TRUE(wykres->isVisible());
    EXPECT_EQ(wykres->parentWidget(), &glowne);
    // Having a parent would normally embed the widget; it must stay a window of its own.
    EXPECT_TRUE(wykres->isWindow());
    EXPECT_EQ(wykres->windowType(), Qt::Dialog);
    EXPECT_EQ(wykres->windowModality(), Qt::NonModal);
    // The native window exists only once the widget has been shown, and the transient parent is a
    // property of that native window.
    ASSERT_NE(wykres->windowHandle(), nullptr);
    EXPECT_EQ(wykres->windowHandle()->transientParent(), glowne.windowHandle());
    // The question asked at once stands over it, whether or not the window
    // manager has activated it yet.
    EXPECT_EQ(RodzicKomunikatu(), wykres.data());
    ASSERT_TRUE(vx::test::DoczekajSie([&] { return wykres->isActiveWindow(); }));
    EXPECT_EQ(RodzicKomunikatu(), wykres.data());

    // A modal dialog that waits takes the box.
    QDialog modalny(&glowne);
    // Shown with show() and not exec(), so the test goes on while the dialog counts as modal.
    modalny.setWindowModality(Qt::ApplicationModal);
    modalny.show();
    EXPECT_EQ(RodzicKomunikatu(), &modalny);
    modalny.hide();

    // The user back in the owner: boxes go over the owner again.
    glowne.activateWindow();
    ASSERT_TRUE(vx::test::DoczekajSie([&] { return glowne.isActiveWindow(); }));
    EXPECT_EQ(RodzicKomunikatu(), &glowne);

    // Shown again over the same owner: it stays its dialog window, moved nowhere.
    const QPoint gdzie = wykres->pos();
    PokazPrzedOknem(wykres, &glowne);
    EXPECT_EQ(wykres->parentWidget(), &glowne);
    EXPECT_EQ(wykres->pos(), gdzie);
    EXPECT_EQ(RodzicKomunikatu(), wykres.data());
    wykres->hide();
    // A hidden window no longer takes messages, so the choice falls back to whatever window is
    // active, possibly none.
    EXPECT_EQ(RodzicKomunikatu(), QApplication::activeWindow());
    // Deleted before glowne goes out of scope; the destructor takes it off the owner's list of
    // children, so it is not deleted twice.
    delete wykres.data();
}
