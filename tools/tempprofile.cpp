/*
 * Builds a temperature board's Modul from a fixed ten-row table, and applies calibration orders to
 * such a board afterwards. Both paths write the same two places, the reference cell at +2 of a
 * channel's block and its zero in RAM, so an order replaces what the builder stored. The Modul
 * holds all the changing state.
 */
#include "tools/tempprofile.h"

#include "tools/boardprofile.h"

namespace vx::sim {

namespace {

constexpr int kKanaly = 10;

using plyta::Blok;

void ZapiszZero(Modul& m, int kanal, int wartosc)
{
    // Zeros lie four bytes apart, so channel 2 lands at 1400 + 8 = 1408.
    plyta::ZapiszRam24(m, kAdresZerTemperatur + 4 * kanal, wartosc, true);
}

struct KanalProfilu {
    int referencja; // uV, or 0.1 ohm on channels 4..7
    int zero;       // uV
    int sygnal;     // live signal, uV
    int krok;
    int druga;      // the board's second value
    int wynik;      // 0.1 degC; no value for rows without a sensor
    int rezystancja; // 0.1 ohm (channels 4..7)
};

// The row index is the channel number. In rows with a resistance, the signal is ten times that
// figure (103940 and 10394), so change both together.
const KanalProfilu kProfil[kKanaly] = {
    {20644, 12, 8210, 3, 1180, 2015, 0},      {20644, -8, 8195, -2, 1177, 2011, 0},
    {12209, 4, 4120, 1, 1092, 1005, 0},       {0, 0, 0, 0, 0, 0, 0},
    {13850, 0, 103940, 11, 2210, 1011, 10394}, {13850, 0, 108080, -7, 2296, 2073, 10808},
    {17584, 0, 138510, 5, 2941, 9990, 13851}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},                    {0, 0, 0, 0, 0, 0, 0},
};

} // namespace

bool JestPlytaTemperatur(quint8 typ) { return typ >= 48 && typ <= 63; }

Modul ModulTemperatur()
{
    Modul m = plyta::PustaPlyta(48, 1, 3);
    m.ustawKomorke(0, KomorkaEE{5, 1, 0, 0}); // board-wide averaging 5 s
    m.ustawKomorke(3, quint32(21040003));
    for (int ch = 0; ch < kKanaly; ++ch) {
        const KanalProfilu& p = kProfil[ch];
        m.ustawKomorke(Blok(ch, 2), plyta::O16(p.referencja));
        m.ustawKomorke(Blok(ch, 12), KomorkaEE{5, 0, 0, 0});
        ZapiszZero(m, ch, p.zero);
        // A row without a sensor measures 0 uV and has no temperature.
        plyta::UstawSygnalKanalu(m, ch, p.sygnal, p.druga, p.krok);
        // Both must be 0 to skip the result; a live channel reading exactly 0 uV still gets one if
        // its temperature is nonzero.
        if (p.sygnal == 0 && p.wynik == 0)
            continue;
        QByteArray dalsze;
        if (ch >= 4 && ch <= 7) {
            // Low byte first: 10394 is 0x289A and goes out as 0x9A, 0x28.
            dalsze.append(char(p.rezystancja & 0xFF));
            dalsze.append(char(p.rezystancja >> 8));
        }
        m.ustawWynik(ch, p.wynik, dalsze);
    }
    return m;
}

void KalibracjaPlytyTemperatur(Modul& m, quint8 kod, quint8 kanal, quint8 lo, quint8 hi)
{
    // The channel is unsigned, so this upper bound alone keeps the zero's address within the ten
    // slots.
    if (!JestPlytaTemperatur(m.typ) || kanal >= kKanaly)
        return;
    switch (kod) {
    case 5:
        // A channel with no signal value gets a zero of 0, the same as removal.
        ZapiszZero(m, kanal, m.sygnal(kanal).value_or(0));
        break;
    case 20:
        ZapiszZero(m, kanal, 0);
        break;
    case 6:
        m.ustawKomorke(Blok(kanal, 2), KomorkaEE{lo, hi, 0, 0});
        break;
    default:
        break;
    }
}

} // namespace vx::sim
