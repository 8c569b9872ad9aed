// Report conversion: a generated card of 500,000 records converted to CSV
// with every column ticked (and the converted-unit columns), figures in MB of
// output per second (best of three), against a bare fwrite of the very same bytes to a file
// in the same folder (the floor any writer of that output stands on).

#include "bench.h"

#include "core/messages.h"
#include "flowreport/testreport.h"
#include "reports/reportcsv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 kLiczbaRekordow = 500000;
constexpr int kRundy = 3;

// Milliseconds of fopen + one fwrite + fflush (+ fsync) + fclose of `dane`.
// The converter's file is synced when it is put in place (QSaveFile), so the
// synced write is its floor; the unsynced one is shown beside it.
qint64 CzasGolegoZapisu(const QString& sciezka, const QByteArray& dane, bool synchronizuj)
{
    QFile::remove(sciezka);
    QElapsedTimer zegar;
    zegar.start();
    std::FILE* f = std::fopen(QFile::encodeName(sciezka).constData(), "wb");
    if (!f)
        return -1;
    const size_t n = static_cast<size_t>(dane.size());
    const bool ok = std::fwrite(dane.constData(), 1, n, f) == n && std::fflush(f) == 0 &&
                    (!synchronizuj || ::fsync(fileno(f)) == 0);
    if (std::fclose(f) != 0 || !ok)
        return -1;
    return std::max<qint64>(1, zegar.elapsed());
}

int UruchomKonwersje()
{
    using namespace vx;
    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const QString sciezka = katalog.filePath(QStringLiteral("bench.rp"));
    flowreport::ParametryRaportuTestowego parametry;
    parametry.liczbaRekordow = kLiczbaRekordow;
    flowreport::Losowanie los;
    QString blad;
    if (!flowreport::ZapiszRaportTestowy(sciezka, parametry, los, &blad)) {
        std::printf("writing failed: %s\n", qPrintable(blad));
        return 1;
    }

    bench::BezKomunikatow usluga(true);
    core::UslugaKomunikatow* poprzednia = core::UstawUslugeKomunikatow(&usluga);
    reports::KonwerterCSV konwerter;
    konwerter.SciezkaRaportu = sciezka;
    reports::OpcjeKonwersji opcje;
    opcje.wybrane.fill(true);
    opcje.pominPuste = false;
    opcje.kolumnyPrzeliczone = true;

    // The machine is shared: the two are timed in turns, each into a new
    // file, and the best of each compared.
    const QString sciezkaGola = katalog.filePath(QStringLiteral("bare.csv"));
    QByteArray dane;
    qint64 ms = 0;
    qint64 msZapisu = 0;
    qint64 msBezSync = 0;
    for (int runda = 0; runda < kRundy; ++runda) {
        QFile::remove(reports::KonwerterCSV::SciezkaCSV(sciezka));
        QElapsedTimer zegar;
        zegar.start();
        const auto wynik = konwerter.Konwertuj(opcje);
        const qint64 t = std::max<qint64>(1, zegar.elapsed());
        if (wynik != reports::WynikKonwersji::Zapisano) {
            core::UstawUslugeKomunikatow(poprzednia);
            std::printf("conversion failed: %s\n", qPrintable(usluga.ostatni));
            return 1;
        }
        ms = runda == 0 ? t : std::min(ms, t);
        if (runda == 0) {
            std::printf("report csv: peak %ld kB during the conversion\n", bench::SzczytPamieciKB());
            QFile csv(konwerter.SciezkaWyjscia);
            if (!csv.open(QIODevice::ReadOnly)) {
                std::printf("cannot read the CSV back\n");
                return 1;
            }
            dane = csv.readAll();
        }
        const qint64 tz = CzasGolegoZapisu(sciezkaGola, dane, true);
        const qint64 tb = CzasGolegoZapisu(sciezkaGola, dane, false);
        if (tz < 0 || tb < 0) {
            core::UstawUslugeKomunikatow(poprzednia);
            std::printf("bare fwrite failed\n");
            return 1;
        }
        msZapisu = runda == 0 ? tz : std::min(msZapisu, tz);
        msBezSync = runda == 0 ? tb : std::min(msBezSync, tb);
        std::printf("  round %d: csv writer %lld ms, bare fwrite + fsync %lld ms, bare fwrite %lld ms\n", runda + 1,
                    static_cast<long long>(t), static_cast<long long>(tz), static_cast<long long>(tb));
    }
    core::UstawUslugeKomunikatow(poprzednia);

    const double mb = static_cast<double>(dane.size()) / 1e6;
    const double mbs = mb * 1000.0 / ms;
    const double mbsZapisu = mb * 1000.0 / msZapisu;
    std::printf("report csv: %lld records, %.1f MB written in %lld ms: %.1f MB/s, %.0f records/s\n",
                static_cast<long long>(kLiczbaRekordow), mb, static_cast<long long>(ms), mbs,
                static_cast<double>(kLiczbaRekordow) * 1000.0 / ms);
    const double mbsBezSync = mb * 1000.0 / msBezSync;
    std::printf("bare fwrite + fsync: the same %.1f MB in %lld ms: %.1f MB/s\n", mb, static_cast<long long>(msZapisu),
                mbsZapisu);
    std::printf("bare fwrite, not synced: %lld ms: %.1f MB/s\n", static_cast<long long>(msBezSync), mbsBezSync);
    std::printf("csv writer / bare fwrite + fsync: %.3f (target >= 0.8); / unsynced fwrite: %.3f\n", mbs / mbsZapisu,
                mbs / mbsBezSync);
    return 0;
}

const vx::bench::Rejestracja rejestracja("reportcsv", UruchomKonwersje);

} // namespace
