/*
 * Turns the typed rows of calibration points into the whole-number records that a calibration
 * works from, for two engines that share the checks but differ in message keys, focus row and
 * sorting method. Rows pass through SprawdzDaneDoKalibracji, may be put in gas order by
 * SortujPunktyKalibracyjne, and are converted by UstalTabKal, which reads the texts again rather
 * than taking values from the checks. The pair checks and the test for sorting rest on SzukajPary,
 * which skips inactive rows. UstalTabKal and CzytajGazyFabryczne work on copies of the model
 * tables and store them after the last point, so a failure halfway changes nothing.
 */
#include "ircal/points.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <vector>

namespace vx::ircal {

namespace {

// Message keys of the two engines differ only by the "_p" of the module.
// lang-keys: TxtMsg_032 TxtMsg_033 TxtMsg_034 TxtMsg_041 TxtMsg_042 TxtMsg_043 TxtMsg_044 TxtMsg_046
// lang-keys: TxtMsg_047 TxtMsg_048 TxtMsg_050
// lang-keys: TxtMsg_p_032 TxtMsg_p_033 TxtMsg_p_034 TxtMsg_p_041 TxtMsg_p_042 TxtMsg_p_043 TxtMsg_p_044
// lang-keys: TxtMsg_p_046 TxtMsg_p_047 TxtMsg_p_048 TxtMsg_p_050
QString Klucz(Silnik silnik, const char* numer)
{
    // Number "042" gives "TxtMsg_042" for the older window and "TxtMsg_p_042" for the module, so a
    // text used by both engines needs both keys in the language data.
    return (silnik == Silnik::Okno ? QStringLiteral("TxtMsg_") : QStringLiteral("TxtMsg_p_"))
           + QString::fromLatin1(numer);
}

// Captured signals show their digit groups apart ("1 234 567"): the blanks
// are part of the number.
bool Liczba(const QString& tekst) { return core::LiczbaZGrupami(tekst).has_value(); }

void Ustaw(Fokus* fokus, int wiersz, Kolumna kolumna)
{
    // Callers that need no box pass null, as SortowanieKonieczne does.
    if (fokus)
        *fokus = Fokus{wiersz, kolumna};
}

std::optional<qint32> Do32(double x)
{
    // The range is tested on the double, because casting a value outside the integer's range is
    // undefined. 3000000000 gives nullopt.
    if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(x);
}

// First active pair (i < j) for which `para` holds; the box of row i or j.
template <typename Para>
bool SzukajPary(const WierszePunktow& w, bool wskazWczesniejszy, Kolumna kolumna, Fokus* fokus, Para para)
{
    // The smallest i wins, then the smallest j. With equal values in rows 1 and 4 and in rows 2
    // and 3, the pair 1 and 4 is reported.
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (!w(i).Aktywny)
            continue;
        for (int j = i + 1; j <= kLiczbaPunktow; ++j) {
            if (w(j).Aktywny && para(w(i), w(j))) {
                Ustaw(fokus, wskazWczesniejszy ? i : j, kolumna);
                return true;
            }
        }
    }
    return false;
}

void ZamienTeksty(PunktWej& a, PunktWej& b)
{
    // Aktywny is left out on purpose of the swap: both rows are active when this is called, and
    // the tick belongs to the row.
    std::swap(a.Stezenie, b.Stezenie);
    std::swap(a.X1, b.X1);
    std::swap(a.X2, b.X2);
}

} // namespace

std::optional<double> CalkowitaZTekstu(const QString& tekst)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba)
        return std::nullopt;
    // A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return core::ZaokraglijDoParzystej(*liczba);
}

std::optional<qint32> Calkowita32ZTekstu(const QString& tekst)
{
    const auto calkowita = CalkowitaZTekstu(tekst);
    return calkowita ? Do32(*calkowita) : std::nullopt;
}

std::optional<double> GazPpmZTekstu(const QString& tekst, int jednostka)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba)
        return std::nullopt;
    // Percent is scaled before rounding. 1.5 percent gives 15000 ppm, while rounding first would
    // make it 2 percent, or 20000 ppm.
    return core::ZaokraglijDoParzystej(jednostka == 1 ? *liczba * 10000 : *liczba);
}

int LiczbaPKalibracji(const WierszePunktow& wiersze)
{
    int n = 0;
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        n += wiersze(i).Aktywny ? 1 : 0;
    return n;
}

bool StezeniaKalibracyjneLiczbowe(const WierszePunktow& w, Fokus* fokus)
{
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (w(i).Aktywny && !Liczba(w(i).Stezenie)) {
            Ustaw(fokus, i, Kolumna::Stezenie);
            return false;
        }
    }
    return true;
}

bool SygnalyKalibracyjneLiczbowe(const WierszePunktow& w, Fokus* fokus)
{
    // Every X1 before any X2.
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        // With a bad X2 in row 1 and a bad X1 in row 5, the focus goes to row 5, because this loop
        // ends before X2 is looked at.
        if (w(i).Aktywny && !Liczba(w(i).X1)) {
            Ustaw(fokus, i, Kolumna::X1);
            return false;
        }
    }
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (w(i).Aktywny && !Liczba(w(i).X2)) {
            Ustaw(fokus, i, Kolumna::X2);
            return false;
        }
    }
    return true;
}

bool StezeniaKalibracyjneJednakowe(Silnik silnik, const WierszePunktow& w, Fokus* fokus)
{
    // This compares texts, not values, so "100" and "100.0" pass here and are left to
    // StezeniaPrzeliczoneJednakowe.
    return SzukajPary(w, silnik == Silnik::Modul, Kolumna::Stezenie, fokus,
                      [](const PunktWej& a, const PunktWej& b) { return a.Stezenie == b.Stezenie; });
}

bool SygnalyKalibracyjneJednakowe(Silnik silnik, const WierszePunktow& w, Fokus* fokus)
{
    // X2 is not compared: equal X2 signals are allowed, and PodstawDigs fills every row with the
    // same one.
    return SzukajPary(w, silnik == Silnik::Modul, Kolumna::X1, fokus,
                      [](const PunktWej& a, const PunktWej& b) { return a.X1 == b.X1; });
}

bool StezeniaPrzeliczoneJednakowe(Silnik silnik, const WierszePunktow& w, int jednostka, Fokus* fokus)
{
    return SzukajPary(w, silnik == Silnik::Modul, Kolumna::Stezenie, fokus,
                      [jednostka](const PunktWej& a, const PunktWej& b) {
                          // Both gases are compared after rounding to whole ppm, the form
                          // UstalTabKal stores. "100.2" and "100.4" both become 100 and count as
                          // equal. A text that does not convert matches nothing.
                          const auto ga = GazPpmZTekstu(a.Stezenie, jednostka);
                          const auto gb = GazPpmZTekstu(b.Stezenie, jednostka);
                          return ga && gb && *ga == *gb;
                      });
}

bool SygnalyKalibracyjneRosnace(const WierszePunktow& w, Fokus* fokus)
{
    // The search looks for a fall, so its result is negated. Equal whole numbers are no fall, and
    // 100.4 followed by 100.2 passes since both round to 100. Signals 300 and 200 in rows 1 and 2
    // put the focus on row 2.
    return !SzukajPary(w, false, Kolumna::X1, fokus, [](const PunktWej& a, const PunktWej& b) {
        const auto xa = CalkowitaZTekstu(a.X1);
        const auto xb = CalkowitaZTekstu(b.X1);
        return xa && xb && *xa > *xb;
    });
}

std::optional<BladPunktow> SprawdzDaneDoKalibracji(const OpcjeSprawdzenia& o, const WierszePunktow& w)
{
    const Silnik s = o.silnik;
    // The older window counts as having a window whatever uzyjOkna says; the flag matters for the
    // module alone.
    const bool okno = s == Silnik::Okno || o.uzyjOkna;
    const QString tytul = Klucz(s, "042");
    // Without a window the box is dropped here, so the checks below can pass their focus on
    // unconditionally.
    auto blad = [&](const char* numer, std::optional<Fokus> fokus) {
        return BladPunktow{Klucz(s, numer), tytul, okno ? fokus : std::nullopt};
    };

    if (okno && o.tekstZakresu == QStringLiteral("???"))
        return blad("041", std::nullopt);
    // Straight lines need two points and a curve three. The module ignores metoda and asks for
    // three.
    const int minimum = (s == Silnik::Okno && o.metoda == Metoda::Linie) ? 2 : 3;
    if (LiczbaPKalibracji(w) < minimum)
        return blad("043", std::nullopt);
    // One Fokus serves all checks, as a check writes it just when it finds a fault and the
    // function then returns. The number checks come first because the converted comparison skips
    // texts that are not numbers.
    Fokus f;
    if (!StezeniaKalibracyjneLiczbowe(w, &f))
        return blad("044", f);
    if (!SygnalyKalibracyjneLiczbowe(w, &f))
        return blad("046", f);
    if (StezeniaKalibracyjneJednakowe(s, w, &f))
        return blad("047", f);
    if (SygnalyKalibracyjneJednakowe(s, w, &f))
        return blad("048", f);
    // Different texts of one gas ("100", "100.0") are refused like equal
    // texts, after the checks of the texts themselves.
    if (StezeniaPrzeliczoneJednakowe(s, w, o.jednostka, &f))
        return blad("047", f);
    return std::nullopt;
}

bool PoprawneDaneDoKalibracji(const OpcjeSprawdzenia& opcje, const WierszePunktow& wiersze,
                              std::optional<Fokus>* fokus)
{
    const auto blad = SprawdzDaneDoKalibracji(opcje, wiersze);
    // The box is set before the message appears, and cleared when no fault was found, so a caller
    // never keeps an old one.
    if (fokus)
        *fokus = blad ? blad->fokus : std::nullopt;
    if (!blad)
        return true;
    core::MsgBox(core::Tekst(blad->klucz), core::Przyciski::OK, core::Ikona::Krytyczna,
                 core::Tekst(blad->kluczTytulu));
    return false;
}

bool SortowanieKonieczne(const WierszePunktow& w)
{
    // Gases are compared as typed, without rounding or unit: 100.4 before 100.2 needs sorting
    // although both are 100 ppm. Equal gases do not.
    return SzukajPary(w, false, Kolumna::Stezenie, nullptr, [](const PunktWej& a, const PunktWej& b) {
        const auto ga = core::LiczbaZGrupami(a.Stezenie);
        const auto gb = core::LiczbaZGrupami(b.Stezenie);
        return ga && gb && *ga > *gb;
    });
}

void SortujPunktyWgStezenia(WierszePunktow& w)
{
    // Slots and points are collected side by side. Active rows 1, 3 and 4 with gases 50, 0 and 25
    // end up holding 0, 25 and 50, and inactive row 2 stays as it was.
    std::vector<int> sloty;
    std::vector<PunktWej> punkty;
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (w(i).Aktywny) {
            sloty.push_back(i);
            punkty.push_back(w(i));
        }
    }
    // A text that is not a number sorts as 0. SortujPunktyKalibracyjne turns such rows away before
    // it gets here.
    auto wartosc = [](const PunktWej& p) { return core::LiczbaZGrupami(p.Stezenie).value_or(0); };
    // The stable sort keeps points of equal gas in their row order.
    std::stable_sort(punkty.begin(), punkty.end(),
                     [&wartosc](const PunktWej& a, const PunktWej& b) { return wartosc(a) < wartosc(b); });
    for (std::size_t k = 0; k < sloty.size(); ++k) {
        PunktWej& cel = w(sloty[k]);
        cel.Stezenie = punkty[k].Stezenie;
        cel.X1 = punkty[k].X1;
        cel.X2 = punkty[k].X2;
    }
}

bool SortujPunktyKalibracyjne(Silnik silnik, WierszePunktow& w)
{
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        if (w(i).Aktywny && !Liczba(w(i).Stezenie))
            return false; // nothing to order by; the checks report such a row
    if (!SortowanieKonieczne(w))
        return true;
    const QString pytanie = core::Tekst(Klucz(silnik, "032")) + QLatin1Char('\n') + core::Tekst(Klucz(silnik, "033"));
    // The older window also offers Cancel. No and Cancel have the same effect here: false, with
    // the rows unmoved.
    const auto przyciski = silnik == Silnik::Okno ? core::Przyciski::TakNieAnuluj : core::Przyciski::TakNie;
    if (core::MsgBox(pytanie, przyciski, core::Ikona::Wykrzyknik, core::Tekst(Klucz(silnik, "034")))
        != core::Odpowiedz::Tak)
        return false;
    if (silnik == Silnik::Modul) {
        SortujPunktyWgStezenia(w);
        return true;
    }
    // The older window swaps the texts of each pair found out of order; the
    // ticks stay in their rows.
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (!w(i).Aktywny)
            continue;
        // After this inner loop row i holds the smallest gas of the active rows from i on. 50, 25,
        // 0 becomes 0, 50, 25 after the first pass and 0, 25, 50 after the second.
        for (int j = i + 1; j <= kLiczbaPunktow; ++j) {
            // The optionals can be dereferenced because the loop at the top has refused active
            // rows without a number. Both texts are read anew each time, since a swap changes row
            // i.
            if (w(j).Aktywny && *core::LiczbaZGrupami(w(i).Stezenie) > *core::LiczbaZGrupami(w(j).Stezenie))
                ZamienTeksty(w(i), w(j));
        }
    }
    return true;
}

bool UstalTabKal(Silnik silnik, WierszePunktow& wiersze, int jednostka, StanIrcal& s)
{
    // Work goes on in copies up to the end, so the early returns below leave the caller's rows and
    // the model as they were.
    WierszePunktow w = wiersze;
    TabPunktowKal kal = s.gPunktyKal;
    TabAktywnychPunktow aktywne = s.gAktywnePunkty;
    const QString zero = QStringLiteral("0");
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        PunktWej& p = w(i);
        // For the module a bad text becomes "0" even in an active row. In the older window an
        // active row keeps it and the conversion below fails.
        if (silnik == Silnik::Modul || !p.Aktywny) {
            for (QString* tekst : {&p.Stezenie, &p.X1, &p.X2})
                if (!Liczba(*tekst))
                    *tekst = zero;
        }
        aktywne(kRodzajObliczany, i) = p.Aktywny;
        // The module keeps the old gas of a point that takes no part.
        if (silnik == Silnik::Okno || p.Aktywny) {
            // The limit applies to ppm, not to the typed number: 300000 percent is 3000000000 ppm
            // and is refused.
            const auto gaz = GazPpmZTekstu(p.Stezenie, jednostka);
            const auto gaz32 = gaz ? Do32(*gaz) : std::nullopt;
            if (!gaz32)
                return false;
            kal(kPoleGaz, i) = *gaz32;
        }
        // Signals are converted for inactive rows too, so one that does not fit 32 bits refuses
        // the whole set.
        const auto x1 = Calkowita32ZTekstu(p.X1);
        const auto x2 = Calkowita32ZTekstu(p.X2);
        if (!x1 || !x2)
            return false;
        kal(kPoleX1, i) = *x1;
        kal(kPoleX2, i) = *x2;
    }
    wiersze = w;
    s.gPunktyKal = kal;
    s.gAktywnePunkty = aktywne;
    return true;
}

WierszePunktow PodstawDigs(int deltaPPM, int jednostka)
{
    // The signals rise from row to row, so these rows pass SygnalyKalibracyjneRosnace.
    static const int kX1[kLiczbaPunktow] = {127155, 339567, 452641, 538192, 607551, 665643,
                                            715199, 757940, 795044, 827364, 855543};
    QLocale lokalny;
    lokalny.setNumberOptions(QLocale::OmitGroupSeparator);
    WierszePunktow w;
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        // With deltaPPM 10, row 3 gets 2 x 25 x 10 = 500 ppm, shown as 0.05 for a percent board. A
        // deltaPPM of 0 makes all gases equal, which the checks refuse.
        double gaz = static_cast<double>(i - 1) * 25 * deltaPPM;
        if (jednostka == 1)
            gaz /= 10000;
        w(i).Aktywny = true;
        w(i).Stezenie = lokalny.toString(gaz, 'f', QLocale::FloatingPointShortest);
        w(i).X1 = QString::number(kX1[i - 1]);
        w(i).X2 = QStringLiteral("127155");
    }
    return w;
}

bool CzytajGazyFabryczne(CzytnikKomorek& czytnik, StanIrcal& s, const std::function<void(const QString&)>& postep)
{
    // The tables are copied so that a read failing at a later point does not leave a mix of old
    // and new points.
    TabPunktowKal kal = s.gPunktyKal;
    TabAktywnychPunktow aktywne = s.gAktywnePunkty;
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (postep)
            postep(QStringLiteral("Reading factory calibration gases #") + QString::number(i));
        // Each read is made only if the one before it was answered. A value in x2 therefore proves
        // that gaz and x1 hold one too, and the single test below covers all three.
        const auto gaz = czytnik.CzytajKomorke(KomorkaGazuPunktuFabrycznego(i));
        const auto x1 = gaz ? czytnik.CzytajKomorke(KomorkaX1PunktuFabrycznego(i)) : std::nullopt;
        const auto x2 = x1 ? czytnik.CzytajKomorke(KomorkaX2PunktuFabrycznego(i)) : std::nullopt;
        if (!x2)
            return false;
        kal(kPoleGazFabryczny, i) = WartoscO24(*gaz);
        aktywne(kRodzajPlyty, i) = PunktUzywany(*gaz);
        kal(kPoleX1Fabryczny, i) = WartoscO24(*x1);
        kal(kPoleX2Fabryczny, i) = WartoscO24(*x2);
    }
    s.gPunktyKal = kal;
    s.gAktywnePunkty = aktywne;
    return true;
}

void PokazSygnalyNieRosnace(Silnik silnik)
{
    // The title is that of the sort question (034), not the one the input checks use (042).
    core::MsgBox(core::Tekst(Klucz(silnik, "050")), core::Przyciski::OK, core::Ikona::Krytyczna,
                 core::Tekst(Klucz(silnik, "034")));
}

} // namespace vx::ircal
