#pragma once
// Frame building for the simulator tests.

#include "fixtures.h"
#include "tools/analyzer.h"

#include <QByteArray>

#include <initializer_list>

namespace vx::test {

// Module order through the CPU: 0x0A, address, code, P1..P6.
inline QByteArray PrzezCpu(int adres, int kod, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0,
                           int p6 = 0)
{
    return Bajty({0x0A, adres, kod, p1, p2, p3, p4, p5, p6});
}

// Direct module order (address 0 or 16): code, P1..P6.
inline QByteArray Bezposrednio(int kod, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0, int p6 = 0)
{
    return Bajty({kod, p1, p2, p3, p4, p5, p6});
}

inline QByteArray IdentyfikacjaCpu() { return Bajty({9, 0, 0, 0, 0, 0, 0}); }

// Boards of types 21, 22, ... at addresses 1..n behind the CPU.
inline sim::Analizator PlytyZaCpu(int n)
{
    sim::Analizator a;
    for (int adres = 1; adres <= n; ++adres) {
        sim::Modul m;
        m.typ = quint8(20 + adres);
        a.wstawModul(adres, m);
    }
    return a;
}

// A fault of the line at one frame.
inline sim::Usterka UsterkaNaRamce(sim::RodzajUsterki rodzaj, int ramka, int bajty = 3, int ms = 0, int poRamkach = 1)
{
    sim::Usterka u;
    u.rodzaj = rodzaj;
    u.ramka = ramka;
    u.bajty = bajty;
    u.ms = ms;
    u.poRamkach = poRamkach;
    return u;
}

} // namespace vx::test
