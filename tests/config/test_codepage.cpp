// The single-byte texts of the CPU's memory: code page 1250 both ways, the
// undefined bytes kept, characters outside it refused.

#include "config/codepage.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringDecoder>

using namespace vx::config;

// Runs the two directions of the conversion against each other, against a fixed list of pairs and,
// where Qt offers it, against Qt's own decoder. Decoding takes every byte value, while encoding
// can refuse: it then returns no value and reports the position of the character that stopped it.
TEST(StronaKodowa, KazdyBajtWracaTakiSam)
{
    QByteArray wszystkie;
    for (int b = 0; b < 256; ++b)
        wszystkie.append(static_cast<char>(b));
    const QString tekst = TekstZCp1250(wszystkie);
    // One character for each byte, the zero byte included; a dropped or merged byte would shift
    // everything after it.
    ASSERT_EQ(tekst.size(), 256);
    EXPECT_EQ(TekstDoCp1250(tekst), wszystkie);
    // 256 different characters: no two bytes read alike.
    QSet<QChar> rozne(tekst.begin(), tekst.end());
    EXPECT_EQ(rozne.size(), 256);
}

TEST(StronaKodowa, ZnakiPolskieISymbole)
{
    struct Para {
        char16_t znak;
        quint8 bajt;
    };
    // The five bytes without a character in the code page stand here as the code point of the same
    // number, 0x81 as U+0081. That keeps them through a read and a write.
    const Para pary[] = {
        {u'A', 0x41},    {u'~', 0x7E},    {u'\u20AC', 0x80}, {u'\u0081', 0x81}, {u'\u0083', 0x83},
        {u'\u0088', 0x88}, {u'\u0090', 0x90}, {u'\u0098', 0x98}, {u'\u015A', 0x8C}, {u'\u015B', 0x9C},
        {u'\u0141', 0xA3}, {u'\u0104', 0xA5}, {u'\u017B', 0xAF}, {u'\u00B0', 0xB0}, {u'\u0142', 0xB3},
        {u'\u0105', 0xB9}, {u'\u017C', 0xBF}, {u'\u0106', 0xC6}, {u'\u0118', 0xCA}, {u'\u0143', 0xD1},
        {u'\u00D3', 0xD3}, {u'\u0107', 0xE6}, {u'\u0119', 0xEA}, {u'\u0144', 0xF1}, {u'\u00F3', 0xF3},
        {u'\u02D9', 0xFF}, {u'\u0179', 0x8F}, {u'\u017A', 0x9F},
    };
    for (const Para& p : pary) {
        EXPECT_EQ(ZnakCp1250(p.bajt), QChar(p.znak)) << int(p.bajt);
        EXPECT_EQ(BajtCp1250(QChar(p.znak)), p.bajt) << int(p.bajt);
    }
    // The d is written as \x64 because a plain d after \xF3 would be read as one more hex digit of
    // that escape.
    EXPECT_EQ(TekstDoCp1250(QStringLiteral("Węgiel Łódź")), QByteArray("W\xEAgiel \xA3\xF3\x64\x9F"));
}

TEST(StronaKodowa, ZnakSpozaStronyOdrzucony)
{
    struct Przypadek {
        QString tekst;
        int pozycja;
    };
    const Przypadek przypadki[] = {
        {QStringLiteral("ab\u044F"), 2},   // Cyrillic
        {QStringLiteral("\u00A3 10"), 0},  // pound sign: not in 1250
        {QStringLiteral("Se\u00F1or"), 2}, // n with tilde
        {QStringLiteral("x\u4E2D"), 1},
    };
    for (const Przypadek& p : przypadki) {
        // Starts at -1 so that a reported position 0, as for the pound sign, differs from a
        // position never set.
        int pozycja = -1;
        EXPECT_FALSE(TekstDoCp1250(p.tekst, &pozycja).has_value()) << p.tekst.toStdString();
        EXPECT_EQ(pozycja, p.pozycja) << p.tekst.toStdString();
    }
}

TEST(StronaKodowa, ZgodnaZKonwerteremSystemu)
{
    // Where Qt has the code page (an ICU build), both read every defined byte alike.
    QStringDecoder dekoder("windows-1250");
    if (!dekoder.isValid())
        GTEST_SKIP() << "this Qt build has no windows-1250 converter";
    for (int b = 0; b < 256; ++b) {
        // The undefined bytes are left out: here they map to their own number, which another
        // converter need not do.
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            continue;
        const QString systemu = dekoder.decode(QByteArray(1, static_cast<char>(b)));
        EXPECT_EQ(systemu, QString(ZnakCp1250(quint8(b)))) << b;
    }
}
