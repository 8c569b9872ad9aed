/*
 * Shared helpers that fill a module's EEPROM cells, RAM and signals, so board builders need not
 * repeat the byte layouts.
 */
#include "tools/boardprofile.h"

#include "core/bytes.h"

namespace vx::sim::plyta {

Modul PustaPlyta(quint8 typ, quint8 glowna, quint8 podrzedna)
{
    Modul m;
    m.typ = typ;
    m.wersjaGlowna = glowna;
    m.wersjaPodrzedna = podrzedna;
    m.gaz = 0;
    // A new module's cells are zero, so the erased state has to be written; cells a builder skips
    // then read 0xFF.
    for (auto& k : m.ee)
        k = {0xFF, 0xFF, 0xFF, 0xFF};
    return m;
}

// Channel 1, offset 2 gives 256 + 16 + 2 = 274. Neither argument is range-checked.
int Blok(int kanal, int offset) { return 256 + 16 * kanal + offset; }

KomorkaEE O16(int wartosc)
{
    const core::Bajty16 b = core::DoOffset16(wartosc);
    return {b.lo, b.hi, 0, 0};
}

KomorkaEE O24(int wartosc)
{
    const core::Bajty24 b = core::DoOffset24(wartosc);
    return {b.b0, b.b1, b.b2, 0};
}

void ZapiszRam24(Modul& m, int adres, int wartosc, bool zCzwartymBajtem)
{
    const core::Bajty24 b = core::DoOffset24(wartosc);
    QByteArray bajty;
    bajty.append(char(b.b0));
    bajty.append(char(b.b1));
    bajty.append(char(b.b2));
    if (zCzwartymBajtem)
        bajty.append('\0');
    m.zapiszRam(1, adres, bajty);
}

void UstawSygnalKanalu(Modul& m, int kanal, int sygnal, std::optional<int> druga, int krok)
{
    m.ustawSygnal(kanal, sygnal, druga);
    // A step of 0 adds no entry, and one set earlier stays.
    if (krok)
        m.krokiSygnalow[kanal] = krok;
}

} // namespace vx::sim::plyta
