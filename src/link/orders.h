#pragma once
// The common module orders, sent to the selected module (AdresModulu) with
// the reply length chosen by AdresBezposredni (7 direct, 9 through the CPU),
// and the EEPROM cell access. Every wrapper that waits leaves its outcome in
// gOffLine and gOdp (all 255 after a failed wait).

#include <QString>
#include <QtGlobal>

namespace vx::link {

// Empty order 0; waited for unless `bezCzekania`.
void Rozkaz0(bool bezCzekania = false);
// Empty order 0, always waited for.
void WyslijRozkaz0();
// Signal (1) and result (2) readings of a channel: waited for only while
// gZajety is raised; otherwise the reply stays in the input.
void Rozkaz1(quint8 kanal);
void Rozkaz2(quint8 kanal);
// Zeroing with a 16-bit value (callers pass 32768).
void Rozkaz5(quint8 kanal, qint32 wartosc);
// Calibration orders with a reference value sent as value + 32768.
void Rozkaz6(quint8 kanal, qint32 wartosc);
void Rozkaz7(quint8 kanal, qint32 wartosc);
void Rozkaz8(quint8 kanal, qint32 wartosc);
// Removal of a channel's calibration.
void Rozkaz20(quint8 kanal);
// Identification (order 9); the caller reads gOdp(1..4).
void CzytajIdentyfikacje();

// EEPROM cells of the selected module.
void CzytajEE(int komorka);                           // fills gSlowoEE(1..4)
void ZapiszBajtEE(int komorka, quint8 indeks, quint8 wartosc);
void ZapiszPolSlowaEE(int komorka, quint8 indeks, quint8 pierwszy, quint8 drugi);
void ZapiszSlowoEE(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3); // echo in gOdp(3..6)

// Serial number of the module in cell 3, as 8 digits.
QString CzytajNumerSeryjny();
// Writes and verifies the serial number; refuses anything but 0..99999999
// with its message. True only when the read-back matches.
bool ZapiszNumerSeryjny(const QString& numer);

// CPU option flag (bank 18, 0x023E bit 2): 1 or 0; 0 while offline.
quint8 CzytajOpcjeCPU(bool cichy);

} // namespace vx::link
