// One state-polling tick of the CPU settings window (ten block reads and the
// identification order) through the real serial transport over the
// simulator's pseudo-terminal, paced at 38400 baud, against the time its
// bytes alone need on the line. The tick must stay well inside its 2 s.

#include "bench.h"
#include "ptylink.h"

#include "config/cpuform.h"
#include "config/state.h"
#include "core/state.h"
#include "link/state.h"


#include <cstdio>

namespace {

constexpr int kBaud = 38400;
constexpr int kPowtorzen = 10;
// Ten reads of one block (5-byte order, 16 bytes back) and order 9 (7 and 7).
constexpr int kBajtyLinii = 10 * (5 + 16) + 7 + 7;

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();
    vx::config::Resetuj();

    vx::sim::Analizator analizator;
    analizator.cpu.zegarCyklu.wlaczony = true;
    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;
    const vx::bench::Seria seria = vx::bench::Powtorz(kPowtorzen, [] {
        vx::core::stan.gZajety = true;
        const vx::config::OdczytNastawCPU o = vx::config::CzytajObszarNastawCPU();
        vx::core::stan.gZajety = false;
        return o.kompletny;
    });
    const bool wszystkie = seria.wszystkieUdane();
    lacze.odlacz();

    const double linia = double(kBajtyLinii) * 10 / kBaud;
    std::printf("line time of one CPU settings polling tick (%d bytes at %d baud): %.4f s\n", kBajtyLinii, kBaud, linia);
    std::printf("CPU settings polling tick, 10 block reads + order 9: mean %.4f s, worst %.4f s over %d ticks (%s), "
                "ratio to line time %.2f, share of the 2 s period %.1f%%\n",
                seria.srednia, seria.najdluzszy, kPowtorzen, wszystkie ? "all complete" : "INCOMPLETE",
                seria.srednia / linia, 100 * seria.najdluzszy / 2.0);
    return wszystkie && seria.najdluzszy < 1.0 ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("cpupoll", Uruchom);

} // namespace
