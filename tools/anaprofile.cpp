/*
 * Builds an eight-channel input board from a fixed table and applies zero, removal and calibration
 * orders to it. The builder starts from an erased board, then fills each channel's EEPROM block,
 * RAM value, signal and result. The order handler works on that same module, taking the signal as
 * it stands when the order comes, after any steps its reads have added.
 */
#include "tools/anaprofile.h"

#include "core/bytes.h"
#include "tools/boardprofile.h"

namespace vx::sim {

namespace {

constexpr int kKanaly = 8;

using plyta::Blok;

void ZapiszWartosc(Modul& m, int kanal, int wartosc)
{
    // Slots are four bytes apart, so channel 7 is written at 1400 + 4 * 7 = 1428.
    plyta::ZapiszRam24(m, kAdresWartosciAnalogowych + 4 * kanal, wartosc, true);
}

struct KanalProfilu {
    quint8 stan;      // block +0 b0: 1 on, 255 off
    int zakres;
    int referencja;   // x 100
    int sygnalKal;    // uV at calibration
    int wartosc;      // RAM live value
    quint8 czas;      // averaging seconds
    int sygnal;       // live, uV
    int krok;
    int druga;        // second value of order 1
    int wynik;        // x 100
};

const KanalProfilu kProfil[kKanaly] = {
    {1, 100, 2000, 1234567, 1234100, 5, 1234210, 7, 1180, 2001},   // 4..20 mA loop, 20.00
    {1, 100, 1000, 617300, 617250, 5, 617320, -3, 590, 1000},     // 10.00
    {1, 1000, 25000, 2500000, 2499800, 2, 1875400, 11, 2210, 18754}, // 187.54
    {1, 10, -500, -250000, -249950, 10, -124980, 2, 410, -250},   // -2.50
    {1, 100, 0, 0, 0, 5, 3120, 1, 12, 0},                          // 0.00
    {1, 500, 32767, 8388607, 8388000, 1, 4194300, -5, 3030, 16383}, // at the top of the ranges
    {1, 100, 1250, 402000, 401800, 3, 402100, 4, 760, 1250},       // 12.50
    {255, 0, 0, 0, 0, 5, 0, 0, 0, 0},                              // off: no value
};

} // namespace

bool JestPlytaWejscAnalogowych(quint8 typ) { return typ >= 128 && typ <= 143; }

Modul ModulWejscAnalogowych()
{
    Modul m = plyta::PustaPlyta(128, 2, 4);
    m.ustawKomorke(0, KomorkaEE{0, 1, 0, 0});
    m.ustawKomorke(3, quint32(21040008));
    for (int ch = 0; ch < kKanaly; ++ch) {
        const KanalProfilu& p = kProfil[ch];
        const core::Bajty16 z = core::DoOffset16(p.zakres);
        m.ustawKomorke(Blok(ch, 0), KomorkaEE{p.stan, 0, 0, 0});
        // The range takes the upper two bytes of its cell, while the reference below takes the
        // lower two.
        m.ustawKomorke(Blok(ch, 1), KomorkaEE{0, 0, z.lo, z.hi});
        m.ustawKomorke(Blok(ch, 2), plyta::O16(p.referencja));
        m.ustawKomorke(Blok(ch, 5), plyta::O24(p.sygnalKal));
        m.ustawKomorke(Blok(ch, 12), KomorkaEE{p.czas, 0, 0, 0});
        ZapiszWartosc(m, ch, p.wartosc);
        plyta::UstawSygnalKanalu(m, ch, p.sygnal, p.druga, p.krok);
        // A channel that is off has no result.
        if (p.stan != 255)
            m.ustawWynik(ch, p.wynik);
    }
    return m;
}

void KalibracjaPlytyWejscAnalogowych(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi)
{
    // A channel of 8 or more would reach cells past the last block, so the module is left
    // untouched.
    if (!JestPlytaWejscAnalogowych(m.typ) || kanal >= kKanaly)
        return;
    const int sygnal = m.sygnal(kanal).value_or(0);
    switch (kod) {
    case 5:
        ZapiszWartosc(m, kanal, sygnal);
        break;
    case 20:
        ZapiszWartosc(m, kanal, 0);
        break;
    case 6:
        // The reference bytes are stored as received, already coded, in the layout the builder
        // gets from O16. The RAM value stays unchanged here.
        m.ustawKomorke(Blok(kanal, 2), KomorkaEE{lo, hi, 0, 0});
        m.ustawKomorke(Blok(kanal, 5), plyta::O24(sygnal));
        break;
    default:
        break;
    }
}

} // namespace vx::sim
