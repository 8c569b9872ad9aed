/*
 * Opens windows by name through a process-wide table of opener functions, so a caller needs just a
 * name and a context saying how and where to show. An opener built by OtwieraczZFabryki() first
 * brings forward a live window of that name. Failing that, or for a modal showing, it has the
 * factory make one and passes it to PokazWedlugKontekstu(), which also settles when the window is
 * deleted.
 */
#include "mainwindow/ui/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace vx::mainwindow {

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
} // namespace

void RejestrujOkno(const QString& nazwa, OtwieraczOkna otwieracz) { Rejestr().insert(nazwa, std::move(otwieracz)); }

void WyrejestrujOkno(const QString& nazwa) { Rejestr().remove(nazwa); }

void WyrejestrujWszystkieOkna() { Rejestr().clear(); }

// An unregistered name gives a default-constructed opener, not an error.
OtwieraczOkna OtwieraczOknaDla(const QString& nazwa) { return Rejestr().value(nazwa); }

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
    switch (k.jak) {
    case Pokazanie::Potomne:
        if (k.obszar) {
            QMdiSubWindow* ramka = k.obszar->addSubWindow(w);
            // Closing the frame destroys the window inside it too, so the next opening builds a
            // new one.
            ramka->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            k.obszar->setActiveSubWindow(ramka);
            return;
        }
        // No area to hold it: it can only stand alone.
        [[fallthrough]];
    case Pokazanie::Osobne:
        // setParent() resets the window flags and hides the widget, so it has to precede the flag
        // and show().
        if (w->parentWidget())
            w->setParent(nullptr);
        w->setWindowFlag(Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->raise();
        w->activateWindow();
        return;
    case Pokazanie::Modalne: {
        // Turns null if the widget is destroyed while shown; the delete below then does nothing.
        QPointer<QWidget> okno(w);
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->exec();
        } else {
            w->setWindowFlags(w->windowFlags() | Qt::Dialog);
            w->setWindowModality(Qt::ApplicationModal);
            w->setAttribute(Qt::WA_DeleteOnClose);
            QEventLoop petla;
            // A plain widget has no exec(), so a local loop waits for its destruction, which
            // closing brings about.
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
        // ZaladowaneOkno() searches by this name. A name the factory has set is kept, and reuse
        // then works only if it equals `nazwa`.
        if (w->objectName().isEmpty())
            w->setObjectName(nazwa);
        PokazWedlugKontekstu(w, k);
    };
}

void UstawCzytnikPaliw(CzytnikPaliw czytnik) { Czytnik() = std::move(czytnik); }

const CzytnikPaliw& CzytnikPaliwOkna() { return Czytnik(); }

} // namespace vx::mainwindow
