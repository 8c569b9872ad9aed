/*
 * Reads, calibrates and resets the NTC temperature channels of both board generations, and turns
 * raw replies into the texts shown. Replies land in shared link buffers, so each value is decoded
 * before the next exchange replaces it. Sequences that write do not stop at a failure: they run on
 * and collect the unconfirmed orders and cells in BrakiNTC, which TekstBrakowNTC puts into words.
 * Defaults and sensor type are confirmed in two steps, first by the writing function and then by a
 * Sprawdz function given a fresh read.
 */
#include "irboards/ntccalib.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/ordercodes.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <cmath>

namespace vx::irboards {

namespace {

// A module order to the selected module with its reply.
bool Wymiana(quint8 kod, std::initializer_list<int> parametry, bool cichy = false)
{
    // The address is taken once, so the order and the expected reply length belong to the same
    // module.
    const quint8 adres = link::AdresModulu();
    return link::WymianaRozkazu(adres, kod, parametry, link::DlugoscOdpowiedziModulu(adres), cichy);
}

// Low byte first with the 16-bit offset removed: 140 and 138 give 140 + 256 * 138 - 32768 = 2700.
qint32 Odniesienie(quint8 b1, quint8 b2) { return core::ZOffset16(b1, b2); }
// The same with three bytes: 96, 61, 136 give 8928608 - 8388608 = 540000.
qint32 Sygnal(quint8 b1, quint8 b2, quint8 b3) { return core::ZOffset24(b1, b2, b3); }

// The silent read of one cell of the older board; true when its reply came.
bool CzytajCicho(int komorka)
{
    // The cell number travels low byte first: 402 is sent as 146 and 1.
    return Wymiana(link::kRozkazOdczytuEE, {komorka & 0xFF, (komorka >> 8) & 0xFF, 0, 0, 0, 0}, true);
}

bool ZapiszKomorke(int komorka, const quint8 (&b)[4])
{
    // True only when the echo confirms the four bytes, so callers need no separate test of the
    // exchange.
    return link::ZapiszSlowoEEZEchem(komorka, b[0], b[1], b[2], b[3]);
}

void Rozkaz20(const KanalNTC& k, bool znacznik, BrakiNTC& braki)
{
    // Without the mark the fifth byte is 0. A failure is only noted, so the caller's sequence ends
    // normally.
    if (!Wymiana(link::kRozkazUsunieciaKalibracji, {k.kanal, 0, 0, 0, znacznik ? kZnacznikRozkazu20 : 0, 0}))
        braki.rozkazy.append(link::kRozkazUsunieciaKalibracji);
}

} // namespace

QString PodpisTypuNTC(quint8 typ) { return typ == 1 ? QStringLiteral("PT1000") : QStringLiteral("NTC640"); }

quint8 NastepnyTypNTC(quint8 typ) { return typ == 0 ? 1 : 0; }

NastawyNTC CzytajNastawyNTCStarsze()
{
    const link::PrzypietyAdres przypiety;
    NastawyNTC n;
    // A reference to the live reply buffer, not a copy: both values come from the same positions,
    // so the reference must be decoded before the signal is read.
    const auto& o = link::stan.gOdp;
    n.odniesienieZnane = CzytajCicho(kNTCStarszy.komorkaOdniesienia());
    n.WartoscOdniesienia = Odniesienie(o[1], o[2]);
    n.sygnalZnany = CzytajCicho(kNTCStarszy.komorkaSygnalu());
    n.SygnalOdniesienia = Sygnal(o[1], o[2], o[3]);
    // The type plays no part here: typZnany stays false, yet the read counts as complete.
    n.odczytane = n.odniesienieZnane && n.sygnalZnany;
    return n;
}

NastawyNTC CzytajNastawyNTC(const KanalNTC& k)
{
    const link::PrzypietyAdres przypiety;
    NastawyNTC n;
    // As above, a view of a shared buffer that each CzytajEE refills; decoding must stay between
    // the reads.
    const auto& s = link::stan.gSlowoEE;
    link::CzytajEE(k.komorkaTypu());
    n.typZnany = link::OstatniaWymianaUdana();
    // Byte 1 of the cell, since the cell's bytes start at index 1.
    n.TypNTC = s[2];
    link::CzytajEE(k.komorkaOdniesienia());
    n.odniesienieZnane = link::OstatniaWymianaUdana();
    // Decoded even when no reply came; the flag beside it tells whether the number may be used,
    // and PrzyjmijNastawyNTC swaps out the unusable ones.
    n.WartoscOdniesienia = Odniesienie(s[1], s[2]);
    link::CzytajEE(k.komorkaSygnalu());
    n.sygnalZnany = link::OstatniaWymianaUdana();
    n.SygnalOdniesienia = Sygnal(s[1], s[2], s[3]);
    n.odczytane = n.typZnany && n.odniesienieZnane && n.sygnalZnany;
    return n;
}

NastawyNTC PrzyjmijNastawyNTC(const NastawyNTC& poprzednie, NastawyNTC odczytane)
{
    if (!odczytane.typZnany)
        odczytane.TypNTC = poprzednie.TypNTC;
    if (!odczytane.odniesienieZnane)
        odczytane.WartoscOdniesienia = poprzednie.WartoscOdniesienia;
    if (!odczytane.sygnalZnany)
        odczytane.SygnalOdniesienia = poprzednie.SygnalOdniesienia;
    // The flags pass through unchanged, so a kept old value can still be told from one just read.
    return odczytane;
}

QString TekstTemperaturyNTC(quint8 b1, quint8 b2)
{
    const int t = core::ZOffset16(b1, b2);
    // Both bytes zero decode to -32768, which stands for no value. Without this test the box would
    // show -327.68. An ordinary pair such as 41 and 137 gives 2345, shown as 23.45 with the
    // regional separator.
    if (t == -core::kOffset16)
        return core::kBrakWartosci;
    return core::TekstLiczbyRegionalny(t / 100.0, 2);
}

// No offset here, unlike the other two: 140 and 10 give 10 * 256 + 140 = 2700.
QString TekstOporuNTC(quint8 b3, quint8 b4) { return QString::number(b4 * 256 + b3); }

QString TekstSygnaluNTC(quint8 b1, quint8 b2, quint8 b3) { return QString::number(Sygnal(b1, b2, b3)); }

OdczytNTC OdczytajKanalNTC(quint8 kanal)
{
    OdczytNTC w;
    const auto& o = link::stan.gOdp;
    // Its reply has to be turned into text before order 2 goes out, as both answer into the same
    // buffer. The two parts fail independently.
    link::Rozkaz1(kanal);
    if (link::OstatniaWymianaUdana())
        w.sygnal = TekstSygnaluNTC(o[1], o[2], o[3]);
    link::Rozkaz2(kanal);
    if (link::OstatniaWymianaUdana()) {
        w.temperatura = TekstTemperaturyNTC(o[1], o[2]);
        w.opor = TekstOporuNTC(o[3], o[4]);
    }
    return w;
}

std::optional<int> WpisOdniesieniaNTC(const QString& tekst)
{
    const auto liczba = core::LiczbaZTekstu(tekst);
    if (!liczba || !std::isfinite(*liczba))
        return std::nullopt;
    const double r = core::ZaokraglijDoParzystej(*liczba);
    // The check follows the rounding, so 32767.4 is accepted as 32767 and 32767.5 becomes 32768
    // and is refused. Zero and negative numbers pass.
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return int(r);
}

QString TekstBrakowNTC(const BrakiNTC& braki)
{
    QStringList linie;
    // Orders come first and cells second, each on one line with the numbers joined by commas, such
    // as 6, 20.
    if (!braki.rozkazy.isEmpty()) {
        QStringList r;
        for (int kod : braki.rozkazy)
            r.append(QString::number(kod));
        linie.append(core::Tekst("frmSIRCal_012") + QLatin1Char(' ') + r.join(QStringLiteral(", ")));
    }
    if (!braki.komorki.isEmpty()) {
        QStringList k;
        for (int nr : braki.komorki)
            k.append(QString::number(nr));
        linie.append(core::Tekst("TxtIRC_002") + QLatin1Char(' ') + k.join(QStringLiteral(", ")));
    }
    QString tekst = linie.join(QLatin1Char('\n'));
    // With nothing unconfirmed the result is the link's text alone, with no line of ours before
    // it.
    if (tekst.isEmpty())
        return link::TekstBledowLacza(braki.bledy);
    link::DodajBledyLacza(tekst, braki.bledy);
    return tekst;
}

BrakiNTC KalibrujKanalNTC(const KanalNTC& k, int opor, bool znacznik20)
{
    const link::PrzypietyAdres przypiety;
    BrakiNTC braki;
    // Each step runs whatever became of the one before, so one pass reports all that is
    // unconfirmed. The bledy member is not filled here.
    link::Rozkaz6(k.kanal, opor);
    if (!link::OstatniaWymianaUdana())
        braki.rozkazy.append(link::kRozkazKalibracji);
    if (!ZapiszKomorke(k.komorkaZera(), {0, 0, 0, 0}))
        braki.komorki.append(k.komorkaZera());
    Rozkaz20(k, znacznik20, braki);
    return braki;
}

BrakiNTC ZapiszDomyslneNTC(const KanalNTC& k)
{
    const link::PrzypietyAdres przypiety;
    BrakiNTC braki;
    if (!ZapiszKomorke(k.komorkaOdniesienia(), kDomyslneOdniesienie))
        braki.komorki.append(k.komorkaOdniesienia());
    if (!ZapiszKomorke(k.komorkaSygnalu(), kDomyslnySygnal))
        braki.komorki.append(k.komorkaSygnalu());
    // Sent even when an echo above failed; the mark is not optional here, unlike in the
    // calibration.
    Rozkaz20(k, true, braki);
    return braki;
}

void RozkazPustyNTC(BrakiNTC& braki)
{
    link::WyslijRozkaz0();
    if (!link::OstatniaWymianaUdana())
        braki.rozkazy.append(link::kRozkazPusty);
}

void SprawdzDomyslneNTC(const NastawyNTC& n, BrakiNTC& braki, const KanalNTC& k)
{
    const auto dodaj = [&](int komorka) {
        // The write may already have listed the cell, and it should appear once in the message.
        if (!braki.komorki.contains(komorka))
            braki.komorki.append(komorka);
    };
    // The expected numbers are decoded from the same constants that were written, so changing a
    // default changes its check too.
    const qint32 opor = Odniesienie(kDomyslneOdniesienie[0], kDomyslneOdniesienie[1]);
    const qint32 sygnal = Sygnal(kDomyslnySygnal[0], kDomyslnySygnal[1], kDomyslnySygnal[2]);
    // The flag must be tested as well as the value: after PrzyjmijNastawyNTC a failed read can
    // carry an old value equal to the default. One failed read, even of the type, therefore lists
    // both cells.
    if (!n.odczytane || n.WartoscOdniesienia != opor)
        dodaj(k.komorkaOdniesienia());
    if (!n.odczytane || n.SygnalOdniesienia != sygnal)
        dodaj(k.komorkaSygnalu());
}

BrakiNTC ZapiszTypNTC(const KanalNTC& k, quint8 typ)
{
    BrakiNTC braki;
    // Byte 1 counted from zero, the one CzytajNastawyNTC finds at index 2.
    link::ZapiszBajtEE(k.komorkaTypu(), 1, typ);
    if (!link::OstatniaWymianaUdana())
        braki.komorki.append(k.komorkaTypu());
    return braki;
}

void SprawdzTypNTC(const NastawyNTC& n, quint8 typ, BrakiNTC& braki, const KanalNTC& k)
{
    // An incomplete read counts as unconfirmed even if the type byte itself came.
    if ((!n.odczytane || n.TypNTC != typ) && !braki.komorki.contains(k.komorkaTypu()))
        braki.komorki.append(k.komorkaTypu());
}

} // namespace vx::irboards
