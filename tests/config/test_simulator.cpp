// The shipped simulator configuration gives the configuration windows real
// values: the settings area, the CO limit's unit and decimals, the cycle
// state and four fuel slots, read through the program's own readers.

#include "config/banks.h"
#include "config/cpusettings.h"
#include "config/fuels.h"
#include "config/state.h"
#include "konfiguracja_fixture.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::config;

// Loads the shipped JSON into the simulated analyzer before each test, after the base fixture's
// own set-up. A failed load is a fatal failure in SetUp, so gtest skips the test body and prints
// the loader's message.
class SymulatorKonfiguracji : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"),
                                             analizator, &blad))
            << blad.toStdString();
    }
};

TEST_F(SymulatorKonfiguracji, ObszarNastawIStanCyklu)
{
    // The last argument is not a byte count: the answer to a read with 1 is indexed at 8 below,
    // and the one with 5 at 0x43.
    const auto numer = CzytajPamiecCPU(kBankNastaw, 0x196, 1);
    const auto no = CzytajPamiecCPU(kBankNastaw, 0x23F, 1);
    const auto grzanie = CzytajPamiecCPU(kBankNastaw, 0x2B0, 5);
    const auto predkosc = CzytajPamiecCPU(kBankNastaw, 0x300, 1);
    const auto limit = CzytajPamiecCPU(kBankLimituCO, kAdresBlokuLimituCO, 1);
    const auto cykl = CzytajPamiecCPU(kBankCyklu, 0, 1);
    const auto rozdzielczosc = CzytajPamiecCPU(kBankRozdzielczosci, kAdresRozdzielczosci, 1);
    // Everything below dereferences these results, so one failed read must end the test here.
    ASSERT_TRUE(numer && no && grzanie && predkosc && limit && cykl && rozdzielczosc);

    // The block helpers take the block's start address to find a field inside it. Plain at() calls
    // use offsets from that start, so at(0x40) in the block read from 0x2B0 is address 0x2F0.
    EXPECT_EQ(TekstZBloku(PoleNastawCPU::NumerSeryjny, *numer, 0x196), QStringLiteral("00012345"));
    EXPECT_EQ(NOwNOxZSurowej(no->at(0), no->at(1)), 95.0);
    EXPECT_DOUBLE_EQ(PoziomSamogrzaniaZSurowej(quint8(no->at(8))), 12.5);
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::CzasGrzaniaMin, *no, 0x23F), 10u);
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::CzasGrzaniaMax, *no, 0x23F), 30u);
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::ParametrB0, *grzanie, 0x2B0), 128u);
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::CzasGrzania, *grzanie, 0x2B0), 60u);
    EXPECT_DOUBLE_EQ(TemperaturaDocelowaZSurowej(quint8(grzanie->at(2)), quint8(grzanie->at(3))), 35.0);
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::ReakcjaVOC, *grzanie, 0x2B0), 350u);
    const int kodDP = quint8(limit->at(kBajtDPLimituCO));
    EXPECT_FALSE(LimitCOWProcentach(quint8(limit->at(kBajtJednostkiCO))));
    // The limit needs two blocks: its raw number is in the settings block, its decimals code in
    // the CO limit block. QLocale builds the expected text so that the decimal separator matches
    // the machine running the test.
    EXPECT_EQ(TekstLimituCO(*SurowaZBloku(PoleNastawCPU::LimitPlukaniaCO, *grzanie, 0x2B0), kodDP),
              QLocale().toString(500.0, 'f', 1));
    EXPECT_EQ(DekodujCyklPelny(quint8(grzanie->at(0x40))), (CyklPelny{2, false}));
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::CyklPlukania, *grzanie, 0x2B0), 5u);
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::CyklPomiaru, *grzanie, 0x2B0), 15u);
    EXPECT_EQ(DekodujTrybGrzania(quint8(grzanie->at(0x43))), TrybGrzania::StalaTemperatura);
    EXPECT_EQ(PredkoscZBajtu(quint8(predkosc->at(0))), 38400);
    EXPECT_TRUE(RozdzielczoscDziesiatych(quint8(rozdzielczosc->at(0))));
    EXPECT_EQ(PozostaleMinutyCyklu(*cykl), 7);
}

TEST_F(SymulatorKonfiguracji, CzteryPaliwaUzytkownika)
{
    ASSERT_TRUE(CzytajPaliwa());
    const auto& p = stan.gPaliwa;
    // The trailing spaces are part of the stored name; the reader does not trim them.
    EXPECT_EQ(p[0].Name, QStringLiteral("Pellets             "));
    EXPECT_EQ(p[0].FuelNo, 20);
    EXPECT_DOUBLE_EQ(p[0].CO2max, 20.2);
    EXPECT_DOUBLE_EQ(p[0].A, 0.65);
    EXPECT_EQ(p[1].Gaseous, 0);
    EXPECT_DOUBLE_EQ(p[1].EtaBonus, 11.0);
    EXPECT_DOUBLE_EQ(p[2].HV, 42.7);
    // The fourth slot is an empty one, recognised by its fuel number alone.
    EXPECT_EQ(p[3].FuelNo, kPustySlotPaliwa);
    // Written back unchanged, the analyzer keeps every byte.
    const QByteArray przed = analizator.cpu.czytaj(kBankPaliw, 0, kDlugoscObszaruPaliw);
    EXPECT_TRUE(ZapiszPaliwa());
    // The snapshot was taken after the read and before the write, so a value that decodes well but
    // encodes differently, such as 20.2, would show up here.
    EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, kDlugoscObszaruPaliw), przed);
}
