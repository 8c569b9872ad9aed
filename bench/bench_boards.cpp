// Save and restore of a board's whole factory area (the multi-sensor and the
// electrochemical board) through the real serial transport over the
// simulator's pseudo-terminal, with the simulator pacing its replies at
// 38400 baud, against the time the bytes alone need on the line.

#include "bench.h"
#include "ptylink.h"

#include "boards/factorycopy.h"
#include "core/state.h"
#include "link/state.h"
#include "link/transport.h"

#include <cstdio>

namespace {

using vx::boards::KopiaFabryczna;
using vx::boards::RodzajPlyty;
using vx::boards::WynikKopii;

constexpr int kAdres = 4;
constexpr int kBaud = 38400;
constexpr int kBajtowWymiany = 9 + 9; // frame through the CPU and its reply
constexpr int kPowtorzenia = 2;

// Every pair is a read and a write, each one exchange on the line.
double CzasLinii(int wymiany) { return double(wymiany) * kBajtowWymiany * 10 / kBaud; }

bool ObszarZgodny(const vx::sim::Modul& m, const KopiaFabryczna& kopia)
{
    for (const auto& [zrodlo, cel] : kopia.ParyZapisu())
        if (m.komorka(zrodlo) != m.komorka(cel))
            return false;
    return true;
}

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();

    vx::sim::Analizator analizator;
    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;
    vx::link::stan.gWymuszonyAdres = kAdres;

    bool wszystko = true;
    struct Plyta {
        const char* nazwa;
        RodzajPlyty rodzaj;
        quint8 typ;
    };
    for (const Plyta p : {Plyta{"multi-sensor", RodzajPlyty::Wielosensorowa, 112},
                          Plyta{"electrochemical", RodzajPlyty::Elektrochemiczna, 32}}) {
        vx::sim::Modul m;
        m.typ = p.typ;
        for (int c = 0; c < vx::sim::kLiczbaKomorekEE; ++c)
            m.ustawKomorke(c, quint32(0x00010203u * (c & 0x3F) + 0x10001u * c));
        vx::sim::Modul* modul = analizator.wstawModul(kAdres, m);
        // Without a message service the restore's question takes its first
        // button (Yes) and the completion message goes to the log.
        KopiaFabryczna kopia(p.rodzaj, {});
        const int pary = kopia.OstatniIndeks() + 1;

        const vx::bench::Seria zapis = vx::bench::Powtorz(kPowtorzenia, [&] {
            return kopia.Zapisz().stan == WynikKopii::Stan::Wykonana && ObszarZgodny(*modul, kopia);
        });
        const vx::bench::Seria przywrocenie = vx::bench::Powtorz(kPowtorzenia, [&] {
            return kopia.Przywroc().stan == WynikKopii::Stan::Wykonana && ObszarZgodny(*modul, kopia);
        });
        const double liniaZapisu = CzasLinii(2 * pary);
        const double liniaPrzywrocenia = CzasLinii(2 * pary + 1); // and the closing empty order
        std::printf("%s board, %d pairs; line time of the save %.3f s, of the restore %.3f s\n", p.nazwa, pary,
                    liniaZapisu, liniaPrzywrocenia);
        std::printf("  factory save:    mean %.3f s (%.3f..%.3f, %d/%d verified), ratio to line time %.2f\n",
                    zapis.srednia, zapis.najkrotszy, zapis.najdluzszy, zapis.udane, zapis.n,
                    zapis.srednia / liniaZapisu);
        std::printf("  factory restore: mean %.3f s (%.3f..%.3f, %d/%d verified), ratio to line time %.2f\n",
                    przywrocenie.srednia, przywrocenie.najkrotszy, przywrocenie.najdluzszy, przywrocenie.udane,
                    przywrocenie.n, przywrocenie.srednia / liniaPrzywrocenia);
        wszystko = wszystko && zapis.wszystkieUdane() && przywrocenie.wszystkieUdane();
    }

    lacze.odlacz();
    std::printf("peak memory: %ld kB\n", vx::bench::SzczytPamieciKB());
    return wszystko ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("boards", Uruchom);

} // namespace
