#pragma once
// NTC temperature channels of both IR board generations without their
// widgets: the channel blocks, the settings read, one live reading, the
// typed reference and the calibrate, default and sensor-type sequences with
// their checks. Every exchange goes to the selected module.

#include "link/transport.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace vx::irboards {

// One sensor channel and its settings block (cell 256 + 16 x channel).
struct KanalNTC {
    quint8 kanal = 9;
    int blok = 400;
    int komorkaTypu() const { return blok; }
    int komorkaOdniesienia() const { return blok + 2; }
    int komorkaSygnalu() const { return blok + 5; }
    int komorkaZera() const { return blok + 9; }
};

inline constexpr KanalNTC kNTCStarszy{9, 400};
inline constexpr KanalNTC kNTC1{2, 288};
inline constexpr KanalNTC kNTC2{3, 304};

// Stored defaults of the newer board: 2700 Ohm and 540000 uV.
inline constexpr quint8 kDomyslneOdniesienie[4] = {140, 138, 0, 0};
inline constexpr quint8 kDomyslnySygnal[4] = {96, 61, 136, 0};
// Fifth parameter byte of order 20 where the sequence carries it.
inline constexpr quint8 kZnacznikRozkazu20 = 80;

struct NastawyNTC {
    qint32 WartoscOdniesienia = 0; // Ohm
    qint32 SygnalOdniesienia = 0;  // uV
    quint8 TypNTC = 0;             // byte 1 of the type cell (newer board)
    bool odczytane = true;         // every read got its reply
    // Each value's own read got its reply (the older board has no type cell).
    bool typZnany = false;
    bool odniesienieZnane = false;
    bool sygnalZnany = false;
    bool operator==(const NastawyNTC&) const = default;
};

// "PT1000" for type 1, else "NTC640".
QString PodpisTypuNTC(quint8 typ);
// The value the type button writes: 1 after 0, 0 after anything else.
quint8 NastepnyTypNTC(quint8 typ);

// The older board's read: cells 402 and 405 with silent replies (bytes 255
// where none came).
NastawyNTC CzytajNastawyNTCStarsze();
// The newer board's read of one channel: type, reference and signal cells.
NastawyNTC CzytajNastawyNTC(const KanalNTC& k);
// A read taken over the settings held before: a value whose read got no
// reply keeps the one held (its flag stays down, so it is not shown anew).
NastawyNTC PrzyjmijNastawyNTC(const NastawyNTC& poprzednie, NastawyNTC odczytane);

// One live reading as the boxes show it; a part whose exchange failed is
// left out (its boxes keep their text).
struct OdczytNTC {
    std::optional<QString> sygnal;      // uV
    std::optional<QString> temperatura; // "#0.00", "---" for the raw -32768
    std::optional<QString> opor;        // Ohm, "#0"
};
QString TekstTemperaturyNTC(quint8 b1, quint8 b2);
QString TekstOporuNTC(quint8 b3, quint8 b4);
QString TekstSygnaluNTC(quint8 b1, quint8 b2, quint8 b3);
// Orders 1 and 2 on the channel (waited for only while gZajety is raised).
OdczytNTC OdczytajKanalNTC(quint8 kanal);

// A typed reference resistance: a number that rounds (halves to even) into
// -32768..32767; nothing otherwise.
std::optional<int> WpisOdniesieniaNTC(const QString& tekst);

// What a sequence could not confirm: its cells and orders (empty: all of it
// verified).
struct BrakiNTC {
    QList<int> komorki;
    QList<int> rozkazy;
    link::ZebraneBledy bledy; // the transport's messages of the sequence, counted
    bool puste() const { return komorki.isEmpty() && rozkazy.isEmpty(); }
    // Nothing to say: all verified and no trouble on the link.
    bool bezUwag() const { return puste() && bledy.bezBledow(); }
};
// The message lines naming them, then what went wrong on the link.
QString TekstBrakowNTC(const BrakiNTC& braki);

// Calibration at `opor` Ohm: order 6, the zero cell cleared by order 19
// (echo compared), order 20 (80 in its fifth byte when `znacznik20`).
BrakiNTC KalibrujKanalNTC(const KanalNTC& k, int opor, bool znacznik20);
// The newer board's defaults into the reference and signal cells (echoes
// compared), then order 20 with 80.
BrakiNTC ZapiszDomyslneNTC(const KanalNTC& k);
// Order 0 with its reply; a failure is added to `braki`.
void RozkazPustyNTC(BrakiNTC& braki);
// The cells of a read that follows: the defaults and the type byte must
// read back as written.
void SprawdzDomyslneNTC(const NastawyNTC& odczytane, BrakiNTC& braki, const KanalNTC& k);
// Byte 1 of the type cell := typ (order 16, no order 0).
BrakiNTC ZapiszTypNTC(const KanalNTC& k, quint8 typ);
void SprawdzTypNTC(const NastawyNTC& odczytane, quint8 typ, BrakiNTC& braki, const KanalNTC& k);

} // namespace vx::irboards
