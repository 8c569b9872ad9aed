#pragma once
// Hourly emission accumulation: each record's measuring interval is spread
// over the hours it covers and turned into emitted masses (concentration,
// gas density, flow velocity, duct cross-section, seconds); each finished day
// is handed on as 24 hourly rows with masses extrapolated to the full hour.

#include "reports/reportdecode.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>

namespace vx::reports {
class PlikRaportu;
}

namespace vx::flowreport {

constexpr int kLiczbaGazow = reports::WierszEmisji::kLiczbaGazow;
constexpr int kGodzinDoby = 24;
constexpr int kSekundGodziny = 3600;
constexpr int kLiczbaKolumnEmisji = 35;

// Gas densities in kg/m3 at normal conditions, indexed from O2 = 0; gas k
// (1 = CO2 ... 14 = TOX2) is entry k.
inline constexpr std::array<double, kLiczbaGazow + 1> kGestosciGazow = {
    1.428, 1.964, 0.716, 1.25, 1.34, 2.056, 2.056, 2.86, 1.521, 0.09, 0.76, 3.164, 1.627, 1, 1};

// Emitted mass in grams of gas k (1..14): density x concentration (ppm) x
// velocity x cross-section x seconds / 1000, in that order.
double ObliczMase(double stezenie, float predkosc, double sekundy, int k, float przekroj);

// The columns of the Emission table in cell order (NazwaPliku ... TOX2_extra).
const QStringList& KolumnyEmisji();

struct GodzinaEmisji {
    double oblozenie = 0;                         // seconds credited to the hour
    std::array<double, kLiczbaGazow> masy{};      // gas k at k-1; CO2 in kg, the others in g
    std::array<double, kLiczbaGazow> extra{};     // the same extrapolated to the full hour
};

// Extrapolation of a day's hours to the full hour: mass x 3600 / seconds for
// an hour with mass, the day's mean of the gas for the others.
void EkstrapolujDobe(std::array<GodzinaEmisji, kGodzinDoby>& godziny);

// One finished day: 24 rows of the Emission table.
struct DobaEmisji {
    QString nazwaPliku;
    QString serial;  // typed serial, else the records' 8 characters, "00000000" when not a number
    int data = 0;    // YYYYMMDD
    float przekroj = 0;
    std::array<GodzinaEmisji, kGodzinDoby> godziny{};

    // The 35 cells of hour h in the order of KolumnyEmisji(): texts for
    // NazwaPliku, SerialNo and Data, numbers for the rest.
    QVariantList Komorki(int godzina) const;
};

// The leading number of a text, read leniently: blanks skipped, an optional
// sign, digits and a decimal point; 0 when there is none.
double WartoscWiodaca(const QString& tekst);

// Accumulates the records of one report file. Days go to the receiver as
// they finish (the date of the records changes) and at Zakoncz().
//
// A record's interval is spread over the hours it covers, at most 3600 s in
// each. What runs past midnight goes into the next day's first hours when
// the next date of the file is the following day of the same analyzer;
// otherwise (a gap, another serial, the end of the file) it is credited back
// to hour 23 of its own day, so no mass is lost or moved to another analyzer.
class SumatorGodzinowy {
public:
    using OdbiorcaDoby = std::function<void(const DobaEmisji&)>;

    // `podanySerial`, when not empty, is the serial of every day written.
    SumatorGodzinowy(QString nazwaPliku, float przekroj, QString podanySerial, OdbiorcaDoby odbiorca);

    // Adds one decoded record. Records dated 20000000 (empty) are passed
    // over; records whose hour is not 0..23 or whose minute or second is not
    // 0..59 are skipped and counted.
    void SumujGodzinowo(const reports::WierszEmisji& w);

    // End of the file: a midnight carry-over still waiting goes back to the
    // hour it came from, and the last day is handed on.
    void Zakoncz();

    int PominieteRekordy() const { return m_pominiete; }
    int DodaneRekordy() const { return m_dodane; }

private:
    using BajtySerialu = std::array<char, reports::kDlugoscSerialu>;
    QString SerialTekst(const BajtySerialu& bajty) const;
    void DodajCzesc(GodzinaEmisji& g, const reports::WierszEmisji& w, float v, int sekundy) const;
    void ZamknijDobe(int nastepnaData, const QString& nastepnySerial);
    void PrzeniesienieDoGodziny23();
    static void Wyczysc(std::array<GodzinaEmisji, kGodzinDoby>& godziny);

    QString m_nazwaPliku;
    float m_przekroj;
    QString m_podanySerial;
    OdbiorcaDoby m_odbiorca;

    DobaEmisji m_doba;          // the day being accumulated
    bool m_jestDoba = false;
    BajtySerialu m_serialDoby{}; // serial of the day's last added record

    // Rest of records that run past midnight, laid out over the next day's
    // hours; it belongs to the current day's file and analyzer.
    std::array<GodzinaEmisji, kGodzinDoby> m_przeniesienie{};
    bool m_jestPrzeniesienie = false;
    QString m_serialPrzeniesienia;

    int m_pominiete = 0;
    int m_dodane = 0;
};

// Decodes every record of an opened report file and adds it. False when the
// file could not be read to its end (the reason in plik.Blad()); the days
// already handed on are then incomplete and are to be discarded by the caller.
bool ImportujBank(reports::PlikRaportu& plik, SumatorGodzinowy& sumator);

} // namespace vx::flowreport
