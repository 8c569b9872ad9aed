#pragma once
// The open and save file dialogs of every window, replaceable so that tests
// answer them without a person; and lengths in twips.

#include <QString>

#include <functional>

class QWidget;

namespace vx::core {

struct DialogiPlikow {
    // An existing file to open; `proponowany` is a folder or a proposed file
    // path. Empty text: cancelled.
    std::function<QString(QWidget* rodzic, const QString& tytul, const QString& proponowany, const QString& filtr)>
        otworz;
    // A file to write, asking before an existing one is replaced. Empty text:
    // cancelled.
    std::function<QString(QWidget* rodzic, const QString& tytul, const QString& katalog, const QString& filtr)>
        zapisz;
};

// The dialogs in use (the system's file dialogs unless replaced).
DialogiPlikow& Dialogi();
// Back to the system's file dialogs.
void PrzywrocDialogi();

// A length in twips (1/1440 inch) in pixels of the widget's screen.
int Twipy(const QWidget* w, int twipy);
// A length in pixels of the widget's screen in twips.
int TwipyZPikseli(const QWidget* w, int piksele);

} // namespace vx::core
