#pragma once
// The temperature board window against the simulated board (slot 4 through
// the CPU, or alone on the line), with the board dialogs registered by name.

#include "okno_plyty_fixture.h"

#include "boards/ui/boardwindow.h"
#include "boards/ui/openers.h"
#include "boards/ui/senstemp.h"
#include "core/state.h"
#include "ircal/state.h"
#include "ircal/ui/serialdialog.h"
#include "core/ui/windowregistry.h"
#include "tools/boardprofile.h"
#include "tools/tempprofile.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>

namespace vx::test {

// A board window whose board sits at slot 4 (or alone on the line) as the
// CPU lists it by `typ`, with the board dialogs registered by name.
template <typename Okno>
class TestOknaPlytyWSlocie : public TestOknaPlyty<Okno> {
protected:
    void Przygotuj(const sim::Modul& m, quint8 typ, bool zSerialIR)
    {
        TestPlyty::SetUp();
        ircal::Resetuj();
        this->Wstaw(m);
        link::stan.gModuly[TestPlyty::kAdres] = {typ, 0};
        boards::RejestrujOknaPlyt();
        if (zSerialIR)
            core::RejestrujOkno(QStringLiteral("frmSerialIR"),
                                      core::OtwieraczZFabryki(QStringLiteral("frmSerialIR"), ircal::UtworzFrmSerialIR));
    }
    void TearDown() override
    {
        this->ZamknijOkno();
        core::WyrejestrujWszystkieOkna();
        ircal::Resetuj();
        TestOknaPlyty<Okno>::TearDown();
    }
    // Measuring stopped: the commands are on.
    void Zatrzymaj()
    {
        if (this->forma->Timer1()->isActive())
            this->forma->Command4_Click();
    }
};

class TestOknaTemp : public TestOknaPlytyWSlocie<boards::frmSensTemp> {
protected:
    void SetUp() override { Przygotuj(sim::ModulTemperatur(), 48, true); }

    boards::frmSensTemp* Otworz()
    {
        forma = std::make_unique<boards::frmSensTemp>();
        forma->Form_Load();
        return forma.get();
    }
    // The board's RAM zero of a channel as a 24-bit value.
    void UstawZero(int kanal, int wartosc)
    {
        sim::plyta::ZapiszRam24(Plyta(), sim::kAdresZerTemperatur + 4 * kanal, wartosc, false);
    }

};

} // namespace vx::test
