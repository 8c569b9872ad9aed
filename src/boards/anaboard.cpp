/*
 * Reads and writes the board's cells through the shared state in link::stan: each order leaves its
 * reply there, and OstatniaWymianaUdana judges only the last exchange, so both must be consulted
 * before the next order goes out. CzytajPlyte gathers the whole board in one pass. A table typed
 * by hand goes through SprawdzTabele, which turns the texts into integers, and then ZapiszTabele,
 * which writes them and reads them back. The text and decoding functions send nothing.
 */
#include "boards/anaboard.h"

#include "boards/boardwindow.h"
#include "core/bytes.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/state.h"
#include "link/transport.h"

#include <cmath>

namespace vx::boards::ana {

namespace {

// Takes bytes 1..4 of the last EE word, so it means something only right after a cell read that
// was answered.
BajtyKomorki Komorka()
{
    const auto& s = link::stan.gSlowoEE;
    return {s[1], s[2], s[3], s[4]};
}

// Reads a cell; nullopt when the exchange failed.
std::optional<BajtyKomorki> Czytaj(int komorka)
{
    link::CzytajEE(komorka);
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    return Komorka();
}

} // namespace

AktywnoscAna RegulaAktywnosciAna(bool timerWlaczony, bool zajety)
{
    AktywnoscAna a;
    // The cast assigns just the inherited part of the rule; pasek is this window's own and is set
    // separately.
    static_cast<AktywnoscOkna&>(a) = RegulaAktywnosci(timerWlaczony, zajety);
    a.pasek = zajety;
    return a;
}

QString TekstReferencji(const BajtyKomorki& bajty)
{
    return core::FormatujZGrupamiDziesietne(DekodujPole(Pola::Referencja, bajty) / 100.0, 2);
}

QString TekstWartosci24(quint8 b0, quint8 b1, quint8 b2)
{
    return core::FormatujZGrupamiDziesietne(core::ZOffset24(b0, b1, b2), 0);
}

OdczytKanalu DekodujKanal(const BajtyOdpowiedzi& s, const BajtyOdpowiedzi& w)
{
    OdczytKanalu k;
    k.sygnal = QString::number(core::ZOffset24(s[0], s[1], s[2]));
    k.druga = QString::number(core::ZOffset16(s[3], s[4]));
    // Bytes 0, 0 would decode to -32768, shown as -327.68; that lowest value is given up to mean
    // "no result".
    k.wynik = w[0] == 0 && w[1] == 0 ? core::kBrakWartosci
                                     : core::TekstLiczbyRegionalny(core::ZOffset16(w[0], w[1]) / 100.0, 2);
    return k;
}

std::optional<QString> CzytajWartosc(int kanal)
{
    const quint8 adres = link::AdresModulu();
    const int a = AdresWartosci(kanal);
    // The address goes low byte first: channel 3 sits at 1412, sent as 132 and 5 (5 * 256 + 132).
    if (!link::WymianaRozkazu(adres, link::kRozkazOdczytuEE, {a % 256, a / 256, link::kObszarRAM, 0, 0, 0},
                              link::DlugoscOdpowiedziModulu(adres)))
        return std::nullopt;
    const auto& o = link::stan.gOdp;
    return TekstWartosci24(o[1], o[2], o[3]);
}

// Fields not reached stay nullopt, so a partial result is usable. With kompletny false,
// laczeZerwane tells a failed exchange from a stop asked for by `dalej`.
OdczytAna CzytajPlyte(const std::function<bool()>& dalej)
{
    OdczytAna o;
    const auto zerwane = [&o] {
        if (link::OstatniaWymianaUdana())
            return false;
        o.laczeZerwane = true;
        return true;
    };
    // An empty `dalej` never stops the read.
    const auto stop = [&dalej] { return dalej && !dalej(); };
    // A cell read; a failed exchange marks the read broken.
    const auto czytaj = [&o](int komorka) {
        const auto c = Czytaj(komorka);
        if (!c)
            o.laczeZerwane = true;
        return c;
    };
    link::CzytajIdentyfikacje();
    if (zerwane())
        return o;
    // Both version bytes are copied before the serial number is asked for, as gOdp holds just the
    // latest reply.
    o.wersjaGlowna = link::stan.gOdp[2];
    o.wersjaPodrzedna = link::stan.gOdp[3];
    const QString numer = link::CzytajNumerSeryjny();
    if (zerwane())
        return o;
    o.numerSeryjny = numer;
    for (int ch = 0; ch < kKanaly; ++ch) {
        KanalAna& k = o.kanaly[static_cast<std::size_t>(ch)];
        auto c = czytaj(KomorkaPola(ch, Pola::Stan));
        if (!c)
            return o;
        k.wlaczony = KanalWlaczony((*c)[0]);
        if (stop())
            return o;
        if (!(c = czytaj(KomorkaPola(ch, PolaBloku::Zakres))))
            return o;
        k.zakres = DekodujPole(PolaBloku::Zakres, *c);
        if (stop())
            return o;
        // No stop is asked for between the reference and its signal, so `dalej` cannot leave a
        // channel with one but not the other; a failed exchange still can.
        if (!(c = czytaj(KomorkaPola(ch, Pola::Referencja))))
            return o;
        k.referencja = TekstReferencji(*c);
        if (!(c = czytaj(KomorkaPola(ch, Pola::Sygnal))))
            return o;
        k.sygnal = TekstWartosci24((*c)[0], (*c)[1], (*c)[2]);
        if (stop())
            return o;
        const auto wartosc = CzytajWartosc(ch);
        // This read goes to RAM and bypasses `czytaj`, so the broken link has to be marked here.
        if (!wartosc) {
            o.laczeZerwane = true;
            return o;
        }
        k.wartosc = *wartosc;
        if (stop())
            return o;
        if (!(c = czytaj(KomorkaPola(ch, PolaBloku::CzasUsredniania))))
            return o;
        k.czas = (*c)[0];
    }
    o.kompletny = true;
    return o;
}

bool ZapiszStanKanalu(int kanal, bool wlaczony)
{
    return link::ZapiszIZweryfikujBajtEE(KomorkaPola(kanal, Pola::Stan), 0, BajtStanu(wlaczony));
}

std::optional<std::array<WpisTabeli, kKanaly>> SprawdzTabele(const std::array<QString, kKanaly>& referencje,
                                                             const std::array<QString, kKanaly>& sygnaly,
                                                             int* zlyKanal)
{
    std::array<WpisTabeli, kKanaly> tabela{};
    for (int ch = 0; ch < kKanaly; ++ch) {
        const auto i = static_cast<std::size_t>(ch);
        const auto referencja = ReferencjaKalibracji(referencje[i], 100);
        const auto sygnal = core::LiczbaZGrupami(sygnaly[i]);
        // Rounding comes before the range check, so 8388607.4 passes as 8388607. Unreadable and
        // infinite input both become NAN, which the test below refuses, and the later cast to
        // qint32 sees only values in range.
        const double s = sygnal && std::isfinite(*sygnal) ? core::ZaokraglijDoParzystej(*sygnal) : NAN;
        if (!referencja || !std::isfinite(s) || s < Pola::Sygnal.minimum || s > Pola::Sygnal.maksimum) {
            if (zlyKanal)
                *zlyKanal = ch;
            return std::nullopt;
        }
        tabela[i] = {*referencja, static_cast<qint32>(s)};
    }
    return tabela;
}

// Works in two passes, all writes and then all read-backs, so nothing is confirmed until the
// second. If a write to channel 3 fails, all eight channels are named, though channels 0..2 may
// already hold their new values.
WynikTabeli ZapiszTabele(const std::array<WpisTabeli, kKanaly>& tabela)
{
    WynikTabeli wynik;
    std::array<bool, kKanaly> potwierdzony{};
    // Appends to the list from the flags, so it must run once, as the last step of each way out.
    const auto koniec = [&] {
        for (int ch = 0; ch < kKanaly; ++ch)
            if (!potwierdzony[static_cast<std::size_t>(ch)])
                wynik.niepotwierdzone.append(ch);
        return wynik;
    };
    for (int ch = 0; ch < kKanaly; ++ch) {
        const WpisTabeli& w = tabela[static_cast<std::size_t>(ch)];
        const auto r = KodujPole(Pola::Referencja, w.referencja);
        const auto s = KodujPole(Pola::Sygnal, w.sygnal);
        if (!r || !s) // SprawdzTabele lets no such value through
            return koniec();
        // Each order is sent only if the one before it was answered, so the single check after the
        // three catches a failure of any of them. The signal's three bytes need a half-word and a
        // byte order.
        link::ZapiszPolSlowaEE(KomorkaPola(ch, Pola::Referencja), 0, (*r)[0], (*r)[1]);
        if (link::OstatniaWymianaUdana())
            link::ZapiszPolSlowaEE(KomorkaPola(ch, Pola::Sygnal), 0, (*s)[0], (*s)[1]);
        if (link::OstatniaWymianaUdana())
            link::ZapiszBajtEE(KomorkaPola(ch, Pola::Sygnal), 2, (*s)[2]);
        if (!link::OstatniaWymianaUdana()) {
            wynik.laczeZerwane = true;
            return koniec();
        }
    }
    link::Rozkaz0();
    if (!link::OstatniaWymianaUdana()) {
        wynik.laczeZerwane = true;
        return koniec();
    }
    for (int ch = 0; ch < kKanaly; ++ch) {
        const WpisTabeli& w = tabela[static_cast<std::size_t>(ch)];
        const auto r = Czytaj(KomorkaPola(ch, Pola::Referencja));
        // After a failed reference read the signal is not asked for; otherwise a later success
        // could hide the failure.
        const auto s = r ? Czytaj(KomorkaPola(ch, Pola::Sygnal)) : std::nullopt;
        if (!r || !s) {
            wynik.laczeZerwane = true;
            return koniec();
        }
        // A mismatch only leaves the flag false and the loop goes on, so the remaining channels
        // are still checked and laczeZerwane stays false.
        potwierdzony[static_cast<std::size_t>(ch)] = DekodujPole(Pola::Referencja, *r) == w.referencja
                                                     && DekodujPole(Pola::Sygnal, *s) == w.sygnal;
    }
    return koniec();
}

} // namespace vx::boards::ana
