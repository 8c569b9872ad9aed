// Verified send of the analyzer's printout set (120 layout writes into bank
// 8, 140 text and 14 operator writes into bank 9, each bank read back)
// through the real serial transport over the simulator's pseudo-terminal,
// paced at 38400 baud, against the time its bytes alone need on the line.

#include "bench.h"
#include "ptylink.h"

#include "config/banks.h"
#include "config/printouts.h"
#include "config/state.h"
#include "core/state.h"
#include "link/state.h"

#include <QList>

#include <algorithm>

namespace {

using namespace vx::config;

constexpr int kBaud = 38400;
constexpr int kPowtorzen = 3;
constexpr int kRamka = 5;       // every CPU order here: code and four bytes
constexpr int kPotwierdzenie = 1;

// Read-back orders of `adresy` (ascending) in runs of at most six blocks.
int BajtyOdczytu(const QList<int>& adresy)
{
    int bajty = 0;
    for (qsizetype i = 0; i < adresy.size();) {
        const int poczatek = adresy[i];
        int ostatni = poczatek;
        while (i < adresy.size() && adresy[i] < poczatek + kMaksBlokowOdczytu * kDlugoscBlokuCPU)
            ostatni = adresy[i++];
        bajty += kRamka + ((ostatni - poczatek) / kDlugoscBlokuCPU + 1) * kDlugoscBlokuCPU;
    }
    return bajty;
}

int BajtyLinii()
{
    QList<int> osiem, dziewiec;
    for (int a = 0; a < kBajtowWydrukow; ++a)
        osiem.append(a);
    for (int a = 0; a < kTekstowWAnalizatorze * kDlugoscTekstu; ++a)
        dziewiec.append(a);
    for (int a = kAdresOperatora; a < kAdresOperatora + kDlugoscOperatora; ++a)
        dziewiec.append(a);
    return int(osiem.size() + dziewiec.size()) * (kRamka + kPotwierdzenie) + BajtyOdczytu(osiem) + BajtyOdczytu(dziewiec);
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

    ZestawWydrukow zestaw;
    const QByteArray domyslne = BajtyDomyslnychWydrukow();
    for (int n = 0; n < kBajtowWydrukow; ++n)
        zestaw.Wydruki[n / kLiniiWydruku][n % kLiniiWydruku] = static_cast<quint8>(domyslne[n]);
    for (int t = 0; t < kTekstowWAnalizatorze; ++t)
        zestaw.TekstyUzytkownika[t] = QString::fromLatin1(domyslne.mid(kBajtowWydrukow + kDlugoscTekstu * t, kDlugoscTekstu));
    zestaw.NazwaOperatora = QStringLiteral("Orin Vaskel");

    const vx::bench::Seria seria = vx::bench::Powtorz(kPowtorzen, [&] {
        analizator.cpu.zapisz(kBankWydrukow, 0, QByteArray(kBajtowWydrukow, '\0'));
        analizator.cpu.zapisz(kBankTekstowWydruku, 0, QByteArray(512, '\0'));
        return WyslijWydrukiDoAnalizatora(zestaw).zweryfikowany()
               && analizator.cpu.czytaj(kBankWydrukow, 0, kBajtowWydrukow) == domyslne.left(kBajtowWydrukow);
    });
    lacze.odlacz();
    return vx::bench::RaportZapisu("printout send", "274 bytes + read-back", BajtyLinii(), kBaud, seria);
}

const vx::bench::Rejestracja rejestracja("printouts", Uruchom);

} // namespace
