#pragma once
// The data folder (settings file, database, images, logs) and its first-run
// filling from the program folder.

#include <QString>

namespace vx::core {

// The shared application-data folder: $XDG_DATA_HOME, else ~/.local/share;
// the home folder when neither can be found (never the file-system root).
QString KatalogDanychWspolnych();

// <shared application-data folder>/Kavra/Vexlor.
QString DomyslnyKatalogDanych();

// Copies every file of `zrodlo` whose name ends (last three or last six
// characters, case-sensitive) in `rozszerzenie` into `cel`, skipping files
// already there. Returns the number copied, -1 when a copy failed.
int KopiujPliki(const QString& zrodlo, const QString& rozszerzenie, const QString& cel);

struct WynikKatalogu {
    bool ok = false;
    bool utworzony = false; // first run: created and filled
    QString blad;           // what went wrong when not ok
};

// Creates the data folder with its whole path when it is missing and copies
// the shipped "ini", "mdb", "source" and "bin" files into it. An existing
// folder is left as it is.
WynikKatalogu PrzygotujKatalogDanych(const QString& katalogDanych, const QString& katalogProgramu);

// A shipped file the program reads from the data folder (DefaultScreens.bin,
// DefaultPrintOuts.bin): the data folder's, or the program folder's when an
// older data folder lacks it; the data folder's path when neither has it.
QString PlikDanychLubWydany(const QString& nazwa);

// Name of the database file in the data folder.
inline const QString kPlikBazy = QStringLiteral("vexlor.db");

// Makes sure the database file exists (an empty SQLite database when it is
// missing). False with a reason when it cannot be made.
bool SprawdzBaze(const QString& katalogDanych, QString* blad = nullptr);

} // namespace vx::core
