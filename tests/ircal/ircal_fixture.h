#pragma once
// Common ground of the IR calibration tests: core and calibration state
// reset, message boxes recorded, and each message key's text equal to the
// key so a test sees which keys a box was built from.

#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include "core/state.h"
#include "ircal/state.h"

#include <QString>

#include <initializer_list>
#include <tuple>

namespace vx::test {

class TestIrcal : public TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ircal::Resetuj();
        for (const char* rodzina : {"TxtMsg_0", "TxtMsg_p_0"})
            for (int n = 30; n <= 75; ++n) {
                const QString klucz = QString::fromLatin1(rodzina) + QString::number(n).right(2);
                core::stan.gTeksty.dodaj(klucz, klucz);
            }
    }
    void TearDown() override
    {
        ircal::Resetuj();
        TestRdzenia::TearDown();
    }

    RejestratorKomunikatow m_komunikaty;
};

// One typed row: tick, gas, X1, X2.
using Wiersz = std::tuple<bool, const char*, const char*, const char*>;

// Rows 1.. from the list; the rest unticked and empty.
inline ircal::WierszePunktow Wiersze(std::initializer_list<Wiersz> lista)
{
    ircal::WierszePunktow w;
    int i = 1;
    for (const auto& [aktywny, gaz, x1, x2] : lista) {
        w(i) = ircal::PunktWej{aktywny, QString::fromLatin1(gaz), QString::fromLatin1(x1), QString::fromLatin1(x2)};
        ++i;
    }
    return w;
}

} // namespace vx::test
