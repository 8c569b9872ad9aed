// Emission report: a table of 10 analyzers x 3 years of hourly rows; the
// window's load step (structure check, lists, days of a serial) and a year
// report with all 14 gases (query and computation).

#include "bench.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/state.h"
#include "flowreport/emissionreport.h"
#include "flowreport/emissiontable.h"
#include "flowreport/hourlyemission.h"
#include "flowreport/state.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace vx;

// Writes 10 serials * 1095 days * 24 hours = 262,800 rows in one transaction. A failed write stops
// the filling, and the result of the commit is the result of the whole.
bool Wypelnij()
{
    core::Baza baza;
    if (!baza.Otworz() || !baza.Poczatek())
        return false;
    flowreport::ZapisDoby zapis(baza);
    double id = 0;
    flowreport::DobaEmisji doba;
    doba.nazwaPliku = QStringLiteral("bench.rp");
    doba.przekroj = 0.5f;
    // The hours are filled once and reused for every day; only the serial and the date change
    // below. Gas k gets 10 + k, so index 3 holds 13.0 in both arrays.
    for (auto& g : doba.godziny) {
        g.oblozenie = 3600;
        for (int k = 0; k < flowreport::kLiczbaGazow; ++k) {
            g.masy[static_cast<size_t>(k)] = 10.0 + k;
            g.extra[static_cast<size_t>(k)] = 10.0 + k;
        }
    }
    for (int s = 0; s < 10; ++s) {
        // The serials run from 34412500 to 34412509; the two queried in Uruchom must stay in this
        // range.
        doba.serial = QString::number(34412500 + s);
        for (QDate d(2005, 1, 1); d <= QDate(2007, 12, 31); d = d.addDays(1)) {
            // Packs the date as decimal yyyymmdd: 1 January 2005 becomes 20050101.
            doba.data = d.year() * 10000 + d.month() * 100 + d.day();
            if (!zapis.Zapisz(doba, id))
                return false;
        }
    }
    return baza.Zatwierdz();
}

int Uruchom()
{
    QTemporaryDir dane;
    if (!dane.isValid())
        return 1;
    // Set before the structure check and the filling, so that both work in the temporary folder.
    core::stan.gKatalogDanych = dane.path();
    bench::BezKomunikatow komunikaty;
    // The service found here is kept, so it can be put back at the end.
    core::UslugaKomunikatow* poprzednia = core::UstawUslugeKomunikatow(&komunikaty);
    flowreport::SprawdzStruktureBazy();
    if (!Wypelnij()) {
        std::printf("filling failed\n");
        return 1;
    }

    // Every run opens its own database object, so the cost of opening is part of the time. Unread
    // lists or no dates for the serial make the run count as failed.
    const auto ladowanie = bench::Powtorz(3, [] {
        flowreport::SprawdzStruktureBazy();
        if (flowreport::CzytajListyZBazy(flowreport::stan.listy, true) != core::WynikListy::Przeczytane)
            return false;
        core::Baza baza;
        return baza.Otworz() && flowreport::DatySerialu(baza, 34412500).has_value();
    });
    std::printf("emission report load step (262,800 rows): %.1f ms (min %.1f, max %.1f)%s\n",
                ladowanie.srednia * 1000, ladowanie.najkrotszy * 1000, ladowanie.najdluzszy * 1000,
                ladowanie.wszystkieUdane() ? "" : " FAILED");

    flowreport::ParametryRaportu p;
    p.rodzaj = flowreport::RodzajOkresu::Rok;
    // 2006 is the middle one of the three filled years, so the report has a full year of rows.
    p.okres = *flowreport::OkresRaportu(p.rodzaj, 2006, 0);
    for (int g = 0; g < 14; ++g)
        p.gazy << g;
    p.suma = true;
    const auto raport = bench::Powtorz(5, [&p] {
        core::Baza baza;
        if (!baza.Otworz())
            return false;
        const auto w = flowreport::CzytajGodziny(baza, flowreport::ZbudujZapytanieEmisji(p.gazy, p.rodzaj, p.okres, 34412505),
                                                 static_cast<int>(p.gazy.size()));
        // 2006 has 365 days, so exactly 8760 hourly rows must come back; a shorter result fails
        // the run instead of giving a flattering time.
        if (!w || w->size() != 365 * 24)
            return false;
        return flowreport::ObliczRaport(*w, p).etykiety.size() == 53;
    });
    // The series holds seconds; the factor 1000 turns them into milliseconds.
    std::printf("emission year report, 14 gases (query and computation): %.1f ms (min %.1f, max %.1f)%s\n",
                raport.srednia * 1000, raport.najkrotszy * 1000, raport.najdluzszy * 1000,
                raport.wszystkieUdane() ? "" : " FAILED");
    core::UstawUslugeKomunikatow(poprzednia);
    // One failed run in either series is enough for a non-zero result.
    return ladowanie.wszystkieUdane() && raport.wszystkieUdane() ? 0 : 1;
}

bench::Rejestracja rejestracja("emissionreport", Uruchom);

} // namespace
