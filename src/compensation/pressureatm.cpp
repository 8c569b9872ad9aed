/*
 * Converts atmospheric pressure between typed or shown hPa and the module's offset value in tenths
 * of hPa. WpisCisnieniaAtm checks the text, and its p is what ZapiszCisnienieAtm expects, as the
 * write tests no range itself.
 */
#include "compensation/pressureatm.h"

#include "compensation/cells.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "irboards/irparams.h"
#include "link/ordercodes.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <cmath>

namespace vx::compensation {

QString TekstCisnieniaAtm(double dziesiateHpa) { return core::TekstLiczbyRegionalny(dziesiateHpa / 10.0, 1); }

std::optional<int> CzytajCisnienieAtmNaZywo() { return CzytajSlowoNaZywo(kAdresCisnieniaAtmRam, kObszarCisnieniaAtmRam); }

WpisCisnienia WpisCisnieniaAtm(const QString& tekst)
{
    WpisCisnienia w;
    const auto liczba = core::LiczbaZTekstu(tekst);
    if (tekst.trimmed().isEmpty() || !liczba || !std::isfinite(*liczba))
        return w;
    // The limits apply to the rounded tenths: 1013.25 gives 10132.5 and then 10132, while 499.96
    // gives 5000 and is accepted.
    const double p = core::ZaokraglijDoParzystej(*liczba * 10);
    if (p < kMinCisnienieAtm || p > kMaksCisnienieAtm) {
        w.stan = WpisCisnienia::Stan::PozaZakresem;
        return w;
    }
    w.stan = WpisCisnienia::Stan::Dobry;
    w.p = int(p);
    return w;
}

QString TekstZakresuCisnienia()
{
    return core::Tekst("frmSIR2_030") + QStringLiteral("\r\n") + core::Tekst("frmSIR2_031")
           + QStringLiteral(" 500 - 1200 hPa");
}

ZapisCisnienia ZapiszCisnienieAtm(int p)
{
    ZapisCisnienia z;
    const core::Bajty16 b = core::DoOffset16(p);
    // For p = 10132 the stored word is 42900, low byte 148 and high byte 167. The lambda decodes
    // the same two bytes from the read-back, at indexes 1 and 2.
    z.zweryfikowany = irboards::PrzyjmijOdczyt(
        link::ZapiszIZweryfikujSlowoEE(kKomorkaCisnieniaAtm, b.lo, b.hi, 0xFF, 0xFF, false),
        [&](const auto& s) { z.odczytane = core::ZOffset16(s[1], s[2]); });
    return z;
}

} // namespace vx::compensation
