// The trace window: tracing while loaded, the live pane fed by the
// transport, snapshots, clearing, the width toggle and unloading.

#include "lacze_fixture.h"
#include "link/trace.h"
#include "link/ui/tracewindow.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vx;
using link::frmDebugRX;
using Reakcja = link::PortTestowy::Reakcja;
using test::Bajty;

// Both the loaded form and the trace outlive a single test, since they are reached through static
// or free functions, so each test starts with the trace reset and ends with the form deleted and
// the trace reset again.
class OknoSledzenia : public test::TestLacza {
protected:
    void SetUp() override
    {
        test::TestLacza::SetUp();
        link::ResetujSledzenie();
    }
    void TearDown() override
    {
        // Zaladowana() returns null after a test has closed its window, and deleting null does
        // nothing, so this serves tests that end with or without a window.
        delete frmDebugRX::Zaladowana();
        link::ResetujSledzenie();
        test::TestLacza::TearDown();
    }

    // One CPU identification exchange through the installed transport.
    void Wymiana()
    {
        // The reply is queued before the order because the write consumes it. 18 and 0x12 are the
        // same byte, so the trace, which prints hex without padding, shows "12 12".
        port.dodaj(Reakcja::Od(Bajty({9, 0, 18, 0x12, 0, 0, 0})));
        // Address 0 sends the code and six parameters with no routing prefix: seven bytes, hence
        // TX(7).
        ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(link::OdbierzOdpowiedz(7).size(), 7);
    }
};

TEST_F(OknoSledzenia, ZaladowaneSledziIPokazujeRuch)
{
    // Closed: no tracing at all.
    Wymiana();
    EXPECT_FALSE(link::stan.gSledzenie);
    EXPECT_TRUE(sledzenie.nadane.isEmpty());
    EXPECT_TRUE(link::Sledzenie().tekst().isEmpty());

    frmDebugRX* f = frmDebugRX::Pokaz();
    ASSERT_EQ(frmDebugRX::Zaladowana(), f);
    EXPECT_EQ(f->objectName(), QStringLiteral("frmDebugRX"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Debug RX"));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(link::stan.gSledzenie);

    Wymiana();
    // Newest lines stand on top, so the reply precedes the order that caused it. Both lines of one
    // exchange carry the same marker.
    EXPECT_EQ(f->txtDebug(0)->toPlainText(), QStringLiteral("*RX(7)   9 0 12 12 0 0 0 \n"
                                                            "*TX(7)   9 0 0 0 0 0 0 \n"));
    // The transport's own receiver was replaced by the window's trace.
    EXPECT_TRUE(sledzenie.nadane.isEmpty());
}

TEST_F(OknoSledzenia, MigawkiICzyszczenie)
{
    frmDebugRX* f = frmDebugRX::Pokaz();
    Wymiana();
    const QString zywy = f->txtDebug(0)->toPlainText();
    ASSERT_FALSE(zywy.isEmpty());

    // The button indexes differ: Command3(k) copies the live pane into txtDebug(k + 1), while
    // Command1(k) clears txtDebug(k) itself.
    f->Command3(1)->click(); // "Snap" in "Copy #2"
    EXPECT_EQ(f->txtDebug(2)->toPlainText(), zywy);
    EXPECT_TRUE(f->txtDebug(1)->toPlainText().isEmpty());
    f->Command3(0)->click();
    EXPECT_EQ(f->txtDebug(1)->toPlainText(), zywy);

    f->Command1(0)->click(); // "Clear" of the live pane empties only it
    EXPECT_TRUE(f->txtDebug(0)->toPlainText().isEmpty());
    EXPECT_EQ(f->txtDebug(1)->toPlainText(), zywy);
    EXPECT_EQ(f->txtDebug(2)->toPlainText(), zywy);

    // The next line starts a fresh pane, the cleared text does not return.
    Wymiana();
    // Clearing does not restart the marker: this is the second traced exchange, so it has no "*".
    EXPECT_EQ(f->txtDebug(0)->toPlainText(), QStringLiteral("RX(7)   9 0 12 12 0 0 0 \n"
                                                            "TX(7)   9 0 0 0 0 0 0 \n"));
    f->Command1(2)->click();
    EXPECT_TRUE(f->txtDebug(2)->toPlainText().isEmpty());
    EXPECT_EQ(f->txtDebug(1)->toPlainText(), zywy);
}

TEST_F(OknoSledzenia, PrzelacznikSzerokosci)
{
    frmDebugRX* f = frmDebugRX::Pokaz();
    // Loaded narrow, the snapshot panes out of view.
    EXPECT_FALSE(f->Szeroka());
    EXPECT_EQ(f->Command2()->text(), QStringLiteral("More>>"));
    EXPECT_TRUE(f->Frame(0)->isVisible());
    EXPECT_FALSE(f->Frame(1)->isVisible());
    EXPECT_FALSE(f->Frame(2)->isVisible());
    // Kept as the baseline, because the second click must restore exactly this width.
    const int waska = f->width();

    f->Command2()->click();
    EXPECT_TRUE(f->Szeroka());
    EXPECT_EQ(f->Command2()->text(), QStringLiteral("<<Less"));
    EXPECT_TRUE(f->Frame(1)->isVisible());
    EXPECT_TRUE(f->Frame(2)->isVisible());
    EXPECT_GT(f->width(), waska);

    f->Command2()->click();
    EXPECT_EQ(f->Command2()->text(), QStringLiteral("More>>"));
    EXPECT_FALSE(f->Frame(1)->isVisible());
    EXPECT_EQ(f->width(), waska);
}

TEST_F(OknoSledzenia, ZamkniecieKonczySledzenieIPonowneOtwarciePuste)
{
    frmDebugRX* f = frmDebugRX::Pokaz();
    Wymiana();
    f->Command2()->click();
    f->Command3(0)->click();
    ASSERT_FALSE(f->txtDebug(1)->toPlainText().isEmpty());

    f->close();
    EXPECT_FALSE(link::stan.gSledzenie);
    EXPECT_EQ(frmDebugRX::Zaladowana(), nullptr);
    // The text is compared with its state after closing, not with an empty string, so only a
    // change caused by the untraced exchange fails the test.
    const QString poZamknieciu = link::Sledzenie().tekst();
    Wymiana(); // not traced
    EXPECT_EQ(link::Sledzenie().tekst(), poZamknieciu);

    frmDebugRX* g = frmDebugRX::Pokaz();
    EXPECT_TRUE(link::stan.gSledzenie);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(g->txtDebug(k)->toPlainText().isEmpty()) << k;
    // The marker goes on alternating across openings: the first exchange had
    // "*", so this one has none.
    Wymiana();
    // The exchange made while closed does not flip the marker. Had it counted, this would be the
    // third and start with "*RX(7)".
    EXPECT_TRUE(g->txtDebug(0)->toPlainText().startsWith(QStringLiteral("RX(7)"))) << g->txtDebug(0)->toPlainText().toStdString();
}

TEST_F(OknoSledzenia, TikiBezczynnosciDajaPustaLinie)
{
    frmDebugRX* f = frmDebugRX::Forma(nullptr, 1);
    f->show();
    Wymiana();
    test::Pompuj(40);
    // Guards the check below: the idle count must have passed 1 before the second exchange.
    EXPECT_GT(link::Sledzenie().gTikiBezczynnosci, 1);
    Wymiana();
    // Neither line has "*", so both belong to the second exchange: the blank line sits directly
    // above its TX line, not between the two exchanges.
    EXPECT_TRUE(f->txtDebug(0)->toPlainText().startsWith(QStringLiteral("RX(7)   9 0 12 12 0 0 0 \n"
                                                                          "\n"
                                                                          "TX(7)")))
        << f->txtDebug(0)->toPlainText().toStdString();
}
