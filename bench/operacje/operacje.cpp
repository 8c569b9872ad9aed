#include "operacje/operacje.h"

#include "boards/elch.h"
#include "boards/factorycopy.h"
#include "compensation/drift.h"
#include "compensation/pressurevx.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/connect.h"
#include "link/state.h"
#include "mainwindow/memorytools/backupops.h"
#include "mainwindow/memorytools/eeimage.h"
#include "mainwindow/memorytools/imageio.h"
#include "tools/anaprofile.h"
#include "tools/elchprofile.h"
#include "tools/irprofile.h"
#include "tools/multiprofile.h"

#include <optional>

namespace vx::operacje {

namespace {

using boards::RodzajPlyty;

// Every cell its own number, every eighth one a shared value: a late answer
// for one cell can stand for another's.
sim::Modul ZPowtorzeniami(sim::Modul m)
{
    for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
        m.ustawKomorke(c, c % 8 == 3 ? sim::KomorkaEE{0x33, 0x22, 0x11, 0x00}
                                     : sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    return m;
}

sim::Modul Wstaw(sim::Analizator& a, const sim::Modul& m)
{
    sim::Modul* w = a.wstawModul(kAdres, m);
    link::stan.gModuly[kAdres] = {w->typ, w->gaz};
    link::stan.gWymuszonyAdres = kAdres;
    return *w;
}

// The image the writes put in: every 64th cell erased, the rest their own
// numbers with other high bytes than the board holds.
mainwindow::ObrazEE ObrazDoZapisu()
{
    mainwindow::ObrazEE o{};
    for (int c = 0; c < mainwindow::kLiczbaKomorekEE; ++c)
        mainwindow::UstawKomorkeObrazu(o, c,
                                       c % 64 == 0 ? mainwindow::BajtyKomorki{0xFF, 0xFF, 0xFF, 0xFF}
                                                   : mainwindow::BajtyKomorki{quint8(c), quint8(c >> 8), 0xC3, 0x3C});
    return o;
}

QByteArray JakoBajty(const mainwindow::ObrazEE& o)
{
    return QByteArray(reinterpret_cast<const char*>(o.data()), qsizetype(o.size()));
}

sim::Modul PlytaFabryczna(RodzajPlyty p)
{
    switch (p) {
    case RodzajPlyty::Wielosensorowa:
        return ZPowtorzeniami(sim::ModulWielosensorowy());
    case RodzajPlyty::WejscAnalogowych:
        return ZPowtorzeniami(sim::ModulWejscAnalogowych());
    default:
        return ZPowtorzeniami(sim::ModulElektrochemiczny());
    }
}

const char* NazwaPlyty(RodzajPlyty p)
{
    return p == RodzajPlyty::Elektrochemiczna ? "electrochemical"
           : p == RodzajPlyty::Wielosensorowa ? "multi-sensor"
                                              : "analog-input";
}

sim::Modul PlytaIR(bool nowsza)
{
    sim::Modul m = nowsza ? sim::NowszyModulIR() : sim::StarszyModulIR();
    for (int c = 160; c < 440; ++c)
        m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    return m;
}

} // namespace

// Both drift tables with the signals of one table alike and the unused
// points' temperatures of both tables alike.
compensation::ObszarDryftu ObszarDryftuZPowtorzeniami()
{
    compensation::PolaDryftu pola = compensation::DomyslnePolaDryftu();
    pola[0].uzyj = {true, true, false, true, false};
    pola[1].uzyj = {true, false, true, false, false};
    return compensation::SprawdzPolaDryftu(pola).obszar.value_or(compensation::ObszarDryftu{});
}

// The pressure table with readings of two values only.
std::vector<compensation::ZapisKomorkiCisnienia> PlanCisnieniaZPowtorzeniami()
{
    compensation::PolaTabeliCisnienia p;
    for (int i = 0; i < 5; ++i) {
        p.txtPress[std::size_t(i)] = core::TekstLiczbyRegionalny(900 + 100 * i, 1);
        p.txtRef[std::size_t(i)] = QString::number(10 * i);
        p.Check2[std::size_t(i)] = true;
        p.cbRefGasOnOff[std::size_t(i)] = i != 4;
        for (int j = 0; j < 5; ++j)
            p.txtSignal1[std::size_t(5 * i + j)] = (i + j) % 2 ? QStringLiteral("250") : QStringLiteral("400");
    }
    return compensation::PlanZapisuTabeli(p, compensation::SortujTabeleCisnienia(p), 0);
}

QByteArray StanPlyt(const sim::Analizator& a)
{
    QByteArray s;
    for (int adres = 0; adres <= 15; ++adres)
        if (const sim::Modul* m = a.modul(adres == 0 ? 16 : adres))
            s += m->obraz();
        else
            s += QByteArray(1, char(adres));
    for (const auto& [bank, bajty] : a.cpu.banki)
        s += QByteArray::number(bank) + ':' + bajty;
    return s;
}

int ZleKomorki(const sim::Modul& m, const QByteArray& obraz, int n)
{
    int zle = 0;
    for (int c = 0; c < n && 4 * c + 4 <= obraz.size(); ++c)
        zle += obraz.mid(4 * c, 4) != m.obraz().mid(4 * c, 4) ? 1 : 0;
    return zle;
}

std::vector<Operacja> WszystkieOperacje()
{
    std::vector<Operacja> ops;

    // The scan: three boards behind the CPU; a slot shown with another
    // board's type is a value taken from the wrong answer.
    ops.push_back({QStringLiteral("scan"),
                   [](sim::Analizator& a) {
                       sim::Modul m;
                       for (const auto& [adres, typ] : {std::pair{1, 17}, std::pair{3, 23}, std::pair{4, 112}}) {
                           m.typ = quint8(typ);
                           m.gaz = quint8(adres);
                           a.wstawModul(adres, m);
                       }
                   },
                   [](sim::Analizator& a) {
                       link::Polacz();
                       WynikOperacji w{true, 0, {}};
                       for (int adres = 1; adres <= 15; ++adres) {
                           const sim::Modul* m = a.modul(adres);
                           const quint8 pokazany = link::stan.gModuly[std::size_t(adres)][0];
                           if (m && pokazany == 255)
                               w.sukces = false;
                           else if (m ? pokazany != m->typ : pokazany != 255)
                               ++w.zleWartosci;
                       }
                       return w;
                   }});

    const auto odczyt = [](bool kopia) {
        return [kopia](sim::Analizator& a) {
            mainwindow::ObrazEE obraz{};
            obraz.fill(0xEE);
            // The editor reads with the busy flag up; the backup without it.
            std::optional<mainwindow::FlagaZajety> zajety;
            if (!kopia)
                zajety.emplace();
            const mainwindow::WynikOdczytuObrazu r =
                kopia ? mainwindow::CzytajKopieModulu(kAdres, QStringLiteral("t"), obraz)
                      : mainwindow::CzytajObrazModulu(kAdres, obraz, {});
            return WynikOperacji{r.kompletny, ZleKomorki(*a.modul(kAdres), JakoBajty(obraz), r.odczytane),
                                 mainwindow::TekstNieudanegoOdczytu(r)};
        };
    };
    const auto plytaObrazu = [](sim::Analizator& a) { Wstaw(a, ZPowtorzeniami(sim::Modul{})); };
    ops.push_back({QStringLiteral("image read"), plytaObrazu, odczyt(false)});
    ops.push_back({QStringLiteral("backup"), plytaObrazu, odczyt(true)});
    ops.push_back({QStringLiteral("image write"), plytaObrazu, [](sim::Analizator&) {
                       mainwindow::FlagaZajety zajety;
                       const mainwindow::WynikZapisuObrazu w = mainwindow::ZapiszObrazDoModulu(kAdres, ObrazDoZapisu(), {});
                       return WynikOperacji{w.zweryfikowany(), 0, mainwindow::TekstNieudanegoZapisu(w)};
                   }});
    ops.push_back({QStringLiteral("restore"), plytaObrazu, [](sim::Analizator&) {
                       const mainwindow::WynikZapisuObrazu w =
                           mainwindow::PrzywrocObrazModulu(kAdres, QStringLiteral("t"), ObrazDoZapisu());
                       return WynikOperacji{w.zweryfikowany(), 0, mainwindow::TekstNieudanegoZapisu(w)};
                   }});

    enum class Kopia { Kanal, Zapis, Przywrocenie };
    for (const RodzajPlyty p : {RodzajPlyty::Elektrochemiczna, RodzajPlyty::Wielosensorowa, RodzajPlyty::WejscAnalogowych})
        for (const Kopia k : {Kopia::Kanal, Kopia::Zapis, Kopia::Przywrocenie}) {
            const char* co = k == Kopia::Kanal ? "channel copy" : k == Kopia::Zapis ? "factory save" : "factory restore";
            ops.push_back({QStringLiteral("%1 %2").arg(QLatin1String(NazwaPlyty(p)), QLatin1String(co)),
                           [p](sim::Analizator& a) { Wstaw(a, PlytaFabryczna(p)); },
                           [p, k](sim::Analizator&) {
                               boards::OknoKopii okno;
                               okno.czytajPlyte = [] { core::stan.gZajety = false; };
                               boards::KopiaFabryczna kopia(p, okno);
                               const boards::WynikKopii w = k == Kopia::Kanal ? kopia.KopiujKanal(0)
                                                            : k == Kopia::Zapis ? kopia.Zapisz()
                                                                                : kopia.Przywroc();
                               core::stan.gZajety = false;
                               return WynikOperacji{w.stan == boards::WynikKopii::Stan::Wykonana, 0, {}};
                           }});
        }

    // The drift and pressure saves run busy while the IR window under them
    // measures (a silent frame is resent) and not busy otherwise (it is not).
    for (const bool zajety : {false, true}) {
        const QString dopisek = zajety ? QStringLiteral(", busy") : QString();
        for (const bool nowsza : {false, true})
            ops.push_back({(nowsza ? QStringLiteral("drift save, newer window") : QStringLiteral("drift save, older window"))
                               + dopisek,
                           [nowsza](sim::Analizator& a) { Wstaw(a, PlytaIR(nowsza)); },
                           [nowsza, zajety](sim::Analizator&) {
                               core::stan.gZajety = zajety;
                               const compensation::WynikZapisuDryftu z =
                                   compensation::ZapiszDryft(ObszarDryftuZPowtorzeniami(), nowsza, true);
                               core::stan.gZajety = false;
                               return WynikOperacji{z.zweryfikowany(), 0, compensation::TekstNieudanegoZapisuDryftu(z)};
                           }});
        ops.push_back({QStringLiteral("pressure table save") + dopisek, [](sim::Analizator& a) { Wstaw(a, PlytaIR(true)); },
                       [zajety](sim::Analizator&) {
                           core::stan.gZajety = zajety;
                           const std::vector<compensation::ZapisKomorkiCisnienia> plan = PlanCisnieniaZPowtorzeniami();
                           const compensation::WynikZapisuTabeli z = compensation::ZapiszTabeleCisnienia(plan);
                           core::stan.gZajety = false;
                           return WynikOperacji{z.zweryfikowany(), 0, compensation::TekstNieudanegoZapisuTabeli(z, plan)};
                       }});
    }

    enum class Wzorzec { NTC, Gazowy, Macierz };
    for (const Wzorzec wz : {Wzorzec::NTC, Wzorzec::Gazowy, Wzorzec::Macierz})
        ops.push_back({wz == Wzorzec::NTC      ? QStringLiteral("NTC preset save")
                       : wz == Wzorzec::Gazowy ? QStringLiteral("standard gas preset save")
                                               : QStringLiteral("gas matrix save"),
                       [](sim::Analizator& a) {
                           sim::Modul m = sim::ModulElektrochemiczny();
                           for (int c = 1; c < sim::kLiczbaKomorekEE; ++c)
                               m.ustawKomorke(c, sim::KomorkaEE{0x11, 0x22, 0x33, 0x44});
                           Wstaw(a, m);
                       },
                       [wz](sim::Analizator&) {
                           QList<boards::elch::ZapisKomorki> plan;
                           if (wz == Wzorzec::NTC) {
                               plan = boards::elch::PlanWzorcaNTC();
                           } else if (wz == Wzorzec::Gazowy) {
                               plan = boards::elch::PlanWzorcaGazowego({QStringLiteral("CO"), QStringLiteral("NO"),
                                                                        QStringLiteral("NO2"), QStringLiteral("SO2"),
                                                                        QStringLiteral("H2S"), QStringLiteral("---")});
                           } else {
                               std::array<QString, boards::elch::kElementyMacierzy> teksty;
                               for (int k = 0; k < boards::elch::kElementyMacierzy; ++k)
                                   teksty[std::size_t(k)] = k % 7 == 0   ? QString::number(k < 18 ? 30000 : 25000)
                                                            : k % 2 == 0 ? QStringLiteral("0")
                                                                         : QStringLiteral("-5");
                               plan = boards::elch::PlanMacierzy(teksty).value_or(QList<boards::elch::ZapisKomorki>{});
                           }
                           core::stan.gZajety = true; // as the window runs it
                           const boards::elch::WynikPlanu w = boards::elch::ZapiszPlan(plan);
                           core::stan.gZajety = false;
                           return WynikOperacji{w.udany(), 0, {}};
                       }});
    return ops;
}

} // namespace vx::operacje
