#pragma once
// The start-up steps that come before the main window: the global defaults,
// the data folder with its first-run copy, and the settings read. The window
// side of the start-up is in ui/startup.h.

#include <QString>

namespace vx::link {
class Port;
}

namespace vx::mainwindow {

struct ParametryStartu {
    QString katalogDanych;   // empty: the shared application-data folder's Kavra/Vexlor
    QString katalogProgramu; // empty: the executable's folder
    // The port for this run only (the simulated analyzer's pseudo-terminal, a
    // test line); the stored "ComPort" is kept when the settings are saved.
    QString port;
    QString liniaKomend;     // the words "service" and "factory"
    // The line the window talks through; nullptr: its own serial port.
    link::Port* portLinii = nullptr;
    int tikOdpowiedziMs = 100;
    int tikCzekaniaMs = 50;
};

struct WynikPrzygotowania {
    bool ok = false;
    bool pierwszyStart = false; // the data folder was made and filled now
    QString blad;
};

// Global defaults, then the data folder: made with its whole path and filled
// from the program folder when missing, left alone otherwise.
WynikPrzygotowania PrzygotujDaneStartowe(const ParametryStartu& parametry);

// Reads the "settings" section, puts the port of this run in place and sets
// the maker word and the forced address. Returns the stored port.
QString CzytajUstawieniaStartu(const ParametryStartu& parametry);

// Text of the start-up failure box: what failed, then how far start-up got
// (`etykietka` 0: before the connection step).
QString TekstBleduStartu(const QString& opis, int etykietka);

} // namespace vx::mainwindow
