// The whole start-up against the simulated analyzer served on a
// pseudo-terminal in this process, in a fresh data folder, and the settings
// written when the main window closes.

#include "core/inifile.h"
#include "core/state.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "link/state.h"
#include "config/state.h"
#include "mainwindow/state.h"
#include "mainwindow/ui/startup.h"
#include "core/ui/windowregistry.h"
#include "tools/ptyserver.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vx;
using test::CzytajPlik;
using test::ZapiszPlik;

namespace {

// A CPU with modules at every address but 5 (silent addresses cost the most
// time in a scan); 1 and 2 are scanned but have no slot button.
QByteArray Konfiguracja()
{
    // Each text is the inside of a JSON object and gets its address and braces in the loop below.
    // The tests' expected captions, versions and enabled slots come from these rows, so change
    // them together.
    const std::pair<int, const char*> moduly[] = {
        {1, R"("type": 17, "version": "1.1", "gas": 255)"}, {2, R"("type": 32, "version": "1.2", "gas": 255)"},
        {3, R"("type": 23, "version": "2.4", "gas": 5)"},   {4, R"("type": 32, "version": "1.7", "gas": 0)"},
        {6, R"("type": 112, "version": "3.0", "gas": 255)"}, {7, R"("type": 128, "version": "1.0", "gas": 255)"},
        {8, R"("type": 96, "version": "1.0", "gas": 255)"},  {9, R"("type": 17, "version": "1.9", "gas": 255)"},
        {10, R"("type": 70, "version": "1.0", "gas": 255)"}, {11, R"("type": 48, "version": "1.3", "gas": 0)"},
    };
    QByteArray json = R"({ "cpu": { "type": 0, "version": "17.2.3" }, "modules": [)";
    // The comma is left out only before address 1, so that row must stay first or the JSON becomes
    // invalid.
    for (const auto& [adres, opis] : moduly)
        json += (adres == 1 ? "" : ",") + QByteArray(R"({ "address": )") + QByteArray::number(adres) + ", " + opis + " }";
    return json + "] }";
}

// Gives every test reset global state, a program folder with two language files and a settings
// file, and a data folder path that does not exist yet. A test sets the port and may change the
// files before it calls Start, since the start-up reads them then.
class Start : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These states are globals shared by all tests in the process, so they are reset before
        // each test as well as after it.
        core::Resetuj();
        link::Resetuj();
        mainwindow::Resetuj();
        config::Resetuj();
        ASSERT_TRUE(m_tmp.isValid());
        const QString program = m_tmp.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program));
        for (const char* jezyk : {"slang_gb.lng", "slang_pl.lng"})
            ASSERT_TRUE(QFile::copy(QDir(test::KatalogZasobow()).filePath(QString::fromLatin1(jezyk)),
                                    program + QLatin1Char('/') + QString::fromLatin1(jezyk)));
        // Neither value is set anywhere else in the fixture, so finding 7 and 12 in the data
        // folder later shows that the settings were carried over from here.
        ASSERT_TRUE(ZapiszPlik(program + QStringLiteral("/Vexlor.ini"), "[settings]\nComPort=7\nReadTick=12\n"));
        ASSERT_TRUE(ZapiszPlik(program + QStringLiteral("/DefaultScreens.bin"), QByteArray(120, '\0')));

        parametry.katalogProgramu = program;
        // Only the path is set. Creating the folder, with its missing parents, is left to the
        // start-up.
        parametry.katalogDanych = m_tmp.filePath(QStringLiteral("share/Kavra/Vexlor"));
        parametry.tikOdpowiedziMs = 20;
        parametry.tikCzekaniaMs = 2;
    }
    void TearDown() override
    {
        // A test may have registered an opener that refers to its local variables. Those are gone
        // by now, so the opener must not stay for the next test.
        core::WyrejestrujWszystkieOkna();
        mainwindow::Resetuj();
        config::Resetuj();
        link::Resetuj();
        core::Resetuj();
    }

    // Reads from the settings file in the data folder, not from the one the fixture wrote beside
    // the program. A missing key gives a marker text, so it cannot be mistaken for an empty value.
    QString Klucz(const char* klucz) const
    {
        core::INIfiles ini;
        ini.Path = parametry.katalogDanych + QStringLiteral("/Vexlor.ini");
        ini.Section = QStringLiteral("settings");
        ini.Key = QString::fromLatin1(klucz);
        ini.Default = QStringLiteral("<missing>");
        return ini.Value();
    }

    QTemporaryDir m_tmp;
    mainwindow::ParametryStartu parametry;
    // Collects the message boxes, so a test can count them and read their text and title.
    test::RejestratorKomunikatow komunikaty;
};

TEST_F(Start, ZSymulowanymAnalizatoremNaPseudoterminalu)
{
    // Declared before the server and the window that use it, so it is destroyed after both.
    sim::Analizator analizator;
    QString blad;
    ASSERT_TRUE(sim::KonfiguracjaZJson(Konfiguracja(), QString(), analizator, &blad)) << blad.toStdString();
    sim::SerwerPty serwer(analizator);
    ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();
    parametry.port = serwer.sciezka();
    // The command line is what turns service mode on; the check of gTrybSerwisowy below depends on
    // it.
    parametry.liniaKomend = QStringLiteral("service");

    std::unique_ptr<mainwindow::MDIForm1> okno = mainwindow::Start(parametry);
    ASSERT_TRUE(okno);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << komunikaty.komunikaty.value(0).tekst.toStdString();
    EXPECT_TRUE(okno->isVisible());
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_TRUE(core::stan.gTrybSerwisowy);

    // The CPU and the modules found, in the slot buttons.
    EXPECT_EQ(okno->Option1(0)->text(), QStringLiteral("0. CPU v.17.2.3"));
    // Only the two ends are compared, because module 3 has gas 5 and the text for it stands
    // between them. Gas 0 shows as three dashes, as at 4 and 11, and gas 255 leaves the part out,
    // as at 9.
    EXPECT_TRUE(okno->Option1(3)->text().startsWith(QStringLiteral("3. SensIR II-P")));
    EXPECT_TRUE(okno->Option1(3)->text().endsWith(QStringLiteral(" v.2.4")));
    EXPECT_EQ(okno->Option1(4)->text(), QStringLiteral("4. SensElch --- v.1.7"));
    EXPECT_EQ(okno->Option1(11)->text(), QStringLiteral("11. SensTemp --- v.1.3"));
    EXPECT_EQ(okno->Option1(9)->text(), QStringLiteral("9. SensIR v.1.9"));
    EXPECT_EQ(okno->Option1(5)->text(), QStringLiteral("5. ---"));
    EXPECT_EQ(link::stan.gModuly[1][0], 17); // scanned, though it has no button
    // Addresses 1 and 2 are absent because they have no button. Slot 10 is enabled although its
    // type 70 has no calibration window: being found is enough.
    for (int i : {0, 3, 4, 6, 7, 8, 9, 10, 11})
        EXPECT_TRUE(okno->Option1(i)->isEnabled()) << i;
    EXPECT_FALSE(okno->Option1(5)->isEnabled());
    EXPECT_TRUE(okno->Option1(0)->isChecked());
    EXPECT_TRUE(okno->windowTitle().endsWith(QStringLiteral(", VEXLOR")));
    // The status names the port really opened, while the stored ComPort stays 7, as checked after
    // closing.
    EXPECT_EQ(okno->TekstStatusu(), serwer.sciezka() + QStringLiteral(" (38400,N,8,1), On Line"));
    EXPECT_EQ(okno->lblWersja()->text(), mainwindow::TekstWersji());
    EXPECT_TRUE(okno->lblWersja()->text().startsWith(QStringLiteral("Version: ")));

    // First run: the data folder made and filled, the database file made.
    EXPECT_TRUE(QFile::exists(parametry.katalogDanych + QStringLiteral("/DefaultScreens.bin")));
    EXPECT_TRUE(QFile::exists(parametry.katalogDanych + QStringLiteral("/vexlor.db")));

    // Changed only in memory after the start, so reading it back from the file shows that closing
    // the window wrote it.
    core::stan.gKodJezyka = QStringLiteral("pl");
    okno->close();
    EXPECT_EQ(Klucz("ComPort"), QStringLiteral("7")); // not the pseudo-terminal of this run
    // This key and DiskWriteTick were not in the fixture's settings file, so the values are ones
    // the program filled in itself.
    EXPECT_EQ(Klucz("WriteDir"), parametry.katalogDanych + QStringLiteral("/SensIR.csv"));
    EXPECT_EQ(Klucz("DiskWriteTick"), QStringLiteral("20"));
    EXPECT_EQ(Klucz("LanguageVexlor"), QStringLiteral("pl"));
    EXPECT_EQ(Klucz("ReadTick"), QStringLiteral("12"));
    okno.reset();
}

TEST_F(Start, BezOdpowiedziOknoUstawienIBezPanelu)
{
    sim::Analizator analizator;
    // The CPU stays silent, so the port opens normally but no request is answered. No modules are
    // configured, as a scan would have nothing to find.
    analizator.cpu.usterki.push_back({sim::RodzajUsterki::Cisza});
    QString blad;
    sim::SerwerPty serwer(analizator);
    ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();
    parametry.port = serwer.sciezka();
    QStringList polecenia;
    // Takes the place of the settings window: it records how it was asked to open and returns at
    // once, so the start-up goes on without anyone closing a dialog.
    core::RejestrujOkno(QStringLiteral("frmProperties"), [&](const core::KontekstOtwarcia& k) {
        EXPECT_EQ(k.jak, core::Pokazanie::Modalne);
        polecenia.append(k.polecenie);
    });

    std::unique_ptr<mainwindow::MDIForm1> okno = mainwindow::Start(parametry);
    ASSERT_TRUE(okno);
    EXPECT_TRUE(link::stan.gOffLine);
    // The whole list is compared, so opening the settings twice fails as well as not opening them.
    EXPECT_EQ(polecenia, QStringList{QStringLiteral("Start")});
    // Only the last attempt's time-out is reported.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_131")));
    // The busy flag has to be down again even though the connection failed.
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(okno->Option1(0)->text(), QStringLiteral("0. ---"));
    // No CPU: its slot is disabled, yet ticked.
    EXPECT_FALSE(okno->Option1(0)->isEnabled());
    EXPECT_TRUE(okno->Option1(0)->isChecked());
    EXPECT_TRUE(okno->TekstStatusu().endsWith(QStringLiteral("(19200,N,8,1), Off Line")));
    okno->close();
    // A start without an answer must not cost the user the stored port.
    EXPECT_EQ(Klucz("ComPort"), QStringLiteral("7"));
}

TEST_F(Start, FolderDanychNieDoUtworzeniaKonczyProgram)
{
    // An ordinary file stands where a parent folder is needed, so creating the data folder fails
    // whatever rights the user running the test has.
    ASSERT_TRUE(ZapiszPlik(m_tmp.filePath(QStringLiteral("plik")), "x"));
    parametry.katalogDanych = m_tmp.filePath(QStringLiteral("plik/Kavra/Vexlor"));
    // An empty pointer is the sign that the program cannot go on. The database failure in the next
    // test, by contrast, still returns a window.
    EXPECT_FALSE(mainwindow::Start(parametry));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    // The label after the equals sign is empty here, while the database failure carries the label
    // 3.
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.endsWith(QStringLiteral(":::etykietka=")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(parametry.katalogDanych));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("Vexlor"));
}

TEST_F(Start, BazaNieDoUtworzeniaOknoZostaje)
{
    sim::Analizator analizator;
    QString blad;
    ASSERT_TRUE(sim::KonfiguracjaZJson(Konfiguracja(), QString(), analizator, &blad));
    sim::SerwerPty serwer(analizator);
    ASSERT_TRUE(serwer.otworz(&blad));
    parametry.port = serwer.sciezka();
    // A folder in the database file's place.
    ASSERT_TRUE(QDir().mkpath(parametry.katalogDanych + QStringLiteral("/vexlor.db")));

    std::unique_ptr<mainwindow::MDIForm1> okno = mainwindow::Start(parametry);
    ASSERT_TRUE(okno);
    EXPECT_TRUE(okno->isVisible());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.endsWith(QStringLiteral(":::etykietka=3")))
        << komunikaty.komunikaty[0].tekst.toStdString();
    // The failed database leaves the connection alone: the analyzer is still on line.
    EXPECT_FALSE(link::stan.gOffLine);
}

// A stored language whose file is missing, empty or broken: the program
// starts in English with every caption, one box names the file, and English
// is what the settings file keeps.
struct StartJezyka {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* opis;
    const char* kod;
    const char* tresc; // of slang_<kod>.lng; nullptr: no file
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class StartWJezyku : public Start, public ::testing::WithParamInterface<StartJezyka> {};

TEST_P(StartWJezyku, BrakPlikuJezykaToAngielskiIJednoOkno)
{
    const StartJezyka& p = GetParam();
    const QString plik = parametry.katalogProgramu + QStringLiteral("/slang_") + QString::fromLatin1(p.kod) + QStringLiteral(".lng");
    // For pl this removes the good file the fixture copied. For de there is none, and the failed
    // removal does not matter.
    QFile::remove(plik);
    // An empty text is not a null pointer, so the empty case still writes a file, of zero length.
    if (p.tresc) {
        ASSERT_TRUE(ZapiszPlik(plik, p.tresc));
    }
    // Replaces the fixture's settings file completely, so ReadTick is no longer in it.
    ASSERT_TRUE(ZapiszPlik(parametry.katalogProgramu + QStringLiteral("/Vexlor.ini"),
                           "[settings]\nComPort=7\nLanguageVexlor=" + QByteArray(p.kod) + "\n"));
    sim::Analizator analizator;
    QString blad;
    ASSERT_TRUE(sim::KonfiguracjaZJson(Konfiguracja(), QString(), analizator, &blad)) << blad.toStdString();
    sim::SerwerPty serwer(analizator);
    ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();
    parametry.port = serwer.sciezka();

    std::unique_ptr<mainwindow::MDIForm1> okno = mainwindow::Start(parametry);
    ASSERT_TRUE(okno);
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("gb"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QDir::toNativeSeparators(plik)))
        << komunikaty.komunikaty[0].tekst.toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.endsWith(QStringLiteral("English")))
        << komunikaty.komunikaty[0].tekst.toStdString();

    // Every menu of the bar has its English caption, the settings command too.
    EXPECT_EQ(core::Tekst(QStringLiteral("Txt_Close")), QStringLiteral("Close"));
    int widoczne = 0;
    for (const QAction* a : okno->menuBar()->actions()) {
        if (!a->isVisible())
            continue;
        ++widoczne;
        EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
    }
    // Without this the loop would also pass on a menu bar with nothing visible; at least three
    // menus are required.
    EXPECT_GT(widoczne, 2);
    const auto* ustawienia = okno->findChild<QAction*>(QStringLiteral("mnuPort"));
    ASSERT_TRUE(ustawienia);
    EXPECT_FALSE(ustawienia->text().isEmpty());
    EXPECT_FALSE(okno->windowTitle().isEmpty());

    okno->close();
    // The file asked for de or pl at the start, so gb can only have been written by this run.
    EXPECT_EQ(Klucz("LanguageVexlor"), QStringLiteral("gb"));
    okno.reset();
}

// The broken file is well formed up to its third line, which lacks the separator, and continues
// with a good line after it. One bad line in the middle is therefore enough to reject it.
INSTANTIATE_TEST_SUITE_P(Jezyki, StartWJezyku,
                         ::testing::Values(StartJezyka{"brak", "de", nullptr}, StartJezyka{"pusty", "pl", ""},
                                           StartJezyka{"uszkodzony", "pl", "gb||English\npl||Polski\nbroken line\nTxt_Close||Zamknij\n"}),
                         [](const ::testing::TestParamInfo<StartJezyka>& i) { return std::string(i.param.opis); });

} // namespace
