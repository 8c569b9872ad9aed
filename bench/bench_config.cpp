// Verified write of the analyzer's four user fuels (ten order-5 frames and the
// read-back of the 160 bytes) through the real serial transport over the
// simulator's pseudo-terminal, paced at 38400 baud, against the time its
// bytes alone need on the line.

#include "bench.h"
#include "operacje/operacje.h"
#include "ptylink.h"

#include "config/banks.h"
#include "config/fuelrecord.h"
#include "config/fuels.h"
#include "config/state.h"
#include "core/messages.h"
#include "core/state.h"
#include "link/state.h"

#include <algorithm>

namespace {

using namespace vx::config;

constexpr int kBaud = 38400;
constexpr int kPowtorzen = 5;

// Bytes on the line: ten frames of 20 bytes with their 1-byte answers, and the
// read-back in runs of at most six blocks (order of 5 bytes, 16 bytes a block).
int BajtyLinii()
{
    int bajty = 10 * (20 + 1);
    for (int od = 0; od < kDlugoscObszaruPaliw; od += kMaksBlokowOdczytu * kDlugoscBlokuCPU) {
        const int n = std::min(kMaksBlokowOdczytu * kDlugoscBlokuCPU, kDlugoscObszaruPaliw - od);
        bajty += 5 + n;
    }
    return bajty;
}

int Uruchom()
{
    vx::core::Resetuj();
    vx::link::Resetuj();
    Resetuj();

    vx::sim::Analizator analizator;
    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;

    vx::operacje::WypelnijPaliwa();
    QByteArray oczekiwany;
    for (const PaliwoUzytkownika& p : stan.gPaliwa)
        oczekiwany += KodujRekordPaliwa(p).bajty;

    const vx::bench::Seria seria = vx::bench::Powtorz(kPowtorzen, [&] {
        analizator.cpu.zapisz(kBankPaliw, 0, QByteArray(kDlugoscObszaruPaliw, '\0'));
        return ZapiszPaliwa() && analizator.cpu.czytaj(kBankPaliw, 0, kDlugoscObszaruPaliw) == oczekiwany;
    });
    lacze.odlacz();
    return vx::bench::RaportZapisu("fuel write", "4 slots, 10 frames + read-back", BajtyLinii(), kBaud, seria);
}

const vx::bench::Rejestracja rejestracja("config", Uruchom);

} // namespace
