/*
 * Pins down where calibration data lies in the IR board's EEPROM and how a four-byte cell turns
 * into a number, a date or a used-point mark. The tests are pure calculations without a board or
 * shared state. Limits are checked from both sides, because an out-of-range value must yield no
 * cell at all.
 */
#include "ircal/eemap.h"

#include <gtest/gtest.h>

using namespace vx::ircal;

TEST(MapaKomorekIR, KomorkiPunktowIKrzywych)
{
    EXPECT_EQ(KomorkaGazuPunktu(1), 20);
    EXPECT_EQ(KomorkaGazuPunktu(11), 30);
    EXPECT_EQ(KomorkaX1Punktu(1), 40);
    EXPECT_EQ(KomorkaX2Punktu(11), 90);
    EXPECT_EQ(KomorkaGazuPunktuFabrycznego(1), 100);
    EXPECT_EQ(KomorkaX1PunktuFabrycznego(11), 130);
    EXPECT_EQ(KomorkaX2PunktuFabrycznego(1), 140);
    EXPECT_EQ(KomorkaKrzywejFabrycznej(0), 512);
    EXPECT_EQ(KomorkaKrzywejAktywnej(255), 1023);
    // Averaging times lie 16 cells apart, starting at 268: 268 + 9 x 16 = 412.
    EXPECT_EQ(KomorkaCzasuUsredniania(9), 412);
}

TEST(MapaKomorekIR, WartosciPrzesunieteDwudziestoczterobitowe)
{
    struct Przypadek {
        BajtyKomorki bajty;
        qint32 wartosc;
        bool uzywany;
    };
    // The low three bytes hold the value plus 8388608, so 0x8003E8 is 1000 and 0x7FFE0C is -500. A
    // fourth byte of 0 marks the point as used.
    const Przypadek przypadki[] = {
        {{0xE8, 0x03, 0x80, 0x00}, 1000, true},
        {{0xE8, 0x03, 0x80, 0xFF}, 1000, false},
        {{0x0C, 0xFE, 0x7F, 0x00}, -500, true},
        {{64, 66, 143, 0}, 1000000, true},       // 100 %
        {{16, 51, 151, 0}, 1520400, true},       // a signal
        {{0xFF, 0xFF, 0xFF, 0xFF}, 8388607, false}, // erased cell
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(WartoscO24(p.bajty), p.wartosc) << p.wartosc;
        EXPECT_EQ(PunktUzywany(p.bajty), p.uzywany) << p.wartosc;
        const auto zapis = KomorkaO24(p.wartosc, p.bajty[3]);
        ASSERT_TRUE(zapis.has_value());
        EXPECT_EQ(*zapis, p.bajty) << p.wartosc;
    }
    EXPECT_FALSE(KomorkaO24(8388608, 0).has_value());
    EXPECT_FALSE(KomorkaO24(-8388609, 0).has_value());
}

TEST(MapaKomorekIR, KrzywaPrzyjmujeTylkoSygnalyOdZeraDo8388607)
{
    EXPECT_EQ(KomorkaKrzywej(0), (BajtyKomorki{0x00, 0x00, 0x80, 0x00}));
    EXPECT_EQ(KomorkaKrzywej(8388607), (BajtyKomorki{0xFF, 0xFF, 0xFF, 0x00}));
    EXPECT_FALSE(KomorkaKrzywej(-1).has_value());
    EXPECT_FALSE(KomorkaKrzywej(8388608).has_value());
}

TEST(MapaKomorekIR, SlowaINumeryDni)
{
    EXPECT_EQ(SlowoU16({0xFF, 0xFF, 0xFF, 0xFF}), 65535);
    EXPECT_EQ(WartoscO16({0xFF, 0xFF, 0xFF, 0xFF}), 32767);
    // Two-byte values are offset by 32768: 167 x 256 + 30 = 42782, less 32768 is 10014.
    EXPECT_EQ(WartoscO16({30, 167, 0, 0}), 10014);
    EXPECT_EQ(DataZNumeruDnia(0), QDate(1899, 12, 30));
    EXPECT_EQ(DataZNumeruDnia(65535), QDate(2079, 6, 4));
    EXPECT_EQ(NumerDnia(QDate(2026, 12, 13)), 46369);
    EXPECT_EQ(SlowoU16({33, 181, 0, 0}), 46369);
}
