/*
 * Tests the recorder that appends measurement rows to a CSV file on every n-th step, together with
 * the default file names and the settings section that go with it. A ZapisWynikow object keeps the
 * step counter, the header flag and the number of records between calls, so what a call does
 * depends on those before it. The tests compare the whole file text, and they check that a failed
 * write leaves the counts ready for another try.
 */
#include "fixtures.h"
#include "core/inifile.h"
#include "results/recording.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace vx::results {
namespace {

class Zapis : public test::TestRdzenia {
protected:
    QString Plik() const { return SciezkaDanych(QStringLiteral("wyniki.csv")); }
    QString Tekst() const { return QString::fromUtf8(test::CzytajPlik(Plik())); }
    // A fixed time lets the expected file text be written out in full.
    const QTime czas{12, 34, 56};
    const WierszeRekordu wiersze{{"O2 [%]", "CO [ppm]"}, {"20.5", "12"}};
};

// With an interval of n, the steps n, 2n and 3n write and all others are skipped; for n = 5 those
// are 5, 10 and 15. The header goes out with the first record only.
TEST_F(Zapis, BlokiZObydwomaSeparatoramiICoNtyKrok)
{
    struct Przypadek {
        int n;
        bool srednik;
        const char* blok;
    } przypadki[] = {
        {1, true, "\r\n\"O2 [%]\";\"CO [ppm]\";\"Time\"\r\n\"20.5\";\"12\";\"12:34:56\"\r\n"},
        {5, false, "\r\n\"O2 [%]\",\"CO [ppm]\",\"Time\"\r\n\"20.5\",\"12\",\"12:34:56\"\r\n"},
    };
    for (const auto& p : przypadki) {
        // Records are appended, so the file of the previous case has to go first.
        QFile::remove(Plik());
        ZapisWynikow z;
        z.SciezkaPlikuWynikow = Plik();
        QList<int> zapisane;
        for (int krok = 1; krok <= 3 * p.n; ++krok)
            if (z.OdczytyNaDysk(p.n, wiersze, p.srednik, czas) == WynikZapisu::Zapisany)
                zapisane.append(krok);
        EXPECT_EQ(zapisane, (QList<int>{p.n, 2 * p.n, 3 * p.n}));
        EXPECT_EQ(z.LiczbaZapisow, 3);
        // The block starts with a line break, so part 0 is empty, part 1 is the header and part 2
        // the value row. That row alone is repeated for the second and third record.
        const QString linia = QString::fromLatin1(p.blok).section(QStringLiteral("\r\n"), 2, 2) + "\r\n";
        EXPECT_EQ(Tekst(), QString::fromLatin1(p.blok) + linia + linia);
    }
}

TEST_F(Zapis, NowyNaglowekPoZmianieITekstPrzerwy)
{
    ZapisWynikow z;
    z.SciezkaPlikuWynikow = Plik();
    z.OdczytyNaDysk(1, wiersze, true, czas);
    // Clearing the flag makes the next record start a new block, with a blank line and a header of
    // its own, in the same file.
    z.NaglowekZapisany = false; // a row's box or entry changed
    // With no columns chosen the block holds just the time, and the break text follows on its own
    // line. The separator may change from one block to the next.
    z.OdczytyNaDysk(1, {{}, {}}, false, czas, kTekstPrzerwy);
    EXPECT_EQ(Tekst(), QStringLiteral("\r\n\"O2 [%]\";\"CO [ppm]\";\"Time\"\r\n\"20.5\";\"12\";\"12:34:56\"\r\n"
                                      "\r\n\"Time\"\r\n\"12:34:56\"\r\n\"Connection break - reconnect\"\r\n"));
    // A count left over makes the first record come sooner.
    z.LicznikOdczytow = 3;
    EXPECT_EQ(z.OdczytyNaDysk(5, wiersze, true, czas), WynikZapisu::Pominiety);
    EXPECT_EQ(z.OdczytyNaDysk(5, wiersze, true, czas), WynikZapisu::Zapisany);
}

TEST_F(Zapis, ZapisKtoryZawiodlNieJestLiczony)
{
    // Old content shows whether a refused write has touched the file.
    ASSERT_TRUE(test::ZapiszPlik(Plik(), "stare\r\n"));
    QFile::setPermissions(Plik(), QFileDevice::ReadOwner);
    // Paths that cannot be written for different reasons; those that depend on the system or the
    // user are added only where they apply.
    QStringList sciezki{SciezkaDanych(QStringLiteral("brak/wyniki.csv")), SciezkaDanych(QString())};
    if (QFile::exists(QStringLiteral("/dev/full")))
        sciezki.append(QStringLiteral("/dev/full")); // opens, but every write fails
    // The owner's read-only mark binds everybody but the superuser.
    if (!QFileInfo(Plik()).isWritable())
        sciezki.append(Plik());
    for (const QString& sciezka : sciezki) {
        ZapisWynikow z;
        z.SciezkaPlikuWynikow = sciezka;
        // The first of two steps only counts, so even a bad path gives no error yet.
        EXPECT_EQ(z.OdczytyNaDysk(2, wiersze, true, czas), WynikZapisu::Pominiety);
        EXPECT_EQ(z.OdczytyNaDysk(2, wiersze, true, czas), WynikZapisu::Blad) << sciezka.toStdString();
        EXPECT_EQ(z.LiczbaZapisow, 0) << sciezka.toStdString();
        // A failed write does not restart the counter. It stays at or above the interval, so the
        // very next step tries again instead of waiting for two more.
        EXPECT_GE(z.LicznikOdczytow, 2); // the next step tries again
        EXPECT_FALSE(z.ostatniBlad.isEmpty());
        EXPECT_EQ(z.OdczytyNaDysk(2, wiersze, true, czas), WynikZapisu::Blad);
        EXPECT_EQ(z.LiczbaZapisow, 0);
    }
    EXPECT_EQ(Tekst(), QStringLiteral("stare\r\n"));
    // Once writing is allowed again, the same file takes a record and is counted.
    QFile::setPermissions(Plik(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ZapisWynikow z;
    z.SciezkaPlikuWynikow = Plik();
    EXPECT_EQ(z.OdczytyNaDysk(1, wiersze, true, czas), WynikZapisu::Zapisany);
    EXPECT_EQ(z.LiczbaZapisow, 1);
}

TEST_F(Zapis, DomyslnaNazwaMaDateIsoBezUkosnikow)
{
    const QDate d(2024, 3, 7);
    // Month and day are padded to two digits, and the dashes keep the date usable within a file
    // name.
    EXPECT_EQ(DomyslnaNazwaPliku(d), QStringLiteral("results_2024-03-07.csv"));
    EXPECT_EQ(DomyslnaSciezka("/d", d), QStringLiteral("/d/results_2024-03-07.csv"));
    EXPECT_EQ(DomyslnaSciezkaWFolderze("/d", d), QStringLiteral("/d/results/results_2024-03-07.csv"));
    // Only the listed intervals are accepted; other numbers, an empty text and a word all become
    // 1, so the interval can never be zero.
    for (const auto& [t, n] : {std::pair{"1", 1}, {"2", 2}, {"5", 5}, {"10", 10}, {"3", 1}, {"", 1}, {"abc", 1}})
        EXPECT_EQ(Interwal(QString::fromLatin1(t)), n) << t;
}

TEST_F(Zapis, SekcjaResultsDomyslneIZakresy)
{
    const QString ini = SciezkaDanych(QStringLiteral("Vexlor.ini"));
    const QDate d(2024, 3, 7);
    // The file does not exist yet, so everything read here is a default, and the result path is
    // built from the folder and the date.
    auto u = UstawieniaWynikow::Czytaj(ini, "/dane", d);
    for (int k = 0; k < kLiczbaWierszy; ++k) {
        EXPECT_EQ(u.wybory[std::size_t(k)], 255);
        EXPECT_EQ(u.zaznaczenia[std::size_t(k)], QStringLiteral("0"));
    }
    EXPECT_EQ(u.odczyty, 0);
    EXPECT_EQ(u.plik, QStringLiteral("/dane/results_2024-03-07.csv"));
    EXPECT_TRUE(u.srednik);
    EXPECT_FALSE(u.zapisujWszystko);

    // Mixes valid, out-of-range and unreadable entries, each of which has to end in a usable
    // value.
    ASSERT_TRUE(test::ZapiszPlik(ini, "[Results]\r\ncmbResults_0=3\r\ncmbResults_1=-4\r\ncmbResults_2=abc\r\n"
                                      "cmbResults_3=300\r\nchkSave_0=True\r\nReadOuts=7\r\nSeparator=maybe\r\n"
                                      "StoreAll=yes\r\n"));
    u = UstawieniaWynikow::Czytaj(ini, "/dane", d);
    // A choice is held within 0 to 255: -4 becomes 0 and 300 becomes 255. An unreadable text gives
    // 0, whereas a missing key gave 255 above.
    EXPECT_EQ(u.wybory[0], 3);
    EXPECT_EQ(u.wybory[1], 0);
    EXPECT_EQ(u.wybory[2], 0);
    EXPECT_EQ(u.wybory[3], 255);
    EXPECT_TRUE(ZaznaczenieWlaczone(u.zaznaczenia[0]));
    // 7 is outside the accepted range and falls back to 0. The unknown words for the separator and
    // for StoreAll leave their defaults, true and false.
    EXPECT_EQ(u.odczyty, 0);
    EXPECT_TRUE(u.srednik);
    EXPECT_FALSE(u.zapisujWszystko);
    for (const auto& [t, w] : {std::pair{"1", true}, {"True", true}, {"-1", true}, {"0", false}, {"False", false},
                               {"x", false}, {"", false}})
        EXPECT_EQ(ZaznaczenieWlaczone(QString::fromLatin1(t)), w) << t;

    // An out-of-range choice is put in on purpose; after saving and reading back it must be 0.
    u.wybory[4] = -1;
    u.odczyty = 2;
    u.srednik = false;
    u.zapisujWszystko = true;
    u.plik = "/x/y.csv";
    ASSERT_TRUE(u.Zapisz(ini));
    const auto v = UstawieniaWynikow::Czytaj(ini, "/dane", d);
    EXPECT_EQ(v.wybory[4], 0);
    EXPECT_EQ(v.odczyty, 2);
    EXPECT_FALSE(v.srednik);
    EXPECT_TRUE(v.zapisujWszystko);
    // A stored path takes precedence over the dated default.
    EXPECT_EQ(v.plik, QStringLiteral("/x/y.csv"));
    core::INIfiles r;
    r.Path = ini;
    r.Section = "Results";
    r.Key = "Separator";
    // Switches are stored as words, not as 0 or 1.
    EXPECT_EQ(r.Value(), QStringLiteral("False"));
}

} // namespace
} // namespace vx::results
