// Report conversion: a generated card of 500,000 records converted to CSV
// with every column ticked (and the converted-unit columns), figures in MB of
// output per second.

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

    // The same bytes written by a bare fwrite loop (64 kB at a time), from
    // memory, into a new file closed at the end as the writer's is.
    QByteArray bajty;
    {
        QFile wynikowy(konwerter.SciezkaWyjscia);
        if (wynikowy.open(QIODevice::ReadOnly))
            bajty = wynikowy.readAll();
    }
    const QByteArray cel = QFile::encodeName(katalog.filePath(QStringLiteral("bare.csv")));
    zegar.restart();
    std::FILE* f = std::fopen(cel.constData(), "wb");
    bool zapisane = f != nullptr;
    for (qsizetype od = 0; zapisane && od < bajty.size(); od += 65536) {
        const size_t ile = static_cast<size_t>(std::min<qsizetype>(65536, bajty.size() - od));
        zapisane = std::fwrite(bajty.constData() + od, 1, ile, f) == ile;
    }
    if (f)
        zapisane = std::fclose(f) == 0 && zapisane;
    const qint64 msGolego = std::max<qint64>(1, zegar.elapsed());
    if (!zapisane || bajty.isEmpty()) {
        std::printf("bare fwrite failed\n");
        return 1;
    }
    std::printf("report csv: %lld records, %.1f MB written in %lld ms: %.1f MB/s, %.0f records/s, peak %ld kB\n",
                static_cast<long long>(kLiczbaRekordow), mb, static_cast<long long>(ms), mb * 1000.0 / ms,
                static_cast<double>(kLiczbaRekordow) * 1000.0 / ms, bench::SzczytPamieciKB());
    std::printf("report csv writer %.1f MB/s | bare fwrite of the same %.1f MB: %lld ms, %.1f MB/s | ratio %.3f (target >= 0.8)\n",
                mb * 1000.0 / ms, mb, static_cast<long long>(msGolego), mb * 1000.0 / msGolego,
                static_cast<double>(msGolego) / static_cast<double>(ms));
    return 0;
}

const vx::bench::Rejestracja rejestracja("reportcsv", UruchomKonwersje);

} // namespace
