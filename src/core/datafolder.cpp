/*
 * Picks the per-user data folder, fills it from the program folder on first run and makes sure a
 * database file is in it. PrzygotujKatalogDanych has to succeed before SprawdzBaze, since SQLite
 * creates a missing file but not a missing folder. Both get the folder as a parameter, while
 * PlikDanychLubWydany reads it from the shared stan, so gKatalogDanych must be set before that
 * call.
 */
#include "core/datafolder.h"

#include "core/state.h"
#include "core/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace vx::core {

QString KatalogDanychWspolnych()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path is ignored, as it would make the data folder depend on the current working
    // directory.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString dom = QDir::homePath();
    if (!dom.isEmpty() && dom != QDir::rootPath())
        return QDir::cleanPath(dom + QStringLiteral("/.local/share"));
    // No usable home: the temporary folder is still better than the root.
    return QDir::tempPath();
}

QString DomyslnyKatalogDanych() { return KatalogDanychWspolnych() + QStringLiteral("/Kavra/Vexlor"); }

int KopiujPliki(const QString& zrodlo, const QString& rozszerzenie, const QString& cel)
{
    const QDir dir(zrodlo);
    int skopiowane = 0;
    for (const QString& nazwa : dir.entryList(QDir::Files, QDir::Name)) {
        // Endings are compared without a dot: "a.ini" matches "ini" through right(3), "a.source"
        // matches "source" through right(6). A four-letter extension would need its own test.
        if (nazwa.right(3) != rozszerzenie && nazwa.right(6) != rozszerzenie)
            continue;
        const QString docelowy = cel + QLatin1Char('/') + nazwa;
        if (JestPlikiem(docelowy))
            continue;
        if (!QFile::copy(dir.filePath(nazwa), docelowy))
            return -1;
        ++skopiowane;
    }
    return skopiowane;
}

WynikKatalogu PrzygotujKatalogDanych(const QString& katalogDanych, const QString& katalogProgramu)
{
    WynikKatalogu wynik;
    // Files later deleted from an existing folder are not copied again; PlikDanychLubWydany falls
    // back to the program folder for them.
    if (QFileInfo(katalogDanych).isDir()) {
        wynik.ok = true;
        return wynik;
    }
    if (!QDir().mkpath(katalogDanych)) {
        wynik.blad = QStringLiteral("Cannot create the data folder ") + katalogDanych;
        return wynik;
    }
    wynik.utworzony = true;
    for (const char* rozszerzenie : {"ini", "mdb", "source", "bin"}) {
        if (KopiujPliki(katalogProgramu, QString::fromLatin1(rozszerzenie), katalogDanych) < 0) {
            wynik.blad = QStringLiteral("Cannot copy the shipped files into ") + katalogDanych;
            return wynik;
        }
    }
    wynik.ok = true;
    return wynik;
}

bool SprawdzBaze(const QString& katalogDanych, QString* blad)
{
    const QString sciezka = katalogDanych + QLatin1Char('/') + kPlikBazy;
    if (JestPlikiem(sciezka))
        return true;
    // The name is unique because addDatabase replaces a connection already registered under the
    // same name.
    const QString polaczenie = QStringLiteral("vexlor-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase baza = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), polaczenie);
        baza.setDatabaseName(sciezka);
        ok = baza.open();
        if (ok) {
            // SQLite writes the file on the first statement.
            QSqlQuery zapytanie(baza);
            ok = zapytanie.exec(QStringLiteral("PRAGMA user_version = 1"));
        }
        if (!ok && blad)
            *blad = baza.lastError().text();
        baza.close();
    }
    // Must stay after the block: Qt requires that no QSqlDatabase or QSqlQuery still uses the
    // connection when it is removed.
    QSqlDatabase::removeDatabase(polaczenie);
    return ok && JestPlikiem(sciezka);
}

QString PlikDanychLubWydany(const QString& nazwa)
{
    const QString wDanych = stan.gKatalogDanych + QLatin1Char('/') + nazwa;
    if (QFileInfo(wDanych).isFile())
        return wDanych;
    const QString wProgramie = KatalogProgramu() + QLatin1Char('/') + nazwa;
    return QFileInfo(wProgramie).isFile() ? wProgramie : wDanych;
}

} // namespace vx::core
