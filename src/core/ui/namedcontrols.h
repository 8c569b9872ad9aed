#pragma once
// Controls reached by name: a dialog writes its result into the window that
// called it (gFormaWywolujaca, or a window found by its name) through the
// object names of that window's controls, so it needs no type of the caller.

#include "core/inifile.h"

#include <QString>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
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

// The name of element `i` of a control array, as the windows name them:
// "Text1(3)".
QString NazwaElementu(const char* nazwa, int i);

// `w` under the object name `nazwa`, for building a window in one expression.
template <typename T>
T* Nazwany(T* w, const QString& nazwa)
{
    w->setObjectName(nazwa);
    return w;
}

// Controls made under their names, as the board windows build them: a text
// box wide enough for `znaki` digits, a label, a frame, a button.
QLineEdit* NazwanePole(const QString& nazwa, QWidget* rodzic, int znaki = 8, bool tylkoOdczyt = true);
QLabel* NazwanaEtykieta(const QString& nazwa, QWidget* rodzic, const QString& tekst = QString());
QGroupBox* NazwanaGrupa(const QString& nazwa, QWidget* rodzic, const QString& tytul = QString());
QPushButton* NazwanyPrzycisk(const QString& nazwa, QWidget* rodzic, const QString& tekst = QString());

// A window's stored position: section "StartUpPosition", key the window's
// name followed by `klucz` ("Left", "Top"), default "0".
INIfiles PolozenieOkna(const QString& nazwaOkna, const QString& klucz);

} // namespace vx::core
