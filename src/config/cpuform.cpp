/*
 * Turns the typed settings into bytes for the CPU, reads the stored settings block by block and
 * computes what the window enables and draws. On saving, each text passes its number parsing and
 * limits into one record, which is encoded only when no field was refused. Reading runs in three
 * stages over the shared link state and keeps what it got before a failure. The timeline is pure
 * arithmetic in twips and minutes and touches neither the link nor the window.
 */
#include "config/cpuform.h"

#include "config/banks.h"
#include "config/codepage.h"
#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/state.h"

#include <cmath>

namespace vx::config {

namespace {

constexpr int kAdresBlokuGrzania = 0x245;
constexpr int kAdresBlokuParametrow = 0x2B0;
constexpr int kAdresBlokuCyklu = 0x2F0;

QString TekstOdmowy() { return core::Tekst("TxtMsg_022"); }

std::optional<double> Liczba(const QString& tekst)
{
    const std::optional<double> v = core::LiczbaZTekstu(tekst.trimmed());
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// A number whose whole value (halves to even) lies in min..max.
std::optional<int> Calkowita(const QString& tekst, int min, int max)
{
    const std::optional<double> v = Liczba(tekst);
    if (!v)
        return std::nullopt;
    return SurowaCalkowita(*v, min, max);
}

// The plan carries no bytes, and odmowa() recognises the refusal by its message alone: an empty
// text passed here would look like an accepted plan with nothing to write.
PlanZapisuCPU Odmowa(const QString& pole, const QString& komunikat = TekstOdmowy(), bool krytyczny = false)
{
    PlanZapisuCPU plan;
    plan.komunikat = komunikat;
    plan.krytyczny = krytyczny;
    plan.poleOdmowy = pole;
    return plan;
}

std::optional<QByteArray> Blok(int bank, int adres) { return CzytajObszarCPU(bank, adres); }

} // namespace

QString TekstOdmowyLimituCO() { return QStringLiteral("Check CO purging limit: 0..65536"); }

namespace {
// Save and LimitCOPoprawny both go through this conversion, so leaving the box and pressing Save
// judge a text alike.
std::optional<int> SlowoLimituZTekstu(const QString& tekst, int kodDP)
{
    const auto limit = Liczba(tekst);
    return limit ? SlowoLimituCO(*limit, kodDP) : std::nullopt;
}
} // namespace

bool LimitCOPoprawny(const QString& tekst, int kodDP) { return SlowoLimituZTekstu(tekst, kodDP).has_value(); }

OpuszczenieLimituCO OpuscLimitCO(const QString& tekst, double surowa, int kodDP)
{
    OpuszczenieLimituCO w;
    w.surowa = surowa;
    if (const auto v = Liczba(tekst)) {
        w.surowa = SurowaLimituCO(*v, kodDP);
        w.tekst = TekstLimituCO(w.surowa, kodDP);
    }
    // What gets judged is the text the box will show, since Save later parses that one: the
    // reformatted number if there is one, otherwise the typed text.
    if (!LimitCOPoprawny(w.tekst.value_or(tekst), kodDP))
        w.komunikat = TekstOdmowyLimituCO();
    return w;
}

// The first bad field ends the plan, so the order of the checks decides which control gets the
// focus when several are wrong.
PlanZapisuCPU PlanZapisuNastaw(const PolaFormyCPU& p)
{
    NastawyDoZapisu n;
    n.tryb = p.tryb;
    const auto min = Calkowita(p.Text1, 0, 255);
    if (!min)
        return Odmowa(QStringLiteral("Text1"));
    const auto max = Calkowita(p.Text2, 0, 255);
    if (!max)
        return Odmowa(QStringLiteral("Text2"));
    const auto pwm = Calkowita(p.Text7, 0, 255);
    if (!pwm)
        return Odmowa(QStringLiteral("Text7"));
    // The heating time comes from the box that belongs to the mode. In other modes neither box is
    // looked at, so a bad text in an unused one cannot block Save.
    if (p.tryb == TrybGrzania::StalySamogrzanie || p.tryb == TrybGrzania::StalaTemperatura) {
        const bool samogrzanie = p.tryb == TrybGrzania::StalySamogrzanie;
        const auto h = Calkowita(samogrzanie ? p.Text9 : p.Text10, 20, 180);
        if (!h)
            return Odmowa(samogrzanie ? QStringLiteral("Text9") : QStringLiteral("Text10"));
        n.czasGrzania = *h;
    }
    if (p.tryb == TrybGrzania::StalaTemperatura) {
        const auto t = Liczba(p.Text8);
        const auto surowa = t ? SurowaTemperaturyDocelowej(*t) : std::nullopt;
        if (!surowa)
            return Odmowa(QStringLiteral("Text8"));
        n.temperaturaDocelowa = *surowa;
    }
    const auto no = Liczba(p.Text4);
    const auto noSurowa = no ? SurowaNOwNOx(*no) : std::nullopt;
    if (!noSurowa)
        return Odmowa(QStringLiteral("Text4"));
    const auto poziom = Liczba(p.Text6);
    const auto poziomSurowy = poziom ? SurowaPoziomuSamogrzania(*poziom) : std::nullopt;
    if (!poziomSurowy)
        return Odmowa(QStringLiteral("Text6"));
    // The range check lets 65536 / scale through, but the field is 16 bits:
    // such a raw value would be sent cut, so it is refused with the same message.
    const auto slowo = SlowoLimituZTekstu(p.Text11, p.DPLimituCO);
    if (!slowo)
        return Odmowa(QStringLiteral("Text11"), TekstOdmowyLimituCO(), true);
    const auto voc = Liczba(p.Text12);
    const auto vocSurowa = voc ? SurowaReakcjiVOC(*voc) : std::nullopt;
    if (!vocSurowa)
        return Odmowa(QStringLiteral("Text12"));

    const QString numer = NumerSeryjnyDoZapisu(p.Text3);
    const auto bajtyNumeru = BajtyNumeruSeryjnego(p.Text3);
    if (!bajtyNumeru)
        return Odmowa(QStringLiteral("Text3"));
    const auto pelny = Calkowita(p.txtFull, 0, 255);
    const auto kodPelny = pelny ? KodujCyklPelny({*pelny, p.Check1}) : std::nullopt;
    if (!kodPelny)
        return Odmowa(QStringLiteral("txtFull"));

    n.limitCO = *slowo;
    n.parametrB0 = *pwm;
    n.reakcjaVOC = *vocSurowa;
    n.czasGrzaniaMin = *min;
    n.czasGrzaniaMax = *max;
    n.poziomSamogrzania = *poziomSurowy;
    n.noWNOx = *noSurowa;
    n.numerSeryjny = *bajtyNumeru;
    n.cyklPelny = *kodPelny;
    // The casts keep the low eight bits only, so the entry numbers have to lie in 0..255.
    n.cyklPlukania = static_cast<quint8>(p.cboPurg);
    n.cyklPomiaru = static_cast<quint8>(p.cboMeas);
    const auto bajty = BajtyZapisuNastaw(n);
    if (!bajty)
        return Odmowa(QStringLiteral("cboMeas"));

    PlanZapisuCPU plan;
    plan.numerPokazany = numer;
    plan.cyklPelny = n.cyklPelny;
    plan.cyklPlukania = n.cyklPlukania;
    plan.cyklPomiaru = n.cyklPomiaru;
    plan.bajty = *bajty;
    return plan;
}

QString TekstNieprzyjetychNastaw(const WynikZapisuCPU& wynik)
{
    return wynik.zweryfikowany() ? QString() : TekstNieudanegoZapisuCPU(wynik);
}

// kompletny turns true only after all three stages: eight areas, the identification exchange, two
// more areas.
OdczytNastawCPU CzytajObszarNastawCPU()
{
    OdczytNastawCPU o;
    // The reads in turn, each group's blocks confirmed (CzytajObszaryCPU);
    // the first one that fails ends the sequence.
    const auto czytaj = [](std::initializer_list<std::pair<std::optional<QByteArray>*, ObszarCPU>> cele) {
        QList<ObszarCPU> obszary;
        for (const auto& c : cele)
            obszary.append(c.second);
        const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
        // Only a confirmed leading part comes back, so the targets are filled from the front: with
        // five of eight blocks the fields up to tryb get a value, while numer, noWNOx and
        // rozdzielczosc stay empty.
        qsizetype i = 0;
        for (const auto& c : cele)
            if (i < odczyt.bloki.size())
                *c.first = odczyt.bloki.at(i++);
        return odczyt.kompletny;
    };
    if (!czytaj({{&o.limitCO, {kBankNastaw, 0x2B4}},
                 {&o.grzanie, {kBankNastaw, kAdresBlokuGrzania}},
                 {&o.parametry, {kBankNastaw, kAdresBlokuParametrow}},
                 {&o.voc, {kBankNastaw, 0x2C6}},
                 {&o.tryb, {kBankNastaw, 0x2F3}},
                 {&o.numer, {kBankNastaw, 0x196}},
                 {&o.noWNOx, {kBankNastaw, 0x23F}},
                 {&o.rozdzielczosc, {kBankRozdzielczosci, kAdresRozdzielczosci}}}))
        return o;
    if (!link::WymianaRozkazu(0, link::kRozkazIdentyfikacji, {0, 0, 0, 0, 0, 0}, 7) || link::stan.gOffLine)
        return o;
    o.stanCyklu = link::stan.gOdp[5];
    if (!czytaj({{&o.cykl, {kBankNastaw, kAdresBlokuCyklu}}, {&o.pozostaly, {kBankCyklu, 0}}}))
        return o;
    o.kompletny = true;
    return o;
}

std::optional<JednostkaLimituCO> CzytajJednostkeLimituCO()
{
    const auto blok = Blok(kBankLimituCO, kAdresBlokuLimituCO);
    if (!blok)
        return std::nullopt;
    // QByteArray holds char, which may be signed; without the cast a byte 0xFF could become -1
    // instead of 255.
    return JednostkaLimituCO{static_cast<quint8>(blok->at(kBajtJednostkiCO)),
                             static_cast<quint8>(blok->at(kBajtDPLimituCO))};
}

int IndeksPlukania(const QList<int>& lista, int minuty)
{
    // An empty list gives -1 here, as the size minus one, while IndeksPomiaru gives 0.
    const int i = static_cast<int>(lista.indexOf(minuty));
    return i >= 0 ? i : static_cast<int>(lista.size()) - 1;
}

int IndeksPomiaru(const QList<int>& lista, int minuty)
{
    const int i = static_cast<int>(lista.indexOf(minuty));
    return i >= 0 ? i : 0;
}

QString TekstRozdzielczosci(bool dziesiatych)
{
    return dziesiatych ? QStringLiteral("0.1\u00B0C") : QStringLiteral("1\u00B0C");
}

QString NumerSeryjnyZBloku(const QByteArray& blok)
{
    return TekstZBloku(PoleNastawCPU::NumerSeryjny, blok, 0x196).value_or(QString());
}

AktywnoscFormyCPU UstalAktywnosc(bool odpytywanie, bool serwis, bool zatrzymaj)
{
    AktywnoscFormyCPU a;
    a.edycja = !odpytywanie;
    a.edycjaSerwisowa = !odpytywanie && serwis;
    a.widoczneSerwisowe = serwis;
    a.podpisCommand3 = zatrzymaj ? core::Tekst("frmNast_023") : core::Tekst("Txt_Stop");
    return a;
}

bool TypZCyklem(const QString& typ)
{
    return typ == QStringLiteral("DRX") || typ == QStringLiteral("TESSARIC S1");
}

// The match is exact and case-sensitive, so an empty or unknown type falls through to the heating
// frame.
RamkiTypu RamkiDlaTypu(const QString& typ)
{
    if (TypZCyklem(typ))
        return {true, false};
    if (typ == QStringLiteral("TESSARIC"))
        return {false, false};
    return {false, true};
}

// Halves round away from zero; 336 twips are 22.4, so 22 pixels.
int Piksele(double twipy) { return static_cast<int>(std::lround(twipy / kTwipyNaPiksel)); }

QString NazwaStanu(int kod)
{
    switch (kod) {
    case 0:
        return core::Tekst("frmNast_018");
    case 1:
        return core::Tekst("frmNast_019");
    case 2:
        return core::Tekst("frmNast_020");
    case 3:
        return core::Tekst("frmNast_021");
    case 4:
        return core::Tekst("frmNast_022");
    default:
        return {};
    }
}

GeometriaOsi GeometriaCyklu(const WejscieOsi& w)
{
    GeometriaOsi g;
    g.szerokoscPelna = w.pelny * kTwipyNaGodzine;
    // Purging cannot be wider than the whole bar, which keeps the shortened measurement below at
    // zero or more.
    g.szerokoscPlukania = std::min(w.plukanie * kTwipyNaMinute, g.szerokoscPelna);
    g.szerokoscPomiaru = w.pomiar * kTwipyNaMinute;
    g.lewaPomiaru = w.lewa + g.szerokoscPlukania;
    if (g.lewaPomiaru + g.szerokoscPomiaru > w.lewa + g.szerokoscPelna) {
        g.szerokoscPomiaru = g.szerokoscPelna - g.szerokoscPlukania;
        // X is the measuring time left after purging, in minutes, from the held cycle values: 1
        // hour with 20 minutes of purging gives 40. A measurement of 50 minutes would need 112 +
        // 280 twips against 336, so its bar shrinks to 224.
        g.X = static_cast<qint16>(w.gCyklPelny * 60 - w.gCyklPlukania);
        g.ostrzezenie = true;
    }
    g.pozostaly = w.pozostaly;
    if (g.X > 0 && w.korektaCzasu) {
        const int faza = w.stan == 1 ? w.gCyklPlukania : w.gCyklPomiaru;
        // The time already spent in the phase is taken off the shortened one: in state 2, 50
        // minutes planned and 30 remaining mean 20 spent, so 20 of the 40 remain. With
        // korektaCzasu false the input is used unchanged, which avoids adjusting it twice.
        g.pozostaly = g.X - (faza - w.pozostaly);
    }
    const double przesuniecie = g.pozostaly * kTwipyNaMinute;
    g.markerX = w.markerX;
    // States 1, 2 and 4 count back from the end of their bar; state 3 sits where measurement ends.
    // In the same example state 2 gives 112 + 224 - 112 = 224 twips with the left at 0.
    switch (w.stan) {
    case 1:
        g.markerX = w.lewa + g.szerokoscPlukania - przesuniecie;
        break;
    case 2:
        g.markerX = g.lewaPomiaru + g.szerokoscPomiaru - przesuniecie;
        break;
    case 3:
        g.markerX = w.lewa + g.szerokoscPlukania + g.szerokoscPomiaru;
        break;
    case 4:
        g.markerX = w.lewa + g.szerokoscPelna - przesuniecie;
        break;
    default:
        break;
    }
    g.lewaEtykiety = g.markerX;
    // The label shifts by its width only once its left edge passes the day's end: with lewa 0 and
    // a width of 600, 8100 becomes 7464, while 8000 stays.
    if (g.lewaEtykiety < w.lewa)
        g.lewaEtykiety = w.lewa;
    else if (g.lewaEtykiety > w.lewa + kSzerokoscDoby)
        g.lewaEtykiety = w.lewa + kSzerokoscDoby - w.szerokoscEtykiety;
    return g;
}

// The product is a double, so dividing by 24 cuts nothing: tick 12 of a frame at 100 and 8064 wide
// stands at 100 + 4032 - 20 = 4112.
double XGodziny(int i, double lewa, double szerokosc) { return lewa + i * szerokosc / 24 - 20; }

} // namespace vx::config
