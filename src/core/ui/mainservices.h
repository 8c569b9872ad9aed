#pragma once
// What other windows read from or set in the main window. The main window
// installs these while it exists, so windows need not know its class; without
// it the status text is empty and nothing is set.

#include <QString>

#include <functional>

namespace vx::core {

struct UslugiOknaGlownego {
    std::function<QString()> tekstStatusu;          // the status bar's text
    std::function<void(const QString&)> ustawText1; // the main window's Text1 box
    std::function<QString()> tekst1;                // what that box shows
};

// Installs the services of `wlasciciel` (a later call replaces them).
void UstawUslugiOknaGlownego(const void* wlasciciel, UslugiOknaGlownego uslugi);
// Removes them while `wlasciciel` still holds them.
void UsunUslugiOknaGlownego(const void* wlasciciel);

// The main window's status text; empty without a main window.
QString StatusOknaGlownego();
// Sets the main window's Text1 box; nothing without a main window.
void UstawText1OknaGlownego(const QString& tekst);
// What the main window's Text1 box shows; empty without a main window.
QString Text1OknaGlownego();

} // namespace vx::core
