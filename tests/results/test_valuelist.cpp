/*
 * Tests how the list of selectable quantities is put together from page 0, the channel cells of
 * the sensor boards and the option that swaps rel for ppmr. A quantity gets into the list through
 * a value on page 0 or through a board channel that names it, and the channel also gives its
 * decimals code. Most cases run over the simulated link, where Zbuduj connects first and then
 * builds the list. The channel limit and the unanswered reads use a fake reader instead, and the
 * unit codes are checked from a plain table.
 */
#include "../link/analizator_fixture.h"
#include "core/codes.h"
#include "link/connect.h"
#include "results/resultpage.h"
#include "results/valuelist.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

namespace vx::results {
namespace {

sim::Modul Plyta(quint8 typ, std::initializer_list<std::pair<int, sim::KomorkaEE>> kanaly)
{
    sim::Modul m;
    m.typ = typ;
    // Each channel has its describing cell 16 cells after the previous one, so channel 0 is cell
    // 256 and channel 6 is cell 352. The first byte is the gas or block code; on IR and
    // electrochemical boards the last is the decimals code.
    for (const auto& [kanal, bajty] : kanaly)
        m.ustawKomorke(256 + 16 * kanal, bajty);
    return m;
}

// The value list built against the simulated analyzer after a connect.
class ListaZAnalizatora : public test::TestAnalizatora {
protected:
    void Zbuduj()
    {
        link::Polacz();
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with a
        // list that was not built.
        ASSERT_FALSE(link::stan.gOffLine);
        Zaznacz(0);
        // The history is emptied after the connect, so that a test sees just the orders that
        // building the list sent.
        analizator.wyczyscHistorie();
        CzytnikKanalowLacza czytnik;
        lista.UstalListeWielkosci(czytnik);
    }
    QStringList Pozycje() const
    {
        QStringList p;
        // Rows are listed in rising order as number and text, which lets a test compare the whole
        // offer in one step.
        for (int q = 0; q < kLiczbaWierszyListy; ++q)
            if (lista.Oferowana(q))
                p.append(QStringLiteral("%1 %2").arg(q).arg(lista.TekstPozycji(q)));
        return p;
    }
    ListaWielkosci lista;
};

TEST_F(ListaZAnalizatora, BezPlytOferujeTylkoWielkosciZWartoscia)
{
    analizator.cpu.wielkosci = {{0, 205, 1}, {1, 120, 1}, {42, 1500, 1}, {54, 30, 1}, {3, std::nullopt, 0}};
    analizator.cpu.zbudujStronyWynikow();
    Zbuduj();
    EXPECT_TRUE(lista.KanalyModulow().empty());
    // Quantity 3 is configured without a value and stays out, while Lambda is offered although it
    // has no entry in the configuration.
    EXPECT_EQ(Pozycje(), (QStringList{"0 O2 [%]", "1 CO2 [%]", "42 Tgas [°C]", "53 Lambda [-]", "54 Flow [m/s]"}));
    for (const int q : {0, 1, 42, 54})
        EXPECT_EQ(lista.DP(q), 0) << q;
    // Other rows keep code 0 when no board describes them, but Lambda comes with two decimals of
    // its own.
    EXPECT_EQ(lista.DP(kLambda), 2);
    // Only reads: the option, page 0, nothing written.
    for (const auto& r : RamkiAnalizatora())
        EXPECT_TRUE(quint8(r[0]) == 1 || quint8(r[0]) == 3) << r.toHex().constData();
}

TEST_F(ListaZAnalizatora, PlytyIRIElchNazywajaGazyIDzielniki)
{
    analizator.cpu.wielkosci = {{0, 205, 1}, {53, 150, 2}};
    analizator.cpu.zbudujStronyWynikow();
    analizator.cpu.ustawOpcje(true);
    analizator.wstawModul(2, Plyta(23, {{0, {5, 0, 0, 1}}}));                          // IR: gas 5
    // Channels 0 and 1 name CO and NO. Code 0 in channel 2 means there is nothing to list.
    analizator.wstawModul(4, Plyta(32, {{0, {9, 0, 0, 0}}, {1, {10, 0, 0, 1}}, {2, {0, 0, 0, 0}}}));
    analizator.wstawModul(6, Plyta(33, {{0, {9, 0, 0, 2}}}));                         // CO again
    Zbuduj();
    const auto& k = lista.KanalyModulow();
    // IR: one channel; electrochemical: channels 1..5 read 0 on 2..5 except 1.
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[0].adres, 2);
    EXPECT_EQ(k[0].nazwa, core::NazwaGazu(5));
    EXPECT_EQ(k[0].dp, 1);
    EXPECT_EQ(k[1].nazwa, QStringLiteral("CO"));
    EXPECT_EQ(k[2].nazwa, QStringLiteral("NO"));
    EXPECT_EQ(k[2].dp, 1);
    EXPECT_EQ(k[3].adres, 6);
    // Reading the boards needs their addresses; afterwards no forced address may remain, since it
    // is shared link state that later orders would meet.
    EXPECT_EQ(link::stan.gWymuszonyAdres, link::kBrakAdresu);
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 1);
    // The first entry of a name gives its decimals code: the lowest slot.
    EXPECT_EQ(lista.DzielnikWgNazwy(QStringLiteral("CO")), 0);
    EXPECT_EQ(lista.TekstPozycji(3), QStringLiteral("CO [ppm]"));
    EXPECT_EQ(lista.TekstPozycji(15), QStringLiteral("COmg [mg/m3]"));
    EXPECT_EQ(lista.TekstPozycji(27), QStringLiteral("COppmr [ppm]"));
    EXPECT_EQ(lista.DP(4), 1);
    // Row 28 is the ppmr form of NO, 24 rows after row 4, and takes the same code from the board
    // channel.
    EXPECT_EQ(lista.DP(28), 1);
    EXPECT_FALSE(lista.Oferowana(5));
    // Lambda on page 0 keeps its own name.
    EXPECT_EQ(lista.TabelaWielkosci()[53].nazwa, QStringLiteral("Lam"));
}

TEST_F(ListaZAnalizatora, PlytaMulti112NazywaToksyczneA113Nie)
{
    struct Przypadek {
        quint8 typ;
        const char* nazwa13;
    };
    for (const Przypadek p : {Przypadek{112, nullptr}, Przypadek{113, "TOX1"}}) {
        // A fresh simulator drops the board of the previous round, which would otherwise still
        // name channels.
        analizator = sim::Analizator{};
        analizator.cpu.wielkosci = {};
        // Channel 6 carries a block code whose name is a gas; 5 is O2; 8 is 255 (none).
        const int kodCO = [] {
            for (int b = 1; b < 255; ++b)
                if (core::NazwaBloku(b) == QLatin1String("CO"))
                    return b;
            return 1;
        }();
        // On these boards the channel number decides for channels 0 and 5: both hold code 1, yet
        // one becomes Tgas and the other O2. Codes 255 and 0 drop channels 8 and 9, so three of
        // the five remain.
        analizator.wstawModul(3, Plyta(p.typ, {{0, {1, 0, 0, 0}}, {5, {1, 0, 0, 0}}, {6, {quint8(kodCO), 0, 0, 0}},
                                               {8, {255, 0, 0, 0}}, {9, {0, 0, 0, 0}}}));
        analizator.cpu.wielkosci = {{13, 50, 0}};
        analizator.cpu.zbudujStronyWynikow();
        Zbuduj();
        const auto& k = lista.KanalyModulow();
        ASSERT_EQ(k.size(), 3u);
        EXPECT_EQ(k[0].nazwa, QStringLiteral("Tgas"));
        EXPECT_EQ(k[0].dp, 1);
        EXPECT_EQ(k[1].nazwa, QStringLiteral("O2"));
        EXPECT_EQ(k[1].dp, 2);
        EXPECT_EQ(k[2].kanal, 6);
        EXPECT_EQ(k[2].dp, 0);
        // Type 112 takes the name of row 13 from the block code of channel 6, while type 113 keeps
        // the table's TOX1. Rows 25 and 37 are built from the same base name.
        const QString n13 = p.nazwa13 ? QString::fromLatin1(p.nazwa13) : QStringLiteral("CO");
        EXPECT_EQ(lista.TabelaWielkosci()[13].nazwa, n13) << int(p.typ);
        EXPECT_EQ(lista.TabelaWielkosci()[25].nazwa, n13 + "mg");
        EXPECT_EQ(lista.TabelaWielkosci()[37].nazwa, n13 + "rel");
        // O2 and Tgas named by the board although page 0 holds nothing for them.
        EXPECT_TRUE(lista.Oferowana(0));
        EXPECT_EQ(lista.DP(0), 2);
        EXPECT_TRUE(lista.Oferowana(42));
        EXPECT_EQ(lista.TekstPozycji(kLambda), QStringLiteral("Lambda [-]"));
        EXPECT_FALSE(lista.Oferowana(41));
    }
}

// A fake reader for the limits of the table.
class CzytnikStaly : public CzytnikKanalow {
public:
    std::optional<ircal::BajtyKomorki> CzytajKomorke(int, int) override
    {
        // Counted before the silence check, so unanswered reads are included.
        ++odczyty;
        if (cisza)
            return std::nullopt;
        // The same cell for each channel keeps the result dependent on the number of channels
        // alone.
        return ircal::BajtyKomorki{1, 0, 0, 3};
    }
    int odczyty = 0;
    bool cisza = false;
};

TEST(ListaWielkosci, NajwyzejPiecdziesiatOsiemKanalowIBrakOdpowiedzi)
{
    ModulyAnalizatora moduly{};
    // The pair 255, 255 marks a place without a board and adds no channels.
    for (auto& m : moduly)
        m = {255, 255};
    for (int s = 1; s <= 11; ++s)
        moduly[std::size_t(s)] = {32, 0}; // 6 channels each: 66 > 58
    CzytnikStaly czytnik;
    ListaWielkosci l;
    l.Zbuduj(QByteArray(), moduly, false, czytnik);
    EXPECT_EQ(l.LiczbaKanalow(), kMaksKanalow);
    // Reading must stop at the limit too: nine boards give 54 channels, the tenth adds 4 and the
    // eleventh is not read.
    EXPECT_EQ(czytnik.odczyty, kMaksKanalow);

    // No answer: IR and electrochemical channels read "---", multi channels nothing.
    moduly = {};
    for (auto& m : moduly)
        m = {255, 255};
    moduly[1] = {23, 0};
    moduly[2] = {40, 0};
    moduly[3] = {112, 0};
    czytnik.cisza = true;
    l.Zbuduj(QByteArray(), moduly, false, czytnik);
    // One IR channel and six electrochemical ones make 7. The same object is built again, so the
    // count also shows that the earlier 58 channels were dropped.
    EXPECT_EQ(l.LiczbaKanalow(), 7);
    for (const auto& k : l.KanalyModulow())
        EXPECT_EQ(k.nazwa, QStringLiteral("---"));
    // The name "---" matches no quantity and page 0 is empty, so no row is offered, Lambda
    // included.
    for (int q = 0; q < kLiczbaWierszyListy; ++q)
        EXPECT_FALSE(l.Oferowana(q)) << q;
}

TEST(ListaWielkosci, Jednostki)
{
    const struct {
        int q, dp;
        bool ppmr;
        int kod;
    } p[] = {{0, 1, false, 1},  {2, 0, false, 0},  {2, 2, false, 1},  {3, 0, false, 0},   {20, 0, false, 4},
             {30, 0, false, 4}, {30, 0, true, 0},  {39, 2, false, 6}, {40, 1, false, 7},  {41, 1, false, 2},
             {56, 1, false, 2}, {46, 1, false, 12}, {55, 0, false, 1}, {53, 2, false, 15}, {54, 1, false, 10},
             {58, 0, false, 13}, {43, 1, false, 255}, {57, 0, false, 255}};
    // The unit can depend on more than the row: row 2 changes from code 0 to 1 when its decimals
    // code goes from 0 to 2, and row 30 from 4 to 0 when ppmr is chosen.
    for (const auto& c : p)
        EXPECT_EQ(WyznaczJednostke(c.q, c.dp, c.ppmr), c.kod) << c.q;
    EXPECT_EQ(RodzajCzujnika(4), QStringLiteral("PresAbs"));
    EXPECT_EQ(RodzajCzujnika(10), QStringLiteral("???"));
    EXPECT_EQ(DzielnikiPlytkiMulti(9), 2);
    // An index outside the table gives 255 instead of reading past its start.
    EXPECT_EQ(DzielnikiPlytkiMulti(-1), 255);
}

} // namespace
} // namespace vx::results

namespace vx::results {
namespace {

TEST_F(ListaZAnalizatora, KonfiguracjaProgramuIPlytyMultiZJson)
{
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator,
                                         &blad))
        << blad.toStdString();
    Zbuduj();
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 0);
    for (const char* p : {"0 O2 [%]", "1 CO2 [%]", "3 CO [ppm]", "4 NO [ppm]", "15 COmg [mg/m3]", "27 COrel [mg/m3]",
                          "41 Tamb [°C]", "42 Tgas [°C]", "53 Lambda [-]", "54 Flow [m/s]"})
        EXPECT_TRUE(Pozycje().contains(QString::fromUtf8(p))) << p;

    // Multi-sensor boards in a test configuration; a value with null is absent.
    const QByteArray json = R"({ "cpu": { "quantities": [ { "number": 13, "value": null, "decimals": 0 },
                                                         { "number": 0, "value": 209, "decimals": 2 } ] },
        "modules": [ { "address": 2, "type": 113, "cells": [ { "cell": 352, "bytes": [9, 0, 0, 0] } ] },
                     { "address": 5, "type": 112, "cells": [ { "cell": 368, "bytes": [10, 0, 0, 0] } ] } ] })";
    // Cells 352 and 368 below are channels 6 and 7, so one board names CO and the other NO.
    // Starting from a new simulator keeps the program configuration out of this part.
    analizator = sim::Analizator{};
    ASSERT_TRUE(sim::KonfiguracjaZJson(json, QString(), analizator, &blad)) << blad.toStdString();
    Zbuduj();
    // The boards' toxic channels name CO and NO; no value and no channel named TOX1.
    EXPECT_TRUE(lista.Oferowana(3));
    EXPECT_TRUE(lista.Oferowana(4));
    EXPECT_FALSE(lista.Oferowana(13));
    EXPECT_FALSE(lista.Oferowana(14));
    EXPECT_TRUE(lista.Oferowana(0));
    // The JSON has to reach the pages as well: the decimals of O2 appear on page 2, and the null
    // becomes the no-value mark on page 0.
    const QByteArray s2 = CzytajStroneWynikow(2, true);
    EXPECT_EQ(*KodDPWielkosci(s2, 0), 2);
    EXPECT_EQ(*WartoscWielkosci(CzytajStroneWynikow(0, true), 13), kBrakWartosciWyniku);
}

} // namespace
} // namespace vx::results
