#include "mainwindow/memorytools/backupops.h"

#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "mainwindow/memorytools/filenames.h"

namespace vx::mainwindow {

QString CzytajNumerSeryjnyModulu(int slot)
{
    if (!AdresModulowy(slot))
        return QStringLiteral("err");
    link::PrzypietyAdres przypiety(static_cast<quint8>(slot));
    link::CzytajEE(3);
    // A module that did not answer has no serial: its 255s would read as
    // 4294967295 and pair it with another silent module's backup.
    if (!link::OstatniaWymianaUdana())
        return QStringLiteral("err");
    const auto& s = link::stan.gSlowoEE;
    return TekstNumeruSeryjnegoModulu(s[1], s[2], s[3], s[4]);
}

WynikOdczytuObrazu CzytajKopieModulu(int slot, const QString& opis, ObrazEE& bufor)
{
    if (!AdresModulowy(slot))
        return {};
    link::PrzypietyAdres przypiety(static_cast<quint8>(slot));
    const QString poczatek = TekstStatusuCOM() + QStringLiteral(", ") + opis + QStringLiteral(", ")
                             + core::Tekst("frmRestoreFact_002");
    return CzytajObrazModulu(static_cast<quint8>(slot), bufor,
                             [&](int k) { return poczatek + QString::number(k); });
}

WynikZapisuObrazu PrzywrocObrazModulu(int slot, const QString& opis, const ObrazEE& obraz)
{
    FlagaZajety zajety;
    if (!AdresModulowy(slot)) {
        WynikZapisuObrazu odmowa;
        odmowa.przerwany = true;
        return odmowa;
    }
    link::PrzypietyAdres przypiety(static_cast<quint8>(slot));
    const QString poczatek = TekstStatusuCOM() + QStringLiteral(", ") + opis + QStringLiteral(", ")
                             + core::Tekst("frmRestoreFact_007");
    return ZapiszObrazDoModulu(static_cast<quint8>(slot), obraz,
                               [&](int k) { return poczatek + QString::number(k); });
}

} // namespace vx::mainwindow
