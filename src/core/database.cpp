/*
 * Wraps the program's SQLite database: opening, statements with bound values, transactions and
 * backup copies. Baza works through a named Qt connection and keeps the reason and text of a
 * failed statement. InstrukcjaSqlite borrows the raw handle of that connection for a statement
 * prepared once and run for many rows, so it needs an open Baza and must be gone before that Baza
 * closes. The free functions number and write the backups, save query texts and do the opening
 * steps for reading lists.
 */
#include "core/database.h"

#include "core/bytes.h"
#include "core/datafolder.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <filesystem>

namespace vx::core {

namespace {

// Qt registers connections by name, so each opening takes a fresh number and cannot replace a
// connection still in use.
std::atomic<int> gLicznikPolaczen{0};

bool ZwyklyIdentyfikator(const QString& nazwa)
{
    if (nazwa.isEmpty() || nazwa.at(0).isDigit())
        return false;
    for (const QChar c : nazwa) {
        const bool litera = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!litera && !c.isDigit() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// Writes a value as it would stand in SQL text. A quote inside a text is doubled, so it's becomes
// 'it''s', and bytes become a hexadecimal X'...' literal.
QString LiteralSql(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return TekstWartosciBazy(v);
    case QMetaType::QByteArray:
        return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\'');
    default: {
        QString t = v.toString();
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
}

} // namespace

QString SciezkaBazy() { return stan.gKatalogDanych + QLatin1Char('/') + kPlikBazy; }

QString IdentyfikatorSql(const QString& nazwa)
{
    if (ZwyklyIdentyfikator(nazwa))
        return nazwa;
    QString t = nazwa;
    // A double quote inside a quoted name is written twice: a"b becomes "a""b".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString TekstWartosciBazy(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return QString::number(d);
        // Whole numbers are shown without a fraction, 5.0 as "5". The limit lies below 2^53, up to
        // which a double holds every whole number exactly, so the cast loses nothing.
        if (d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        // Fixed notation with the fewest digits that read back as the same number, never an
        // exponent.
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toULongLong());
    default:
        return v.toString();
    }
}

// Puts the values in place of the question marks to give a readable text; the statements
// themselves run with bound values. Marks inside quotes or brackets are left alone: "a = ? AND b =
// '?'" with 5 gives "a = 5 AND b = '?'". A mark with no value left stays as it is.
QString TekstZWartosciami(const QString& sql, const QVariantList& wartosci)
{
    QString wynik;
    wynik.reserve(sql.size() + 16 * wartosci.size());
    qsizetype nastepna = 0;
    QChar cudzyslow; // inside '...', "..." or [...]
    for (const QChar c : sql) {
        if (!cudzyslow.isNull()) {
            wynik.append(c);
            // A doubled quote inside a text closes the state here and opens it again with the next
            // character, so it needs no case of its own.
            if (c == cudzyslow)
                cudzyslow = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cudzyslow = c;
        } else if (c == QLatin1Char('[')) {
            cudzyslow = QLatin1Char(']');
        } else if (c == QLatin1Char('?') && nastepna < wartosci.size()) {
            wynik.append(LiteralSql(wartosci.at(nastepna++)));
            continue;
        }
        wynik.append(c);
    }
    return wynik;
}

// ---------------------------------------------------------------------------

Baza::~Baza() { Zamknij(); }

// The false keeps Qt from opening a closed connection as a side effect of looking it up.
QSqlDatabase Baza::Polaczenie() const { return QSqlDatabase::database(m_nazwa, false); }

bool Baza::Otworz(const QString& sciezka)
{
    Zamknij();
    // Kept even if the opening fails, since TekstBleduOtwarcia shows the path.
    m_sciezka = sciezka;
    m_blad.clear();
    m_nieudana.clear();
    m_nazwa = QStringLiteral("vexlor-db-") + QString::number(++gLicznikPolaczen);
    if (QFileInfo(sciezka).isDir()) {
        m_blad = QStringLiteral("is a folder");
        m_nazwa.clear();
        return false;
    }
    bool ok = false;
    {
        // The connection and query objects must be destroyed before removeDatabase, which
        // otherwise finds the connection still in use; the inner scope sees to that.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nazwa);
        db.setDatabaseName(sciezka);
        ok = db.open();
        if (!ok) {
            m_blad = db.lastError().text();
        } else {
            // A damaged or foreign file opens without complaint; the first
            // read of the schema tells.
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (!ok)
                m_blad = q.lastError().text();
        }
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(m_nazwa);
        m_nazwa.clear();
        return false;
    }
    m_otwarta = true;
    return true;
}

void Baza::Zamknij()
{
    // An empty name means that no connection is registered, so closing twice, or closing after a
    // failed opening, does nothing.
    if (m_nazwa.isEmpty())
        return;
    {
        QSqlDatabase db = Polaczenie();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nazwa);
    m_nazwa.clear();
    m_otwarta = false;
}

void Baza::Niepowodzenie(const QString& sql, const QVariantList& wartosci, const QString& powod)
{
    m_blad = powod;
    m_nieudana = TekstZWartosciami(sql, wartosci);
}

std::optional<QStringList> Baza::Kolumny(const QString& tabela)
{
    QStringList kolumny;
    const bool ok = Zapytaj(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela},
                            [&kolumny](const QVariantList& w) { kolumny << w.value(0).toString(); });
    if (!ok)
        return std::nullopt;
    return kolumny;
}

bool Baza::Wykonaj(const QString& sql, const QVariantList& wartosci)
{
    if (!m_otwarta) {
        Niepowodzenie(sql, wartosci, QStringLiteral("the database is not open"));
        return false;
    }
    QSqlQuery q(Polaczenie());
    if (!q.prepare(sql)) {
        Niepowodzenie(sql, wartosci, q.lastError().text());
        return false;
    }
    for (const QVariant& v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        Niepowodzenie(sql, wartosci, q.lastError().text());
        return false;
    }
    return true;
}

bool Baza::Zapytaj(const QString& sql, const QVariantList& wartosci,
                   const std::function<void(const QVariantList&)>& wiersz)
{
    if (!m_otwarta) {
        Niepowodzenie(sql, wartosci, QStringLiteral("the database is not open"));
        return false;
    }
    QSqlQuery q(Polaczenie());
    // Rows are read once from first to last, so Qt need not keep the earlier ones.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        Niepowodzenie(sql, wartosci, q.lastError().text());
        return false;
    }
    for (const QVariant& v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        Niepowodzenie(sql, wartosci, q.lastError().text());
        return false;
    }
    const int kolumn = q.record().count();
    QVariantList w;
    while (q.next()) {
        // The same list is reused for each row, so the callback must copy whatever it wants to
        // keep.
        w.clear();
        for (int i = 0; i < kolumn; ++i)
            w << q.value(i);
        wiersz(w);
    }
    // next() returns false both at the end and on an error, and only lastError tells them apart.
    // The rows before an error have already been handed to the callback.
    if (q.lastError().isValid()) {
        Niepowodzenie(sql, wartosci, q.lastError().text());
        return false;
    }
    return true;
}

// Takes the first column of the first row and ignores later rows. nullopt means that the query
// failed; a null value inside means that there was no row or that the field was NULL.
std::optional<QVariant> Baza::Wartosc(const QString& sql, const QVariantList& wartosci)
{
    QVariant wynik;
    bool pierwszy = true;
    const bool ok = Zapytaj(sql, wartosci, [&](const QVariantList& w) {
        if (pierwszy)
            wynik = w.value(0);
        pierwszy = false;
    });
    if (!ok)
        return std::nullopt;
    return wynik;
}

bool Baza::Poczatek()
{
    if (!m_otwarta || !Polaczenie().transaction()) {
        m_blad = m_otwarta ? Polaczenie().lastError().text() : QStringLiteral("the database is not open");
        return false;
    }
    return true;
}

bool Baza::Zatwierdz()
{
    QSqlDatabase db = Polaczenie();
    if (!m_otwarta || !db.commit()) {
        // The reason is read before the rollback, which could replace it. The rollback ends the
        // transaction that the failed commit left open, so that a later Poczatek can start a new
        // one.
        m_blad = m_otwarta ? db.lastError().text() : QStringLiteral("the database is not open");
        if (m_otwarta)
            db.rollback();
        return false;
    }
    return true;
}

void Baza::Wycofaj()
{
    if (m_otwarta)
        Polaczenie().rollback();
}

// The handle still belongs to the Qt driver: callers may use it while the database is open but
// must not close it.
sqlite3* Baza::Uchwyt() const
{
    if (!m_otwarta)
        return nullptr;
    const QVariant v = Polaczenie().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so constData gives the address of a pointer, which is
    // read once more.
    return *static_cast<sqlite3* const*>(v.constData());
}

// ---------------------------------------------------------------------------

InstrukcjaSqlite::InstrukcjaSqlite(Baza& baza, const QString& sql) : m_db(baza.Uchwyt())
{
    // After a failure m_stmt stays null: the binding methods then do nothing and Wykonaj returns
    // false, with the reason kept in m_blad.
    if (!m_db) {
        m_blad = QStringLiteral("the database is not open");
        return;
    }
    const QByteArray tekst = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, tekst.constData(), static_cast<int>(tekst.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_blad = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

InstrukcjaSqlite::~InstrukcjaSqlite()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void InstrukcjaSqlite::NowyWiersz()
{
    // The texts of the row that ran stay bound until here, so its text can
    // still be written into the log.
    if (!m_wykonana)
        return;
    // The first binding after a run starts the next row. Each text parameter has to be bound again
    // for it, because SQLite's earlier binding points into the buffer emptied here.
    m_wykonana = false;
    m_teksty.clear();
    m_doWiazania.clear();
}

// Collects the texts of a row in one buffer and notes only offset and length, because the buffer
// may move as it grows. "CO" followed by "NO2" gives offsets 0 and 2 with lengths 2 and 3; Wykonaj
// turns them into pointers.
void InstrukcjaSqlite::WiazTekst(int nr, QStringView tekst)
{
    if (!m_stmt)
        return;
    NowyWiersz();
    const size_t od = m_teksty.size();
    bool ascii = true;
    for (const QChar c : tekst) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    // ASCII characters are the same single bytes in UTF-8, so they are copied without a temporary
    // conversion.
    if (ascii) {
        m_teksty.resize(od + static_cast<size_t>(tekst.size()));
        char* cel = m_teksty.data() + od;
        for (const QChar c : tekst)
            *cel++ = static_cast<char>(c.unicode());
    } else {
        const QByteArray utf8 = tekst.toUtf8();
        m_teksty.insert(m_teksty.end(), utf8.cbegin(), utf8.cend());
    }
    m_doWiazania.push_back({nr, od, static_cast<int>(m_teksty.size() - od)});
}

void InstrukcjaSqlite::WiazTekstUtf8(int nr, const char* znaki, int dlugosc)
{
    if (!m_stmt)
        return;
    NowyWiersz();
    const size_t od = m_teksty.size();
    m_teksty.insert(m_teksty.end(), znaki, znaki + dlugosc);
    m_doWiazania.push_back({nr, od, dlugosc});
}

void InstrukcjaSqlite::WiazTekstUtf8BezKopii(int nr, const char* znaki, int dlugosc)
{
    if (!m_stmt)
        return;
    NowyWiersz();
    // SQLite keeps only the pointer, so the caller's characters must stay unchanged through
    // Wykonaj and any later TekstZWartosciami. The "" matters for an empty text: a null pointer
    // would bind NULL instead.
    sqlite3_bind_text(m_stmt, nr, dlugosc > 0 ? znaki : "", dlugosc, SQLITE_STATIC);
}

void InstrukcjaSqlite::WiazLiczbe(int nr, double wartosc)
{
    if (!m_stmt)
        return;
    NowyWiersz();
    sqlite3_bind_double(m_stmt, nr, wartosc);
}

void InstrukcjaSqlite::WiazCalkowita(int nr, qint64 wartosc)
{
    if (!m_stmt)
        return;
    NowyWiersz();
    sqlite3_bind_int64(m_stmt, nr, wartosc);
}

void InstrukcjaSqlite::WiazNull(int nr)
{
    if (!m_stmt)
        return;
    NowyWiersz();
    sqlite3_bind_null(m_stmt, nr);
}

void InstrukcjaSqlite::Wiaz(int nr, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        WiazNull(nr);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        WiazLiczbe(nr, v.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        WiazCalkowita(nr, v.toLongLong());
        break;
    default:
        WiazTekst(nr, v.toString());
        break;
    }
}

bool InstrukcjaSqlite::Wykonaj()
{
    if (!m_stmt) {
        if (m_blad.isEmpty())
            m_blad = QStringLiteral("the statement is not prepared");
        return false;
    }
    // The buffer no longer grows, so the texts are bound where they lie.
    for (const Tekst& t : m_doWiazania)
        sqlite3_bind_text(m_stmt, t.nr, t.dlugosc > 0 ? m_teksty.data() + t.od : "", t.dlugosc, SQLITE_STATIC);
    // One step is enough for a statement that returns no rows; of a query only the first row would
    // be reached, and it is not read.
    const int rc = sqlite3_step(m_stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok)
        m_blad = QString::fromUtf8(sqlite3_errmsg(m_db));
    // Makes the statement ready for another run but keeps its bindings, so TekstZWartosciami can
    // still show the values.
    sqlite3_reset(m_stmt);
    // Set after a failed run as well, so the next binding starts a clean row either way.
    m_wykonana = true;
    return ok;
}

QString InstrukcjaSqlite::TekstZWartosciami() const
{
    if (!m_stmt)
        return QString();
    char* tekst = sqlite3_expanded_sql(m_stmt);
    // SQLite gives null when memory runs out or the text would be too long; the statement is then
    // shown with its placeholders.
    if (!tekst)
        return QString::fromUtf8(sqlite3_sql(m_stmt));
    const QString wynik = QString::fromUtf8(tekst);
    sqlite3_free(tekst);
    return wynik;
}

// ---------------------------------------------------------------------------

qint64 NumerKopiiZNazwy(const QString& nazwa)
{
    const QStringList czesci = nazwa.split(QLatin1Char('_'));
    if (czesci.size() < 3)
        return 0;
    QString czesc = czesci.at(2);
    // With exactly three parts the third still carries the extension: "Vexlor_backup_12.db" gives
    // "12.db", cut to "12". With more parts the extension is in the last one.
    if (czesci.size() == 3) {
        const qsizetype kropka = czesc.lastIndexOf(QLatin1Char('.'));
        if (kropka >= 0)
            czesc.truncate(kropka);
    }
    const double wartosc = ZaokraglijDoParzystej(LiczbaZPoczatku(czesc));
    // Beyond this a copy number is no longer a real count.
    constexpr double kGranica = 1e15;
    // Written as a negated comparison so that a NaN is rejected too.
    if (!(std::fabs(wartosc) < kGranica))
        return 0;
    return static_cast<qint64>(wartosc);
}

qint64 NastepnyNumerKopii(const QString& katalog)
{
    const QStringList nazwy = QDir(katalog).entryList({QStringLiteral("*.db")}, QDir::Files);
    qint64 najwyzszy = 0;
    bool jest = false;
    for (const QString& nazwa : nazwy) {
        if (!nazwa.contains(QStringLiteral("_backup_")))
            continue;
        const qint64 n = NumerKopiiZNazwy(nazwa);
        najwyzszy = jest ? std::max(najwyzszy, n) : n;
        jest = true;
    }
    // One above the highest number found, so gaps are not refilled: copies 1, 2 and 5 lead to 6.
    // With no copies, or only negative numbers, the answer is 1.
    return jest ? std::max<qint64>(1, najwyzszy + 1) : 1;
}

WynikKopii KopiaBazy(Baza& baza, const QString& katalog)
{
    WynikKopii wynik;
    const qint64 n = NastepnyNumerKopii(katalog);
    wynik.nazwa = QStringLiteral("Vexlor_backup_") + QString::number(n) + QStringLiteral(".db");
    const QString cel = QDir(katalog).filePath(wynik.nazwa);

    // SQLite writes the copy only into a missing or empty file.
    QTemporaryFile tymczasowy(QDir(katalog).filePath(QStringLiteral("Vexlor_copy_XXXXXX.part")));
    if (!tymczasowy.open()) {
        wynik.blad = tymczasowy.errorString();
        return wynik;
    }
    // Closing leaves the empty file in place with its name reserved, ready for SQLite to fill.
    tymczasowy.close();
    // SQLite refuses VACUUM inside a transaction, so a copy cannot be made between Poczatek and
    // Zatwierdz.
    if (!baza.Wykonaj(QStringLiteral("VACUUM INTO ?"), {tymczasowy.fileName()})) {
        wynik.blad = baza.Blad();
        return wynik;
    }
    std::error_code ec;
    // The temporary file lies in the target folder, so the rename stays on one file system and the
    // backup name appears only once the copy is complete. On the failure paths the temporary file
    // removes itself.
    std::filesystem::rename(QFile::encodeName(tymczasowy.fileName()).toStdString(),
                            QFile::encodeName(cel).toStdString(), ec);
    if (ec) {
        wynik.blad = QString::fromLocal8Bit(ec.message().c_str());
        return wynik;
    }
    // The file now lives under its final name, so there is nothing left for the temporary object
    // to delete.
    tymczasowy.setAutoRemove(false);
    wynik.ok = true;
    return wynik;
}

namespace {
CichyDziennikZapytan* gCichyDziennik = nullptr;
} // namespace

// Each object remembers the one before it and its destructor puts that back, so nested objects
// must end in reverse order, as local variables do.
CichyDziennikZapytan::CichyDziennikZapytan() : m_poprzedni(gCichyDziennik) { gCichyDziennik = this; }

CichyDziennikZapytan::~CichyDziennikZapytan() { gCichyDziennik = m_poprzedni; }

bool ZapiszZapytanie(const QString& tekst)
{
    // QSaveFile replaces the old file only at commit, so a failed write leaves the previous text
    // in place.
    QSaveFile plik(stan.gKatalogDanych + QLatin1Char('/') + kPlikZapytania);
    bool ok = plik.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray dane = tekst.toUtf8() + "\r\n";
        ok = plik.write(dane) == dane.size() && plik.commit();
    }
    if (!ok) {
        // While a CichyDziennikZapytan exists, failures are counted on the innermost one instead
        // of stopping the work with a message box.
        if (gCichyDziennik)
            ++gCichyDziennik->m_nieudane;
        else
            MsgBox(QStringLiteral("Cos nie tak z dostepem do pliku"), Przyciski::OK, Ikona::Informacja);
        return false;
    }
    return true;
}

// Opening steps for reading a list. nullopt tells the caller to go on and read, with nastepnyId
// set; a value is the final result. The change flag is used up here, so unless zawsze is set just
// one reading is skipped after a structure change.
std::optional<WynikListy> PoczatekCzytaniaList(bool& strukturaZmieniona, bool zawsze, Baza& baza,
                                               const QString& zapytanieMax, double& nastepnyId)
{
    if (strukturaZmieniona) {
        strukturaZmieniona = false;
        if (!zawsze)
            return WynikListy::Pominiete;
    }
    if (!baza.Otworz()) {
        MsgBox(TekstBleduOtwarcia(baza), Przyciski::OK, Ikona::Krytyczna);
        return WynikListy::Blad;
    }
    const auto najwyzszy = baza.Wartosc(zapytanieMax);
    if (!najwyzszy) {
        // No table yet: nothing to read; the structure check makes it.
        nastepnyId = 0;
        return WynikListy::BrakTabeli;
    }
    // The query worked but gave no highest number, as a maximum over an empty table does, so
    // nastepnyId is 0. Otherwise it is one above the highest but at least 1: 41 gives 42 and -5
    // gives 1.
    if (najwyzszy->isNull()) {
        nastepnyId = 0;
    } else {
        const double n = najwyzszy->toDouble() + 1;
        nastepnyId = n < 1 ? 1 : n;
    }
    return std::nullopt;
}

QString TekstBleduOtwarcia(const Baza& baza)
{
    return Tekst("TxtDb_001") + QLatin1Char('\n') + QDir::toNativeSeparators(baza.Sciezka()) + QLatin1Char('\n') +
           baza.Blad();
}

} // namespace vx::core
