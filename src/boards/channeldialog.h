#pragma once
// frmTypElch without its widgets: the decimal-point list, the gas options,
// the caption key, the checks of the boxes and the verified writes of one
// toxic channel on the electrochemical layout (channels 0..5) and the
// multi-sensor layout (Tox0 = 6, Tox1 = 7). The dialog reads its controls,
// calls these and shows what they return.

#include "boards/channelblock.h"
#include "link/transport.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace vx::boards {

inline const QString kNazwaDialoguKanalu = QStringLiteral("frmTypElch");

// The five items of Combo1, in order (index 0 = KodDP 255, k = KodDP k - 1).
QStringList PozycjeDP();
// List index of a stored KodDP; -1 (no selection) for a code without an item.
int IndeksDP(quint8 kod);
// KodDP of a list index; nullopt for no selection.
std::optional<quint8> KodDPZIndeksu(int indeks);

// Gas options: Option1(0..8) = codes 9..17, Option1(9) = 255 ("---"),
// Option1(36) = 45 ("HF").
inline constexpr int kOpcjaWylaczony = 9;
inline constexpr int kOpcjaHF = 36;
quint8 KodGazuOpcji(int indeks);
// The option a stored code selects when the dialog reads the board: 10..17
// and 45 only; -1 keeps the opener's selection.
int OpcjaGazuOdczytu(quint8 kod);
// The option the electrochemical opener selects from its memory copy:
// 255 -> 9, 9..17 -> code - 9, 45 -> 36, else -1.
int OpcjaGazuOtwarcia(quint8 kod);

// "frmTEL_001DRX" for the device types "DRX" and "TESSARIC S1", else "frmTEL_001".
QString KluczTytuluKanalu(const QString& typUrzadzenia);

// --- checks -------------------------------------------------------------------

// The texts of the boxes as typed.
struct WpisKanalu {
    QString zeroShift; // Text1
    QString so2;       // Text2
    QString no;        // Text3
    QString zakres;    // Text4
    QString co;        // Text5
    int indeksDP = -1; // Combo1
};

struct WartosciKanalu {
    qint32 zeroShift = 0;
    qint32 so2 = 0;
    qint32 no = 0;
    qint32 zakres = 0;
    qint32 co = 0;
    quint8 dp = 0;
};

// A refused box: the message is the first key's text, a line feed and the second's.
struct BladWpisu {
    QString klucz1;
    QString klucz2;
    bool operator==(const BladWpisu&) const = default;
};

// Every box checked before anything is written: each must begin with a
// number, "." the decimal point ("1,5" reads 1), (Text1, Text2, Text3, Text4,
// Text5 in that order), then the range
// -32768..32767, SO2 and NO 0..2000, CO 0..32000, zero shift 0..255 (each
// rounded half to even), then a decimal point from the list.
std::variant<WartosciKanalu, BladWpisu> SprawdzWpisKanalu(const WpisKanalu& wpis);

// --- writes -------------------------------------------------------------------

enum class PoleKanalu { Zakres, ZeroShift, SO2, NO, CO, Jednostka, DP, Gaz, RozkazPusty };
// The name added to "TxtMsg_074": " (Range)", " (Zero shift)", " (SO2)",
// " (NO)", " (CO)", " (Unit)", " (DP)"; nothing for the gas and order 0.
QString OpisPolaKanalu(PoleKanalu pole);

struct ZapisKanalu {
    int kanal = 0;
    bool multi = false;          // multi-sensor layout (opener "frmSensMulti")
    WartosciKanalu wartosci;
    quint8 jednostka = 0;        // 0 ppm, 1 %
    std::optional<quint8> gaz;   // no gas option selected: nullopt
};

struct WynikZapisuKanalu {
    std::optional<PoleKanalu> blad; // first write that did not verify
    bool gazZapisany = false;       // a gas code was written (and verified)
    link::ZebraneBledy bledy;       // the transport's messages, counted
    bool udany() const { return !blad; }
};

// ZapiszTypGazuDoEEPROM: byte 0 of the channel's block (order 16), read
// back; gTypGazu takes the byte read back when it came. True when verified.
bool ZapiszTypGazuDoEEPROM(quint8 gaz, int kanal);

// The writes of Save in the layout's order, each verified by its read-back
// (no order 0 between): the range, then on the multi-sensor layout zero
// shift, SO2, NO, CO (cells 60, 18, 19, 20), unit, decimal point, gas (no
// gas: order 0); on the electrochemical layout zero shift (cell 60 + ch),
// unit, CO correction (block +11), decimal point, gas (HF too), order 0.
// The memory copies take each value read back; the first write that does
// not verify (a time-out included) stops it. Quiet: the transport's messages
// are counted into `bledy` for the one failure box.
WynikZapisuKanalu ZapiszNastawyKanalu(const ZapisKanalu& zapis);

} // namespace vx::boards
