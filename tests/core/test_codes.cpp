/*
 * Checks the lookup functions of core/codes.h against tables of input and expected output. Lookups
 * that map one int to a text are wrapped in the same std::function type, so one loop can run them
 * from one list of rows. Range numbers, the IR family test and result formatting have other
 * arguments or results and are tested apart. The tests share no state and can run in any order.
 */
#include "core/codes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vx::core;

namespace {
// One row of the shared table. tabela takes no part in the comparison; it names the lookup in the
// failure message, where the code alone would be ambiguous. tekst is read as UTF-8.
struct Wiersz {
    const char* tabela;
    std::function<QString(int)> funkcja;
    int kod;
    const char* tekst;
};
} // namespace

TEST(TabeleKodow, TekstyKodowIZnanychINieznanych)
{
    const std::function<QString(int)> gaz = NazwaGazu;
    const std::function<QString(int)> blok = NazwaBloku;
    const std::function<QString(int)> jedn = NazwaJednostki;
    const std::function<QString(int)> krotka = NazwaJednostkiKrotka;
    const std::function<QString(int)> zakres = NazwaZakresu;
    const std::function<QString(int)> urzadzenie = NazwaUrzadzenia;
    const std::function<QString(int)> przyrostek = PrzyrostekGazu;
    // This lookup takes a second argument, so a lambda fixes it to fit the common signature. The
    // fixed "3.12" comes back in the rows for codes 0 and 15 as "CPU v.3.12".
    const std::function<QString(int)> typ = [](int k) { return TekstTypuModulu(k, QStringLiteral("3.12")); };

    const Wiersz wiersze[] = {
        {"gaz", gaz, 4, "CO"},           {"gaz", gaz, 5, "CO2"},         {"gaz", gaz, 6, "CH4"},
        {"gaz", gaz, 7, "NO"},           {"gaz", gaz, 8, "SO2"},         {"gaz", gaz, 32, "N2O"},
        {"gaz", gaz, 33, "NO2"},         {"gaz", gaz, 255, "---"},       {"gaz", gaz, 0, "???"},
        {"gaz", gaz, 9, "???"},
        {"blok", blok, 9, "CO"},         {"blok", blok, 13, "H2S"},      {"blok", blok, 16, "Cl2"},
        {"blok", blok, 18, "DiffPress"}, {"blok", blok, 19, "APress"},   {"blok", blok, 31, "PumpFlow"},
        {"blok", blok, 45, "HF"},        {"blok", blok, 255, "---"},     {"blok", blok, 20, "???"},
        {"jedn", jedn, 0, "ppm"},        {"jedn", jedn, 1, "%"},         {"jedn", jedn, 2, "°C"},
        {"jedn", jedn, 3, "°F"},         {"jedn", jedn, 4, "mg/m3"},     {"jedn", jedn, 9, "inH2O"},
        {"jedn", jedn, 14, "A"},         {"jedn", jedn, 15, "-"},        {"jedn", jedn, 16, "g/m3"},
        {"jedn", jedn, 17, "l/h"},       {"jedn", jedn, 18, "-"},
        {"krotka", krotka, 0, "%"},      {"krotka", krotka, 3, "mg/m"},  {"krotka", krotka, 7, "mmH"},
        {"krotka", krotka, 9, "ppm"},    {"krotka", krotka, 11, "V"},    {"krotka", krotka, 12, "-"},
        {"zakres", zakres, 1, "250ppm"}, {"zakres", zakres, 10, "2500ppm"}, {"zakres", zakres, 100, "2.5%"},
        {"zakres", zakres, 4000, "100%"}, {"zakres", zakres, 3, "???"},
        {"urzadzenie", urzadzenie, 0, "VEXLOR"}, {"urzadzenie", urzadzenie, 1, "TESSARIC"},
        {"urzadzenie", urzadzenie, 2, "DRX"},    {"urzadzenie", urzadzenie, 3, "TESSARIC S1"},
        {"urzadzenie", urzadzenie, 4, "---"},
        {"przyrostek", przyrostek, 0, " ---"}, {"przyrostek", przyrostek, 5, " CO2"},
        {"przyrostek", przyrostek, 33, " NO2"}, {"przyrostek", przyrostek, 255, ""},
        {"typ", typ, 0, "CPU v.3.12"},   {"typ", typ, 15, "CPU v.3.12"}, {"typ", typ, 16, "SensIR Old"},
        {"typ", typ, 17, "SensIR"},      {"typ", typ, 19, "SensIR II"},  {"typ", typ, 20, "SensIR 2C"},
        {"typ", typ, 21, "SensIR II-P(!)"}, {"typ", typ, 23, "SensIR II-P"}, {"typ", typ, 24, "SensIR II-P"},
        {"typ", typ, 31, "SensIR?"},     {"typ", typ, 32, "SensElch"},   {"typ", typ, 63, "SensTemp"},
        {"typ", typ, 64, "SensPress"},   {"typ", typ, 95, "SensFlow"},   {"typ", typ, 96, "AnaOut"},
        {"typ", typ, 127, "SensMulti"},  {"typ", typ, 143, "SensAna"},   {"typ", typ, 144, "???"},
        {"typ", typ, 255, "---"},
    };
    // The unit rows contain a degree sign, so the expected text must be decoded as UTF-8; Latin-1
    // would turn it into two characters.
    for (const auto& w : wiersze)
        EXPECT_EQ(w.funkcja(w.kod), QString::fromUtf8(w.tekst)) << w.tabela << " " << w.kod;
}

TEST(TabeleKodow, NumeryZakresowIR)
{
    // Known multipliers are 1, 2, 4 or 8 times a power of ten, numbered upwards from 1 with four
    // to a decade. So 400 is the third entry of the third decade: 2 * 4 + 3 = 11. Values outside
    // the series, such as 3 and 0, give 255.
    const std::pair<int, int> przypadki[] = {{1, 1},   {2, 2},   {4, 3},    {8, 4},    {10, 5},   {20, 6},
                                             {40, 7},  {80, 8},  {100, 9},  {200, 10}, {400, 11}, {800, 12},
                                             {1000, 13}, {2000, 14}, {4000, 15}, {3, 255}, {0, 255}};
    for (const auto& [mnoznik, numer] : przypadki)
        EXPECT_EQ(KodZakresu(mnoznik), numer) << mnoznik;
}

TEST(TabeleKodow, RodzinaIR)
{
    // The family is the closed range 16 to 31; these four calls pin both ends from both sides.
    EXPECT_FALSE(JestModulemIR(15));
    EXPECT_TRUE(JestModulemIR(16));
    EXPECT_TRUE(JestModulemIR(31));
    EXPECT_FALSE(JestModulemIR(32));
}

TEST(TabeleKodow, WyswietlanieWedlugKoduDziesietnego)
{
    // A fixed C locale keeps the expected decimal points independent of the machine's regional
    // settings.
    const QLocale c = QLocale::c();
    struct Przypadek {
        int raw;
        int kod;
        const char* tekst;
    };
    // Raw results carry an offset of 32768, so 32768 - 125 means -125, and code 2 turns it into
    // "-1.25". Codes 1 to 4 give the number of decimal places, 255 multiplies by ten, and 0 and 7
    // leave the whole number. Raw 0 is no measurement and prints "---" rather than -3276.8, while
    // the top value 65535 is still a normal 32767.
    const Przypadek przypadki[] = {
        {32768 + 12, 1, "1.2"},     {32768 + 12, 255, "120"},  {32768 + 12, 4, "0.0012"},
        {32768 + 12, 0, "12"},      {32768 + 12, 2, "0.12"},   {32768 + 12, 3, "0.012"},
        {32768 + 12, 7, "12"},      {32768 - 125, 2, "-1.25"}, {32768 - 5, 1, "-0.5"},
        {32768, 1, "0.0"},          {0, 1, "---"},             {65535, 0, "32767"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatujWynik(p.raw, p.kod, c), QLatin1String(p.tekst)) << p.raw << " / " << p.kod;

    // The decimal separator follows the regional format.
    EXPECT_EQ(FormatujKodDP(12, 1, QLocale(QLocale::Polish)), QStringLiteral("1,2"));
}
