#pragma once
// The faults every write road is tried against: each kind the simulated
// analyzer can show, and a late reply followed by the next cell's frame and
// resend lost. Delays depend on the test's reply tick, so each matrix gives
// its own: late enough to miss the first pass, early enough for the second.

#include "tools/analyzer.h"

#include <vector>

namespace vx::test {

struct RodzajUsterkiMacierzy {
    const char* nazwa;
    sim::RodzajUsterki rodzaj;
    int bajty;
    int msPrzezCpu;
    int msBezposrednio;
    // Late on the cell before, and this cell's frame and resend lost.
    bool poSpoznionej = false;
};

// The nine kinds; `pozno` the late reply's delay, `kawalki` the gap between
// pieces, each through the CPU and direct.
inline std::vector<RodzajUsterkiMacierzy> RodzajeUsterek(int poznoCpu, int poznoBezposrednio, int kawalkiCpu,
                                                         int kawalkiBezposrednio)
{
    using sim::RodzajUsterki;
    return {
        {"silence", RodzajUsterki::Cisza, 3, 0, 0},
        {"partial reply", RodzajUsterki::NiepelnaOdpowiedz, 3, 0, 0},
        {"extra byte", RodzajUsterki::NadmiarowyBajt, 3, 0, 0},
        {"wrong echo", RodzajUsterki::ZleEcho, 3, 0, 0},
        {"write not taken", RodzajUsterki::ZapisNieprzyjety, 3, 0, 0},
        {"write corrupted", RodzajUsterki::ZapisZepsuty, 3, 0, 0},
        {"late reply", RodzajUsterki::Opoznienie, 3, poznoCpu, poznoBezposrednio},
        {"reply in pieces", RodzajUsterki::WKawalkach, 3, kawalkiCpu, kawalkiBezposrednio},
        {"late reply, then the next cell lost", RodzajUsterki::Cisza, 3, poznoCpu, poznoBezposrednio, true},
    };
}

// The faults of one run on `komorka`, once (`ile` 1) or persistent (-1); the
// combined kind is late on `poprzednia` and loses `komorka`.
inline std::vector<sim::Usterka> UsterkiPrzebiegu(const RodzajUsterkiMacierzy& u, int poprzednia, int komorka,
                                                  int ile, bool bezposrednio)
{
    sim::Usterka usterka;
    usterka.rodzaj = u.rodzaj;
    usterka.komorka = komorka;
    usterka.ileRozkazow = ile;
    usterka.bajty = u.bajty;
    usterka.ms = bezposrednio ? u.msBezposrednio : u.msPrzezCpu;
    if (!u.poSpoznionej)
        return {usterka};
    sim::Usterka pozno = usterka;
    pozno.rodzaj = sim::RodzajUsterki::Opoznienie;
    pozno.komorka = poprzednia;
    usterka.ileRozkazow = ile == 1 ? 2 : -1; // the frame and its resend
    return {pozno, usterka};
}

} // namespace vx::test
