/*
 * Loads the names of EEPROM cells from a text file with lines of the form "number;name".
 * CzytajNazwyKomorek reads the bytes, TekstPlikuNazw decodes them and ParsujNazwyKomorek fills a
 * table indexed by cell. Cells without a usable line keep kBrakNazwyKomorki, and so does the whole
 * table when the file cannot be read.
 */
#include "mainwindow/memorytools/cellnames.h"

#include <QFile>
#include <QStringDecoder>

namespace vx::mainwindow {

namespace {
// Larger files are not cell-name files; reading them whole would only cost memory.
constexpr qint64 kMaksRozmiarPlikuNazw = 4 * 1024 * 1024;
} // namespace

QString PlikNazwKomorekDlaTypu(int typ)
{
    if (typ >= 21 && typ <= 24)
        return QStringLiteral("EENamesSensIR_vx2.txt");
    if (typ >= 112 && typ <= 127)
        return QStringLiteral("EENames_multi.txt");
    return QStringLiteral("EENames.txt");
}

// Blanks are dropped everywhere, so "1 2" reads as 12. Reading stops at the first other character,
// and text without leading digits gives 0.
qint64 LiczbaNaPoczatku(const QString& tekst)
{
    QString t = tekst;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    int i = 0;
    bool ujemna = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        ujemna = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 wartosc = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        // Anything this large is out of every range it is checked against.
        if (wartosc < (qint64(1) << 40))
            wartosc = wartosc * 10 + (t[i].unicode() - '0');
    }
    return ujemna ? -wartosc : wartosc;
}

// Only the first semicolon separates: "12; Gain; x" stores "Gain; x" in cell 12. A repeated cell
// number overwrites the earlier name.
NazwyKomorek ParsujNazwyKomorek(const QString& tekst)
{
    NazwyKomorek nazwy;
    nazwy.fill(kBrakNazwyKomorki);
    for (QStringView linia : QStringView(tekst).split(QLatin1Char('\n'))) {
        if (linia.endsWith(QLatin1Char('\r')))
            linia.chop(1);
        const qsizetype sr = linia.indexOf(QLatin1Char(';'));
        if (sr < 0)
            continue;
        const qint64 komorka = LiczbaNaPoczatku(linia.left(sr).toString());
        if (komorka < 0 || komorka >= kLiczbaKomorekEE)
            continue;
        nazwy[static_cast<std::size_t>(komorka)] = linia.mid(sr + 1).trimmed().toString();
    }
    return nazwy;
}

QString TekstPlikuNazw(const QByteArray& bajty)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString tekst = utf8.decode(bajty);
    // The decoder converts only when its result becomes a QString, so the error test must follow
    // that assignment. Latin-1 accepts any byte: a lone 0xE9 before a plain letter is invalid
    // UTF-8 and becomes é.
    if (utf8.hasError())
        tekst = QString::fromLatin1(bajty);
    return tekst;
}

NazwyKomorek CzytajNazwyKomorek(const QString& sciezka)
{
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly) || plik.size() > kMaksRozmiarPlikuNazw) {
        NazwyKomorek nazwy;
        nazwy.fill(kBrakNazwyKomorki);
        return nazwy;
    }
    // The limit is repeated here in case the file grows after the size test. A file of exactly
    // 4194304 bytes is still accepted.
    const QByteArray bajty = plik.read(kMaksRozmiarPlikuNazw);
    if (plik.error() != QFileDevice::NoError) {
        NazwyKomorek nazwy;
        nazwy.fill(kBrakNazwyKomorki);
        return nazwy;
    }
    return ParsujNazwyKomorek(TekstPlikuNazw(bajty));
}

} // namespace vx::mainwindow
