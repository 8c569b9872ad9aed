/*
 * Exercises what the program needs before its main work: a data folder filled from the program
 * folder, a database in it, the service password check and the display fonts. The folder tests run
 * between two temporary directories, one as the program folder and one holding the data path.
 * PrzygotujKatalogDanych creates the path and copies files only when the folder is new, while
 * SprawdzBaze needs an existing folder. Password tests read the settings file, which may replace
 * the built-in password.
 */
#include "core/datafolder.h"
#include "core/password.h"
#include "core/ui/fonts.h"

#include "core/inifile.h"
#include "core/settings.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <QFontInfo>

using namespace vx::core;
using vx::test::ZapiszPlik;

// Provides a program folder with files that should be copied and files that should not. Each file
// contains its own name. The data folder is deliberately not created here, since its absence is
// what marks a first start.
class KatalogDanych : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(m_program.isValid());
        for (const char* nazwa : {"Vexlor.ini", "vexlor.mdb", "vexlor.mdb.source", "DefaultScreens.bin", "mini",
                                  "slang_gb.lng", "UPPER.INI", "notes.txt"})
            ASSERT_TRUE(ZapiszPlik(m_program.filePath(QString::fromLatin1(nazwa)), nazwa));
    }
    // Several levels that do not exist yet, so the whole path has to be created and not just its
    // last folder.
    QString Dane() const { return m_dane.filePath(QStringLiteral("a/Kavra/Vexlor")); }
    QTemporaryDir m_program;
};

TEST_F(KatalogDanych, PierwszyStartTworzyCalaSciezkeIKopiujePliki)
{
    const WynikKatalogu w = PrzygotujKatalogDanych(Dane(), m_program.path());
    ASSERT_TRUE(w.ok) << w.blad.toStdString();
    EXPECT_TRUE(w.utworzony);
    QStringList pliki = QDir(Dane()).entryList(QDir::Files, QDir::Name);
    // "ini" also matches a name merely ending in those letters; capitals do not.
    EXPECT_EQ(pliki, (QStringList{QStringLiteral("DefaultScreens.bin"), QStringLiteral("Vexlor.ini"),
                                  QStringLiteral("mini"), QStringLiteral("vexlor.mdb"),
                                  QStringLiteral("vexlor.mdb.source")}));
}

TEST_F(KatalogDanych, DrugiStartNicNieKopiuje)
{
    ASSERT_TRUE(PrzygotujKatalogDanych(Dane(), m_program.path()).ok);
    // The folder itself decides, not its contents: a file removed after the first start does not
    // come back.
    ASSERT_TRUE(QFile::remove(Dane() + QStringLiteral("/Vexlor.ini")));
    const WynikKatalogu w = PrzygotujKatalogDanych(Dane(), m_program.path());
    EXPECT_TRUE(w.ok);
    EXPECT_FALSE(w.utworzony);
    EXPECT_FALSE(QFile::exists(Dane() + QStringLiteral("/Vexlor.ini")));
}

TEST_F(KatalogDanych, KopiowanieNieNadpisujeIstniejacych)
{
    ASSERT_TRUE(QDir().mkpath(Dane()));
    ASSERT_TRUE(ZapiszPlik(Dane() + QStringLiteral("/Vexlor.ini"), "mine"));
    // The result counts files really copied. Vexlor.ini matches too, but is already there, so it
    // is neither replaced nor counted.
    EXPECT_EQ(KopiujPliki(m_program.path(), QStringLiteral("ini"), Dane()), 1); // only "mini"
    EXPECT_EQ(vx::test::CzytajPlik(Dane() + QStringLiteral("/Vexlor.ini")), QByteArray("mine"));
}

TEST_F(KatalogDanych, FolderNieDoUtworzeniaToBladNieKoniec)
{
    // A plain file stands where a folder is needed, so creating the path has to fail. The failure
    // comes back as ok false with a text.
    ASSERT_TRUE(ZapiszPlik(m_dane.filePath(QStringLiteral("plik")), "x"));
    const WynikKatalogu w = PrzygotujKatalogDanych(m_dane.filePath(QStringLiteral("plik/Vexlor")), m_program.path());
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.blad.isEmpty());
}

TEST(KatalogWspolny, XdgDataHomeLubKatalogDomowy)
{
    // The environment belongs to the whole process, so the old value is kept and put back. A null
    // array means the variable was not set, and then it is removed again instead of being set to
    // nothing.
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-test");
    EXPECT_EQ(DomyslnyKatalogDanych(), QStringLiteral("/tmp/xdg-test/Kavra/Vexlor"));
    qputenv("XDG_DATA_HOME", "relative/path"); // not absolute: ignored
    EXPECT_EQ(KatalogDanychWspolnych(), QDir::homePath() + QStringLiteral("/.local/share"));
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
}

TEST_F(KatalogDanych, BazaTworzonaGdyBrak)
{
    ASSERT_TRUE(QDir().mkpath(Dane()));
    QString blad;
    ASSERT_TRUE(SprawdzBaze(Dane(), &blad)) << blad.toStdString();
    EXPECT_TRUE(QFile::exists(Dane() + QStringLiteral("/vexlor.db")));
    // An SQLite 3 file starts with these 15 characters and a closing zero byte, which is left out
    // of the comparison.
    const QByteArray naglowek = vx::test::CzytajPlik(Dane() + QStringLiteral("/vexlor.db")).left(15);
    EXPECT_EQ(naglowek, QByteArray("SQLite format 3"));
    // The second call finds the database already made, and shows that the error text is optional.
    // A missing folder is not created but reported as false.
    EXPECT_TRUE(SprawdzBaze(Dane()));
    EXPECT_FALSE(SprawdzBaze(m_dane.filePath(QStringLiteral("brak/folderu"))));
}

class HasloSerwisowe : public vx::test::TestRdzenia {};

TEST_F(HasloSerwisowe, DomyslneIZapisaneWUstawieniach)
{
    EXPECT_TRUE(HasloSerwisowePoprawne(QStringLiteral("270507")));
    EXPECT_FALSE(HasloSerwisowePoprawne(QStringLiteral("270508")));
    EXPECT_FALSE(HasloSerwisowePoprawne(QString()));

    INIfiles ini;
    ini.Path = PlikUstawien();
    ini.Section = kSekcjaUstawien;
    ini.Key = QStringLiteral("ServicePassword");
    // Only the salted hash goes into the file. Once it is there the built-in password stops
    // working, as the check for it below shows.
    ASSERT_TRUE(ini.SetValue(SkrotHasla(QStringLiteral("bench-42"), QByteArray("salt"))));
    EXPECT_TRUE(HasloSerwisowePoprawne(QStringLiteral("bench-42")));
    EXPECT_FALSE(HasloSerwisowePoprawne(QStringLiteral("270507")));
    // The settings file never holds the password itself.
    EXPECT_FALSE(vx::test::CzytajPlik(PlikUstawien()).contains("bench-42"));
}

TEST_F(HasloSerwisowe, DecyzjaOknaHasla)
{
    const QString dobre = QStringLiteral("270507");
    const QString zle = QStringLiteral("111111");
    const QString puste;
    struct Przypadek {
        const QString* potwierdzone;
        bool serwis;
        bool komunikat;
    };
    // A wrong password earns a message. An empty one and a null pointer, meaning nothing was
    // confirmed, are turned down silently.
    const Przypadek przypadki[] = {
        {&dobre, true, false}, {&zle, false, true}, {&puste, false, false}, {nullptr, false, false},
    };
    for (const auto& p : przypadki) {
        const DecyzjaHasla d = OcenHaslo(p.potwierdzone);
        EXPECT_EQ(d.trybSerwisowy, p.serwis);
        EXPECT_EQ(d.komunikatBlednegoHasla, p.komunikat);
    }
}

TEST(Czcionki, ZamiennikiTwarzyWyswietlacza)
{
    // Asking for one file name loads a substitute face, and the old family name must then lead to
    // the substitute's family.
    const QString rodzina = InstalujCzcionke(QStringLiteral("digital-7.ttf"));
    ASSERT_FALSE(rodzina.isEmpty());
    EXPECT_TRUE(rodzina.startsWith(QStringLiteral("DSEG7")));
    EXPECT_EQ(RodzinaCzcionki(QStringLiteral("digital-7")), rodzina);
    EXPECT_EQ(InstalujCzcionke(QStringLiteral("digital-7.ttf")), rodzina); // second start: nothing new
    EXPECT_TRUE(InstalujCzcionke(QStringLiteral("LCD2N_.TTF")).startsWith(QStringLiteral("DSEG14")));
    // QFontInfo tells which font Qt really matched, so this fails if the family is only named and
    // not loaded.
    EXPECT_EQ(QFontInfo(CzcionkaWyswietlacza(QStringLiteral("digital-7"), 12)).family(), rodzina);
    // Missing files and unknown names fail silently.
    EXPECT_TRUE(InstalujCzcionke(QStringLiteral("other.ttf")).isEmpty());
    // A family without a substitute comes back unchanged, whereas an unknown file gives an empty
    // name.
    EXPECT_EQ(RodzinaCzcionki(QStringLiteral("Arial")), QStringLiteral("Arial"));
}
