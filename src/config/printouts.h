#pragma once
// The analyzer's three printout layouts of 40 print-line codes (bank 8,
// 0x000..0x077), the user texts and the operator's name the report prints
// (bank 9), the print-line codes with the sample line the editor shows for
// each, the printout file and the default file; with the editor's list model.
// No widgets here: the set is kept by the editor window and handed in.

#include "config/cpumemory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::config {

inline constexpr int kLiczbaWydrukow = 3;
inline constexpr int kLiniiWydruku = 40;
inline constexpr int kBajtowWydrukow = kLiczbaWydrukow * kLiniiWydruku; // 120
inline constexpr int kLiczbaTekstow = 16;          // user texts 1..16
inline constexpr int kTekstowWAnalizatorze = 7;    // texts 1..7 go to the CPU and to files
inline constexpr int kDlugoscTekstu = 20;
inline constexpr int kDlugoscOperatora = 14;
inline constexpr int kAdresOperatora = 480;        // bank 9
inline constexpr int kBajtowPlikuWydrukow = kBajtowWydrukow + kTekstowWAnalizatorze * kDlugoscTekstu;    // 260
inline constexpr int kBajtowDomyslnychWydrukow = kBajtowWydrukow + kLiczbaTekstow * kDlugoscTekstu;       // 440
inline const QString kPlikDomyslnychWydrukow = QStringLiteral("DefaultPrintOuts.bin");

// Print-line codes (KodLiniiWydruku) the program gives a meaning.
inline constexpr quint8 kKodNaglowka = 32;
inline constexpr quint8 kKodOperatora = 40;
inline constexpr quint8 kKodPustejLinii = 49;
inline constexpr quint8 kKodPierwszegoTekstu = 50;
inline constexpr quint8 kKodPierwszegoWyniku = 128;
inline constexpr quint8 kKodBezLinii = 255;

using UkladyWydrukow = std::array<std::array<quint8, kLiniiWydruku>, kLiczbaWydrukow>;

// The printout set of one editor window.
struct ZestawWydrukow {
    UkladyWydrukow Wydruki{};                             // Wydruki[p][i]: code of line i + 1 of printout p + 1
    std::array<QString, kLiczbaTekstow> TekstyUzytkownika{}; // [t - 1]: what code 49 + t prints
    QString NazwaOperatora;                               // at most 14 characters
};

// --- Print-line codes ---------------------------------------------------

// The sample line of a code: 24 characters as a rule ("CRLF" for 41), the
// user text itself for 50..65, "                 no line" for 255 and one
// space for 191 and any code without a meaning. With `ppmr` every "rel"
// (case-sensitive) becomes "ppmr", user texts included; display only.
QString LiniaWydrukuWgKodu(int kod, const std::array<QString, kLiczbaTekstow>& teksty, bool ppmr);

// "1 " and the first 22 characters of the sample of code 32, for printout p.
QString NaglowekWydruku(int wydruk);

// The editor's four lists: 0 results (128..191), 1 special lines (32..44),
// 2 user texts (50..65), 3 separating lines (71..76).
inline constexpr int kLiczbaListKodow = 4;
struct PozycjaNaLiscie {
    int lista = -1;
    int pozycja = -1;
    bool operator==(const PozycjaNaLiscie&) const = default;
};
// The list and entry of a code; nullopt for 49, 255 and codes in no list.
std::optional<PozycjaNaLiscie> ListaKodu(int kod);
// The code of an entry of a list; nullopt out of range.
std::optional<quint8> KodZListy(int lista, int pozycja);
// The entries of a list: sample lines, "User text #0".."User text #15".
QStringList PozycjeListyKodow(int lista, bool ppmr);

// Insert: lines i..38 move down (line 39's code is lost), line i gets 49.
void WstawLinie(UkladyWydrukow& w, int wydruk, int linia);
// Remove: lines i + 1..39 move up, line 39 gets 255.
void UsunLinie(UkladyWydrukow& w, int wydruk, int linia);

// --- Characters ---------------------------------------------------------

// The first character of texts 1..7 (and of the operator's name when
// `zOperatorem`) that the analyzer's code page lacks, named with its text;
// nullopt when every character has its byte.
std::optional<QString> ZnakSpozaStronyKodowej(const ZestawWydrukow& z, bool zOperatorem);

// --- Transfers ----------------------------------------------------------

// Three reads of three blocks of bank 8, one per printout; a failed read
// stops it, what was read keeps its new value. True when all was read.
bool CzytajWydrukiZAnalizatora(ZestawWydrukow& z);
// Seven reads of two blocks of bank 9 (texts 1..7, 20 characters each, not
// trimmed), then one block at 480 (the operator, trailing spaces removed).
// A failed read stops it: later texts and the operator keep theirs.
bool CzytajTekstyUzytkownika(ZestawWydrukow& z);
// What the printouts window reads as it opens: the naming option, the
// layouts and the texts (tried even when the layouts could not be read). A
// failure shows one box, whichever reads failed.
bool CzytajWydrukiOkna(ZestawWydrukow& z);

struct WynikWysylkiWydrukow {
    QString odmowa;                          // a character without its byte: nothing sent
    std::optional<WynikZapisuCPU> uklady;    // bank 8; nullopt: never started
    std::optional<WynikZapisuCPU> teksty;    // bank 9 (texts and operator); nullopt: never started
    bool zweryfikowany() const
    {
        return odmowa.isEmpty() && uklady && uklady->zweryfikowany() && teksty && teksty->zweryfikowany();
    }
};

// Checks the characters, then writes the 120 codes into bank 8, texts 1..7
// padded to 20 and the operator (trimmed, kept trimmed in the set, padded to
// 14; nothing when empty) into bank 9, order 4 per byte without order 7,
// each bank read back. A write the link broke stops everything.
WynikWysylkiWydrukow WyslijWydrukiDoAnalizatora(ZestawWydrukow& z);

// One message naming the printout lines, texts and operator positions that
// did not take, stopped the send, were not reached or not checked.
QString TekstNieudanejWysylkiWydrukow(const WynikWysylkiWydrukow& w);

// --- Files --------------------------------------------------------------

// The 260 bytes of a printout file.
std::optional<QByteArray> BajtyPlikuWydrukow(const ZestawWydrukow& z);

// The whole file, or the reason it cannot be used (missing, unreadable,
// shorter than `minimum` bytes).
struct OdczytPlikuWydrukow {
    std::optional<QByteArray> bajty;
    QString powod;
};
OdczytPlikuWydrukow CzytajPlikWydrukow(const QString& sciezka, int minimum);

// Codes and texts 1..7 from a printout file. The file is read whole first:
// on failure the set stays untouched and the reason is returned.
std::optional<QString> OtworzPlikWydrukow(ZestawWydrukow& z, const QString& sciezka);

// Codes and texts 1..7 as 260 bytes, through a temporary file renamed at the
// end; the bytes of a longer file already there past the 260 are kept. A
// character without its byte refuses the save before the file is touched.
std::optional<QString> ZapiszPlikWydrukow(const ZestawWydrukow& z, const QString& sciezka);

// The default file: the data folder's, or the program folder's when an older
// data folder lacks it.
QString SciezkaDomyslnychWydrukow();
// Codes and texts 1..16 from the default file; on failure nothing changes.
std::optional<QString> WczytajDomyslneWydruki(ZestawWydrukow& z);

// The shipped default set (codes and texts 1..16) from the table in
// defaultprintouts.cpp, in the default file's layout (440 bytes).
QByteArray BajtyDomyslnychWydrukow();

// "Print Outs " and the serial number last written to a module.
QString DomyslnaNazwaPlikuWydrukow();

} // namespace vx::config
