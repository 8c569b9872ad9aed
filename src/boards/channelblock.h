#pragma once
// BlokKanalu: the 16-cell settings block of a sensor-board channel (cell
// 256 + 16 x channel), described once as typed fields; the toxic-channel
// cells a board keeps outside the block; the factory copy (ObszarFabryczny)
// of each board.
//
// How a board window uses it: it reads a cell (link::CzytajEE), takes a
// field with DekodujPole(PolaBloku::Zakres, bajty), and writes a field with
// the bytes of KodujPole (or, for a one-byte field, ZapiszIZweryfikujBajtEE
// on KomorkaPola(kanal, pole), byte pole.bajt). Toxic-channel zero shifts and
// corrections come from KomorkiKanaluToks; factory copies map cells through
// KomorkaFabryczna and KomorkiKanaluDoFabryki. No widgets here.

#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace vx::boards {

using BajtyKomorki = std::array<quint8, 4>;

constexpr int kLiczbaKanalowPlyty = 10;
constexpr int kPoczatekBlokow = 256;
constexpr int kKomorekBloku = 16;

// Cell `offset` of channel `kanal`'s block.
constexpr int KomorkaBloku(int kanal, int offset = 0) { return kPoczatekBlokow + kKomorekBloku * kanal + offset; }

// How a field's bytes hold its value (little-endian).
enum class Kodowanie {
    Bajt,     // one unsigned byte
    U16,      // two bytes, no offset
    Offset16, // two bytes, value + 32768
    Offset24, // three bytes, value + 0x800000
};

// One field of the block: cell offset, first byte, encoding and the values it can hold.
struct PoleBloku {
    int offset;
    int bajt;
    Kodowanie kodowanie;
    qint32 minimum;
    qint32 maksimum;
};

namespace PolaBloku {
inline constexpr PoleBloku Typ{0, 0, Kodowanie::Bajt, 0, 255};        // gas / channel type, 255 = off
inline constexpr PoleBloku Jednostka{0, 2, Kodowanie::Bajt, 0, 255};  // KodJednostki
inline constexpr PoleBloku DP{0, 3, Kodowanie::Bajt, 0, 255};         // KodDP, 255 = value x 10
inline constexpr PoleBloku Zakres{1, 2, Kodowanie::Offset16, -32768, 32767}; // b0-b1 written as 0 with it
inline constexpr PoleBloku Referencja1{2, 0, Kodowanie::Offset16, -32768, 32767};
inline constexpr PoleBloku Referencja2{3, 0, Kodowanie::Offset16, -32768, 32767};
inline constexpr PoleBloku Referencja3{4, 0, Kodowanie::Offset16, -32768, 32767};
inline constexpr PoleBloku Sygnal1{5, 0, Kodowanie::Offset24, -0x800000, 0x7FFFFF};
inline constexpr PoleBloku Sygnal2{6, 0, Kodowanie::Offset24, -0x800000, 0x7FFFFF};
inline constexpr PoleBloku Sygnal3{7, 0, Kodowanie::Offset24, -0x800000, 0x7FFFFF};
inline constexpr PoleBloku Zero{9, 0, Kodowanie::Offset24, -0x800000, 0x7FFFFF};
inline constexpr PoleBloku KorekcjaCO{11, 0, Kodowanie::U16, 0, 32000}; // electrochemical channels
inline constexpr PoleBloku CzasUsredniania{12, 0, Kodowanie::Bajt, 0, 255}; // seconds
} // namespace PolaBloku

// The cell of a field of channel `kanal`.
constexpr int KomorkaPola(int kanal, const PoleBloku& pole) { return KomorkaBloku(kanal, pole.offset); }

// Number of bytes the encoding takes.
int DlugoscKodowania(Kodowanie k);

// The field's value from the cell's bytes.
qint32 DekodujPole(const PoleBloku& pole, const BajtyKomorki& bajty);
// The cell's bytes with the field set to `wartosc` (the other bytes from
// `baza`); nullopt when the value is outside the field's range.
std::optional<BajtyKomorki> KodujPole(const PoleBloku& pole, qint32 wartosc, const BajtyKomorki& baza = {});

// --- boards -----------------------------------------------------------------

enum class RodzajPlyty { Temperaturowa, Elektrochemiczna, Wielosensorowa, WejscAnalogowych };

// --- toxic-channel cells outside the block -----------------------------------

// A value in `dlugosc` bytes (1 or 2, no offset) from byte `bajt` of `komorka`.
struct PoleToks {
    int komorka;
    int bajt;
    int dlugosc;
};

struct KomorkiToks {
    PoleToks zeroShift;            // 0..255
    std::optional<PoleToks> so2;   // cross-sensitivity corrections
    std::optional<PoleToks> no;
    std::optional<PoleToks> co;
};

// The electrochemical board's channels 0..5 and the multi-sensor board's
// Tox0 (6) and Tox1 (7); nullopt for any other channel or board.
std::optional<KomorkiToks> KomorkiKanaluToks(RodzajPlyty plyta, int kanal);

qint32 DekodujToks(const PoleToks& pole, const BajtyKomorki& bajty);

// --- factory copy -------------------------------------------------------------

// The working area a board copies whole and where its copy lies.
struct ObszarFabryczny {
    int poczatekRoboczy;  // first working cell
    int liczbaKomorek;
    int przesuniecie;     // factory cell = working cell + przesuniecie
    int komorekKanalu;    // cells of a per-channel copy from the channel's block
};

// nullopt for the temperature board, which keeps no factory copy.
std::optional<ObszarFabryczny> ObszarFabrycznyPlyty(RodzajPlyty plyta);

// The factory cell of working cell `komorka`; nullopt outside the board's area.
std::optional<int> KomorkaFabryczna(RodzajPlyty plyta, int komorka);

// The working cells of channel `kanal`'s per-channel copy, in order.
std::vector<int> KomorkiKanaluDoFabryki(RodzajPlyty plyta, int kanal);

} // namespace vx::boards
