/*
 * Checks the Emission table: how it is created or completed, how a day is written as 24 rows, and
 * how the lists in stan.listy are read from it. A test starts from an empty folder or from a table
 * made by TabelaBez, queues the answer to the backup question and calls SprawdzStruktureBazy. The
 * order matters, since a change of structure makes the next CzytajListyZBazy skip its reading.
 * Messages are recorded by m_komunikaty, so their number and texts can be checked along with the
 * data.
 */
#include "flowreport/emissiontable.h"

#include "core/language.h"
#include "flowreport/hourlyemission.h"

#include "baza_testowa.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx::flowreport;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::core::Tekst;
using vx::test::Kolumna;
using vx::test::KolumnyTabeli;
using vx::test::Wykonaj;

namespace {

class TabelaEmisjiTest : public vx::test::TestRdzenia {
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
    // Lets one test run several cases, each on a new database. The recorded messages are cleared
    // too, because the cases count them from zero.
    void NowyFolder()
    {
        QDir(m_dane.path()).removeRecursively();
        QDir().mkpath(m_dane.path());
        m_komunikaty.komunikaty.clear();
    }
    static void TabelaBez(const QStringList& pominiete)
    {
        QStringList kolumny = {QStringLiteral("ID_EM_MMC Float CONSTRAINT PKey PRIMARY KEY")};
        // The key column is not part of this list, so it is written separately above. The type
        // goes by the place in the full list: the first column, the file name, is text and the
        // others are numbers, whichever are left out.
        const QStringList& k = KolumnyEmisji();
        for (int c = 0; c < k.size(); ++c)
            if (!pominiete.contains(k.at(c)))
                kolumny << k.at(c) + (c == 0 ? QStringLiteral(" TEXT(30) NULL") : QStringLiteral(" Float NULL"));
        Wykonaj(QStringLiteral("CREATE TABLE Emission( ") + kolumny.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    }

    vx::test::RejestratorKomunikatow m_komunikaty;
};

QStringList KolumnyPelnejTabeli() { return QStringList{QStringLiteral("ID_EM_MMC")} + KolumnyEmisji(); }

DobaEmisji Doba()
{
    DobaEmisji d;
    d.nazwaPliku = QStringLiteral("R0001.rp");
    d.serial = QStringLiteral("34412501");
    d.data = 20070515;
    d.przekroj = 0.1f;
    for (int h = 0; h < kGodzinDoby; ++h) {
        GodzinaEmisji& g = d.godziny[static_cast<size_t>(h)];
        // Just hour 7 has covered seconds and masses, while full-hour values are set in all 24 and
        // grow by the hour. For gas 3 at hour 7 the mass is 30.46 and the full-hour value 37.46,
        // so swapped columns or shifted hours show up.
        g.oblozenie = h == 7 ? 3600 : 0;
        for (int k = 0; k < kLiczbaGazow; ++k) {
            g.masy[static_cast<size_t>(k)] = h == 7 ? 29.46 + k / 3.0 : 0;
            g.extra[static_cast<size_t>(k)] = 29.46 + k / 3.0 + h;
        }
    }
    return d;
}

} // namespace

TEST_F(TabelaEmisjiTest, NowaBazaDostajeTabeleWKolejnosciKolumnIIndeks)
{
    for (const bool kopia : {true, false}) {
        SCOPED_TRACE(kopia);
        NowyFolder();
        // A backup numbered 3 is already there, so the new copy must be number 4 and not overwrite
        // it.
        ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(QStringLiteral("Vexlor_backup_3.db")), "x"));
        m_komunikaty.odpowiedzi = {kopia ? Odpowiedz::Tak : Odpowiedz::Nie};

        const auto wynik = SprawdzStruktureBazy();

        EXPECT_EQ(wynik.stan, vx::core::StanStruktury::Zaktualizowana);
        EXPECT_TRUE(stan.listy.mStrukturaZmieniona);
        EXPECT_EQ(KolumnyTabeli(QStringLiteral("Emission")), KolumnyPelnejTabeli());
        // SQLite makes an index of its own for the primary key and stores no SQL text for it; the
        // last condition leaves that one out.
        EXPECT_EQ(Kolumna(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
                          {QStringLiteral("Emission")}),
                  QStringList{kIndeksEmisji});
        const auto& k = m_komunikaty.komunikaty;
        // With a copy the messages are the question, the copy's name and the closing notice;
        // without one the middle message drops out.
        ASSERT_EQ(k.size(), kopia ? 3 : 2);
        EXPECT_EQ(k[0].tekst, Tekst("frmRFlow_049"));
        EXPECT_EQ(k[0].tytul, Tekst("frmRFlow_050"));
        EXPECT_EQ(k[0].ikona, Ikona::Pytanie);
        if (kopia) {
            EXPECT_EQ(k[1].tekst, Tekst("frmRFlow_051") + QStringLiteral(": Vexlor_backup_4.db"));
        }
        EXPECT_EQ(QFileInfo::exists(SciezkaDanych(QStringLiteral("Vexlor_backup_4.db"))), kopia);
        EXPECT_EQ(k.last().tekst, Tekst("frmRFlow_052"));
        EXPECT_EQ(k.last().tytul, Tekst("frmRFlow_050"));
        EXPECT_EQ(k.last().ikona, Ikona::Informacja);
    }
}

TEST_F(TabelaEmisjiTest, BrakujacaKolumnaPoczatkiemInnejJestDodawanaAPelnaNicNiePyta)
{
    const struct {
        // Some names are the beginning of others, as CO is of CO2 and CO_extra. Looking for the
        // bare text in the table's definition would find CO although the column is absent. The
        // last case lacks nothing and must ask nothing.
        QStringList brak;
    } przypadki[] = {{{"CO"}}, {{"NO"}}, {{"H2"}}, {{"TOX2"}}, {{"TOX2_extra"}}, {{"CO2", "CO2_extra"}}, {{}}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.brak.join(QLatin1Char(',')).toStdString());
        NowyFolder();
        TabelaBez(p.brak);
        m_komunikaty.odpowiedzi = {Odpowiedz::Nie};

        const auto wynik = SprawdzStruktureBazy();

        EXPECT_EQ(wynik.dodane, p.brak);
        EXPECT_EQ(wynik.strukturaZmieniona, !p.brak.isEmpty());
        EXPECT_EQ(m_komunikaty.komunikaty.size(), p.brak.isEmpty() ? 0 : 2);
        QStringList kolumny = KolumnyTabeli(QStringLiteral("Emission"));
        // Sorted on both sides because an added column need not stand where a new table has it;
        // just the set of names counts here.
        std::sort(kolumny.begin(), kolumny.end());
        QStringList oczekiwane = KolumnyPelnejTabeli();
        std::sort(oczekiwane.begin(), oczekiwane.end());
        EXPECT_EQ(kolumny, oczekiwane);
    }
}

TEST_F(TabelaEmisjiTest, ZapisDobyDajeDwadziesciaCzteryWierszeZKomorekDoby)
{
    TabelaBez({});
    const DobaEmisji doba = Doba();
    {
        // The block closes the writer and its connection before the rows are read back.
        vx::core::Baza baza;
        ASSERT_TRUE(baza.Otworz());
        ZapisDoby zapis(baza);
        ASSERT_TRUE(zapis.Gotowy()) << zapis.Blad().toStdString();
        // Holds the last id in use and is moved on by the call: the rows get 125 to 148, and 148
        // is left for the next day.
        double id = 124;
        ASSERT_TRUE(zapis.Zapisz(doba, id));
        EXPECT_EQ(id, 148);
    }
    const auto wiersze = vx::test::Wiersze(QStringLiteral("SELECT * FROM Emission ORDER BY ID_EM_MMC"));
    ASSERT_EQ(wiersze.size(), 24);
    for (int h = 0; h < kGodzinDoby; ++h) {
        const QVariantList& w = wiersze[h];
        const GodzinaEmisji& g = doba.godziny[static_cast<size_t>(h)];
        // Eight leading columns and a pair for each of the 14 gases: 8 + 2 x 14 = 36. Gas k has
        // its mass at 8 + 2k and its full-hour value right after it, so gas 2 is at 12 and 13.
        ASSERT_EQ(w.size(), 36);
        EXPECT_EQ(w[0].toDouble(), 125 + h);
        EXPECT_EQ(w[1].toString(), QStringLiteral("R0001.rp"));
        EXPECT_EQ(vx::core::TekstWartosciBazy(w[2]), QStringLiteral("34412501"));
        EXPECT_EQ(vx::core::TekstWartosciBazy(w[3]), QStringLiteral("20070515"));
        EXPECT_EQ(w[4].toDouble(), h);
        EXPECT_EQ(w[5].toDouble(), g.oblozenie);
        EXPECT_EQ(w[6].toDouble(), 0.1); // the single-precision 0.1 as typed
        EXPECT_EQ(w[7].toDouble(), 1);
        for (int k = 0; k < kLiczbaGazow; ++k) {
            EXPECT_EQ(w[8 + 2 * k].toDouble(), g.masy[static_cast<size_t>(k)]) << h << " " << k;
            EXPECT_EQ(w[9 + 2 * k].toDouble(), g.extra[static_cast<size_t>(k)]) << h << " " << k;
        }
    }
}

TEST_F(TabelaEmisjiTest, ListyZTabeliISredniaBezWartosciJakoZero)
{
    TabelaBez({QStringLiteral("TOX2_extra")});
    const char* wstaw = "INSERT INTO Emission ( ID_EM_MMC, NazwaPliku, SerialNo, Data, CO2_extra, CO_extra ) "
                        "VALUES ( ?, ?, ?, ?, ?, ? )";
    Wykonaj(QString::fromLatin1(wstaw), {7, QStringLiteral("b.rp"), 34412501.0, 20070512.0, 2.0, 1.0});
    Wykonaj(QString::fromLatin1(wstaw), {41, QStringLiteral("a.rp"), 9412501.0, 20070511.0, 4.0, 1.0});
    Wykonaj(QString::fromLatin1(wstaw), {8, QStringLiteral("b.rp"), 34412501.0, 20070512.0, 6.0, 1.0});
    // The upgrade adds TOX2_extra without values; the first reading after it
    // only clears the flag.
    m_komunikaty.odpowiedzi = {Odpowiedz::Nie};
    SprawdzStruktureBazy();
    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Pominiete);
    m_komunikaty.komunikaty.clear();

    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Przeczytane);

    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
    // One more than the highest id, 41, although that row was neither the last inserted nor the
    // last by date.
    EXPECT_EQ(stan.listy.mNastepnyIdEmisji, 42);
    EXPECT_EQ(stan.listy.mZaimportowanePliki, (QStringList{QStringLiteral("a.rp"), QStringLiteral("b.rp")}));
    // Ordered as numbers: as text, 34412501 would come before 9412501. The serial and file that
    // occur in two rows are listed once.
    EXPECT_EQ(stan.listy.mSeriale, (QStringList{QStringLiteral("9412501"), QStringLiteral("34412501")}));
    EXPECT_EQ(stan.listy.mLiczbaSeriali, 2);
    EXPECT_EQ(stan.listy.mNajwczesniejszaData, QStringLiteral("20070511"));
    // The mean of the three rows: (2 + 4 + 6) / 3 = 4. A column without any value has no mean in
    // SQL and is kept as 0.
    EXPECT_EQ(stan.listy.mSrednieGazow[0], 4.0f);  // CO2_extra
    EXPECT_EQ(stan.listy.mSrednieGazow[2], 1.0f);  // CO_extra
    EXPECT_EQ(stan.listy.mSrednieGazow[1], 0.0f);  // CH4_extra: no value
    EXPECT_EQ(stan.listy.mSrednieGazow[13], 0.0f); // TOX2_extra: added by the upgrade
    EXPECT_EQ(vx::core::stan.gListaDniEmisji, QStringLiteral("#%#20070511#%#20070512"));
}

TEST_F(TabelaEmisjiTest, NieudanaPozniejszaListaZachowujeOdczytanyIdentyfikator)
{
    // The key alone is enough to find the highest id, but the lists that follow need columns this
    // table lacks, so the reading fails halfway.
    Wykonaj(QStringLiteral("CREATE TABLE Emission( ID_EM_MMC Float CONSTRAINT PKey PRIMARY KEY )"));
    Wykonaj(QStringLiteral("INSERT INTO Emission VALUES ( 41 )"));
    stan.listy.mZaimportowanePliki = {QStringLiteral("stary.rp")};

    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::Blad);

    EXPECT_EQ(stan.listy.mNastepnyIdEmisji, 42);
    // The failed list keeps its earlier content, while the id read before the failure stays in
    // force.
    EXPECT_EQ(stan.listy.mZaimportowanePliki, QStringList{QStringLiteral("stary.rp")});
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, Tekst("frmRFlow_041") + QStringLiteral(" - #1"));

    // No table at all: 0 and no message.
    NowyFolder();
    EXPECT_EQ(CzytajListyZBazy(), vx::core::WynikListy::BrakTabeli);
    // The 42 from the first half is replaced by 0: an absent table is an answer of its own, not a
    // failed reading.
    EXPECT_EQ(stan.listy.mNastepnyIdEmisji, 0);
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
}

TEST(LiczbaZPojedynczej, KrotkiZapisDziesietny)
{
    // Widening 0.1f directly gives about 0.1000000015, which is not equal to the double 0.1. The
    // conversion has to go through the short decimal form. 0.75 is exact in binary and would match
    // either way; 12345.67f would widen to 12345.669921875.
    EXPECT_EQ(LiczbaZPojedynczej(0.1f), 0.1);
    EXPECT_EQ(LiczbaZPojedynczej(0.75f), 0.75);
    EXPECT_EQ(LiczbaZPojedynczej(2.5e-3f), 0.0025);
    EXPECT_EQ(LiczbaZPojedynczej(12345.67f), 12345.67);
}
