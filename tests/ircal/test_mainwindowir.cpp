// The older IR window as the main window opens it: the calibration command
// on the IR slot, against the simulated analyzer, and the guard while it is
// open.

#include "../mainwindow/okno_fixture.h"
#include "symulator_w_czasie.h"

#include "core/ui/widgetutils.h"
#include "ircal/state.h"
#include "ircal/ui/sensir2ch.h"
#include "link/connect.h"
#include "mainwindow/ui/openers.h"
#include "tools/irprofile.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>

using namespace vx;

namespace {

class OknoIRZOknaGlownego : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        ircal::Resetuj();
        // The real windows in place of the recording openers.
        core::WyrejestrujWszystkieOkna();
        mainwindow::RejestrujOknaProgramu();
        sim::Modul starszy = sim::StarszyModulIR();
        starszy.ustawSygnal(0, 1234567);
        starszy.ustawSygnal(1, 1200000);
        analizator.wstawModul(3, starszy);
        analizator.wstawModul(4, sim::NowszyModulIR());
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* s : okno->ObszarMDI()->subWindowList())
            s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.ustawResponderKawalkow(nullptr);
        ircal::Resetuj();
        TestOkna::TearDown();
    }

    sim::Analizator analizator;
};

} // namespace

TEST_F(OknoIRZOknaGlownego, KalibracjaNaSlocieIROtwieraOknoStarszejPlyty)
{
    link::Polacz();
    ASSERT_FALSE(link::stan.gOffLine);
    Serwis(true);
    okno->Option1(3)->setChecked(true);
    Wyzwol("mnuKalibracja");

    QWidget* forma = core::ZaladowaneOkno(QStringLiteral("frmSensIR2ch"));
    ASSERT_NE(forma, nullptr) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(forma->parentWidget()), nullptr);
    EXPECT_TRUE(forma->isVisible());
    EXPECT_EQ(forma->findChild<QLineEdit*>(QStringLiteral("Text4"))->text(), QStringLiteral("40"));
    EXPECT_EQ(forma->findChild<QLineEdit*>(QStringLiteral("Text13"))->text(), QStringLiteral("21030417"));
    EXPECT_EQ(forma->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("1 234 567"));
    auto* ir = qobject_cast<ircal::frmSensIR2ch*>(forma);
    ASSERT_NE(ir, nullptr);
    EXPECT_TRUE(ir->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_TRUE(Teksty().isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();

    // While it is open no other slot can be chosen, and no other board window opens.
    EXPECT_FALSE(okno->Option1(4)->isEnabled());
    okno->Option1(4)->setChecked(true);
    Wyzwol("mnuKalibracja");
    EXPECT_EQ(okno->beepy, 1);
    EXPECT_EQ(Teksty().value(0), core::Tekst("TxtMsg_111"));

    // Closed from its frame: unloaded, the flags down.
    qobject_cast<QMdiSubWindow*>(forma->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::FormaZaladowana(QStringLiteral("frmSensIR2ch")));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_FALSE(ircal::stan.gFormaCzujnikaOtwarta);

    // A newer board (type 23) is not this window's.
    komunikaty.komunikaty.clear();
    ASSERT_TRUE(okno->Option1(4)->isEnabled());
    okno->Option1(4)->click();
    Wyzwol("mnuKalibracja");
    EXPECT_FALSE(core::FormaZaladowana(QStringLiteral("frmSensIR2ch")));
}

// The shipped simulator configuration: its older IR board at slot 6 opens
// this window, shows its settings and moves its signals from tick to tick.
TEST_F(OknoIRZOknaGlownego, DostarczonySymulatorMaStarszaPlyteNaSlocie6)
{
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator,
                                         &blad))
        << blad.toStdString();
    link::Polacz();
    ASSERT_FALSE(link::stan.gOffLine);
    Serwis(true);
    ASSERT_TRUE(okno->Option1(6)->isEnabled());
    okno->Option1(6)->setChecked(true);
    Wyzwol("mnuKalibracja");
    auto* ir = qobject_cast<ircal::frmSensIR2ch*>(core::ZaladowaneOkno(QStringLiteral("frmSensIR2ch")));
    ASSERT_NE(ir, nullptr) << Teksty().join(QLatin1Char('|')).toStdString();
    auto pole = [ir](const char* nazwa) { return ir->findChild<QLineEdit*>(QLatin1String(nazwa))->text(); };
    EXPECT_EQ(pole("Text5"), QStringLiteral("10000ppm"));
    EXPECT_EQ(pole("Text13"), QStringLiteral("21030417"));
    EXPECT_EQ(pole("Text18"), QStringLiteral("1 180 000"));
    EXPECT_EQ(pole("Text14"), QStringLiteral("23.15"));
    const QString x1 = pole("Text1");
    ir->Timer1()->setInterval(10);
    ir->Timer1()->start();
    QElapsedTimer t;
    t.start();
    while (pole("Text1") == x1 && t.elapsed() < 2000) {
        QEventLoop petla;
        QTimer::singleShot(5, &petla, &QEventLoop::quit);
        petla.exec();
    }
    EXPECT_NE(pole("Text1"), x1);
    EXPECT_EQ(ir->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("35"));
    EXPECT_TRUE(Teksty().isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
}
