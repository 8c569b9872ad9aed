#pragma once
// The real message boxes of the program.

#include "core/messages.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace vx::core {

// The box of a message, wide enough to show its title whole (a short text
// under a long title would cut it to "Prog…base").
std::unique_ptr<QMessageBox> OknoKomunikatu(const Komunikat& komunikat, QWidget* rodzic);

// Shows `okno` in front of the window holding `wlasciciel` (the main window
// for a child window in its area): a non-modal dialog window of it, which the
// window manager keeps above its owner (a plain window of an owner is not
// transient for it and may open behind it), raised and activated, on the
// screen. Until the window manager has made it active, message boxes stand
// over it, so a question asked at once stands in front of both.
void PokazPrzedOknem(QWidget* okno, QWidget* wlasciciel);

// The window a message box or input box stands over: a modal dialog that
// waits, else a window shown by PokazPrzedOknem over the active window and
// not active yet, else the active window.
QWidget* RodzicKomunikatu();

class OknaKomunikatow : public UslugaKomunikatow {
public:
    Odpowiedz pokaz(const Komunikat& komunikat) override;
    QString zapytaj(const Zapytanie& zapytanie) override;
};

} // namespace vx::core
