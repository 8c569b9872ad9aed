#pragma once
// The IR parameter dialogs without their widgets: the measured gas
// (frmTypIR) and the divider, rounders, unit and decimal point
// (FrmDividerIR) of both IR board generations. Every write goes to the
// selected module and is verified (write, order 0, read-back); a global of
// the IR settings takes only a value read back from the board.

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace vx::irboards {

// Runs the outcome of a verified write of link/orders.h: `przyjmij` gets
// the cell read back (gSlowoEE) whenever the read-back came, even when it
// differs; a write whose read-back never came changes nothing.
bool PrzyjmijOdczyt(bool zweryfikowany, const std::function<void(const std::array<quint8, 5>&)>& przyjmij);

// --- measured gas -------------------------------------------------------------

constexpr int kLiczbaGazowIR = 7;
constexpr quint8 kBrakGazu = 255;
constexpr int kKomorkaTypuGazu = 256;

// Fixed caption of the option 0..6 ("CO" .. "NO2").
QString PodpisGazuIR(int indeks);
// Gas code the option writes: index + 4, 32 for N2O, 33 for NO2.
quint8 KodGazuOpcji(int indeks);
// The option of a gas code; nothing for 255 or a code not offered.
std::optional<int> OpcjaGazuIR(quint8 kod);
// Byte 0 of cell 256 := kod, verified; gTypGazuIR takes the byte read back.
// True only when every exchange went through and the byte equals `kod`.
bool ZapiszTypGazuDoEEPROM(quint8 kod);

// --- divider, rounders, unit, decimal point -----------------------------------

enum class UstawienieDzielnika { Dzielnik, Rounder, Rounder1, Jednostka, DP };
constexpr int kLiczbaUstawienDzielnika = 5;

inline constexpr std::array<int, 5> kOpcjeDzielnika = {1, 10, 100, 1000, 10000};
inline constexpr std::array<int, 6> kOpcjeRoundera = {1, 2, 5, 10, 50, 100};
// Decimal-point codes of Option3(0..4): "-1" stands for the tenfold code.
inline constexpr std::array<quint8, 5> kOpcjeDP = {255, 0, 1, 2, 3};

// The option whose caption's number equals the value; nothing otherwise.
std::optional<int> OpcjaDzielnika(qint32 wartosc);
std::optional<int> OpcjaRoundera(qint32 wartosc);
// The option of a decimal-point code; nothing for 4 or any code not offered.
std::optional<int> OpcjaDP(quint8 kod);

// The five choices of the dialog, as option indexes.
struct WyborDzielnika {
    std::optional<int> dzielnik, rounder, rounder1, dp, jednostka;
};
// The first group without a choice, in the order its message is checked
// (divider, rounder, rounder1, decimal point, unit); nothing when complete.
std::optional<UstawienieDzielnika> BrakujacyWybor(const WyborDzielnika& w);
// Key of the message of a group without a choice.
const char* KluczBrakuWyboru(UstawienieDzielnika u);
// Fixed caption of a setting's frame ("Divider", "Rounder", ...).
QString NazwaUstawieniaDzielnika(UstawienieDzielnika u);

// The five writers (write, order 0, read-back); each global takes only the
// value read back. True when every exchange went through and the value read
// back equals the value written.
bool ZapiszDividerDoEEPROM(int v);
bool ZapiszRounderDoEEPROM(int v);
bool ZapiszRounder1DoEEPROM(int v);
bool ZapiszUnitDoEEPROM(quint8 u);
bool ZapiszDPDoEEPROM(quint8 d);

// The chain of a complete choice: divider, rounder, rounder1, unit, decimal
// point, each only after the one before verified. `poZapisie` runs after each
// write, whatever its outcome, so the caller shows what was read back.
// Nothing on success, else the setting whose write failed.
std::optional<UstawienieDzielnika>
ZapiszUstawieniaDzielnika(const WyborDzielnika& w, const std::function<void(UstawienieDzielnika)>& poZapisie);

// The reference-gas concentration after a unit change: per cent to ppm when
// the unit read back is 0 and the label shows exactly "%", ppm to per cent
// when it is 1 and the label shows exactly "ppm"; nothing when the text is
// not a number or no conversion applies.
std::optional<QString> PrzeliczoneStezenie(const QString& stezenie, quint8 jednostka, const QString& etykieta);

} // namespace vx::irboards
