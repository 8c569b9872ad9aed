#pragma once
// The IR board dialogs without their widgets: the range (frmZakresIR), the
// zero shift and zero gas (frmZeroShift) and the serial number (frmSerialIR).
// Each write goes to the selected module and is verified by reading the cell
// back; the record takes the value read back only when the read-back came.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vx::ircal {

// --- range ------------------------------------------------------------------

constexpr int kLiczbaZakresow = 15;

// The step (ppm per table row) of a range number 1..15; nothing otherwise.
std::optional<int> DeltaPPMWgNrZakresu(int nr);
// Fixed caption of the option of index 0..14 ("250ppm" .. "100%").
QString PodpisZakresu(int indeks);
// The option standing for the board's step; nothing for a step not in the table.
std::optional<int> OpcjaZakresu(qint32 deltaPPM);
// The question before writing the option's range: a new range or the same
// one again, each its two texts around the caption and a line feed.
QString PytanieOZakres(int indeks, qint32 deltaPPM);
// ZapiszZakresDoEEPROM: the step of range `nr` into cell 14 (write, order 0,
// read-back); gDeltaPPM takes the value read back. True when it equals the step.
bool ZapiszZakresDoEEPROM(int nr);

// --- zero shift and zero gas ------------------------------------------------

constexpr int kMaksZeroShift = 4000;
constexpr int kMaksZeroGasNowy = 30000;
constexpr int kMaksZeroGasStary = 400;

// The scale a typed zero gas is taken in: ppm for a module of type 21 to 24
// or a firmware that shows ppm, else the old scale.
bool NowaSkalaZeroGasZapisu(int typModulu, quint8 wersjaGlowna, quint8 wersjaPodrzedna);
// A typed zero shift: a number that rounds (halves to even) into 0..4000.
std::optional<int> WpisZeroShift(const QString& tekst);
// A typed zero gas as stored: new scale, the number rounded into 0..30000;
// old scale, the number times 10^d (d of the decimal-point code, tenfold
// for 255) rounded into 0..400.
std::optional<int> WpisZeroGas(const QString& tekst, bool nowaSkala, quint8 dp);
// The two writes (two bytes at index 0, no order 0, read-back); gZeroShift
// and gZeroGas take the value read back. True when it equals the value.
bool ZapiszZeroShiftDoEEPROM(int wartosc);
bool ZapiszZeroGasDoEEPROM(int wartosc);

// --- serial number ----------------------------------------------------------

// The serial box of a calling window, by its exact name; nothing for a
// window not in the table.
std::optional<QString> PoleNumeruSeryjnego(const QString& nazwaOkna);

} // namespace vx::ircal
