#pragma once
// The whole-image loops over the link: read every cell of a module into an
// image, and write an image into a module cell by cell with each cell's echo
// compared. Both go to one address for the whole loop.

#include "mainwindow/memorytools/state.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace vx::mainwindow {

// Status bar text and refresh of the main window, through the services of
// the installed transport (nothing happens without them).
void UstawStatusLacza(const QString& tekst);
void OdswiezOknoLacza();
// "COM" and the port, the start of every status text of the loops.
QString TekstStatusuCOM();

// The busy flag raised for the scope (a silent line then gets its resend).
class FlagaZajety {
public:
    FlagaZajety();
    ~FlagaZajety();
    FlagaZajety(const FlagaZajety&) = delete;
    FlagaZajety& operator=(const FlagaZajety&) = delete;
};

// A module's address: 1 to 15 behind the CPU, 16 alone on the line.
bool AdresModulowy(int adres);

// Text of the status bar before the exchange of a cell.
using TekstKomorki = std::function<QString(int komorka)>;

struct WynikOdczytuObrazu {
    bool kompletny = false;
    int odczytane = 0; // cells 0..odczytane-1 hold the module's bytes
};

// Reads cells 0..1023 of the module at `adres` (order 17, area 0) into
// `obraz`, each cell as its reply comes; `poKomorce` is told every cell
// stored. Stops at the first exchange that fails (time-out, link offline,
// refused exchange): the cells from there on keep their former content.
WynikOdczytuObrazu CzytajObrazModulu(quint8 adres, ObrazEE& obraz, const TekstKomorki& status,
                                     const std::function<void(int)>& poKomorce = {});

// The fourth failed cell stops a whole-image write.
inline constexpr int kLimitNieudanychKomorek = 4;

struct WynikZapisuObrazu {
    int wyslane = 0;       // cells sent, failed ones included
    QList<int> nieudane;   // cells whose echo did not confirm the write, in order
    bool przerwany = false; // stopped at the fourth failed cell
    // Every one of the 1024 cells confirmed.
    bool zweryfikowany() const { return !przerwany && wyslane == kLiczbaKomorekEE && nieudane.isEmpty(); }
};

// Writes every cell of `obraz` into the module at `adres` (order 19). A cell
// is confirmed when its exchange succeeded and the reply echoes exactly the
// four bytes written; a failed cell is not sent again, and the fourth one
// stops the write.
WynikZapisuObrazu ZapiszObrazDoModulu(quint8 adres, const ObrazEE& obraz, const TekstKomorki& status);

// The failure message: the text of "TxtMsg_019" and the cells that failed.
QString TekstNieudanegoZapisu(const WynikZapisuObrazu& wynik);

} // namespace vx::mainwindow
