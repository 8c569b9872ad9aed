/*
 * Checks the emission report from the calendar to the finished table: the days a period covers,
 * the query for its hours, the sums, titles and footer, and the placing of the window's controls.
 * The logic tests build hours by hand with G and Doba and pass them with a ParametryRaportu to
 * ObliczRaport, so they need no stored rows. The database tests generate record files, import
 * them, read the hours back through the built query and compute a report from those. Both kinds
 * share global state, which Resetuj clears before and after a test, and compare texts looked up in
 * the loaded language.
 */
#include "flowreport/emissionreport.h"

#include "core/language.h"
#include "core/utils.h"
#include "flowreport/emissionimport.h"
#include "flowreport/emissiontable.h"
#include "flowreport/testreport.h"

#include "baza_testowa.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "pytanie_skryptowe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

using namespace vx::flowreport;
using vx::core::Tekst;

namespace {

// Gives the date as a yyyymmdd number, so that a period's ends can stand in a table of plain
// integers: 1 January 2007 is 20070101.
int N(const QDate& d) { return TekstDaty(d).toInt(); }

class RaportLogikaTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        // The default locale belongs to the whole process, and the footer's numbers follow it.
        // Fixing it here keeps "CO2=72kg" the same on any machine; the footer test switches to
        // Polish and gets a decimal comma.
        QLocale::setDefault(QLocale::c());
        Resetuj();
    }
    void TearDown() override
    {
        // Mirrors SetUp: Resetuj runs before the base fixture is torn down, just as it runs after
        // the base is set up.
        Resetuj();
        TestRdzenia::TearDown();
    }
};

// One stored hour: masses and full-hour masses of the chosen gases.
GodzinaRaportu G(int data, int doba, QList<double> masy, QList<double> extra = {}, double oblozenie = 3600)
{
    GodzinaRaportu g;
    g.data = data;
    g.doba = doba;
    g.oblozenie = oblozenie;
    g.masy = masy;
    // Without full-hour masses the plain ones serve for both, as fits the default of 3600 covered
    // seconds. An empty list passed on purpose can't be told from the default.
    g.extra = extra.isEmpty() ? masy : extra;
    return g;
}

// Every hour of a day with the same masses.
QList<GodzinaRaportu> Doba(int data, QList<double> masy)
{
    QList<GodzinaRaportu> w;
    for (int h = 0; h < 24; ++h)
        w << G(data, h, masy);
    return w;
}

} // namespace

TEST_F(RaportLogikaTest, GraniceOkresowZPrzykladowIWLatachPrzestepnych)
{
    // Weeks run Monday to Sunday. In these cases week 1 starts on the Monday on or before 1
    // January, unless 1 January is a Sunday: then week 1 starts the day after and the Sunday is
    // left to week 0. Week 53 of 2007 starts 52 x 7 = 364 days after Monday 1 January, on 31
    // December.
    struct Przypadek {
        RodzajOkresu rodzaj;
        // Both ends belong to the period. The last name carries an underscore because do is a
        // keyword.
        int rok, numer, od, do_;
    } przypadki[] = {
        {RodzajOkresu::Tydzien, 2007, 1, 20070101, 20070107},  // 1 January a Monday
        {RodzajOkresu::Tydzien, 2007, 2, 20070108, 20070114},
        {RodzajOkresu::Tydzien, 2006, 1, 20060102, 20060108},  // a Sunday
        {RodzajOkresu::Tydzien, 2006, 0, 20051226, 20060101},  // week 0 holds that Sunday
        {RodzajOkresu::Tydzien, 2005, 1, 20041227, 20050102},  // a Saturday
        {RodzajOkresu::Tydzien, 2007, 53, 20071231, 20080106},
        {RodzajOkresu::Miesiac, 2007, 5, 20070501, 20070531},
        {RodzajOkresu::Miesiac, 2007, 2, 20070201, 20070228},
        {RodzajOkresu::Miesiac, 2008, 2, 20080201, 20080229},
        {RodzajOkresu::Miesiac, 2008, 12, 20081201, 20081231},
        {RodzajOkresu::Kwartal, 2008, 1, 20080101, 20080331},
        {RodzajOkresu::Kwartal, 2007, 4, 20071001, 20071231},
        {RodzajOkresu::Rok, 2008, 0, 20080101, 20081231},
    };
    for (const auto& p : przypadki) {
        const auto o = OkresRaportu(p.rodzaj, p.rok, p.numer);
        // Must be an ASSERT, since the optional is dereferenced right below; the streamed year and
        // number tell which row failed.
        ASSERT_TRUE(o) << p.rok << " " << p.numer;
        EXPECT_EQ(N(o->poczatek), p.od) << p.rok << " " << p.numer;
        EXPECT_EQ(N(o->koniec), p.do_) << p.rok << " " << p.numer;
    }
    // daysTo gives the difference, 90, so one is added to count both ends: 31 + 29 + 31 = 91 days
    // in a leap year.
    EXPECT_EQ(OkresRaportu(RodzajOkresu::Kwartal, 2008, 1)->poczatek.daysTo(OkresRaportu(RodzajOkresu::Kwartal, 2008, 1)->koniec) + 1, 91);
    // A number out of range gives no period instead of rolling over into January 2008. A day
    // period takes its date from the fourth argument, and a null date gives no period either.
    EXPECT_FALSE(OkresRaportu(RodzajOkresu::Miesiac, 2007, 13));
    EXPECT_FALSE(OkresRaportu(RodzajOkresu::Dzien, 0, 0, QDate()));
    // The century rule: 2000 is divisible by 400 and is a leap year, 1900 is divisible by 100 but
    // not by 400 and is not.
    EXPECT_EQ(DniMiesiaca(2000, 2), 29);
    EXPECT_EQ(DniMiesiaca(1900, 2), 28);
}

TEST_F(RaportLogikaTest, KazdyDzienLezyWTygodniuKtoryMuNadanoNumer)
{
    // The week list and the week report follow one rule: every day's week
    // report holds the day, every day of 1999..2032.
    for (QDate d(1999, 1, 1); d <= QDate(2032, 12, 31); d = d.addDays(1)) {
        // The span is longer than the 28 years after which the calendar repeats here, so 1 January
        // falls on each weekday in both common and leap years.
        const int n = NumerTygodniaRaportu(d);
        // The week is asked for under the day's own year, even if its Monday lies in another. The
        // same seven days can thus have two names: 31 December 2007 is in week 53 of 2007, 1
        // January 2008 in week 1 of 2008.
        const auto o = OkresRaportu(RodzajOkresu::Tydzien, d.year(), n);
        ASSERT_TRUE(o) << d.toString().toStdString();
        ASSERT_TRUE(o->poczatek <= d && d <= o->koniec) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(o->poczatek.dayOfWeek(), Qt::Monday);
    }
    EXPECT_EQ(NumerTygodniaRaportu(QDate(2006, 1, 1)), 0);
    EXPECT_EQ(NumerTygodniaRaportu(QDate(2006, 1, 2)), 1);
    EXPECT_EQ(NumerTygodniaRaportu(QDate(2005, 1, 1)), 1);
}

TEST_F(RaportLogikaTest, ListyOkresowILat)
{
    // A Sunday 1 January is listed as week 0; rows on every day of one month
    // list each week the month touches.
    EXPECT_EQ(OkresyRoku({20060101, 20060102}, RodzajOkresu::Tydzien, 2006), (QList<int>{0, 1}));
    QList<int> maj;
    for (int d = 1; d <= 31; ++d)
        maj << 20070500 + d;
    // Week 18 starts 17 x 7 = 119 days after Monday 1 January 2007, on 30 April, so the first and
    // last weeks listed reach outside May. A week is listed once however many of its days have
    // rows.
    EXPECT_EQ(OkresyRoku(maj, RodzajOkresu::Tydzien, 2007), (QList<int>{18, 19, 20, 21, 22}));
    EXPECT_EQ(OkresRaportu(RodzajOkresu::Tydzien, 2007, 18)->poczatek, QDate(2007, 4, 30));
    EXPECT_EQ(OkresRaportu(RodzajOkresu::Tydzien, 2007, 22)->koniec, QDate(2007, 6, 3));
    EXPECT_EQ(OkresyRoku(maj, RodzajOkresu::Miesiac, 2007), QList<int>{5});
    EXPECT_EQ(OkresyRoku(maj, RodzajOkresu::Kwartal, 2007), QList<int>{2});
    // A year has no numbered parts to choose from, so the list is empty even though there are
    // rows.
    EXPECT_TRUE(OkresyRoku(maj, RodzajOkresu::Rok, 2007).isEmpty());
    // The year list reaches years after the clock's and reads years whole.
    const int poZegarze = QDate::currentDate().year() + 2;
    // The result ascends whatever the order of the rows; the last item is 1 January of the year
    // two after the clock's. The second argument adds no year by itself, as the next check shows
    // with rows from 2012 alone.
    EXPECT_EQ(LataZDanymi({20120107, 20070511, poZegarze * 10000 + 101}, 2007), (QList<int>{2007, 2012, poZegarze}));
    EXPECT_EQ(LataZDanymi({20120107}, 2007), QList<int>{2012});
}

TEST_F(RaportLogikaTest, DodajDniPrzepisujeTekstWywolujacego)
{
    // The last column is the caller's own text after the call: DodajDni returns the date without
    // hyphens but leaves its argument hyphenated, even when adding 0 days. A text that is no date
    // is hyphenated too, "zzz" to "zzz--", and gives an empty result.
    struct {
        QString d;
        int n;
        QString wynik, poWywolaniu;
    } przypadki[] = {
        {QStringLiteral("20071231"), 1, QStringLiteral("20080101"), QStringLiteral("2007-12-31")},
        {QStringLiteral("20071231"), 0, QStringLiteral("20071231"), QStringLiteral("2007-12-31")},
        {QStringLiteral("2008-02-28"), 1, QStringLiteral("20080229"), QStringLiteral("2008-02-28")},
        {QStringLiteral("2007-02-28"), 1, QStringLiteral("20070301"), QStringLiteral("2007-02-28")},
        {QStringLiteral("zzz"), 1, QString(), QStringLiteral("zzz--")},
    };
    // Copied on purpose: DodajDni changes p.d, and the table's row should stay as written.
    for (auto p : przypadki) {
        EXPECT_EQ(DodajDni(p.d, p.n), p.wynik);
        EXPECT_EQ(p.d, p.poWywolaniu);
    }
}

TEST_F(RaportLogikaTest, DzienRaportuBierzeNajwczesniejszyGdyPustyLubReset)
{
    // Counts the calls of the lookup, to prove that a day already chosen is kept without asking
    // for the earliest one.
    int pytan = 0;
    const auto najwczesniejsza = [&pytan] {
        ++pytan;
        return QStringLiteral("20070511");
    };
    QString dzien;
    bool reset = false;
    EXPECT_EQ(DzienRaportu(dzien, reset, najwczesniejsza), QStringLiteral("20070511"));
    dzien = QStringLiteral("2007-05-12");
    // The day is returned as it was passed, with hyphens, while the variable itself loses them.
    EXPECT_EQ(DzienRaportu(dzien, reset, najwczesniejsza), QStringLiteral("2007-05-12"));
    EXPECT_EQ(dzien, QStringLiteral("20070512"));
    reset = true;
    EXPECT_EQ(DzienRaportu(dzien, reset, najwczesniejsza), QStringLiteral("20070511"));
    // The flag is used up by the call, so the next one would keep the chosen day again.
    EXPECT_FALSE(reset);
    EXPECT_EQ(pytan, 2);
}

TEST_F(RaportLogikaTest, ZapytanieWiazeSerialIGraniceAKolumnyBierzeZTabeli)
{
    const auto o = OkresRaportu(RodzajOkresu::Miesiac, 2007, 5);
    const ZapytanieEmisji z = ZbudujZapytanieEmisji({0, 2}, RodzajOkresu::Miesiac, *o, 34412501);
    // Dates and serial are bound as values, but a placeholder can't stand for a column name, so
    // each gas number is turned into a pair of columns: 0 gives CO2 and CO2_extra. Doba+0 sorts by
    // number even if hours are held as text, where 10 would come before 2.
    EXPECT_EQ(z.sql, QStringLiteral("SELECT [Data], [Doba], [Oblozenie], [CO2], [CO2_extra], [CO], [CO_extra] FROM "
                                    "Emission WHERE [Data]>=? AND [Data]<=? AND [SerialNo]=? ORDER BY Data, Doba+0"));
    EXPECT_EQ(z.wartosci, (QVariantList{20070501, 20070531, 34412501.0}));
    EXPECT_TRUE(z.Tekst().contains(QStringLiteral("[Data]>=20070501 AND [Data]<=20070531 AND [SerialNo]=34412501")));
    const ZapytanieEmisji dzien = ZbudujZapytanieEmisji({13}, RodzajOkresu::Dzien, {QDate(2007, 5, 12), QDate(2007, 5, 12)}, 1);
    EXPECT_TRUE(dzien.sql.contains(QStringLiteral("[TOX2], [TOX2_extra]")));
    // A day report compares the date with a single equality instead of two bounds, so it binds one
    // date fewer.
    EXPECT_TRUE(dzien.sql.contains(QStringLiteral("WHERE [Data]=? AND")));

    std::array<bool, 15> zadne{};
    zadne[14] = true; // not a gas
    // Entry 14 doesn't count as a choice, so no gas is chosen here and gas 0 is switched on; the
    // query then has a mass column to read.
    ZapewnijKolumne(zadne);
    EXPECT_EQ(WybraneGazy(zadne), QList<int>{0});
}

TEST_F(RaportLogikaTest, RaportTygodniaZSumamiIOszacowaniem)
{
    // Week 19 of 2007: 7..13 May. Data on 7 and 9 May; CO2 and CO.
    QList<GodzinaRaportu> w = Doba(20070507, {2.7, 10.2});
    w << Doba(20070509, {1.0, 5.0});
    ParametryRaportu p;
    p.rodzaj = RodzajOkresu::Tydzien;
    p.okres = *OkresRaportu(p.rodzaj, 2007, 19);
    p.gazy = {0, 2};
    // Averages are indexed by gas number, not by position in p.gazy. They play no part until
    // p.suma is set: in the first report the days without rows stay 0.
    p.srednie[0] = 1.6f;  // estimate floor(1.6 x 24) = 38
    p.srednie[2] = 0.26f; // floor(6.24) = 6

    RaportEmisji r = ObliczRaport(w, p);
    ASSERT_EQ(r.etykiety.size(), 7);
    EXPECT_EQ(r.etykiety.first(), QStringLiteral("20070507"));
    EXPECT_EQ(r.serie, (QStringList{QStringLiteral("CO2"), QStringLiteral("CO")}));
    // Hour values are whole numbers rounded down: 2 x 24 and 10 x 24.
    EXPECT_EQ(r.komorki[0], (QList<double>{48, 240}));
    EXPECT_EQ(r.komorki[1], (QList<double>{0, 0}));
    EXPECT_EQ(r.komorki[2], (QList<double>{24, 120}));
    // Cells and totals are indexed differently: CO is column 1 of komorki, its position in p.gazy,
    // but entry 2 of sumy, its gas number.
    EXPECT_DOUBLE_EQ(r.sumy[0], 72);
    EXPECT_DOUBLE_EQ(r.sumy[2], 360);
    EXPECT_EQ(r.stopka, Tekst("frmRFlow_032") + QStringLiteral(": CO2=72kg, CO=360g"));
    EXPECT_EQ(r.osY, Tekst("frmRFlow_040"));
    EXPECT_EQ(r.osX, Tekst("frmRFlow_023"));
    EXPECT_EQ(r.tytul, Tekst("frmRFlow_033") + QStringLiteral(": 2007-05-07 - 2007-05-13"));

    // With running totals a day without rows adds its estimate, so the line keeps rising over
    // gaps, and the total includes the estimates and equals the last row.
    p.suma = true;
    r = ObliczRaport(w, p);
    // 48, +38, +24, then four estimates.
    EXPECT_EQ(r.komorki[1][0], 86);
    EXPECT_EQ(r.komorki[2][0], 110);
    EXPECT_EQ(r.komorki[6][0], 110 + 4 * 38);
    EXPECT_DOUBLE_EQ(r.sumy[0], 110 + 4 * 38);
    // For CO: 240 on the 7th, an estimate of 6 for the 8th, 120 on the 9th and four more
    // estimates, 390 in all.
    EXPECT_DOUBLE_EQ(r.sumy[2], 240 + 6 + 120 + 4 * 6);
    EXPECT_EQ(r.tytul.left(Tekst("frmRFlow_035").size()), Tekst("frmRFlow_035"));
}

TEST_F(RaportLogikaTest, RaportDniaMiesiacaKwartaluIRoku)
{
    // Day: hours 0..2 only; running totals repeat after them.
    ParametryRaportu p;
    p.rodzaj = RodzajOkresu::Dzien;
    p.okres = {QDate(2007, 5, 12), QDate(2007, 5, 12)};
    p.gazy = {0};
    p.suma = true;
    p.extra = true;
    RaportEmisji r = ObliczRaport({G(20070512, 0, {1}, {3.9}), G(20070512, 1, {1}, {4.2}), G(20070512, 2, {1}, {1})}, p);
    ASSERT_EQ(r.komorki.size(), 24);
    EXPECT_EQ(r.etykiety.at(5), QStringLiteral("2007-05-12 5"));
    // Hours are rounded down before they are added: 3 + 4 + 1 = 8, whereas rounding the sum of 9.1
    // would give 9.
    EXPECT_EQ(r.komorki[2][0], 8);
    EXPECT_EQ(r.komorki[23][0], 8);
    EXPECT_EQ(r.serie, QStringList{QStringLiteral("CO2_extra")});
    EXPECT_EQ(r.osY, Tekst("frmRFlow_038"));
    EXPECT_EQ(r.tytul, Tekst("frmRFlow_036") + QStringLiteral(": 2007-05-12"));

    // Month (February of a leap year): 29 rows; estimate avg x 24 unrounded.
    p = {};
    p.rodzaj = RodzajOkresu::Miesiac;
    p.okres = *OkresRaportu(p.rodzaj, 2008, 2);
    p.gazy = {2};
    p.srednie[2] = 0.5f;
    p.suma = true;
    r = ObliczRaport(Doba(20080229, {1}), p);
    ASSERT_EQ(r.komorki.size(), 29);
    EXPECT_EQ(r.etykiety.last(), QStringLiteral("20080229"));
    // Row 28 is the last day before the data: 28 estimates of 0.5 x 24 = 12 make 336. The 29th
    // then adds its measured 24, giving 360.
    EXPECT_DOUBLE_EQ(r.komorki[27][0], 28 * 12.0);
    EXPECT_DOUBLE_EQ(r.sumy[2], 28 * 12.0 + 24);
    EXPECT_EQ(r.osY, Tekst("frmRFlow_039"));

    // Quarter 1 of 2008: 91 rows labelled 1..91.
    p.rodzaj = RodzajOkresu::Kwartal;
    p.okres = *OkresRaportu(p.rodzaj, 2008, 1);
    // The average of the month case is still set in p, yet the total below is 48 alone: without
    // running totals no estimate is added.
    p.suma = false;
    r = ObliczRaport(Doba(20080331, {2}), p);
    ASSERT_EQ(r.etykiety.size(), 91);
    EXPECT_EQ(r.etykiety.last(), QStringLiteral("91"));
    EXPECT_EQ(r.komorki[90][0], 48);
    EXPECT_DOUBLE_EQ(r.sumy[2], 48);

    // Year 2006 (1 January a Sunday): rows of weeks 0..52; week 0 holds only
    // that Sunday of 2006.
    p.rodzaj = RodzajOkresu::Rok;
    p.okres = *OkresRaportu(p.rodzaj, 2006, 0);
    QList<GodzinaRaportu> rok = Doba(20060101, {1});
    rok << Doba(20060102, {1}) << Doba(20060108, {1}) << Doba(20061231, {1});
    r = ObliczRaport(rok, p);
    ASSERT_EQ(r.etykiety.first(), QStringLiteral("0"));
    ASSERT_EQ(r.etykiety.last(), QStringLiteral("52"));
    EXPECT_EQ(r.komorki[0][0], 24);
    // 2 and 8 January are the Monday and Sunday of week 1, so their 24 each land in one row.
    EXPECT_EQ(r.komorki[1][0], 48);
    EXPECT_EQ(r.komorki.last()[0], 24);
    EXPECT_DOUBLE_EQ(r.sumy[2], 96);
    EXPECT_EQ(r.osX, Tekst("frmRFlow_024"));
    // 2000, a leap year beginning on a Saturday: weeks 1..53, all 366 days.
    p.okres = *OkresRaportu(p.rodzaj, 2000, 0);
    r = ObliczRaport(Doba(20001231, {1}), p);
    // Week 53 starts on 25 December 2000, 364 days after Monday 27 December 1999. The total of 24
    // proves that the 366th day still finds its row.
    EXPECT_EQ(r.etykiety.size(), 53);
    EXPECT_DOUBLE_EQ(r.sumy[2], 24);
}

TEST_F(RaportLogikaTest, DwaWierszeJednejGodzinySumujeIPrzeliczaPelneGodziny)
{
    // Hour 5 read twice (two files): masses added, the day's full-hour values
    // computed from the sums (mass x 3600 / seconds, the day's mean for hours
    // without mass).
    QList<GodzinaRaportu> w = {G(20070512, 5, {10}, {20}, 1800), G(20070512, 5, {20}, {40}, 1800),
                               G(20070512, 6, {9}, {36}, 900)};
    ParametryRaportu p;
    p.rodzaj = RodzajOkresu::Dzien;
    p.okres = {QDate(2007, 5, 12), QDate(2007, 5, 12)};
    p.gazy = {0};
    RaportEmisji r = ObliczRaport(w, p);
    // Plain masses are just added, 10 + 20, whatever the seconds covered.
    EXPECT_EQ(r.komorki[5][0], 30);
    EXPECT_EQ(r.komorki[6][0], 9);
    p.extra = true;
    r = ObliczRaport(w, p);
    EXPECT_EQ(r.komorki[5][0], 30);  // 30 x 3600 / 3600
    EXPECT_EQ(r.komorki[6][0], 36);  // 9 x 3600 / 900
    // The mean is taken over the two hours that have mass, (30 + 36) / 2 = 33, not over 24. The
    // stored full-hour values 20 and 40 of hour 5 are not used once the hour occurs twice.
    EXPECT_EQ(r.komorki[0][0], 33);  // the day's mean
    // A day read once keeps its stored full-hour values.
    r = ObliczRaport({G(20070512, 5, {10}, {20}, 1800)}, p);
    EXPECT_EQ(r.komorki[5][0], 20);
    // This hour tells the two ways apart: a recomputed day would show the mean, 20, here as well.
    EXPECT_EQ(r.komorki[0][0], 0);
}

TEST_F(RaportLogikaTest, StopkaWFormacieRegionalnym)
{
    QLocale::setDefault(QLocale(QLocale::Polish));
    std::array<double, 14> sumy{};
    sumy[0] = 12.5;
    sumy[2] = 340;
    EXPECT_EQ(OpisSum({0, 2}, false, sumy), Tekst("frmRFlow_032") + QStringLiteral(": CO2=12,5kg, CO=340g"));
    EXPECT_EQ(OpisSum({0, 2}, true, sumy), Tekst("frmRFlow_032") + QStringLiteral(": CO2_extra=12,5kg, CO_extra=340g"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(RaportLogikaTest, UkladOknaZTabeliTwipow)
{
    // No serial: 8000 x 1500 centred.
    UkladRaportu u = RozmiescKontrolki(QSize(15030, 9600), 0, QSize(20000, 12000));
    EXPECT_TRUE(u.kompaktowy);
    // Centred on the screen: (20000 - 8000) / 2 = 6000 across and (12000 - 1500) / 2 = 5250 down.
    EXPECT_EQ(u.okno, QRect(6000, 5250, 8000, 1500));
    EXPECT_EQ(u.wykres.size(), QSize(7780, 255));
    // In both the compact and the low window the frames start 100 below the chart's height, 255 +
    // 100 here and 40 + 100 there, and the close button lies 170 lower. Its left edge is 1970 from
    // the right: 8000 - 1970 = 6030.
    EXPECT_EQ(u.ramka4.topLeft(), QPoint(100, 355));
    EXPECT_EQ(u.ramka1.top(), 355);
    EXPECT_EQ(u.zamknij.topLeft(), QPoint(6030, 525));
    // A very low window: chart 40 high.
    u = RozmiescKontrolki(QSize(15030, 1200), 3, QSize(20000, 12000));
    EXPECT_FALSE(u.kompaktowy);
    EXPECT_EQ(u.wykres.height(), 40);
    EXPECT_EQ(u.ramka1.top(), 140);
    EXPECT_EQ(u.ramka4.top(), 140);
    EXPECT_EQ(u.zamknij.top(), 310);
    // Design size: the design places come back.
    u = RozmiescKontrolki(QSize(15030, 9600), 1, QSize(20000, 12000));
    EXPECT_EQ(u.wykres, QRect(45, 45, 14810, 8355));
    EXPECT_EQ(u.ramka2.topLeft(), QPoint(360, 7205));
    EXPECT_EQ(u.ramka3, ProjektKontrolki("Frame3"));
    EXPECT_EQ(u.ramka4.left(), 6525);
    EXPECT_EQ(u.zamknij.left(), 15030 - 1770 - 200);
}

TEST_F(RaportLogikaTest, KalendarzNadWskaznikiemINaEkranie)
{
    const QRect ekran(0, 0, 1400, 900);
    // Centred over the pointer and above it by the last argument: 700 - 300 / 2 = 550 and 600 -
    // 200 - 17 = 383. The other cases are pushed back to the screen's edge: 50 - 217 becomes 0,
    // and 1240 becomes 1400 - 300 = 1100.
    EXPECT_EQ(PolozenieKalendarza(QPoint(700, 600), QSize(300, 200), ekran, 17), QPoint(550, 383));
    EXPECT_EQ(PolozenieKalendarza(QPoint(700, 50), QSize(300, 200), ekran, 17), QPoint(550, 0));
    EXPECT_EQ(PolozenieKalendarza(QPoint(1390, 600), QSize(300, 200), ekran, 17), QPoint(1100, 383));
    EXPECT_EQ(PolozenieKalendarza(QPoint(5, 600), QSize(300, 200), ekran, 17), QPoint(0, 383));
}

// Against a database filled by the emission import of generated files.
class RaportBazyTest : public RaportLogikaTest {
protected:
    void SetUp() override
    {
        RaportLogikaTest::SetUp();
        // Must be set before the structure check, which asks whether to make a backup copy.
        m_komunikaty.odpowiedzi = {vx::core::Odpowiedz::Nie};
        SprawdzStruktureBazy();
        // The first reading after a structure change just clears the flag. It is used up here, so
        // that readings after an import really fetch the lists.
        CzytajListyZBazy();
        ASSERT_TRUE(QDir().mkpath(SciezkaDanych(QStringLiteral("karta"))));
    }
    void Generuj(const QString& nazwa, QDate start, int godzina, qint64 rekordow)
    {
        ParametryRaportuTestowego p;
        p.dataStartu = start;
        p.godzina = godzina;
        p.minuta = 0;
        p.sekunda = 0;
        p.liczbaRekordow = rekordow;
        // Each file gets its own Losowanie; the overlap test counts on two files with equal
        // parameters holding equal records.
        Losowanie los;
        ASSERT_TRUE(ZapiszRaportTestowy(QDir(SciezkaDanych(QStringLiteral("karta"))).filePath(nazwa), p, los));
    }
    void Importuj()
    {
        ImportEmisji import(m_pytanie);
        import.ImportujZKatalogu(SciezkaDanych(QStringLiteral("karta")));
        CzytajListyZBazy(stan.listy, true);
    }
    QList<GodzinaRaportu> Godziny(RodzajOkresu rodzaj, const Okres& o, QList<int> gazy, double serial = 34412501)
    {
        vx::core::Baza baza;
        EXPECT_TRUE(baza.Otworz());
        // The reader is told how many gases were asked for, which must match the list the query
        // was built from.
        const auto w = CzytajGodziny(baza, ZbudujZapytanieEmisji(gazy, rodzaj, o, serial), static_cast<int>(gazy.size()));
        EXPECT_TRUE(w);
        // A failed read is reported above and then becomes an empty list. ASSERT can't be used in
        // a function that returns a value.
        return w.value_or(QList<GodzinaRaportu>{});
    }

    vx::test::RejestratorKomunikatow m_komunikaty;
    vx::test::PytanieSkryptowe m_pytanie;
};

TEST_F(RaportBazyTest, DniSerialuIRaportZBazy)
{
    Generuj(QStringLiteral("A.rp"), QDate(2007, 5, 11), 7, 100); // 07:00:10 .. 07:16:40
    Importuj();
    ASSERT_EQ(stan.listy.mLiczbaSeriali, 1);
    vx::core::Baza baza;
    ASSERT_TRUE(baza.Otworz());
    // The fallback differs from the expected list here and on the next line, so a failed read
    // can't pass for a correct answer.
    EXPECT_EQ(DatySerialu(baza, 34412501).value_or(QList<int>{}), QList<int>{20070511});
    EXPECT_EQ(DatySerialu(baza, 34412501, 2008).value_or(QList<int>{1}), QList<int>{});
    EXPECT_EQ(NajwczesniejszaData(baza, 34412501), QStringLiteral("20070511"));
    // A serial without rows: no day, and its query finds nothing (no failure).
    EXPECT_EQ(NajwczesniejszaData(baza, 99), QStringLiteral("zzz"));
    baza.Zamknij();
    EXPECT_TRUE(Godziny(RodzajOkresu::Dzien, {QDate(2007, 5, 11), QDate(2007, 5, 11)}, {0}, 99).isEmpty());

    const QList<GodzinaRaportu> w = Godziny(RodzajOkresu::Dzien, {QDate(2007, 5, 11), QDate(2007, 5, 11)}, {0, 2});
    // The file covers under 17 minutes, yet the day is stored whole, one row for each hour.
    ASSERT_EQ(w.size(), 24);
    ParametryRaportu p;
    p.rodzaj = RodzajOkresu::Dzien;
    p.okres = {QDate(2007, 5, 11), QDate(2007, 5, 11)};
    p.gazy = {0, 2};
    const RaportEmisji r = ObliczRaport(w, p);
    // The day's total is the sum of the stored hours, each rounded down.
    double co = 0;
    for (const auto& g : w)
        co += std::floor(g.masy.at(1));
    EXPECT_DOUBLE_EQ(r.sumy[2], co);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(co, 0);
}

TEST_F(RaportBazyTest, DwaNakladajacePlikiDajaSumeDnia)
{
    Generuj(QStringLiteral("A.rp"), QDate(2007, 5, 11), 7, 100);
    Importuj();
    const QList<GodzinaRaportu> jeden = Godziny(RodzajOkresu::Dzien, {QDate(2007, 5, 11), QDate(2007, 5, 11)}, {2});
    Generuj(QStringLiteral("B.rp"), QDate(2007, 5, 11), 7, 100); // the same hour again
    Importuj();
    const QList<GodzinaRaportu> dwa = Godziny(RodzajOkresu::Dzien, {QDate(2007, 5, 11), QDate(2007, 5, 11)}, {2});
    // 24 rows from each file. A.rp is still in the folder at the second import but is not added
    // again, which would make 72.
    ASSERT_EQ(dwa.size(), 48);

    ParametryRaportu p;
    p.rodzaj = RodzajOkresu::Dzien;
    p.okres = {QDate(2007, 5, 11), QDate(2007, 5, 11)};
    p.gazy = {2};
    const RaportEmisji r1 = ObliczRaport(jeden, p);
    const RaportEmisji r2 = ObliczRaport(dwa, p);
    // Both files have the same records: the hour's mass doubles.
    EXPECT_EQ(r2.komorki[7][0], std::floor(2 * jeden.at(7).masy.at(0)));
    // Full-hour: twice the mass over twice the seconds.
    p.extra = true;
    // Doubled mass over doubled seconds cancels out, so the expected value is worked out from the
    // single file.
    EXPECT_EQ(ObliczRaport(dwa, p).komorki[7][0], std::floor(jeden.at(7).masy.at(0) * 3600 / jeden.at(7).oblozenie));
    EXPECT_GT(r2.sumy[2], r1.sumy[2]);
}
