// Turnaround of read-cell exchanges through the real transport over a
// pseudo-terminal: against a peer that answers every frame at once, and
// against the simulated analyzer served on its own pseudo-terminal.

#include "bench.h"
#include "ptylink.h"

#include "core/state.h"
#include "link/serialport.h"
#include "link/state.h"
#include "link/transport.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int kWymiany = 2000;
constexpr int kDlugosc = 9;

// Answers every complete 9-byte frame with a 9-byte reply, on its own thread.
void Odpowiadaj(int master, const std::atomic<bool>& dzialaj)
{
    char ramka[kDlugosc];
    int mam = 0;
    while (dzialaj.load()) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(master, ramka + mam, sizeof ramka - mam);
        if (n <= 0)
            continue;
        mam += static_cast<int>(n);
        if (mam < kDlugosc)
            continue;
        mam = 0;
        // Echo the cell number in a read-cell reply: 2 header bytes, then data.
        const char odpowiedz[kDlugosc] = {ramka[1], ramka[2], 0, ramka[3], ramka[4], 1, 2, 3, 4};
        if (::write(master, odpowiedz, sizeof odpowiedz) != kDlugosc)
            std::fprintf(stderr, "peer: short write\n");
    }
}

struct Wyniki {
    std::vector<double> czasy; // microseconds
    double sekundy = 0;
    int nieudane = 0;
};

void Wypisz(const Wyniki& w)
{
    std::vector<double> czasy = w.czasy;
    std::sort(czasy.begin(), czasy.end());
    const double srednia = std::accumulate(czasy.begin(), czasy.end(), 0.0) / czasy.size();
    const double p99 = czasy[static_cast<size_t>(czasy.size() * 0.99) - 1];
    std::printf("exchanges: %d (failed %d) in %.3f s\n", kWymiany, w.nieudane, w.sekundy);
    std::printf("exchanges per second: %.0f\n", kWymiany / w.sekundy);
    std::printf("turnaround mean: %.1f us, 99th percentile: %.1f us, max: %.1f us\n", srednia, p99, czasy.back());
}

// kWymiany read-cell exchanges to address 3; `zgodna` judges each reply by
// its cell number.
template <typename Zgodna>
Wyniki Zmierz(vx::link::Lacze& lacze, Zgodna zgodna)
{
    Wyniki w;
    w.czasy.reserve(kWymiany);
    QElapsedTimer calosc;
    calosc.start();
    for (int i = 0; i < kWymiany; ++i) {
        QElapsedTimer t;
        t.start();
        const int komorka = i % 1024;
        lacze.WyslijRozkaz(3, 17, komorka & 0xFF, komorka >> 8, 0, 0, 0, 0);
        const QByteArray odp = lacze.OdbierzOdpowiedz(kDlugosc, QString(), true);
        w.czasy.push_back(t.nsecsElapsed() / 1000.0);
        if (odp.size() != kDlugosc || !zgodna(komorka)) {
            ++w.nieudane;
            lacze.OtworzPort();
        }
    }
    w.sekundy = calosc.nsecsElapsed() / 1e9;
    return w;
}

// The same exchanges against the simulated analyzer: a module at address 3
// whose cells hold their own numbers, the CPU passing the orders on. The
// server answers without its usual line delay, so the figures are the
// transport's and the simulator's own.
int UruchomSymulator()
{
    std::printf("-- simulated analyzer (vexlor_sim) on a pseudo-terminal\n");
    vx::core::Resetuj();
    vx::link::Resetuj();

    vx::sim::Analizator analizator;
    vx::sim::Modul modul;
    for (int c = 0; c < vx::sim::kLiczbaKomorekEE; ++c)
        modul.ustawKomorke(c, vx::sim::KomorkaEE{quint8(c & 0xFF), quint8(c >> 8), 0x5A, 0xA5});
    analizator.wstawModul(3, modul);
    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.otworz())
        return 1;
    const Wyniki w = Zmierz(lacze.lacze, [](int komorka) {
        const auto& o = vx::link::stan.gOdp;
        return o[1] == (komorka & 0xFF) && o[2] == (komorka >> 8) && o[3] == 0x5A;
    });
    lacze.lacze.ZamknijPort();
    lacze.serwer.zamknij();
    Wypisz(w);
    return w.nieudane == 0 ? 0 : 1;
}

int Uruchom()
{
    std::printf("-- echoing peer thread on a pseudo-terminal\n");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::printf("no pseudo-terminal\n");
        return 1;
    }
    vx::core::Resetuj();
    vx::link::Resetuj();
    vx::core::stan.gPortCOM = QString::fromLocal8Bit(::ptsname(master));

    vx::link::PortSzeregowy port;
    vx::link::Lacze lacze(&port);
    vx::bench::UstawStrazZeSrodowiska(lacze);
    lacze.OtworzPort();
    if (!lacze.PortOtwarty()) {
        std::printf("cannot open %s\n", qPrintable(vx::core::stan.gPortCOM));
        ::close(master);
        return 1;
    }

    std::atomic<bool> dzialaj{true};
    std::thread peer(Odpowiadaj, master, std::cref(dzialaj));

    const Wyniki w = Zmierz(lacze, [](int komorka) { return vx::link::stan.gOdp[1] == (komorka & 0xFF); });

    dzialaj = false;
    peer.join();
    lacze.ZamknijPort();
    ::close(master);

    Wypisz(w);
    const int wynikSymulatora = UruchomSymulator();
    std::printf("peak memory: %ld kB\n", vx::bench::SzczytPamieciKB());
    return (w.nieudane == 0 ? 0 : 1) | wynikSymulatora;
}

const vx::bench::Rejestracja rejestracja("link", Uruchom);

} // namespace
