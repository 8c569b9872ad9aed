#pragma once
// The analog-input board (module types 128..143) without widgets: its eight
// channels' cells, the enable rule of its window, the read of everything the
// window shows, the texts of its 2-s reading, the channel switch and the
// hand-written table of references and calibration signals. The window
// (boards/ui/sensana.h) shows what these return.

#include "boards/boardwindow.h"
#include "boards/channelblock.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace vx::boards::ana {

inline const QString kNazwaOknaAna = QStringLiteral("frmSensAna");

inline constexpr int kKanaly = 8;
// The live value of a channel: RAM (order 17, area 1), b0..b2 + 0x800000.
constexpr int AdresWartosci(int kanal) { return 1400 + 4 * kanal; }

// Block fields of this board.
namespace Pola {
inline constexpr PoleBloku Stan{0, 0, Kodowanie::Bajt, 0, 255};           // 1 on, 255 off
inline constexpr PoleBloku Referencja = PolaBloku::Referencja1;          // x 100
inline constexpr PoleBloku Sygnal = PolaBloku::Sygnal1;                  // signal at calibration
} // namespace Pola

// The on/off byte written for a ticked and an unticked box; 1..254 reads as on.
constexpr quint8 BajtStanu(bool wlaczony) { return wlaczony ? 1 : 255; }
constexpr bool KanalWlaczony(quint8 b0) { return b0 >= 1 && b0 <= 254; }

// --- enable rule --------------------------------------------------------------

// This window's own rule: the live boxes and txtUsred follow measuring, every
// command (Command1 too) and channel box follows the busy flag, the progress
// bar shows while busy.
// The board windows' rule; reading boxes: txtSygnalWuV, Text2, txtWynik,
// txtUsred; commands: cmdKal/cmdZeruj/cmdUsun, Check1, Command1, 2, 5, 6, 7, 8, 9.
struct AktywnoscAna : AktywnoscOkna {
    bool pasek = false; // ProgressBar1 visible
};
AktywnoscAna RegulaAktywnosciAna(bool timerWlaczony, bool zajety);

// --- texts ----------------------------------------------------------------------

// RefSig: reference x 100 + 32768 of b0..b1, "# ### ##0.00".
QString TekstReferencji(const BajtyKomorki& bajty);
// Text7 / Text3: a 24-bit value + 0x800000, "# ### ##0".
QString TekstWartosci24(quint8 b0, quint8 b1, quint8 b2);

using BajtyOdpowiedzi = std::array<quint8, 6>; // reply bytes 1..6

struct OdczytKanalu {
    QString sygnal; // txtSygnalWuV: order 1 bytes 1..3, "0"
    QString druga;  // Text2: order 1 bytes 4..5 - 32768, plain decimal
    QString wynik;  // txtWynik: order 2 bytes 1..2, hundredths "0.00"; "---" for 0, 0
};
OdczytKanalu DekodujKanal(const BajtyOdpowiedzi& sygnal, const BajtyOdpowiedzi& wynik);

// --- the board as read ------------------------------------------------------------

struct KanalAna {
    std::optional<bool> wlaczony;
    std::optional<qint32> zakres;
    std::optional<QString> referencja;
    std::optional<QString> sygnal;
    std::optional<QString> wartosc; // live value from the RAM
    std::optional<quint8> czas;     // averaging seconds
};

struct OdczytAna {
    std::optional<quint8> wersjaGlowna, wersjaPodrzedna;
    std::optional<QString> numerSeryjny;
    std::array<KanalAna, kKanaly> kanaly{};
    bool kompletny = false;
    bool laczeZerwane = false; // an exchange failed; the transport has told the user
};

// Identification, serial number, then per channel: on/off, range, reference,
// calibration signal, live value, averaging time. Ends at the first failed
// exchange, and when `dalej` says no after the on/off cell, the range cell,
// the signal cell and the live value (measuring was stopped meanwhile).
OdczytAna CzytajPlyte(const std::function<bool()>& dalej);

// The live value of a channel (RAM), as Text3 shows it; nullopt when the
// exchange failed.
std::optional<QString> CzytajWartosc(int kanal);

// --- channel switch -------------------------------------------------------------------

// Writes the on/off byte into b0 of the channel's first cell, the empty
// order, and reads the cell back. True only when every exchange was answered
// and the cell holds the byte.
bool ZapiszStanKanalu(int kanal, bool wlaczony);

// --- the table by hand -------------------------------------------------------------------

struct WpisTabeli {
    qint32 referencja = 0; // x 100
    qint32 sygnal = 0;
};

// Every channel's reference (-327.68..327.67) and signal
// (-8388608..8388607), read as the boxes show them (group blanks, the
// regional separator or "."); nullopt with the first bad channel in
// `zlyKanal`.
std::optional<std::array<WpisTabeli, kKanaly>> SprawdzTabele(const std::array<QString, kKanaly>& referencje,
                                                             const std::array<QString, kKanaly>& sygnaly,
                                                             int* zlyKanal = nullptr);

struct WynikTabeli {
    QList<int> niepotwierdzone; // channels whose cells were not read back as written
    bool laczeZerwane = false;
};

// For each channel: the reference (order 18 into +2), the signal (order 18
// into +5 b0-b1, order 16 into b2); after channel 7 one empty order; then
// every written cell read back. Stops at the first failed exchange: every
// channel not yet read back equal is named.
WynikTabeli ZapiszTabele(const std::array<WpisTabeli, kKanaly>& tabela);

} // namespace vx::boards::ana
