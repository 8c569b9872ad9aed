#pragma once
// Splitting numbers into frame bytes, and the offset-binary encoding of
// signed values (raw 0 = no value).

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vx::core {

// Round to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double ZaokraglijDoParzystej(double x);

// Each rounds x in place (the caller's variable changes) and returns one byte
// of it. Meant for 0 to 2147483647; other values are taken modulo 2^32.
quint8 Bajt0(double& x);
quint8 Bajt1(double& x);
quint8 Bajt2(double& x);
quint8 Bajt3(double& x);

quint8 StarszyBajt(int v); // v \ 256 of a 16-bit value
quint8 MlodszyBajt(int v); // v Mod 256 of a 16-bit value

// The bit field of `count` bits beginning at bit `start`.
quint8 Bity(unsigned v, int start, int count);

// Offset-binary: signed 16-bit values travel as value + 32768, 24-bit ones as
// value + 0x800000, low byte first.
constexpr int kOffset16 = 32768;
constexpr int kOffset24 = 0x800000;

struct Bajty16 { quint8 lo; quint8 hi; };
Bajty16 DoOffset16(int wartosc);
int ZOffset16(quint8 lo, quint8 hi);                 // raw - 32768
std::optional<int> WartoscOffset16(quint8 lo, quint8 hi); // nullopt when raw is 0

struct Bajty24 { quint8 b0; quint8 b1; quint8 b2; };
Bajty24 DoOffset24(int wartosc);
int ZOffset24(quint8 b0, quint8 b1, quint8 b2);
std::optional<int> WartoscOffset24(quint8 b0, quint8 b1, quint8 b2);

// Text shown for an absent value.
inline const QString kBrakWartosci = QStringLiteral("---");

} // namespace vx::core
