/*
 * Checks how single fields are decoded from the raw bytes of one report record. BudowniczyRekordu
 * sets the bytes a case needs, and the resulting record goes to the accessors or to the decoding
 * functions for date, time and serial. Damaged BCD bytes are the main concern: one set of readers
 * makes the best of them, the other rejects them. The expected texts keep both behaviours and
 * their differing formats apart.
 */
#include "reports/reportrecord.h"

#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

using namespace vx::reports;
using vx::test::BudowniczyRekordu;

TEST(RekordRaportu, OdczytBCDTolerancyjnyIScisly)
{
    // The tolerant reading takes the two hex digits from the left and stops at the first that is
    // not decimal: 0x1A gives 1, and 0xA5 gives 0, not 5. The strict one gives no value as soon as
    // either digit is above 9.
    struct Przypadek {
        quint8 bajt;
        int tolerancyjny;
        std::optional<int> scisly;
    };
    const Przypadek przypadki[] = {
        {0x00, 0, 0},  {0x09, 9, 9},   {0x59, 59, 59},           {0x99, 99, 99},
        {0x13, 13, 13}, {0x1A, 1, std::nullopt}, {0x0A, 0, std::nullopt}, {0xA5, 0, std::nullopt},
        {0xFF, 0, std::nullopt},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(OdczytBCD(p.bajt), p.tolerancyjny) << int(p.bajt);
        EXPECT_EQ(OdczytBCDScisly(p.bajt), p.scisly) << int(p.bajt);
    }
}

TEST(RekordRaportu, PolaNaglowkaLittleEndian)
{
    // Multi-byte fields store the low byte first: 0x34, 0x12 reads 0x1234, and 0x00, 0x01 reads
    // 256. Neighbouring fields hold different values, so a wrong offset shows, and 0xFF, 0xFF must
    // read 65535, not -1.
    const RekordRaportu r = BudowniczyRekordu()
                                .bajty(0, {0x34, 0x12})
                                .bajt(2, 0x28)
                                .bajty(3, {0x56, 0x34, 0x12})
                                .bajty(6, {0x66, 0x00})
                                .bajty(8, {0x08, 0x00})
                                .bajty(10, {0xFF, 0xFF})
                                .bajty(12, {0x03, 0x00})
                                .bajty(14, {0x00, 0x01})
                                .bajty(16, {0x01, 0x00})
                                .rekord();
    EXPECT_EQ(r.NrProtokolu(), 0x1234);
    EXPECT_EQ(r.TypProtokolu(), 0x28);
    EXPECT_EQ(r.NrRekordu(), 0x123456);
    EXPECT_EQ(r.NrKlienta(), 102);
    EXPECT_EQ(r.CzasUsredniania(), 8);
    EXPECT_EQ(r.CzasPomZapis(), 65535);
    EXPECT_EQ(r.TlenOdniesienia(), 3);
    EXPECT_EQ(r.CiagKominowy(), 256);
    EXPECT_EQ(r.Sadza(), 1);
}

TEST(RekordRaportu, WersjaFormatuToBity4Do6)
{
    // The version is (byte >> 4) & 7, with the top bit ignored: 0x90 gives 9 & 7 = 1, just like
    // 0x10. The low four bits do not matter either, as 0x7F and 0xF0 both give 7.
    const std::pair<quint8, int> przypadki[] = {{0x10, 1}, {0x90, 1}, {0x28, 2}, {0x08, 0}, {0x00, 0}, {0x7F, 7}, {0xF0, 7}};
    for (const auto& [typ, wersja] : przypadki)
        EXPECT_EQ(BudowniczyRekordu().bajt(2, typ).rekord().WersjaFormatu(), wersja) << int(typ);
}

TEST(RekordRaportu, SlotyWartosciPrzesunieteZBrakiemDlaZera)
{
    struct Przypadek {
        quint8 lo, hi;
        int surowa;
        std::optional<int> wartosc;
    };
    // A value is stored with 32768 added, low byte first: 0x64, 0x80 is 0x8064 = 32868, which
    // gives 100. Raw zero means absent, so a real zero is stored as 0x8000 and the lowest possible
    // value is -32767.
    const Przypadek przypadki[] = {
        {0x00, 0x80, 32768, 0},  {0x01, 0x00, 1, -32767}, {0xFF, 0xFF, 65535, 32767},
        {0x00, 0x00, 0, std::nullopt}, {0x64, 0x80, 0x8064, 100}, {0xFF, 0x7F, 0x7FFF, -1},
    };
    // The first slot, one in the middle and the last one of the block.
    for (const int slot : {0, 45, 63}) {
        for (const auto& p : przypadki) {
            const RekordRaportu r = BudowniczyRekordu().slot(slot, p.lo, p.hi).rekord();
            EXPECT_EQ(r.Wartosci().Surowa(slot), p.surowa) << slot;
            EXPECT_EQ(r.Wartosci().Wartosc(slot), p.wartosc) << slot << " " << int(p.lo) << " " << int(p.hi);
        }
    }
    // Outside the block: absent, never a read past the record.
    const RekordRaportu pelny = BudowniczyRekordu().slot(63, 0x01, 0x80).rekord();
    EXPECT_FALSE(pelny.Wartosci().Wartosc(64).has_value());
    EXPECT_FALSE(pelny.Wartosci().Wartosc(-1).has_value());
}

TEST(RekordRaportu, DataICzasKazdegoOdbiorcy)
{
    struct Przypadek {
        const char* opis;
        std::array<quint8, 6> znacznik; // s, m, h, d, mo, y
        const char* dataTabeli;
        const char* dataKonwertera;
        int dataLiczba;
        const char* czasTabeli;
        std::optional<const char*> czasKonwertera;
        const char* czasEmisji;
    };
    // The table and emission texts use tolerant digits, so day 0x1A becomes 1. The converter is
    // strict: one bad date digit replaces the whole date with 2000-01-01, and a bad time digit
    // gives no time. Neither checks calendar ranges, so month 13 and hour 25 pass through. The
    // numeric date is year * 10000 + month * 100 + day: 2008, 13, 3 gives 20081303.
    const Przypadek przypadki[] = {
        {"zwykly", {0x09, 0x05, 0x07, 0x03, 0x05, 0x08}, "2008-5-3", "2008-5-3", 20080503, "7:5:9", "07:05:09", "7:05:09"},
        {"pusty", {0, 0, 0, 0, 0, 0}, "2000-0-0", "2000-0-0", 20000000, "0:0:0", "00:00:00", "0:00:00"},
        {"godzina 17", {0x09, 0x05, 0x17, 0x03, 0x05, 0x08}, "2008-5-3", "2008-5-3", 20080503, "17:5:9", "17:05:09", "17:05:09"},
        {"dzien 0x1A", {0x09, 0x05, 0x07, 0x1A, 0x05, 0x08}, "2008-5-1", "2000-01-01", 20080501, "7:5:9", "07:05:09", "7:05:09"},
        {"miesiac 0x13", {0x09, 0x05, 0x07, 0x03, 0x13, 0x08}, "2008-13-3", "2008-13-3", 20081303, "7:5:9", "07:05:09", "7:05:09"},
        {"rok 0xA5", {0x09, 0x05, 0x07, 0x03, 0x05, 0xA5}, "2000-5-3", "2000-01-01", 20000503, "7:5:9", "07:05:09", "7:05:09"},
        {"godzina 0x25", {0x09, 0x05, 0x25, 0x03, 0x05, 0x08}, "2008-5-3", "2008-5-3", 20080503, "25:5:9", "25:05:09", "25:05:09"},
        {"sekunda 0x1A", {0x1A, 0x05, 0x07, 0x03, 0x05, 0x08}, "2008-5-3", "2008-5-3", 20080503, "7:5:1", std::nullopt, "7:05:01"},
        {"minuta 0xF0", {0x09, 0xF0, 0x07, 0x03, 0x05, 0x08}, "2008-5-3", "2008-5-3", 20080503, "7:0:9", std::nullopt, "7:00:09"},
    };
    for (const auto& p : przypadki) {
        const auto& z = p.znacznik;
        const RekordRaportu r = BudowniczyRekordu().czas(z[0], z[1], z[2], z[3], z[4], z[5]).rekord();
        EXPECT_EQ(DekodujDate(r), QLatin1String(p.dataTabeli)) << p.opis;
        EXPECT_EQ(DekodujDateKonwertera(r), QLatin1String(p.dataKonwertera)) << p.opis;
        EXPECT_EQ(DataJakoLiczba(r), p.dataLiczba) << p.opis;
        // The three time formats differ in padding: 7:5:9 for the table, 07:05:09 for the
        // converter and 7:05:09 for emission.
        EXPECT_EQ(DekodujCzas(r), QLatin1String(p.czasTabeli)) << p.opis;
        const auto czas = DekodujCzasKonwertera(r);
        // Must stop the test on a difference, because both optionals are dereferenced below once
        // the first has a value.
        ASSERT_EQ(czas.has_value(), p.czasKonwertera.has_value()) << p.opis;
        if (czas) {
            EXPECT_EQ(*czas, QLatin1String(*p.czasKonwertera)) << p.opis;
        }
        EXPECT_EQ(DekodujCzasEmisji(r), QLatin1String(p.czasEmisji)) << p.opis;
    }
}

TEST(RekordRaportu, SerialTabeliToWartosciBajtowZlaczone)
{
    // The eight bytes are written as decimal numbers and joined without padding or separators, so
    // the text has 8 to 24 digits. Bytes 255, 0, 10 and five zeros give 255, 0, 10, 00000, that is
    // 25501000000.
    EXPECT_EQ(DekodujSerial(BudowniczyRekordu().bajty(pole::SerialNo, {3, 4, 4, 1, 2, 5, 0, 1}).rekord()),
              QStringLiteral("34412501"));
    EXPECT_EQ(DekodujSerial(BudowniczyRekordu().rekord()), QStringLiteral("00000000"));
    // Characters "34412501" are the codes 51, 52, 52, 49, 50, 53, 48, 49.
    EXPECT_EQ(DekodujSerial(BudowniczyRekordu().serialZnaki("34412501").rekord()),
              QStringLiteral("5152524950534849"));
    EXPECT_EQ(DekodujSerial(BudowniczyRekordu().bajty(pole::SerialNo, {255, 0, 10, 0, 0, 0, 0, 0}).rekord()),
              QStringLiteral("25501000000"));
}
