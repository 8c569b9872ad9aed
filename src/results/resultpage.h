#pragma once
// The CPU's result pages: the read order (CPU order 1), the values of page 0,
// the decimals codes of page 2, the names the live results window gives the
// quantities, and the text of a value as it is shown and recorded.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vx::results {

inline constexpr int kDlugoscStrony = 128;
inline constexpr int kStronaWartosci = 0;
inline constexpr int kStronaKodowDP = 2;
inline constexpr int kLiczbaNazw = 62;      // quantities 0..61 have a name
inline constexpr int kLiczbaWierszyListy = 58; // quantities 0..57 can be offered
inline constexpr int kBrakWartosciWyniku = -32768;
inline const QString kTekstBledu = QStringLiteral("err");

// CPU order 1 for one page to the selected address, then the wait for its
// 128 bytes (silent or with the transport's time-out message). The page, or
// an empty block when no reply was taken (gOffLine is then raised, unless the
// exchange was refused because another one waits).
QByteArray CzytajStroneWynikow(quint8 strona, bool cichy);

// value(q) of a page-0 reply: the little-endian word of quantity q less
// 32768; kBrakWartosciWyniku (the raw word 0) means no value. nullopt when
// the page is too short to hold the word.
std::optional<int> WartoscWielkosci(const QByteArray& strona0, int q);
// True when the raw word of q is not 0 (the CPU holds a value for it).
bool MaWartosc(const QByteArray& strona0, int q);
// Decimals code of quantity q from a page-2 reply: byte 2q+1; nullopt when
// the page is too short.
std::optional<quint8> KodDPWielkosci(const QByteArray& strona2, int q);

// The window's name of quantity q (0..61); "rel" names become "ppmr" when
// `ppmr`. An empty text outside 0..61.
QString NazwaWielkosciWynikow(int q, bool ppmr = false);

// Text of a value: "err" for no value; otherwise value / divisor in single
// precision, rounded to the code's decimals, with the locale's separator and
// no grouping. Codes 0..3 and 255 as their patterns; 4 gives four decimals as
// the decimals code does elsewhere; any other code a whole number.
QString TekstWartosci(int wartosc, int kodDP, const QLocale& locale = QLocale());

} // namespace vx::results
