#pragma once
// frmSensTemp without its widgets: the temperature board's rows, cells and
// the texts of its read and its 2-s tick. The window runs the exchanges and
// shows what these return.

#include "boards/channelblock.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace vx::boards {

inline const QString kNazwaOknaTemp = QStringLiteral("frmSensTemp");

// Board-wide averaging time (b0).
constexpr int kKomorkaCzasuPlytyTemp = 0;
// The live zero of channel i: RAM (order 17, area 1) from this address, b0..b2.
constexpr int AdresZeraKanalu(int kanal) { return 1400 + 4 * kanal; }

// Channels 4..7: resistance sensors, references in tenths of an ohm.
constexpr bool KanalRezystancyjny(int kanal) { return kanal >= 4 && kanal <= 7; }
constexpr int MnoznikReferencjiTemp(int kanal) { return KanalRezystancyjny(kanal) ? 10 : 1; }

// "THC0".."THC3", "PTC0".."PTC3", "---".
QString NazwaWierszaTemp(int kanal);
// Unit of the reference: "uV", "ohm", "---".
QString JednostkaReferencjiTemp(int kanal);

// "Module software version: " & major & "." & minor.
QString TekstWersjiModulu(quint8 glowna, quint8 podrzedna);

// RefSig(i) from the bytes of cell 258 + 16 i: whole for 0..3 and 8..9,
// tenths as a plain regional number for 4..7.
QString TekstReferencjiTemp(int kanal, const BajtyKomorki& bajty);

// Text3(i): the zero of reply bytes 1..3, "# ### ##0".
QString TekstZeraKanalu(quint8 b1, quint8 b2, quint8 b3);

// Reply bytes 1..6 of one order.
using BajtyOdpowiedziPlyty = std::array<quint8, 6>;

// What one channel of the tick shows.
struct OdczytKanaluTemp {
    QString sygnal;   // txtSygnalWuV: order 1 bytes 1..3, "0"
    QString druga;    // Text2: order 1 bytes 4..5 - 32768
    QString wynik;    // txtWynik: order 2 bytes 1..2 - 32768, tenths "0.0"; "---" for 0, 0
    QString rezystancja; // txtWynikAux (channels 4..7): order 2 bytes 3..4, tenths "0.0"
};
QString TekstSygnaluTemp(const BajtyOdpowiedziPlyty& sygnal);
QString TekstDrugiejTemp(const BajtyOdpowiedziPlyty& sygnal);
QString TekstWynikuTemp(const BajtyOdpowiedziPlyty& wynik);
QString TekstRezystancjiTemp(const BajtyOdpowiedziPlyty& wynik);

} // namespace vx::boards
