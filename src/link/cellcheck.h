#pragma once
// The read-back that ends a loop of whole-cell writes. An echo alone cannot
// prove a write when neighbouring cells hold the same bytes (a late answer to
// the previous cell looks like this one's), so every cell written is read
// again at the end and compared with what it should hold.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

#include "link/transport.h"

namespace vx::link {

using BajtyKomorkiEE = std::array<quint8, 4>;

struct KomorkaDoSprawdzenia {
    int komorka = 0;
    BajtyKomorkiEE bajty{};
    // The write's own echo confirmed it. A cell whose write went unanswered
    // is read a second time, apart from its neighbours: a late answer to the
    // previous cell's read-back must not pass for its content.
    bool potwierdzonaEchem = true;
};

// Unanswered read-backs in a row after which the board is taken as gone.
inline constexpr int kLimitBezOdczytuZRzedu = 4;

struct WynikSprawdzenia {
    QList<int> rozne;        // read back with other bytes
    QList<int> bezOdczytu;   // their read-back got no answer
    QList<int> niesprawdzone; // never read back (the board went away first)
    bool laczeUtracone = false; // the port could not be opened again

    bool zgodne() const { return rozne.isEmpty() && bezOdczytu.isEmpty() && niesprawdzone.isEmpty(); }
    // Every cell whose content is not proven.
    QList<int> watpliwe() const;
};

// Reads every cell of `komorki` from the module selected now (order 17,
// area 0) and compares it with its bytes. Quiet: the transport's messages
// are counted into the enclosing CichaPraca scope. Cells not confirmed by
// their echo that read back equal are read once more at the end and must
// agree again. A cell is compared only once its read's answer is final
// (link/readconfirm.h): one withdrawn by the bytes after it is read again,
// and one never confirmed counts as not read back. Stops when the port cannot
// be opened again or after kLimitBezOdczytuZRzedu unanswered reads in a row.
WynikSprawdzenia SprawdzKomorki(const QList<KomorkaDoSprawdzenia>& komorki);

// The cells of a loop of writes that their echo alone cannot prove: those
// whose write was not confirmed, and those holding the same bytes as a cell
// written before them in the loop (a late echo of that write would look like
// theirs). The rest were confirmed by an echo no other write could give.
QList<KomorkaDoSprawdzenia> KomorkiDoOdczytu(const QList<KomorkaDoSprawdzenia>& zapisane);

// Cell numbers for a message, runs of three or more shortened to "a-b".
QString ListaKomorek(QList<int> komorki);

// Adds to a failure message the cells that read back with other bytes and
// those not read back, each on its own line.
void DodajLinieSprawdzenia(QString& tekst, const WynikSprawdzenia& wynik);

} // namespace vx::link
