#pragma once
// Structure check of a table and its upgrade in place: the missing columns
// are added (the table created first when it is missing), after the user was
// offered a numbered backup copy of the database.

#include "core/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::core {

class Baza;

struct KolumnaTabeli {
    QString nazwa;
    QString typ; // as the ALTER text writes it: "TEXT(20)", "Float"
};

struct OpisTabeli {
    QString nazwa;
    QString tworzenie; // the CREATE TABLE text of the table with its key only
    QList<KolumnaTabeli> kolumny; // in table order, the key excluded
};

// What the upgrade says, in the table owner's words.
struct KomunikatyAktualizacji {
    Komunikat pytanie; // backup first? (Yes / No)
    std::function<Komunikat(const QString& nazwaKopii)> kopiaZachowana;
    Komunikat zaktualizowana;
    Komunikat bladTworzenia;
    Komunikat bladDodania;
};

enum class StanStruktury {
    Kompletna,        // nothing asked, nothing changed
    Zaktualizowana,   // every missing column added
    Niezaktualizowana, // the upgrade stopped; the table may lack columns
    BazaNiedostepna,  // the database could not be opened (the message named it)
};

struct WynikStruktury {
    StanStruktury stan = StanStruktury::Kompletna;
    bool strukturaZmieniona = false; // an upgrade was started
    QStringList dodane;              // columns added, in order
};

// The columns of the description that the table lacks, in order. Names are
// matched whole and, as SQLite does, without regard to letter case, so `NO`
// is missing beside `NO2` and `CO` beside `CO2`.
QStringList BrakujaceKolumny(const QStringList& obecne, const OpisTabeli& opis);

// "ALTER TABLE <table> ADD <name> <type> NULL", the identifiers quoted when
// they hold characters other than letters, digits and "_".
QString TekstDodaniaKolumny(const QString& tabela, const KolumnaTabeli& kolumna);

// Reads the table's columns; when any is missing, asks about the backup
// (Yes: a copy, then its message; a copy that fails stops the upgrade with a
// message), creates the table when it has no column at all and adds the
// missing columns in order. A failed CREATE or ALTER stops with its
// message; the columns added before it stay.
WynikStruktury SprawdzStrukture(const OpisTabeli& opis, const KomunikatyAktualizacji& komunikaty);

// The same on an open database.
WynikStruktury SprawdzStrukture(Baza& baza, const OpisTabeli& opis, const KomunikatyAktualizacji& komunikaty);

} // namespace vx::core
