/*
 * Checks the generated test report from both ends: the raw bytes of losowy.rp, and the same
 * records read back through PlikRaportu and its decoders. Tests on the fixture write the whole
 * file into the test's data folder; the others call the record builder and the random-value
 * function directly, with no file. The expected stamps, sizes and limits are worked out by hand,
 * so a change of record layout must be matched here.
 */
#include "flowreport/testreport.h"

#include "core/language.h"
#include "reports/reportdecode.h"
#include "reports/reportfile.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace vx::flowreport;
using namespace vx::reports;

// Adds nothing to its base, which supplies m_dane and SciezkaDanych; it gives these tests a suite
// name of their own.
class RaportTestowy : public vx::test::TestRdzenia {};

TEST_F(RaportTestowy, PlikDekodujeSieDoStuRekordowCo10s)
{
    ASSERT_TRUE(GenerujLosowyRaport(m_dane.path()));
    const QString sciezka = SciezkaDanych(QStringLiteral("losowy.rp"));
    const QByteArray dane = vx::test::CzytajPlik(sciezka);
    // 100 records of 256 bytes. A wrong size ends the test here, before the fixed offsets below
    // are used.
    ASSERT_EQ(dane.size(), 25600);

    // Record 1 as stored: header, time stamp 07:14:21 2007-05-11, serial as characters.
    const QByteArray oczekiwanyNaglowek = QByteArray::fromHex(
        "0100" "00" "010000" "6600" "0800" "0a00" "0300" "0000" "0000" "211407110507");
    EXPECT_EQ(dane.left(24).toHex(), oczekiwanyNaglowek.toHex());
    EXPECT_EQ(dane.mid(24, 40), QByteArray(40, '\0'));
    EXPECT_EQ(dane.mid(64, 8), QByteArray("34412501"));
    EXPECT_EQ(dane.mid(72, 56), QByteArray(56, '\0'));
    // Record 100 starts at 99 * 256. Its number takes three bytes, low byte first: 0x64 is 100.
    // Its stamp, at offset 18, holds decimal digits as second, minute, hour, day, month, year:
    // 07:30:51, 990 s after record 1.
    EXPECT_EQ(dane.mid(99 * 256 + 3, 3).toHex(), QByteArray("640000"));
    EXPECT_EQ(dane.mid(99 * 256 + 18, 6).toHex(), QByteArray("513007110507"));

    PlikRaportu plik;
    ASSERT_TRUE(plik.Otworz(sciezka));
    ASSERT_EQ(plik.Liczba(), 100);
    const QDateTime start(QDate(2007, 5, 11), QTime(7, 14, 21), Qt::UTC);
    int n = 0;
    while (const RekordRaportu* r = plik.Nastepny()) {
        ++n;
        const QDateTime czas = start.addSecs(10 * (n - 1));
        EXPECT_EQ(r->NrRekordu(), n);
        EXPECT_EQ(r->CzasPomZapis(), 10);
        EXPECT_EQ(DekodujDate(*r), czas.toString(QStringLiteral("yyyy-M-d"))) << n;
        EXPECT_EQ(DekodujCzas(*r), czas.toString(QStringLiteral("H:m:s"))) << n;

        const WartosciRaportu w = r->Wartosci();
        // Raw 0 marks a slot without a value; a measured zero is stored as 32768.
        for (int j : {9, 21, 33, 55, 56, 57, 58, 59, 60, 61, 62, 63})
            EXPECT_EQ(w.Surowa(j), 0) << n << " slot " << j;
        // An empty optional never equals 0, so these slots must hold a real zero.
        for (int j = 10; j <= 14; ++j)
            EXPECT_EQ(w.Wartosc(j), 0) << n << " slot " << j;
        // A missing value becomes -1 and fails the lower limit.
        const int o2 = w.Wartosc(0).value_or(-1);
        EXPECT_GE(o2, 245) << n;
        EXPECT_LE(o2, 455) << n;

        WierszEmisji e;
        PrzeliczTablice(*r, e);
        EXPECT_EQ(e.Serial(), QStringLiteral("34412501"));
        EXPECT_EQ(e.data, 20070511);
    }
    // The loop also ends on an early null, so the count shows that no record was skipped or left
    // unread.
    EXPECT_EQ(n, 100);
    EXPECT_TRUE(plik.Blad().isEmpty());
}

TEST_F(RaportTestowy, ZastepujeDluzszyPlikCaly)
{
    const QString sciezka = SciezkaDanych(QStringLiteral("losowy.rp"));
    // Longer than the report on purpose: if the old file were overwritten in place, its tail would
    // keep the size at 100000.
    ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, QByteArray(100000, '\xFF')));
    ASSERT_TRUE(GenerujLosowyRaport(m_dane.path()));
    EXPECT_EQ(QFileInfo(sciezka).size(), 25600);
    PlikRaportu plik;
    ASSERT_TRUE(plik.Otworz(sciezka));
    EXPECT_EQ(plik.Liczba(), 100);
}

TEST_F(RaportTestowy, NiezapisywalnyKatalogToKomunikat)
{
    // The message is compared as English text, so the language has to be loaded first.
    ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
    const QString katalog = SciezkaDanych(QStringLiteral("nie/ma"));
    QString blad;
    EXPECT_FALSE(GenerujLosowyRaport(katalog, &blad));
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Cannot write the test report file: ") + katalog)) << blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(katalog + QStringLiteral("/losowy.rp")));
}

TEST(ZbudujRekordTestowy, ZnacznikCzasuPrzechodziPrzezKalendarz)
{
    struct Przypadek {
        int dzien, miesiac, rok, godzina, minuta, sekunda;
        qint64 nrRekordu;
        int interwal;
        const char* znacznik; // stored bytes in hex
    };
    // Record n is stamped n intervals after the given time, so record 1 is already one interval
    // on. The cases cross a year's end and February's end with and without a leap day. In the
    // last, 5,000,000 s is 57 days 20:53:20, which leads from 11 May 07:14:11 to 8 July 04:07:31;
    // its number, 500000, would not fit in two bytes.
    const Przypadek przypadki[] = {
        {11, 5, 2007, 7, 14, 11, 1, 10, "211407110507"},
        {11, 5, 2007, 7, 14, 11, 100, 10, "513007110507"},
        {31, 12, 2007, 23, 59, 55, 1, 10, "050000010108"},
        {28, 2, 2008, 23, 0, 0, 1, 3600, "000000290208"},
        {28, 2, 2007, 23, 0, 0, 1, 3600, "000000010307"},
        {11, 5, 2007, 7, 14, 11, 500000, 10, "310704080707"},
    };
    Losowanie los;
    for (const auto& p : przypadki) {
        const RekordRaportu r = ZbudujRekordTestowy(QStringLiteral("1"), 1, p.nrRekordu, p.interwal, p.dzien,
                                                    p.miesiac, p.rok, p.godzina, p.minuta, p.sekunda, los);
        const auto z = r.ZnacznikCzasu();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(z.data()), 6).toHex(), QByteArray(p.znacznik))
            << p.nrRekordu << " " << p.znacznik;
        EXPECT_EQ(r.NrRekordu(), p.nrRekordu);
    }
}

TEST(ZbudujRekordTestowy, SerialDopelnionySpacjamiLubObciety)
{
    Losowanie los;
    // The field is eight characters wide, and Serial() returns its padding untrimmed.
    const std::pair<const char*, const char*> przypadki[] = {
        {"34412501", "34412501"}, {"123", "123     "}, {"1234567890", "12345678"}, {"", "        "}};
    for (const auto& [serial, zapisany] : przypadki) {
        const RekordRaportu r = ZbudujRekordTestowy(QLatin1String(serial), 1, 1, 10, 11, 5, 2007, 7, 14, 11, los);
        WierszEmisji e;
        PrzeliczTablice(r, e);
        EXPECT_EQ(e.Serial(), QLatin1String(zapisany)) << serial;
    }
}

TEST(LosowaWartosc, ZakresCzynnikaIBrakDlaMinusJeden)
{
    Losowanie los;
    // A factor of -1 gives plain 0, without the 32768 offset, unlike the factor of 0 at the end.
    EXPECT_EQ(LosowaWartosc(-1, 10, los), 0);
    int najmniejsza = 1 << 30, najwieksza = 0;
    for (int i = 0; i < 2000; ++i) {
        const qint32 v = LosowaWartosc(3.5, 100, los);
        najmniejsza = std::min(najmniejsza, v);
        najwieksza = std::max(najwieksza, v);
    }
    // 350 x [0.7, 1.3) + 32768, and the draws spread over most of it.
    EXPECT_GE(najmniejsza, 32768 + 245);
    EXPECT_LE(najwieksza, 32768 + 455);
    // Each edge band is 10 wide out of 210, so 2000 evenly spread draws practically cannot miss
    // either one.
    EXPECT_LT(najmniejsza, 32768 + 255);
    EXPECT_GT(najwieksza, 32768 + 445);
    EXPECT_EQ(LosowaWartosc(0, 100, los), 32768);
}
