// The start-up steps before the main window: defaults, data folder with its
// first-run copy, and the settings read with a port for this run only.

#include "core/inifile.h"
#include "core/state.h"
#include "fixtures.h"
#include "link/state.h"
#include "mainwindow/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace vx;
using mainwindow::ParametryStartu;
using test::CzytajPlik;
using test::ZapiszPlik;

namespace {

// Works on two folders: m_program plays the program folder that files are copied from, and
// parametry.katalogDanych is where the data should end up. Each test calls the start-up functions
// itself, since SetUp only lays out the files.
class PrzedOknem : public test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        link::Resetuj();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(m_program.isValid());
        // The set separates what the first run copies from what it leaves: the .ini, .mdb.source
        // and .bin files arrive in the data folder, while the .BIN and .lng files stay behind.
        const std::pair<const char*, const char*> pliki[] = {
            {"Vexlor.ini", "[settings]\nComPort=5\nDiskWriteTick=33\n"},
            {"vexlor.mdb.source", "template"},
            {"DefaultScreens.bin", "screens"},
            {"DefaultPrintOuts.BIN", "capitals are not copied"},
            {"slang_gb.lng", "gb||English\n"},
        };
        for (const auto& [nazwa, tresc] : pliki)
            ASSERT_TRUE(ZapiszPlik(m_program.filePath(QString::fromLatin1(nazwa)), tresc));
        // These nested folders are not made here, so PrzygotujDaneStartowe has to create the whole
        // path.
        parametry.katalogDanych = m_dane.filePath(QStringLiteral("share/Kavra/Vexlor"));
        parametry.katalogProgramu = m_program.path();
    }
    void TearDown() override
    {
        link::Resetuj();
        TestRdzenia::TearDown();
    }

    // Sorted by name, so the result can be compared with a fixed list whatever order the file
    // system gives.
    QStringList PlikiDanych() const { return QDir(parametry.katalogDanych).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_program;
    ParametryStartu parametry;
};

TEST_F(PrzedOknem, PierwszyStartKopiujeDrugiNic)
{
    // Both fields start away from the defaults, so finding 38400 afterwards proves that the call
    // set them.
    core::stan.gUstawieniaPortu = QStringLiteral("19200, N, 8, 1");
    core::stan.gPredkosc = 19200;
    mainwindow::WynikPrzygotowania w = mainwindow::PrzygotujDaneStartowe(parametry);
    ASSERT_TRUE(w.ok) << w.blad.toStdString();
    EXPECT_TRUE(w.pierwszyStart);
    EXPECT_EQ(core::stan.gKatalogDanych, parametry.katalogDanych);
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("38400, N, 8, 1"));
    EXPECT_EQ(core::stan.gPredkosc, 38400);
    EXPECT_EQ(core::PlikUstawien(), parametry.katalogDanych + QStringLiteral("/Vexlor.ini"));
    EXPECT_EQ(PlikiDanych(), (QStringList{QStringLiteral("DefaultScreens.bin"), QStringLiteral("Vexlor.ini"),
                                          QStringLiteral("vexlor.mdb.source")}));

    // Second start: a file deleted meanwhile is not copied again.
    ASSERT_TRUE(QFile::remove(parametry.katalogDanych + QStringLiteral("/DefaultScreens.bin")));
    // A repeated copy would bring back ComPort=5, so port 9 shows that the user's file survives
    // the second start.
    ASSERT_TRUE(ZapiszPlik(parametry.katalogDanych + QStringLiteral("/Vexlor.ini"), "[settings]\nComPort=9\n"));
    w = mainwindow::PrzygotujDaneStartowe(parametry);
    ASSERT_TRUE(w.ok);
    EXPECT_FALSE(w.pierwszyStart);
    EXPECT_EQ(PlikiDanych(), (QStringList{QStringLiteral("Vexlor.ini"), QStringLiteral("vexlor.mdb.source")}));
    EXPECT_EQ(CzytajPlik(parametry.katalogDanych + QStringLiteral("/Vexlor.ini")), QByteArray("[settings]\nComPort=9\n"));
}

TEST_F(PrzedOknem, FolderDanychNieDoUtworzeniaToBladZOpisem)
{
    // An ordinary file stands where the path needs a folder, so creating anything beneath it fails
    // whatever rights the user has.
    ASSERT_TRUE(ZapiszPlik(m_dane.filePath(QStringLiteral("plik")), "x"));
    parametry.katalogDanych = m_dane.filePath(QStringLiteral("plik/Kavra/Vexlor"));
    const mainwindow::WynikPrzygotowania w = mainwindow::PrzygotujDaneStartowe(parametry);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.blad.contains(parametry.katalogDanych)) << w.blad.toStdString();
    // The number follows the equals sign, and 0 leaves that place empty.
    EXPECT_EQ(mainwindow::TekstBleduStartu(w.blad, 0), w.blad + QStringLiteral(":::etykietka="));
    EXPECT_EQ(mainwindow::TekstBleduStartu(QStringLiteral("x"), 3), QStringLiteral("x:::etykietka=3"));
}

TEST_F(PrzedOknem, UstawieniaIPortNaTenRaz)
{
    ASSERT_TRUE(mainwindow::PrzygotujDaneStartowe(parametry).ok);
    // A leftover forced address, which reading the settings must clear to kBrakAdresu.
    link::stan.gWymuszonyAdres = 7;

    struct Przypadek {
        const char* port;
        const char* biezacy;
    };
    // An empty port keeps the stored one, 5. A given port becomes gPortCOM for this run, yet the
    // function still returns the stored 5.
    const Przypadek przypadki[] = {{"", "5"}, {"/dev/pts/4", "/dev/pts/4"}};
    for (const auto& p : przypadki) {
        parametry.port = QString::fromLatin1(p.port);
        const QString zapisany = mainwindow::CzytajUstawieniaStartu(parametry);
        EXPECT_EQ(zapisany, QStringLiteral("5"));
        EXPECT_EQ(core::stan.gPortCOM, QString::fromLatin1(p.biezacy));
        EXPECT_EQ(core::stan.gTikZapisuDysku, QStringLiteral("33"));
        // The ini holds only the port and the disk tick, so this 10, the SensIR.csv path and the
        // company do not come from it.
        EXPECT_EQ(core::stan.gTikOdczytu, 10);
        EXPECT_EQ(core::stan.gPlikZapisu, parametry.katalogDanych + QStringLiteral("/SensIR.csv"));
        EXPECT_EQ(core::stan.gFirma, QStringLiteral("kavra"));
        EXPECT_EQ(link::stan.gWymuszonyAdres, link::kBrakAdresu);
    }
    // Reading changes nothing in the file.
    EXPECT_EQ(CzytajPlik(core::PlikUstawien()), QByteArray("[settings]\nComPort=5\nDiskWriteTick=33\n"));
}

} // namespace
