#pragma once
// Order codes of the analyzer's protocol, one place for every sender.

#include <QtGlobal>

namespace vx::link {

// Module orders (to addresses 1..16).
inline constexpr quint8 kRozkazPusty = 0;
inline constexpr quint8 kRozkazSygnalu = 1;
inline constexpr quint8 kRozkazWyniku = 2;
inline constexpr quint8 kRozkazStanu = 4;
inline constexpr quint8 kRozkazZerowania = 5;
inline constexpr quint8 kRozkazKalibracji = 6;
inline constexpr quint8 kRozkazKalibracji7 = 7; // further calibration steps of the multi-sensor board
inline constexpr quint8 kRozkazKalibracji8 = 8;
inline constexpr quint8 kRozkazIdentyfikacji = 9;
inline constexpr quint8 kRozkazTestuWyjscia = 10;
inline constexpr quint8 kRozkazZapisuBajtuEE = 16;
inline constexpr quint8 kRozkazOdczytuEE = 17;
inline constexpr quint8 kRozkazZapisuDwochBajtowEE = 18;
inline constexpr quint8 kRozkazZapisuKomorkiEE = 19;
inline constexpr quint8 kRozkazUsunieciaKalibracji = 20;

// A whole-cell write the module did not take: this mark in reply byte 4 of
// order 19, where the echo of b1 stands otherwise.
inline constexpr quint8 kZnacznikNieprzyjetegoZapisu = 0xA2;

// Areas of the read order: EEPROM cell, module RAM, the second live area,
// the thermostat block.
inline constexpr quint8 kObszarEE = 0;
inline constexpr quint8 kObszarRAM = 1;

// CPU orders (address 0).
inline constexpr quint8 kRozkazRestartu = 0;
inline constexpr quint8 kRozkazOdczytuWynikow = 1;
inline constexpr quint8 kRozkazOdczytuPamieci = 3;
inline constexpr quint8 kRozkazZapisuBajtu = 4;
inline constexpr quint8 kRozkazZapisuBloku = 5;
inline constexpr quint8 kRozkazPrzedZapisem = 7;
inline constexpr quint8 kRozkazPrzekazania = 0x0A; // carries a module order through the CPU

} // namespace vx::link
