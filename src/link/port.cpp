/*
 * Turns port texts into values and display strings: one parser for the line settings, and three
 * readings of the port name, as device, status text and box title. The functions share no state
 * and depend only on their arguments. The parser yields a complete set or nullopt, while the other
 * three pass a name that is not a number through.
 */
#include "link/port.h"

#include <QStringList>

namespace vx::link {

std::optional<UstawieniaPortu> CzytajUstawieniaPortu(const QString& tekst)
{
    const QStringList czesci = tekst.split(QLatin1Char(','));
    // Empty parts are counted too, so "38400,N,8,1," splits into five and is refused.
    if (czesci.size() != 4)
        return std::nullopt;
    UstawieniaPortu u;

    bool ok = false;
    u.predkosc = czesci[0].trimmed().toInt(&ok);
    if (!ok || u.predkosc <= 0)
        return std::nullopt;

    const QString parzystosc = czesci[1].trimmed().toUpper();
    if (parzystosc == QLatin1String("N"))
        u.parzystosc = Parzystosc::Brak;
    else if (parzystosc == QLatin1String("E"))
        u.parzystosc = Parzystosc::Parzysta;
    else if (parzystosc == QLatin1String("O"))
        u.parzystosc = Parzystosc::Nieparzysta;
    else if (parzystosc == QLatin1String("M"))
        u.parzystosc = Parzystosc::Znacznik;
    else if (parzystosc == QLatin1String("S"))
        u.parzystosc = Parzystosc::Odstep;
    else
        return std::nullopt;

    // This overwrites ok from the speed, which is why each conversion is checked before the next.
    u.bityDanych = czesci[2].trimmed().toInt(&ok);
    if (!ok || u.bityDanych < 5 || u.bityDanych > 8)
        return std::nullopt;

    const QString stop = czesci[3].trimmed();
    // Matched as text, not as a number: "1.0" is refused.
    if (stop == QLatin1String("1"))
        u.bityStopu = BityStopu::Jeden;
    else if (stop == QLatin1String("1.5"))
        u.bityStopu = BityStopu::JedenIPol;
    else if (stop == QLatin1String("2"))
        u.bityStopu = BityStopu::Dwa;
    else
        return std::nullopt;
    return u;
}

QString NazwaUrzadzeniaPortu(const QString& portCOM)
{
    const QString nazwa = portCOM.trimmed();
    bool liczba = false;
    const int numer = nazwa.toInt(&liczba);
    // "0" stays a name, so the subtraction below never goes negative: "1" gives /dev/ttyS0.
    if (!liczba || numer < 1)
        return nazwa;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(numer);
#else
    return QStringLiteral("/dev/ttyS%1").arg(numer - 1);
#endif
}

QString TekstPortu(const QString& portCOM)
{
    bool liczba = false;
    const int numer = portCOM.trimmed().toInt(&liczba);
    return liczba && numer >= 1 ? QStringLiteral("COM%1").arg(numer) : portCOM;
}

QString TytulPortu(const QString& portCOM, const QString& przedrostek)
{
    bool liczba = false;
    const int numer = portCOM.trimmed().toInt(&liczba);
    return liczba ? przedrostek + QString::number(numer) : portCOM.trimmed();
}

} // namespace vx::link
