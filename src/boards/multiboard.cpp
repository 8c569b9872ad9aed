/*
 * Reads and changes the settings of the multi-sensor board and turns its raw bytes into window
 * texts, and typed texts back into bytes. The link calls leave their results in shared state,
 * link::stan.gSlowoEE for a cell and gOdp for a reply, so callers ask OstatniaWymianaUdana() and
 * copy the bytes out before the next exchange replaces them. CzytajPlyte gathers the settings into
 * one OdczytMulti, which the text and index helpers decode. The write functions (manual
 * calibration entry, O2 settings, O2 zero, baud flag) send their bytes and then read them back,
 * because success means the board returned the same values.
 */
#include "boards/multiboard.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/state.h"
#include "link/transport.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace vx::boards::multi {

namespace {

// The four data bytes sit at indexes 1..4 of the shared word. They are returned as a copy, so the
// next CzytajEE cannot change a cell already stored.
BajtyKomorki SlowoEE()
{
    const auto& s = link::stan.gSlowoEE;
    return {s[1], s[2], s[3], s[4]};
}

// Reads three bytes at a RAM address by sending the cell-read order with the RAM area code and the
// address split low byte first: address 300 goes out as 44, 1. On a failed exchange it returns
// false and leaves *bajty as it was.
bool CzytajRamZera(int adres, std::array<quint8, 3>* bajty)
{
    const quint8 modul = link::AdresModulu();
    if (!link::WymianaRozkazu(modul, link::kRozkazOdczytuEE, {adres % 256, adres / 256, link::kObszarRAM, 0, 0, 0},
                              link::DlugoscOdpowiedziModulu(modul)))
        return false;
    const auto& o = link::stan.gOdp;
    *bajty = {o[1], o[2], o[3]};
    return true;
}

} // namespace

QString NazwaKanalu(int kanal)
{
    static const char* const nazwy[kKanaly] = {"THC0", "PTC0", "PTC1", "Press", "APress",
                                               "O2",   "Tox0", "Tox1", "Ubat",  "Tint"};
    return kanal >= 0 && kanal < kKanaly ? QLatin1String(nazwy[kanal]) : core::kBrakWartosci;
}

// The two Tox channels have no fixed code, so the caller supplies the gas codes; the zeros in the
// table at their places are never returned. An index outside the table counts as a channel
// switched off.
quint8 KodTypuKanalu(int kanal, quint8 gazTox0, quint8 gazTox1)
{
    static const quint8 kody[kKanaly] = {21, 129, 20, 18, 19, 1, 0, 0, 128, 30};
    if (kanal == kTox0)
        return gazTox0;
    if (kanal == kTox1)
        return gazTox1;
    return kanal >= 0 && kanal < kKanaly ? kody[kanal] : kKanalWylaczony;
}

AktywnoscMulti RegulaAktywnosciMulti(bool timerWlaczony, bool zajety, bool trybSerwisowy, bool check6, bool check7)
{
    const AktywnoscOkna zarys = RegulaAktywnosci(timerWlaczony, zajety);
    AktywnoscMulti a;
    a.odczyty = zarys.odczyty;
    a.polecenia = zarys.polecenia;
    // The conditions nest: service controls need the ordinary orders enabled plus service mode,
    // and each gas-type box needs the service controls plus its own check box.
    a.serwisowe = zarys.polecenia && trybSerwisowy;
    a.typGazu6 = a.serwisowe && check6;
    a.typGazu7 = a.serwisowe && check7;
    a.command4Anuluj = zarys.command4Anuluj;
    return a;
}

// --- calibration buttons ------------------------------------------------------------

int MnoznikReferencji(int kanal)
{
    // The multiplier and MiejscaReferencji must stay in step, a factor of ten for each decimal:
    // 12.5 typed on channel 1 is stored as 125 and shown again with one decimal. Changing one
    // alone would show or store references wrongly scaled.
    if (kanal >= 1 && kanal <= 4)
        return 10;
    return kanal == kKanalO2 ? 100 : 1;
}

int MiejscaReferencji(int kanal)
{
    if (kanal >= 1 && kanal <= 4)
        return 1;
    return kanal == kKanalO2 ? 2 : 0;
}

// The absolute pressure channel is calibrated at two points, each with its own order code, and
// both buttons address the same channel. Other indexes are channel numbers themselves and use the
// plain calibration order.
KalibracjaPrzycisku KalibracjaDla(int indeks)
{
    if (indeks == kDrugiPunktAPress)
        return {link::kRozkazKalibracji + 2, kKanalAPress, 10, kKanalAPress};
    if (indeks == kKanalAPress)
        return {link::kRozkazKalibracji + 1, kKanalAPress, 10, kKanalAPress};
    return {link::kRozkazKalibracji, quint8(indeks), MnoznikReferencji(indeks), indeks};
}

RamkaKanalu RamkaKalibracjiMulti(const KalibracjaPrzycisku& k, qint32 referencja)
{
    // The common frame is built first and its order code then replaced, so the two pressure points
    // share the encoding of the other channels.
    RamkaKanalu r = RamkaKalibracji(k.kanal, referencja);
    r.kod = k.rozkaz;
    return r;
}

// --- the board as read ----------------------------------------------------------------

std::optional<BajtyKomorki> OdczytMulti::komorka(int nr) const
{
    // A cell that was never read gives nullopt, which keeps it apart from a cell that was read and
    // holds zeros.
    const auto it = komorki.find(nr);
    if (it == komorki.end())
        return std::nullopt;
    return it->second;
}

OdczytMulti CzytajPlyte()
{
    // Every early return hands back what was read so far with kompletny still unset; the flag is
    // set after the serial number, the last exchange. Callers must therefore expect missing cells,
    // versions or zeros in an incomplete result.
    OdczytMulti o;
    const auto czytaj = [&o](int nr) {
        link::CzytajEE(nr);
        if (!link::OstatniaWymianaUdana())
            return false;
        o.komorki[nr] = SlowoEE();
        return true;
    };
    // 2.
    link::CzytajIdentyfikacje();
    if (!link::OstatniaWymianaUdana())
        return o;
    o.wersjaGlowna = link::stan.gOdp[2];
    o.wersjaPodrzedna = link::stan.gOdp[3];
    // 4.
    for (int ch = 0; ch < kKanaly; ++ch)
        if (!czytaj(KomorkaBloku(ch, 0)) || !czytaj(KomorkaBloku(ch, 1)))
            return o;
    // 5..8.
    for (const int nr : {60, 18, 19, 20})
        if (!czytaj(nr))
            return o;
    // 9.
    for (int ch = 0; ch < kKanaly; ++ch) {
        std::array<quint8, 3> b{};
        if (!CzytajRamZera(AdresZera(ch), &b))
            return o;
        o.zera[static_cast<std::size_t>(ch)] = core::ZOffset24(b[0], b[1], b[2]);
    }
    // 10.
    for (int ch = 0; ch < kKanaly; ++ch)
        if (!czytaj(KomorkaPola(ch, PolaBloku::CzasUsredniania)))
            return o;
    // 11.
    for (int ch = 0; ch < kKanaly; ++ch) {
        // Offsets 2 and 5 are the reference and signal of a one-point channel. The pressure
        // channel keeps two such pairs, 3 with 6 and 4 with 7, and the Tox channels have a further
        // signal cell at 6. PlanWpisuRecznego writes the same offsets, so the two must agree.
        QList<int> offsety{2, 5};
        if (ch == kKanalAPress)
            offsety = {3, 6, 4, 7};
        else if (ch == kTox0 || ch == kTox1)
            offsety = {2, 5, 6};
        for (const int off : offsety)
            if (!czytaj(KomorkaBloku(ch, off)))
                return o;
    }
    // 13.
    if (!czytaj(kKomorkaZakresuO2) || !czytaj(kKomorkaZaokragleniaO2))
        return o;
    // 14.
    const QString numer = link::CzytajNumerSeryjny();
    if (!link::OstatniaWymianaUdana())
        return o;
    o.numerSeryjny = numer;
    o.kompletny = true;
    return o;
}

QString TekstZGrupami(double wartosc, int miejsca) { return core::FormatujZGrupamiDziesietne(wartosc, miejsca); }

QString TekstReferencji(int indeks, const BajtyKomorki& bajty)
{
    // The second pressure point has its own index but not its own scale, so it is mapped to its
    // channel before the multiplier and decimals are looked up.
    const int kanal = indeks == kDrugiPunktAPress ? kKanalAPress : indeks;
    const qint32 r = DekodujPole(PolaBloku::Referencja1, bajty);
    return TekstZGrupami(double(r) / MnoznikReferencji(kanal), MiejscaReferencji(kanal));
}

// A byte above 3 gives -1, no known type, whereas IndeksZakresuO2 falls back to the first range.
int IndeksTypuO2(quint8 bajt1) { return bajt1 < 4 ? bajt1 : -1; }

int IndeksZakresuO2(quint8 bajt0) { return bajt0 < 4 ? bajt0 : 0; }

int IndeksZaokragleniaO2(quint8 bajt1)
{
    // The board stores the rounding step itself, not a list position, so 1, 2, 5 and 10 map to
    // positions 0..3 and any other byte to -1.
    switch (bajt1) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 5:
        return 2;
    case 10:
        return 3;
    default:
        return -1;
    }
}

// --- the tick ---------------------------------------------------------------------------

OdczytKanalu DekodujKanal(int kanal, const BajtyOdpowiedzi& s, const BajtyOdpowiedzi& w)
{
    OdczytKanalu o;
    // From s come the signal (bytes 0..2) and a second 16-bit value (bytes 3..4); from w come the
    // result (bytes 0..1) and an auxiliary value (bytes 2..3).
    const int ad = core::ZOffset16(s[3], s[4]);
    o.sygnal = TekstZGrupami(core::ZOffset24(s[0], s[1], s[2]));
    o.druga = QString::number(ad);
    // Results are in tenths unless the channel says otherwise: O2 and channel 9 are in hundredths,
    // and the Tox channels through channel 8 are whole numbers. The divisor and the number of
    // decimals must change together.
    int dzielnik = 10;
    int miejsca = 1;
    if (kanal == kKanalO2 || kanal == 9) {
        dzielnik = 100;
        miejsca = 2;
    } else if (kanal >= kTox0 && kanal <= 8) {
        dzielnik = 1;
        miejsca = 0;
    }
    // Two zero bytes mean that there is no result yet, so the raw bytes are tested before
    // decoding; a decoded value would look like a real number.
    o.wynik = (w[0] == 0 && w[1] == 0)
                  ? core::kBrakWartosci
                  : core::TekstLiczbyRegionalny(double(core::ZOffset16(w[0], w[1])) / dzielnik, miejsca);
    // The auxiliary value is unsigned, low byte first: bytes 253, 0 give 253, shown as 25.3 on
    // channels 1 and 2. Channel 0 takes its sign from the second value of s, as its own bytes
    // carry none. Channels not listed here leave aux empty.
    const int aux = w[2] + 256 * w[3];
    if (kanal == 0)
        o.aux = QString::number(ad < 0 ? -aux : aux);
    else if (kanal == 1 || kanal == 2)
        o.aux = core::TekstLiczbyRegionalny(aux / 10.0, 1);
    else if (kanal == 9)
        o.aux = QString::number(aux);
    return o;
}

QString TekstStanuKalibracji(const BajtyOdpowiedzi& b)
{
    // Byte 0 packs two states, the high half for Cal and the low half for Zer: 0x21 shows "Cal: 2,
    // Zer: 1". The other three bytes are shown as plain decimals.
    return QStringLiteral("Cal: %1,   Zer: %2 (%3 %4 %5)").arg(b[0] / 16).arg(b[0] & 15).arg(b[1]).arg(b[2]).arg(b[3]);
}

std::optional<ircal::BladPliku> DopiszStanKalibracji(const QString& katalog, const QTime& czas, const QString& stan)
{
    // Appends one line such as #12:34:56#,"text" with a CRLF ending, creating the file if needed
    // but not its folder. nullopt means success.
    QFile plik(QDir(katalog).filePath(kPlikBledowKalibracji));
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Append))
        return ircal::BladPliku{int(plik.error()), plik.errorString()};
    const QByteArray linia = (QLatin1Char('#') + czas.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("#,\"")
                              + stan + QStringLiteral("\"\r\n"))
                                 .toUtf8();
    if (plik.write(linia) != linia.size())
        return ircal::BladPliku{int(plik.error()), plik.errorString()};
    // QFile buffers writes, so a full disk may show only when closing flushes the data; that is
    // why the error is looked at once more after the close.
    plik.close();
    if (plik.error() != QFileDevice::NoError)
        return ircal::BladPliku{int(plik.error()), plik.errorString()};
    return std::nullopt;
}

// --- manual calibration entry -------------------------------------------------------------

QList<WpisReczny> PlanWpisuRecznego()
{
    // The list fixes both the write order and the read-back order of ZapiszWpisReczny. A reference
    // carries its channel's multiplier; a signal is taken in whole units, with multiplier 1.
    QList<WpisReczny> plan;
    const auto ref = [&plan](int ch, const QString& pole, int offset) {
        plan.append({ch, pole, KomorkaBloku(ch, offset), false, MnoznikReferencji(ch), false});
    };
    const auto syg = [&plan](int ch, const QString& pole, int komorka, bool ram = false) {
        plan.append({ch, pole, komorka, true, 1, ram});
    };
    const auto n = [](const char* nazwa, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i); };
    for (int ch = 0; ch < kKanaly; ++ch) {
        if (ch == kKanalAPress) {
            ref(ch, n("RefSig", 4), 3);
            syg(ch, n("Text7", 4), KomorkaBloku(ch, 6));
            ref(ch, n("RefSig", 14), 4);
            syg(ch, n("Text7", 14), KomorkaBloku(ch, 7));
            continue;
        }
        ref(ch, n("RefSig", ch), 2);
        syg(ch, n("Text7", ch), KomorkaBloku(ch, 5));
        if (ch == kKanalO2) {
            // One text box feeds two entries, the stored zero cell and the zero's RAM address; the
            // last flag makes the second one read back through CzytajRamZera.
            syg(ch, n("Text3", ch), kKomorkaZeraO2);
            syg(ch, n("Text3", ch), AdresZera(kKanalO2), true);
        } else if (ch == kTox0 || ch == kTox1) {
            // The box index is ten times the channel, which keeps the second Tox signal apart from
            // the first one, whose box has the channel number as index.
            syg(ch, n("Text7", 10 * ch), KomorkaBloku(ch, 6));
        }
    }
    return plan;
}

std::optional<quint32> WartoscWpisu(const WpisReczny& wpis, const QString& tekst)
{
    // A text that is no number, or not a finite one, is refused here, before a NaN could slip past
    // the range comparisons below and reach the integer cast.
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba || !std::isfinite(*liczba))
        return std::nullopt;
    // Values are stored with an offset so that negatives fit: signal -5 becomes 0x7FFFFB in 24
    // bits, and reference 12.5 with multiplier 10 becomes 125 + 32768 = 32893 in 16 bits. The
    // range is tested after rounding, on the number that will be sent.
    const double w = core::ZaokraglijDoParzystej(wpis.sygnal ? *liczba + 0x800000 : *liczba * wpis.mnoznik + 32768);
    const double maks = wpis.sygnal ? 0xFFFFFF : 0xFFFF;
    if (w < 0 || w > maks)
        return std::nullopt;
    return static_cast<quint32>(w);
}

WynikWpisu ZapiszWpisReczny(const std::function<QString(const QString&)>& tekst)
{
    WynikWpisu wynik;
    // Boxes are checked one at a time as their turn comes, so a bad text stops the entry after
    // earlier rows have already been written. Those rows still get the empty order and the
    // read-back; kanalBledu names the channel of the bad box.
    const QList<WpisReczny> plan = PlanWpisuRecznego();
    QList<QPair<WpisReczny, quint32>> zapisane;
    // A channel owns several rows but is reported once, hence the duplicate test.
    const auto dodaj = [&wynik](int ch) {
        if (!wynik.niepotwierdzone.contains(ch))
            wynik.niepotwierdzone.append(ch);
    };
    // After a failed exchange nothing more is known of the board: the rows
    // from that one on did not take as far as anyone can tell.
    const auto zerwane = [&](qsizetype odWpisu, const QList<WpisReczny>& wpisy) {
        wynik.laczeZerwane = true;
        for (qsizetype i = odWpisu; i < wpisy.size(); ++i)
            dodaj(wpisy[i].kanal);
    };
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const WpisReczny& wpis = plan[i];
        const auto v = WartoscWpisu(wpis, tekst(wpis.pole));
        if (!v) {
            wynik.kanalBledu = wpis.kanal;
            break;
        }
        // Bytes 0 and 1 go first; a signal needs byte 2 as well, sent only if the first write
        // succeeded so that its outcome does not hide an earlier failure. A reference leaves bytes
        // 2 and 3 alone.
        link::ZapiszPolSlowaEE(wpis.komorka, 0, quint8(*v & 0xFF), quint8((*v >> 8) & 0xFF));
        if (link::OstatniaWymianaUdana() && wpis.sygnal)
            link::ZapiszBajtEE(wpis.komorka, 2, quint8((*v >> 16) & 0xFF));
        if (!link::OstatniaWymianaUdana()) {
            // No read-back follows a broken link, so the rows already written are as unproven as
            // the current one and those after it: all their channels are listed.
            QList<WpisReczny> reszta;
            for (const auto& [w, wartosc] : zapisane)
                reszta.append(w);
            reszta.append(plan.mid(i));
            zerwane(0, reszta);
            return wynik;
        }
        zapisane.append({wpis, *v});
    }
    QList<WpisReczny> wpisy;
    for (const auto& [w, wartosc] : zapisane)
        wpisy.append(w);
    // The empty order closes the writes and comes before any read-back. It is sent even when the
    // first box was bad and nothing was written.
    link::Rozkaz0();
    if (!link::OstatniaWymianaUdana()) {
        zerwane(0, wpisy);
        return wynik;
    }
    for (qsizetype i = 0; i < zapisane.size(); ++i) {
        const auto& [wpis, v] = zapisane[i];
        std::array<quint8, 3> b{};
        bool odczytane = false;
        if (wpis.ram) {
            odczytane = CzytajRamZera(wpis.komorka, &b);
        } else {
            link::CzytajEE(wpis.komorka);
            odczytane = link::OstatniaWymianaUdana();
            b = {link::stan.gSlowoEE[1], link::stan.gSlowoEE[2], link::stan.gSlowoEE[3]};
        }
        if (!odczytane) {
            // Rows before this one were already compared, so only this and later ones are added;
            // mismatches found earlier stay in the list.
            zerwane(i, wpisy);
            return wynik;
        }
        // The bytes are put together low byte first, as they were sent. For a reference byte 2 is
        // left out, since its value has 16 bits and that byte was not written.
        const quint32 odczyt = b[0] | (b[1] << 8) | (wpis.sygnal ? (b[2] << 16) : 0);
        if (odczyt != v)
            dodaj(wpis.kanal);
    }
    return wynik;
}

// --- O2 settings -------------------------------------------------------------------------------

std::optional<NastawyO2> SprawdzNastawyO2(int indeksTypu, int indeksZakresu, const QString& zaokraglenie)
{
    if (indeksTypu < 0 || indeksTypu > 3 || indeksZakresu < 0 || indeksZakresu > 3)
        return std::nullopt;
    const auto z = core::LiczbaZTekstu(zaokraglenie);
    // The step goes into a single byte, so it must be a whole number from 0 to 255: "5" passes,
    // "2.5" and "256" do not.
    if (!z || *z != std::floor(*z) || *z < 0 || *z > 255)
        return std::nullopt;
    return NastawyO2{indeksTypu, indeksZakresu, quint8(*z)};
}

QStringList ZapiszNastawyO2(const NastawyO2& n, bool* laczeZerwane)
{
    const QString typ = core::Tekst("frmSMul_022");
    const QString zakres = core::Tekst("frmSMul_023");
    const QString zaokraglenie = core::Tekst("frmSMul_024");
    // The first byte of the type cell groups the types: 0 and 1 get code 1, 2 and 3 get code 2.
    // The type itself goes into byte 1, where IndeksTypuO2 expects it.
    const quint8 kod = n.typ < 2 ? 1 : 2;
    bool zerwane = false;
    // The failure latches: after one lost exchange this keeps returning false, so no later write
    // or read is sent and the remaining settings are reported as not saved.
    const auto wyslane = [&zerwane] {
        if (!link::OstatniaWymianaUdana())
            zerwane = true;
        return !zerwane;
    };
    QStringList nieudane;
    link::ZapiszPolSlowaEE(kKomorkaTypuO2, 0, kod, quint8(n.typ));
    if (wyslane())
        link::ZapiszSlowoEE(kKomorkaZakresuO2, quint8(n.zakres), 0, 0, 0);
    if (wyslane())
        link::ZapiszBajtEE(kKomorkaZaokragleniaO2, 1, n.zaokraglenie);
    if (wyslane())
        link::Rozkaz0();
    const auto czytaj = [&](int nr) -> std::optional<BajtyKomorki> {
        // Asking before the read also catches a failed empty order, whose outcome was not looked
        // at when it was sent.
        if (!wyslane())
            return std::nullopt;
        link::CzytajEE(nr);
        if (!wyslane())
            return std::nullopt;
        return SlowoEE();
    };
    const auto t = czytaj(kKomorkaTypuO2);
    if (!t || (*t)[0] != kod || (*t)[1] != n.typ)
        nieudane << typ;
    const auto r = czytaj(kKomorkaZakresuO2);
    // The whole cell was written, zeros included, so all four bytes are compared; for the rounding
    // cell below only byte 1 was written and only that is compared.
    if (!r || *r != BajtyKomorki{quint8(n.zakres), 0, 0, 0})
        nieudane << zakres;
    const auto z = czytaj(kKomorkaZaokragleniaO2);
    if (!z || (*z)[1] != n.zaokraglenie)
        nieudane << zaokraglenie;
    if (laczeZerwane)
        *laczeZerwane = zerwane;
    return nieudane;
}

// --- module baud rate ----------------------------------------------------------------------------

WynikPredkosci ZmienPredkoscModulu()
{
    const QString tytul = core::Tekst("frmSMul_001");
    // 1.
    const QString poprzednie = core::stan.gUstawieniaPortu;
    bool przeczytana = false;
    bool odczytana = false;
    QString nowe;
    quint8 flaga = 0;
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        // 2.
        link::CzytajEE(kKomorkaPredkosci);
        przeczytana = link::OstatniaWymianaUdana();
        if (przeczytana) {
            // The flag is toggled: index 2 of the word is byte 1 of the cell, and a nonzero value
            // there means 38400 now, so the target is 19200 with flag 0, and the reverse for zero.
            const bool szybka = link::stan.gSlowoEE[2] != 0;
            nowe = szybka ? QStringLiteral("19200,N,8,1") : QStringLiteral("38400,N,8,1");
            flaga = szybka ? 0 : 1;
            // 3, 4.
            link::ZapiszBajtEE(kKomorkaPredkosci, 1, flaga);
            if (link::OstatniaWymianaUdana()) {
                link::CzytajEE(kKomorkaPredkosci);
                odczytana = link::OstatniaWymianaUdana();
            }
        }
        // The counts are taken while the quiet scope is still open, for use in the single box
        // below.
        bledy = cicha.bledy();
    }
    // 6. The port itself was not touched.
    if (!odczytana || link::stan.gSlowoEE[2] != flaga) {
        core::stan.gUstawieniaPortu = poprzednie;
        core::MsgBox(link::TekstZBledamiLacza(QStringLiteral("Cannot save baudrate bits!"), bledy),
                     core::Przyciski::OK, core::Ikona::Krytyczna, tytul);
        // A board that answered the first read and is still online did not keep the flag;
        // otherwise the link counts as lost.
        return przeczytana && !link::stan.gOffLine ? WynikPredkosci::NiezapisanaFlaga : WynikPredkosci::LaczeZerwane;
    }
    // 5. The module answers at its new rate from the empty order on.
    core::stan.gUstawieniaPortu = nowe;
    link::Rozkaz0(true);
    // The module restarts; an answer to the restart that still comes in goes
    // with the port, not into the connect's first reply.
    link::Czekaj(2);
    link::OtworzPort(nowe);
    link::Polacz();
    if (link::stan.gOffLine) {
        // Nothing answered at the new rate, so the old settings are tried. An answer there returns
        // PowrotDoStarej without a box; silence at both rates is reported as no connection.
        link::OtworzPort(poprzednie);
        link::Polacz();
        if (link::stan.gOffLine) {
            core::MsgBox(QStringLiteral("Cannot change baudrate"), core::Przyciski::OK, core::Ikona::Krytyczna, tytul);
            return WynikPredkosci::BrakPolaczenia;
        }
        return WynikPredkosci::PowrotDoStarej;
    }
    core::MsgBox(QStringLiteral("Positive Speed switch.\r\nNew baudrate: ") + core::stan.gUstawieniaPortu,
                 core::Przyciski::OK, core::Ikona::Informacja, tytul);
    return WynikPredkosci::Zmieniona;
}

// --- O2 zero correction ------------------------------------------------------------------------------

std::optional<double> TlenWMieszance(const QString& tekst)
{
    QString t = tekst.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto liczba = core::LiczbaZKropka(t);
    if (!liczba || !std::isfinite(*liczba))
        return std::nullopt;
    // The content is scaled to hundredths, the same scale as the O2 reference: "20,9" gives 2090.
    // A decimal comma is accepted as well as a point.
    return *liczba * 100;
}

std::optional<double> NoweZeroO2(double z, double g, double s, double c)
{
    // Equal contents would make the divisor below zero.
    if (c == kStalaO2)
        return std::nullopt;
    // This equals z + (kStalaO2 * s - c * g) / (kStalaO2 - c): the old zero moved by the value at
    // zero content of the straight line through s at content c and g at content kStalaO2. With c =
    // 0 the result is simply z + s.
    const double wynik = (kStalaO2 * z + kStalaO2 * s - g * c - z * c) / (kStalaO2 - c);
    if (!std::isfinite(wynik))
        return std::nullopt;
    return wynik;
}

std::optional<std::array<quint8, 3>> BajtyZeraO2(double noweZero)
{
    // The zero is stored with the 24-bit offset, low byte first: -2 becomes 0x7FFFFE, sent as FE,
    // FF, 7F. A value outside 24 bits is refused instead of being cut.
    const double v = core::ZaokraglijDoParzystej(noweZero + 0x800000);
    if (!std::isfinite(v) || v < 0 || v > 0xFFFFFF)
        return std::nullopt;
    const auto n = static_cast<quint32>(v);
    return std::array<quint8, 3>{quint8(n & 0xFF), quint8((n >> 8) & 0xFF), quint8((n >> 16) & 0xFF)};
}

bool ZapiszZeroO2(const std::array<quint8, 3>& b)
{
    // The three bytes need two writes, each checked on its own because the link reports just the
    // latest exchange. A failure between them can leave the cell with new low bytes and the old
    // byte 2. Byte 3 is neither written nor compared.
    link::ZapiszPolSlowaEE(kKomorkaZeraO2, 0, b[0], b[1]);
    if (!link::OstatniaWymianaUdana())
        return false;
    link::ZapiszBajtEE(kKomorkaZeraO2, 2, b[2]);
    if (!link::OstatniaWymianaUdana())
        return false;
    link::CzytajEE(kKomorkaZeraO2);
    if (!link::OstatniaWymianaUdana())
        return false;
    const auto& s = link::stan.gSlowoEE;
    return s[1] == b[0] && s[2] == b[1] && s[3] == b[2];
}

} // namespace vx::boards::multi
