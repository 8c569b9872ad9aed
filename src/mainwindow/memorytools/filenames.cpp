/*
 * Builds the names under which module images are saved and finds the saved files again.
 * Descriptions pass through CzescNazwyPliku on their way into a name, and PlikPasujeDoModulu folds
 * the description it looks for the same way, so the two must change together. DopasujPlikiKopii
 * works on bare names such as ListaPlikowKopii returns. Nothing here keeps state.
 */
#include "mainwindow/memorytools/filenames.h"

#include "core/state.h"

#include <QDir>

namespace vx::mainwindow {

QString CzescNazwyPliku(const QString& opis)
{
    QString wynik = opis;
    for (QChar& c : wynik)
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('_');
    return wynik;
}

QString NumerSeryjnyAnalizatora(const QByteArray& znaki)
{
    QString cyfry;
    // Blanks are skipped and the first other non-digit ends the number: " 0012 34" gives the
    // digits 001234 and so "1234", while "12A4" gives "12".
    for (const char z : znaki.left(8)) {
        if (z == ' ')
            continue;
        if (z < '0' || z > '9')
            break;
        cyfry.append(QLatin1Char(z));
    }
    if (cyfry.isEmpty())
        return QStringLiteral("0");
    // At most eight digits get here, so the conversion cannot overflow; it also drops the leading
    // zeros.
    return QString::number(cyfry.toLongLong());
}

QString TekstNumeruSeryjnegoModulu(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    // Each byte is widened before its shift, as b3 << 24 in plain int could reach the sign bit.
    // Bytes 0x39, 0x30, 0, 0 make 12345, shown as "00012345".
    const quint32 n = quint32(b0) | (quint32(b1) << 8) | (quint32(b2) << 16) | (quint32(b3) << 24);
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString NazwaPlikuObrazuEE(const QString& katalog, const QString& numerAnalizatora, const QString& opis)
{
    return katalog + QStringLiteral("/FlashEE_") + CzescNazwyPliku(numerAnalizatora) + QLatin1Char('_')
           + CzescNazwyPliku(opis) + QStringLiteral(".bin");
}

QString NazwaPlikuKopii(const QString& katalog, const QString& numerSeryjny, const QString& opis,
                        const QString& wersja)
{
    return katalog + QStringLiteral("/FlashEE_") + CzescNazwyPliku(numerSeryjny) + QLatin1Char('_')
           + CzescNazwyPliku(opis) + QLatin1Char('_') + CzescNazwyPliku(wersja.trimmed())
           + QStringLiteral(".bin");
}

QStringList ListaPlikowKopii(const QString& katalog)
{
    const QString k = katalog.trimmed();
    if (k.isEmpty())
        return {};
    QDir folder(k);
    if (!folder.exists())
        return {};
    return folder.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

namespace {
QString DoPorownania(const QString& tekst)
{
    QString t = tekst.trimmed().toLower();
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    return t;
}
} // namespace

bool PlikPasujeDoModulu(const QString& nazwaPliku, const QString& numerSeryjny, const QString& opis)
{
    // An empty text would match anywhere.
    const QString opisP = CzescNazwyPliku(DoPorownania(opis));
    if (numerSeryjny.isEmpty() || numerSeryjny == QLatin1String("err") || opisP.isEmpty())
        return false;
    // A result of 0 is refused along with -1. The serial is looked for in the name as it stands,
    // the description without regard to letter case.
    return nazwaPliku.indexOf(numerSeryjny) > 0 && DoPorownania(nazwaPliku).indexOf(opisP) > 0;
}

QMap<int, QString> DopasujPlikiKopii(const QStringList& pliki, const QList<ModulKopii>& moduly)
{
    QMap<int, QString> pary;
    // Files are not used up by a match, so one file may pair with several slots.
    for (const ModulKopii& m : moduly)
        for (const QString& plik : pliki)
            if (PlikPasujeDoModulu(plik, m.numerSeryjny, m.opis))
                pary[m.slot] = plik;
    return pary;
}

QString FiltrObrazowEE() { return core::Tekst("frmFla_038") + QStringLiteral(" (*.bin)"); }

} // namespace vx::mainwindow
