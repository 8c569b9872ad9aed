#pragma once
// A sensor board in the simulated analyzer at slot 4 through the CPU, or
// alone on the line (address 16), selected on the main window; the frames
// the board took are read back as (order code, parameters) whatever the road.

#include "../link/analizator_fixture.h"
#include "boards/state.h"
#include "tools/analyzer.h"

#include <QList>

namespace vx::test {

struct RamkaModulu {
    int kod = -1;
    QByteArray parametry; // P1..P6
    int komorka() const { return quint8(parametry.at(0)) | (quint8(parametry.at(1)) << 8); }
    bool operator==(const RamkaModulu&) const = default;
};

class TestPlyty : public TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        boards::Resetuj();
    }
    void TearDown() override
    {
        boards::Resetuj();
        TestAnalizatora::TearDown();
    }

    // Puts the board in and selects it; `bezposrednio`: alone on the line.
    sim::Modul& Wstaw(const sim::Modul& m, bool bezposrednio = false)
    {
        m_bezposrednio = bezposrednio;
        if (bezposrednio) {
            Zaznacz(16);
            return *analizator.ustawSamotnyModul(m);
        }
        Zaznacz(kAdres);
        return *analizator.wstawModul(kAdres, m);
    }
    sim::Modul& Plyta() { return m_bezposrednio ? *analizator.modul(16) : *analizator.modul(kAdres); }

    // The module orders the board took, in order.
    QList<RamkaModulu> Ramki() const
    {
        QList<RamkaModulu> wynik;
        for (const QByteArray& r : RamkiAnalizatora()) {
            const QByteArray rozkaz = r.size() == 9 && quint8(r.at(0)) == 0x0A ? r.mid(2) : r;
            if (rozkaz.size() >= 7)
                wynik.append({quint8(rozkaz.at(0)), rozkaz.mid(1, 6)});
        }
        return wynik;
    }
    // Those orders as the window asked them (see ZwinPowtorzenia).
    QList<RamkaModulu> Zapytania() const { return ZwinPowtorzenia(Ramki()); }
    QList<int> Kody() const
    {
        QList<int> k;
        for (const auto& r : Ramki())
            k.append(r.kod);
        return k;
    }

    // Cells of the board that differ from `przed` (the board as it was put in).
    QList<int> Zmienione(const sim::Modul& przed)
    {
        QList<int> z;
        for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
            if (Plyta().komorka(c) != przed.komorka(c))
                z.append(c);
        return z;
    }

    // A board whose every cell holds its own number, so a copy shows where
    // each cell came from.
    static sim::Modul PlytaZNumeramiKomorek(quint8 typ)
    {
        sim::Modul m;
        m.typ = typ;
        for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
            m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
        return m;
    }

    static constexpr int kAdres = 4;
    bool m_bezposrednio = false;
};

} // namespace vx::test
