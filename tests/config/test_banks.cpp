// The map of the CPU's memory: the write discipline of each bank, the bank a
// write is read back from, and the settings area inside the map.

#include "config/banks.h"
#include "config/cpusettings.h"

#include <gtest/gtest.h>

using namespace vx::config;

// Checks the map by plain lookups on fixed bank numbers and addresses, with no port or simulated
// CPU behind them. The first two tests pin the write discipline, the read-back bank and the named
// area of single entries. The last one walks the settings table and holds each entry against the
// same lookups, so a setting moved in one table but not in the other fails here.
TEST(MapaPamieciCPU, DyscyplinaZapisuKazdegoBanku)
{
    const std::pair<int, ZapisBanku> przypadki[] = {
        {3, ZapisBanku::BajtamiPo7},  {18, ZapisBanku::BajtamiPo7}, {21, ZapisBanku::BajtamiPo7},
        {7, ZapisBanku::Bajtami},     {8, ZapisBanku::Bajtami},     {9, ZapisBanku::Bajtami},
        {10, ZapisBanku::Blokami16},  {0, ZapisBanku::Nigdy},       {27, ZapisBanku::Nigdy},
        {28, ZapisBanku::Nigdy},      {29, ZapisBanku::Nigdy},      {30, ZapisBanku::Nigdy},
        {31, ZapisBanku::Nigdy},      {5, ZapisBanku::Nigdy},
    };
    for (const auto& [bank, zapis] : przypadki)
        EXPECT_EQ(ZapisDoBanku(bank), zapis) << bank;
    // Bank 3 is the exception: what is written there is read back from bank 18. The other banks
    // that take writes are read back from themselves.
    EXPECT_EQ(BankOdczytuZwrotnego(3), 18);
    for (int bank : {7, 8, 9, 10, 18, 21})
        EXPECT_EQ(BankOdczytuZwrotnego(bank), bank);
}

TEST(MapaPamieciCPU, ObszarAdresu)
{
    const std::tuple<int, int, const char*> przypadki[] = {
        {18, 0x23E, "OpcjaPpmr"},         {18, 0x248, "FlagiWykresow"},
        {18, 0x2AF, "RekordWyjsciaAnalogowego"}, {18, 0x2B4, "ObszarNastawCPU"},
        {18, 0x196, "ObszarNastawCPU"},   {18, 0x300, "PredkoscLacza"},
        {10, 0x09F, "RekordPaliwa"},      {7, 0x077, "ObszarEkranow"},
        {9, 0x1E0, "NazwiskoOperatora"},  {0, 0x1400 + 32 * 54, "OpisWielkosci"},
        {29, 0x068, "JednostkaLimituCO"}, {30, 0x003, "StanCyklu"},
        {21, 0x007, "RozdzielczoscTemperatury"},
    };
    for (const auto& [bank, adres, nazwa] : przypadki) {
        const auto o = ObszarPamieci(bank, adres);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(o.has_value()) << bank << " " << adres;
        EXPECT_STREQ(o->nazwa, nazwa) << bank << " " << adres;
    }
    // One past the end of an area: 0x09F in bank 10 and 0x300 in bank 18 are found above, their
    // next addresses belong to nothing.
    EXPECT_FALSE(ObszarPamieci(10, 0x0A0).has_value());
    EXPECT_FALSE(ObszarPamieci(18, 0x301).has_value());
    // Only the availability table is read silently; no read spans more than six blocks.
    for (const ObszarPamieciCPU& o : kMapaPamieciCPU) {
        EXPECT_LE(o.blokiOdczytu, kMaksBlokowOdczytu) << o.nazwa;
        EXPECT_LE(o.odAdresu, o.doAdresu) << o.nazwa;
        EXPECT_EQ(o.odczytCichy, o.bank == kBankDostepnosci) << o.nazwa;
    }
}

TEST(MapaPamieciCPU, NastawyLezaWObszarzeNastawIPisaneWlasciwymBankiem)
{
    for (const OpisNastawyCPU& n : kObszarNastawCPU) {
        // Each byte of the setting is looked up, not just the first, so a wide value that runs
        // over the end of its area is caught.
        for (int a = n.adres; a < n.adres + n.szerokosc; ++a) {
            const auto o = ObszarPamieci(kBankNastaw, a);
            ASSERT_TRUE(o.has_value()) << n.zmienna;
            EXPECT_TRUE(QByteArray(o->nazwa) == "ObszarNastawCPU" || QByteArray(o->nazwa) == "PredkoscLacza")
                << n.zmienna << " " << o->nazwa;
        }
        // Every setting through bank 3 but the link speed, which goes to bank 18.
        EXPECT_EQ(n.bankZapisu, n.pole == PoleNastawCPU::PredkoscLacza ? kBankNastaw : kBankZapisuNastaw)
            << n.zmienna;
        EXPECT_EQ(ZapisDoBanku(n.bankZapisu), ZapisBanku::BajtamiPo7) << n.zmienna;
        EXPECT_EQ(BankOdczytuZwrotnego(n.bankZapisu), kBankNastaw) << n.zmienna;
    }
}
