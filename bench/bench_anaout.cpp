// Verified save of the analog outputs (20 board cells, each written and read
// back through the CPU; 96 record bytes, each after its order 7, and their
// read-back) and the re-read that follows it (20 cells, the records, 55
// descriptors), through the real serial transport over the simulator's
// pseudo-terminal paced at 38400 baud, against the time their bytes alone
// need on the line.

#include "bench.h"
#include "ptylink.h"

#include "config/anaout.h"
#include "config/banks.h"
#include "config/state.h"
#include "core/state.h"
#include "link/state.h"


#include <cstdio>
#include <variant>

namespace {

using namespace vx::config;

constexpr int kBaud = 38400;
constexpr int kPowtorzen = 3;
constexpr int kAdresPlyty = 9;
constexpr int kRamkaCpu = 5;
// Both directions of a module exchange have this length, so one exchange puts 18 bytes on the
// line.
constexpr int kRamkaModulu = 9;   // an order through the CPU and its reply
constexpr int kKomorek = 20;

// With 96 record bytes, the cells take 20 * 2 * 18 = 720 bytes, the records 96 * 2 * 6 = 1152 and
// the read-back 5 + 96 = 101: 1973 bytes together, about 0.514 s at 38400 baud.
int BajtyZapisu()
{
    const int komorki = kKomorek * 2 * (kRamkaModulu + kRamkaModulu); // write and read-back
    // Each record byte costs two exchanges, its order 7 and its own write, and each of them is a
    // CPU frame with a one-byte answer.
    const int rekordy = kBajtowRekordowWyjsc * 2 * (kRamkaCpu + 1);
    const int odczytZwrotny = kRamkaCpu + kBajtowRekordowWyjsc;
    return komorki + rekordy + odczytZwrotny;
}

// A cell needs one exchange here, not two. With 16-byte blocks the sum is 360 + 101 + 55 * 21 =
// 1616 bytes.
int BajtyOdczytu()
{
    return kKomorek * 2 * kRamkaModulu + kRamkaCpu + kBajtowRekordowWyjsc
           + kLiczbaOpisowWielkosci * (kRamkaCpu + kDlugoscBlokuCPU);
}

int Uruchom()
{
    // The unqualified third call resolves to vx::config, so the state of all three layers is reset
    // whatever section ran before.
    vx::core::Resetuj();
    vx::link::Resetuj();
    Resetuj();

    vx::sim::Analizator analizator;
    vx::sim::Modul plyta;
    plyta.typ = 96;
    // These are the 20 cells that kKomorek counts in both line times; change the two together.
    for (int c = 6; c <= 25; ++c)
        plyta.ustawKomorke(c, vx::sim::KomorkaEE{1, 2, 3, 4});
    analizator.wstawModul(kAdresPlyty, plyta);
    analizator.cpu.ustawBajt(kBankOpisowWielkosci, kAdresOpisowWielkosci + 8, 1);

    vx::bench::LaczeSymulatora lacze(analizator);
    if (!lacze.podlacz())
        return 1;
    vx::link::stan.gWymuszonyAdres = kAdresPlyty;

    DaneAnaOut dane;
    const bool przeczytane = CzytajAnaOut(dane);
    std::array<WejscieKanalu, kLiczbaWyjsc> wejscie;
    // The values differ from channel to channel, so a mix-up can show: channel 3 gets 103 and
    // 3997, and its last two fields are 3 % 4 = 3 and 3 % 2 = 1.
    for (int n = 0; n < kLiczbaWyjsc; ++n)
        wejscie[static_cast<std::size_t>(n)] = {QString::number(100 + n), QString::number(4000 - n), QStringLiteral("0"),
                                                QStringLiteral("100"), n % 2 == 0, n % 4, n % 2};
    const auto plan = PrzygotujZapisAnaOut(dane, wejscie);
    // A failed first read or a refused plan skips both series; their figures then print as zeros
    // with MISMATCH, and the section returns 1.
    bool wszystkie = przeczytane && std::holds_alternative<PlanZapisuAnaOut>(plan);
    vx::bench::Seria zapis, odczyt;
    if (wszystkie) {
        zapis = vx::bench::Powtorz(kPowtorzen, [&] {
            vx::core::stan.gZajety = true;
            const bool ok = WyslijAnaOut(std::get<PlanZapisuAnaOut>(plan)).zweryfikowany();
            vx::core::stan.gZajety = false;
            return ok;
        });
        odczyt = vx::bench::Powtorz(kPowtorzen, [&] {
            vx::core::stan.gZajety = true;
            const bool ok = CzytajAnaOut(dane);
            vx::core::stan.gZajety = false;
            // Channel 3 was entered as 100 + 3, which ties the re-read to the values of the save.
            return ok && dane.kanaly[3].kalDolne == 103;
        });
        wszystkie = zapis.wszystkieUdane() && odczyt.wszystkieUdane();
    }

    // Success and mismatch both pass through here, so the forced address does not outlast the
    // section.
    vx::link::stan.gWymuszonyAdres = vx::link::kBrakAdresu;
    lacze.odlacz();

    // A byte takes ten bits on the wire: start, eight data bits and stop.
    const double liniaZapisu = double(BajtyZapisu()) * 10 / kBaud;
    const double liniaOdczytu = double(BajtyOdczytu()) * 10 / kBaud;
    std::printf("line time of the verified analog-output save (%d bytes at %d baud): %.4f s\n", BajtyZapisu(), kBaud,
                liniaZapisu);
    std::printf("verified analog-output save: mean %.4f s, best %.4f s over %d runs (%s), ratio to line time %.2f\n",
                zapis.srednia, zapis.najkrotszy, kPowtorzen, wszystkie ? "board and CPU match" : "MISMATCH",
                zapis.srednia / liniaZapisu);
    std::printf("line time of the analog-output read (%d bytes): %.4f s; read: mean %.4f s, best %.4f s, ratio %.2f\n",
                BajtyOdczytu(), liniaOdczytu, odczyt.srednia, odczyt.najkrotszy, odczyt.srednia / liniaOdczytu);
    return wszystkie ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("anaout", Uruchom);

} // namespace
