/*
 * Turns numeric codes into fixed texts and raw results into display text. The plain tables are
 * searched by Szukaj, the IR ranges by their multiplier and the module types by interval, and an
 * unlisted code gets a fallback text or number. For results, FormatujWynik sorts out the absent
 * value and removes the offset, then FormatujKodDP places the decimal point. Nothing here keeps
 * changing state, so the calls may come in any order.
 */
#include "core/codes.h"

#include "core/bytes.h"

#include <cstdlib>

namespace vx::core {

namespace {
struct Wpis {
    int kod;
    const char* tekst;
};

// The table is passed by reference, so its length comes from its type and it needs no end marker.
// The first matching row wins, and inny is the answer when none matches.
template <std::size_t N>
QString Szukaj(const Wpis (&tabela)[N], int kod, const char* inny)
{
    for (const auto& w : tabela)
        if (w.kod == kod)
            return QString::fromUtf8(w.tekst);
    return QString::fromUtf8(inny);
}

const Wpis kGazyIR[] = {{4, "CO"},   {5, "CO2"},  {6, "CH4"},  {7, "NO"},
                        {8, "SO2"},  {32, "N2O"}, {33, "NO2"}, {255, "---"}};

const Wpis kBloki[] = {{9, "CO"},         {10, "NO"},     {11, "NO2"},      {12, "SO2"},
                       {13, "H2S"},       {14, "H2"},     {15, "NH3"},      {16, "Cl2"},
                       {17, "HCl"},       {18, "DiffPress"}, {19, "APress"}, {31, "PumpFlow"},
                       {45, "HF"},        {255, "---"}};

const Wpis kJednostki[] = {{0, "ppm"},   {1, "%"},    {2, "°C"},   {3, "°F"},   {4, "mg/m3"},
                           {5, "g/GJ"},  {6, "hPa"},  {7, "Pa"},   {8, "mmH2O"}, {9, "inH2O"},
                           {10, "m/s"},  {11, "mV"},  {12, "V"},   {13, "mA"},  {14, "A"},
                           {16, "g/m3"}, {17, "l/h"}};

// Numbered differently from kJednostki: ppm is 0 there and 9 here, so a code from one table must
// not be looked up in the other.
const Wpis kJednostkiKrotkie[] = {{0, "%"},   {1, "°C"}, {2, "°F"}, {3, "mg/m"},
                                  {4, "g/GJ"}, {5, "hPa"}, {6, "Pa"}, {7, "mmH"},
                                  {8, "inH"}, {9, "ppm"}, {10, "m/s"}, {11, "V"}};

const Wpis kUrzadzenia[] = {{0, "VEXLOR"}, {1, "TESSARIC"}, {2, "DRX"}, {3, "TESSARIC S1"}};

// The leading blank belongs to the text, since the suffix is appended directly to a caption.
const Wpis kPrzyrostki[] = {{0, " ---"}, {4, " CO"},  {5, " CO2"}, {6, " CH4"},
                            {7, " NO"},  {8, " SO2"}, {32, " N2O"}, {33, " NO2"}};

// Rows of the module type table, tested in order; first match wins.
struct ZakresTypu {
    int od;
    int doKodu;
    const char* tekst;
};
const ZakresTypu kTypyModulow[] = {
    {16, 16, "SensIR Old"},   {17, 17, "SensIR"},       {18, 19, "SensIR II"},
    {20, 20, "SensIR 2C"},    {21, 22, "SensIR II-P(!)"}, {23, 24, "SensIR II-P"},
    {25, 31, "SensIR?"},      {32, 47, "SensElch"},     {48, 63, "SensTemp"},
    {64, 79, "SensPress"},    {80, 95, "SensFlow"},     {96, 111, "AnaOut"},
    {112, 127, "SensMulti"},  {128, 143, "SensAna"},    {255, 255, "---"},
};
} // namespace

QString NazwaGazu(int kod) { return Szukaj(kGazyIR, kod, "???"); }
QString NazwaBloku(int kod) { return Szukaj(kBloki, kod, "???"); }
QString NazwaJednostki(int kod) { return Szukaj(kJednostki, kod, "-"); }
QString NazwaJednostkiKrotka(int kod) { return Szukaj(kJednostkiKrotkie, kod, "-"); }
QString NazwaUrzadzenia(int kod) { return Szukaj(kUrzadzenia, kod, "---"); }
QString PrzyrostekGazu(int kodGazu) { return Szukaj(kPrzyrostki, kodGazu, ""); }

const std::array<ZakresIR, 15>& ZakresyIR()
{
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<ZakresIR, 15> tabela = {{
        {1, 1, "250ppm"},     {2, 2, "500ppm"},      {4, 3, "1000ppm"},   {8, 4, "2000ppm"},
        {10, 5, "2500ppm"},   {20, 6, "5000ppm"},    {40, 7, "10000ppm"}, {80, 8, "20000ppm"},
        {100, 9, "2.5%"},     {200, 10, "5%"},       {400, 11, "10%"},    {800, 12, "20%"},
        {1000, 13, "25%"},    {2000, 14, "50%"},     {4000, 15, "100%"},
    }};
    return tabela;
}

int KodZakresu(int mnoznik)
{
    // The multiplier is the key, not the range number: 40 stands for 40 times 250 ppm, the
    // 10000ppm row, and gives 7.
    for (const auto& z : ZakresyIR())
        if (z.mnoznik == mnoznik)
            return z.numer;
    return 255;
}

QString NazwaZakresu(int mnoznik)
{
    for (const auto& z : ZakresyIR())
        if (z.mnoznik == mnoznik)
            return QString::fromLatin1(z.nazwa);
    return QStringLiteral("???");
}

QString TekstTypuModulu(int kodTypu, const QString& wersjaCPU)
{
    // The CPU codes are answered before the table, which has no rows for them.
    if (kodTypu >= 0 && kodTypu <= 15)
        return QStringLiteral("CPU v.") + wersjaCPU;
    for (const auto& t : kTypyModulow)
        if (kodTypu >= t.od && kodTypu <= t.doKodu)
            return QString::fromLatin1(t.tekst);
    return QStringLiteral("???");
}

bool JestModulemIR(int kodTypu) { return kodTypu >= 16 && kodTypu <= 31; }

bool TypDlaOkna(const QString& okno, int t)
{
    // Types 21 and 22 open no window; 23 and 24 the newer IR one.
    if (okno == QLatin1String("frmSensIR2ch"))
        return JestModulemIR(t) && (t < 21 || t > 24);
    if (okno == QLatin1String("frmSensIR2ch_vexlor"))
        return t == 23 || t == 24;
    if (okno == QLatin1String("frmSensElch"))
        return t >= 32 && t <= 47;
    if (okno == QLatin1String("frmSensTemp"))
        return t >= 48 && t <= 63;
    if (okno == QLatin1String("frmAnaOutUser"))
        return t >= 96 && t <= 111;
    if (okno == QLatin1String("frmSensMulti") || okno == QLatin1String("frmO2Correction"))
        return t >= 112 && t <= 127;
    if (okno == QLatin1String("frmSensAna"))
        return t >= 128 && t <= 143;
    return false;
}

QString FormatujKodDP(int r, int kodDP, const QLocale& locale)
{
    // The code is read as a signed byte: 255 is -1 (ten times the value).
    int miejsca = 0;
    // 64 bits wide, so that ten times any int still fits.
    qint64 wartosc = r;
    // Codes outside these cases leave the number whole and unscaled.
    if (kodDP >= 1 && kodDP <= 4)
        miejsca = kodDP;
    else if (kodDP == 255 || kodDP == -1)
        wartosc *= 10;

    // Whole-number arithmetic: r / 10^k is exact, so no rounding is involved.
    qint64 dzielnik = 1;
    for (int i = 0; i < miejsca; ++i)
        dzielnik *= 10;
    const qint64 modul = std::llabs(wartosc);
    // The sign is left out here and added at the end, because a whole part of 0 cannot carry it.
    // For r = -5 and code 2, 5 / 100 gives "0", the remainder 5 is padded to "05", and with a
    // point as separator the result is "-0.05".
    QString tekst = QString::number(modul / dzielnik);
    if (miejsca > 0)
        tekst += locale.decimalPoint()
                 + QStringLiteral("%1").arg(modul % dzielnik, miejsca, 10, QLatin1Char('0'));
    if (wartosc < 0)
        tekst.prepend(QLatin1Char('-'));
    return tekst;
}

QString FormatujWynik(int raw, int kodDP, const QLocale& locale)
{
    // Tested before the offset is removed, otherwise an absent value would show as -32768. A raw
    // 33018 with code 1 becomes 250 and shows as 25.0 where the separator is a point.
    if (raw == 0)
        return kBrakWartosci;
    return FormatujKodDP(raw - kOffset16, kodDP, locale);
}

} // namespace vx::core
