// Every window and dialog with a cyclic reading, measuring on the simulated
// analyzer of resources/simulator.json: the analyzer falls silent and its
// port goes away in the middle of a reading. Exactly one box, opened after
// every reading had stopped, measuring off (as its Stop command leaves it),
// the main window told the link is down; then the analyzer comes back and the
// window's Start (a dialog without one: the dialog opened again) measures
// again without a second box.

#include "odczyty_cykliczne.h"

#include "core/state.h"
#include "link/state.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace vx;
using namespace vx::test::odczyty;

namespace {

// A row, and whether the port goes with the analyzer (a USB adapter pulled, a
// simulator killed) or stays open on a silent line (the analyzer switched off).
using Przypadek = std::tuple<Wiersz, bool>;

class UtrataLacza : public OdczytyCykliczne, public ::testing::WithParamInterface<Przypadek> {};

TEST_P(UtrataLacza, JednoPudelkoPomiarZatrzymanyStartMierzyZnow)
{
    const Wiersz& w = std::get<0>(GetParam());
    portZnika = std::get<1>(GetParam());
    Zaznacz(w.slot);
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    ASSERT_TRUE(KtosMierzy());

    // Measuring for a few ticks, every answer in.
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
    pudelka.komunikaty.clear();
    pudelka.mierzylPrzyPudelku.clear();

    // The analyzer goes in the middle of a reading.
    const int odswiezenia = okno.odswiezenia;
    wylacz = true;
    ASSERT_TRUE(test::DoczekajSie([&] { return !pudelka.komunikaty.isEmpty() && !KtosMierzy(); }));
    EXPECT_TRUE(wylaczony);
    ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(pudelka.mierzylPrzyPudelku, QList<bool>{false});
    const core::Komunikat& k = pudelka.komunikaty[0];
    if (w.wlasnyKomunikat) {
        EXPECT_TRUE(k.tekst.startsWith(QLatin1String(w.wlasnyKomunikat))) << k.tekst.toStdString();
    } else {
        EXPECT_TRUE(k.tekst.startsWith(core::Tekst("TxtLink_010"))) << k.tekst.toStdString();
        EXPECT_EQ(k.tytul, core::Tekst("TxtLink_011"));
    }
    // Measuring is off everywhere, as Stop leaves it, so no tick can bring
    // another box; the main window shows the link down.
    for (const auto& o : okna)
        EXPECT_FALSE(Mierzy(o.get())) << o->objectName().toStdString();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_GT(okno.odswiezenia, odswiezenia);

    // The analyzer back: Start measures again, and no box comes of it (a
    // dialog opened again may show what its load finds, as at the first open).
    wylacz = false;
    port.otwieralny = true;
    QWidget* znow = w.start(*this);
    ASSERT_NE(znow, nullptr);
    EXPECT_TRUE(Mierzy(znow));
    const qsizetype poStarcie = Ramki();
    const qsizetype pudelkaPoStarcie = pudelka.komunikaty.size();
    EXPECT_TRUE(test::DoczekajSie([&] { return Ramki() >= poStarcie + 6 && !link::stan.gOffLine; }));
    EXPECT_TRUE(Mierzy(znow));
    EXPECT_EQ(pudelka.komunikaty.size(), pudelkaPoStarcie)
        << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    for (qsizetype i = 1; i < pudelka.komunikaty.size(); ++i)
        EXPECT_FALSE(pudelka.komunikaty[i].tytul == k.tytul || pudelka.komunikaty[i].tekst.startsWith(k.tekst.left(20)))
            << pudelka.komunikaty[i].tekst.toStdString();
}

// Start pressed while the analyzer is still gone after the "Link lost" box:
// one box says the analyzer does not answer (or, for a Start that reconnects
// first, the connect's own), and measuring stays off; nothing runs a tick
// that stops without a word.
TEST_P(UtrataLacza, StartBezAnalizatoraJednoPudelkoPomiarWylaczony)
{
    const Wiersz& w = std::get<0>(GetParam());
    portZnika = std::get<1>(GetParam());
    Zaznacz(w.slot);
    w.otworz(*this);
    ASSERT_TRUE(KtosMierzy());
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
    wylacz = true;
    ASSERT_TRUE(test::DoczekajSie([&] { return !pudelka.komunikaty.isEmpty() && !KtosMierzy(); }));
    pudelka.komunikaty.clear();
    pudelka.mierzylPrzyPudelku.clear();

    QWidget* znow = w.start(*this);
    ASSERT_NE(znow, nullptr);
    // The box comes with the stop, in the same tick (or before it, from a
    // Start that reconnects first).
    ASSERT_TRUE(test::DoczekajSie([&] { return !KtosMierzy(); }));
    ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(pudelka.mierzylPrzyPudelku, QList<bool>{false});
    const QString& tekst = pudelka.komunikaty[0].tekst;
    EXPECT_TRUE(tekst.startsWith(core::Tekst("TxtLink_012")) || tekst.startsWith(core::Tekst("TxtMsg_130"))
                || (w.wlasnyKomunikat && tekst.startsWith(QLatin1String(w.wlasnyKomunikat))))
        << tekst.toStdString();
    for (const auto& o : okna)
        EXPECT_FALSE(Mierzy(o.get())) << o->objectName().toStdString();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(link::stan.gOffLine);
}

// The analyzer gone before the window opens (switched off after the scan):
// the opening's reads run quiet and each window or dialog opened says so in
// one box, never one per read; nothing measures afterwards.
TEST_P(UtrataLacza, OtwarcieBezAnalizatoraJednoPudelkoNaOkno)
{
    const Wiersz& w = std::get<0>(GetParam());
    portZnika = std::get<1>(GetParam());
    Zaznacz(w.slot);
    wylacz = true;
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    ASSERT_TRUE(test::DoczekajSie([&] { return !KtosMierzy(); }));
    // At most one box for each window opened (a dialog that reads nothing as
    // it opens adds none); a row that saves in its dialog adds that save's own.
    const bool zapis = std::string(w.nazwa).find("AfterSave") != std::string::npos;
    EXPECT_GE(pudelka.komunikaty.size(), 1);
    EXPECT_LE(pudelka.komunikaty.size(), qsizetype(okna.size()) + (zapis ? 1 : 0))
        << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(link::stan.gOffLine);
}

INSTANTIATE_TEST_SUITE_P(KazdyOdczytCykliczny, UtrataLacza,
                         ::testing::Combine(::testing::ValuesIn(kWiersze), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Przypadek>& i) {
                             return std::string(std::get<0>(i.param).nazwa)
                                    + (std::get<1>(i.param) ? "_PortGone" : "_SilentLine");
                         });

// The analyzer goes while the drift dialog saves over the measuring older IR
// window: the save says it failed, with the link's trouble, in its one box;
// the window's next tick finds the link still gone and stops measuring
// without a second box.
class UtrataLaczaWZapisie : public UtrataLacza {};

TEST_F(UtrataLaczaWZapisie, ZapisDryftuJednoPudelkoIPomiarZatrzymany)
{
    for (const bool znika : {true, false}) {
        SCOPED_TRACE(znika ? "port gone" : "silent line");
        portZnika = znika;
        wylacz = false;
        port.otwieralny = true;
        link::Polacz();
        ASSERT_FALSE(link::stan.gOffLine);
        Zaznacz(6);
        StarszeIR(*this);
        core::stan.gFormaWywolujaca = Okno<QWidget>(0);
        auto* d = Dodaj<compensation::diaDryftTermiczny>(compensation::UtworzDiaDryftTermiczny());
        ASSERT_TRUE(KtosMierzy());
        const qsizetype poOtwarciu = Ramki();
        ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
        pudelka.komunikaty.clear();

        wylacz = true;
        d->Command13_Click();
        ASSERT_TRUE(test::DoczekajSie([&] { return !KtosMierzy(); }));
        ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
        EXPECT_NE(pudelka.komunikaty[0].tytul, core::Tekst("TxtLink_011"));
        EXPECT_TRUE(link::stan.gOffLine);
        EXPECT_FALSE(core::stan.gZajety);
        core::stan.gFormaWywolujaca = nullptr;
        while (!okna.empty())
            okna.pop_back();
    }
}

} // namespace
