/*
 * Builds the simulator's ten-channel multi-sensor board from a table and carries out the orders
 * that change it afterwards. Settings live in EEPROM cells grouped by channel block, while the
 * working zeros live in RAM area 1. Both the zeroing orders and the direct RAM writes reach those
 * same zeros, so the address layout of 1400 plus four bytes per channel has to stay common to
 * them.
 */
#include "tools/multiprofile.h"

#include "core/bytes.h"
#include "tools/boardprofile.h"

namespace vx::sim {

namespace {

constexpr int kKanaly = 10;

using plyta::Blok;
using plyta::O16;
using plyta::O24;

// Zeros are four bytes apart, so channel 7 has its zero at 1428 and the ten channels fill
// 1400..1439.
void ZapiszZero(Modul& m, int kanal, int wartosc)
{
    plyta::ZapiszRam24(m, kAdresZerWielosensorowej + 4 * kanal, wartosc, false);
}

struct KanalProfilu {
    quint8 typ;       // block +0 b0
    quint8 opcja;     // b1
    quint8 jednostka; // b2
    quint8 dp;        // b3
    int zakres;
    int referencja;   // stored form (x1, x10 or x100 by channel)
    int sygnalKal;    // uV
    int zero;         // uV, RAM
    quint8 czas;      // averaging seconds
    int sygnal;       // live, uV
    int krok;
    int druga;        // second value of order 1
    int wynik;        // in the channel's last decimal
    int aux;          // order 2 bytes 3..4
};

// A row's position is its channel number. The builder picks out channels 4, 5, 6 and 7 by number,
// so reordering rows would give the special cells to the wrong channels.
const KanalProfilu kProfil[kKanaly] = {
    {21, 0, 0, 1, 1300, 1000, 41250, 15, 5, 5860, 3, 12, 1423, 250},         // THC0
    {129, 0, 0, 1, 500, 1000, 108300, 0, 5, 108320, 2, 0, 215, 1083},       // PTC0
    {20, 0, 0, 1, 500, 1000, 108900, 0, 5, 108910, -2, 0, 228, 1089},       // PTC1
    {18, 0, 0, 1, 1000, 500, 2040, -4, 3, 120, 1, 0, 12, 0},                // Press
    {19, 0, 0, 1, 1100, 0, 0, 0, 3, 61000, 4, 0, 10132, 0},                 // APress
    {1, 0, 1, 2, 2095, 2095, 19850, 1000, 10, 20950, -5, 0, 2095, 0},       // O2
    {9, 0, 0, 0, 4000, 1000, 412500, 1850, 10, 6120, 14, 0, 35, 0},         // Tox0 CO
    {10, 0, 0, 0, 1000, 500, 268000, -920, 10, 2210, -9, 0, 4, 0},          // Tox1 NO
    {128, 0, 0, 0, 9000, 7400, 740000, 0, 2, 742000, 0, 0, 7420, 0},        // Ubat
    {30, 0, 0, 2, 8000, 2500, 25000, 0, 5, 31170, 1, 0, 3117, 512},         // Tint
};

} // namespace

bool JestPlytaWielosensorowa(quint8 typ) { return typ >= 112 && typ <= 127; }

Modul ModulWielosensorowy()
{
    Modul m = plyta::PustaPlyta(112, 19, 2);
    m.ustawKomorke(0, KomorkaEE{0, 0, 0, 0}); // 19200 baud
    m.ustawKomorke(3, quint32(21040007));
    // Each of these cells holds two plain words, low byte first and without an offset: 0x2C, 0x01
    // is 0x012C = 300.
    m.ustawKomorke(18, KomorkaEE{0x2C, 0x01, 0x00, 0x00}); // SO2: 300, 0
    m.ustawKomorke(19, KomorkaEE{0x00, 0x00, 0xC8, 0x00}); // NO: 0, 200
    m.ustawKomorke(20, KomorkaEE{0x00, 0x00, 0x64, 0x00}); // CO: 0, 100
    m.ustawKomorke(60, KomorkaEE{10, 12, 0, 0});
    m.ustawKomorke(61, KomorkaEE{0, 0, 0, 0}); // O2 range 20.95 %
    for (int ch = 0; ch < kKanaly; ++ch) {
        const KanalProfilu& p = kProfil[ch];
        m.ustawKomorke(Blok(ch, 0), KomorkaEE{p.typ, p.opcja, p.jednostka, p.dp});
        const core::Bajty16 z = core::DoOffset16(p.zakres);
        m.ustawKomorke(Blok(ch, 1), KomorkaEE{0, 0, z.lo, z.hi});
        // APress has two calibration points, in +3/+6 and +4/+7, the pairs that orders 7 and 8
        // write. Its reference and calibration signal in the table are therefore not used.
        if (ch == 4) {
            m.ustawKomorke(Blok(ch, 3), O16(10132));
            m.ustawKomorke(Blok(ch, 4), O16(10282));
            m.ustawKomorke(Blok(ch, 6), O24(60790));
            m.ustawKomorke(Blok(ch, 7), O24(61690));
        } else {
            m.ustawKomorke(Blok(ch, 2), O16(p.referencja));
            m.ustawKomorke(Blok(ch, 5), O24(p.sygnalKal));
        }
        if (ch == 6 || ch == 7)
            m.ustawKomorke(Blok(ch, 6), O24(ch == 6 ? 1520 : -830));
        // The zero is written both here and to RAM. Orders 5 and 20 change only the RAM copy, so
        // this cell keeps the table's value.
        m.ustawKomorke(Blok(ch, 9), O24(p.zero));
        m.ustawKomorke(Blok(ch, 12), KomorkaEE{p.czas, quint8(ch == 5 ? 1 : 0), 0, 0}); // O2 rounder in b1
        ZapiszZero(m, ch, p.zero);
        plyta::UstawSygnalKanalu(m, ch, p.sygnal, p.druga, p.krok);
        // Every channel's reply carries aux, low byte first: 1089 is 0x0441, so 0x41 and then
        // 0x04.
        QByteArray dalsze;
        dalsze.append(char(p.aux & 0xFF));
        dalsze.append(char(p.aux >> 8));
        m.ustawWynik(ch, p.wynik, dalsze);
    }
    // Order 4: calibrated 3, zeroed 1 and three board bytes.
    m.stanPlyty = DaneKanalu{0x31, 7, 0, 12, 0, 0};
    return m;
}

void KalibracjaPlytyWielosensorowej(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi)
{
    if (!JestPlytaWielosensorowa(m.typ) || kanal >= kKanaly)
        return;
    // With no signal present, 0 is stored as the zero or as the calibration signal.
    const int sygnal = m.sygnal(kanal).value_or(0);
    switch (kod) {
    case 5:
        ZapiszZero(m, kanal, sygnal);
        break;
    case 20:
        ZapiszZero(m, kanal, 0);
        break;
    case 6:
    case 7:
    case 8: {
        // The reference and signal of one point lie three cells apart, so a single index selects
        // both.
        const int punkt = kod - 6; // 0: +2/+5, 1: +3/+6, 2: +4/+7
        m.ustawKomorke(Blok(kanal, 2 + punkt), KomorkaEE{lo, hi, 0, 0});
        m.ustawKomorke(Blok(kanal, 5 + punkt), O24(sygnal));
        break;
    }
    default:
        break;
    }
}

// Acts as a filter: false means that nothing was written and the order is not a write to the
// zeros. The number selects the base address and the index a byte from it, so number 1404 with
// index 1 writes from address 1405.
bool ZapisRamPlytyWielosensorowej(Modul& m, quint8 kod, int numer, int indeks, quint8 b0, quint8 b1)
{
    if (!JestPlytaWielosensorowa(m.typ) || (kod != 16 && kod != 18) || numer < kAdresZerWielosensorowej
        || numer >= kAdresZerWielosensorowej + 4 * kLiczbaZerWielosensorowej || indeks > 3)
        return false;
    QByteArray bajty(1, char(b0));
    // At index 3 a two-byte write stores only b0, because b1 would fall beyond the number's four
    // bytes; the call still returns true.
    if (kod == 18 && indeks < 3)
        bajty.append(char(b1));
    m.zapiszRam(1, numer + indeks, bajty);
    return true;
}

} // namespace vx::sim
