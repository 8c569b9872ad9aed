#pragma once
// The Emission table: one row per hour of every imported day. Its columns,
// the structure check with its upgrade, the lists the emission window works
// from, and the day write.

#include "core/database.h"
#include "core/tableupgrade.h"
#include "flowreport/state.h"

#include <QString>

namespace vx::flowreport {

struct DobaEmisji;

inline const QString kTabelaEmisji = QStringLiteral("Emission");
inline const QString kIndeksEmisji = QStringLiteral("EmissionSerialData");

// Writes KolumnyEmisji() into stan.gNazwyKolumn 0..34, "" after them.
void UstawNazwyKolumnEmisji();

// The table as the upgrade builds it: the key, NazwaPliku TEXT(30), then 34
// Float columns.
core::OpisTabeli OpisTabeliEmisji();

// Structure check, run when the emission window loads: a complete table
// asks nothing; otherwise the backup question, the upgrade and its messages.
// Sets listy.mStrukturaZmieniona when it starts an upgrade. The table is
// indexed on (SerialNo, Data), which every report query selects by.
core::WynikStruktury SprawdzStruktureBazy(ListyEmisji& listy = stan.listy);

// Reads the next identifier, the imported file names, the serial numbers,
// the earliest day, the averages of the _extra columns and the list of days
// (core::stan.gListaDniEmisji). After an upgrade the first reading only
// clears the flag (unless `zawsze`). A missing table: identifier 0, lists
// unchanged, no message. A failing later step keeps the identifier read and
// the lists not yet replaced, with the message of "frmRFlow_041" + " - #1".
// An average without value (no row, or a column added by an upgrade) is 0.
core::WynikListy CzytajListyZBazy(ListyEmisji& listy = stan.listy, bool zawsze = false);

// The insert of one hour row, every value a parameter.
QString TekstInsertuEmisji();

// A single-precision value as the double its shortest decimal text names
// (0.1f is stored as 0.1, not 0.100000001490116).
double LiczbaZPojedynczej(float wartosc);

// The day write: 24 rows, Doba 0..23, identifiers following `nastepnyId`
// (raised by 1 before each row). The rows go into the caller's transaction.
class ZapisDoby {
public:
    explicit ZapisDoby(core::Baza& baza);

    bool Gotowy() const { return m_insert.Gotowa(); }
    const QString& Blad() const { return m_insert.Blad(); }
    // The row that failed, with its values written in.
    const QString& NieudanaInstrukcja() const { return m_nieudana; }

    // False at the first row that fails; the rows before it stay in the
    // transaction, which the caller then rolls back.
    bool Zapisz(const DobaEmisji& doba, double& nastepnyId);

private:
    core::InstrukcjaSqlite m_insert;
    QString m_nieudana;
};

} // namespace vx::flowreport
