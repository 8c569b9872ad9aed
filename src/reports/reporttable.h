#pragma once
// The report table MMCReports: its columns, the structure check with its
// upgrade, and the lists the import and the viewer work from.

#include "core/database.h"
#include "core/tableupgrade.h"
#include "reports/state.h"

#include <QString>
#include <QStringList>

namespace vx::reports {

inline const QString kTabelaRaportow = QStringLiteral("MMCReports");
inline const QString kKluczRaportow = QStringLiteral("ID_MMC_REP");
inline const QString kIndeksRaportow = QStringLiteral("MMCReportsSerialId");
constexpr int kLiczbaKolumnRaportow = 71; // NazwaPliku .. Tint

// The 71 column names in table order: NazwaPliku, NrProtokolu, ..., Tint.
const QStringList& KolumnyRaportow();

// Fills stan.gNazwyKolumn: the 71 names in 0..70, "" in 71..80.
void UstawNazwyKolumn();

// The table as the upgrade builds it: the key, then the 71 columns as
// TEXT(20).
core::OpisTabeli OpisTabeliRaportow();

// Structure check of MMCReports, run when the report window opens: a
// complete table asks nothing; otherwise the backup question, the upgrade
// and its messages. Sets listy.mStrukturaZmieniona when it starts an upgrade.
// The table is indexed on (SerialNo, ID_MMC_REP), which the grid reads by.
core::WynikStruktury SprawdzStruktureBazy(ListyRaportow& listy = stan.listy);

// Reads the next identifier, the imported file names and the serial numbers.
// After an upgrade the first reading only clears the flag (unless `zawsze`).
// An empty table gives the next identifier 0 and empty lists; a missing
// table 0 and the lists unchanged, silently. A failing file or serial list
// keeps its old value and the identifier read, with the message "Nie mozna
// pobrac danych z tablicy raportow - #1".
core::WynikListy CzytajListyZBazy(ListyRaportow& listy = stan.listy, bool zawsze = false);

// Entries of the serial combo box: the serials in order, at most 255.
QStringList SerialeDoListy(const ListyRaportow& listy = stan.listy);

} // namespace vx::reports
