// The board windows' loops of whole-cell writes against a late answer that
// could stand for a later lost write: the factory copies of the three boards
// that keep one (a channel, the save, the restore) and the electrochemical
// board's standard-gas preset and matrix. The board's areas hold some cells
// alike, so the copies meet writes of equal bytes; the presets have them by
// nature. No loop may report success with the board differing from what
// the fault-free run left, and a failure names the cells that differ.
// (The NTC preset writes two different values: no pair to try.)

#include "../common/spozniona_odpowiedz.h"
#include "plyta_fixture.h"

#include "boards/elch.h"
#include "operacje/operacje.h"
#include "boards/factorycopy.h"
#include "core/state.h"
#include "tools/anaprofile.h"
#include "tools/elchprofile.h"
#include "tools/multiprofile.h"

#include <gtest/gtest.h>

using namespace vx;
using boards::KopiaFabryczna;
using boards::RodzajPlyty;
using boards::WynikKopii;

namespace {

constexpr int kTikMs = 2; // limits: 6 ms through the CPU, 10 ms direct

enum class Droga { KopiaKanalu, ZapisFabryczny, PrzywrocenieFabryczne, WzorzecGazowy, Macierz };

struct Petla {
    RodzajPlyty plyta;
    Droga droga;
};

QString NazwaPetli(const Petla& p)
{
    const QString plyta = p.plyta == RodzajPlyty::Elektrochemiczna ? QStringLiteral("electrochemical")
                          : p.plyta == RodzajPlyty::Wielosensorowa ? QStringLiteral("multi-sensor")
                                                                   : QStringLiteral("analog-input");
    switch (p.droga) {
    case Droga::KopiaKanalu:
        return plyta + QStringLiteral(" channel copy");
    case Droga::ZapisFabryczny:
        return plyta + QStringLiteral(" factory save");
    case Droga::PrzywrocenieFabryczne:
        return plyta + QStringLiteral(" factory restore");
    case Droga::WzorzecGazowy:
        return plyta + QStringLiteral(" standard gas preset");
    case Droga::Macierz:
        return plyta + QStringLiteral(" matrix");
    }
    return plyta;
}

std::string Nazwa(const ::testing::TestParamInfo<Petla>& info)
{
    std::string n = NazwaPetli(info.param).toStdString();
    for (char& c : n)
        if (c == ' ' || c == '-')
            c = '_';
    return n;
}

sim::Modul ProfilPlyty(RodzajPlyty p)
{
    switch (p) {
    case RodzajPlyty::Wielosensorowa:
        return sim::ModulWielosensorowy();
    case RodzajPlyty::WejscAnalogowych:
        return sim::ModulWejscAnalogowych();
    default:
        return sim::ModulElektrochemiczny();
    }
}

// Every cell holds its own number, but every `co`-th working cell holds one
// shared value and every eighth factory cell another, so a copy writes equal
// bytes now and then, never over equal bytes.
sim::Modul PlytaZPowtorzeniami(RodzajPlyty p, int co)
{
    sim::Modul m = ProfilPlyty(p);
    const boards::ObszarFabryczny o = *boards::ObszarFabrycznyPlyty(p);
    for (int c = 0; c < sim::kLiczbaKomorekEE; ++c) {
        const bool roboczy = c >= o.poczatekRoboczy && c < o.poczatekRoboczy + o.liczbaKomorek;
        const int f = c - o.przesuniecie;
        const bool fabryczny = f >= o.poczatekRoboczy && f < o.poczatekRoboczy + o.liczbaKomorek;
        if (roboczy && c % co == 0)
            m.ustawKomorke(c, sim::KomorkaEE{0x77, 0x66, 0x55, 0x44});
        else if (fabryczny && c % 8 == 3)
            m.ustawKomorke(c, sim::KomorkaEE{0x33, 0x22, 0x11, 0x00});
        else
            m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    }
    return m;
}

class SpoznionaOdpowiedzPlyt : public test::TestPlyty, public ::testing::WithParamInterface<Petla> {
protected:
    void SetUp() override
    {
        test::TestPlyty::SetUp();
        UzyjTikow(kTikMs, 1);
        UzyjCzasuWirtualnego();
    }

    sim::Modul* Przygotuj(bool bezposrednio)
    {
        analizator.usunModul(kAdres);
        analizator.usunSamotnyModul();
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {core::Odpowiedz::Tak}; // the restore's question
        const Petla p = GetParam();
        if (p.droga == Droga::WzorzecGazowy || p.droga == Droga::Macierz) {
            sim::Modul m = sim::ModulElektrochemiczny();
            for (int c = 1; c < sim::kLiczbaKomorekEE; ++c)
                m.ustawKomorke(c, sim::KomorkaEE{0x11, 0x22, 0x33, 0x44});
            return &Wstaw(m, bezposrednio);
        }
        // A channel has a few cells: every second one alike.
        return &Wstaw(PlytaZPowtorzeniami(p.plyta, p.droga == Droga::KopiaKanalu ? 2 : 8), bezposrednio);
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
        if (p.droga == Droga::WzorzecGazowy || p.droga == Droga::Macierz) {
            const QList<boards::elch::ZapisKomorki> plan = p.droga == Droga::WzorzecGazowy
                                                               ? operacje::PlanWzorcaGazowegoSzesciuGazow()
                                                               : operacje::PlanMacierzyPrzykladowej();
            core::stan.gZajety = true; // as the window runs it
            const boards::elch::WynikPlanu w = boards::elch::ZapiszPlan(plan);
            boards::elch::PokazNieudane(w, QStringLiteral("t"));
            core::stan.gZajety = false;
            return {w.udany(), komunikaty.tekstyKomunikatow().join(QLatin1Char('\n')), w.nieudane};
        }
        boards::OknoKopii okno;
        okno.czytajPlyte = [] { core::stan.gZajety = false; };
        KopiaFabryczna kopia(p.plyta, okno);
        WynikKopii w;
        if (p.droga == Droga::KopiaKanalu)
            w = kopia.KopiujKanal(0);
        else if (p.droga == Droga::ZapisFabryczny)
            w = kopia.Zapisz();
        else
            w = kopia.Przywroc();
        QList<int> nazwane = w.rozne + w.bezOdczytu + w.nietkniete;
        if (w.cel >= 0)
            nazwane.append(w.cel);
        return {w.stan == WynikKopii::Stan::Wykonana, komunikaty.tekstyKomunikatow().join(QLatin1Char('\n')), nazwane};
    }
};

} // namespace

TEST_P(SpoznionaOdpowiedzPlyt, BezFalszywegoSukcesu)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    const test::WynikTabeli w = test::SprawdzPetle({&port, &analizator, kTikMs, 0}, petla);
    EXPECT_GT(w.wewnatrzB, 0);
    test::OczekujBezFalszywegoSukcesu(w);
}

// A held reply to a write or a read taken by the next read, whose own frame
// was lost: never copied into another cell.
TEST_P(SpoznionaOdpowiedzPlyt, OdpowiedzPrzedOdczytemNieJestWartosciaKomorki)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    test::OczekujOdczytowBezFalszywegoSukcesu(test::SprawdzOdczytyPetli({&port, &analizator, kTikMs, 0}, petla));
}

INSTANTIATE_TEST_SUITE_P(
    PetleZapisow, SpoznionaOdpowiedzPlyt,
    ::testing::Values(Petla{RodzajPlyty::Elektrochemiczna, Droga::KopiaKanalu},
                      Petla{RodzajPlyty::Elektrochemiczna, Droga::ZapisFabryczny},
                      Petla{RodzajPlyty::Elektrochemiczna, Droga::PrzywrocenieFabryczne},
                      Petla{RodzajPlyty::Wielosensorowa, Droga::KopiaKanalu},
                      Petla{RodzajPlyty::Wielosensorowa, Droga::ZapisFabryczny},
                      Petla{RodzajPlyty::Wielosensorowa, Droga::PrzywrocenieFabryczne},
                      Petla{RodzajPlyty::WejscAnalogowych, Droga::KopiaKanalu},
                      Petla{RodzajPlyty::WejscAnalogowych, Droga::ZapisFabryczny},
                      Petla{RodzajPlyty::WejscAnalogowych, Droga::PrzywrocenieFabryczne},
                      Petla{RodzajPlyty::Elektrochemiczna, Droga::WzorzecGazowy},
                      Petla{RodzajPlyty::Elektrochemiczna, Droga::Macierz}),
    Nazwa);
