#pragma once
// The analyzer's four display screens of 30 fields (bank 7, 0x000..0x077),
// the graph selection of the fourth screen (bank 18, 0x248..0x24F, one bit per
// quantity), the 120-byte screen file and the default screens; with the item
// model of the screen editor's field lists. No widgets here.

#include "config/cpumemory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::config {

inline constexpr int kLiczbaEkranow = 4;
inline constexpr int kPolNaEkranie = 30;
inline constexpr int kBajtowEkranow = kLiczbaEkranow * kPolNaEkranie; // 120, also the file
inline constexpr int kLiczbaWykresow = 64;        // flag per quantity index 0..63
inline constexpr int kWykresowNaLiscie = 57;      // the editor shows 0..56
inline constexpr int kAdresFlagWykresow = 0x248;
inline constexpr int kBajtowFlagWykresow = 8;
inline constexpr int kEkranWykresu = 4;
inline constexpr int kLiczbaList = 28;            // field lists of the editor
inline constexpr int kWierszyKolumny = 14;
inline constexpr int kWierszyEkranuWykresu = 6;
inline const QString kPlikDomyslnychEkranow = QStringLiteral("DefaultScreens.bin");

// Ekrany[s - 1][f - 1]: field f of screen s.
using TabelaEkranow = std::array<std::array<quint8, kPolNaEkranie>, kLiczbaEkranow>;
using WykresyWlaczone = std::array<quint8, kLiczbaWykresow>;

// The screens outlive the editor window: each opening reads the analyzer over
// them, so what a read does not reach keeps its earlier value.
struct StanEkranow {
    TabelaEkranow Ekrany{};
    WykresyWlaczone WykresWlaczony{};
    int WybranyWykres = 0;
};

inline StanEkranow stanEkranow;

// Back to the start values (tests call this between cases).
void ResetujEkrany();

// Address in bank 7 (and byte of the screen file) of field f of screen s.
int AdresPola(int ekran, int pole);
// Fields 7..14 and 22..30 of the graph screen are not used.
bool PoleNieuzywane(int ekran, int pole);
// Sets the unused fields of the graph screen to 255.
void WyczyscNieuzywanePola(TabelaEkranow& ekrany);

// The table in bank and file order, and back (as the bytes are, no rule).
QByteArray BajtyEkranow(const TabelaEkranow& ekrany);
TabelaEkranow EkranyZBajtow(const QByteArray& bajty); // needs 120 bytes

// Graph flags: quantity k is bit k mod 8 of byte k div 8. Only 0 and 1 are
// stored; any non-zero entry counts as on.
std::array<quint8, kBajtowFlagWykresow> FlagiWykresow(const WykresyWlaczone& wykresy);
WykresyWlaczone WykresyZFlag(const QByteArray& flagi); // needs 8 bytes

// Entries 0..56 to the default selection; 57..63 keep their values.
void UstawDomyslneWykresy(WykresyWlaczone& wykresy);

// The default screens shipped as DefaultScreens.bin, from the table in
// defaultscreens.cpp.
TabelaEkranow DomyslneEkrany();

// --- The editor's list model -------------------------------------------

// Lists 0 and 14 are the first rows of the two columns.
bool ListaPierwszegoWiersza(int lista);
// The field a list shows: list c shows field c + 1 (c <= 13), c + 2 after.
int PoleListy(int lista);
// The list showing a field, or -1 for fields 15 and 30.
int ListaPola(int pole);
// The items of a list: empty, ("Status",) "0 O2" .. "62 VOC".
QStringList PozycjeListy(bool pierwszyWiersz, bool ppmr);
// The item selected for a code: first row 1 for 64, n + 2 for a quantity;
// others n + 1; 0 for anything without an item.
int PozycjaKodu(bool pierwszyWiersz, int kod);
// The code of an item: 255 for the empty one (and anything out of range).
int KodPozycji(bool pierwszyWiersz, int pozycja);
// Entry k of the graph list: " [+] " or " [-] " and the quantity's item.
QString TekstWykresu(int k, bool wlaczony, bool ppmr);

// The Status rule after a choice in list c storing `kod`: which first-row
// list is switched off, and that its field is emptied as well, so the
// table holds what the window shows.
struct SkutekWyboru {
    int pole = 0;               // the field stored
    int wylaczonaLista = -1;    // 0 or 14, shown empty and disabled; -1 none
    int wyczyszczonePole = 0;   // field set to 255 with it (1 or 16); 0 none
};
// Stores the code of list c into screen `ekran` and applies the Status rule.
SkutekWyboru WybierzWLiscie(TabelaEkranow& ekrany, int ekran, int lista, int kod);

// --- Transfers ----------------------------------------------------------

// Four reads of two blocks of bank 7 (one per screen), one block of bank 18
// at 0x248, then the CPU's ppmr option. The first failed exchange stops it:
// what was read keeps its new value. True when all of it was read.
bool CzytajEkranyZAnalizatora();

struct WynikWysylkiEkranow {
    WynikZapisuCPU ekrany;                    // bank 7
    std::optional<WynikZapisuCPU> wykresy;    // bank 18; nullopt: never started
    bool zweryfikowany() const { return ekrany.zweryfikowany() && wykresy && wykresy->zweryfikowany(); }
};

// The unused graph-screen fields become 255, then the 120 fields go into
// bank 7 (no order 7) and the 8 graph bytes into bank 18 (order 7 before
// each), each bank read back. A write the link broke stops everything; no
// graph byte follows a broken screen write.
WynikWysylkiEkranow WyslijEkrany();

// One message naming the screens and fields (and graph bytes) that did not
// take, stopped the write, were not reached or not checked.
QString TekstNieudanejWysylki(const WynikWysylkiEkranow& wynik);

// --- Files --------------------------------------------------------------

// The first 120 bytes of a screen file, or the reason it cannot be used
// (missing, unreadable, shorter than 120 bytes).
struct OdczytPlikuEkranow {
    std::optional<QByteArray> bajty;
    QString powod;
};
OdczytPlikuEkranow CzytajPlikEkranow(const QString& sciezka);

// Loads a file into the table (the unused graph-screen fields empty). The
// file is read whole first: on failure the table stays untouched and the
// reason is returned.
std::optional<QString> OtworzPlikEkranow(const QString& sciezka);

// Writes the 120 bytes through a temporary file renamed at the end, so a
// failure leaves an earlier file as it was. The reason on failure.
std::optional<QString> ZapiszPlikEkranow(const QString& sciezka);

// The default file: the data folder's, or the program folder's when an
// older data folder lacks it.
QString SciezkaDomyslnychEkranow();

// Loads the default file and sets the default graph selection; on failure
// neither the table nor the selection changes.
std::optional<QString> WczytajDomyslneEkrany();

// "ResScreens " and the serial number last written to a module.
QString DomyslnaNazwaPlikuEkranow();

} // namespace vx::config
