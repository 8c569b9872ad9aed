#pragma once
// The simulated analyzer behind the test port, in process: every frame the
// transport writes reaches vx::sim::Analizator and its answer comes back
// through the event loop a millisecond later, a late or piecewise reply at
// its own times. Ticks of a few milliseconds
// keep silent addresses cheap. Tests of other subsystems include this file
// to run their exchanges against the simulator.

#include "lacze_fixture.h"
#include "symulator_w_czasie.h"
#include "tools/analyzer.h"

#include <QList>

namespace vx::test {

class TestAnalizatora : public TestLacza {
protected:
    void SetUp() override
    {
        TestLacza::SetUp();
        UzyjTikow(kTikOdpowiedziMs, 1);
        PodlaczSymulatorWCzasie(port, analizator, 1);
    }
    void TearDown() override
    {
        port.ustawResponder(nullptr);
        TestLacza::TearDown();
    }

    // Selects one slot on the main window, as the user ticks it.
    void Zaznacz(int slot) { okno.zaznaczone = {slot}; }

    // Frames the analyzer took, in order (resends included).
    QList<QByteArray> RamkiAnalizatora() const
    {
        QList<QByteArray> ramki;
        for (const auto& r : analizator.odebraneRamki())
            ramki.append(r.bajty);
        return ramki;
    }

    // The analyzer's whole answer to a frame, as one run of bytes.
    QByteArray CalaOdpowiedz(const QByteArray& zapisane, int predkosc)
    {
        QByteArray odp;
        for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
            odp += k.bajty;
        return odp;
    }

    static constexpr int kTikOdpowiedziMs = 3;
    sim::Analizator analizator;
};

} // namespace vx::test
