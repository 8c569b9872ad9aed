/*
 * Writes the settings of the newer IR board from the texts of their boxes and fills its
 * calibration-point rows. A text becomes a whole number within its setting's range before the
 * first exchange, so a refused value sends nothing. The writers then send the bytes, ask after
 * each exchange whether it was answered, and compare what the board holds with what was sent.
 * Amplitudes are the exception: their comparison waits for a later reading, passed to
 * SprawdzAmplitude. Read-back bytes arrive in link::stan.gSlowoEE, and the accepted settings live
 * in ircal::stan.nastawy.
 */
#include "irboards/irwriters.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "ircal/eemap.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <cmath>

namespace vx::irboards {

namespace {

using ircal::stan;

// Rows stand in the order of the Nastawa enumerators, because the enumerator is the index.
// Frequency and pulse width share one cell and differ only in the byte written. The amplitude
// maximum is the largest value that still fits three bytes once the offset is added: 8388607 +
// 8388608 = 16777215.
const OpisNastawy kNastawy[] = {
    {ircal::kKomorkaNastawaDAC, 0, 4095, "txtDAC"},
    {ircal::kKomorkaLampa, 4, 50, "txtFreq"},
    {ircal::kKomorkaLampa, 0, 255, "txtWyp"},
    {ircal::kKomorkaPotencjometry, 0, 255, "txtPote"},
    {ircal::kKomorkaAmplituda0, 0, 8388607, "txtAmpli"},
};

// The signals of the hypothetical data: X1 of rows 1..11; X2 is the same in every row.
constexpr qint32 kX1Hipotetyczne[ircal::kLiczbaPunktow] = {1669675, 1923157, 2067096, 2180683, 2276416, 2359725,
                                                           2433620, 2500000, 2560164, 2615053, 2665375};
constexpr qint32 kX2Hipotetyczne = 1700000;

constexpr quint8 kZnacznikAmplitudy = 0x55;

// Sent but not confirmed: neither flag is set, and the cell number is what the failure text will
// name.
WynikZapisuVexlor Niepotwierdzony(int komorka)
{
    WynikZapisuVexlor w;
    w.komorka = komorka;
    return w;
}

// No cell is named here, since a refused value never reached the board.
WynikZapisuVexlor Odrzucony()
{
    WynikZapisuVexlor w;
    w.odrzucony = true;
    return w;
}

} // namespace

// Adding a setting means adding its enumerator and its table row at the same position.
const OpisNastawy& OpisNastawyVexlor(Nastawa n) { return kNastawy[static_cast<int>(n)]; }

std::optional<qint64> WartoscNastawy(Nastawa n, const QString& tekst)
{
    const auto liczba = core::LiczbaZTekstu(tekst);
    // NaN compares false with both limits, so without this test it would pass the range check and
    // reach the integer cast.
    if (!liczba || !std::isfinite(*liczba))
        return std::nullopt;
    // Rounding comes before the range check, so the limits apply to the rounded number. For the
    // frequency (4 to 50), 3.5 becomes 4 and 50.5 becomes 50, both accepted, while 3.4 becomes 3
    // and is refused.
    const double calkowita = core::ZaokraglijDoParzystej(*liczba);
    const OpisNastawy& o = OpisNastawyVexlor(n);
    if (calkowita < double(o.minimum) || calkowita > double(o.maksimum))
        return std::nullopt;
    return static_cast<qint64>(calkowita);
}

QString TekstNiezapisanej(const QString& klucz, const WynikZapisuVexlor& w)
{
    QString tekst = core::Tekst(klucz);
    // A refused value has no cell, so its text goes straight from the message to the link's
    // trouble.
    if (w.komorka)
        tekst += QStringLiteral("\n\n") + core::Tekst("TxtIRC_002") + QLatin1Char(' ') + QString::number(*w.komorka);
    link::DodajBledyLacza(tekst, w.bledy);
    return tekst;
}

// --- writers ----------------------------------------------------------------

WynikZapisuVexlor ZapiszNastLampy(Nastawa n, const QString& tekst)
{
    const auto v = WartoscNastawy(n, tekst);
    if (!v)
        return Odrzucony();
    const OpisNastawy& o = OpisNastawyVexlor(n);
    // Lives until the function returns, so it spans the writes and the read-back on each way out.
    const link::PrzypietyAdres przypiety;
    auto& ns = stan.nastawy;
    bool zgodne = false;
    if (n == Nastawa::DAC) {
        // Two single-byte writes and no empty order; every exchange must answer.
        const int w = static_cast<int>(*v);
        // Low byte first: 1000 goes out as 232 and then 3, and is rebuilt below as 232 + 256 * 3.
        link::ZapiszBajtEE(o.komorka, 0, core::MlodszyBajt(w));
        // The answer concerns the latest exchange only, so it must be fetched before the next one
        // starts.
        bool odpowiedzi = link::OstatniaWymianaUdana();
        if (odpowiedzi) {
            link::ZapiszBajtEE(o.komorka, 1, core::StarszyBajt(w));
            odpowiedzi = link::OstatniaWymianaUdana();
        }
        if (odpowiedzi) {
            link::CzytajEE(o.komorka);
            odpowiedzi = link::OstatniaWymianaUdana();
        }
        // Leaves before the global is touched: without a reply the buffer says nothing about this
        // cell, and gNastawaDAC keeps its former value.
        if (!odpowiedzi)
            return Niepotwierdzony(o.komorka);
        const auto& s = link::stan.gSlowoEE;
        // Byte 0 of a cell sits at index 1 of the buffer.
        ns.gNastawaDAC = s[1] + 256 * s[2];
        zgodne = ns.gNastawaDAC == w;
    } else {
        // Byte of the shared lamp cell: 0 for frequency, 1 for pulse width. The read-back is taken
        // one position further on.
        const quint8 indeks = n == Nastawa::Czestotliwosc ? 0 : 1;
        const bool zweryfikowany = link::ZapiszIZweryfikujBajtEE(o.komorka, indeks, static_cast<quint8>(*v));
        // The read-back came (it is the last exchange): the global holds what the board holds.
        if (zweryfikowany || link::OstatniaWymianaUdana()) {
            const quint8 b = link::stan.gSlowoEE[indeks + 1];
            (n == Nastawa::Czestotliwosc ? ns.gCzestotliwoscLampy : ns.gWypelnienieLampy) = b;
        }
        // Stricter than the condition above: a reply holding another byte updates the global but
        // still counts as a failure.
        zgodne = zweryfikowany;
    }
    WynikZapisuVexlor w;
    w.zapisany = zgodne;
    if (!zgodne)
        w.komorka = o.komorka;
    return w;
}

WynikZapisuVexlor ZapiszNastPotencjometru(const QString& p0, const QString& p1, int tikiCzekania)
{
    const auto v0 = WartoscNastawy(Nastawa::Potencjometr, p0);
    const auto v1 = WartoscNastawy(Nastawa::Potencjometr, p1);
    // Both texts are checked before anything is sent, so a bad second value cannot leave the pair
    // half written.
    if (!v0 || !v1)
        return Odrzucony();
    const int komorka = ircal::kKomorkaPotencjometry;
    const link::PrzypietyAdres przypiety;
    link::ZapiszBajtEE(komorka, 0, static_cast<quint8>(*v0));
    if (!link::OstatniaWymianaUdana())
        return Niepotwierdzony(komorka);
    // If this exchange fails, byte 0 may already be changed on the board while both globals still
    // hold the old pair.
    link::ZapiszBajtEE(komorka, 1, static_cast<quint8>(*v1));
    if (!link::OstatniaWymianaUdana())
        return Niepotwierdzony(komorka);
    link::WyslijRozkaz0();
    if (!link::OstatniaWymianaUdana())
        return Niepotwierdzony(komorka);
    // The board settles its amplifier before the settings are read back.
    link::Czekaj(tikiCzekania);
    link::CzytajEE(komorka);
    if (!link::OstatniaWymianaUdana())
        return Niepotwierdzony(komorka);
    auto& ns = stan.nastawy;
    ns.gPotencjometr0 = link::stan.gSlowoEE[1];
    ns.gPotencjometr1 = link::stan.gSlowoEE[2];
    WynikZapisuVexlor w;
    // The globals already hold the board's bytes here, so after a mismatch they show the real
    // state and not the wish.
    w.zapisany = ns.gPotencjometr0 == *v0 && ns.gPotencjometr1 == *v1;
    if (!w.zapisany)
        w.komorka = komorka;
    return w;
}

std::array<quint8, 4> KomorkaAmplitudy(qint32 v)
{
    // The offset makes negative values storable as unsigned bytes. For v = 1000 the sum is 8389608
    // (0x8003E8), giving 232, 3, 128, 0; for v = 0 it is 0, 0, 128, 0.
    const qint64 z = qint64(v) + core::kOffset24;
    return {quint8(z & 0xFF), quint8((z >> 8) & 0xFF), quint8((z >> 16) & 0xFF), 0};
}

WynikZapisuVexlor ZapiszNastAmplitudy(int k, const QString& tekst, qint32* wartosc)
{
    const auto v = WartoscNastawy(Nastawa::Amplituda, tekst);
    if (!v || (k != 0 && k != 1))
        return Odrzucony();
    // Filled as soon as the value is accepted, before any exchange, so it is set even when the
    // write then fails. After a refusal it keeps what it held.
    if (wartosc)
        *wartosc = static_cast<qint32>(*v);
    const int komorka = ircal::kKomorkaAmplituda0 + k;
    const auto b = KomorkaAmplitudy(static_cast<qint32>(*v));
    const link::PrzypietyAdres przypiety;
    if (!link::ZapiszSlowoEEZEchem(komorka, b[0], b[1], b[2], b[3]))
        return Niepotwierdzony(komorka);
    // k + 2 is byte 2 or 3, clear of the potentiometer values in bytes 0 and 1 of the same cell.
    link::ZapiszBajtEE(ircal::kKomorkaPotencjometry, static_cast<quint8>(k + 2), kZnacznikAmplitudy);
    if (!link::OstatniaWymianaUdana())
        return Niepotwierdzony(ircal::kKomorkaPotencjometry);
    link::WyslijRozkaz0();
    if (!link::OstatniaWymianaUdana())
        return Niepotwierdzony(komorka);
    WynikZapisuVexlor w;
    // Means only that the echo matched and the orders were answered; the stored amplitude is still
    // to be compared by SprawdzAmplitude.
    w.zapisany = true;
    return w;
}

int CzekanaAmplituda::komorka() const { return ircal::kKomorkaAmplituda0 + k; }

// An empty result is the good outcome here; a value returned is the failure to show.
std::optional<WynikZapisuVexlor> SprawdzAmplitude(const CzekanaAmplituda& czekana, std::optional<qint32> odczytana)
{
    if (odczytana && *odczytana == czekana.wartosc)
        return std::nullopt;
    return Niepotwierdzony(czekana.komorka());
}

WynikZapisuVexlor ZapiszGazKalibracyjny(int kod)
{
    WynikZapisuVexlor w;
    if (kod < 0 || kod > 255) {
        w.odrzucony = true;
        return w;
    }
    const link::PrzypietyAdres przypiety;
    // The code goes into byte 1, and the trailing false leaves out the empty order.
    w.zapisany = link::ZapiszIZweryfikujBajtEE(ircal::kKomorkaGazuKalibracyjnego, 1, static_cast<quint8>(kod), false);
    if (!w.zapisany)
        w.komorka = ircal::kKomorkaGazuKalibracyjnego;
    return w;
}

QString KluczSukcesuKorekcji(ircal::Korekcja k)
{
    switch (k) {
    case ircal::Korekcja::CO2:
        return QStringLiteral("TxtMsg_p_036"); // lang-keys: TxtMsg_p_036 TxtMsg_p_063 TxtMsg_p_040
    case ircal::Korekcja::CH4:
        return QStringLiteral("TxtMsg_p_063");
    case ircal::Korekcja::O2:
        // Leaves the switch for the return below it, which also serves a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("TxtMsg_p_040");
}

// --- calibration-point screen -----------------------------------------------

ircal::WierszePunktow PodstawDigsVexlor(int deltaPPM, int jednostka)
{
    ircal::WierszePunktow w;
    for (int i = 1; i <= ircal::kLiczbaPunktow; ++i) {
        // Starting from a double keeps the product out of int arithmetic. With deltaPPM = 20, row
        // 2 gets 500 and row 11 gets 5000; in per cent these become 0.05 and 0.5.
        double gaz = static_cast<double>(i - 1) * deltaPPM * 25;
        if (jednostka == 1)
            gaz /= 10000;
        w(i).Aktywny = true;
        w(i).Stezenie = core::TekstLiczbyRegionalny(gaz);
        // Rows count from 1, the table from 0.
        w(i).X1 = core::FormatujZGrupami(kX1Hipotetyczne[i - 1], 2);
        w(i).X2 = core::FormatujZGrupami(kX2Hipotetyczne, 2);
    }
    return w;
}

ircal::WierszePunktow PusteWiersze() { return ircal::WierszePunktow{}; }

bool PrzygotujPunktyWej(const ircal::WierszePunktow& wiersze, ircal::StanIrcal& s)
{
    const auto x2 = core::LiczbaZGrupami(wiersze(1).X2);
    if (!x2 || !std::isfinite(*x2))
        return false;
    const double calkowita = core::ZaokraglijDoParzystej(*x2);
    // These are the limits of qint32; a cast from beyond them would be undefined.
    if (calkowita < -2147483648.0 || calkowita > 2147483647.0)
        return false;
    // Both stores come after the last check, so a refused text leaves the earlier points and
    // reference together.
    s.nastawy.gX2Odniesienia = static_cast<qint32>(calkowita);
    s.gPunktyWej = wiersze;
    return true;
}

core::Blad BladKonwersji() { return core::Blad{13, QStringLiteral("Vexlor"), QStringLiteral("Type mismatch")}; }

} // namespace vx::irboards
