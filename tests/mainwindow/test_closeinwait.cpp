// Close (or Cancel) clicked while the window's reading waits for its reply:
// never lost and never carried out inside that wait. The window stays whole
// until the exchange has ended, then closes, stops measuring and says
// nothing. A window whose Close is off while it measures keeps it off.

#include "odczyty_cykliczne.h"

#include "link/state.h"
#include "link/transport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include <string>

using namespace vx;
using namespace vx::test::odczyty;

namespace {

class ZamknieciePodczasOdczytu : public OdczytyCykliczne, public ::testing::WithParamInterface<Wiersz> {
protected:
    void TearDown() override
    {
        przyRamce = nullptr;
        OdczytyCykliczne::TearDown();
    }
};

TEST_P(ZamknieciePodczasOdczytu, ZamykaSiePoWymianie)
{
    const Wiersz& w = GetParam();
    Zaznacz(w.slot);
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    QPointer<QWidget> okno = okna.back().get();
    okno->show();
    // A dialog over a window may read on that window's tick.
    ASSERT_TRUE(KtosMierzy());
    auto* zamknij = okno->findChild<QAbstractButton*>(QLatin1String(w.zamknij));
    ASSERT_NE(zamknij, nullptr) << w.zamknij;
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 4; }));
    if (!zamknij->isEnabled()) {
        // Its Close is off while it measures (as the window is made): nothing
        // to lose.
        EXPECT_TRUE(Mierzy(okno));
        return;
    }
    pudelka.komunikaty.clear();

    // Close is clicked as the next frame goes out, so it lands in that
    // frame's reply wait.
    bool kliknieto = false;
    bool wCzekaniu = false;
    bool otwartePoKliknieciu = false;
    przyRamce = [&] {
        if (kliknieto)
            return;
        kliknieto = true;
        QTimer::singleShot(0, [&] {
            wCzekaniu = link::BiezaceLacze().czeka();
            zamknij->click();
            // Not inside the wait: the code waiting for the reply still has
            // its window.
            otwartePoKliknieciu = okno && okno->isVisible();
        });
    };
    ASSERT_TRUE(test::DoczekajSie([&] { return kliknieto; }));
    ASSERT_TRUE(test::DoczekajSie([&] { return !okno || !okno->isVisible(); })) << "Close was lost";
    EXPECT_TRUE(wCzekaniu) << "the click did not land in a reply wait";
    EXPECT_TRUE(otwartePoKliknieciu) << "closed inside the wait";
    ASSERT_TRUE(test::DoczekajSie([&] { return !link::BiezaceLacze().czeka(); }));
    if (okno) {
        EXPECT_FALSE(Mierzy(okno));
    }
    if (!KtosMierzy()) {
        EXPECT_FALSE(core::stan.gZajety);
    }
    EXPECT_TRUE(pudelka.komunikaty.isEmpty()) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(KazdyOdczyt, ZamknieciePodczasOdczytu, ::testing::ValuesIn(kWiersze),
                         [](const ::testing::TestParamInfo<Wiersz>& i) { return std::string(i.param.nazwa); });

} // namespace
