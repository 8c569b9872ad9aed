/*
 * Reads calibration points and curves from the board, cell by cell, and decodes their values. One
 * read fills the window's rows, one fills the curves and points of the model, and one fetches the
 * factory points for a calibration. The first cell that fails ends a read, and its number travels
 * in WynikOdczytu to PokazBladOdczytu, which makes the message. CzytajDoWykresu starts the model's
 * read unless the model is already marked as read.
 */
#include "ircal/curveread.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "ircal/linkreader.h"
#include "ircal/points.h"
#include "ircal/upload.h"
#include "link/orders.h"

namespace vx::ircal {

namespace {

// One cell through the link; nullopt and the cell noted when it failed.
std::optional<BajtyKomorki> Czytaj(CzytnikKomorek& czytnik, int komorka, WynikOdczytu& w)
{
    auto b = czytnik.CzytajKomorke(komorka);
    if (!b)
        w.komorka = komorka;
    return b;
}

QString TekstGazu(qint32 gaz, int jednostka)
{
    // Unit 1 shows the board's ppm as percent: 25000 becomes 2.5.
    return core::TekstLiczbyRegionalny(jednostka == 1 ? gaz / 10000.0 : double(gaz));
}

} // namespace

WynikOdczytu CzytajPunktyKalibracyjne(bool fabryczne, WierszePunktow& wiersze, int jednostka, StanIrcal& s,
                                      bool flagiFabryczne)
{
    // Pinned for the whole read, so the cells come from one module even if the selection changes
    // meanwhile.
    const link::PrzypietyAdres przypiety;
    CzytnikKomorekLacza czytnik;
    WynikOdczytu w;
    const int rodzaj = fabryczne ? kRodzajFabryczny : kRodzajPlyty;
    // wiersze is filled as the cells arrive, so an early return leaves the points read so far in
    // it.
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const auto gaz = Czytaj(czytnik, fabryczne ? KomorkaGazuPunktuFabrycznego(i) : KomorkaGazuPunktu(i), w);
        if (!gaz)
            return w;
        PunktWej& p = wiersze(i);
        p.Aktywny = PunktUzywany(*gaz);
        // The used mark comes out of the gas cell. A factory read stores it in the model just when
        // flagiFabryczne is set.
        if (!fabryczne || flagiFabryczne)
            s.gAktywnePunkty(rodzaj, i) = PunktUzywany(*gaz);
        const auto x1 = Czytaj(czytnik, fabryczne ? KomorkaX1PunktuFabrycznego(i) : KomorkaX1Punktu(i), w);
        if (!x1)
            return w;
        p.Stezenie = TekstGazu(WartoscO24(*gaz), jednostka);
        p.X1 = core::FormatujZGrupami(WartoscO24(*x1), 2);
        const auto x2 = Czytaj(czytnik, fabryczne ? KomorkaX2PunktuFabrycznego(i) : KomorkaX2Punktu(i), w);
        if (!x2)
            return w;
        p.X2 = core::FormatujZGrupami(WartoscO24(*x2), 2);
    }
    // The zero point is always the first one.
    wiersze(1).Aktywny = true;
    wiersze(1).Stezenie = QStringLiteral("0");
    s.gAktywnePunkty(kRodzajPlyty, 1) = true;
    w.ok = true;
    return w;
}

WynikOdczytu CzytajCharakterystykeIR(Silnik silnik, StanIrcal& s)
{
    const link::PrzypietyAdres przypiety;
    const link::CichaPraca cicha;
    CzytnikKomorekLacza czytnik;
    WynikOdczytu w;
    // Read into a copy: a read cut short leaves the model as it was.
    TabKal tab = s.gTabKal;
    TabPunktowKal kal = s.gPunktyKal;
    TabAktywnychPunktow aktywne = s.gAktywnePunkty;
    // Shared way out for success and failure: it collects the link errors while cicha still exists
    // and replaces the progress text in the status bar.
    const auto koniec = [&]() -> WynikOdczytu {
        w.bledy = cicha.bledy();
        UstawStatusGlowny(TekstStatusuPoKrzywej(silnik));
        return w;
    };

    for (const bool fabryczna : {false, true}) {
        for (int r = 0; r < kLiczbaWierszy; ++r) {
            UstawStatusGlowny(QStringLiteral("Reading calibration data #") + QString::number(r)
                              + (fabryczna ? QStringLiteral(" factory curve") : QStringLiteral(" active curve")));
            const auto b = Czytaj(czytnik, fabryczna ? KomorkaKrzywejFabrycznej(r) : KomorkaKrzywejAktywnej(r), w);
            if (!b)
                return koniec();
            tab(fabryczna ? kKolumnaFabryczna : kKolumnaAktywna, r) = WartoscO24(*b);
        }
    }
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        UstawStatusGlowny(QStringLiteral("Reading calibration gases #") + QString::number(i));
        const auto gaz = Czytaj(czytnik, KomorkaGazuPunktu(i), w);
        // A failed read is passed down as nullopt without asking for the next cell, so one test is
        // enough and w.komorka keeps the first failure.
        const auto x1 = gaz ? Czytaj(czytnik, KomorkaX1Punktu(i), w) : std::nullopt;
        if (!x1)
            return koniec();
        kal(kPoleGazPlyty, i) = WartoscO24(*gaz);
        aktywne(kRodzajPlyty, i) = PunktUzywany(*gaz);
        kal(kPoleX1Plyty, i) = WartoscO24(*x1);
    }
    // For Okno both point loops use kRodzajPlyty, so the factory marks stored here take the place
    // of the active points' marks from the loop above; the other engine keeps them apart.
    const int rodzajFabryczny = silnik == Silnik::Okno ? kRodzajPlyty : kRodzajFabryczny;
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        UstawStatusGlowny(QStringLiteral("Reading factory calibration gases #") + QString::number(i));
        const auto gaz = Czytaj(czytnik, KomorkaGazuPunktuFabrycznego(i), w);
        const auto x1 = gaz ? Czytaj(czytnik, KomorkaX1PunktuFabrycznego(i), w) : std::nullopt;
        const auto x2 = x1 ? Czytaj(czytnik, KomorkaX2PunktuFabrycznego(i), w) : std::nullopt;
        if (!x2)
            return koniec();
        kal(kPoleGazFabryczny, i) = WartoscO24(*gaz);
        aktywne(rodzajFabryczny, i) = PunktUzywany(*gaz);
        kal(kPoleX1Fabryczny, i) = WartoscO24(*x1);
        kal(kPoleX2Fabryczny, i) = WartoscO24(*x2);
    }
    // The three tables and the flag change together once the last cell has been read. The flag
    // keeps CzytajDoWykresu from reading the board again.
    s.gTabKal = tab;
    s.gPunktyKal = kal;
    s.gAktywnePunkty = aktywne;
    s.gPunktyKalOdczytane = true;
    w.ok = true;
    return koniec();
}

WynikOdczytu CzytajGazyFabryczneIR(Silnik silnik, StanIrcal& s)
{
    const link::PrzypietyAdres przypiety;
    CzytnikKomorekLacza czytnik;
    // The core's read stops at the first failed cell; the reader tells which.
    struct Zapamietujacy : CzytnikKomorek {
        CzytnikKomorek& wewn;
        std::optional<int> ostatnia;
        explicit Zapamietujacy(CzytnikKomorek& c) : wewn(c) {}
        std::optional<BajtyKomorki> CzytajKomorke(int komorka) override
        {
            // Noted before the read, so after a failed cell it holds the one that gave no answer.
            ostatnia = komorka;
            return wewn.CzytajKomorke(komorka);
        }
        std::optional<WersjaModulu> CzytajIdentyfikacje() override { return wewn.CzytajIdentyfikacje(); }
    } zapamietujacy(czytnik);
    WynikOdczytu w;
    w.ok = CzytajGazyFabryczne(zapamietujacy, s, UstawStatusGlowny);
    if (!w.ok)
        w.komorka = zapamietujacy.ostatnia;
    UstawStatusGlowny(TekstStatusuPoKrzywej(silnik));
    return w;
}

void PokazBladOdczytu(const QString& tekstBledu, const WynikOdczytu& w)
{
    QString tekst = tekstBledu;
    // The number follows the given text after one blank, so tekstBledu has to be worded to lead
    // into a cell number.
    if (w.komorka)
        tekst += QLatin1Char(' ') + QString::number(*w.komorka);
    link::DodajBledyLacza(tekst, w.bledy);
    core::MsgBox(tekst, core::Przyciski::OK, core::Ikona::Krytyczna);
}

bool CzytajDoWykresu(Silnik silnik, StanIrcal& s)
{
    if (s.gPunktyKalOdczytane)
        return true;
    // A failed read leaves gPunktyKalOdczytane down and the model as it was, so the next call
    // tries the board again.
    const WynikOdczytu w = CzytajCharakterystykeIR(silnik, s);
    if (!w.ok)
        PokazBladOdczytu(core::Tekst("TxtIRC_005"), w);
    return w.ok;
}

} // namespace vx::ircal
