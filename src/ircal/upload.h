#pragma once
// Moving a calibration into the IR board: the verified whole-cell write with
// its failure counter, the point uploads, the date and the curve uploads of
// both engines. Each cell is written by echo and repeated while the module
// echoes other bytes; a lost link ends the upload. The only box shown here is
// the counter's question (the caller may put its own); the caller reports
// the result.

#include "ircal/eemap.h"
#include "ircal/irsettings.h"
#include "ircal/state.h"
#include "link/transport.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vx::ircal {

// How an upload ended.
enum class StanWysylki {
    Zweryfikowana,  // every cell written and confirmed
    BrakOdpowiedzi, // an exchange failed (link offline, no reply, refused)
    Rozna,          // a byte write read back with another value
    Przerwana,      // the user stopped it at the counter's question
    Przepelnienie,  // the module engine's one-byte counter ran over (256th mismatch)
    NiePasuje,      // a value does not fit its cell: nothing of it was sent
};

struct WynikWysylki {
    StanWysylki stan = StanWysylki::Zweryfikowana;
    int zweryfikowane = 0;      // cells confirmed by this upload
    std::optional<int> komorka; // the cell it ended on
    bool ok() const { return stan == StanWysylki::Zweryfikowana; }
};

// Mismatches repeated without a word; from the next one on the counter's
// question comes before each repetition.
constexpr int kCichePowtorzenia = 20;
// The module engine counts in one byte: the mismatch after this one is its
// overflow.
constexpr int kMaksLicznikModulu = 255;

// Asked at each mismatch past the silent ones, with the counter: true stops
// the upload.
using PytanieOPrzerwanie = std::function<bool(int licznik)>;

// The counter's box: its digits followed by the engine's text, and whether to
// stop (Yes) or write the cell again (No). No icon, the program's title.
bool ZapytajOPrzerwanie(Silnik silnik, int licznik);

// The verified write of one upload call: one failure counter for all its
// cells, never reset while the object lives.
class ZapisZEchem {
public:
    ZapisZEchem(Silnik silnik, PytanieOPrzerwanie pytanie);

    // Writes the cell until its echo confirms it (link::ZapiszSlowoEEZEchem).
    StanWysylki Zapisz(int komorka, const BajtyKomorki& bajty);
    int licznik() const { return m_licznik; }

private:
    Silnik m_silnik;
    PytanieOPrzerwanie m_pytanie;
    int m_licznik = 0;
};

// Services the uploads use; empty members take the defaults (the counter box
// above, the main window's status bar).
struct UslugiWysylki {
    Silnik silnik = Silnik::Okno;
    PytanieOPrzerwanie pytanie;
    std::function<void(const QString&)> status;
};

// The main window's status text and refresh (nothing without a main window).
using link::OdswiezGlowne;
using link::UstawStatusGlowny;

// Points in use, 1..11 (index 0..10): the older window's ticks or the
// module's Aktywny flags.
using FlagiPunktow = std::array<bool, kLiczbaPunktow>;
FlagiPunktow FlagiZWierszy(const WierszePunktow& wiersze);

// True when every point (gas, X1, X2 of all eleven) fits its 24-bit cell and
// every computed curve row fits a curve cell; otherwise *komorka gets the
// first cell that would not hold its value.
bool DaneMieszczaSieWKomorkach(const StanIrcal& s, int* komorka = nullptr);

// OdeslijPunktyKalibracyjne(Factory): for i = 1..11 the gas cell (b3 0 in
// use, 255 not), the X1 and the X2 cell, each verified, from gPunktyKal
// fields 1, 2 and 7. The factory upload (cells 100.., 120.., 140..) copies
// each confirmed gas into field 5 and X1 into field 6. The first cell that
// fails ends it.
WynikWysylki OdeslijPunktyKalibracyjne(const UslugiWysylki& u, const FlagiPunktow& aktywne, bool fabryczne,
                                       StanIrcal& s = stan);

// The date cell (day number in b0-1), verified; the module engine then sets
// byte 0 of cell 5 to 0xAA and reads it back.
WynikWysylki OdeslijDateKalibracji(const UslugiWysylki& u, const QDate& data);

// OdeslijTabeleKalibracyjna(Factory): rows 0..255 of gTabKal column 2 into
// cells 768 + r (active) or 512 + r (factory), each verified, with the status
// text of each row; the confirmed value goes into column 3 or 4, then
// `poWierszu(r)` runs (the record file's row). The first row that fails ends
// it; the status bar shows "COM" and the port (older window) or TxtMDIG_043
// (module engine) at its end.
WynikWysylki OdeslijTabeleKalibracyjna(const UslugiWysylki& u, bool fabryczna, StanIrcal& s = stan,
                                       const std::function<void(int)>& poWierszu = {});

// Status text of a curve row being written.
QString TekstZapisuWiersza(bool fabryczna, int wiersz);
// The status text an engine leaves after its curve work.
QString TekstStatusuPoKrzywej(Silnik silnik);

} // namespace vx::ircal
