#pragma once
// The analog-output board and its configuration: the 16 output records in CPU
// bank 18 (source, options, Min, Max), the board's calibration words and range
// bytes in cells 6..25, the CPU's quantity descriptors and availability table,
// the source lists, the test frames and the two transfers. No widgets here.

#include "config/cpumemory.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <variant>

namespace vx::config {

inline constexpr int kLiczbaWyjsc = 16;
inline constexpr int kWyjscPradowych = 8;            // channels 0..7; 8..15 are voltage outputs
inline constexpr int kAdresRekordowWyjsc = 0x250;    // bank 18
inline constexpr int kBajtowRekorduWyjscia = 6;
inline constexpr int kBajtowRekordowWyjsc = kLiczbaWyjsc * kBajtowRekorduWyjscia; // 96
inline constexpr int kLiczbaOpisowWielkosci = 55;    // descriptors of quantities 0..54
inline constexpr int kAdresOpisowWielkosci = 0x1400; // bank 0, 32 bytes each
inline constexpr int kOdstepOpisowWielkosci = 32;
inline constexpr int kAdresDostepnosciZapas = 0x13CE; // bank 0, when bank 31 does not answer
inline constexpr int kDlugoscDostepnosci = 16;
inline constexpr int kKomorkaKalibracjiPradowych = 6;     // 6 + i: current channel i
inline constexpr int kKomorkaKalibracjiNapieciowych = 14; // 14 + i: voltage channel 8 + i
inline constexpr int kKomorkaZakresow = 22;               // 22 + n: ranges of channels 4n..4n + 3
inline constexpr int kLiczbaKomorekZakresow = 4;
inline constexpr int kZrodloWylaczone = 255;
inline constexpr int kZrodloNieznane = 64;
inline constexpr int kLiczbaZrodel = 62;             // names 0..61 (62, VOC, is no source)
inline constexpr int kMaksWartoscTestowa = 32767;
inline constexpr int kMaksUpDown = 4095;

// One output of TabelaWyjsc.
struct KanalWyjscia {
    quint8 zrodlo = kZrodloWylaczone;
    quint8 opcje = 0;
    int min = 0;          // stored value - 32768
    int max = 0;
    quint16 kalDolne = 0; // DAC word at the low calibration point
    quint16 kalGorne = 0; // at the high one
    quint8 zakres = 0;    // range byte as read

    bool operator==(const KanalWyjscia&) const = default;
};

// What the transfers fill: the outputs, and decimals and unit code of the
// quantities 0..54 (all others have no descriptor: 0 decimals, no unit).
struct DaneAnaOut {
    std::array<KanalWyjscia, kLiczbaWyjsc> kanaly{};
    std::array<quint8, 256> dziesietne{};
    std::array<QString, 256> jednostki{};
};

// --- Codecs ---------------------------------------------------------------

// "I0".."I7", "U0".."U7".
QString NazwaWyjscia(int kanal);

// F of a source: 10 for 1 decimal, 100 for 2, else 1.
int CzynnikSkali(int dziesietne);
// Decimals of a source: the descriptor's for 0..54, else 0.
int DziesietneZrodla(const DaneAnaOut& dane, int zrodlo);

// Entered Min or Max to its signed whole value (stored - 32768): times F,
// halves to even. nullopt when the stored value would leave 0..65535.
std::optional<int> SkalujGranice(double wartosc, int dziesietne);
// The text of a signed whole value: "#0.0" for 1 decimal, "#0.00" for 2, "#0".
QString TekstGranicy(int wartosc, int dziesietne);

// Options byte: 16 x purge choice + error choice.
quint8 OpcjeWyjscia(int plukanie, int blad);
// Purge choice 0..3 from the options; anything above 3 reads as 0.
int WyborPlukania(quint8 opcje);
int WyborBledu(quint8 opcje);

// The 6 record bytes of a channel and back (calibration and range stay).
// The limits must already fit (SkalujGranice).
std::array<quint8, kBajtowRekorduWyjscia> KodujRekordWyjscia(const KanalWyjscia& k);
void DekodujRekordWyjscia(const QByteArray& bajty, KanalWyjscia& k); // needs 6 bytes

// A calibration text: a number that is 0..65535 after rounding halves to even.
std::optional<quint16> SlowoKalibracji(const QString& tekst);

// Cell of the calibration words of a channel, and its four bytes.
int KomorkaKalibracji(int kanal);
std::array<quint8, 4> BajtyKalibracji(quint16 dolne, quint16 gorne);
// Cell 22 + n: byte k is 1 for a narrow range of channel 4n + k (non-zero reads as 1).
std::array<quint8, 4> BajtyZakresow(const std::array<bool, kLiczbaWyjsc>& waskie, int n);

// --- Source lists -----------------------------------------------------------

struct PozycjaZrodla {
    QString tekst;
    int kod = kZrodloWylaczone;
    bool operator==(const PozycjaZrodla&) const = default;
};

using DostepneWielkosci = std::array<bool, kDlugoscDostepnosci>;

// Bit 0 of each byte of the availability table.
DostepneWielkosci DostepnoscZBajtow(const QByteArray& bajty); // needs 16 bytes

// The name of a source code 0..61; empty otherwise.
QString NazwaZrodla(int kod, bool ppmr);
// The entries of a channel's source list, in their order.
QList<PozycjaZrodla> ListaZrodel(DostepneWielkosci dostepne, bool ppmr);

// Display code of a stored source: 255 off; 0..61 itself; every other code 64.
int KodWyswietlania(int zrodlo);
// "-OFF-", "--?--" or the source's name.
QString TekstKoduWyswietlania(int kod, bool ppmr);
// The list entry selected for a display code: 0 for 255, 1 for 64, the entry
// offering the code, else 1 (a code the list does not offer).
int WybranaPozycja(const QList<PozycjaZrodla>& lista, int kod);

// --- Board test order (order 10) --------------------------------------------

// [n, 1, v mod 256, (v div 256) or 0x80, 0, 0]; nullopt for a channel outside
// 0..15 or a value outside 0..32767.
std::optional<std::array<int, 6>> ParametryTestu(int kanal, int wartosc);
// The release: six zeros.
std::array<int, 6> ParametryZwolnienia();
// Sends one order 10 to the selected board and waits for its reply; true when
// the reply came.
bool WyslijRozkazTestu(const std::array<int, 6>& parametry);

// --- Transfers --------------------------------------------------------------

// Cells 14..21, 6..13, 22..25 of the board (its address pinned), the 96 record
// bytes of bank 18 and the 55 descriptors of bank 0. Each value is taken only
// from an exchange that succeeded; the first failure ends the read with false.
bool CzytajAnaOut(DaneAnaOut& dane);

// Bank 31 (silent), else bank 0 at 0x13CE (not silent); nullopt when neither answered.
std::optional<DostepneWielkosci> CzytajDostepnosc();

// The texts and choices of one output as the window holds them.
struct WejscieKanalu {
    QString kalDolne, kalGorne, min, max;
    bool waski = false;
    int plukanie = 0;
    int blad = 0;
};

// Which box is wrong.
enum class PoleWyjscia { KalDolne, KalGorne, Min, Max };
struct BladPola {
    int kanal = 0;
    PoleWyjscia pole = PoleWyjscia::KalDolne;
    bool operator==(const BladPola&) const = default;
};

// Everything a save writes, checked.
struct PlanZapisuAnaOut {
    std::array<std::array<quint8, 4>, kLiczbaKomorekZakresow> zakresy{};
    std::array<std::array<quint8, 4>, kLiczbaWyjsc> kalibracja{}; // by channel
    QByteArray rekordy;                                            // 96 bytes
};

// Checks every text in the order of the writes (calibration of 8..15, of
// 0..7, then Min and Max of 0..15) and builds the plan; the first bad box
// otherwise. Sources come from the table unchanged.
std::variant<PlanZapisuAnaOut, BladPola> PrzygotujZapisAnaOut(const DaneAnaOut& dane,
                                                             const std::array<WejscieKanalu, kLiczbaWyjsc>& wejscie);

struct WynikZapisuAnaOut {
    QList<int> komorkiNieudane;      // written but not read back as written
    QList<int> komorkiNieosiagniete; // never written (the link was lost)
    std::optional<WynikZapisuCPU> rekordy; // nullopt: never started
    link::ZebraneBledy bledy;

    bool zweryfikowany() const
    {
        return komorkiNieudane.isEmpty() && komorkiNieosiagniete.isEmpty() && rekordy && rekordy->zweryfikowany();
    }
};

// Range cells 22..25, calibration cells 14..21 then 6..13 (each through the
// verified whole-cell write, no empty order), then the 96 record bytes into
// bank 18, an order 7 before each, read back. A lost link stops it: the rest
// is not reached. The board's address is pinned for the whole transfer.
WynikZapisuAnaOut WyslijAnaOut(const PlanZapisuAnaOut& plan);

// The body of the failure message: the channels and fields that did not take
// or were not reached.
QString TekstNieudanegoZapisuAnaOut(const WynikZapisuAnaOut& wynik);

} // namespace vx::config
