/*
 * Checks the language files from parsing to use: lines of the form key||text, the choice and
 * listing of files, switching with a fallback language, and Qt's own translations. Most tests
 * write small slang_ files into a temporary program folder, load them and look at the dictionary
 * in stan and at the recorded messages. The last two read the shipped files instead, comparing
 * them with the keys found in the program's sources. A load can fail part way, so the tests check
 * both the returned value and what is left in the dictionary.
 */
#include "core/language.h"

#include "core/state.h"
#include "core/ui/messageboxes.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDirIterator>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>

using namespace vx::core;
using vx::test::ZapiszPlik;

// Gives each test its own empty program folder and a recorder for messages, so the shipped
// language files cannot influence the results.
class Jezyk : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(m_program.isValid());
        // Set after the base class has done its part, so that this folder is the one that stays in
        // force.
        stan.katalogProgramu = m_program.path();
    }
    // Writes slang_<kod>.lng and replaces what an earlier call left there. A failed assertion ends
    // just this helper, not the calling test, but the test is still marked as failed.
    void Plik(const QString& kod, const QByteArray& tresc)
    {
        ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("slang_") + kod + QStringLiteral(".lng")), tresc));
    }
    QTemporaryDir m_program;
    vx::test::RejestratorKomunikatow m_komunikaty;
};

TEST_F(Jezyk, KomentarzePusteLinieWciecieIEnd)
{
    // The sample packs several rules together: an apostrophe starts a comment, blank lines are
    // skipped, outer blanks are trimmed, a lone CR ends a line too, and a third part after the
    // text is dropped. Reading stops at End, so Txt_Abort is not loaded and four entries remain.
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
    // An empty text and a missing key look the same through Tekst; zawiera tells them apart.
    EXPECT_EQ(Tekst(QStringLiteral("TxtMsg_1")), QString());
    EXPECT_TRUE(stan.gTeksty.zawiera(QStringLiteral("TxtMsg_1")));
    EXPECT_EQ(Tekst(QStringLiteral("TxtMsg_2")), QStringLiteral("two"));
    EXPECT_FALSE(stan.gTeksty.zawiera(QStringLiteral("Txt_Abort")));
    EXPECT_EQ(Tekst(QStringLiteral("brak")), QString()); // a missing key gives the empty text
}

TEST_F(Jezyk, EndBezSeparatoraKonczyAendMalymiToBlad)
{
    // End closes the file even without a separator, so b is not loaded.
    Plik("gb", "a||1\nEnd\nb||2\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(stan.gTeksty.rozmiar(), 1);

    // In lower case the word is an ordinary line. It has no separator, so loading fails there
    // instead of ending quietly.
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
    // Trimming works on the whole line, not on its parts, so the blanks beside the separator
    // survive: the key is "key " and the text is " text".
    Plik("gb", "key || text\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(Tekst(QStringLiteral("key ")), QStringLiteral(" text"));
}

TEST_F(Jezyk, PowtorzonyKluczZatrzymujeWczytywanie)
{
    // Loading stops at the second a. Its first text stays, c is not reached, and two entries are
    // left.
    Plik("gb", "a||1\nb||2\na||3\nc||4\n");
    EXPECT_FALSE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(stan.gTeksty.rozmiar(), 2);
    EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(Jezyk, LimitLiniiIBrakPlikuZostawiajaPoprzedniJezyk)
{
    // A file with exactly kMaksLiniiJezyka lines is still accepted.
    QByteArray tresc;
    for (int i = 0; i < kMaksLiniiJezyka; ++i)
        tresc += "k" + QByteArray::number(i) + "||t\r\n";
    Plik("gb", tresc);
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    EXPECT_EQ(stan.gTeksty.rozmiar(), kMaksLiniiJezyka);

    // One line more is refused as a whole. Unlike a bad line, which leaves the entries read before
    // it, this failure and the missing xx file keep the previous dictionary. Each of the two adds
    // one message.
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
    // The code holds characters that are not allowed, so gb is loaded and the call succeeds. The
    // zz file exists, which shows that the code is not merely stripped down to its letters.
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("../zz")));
    EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("gb"));
    // The replacement takes place where the path is built, so a code cannot lead out of the
    // program folder.
    EXPECT_EQ(PlikJezyka(m_program.path(), QStringLiteral("zz/../../x")), m_program.filePath(QStringLiteral("slang_gb.lng")));
}

TEST_F(Jezyk, ListaJezykowINazwyZeSlownika)
{
    // The gb file has no name for pl and the de file names only gb, so the list must show a mix of
    // names and bare codes.
    Plik("gb", "gb||English\nde||Deutsch\n");
    Plik("de", "gb||Englisch\n");
    // The code is in capitals in the file name but appears as "pl" in the list.
    ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("slang_PL.lng")), "x||y\n"));
    // Neither this file nor the next one may appear in the list: one has another extension, the
    // other does not begin with slang_.
    ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("notes.txt")), "x"));
    ASSERT_TRUE(ZapiszPlik(m_program.filePath(QStringLiteral("a.b_c.lng")), "x"));
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));

    ListaJezykow lista = WypelnijListeJezykow(m_program.path(), stan.gTeksty, QStringLiteral("gb"));
    // The two lists run in parallel: position i of pozycje is what the user sees for code i of
    // kody.
    EXPECT_EQ(lista.kody, (QStringList{QStringLiteral("pl"), QStringLiteral("de"), QStringLiteral("gb")}));
    EXPECT_EQ(lista.pozycje, (QStringList{QStringLiteral("pl"), QStringLiteral("Deutsch"), QStringLiteral("English")}));
    // The index points to the current language, gb, in third place.
    EXPECT_EQ(lista.indeks, 2);

    // The way back from a list item to a code: a known name gives its code, and an item without a
    // name is taken as the code itself.
    EXPECT_EQ(KodPozycjiListy(QStringLiteral("Deutsch"), stan.gTeksty), QStringLiteral("de"));
    EXPECT_EQ(KodPozycjiListy(QStringLiteral("pl"), stan.gTeksty), QStringLiteral("pl"));
    // The code "pl" finds the file written as slang_PL.lng.
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("pl")));
    EXPECT_EQ(Tekst(QStringLiteral("x")), QStringLiteral("y"));

    // Without a name for "de" in the current language the bare code is shown.
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("de")));
    lista = WypelnijListeJezykow(m_program.path(), stan.gTeksty, QStringLiteral("fr"));
    EXPECT_EQ(lista.pozycje, (QStringList{QStringLiteral("pl"), QStringLiteral("de"), QStringLiteral("Englisch")}));
    // The language fr is not in the list, so the first item is selected.
    EXPECT_EQ(lista.indeks, 0);
    EXPECT_EQ(KodPozycjiListy(QStringLiteral("de"), stan.gTeksty), QStringLiteral("de"));
}

TEST_F(Jezyk, PlikBezWpisuToBladISlownikZostaje)
{
    Plik("gb", "a||gb\n");
    ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    // Four ways to have no entry: an empty file, blank lines, a lone comment, and End before the
    // first entry. A file like this must not replace the loaded dictionary with an empty one.
    for (const QByteArray& tresc : {QByteArray(""), QByteArray("\r\n  \r\n"), QByteArray("' only a comment\n"),
                                   QByteArray("End||\na||de\n")}) {
        Plik("de", tresc);
        // Cleared for each content, so that the count below covers this load alone.
        m_komunikaty.komunikaty.clear();
        EXPECT_FALSE(WczytajJezyk(QStringLiteral("de"))) << tresc.toStdString();
        EXPECT_EQ(m_komunikaty.komunikaty.size(), 1) << tresc.toStdString();
        EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("gb")) << tresc.toStdString();
        // WczytajPlikJezyka fills a dictionary of its own and names the reason, which WczytajJezyk
        // reports as a plain false.
        SlownikJezyka slownik;
        EXPECT_EQ(WczytajPlikJezyka(m_program.filePath(QStringLiteral("slang_de.lng")), slownik), WynikJezyka::BrakWpisow);
    }
}

// A language that cannot be loaded leaves the program in the fallback
// language, whole, with one box naming the file; one that loads becomes the
// current one without a word.
TEST_F(Jezyk, PrzelaczJezykNaZapasowyGdyPlikZly)
{
    // Each file names the languages in its own words and has a template with %1. The box ends with
    // the template of the fallback language, filled with that language's name for itself: "Going
    // on in English" or "Dalej w: Polski".
    Plik("gb", "gb||English\npl||Polski\na||gb-a\nb||gb-b\nTxtLang_001||Going on in %1\n");
    Plik("pl", "gb||Angielski\npl||Polski\na||pl-a\nb||pl-b\nTxtLang_001||Dalej w: %1\n");
    struct Przypadek {
        const char* opis;
        const char* kod;
        const char* tresc; // nullptr: no file
        const char* zapasowy;
        const char* tekstA; // the dictionary's text of "a" afterwards
        const char* dopisek; // the box's last line
    };
    // The rows with a bad line or a repeated key load one entry before they fail, so they show
    // that the text de-a does not stay behind. The last row falls back to pl instead of gb.
    const Przypadek przypadki[] = {
        {"missing file", "de", nullptr, "gb", "gb-a", "Going on in English"},
        {"empty file", "de", "", "gb", "gb-a", "Going on in English"},
        {"only comments", "de", "' nothing\n\n", "gb", "gb-a", "Going on in English"},
        {"bad line after an entry", "de", "a||de-a\nbroken\nb||de-b\n", "gb", "gb-a", "Going on in English"},
        {"repeated key", "de", "a||de-a\na||de-b\n", "gb", "gb-a", "Going on in English"},
        {"back to Polish", "de", "a||de-a\nbroken\n", "pl", "pl-a", "Dalej w: Polski"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString sciezkaDe = m_program.filePath(QStringLiteral("slang_de.lng"));
        // Removes the file of the previous row, so that a row with nullptr really runs without
        // one.
        QFile::remove(sciezkaDe);
        // A null pointer means no file, while an empty string still creates an empty one.
        if (p.tresc) {
            Plik("de", p.tresc);
        }
        // Starting from pl makes a fallback to gb visible as a change of both the texts and the
        // code. The code is set by hand to match the loaded texts.
        ASSERT_TRUE(WczytajJezyk(QStringLiteral("pl"))); // some language before
        stan.gKodJezyka = QStringLiteral("pl");
        m_komunikaty.komunikaty.clear();

        // The result tells whether the requested language was loaded; it is false even though the
        // fallback was loaded well.
        EXPECT_FALSE(PrzelaczJezyk(QString::fromLatin1(p.kod), QString::fromLatin1(p.zapasowy)));
        EXPECT_EQ(stan.gKodJezyka, QString::fromLatin1(p.zapasowy));
        EXPECT_EQ(Tekst(QStringLiteral("a")), QString::fromLatin1(p.tekstA));
        EXPECT_FALSE(Tekst(QStringLiteral("b")).isEmpty()); // whole, not cut at the bad line
        // One box covers the whole switch: loading the fallback must not add another.
        ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
        const Komunikat& k = m_komunikaty.komunikaty.first();
        EXPECT_TRUE(k.tekst.startsWith(QStringLiteral("Loading the language texts from the file unsuccessful!")));
        EXPECT_TRUE(k.tekst.contains(QDir::toNativeSeparators(sciezkaDe))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.endsWith(QString::fromLatin1(p.dopisek))) << k.tekst.toStdString();
        EXPECT_EQ(k.tytul, QStringLiteral("National texts"));
        EXPECT_EQ(k.ikona, Ikona::Wykrzyknik);
    }

    // A language that loads: no box, the code follows.
    m_komunikaty.komunikaty.clear();
    Plik("de", "a||de-a\n");
    EXPECT_TRUE(PrzelaczJezyk(QStringLiteral("de"), QStringLiteral("gb")));
    EXPECT_EQ(stan.gKodJezyka, QStringLiteral("de"));
    EXPECT_EQ(Tekst(QStringLiteral("a")), QStringLiteral("de-a"));
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());

    // Neither file there: one box naming both, the code stays as it was.
    ASSERT_TRUE(QFile::remove(m_program.filePath(QStringLiteral("slang_gb.lng"))));
    // With gb removed as well, the fallback fails like the requested language, and there is
    // nothing to switch to.
    EXPECT_FALSE(PrzelaczJezyk(QStringLiteral("xx"), QStringLiteral("gb")));
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(m_komunikaty.komunikaty.first().tekst.contains(QStringLiteral("slang_xx.lng")));
    EXPECT_TRUE(m_komunikaty.komunikaty.first().tekst.contains(QStringLiteral("slang_gb.lng")));
    EXPECT_EQ(stan.gKodJezyka, QStringLiteral("de"));
}

TEST(JezykQt, KodyProgramuNaNazwyKatalogowQt)
{
    // gb maps to an empty name because Qt's built-in texts are already English. Qt names its
    // catalogues by language code, so cz becomes cs and ua becomes uk. Capitals are accepted.
    const std::pair<const char*, const char*> przypadki[] = {
        {"pl", "pl"}, {"PL", "pl"}, {"gb", ""}, {"cz", "cs"}, {"de", "de"}, {"ua", "uk"},
    };
    for (const auto& [kod, qt] : przypadki)
        EXPECT_EQ(JezykQt(QString::fromLatin1(kod)), QString::fromLatin1(qt)) << kod;
}

namespace {
// Builds a message box without showing it and returns the label of one button, or an empty text if
// the box lacks it. A new box is made for each call because its labels are translated as it is
// created.
QString TekstPrzycisku(QMessageBox::StandardButton przycisk)
{
    Komunikat k;
    k.tekst = QStringLiteral("?");
    k.przyciski = Przyciski::TakNieAnuluj;
    const auto box = OknoKomunikatu(k, nullptr);
    return box->button(przycisk) ? box->button(przycisk)->text() : QString();
}
} // namespace

// Qt's standard buttons and file dialogs speak the chosen language: switching
// the program's language installs Qt's own catalogue for it.
TEST_F(Jezyk, PrzyciskiStandardoweQtWJezykuProgramu)
{
    // The temporary folder has no language files in this test, so the shipped ones are used.
    stan.katalogProgramu = vx::test::KatalogZasobow();
    ASSERT_TRUE(PrzelaczJezyk(QStringLiteral("pl"), QStringLiteral("gb")));
    EXPECT_EQ(TekstPrzycisku(QMessageBox::Yes), QStringLiteral("&Tak"));
    EXPECT_EQ(TekstPrzycisku(QMessageBox::No), QStringLiteral("&Nie"));
    EXPECT_EQ(TekstPrzycisku(QMessageBox::Cancel), QStringLiteral("Anuluj"));
    {
        QFileDialog dialog;
        // A native dialog would take its labels from the system and say nothing about Qt's
        // catalogue.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("Nazwa &pliku:"));
    }

    // Switching back must also take the Polish catalogue out of use, or the buttons would stay
    // Polish.
    ASSERT_TRUE(PrzelaczJezyk(QStringLiteral("gb"), QStringLiteral("gb")));
    EXPECT_EQ(TekstPrzycisku(QMessageBox::Yes), QStringLiteral("&Yes"));
    EXPECT_EQ(TekstPrzycisku(QMessageBox::No), QStringLiteral("&No"));

    // A language Qt has no catalogue for keeps Qt's English.
    EXPECT_FALSE(UstawTlumaczeniaQt(QStringLiteral("zz")));
    // The failed call leaves the English labels in place and raises no message.
    EXPECT_EQ(TekstPrzycisku(QMessageBox::Yes), QStringLiteral("&Yes"));
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
}

namespace {
// Every key the program looks up: Tekst("key") calls, and keys built at run
// time listed in a comment "lang-keys: key1 key2".
QSet<QString> KluczeUzyteWKodzie()
{
    // Matches a literal key with or without QStringLiteral around it: both Tekst("a") and
    // Tekst(QStringLiteral("a")) give a. A key passed in a variable is not matched, which is why
    // such keys have to be listed in a comment.
    static const QRegularExpression wywolanie(QStringLiteral(R"re(\bTekst\(\s*(?:QStringLiteral\()?"([^"]+)")re"));
    // Takes the rest of the line after the marker; the keys in it are separated by blanks.
    static const QRegularExpression lista(QStringLiteral(R"(lang-keys:([^\n]*))"));
    QSet<QString> klucze;
    // The macro must be a string literal, since it is joined with "/src" at compile time. The
    // sources are read when the test runs, so they have to be present at that path then.
    QDirIterator it(QStringLiteral(VEXLOR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString tekst = QString::fromUtf8(vx::test::CzytajPlik(it.next()));
        for (auto m = wywolanie.globalMatch(tekst); m.hasNext();)
            klucze.insert(m.next().captured(1));
        // One list line can hold several keys. Repeated blanks give no empty key, and the set
        // removes duplicates.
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
        // Stops here if the file does not load, because otherwise a failure would be reported for
        // every key.
        ASSERT_EQ(WczytajPlikJezyka(sciezka, slownik), WynikJezyka::OK) << sciezka.toStdString();
        // These are expectations, not assertions, so one run lists all the missing keys of both
        // files.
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
        // Reads the raw file, because the loader has already trimmed the blanks this test looks
        // for. Splitting at LF leaves the CR on lines with Windows ends, so a blank before a CR is
        // checked as well.
        const QStringList linie = QString::fromUtf8(vx::test::CzytajPlik(sciezka)).split(QLatin1Char('\n'));
        for (const QString& linia : linie)
            EXPECT_FALSE(linia.endsWith(QLatin1Char(' ')) || linia.endsWith(QLatin1String(" \r")))
                << kod << ": " << linia.toStdString();
    }
}
