/*
 * Maps the options of the IR parameter dialogs to device codes and writes them to EEPROM cells
 * with verification. Each writer passes through one of two helpers, for a 16-bit value or a single
 * byte, and both hand the outcome to PrzyjmijOdczyt, which copies the word read back from
 * link::stan.gSlowoEE into ircal::stan.nastawy. ZapiszUstawieniaDzielnika runs five writers in a
 * fixed sequence and stops at the first failure. The remaining functions are lookups and a unit
 * conversion without any exchange.
 */
#include "irboards/irparams.h"

#include "core/bytes.h"
#include "core/utils.h"
#include "ircal/state.h"
#include "link/orders.h"
#include "link/state.h"

#include <cmath>

namespace vx::irboards {

namespace {

constexpr int kKomorkaDzielnika = 15;
constexpr int kKomorkaRounderow = 16;
constexpr quint8 kIndeksJednostki = 2;
constexpr quint8 kIndeksDP = 3;

// Position of the first equal entry. Both sides are widened to qint64, so the int and quint8
// tables compare alike with any setting value.
template <std::size_t N, typename T>
std::optional<int> Opcja(const std::array<T, N>& opcje, qint64 wartosc)
{
    for (std::size_t i = 0; i < N; ++i)
        if (qint64(opcje[i]) == wartosc)
            return int(i);
    return std::nullopt;
}

// A 16-bit setting written as two bytes at `indeks` of its cell.
bool ZapiszDwaBajty(int komorka, quint8 indeks, int v, qint32& zmienna)
{
    // A value that does not fit two bytes is refused before any exchange, and the global stays as
    // it was.
    if (v < 0 || v > 65535)
        return false;
    const bool z = link::ZapiszIZweryfikujPolSlowaEE(komorka, indeks, core::MlodszyBajt(v), core::StarszyBajt(v));
    // The word read back holds cell byte n at index n + 1. For 1000 at index 0 the bytes 232 and 3
    // are written, and 232 + 256 * 3 gives 1000 again.
    return PrzyjmijOdczyt(z, [&](const auto& s) { zmienna = s[indeks + 1] + 256 * s[indeks + 2]; });
}

bool ZapiszBajtKomorki256(quint8 indeks, quint8 wartosc, quint8& zmienna)
{
    const bool z = link::ZapiszIZweryfikujBajtEE(kKomorkaTypuGazu, indeks, wartosc);
    return PrzyjmijOdczyt(z, [&](const auto& s) { zmienna = s[indeks + 1]; });
}

} // namespace

bool PrzyjmijOdczyt(bool zweryfikowany, const std::function<void(const std::array<quint8, 5>&)>& przyjmij)
{
    // A failed verification with a successful last exchange means the board answered with a
    // different value. That value is still taken over, so the globals show what the board holds,
    // while the caller gets false.
    if (zweryfikowany || link::OstatniaWymianaUdana())
        przyjmij(link::stan.gSlowoEE);
    return zweryfikowany;
}

// --- measured gas -------------------------------------------------------------

QString PodpisGazuIR(int indeks)
{
    if (indeks < 0 || indeks >= kLiczbaGazowIR)
        return QString();
    static const char* const kPodpisy[kLiczbaGazowIR] = {"CO", "CO2", "CH4", "NO", "SO2", "N2O", "NO2"};
    return QLatin1String(kPodpisy[indeks]);
}

// Expects an index of 0..6 and does not check it. Options 0..4 map to 4..8, so CH4 at index 2
// gives 6; OpcjaGazuIR is the inverse.
quint8 KodGazuOpcji(int indeks)
{
    if (indeks == 5)
        return 32;
    if (indeks == 6)
        return 33;
    return quint8(indeks + 4);
}

std::optional<int> OpcjaGazuIR(quint8 kod)
{
    if (kod >= 4 && kod <= 8)
        return kod - 4;
    if (kod == 32)
        return 5;
    if (kod == 33)
        return 6;
    return std::nullopt;
}

bool ZapiszTypGazuDoEEPROM(quint8 kod)
{
    return ZapiszBajtKomorki256(0, kod, ircal::stan.nastawy.gTypGazuIR);
}

// --- divider, rounders, unit, decimal point -----------------------------------

std::optional<int> OpcjaDzielnika(qint32 wartosc) { return Opcja(kOpcjeDzielnika, wartosc); }
std::optional<int> OpcjaRoundera(qint32 wartosc) { return Opcja(kOpcjeRoundera, wartosc); }
std::optional<int> OpcjaDP(quint8 kod) { return Opcja(kOpcjeDP, kod); }

std::optional<UstawienieDzielnika> BrakujacyWybor(const WyborDzielnika& w)
{
    using U = UstawienieDzielnika;
    // Checking order, not writing order: here the decimal point precedes the unit, while
    // ZapiszUstawieniaDzielnika writes the unit first. The pointers avoid copying the choices,
    // hence the double dereference in the loop.
    const std::pair<const std::optional<int>*, U> kolejnosc[] = {
        {&w.dzielnik, U::Dzielnik}, {&w.rounder, U::Rounder}, {&w.rounder1, U::Rounder1},
        {&w.dp, U::DP},             {&w.jednostka, U::Jednostka}};
    for (const auto& [wybor, u] : kolejnosc)
        if (!*wybor)
            return u;
    return std::nullopt;
}

const char* KluczBrakuWyboru(UstawienieDzielnika u)
{
    switch (u) {
    case UstawienieDzielnika::Dzielnik:
        return "TxtMsg_007";
    case UstawienieDzielnika::Rounder:
        return "TxtMsg_008";
    case UstawienieDzielnika::Rounder1:
        return "TxtMsg_009";
    case UstawienieDzielnika::DP:
        return "TxtMsg_010";
    case UstawienieDzielnika::Jednostka:
        // The unit shares the return after the switch, which also answers for a value outside the
        // enumeration.
        break;
    }
    return "TxtMsg_011";
}

QString NazwaUstawieniaDzielnika(UstawienieDzielnika u)
{
    switch (u) {
    case UstawienieDzielnika::Dzielnik:
        return QStringLiteral("Divider");
    case UstawienieDzielnika::Rounder:
        return QStringLiteral("Rounder");
    case UstawienieDzielnika::Rounder1:
        return QStringLiteral("Rounder1");
    case UstawienieDzielnika::DP:
        return QStringLiteral("DP");
    case UstawienieDzielnika::Jednostka:
        break;
    }
    return QStringLiteral("Unit");
}

bool ZapiszDividerDoEEPROM(int v) { return ZapiszDwaBajty(kKomorkaDzielnika, 0, v, ircal::stan.nastawy.gDzielnik); }
// The two rounders share cell 16, this one in bytes 0..1 and Rounder1 in bytes 2..3, so their
// indexes must not overlap.
bool ZapiszRounderDoEEPROM(int v) { return ZapiszDwaBajty(kKomorkaRounderow, 0, v, ircal::stan.nastawy.gRounder); }
bool ZapiszRounder1DoEEPROM(int v) { return ZapiszDwaBajty(kKomorkaRounderow, 2, v, ircal::stan.nastawy.gRounder1); }
// Unit and decimal point sit in bytes 2 and 3 of cell 256, whose byte 0 is the gas code.
bool ZapiszUnitDoEEPROM(quint8 u) { return ZapiszBajtKomorki256(kIndeksJednostki, u, ircal::stan.nastawy.gJednostkaIR); }
bool ZapiszDPDoEEPROM(quint8 d) { return ZapiszBajtKomorki256(kIndeksDP, d, ircal::stan.nastawy.gDP); }

std::optional<UstawienieDzielnika>
ZapiszUstawieniaDzielnika(const WyborDzielnika& w, const std::function<void(UstawienieDzielnika)>& poZapisie)
{
    using U = UstawienieDzielnika;
    // Must come before the chain, whose steps dereference the choices without testing them again;
    // an incomplete choice therefore writes nothing. Table indexes go through at(), which throws
    // when out of range, while the unit's index is itself the code written.
    if (BrakujacyWybor(w))
        return BrakujacyWybor(w);
    // Each value goes straight from the choice to its writer; the globals
    // change only from what the board reads back.
    const std::pair<U, std::function<bool()>> lancuch[] = {
        {U::Dzielnik, [&] { return ZapiszDividerDoEEPROM(kOpcjeDzielnika.at(std::size_t(*w.dzielnik))); }},
        {U::Rounder, [&] { return ZapiszRounderDoEEPROM(kOpcjeRoundera.at(std::size_t(*w.rounder))); }},
        {U::Rounder1, [&] { return ZapiszRounder1DoEEPROM(kOpcjeRoundera.at(std::size_t(*w.rounder1))); }},
        {U::Jednostka, [&] { return ZapiszUnitDoEEPROM(quint8(*w.jednostka)); }},
        {U::DP, [&] { return ZapiszDPDoEEPROM(kOpcjeDP.at(std::size_t(*w.dp))); }},
    };
    for (const auto& [u, zapisz] : lancuch) {
        const bool zapisany = zapisz();
        // Called before the result is tested, so the caller can also refresh the setting that
        // failed.
        if (poZapisie)
            poZapisie(u);
        // Earlier writes are not undone: if Rounder1 fails, divider and rounder are already
        // stored, and unit and decimal point are not attempted.
        if (!zapisany)
            return u;
    }
    return std::nullopt;
}

std::optional<QString> PrzeliczoneStezenie(const QString& stezenie, quint8 jednostka, const QString& etykieta)
{
    const auto liczba = core::LiczbaZTekstu(stezenie);
    // Infinity and NaN are refused along with text that is no number.
    if (!liczba || !std::isfinite(*liczba))
        return std::nullopt;
    double wynik = 0;
    // Unit and label must disagree for a conversion, so a label that already matches the unit
    // leaves the text alone. "0.05" under "%" with unit 0 becomes 500; 500 under "ppm" with unit 1
    // becomes 0.05.
    if (jednostka == 0 && etykieta == QLatin1String("%"))
        wynik = *liczba * 10000;
    else if (jednostka == 1 && etykieta == QLatin1String("ppm"))
        wynik = *liczba / 10000;
    else
        return std::nullopt;
    return core::TekstLiczbyRegionalny(wynik);
}

} // namespace vx::irboards
