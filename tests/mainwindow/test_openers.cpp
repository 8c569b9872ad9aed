#include "core/ui/aboutbox.h"
#include "core/ui/widgetutils.h"
#include "link/ui/tracewindow.h"
#include "mainwindow/ui/openers.h"
#include "okno_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

using namespace vx;
using mainwindow::OtwieraczOknaDla;

class OknaProgramu : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        // The real windows in place of the recording openers.
        mainwindow::WyrejestrujWszystkieOkna();
        mainwindow::RejestrujOknaProgramu();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != okno.get() && w->isVisible())
                w->close();
        TestOkna::TearDown();
    }
};

TEST_F(OknaProgramu, KazdeZbudowaneOknoMaOtwieracz)
{
    for (const char* nazwa :
         {"frmProperties", "frmDebugRX", "frmAbout", "frmFlashEE", "frmRestoreFactory", "frmRaportROM"})
        EXPECT_TRUE(static_cast<bool>(OtwieraczOknaDla(QString::fromLatin1(nazwa)))) << nazwa;
}

TEST_F(OknaProgramu, MenuOtwieraSledzenieIOknoInformacji)
{
    Serwis(true);
    Wyzwol("mnuRX");
    EXPECT_TRUE(core::FormaZaladowana(QStringLiteral("frmDebugRX")));
    EXPECT_TRUE(link::stan.gSledzenie);

    Wyzwol("mnuO");
    ASSERT_TRUE(core::FormaZaladowana(QStringLiteral("frmAbout")));
    const core::frmAbout* informacja = core::frmAbout::Pokaz(QString());
    ASSERT_NE(informacja, nullptr);
    Wyzwol("mnuO");
    EXPECT_TRUE(informacja->Label3()->text().endsWith(QStringLiteral("kavra 2007")));
}

TEST_F(OknaProgramu, ObrazEEOtwieraSieJakoOknoPotomne)
{
    Serwis(true);
    okno->Option1(3)->setEnabled(true);
    okno->Option1(3)->setChecked(true);
    Wyzwol("mnuFlashEE");
    ASSERT_TRUE(core::FormaZaladowana(QStringLiteral("frmFlashEE")));
    bool wObszarze = false;
    for (QMdiSubWindow* podokno : okno->ObszarMDI()->subWindowList())
        wObszarze = wObszarze || (podokno->widget() && podokno->widget()->objectName() == QLatin1String("frmFlashEE"));
    EXPECT_TRUE(wObszarze);
}
