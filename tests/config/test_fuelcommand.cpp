// The main window's Fuels command with the program's windows registered: it
// reads the analyzer's user fuels through the configuration's reader.

#include "../mainwindow/okno_fixture.h"
#include "config/fuelrecord.h"
#include "config/state.h"
#include "mainwindow/ui/openers.h"
#include "symulator_w_czasie.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

using namespace vx;

class PolecenieFuels : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        config::Resetuj();
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        mainwindow::RejestrujOknaProgramu();
    }
    void TearDown() override
    {
        port.ustawResponder(nullptr);
        config::Resetuj();
        TestOkna::TearDown();
    }
    sim::Analizator analizator;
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
    EXPECT_TRUE(mainwindow::stan.gPaliwaOdczytane);
    for (const auto& slot : config::stan.gPaliwa)
        EXPECT_EQ(slot, p);

    // A CPU that does not answer: the read fails and says so.
    analizator.cpu.banki.erase(10);
    Wyzwol("mnuFuels");
    EXPECT_FALSE(mainwindow::stan.gPaliwaOdczytane);
    EXPECT_EQ(config::stan.gPaliwa[0], p);
}
