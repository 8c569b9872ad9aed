/*
 * Checks the database layer from the text of single values up to whole files: SQL text with values
 * filled in, backup numbering and copying, opening bad files, bound parameters, the query log and
 * the search for missing columns. Tests of pure text functions stand alone, while those that touch
 * files use the BazaTest fixture and its temporary data folder. A backup is verified by opening it
 * through a second Baza and reading the rows back.
 */
#include "core/database.h"
#include "core/language.h"
#include "core/tableupgrade.h"

#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QVariant>

#include <cmath>

using namespace vx::core;

namespace {

// Fixture for tests that need the data folder and the English texts.
class BazaTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // The dictionary must be loaded, because a missing key gives an empty text and startsWith
        // accepts an empty prefix. Without this assertion the later check against TxtDb_001 could
        // pass without comparing anything.
        ASSERT_TRUE(WczytajJezyk(QStringLiteral("gb")));
    }
    // Names of plain files in the data folder that match the pattern; folders are left out.
    QStringList Pliki(const QString& wzor) const { return QDir(m_dane.path()).entryList({wzor}, QDir::Files); }
};

} // namespace

TEST(TekstyBazy, WartosciCzytaneZKolumnTypuRealSaLiczbamiCalkowitymiBezWykladnika)
{
    // A Float column hands whole numbers back as doubles. They must print without exponent or
    // decimal point, so 1e20 is written out as a 1 with twenty zeros, while real fractions such as
    // -2.25 stay. A null value gives an empty text.
    const struct {
        QVariant wartosc;
        const char* tekst;
    } przypadki[] = {
        {QVariant(34412501.0), "34412501"},
        {QVariant(20070511.0), "20070511"},
        {QVariant(123456789012345.0), "123456789012345"},
        {QVariant(1e20), "100000000000000000000"},
        {QVariant(0.5), "0.5"},
        {QVariant(-2.25), "-2.25"},
        {QVariant(qlonglong(42)), "42"},
        {QVariant(QStringLiteral("R0001.rp")), "R0001.rp"},
        {QVariant(), ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TekstWartosciBazy(p.wartosc), QString::fromLatin1(p.tekst)) << p.tekst;
}

TEST(TekstyBazy, DziennikZapytanWpisujeWartosciJakoLiteraly)
{
    // Values are put in as SQL literals: 12.0 becomes 12, the apostrophe in a text is doubled, and
    // a null QVariant becomes NULL without quotes.
    EXPECT_EQ(TekstZWartosciami(QStringLiteral("INSERT INTO T ( a, b, c, d ) VALUES ( ?, ?, ?, ? )"),
                                {QVariant(12.0), QStringLiteral("O'Brien.rp"), QVariant(), QVariant(0.5)}),
              QStringLiteral("INSERT INTO T ( a, b, c, d ) VALUES ( 12, 'O''Brien.rp', NULL, 0.5 )"));
    // A question mark inside a literal or a quoted name is no parameter.
    EXPECT_EQ(TekstZWartosciami(QStringLiteral("SELECT '?', \"a?\", [b?] FROM T WHERE x=?"), {QVariant(3.0)}),
              QStringLiteral("SELECT '?', \"a?\", [b?] FROM T WHERE x=3"));
    // A plain name stays bare; one with a blank needs double quotes to count as a single
    // identifier.
    EXPECT_EQ(IdentyfikatorSql(QStringLiteral("TOX2_extra")), QStringLiteral("TOX2_extra"));
    EXPECT_EQ(IdentyfikatorSql(QStringLiteral("Cross section")), QStringLiteral("\"Cross section\""));
}

TEST(KopiaBazy, NumerZTrzeciejCzesciNazwy)
{
    // The number is read from the third part between underscores, so "a_b_backup_5.db" offers
    // "backup" and gives 0. Trailing letters are ignored, and a fraction is rounded with halves
    // going to the even neighbour: 2.5 gives 2 but 3.5 gives 4. A number too large for the result
    // also gives 0.
    const struct {
        const char* nazwa;
        qint64 numer;
    } przypadki[] = {
        {"Vexlor_backup_7.db", 7},      {"Vexlor_backup_12abc.db", 12}, {"Vexlor_backup_.db", 0},
        {"Vexlor_backup_x1.db", 0},     {"Vexlor_backup_2.5.db", 2},   {"Vexlor_backup_3.5.db", 4},
        {"Vexlor_backup_3_stara.db", 3}, {"a_b_backup_5.db", 0},        {"Vexlor_backup_99999999999999999999.db", 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NumerKopiiZNazwy(QString::fromLatin1(p.nazwa)), p.numer) << p.nazwa;
}

TEST_F(BazaTest, NastepnyNumerPowyzejNajwyzszejKopiiWKatalogu)
{
    // With no backup in the folder numbering starts at 1.
    EXPECT_EQ(NastepnyNumerKopii(m_dane.path()), 1);
    // Only 1 and 7 count here. The .txt file has the wrong extension, BACKUP in capitals does not
    // match, and "x" holds no number, so the next number is 7 + 1 = 8.
    for (const char* nazwa : {"Vexlor_backup_1.db", "Vexlor_backup_7.db", "Vexlor_backup_9.txt", "Vexlor_BACKUP_20.db",
                              "other.db", "Vexlor_backup_x.db"})
        ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(QString::fromLatin1(nazwa)), "x"));
    EXPECT_EQ(NastepnyNumerKopii(m_dane.path()), 8);
}

TEST_F(BazaTest, KopiaNumerowanaPowyzejObecnychMaTeSameWiersze)
{
    Baza baza;
    ASSERT_TRUE(baza.Otworz());
    ASSERT_TRUE(baza.Wykonaj(QStringLiteral("CREATE TABLE T ( a Float, b TEXT )")));
    // The apostrophe in the text shows that the copy keeps characters that are special in SQL.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(baza.Wykonaj(QStringLiteral("INSERT INTO T VALUES ( ?, ? )"), {i, QStringLiteral("w'%1").arg(i)}));
    // This file is no database; its name alone pushes the new copy to number 6.
    ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(QStringLiteral("Vexlor_backup_5.db")), "old"));

    const WynikKopii kopia = KopiaBazy(baza, m_dane.path());
    ASSERT_TRUE(kopia.ok) << kopia.blad.toStdString();
    EXPECT_EQ(kopia.nazwa, QStringLiteral("Vexlor_backup_6.db"));
    EXPECT_TRUE(Pliki(QStringLiteral("*.part")).isEmpty()); // the temporary file became the copy

    // A second Baza opens the copy, so the rows below come from the new file and not from the
    // source connection.
    Baza odczyt;
    ASSERT_TRUE(odczyt.Otworz(SciezkaDanych(kopia.nazwa)));
    QStringList wiersze;
    ASSERT_TRUE(odczyt.Zapytaj(QStringLiteral("SELECT a, b FROM T ORDER BY a"), {}, [&](const QVariantList& w) {
        // Column a is Float, so 1 comes back as 1.0; TekstWartosciBazy prints it as "1" again.
        wiersze << TekstWartosciBazy(w.value(0)) + QLatin1Char('|') + w.value(1).toString();
    }));
    EXPECT_EQ(wiersze, (QStringList{QStringLiteral("1|w'1"), QStringLiteral("2|w'2"), QStringLiteral("3|w'3")}));
}

TEST_F(BazaTest, PlikKtoryNieJestBazaNieOtwieraSieIKomunikatGoNazywa)
{
    // Two different failures: a folder cannot be opened as a file at all, whereas SQLite notices a
    // file of junk only when it first reads it. Otworz must report both before it returns.
    for (const bool folder : {false, true}) {
        const QString sciezka = SciezkaDanych(folder ? QStringLiteral("folder.db") : QStringLiteral("smieci.db"));
        if (folder)
            ASSERT_TRUE(QDir().mkpath(sciezka));
        else
            ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, QByteArray(4096, 'x')));
        Baza baza;
        EXPECT_FALSE(baza.Otworz(sciezka));
        EXPECT_FALSE(baza.Otwarta());
        // The error text has to outlive the failed opening, because TekstBleduOtwarcia builds its
        // message from the same object.
        EXPECT_FALSE(baza.Blad().isEmpty());
        EXPECT_TRUE(TekstBleduOtwarcia(baza).contains(QDir::toNativeSeparators(sciezka)));
        EXPECT_TRUE(TekstBleduOtwarcia(baza).startsWith(Tekst("TxtDb_001")));
    }
}

TEST_F(BazaTest, WartosciZwiazaneNieSaCzesciaInstrukcji)
{
    Baza baza;
    ASSERT_TRUE(baza.Otworz());
    ASSERT_TRUE(baza.Wykonaj(QStringLiteral("CREATE TABLE T ( a TEXT )")));
    // Pasted into the SQL text, this value would end the INSERT and drop the table. Bound as a
    // parameter it is stored as it stands.
    const QString zlosliwy = QStringLiteral("x'); DROP TABLE T; --");
    ASSERT_TRUE(baza.Wykonaj(QStringLiteral("INSERT INTO T VALUES ( ? )"), {zlosliwy}));
    {
        // The inner block ends the prepared statement before the table is read back and before
        // baza is destroyed.
        InstrukcjaSqlite insert(baza, QStringLiteral("INSERT INTO T VALUES ( ? )"));
        ASSERT_TRUE(insert.Gotowa());
        // Parameter positions count from 1, as in SQLite itself.
        insert.WiazTekst(1, QStringLiteral("O'Brien"));
        ASSERT_TRUE(insert.Wykonaj());
        EXPECT_EQ(insert.TekstZWartosciami(), QStringLiteral("INSERT INTO T VALUES ( 'O''Brien' )"));
        // The same statement is run again with new values, so Wykonaj must leave it ready for the
        // next binding. The TEXT column turns the numbers 5 and 2.5 into the texts "5" and "2.5".
        for (const QVariant& v : {QVariant(), QVariant(5), QVariant(2.5), QVariant(QStringLiteral("Zażółć"))}) {
            insert.Wiaz(1, v);
            ASSERT_TRUE(insert.Wykonaj()) << insert.Blad().toStdString();
        }
    }
    QStringList w;
    ASSERT_TRUE(baza.Zapytaj(QStringLiteral("SELECT a FROM T ORDER BY rowid"), {},
                             [&](const QVariantList& r) { w << r.value(0).toString(); }));
    // The rowid order is the order of insertion. The third entry is the null value, which reads
    // back as an empty string.
    EXPECT_EQ(w, (QStringList{zlosliwy, QStringLiteral("O'Brien"), QString(), QStringLiteral("5"),
                              QStringLiteral("2.5"), QStringLiteral("Zażółć")}));
    // An empty QString above could also come from an empty text; this count proves that a real
    // NULL was stored.
    EXPECT_EQ(baza.Wartosc(QStringLiteral("SELECT count(*) FROM T WHERE a IS NULL")), QVariant(1));
    EXPECT_EQ(baza.Kolumny(QStringLiteral("T")), QStringList{QStringLiteral("a")});
    // Asking for the columns of a table that does not exist gives an empty list.
    EXPECT_EQ(baza.Kolumny(QStringLiteral("Brak")), QStringList());
}

TEST_F(BazaTest, DziennikZapytanAlboKomunikatGdyNieMoznaGoZapisac)
{
    // Collects the messages the program raises, so the test can check their number and content.
    vx::test::RejestratorKomunikatow rejestrator;
    EXPECT_TRUE(ZapiszZapytanie(QStringLiteral("SELECT 1")));
    EXPECT_EQ(vx::test::CzytajPlik(SciezkaDanych(kPlikZapytania)), QByteArray("SELECT 1\r\n"));
    EXPECT_TRUE(rejestrator.komunikaty.isEmpty());

    // The folder does not exist and is not created by the log, so the write fails and exactly one
    // message must appear.
    stan.gKatalogDanych = SciezkaDanych(QStringLiteral("brak/folderu"));
    EXPECT_FALSE(ZapiszZapytanie(QStringLiteral("SELECT 2")));
    ASSERT_EQ(rejestrator.komunikaty.size(), 1);
    EXPECT_EQ(rejestrator.komunikaty[0].tekst, QStringLiteral("Cos nie tak z dostepem do pliku"));
    EXPECT_EQ(rejestrator.komunikaty[0].ikona, Ikona::Informacja);
    EXPECT_TRUE(rejestrator.komunikaty[0].tytul.isEmpty());
}

TEST(StrukturaTabeli, NazwyKolumnPorownywaneCaloscia)
{
    // Many of these names begin another one, such as CO and CO2 or TOX2 and TOX2_extra. A search
    // for part of a name would take CO2 as proof that CO is there.
    OpisTabeli opis;
    opis.nazwa = QStringLiteral("T");
    for (const char* n : {"CO", "CO2", "NO", "NO2", "H2", "H2S", "ETA", "ETA1", "Czas", "CzasUsredniania", "TOX2",
                          "TOX2_extra"})
        opis.kolumny.append({QString::fromLatin1(n), QStringLiteral("Float")});
    // The first row holds just the longer names, so the shorter ones must be reported. The second
    // shows that case does not matter: "co" satisfies CO. With nothing present, the missing
    // columns come in the order of the description.
    const struct {
        QStringList obecne;
        QStringList brak;
    } przypadki[] = {
        {{"CO2", "NO2", "H2S", "ETA1", "CzasUsredniania", "TOX2_extra"}, {"CO", "NO", "H2", "ETA", "Czas", "TOX2"}},
        {{"co", "co2", "NO", "no2", "H2", "H2S", "ETA", "ETA1", "Czas", "CzasUsredniania", "TOX2", "TOX2_extra"}, {}},
        {{}, {"CO", "CO2", "NO", "NO2", "H2", "H2S", "ETA", "ETA1", "Czas", "CzasUsredniania", "TOX2", "TOX2_extra"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(BrakujaceKolumny(p.obecne, opis), p.brak) << p.obecne.join(QLatin1Char(',')).toStdString();
    // The column is added as NULL-able, so rows already in the table need no value for it. A name
    // with a blank, as in the next check, is quoted.
    EXPECT_EQ(TekstDodaniaKolumny(QStringLiteral("MMCReports"), {QStringLiteral("NO"), QStringLiteral("TEXT(20)")}),
              QStringLiteral("ALTER TABLE MMCReports ADD NO TEXT(20) NULL"));
    EXPECT_EQ(TekstDodaniaKolumny(QStringLiteral("Emission"), {QStringLiteral("Duct area"), QStringLiteral("Float")}),
              QStringLiteral("ALTER TABLE Emission ADD \"Duct area\" Float NULL"));
}
