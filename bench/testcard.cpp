/*
 * Writes a generated flow report with the requested number of records to karta/bench.rp under the
 * given folder and returns its path. An empty string means the write failed, which is also
 * printed.
 */
#include "bench.h"

#include "flowreport/testreport.h"

#include <QDir>

#include <cstdio>

namespace vx::bench {

QString ZapiszKarteTestowa(const QString& folder, qint64 liczbaRekordow)
{
    const QString karta = QDir(folder).filePath(QStringLiteral("karta"));
    QDir().mkpath(karta);
    const QString sciezka = QDir(karta).filePath(QStringLiteral("bench.rp"));
    flowreport::ParametryRaportuTestowego parametry;
    parametry.liczbaRekordow = liczbaRekordow;
    flowreport::Losowanie los;
    if (!flowreport::ZapiszRaportTestowy(sciezka, parametry, los)) {
        std::printf("writing failed\n");
        return {};
    }
    return sciezka;
}

} // namespace vx::bench
