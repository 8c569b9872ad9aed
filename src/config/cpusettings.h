#pragma once
// ObszarNastawCPU, the CPU settings area: read from bank 18, written through
// bank 3 at the same address (the link speed in bank 18 itself). Each field
// once, with its address, width, encoding and the raw range accepted on
// save, and the codecs between what the settings window shows and the bytes.
// The codecs refuse a value that does not fit before anything is sent.

#include "config/cpumemory.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::config {

enum class PoleNastawCPU {
    NumerSeryjny,
    NOwNOx,
    CzasGrzaniaMin,
    CzasGrzaniaMax,
    PoziomSamogrzania,
    ParametrB0,
    CzasGrzania,
    TemperaturaDocelowa,
    LimitPlukaniaCO,
    ReakcjaVOC,
    CyklPelny,
    CyklPlukania,
    CyklPomiaru,
    TrybGrzania,
    PredkoscLacza,
};

enum class KodowanieNastawy {
    Tekst,       // one character per byte, code page 1250, first character first
    Bajt,        // the number
    Slowo,       // 16 bits unsigned, low byte first
    Offset16,    // value + 32768 in 16 bits
    KodCyklu,    // 1..24 hours; 25..80 minutes + 20
    KodTrybu,    // 0, 1, 2; any other value reads as 0
    KodPredkosci // 1 = 38400 baud, any other value 19200
};

struct OpisNastawyCPU {
    PoleNastawCPU pole;
    const char* zmienna;  // the system's variable holding it
    int adres;            // in bank 18 (and bank 3)
    int szerokosc;        // bytes
    KodowanieNastawy kodowanie;
    double skala;         // raw = shown value x skala (the CO limit's comes from bank 29)
    int minSurowa;        // raw range accepted on save (both included; text: none)
    int maksSurowa;
    int bankZapisu;
};

inline constexpr int kOffsetTemperatury = 32768;

inline constexpr std::array<OpisNastawyCPU, 15> kObszarNastawCPU = {{
    {PoleNastawCPU::NumerSeryjny, "gNumerSeryjnyAnalizatora", 0x196, 8, KodowanieNastawy::Tekst, 1, 0, 0, 3},
    {PoleNastawCPU::NOwNOx, "gCpuNOwNOx", 0x23F, 2, KodowanieNastawy::Slowo, 10, 500, 1000, 3},
    {PoleNastawCPU::CzasGrzaniaMin, "gCpuCzasGrzaniaMin", 0x245, 1, KodowanieNastawy::Bajt, 1, 0, 255, 3},
    {PoleNastawCPU::CzasGrzaniaMax, "gCpuCzasGrzaniaMax", 0x246, 1, KodowanieNastawy::Bajt, 1, 0, 255, 3},
    {PoleNastawCPU::PoziomSamogrzania, "gCpuPoziomSamogrzania", 0x247, 1, KodowanieNastawy::Bajt, 10, 0, 255, 3},
    {PoleNastawCPU::ParametrB0, "gCpuParametrB0", 0x2B0, 1, KodowanieNastawy::Bajt, 1, 0, 255, 3},
    {PoleNastawCPU::CzasGrzania, "gCpuCzasGrzania", 0x2B1, 1, KodowanieNastawy::Bajt, 1, 20, 180, 3},
    {PoleNastawCPU::TemperaturaDocelowa, "gCpuTemperaturaDocelowa", 0x2B2, 2, KodowanieNastawy::Offset16, 100,
     kOffsetTemperatury + 1000, kOffsetTemperatury + 5000, 3},
    {PoleNastawCPU::LimitPlukaniaCO, "gLimitPlukaniaCO", 0x2B4, 2, KodowanieNastawy::Slowo, 1, 0, 65535, 3},
    {PoleNastawCPU::ReakcjaVOC, "gCpuReakcjaVOC", 0x2C6, 2, KodowanieNastawy::Slowo, 1, 0, 65535, 3},
    {PoleNastawCPU::CyklPelny, "gCyklPelny", 0x2F0, 1, KodowanieNastawy::KodCyklu, 1, 1, 80, 3},
    {PoleNastawCPU::CyklPlukania, "gCyklPlukania", 0x2F1, 1, KodowanieNastawy::Bajt, 1, 1, 15, 3},
    {PoleNastawCPU::CyklPomiaru, "gCyklPomiaru", 0x2F2, 1, KodowanieNastawy::Bajt, 1, 1, 240, 3},
    {PoleNastawCPU::TrybGrzania, "Option1", 0x2F3, 1, KodowanieNastawy::KodTrybu, 1, 0, 2, 3},
    {PoleNastawCPU::PredkoscLacza, "Command10", 0x300, 1, KodowanieNastawy::KodPredkosci, 1, 0, 1, 18},
}};

const OpisNastawyCPU& OpisNastawy(PoleNastawCPU pole);
// The field's name in messages (the settings window's caption of it).
QString NazwaNastawy(PoleNastawCPU pole);

// The field's raw number from a block read from `adresBloku`; nullopt when
// the block does not hold all of its bytes. Texts: their bytes as a number
// make no sense, use TekstZBloku.
std::optional<quint32> SurowaZBloku(PoleNastawCPU pole, const QByteArray& blok, int adresBloku);
std::optional<QString> TekstZBloku(PoleNastawCPU pole, const QByteArray& blok, int adresBloku);

// The bytes that write a raw number into the field (its name on each), low
// byte first; nullopt when the number lies outside the field's accepted range.
std::optional<QList<BajtCPU>> BajtyNastawy(PoleNastawCPU pole, int surowa);

// --- Codecs, field by field --------------------------------------------

// Serial number: 8 characters. What is sent: the text trimmed, cut to 8
// characters or filled up to 8 with "_"; nullopt when a character has no byte.
QString NumerSeryjnyDoZapisu(const QString& tekst);
std::optional<QByteArray> BajtyNumeruSeryjnego(const QString& tekst);

// Share of NO in NOx, %: raw = value x 10, 16 bits unsigned (a high byte of
// 128 or more decodes like any other; always a value).
std::optional<double> NOwNOxZSurowej(quint8 lo, quint8 hi);
std::optional<int> SurowaNOwNOx(double procent); // 50.0..100.0 (single precision)

// A field edited as a whole number (heating times, PWM, heating time): the
// value rounded half to even must lie in min..max.
std::optional<int> SurowaCalkowita(double wartosc, int min, int max);

// Self-heating level, °C: raw = value x 10 (single precision), 0..25.5.
double PoziomSamogrzaniaZSurowej(quint8 surowa);
std::optional<int> SurowaPoziomuSamogrzania(double stopnie);

// Target temperature, °C: raw = whole(value x 100) + 32768, 10.00..50.00.
double TemperaturaDocelowaZSurowej(quint8 lo, quint8 hi);
std::optional<int> SurowaTemperaturyDocelowej(double stopnie);

// CO purging limit: raw = shown value x scale, the scale by the decimals code
// of bank 29 (1 -> 10, 2 -> 100, 3 -> 1000, 255 -> 0.1, any other -> 1).
double SkalaLimituCO(int kodDP);
// The shown text of a raw limit: "0", "0.0", "0.00", "0.000" by the code, the
// raw x 10 for 255, "???" for an unknown code.
QString TekstLimituCO(double surowa, int kodDP);
// The raw value of a shown limit (single precision, as the window keeps it).
double SurowaLimituCO(double pokazana, int kodDP);
// The word written: the shown value within 0..65536 / scale and its raw value
// rounded half to even within 0..65535 (65536 passes the range, but has no
// 16-bit form).
std::optional<int> SlowoLimituCO(double pokazana, int kodDP);
// Byte 6 of bank 29 block 0x060: 0 = ppm, any other value = %.
bool LimitCOWProcentach(quint8 bajtJednostki);

// Reaction of the VOC sensor on 1000 ppm NO: the value within 0..65536,
// rounded half to even within 0..65535.
std::optional<int> SurowaReakcjiVOC(double ppm);

// Full cycle time: t hours (1..24), or t minutes (5..60) when `minuty`.
struct CyklPelny {
    int czas = 0;
    bool minuty = false;
    bool operator==(const CyklPelny&) const = default;
};
CyklPelny DekodujCyklPelny(quint8 bajt);
std::optional<quint8> KodujCyklPelny(const CyklPelny& cykl);

// Purging and measurement minutes offered (1, 2, 3 and 1..10 in service mode only).
QList<int> CzasyPlukania(bool serwis);
QList<int> CzasyPomiaru(bool serwis);

// Initial heating mode.
enum class TrybGrzania : quint8 { Elastyczny = 0, StalySamogrzanie = 1, StalaTemperatura = 2 };
TrybGrzania DekodujTrybGrzania(quint8 bajt);

// Link speed byte 0x300 of bank 18: 1 = 38400 baud, any other 19200; the
// program writes 0 for 19200.
int PredkoscZBajtu(quint8 bajt);
quint8 BajtPredkosci(int baud);

// Temperature resolution, bank 21 address 0x007 bit 0: 1 = 0.1 °C.
inline constexpr int kAdresRozdzielczosci = 0x007;
bool RozdzielczoscDziesiatych(quint8 bajt);

// Bank 29 block 0x060: the CO limit's unit (byte 6) and decimals code (byte 8).
inline constexpr int kAdresBlokuLimituCO = 0x060;
inline constexpr int kBajtJednostkiCO = 6;
inline constexpr int kBajtDPLimituCO = 8;

// Bank 30 bytes 0..1: minutes to the end of the running cycle phase.
int PozostaleMinutyCyklu(const QByteArray& blokBanku30);

// What a save of the settings sends, validated already: raw values as the
// fields take them. The bytes come in the window's order; the heating mode
// decides which fields go (flexible: 20 bytes, self-heating level 23, target
// temperature 25), the last being the mode byte.
struct NastawyDoZapisu {
    int limitCO = 0;              // word
    int parametrB0 = 0;
    int temperaturaDocelowa = 0;  // raw, value + 32768
    int czasGrzania = 0;
    int reakcjaVOC = 0;
    int czasGrzaniaMin = 0;
    int czasGrzaniaMax = 0;
    int poziomSamogrzania = 0;
    int noWNOx = 0;
    QByteArray numerSeryjny;      // 8 bytes
    quint8 cyklPelny = 1;
    quint8 cyklPlukania = 5;
    quint8 cyklPomiaru = 15;
    TrybGrzania tryb = TrybGrzania::Elastyczny;
};
// nullopt when a value lies outside its field's range (nothing to send then).
std::optional<QList<BajtCPU>> BajtyZapisuNastaw(const NastawyDoZapisu& n);

} // namespace vx::config
