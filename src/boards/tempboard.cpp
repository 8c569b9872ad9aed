/*
 * Turns channel numbers and raw reply bytes into the texts the temperature board shows.
 * KanalRezystancyjny picks out channels 4..7, which differ in name, unit and reference scale. The
 * functions keep no state, and the reply arrays count from 0, so s[0] is reply byte 1.
 */
#include "boards/tempboard.h"

#include "core/bytes.h"
#include "core/utils.h"

namespace vx::boards {

QString NazwaWierszaTemp(int kanal)
{
    if (kanal >= 0 && kanal <= 3)
        return QStringLiteral("THC%1").arg(kanal);
    if (KanalRezystancyjny(kanal))
        return QStringLiteral("PTC%1").arg(kanal - 4);
    return core::kBrakWartosci;
}

QString JednostkaReferencjiTemp(int kanal)
{
    if (kanal >= 0 && kanal <= 3)
        return QStringLiteral("uV");
    if (KanalRezystancyjny(kanal))
        return QStringLiteral("ohm");
    return core::kBrakWartosci;
}

QString TekstWersjiModulu(quint8 glowna, quint8 podrzedna)
{
    return QStringLiteral("Module software version: %1.%2").arg(glowna).arg(podrzedna);
}

QString TekstReferencjiTemp(int kanal, const BajtyKomorki& bajty)
{
    const qint32 r = DekodujPole(PolaBloku::Referencja1, bajty);
    // The decoded value is in tenths here: 1005 becomes 100.5.
    if (KanalRezystancyjny(kanal))
        return core::TekstLiczbyRegionalny(r / 10.0);
    return QString::number(r);
}

QString TekstZeraKanalu(quint8 b1, quint8 b2, quint8 b3)
{
    return core::FormatujZGrupami(core::ZOffset24(b1, b2, b3), 2);
}

QString TekstSygnaluTemp(const BajtyOdpowiedziPlyty& s) { return QString::number(core::ZOffset24(s[0], s[1], s[2])); }

QString TekstDrugiejTemp(const BajtyOdpowiedziPlyty& s) { return QString::number(core::ZOffset16(s[3], s[4])); }

QString TekstWynikuTemp(const BajtyOdpowiedziPlyty& w)
{
    // Two zero bytes stand for no result; decoded, they would show as -3276.8.
    if (w[0] == 0 && w[1] == 0)
        return core::kBrakWartosci;
    return core::TekstLiczbyRegionalny(core::ZOffset16(w[0], w[1]) / 10.0, 1);
}

QString TekstRezystancjiTemp(const BajtyOdpowiedziPlyty& w)
{
    // Low byte first and no 32768 offset: bytes 16 and 4 give 1040 tenths, or 104.0.
    return core::TekstLiczbyRegionalny((w[2] + 256 * w[3]) / 10.0, 1);
}

} // namespace vx::boards
