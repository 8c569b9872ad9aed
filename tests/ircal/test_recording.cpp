// Recording.csv and the point snapshot: the list form, the header only on
// creation, the snapshot's lines and name, and files that cannot be written.

#include "ircal_fixture.h"

#include "ircal/recording.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTime>

using namespace vx;
using namespace vx::ircal;
using test::CzytajPlik;

namespace {

class Rejestracja : public test::TestIrcal {};

// Column titles and a separator line, each ended by CR LF. The tests put it in front of the
// expected records, since it belongs in a file only once.
const QByteArray kNaglowek = "\"X1 [uV]\",\"X2 [uV]\",\"Concentration\",\"Unit\",\"Temperature\",\"Time\"\r\n"
                             "\"----------\"\r\n";

} // namespace

TEST_F(Rejestracja, PozycjeListy)
{
    // One item of each kind. The absent number stands last on purpose: its comma must remain, so
    // the number of columns stays the same.
    const QList<PozycjaListy> linia = {PozycjaListy::Tekst(QStringLiteral("ppm")), PozycjaListy::Liczba(12.5),
                                       PozycjaListy::Pusta(), PozycjaListy::Liczba(-3),
                                       PozycjaListy::Tekst(QStringLiteral("a\"b")), PozycjaListy::LiczbaLubPusta({})};
    // Texts are quoted with inner quotes doubled, numbers stand bare with a decimal point, and an
    // empty item leaves nothing between its commas.
    EXPECT_EQ(LiniaListy(linia), QStringLiteral("\"ppm\",12.5,,-3,\"a\"\"b\",\r\n"));
}

TEST_F(Rejestracja, NaglowekISeparatorTylkoPrzyTworzeniu)
{
    const QTime czas(9, 5, 7);
    // Shown texts: X1 with its group blanks, X2 absent, a result with a decimal.
    ASSERT_FALSE(DopiszDoPlikuRejestracji(
        m_dane.path(), NaglowekPomiaruIR(),
        RekordPomiaruIR(QStringLiteral("1 234 567"), QStringLiteral("---"), QStringLiteral("12.50"),
                        QStringLiteral("ppm"), QStringLiteral("23.15"), czas)));
    // The signals lose their blanks and stand as bare numbers, and the dashes become an empty
    // field. The result stays a quoted text but loses its trailing zero, 12.50 to 12.5, while the
    // temperature is copied as shown, as -0.50 in the next record proves.
    const QByteArray pierwszy = "1234567,,\"12.5\",\"ppm\",\"23.15\",\"09:05:07\"\r\n";
    EXPECT_EQ(CzytajPlik(SciezkaDanych(QStringLiteral("Recording.csv"))), kNaglowek + pierwszy);

    // The call returns an error only on failure, so an empty result means the record was written.
    // The irregular blanks in 1234 567 must still give 1234567.
    ASSERT_FALSE(DopiszDoPlikuRejestracji(
        m_dane.path(), NaglowekPomiaruIR(),
        RekordPomiaruIR(QStringLiteral("-8 388 608"), QStringLiteral("1234 567"), QStringLiteral("-7"),
                        QStringLiteral("%"), QStringLiteral("-0.50"), czas)));
    EXPECT_EQ(CzytajPlik(SciezkaDanych(QStringLiteral("Recording.csv"))),
              kNaglowek + pierwszy + "-8388608,1234567,\"-7\",\"%\",\"-0.50\",\"09:05:07\"\r\n");

    // Another writer's file: only the record is appended, whatever its header.
    ASSERT_TRUE(test::ZapiszPlik(SciezkaDanych(QStringLiteral("Recording.csv")), "\"other\"\r\n"));
    // The header passed here is ignored because the file already exists.
    ASSERT_FALSE(DopiszDoPlikuRejestracji(m_dane.path(), NaglowekListy({QStringLiteral("A")}),
                                          {PozycjaListy::Liczba(1)}));
    EXPECT_EQ(CzytajPlik(SciezkaDanych(QStringLiteral("Recording.csv"))), QByteArray("\"other\"\r\n1\r\n"));
}

TEST_F(Rejestracja, PlikKtoregoNieMoznaZapisac)
{
    // A folder in the file's place, and a data folder that does not exist.
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("Recording.csv")));
    // In the first folder the target path is taken by a directory; the second folder is missing
    // and must not be created silently. Both have to give an error with a nonzero number and a
    // description.
    for (const QString& katalog : {m_dane.path(), m_dane.filePath(QStringLiteral("brak"))}) {
        const auto blad = DopiszDoPlikuRejestracji(katalog, NaglowekPomiaruIR(), {PozycjaListy::Liczba(1)});
        ASSERT_TRUE(blad.has_value()) << katalog.toStdString();
        EXPECT_NE(blad->numer, 0);
        EXPECT_FALSE(blad->opis.isEmpty());
    }
}

TEST_F(Rejestracja, NazwaPlikuPunktowBezZnakowSciezki)
{
    // ASCII letters, digits, hyphen and underscore stay; any other character tried here becomes
    // one underscore. The three characters before x in ../x give three, next to the one that ends
    // the prefix.
    const std::pair<const char*, const char*> przypadki[] = {
        {"21030417", "Tymczas_21030417.csv"}, {"../x", "Tymczas____x.csv"}, {"a b/c\\d", "Tymczas_a_b_c_d.csv"},
        {"", "Tymczas_.csv"},                 {"AZ-09_z", "Tymczas_AZ-09_z.csv"}, {"---", "Tymczas_---.csv"},
    };
    for (const auto& [numer, nazwa] : przypadki)
        EXPECT_EQ(NazwaPlikuPunktow(QString::fromUtf8(numer)), QLatin1String(nazwa)) << numer;
    // Two letters outside ASCII give two underscores, so replacement goes by character and not by
    // UTF-8 byte.
    EXPECT_EQ(NazwaPlikuPunktow(QStringLiteral("zółw")), QStringLiteral("Tymczas_z__w.csv"));
}

TEST_F(Rejestracja, PlikPunktowZapisanyWKataloguDanych)
{
    WierszePunktow w = test::Wiersze({{true, "1000", "1 234 567", "1 200 000"}, {false, "2.5", "------", "------"}});
    // Texts that are not clean numbers do not stop the snapshot: abc is written as 0, 12x as its
    // leading 12, and the blanks in the last value are dropped.
    w(3) = PunktWej{true, QStringLiteral("abc"), QStringLiteral("12x"), QStringLiteral("-8 388 608")};
    TabPunktowAproks k1;
    // Only point 3 gets a K1 value, so the other lines must show 0 in that column.
    k1(2, 3) = -17;

    struct Przypadek {
        int jednostka;
        const char* drugiGaz;
    };
    // The file is always in ppm: with unit 1 the gas 2.5 is written as 25000, and with unit 0 it
    // stays 2.5 without rounding.
    for (const Przypadek p : {Przypadek{0, "2.5"}, Przypadek{1, "25000"}}) {
        const ZapisPunktow zapis = ZapiszPlikPunktow(m_dane.path(), QStringLiteral("21/03"), w, p.jednostka, k1);
        ASSERT_FALSE(zapis.blad.has_value());
        EXPECT_EQ(zapis.sciezka, SciezkaDanych(QStringLiteral("Tymczas_21_03.csv")));
        const QList<QByteArray> linie = CzytajPlik(zapis.sciezka).split('\n');
        ASSERT_EQ(linie.size(), 14) << p.jednostka; // 13 lines, each ended by CR LF
        // Splitting at the line feed leaves the carriage return at the end of each piece.
        EXPECT_EQ(linie[0], "CALIBRATION POINTS\r");
        EXPECT_EQ(linie[1], "#, Gas, , X1i, , X2i, ,K1i, ,Active\r");
        const QByteArray gaz1 = p.jednostka == 1 ? "10000000" : "1000";
        EXPECT_EQ(linie[2], "1, " + gaz1 + ", ppm,1234567, uV,1200000, uV,0, uV, X\r");
        // An inactive point keeps its gas, its dashes become 0 and its mark is a hyphen instead of
        // X.
        EXPECT_EQ(linie[3], "2, " + QByteArray(p.drugiGaz) + ", ppm,0, uV,0, uV,0, uV, -\r");
        EXPECT_EQ(linie[4], "3, 0, ppm,12, uV,-8388608, uV,-17, uV, X\r");
        // Points that were never filled in are written too, so the file has eleven point lines
        // whatever the table holds.
        EXPECT_EQ(linie[12], "11, 0, ppm,0, uV,0, uV,0, uV, -\r");
        EXPECT_TRUE(linie[13].isEmpty());
    }
    // Written anew each time: nothing is left of a longer earlier file.
    EXPECT_EQ(CzytajPlik(SciezkaDanych(QStringLiteral("Tymczas_21_03.csv"))).count('\n'), 13);
    // Nothing goes into the current directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("Tymczas_21_03.csv"))));

    const ZapisPunktow zly = ZapiszPlikPunktow(m_dane.filePath(QStringLiteral("brak")), QStringLiteral("1"), w, 0, k1);
    ASSERT_TRUE(zly.blad.has_value());
    // The intended path is returned together with the error, so a caller can name the file that
    // failed.
    EXPECT_EQ(zly.sciezka, m_dane.filePath(QStringLiteral("brak/Tymczas_1.csv")));
}
