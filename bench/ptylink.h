#pragma once
// The simulated analyzer served on a pseudo-terminal and the real transport
// (QSerialPort) talking to it: the set-up the device benchmarks share.

#include "core/state.h"
#include "link/serialport.h"
#include "link/transport.h"
#include "tools/analyzer.h"
#include "tools/ptyserver.h"

#include <cstdio>

namespace vx::bench {

// VEXLOR_BENCH_GUARD_US=n sets the quiet a transport awaits after each reply
// to n microseconds: run with 1 to see what the guard alone costs.
inline void UstawStrazZeSrodowiska(link::Lacze& lacze)
{
    bool liczba = false;
    const int straz = qEnvironmentVariableIntValue("VEXLOR_BENCH_GUARD_US", &liczba);
    if (liczba && straz > 0)
        lacze.ustawStraz(straz);
}

struct LaczeSymulatora {
    explicit LaczeSymulatora(sim::Analizator& analizator) : serwer(analizator)
    {
        // No reply delay: the figures are the transport's and the simulator's own.
        serwer.ustawOpoznienieOdpowiedzi(0);
        UstawStrazZeSrodowiska(lacze);
    }
    // Opens the pseudo-terminal and the port over it; says why when it cannot.
    bool otworz()
    {
        QString blad;
        if (!serwer.otworz(&blad)) {
            std::printf("no pseudo-terminal: %s\n", qPrintable(blad));
            return false;
        }
        core::stan.gPortCOM = serwer.sciezka();
        lacze.OtworzPort();
        if (!lacze.PortOtwarty()) {
            std::printf("cannot open %s\n", qPrintable(core::stan.gPortCOM));
            return false;
        }
        return true;
    }
    // Paces the line at the analyzer's baud rate, sends every order through
    // this transport and opens it; when it cannot, the previous one is back.
    bool podlacz()
    {
        serwer.ustawTempoLinii(true);
        m_poprzednie = link::UstawLacze(&lacze);
        if (otworz())
            return true;
        link::UstawLacze(m_poprzednie);
        return false;
    }
    // After podlacz: closes the port, gives the previous transport back and
    // ends the pseudo-terminal.
    void odlacz()
    {
        lacze.ZamknijPort();
        link::UstawLacze(m_poprzednie);
        serwer.zamknij();
    }

    sim::SerwerPty serwer;
    link::PortSzeregowy port;
    link::Lacze lacze{&port};

private:
    link::Lacze* m_poprzednie = nullptr;
};

} // namespace vx::bench
