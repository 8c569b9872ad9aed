// The newer IR board's writers without the window: the ranges that refuse a
// value before the first order, the amplitude's cell, the hypothetical rows,
// the reference X2 of CALIBRATE, and every write road against each fault of
// the simulated analyzer.

#include "macierz_drog_ir.h"

#include "core/utils.h"
#include "irboards/irwriters.h"
#include "ircal/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

using namespace vx;
using irboards::Nastawa;

TEST(NastawyVexlorZakresy, WartosciPrzyjeteIOdrzucone)
{
    // The rows stand on both sides of each limit: DAC 0 to 4095, frequency 4 to 50, one byte for
    // the potentiometer, amplitude up to 8388607, which is 2^23 - 1. Halves go to the even
    // neighbour, so 12.5 gives 12 and 13.5 gives 14. 1e30 does not fit a qint64, so the range has
    // to be checked before the conversion.
    const struct {
        Nastawa n;
        const char* tekst;
        std::optional<qint64> wynik;
    } przypadki[] = {
        {Nastawa::DAC, "4095", 4095},       {Nastawa::DAC, "4096", std::nullopt}, {Nastawa::DAC, "-1", std::nullopt},
        {Nastawa::DAC, "0", 0},             {Nastawa::DAC, "abc", std::nullopt},  {Nastawa::DAC, "", std::nullopt},
        {Nastawa::DAC, "12.5", 12},         {Nastawa::DAC, "13.5", 14},           {Nastawa::Czestotliwosc, "3", std::nullopt},
        {Nastawa::Czestotliwosc, "4", 4},   {Nastawa::Czestotliwosc, "50", 50},   {Nastawa::Czestotliwosc, "51", std::nullopt},
        {Nastawa::Wypelnienie, "255", 255}, {Nastawa::Wypelnienie, "256", std::nullopt},
        {Nastawa::Potencjometr, "0", 0},    {Nastawa::Potencjometr, "256", std::nullopt},
        {Nastawa::Amplituda, "8388607", 8388607}, {Nastawa::Amplituda, "8388608", std::nullopt},
        {Nastawa::Amplituda, "-1", std::nullopt}, {Nastawa::Amplituda, "1e30", std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(irboards::WartoscNastawy(p.n, QLatin1String(p.tekst)), p.wynik) << p.tekst;
}

TEST(NastawyVexlorZakresy, KomorkaAmplitudy)
{
    // The cell holds the amplitude plus 0x800000, low byte first, with a zero fourth byte: 1000 is
    // 0x0003E8, stored as 0x8003E8.
    EXPECT_EQ(irboards::KomorkaAmplitudy(1000), (std::array<quint8, 4>{0xE8, 0x03, 0x80, 0x00}));
    EXPECT_EQ(irboards::KomorkaAmplitudy(0), (std::array<quint8, 4>{0, 0, 0x80, 0}));
    // The largest accepted amplitude fills the three bytes exactly. One more would carry out of
    // them, which is why WartoscNastawy stops at 8388607.
    EXPECT_EQ(irboards::KomorkaAmplitudy(8388607), (std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0}));
}

TEST(PunktyVexlor, DaneHipotetyczne)
{
    // Rows count from 1, and row 1 is the zero point. With unit 0 the step is 500, so row 11 is
    // 5000; with unit 1 below, row 2 is 1 and row 11 is 10.
    const ircal::WierszePunktow ppm = irboards::PodstawDigsVexlor(20, 0);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(ppm(i).Aktywny);
        EXPECT_EQ(ppm(i).Stezenie, QString::number((i - 1) * 500)) << i;
        EXPECT_EQ(ppm(i).X2, QStringLiteral("1 700 000"));
    }
    EXPECT_EQ(ppm(1).X1, QStringLiteral("1 669 675"));
    EXPECT_EQ(ppm(11).X1, QStringLiteral("2 665 375"));
    const ircal::WierszePunktow procent = irboards::PodstawDigsVexlor(400, 1);
    EXPECT_EQ(procent(2).Stezenie, QStringLiteral("1"));
    EXPECT_EQ(procent(11).Stezenie, QStringLiteral("10"));
}

TEST(PunktyVexlor, X2OdniesieniaZPierwszegoWiersza)
{
    // A local state, so the test neither depends on the global one nor changes it.
    ircal::StanIrcal s;
    s.nastawy.gX2Odniesienia = 7;
    ircal::WierszePunktow w = irboards::PodstawDigsVexlor(20, 0);
    // A refused X2 must leave both targets as they were: the marker 7 and the empty rows. The text
    // therefore has to be checked before anything is stored. "12a" shows that a leading number is
    // not enough.
    for (const char* zly : {"------", "", "12a"}) {
        w(1).X2 = QLatin1String(zly);
        EXPECT_FALSE(irboards::PrzygotujPunktyWej(w, s)) << zly;
        EXPECT_EQ(s.nastawy.gX2Odniesienia, 7);
        EXPECT_EQ(s.gPunktyWej, ircal::WierszePunktow{});
    }
    // The blanks between groups of digits are accepted, as the hypothetical rows are written the
    // same way.
    w(1).X2 = QStringLiteral("1 843 200");
    // Only X2 of row 1 is turned into a number. The other texts are copied as they stand, even
    // when they are no numbers.
    w(3).X1 = QStringLiteral("as typed");
    ASSERT_TRUE(irboards::PrzygotujPunktyWej(w, s));
    EXPECT_EQ(s.nastawy.gX2Odniesienia, 1843200);
    EXPECT_EQ(s.gPunktyWej, w);
}

// --- every write road against every fault ------------------------------------

namespace {

// A writer's result as the matrix takes it: never refused (every value here
// is in range), and a failure names the cell it stopped at.
bool Zapisany(const irboards::WynikZapisuVexlor& w)
{
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_FALSE(w.odrzucony);
    if (!w.zapisany) {
        EXPECT_TRUE(w.komorka.has_value());
    }
    return w.zapisany;
}

// The same fixture runs the roads in both modes; each mode is a test of its own so that a failure
// tells which one broke.
class ZapisyVexlorZUsterkami : public test::TestDrogIRZUsterkami {
protected:
    void Macierz(bool bezposrednio)
    {
        // A road is a name, the cell the faults aim at, an optional preparation of the board, the
        // check of what the board must hold, and the write. Values are split low byte first: 4000
        // is 0x0FA0, so A0 and 0F; amplitude 1000000 is 0x0F4240, and with 0x800000 added it is
        // stored as 40 42 8F.
        const std::vector<test::DrogaZapisuIR> drogi = {
            {"lamp DAC", 4, {}, [](const sim::Modul& m) { return m.komorka(4)[0] == 0xA0 && m.komorka(4)[1] == 0x0F; },
             [] { return Zapisany(irboards::ZapiszNastDAC(QStringLiteral("4000"))); }},
            {"frequency", 61, {}, [](const sim::Modul& m) { return m.komorka(61)[0] == 20; },
             [] { return Zapisany(irboards::ZapiszNastFreq(QStringLiteral("20"))); }},
            {"potentiometers", 7, {}, [](const sim::Modul& m) { return m.komorka(7)[0] == 11 && m.komorka(7)[1] == 22; },
             [] { return Zapisany(irboards::ZapiszNastPotencjometru(QStringLiteral("11"), QStringLiteral("22"), 2)); }},
            {"amplitude", 8, {}, [](const sim::Modul& m) { return m.komorka(8) == sim::KomorkaEE{0x40, 0x42, 0x8F, 0}; },
             [] { return Zapisany(irboards::ZapiszNastAmplitudy(0, QStringLiteral("1000000"))); }},
            {"calibration gas", 268, {}, [](const sim::Modul& m) { return m.komorka(268)[1] == 84; },
             [] { return Zapisany(irboards::ZapiszGazKalibracyjny(84)); }},
        };
        // The faults a resend or a late reply gets over still end in success.
        EXPECT_GT(TestDrogIRZUsterkami::Macierz(sim::NowszyModulIR(), drogi, bezposrednio), 0);
    }
};

} // namespace

TEST_F(ZapisyVexlorZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisyVexlorZUsterkami, Bezposrednio) { Macierz(true); }
