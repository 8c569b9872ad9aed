#pragma once
// Calibration points: counting, the checks run before a calibration, the
// ordering by gas, the conversion of the typed rows into whole-number point
// records, the hypothetical test rows and the read of the factory points.

#include "ircal/irsettings.h"
#include "ircal/state.h"

#include <QString>

#include <functional>
#include <optional>

namespace vx::ircal {

// Approximation of the older window (Option2 index); the module engine only
// has the three-point curve.
enum class Metoda { Linie = 0, Krzywa = 1 };

// Boxes of a point row: txtStezenie(i), Text2(i) (X1), Text21(i) (X2).
enum class Kolumna { Stezenie, X1, X2 };

// The box that gets the focus with its whole text selected; the window maps
// row and column to its control.
struct Fokus {
    int wiersz = 0; // 1..11
    Kolumna kolumna = Kolumna::Stezenie;
    bool operator==(const Fokus&) const = default;
};

struct OpcjeSprawdzenia {
    Silnik silnik = Silnik::Okno;
    // Module only: the engine works for a window (range text, focus, sorted
    // rows written back). The older window always has its window.
    bool uzyjOkna = true;
    Metoda metoda = Metoda::Krzywa; // older window only
    QString tekstZakresu;           // the window's range text (Text5)
    int jednostka = 0;              // gJednostkaIR: 1 = percent
};

// A refused input: message and title keys, and the box at fault (none for
// the range and count checks, and none in the module without its window).
struct BladPunktow {
    QString klucz;
    QString kluczTytulu;
    std::optional<Fokus> fokus;
};

// Whole number of a typed number, halves to the even neighbour; nullopt for
// a text that is not a number.
std::optional<double> CalkowitaZTekstu(const QString& tekst);
// The same, only when it fits a 32-bit signed field.
std::optional<qint32> Calkowita32ZTekstu(const QString& tekst);
// Gas of a typed concentration in whole ppm (percent x 10000); not limited.
std::optional<double> GazPpmZTekstu(const QString& tekst, int jednostka);

int LiczbaPKalibracji(const WierszePunktow& wiersze);

// The checks. Each that finds a fault sets *fokus to the box at fault.
// True: every active gas text is a number.
bool StezeniaKalibracyjneLiczbowe(const WierszePunktow& wiersze, Fokus* fokus = nullptr);
// True: every active X1, then every active X2 text is a number.
bool SygnalyKalibracyjneLiczbowe(const WierszePunktow& wiersze, Fokus* fokus = nullptr);
// True: two active points have the same gas text (the fault). The older
// window points at the later row, the module at the earlier one.
bool StezeniaKalibracyjneJednakowe(Silnik silnik, const WierszePunktow& wiersze, Fokus* fokus = nullptr);
// True: two active points have the same X1 text (the fault).
bool SygnalyKalibracyjneJednakowe(Silnik silnik, const WierszePunktow& wiersze, Fokus* fokus = nullptr);
// True: two active points convert to the same whole ppm ("100" and "100.0"),
// which leaves no gas difference to divide by (the fault).
bool StezeniaPrzeliczoneJednakowe(Silnik silnik, const WierszePunktow& wiersze, int jednostka,
                                  Fokus* fokus = nullptr);
// True: the whole-number X1 does not fall from one active point to a later
// one; a fall points at the later row's X1.
bool SygnalyKalibracyjneRosnace(const WierszePunktow& wiersze, Fokus* fokus = nullptr);

// All input checks in their order; the first fault, or none.
std::optional<BladPunktow> SprawdzDaneDoKalibracji(const OpcjeSprawdzenia& opcje, const WierszePunktow& wiersze);
// The same, showing the fault's message (critical icon, OK). *fokus gets the
// box to select, when there is one.
bool PoprawneDaneDoKalibracji(const OpcjeSprawdzenia& opcje, const WierszePunktow& wiersze,
                              std::optional<Fokus>* fokus = nullptr);

// True when an active point has a larger gas value than a later active point.
bool SortowanieKonieczne(const WierszePunktow& wiersze);
// The module's reorder: active slots, in index order, receive the active
// points by rising gas; flags stay in their slots, inactive rows untouched.
void SortujPunktyWgStezenia(WierszePunktow& wiersze);
// Sorts the active points by gas after the engine's question; false when the
// user declines (nothing moved). Rows already in order raise no question.
bool SortujPunktyKalibracyjne(Silnik silnik, WierszePunktow& wiersze);

// Converts the rows into gPunktyKal fields 1, 2, 7 and the flags of kind 1,
// replacing non-numeric texts by "0" (older window: of inactive rows; module:
// of every row). False when a value does not fit its 32-bit field or an
// active text is not a number; the rows and the model are then untouched.
bool UstalTabKal(Silnik silnik, WierszePunktow& wiersze, int jednostka, StanIrcal& s = stan);

// Hypothetical test rows of the older window: all ticked, gases 0, 25, 50 ...
// x DeltaPPM (in percent / 10000) and a fixed set of signals.
WierszePunktow PodstawDigs(int deltaPPM, int jednostka);

// The module's read of the factory points (cells 100.., 120.., 140..) into
// gPunktyKal fields 5, 6, 8 and the flags of kind 2. `postep` gets the
// status text of each point. A failed read ends it: false, model untouched.
bool CzytajGazyFabryczne(CzytnikKomorek& czytnik, StanIrcal& s = stan,
                         const std::function<void(const QString&)>& postep = {});

// Messages of the flow around the checks, in the engine's keys.
void PokazSygnalyNieRosnace(Silnik silnik);

} // namespace vx::ircal
