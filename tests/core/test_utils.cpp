/*
 * Checks the helpers from core/utils.h by table: each row pairs an input with the exact text or
 * number expected, and the loop streams the row's input or text into the failure message so a
 * broken row can be found. The number helpers are also checked in pairs, since text made by a
 * formatter is given back to the parser and must return the starting value. The file tests run on
 * a fixture with its own data folder. One test swaps the process-wide default locale and puts it
 * back at its end, because later tests would otherwise format with it.
 */
#include "core/utils.h"

#include "fixtures.h"

#include <QLocale>

#include <cmath>

#include <gtest/gtest.h>

using namespace vx::core;

TEST(Narzedzia, Hex2)
{
    // Two upper-case digits with a leading zero when one would do: 171 is 10 * 16 + 11, hence
    // "AB", while 5 is padded to "05".
    const std::pair<int, const char*> przypadki[] = {{0, "00"}, {5, "05"}, {10, "0A"}, {171, "AB"}, {255, "FF"}};
    for (const auto& [wartosc, tekst] : przypadki)
        EXPECT_EQ(Hex2(wartosc), QLatin1String(tekst)) << wartosc;
}

TEST(Narzedzia, PorownanieWersjiCzesciamiJakLiczby)
{
    struct Przypadek {
        const char* a;
        const char* b;
        bool wynik;
    };
    // Parts are compared as numbers from the left, so "2.10" is not less than "2.9" because 10 >
    // 9, although plain text order says the opposite. A part absent on one side counts as zero,
    // which makes "1.2" and "1.2.0" equal in both directions. A first part that is not a number
    // loses to 1.
    const Przypadek przypadki[] = {
        {"2.1", "2.1", true},   {"2.9", "3.0", false}, {"3.0", "2.9", true},   {"2.10", "2.9", true},
        {"2.10", "3.0", false}, {"19.20", "20.7", false}, {"20.7", "19.20", true}, {"1.2", "1.2.0", true},
        {"1.2.0", "1.2", true}, {"1.2", "1.2.1", false}, {"2", "1.9", true},    {"1.9", "2", false},
        {"x.1", "1.0", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WersjaNieMniejsza(QLatin1String(p.a), QLatin1String(p.b)), p.wynik) << p.a << " >= " << p.b;
}

TEST(Narzedzia, LiczbaZTekstu)
{
    EXPECT_EQ(LiczbaZTekstu(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_EQ(LiczbaZTekstu(QStringLiteral("-3")), -3.0);
    EXPECT_FALSE(LiczbaZTekstu(QString()).has_value());
    EXPECT_FALSE(LiczbaZTekstu(QStringLiteral("abc")).has_value());
    // The whole text has to be a number once outer blanks are dropped; LiczbaZPoczatku below is
    // the variant that accepts trailing text.
    EXPECT_FALSE(LiczbaZTekstu(QStringLiteral("12abc")).has_value());
    // Both ends of the range belong to it, and the value is not cut to an integer first: 12
    // passes, 12.5 does not.
    EXPECT_TRUE(LiczbaWZakresie(QStringLiteral("12"), 0, 12));
    EXPECT_TRUE(LiczbaWZakresie(QStringLiteral("0"), 0, 12));
    EXPECT_FALSE(LiczbaWZakresie(QStringLiteral("12.5"), 0, 12));
    EXPECT_FALSE(LiczbaWZakresie(QStringLiteral("1e300"), 0, 12));
}

TEST(Narzedzia, TekstOknaBledu)
{
    EXPECT_EQ(TekstBledu(QStringLiteral("CzytajEE"), Blad{6, QStringLiteral("Vexlor"), QStringLiteral("Overflow")}),
              QStringLiteral("Error: CzytajEE\n\nErr: 6\nSrc: Vexlor\nDes: Overflow"));
}

class PlikiNarzedzia : public vx::test::TestRdzenia {};

TEST_F(PlikiNarzedzia, PlikIstniejeZWieloznacznikami)
{
    ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych("R0001.rp"), "x"));
    ASSERT_TRUE(vx::test::ZapiszPlik(SciezkaDanych(".ukryty.rp"), "x"));
    ASSERT_TRUE(QDir(m_dane.path()).mkdir("katalog.bin"));

    EXPECT_TRUE(PlikIstnieje(SciezkaDanych("R0001.rp")));
    EXPECT_TRUE(PlikIstnieje(SciezkaDanych("*.rp")));
    EXPECT_TRUE(PlikIstnieje(SciezkaDanych("R000?.rp")));
    // A question mark stands for exactly one character. After "R00" the stored name still has two,
    // "01", so this pattern misses it while "R000?" matches.
    EXPECT_FALSE(PlikIstnieje(SciezkaDanych("R00?.rp")));
    EXPECT_FALSE(PlikIstnieje(SciezkaDanych(".ukryty.rp")));  // hidden files are not matched
    EXPECT_FALSE(PlikIstnieje(SciezkaDanych("katalog.bin"))); // nor folders
    EXPECT_FALSE(PlikIstnieje(QString()));

    EXPECT_TRUE(JestPlikiem(SciezkaDanych("R0001.rp")));
    EXPECT_FALSE(JestPlikiem(SciezkaDanych("katalog.bin")));
    EXPECT_FALSE(JestPlikiem(SciezkaDanych("brak")));
}

TEST(Narzedzia, LiczbyZGrupamiCyfr)
{
    struct Przypadek {
        qint64 wartosc;
        int odstepy;
        const char* tekst;
    };
    // The second number limits how many group blanks are put in, counted from the right. With 2,
    // 1234567890 becomes "1234 567 890" and the leading digits stay together; with 1, 1234567
    // becomes "1234 567". A minus sign takes no part in the grouping.
    const Przypadek przypadki[] = {
        {1234567, 2, "1 234 567"}, {1234567, 1, "1234 567"}, {123, 2, "123"},        {1234, 2, "1 234"},
        {0, 2, "0"},               {-8388608, 2, "-8 388 608"}, {-8388608, 1, "-8388 608"}, {1234567890, 2, "1234 567 890"},
    };
    for (const auto& p : przypadki) {
        const QString tekst = FormatujZGrupami(p.wartosc, p.odstepy);
        EXPECT_EQ(tekst, QLatin1String(p.tekst)) << p.wartosc;
        // What the boxes show reads back as the number.
        EXPECT_EQ(LiczbaZGrupami(tekst), double(p.wartosc)) << p.tekst;
    }
    EXPECT_FALSE(LiczbaZGrupami(QStringLiteral("---")).has_value());
    EXPECT_FALSE(LiczbaZGrupami(QStringLiteral("12 a")).has_value());
    EXPECT_EQ(LiczbaZGrupami(QStringLiteral(" 12.5 ")), 12.5);
}

TEST(Narzedzia, LiczbaZPoczatkuTekstu)
{
    // Reading stops at the first character that cannot continue the number, and text with no
    // number at its start gives 0 instead of an empty result. Blanks are skipped even after the
    // sign, so " - 4 " is -4.
    const std::pair<const char*, double> przypadki[] = {
        {"1 234 567", 1234567}, {"------", 0}, {"", 0},       {"12.5abc", 12.5}, {"-3", -3},
        {" - 4 ", -4},          {"1e3x", 1000}, {"abc12", 0}, {".5", 0.5},
    };
    for (const auto& [tekst, wartosc] : przypadki)
        EXPECT_EQ(LiczbaZPoczatku(QLatin1String(tekst)), wartosc) << tekst;
}

TEST(Narzedzia, TekstyLiczbPlikuIRegionalne)
{
    const std::pair<double, const char*> plik[] = {{12.5, "12.5"}, {-3, "-3"}, {1234567, "1234567"}, {0.25, "0.25"}};
    for (const auto& [wartosc, tekst] : plik)
        EXPECT_EQ(TekstLiczbyPliku(wartosc), QLatin1String(tekst)) << tekst;

    // A default-constructed QLocale takes the current default, so this must come before the first
    // setDefault for the last line to restore it.
    const QLocale poprzednia;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(TekstLiczbyRegionalny(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(TekstLiczbyRegionalny(12345.678, 1), QStringLiteral("12345,7"));
    EXPECT_EQ(TekstLiczbyPliku(2.5), QStringLiteral("2.5"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TekstLiczbyRegionalny(1500), QStringLiteral("1500"));
    QLocale::setDefault(poprzednia);
}

TEST(WzorLiczby, FormatIOdczytZGrupami)
{
    const QString p = QString(QLocale().decimalPoint());
    // Rounding comes before grouping and sign: -0.04 at one place becomes zero and loses its
    // minus, and 999.96 rounds up to 1000.0 and so gains a group blank.
    struct Przypadek {
        double wartosc;
        int miejsca;
        QString tekst;
    } przypadki[] = {
        {0, 0, QStringLiteral("0")},
        {1234567, 0, QStringLiteral("1 234 567")},
        {-1234567, 0, QStringLiteral("-1 234 567")},
        {123456789, 0, QStringLiteral("123 456 789")},
        {1234567.25, 2, QStringLiteral("1 234 567") + p + QStringLiteral("25")},
        {-1234.5, 1, QStringLiteral("-1 234") + p + QStringLiteral("5")},
        {-0.04, 1, QStringLiteral("0") + p + QStringLiteral("0")},
        {999.96, 1, QStringLiteral("1 000") + p + QStringLiteral("0")},
        {12.3, 2, QStringLiteral("12") + p + QStringLiteral("30")},
    };
    for (const auto& c : przypadki) {
        const QString t = FormatujZGrupamiDziesietne(c.wartosc, c.miejsca);
        EXPECT_EQ(t, c.tekst) << c.wartosc;
        // The parser reads the text back, group blanks included.
        const auto z = LiczbaZGrupami(t);
        ASSERT_TRUE(z) << t.toStdString();
        // The text holds a rounded value, so it may differ by half a unit of its last place:
        // 999.96 shown as 1000.0 is off by 0.04, within 0.05. The extra 1e-9 absorbs binary
        // rounding.
        EXPECT_NEAR(*z, c.wartosc, 0.5 * std::pow(10.0, -c.miejsca) + 1e-9) << t.toStdString();
    }
}

TEST(WzorLiczby, LiczbaZKropka)
{
    // The point is the decimal sign here whatever the locale, so "1,5" is refused. Blanks between
    // digits are dropped wherever they stand ("1 0 0" is 100), but a blank after the sign is an
    // error, unlike in LiczbaZPoczatku.
    struct Przypadek {
        const char* tekst;
        std::optional<double> wynik;
    } przypadki[] = {
        {"1 000.5", 1000.5}, {" 12 ", 12.0}, {"-7", -7.0}, {".5", 0.5}, {"32 767", 32767.0},
        {"12abc", std::nullopt}, {"---", std::nullopt}, {"", std::nullopt}, {"1,5", std::nullopt},
        {"1 0 0", 100.0}, {"- 5", std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(LiczbaZKropka(QString::fromLatin1(p.tekst)), p.wynik) << p.tekst;
}
