#pragma once
// Common ground of the tests of the main window's configuration commands:
// the main window with the program's windows registered, the simulated
// analyzer behind its port at its real time, and the memory reads it took.

#include "../mainwindow/okno_fixture.h"
#include "mainwindow/ui/openers.h"
#include "symulator_w_czasie.h"
#include "tools/analyzer.h"

namespace vx::test {

class TestPolecenia : public TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        PodlaczSymulatorWCzasie(port, analizator, 1);
        mainwindow::RejestrujOknaProgramu();
    }
    void TearDown() override
    {
        port.ustawResponder(nullptr);
        TestOkna::TearDown();
    }
    // Memory reads (order 3) the analyzer took.
    int Odczyty() const
    {
        int n = 0;
        for (const auto& r : analizator.odebraneRamki())
            n += !r.bajty.isEmpty() && quint8(r.bajty[0]) == 3;
        return n;
    }

    sim::Analizator analizator;
};

} // namespace vx::test
