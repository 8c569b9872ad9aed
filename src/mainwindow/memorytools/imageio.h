#pragma once
// The whole-image loops over the link: read every cell of a module into an
// image, and write an image into a module cell by cell, each cell confirmed
// by its echo and the whole image read back at the end. Both go to one
// address for the whole loop, run their exchanges quietly (the transport's
// messages are counted, not shown) and hand back one result for one summary.

#include "link/transport.h"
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

// The busy flag raised for the scope (a silent line then gets its resend);
// the flag as it was comes back at the end.
class FlagaZajety {
public:
    FlagaZajety();
    ~FlagaZajety();
    FlagaZajety(const FlagaZajety&) = delete;
    FlagaZajety& operator=(const FlagaZajety&) = delete;

private:
    bool m_byl;
};

// A module's address: 1 to 15 behind the CPU, 16 alone on the line.
bool AdresModulowy(int adres);

// The passes of a long memory operation.
enum class EtapPracy { Odczyt, Zapis, Weryfikacja };

// Text of the status bar before the exchange of a cell.
using TekstKomorki = std::function<QString(EtapPracy etap, int komorka)>;

// Progress of a long memory operation: told before each cell's exchange,
// asked between cells whether the user has cancelled. Either may be empty.
struct PostepPracy {
    std::function<void(EtapPracy etap, int komorka)> krok;
    std::function<bool()> anulowano;
};

// A memory operation running now: the memory tools' windows keep their
// commands off while one runs, whichever window started it.
class OperacjaPamieci {
public:
    OperacjaPamieci();
    ~OperacjaPamieci();
    OperacjaPamieci(const OperacjaPamieci&) = delete;
    OperacjaPamieci& operator=(const OperacjaPamieci&) = delete;
};
bool TrwaOperacjaPamieci();

struct WynikOdczytuObrazu {
    bool kompletny = false;
    int odczytane = 0;      // cells 0..odczytane-1 hold the module's bytes
    bool anulowany = false; // the user stopped it
    link::ZebraneBledy bledy;
};

// Reads cells 0..1023 of the module at `adres` (order 17, area 0) into
// `obraz`, each cell as its reply comes; `poKomorce` is told every cell
// stored. Stops at the first exchange that fails (time-out, link offline,
// refused exchange) or when the user cancels: the cells from there on keep
// their former content.
WynikOdczytuObrazu CzytajObrazModulu(quint8 adres, ObrazEE& obraz, const TekstKomorki& status,
                                     const std::function<void(int)>& poKomorce = {},
                                     const PostepPracy& postep = {});

// The fourth failed cell stops a whole-image write; four read-backs in a
// row without an answer stop the verification.
inline constexpr int kLimitNieudanychKomorek = 4;

struct WynikZapisuObrazu {
    int wyslane = 0;          // cells 0..wyslane-1 were sent; nothing from there on
    QList<int> nieudane;      // cells whose write was not confirmed, in order
    bool przerwany = false;   // stopped at the fourth failed cell or with the link lost
    bool utraconoLacze = false; // the port could not be opened again
    bool anulowany = false;   // the user stopped it
    // The read-back of the whole image after the last cell.
    int sprawdzone = 0;       // cells 0..sprawdzone-1 were read back
    QList<int> rozne;         // read back with other bytes than the image
    QList<int> bezOdczytu;    // no answer to their read-back
    link::ZebraneBledy bledy;

    bool wyslanyCaly() const { return wyslane == kLiczbaKomorekEE && !przerwany && !anulowany; }
    // No frame went out (the port would not open, or Cancel before the
    // first cell): the module holds what it held.
    bool nicNieWyslano() const { return wyslane == 0; }
    // Every echo and the whole read-back agree with the image.
    bool zweryfikowany() const
    {
        return wyslanyCaly() && nieudane.isEmpty() && sprawdzone == kLiczbaKomorekEE && rozne.isEmpty()
               && bezOdczytu.isEmpty();
    }
    // Cells written and confirmed (by echo, and by the read-back where it got that far).
    int potwierdzone() const;
    // Every cell that may now differ from the image, the unsent ones excepted.
    QList<int> watpliwe() const;
};

// Writes every cell of `obraz` into the module at `adres` (order 19). A cell
// is confirmed when its exchange got the reply to this very order and the
// echo equals the four bytes written (an echo that cannot tell is read
// back). A failed cell is not sent again; the fourth one, a link that cannot
// be opened again, or Cancel stops the write. When every cell was sent, the
// empty order follows and then every cell is read back and compared.
WynikZapisuObrazu ZapiszObrazDoModulu(quint8 adres, const ObrazEE& obraz, const TekstKomorki& status,
                                      const PostepPracy& postep = {});

// The failure message of a write: "TxtMsg_019", how many cells were written
// and confirmed, which failed, which differ after the read-back, from which
// cell on nothing was written, and what the link went through.
QString TekstNieudanegoZapisu(const WynikZapisuObrazu& wynik);
// The failure message of a read: where it stopped and why.
QString TekstNieudanegoOdczytu(const WynikOdczytuObrazu& wynik);

} // namespace vx::mainwindow
