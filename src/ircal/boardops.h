#pragma once
// The older IR board's window (frmSensIR2ch) without its widgets: the
// enabling rules, the texts of the settings display, the 2-s reading and
// its display, zeroing and removal of the zero, the three corrections and
// the checks and computation of CALIBRATE. The window reads its controls,
// calls these and shows what they return.

#include "ircal/irsettings.h"
#include "ircal/points.h"
#include "ircal/state.h"
#include "link/transport.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vx::ircal {

// Texts for controls of a window, by object name ("Text4", "Text9(0)").
using TekstyKontrolek = QList<QPair<QString, QString>>;

// --- enabling rules ---------------------------------------------------------

struct RegulyAktywnosci {
    QList<QPair<QString, bool>> kontrolki; // object name, enabled
    QString kluczCommand7;                 // caption key of start/stop
    bool command7Anuluj = false;           // Esc presses it
};

// UstalAktywnoscWFormie: the setting commands follow the busy flag (some
// only in service mode), the captures and live boxes the opposite.
RegulyAktywnosci UstalAktywnoscWFormie(bool trybSerwisowy, bool zajety);

// --- settings display -------------------------------------------------------

// "ppm" for 0, "%" for 1, "???" otherwise.
QString NazwaJednostkiIR(int jednostka);

// The power of ten of a decimal-point code on the old zero-gas scale: the
// code itself, except 255, which stands for tenfold values (-1).
int WykladnikDP(quint8 dp);
// Zero gas in ppm (new scale) from the firmware version: a minor version not
// 0 or a major version above 20.
bool NowaSkalaZeroGas(quint8 wersjaGlowna, quint8 wersjaPodrzedna);
// The zero gas as shown: the stored value on the new scale, else the stored
// value / 10^d as a plain regional number.
QString TekstZeroGas(qint32 zeroGas, bool nowaSkala, quint8 dp);
// Its unit: "ppm" on the new scale, else by the result unit.
QString JednostkaZeroGas(bool nowaSkala, quint8 jednostka);
// Label16: "(" zero shift x DeltaPPM / (zero shift + DeltaPPM) with one
// decimal "ppm)"; nothing when the sum is 0.
std::optional<QString> OpisZeroShift(qint32 zeroShift, qint32 deltaPPM);

// "Module software version: " with the board's version.
QString TekstWersjiModulu(const NastawyIR& n, bool odczytane);

// The settings boxes of the display from the record; "---" in every one of
// them when the settings could not be read.
TekstyKontrolek TekstyNastawIR(const NastawyIR& n, bool odczytane);

// --- the reading ------------------------------------------------------------

// Reply bytes 1..6 of one order.
using BajtyOdpowiedzi = std::array<quint8, 6>;

// The orders of one reading: nullopt where an order got no reply or was not
// sent (the reading was stopped before it).
struct OdczytSygnalowIR {
    std::optional<BajtyOdpowiedzi> sygnal0; // order 1, channel 0: X1
    std::optional<BajtyOdpowiedzi> wynik0;  // order 2, channel 0: result, normalised signal
    std::optional<BajtyOdpowiedzi> sygnal1; // order 1, channel 1: X2
    std::optional<BajtyOdpowiedzi> sygnal9; // order 1, channel 9: temperature channel
    std::optional<BajtyOdpowiedzi> wynik9;  // order 2, channel 9: temperature
};

// The five orders to the selected module (one address for all of them).
// `przerwij` is asked before each order; true ends the reading there. An
// order without reply ends it too.
OdczytSygnalowIR CzytajSygnalyIR(const std::function<bool()>& przerwij = {});

// The values shown at the previous reading (0 before the first).
struct PoprzednieSygnaly {
    qint32 x1 = 0;
    qint32 norm = 0;
    qint32 x2 = 0;
};

struct WidokOdczytu {
    TekstyKontrolek teksty;      // only the controls that change
    std::optional<qint32> x1;    // new gX1Biezacy
    std::optional<qint32> x2;    // new gX2Biezacy
};

// What the window shows of a reading. A signal whose three bytes are 0 shows
// "---" and leaves its change label and previous value, while the current X1
// and X2 still take its value; an order without reply changes nothing.
WidokOdczytu PokazOdczyt(const OdczytSygnalowIR& odczyt, PoprzednieSygnaly& poprzednie, quint8 dp,
                         quint8 jednostka);


// --- zeroing ----------------------------------------------------------------

// Order 5 for channel 0 with the reference 0 (sent as 32768), then order 0.
// True only when both got their replies.
bool Zerowanie();
// Order 20 for the channel, then order 0; true when both got their replies.
bool UsuwajZerowanie(quint8 kanal);

// --- corrections ------------------------------------------------------------

enum class Korekcja { CO2, CH4, O2 };

struct OpisKorekcji {
    int komorka;
    QString pytanie;     // fixed prompt of the input box
    QString tytul;       // fixed title
    QString kluczSukcesu;
    QString pole;        // the window's box
};
const OpisKorekcji& OpisKorekcjiIR(Korekcja k);

// The value shown for a correction (O2 negative).
qint32 PokazywanaKorekcja(Korekcja k, const NastawyIR& n);

enum class OcenaKorekcji {
    Pusta,     // empty answer or Cancel: nothing happens
    Dodatnia,  // O2 above 0: the warning, nothing written
    Odrzucona, // not a number, or out of range once rounded: nothing sent
    DoZapisu,
};
struct WpisKorekcji {
    OcenaKorekcji ocena = OcenaKorekcji::Pusta;
    double wartosc = 0; // the answer's number
};
// Checks an answer: the stored value (the O2 answer negated), rounded half to
// even, must lie in 0..65535.
WpisKorekcji OcenOdpowiedzKorekcji(Korekcja k, const QString& odpowiedz);
// The older window's check: as above, but the answer must be a whole number
// (O2: -65535..0, the others 0..65535); a fraction is refused before anything
// is written instead of being written rounded and reported as not written.
WpisKorekcji OcenCalkowitaKorekcje(Korekcja k, const QString& odpowiedz);

// The writer (ZapiszCO2CompDoEEPROM and its two siblings): the stored value
// (O2: the negation of `wartosc`) rounded, written into the correction's cell
// with write, order 0 and read-back. The record takes the value read back
// when the read-back came. True only when it equals the value wanted, so a
// fraction is written rounded and reported as not written.
bool ZapiszKorekcjeDoEEPROM(Korekcja k, double wartosc);

// --- CALIBRATE --------------------------------------------------------------

struct PrzebiegKalibracji {
    bool wierszeZmienione = false;  // sorted: the rows go back into the window
    std::optional<Fokus> fokus;     // the box at fault
    bool wykres = false;            // a table was computed: draw and show the chart
    bool obliczona = false;         // and it is a valid one
};

// The checks, the sort after its question, the rising test, the point
// records, the coverage question and the approximation, with their messages;
// the message of a failed approximation comes after the chart, from the
// window.
PrzebiegKalibracji SprawdzIPrzelicz(WierszePunktow& wiersze, Metoda metoda, const QString& tekstZakresu);

} // namespace vx::ircal
