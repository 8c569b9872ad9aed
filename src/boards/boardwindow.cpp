/*
 * Decides when a board window may read or give orders, and turns a channel action into a module
 * order with three parameter bytes. The Ramka builders only fill in a code and bytes; nothing goes
 * out until WyslijRamkeKanalu is called. ReferencjaKalibracji belongs before RamkaKalibracji,
 * which passes its value on unchecked.
 */
#include "boards/boardwindow.h"

#include "core/bytes.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/transport.h"

#include <cmath>

namespace vx::boards {

AktywnoscOkna RegulaAktywnosci(bool timerWlaczony, bool zajety)
{
    AktywnoscOkna a;
    a.odczyty = timerWlaczony;
    a.polecenia = !zajety;
    a.command4Anuluj = zajety;
    a.command4Stop = zajety;
    return a;
}

bool OdczytDozwolony(bool pracaOkna, bool wymianaCzeka) { return !pracaOkna && !wymianaCzeka; }

RamkaKanalu RamkaKalibracji(quint8 kanal, qint32 referencja)
{
    const core::Bajty16 b = core::DoOffset16(referencja);
    return {link::kRozkazKalibracji, {kanal, b.lo, b.hi}};
}

RamkaKanalu RamkaZerowania(quint8 kanal) { return {link::kRozkazZerowania, {kanal, 0x00, 0x80}}; }

RamkaKanalu RamkaUsuniecia(quint8 kanal) { return {link::kRozkazUsunieciaKalibracji, {kanal, 0, 0}}; }

bool WyslijRamkeKanalu(const RamkaKanalu& ramka)
{
    const quint8 adres = link::AdresModulu();
    return link::WymianaRozkazu(adres, ramka.kod, {ramka.parametry[0], ramka.parametry[1], ramka.parametry[2], 0, 0, 0},
                                link::DlugoscOdpowiedziModulu(adres));
}

std::optional<qint32> ReferencjaKalibracji(const QString& tekst, int mnoznik)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba)
        return std::nullopt;
    const double w = core::ZaokraglijDoParzystej(*liczba * mnoznik);
    // The limits are compared after rounding, so 32767.4 is accepted as 32767. NaN would pass both
    // comparisons, hence isfinite.
    if (!std::isfinite(w) || w < -32768 || w > 32767)
        return std::nullopt;
    return static_cast<qint32>(w);
}

} // namespace vx::boards
