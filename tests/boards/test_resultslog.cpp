/*
 * Checks the electrochemical results log byte for byte, first the header and data lines as text,
 * then the file they are appended to. Naglowek and Wiersz supply fixed input, and the file tests
 * send it through ZapiszPomiarDoPliku into the fixture's data folder. A flag owned by the caller
 * tells whether the header has been written, and it works together with the file's existence: the
 * header goes in when either is missing. A failed write comes back as an error and leaves the flag
 * alone.
 */
#include "boards/resultslog.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace vx;
using boards::NaglowekWynikowElch;
using boards::WierszWynikowElch;

namespace {

NaglowekWynikowElch Naglowek()
{
    NaglowekWynikowElch n;
    const char* nazwy[] = {"Tox1", "Tox2", "Tox3", "Tox4", "Tox5", "Tox6", "NTC"};
    for (int ch = 0; ch < 7; ++ch) {
        n.nazwy[ch] = QString::fromLatin1(nazwy[ch]);
        n.jednostki[ch] = QStringLiteral("ppm");
    }
    n.jednostki[6] = QStringLiteral("°C");
    n.podpisSygnalu = QStringLiteral("uV");
    return n;
}

// Only the seconds vary, so two rows in one file can be told apart by their time.
WierszWynikowElch Wiersz(int sekunda)
{
    WierszWynikowElch w;
    w.czas = QTime(9, 5, sekunda);
    for (int ch = 0; ch < 7; ++ch) {
        w.wyniki[ch] = QString::number(10 * ch);
        // Spaces group the digits as on screen; the log has to drop them, so channel 0's "1 234
        // 560" is expected as "1234560".
        w.sygnaly[ch] = QStringLiteral("1 234 56%1").arg(ch);
    }
    // Overrides the loop's values with the odd cases: a channel without a result, a decimal
    // fraction and a negative signal.
    w.wyniki[5] = QStringLiteral("---");
    w.wyniki[6] = QStringLiteral("23.1");
    w.sygnaly[5] = QStringLiteral("-4 500");
    return w;
}

class PlikWynikow : public test::TestRdzenia {
protected:
    QString Sciezka() const { return SciezkaDanych(QStringLiteral("Results.csv")); }
    // Returns the whole file after the write, not just the added line, so tests can compare
    // successive states.
    QByteArray Zapisz(int sekunda)
    {
        const auto blad = boards::ZapiszPomiarDoPliku(m_dane.path(), Naglowek(), Wiersz(sekunda), naglowekZapisany);
        EXPECT_FALSE(blad.has_value()) << (blad ? blad->opis.toStdString() : std::string());
        return test::CzytajPlik(Sciezka());
    }
    // Passed by reference and changed by the write. Each test gets a new fixture and so starts
    // with false, like a freshly started program.
    bool naglowekZapisany = false;
};

} // namespace

TEST(LinieWynikowElch, PolaWCudzyslowachZSrednikiemICrLf)
{
    const QString naglowek = boards::LiniaNaglowkaElch(Naglowek());
    EXPECT_TRUE(naglowek.startsWith(QStringLiteral("\"Time\";\"Tox1[ppm]\";\"Tox1[uV]\";\"Tox2[ppm]\";")));
    EXPECT_TRUE(naglowek.endsWith(QStringLiteral("\"NTC[°C]\";\"NTC[uV]\";\r\n")));
    // One time field plus two for each of the seven channels makes 15, and the last field ends
    // with a semicolon too.
    EXPECT_EQ(naglowek.count(QLatin1Char(';')), 15);

    const QString linia = boards::LiniaWynikowElch(Wiersz(7));
    EXPECT_EQ(linia, QStringLiteral("\"09:05:07\";\"0\";\"1234560\";\"10\";\"1234561\";\"20\";\"1234562\";"
                                    "\"30\";\"1234563\";\"40\";\"1234564\";\"---\";\"-4500\";\"23.1\";\"1234566\";\r\n"));
}

TEST_F(PlikWynikow, NowyPlikPustaLiniaNaglowekIDane)
{
    const QByteArray tresc = Zapisz(1);
    const QByteArray naglowek = boards::LiniaNaglowkaElch(Naglowek()).toUtf8();
    EXPECT_EQ(tresc, "\r\n" + naglowek + boards::LiniaWynikowElch(Wiersz(1)).toUtf8());
    EXPECT_TRUE(naglowekZapisany);

    // The next cycle, and the window opened again: data lines only.
    const QByteArray dalej = Zapisz(3);
    // The flag is now true and the file exists, so the earlier content must stay as it was with a
    // single line added.
    EXPECT_EQ(dalej, tresc + boards::LiniaWynikowElch(Wiersz(3)).toUtf8());
    EXPECT_EQ(dalej.count(naglowek), 1);
}

TEST_F(PlikWynikow, UsunietyPlikDostajeNowyNaglowek)
{
    Zapisz(1);
    ASSERT_TRUE(QFile::remove(Sciezka()));
    // The flag is still true from the first write, so only the missing file can bring the header
    // back.
    const QByteArray tresc = Zapisz(2);
    EXPECT_TRUE(tresc.startsWith("\r\n\"Time\";"));
    EXPECT_EQ(tresc.count("\"Time\";"), 1);
}

TEST_F(PlikWynikow, IstniejacyPlikWNowymProgramieDostajeNaglowekRaz)
{
    // The opposite case: the file is there but the flag is false, so the old content is kept and a
    // blank line and header follow it.
    ASSERT_TRUE(test::ZapiszPlik(Sciezka(), "older\r\n"));
    const QByteArray tresc = Zapisz(1);
    EXPECT_TRUE(tresc.startsWith("older\r\n\r\n\"Time\";"));
    EXPECT_EQ(Zapisz(2).count("\"Time\";"), 1);
}

TEST_F(PlikWynikow, BladPlikuZwracaNumerIOpisINieUstawiaFlagi)
{
    // A folder in the file's place cannot be opened for writing.
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("Results.csv")));
    const auto blad = boards::ZapiszPomiarDoPliku(m_dane.path(), Naglowek(), Wiersz(1), naglowekZapisany);
    ASSERT_TRUE(blad.has_value());
    EXPECT_NE(blad->numer, 0);
    EXPECT_FALSE(blad->opis.isEmpty());
    EXPECT_FALSE(naglowekZapisany);
}
