#pragma once
// Wielkosci: the CPU's numbering of the quantities it measures or computes
// (0 to 62) with their short names, the vocabulary of the display screens,
// printouts, graph flags and analog outputs; next to it 64 "Status" and 255
// the empty field.

#include <QString>

#include <optional>

namespace vx::config {

inline constexpr int kLiczbaWielkosci = 63;   // indices 0..62
inline constexpr int kWielkoscStatus = 64;
inline constexpr int kWielkoscPusta = 255;
inline constexpr int kPierwszaMasowa = 15;    // gases 3..14 in mg/Nm3: index = gas + 12
inline constexpr int kPierwszaWzgledna = 27;  // the same referred to O2: index = gas + 24
inline constexpr int kPierwszaPozostala = 39;

// True for the quantities 0..62 (64 and 255 are codes, not quantities).
bool JestWielkoscia(int indeks);

// The name of a code: the quantity's name (the relative ones 27..38 ending in
// "ppmr" when `ppmr`, else "rel"), "Status" for 64, an empty text for 255,
// nullopt for 63 and 65..254, which have none.
std::optional<QString> NazwaWielkosci(int indeks, bool ppmr);
// The same with the CPU's option as last read (gPpmrZamiastRel).
std::optional<QString> NazwaWielkosci(int indeks);

// The item of a quantity list: "<index> <name>" ("0 O2", "27 COrel") for
// 0..62; "Status" for 64 and the empty item for 255; nullopt otherwise.
std::optional<QString> PozycjaListyWielkosci(int indeks, bool ppmr);
std::optional<QString> PozycjaListyWielkosci(int indeks);

// Reads the CPU's ppmr option (CzytajOpcjeCPU) into gPpmrZamiastRel. A read
// that fails leaves the value as it was; while offline nothing is sent.
void CzytajOpcjePpmr(bool cichy);

} // namespace vx::config
