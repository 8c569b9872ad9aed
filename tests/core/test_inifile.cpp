/*
 * Checks reading and writing single keys of an ini file through INIfiles, comparing the file byte
 * for byte after the writes. A write must change just the line of its key and leave comments,
 * unknown lines, line ends and foreign encodings as they were. Tests usually build a new accessor
 * for each access, so the values they read do not depend on an object used earlier. Failed writes
 * are provoked with a missing folder and with a folder standing in place of the file.
 */
#include "core/inifile.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace vx::core;
using vx::test::CzytajPlik;
using vx::test::ZapiszPlik;

class PlikIni : public vx::test::TestRdzenia {
protected:
    // Fills in the four fields of an accessor for Vexlor.ini in the data folder. The file itself
    // is not touched here, so a test may create it before or after this call.
    INIfiles Dostep(const char* sekcja, const char* klucz, const char* domyslna = "")
    {
        INIfiles ini;
        ini.Path = SciezkaDanych("Vexlor.ini");
        ini.Section = QString::fromLatin1(sekcja);
        ini.Key = QString::fromLatin1(klucz);
        ini.Default = QString::fromLatin1(domyslna);
        return ini;
    }
};

TEST_F(PlikIni, BrakPlikuDajeDomyslnaAZapisTworzyPlikSekcjeIKlucz)
{
    INIfiles ini = Dostep("settings", "ComPort", "1");
    // With no file there is nothing to find, so the default comes back. The write that follows
    // creates the file, the section header and the key in one step.
    EXPECT_EQ(ini.Value(), QStringLiteral("1"));
    ASSERT_TRUE(ini.SetValue(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(CzytajPlik(ini.Path), QByteArray("[settings]\nComPort=/dev/ttyUSB0\n"));
    EXPECT_EQ(ini.Value(), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(PlikIni, NazwySekcjiIKluczyBezWzgleduNaWielkoscLiter)
{
    // Blanks around the key and the value are ignored in reading: "COMPORT = 3 " yields "3".
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych("Vexlor.ini"), "[Settings]\nCOMPORT = 3 \n"));
    EXPECT_EQ(Dostep("settings", "ComPort", "1").Value(), QStringLiteral("3"));
    // The changed line is written without those blanks, as "COMPORT=4".
    ASSERT_TRUE(Dostep("SETTINGS", "comport").SetValue(QStringLiteral("4")));
    // The key keeps its spelling and no second section is made.
    EXPECT_EQ(CzytajPlik(SciezkaDanych("Vexlor.ini")), QByteArray("[Settings]\nCOMPORT=4\n"));
}

TEST_F(PlikIni, ObceLinieIKomentarzeZostajaPrzyZapisie)
{
    // The file mixes what a write has to leave alone: comments, a blank line, a line without an
    // equals sign and other sections, with Windows line ends throughout.
    const QByteArray przed = "; comment of the user\r\n"
                             "[other]\r\n"
                             "foo=bar\r\n"
                             "\r\n"
                             "[settings]\r\n"
                             "; keep me\r\n"
                             "ReadTick=10\r\n"
                             "unknown line\r\n"
                             "\r\n"
                             "[last]\r\n"
                             "x=1\r\n";
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych("Vexlor.ini"), przed));
    // The three writes cover three cases: a key that exists, a new key in an existing section and
    // a new section.
    ASSERT_TRUE(Dostep("settings", "ReadTick").SetValue(QStringLiteral("20")));
    // The new key goes right after ReadTick, the last key line of its section, and before "unknown
    // line" rather than at the very end of the section.
    ASSERT_TRUE(Dostep("settings", "ComPort").SetValue(QStringLiteral("/dev/pts/3")));
    // A missing section is appended at the end of the file. Its lines end in CR LF like the rest,
    // although a newly created file gets plain LF.
    ASSERT_TRUE(Dostep("restore", "DirPath").SetValue(QStringLiteral("/tmp/kopie")));
    EXPECT_EQ(CzytajPlik(SciezkaDanych("Vexlor.ini")), QByteArray("; comment of the user\r\n"
                                                                   "[other]\r\n"
                                                                   "foo=bar\r\n"
                                                                   "\r\n"
                                                                   "[settings]\r\n"
                                                                   "; keep me\r\n"
                                                                   "ReadTick=20\r\n"
                                                                   "ComPort=/dev/pts/3\r\n"
                                                                   "unknown line\r\n"
                                                                   "\r\n"
                                                                   "[last]\r\n"
                                                                   "x=1\r\n"
                                                                   "[restore]\r\n"
                                                                   "DirPath=/tmp/kopie\r\n"));
    EXPECT_EQ(Dostep("other", "foo").Value(), QStringLiteral("bar"));
}

TEST_F(PlikIni, WartoscCietaDo254ZnakowIBezZnakuZero)
{
    INIfiles ini = Dostep("settings", "WriteDir");
    // The value is longer than the limit: 300 characters are written and the first 254 are read
    // back.
    const QString dluga(300, QLatin1Char('a'));
    ASSERT_TRUE(ini.SetValue(dluga));
    EXPECT_EQ(ini.Value(), dluga.left(254));

    // A zero character is dropped and the parts around it are joined, so it reaches neither the
    // file nor the value.
    ASSERT_TRUE(ini.SetValue(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
    EXPECT_EQ(ini.Value(), QStringLiteral("abcd"));
    EXPECT_FALSE(CzytajPlik(ini.Path).contains('\0'));
}

TEST_F(PlikIni, NieudanyZapisNieNiszczyPliku)
{
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych("Vexlor.ini"), "[settings]\nComPort=5\n"));
    INIfiles ini = Dostep("settings", "ComPort");
    // SetValue does not create missing folders, so this write has to return false.
    ini.Path = SciezkaDanych("brak/Vexlor.ini"); // folder missing: nothing can be written
    EXPECT_FALSE(ini.SetValue(QStringLiteral("6")));
    EXPECT_EQ(CzytajPlik(SciezkaDanych("Vexlor.ini")), QByteArray("[settings]\nComPort=5\n"));
}

TEST_F(PlikIni, ZnakiKoncaWierszaWWartosciNieTworzaNowychLinii)
{
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych("Vexlor.ini"), "[settings]\nComPort=1\nLanguageVexlor=pl\n"));
    // Carriage returns and line feeds are removed from the value, which leaves
    // "/x[evil]ReadTick=1" on one line. If they were kept, "[evil]" would start a section and the
    // LanguageVexlor line below would fall into it.
    ASSERT_TRUE(Dostep("settings", "ComPort").SetValue(QStringLiteral("/x\n[evil]\r\nReadTick=1")));
    EXPECT_EQ(CzytajPlik(SciezkaDanych("Vexlor.ini")),
              QByteArray("[settings]\nComPort=/x[evil]ReadTick=1\nLanguageVexlor=pl\n"));
    // Found under settings as before, which shows that no new section header has come in between.
    EXPECT_EQ(Dostep("settings", "LanguageVexlor").Value(), QStringLiteral("pl"));
}

TEST_F(PlikIni, NaglowekSekcjiZKomentarzem)
{
    // The same key stands earlier under [other] with the value 9, so a header that was not
    // recognised because of its comment would lead to a wrong section or a new one. The comment
    // takes no part in the name and survives the write.
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych("Vexlor.ini"), "[other]\nComPort=9\n[settings] ; main\nComPort=3\n"));
    EXPECT_EQ(Dostep("settings", "ComPort", "1").Value(), QStringLiteral("3"));
    ASSERT_TRUE(Dostep("settings", "ComPort").SetValue(QStringLiteral("4")));
    EXPECT_EQ(CzytajPlik(SciezkaDanych("Vexlor.ini")), QByteArray("[other]\nComPort=9\n[settings] ; main\nComPort=4\n"));
}

TEST_F(PlikIni, LinieWInnymKodowaniuZostajaBajtWBajt)
{
    // A file from an older installation in a Windows code page: the lines the
    // program does not change keep their bytes; their text reads as Latin-1.
    const QByteArray przed = "; \xa3\xf3\x64\x9f\n[settings]\nWriteDir=C:\\Pomiary\\\xa3\xf3\x64\x9f\nComPort=1\n";
    // The high bytes are not valid UTF-8, so decoding and encoding the whole file that way would
    // damage them. The letter d is written as \x64 because a plain d would be taken as another
    // digit of the escape before it.
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych("Vexlor.ini"), przed));
    ASSERT_TRUE(Dostep("settings", "ComPort").SetValue(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(CzytajPlik(SciezkaDanych("Vexlor.ini")),
              QByteArray("; \xa3\xf3\x64\x9f\n[settings]\nWriteDir=C:\\Pomiary\\\xa3\xf3\x64\x9f\nComPort=/dev/ttyUSB0\n"));
    EXPECT_EQ(Dostep("settings", "WriteDir").Value(), QString::fromLatin1("C:\\Pomiary\\\xa3\xf3\x64\x9f"));
}

TEST_F(PlikIni, NieczytelnyPlikNieJestNadpisywany)
{
    // A folder where the file should be: it cannot be read, so nothing is
    // written and the write says so.
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("Vexlor.ini")));
    EXPECT_FALSE(Dostep("settings", "ComPort").SetValue(QStringLiteral("5")));
    // For reading, a path that cannot be opened counts like a missing file and gives the default.
    EXPECT_EQ(Dostep("settings", "ComPort", "1").Value(), QStringLiteral("1"));
}
