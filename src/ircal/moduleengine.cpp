/*
 * Runs a calibration of the newer board from the entered points to the stored curve. Points are
 * checked, sorted and fitted first; after the user's consent the zero is removed and the points,
 * date, pressure and active curve are sent in that order, with a factory copy on request. The
 * steps share the model in stan, and each one ends the run with its own result code when it fails.
 * The smaller functions give single steps to other callers with the module engine already chosen.
 */
#include "ircal/moduleengine.h"

#include "core/messages.h"
#include "core/state.h"
#include "ircal/approximation.h"
#include "ircal/boardops.h"
#include "ircal/calrecord.h"
#include "link/orders.h"
#include "link/state.h"

namespace vx::ircal::modCalibrationIR {

namespace {

constexpr Silnik kSilnik = Silnik::Modul;
// The chart shows the computed curve and the points entered (Check1(2), Check1(4)).
const QList<int> kPolaWykresu{2, 4};
// The board's live atmospheric pressure: RAM area 2, address 24, 0.1 hPa + 32768.
constexpr int kAdresCisnienia = 24;
constexpr int kObszarCisnienia = 2;

QString Tytul() { return core::Tekst("TxtMsg_p_054"); }

} // namespace

core::Blad BladPrzepelnienia() { return core::Blad{6, QStringLiteral("Vexlor"), QStringLiteral("Overflow")}; }

KoniecKalibracji KalibrujSensorIR(OknoModuluIR& okno, bool uzyjOkna, const OpcjeKalibracji& opcje)
{
    StanIrcal& s = stan;
    // This has to stay a named local: its scope covers each exchange and each box of the run.
    const link::PrzypietyAdres przypiety;
    const int jednostka = s.nastawy.gJednostkaIR;
    // The error exit of KalibrujSensorIR: its box, and the run ends there.
    const auto wyjscieBledu = [&okno] {
        okno.PokazBlad(QStringLiteral("KalibrujSensorIR"), BladPrzepelnienia());
        return KoniecKalibracji::BladProgramu;
    };

    // 2 and 3: the checks, the order of the points and their records.
    OpcjeSprawdzenia sprawdzenie;
    sprawdzenie.silnik = kSilnik;
    sprawdzenie.uzyjOkna = uzyjOkna;
    sprawdzenie.tekstZakresu = uzyjOkna ? okno.TekstZakresu() : QString();
    sprawdzenie.jednostka = jednostka;
    std::optional<Fokus> fokus;
    if (!PoprawneDaneDoKalibracji(sprawdzenie, s.gPunktyWej, &fokus)) {
        if (fokus && uzyjOkna)
            okno.Zaznacz(*fokus);
        return KoniecKalibracji::Odrzucona;
    }
    // The copy shows whether sorting moved anything; the window's rows are rewritten only in that
    // case.
    const WierszePunktow przed = s.gPunktyWej;
    if (!SortujPunktyKalibracyjne(kSilnik, s.gPunktyWej))
        return KoniecKalibracji::Odrzucona;
    if (uzyjOkna && !(s.gPunktyWej == przed))
        okno.UstawWiersze(s.gPunktyWej);
    Fokus f;
    // This test belongs after the sort, because rising signals are judged in the sorted order of
    // the points, and the focus must name a row as the window now shows it.
    if (!SygnalyKalibracyjneRosnace(s.gPunktyWej, &f)) {
        if (uzyjOkna)
            okno.Zaznacz(f);
        PokazSygnalyNieRosnace(kSilnik);
        return KoniecKalibracji::Odrzucona;
    }
    if (!UstalTabKal(kSilnik, s.gPunktyWej, jednostka)) {
        PokazBladAproksymacji(kSilnik);
        return KoniecKalibracji::BladAproksymacji;
    }

    // Lives to the end of the run, since the failure boxes further down take their transport
    // summary from it.
    const link::CichaPraca cicha;
    WynikOdczytu odczyt = CzytajGazyFabryczneIR(kSilnik, s);
    if (!odczyt.ok) {
        // The box reports what this run's collector counted, in place of the summary that came
        // with the read.
        odczyt.bledy = cicha.bledy();
        PokazBladOdczytu(core::Tekst("TxtIRC_004"), odczyt);
        return KoniecKalibracji::BladOdczytu;
    }

    // 4 to 7: coverage, the table and the chart.
    if (!PokrycieZakresu(s) && !ZapytajOPokrycie(kSilnik))
        return KoniecKalibracji::Odrzucona;
    const bool ok = ObliczAproksymacje(ParametryModulu(s), s);
    // The chart is drawn before the result is tested, so the user sees the curve both when the fit
    // is rejected and when the question below is asked.
    okno.OdswiezWykres(kPolaWykresu);
    okno.PokazWykres(kPolaWykresu);
    // The cell test runs only on a successful fit. It stands before the first write, so values the
    // cells cannot hold never start an upload.
    if (!ok || !DaneMieszczaSieWKomorkach(s)) {
        PokazBladAproksymacji(kSilnik);
        return KoniecKalibracji::BladAproksymacji;
    }

    // 8: the question, then the record file before anything is written.
    if (core::MsgBox(core::Tekst("TxtMsg_p_055"), core::Przyciski::TakNieAnuluj, core::Ikona::Pytanie, Tytul())
        != core::Odpowiedz::Tak)
        return KoniecKalibracji::Odrzucona;
    DaneRekordu dane;
    dane.silnik = kSilnik;
    dane.nazwaGazu = okno.NazwaGazu();
    dane.zakres = okno.TekstZakresu();
    dane.nastawy = s.nastawy;
    dane.wiersze = s.gPunktyWej;
    dane.punktyAproks = s.gPunktyAproks;
    PlikRekorduKalibracji plik;
    if (!plik.UtworzIPokazBlad(okno.NumerSeryjny(), dane, Tytul()))
        return KoniecKalibracji::BladPliku;

    // 9 to 11: zero removal, points, date, pressure and the active curve.
    const UslugiWysylki uslugi{kSilnik, {}, {}};
    // Common exit for a failed active calibration. The file is closed before the box waits for the
    // user, and `poZerze` adds what the board holds once the zero is gone.
    const auto nieudanaAktywna = [&](const WynikWysylki& wynik, const QString& dodatek,
                                     const QString& poZerze = QString()) {
        plik.Zamknij();
        core::MsgBox(core::Tekst("TxtMsg_p_059") + dodatek + TekstNieudanejWysylki(wynik, cicha.bledy()) + poZerze,
                     core::Przyciski::OK, core::Ikona::Krytyczna, Tytul());
        return KoniecKalibracji::BladAktywnej;
    };
    // Nothing else has been sent at this point, so the failure carries an empty result and no text
    // about the board's contents.
    if (!UsuwajZerowanie(0))
        return nieudanaAktywna(WynikWysylki{}, QStringLiteral("\n\n") + core::Tekst("TxtIRC_007"));
    const WynikWysylki punkty = OdeslijPunktyKalibracyjne(uslugi, FlagiZWierszy(s.gPunktyWej), false, s);
    const bool punktyOk = punkty.ok();
    if (punkty.stan == StanWysylki::Przepelnienie)
        return wyjscieBledu();
    // From here on the board holds no zero: a failure says what it holds.
    if (!punktyOk)
        return nieudanaAktywna(punkty, QString(), TekstPoUsunieciuZera(false, false, false));
    const WynikWysylki data =
        ::vx::ircal::OdeslijDateKalibracji(uslugi, opcje.data.isValid() ? opcje.data : QDate::currentDate());
    if (data.stan == StanWysylki::Przepelnienie)
        return wyjscieBledu();
    // The flags of TekstPoUsunieciuZera follow the progress: none is set when the points fail, the
    // first when the date fails, the first two when the pressure or the curve fails.
    if (!data.ok())
        return nieudanaAktywna(data, QString(), TekstPoUsunieciuZera(true, false, false));
    const WynikWysylki cisnienie = CzytajCisnienieAtm(uzyjOkna ? &okno : nullptr);
    if (!cisnienie.ok())
        return nieudanaAktywna(cisnienie, QString(), TekstPoUsunieciuZera(true, true, false));

    // The callback adds the row's gas and computed value to the record file. The factory upload
    // below passes no callback, so the rows are not recorded a second time.
    const WynikWysylki krzywa = OdeslijTabeleKalibracyjna(uslugi, false, s, [&](int r) {
        plik.DopiszWiersz(s.gTabKal(kKolumnaGaz, r), s.gTabKal(kKolumnaObliczona, r));
    });
    plik.Zamknij();
    // The curve upload's own error exit; the failure box of the run follows.
    if (krzywa.stan == StanWysylki::Przepelnienie)
        okno.PokazBlad(QStringLiteral("OdeslijTabeleKalibracyjna"), BladPrzepelnienia());
    if (!krzywa.ok())
        return nieudanaAktywna(krzywa, QString(), TekstPoUsunieciuZera(true, true, false));
    // A row that could not be written to the file only brings a warning, since the active curve is
    // already in the board; the run goes on to the factory question.
    if (plik.bladWiersza())
        core::MsgBox(core::Tekst("TxtIRC_006") + QLatin1Char('\n') + plik.sciezka() + QLatin1Char('\n') + plik.opisBledu(),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik, Tytul());

    // 12 to 14: the factory copy on request.
    if (core::MsgBox(core::Tekst("TxtMsg_p_056") + QStringLiteral("\n\n") + core::Tekst("TxtMsg_p_057"),
                     core::Przyciski::TakNie, core::Ikona::Wykrzyknik, Tytul())
        != core::Odpowiedz::Tak)
        return KoniecKalibracji::Aktywna;
    // The same points and flags are sent to the factory cells. The curve follows only when the
    // points went through, so `fabryczna` holds the result of the step that failed.
    WynikWysylki fabryczna = OdeslijPunktyKalibracyjne(uslugi, FlagiZWierszy(s.gPunktyWej), true, s);
    if (fabryczna.ok())
        fabryczna = OdeslijTabeleKalibracyjna(uslugi, true, s);
    if (fabryczna.stan == StanWysylki::Przepelnienie)
        return wyjscieBledu();
    if (fabryczna.ok())
        core::MsgBox(core::Tekst("TxtMsg_p_058"), core::Przyciski::OK, core::Ikona::Informacja, Tytul());
    else
        core::MsgBox(core::Tekst("TxtMsg_p_060") + QStringLiteral("\n\n") + core::Tekst("TxtMsg_p_061")
                         + TekstNieudanejWysylki(fabryczna, cicha.bledy()),
                     core::Przyciski::OK, core::Ikona::Krytyczna, Tytul());
    okno.OdswiezWykres();
    return fabryczna.ok() ? KoniecKalibracji::Pelna : KoniecKalibracji::BladFabrycznej;
}

// The full qualification is needed: a plain UsuwajZerowanie would find this function again and
// recurse without end.
bool UsuwajZerowanie(quint8 kanal) { return ::vx::ircal::UsuwajZerowanie(kanal); }

WynikWysylki OdeslijDateKalibracji(const QDate& data)
{
    const link::PrzypietyAdres przypiety;
    // An invalid date stands for today, as in the full run.
    return ::vx::ircal::OdeslijDateKalibracji(UslugiWysylki{kSilnik, {}, {}},
                                              data.isValid() ? data : QDate::currentDate());
}

WynikWysylki CzytajCisnienieAtm(OknoModuluIR* okno)
{
    const link::PrzypietyAdres przypiety;
    WynikWysylki w;
    const quint8 adres = link::AdresModulu();
    if (!link::WymianaRozkazu(adres, link::kRozkazOdczytuEE, {kAdresCisnienia, 0, kObszarCisnienia, 0, 0, 0},
                              link::DlugoscOdpowiedziModulu(adres))) {
        w.stan = StanWysylki::BrakOdpowiedzi;
        // The failure names the cell that was to be written, although the exchange was a RAM read.
        // The record and the cell are left alone.
        w.komorka = kKomorkaCisnienieKorekcja;
        return w;
    }
    // Both bytes are copied before the write below, which may reuse the reply buffer. Bytes 16 and
    // 168 give 43024 - 32768 = 10256, that is 1025.6 hPa.
    const quint8 lo = link::stan.gOdp[1];
    const quint8 hi = link::stan.gOdp[2];
    NastawyIR& n = stan.nastawy;
    n.gCisnienieAtm = lo + 256 * hi - 32768;
    // RAM and cell use the same offset encoding, so the raw bytes go in unchanged. Only the first
    // half of the cell is written, because b2 holds the correction mode.
    if (link::ZapiszIZweryfikujPolSlowaEE(kKomorkaCisnienieKorekcja, 0, lo, hi, false)) {
        ++w.zweryfikowane;
    } else {
        // An answered exchange means that the read-back differed; otherwise the board was silent.
        w.stan = link::OstatniaWymianaUdana() ? StanWysylki::Rozna : StanWysylki::BrakOdpowiedzi;
        w.komorka = kKomorkaCisnienieKorekcja;
    }
    // Runs after a failed write too, so the window shows the pressure now in the record. The lock
    // flag is the one from the last settings read.
    if (okno)
        okno->UstawTekstCisnienia(n.gCisnienieZablokowane ? QStringLiteral("Lock")
                                                          : core::TekstLiczbyRegionalny(n.gCisnienieAtm / 10.0, 1));
    return w;
}

bool CzytajCharakterystykeIR()
{
    // The failure box is shown here, so the caller needs only the result.
    const WynikOdczytu w = ::vx::ircal::CzytajCharakterystykeIR(kSilnik);
    if (!w.ok)
        PokazBladOdczytu(core::Tekst("TxtIRC_005"), w);
    return w.ok;
}

} // namespace vx::ircal::modCalibrationIR
