// The IR settings writes of the board window and its dialogs against every
// fault the simulated analyzer shows, at its real time, once and persistent,
// through the CPU and to a board alone on the line: no write reports success
// while the board holds another value, and the settings record never takes
// the bytes of a reply that did not come.

#include "../link/analizator_fixture.h"

#include "ircal/boardops.h"
#include "ircal/dialogops.h"
#include "ircal/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vx;
using namespace vx::ircal;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

constexpr int kTikMs = 5; // through the CPU 15 ms, direct and after a resend 25 ms

struct Usterka_ {
    const char* nazwa;
    RodzajUsterki rodzaj;
    int msPrzezCpu; // late enough to miss the first pass, early enough for the second
    int msBezposrednio;
};

const Usterka_ kUsterki[] = {
    {"silence", RodzajUsterki::Cisza, 0, 0},
    {"partial reply", RodzajUsterki::NiepelnaOdpowiedz, 0, 0},
    {"extra byte", RodzajUsterki::NadmiarowyBajt, 0, 0},
    {"wrong echo", RodzajUsterki::ZleEcho, 0, 0},
    {"write not taken", RodzajUsterki::ZapisNieprzyjety, 0, 0},
    {"write corrupted", RodzajUsterki::ZapisZepsuty, 0, 0},
    {"late reply", RodzajUsterki::Opoznienie, 20, 35},
    {"reply in pieces", RodzajUsterki::WKawalkach, 8, 14},
};

struct Droga {
    const char* nazwa;
    int komorka;
    int wartosc; // b0 + 256 b1 wanted in the cell
    std::function<bool()> zapis;
    qint32 NastawyIR::*pole;
};

class ZapisyIRZUsterkami : public test::TestAnalizatora {
protected:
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
    void Macierz(bool bezposrednio);
};

} // namespace

void ZapisyIRZUsterkami::Macierz(bool bezposrednio)
{
    const Droga drogi[] = {
        {"CO2 correction", 17, 25, [] { return ZapiszKorekcjeDoEEPROM(Korekcja::CO2, 25); }, &NastawyIR::gKorekcjaCO2},
        {"O2 correction", 19, 12, [] { return ZapiszKorekcjeDoEEPROM(Korekcja::O2, -12); }, &NastawyIR::gKorekcjaO2},
        {"range", 14, 4000, [] { return ZapiszZakresDoEEPROM(15); }, &NastawyIR::gDeltaPPM},
        {"zero gas", 264, 1500, [] { return ZapiszZeroGasDoEEPROM(1500); }, &NastawyIR::gZeroGas},
    };
    int sukcesy = 0;
    {
        for (const Usterka_& u : kUsterki) {
            for (const int ile : {1, -1}) {
                for (const Droga& d : drogi) {
                    const std::string opis = std::string(d.nazwa) + ", " + u.nazwa + (ile == 1 ? " once" : " always")
                                             + (bezposrednio ? ", direct" : ", through the CPU");
                    sim::Modul m = sim::StarszyModulIR();
                    Usterka usterka;
                    usterka.rodzaj = u.rodzaj;
                    usterka.ileRozkazow = ile;
                    usterka.bajty = 3;
                    usterka.ms = bezposrednio ? u.msBezposrednio : u.msPrzezCpu;
                    m.usterki = {usterka};
                    const sim::KomorkaEE przed = m.komorka(d.komorka);
                    const qint32 stara = przed[0] + 256 * przed[1];
                    sim::Modul* plyta = nullptr;
                    if (bezposrednio) {
                        analizator.usunModul(3);
                        plyta = analizator.ustawSamotnyModul(m);
                        Zaznacz(16);
                    } else {
                        analizator.usunSamotnyModul();
                        plyta = analizator.wstawModul(3, m);
                        Zaznacz(3);
                    }
                    stan.nastawy.*d.pole = stara;
                    link::stan.gOffLine = false;

                    const bool ok = d.zapis();
                    test::Pompuj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5); // late bytes settle
                    const sim::KomorkaEE po = plyta->komorka(d.komorka);
                    const qint32 wPlycie = po[0] + 256 * po[1];
                    if (ok) {
                        ++sukcesy;
                        EXPECT_EQ(wPlycie, d.wartosc) << opis;
                    }
                    // The record holds the old value or what the board holds.
                    const qint32 wRekordzie = stan.nastawy.*d.pole;
                    EXPECT_TRUE(wRekordzie == stara || wRekordzie == wPlycie)
                        << opis << ": record " << wRekordzie << ", board " << wPlycie;
                    EXPECT_EQ(po[2], przed[2]) << opis; // the other half untouched
                    EXPECT_EQ(po[3], przed[3]) << opis;
                }
            }
        }
    }
    // Faults that only hit once are got over by the write's own exchanges.
    EXPECT_GT(sukcesy, 0);
}

TEST_F(ZapisyIRZUsterkami, PrzezCPUBezSukcesuGdyPlytaMaInnaWartosc) { Macierz(false); }

TEST_F(ZapisyIRZUsterkami, BezposrednioBezSukcesuGdyPlytaMaInnaWartosc) { Macierz(true); }
