#include "core/language.h"

#include "core/state.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>

using namespace vx::core;
using vx::test::ZapiszPlik;

class Jezyk : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(m_program.isValid());
        stan.katalogProgramu = m_program.path();
    }
    void Plik(const QString& kod, const QByteArray& tresc)
    {
        ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("slang_") + kod + QStringLiteral(".lng")), tresc));
    }
    QTemporaryDir m_program;
    vx::test::RejestratorKomunikatow m_komunikaty;
};

TEST_F(Jezyk, KomentarzePusteLinieWciecieIEnd)
{
    Plik("gb", "' comment\r\n"
               "\r\n"
               "   frmMDI_001||Calibration   \r\n"
               "TxtMsg_1||\r"
               "TxtMsg_2||two||dropped\n"
               "Txt_Close||Close\r\n"
               "End||anything\r\n"
               "Txt_Abort||Abort\r\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(stan.gTeksty.rozmiar(), 4);
    EXPECT_EQ(Tekst(QStringLiteral("frmMDI_001")), QStringLiteral("Calibration"));
    EXPECT_EQ(Tekst(QStringLiteral("TxtMsg_1")), QString());
    EXPECT_TRUE(stan.gTeksty.zawiera(QStringLiteral("TxtMsg_1")));
    EXPECT_EQ(Tekst(QStringLiteral("TxtMsg_2")), QStringLiteral("two"));
    EXPECT_FALSE(stan.gTeksty.zawiera(QStringLiteral("Txt_Abort")));
    EXPECT_EQ(Tekst(QStringLiteral("brak")), QString()); // a missing key gives the empty text
}

TEST_F(Jezyk, EndBezSeparatoraKonczyAendMalymiToBlad)
{
    Plik("gb", "a||1\nEnd\nb||2\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(stan.gTeksty.rozmiar(), 1);

    Plik("gb", "a||1\nend\nb||2\n");
    EXPECT_FALSE(WczytajJezyk(QStringLiteral("gb")));
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    const Komunikat& k = m_komunikaty.komunikaty.first();
    EXPECT_EQ(k.tekst, QStringLiteral("Loading the language texts from the file unsuccessful!"));
    EXPECT_EQ(k.tytul, QStringLiteral("National texts"));
    EXPECT_EQ(k.ikona, Ikona::Wykrzyknik);
    // The entries before the bad line stay.
    EXPECT_EQ(stan.gTeksty.rozmiar(), 1);
    EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(Jezyk, BlankiPrzySeparatorzeNalezaDoKluczaITekstu)
{
    Plik("gb", "key || text\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(Tekst(QStringLiteral("key ")), QStringLiteral(" text"));
}

TEST_F(Jezyk, PowtorzonyKluczZatrzymujeWczytywanie)
{
    Plik("gb", "a||1\nb||2\na||3\nc||4\n");
    EXPECT_FALSE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(stan.gTeksty.rozmiar(), 2);
    EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(Jezyk, LimitLiniiIBrakPlikuZostawiajaPoprzedniJezyk)
{
    QByteArray tresc;
    for (int i = 0; i < kMaksLiniiJezyka; ++i)
        tresc += "k" + QByteArray::number(i) + "||t\r\n";
    Plik("gb", tresc);
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(stan.gTeksty.rozmiar(), kMaksLiniiJezyka);

    Plik("pl", tresc + "jeden||za duzo\r\n");
    EXPECT_FALSE(WczytajJezyk(QStringLiteral("pl")));
    EXPECT_FALSE(WczytajJezyk(QStringLiteral("xx")));
    EXPECT_EQ(m_komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(stan.gTeksty.rozmiar(), kMaksLiniiJezyka);
    EXPECT_FALSE(stan.gTeksty.zawiera(QStringLiteral("jeden")));
}

TEST_F(Jezyk, TekstyWUtf8)
{
    Plik("pl", "frmMDI_001||Zażółć gęślą jaźń\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("pl")));
    EXPECT_EQ(Tekst(QStringLiteral("frmMDI_001")), QStringLiteral("Zażółć gęślą jaźń"));
}

TEST_F(Jezyk, KodSpozaDozwolonychZnakowLadujeAngielski)
{
    Plik("gb", "a||gb\n");
    Plik("zz", "a||zz\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("../zz")));
    EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("gb"));
    EXPECT_EQ(PlikJezyka(m_program.path(), QStringLiteral("zz/../../x")), m_program.filePath(QStringLiteral("slang_gb.lng")));
}

TEST_F(Jezyk, ListaJezykowINazwyZeSlownika)
{
    Plik("gb", "gb||English\nde||Deutsch\n");
    Plik("de", "gb||Englisch\n");
    ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("slang_PL.lng")), "x||y\n"));
    ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("notes.txt")), "x"));
    ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("a.b_c.lng")), "x"));
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));

    ListaJezykow lista = WypelnijListeJezykow(m_program.path(), stan.gTeksty, QStringLiteral("gb"));
    EXPECT_EQ(lista.kody, (QStringList{QStringLiteral("pl"), QStringLiteral("de"), QStringLiteral("gb")}));
    EXPECT_EQ(lista.pozycje, (QStringList{QStringLiteral("pl"), QStringLiteral("Deutsch"), QStringLiteral("English")}));
    EXPECT_EQ(lista.indeks, 2);

    EXPECT_EQ(KodPozycjiListy(QStringLiteral("Deutsch"), stan.gTeksty), QStringLiteral("de"));
    EXPECT_EQ(KodPozycjiListy(QStringLiteral("pl"), stan.gTeksty), QStringLiteral("pl"));
    // The code "pl" finds the file written as slang_PL.lng.
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("pl")));
    EXPECT_EQ(Tekst(QStringLiteral("x")), QStringLiteral("y"));

    // Without a name for "de" in the current language the bare code is shown.
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("de")));
    lista = WypelnijListeJezykow(m_program.path(), stan.gTeksty, QStringLiteral("fr"));
    EXPECT_EQ(lista.pozycje, (QStringList{QStringLiteral("pl"), QStringLiteral("de"), QStringLiteral("Englisch")}));
    EXPECT_EQ(lista.indeks, 0);
    EXPECT_EQ(KodPozycjiListy(QStringLiteral("de"), stan.gTeksty), QStringLiteral("de"));
}

namespace {
// Every key the program looks up: Tekst("key") calls, and keys built at run
// time listed in a comment "lang-keys: key1 key2".
QSet<QString> KluczeUzyteWKodzie()
{
    static const QRegularExpression wywolanie(QStringLiteral(R"re(\bTekst\(\s*(?:QStringLiteral\()?"([^"]+)")re"));
    static const QRegularExpression lista(QStringLiteral(R"(lang-keys:([^\n]*))"));
    QSet<QString> klucze;
    QDirIterator it(QStringLiteral(VEXLOR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString tekst = QString::fromUtf8(vx::test::CzytajPlik(it.next()));
        for (auto m = wywolanie.globalMatch(tekst); m.hasNext();)
            klucze.insert(m.next().captured(1));
        for (auto m = lista.globalMatch(tekst); m.hasNext();)
            for (const QString& k : m.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                klucze.insert(k);
    }
    return klucze;
}
} // namespace

TEST(PlikiJezykowe, DostarczonePlikiMajaTekstDlaKazdegoKluczaZKodu)
{
    const QSet<QString> klucze = KluczeUzyteWKodzie();
    for (const char* kod : {"gb", "pl"}) {
        SlownikJezyka slownik;
        const QString sciezka = PlikJezyka(vx::test::KatalogZasobow(), QString::fromLatin1(kod));
        ASSERT_EQ(WczytajPlikJezyka(sciezka, slownik), WynikJezyka::OK) << sciezka.toStdString();
        for (const QString& k : klucze)
            EXPECT_TRUE(slownik.zawiera(k)) << kod << " lacks " << k.toStdString();
        // Each file names every shipped language.
        EXPECT_FALSE(slownik.tekst(QStringLiteral("gb")).isEmpty()) << kod;
        EXPECT_FALSE(slownik.tekst(QStringLiteral("pl")).isEmpty()) << kod;
    }
}

TEST(PlikiJezykowe, ZadenTekstNieKonczySieBlankiem)
{
    // The loader trims each line, so a text ending in a blank would run into
    // whatever the program puts after it.
    for (const char* kod : {"gb", "pl"}) {
        const QString sciezka = PlikJezyka(vx::test::KatalogZasobow(), QString::fromLatin1(kod));
        const QStringList linie = QString::fromUtf8(vx::test::CzytajPlik(sciezka)).split(QLatin1Char('\n'));
        for (const QString& linia : linie)
            EXPECT_FALSE(linia.endsWith(QLatin1Char(' ')) || linia.endsWith(QLatin1String(" \r")))
                << kod << ": " << linia.toStdString();
    }
}
