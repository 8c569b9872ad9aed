#pragma once
// The older IR window's calibration flow (frmSensIR2ch) without its widgets:
// CALIBRATE from the checks to the factory copy, the two point reads and the
// chart command's first board read. The window implements OknoKalibracjiIR
// and calls these from its handlers; boxes and questions go through MsgBox,
// the status bar through the main window's services.

#include "ircal/curveread.h"
#include "ircal/points.h"
#include "ircal/state.h"
#include "ircal/upload.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vx::ircal {

// What a calibration flow needs of the chart window frmRaport.
class WykresKalibracjiIR {
public:
    virtual ~WykresKalibracjiIR() = default;
    // Every loaded chart window: the boxes Check1(i) of `pola` ticked, then
    // WypelnijWykres. Nothing when no chart window is loaded.
    virtual void OdswiezWykres(const QList<int>& pola = {}) = 0;
    // The chart window (loaded when needed) with the boxes of `pola` ticked,
    // shown not modal.
    virtual void PokazWykres(const QList<int>& pola = {}) = 0;
};

// What the older window's flow needs of frmSensIR2ch.
class OknoKalibracjiIR : public WykresKalibracjiIR {
public:
    // The eleven point rows: Check2(i), txtStezenie(i), Text2(i), Text21(i).
    virtual WierszePunktow Wiersze() const = 0;
    // Writes the rows back into those boxes (sorted, converted or read).
    virtual void UstawWiersze(const WierszePunktow& wiersze) = 0;
    // The box at fault gets the focus with its whole text selected.
    virtual void Zaznacz(const Fokus& fokus) = 0;
    // Option2(0) straight lines, Option2(1) the three-point curve.
    virtual Metoda MetodaAproksymacji() const = 0;
    virtual QString TekstZakresu() const = 0; // Text5
    virtual QString NumerSeryjny() const = 0; // Text13
    virtual QString NazwaGazu() const = 0;    // Text6
    // The enabling rules after a change of gZajety.
    virtual void UstalAktywnoscWFormie() = 0;
};

// How a calibration run ended.
enum class KoniecKalibracji {
    Odrzucona,        // refused by a check or a question: nothing written
    BladOdczytu,      // the factory points could not be read: nothing written
    BladAproksymacji, // no table that the board can hold: nothing written
    BladPliku,        // the record file could not be created: nothing written
    BladAktywnej,     // zero removal, points, date, pressure or active curve not confirmed
    Aktywna,          // the active calibration written and confirmed; no factory copy
    BladFabrycznej,   // the factory copy not confirmed
    Pelna,            // active calibration and factory copy written and confirmed
    BladProgramu,     // module engine only: its error exit (the counter's overflow)
};

// Options of a run; tests fix the date.
struct OpcjeKalibracji {
    QDate data; // calibration date; invalid: today
};

// CALIBRATE (Command4_Click). The window's commands stay disabled from the
// first check to the last box (gZajety raised, the enabling rules applied).
// Nothing is written into the board before the upload question is answered
// Yes and the record file exists with its lines up to the table header;
// every cell written is confirmed, and the first one that is not ends the
// run with its failure box naming it.
KoniecKalibracji KalibrujOknoIR(OknoKalibracjiIR& okno, const OpcjeKalibracji& opcje = {});

// Command3 (active points) and Command14 (factory points): the rows read
// from the board into the window, the commands disabled meanwhile. The first
// read without an answer ends it (the transport has shown why).
WynikOdczytu CzytajPunktyDoOkna(OknoKalibracjiIR& okno, bool fabryczne);

// Text added to a failure box: the cell not confirmed and, after a lost
// link, the transport's summary.
QString TekstNieudanejWysylki(const WynikWysylki& wynik, const link::ZebraneBledy& bledy);

// Text added to the failure box of a calibration that stopped after the
// board's zero was removed: the zero is gone, and which of the points, the
// date and the active curve reached the board, so the user knows it needs a
// new calibration or the restore of its backup.
QString TekstPoUsunieciuZera(bool punkty, bool data, bool krzywa);

} // namespace vx::ircal
