#pragma once
// The simulated analyzer behind the test port with its replies delivered at
// their times: a late reply arrives late, a reply in pieces arrives piece by
// piece, so the transport meets them as it would on the wire.

#include "link/testport.h"
#include "tools/analyzer.h"

namespace vx::test {

// Answers every write from `analizator`; the first piece comes `poMs` after
// the write, each later one its own delay after the previous one.
inline void PodlaczSymulatorWCzasie(link::PortTestowy& port, sim::Analizator& analizator, int poMs = 0)
{
    port.ustawResponderKawalkow([&analizator, poMs](const QByteArray& zapisane, int predkosc) {
        QList<link::PortTestowy::Kawalek> kawalki;
        int czas = poMs;
        for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki) {
            czas += k.opoznienieMs;
            kawalki.append({czas, k.bajty});
        }
        return kawalki;
    });
}

} // namespace vx::test
