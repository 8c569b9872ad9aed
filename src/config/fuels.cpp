/*
 * Moves the user fuels between stan.gPaliwa and the analyzer's memory. Reading replaces the shared
 * list only once the read is complete and every slot has been decoded; writing encodes the list as
 * it stands and sends it in one call. Both report success as a bool, and a failed write also shows
 * a message.
 */
#include "config/fuels.h"

#include "config/banks.h"
#include "config/fuelrecord.h"
#include "config/state.h"
#include "core/messages.h"
#include "core/state.h"

#include <QStringList>

namespace vx::config {

namespace {

constexpr int kBlokowOdczytuPaliw = 5;
constexpr int kBajtowOdczytuPaliw = kBlokowOdczytuPaliw * kDlugoscBlokuCPU;
constexpr int kBajtPomijany = kDlugoscRekorduPaliwa - 1; // written 0, never read

// The slots (by the analyzer's numbers) the bytes belong to, each once.
QStringList Sloty(const QList<BajtCPU>& bajty, const QStringList& pominiete = {})
{
    QStringList sloty;
    for (const BajtCPU& b : bajty) {
        // Whole-number division finds the slot: address 85 / 40 = 2, which is #12.
        const QString slot = NazwaSlotuPaliwa(b.adres / kDlugoscRekorduPaliwa);
        if (!sloty.contains(slot) && !pominiete.contains(slot))
            sloty.append(slot);
    }
    return sloty;
}

void DodajLinie(QString& tekst, const QString& etykieta, const QStringList& sloty)
{
    if (!sloty.isEmpty())
        tekst += QLatin1Char('\n') + etykieta + QLatin1Char(' ') + sloty.join(QStringLiteral(", "));
}

} // namespace

bool CzytajPaliwa()
{
    QList<ObszarCPU> obszary;
    // The step equals the bytes one request covers, so the areas follow each other without gap or
    // overlap.
    for (int adres = 0; adres < kDlugoscObszaruPaliw; adres += kBajtowOdczytuPaliw)
        obszary.append({kBankPaliw, adres, kBlokowOdczytuPaliw});
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
    // A partial read must stop here: DekodujRekordPaliwa takes missing bytes as 0 and would turn
    // them into plausible fuels.
    if (!odczyt.kompletny)
        return false;
    QByteArray obszar;
    for (const QByteArray& blok : odczyt.bloki)
        obszar += blok;
    std::array<PaliwoUzytkownika, kLiczbaPaliw> paliwa;
    for (int s = 0; s < kLiczbaPaliw; ++s)
        paliwa[s] = DekodujRekordPaliwa(obszar.mid(s * kDlugoscRekorduPaliwa, kDlugoscRekorduPaliwa));
    stan.gPaliwa = paliwa;
    return true;
}

bool ZapiszPaliwa()
{
    // Every slot encoded before the first frame: a value that has no bytes
    // must not leave the analyzer half old, half new.
    QList<BajtCPU> bajty;
    QStringList bledne;
    for (int s = 0; s < kLiczbaPaliw; ++s) {
        // Encoding stops at a slot's first bad field, so the message names one field per slot but
        // covers all failing slots.
        const KodowanyRekordPaliwa rekord = KodujRekordPaliwa(stan.gPaliwa[s]);
        if (!rekord.ok()) {
            bledne.append(NazwaSlotuPaliwa(s) + QStringLiteral(": ") + rekord.blednePole);
            continue;
        }
        // Slot 2 takes addresses 80..119. The last value is 0 for byte 39 alone and 0xFF for the
        // rest.
        for (int i = 0; i < kDlugoscRekorduPaliwa; ++i)
            bajty.append({s * kDlugoscRekorduPaliwa + i, static_cast<quint8>(rekord.bajty.at(i)), NazwaSlotuPaliwa(s),
                          quint8(i == kBajtPomijany ? 0 : 0xFF)});
    }
    if (!bledne.isEmpty()) {
        core::MsgBox(core::Tekst("TxtFuelRec_001") + QLatin1Char('\n') + bledne.join(QLatin1Char('\n')),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik);
        return false;
    }

    const WynikZapisuCPU wynik = ZapiszPamiecCPU(kBankPaliw, bajty);
    if (wynik.zweryfikowany())
        return true;
    core::MsgBox(TekstNieudanegoZapisuPaliw(wynik), core::Przyciski::OK);
    return false;
}

QString TekstNieudanegoZapisuPaliw(const WynikZapisuCPU& w)
{
    QString tekst = core::Tekst("TxtFuel_035");
    // A refusal takes the place of the slot lists and link errors below.
    if (!w.odmowa.isEmpty())
        return tekst + QLatin1Char('\n') + w.odmowa;
    // Each slot once, under the worst that happened to it.
    const QStringList rozne = Sloty(w.rozne);
    // The order of these lines sets the priority: a slot found in both w.rozne and w.nieudane is
    // listed under rozne alone, since each call skips the slots already named.
    const QStringList nieudane = Sloty(w.nieudane, rozne);
    const QStringList nieosiagniete = Sloty(w.nieosiagniete, rozne + nieudane);
    const QStringList niesprawdzone = Sloty(w.niesprawdzone, rozne + nieudane + nieosiagniete);
    DodajLinie(tekst, core::Tekst("TxtFuelRec_002"), rozne);
    DodajLinie(tekst, core::Tekst("TxtFuelRec_003"), nieudane);
    DodajLinie(tekst, core::Tekst("TxtFuelRec_004"), nieosiagniete);
    DodajLinie(tekst, core::Tekst("TxtFuelRec_005"), niesprawdzone);
    link::DodajBledyLacza(tekst, w.bledy);
    return tekst;
}

} // namespace vx::config
