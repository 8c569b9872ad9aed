#pragma once
// Every write road of the IR parameter dialogs against every fault of the
// simulated analyzer, once and persistent, through the CPU and direct: a
// road that reports success must have left the board holding the value
// wanted, and a persistent silence is never a success.

#include "../common/macierz_usterek.h"
#include "../link/analizator_fixture.h"

#include "ircal/state.h"
#include "link/state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vx::test {

struct DrogaZapisuIR {
    const char* nazwa;
    int komorka;                                                // where the faults strike
    std::function<void(sim::Modul&)> przygotuj;                 // the board before the write (may be empty)
    std::function<bool(const sim::Modul&)> wPlycie;             // the board holds the value wanted
    std::function<bool()> zapis;                                // the road; true = success reported
};

// Runs the matrix on copies of `wzor`; returns how many runs succeeded.
inline int MacierzDrogIR(sim::Analizator& analizator, const sim::Modul& wzor,
                         const std::vector<DrogaZapisuIR>& drogi, bool bezposrednio, int poznoCpu,
                         int poznoBezposrednio, int kawalkiCpu, int kawalkiBezposrednio,
                         const std::function<void(int)>& zaznacz)
{
    int sukcesy = 0;
    for (const auto& u : RodzajeUsterek(poznoCpu, poznoBezposrednio, kawalkiCpu, kawalkiBezposrednio)) {
        for (const int ile : {1, -1}) {
            for (const DrogaZapisuIR& d : drogi) {
                const std::string opis = std::string(d.nazwa) + ", " + u.nazwa + (ile == 1 ? " once" : " always")
                                         + (bezposrednio ? ", direct" : ", through the CPU");
                SCOPED_TRACE(opis); // for the checks the road makes itself
                sim::Modul m = wzor;
                if (d.przygotuj)
                    d.przygotuj(m);
                m.usterki = UsterkiPrzebiegu(u, d.komorka, d.komorka, ile, bezposrednio);
                sim::Modul* plyta = nullptr;
                if (bezposrednio) {
                    analizator.usunModul(3);
                    plyta = analizator.ustawSamotnyModul(m);
                    zaznacz(16);
                } else {
                    analizator.usunSamotnyModul();
                    plyta = analizator.wstawModul(3, m);
                    zaznacz(3);
                }
                link::stan.gOffLine = false;
                const bool zapisany = d.zapis();
                if (u.msPrzezCpu > 0) // late bytes settle
                    Pompuj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5);
                if (zapisany) {
                    ++sukcesy;
                    EXPECT_TRUE(d.wPlycie(*plyta)) << opis;
                }
                if (u.rodzaj == sim::RodzajUsterki::Cisza && !u.poSpoznionej && ile == -1) {
                    EXPECT_FALSE(zapisany) << opis;
                }
            }
        }
    }
    return sukcesy;
}

// The analyzer at the tick the matrix's late and piecewise replies are timed
// for, with the IR state clean around each test.
class TestDrogIRZUsterkami : public TestAnalizatora {
protected:
    static constexpr int kTikMs = 5; // through the CPU 15 ms, direct and after a resend 25 ms

    void SetUp() override
    {
        TestAnalizatora::SetUp();
        UzyjTikow(kTikMs, 1);
        ircal::Resetuj();
    }
    void TearDown() override
    {
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }
    // The matrix on copies of `wzor`, with fault times that suit the tick.
    int Macierz(const sim::Modul& wzor, const std::vector<DrogaZapisuIR>& drogi, bool bezposrednio)
    {
        return MacierzDrogIR(analizator, wzor, drogi, bezposrednio, 20, 35, 8, 14, [this](int slot) { Zaznacz(slot); });
    }
};

} // namespace vx::test
