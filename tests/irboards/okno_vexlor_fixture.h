#pragma once
// Common ground of the newer IR board window's tests: the board with live
// channels and its thermostat behind the simulated CPU at address 3, the
// window loaded with a short tick, and readers of its controls, the orders
// the analyzer took and the message boxes.

#include "../common/okno_modulu_fixture.h"

#include "core/state.h"
#include "core/utils.h"
#include "irboards/ui/sensirvexlor.h"
#include "ircal/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace vx::test {

using irboards::frmSensIR2ch_vexlor;

// The newer board with live channels 0..5, results 0, 2, 3 and its thermostat.
inline sim::Modul PlytaVexlor()
{
    sim::Modul m = sim::NowszyModulIR();
    m.ustawSygnal(0, 512000);
    m.krokiSygnalow[0] = 35;
    m.ustawSygnal(1, 498000);
    m.krokiSygnalow[1] = -20;
    m.ustawSygnal(2, 24000);
    m.ustawSygnal(3, 25000);
    m.ustawSygnal(4, 200000);
    m.ustawSygnal(5, 200001);
    m.ustawWynik(0, 1050, QByteArray("\x40\x9C\x80", 3)); // normalised 40000
    m.ustawWynik(2, 2315);
    m.ustawWynik(3, 2400);
    m.zapiszRam(3, 0, QByteArray("\xD0\x89\x10\x27\x05\x00\x0A\x00\x14\x01", 10));
    m.zapiszRam(3, 10, QByteArray("\x08\x98\x8C", 3));
    m.zapiszRam(3, 29, QByteArray("\xF6\x7F\x0A\x80\xFF\xFF", 6));
    m.zapiszRam(3, 35, QByteArray("\x2C\x81", 2));
    return m;
}

class OknoVexlor : public TestOknaModulu<frmSensIR2ch_vexlor> {
protected:
    void SetUp() override
    {
        TestOknaModulu::SetUp();
        ircal::Resetuj();
        core::stan.gTrybSerwisowy = true;
        plyta = analizator.wstawModul(3, PlytaVexlor());
        link::stan.gModuly[3] = {23, 6};
        Zaznacz(3);
    }
    void TearDown() override
    {
        ZamknijOkno();
        ircal::Resetuj();
        TestOknaModulu::TearDown();
    }

    // Module orders the analyzer took: (code, P1..P6).
    int LiczbaRozkazow(quint8 kod, int p1 = -1, int p3 = -1) const
    {
        int n = 0;
        for (const QByteArray& r : RamkiAnalizatora())
            if (r.size() == 9 && quint8(r[2]) == kod && (p1 < 0 || quint8(r[3]) == p1) && (p3 < 0 || quint8(r[5]) == p3))
                ++n;
        return n;
    }
    QStringList LiniePliku() const
    {
        QFile f(QDir(core::stan.gKatalogDanych).filePath(QStringLiteral("Recording.csv")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    sim::Modul* plyta = nullptr;
};

} // namespace vx::test
