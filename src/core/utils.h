#pragma once
// Small stateless helpers shared by every subsystem.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace vx::core {

// Two upper-case hexadecimal digits of a byte ("05", "0A", "FF").
QString Hex2(int wartosc);

// True when dotted version `a` is not lower than `b`. The parts are compared
// as numbers from the left, a missing part counting as 0, so "2.10" is above
// "2.9" and below "3.0". A part that is not a number makes the result False.
bool WersjaNieMniejsza(const QString& a, const QString& b);

// True when a normal (not hidden) file matches the path; the file-name part
// may hold the wildcards "*" and "?".
bool PlikIstnieje(const QString& sciezka);

// True when the path exists and is not a folder.
bool JestPlikiem(const QString& sciezka);

// A typed number: the user's regional format first, then the plain form with
// a period. Blanks around it are allowed; nullopt when it is not a number.
std::optional<double> LiczbaZTekstu(const QString& tekst);

// True when the text is a number within [minimum, maksimum] taken in single
// precision (both limits included).
bool LiczbaWZakresie(const QString& tekst, float minimum, float maksimum);

// A whole number with blanks between its digit groups, as the signal boxes
// show it: `odstepy` 2 is "# ### ##0" (1 234 567), 1 is "# ##0" (1234 567).
// A blank stands only where digits follow on its left.
QString FormatujZGrupami(qint64 wartosc, int odstepy);

// A number as such boxes show it: blanks between digits are part of the
// number ("1 234 567"); otherwise as LiczbaZTekstu. nullopt for "---".
std::optional<double> LiczbaZGrupami(const QString& tekst);

// "# ### ##0" with `miejsca` decimals (0: "# ### ##0", 1: "# ### ##0.0",
// 2: "# ### ##0.00"), the decimal separator of the user's regional format,
// rounded half away from zero at the last decimal. LiczbaZGrupami reads the
// text back. A value that rounds to zero shows no minus sign.
QString FormatujZGrupamiDziesietne(double wartosc, int miejsca);

// A number typed into a settings box: "." as the decimal point, blanks
// between digit groups belong to the number ("1 000.5"), blanks around it
// are allowed; nullopt for any other text (empty, "---", "12abc").
std::optional<double> LiczbaZKropka(const QString& tekst);

// The number at the start of a text, blanks ignored, with a period as the
// decimal separator; 0 when the text starts with no number ("------").
double LiczbaZPoczatku(const QString& tekst);

// A number as list-form files write it: a period as decimal separator, no
// trailing zeros, no group separators (12.5, -3, 1234567).
QString TekstLiczbyPliku(double wartosc);

// A number in the user's regional format without group separators:
// `miejsca` decimals, or as few as needed with -1.
QString TekstLiczbyRegionalny(double wartosc, int miejsca = -1);

// A run-time failure as the generic error box shows it.
struct Blad {
    int numer = 0;
    QString zrodlo;
    QString opis;
};

// Text of the generic error box: "Error: " procedure, a blank line, then the
// "Err: ", "Src: " and "Des: " lines.
QString TekstBledu(const QString& procedura, const Blad& blad);

// The day of a "yyyy-mm-dd" or eight-digit "yyyymmdd" text; an invalid date
// for anything else (the empty text included).
QDate DzienZTekstu(const QString& tekst);

// The eight-digit days of a "#%#"-joined list, in their order.
QStringList DniListy(const QString& lista);

} // namespace vx::core
