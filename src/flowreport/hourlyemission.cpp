/*
 * Turns decoded measuring records into finished days of 24 hour rows. ImportujBank feeds each
 * record to SumujGodzinowo, which closes the open day when the date changes, then spreads the
 * record's seconds and gas masses over the hours. Seconds past midnight wait in m_przeniesienie
 * until the next record, or the end of the file, shows which day they belong to. ZamknijDobe
 * settles them, extrapolates the hours and calls the receiver. Zakoncz must follow the last
 * record, or the last day is not handed on.
 */
#include "flowreport/hourlyemission.h"

#include "reports/reportfile.h"

#include <QDate>

#include <algorithm>
#include <utility>

namespace vx::flowreport {

namespace {

// Date of an empty record (all time-stamp bytes 0).
constexpr int kDataPusta = 20000000;

// The calendar day after YYYYMMDD; 0 when the number is not a real date.
int NastepnyDzien(int data)
{
    const QDate d(data / 10000, (data / 100) % 100, data % 100);
    if (!d.isValid())
        return 0;
    // Calendar arithmetic carries over month and year ends, so 20231231 gives 20240101, which
    // adding 1 to the number would not.
    const QDate n = d.addDays(1);
    return n.year() * 10000 + n.month() * 100 + n.day();
}

} // namespace

// For CO2 (k = 1) at 100 ppm, velocity 10, cross-section 2 and 3600 s: 1.964 x 100 x 10 x 2 x 3600
// / 1000 = 14140.8 g. A k outside 1..14 gives 0.
double ObliczMase(double stezenie, float predkosc, double sekundy, int k, float przekroj)
{
    if (k < 1 || k > kLiczbaGazow)
        return 0;
    return kGestosciGazow[static_cast<size_t>(k)] * stezenie * static_cast<double>(predkosc) *
           static_cast<double>(przekroj) * sekundy / 1000.0;
}

const QStringList& KolumnyEmisji()
{
    // Built once, at the first call. Seven leading columns come before 14 pairs, so gas k has its
    // mass at 7 + 2(k - 1) and its _extra one further. The gas order must match kGestosciGazow,
    // and the whole order must match Komorki().
    static const QStringList kolumny = [] {
        QStringList k = {QStringLiteral("NazwaPliku"), QStringLiteral("SerialNo"),  QStringLiteral("Data"),
                         QStringLiteral("Doba"),       QStringLiteral("Oblozenie"), QStringLiteral("Przekroj"),
                         QStringLiteral("Aktywnosc")};
        const char* gazy[] = {"CO2", "CH4", "CO",  "NO",  "NO2", "NOx",  "SO2",
                              "H2S", "H2",  "NH3", "Cl2", "HCl", "TOX1", "TOX2"};
        for (const char* g : gazy) {
            k << QLatin1String(g);
            k << QLatin1String(g) + QStringLiteral("_extra");
        }
        return k;
    }();
    return kolumny;
}

QVariantList DobaEmisji::Komorki(int godzina) const
{
    if (godzina < 0 || godzina >= kGodzinDoby)
        return {};
    const GodzinaEmisji& g = godziny[static_cast<size_t>(godzina)];
    QVariantList k;
    k.reserve(kLiczbaKolumnEmisji);
    // The date goes in as text, and the constant 1 fills Aktywnosc.
    k << nazwaPliku << serial << QString::number(data) << godzina << g.oblozenie << przekroj << 1;
    for (int i = 0; i < kLiczbaGazow; ++i)
        k << g.masy[static_cast<size_t>(i)] << g.extra[static_cast<size_t>(i)];
    return k;
}

// Finds the end of the numeric prefix by hand and converts only that part: "12a7" gives 12, "-.5x"
// gives -0.5, and "1e5" gives 1 because the scan knows no exponent. A lone sign or point has no
// digit and gives 0.
double WartoscWiodaca(const QString& tekst)
{
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    while (i < n && tekst.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype poczatek = i;
    if (i < n && (tekst.at(i) == QLatin1Char('+') || tekst.at(i) == QLatin1Char('-')))
        ++i;
    bool cyfry = false;
    const auto cyfra = [&](qsizetype j) { return j < n && tekst.at(j) >= QLatin1Char('0') && tekst.at(j) <= QLatin1Char('9'); };
    while (cyfra(i)) {
        ++i;
        cyfry = true;
    }
    if (i < n && tekst.at(i) == QLatin1Char('.')) {
        ++i;
        while (cyfra(i)) {
            ++i;
            cyfry = true;
        }
    }
    if (!cyfry)
        return 0;
    return tekst.mid(poczatek, i - poczatek).toDouble();
}

SumatorGodzinowy::SumatorGodzinowy(QString nazwaPliku, float przekroj, QString podanySerial,
                                   OdbiorcaDoby odbiorca)
    : m_nazwaPliku(std::move(nazwaPliku)),
      m_przekroj(przekroj),
      m_podanySerial(std::move(podanySerial)),
      m_odbiorca(std::move(odbiorca))
{
}

// A typed serial wins over the record's bytes. Otherwise the characters are kept unchanged if they
// start with a non-zero number; "AB123456" and "0000A123" both become "00000000".
QString SumatorGodzinowy::SerialTekst(const BajtySerialu& bajty) const
{
    if (!m_podanySerial.isEmpty())
        return m_podanySerial;
    const QString serial = QString::fromLatin1(bajty.data(), static_cast<qsizetype>(bajty.size()));
    if (WartoscWiodaca(serial) == 0)
        return QStringLiteral("00000000");
    return serial;
}

// Concentrations and masses are stored from index 0 while ObliczMase counts gases from 1, hence
// the k - 1. The extra values stay untouched until EkstrapolujDobe.
void SumatorGodzinowy::DodajCzesc(GodzinaEmisji& g, const reports::WierszEmisji& w, float v, int sekundy) const
{
    g.oblozenie += sekundy;
    for (int k = 1; k <= kLiczbaGazow; ++k) {
        double masa = ObliczMase(w.stezenia[static_cast<size_t>(k - 1)], v, sekundy, k, m_przekroj);
        if (k == 1)
            masa /= 1000.0; // CO2 in kilograms
        g.masy[static_cast<size_t>(k - 1)] += masa;
    }
}

void SumatorGodzinowy::Wyczysc(std::array<GodzinaEmisji, kGodzinDoby>& godziny)
{
    godziny.fill(GodzinaEmisji{});
}

void SumatorGodzinowy::SumujGodzinowo(const reports::WierszEmisji& w)
{
    // Empty records are not counted in m_pominiete.
    if (w.data == kDataPusta)
        return;
    if (w.godzina < 0 || w.godzina >= kGodzinDoby || w.minuta < 0 || w.minuta > 59 || w.sekunda < 0 ||
        w.sekunda > 59 || !QDate(w.data / 10000, (w.data / 100) % 100, w.data % 100).isValid()) {
        // A damaged time stamp has no place in the hour table; a damaged date
        // would also split its real day in two.
        ++m_pominiete;
        return;
    }

    // Must run before the record is added, while m_doba still holds the old date. Any different
    // date closes the day, an earlier one too.
    if (m_jestDoba && w.data != m_doba.data)
        ZamknijDobe(w.data, SerialTekst(w.serial));
    if (!m_jestDoba) {
        m_jestDoba = true;
        m_doba.data = w.data;
        if (m_jestPrzeniesienie) {
            // Left waiting by ZamknijDobe only for this day, same analyzer.
            for (int h = 0; h < kGodzinDoby; ++h) {
                auto& cel = m_doba.godziny[static_cast<size_t>(h)];
                const auto& zrodlo = m_przeniesienie[static_cast<size_t>(h)];
                cel.oblozenie += zrodlo.oblozenie;
                for (int k = 0; k < kLiczbaGazow; ++k)
                    cel.masy[static_cast<size_t>(k)] += zrodlo.masy[static_cast<size_t>(k)];
            }
            Wyczysc(m_przeniesienie);
            m_jestPrzeniesienie = false;
        }
    }
    // Overwritten by each record, so the day is written under the serial of its last one.
    m_serialDoby = w.serial;
    ++m_dodane;

    // Spread the interval over the hours it covers, at most one hour's worth
    // in each; what runs past midnight waits for the next day.
    const float v = static_cast<float>(w.predkosc);
    // Seconds since midnight. A record at 10:50:00 with 1800 s starts at 39000: hour 10 gets 39600
    // - 39000 = 600 s and hour 11 the other 1200 s. An interval of 0 adds nothing, though the
    // record is counted.
    int pozycja = w.godzina * kSekundGodziny + w.minuta * 60 + w.sekunda;
    int reszta = w.interwal;
    int h = w.godzina;
    while (reszta > 0 && h < kGodzinDoby) {
        const int czesc = std::min(reszta, (h + 1) * kSekundGodziny - pozycja);
        DodajCzesc(m_doba.godziny[static_cast<size_t>(h)], w, v, czesc);
        reszta -= czesc;
        pozycja += czesc;
        ++h;
    }
    // A record at 23:50:00 with 1800 s leaves 1200 s here, added to slot 0 of the waiting hours.
    // Several late records of one day may add up there.
    if (reszta > 0) {
        for (int hn = 0; reszta > 0; ++hn) {
            // The last slot takes all that is left, which ends the loop before hn can leave the
            // array.
            const int czesc = hn == kGodzinDoby - 1 ? reszta : std::min(reszta, kSekundGodziny);
            DodajCzesc(m_przeniesienie[static_cast<size_t>(hn)], w, v, czesc);
            reszta -= czesc;
        }
        m_jestPrzeniesienie = true;
        m_serialPrzeniesienia = SerialTekst(w.serial);
    }
}

// Folds all waiting hours into hour 23, whose seconds may then exceed 3600. The extrapolation
// still scales to one hour, since it divides by the credited seconds.
void SumatorGodzinowy::PrzeniesienieDoGodziny23()
{
    auto& cel = m_doba.godziny[kGodzinDoby - 1];
    for (const auto& zrodlo : m_przeniesienie) {
        cel.oblozenie += zrodlo.oblozenie;
        for (int k = 0; k < kLiczbaGazow; ++k)
            cel.masy[static_cast<size_t>(k)] += zrodlo.masy[static_cast<size_t>(k)];
    }
    Wyczysc(m_przeniesienie);
    m_jestPrzeniesienie = false;
}

void EkstrapolujDobe(std::array<GodzinaEmisji, kGodzinDoby>& godziny)
{
    // An hour without mass takes the day's mean (kept in single precision)
    // of the gas.
    for (int k = 0; k < kLiczbaGazow; ++k) {
        const auto kk = static_cast<size_t>(k);
        float suma = 0;
        int liczba = 0;
        for (auto& g : godziny) {
            g.extra[kk] = 0;
            // Keeps the division away from 0 seconds and counts only hours with mass in the mean.
            // With 50 g in 600 s the hour becomes 300 g; if one other hour gives 100 g, the
            // remaining 22 get 200 g. A gas without mass all day stays at 0.
            if (g.masy[kk] > 0 && g.oblozenie > 0) {
                g.extra[kk] = g.masy[kk] * kSekundGodziny / g.oblozenie;
                suma += static_cast<float>(g.extra[kk]);
                ++liczba;
            }
        }
        const float srednia = liczba > 0 ? suma / static_cast<float>(liczba) : 0.0f;
        for (auto& g : godziny)
            if (!(g.extra[kk] > 0))
                g.extra[kk] = srednia;
    }
}

// The order matters: the carry-over must be settled before the extrapolation, and both before the
// receiver is called.
void SumatorGodzinowy::ZamknijDobe(int nastepnaData, const QString& nastepnySerial)
{
    // After 20240131 the carry-over keeps waiting only if the next record is dated 20240201 with
    // the same serial. Date 0 comes from Zakoncz and means no next day.
    if (m_jestPrzeniesienie &&
        (nastepnaData == 0 || nastepnaData != NastepnyDzien(m_doba.data) || nastepnySerial != m_serialPrzeniesienia))
        PrzeniesienieDoGodziny23();

    m_doba.nazwaPliku = m_nazwaPliku;
    m_doba.przekroj = m_przekroj;
    m_doba.serial = SerialTekst(m_serialDoby);

    EkstrapolujDobe(m_doba.godziny);

    // The receiver gets a reference to the working day, whose hours are cleared right after the
    // call, so it must copy what it wants to keep.
    if (m_odbiorca)
        m_odbiorca(m_doba);
    Wyczysc(m_doba.godziny);
    m_jestDoba = false;
}

// Does nothing without an open day, so a second call is harmless. No carry-over can be waiting
// then, because SumujGodzinowo opens the next day straight after closing one.
void SumatorGodzinowy::Zakoncz()
{
    if (m_jestDoba)
        ZamknijDobe(0, QString());
}

bool ImportujBank(reports::PlikRaportu& plik, SumatorGodzinowy& sumator)
{
    reports::WierszEmisji wiersz;
    while (const reports::RekordRaportu* r = plik.Nastepny()) {
        reports::PrzeliczTablice(*r, wiersz);
        sumator.SumujGodzinowo(wiersz);
    }
    // A null record ends the loop both at the end of the file and on a read error; only Blad()
    // tells them apart. On an error the open day is not handed on.
    if (!plik.Blad().isEmpty())
        return false;
    sumator.Zakoncz();
    return true;
}

} // namespace vx::flowreport
