/*
 * Reads a module's serial number, copies its image into a caller's buffer, writes an image back,
 * and builds the closing message of a full backup. The slot operations first test the slot with
 * AdresModulowy, then create a PrzypietyAdres that lives until they return, and only then start
 * the transfer. The image transfers themselves are left to CzytajObrazModulu and
 * ZapiszObrazDoModulu, which receive a callback for the status text.
 */
#include "mainwindow/memorytools/backupops.h"

#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "mainwindow/memorytools/filenames.h"

namespace vx::mainwindow {

// A slot that is no module address and a failed read both give "err", so callers must not treat
// two equal "err" results as the same module.
QString CzytajNumerSeryjnyModulu(int slot)
{
    // Tested before the cast to quint8, which would turn slot 256 into 0.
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

WynikOdczytuObrazu CzytajKopieModulu(int slot, const QString& opis, ObrazEE& bufor, const PostepPracy& postep)
{
    // A refused slot returns a default result and leaves bufor untouched.
    if (!AdresModulowy(slot))
        return {};
    link::PrzypietyAdres przypiety(static_cast<quint8>(slot));
    const QString poczatek = TekstStatusuCOM() + QStringLiteral(", ") + opis + QStringLiteral(", ")
                             + core::Tekst("frmRestoreFact_002");
    // The callback ignores the stage and only appends the number k. It refers to the local
    // poczatek, so it must not be used after this function returns.
    return CzytajObrazModulu(
        static_cast<quint8>(slot), bufor, [&](EtapPracy, int k) { return poczatek + QString::number(k); }, {},
        postep);
}

WynikZapisuObrazu PrzywrocObrazModulu(int slot, const QString& opis, const ObrazEE& obraz,
                                      const PostepPracy& postep)
{
    // Created before the slot test and kept until return, so it covers the whole transfer and its
    // verification.
    FlagaZajety zajety;
    if (!AdresModulowy(slot)) {
        WynikZapisuObrazu odmowa;
        // Marks the refusal as an interrupted write, so that the caller can tell it from a
        // completed one.
        odmowa.przerwany = true;
        return odmowa;
    }
    link::PrzypietyAdres przypiety(static_cast<quint8>(slot));
    const QString poczatek = TekstStatusuCOM() + QStringLiteral(", ") + opis + QStringLiteral(", ");
    return ZapiszObrazDoModulu(
        static_cast<quint8>(slot), obraz,
        [&](EtapPracy etap, int k) {
            return poczatek
                   + (etap == EtapPracy::Weryfikacja ? core::Tekst("frmFla_014") : core::Tekst("frmRestoreFact_007"))
                   + QString::number(k);
        },
        postep);
}

QString TekstKopiiWszystkich(const QStringList& zapisane, const QStringList& niezapisane)
{
    // The opening depends only on whether anything was saved; a partial backup still opens with
    // frmRestoreFact_008. With both lists empty, frmRestoreFact_023 stands alone.
    QString tekst = core::Tekst(zapisane.isEmpty() ? "frmRestoreFact_023" : "frmRestoreFact_008");
    if (!zapisane.isEmpty())
        tekst += QStringLiteral("\n\n") + core::Tekst("frmRestoreFact_024") + QLatin1Char('\n') + zapisane.join(QLatin1Char('\n'));
    if (!niezapisane.isEmpty())
        tekst += QStringLiteral("\n\n") + core::Tekst("frmRestoreFact_025") + QLatin1Char('\n')
                 + niezapisane.join(QLatin1Char('\n'));
    return tekst;
}

} // namespace vx::mainwindow
