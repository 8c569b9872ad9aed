#pragma once
// Window-side helpers of the core.

#include "core/utils.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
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

// Closes a window the way its close button does: a form inside a child window
// frame closes the frame (closing the form alone would leave an empty frame).
void ZamknijOkno(QWidget* okno);

} // namespace vx::core
