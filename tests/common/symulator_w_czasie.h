#pragma once
// The simulated analyzer behind the test port with its replies delivered at
// their times: a late reply arrives late, a reply in pieces arrives piece by
// piece, so the transport meets them as it would on the wire.
//
// Under VEXLOR_SIM_STRICT (the "strict/" runs of CTest) the analyzer answers
// in its strict mode: every reply byte the protocol leaves open is random. A
// test that needs the echoing analyzer says so with UstawTrybScisly(false)
// after connecting it.

#include "link/testport.h"
#include "tools/analyzer.h"

#include <QtGlobal>

namespace vx::test {

// Answers every write from `analizator`; the first piece comes `poMs` after
// the write, each later one its own delay after the previous one.
inline constexpr quint32 kZiarnoTestow = 7;

// The strict run of a test program.
inline bool PrzebiegScisly() { return qEnvironmentVariableIsSet("VEXLOR_SIM_STRICT"); }

inline void PodlaczSymulatorWCzasie(link::PortTestowy& port, sim::Analizator& analizator, int poMs = 0)
{
    analizator.UstawTrybScisly(PrzebiegScisly(), kZiarnoTestow);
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
