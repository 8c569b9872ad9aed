#include "reports/ui/reportgrid.h"

#include "reports/reporttable.h"

#include <QBrush>
#include <QColor>

namespace vx::reports {

ModelSiatkiRaportow::ModelSiatkiRaportow(QObject* rodzic)
    : QAbstractTableModel(rodzic)
{
}

bool ModelSiatkiRaportow::Zaladuj(const QList<int>& kolumny, const QString& serial)
{
    beginResetModel();
    bool ok = m_strony.Zaladuj(kolumny, serial);
    // The first page at once, so a failing read is told with the load.
    if (ok && m_strony.Liczba() > 0) {
        m_strony.Tekst(0, 0);
        ok = m_strony.Blad().isEmpty();
    }
    endResetModel();
    return ok;
}

int ModelSiatkiRaportow::rowCount(const QModelIndex& rodzic) const
{
    return rodzic.isValid() ? 0 : m_strony.Liczba();
}

int ModelSiatkiRaportow::columnCount(const QModelIndex& rodzic) const
{
    return rodzic.isValid() ? 0 : m_strony.LiczbaKolumn();
}

QVariant ModelSiatkiRaportow::data(const QModelIndex& indeks, int rola) const
{
    if (!indeks.isValid() || indeks.row() >= rowCount())
        return {};
    switch (rola) {
    case Qt::DisplayRole:
        // NULL (a column added after the row was stored) is an empty cell.
        return m_strony.Tekst(indeks.row(), indeks.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        // The first data row pale yellow, the next near-white; the
        // identifier keeps the fixed column's colour.
        if (indeks.column() == 0)
            return {};
        return QBrush(indeks.row() % 2 == 0 ? QColor(255, 255, 220) : QColor(249, 249, 249));
    default:
        return {};
    }
}

QVariant ModelSiatkiRaportow::headerData(int sekcja, Qt::Orientation orientacja, int rola) const
{
    const QList<int>& kolumny = m_strony.Kolumny();
    if (orientacja != Qt::Horizontal || rola != Qt::DisplayRole || sekcja < 0 || sekcja > kolumny.size())
        return QAbstractTableModel::headerData(sekcja, orientacja, rola);
    if (sekcja == 0)
        return QStringLiteral("#");
    return KolumnyRaportow().at(kolumny.at(sekcja - 1));
}

} // namespace vx::reports
