#pragma once
// Common ground of the configuration tests: the simulated analyzer behind the
// test port with millisecond ticks, the configuration state reset, and the
// frames the CPU took, by order code.

#include "../link/analizator_fixture.h"
#include "config/state.h"

#include <QList>

namespace vx::test {

class TestKonfiguracji : public TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        config::Resetuj();
    }
    void TearDown() override
    {
        config::Resetuj();
        TestAnalizatora::TearDown();
    }

    // Frames the analyzer took with this order code, in order.
    QList<QByteArray> Ramki(int kod) const
    {
        QList<QByteArray> wynik;
        for (const QByteArray& r : RamkiAnalizatora())
            if (!r.isEmpty() && static_cast<quint8>(r.at(0)) == kod)
                wynik.append(r);
        return wynik;
    }
    // The order codes of every frame taken, in order.
    QList<int> Kody() const
    {
        QList<int> wynik;
        for (const QByteArray& r : RamkiAnalizatora())
            wynik.append(r.isEmpty() ? -1 : static_cast<quint8>(r.at(0)));
        return wynik;
    }
    // A CPU fault on the memory orders of one bank address.
    void Usterka(sim::RodzajUsterki rodzaj, int rozkaz, int bank, int adres, int ile = -1)
    {
        sim::Usterka u;
        u.rodzaj = rodzaj;
        u.rozkaz = rozkaz;
        u.bank = bank;
        u.adres = adres;
        u.ileRozkazow = ile;
        analizator.cpu.usterki.push_back(u);
    }
};

} // namespace vx::test
