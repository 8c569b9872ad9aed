// Report database: a card's worth of records (500,000, written by the test
// generator) imported into the report table and into the emission table,
// each set against the rate of reading, decoding and accumulating the same
// file without a database.

#include "bench.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/state.h"
#include "flowreport/emissionimport.h"
#include "flowreport/emissiontable.h"
#include "flowreport/hourlyemission.h"
#include "flowreport/state.h"
#include "flowreport/testreport.h"
#include "reports/reportfile.h"
#include "reports/reportimport.h"
#include "reports/reporttable.h"
#include "reports/state.h"

#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using namespace vx;

// Also the expected result: the report import must count this many records and leave as many rows.
constexpr qint64 kLiczbaRekordow = 500000;

// Stands in for the user when the emission import asks for a cross-section. The answer is left in
// flowreport's shared state, not returned, and equals the 0.5 given to the accumulator in the run
// without a database.
class StalyPrzekroj : public flowreport::PytanieOPrzekroj {
public:
    void Zapytaj(const QString&, const QString&, bool) override { flowreport::stan.gBiezacyPrzekroj = 0.5f; }
};

// A time under one millisecond counts as one, which avoids a division by zero. 500,000 records in
// 4000 ms give 125,000 a second.
double NaSekunde(qint64 rekordy, qint64 ms) { return static_cast<double>(rekordy) * 1000.0 / static_cast<double>(std::max<qint64>(1, ms)); }

// Opens the database for this one query. A failed open or a missing value gives -1, which no row
// check in Uruchom accepts, so a failed count cannot pass for a result.
qint64 Liczba(const QString& sql)
{
    core::Baza baza;
    if (!baza.Otworz())
        return -1;
    return baza.Wartosc(sql).value_or(QVariant(-1)).toLongLong();
}

constexpr int kPrzebiegow = 3;

int Uruchom()
{
    QTemporaryDir zrodlo;
    if (!zrodlo.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    bench::BezKomunikatow komunikaty;
    core::UstawUslugeKomunikatow(&komunikaty);
    const QString sciezka = bench::ZapiszKarteTestowa(zrodlo.path(), kLiczbaRekordow);
    // The importers take the card's folder, not the path of the file in it.
    const QString karta = QFileInfo(sciezka).path();
    if (sciezka.isEmpty())
        return 1;

    // The machine's load varies: every figure is the best of a few runs.
    QElapsedTimer zegar;
    // Starting at the largest value lets the first run's time replace it; the other two minima
    // start the same way.
    qint64 msOdczytu = std::numeric_limits<qint64>::max();
    qint64 msRaportow = msOdczytu;
    qint64 msEmisji = msOdczytu;
    int blad = 0;
    for (int przebieg = 0; przebieg < kPrzebiegow; ++przebieg) {
        // Read, decode and accumulate, no database.
        zegar.start();
        {
            // The inner block destroys the file and the accumulator before the clock is read, so
            // their clean-up is part of the baseline.
            reports::PlikRaportu plik;
            plik.Otworz(sciezka);
            flowreport::SumatorGodzinowy sumator(QStringLiteral("bench.rp"), 0.5f, QString(), nullptr);
            flowreport::ImportujBank(plik, sumator);
        }
        msOdczytu = std::min(msOdczytu, zegar.elapsed());

        // Each run gets its own empty data folder, so an import does not meet the rows of the run
        // before. The folder is deleted when the run's scope ends, and the states are reset after
        // the path has changed.
        QTemporaryDir dane;
        core::stan.gKatalogDanych = dane.path();
        reports::Resetuj();
        flowreport::Resetuj();

        // Report table: one row of 72 values per record.
        reports::SprawdzStruktureBazy();
        // Restarted after the structure check, so creating the tables is not charged to the
        // import.
        zegar.restart();
        const reports::WynikImportuRaportow raporty = reports::ImportRaportow().Importuj(karta);
        msRaportow = std::min(msRaportow, zegar.elapsed());

        // Emission table: 24 rows per day.
        flowreport::SprawdzStruktureBazy();
        StalyPrzekroj pytanie;
        flowreport::ImportEmisji emisja(pytanie);
        zegar.restart();
        const flowreport::WynikImportuEmisji wynikEmisji = emisja.ImportujZKatalogu(karta);
        msEmisji = std::min(msEmisji, zegar.elapsed());

        const qint64 wierszeRaportow = Liczba(QStringLiteral("SELECT count(*) FROM MMCReports"));
        const qint64 wierszeEmisji = Liczba(QStringLiteral("SELECT count(*) FROM Emission"));
        if (przebieg == 0)
            std::printf("rows: %lld in the report table, %lld in the emission table\n",
                        static_cast<long long>(wierszeRaportow), static_cast<long long>(wierszeEmisji));
        // One row per record, one imported file and whole days of 24 rows are required; 48
        // emission rows would pass, 47 would not. A mismatch ends the runs, but the figures so far
        // are still printed and the section returns 1.
        if (raporty.rekordy != kLiczbaRekordow || wierszeRaportow != kLiczbaRekordow ||
            wynikEmisji.zaimportowane != 1 || wierszeEmisji <= 0 || wierszeEmisji % 24 != 0) {
            std::printf("rows do not add up (last message: %s)\n", qPrintable(komunikaty.ostatni));
            blad = 1;
            break;
        }
    }
    core::UstawUslugeKomunikatow(nullptr);
    // The last run's folder is already gone, so the path must not stay behind for a later section.
    core::stan.gKatalogDanych.clear();

    // The baseline rate divides both import rates below: 2000 ms of reading against an 8000 ms
    // import prints 0.250.
    const double odczyt = NaSekunde(kLiczbaRekordow, msOdczytu);
    const double raporty = NaSekunde(kLiczbaRekordow, msRaportow);
    const double emisja = NaSekunde(kLiczbaRekordow, msEmisji);
    std::printf("records: %lld, best of %d runs\n", static_cast<long long>(kLiczbaRekordow), kPrzebiegow);
    std::printf("read + decode + accumulate: %lld ms, %.0f records/s\n", static_cast<long long>(msOdczytu), odczyt);
    std::printf("report table import: %lld ms, %.0f records/s, %.3f of read-decode-accumulate\n",
                static_cast<long long>(msRaportow), raporty, raporty / odczyt);
    std::printf("emission import: %lld ms, %.0f records/s, %.3f of read-decode-accumulate\n",
                static_cast<long long>(msEmisji), emisja, emisja / odczyt);
    std::printf("peak memory: %ld kB\n", bench::SzczytPamieciKB());
    return blad;
}

const vx::bench::Rejestracja rejestracja("database", Uruchom);

} // namespace
