// One reading pass of the all-channel IR readout (two IR boards, the
// multi-sensor board and the CPU's heater block: ten orders) through the
// real serial transport over the simulator's pseudo-terminal, paced at
// 38400 baud, against its 2 s interval.

#include "bench.h"
#include "ptylink.h"

#include "core/state.h"
#include "irboards/irall.h"
#include "link/state.h"
#include "tools/irprofile.h"

#include <cstdio>

namespace {

constexpr int kBaud = 38400;
constexpr int kPowtorzen = 10;
// Nine module orders (9-byte frames and replies) and one CPU block read (5 and 16).
constexpr int kBajtyLinii = 9 * (9 + 9) + 5 + 16;

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();

    vx::sim::Analizator analizator;
    vx::sim::Modul co2 = vx::sim::NowszyModulIR();
    co2.gaz = 5;
    co2.ustawSygnal(0, 512000);
    co2.ustawSygnal(1, 498000);
    co2.ustawWynik(0, 1050, QByteArray("\x40\x9C\x80\x02", 4));
    analizator.wstawModul(3, co2);
    vx::sim::Modul co = vx::sim::StarszyModulIR();
    co.ustawSygnal(0, 1234567);
    co.ustawWynik(0, 2050);
    analizator.wstawModul(6, co);
    vx::sim::Modul multi;
    multi.typ = 112;
    multi.ustawWynik(0, 1423);
    multi.ustawWynik(2, 228);
    multi.ustawWynik(9, 3117);
    analizator.wstawModul(7, multi);
    analizator.cpu.zapisz(28, 0, QByteArray("\x94\x91\x87\x91\x57\x02\x0D\x00", 8));
    vx::link::stan.gModuly[3] = {23, 5};
    vx::link::stan.gModuly[6] = {17, 4};
    vx::link::stan.gModuly[7] = {112, 0};

    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;
    int rozkazy = 0;
    const vx::bench::Seria seria = vx::bench::Powtorz(kPowtorzen, [&rozkazy] {
        vx::core::stan.gZajety = true;
        const vx::irboards::PrzebiegOdczytuIR p = vx::irboards::OdczytajPrzebiegIR();
        vx::core::stan.gZajety = false;
        rozkazy = p.rozkazy;
        return p.grzanie.has_value() && p.temperatury[2] != QStringLiteral("---")
               && p.wiersze[0].glowny != QStringLiteral("---") && p.wiersze[2].glowny != QStringLiteral("---");
    });
    const bool wszystkie = seria.wszystkieUdane();
    lacze.odlacz();

    const double linia = double(kBajtyLinii) * 10 / kBaud;
    std::printf("line time of one IR readout pass (%d bytes at %d baud): %.4f s\n", kBajtyLinii, kBaud, linia);
    std::printf("IR readout pass, %d orders: mean %.4f s, worst %.4f s over %d passes (%s), ratio to line time %.2f, "
                "share of the 2 s interval %.1f%%\n",
                rozkazy, seria.srednia, seria.najdluzszy, kPowtorzen, wszystkie ? "all complete" : "INCOMPLETE",
                seria.srednia / linia, 100 * seria.najdluzszy / 2.0);
    return wszystkie && seria.najdluzszy < 1.0 ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("irall", Uruchom);

} // namespace
