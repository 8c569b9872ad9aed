/*
 * Checks how settings travel between the ini file and the shared state object stan. Several tests
 * write a small file, call a reader and compare the fields of stan; one saves from stan, resets it
 * and reads everything back; the last works on single keys of a column width section. Startup
 * values and the language code have separate readers, so a test that needs both calls both.
 */
#include "core/settings.h"

#include "core/inifile.h"
#include "core/state.h"
#include "fixtures.h"

#include <gtest/gtest.h>

using namespace vx::core;
using vx::test::CzytajPlik;
using vx::test::ZapiszPlik;

class Ustawienia : public vx::test::TestRdzenia {
protected:
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it, and gtest allows
    // it only in a function returning void.
    void PlikUstawienZ(const QByteArray& tresc) { ASSERT_TRUE(ZapiszPlik(PlikUstawien(), tresc)); }
};

TEST_F(Ustawienia, BezPlikuWartosciDomyslne)
{
    CzytajUstawieniaStartowe();
    CzytajKodJezyka();
    EXPECT_EQ(stan.gPortCOM, QStringLiteral("1"));
    EXPECT_EQ(stan.gPlikZapisu, stan.gKatalogDanych + QStringLiteral("/SensIR.csv"));
    EXPECT_EQ(stan.gTikZapisuDysku, QStringLiteral("20"));
    EXPECT_EQ(stan.gTikOdczytu, 10);
    EXPECT_EQ(stan.gKodJezyka, QStringLiteral("gb"));
}

// A blank ComPort differs from a missing one: with no file the port is 1, with an empty value it
// is 2.
TEST_F(Ustawienia, PustyComPortDajePort2)
{
    PlikUstawienZ("[settings]\nComPort=\n");
    CzytajUstawieniaStartowe();
    EXPECT_EQ(stan.gPortCOM, QStringLiteral("2"));
}

TEST_F(Ustawienia, SekcjaZapisanaJakoSettingsCzytanaJakoSettingsMalymi)
{
    stan.gPortCOM = QStringLiteral("/dev/ttyUSB1");
    stan.gPlikZapisu = QStringLiteral("/tmp/zapis.csv");
    stan.gTikZapisuDysku = QStringLiteral("7");
    stan.gKodJezyka = QStringLiteral("pl");
    PlikUstawienZ("[Settings]\nReadTick=3\n");
    ASSERT_TRUE(ZapiszUstawieniaKoncowe());

    // After the reset the values can only come from the file; the data folder has to be put back
    // before reading.
    Resetuj();
    stan.gKatalogDanych = m_dane.path();
    CzytajUstawieniaStartowe();
    CzytajKodJezyka();
    EXPECT_EQ(stan.gPortCOM, QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(stan.gPlikZapisu, QStringLiteral("/tmp/zapis.csv"));
    EXPECT_EQ(stan.gTikZapisuDysku, QStringLiteral("7"));
    EXPECT_EQ(stan.gTikOdczytu, 3);
    EXPECT_EQ(stan.gKodJezyka, QStringLiteral("pl"));
    EXPECT_EQ(CzytajPlik(PlikUstawien()).count("[Settings]"), 1);
    EXPECT_FALSE(CzytajPlik(PlikUstawien()).contains("[settings]"));
}

TEST_F(Ustawienia, ReadTickNieliczbowyLubPozaZakresemDajeDomyslny)
{
    // The accepted range is that of a signed 16-bit number, so -32768 passes and -32769 gives 10.
    // Halves round to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
    const std::pair<const char*, int> przypadki[] = {
        {"abc", 10}, {"", 10}, {"40000", 10}, {"-32769", 10}, {"2.5", 2}, {"3.5", 4}, {"-32768", -32768}, {" 15 ", 15},
    };
    for (const auto& [tekst, tik] : przypadki) {
        PlikUstawienZ(QByteArray("[settings]\nReadTick=") + tekst + "\n");
        CzytajUstawieniaStartowe();
        EXPECT_EQ(stan.gTikOdczytu, tik) << tekst;
    }
}

TEST_F(Ustawienia, KodJezykaTylkoBezpiecznyWNazwiePliku)
{
    // One slash, dot or space rejects the whole code in favour of gb; nothing is cut out of it.
    const std::pair<const char*, const char*> przypadki[] = {
        {"pl", "pl"}, {"en-US", "en-US"}, {"de_1", "de_1"}, {"../../etc/passwd", "gb"}, {"a b", "gb"}, {"p.l", "gb"},
    };
    for (const auto& [zapisany, kod] : przypadki) {
        PlikUstawienZ(QByteArray("[settings]\nLanguageVexlor=") + zapisany + "\n");
        CzytajKodJezyka();
        EXPECT_EQ(stan.gKodJezyka, QLatin1String(kod)) << zapisany;
    }
}

TEST_F(Ustawienia, SzerokosciKolumnRegulyZnaku)
{
    const QString sekcja = QStringLiteral("FuelColWidth");
    struct Przypadek {
        const char* zapisana; // nullptr: no key
        int szerokosc;
        const char* wynik;
    };
    // A width of at least 50 either way is written as it is. A smaller one keeps the stored width
    // with a minus sign if that exceeds 50, otherwise -1000: 51 gives -51, but 50 gives -1000.
    const Przypadek przypadki[] = {
        {"1200", 30, "-1200"}, {"40", 30, "-1000"}, {nullptr, 30, "-1000"}, {"-1200", 30, "-1200"},
        {"100", 700, "700"},   {"100", 50, "50"},   {"100", -60, "-60"},    {"51", 49, "-51"},
        {"50", 49, "-1000"},   {"1e300", 30, "-2147483647"},
    };
    for (const auto& p : przypadki) {
        // Without this the nullptr case would find the key left by the case before it.
        QFile::remove(PlikUstawien());
        if (p.zapisana)
            PlikUstawienZ(QByteArray("[FuelColWidth]\n3=") + p.zapisana + "\n");
        ZapiszIniWartosc(sekcja, QStringLiteral("3"), p.szerokosc);
        // Read raw, because CzytajIniWartosc turns a negative width into 1000 and would hide the
        // sign.
        INIfiles ini;
        ini.Path = PlikUstawien();
        ini.Section = sekcja;
        ini.Key = QStringLiteral("3");
        EXPECT_EQ(ini.Value(), QLatin1String(p.wynik)) << (p.zapisana ? p.zapisana : "-") << " " << p.szerokosc;
    }

    const std::pair<const char*, int> odczyty[] = {{"-1200", 1000}, {"700", 700}, {"0", 0}, {"abc", 1000}};
    for (const auto& [zapisana, wynik] : odczyty) {
        PlikUstawienZ(QByteArray("[FuelColWidth]\n3=") + zapisana + "\n");
        EXPECT_EQ(CzytajIniWartosc(sekcja, QStringLiteral("3")), wynik) << zapisana;
    }
    EXPECT_EQ(CzytajIniWartosc(sekcja, QStringLiteral("9")), 1000);
}
