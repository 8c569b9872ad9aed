/*
 * Polls the infrared gas boards, one multi-sensor board and the CPU over the link, and turns raw
 * reply bytes into display texts and recording fields. OdczytajPrzebiegIR drives a pass: it finds
 * each board in link::stan.gModuly, sends orders through RozkazDoModulu, which copies the reply
 * out of the shared link::stan.gOdp, and gives the copies to the text decoders. Results go into
 * the returned structure and, where set, to callbacks. The recording functions exchange nothing
 * with the boards; ZapisNalezny keeps its count in the caller's variable.
 */
#include "irboards/irall.h"

#include "config/cpumemory.h"
#include "core/bytes.h"
#include "core/utils.h"
#include "link/ordercodes.h"
#include "link/orders.h"
#include "link/state.h"

#include <cmath>

namespace vx::irboards {

namespace {

using ircal::PozycjaListy;

bool TypIR(quint8 typ) { return typ >= 16 && typ <= 31; }
bool TypMulti(quint8 typ) { return typ >= 112 && typ <= 127; }

// A byte beyond the end reads as 255, so a short reply still decodes to a number instead of
// reading out of bounds.
quint8 Bajt(const QByteArray& b, int i) { return i < b.size() ? quint8(b[i]) : quint8(255); }

// Low byte first, then the offset is taken off: bytes 1, 2, 0 make 1 + 512 = 513 before the
// subtraction.
qint64 Wartosc24(const QByteArray& b, int od)
{
    return qint64(Bajt(b, od)) + 256 * qint64(Bajt(b, od + 1)) + 65536 * qint64(Bajt(b, od + 2)) - core::kOffset24;
}

int Surowa16(const QByteArray& b, int od) { return Bajt(b, od) + 256 * Bajt(b, od + 1); }

} // namespace

const std::array<WierszGazuIR, kLiczbaWierszyIR>& WierszeGazowIR()
{
    // The order is binding: UstalKanalCO2 and its siblings use fixed row numbers, and the header
    // and records list the gases in this sequence.
    static const std::array<WierszGazuIR, kLiczbaWierszyIR> wiersze = {
        {{"CO2", 5}, {"CH4", 6}, {"CO", 4}, {"NO", 7}, {"SO2", 8}, {"NO2", 33}}};
    return wiersze;
}

quint8 UstalKanalWiersza(int wiersz)
{
    if (wiersz < 0 || wiersz >= kLiczbaWierszyIR)
        return kBrakModulu;
    const quint8 kod = WierszeGazowIR()[std::size_t(wiersz)].kodGazu;
    // Entry 0 is left out here, whereas UstalKanalMulti searches it too.
    for (int a = 1; a <= 16; ++a) {
        const auto& m = link::stan.gModuly[std::size_t(a)];
        if (TypIR(m[0]) && m[1] == kod)
            return quint8(a);
    }
    return kBrakModulu;
}

quint8 UstalKanalCO2() { return UstalKanalWiersza(0); }
quint8 UstalKanalCH4() { return UstalKanalWiersza(1); }
quint8 UstalKanalCO() { return UstalKanalWiersza(2); }
quint8 UstalKanalNO() { return UstalKanalWiersza(3); }
quint8 UstalKanalSO2() { return UstalKanalWiersza(4); }
quint8 UstalKanalNO2() { return UstalKanalWiersza(5); }

quint8 UstalKanalMulti()
{
    for (int a = 16; a >= 0; --a)
        if (TypMulti(link::stan.gModuly[std::size_t(a)][0]))
            return quint8(a);
    return kBrakModulu;
}

QString DPFormat(qint64 wartosc, quint8 kod)
{
    switch (kod) {
    case 1:
    case 2:
    case 3:
        // The code doubles as the number of decimals; the value itself is not scaled by it.
        return core::TekstLiczbyRegionalny(double(wartosc), kod);
    case 255:
        return QString::number(wartosc * 10);
    default:
        return QString::number(wartosc);
    }
}

QString TekstSygnaluGlownego(const std::optional<QByteArray>& odp)
{
    return odp ? QString::number(Wartosc24(*odp, 1)) : core::kBrakWartosci;
}

QString TekstSygnaluOdniesienia(const std::optional<QByteArray>& odp)
{
    if (!odp)
        return core::kBrakWartosci;
    const qint64 s = Wartosc24(*odp, 1);
    // Equality with the negative offset means the three raw bytes were all 0, which is shown as no
    // value. TekstSygnaluGlownego has no such case and prints the number.
    return s == -core::kOffset24 ? core::kBrakWartosci : QString::number(s);
}

QString TekstWynikuGazu(const std::optional<QByteArray>& odp)
{
    return odp ? QString::number(Surowa16(*odp, 1) - core::kOffset16) : core::kBrakWartosci;
}

QString TekstZnormalizowany(const std::optional<QByteArray>& odp)
{
    if (!odp)
        return core::kBrakWartosci;
    // One reply carries two values: TekstWynikuGazu uses bytes 1..2, this one bytes 3..5 with the
    // decimal-point code in byte 6.
    const qint64 n = Wartosc24(*odp, 3);
    return n == -core::kOffset24 ? core::kBrakWartosci : DPFormat(n, Bajt(*odp, 6));
}

QString TekstTemperaturyMulti(const std::optional<QByteArray>& odp, int kanal)
{
    if (!odp)
        return core::kBrakWartosci;
    // The raw word is tested before the offset comes off; afterwards a 0 would be a genuine
    // reading of zero degrees.
    const int surowa = Surowa16(*odp, 1);
    if (surowa == 0)
        return core::kBrakWartosci;
    const bool setne = kanal == 9;
    // A raw value 2534 above the offset gives 25.34 on channel 9 and 253.4 on the others.
    const double v = (surowa - core::kOffset16) / (setne ? 100.0 : 10.0);
    return QString::number(v, 'f', setne ? 2 : 1);
}

std::optional<ObszarGrzaniaCPU> DekodujObszarGrzania(const QByteArray& b)
{
    if (b.size() < 8)
        return std::nullopt;
    ObszarGrzaniaCPU o;
    o.target = (Surowa16(b, 0) - core::kOffset16) / 100.0;
    o.tprim = (Surowa16(b, 2) - core::kOffset16) / 100.0;
    o.grzalka = Bajt(b, 4);
    o.zablokowana = (Bajt(b, 5) & 0x01) != 0;
    o.wypelnione = (Bajt(b, 5) & 0x02) != 0;
    // Unlike the two temperatures, delta has no offset removed, so it cannot be negative.
    o.delta = Surowa16(b, 6) / 100.0;
    return o;
}

QString TekstTarget(double v) { return core::TekstLiczbyRegionalny(v, 2); }

QString TekstTprim(double v) { return v > kMinTprim ? TekstLiczbyZwyklej(v) : core::kBrakWartosci; }

QString TekstLiczbyZwyklej(double v) { return core::TekstLiczbyRegionalny(v); }

int LiczbaTikowZapisu(const QString& ustawienie)
{
    const double n = core::LiczbaZPoczatku(ustawienie.trimmed());
    // Written as a negation so that NaN also ends up as 0.
    if (!(n > 0))
        return 0;
    // The cap comes before the cast, since converting a double too large for int is undefined. A
    // parsed 2.7 counts as 2.
    return n >= 1e9 ? 1000000000 : int(std::floor(n));
}

bool ZapisNalezny(int& licznik, const QString& ustawienie)
{
    ++licznik;
    // With a setting of 3 the first two calls return false and the third returns true; 0 or 1
    // makes every call due.
    if (licznik < LiczbaTikowZapisu(ustawienie))
        return false;
    licznik = 0;
    return true;
}

// 1 time name, 6 x 5 row names and 4 temperatures make 35. The sequence must match
// RekordOdczytuIR, whose extra last field, the heater byte, has no name here.
QList<PozycjaListy> NaglowekOdczytuIR()
{
    QStringList nazwy{QStringLiteral("Time")};
    for (const WierszGazuIR& w : WierszeGazowIR()) {
        const QString gaz = QLatin1String(w.nazwa);
        nazwy << gaz + QStringLiteral(" [uV]") << gaz + QStringLiteral(" norm.") << gaz + QStringLiteral(" ref.") << gaz
              << QStringLiteral("Unit");
    }
    nazwy << QStringLiteral("Tgas") << QStringLiteral("Tamb") << QStringLiteral("Tint") << QStringLiteral("Tprim");
    return ircal::NaglowekListy(nazwy);
}

QList<PozycjaListy> RekordOdczytuIR(const QTime& czas, const std::array<TekstyWiersza, kLiczbaWierszyIR>& wiersze,
                                    const std::array<QString, 3>& temperatury, std::optional<double> tprim,
                                    std::optional<quint8> grzalka)
{
    QList<PozycjaListy> r{PozycjaListy::Tekst(czas.toString(QStringLiteral("hh:mm:ss")))};
    for (const TekstyWiersza& w : wiersze)
        for (const QString& t : w)
            r.append(PozycjaListy::Tekst(t));
    for (const QString& t : temperatury)
        r.append(PozycjaListy::Tekst(t));
    r.append(PozycjaListy::LiczbaLubPusta(tprim));
    // The byte is widened to a number by hand, and a missing one stays an empty field rather than
    // becoming 0.
    r.append(PozycjaListy::LiczbaLubPusta(grzalka ? std::optional<double>(*grzalka) : std::nullopt));
    return r;
}

std::optional<QByteArray> RozkazDoModulu(quint8 adres, quint8 kod, quint8 p1, bool cichy)
{
    if (!link::WymianaRozkazu(adres, kod, {p1, 0, 0, 0, 0, 0}, link::DlugoscOdpowiedziModulu(adres), cichy))
        return std::nullopt;
    // The copy keeps this reply usable after later exchanges: OdczytajPrzebiegIR sends three
    // orders before it decodes the first.
    QByteArray b;
    for (const quint8 x : link::stan.gOdp)
        b.append(char(x));
    return b;
}

PrzebiegOdczytuIR OdczytajPrzebiegIR(const UslugiPrzebiegu& u)
{
    PrzebiegOdczytuIR p;
    const auto krok = [&u] {
        if (u.poKroku)
            u.poKroku();
    };
    const auto przerwany = [&u] { return u.przerwij && u.przerwij(); };
    for (int w = 0; w < kLiczbaWierszyIR; ++w) {
        // Stopping returns what was gathered so far; rows not reached keep address 255 and empty
        // texts, not the "no value" text.
        if (przerwany())
            return p;
        WierszOdczytuIR& r = p.wiersze[std::size_t(w)];
        r.adres = UstalKanalWiersza(w);
        // An absent board sends nothing and raises no counter, yet the callbacks below still run
        // for its row.
        if (r.adres == kBrakModulu) {
            r.glowny = r.znormalizowany = r.odniesienia = r.wynik = core::kBrakWartosci;
        } else {
            const auto glowny = RozkazDoModulu(r.adres, link::kRozkazSygnalu, 0);
            const auto odniesienia = RozkazDoModulu(r.adres, link::kRozkazSygnalu, 1);
            const auto wynik = RozkazDoModulu(r.adres, link::kRozkazWyniku, 0);
            r.glowny = TekstSygnaluGlownego(glowny);
            r.odniesienia = TekstSygnaluOdniesienia(odniesienia);
            r.wynik = TekstWynikuGazu(wynik);
            r.znormalizowany = TekstZnormalizowany(wynik);
            p.rozkazy += 3;
            p.rozkazyPlyt += 3;
            // Counted per order, so one silent order out of three adds 2; bezOdpowiedziPlyt needs
            // the total to stay at 0.
            p.odpowiedziPlyt += int(glowny.has_value()) + int(odniesienia.has_value()) + int(wynik.has_value());
        }
        if (u.wiersz)
            u.wiersz(w, r);
        krok();
    }
    p.multi = UstalKanalMulti();
    // Channels of the three temperatures in display order; 9 is the one TekstTemperaturyMulti
    // reads in hundredths.
    const int kanaly[] = {0, 2, 9};
    for (int i = 0; i < 3; ++i) {
        if (przerwany())
            return p;
        QString& t = p.temperatury[std::size_t(i)];
        if (p.multi == kBrakModulu) {
            t = core::kBrakWartosci;
        } else {
            const auto odp = RozkazDoModulu(p.multi, link::kRozkazWyniku, quint8(kanaly[i]));
            t = TekstTemperaturyMulti(odp, kanaly[i]);
            ++p.rozkazy;
            ++p.rozkazyPlyt;
            p.odpowiedziPlyt += int(odp.has_value());
        }
        if (u.temperatura)
            u.temperatura(i, p.multi, t);
        // No step after the last temperature, because przedGrzaniem takes its place.
        if (i < 2)
            krok();
    }
    // Runs before the stop check, so it is called even when the CPU read is then skipped.
    if (u.przedGrzaniem)
        u.przedGrzaniem();
    if (przerwany())
        return p;
    const auto blok = config::CzytajPamiecCPU(kBankGrzaniaCPU, 0, 1, true);
    // The CPU order counts in rozkazy only, which keeps it out of the lost-link test. With all
    // boards present a full pass makes 18 + 3 + 1 = 22 orders, 21 of them to boards.
    ++p.rozkazy;
    if (blok)
        p.grzanie = DekodujObszarGrzania(*blok);
    return p;
}

std::optional<JednostkaDP> CzytajJednostkeDP(quint8 adres)
{
    // Cell 256: p1..p2 = 0, 1.
    if (!link::WymianaRozkazu(adres, link::kRozkazOdczytuEE, {0, 1, 0, 0, 0, 0}, link::DlugoscOdpowiedziModulu(adres)))
        return std::nullopt;
    // Cell bytes start at index 1 of the reply, so 3 and 4 are bytes 2 and 3 of the cell, the same
    // ones ZapiszUnitDoEEPROM and ZapiszDPDoEEPROM write.
    return JednostkaDP{link::stan.gOdp[3], link::stan.gOdp[4]};
}

} // namespace vx::irboards
