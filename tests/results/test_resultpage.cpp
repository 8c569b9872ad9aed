/*
 * Checks how result pages are decoded and how they are fetched from the analyzer. Hand-built pages
 * go through the decoders first: quantity q takes two bytes at 2q, low byte first, and its value
 * is the word less 0x8000, with word 0 kept for "no value". The decimals codes sit in the odd
 * bytes of page 2 and tell TekstWartosci where to put the point. The last tests read pages 0 and 2
 * from the simulator and look at the frames sent and at a line that falls silent.
 */
#include "../link/analizator_fixture.h"
#include "results/resultpage.h"

#include <gtest/gtest.h>

namespace vx::results {
namespace {

QByteArray StronaZeSlowem(int q, int slowo)
{
    QByteArray s(kDlugoscStrony, '\0');
    s[2 * q] = char(slowo & 0xFF);
    s[2 * q + 1] = char(slowo >> 8);
    return s;
}

struct PrzypadekTekstu {
    int slowo;
    int kodDP;
    const char* tekst;
};

TEST(TekstWartosci, SlowaIKodyDziesietne)
{
    // 0x8039 less 0x8000 is 57, which code 1 shows as 5.7 and code 4 as 0.0057, while codes 7, 254
    // and 255 leave it whole.
    const PrzypadekTekstu przypadki[] = {
        {0x0000, 0, "err"},   {0x0000, 1, "err"},    {0x8000, 0, "0"},       {0x8000, 1, "0.0"},
        {0x7FFF, 0, "-1"},    {0x7FFF, 1, "-0.1"},   {0xFFFF, 0, "32767"},   {0xFFFF, 1, "3276.7"},
        {0xFFFF, 2, "327.67"}, {0xFFFF, 3, "32.767"}, {0x8039, 1, "5.7"},    {0x8039, 0, "57"},
        {0x8039, 255, "57"},  {0x8039, 3, "0.057"},  {0x8001, 255, "1"},     {0x8039, 4, "0.0057"},
        {0x8039, 7, "57"},    {0x8039, 254, "57"},   {0x7C18, 2, "-10.00"},
    };
    const QLocale c(QLocale::C);
    for (const auto& p : przypadki) {
        const auto w = WartoscWielkosci(StronaZeSlowem(5, p.slowo), 5);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(TekstWartosci(*w, p.kodDP, c), QString::fromLatin1(p.tekst)) << p.slowo << " " << p.kodDP;
    }
}

TEST(TekstWartosci, SeparatorRegionalnyBezGrupowania)
{
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    EXPECT_EQ(TekstWartosci(32767, 1, pl), QStringLiteral("3276,7"));
    EXPECT_EQ(TekstWartosci(-12345, 0, pl), QStringLiteral("-12345"));
    EXPECT_EQ(TekstWartosci(-32768, 2, pl), QStringLiteral("err"));
}

TEST(StronaWynikow, KodyTylkoZBajtowNieparzystych)
{
    // The even bytes hold 9, so a decoder that took the wrong byte of the pair would return 9
    // instead of 0 to 3.
    QByteArray s2(kDlugoscStrony, char(9));
    for (int q = 0; q < 10; ++q)
        s2[2 * q + 1] = char(q % 4);
    for (int q = 0; q < 10; ++q)
        EXPECT_EQ(*KodDPWielkosci(s2, q), q % 4);
    // Code 3 would sit in byte 7 of a 5-byte page, and value 57 in bytes 114 and 115 of a 100-byte
    // one, so neither exists.
    EXPECT_FALSE(KodDPWielkosci(QByteArray(5, '\0'), 3).has_value());
    EXPECT_FALSE(WartoscWielkosci(QByteArray(100, '\0'), 57).has_value());
    EXPECT_FALSE(MaWartosc(StronaZeSlowem(3, 0), 3));
    EXPECT_TRUE(MaWartosc(StronaZeSlowem(3, 0x8000), 3));
}

TEST(NazwyWielkosci, TabelaSzescdziesieciuDwoch)
{
    const QPair<int, const char*> nazwy[] = {{0, "O2"},      {2, "CH4"},    {14, "TOX2"}, {15, "COm"},
                                             {26, "TOX2m"},  {27, "COrel"}, {38, "TOX2rel"}, {39, "Press"},
                                             {53, "Lam"},    {57, "PumpFlow"}, {61, "I4"}};
    for (const auto& [q, n] : nazwy)
        EXPECT_EQ(NazwaWielkosciWynikow(q), QString::fromLatin1(n)) << q;
    EXPECT_EQ(NazwaWielkosciWynikow(29, true), QStringLiteral("NO2ppmr"));
    EXPECT_EQ(NazwaWielkosciWynikow(30), QStringLiteral("NOxrel"));
    EXPECT_TRUE(NazwaWielkosciWynikow(62).isEmpty());
    EXPECT_TRUE(NazwaWielkosciWynikow(-1).isEmpty());
}

class StronaZAnalizatora : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        Zaznacz(0);
    }
};

TEST_F(StronaZAnalizatora, RozkazPierwszyIStrona128Bajtow)
{
    analizator.cpu.wielkosci = {{0, 205, 1}, {3, std::nullopt, 0}, {7, 12, 2}};
    analizator.cpu.zbudujStronyWynikow();
    const QByteArray s0 = CzytajStroneWynikow(0, true);
    const QByteArray s2 = CzytajStroneWynikow(2, true);
    ASSERT_EQ(s0.size(), kDlugoscStrony);
    ASSERT_EQ(s2.size(), kDlugoscStrony);
    // A tolerance is needed because the simulated value moves a little between reads.
    EXPECT_NEAR(*WartoscWielkosci(s0, 0), 205, 2);
    EXPECT_EQ(*WartoscWielkosci(s0, 3), kBrakWartosciWyniku);
    EXPECT_EQ(*KodDPWielkosci(s2, 0), 1);
    EXPECT_EQ(*KodDPWielkosci(s2, 7), 2);
    const auto ramki = RamkiAnalizatora();
    ASSERT_EQ(ramki.size(), 2);
    EXPECT_EQ(ramki[0], test::Bajty({1, 0, 0, 0, 0}));
    EXPECT_EQ(ramki[1], test::Bajty({1, 2, 0, 0, 0}));
}

TEST_F(StronaZAnalizatora, CiszaDajePustaStroneIPrzerwanieLacza)
{
    analizator.cpu.usterki = {{sim::RodzajUsterki::Cisza}};
    // With no message shown, the caller learns of the failure from the empty page and from
    // gOffLine.
    EXPECT_TRUE(CzytajStroneWynikow(0, true).isEmpty());
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

} // namespace
} // namespace vx::results
