// The multi-sensor board's write roads against every fault the simulated
// analyzer can show, at its real time: once and persistent, on the first and
// the last cell of each road (the manual entry: its last), through the CPU
// and to a board alone on the line. A road reports success only when the
// board holds what it was asked to; a failure names every channel or setting
// that does not.

#include "../common/macierz_usterek.h"
#include "plyta_fixture.h"

#include "boards/multiboard.h"
#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "tools/multiprofile.h"

#include <gtest/gtest.h>

#include <map>

using namespace vx;
namespace m = vx::boards::multi;

namespace {

// Each run puts in a fresh board with its faults, calls one write road, lets the line go quiet,
// then compares the board's own memory with what the road reported. The order Przygotuj, road,
// Uspokoj matters: a check made before Uspokoj could meet bytes still on their way.
class ZapisyMultiZUsterkami : public test::TestPlyty {
protected:
    void SetUp() override
    {
        test::TestPlyty::SetUp();
        // The reply time-outs follow from these ticks, so the times handed to RodzajeUsterek in
        // Macierz have to be reconsidered whenever they change.
        UzyjTikow(5, 1);
    }
    void Macierz(bool bezposrednio);

    std::string Opis(const char* droga, const test::RodzajUsterkiMacierzy& u, int ile, int komorka, bool bezposrednio)
    {
        return std::string(droga) + ", " + u.nazwa + (ile == 1 ? " once" : " always") + ", cell "
               + std::to_string(komorka) + (bezposrednio ? ", direct" : ", via CPU");
    }
    // poprzednia is the cell handled just before the faulted one and komorka the faulted one; ile
    // is 1 for a single fault and -1 for a lasting one. The faults are set on the module before
    // Wstaw, so they are there from the road's first exchange.
    void Przygotuj(const test::RodzajUsterkiMacierzy& u, int poprzednia, int komorka, int ile, bool bezposrednio)
    {
        sim::Modul modul = sim::ModulWielosensorowy();
        modul.usterki = test::UsterkiPrzebiegu(u, poprzednia, komorka, ile, bezposrednio);
        Wstaw(modul, bezposrednio);
        // The link state is global and outlives a run, so it is reset here; otherwise an off-line
        // mark left by one run would carry over into the next.
        link::stan.gOffLine = false;
        core::stan.gZajety = true; // as the window runs them
    }
    void Uspokoj(const test::RodzajUsterkiMacierzy& u, bool bezposrednio)
    {
        core::stan.gZajety = false;
        // Twice the fault's own time plus 5 ms: a fault time of 20 ms would give 45 ms.
        test::Pompuj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5); // late bytes settle
        Plyta().usterki.clear();
    }
};

// For each fault kind and repeat count this makes five runs: one manual entry, two of the O2
// settings, one O2 zero and one channel switch. The checks go one way: a wrong cell must be
// reported, but a road may report failure although the cell took the value, as when only the
// confirmation was lost.
void ZapisyMultiZUsterkami::Macierz(bool bezposrednio)
{
    int sukcesy = 0;
    for (const auto& u : test::RodzajeUsterek(20, 35, 8, 14)) {
        for (const int ile : {1, -1}) {
            // Manual entry: its last cell, every other one written before it.
            for (const int komorka : {405}) {
                const std::string opis = Opis("manual entry", u, ile, komorka, bezposrednio);
                Przygotuj(u, komorka - 1, komorka, ile, bezposrednio);
                std::map<QString, QString> pola;
                // Every field of the plan gets the same text, so the expected value of each entry
                // can be worked out again below from "12" alone.
                for (const auto& w : m::PlanWpisuRecznego())
                    pola[w.pole] = QStringLiteral("12");
                const m::WynikWpisu w = m::ZapiszWpisReczny([&](const QString& p) { return pola[p]; });
                Uspokoj(u, bezposrednio);
                for (const auto& wpis : m::PlanWpisuRecznego()) {
                    const auto v = *m::WartoscWpisu(wpis, QStringLiteral("12"));
                    // Signals take three bytes and the other entries two, so bytes above that
                    // width are left out of the comparison.
                    const quint32 maska = wpis.sygnal ? 0xFFFFFF : 0xFFFF;
                    // RAM is put together low byte first: bytes 01 02 03 give 0x030201. The quint8
                    // casts keep a byte such as 0x83 from being sign-extended into the higher
                    // bits.
                    const quint32 jest = wpis.ram ? quint32(quint8(Plyta().czytajRam(1, wpis.komorka, 3).at(0)))
                                                        | quint32(quint8(Plyta().czytajRam(1, wpis.komorka, 3).at(1))) << 8
                                                        | quint32(quint8(Plyta().czytajRam(1, wpis.komorka, 3).at(2))) << 16
                                                  : Plyta().wartoscKomorki(wpis.komorka);
                    if ((jest & maska) != v) {
                        EXPECT_TRUE(w.niepotwierdzone.contains(wpis.kanal))
                            << opis << ": channel " << wpis.kanal << " (cell " << wpis.komorka << ") not named";
                    }
                }
                if (w.niepotwierdzone.isEmpty())
                    ++sukcesy;
                // "12" is valid input for every field, so no channel may be refused as a bad
                // value, whatever the fault on the line.
                EXPECT_EQ(w.kanalBledu, -1) << opis;
            }
            // O2 settings: cells 336 and 348.
            for (const int komorka : {336, 348}) {
                const std::string opis = Opis("O2 settings", u, ile, komorka, bezposrednio);
                // The cell before 348 is given as 61, not 347, because these settings also write
                // cell 61, far from the other two.
                Przygotuj(u, komorka == 336 ? 335 : 61, komorka, ile, bezposrednio);
                const QStringList nieudane = m::ZapiszNastawyO2({2, 3, 5});
                Uspokoj(u, bezposrednio);
                // The first setting, 2, has to stand in both of the first two bytes of cell 336;
                // one right byte is not enough.
                if (Plyta().komorka(336)[0] != 2 || Plyta().komorka(336)[1] != 2) {
                    EXPECT_TRUE(nieudane.contains(core::Tekst("frmSMul_022"))) << opis;
                }
                // The whole cell is compared, so the three bytes after the 3 have to be zero as
                // well.
                if (Plyta().komorka(61) != sim::KomorkaEE{3, 0, 0, 0}) {
                    EXPECT_TRUE(nieudane.contains(core::Tekst("frmSMul_023"))) << opis;
                }
                if (Plyta().komorka(348)[1] != 5) {
                    EXPECT_TRUE(nieudane.contains(core::Tekst("frmSMul_024"))) << opis;
                }
                if (nieudane.isEmpty())
                    ++sukcesy;
            }
            // The O2 zero, and a channel's type code.
            {
                const std::string opis = Opis("O2 zero", u, ile, 345, bezposrednio);
                Przygotuj(u, 344, 345, ile, bezposrednio);
                const bool ok = m::ZapiszZeroO2({0x67, 0x83, 0x80});
                Uspokoj(u, bezposrednio);
                const sim::KomorkaEE k = Plyta().komorka(345);
                // With a false result nothing is checked, since the cell may rightly hold either
                // the old or the new bytes.
                if (ok) {
                    EXPECT_TRUE(k[0] == 0x67 && k[1] == 0x83 && k[2] == 0x80) << opis;
                    ++sukcesy;
                }
            }
            {
                const std::string opis = Opis("channel off", u, ile, 304, bezposrednio);
                Przygotuj(u, 303, 304, ile, bezposrednio);
                // Writes byte 0 of cell 304, the byte that has to read 255 afterwards if success
                // is reported.
                const bool ok = link::ZapiszIZweryfikujBajtEE(304, 0, m::kKanalWylaczony);
                Uspokoj(u, bezposrednio);
                if (ok) {
                    EXPECT_EQ(Plyta().komorka(304)[0], 255) << opis;
                    ++sukcesy;
                }
            }
        }
    }
    // Without this the test would pass even if every road always reported failure. The count is
    // shared by all roads, so it does not show that each of them succeeded.
    EXPECT_GT(sukcesy, 0);
}

} // namespace

TEST_F(ZapisyMultiZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisyMultiZUsterkami, Bezposrednio) { Macierz(true); }
