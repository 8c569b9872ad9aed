/*
 * Turns stored hourly emission rows into a report table and places the controls of the window
 * around it. A period's bounds and the chosen gases go into a query with bound values, the rows
 * read back are gathered by day, and the table is filled by hour, day or week together with its
 * totals, labels and captions. Query, row reader and table must be given the same gas list in the
 * same order, because values are matched by position. The week lists and the year table share one
 * week numbering, so a change to it moves both. Nothing is kept between calls except the fixed
 * design rectangles, but some functions rewrite a date text or a flag passed by reference.
 */
#include "flowreport/emissionreport.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "flowreport/emissiontable.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace vx::flowreport {

namespace {

constexpr int kMaxGazow = kLiczbaSrednich;

// Day of the week 1 Sunday .. 7 Saturday.
int DzienTygodniaOdNiedzieli(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// The Monday that opens week n of year `rok`.
QDate PoniedzialekTygodnia(int rok, int n)
{
    const QDate j(rok, 1, 1);
    // With Sunday as 1, the term 2 - w steps back from 1 January to the Monday of its week, or one
    // day forward when it is a Sunday. In 2022 (Saturday, w = 7) week 1 opens 5 days earlier, on
    // 2021-12-27; in 2023 (Sunday, w = 1) it opens on 2 January.
    return j.addDays(7 * (n - 1) + 2 - DzienTygodniaOdNiedzieli(j));
}

// 2024-03-05 becomes 20240305, the form the Data column is compared with, so numeric order is date
// order.
int Dzien8(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// The flag is cleared but not set here, so a caller starts it as true and can pass a whole result
// through it. Text that is no number, infinity and NaN clear it; NULL leaves it alone.
double Liczba(const QVariant& v, bool& ok)
{
    if (v.isNull())
        return 0;
    bool dobra = false;
    const double x = v.toDouble(&dobra);
    if (!dobra || !std::isfinite(x))
        ok = false;
    return x;
}

// A period total as the footnote writes it: the shortest text of the
// single-precision value, in the user's format.
QString TekstSumy(double suma) { return core::TekstLiczbyRegionalny(LiczbaZPojedynczej(static_cast<float>(suma))); }

} // namespace

int DniMiesiaca(int rok, int miesiac)
{
    // Checked before a date is built, so a month outside 1..12 gives 0 days.
    if (miesiac < 1 || miesiac > 12)
        return 0;
    return QDate(rok, miesiac, 1).daysInMonth();
}

QString TekstDaty(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(); }
QString TekstDatyZ(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

int NumerTygodniaRaportu(const QDate& d)
{
    const QDate poniedzialek1 = PoniedzialekTygodnia(d.year(), 1);
    // Plain integer division rounds towards zero, which would put the day before the first Monday
    // into week 1. For 2023-01-01 the distance is -1, (1 + 6) / 7 = 1, and -1 + 1 gives week 0.
    const qint64 dni = poniedzialek1.daysTo(d);
    // Floor division: days before the first Monday are week 0.
    return static_cast<int>(dni >= 0 ? dni / 7 : -((-dni + 6) / 7)) + 1;
}

int NumerOkresu(const QDate& d, RodzajOkresu rodzaj)
{
    switch (rodzaj) {
    case RodzajOkresu::Tydzien:
        return NumerTygodniaRaportu(d);
    case RodzajOkresu::Miesiac:
        return d.month();
    case RodzajOkresu::Kwartal:
        // October gives (10 - 1) / 3 + 1 = 4.
        return (d.month() - 1) / 3 + 1;
    default:
        return 0;
    }
}

// The day period uses just `dzien`, and the year ignores `numer`. Range checks come before the
// date arithmetic, so a caller gets nullopt instead of bounds made of invalid dates.
std::optional<Okres> OkresRaportu(RodzajOkresu rodzaj, int rok, int numer, const QDate& dzien)
{
    switch (rodzaj) {
    case RodzajOkresu::Dzien:
        if (!dzien.isValid())
            return std::nullopt;
        return Okres{dzien, dzien};
    case RodzajOkresu::Tydzien: {
        if (rok < 1 || numer < 0 || numer > 54)
            return std::nullopt;
        // The bounds may reach into a neighbouring year: week 1 of 2022 runs from 2021-12-27 to
        // 2022-01-02. Number 0 is accepted because a year that opens on a Sunday has such a week.
        const QDate p = PoniedzialekTygodnia(rok, numer);
        return Okres{p, p.addDays(6)};
    }
    case RodzajOkresu::Miesiac:
        if (rok < 1 || numer < 1 || numer > 12)
            return std::nullopt;
        return Okres{QDate(rok, numer, 1), QDate(rok, numer, DniMiesiaca(rok, numer))};
    case RodzajOkresu::Kwartal:
        if (rok < 1 || numer < 1 || numer > 4)
            return std::nullopt;
        // Quarter 2 runs from month 3 * 2 - 2 = 4 to month 6, whose length gives the last day.
        return Okres{QDate(rok, 3 * numer - 2, 1), QDate(rok, 3 * numer, DniMiesiaca(rok, 3 * numer))};
    case RodzajOkresu::Rok:
        if (rok < 1)
            return std::nullopt;
        return Okres{QDate(rok, 1, 1), QDate(rok, 12, 31)};
    }
    return std::nullopt;
}

QList<int> LataZDanymi(const QList<int>& daty, int pierwszyRok)
{
    QList<int> lata;
    for (const int d : daty) {
        const int rok = d / 10000;
        if (rok >= pierwszyRok && !lata.contains(rok))
            lata << rok;
    }
    std::sort(lata.begin(), lata.end());
    return lata;
}

QList<int> OkresyRoku(const QList<int>& daty, RodzajOkresu rodzaj, int rok)
{
    QList<int> okresy;
    if (rodzaj == RodzajOkresu::Dzien || rodzaj == RodzajOkresu::Rok)
        return okresy;
    for (const int d : daty) {
        // 20240229 is split into 2024, 2 and 29. Numbers that form no real date are left out
        // instead of yielding a period.
        const QDate dzien(d / 10000, d / 100 % 100, d % 100);
        if (!dzien.isValid() || dzien.year() != rok)
            continue;
        const int n = NumerOkresu(dzien, rodzaj);
        if (!okresy.contains(n))
            okresy << n;
    }
    std::sort(okresy.begin(), okresy.end());
    return okresy;
}

// The two texts differ in form on purpose: `d` keeps its dashes after the call, the result has
// none. With "20240131" and n = 1, `d` becomes "2024-01-31" and the result is "20240201". The
// rewrite happens before the date is checked, so `d` is changed even when the result is empty.
QString DodajDni(QString& d, int n)
{
    if (!d.contains(QLatin1Char('-')))
        d = d.mid(0, 4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
    const QDate dzien = core::DzienZTekstu(d);
    if (!dzien.isValid())
        return {};
    return TekstDaty(n >= 1 ? dzien.addDays(n) : dzien);
}

std::optional<QList<int>> DatySerialu(core::Baza& baza, double serial, int rok, QString* tekst)
{
    QString sql = QStringLiteral("SELECT DISTINCT Data FROM Emission WHERE [SerialNo]=?");
    QVariantList wartosci{serial};
    if (rok > 0) {
        sql += QStringLiteral(" AND [Data]>=? And [Data]<=?");
        // Data is compared as a number, so 2024 is covered by 20240000 to 20241231.
        wartosci << rok * 10000 << rok * 10000 + 1231;
    }
    sql += QStringLiteral(" ORDER BY Data ASC");
    // Filled before the query runs, so the caller has the text even when the query fails.
    if (tekst)
        *tekst = core::TekstZWartosciami(sql, wartosci);
    QList<int> daty;
    if (!baza.Zapytaj(sql, wartosci, [&daty](const QVariantList& w) {
            bool ok = true;
            const double d = Liczba(w.value(0), ok);
            // A NULL, non-numeric or non-positive day is dropped here without failing the list,
            // unlike in CzytajGodziny, where a bad value refuses the whole result.
            if (ok && d > 0)
                daty << static_cast<int>(d);
        }))
        return std::nullopt;
    return daty;
}

QString NajwczesniejszaData(core::Baza& baza, double serial)
{
    const auto v = baza.Wartosc(QStringLiteral("SELECT min(Data) FROM Emission WHERE [SerialNo]=?"), {serial});
    const QString t = v ? core::TekstWartosciBazy(*v) : QString();
    // In text order "zzz" sorts behind any date made of digits.
    return t.isEmpty() ? QStringLiteral("zzz") : t;
}

QString DzienRaportu(QString& dzien, bool& reset, const std::function<QString()>& najwczesniejsza)
{
    // The reset flag works once: it is cleared as soon as the earliest day has been asked for.
    if (dzien.isEmpty() || reset) {
        reset = false;
        dzien = najwczesniejsza();
    }
    // Taken after the fallback above, so on an empty text or a reset the result is the earliest
    // day, not the text that was replaced. It is taken before the dashes go, so "2024-01-31" is
    // returned while `dzien` becomes "20240131".
    const QString przed = dzien;
    if (dzien.contains(QLatin1Char('-')))
        dzien = dzien.mid(0, 4) + dzien.mid(5, 2) + dzien.mid(8, 2);
    return przed;
}

// The gases start at index 7 of the column list and take two places each, mass first: gas 0 has 7
// and 8, gas 13 has 33 and 34. An index beyond the list gives an empty name. Averages and inserts
// in emissiontable.cpp count on the same layout.
QString KolumnaGazu(int g, bool extra) { return KolumnyEmisji().value(7 + 2 * g + (extra ? 1 : 0)); }

QList<int> WybraneGazy(const std::array<bool, kLiczbaSrednich + 1>& widoczne)
{
    QList<int> gazy;
    // The array has one element more than there are gases; the loop stops before it, so that
    // element never selects a column.
    for (int g = 0; g < kMaxGazow; ++g)
        if (widoczne[static_cast<size_t>(g)])
            gazy << g;
    return gazy;
}

void ZapewnijKolumne(std::array<bool, kLiczbaSrednich + 1>& widoczne)
{
    if (WybraneGazy(widoczne).isEmpty())
        widoczne[0] = true;
}

ZapytanieEmisji ZbudujZapytanieEmisji(const QList<int>& gazy, RodzajOkresu rodzaj, const Okres& okres, double serial)
{
    // Column names come from the table's fixed list only.
    QStringList kolumny = {QStringLiteral("[Data]"), QStringLiteral("[Doba]"), QStringLiteral("[Oblozenie]")};
    // Each gas adds its mass and then its full-hour column after the three fixed ones.
    // CzytajGodziny reads by these positions, so the order must change in both places.
    for (const int g : gazy)
        kolumny << QLatin1Char('[') + KolumnaGazu(g, false) + QLatin1Char(']')
                << QLatin1Char('[') + KolumnaGazu(g, true) + QLatin1Char(']');
    ZapytanieEmisji z;
    z.sql = QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", ")) + QStringLiteral(" FROM Emission");
    if (rodzaj == RodzajOkresu::Dzien) {
        z.sql += QStringLiteral(" WHERE [Data]=?");
        z.wartosci << Dzien8(okres.poczatek);
    } else {
        z.sql += QStringLiteral(" WHERE [Data]>=? AND [Data]<=?");
        z.wartosci << Dzien8(okres.poczatek) << Dzien8(okres.koniec);
    }
    // Adding 0 sorts the hour as a number, so 2 comes before 10 even if it is held as text. The
    // serial's mark follows the date marks, which is why its value is appended last.
    z.sql += QStringLiteral(" AND [SerialNo]=? ORDER BY Data, Doba+0");
    z.wartosci << serial;
    return z;
}

std::optional<QList<GodzinaRaportu>> CzytajGodziny(core::Baza& baza, const ZapytanieEmisji& z, int liczbaGazow,
                                                    QString* blad)
{
    QList<GodzinaRaportu> wiersze;
    // One flag serves all rows. A bad value does not stop the reading, but afterwards the whole
    // result is refused, so a report is not built from partly read figures.
    bool liczby = true;
    const bool ok = baza.Zapytaj(z.sql, z.wartosci, [&](const QVariantList& w) {
        GodzinaRaportu g;
        g.data = static_cast<int>(Liczba(w.value(0), liczby));
        g.doba = static_cast<int>(Liczba(w.value(1), liczby));
        g.oblozenie = Liczba(w.value(2), liczby);
        // `liczbaGazow` must be the number of gases the query was built with. A larger count would
        // read absent columns as 0 instead of failing.
        for (int c = 0; c < liczbaGazow; ++c) {
            g.masy << Liczba(w.value(3 + 2 * c), liczby);
            g.extra << Liczba(w.value(4 + 2 * c), liczby);
        }
        wiersze << g;
    });
    if (!ok) {
        if (blad)
            *blad = baza.Blad();
        return std::nullopt;
    }
    if (!liczby) {
        if (blad)
            *blad = QStringLiteral("A stored value is not a number.");
        return std::nullopt;
    }
    return wiersze;
}

// Works in three steps: rows are gathered into days, one value per day and gas is derived, and the
// table is filled column by column. In `wiersze` the gases are numbered by position c, while the
// day data, the averages and `sumy` are indexed by gas number g; `p.gazy` translates between them.
RaportEmisji ObliczRaport(const QList<GodzinaRaportu>& wiersze, const ParametryRaportu& p)
{
    RaportEmisji r;
    const int n = static_cast<int>(p.gazy.size());

    // Hours of each day; a day whose hour is read twice is summed and its
    // full-hour values computed again.
    struct DzienDanych {
        std::array<GodzinaEmisji, kGodzinDoby> godziny{};
        std::array<int, kGodzinDoby> liczba{};
    };
    QHash<int, DzienDanych> dni;
    for (const GodzinaRaportu& w : wiersze) {
        if (w.doba < 0 || w.doba >= kGodzinDoby)
            continue;
        // The first usable row creates the day. From then on the day counts as having data, even
        // if all its values are 0, and gets no estimate.
        DzienDanych& d = dni[w.data];
        const auto h = static_cast<size_t>(w.doba);
        GodzinaEmisji& g = d.godziny[h];
        ++d.liczba[h];
        g.oblozenie += w.oblozenie;
        for (int c = 0; c < n && c < w.masy.size(); ++c) {
            const auto k = static_cast<size_t>(p.gazy.at(c));
            g.masy[k] += w.masy.at(c);
            g.extra[k] += w.extra.value(c);
        }
    }
    for (DzienDanych& d : dni)
        if (std::any_of(d.liczba.cbegin(), d.liczba.cend(), [](int l) { return l > 1; }))
            EkstrapolujDobe(d.godziny);

    const auto wartoscGodziny = [&](const DzienDanych& d, int h, int g) {
        const GodzinaEmisji& x = d.godziny[static_cast<size_t>(h)];
        // Rounded down per hour, before any summing: two hours of 1.7 add up to 2, not 3.4.
        return std::floor(p.extra ? x.extra[static_cast<size_t>(g)] : x.masy[static_cast<size_t>(g)]);
    };
    const auto wartoscDnia = [&](const DzienDanych& d, int g) {
        double v = 0;
        for (int h = 0; h < kGodzinDoby; ++h)
            v += wartoscGodziny(d, h, g);
        return v;
    };
    // Stands in for a day without rows: the hourly average times 24. The week rounds the product
    // down, the other periods keep the fraction, so an average of 1.1 gives 26 in a week and about
    // 26.4 in a month.
    const auto oszacowanie = [&](int g) {
        const float s = p.srednie[static_cast<size_t>(g)];
        if (p.rodzaj == RodzajOkresu::Tydzien)
            return static_cast<double>(std::floor(s * 24.0f));
        return LiczbaZPojedynczej(s) * 24.0;
    };

    for (const int g : p.gazy)
        r.serie << KolumnaGazu(g, p.extra);

    const QDate start = p.okres.poczatek;
    int wierszy = 0;
    int tydzienPierwszy = 0;
    switch (p.rodzaj) {
    case RodzajOkresu::Dzien:
        wierszy = kGodzinDoby;
        for (int h = 0; h < wierszy; ++h)
            r.etykiety << TekstDatyZ(start) + QLatin1Char(' ') + QString::number(h);
        break;
    case RodzajOkresu::Tydzien:
    case RodzajOkresu::Miesiac:
    case RodzajOkresu::Kwartal:
        wierszy = static_cast<int>(start.daysTo(p.okres.koniec)) + 1;
        for (int i = 0; i < wierszy; ++i)
            r.etykiety << (p.rodzaj == RodzajOkresu::Kwartal ? QString::number(i + 1) : TekstDaty(start.addDays(i)));
        break;
    case RodzajOkresu::Rok: {
        // A year starting on a Sunday has a week 0, so the first week number is needed as the
        // offset of row 0. 2012 runs from week 0 to week 53 and gets 54 rows.
        tydzienPierwszy = NumerTygodniaRaportu(QDate(start.year(), 1, 1));
        const int ostatni = NumerTygodniaRaportu(QDate(start.year(), 12, 31));
        wierszy = ostatni - tydzienPierwszy + 1;
        for (int k = tydzienPierwszy; k <= ostatni; ++k)
            r.etykiety << QString::number(k);
        break;
    }
    }
    // Bounds in the wrong order would make the count negative, which is no valid list size.
    wierszy = std::max(wierszy, 0);
    r.komorki = QList<QList<double>>(wierszy, QList<double>(n, 0.0));

    for (int c = 0; c < n; ++c) {
        const int g = p.gazy.at(c);
        double t = 0;
        double sumaKomorek = 0;
        if (p.rodzaj == RodzajOkresu::Dzien) {
            // constFind leaves the map as it is; the [] operator would add an empty day, which
            // would then pass for one with data. A day report without rows shows zeros and no
            // estimate.
            const auto it = dni.constFind(Dzien8(start));
            for (int h = 0; h < kGodzinDoby; ++h) {
                const double v = it != dni.cend() ? wartoscGodziny(*it, h, g) : 0.0;
                t += v;
                r.komorki[h][c] = p.suma ? t : v;
            }
            r.sumy[static_cast<size_t>(g)] = t;
            continue;
        }
        const QDate koniec = p.rodzaj == RodzajOkresu::Rok ? QDate(start.year(), 12, 31) : p.okres.koniec;
        const double e = oszacowanie(g);
        // The running total `t` takes the estimate for a missing day, while `wklad` stays 0. For
        // days of 10, none (estimate 26) and 12, running totals show 10, 36, 48; without them the
        // cells are 10, 0, 12 and the total is 22.
        for (QDate d = start; d <= koniec; d = d.addDays(1)) {
            const auto it = dni.constFind(Dzien8(d));
            double wklad = 0;
            if (it != dni.cend()) {
                wklad = wartoscDnia(*it, g);
                t += wklad;
            } else {
                t += e;
            }
            // In a year several days share a row, and the weeks are cut at the year's ends: the
            // first row of 2022 holds just 1 and 2 January.
            const int wiersz = p.rodzaj == RodzajOkresu::Rok ? NumerTygodniaRaportu(d) - tydzienPierwszy
                                                              : static_cast<int>(start.daysTo(d));
            if (wiersz < 0 || wiersz >= wierszy)
                continue;
            double& komorka = r.komorki[wiersz][c];
            // A running total overwrites, so a week's row ends with the value of its last day;
            // otherwise the days of the week are added up.
            if (p.suma)
                komorka = t;
            else
                komorka += wklad;
        }
        if (!p.suma)
            for (int i = 0; i < wierszy; ++i)
                sumaKomorek += r.komorki[i][c];
        r.sumy[static_cast<size_t>(g)] = p.suma ? t : sumaKomorek;
    }

    r.tytul = OpisOkresu(p);
    r.osX = OpisOsiX(p.rodzaj);
    r.osY = OpisOsiY(p.gazy);
    // Needs the finished `sumy`, so it must stay behind the loop over the gases.
    r.stopka = OpisSum(p.gazy, p.extra, r.sumy);
    return r;
}

QString OpisOkresu(const ParametryRaportu& p)
{
    // The last digit is 3, plus 1 for full-hour values, plus 2 for running totals: running totals
    // of plain masses give 5 and the key frmRFlow_035.
    const QString klucz = QStringLiteral("frmRFlow_03") + QString::number(3 + (p.extra ? 1 : 0) + (p.suma ? 2 : 0));
    QString t = core::Tekst(klucz) + QStringLiteral(": ") + TekstDatyZ(p.okres.poczatek);
    if (p.rodzaj != RodzajOkresu::Dzien)
        t += QStringLiteral(" - ") + TekstDatyZ(p.okres.koniec);
    return t;
}

QString OpisOsiX(RodzajOkresu rodzaj)
{
    switch (rodzaj) {
    case RodzajOkresu::Dzien:
        return core::Tekst("frmRFlow_037");
    case RodzajOkresu::Rok:
        return core::Tekst("frmRFlow_024");
    default:
        return core::Tekst("frmRFlow_023");
    }
}

// Gas 0 is given in kg and the others in g, as OpisSum writes them, so the axis needs separate
// texts for gas 0 alone, for the others alone and for a mixture.
QString OpisOsiY(const QList<int>& gazy)
{
    if (gazy == QList<int>{0})
        return core::Tekst("frmRFlow_038");
    if (!gazy.contains(0))
        return core::Tekst("frmRFlow_039");
    return core::Tekst("frmRFlow_040");
}

QString OpisSum(const QList<int>& gazy, bool extra, const std::array<double, kLiczbaSrednich>& sumy)
{
    QStringList czesci;
    for (const int g : gazy)
        czesci << KolumnaGazu(g, extra) + QLatin1Char('=') + TekstSumy(sumy[static_cast<size_t>(g)]) +
                      (g == 0 ? QStringLiteral("kg") : QStringLiteral("g"));
    return core::Tekst("frmRFlow_032") + QStringLiteral(": ") + czesci.join(QStringLiteral(", "));
}

QPoint PolozenieKalendarza(const QPoint& kursor, const QSize& rozmiar, const QRect& ekran, int odstep)
{
    int x = kursor.x() - rozmiar.width() / 2;
    int y = kursor.y() - rozmiar.height() - odstep;
    if (ekran.isValid()) {
        // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting
        // at 0, a calendar of 300 may start at 1620 at most. The inner max keeps the upper limit
        // from falling below the lower one when the calendar is larger than the screen, as
        // std::clamp requires.
        x = std::clamp(x, ekran.left(), std::max(ekran.left(), ekran.right() + 1 - rozmiar.width()));
        y = std::clamp(y, ekran.top(), std::max(ekran.top(), ekran.bottom() + 1 - rozmiar.height()));
    }
    return {x, y};
}

const QList<KontrolkaProjektu>& ProjektOknaRaportu()
{
    static const QList<KontrolkaProjektu> projekt = {
        {"frmReportBasedOnFlow", QRect(0, 0, 15030, 9600)},
        {"MSChart1", QRect(45, 45, 14910, 8745)},
        {"Frame3", QRect(360, 180, 1660, 600)},
        {"Combo4", QRect(90, 225, 1500, 315)},
        {"Frame2", QRect(360, 7605, 5010, 600)},
        {"Combo1", QRect(90, 225, 2085, 315)},
        {"butKalendarz", QRect(2430, 180, 2355, 330)},
        {"Combo2", QRect(2340, 225, 1320, 315)},
        {"Combo3", QRect(3645, 225, 1275, 315)},
        {"Frame1", QRect(45, 8865, 6450, 690)},
        {"Command2", QRect(90, 270, 1905, 330)},
        {"chkExtra", QRect(2160, 340, 1950, 195)},
        {"chkSuma", QRect(4140, 315, 2220, 285)},
        {"Frame4", QRect(6525, 8865, 5010, 690)},
        {"Text1", QRect(90, 270, 2400, 285)},
        {"Command3", QRect(2520, 270, 1185, 285)},
        {"Command1", QRect(3735, 270, 1185, 285)},
        {"cmdClose", QRect(13185, 9090, 1770, 420)},
    };
    return projekt;
}

QRect ProjektKontrolki(const char* nazwa)
{
    // Names are compared exactly, case included; an unknown name gives an empty rectangle, not an
    // error.
    for (const auto& k : ProjektOknaRaportu())
        if (qstrcmp(k.nazwa, nazwa) == 0)
            return k.prostokat;
    return {};
}

// Starts from the design rectangles and moves them by the window's size. At 15030 x 9600 the chart
// becomes 14810 wide and 9600 - 45 - 1200 = 8355 high, the lower frames start at 8455, and Close
// sits at 13060, 8625.
UkladRaportu RozmiescKontrolki(const QSize& okno, int liczbaSeriali, const QSize& ekran)
{
    UkladRaportu u;
    u.wykres = ProjektKontrolki("MSChart1");
    u.ramka1 = ProjektKontrolki("Frame1");
    u.ramka2 = ProjektKontrolki("Frame2");
    u.ramka3 = ProjektKontrolki("Frame3");
    u.ramka4 = ProjektKontrolki("Frame4");
    u.zamknij = ProjektKontrolki("cmdClose");
    QSize rozmiar = okno;
    if (liczbaSeriali < 1) {
        u.kompaktowy = true;
        // From here the layout is computed for the small window, not for the size passed in.
        rozmiar = QSize(8000, 1500);
        u.okno = QRect((ekran.width() - 8000) / 2, (ekran.height() - 1500) / 2, 8000, 1500);
        u.ramka4.moveTopLeft(QPoint(100, 50));
        u.zamknij.moveTopLeft(QPoint(5000, 50));
    }
    u.wykres.setWidth(rozmiar.width() - 220);
    // The lower limit keeps a positive chart height when the window is very low. The tops below
    // derive from this height, so it has to be settled first.
    const int h = std::max(40, static_cast<int>(core::ZaokraglijDoParzystej(rozmiar.height() - u.wykres.top() - 1200.0)));
    u.wykres.setHeight(h);
    u.ramka1.moveTop(h + 100);
    u.ramka2.moveTop(h - 1150);
    u.ramka4.moveTop(h + 100);
    u.zamknij.moveTop(h + 270);
    u.zamknij.moveLeft(rozmiar.width() - u.zamknij.width() - 200);
    return u;
}

} // namespace vx::flowreport
