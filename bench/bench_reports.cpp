// Report files: a card's worth of records (500,000 records, 128 MB) written
// by the test generator, then read, decoded and accumulated into hourly
// emissions in one pass.

#include "bench.h"

#include "flowreport/hourlyemission.h"
#include "flowreport/testreport.h"
#include "reports/reportdecode.h"
#include "reports/reportfile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kLiczbaRekordow = 500000;

// Each step depends on the one before: the generated card is the input of the read, and the totals
// are checked last, after the figures are printed. A failed step returns 1.
int UruchomRaporty()
{
    using namespace vx;
    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const QString sciezka = katalog.filePath(QStringLiteral("bench.rp"));

    QElapsedTimer zegar;
    zegar.start();
    flowreport::ParametryRaportuTestowego parametry;
    parametry.liczbaRekordow = kLiczbaRekordow;
    flowreport::Losowanie los;
    QString blad;
    if (!flowreport::ZapiszRaportTestowy(sciezka, parametry, los, &blad)) {
        std::printf("writing failed: %s\n", qPrintable(blad));
        return 1;
    }
    const qint64 msZapisu = zegar.elapsed();
    // The figure is a high-water mark, so the one taken after reading cannot be lower; only a rise
    // between the two is owed to the read pass.
    const long pamiecPoZapisie = bench::SzczytPamieciKB();

    // Opening the file counts as part of the read time.
    zegar.restart();
    reports::PlikRaportu plik;
    if (!plik.Otworz(sciezka)) {
        std::printf("opening failed: %s\n", qPrintable(plik.Blad()));
        return 1;
    }
    // Both counters are captured by reference, so they are declared ahead of the accumulator and
    // outlive it.
    int doby = 0;
    double sekundy = 0;
    flowreport::SumatorGodzinowy sumator(QStringLiteral("bench.rp"), 0.5f, QString(),
                                         [&](const flowreport::DobaEmisji& d) {
                                             ++doby;
                                             for (const auto& g : d.godziny)
                                                 sekundy += g.oblozenie;
                                         });
    if (!flowreport::ImportujBank(plik, sumator)) {
        std::printf("reading failed: %s\n", qPrintable(plik.Blad()));
        return 1;
    }
    // At least 1 ms, so the rate below never divides by zero: 500,000 records in 250 ms give
    // 2,000,000 records/s.
    const qint64 msOdczytu = std::max<qint64>(1, zegar.elapsed());
    const long pamiecPoOdczycie = bench::SzczytPamieciKB();

    const double naSekunde = static_cast<double>(plik.Liczba()) * 1000.0 / static_cast<double>(msOdczytu);
    std::printf("records: %lld (%lld bytes), days: %d, seconds credited: %.0f\n",
                static_cast<long long>(plik.Liczba()), static_cast<long long>(plik.Dlugosc()), doby, sekundy);
    std::printf("write: %lld ms\n", static_cast<long long>(msZapisu));
    std::printf("read + decode + accumulate: %lld ms, %.0f records/s\n", static_cast<long long>(msOdczytu), naSekunde);
    std::printf("peak memory: %ld kB after writing, %ld kB after reading\n", pamiecPoZapisie, pamiecPoOdczycie);
    // The hourly totals must come to exactly records times interval, with no tolerance; an
    // interval of 60 would need 30,000,000. A lost or doubly counted record shows here.
    if (sekundy != static_cast<double>(kLiczbaRekordow) * parametry.interwal) {
        std::printf("seconds do not add up\n");
        return 1;
    }
    return 0;
}

const vx::bench::Rejestracja rejestracja("reports", UruchomRaporty);

} // namespace
