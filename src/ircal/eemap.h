#pragma once
// Cell map of the IR board's EEPROM (1024 cells of four bytes) and the
// encodings of its cells.

#include <QDate>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::ircal {

// The four bytes b0..b3 of a cell, in the order the read-cell order returns them.
using BajtyKomorki = std::array<quint8, 4>;

constexpr int kLiczbaKomorekIR = 1024;
constexpr int kLiczbaPunktow = 11;   // calibration points 1..11
constexpr int kLiczbaWierszy = 256;  // rows 0..255 of a calibration curve
constexpr int kLiczbaKanalow = 10;   // channel blocks 0..9

// Settings cells shared by both board generations.
constexpr int kKomorkaDataKalibracji = 1; // u16 day number, b2 = b3 = 0
constexpr int kKomorkaNumerSeryjny = 3;
constexpr int kKomorkaDeltaPPM = 14;      // u16
constexpr int kKomorkaDzielnik = 15;      // u16
constexpr int kKomorkaRounder = 16;       // u16 Rounder in b0-1, Rounder1 in b2-3
constexpr int kKomorkaKorekcjaCO2 = 17;   // u16
constexpr int kKomorkaKorekcjaCH4 = 18;   // u16
constexpr int kKomorkaKorekcjaO2 = 19;    // u16, stored positive
constexpr int kKomorkaZeroShift = 60;     // u16
constexpr int kKomorkaCisnienieAtm = 61;  // o16 in 0.1 hPa (older board)
constexpr int kKomorkaTypGazu = 256;      // b0 gas code, b2 unit, b3 decimal point
constexpr int kKomorkaZeroGas = 264;      // u16
constexpr int kKomorkaNtcRezystancja = 402; // o16, Ohm
constexpr int kKomorkaNtcSygnal = 405;      // o24, uV
constexpr int kKomorkaNtcZero = 409;

// Cells of the newer board only.
constexpr int kKomorkaNastawaDAC = 4;         // u16
constexpr int kKomorkaZnacznikDaty = 5;       // b0 = 0xAA after each date write
constexpr int kKomorkaPotencjometry = 7;      // b0, b1
constexpr int kKomorkaAmplituda0 = 8;         // o24
constexpr int kKomorkaAmplituda1 = 9;         // o24
constexpr int kKomorkaLampa = 61;             // b0 frequency, b1 pulse width
constexpr int kKomorkaCisnienieKorekcja = 62; // o16 pressure, b2 correction mode (0x55 = locked)
constexpr int kKomorkaKorekcjaTemperatury = 64;
constexpr int kKomorkaTabeliCisnien = 160;    // 160..194
constexpr int kKomorkaDryftu = 416;           // 416..437, both generations
constexpr int kKomorkaGazuKalibracyjnego = 268; // b1 (b0 is channel 0's averaging time)

// Averaging time of channel ch (b0), ch 0..9.
constexpr int KomorkaCzasuUsredniania(int kanal) { return 268 + 16 * kanal; }

// Calibration points i = 1..11: gas (b3 = 0 used, 255 not used), X1, X2, all o24.
constexpr int KomorkaGazuPunktu(int i) { return 19 + i; }
constexpr int KomorkaX1Punktu(int i) { return 39 + i; }
constexpr int KomorkaX2Punktu(int i) { return 79 + i; }
constexpr int KomorkaGazuPunktuFabrycznego(int i) { return 99 + i; }
constexpr int KomorkaX1PunktuFabrycznego(int i) { return 119 + i; }
constexpr int KomorkaX2PunktuFabrycznego(int i) { return 139 + i; }

// Curve rows r = 0..255, o24 with b3 = 0.
constexpr int KomorkaKrzywejFabrycznej(int r) { return 512 + r; }
constexpr int KomorkaKrzywejAktywnej(int r) { return 768 + r; }

// Curve signals the board can hold.
constexpr qint32 kMinSygnalKrzywej = 0;
constexpr qint32 kMaksSygnalKrzywej = 8388607;

// b0 + 256 * b1.
int SlowoU16(const BajtyKomorki& b);
// b0 + 256 * b1 - 32768.
int WartoscO16(const BajtyKomorki& b);
// b0 + 256 * b1 + 65536 * b2 - 8388608.
qint32 WartoscO24(const BajtyKomorki& b);
// A point read from the board is in use when b3 is 0.
inline bool PunktUzywany(const BajtyKomorki& b) { return b[3] == 0; }

// Cell of an o24 value with the given b3; nullopt when the value does not
// fit 24 bits (-8388608..8388607).
std::optional<BajtyKomorki> KomorkaO24(qint32 wartosc, quint8 b3);
// Cell of a curve row; nullopt for a signal outside 0..8388607.
std::optional<BajtyKomorki> KomorkaKrzywej(qint32 sygnal);

// Day number of cell 1: day 0 is 30 December 1899.
QDate DataZNumeruDnia(int dzien);
int NumerDnia(const QDate& data);

} // namespace vx::ircal
