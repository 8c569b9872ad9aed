// The writes of the gas-type, divider and NTC dialogs against every fault of
// the simulated analyzer: success only when the board holds what was wanted.
// The rounder1 and decimal-point writers share the divider's and the unit's
// roads.

#include "macierz_drog_ir.h"

#include "irboards/irparams.h"
#include "irboards/ntccalib.h"
#include "tools/irprofile.h"

using namespace vx;
using namespace vx::irboards;
using test::DrogaZapisuIR;

namespace {

class ZapisyParametrowIRZUsterkami : public test::TestDrogIRZUsterkami {
protected:
    void Macierz(bool bezposrednio)
    {
        // The NTC sequences as the forms run them, with their checks.
        const auto domyslne = [] {
            BrakiNTC b = ZapiszDomyslneNTC(kNTC1);
            RozkazPustyNTC(b);
            SprawdzDomyslneNTC(CzytajNastawyNTC(kNTC1), b, kNTC1);
            return b.puste();
        };
        const auto typ = [] {
            BrakiNTC b = ZapiszTypNTC(kNTC1, 1);
            SprawdzTypNTC(CzytajNastawyNTC(kNTC1), 1, b, kNTC1);
            return b.puste();
        };
        const std::vector<DrogaZapisuIR> drogi = {
            {"gas type", 256, {}, [](const sim::Modul& m) { return m.komorka(256)[0] == 5; },
             [] { return ZapiszTypGazuDoEEPROM(5); }},
            {"divider", 15, {}, [](const sim::Modul& m) { return m.komorka(15)[0] == 232 && m.komorka(15)[1] == 3; },
             [] { return ZapiszDividerDoEEPROM(1000); }},
            {"unit", 256, {}, [](const sim::Modul& m) { return m.komorka(256)[2] == 0; },
             [] { return ZapiszUnitDoEEPROM(0); }},
            {"NTC defaults", 290, [](sim::Modul& m) { m.ustawKomorke(290, sim::KomorkaEE{1, 2, 3, 4}); },
             [](const sim::Modul& m) {
                 return m.komorka(290) == sim::KomorkaEE{140, 138, 0, 0} && m.komorka(293) == sim::KomorkaEE{96, 61, 136, 0};
             },
             domyslne},
            {"NTC type", 288, {}, [](const sim::Modul& m) { return m.komorka(288)[1] == 1; }, typ},
            {"NTC zero", 297, [](sim::Modul& m) { m.ustawKomorke(297, sim::KomorkaEE{1, 2, 3, 4}); },
             [](const sim::Modul& m) { return m.komorka(297) == sim::KomorkaEE{0, 0, 0, 0}; },
             [] { return KalibrujKanalNTC(kNTC1, 2700, false).puste(); }},
        };
        const int sukcesy = TestDrogIRZUsterkami::Macierz(sim::NowszyModulIR(), drogi, bezposrednio);
        // The faults a resend or a late reply gets over still end in success.
        EXPECT_GT(sukcesy, 0);
    }
};

TEST_F(ZapisyParametrowIRZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisyParametrowIRZUsterkami, Bezposrednio) { Macierz(true); }

} // namespace
