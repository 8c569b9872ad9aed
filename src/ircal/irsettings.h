#pragma once
// The IR settings record and the settings read of both board generations.
// The read goes through a cell reader, so the device link plugs in as a thin
// adapter and tests use a fake board.

#include "ircal/eemap.h"

#include <QDate>
#include <QtGlobal>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vx::ircal {

// Which of the two calibration engines: the older board's window
// (frmSensIR2ch) or the module engine of the newer board (modCalibrationIR).
enum class Silnik { Okno, Modul };

struct NastawyIR {
    QDate gDataKalibracji;
    qint32 gDeltaPPM = 0;
    quint8 gWersjaModuluGlowna = 0;
    quint8 gWersjaModuluPodrzedna = 0;
    quint8 gTypGazuIR = 0;
    quint8 gJednostkaIR = 0; // 0 ppm, 1 %
    quint8 gDP = 0;          // 255 = tenfold
    qint32 gZeroShift = 0;
    qint32 gZeroGas = 0;
    qint32 gDzielnik = 0;
    qint32 gRounder = 0;
    qint32 gRounder1 = 0;
    qint32 gKorekcjaCO2 = 0;
    qint32 gKorekcjaCH4 = 0;
    qint32 gKorekcjaO2 = 0; // stored positive, shown negative
    std::array<quint8, kLiczbaKanalow> gCzasyUsredniania{};
    // Older board: the stored atmospheric pressure of cell 61 in 0.1 hPa
    // (frmSensIR2ch.CisnienieAtm).
    float CisnienieAtm = 0;

    // Newer board (module engine's read).
    qint32 gX2Odniesienia = 0; // reference X2 of the K1 correction
    qint32 gCisnienieAtm = 0;  // 0.1 hPa
    quint8 gKorekcjaCisnieniaWl = 0;
    bool gCisnienieZablokowane = false;
    quint8 gPotencjometr0 = 0;
    quint8 gPotencjometr1 = 0;
    qint32 gAmplituda0 = 0;
    qint32 gAmplituda1 = 0;
    qint32 gNastawaDAC = 0;
    quint8 gCzestotliwoscLampy = 0;
    quint8 gWypelnienieLampy = 0;
    quint8 gKodGazuKalibracyjnego = 0;

    bool operator==(const NastawyIR&) const = default;
};

// Firmware major and minor version from the identification order.
using WersjaModulu = std::pair<quint8, quint8>;

// Reads cells of the selected module. nullopt: the exchange failed (time-out,
// link offline).
class CzytnikKomorek {
public:
    virtual ~CzytnikKomorek() = default;
    virtual std::optional<BajtyKomorki> CzytajKomorke(int komorka) = 0;
    virtual std::optional<WersjaModulu> CzytajIdentyfikacje() = 0;
};

// Step of the identification inside the read sequence.
constexpr int kKrokIdentyfikacji = -1;

// Exchanges of an engine's settings read in their order: cell numbers, with
// kKrokIdentyfikacji where the identification order goes.
std::vector<int> SekwencjaNastawIR(Silnik silnik);

// What a settings read brought: the bytes of each cell and the version.
struct OdczytNastawIR {
    std::map<int, BajtyKomorki> komorki;
    std::optional<WersjaModulu> wersja;
};

// Decodes the read into the record: `baza` with every field of that engine's
// read replaced. nullopt when a cell of the sequence or the version is missing.
std::optional<NastawyIR> DekodujNastawyIR(Silnik silnik, const OdczytNastawIR& odczyt, NastawyIR baza);

// The settings read (CzytajNastawyIR of either engine): raises gZajety (the
// caller clears it), reads the sequence and fills the record. The first
// failed exchange ends it: the result is false, the record keeps its values
// and is marked as not read, so bytes of a silent board are never taken for
// its settings.
bool CzytajNastawyIR(Silnik silnik, CzytnikKomorek& czytnik);

} // namespace vx::ircal
