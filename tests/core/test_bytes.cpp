/*
 * Checks the conversions between numbers and the bytes that carry them: splitting a rounded
 * double, cutting out bit fields, and offset binary in 16 and 24 bits. Encoders are checked
 * against fixed bytes and then decoded back, so a matching error in both directions cannot hide.
 */
#include "core/bytes.h"

#include <gtest/gtest.h>

using namespace vx::core;

TEST(Bajty, ZaokraglaniePolowekDoParzystejZmieniaZmiennaWywolujacego)
{
    struct Przypadek {
        double x;
        double zaokraglone;
        quint8 bajt0;
    };
    const Przypadek przypadki[] = {
        {2.5, 2, 2}, {3.5, 4, 4}, {0.5, 0, 0}, {1.5, 2, 2}, {2.4999, 2, 2}, {2.5001, 3, 3}, {255.5, 256, 0},
    };
    for (const auto& p : przypadki) {
        // Bajt0 writes the rounded value back into its argument, hence the copy. 255.5 becomes
        // 256, whose lowest byte is 0.
        double x = p.x;
        EXPECT_EQ(Bajt0(x), p.bajt0) << p.x;
        EXPECT_EQ(x, p.zaokraglone) << p.x;
    }
}

TEST(Bajty, KazdyBajtLiczby)
{
    double x = 0x12345678;
    EXPECT_EQ(Bajt0(x), 0x78);
    EXPECT_EQ(Bajt1(x), 0x56);
    EXPECT_EQ(Bajt2(x), 0x34);
    EXPECT_EQ(Bajt3(x), 0x12);
    double maks = 2147483647;
    EXPECT_EQ(Bajt3(maks), 0x7F);
    EXPECT_EQ(StarszyBajt(0x7F9C), 0x7F);
    EXPECT_EQ(MlodszyBajt(0x7F9C), 0x9C);
    EXPECT_EQ(StarszyBajt(65535), 255);
}

TEST(Bajty, Bity)
{
    // Arguments are value, lowest bit, bit count: 0x23 shifted right by 4 leaves 2.
    EXPECT_EQ(Bity(0x23, 4, 4), 2);
    EXPECT_EQ(Bity(0x23, 0, 4), 3);
    EXPECT_EQ(Bity(0x04, 2, 1), 1);
    EXPECT_EQ(Bity(0xFF, 7, 1), 1);
    EXPECT_EQ(Bity(0xFF, 8, 4), 0);
}

TEST(Bajty, PrzesunietyKodDwojkowy)
{
    // -100 travels as 32668 = 0x7F9C.
    const Bajty16 b = DoOffset16(-100);
    EXPECT_EQ(b.lo, 0x9C);
    EXPECT_EQ(b.hi, 0x7F);
    EXPECT_EQ(ZOffset16(b.lo, b.hi), -100);
    EXPECT_EQ(ZOffset16(0x00, 0x80), 0);
    // Raw zero means no value, whereas a real 0 is stored as 0x8000; 0x800C is therefore 12.
    EXPECT_FALSE(WartoscOffset16(0, 0).has_value());
    EXPECT_EQ(WartoscOffset16(0x0C, 0x80), 12);

    // The 24-bit offset is 0x800000, so -1 becomes 0x7FFFFF, lowest byte first.
    const Bajty24 c = DoOffset24(-1);
    EXPECT_EQ(c.b0, 0xFF);
    EXPECT_EQ(c.b1, 0xFF);
    EXPECT_EQ(c.b2, 0x7F);
    EXPECT_EQ(ZOffset24(c.b0, c.b1, c.b2), -1);
    EXPECT_FALSE(WartoscOffset24(0, 0, 0).has_value());
    EXPECT_EQ(WartoscOffset24(0x10, 0x00, 0x80), 16);
}
