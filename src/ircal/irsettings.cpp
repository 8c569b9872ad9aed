/*
 * Lists the exchanges of an engine's settings read, runs them through a cell reader and decodes
 * the collected bytes into the settings record. The one sequence drives both the reading and the
 * completeness test of the decoder. Results gather in local variables, and the shared record is
 * replaced only after the decoding has succeeded.
 */
#include "ircal/irsettings.h"

#include "core/state.h"
#include "ircal/state.h"

namespace vx::ircal {

std::vector<int> SekwencjaNastawIR(Silnik silnik)
{
    std::vector<int> kroki{kKomorkaDataKalibracji, kKomorkaDeltaPPM, kKrokIdentyfikacji, kKomorkaTypGazu,
                           kKomorkaZeroShift,      kKomorkaZeroGas,  kKomorkaDzielnik,   kKomorkaRounder,
                           kKomorkaKorekcjaCO2,    kKomorkaKorekcjaCH4, kKomorkaKorekcjaO2};
    // Engine-specific cells stay out of the common list because the boards use some numbers
    // differently: cell 61 is the pressure on the older board and the lamp on the newer one.
    if (silnik == Silnik::Modul) {
        kroki.push_back(KomorkaX2Punktu(1));
        kroki.push_back(kKomorkaCisnienieKorekcja);
    }
    for (int kanal = 0; kanal < kLiczbaKanalow; ++kanal)
        kroki.push_back(KomorkaCzasuUsredniania(kanal));
    if (silnik == Silnik::Okno) {
        kroki.push_back(kKomorkaCisnienieAtm);
    } else {
        // The last cell here is 268, which is also the averaging time of channel 0. It is read
        // twice, and the later bytes replace the earlier ones in the map.
        for (int k : {kKomorkaPotencjometry, kKomorkaAmplituda0, kKomorkaAmplituda1, kKomorkaNastawaDAC,
                      kKomorkaLampa, kKomorkaGazuKalibracyjnego})
            kroki.push_back(k);
    }
    return kroki;
}

std::optional<NastawyIR> DekodujNastawyIR(Silnik silnik, const OdczytNastawIR& odczyt, NastawyIR baza)
{
    if (!odczyt.wersja)
        return std::nullopt;
    for (int krok : SekwencjaNastawIR(silnik))
        if (krok != kKrokIdentyfikacji && odczyt.komorki.find(krok) == odczyt.komorki.end())
            return std::nullopt;
    // at() throws for a missing cell; the loop above rules that out for cells of the sequence. A
    // new field therefore needs its cell in SekwencjaNastawIR first.
    auto k = [&odczyt](int komorka) -> const BajtyKomorki& { return odczyt.komorki.at(komorka); };

    NastawyIR n = baza;
    n.gDataKalibracji = DataZNumeruDnia(SlowoU16(k(kKomorkaDataKalibracji)));
    n.gDeltaPPM = SlowoU16(k(kKomorkaDeltaPPM));
    n.gWersjaModuluGlowna = odczyt.wersja->first;
    n.gWersjaModuluPodrzedna = odczyt.wersja->second;
    const BajtyKomorki& typ = k(kKomorkaTypGazu);
    n.gTypGazuIR = typ[0];
    n.gJednostkaIR = typ[2];
    n.gDP = typ[3];
    n.gZeroShift = SlowoU16(k(kKomorkaZeroShift));
    n.gZeroGas = SlowoU16(k(kKomorkaZeroGas));
    n.gDzielnik = SlowoU16(k(kKomorkaDzielnik));
    const BajtyKomorki& rounder = k(kKomorkaRounder);
    n.gRounder = rounder[0] + 256 * rounder[1];
    n.gRounder1 = rounder[2] + 256 * rounder[3];
    n.gKorekcjaCO2 = SlowoU16(k(kKomorkaKorekcjaCO2));
    n.gKorekcjaCH4 = SlowoU16(k(kKomorkaKorekcjaCH4));
    n.gKorekcjaO2 = SlowoU16(k(kKomorkaKorekcjaO2));
    for (int kanal = 0; kanal < kLiczbaKanalow; ++kanal)
        n.gCzasyUsredniania.at(static_cast<std::size_t>(kanal)) = k(KomorkaCzasuUsredniania(kanal))[0];

    // The older board ends here, so the fields below keep the values of `baza`. Bytes 148 and 167
    // give 42900 - 32768 = 10132, that is 1013.2 hPa.
    if (silnik == Silnik::Okno) {
        n.CisnienieAtm = static_cast<float>(WartoscO16(k(kKomorkaCisnienieAtm)));
        return n;
    }
    n.gX2Odniesienia = WartoscO24(k(KomorkaX2Punktu(1)));
    const BajtyKomorki& cisnienie = k(kKomorkaCisnienieKorekcja);
    n.gCisnienieAtm = WartoscO16(cisnienie);
    n.gKorekcjaCisnieniaWl = cisnienie[2];
    // One byte feeds two fields: the raw mode is kept next to the flag derived from it.
    n.gCisnienieZablokowane = cisnienie[2] == 0x55;
    const BajtyKomorki& pot = k(kKomorkaPotencjometry);
    n.gPotencjometr0 = pot[0];
    n.gPotencjometr1 = pot[1];
    n.gAmplituda0 = WartoscO24(k(kKomorkaAmplituda0));
    n.gAmplituda1 = WartoscO24(k(kKomorkaAmplituda1));
    n.gNastawaDAC = SlowoU16(k(kKomorkaNastawaDAC));
    const BajtyKomorki& lampa = k(kKomorkaLampa);
    n.gCzestotliwoscLampy = lampa[0];
    n.gWypelnienieLampy = lampa[1];
    n.gKodGazuKalibracyjnego = k(kKomorkaGazuKalibracyjnego)[1];
    return n;
}

bool CzytajNastawyIR(Silnik silnik, CzytnikKomorek& czytnik)
{
    core::stan.gZajety = true;
    OdczytNastawIR odczyt;
    std::optional<NastawyIR> nastawy;
    bool udany = true;
    for (int krok : SekwencjaNastawIR(silnik)) {
        if (krok == kKrokIdentyfikacji) {
            odczyt.wersja = czytnik.CzytajIdentyfikacje();
            udany = odczyt.wersja.has_value();
        } else {
            const auto bajty = czytnik.CzytajKomorke(krok);
            if (bajty)
                odczyt.komorki[krok] = *bajty;
            udany = bajty.has_value();
        }
        // Every later read would only wait for its own time-out.
        if (!udany)
            break;
    }
    if (udany)
        nastawy = DekodujNastawyIR(silnik, odczyt, stan.nastawy);
    if (!nastawy) {
        stan.nastawyOdczytane = false;
        return false;
    }
    // The whole record is assigned at once, so it cannot mix cells of two reads.
    stan.nastawy = *nastawy;
    stan.nastawyOdczytane = true;
    return true;
}

} // namespace vx::ircal
