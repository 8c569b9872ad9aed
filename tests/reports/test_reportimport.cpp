/*
 * Runs whole imports of a folder of .rp files into the MMCReports table and checks the stored
 * rows, the returned result and the single message box that ends a run. Plik() and Zapisz() put
 * files into the folder, Importuj() works through them by name, and Pliki() and Wierszy() read
 * back what the database kept. Message boxes go to a recorder, which also supplies the answers.
 * The tests rely on a file being stored whole or not at all, so that a failed or interrupted one
 * is taken again by the next import. The last test needs no database: it compares two ways of
 * making the column texts of a row.
 */
#include "reports/reportimport.h"

#include "core/language.h"
#include "reports/reportdecode.h"
#include "reports/reporttable.h"

#include "baza_testowa.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

#include <QDir>

#include <random>

#include <sys/stat.h>

using namespace vx::reports;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::test::BudowniczyRekordu;
using vx::test::Kolumna;
using vx::test::Wykonaj;

namespace {

// Record k of a file: protocol p, record number k, a valid time stamp one
// minute apart, the serial as byte values 3 4 4 1 2 5 0 1, a few values.
BudowniczyRekordu Rekord(int p, int k)
{
    BudowniczyRekordu b;
    // The minute is packed as BCD from k modulo 60: k = 83 gives 23, so 2 << 4 | 3 = 0x23. The
    // hour stays 7, so the stamps repeat after 60 records. The protocol number has a zero high
    // byte, which keeps p below 256.
    b.bajty(pole::NrProtokolu, {static_cast<quint8>(p), 0})
        .bajty(pole::NrRekordu, {static_cast<quint8>(k & 0xFF), static_cast<quint8>((k >> 8) & 0xFF),
                                 static_cast<quint8>(k >> 16)})
        .bajty(pole::CzasPomZapis, {60, 0})
        .czas(0x00, static_cast<quint8>(((k % 60) / 10) << 4 | (k % 10)), 0x07, 0x11, 0x05, 0x07)
        .bajty(pole::SerialNo, {3, 4, 4, 1, 2, 5, 0, 1})
        .wartosc(0, 209)
        .wartosc(3, k)
        .wartosc(56, -12);
    return b;
}

QByteArray Plik(int p, int liczba)
{
    // Records are numbered from 1 within the file, so NrRekordu in the table tells which record a
    // row came from.
    QByteArray dane;
    for (int k = 1; k <= liczba; ++k)
        dane += Rekord(p, k).dane();
    return dane;
}

// Gives each test an empty, up-to-date report table, an empty card folder and a recorder without
// messages. The program state is global, so it is reset on both sides of a test.
class ImportRaportowTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        Resetuj();
        // A new database makes SprawdzStruktureBazy() ask about a backup; the answer must be ready
        // before the call.
        m_komunikaty.odpowiedzi = {Odpowiedz::Nie};
        SprawdzStruktureBazy();
        // The first list reading after a structure upgrade only clears the changed flag. Done
        // here, it leaves the import under test with a reading that really queries the table.
        CzytajListyZBazy();
        // Drops the boxes of the upgrade, so that tests can count those of the import alone.
        m_komunikaty.komunikaty.clear();
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    void TearDown() override
    {
        Resetuj();
        TestRdzenia::TearDown();
    }

    QString Folder() const { return SciezkaDanych(QStringLiteral("karta")); }
    void Zapisz(const QString& nazwa, const QByteArray& dane) const
    {
        // A failed assertion leaves only this helper; the calling test goes on and fails at its
        // later checks.
        ASSERT_TRUE(vx::test::ZapiszPlik(QDir(Folder()).filePath(nazwa), dane));
    }
    static QStringList Pliki()
    {
        // A file is known here by its rows, so one imported without records does not appear. The
        // order is by character code, with capitals before small letters.
        return Kolumna(QStringLiteral("SELECT DISTINCT NazwaPliku FROM MMCReports ORDER BY NazwaPliku"));
    }
    static int Wierszy(const QString& nazwa)
    {
        // The name is bound as a parameter, so an apostrophe in it needs no escaping.
        return Kolumna(QStringLiteral("SELECT count(*) FROM MMCReports WHERE NazwaPliku = ?"), {nazwa}).value(0).toInt();
    }

    vx::test::RejestratorKomunikatow m_komunikaty;
};

} // namespace

TEST_F(ImportRaportowTest, DwaNowePlikiWKolejnosciNazwZIdentyfikatoramiODwaPowyzejNajwyzszego)
{
    // Inserted after SetUp() read the lists, so the import has to look up the highest number
    // itself. It keeps 10 + 1 = 11 as the next number and the first row takes one more, 12.
    Wykonaj(QStringLiteral("INSERT INTO MMCReports ( ID_MMC_REP, NazwaPliku ) VALUES ( 10, 'stary.rp' )"));
    // Written in reverse order, so that the result shows sorting by name and not by time of
    // creation.
    Zapisz(QStringLiteral("B.rp"), Plik(2, 3));
    Zapisz(QStringLiteral("A.rp"), Plik(1, 5));

    const WynikImportuRaportow wynik = ImportRaportow().Importuj(Folder());

    EXPECT_EQ(wynik.dodane, 2);
    EXPECT_EQ(wynik.rekordy, 8);
    // The key column is Float, so joined into a text the number 12 reads "12.0".
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT ID_MMC_REP || ' ' || NazwaPliku || ' ' || NrRekordu FROM MMCReports "
                                     "WHERE ID_MMC_REP > 10 ORDER BY ID_MMC_REP")),
              (QStringList{"12.0 A.rp 1", "13.0 A.rp 2", "14.0 A.rp 3", "15.0 A.rp 4", "16.0 A.rp 5", "17.0 B.rp 1",
                           "18.0 B.rp 2", "19.0 B.rp 3"}));
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Dodano 2\nImport plikow dokonany! Howg!"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].ikona, Ikona::Informacja);
    EXPECT_TRUE(m_komunikaty.komunikaty[0].tytul.isEmpty());
    // The lists in memory are read again after the import and already contain the new files.
    EXPECT_EQ(stan.listy.mZaimportowanePliki,
              (QStringList{QStringLiteral("A.rp"), QStringLiteral("B.rp"), QStringLiteral("stary.rp")}));
    EXPECT_EQ(stan.listy.mSeriale, (QStringList{QString(), QStringLiteral("34412501")}));

    // Every column holds the decoded slot as text, cut to 10 characters.
    WierszTabeli oczekiwany;
    // Number 19 belongs to the third row of B.rp, 17 being its first, hence protocol 2 and record
    // 3.
    PrzeliczTablice(Rekord(2, 3).rekord(), oczekiwany);
    const auto wiersz = vx::test::Wiersze(QStringLiteral("SELECT * FROM MMCReports WHERE ID_MMC_REP = 19"));
    ASSERT_EQ(wiersz.size(), 1);
    ASSERT_EQ(wiersz[0].size(), 72);
    EXPECT_EQ(wiersz[0][1].toString(), QStringLiteral("B.rp"));
    // Columns 0 and 1 hold the key and the file name. Slot 13 has no column, so slots 0 to 12 land
    // in columns 2 to 14 and slot 14 in column 15.
    int kolumna = 2;
    for (int k = 0; k < WierszTabeli::kLiczbaSlotow; ++k) {
        if (k == 13)
            continue;
        EXPECT_EQ(wiersz[0][kolumna++].toString(), TekstPola(oczekiwany.sloty[static_cast<size_t>(k)]).left(10)) << k;
    }
    EXPECT_EQ(wiersz[0][11].toString(), QStringLiteral("2007-5-11"));
    EXPECT_EQ(wiersz[0][14].toString(), QStringLiteral("34412501"));
    EXPECT_EQ(wiersz[0][71].toString(), QStringLiteral("-12"));
    // The empty fuel text is stored as an empty text, not as NULL.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM MMCReports WHERE DanePaliwa = ''")), QStringList{"8"});

    // A second import stores nothing.
    m_komunikaty.komunikaty.clear();
    const WynikImportuRaportow drugi = ImportRaportow().Importuj(Folder());
    EXPECT_EQ(drugi.dodane, 0);
    EXPECT_EQ(drugi.pominiete, 2);
    // One row inserted by hand and 3 + 5 imported ones; both files were recognised by name and
    // skipped.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM MMCReports")), QStringList{QStringLiteral("9")});
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst,
              QStringLiteral("Dodano 0\nWszystkie pliki w katalogu sa juz zaimportowane do bazy."));
}

TEST_F(ImportRaportowTest, NazwyPorownywaneCaloscIWielkoscLiterICudzyslowImportuje)
{
    // XA1.rp is in the database first. A search for part of a name would find A1.rp in it and skip
    // that file, and a comparison that ignores case would do the same with a1.rp.
    Zapisz(QStringLiteral("XA1.rp"), Plik(1, 1));
    ASSERT_EQ(ImportRaportow().Importuj(Folder()).dodane, 1);
    // The apostrophe would end an SQL text early if it were not escaped or bound. The name is also
    // longer than 10 characters and must be stored uncut, unlike the values of the slots.
    const QString dluga = QStringLiteral("O'Brien raport z kotlowni nr 2.rp");
    for (const QString& nazwa : {QStringLiteral("A1.rp"), QStringLiteral("a1.rp"), dluga})
        Zapisz(nazwa, Plik(1, 2));

    const WynikImportuRaportow wynik = ImportRaportow().Importuj(Folder());

    EXPECT_EQ(wynik.dodane, 3);
    EXPECT_TRUE(wynik.nieudane.isEmpty());
    EXPECT_EQ(Pliki(), (QStringList{QStringLiteral("A1.rp"), dluga, QStringLiteral("XA1.rp"), QStringLiteral("a1.rp")}));
    EXPECT_EQ(Wierszy(dluga), 2);
}

TEST_F(ImportRaportowTest, LiczbaRekordowZDlugosciPliku)
{
    // The row count follows the rounding of length / 256 to the nearest number, halves to even:
    // 384 is 1.5 and gives 2, 640 is 2.5 and gives 2, 1000 is about 3.9 and gives 4.
    const struct {
        const char* nazwa;
        int bajtow;
        int wierszy;
    } przypadki[] = {{"p0.rp", 0, 0}, {"p384.rp", 384, 2}, {"p640.rp", 640, 2}, {"p1000.rp", 1000, 4}};
    for (const auto& p : przypadki)
        Zapisz(QString::fromLatin1(p.nazwa), Plik(1, 4).left(p.bajtow));

    const WynikImportuRaportow wynik = ImportRaportow().Importuj(Folder());

    EXPECT_EQ(wynik.dodane, 4); // a file without records is imported whole too
    for (const auto& p : przypadki)
        EXPECT_EQ(Wierszy(QString::fromLatin1(p.nazwa)), p.wierszy) << p.nazwa;
}

TEST_F(ImportRaportowTest, NieudanyInsertWycofujeCalyPlikINastepnyImportGoZapisuje)
{
    Zapisz(QStringLiteral("A.rp"), Plik(1, 3));
    Zapisz(QStringLiteral("B.rp"), Plik(1, 40));
    Zapisz(QStringLiteral("C.rp"), Plik(1, 3));
    // Row 20 of B.rp, inside the second group of rows, is refused.
    Wykonaj(QStringLiteral("CREATE TRIGGER Odmowa BEFORE INSERT ON MMCReports WHEN NEW.NazwaPliku = 'B.rp' AND "
                           "NEW.NrRekordu = '20' BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    const WynikImportuRaportow wynik = ImportRaportow().Importuj(Folder());

    // A failed file does not end the run: C.rp, which comes after it, is stored.
    EXPECT_EQ(wynik.dodane, 2);
    EXPECT_EQ(Pliki(), (QStringList{QStringLiteral("A.rp"), QStringLiteral("C.rp")}));
    EXPECT_EQ(Wierszy(QStringLiteral("B.rp")), 0);
    ASSERT_EQ(wynik.nieudane.size(), 1);
    EXPECT_TRUE(wynik.nieudane[0].startsWith(QStringLiteral("B.rp (")));
    // One box: the summary names the file and the reason.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    const QString koniec = m_komunikaty.komunikaty[0].tekst;
    EXPECT_TRUE(koniec.startsWith(QStringLiteral("Dodano 2\nImport plikow dokonany! Howg!\n")));
    EXPECT_TRUE(koniec.contains(vx::core::Tekst("TxtDb_003") + QStringLiteral("\nB.rp (")));
    // The refused query is written to zapytanie.txt in the data folder.
    const QString zapytanie = QString::fromUtf8(vx::test::CzytajPlik(SciezkaDanych(QStringLiteral("zapytanie.txt"))));
    EXPECT_TRUE(zapytanie.startsWith(QStringLiteral("INSERT INTO MMCReports ( ID_MMC_REP, NazwaPliku, NrProtokolu,")));
    // The row that failed, alone.
    EXPECT_TRUE(zapytanie.contains(QStringLiteral(" VALUES ( 23.0, 'B.rp', '1', '0', '20', ")));
    EXPECT_EQ(zapytanie.count(QStringLiteral("VALUES")), 1);
    EXPECT_TRUE(zapytanie.endsWith(QStringLiteral(" )\r\n")));

    Wykonaj(QStringLiteral("DROP TRIGGER Odmowa"));
    m_komunikaty.komunikaty.clear();
    // A.rp and C.rp are known by now, so B.rp is the one file added. The table then holds 3 + 3 +
    // 40 = 46 rows.
    const WynikImportuRaportow ponowny = ImportRaportow().Importuj(Folder());
    EXPECT_EQ(ponowny.dodane, 1);
    EXPECT_EQ(Wierszy(QStringLiteral("B.rp")), 40);
    // Numbers once given are not given again; no row collides.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(DISTINCT ID_MMC_REP) FROM MMCReports")), QStringList{"46"});
}

TEST_F(ImportRaportowTest, PrzerwanieWycofujeBiezacyPlikIZachowujeWczesniejsze)
{
    // Longer than one progress step, so a report with a nonzero record count arrives while B.rp is
    // still unfinished.
    const int dlugi = static_cast<int>(kRekordowNaPostep) + 5;
    Zapisz(QStringLiteral("A.rp"), Plik(1, 3));
    // The same record repeated: rows are distinguished by their key, so equal record numbers do
    // not collide.
    Zapisz(QStringLiteral("B.rp"), Plik(1, 1).repeated(dlugi));
    QList<PostepImportu> raporty;
    ImportRaportow import;
    import.UstawPostep([&raporty](const PostepImportu& p) {
        raporty << p;
        return !(p.nazwa == QStringLiteral("B.rp") && p.rekordy > 0);
    });

    const WynikImportuRaportow wynik = import.Importuj(Folder());

    EXPECT_TRUE(wynik.przerwany);
    EXPECT_EQ(wynik.dodane, 1);
    EXPECT_EQ(Pliki(), QStringList{QStringLiteral("A.rp")});
    ASSERT_GE(raporty.size(), 3);
    EXPECT_EQ(raporty[0].plik, 1);
    EXPECT_EQ(raporty[0].liczbaPlikow, 2);
    // The last report is the one answered with false, after exactly one step of records; the
    // callback is not called again. File positions count from 1.
    EXPECT_EQ(raporty.last().plik, 2);
    EXPECT_EQ(raporty.last().rekordowPliku, dlugi);
    EXPECT_EQ(raporty.last().rekordy, kRekordowNaPostep);
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(m_komunikaty.komunikaty[0].tekst.startsWith(QStringLiteral("Dodano 1\n")));
    EXPECT_TRUE(m_komunikaty.komunikaty[0].tekst.contains(vx::core::Tekst("TxtDb_004")));
    EXPECT_TRUE(m_komunikaty.komunikaty[0].tekst.endsWith(QStringLiteral("\nB.rp (") + vx::core::Tekst("TxtDb_008") +
                                                          QLatin1Char(')')));
    // The interrupted file is listed among the failed ones, with the interruption as its reason.
    EXPECT_EQ(wynik.nieudane, QStringList{QStringLiteral("B.rp (") + vx::core::Tekst("TxtDb_008") + QLatin1Char(')')});

    // A new object without a progress callback runs to the end and stores B.rp in full, since
    // nothing of it was kept.
    const WynikImportuRaportow ponowny = ImportRaportow().Importuj(Folder());
    EXPECT_EQ(ponowny.dodane, 1);
    EXPECT_EQ(Wierszy(QStringLiteral("B.rp")), dlugi);
}

TEST_F(ImportRaportowTest, PotokNazwanyRpNieJestCzytany)
{
    Zapisz(QStringLiteral("A.rp"), Plik(1, 2));
    // Opening a named pipe for reading waits until somebody opens it for writing, so an import
    // that took it for a file would hang here. The listing has to leave it out by its type, as its
    // name fits.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(Folder()).filePath(QStringLiteral("potok.rp"))).constData(), 0600), 0);
    EXPECT_EQ(ListujPlikiRP(Folder()), QStringList{QStringLiteral("A.rp")});
    EXPECT_EQ(ImportRaportow().Importuj(Folder()).dodane, 1);
    EXPECT_EQ(Pliki(), QStringList{QStringLiteral("A.rp")});
}

TEST_F(ImportRaportowTest, KazdyPlikNieudanyDajeJednoPodsumowanieZNazwamiIPowodami)
{
    // Every write refused as a read-only database refuses it, and the query
    // log cannot be written (a folder stands where the file goes).
    for (const char* nazwa : {"A.rp", "B.rp", "C.rp"})
        Zapisz(QString::fromLatin1(nazwa), Plik(1, 20));
    Wykonaj(QStringLiteral("CREATE TRIGGER TylkoOdczyt BEFORE INSERT ON MMCReports BEGIN "
                           "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    // A folder with the name of the log file makes opening the log for writing fail.
    ASSERT_TRUE(QDir().mkpath(SciezkaDanych(QStringLiteral("zapytanie.txt"))));

    const WynikImportuRaportow wynik = ImportRaportow().Importuj(Folder());

    EXPECT_EQ(wynik.dodane, 0);
    EXPECT_TRUE(Pliki().isEmpty());
    EXPECT_TRUE(wynik.dziennikNiezapisany);
    ASSERT_EQ(wynik.nieudane.size(), 3);
    // One box for the whole card: nothing stored, each file with its reason
    // once, the log said once.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    const QString tekst = m_komunikaty.komunikaty[0].tekst;
    // With nothing stored because of failures, the summary must not claim that the files were
    // imported before.
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Dodano 0\n") + vx::core::Tekst("TxtDb_009"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Wszystkie pliki w katalogu sa juz zaimportowane")));
    for (const char* nazwa : {"A.rp", "B.rp", "C.rp"}) {
        const QString wpis = QString::fromLatin1(nazwa) + QStringLiteral(" (");
        EXPECT_EQ(tekst.count(wpis), 1) << nazwa;
    }
    // The database's reason appears once for each of the three files, while the note about the log
    // appears once for the run.
    EXPECT_EQ(tekst.count(QStringLiteral("attempt to write a readonly database")), 3);
    EXPECT_EQ(tekst.count(vx::core::Tekst("TxtDb_010")), 1);
}

TEST_F(ImportRaportowTest, FolderBezRaportow)
{
    // An empty folder and one that does not exist give the same result and the same message.
    for (const QString& folder : {Folder(), SciezkaDanych(QStringLiteral("brak"))}) {
        m_komunikaty.komunikaty.clear();
        const WynikImportuRaportow wynik = ImportRaportow().Importuj(folder);
        EXPECT_TRUE(wynik.brakPlikow);
        ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Nie odnaleziona zadnego pliku z raportami"));
    }
}

TEST(TekstyWierszaTabeli, TeSameCoDekodowanyWierszPrzycietyDoDziesieciuZnakow)
{
    // Random records: bytes that are no BCD, serials of up to 24 digits,
    // absent values; a record often keeps the date and serial of the one
    // before it, as in a file.
    std::mt19937 los(2007);
    RekordRaportu r;
    // One object serves all 3000 records, so a date or serial text kept from the record before
    // would show as a mismatch.
    TekstyWierszaTabeli teksty;
    WierszTabeli wiersz;
    for (int i = 0; i < 3000; ++i) {
        const RekordRaportu poprzedni = r;
        for (auto& b : r.bajty)
            b = static_cast<quint8>(los());
        // Odd records repeat the date and serial bytes of their predecessor and even ones get new
        // bytes, so both a repeat and a change are met by turns.
        if (i % 2 == 1) {
            for (int j = 21; j < 24; ++j)
                r.bajty[static_cast<size_t>(j)] = poprzedni.bajty[static_cast<size_t>(j)];
            for (int j = pole::SerialNo; j < pole::SerialNo + kDlugoscSerialu; ++j)
                r.bajty[static_cast<size_t>(j)] = poprzedni.bajty[static_cast<size_t>(j)];
        }
        // A slot whose two bytes are zero is absent. The step varies with i: i % 4 = 0 clears all
        // the slots, i % 4 = 3 clears slots 0, 4, 8 and so on.
        for (int s = 0; s < kLiczbaSlotow; s += 1 + i % 4) {
            r.bajty[static_cast<size_t>(pole::WartosciRaportu + 2 * s)] = 0;
            r.bajty[static_cast<size_t>(pole::WartosciRaportu + 2 * s + 1)] = 0;
        }
        teksty.Przelicz(r);
        PrzeliczTablice(r, wiersz);
        for (int k = 0; k < TekstyWierszaTabeli::kLiczbaKolumn; ++k) {
            // Slot 13 has no column, so column 12 is slot 12 but column 13 is slot 14.
            const int slot = k <= 12 ? k : k + 1;
            const std::string_view t = teksty.Tekst(k);
            ASSERT_EQ(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())),
                      TekstPola(wiersz.sloty[static_cast<size_t>(slot)]).left(10))
                << "record " << i << ", slot " << slot;
        }
    }
}
