// Verified send of the analyzer's four display screens and its graph bytes
// (120 byte writes into bank 7, 8 order-7 and order-4 pairs into bank 18,
// each bank read back) through the real serial transport over the
// simulator's pseudo-terminal, paced at 38400 baud, against the time its
// bytes alone need on the line.

#include "bench.h"
#include "ptylink.h"

#include "config/banks.h"
#include "config/screens.h"
#include "config/state.h"
#include "core/state.h"
#include "link/state.h"

#include <algorithm>

namespace {

using namespace vx::config;

constexpr int kBaud = 38400;
constexpr int kPowtorzen = 3;
constexpr int kRamka = 5;       // every CPU order here: code and four bytes
constexpr int kPotwierdzenie = 1;

// Bytes on the line: the field writes with their answers, bank 7 read back in
// runs of at most six blocks, the graph bytes each after its order 7, and
// their one-block read-back.
int BajtyLinii()
{
    int bajty = kBajtowEkranow * (kRamka + kPotwierdzenie);
    for (int od = 0; od < kBajtowEkranow; od += kMaksBlokowOdczytu * kDlugoscBlokuCPU) {
        const int n = std::min(kMaksBlokowOdczytu * kDlugoscBlokuCPU, kBajtowEkranow - od);
        bajty += kRamka + (n + kDlugoscBlokuCPU - 1) / kDlugoscBlokuCPU * kDlugoscBlokuCPU;
    }
    bajty += kBajtowFlagWykresow * 2 * (kRamka + kPotwierdzenie);
    bajty += kRamka + kDlugoscBlokuCPU;
    return bajty;
}

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();
    Resetuj();
    ResetujEkrany();

    vx::sim::Analizator analizator;
    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;

    stanEkranow.Ekrany = DomyslneEkrany();
    UstawDomyslneWykresy(stanEkranow.WykresWlaczony);
    const QByteArray oczekiwane = BajtyEkranow(stanEkranow.Ekrany);

    const vx::bench::Seria seria = vx::bench::Powtorz(kPowtorzen, [&] {
        analizator.cpu.zapisz(kBankEkranow, 0, QByteArray(kBajtowEkranow, '\0'));
        return WyslijEkrany().zweryfikowany()
               && analizator.cpu.czytaj(kBankEkranow, 0, kBajtowEkranow) == oczekiwane;
    });
    lacze.odlacz();
    return vx::bench::RaportZapisu("screen send", "120 fields + 8 graph bytes + read-back", BajtyLinii(), kBaud, seria);
}

const vx::bench::Rejestracja rejestracja("screens", Uruchom);

} // namespace
