#pragma once
// The newer IR board's settings writers and its calibration-point screen
// without widgets: each setting described once (cell, bytes, range, box),
// the checks that refuse a value before the first order, the exchange plans
// with their read-back, the calibration-gas choice, and the point rows the
// screen fills. Every writer fails when one of its exchanges got no reply,
// whatever bytes came back.

#include "core/utils.h"
#include "ircal/boardops.h"
#include "ircal/state.h"
#include "link/transport.h"

#include <QString>

#include <array>
#include <optional>

namespace vx::irboards {

// --- settings described once ------------------------------------------------

enum class Nastawa { DAC, Czestotliwosc, Wypelnienie, Potencjometr, Amplituda };

struct OpisNastawy {
    int komorka;     // the cell written (amplitude 0; amplitude 1 is the next one)
    qint64 minimum;  // values accepted
    qint64 maksimum;
    const char* pole; // the box that shows it
};
const OpisNastawy& OpisNastawyVexlor(Nastawa n);

// The whole number of a box text, halves to the even neighbour, when it lies
// in the setting's range; nullopt for anything else (nothing is then sent).
std::optional<qint64> WartoscNastawy(Nastawa n, const QString& tekst);

// How a writer ended.
struct WynikZapisuVexlor {
    bool odrzucony = false;     // the value was refused: nothing sent
    bool zapisany = false;      // every exchange answered, read back equal
    std::optional<int> komorka; // the cell not confirmed
    link::ZebraneBledy bledy;   // the link's trouble, when the caller counted it
};

// The failure text: the writer's message, the cell not confirmed and what
// went wrong on the link.
QString TekstNiezapisanej(const QString& klucz, const WynikZapisuVexlor& w);

// --- writers ----------------------------------------------------------------

// Lamp DAC (cell 4, b0 then b1, no empty order), frequency (cell 61 b0) and
// pulse width (cell 61 b1, each with the empty order), then the cell read
// back. The value read back goes into its global, also when it differs.
WynikZapisuVexlor ZapiszNastLampy(Nastawa n, const QString& tekst);
inline WynikZapisuVexlor ZapiszNastDAC(const QString& t) { return ZapiszNastLampy(Nastawa::DAC, t); }
inline WynikZapisuVexlor ZapiszNastFreq(const QString& t) { return ZapiszNastLampy(Nastawa::Czestotliwosc, t); }
inline WynikZapisuVexlor ZapiszNastWyp(const QString& t) { return ZapiszNastLampy(Nastawa::Wypelnienie, t); }

// Potentiometers: bytes 0 and 1 of cell 7, the empty order, `tikiCzekania`
// delay ticks for the board to settle (1000 = 50 s), cell 7 read back into
// gPotencjometr0/1. The first exchange without a reply ends it.
WynikZapisuVexlor ZapiszNastPotencjometru(const QString& p0, const QString& p1, int tikiCzekania = 1000);

// The cell of an amplitude k (0 or 1) as the board keeps it: v + 0x800000,
// little-endian, b3 = 0.
std::array<quint8, 4> KomorkaAmplitudy(qint32 v);
// Amplitude k: its cell by order 19 confirmed by the echo, the change mark
// 0x55 in byte k + 2 of cell 7, the empty order. The amplitude itself is read
// back by the reading once the board's wait is over (CzekanaAmplituda).
WynikZapisuVexlor ZapiszNastAmplitudy(int k, const QString& tekst, qint32* wartosc = nullptr);

// An amplitude written and awaited at the re-read that ends the wait.
struct CzekanaAmplituda {
    int k = 0;
    qint32 wartosc = 0;
    int komorka() const;
};
// The re-read of cells 8 and 9: nullopt when the awaited amplitude holds;
// otherwise the failure (an unanswered read counts as a difference).
std::optional<WynikZapisuVexlor> SprawdzAmplitude(const CzekanaAmplituda& czekana, std::optional<qint32> odczytana);

// Calibration gas: byte 1 of cell 268 := code, then the cell read back (no
// empty order); confirmed only when it holds the code.
WynikZapisuVexlor ZapiszGazKalibracyjny(int kod);

// The corrections use the older board's writer (same cells and rules); the
// newer window's messages.
QString KluczSukcesuKorekcji(ircal::Korekcja k);

// --- calibration-point screen -----------------------------------------------

// Hypothetical data: every row ticked, gases 0 .. full range in tenths (per
// cent / 10000), the fixed signal table in "# ### ##0".
ircal::WierszePunktow PodstawDigsVexlor(int deltaPPM, int jednostka);

// The eleven rows emptied: unticked, all texts "".
ircal::WierszePunktow PusteWiersze();

// gPunktyWej from the rows and gX2Odniesienia from X2 of row 1 (a whole
// number; group blanks belong to it). False, with nothing changed, when that
// text is not a number.
bool PrzygotujPunktyWej(const ircal::WierszePunktow& wiersze, ircal::StanIrcal& s = ircal::stan);

// The run-time failure CALIBRATE shows when X2 of row 1 is not a number.
core::Blad BladKonwersji();

} // namespace vx::irboards
