/*
 * Serves the board dialogs: typed text is turned into a whole number within the limits of its
 * field, and that number is written as a two-byte word to one settings cell. The parsing and
 * lookup helpers are free of device access; the three write methods all end in ZapiszSlowo. They
 * share the settings record in stan and the link's last cell word, which is read right after the
 * exchange it belongs to.
 */
#include "ircal/dialogops.h"

#include "core/bytes.h"
#include "core/codes.h"
#include "core/state.h"
#include "core/utils.h"
#include "ircal/boardops.h"
#include "ircal/eemap.h"
#include "ircal/state.h"
#include "link/orders.h"
#include "link/state.h"

#include <cmath>

namespace vx::ircal {

namespace {

// Two bytes at index 0 of the cell, verified; `wartosc` takes the value read
// back when the read-back came.
bool ZapiszSlowo(int komorka, int wartosc, bool rozkazPusty, qint32& zmienna)
{
    // A word has two bytes, so a larger or negative number is refused before any exchange and the
    // record stays as it was.
    if (wartosc < 0 || wartosc > 65535)
        return false;
    const bool zweryfikowany = link::ZapiszIZweryfikujPolSlowaEE(komorka, 0, core::MlodszyBajt(wartosc),
                                                                 core::StarszyBajt(wartosc), rozkazPusty);
    // A read-back that differs from the request still updates the record, because the record
    // follows the board. Bytes 44 and 1 give 44 + 256 = 300.
    if (zweryfikowany || link::OstatniaWymianaUdana()) {
        const auto& s = link::stan.gSlowoEE;
        zmienna = s[1] + 256 * s[2];
    }
    return zweryfikowany;
}

// A typed number rounded (halves to even) when it lies in 0..maks.
std::optional<int> Calkowita(std::optional<double> liczba, int maks)
{
    if (!liczba)
        return std::nullopt;
    // Rounding comes before the range test, so with a limit of 4000 an entry of 4000.5 becomes
    // 4000 and passes. The test also has to precede the cast, which is undefined for a double
    // outside int.
    const double v = core::ZaokraglijDoParzystej(*liczba);
    if (!std::isfinite(v) || v < 0 || v > maks)
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

// --- range ------------------------------------------------------------------

std::optional<int> DeltaPPMWgNrZakresu(int nr)
{
    static const int kKroki[kLiczbaZakresow] = {1, 2, 4, 8, 10, 20, 40, 80, 100, 200, 400, 800, 1000, 2000, 4000};
    if (nr < 1 || nr > kLiczbaZakresow)
        return std::nullopt;
    return kKroki[nr - 1];
}

QString PodpisZakresu(int indeks)
{
    if (indeks < 0 || indeks >= kLiczbaZakresow)
        return QString();
    return QString::fromLatin1(core::ZakresyIR().at(std::size_t(indeks)).nazwa);
}

std::optional<int> OpcjaZakresu(qint32 deltaPPM)
{
    // Range codes count from 1 and options from 0, so code 8 is option 7.
    const int kod = core::KodZakresu(deltaPPM);
    if (kod < 1 || kod > kLiczbaZakresow)
        return std::nullopt;
    return kod - 1;
}

QString PytanieOZakres(int indeks, qint32 deltaPPM)
{
    const QString podpis = PodpisZakresu(indeks);
    if (indeks + 1 == core::KodZakresu(deltaPPM))
        return core::Tekst("TxtMsg_093") + podpis + QLatin1Char('\n') + core::Tekst("TxtMsg_094");
    return core::Tekst("TxtMsg_089") + podpis + QLatin1Char('\n') + core::Tekst("TxtMsg_091");
}

bool ZapiszZakresDoEEPROM(int nr)
{
    const auto krok = DeltaPPMWgNrZakresu(nr);
    if (!krok)
        return false;
    return ZapiszSlowo(kKomorkaDeltaPPM, *krok, true, stan.nastawy.gDeltaPPM);
}

// --- zero shift and zero gas ------------------------------------------------

bool NowaSkalaZeroGasZapisu(int typModulu, quint8 wersjaGlowna, quint8 wersjaPodrzedna)
{
    return (typModulu >= 21 && typModulu <= 24) || wersjaGlowna > 20 || wersjaPodrzedna != 0;
}

std::optional<int> WpisZeroShift(const QString& tekst) { return Calkowita(core::LiczbaZTekstu(tekst), kMaksZeroShift); }

std::optional<int> WpisZeroGas(const QString& tekst, bool nowaSkala, quint8 dp)
{
    const auto liczba = core::LiczbaZTekstu(tekst);
    if (nowaSkala || !liczba)
        return Calkowita(liczba, kMaksZeroGasNowy);
    // Tenfold values (code 255) are stored divided by ten.
    const int d = WykladnikDP(dp);
    // The limit applies after scaling: with d = 2 an entry of 1.5 is stored as 150, and with d
    // below zero 3000 becomes 300.
    const double przeskalowana = d < 0 ? *liczba / 10.0 : *liczba * std::pow(10.0, d);
    return Calkowita(przeskalowana, kMaksZeroGasStary);
}

bool ZapiszZeroShiftDoEEPROM(int wartosc)
{
    return ZapiszSlowo(kKomorkaZeroShift, wartosc, false, stan.nastawy.gZeroShift);
}

bool ZapiszZeroGasDoEEPROM(int wartosc) { return ZapiszSlowo(kKomorkaZeroGas, wartosc, false, stan.nastawy.gZeroGas); }

// --- serial number ----------------------------------------------------------

std::optional<QString> PoleNumeruSeryjnego(const QString& nazwaOkna)
{
    static const std::pair<const char*, const char*> kOkna[] = {
        {"frmSensIR2ch", "Text13"}, {"frmSensIR2ch_vexlor", "Text13"}, {"frmSensMulti", "Text13"},
        {"frmSensElch", "Text13"},  {"frmSensTemp", "Text13"},         {"frmSensAna", "Text1"},
    };
    // The comparison is case-sensitive and covers the whole name.
    for (const auto& [okno, pole] : kOkna)
        if (nazwaOkna == QLatin1String(okno))
            return QString::fromLatin1(pole);
    return std::nullopt;
}

} // namespace vx::ircal
