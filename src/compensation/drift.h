#pragma once
// The thermal-drift tables of both IR generations (cells 416..437): the
// fields of the two windows as plain data, the cell codecs, the check of all
// 22 values before anything is sent, the read, the verified write and the
// temperature-correction flag of the newer board (cell 64 b2).
//
// Layout per table t (C0: t = 0 from cell 416, C1: t = 1 from cell 427):
//   reference  416 + 11t      b0..b3 = value (read as b0..b2)
//   signal i   417 + 11t + i  b0..b2 = value + 8388608, b3 = 0
//   point i    422 + 11t + i  b0..b1 = temperature x 100 + 32768,
//                             b2 = 0 used / 1 not used (read: any nonzero is
//                             unused), b3 = 0

#include "ircal/eemap.h"
#include "link/transport.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace vx::compensation {

using ircal::BajtyKomorki;

inline constexpr int kPierwszaKomorkaDryftu = ircal::kKomorkaDryftu;
inline constexpr int kLiczbaKomorekDryftu = 22;
inline constexpr int kLiczbaPunktowDryftu = 5;
inline constexpr int kKomorkaFlagiKorekcji = ircal::kKomorkaKorekcjaTemperatury;
inline constexpr quint8 kFlagaKorekcjiWl = 0x55;
inline constexpr quint8 kFlagaKorekcjiWyl = 0xFF;

inline constexpr double kMinTemperaturaDryftu = -20.0;
inline constexpr double kMaksTemperaturaDryftu = 70.0;
inline constexpr qint64 kMaksWzorzecDryftu = 16777215;
inline constexpr qint64 kMinSygnalDryftu = -8388608;
inline constexpr qint64 kMaksSygnalDryftu = 8388607;

// One table as its fields show it.
struct TabelaDryftu {
    QString wzorzec;                                  // txtWzorzecC0 / C1
    std::array<QString, kLiczbaPunktowDryftu> gaz;    // gasC0(i) / gasC1(i)
    std::array<QString, kLiczbaPunktowDryftu> temp;   // tempC0(i) / tempC1(i)
    std::array<bool, kLiczbaPunktowDryftu> uzyj{};    // chkUzyjC0(i) / chkUzyjC1(i)

    bool operator==(const TabelaDryftu&) const = default;
};

// Both tables: [0] C0, [1] C1.
using PolaDryftu = std::array<TabelaDryftu, 2>;
// The 22 cells, index = cell - 416.
using ObszarDryftu = std::array<BajtyKomorki, kLiczbaKomorekDryftu>;

int KomorkaWzorca(int tabela);
int KomorkaSygnalu(int tabela, int punkt);
int KomorkaTemperatury(int tabela, int punkt);
// The write order: 416, 427, 417..421, 428..432, 422..426, 433..437.
QList<int> KolejnoscZapisuDryftu();
// The control of a cell's field ("gasC1(3)").
QString NazwaPolaKomorki(int komorka);

// The captions a window shows over its tables' fields (the older window's
// design texts by default): beside the reference field, over the signal
// column and over the temperature column.
struct NaglowkiDryftu {
    QString wzorzec = QStringLiteral("Gaz");
    QString sygnal = QStringLiteral("Signal");
    QString temperatura = QStringLiteral("T [\u00B0C]");
};
// The field of a cell as the technician sees it: its table (the caption over
// it, "Table C1"), the point (the row's number 1..5) and the column's caption
// ("Table C1, point 4, Signal"); the reference field by its caption ("Table
// C0, Gaz"). The temperature cell, holding the use flag too, is named by its
// temperature.
QString OpisPolaKomorki(int komorka, const NaglowkiDryftu& naglowki = {});
// The caption over table 0 (C0) or 1 (C1).
QString NaglowekTabeliDryftu(int tabela);

// --- codecs -------------------------------------------------------------------

BajtyKomorki KodujWzorzec(qint64 wartosc);
BajtyKomorki KodujSygnal(qint64 wartosc);
// Temperature in hundredths rounded half to even, after the multiplication.
BajtyKomorki KodujTemperature(double stopnie, bool uzyty);

// The fields of one cell read; the others keep their texts.
void WpiszKomorke(PolaDryftu& pola, int komorka, const BajtyKomorki& b);
PolaDryftu PolaZObszaru(const ObszarDryftu& obszar);
// "#0.00" in the user's number format.
QString TekstTemperaturyDryftu(double stopnie);

// --- fields -------------------------------------------------------------------

// Default: signals 100000 / 300000, temperatures 10..50, nothing used,
// references 0 and 10000.
PolaDryftu DomyslnePolaDryftu();

// All ten temperatures are numbers within -20..70 (ticked or not).
bool TemperaturyPoprawne(const PolaDryftu& pola);

// The check before any exchange. `temperatury` false: a temperature failed
// (its own message); otherwise `pole` names the first other field that is not
// a number or lies outside its cell.
struct SprawdzeniePolDryftu {
    std::optional<ObszarDryftu> obszar; // set when every value passed
    bool temperatury = true;
    QString pole;     // its control
    int komorka = -1; // its cell
};
SprawdzeniePolDryftu SprawdzPolaDryftu(const PolaDryftu& pola);

// More than one point used in each table.
bool TabeleAktywne(const PolaDryftu& pola);

// What Capture copies from the caller's signal and temperature boxes: both
// texts as shown, or nothing when either shows no reading ("---", empty).
struct PrzechwyconyPunkt {
    QString sygnal;
    QString temperatura;
};
std::optional<PrzechwyconyPunkt> PrzechwycPunkt(const std::optional<QString>& sygnal,
                                               const std::optional<QString>& temperatura);

// --- exchanges with the selected module -----------------------------------------

// Cells 416..437 in ascending order; a cell without a reply reads 255 x 4
// and is listed. `cichy`: no time-out message (the older window's own read).
struct OdczytDryftu {
    ObszarDryftu obszar{};
    QList<int> bezOdpowiedzi;
};
OdczytDryftu CzytajDryft(bool cichy);
// `pola` with the fields of every answered cell of `odczyt`; a cell without a
// reply leaves its fields as they were (its 255s are no value to show).
PolaDryftu PolaZOdczytu(const OdczytDryftu& odczyt, PolaDryftu pola);

struct WynikZapisuDryftu {
    // Echo differs, or the write got no reply and the read-back does not
    // show the bytes either (an unanswered write read back equal took).
    QList<int> nieudane;
    QList<int> niezapisane;  // never sent (the write stopped before them)
    QList<int> rozne;        // read back with other bytes than written
    QList<int> bezOdczytu;   // no reply to their read-back
    OdczytDryftu odczyt;     // what the read-back brought
    link::ZebraneBledy bledy; // the transport's messages, counted

    bool zweryfikowany() const
    {
        return nieudane.isEmpty() && niezapisane.isEmpty() && rozne.isEmpty() && bezOdczytu.isEmpty();
    }
};

// The 22 whole-cell writes in their order (each checked by its echo), the
// empty order, then the read-back of all 22 cells compared with what was
// written. `przedZapisem` runs before each write with the cell;
// `stopNaBledzie` ends the writes at the first failed cell; a port that
// cannot be opened again ends them at once. Quiet: the transport's messages
// are counted into `bledy` for the one summary.
WynikZapisuDryftu ZapiszDryft(const ObszarDryftu& obszar, bool stopNaBledzie, bool cichyOdczyt,
                              const std::function<void(int komorka)>& przedZapisem = {});

// The failure message: "TxtMsg_019" and the cells with their fields as the
// window shows them.
QString TekstNieudanegoZapisuDryftu(const WynikZapisuDryftu& wynik, const NaglowkiDryftu& naglowki = {});
// The check's refusal: "TxtMsg_019" and the field that is not a number or
// lies outside its cell.
QString TekstOdmowyPolaDryftu(const SprawdzeniePolDryftu& sprawdzenie, const NaglowkiDryftu& naglowki = {});

// Cell 64: the flag on when b2 is 0x55; nullopt without a reply.
std::optional<bool> CzytajFlageKorekcji();
// b2 of cell 64 written (order 16), read back, then the empty order sent
// without waiting. True when the read-back holds the flag.
bool ZapiszFlageKorekcji(bool wlaczona);

} // namespace vx::compensation
