// The measured-quantity table: the names of every index with the ppmr option
// off and on, the codes beside the table, the list items, and the option read
// from the CPU.

#include "config/quantities.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vx;
using namespace vx::config;

namespace {
const QStringList kGazy = {"O2", "CO2", "CH4", "CO", "NO", "NO2", "NOx", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl",
                           "TOX1", "TOX2"};
const QStringList kPozostale = {"Press", "PresAbs", "Tamb", "Tgas", "T1",   "T2",       "U1", "U2",
                                "U3",    "U4",      "SL",   "SCo",  "ETA",  "ETA1",     "Lam", "Flow",
                                "Hum",   "Tint",    "PumpFlow", "I1", "I2", "I3", "I4", "VOC"};

// The whole table as the display-screen editor lists it.
QStringList Pozycje(bool ppmr)
{
    QStringList p;
    for (int i = 0; i <= 14; ++i)
        p.append(QString::number(i) + QLatin1Char(' ') + kGazy[i]);
    for (int g = 3; g <= 14; ++g)
        p.append(QString::number(g + 12) + QLatin1Char(' ') + kGazy[g] + QLatin1Char('m'));
    for (int g = 3; g <= 14; ++g)
        p.append(QString::number(g + 24) + QLatin1Char(' ') + kGazy[g] + (ppmr ? "ppmr" : "rel"));
    for (int i = 0; i < kPozostale.size(); ++i)
        p.append(QString::number(39 + i) + QLatin1Char(' ') + kPozostale[i]);
    return p;
}
} // namespace

TEST(Wielkosci, NazwyZPpmrIBez)
{
    for (const bool ppmr : {false, true}) {
        const QStringList oczekiwane = Pozycje(ppmr);
        ASSERT_EQ(oczekiwane.size(), kLiczbaWielkosci);
        for (int i = 0; i < kLiczbaWielkosci; ++i) {
            EXPECT_EQ(PozycjaListyWielkosci(i, ppmr), oczekiwane[i]) << i;
            EXPECT_EQ(NazwaWielkosci(i, ppmr), oczekiwane[i].section(QLatin1Char(' '), 1)) << i;
            EXPECT_TRUE(JestWielkoscia(i));
        }
    }
    // Spot checks straight from the table.
    EXPECT_EQ(PozycjaListyWielkosci(27, true), QStringLiteral("27 COppmr"));
    EXPECT_EQ(PozycjaListyWielkosci(38, true), QStringLiteral("38 TOX2ppmr"));
    EXPECT_EQ(PozycjaListyWielkosci(38, false), QStringLiteral("38 TOX2rel"));
    EXPECT_EQ(PozycjaListyWielkosci(15, true), QStringLiteral("15 COm"));
    EXPECT_EQ(PozycjaListyWielkosci(62, false), QStringLiteral("62 VOC"));
    // Only 27..38 depend on the option.
    for (int i = 0; i < kLiczbaWielkosci; ++i)
        EXPECT_EQ(NazwaWielkosci(i, false) == NazwaWielkosci(i, true), i < 27 || i > 38) << i;
}

TEST(Wielkosci, KodyObokTabeli)
{
    EXPECT_EQ(NazwaWielkosci(64, false), QStringLiteral("Status"));
    EXPECT_EQ(PozycjaListyWielkosci(64, true), QStringLiteral("Status"));
    EXPECT_EQ(NazwaWielkosci(255, false), QString());
    EXPECT_EQ(PozycjaListyWielkosci(255, false), QString());
    for (int kod : {63, 65, 100, 128, 200, 254, -1, 256}) {
        EXPECT_FALSE(NazwaWielkosci(kod, false).has_value()) << kod;
        EXPECT_FALSE(PozycjaListyWielkosci(kod, true).has_value()) << kod;
    }
    for (int kod : {63, 64, 65, 254, 255})
        EXPECT_FALSE(JestWielkoscia(kod)) << kod;
}

class OpcjaPpmr : public test::TestKonfiguracji {};

TEST_F(OpcjaPpmr, NazwyWedlugOpcjiOdczytanejZCPU)
{
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 0);
    EXPECT_EQ(NazwaWielkosci(28), QStringLiteral("NOrel"));

    analizator.cpu.ustawOpcje(true);
    CzytajOpcjePpmr(false);
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 1);
    EXPECT_EQ(NazwaWielkosci(28), QStringLiteral("NOppmr"));
    EXPECT_EQ(PozycjaListyWielkosci(30), QStringLiteral("30 NOxppmr"));
    // Read and asked once more to confirm it.
    EXPECT_EQ(RamkiAnalizatora(),
              (QList<QByteArray>{test::Bajty({3, 18, 1, 0x3E, 0x02}), test::Bajty({3, 18, 1, 0x3E, 0x02})}));

    // A read that fails keeps the option as it was, it does not switch it off.
    analizator.cpu.banki.erase(18);
    CzytajOpcjePpmr(true);
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 1);
    // Offline: nothing is sent.
    analizator.wyczyscHistorie();
    CzytajOpcjePpmr(true);
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    analizator.cpu.banki[18] = QByteArray();
    link::stan.gOffLine = false;
    CzytajOpcjePpmr(false);
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 0);
    EXPECT_EQ(NazwaWielkosci(28), QStringLiteral("NOrel"));
}
