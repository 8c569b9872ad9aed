/*
 * Restarts the CPU and changes its temperature resolution, one byte parameter and the link speed,
 * talking to the CPU at address 0. The changes share one pattern: order 7, a byte written, then
 * memory read back, and success is judged by what it shows, not by the acknowledgement. Wymiana
 * sorts the single exchanges of the resolution and speed changes, while the parameter goes through
 * ZapiszPamiecCPU. link::stan.gOffLine is the shared sign of a lost link, and core::stan holds the
 * port settings and speed that a speed change works on.
 */
#include "config/cpucommands.h"

#include "config/banks.h"
#include "config/cpusettings.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/state.h"
#include "link/transport.h"

#include <cmath>

namespace vx::config {

namespace {

constexpr quint8 kAdresCPU = 0;
constexpr int kAdresParametruB0 = 0x2B0;
constexpr int kAdresPredkosci = 0x300;
constexpr quint8 kBajtRozdzielczosciBazowy = 254;
constexpr quint8 kBajtRozdzielczosciKoncowy = 255;

enum class Krok { Dobry, LaczeUtracone, Odmowa };

// One acknowledged CPU exchange: a lost link and a refused exchange (another
// one waiting) are told apart, the first having been reported already.
Krok Wymiana(quint8 kod, std::initializer_list<int> parametry)
{
    // gOffLine is tested before the result, so an exchange that failed because the link dropped
    // counts as LaczeUtracone, and Odmowa means the link still stands.
    const bool udana = link::WymianaRozkazu(kAdresCPU, kod, parametry, 1);
    if (link::stan.gOffLine)
        return Krok::LaczeUtracone;
    return udana ? Krok::Dobry : Krok::Odmowa;
}

QString TytulPredkosci() { return core::Tekst("frmSMul_001"); }

void NieMoznaZmienicPredkosci()
{
    core::MsgBox(QStringLiteral("Cannot change baudrate!"), core::Przyciski::OK, core::Ikona::Krytyczna,
                 TytulPredkosci());
}

} // namespace

void RestartCPU(bool szybki)
{
    link::WymianaRozkazu(kAdresCPU, link::kRozkazRestartu, {szybki ? 1 : 0, 0, 0, 0},
                         link::AdresBezposredni() ? 1 : 9);
}

WynikRozdzielczosci ZmienRozdzielczosc(bool obecnieDziesiatych)
{
    WynikRozdzielczosci w;
    // r is the wanted bit 0: 0 when tenths show now, 1 otherwise. The bytes sent are then 254 and
    // 255, or 255 and 255.
    const int r = obecnieDziesiatych ? 0 : 1;
    const int adres = kAdresRozdzielczosci;
    const auto pokazBlad = [&](const QString& co) {
        w.blad = core::Tekst("TxtMsg_015");
        if (!co.isEmpty())
            w.blad += QStringLiteral("\n\n") + co;
        core::MsgBox(w.blad, core::Przyciski::OK, core::Ikona::Krytyczna);
    };
    const int bajty[] = {kBajtRozdzielczosciBazowy + r, kBajtRozdzielczosciKoncowy};
    for (int bajt : bajty) {
        // Each byte gets its own order 7 straight before it. An early return leaves wyslano false;
        // if blad is empty too, the link was lost.
        const Krok k7 = Wymiana(link::kRozkazPrzedZapisem, {0, 0, 0, 0});
        if (k7 == Krok::LaczeUtracone)
            return w;
        if (k7 == Krok::Odmowa) {
            pokazBlad({});
            return w;
        }
        const Krok k = Wymiana(link::kRozkazZapisuBajtu, {kBankRozdzielczosci, adres & 0xFF, adres >> 8, bajt});
        if (k == Krok::LaczeUtracone)
            return w;
        if (k == Krok::Odmowa) {
            pokazBlad({});
            return w;
        }
    }
    // Set before the read-back: wyslano true with dziesiatych empty means the bytes went out but
    // the result is unknown.
    w.wyslano = true;
    // The CPU's acknowledgements say nothing: bit 0 read back tells what it shows now.
    const auto blok = CzytajObszarCPU(kBankRozdzielczosci, adres);
    if (!blok) {
        if (!link::stan.gOffLine)
            pokazBlad({});
        return w;
    }
    w.dziesiatych = RozdzielczoscDziesiatych(static_cast<quint8>(blok->at(0)));
    if (*w.dziesiatych != (r == 1)) {
        WynikZapisuCPU wynik;
        wynik.bank = kBankRozdzielczosci;
        wynik.rozne = {BajtCPU{adres, static_cast<quint8>(r), QStringLiteral("DP Temp"), 0x01}};
        pokazBlad(TekstNieudanegoZapisuCPU(wynik));
    }
    return w;
}

bool WyslijParametrB0(const QString& tekst)
{
    // Spaces round the number are dropped; 0 and 255 pass, while 256, -1 and 12.5 stop here with a
    // message and no write.
    const std::optional<double> v = core::LiczbaZTekstu(tekst.trimmed());
    // Only a whole number that fits the byte: anything else would be sent cut.
    if (!v || !std::isfinite(*v) || *v != std::floor(*v) || *v < 0 || *v > 255) {
        core::MsgBox(core::Tekst("TxtMsg_022"));
        return false;
    }
    const WynikZapisuCPU wynik = ZapiszPamiecCPU(
        kBankZapisuNastaw, {BajtCPU{kAdresParametruB0, static_cast<quint8>(*v), NazwaNastawy(PoleNastawCPU::ParametrB0)}});
    if (wynik.zweryfikowany())
        return true;
    core::MsgBox(TekstNieudanegoZapisuCPU(wynik), core::Przyciski::OK, core::Ikona::Krytyczna);
    return false;
}

WynikZmianyPredkosci ZmienPredkoscLacza(int tikiCzekania)
{
    // Kept because the fallback at the end reopens the port with these settings after the new
    // speed has failed.
    const QString stare = core::stan.gUstawieniaPortu;
    const auto przed = CzytajObszarCPU(kBankNastaw, kAdresPredkosci);
    if (!przed)
        return WynikZmianyPredkosci::LaczeUtracone;
    // Only a stored 38400 leads down to 19200; any other decoded speed leads up to 38400.
    const bool szybka = PredkoscZBajtu(static_cast<quint8>(przed->at(0))) == 38400;
    const int nowaPredkosc = szybka ? 19200 : 38400;
    const quint8 nowy = BajtPredkosci(nowaPredkosc);
    // The port goes on at its old speed until the restart: a change that
    // stops before it leaves the reply time-outs at that speed too.
    const int staraPredkosc = core::stan.gPredkosc;
    const auto niezmieniona = [staraPredkosc](WynikZmianyPredkosci w) {
        core::stan.gPredkosc = staraPredkosc;
        return w;
    };
    core::stan.gPredkosc = nowaPredkosc;
    // The || stops at the first failure, so the byte is not written unless order 7 was
    // acknowledged. A refused exchange is also returned as LaczeUtracone. Address 0x300 travels as
    // low byte 0 and high byte 3.
    if (Wymiana(link::kRozkazPrzedZapisem, {0, 0, 0, 0}) != Krok::Dobry
        || Wymiana(link::kRozkazZapisuBajtu, {kBankNastaw, kAdresPredkosci & 0xFF, kAdresPredkosci >> 8, nowy})
               != Krok::Dobry)
        return niezmieniona(WynikZmianyPredkosci::LaczeUtracone);
    const auto po = CzytajObszarCPU(kBankNastaw, kAdresPredkosci);
    if (!po)
        return niezmieniona(WynikZmianyPredkosci::LaczeUtracone);
    if (static_cast<quint8>(po->at(0)) != nowy) {
        NieMoznaZmienicPredkosci();
        return niezmieniona(WynikZmianyPredkosci::Niezgodny);
    }
    {
        // The restart goes to the CPU whatever the main window's slots say.
        link::PrzypietyAdres cpu(kAdresCPU);
        link::Rozkaz0(true);
    }
    link::Czekaj(tikiCzekania);
    link::Lacze& lacze = link::BiezaceLacze();
    if (lacze.PortOtwarty())
        lacze.ZamknijPort();
    link::Polacz();
    if (!link::stan.gOffLine) {
        core::MsgBox(QStringLiteral("Baudrate changed.\r\nNew baudrate: ") + core::stan.gUstawieniaPortu,
                     core::Przyciski::OK, core::Ikona::Informacja, TytulPredkosci());
        return WynikZmianyPredkosci::Zmieniona;
    }
    // Second attempt, with the old settings. If it connects, PowrotDoStarej is returned with no
    // message box from this function, so the caller learns of it only through the result.
    link::OtworzPort(stare);
    link::Polacz();
    if (link::stan.gOffLine) {
        NieMoznaZmienicPredkosci();
        return WynikZmianyPredkosci::BrakPolaczenia;
    }
    return WynikZmianyPredkosci::PowrotDoStarej;
}

} // namespace vx::config
