// The multi-sensor board's whole readout (72 exchanges) through the real
// serial transport over the simulator's pseudo-terminal, with the simulator
// pacing its replies at 38400 baud: through the CPU and with the board alone
// on the line, against the time the bytes alone need on the line.

#include "bench.h"
#include "ptylink.h"

#include "boards/multiboard.h"
#include "core/state.h"
#include "link/state.h"
#include "link/transport.h"
#include "tools/multiprofile.h"

#include <cstdio>

namespace {

constexpr int kBaud = 38400;
constexpr int kWymiany = 72;
constexpr int kPowtorzenia = 5;

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();

    vx::sim::Analizator analizator;
    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;

    bool wszystko = true;
    struct Droga {
        const char* nazwa;
        int adres;
        int bajtyWymiany; // frame and reply
    };
    for (const Droga d : {Droga{"through the CPU (slot 4)", 4, 9 + 9}, Droga{"alone on the line", 16, 7 + 7}}) {
        if (d.adres == 16)
            analizator.ustawSamotnyModul(vx::sim::ModulWielosensorowy());
        else
            analizator.wstawModul(d.adres, vx::sim::ModulWielosensorowy());
        vx::link::stan.gWymuszonyAdres = quint8(d.adres);
        const vx::bench::Seria odczyt = vx::bench::Powtorz(kPowtorzenia, [&] {
            const vx::boards::multi::OdczytMulti o = vx::boards::multi::CzytajPlyte();
            return o.kompletny && o.numerSeryjny == QStringLiteral("21040007");
        });
        const double linia = double(kWymiany) * d.bajtyWymiany * 10 / kBaud;
        std::printf("multi-sensor readout %s, %d exchanges; line time %.3f s\n", d.nazwa, kWymiany, linia);
        std::printf("  readout: mean %.3f s (%.3f..%.3f, %d/%d complete), ratio to line time %.2f\n", odczyt.srednia,
                    odczyt.najkrotszy, odczyt.najdluzszy, odczyt.udane, odczyt.n, odczyt.srednia / linia);
        wszystko = wszystko && odczyt.wszystkieUdane();
    }

    lacze.odlacz();
    std::printf("peak memory: %ld kB\n", vx::bench::SzczytPamieciKB());
    return wszystko ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("multi", Uruchom);

} // namespace
