#pragma once
// The operations that write into the analyzer or use what they read, each as
// a board to put into the simulated analyzer and a run over the link now
// installed: what the fault sweep runs and what a test table can run too.
// A run says whether the operation reported success and counts the values it
// took as read that the board did not hold.

#include "boards/elch.h"
#include "compensation/drift.h"
#include "compensation/pressurevx.h"
#include "config/cpumemory.h"
#include "tools/analyzer.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace vx::operacje {

// Through the CPU the board sits at this address.
inline constexpr int kAdres = 5;

struct WynikOperacji {
    bool sukces = false;
    int zleWartosci = 0; // values taken as read (or shown) that the analyzer did not hold then
    QString tekst;       // what it told, for a failure line
    // Commands reported done whose frame the analyzer never did (it never
    // heard it, or heard it fewer times than it was reported done).
    int niedoszle = 0;
};

// The window's own box for a failure it reports with `w.tekst` (where the
// logic said nothing itself), so the boxes of a run are what a user sees.
WynikOperacji ZPudelkiemOkna(WynikOperacji w);

struct Operacja {
    QString nazwa;
    // Puts the board (and whatever else the operation needs) into a fresh
    // analyzer and the state the operation starts from.
    std::function<void(sim::Analizator&)> przygotuj;
    std::function<WynikOperacji(sim::Analizator&)> uruchom;
    // It runs busy, so a silent frame is resent: one fault of the line short
    // of the analyzer pulled must not fail it. Without the busy flag no frame
    // is sent again, and such a fault may end it honestly.
    bool ponawia = true;
};

// The drift tables as the saves write them: the signals of one table alike
// and the unused points' temperatures of both tables alike.
compensation::ObszarDryftu ObszarDryftuZPowtorzeniami();
// The newer IR board's pressure table with readings of two values only.
std::vector<compensation::ZapisKomorkiCisnienia> PlanCisnieniaZPowtorzeniami();

// The electrochemical board's standard-gas preset for six gases, and a gas
// matrix as typed (a diagonal of two values, the rest 0 and -5).
QList<boards::elch::ZapisKomorki> PlanWzorcaGazowegoSzesciuGazow();
QList<boards::elch::ZapisKomorki> PlanMacierzyPrzykladowej();

// The user fuels filled with distinct values, each in every field.
void WypelnijPaliwa();

// Every operation of the sweep, in a fixed order: the writes, then the reads.
std::vector<Operacja> WszystkieOperacje();
// The commands that write nothing a read-back could check (zeroing, a
// calibration order, removal, the output test, the empty order), each sent
// for a few channels in a row as a board window does: judged by the orders
// the analyzer did. Not part of WszystkieOperacje.
std::vector<Operacja> OperacjePolecen();
// The reads alone: the CPU's memory (its dump, the configuration windows'
// loads), a module's RAM and live readings, each judged against what the
// analyzer held.
std::vector<Operacja> OperacjeOdczytu();

// Bytes of `wziete` that differ from `prawda` (a byte past its end differs).
int RozneBajty(const QByteArray& wziete, const QByteArray& prawda);

// What the fault sweep compares: every module's cells and every CPU bank.
QByteArray StanPlyt(const sim::Analizator& a);

// Cells of `obraz` (cells 0..n-1) whose bytes the module does not hold.
int ZleKomorki(const sim::Modul& m, const QByteArray& obraz, int n);

// Bytes a CPU write's read-back took as differing from what was written
// while the CPU holds exactly that (a value read back that it did not hold).
int ZleOdczytyZwrotne(const sim::Analizator& a, const config::WynikZapisuCPU& w);

} // namespace vx::operacje
