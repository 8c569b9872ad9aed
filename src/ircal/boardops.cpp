/*
 * Holds the logic behind an IR board's window and hands results back as pairs of control name and
 * text instead of touching widgets. Functions that talk to the board send an order through link
 * and judge it by the shared state of the last exchange, so each outcome has to be picked up
 * before the next order goes out. CzytajSygnalyIR gathers one reading and PokazOdczyt turns it
 * into texts, with the previous values kept by the caller. A typed correction passes a check, then
 * the writer, which updates stan.nastawy from the read-back. SprawdzIPrzelicz runs the calibration
 * stages in a fixed order, first on the caller's rows and then on the shared stan.
 */
#include "ircal/boardops.h"

#include "core/bytes.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/utils.h"
#include "ircal/approximation.h"
#include "link/orders.h"
#include "link/readconfirm.h"
#include "link/state.h"
#include "link/transport.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vx::ircal {

// lang-keys: Txt_Stop frmSIR2_014 TxtMsg_036 TxtMsg_063 TxtMsg_040

namespace {

// Offset-binary values of reply bytes 1..3 (or 3..5) and 1..2; the raw value
// itself tells an absent signal (raw 0).
qint32 Sygnal(const BajtyOdpowiedzi& b, int od) { return core::ZOffset24(b[od], b[od + 1], b[od + 2]); }
// Looks at the raw bytes because raw 0 decodes to the bottom of the offset-binary range, not to 0,
// so the decoded number would pass for a real signal.
bool SygnalObecny(const BajtyOdpowiedzi& b, int od) { return b[od] || b[od + 1] || b[od + 2]; }
int Wynik(const BajtyOdpowiedzi& b) { return core::ZOffset16(b[0], b[1]); }

// One signal with its change label: "---" for an absent one, which leaves the
// label and the previous value as they were.
void PokazSygnal(TekstyKontrolek& t, const BajtyOdpowiedzi& b, int od, const QString& pole, const QString& etykieta,
                 int odstepy, qint32& poprzedni)
{
    // Returning before poprzedni is touched makes the next present signal compare with the last
    // present one: 1000, absent, 1200 shows a change of 200.
    if (!SygnalObecny(b, od)) {
        t.append({pole, core::kBrakWartosci});
        return;
    }
    const qint32 v = Sygnal(b, od);
    t.append({pole, core::FormatujZGrupami(v, odstepy)});
    if (!etykieta.isEmpty()) {
        // Widened to 64 bits so that no pair of 32-bit values can overflow the subtraction. With a
        // previous value of 0, as before the first reading, the change shown is the signal itself.
        t.append({etykieta, QString::number(qint64(v) - poprzedni)});
        poprzedni = v;
    }
}

// Copies the answer out of the shared buffer, leaving out its element 0, so it has to be called
// straight after the order it belongs to. Indexes 0..5 of the result are reply bytes 1..6.
std::optional<BajtyOdpowiedzi> Odpowiedz()
{
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    const auto& o = link::stan.gOdp;
    return BajtyOdpowiedzi{o[1], o[2], o[3], o[4], o[5], o[6]};
}

// OpisKorekcjiIR indexes this table with the enumerator's number, so the rows must stay in the
// order of Korekcja: CO2, CH4, O2.
const OpisKorekcji kKorekcje[] = {
    {kKomorkaKorekcjaCO2, QStringLiteral("Enter new correction factor for CO2"), QStringLiteral("Correction for CO2"),
     QStringLiteral("TxtMsg_036"), QStringLiteral("Text12")},
    {kKomorkaKorekcjaCH4, QStringLiteral("Enter new correction factor for CH4"), QStringLiteral("Correction for CH4"),
     QStringLiteral("TxtMsg_063"), QStringLiteral("Text16")},
    {kKomorkaKorekcjaO2, QStringLiteral("Enter new correction factor for O2\n(negative value!)"),
     QStringLiteral("Correction for O2"), QStringLiteral("TxtMsg_040"), QStringLiteral("Text3")},
};

// One mapping to the record's field, used both for reading by PokazywanaKorekcja and for writing
// by ZapiszKorekcjeDoEEPROM, so that the two cannot drift apart. O2 leaves the switch and takes
// the final return, which gives every path a value.
qint32 NastawyIR::*PoleKorekcji(Korekcja k)
{
    switch (k) {
    case Korekcja::CO2:
        return &NastawyIR::gKorekcjaCO2;
    case Korekcja::CH4:
        return &NastawyIR::gKorekcjaCH4;
    case Korekcja::O2:
        break;
    }
    return &NastawyIR::gKorekcjaO2;
}

// The value a correction's cell holds for an answer (O2 stored positive).
double WartoscKomorki(Korekcja k, double odpowiedz) { return k == Korekcja::O2 ? -odpowiedz : odpowiedz; }

} // namespace

// --- enabling rules ---------------------------------------------------------

RegulyAktywnosci UstalAktywnoscWFormie(bool trybSerwisowy, bool zajety)
{
    RegulyAktywnosci r;
    // Setting commands only between readings; those that change what the
    // board measures only in service mode.
    for (int n : {6, 9, 10, 15, 16, 17, 19, 21})
        r.kontrolki.append({QStringLiteral("Command%1").arg(n), trybSerwisowy && !zajety});
    for (int n : {3, 4, 5, 8, 11, 12, 13, 14, 18})
        r.kontrolki.append({QStringLiteral("Command%1").arg(n), !zajety});
    // Captures and live boxes while measuring.
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        r.kontrolki.append({QStringLiteral("cmdKalibruj(%1)").arg(i), zajety});
    for (const char* pole : {"Text1", "Text10", "Text14", "Text17", "Text18"})
        r.kontrolki.append({QString::fromLatin1(pole), zajety});
    // The only box here that needs both conditions: service mode and a running reading.
    r.kontrolki.append({QStringLiteral("Text19"), trybSerwisowy && zajety});
    r.kluczCommand7 = zajety ? QStringLiteral("Txt_Stop") : QStringLiteral("frmSIR2_014");
    r.command7Anuluj = zajety;
    return r;
}

// --- settings display -------------------------------------------------------

QString NazwaJednostkiIR(int jednostka)
{
    switch (jednostka) {
    case 0:
        return QStringLiteral("ppm");
    case 1:
        return QStringLiteral("%");
    default:
        return QStringLiteral("???");
    }
}

// The -1 makes the division by 10^d a multiplication: a stored 25 with code 255 is 25 / 0.1 = 250,
// while with code 2 it is 0.25.
int WykladnikDP(quint8 dp) { return dp == 255 ? -1 : dp; }

bool NowaSkalaZeroGas(quint8 wersjaGlowna, quint8 wersjaPodrzedna)
{
    // Either condition is enough: 20.0 is the old scale, 21.0 and 5.1 are the new one.
    return wersjaGlowna > 20 || wersjaPodrzedna != 0;
}

QString TekstZeroGas(qint32 zeroGas, bool nowaSkala, quint8 dp)
{
    if (nowaSkala)
        return QString::number(zeroGas);
    const int d = WykladnikDP(dp);
    return core::TekstLiczbyRegionalny(zeroGas / std::pow(10.0, d));
}

QString JednostkaZeroGas(bool nowaSkala, quint8 jednostka)
{
    return nowaSkala ? QStringLiteral("ppm") : NazwaJednostkiIR(jednostka);
}

std::optional<QString> OpisZeroShift(qint32 zeroShift, qint32 deltaPPM)
{
    // Added and multiplied in double, since both could leave 32 bits. A shift of 1000 with
    // DeltaPPM 4000 gives 4000000 / 5000 = 800.
    const double suma = double(zeroShift) + double(deltaPPM);
    // Reached when both are 0 or when they cancel out, for example -500 and 500; the quotient
    // would then have no usable value.
    if (suma == 0)
        return std::nullopt;
    const double ppm = double(zeroShift) * double(deltaPPM) / suma;
    return QStringLiteral("(") + core::TekstLiczbyRegionalny(ppm, 1) + QStringLiteral("ppm)");
}

QString TekstWersjiModulu(const NastawyIR& n, bool odczytane)
{
    const QString wersja = odczytane ? QString::number(n.gWersjaModuluGlowna) + QLatin1Char('.')
                                           + QString::number(n.gWersjaModuluPodrzedna)
                                     : core::kBrakWartosci;
    return QStringLiteral("Module software version: ") + wersja;
}

TekstyKontrolek TekstyNastawIR(const NastawyIR& n, bool odczytane)
{
    TekstyKontrolek t;
    t.append({QStringLiteral("lblVersion"), TekstWersjiModulu(n, odczytane)});
    const auto czas = [&n](int kanal) { return QString::number(n.gCzasyUsredniania.at(std::size_t(kanal))); };
    const QList<QPair<QString, QString>> wartosci = {
        {QStringLiteral("Text4"), QString::number(n.gDeltaPPM)},
        {QStringLiteral("Text5"), core::NazwaZakresu(n.gDeltaPPM)},
        {QStringLiteral("Text6"), core::NazwaGazu(n.gTypGazuIR)},
        {QStringLiteral("Text7"), QString::number(n.gDzielnik)},
        {QStringLiteral("Text8"), QString::number(n.gRounder)},
        {QStringLiteral("Text8a"), QString::number(n.gRounder1)},
        {QStringLiteral("Text9(0)"), czas(0)},
        {QStringLiteral("Text9(1)"), czas(1)},
        {QStringLiteral("Text9(9)"), czas(9)},
        {QStringLiteral("Text11"), QString::number(n.gDP)},
        {QStringLiteral("Text12"), QString::number(PokazywanaKorekcja(Korekcja::CO2, n))},
        {QStringLiteral("Text16"), QString::number(PokazywanaKorekcja(Korekcja::CH4, n))},
        {QStringLiteral("Text3"), QString::number(PokazywanaKorekcja(Korekcja::O2, n))},
        {QStringLiteral("txtZeroShift"), QString::number(n.gZeroShift)},
        {QStringLiteral("Text15"), NazwaJednostkiIR(n.gJednostkaIR)},
        {QStringLiteral("lblJedn(1)"), NazwaJednostkiIR(n.gJednostkaIR)},
    };
    // The texts are built from the record in either case and dropped here when it was not read, so
    // a stale or default record never shows as a setting.
    for (const auto& [pole, tekst] : wartosci)
        t.append({pole, odczytane ? tekst : core::kBrakWartosci});
    // The scale of the zero gas depends on the version in the record, which means nothing without
    // a read. Label20 and Label16 therefore get no entry in that case.
    if (!odczytane) {
        t.append({QStringLiteral("txtZeroGas"), core::kBrakWartosci});
        return t;
    }
    const bool nowa = NowaSkalaZeroGas(n.gWersjaModuluGlowna, n.gWersjaModuluPodrzedna);
    t.append({QStringLiteral("txtZeroGas"), TekstZeroGas(n.gZeroGas, nowa, n.gDP)});
    t.append({QStringLiteral("Label20"), JednostkaZeroGas(nowa, n.gJednostkaIR)});
    if (const auto opis = OpisZeroShift(n.gZeroShift, n.gDeltaPPM))
        t.append({QStringLiteral("Label16"), *opis});
    return t;
}

// --- the reading ------------------------------------------------------------

OdczytSygnalowIR CzytajSygnalyIR(const std::function<bool()>& przerwij)
{
    OdczytSygnalowIR o;
    // One module for the whole reading, whatever the slot buttons do meanwhile.
    const link::PrzypietyAdres przypiety;
    struct Krok {
        bool sygnal;
        quint8 kanal;
        std::optional<BajtyOdpowiedzi>* cel;
    };
    // The position in this array is also the key under which potwierdzenie keeps an answer, and
    // cel points into the result being built, so a new step needs its own field there.
    const Krok kroki[] = {{true, 0, &o.sygnal0}, {false, 0, &o.wynik0}, {true, 1, &o.sygnal1},
                          {true, 9, &o.sygnal9}, {false, 9, &o.wynik9}};
    // Serves the first pass and, through Potwierdz, the repeated reads, so a stop request is
    // honoured in both. It returns false for a stop as well as for a missing reply, and then
    // leaves bajty as it was.
    const auto czytaj = [&](int i, QByteArray& bajty) {
        if (przerwij && przerwij())
            return false;
        const Krok& k = kroki[i];
        if (k.sygnal)
            link::Rozkaz1(k.kanal);
        else
            link::Rozkaz2(k.kanal);
        const std::optional<BajtyOdpowiedzi> b = Odpowiedz();
        if (b)
            bajty = QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size()));
        return b.has_value();
    };
    // A value is shown only once its answer stands (a copy of the order
    // before's answer taken in its wait has its own behind it); those
    // withdrawn are read again.
    link::PotwierdzenieOdczytow potwierdzenie;
    // Because the loop ends at the first failure, the steps read are exactly 0..przeczytane-1. A
    // stop before step 3 leaves 3: both channel 0 answers and the channel 1 signal can still be
    // delivered.
    int przeczytane = 0;
    for (int i = 0; i < int(std::size(kroki)); ++i) {
        QByteArray bajty;
        // A board that did not answer one order would only make each of the
        // others wait for its own time-out and show its own message; the
        // next tick tries again.
        if (!czytaj(i, bajty))
            break;
        potwierdzenie.Odczytano(i, bajty);
        przeczytane = i + 1;
    }
    if (przeczytane == 0)
        return o;
    // Confirmation comes before any value is handed out. A failure is reported only if it was
    // neither a requested stop nor the offline state, as those are no link error.
    if (!potwierdzenie.Potwierdz(czytaj) && !(przerwij && przerwij()) && !link::stan.gOffLine)
        link::ZglosBladLacza(
            core::Tekst("TxtLink_008")
                .arg(kroki[potwierdzenie.niepotwierdzone().value(0)].sygnal ? link::kRozkazSygnalu : link::kRozkazWyniku));
    for (int i = 0; i < przeczytane; ++i) {
        const std::optional<QByteArray> b = potwierdzenie.stojaca(i);
        // A step whose answer does not stand stays nullopt, and PokazOdczyt then leaves its
        // controls alone. The size test guards the copy into the fixed array of six.
        if (!b || b->size() != 6)
            continue;
        BajtyOdpowiedzi bajty{};
        std::copy(b->begin(), b->end(), bajty.begin());
        *kroki[i].cel = bajty;
    }
    return o;
}

WidokOdczytu PokazOdczyt(const OdczytSygnalowIR& o, PoprzednieSygnaly& poprzednie, quint8 dp, quint8 jednostka)
{
    WidokOdczytu w;
    if (o.sygnal0) {
        w.x1 = Sygnal(*o.sygnal0, 0);
        PokazSygnal(w.teksty, *o.sygnal0, 0, QStringLiteral("Text1"), QStringLiteral("Label9"), 2, poprzednie.x1);
    }
    if (o.wynik0) {
        // One reply feeds two boxes: the normalised signal starts at index 2, the result is in
        // indexes 0 and 1.
        PokazSygnal(w.teksty, *o.wynik0, 2, QStringLiteral("Text18"), QStringLiteral("Label36"), 2, poprzednie.norm);
        w.teksty.append({QStringLiteral("Text10"), core::FormatujKodDP(Wynik(*o.wynik0), dp)});
    }
    w.teksty.append({QStringLiteral("Label6"), NazwaJednostkiIR(jednostka)});
    if (o.sygnal1) {
        w.x2 = Sygnal(*o.sygnal1, 0);
        PokazSygnal(w.teksty, *o.sygnal1, 0, QStringLiteral("Text19"), QStringLiteral("Label19"), 1, poprzednie.x2);
    }
    if (o.sygnal9) {
        // Only fills the reference parameter: with an empty label name PokazSygnal neither shows a
        // change nor stores a previous value.
        qint32 bezZmiany = 0;
        PokazSygnal(w.teksty, *o.sygnal9, 0, QStringLiteral("Text17"), QString(), 2, bezZmiany);
    }
    // The result counts hundredths: 2345 is shown as 23.45 in the regional format.
    if (o.wynik9)
        w.teksty.append({QStringLiteral("Text14"), core::TekstLiczbyRegionalny(Wynik(*o.wynik9) / 100.0, 2)});
    return w;
}

// --- zeroing ----------------------------------------------------------------

bool Zerowanie()
{
    const link::PrzypietyAdres przypiety;
    link::Rozkaz5(0, core::kOffset16);
    // Taken before order 0 is sent, because that exchange replaces the status. Order 0 goes out
    // even if the first order failed, but cannot turn the failure into success.
    bool udane = link::OstatniaWymianaUdana();
    link::WyslijRozkaz0();
    udane = udane && link::OstatniaWymianaUdana();
    return udane;
}

bool UsuwajZerowanie(quint8 kanal)
{
    // Keeps both orders on the same module, as in Zerowanie, and combines their outcomes the same
    // way.
    const link::PrzypietyAdres przypiety;
    link::Rozkaz20(kanal);
    bool udane = link::OstatniaWymianaUdana();
    link::WyslijRozkaz0();
    udane = udane && link::OstatniaWymianaUdana();
    return udane;
}

// --- corrections ------------------------------------------------------------

const OpisKorekcji& OpisKorekcjiIR(Korekcja k) { return kKorekcje[static_cast<int>(k)]; }

qint32 PokazywanaKorekcja(Korekcja k, const NastawyIR& n)
{
    // Undoes the negation made on writing: an O2 answer of -50 is stored as 50 and shown as -50
    // again.
    const qint32 v = n.*PoleKorekcji(k);
    return k == Korekcja::O2 ? -v : v;
}

WpisKorekcji OcenOdpowiedzKorekcji(Korekcja k, const QString& odpowiedz)
{
    WpisKorekcji w;
    if (odpowiedz.isEmpty())
        return w;
    const auto liczba = core::LiczbaZTekstu(odpowiedz);
    if (!liczba) {
        w.ocena = OcenaKorekcji::Odrzucona;
        return w;
    }
    w.wartosc = *liczba;
    // Tested ahead of the range so that a positive O2 answer gets its own warning; once negated it
    // would end up as an ordinary refusal. Zero is accepted.
    if (k == Korekcja::O2 && *liczba > 0) {
        w.ocena = OcenaKorekcji::Dodatnia;
        return w;
    }
    // The range applies to the rounded cell value: 65535.4 becomes 65535 and passes, 65535.5 goes
    // to the even 65536 and is refused.
    const double komorka = core::ZaokraglijDoParzystej(WartoscKomorki(k, *liczba));
    w.ocena = komorka >= 0 && komorka <= 65535 ? OcenaKorekcji::DoZapisu : OcenaKorekcji::Odrzucona;
    return w;
}

WpisKorekcji OcenCalkowitaKorekcje(Korekcja k, const QString& odpowiedz)
{
    WpisKorekcji w = OcenOdpowiedzKorekcji(k, odpowiedz);
    // Only narrows the first verdict: 12.5 would pass there as 12 and is refused here, while the
    // other verdicts stay as they are.
    if (w.ocena == OcenaKorekcji::DoZapisu && w.wartosc != std::trunc(w.wartosc))
        w.ocena = OcenaKorekcji::Odrzucona;
    return w;
}

bool ZapiszKorekcjeDoEEPROM(Korekcja k, double wartosc)
{
    const double wartoscKomorki = WartoscKomorki(k, wartosc);
    // Checked again here because the writer takes any double. The finite and range tests must
    // precede the cast, as converting NaN or a number too large for int is undefined in C++.
    const double zaokraglona = core::ZaokraglijDoParzystej(wartoscKomorki);
    // Never split a value the cell cannot hold.
    if (!std::isfinite(zaokraglona) || zaokraglona < 0 || zaokraglona > 65535)
        return false;
    const int v = static_cast<int>(zaokraglona);
    const bool zweryfikowany = link::ZapiszIZweryfikujPolSlowaEE(OpisKorekcjiIR(k).komorka, 0, core::MlodszyBajt(v),
                                                                 core::StarszyBajt(v));
    // The read-back came (the last exchange is the cell read): the record
    // holds what the board holds. Without it the board's value is unknown.
    if (zweryfikowany || link::OstatniaWymianaUdana()) {
        // Low byte first, matching the order in which the value was split: 300 goes out as 44 and
        // 1, and comes back as 44 + 256 * 1.
        const auto& s = link::stan.gSlowoEE;
        stan.nastawy.*PoleKorekcji(k) = s[1] + 256 * s[2];
    }
    // Compares with the unrounded value, so 12.5 is written as 12 and still returns false even
    // though the cell was verified.
    return zweryfikowany && double(v) == wartoscKomorki;
}

// --- CALIBRATE --------------------------------------------------------------

PrzebiegKalibracji SprawdzIPrzelicz(WierszePunktow& wiersze, Metoda metoda, const QString& tekstZakresu)
{
    PrzebiegKalibracji p;
    OpcjeSprawdzenia opcje;
    opcje.silnik = Silnik::Okno;
    opcje.metoda = metoda;
    opcje.tekstZakresu = tekstZakresu;
    opcje.jednostka = stan.nastawy.gJednostkaIR;
    if (!PoprawneDaneDoKalibracji(opcje, wiersze, &p.fokus))
        return p;
    // Copied after the checks and before the sort, so that each later exit can tell whether the
    // window has to take the rows back.
    const WierszePunktow przed = wiersze;
    if (!SortujPunktyKalibracyjne(Silnik::Okno, wiersze))
        return p;
    Fokus fokus;
    if (!SygnalyKalibracyjneRosnace(wiersze, &fokus)) {
        p.wierszeZmienione = !(wiersze == przed);
        p.fokus = fokus;
        PokazSygnalyNieRosnace(Silnik::Okno);
        return p;
    }
    // A value beyond the 32 bits of a point record leaves no table to compute.
    if (!UstalTabKal(Silnik::Okno, wiersze, stan.nastawy.gJednostkaIR)) {
        // Set on the failure exits too, since the rows may already be sorted by then and the
        // window must show the same order.
        p.wierszeZmienione = !(wiersze == przed);
        PokazBladAproksymacji(Silnik::Okno);
        return p;
    }
    p.wierszeZmienione = !(wiersze == przed);
    // PokrycieZakresu reads the shared stan, not wiersze, so it has to come after UstalTabKal. The
    // question appears only when coverage is lacking, and any answer but Yes ends the run without
    // a chart.
    if (!PokrycieZakresu() && !ZapytajOPokrycie(Silnik::Okno))
        return p;
    // The chart is requested whatever the result, because a table that does not rise is kept for
    // it; obliczona alone tells whether the table is valid.
    p.obliczona = ObliczAproksymacje(ParametryOkna(metoda));
    p.wykres = true;
    return p;
}

} // namespace vx::ircal
