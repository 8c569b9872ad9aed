/*
 * Turns the CPU's quantity codes into short names and list items, and refreshes the ppmr option
 * that decides how the relative names end. Only base names are stored; the mass and relative names
 * are built by index arithmetic on the gas table. The overloads without an option argument take it
 * from link::stan, so a successful CzytajOpcjePpmr changes what they return from then on.
 */
#include "config/quantities.h"

#include "config/state.h"
#include "link/orders.h"
#include "link/state.h"

#include <array>

namespace vx::config {

namespace {

constexpr std::array<const char*, 15> kGazy = {"O2",  "CO2", "CH4", "CO",  "NO",   "NO2",  "NOx", "SO2",
                                               "H2S", "H2",  "NH3", "Cl2", "HCl", "TOX1", "TOX2"};
constexpr int kPierwszyGazZWariantami = 3; // CO: O2, CO2 and CH4 have no mass or relative form

constexpr std::array<const char*, 24> kPozostale = {
    "Press", "PresAbs", "Tamb", "Tgas", "T1", "T2", "U1",       "U2", "U3", "U4", "SL", "SCo",
    "ETA",   "ETA1",    "Lam",  "Flow", "Hum", "Tint", "PumpFlow", "I1", "I2", "I3", "I4", "VOC"};

// The range starts must agree with the table sizes: 15 gases, then 15 - 3 = 12 mass forms up to
// 26, 12 relative forms up to 38 and 24 others up to 62. A name added to either table without
// moving the constants stops the build here.
static_assert(kPierwszaMasowa == int(kGazy.size()));
static_assert(kPierwszaWzgledna == kPierwszaMasowa + int(kGazy.size()) - kPierwszyGazZWariantami);
static_assert(kPierwszaPozostala == kPierwszaWzgledna + int(kGazy.size()) - kPierwszyGazZWariantami);
static_assert(kLiczbaWielkosci == kPierwszaPozostala + int(kPozostale.size()));

QString Nazwa(const char* tekst) { return QString::fromLatin1(tekst); }

} // namespace

bool JestWielkoscia(int indeks) { return indeks >= 0 && indeks < kLiczbaWielkosci; }

std::optional<QString> NazwaWielkosci(int indeks, bool ppmr)
{
    // The offset is 15 - 3 = 12, so index 15 takes gas 3 and gives "COm"; index 27 takes 27 - 27 +
    // 3, gas 3 again, and gives "COrel".
    const int przesuniecie = kPierwszaMasowa - kPierwszyGazZWariantami;
    if (indeks >= 0 && indeks < kPierwszaMasowa)
        return Nazwa(kGazy[indeks]);
    if (indeks >= kPierwszaMasowa && indeks < kPierwszaWzgledna)
        return Nazwa(kGazy[indeks - przesuniecie]) + QLatin1Char('m');
    if (indeks >= kPierwszaWzgledna && indeks < kPierwszaPozostala)
        return Nazwa(kGazy[indeks - kPierwszaWzgledna + kPierwszyGazZWariantami])
               + (ppmr ? QStringLiteral("ppmr") : QStringLiteral("rel"));
    if (indeks >= kPierwszaPozostala && indeks < kLiczbaWielkosci)
        return Nazwa(kPozostale[indeks - kPierwszaPozostala]);
    if (indeks == kWielkoscStatus)
        return QStringLiteral("Status");
    if (indeks == kWielkoscPusta)
        return QString();
    return std::nullopt;
}

std::optional<QString> NazwaWielkosci(int indeks) { return NazwaWielkosci(indeks, link::stan.gPpmrZamiastRel != 0); }

std::optional<QString> PozycjaListyWielkosci(int indeks, bool ppmr)
{
    const std::optional<QString> nazwa = NazwaWielkosci(indeks, ppmr);
    // Status and the empty field go out without an index in front; a code without a name stays
    // nullopt.
    if (!nazwa || !JestWielkoscia(indeks))
        return nazwa;
    return QString::number(indeks) + QLatin1Char(' ') + *nazwa;
}

std::optional<QString> PozycjaListyWielkosci(int indeks)
{
    return PozycjaListyWielkosci(indeks, link::stan.gPpmrZamiastRel != 0);
}

void CzytajOpcjePpmr(bool cichy)
{
    if (link::stan.gOffLine)
        return;
    const quint8 opcja = link::CzytajOpcjeCPU(cichy);
    // A failed read answers 0, which must not pass for the option switched off.
    if (link::OstatniaWymianaUdana() && !link::stan.gOffLine)
        link::stan.gPpmrZamiastRel = opcja;
}

} // namespace vx::config
