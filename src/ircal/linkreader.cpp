/*
 * Sends one order per call and copies the answer out of the link's shared buffers at once, before
 * another exchange can replace it.
 */
#include "ircal/linkreader.h"

#include "link/orders.h"
#include "link/state.h"

namespace vx::ircal {

std::optional<BajtyKomorki> CzytnikKomorekLacza::CzytajKomorke(int komorka)
{
    link::CzytajEE(komorka);
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    const auto& s = link::stan.gSlowoEE;
    // Bytes b0 to b3 sit at indexes 1 to 4.
    return BajtyKomorki{s[1], s[2], s[3], s[4]};
}

std::optional<WersjaModulu> CzytnikKomorekLacza::CzytajIdentyfikacje()
{
    link::CzytajIdentyfikacje();
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    return WersjaModulu{link::stan.gOdp[2], link::stan.gOdp[3]};
}

} // namespace vx::ircal
