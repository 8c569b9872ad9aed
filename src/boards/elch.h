#pragma once
// The electrochemical board (module types 32..47): its cells, the read of
// its settings, the checks of what the user typed and the settings writes of
// its window, each confirmed by the board.

#include "boards/channelblock.h"
#include "link/transport.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::boards::elch {

inline constexpr int kKanaly = 7;         // Tox1..Tox6 and the NTC channel
inline constexpr int kKanalyGazowe = 6;
inline constexpr int kKanalNTC = 6;
inline constexpr int kElementyMacierzy = 36; // 6 x 6, row k / 6, column k % 6
inline constexpr int kWierszeMacierzy = 6;

// Cells outside the channel blocks.
inline constexpr int kKomorkaFlagiPredkosci = 0; // b1: 0 = 19200, 1 = 38400
inline constexpr int kBajtFlagiPredkosci = 1;
inline constexpr int kKomorkaZeroShift = 60;     // + channel, b0
inline constexpr int kKomorkaMacierzy = 70;      // + element

// The NTC preset's cells: reference 1000 and 200000 uV at the calibration point.
inline constexpr int kKomorkaReferencjiNTC = KomorkaPola(kKanalNTC, PolaBloku::Referencja1); // 354
inline constexpr int kKomorkaSygnaluNTC = KomorkaPola(kKanalNTC, PolaBloku::Sygnal1);        // 357

// The version from which the board has the sixth matrix row and column.
inline const QString kWersjaSzostegoWiersza = QStringLiteral("20.7");
bool MaSzostyWiersz(int glowna, int podrzedna);

// A result shown by its decimal-point code: 255 (or -1) ten times larger,
// 1..3 that many decimals, any other code the plain value.
QString FormatujWgDP(int kodDP, int wartosc);

// Decoded replies of the measuring cycle (reply bytes gOdp): the signal of
// order 1 in uV, the result text of order 2 by the channel's decimal-point
// code ("---" when both bytes are 0), and the NTC channel's resistance in ohm
// that order 2 carries in bytes 3..4.
using BajtyOdpowiedzi = std::array<quint8, 8>;
int SygnalZOdpowiedzi(const BajtyOdpowiedzi& odp);
QString WynikZOdpowiedzi(const BajtyOdpowiedzi& odp, int kodDP);
int RezystancjaZOdpowiedzi(const BajtyOdpowiedzi& odp);

// A gas name that stands for no gas ("???" unknown code, "---" channel off).
bool BezGazu(const QString& nazwaGazu);

// --- the board's settings as read -------------------------------------------

struct KanalElch {
    std::optional<quint8> gaz, jednostka, dp; // cell +0: b0, b2, b3
    std::optional<quint8> zeroShift;          // cell 60 + ch
    std::optional<quint8> czasUsredniania;    // cell +12 b0
    std::optional<int> zero;                  // +9
    std::optional<int> referencja;            // +2
    std::optional<int> sygnalKalibracji;      // +5, channels 5 and 6
};

struct OdczytElch {
    std::array<KanalElch, kKanaly> kanaly;
    std::optional<quint8> wersjaGlowna, wersjaPodrzedna;
    std::array<std::optional<int>, kElementyMacierzy> macierz;
    std::optional<quint8> flagaPredkosci;
    std::optional<QString> numerSeryjny;
    bool kompletny = false; // every exchange answered

    bool szostyWiersz() const;
};

// The board's settings in the window's order: the channel blocks, and
// unless `czesciowy` the identification, zeros, references, matrix, baud
// flag and serial number. Stops at the first exchange that failed (the
// transport has told the user); what was not read stays empty.
OdczytElch CzytajPlyte(bool czesciowy);

// --- checks of typed numbers -------------------------------------------------

inline constexpr int kMinElement = -0x800000;
inline constexpr int kMaxElement = 0x7FFFFF;

// A box text as a whole number within [min, max]: blanks between digit
// groups allowed, a fraction rounded half to even; nullopt for anything else.
std::optional<int> LiczbaZPola(const QString& tekst, int minimum, int maksimum);

// --- writes ------------------------------------------------------------------

struct ZapisKomorki {
    int komorka = 0;
    quint32 wartosc = 0; // b0..b3 little-endian
};

// Standard gas: the 36 matrix cells (diagonal 30000, 300000 for a row
// without gas, 0 elsewhere) and the references of channels 0..5 (100, or 10
// without gas), in that order.
QList<ZapisKomorki> PlanWzorcaGazowego(const std::array<QString, kKanalyGazowe>& nazwyGazow);
// The NTC reference: 1000 into cell 354, 200000 uV into cell 357.
QList<ZapisKomorki> PlanWzorcaNTC();
// The matrix from its 36 box texts (element k = row k / 6, column k % 6);
// nullopt with `zlyElement` set at the first box that is not a whole number
// within the 24-bit range.
std::optional<QList<ZapisKomorki>> PlanMacierzy(const std::array<QString, kElementyMacierzy>& teksty,
                                                int* zlyElement = nullptr);

// Writes the cells in order, each confirmed by its echo, then reads back the
// cells an echo cannot prove (matrix cells often hold the same bytes, so an
// echo alone could be an earlier cell's). Quiet: the transport's messages are
// counted for the one message. The cells not proven to hold their bytes;
// after a failed exchange the rest are not written and count as failed.
struct WynikPlanu {
    QList<int> nieudane;
    bool laczeZerwane = false;
    link::ZebraneBledy bledy;
    bool udany() const { return nieudane.isEmpty(); }
};
WynikPlanu ZapiszPlan(const QList<ZapisKomorki>& plan);
// The one message naming the cells that failed, with the link's counts.
void PokazNieudane(const WynikPlanu& wynik, const QString& tytul);

// --- channel orders ------------------------------------------------------------

// Order 6 with the channel's reference; nothing is sent when the text is not
// a reference value (its message names the channel). True when the board answered.
bool Kalibruj(int kanal, const QString& referencja, const QString& nazwaKanalu);
// Order 5 [ch, 0x00, 0x80] or order 20, then the channel's zero read back
// from cell +9; nullopt when an exchange failed.
std::optional<int> Zeruj(int kanal);
std::optional<int> UsunKalibracje(int kanal);

// Byte 1 of cell 0 written, read back and followed by the empty order. The
// flag read back (nullopt when the read-back failed); `zweryfikowana` tells
// whether it holds the value written.
std::optional<quint8> ZmienFlagePredkosci(quint8 flaga, bool* zweryfikowana);

} // namespace vx::boards::elch
