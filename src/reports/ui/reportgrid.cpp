#include "reports/ui/reportgrid.h"

#include "core/database.h"
#include "reports/reporttable.h"
#include "reports/state.h"

#include <QBrush>
#include <QColor>

namespace vx::reports {

namespace {

QString ListaKolumn(const QList<int>& kolumny)
{
    QString s = kKluczRaportow;
    for (int i : kolumny)
        s += QStringLiteral(", ") + core::IdentyfikatorSql(KolumnyRaportow().at(i));
    return s;
}

} // namespace

ModelSiatkiRaportow::ModelSiatkiRaportow(QObject* rodzic)
    : QAbstractTableModel(rodzic)
{
}

QString ModelSiatkiRaportow::TekstZapytania(const QList<int>& kolumny)
{
    return QStringLiteral("SELECT ") + ListaKolumn(kolumny) + QStringLiteral(" FROM ") + kTabelaRaportow +
           QStringLiteral(" WHERE SerialNo = ? ORDER BY ") + kKluczRaportow;
}

bool ModelSiatkiRaportow::Zaladuj(const QList<int>& kolumny, const QString& serial)
{
    beginResetModel();
    m_kolumny.clear();
    // Only indexes of the fixed name table reach the statement.
    for (int i : kolumny)
        if (i >= 0 && i < KolumnyRaportow().size())
            m_kolumny.append(i);
    m_serial = serial;
    m_wiersze.clear();
    m_blad.clear();
    m_sqlStrony = QStringLiteral("SELECT ") + ListaKolumn(m_kolumny) + QStringLiteral(" FROM ") + kTabelaRaportow +
                  QStringLiteral(" WHERE SerialNo = ? AND ") + kKluczRaportow + QStringLiteral(" > ? ORDER BY ") +
                  kKluczRaportow + QStringLiteral(" LIMIT ") + QString::number(kWierszyNaStrone);
    // An empty serial text matches no row.
    m_wiecej = !serial.isEmpty();
    bool ok = true;
    if (m_wiecej)
        ok = CzytajStrone(m_wiersze);
    endResetModel();
    return ok;
}

bool ModelSiatkiRaportow::CzytajStrone(std::vector<QVariantList>& cel)
{
    core::Baza baza;
    if (!baza.Otworz()) {
        m_blad = core::TekstBleduOtwarcia(baza);
        m_wiecej = false;
        return false;
    }
    const QVariant ostatni = m_wiersze.empty() ? QVariant(-1e300) : m_wiersze.back().value(0);
    int ile = 0;
    const bool ok = baza.Zapytaj(m_sqlStrony, {m_serial, ostatni}, [&](const QVariantList& w) {
        cel.push_back(w);
        ++ile;
    });
    if (!ok) {
        m_blad = baza.Blad();
        m_wiecej = false;
        return false;
    }
    m_wiecej = ile == kWierszyNaStrone;
    return true;
}

int ModelSiatkiRaportow::rowCount(const QModelIndex& rodzic) const
{
    return rodzic.isValid() ? 0 : static_cast<int>(m_wiersze.size());
}

int ModelSiatkiRaportow::columnCount(const QModelIndex& rodzic) const
{
    return rodzic.isValid() ? 0 : static_cast<int>(m_kolumny.size()) + 1;
}

QVariant ModelSiatkiRaportow::data(const QModelIndex& indeks, int rola) const
{
    if (!indeks.isValid() || indeks.row() >= rowCount())
        return {};
    switch (rola) {
    case Qt::DisplayRole:
        // NULL (a column added after the row was stored) is an empty cell.
        return core::TekstWartosciBazy(m_wiersze[static_cast<size_t>(indeks.row())].value(indeks.column()));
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
    if (orientacja != Qt::Horizontal || rola != Qt::DisplayRole || sekcja < 0 || sekcja > m_kolumny.size())
        return QAbstractTableModel::headerData(sekcja, orientacja, rola);
    if (sekcja == 0)
        return QStringLiteral("#");
    return KolumnyRaportow().at(m_kolumny.at(sekcja - 1));
}

bool ModelSiatkiRaportow::canFetchMore(const QModelIndex& rodzic) const { return !rodzic.isValid() && m_wiecej; }

void ModelSiatkiRaportow::fetchMore(const QModelIndex& rodzic)
{
    if (rodzic.isValid() || !m_wiecej)
        return;
    // Read against the last row held; the rows are appended afterwards.
    std::vector<QVariantList> nowe;
    if (!CzytajStrone(nowe) || nowe.empty())
        return;
    const int od = rowCount();
    beginInsertRows(QModelIndex(), od, od + static_cast<int>(nowe.size()) - 1);
    for (auto& w : nowe)
        m_wiersze.push_back(std::move(w));
    endInsertRows();
}

} // namespace vx::reports
