#pragma once
// Common ground of the IR window tests: the older IR board (with live
// signals that move at every read) behind the simulated CPU at address 3,
// the dialogs registered by name, and a helper that acts on a modal dialog
// from inside its own event loop.

#include "../common/okno_modulu_fixture.h"

#include "core/state.h"
#include "ircal/state.h"
#include "ircal/ui/rangedialog.h"
#include "ircal/ui/sensir2ch.h"
#include "ircal/ui/serialdialog.h"
#include "ircal/ui/zeroshiftdialog.h"
#include "core/ui/windowregistry.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace vx::test {

class TestOknaIR : public TestOknaModulu<ircal::frmSensIR2ch> {
protected:
    void SetUp() override
    {
        TestOknaModulu::SetUp();
        ircal::Resetuj();
        core::stan.gTrybSerwisowy = true;
        plyta = analizator.wstawModul(3, sim::StarszyModulIR());
        plyta->ustawSygnal(0, 1234567);
        plyta->krokiSygnalow[0] = 35;
        plyta->ustawSygnal(1, 1200000);
        plyta->krokiSygnalow[1] = -20;
        plyta->ustawSygnal(9, 412000);
        plyta->ustawWynik(0, 2050, QByteArray("\x60\x01\x92", 3)); // normalised 1180000
        plyta->ustawWynik(9, 2315);
        link::stan.gModuly[3] = {17, 4};
        Zaznacz(3);
        using core::OtwieraczZFabryki;
        core::RejestrujOkno(QStringLiteral("frmZakresIR"),
                                  OtwieraczZFabryki(QStringLiteral("frmZakresIR"), ircal::UtworzFrmZakresIR));
        core::RejestrujOkno(QStringLiteral("frmZeroShift"),
                                  OtwieraczZFabryki(QStringLiteral("frmZeroShift"), ircal::UtworzFrmZeroShift));
        core::RejestrujOkno(QStringLiteral("frmSerialIR"),
                                  OtwieraczZFabryki(QStringLiteral("frmSerialIR"), ircal::UtworzFrmSerialIR));
    }
    void TearDown() override
    {
        ZamknijOkno();
        core::WyrejestrujWszystkieOkna();
        ircal::Resetuj();
        TestOknaModulu::TearDown();
    }

    sim::Modul* plyta = nullptr;
};

} // namespace vx::test
