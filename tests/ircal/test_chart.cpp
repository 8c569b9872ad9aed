/*
 * Checks the chart of a calibration at two levels: the series and axis ranges computed from the
 * shared model stan, and the window that draws them. Each test fills stan first, because
 * WypelnijWykres, DaneWykresuKalibracji and frmRaport all work from that state. The expected
 * numbers follow from straight-line curves, so they can be recomputed by hand. The last test opens
 * the real window, compares its Qt axes and series with those numbers, then closes it and looks
 * for the stored position.
 */
#include "ircal/chartdata.h"
#include "ircal/ui/chartwindow.h"

#include "ircal_fixture.h"

#include "core/inifile.h"
#include "core/state.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

using namespace vx::ircal;

namespace {

// One flag per series, counted from 0, while seria() counts from 1: flag [1] governs seria(2), the
// computed curve.
constexpr PolaWykresu kWszystkie{true, true, true, true, true, true};

class WykresTest : public vx::test::TestIrcal {
protected:
    // A known calibration: DeltaPPM 8; the computed curve rises to 865000,
    // the active curve read back to 305000, the factory curve to 510000;
    // points 2 and 5 read back as active, points 1, 3, 4 entered.
    static void Kalibracja()
    {
        stan.nastawy.gDeltaPPM = 8;
        for (int r = 0; r < 256; ++r) {
            stan.gTabKal(kKolumnaObliczona, r) = 100000 + 3000 * r;
            stan.gTabKal(kKolumnaAktywna, r) = 50000 + 1000 * r;
            stan.gTabKal(kKolumnaFabryczna, r) = 2000 * r;
        }
        // The three gas/X1 pairs grow by factors 1, 2 and 3, so for the same point a value taken
        // from the wrong pair of fields cannot match.
        for (int p = 1; p <= 11; ++p) {
            stan.gPunktyKal(kPoleGaz, p) = 100 * p;
            stan.gPunktyKal(kPoleX1, p) = 1000 * p;
            stan.gPunktyKal(kPoleGazPlyty, p) = 200 * p;
            stan.gPunktyKal(kPoleX1Plyty, p) = 2000 * p;
            stan.gPunktyKal(kPoleGazFabryczny, p) = 300 * p;
            stan.gPunktyKal(kPoleX1Fabryczny, p) = 3000 * p;
        }
        // Only true is written here, so the flags must start cleared. Points 6 to 11 are set in
        // neither kind and must stay out of the point series.
        for (int p : {1, 3, 4})
            stan.gAktywnePunkty(kRodzajObliczany, p) = true;
        for (int p : {2, 5})
            stan.gAktywnePunkty(kRodzajPlyty, p) = true;
    }
};

TEST_F(WykresTest, SerieIOsieZnanejKalibracji)
{
    Kalibracja();
    const DaneWykresu d = WypelnijWykres(kWszystkie);
    // Kalibracja leaves the gas column alone; WypelnijWykres fills it in stan as row times
    // DeltaPPM.
    for (int r = 0; r < 256; ++r)
        ASSERT_EQ(stan.gTabKal(kKolumnaGaz, r), 8 * r);

    ASSERT_EQ(d.seria(1).punkty.size(), 256);
    // Row 10 lies at gas 10 * 8 = 80 and active value 50000 + 10 * 1000 = 60000.
    EXPECT_EQ(d.seria(1).punkty.at(10), QPointF(80, 60000));
    EXPECT_EQ(d.seria(2).punkty.at(255), QPointF(2040, 865000));
    EXPECT_EQ(d.seria(5).punkty.at(1), QPointF(8, 2000));
    EXPECT_EQ(d.seria(3).punkty, (QList<QPointF>{{400, 4000}, {1000, 10000}}));
    EXPECT_EQ(d.seria(4).punkty, (QList<QPointF>{{100, 1000}, {300, 3000}, {400, 4000}}));
    // The factory points follow the flags of the points read back.
    EXPECT_EQ(d.seria(6).punkty, (QList<QPointF>{{600, 6000}, {1500, 15000}}));

    EXPECT_EQ(d.osX.minimum, 0);
    EXPECT_EQ(d.osX.maksimum, 2000);
    EXPECT_EQ(d.osX.podzialyGlowne, 5);
    EXPECT_EQ(d.osX.podzialyPomocnicze, 5);
    EXPECT_EQ(d.osX.tytul, QStringLiteral("[ppm]"));
    EXPECT_EQ(d.osY.minimum, 0);
    // The highest shown value, 865000, goes up to the next 100000; 18 main divisions make 50000
    // each.
    EXPECT_EQ(d.osY.maksimum, 900000);
    EXPECT_EQ(d.osY.podzialyGlowne, 18);
    EXPECT_EQ(d.osY.podzialyPomocnicze, 2);
    EXPECT_EQ(d.osY.tytul, QStringLiteral("[uVolts]"));

    // Only the boxes decide the vertical scale: without the computed curve
    // the factory curve (510000) is the highest.
    PolaWykresu bezObliczonej = kWszystkie;
    bezObliczonej[1] = false;
    const DaneWykresu e = DaneWykresuKalibracji(stan, bezObliczonej);
    EXPECT_FALSE(e.seria(2).widoczna);
    EXPECT_TRUE(e.seria(5).widoczna);
    EXPECT_EQ(e.osY.maksimum, 600000);
    EXPECT_EQ(e.osY.podzialyGlowne, 12);
}

TEST_F(WykresTest, SkalaPionowa)
{
    struct Przypadek {
        qint32 najwyzsza;
        qint32 najnizsza;
        bool wlaczona;
        double minimum;
        double maksimum;
        int glowne;
        int pomocnicze;
    };
    // Main divisions stay 50000 wide: -100000 to 300000 gives 8. Minor ones get coarser as the
    // range grows: 5000 at 200000, 10000 from 300000 to 500000, 25000 at 900000.
    const Przypadek przypadki[] = {
        {0, 0, false, 0, 1100000, 22, 2},            // nothing shown
        {850000, 30000, true, 0, 900000, 18, 2},
        {250000, 30000, true, 0, 300000, 6, 5},
        {199999, 30000, true, 0, 200000, 4, 10},
        {300000, 30000, true, 0, 400000, 8, 5},      // always strictly above
        {250000, -5000, true, -100000, 300000, 8, 5}, // the bottom never above the lowest point
        {250000, -150000, true, -200000, 300000, 10, 5},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.najwyzsza);
        vx::ircal::Resetuj();
        stan.nastawy.gDeltaPPM = 8;
        // A level curve with its extremes in rows 100 and 101 shows that the whole column is
        // searched, not just its ends.
        for (int r = 0; r < 256; ++r)
            stan.gTabKal(kKolumnaObliczona, r) = 30000;
        stan.gTabKal(kKolumnaObliczona, 100) = p.najwyzsza;
        stan.gTabKal(kKolumnaObliczona, 101) = p.najnizsza;
        PolaWykresu pola{};
        pola[1] = p.wlaczona;
        const DaneWykresu d = DaneWykresuKalibracji(stan, pola);
        EXPECT_EQ(d.osY.minimum, p.minimum);
        EXPECT_EQ(d.osY.maksimum, p.maksimum);
        EXPECT_EQ(d.osY.podzialyGlowne, p.glowne);
        EXPECT_EQ(d.osY.podzialyPomocnicze, p.pomocnicze);
    }
}

TEST_F(WykresTest, OknoRysujeSzescSeriiIOsieZDanych)
{
    Kalibracja();
    stan.nastawy.gDataKalibracji = QDate(2026, 12, 13);
    // Zaladowana only reports the window and does not create it; Forma does.
    ASSERT_EQ(frmRaport::Zaladowana(), nullptr);
    frmRaport* okno = frmRaport::Forma();
    ASSERT_EQ(frmRaport::Zaladowana(), okno);
    okno->show();

    QChart* wykres = okno->Wykres();
    ASSERT_EQ(wykres->series().size(), 6);
    auto* osX = qobject_cast<QValueAxis*>(wykres->axes(Qt::Horizontal).value(0));
    auto* osY = qobject_cast<QValueAxis*>(wykres->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(osX && osY);
    EXPECT_EQ(osX->min(), 0);
    EXPECT_EQ(osX->max(), 2000);
    // Qt counts ticks, not divisions: 5 divisions need 6 ticks, and 2 minor divisions need 1 minor
    // tick between them.
    EXPECT_EQ(osX->tickCount(), 6);
    EXPECT_EQ(osY->max(), 900000);
    EXPECT_EQ(osY->tickCount(), 19);
    EXPECT_EQ(osY->minorTickCount(), 1);
    EXPECT_EQ(osY->titleText(), QStringLiteral("[uVolts]"));
    for (int i : {2, 3, 5}) { // the point sets carry marker images
        auto* punkty = qobject_cast<QScatterSeries*>(wykres->series().at(i));
        ASSERT_TRUE(punkty);
        EXPECT_FALSE(punkty->lightMarker().isNull());
        EXPECT_EQ(punkty->count(), okno->Dane().serie.at(static_cast<size_t>(i)).punkty.size());
    }

    // Unticking a box redraws and rescales without that series.
    okno->Check1(2)->setChecked(false);
    // Check1 counts from 1 and series() from 0, so both mean the computed curve. With it hidden,
    // the factory peak of 510000 sets the top.
    EXPECT_FALSE(wykres->series().at(1)->isVisible());
    EXPECT_EQ(osY->max(), 600000);

    // Closing stores the position and unloads the window.
    okno->move(40, 30);
    okno->close();
    delete okno;
    EXPECT_EQ(frmRaport::Zaladowana(), nullptr);
    vx::core::INIfiles ini;
    ini.Path = vx::core::PlikUstawien();
    ini.Section = QStringLiteral("StartUpPosition");
    ini.Key = QStringLiteral("frmRaportTop");
    // Any stored value passes; the exact position is not compared.
    EXPECT_FALSE(ini.Value().isEmpty());
}

} // namespace
