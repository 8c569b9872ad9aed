// The drift and pressure tables against a late answer that could stand for
// a later lost write: the drift tables as the older window saves them (on
// after a failed cell) and as the newer one does (stopping there), and the
// newer board's pressure table. Their cells hold equal bytes by nature (the
// default drift signals and temperatures, readings of one value). Each as
// its dialog runs it, and with the busy flag up, where a silent frame is
// sent again. No save may report success with the board differing from
// what the fault-free run left, and a failure names the cells that differ.

#include "../common/spozniona_odpowiedz.h"
#include "../link/analizator_fixture.h"

#include "compensation/drift.h"
#include "operacje/operacje.h"
#include "compensation/pressurevx.h"
#include "core/state.h"
#include "core/utils.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::compensation;

namespace {

constexpr int kTikMs = 2; // limits: 6 ms through the CPU, 10 ms direct

enum class Tabela { DryftStarszy, DryftNowszy, Cisnienie };

struct Petla {
    Tabela tabela;
    bool zajety; // the busy flag during the save: a silent frame is sent again
};

QString NazwaPetli(const Petla& p)
{
    const QString t = p.tabela == Tabela::DryftStarszy  ? QStringLiteral("older window drift tables")
                      : p.tabela == Tabela::DryftNowszy ? QStringLiteral("newer window drift tables")
                                                        : QStringLiteral("pressure table");
    return t + (p.zajety ? QStringLiteral(", busy") : QString());
}

std::string Nazwa(const ::testing::TestParamInfo<Petla>& info)
{
    std::string n = NazwaPetli(info.param).toStdString();
    for (char& c : n)
        if (c == ' ' || c == ',')
            c = '_';
    return n;
}

class SpoznionaOdpowiedzTabel : public test::TestAnalizatora, public ::testing::WithParamInterface<Petla> {
protected:
    void SetUp() override
    {
        test::TestAnalizatora::SetUp();
        UzyjTikow(kTikMs, 1);
        UzyjCzasuWirtualnego();
    }

    sim::Modul* Przygotuj(bool bezposrednio)
    {
        analizator.usunModul(3);
        analizator.usunSamotnyModul();
        komunikaty.komunikaty.clear();
        sim::Modul m = GetParam().tabela == Tabela::DryftStarszy ? sim::StarszyModulIR() : sim::NowszyModulIR();
        // The table cells hold other bytes than any save writes.
        for (int c = 160; c < 440; ++c)
            m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
        const int adres = bezposrednio ? 16 : 3;
        sim::Modul* plyta = bezposrednio ? analizator.ustawSamotnyModul(m) : analizator.wstawModul(3, m);
        link::stan.gModuly[std::size_t(adres)] = {m.typ, m.gaz};
        Zaznacz(adres);
        return plyta;
    }

    test::PetlaZapisow PetlaDoTabeli()
    {
        test::PetlaZapisow petla;
        petla.nazwa = NazwaPetli(GetParam());
        petla.przygotuj = [this](bool bezposrednio) { return Przygotuj(bezposrednio); };
        petla.uruchom = [this] { return Uruchom(); };
        return petla;
    }

    test::WynikPetli Uruchom()
    {
        const Petla p = GetParam();
        core::stan.gZajety = p.zajety;
        test::WynikPetli w;
        if (p.tabela == Tabela::Cisnienie) {
            const std::vector<ZapisKomorkiCisnienia> plan = operacje::PlanCisnieniaZPowtorzeniami();
            const WynikZapisuTabeli z = ZapiszTabeleCisnienia(plan);
            w = {z.zweryfikowany(), TekstNieudanegoZapisuTabeli(z, plan), z.odczyt.watpliwe()};
            if (z.blad)
                w.nazwane.append(plan[std::size_t(*z.blad)].komorka);
        } else {
            const WynikZapisuDryftu z = ZapiszDryft(operacje::ObszarDryftuZPowtorzeniami(), p.tabela == Tabela::DryftNowszy, true);
            w = {z.zweryfikowany(), TekstNieudanegoZapisuDryftu(z), z.nieudane + z.niezapisane + z.rozne + z.bezOdczytu};
        }
        core::stan.gZajety = false;
        return w;
    }
};

} // namespace

TEST_P(SpoznionaOdpowiedzTabel, BezFalszywegoSukcesu)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    const test::WynikTabeli w = test::SprawdzPetle({&port, &analizator, kTikMs, 0}, petla);
    // Without the busy flag a silent write is not sent again: the newer drift
    // window and the pressure table stop at A, so B never goes out.
    const Petla p = GetParam();
    if (p.zajety || p.tabela == Tabela::DryftStarszy) {
        EXPECT_GT(w.wewnatrzB, 0);
    }
    test::OczekujBezFalszywegoSukcesu(w);
}

// A held reply to a write or a read taken by the next read, whose own frame
// was lost: the table is not reported written unless it is.
TEST_P(SpoznionaOdpowiedzTabel, OdpowiedzPrzedOdczytemNieJestWartosciaKomorki)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    const Petla p = GetParam();
    // Without the busy flag a silent frame is not sent again: the held reply
    // ends the save before any read.
    test::OczekujOdczytowBezFalszywegoSukcesu(test::SprawdzOdczytyPetli({&port, &analizator, kTikMs, 0}, petla),
                                              p.zajety);
}

INSTANTIATE_TEST_SUITE_P(TabeleKompensacji, SpoznionaOdpowiedzTabel,
                         ::testing::Values(Petla{Tabela::DryftStarszy, false}, Petla{Tabela::DryftStarszy, true},
                                           Petla{Tabela::DryftNowszy, false}, Petla{Tabela::DryftNowszy, true},
                                           Petla{Tabela::Cisnienie, false}, Petla{Tabela::Cisnienie, true}),
                         Nazwa);
