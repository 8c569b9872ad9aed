#pragma once
// The emission report: period numbering and bounds, the period lists, the
// query of one serial number and period, the report table with its running
// totals and estimates, the chart's texts, and the window's geometry.

#include "core/database.h"
#include "flowreport/hourlyemission.h"
#include "flowreport/state.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>

namespace vx::flowreport {

// Kinds of period in the order of the period list.
enum class RodzajOkresu { Dzien = 0, Tydzien = 1, Miesiac = 2, Kwartal = 3, Rok = 4 };
constexpr int kLiczbaRodzajowOkresu = 5;

// Real month lengths: 29 February in a leap year.
int DniMiesiaca(int rok, int miesiac);

QString TekstDaty(const QDate& d);   // YYYYMMDD
QString TekstDatyZ(const QDate& d);  // yyyy-mm-dd

// The week number of a day by the week report's own rule: week n of year Y
// runs from the Monday J + 7(n - 1) + (2 - w) (J = 1 January, w its weekday
// 1 Sunday .. 7 Saturday) to the Sunday after it. A Sunday 1 January falls in
// week 0 (the Monday before to that Sunday).
int NumerTygodniaRaportu(const QDate& d);
// The period number of a day: week (as above), month 1..12, quarter 1..4;
// 0 for the day and the year.
int NumerOkresu(const QDate& d, RodzajOkresu rodzaj);

struct Okres {
    QDate poczatek;
    QDate koniec;
};
// Bounds of a period: the day itself; week n of the year; month n; quarter
// n; the whole year. nullopt for a number out of range or an invalid day.
std::optional<Okres> OkresRaportu(RodzajOkresu rodzaj, int rok, int numer, const QDate& dzien = {});

// The years of the list: every year with data from the table's first year on
// (also those after the clock's year), ascending. `daty` are YYYYMMDD.
QList<int> LataZDanymi(const QList<int>& daty, int pierwszyRok);
// The weeks, months or quarters of a year holding data, ascending; empty for
// the day and the year.
QList<int> OkresyRoku(const QList<int>& daty, RodzajOkresu rodzaj, int rok);

// The date step: rewrites a text without "-" to yyyy-mm-dd in place and
// returns that day + n days (the day itself for n < 1) as YYYYMMDD; empty for
// a text that is no date.
QString DodajDni(QString& d, int n);

// The days of a serial number (of one year when `rok` > 0), ascending;
// nullopt when the query fails. The query text with its values goes to
// *tekst when given.
std::optional<QList<int>> DatySerialu(core::Baza& baza, double serial, int rok = 0, QString* tekst = nullptr);
// The earliest day of a serial number as YYYYMMDD, "zzz" when it has no row
// or the query fails.
QString NajwczesniejszaData(core::Baza& baza, double serial);
// The day of a day report: `dzien` (gDataKalendarza), or the serial's
// earliest day when it is empty or `reset` is set (which clears it).
// `dzien` is left as eight digits; the result is the text it held before.
QString DzienRaportu(QString& dzien, bool& reset, const std::function<QString()>& najwczesniejsza);

// Gas g (0 = CO2 .. 13 = TOX2): its mass column, or its full-hour column.
QString KolumnaGazu(int g, bool extra);
// The chosen gases in rising order.
QList<int> WybraneGazy(const std::array<bool, kLiczbaSrednich + 1>& widoczne);
// At least one gas: CO2 when none of 0..13 is set.
void ZapewnijKolumne(std::array<bool, kLiczbaSrednich + 1>& widoczne);

// The report query: Data, Doba, Oblozenie and, per chosen gas, its mass and
// full-hour columns, of one serial number and period; every value bound.
struct ZapytanieEmisji {
    QString sql;
    QVariantList wartosci;
    QString Tekst() const { return core::TekstZWartosciami(sql, wartosci); }
};
ZapytanieEmisji ZbudujZapytanieEmisji(const QList<int>& gazy, RodzajOkresu rodzaj, const Okres& okres, double serial);

// One row of the result: masses and full-hour masses of the chosen gases.
struct GodzinaRaportu {
    int data = 0; // YYYYMMDD
    int doba = 0; // 0..23
    double oblozenie = 0;
    QList<double> masy;
    QList<double> extra;
};
// Runs the query; nullopt (reason in *blad) when it fails or a value is not
// a number. NULL reads as 0.
std::optional<QList<GodzinaRaportu>> CzytajGodziny(core::Baza& baza, const ZapytanieEmisji& z, int liczbaGazow,
                                                    QString* blad = nullptr);

struct ParametryRaportu {
    RodzajOkresu rodzaj = RodzajOkresu::Rok;
    Okres okres;
    QList<int> gazy;     // chosen gases, rising
    bool extra = false;  // chkExtra: full-hour masses
    bool suma = false;   // chkSuma: running totals
    std::array<float, kLiczbaSrednich> srednie{}; // averages of the _extra columns
};

struct RaportEmisji {
    QStringList etykiety;        // one per row
    QList<QList<double>> komorki; // rows x chosen gases
    QStringList serie;           // the queried column of each gas
    std::array<double, kLiczbaSrednich> sumy{}; // mSumyGazow
    QString tytul, osX, osY, stopka;
};

// The report table: one row per hour (day), day (week, month, quarter) or
// week (year). Hours of a day read twice are added, and such a day's
// full-hour values are computed again from the sums as the day write does.
RaportEmisji ObliczRaport(const QList<GodzinaRaportu>& wiersze, const ParametryRaportu& p);

// Texts of the chart.
// lang-keys: frmRFlow_033 frmRFlow_034 frmRFlow_035 frmRFlow_036
QString OpisOkresu(const ParametryRaportu& p);
QString OpisOsiX(RodzajOkresu rodzaj);
QString OpisOsiY(const QList<int>& gazy);
QString OpisSum(const QList<int>& gazy, bool extra, const std::array<double, kLiczbaSrednich>& sumy);

// Where the calendar goes: centred above the pointer, its lower edge
// `odstep` pixels above it, kept on the screen.
QPoint PolozenieKalendarza(const QPoint& kursor, const QSize& rozmiar, const QRect& ekran, int odstep);

// Geometry of the report window in twips.
struct UkladRaportu {
    bool kompaktowy = false; // no serial: small window centred on the screen
    QRect okno;              // the window's outer rectangle when compact
    QRect wykres, ramka1, ramka2, ramka3, ramka4, zamknij;
};
// Design rectangles (left, top, width, height) of the window's controls,
// children relative to their frame.
struct KontrolkaProjektu {
    const char* nazwa;
    QRect prostokat;
};
const QList<KontrolkaProjektu>& ProjektOknaRaportu();
QRect ProjektKontrolki(const char* nazwa);
// The arrangement for a window of outer size `okno` (twips), on a screen of
// `ekran` twips: the compact view while there is no serial number, the
// chart filling the width, frames and Close under it.
UkladRaportu RozmiescKontrolki(const QSize& okno, int liczbaSeriali, const QSize& ekran);

} // namespace vx::flowreport
