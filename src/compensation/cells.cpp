/*
 * Fetches cell bytes and 16-bit live values from the selected module, both with order
 * kRozkazOdczytuEE. The third argument byte picks the area and the address goes low byte first.
 * Answers land in the shared gOdp from index 1, so they are copied out before another exchange.
 * CzytajKomorkeModulu returns after one exchange and leaves confirming to its caller;
 * CzytajSlowoNaZywo confirms its own value.
 */
#include "compensation/cells.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "link/ordercodes.h"
#include "link/orders.h"
#include "link/readconfirm.h"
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
    // Runs after a failed exchange too: gSlowoEE, filled from index 1, then holds four 255s
    // instead of the previous cell's bytes.
    for (int i = 0; i < 4; ++i)
        link::stan.gSlowoEE[i + 1] = b[std::size_t(i)];
    if (udany)
        *udany = jest;
    return b;
}

std::optional<int> CzytajSlowoNaZywo(int adres, int obszar)
{
    const quint8 modul = link::AdresModulu();
    const auto czytaj = [&](int, QByteArray& bajty) {
        if (!link::WymianaRozkazu(modul, link::kRozkazOdczytuEE, {adres & 0xFF, adres >> 8, obszar, 0, 0, 0},
                                  link::DlugoscOdpowiedziModulu(modul)))
            return false;
        bajty.clear();
        bajty.append(static_cast<char>(link::stan.gOdp[1]));
        bajty.append(static_cast<char>(link::stan.gOdp[2]));
        return true;
    };
    // Shown only once its answer stands: a copy of the answer before, taken
    // in its wait, has the word's own answer behind it.
    QByteArray bajty;
    if (!czytaj(0, bajty))
        return std::nullopt;
    link::PotwierdzenieOdczytow potwierdzenie;
    potwierdzenie.Odczytano(0, bajty);
    if (!potwierdzenie.Potwierdz(czytaj)) {
        if (!link::stan.gOffLine)
            link::ZglosBladLacza(core::Tekst("TxtLink_008").arg(link::kRozkazOdczytuEE));
        return std::nullopt;
    }
    bajty = potwierdzenie.wartosc(0);
    // Low byte first: bytes 0 and 128 make 32768, which is offset value 0.
    return core::ZOffset16(quint8(bajty.at(0)), quint8(bajty.at(1)));
}

} // namespace vx::compensation
