#pragma once
// The commands of the CPU settings window that act on the analyzer at once:
// restart, temperature resolution, heater PWM and link speed. Each one ends
// with what it learnt; the two settings writes are read back and a byte the
// CPU did not take is named.

#include "config/cpumemory.h"

#include <QString>

#include <optional>

namespace vx::config {

// Order 0 [0, p, 0, 0, 0] with p = 1 for the fast restart; its reply is not
// examined.
void RestartCPU(bool szybki);

struct WynikRozdzielczosci {
    bool wyslano = false;              // the four exchanges went through
    std::optional<bool> dziesiatych;   // bit 0 read back afterwards (nullopt: not read)
    QString blad;                      // the message shown ("TxtMsg_015" and what failed); empty otherwise
};
// The two-step write into bank 21 address 7 (254 + r, then 255, each after
// its own order 7) for the resolution opposite to `obecnieDziesiatych`, then
// bit 0 read back. A lost link ends it quietly (the transport has spoken);
// any other failure, a read-back with the wrong bit included, shows
// "TxtMsg_015" naming it.
WynikRozdzielczosci ZmienRozdzielczosc(bool obecnieDziesiatych);

// Heater PWM from the text of Text7: a whole number 0..255 or "TxtMsg_022"
// and nothing sent; else written into bank 3 at 0x2B0 after order 7 and read
// back from bank 18. True only when it took; a failure names it.
bool WyslijParametrB0(const QString& tekst);

enum class WynikZmianyPredkosci {
    LaczeUtracone,   // a read or write failed (the transport spoke)
    Niezgodny,       // the read-back did not show the new byte: no restart
    Zmieniona,       // reconnected at the new speed
    PowrotDoStarej,  // the new speed failed, connected again with the old settings
    BrakPolaczenia,  // not connected at all
};
// The link speed: bank 18 0x300 read, toggled (order 7 + order 4), read
// back; then order 0 without a wait, Czekaj(`tikiCzekania`), the port closed
// and Polacz; a failed connection reopens the old settings and connects
// again. Shows "Baudrate changed." or "Cannot change baudrate!" (title
// "frmSMul_001") as the outcome asks.
WynikZmianyPredkosci ZmienPredkoscLacza(int tikiCzekania = 10);

} // namespace vx::config
