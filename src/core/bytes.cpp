/*
 * Splits numbers into frame bytes and joins them again. Bajt0 to Bajt3 share Calkowita, which
 * rounds the caller's variable in place before a byte is cut out. The offset functions add a
 * constant before splitting and subtract it after joining, so signed values travel as unsigned
 * ones.
 */
#include "core/bytes.h"

#include <cmath>

namespace vx::core {

double ZaokraglijDoParzystej(double x)
{
    const double dol = std::floor(x);
    const double reszta = x - dol;
    if (reszta > 0.5)
        return dol + 1;
    if (reszta < 0.5)
        return dol;
    // An exact half goes to the even side: -1.5 has floor -2, which is even, so the result is -2.
    return std::fmod(dol, 2.0) == 0 ? dol : dol + 1;
}

namespace {
quint32 Calkowita(double& x)
{
    x = ZaokraglijDoParzystej(x);
    // Goes through a signed 64-bit value because converting a negative double straight to unsigned
    // is undefined; -1 becomes 0xFFFFFFFF.
    return static_cast<quint32>(static_cast<qint64>(x));
}
} // namespace

quint8 Bajt0(double& x) { return static_cast<quint8>(Calkowita(x) & 0xFF); }
quint8 Bajt1(double& x) { return static_cast<quint8>((Calkowita(x) >> 8) & 0xFF); }
quint8 Bajt2(double& x) { return static_cast<quint8>((Calkowita(x) >> 16) & 0xFF); }
quint8 Bajt3(double& x) { return static_cast<quint8>((Calkowita(x) >> 24) & 0xFF); }

quint8 StarszyBajt(int v) { return static_cast<quint8>((v >> 8) & 0xFF); }
quint8 MlodszyBajt(int v) { return static_cast<quint8>(v & 0xFF); }

quint8 Bity(unsigned v, int start, int count)
{
    if (start < 0 || start > 31 || count <= 0)
        return 0;
    const unsigned pole = v >> start;
    // Shifting by 32 is undefined, hence the separate full mask. Bity(0xB4, 4, 3) shifts to 0xB,
    // masks with 7 and gives 3.
    const unsigned maska = count >= 32 ? ~0u : ((1u << count) - 1);
    return static_cast<quint8>(pole & maska);
}

Bajty16 DoOffset16(int wartosc)
{
    const int raw = wartosc + kOffset16;
    return {static_cast<quint8>(raw & 0xFF), static_cast<quint8>((raw >> 8) & 0xFF)};
}

int ZOffset16(quint8 lo, quint8 hi) { return lo + 256 * hi - kOffset16; }

std::optional<int> WartoscOffset16(quint8 lo, quint8 hi)
{
    if (lo == 0 && hi == 0)
        return std::nullopt;
    return ZOffset16(lo, hi);
}

Bajty24 DoOffset24(int wartosc)
{
    const int raw = wartosc + kOffset24;
    return {static_cast<quint8>(raw & 0xFF), static_cast<quint8>((raw >> 8) & 0xFF),
            static_cast<quint8>((raw >> 16) & 0xFF)};
}

int ZOffset24(quint8 b0, quint8 b1, quint8 b2) { return b0 + 256 * b1 + 65536 * b2 - kOffset24; }

std::optional<int> WartoscOffset24(quint8 b0, quint8 b1, quint8 b2)
{
    if (b0 == 0 && b1 == 0 && b2 == 0)
        return std::nullopt;
    return ZOffset24(b0, b1, b2);
}

} // namespace vx::core
