// What one lost frame costs a whole run: the identification of a module lost
// once during the scan (echoing analyzer and one that fills the open reply
// bytes at random), and the first write of a verified image write or of the
// multi-sensor board's factory save lost; each against the same run without
// the loss, through the real transport over the simulator's pseudo-terminal
// at the 100-ms reply tick. A lost frame should cost its first pass and its
// resend: at most 16 frames and 0.6 s more. First, a fault-free connect to
// modules in the first slots: at most the silent slots' own time-outs and
// 10% more; the same for modules behind a silent slot, and that scan with
// one answer held until the next frame, against the same scan without it.

#include "bench.h"
#include "ptylink.h"

#include "boards/factorycopy.h"
#include "core/state.h"
#include "link/connect.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/imageio.h"
#include "mainwindow/memorytools/state.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace vx;

constexpr int kAdres = 5;

struct Pomiar {
    double sekundy = 0;
    qsizetype ramki = 0;
    bool udany = false;
};

Pomiar Zmierz(sim::Analizator& analizator, const std::function<bool()>& przebieg)
{
    // Each run starts on a line that owes nothing: a connect leaves its
    // silent slots' answers owed for a while, which the next run would pay.
    link::BiezaceLacze().CzekajNaCzystaLinie();
    analizator.wyczyscHistorie();
    QElapsedTimer zegar;
    zegar.start();
    Pomiar p;
    p.udany = przebieg();
    p.sekundy = zegar.nsecsElapsed() / 1e9;
    p.ramki = qsizetype(analizator.odebraneRamki().size());
    return p;
}

sim::Usterka Zgubiona(int rozkaz, int komorka = -1)
{
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::Cisza;
    u.rozkaz = rozkaz;
    u.komorka = komorka;
    u.ileRozkazow = 1;
    return u;
}

bool Wypisz(const char* nazwa, const Pomiar& bez, const Pomiar& z)
{
    const qsizetype ramki = z.ramki - bez.ramki;
    const double sekundy = z.sekundy - bez.sekundy;
    const bool wCelu = ramki <= 16 && sekundy <= 0.6 && bez.udany && z.udany;
    std::printf("%s: %.3f s, %lld frames without the loss; with it %+.3f s, %+lld frames%s%s\n", nazwa, bez.sekundy,
                static_cast<long long>(bez.ramki), sekundy, static_cast<long long>(ramki),
                bez.udany && z.udany ? "" : " (A RUN FAILED)", wCelu ? "" : " (OVER THE TARGET)");
    return wCelu;
}

// A fault-free connect against its silent slots' own time-outs (the limit
// and the resend's): at most 10% more.
bool WypiszWzgledemCiszy(const char* nazwa, const Pomiar& p, int puste)
{
    const double wlasne = puste * (link::LimitTikow(true, 38400) + link::LimitTikow(false, 38400)) * 0.1;
    const bool wCelu = p.udany && p.sekundy <= wlasne * 1.1;
    std::printf("%s: %.3f s, %lld frames; the %d silent slots' own time-outs %.3f s, ratio %.2f%s%s\n", nazwa,
                p.sekundy, static_cast<long long>(p.ramki), puste, wlasne, p.sekundy / wlasne,
                p.udany ? "" : " (THE RUN FAILED)", wCelu ? "" : " (OVER THE TARGET)");
    return wCelu;
}

int Uruchom()
{
    core::Resetuj();
    link::Resetuj();
    mainwindow::ResetujPamiec();

    sim::Analizator analizator;
    bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;
    bool wszystko = true;

    // A fault-free connect to modules in `sloty` (type 16 + slot), the
    // others silent: against the silent slots' own time-outs (the limit and
    // the resend's).
    const auto skanBezUsterek = [&](const char* nazwa, const QList<int>& sloty) {
        for (const int a : sloty) {
            sim::Modul m;
            m.typ = quint8(16 + a);
            analizator.wstawModul(a, m);
        }
        const Pomiar p = Zmierz(analizator, [&sloty] {
            link::Polacz();
            return std::all_of(sloty.begin(), sloty.end(),
                               [](int a) { return link::stan.gModuly[std::size_t(a)][0] == 16 + a; });
        });
        for (const int a : sloty)
            analizator.usunModul(a);
        return WypiszWzgledemCiszy(nazwa, p, 11 - int(sloty.size()));
    };
    wszystko = skanBezUsterek("scan, modules in slots 1 to 3", {1, 2, 3}) && wszystko;

    // Modules behind a silent slot, proven on the way by agreeing
    // identifications: slot 3's first answer held until the next frame
    // (frame 4: the CPU's, slot 1's, silent slot 2's and its resend).
    {
        const auto skan = [&](bool wstrzymana) {
            for (const int a : {1, 3, 4}) {
                sim::Modul m;
                m.typ = quint8(16 + a);
                sim::Modul* modul = analizator.wstawModul(a, m);
                if (wstrzymana && a == 3)
                    modul->usterki = {sim::Usterka{.rodzaj = sim::RodzajUsterki::Wstrzymana, .ramka = 4}};
            }
            const Pomiar p = Zmierz(analizator, [&] {
                analizator.ZacznijLiczenieRamek();
                link::Polacz();
                return link::stan.gModuly[3][0] == 19 && link::stan.gModuly[4][0] == 20;
            });
            for (const int a : {1, 3, 4})
                analizator.usunModul(a);
            return p;
        };
        const Pomiar bez = skan(false);
        const Pomiar z = skan(true);
        wszystko = Wypisz("scan, behind a silent slot, an answer held to the next frame", bez, z) && wszystko;
        wszystko = WypiszWzgledemCiszy("scan, modules in slots 1, 3 and 4", bez, 11 - 3) && wszystko;
    }

    // Modules behind two gaps: slot 7 comes after a silent slot that closed
    // the port behind the rounds of slots 4 and 5, so it is proven by a
    // round after the last slot.
    wszystko = skanBezUsterek("scan, modules in slots 1, 4, 5 and 7", {1, 4, 5, 7}) && wszystko;

    // The scan: one module behind the CPU, its identification lost once.
    for (const bool scisly : {false, true}) {
        analizator.UstawTrybScisly(scisly, 5);
        const auto skan = [&](bool zgubiona) {
            sim::Modul m;
            m.typ = 17;
            m.gaz = 3;
            sim::Modul* modul = analizator.wstawModul(kAdres, m);
            if (zgubiona)
                modul->usterki = {Zgubiona(9)};
            return Zmierz(analizator, [&] {
                link::Polacz();
                return link::stan.gModuly[kAdres][0] == 17;
            });
        };
        const Pomiar bez = skan(false);
        const Pomiar z = skan(true);
        wszystko = Wypisz(scisly ? "scan, identification lost, open bytes random" : "scan, identification lost, echoing",
                          bez, z)
                   && wszystko;
    }
    analizator.UstawTrybScisly(false);

    // A verified image write, its first write lost.
    {
        sim::Modul m;
        m.typ = 17;
        for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
            m.ustawKomorke(c, quint32(0x01000000u * (c & 0x7F) + 0x10001u * c));
        const auto zapis = [&](bool zgubiona) {
            sim::Modul* modul = analizator.wstawModul(kAdres, m);
            mainwindow::ObrazEE nowy{};
            for (int i = 0; i < mainwindow::kRozmiarObrazuEE; ++i)
                nowy[std::size_t(i)] = quint8(modul->obraz().at(i)) ^ 0x5A;
            if (zgubiona)
                modul->usterki = {Zgubiona(19, 0)};
            return Zmierz(analizator, [&] {
                mainwindow::FlagaZajety zajety;
                return mainwindow::ZapiszObrazDoModulu(kAdres, nowy, {}).zweryfikowany();
            });
        };
        const Pomiar bez = zapis(false);
        const Pomiar z = zapis(true);
        wszystko = Wypisz("image write with read-back, first write lost", bez, z) && wszystko;
    }

    // The multi-sensor board's factory save, its first write lost.
    {
        sim::Modul m;
        m.typ = 112;
        for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
            m.ustawKomorke(c, quint32(0x00010203u * (c & 0x3F) + 0x10001u * c));
        link::stan.gWymuszonyAdres = kAdres;
        const auto zapis = [&](bool zgubiona) {
            sim::Modul* modul = analizator.wstawModul(kAdres, m);
            boards::KopiaFabryczna kopia(boards::RodzajPlyty::Wielosensorowa, {});
            if (zgubiona)
                modul->usterki = {Zgubiona(19, kopia.ParyZapisu().first().second)};
            return Zmierz(analizator,
                          [&] { return kopia.Zapisz().stan == boards::WynikKopii::Stan::Wykonana; });
        };
        const Pomiar bez = zapis(false);
        const Pomiar z = zapis(true);
        wszystko = Wypisz("multi-sensor factory save, first write lost", bez, z) && wszystko;
        link::stan.gWymuszonyAdres = link::kBrakAdresu;
    }

    lacze.odlacz();
    std::printf("peak memory: %ld kB\n", bench::SzczytPamieciKB());
    return wszystko ? 0 : 1;
}

const bench::Rejestracja rejestracja("lostframe", Uruchom);

} // namespace
