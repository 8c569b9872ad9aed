#include "compensation/cells.h"

#include "core/bytes.h"
#include "link/ordercodes.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

namespace vx::compensation {

BajtyKomorki CzytajKomorkeModulu(int komorka, bool cichy, bool* udany)
{
    const quint8 adres = link::AdresModulu();
    const bool jest = link::WymianaRozkazu(adres, link::kRozkazOdczytuEE, {komorka & 0xFF, komorka >> 8, 0, 0, 0, 0},
                                           link::DlugoscOdpowiedziModulu(adres), cichy);
    BajtyKomorki b{255, 255, 255, 255};
    if (jest)
        b = {link::stan.gOdp[1], link::stan.gOdp[2], link::stan.gOdp[3], link::stan.gOdp[4]};
    for (int i = 0; i < 4; ++i)
        link::stan.gSlowoEE[i + 1] = b[std::size_t(i)];
    if (udany)
        *udany = jest;
    return b;
}

std::optional<int> CzytajSlowoNaZywo(int adres, int obszar)
{
    const quint8 modul = link::AdresModulu();
    if (!link::WymianaRozkazu(modul, link::kRozkazOdczytuEE, {adres & 0xFF, adres >> 8, obszar, 0, 0, 0},
                              link::DlugoscOdpowiedziModulu(modul)))
        return std::nullopt;
    return core::ZOffset16(link::stan.gOdp[1], link::stan.gOdp[2]);
}

} // namespace vx::compensation
