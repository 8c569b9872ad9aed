// One refresh of the live results window (the CPU option read and result
// pages 0 and 2) through the real serial transport over the simulator's
// pseudo-terminal at 38400-baud pacing, against the bytes' own line time and
// the window's 1 s tick.

#include "bench.h"
#include "ptylink.h"

#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "results/resultpage.h"


#include <cstdio>

namespace {

constexpr int kBaud = 38400;
// Option read: 5-byte frame, 16-byte reply; each page: 5-byte frame, 128-byte reply.
constexpr int kBajtowOdswiezenia = (5 + 16) + 2 * (5 + 128);
constexpr int kOdswiezen = 20;

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();

    vx::sim::Analizator analizator;
    analizator.cpu.wielkosci = {{0, 205, 1}, {1, 925, 1}, {3, 38, 0}, {42, 1485, 1}};
    analizator.cpu.zbudujStronyWynikow();

    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;
    vx::link::stan.gWymuszonyAdres = 0;

    const vx::bench::Seria seria = vx::bench::Powtorz(kOdswiezen, [] {
        vx::link::CzytajOpcjeCPU(true);
        const QByteArray s0 = vx::results::CzytajStroneWynikow(0, true);
        const QByteArray s2 = vx::results::CzytajStroneWynikow(2, true);
        return s0.size() == vx::results::kDlugoscStrony && s2.size() == vx::results::kDlugoscStrony;
    });
    vx::link::stan.gWymuszonyAdres = vx::link::kBrakAdresu;

    lacze.odlacz();

    const double linia = double(kBajtowOdswiezenia) * 10 / kBaud;
    std::printf("line time of one refresh (%d bytes at %d baud): %.3f s\n", kBajtowOdswiezenia, kBaud, linia);
    std::printf("refresh (option + pages 0 and 2): mean %.3f s, longest %.3f s over %d (%d complete), "
                "ratio to line time %.2f, share of the 1 s tick %.0f %%\n",
                seria.srednia, seria.najdluzszy, kOdswiezen, seria.udane, seria.srednia / linia, 100 * seria.najdluzszy);
    std::printf("peak memory: %ld kB\n", vx::bench::SzczytPamieciKB());
    return seria.wszystkieUdane() && seria.najdluzszy < 0.5 ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("results", Uruchom);

} // namespace
