/*
 * Supplies the cell texts of a grid showing the rows of one serial, reading them from SQLite page
 * by page as cells are asked for. Zaladuj must come first: it fixes the columns, builds the
 * statements and counts the rows. Tekst then maps a cell to its page, and CzytajStrone returns
 * that page from a small cache or reads it. A page is fetched by the key its predecessor ended
 * with; Granica finds that key and remembers it in m_granice, so later reads start closer to their
 * goal.
 */
#include "reports/reportpages.h"

#include "core/database.h"
#include "reports/reporttable.h"

#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace vx::reports {

namespace {

// The key comes first, so it is column 0 of each result row, where CzytajStrone reads it. The
// indexes must lie within KolumnyRaportow(); Zaladuj filters its own before calling.
QString ListaKolumn(const QList<int>& kolumny)
{
    QString s = kKluczRaportow;
    for (int i : kolumny)
        s += QStringLiteral(", ") + core::IdentyfikatorSql(KolumnyRaportow().at(i));
    return s;
}

// A prepared statement of one page read, finalized on every way out.
class Instrukcja {
public:
    // A failed prepare leaves a null statement, which the callers test through *s. Finalizing null
    // does nothing, so the destructor needs no test.
    Instrukcja(sqlite3* db, const QString& sql)
    {
        const QByteArray tekst = sql.toUtf8();
        if (sqlite3_prepare_v2(db, tekst.constData(), static_cast<int>(tekst.size()), &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Instrukcja() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement twice.
    Instrukcja(const Instrukcja&) = delete;
    Instrukcja& operator=(const Instrukcja&) = delete;
    sqlite3_stmt* operator*() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite take its own copy, which is needed
// because CzytajStrone passes a temporary that is gone before the first step.
void WiazSerial(sqlite3_stmt* s, int nr, const QByteArray& serial)
{
    sqlite3_bind_text(s, nr, serial.constData(), static_cast<int>(serial.size()), SQLITE_TRANSIENT);
}

// SQLite keeps only the message of the latest call on the connection, so this must run before any
// other call on it.
QString BladSqlite(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

} // namespace

// The query for all rows of the serial at once, with no key bound and no LIMIT; the serial is its
// one parameter.
QString StronyRaportow::TekstZapytania(const QList<int>& kolumny)
{
    return QStringLiteral("SELECT ") + ListaKolumn(kolumny) + QStringLiteral(" FROM ") + kTabelaRaportow +
           QStringLiteral(" WHERE SerialNo = ? ORDER BY ") + kKluczRaportow;
}

void StronyRaportow::Wyczysc()
{
    m_kolumny.clear();
    m_serial.clear();
    m_liczba = 0;
    m_granice.clear();
    m_strony.clear();
    // m_ostatnia is an index into m_strony, so both must be reset together.
    m_ostatnia = -1;
    m_odczytow = 0;
    m_blad.clear();
}

// Drops all cached pages first, because their cell offsets depend on the number of columns. An
// empty serial is a success with 0 rows; false means the reason is in m_blad.
bool StronyRaportow::Zaladuj(const QList<int>& kolumny, const QString& serial)
{
    Wyczysc();
    // Only indexes of the fixed name table reach the statements.
    for (int i : kolumny)
        if (i >= 0 && i < KolumnyRaportow().size())
            m_kolumny.append(i);
    m_serial = serial;
    const QString zrodlo = QStringLiteral(" FROM ") + kTabelaRaportow + QStringLiteral(" WHERE SerialNo = ?1");
    // The page starts after a key instead of after a number of skipped rows, so a page far down
    // costs no more than the first once its start is known.
    m_sqlStrony = QStringLiteral("SELECT ") + ListaKolumn(m_kolumny) + zrodlo + QStringLiteral(" AND ") +
                  kKluczRaportow + QStringLiteral(" > ?2 ORDER BY ") + kKluczRaportow + QStringLiteral(" LIMIT ") +
                  QString::number(kWierszyNaStrone);
    // Both key statements return a single key: this one skips ?3 rows upwards from a known key,
    // the next skips ?2 rows back from the last row.
    m_sqlKluczaRosnaco = QStringLiteral("SELECT ") + kKluczRaportow + zrodlo + QStringLiteral(" AND ") +
                         kKluczRaportow + QStringLiteral(" > ?2 ORDER BY ") + kKluczRaportow +
                         QStringLiteral(" LIMIT 1 OFFSET ?3");
    m_sqlKluczaMalejaco = QStringLiteral("SELECT ") + kKluczRaportow + zrodlo + QStringLiteral(" ORDER BY ") +
                          kKluczRaportow + QStringLiteral(" DESC LIMIT 1 OFFSET ?2");
    if (serial.isEmpty())
        return true;

    core::Baza baza;
    if (!baza.Otworz()) {
        m_blad = core::TekstBleduOtwarcia(baza);
        return false;
    }
    const auto liczba = baza.Wartosc(QStringLiteral("SELECT count(*)") + QStringLiteral(" FROM ") + kTabelaRaportow +
                                         QStringLiteral(" WHERE SerialNo = ?"),
                                     {serial});
    if (!liczba) {
        m_blad = baza.Blad();
        return false;
    }
    // The grid's row numbers are ints.
    m_liczba = static_cast<int>(std::min<qint64>(liczba->toLongLong(), std::numeric_limits<int>::max() - 1));
    // Rounds up so that a partial last page counts: if a page held 100 rows, 250 rows would give
    // (250 + 99) / 100 = 3 pages.
    const int stron = (m_liczba + kWierszyNaStrone - 1) / kWierszyNaStrone;
    m_granice.assign(static_cast<size_t>(stron), std::nullopt);
    // Page 0 has no row before it, so its bound is the lowest double, and "> ?2" lets the first
    // row in. Granica relies on this entry being set.
    if (stron > 0)
        m_granice[0] = std::numeric_limits<double>::lowest();
    return true;
}

// Returns the key after which page `numer` starts, or nothing with the reason in m_blad. The page
// number must lie within m_granice.
std::optional<double> StronyRaportow::Granica(core::Baza& baza, int numer)
{
    if (m_granice[static_cast<size_t>(numer)])
        return m_granice[static_cast<size_t>(numer)];
    // The identifier of the last row of the page before: counted along the
    // index from the nearest page whose start is known, or back from the
    // end when that is nearer (a jump to the last rows).
    const qint64 wiersz = static_cast<qint64>(numer) * kWierszyNaStrone - 1;
    int znana = numer - 1;
    // Ends at page 0 at the latest, whose bound is set by Zaladuj.
    while (!m_granice[static_cast<size_t>(znana)])
        --znana;
    // Example with 100 rows a page and 750 rows in all: page 7 needs the key of row 699. If page 4
    // is the nearest known, its bound is row 399, so row 699 is 299 rows past row 400. From the
    // end, row 749, it is only 50 rows back, and that way is taken.
    const qint64 wGore = wiersz - static_cast<qint64>(znana) * kWierszyNaStrone;
    const qint64 odKonca = m_liczba - 1 - wiersz;
    const QByteArray serial = m_serial.toUtf8();
    sqlite3* db = baza.Uchwyt();
    const bool malejaco = odKonca < wGore;
    Instrukcja s(db, malejaco ? m_sqlKluczaMalejaco : m_sqlKluczaRosnaco);
    if (!*s) {
        m_blad = BladSqlite(db);
        return std::nullopt;
    }
    WiazSerial(*s, 1, serial);
    // Parameter 2 differs between the two statements: the offset going down, the key going up.
    if (malejaco) {
        sqlite3_bind_int64(*s, 2, odKonca);
    } else {
        sqlite3_bind_double(*s, 2, *m_granice[static_cast<size_t>(znana)]);
        sqlite3_bind_int64(*s, 3, wGore);
    }
    const int rc = sqlite3_step(*s);
    // SQLITE_DONE means the table now has fewer rows than were counted at loading; it is no SQLite
    // error, so a text is given here.
    if (rc != SQLITE_ROW) {
        m_blad = rc == SQLITE_DONE ? QStringLiteral("no row") : BladSqlite(db);
        return std::nullopt;
    }
    const double id = sqlite3_column_double(*s, 0);
    m_granice[static_cast<size_t>(numer)] = id;
    return id;
}

// Never returns null: a page that failed comes back with the rows read so far, perhaps none. The
// pointer holds only until the next call, which may move the pages or reuse this place.
StronyRaportow::Strona* StronyRaportow::CzytajStrone(int numer)
{
    // Neighbouring cells mostly ask for the same page. Its uzyta was raised when it became the
    // last one, so it is still the highest and needs no update.
    if (m_ostatnia >= 0 && m_strony[static_cast<size_t>(m_ostatnia)].numer == numer)
        return &m_strony[static_cast<size_t>(m_ostatnia)];
    for (size_t i = 0; i < m_strony.size(); ++i) {
        if (m_strony[i].numer == numer) {
            m_strony[i].uzyta = ++m_licznik;
            m_ostatnia = static_cast<int>(i);
            return &m_strony[i];
        }
    }

    // A new page takes a free place or that of the page used longest ago.
    size_t miejsce = m_strony.size();
    if (m_strony.size() < static_cast<size_t>(kStronWPamieci)) {
        m_strony.emplace_back();
    } else {
        miejsce = static_cast<size_t>(std::min_element(m_strony.begin(), m_strony.end(),
                                                       [](const Strona& a, const Strona& b) { return a.uzyta < b.uzyta; }) -
                                      m_strony.begin());
    }
    Strona& strona = m_strony[miejsce];
    strona.numer = numer;
    strona.uzyta = ++m_licznik;
    // Emptied before anything can fail, so each early return below leaves a page without rows and
    // not the texts of the page it replaced.
    strona.wierszy = 0;
    strona.teksty.clear();
    strona.od.clear();
    // The texts of all cells stand in one string and `od` holds the cell borders, one more than
    // there are cells.
    strona.od.push_back(0);
    m_ostatnia = static_cast<int>(miejsce);
    ++m_odczytow;

    // A page that cannot be read stays empty until the next load, so the
    // painting of the grid does not hammer a failing database.
    core::Baza baza;
    if (!baza.Otworz()) {
        m_blad = core::TekstBleduOtwarcia(baza);
        return &strona;
    }
    const std::optional<double> granica = Granica(baza, numer);
    if (!granica)
        return &strona;
    sqlite3* db = baza.Uchwyt();
    Instrukcja s(db, m_sqlStrony);
    if (!*s) {
        m_blad = BladSqlite(db);
        return &strona;
    }
    WiazSerial(*s, 1, m_serial.toUtf8());
    sqlite3_bind_double(*s, 2, *granica);
    const int kolumn = LiczbaKolumn();
    strona.teksty.reserve(kWierszyNaStrone * kolumn * 4);
    strona.od.reserve(static_cast<size_t>(kWierszyNaStrone * kolumn + 1));
    double ostatniId = *granica;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
        for (int k = 0; k < kolumn; ++k) {
            // Every case, NULL included, is followed by one border, so the cell index stays row *
            // columns + column.
            switch (sqlite3_column_type(*s, k)) {
            case SQLITE_NULL:
                // A column added after the row was stored: an empty cell.
                break;
            case SQLITE_INTEGER:
                strona.teksty += QString::number(sqlite3_column_int64(*s, k));
                break;
            case SQLITE_FLOAT:
                strona.teksty += core::TekstWartosciBazy(QVariant(sqlite3_column_double(*s, k)));
                break;
            default: {
                // The text must be fetched before its size: sqlite3_column_text may convert the
                // value, and the byte count has to be that of the converted form.
                const auto* znaki = reinterpret_cast<const char*>(sqlite3_column_text(*s, k));
                strona.teksty += QString::fromUtf8(znaki, sqlite3_column_bytes(*s, k));
                break;
            }
            }
            strona.od.push_back(static_cast<std::uint32_t>(strona.teksty.size()));
        }
        ostatniId = sqlite3_column_double(*s, 0);
        ++strona.wierszy;
    }
    // Rows read before the failure stay in the page and are shown.
    if (rc != SQLITE_DONE)
        m_blad = BladSqlite(db);
    const size_t nastepna = static_cast<size_t>(numer) + 1;
    // Only a full page ends at the row just before the next page, so only then is its last key the
    // next bound. Scrolling down page by page thus needs no extra query in Granica.
    if (strona.wierszy == kWierszyNaStrone && nastepna < m_granice.size() && !m_granice[nastepna])
        m_granice[nastepna] = ostatniId;
    return &strona;
}

QString StronyRaportow::Tekst(int wiersz, int kolumna)
{
    if (wiersz < 0 || wiersz >= m_liczba || kolumna < 0 || kolumna >= LiczbaKolumn())
        return {};
    const Strona* strona = CzytajStrone(wiersz / kWierszyNaStrone);
    const int w = wiersz % kWierszyNaStrone;
    // The page can hold fewer rows than the count promised, after a failed read for one; such
    // cells are empty.
    if (w >= strona->wierszy)
        return {};
    // With 5 columns, row 2 and column 3 of the page give cell 13, whose text lies between borders
    // 13 and 14.
    const size_t i = static_cast<size_t>(w * LiczbaKolumn() + kolumna);
    return strona->teksty.mid(strona->od[i], strona->od[i + 1] - strona->od[i]);
}

} // namespace vx::reports
