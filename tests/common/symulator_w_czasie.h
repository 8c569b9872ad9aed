#pragma once
// The simulated analyzer behind the test port with its replies delivered at
// their times: a late reply arrives late (and holds up the replies of the
// same device behind it: each device answers its frames in order), a reply in pieces arrives
// piece by piece, so the transport meets them as it would on the wire. A held reply
// released with a later frame comes in one delivery with that frame's own
// reply. Every piece is scheduled by its time alone, from the write: what
// falls due after the port was closed and opened again belongs to the port.
//
// Under VEXLOR_SIM_STRICT (the "strict/" runs of CTest) the analyzer answers
// in its strict mode: every reply byte the protocol leaves open is random. A
// test that needs the echoing analyzer says so with UstawTrybScisly(false)
// after connecting it.

#include "link/testport.h"
#include "tools/analyzer.h"

#include <QtGlobal>

namespace vx::test {

inline constexpr quint32 kZiarnoTestow = 7;

// The strict run of a test program.
inline bool PrzebiegScisly() { return qEnvironmentVariableIsSet("VEXLOR_SIM_STRICT"); }

// The analyzer's answer to one write in pieces at their times: the first
// `poMs` after the write, each later one its own delay after the previous
// one, every delay the analyzer gives times `skala` (a line of short ticks
// shrinks the real times of its faults with it). `zLinii`, when given, says
// of each piece whether it is the line's own bytes rather than an answer's.
inline QList<link::PortTestowy::Kawalek> KawalkiWCzasie(sim::Analizator& analizator, const QByteArray& zapisane,
                                                       int predkosc, int poMs, double skala = 1.0,
                                                       QList<bool>* zLinii = nullptr)
{
    QList<link::PortTestowy::Kawalek> kawalki;
    double czas = 0;
    bool poOtwarciu = false;
    for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki) {
        // A piece that waits for the host to open the port again starts the
        // clock anew there, and those behind it follow it.
        if (k.poOtwarciu && !poOtwarciu) {
            poOtwarciu = true;
            czas = 0;
        }
        czas += k.opoznienieMs * skala;
        kawalki.append({(poOtwarciu ? 0 : poMs) + int(czas + 0.5), k.bajty, poOtwarciu, k.zLinii});
        if (zLinii)
            zLinii->append(k.zLinii);
    }
    return kawalki;
}

// How the line hands the replies over: each piece whole in one delivery, or
// byte by byte as a UART does, at the port's baud rate with the byte time
// scaled like every other time (10/38400 s at 38400 times `skala`).
enum class Linia { Kawalkami, BajtPoBajcie };

// Answers every write from `analizator` (see KawalkiWCzasie).
inline void PodlaczSymulatorWCzasie(link::PortTestowy& port, sim::Analizator& analizator, int poMs = 0,
                                    double skala = 1.0, Linia linia = Linia::Kawalkami)
{
    analizator.UstawTrybScisly(PrzebiegScisly(), kZiarnoTestow);
    if (linia == Linia::BajtPoBajcie)
        port.ustawLinieBajtowaWgPredkosci(skala);
    else
        port.ustawLinieBajtowa(0);
    // Each device answers its frames in their order, however late; the CPU
    // answers its own orders while a module's answer is still on its way.
    port.ustawOdpowiedziPoKolei(true, [&analizator](const QByteArray& zapisane) { return analizator.AdresRamki(zapisane); });
    port.ustawResponderKawalkow([&analizator, poMs, skala](const QByteArray& zapisane, int predkosc) {
        return KawalkiWCzasie(analizator, zapisane, predkosc, poMs, skala);
    });
}

} // namespace vx::test
