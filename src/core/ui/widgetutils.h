#pragma once
// Window-side helpers of the core.

#include "core/utils.h"

#include <QString>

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

// Closes a window the way its close button does: a form inside a child window
// frame closes the frame (closing the form alone would leave an empty frame).
void ZamknijOkno(QWidget* okno);

} // namespace vx::core
