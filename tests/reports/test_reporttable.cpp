/*
 * Tests the upkeep of the MMCReports table and the lists read from it. SprawdzStruktureBazy()
 * creates the table or adds missing columns, after asking about a backup, and sets a flag when it
 * changed something. CzytajListyZBazy() looks at that flag first, then fills the next row number,
 * the imported file names and the serials in the global stan. The cases prepare a database in a
 * known condition, call one or both functions, and compare the result, the recorded messages and
 * what stayed unchanged in stan.
 */
#include "reports/reporttable.h"

#include "core/language.h"

#include "baza_testowa.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx::reports;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::core::Przyciski;
using vx::test::Kolumna;
using vx::test::KolumnyTabeli;
using vx::test::Wykonaj;

namespace {

// Starts a test with reset global state and English texts but, unlike the import tests, without a
// report table, so that each case builds the database it needs.
class TabelaRaportowTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        Resetuj();
    }
    void TearDown() override
    {
        Resetuj();
        TestRdzenia::TearDown();
    }

    // The table with every column but those named.
    static void TabelaBez(const QStringList& pominiete)
    {
        // The key column comes first and is not part of KolumnyRaportow(), so it is present
        // whatever is left out.
        QStringList kolumny = {QStringLiteral("ID_MMC_REP Float CONSTRAINT PKey PRIMARY KEY")};
        for (const QString& k : KolumnyRaportow())
            if (!pominiete.contains(k))
                kolumny << k + QStringLiteral(" TEXT(20) NULL");
        Wykonaj(QStringLiteral("CREATE TABLE MMCReports( ") + kolumny.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    }

    QStringList Kopie() const
    {
        // Sorted by name, which lets a test compare the whole list of backups.
        return QDir(m_dane.path()).entryList({QStringLiteral("Vexlor_backup_*")}, QDir::Files, QDir::Name);
    }

    vx::test::RejestratorKomunikatow m_komunikaty;
};

// The column order expected of a newly created table: the key, then the report columns in their
// own order.
QStringList KolumnyPelnejTabeli() { return QStringList{QStringLiteral("ID_MMC_REP")} + KolumnyRaportow(); }

} // namespace

TEST_F(TabelaRaportowTest, NazwyKolumnTabeli)
{
    UstawNazwyKolumn();
    // The key is not counted among the report columns. Names fill gNazwyKolumn from index 0 to 70,
    // and the entries after them stay empty.
    EXPECT_EQ(KolumnyRaportow().size(), kLiczbaKolumnRaportow);
    EXPECT_EQ(stan.gNazwyKolumn[0], QStringLiteral("NazwaPliku"));
    EXPECT_EQ(stan.gNazwyKolumn[13], QStringLiteral("SerialNo"));
    EXPECT_EQ(stan.gNazwyKolumn[14], QStringLiteral("O2"));
    EXPECT_EQ(stan.gNazwyKolumn[59], QStringLiteral("T3"));
    EXPECT_EQ(stan.gNazwyKolumn[70], QStringLiteral("Tint"));
    EXPECT_TRUE(stan.gNazwyKolumn[71].isEmpty());
    EXPECT_TRUE(stan.gNazwyKolumn[80].isEmpty());
}

TEST_F(TabelaRaportowTest, NowaBazaPoPytaniuOKopieDostajeTabeleWKolejnosciKolumn)
{
    for (const bool kopia : {true, false}) {
        SCOPED_TRACE(kopia);
        // Both answers are tried in one test, so each pass starts with an empty data folder, reset
        // state and no recorded messages.
        QDir(m_dane.path()).removeRecursively();
        QDir().mkpath(m_dane.path());
        Resetuj();
        m_komunikaty.komunikaty.clear();
        // Other tables of the database travel with the copy.
        Wykonaj(QStringLiteral("CREATE TABLE Fuels ( Nazwa TEXT, Co2max Float )"));
        Wykonaj(QStringLiteral("INSERT INTO Fuels VALUES ( ?, ? ), ( ?, ? )"),
                {QStringLiteral("Gas"), 11.7, QStringLiteral("Coal"), 18.5});
        // With 1 and 7 present, the new backup must get 8: one above the highest number, not the
        // first free one and not the number of files plus one.
        for (const char* nazwa : {"Vexlor_backup_1.db", "Vexlor_backup_7.db"})
            ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(QString::fromLatin1(nazwa)), "x"));
        m_komunikaty.odpowiedzi = {kopia ? Odpowiedz::Tak : Odpowiedz::Nie};

        const auto wynik = SprawdzStruktureBazy();

        EXPECT_EQ(wynik.stan, vx::core::StanStruktury::Zaktualizowana);
        EXPECT_TRUE(stan.listy.mStrukturaZmieniona);
        EXPECT_EQ(KolumnyTabeli(QStringLiteral("MMCReports")), KolumnyPelnejTabeli());
        const auto& k = m_komunikaty.komunikaty;
        // With a backup there are three boxes: the question, the name of the copy and the final
        // message. Without one, the middle box is missing.
        ASSERT_EQ(k.size(), kopia ? 3 : 2);
        EXPECT_EQ(k[0].tekst, QStringLiteral("Czy chcesz wykonać kopię bezpieczeństwa bazy danych przed aktualizacją?"));
        EXPECT_EQ(k[0].tytul, QStringLiteral("Aktualizacja bazy danych"));
        EXPECT_EQ(k[0].przyciski, Przyciski::TakNie);
        EXPECT_EQ(k[0].ikona, Ikona::Pytanie);
        if (kopia) {
            EXPECT_EQ(k[1].tekst, QStringLiteral("Kopia bezpieczenstwa zachowana w pliku pod nazwa: Vexlor_backup_8.db"));
            EXPECT_EQ(k[1].ikona, Ikona::Informacja);
            EXPECT_EQ(Kopie(), (QStringList{QStringLiteral("Vexlor_backup_1.db"), QStringLiteral("Vexlor_backup_7.db"),
                                            QStringLiteral("Vexlor_backup_8.db")}));
            // Opens the backup as a database of its own, to show that it is usable and holds the
            // data, not merely that a file exists.
            vx::core::Baza odczyt;
            ASSERT_TRUE(odczyt.Otworz(SciezkaDanych(QStringLiteral("Vexlor_backup_8.db"))));
            QStringList paliwa;
            ASSERT_TRUE(odczyt.Zapytaj(QStringLiteral("SELECT Nazwa, Co2max FROM Fuels ORDER BY Nazwa"), {},
                                       [&](const QVariantList& w) {
                                           paliwa << w.value(0).toString() + QLatin1Char('=') +
                                                         vx::core::TekstWartosciBazy(w.value(1));
                                       }));
            EXPECT_EQ(paliwa, (QStringList{QStringLiteral("Coal=18.5"), QStringLiteral("Gas=11.7")}));
            EXPECT_TRUE(odczyt.Kolumny(QStringLiteral("MMCReports"))->isEmpty()); // copied before the upgrade
        } else {
            EXPECT_EQ(Kopie().size(), 2);
        }
        EXPECT_EQ(k.last().tekst, QStringLiteral("Baza zaktualizowana"));
        EXPECT_EQ(k.last().ikona, Ikona::Brak);
        EXPECT_TRUE(k.last().tytul.isEmpty());

        // The first list reading after the upgrade only clears the flag.
        stan.listy.mNastepnyId = 77;
        EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Pominiete);
        EXPECT_FALSE(stan.listy.mStrukturaZmieniona);
        EXPECT_EQ(stan.listy.mNastepnyId, 77);
    }
}

TEST_F(TabelaRaportowTest, PelnaTabelaNicNiePyta)
{
    TabelaBez({});
    // Set beforehand, so that the check below shows the flag being cleared and not just left
    // false.
    stan.listy.mStrukturaZmieniona = true;
    const auto wynik = SprawdzStruktureBazy();
    EXPECT_EQ(wynik.stan, vx::core::StanStruktury::Kompletna);
    EXPECT_FALSE(stan.listy.mStrukturaZmieniona);
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
    EXPECT_TRUE(Kopie().isEmpty());
}

TEST_F(TabelaRaportowTest, BrakujacaKolumnaPoczatkiemInnejJestDodawana)
{
    // Names that also begin longer names must be matched whole; otherwise the longer column would
    // hide that the short one is missing.
    for (const char* nazwa : {"NO", "CO", "H2", "ETA", "Czas"}) {
        SCOPED_TRACE(nazwa);
        QDir(m_dane.path()).removeRecursively();
        QDir().mkpath(m_dane.path());
        m_komunikaty.komunikaty.clear();
        TabelaBez({QString::fromLatin1(nazwa)});
        m_komunikaty.odpowiedzi = {Odpowiedz::Nie};

        const auto wynik = SprawdzStruktureBazy();

        EXPECT_EQ(wynik.dodane, QStringList{QString::fromLatin1(nazwa)});
        // A column added to an existing table goes to the end, so an upgraded table has a
        // different column order from a new one.
        EXPECT_EQ(KolumnyTabeli(QStringLiteral("MMCReports")).last(), QString::fromLatin1(nazwa));
        ASSERT_EQ(m_komunikaty.komunikaty.size(), 2);
        EXPECT_EQ(m_komunikaty.komunikaty.last().tekst, QStringLiteral("Baza zaktualizowana"));
    }
}

TEST_F(TabelaRaportowTest, NieudaneTworzenieLubDodanieKonczyAktualizacjeKomunikatem)
{
    // In SQLite tables, indexes and views share one set of names. The index makes creating the
    // table fail although no such table exists. The view reports a column, so it is taken for an
    // incomplete table, and then adding a column to it fails.
    const struct {
        const char* przygotowanie;
        const char* komunikat;
    } przypadki[] = {
        // An index of that name keeps the table from being created.
        {"CREATE TABLE Inna ( a TEXT ); CREATE INDEX MMCReports ON Inna ( a )", "Blad podczas tworzenia tablicy"},
        // A view of that name has columns but takes none.
        {"CREATE VIEW MMCReports AS SELECT 1 AS ID_MMC_REP", "Blad podczas dodania pola"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        QDir(m_dane.path()).removeRecursively();
        QDir().mkpath(m_dane.path());
        m_komunikaty.komunikaty.clear();
        // Passes the prepared statements to the database one at a time.
        for (const QString& s : QString::fromLatin1(p.przygotowanie).split(QStringLiteral("; ")))
            Wykonaj(s);
        m_komunikaty.odpowiedzi = {Odpowiedz::Nie};

        const auto wynik = SprawdzStruktureBazy();

        EXPECT_EQ(wynik.stan, vx::core::StanStruktury::Niezaktualizowana);
        EXPECT_TRUE(wynik.dodane.isEmpty());
        // The question and the error; the message that the database was updated must not follow.
        ASSERT_EQ(m_komunikaty.komunikaty.size(), 2);
        EXPECT_EQ(m_komunikaty.komunikaty[1].tekst, QString::fromLatin1(p.komunikat));
    }
}

TEST_F(TabelaRaportowTest, BazaKtorejNieMoznaOtworzycJestNazwanaWKomunikacie)
{
    // A folder in the place of the database file makes opening it fail.
    ASSERT_TRUE(QDir().mkpath(SciezkaDanych(QStringLiteral("vexlor.db"))));
    stan.listy.mNastepnyId = 5;
    stan.listy.mSeriale = {QStringLiteral("1")};

    EXPECT_EQ(SprawdzStruktureBazy().stan, vx::core::StanStruktury::BazaNiedostepna);
    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Blad);

    // One box from each of the two calls.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 2);
    for (const auto& k : m_komunikaty.komunikaty) {
        EXPECT_TRUE(k.tekst.startsWith(vx::core::Tekst("TxtDb_001")));
        EXPECT_TRUE(k.tekst.contains(QDir::toNativeSeparators(SciezkaDanych(QStringLiteral("vexlor.db")))));
        EXPECT_EQ(k.ikona, Ikona::Krytyczna);
    }
    // After a failed opening the values read earlier stay in place.
    EXPECT_EQ(stan.listy.mNastepnyId, 5);
    EXPECT_EQ(stan.listy.mSeriale, QStringList{QStringLiteral("1")});
}

TEST_F(TabelaRaportowTest, ListyPosortowaneINastepnyIdentyfikator)
{
    TabelaBez({});
    // A leftover name that reading the empty table has to remove.
    stan.listy.mZaimportowanePliki = {QStringLiteral("stary.rp")};
    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Przeczytane);
    EXPECT_EQ(stan.listy.mNastepnyId, 0); // empty table: the first row gets 1
    EXPECT_TRUE(stan.listy.mZaimportowanePliki.isEmpty());

    const char* wstaw = "INSERT INTO MMCReports ( ID_MMC_REP, NazwaPliku, SerialNo ) VALUES ( ?, ?, ? )";
    // The highest number is neither first nor last and b.rp occurs twice, so the maximum, the
    // sorting and the removal of duplicates are all put to the test.
    Wykonaj(QString::fromLatin1(wstaw), {5, QStringLiteral("b.rp"), QStringLiteral("2")});
    Wykonaj(QString::fromLatin1(wstaw), {41, QStringLiteral("a.rp"), QStringLiteral("10")});
    Wykonaj(QString::fromLatin1(wstaw), {7, QStringLiteral("b.rp"), QVariant()});

    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Przeczytane);
    // The highest number plus one, 41 + 1.
    EXPECT_EQ(stan.listy.mNastepnyId, 42);
    EXPECT_EQ(stan.listy.mZaimportowanePliki, (QStringList{QStringLiteral("a.rp"), QStringLiteral("b.rp")}));
    // Serials are sorted as text, so "10" comes before "2". The NULL serial is read as an empty
    // text, which sorts first and is counted too.
    EXPECT_EQ(stan.listy.mSeriale, (QStringList{QString(), QStringLiteral("10"), QStringLiteral("2")}));
    EXPECT_EQ(stan.listy.mLiczbaSeriali, 3);
    EXPECT_EQ(SerialeDoListy().first(), QString());
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
}

TEST_F(TabelaRaportowTest, NieudanaLista1ZachowujeOdczytanyIdentyfikator)
{
    // A table of the key alone: the maximum reads, the file list cannot.
    Wykonaj(QStringLiteral("CREATE TABLE MMCReports( ID_MMC_REP Float CONSTRAINT PKey PRIMARY KEY )"));
    Wykonaj(QStringLiteral("INSERT INTO MMCReports VALUES ( 41 )"));
    stan.listy.mZaimportowanePliki = {QStringLiteral("stary.rp")};

    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Blad);

    // The number is read before the file list and is kept when that list fails: 41 + 1 = 42. The
    // old file names are not cleared by the failed query.
    EXPECT_EQ(stan.listy.mNastepnyId, 42);
    EXPECT_EQ(stan.listy.mZaimportowanePliki, QStringList{QStringLiteral("stary.rp")});
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Nie mozna pobrac danych z tablicy raportow - #1"));
    EXPECT_TRUE(m_komunikaty.komunikaty[0].tytul.isEmpty());
}

TEST_F(TabelaRaportowTest, BrakTabeliDajeZeroBezKomunikatu)
{
    stan.listy.mNastepnyId = 9;
    stan.listy.mSeriale = {QStringLiteral("3")};
    // A missing table is not an error for the reader: the next number drops to 0, as for an empty
    // table, while the serials read before are left alone.
    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::BrakTabeli);
    EXPECT_EQ(stan.listy.mNastepnyId, 0);
    EXPECT_EQ(stan.listy.mSeriale, QStringList{QStringLiteral("3")});
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
}
