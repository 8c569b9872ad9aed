#pragma once
// The factory copy of a board's settings kept inside the board (from cell 512
// on) on the electrochemical, multi-sensor and analog-input boards: the
// per-channel copy after a channel changed, the save of the whole working
// area and its restore. Cells move one at a time, read before write in
// ascending order; each write is confirmed by its echo, and a copy ends at
// the first pair that fails. Cells often hold the same bytes as others, so
// an echo could belong to an earlier pair: the cells an echo cannot prove
// are read back at the end. The copy runs quietly; a failure shows one summary.

#include <QList>
#include <QPair>
#include <QString>

#include "boards/channelblock.h"
#include "link/transport.h"

#include <functional>

namespace vx::boards {

// Factory copy of the electrochemical, multi-sensor and analog-input boards
// (the area and its mapping: ObszarFabrycznyPlyty in channelblock.h).

// How a copy ended.
struct WynikKopii {
    enum class Stan {
        Wykonana,     // every pair copied and confirmed
        Odmowiona,    // the restore was not confirmed: nothing sent
        LaczeZerwane, // an exchange failed (no answer): the copy stopped there, or the
                      // final read-back went unanswered (no cell read back other bytes)
        Niepotwierdzona // the board answered but a destination does not hold the source's bytes
    };
    Stan stan = Stan::Wykonana;
    int par = 0;       // pairs whose echo confirmed them
    int zrodlo = -1;   // the pair that stopped the copy
    int cel = -1;
    // Destinations by what the final read-back found.
    QList<int> potwierdzone; // written and read back equal
    QList<int> rozne;        // read back with other bytes
    QList<int> bezOdczytu;   // written (or maybe written), not read back
    QList<int> nietkniete;   // never written: they hold what they held
    link::ZebraneBledy bledy; // the transport's messages, counted
};

// The summary of a copy that did not end with every cell confirmed.
QString TekstNieudanejKopii(const WynikKopii& wynik);
// A copy that ran and did not end with every cell confirmed (its summary is due).
bool KopiaNieudana(const WynikKopii& wynik);

// What the copy needs of its window.
struct OknoKopii {
    std::function<void()> ustalAktywnosc;     // the window's enabling rule (UstalAktywnoscWFormie)
    std::function<void(int)> postep;          // progress bar value: the pair index
    std::function<void(int)> poczatekPracy;   // save/restore begins: bar maximum K shown, Command4 off
    std::function<void()> koniecPracy;        // and ends: Command4 on, bar hidden
    std::function<void()> czytajPlyte;        // the window's whole settings readout after a restore
};

class KopiaFabryczna {
public:
    // `plyta` is one of the three boards with a factory copy.
    KopiaFabryczna(RodzajPlyty plyta, OknoKopii okno);

    // Index of the last pair of a save or restore (the progress maximum).
    int OstatniIndeks() const { return m_obszar.liczbaKomorek - 1; }
    // The electrochemical window refreshes its enabling around the
    // per-channel copy itself; the other two let the copy do it.
    bool KopiaKanaluUstalaAktywnosc() const { return m_plyta != RodzajPlyty::Elektrochemiczna; }

    // The channel's working cells into their factory cells; pairs whose
    // destination lies outside the factory area are skipped. `pokaz`: a
    // failure shows its summary; otherwise the caller puts it into its own box.
    WynikKopii KopiujKanal(int kanal, bool pokaz = true);
    // The whole working area into the factory area.
    WynikKopii Zapisz();
    // Asks, then the factory area back over the working area; the
    // completion message, the re-read and one empty order follow when every
    // pair was confirmed. A restore the board stopped part way (a cell not
    // taken) shows what was restored and what was left, then sends the empty
    // order and re-reads the board, so the window shows what it holds.
    WynikKopii Przywroc();

    // Pairs of each operation in the order they are copied (source, destination).
    QList<QPair<int, int>> ParyKanalu(int kanal) const;
    QList<QPair<int, int>> ParyZapisu() const;
    QList<QPair<int, int>> ParyPrzywrocenia() const;

private:
    WynikKopii Kopiuj(const QList<QPair<int, int>>& pary, bool zPostepem);
    void Ustal() const;
    void PokazNieudana(const WynikKopii& wynik, bool zOdczytem = false) const;
    // The end of a save or restore: the window freed and its work ended,
    // then a cell not taken shown.
    WynikKopii Zakoncz(const WynikKopii& wynik) const;

    RodzajPlyty m_plyta;
    ObszarFabryczny m_obszar;
    OknoKopii m_okno;
};

} // namespace vx::boards
