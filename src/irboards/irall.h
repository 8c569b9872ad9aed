#pragma once
// The readout of all IR gas channels (frmSensIRAll) without its widgets:
// the finders of each row's board in the module table, the decoders of the
// replies, DPFormat, the CPU's heater area (bank 28) and the Recording.csv
// line. Each board is addressed by its own address from gModuly.

#include "ircal/recording.h"

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace vx::irboards {

inline constexpr int kLiczbaWierszyIR = 6;
inline constexpr int kBankGrzaniaCPU = 28;
inline constexpr quint8 kBrakModulu = 255;

// Row 0..5: its fixed gas name and the gas code (KodGazuIR) sought.
struct WierszGazuIR {
    const char* nazwa;
    quint8 kodGazu;
};
const std::array<WierszGazuIR, kLiczbaWierszyIR>& WierszeGazowIR();

// The board of a row: the lowest address 1..16 holding an IR board (type
// 16..31) with the row's gas code; 255 when none.
quint8 UstalKanalWiersza(int wiersz);
quint8 UstalKanalCO2();
quint8 UstalKanalCH4();
quint8 UstalKanalCO();
quint8 UstalKanalNO();
quint8 UstalKanalSO2();
quint8 UstalKanalNO2();
// The multi-sensor board (type 112..127): the highest address 16..0; 255 when none.
quint8 UstalKanalMulti();

// A normalised value by its decimal-point code: codes 1..3 append that many
// decimals (never divide), 255 shows the value x 10, any other none.
QString DPFormat(qint64 wartosc, quint8 kod);

// Texts of one row from the data bytes gOdp(0..7) of its three replies;
// nullopt (no reply) shows "---".
QString TekstSygnaluGlownego(const std::optional<QByteArray>& odp);     // order 1, channel 0, "0"
QString TekstSygnaluOdniesienia(const std::optional<QByteArray>& odp);  // order 1, channel 1, "###0" or "---"
QString TekstWynikuGazu(const std::optional<QByteArray>& odp);          // order 2: result, "0"
QString TekstZnormalizowany(const std::optional<QByteArray>& odp);      // order 2: DPFormat or "---"
// A multi-sensor temperature (order 2 of `kanal`): "---" for raw 0 or no
// reply; channel 9 in 0.01 degC ("0.00"), others in 0.1 degC ("0.0"); always
// with a full stop.
QString TekstTemperaturyMulti(const std::optional<QByteArray>& odp, int kanal);

// ObszarGrzaniaCPU: bank 28 from address 0.
struct ObszarGrzaniaCPU {
    double target = 0;      // degC
    double tprim = 0;       // degC
    quint8 grzalka = 0;
    bool zablokowana = false;  // flag bit 0
    bool wypelnione = false;   // flag bit 1
    double delta = 0;
};
// nullopt when fewer than 8 bytes came.
std::optional<ObszarGrzaniaCPU> DekodujObszarGrzania(const QByteArray& bajty);
inline constexpr double kMinTprim = -320.0;
// Texts of Text7 ("#0.00"), Text4 (Tprim, "---" at -320 and below), Text6, Text5.
QString TekstTarget(double v);
QString TekstTprim(double v);
QString TekstLiczbyZwyklej(double v);

// The "DiskWriteTick" setting as a count: the whole number the trimmed text
// starts with; 0 when it starts with none.
int LiczbaTikowZapisu(const QString& ustawienie);
// One step of the recording counter: true when the line is due now (the
// counter then starts again from 0).
bool ZapisNalezny(int& licznik, const QString& ustawienie);

// One row as shown: main, normalised, reference, result, unit.
using TekstyWiersza = std::array<QString, 5>;
// The header of 35 names.
QList<ircal::PozycjaListy> NaglowekOdczytuIR();
// A data line of 36 fields: time, the 30 row texts, the three temperatures,
// Tprim and the heater byte as numbers (empty when the heater area was not read).
QList<ircal::PozycjaListy> RekordOdczytuIR(const QTime& czas, const std::array<TekstyWiersza, kLiczbaWierszyIR>& wiersze,
                                           const std::array<QString, 3>& temperatury, std::optional<double> tprim,
                                           std::optional<quint8> grzalka);

// --- exchanges ------------------------------------------------------------------

// One module order with six parameter bytes to `adres` (silent unless told),
// the reply's data bytes gOdp(0..7); nullopt without a reply.
std::optional<QByteArray> RozkazDoModulu(quint8 adres, quint8 kod, quint8 p1, bool cichy = true);
// One reading pass over the module table, every wait silent: three orders to
// each row's board, three to the multi-sensor board, the heater block of the
// CPU; a row or board that is absent costs nothing. The callbacks see each
// row and temperature as it is read; `poKroku` runs after each row and after
// the first two temperatures.
struct WierszOdczytuIR {
    quint8 adres = kBrakModulu;
    QString glowny, znormalizowany, odniesienia, wynik; // Text1, Text3, Text30, Text10
};
struct PrzebiegOdczytuIR {
    std::array<WierszOdczytuIR, kLiczbaWierszyIR> wiersze{};
    quint8 multi = kBrakModulu;
    std::array<QString, 3> temperatury;   // Tgas, Tamb, Tint
    std::optional<ObszarGrzaniaCPU> grzanie;
    int rozkazy = 0;                      // orders sent
    int rozkazyPlyt = 0;                  // of them to the boards
    int odpowiedziPlyt = 0;               // board orders that got their reply

    // Boards were asked and not one gave a usable reply (silent, or every
    // reply answered another order): the link is lost, whatever the CPU did.
    bool bezOdpowiedziPlyt() const { return rozkazyPlyt > 0 && odpowiedziPlyt == 0; }
};
struct UslugiPrzebiegu {
    std::function<void(int wiersz, const WierszOdczytuIR&)> wiersz;
    std::function<void(int indeks, quint8 adres, const QString&)> temperatura;
    std::function<void()> poKroku;
    std::function<void()> przedGrzaniem; // after the temperatures, before the CPU
    // Asked before each row's board, each temperature and the CPU read: true
    // ends the pass there (nothing after it is read or handed on).
    std::function<bool()> przerwij;
};
PrzebiegOdczytuIR OdczytajPrzebiegIR(const UslugiPrzebiegu& uslugi = {});

// Cell 256 of `adres` (not silent): its unit and decimal-point bytes.
struct JednostkaDP {
    quint8 jednostka = 255;
    quint8 dp = 255;
};
std::optional<JednostkaDP> CzytajJednostkeDP(quint8 adres);

} // namespace vx::irboards
