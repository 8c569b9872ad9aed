/*
 * Exercises the report file reader: how a byte length becomes a record count, how records stream
 * out one after another, and how failures are told apart from a normal end. Rekordy() builds files
 * whose records carry their own numbers, so a skipped, repeated or misplaced record shows in the
 * fields. The tests write such a file, open it with Otworz(), then call Nastepny() until it
 * returns null. Null alone does not say why reading stopped, so they check Blad() as well: empty
 * after a complete read, filled after a failed open or a file cut short.
 */
#include "reports/reportfile.h"

#include "core/language.h"
#include "fixtures.h"
#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

using namespace vx::reports;
using vx::test::BudowniczyRekordu;

namespace {

// Record k carries k in NrProtokolu and NrRekordu, and 0xEE in every byte
// of its value block, so a zero-filled tail shows.
QByteArray Rekordy(qint64 liczba)
{
    QByteArray dane;
    for (qint64 k = 1; k <= liczba; ++k) {
        BudowniczyRekordu b;
        // Low byte first: k = 300 is 0x12C and is written as 0x2C, 0x01 here, then as 0x2C, 0x01,
        // 0x00 in the three-byte field.
        b.bajty(0, {static_cast<quint8>(k & 0xFF), static_cast<quint8>(k >> 8)})
            .bajty(3, {static_cast<quint8>(k & 0xFF), static_cast<quint8>((k >> 8) & 0xFF), static_cast<quint8>(k >> 16)});
        for (int i = pole::WartosciRaportu; i < kRozmiarRekordu; ++i)
            b.bajt(i, 0xEE);
        dane += b.dane();
    }
    return dane;
}

class PlikRaportuTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the English texts are loaded because the tests compare the
        // start of Blad() with them.
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
    }
};

} // namespace

TEST(LiczbaRekordow, ZaokraglenieDlugosciPolowkiDoParzystej)
{
    // The count is length / 256, with exact halves going to the even neighbour: 384 / 256 = 1.5
    // gives 2, and 640 / 256 = 2.5 also gives 2. So 128 bytes make no record while 129 make one.
    const std::pair<qint64, qint64> przypadki[] = {
        {0, 0},   {100, 0}, {128, 0}, {129, 1}, {256, 1}, {300, 1},   {384, 2},
        {400, 2}, {512, 2}, {640, 2}, {896, 4}, {1000, 4}, {128000000, 500000},
    };
    for (const auto& [dlugosc, liczba] : przypadki)
        EXPECT_EQ(LiczbaRekordow(dlugosc), liczba) << dlugosc;
}

TEST_F(PlikRaportuTest, CzytaRekordyDlugosciZCzesciowymOstatnim)
{
    struct Przypadek {
        int dlugosc;
        qint64 liczba;
        int bajtowOstatniego; // bytes of the last record present in the file
    };
    // 384 bytes leave 128 for record 2, and 1000 leave 1000 - 768 = 232 for record 4. With 300 and
    // 640 the count rounds down, so the last record is full and the spare bytes after it are not
    // delivered.
    const Przypadek przypadki[] = {{0, 0, 0}, {300, 1, 256}, {384, 2, 128}, {640, 2, 256}, {1000, 4, 232}};
    for (const auto& p : przypadki) {
        const QString sciezka = SciezkaDanych(QStringLiteral("R%1.rp").arg(p.dlugosc));
        ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, Rekordy(4).left(p.dlugosc)));
        PlikRaportu plik;
        ASSERT_TRUE(plik.Otworz(sciezka)) << p.dlugosc;
        EXPECT_EQ(plik.Liczba(), p.liczba) << p.dlugosc;
        qint64 n = 0;
        while (const RekordRaportu* r = plik.Nastepny()) {
            ++n;
            EXPECT_EQ(r->NrProtokolu(), n) << p.dlugosc;
            EXPECT_EQ(r->NrRekordu(), n) << p.dlugosc;
            const bool ostatni = n == p.liczba;
            for (int i = pole::WartosciRaportu; i < kRozmiarRekordu; ++i) {
                // Records before the last must be complete; in the last one, bytes past the end of
                // the file must read as zero and not as remains of an earlier record.
                const bool wPliku = !ostatni || i < p.bajtowOstatniego;
                ASSERT_EQ(r->bajty[static_cast<size_t>(i)], wPliku ? 0xEE : 0x00) << p.dlugosc << " rec " << n << " byte " << i;
            }
        }
        EXPECT_EQ(n, p.liczba) << p.dlugosc;
        EXPECT_TRUE(plik.Blad().isEmpty()) << p.dlugosc;
        // Asking again after the end still gives null.
        EXPECT_EQ(plik.Nastepny(), nullptr);
    }
}

TEST_F(PlikRaportuTest, StrumienPrzezWieleBlokowIDostepBezposredni)
{
    // Two full blocks and three records more, so the stream crosses two block borders and finishes
    // in a partly filled block.
    const qint64 liczba = 2 * PlikRaportu::kRekordowWBloku + 3;
    const QString sciezka = SciezkaDanych(QStringLiteral("duzy.rp"));
    ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, Rekordy(liczba)));
    PlikRaportu plik;
    ASSERT_TRUE(plik.Otworz(sciezka));
    ASSERT_EQ(plik.Liczba(), liczba);

    qint64 n = 0;
    while (const RekordRaportu* r = plik.Nastepny()) {
        ++n;
        ASSERT_EQ(r->NrRekordu(), n);
        ASSERT_EQ(plik.NumerBiezacego(), n);
        // At this point the stream is in the first block and the record asked for is in the third,
        // so the checks on record 6 fail if CzytajRekord() moved the stream or replaced its block.
        if (n == 5) {
            // Random access in between leaves the stream where it was.
            RekordRaportu inny;
            ASSERT_TRUE(plik.CzytajRekord(liczba, inny));
            EXPECT_EQ(inny.NrRekordu(), liczba);
        }
    }
    EXPECT_EQ(n, liczba);
    EXPECT_TRUE(plik.Blad().isEmpty());

    RekordRaportu r;
    EXPECT_TRUE(plik.CzytajRekord(1, r));
    EXPECT_EQ(r.NrRekordu(), 1);
    // Record numbers run from 1 to Liczba(); the numbers just outside that range are refused.
    EXPECT_FALSE(plik.CzytajRekord(0, r));
    EXPECT_FALSE(plik.CzytajRekord(liczba + 1, r));
}

TEST_F(PlikRaportuTest, BrakPlikuToKomunikat)
{
    const QString sciezka = SciezkaDanych(QStringLiteral("brak.rp"));
    PlikRaportu plik;
    EXPECT_FALSE(plik.Otworz(sciezka));
    // Only the beginning is compared, so a reason may follow the path.
    EXPECT_TRUE(plik.Blad().startsWith(QStringLiteral("Cannot open the report file: ") + sciezka));
    EXPECT_EQ(plik.Liczba(), 0);
    EXPECT_EQ(plik.Nastepny(), nullptr);
}

TEST_F(PlikRaportuTest, PlikSkroconyWTrakcieCzytaniaToBladNieZera)
{
    // The card is pulled or the file is cut while it is read: the records
    // past the cut are missing, not zero records.
    const qint64 liczba = PlikRaportu::kRekordowWBloku + 10;
    const QString sciezka = SciezkaDanych(QStringLiteral("ucinany.rp"));
    ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, Rekordy(liczba)));
    PlikRaportu plik;
    ASSERT_TRUE(plik.Otworz(sciezka));
    ASSERT_NE(plik.Nastepny(), nullptr); // the first block is in memory
    ASSERT_TRUE(QFile::resize(sciezka, 1000 * kRozmiarRekordu));

    // Counting starts at 1 because the check above already took the first record.
    qint64 n = 1;
    while (plik.Nastepny())
        ++n;
    // The block in memory is still handed out whole after the cut; the failure comes with the next
    // block.
    EXPECT_EQ(n, PlikRaportu::kRekordowWBloku);
    EXPECT_TRUE(plik.Blad().startsWith(QStringLiteral("The report file could not be read to its end: ") + sciezka))
        << plik.Blad().toStdString();
}
