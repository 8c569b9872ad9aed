/*
 * Converts between a cell's bytes, low byte first, and numbers or dates; signed values are stored
 * with an offset of half the range, so the bytes themselves hold no sign.
 */
#include "ircal/eemap.h"

namespace vx::ircal {

namespace {
const QDate kDzienZero(1899, 12, 30);
}

int SlowoU16(const BajtyKomorki& b) { return b[0] + 256 * b[1]; }

int WartoscO16(const BajtyKomorki& b) { return SlowoU16(b) - 32768; }

qint32 WartoscO24(const BajtyKomorki& b) { return b[0] + 256 * b[1] + 65536 * b[2] - 8388608; }

std::optional<BajtyKomorki> KomorkaO24(qint32 wartosc, quint8 b3)
{
    if (wartosc < -8388608 || wartosc > 8388607)
        return std::nullopt;
    // The offset moves the value into 0..16777215, exactly three bytes: -1 becomes 8388607, stored
    // as FF FF 7F.
    const quint32 w = static_cast<quint32>(wartosc + 8388608);
    return BajtyKomorki{static_cast<quint8>(w & 0xFF), static_cast<quint8>((w >> 8) & 0xFF),
                        static_cast<quint8>((w >> 16) & 0xFF), b3};
}

std::optional<BajtyKomorki> KomorkaKrzywej(qint32 sygnal)
{
    if (sygnal < kMinSygnalKrzywej || sygnal > kMaksSygnalKrzywej)
        return std::nullopt;
    return KomorkaO24(sygnal, 0);
}

QDate DataZNumeruDnia(int dzien) { return kDzienZero.addDays(dzien); }

int NumerDnia(const QDate& data) { return static_cast<int>(kDzienZero.daysTo(data)); }

} // namespace vx::ircal
