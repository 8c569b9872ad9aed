#include "core/ui/aboutbox.h"
#include "core/ui/fitting.h"
#include "core/ui/messageboxes.h"
#include "core/ui/widgetutils.h"
#include "boards/ui/boardwindow.h"
#include "link/connect.h"
#include "link/state.h"
#include "link/ui/settingsdialog.h"
#include "link/ui/tracewindow.h"
#include "mainwindow/ui/openers.h"
#include "okno_fixture.h"
#include "symulator_w_czasie.h"
#include "tools/multiprofile.h"
#include "tools/simconfig.h"
#include "tools/tempprofile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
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

    // The analyzer goes with the test: nothing may answer from it afterwards.
    struct Odlaczenie {
        link::PortTestowy& port;
        ~Odlaczenie() { port.ustawResponderKawalkow(nullptr); }
    };
    // `analizator` behind the port until the returned guard goes, connected,
    // service mode on.
    [[nodiscard]] std::unique_ptr<Odlaczenie> PodlaczAnalizator(sim::Analizator& analizator)
    {
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        std::unique_ptr<Odlaczenie> odlacz(new Odlaczenie{port});
        link::Polacz();
        Serwis(true);
        return odlacz;
    }
};

namespace {

void Pompuj(int ms)
{
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec();
}

// Waits until `warunek` holds, with the events running; false after the deadline.
bool CzekajNa(const std::function<bool()>& warunek, int ms = 5000)
{
    QElapsedTimer zegar;
    zegar.start();
    while (!warunek() && zegar.elapsed() < ms)
        Pompuj(5);
    return warunek();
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

// The control is one the user works with, not a part of another one (the
// text box of a combo box, the scroll bars and headers of a list).
bool Kontrolka(const QWidget* w, const QWidget* okno)
{
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QHeaderView*>(w) || qobject_cast<const QScrollArea*>(w))
        return false;
    const bool kontrolka = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
                           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
                           || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w)
                           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w)
                           || qobject_cast<const QTabBar*>(w);
    if (!kontrolka)
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != okno; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p)
            || qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTabBar*>(p))
            return false;
    return true;
}

// Every enabled control of the window the user cannot reach: cut off by a
// frame around it, by the edge of the main window's area (a child window) or
// of the screen, and not inside a view that scrolls to it.
QStringList Nieosiagalne(QWidget* okno, const QMdiArea* obszar)
{
    auto* podokno = qobject_cast<QMdiSubWindow*>(okno->parentWidget());
    QWidget* ramka = podokno ? static_cast<QWidget*>(podokno) : okno;
    QRect widoczne;
    if (podokno)
        widoczne = QRect(obszar->viewport()->mapToGlobal(QPoint(0, 0)), obszar->viewport()->size());
    else
        widoczne = ramka->screen()->availableGeometry();
    QStringList zle;
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(okno) || !w->isEnabled() || !Kontrolka(w, okno))
            continue;
        QString powod;
        const QWidget* biezacy = w; // what must be in view of its parent
        for (const QWidget* p = w->parentWidget(); p && powod.isEmpty(); p = p->parentWidget()) {
            auto* widok = qobject_cast<const QScrollArea*>(p->parentWidget());
            if (widok && widok->viewport() == p && widok->widget()) {
                // A scroll area brings any part of its content into view:
                // the control must lie in the content, the area be in view.
                const QRect wTresci(w->mapTo(widok->widget(), QPoint(0, 0)), w->size());
                if (!widok->widget()->rect().contains(wTresci))
                    powod = QStringLiteral("outside its scrolled content");
                biezacy = widok;
                p = widok;
                if (p == ramka)
                    break;
                continue;
            }
            const QRect wRodzicu(biezacy->mapTo(p, QPoint(0, 0)), biezacy->size());
            if (!p->rect().contains(wRodzicu))
                powod = QStringLiteral("cut by %1 %2").arg(QString::fromLatin1(p->metaObject()->className()), p->objectName());
            if (p == ramka)
                break;
        }
        const QRect globalnie(biezacy->mapToGlobal(QPoint(0, 0)), biezacy->size());
        if (powod.isEmpty() && !widoczne.contains(globalnie))
            powod = QStringLiteral("outside the %1").arg(podokno ? QStringLiteral("main window's area") : QStringLiteral("screen"));
        if (!powod.isEmpty())
            zle.append(QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7: %8")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                w->property("text").toString())
                           .arg(globalnie.x())
                           .arg(globalnie.y())
                           .arg(globalnie.width())
                           .arg(globalnie.height())
                           .arg(powod));
    }
    return zle;
}

// The window's title does not fit its frame: the title bar's label of a
// child window as the style lays it out, a separate window's frame narrower
// than a title needs.
QString UcietyTytul(QWidget* okno)
{
    const QString tytul = okno->windowTitle();
    if (tytul.isEmpty())
        return {};
    if (auto* podokno = qobject_cast<QMdiSubWindow*>(okno->parentWidget())) {
        QStyleOptionTitleBar opcje;
        opcje.initFrom(podokno);
        opcje.text = tytul;
        opcje.icon = podokno->windowIcon();
        opcje.subControls = QStyle::SC_All;
        opcje.titleBarFlags = podokno->windowFlags();
        opcje.titleBarState = int(podokno->windowState());
        const int wysokosc = podokno->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcje, podokno);
        opcje.rect = QRect(0, 0, podokno->width(), wysokosc);
        const QRect etykieta =
            podokno->style()->subControlRect(QStyle::CC_TitleBar, &opcje, QStyle::SC_TitleBarLabel, podokno);
        QFont czcionka = QApplication::font("QMdiSubWindowTitleBar");
        czcionka.setBold(true);
        const int potrzeba = QFontMetrics(czcionka).horizontalAdvance(tytul);
        if (etykieta.width() < potrzeba)
            return QStringLiteral("title \"%1\": %2 px of %3").arg(tytul).arg(etykieta.width()).arg(potrzeba);
        return {};
    }
    if (okno->width() < core::SzerokoscTytulu(okno))
        return QStringLiteral("title \"%1\": window %2 px, needs %3").arg(tytul).arg(okno->width()).arg(core::SzerokoscTytulu(okno));
    return {};
}

// Column headings and grid columns narrower than what they show.
QStringList UcieteKolumny(QWidget* okno)
{
    QStringList uciete;
    for (QTableView* tabela : okno->findChildren<QTableView*>()) {
        if (!tabela->isVisibleTo(okno) || !tabela->model())
            continue;
        const QHeaderView* naglowek = tabela->horizontalHeader();
        const int margines = 2 * naglowek->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, naglowek);
        const QAbstractItemView* widok = tabela;
        for (int k = 0; k < tabela->model()->columnCount(); ++k) {
            const int szerokosc = tabela->columnWidth(k);
            if (tabela->isColumnHidden(k) || szerokosc == 0)
                continue;
            int potrzeba = widok->sizeHintForColumn(k);
            if (naglowek->isVisibleTo(okno)) {
                const QString tekst = tabela->model()->headerData(k, Qt::Horizontal).toString();
                for (const QString& linia : tekst.split(QLatin1Char('\n')))
                    potrzeba = std::max(potrzeba, naglowek->fontMetrics().horizontalAdvance(linia) + margines);
            }
            if (szerokosc < potrzeba)
                uciete.append(QStringLiteral("%1 column %2 \"%3\": %4 px, needs %5")
                                  .arg(tabela->objectName())
                                  .arg(k)
                                  .arg(tabela->model()->headerData(k, Qt::Horizontal).toString())
                                  .arg(szerokosc)
                                  .arg(potrzeba));
        }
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

// Every registered window, opened as the main window opens it on a laptop
// screen of 1366x768, in both shipped languages, with an analyzer of many
// modules connected (the longest lists): no caption of a button, box, label
// or frame, no title and no grid column is cut, and every enabled control is
// in view or in a view that scrolls to it.
TEST_F(OknaProgramu, KazdeOknoPokazujeCaleNapisyWObuJezykach)
{
    // A maximised main window under a task bar and its own title bar.
    okno->resize(1366, 700);
    ASSERT_TRUE(CzekajNa([&] { return okno->ObszarMDI()->viewport()->height() > 500; }));
    sim::Analizator analizator;
    for (int a : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        sim::Modul m;
        m.typ = quint8(a % 2 ? 23 : 112);
        m.gaz = 5;
        analizator.wstawModul(a, m);
    }
    const auto odlacz = PodlaczAnalizator(analizator);
    ASSERT_FALSE(link::stan.gOffLine);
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
                // Laid out once its captions fit (a slow machine takes longer).
                const QPointer<QWidget> okienko(w);
                test::DoczekajSie([&] { return !okienko || (okienko->isVisible() && UcieteNapisy(okienko).isEmpty()); });
                ASSERT_TRUE(okienko) << opis;
                EXPECT_TRUE(w->isVisible()) << opis;
                for (const QString& u : UcieteNapisy(w) + UcieteKolumny(w) + Nieosiagalne(w, okno->ObszarMDI()))
                    ADD_FAILURE() << opis << ": " << u.toStdString();
                // The report grid's column chooser, the longest list of boxes.
                if (nazwa == QLatin1String("frmReportBase")) {
                    bool wybor = false;
                    QTimer::singleShot(0, okno.get(), [&] {
                        QWidget* d = QApplication::activeModalWidget();
                        if (!d || d == w)
                            return;
                        wybor = true;
                        Pompuj(20);
                        for (const QString& u : UcieteNapisy(d) + Nieosiagalne(d, okno->ObszarMDI()))
                            ADD_FAILURE() << opis << " columns: " << u.toStdString();
                        d->close();
                    });
                    if (auto* kolumny = w->findChild<QPushButton*>(QStringLiteral("Command4")))
                        kolumny->click();
                    EXPECT_TRUE(wybor) << opis << ": no column chooser";
                }
                // A title set by a load still running is fitted when the load is done.
                CzekajNa([&] { return UcietyTytul(w).isEmpty(); }, 3000);
                if (const QString t = UcietyTytul(w); !t.isEmpty())
                    ADD_FAILURE() << opis << ": " << t.toStdString();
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
        QCoreApplication::sendPostedEvents();
        test::DoczekajSie([&] {
            return przycisk->width() >= przycisk->sizeHint().width() && w->width() >= w->sizeHint().width();
        });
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
    QCoreApplication::sendPostedEvents();
    test::DoczekajSie([&] {
        return przycisk->width() >= przycisk->sizeHint().width() && ramka->geometry().right() <= obszar.width();
    });
    EXPECT_GT(ramka->width(), 0);
    EXPECT_LE(ramka->geometry().right(), obszar.width()) << ramka->geometry().right() << " " << obszar.width();
    EXPECT_GE(ramka->x(), 0);
    ramka->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A port that cannot be opened, typed in the settings opened from the main
// window: the window shows the offline state of a failed connect and the
// reason; Abort then puts back the port and the link the dialog found.
TEST_F(OknaProgramu, UstawieniaZPortemKtoryNieOtwieraSie)
{
    link::stan.gOffLine = false;
    link::stan.gModuly[0][0] = 0;
    link::stan.gModuly[3] = {23, 5};
    link::stan.gWersjeModulow[3] = QStringLiteral("20.0");
    Serwis(true);
    ASSERT_TRUE(okno->TekstStatusu().endsWith(QStringLiteral("On Line")));
    ASSERT_TRUE(okno->Option1(3)->text().endsWith(QStringLiteral(" v.20.0")));
    ASSERT_TRUE(okno->Option1(3)->isEnabled());
    const QString statusPrzed = okno->TekstStatusu();
    const QString slotPrzed = okno->Option1(3)->text();

    core::stan.gTikOdczytu = 10;
    core::stan.gTikZapisuDysku = QStringLiteral("20");
    port.otwieralny = false;
    QString slotPoOK;
    QString statusPoOK;
    bool slot3PoOK = true;
    bool slot0PoOK = true;
    bool kalibracjaPoOK = true;
    QString portPoOK;
    test::GdyPokazane<link::frmProperties>([&](link::frmProperties* d) {
        d->cboCOMM()->setEditText(QStringLiteral("/dev/ttyNOPE"));
        d->Command1()->click();
        // The failed connect leaves it open for another port; the main
        // window already shows the offline state behind it.
        EXPECT_TRUE(d->isVisible()) << "the settings closed after a failed connect";
        slotPoOK = okno->Option1(3)->text();
        statusPoOK = okno->TekstStatusu();
        slot3PoOK = okno->Option1(3)->isEnabled();
        slot0PoOK = okno->Option1(0)->isEnabled();
        kalibracjaPoOK = Menu("mnuKalibracja")->isEnabled();
        portPoOK = core::stan.gPortCOM;
        d->reject();
    });
    Wyzwol("mnuPort");

    EXPECT_EQ(slotPoOK, QStringLiteral("3. ---"));
    EXPECT_EQ(statusPoOK, QStringLiteral("/dev/ttyNOPE (38400,N,8,1), Off Line"));
    EXPECT_FALSE(slot3PoOK);
    EXPECT_FALSE(slot0PoOK);
    EXPECT_FALSE(kalibracjaPoOK);
    EXPECT_EQ(portPoOK, QStringLiteral("/dev/ttyNOPE"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("/dev/ttyNOPE")));
    // Abort: the bad port is not kept; the link and its modules are as before.
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/ttyTEST0"));
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_EQ(okno->TekstStatusu(), statusPrzed);
    EXPECT_EQ(okno->Option1(3)->text(), slotPrzed);
    EXPECT_TRUE(okno->Option1(3)->isEnabled());
    EXPECT_TRUE(Menu("mnuKalibracja")->isEnabled());
}

namespace {

// Arguments of every call of `funkcja` in the program's sources, split at
// their top-level commas.
QList<QStringList> WywolaniaWZrodlach(const QString& funkcja)
{
    QList<QStringList> wywolania;
    QDirIterator pliki(QStringLiteral(VEXLOR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    const QString poczatek = funkcja + QLatin1Char('(');
    while (pliki.hasNext()) {
        const QString tekst = QString::fromUtf8(test::CzytajPlik(pliki.next()));
        for (qsizetype i = tekst.indexOf(poczatek); i >= 0; i = tekst.indexOf(poczatek, i + 1)) {
            if (i > 0 && (tekst.at(i - 1).isLetterOrNumber() || tekst.at(i - 1) == QLatin1Char('_')))
                continue;
            QStringList argumenty{QString()};
            int glebokosc = 0;
            bool wNapisie = false;
            for (qsizetype j = i + poczatek.size(); j < tekst.size(); ++j) {
                const QChar z = tekst.at(j);
                if (wNapisie) {
                    if (z == QLatin1Char('\\'))
                        argumenty.last() += tekst.at(++j);
                    else if (z == QLatin1Char('"'))
                        wNapisie = false;
                    argumenty.last() += z;
                    continue;
                }
                if (z == QLatin1Char('"'))
                    wNapisie = true;
                else if (z == QLatin1Char('('))
                    ++glebokosc;
                else if (z == QLatin1Char(')') && glebokosc-- == 0)
                    break;
                else if (z == QLatin1Char(',') && glebokosc == 0) {
                    argumenty.append(QString());
                    continue;
                }
                argumenty.last() += z;
            }
            wywolania.append(argumenty);
        }
    }
    return wywolania;
}

} // namespace

// The title of every message box and input box the program shows with a
// title of its own, in both languages, shown whole: the box is as wide as
// the title needs.
TEST_F(OknaProgramu, OknaKomunikatowPokazujaCaleTytuly)
{
    const QRegularExpression klucz(QStringLiteral("^\\s*(?:core::)?Tekst\\(\"(\\w+)\"\\)\\s*$"));
    QStringList klucze;
    for (const QStringList& a : WywolaniaWZrodlach(QStringLiteral("MsgBox")))
        if (a.size() == 4)
            if (const auto m = klucz.match(a.at(3)); m.hasMatch())
                klucze.append(m.captured(1));
    QStringList kluczeZapytan;
    for (const QStringList& a : WywolaniaWZrodlach(QStringLiteral("InputBox")))
        if (a.size() >= 2)
            if (const auto m = klucz.match(a.at(1)); m.hasMatch())
                kluczeZapytan.append(m.captured(1));
    klucze.removeDuplicates();
    kluczeZapytan.removeDuplicates();
    ASSERT_GE(klucze.size(), 10);

    core::OknaKomunikatow prawdziwe;
    for (const char* kod : {"gb", "pl"}) {
        ASSERT_TRUE(core::WczytajJezyk(QString::fromLatin1(kod)));
        for (const bool zapytanie : {false, true}) {
            for (const QString& k : zapytanie ? kluczeZapytan : klucze) {
                const QString tytul = core::Tekst(k);
                const std::string opis = k.toStdString() + " [" + kod + "] \"" + tytul.toStdString() + "\"";
                int szerokosc = -1;
                QTimer::singleShot(0, okno.get(), [&] {
                    QWidget* w = QApplication::activeModalWidget();
                    if (!w)
                        return;
                    szerokosc = w->width();
                    w->close();
                });
                if (zapytanie)
                    prawdziwe.zapytaj(core::Zapytanie{QStringLiteral("?"), tytul, QString()});
                else
                    prawdziwe.pokaz(core::Komunikat{QStringLiteral("?"), tytul, core::Przyciski::OK, core::Ikona::Brak});
                ASSERT_GE(szerokosc, 0) << opis << ": no box";
                // As wide as the room allows.
                const int potrzeba = std::min(core::SzerokoscTytulu(okno.get(), tytul),
                                              okno->screen()->availableGeometry().width());
                EXPECT_GE(szerokosc, potrzeba) << opis;
            }
        }
    }
}

// A board window keeps the module it was opened for: while it is open the
// other slots are off and every order of its reading goes to its own board;
// closed, the slots come back and the IN box no longer shows its board.
TEST_F(OknaProgramu, OknoPlytyTrzymaSwojSlot)
{
    sim::Analizator analizator;
    analizator.wstawModul(4, sim::ModulTemperatur());
    analizator.wstawModul(5, sim::ModulWielosensorowy());
    analizator.wstawModul(9, sim::ModulTemperatur());
    const auto odlacz = PodlaczAnalizator(analizator);
    ASSERT_FALSE(link::stan.gOffLine);

    struct Przypadek {
        int slot;
        const char* okno;
    };
    for (const Przypadek& p : {Przypadek{4, "frmSensTemp"}, Przypadek{5, "frmSensMulti"}}) {
        const QString nazwa = QString::fromLatin1(p.okno);
        ASSERT_TRUE(okno->Option1(9)->isEnabled()) << p.okno;
        okno->Option1(p.slot)->click();
        Wyzwol("mnuKalibracja");
        auto* plyta = qobject_cast<boards::OknoPlyty*>(core::ZaladowaneOkno(nazwa));
        ASSERT_NE(plyta, nullptr) << p.okno;
        plyta->Timer1()->stop();

        for (const int i : {0, 3, 4, 5, 9})
            EXPECT_EQ(okno->Option1(i)->isEnabled(), i == p.slot) << p.okno << " slot " << i;
        // A click on another slot, and service mode left and taken again: still its own.
        okno->Option1(9)->click();
        Serwis(false);
        EXPECT_TRUE(okno->Option1(p.slot)->isChecked()) << p.okno;
        Serwis(true);
        EXPECT_TRUE(okno->Option1(p.slot)->isChecked()) << p.okno;

        analizator.wyczyscHistorie();
        core::stan.gZajety = true;
        plyta->Timer1_Timer();
        const auto ramki = analizator.odebraneRamki();
        ASSERT_FALSE(ramki.empty()) << p.okno;
        for (const auto& r : ramki) {
            ASSERT_GE(r.bajty.size(), 2) << p.okno;
            EXPECT_EQ(quint8(r.bajty.at(0)), 0x0A) << p.okno;
            EXPECT_EQ(quint8(r.bajty.at(1)), p.slot) << p.okno;
        }
        if (p.slot == 5) {
            EXPECT_FALSE(okno->Text1()->text().isEmpty()) << "the board status in the IN box";
        }

        core::stan.gZajety = false;
        auto* ramka = qobject_cast<QMdiSubWindow*>(plyta->parentWidget());
        ASSERT_NE(ramka, nullptr) << p.okno;
        ramka->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(core::ZaladowaneOkno(nazwa), nullptr) << p.okno;
        EXPECT_EQ(link::stan.gSlotOkna, link::kBrakAdresu) << p.okno;
        for (const int i : {0, 4, 5, 9})
            EXPECT_TRUE(okno->Option1(i)->isEnabled()) << p.okno << " slot " << i;
        EXPECT_TRUE(okno->Text1()->text().isEmpty()) << p.okno;
    }
}

namespace {

// The captions of a window as the user reads them: its title, and the text of
// every label, button and frame it shows, in the order they were made.
QStringList NapisyOkna(QWidget* w)
{
    QStringList napisy{w->windowTitle()};
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w))
            continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            napisy << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            napisy << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            napisy << g->title();
    }
    return napisy;
}

} // namespace

// The board window of every slot of the shipped simulated analyzer, opened in
// English and in Polish: a caption that reads the same in both languages is
// either a text the system fixes (its names, units and a few English
// captions) or a value; every other caption comes from the language files.
TEST_F(OknaProgramu, OknaPlytMowiaJezykiemProgramu)
{
    sim::Analizator analizator;
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QDir(test::KatalogZasobow()).filePath(QStringLiteral("simulator.json")),
                                         analizator, &blad))
        << blad.toStdString();
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    struct Odlacz {
        link::PortTestowy& port;
        ~Odlacz() { port.ustawResponderKawalkow(nullptr); }
    } odlacz{port};
    link::Polacz();
    ASSERT_FALSE(link::stan.gOffLine);
    Serwis(true);

    // Texts the system itself fixes in these windows, and names and units
    // that read the same in both languages.
    static const QSet<QString> kStale = {
        // newer IR board
        QStringLiteral("ZeroShift"), QStringLiteral("Zero gas"), QStringLiteral("Corrections"),
        QStringLiteral("ARW regulation"), QStringLiteral("Set DAC"), QStringLiteral("Set f[Hz]"),
        QStringLiteral("Set Width"), QStringLiteral("Change"), QStringLiteral("Ch1"), QStringLiteral("Norm."),
        QStringLiteral("Ch2"), QStringLiteral("NTC1"), QStringLiteral("NTC2"), QStringLiteral("Sin1"),
        QStringLiteral("Sin2"), QStringLiteral("AVRTime"), QStringLiteral("Dryft"), QStringLiteral("Calibration gas:"),
        QStringLiteral("uV(Ch1)"), QStringLiteral("uV(Ch2)"), QStringLiteral("ppm / 10%CO2"),
        QStringLiteral("ppm / 10%CH4"), QStringLiteral("ppm / 10%O2"), QStringLiteral("Lock"),
        // older IR board
        QStringLiteral("NTC calibration"), QStringLiteral("Temp"), QStringLiteral("X1 [uV]"), QStringLiteral("X2 [uV]"),
        // electrochemical board
        QStringLiteral("Save Matrix"), QStringLiteral("zapis wynikow"), QStringLiteral("Serial No"),
        QStringLiteral("Baudrate"), QStringLiteral("NTC"),
        // temperature board
        QStringLiteral("Ref1"), QStringLiteral("dig"),
        // multi-sensor board
        QStringLiteral("O2 sensor settings"), QStringLiteral("Correct O2"), QStringLiteral("+15hPa"),
        QStringLiteral("20.95%"), QStringLiteral("APress 2"), QStringLiteral("Sensor Tox0 signal by gas Tox1"),
        QStringLiteral("Sensor Tox1 signal by gas Tox0"), QStringLiteral("Calibrate"),
        // analog-input board
        QStringLiteral("SensAna"), QStringLiteral(" Channel"),
        // analog-output board
        QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Test"),
        // units and symbols
        QStringLiteral("uV"), QStringLiteral("ppm"), QStringLiteral("Ohm"), QStringLiteral("ohm"), QStringLiteral("hPa"),
        QStringLiteral("Pa"), QStringLiteral("mV"), QStringLiteral("s"), QStringLiteral("[s]"), QStringLiteral("min"),
        QStringLiteral("Port"), QStringLiteral("Stop"), QStringLiteral("\u0394="),
    };
    // Values and names: channel, gas and quantity names, versions, numbers.
    static const QRegularExpression kWartosc(QStringLiteral(
        "^(|[-\\d\\s.,:%°C()\\[\\]/]*|Module software version: .*|Tox\\d|THC\\d|PTC\\d|(A)?Press|O2|Ubat|Tint|"
        "[A-Z][A-Z0-9]*\\d*( \\(.*\\))?|\\([-\\d.,]+ppm\\)|[IU]\\d|Min: .*|Max: .*|Źródło: .*|Source: .*|\\d+\\..*|SensIR.*|.*v\\.\\d.*|"
        "4mA .*|20mA .*|2V .*|10V .*|Kalibracja \"ręczna\"|Ręczne wprowadzenie kalibracji|-OFF-|--\\?--)$"));

    const char* const kOkna[] = {"frmSensIR2ch_vexlor", "frmSensElch", "frmSensTemp", "frmSensIR2ch",
                                 "frmSensMulti",        "frmSensAna",  "frmAnaOutUser"};
    int sprawdzone = 0;
    for (int slot = 3; slot <= 9; ++slot) {
        QHash<QString, QStringList> napisy;
        QString nazwa;
        for (const char* kod : {"gb", "pl"}) {
            ASSERT_TRUE(core::WczytajJezyk(QString::fromLatin1(kod)));
            core::stan.gKodJezyka = QString::fromLatin1(kod);
            okno->PodstawTekstyMDI();
            okno->Option1(slot)->click();
            Wyzwol("mnuKalibracja");
            QWidget* w = nullptr;
            for (const char* n : kOkna)
                if ((w = core::ZaladowaneOkno(QString::fromLatin1(n)))) {
                    nazwa = QString::fromLatin1(n);
                    break;
                }
            ASSERT_NE(w, nullptr) << "slot " << slot;
            const QPointer<QWidget> okienko(w);
            if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1")))
                t->stop();
            CzekajNa([] { return !link::BiezaceLacze().czeka(); });
            napisy[QString::fromLatin1(kod)] = NapisyOkna(w);
            core::stan.gZajety = false;
            if (auto* ramka = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                ramka->close();
            else
                w->close();
            ASSERT_TRUE(CzekajNa([&] { return !core::ZaladowaneOkno(nazwa); })) << nazwa.toStdString();
        }
        const QStringList& gb = napisy[QStringLiteral("gb")];
        const QStringList& pl = napisy[QStringLiteral("pl")];
        ASSERT_EQ(gb.size(), pl.size()) << nazwa.toStdString();
        for (int i = 0; i < gb.size(); ++i) {
            const QString t = BezAkceleratora(gb[i]);
            if (gb[i] == pl[i] && !kStale.contains(t) && !kWartosc.match(t).hasMatch())
                ADD_FAILURE() << nazwa.toStdString() << ": \"" << t.toStdString() << "\" is English in Polish too";
        }
        ++sprawdzone;
    }
    EXPECT_EQ(sprawdzone, 7);
}
