// The reads of the fault sweep: every value an operation takes from the
// analyzer (or shows) is held against what the simulated analyzer held, and a
// read that failed shows the box its window shows.

#include "operacje/operacje.h"

#include "compensation/cells.h"
#include "config/banks.h"
#include "config/codepage.h"
#include "config/cpuform.h"
#include "config/fuelrecord.h"
#include "config/fuels.h"
#include "config/printouts.h"
#include "config/quantities.h"
#include "config/screens.h"
#include "config/state.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "ircal/boardops.h"
#include "ircal/state.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/dump.h"
#include "tools/irprofile.h"

#include <optional>

namespace vx::operacje {

namespace {

// Not a value any read gives here: what a read left as it was.
constexpr quint8 kNieczytany = 0xEE;

// Every bank a read of the sweep takes from, each byte its own: an answer
// to another read, or to another address, shows. The texts' bank holds
// capital letters (no blank for the operator's name to lose).
void WypelnijCpu(sim::Analizator& a)
{
    for (const int bank : {7, 8, 9, 10, 18, 21, 27, 29, 30}) {
        QByteArray bajty(0x310, '\0');
        for (int adres = 0; adres < bajty.size(); ++adres)
            bajty[adres] = bank == config::kBankTekstowWydruku
                               ? char('A' + (adres * 7 + 3) % 26)
                               : char((adres * 31 + bank * 17 + 5) % 251);
        a.cpu.zapisz(bank, 0, bajty);
    }
    a.cpu.ustawOpcje(true);
    a.cpu.bajtDodatkowy = 3;
}

// A module whose three RAM areas hold their own bytes.
sim::Modul PlytaRam()
{
    sim::Modul m = sim::NowszyModulIR();
    for (int obszar = 1; obszar <= 3; ++obszar) {
        QByteArray bajty(0x200, '\0');
        for (int adres = 0; adres < bajty.size(); ++adres)
            bajty[adres] = char((adres * 13 + obszar * 71 + 9) % 253);
        m.zapiszRam(obszar, 0, bajty);
    }
    return m;
}

// The IR board of the readings: signals and results of its channels each
// their own, steady from read to read.
sim::Modul PlytaOdczytow()
{
    sim::Modul m = sim::StarszyModulIR();
    m.krokiSygnalow.clear();
    m.ustawSygnal(0, 1234567, 2345);
    m.ustawSygnal(1, 654321, 3456);
    m.ustawSygnal(9, -4321, 4567);
    m.ustawWynik(0, 2050, QByteArray::fromHex("01020304"));
    m.ustawWynik(9, -180, QByteArray::fromHex("0a0b0c0d"));
    return m;
}

void WstawNaAdres(sim::Analizator& a, const sim::Modul& m)
{
    sim::Modul* w = a.wstawModul(kAdres, m);
    link::stan.gModuly[kAdres] = {w->typ, w->gaz};
    link::stan.gWymuszonyAdres = kAdres;
}

// The reading of a board window's tick (busy, as the window runs it); the
// tick's one box when it lost the link, and the window measures no more.
struct OdczytTiku {
    ircal::OdczytSygnalowIR odczyt;
    bool utracone = false;
};
OdczytTiku OdczytOknaIR()
{
    core::stan.gZajety = true;
    link::TikPomiaru tik;
    OdczytTiku o;
    o.odczyt = ircal::CzytajSygnalyIR([&tik] { return tik.przerwac(); });
    o.utracone = tik.Zakoncz();
    core::stan.gZajety = false;
    return o;
}

// 33 runs of four bytes through the memory dump, as its window reads and
// shows them: a short read says so in one box, a whole one with trouble on
// the link in one box too; the grid shows only a whole read.
WynikOperacji Zrzut(quint8 adresModulu, const mainwindow::ParametryZrzutu& p, const QByteArray& prawda)
{
    link::ZebraneBledy bledy;
    const QByteArray bufor = mainwindow::CzytajZrzut(adresModulu, p, &bledy);
    const QString lacze = link::TekstBledowLacza(bledy);
    if (bufor.size() != mainwindow::kBajtowZrzutu)
        return ZPudelkiemOkna({false, 0, QStringLiteral("memory read error\n") + lacze});
    if (!bledy.bezBledow())
        core::MsgBox(lacze, core::Przyciski::OK, core::Ikona::Informacja, link::kTytulProgramu);
    return {true, RozneBajty(bufor, prawda), {}};
}

} // namespace

std::vector<Operacja> OperacjeOdczytu()
{
    std::vector<Operacja> ops;

    // The CPU memory dump of bank 27 and a module's (RAM area 1).
    ops.push_back({QStringLiteral("CPU memory dump"), WypelnijCpu, [](sim::Analizator& a) {
                       const mainwindow::ParametryZrzutu p{0x100, config::kBankZrzutu, 8};
                       return Zrzut(0, p, a.cpu.czytaj(config::kBankZrzutu, p.adres, mainwindow::kBajtowZrzutu));
                   }});
    ops.push_back({QStringLiteral("module memory dump"), [](sim::Analizator& a) { WstawNaAdres(a, PlytaRam()); },
                   [](sim::Analizator& a) {
                       const mainwindow::ParametryZrzutu p{0x40, config::kBankZrzutu, 8};
                       return Zrzut(kAdres, p, a.modul(kAdres)->czytajRam(link::kObszarRAM, p.adres, mainwindow::kBajtowZrzutu));
                   }});
    // The dump window reads without the busy flag: nothing is sent again.
    ops[0].ponawia = false;
    ops[1].ponawia = false;

    // The configuration windows' loads, as plain calls: the transport speaks
    // for itself, a read that failed leaves what it did not reach.
    ops.push_back({QStringLiteral("CPU settings read"), WypelnijCpu, [](sim::Analizator& a) {
                       // As the settings window opens: one box when the link is gone.
                       link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
                       const std::optional<config::JednostkaLimituCO> j = config::CzytajJednostkeLimituCO();
                       const config::OdczytNastawCPU o = config::CzytajObszarNastawCPU();
                       otwarcie.Zakoncz();
                       WynikOperacji w{o.kompletny && j.has_value(), 0, {}};
                       const auto blok = [&](const std::optional<QByteArray>& b, int bank, int adres) {
                           if (b)
                               w.zleWartosci += RozneBajty(*b, a.cpu.czytaj(bank, adres, int(b->size())));
                       };
                       using config::kBankNastaw;
                       blok(o.limitCO, kBankNastaw, 0x2B4);
                       blok(o.grzanie, kBankNastaw, 0x245);
                       blok(o.parametry, kBankNastaw, 0x2B0);
                       blok(o.voc, kBankNastaw, 0x2C6);
                       blok(o.tryb, kBankNastaw, 0x2F3);
                       blok(o.numer, kBankNastaw, 0x196);
                       blok(o.noWNOx, kBankNastaw, 0x23F);
                       blok(o.rozdzielczosc, config::kBankRozdzielczosci, 0x007);
                       blok(o.cykl, kBankNastaw, 0x2F0);
                       blok(o.pozostaly, config::kBankCyklu, 0x000);
                       if (o.stanCyklu && *o.stanCyklu != a.cpu.bajtDodatkowy)
                           ++w.zleWartosci;
                       const QByteArray jednostka = a.cpu.czytaj(config::kBankLimituCO, 0x060, 16);
                       if (j && (j->jednostka != quint8(jednostka.at(6)) || j->dp != quint8(jednostka.at(8))))
                           ++w.zleWartosci;
                       return w;
                   }});
    ops.back().ponawia = false;

    ops.push_back({QStringLiteral("fuels read"), WypelnijCpu, [](sim::Analizator& a) {
                       config::PaliwoUzytkownika nieczytane;
                       nieczytane.Name = QStringLiteral("not read");
                       config::stan.gPaliwa.fill(nieczytane);
                       WynikOperacji w{config::CzytajPaliwa(), 0, {}};
                       for (int s = 0; s < config::kLiczbaPaliw; ++s) {
                           const config::PaliwoUzytkownika& p = config::stan.gPaliwa[std::size_t(s)];
                           if (!(p == nieczytane)
                               && !(p == config::DekodujRekordPaliwa(a.cpu.czytaj(config::kBankPaliw, 40 * s, 40))))
                               ++w.zleWartosci;
                       }
                       return w;
                   }});
    ops.back().ponawia = false;

    ops.push_back({QStringLiteral("screens read"), WypelnijCpu, [](sim::Analizator& a) {
                       config::ResetujEkrany();
                       for (auto& ekran : config::stanEkranow.Ekrany)
                           ekran.fill(kNieczytany);
                       config::stanEkranow.WykresWlaczony.fill(kNieczytany);
                       link::stan.gPpmrZamiastRel = kNieczytany;
                       WynikOperacji w{config::CzytajEkranyZAnalizatora(), 0, {}};
                       for (int e = 1; e <= config::kLiczbaEkranow; ++e)
                           for (int f = 1; f <= config::kPolNaEkranie; ++f) {
                               const quint8 v = config::stanEkranow.Ekrany[std::size_t(e - 1)][std::size_t(f - 1)];
                               if (v != kNieczytany && v != a.cpu.bajt(config::kBankEkranow, config::AdresPola(e, f)))
                                   ++w.zleWartosci;
                           }
                       const config::WykresyWlaczone wykresy =
                           config::WykresyZFlag(a.cpu.czytaj(config::kBankNastaw, config::kAdresFlagWykresow, 8));
                       for (std::size_t k = 0; k < wykresy.size(); ++k) {
                           const quint8 v = config::stanEkranow.WykresWlaczony[k];
                           w.zleWartosci += v != kNieczytany && v != wykresy[k] ? 1 : 0;
                       }
                       if (link::stan.gPpmrZamiastRel != kNieczytany && link::stan.gPpmrZamiastRel != (a.cpu.opcja() ? 1 : 0))
                           ++w.zleWartosci;
                       return w;
                   }});
    ops.back().ponawia = false;

    ops.push_back({QStringLiteral("printouts read"), WypelnijCpu, [](sim::Analizator& a) {
                       // As the window opens.
                       config::ZestawWydrukow z;
                       for (auto& wydruk : z.Wydruki)
                           wydruk.fill(kNieczytany);
                       const QString nieczytany = QStringLiteral("not read");
                       z.TekstyUzytkownika.fill(nieczytany);
                       z.NazwaOperatora = nieczytany;
                       link::stan.gPpmrZamiastRel = kNieczytany;
                       WynikOperacji w{config::CzytajWydrukiOkna(z), 0, {}};
                       for (int p = 0; p < config::kLiczbaWydrukow; ++p)
                           for (int i = 0; i < config::kLiniiWydruku; ++i) {
                               const quint8 v = z.Wydruki[std::size_t(p)][std::size_t(i)];
                               if (v != kNieczytany && v != a.cpu.bajt(config::kBankWydrukow, config::kLiniiWydruku * p + i))
                                   ++w.zleWartosci;
                           }
                       for (int t = 0; t < config::kTekstowWAnalizatorze; ++t) {
                           const QString& v = z.TekstyUzytkownika[std::size_t(t)];
                           const QByteArray prawda =
                               a.cpu.czytaj(config::kBankTekstowWydruku, config::kDlugoscTekstu * t, config::kDlugoscTekstu);
                           w.zleWartosci += v != nieczytany && v != config::TekstZCp1250(prawda) ? 1 : 0;
                       }
                       const QByteArray operatora =
                           a.cpu.czytaj(config::kBankTekstowWydruku, config::kAdresOperatora, config::kDlugoscOperatora);
                       if (z.NazwaOperatora != nieczytany && z.NazwaOperatora != config::TekstZCp1250(operatora))
                           ++w.zleWartosci;
                       if (link::stan.gPpmrZamiastRel != kNieczytany && link::stan.gPpmrZamiastRel != (a.cpu.opcja() ? 1 : 0))
                           ++w.zleWartosci;
                       return w;
                   }});
    ops.back().ponawia = false;

    // Live words of the module's three RAM areas, as the pressure dialogs
    // read them at their tick.
    ops.push_back({QStringLiteral("module RAM areas 1-3"), [](sim::Analizator& a) { WstawNaAdres(a, PlytaRam()); },
                   [](sim::Analizator& a) {
                       WynikOperacji w{true, 0, {}};
                       link::TikPomiaru tik;
                       for (int obszar = 1; obszar <= 3 && w.sukces; ++obszar)
                           for (const int adres : {0x18, 0x40, 0x41, 0x1F0}) {
                               const std::optional<int> slowo = compensation::CzytajSlowoNaZywo(adres, obszar);
                               if (!slowo) {
                                   w.sukces = false;
                                   break;
                               }
                               const QByteArray b = a.modul(kAdres)->czytajRam(obszar, adres, 2);
                               w.zleWartosci += *slowo != core::ZOffset16(quint8(b.at(0)), quint8(b.at(1))) ? 1 : 0;
                           }
                       tik.Zakoncz();
                       return w;
                   }});
    ops.back().ponawia = false;

    // The IR board window's reading: signals and results, orders 1 and 2.
    ops.push_back({QStringLiteral("IR window reading"), [](sim::Analizator& a) { WstawNaAdres(a, PlytaOdczytow()); },
                   [](sim::Analizator& a) {
                       const ircal::OdczytSygnalowIR o = OdczytOknaIR().odczyt;
                       const sim::Modul& m = *a.modul(kAdres);
                       WynikOperacji w{o.sygnal0 && o.wynik0 && o.sygnal1 && o.sygnal9 && o.wynik9, 0, {}};
                       const auto kanal = [&](const std::optional<ircal::BajtyOdpowiedzi>& b,
                                              const std::map<int, sim::DaneKanalu>& dane, int k) {
                           if (b && *b != dane.at(k))
                               ++w.zleWartosci;
                       };
                       kanal(o.sygnal0, m.sygnaly, 0);
                       kanal(o.wynik0, m.wyniki, 0);
                       kanal(o.sygnal1, m.sygnaly, 1);
                       kanal(o.sygnal9, m.sygnaly, 9);
                       kanal(o.wynik9, m.wyniki, 9);
                       return w;
                   }});

    // The readings an IR calibration takes at its gas points: the gas
    // flowing, the window's reading shows X1 and X2 and the point's row
    // takes them. A reading without them ends it (its box has told why).
    ops.push_back({QStringLiteral("IR calibration point readings"), [](sim::Analizator& a) { WstawNaAdres(a, PlytaOdczytow()); },
                   [](sim::Analizator& a) {
                       ircal::Resetuj();
                       WynikOperacji w{true, 0, {}};
                       ircal::PoprzednieSygnaly poprzednie;
                       for (int punkt = 0; punkt < 3 && w.sukces; ++punkt) {
                           const int x1 = 200000 * (punkt + 1) + 4321;
                           const int x2 = 90000 * (punkt + 1) + 765;
                           a.modul(kAdres)->ustawSygnal(0, x1, 1000 + punkt);
                           a.modul(kAdres)->ustawSygnal(1, x2, 2000 + punkt);
                           const OdczytTiku tik = OdczytOknaIR();
                           const ircal::WidokOdczytu widok = ircal::PokazOdczyt(
                               tik.odczyt, poprzednie, ircal::stan.nastawy.gDP, ircal::stan.nastawy.gJednostkaIR);
                           if (!widok.x1 || !widok.x2) {
                               w.sukces = false;
                               break;
                           }
                           w.zleWartosci += (*widok.x1 != x1 ? 1 : 0) + (*widok.x2 != x2 ? 1 : 0);
                           w.sukces = !tik.utracone;
                       }
                       ircal::Resetuj();
                       return w;
                   }});
    return ops;
}

} // namespace vx::operacje
