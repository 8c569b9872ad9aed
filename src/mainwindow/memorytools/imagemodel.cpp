/*
 * Shows an image owned elsewhere as a flat grid that cannot be edited. The bytes are fetched from
 * the image whenever a view asks, so whoever changes them must call zmienionaKomorka or
 * zmienionyObraz afterwards, or the views keep the old text. The names are a copy held here, and
 * ustawNazwy announces their change itself.
 */
#include "mainwindow/memorytools/imagemodel.h"

#include "core/utils.h"

namespace vx::mainwindow {

ModelObrazuEE::ModelObrazuEE(const ObrazEE* obraz, QObject* rodzic) : QAbstractTableModel(rodzic), m_obraz(obraz)
{
    m_nazwy.fill(kBrakNazwyKomorki);
}

int ModelObrazuEE::rowCount(const QModelIndex& rodzic) const
{
    // Cells have no children, so a valid parent must report no rows.
    return rodzic.isValid() ? 0 : kLiczbaKomorekEE;
}

int ModelObrazuEE::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : LiczbaKolumn; }

QVariant ModelObrazuEE::data(const QModelIndex& indeks, int rola) const
{
    if (!indeks.isValid() || indeks.row() >= kLiczbaKomorekEE || indeks.column() >= LiczbaKolumn)
        return {};
    if (rola == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (rola != Qt::DisplayRole)
        return {};
    const int komorka = indeks.row();
    switch (indeks.column()) {
    case KolumnaNumeru:
        return QString::number(komorka);
    case KolumnaNazwy:
        return m_nazwy[static_cast<std::size_t>(komorka)];
    default:
        // Only columns 2 to 5 get here: row 3, column 4 reads element 4 * 3 + (4 - 2) = 14.
        return core::Hex2((*m_obraz)[4 * std::size_t(komorka) + std::size_t(indeks.column() - KolumnaB0)]);
    }
}

QVariant ModelObrazuEE::headerData(int sekcja, Qt::Orientation orientacja, int rola) const
{
    if (rola != Qt::DisplayRole)
        return QAbstractTableModel::headerData(sekcja, orientacja, rola);
    if (orientacja == Qt::Vertical)
        return QString::number(sekcja);
    switch (sekcja) {
    case KolumnaNumeru:
        return QStringLiteral("Pg#");
    case KolumnaNazwy:
        return QStringLiteral("Name");
    default:
        // Numbered from 1: column 2 is DTA1 and column 5 is DTA4.
        return QStringLiteral("DTA") + QString::number(sekcja - KolumnaB0 + 1);
    }
}

void ModelObrazuEE::ustawNazwy(const NazwyKomorek& nazwy)
{
    m_nazwy = nazwy;
    Q_EMIT dataChanged(index(0, KolumnaNazwy), index(kLiczbaKomorekEE - 1, KolumnaNazwy));
}

void ModelObrazuEE::zmienionaKomorka(int komorka)
{
    // Outside the grid index() would give invalid indexes, so such a cell is ignored.
    if (komorka < 0 || komorka >= kLiczbaKomorekEE)
        return;
    Q_EMIT dataChanged(index(komorka, KolumnaB0), index(komorka, LiczbaKolumn - 1));
}

void ModelObrazuEE::zmienionyObraz()
{
    Q_EMIT dataChanged(index(0, KolumnaB0), index(kLiczbaKomorekEE - 1, LiczbaKolumn - 1));
}

} // namespace vx::mainwindow
