// The main window's Fuels command with the program's windows registered: it
// reads the analyzer's user fuels through the configuration's reader.

#include "config/fuelrecord.h"
#include "config/state.h"
#include "polecenie_fixture.h"

#include <gtest/gtest.h>

using namespace vx;

class PolecenieFuels : public test::TestPolecenia {
protected:
    void SetUp() override
    {
        TestPolecenia::SetUp();
        config::Resetuj();
    }
    void TearDown() override
    {
        config::Resetuj();
        TestPolecenia::TearDown();
    }
};

TEST_F(PolecenieFuels, CzytaPaliwaZanimOtworzyOkno)
{
    config::PaliwoUzytkownika p;
    p.Name = config::NazwaPaliwa20(QStringLiteral("Lignite"));
    p.CO2max = 19.8;
    p.FuelNo = 30;
    QByteArray obszar;
    for (int s = 0; s < config::kLiczbaPaliw; ++s)
        obszar += config::KodujRekordPaliwa(p).bajty;
    analizator.cpu.zapisz(10, 0, obszar);

    Wyzwol("mnuFuels");
    EXPECT_TRUE(config::stan.gPaliwaOdczytane);
    for (const auto& slot : config::stan.gPaliwa)
        EXPECT_EQ(slot, p);

    // A CPU that does not answer: the read fails and says so.
    analizator.cpu.banki.erase(10);
    Wyzwol("mnuFuels");
    EXPECT_FALSE(config::stan.gPaliwaOdczytane);
    EXPECT_EQ(config::stan.gPaliwa[0], p);
}
