#pragma once
// The program's database: one SQLite file, vexlor.db, in the data folder.
// Each step opens its own named connection and closes it when done, so no
// connection is left holding the file between steps. Values are always
// bound, never written into the statement text.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::core {

// vexlor.db in the data folder.
QString SciezkaBazy();

// An identifier as statements spell it: unchanged when made of letters,
// digits and "_" only, otherwise in double quotes (quotes inside doubled).
QString IdentyfikatorSql(const QString& nazwa);

// A stored value as text: whole numbers, also those kept in REAL columns,
// as plain digits ("34412501", never "3.4412501e+07"); other numbers in plain
// decimal notation with a period; NULL as the empty text.
QString TekstWartosciBazy(const QVariant& wartosc);

// A statement with its bound values written in as SQL literals (texts in
// single quotes with quotes doubled, numbers plain, NULL), for the query log.
QString TekstZWartosciami(const QString& sql, const QVariantList& wartosci);

// One open connection to the database file.
class Baza {
public:
    Baza() = default;
    ~Baza();
    Baza(const Baza&) = delete;
    Baza& operator=(const Baza&) = delete;

    // Opens the file (vexlor.db of the data folder by default) and makes sure
    // it reads as a database. False, with the reason in Blad(), when not.
    bool Otworz(const QString& sciezka = SciezkaBazy());
    void Zamknij();
    bool Otwarta() const { return m_otwarta; }
    const QString& Sciezka() const { return m_sciezka; }

    // Reason of the last failure.
    const QString& Blad() const { return m_blad; }
    // The last statement that failed, with its values written in.
    const QString& NieudanaInstrukcja() const { return m_nieudana; }

    // Column names of a table in their order (PRAGMA table_info); an empty
    // list when there is no such table, nullopt when it cannot be read.
    std::optional<QStringList> Kolumny(const QString& tabela);

    bool Wykonaj(const QString& sql, const QVariantList& wartosci = {});
    // Runs a query and hands every row to `wiersz` in order. False when the
    // query fails (the rows handed before stay handed).
    bool Zapytaj(const QString& sql, const QVariantList& wartosci,
                 const std::function<void(const QVariantList&)>& wiersz);
    // The first value of the first row: a null QVariant when there is no row
    // or the value is NULL, nullopt when the query fails.
    std::optional<QVariant> Wartosc(const QString& sql, const QVariantList& wartosci = {});

    bool Poczatek();
    bool Zatwierdz();
    void Wycofaj();

    // The SQLite connection under the Qt one, for statements run many times.
    sqlite3* Uchwyt() const;

private:
    QSqlDatabase Polaczenie() const;
    void Niepowodzenie(const QString& sql, const QVariantList& wartosci, const QString& powod);

    QString m_nazwa;   // connection name
    QString m_sciezka;
    QString m_blad;
    QString m_nieudana;
    bool m_otwarta = false;
};

// A statement prepared once and run many times with new values, straight on
// the SQLite connection (a bound QSqlQuery is about ten times slower for wide
// rows). Parameters are numbered from 1; every run binds all of them anew.
// Texts are gathered in one buffer of the row and bound without copies when
// the statement runs. Destroy it before the Baza closes.
class InstrukcjaSqlite {
public:
    InstrukcjaSqlite(Baza& baza, const QString& sql);
    ~InstrukcjaSqlite();
    InstrukcjaSqlite(const InstrukcjaSqlite&) = delete;
    InstrukcjaSqlite& operator=(const InstrukcjaSqlite&) = delete;

    bool Gotowa() const { return m_stmt != nullptr; }
    const QString& Blad() const { return m_blad; }

    void WiazTekst(int nr, QStringView tekst);
    void WiazTekstUtf8(int nr, const char* znaki, int dlugosc);
    // A UTF-8 text the caller keeps unchanged until the statement has run
    // and its text was taken for the log: bound without a copy.
    void WiazTekstUtf8BezKopii(int nr, const char* znaki, int dlugosc);
    void WiazLiczbe(int nr, double wartosc);
    void WiazCalkowita(int nr, qint64 wartosc);
    void WiazNull(int nr);
    void Wiaz(int nr, const QVariant& wartosc);

    // Runs the statement with the values bound; they stay bound afterwards.
    // False, with the reason in Blad(), when it fails.
    bool Wykonaj();
    // The statement with the values bound now written in.
    QString TekstZWartosciami() const;

private:
    void NowyWiersz();

    struct Tekst {
        int nr;
        size_t od;
        int dlugosc;
    };

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_blad;
    std::vector<char> m_teksty; // UTF-8 texts of the row being bound
    std::vector<Tekst> m_doWiazania;
    bool m_wykonana = false;    // the bound row has run; the next bind starts a new one
};

// Outcome of reading a window's lists from its table.
enum class WynikListy {
    Przeczytane, // every list read anew
    Pominiete,   // skipped once after an upgrade; the lists kept their values
    BrakTabeli,  // the table cannot be read (missing): nothing read, no message
    Blad,        // a step failed; its message was shown
};

// The common start of a window's list reading: right after a structure
// change the reading is skipped once (unless `zawsze`); the database is opened
// (a failure shown); the next identifier becomes the table's highest plus 1
// (0 for an empty table, so the first row gets 1). nullopt: read the lists
// on; otherwise the reading ends with that outcome.
std::optional<WynikListy> PoczatekCzytaniaList(bool& strukturaZmieniona, bool zawsze, Baza& baza,
                                               const QString& zapytanieMax, double& nastepnyId);

// Backup copy of the database, numbered after the copies present.

// Number of a backup name: the third part of the name split at "_", without
// the extension when it is the last part, read as a number as far as it goes
// and rounded (0 when it does not begin with a number).
qint64 NumerKopiiZNazwy(const QString& nazwa);
// 1 + the highest number of the folder's "*.db" files whose names hold
// "_backup_"; 1 when there is none.
qint64 NastepnyNumerKopii(const QString& katalog);

struct WynikKopii {
    bool ok = false;
    QString nazwa; // "Vexlor_backup_" + n + ".db"
    QString blad;
};

// Writes a copy of the open database into "Vexlor_backup_<n>.db" of the
// folder: first into a temporary file, which then replaces any copy of that
// name, so a failure never leaves a half-written copy under the name.
WynikKopii KopiaBazy(Baza& baza, const QString& katalog);

// The query log: zapytanie.txt in the data folder, replaced by the text and
// a line break. When it cannot be written, the message says so and false is
// returned; callers go on.
inline const QString kPlikZapytania = QStringLiteral("zapytanie.txt");
bool ZapiszZapytanie(const QString& tekst);

// While one lives, a query log that cannot be written shows no box: a long
// operation (an import of many files) says it once in its summary.
class CichyDziennikZapytan {
public:
    CichyDziennikZapytan();
    ~CichyDziennikZapytan();
    CichyDziennikZapytan(const CichyDziennikZapytan&) = delete;
    CichyDziennikZapytan& operator=(const CichyDziennikZapytan&) = delete;

    // Writes that failed while it lived.
    int Nieudane() const { return m_nieudane; }

private:
    friend bool ZapiszZapytanie(const QString& tekst);
    CichyDziennikZapytan* m_poprzedni = nullptr;
    int m_nieudane = 0;
};

// "The database cannot be opened" with the file's path and the reason.
QString TekstBleduOtwarcia(const Baza& baza);

} // namespace vx::core
