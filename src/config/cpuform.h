#pragma once
// The logic of the CPU settings window: the save plan from what the window
// holds, the settings read in the window's order, the enable rules and the
// measurement-cycle timeline as plain numbers. The window only moves texts
// between its controls and these functions.

#include "config/cpumemory.h"
#include "config/cpusettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vx::config {

// --- Save ---------------------------------------------------------------

// What the window holds when Save is pressed: the field texts and choices.
struct PolaFormyCPU {
    QString Text1, Text2, Text7, Text9, Text10, Text8, Text4, Text6, Text11, Text12, Text3, txtFull;
    bool Check1 = false;   // full cycle in minutes
    int cboPurg = 5;       // number of the selected purge entry
    int cboMeas = 15;      // number of the selected measurement entry
    TrybGrzania tryb = TrybGrzania::Elastyczny;
    int DPLimituCO = 0;    // decimals code of the CO limit (bank 29)
};

struct PlanZapisuCPU {
    // Refusal: the message and whether it carries the critical icon (the CO
    // limit's). Empty when the values are good.
    QString komunikat;
    bool krytyczny = false;
    QString poleOdmowy;     // the control refused ("Text4"), for the focus
    QString numerPokazany;  // Text3 as it is sent
    quint8 cyklPelny = 0, cyklPlukania = 0, cyklPomiaru = 0;
    QList<BajtCPU> bajty;   // (address, byte) in the order written into bank 3

    bool odmowa() const { return !komunikat.isEmpty(); }
};

// Validation in the window's order, then the bytes by heating mode (20, 23
// or 25). A raw CO limit or VOC value of 65536 and more has no 16-bit form
// and is refused with the field's message; a serial character without a
// byte in the code page is refused with "TxtMsg_022".
PlanZapisuCPU PlanZapisuNastaw(const PolaFormyCPU& pola);

// "Check CO purging limit: 0..65536": Save's refusal of the CO limit.
QString TekstOdmowyLimituCO();
// Save's check of the CO limit's text (Text11) under a decimals code: a
// number within 0..65536 / scale whose raw value has a 16-bit form.
bool LimitCOPoprawny(const QString& tekst, int kodDP);

// Leaving the CO limit's box (Text11_LostFocus): a number is taken (the raw
// value = number x scale) and the box shows it again from the raw value; a
// text that is not a number leaves the raw value and the box as they are.
// Either way, a text Save would refuse carries Save's message, so the
// technician hears of it when leaving the box, not only at Save.
struct OpuszczenieLimituCO {
    double surowa = 0;            // gLimitPlukaniaCO afterwards
    std::optional<QString> tekst; // the box's new text; none: it keeps what was typed
    QString komunikat;            // empty when Save would take the text
};
OpuszczenieLimituCO OpuscLimitCO(const QString& tekst, double surowa, int kodDP);

// The fields (with their addresses) that did not take, from the verified
// write's outcome; empty when every byte read back as written.
QString TekstNieprzyjetychNastaw(const WynikZapisuCPU& wynik);

// --- Read ---------------------------------------------------------------

// One settings read in the window's order: each block is held once read;
// a failed read ends the sequence and leaves the later ones empty.
struct OdczytNastawCPU {
    std::optional<QByteArray> limitCO;    // bank 18 0x2B4
    std::optional<QByteArray> grzanie;    // 0x245
    std::optional<QByteArray> parametry;  // 0x2B0
    std::optional<QByteArray> voc;        // 0x2C6
    std::optional<QByteArray> tryb;       // 0x2F3
    std::optional<QByteArray> numer;      // 0x196
    std::optional<QByteArray> noWNOx;     // 0x23F
    std::optional<QByteArray> rozdzielczosc; // bank 21 0x007
    std::optional<quint8> stanCyklu;      // order 9 reply byte 5
    std::optional<QByteArray> cykl;       // 0x2F0
    std::optional<QByteArray> pozostaly;  // bank 30 0x000
    bool kompletny = false;
};
OdczytNastawCPU CzytajObszarNastawCPU();

// Bank 29 block 0x060: unit flag (byte 6) and decimals code (byte 8).
struct JednostkaLimituCO {
    int jednostka = 0;
    int dp = 0;
};
std::optional<JednostkaLimituCO> CzytajJednostkeLimituCO();

// The list search of the read: purge from the first entry on until the
// number matches, the last one staying selected when none does; measurement
// likewise, the first one selected when none does.
int IndeksPlukania(const QList<int>& lista, int minuty);
int IndeksPomiaru(const QList<int>& lista, int minuty);

// Text5 of a resolution bit.
QString TekstRozdzielczosci(bool dziesiatych);

// The serial number held in the CPU, as its 8 characters.
QString NumerSeryjnyZBloku(const QByteArray& blok);

// --- Enable rules ---------------------------------------------------------

struct AktywnoscFormyCPU {
    bool edycja = false;         // Text1.., OKButton, Command2, Command10, cmdRestart, ...
    bool edycjaSerwisowa = false; // Text3, Command1
    bool widoczneSerwisowe = false; // Text7, Command4, cmdFasReset
    QString podpisCommand3;
};
AktywnoscFormyCPU UstalAktywnosc(bool odpytywanie, bool serwis, bool zatrzymaj);

// Frames by device type, compared as text.
struct RamkiTypu {
    bool cykl = false;    // Frame4 and the timeline with its polling
    bool grzanie = false; // Frame1
};
RamkiTypu RamkiDlaTypu(const QString& typUrzadzenia);
bool TypZCyklem(const QString& typUrzadzenia);

// --- Timeline -----------------------------------------------------------

inline constexpr double kTwipyNaMinute = 5.6;
inline constexpr double kTwipyNaGodzine = 336;
inline constexpr double kSzerokoscDoby = 8064; // 24 hours
// One scale from twips to pixels (1440 twips per inch at 96 dpi).
inline constexpr double kTwipyNaPiksel = 15;
int Piksele(double twipy);

QString NazwaStanu(int kod);

struct WejscieOsi {
    double pelny = 0;      // txtFull
    double plukanie = 0;   // cboPurg
    double pomiar = 0;     // cboMeas
    int gCyklPelny = 0, gCyklPlukania = 0, gCyklPomiaru = 0;
    int stan = 0;          // gWersjaCPUBajt
    double pozostaly = 0;  // PozostalyCzas
    double lewa = 0;       // the full bar's left, twips
    double markerX = 0;    // where the marker stands now
    double szerokoscEtykiety = 0; // Label12's width, twips
    bool korektaCzasu = true; // the drawing adjusts the remaining time; the marker takes it as adjusted
};

struct GeometriaOsi {
    double szerokoscPelna = 0, szerokoscPlukania = 0, szerokoscPomiaru = 0;
    double lewaPomiaru = 0;
    bool ostrzezenie = false; // Label10 shown
    int X = 0;                // 16-bit signed
    double pozostaly = 0;     // after the adjustment
    double markerX = 0;       // unchanged for codes other than 1..4
    double lewaEtykiety = 0;  // Label12, clamped to the 24-hour frame
};
// The drawing, given numeric texts (the caller does nothing otherwise).
GeometriaOsi GeometriaCyklu(const WejscieOsi& w);

// Hour tick i (0..24) of a frame of left L and width W: its x.
double XGodziny(int i, double lewa, double szerokosc);

} // namespace vx::config
