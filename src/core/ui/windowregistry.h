#pragma once
// Windows the main window opens by name. Each subsystem registers an opener
// for its windows as they come to exist; a command whose window has no
// opener opens nothing. The main window says how the window is to be shown
// (child window, modal dialog or separate window); a window with its own way
// of showing itself may use it, any other one uses OtwieraczZFabryki.

#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QWidget;

namespace vx::core {

enum class Pokazanie { Potomne, Modalne, Osobne };

struct KontekstOtwarcia {
    QWidget* oknoGlowne = nullptr;
    QMdiArea* obszar = nullptr; // where child windows go
    Pokazanie jak = Pokazanie::Potomne;
    // The command that opens it ("mnuPort", "mnuReconnect", "Start", ...).
    QString polecenie;
};

using OtwieraczOkna = std::function<void(const KontekstOtwarcia&)>;

void RejestrujOkno(const QString& nazwa, OtwieraczOkna otwieracz);
void WyrejestrujOkno(const QString& nazwa);
void WyrejestrujWszystkieOkna();
// The opener of a window, or an empty function.
OtwieraczOkna OtwieraczOknaDla(const QString& nazwa);
// Names of the windows registered, sorted.
QStringList ZarejestrowaneOkna();

// Shows a new window as the context says: a child window in the main
// window's area, a modal dialog (returns when it has closed; the window is
// deleted then), or a separate window. The window's object name should be its
// window name. The window is kept at its layout's size (PilnujRozmiaru), and
// Enter in its boxes presses none of its buttons (PilnujEntera).
void PokazWedlugKontekstu(QWidget* okno, const KontekstOtwarcia& kontekst);

// Opens a registered dialog modally over `okno` while the window's work
// counter `Praca` holds it open; false when no dialog has that name.
template <class Praca, class Okno>
bool OtworzDialogPrzyPracy(Okno* okno, const QString& nazwa, const QString& polecenie)
{
    const OtwieraczOkna otwieracz = OtwieraczOknaDla(nazwa);
    if (!otwieracz)
        return false;
    const Praca praca(okno);
    otwieracz(KontekstOtwarcia{okno->window(), nullptr, Pokazanie::Modalne, polecenie});
    return true;
}

// Keeps a window (and the frame of a child window) no smaller than its
// layout asks for: now, when it is shown and whenever its content grows (a
// load that sets the captions, buttons shown later). It grows to its layout's
// size hint as far as the room allows (the main window's area, the screen)
// and never below the layout's minimum; a window already larger keeps its
// size. For windows that show themselves; calling it again does nothing more.
void PilnujRozmiaru(QWidget* okno);

// The usual opener: a loaded child or separate window of that name comes to
// the front; otherwise `fabryka` makes one (the parent is the main window for
// a modal dialog, else none), named `nazwa` when it has no name, and it is
// shown as the context says.
OtwieraczOkna OtwieraczZFabryki(const QString& nazwa, std::function<QWidget*(QWidget* rodzic)> fabryka);

// A loaded window of exactly this name: a top-level window or the form inside
// a child window frame; nullptr when none is loaded.
QWidget* ZaladowaneOkno(const QString& nazwa);

// Reads the analyzer's user fuels before the fuels window opens (true when
// all of them were read). Installed by the configuration subsystem; without
// it the fuels command only opens the window.
using CzytnikPaliw = std::function<bool()>;
void UstawCzytnikPaliw(CzytnikPaliw czytnik);
const CzytnikPaliw& CzytnikPaliwOkna();

} // namespace vx::core
