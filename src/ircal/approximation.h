#pragma once
// The reference correction of the points, the 256-row calibration table of
// both engines (straight lines or the three-point curve a + b*g + c*g^p), the
// range-coverage test and the rising-table test.

#include "ircal/points.h"
#include "ircal/state.h"

#include <array>
#include <optional>

namespace vx::ircal {

// Constant K of the reference correction.
constexpr double kStalaOkna = 1607000;     // older window, double precision
constexpr float kStalaModulu = 3910000.0F; // module, single precision (exact)

// Exponent p of the three-point curve by gas code; the module's is the
// single-precision value widened to double.
double WykladnikKrzywej(Silnik silnik, int kodGazu);

// True when an active point of the calibration lies above 70 % of the
// table's span (256 x DeltaPPM).
bool PokrycieZakresu(const StanIrcal& s = stan);

struct ParametryAproksymacji {
    Silnik silnik = Silnik::Okno;
    Metoda metoda = Metoda::Krzywa; // the module always uses the curve
    qint32 deltaPPM = 0;
    int kodGazu = 0;
    qint32 x2Odniesienia = 0; // X2ref
};

// The older window: its method, X2ref = whole number of row 1's X2 (gPunktyKal
// field 7 of point 1 after the conversion), DeltaPPM and gas from the record.
ParametryAproksymacji ParametryOkna(Metoda metoda, const StanIrcal& s = stan);
// The module: the curve, X2ref = gX2Odniesienia.
ParametryAproksymacji ParametryModulu(const StanIrcal& s = stan);

enum class StanTabeli {
    Rosnaca,      // every row at least 1 above the one before, all storable
    NieRosnaca,   // some row does not rise: computed, not to be uploaded
    PozaZakresem, // a row outside 0..8388607 cannot be stored in a curve cell
    Niewykonalna, // no table: a division by zero or a value beyond 32 bits
};

struct WynikAproksymacji {
    StanTabeli stan = StanTabeli::Niewykonalna;
    TabPunktowAproks punkty;                  // gPunktyAproks: gas and K1 of each point
    std::array<qint32, kLiczbaWierszy> gaz{};    // gTabKal column 1
    std::array<qint32, kLiczbaWierszy> sygnal{}; // gTabKal column 2
    // Coefficients of row 255 as the older window leaves them in gWspA, gWspB,
    // gWspC (straight lines leave gWspA alone; the module none of them).
    std::optional<double> wspA, wspB, wspC;
    bool ok() const { return stan == StanTabeli::Rosnaca; }
};

// The computation, from gPunktyKal fields 1, 2, 7 and the flags of kind 1.
// Input that would divide by zero or overflow (an X2 equal to K, two used
// points of one gas, a curve with no point at or below zero gas, fewer points
// than the method needs, values beyond 32 bits) gives Niewykonalna.
WynikAproksymacji Aproksymuj(const ParametryAproksymacji& p, const TabPunktowKal& punktyKal,
                             const TabAktywnychPunktow& aktywne);

// ObliczAproksymacje: computes and, unless Niewykonalna, stores gPunktyAproks,
// columns 1 and 2 of gTabKal, gTypAproksymacji and the older window's
// coefficients (a table that does not rise is kept for the chart). True only
// for a rising, storable table.
bool ObliczAproksymacje(const ParametryAproksymacji& p, StanIrcal& s = stan);

// The coverage question of the flows; true only for Yes.
bool ZapytajOPokrycie(Silnik silnik);
// The approximation-failure message of the flows.
void PokazBladAproksymacji(Silnik silnik);

} // namespace vx::ircal
