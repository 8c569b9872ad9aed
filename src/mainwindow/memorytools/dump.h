#pragma once
// The memory dump: its input checks, the read of 33 four-byte runs from a
// module's live memory or a CPU memory bank, the grid's geometry and texts,
// and the clipboard text of a block of grid cells.

#include "link/transport.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace vx::mainwindow {

inline constexpr int kOdczytowZrzutu = 33;
inline constexpr int kBajtowZrzutu = 4 * kOdczytowZrzutu; // a complete read
inline constexpr int kBajtowSiatkiZrzutu = 128;          // shown at most
inline constexpr int kTypPamieciDomyslny = 27;
// The last read starts 128 bytes after the first and must stay in the 16-bit space.
inline constexpr int kMaksAdresStartowy = 0xFFFF - kBajtowSiatkiZrzutu;
inline constexpr int kMaksKolumnZrzutu = 255;

struct ParametryZrzutu {
    int adres = 0;
    quint8 typPamieci = kTypPamieciDomyslny;
    int kolumny = 8;
};

enum class PoleZrzutu { Brak, Adres, TypPamieci, Kolumny };

struct SprawdzenieZrzutu {
    std::optional<ParametryZrzutu> parametry;
    QString blad;                  // why the input is refused
    PoleZrzutu zlePole = PoleZrzutu::Brak; // the field refused
    bool typZastapiony = false;    // a non-numeric memory type was taken as 27
};

// The start address must be a whole number 0..65407, the memory type a whole
// number 0..255 (a text that is no number at all is taken as 27), and the
// column count a whole number 1..255.
SprawdzenieZrzutu SprawdzParametryZrzutu(const QString& adres, const QString& typPamieci,
                                         const QString& kolumny);

// The refusal as the window shows it, in the program's language: the field as
// its label names it and the numbers it takes.
QString TekstOdmowyZrzutu(const SprawdzenieZrzutu& s);

// 33 reads of four bytes, the address rising by 4: module order 17 (area 1)
// to `adresModulu`, or CPU order 3 of the memory type's bank when it is 0. A
// module read that fails adds four bytes of 255, a CPU read that fails adds
// nothing, so only a complete read gives 132 bytes. The transport's messages
// are counted into `bledy` (when given) instead of shown, and a port that
// cannot be opened again ends the reads.
QByteArray CzytajZrzut(quint8 adresModulu, const ParametryZrzutu& p, link::ZebraneBledy* bledy = nullptr);

// Data rows of the grid for a column count: 128 / c.
int WierszeZrzutu(int kolumny);
QString NaglowekWierszaZrzutu(int wiersz);   // data row 1.. : "R 0", "R 1", ...
QString NaglowekKolumnyZrzutu(int kolumna);  // data column 1.. : "C 1", "C 2", ...
// Headers of the grid before the first read: "B 0".."B 15" and "B 0", "B 16", ...
QString NaglowekKolumnyPoczatkowy(int kolumna);
QString NaglowekWierszaPoczatkowy(int wiersz);
// Cell (wiersz, kolumna), both from 1: byte (wiersz - 1) * c + kolumna of the
// buffer in two upper-case hexadecimal digits.
QString TekstKomorkiZrzutu(const QByteArray& bufor, int kolumny, int wiersz, int kolumna);

// Rows top to bottom, each cell's text followed by a tab, each row ended by
// CR LF; the corners may be given in any order.
QString TekstSchowka(const std::function<QString(int wiersz, int kolumna)>& tekst, int wiersz1, int kolumna1,
                     int wiersz2, int kolumna2);

// Two upper-case hexadecimal digits of the code of the first character; "0"
// for an empty text.
QString Char2Hex(const QString& tekst);

} // namespace vx::mainwindow
