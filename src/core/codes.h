#pragma once
// Code tables of the analyzer: gases, blocks, units, ranges, module and device
// types, and the decimal-code display of results. The texts are fixed, not
// taken from the language files.

#include <QLocale>
#include <QString>

#include <array>

namespace vx::core {

QString NazwaGazu(int kod);            // gas code of an IR board
QString NazwaBloku(int kod);           // measuring block of electrochemical / multi boards
QString NazwaJednostki(int kod);       // unit code of a channel
QString NazwaJednostkiKrotka(int kod); // short unit code of the analog-output editor
QString NazwaUrzadzenia(int kod);      // device type reported by the CPU

// IR ranges: 250 ppm times the multiplier stored on the board.
struct ZakresIR {
    int mnoznik;
    int numer;
    const char* nazwa;
};
const std::array<ZakresIR, 15>& ZakresyIR();
int KodZakresu(int mnoznik);      // 1..15, 255 when unknown
QString NazwaZakresu(int mnoznik); // "???" when unknown

// Type text of a module type code; codes 0..15 are the CPU and show its version.
QString TekstTypuModulu(int kodTypu, const QString& wersjaCPU);
// Suffix appended to a slot's caption for its gas code (" CO", " ---", ...).
QString PrzyrostekGazu(int kodGazu);
// IR board family (type codes 16 to 31).
bool JestModulemIR(int kodTypu);
// The module types a board window serves, by its window name (frmSensElch,
// frmSensIR2ch_vexlor, ...): the same split as the calibration command's;
// false for any other name.
bool TypDlaOkna(const QString& okno, int kodTypu);

// A result r (raw 16-bit value - 32768) shown by its decimal code. `locale`
// gives the decimal separator.
QString FormatujKodDP(int r, int kodDP, const QLocale& locale = QLocale());
// The same from the raw offset-binary value; raw 0 shows "---".
QString FormatujWynik(int raw, int kodDP, const QLocale& locale = QLocale());

} // namespace vx::core
