/*
 * Turns calibration points into a table of signal against gas, either along straight lines between
 * neighbouring active points or along curves y = a + b*x + c*x^p through three of them.
 * ParametryOkna and ParametryModulu gather the inputs for the two engines, and Aproksymuj computes
 * a result without touching the shared state. ObliczAproksymacje runs it and copies a feasible
 * result into StanIrcal. Arithmetic failures collect in one Rachunek flag, which ends the
 * computation before the result is graded.
 */
#include "ircal/approximation.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"

#include <cmath>
#include <limits>
#include <vector>

namespace vx::ircal {

namespace {

// lang-keys: TxtMsg_051 TxtMsg_052 TxtMsg_053 TxtMsg_054 TxtMsg_060 TxtMsg_061
// lang-keys: TxtMsg_p_051 TxtMsg_p_052 TxtMsg_p_053 TxtMsg_p_054 TxtMsg_p_060 TxtMsg_p_061
QString Klucz(Silnik silnik, const char* numer)
{
    // Each engine has its own set of messages: "051" gives TxtMsg_051 for the window and
    // TxtMsg_p_051 for the module.
    return (silnik == Silnik::Okno ? QStringLiteral("TxtMsg_") : QStringLiteral("TxtMsg_p_"))
           + QString::fromLatin1(numer);
}

// Arithmetic that refuses instead of overflowing or dividing by zero: the
// first failure sets `blad` and every later result is ignored.
struct Rachunek {
    // Nothing clears the flag, so steps can be chained and tested once at the end; the 0 returned
    // on a failure is only a filler.
    bool blad = false;

    qint32 Do32(qint64 v)
    {
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
            blad = true;
            return 0;
        }
        return static_cast<qint32>(v);
    }
    qint32 Odejmij32(qint32 a, qint32 b) { return Do32(static_cast<qint64>(a) - b); }
    // One operand is widened first, so the product is exact before the range check: 65536 * 65536
    // gives 4294967296 and sets `blad` instead of wrapping to 0.
    qint32 Pomnoz32(qint32 a, qint32 b) { return Do32(static_cast<qint64>(a) * b); }
    // Whole number of a double, halves to even, in 32 bits.
    qint32 Calkowita32(double x)
    {
        // This test must come first: NaN compares false with both limits, would pass the range
        // check and make the cast undefined.
        if (!std::isfinite(x)) {
            blad = true;
            return 0;
        }
        const double r = core::ZaokraglijDoParzystej(x);
        if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max()) {
            blad = true;
            return 0;
        }
        return static_cast<qint32>(r);
    }
    double Podziel(double licznik, double mianownik)
    {
        if (mianownik == 0) {
            blad = true;
            return 0;
        }
        const double w = licznik / mianownik;
        if (!std::isfinite(w))
            blad = true;
        return w;
    }
    double Skoncz(double x)
    {
        if (!std::isfinite(x))
            blad = true;
        return x;
    }
};

struct Punkt {
    qint32 x; // gas, ppm
    qint32 y; // K1
};

} // namespace

double WykladnikKrzywej(Silnik silnik, int kodGazu)
{
    double p = 0.78;
    switch (kodGazu) {
    case 4: // CO
    case 6: // CH4
        p = 0.78;
        break;
    case 5: // CO2
        p = 0.631;
        break;
    case 7: // NO
        p = 1.393;
        break;
    case 8: // SO2
        p = 2.1;
        break;
    default:
        break;
    }
    // The module's exponent is rounded to single precision, so the two engines can give slightly
    // different curves from the same points.
    return silnik == Silnik::Modul ? static_cast<double>(static_cast<float>(p)) : p;
}

// True when an active point lies above 70 % of 256 table steps. With a step of 10 ppm the
// threshold is about 1792 ppm, so a point at 2000 is enough and one at 1500 is not. Without active
// points the answer is false.
bool PokrycieZakresu(const StanIrcal& s)
{
    const double prog = static_cast<double>(s.nastawy.gDeltaPPM) * 256 * 0.7;
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        if (s.gAktywnePunkty(kRodzajObliczany, i) && s.gPunktyKal(kPoleGaz, i) > prog)
            return true;
    return false;
}

ParametryAproksymacji ParametryOkna(Metoda metoda, const StanIrcal& s)
{
    // The reference X2 comes from point 1, whether or not that point is active.
    return {Silnik::Okno, metoda, s.nastawy.gDeltaPPM, s.nastawy.gTypGazuIR, s.gPunktyKal(kPoleX2, 1)};
}

ParametryAproksymacji ParametryModulu(const StanIrcal& s)
{
    return {Silnik::Modul, Metoda::Krzywa, s.nastawy.gDeltaPPM, s.nastawy.gTypGazuIR, s.nastawy.gX2Odniesienia};
}

// Corrects the points, computes the rows in rising gas order and then grades the table. The
// searches below take it that gas rises with the point number. Every early return leaves `stan` as
// it was initialised.
WynikAproksymacji Aproksymuj(const ParametryAproksymacji& par, const TabPunktowKal& kal,
                             const TabAktywnychPunktow& aktywne)
{
    WynikAproksymacji w;
    Rachunek r;
    const bool okno = par.silnik == Silnik::Okno;
    const bool krzywa = !okno || par.metoda == Metoda::Krzywa;

    std::vector<int> indeksy;
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        if (aktywne(kRodzajObliczany, i))
            indeksy.push_back(i);
    if (indeksy.size() < (krzywa ? 3U : 2U))
        return w;

    // Reference correction of every point, used or not: the ratio of the
    // distances from K is kept, (K - K1) / (K - X2ref) = (K - X1) / (K - X2).
    const double K = okno ? kStalaOkna : static_cast<double>(kStalaModulu);
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const double x1 = kal(kPoleX1, i);
        const double x2 = kal(kPoleX2, i);
        // With K = 100, X1 = 40, X2 = 60 and a reference of 50, K1 = 100 - 60 * 50 / 40 = 25, and
        // both ratios are 1.5. X2 equal to K makes the division fail, which refuses the whole
        // result even if the point is inactive.
        const double k1 = K - r.Podziel((K - x1) * (K - par.x2Odniesienia), K - x2);
        w.punkty(1, i) = kal(kPoleGaz, i);
        w.punkty(2, i) = r.Calkowita32(k1);
        if (r.blad)
            return w;
    }

    auto pkt = [&w](int i) { return Punkt{w.punkty(1, i), w.punkty(2, i)}; };
    const int first = indeksy.front();
    const int last = indeksy.back();
    const int prev = indeksy[indeksy.size() - 2];
    const double p = WykladnikKrzywej(par.silnik, par.kodGazu);
    // A negative gas with a fractional exponent gives NaN, which Skoncz turns into a refusal.
    auto P = [p](double x) { return std::pow(x, p); };

    // The curve's rows start from the lowest point; with none at or below
    // zero gas the first triple would be one point three times.
    if (krzywa && pkt(first).x > 0)
        return w;

    // Row 0 already sets it: the first active point has gas at or below zero, and with three
    // active points it comes before `prev`.
    int indeksA = 0; // kept from row to row
    double wa = 0, wb = 0, wc = 0;
    for (int wiersz = 0; wiersz < kLiczbaWierszy; ++wiersz) {
        const qint32 g = r.Do32(static_cast<qint64>(wiersz) * par.deltaPPM);
        double wartosc = 0;
        if (!krzywa) {
            int A = first;
            // The search stops before `last`, so a row beyond the highest point extends the last
            // segment. With points at 0, 100 and 500 ppm, g = 700 uses the pair 100 and 500.
            for (int j = first; j <= last - 1; ++j)
                if (aktywne(kRodzajObliczany, j) && pkt(j).x <= g)
                    A = j;
            int B = last;
            for (int j = first + 1; j <= last; ++j) {
                if (aktywne(kRodzajObliczany, j) && pkt(j).x > g) {
                    B = j;
                    break;
                }
            }
            const Punkt a = pkt(A);
            const Punkt b = pkt(B);
            const double dx = static_cast<double>(b.x) - a.x;
            // Points (100, 1000) and (500, 1400) give slope 1 and intercept (500000 - 140000) /
            // 400 = 900, so g = 300 yields 1200.
            wb = r.Podziel(static_cast<double>(b.y) - a.y, dx);
            wc = r.Podziel(static_cast<double>(a.y) * b.x - static_cast<double>(b.y) * a.x, dx);
            wartosc = r.Skoncz(wc + wb * g);
        } else {
            int A = first;
            // Stopping before `prev` leaves two later active points for B and C. With points 1, 3,
            // 4 and 6 active, the highest triple is 3, 4, 6, and it also serves all gas above it.
            for (int j = first; j <= prev - 1; ++j) {
                if (aktywne(kRodzajObliczany, j) && pkt(j).x <= g) {
                    A = j;
                    indeksA = j;
                }
            }
            int B = 0;
            for (int j = indeksA + 1; j <= prev && B == 0; ++j)
                if (aktywne(kRodzajObliczany, j))
                    B = j;
            int C = 0;
            for (int j = B + 1; j <= last && C == 0; ++j)
                if (aktywne(kRodzajObliczany, j))
                    C = j;
            if (B == 0 || C == 0)
                return w;
            const Punkt a = pkt(A);
            const Punkt b = pkt(B);
            const Punkt c = pkt(C);
            const double PA = r.Skoncz(P(a.x));
            const double PB = r.Skoncz(P(b.x));
            const double PC = r.Skoncz(P(c.x));
            if (okno) {
                const double dxBA = static_cast<double>(b.x) - a.x;
                const double dxCA = static_cast<double>(c.x) - a.x;
                const double dyBA = static_cast<double>(b.y) - a.y;
                const double dyCA = static_cast<double>(c.y) - a.y;
                // Subtracting A's equation from those of B and C leaves two equations for b and c,
                // with D as their determinant. Two points of equal gas make D zero, which refuses
                // the result. If p were 2, (0, 1), (1, 4) and (2, 11) would give D = 2, b = 1, c =
                // 2 and a = 1.
                const double D = dxBA * (PC - PA) - dxCA * (PB - PA);
                wb = r.Podziel(dyBA * (PC - PA) - dyCA * (PB - PA), D);
                wc = r.Podziel(dyBA - wb * dxBA, PB - PA);
                wa = r.Skoncz(a.y - wb * a.x - wc * PA);
                wartosc = r.Skoncz(wa + wb * g + wc * P(g));
            } else {
                // The module's steps: b and a whole numbers, c in single
                // precision, the integer steps in 32 bits.
                const qint32 dxBA = r.Odejmij32(b.x, a.x);
                const qint32 dxCA = r.Odejmij32(c.x, a.x);
                const qint32 dyBA = r.Odejmij32(b.y, a.y);
                const qint32 dyCA = r.Odejmij32(c.y, a.y);
                const double D = dxBA * (PC - PA) - dxCA * (PB - PA);
                const qint32 bm = r.Calkowita32(r.Podziel(dyBA * (PC - PA) - dyCA * (PB - PA), D));
                // Uses b after rounding, so c takes up the rounding error and the curve still
                // meets B closely. Computing c from the unrounded b would lose that.
                const qint32 licznik = r.Odejmij32(dyBA, r.Pomnoz32(dxBA, bm));
                const double cd = r.Podziel(licznik, PB - PA);
                const float cm = static_cast<float>(cd);
                // A quotient that is finite as a double can still exceed the range of a float.
                if (!std::isfinite(cm))
                    r.blad = true;
                const qint32 am =
                    r.Calkowita32(static_cast<double>(r.Odejmij32(a.y, r.Pomnoz32(a.x, bm))) - PA * cm);
                wartosc = r.Skoncz(P(g) * cm + r.Pomnoz32(g, bm) + am);
            }
        }
        const qint32 sygnal = r.Calkowita32(wartosc);
        if (r.blad)
            return w;
        w.gaz.at(static_cast<std::size_t>(wiersz)) = g;
        w.sygnal.at(static_cast<std::size_t>(wiersz)) = sygnal;
    }

    bool rosnie = true;
    bool wZakresie = true;
    for (int wiersz = 0; wiersz < kLiczbaWierszy; ++wiersz) {
        const qint32 v = w.sygnal.at(static_cast<std::size_t>(wiersz));
        if (v < kMinSygnalKrzywej || v > kMaksSygnalKrzywej)
            wZakresie = false;
        // Neighbouring rows must differ by at least 1: 100, 101 rises, while 100, 100 does not.
        if (wiersz > 0 && static_cast<qint64>(v) - w.sygnal.at(static_cast<std::size_t>(wiersz - 1)) < 1)
            rosnie = false;
    }
    if (okno) {
        // These are the coefficients of the last row's segment or triple, not of the whole table.
        // Straight lines leave wspA empty, so the stored gWspA keeps its earlier value.
        if (krzywa)
            w.wspA = wa;
        w.wspB = wb;
        w.wspC = wc;
    }
    // Range is judged first, so a table that is both out of range and not rising counts as
    // PozaZakresem.
    w.stan = !wZakresie ? StanTabeli::PozaZakresem : !rosnie ? StanTabeli::NieRosnaca : StanTabeli::Rosnaca;
    return w;
}

bool ObliczAproksymacje(const ParametryAproksymacji& p, StanIrcal& s)
{
    const WynikAproksymacji w = Aproksymuj(p, s.gPunktyKal, s.gAktywnePunkty);
    // An infeasible result leaves `s` untouched. A table graded out of range or not rising is
    // still stored, so the state can change whatever w.ok() returns.
    if (w.stan == StanTabeli::Niewykonalna)
        return false;
    s.gPunktyAproks = w.punkty;
    for (int r = 0; r < kLiczbaWierszy; ++r) {
        s.gTabKal(kKolumnaGaz, r) = w.gaz.at(static_cast<std::size_t>(r));
        s.gTabKal(kKolumnaObliczona, r) = w.sygnal.at(static_cast<std::size_t>(r));
    }
    if (p.silnik == Silnik::Okno) {
        s.gTypAproksymacji = static_cast<int>(p.metoda);
        if (w.wspA)
            s.gWspA = *w.wspA;
        if (w.wspB)
            s.gWspB = *w.wspB;
        if (w.wspC)
            s.gWspC = *w.wspC;
    }
    return w.ok();
}

// Only Yes returns true; No and Cancel both give false, so the caller can't tell them apart.
bool ZapytajOPokrycie(Silnik silnik)
{
    const QString tekst = core::Tekst(Klucz(silnik, "051")) + QLatin1Char('\n') + core::Tekst(Klucz(silnik, "052"))
                          + QStringLiteral("\n\n") + core::Tekst(Klucz(silnik, "053"));
    return core::MsgBox(tekst, core::Przyciski::TakNieAnuluj, core::Ikona::Wykrzyknik,
                        core::Tekst(Klucz(silnik, "054")))
           == core::Odpowiedz::Tak;
}

void PokazBladAproksymacji(Silnik silnik)
{
    const QString tekst = core::Tekst(Klucz(silnik, "060")) + QStringLiteral("\n\n") + core::Tekst(Klucz(silnik, "061"));
    core::MsgBox(tekst, core::Przyciski::OK, core::Ikona::Krytyczna, core::Tekst(Klucz(silnik, "054")));
}

} // namespace vx::ircal
