#include "core/utils.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace vx::core;

TEST(Narzedzia, Hex2)
{
    const std::pair<int, const char*> przypadki[] = {{0, "00"}, {5, "05"}, {10, "0A"}, {171, "AB"}, {255, "FF"}};
    for (const auto& [wartosc, tekst] : przypadki)
        EXPECT_EQ(Hex2(wartosc), QLatin1String(tekst)) << wartosc;
}

TEST(Narzedzia, PorownanieWersjiCzesciamiJakLiczby)
{
    struct Przypadek {
        const char* a;
        const char* b;
        bool wynik;
    };
    const Przypadek przypadki[] = {
        {"2.1", "2.1", true},   {"2.9", "3.0", false}, {"3.0", "2.9", true},   {"2.10", "2.9", true},
        {"2.10", "3.0", false}, {"19.20", "20.7", false}, {"20.7", "19.20", true}, {"1.2", "1.2.0", true},
        {"1.2.0", "1.2", true}, {"1.2", "1.2.1", false}, {"2", "1.9", true},    {"1.9", "2", false},
        {"x.1", "1.0", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WersjaNieMniejsza(QLatin1String(p.a), QLatin1String(p.b)), p.wynik) << p.a << " >= " << p.b;
}

TEST(Narzedzia, LiczbaZTekstu)
{
    EXPECT_EQ(LiczbaZTekstu(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_EQ(LiczbaZTekstu(QStringLiteral("-3")), -3.0);
    EXPECT_FALSE(LiczbaZTekstu(QString()).has_value());
    EXPECT_FALSE(LiczbaZTekstu(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(LiczbaZTekstu(QStringLiteral("12abc")).has_value());
    EXPECT_TRUE(LiczbaWZakresie(QStringLiteral("12"), 0, 12));
    EXPECT_TRUE(LiczbaWZakresie(QStringLiteral("0"), 0, 12));
    EXPECT_FALSE(LiczbaWZakresie(QStringLiteral("12.5"), 0, 12));
    EXPECT_FALSE(LiczbaWZakresie(QStringLiteral("1e300"), 0, 12));
}

TEST(Narzedzia, TekstOknaBledu)
{
    EXPECT_EQ(TekstBledu(QStringLiteral("CzytajEE"), Blad{6, QStringLiteral("Vexlor"), QStringLiteral("Overflow")}),
              QStringLiteral("Error: CzytajEE\n\nErr: 6\nSrc: Vexlor\nDes: Overflow"));
}

class PlikiNarzedzia : public vx::test::TestRdzenia {};

TEST_F(PlikiNarzedzia, PlikIstniejeZWieloznacznikami)
{
    ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych("R0001.rp"), "x"));
    ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(".ukryty.rp"), "x"));
    ASSERT_TRUE(QDir(m_dane.path()).mkdir("katalog.bin"));

    EXPECT_TRUE(PlikIstnieje(SciezkaDanych("R0001.rp")));
    EXPECT_TRUE(PlikIstnieje(SciezkaDanych("*.rp")));
    EXPECT_TRUE(PlikIstnieje(SciezkaDanych("R000?.rp")));
    EXPECT_FALSE(PlikIstnieje(SciezkaDanych("R00?.rp")));
    EXPECT_FALSE(PlikIstnieje(SciezkaDanych(".ukryty.rp")));  // hidden files are not matched
    EXPECT_FALSE(PlikIstnieje(SciezkaDanych("katalog.bin"))); // nor folders
    EXPECT_FALSE(PlikIstnieje(QString()));

    EXPECT_TRUE(JestPlikiem(SciezkaDanych("R0001.rp")));
    EXPECT_FALSE(JestPlikiem(SciezkaDanych("katalog.bin")));
    EXPECT_FALSE(JestPlikiem(SciezkaDanych("brak")));
}
