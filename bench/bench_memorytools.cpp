// Whole-image read and verified whole-image write of a module's EEPROM
// through the real serial transport over the simulator's pseudo-terminal,
// with the simulator pacing its replies at 38400 baud, against the time the
// bytes alone need on the line.

#include "bench.h"
#include "ptylink.h"

#include "core/state.h"
#include "link/serialport.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/editorops.h"
#include "mainwindow/memorytools/imageio.h"
#include "mainwindow/memorytools/state.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace vx::mainwindow;

constexpr int kAdres = 3;
constexpr int kBaud = 38400;
constexpr int kBajtowWymiany = 9 + 9; // frame through the CPU and its reply

double CzasLinii()
{
    return double(kLiczbaKomorekEE) * kBajtowWymiany * 10 / kBaud;
}

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();
    ResetujPamiec();

    vx::sim::Analizator analizator;
    vx::sim::Modul m;
    m.typ = 17;
    for (int c = 0; c < vx::sim::kLiczbaKomorekEE; ++c)
        m.ustawKomorke(c, quint32(0x01000000u * (c & 0x7F) + 0x10001u * c));
    vx::sim::Modul* modul = analizator.wstawModul(kAdres, m);

    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;

    // One whole-image read, timed, and whether it matches the module.
    struct Odczyt {
        WynikOdczytuObrazu wynik;
        double czas = 0;
        bool zgodny = false;
        int ramki = 0; // frames the analyzer heard
    };
    const auto czytaj = [&] {
        QElapsedTimer z;
        z.start();
        const int ramkiPrzed = analizator.liczbaRamek();
        Odczyt o{WypelnijObrazEE(kAdres)};
        o.czas = z.nsecsElapsed() / 1e9;
        o.ramki = analizator.liczbaRamek() - ramkiPrzed;
        o.zgodny = o.wynik.kompletny
                   && QByteArray(reinterpret_cast<const char*>(stanPamieci.gObrazEE.data()), kRozmiarObrazuEE)
                          == modul->obraz();
        return o;
    };
    const Odczyt odczyt = czytaj();

    ObrazEE nowy = stanPamieci.gObrazEE;
    for (quint8& b : nowy)
        b ^= 0x5A;
    QElapsedTimer zegar;
    zegar.start();
    WynikZapisuObrazu zapis;
    {
        FlagaZajety zajety;
        zapis = ZapiszObrazDoModulu(kAdres, nowy, {});
    }
    const double czasZapisu = zegar.nsecsElapsed() / 1e9;
    const bool zapisZgodny = zapis.zweryfikowany()
        && modul->obraz() == QByteArray(reinterpret_cast<const char*>(nowy.data()), kRozmiarObrazuEE);

    // A blank module (every cell 0xFF): each answer repeats the one before
    // it and may be its copy, so each is asked once more.
    for (int c = 0; c < vx::sim::kLiczbaKomorekEE; ++c)
        modul->ustawKomorke(c, 0xFFFFFFFFu);
    const Odczyt pusty = czytaj();

    lacze.odlacz();

    const double limit = CzasLinii();
    std::printf("line time of 1024 exchanges of %d bytes at %d baud: %.3f s\n", kBajtowWymiany, kBaud, limit);
    // The quiet awaited after each reply before it is judged: its share of
    // the ratio below.
    const double straz = lacze.lacze.strazUs() / 1e6;
    std::printf("reply guard: %.0f us after each reply, %.3f s over the 1024 replies of a pass (%.2f of its line "
                "time)\n",
                straz * 1e6, straz * kLiczbaKomorekEE, straz * kLiczbaKomorekEE / limit);
    const auto wypiszOdczyt = [limit](const char* nazwa, const Odczyt& o) {
        std::printf("%-31s %.3f s (%d cells, %d frames, %s), ratio to line time %.2f\n", nazwa, o.czas,
                    o.wynik.odczytane, o.ramki, o.zgodny ? "image matches" : "IMAGE DIFFERS", o.czas / limit);
    };
    wypiszOdczyt("whole-image read:", odczyt);
    wypiszOdczyt("whole-image read, blank module:", pusty);
    // The write sends every cell, the empty order, then reads every cell back:
    // two passes on the line.
    const double limitZapisu = 2 * limit;
    std::printf("verified whole-image write with read-back: %.3f s (%d cells, %d not confirmed, %d read back, "
                "%d differ, %s), line time of both passes %.3f s, ratio %.2f\n",
                czasZapisu, zapis.wyslane, int(zapis.nieudane.size()), zapis.sprawdzone, int(zapis.rozne.size()),
                zapisZgodny ? "module matches" : "MODULE DIFFERS", limitZapisu, czasZapisu / limitZapisu);
    std::printf("peak memory: %ld kB\n", vx::bench::SzczytPamieciKB());
    return odczyt.zgodny && zapisZgodny && pusty.zgodny ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("memorytools", Uruchom);

} // namespace
