/*
 * Appends readings to a CSV file at every n-th call and keeps the recording choices in the
 * settings file. OdczytyNaDysk counts calls, builds a block of complete lines in memory and writes
 * it in one go; its counter and header flag carry over from call to call. Clearing
 * NaglowekZapisany makes the next record start a new block with its own header. UstawieniaWynikow
 * reads and writes the choices key by key, replacing unusable stored values with ones in range.
 */
#include "results/recording.h"

#include "core/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::results {

namespace {

const QString kSekcja = QStringLiteral("Results");
const QByteArray kKoniecLinii = "\r\n";

// Accepts the words in either case and any number: " true " and "-1" are true, "0" is false.
// Anything else, such as "yes" or an empty text, gives no value, so each caller picks its own
// fallback.
std::optional<bool> Logiczna(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        return v != 0;
    return std::nullopt;
}

QString Czytaj(const QString& plik, const QString& klucz, const QString& domyslna)
{
    core::INIfiles ini;
    ini.Path = plik;
    ini.Section = kSekcja;
    ini.Key = klucz;
    ini.Default = domyslna;
    return ini.Value();
}

bool Zapisz(const QString& plik, const QString& klucz, const QString& wartosc)
{
    core::INIfiles ini;
    ini.Path = plik;
    ini.Section = kSekcja;
    ini.Key = klucz;
    return ini.SetValue(wartosc);
}

} // namespace

// Compares the whole trimmed text, so "02" or "10 s" counts as 1.
int Interwal(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t == QLatin1String("2"))
        return 2;
    if (t == QLatin1String("5"))
        return 5;
    if (t == QLatin1String("10"))
        return 10;
    return 1;
}

QString DomyslnaNazwaPliku(const QDate& dzien)
{
    // An ISO date: a short date format may hold "/", which no file name takes.
    return QStringLiteral("results_") + dzien.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

QString DomyslnaSciezka(const QString& katalogDanych, const QDate& dzien)
{
    return katalogDanych + QLatin1Char('/') + DomyslnaNazwaPliku(dzien);
}

// Only builds the path. The folder must exist before OdczytyNaDysk runs, because opening a file
// for append does not create folders.
QString DomyslnaSciezkaWFolderze(const QString& katalogDanych, const QDate& dzien)
{
    return katalogDanych + QStringLiteral("/results/") + DomyslnaNazwaPliku(dzien);
}

// Quoting keeps a decimal comma inside its field even when the separator is a comma: "20,9" stays
// one value. No line end is added; the caller does that.
QString LiniaCSV(const QStringList& pola, bool srednik)
{
    QStringList cytaty;
    for (const QString& p : pola)
        cytaty.append(QLatin1Char('"') + p + QLatin1Char('"'));
    return cytaty.join(srednik ? QLatin1Char(';') : QLatin1Char(','));
}

WynikZapisu ZapisWynikow::OdczytyNaDysk(int n, const WierszeRekordu& wiersze, bool srednik, const QTime& czas,
                                        const QString& tekst)
{
    // With n = 5 the first four calls return Pominiety and the fifth writes, after which the count
    // starts again from 0. With n of 1 or less every call writes.
    ++LicznikOdczytow;
    if (LicznikOdczytow < n)
        return WynikZapisu::Pominiety;

    // Asked before the open below, which would create the file. A file removed during recording
    // therefore gets a header again.
    const bool nowy = !QFileInfo::exists(SciezkaPlikuWynikow);
    const bool naglowek = nowy || !NaglowekZapisany;
    QByteArray blok;
    if (naglowek) {
        // The empty line separates this block from the one before; a new file starts with it too.
        blok += kKoniecLinii;
        blok += LiniaCSV(wiersze.naglowki + QStringList{QStringLiteral("Time")}, srednik).toUtf8() + kKoniecLinii;
    }
    blok += LiniaCSV(wiersze.wartosci + QStringList{czas.toString(QStringLiteral("hh:mm:ss"))}, srednik).toUtf8() +
            kKoniecLinii;
    // The text goes on a line of its own, as a single field after the data.
    if (!tekst.isEmpty())
        blok += LiniaCSV({tekst}, srednik).toUtf8() + kKoniecLinii;

    QFile plik(SciezkaPlikuWynikow);
    // Append keeps the earlier records. Without the Text flag the line ends reach the file exactly
    // as built.
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Append)) {
        ostatniBlad = plik.errorString();
        return WynikZapisu::Blad;
    }
    // QFile buffers its output, so a full disk may show only at the flush; both the byte count and
    // the flush must succeed.
    const bool zapisano = plik.write(blok) == blok.size() && plik.flush();
    plik.close();
    if (!zapisano) {
        ostatniBlad = plik.errorString();
        return WynikZapisu::Blad;
    }
    // Set only after a successful write, so a failed one leaves the header due for the next
    // attempt.
    if (naglowek)
        NaglowekZapisany = true;
    LicznikOdczytow = 0;
    ++LiczbaZapisow;
    return WynikZapisu::Zapisany;
}

// An unreadable or empty value counts as not ticked.
bool ZaznaczenieWlaczone(const QString& wartosc)
{
    return Logiczna(wartosc).value_or(false);
}

UstawieniaWynikow UstawieniaWynikow::Czytaj(const QString& plikUstawien, const QString& katalogDanych,
                                            const QDate& dzien)
{
    UstawieniaWynikow u;
    for (int k = 0; k < kLiczbaWierszy; ++k) {
        // The qualified name is needed, as plain Czytaj would find this member function instead of
        // the helper.
        const QString w = results::Czytaj(plikUstawien, QStringLiteral("cmbResults_%1").arg(k), QStringLiteral("255"));
        bool ok = false;
        const double v = w.trimmed().toDouble(&ok);
        // The result stays within 0 to 255: "3.7" gives 3, "300" gives 255, while "-1" or "abc"
        // gives 0. A missing key reads as 255 through the default.
        int poz = 0;
        if (ok && v >= 0)
            poz = int(v);
        // Above 255 the stored byte could not hold it: the default.
        if (ok && v > kBrakWyboru)
            poz = kBrakWyboru;
        u.wybory[std::size_t(k)] = poz;
        // Kept as the stored text and written back unchanged by Zapisz; ZaznaczenieWlaczone
        // interprets it.
        u.zaznaczenia[std::size_t(k)] =
            results::Czytaj(plikUstawien, QStringLiteral("chkSave_%1").arg(k), QStringLiteral("0"));
    }
    bool ok = false;
    const int odczyty = results::Czytaj(plikUstawien, QStringLiteral("ReadOuts"), QStringLiteral("0")).trimmed().toInt(&ok);
    u.odczyty = (ok && odczyty >= 0 && odczyty <= 3) ? odczyty : 0;
    u.plik = results::Czytaj(plikUstawien, QStringLiteral("SaveFile"), DomyslnaSciezka(katalogDanych, dzien));
    // The default is given twice: once for a missing key, and once for a value that is neither a
    // word nor a number Logiczna knows.
    u.srednik = Logiczna(results::Czytaj(plikUstawien, QStringLiteral("Separator"), QStringLiteral("True"))).value_or(true);
    u.zapisujWszystko =
        Logiczna(results::Czytaj(plikUstawien, QStringLiteral("StoreAll"), QStringLiteral("False"))).value_or(false);
    return u;
}

bool UstawieniaWynikow::Zapisz(const QString& plikUstawien) const
{
    bool ok = true;
    for (int k = 0; k < kLiczbaWierszy; ++k) {
        // The write stands before "&& ok" so that it is carried out even after an earlier failure;
        // the other way round, one failed key would skip all the rest.
        ok = results::Zapisz(plikUstawien, QStringLiteral("cmbResults_%1").arg(k),
                             QString::number(wybory[std::size_t(k)])) && ok;
        ok = results::Zapisz(plikUstawien, QStringLiteral("chkSave_%1").arg(k), zaznaczenia[std::size_t(k)]) && ok;
    }
    ok = results::Zapisz(plikUstawien, QStringLiteral("ReadOuts"), QString::number(odczyty)) && ok;
    ok = results::Zapisz(plikUstawien, QStringLiteral("SaveFile"), plik) && ok;
    ok = results::Zapisz(plikUstawien, QStringLiteral("Separator"), srednik ? QStringLiteral("True") : QStringLiteral("False")) && ok;
    ok = results::Zapisz(plikUstawien, QStringLiteral("StoreAll"),
                         zapisujWszystko ? QStringLiteral("True") : QStringLiteral("False")) && ok;
    return ok;
}

} // namespace vx::results
