// Report conversion: a generated card of 500,000 records converted to CSV
// with every column ticked (and the converted-unit columns), figures in MB of
// output per second.

#include "bench.h"

#include "core/messages.h"
#include "flowreport/testreport.h"
#include "reports/reportcsv.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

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
    return 0;
}

const vx::bench::Rejestracja rejestracja("reportcsv", UruchomKonwersje);

} // namespace
