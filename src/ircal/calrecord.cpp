/*
 * Puts together the text of a calibration record and writes it to a CSV file while the curve goes
 * to the board. UtworzIPokazBlad builds the opening lines from DaneRekordu and has Utworz write
 * them; DopiszWiersz then adds table rows until Zamknij. The class keeps the first error text and
 * a lost-row mark, so the caller can finish the upload and report afterwards.
 */
#include "ircal/calrecord.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "ircal/points.h"

#include <QDir>

namespace vx::ircal {

namespace {

// Written out in full because the file is opened without text mode, so Qt adds no carriage return
// itself.
const QString kKoniecLinii = QStringLiteral("\r\n");

// G of a point row: the gas text's value in ppm, unrounded.
double GazWiersza(const QString& tekst, int jednostka)
{
    // Text that is no number counts as 0. With unit 1 a value of 2.5 becomes 25000; with another
    // unit it stays 2.5.
    const double g = core::LiczbaZGrupami(tekst).value_or(0);
    return jednostka == 1 ? g * 10000 : g;
}

} // namespace

QString NazwaPlikuRekorduKalibracji(const QString& numerSeryjny)
{
    QString numer = numerSeryjny;
    // The ranges cover plain ASCII, so an accented letter is replaced too. A1/23 gives
    // CalibrationRecord_A1_23.csv.
    for (QChar& c : numer) {
        const char16_t u = c.unicode();
        const bool dozwolony = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                               || u == u'-' || u == u'_';
        if (!dozwolony)
            c = QLatin1Char('_');
    }
    return QStringLiteral("CalibrationRecord_") + numer + QStringLiteral(".csv");
}

QString LiczbaWydruku(qint64 wartosc)
{
    return (wartosc < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(wartosc < 0 ? -wartosc : wartosc)
           + QLatin1Char(' ');
}

QString WierszPunktuRekordu(const DaneRekordu& d, int i)
{
    const PunktWej& p = d.wiersze(i);
    const int jednostka = d.nastawy.gJednostkaIR;
    double x1 = 0;
    double x2 = 0;
    if (d.silnik == Silnik::Okno) {
        x1 = core::LiczbaZPoczatku(p.X1);
        x2 = core::LiczbaZPoczatku(p.X2);
    } else {
        x1 = CalkowitaZTekstu(p.X1).value_or(0);
        x2 = CalkowitaZTekstu(p.X2).value_or(0);
    }
    // Ten fields, to match the ten headings in LinieNaglowkaRekordu, whose blank ones stand over
    // the units. A field added here needs a heading there.
    return QString::number(i) + QStringLiteral(", ") + core::TekstLiczbyPliku(GazWiersza(p.Stezenie, jednostka))
           + QStringLiteral(", ppm,") + core::TekstLiczbyPliku(x1) + QStringLiteral(", uV,")
           + core::TekstLiczbyPliku(x2) + QStringLiteral(", uV,") + QString::number(d.punktyAproks(2, i))
           + QStringLiteral(", uV") + (p.Aktywny ? QStringLiteral(", X") : QStringLiteral(", -"));
}

QStringList LinieNaglowkaRekordu(const DaneRekordu& d)
{
    const NastawyIR& n = d.nastawy;
    QStringList l;
    l << QStringLiteral("SENSOR SETTINGS") << QString();
    l << QStringLiteral("Gas type:,") + d.nazwaGazu;
    l << QStringLiteral("Range:,") + d.zakres;
    l << QStringLiteral("DeltaPPM:,") + LiczbaWydruku(n.gDeltaPPM);
    l << QStringLiteral("Divider:,") + LiczbaWydruku(n.gDzielnik);
    l << QStringLiteral("Rounder:,") + LiczbaWydruku(n.gRounder);
    l << QStringLiteral("Rounder1:,") + LiczbaWydruku(n.gRounder1);
    l << QStringLiteral("DP:,") + LiczbaWydruku(n.gDP);
    l << QStringLiteral("CO2 correction:,") + LiczbaWydruku(n.gKorekcjaCO2);
    l << QStringLiteral("CH4 correction:,") + LiczbaWydruku(n.gKorekcjaCH4);
    l << QStringLiteral("ZeroShift:,") + LiczbaWydruku(n.gZeroShift);
    l << QString() << QStringLiteral("CALIBRATION POINTS") << QStringLiteral("#, Gas, , X1i, , X2i, ,K1i, ,Active");
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        l << WierszPunktuRekordu(d, i);
    l << QString();
    // The module engine has no choice of method, so no line names it.
    if (d.silnik == Silnik::Okno)
        l << QStringLiteral("Approximation type:,") + LiczbaWydruku(d.typAproksymacji) << QString();
    l << QStringLiteral("Full Calibration Table") << QStringLiteral("Gas, Signal") << QStringLiteral("[ppm], [uV]");
    return l;
}

QString WierszTabeliRekordu(qint32 gaz, qint32 sygnal)
{
    return QString::number(gaz) + QStringLiteral(", ") + QString::number(sygnal);
}

bool PlikRekorduKalibracji::UtworzIPokazBlad(const QString& numerSeryjny, const DaneRekordu& dane,
                                             const QString& tytul)
{
    if (Utworz(core::stan.gKatalogDanych, numerSeryjny, LinieNaglowkaRekordu(dane)))
        return true;
    core::MsgBox(core::Tekst("TxtIRC_003") + QLatin1Char('\n') + sciezka() + QLatin1Char('\n') + opisBledu(),
                 core::Przyciski::OK, core::Ikona::Krytyczna, tytul);
    return false;
}

bool PlikRekorduKalibracji::Utworz(const QString& katalog, const QString& numerSeryjny, const QStringList& linie)
{
    // A QFile's name must not change while it is open. The counter and error state are cleared
    // too, so the object can start another record.
    Zamknij();
    m_wiersze = 0;
    m_bladWiersza = false;
    m_opis.clear();
    m_plik.setFileName(QDir(katalog).filePath(NazwaPlikuRekorduKalibracji(numerSeryjny)));
    if (!m_plik.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_opis = m_plik.errorString();
        return false;
    }
    QString tresc;
    for (const QString& linia : linie)
        tresc += linia + kKoniecLinii;
    if (!Zapisz(tresc)) {
        // Taken before close(), which clears the device's error text.
        m_opis = m_plik.errorString();
        m_plik.close();
        return false;
    }
    return true;
}

bool PlikRekorduKalibracji::DopiszWiersz(qint32 gaz, qint32 sygnal)
{
    if (!m_plik.isOpen() || !Zapisz(WierszTabeliRekordu(gaz, sygnal) + kKoniecLinii)) {
        // Keeps the first error, which later failed rows would otherwise replace.
        if (m_opis.isEmpty())
            m_opis = m_plik.errorString();
        m_bladWiersza = true;
        return false;
    }
    ++m_wiersze;
    return true;
}

void PlikRekorduKalibracji::Zamknij()
{
    if (m_plik.isOpen())
        m_plik.close();
}

bool PlikRekorduKalibracji::Zapisz(const QString& linie)
{
    // The system's code page, as the print statement writes.
    const QByteArray bajty = linie.toLocal8Bit();
    // Compared in bytes after the encoding, not in characters, since a character can take more
    // than one byte. The flush passes the row to the system at once, so it does not wait in the
    // program's buffer.
    return m_plik.write(bajty) == bajty.size() && m_plik.flush();
}

} // namespace vx::ircal
