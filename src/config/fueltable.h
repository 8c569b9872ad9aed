#pragma once
// The fuels database: the table "Fuels" of vexlor.db, the classes of fuel
// numbers, and the operations of the fuels window (free number, add, delete,
// edit, and the comparison that brings the analyzer's slots into line with
// the table). Every value is bound; every change runs in one transaction, so
// a failure leaves the table as it was.

#include "config/fuelrecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vx::core {
class Baza;
}

namespace vx::config {

inline const QString kTabelaPaliw = QStringLiteral("Fuels");
inline constexpr int kLiczbaKolumnPaliw = 12;
inline constexpr int kLiczbaLiczbPaliwa = 9; // "CO2max" .. "Eta bonus"
inline constexpr int kNumerPustegoSlotu = 255;
inline constexpr int kWierszeNaglowkaPaliw = 2; // grid row r shows record r - 2

// Column names in the table's (and the grid's) order.
const QStringList& KolumnyPaliw();

// One record of the table.
struct RekordPaliwaBazy {
    int FuelNo = 0;
    QString Name;
    // "CO2max", "HV", "A", "B", "Alpha", "O2ref", "Vss", "Vair", "Eta bonus".
    std::array<double, kLiczbaLiczbPaliwa> liczby{};
    bool Gaseous = false; // True = gaseous (the analyzer's 0)

    bool operator==(const RekordPaliwaBazy&) const = default;
};

// Number classes. They do not share one bound on purpose.
bool PaliwoEdytowalne(int nr);   // not below 10, 200..205 or 255
bool PaliwoUsuwalne(int nr);     // not below 6, not 255
bool PaliwoPrzypisywalne(int nr, int numerSlotu); // 10 or above and not the slot's own
int NumerSzukanyDlaSlotu(int numerSlotu);         // below 6 counts as the empty slot

struct KolorRgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const KolorRgb&) const = default;
};
// The class colour of a row; nullopt: the row keeps its colour.
std::optional<KolorRgb> KolorKlasyPaliwa(int nr);
// The colour of slot i (0..3) in the slot panel and on its grid row.
KolorRgb KolorSlotu(int slot);

// Grid rows and record positions.
inline int PozycjaWiersza(int wiersz) { return wiersz - kWierszeNaglowkaPaliw; }
inline int WierszPozycji(int pozycja) { return pozycja + kWierszeNaglowkaPaliw; }

// The two header rows, column 0 to 11: names and units.
const std::array<QString, kLiczbaKolumnPaliw>& NaglowkiPaliw();
const std::array<QString, kLiczbaKolumnPaliw>& JednostkiPaliw();

// Outcome of a table operation: the database's reason when it failed.
struct WynikBazyPaliw {
    bool ok = true;
    QString blad;
};

// Opens vexlor.db and creates "Fuels" with its template records when it is
// missing (one transaction); an existing table is kept as it is.
WynikBazyPaliw OtworzBazePaliw(core::Baza& baza);

// The records in "Fuel No" order.
WynikBazyPaliw CzytajPaliwaBazy(std::vector<RekordPaliwaBazy>& rekordy);

// The first number of 6..254 the table lacks, 255 when none (one query);
// nullopt when the query fails.
std::optional<int> SzukajWolnyNrPaliwa(core::Baza& baza);

// Brings gPaliwa into line with the table (the table wins) and adds a slot's
// fuel the table lacks under the slot's own number; `zmienione` tells whether
// a slot differed. A slot whose own number is already taken (a slot below 6
// with no record 255) adds nothing. On a failure neither the table nor
// gPaliwa changes and `zmienione` is left as it was.
WynikBazyPaliw CompareUserFuelsToBase(bool& zmienione);

// Adds a record with the first free number and the table's defaults.
struct WynikDodania {
    WynikBazyPaliw baza;
    int numer = -1;     // the number added
    bool brakWolnego = false; // 6..254 all taken: nothing added
};
WynikDodania DodajPaliwo();

// Deletes the numbers in order and stops at the first that cannot be deleted;
// the ones before stay deleted. A database failure deletes nothing.
struct WynikUsuwania {
    WynikBazyPaliw baza;
    int usuniete = 0;
    std::optional<int> chroniony; // the number the loop stopped at
};
WynikUsuwania UsunPaliwa(const std::vector<int>& numery);

// The edit panel as typed.
struct PolaEdycjiPaliwa {
    QString Name;
    std::array<QString, kLiczbaLiczbPaliwa> liczby;
    bool Gaseous = false;
};
// Checks the whole panel: numbers in the regional format or with a period,
// the name at most 20 characters of the code page, values the fuel record can
// hold at no finer a step than it stores. On failure `blednePole` names the
// first field that failed (the column name).
struct WynikSprawdzenia {
    std::optional<RekordPaliwaBazy> rekord;
    QString blednePole;
};
WynikSprawdzenia SprawdzEdycjePaliwa(int nr, const PolaEdycjiPaliwa& pola);

// Stores a checked record under its number in one bound update.
WynikBazyPaliw ZapiszEdycjePaliwa(const RekordPaliwaBazy& rekord);

// A record as a slot holds it, and a slot as a record.
PaliwoUzytkownika SlotZRekordu(const RekordPaliwaBazy& r);
RekordPaliwaBazy RekordZeSlotu(const PaliwoUzytkownika& p);

} // namespace vx::config
