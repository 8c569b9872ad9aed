/*
 * Checks how KonwerterCSV turns binary report files into CSV, both as whole conversions and in its
 * unit, divisor and number-text steps. A typical test builds records with Rekord, stores them with
 * ZapiszRaport, runs Konwertuj and compares the lines that Linie reads back. Messages and
 * questions go to a recorder, so a test queues its answers before the run and inspects the texts
 * afterwards. Value slot n of a record is CSV column n + 13, which ties the slot numbers given to
 * wartosc to the indices given to Kolumny. The default locale is process-wide and decides the
 * decimal separator, so the fixture sets and restores it.
 */
#include "reports/reportcsv.h"

#include "core/language.h"

#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include <initializer_list>

using namespace vx::reports;
using vx::core::Ikona;
using vx::core::Odpowiedz;
using vx::test::BudowniczyRekordu;

namespace {

// A record of format version `wersja` with the unit flag, time 07:05:09 on
// 2008-05-03 (plus `sekunda`), protocol 7, O2 raw 2095.
BudowniczyRekordu Rekord(int wersja, int flaga, int sekunda = 9)
{
    // The time bytes are BCD in the order second, minute, hour, day, month, year, so sekunda 47
    // becomes 0x47. From 100 on the tens digit no longer fits a decimal nibble (100 gives 0xA0),
    // so callers keep sekunda to two digits.
    BudowniczyRekordu b;
    // Numbers are stored low byte first, so {7, 0} reads as 7. The version goes above the low four
    // bits of the type byte: version 2 gives 0x20. Slots not set here stay absent and come out as
    // "---".
    b.bajty(pole::NrProtokolu, {7, 0})
        .bajt(pole::TypProtokolu, static_cast<quint8>(wersja << 4))
        .czas(static_cast<quint8>((sekunda / 10) << 4 | (sekunda % 10)), 0x05, 0x07, 0x03, 0x05, 0x08)
        .bajt(pole::FlagaJednostki, static_cast<quint8>(flaga))
        .wartosc(0, 2095);
    return b;
}

// Turns a list of column indices into the selection array the converter expects. The indices are
// not range-checked, so each must lie between 0 and kLiczbaKolumnCSV - 1; repeating one changes
// nothing.
std::array<bool, kLiczbaKolumnCSV> Kolumny(std::initializer_list<int> k)
{
    std::array<bool, kLiczbaKolumnCSV> w{};
    for (int i : k)
        w[static_cast<size_t>(i)] = true;
    return w;
}

// One converter and one message recorder serve all conversions of a test. Tests that convert twice
// depend on this, because they check what one run leaves behind for the next.
class KonwerterTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // The expected column names and messages are the English texts, so a language that fails
        // to load must stop the test here rather than show up as many text mismatches.
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        // The C locale gives "." as decimal separator whatever the machine's regional settings
        // are.
        QLocale::setDefault(QLocale::c());
        konwerter.UstawPoczatkoweKolumny();
    }
    void TearDown() override
    {
        // A test may have switched the default locale to Polish; without this the change would
        // reach later tests in the same process.
        QLocale::setDefault(QLocale::system());
        TestRdzenia::TearDown();
    }

    // A report file is just its records one after another, with no header or separator, so joining
    // the builders' bytes gives a complete file. Writing to the same name again replaces the
    // earlier report.
    QString ZapiszRaport(const QString& nazwa, const QList<BudowniczyRekordu>& rekordy)
    {
        QByteArray dane;
        for (const auto& r : rekordy)
            dane += r.dane();
        const QString sciezka = SciezkaDanych(nazwa);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(vx::test::ZapiszPlik(sciezka, dane));
        return sciezka;
    }

    // The lines after the title line.
    QStringList Linie(const QString& csv)
    {
        const QString tekst = QString::fromUtf8(vx::test::CzytajPlik(csv));
        // Because the text ends in CR LF, the split yields one extra empty string at the end;
        // takeLast removes it so that it is not counted as a record line.
        QStringList linie = tekst.split(QStringLiteral("\r\n"));
        EXPECT_EQ(linie.takeLast(), QString()); // the last line ends in CR LF too
        // A missing or empty file splits into a single empty string, which is already gone here,
        // so there may be no title line left to remove.
        if (!linie.isEmpty())
            linie.removeFirst();
        return linie;
    }

    // Sets the input path and converts in one step. Without services there is no save dialog and
    // no progress callback, so such a run cannot be cancelled.
    WynikKonwersji Konwertuj(const QString& sciezka, const OpcjeKonwersji& opcje, const UslugiKonwersji& u = {})
    {
        konwerter.SciezkaRaportu = sciezka;
        return konwerter.Konwertuj(opcje, u);
    }

    KonwerterCSV konwerter;
    vx::test::RejestratorKomunikatow rejestrator;
};

TEST_F(KonwerterTest, WritesQuotedItemsTrailingCommasUnitsAndPlusColumns)
{
    // Slot 27 is column 40 (COrel) and slot 38 is column 51 (TOX2rel). CH4, slot 2, stays absent.
    const QString rp = ZapiszRaport(QStringLiteral("a.rp"), {Rekord(1, 0).wartosc(27, 100).wartosc(38, 7)});
    OpcjeKonwersji o;
    // Columns 11 and 12, the record text and the unit flag, are selected as well but must not
    // appear in the output. COrel and TOX2rel each bring a "+" column with the value in the other
    // unit: 100 ppm of COrel becomes 125 mg/m3, a factor of 1.25.
    o.wybrane = Kolumny({0, 9, 10, 11, 12, 13, 15, 40, 51});
    // CH4 is absent in record 1, so with the empty-column check on it would be dropped instead of
    // showing "---".
    o.pominPuste = false;
    ASSERT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
    const QString csv = SciezkaDanych(QStringLiteral("a.csv"));

    const QString tekst = QString::fromUtf8(vx::test::CzytajPlik(csv));
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("\"Report ") + csv + QStringLiteral("; ") +
                                 QLocale().toString(QDate::currentDate(), QLocale::LongFormat) +
                                 QStringLiteral("\"\r\n")));
    // The date is written without leading zeros although its unit reads yyyy-mm-dd, while the time
    // is padded to two digits.
    EXPECT_EQ(Linie(csv),
              (QStringList{
                  QStringLiteral("\"Protocol no.\",\"Date\",\"Time\",\"O2\",\"CH4\",\"COrel\",\"COrel+\",\"TOX2rel\","
                                 "\"TOX2rel+\","),
                  QStringLiteral("\"[-]\",\"[yyyy-mm-dd]\",\"[hh:mm:ss]\",\"[%]\",\"[ppm]\",\"[ppm]\",\"[mg/m3]\","
                                 "\"[mg/m3]\",\"[ppm]\","),
                  QStringLiteral("\"7\",\"2008-5-3\",\"07:05:09\",\"20.95\",\"---\",\"100\",\"125\",\"7\",\"7\","),
              }));
    // Exactly one message also proves that no overwrite question is asked when the output does not
    // exist yet.
    ASSERT_EQ(rejestrator.komunikaty.size(), 1);
    EXPECT_EQ(rejestrator.komunikaty[0].tekst, QStringLiteral("The report was written to ") + csv);
    EXPECT_EQ(rejestrator.komunikaty[0].ikona, Ikona::Informacja);
}

TEST_F(KonwerterTest, WritesDegreesAndNoColumnsAsEmptyLines)
{
    // Slot 43 is column 56 (T1), kept in tenths of a degree: 215 becomes 21.5. The second record
    // has no T1 and gives "---".
    const QString rp = ZapiszRaport(QStringLiteral("t.rp"), {Rekord(1, 0).wartosc(43, 215), Rekord(1, 0)});
    OpcjeKonwersji o;
    o.pominPuste = false;
    o.wybrane = Kolumny({56});
    ASSERT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("t.csv"))),
              (QStringList{QStringLiteral("\"T1\","), QString::fromUtf8("\"[°C]\","), QStringLiteral("\"21.5\","),
                           QStringLiteral("\"---\",")}));
    o.wybrane = {};
    // t.csv exists from the first conversion, so the second one asks before overwriting and needs
    // an answer queued.
    rejestrator.odpowiedzi = {Odpowiedz::Tak};
    ASSERT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
    // With nothing selected the line structure remains: names, units and two records give four
    // empty lines.
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("t.csv"))), (QStringList{{}, {}, {}, {}}));
}

// The unit flag has opposite meanings in the two formats: flag 1 makes COrel mg/m3 in version 1
// but ppm in version 2. Version 2 also derives units from the decimal places. O2 is in % with 2 or
// 3 places and in ppm with 0 or 255, where 2095 is left undivided; CO goes from mg/m3 to g/m3 once
// it has 1 or 2 places. Versions 0 and 5 share one set of units and set Frame3Widoczna.
TEST_F(KonwerterTest, UnitsAndDivisorsFollowVersionFlagAndDecimals)
{
    struct Przypadek {
        int wersja;
        int flaga;
        int miejscaO2;
        int miejscaCO;
        const char* jO2;
        const char* jCOm;
        const char* jCOrel;
        const char* jTOX2rel;
        const char* o2;
        bool frame3;
    };
    const Przypadek przypadki[] = {
        {1, 0, 0, 0, "[%]", "[mg/m3]", "[ppm]", "[mg/m3]", "20.95", false},
        {1, 1, 0, 0, "[%]", "[mg/m3]", "[mg/m3]", "[mg/m3]", "20.95", false},
        {2, 0, 2, 0, "[%]", "[mg/m3]", "[mg/m3]", "[mg/m3]", "20.95", false},
        {2, 0, 255, 1, "[ppm]", "[g/m3]", "[g/m3]", "[mg/m3]", "2095", false},
        {2, 1, 0, 0, "[ppm]", "[mg/m3]", "[ppm]", "[ppm]", "2095", false},
        {2, 1, 3, 2, "[%]", "[g/m3]", "[%]", "[ppm]", "2.095", false},
        {0, 1, 2, 0, "[%]", "[mg/m3]", "[mg/m3]", "[mg/m3]", "20.95", true},
        {5, 0, 2, 0, "[%]", "[mg/m3]", "[mg/m3]", "[mg/m3]", "20.95", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "version " << p.wersja << " flag " << p.flaga << " O2 " << p.miejscaO2);
        // UstalJednostki changes the converter's unit table in place, so each case has to start
        // from the initial units or it would see those of the case before.
        konwerter.UstawPoczatkoweKolumny();
        auto b = Rekord(p.wersja, p.flaga);
        // The decimal places are stored one byte per value slot: offset 0 belongs to O2 and offset
        // 3 to CO. The CO byte also decides the unit of COrel, column 40.
        b.bajt(pole::MiejscaDziesietne, static_cast<quint8>(p.miejscaO2))
            .bajt(pole::MiejscaDziesietne + 3, static_cast<quint8>(p.miejscaCO));
        ASSERT_TRUE(konwerter.UstalJednostki(b.rekordV2()));
        EXPECT_EQ(konwerter.WersjaRaportu, p.wersja);
        EXPECT_EQ(konwerter.JednostkiKolumnCSV[13], QString::fromLatin1(p.jO2));
        EXPECT_EQ(konwerter.JednostkiKolumnCSV[28], QString::fromLatin1(p.jCOm));
        EXPECT_EQ(konwerter.JednostkiKolumnCSV[40], QString::fromLatin1(p.jCOrel));
        EXPECT_EQ(konwerter.JednostkiKolumnCSV[51], QString::fromLatin1(p.jTOX2rel));
        EXPECT_EQ(konwerter.Frame3Widoczna, p.frame3);
        EXPECT_EQ(konwerter.OpisPola(40), QStringLiteral("COrel ") + QString::fromLatin1(p.jCOrel));
        // DzielnikKolumny returns the value already divided, taken from the record last given to
        // UstalJednostki, and nothing when the slot is absent.
        ASSERT_TRUE(konwerter.DzielnikKolumny(13).has_value());
        EXPECT_EQ(TekstLiczbyCSV(*konwerter.DzielnikKolumny(13)), QString::fromLatin1(p.o2));
        EXPECT_FALSE(konwerter.DzielnikKolumny(15).has_value()); // "---" whatever the divisor
    }
    EXPECT_EQ(konwerter.Dzielnik(70), 1); // PumpFlow
    EXPECT_EQ(konwerter.Dzielnik(52), 10);
    EXPECT_EQ(konwerter.Dzielnik(71), 100);
}

// Numbers carry at most 15 significant digits and no trailing zeros. 32767 / 0.09 therefore keeps
// six digits before the point and nine after it, and no grouping character is inserted.
TEST_F(KonwerterTest, NumberTextsGeneralFormatFifteenDigitsRegionalSeparator)
{
    struct Przypadek {
        double v;
        QChar sep;
        const char* tekst;
    };
    const Przypadek przypadki[] = {
        {20.95, QLatin1Char('.'), "20.95"},     {20.95, QLatin1Char(','), "20,95"},
        {2095, QLatin1Char(','), "2095"},       {1.0 / 3, QLatin1Char('.'), "0.333333333333333"},
        {0.001, QLatin1Char('.'), "0.001"},     {-3.5, QLatin1Char(','), "-3,5"},
        {32767 / 0.09, QLatin1Char('.'), "364077.777777778"}, {0, QLatin1Char(','), "0"},
        {-327.67, QLatin1Char('.'), "-327.67"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TekstLiczbyCSV(p.v, p.sep), QString::fromLatin1(p.tekst)) << p.v;

    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Without a separator argument the one of the current default locale is used, here a comma.
    EXPECT_EQ(TekstLiczbyCSV(20.95), QStringLiteral("20,95"));
    const QString rp = ZapiszRaport(QStringLiteral("pl.rp"), {Rekord(1, 0)});
    OpcjeKonwersji o;
    o.wybrane = Kolumny({13});
    ASSERT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
    // Index 2 is the first record line, after the names and the units.
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("pl.csv"))).value(2), QStringLiteral("\"20,95\","));
}

// Only record 1 decides whether a column counts as empty. CH4 has the value 5 in record 2 and is
// still left out of the whole file.
TEST_F(KonwerterTest, EmptyColumnCheckLeavesOutColumnsEmptyInRecordOneForThisConversionOnly)
{
    const QString rp = ZapiszRaport(QStringLiteral("e.rp"), {Rekord(1, 0), Rekord(1, 0).wartosc(2, 5)});
    OpcjeKonwersji o;
    o.wybrane = Kolumny({13, 15});
    o.pominPuste = true;
    ASSERT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("e.csv"))),
              (QStringList{QStringLiteral("\"O2\","), QStringLiteral("\"[%]\","), QStringLiteral("\"20.95\","),
                           QStringLiteral("\"20.95\",")}));
    // The converter clears the column in its own selection and leaves the caller's options alone,
    // which is why the next conversion can bring it back.
    EXPECT_FALSE(konwerter.WybraneKolumny[15]);

    // The same choice on a file whose record 1 has CH4: the column is back.
    const QString rp2 = ZapiszRaport(QStringLiteral("f.rp"), {Rekord(1, 0).wartosc(2, 4)});
    ASSERT_EQ(Konwertuj(rp2, o), WynikKonwersji::Zapisano);
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("f.csv"))).value(0), QStringLiteral("\"O2\",\"CH4\","));
}

// A flag change alters units in the middle of a report, so names and units are written again after
// an empty line. Version 0 keeps one header although its flag changes too.
TEST_F(KonwerterTest, HeaderRepeatedAtFlagChangeOutsideVersionZero)
{
    struct Przypadek {
        int wersja;
        bool powtorzony;
    };
    for (const auto& p : {Przypadek{1, true}, Przypadek{0, false}, Przypadek{2, true}}) {
        SCOPED_TRACE(p.wersja);
        QList<BudowniczyRekordu> rekordy;
        // Records 1 to 4 have flag 0 and records 5 and 6 have flag 1. COrel holds the record's
        // position, so the output shows where the header falls; the stored record number is left
        // at 0.
        for (int r = 1; r <= 6; ++r)
            rekordy.append(Rekord(p.wersja, r >= 5 ? 1 : 0, r).wartosc(27, r));
        const QString rp = ZapiszRaport(QStringLiteral("h.rp"), rekordy);
        OpcjeKonwersji o;
        o.wybrane = Kolumny({2, 40});
        o.kolumnyPrzeliczone = false;
        // Every round writes to the same h.csv, so from the second round on the overwrite question
        // needs an answer.
        rejestrator.odpowiedzi = {Odpowiedz::Tak};
        ASSERT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
        const QStringList linie = Linie(SciezkaDanych(QStringLiteral("h.csv")));
        if (p.wersja == 1) {
            EXPECT_EQ(linie, (QStringList{QStringLiteral("\"Record no.\",\"COrel\","),
                                          QStringLiteral("\"[-]\",\"[ppm]\","), QStringLiteral("\"0\",\"1\","),
                                          QStringLiteral("\"0\",\"2\","), QStringLiteral("\"0\",\"3\","),
                                          QStringLiteral("\"0\",\"4\","), QString(),
                                          QStringLiteral("\"Record no.\",\"COrel\","),
                                          QStringLiteral("\"[-]\",\"[mg/m3]\","), QStringLiteral("\"0\",\"5\","),
                                          QStringLiteral("\"0\",\"6\",")}));
        } else {
            // Two header lines and six records make 8 lines; a repeated header adds an empty line
            // and two more, giving 11.
            EXPECT_EQ(linie.size(), p.powtorzony ? 11 : 8);
            EXPECT_EQ(linie.count(QStringLiteral("\"Record no.\",\"COrel\",")), p.powtorzony ? 2 : 1);
        }
    }
}

TEST_F(KonwerterTest, EachConversionStartsFromTheInitialUnits)
{
    // A version-2 report sets the O2 unit to ppm; a version-1 report after it
    // shows the table's own "[%]" again.
    auto v2 = Rekord(2, 1);
    // Zero decimal places is what turns O2 into ppm in version 2.
    v2.bajt(pole::MiejscaDziesietne, 0);
    const QString rp2 = ZapiszRaport(QStringLiteral("v2.rp"), {v2});
    const QString rp1 = ZapiszRaport(QStringLiteral("v1.rp"), {Rekord(1, 0)});
    OpcjeKonwersji o;
    o.wybrane = Kolumny({13, 28});
    o.pominPuste = false;
    ASSERT_EQ(Konwertuj(rp2, o), WynikKonwersji::Zapisano);
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("v2.csv"))).value(1), QStringLiteral("\"[ppm]\",\"[mg/m3]\","));
    ASSERT_EQ(Konwertuj(rp1, o), WynikKonwersji::Zapisano);
    EXPECT_EQ(Linie(SciezkaDanych(QStringLiteral("v1.csv"))).mid(1),
              (QStringList{QStringLiteral("\"[%]\",\"[mg/m3]\","), QStringLiteral("\"20.95\",\"---\",")}));
}

// A file shorter than one record counts as having no record at all, like an empty one. In the last
// case the record is complete, but the high digit of its second, 0xA0, is not decimal.
TEST_F(KonwerterTest, NoRecordOneToDecodeGivesAMessageAndNoFile)
{
    struct Przypadek {
        const char* nazwa;
        QByteArray dane;
        WynikKonwersji wynik;
        QString komunikat;
    };
    const Przypadek przypadki[] = {
        {"pusty.rp", QByteArray(), WynikKonwersji::BrakRekordow, QStringLiteral("The report file holds no record.")},
        {"krotki.rp", QByteArray(100, 1), WynikKonwersji::BrakRekordow,
         QStringLiteral("The report file holds no record.")},
        {"czas.rp", Rekord(1, 0, 9).bajt(pole::ZnacznikCzasu, 0xA0).dane(), WynikKonwersji::BladRekordu1,
         QStringLiteral("The time of record 1 cannot be read.  13")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        rejestrator.komunikaty.clear();
        const QString rp = SciezkaDanych(QString::fromLatin1(p.nazwa));
        ASSERT_TRUE(vx::test::ZapiszPlik(rp, p.dane));
        OpcjeKonwersji o;
        o.wybrane = Kolumny({0, 13});
        EXPECT_EQ(Konwertuj(rp, o), p.wynik);
        ASSERT_EQ(rejestrator.komunikaty.size(), 1);
        EXPECT_EQ(rejestrator.komunikaty[0].tekst, p.komunikat);
        // Record 1 has to be decoded before any output is created, so no empty CSV file may
        // remain.
        EXPECT_FALSE(QFile::exists(KonwerterCSV::SciezkaCSV(rp)));
    }
}

TEST_F(KonwerterTest, PathCheckAndOutputPath)
{
    // The extension is accepted in upper case and replaced, not appended to.
    const QString rp = ZapiszRaport(QStringLiteral("DUZE.RP"), {Rekord(1, 0)});
    OpcjeKonwersji o;
    o.wybrane = Kolumny({0});
    EXPECT_EQ(Konwertuj(rp, o), WynikKonwersji::Zapisano);
    EXPECT_TRUE(QFile::exists(SciezkaDanych(QStringLiteral("DUZE.csv"))));
    // The first path exists and holds a good record but has the wrong extension; the second has
    // the right extension but no file. Both are refused with the same message.
    for (const QString& zla : {SciezkaDanych(QStringLiteral("a.txt")), SciezkaDanych(QStringLiteral("brak.rp"))}) {
        rejestrator.komunikaty.clear();
        vx::test::ZapiszPlik(SciezkaDanych(QStringLiteral("a.txt")), Rekord(1, 0).dane());
        EXPECT_EQ(Konwertuj(zla, o), WynikKonwersji::BladSciezki);
        ASSERT_EQ(rejestrator.komunikaty.size(), 1);
        EXPECT_EQ(rejestrator.komunikaty[0].tekst, QStringLiteral("Choose a report file (*.rp)."));
    }
    EXPECT_EQ(KonwerterCSV::SciezkaCSV(QStringLiteral("/x/a.rp")), QStringLiteral("/x/a.csv"));
}

TEST_F(KonwerterTest, OverwriteQuestionAndSaveDialog)
{
    const QString rp = ZapiszRaport(QStringLiteral("o.rp"), {Rekord(1, 0)});
    const QString csv = SciezkaDanych(QStringLiteral("o.csv"));
    const QString inny = SciezkaDanych(QStringLiteral("inny.csv"));
    OpcjeKonwersji o;
    o.wybrane = Kolumny({0});
    int dialogi = 0;
    QString odpowiedzDialogu;
    UslugiKonwersji u;
    // Captures by reference, so each step below sets the dialog's next answer by assigning
    // odpowiedzDialogu. An empty path stands for a dismissed dialog.
    u.dialogZapisu = [&] {
        ++dialogi;
        return odpowiedzDialogu;
    };

    ASSERT_TRUE(vx::test::ZapiszPlik(csv, "stary"));
    rejestrator.odpowiedzi = {Odpowiedz::Tak};
    EXPECT_EQ(Konwertuj(rp, o, u), WynikKonwersji::Zapisano);
    EXPECT_EQ(dialogi, 0);
    EXPECT_EQ(rejestrator.komunikaty[0].tekst, QStringLiteral("The file already exists. Overwrite it?"));
    EXPECT_EQ(rejestrator.komunikaty[0].ikona, Ikona::Pytanie);
    EXPECT_NE(vx::test::CzytajPlik(csv), QByteArray("stary"));

    ASSERT_TRUE(vx::test::ZapiszPlik(csv, "stary"));
    // Answering no does not end the conversion: it leads to the save dialog, and the path chosen
    // there receives the output.
    rejestrator.odpowiedzi = {Odpowiedz::Nie};
    odpowiedzDialogu = inny;
    EXPECT_EQ(Konwertuj(rp, o, u), WynikKonwersji::Zapisano);
    EXPECT_EQ(dialogi, 1);
    EXPECT_EQ(vx::test::CzytajPlik(csv), QByteArray("stary"));
    EXPECT_TRUE(QFile::exists(inny));

    rejestrator.komunikaty.clear();
    rejestrator.odpowiedzi = {Odpowiedz::Nie};
    odpowiedzDialogu.clear();
    EXPECT_EQ(Konwertuj(rp, o, u), WynikKonwersji::Porzucono);
    EXPECT_EQ(rejestrator.komunikaty.size(), 1); // the question only
    EXPECT_EQ(vx::test::CzytajPlik(csv), QByteArray("stary"));

    // An output that cannot be opened.
    rejestrator.komunikaty.clear();
    rejestrator.odpowiedzi = {Odpowiedz::Nie};
    // The folder "brak" does not exist, so opening the output fails. The question comes first and
    // the error second.
    odpowiedzDialogu = SciezkaDanych(QStringLiteral("brak/x.csv"));
    EXPECT_EQ(Konwertuj(rp, o, u), WynikKonwersji::BladZapisu);
    ASSERT_EQ(rejestrator.komunikaty.size(), 2);
    EXPECT_EQ(rejestrator.komunikaty[1].tekst, QStringLiteral("The file cannot be written.\nIt may be open in "
                                                              "another program or read-only."));
}

TEST_F(KonwerterTest, FailureOrCancelLeavesNoNewFileAndTheOldOneUntouched)
{
    QList<BudowniczyRekordu> rekordy;
    // Progress is first reported at record 4096, so the report must be longer than that for the
    // callback to run at all.
    for (int r = 1; r <= 9000; ++r)
        rekordy.append(Rekord(1, 0, r % 60));
    const QString rp = ZapiszRaport(QStringLiteral("c.rp"), rekordy);
    const QString csv = SciezkaDanych(QStringLiteral("c.csv"));
    OpcjeKonwersji o;
    o.wybrane = Kolumny({0, 10, 13});

    // Cancelled at the first progress report: no file.
    qint64 ostatni = 0;
    UslugiKonwersji u;
    u.postep = [&](qint64 r, qint64 n) {
        EXPECT_EQ(n, 9000);
        ostatni = r;
        return false;
    };
    EXPECT_EQ(Konwertuj(rp, o, u), WynikKonwersji::Przerwano);
    EXPECT_EQ(ostatni, 4096);
    EXPECT_FALSE(QFile::exists(csv));
    EXPECT_TRUE(rejestrator.komunikaty.isEmpty());

    // Cancelled over an older file: it stays as it was.
    ASSERT_TRUE(vx::test::ZapiszPlik(csv, "stary"));
    // Overwriting is agreed to, yet the old content must survive, because the old file may be
    // replaced only after a complete conversion.
    rejestrator.odpowiedzi = {Odpowiedz::Tak};
    EXPECT_EQ(Konwertuj(rp, o, u), WynikKonwersji::Przerwano);
    EXPECT_EQ(vx::test::CzytajPlik(csv), QByteArray("stary"));

    // A record whose time cannot be read ends it with its message.
    rekordy[6000].bajt(pole::ZnacznikCzasu + 2, 0x7B);
    ZapiszRaport(QStringLiteral("c.rp"), rekordy);
    rejestrator.komunikaty.clear();
    rejestrator.odpowiedzi = {Odpowiedz::Tak};
    EXPECT_EQ(Konwertuj(rp, o), WynikKonwersji::BladZapisu);
    ASSERT_EQ(rejestrator.komunikaty.size(), 2);
    EXPECT_EQ(rejestrator.komunikaty[1].tekst, QStringLiteral("The time of record 6001 cannot be read.  13"));
    EXPECT_EQ(rejestrator.komunikaty[1].ikona, Ikona::Brak);
    EXPECT_EQ(vx::test::CzytajPlik(csv), QByteArray("stary"));
    // The filter matches any name containing "c.csv", so a leftover temporary file named after the
    // output would be counted too.
    EXPECT_EQ(QDir(m_dane.path()).entryList(QDir::Files).filter(QStringLiteral("c.csv")).size(), 1);
}

TEST(KolumnyCSV, TableNamesGroupsAndDensities)
{
    const auto t = TabelaKolumnCSV();
    EXPECT_EQ(t[13].nazwa, QStringLiteral("O2"));
    // The table keeps both possible units; the unit flag later selects one of them.
    EXPECT_EQ(t[40].jednostka, QStringLiteral("[ppm|mg/m3]"));
    EXPECT_EQ(t[51].jednostka, QStringLiteral("[mg/m3]"));
    EXPECT_EQ(t[74].nazwa, QStringLiteral("I4"));
    int wGrupach = 0;
    for (GrupaKolumny g : {GrupaKolumny::Check1, GrupaKolumny::Check2, GrupaKolumny::Check3, GrupaKolumny::Check6})
        for (int c = 0; c < kLiczbaKolumnCSV; ++c)
            if (NalezyDoGrupy(c, g)) {
                EXPECT_EQ(t[static_cast<size_t>(c)].grupa, g) << c;
                ++wGrupach;
            }
    // Each column has a single group in the table, so none is counted twice and the sum is the
    // number of columns in these four groups.
    EXPECT_EQ(wGrupach, 15 + 12 + 12 + 21);
    EXPECT_FALSE(NalezyDoGrupy(52, GrupaKolumny::Check3));
    // Takes three bits from bit 4 upwards, as for the version in the type byte: 0x28 gives 2, and
    // 0xF0 gives 7 because the top bit is left out.
    EXPECT_EQ(WyciagnijBity(0x28, 4, 3), 2);
    EXPECT_EQ(WyciagnijBity(0xF0, 4, 3), 7);
    EXPECT_DOUBLE_EQ(GestosciGazow()[0], 1.25);
    EXPECT_DOUBLE_EQ(GestosciGazow()[8], 3.164);
}

} // namespace
