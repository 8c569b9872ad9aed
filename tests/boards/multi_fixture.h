#pragma once
// The multi-sensor board window and its O2 correction against the simulated
// board (slot 4 through the CPU, or alone on the line), with the board
// dialogs registered by name.

#include "temp_fixture.h"

#include "boards/multiboard.h"
#include "boards/ui/o2correction.h"
#include "boards/ui/sensmulti.h"
#include "tools/multiprofile.h"

#include <QCheckBox>
#include <QComboBox>

namespace vx::test {

class TestOknaMulti : public TestOknaPlytyWSlocie<boards::frmSensMulti> {
protected:
    void SetUp() override { Przygotuj(sim::ModulWielosensorowy(), 112, false); }
    void TearDown() override
    {
        core::stan.gTrybSerwisowy = false;
        TestOknaPlytyWSlocie::TearDown();
    }

    boards::frmSensMulti* Otworz()
    {
        forma = std::make_unique<boards::frmSensMulti>();
        forma->Form_Load();
        return forma.get();
    }
    // Open and stopped, with the frames of the opening forgotten.
    boards::frmSensMulti* OtworzZatrzymane()
    {
        Otworz();
        Zatrzymaj();
        analizator.wyczyscHistorie();
        return forma.get();
    }
    QCheckBox* Kratka(int kanal) const
    {
        return forma->findChild<QCheckBox*>(QStringLiteral("Check1(%1)").arg(kanal));
    }
    QComboBox* Lista(const char* nazwa) const { return forma->findChild<QComboBox*>(QLatin1String(nazwa)); }
    // The frames of one order code.
    QList<RamkaModulu> RamkiRozkazu(int kod) const
    {
        QList<RamkaModulu> r;
        for (const auto& f : Ramki())
            if (f.kod == kod)
                r.append(f);
        return r;
    }
    static QByteArray P(std::initializer_list<int> bajty)
    {
        QByteArray b;
        for (int x : bajty)
            b.append(char(x));
        return b;
    }
};

} // namespace vx::test
