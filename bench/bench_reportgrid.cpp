// Report grid and report import over a million records, side by side:
// - the report import of 1,000,000 records (one generated card) against a
//   bare prepared-INSERT loop of the SQLite C interface in one transaction
//   storing the same rows (same table and index, the values decoded by the
//   same code), as records per second and their ratio;
// - the grid's rows over those 1,000,000 rows of one serial: the first rows
//   shown, a jump to the last row, and the resident memory after reading
//   every row in order.

#include "bench.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/state.h"
#include "flowreport/testreport.h"
#include "reports/reportfile.h"
#include "reports/reportimport.h"
#include "reports/reportpages.h"
#include "reports/reporttable.h"
#include "reports/state.h"

#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>

namespace {

using namespace vx;

constexpr qint64 kLiczbaRekordow = 1000000;

// The bare loop: one prepared INSERT, every value bound, one transaction.
qint64 GolaPetla(const QString& plikRaportu, qint64& wierszy)
{
    reports::SprawdzStruktureBazy();
    core::Baza baza;
    if (!baza.Otworz())
        return -1;
    sqlite3* db = baza.Uchwyt();
    const QByteArray sql = reports::TekstInsertuRaportu(1).toUtf8();
    reports::PlikRaportu plik;
    if (!plik.Otworz(plikRaportu))
        return -1;
    QElapsedTimer zegar;
    zegar.start();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK)
        return -1;
    const QByteArray nazwa = QByteArrayLiteral("bench.rp");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    reports::TekstyWierszaTabeli t;
    double id = 0;
    wierszy = 0;
    while (const reports::RekordRaportu* r = plik.Nastepny()) {
        t.Przelicz(*r);
        sqlite3_bind_double(s, 1, ++id);
        sqlite3_bind_text(s, 2, nazwa.constData(), static_cast<int>(nazwa.size()), SQLITE_STATIC);
        for (int k = 0; k < reports::TekstyWierszaTabeli::kLiczbaKolumn; ++k) {
            const std::string_view v = t.Tekst(k);
            sqlite3_bind_text(s, 3 + k, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(s) != SQLITE_DONE)
            break;
        sqlite3_reset(s);
        ++wierszy;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(s);
    return zegar.elapsed();
}

int Uruchom()
{
    QTemporaryDir zrodlo;
    if (!zrodlo.isValid())
        return 1;
    bench::BezKomunikatow komunikaty;
    core::UstawUslugeKomunikatow(&komunikaty);
    const QString sciezka = bench::ZapiszKarteTestowa(zrodlo.path(), kLiczbaRekordow);
    const QString karta = QFileInfo(sciezka).path();
    if (sciezka.isEmpty())
        return 1;

    // The bare loop into a database of its own.
    QTemporaryDir golaBaza;
    core::stan.gKatalogDanych = golaBaza.path();
    reports::Resetuj();
    qint64 wierszyGolych = 0;
    const qint64 msGolej = GolaPetla(sciezka, wierszyGolych);

    // The import into the database the grid then reads.
    QTemporaryDir dane;
    core::stan.gKatalogDanych = dane.path();
    reports::Resetuj();
    reports::SprawdzStruktureBazy();
    QElapsedTimer zegar;
    zegar.start();
    const reports::WynikImportuRaportow wynik = reports::ImportRaportow().Importuj(karta);
    const qint64 msImportu = zegar.elapsed();
    QFile::remove(sciezka);
    if (wynik.rekordy != kLiczbaRekordow || wierszyGolych != kLiczbaRekordow || msGolej < 0) {
        std::printf("rows do not add up (%lld, %lld; %s)\n", static_cast<long long>(wynik.rekordy),
                    static_cast<long long>(wierszyGolych), qPrintable(komunikaty.ostatni));
        return 1;
    }
    const double naSekImport = kLiczbaRekordow * 1000.0 / std::max<qint64>(1, msImportu);
    const double naSekGola = kLiczbaRekordow * 1000.0 / std::max<qint64>(1, msGolej);

    // The grid: every column shown, as on a first start.
    malloc_trim(0);
    const long pamiecPrzed = bench::PamiecKB();
    QList<int> kolumny;
    for (int i = 0; i < reports::kLiczbaKolumnRaportow; ++i)
        kolumny << i;
    const QString serial = reports::stan.listy.mSeriale.value(0);
    reports::StronyRaportow strony;
    constexpr int kWidocznych = 40;
    zegar.restart();
    const bool ok = strony.Zaladuj(kolumny, serial);
    for (int w = 0; w < kWidocznych; ++w)
        for (int k = 0; k < strony.LiczbaKolumn(); ++k)
            strony.Tekst(w, k);
    const qint64 msPierwsze = zegar.nsecsElapsed() / 1000;
    const int n = strony.Liczba();
    zegar.restart();
    for (int w = n - kWidocznych; w < n; ++w)
        for (int k = 0; k < strony.LiczbaKolumn(); ++k)
            strony.Tekst(w, k);
    const qint64 msOstatnie = zegar.nsecsElapsed() / 1000;
    zegar.restart();
    bool zgodne = ok && n == kLiczbaRekordow;
    double poprzedni = 0;
    for (int w = 0; w < n && zgodne; ++w) {
        const double id = strony.Tekst(w, 0).toDouble();
        zgodne = id > poprzedni && !strony.Tekst(w, strony.LiczbaKolumn() - 1).isEmpty();
        poprzedni = id;
    }
    const qint64 msWszystkie = zegar.elapsed();
    const long pamiecPo = bench::PamiecKB();
    core::UstawUslugeKomunikatow(nullptr);
    core::stan.gKatalogDanych.clear();

    std::printf("records: %lld\n", static_cast<long long>(kLiczbaRekordow));
    std::printf("report import: %lld ms, %.0f records/s | bare prepared INSERT loop: %lld ms, %.0f records/s | ratio %.3f (target >= 0.9)\n",
                static_cast<long long>(msImportu), naSekImport, static_cast<long long>(msGolej), naSekGola,
                naSekImport / naSekGola);
    std::printf("grid over %d rows: first %d rows %.3f s (target <= 0.3) | jump to the last row %.3f s (target <= 0.2) | "
                "all rows read in %.1f s, %d pages, %d held | resident memory %ld kB before, %ld kB after (target <= 150 MB)%s\n",
                n, kWidocznych, msPierwsze / 1e6, msOstatnie / 1e6, msWszystkie / 1e3, strony.OdczytanychStron(),
                strony.StronWPamieci(), pamiecPrzed, pamiecPo, zgodne ? "" : " ROWS WRONG");
    return zgodne ? 0 : 1;
}

const vx::bench::Rejestracja rejestracja("reportgrid", Uruchom);

} // namespace
