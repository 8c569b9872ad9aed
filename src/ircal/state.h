#pragma once
// Global state of the IR calibration: the settings record and the
// calibration model shared by both engines, the chart and the board windows.

#include "ircal/eemap.h"
#include "ircal/irsettings.h"

#include <QString>

#include <array>
#include <cstddef>

namespace vx::ircal {

// Two-dimensional array indexed from the given lower bounds, as the model's
// fields, kinds and columns are numbered (gTabKal(2, r), gPunktyKal(1, i)).
template <typename T, int Od1, int Do1, int Od2, int Do2>
class Tablica2 {
public:
    T& operator()(int a, int b) { return m_dane.at(Indeks(a, b)); }
    const T& operator()(int a, int b) const { return m_dane.at(Indeks(a, b)); }
    bool operator==(const Tablica2&) const = default;

private:
    static std::size_t Indeks(int a, int b)
    {
        // An index out of bounds lands past the end, so at() refuses it.
        if (a < Od1 || a > Do1 || b < Od2 || b > Do2)
            return kRozmiar;
        return static_cast<std::size_t>((a - Od1) * (Do2 - Od2 + 1) + (b - Od2));
    }
    static constexpr std::size_t kRozmiar = static_cast<std::size_t>((Do1 - Od1 + 1) * (Do2 - Od2 + 1));
    std::array<T, kRozmiar> m_dane{};
};

// gPunktyKal fields.
constexpr int kPoleGaz = 1;            // gas as entered, ppm
constexpr int kPoleX1 = 2;             // X1 as entered
constexpr int kPoleGazPlyty = 3;       // gas of the active point read back
constexpr int kPoleX1Plyty = 4;        // X1 of the active point read back
constexpr int kPoleGazFabryczny = 5;   // factory point gas
constexpr int kPoleX1Fabryczny = 6;    // factory point X1
constexpr int kPoleX2 = 7;             // X2 as entered
constexpr int kPoleX2Fabryczny = 8;    // factory point X2

// gAktywnePunkty kinds.
constexpr int kRodzajObliczany = 1; // takes part in the calibration being computed
constexpr int kRodzajPlyty = 2;     // in use as read from the board
constexpr int kRodzajFabryczny = 3; // factory point in use (some reads)

// gTabKal columns.
constexpr int kKolumnaGaz = 1;
constexpr int kKolumnaObliczona = 2;
constexpr int kKolumnaAktywna = 3;
constexpr int kKolumnaFabryczna = 4;

using TabPunktowKal = Tablica2<qint32, 1, 8, 1, kLiczbaPunktow>;
using TabAktywnychPunktow = Tablica2<bool, 1, 3, 1, kLiczbaPunktow>;
using TabPunktowAproks = Tablica2<qint32, 1, 2, 1, kLiczbaPunktow>;
using TabKal = Tablica2<qint32, 1, 4, 0, kLiczbaWierszy - 1>;

// One point row as typed: its tick and the three texts.
struct PunktWej {
    bool Aktywny = false;
    QString Stezenie;
    QString X1;
    QString X2;
    bool operator==(const PunktWej&) const = default;
};

// The eleven point rows, row i = point i (1..11).
class WierszePunktow {
public:
    PunktWej& operator()(int i) { return m_wiersze.at(static_cast<std::size_t>(i - 1)); }
    const PunktWej& operator()(int i) const { return m_wiersze.at(static_cast<std::size_t>(i - 1)); }
    bool operator==(const WierszePunktow&) const = default;

private:
    std::array<PunktWej, kLiczbaPunktow> m_wiersze{};
};

struct StanIrcal {
    NastawyIR nastawy;
    // False until a settings read succeeded, and after a failed one: the
    // record then does not hold the board's settings.
    bool nastawyOdczytane = false;

    WierszePunktow gPunktyWej;
    TabPunktowKal gPunktyKal;
    TabAktywnychPunktow gAktywnePunkty;
    TabPunktowAproks gPunktyAproks;
    TabKal gTabKal;
    double gWspA = 0;
    double gWspB = 0;
    double gWspC = 0;
    int gTypAproksymacji = 0; // 0 straight lines, 1 three-point curve
    bool gPunktyKalOdczytane = false;

    // A board window is loaded (from its load to its unload).
    bool gFormaCzujnikaOtwarta = false;
    // The last live X1 and X2 of a board window's reading, taken by Capture.
    qint32 gX1Biezacy = 0;
    qint32 gX2Biezacy = 0;
};

inline StanIrcal stan;

// Back to the start values (tests call this between cases).
void Resetuj();

// Clears the point arrays and columns 1 to 3 of the table; the X2 fields
// (7, 8), kinds 2 and 3 of the flags and the factory curve stay.
void KasujTabliceKalibracyjne(StanIrcal& s = stan);

} // namespace vx::ircal
