/*
 * Builds quoted, semicolon-terminated log lines and appends them to a file in the given folder.
 * ZapiszPomiarDoPliku takes one cycle's texts, has the two line builders lay out header and row in
 * the same column order, and writes the result as UTF-8 in a single call. The caller owns the
 * header flag and must pass the same variable each cycle, since it decides whether a header goes
 * first.
 */
#include "boards/resultslog.h"

#include "core/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace vx::boards {

namespace {

const char* const kKoniecLinii = "\r\n";

QString Linia(const QStringList& pola)
{
    QString linia;
    for (const QString& p : pola)
        linia += QLatin1Char('"') + p + QStringLiteral("\";");
    return linia + QString::fromLatin1(kKoniecLinii);
}

// The signal as a whole number without digit groups; a text that is not a
// number goes as it stands.
QString SygnalBezGrup(const QString& tekst)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba)
        return tekst;
    // Halves round away from zero, so 2.5 is logged as 3.
    return QString::number(static_cast<qint64>(std::llround(*liczba)));
}

} // namespace

QString LiniaNaglowkaElch(const NaglowekWynikowElch& n)
{
    QStringList pola{QStringLiteral("Time")};
    for (int ch = 0; ch < kKanalyLogu; ++ch) {
        pola.append(n.nazwy[ch] + QLatin1Char('[') + n.jednostki[ch] + QLatin1Char(']'));
        pola.append(n.nazwy[ch] + QLatin1Char('[') + n.podpisSygnalu + QLatin1Char(']'));
    }
    return Linia(pola);
}

QString LiniaWynikowElch(const WierszWynikowElch& w)
{
    QStringList pola{w.czas.toString(QStringLiteral("hh:mm:ss"))};
    for (int ch = 0; ch < kKanalyLogu; ++ch) {
        pola.append(w.wyniki[ch]);
        pola.append(SygnalBezGrup(w.sygnaly[ch]));
    }
    return Linia(pola);
}

std::optional<ircal::BladPliku> ZapiszPomiarDoPliku(const QString& katalog, const NaglowekWynikowElch& naglowek,
                                                    const WierszWynikowElch& wiersz, bool& naglowekZapisany)
{
    QFile plik(QDir(katalog).filePath(kPlikWynikowElch));
    // Must come before the open, which creates a missing file and would hide that it needs a new
    // header.
    if (!QFileInfo::exists(plik.fileName()))
        naglowekZapisany = false;
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Append))
        return ircal::BladPliku{int(plik.error()), plik.errorString()};
    QByteArray dane;
    const bool zNaglowkiem = !naglowekZapisany;
    if (zNaglowkiem)
        dane += QByteArray(kKoniecLinii) + LiniaNaglowkaElch(naglowek).toUtf8();
    dane += LiniaWynikowElch(wiersz).toUtf8();
    if (plik.write(dane) != dane.size() || !plik.flush())
        return ircal::BladPliku{int(plik.error()), plik.errorString()};
    // Set only once write and flush have succeeded; after a failure the next cycle tries the
    // header again.
    if (zNaglowkiem)
        naglowekZapisany = true;
    return std::nullopt;
}

} // namespace vx::boards
