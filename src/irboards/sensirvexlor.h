#pragma once
// frmSensIR2ch_vexlor without its widgets: the enabling rules, the settings
// display texts, the calibration-gas list, the decoders and formatters of the
// 2-s reading, the thermostat table and the Recording.csv line. The window
// reads its controls, calls these and shows what they return.

#include "ircal/boardops.h"
#include "ircal/irsettings.h"
#include "ircal/recording.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

namespace vx::irboards {

using ircal::BajtyOdpowiedzi;
using ircal::TekstyKontrolek;

inline const QString kNazwaOknaVexlor = QStringLiteral("frmSensIR2ch_vexlor");

// --- enabling rules ---------------------------------------------------------

struct AktywnoscVexlor {
    QList<QPair<QString, bool>> kontrolki; // object name, enabled, in the window's order
    QString kluczCommand7;                 // caption key of start/stop
    QString przyciskEsc;                   // "Command7" while measuring, else "Command1"
};

// UstalAktywnoscWFormie: setting commands need service mode and a stopped
// measurement; Capture and the drift form need a running one; Close only
// while stopped.
AktywnoscVexlor UstalAktywnoscWFormie(bool trybSerwisowy, bool zajety);

// --- calibration gas (GazyKalibracyjne) -------------------------------------

// The six entries of the list; entry 0 is the gas the board measures (Text6).
QStringList GazyKalibracyjne(const QString& gazPlyty);
// 255 and every code up to 80 select 0, codes 81..85 select 1..5.
int IndeksGazuKalibracyjnego(int kod);
// 0 gives 255, 1..5 give 81..85.
int KodGazuKalibracyjnego(int indeks);

// --- settings display -------------------------------------------------------

// Label16: "(" zero shift x DeltaPPM / sum, one decimal, "ppm)"; "---" for a sum 0.
QString TekstLabel16(qint32 zeroShift, qint32 deltaPPM);
// Text25: the pressure in hPa with one decimal, or "Lock".
QString TekstCisnieniaVexlor(qint32 cisnienieDziesiate, bool zablokowane);
// The settings controls of the display; "---" in every one when the record
// does not hold the board's settings (a failed read).
TekstyKontrolek TekstyNastawVexlor(const ircal::NastawyIR& n, bool odczytane);

// --- decoders and formatters ------------------------------------------------

// Offset-binary values of bytes p, q, r (or p, q) of a reply, low byte first.
qint32 S24(quint8 p, quint8 q, quint8 r);
int S16(quint8 p, quint8 q);
int U16(quint8 p, quint8 q);

// A 24-bit signal as the boxes show it: "# ### ##0", or "---" for raw 0.
QString TekstSygnalu24(quint8 p, quint8 q, quint8 r);
// Text10: the result scaled and formatted by the decimal-point code.
QString TekstWyniku(int surowy, quint8 dp);
// Text14, Text22: a temperature in 0.01 degC as "0.00".
QString TekstTemperatury(int setne);
// Label6 and Text15.
QString JednostkaWyniku(quint8 jednostka);

// Change label: the number shown now minus the number shown before (none
// before counts as 0). `calkowite` converts both to 32-bit whole numbers
// first (Label19). nullopt when either text is not a number: the label then
// keeps its caption.
std::optional<QString> TekstZmiany(const QString& teraz, const std::optional<QString>& poprzedni, bool calkowite);

// Text23, Text24: dark red and bold at or below 200000, black otherwise and for "---".
bool SygnalOstrzegawczy(const QString& tekst);

// --- thermostat -------------------------------------------------------------

inline constexpr std::array<int, 5> kAdresyTermostatu{0, 6, 10, 29, 35};

// The eleven values of the board's heater thermostat, by their Recording.csv
// columns; nullopt until the address that gives it was read.
struct WartosciTermostatu {
    std::optional<QString> TargetTintX, SelfHeating;
    std::optional<int> KPA, KPB, KD, PowAVRTime;
    std::optional<QString> TargetTint;
    std::optional<int> PCorrection, DCorrection, HeaterPWM, BasePower;
};

// Stores the values of one address's six reply bytes.
void DekodujTermostat(int adres, const BajtyOdpowiedzi& b, WartosciTermostatu& t);

// --- recording --------------------------------------------------------------

QList<ircal::PozycjaListy> NaglowekPomiaruVexlor();
// X1 and X2 as numbers (0 when the text is not one; group blanks belong to
// the number), the concentration as a number turned back into text, unit,
// temperature, NTC1, NTC2, the eleven thermostat values and the time.
QList<ircal::PozycjaListy> RekordPomiaruVexlor(const QString& x1, const QString& x2, const QString& stezenie,
                                               const QString& jednostka, const QString& temperatura,
                                               const QString& ntc1, const QString& ntc2,
                                               const WartosciTermostatu& t, const QTime& czas);

} // namespace vx::irboards
