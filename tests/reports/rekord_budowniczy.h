#pragma once
// Hand-built report records for the tests: fields set byte by byte, the rest
// left zero as in an empty record.

#include "reports/reportrecord.h"

#include <QByteArray>

#include <array>
#include <initializer_list>

namespace vx::test {

class BudowniczyRekordu {
public:
    BudowniczyRekordu& bajt(int offset, quint8 v)
    {
        m_r.bajty[static_cast<size_t>(offset)] = v;
        return *this;
    }
    BudowniczyRekordu& bajty(int offset, std::initializer_list<quint8> v)
    {
        for (quint8 b : v)
            bajt(offset++, b);
        return *this;
    }
    // Time stamp in stored order: second, minute, hour, day, month, year - 2000.
    BudowniczyRekordu& czas(quint8 s, quint8 m, quint8 h, quint8 d, quint8 mies, quint8 r)
    {
        return bajty(reports::pole::ZnacznikCzasu, {s, m, h, d, mies, r});
    }
    BudowniczyRekordu& serialZnaki(const char (&znaki)[9])
    {
        for (int i = 0; i < 8; ++i)
            bajt(reports::pole::SerialNo + i, static_cast<quint8>(znaki[i]));
        return *this;
    }
    // Raw bytes of value slot j, low byte first.
    BudowniczyRekordu& slot(int j, quint8 lo, quint8 hi) { return bajty(reports::pole::WartosciRaportu + 2 * j, {lo, hi}); }
    // A present value of slot j.
    BudowniczyRekordu& wartosc(int j, int v)
    {
        const int raw = v + 32768;
        return slot(j, static_cast<quint8>(raw & 0xFF), static_cast<quint8>(raw >> 8));
    }

    reports::RekordRaportu rekord() const { return m_r; }
    reports::RekordRaportuV2 rekordV2() const { return reports::RekordRaportuV2(m_r); }
    QByteArray dane() const
    {
        return QByteArray(reinterpret_cast<const char*>(m_r.bajty.data()), reports::kRozmiarRekordu);
    }

private:
    reports::RekordRaportu m_r;
};

} // namespace vx::test
