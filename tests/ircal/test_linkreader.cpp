// The IR settings read over the device link, against the simulated
// analyzer's IR boards of both generations.

#include "../link/analizator_fixture.h"

#include "core/state.h"
#include "ircal/linkreader.h"
#include "ircal/state.h"
#include "link/orders.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace vx;
using namespace vx::ircal;

namespace {

class NastawyIRPrzezLacze : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        ircal::Resetuj();
    }
    void TearDown() override
    {
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }

    CzytnikKomorekLacza czytnik;
};

TEST_F(NastawyIRPrzezLacze, StarszaPlytaPrzezCPU)
{
    analizator.wstawModul(3, sim::StarszyModulIR());
    Zaznacz(3);

    ASSERT_TRUE(CzytajNastawyIR(Silnik::Okno, czytnik));
    EXPECT_TRUE(stan.nastawyOdczytane);
    // 22 reads, and the 8 whose answer repeated the one before it asked
    // again (it could have been that one's copy); the 6 of them right after
    // another such read once more (it could have been that read's own answer
    // come late, and the second its copy).
    EXPECT_EQ(port.zapisy.size(), 22 + 8 + 6);
    const NastawyIR& n = stan.nastawy;
    EXPECT_EQ(n.gDataKalibracji, QDate(2023, 3, 14));
    EXPECT_EQ(n.gDeltaPPM, 40);
    EXPECT_EQ(n.gWersjaModuluGlowna, 19);
    EXPECT_EQ(n.gWersjaModuluPodrzedna, 0);
    EXPECT_EQ(n.gTypGazuIR, 4);
    EXPECT_EQ(n.gJednostkaIR, 0);
    EXPECT_EQ(n.gDP, 0);
    EXPECT_EQ(n.gZeroShift, 20);
    EXPECT_EQ(n.gZeroGas, 0);
    EXPECT_EQ(n.gDzielnik, 1);
    EXPECT_EQ(n.gRounder, 1);
    EXPECT_EQ(n.gRounder1, 10);
    EXPECT_EQ(n.gKorekcjaCO2, 15);
    EXPECT_EQ(n.gKorekcjaCH4, 0);
    EXPECT_EQ(n.gKorekcjaO2, 0);
    EXPECT_EQ(n.gCzasyUsredniania, (std::array<quint8, 10>{10, 5, 5, 5, 5, 5, 5, 5, 5, 30}));
    EXPECT_FLOAT_EQ(n.CisnienieAtm, 10132);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(NastawyIRPrzezLacze, NowszaPlytaSamaNaLinii)
{
    analizator.ustawSamotnyModul(sim::NowszyModulIR());
    Zaznacz(16);

    ASSERT_TRUE(CzytajNastawyIR(Silnik::Modul, czytnik));
    EXPECT_EQ(port.zapisy.size(), 29 + 8 + 6); // as above
    EXPECT_EQ(port.zapisy[0].dane.size(), 7); // direct frames
    const NastawyIR& n = stan.nastawy;
    EXPECT_EQ(n.gDataKalibracji, QDate(2024, 11, 5));
    EXPECT_EQ(n.gDeltaPPM, 400);
    EXPECT_EQ(n.gWersjaModuluGlowna, 21);
    EXPECT_EQ(n.gWersjaModuluPodrzedna, 3);
    EXPECT_EQ(n.gTypGazuIR, 6);
    EXPECT_EQ(n.gJednostkaIR, 1);
    EXPECT_EQ(n.gDP, 2);
    EXPECT_EQ(n.gZeroShift, 100);
    EXPECT_EQ(n.gDzielnik, 100);
    EXPECT_EQ(n.gRounder, 1);
    EXPECT_EQ(n.gRounder1, 5);
    EXPECT_EQ(n.gKorekcjaCO2, 8);
    EXPECT_EQ(n.gX2Odniesienia, 1843200);
    EXPECT_EQ(n.gCisnienieAtm, 10050);
    EXPECT_EQ(n.gKorekcjaCisnieniaWl, 0x55);
    EXPECT_TRUE(n.gCisnienieZablokowane);
    EXPECT_EQ(n.gPotencjometr0, 128);
    EXPECT_EQ(n.gPotencjometr1, 96);
    EXPECT_EQ(n.gAmplituda0, 1250000);
    EXPECT_EQ(n.gAmplituda1, 1180000);
    EXPECT_EQ(n.gNastawaDAC, 2750);
    EXPECT_EQ(n.gCzestotliwoscLampy, 4);
    EXPECT_EQ(n.gWypelnienieLampy, 50);
    EXPECT_EQ(n.gKodGazuKalibracyjnego, 83);
    EXPECT_EQ(n.gCzasyUsredniania, (std::array<quint8, 10>{4, 4, 4, 4, 4, 4, 4, 4, 4, 20}));
}

// The board stops answering half-way through: the read ends there and the
// record keeps what it held, marked as not read.
TEST_F(NastawyIRPrzezLacze, PlytaMilknieWPolowie)
{
    struct Przypadek {
        Silnik silnik;
        sim::Modul modul;
        int odpowiedzi; // frames answered before the silence
    };
    const Przypadek przypadki[] = {
        {Silnik::Okno, sim::StarszyModulIR(), 11},
        {Silnik::Modul, sim::NowszyModulIR(), 15},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.odpowiedzi);
        ircal::Resetuj();
        analizator.wstawModul(3, p.modul);
        Zaznacz(3);
        ASSERT_TRUE(CzytajNastawyIR(p.silnik, czytnik));
        const NastawyIR przed = stan.nastawy;

        // The same board, erased meanwhile, answers only so many frames.
        sim::Modul wymazany = p.modul;
        for (auto& k : wymazany.ee)
            k = {0xFF, 0xFF, 0xFF, 0xFF};
        analizator.wstawModul(3, wymazany);
        int odebrane = 0;
        port.ustawResponder(
            [&](const QByteArray& zapisane, int predkosc) {
                return ++odebrane > p.odpowiedzi ? QByteArray() : analizator.odbierz(zapisane, predkosc);
            },
            1);
        port.zapisy.clear();
        komunikaty.komunikaty.clear();

        EXPECT_FALSE(CzytajNastawyIR(p.silnik, czytnik));
        EXPECT_FALSE(stan.nastawyOdczytane);
        EXPECT_EQ(stan.nastawy, przed);
        EXPECT_TRUE(link::stan.gOffLine);
        EXPECT_EQ(port.zapisy.size(), p.odpowiedzi + 2); // the silent read and its resend, then no more
        EXPECT_EQ(komunikaty.komunikaty.size(), 1);     // one time-out message, not one per cell

        port.ustawResponder(
            [this](const QByteArray& zapisane, int predkosc) { return analizator.odbierz(zapisane, predkosc); }, 1);
        core::stan.gZajety = false;
    }
}

// Started while another exchange waits, every read is refused: a failure,
// not a board full of 255s.
TEST_F(NastawyIRPrzezLacze, OdczytWTrakcieInnejWymianyNieUdajeSie)
{
    UzyjTikow(20, 1);
    analizator.wstawModul(3, sim::StarszyModulIR());
    Zaznacz(3);
    port.dodaj(link::PortTestowy::Reakcja::Po(30, test::Bajty({0x0A, 3, 0, 0, 0, 0, 0, 0, 0})));

    bool wynik = true;
    QTimer::singleShot(5, [&] { wynik = CzytajNastawyIR(Silnik::Okno, czytnik); });
    EXPECT_TRUE(link::WymianaRozkazu(3, 0, {0, 0, 0, 0, 0, 0}, 9));

    EXPECT_FALSE(wynik);
    EXPECT_FALSE(stan.nastawyOdczytane);
    EXPECT_EQ(port.zapisy.size(), 1);
}

} // namespace
