/*
 * Turns values into text and text back into values, for numbers, dates, versions and file paths.
 * The number readers share one scheme: clean or check the text, convert it with QLocale, then
 * refuse a result that is not finite. FormatujZGrupamiDziesietne builds on FormatujZGrupami, and
 * LiczbaZGrupami on LiczbaZTekstu, so a change to the inner function reaches the outer one.
 * Nothing is kept between calls except the compiled patterns.
 */
#include "core/utils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::core {

QString Hex2(int wartosc)
{
    // The mask keeps the low byte only: -1 gives "FF" and 256 gives "00".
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
        // An empty part fails here too. Parts right of the first difference are not parsed, so
        // "3.x" against "2.0" is already true.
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
    // Wildcards work in the last path component only; the folder part is taken literally.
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
    // The order matters: where the period groups digits, "1.234" reads as 1234 and the plain form
    // is not tried.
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
    // Checked before the cast, because converting a double beyond the float range is undefined.
    if (!liczba || std::fabs(*liczba) > std::numeric_limits<float>::max())
        return false;
    // Typed "0.1" is slightly below 0.1f as a double; after the cast it equals that limit and
    // passes.
    const float f = static_cast<float>(*liczba);
    return f >= minimum && f <= maksimum;
}

QString FormatujZGrupami(qint64 wartosc, int odstepy)
{
    // The magnitude as unsigned, so the lowest value keeps its digits.
    const quint64 modul = wartosc < 0 ? quint64(0) - quint64(wartosc) : quint64(wartosc);
    const QString cyfry = QString::number(modul);
    QStringList grupy;
    qsizetype koniec = cyfry.size();
    // Groups are cut from the right. Stopping at three digits keeps the leading group from being
    // empty: 123456 with two blanks allowed gives "123 456".
    for (int g = 0; g < odstepy && koniec > 3; ++g) {
        grupy.prepend(cyfry.mid(koniec - 3, 3));
        koniec -= 3;
    }
    grupy.prepend(cyfry.left(koniec));
    const QString tekst = grupy.join(QLatin1Char(' '));
    return wartosc < 0 ? QLatin1Char('-') + tekst : tekst;
}

std::optional<double> LiczbaZGrupami(const QString& tekst)
{
    // The lookarounds leave the digits unconsumed, so blanks go only from between digits, even in
    // "1 2 3".
    static const QRegularExpression odstep(QStringLiteral("(?<=\\d)[ \\x{00A0}\\x{202F}]+(?=\\d)"));
    QString bezOdstepow = tekst;
    bezOdstepow.remove(odstep);
    return LiczbaZTekstu(bezOdstepow);
}

QString FormatujZGrupamiDziesietne(double wartosc, int miejsca)
{
    if (!std::isfinite(wartosc))
        return QString();
    miejsca = std::clamp(miejsca, 0, 6);
    const double skala = std::pow(10.0, miejsca);
    // Rounding before the split lets a carry reach the whole part: 0.999 with 2 places becomes
    // 100, then 1 and 0, giving "1.00".
    const double zaokraglona = std::round(std::fabs(wartosc) * skala);
    const auto calosc = static_cast<qint64>(zaokraglona / skala);
    const auto ulamek = static_cast<qint64>(zaokraglona - double(calosc) * skala);
    QString tekst = FormatujZGrupami(calosc, 2);
    if (miejsca > 0)
        tekst += QLocale().decimalPoint() + QStringLiteral("%1").arg(ulamek, miejsca, 10, QLatin1Char('0'));
    return wartosc < 0 && zaokraglona > 0 ? QLatin1Char('-') + tekst : tekst;
}

std::optional<double> LiczbaZKropka(const QString& tekst)
{
    static const QRegularExpression odstep(QStringLiteral("(?<=\\d)[ \\x{00A0}\\x{202F}]+(?=\\d)"));
    static const QRegularExpression liczba(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    QString t = tekst.trimmed();
    t.remove(odstep);
    if (!liczba.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double wartosc = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(wartosc))
        return std::nullopt;
    return wartosc;
}

double LiczbaZPoczatku(const QString& tekst)
{
    // Anchored at the start only, so "12.5 mg" gives 12.5, and "5e" gives 5 because the exponent
    // needs digits.
    static const QRegularExpression liczba(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    QString bezOdstepow;
    for (const QChar c : tekst)
        if (!c.isSpace())
            bezOdstepow.append(c);
    const QRegularExpressionMatch m = liczba.match(bezOdstepow);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double wartosc = QLocale::c().toDouble(m.captured(0), &ok);
    return ok && std::isfinite(wartosc) ? wartosc : 0;
}

QString TekstLiczbyPliku(double wartosc)
{
    // Below 1e15 a whole double fits qint64 exactly; this path also writes negative zero as "0".
    if (std::isfinite(wartosc) && wartosc == std::floor(wartosc) && std::fabs(wartosc) < 1e15)
        return QString::number(static_cast<qint64>(wartosc));
    return QString::number(wartosc, 'g', 15);
}

QString TekstLiczbyRegionalny(double wartosc, int miejsca)
{
    QLocale locale;
    // Changes this local copy only; the default locale keeps its separators.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(wartosc, 'f', miejsca < 0 ? QLocale::FloatingPointShortest : miejsca);
}

QString TekstBledu(const QString& procedura, const Blad& blad)
{
    return QStringLiteral("Error: ") + procedura + QStringLiteral("\n\nErr: ") + QString::number(blad.numer)
           + QStringLiteral("\nSrc: ") + blad.zrodlo + QStringLiteral("\nDes: ") + blad.opis;
}

QDate DzienZTekstu(const QString& tekst)
{
    const QString t = tekst.trimmed();
    // The length picks the format; an impossible day such as "2024-13-01" still comes back
    // invalid.
    if (t.size() == 10)
        return QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (t.size() == 8)
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return {};
}

// Doubled or trailing separators add no empty days.
QStringList DniListy(const QString& lista) { return lista.split(QStringLiteral("#%#"), Qt::SkipEmptyParts); }

} // namespace vx::core
