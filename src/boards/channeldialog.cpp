/*
 * Translates between the channel dialog's controls and stored codes, checks the typed values and
 * writes one toxic channel's settings to the board. SprawdzWpisKanalu comes first and turns the
 * texts into whole numbers within range; ZapiszNastawyKanalu then writes them and stops at the
 * first failure, leaving earlier writes in place on the board. The write helpers take what was
 * read back from the link's shared gSlowoEE, so the copies in stan are updated before the next
 * exchange.
 */
#include "boards/channeldialog.h"

#include "boards/state.h"
#include "core/bytes.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/state.h"

#include <QRegularExpression>

#include <cmath>

namespace vx::boards {

QStringList PozycjeDP()
{
    return {QStringLiteral("-1            10"), QStringLiteral(" 0             1"), QStringLiteral(" 1           0.1"),
            QStringLiteral(" 2          0.01"), QStringLiteral(" 3         0.001")};
}

// Code 255 takes the first place in the list, so codes 0..3 move up by one: code 2 gives index 3,
// the 0.01 item.
int IndeksDP(quint8 kod)
{
    if (kod == 255)
        return 0;
    if (kod <= 3)
        return kod + 1;
    return -1;
}

std::optional<quint8> KodDPZIndeksu(int indeks)
{
    if (indeks == 0)
        return quint8(255);
    if (indeks >= 1 && indeks <= 4)
        return quint8(indeks - 1);
    return std::nullopt;
}

quint8 KodGazuOpcji(int indeks)
{
    if (indeks == kOpcjaHF)
        return 45;
    if (indeks == kOpcjaWylaczony)
        return 255;
    // Meant for options 0..8. The index is not checked, so a caller with nothing selected must not
    // come here: -1 would give code 8.
    return static_cast<quint8>(indeks + 9);
}

int OpcjaGazuOdczytu(quint8 kod)
{
    // Codes 9 and 255 end in -1 here, although OpcjaGazuOtwarcia maps them to options 0 and 9.
    if (kod >= 10 && kod <= 17)
        return kod - 9;
    if (kod == 45)
        return kOpcjaHF;
    return -1;
}

int OpcjaGazuOtwarcia(quint8 kod)
{
    if (kod == 255)
        return kOpcjaWylaczony;
    if (kod >= 9 && kod <= 17)
        return kod - 9;
    if (kod == 45)
        return kOpcjaHF;
    return -1;
}

QString KluczTytuluKanalu(const QString& typUrzadzenia)
{
    if (typUrzadzenia == QLatin1String("DRX") || typUrzadzenia == QLatin1String("TESSARIC S1"))
        return QStringLiteral("frmTEL_001DRX");
    return QStringLiteral("frmTEL_001");
}

// --- checks -------------------------------------------------------------------

namespace {

// The number a box begins with, "." as the decimal point ("1,5" gives 1,
// "12 mg" gives 12); blanks between digit groups belong to it. nullopt when
// the text does not begin with a number.
std::optional<double> LiczbaWiodaca(const QString& tekst)
{
    // Matches blanks only between two digits, no-break spaces included: "1 200 mg" becomes "1200
    // mg", and the next pattern then takes 1200.
    static const QRegularExpression odstep(QStringLiteral("(?<=\\d)[ \\x{00A0}\\x{202F}]+(?=\\d)"));
    static const QRegularExpression liczba(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    QString t = tekst.trimmed();
    t.remove(odstep);
    const QRegularExpressionMatch m = liczba.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    return core::LiczbaZKropka(m.captured(0));
}

std::optional<qint32> Zaokraglona(double v, double minimum, double maksimum)
{
    const double w = core::ZaokraglijDoParzystej(v);
    // Compared after rounding, so 255.4 passes a maximum of 255. NaN would slip through both
    // comparisons, hence isfinite.
    if (!std::isfinite(w) || w < minimum || w > maksimum)
        return std::nullopt;
    return static_cast<qint32>(w);
}

} // namespace

std::variant<WartosciKanalu, BladWpisu> SprawdzWpisKanalu(const WpisKanalu& wpis)
{
    const BladWpisu bladZera{QStringLiteral("TxtMsg_075"), QStringLiteral("TxtMsg_076")};
    const BladWpisu bladLiczby{QStringLiteral("TxtMsg_077"), QStringLiteral("TxtMsg_078")};
    const BladWpisu bladKorekcji{QStringLiteral("TxtMsg_079"), QStringLiteral("TxtMsg_078")};

    // Every box must hold a number, in the dialog's order.
    const auto z = LiczbaWiodaca(wpis.zeroShift);
    if (!z)
        return bladZera;
    const auto so2 = LiczbaWiodaca(wpis.so2);
    if (!so2)
        return bladLiczby;
    const auto no = LiczbaWiodaca(wpis.no);
    if (!no)
        return bladKorekcji;
    const auto zakres = LiczbaWiodaca(wpis.zakres);
    if (!zakres)
        return bladLiczby;
    const auto co = LiczbaWiodaca(wpis.co);
    if (!co)
        return bladLiczby;

    // The limits are checked in another order than the texts were, range first and zero shift
    // last, so with several values out of limits the first one met here decides the message.
    WartosciKanalu w;
    const auto r = Zaokraglona(*zakres, -32768, 32767);
    if (!r)
        return bladLiczby;
    w.zakres = *r;
    const auto s = Zaokraglona(*so2, 0, 2000);
    if (!s)
        return bladLiczby;
    w.so2 = *s;
    const auto n = Zaokraglona(*no, 0, 2000);
    if (!n)
        return bladKorekcji;
    w.no = *n;
    const auto c = Zaokraglona(*co, 0, 32000);
    if (!c)
        return bladKorekcji;
    w.co = *c;
    const auto zs = Zaokraglona(*z, 0, 255);
    if (!zs)
        return bladZera;
    w.zeroShift = *zs;
    const auto dp = KodDPZIndeksu(wpis.indeksDP);
    // Reached with no decimal point selected (index -1); this message has no second key.
    if (!dp)
        return BladWpisu{QStringLiteral("frmTEL_008"), QString()};
    w.dp = *dp;
    return w;
}

// --- writes -------------------------------------------------------------------

QString OpisPolaKanalu(PoleKanalu pole)
{
    switch (pole) {
    case PoleKanalu::Zakres:
        return QStringLiteral(" (Range)");
    case PoleKanalu::ZeroShift:
        return QStringLiteral(" (Zero shift)");
    case PoleKanalu::SO2:
        return QStringLiteral(" (SO2)");
    case PoleKanalu::NO:
        return QStringLiteral(" (NO)");
    case PoleKanalu::CO:
        return QStringLiteral(" (CO)");
    case PoleKanalu::Jednostka:
        return QStringLiteral(" (Unit)");
    case PoleKanalu::DP:
        return QStringLiteral(" (DP)");
    case PoleKanalu::Gaz:
    case PoleKanalu::RozkazPusty:
        break;
    }
    return QString();
}

namespace {

std::size_t K(int kanal) { return static_cast<std::size_t>(kanal); }

// gSlowoEE holds the cell's bytes at indexes 1..4, so they move down by one here. Meaningful only
// straight after a successful read, which is why callers ask OdczytDotarl first.
BajtyKomorki Odczytane()
{
    const auto& s = link::stan.gSlowoEE;
    return {s[1], s[2], s[3], s[4]};
}

// The read-back of the last verified write came: the copy may take it.
bool OdczytDotarl() { return link::OstatniaWymianaUdana(); }

// One byte of a cell, verified; `kopia` takes the byte read back.
template <typename T>
bool ZapiszBajt(int komorka, int bajt, quint8 wartosc, T* kopia)
{
    const bool ok = link::ZapiszIZweryfikujBajtEE(komorka, static_cast<quint8>(bajt), wartosc, false);
    // On a mismatch the copy therefore shows what the board really holds, and when the reply was
    // lost it keeps its old value.
    if (kopia && OdczytDotarl())
        *kopia = Odczytane()[static_cast<std::size_t>(bajt)];
    return ok;
}

// A toxic-channel value in one or two bytes.
bool ZapiszToks(const PoleToks& pole, qint32 wartosc, qint32& kopia)
{
    bool ok = false;
    // Two-byte values go low byte first, as DekodujToks expects: 2000 is sent as 208 and 7. The
    // split needs a non-negative value, which SprawdzWpisKanalu ensures.
    if (pole.dlugosc == 1)
        ok = link::ZapiszIZweryfikujBajtEE(pole.komorka, static_cast<quint8>(pole.bajt), static_cast<quint8>(wartosc),
                                           false);
    else
        ok = link::ZapiszIZweryfikujPolSlowaEE(pole.komorka, static_cast<quint8>(pole.bajt),
                                               static_cast<quint8>(wartosc % 256), static_cast<quint8>(wartosc / 256),
                                               false);
    if (OdczytDotarl())
        kopia = DekodujToks(pole, Odczytane());
    return ok;
}

WynikZapisuKanalu ZapiszNastawyKanaluPoKolei(const ZapisKanalu& z);

} // namespace

bool ZapiszTypGazuDoEEPROM(quint8 gaz, int kanal)
{
    return ZapiszBajt(KomorkaPola(kanal, PolaBloku::Typ), PolaBloku::Typ.bajt, gaz, &stan.gTypGazu[K(kanal)]);
}

WynikZapisuKanalu ZapiszNastawyKanalu(const ZapisKanalu& z)
{
    // Must be created before the first write and still exist when bledy() is read, so that the
    // errors of the whole sequence are counted, also when it stopped early.
    const link::CichaPraca cicha;
    WynikZapisuKanalu wynik = ZapiszNastawyKanaluPoKolei(z);
    wynik.bledy = cicha.bledy();
    return wynik;
}

namespace {

WynikZapisuKanalu ZapiszNastawyKanaluPoKolei(const ZapisKanalu& z)
{
    WynikZapisuKanalu wynik;
    const int ch = z.kanal;
    const auto toks = KomorkiKanaluToks(z.multi ? RodzajPlyty::Wielosensorowa : RodzajPlyty::Elektrochemiczna, ch);
    // Has to precede any use of K(ch) or *toks. A channel the layout does not have, such as 3 with
    // multi set, is reported as a failed Zakres with nothing written.
    if (ch < 0 || ch >= kLiczbaKanalowPlyty || !toks) {
        wynik.blad = PoleKanalu::Zakres;
        return wynik;
    }
    const auto stop = [&wynik](PoleKanalu p) {
        wynik.blad = p;
        return wynik;
    };

    // Range: the whole cell [0, 0, low, high].
    const BajtyKomorki zakres = *KodujPole(PolaBloku::Zakres, z.wartosci.zakres);
    const int kZakres = KomorkaPola(ch, PolaBloku::Zakres);
    const bool zakresOk = link::ZapiszIZweryfikujSlowoEE(kZakres, zakres[0], zakres[1], zakres[2], zakres[3], false);
    // Done before zakresOk is examined, so the copy follows the board even when the write did not
    // verify.
    if (OdczytDotarl())
        stan.gZakresKanalu[K(ch)] = DekodujPole(PolaBloku::Zakres, Odczytane());
    if (!zakresOk)
        return stop(PoleKanalu::Zakres);

    // The unit and decimal point are written alike on both layouts but at different places in the
    // sequence, so they are wrapped here and run when called.
    const auto jednostka = [&] {
        return ZapiszBajt(KomorkaPola(ch, PolaBloku::Jednostka), PolaBloku::Jednostka.bajt, z.jednostka,
                          &stan.gJednostkaKanalu[K(ch)]);
    };
    const auto dp = [&] {
        return ZapiszBajt(KomorkaPola(ch, PolaBloku::DP), PolaBloku::DP.bajt, z.wartosci.dp, &stan.gDPKanalu[K(ch)]);
    };

    if (z.multi) {
        if (!ZapiszToks(toks->zeroShift, z.wartosci.zeroShift, stan.gZeroShiftKanalu[K(ch)]))
            return stop(PoleKanalu::ZeroShift);
        // so2, no and co can be dereferenced in this branch: KomorkiKanaluToks fills all three for
        // channels 6 and 7, the only ones it accepts for this board.
        if (!ZapiszToks(*toks->so2, z.wartosci.so2, stan.gKorekcjaSO2Tox[K(ch)]))
            return stop(PoleKanalu::SO2);
        if (!ZapiszToks(*toks->no, z.wartosci.no, stan.gKorekcjaNOTox[K(ch)]))
            return stop(PoleKanalu::NO);
        if (!ZapiszToks(*toks->co, z.wartosci.co, stan.gKorekcjaCOTox[K(ch)]))
            return stop(PoleKanalu::CO);
        if (!jednostka())
            return stop(PoleKanalu::Jednostka);
        if (!dp())
            return stop(PoleKanalu::DP);
        // A verified gas code ends this layout's sequence without order 0, whereas the
        // electrochemical one below sends order 0 in both cases.
        if (z.gaz) {
            if (!ZapiszTypGazuDoEEPROM(*z.gaz, ch))
                return stop(PoleKanalu::Gaz);
            wynik.gazZapisany = true;
            return wynik;
        }
        link::WyslijRozkaz0();
        if (!link::OstatniaWymianaUdana())
            return stop(PoleKanalu::RozkazPusty);
        return wynik;
    }

    // Electrochemical layout (SO2 and NO are checked, not written here).
    if (!ZapiszToks(toks->zeroShift, z.wartosci.zeroShift, stan.gZeroShiftKanalu[K(ch)]))
        return stop(PoleKanalu::ZeroShift);
    if (!jednostka())
        return stop(PoleKanalu::Jednostka);
    // KodujPole gives nullopt outside 0..32000, and dereferencing that is undefined, so the values
    // must have passed SprawdzWpisKanalu. The encoding starts from an empty baza, so bytes 2 and 3
    // of the cell are written as 0.
    const BajtyKomorki co = *KodujPole(PolaBloku::KorekcjaCO, z.wartosci.co);
    const bool coOk = link::ZapiszIZweryfikujSlowoEE(toks->co->komorka, co[0], co[1], co[2], co[3], false);
    if (OdczytDotarl())
        stan.gKorekcjaCOTox[K(ch)] = DekodujToks(*toks->co, Odczytane());
    if (!coOk)
        return stop(PoleKanalu::CO);
    if (!dp())
        return stop(PoleKanalu::DP);
    if (z.gaz) {
        if (!ZapiszTypGazuDoEEPROM(*z.gaz, ch))
            return stop(PoleKanalu::Gaz);
        // Set before order 0 goes out, so a result can report RozkazPusty as failed and still say
        // that the gas was stored.
        wynik.gazZapisany = true;
    }
    link::WyslijRozkaz0();
    if (!link::OstatniaWymianaUdana())
        return stop(PoleKanalu::RozkazPusty);
    return wynik;
}

} // namespace

} // namespace vx::boards
