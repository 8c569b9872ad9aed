// The two write roads of this board group (channel settings, averaging
// times) against every fault of the simulated board, once and persistent, on
// the first, a middle and the last cell, through the CPU and direct: no
// success unless the board holds everything wanted.

#include "plyta_fixture.h"

#include "boards/avrtime.h"
#include "boards/channeldialog.h"
#include "boards/state.h"
#include "ircal/state.h"
#include "macierz_usterek.h"

#include <functional>
#include <string>

namespace vx::test {
namespace {

// One write road as data for the matrix: zapis runs a save with fixed values and tells whether it
// claims success, and wPlycie reads the simulated board's cells directly to see whether those
// values are there. The two lambdas of an entry hold the same numbers separately, so a value
// changed in one must be changed in the other.
struct Droga {
    const char* nazwa;
    // Macierz also takes the entry before the chosen one as the preceding cell, so the order
    // within the list matters.
    std::vector<int> komorki; // first, middle, last
    std::function<bool()> zapis;
    std::function<bool(const sim::Modul&)> wPlycie;
};

class ZapisyPlytZUsterkami : public TestPlyty {
protected:
    void SetUp() override
    {
        TestPlyty::SetUp();
        ircal::Resetuj();
    }
    void TearDown() override
    {
        ircal::Resetuj();
        TestPlyty::TearDown();
    }
    void Macierz(bool bezposrednio);
};

void ZapisyPlytZUsterkami::Macierz(bool bezposrednio)
{
    // Range -100 is stored as -100 + 32768 = 0x7F9C, low byte first, hence 9C 7F in cell 369. CO
    // 3000 is 0x0BB8, hence B8 0B in bytes 2 and 3 of cell 20.
    const Droga drogi[] = {
        {"channel settings", {369, 19, 368},
         [] {
             boards::ZapisKanalu z;
             z.kanal = 7;
             z.multi = true;
             z.wartosci = {12, 150, 250, -100, 3000, 2};
             z.jednostka = 1;
             z.gaz = 12;
             return boards::ZapiszNastawyKanalu(z).udany();
         },
         [](const sim::Modul& m) {
             return m.komorka(369) == sim::KomorkaEE{0, 0, 0x9C, 0x7F} && m.komorka(60)[1] == 12 &&
                    m.komorka(18)[2] == 150 && m.komorka(19)[2] == 250 && m.komorka(20)[2] == 0xB8 &&
                    m.komorka(20)[3] == 0x0B && m.komorka(368) == sim::KomorkaEE{12, 0, 1, 2};
         }},
        {"averaging times", {268, 332, 412},
         [] {
             std::array<quint8, 10> czasy{};
             // The times run from 3 to 12, a different one for each channel, so a time written to
             // another channel's cell is noticed. Channel k uses cell 268 + 16 * k: channel 4 is
             // 332 and channel 9 is 412.
             for (int k = 0; k < 10; ++k)
                 czasy[std::size_t(k)] = quint8(k + 3);
             return boards::ZapiszCzasyUsredniania(czasy).udany();
         },
         [](const sim::Modul& m) {
             for (int k = 0; k < 10; ++k)
                 if (m.komorka(268 + 16 * k)[0] != k + 3)
                     return false;
             return true;
         }},
    };
    int sukcesy = 0;
    for (const auto& u : RodzajeUsterek(20, 35, 8, 14))
        for (const int ile : {1, -1})
            for (const Droga& d : drogi)
                for (std::size_t i = 0; i < d.komorki.size(); ++i) {
                    const int komorka = d.komorki[i];
                    const std::string opis = std::string(d.nazwa) + ", cell " + std::to_string(komorka) + ", " +
                                             u.nazwa + (ile == 1 ? " once" : " always") +
                                             (bezposrednio ? ", direct" : ", through the CPU");
                    // A new module for each run, so cells written by the run before cannot satisfy
                    // wPlycie.
                    sim::Modul m;
                    m.typ = 48;
                    // The first cell has no predecessor in the list and stands in for its own.
                    m.usterki = UsterkiPrzebiegu(u, i > 0 ? d.komorki[i - 1] : komorka, komorka, ile, bezposrednio);
                    Wstaw(m, bezposrednio);
                    // The flag is global and outlives a run, so it is cleared before every save.
                    link::stan.gOffLine = false;
                    const bool udany = d.zapis();
                    // Delayed bytes must be through before the board is inspected and removed, so
                    // the wait is twice the delay of the route in use, plus 5.
                    if (u.msPrzezCpu > 0) // late bytes settle
                        Pompuj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5);
                    // Only a claimed success binds the board's contents; a reported failure is
                    // accepted whatever the cells hold.
                    if (udany) {
                        ++sukcesy;
                        EXPECT_TRUE(d.wPlycie(Plyta())) << opis;
                    }
                    // Lasting silence leaves nothing to confirm a write with, so here a failure is
                    // demanded.
                    if (u.rodzaj == sim::RodzajUsterki::Cisza && !u.poSpoznionej && ile == -1) {
                        EXPECT_FALSE(udany) << opis;
                    }
                    // The module is taken out by the route it was put in, before the next run
                    // inserts its own.
                    if (bezposrednio)
                        analizator.usunSamotnyModul();
                    else
                        analizator.usunModul(kAdres);
                }
    // Without one success the check of the board's contents would never have run, and the matrix
    // would pass having shown nothing.
    EXPECT_GT(sukcesy, 0);
}

TEST_F(ZapisyPlytZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisyPlytZUsterkami, Bezposrednio) { Macierz(true); }

} // namespace
} // namespace vx::test
