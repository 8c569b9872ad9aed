#pragma once
// The service password. The settings file holds only a salted hash of it
// (key "ServicePassword" of section "settings"); the typed text is compared
// by hash and never stored.

#include <QString>

namespace vx::core {

// "sha256$<salt hex>$<hash hex>" of the text with the given salt.
QString SkrotHasla(const QString& haslo, const QByteArray& sol);

// The hash used when the settings file has none.
QString DomyslnySkrotHasla();

// True when the text matches the stored hash (or the default one).
bool HasloSerwisowePoprawne(const QString& haslo);

// What the password dialog decides. `potwierdzone` is the text confirmed with
// OK in this showing; nullptr when the dialog was cancelled.
struct DecyzjaHasla {
    bool trybSerwisowy = false;
    bool komunikatBlednegoHasla = false; // "TxtMsg_023" / "TxtMsg_024"
};
DecyzjaHasla OcenHaslo(const QString* potwierdzone);

} // namespace vx::core
