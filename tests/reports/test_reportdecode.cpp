/*
 * Checks how PrzeliczTablice decodes one raw report record into three kinds of row: for the table,
 * for the CSV conversion and for emissions. The tests set bytes through BudowniczyRekordu and
 * compare the resulting slots. All three rows read the same value slots but place them
 * differently: slot j lands at 14 + j in the table row, at 13 + j in the conversion row and, for
 * the concentrations, at j - 1 in the emission row. Rows can be decoded into repeatedly, so
 * several tests start from a filled row to see what is replaced and what stays.
 */
#include "reports/reportdecode.h"

#include "core/bytes.h"
#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

using namespace vx::reports;
using vx::test::BudowniczyRekordu;

namespace {

// Text that stands for an absent value in the table and conversion rows.
const QString kBrak = QStringLiteral("---");

// L and T choose the alternative a field must hold. Fields compare equal only when the alternative
// matches too, so L(7) differs from T("7").
PoleWiersza L(qint64 v) { return v; }
PoleWiersza T(const char* t) { return QString::fromLatin1(t); }

// A record with every header field, time stamp and serial set.
BudowniczyRekordu PelnyRekord()
{
    // Numbers are stored low byte first: {0x03, 0x00, 0x01} is 3 + 65536 = 65539. The time bytes
    // are BCD, giving 07:05:09 on 2008-05-03.
    BudowniczyRekordu b;
    b.bajty(0, {0x01, 0x02})
        .bajt(2, 0x28)
        .bajty(3, {0x03, 0x00, 0x01})
        .bajty(6, {0x66, 0x00})
        .bajty(8, {0x08, 0x00})
        .bajty(10, {0x3C, 0x00})
        .bajty(12, {0x03, 0x00})
        .bajty(14, {0x05, 0x00})
        .bajty(16, {0x07, 0x00})
        .czas(0x09, 0x05, 0x07, 0x03, 0x05, 0x08)
        .bajty(pole::SerialNo, {3, 4, 4, 1, 2, 5, 0, 1});
    return b;
}

} // namespace

TEST(WierszTabeli, PolaNaglowkaDataCzasSerial)
{
    WierszTabeli w;
    PrzeliczTablice(PelnyRekord().rekord(), w);
    // The table row writes date and time without leading zeros. The serial is its byte values
    // written one after another as decimal numbers.
    const PoleWiersza oczekiwane[] = {L(0x0201), L(40), L(65539), L(102), L(8), L(60), L(3), L(5), L(7),
                                      T("2008-5-3"), T("7:5:9"), T(""), T("34412501")};
    for (size_t i = 0; i < std::size(oczekiwane); ++i)
        EXPECT_EQ(w.sloty[i], oczekiwane[i]) << i;
}

TEST(WierszTabeli, RekordZerowy)
{
    WierszTabeli w;
    // A row decoded before must not leave anything behind.
    PrzeliczTablice(PelnyRekord().wartosc(0, 2095).rekord(), w);
    PrzeliczTablice(RekordRaportu{}, w);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w.sloty[static_cast<size_t>(i)], L(0)) << i;
    // The year counts from 2000, and a zero month or day is written as it stands instead of being
    // rejected.
    EXPECT_EQ(w.sloty[9], T("2000-0-0"));
    EXPECT_EQ(w.sloty[10], T("0:0:0"));
    EXPECT_EQ(w.sloty[11], T(""));
    EXPECT_EQ(w.sloty[12], T("00000000"));
    for (int i = 14; i <= 70; ++i)
        EXPECT_EQ(w.sloty[static_cast<size_t>(i)], PoleWiersza(kBrak)) << i;
}

TEST(WierszTabeli, SerialZnakowyObcietyDoDziesieciu)
{
    WierszTabeli w;
    PrzeliczTablice(BudowniczyRekordu().serialZnaki("34412501").rekord(), w);
    // Here the bytes are character codes: 3, 4, 4, 1, 2 are 51, 52, 52, 49, 50. Eight of them
    // would give 16 digits, of which the first ten remain.
    EXPECT_EQ(w.sloty[12], T("5152524950"));
}

TEST(Wiersze, SlotyWartosciWKazdymWierszu)
{
    struct Przypadek {
        quint8 lo, hi;
        std::optional<int> wartosc;
    };
    // A value is the 16-bit number minus 0x8000, and raw 0 is reserved for absent. So 0x8000 is 0,
    // 0x7FFF is -1, and 0x0001 is the lowest value, -32767.
    const Przypadek przypadki[] = {
        {0x00, 0x80, 0}, {0x01, 0x00, -32767}, {0xFF, 0xFF, 32767}, {0x00, 0x00, std::nullopt}, {0xFF, 0x7F, -1},
    };
    constexpr int kSlotCO = 3;
    for (const auto& p : przypadki) {
        const BudowniczyRekordu b = PelnyRekord().slot(kSlotCO, p.lo, p.hi);
        const PoleWiersza tekstowe = p.wartosc ? PoleWiersza(qint64{*p.wartosc}) : PoleWiersza(kBrak);

        WierszTabeli t;
        PrzeliczTablice(b.rekord(), t);
        EXPECT_EQ(t.sloty[WierszTabeli::kPierwszaWartosc + kSlotCO], tekstowe) << int(p.lo) << " " << int(p.hi);

        WierszKonwersji k;
        ASSERT_TRUE(PrzeliczTablice(b.rekordV2(), k));
        EXPECT_EQ(k.sloty[WierszKonwersji::kPierwszaWartosc + kSlotCO], tekstowe);

        WierszEmisji e;
        PrzeliczTablice(b.rekord(), e);
        EXPECT_EQ(e.stezenia[kSlotCO - 1], p.wartosc.value_or(0)); // absent reads as 0
    }
}

TEST(Wiersze, ZasiegSlotowKazdegoOdbiorcy)
{
    // Every slot holds its own number + 1, so a shifted mapping shows.
    BudowniczyRekordu b = PelnyRekord();
    for (int j = 0; j < kLiczbaSlotow; ++j)
        b.wartosc(j, j + 1);
    const RekordRaportu r = b.rekord();

    WierszTabeli t;
    PrzeliczTablice(r, t);
    for (int j = 0; j <= 56; ++j)
        EXPECT_EQ(t.sloty[static_cast<size_t>(14 + j)], L(j + 1)) << j;
    EXPECT_EQ(t.sloty[59], L(46)); // column T3 is value slot 45

    WierszKonwersji k;
    ASSERT_TRUE(PrzeliczTablice(RekordRaportuV2(r), k));
    for (int j = 0; j <= 61; ++j)
        EXPECT_EQ(k.sloty[static_cast<size_t>(13 + j)], L(j + 1)) << j;

    WierszEmisji e;
    PrzeliczTablice(r, e);
    // CO2 is multiplied by 100 (2 becomes 200), while the other concentrations are taken over
    // unscaled.
    EXPECT_EQ(e.stezenia[0], 2 * 100); // CO2, value slot 1
    for (int k2 = 2; k2 <= 14; ++k2)
        EXPECT_EQ(e.stezenia[static_cast<size_t>(k2 - 1)], k2 + 1) << k2;
    // The speed is kept in hundredths: slot 54 holds 55, which gives 0.55.
    EXPECT_DOUBLE_EQ(e.predkosc, 0.55); // value slot 54
}

TEST(WierszKonwersji, PolaTekstFlagaIMiejscaDziesietne)
{
    BudowniczyRekordu b = PelnyRekord();
    b.bajty(pole::TekstRekordu, {'A', 'b', 'c'}).bajt(pole::FlagaJednostki, 1);
    for (int i = 0; i < kLiczbaMiejscDziesietnych; ++i)
        b.bajt(pole::MiejscaDziesietne + i, static_cast<quint8>(i == 0 ? 2 : 255));
    WierszKonwersji w;
    ASSERT_TRUE(PrzeliczTablice(b.rekordV2(), w));
    const PoleWiersza oczekiwane[] = {L(0x0201), L(40), L(65539), L(102), L(8), L(60), L(3), L(5), L(7),
                                      T("2008-5-3"), T("07:05:09")};
    for (size_t i = 0; i < std::size(oczekiwane); ++i)
        EXPECT_EQ(w.sloty[i], oczekiwane[i]) << i;
    // The text is a fixed field of 40 characters and is not cut at the first zero byte, so the
    // unused rest comes back as null characters.
    const QString tekst = std::get<QString>(w.sloty[11]);
    EXPECT_EQ(tekst.size(), 40);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Abc")));
    EXPECT_EQ(tekst.at(39), QChar(0));
    EXPECT_EQ(w.sloty[12], L(1));
    EXPECT_EQ(w.miejscaDziesietne[0], 2);
    EXPECT_EQ(w.miejscaDziesietne[14], 255);

    WierszKonwersji zero;
    ASSERT_TRUE(PrzeliczTablice(RekordRaportuV2{}, zero));
    EXPECT_EQ(zero.sloty[9], T("2000-0-0"));
    EXPECT_EQ(zero.sloty[10], T("00:00:00"));
    EXPECT_EQ(std::get<QString>(zero.sloty[11]), QString(40, QChar(0)));
    EXPECT_EQ(zero.sloty[12], L(0));
    for (int i = 13; i <= 74; ++i)
        EXPECT_EQ(zero.sloty[static_cast<size_t>(i)], PoleWiersza(kBrak)) << i;
}

TEST(WierszKonwersji, DataNieczytelnaZastepczaCzasNieczytelnyToBlad)
{
    BudowniczyRekordu dobry = PelnyRekord().wartosc(3, 120).bajt(pole::MiejscaDziesietne, 2);
    WierszKonwersji w;
    ASSERT_TRUE(PrzeliczTablice(dobry.rekordV2(), w));

    // Unreadable day: only the date falls back.
    ASSERT_TRUE(PrzeliczTablice(PelnyRekord().bajt(pole::ZnacznikCzasu + 3, 0x1A).rekordV2(), w));
    // One unreadable part replaces the whole date, and the substitute is padded, unlike a decoded
    // date.
    EXPECT_EQ(w.sloty[9], T("2000-01-01"));
    EXPECT_EQ(w.sloty[10], T("07:05:09"));

    // The decode above overwrote the row, so the known values 120 and 2 have to be put back before
    // the failing record is tried.
    ASSERT_TRUE(PrzeliczTablice(dobry.rekordV2(), w));
    // Unreadable second: failure; slots after the date and the decimal places
    // keep what the record before gave.
    const BudowniczyRekordu zly = BudowniczyRekordu().bajty(0, {9, 0}).czas(0x1A, 0x05, 0x07, 0x04, 0x06, 0x09);
    // Fields are filled in order: number and date are already those of the new record when the
    // second fails, so a caller that gets false holds a mix of two records.
    EXPECT_FALSE(PrzeliczTablice(zly.rekordV2(), w));
    EXPECT_EQ(w.sloty[0], L(9));
    EXPECT_EQ(w.sloty[9], T("2009-6-4"));
    EXPECT_EQ(w.sloty[10], T("07:05:09"));
    EXPECT_EQ(w.sloty[13 + 3], L(120));
    EXPECT_EQ(w.miejscaDziesietne[0], 2);
}

TEST(WierszEmisji, PolaISkalowanie)
{
    struct Przypadek {
        const char* opis;
        BudowniczyRekordu b;
        QString serial;
        int data;
        const char* czas;
        double predkosc;
        qint32 co2;
    };
    // 0x84D2 - 0x8000 is 1234, a speed of 12.34, and 0x841A gives 1050, a CO2 value of 105000. An
    // unreadable day becomes 01 while month and year are kept. The hour has no leading zero, but
    // minutes and seconds do.
    const Przypadek przypadki[] = {
        {"przeplyw i CO2",
         PelnyRekord().slot(54, 0xD2, 0x84).slot(1, 0x1A, 0x84).serialZnaki("34412501"),
         QStringLiteral("34412501"), 20080503, "7:05:09", 12.34, 105000},
        {"godzina 17, dzien 0x1A",
         BudowniczyRekordu().czas(0x09, 0x05, 0x17, 0x1A, 0x05, 0x08).slot(54, 0xFF, 0x7F),
         QString(8, QChar(0)), 20080501, "17:05:09", -0.01, 0},
        {"serial jako wartosci bajtow", PelnyRekord(),
         QString::fromLatin1("\x03\x04\x04\x01\x02\x05\x00\x01", 8), 20080503, "7:05:09", 0, 0},
        {"pusty", BudowniczyRekordu(), QString(8, QChar(0)), 20000000, "0:00:00", 0, 0},
    };
    for (const auto& p : przypadki) {
        WierszEmisji w;
        w.interwal = 99; // left from an earlier record
        PrzeliczTablice(p.b.rekord(), w);
        EXPECT_EQ(w.Serial(), p.serial) << p.opis;
        EXPECT_EQ(w.data, p.data) << p.opis;
        EXPECT_EQ(w.Czas(), QLatin1String(p.czas)) << p.opis;
        // The row's time and the separate decoding function must give the same text for the same
        // record.
        EXPECT_EQ(w.Czas(), DekodujCzasEmisji(p.b.rekord())) << p.opis;
        EXPECT_DOUBLE_EQ(w.predkosc, p.predkosc) << p.opis;
        EXPECT_EQ(w.stezenia[0], p.co2) << p.opis;
        EXPECT_EQ(w.interwal, p.b.rekord().CzasPomZapis()) << p.opis;
    }
}

TEST(Wiersze, TekstPola)
{
    // Numbers become plain decimal text; a field that already holds text is returned unchanged.
    EXPECT_EQ(TekstPola(L(-40)), QStringLiteral("-40"));
    EXPECT_EQ(TekstPola(L(12345)), QStringLiteral("12345"));
    EXPECT_EQ(TekstPola(kBrak), kBrak);
}
