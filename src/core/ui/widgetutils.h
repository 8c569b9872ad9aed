#pragma once
// Window-side helpers of the core.

#include "core/utils.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

class QCloseEvent;
class QDialog;
class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace vx::core {

// True when a loaded window has exactly this name (letter case included).
bool FormaZaladowana(const QString& nazwa);
// The same, compared without regard to letter case.
bool FormaOtwarta(const QString& nazwa);

// The generic error box; shows nothing when no failure is pending (number 0
// or below).
void PokazBlad(const QString& procedura, const Blad& blad);

// True when the box holds a number within [minimum, maksimum]. Otherwise a
// visible, enabled box gets the focus with its whole text selected; a number
// too large to convert also shows the error box naming "CheckTextBox".
bool CheckTextBox(QLineEdit* pole, float minimum, float maksimum);

// A handler of a window at work: `licznik` counts the running ones (the
// window's close waits for them and its setting commands stay off), and
// `odswiez` brings its enabling up to date at the start and at the end. A
// window deleted meanwhile is left alone.
class LicznikPracy {
public:
    LicznikPracy(QWidget* okno, int& licznik, std::function<void()> odswiez);
    ~LicznikPracy();
    LicznikPracy(const LicznikPracy&) = delete;
    LicznikPracy& operator=(const LicznikPracy&) = delete;

private:
    QPointer<QWidget> m_okno;
    int& m_licznik;
    std::function<void()> m_odswiez;
};

// The frame the user sees around a form: its child window frame, or the form
// itself when it stands alone.
QWidget* RamkaOkna(QWidget* forma);

// For a window's event filter: a text box that gets the focus selects its
// whole text once the event that gave it is done (a click would undo the
// selection at once).
void ZaznaczTekstPrzyFokusie(QObject* obiekt, QEvent* zdarzenie);

// Every box whose text is not a number (group blanks allowed) gets the focus
// with its text selected, in turn: the last of them keeps it.
void ZaznaczNieliczbowe(std::initializer_list<QLineEdit*> pola);

// Closes a window the way its close button does: a form inside a child window
// frame closes the frame (closing the form alone would leave an empty frame).
void ZamknijOkno(QWidget* okno);

// A window whose board is gone from its slot: every control but `zostaw`
// (its close button) off, or (`wylacz` false) back on; the window's enable
// rule runs after that. A control the window turns on meanwhile stays off
// while its parent is.
void WylaczOproczZamkniecia(QWidget* okno, QWidget* zostaw, bool wylacz);


} // namespace vx::core
