/*
 * Tests the report grid window, its paged model, the column chooser and the converter by building
 * them over a scratch database and settings file, then calling their click handlers directly. The
 * fixture creates the MMCReports table, and each test adds its own rows or report files. Settings
 * have to be written before a window is built, because the window picks them up as it opens;
 * closing it and building another one shows what was stored. Message boxes and file dialogs never
 * wait for a user: a recorder collects the texts and supplies queued answers, and the dialog
 * functions are replaced by lambdas.
 */
#include "reports/ui/columns.h"
#include "reports/ui/convertreport.h"
#include "reports/ui/reportbase.h"
#include "reports/ui/reportgrid.h"

#include "core/inifile.h"
#include "core/language.h"
#include "core/ui/filedialogs.h"
#include "core/ui/folderchooser.h"
#include "reports/reporttable.h"

#include "baza_testowa.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>

#include <memory>

using namespace vx::reports;
using vx::core::Odpowiedz;
using vx::test::Wykonaj;

namespace {

// The default is a text that no test expects, so a key that falls back to it fails the comparison
// instead of passing for a stored value.
QString Ini(const QString& sekcja, const QString& klucz)
{
    vx::core::INIfiles ini;
    ini.Path = vx::core::PlikUstawien();
    ini.Section = sekcja;
    ini.Key = klucz;
    ini.Default = QStringLiteral("<none>");
    return ini.Value();
}

// ASSERT_TRUE leaves only this helper when it fails; the calling test is marked as failed but runs
// on.
void UstawIni(const QString& sekcja, const QString& klucz, const QString& wartosc)
{
    vx::core::INIfiles ini;
    ini.Path = vx::core::PlikUstawien();
    ini.Section = sekcja;
    ini.Key = klucz;
    ASSERT_TRUE(ini.SetValue(wartosc));
}

// Shared ground for the window tests: the table, the language and the locale are set up anew for
// each of them, and process-wide settings are put back afterwards.
class OknaRaportowTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        // The default locale belongs to the whole process. The C locale keeps number texts the
        // same on every machine; TearDown returns to the system one.
        QLocale::setDefault(QLocale::c());
        Resetuj();
        // The columns come from the program's own list, so the table follows it when a column is
        // added. All but the key may be NULL, which lets the tests insert just the few columns
        // they need.
        QStringList kolumny = {QStringLiteral("ID_MMC_REP Float CONSTRAINT PKey PRIMARY KEY")};
        for (const QString& k : KolumnyRaportow())
            kolumny << k + QStringLiteral(" TEXT(20) NULL");
        Wykonaj(QStringLiteral("CREATE TABLE MMCReports( ") + kolumny.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    }
    void TearDown() override
    {
        // A test may have installed a dialog lambda that captures its local variables by
        // reference. Those are gone once the test body ends, so the lambda must not outlive it.
        vx::core::PrzywrocDialogi();
        QLocale::setDefault(QLocale::system());
        Resetuj();
        TestRdzenia::TearDown();
    }

    // The O2 value is a QVariant so that an empty one can stand for a NULL cell, which a plain
    // string could not express.
    static void Wiersz(int id, const QString& serial, const QVariant& o2)
    {
        Wykonaj(QStringLiteral("INSERT INTO MMCReports (ID_MMC_REP, NazwaPliku, SerialNo, O2) VALUES (?, ?, ?, ?)"),
                {id, QStringLiteral("a.rp"), serial, o2});
    }

    // Only these columns shown, with these widths.
    static void Widoczne(const QList<std::pair<int, int>>& kolumny)
    {
        // A setting reads flag, underscore, width in twips. Every column is first switched off, so
        // that only those listed next are shown: {14, 1400} turns GridProp_14 from 0_1400 into
        // 1_1400.
        for (int i = 0; i < kLiczbaSzerokosci; ++i)
            UstawIni(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_%1").arg(i), QStringLiteral("0_1400"));
        for (const auto& [i, szer] : kolumny)
            UstawIni(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_%1").arg(i),
                     QStringLiteral("1_%1").arg(szer));
    }

    vx::test::RejestratorKomunikatow rejestrator;
};

TEST_F(OknaRaportowTest, GridShowsChosenColumnsWithStoredWidthsColoursAndEmptyCells)
{
    // Serial 222 sits between rows of 111, so a missing filter would show up in the ids, and row 3
    // has no O2 value at all.
    Wiersz(1, QStringLiteral("111"), QStringLiteral("209"));
    Wiersz(2, QStringLiteral("222"), QStringLiteral("1"));
    Wiersz(3, QStringLiteral("111"), QVariant());
    Wiersz(4, QStringLiteral("111"), QStringLiteral("207"));
    // Must come before the window is built. Setting 0 is NazwaPliku, 13 is SerialNo and 14 is O2;
    // with the leading # column that makes four grid columns.
    Widoczne({{0, 900}, {13, 2100}, {14, 1400}});

    frmReportBase okno;
    EXPECT_TRUE(rejestrator.komunikaty.isEmpty());
    EXPECT_EQ(okno.Combo1()->currentText(), QStringLiteral("111"));
    // Three rows share serial 111, yet the list holds each serial once.
    EXPECT_EQ(okno.Combo1()->count(), 2);
    EXPECT_EQ(okno.Text1()->text(), vx::core::stan.gKatalogDanych);
    ModelSiatkiRaportow* m = okno.Model();
    ASSERT_EQ(m->columnCount(), 4);
    ASSERT_EQ(m->rowCount(), 3);
    const QStringList tytuly = {QStringLiteral("#"), QStringLiteral("NazwaPliku"), QStringLiteral("SerialNo"),
                                QStringLiteral("O2")};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m->headerData(k, Qt::Horizontal).toString(), tytuly[k]);
    // Row 2 belongs to serial 222, hence the gap in the ids. The NULL in row 3 has to come out as
    // an empty text.
    const QStringList ids = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")};
    const QStringList o2 = {QStringLiteral("209"), QString(), QStringLiteral("207")};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(m->data(m->index(r, 0)).toString(), ids[r]);
        EXPECT_EQ(m->data(m->index(r, 3)).toString(), o2[r]);
        // The # column leaves its background to the view, while data cells alternate by row: rows
        // 0 and 2 get the first colour, row 1 the second.
        EXPECT_FALSE(m->data(m->index(r, 0), Qt::BackgroundRole).isValid());
        EXPECT_EQ(m->data(m->index(r, 2), Qt::BackgroundRole).value<QBrush>().color(),
                  r % 2 == 0 ? QColor(255, 255, 220) : QColor(249, 249, 249));
    }
    // Widths are stored in twips but the view works in pixels, so the expected value goes through
    // the same conversion. Grid column 1 is the first one after #.
    EXPECT_EQ(okno.MSFlexGrid1()->columnWidth(1), vx::core::Twipy(&okno, 900));
    EXPECT_EQ(okno.MSFlexGrid1()->columnWidth(2), vx::core::Twipy(&okno, 2100));
    // Loading the grid also leaves its query in a text file. It names the key and the visible
    // columns only, and the order by key is what makes the row numbers above predictable.
    EXPECT_EQ(QString::fromUtf8(vx::test::CzytajPlik(SciezkaDanych(QStringLiteral("zapytanie.txt")))).trimmed(),
              QStringLiteral("SELECT ID_MMC_REP, NazwaPliku, SerialNo, O2 FROM MMCReports WHERE SerialNo = '111' "
                             "ORDER BY ID_MMC_REP"));

    // Picking another entry reloads the same model without a direct call to Combo1_Click; serial
    // 222 has a single row.
    okno.Combo1()->setCurrentIndex(1);
    EXPECT_EQ(m->rowCount(), 1);
}

TEST_F(OknaRaportowTest, TypedSerialIsBoundAndNoRowGivesTheMessage)
{
    Wiersz(1, QStringLiteral("111"), QStringLiteral("209"));
    Widoczne({{14, 1400}});
    frmReportBase okno;
    // If the text were pasted into the query, the quotes would close the literal and the OR part
    // would match the one row there is. Bound as a value, it is merely a serial that no row has,
    // and so is the empty text.
    for (const QString& tekst : {QStringLiteral("111' OR '1'='1"), QStringLiteral("111\" OR \"1\"=\"1"), QString()}) {
        SCOPED_TRACE(tekst.toStdString());
        // Each pass expects exactly one message, so those of the window's opening and of the pass
        // before have to go first.
        rejestrator.komunikaty.clear();
        okno.Combo1()->setEditText(tekst);
        okno.Combo1_Click();
        EXPECT_EQ(okno.Model()->rowCount(), 0);
        ASSERT_EQ(rejestrator.komunikaty.size(), 1);
        EXPECT_EQ(rejestrator.komunikaty[0].tekst, QStringLiteral("brak danych w bazie"));
    }
    // The stored row must still be there after all three texts have been through the query.
    EXPECT_EQ(vx::test::Kolumna(QStringLiteral("SELECT COUNT(*) FROM MMCReports")), QStringList{QStringLiteral("1")});
}

TEST_F(OknaRaportowTest, RowCountIsKnownAtOnceAndPagesAreReadOnDemandWithinABoundedCache)
{
    // Serial 9 on every id but multiples of 7 (serial 8), so pages of 9
    // skip identifiers and the keyset must follow the serial's own rows.
    QList<int> ids9;
    {
        // One transaction around the 12000 inserts saves a commit for each row, and the block lets
        // go of this connection before the model reads.
        vx::core::Baza baza;
        ASSERT_TRUE(baza.Otworz());
        ASSERT_TRUE(baza.Poczatek());
        for (int i = 1; i <= 12000; ++i) {
            // 12000 / 7 gives 1714 multiples, the last being 11998, so serial 8 gets 1714 rows and
            // serial 9 the other 10286. ids9 lists the latter in order, which makes its index the
            // expected grid row.
            const bool dziewiec = i % 7 != 0;
            ASSERT_TRUE(baza.Wykonaj(
                QStringLiteral("INSERT INTO MMCReports (ID_MMC_REP, SerialNo, Czas) VALUES (?, ?, ?)"),
                {i, dziewiec ? QStringLiteral("9") : QStringLiteral("8"), QStringLiteral("t%1").arg(i)}));
            if (dziewiec)
                ids9 << i;
        }
        ASSERT_TRUE(baza.Zatwierdz());
    }
    const int n = static_cast<int>(ids9.size());
    const int strona = ModelSiatkiRaportow::kWierszyNaStrone;

    ModelSiatkiRaportow m;
    // Setting column 11 is Czas, which lands in grid column 1. Its text repeats the id, so a cell
    // taken from the wrong row is noticed.
    ASSERT_TRUE(m.Zaladuj({11}, QStringLiteral("9")));
    // The scroll bar spans every row from the start; one page was read.
    EXPECT_EQ(m.rowCount(), n);
    EXPECT_EQ(m.Strony().OdczytanychStron(), 1);
    // The row count is complete at once, so a view must not be told that further rows can be
    // fetched.
    EXPECT_FALSE(m.canFetchMore(QModelIndex()));

    // A jump to the last row reads that page alone, counted back from the
    // end; the rows before it are the right ones too.
    EXPECT_EQ(m.data(m.index(n - 1, 0)).toString(), QString::number(ids9.last()));
    EXPECT_EQ(m.data(m.index(n - 1, 1)).toString(), QStringLiteral("t%1").arg(ids9.last()));
    // Two cells of the last row were read, but the count rose by one only: the second cell came
    // from the page already held.
    EXPECT_EQ(m.Strony().OdczytanychStron(), 2);
    // A jump into the middle, then its neighbours.
    for (const int w : {n / 2, n / 2 - 1, n / 2 + strona, strona * 3 - 1, strona * 3, 1}) {
        // The positions cover the middle (5143), the row before it, a row one page further, both
        // sides of the boundary after three pages, and a return to the top. Each must agree with
        // ids9 whichever way its page was reached.
        SCOPED_TRACE(w);
        EXPECT_EQ(m.data(m.index(w, 0)).toString(), QString::number(ids9.at(w)));
        EXPECT_EQ(m.data(m.index(w, 1)).toString(), QStringLiteral("t%1").arg(ids9.at(w)));
    }

    // Scrolling through every row keeps at most the bounded number of pages.
    for (int w = 0; w < n; ++w)
        ASSERT_EQ(m.data(m.index(w, 0)).toString(), QString::number(ids9.at(w))) << w;
    EXPECT_LE(m.Strony().StronWPamieci(), StronyRaportow::kStronWPamieci);
    // More pages were read than the cache may hold, so some had to be dropped and the limit
    // checked above was really reached.
    EXPECT_GT(m.Strony().OdczytanychStron(), StronyRaportow::kStronWPamieci);

    // Another serial: its own count and rows.
    ASSERT_TRUE(m.Zaladuj({11}, QStringLiteral("8")));
    // 12000 - 10286 leaves 1714 rows, so the last is row 1713 with id 7 * 1714 = 11998. Nothing
    // cached for serial 9 may show through.
    EXPECT_EQ(m.rowCount(), 12000 - n);
    EXPECT_EQ(m.data(m.index(12000 - n - 1, 0)).toString(), QStringLiteral("11998"));
    // Out of range is an empty cell, not a read.
    EXPECT_EQ(m.data(m.index(12000 - n, 0)), QVariant());
}

TEST_F(OknaRaportowTest, FileThatIsNotADatabaseGivesOneBoxNamingIt)
{
    // Overwrites the database with 4096 bytes of plain text, so the file exists but cannot be read
    // as one.
    ASSERT_TRUE(vx::test::ZapiszPlik(vx::core::SciezkaBazy(), QByteArray(4096, 'x')));
    // Only the messages of the window's own opening are to be counted.
    rejestrator.komunikaty.clear();
    frmReportBase okno;
    ASSERT_EQ(rejestrator.komunikaty.size(), 1);
    const QString tekst = rejestrator.komunikaty[0].tekst;
    EXPECT_TRUE(tekst.contains(QDir::toNativeSeparators(vx::core::SciezkaBazy()))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("not a database"))) << tekst.toStdString();
    // A failed opening leaves an empty grid and an empty serial list rather than a half-filled
    // window.
    EXPECT_EQ(okno.Model()->rowCount(), 0);
    EXPECT_EQ(okno.Combo1()->count(), 0);
    // The window stays usable.
    EXPECT_TRUE(okno.Text1()->isEnabled());
}

TEST_F(OknaRaportowTest, GridSettingsSurviveClosingAndReopening)
{
    Wiersz(1, QStringLiteral("111"), QStringLiteral("209"));
    {
        // No settings: every column shown, 1400 twips wide.
        frmReportBase okno;
        // The 71 data columns, numbered 0 to 70, plus the leading #.
        EXPECT_EQ(okno.Model()->columnCount(), 72);
        okno.Command3_Click();
    }
    // The button stored every column, although no setting existed before. An untouched width must
    // come back as exactly 1400 twips, not as a figure shifted by a conversion to pixels.
    for (int i = 0; i < kLiczbaSzerokosci; ++i)
        ASSERT_EQ(Ini(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_%1").arg(i)), QStringLiteral("1_1400"));

    // One column is hidden with a width of its own, and another is shown with a width that is not
    // a number.
    UstawIni(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_5"), QStringLiteral("0_900"));
    UstawIni(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_7"), QStringLiteral("1_abc"));
    {
        frmReportBase okno;
        okno.show();
        EXPECT_EQ(okno.Model()->columnCount(), 71);
        // Column 14 (O2) is grid column 14: 5 is hidden.
        okno.MSFlexGrid1()->setColumnWidth(14, vx::core::Twipy(&okno, 3000));
        okno.close(); // the close box
        EXPECT_FALSE(okno.isVisible());
    }
    // A hidden column has no width on screen, so its stored 900 must be kept. The unreadable width
    // of column 7 is replaced by 1400, and the resized O2 column is saved under its setting
    // number.
    EXPECT_EQ(Ini(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_5")), QStringLiteral("0_900"));
    EXPECT_EQ(Ini(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_7")), QStringLiteral("1_1400"));
    EXPECT_EQ(Ini(QStringLiteral("ReportMMC"), QStringLiteral("GridProp_14")), QStringLiteral("1_3000"));
    {
        frmReportBase okno;
        EXPECT_EQ(okno.MSFlexGrid1()->columnWidth(14), vx::core::Twipy(&okno, 3000));
        // The flags live in shared state of the reports module, which the column chooser changes
        // too; opening the window fills them from the settings. This stan is not the
        // vx::core::stan used elsewhere in these tests.
        EXPECT_FALSE(stan.gWidoczneKolumny[5]);
    }
}

// Runs each button of the chooser together with each way of leaving it. Only OK may copy the boxes
// into the shared flags; Cancel and the close box must leave them as they were.
TEST_F(OknaRaportowTest, ColumnChooserButtonsCancelAndCloseBox)
{
    // The box captions checked below come from these names, so they are set before the first
    // chooser is built.
    UstawNazwyKolumn();
    enum class Koniec { OK, Cancel, Zamkniecie };
    struct Przypadek {
        const char* nazwa;
        void (frmColumns::*przycisk)();
        Koniec koniec;
        int widoczne; // flags set afterwards
    };
    // The two cases that are not confirmed expect 71 because all flags are on beforehand. Had the
    // boxes been applied, the counts would be 0 and 16.
    const Przypadek przypadki[] = {
        {"default", &frmColumns::Command3_Click, Koniec::OK, 16},
        {"all off", &frmColumns::Command2_Click, Koniec::OK, 0},
        {"all on", &frmColumns::Command1_Click, Koniec::OK, 71},
        {"all off, cancel", &frmColumns::Command2_Click, Koniec::Cancel, 71},
        {"default, close box", &frmColumns::Command3_Click, Koniec::Zamkniecie, 71},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The flags outlast each window, so every case has to start from the same full set.
        stan.gWidoczneKolumny.fill(true);
        frmColumns okno;
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("MMC columns reports"));
        EXPECT_EQ(okno.Check1(15)->text(), QStringLiteral("CO2"));
        EXPECT_EQ(okno.findChild<QCheckBox*>(QStringLiteral("Check1(70)"))->text(), QStringLiteral("Tint"));
        (okno.*p.przycisk)();
        okno.show();
        if (p.koniec == Koniec::OK)
            okno.OKButton_Click();
        else if (p.koniec == Koniec::Cancel)
            okno.CancelButton_Click();
        else
            okno.close();
        int n = 0;
        for (int i = 0; i <= 70; ++i)
            n += stan.gWidoczneKolumny[static_cast<size_t>(i)] ? 1 : 0;
        EXPECT_EQ(n, p.widoczne);
        // A count of 16 could come from the wrong columns, so the default set is also checked at
        // its edge: 15 is on, 16 is off.
        if (p.widoczne == 16) {
            EXPECT_TRUE(stan.gWidoczneKolumny[15] && !stan.gWidoczneKolumny[16]);
        }
    }
    // A Cancel is not remembered: the next showing's close box... is Cancel,
    // and its OK applies.
    stan.gWidoczneKolumny.fill(true);
    {
        frmColumns okno;
        okno.CancelButton_Click();
    }
    {
        frmColumns okno;
        okno.Command2_Click();
        okno.OKButton_Click();
    }
    EXPECT_FALSE(stan.gWidoczneKolumny[0]);
}

TEST_F(OknaRaportowTest, ConverterSettingsSurviveClosingAndReopening)
{
    // An unreadable value has to act like a missing one, which leaves the box checked.
    UstawIni(QStringLiteral("ConvertReport"), QStringLiteral("Check5(20)"), QStringLiteral("abc"));
    {
        frmConvertReport okno;
        for (int i = 0; i < kLiczbaKolumnCSV; ++i)
            ASSERT_EQ(okno.Check5(i)->checkState(), Qt::Checked) << i;
        EXPECT_TRUE(okno.Option1(0)->isChecked());
        EXPECT_EQ(okno.Text1()->text(), vx::core::stan.gKatalogDanych);
        EXPECT_EQ(okno.Check5(13)->text(), QStringLiteral("O2 [%]"));
        EXPECT_EQ(okno.Check5(54)->text(), QString::fromUtf8("Tamb [°C]"));
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Report conversion"));

        // Group switches: Check3 clears 40..51, not 52 or 53.
        okno.Check(3)->click();
        // The range reaches past the group on both sides, so a switch that clears one box too many
        // or too few is caught at 39, 40, 51 or 52.
        for (int i = 38; i <= 54; ++i)
            EXPECT_EQ(okno.Check5(i)->isChecked(), i < 40 || i > 51) << i;
        okno.Check5(3)->setChecked(false);
        okno.Check(4)->setChecked(false);
        okno.Option1(1)->setChecked(true);
        // Cancel stores the boxes as well; the checks that follow depend on it.
        okno.CancelButton_Click();
    }
    EXPECT_EQ(Ini(QStringLiteral("ConvertReport"), QStringLiteral("Check5(3)")), QStringLiteral("0"));
    // The unreadable abc has been replaced by the state the box really had.
    EXPECT_EQ(Ini(QStringLiteral("ConvertReport"), QStringLiteral("Check5(20)")), QStringLiteral("1"));
    EXPECT_EQ(Ini(QStringLiteral("ConvertReport"), QStringLiteral("Check3")), QStringLiteral("0"));
    // Option1 is stored as one value for the pair, and 0 means that the second button is selected,
    // as the reopened window confirms.
    EXPECT_EQ(Ini(QStringLiteral("ConvertReport"), QStringLiteral("Option1")), QStringLiteral("0"));
    {
        frmConvertReport okno;
        EXPECT_FALSE(okno.Check5(3)->isChecked());
        // Box 45 lies inside the group that Check(3) cleared, box 52 just outside it.
        EXPECT_FALSE(okno.Check5(45)->isChecked());
        EXPECT_TRUE(okno.Check5(52)->isChecked());
        EXPECT_FALSE(okno.Check(3)->isChecked());
        EXPECT_FALSE(okno.Check(4)->isChecked());
        EXPECT_TRUE(okno.Option1(1)->isChecked());
    }
}

TEST_F(OknaRaportowTest, ConvertReadsTheBoxesAtEachConvertAndBrowseCancelGivesTheDataFolder)
{
    vx::test::BudowniczyRekordu b;
    // The raw value 2095 is what appears as 20.95 in the converted file.
    b.bajt(pole::TypProtokolu, 0x10).czas(0x09, 0x05, 0x07, 0x03, 0x05, 0x08).wartosc(0, 2095);
    const QString rp = SciezkaDanych(QStringLiteral("r.rp"));
    ASSERT_TRUE(vx::test::ZapiszPlik(rp, b.dane()));
    const QString csv = SciezkaDanych(QStringLiteral("r.csv"));

    frmConvertReport okno;
    // An empty path is how the replaced dialog reports a cancel. The path typed before it is then
    // dropped in favour of the data folder.
    vx::core::Dialogi().otworz = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    okno.Text1()->setText(rp);
    okno.Command3_Click();
    EXPECT_EQ(okno.Text1()->text(), vx::core::stan.gKatalogDanych);
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString&, const QString&) { return rp; };
    okno.Command3_Click();
    EXPECT_EQ(okno.Text1()->text(), rp);

    // Boxes 13, 14 and 15 are O2, CO2 and CH4, as the header of the second conversion shows.
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        okno.Check5(i)->setChecked(i == 13 || i == 15);
    okno.OKButton_Click(); // CH4 is empty in record 1: left out
    // Line ends on both sides of the text prove that O2 is the only column in the header row. The
    // file is named after the report, r.rp giving r.csv.
    EXPECT_TRUE(QString::fromUtf8(vx::test::CzytajPlik(csv)).contains(QStringLiteral("\r\n\"O2\",\r\n")));
    // Leaving out an empty column affects the output only; the user's choice stays as it was.
    EXPECT_TRUE(okno.Check5(15)->isChecked());
    // The window is never shown here, so isVisible would be false in any case; isVisibleTo asks
    // whether the frame itself is hidden within it.
    EXPECT_FALSE(okno.Frame3()->isVisibleTo(&okno));

    okno.Check(4)->setChecked(false); // CH4 back as "---", a new box now counts
    okno.Check5(14)->setChecked(true);
    // r.csv is still there from the first conversion. The answer has to be queued before the
    // click, as the handler runs to its end within the call.
    rejestrator.odpowiedzi = {Odpowiedz::Tak};
    okno.OKButton_Click();
    // With Check(4) off, an empty column is kept and filled with dashes. The names, units and
    // values must follow each other directly and in the same column order.
    EXPECT_TRUE(QString::fromUtf8(vx::test::CzytajPlik(csv))
                    .contains(QStringLiteral("\r\n\"O2\",\"CO2\",\"CH4\",\r\n\"[%]\",\"[%]\",\"[ppm]\",\r\n"
                                             "\"20.95\",\"---\",\"---\",\r\n")));
    EXPECT_TRUE(okno.isEnabled());
}

TEST_F(OknaRaportowTest, ImportFrameBrowsesOverTheModalWindowAndImportsIntoTheGrid)
{
    Widoczne({{13, 1400}, {14, 1400}});
    const QString katalog = SciezkaDanych(QStringLiteral("karta"));
    ASSERT_TRUE(QDir().mkpath(katalog));
    QByteArray dane;
    // Two records in one file with the same serial and time; only the values 201 and 202 tell them
    // apart.
    for (int k = 1; k <= 2; ++k) {
        vx::test::BudowniczyRekordu b;
        b.czas(0x00, 0x01, 0x07, 0x11, 0x05, 0x07).bajty(pole::SerialNo, {3, 4, 4, 1, 2, 5, 0, 1}).wartosc(0, 200 + k);
        dane += b.dane();
    }
    ASSERT_TRUE(vx::test::ZapiszPlik(katalog + QStringLiteral("/A1.rp"), dane));

    frmReportBase okno;
    // The folder chooser opens over a window that is modal itself. It needs that window as its
    // parent and has to be modal to it, otherwise it could not take input.
    okno.setModal(true);
    okno.show();
    EXPECT_EQ(okno.Combo1()->count(), 0);
    okno.Command1_Click();
    // Command1_Click returns while the chooser is still open, so the test can fetch it and work
    // its controls.
    vx::core::frmDirSelect* wybor = vx::core::frmDirSelect::Zaladowana();
    ASSERT_NE(wybor, nullptr);
    EXPECT_EQ(wybor->windowModality(), Qt::WindowModal);
    EXPECT_EQ(wybor->parentWidget(), &okno);
    wybor->Text1()->setText(katalog);
    wybor->Command1_Click();
    EXPECT_EQ(okno.Text1()->text(), katalog);

    // Opening on an empty table may already have left messages, and only those of the import
    // matter now.
    rejestrator.komunikaty.clear();
    okno.Command2_Click();
    // The digits come from the eight serial bytes of the record. The new serial is selected
    // without any further click.
    EXPECT_EQ(okno.Combo1()->currentText(), QStringLiteral("34412501"));
    ASSERT_EQ(okno.Model()->rowCount(), 2);
    // Row 1 is the second record, and grid column 2 is O2 after # and SerialNo, hence 200 + 2.
    EXPECT_EQ(okno.Model()->data(okno.Model()->index(1, 2)).toString(), QStringLiteral("202"));
    ASSERT_FALSE(rejestrator.komunikaty.isEmpty());
    // The message counts files, not records: one file was added, though it gave two rows.
    EXPECT_EQ(rejestrator.komunikaty.last().tekst, QStringLiteral("Dodano 1\nImport plikow dokonany! Howg!"));
    okno.close();
}

} // namespace
