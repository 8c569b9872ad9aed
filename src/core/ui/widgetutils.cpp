/*
 * Finds loaded windows by name, checks number boxes, counts running handlers and closes or
 * disables windows. Several helpers treat a form inside a QMdiSubWindow as a window in its own
 * right, with the sub-window as its frame. CheckTextBox reports through PokazBlad. LicznikPracy
 * ties a count to a scope: its constructor raises it, its destructor lowers it while the window
 * still exists, and each then runs the refresh callback if there is one.
 */
#include "core/ui/widgetutils.h"

#include "core/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <limits>

namespace vx::core {

namespace {
// Loaded windows: top-level windows and the forms inside MDI child frames.
bool SzukajOkna(const QString& nazwa, Qt::CaseSensitivity wielkosc)
{
    const QWidgetList wszystkie = QApplication::allWidgets();
    for (QWidget* w : wszystkie) {
        const bool okno = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        // Unnamed widgets are skipped, so an empty name finds nothing.
        if (okno && !w->objectName().isEmpty() && w->objectName().compare(nazwa, wielkosc) == 0)
            return true;
    }
    return false;
}
} // namespace

bool FormaZaladowana(const QString& nazwa) { return SzukajOkna(nazwa, Qt::CaseSensitive); }
bool FormaOtwarta(const QString& nazwa) { return SzukajOkna(nazwa, Qt::CaseInsensitive); }

void PokazBlad(const QString& procedura, const Blad& blad)
{
    if (blad.numer < 1)
        return;
    MsgBox(TekstBledu(procedura, blad), Przyciski::OK, Ikona::Informacja, QString());
}

bool CheckTextBox(QLineEdit* pole, float minimum, float maksimum)
{
    if (!pole)
        return false;
    Blad blad;
    const auto liczba = LiczbaZTekstu(pole->text());
    // A value such as 1e39 is above the float limit of about 3.4e38: error 6 is set, the result is
    // false and the error box appears at the end.
    if (liczba && std::fabs(*liczba) > std::numeric_limits<float>::max())
        blad = Blad{6, QStringLiteral("Vexlor"), QStringLiteral("Overflow")};
    const bool wynik = blad.numer == 0 && LiczbaWZakresie(pole->text(), minimum, maksimum);
    if (!wynik && pole->isVisible() && pole->isEnabled()) {
        pole->setFocus();
        pole->selectAll();
    }
    PokazBlad(QStringLiteral("CheckTextBox"), blad);
    return wynik;
}

LicznikPracy::LicznikPracy(QWidget* okno, int& licznik, std::function<void()> odswiez)
    : m_okno(okno), m_licznik(licznik), m_odswiez(std::move(odswiez))
{
    ++m_licznik;
    if (m_odswiez)
        m_odswiez();
}

LicznikPracy::~LicznikPracy()
{
    // With the window gone, the counter may be gone too if it was a member of it, so neither it
    // nor the callback is touched.
    if (!m_okno)
        return;
    --m_licznik;
    if (m_odswiez)
        m_odswiez();
}

void WylaczOproczZamkniecia(QWidget* okno, QWidget* zostaw, bool wylacz)
{
    if (!okno)
        return;
    for (QWidget* w : okno->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == zostaw || w->isWindow())
            continue;
        // Disabling a parent disables its children, so a container around `zostaw` is left as it
        // is and only its other contents are switched.
        if (zostaw && w->isAncestorOf(zostaw))
            WylaczOproczZamkniecia(w, zostaw, wylacz);
        else
            w->setEnabled(!wylacz);
    }
}

void ZamknijOkno(QWidget* okno)
{
    if (!okno)
        return;
    if (auto* ramka = qobject_cast<QMdiSubWindow*>(okno->parentWidget()))
        ramka->close();
    else
        okno->close();
}

QWidget* RamkaOkna(QWidget* forma)
{
    if (auto* ramka = qobject_cast<QMdiSubWindow*>(forma->parentWidget()))
        return ramka;
    return forma;
}

void ZaznaczTekstPrzyFokusie(QObject* obiekt, QEvent* zdarzenie)
{
    // With the box as the timer's context, the call is dropped if the box is deleted before it
    // runs.
    if (zdarzenie->type() == QEvent::FocusIn)
        if (auto* pole = qobject_cast<QLineEdit*>(obiekt))
            QTimer::singleShot(0, pole, [pole] { pole->selectAll(); });
}

void ZaznaczNieliczbowe(std::initializer_list<QLineEdit*> pola)
{
    for (QLineEdit* pole : pola) {
        if (!LiczbaZGrupami(pole->text())) {
            pole->selectAll();
            pole->setFocus();
        }
    }
}


} // namespace vx::core
