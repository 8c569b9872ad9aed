/*
 * Runs one calibration of the older window from the entered points to the board, and reads stored
 * points back into the window. The rows pass checks, sorting and conversion into the shared model
 * stan, which the chart, the record file and the upload then use. Whatever the user or a check can
 * refuse comes before the zero is removed; after that a failure has to say what the board holds.
 * The upload order is points, date, active curve and, if asked for, the factory points and curve.
 */
#include "ircal/calflow.h"

#include <QStringList>

#include "core/messages.h"
#include "core/state.h"
#include "ircal/approximation.h"
#include "ircal/boardops.h"
#include "ircal/calrecord.h"
#include "link/orders.h"

namespace vx::ircal {

namespace {

constexpr Silnik kSilnik = Silnik::Okno;

// The window's commands stay off while the flow runs: gZajety raised and the
// rules applied at the start, the flag back and the rules again at the end.
class ZajetoscOkna {
public:
    explicit ZajetoscOkna(OknoKalibracjiIR& okno) : m_okno(okno), m_byl(core::stan.gZajety)
    {
        core::stan.gZajety = true;
        m_okno.UstalAktywnoscWFormie();
        OdswiezGlowne();
    }
    ~ZajetoscOkna()
    {
        core::stan.gZajety = m_byl;
        m_okno.UstalAktywnoscWFormie();
        OdswiezGlowne();
    }
    ZajetoscOkna(const ZajetoscOkna&) = delete;
    ZajetoscOkna& operator=(const ZajetoscOkna&) = delete;

private:
    OknoKalibracjiIR& m_okno;
    // gZajety as it was before this object, taken before the constructor's body raises it.
    // Restoring it, not clearing it, keeps the window off when an outer operation had already
    // raised the flag.
    bool m_byl;
};

QString Tytul() { return core::Tekst("TxtMsg_054"); }

} // namespace

QString TekstNieudanejWysylki(const WynikWysylki& wynik, const link::ZebraneBledy& bledy)
{
    QString tekst;
    if (wynik.komorka)
        tekst += QStringLiteral("\n\n") + core::Tekst("TxtIRC_002") + QLatin1Char(' ') + QString::number(*wynik.komorka);
    link::DodajBledyLacza(tekst, bledy);
    return tekst;
}

// Sorts the three names into a written and an unwritten list and leaves out the line of an empty
// list. With true, false, false, TxtIRC_011 follows TxtIRC_009, and TxtIRC_012 and TxtIRC_013
// follow TxtIRC_010.
QString TekstPoUsunieciuZera(bool punkty, bool data, bool krzywa)
{
    QStringList zapisane;
    QStringList niezapisane;
    (punkty ? zapisane : niezapisane).append(core::Tekst("TxtIRC_011"));
    (data ? zapisane : niezapisane).append(core::Tekst("TxtIRC_012"));
    (krzywa ? zapisane : niezapisane).append(core::Tekst("TxtIRC_013"));
    QString tekst = QStringLiteral("\n\n") + core::Tekst("TxtIRC_008");
    if (!zapisane.isEmpty())
        tekst += QLatin1Char('\n') + core::Tekst("TxtIRC_009") + QLatin1Char(' ') + zapisane.join(QStringLiteral(", "));
    if (!niezapisane.isEmpty())
        tekst += QLatin1Char('\n') + core::Tekst("TxtIRC_010") + QLatin1Char(' ')
                 + niezapisane.join(QStringLiteral(", "));
    return tekst;
}

KoniecKalibracji KalibrujOknoIR(OknoKalibracjiIR& okno, const OpcjeKalibracji& opcje)
{
    StanIrcal& s = stan;
    // Declared before the other guards and the file, so it is destroyed last and the window's
    // commands come back after those are released, whichever return is taken.
    const ZajetoscOkna zajetosc(okno);
    // Every order of the run to the module selected now.
    const link::PrzypietyAdres przypiety;
    const int jednostka = s.nastawy.gJednostkaIR;

    // 1 to 4: the checks, the order of the points and their records.
    WierszePunktow w = okno.Wiersze();
    const Metoda metoda = okno.MetodaAproksymacji();
    OpcjeSprawdzenia sprawdzenie;
    sprawdzenie.silnik = kSilnik;
    sprawdzenie.metoda = metoda;
    sprawdzenie.tekstZakresu = okno.TekstZakresu();
    sprawdzenie.jednostka = jednostka;
    std::optional<Fokus> fokus;
    if (!PoprawneDaneDoKalibracji(sprawdzenie, w, &fokus)) {
        if (fokus)
            okno.Zaznacz(*fokus);
        return KoniecKalibracji::Odrzucona;
    }
    const WierszePunktow przed = w;
    if (!SortujPunktyKalibracyjne(kSilnik, w))
        return KoniecKalibracji::Odrzucona;
    if (!(w == przed))
        okno.UstawWiersze(w);
    // The row in f counts in the sorted order, so the sorted rows must be in the window before
    // Zaznacz marks a box.
    Fokus f;
    if (!SygnalyKalibracyjneRosnace(w, &f)) {
        okno.Zaznacz(f);
        PokazSygnalyNieRosnace(kSilnik);
        return KoniecKalibracji::Odrzucona;
    }
    // A value beyond a point record's 32 bits leaves no table to compute.
    if (!UstalTabKal(kSilnik, w, jednostka)) {
        PokazBladAproksymacji(kSilnik);
        return KoniecKalibracji::BladAproksymacji;
    }
    okno.UstawWiersze(w);

    // Stands before the first board read, because its bledy() supplies the link errors for the
    // read and upload failure boxes below.
    const link::CichaPraca cicha;
    // 5: the factory points as the board holds them.
    WynikOdczytu odczyt = CzytajGazyFabryczneIR(kSilnik, s);
    if (!odczyt.ok) {
        // CzytajGazyFabryczneIR sets the outcome and the failed cell but not the link errors, so
        // they are added here.
        odczyt.bledy = cicha.bledy();
        PokazBladOdczytu(core::Tekst("TxtIRC_004"), odczyt);
        return KoniecKalibracji::BladOdczytu;
    }

    // 6 to 9: coverage, the table and the chart.
    if (!PokrycieZakresu(s) && !ZapytajOPokrycie(kSilnik))
        return KoniecKalibracji::Odrzucona;
    // The result is tested after the chart has been drawn, so the user sees the curve even when it
    // is then rejected.
    bool ok = ObliczAproksymacje(ParametryOkna(metoda, s), s);
    okno.OdswiezWykres();
    okno.PokazWykres();
    // A point beyond its 24-bit cell would reach the board wrapped.
    if (!ok || !DaneMieszczaSieWKomorkach(s)) {
        PokazBladAproksymacji(kSilnik);
        return KoniecKalibracji::BladAproksymacji;
    }

    // 10: the question, then the record file before anything is written.
    if (core::MsgBox(core::Tekst("TxtMsg_055"), core::Przyciski::TakNieAnuluj, core::Ikona::Pytanie, Tytul())
        != core::Odpowiedz::Tak)
        return KoniecKalibracji::Odrzucona;
    DaneRekordu dane;
    dane.silnik = kSilnik;
    dane.nazwaGazu = okno.NazwaGazu();
    dane.zakres = okno.TekstZakresu();
    dane.nastawy = s.nastawy;
    dane.wiersze = w;
    dane.punktyAproks = s.gPunktyAproks;
    dane.typAproksymacji = s.gTypAproksymacji;
    PlikRekorduKalibracji plik;
    if (!plik.UtworzIPokazBlad(okno.NumerSeryjny(), dane, Tytul()))
        return KoniecKalibracji::BladPliku;

    // 11 to 13: zero removal, points, date and the active curve.
    const UslugiWysylki uslugi{kSilnik, {}, {}};
    // Common exit for a failure once the record file exists. dodatek goes before the failed cell
    // and poZerze at the end; the link errors are read at the call, so they include the latest.
    // The file is closed, not removed, and keeps the rows written so far.
    const auto nieudanaAktywna = [&](const WynikWysylki& wynik, const QString& dodatek,
                                     const QString& poZerze = QString()) {
        plik.Zamknij();
        core::MsgBox(core::Tekst("TxtMsg_059") + dodatek + TekstNieudanejWysylki(wynik, cicha.bledy()) + poZerze,
                     core::Przyciski::OK, core::Ikona::Krytyczna, Tytul());
        okno.OdswiezWykres();
        return KoniecKalibracji::BladAktywnej;
    };
    // A zero left in the board would shift the new curve.
    if (!UsuwajZerowanie(0))
        return nieudanaAktywna(WynikWysylki{}, QStringLiteral("\n\n") + core::Tekst("TxtIRC_007"));
    // From here on the board holds no zero: a failure says what it holds.
    WynikWysylki wynik = OdeslijPunktyKalibracyjne(uslugi, FlagiZWierszy(w), false, s);
    if (!wynik.ok())
        return nieudanaAktywna(wynik, QString(), TekstPoUsunieciuZera(false, false, false));
    wynik = OdeslijDateKalibracji(uslugi, opcje.data.isValid() ? opcje.data : QDate::currentDate());
    if (!wynik.ok())
        return nieudanaAktywna(wynik, QString(), TekstPoUsunieciuZera(true, false, false));
    // The callback copies a row of the curve from the model to the file. A row the disk refuses
    // does not stop the upload: DopiszWiersz remembers it and the box below reports it.
    wynik = OdeslijTabeleKalibracyjna(uslugi, false, s, [&](int r) {
        plik.DopiszWiersz(s.gTabKal(kKolumnaGaz, r), s.gTabKal(kKolumnaObliczona, r));
    });
    // Also serves the failure path, where the second Zamknij finds the file closed and does
    // nothing.
    plik.Zamknij();
    if (!wynik.ok())
        return nieudanaAktywna(wynik, QString(), TekstPoUsunieciuZera(true, true, false));
    if (plik.bladWiersza())
        core::MsgBox(core::Tekst("TxtIRC_006") + QLatin1Char('\n') + plik.sciezka() + QLatin1Char('\n') + plik.opisBledu(),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik, Tytul());

    // 14 and 15: the factory copy on request.
    if (core::MsgBox(core::Tekst("TxtMsg_056") + QStringLiteral("\n\n") + core::Tekst("TxtMsg_057"),
                     core::Przyciski::TakNie, core::Ikona::Wykrzyknik, Tytul())
        != core::Odpowiedz::Tak) {
        okno.OdswiezWykres();
        return KoniecKalibracji::Aktywna;
    }
    // No row callback this time: the record already holds the table and is closed. The factory
    // curve is sent after its points succeed, and a failure of either gives one box.
    wynik = OdeslijPunktyKalibracyjne(uslugi, FlagiZWierszy(w), true, s);
    if (wynik.ok())
        wynik = OdeslijTabeleKalibracyjna(uslugi, true, s);
    if (!wynik.ok()) {
        core::MsgBox(core::Tekst("TxtMsg_060") + QStringLiteral("\n\n") + core::Tekst("TxtMsg_061")
                         + TekstNieudanejWysylki(wynik, cicha.bledy()),
                     core::Przyciski::OK, core::Ikona::Krytyczna, Tytul());
        return KoniecKalibracji::BladFabrycznej;
    }
    core::MsgBox(core::Tekst("TxtMsg_058"), core::Przyciski::OK, core::Ikona::Informacja, Tytul());
    // 16.
    okno.OdswiezWykres();
    return KoniecKalibracji::Pelna;
}

WynikOdczytu CzytajPunktyDoOkna(OknoKalibracjiIR& okno, bool fabryczne)
{
    const ZajetoscOkna zajetosc(okno);
    // Starts from the window's rows, because a read cut short fills just the first points. They
    // are written back in either case, so rows the read did not reach keep their entries.
    WierszePunktow w = okno.Wiersze();
    const WynikOdczytu wynik = CzytajPunktyKalibracyjne(fabryczne, w, stan.nastawy.gJednostkaIR);
    okno.UstawWiersze(w);
    return wynik;
}

} // namespace vx::ircal
