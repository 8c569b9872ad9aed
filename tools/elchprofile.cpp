/*
 * Builds the simulator's electrochemical board from a table of channel values and applies
 * calibration orders to it. The builder fills the settings cells and then the live signals and
 * results of one Modul. The calibration function later copies the signal held in that same Modul
 * into the channel's block, so both must agree on the block offsets +2, +5 and +9.
 */
#include "tools/elchprofile.h"

#include "core/bytes.h"
#include "tools/boardprofile.h"

namespace vx::sim {

namespace {

constexpr int kKanaly = 7;

using plyta::Blok;
using plyta::O16;
using plyta::O24;

struct KanalProfilu {
    quint8 gaz;
    quint8 jednostka;
    quint8 dp;
    int zakres;
    int referencja;
    int sygnalKal;  // uV at the calibration point
    int zero;       // uV
    quint8 czas;    // averaging seconds
    int sygnal;     // live signal, uV
    int krok;
    // With dp 1, the NO2 channel's 23 reads as 2.3.
    int wynik;      // live result in units of the last decimal
};

// CO, NO, NO2, SO2, H2S, a channel switched off, and the NTC channel in 0.1 degC.
const KanalProfilu kProfil[kKanaly] = {
    {9, 0, 0, 4000, 1000, 412500, 1850, 10, 6120, 14, 15},
    {10, 0, 0, 1000, 500, 268000, -920, 10, 2210, -9, 8},
    {11, 0, 1, 200, 100, 96500, 340, 15, 870, 5, 23},
    {12, 0, 0, 2000, 1000, 301000, 1200, 10, 1530, 7, 4},
    {13, 0, 1, 500, 50, 88000, -150, 20, 410, -3, 12},
    {255, 0, 0, 0, 10, 0, 0, 10, 0, 0, 0},
    {0, 2, 1, 0, 1000, 200000, 0, 5, 203400, 25, 231},
};

} // namespace

bool JestPlytaElektrochemiczna(quint8 typ) { return typ >= 32 && typ <= 47; }

Modul ModulElektrochemiczny()
{
    Modul m = plyta::PustaPlyta(32, 20, 7);
    m.ustawKomorke(0, KomorkaEE{0, 1, 0, 0});
    m.ustawKomorke(3, quint32(21040002));
    const quint8 zeroShift[6] = {10, 12, 0, 5, 0, 0};
    for (int ch = 0; ch < 6; ++ch)
        m.ustawKomorke(60 + ch, KomorkaEE{zeroShift[ch], 0, 0, 0});
    // The matrix: the diagonal at 30000 (300000 for the channel without
    // gas), NO2 and SO2 crossing into NO.
    for (int k = 0; k < 36; ++k) {
        // Cells 70..105 hold the 6 x 6 matrix row by row: k = 8 is row 1, column 2, so -1200 goes
        // into cell 78.
        const int wiersz = k / 6;
        const int kolumna = k % 6;
        int w = 0;
        if (wiersz == kolumna)
            w = kProfil[wiersz].gaz == 255 ? 300000 : 30000;
        else if (wiersz == 1 && kolumna == 2)
            w = -1200;
        else if (wiersz == 1 && kolumna == 3)
            w = 450;
        m.ustawKomorke(70 + k, O24(w));
    }
    for (int ch = 0; ch < kKanaly; ++ch) {
        const KanalProfilu& p = kProfil[ch];
        m.ustawKomorke(Blok(ch, 0), KomorkaEE{p.gaz, 0, p.jednostka, p.dp});
        // The range goes into bytes 2..3 offset by 32768, low byte first: 4000 becomes 36768,
        // stored as 0xA0, 0x8F.
        const core::Bajty16 z = core::DoOffset16(p.zakres);
        m.ustawKomorke(Blok(ch, 1), KomorkaEE{0, 0, z.lo, z.hi});
        m.ustawKomorke(Blok(ch, 2), O16(p.referencja));
        m.ustawKomorke(Blok(ch, 5), O24(p.sygnalKal));
        m.ustawKomorke(Blok(ch, 9), O24(p.zero));
        m.ustawKomorke(Blok(ch, 11), KomorkaEE{0, 0, 0, 0});
        m.ustawKomorke(Blok(ch, 12), KomorkaEE{p.czas, 0, 0, 0});
        plyta::UstawSygnalKanalu(m, ch, p.sygnal, std::nullopt, p.krok);
        // A switched-off channel still gets its settings block and a signal of 0. The continue
        // keeps the ordinary result below from replacing the empty one.
        if (p.gaz == 255) {
            m.ustawWynik(ch, std::nullopt); // a channel switched off has no result
            continue;
        }
        QByteArray dalsze;
        if (ch == 6) {
            const int om = 10870; // NTC resistance
            // Low byte first: 10870 is 0x2A76, so 0x76 and then 0x2A.
            dalsze.append(char(om & 0xFF));
            dalsze.append(char(om >> 8));
        }
        m.ustawWynik(ch, p.wynik, dalsze);
    }
    return m;
}

void KalibracjaPlytyElektrochemicznej(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi)
{
    if (!JestPlytaElektrochemiczna(m.typ) || kanal >= kKanaly)
        return;
    // A channel without a signal counts as 0, so orders 5 and 6 then store 0 instead of leaving
    // the old cell.
    const int sygnal = m.sygnal(kanal).value_or(0);
    switch (kod) {
    case 5:
        m.ustawKomorke(Blok(kanal, 9), O24(sygnal));
        break;
    case 20:
        m.ustawKomorke(Blok(kanal, 9), O24(0));
        break;
    case 6:
        // The reference bytes go in as received, without conversion; bytes 2..3 are cleared.
        m.ustawKomorke(Blok(kanal, 2), KomorkaEE{lo, hi, 0, 0});
        m.ustawKomorke(Blok(kanal, 5), O24(sygnal));
        break;
    default:
        break;
    }
}

} // namespace vx::sim
