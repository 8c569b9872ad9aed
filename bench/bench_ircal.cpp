// The active-curve upload of an IR calibration (256 whole-cell writes, each
// confirmed by its echo) through the real serial transport over the
// simulator's pseudo-terminal, the simulator pacing its replies at 38400
// baud, against the time the bytes alone need on the line.

#include "bench.h"
#include "ptylink.h"

#include "core/state.h"
#include "ircal/state.h"
#include "ircal/upload.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "tools/irprofile.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace vx::ircal;

constexpr int kAdres = 3;
constexpr int kBaud = 38400;
constexpr int kBajtowWymiany = 9 + 9; // frame through the CPU and its reply

double CzasLinii() { return double(kLiczbaWierszy) * kBajtowWymiany * 10 / kBaud; }

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();
    vx::ircal::Resetuj();

    vx::sim::Analizator analizator;
    vx::sim::Modul* modul = analizator.wstawModul(kAdres, vx::sim::StarszyModulIR());
    for (int r = 0; r < kLiczbaWierszy; ++r)
        stan.gTabKal(kKolumnaObliczona, r) = 127155 + 2900 * r;

    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;

    QElapsedTimer zegar;
    zegar.start();
    WynikWysylki wynik;
    {
        vx::core::stan.gZajety = true;
        const vx::link::PrzypietyAdres przypiety(kAdres);
        const vx::link::CichaPraca cicha;
        wynik = OdeslijTabeleKalibracyjna(UslugiWysylki{Silnik::Okno, {}, [](const QString&) {}}, false);
        vx::core::stan.gZajety = false;
    }
    const double czas = zegar.nsecsElapsed() / 1e9;
    bool zgodny = wynik.ok();
    for (int r = 0; r < kLiczbaWierszy && zgodny; ++r) {
        const auto b = KomorkaKrzywej(stan.gTabKal(kKolumnaObliczona, r));
        const vx::sim::KomorkaEE k = modul->komorka(KomorkaKrzywejAktywnej(r));
        zgodny = b && k == vx::sim::KomorkaEE{(*b)[0], (*b)[1], (*b)[2], (*b)[3]}
                 && stan.gTabKal(kKolumnaAktywna, r) == stan.gTabKal(kKolumnaObliczona, r);
    }

    lacze.odlacz();

    const double limit = CzasLinii();
    std::printf("line time of %d exchanges of %d bytes at %d baud: %.3f s\n", kLiczbaWierszy, kBajtowWymiany, kBaud,
                limit);
    std::printf("active-curve upload, every row confirmed by its echo: %.3f s (%d rows confirmed, %s), ratio to line "
                "time %.2f\n",
                czas, wynik.zweryfikowane, zgodny ? "board matches" : "BOARD DIFFERS", czas / limit);
    std::printf("peak memory: %ld kB\n", vx::bench::SzczytPamieciKB());
    return zgodny ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("ircal", Uruchom);

} // namespace
