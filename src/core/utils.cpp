#include "core/utils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace vx::core {

QString Hex2(int wartosc)
{
    return QStringLiteral("%1").arg(wartosc & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

bool WersjaNieMniejsza(const QString& a, const QString& b)
{
    const QStringList czesciA = a.trimmed().split(QLatin1Char('.'));
    const QStringList czesciB = b.trimmed().split(QLatin1Char('.'));
    const qsizetype n = std::max(czesciA.size(), czesciB.size());
    for (qsizetype i = 0; i < n; ++i) {
        bool okA = true;
        bool okB = true;
        const qlonglong pa = i < czesciA.size() ? czesciA.at(i).trimmed().toLongLong(&okA) : 0;
        const qlonglong pb = i < czesciB.size() ? czesciB.at(i).trimmed().toLongLong(&okB) : 0;
        if (!okA || !okB)
            return false;
        if (pa != pb)
            return pa > pb;
    }
    return true;
}

bool PlikIstnieje(const QString& sciezka)
{
    if (sciezka.isEmpty())
        return false;
    const QFileInfo info(sciezka);
    const QString wzor = info.fileName();
    if (wzor.isEmpty())
        return false;
    const QDir katalog = info.dir();
    return !katalog.entryList({wzor}, QDir::Files).isEmpty();
}

bool JestPlikiem(const QString& sciezka)
{
    const QFileInfo info(sciezka);
    return info.exists() && !info.isDir();
}

std::optional<double> LiczbaZTekstu(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double wartosc = QLocale().toDouble(t, &ok);
    if (!ok)
        wartosc = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(wartosc))
        return std::nullopt;
    return wartosc;
}

bool LiczbaWZakresie(const QString& tekst, float minimum, float maksimum)
{
    const auto liczba = LiczbaZTekstu(tekst);
    if (!liczba || std::fabs(*liczba) > std::numeric_limits<float>::max())
        return false;
    const float f = static_cast<float>(*liczba);
    return f >= minimum && f <= maksimum;
}

QString TekstBledu(const QString& procedura, const Blad& blad)
{
    return QStringLiteral("Error: ") + procedura + QStringLiteral("\n\nErr: ") + QString::number(blad.numer)
           + QStringLiteral("\nSrc: ") + blad.zrodlo + QStringLiteral("\nDes: ") + blad.opis;
}

} // namespace vx::core
