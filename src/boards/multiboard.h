#pragma once
// The multi-sensor board (module types 112..127) without widgets: its
// channels and type codes, the calibration frames of its buttons, the read
// of everything its window shows, the texts of its 2-s tick and of the
// order-4 status line with its log file, the manual calibration entry, the
// O2 sensor settings, the module baud rate and the O2 zero correction. Every
// write here is read back; the window shows what these return.

#include "boards/boardwindow.h"
#include "boards/channelblock.h"
#include "ircal/recording.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace vx::boards::multi {

inline const QString kNazwaOknaMulti = QStringLiteral("frmSensMulti");
inline const QString kNazwaOknaKorekcjiO2 = QStringLiteral("frmO2Correction");

inline constexpr int kKanaly = 10;
inline constexpr int kKanalAPress = 4;
inline constexpr int kKanalO2 = 5;
inline constexpr int kTox0 = 6;
inline constexpr int kTox1 = 7;
inline constexpr int kDrugiPunktAPress = 14; // RefSig(14), Text7(14), cmdKal(14)
inline constexpr quint8 kKanalWylaczony = 255;

// Board-wide cells.
inline constexpr int kKomorkaPredkosci = 0;   // b1: 0 = 19200, 1 = 38400
inline constexpr int kKomorkaZakresuO2 = 61;  // b0
inline constexpr int kKomorkaTypuO2 = 336;    // b0 type code, b1 sensor model
inline constexpr int kKomorkaZaokragleniaO2 = 348; // b1
inline constexpr int kKomorkaZeraO2 = 345;    // +9 of channel 5
inline constexpr int kAdresZer = 1400;        // RAM area 1, + 4 x channel
constexpr int AdresZera(int kanal) { return kAdresZer + 4 * kanal; }

// "THC0", "PTC0", ... "Tint".
QString NazwaKanalu(int kanal);

// KodTypuKanaluMulti: the code a channel gets when made active (Tox0/Tox1:
// their gas code).
quint8 KodTypuKanalu(int kanal, quint8 gazTox0, quint8 gazTox1);
// Check1: ticked for type bytes 1..254.
constexpr bool KanalAktywny(quint8 typ) { return typ >= 1 && typ <= 254; }

// --- enable rule ------------------------------------------------------------------

// UstalAktywnoscWFormie of both variants: the outline's rule, then the
// service-mode-only commands (factory save, serial number, O2 settings) and
// the toxic-channel settings buttons, which follow their channel's box.
struct AktywnoscMulti {
    bool odczyty = false;    // live boxes: exactly while the timer runs
    bool polecenia = false;  // order and dialog commands, channel boxes
    bool serwisowe = false;  // Command8, Command16, the O2 lists and btnO2Settings
    bool typGazu6 = false;   // CmdTypGazu(6)
    bool typGazu7 = false;   // CmdTypGazu(7)
    bool command4Anuluj = false;
};
AktywnoscMulti RegulaAktywnosciMulti(bool timerWlaczony, bool zajety, bool trybSerwisowy, bool check6, bool check7);

// --- calibration buttons ------------------------------------------------------------

struct KalibracjaPrzycisku {
    quint8 rozkaz = 6;   // 6, 7 or 8
    quint8 kanal = 0;    // channel byte of the frame
    int mnoznik = 1;     // reference scale
    int kanalKopii = 0;  // the block copied to the factory area afterwards
};
// cmdKal(indeks), indeks 0..9 or 14.
KalibracjaPrzycisku KalibracjaDla(int indeks);
// The frame for a reference already scaled (-32768..32767).
RamkaKanalu RamkaKalibracjiMulti(const KalibracjaPrzycisku& k, qint32 referencja);

// --- the board as read ----------------------------------------------------------------

struct OdczytMulti {
    std::optional<quint8> wersjaGlowna, wersjaPodrzedna;
    std::map<int, BajtyKomorki> komorki; // EEPROM cells read, by number
    std::array<std::optional<qint32>, kKanaly> zera{}; // RAM zeros [uV]
    std::optional<QString> numerSeryjny;
    bool kompletny = false;

    std::optional<BajtyKomorki> komorka(int nr) const;
};

// The 72 exchanges in the window's order; stops at the first one that
// failed (the transport has told the user), leaving the rest unread.
OdczytMulti CzytajPlyte();

// The number patterns of the boxes ("# ### ##0", ".0", ".00").
QString TekstZGrupami(double wartosc, int miejsca = 0);
// RefSig(indeks) of a channel's reference bytes (indeks 14: channel 4's second point).
QString TekstReferencji(int indeks, const BajtyKomorki& bajty);
// Decimals of a channel's reference: 0, 1 (channels 1..4) or 2 (O2).
int MiejscaReferencji(int kanal);
int MnoznikReferencji(int kanal);

// The baud-rate frame: a module wired straight to the PC whose major version is above 18.
constexpr bool RamkaPredkosciWidoczna(int adres, int wersjaGlowna) { return adres == 16 && wersjaGlowna > 18; }

// Lists of the O2 settings: the index to select, -1 for "---".
int IndeksTypuO2(quint8 bajt1);
int IndeksZakresuO2(quint8 bajt0);
int IndeksZaokragleniaO2(quint8 bajt1);
inline const QStringList kTypyO2{QStringLiteral("2FO"), QStringLiteral("5FO"), QStringLiteral("MOX-1"),
                                 QStringLiteral("MOX-6")};
inline const QStringList kZakresyO2{QStringLiteral("20.95%"), QStringLiteral("25%"), QStringLiteral("50%"),
                                    QStringLiteral("100%")};
inline const QStringList kZaokragleniaO2{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                                         QStringLiteral("10")};

// --- the tick ---------------------------------------------------------------------------

using BajtyOdpowiedzi = std::array<quint8, 6>; // reply bytes 1..6

struct OdczytKanalu {
    QString sygnal;  // txtSygnalWuV
    QString druga;   // Text2: order 1 bytes 4..5 - 32768
    QString wynik;   // txtWynik
    std::optional<QString> aux; // txtWynikAux (channels 0, 1, 2, 9)
};
OdczytKanalu DekodujKanal(int kanal, const BajtyOdpowiedzi& sygnal, const BajtyOdpowiedzi& wynik);
constexpr bool MaAux(int kanal) { return kanal == 0 || kanal == 1 || kanal == 2 || kanal == 9; }

// "Cal: c,   Zer: z (b2 b3 b4)" of order 4's reply bytes 1..4.
QString TekstStanuKalibracji(const BajtyOdpowiedzi& stan);

inline const QString kPlikBledowKalibracji = QStringLiteral("bledy_kalibracji.txt");
// Appends "#hh:mm:ss#,"S"" and CR LF to `katalog`/bledy_kalibracji.txt.
std::optional<ircal::BladPliku> DopiszStanKalibracji(const QString& katalog, const QTime& czas, const QString& stan);

// --- manual calibration entry -------------------------------------------------------------

struct WpisReczny {
    int kanal = 0;       // the channel the row belongs to
    QString pole;        // the box, e.g. "RefSig(4)"
    int komorka = 0;     // cell, or 1420 in the RAM
    bool sygnal = false; // 24-bit signal/zero, else 16-bit reference
    int mnoznik = 1;
    bool ram = false;    // read back from RAM area 1
};
// Every write of the entry in order.
QList<WpisReczny> PlanWpisuRecznego();
// The stored form of a box text (reference x scale + 32768, signal +
// 8388608); nullopt when not a number or outside the field.
std::optional<quint32> WartoscWpisu(const WpisReczny& wpis, const QString& tekst);

struct WynikWpisu {
    int kanalBledu = -1;        // the channel of the box refused ("Range Error, channel n")
    QList<int> niepotwierdzone; // channels written but not read back equal (or not written after a failed exchange)
    bool laczeZerwane = false;
};
// Converts and writes in order (orders 18, and 16 for the third byte of a
// signal), stops at the first box refused; then order 0 and every written
// cell read back. `tekst` gives a box's text by name.
WynikWpisu ZapiszWpisReczny(const std::function<QString(const QString&)>& tekst);

// --- O2 settings -------------------------------------------------------------------------------

struct NastawyO2 {
    int typ = 0;          // 0..3
    int zakres = 0;       // 0..3
    quint8 zaokraglenie = 1;
};
// nullopt unless both lists have a selection and the rounder is a whole number 0..255.
std::optional<NastawyO2> SprawdzNastawyO2(int indeksTypu, int indeksZakresu, const QString& zaokraglenie);
// Cell 336 b0-b1 (order 18), cell 61 (order 19), cell 348 b1 (order 16), order
// 0, then each read back. The names of the settings that did not take
// (empty: all verified); `laczeZerwane` when an exchange failed.
QStringList ZapiszNastawyO2(const NastawyO2& n, bool* laczeZerwane = nullptr);

// --- module baud rate ----------------------------------------------------------------------------

enum class WynikPredkosci { Zmieniona, PowrotDoStarej, BrakPolaczenia, NiezapisanaFlaga, LaczeZerwane };
// The baud change with its reconnect and messages; gUstawieniaPortu back to
// the old text when the flag did not take.
WynikPredkosci ZmienPredkoscModulu();

// --- O2 zero correction ------------------------------------------------------------------------------

inline constexpr double kStalaO2 = 2275;
// C from the typed concentration ("." or ","): % x 100.
std::optional<double> TlenWMieszance(const QString& tekst);
// Z = (2275 (S + z) - C (g + z)) / (2275 - C); nullopt for C = 2275.
std::optional<double> NoweZeroO2(double z, double g, double s, double c);
// Bytes 0..2 of Z + 8388608 rounded half to even; nullopt outside 0..0xFFFFFF.
std::optional<std::array<quint8, 3>> BajtyZeraO2(double noweZero);
// Writes bytes 0..1 (order 18) and 2 (order 16) of cell 345, then reads it
// back. True when both were answered and the cell holds the bytes.
bool ZapiszZeroO2(const std::array<quint8, 3>& bajty);

} // namespace vx::boards::multi
