#include "core/ui/aboutbox.h"
#include "core/ui/widgetutils.h"
#include "link/connect.h"
#include "link/ui/settingsdialog.h"
#include "link/ui/tracewindow.h"
#include "mainwindow/ui/openers.h"
#include "okno_fixture.h"
#include "symulator_w_czasie.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace vx;
using core::OtwieraczOknaDla;

class OknaProgramu : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        // The real windows in place of the recording openers.
        core::WyrejestrujWszystkieOkna();
        mainwindow::RejestrujOknaProgramu();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != okno.get() && w->isVisible())
                w->close();
        TestOkna::TearDown();
    }
};

namespace {

void Pompuj(int ms)
{
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec();
}

QString BezAkceleratora(QString tekst)
{
    tekst.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    tekst.remove(QLatin1Char('&'));
    tekst.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return tekst;
}

// Room a caption needs, or an invalid size for a control without one.
QSize Potrzeba(const QWidget* w, QString* napis)
{
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        *napis = b->text();
        if (napis->isEmpty())
            return {};
        // A button narrower than its hint still shows a text with room around it.
        const QSize wskazowka = b->sizeHint();
        const int tekst = b->fontMetrics().horizontalAdvance(BezAkceleratora(*napis)) + 8;
        return {std::min(wskazowka.width(), tekst), wskazowka.height()};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        *napis = static_cast<const QAbstractButton*>(w)->text();
        return napis->isEmpty() ? QSize() : w->sizeHint();
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        *napis = l->text();
        if (napis->isEmpty())
            return {};
        if (l->wordWrap())
            return {l->minimumSizeHint().width(), l->heightForWidth(l->width())};
        return l->sizeHint();
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        *napis = g->title();
        return napis->isEmpty() ? QSize() : g->minimumSizeHint();
    }
    return {};
}

// The part of the control its ancestors up to `ramka` leave visible is the
// whole control; inside a scrolled view the view clips on purpose.
bool Przyciety(const QWidget* w, const QWidget* ramka)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p)
            || (p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget())))
            return false; // the view or its viewport
        const QRect wRodzicu(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!p->rect().contains(wRodzicu))
            return true;
        if (p == ramka)
            break;
    }
    return false;
}

// Every visible caption of the window that does not fit its control, described.
QStringList UcieteNapisy(QWidget* okno)
{
    QWidget* ramka = qobject_cast<QMdiSubWindow*>(okno->parentWidget()) ? okno->parentWidget() : okno;
    QStringList uciete;
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(okno))
            continue;
        QString napis;
        const QSize potrzeba = Potrzeba(w, &napis);
        if (!potrzeba.isValid())
            continue;
        const bool zaMaly = w->width() < potrzeba.width() || w->height() < potrzeba.height();
        if (zaMaly || Przyciety(w, ramka))
            uciete.append(QStringLiteral("%1 %2 \"%3\": %4x%5, needs %6x%7%8")
                              .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), napis)
                              .arg(w->width())
                              .arg(w->height())
                              .arg(potrzeba.width())
                              .arg(potrzeba.height())
                              .arg(zaMaly ? QString() : QStringLiteral(", clipped by the window")));
    }
    return uciete;
}

} // namespace

TEST_F(OknaProgramu, KazdeZbudowaneOknoMaOtwieracz)
{
    for (const char* nazwa :
         {"frmProperties", "frmDebugRX", "frmAbout", "frmFlashEE", "frmRestoreFactory", "frmRaportROM"})
        EXPECT_TRUE(static_cast<bool>(OtwieraczOknaDla(QString::fromLatin1(nazwa)))) << nazwa;
}

TEST_F(OknaProgramu, MenuOtwieraSledzenieIOknoInformacji)
{
    Serwis(true);
    Wyzwol("mnuRX");
    EXPECT_TRUE(core::FormaZaladowana(QStringLiteral("frmDebugRX")));
    EXPECT_TRUE(link::stan.gSledzenie);

    Wyzwol("mnuO");
    ASSERT_TRUE(core::FormaZaladowana(QStringLiteral("frmAbout")));
    const core::frmAbout* informacja = core::frmAbout::Pokaz(QString());
    ASSERT_NE(informacja, nullptr);
    Wyzwol("mnuO");
    EXPECT_TRUE(informacja->Label3()->text().endsWith(QStringLiteral("kavra 2007")));
}

TEST_F(OknaProgramu, ObrazEEOtwieraSieJakoOknoPotomne)
{
    Serwis(true);
    okno->Option1(3)->setEnabled(true);
    okno->Option1(3)->setChecked(true);
    Wyzwol("mnuFlashEE");
    ASSERT_TRUE(core::FormaZaladowana(QStringLiteral("frmFlashEE")));
    bool wObszarze = false;
    for (QMdiSubWindow* podokno : okno->ObszarMDI()->subWindowList())
        wObszarze = wObszarze || (podokno->widget() && podokno->widget()->objectName() == QLatin1String("frmFlashEE"));
    EXPECT_TRUE(wObszarze);
}

TEST_F(OknaProgramu, TestOtwieraSiatkeRaportowModalnieZOstatniejPozycjiMenu)
{
    const auto* menu = okno->findChild<QMenu*>(QStringLiteral("mnuMMCReport"));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    const QAction* test = menu->actions().last();
    EXPECT_EQ(test->objectName(), QStringLiteral("Command3"));
    EXPECT_EQ(test->text(), QStringLiteral("Test"));
    for (const bool serwis : {false, true}) {
        Serwis(serwis);
        EXPECT_TRUE(test->isEnabled() && test->isVisible());
        QString modalne;
        QTimer::singleShot(0, okno.get(), [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                modalne = w->objectName();
                w->close();
            }
        });
        Wyzwol("Command3");
        // The command returns only after the grid closed.
        EXPECT_EQ(modalne, QStringLiteral("frmReportBase"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmReportBase")), nullptr);
    }
}

// Every registered window, opened as the main window opens it, in both
// shipped languages, with an analyzer of many modules connected (the longest
// lists): no caption of a button, box, label or frame is cut.
TEST_F(OknaProgramu, KazdeOknoPokazujeCaleNapisyWObuJezykach)
{
    sim::Analizator analizator;
    for (int a : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        sim::Modul m;
        m.typ = quint8(a % 2 ? 23 : 112);
        m.gaz = 5;
        analizator.wstawModul(a, m);
    }
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    // The analyzer goes with this test; nothing may answer from it afterwards.
    struct Odlacz {
        link::PortTestowy& port;
        ~Odlacz() { port.ustawResponderKawalkow(nullptr); }
    } odlacz{port};
    link::Polacz();
    ASSERT_FALSE(link::stan.gOffLine);
    Serwis(true);
    okno->Option1(3)->setChecked(true);

    // How the main window's commands show them; a window added later is
    // taken as a child window until it is listed here.
    const QHash<QString, core::Pokazanie> jak = {
        {QStringLiteral("frmProperties"), core::Pokazanie::Modalne},
        {QStringLiteral("frmRaportROM"), core::Pokazanie::Modalne},
        {QStringLiteral("frmReportBase"), core::Pokazanie::Modalne},
        {QStringLiteral("frmDebugRX"), core::Pokazanie::Osobne},
        {QStringLiteral("frmAbout"), core::Pokazanie::Osobne},
        {QStringLiteral("frmFlashEE"), core::Pokazanie::Potomne},
        {QStringLiteral("frmRestoreFactory"), core::Pokazanie::Potomne},
    };
    const QStringList nazwy = core::ZarejestrowaneOkna();
    ASSERT_GE(nazwy.size(), 6);

    for (const char* kod : {"gb", "pl"}) {
        core::stan.gKodJezyka = QString::fromLatin1(kod);
        ASSERT_TRUE(core::WczytajJezyk(core::stan.gKodJezyka));
        okno->PodstawTekstyMDI();
        okno->OdswiezOknoGlowne();
        for (const QString& nazwa : nazwy) {
            const std::string opis = nazwa.toStdString() + " [" + kod + "]";
            bool sprawdzone = false;
            // A window's load may run after its showing (frmRestoreFactory
            // reads the modules then): the check waits for it.
            auto sprawdz = [&] {
                if (sprawdzone)
                    return;
                QWidget* w = core::ZaladowaneOkno(nazwa);
                if (!w)
                    return;
                sprawdzone = true;
                Pompuj(60);
                EXPECT_TRUE(w->isVisible()) << opis;
                for (const QString& u : UcieteNapisy(w))
                    ADD_FAILURE() << opis << ": " << u.toStdString();
                // A board window does not close while it measures: stopped first.
                if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1")); t && t->isActive())
                    if (auto* stop = w->findChild<QPushButton*>(QStringLiteral("Command4")))
                        stop->click();
                // A child window goes with its frame.
                if (auto* ramka = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                    ramka->close();
                else
                    w->close();
            };
            // A modal window is checked and closed from inside its own loop;
            // its load may pump events before it shows, so the check repeats.
            QTimer modalne;
            QObject::connect(&modalne, &QTimer::timeout, okno.get(), [&] {
                if (QApplication::activeModalWidget())
                    sprawdz();
            });
            modalne.start(5);
            const core::Pokazanie sposob = jak.value(nazwa, core::Pokazanie::Potomne);
            core::OtwieraczOknaDla(nazwa)(
                core::KontekstOtwarcia{okno.get(), okno->ObszarMDI(), sposob, QStringLiteral("test")});
            sprawdz();
            EXPECT_TRUE(sprawdzone) << opis << ": not shown";
            // Windows closed here are deleted before the next one opens.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(core::ZaladowaneOkno(nazwa), nullptr) << opis << ": still open";
        }
    }
}

// A window that chose a larger size keeps it; a smaller one grows to its
// layout, also when its captions come after its showing.
TEST_F(OknaProgramu, OknoRosnieDoUkladuAleNieMaleje)
{
    struct Przypadek {
        core::Pokazanie jak;
        QSize wybrany; // invalid: no size chosen
        bool wiekszyZostaje;
    };
    const Przypadek przypadki[] = {
        {core::Pokazanie::Potomne, QSize(), false},
        {core::Pokazanie::Potomne, QSize(60, 20), false},
        {core::Pokazanie::Potomne, QSize(600, 400), true},
        {core::Pokazanie::Osobne, QSize(60, 20), false},
        {core::Pokazanie::Osobne, QSize(600, 400), true},
    };
    const QString dlugi = QStringLiteral("A caption much longer than the empty button was at its showing");
    for (const auto& p : przypadki) {
        const std::string opis = std::to_string(static_cast<int>(p.jak)) + " " + std::to_string(p.wybrany.width());
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmProba"));
        auto* uklad = new QVBoxLayout(w);
        auto* przycisk = new QPushButton(w);
        uklad->addWidget(przycisk);
        if (p.wybrany.isValid())
            w->resize(p.wybrany);
        core::PokazWedlugKontekstu(w, {okno.get(), okno->ObszarMDI(), p.jak, QString()});
        Pompuj(5);
        QWidget* ramka = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        const QSize przed = ramka->size();
        if (p.wiekszyZostaje) {
            EXPECT_GE(w->width(), p.wybrany.width()) << opis;
            EXPECT_GE(w->height(), p.wybrany.height()) << opis;
        }

        // The caption arrives after the showing, as a load sets it.
        przycisk->setText(dlugi);
        Pompuj(20);
        if (!p.wiekszyZostaje) {
            // Too narrow for the caption before it grew.
            EXPECT_LT(przed.width(), przycisk->fontMetrics().horizontalAdvance(dlugi)) << opis;
        }
        EXPECT_GE(przycisk->width(), przycisk->sizeHint().width()) << opis;
        EXPECT_GE(w->width(), w->sizeHint().width()) << opis;
        if (p.wiekszyZostaje) {
            EXPECT_EQ(ramka->size(), przed) << opis;
        }
        ramka->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A child window that grows near the right edge of the area moves left, so
// none of it stands outside the main window.
TEST_F(OknaProgramu, RosnaceOknoPotomneZostajeWObszarze)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmProba"));
    auto* uklad = new QVBoxLayout(w);
    auto* przycisk = new QPushButton(w);
    uklad->addWidget(przycisk);
    core::PokazWedlugKontekstu(w, {okno.get(), okno->ObszarMDI(), core::Pokazanie::Potomne, QString()});
    Pompuj(5);
    auto* ramka = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(ramka);
    const QSize obszar = okno->ObszarMDI()->viewport()->size();
    ramka->move(obszar.width() - ramka->width(), 0);
    przycisk->setText(QString(obszar.width() / 20, QLatin1Char('W')));
    Pompuj(20);
    EXPECT_GT(ramka->width(), 0);
    EXPECT_LE(ramka->geometry().right(), obszar.width()) << ramka->geometry().right() << " " << obszar.width();
    EXPECT_GE(ramka->x(), 0);
    ramka->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A port that cannot be opened, typed in the settings opened from the main
// window: the window shows the offline state of a failed connect and the reason.
TEST_F(OknaProgramu, UstawieniaZPortemKtoryNieOtwieraSie)
{
    link::stan.gOffLine = false;
    link::stan.gModuly[0][0] = 0;
    link::stan.gModuly[3] = {23, 5};
    Serwis(true);
    ASSERT_TRUE(okno->TekstStatusu().endsWith(QStringLiteral("On Line")));
    ASSERT_TRUE(okno->Option1(3)->isEnabled());

    core::stan.gTikOdczytu = 10;
    core::stan.gTikZapisuDysku = QStringLiteral("20");
    port.otwieralny = false;
    test::GdyPokazane<link::frmProperties>([](link::frmProperties* d) {
        d->cboCOMM()->setEditText(QStringLiteral("/dev/ttyNOPE"));
        d->Command1()->click();
        // A refused OK leaves it open: the test fails, but does not hang.
        if (d->isVisible()) {
            ADD_FAILURE() << "OK did not close the settings";
            d->reject();
        }
    });
    Wyzwol("mnuPort");

    EXPECT_EQ(okno->TekstStatusu(), QStringLiteral("/dev/ttyNOPE (38400,N,8,1), Off Line"));
    EXPECT_EQ(okno->Option1(3)->text(), QStringLiteral("3. ---"));
    EXPECT_FALSE(okno->Option1(3)->isEnabled());
    EXPECT_FALSE(okno->Option1(0)->isEnabled());
    EXPECT_FALSE(Menu("mnuKalibracja")->isEnabled());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("/dev/ttyNOPE")));
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/ttyNOPE"));
}
