#pragma once
// modCalibrationIR: the calibration engine of the newer IR board. The
// window (frmSensIR2ch_vexlor) copies its point rows into gPunktyWej, sets
// gX2Odniesienia, raises gZajety and calls KalibrujSensorIR; the engine runs
// the same flow as the older window's CALIBRATE with its own texts, its
// pressure read and its one-byte failure counter, and reaches the window
// only through OknoModuluIR. Its error exits are results shown with the
// generic error box, never exceptions.

#include "core/utils.h"
#include "ircal/calflow.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vx::ircal {

// What the engine needs of the newer board's window.
class OknoModuluIR : public WykresKalibracjiIR {
public:
    virtual QString NumerSeryjny() const = 0; // Text13
    virtual QString NazwaGazu() const = 0;    // Text6
    virtual QString TekstZakresu() const = 0; // Text5 ("???" refuses)
    // Text25: the pressure read during the run.
    virtual void UstawTekstCisnienia(const QString& tekst) = 0;
    // txtStezenie(i), Text2(i), Text21(i) from gPunktyWej after the sort.
    virtual void UstawWiersze(const WierszePunktow& wiersze) = 0;
    // The box at fault gets the focus with its whole text selected.
    virtual void Zaznacz(const Fokus& fokus) = 0;
    // The generic error box (core::PokazBlad) of a procedure's error exit.
    virtual void PokazBlad(const QString& procedura, const core::Blad& blad) = 0;
};

namespace modCalibrationIR {

// The failure of the engine's one-byte counter, as its error exits show it.
core::Blad BladPrzepelnienia();

// KalibrujSensorIR(zFormy): the whole run. With `uzyjOkna` false the
// window's range text, focus, row write-back and Text25 are left alone.
// The engine never touches gZajety; the window holds it raised.
KoniecKalibracji KalibrujSensorIR(OknoModuluIR& okno, bool uzyjOkna = true, const OpcjeKalibracji& opcje = {});

// Order 20 for the channel, then order 0; true when both were answered.
bool UsuwajZerowanie(quint8 kanal);

// The date cell (verified), then byte 0 of cell 5 := 0xAA, read back.
WynikWysylki OdeslijDateKalibracji(const QDate& data = {});

// CzytajCisnienieAtm: the live pressure (order 17, RAM area 2, address 24)
// into gCisnienieAtm and bytes 0-1 of cell 62 (read back); Text25 shows
// "Lock" or the pressure in hPa with one decimal when `okno` is given. A
// read without an answer stores and writes nothing and fails, naming cell
// 62 as not written.
WynikWysylki CzytajCisnienieAtm(OknoModuluIR* okno);

// The window's Chart command: CzytajCharakterystykeIR once after its load.
bool CzytajCharakterystykeIR();

} // namespace modCalibrationIR

} // namespace vx::ircal
