/*
 * Fetches result pages over the link and turns their raw words into values, names and display
 * text. One index q ties the pieces together: word q of page 0 is the value, the high byte of word
 * q of page 2 is its decimal code, and the name table uses the same q. A failed read yields an
 * empty page, for which the decoders return no value.
 */
#include "results/resultpage.h"

#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <array>

namespace vx::results {

namespace {

constexpr int kRozkazStronyWynikow = 1;

// The window's own table; 15..38 are built from the gas names below.
const std::array<const char*, kLiczbaNazw> kNazwy = {
    "O2",   "CO2",  "CH4",  "CO",   "NO",   "NO2",   "NOx",  "SO2",     "H2S",  "H2",   "NH3",
    "Cl2",  "HCl",  "TOX1", "TOX2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Press", "PresAbs", "Tamb", "Tgas", "T1",
    "T2",   "U1",   "U2",   "U3",   "U4",   "SL",    "SCo",  "ETA",     "ETA1", "Lam",  "Flow",
    "Hum",  "Tint", "PumpFlow", "I1", "I2",  "I3",    "I4"};

// Each range ends just before the next begins: 15 to 26, 27 to 38, and 39 onwards.
constexpr int kPierwszaMasowa = 15;
constexpr int kPierwszaWzgledna = 27;
constexpr int kPierwszaPozostala = 39;

// Low byte first: 0x34, 0x12 gives 4660. The cast to quint8 stops bytes above 127 from turning
// negative. The caller checks that both bytes exist.
int Slowo(const QByteArray& strona, int q)
{
    return quint8(strona[2 * q]) | (quint8(strona[2 * q + 1]) << 8);
}

} // namespace

QByteArray CzytajStroneWynikow(quint8 strona, bool cichy)
{
    if (!link::WymianaRozkazu(link::AdresModulu(), kRozkazStronyWynikow, {strona, 0, 0, 0}, kDlugoscStrony, cichy))
        return QByteArray();
    // Taken out of the shared input, so the page can be kept across later exchanges.
    return link::stan.gWejscie.left(kDlugoscStrony);
}

std::optional<int> WartoscWielkosci(const QByteArray& strona0, int q)
{
    if (q < 0 || 2 * q + 1 >= strona0.size())
        return std::nullopt;
    // Values are stored with an offset of 32768, so the word 32977 is 209 and the word 32768 is 0.
    return Slowo(strona0, q) - 32768;
}

// False both for a page too short to hold q and for the marker of a missing value.
bool MaWartosc(const QByteArray& strona0, int q)
{
    const auto w = WartoscWielkosci(strona0, q);
    return w && *w != kBrakWartosciWyniku;
}

std::optional<quint8> KodDPWielkosci(const QByteArray& strona2, int q)
{
    if (q < 0 || 2 * q + 1 >= strona2.size())
        return std::nullopt;
    return quint8(strona2[2 * q + 1]);
}

QString NazwaWielkosciWynikow(int q, bool ppmr)
{
    if (q < 0 || q >= kLiczbaNazw)
        return QString();
    // The two derived ranges reuse the gas names from entry 3 on: 15 gives "COm", 27 gives "COrel"
    // or "COppmr", 38 ends at TOX2. They must be handled before the direct lookup, as their own
    // table entries are null.
    if (q >= kPierwszaMasowa && q < kPierwszaWzgledna)
        return QString::fromLatin1(kNazwy[std::size_t(q - 12)]) + QStringLiteral("m");
    if (q >= kPierwszaWzgledna && q < kPierwszaPozostala)
        return QString::fromLatin1(kNazwy[std::size_t(q - 24)]) +
               (ppmr ? QStringLiteral("ppmr") : QStringLiteral("rel"));
    return QString::fromLatin1(kNazwy[std::size_t(q)]);
}

QString TekstWartosci(int wartosc, int kodDP, const QLocale& locale)
{
    if (wartosc == kBrakWartosciWyniku)
        return kTekstBledu;
    // Codes outside 1 to 4 show a whole number. With code 1, 209 becomes 20.9; with code 2, 2.09.
    int miejsca = 0;
    if (kodDP >= 1 && kodDP <= 4)
        miejsca = kodDP;
    float dzielnik = 1.0F;
    for (int i = 0; i < miejsca; ++i)
        dzielnik *= 10.0F;
    const float iloraz = float(wartosc) / dzielnik;
    QLocale l = locale;
    // Leaves out thousands separators, so 1234.5 has only its decimal sign.
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    QString tekst = l.toString(double(iloraz), 'f', miejsca);
    // A locale's own minus sign would not read back in the CSV files.
    if (iloraz < 0 && !tekst.startsWith(QLatin1Char('-')))
        tekst = QLatin1Char('-') + tekst.mid(l.negativeSign().size());
    return tekst;
}

} // namespace vx::results
