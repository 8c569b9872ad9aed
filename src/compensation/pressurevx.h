#pragma once
// Pressure compensation of the newer IR board without its widgets: the mode
// of cell 62 (b2 variant 0x55 "PC104" / 0xFF "sensor", b3 0xAA one point /
// 0x5A table), the one-point pressure (cell 62 b0-b1), and the 5x5 table:
//   160 + j      reference of column j  b0-b1 value x 10^d + 32768, b3 0 used / 255 not
//   165 + i      pressure of row i      b0-b1 0.1 hPa + 32768, b3 as above
//   170 + 5i + j reading                b0-b1 value x 10^d + 32768, b2 = b3 = 0
// On reading, any b3 other than 0 means not used.

#include "compensation/cells.h"
#include "compensation/pressureatm.h"
#include "link/cellcheck.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vx::compensation {

inline constexpr int kKomorkaTrybuCisnienia = 62;
inline constexpr int kKomorkaGazuOdniesienia = 160;
inline constexpr int kKomorkaCisnieniaOdniesienia = 165;
inline constexpr int kKomorkaOdczytuCisnienia = 170;
inline constexpr int kWymiarTabeliCisnienia = 5;
inline constexpr int kLiczbaOdczytowCisnienia = kWymiarTabeliCisnienia * kWymiarTabeliCisnienia;
inline constexpr quint8 kWariantPC104 = 0x55;
inline constexpr quint8 kWariantSensor = 0xFF;
inline constexpr quint8 kTrybJednegoPunktu = 0xAA;
inline constexpr quint8 kTrybTabeli = 0x5A;
inline constexpr quint8 kFlagaUzyty = 0;
inline constexpr quint8 kFlagaNieuzyty = 255;
// The newer board's live pressure: RAM area 2, address 24.
inline constexpr int kAdresCisnieniaVx = 24;
inline constexpr int kObszarCisnieniaVx = 2;
// Progress maxima: the read, the one-point save, the table save.
inline constexpr int kKrokiOdczytuTabeli = 26;
inline constexpr int kKrokiZapisuPunktu = 4;
inline constexpr int kKrokiZapisuTabeli = 31;

// --- mode ---------------------------------------------------------------------

// The four options: 0 "jednopunktowa (PC104)", 1 "jednopunktowa (sensor)",
// 2 "wielopunktowa (PC104)", 3 "wielopunktowa (sensor)".
struct BajtyTrybu {
    quint8 b2 = 0; // variant, also gKorekcjaCisnieniaWl
    quint8 b3 = 0; // mode
    bool jednopunktowy = false;
};
BajtyTrybu BajtyOpcjiCisnienia(int opcja);
QString PodpisOpcjiCisnienia(int opcja);
// The option shown for a variant: 0x55 gives 0 / 2, 0xFF and anything else 1 / 3.
int OpcjaCisnienia(quint8 wariant, bool jednopunktowy);
// b3 of cell 62: 0xAA true, 0x5A false, other values nothing (mode kept).
std::optional<bool> TrybZBajtu(quint8 b3);

// --- numbers ------------------------------------------------------------------

// Decimals of the board's result as this dialog takes them: a code above 4
// (the tenfold 255) counts as none. The shared code itself is left alone.
int DziesietneCisnienia(int kodDP);
// "0", "0.0" .. "0.0000".
QString FormatWartosciCisnienia(int d);
// A stored value (x 10^d) shown with d decimals in the user's format.
QString TekstWartosciTabeli(double przechowana, int d);

// --- the held table -----------------------------------------------------------

struct TabelaCisnienia {
    // [j][0] reference of column j as stored (x 10^d), [j][1] its b3
    std::array<std::array<double, 2>, kWymiarTabeliCisnienia> GazyOdniesienia{};
    // [i][0] pressure of row i in 0.1 hPa, [i][1] its b3
    std::array<std::array<double, 2>, kWymiarTabeliCisnienia> CisnieniaOdniesienia{};
    // [i][j] reading of row i, column j as stored (x 10^d)
    std::array<std::array<double, kWymiarTabeliCisnienia>, kWymiarTabeliCisnienia> Odczyty{};

    bool operator==(const TabelaCisnienia&) const = default;
};

// A cell of the table read into the held state (other cells are ignored).
void WpiszKomorkeCisnienia(TabelaCisnienia& t, int komorka, const BajtyKomorki& b);

// Readings that fall from one used row to the next used row (neighbouring
// indexes only) in a used column: indexes 5 x i + j of the later box.
std::vector<int> SpadajaceOdczyty(const TabelaCisnienia& t);

// --- the table as typed ----------------------------------------------------------

struct PolaTabeliCisnienia {
    std::array<QString, kWymiarTabeliCisnienia> txtRef;
    std::array<QString, kWymiarTabeliCisnienia> txtPress;
    std::array<QString, kLiczbaOdczytowCisnienia> txtSignal1;
    std::array<bool, kWymiarTabeliCisnienia> cbRefGasOnOff{};
    std::array<bool, kWymiarTabeliCisnienia> Check2{};
};

// The box that holds a value the board cannot store (not a number, or a word
// outside 0..65535), in the order the save would write them; nothing when
// every box can be stored.
std::optional<QString> NiezapisywalnePole(const PolaTabeliCisnienia& pola, int d);

// The sort of Save: one selection pass over k = 0..4, rows by the pressure,
// columns by the reference; a later position replaces the candidate only when
// strictly smaller. The texts of txtPress and txtRef move; each position
// keeps the index of its source row and column.
struct SortowanieTabeli {
    std::array<int, kWymiarTabeliCisnienia> wiersze{0, 1, 2, 3, 4};
    std::array<int, kWymiarTabeliCisnienia> kolumny{0, 1, 2, 3, 4};
    std::array<QString, kWymiarTabeliCisnienia> txtPress;
    std::array<QString, kWymiarTabeliCisnienia> txtRef;
};
// `krok` runs after each k (the progress).
SortowanieTabeli SortujTabeleCisnienia(const PolaTabeliCisnienia& pola, const std::function<void()>& krok = {});

// The writes of Save in their order: for each k the reference 160 + k, the
// pressure 165 + k and the readings 170 + 5k + j, flags and readings taken
// from the sources. The boxes must have passed NiezapisywalnePole.
struct ZapisKomorkiCisnienia {
    int komorka = 0;
    BajtyKomorki bajty{};
    QString pole; // the box it comes from
};
std::vector<ZapisKomorkiCisnienia> PlanZapisuTabeli(const PolaTabeliCisnienia& pola, const SortowanieTabeli& s, int d);

// --- the one-point value ------------------------------------------------------------

// The typed value (hPa) as Save takes it: WpisCisnieniaAtm (empty or not a
// number: nothing; 5000..12000 tenths).
inline WpisCisnienia WpisCisnieniaJednopunktowego(const QString& tekst) { return WpisCisnieniaAtm(tekst); }

// --- exchanges with the selected module ----------------------------------------------

// Cell 62, then for i = 0..4 cells 160 + i, 165 + i and 170 + 5i .. 174 + 5i.
// `krok` runs after cell 62 and after each reading cell (26 steps).
struct OdczytTabeliCisnienia {
    BajtyKomorki tryb{255, 255, 255, 255};
    TabelaCisnienia tabela;
    std::vector<int> bezOdpowiedzi; // cells (62 too) whose read got no reply
};
OdczytTabeliCisnienia CzytajTabeleCisnienia(const std::function<void()>& krok = {});
// The read taken into the held table: every answered cell's value; a cell
// without a reply keeps the value held before, and stays listed in
// `nieznane` (cells never read) when it was there.
// Cells 160..194: the references, the pressures and the readings.
std::vector<int> KomorkiTabeliCisnienia();
void PrzyjmijOdczytTabeli(TabelaCisnienia& tabela, std::vector<int>& nieznane, const OdczytTabeliCisnienia& odczyt);

// The mode: b2 and b3 of cell 62 (order 16 twice), order 0, then cell 62
// read back. True when every exchange went through and both bytes are there.
bool ZapiszTrybCisnienia(int opcja);

// The one-point pressure: b0-b1 of cell 62 (order 18), read back; the value
// read back whenever the read-back came.
ZapisCisnienia ZapiszCisnienieJednopunktowe(int p);

// The planned writes (order 19) each confirmed by its echo, stopping at the
// first that is not; `poZapisie` runs after each confirmed one. Then the
// cells an echo cannot prove are read back (the table's cells may hold the
// same bytes, so an echo alone could be an earlier cell's). Quiet: the transport's messages
// are counted for the one summary.
struct WynikZapisuTabeli {
    int zapisane = 0;          // cells confirmed by their echo
    std::optional<int> blad;   // index into the plan of the failed write
    link::WynikSprawdzenia odczyt; // the read-back at the end
    link::ZebraneBledy bledy;

    bool zweryfikowany() const { return !blad && odczyt.zgodne(); }
};
WynikZapisuTabeli ZapiszTabeleCisnienia(const std::vector<ZapisKomorkiCisnienia>& plan,
                                        const std::function<void(int indeks)>& poZapisie = {});

// The message of a cell that failed: txtFlashEE_008 and the cell with its box.
QString TekstBleduKomorkiCisnienia(int komorka, const QString& pole = QString());
// The one message of a table save that did not verify: the failed cell (if
// any), the cells the read-back found different or could not read, the link's counts.
QString TekstNieudanegoZapisuTabeli(const WynikZapisuTabeli& wynik, const std::vector<ZapisKomorkiCisnienia>& plan);

} // namespace vx::compensation
