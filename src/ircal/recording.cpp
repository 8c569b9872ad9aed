/*
 * Writes two kinds of comma-separated files: a recording that grows by one record per call, and a
 * snapshot of the calibration points that replaces the one before. Recording lines are built from
 * PozycjaListy items, which decide the quoting, while snapshot lines are put together directly by
 * LiniaPunktu. The two snapshot writers share the heading, line format and file name but treat a
 * text that is not a number differently. Errors come back as BladPliku values, and each QFile is
 * local to its function, so leaving the function closes the file.
 */
#include "ircal/recording.h"

#include "core/bytes.h"
#include "core/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::ircal {

namespace {

// The files are opened without QIODevice::Text, so these bytes are written unchanged. Text mode on
// Windows would turn the LF into a second CR LF.
const QByteArray kKoniecLinii = "\r\n";

BladPliku BladZ(const QFile& plik) { return BladPliku{static_cast<int>(plik.error()), plik.errorString()}; }

// Writes everything or reports why not.
std::optional<BladPliku> Zapisz(QFile& plik, const QByteArray& dane)
{
    // A short write counts as a failure. QFile buffers, so a full disk may show up only at the
    // flush; left to the closing of the file, that error would be lost.
    if (plik.write(dane) != dane.size())
        return BladZ(plik);
    if (!plik.flush())
        return BladZ(plik);
    return std::nullopt;
}

// A shown number of a point box: group blanks inside it, else what its
// beginning holds (0 for "------").
double LiczbaPola(const QString& tekst)
{
    // This never fails, so a snapshot of the older window can be written whatever its boxes show.
    if (const auto liczba = core::LiczbaZGrupami(tekst))
        return *liczba;
    return core::LiczbaZPoczatku(tekst);
}

// The snapshot's heading and column line.
QByteArray NaglowekPlikuPunktow()
{
    // The blank titles stand over the unit columns. Heading and point line both have ten fields,
    // and a change to one needs the same change in LiniaPunktu.
    return "CALIBRATION POINTS" + kKoniecLinii + "#, Gas, , X1i, , X2i, ,K1i, ,Active" + kKoniecLinii;
}

// One point line of the snapshot: number, gas in ppm, X1, X2, K1 and the tick.
QByteArray LiniaPunktu(int i, double gaz, double x1, double x2, qint32 k1, bool aktywny)
{
    // The unit is the fixed text "ppm", so callers must scale a percent gas before passing it.
    const QString linia = QString::number(i) + QStringLiteral(", ") + core::TekstLiczbyPliku(gaz)
                          + QStringLiteral(", ppm,") + core::TekstLiczbyPliku(x1) + QStringLiteral(", uV,")
                          + core::TekstLiczbyPliku(x2) + QStringLiteral(", uV,") + QString::number(k1)
                          + QStringLiteral(", uV") + (aktywny ? QStringLiteral(", X") : QStringLiteral(", -"));
    return linia.toUtf8() + kKoniecLinii;
}

// Opens the points file of `numerSeryjny` in `katalog` anew, its path in
// `wynik`; false, with the reason in `wynik`, when it cannot.
bool OtworzPlikPunktow(QFile& plik, const QString& katalog, const QString& numerSeryjny, ZapisPunktow& wynik)
{
    // Truncate empties an earlier snapshot at once, before any row has been looked at. The path is
    // stored before the open, so the result names the file even when opening fails.
    plik.setFileName(QDir(katalog).filePath(NazwaPlikuPunktow(numerSeryjny)));
    wynik.sciezka = plik.fileName();
    if (plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    wynik.blad = BladZ(plik);
    return false;
}

} // namespace

// The number becomes text here, and zapis returns that text without quotes.
PozycjaListy PozycjaListy::Liczba(double wartosc) { return PozycjaListy(Rodzaj::Liczba, core::TekstLiczbyPliku(wartosc)); }

PozycjaListy PozycjaListy::LiczbaLubPusta(std::optional<double> wartosc)
{
    return wartosc ? Liczba(*wartosc) : Pusta();
}

QString PozycjaListy::zapis() const
{
    switch (m_rodzaj) {
    case Rodzaj::Tekst: {
        QString t = m_tresc;
        // A quote inside a text is doubled, so a"b is written as "a""b" and does not end the item
        // early.
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    case Rodzaj::Liczba:
        return m_tresc;
    case Rodzaj::Pusta:
        // An empty item adds nothing, so its two commas stand side by side and later columns keep
        // their place.
        break;
    }
    return QString();
}

QString LiniaListy(const QList<PozycjaListy>& pozycje)
{
    QStringList czesci;
    for (const PozycjaListy& p : pozycje)
        czesci.append(p.zapis());
    return czesci.join(QLatin1Char(',')) + QString::fromLatin1(kKoniecLinii);
}

QList<PozycjaListy> NaglowekListy(const QStringList& teksty)
{
    QList<PozycjaListy> pozycje;
    for (const QString& t : teksty)
        pozycje.append(PozycjaListy::Tekst(t));
    return pozycje;
}

std::optional<BladPliku> DopiszDoPlikuRejestracji(const QString& katalog, const QList<PozycjaListy>& naglowek,
                                                   const QList<PozycjaListy>& rekord)
{
    QFile plik(QDir(katalog).filePath(kPlikRejestracji));
    // This must be asked before the open, which creates the file. A file that exists but is empty
    // counts as old and gets no header.
    const bool nowy = !QFileInfo::exists(plik.fileName());
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Append))
        return BladZ(plik);
    // Header, separator and record are collected and handed over in one write.
    QByteArray dane;
    if (nowy) {
        dane += LiniaListy(naglowek).toUtf8();
        dane += LiniaListy({PozycjaListy::Tekst(kSeparatorRejestracji)}).toUtf8();
    }
    dane += LiniaListy(rekord).toUtf8();
    // QFile closes on every path when it goes out of scope.
    return Zapisz(plik, dane);
}

QList<PozycjaListy> NaglowekPomiaruIR()
{
    // The six titles must stay in the order of the items in RekordPomiaruIR, as nothing ties them
    // together but position.
    return NaglowekListy({QStringLiteral("X1 [uV]"), QStringLiteral("X2 [uV]"), QStringLiteral("Concentration"),
                          QStringLiteral("Unit"), QStringLiteral("Temperature"), QStringLiteral("Time")});
}

QList<PozycjaListy> RekordPomiaruIR(const QString& x1, const QString& x2, const QString& stezenie,
                                    const QString& jednostka, const QString& temperatura, const QTime& czas)
{
    // The concentration is a quoted item either way: a number is rewritten in the file's number
    // form, and any other text is kept as shown. X1 and X2 become bare numbers or empty items.
    const auto liczbaStezenia = core::LiczbaZTekstu(stezenie);
    return {
        PozycjaListy::LiczbaLubPusta(core::LiczbaZGrupami(x1)),
        PozycjaListy::LiczbaLubPusta(core::LiczbaZGrupami(x2)),
        PozycjaListy::Tekst(liczbaStezenia ? core::TekstLiczbyPliku(*liczbaStezenia) : stezenie),
        PozycjaListy::Tekst(jednostka),
        PozycjaListy::Tekst(temperatura),
        PozycjaListy::Tekst(czas.toString(QStringLiteral("hh:mm:ss"))),
    };
}

QString NazwaPlikuPunktow(const QString& numerSeryjny)
{
    QString numer = numerSeryjny;
    for (QChar& c : numer) {
        const char16_t u = c.unicode();
        // The ranges are spelled out to admit ASCII only. "IR 12/7" gives "Tymczas_IR_12_7.csv",
        // so the serial number cannot add a folder to the path. An empty one gives "Tymczas_.csv".
        const bool dozwolony = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                               || u == u'-' || u == u'_';
        if (!dozwolony)
            c = QLatin1Char('_');
    }
    return QStringLiteral("Tymczas_") + numer + QStringLiteral(".csv");
}

QByteArray TrescPlikuPunktow(const WierszePunktow& wiersze, int jednostka, const TabPunktowAproks& punktyAproks)
{
    QByteArray tresc = NaglowekPlikuPunktow();
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const PunktWej& p = wiersze(i);
        // 0.05 on a percent board is written as 500 ppm. Gas and signals are not rounded here,
        // unlike the signals in the module's snapshot.
        const double gaz = LiczbaPola(p.Stezenie) * (jednostka == 1 ? 10000 : 1);
        tresc += LiniaPunktu(i, gaz, LiczbaPola(p.X1), LiczbaPola(p.X2), punktyAproks(2, i), p.Aktywny);
    }
    return tresc;
}

ZapisPunktow ZapiszPlikPunktowModulu(const QString& katalog, const QString& numerSeryjny,
                                     const WierszePunktow& wiersze, int jednostka,
                                     const TabPunktowAproks& punktyAproks)
{
    ZapisPunktow wynik;
    QFile plik;
    if (!OtworzPlikPunktow(plik, katalog, numerSeryjny, wynik))
        return wynik;
    // Lines gather in memory and reach the file in one write, either at the first faulty row or
    // after the last point.
    QByteArray tresc = NaglowekPlikuPunktow();
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const PunktWej& p = wiersze(i);
        const auto gaz = core::LiczbaZGrupami(p.Stezenie);
        const auto x1 = core::LiczbaZGrupami(p.X1);
        const auto x2 = core::LiczbaZGrupami(p.X2);
        // Inactive rows must hold numbers as well. If row 4 is faulty, the file gets the headings
        // and rows 1 to 3. Should that write fail, its error is reported in place of the mismatch.
        if (!gaz || !x1 || !x2) {
            // The lines before the faulty row stay in the file.
            if (const auto blad = Zapisz(plik, tresc))
                wynik.blad = blad;
            else
                wynik.blad = BladPliku{13, QStringLiteral("Type mismatch (row %1)").arg(i)};
            return wynik;
        }
        // The signals are rounded to whole numbers with ties to even, so 2.5 is written as 2. The
        // gas is scaled but keeps its fraction.
        tresc += LiniaPunktu(i, *gaz * (jednostka == 1 ? 10000 : 1), core::ZaokraglijDoParzystej(*x1),
                             core::ZaokraglijDoParzystej(*x2), punktyAproks(2, i), p.Aktywny);
    }
    wynik.blad = Zapisz(plik, tresc);
    return wynik;
}

ZapisPunktow ZapiszPlikPunktow(const QString& katalog, const QString& numerSeryjny, const WierszePunktow& wiersze,
                               int jednostka, const TabPunktowAproks& punktyAproks)
{
    ZapisPunktow wynik;
    QFile plik;
    if (!OtworzPlikPunktow(plik, katalog, numerSeryjny, wynik))
        return wynik;
    // Building the content cannot fail, so an error here comes from the write or the flush.
    wynik.blad = Zapisz(plik, TrescPlikuPunktow(wiersze, jednostka, punktyAproks));
    return wynik;
}

} // namespace vx::ircal
