#include "core/ui/windowregistry.h"

#include "core/ui/enterkey.h"
#include "core/ui/fitting.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vx::core {

namespace {
QHash<QString, OtwieraczOkna>& Rejestr()
{
    static QHash<QString, OtwieraczOkna> rejestr;
    return rejestr;
}

CzytnikPaliw& Czytnik()
{
    static CzytnikPaliw czytnik;
    return czytnik;
}

// The frame the user sees: the child window frame around a form, else the window itself.
QWidget* Ramka(QWidget* okno)
{
    if (auto* ramka = qobject_cast<QMdiSubWindow*>(okno->parentWidget()))
        return ramka;
    return okno;
}

// Room a window may take: the visible part of the main window's area for a
// child window, the screen for any other one. Invalid when unknown.
QSize Miejsce(QWidget* ramka)
{
    if (auto* podokno = qobject_cast<QMdiSubWindow*>(ramka)) {
        if (QMdiArea* obszar = podokno->mdiArea(); obszar && obszar->isVisible())
            return obszar->viewport()->size();
        return {};
    }
    if (const QScreen* ekran = ramka->screen())
        return ekran->availableGeometry().size();
    return {};
}

// Room the window's inside may take: the room less its frame (title bar and
// borders of a child window; the window manager's frame, guessed until shown).
QSize MiejsceWnetrza(QWidget* okno, QWidget* ramka, QSize miejsce)
{
    if (!miejsce.isValid())
        return {};
    QSize obramowanie;
    if (ramka != okno) {
        const QMargins m = ramka->contentsMargins();
        obramowanie = QSize(m.left() + m.right(), m.top() + m.bottom());
    } else if (okno->isVisible()) {
        obramowanie = okno->frameGeometry().size() - okno->size();
    } else {
        obramowanie = QSize(8, 38);
    }
    return (miejsce - obramowanie).expandedTo(QSize(0, 0));
}

void DopasujRozmiar(QWidget* okno)
{
    QWidget* ramka = Ramka(okno);
    const QSize miejsce = Miejsce(ramka);
    // Content larger than the room scrolls, maximised or not.
    QScrollArea* przewijana = nullptr;
    if (core::PrzewijajGdyZaDuze(okno, MiejsceWnetrza(okno, ramka, miejsce))) {
        przewijana = core::PrzewijanaTresc(okno);
        // Captions set later grow the content inside the scroll area.
        if (QObject* straz = okno->findChild<QObject*>(QStringLiteral("StrazRozmiaru"), Qt::FindDirectChildrenOnly))
            przewijana->widget()->installEventFilter(straz);
    }
    if (ramka->isMaximized() || ramka->isMinimized() || ramka->isFullScreen())
        return;
    // A window that never chose a size gets Qt's own fit at its first showing;
    // a resize now would hold it at the default size instead.
    if (ramka->isWindow() && !ramka->isVisible() && !ramka->testAttribute(Qt::WA_Resized) && !przewijana)
        return;
    if (QLayout* uklad = okno->layout())
        uklad->activate();
    QSize chce = ramka->sizeHint();
    if (przewijana) {
        // The whole content, its scroll bars and the frame around it.
        const int pasek = przewijana->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, przewijana);
        chce = przewijana->widget()->sizeHint() + QSize(pasek, pasek) + (ramka->size() - okno->size());
    }
    // A window placed by hand (no layout) keeps its size, inside the room.
    if (!chce.isValid())
        chce = ramka->size();
    // The whole title, as far as the room allows.
    chce.setWidth(std::max(chce.width(), core::SzerokoscTytulu(ramka, okno->windowTitle())));
    QSize dozwolony; // the largest frame the room takes
    if (miejsce.isValid() && !miejsce.isEmpty())
        dozwolony = miejsce - (ramka->isWindow() ? ramka->frameGeometry().size() - ramka->size() : QSize(0, 0));
    if (dozwolony.isValid())
        chce = chce.boundedTo(dozwolony);
    // Readable before fitting: the layout's minimum wins over the room.
    chce = chce.expandedTo(ramka->minimumSizeHint());
    QSize nowy = ramka->size().expandedTo(chce);
    // A window larger than its room would hide its edge; it scrolls instead.
    if (dozwolony.isValid())
        nowy = nowy.boundedTo(dozwolony.expandedTo(ramka->minimumSizeHint()));
    if (nowy != ramka->size())
        ramka->resize(nowy);
    // Grown inside the main window's area, it must not stand past its edge.
    if (auto* podokno = qobject_cast<QMdiSubWindow*>(ramka)) {
        if (miejsce.isValid()) {
            const QPoint p = podokno->pos();
            const int x = std::max(0, std::min(p.x(), miejsce.width() - podokno->width()));
            const int y = std::max(0, std::min(p.y(), miejsce.height() - podokno->height()));
            if (x != p.x() || y != p.y())
                podokno->move(x, y);
        }
    } else if (ramka->isVisible()) {
        core::UmiescNaEkranie(ramka);
    }
}

// Fits its window again after the window is shown and after its layout
// changed; several requests in one pass of the event loop make one fit.
class StrazRozmiaru : public QObject {
public:
    explicit StrazRozmiaru(QWidget* okno) : QObject(okno), m_okno(okno)
    {
        setObjectName(kNazwa);
        okno->installEventFilter(this);
    }

    static inline const QString kNazwa = QStringLiteral("StrazRozmiaru");

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        const QEvent::Type typ = zdarzenie->type();
        if (typ == QEvent::Show || typ == QEvent::LayoutRequest || typ == QEvent::ParentChange
            || typ == QEvent::WindowTitleChange)
            Zaplanuj();
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    void Zaplanuj()
    {
        if (m_zaplanowane)
            return;
        m_zaplanowane = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_zaplanowane = false;
                if (m_okno->isVisible())
                    DopasujRozmiar(m_okno);
            },
            Qt::QueuedConnection);
    }

    QWidget* m_okno;
    bool m_zaplanowane = false;
};
} // namespace

void PilnujRozmiaru(QWidget* okno)
{
    if (!okno)
        return;
    // Looked up by name: the class has no meta-object of its own.
    if (!okno->findChild<QObject*>(StrazRozmiaru::kNazwa, Qt::FindDirectChildrenOnly))
        new StrazRozmiaru(okno);
    DopasujRozmiar(okno);
}

void RejestrujOkno(const QString& nazwa, OtwieraczOkna otwieracz) { Rejestr().insert(nazwa, std::move(otwieracz)); }

void WyrejestrujOkno(const QString& nazwa) { Rejestr().remove(nazwa); }

void WyrejestrujWszystkieOkna() { Rejestr().clear(); }

OtwieraczOkna OtwieraczOknaDla(const QString& nazwa) { return Rejestr().value(nazwa); }

QStringList ZarejestrowaneOkna()
{
    QStringList nazwy = Rejestr().keys();
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

QWidget* ZaladowaneOkno(const QString& nazwa)
{
    for (QWidget* w : QApplication::allWidgets()) {
        const bool okno = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (okno && w->objectName() == nazwa)
            return w;
    }
    return nullptr;
}

void PokazWedlugKontekstu(QWidget* w, const KontekstOtwarcia& k)
{
    if (!w)
        return;
    PilnujEntera(w);
    switch (k.jak) {
    case Pokazanie::Potomne:
        if (k.obszar) {
            // The area sizes a new frame by the form's size hint alone; a
            // form that chose a larger size keeps it.
            const QSize wybrany = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
            QMdiSubWindow* ramka = k.obszar->addSubWindow(w);
            ramka->setAttribute(Qt::WA_DeleteOnClose);
            if (wybrany.isValid() && w->sizeHint().isValid()) {
                QSize chce = wybrany + (ramka->sizeHint() - w->sizeHint());
                if (const QSize miejsce = Miejsce(ramka); miejsce.isValid() && !miejsce.isEmpty())
                    chce = chce.boundedTo(miejsce);
                ramka->resize(ramka->size().expandedTo(chce));
            }
            PilnujRozmiaru(w);
            w->show();
            k.obszar->setActiveSubWindow(ramka);
            return;
        }
        // No area to hold it: it can only stand alone.
        [[fallthrough]];
    case Pokazanie::Osobne:
        if (w->parentWidget())
            w->setParent(nullptr);
        w->setWindowFlag(Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        PilnujRozmiaru(w);
        w->show();
        w->raise();
        w->activateWindow();
        return;
    case Pokazanie::Modalne: {
        QPointer<QWidget> okno(w);
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            PilnujRozmiaru(w);
            dialog->exec();
        } else {
            w->setWindowFlags(w->windowFlags() | Qt::Dialog);
            w->setWindowModality(Qt::ApplicationModal);
            w->setAttribute(Qt::WA_DeleteOnClose);
            PilnujRozmiaru(w);
            QEventLoop petla;
            QObject::connect(w, &QObject::destroyed, &petla, &QEventLoop::quit);
            w->show();
            petla.exec();
        }
        // A modal dialog lives for one showing.
        delete okno.data();
        return;
    }
    }
}

OtwieraczOkna OtwieraczZFabryki(const QString& nazwa, std::function<QWidget*(QWidget* rodzic)> fabryka)
{
    return [nazwa, fabryka = std::move(fabryka)](const KontekstOtwarcia& k) {
        if (k.jak != Pokazanie::Modalne) {
            if (QWidget* jest = ZaladowaneOkno(nazwa)) {
                if (auto* ramka = qobject_cast<QMdiSubWindow*>(jest->parentWidget())) {
                    ramka->show();
                    if (k.obszar)
                        k.obszar->setActiveSubWindow(ramka);
                } else {
                    jest->show();
                    jest->raise();
                    jest->activateWindow();
                }
                return;
            }
        }
        QWidget* w = fabryka(k.jak == Pokazanie::Modalne ? k.oknoGlowne : nullptr);
        if (!w)
            return;
        if (w->objectName().isEmpty())
            w->setObjectName(nazwa);
        PokazWedlugKontekstu(w, k);
    };
}

void UstawCzytnikPaliw(CzytnikPaliw czytnik) { Czytnik() = std::move(czytnik); }

const CzytnikPaliw& CzytnikPaliwOkna() { return Czytnik(); }

} // namespace vx::core
