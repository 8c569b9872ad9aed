#pragma once
// Controls reached by name: a dialog writes its result into the window that
// called it (gFormaWywolujaca, or a window found by its name) through the
// object names of that window's controls, so it needs no type of the caller.

#include <QString>

#include <optional>

class QObject;
class QWidget;

namespace vx::core {

// A loaded window of exactly this name: a top-level window or the form
// inside a child window frame; nullptr when none is loaded.
QWidget* OknoONazwie(const QString& nazwa);

// The text of the control named `nazwa` inside `okno`: a text box's text, a
// label's or button's caption, a frame's title. nullopt when there is none.
std::optional<QString> TekstKontrolki(const QObject* okno, const QString& nazwa);

// Sets that text; false when `okno` is null or has no such control.
bool UstawTekstKontrolki(QObject* okno, const QString& nazwa, const QString& tekst);

} // namespace vx::core
