// The write roads of the sensor boards against every fault the simulated
// analyzer can show, at its real time: once and persistent, on the first and
// the last cell, through the CPU and to a board alone on the line. A road
// may report success only when the board holds what it was asked to; a
// failure names the pair or cells that did not verify.

#include "../common/macierz_usterek.h"
#include "plyta_fixture.h"

#include "boards/elch.h"
#include "boards/factorycopy.h"
#include "core/state.h"
#include "link/state.h"
#include "tools/elchprofile.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

class ZapisyPlytZUsterkami : public test::TestPlyty {
protected:
    void SetUp() override
    {
        test::TestPlyty::SetUp();
        UzyjTikow(5, 1); // through the CPU 15 ms, direct and after a resend 25 ms
        UzyjCzasuWirtualnego();
    }
    void Macierz(bool bezposrednio);
};

void ZapisyPlytZUsterkami::Macierz(bool bezposrednio)
{
    int sukcesy = 0;
    for (const auto& u : test::RodzajeUsterek(20, 35, 8, 14)) {
        for (const int ile : {1, -1}) {
            // Per-channel copy of analog-input channel 0: pairs 256 -> 512 .. 263 -> 519.
            for (const int cel : {512, 519}) {
                const std::string opis = std::string("channel copy, ") + u.nazwa + (ile == 1 ? " once" : " always")
                                         + ", cell " + std::to_string(cel) + (bezposrednio ? ", direct" : ", via CPU");
                sim::Modul m = PlytaZNumeramiKomorek(128);
                m.usterki = test::UsterkiPrzebiegu(u, cel - 1, cel, ile, bezposrednio);
                Wstaw(m, bezposrednio);
                link::stan.gOffLine = false;
                boards::KopiaFabryczna kopia(boards::RodzajPlyty::WejscAnalogowych, {});
                const boards::WynikKopii w = kopia.KopiujKanal(0);
                Przeczekaj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5); // late bytes settle
                Plyta().usterki.clear();
                const auto pary = kopia.ParyKanalu(0);
                const qsizetype zgodne = w.stan == boards::WynikKopii::Stan::Wykonana ? pary.size() : w.par;
                for (qsizetype i = 0; i < zgodne; ++i)
                    EXPECT_EQ(Plyta().komorka(pary[i].second), Plyta().komorka(pary[i].first)) << opis << " pair " << i;
                if (w.stan == boards::WynikKopii::Stan::Wykonana)
                    ++sukcesy;
                else if (w.par < pary.size())
                    EXPECT_EQ(w.cel, pary[w.par].second) << opis;
                else // every echo agreed; the read-back at the end found the difference
                    EXPECT_FALSE(w.rozne.isEmpty() && w.bezOdczytu.isEmpty()) << opis;
                EXPECT_FALSE(core::stan.gZajety) << opis;
            }
            // The NTC preset: cells 354 and 357.
            for (const int komorka : {354, 357}) {
                const std::string opis = std::string("NTC preset, ") + u.nazwa + (ile == 1 ? " once" : " always")
                                         + ", cell " + std::to_string(komorka) + (bezposrednio ? ", direct" : ", via CPU");
                sim::Modul m = sim::ModulElektrochemiczny();
                m.ustawKomorke(354, sim::KomorkaEE{0, 0, 0, 0});
                m.ustawKomorke(357, sim::KomorkaEE{0, 0, 0, 0});
                m.usterki = test::UsterkiPrzebiegu(u, komorka == 354 ? 353 : 354, komorka, ile, bezposrednio);
                Wstaw(m, bezposrednio);
                link::stan.gOffLine = false;
                core::stan.gZajety = true; // as the window runs it
                const auto plan = boards::elch::PlanWzorcaNTC();
                const boards::elch::WynikPlanu w = boards::elch::ZapiszPlan(plan);
                core::stan.gZajety = false;
                Przeczekaj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5);
                Plyta().usterki.clear();
                for (const auto& z : plan) {
                    if (Plyta().wartoscKomorki(z.komorka) != z.wartosc) {
                        EXPECT_TRUE(w.nieudane.contains(z.komorka)) << opis << " cell " << z.komorka << " not named";
                    }
                }
                if (w.udany())
                    ++sukcesy;
            }
        }
    }
    // The faults a resend or a late reply gets over still end in success.
    EXPECT_GT(sukcesy, 0);
}

} // namespace

TEST_F(ZapisyPlytZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisyPlytZUsterkami, Bezposrednio) { Macierz(true); }
