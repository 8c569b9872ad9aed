// The link over schedules of line events in virtual time (schedules.h): the
// virtual line itself, the line without a fault, a line that loses every
// reply, and every schedule kept in the tree (the fuzzer's seed corpus and
// the failing inputs it found, tests/fuzz/regressions/) against the
// invariant: no value or confirmation the analyzer did not give, one box at
// most for a failed operation.

#include "schedules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>

#include <string>
#include <utility>
#include <vector>

namespace vx::test {
namespace {

TEST(LiniaWirtualna, BytesArriveOneByOneAndQueueBehindTheOnesGoingOut)
{
    Dziennik dziennik(false);
    PortWirtualny port;
    LiniaWirtualna linia(port, dziennik);
    port.otworz(QString(), {});
    linia.nadaj(1000, QByteArray("\x01\x02\x03", 3), QStringLiteral("first"));
    // Due while the first piece still goes out: waits behind it.
    linia.nadaj(1100, QByteArray("\x04", 1), QStringLiteral("second"));

    // A deadline in the past returns at once, with nothing delivered.
    ASSERT_TRUE(linia.czekaj(-5));
    EXPECT_EQ(linia.teraz(), 0);
    EXPECT_EQ(port.oczekujace(), 0);

    const std::vector<qint64> przyjscia{1000 + kBajtUs, 1000 + 2 * kBajtUs, 1000 + 3 * kBajtUs, 1000 + 4 * kBajtUs};
    for (std::size_t i = 0; i < przyjscia.size(); ++i) {
        ASSERT_TRUE(linia.czekaj(1000000));
        EXPECT_EQ(linia.teraz(), przyjscia[i]) << "byte " << i;
        EXPECT_EQ(port.oczekujace(), qint64(i + 1));
    }
    EXPECT_EQ(port.czytajWszystko(), QByteArray("\x01\x02\x03\x04", 4));

    // Nothing due: the wait lasts to its deadline.
    ASSERT_TRUE(linia.czekaj(50000));
    EXPECT_EQ(linia.teraz(), 50000);

    // What arrives while the port is closed is lost; after the open it comes.
    linia.nadaj(60000, QByteArray("\x05\x06", 2), QStringLiteral("third"));
    port.zamknij();
    ASSERT_TRUE(linia.czekaj(60000 + kBajtUs));
    port.otworz(QString(), {});
    ASSERT_TRUE(linia.czekaj(70000));
    EXPECT_EQ(port.czytajWszystko(), QByteArray("\x06", 1));
}

TEST(LiniaWirtualna, RepliesComeInTheOrderOfTheirFramesUnlessTheLineLetsThemOvertake)
{
    using Bajt = std::pair<char, qint64>; // a byte and when it arrived
    struct Przypadek {
        bool wyprzedzanie;
        std::vector<Bajt> oczekiwane;
    };
    const Przypadek przypadki[] = {
        // The late reply to frame 1 holds back the reply to frame 2; noise
        // comes at its time in the pause of reply 1.
        {false, {{'\x11', 5000 + kBajtUs}, {'\x7F', 7000 + kBajtUs}, {'\x12', 9000 + kBajtUs}, {'\x21', 9000 + 2 * kBajtUs}}},
        // Overtaking: frame 2's reply first; frame 1's, once started, keeps
        // the line through its pause.
        {true, {{'\x21', 1000 + kBajtUs}, {'\x11', 5000 + kBajtUs}, {'\x7F', 7000 + kBajtUs}, {'\x12', 9000 + kBajtUs}}},
    };
    for (const Przypadek& p : przypadki) {
        Dziennik dziennik(false);
        PortWirtualny port;
        LiniaWirtualna linia(port, dziennik, p.wyprzedzanie);
        port.otworz(QString(), {});
        linia.nadaj(5000, QByteArray("\x11", 1), QStringLiteral("reply 1 part 1"), 1);
        linia.nadaj(9000, QByteArray("\x12", 1), QStringLiteral("reply 1 part 2"), 1);
        linia.nadaj(1000, QByteArray("\x21", 1), QStringLiteral("reply 2"), 2);
        linia.nadaj(7000, QByteArray("\x7F", 1), QStringLiteral("noise"));
        std::vector<Bajt> przyszlo;
        while (linia.teraz() < 20000) {
            ASSERT_TRUE(linia.czekaj(20000));
            for (const char b : port.czytajWszystko())
                przyszlo.push_back({b, linia.teraz()});
        }
        EXPECT_EQ(przyszlo, p.oczekiwane) << "overtaking " << p.wyprzedzanie;
    }
}

TEST(Harmonogram, WithoutAFaultEveryOperationSucceedsWithoutABox)
{
    const WynikHarmonogramu w = PrzebiegHarmonogramu(QByteArray());
    EXPECT_TRUE(w.blad.isEmpty()) << qPrintable(w.blad);
    EXPECT_EQ(w.operacje, int(harmonogram::Sekwencja().size()));
    EXPECT_EQ(w.udane, w.operacje);
    EXPECT_EQ(w.pudelka, 0);
}

TEST(Harmonogram, ALineThatLosesEveryReplyFailsEachOperationWithOneBoxAtMost)
{
    // No kind of event left out, the seed, then "reply dropped" for every frame.
    QByteArray dane(1, '\0');
    dane.append(QByteArray(4, '\x01'));
    dane.append(QByteArray(2000, '\x05'));
    const WynikHarmonogramu w = PrzebiegHarmonogramu(dane);
    EXPECT_TRUE(w.blad.isEmpty()) << qPrintable(w.blad);
    EXPECT_EQ(w.operacje, int(harmonogram::Sekwencja().size()));
    EXPECT_EQ(w.udane, 0);
    EXPECT_GE(w.pudelka, 1);
    EXPECT_LE(w.pudelka, w.operacje);
}

// Every schedule kept in the tree.
std::vector<std::string> PlikiHarmonogramow()
{
    std::vector<std::string> pliki;
    for (const char* folder : {"tests/fuzz/corpus/link", "tests/fuzz/regressions"}) {
        const QDir dir(QStringLiteral(VEXLOR_SOURCE_DIR "/") + QLatin1String(folder));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name))
            if (f.suffix() != QLatin1String("md"))
                pliki.push_back(f.absoluteFilePath().toStdString());
    }
    return pliki;
}

class HarmonogramZDrzewa : public ::testing::TestWithParam<std::string> {};

TEST_P(HarmonogramZDrzewa, KeepsTheInvariant)
{
    QFile plik(QString::fromStdString(GetParam()));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << GetParam();
    const QByteArray dane = plik.readAll();
    const WynikHarmonogramu w = PrzebiegHarmonogramu(dane);
    if (!w.blad.isEmpty()) {
        const WynikHarmonogramu zDziennikiem = PrzebiegHarmonogramu(dane, true);
        ADD_FAILURE() << qPrintable(w.blad) << "\n" << qPrintable(zDziennikiem.dziennik.join(QLatin1Char('\n')));
    }
    EXPECT_EQ(w.operacje, int(harmonogram::Sekwencja().size()));
}

INSTANTIATE_TEST_SUITE_P(Drzewo, HarmonogramZDrzewa, ::testing::ValuesIn(PlikiHarmonogramow()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             const QFileInfo f(QString::fromStdString(info.param));
                             std::string nazwa = (f.dir().dirName() + QLatin1Char('_') + f.completeBaseName()).toStdString();
                             for (char& c : nazwa)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return nazwa;
                         });

} // namespace
} // namespace vx::test
