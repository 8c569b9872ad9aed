/*
 * Turns the stored bytes of a report record into numbers, dates, times and a serial text. Each
 * date or time function takes the six-byte stamp from the record, reads its bytes through one of
 * two BCD readers and formats the result. The tolerant reader gives a number for any byte, while
 * the strict one lets its caller choose a fallback. Nothing here keeps state or changes the
 * record.
 */
#include "reports/reportrecord.h"

#include "core/bytes.h"

namespace vx::reports {

int Obl2bt(const quint8* p) { return p[0] + 256 * p[1]; }

int Obl3bt(const quint8* p) { return p[0] + 256 * p[1] + 65536 * p[2]; }

int OdczytBCD(quint8 b)
{
    const int starszy = b >> 4;
    const int mlodszy = b & 0x0F;
    if (starszy > 9)
        return 0; // the hexadecimal text begins with a letter
    if (mlodszy > 9)
        return starszy;
    return 10 * starszy + mlodszy;
}

std::optional<int> OdczytBCDScisly(quint8 b)
{
    const int starszy = b >> 4;
    const int mlodszy = b & 0x0F;
    if (starszy > 9 || mlodszy > 9)
        return std::nullopt;
    return 10 * starszy + mlodszy;
}

int WartosciRaportu::Surowa(int slot) const
{
    if (slot < 0 || slot >= kLiczbaSlotow)
        return 0;
    // Two bytes per slot: slot 63 reads block bytes 126 and 127, the last two of the record.
    return Obl2bt(m_blok + 2 * slot);
}

std::optional<int> WartosciRaportu::Wartosc(int slot) const
{
    if (slot < 0 || slot >= kLiczbaSlotow)
        return std::nullopt;
    // The low byte goes first. Stored 0x0A, 0x80 is raw 32778, which stands for 10.
    return core::WartoscOffset16(m_blok[2 * slot], m_blok[2 * slot + 1]);
}

namespace {

// Positions within the stamp in stored order; unscoped, so they index the span without a cast.
enum Bcd { Sekunda = 0, Minuta = 1, Godzina = 2, Dzien = 3, Miesiac = 4, Rok = 5 };

QString TekstDaty(int rok, int miesiac, int dzien)
{
    return QStringLiteral("%1-%2-%3").arg(2000 + rok).arg(miesiac).arg(dzien);
}

} // namespace

QString DekodujDate(const RekordRaportu& r)
{
    const auto z = r.ZnacznikCzasu();
    return TekstDaty(OdczytBCD(z[Rok]), OdczytBCD(z[Miesiac]), OdczytBCD(z[Dzien]));
}

QString DekodujDateKonwertera(const RekordRaportu& r)
{
    const auto z = r.ZnacznikCzasu();
    const auto rok = OdczytBCDScisly(z[Rok]);
    const auto miesiac = OdczytBCDScisly(z[Miesiac]);
    const auto dzien = OdczytBCDScisly(z[Dzien]);
    // One unreadable part replaces the whole date, so no mix of read and default parts comes out.
    if (!rok || !miesiac || !dzien)
        return QStringLiteral("2000-01-01");
    return TekstDaty(*rok, *miesiac, *dzien);
}

int DataJakoLiczba(const RekordRaportu& r)
{
    const auto z = r.ZnacznikCzasu();
    // Each part is at most 99, so the digit pairs cannot overlap: 20080000 + 500 + 3.
    return (2000 + OdczytBCD(z[Rok])) * 10000 + OdczytBCD(z[Miesiac]) * 100 + OdczytBCD(z[Dzien]);
}

QString DekodujCzas(const RekordRaportu& r)
{
    const auto z = r.ZnacznikCzasu();
    return QStringLiteral("%1:%2:%3").arg(OdczytBCD(z[Godzina])).arg(OdczytBCD(z[Minuta])).arg(OdczytBCD(z[Sekunda]));
}

std::optional<QString> DekodujCzasKonwertera(const RekordRaportu& r)
{
    const auto z = r.ZnacznikCzasu();
    const auto godzina = OdczytBCDScisly(z[Godzina]);
    const auto minuta = OdczytBCDScisly(z[Minuta]);
    const auto sekunda = OdczytBCDScisly(z[Sekunda]);
    if (!godzina || !minuta || !sekunda)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3")
        .arg(*godzina, 2, 10, QLatin1Char('0'))
        .arg(*minuta, 2, 10, QLatin1Char('0'))
        .arg(*sekunda, 2, 10, QLatin1Char('0'));
}

QString DekodujCzasEmisji(const RekordRaportu& r)
{
    const auto z = r.ZnacznikCzasu();
    return QStringLiteral("%1:%2:%3")
        .arg(OdczytBCD(z[Godzina]))
        .arg(OdczytBCD(z[Minuta]), 2, 10, QLatin1Char('0'))
        .arg(OdczytBCD(z[Sekunda]), 2, 10, QLatin1Char('0'));
}

QString DekodujSerial(const RekordRaportu& r)
{
    QString tekst;
    for (const quint8 b : r.SerialNo())
        tekst += QString::number(b);
    // The bytes are not padded, so the text is 8 to 24 digits long.
    return tekst;
}

} // namespace vx::reports
