// The logic of the range, zero-shift and serial-number dialogs: the tables,
// the checks of typed values and the verified writes against the simulated
// analyzer.

#include "../link/analizator_fixture.h"

#include "core/state.h"
#include "ircal/dialogops.h"
#include "ircal/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::ircal;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

// Puts one simulated older IR board in as module 3 and selects it, so the writes under test are
// answered by that board. The settings record is global and is reset before and after a test, so
// no value leaks into the next one.
class LogikaDialogow : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        ircal::Resetuj();
        plyta = analizator.wstawModul(3, sim::StarszyModulIR());
        Zaznacz(3);
    }
    void TearDown() override
    {
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }
    // Keeps the 9-byte frames and cuts off their first two bytes. What is left starts with the
    // order number, then the cell as low and high byte, and carries the value as low and high byte
    // at positions 4 and 5.
    QList<QByteArray> Rozkazy() const
    {
        QList<QByteArray> r;
        for (const QByteArray& ramka : RamkiAnalizatora())
            if (ramka.size() == 9)
                r.append(ramka.mid(2));
        return r;
    }
    sim::Modul* plyta = nullptr;
};

} // namespace

TEST_F(LogikaDialogow, TabelaZakresowIPytanie)
{
    const int kroki[] = {1, 2, 4, 8, 10, 20, 40, 80, 100, 200, 400, 800, 1000, 2000, 4000};
    for (int nr = 1; nr <= kLiczbaZakresow; ++nr) {
        EXPECT_EQ(DeltaPPMWgNrZakresu(nr), kroki[nr - 1]) << nr;
        // Range numbers count from 1 and options from 0, so step 40 is range 7 but option 6.
        EXPECT_EQ(OpcjaZakresu(kroki[nr - 1]), nr - 1) << nr;
    }
    for (int nr : {0, 16, -1, 255})
        EXPECT_FALSE(DeltaPPMWgNrZakresu(nr).has_value()) << nr;
    for (int krok : {0, 3, 65535})
        EXPECT_FALSE(OpcjaZakresu(krok).has_value()) << krok;
    // The label is the step times 250 ppm: option 8 has step 100, which makes 25000 ppm and is
    // printed as 2.5%, while option 6 with step 40 is still printed in ppm.
    EXPECT_EQ(PodpisZakresu(0), QStringLiteral("250ppm"));
    EXPECT_EQ(PodpisZakresu(8), QStringLiteral("2.5%"));
    EXPECT_EQ(PodpisZakresu(14), QStringLiteral("100%"));

    // A new range and the same one again, joined with nothing between the parts.
    EXPECT_EQ(PytanieOZakres(14, 40),
              core::Tekst("TxtMsg_089") + QStringLiteral("100%\n") + core::Tekst("TxtMsg_091"));
    EXPECT_EQ(PytanieOZakres(6, 40),
              core::Tekst("TxtMsg_093") + QStringLiteral("10000ppm\n") + core::Tekst("TxtMsg_094"));
    EXPECT_EQ(PytanieOZakres(6, 33),
              core::Tekst("TxtMsg_089") + QStringLiteral("10000ppm\n") + core::Tekst("TxtMsg_091"));
}

TEST_F(LogikaDialogow, ZakresZapisZastosowanieIOdczyt)
{
    stan.nastawy.gDeltaPPM = 40;
    ASSERT_TRUE(ZapiszZakresDoEEPROM(15));
    EXPECT_EQ(plyta->komorka(14), (sim::KomorkaEE{160, 15, 0xFF, 0xFF}));
    EXPECT_EQ(stan.nastawy.gDeltaPPM, 4000);
    // Order 18 writes and 17 reads back, with an empty order 0 between them. The value bytes give
    // 15 x 256 + 160 = 4000.
    EXPECT_EQ(Rozkazy(), (QList<QByteArray>{test::Bajty({18, 14, 0, 0, 160, 15, 0}), test::Bajty({0, 0, 0, 0, 0, 0, 0}),
                                            test::Bajty({17, 14, 0, 0, 0, 0, 0})}));

    struct Przypadek {
        const char* opis;
        Usterka usterka;
        qint32 deltaPo;
    };
    // Each case writes range 7, step 40, over a record preset to 4000. Without a read-back the
    // preset stays. The corrupted write stores 40 with bit 0 flipped, so 41 is read back and kept
    // although the call still fails.
    const Przypadek przypadki[] = {
        {"silent", Usterka{RodzajUsterki::Cisza}, 4000},
        {"read-back unanswered", Usterka{RodzajUsterki::Cisza, -1, -1, 3, 0, 17}, 4000},
        {"write corrupted", Usterka{RodzajUsterki::ZapisZepsuty}, 41},
    };
    for (const auto& p : przypadki) {
        plyta->usterki = {p.usterka};
        stan.nastawy.gDeltaPPM = 4000;
        EXPECT_FALSE(ZapiszZakresDoEEPROM(7)) << p.opis;
        // Never the 65535 of a reply that did not come.
        EXPECT_EQ(stan.nastawy.gDeltaPPM, p.deltaPo) << p.opis;
    }
    plyta->usterki.clear();
    analizator.wyczyscHistorie();
    // There are only 15 ranges, so 16 is refused before a frame goes out. The history is cleared
    // first because the earlier writes would hide that.
    EXPECT_FALSE(ZapiszZakresDoEEPROM(16));
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
}

TEST_F(LogikaDialogow, WpisyZeraISkale)
{
    // Halves round to the even neighbour, 12.5 to 12 and 13.5 to 14. The limit of 4000 applies
    // after rounding, which is why 4000.4 passes.
    const std::pair<const char*, std::optional<int>> przesuniecia[] = {
        {"4000", 4000}, {"0", 0}, {"12.5", 12}, {"13.5", 14}, {"4001", std::nullopt}, {"-1", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1e300", std::nullopt}, {"4000.4", 4000}};
    for (const auto& [tekst, wartosc] : przesuniecia)
        EXPECT_EQ(WpisZeroShift(QLatin1String(tekst)), wartosc) << tekst;

    struct Gaz {
        const char* tekst;
        bool nowa;
        quint8 dp;
        std::optional<int> zapis;
    };
    // On the new scale the number is stored as typed, up to 30000, whatever dp says. On the old
    // one it is multiplied by ten to the power dp and may reach 400, so 40.1 with dp 1 gives 401
    // and is refused. A dp of 255 counts as -1: 250 becomes 25.
    const Gaz gazy[] = {
        {"1500", true, 1, 1500},   {"30000", true, 0, 30000}, {"30001", true, 0, std::nullopt},
        {"2.5", false, 1, 25},     {"40", false, 1, 400},     {"40.1", false, 1, std::nullopt},
        {"400", false, 0, 400},    {"401", false, 0, std::nullopt}, {"0.25", false, 2, 25},
        {"250", false, 255, 25},   {"4000", false, 255, 400}, {"4010", false, 255, std::nullopt},
        {"x", false, 1, std::nullopt}, {"-0.04", false, 1, 0}, {"1e300", false, 4, std::nullopt},
    };
    for (const auto& g : gazy)
        EXPECT_EQ(WpisZeroGas(QLatin1String(g.tekst), g.nowa, g.dp), g.zapis) << g.tekst << " dp " << int(g.dp);

    struct Skala {
        int typ;
        quint8 glowna;
        quint8 podrzedna;
        bool nowa;
    };
    // For type 17 the scale changes between versions 19.0 and 19.1, while types 21 and 24 are on
    // the new scale at 19.0 and 1.0 already.
    for (const Skala s : {Skala{17, 19, 0, false}, Skala{17, 21, 0, true}, Skala{17, 19, 1, true},
                          Skala{21, 19, 0, true}, Skala{24, 1, 0, true}, Skala{25, 20, 0, false}})
        EXPECT_EQ(NowaSkalaZeroGasZapisu(s.typ, s.glowna, s.podrzedna), s.nowa) << s.typ << " " << int(s.glowna);
}

TEST_F(LogikaDialogow, ZeroShiftIZeroGasBezRozkazuPustego)
{
    ASSERT_TRUE(ZapiszZeroShiftDoEEPROM(100));
    ASSERT_TRUE(ZapiszZeroGasDoEEPROM(1500));
    // Unlike the range write, these two send no order 0 before the read-back. Cell 264 travels as
    // 1 x 256 + 8.
    EXPECT_EQ(Rozkazy(), (QList<QByteArray>{test::Bajty({18, 60, 0, 0, 100, 0, 0}), test::Bajty({17, 60, 0, 0, 0, 0, 0}),
                                            test::Bajty({18, 8, 1, 0, 220, 5, 0}), test::Bajty({17, 8, 1, 0, 0, 0, 0})}));
    EXPECT_EQ(stan.nastawy.gZeroShift, 100);
    EXPECT_EQ(stan.nastawy.gZeroGas, 1500);
    EXPECT_EQ(plyta->komorka(264), (sim::KomorkaEE{220, 5, 0xFF, 0xFF}));

    // A read-back without reply leaves the record; a differing one takes the board's value.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza, -1, 1, 3, 0, 17}};
    EXPECT_FALSE(ZapiszZeroShiftDoEEPROM(200));
    EXPECT_EQ(stan.nastawy.gZeroShift, 100);
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety}};
    // The board answers but keeps 1500, so the read-back does not match 7 and the call fails.
    EXPECT_FALSE(ZapiszZeroGasDoEEPROM(7));
    EXPECT_EQ(stan.nastawy.gZeroGas, 1500);
    EXPECT_EQ(plyta->komorka(60)[0], 200); // the write had taken before its read-back went unanswered
}

TEST_F(LogikaDialogow, PoleNumeruSeryjnegoWgNazwyOkna)
{
    const std::pair<const char*, const char*> okna[] = {
        {"frmSensIR2ch", "Text13"}, {"frmSensIR2ch_vexlor", "Text13"}, {"frmSensMulti", "Text13"},
        {"frmSensElch", "Text13"},  {"frmSensTemp", "Text13"},         {"frmSensAna", "Text1"}};
    for (const auto& [okno, pole] : okna)
        EXPECT_EQ(PoleNumeruSeryjnego(QLatin1String(okno)), QLatin1String(pole)) << okno;
    // Window names are matched exactly: a different letter case or a trailing space finds no
    // field.
    for (const char* inne : {"frmsensir2ch", "frmSensIR2ch ", "", "frmFlashEE"})
        EXPECT_FALSE(PoleNumeruSeryjnego(QLatin1String(inne)).has_value()) << inne;
}
