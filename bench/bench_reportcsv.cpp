// Report conversion: a generated card of 500,000 records converted to CSV
// with every column ticked (and the converted-unit columns), figures in MB of
// output per second, against a bare fwrite of the very same bytes to a file
// in the same folder (the floor any writer of that output stands on).

#include "bench.h"

#include "core/messages.h"
#include "flowreport/testreport.h"
#include "reports/reportcsv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 kLiczbaRekordow = 500000;

// Answers every box with its first button, silently.
class CichaUsluga : public vx::core::UslugaKomunikatow {
public:
    vx::core::Odpowiedz pokaz(const vx::core::Komunikat& k) override
    {
        ostatni = k.tekst;
        return vx::core::PierwszyPrzycisk(k.przyciski);
    }
    QString ostatni;
};

// Milliseconds of fopen + one fwrite + fflush + fsync + fclose of `dane`. The
// converter's file is synced when it is put in place, so the floor is too.
qint64 CzasGolegoZapisu(const QString& sciezka, const QByteArray& dane)
{
    QElapsedTimer zegar;
    zegar.start();
    std::FILE* f = std::fopen(QFile::encodeName(sciezka).constData(), "wb");
    if (!f)
        return -1;
    const size_t n = static_cast<size_t>(dane.size());
    const bool ok = std::fwrite(dane.constData(), 1, n, f) == n && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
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

    CichaUsluga usluga;
    core::UslugaKomunikatow* poprzednia = core::UstawUslugeKomunikatow(&usluga);
    reports::KonwerterCSV konwerter;
    konwerter.SciezkaRaportu = sciezka;
    reports::OpcjeKonwersji opcje;
    opcje.wybrane.fill(true);
    opcje.pominPuste = false;
    opcje.kolumnyPrzeliczone = true;

    QElapsedTimer zegar;
    zegar.start();
    const auto wynik = konwerter.Konwertuj(opcje);
    const qint64 ms = std::max<qint64>(1, zegar.elapsed());
    core::UstawUslugeKomunikatow(poprzednia);
    if (wynik != reports::WynikKonwersji::Zapisano) {
        std::printf("conversion failed: %s\n", qPrintable(usluga.ostatni));
        return 1;
    }
    const double mb = static_cast<double>(QFileInfo(konwerter.SciezkaWyjscia).size()) / 1e6;
    std::printf("report csv: %lld records, %.1f MB written in %lld ms: %.1f MB/s, %.0f records/s, peak %ld kB\n",
                static_cast<long long>(kLiczbaRekordow), mb, static_cast<long long>(ms), mb * 1000.0 / ms,
                static_cast<double>(kLiczbaRekordow) * 1000.0 / ms, bench::SzczytPamieciKB());

    QByteArray dane;
    {
        QFile csv(konwerter.SciezkaWyjscia);
        if (!csv.open(QIODevice::ReadOnly)) {
            std::printf("cannot read the CSV back\n");
            return 1;
        }
        dane = csv.readAll();
    }
    const qint64 msZapisu = CzasGolegoZapisu(katalog.filePath(QStringLiteral("bare.csv")), dane);
    if (msZapisu < 0) {
        std::printf("bare fwrite failed\n");
        return 1;
    }
    const double mbs = mb * 1000.0 / ms;
    const double mbsZapisu = static_cast<double>(dane.size()) / 1e6 * 1000.0 / msZapisu;
    std::printf("bare fwrite: same %.1f MB in %lld ms: %.1f MB/s; csv writer / fwrite ratio %.3f (target >= 0.8)\n",
                static_cast<double>(dane.size()) / 1e6, static_cast<long long>(msZapisu), mbsZapisu,
                mbs / mbsZapisu);
    return 0;
}

const vx::bench::Rejestracja rejestracja("reportcsv", UruchomKonwersje);

} // namespace
