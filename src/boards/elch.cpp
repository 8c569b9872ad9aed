/*
 * Reads an electrochemical board into an OdczytElch, decodes its measurement replies, and sends
 * calibration orders and planned cell writes. Cell reads go through Komorka, which copies the
 * bytes out of the link's shared state right after the exchange, before another can replace them.
 * The Plan functions only build lists of cells; ZapiszPlan sends such a list and checks it, and
 * PokazNieudane shows its failures in one box.
 */
#include "boards/elch.h"

#include "boards/boardwindow.h"
#include "core/bytes.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/cellcheck.h"
#include "link/orders.h"
#include "link/state.h"

#include <QStringList>

#include <cmath>

namespace vx::boards::elch {

namespace {

QString Tekst(const char* klucz) { return core::Tekst(QString::fromLatin1(klucz)); }

// The last cell read, or nullopt when its exchange failed.
std::optional<std::array<quint8, 4>> Komorka(int komorka)
{
    link::CzytajEE(komorka);
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    const auto& s = link::stan.gSlowoEE;
    return std::array<quint8, 4>{s[1], s[2], s[3], s[4]};
}

std::optional<int> Komorka24(int komorka)
{
    const auto k = Komorka(komorka);
    if (!k)
        return std::nullopt;
    return core::ZOffset24((*k)[0], (*k)[1], (*k)[2]);
}

std::optional<int> Komorka16(int komorka)
{
    const auto k = Komorka(komorka);
    if (!k)
        return std::nullopt;
    return core::ZOffset16((*k)[0], (*k)[1]);
}

// Callers add the encoding offset first, so the cast receives the raw number that ZapiszPlan
// splits into bytes.
ZapisKomorki Zapis(int komorka, qint64 wartosc) { return {komorka, quint32(wartosc)}; }

} // namespace

bool MaSzostyWiersz(int glowna, int podrzedna)
{
    return core::WersjaNieMniejsza(QStringLiteral("%1.%2").arg(glowna).arg(podrzedna), kWersjaSzostegoWiersza);
}

bool OdczytElch::szostyWiersz() const
{
    // False until both version parts have been read, so also after a partial CzytajPlyte, which
    // does not ask for them.
    return wersjaGlowna && wersjaPodrzedna && MaSzostyWiersz(*wersjaGlowna, *wersjaPodrzedna);
}

QString FormatujWgDP(int kodDP, int wartosc)
{
    // A code outside 255, -1 and 0..3 is formatted as code 0.
    const bool znany = kodDP == 255 || kodDP == -1 || (kodDP >= 0 && kodDP <= 3);
    return core::FormatujKodDP(wartosc, znany ? kodDP : 0);
}

int SygnalZOdpowiedzi(const BajtyOdpowiedzi& odp) { return core::ZOffset24(odp[1], odp[2], odp[3]); }

QString WynikZOdpowiedzi(const BajtyOdpowiedzi& odp, int kodDP)
{
    // Two zero bytes would decode to -32768; that value is reserved here for "no result".
    if (odp[1] == 0 && odp[2] == 0)
        return core::kBrakWartosci;
    return FormatujWgDP(kodDP, core::ZOffset16(odp[1], odp[2]));
}

// Low byte first: 0x10 and 0x02 give 16 + 256 * 2 = 528.
int RezystancjaZOdpowiedzi(const BajtyOdpowiedzi& odp) { return odp[3] + 256 * odp[4]; }

bool BezGazu(const QString& nazwaGazu)
{
    return nazwaGazu == QLatin1String("???") || nazwaGazu == QLatin1String("---");
}

OdczytElch CzytajPlyte(bool czesciowy)
{
    OdczytElch o;
    // A failed exchange returns at once with the fields read so far and without setting kompletny,
    // so callers must look at kompletny before relying on the rest.
    for (int ch = 0; ch < kKanaly; ++ch) {
        KanalElch& k = o.kanaly[ch];
        const auto typ = Komorka(KomorkaPola(ch, PolaBloku::Typ));
        if (!typ)
            return o;
        k.gaz = (*typ)[0];
        k.jednostka = (*typ)[2];
        k.dp = (*typ)[3];
        const auto zeroShift = Komorka(kKomorkaZeroShift + ch);
        if (!zeroShift)
            return o;
        k.zeroShift = (*zeroShift)[0];
        const auto czas = Komorka(KomorkaPola(ch, PolaBloku::CzasUsredniania));
        if (!czas)
            return o;
        k.czasUsredniania = (*czas)[0];
    }
    // For a partial reading kompletny covers just the channel settings above; version, calibration
    // data, matrix, flag and serial number stay unset.
    if (czesciowy) {
        o.kompletny = true;
        return o;
    }

    link::CzytajIdentyfikacje();
    if (!link::OstatniaWymianaUdana())
        return o;
    o.wersjaGlowna = link::stan.gOdp[2];
    o.wersjaPodrzedna = link::stan.gOdp[3];

    for (int ch = 0; ch < kKanaly; ++ch) {
        KanalElch& k = o.kanaly[ch];
        // Assigns and tests in one step. The test is on the optional, so a stored value of 0 still
        // counts as read.
        if (!(k.zero = Komorka24(KomorkaPola(ch, PolaBloku::Zero))))
            return o;
        if (!(k.referencja = Komorka16(KomorkaPola(ch, PolaBloku::Referencja1))))
            return o;
        // The order of the && matters: channels below 5 skip this read and keep sygnalKalibracji
        // unset.
        if (ch >= 5 && !(k.sygnalKalibracji = Komorka24(KomorkaPola(ch, PolaBloku::Sygnal1))))
            return o;
    }
    for (int e = 0; e < kElementyMacierzy; ++e)
        if (!(o.macierz[e] = Komorka24(kKomorkaMacierzy + e)))
            return o;

    const auto flaga = Komorka(kKomorkaFlagiPredkosci);
    if (!flaga)
        return o;
    o.flagaPredkosci = (*flaga)[kBajtFlagiPredkosci];
    const QString numer = link::CzytajNumerSeryjny();
    if (!link::OstatniaWymianaUdana())
        return o;
    o.numerSeryjny = numer;
    o.kompletny = true;
    return o;
}

std::optional<int> LiczbaZPola(const QString& tekst, int minimum, int maksimum)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba)
        return std::nullopt;
    const double w = core::ZaokraglijDoParzystej(*liczba);
    if (w < minimum || w > maksimum)
        return std::nullopt;
    return static_cast<int>(w);
}

QList<ZapisKomorki> PlanWzorcaGazowego(const std::array<QString, kKanalyGazowe>& nazwyGazow)
{
    QList<ZapisKomorki> plan;
    for (int k = 0; k < kElementyMacierzy; ++k) {
        // Elements run row by row, so the diagonal is where column equals row: with 4 rows, k = 5
        // is row 1, column 1. The row also indexes nazwyGazow, so there must be no more rows than
        // gas channels.
        const int wiersz = k / kWierszeMacierzy;
        const bool przekatna = k % kWierszeMacierzy == wiersz;
        const int wartosc = !przekatna ? 0 : BezGazu(nazwyGazow[wiersz]) ? 300000 : 30000;
        plan.append(Zapis(kKomorkaMacierzy + k, qint64(wartosc) + core::kOffset24));
    }
    for (int ch = 0; ch < kKanalyGazowe; ++ch) {
        const int referencja = BezGazu(nazwyGazow[ch]) ? 10 : 100;
        plan.append(Zapis(KomorkaPola(ch, PolaBloku::Referencja1), qint64(referencja) + core::kOffset16));
    }
    return plan;
}

QList<ZapisKomorki> PlanWzorcaNTC()
{
    return {Zapis(kKomorkaReferencjiNTC, 1000 + core::kOffset16), Zapis(kKomorkaSygnaluNTC, 200000 + core::kOffset24)};
}

std::optional<QList<ZapisKomorki>> PlanMacierzy(const std::array<QString, kElementyMacierzy>& teksty,
                                                int* zlyElement)
{
    QList<ZapisKomorki> plan;
    for (int k = 0; k < kElementyMacierzy; ++k) {
        const auto w = LiczbaZPola(teksty[k], kMinElement, kMaxElement);
        // One bad element drops the whole plan, so a half-checked matrix cannot be written;
        // zlyElement receives its index and may be null.
        if (!w) {
            if (zlyElement)
                *zlyElement = k;
            return std::nullopt;
        }
        plan.append(Zapis(kKomorkaMacierzy + k, qint64(*w) + core::kOffset24));
    }
    return plan;
}

WynikPlanu ZapiszPlan(const QList<ZapisKomorki>& plan)
{
    // Both objects live until the return, so they cover the check at the end as well as the
    // writes.
    const link::PrzypietyAdres przypiety;
    const link::CichaPraca cicha;
    WynikPlanu wynik;
    QList<link::KomorkaDoSprawdzenia> wyslane;
    QList<int> zleEcho;
    for (const ZapisKomorki& z : plan) {
        if (wynik.laczeZerwane) {
            wynik.nieudane.append(z.komorka);
            continue;
        }
        const quint32 v = z.wartosc;
        // Low byte first: 30000 with offset 0x800000 is 0x00807530 and becomes 0x30, 0x75, 0x80,
        // 0x00.
        const link::BajtyKomorkiEE b{quint8(v), quint8(v >> 8), quint8(v >> 16), quint8(v >> 24)};
        // Listed before sending, so that a cell whose echo is lost is still among those considered
        // for reading back.
        wyslane.append(link::KomorkaDoSprawdzenia{z.komorka, b});
        if (!link::ZapiszSlowoEEZEchem(z.komorka, b[0], b[1], b[2], b[3])) {
            wyslane.last().potwierdzonaEchem = false;
            // A completed exchange here means the echo did not match, and the plan goes on; a
            // failed one stops the sending, and the remaining cells are counted as failed.
            if (link::OstatniaWymianaUdana())
                zleEcho.append(z.komorka);
            else
                // A board that stopped answering is not asked for every other cell.
                wynik.laczeZerwane = true;
        }
    }
    // An echo with other bytes is a failure; an answer lost or dropped for a
    // cell that reads back its bytes is none.
    const link::WynikSprawdzenia sprawdzenie = link::SprawdzKomorki(link::KomorkiDoOdczytu(wyslane));
    const QList<int> watpliwe = sprawdzenie.watpliwe();
    QList<int> nieudaneWyslane;
    // Going through wyslane keeps the sending order and adds a cell once even if both lists name
    // it.
    for (const auto& z : wyslane)
        if (watpliwe.contains(z.komorka) || zleEcho.contains(z.komorka))
            nieudaneWyslane.append(z.komorka);
    wynik.nieudane = nieudaneWyslane + wynik.nieudane;
    wynik.bledy = cicha.bledy();
    return wynik;
}

void PokazNieudane(const WynikPlanu& wynik, const QString& tytul)
{
    if (wynik.udany())
        return;
    QStringList komorki;
    for (int k : wynik.nieudane)
        komorki.append(QString::number(k));
    QString tekst = Tekst("TxtBrd_004") + QLatin1Char(' ') + komorki.join(QStringLiteral(", "));
    link::DodajBledyLacza(tekst, wynik.bledy);
    core::MsgBox(tekst, core::Przyciski::OK, core::Ikona::Krytyczna, tytul);
}

bool Kalibruj(int kanal, const QString& referencja, const QString& nazwaKanalu)
{
    // False can mean a refused reference, with a message shown and nothing sent, or an order left
    // unanswered, with no message from here.
    const auto w = ReferencjaKalibracji(referencja, 1);
    if (!w) {
        core::MsgBox(Tekst("TxtBrd_002") + QStringLiteral(" (") + nazwaKanalu + QLatin1Char(')'),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik, Tekst("Txt_Calibrate"));
        return false;
    }
    return WyslijRamkeKanalu(RamkaKalibracji(quint8(kanal), *w));
}

namespace {

// nullopt covers a failed order and a failed read-back alike, so the board may already have
// carried out the order when it is returned.
std::optional<int> ZeroPoRozkazie(int kanal, const RamkaKanalu& ramka)
{
    if (!WyslijRamkeKanalu(ramka))
        return std::nullopt;
    return Komorka24(KomorkaPola(kanal, PolaBloku::Zero));
}

} // namespace

std::optional<int> Zeruj(int kanal)
{
    const link::PrzypietyAdres przypiety;
    return ZeroPoRozkazie(kanal, RamkaZerowania(quint8(kanal)));
}

std::optional<int> UsunKalibracje(int kanal)
{
    const link::PrzypietyAdres przypiety;
    return ZeroPoRozkazie(kanal, RamkaUsuniecia(quint8(kanal)));
}

std::optional<quint8> ZmienFlagePredkosci(quint8 flaga, bool* zweryfikowana)
{
    const link::PrzypietyAdres przypiety;
    const bool zgodna = link::ZapiszIZweryfikujBajtEE(kKomorkaFlagiPredkosci, kBajtFlagiPredkosci, flaga, false);
    if (zweryfikowana)
        *zweryfikowana = zgodna;
    // The read-back's reply, also when it differs from the value written.
    std::optional<quint8> odczytana;
    if (link::OstatniaWymianaUdana())
        odczytana = link::stan.gSlowoEE[kBajtFlagiPredkosci + 1];
    // Order 0 follows only a read-back that arrived, even one that differs from flaga. The byte is
    // copied out beforehand because this exchange may replace the shared reply.
    if (odczytana)
        link::Rozkaz0();
    return odczytana;
}

} // namespace vx::boards::elch
