/*
 * Feeds hand-built emission records through SumatorGodzinowy and compares the days it passes to a
 * callback, hour by hour, with sums worked out by hand. Wiersz builds a record, Sumuj runs a list
 * through one summing object and collects the days, and Masa and Extra read one gas from an hour.
 * A day stays open for further records until something closes it, and Zakoncz closes the last one.
 * The final two tests read a generated report file through ImportujBank, which closes the last day
 * itself when reading succeeds.
 */
#include "flowreport/hourlyemission.h"

#include "flowreport/testreport.h"
#include "reports/reportfile.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx::flowreport;
using vx::reports::WierszEmisji;

namespace {

constexpr float kPrzekroj = 0.5f;
// Gas indices count from 1, while stezenia, masy and extra count from 0, so CO sits in element 2.
constexpr int kCO = 3;  // gas index
constexpr int kCO2 = 1;

// A decoded record: CO and CO2 concentrations in ppm, velocity in m/s.
WierszEmisji Wiersz(int data, int h, int m, int s, int interwal, qint32 co = 100, const char* serial = "34412501",
                    qint32 co2 = 50000, double v = 10)
{
    WierszEmisji w;
    // Copies exactly eight bytes and does not stop at a zero byte, so serials of control
    // characters or zeros arrive unchanged. The argument must hold at least eight characters.
    for (int i = 0; i < 8; ++i)
        w.serial[static_cast<size_t>(i)] = serial[i];
    w.data = data;
    w.godzina = h;
    w.minuta = m;
    w.sekunda = s;
    w.interwal = interwal;
    w.predkosc = v;
    w.stezenia[kCO2 - 1] = co2;
    w.stezenia[kCO - 1] = co;
    return w;
}

struct Wynik {
    std::vector<DobaEmisji> doby;
    int pominiete = 0;
};

// Uses a fresh SumatorGodzinowy, so nothing carries over between calls. The callback gets a
// reference and stores a copy. Without Zakoncz the last day, still open, would be missing from the
// result.
Wynik Sumuj(const std::vector<WierszEmisji>& wiersze, const QString& podanySerial = QString())
{
    Wynik wynik;
    SumatorGodzinowy s(QStringLiteral("R0001.rp"), kPrzekroj, podanySerial,
                       [&wynik](const DobaEmisji& d) { wynik.doby.push_back(d); });
    for (const auto& w : wiersze)
        s.SumujGodzinowo(w);
    s.Zakoncz();
    wynik.pominiete = s.PominieteRekordy();
    return wynik;
}

double Masa(const GodzinaEmisji& g, int k) { return g.masy[static_cast<size_t>(k - 1)]; }
double Extra(const GodzinaEmisji& g, int k) { return g.extra[static_cast<size_t>(k - 1)]; }

} // namespace

// Grams are density x ppm x velocity x cross-section x seconds / 1000. For CO: 1.25 x 100 x 10 x
// 0.5 x 60 / 1000 = 37.5.
TEST(ObliczMase, GestoscStezeniePredkoscPrzekrojSekundy)
{
    EXPECT_DOUBLE_EQ(ObliczMase(100, 10, 60, kCO, 0.5f), 37.5);
    // CO2 comes out in grams here as well; the change to kilograms belongs to the hourly sums.
    EXPECT_DOUBLE_EQ(ObliczMase(50000, 10, 60, kCO2, 0.5f), 29460);
    EXPECT_DOUBLE_EQ(ObliczMase(100, 10, 60, 13, 0.5f), 30); // TOX1, density 1
    EXPECT_DOUBLE_EQ(ObliczMase(-100, 10, 60, kCO, 0.5f), -37.5);
    // The velocity enters in single precision.
    EXPECT_DOUBLE_EQ(ObliczMase(100, 12.34f, 60, kCO, 0.5f), 1.25 * 100 * double(12.34f) * 0.5 * 60 / 1000);
    // 12.34 has no exact binary form, so computing in double all the way gives a slightly
    // different mass.
    EXPECT_NE(ObliczMase(100, 12.34f, 60, kCO, 0.5f), 1.25 * 100 * 12.34 * 0.5 * 60 / 1000);
    EXPECT_EQ(ObliczMase(100, 10, 60, 0, 0.5f), 0);
    EXPECT_EQ(ObliczMase(100, 10, 60, 15, 0.5f), 0);
}

// Each interval is cut at the full hours and each piece is credited to the hour it falls in. 12:30
// with 9000 s gives 1800 s to hour 12 and 3600 s each to hours 13 and 14. It ends exactly at
// 15:00, so hour 15 stays empty.
TEST(SumatorGodzinowy, DobaRekordowZPodzialemNaGranicyGodzinyIPrzezPolnoc)
{
    const Wynik w = Sumuj({
        Wiersz(20070511, 8, 0, 0, 600, 200),   // inside hour 8
        Wiersz(20070511, 9, 59, 0, 60),        // ends exactly at 10:00
        Wiersz(20070511, 10, 59, 30, 120),     // 30 s in hour 10, 90 s in hour 11
        Wiersz(20070511, 12, 30, 0, 9000),     // 1800 s, then two full hours
        Wiersz(20070511, 23, 59, 0, 120),      // 60 s, 60 s past midnight
        Wiersz(20070512, 0, 1, 0, 120),
    });
    ASSERT_EQ(w.doby.size(), 2u);
    const DobaEmisji& d = w.doby[0];
    EXPECT_EQ(d.data, 20070511);
    EXPECT_EQ(d.nazwaPliku, QStringLiteral("R0001.rp"));
    EXPECT_EQ(d.serial, QStringLiteral("34412501"));
    EXPECT_EQ(d.przekroj, 0.5f);

    // CO at 100 ppm, 10 m/s, 0.5 m2: 0.625 g a second (200 ppm: 1.25 g).
    // CO2 at 50000 ppm: 0.491 kg a second.
    struct Godzina {
        int h;
        double sekundy;
        double co;
        double coExtra;
    };
    // The extra value is an hour's mass scaled to 3600 s: 750 g in 600 s gives 4500 for hour 8. An
    // hour without records takes the mean of the eight measured hours; counting the empty ones
    // would pull it down.
    const double srednia = (4500 + 7 * 2250) / 8.0; // 2531.25
    const Godzina godziny[] = {
        {0, 0, 0, srednia},        {8, 600, 750, 4500},      {9, 60, 37.5, 2250},   {10, 30, 18.75, 2250},
        {11, 90, 56.25, 2250},     {12, 1800, 1125, 2250},   {13, 3600, 2250, 2250}, {14, 3600, 2250, 2250},
        {15, 0, 0, srednia},       {22, 0, 0, srednia},      {23, 60, 37.5, 2250},
    };
    for (const auto& g : godziny) {
        const GodzinaEmisji& x = d.godziny[static_cast<size_t>(g.h)];
        EXPECT_DOUBLE_EQ(x.oblozenie, g.sekundy) << g.h;
        EXPECT_NEAR(Masa(x, kCO), g.co, 1e-9) << g.h;
        EXPECT_NEAR(Extra(x, kCO), g.coExtra, 1e-6) << g.h;
        // Hourly CO2 is kept in kilograms. At 60 s that is 29.46, the 29460 g of ObliczMase
        // divided by 1000.
        EXPECT_NEAR(Masa(x, kCO2), 0.491 * g.sekundy, 1e-9) << g.h;
        EXPECT_NEAR(Extra(x, kCO2), 0.491 * 3600, 1e-3) << g.h;
        EXPECT_EQ(Masa(x, 2), 0) << g.h; // CH4 not measured
        EXPECT_EQ(Extra(x, 2), 0) << g.h;
    }

    // The 60 s past midnight open the next day's hour 0.
    const DobaEmisji& n = w.doby[1];
    EXPECT_EQ(n.data, 20070512);
    // 60 s carried over from 23:59 plus the 120 s of the day's own record. 180 x 0.625 = 112.5 g,
    // which scales to 2250 for a full hour.
    EXPECT_DOUBLE_EQ(n.godziny[0].oblozenie, 180);
    EXPECT_NEAR(Masa(n.godziny[0], kCO), 112.5, 1e-9);
    EXPECT_NEAR(Extra(n.godziny[0], kCO), 2250, 1e-9);
    EXPECT_NEAR(Extra(n.godziny[5], kCO), 2250, 1e-9);
    EXPECT_EQ(n.godziny[1].oblozenie, 0);
}

// Seconds past midnight wait for the next record. They move on only if it belongs to the next
// calendar day and the same analyser; otherwise they go back to hour 23 of the day they came from.
TEST(SumatorGodzinowy, PrzeniesieniePrzezPolnocZostajeWPlikuIAnalizatorze)
{
    struct Oczekiwane {
        size_t doba;
        int data;
        int godzina;
        double sekundy;
    };
    struct Przypadek {
        const char* opis;
        std::vector<WierszEmisji> wiersze;
        size_t liczbaDob;
        std::vector<Oczekiwane> oczekiwane;
    };
    // In the case of two crossings, hour 23 keeps 120 + 30 s, and the carried 60 + 30 s join the
    // next day's 60 s to make 150. When the dates go back, the earlier day is not reopened: a
    // second day with the same date starts from zero.
    const Przypadek przypadki[] = {
        {"plik konczy sie po przejsciu polnocy",
         {Wiersz(20070511, 23, 59, 0, 120)}, 1, {{0, 20070511, 23, 120}}},
        {"nastepny dzien po przerwie",
         {Wiersz(20070511, 23, 59, 0, 120), Wiersz(20070514, 0, 1, 0, 120)}, 2,
         {{0, 20070511, 23, 120}, {1, 20070514, 0, 120}}},
        {"inny analizator nastepnego dnia",
         {Wiersz(20070511, 23, 59, 0, 120), Wiersz(20070512, 0, 1, 0, 120, 100, "11111111")}, 2,
         {{0, 20070511, 23, 120}, {1, 20070512, 0, 120}}},
        {"dwa przejscia sumuja sie",
         {Wiersz(20070511, 23, 58, 0, 180), Wiersz(20070511, 23, 59, 30, 60), Wiersz(20070512, 0, 5, 0, 60)}, 2,
         {{0, 20070511, 23, 150}, {1, 20070512, 0, 150}}},
        {"reszta dluzsza niz godzina",
         {Wiersz(20070511, 23, 30, 0, 9000), Wiersz(20070512, 2, 0, 0, 60)}, 2,
         {{0, 20070511, 23, 1800}, {1, 20070512, 0, 3600}, {1, 20070512, 1, 3600}, {1, 20070512, 2, 60}}},
        {"pierwszy rekord po polnocy przekracza godzine",
         {Wiersz(20070511, 23, 59, 0, 120), Wiersz(20070512, 0, 59, 0, 120)}, 2,
         {{1, 20070512, 0, 120}, {1, 20070512, 1, 60}}},
        {"koniec miesiaca",
         {Wiersz(20070531, 23, 59, 0, 120), Wiersz(20070601, 0, 1, 0, 120)}, 2,
         {{0, 20070531, 23, 60}, {1, 20070601, 0, 180}}},
        {"daty tam i z powrotem",
         {Wiersz(20070511, 10, 0, 0, 60), Wiersz(20070512, 10, 0, 0, 60), Wiersz(20070511, 11, 0, 0, 60)}, 3,
         {{0, 20070511, 10, 60}, {1, 20070512, 10, 60}, {2, 20070511, 11, 60}, {2, 20070511, 10, 0}}},
    };
    for (const auto& p : przypadki) {
        const Wynik w = Sumuj(p.wiersze);
        ASSERT_EQ(w.doby.size(), p.liczbaDob) << p.opis;
        for (const auto& o : p.oczekiwane) {
            EXPECT_EQ(w.doby[o.doba].data, o.data) << p.opis;
            EXPECT_DOUBLE_EQ(w.doby[o.doba].godziny[static_cast<size_t>(o.godzina)].oblozenie, o.sekundy)
                << p.opis << " hour " << o.godzina;
        }
        // No second and no gram lost or counted twice.
        double sekundy = 0, masa = 0, oczekiwaneSekundy = 0;
        for (const auto& d : w.doby)
            for (const auto& g : d.godziny) {
                sekundy += g.oblozenie;
                masa += Masa(g, kCO);
            }
        for (const auto& r : p.wiersze)
            oczekiwaneSekundy += r.interwal;
        EXPECT_DOUBLE_EQ(sekundy, oczekiwaneSekundy) << p.opis;
        EXPECT_NEAR(masa, 0.625 * oczekiwaneSekundy, 1e-6) << p.opis;
    }
}

TEST(SumatorGodzinowy, CzasPozaZakresemPominietyIPoliczony)
{
    const Wynik w = Sumuj({
        Wiersz(20070511, 24, 0, 0, 60),
        Wiersz(20070511, 25, 5, 9, 60),
        Wiersz(20070511, 99, 0, 0, 60),
        Wiersz(20070511, 10, 60, 0, 60),
        Wiersz(20070511, 10, 0, 60, 60),
        Wiersz(20071311, 10, 0, 0, 60), // month 13: neither a day of its own nor a split of 05-11
        Wiersz(20070511, 10, 0, 0, 65535), // longest interval: rest spread into the next day
        Wiersz(20070512, 23, 0, 0, 60),
    });
    EXPECT_EQ(w.pominiete, 6);
    ASSERT_EQ(w.doby.size(), 2u);
    EXPECT_DOUBLE_EQ(w.doby[0].godziny[10].oblozenie, 3600);
    EXPECT_DOUBLE_EQ(w.doby[0].godziny[23].oblozenie, 3600);
    EXPECT_DOUBLE_EQ(w.doby[1].godziny[0].oblozenie, 3600);
    // From 10:00 the 65535 s fill 14 hours of the first day and four of the next, which leaves 735
    // s for hour 4.
    EXPECT_DOUBLE_EQ(w.doby[1].godziny[4].oblozenie, 65535 - 18 * 3600);
    EXPECT_DOUBLE_EQ(w.doby[1].godziny[23].oblozenie, 60);
}

// The date 20000000 marks an empty record, even with a nonzero hour and interval. It is passed
// over without being counted as skipped, unlike an impossible time.
TEST(SumatorGodzinowy, PusteRekordyNicNieZmieniaja)
{
    const Wynik puste = Sumuj({Wiersz(20000000, 0, 0, 0, 0), Wiersz(20000000, 10, 0, 0, 600)});
    EXPECT_TRUE(puste.doby.empty());
    EXPECT_EQ(puste.pominiete, 0);

    // An empty record between two days neither closes nor opens a day.
    const Wynik w = Sumuj({Wiersz(20070511, 10, 0, 0, 60), Wiersz(20000000, 0, 0, 0, 0), Wiersz(20070511, 10, 1, 0, 60)});
    ASSERT_EQ(w.doby.size(), 1u);
    EXPECT_DOUBLE_EQ(w.doby[0].godziny[10].oblozenie, 120);
}

// A serial given by the user wins over the one in the record. In these cases a record serial
// without a leading number becomes eight zeros, while digits followed by blanks are kept
// untrimmed.
TEST(SumatorGodzinowy, SerialDoby)
{
    struct Przypadek {
        const char* serialRekordu;
        const char* podany;
        QString oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"34412501", "", QStringLiteral("34412501")},
        {"\x03\x04\x04\x01\x02\x05\x00\x01", "", QStringLiteral("00000000")},
        {"\0\0\0\0\0\0\0\0", "", QStringLiteral("00000000")},
        {"ABCDEFGH", "", QStringLiteral("00000000")},
        {"1234    ", "", QStringLiteral("1234    ")},
        {"00000000", "", QStringLiteral("00000000")},
        {"34412501", "99999999", QStringLiteral("99999999")},
    };
    for (const auto& p : przypadki) {
        const Wynik w = Sumuj({Wiersz(20070511, 10, 0, 0, 60, 100, p.serialRekordu)}, QLatin1String(p.podany));
        ASSERT_EQ(w.doby.size(), 1u);
        EXPECT_EQ(w.doby[0].serial, p.oczekiwany) << p.serialRekordu;
    }
}

TEST(SumatorGodzinowy, KazdyGazZeSwojaGestoscia)
{
    WierszEmisji r = Wiersz(20070511, 10, 0, 0, 60);
    for (auto& c : r.stezenia)
        c = 1000;
    const Wynik w = Sumuj({r});
    ASSERT_EQ(w.doby.size(), 1u);
    const GodzinaEmisji& g = w.doby[0].godziny[10];
    // The density table is indexed by k itself, the masses by k - 1 through Masa. Mixing the two
    // would give each gas its neighbour's density.
    for (int k = 1; k <= kLiczbaGazow; ++k) {
        // density x 1000 ppm x 10 m/s x 0.5 m2 x 60 s / 1000 = density x 300 g
        const double gramy = kGestosciGazow[static_cast<size_t>(k)] * 300;
        EXPECT_NEAR(Masa(g, k), k == kCO2 ? gramy / 1000 : gramy, 1e-9) << k;
    }
}

// Each gas has two neighbouring columns, mass and extra. Gas k has its mass in column 5 + 2k: CO
// is in 11 and 12, and gas 14 ends in column 34. Titles and cells are matched by position, so they
// must change together.
TEST(SumatorGodzinowy, KomorkiWierszaWKolejnosciKolumn)
{
    const Wynik w = Sumuj({Wiersz(20070511, 10, 0, 0, 1800, 100)});
    ASSERT_EQ(w.doby.size(), 1u);
    const QStringList& kolumny = KolumnyEmisji();
    ASSERT_EQ(kolumny.size(), kLiczbaKolumnEmisji);
    EXPECT_EQ(kolumny[4], QStringLiteral("Oblozenie"));
    EXPECT_EQ(kolumny[7], QStringLiteral("CO2"));
    EXPECT_EQ(kolumny[12], QStringLiteral("CO_extra"));
    EXPECT_EQ(kolumny[34], QStringLiteral("TOX2_extra"));

    const QVariantList k = w.doby[0].Komorki(10);
    ASSERT_EQ(k.size(), kLiczbaKolumnEmisji);
    EXPECT_EQ(k[0].toString(), QStringLiteral("R0001.rp"));
    EXPECT_EQ(k[1].toString(), QStringLiteral("34412501"));
    EXPECT_EQ(k[2].toString(), QStringLiteral("20070511"));
    EXPECT_EQ(k[3].toInt(), 10);
    EXPECT_DOUBLE_EQ(k[4].toDouble(), 1800);
    EXPECT_DOUBLE_EQ(k[5].toDouble(), 0.5);
    EXPECT_EQ(k[6].toInt(), 1);
    EXPECT_DOUBLE_EQ(k[11].toDouble(), 1125);  // CO
    EXPECT_DOUBLE_EQ(k[12].toDouble(), 2250);  // CO_extra
    EXPECT_DOUBLE_EQ(w.doby[0].Komorki(3)[12].toDouble(), 2250); // the day's mean
    EXPECT_TRUE(w.doby[0].Komorki(24).isEmpty());
}

// Leading blanks are passed over and text after the number is ignored. Zero also means that no
// number was found.
TEST(WartoscWiodaca, LiczbaZPoczatkuTekstu)
{
    const std::pair<QString, double> przypadki[] = {
        {QStringLiteral("34412501"), 34412501}, {QStringLiteral("  12ab"), 12}, {QStringLiteral("1.5x"), 1.5},
        {QStringLiteral("-5"), -5},             {QStringLiteral("abc"), 0},     {QString(), 0},
        {QStringLiteral("."), 0},               {QString::fromLatin1("\x03\x04", 2), 0},
    };
    for (const auto& [tekst, wartosc] : przypadki)
        EXPECT_DOUBLE_EQ(WartoscWiodaca(tekst), wartosc) << tekst.toStdString();
}

class ImportujBankTest : public vx::test::TestRdzenia {};

// No Zakoncz is called here, so the day arrives only because ImportujBank closes it. The 1000 s
// run from 07:14:21 to 07:31:01 and cross no full hour.
TEST_F(ImportujBankTest, PlikTestowyDajeJednaDobe)
{
    ASSERT_TRUE(GenerujLosowyRaport(m_dane.path()));
    vx::reports::PlikRaportu plik;
    ASSERT_TRUE(plik.Otworz(SciezkaDanych(kNazwaRaportuTestowego)));
    std::vector<DobaEmisji> doby;
    SumatorGodzinowy s(kNazwaRaportuTestowego, kPrzekroj, QString(), [&doby](const DobaEmisji& d) { doby.push_back(d); });
    ASSERT_TRUE(ImportujBank(plik, s));
    ASSERT_EQ(doby.size(), 1u);
    EXPECT_EQ(doby[0].data, 20070511);
    EXPECT_EQ(doby[0].serial, QStringLiteral("34412501"));
    // 100 records of 10 s from 07:14:21, all within hour 7.
    for (int h = 0; h < kGodzinDoby; ++h)
        EXPECT_DOUBLE_EQ(doby[0].godziny[static_cast<size_t>(h)].oblozenie, h == 7 ? 1000 : 0) << h;
    EXPECT_GT(Masa(doby[0].godziny[7], kCO), 0);
    EXPECT_EQ(s.DodaneRekordy(), 100);
}

// After a failed read the open day must not be delivered, or a partial sum would pass for a
// complete day.
TEST_F(ImportujBankTest, BladOdczytuNieOddajeOstatniejDoby)
{
    ASSERT_TRUE(GenerujLosowyRaport(m_dane.path()));
    const QString sciezka = SciezkaDanych(kNazwaRaportuTestowego);
    vx::reports::PlikRaportu plik;
    ASSERT_TRUE(plik.Otworz(sciezka));
    // Leaves 50 of the 100 records, 256 bytes each. Cutting after Otworz makes the error come up
    // during the import, not at opening.
    ASSERT_TRUE(QFile::resize(sciezka, 50 * 256));
    int doby = 0;
    SumatorGodzinowy s(kNazwaRaportuTestowego, kPrzekroj, QString(), [&doby](const DobaEmisji&) { ++doby; });
    EXPECT_FALSE(ImportujBank(plik, s));
    EXPECT_FALSE(plik.Blad().isEmpty());
    EXPECT_EQ(doby, 0);
}
