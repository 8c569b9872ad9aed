#pragma once
// The analog-input board window against the simulated board (slot 4 through
// the CPU, or alone on the line), with the board dialogs registered by name.

#include "temp_fixture.h"

#include "boards/anaboard.h"
#include "boards/ui/sensana.h"
#include "tools/anaprofile.h"

namespace vx::test {

class TestOknaAna : public TestOknaPlytyWSlocie<boards::frmSensAna> {
protected:
    void SetUp() override { Przygotuj(sim::ModulWejscAnalogowych(), 128, true); }

    boards::frmSensAna* Otworz()
    {
        forma = std::make_unique<boards::frmSensAna>();
        forma->Zaladuj();
        return forma.get();
    }
};

} // namespace vx::test
