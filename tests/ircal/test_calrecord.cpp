// The calibration record file: its name, its numbers, the point rows of both
// engines and the file that grows by one flushed row at a time.

#include "ircal_fixture.h"

#include "ircal/calrecord.h"

#include <QDir>

using namespace vx;
using namespace vx::ircal;

namespace {

class RekordKalibracji : public test::TestIrcal {};

} // namespace

TEST_F(RekordKalibracji, NazwaZNumeruSeryjnegoZostajeWKatalogu)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"21030417", "CalibrationRecord_21030417.csv"},
        {"A-1_b", "CalibrationRecord_A-1_b.csv"},
        {"../x", "CalibrationRecord____x.csv"},
        {"a b\\c:d", "CalibrationRecord_a_b_c_d.csv"},
        {"", "CalibrationRecord_.csv"},
    };
    for (const auto& [numer, nazwa] : przypadki)
        EXPECT_EQ(NazwaPlikuRekorduKalibracji(QString::fromLatin1(numer)), QLatin1String(nazwa)) << numer;
    EXPECT_EQ(NazwaPlikuRekorduKalibracji(QStringLiteral("ä1")), QStringLiteral("CalibrationRecord__1.csv"));
}

TEST_F(RekordKalibracji, LiczbyJakWydruk)
{
    const std::pair<qint64, const char*> przypadki[] = {{40, " 40 "}, {0, " 0 "}, {-5, "-5 "}, {65535, " 65535 "}};
    for (const auto& [v, tekst] : przypadki)
        EXPECT_EQ(LiczbaWydruku(v), QLatin1String(tekst)) << v;
}

TEST_F(RekordKalibracji, WierszePunktowObuSilnikow)
{
    DaneRekordu d;
    d.wiersze = test::Wiersze({{true, "0", "150", "160"},
                               {true, "2.5", "1 234 567", "1500.5"},
                               {false, "0", "0", "0"},
                               {false, "7", "12abc", "------"}});
    d.punktyAproks(2, 1) = 150;
    d.punktyAproks(2, 2) = 1234000;
    struct Przypadek {
        Silnik silnik;
        int jednostka;
        int i;
        const char* wiersz;
    };
    const Przypadek przypadki[] = {
        {Silnik::Okno, 0, 1, "1, 0, ppm,150, uV,160, uV,150, uV, X"},
        {Silnik::Okno, 1, 2, "2, 25000, ppm,1234567, uV,1500.5, uV,1234000, uV, X"},
        {Silnik::Okno, 0, 2, "2, 2.5, ppm,1234567, uV,1500.5, uV,1234000, uV, X"},
        {Silnik::Okno, 0, 3, "3, 0, ppm,0, uV,0, uV,0, uV, -"},
        // The number at the start of a box; none there is 0.
        {Silnik::Okno, 0, 4, "4, 7, ppm,12, uV,0, uV,0, uV, -"},
        // The module's whole numbers, halves to even.
        {Silnik::Modul, 1, 2, "2, 25000, ppm,1234567, uV,1500, uV,1234000, uV, X"},
        {Silnik::Modul, 0, 4, "4, 7, ppm,0, uV,0, uV,0, uV, -"},
    };
    for (const Przypadek& p : przypadki) {
        d.silnik = p.silnik;
        d.nastawy.gJednostkaIR = static_cast<quint8>(p.jednostka);
        EXPECT_EQ(WierszPunktuRekordu(d, p.i), QLatin1String(p.wiersz)) << p.wiersz;
    }
    EXPECT_EQ(WierszTabeliRekordu(0, 150), QStringLiteral("0, 150"));
    // The two layouts before the table: 32 and 30 lines.
    d.silnik = Silnik::Okno;
    EXPECT_EQ(LinieNaglowkaRekordu(d).size(), 32);
    d.silnik = Silnik::Modul;
    EXPECT_EQ(LinieNaglowkaRekordu(d).size(), 30);
    EXPECT_EQ(LinieNaglowkaRekordu(d).at(27), QStringLiteral("Full Calibration Table"));
}

TEST_F(RekordKalibracji, PlikRosnieWierszPoWierszu)
{
    PlikRekorduKalibracji plik;
    ASSERT_TRUE(plik.Utworz(m_dane.path(), QStringLiteral("7"), {QStringLiteral("A"), QString()}));
    const QString sciezka = SciezkaDanych(QStringLiteral("CalibrationRecord_7.csv"));
    EXPECT_EQ(plik.sciezka(), sciezka);
    EXPECT_EQ(test::CzytajPlik(sciezka), QByteArray("A\r\n\r\n"));
    ASSERT_TRUE(plik.DopiszWiersz(0, 150));
    // On the disk before the next row is written.
    EXPECT_EQ(test::CzytajPlik(sciezka), QByteArray("A\r\n\r\n0, 150\r\n"));
    ASSERT_TRUE(plik.DopiszWiersz(40, -3));
    plik.Zamknij();
    EXPECT_EQ(test::CzytajPlik(sciezka), QByteArray("A\r\n\r\n0, 150\r\n40, -3\r\n"));
    EXPECT_EQ(plik.wiersze(), 2);
    EXPECT_FALSE(plik.bladWiersza());
    // A row after the close is lost, and said so.
    EXPECT_FALSE(plik.DopiszWiersz(80, 1));
    EXPECT_TRUE(plik.bladWiersza());

    // An existing file is replaced; a folder in the way refuses with a reason.
    PlikRekorduKalibracji drugi;
    ASSERT_TRUE(drugi.Utworz(m_dane.path(), QStringLiteral("7"), {QStringLiteral("B")}));
    drugi.Zamknij();
    EXPECT_EQ(test::CzytajPlik(sciezka), QByteArray("B\r\n"));
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("CalibrationRecord_8.csv")));
    PlikRekorduKalibracji trzeci;
    EXPECT_FALSE(trzeci.Utworz(m_dane.path(), QStringLiteral("8"), {QStringLiteral("C")}));
    EXPECT_FALSE(trzeci.otwarty());
    EXPECT_FALSE(trzeci.opisBledu().isEmpty());
}
