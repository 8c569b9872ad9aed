/*
 * Runs the emission import end to end: report files are generated in a temporary folder,
 * ImportEmisji reads them into a real database, and the tests then compare the Emission rows, the
 * questions asked and the message boxes shown. Questions are answered by PytanieSkryptowe and
 * boxes are caught by a recorder, so their order and number are part of what is checked. The
 * expected rows come from running the same files through SumatorGodzinowy directly. Answers and
 * the cancel flag travel through the global state, which the fixture resets before and after each
 * test.
 */
#include "flowreport/emissionimport.h"

#include "core/language.h"
#include "core/utils.h"
#include "flowreport/emissiontable.h"
#include "flowreport/hourlyemission.h"
#include "flowreport/testreport.h"
#include "reports/reportfile.h"

#include "baza_testowa.h"
#include "pytanie_skryptowe.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

using namespace vx::flowreport;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::core::Tekst;
using vx::test::Kolumna;
using vx::test::PytanieSkryptowe;
using vx::test::Wykonaj;

namespace {

class ImportEmisjiTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        Resetuj();
        // The answer has to be queued before the structure check, which may already ask something.
        // Messages from the set-up are cleared further down, so every test counts its boxes from
        // zero.
        m_komunikaty.odpowiedzi = {Odpowiedz::Nie};
        SprawdzStruktureBazy();
        CzytajListyZBazy();
        m_komunikaty.komunikaty.clear();
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    void TearDown() override
    {
        Resetuj();
        TestRdzenia::TearDown();
    }

    QString Folder(const QString& nazwa = QStringLiteral("karta")) const { return SciezkaDanych(nazwa); }
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on
    // without the file. ASSERT also needs a function returning void, so the return type has to
    // stay.
    static void Generuj(const QString& sciezka, const QString& serial, QDate start, qint64 rekordow)
    {
        ParametryRaportuTestowego p;
        p.serial = serial;
        p.dataStartu = start;
        p.liczbaRekordow = rekordow;
        Losowanie los;
        ASSERT_TRUE(ZapiszRaportTestowy(sciezka, p, los));
    }
    static int Wierszy(const QString& nazwa)
    {
        // count(*) yields one row even when nothing matches, so an unknown file gives 0.
        return Kolumna(QStringLiteral("SELECT count(*) FROM Emission WHERE NazwaPliku = ?"), {nazwa}).value(0).toInt();
    }
    QStringList Teksty() const
    {
        QStringList t;
        for (const auto& k : m_komunikaty.komunikaty)
            t << k.tekst;
        return t;
    }

    vx::test::RejestratorKomunikatow m_komunikaty;
    PytanieSkryptowe m_pytanie;
};

// The days the accumulator hands on for a file.
std::vector<DobaEmisji> DobyPliku(const QString& sciezka, float przekroj, const QString& serial)
{
    std::vector<DobaEmisji> doby;
    vx::reports::PlikRaportu plik;
    // EXPECT and not ASSERT, because the function returns a value.
    EXPECT_TRUE(plik.Otworz(sciezka));
    // The callback gets each finished day while ImportujBank runs and copies it into doby, which
    // it holds by reference. An empty serial leaves the one from the file in force.
    SumatorGodzinowy s(QFileInfo(sciezka).fileName(), przekroj, serial,
                       [&doby](const DobaEmisji& d) { doby.push_back(d); });
    EXPECT_TRUE(ImportujBank(plik, s));
    return doby;
}

} // namespace

// Three files cover the three forms of the question: a serial with no earlier rows, a serial with
// a known cross-section, and no serial at all. Then the stored rows are compared value by value,
// and a repeated import must change nothing.
TEST_F(ImportEmisjiTest, ImportFolderuZapisujeMasySumatoraIPytaOKazdyPlik)
{
    const QString a = QDir(Folder()).filePath(QStringLiteral("A.rp"));
    const QString b = QDir(Folder()).filePath(QStringLiteral("B.rp"));
    const QString c = QDir(Folder()).filePath(QStringLiteral("C.rp"));
    Generuj(a, QStringLiteral("34412501"), QDate(2007, 5, 11), 10000); // two days
    Generuj(b, QStringLiteral("34412501"), QDate(2007, 6, 1), 100);
    Generuj(c, QString(), QDate(2007, 6, 2), 100); // no serial
    // An empty pair of braces is the default answer, 0.5 without a serial. B.rp gets 0.75, and
    // C.rp gets the serial its file lacks.
    m_pytanie.odpowiedzi = {{}, {0.75f, {}}, {0.5f, QStringLiteral("12345678")}};
    int przeladowania = 0;
    ImportEmisji import(m_pytanie);
    import.UstawPrzeladowanie([&] { ++przeladowania; });

    const WynikImportuEmisji wynik = import.ImportujZKatalogu(Folder());

    EXPECT_EQ(wynik.zaimportowane, 3);
    EXPECT_TRUE(wynik.nieudane.isEmpty());
    // The reload comes once for the folder, not once for each of the three files.
    EXPECT_EQ(przeladowania, 1);
    ASSERT_EQ(m_pytanie.pokazania.size(), 3);
    EXPECT_EQ(m_pytanie.pokazania[0].komunikat, Tekst("frmRFlow_043") + QStringLiteral(": 34412501.\n") +
                                                    Tekst("frmRFlow_044"));
    // Nothing is stored for this serial yet, so the proposed cross-section is zero.
    EXPECT_EQ(m_pytanie.pokazania[0].przekroj, QStringLiteral("0"));
    EXPECT_FALSE(m_pytanie.pokazania[0].pytajOSerial);
    const QString pol = vx::core::TekstLiczbyRegionalny(0.5);
    // The proposal comes from the rows of A.rp, stored moments earlier: 0.5 and its latest day,
    // 2007-05-12. Each file therefore has to be in the database before the next question is put.
    EXPECT_EQ(m_pytanie.pokazania[1].komunikat, Tekst("frmRFlow_045") + QStringLiteral(": 34412501.\n") +
                                                    Tekst("frmRFlow_046") + QLatin1Char(' ') + pol +
                                                    QStringLiteral("m2 - 2007-05-12.\n") + Tekst("frmRFlow_047"));
    EXPECT_EQ(m_pytanie.pokazania[1].przekroj, pol);
    EXPECT_EQ(m_pytanie.pokazania[2].komunikat, Tekst("frmRFlow_042"));
    EXPECT_TRUE(m_pytanie.pokazania[2].pytajOSerial);

    // Rows: the accumulator's days, 24 hours each, identifiers from 1 on.
    const struct {
        QString sciezka;
        float przekroj;
        QString serial;
    } pliki[] = {{a, 0.5f, {}}, {b, 0.75f, {}}, {c, 0.5f, QStringLiteral("12345678")}};
    // Counts on across the files, since identifiers do not start again for each one: A.rp takes 1
    // to 48, B.rp 49 to 72 and C.rp 73 to 96.
    double id = 0;
    for (const auto& p : pliki) {
        const QString nazwa = QFileInfo(p.sciezka).fileName();
        SCOPED_TRACE(nazwa.toStdString());
        const std::vector<DobaEmisji> doby = DobyPliku(p.sciezka, p.przekroj, p.serial);
        const auto wiersze = vx::test::Wiersze(
            QStringLiteral("SELECT * FROM Emission WHERE NazwaPliku = ? ORDER BY ID_EM_MMC"), {nazwa});
        // Every day gives 24 rows, hours without records included.
        ASSERT_EQ(wiersze.size(), static_cast<qsizetype>(doby.size() * 24));
        for (size_t d = 0; d < doby.size(); ++d) {
            for (int h = 0; h < kGodzinDoby; ++h) {
                // Rows come sorted by identifier, so a day's hours lie next to each other: day 1,
                // hour 5 is row 1 * 24 + 5 = 29.
                const QVariantList& w = wiersze[static_cast<qsizetype>(d * 24) + h];
                const GodzinaEmisji& g = doby[d].godziny[static_cast<size_t>(h)];
                EXPECT_EQ(w[0].toDouble(), ++id);
                EXPECT_EQ(vx::core::TekstWartosciBazy(w[2]),
                          p.serial.isEmpty() ? QStringLiteral("34412501") : p.serial);
                EXPECT_EQ(w[3].toDouble(), doby[d].data);
                EXPECT_EQ(w[4].toDouble(), h);
                EXPECT_EQ(w[5].toDouble(), g.oblozenie);
                EXPECT_EQ(w[6].toDouble(), LiczbaZPojedynczej(p.przekroj));
                for (int k = 0; k < kLiczbaGazow; ++k) {
                    // Each gas takes two neighbouring columns, mass first: gas 0 has 8 and 9, gas
                    // 1 has 10 and 11. The query is SELECT *, so inserting or moving a table
                    // column shifts all these indexes.
                    EXPECT_EQ(w[8 + 2 * k].toDouble(), g.masy[static_cast<size_t>(k)]);
                    EXPECT_EQ(w[9 + 2 * k].toDouble(), g.extra[static_cast<size_t>(k)]);
                }
            }
        }
    }
    EXPECT_EQ(id, 96); // 2 + 1 + 1 days
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, Tekst("frmRFlow_020") + QStringLiteral(" 3"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].tytul, Tekst("frmRFlow_013"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].ikona, Ikona::Informacja);

    // A second import finds nothing new: no question, no reload.
    m_komunikaty.komunikaty.clear();
    m_pytanie.pokazania.clear();
    EXPECT_EQ(import.ImportujZKatalogu(Folder()).zaimportowane, 0);
    EXPECT_TRUE(m_pytanie.pokazania.isEmpty());
    EXPECT_EQ(przeladowania, 1);
    EXPECT_EQ(Teksty(), QStringList{Tekst("frmRFlow_021") + QStringLiteral("\n\n") + Tekst("frmRFlow_022")});
    // The rows are counted as well, because a file stored twice would not show in the messages
    // alone.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM Emission")), QStringList{QStringLiteral("96")});
}

TEST_F(ImportEmisjiTest, PropozycjaPrzekrojuZNajnowszegoDodatniegoWiersza)
{
    const char* wstaw = "INSERT INTO Emission ( ID_EM_MMC, SerialNo, Data, Przekroj ) VALUES ( ?, ?, ?, ? )";
    // The newest row of this serial has a cross-section of zero and must be passed over. The
    // proposal is then 0.5 from 20070511, not 0.8 from the older 20070509. Serial 55555555 has
    // only a zero row and ends up like one that was not stored at all.
    Wykonaj(QString::fromLatin1(wstaw), {1, 34412501.0, 20070513.0, 0.0});
    Wykonaj(QString::fromLatin1(wstaw), {2, 34412501.0, 20070511.0, 0.5});
    Wykonaj(QString::fromLatin1(wstaw), {3, 34412501.0, 20070509.0, 0.8});
    Wykonaj(QString::fromLatin1(wstaw), {4, 55555555.0, 20070509.0, 0.0});
    vx::core::Baza baza;
    ASSERT_TRUE(baza.Otworz());

    const struct {
        const char* serial;
        bool bezSerialu;
        float przekroj;
        const char* data;
    } przypadki[] = {
        {"34412501", false, 0.5f, "20070511"},
        {"55555555", false, 0.0f, ""},
        {"77777777", false, 0.0f, ""},
        {"\x03\x04\x04\x01\x02\x05\x00\x01", true, 0.0f, ""}, // digits as byte values: no serial
        {"        ", true, 0.0f, ""},
    };
    for (const auto& p : przypadki) {
        // The length is given because one serial contains a zero byte, at which a plain C string
        // would end.
        const QString serial = QString::fromLatin1(p.serial, 8);
        const PropozycjaPrzekroju w = ProponujPrzekroj(baza, serial);
        EXPECT_EQ(w.bezSerialu, p.bezSerialu) << p.serial;
        EXPECT_EQ(w.przekroj, p.przekroj) << p.serial;
        EXPECT_EQ(w.data, QString::fromLatin1(p.data)) << p.serial;
        // A serial that cannot be read is replaced by eight zeros; a readable one comes back
        // unchanged even when no row is found for it.
        EXPECT_EQ(w.serial, p.bezSerialu ? QStringLiteral("00000000") : serial);
    }
    EXPECT_TRUE(ProponujPrzekroj(baza, QStringLiteral("34412501"))
                    .komunikat.contains(vx::core::TekstLiczbyRegionalny(0.5) + QStringLiteral("m2 - 2007-05-11.\n")));
}

TEST_F(ImportEmisjiTest, AnulowanieDrugiegoPytaniaZostawiaPierwszyPlik)
{
    for (const char* nazwa : {"A.rp", "B.rp", "C.rp"})
        Generuj(QDir(Folder()).filePath(QString::fromLatin1(nazwa)), QStringLiteral("34412501"), QDate(2007, 5, 11), 50);
    // The first showing is closed without a button and comes again.
    m_pytanie.odpowiedzi = {{0, {}, false, true}, {}, {0, {}, true, false}};
    // The script covers A.rp twice, closed and then answered with 0.5, and B.rp once, cancelled.
    int przeladowania = 0;
    ImportEmisji import(m_pytanie);
    import.UstawPrzeladowanie([&] { ++przeladowania; });

    const WynikImportuEmisji wynik = import.ImportujZKatalogu(Folder());

    EXPECT_TRUE(wynik.przerwany);
    EXPECT_EQ(wynik.zaimportowane, 1);
    // Two showings for A.rp and one for B.rp; after the cancel C.rp is not asked about.
    EXPECT_EQ(m_pytanie.pokazania.size(), 3);
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT DISTINCT NazwaPliku FROM Emission")), QStringList{QStringLiteral("A.rp")});
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Przerwano import"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].tytul, QStringLiteral("Import raportów"));
    // The summary lists B.rp as cancelled but leaves C.rp out, since the import did not get that
    // far.
    EXPECT_EQ(m_komunikaty.komunikaty[1].tekst, Tekst("frmRFlow_020") + QStringLiteral(" 1\n") + Tekst("TxtDb_003") +
                                                    QStringLiteral("\nB.rp (") + Tekst("TxtDb_008") + QLatin1Char(')'));
    EXPECT_EQ(przeladowania, 1);
    // The flag is global and was set by the scripted answer. Left standing, it would look like a
    // cancel to the next import.
    EXPECT_FALSE(stan.gPrzerwanoImport);

    // The user's import offers the cancelled files again.
    EXPECT_EQ(import.ImportujZKatalogu(Folder()).zaimportowane, 2);
}

TEST_F(ImportEmisjiTest, NieudanaDobaLubPrzerwanieWycofujaCalyPlik)
{
    // Just over one progress step, so the callback is called at least once with records already
    // read from this file.
    const int dlugi = static_cast<int>(vx::reports::kRekordowNaPostep) + 100;
    // Three days long: the first one is written before the second is refused, so there is
    // something to roll back.
    Generuj(QDir(Folder()).filePath(QStringLiteral("A.rp")), QStringLiteral("34412501"), QDate(2007, 5, 11), 20000);
    Generuj(QDir(Folder()).filePath(QStringLiteral("B'2.rp")), QStringLiteral("34412501"), QDate(2007, 7, 1), dlugi);
    Generuj(QDir(Folder()).filePath(QStringLiteral("C.rp")), QStringLiteral("34412501"), QDate(2007, 8, 1), 100);
    // The second day of A.rp is refused at hour 5.
    Wykonaj(QStringLiteral("CREATE TRIGGER Odmowa BEFORE INSERT ON Emission WHEN NEW.Data = 20070512 AND "
                           "NEW.Doba = 5 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ImportEmisji import(m_pytanie);
    // B'2.rp is cancelled at its first progress report inside the file.
    import.UstawPostep([](const vx::reports::PostepImportu& p) {
        // Returning false cancels the import. The record count keeps a report made before the
        // first record from triggering it.
        return !(p.nazwa == QStringLiteral("B'2.rp") && p.rekordy > 0);
    });

    const WynikImportuEmisji wynik = import.ImportujZKatalogu(Folder());

    EXPECT_TRUE(wynik.przerwany);
    EXPECT_EQ(wynik.zaimportowane, 0);
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM Emission")), QStringList{QStringLiteral("0")});
    // A refused day fails its own file and the import goes on to the next, while a cancel ends the
    // whole run. That is why A.rp and B'2.rp are listed and C.rp is not.
    ASSERT_EQ(wynik.nieudane.size(), 2);
    EXPECT_TRUE(wynik.nieudane[0].startsWith(QStringLiteral("A.rp (")));
    EXPECT_EQ(wynik.nieudane[1], QStringLiteral("B'2.rp (") + Tekst("TxtDb_008") + QLatin1Char(')'));
    // No box per failed day: the cancel and the summary, which says the day
    // write failed and names the file.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Przerwano import"));
    EXPECT_TRUE(m_komunikaty.komunikaty[1].tekst.startsWith(Tekst("frmRFlow_020") + QStringLiteral(" 0\n")));
    EXPECT_TRUE(m_komunikaty.komunikaty[1].tekst.contains(Tekst("frmRFlow_048")));
    EXPECT_TRUE(m_komunikaty.komunikaty[1].tekst.contains(QStringLiteral("\nA.rp (")));
    // The failed statement is kept in this file with its values filled in, so the exact day and
    // hour can be read from it: 20070512, hour 5. Numbers are written with a decimal point.
    const QString zapytanie = QString::fromUtf8(vx::test::CzytajPlik(SciezkaDanych(QStringLiteral("zapytanie.txt"))));
    EXPECT_TRUE(zapytanie.startsWith(QStringLiteral("INSERT INTO Emission ( ID_EM_MMC, NazwaPliku, SerialNo,")));
    EXPECT_TRUE(zapytanie.contains(QStringLiteral("'A.rp', 34412501.0, 20070512.0, 5.0,")));

    // Mended, the next import stores all three, the quote in a name included.
    Wykonaj(QStringLiteral("DROP TRIGGER Odmowa"));
    import.UstawPostep({});
    EXPECT_EQ(import.ImportujZKatalogu(Folder()).zaimportowane, 3);
    for (const char* nazwa : {"A.rp", "B'2.rp", "C.rp"}) {
        const QString n = QString::fromLatin1(nazwa);
        EXPECT_EQ(Wierszy(n), static_cast<int>(DobyPliku(QDir(Folder()).filePath(n), 0.5f, {}).size()) * 24) << nazwa;
    }
    // 72 rows for three days. Leftovers from the failed attempt would make it more.
    EXPECT_EQ(Wierszy(QStringLiteral("A.rp")), 3 * 24);
}

TEST_F(ImportEmisjiTest, DzienSpotkanyDwaRazyToDwaKompletyWierszy)
{
    // Both parts are generated outside the import folder, so the import sees just the joined file.
    const QString d11 = SciezkaDanych(QStringLiteral("d11.rp"));
    const QString d12 = SciezkaDanych(QStringLiteral("d12.rp"));
    Generuj(d11, QStringLiteral("34412501"), QDate(2007, 5, 11), 30);
    Generuj(d12, QStringLiteral("34412501"), QDate(2007, 5, 12), 30);
    const QByteArray a = vx::test::CzytajPlik(d11);
    // The joined records run through the 11th, the 12th and the 11th again. A day is closed when
    // the date changes, not when the file ends, so the 11th is handed on twice and gets 2 * 24 =
    // 48 rows.
    ASSERT_TRUE(vx::test::ZapiszPlik(QDir(Folder()).filePath(QStringLiteral("A.rp")), a + vx::test::CzytajPlik(d12) + a));

    EXPECT_EQ(ImportEmisji(m_pytanie).ImportujZKatalogu(Folder()).zaimportowane, 1);

    // Kolumna gives back the first column only, so this checks the dates and the two queries below
    // check the counts.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT Data, count(*) FROM Emission GROUP BY Data ORDER BY Data")),
              (QStringList{QStringLiteral("20070511"), QStringLiteral("20070512")}));
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM Emission WHERE Data = 20070511")), QStringList{"48"});
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM Emission WHERE Data = 20070512")), QStringList{"24"});
}

TEST_F(ImportEmisjiTest, KomunikatKoncowyPodajeRekordyPominieteJakoUszkodzone)
{
    const QString sciezka = QDir(Folder()).filePath(QStringLiteral("A.rp"));
    Generuj(sciezka, QStringLiteral("34412501"), QDate(2007, 5, 11), 10);
    QByteArray dane = vx::test::CzytajPlik(sciezka);
    // A record is 256 bytes and its date and time start at offset 18. Record 3, counted from zero,
    // has its hour at 3 * 256 + 20 = 788. The digits are read from the two halves of the byte, so
    // 0x25 means 25, not 37.
    dane[3 * 256 + 18 + 2] = 0x25; // hour 25
    dane[5 * 256 + 18 + 4] = 0x13; // month 13
    ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, dane));

    const WynikImportuEmisji wynik = ImportEmisji(m_pytanie).ImportujZKatalogu(Folder());

    // Bad records are skipped one at a time; the other eight still make the file count as
    // imported.
    EXPECT_EQ(wynik.pominieteRekordy, 2);
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst,
              Tekst("frmRFlow_020") + QStringLiteral(" 1\n") + Tekst("TxtDb_005") + QStringLiteral(" 2"));
}

TEST_F(ImportEmisjiTest, SzukanieNaNosnikachImportujeRazINieWchodziWSiebie)
{
    // The roots cover the cases side by side: three with a report, one holding nothing at its top
    // level, and one that is not created at all, as the mid(0, 4) below stops before it.
    const QStringList korzenie = {Folder(QStringLiteral("d1")), Folder(QStringLiteral("pusty")), Folder(QStringLiteral("d2")),
                                  Folder(QStringLiteral("d3")), Folder(QStringLiteral("brak"))};
    for (const QString& k : korzenie.mid(0, 4))
        ASSERT_TRUE(QDir().mkpath(k));
    Generuj(QDir(korzenie[0]).filePath(QStringLiteral("a.rp")), QStringLiteral("34412501"), QDate(2007, 5, 11), 50);
    Generuj(QDir(korzenie[2]).filePath(QStringLiteral("b.rp")), QStringLiteral("34412501"), QDate(2007, 5, 12), 50);
    Generuj(QDir(korzenie[3]).filePath(QStringLiteral("c.rp")), QStringLiteral("34412501"), QDate(2007, 5, 13), 50);
    // Only the top level of a root is searched.
    ASSERT_TRUE(QDir().mkpath(QDir(korzenie[1]).filePath(QStringLiteral("sub"))));
    Generuj(QDir(korzenie[1]).filePath(QStringLiteral("sub/x.rp")), QStringLiteral("34412501"), QDate(2007, 5, 14), 5);

    ImportEmisji import(m_pytanie);
    import.UstawKorzenie([&korzenie] { return korzenie; });
    int przeladowania = 0;
    bool trwaWPytaniu = false;
    // The window's opening sequence searches the drives again.
    import.UstawPrzeladowanie([&] {
        // Counted before the nested search starts. That search has to return at once because the
        // outer one is still running; otherwise the files would be asked about again from inside
        // the callback.
        ++przeladowania;
        import.SzukajNosnikow();
    });
    // The value is kept once true, so it is enough that Trwa held during one of the questions.
    m_pytanie.przyPokazaniu = [&] { trwaWPytaniu = trwaWPytaniu || import.Trwa(); };
    m_pytanie.odpowiedzi = {{}, {}, {0, {}, true, false}}; // c.rp cancelled

    import.SzukajNosnikow();

    EXPECT_TRUE(trwaWPytaniu);
    EXPECT_FALSE(import.Trwa());
    // One question for each of a.rp, b.rp and c.rp; sub/x.rp gets none.
    EXPECT_EQ(m_pytanie.pokazania.size(), 3);
    EXPECT_EQ(przeladowania, 3);
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT DISTINCT NazwaPliku FROM Emission ORDER BY NazwaPliku")),
              (QStringList{QStringLiteral("a.rp"), QStringLiteral("b.rp")}));
    // Each root with files has its own summary, and the empty and absent roots stay silent.
    // Cancelling a drive search has its own message and title, unlike the fixed text used for a
    // folder import.
    EXPECT_EQ(Teksty(), (QStringList{Tekst("frmRFlow_020") + QStringLiteral(" 1"), Tekst("frmRFlow_020") + QStringLiteral(" 1"),
                                     Tekst("frmRFlow_060"),
                                     Tekst("frmRFlow_020") + QStringLiteral(" 0\n") + Tekst("TxtDb_003") +
                                         QStringLiteral("\nc.rp (") + Tekst("TxtDb_008") + QLatin1Char(')')}));
    EXPECT_EQ(m_komunikaty.komunikaty[2].tytul, Tekst("frmRFlow_059"));

    // In this opening of the window the cancelled file is not offered again.
    m_komunikaty.komunikaty.clear();
    import.SzukajNosnikow();
    // Still three, so c.rp was left out without a question. ImportujZKatalogu behaves differently
    // and offers cancelled files again on the same object.
    EXPECT_EQ(m_pytanie.pokazania.size(), 3);
    EXPECT_EQ(przeladowania, 3);
    EXPECT_EQ(m_komunikaty.komunikaty.size(), 3); // one "nothing new" per root with files

    // A new opening offers it again.
    ImportEmisji nowe(m_pytanie);
    nowe.UstawKorzenie([&korzenie] { return korzenie; });
    nowe.SzukajNosnikow();
    // One more than before, for c.rp alone. The script has run out, so the default answer lets the
    // file in.
    EXPECT_EQ(m_pytanie.pokazania.size(), 4);
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(DISTINCT NazwaPliku) FROM Emission")), QStringList{QStringLiteral("3")});
}

TEST_F(ImportEmisjiTest, KazdyPlikNieudanyMowiZeNicNieZapisanoIPodajePliki)
{
    // A database that refuses every write (as a read-only one does); the
    // query log cannot be written either.
    Generuj(QDir(Folder()).filePath(QStringLiteral("A.rp")), QStringLiteral("34412501"), QDate(2007, 5, 11), 500);
    Generuj(QDir(Folder()).filePath(QStringLiteral("B.rp")), QStringLiteral("34412501"), QDate(2007, 6, 11), 500);
    Wykonaj(QStringLiteral("CREATE TRIGGER TylkoOdczyt BEFORE INSERT ON Emission BEGIN "
                           "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    // A folder under the log's name makes opening the log for writing fail.
    ASSERT_TRUE(QDir().mkpath(SciezkaDanych(QStringLiteral("zapytanie.txt"))));
    ImportEmisji import(m_pytanie);
    int przeladowania = 0;
    import.UstawPrzeladowanie([&przeladowania] { ++przeladowania; });

    const WynikImportuEmisji wynik = import.ImportujZKatalogu(Folder());

    EXPECT_EQ(wynik.zaimportowane, 0);
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM Emission")), QStringList{QStringLiteral("0")});
    // With nothing stored there is nothing to show, so no reload is asked for.
    EXPECT_EQ(przeladowania, 0);
    // One box: not "nothing new found", but nothing stored, the day write,
    // each file with its reason once and the log said once.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    const QString tekst = m_komunikaty.komunikaty[0].tekst;
    EXPECT_FALSE(tekst.contains(Tekst("frmRFlow_021"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(Tekst("frmRFlow_022")));
    EXPECT_TRUE(tekst.startsWith(Tekst("frmRFlow_020") + QStringLiteral(" 0\n") + Tekst("TxtDb_009")));
    EXPECT_EQ(tekst.count(Tekst("frmRFlow_048")), 1);
    EXPECT_EQ(tekst.count(QStringLiteral("\nA.rp (")), 1);
    EXPECT_EQ(tekst.count(QStringLiteral("\nB.rp (")), 1);
    // The database error appears once for each file, while the general line about the day write
    // and the note about the log appear once for the whole import.
    EXPECT_EQ(tekst.count(QStringLiteral("attempt to write a readonly database")), 2);
    EXPECT_EQ(tekst.count(Tekst("TxtDb_010")), 1);
    // The icon is critical here; a fully successful import uses the information icon.
    EXPECT_EQ(m_komunikaty.komunikaty[0].ikona, Ikona::Krytyczna);
}

TEST_F(ImportEmisjiTest, BazaKtorejNieMoznaOtworzycJestNazwana)
{
    Generuj(QDir(Folder()).filePath(QStringLiteral("A.rp")), QStringLiteral("34412501"), QDate(2007, 5, 11), 5);
    ASSERT_TRUE(QFile::remove(SciezkaDanych(QStringLiteral("vexlor.db"))));
    // With a folder in place of the database file, opening fails, whereas a file that was merely
    // absent could be created afresh.
    ASSERT_TRUE(QDir().mkpath(SciezkaDanych(QStringLiteral("vexlor.db"))));

    const WynikImportuEmisji wynik = ImportEmisji(m_pytanie).ImportujZKatalogu(Folder());

    EXPECT_EQ(wynik.zaimportowane, 0);
    // The database is opened before the question, so the user is not asked for data that cannot be
    // stored.
    EXPECT_TRUE(m_pytanie.pokazania.isEmpty());
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(m_komunikaty.komunikaty[0].tekst.contains(
        QDir::toNativeSeparators(SciezkaDanych(QStringLiteral("vexlor.db")))));
}

TEST(KorzenieWoluminow, KatalogiBezPowtorzen)
{
    // The roots depend on the machine running the test, so only general properties are checked: at
    // least one root, each an existing folder, none listed twice.
    const QStringList korzenie = KorzenieWoluminow();
    EXPECT_FALSE(korzenie.isEmpty());
    for (const QString& k : korzenie)
        EXPECT_TRUE(QFileInfo(k).isDir()) << k.toStdString();
    // A set drops duplicates, so equal sizes mean that there were none.
    EXPECT_EQ(QSet<QString>(korzenie.cbegin(), korzenie.cend()).size(), korzenie.size());
}
