#pragma once
// The report grid's rows: the identifier and the chosen columns of one
// serial number. The row count comes from one count query, so the scroll
// bar spans every row; the rows shown are read page by page as they are
// painted, and only a bounded number of pages is kept (StronyRaportow).

#include "reports/reportpages.h"

#include <QAbstractTableModel>
#include <QString>

namespace vx::reports {

class ModelSiatkiRaportow : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kWierszyNaStrone = StronyRaportow::kWierszyNaStrone;

    explicit ModelSiatkiRaportow(QObject* rodzic = nullptr);

    // The query of the grid: the identifier, then the named columns (names
    // from the fixed name table only), the serial bound as a value. Counts
    // the rows and reads the first page; false when the query fails.
    bool Zaladuj(const QList<int>& kolumny, const QString& serial);
    // "SELECT ID_MMC_REP, ... FROM MMCReports WHERE SerialNo = ? ORDER BY
    // ID_MMC_REP" for these column indexes.
    static QString TekstZapytania(const QList<int>& kolumny) { return StronyRaportow::TekstZapytania(kolumny); }

    const QList<int>& Kolumny() const { return m_strony.Kolumny(); }
    const QString& Blad() const { return m_strony.Blad(); }
    const StronyRaportow& Strony() const { return m_strony; }

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola = Qt::DisplayRole) const override;

private:
    // Reading a page on demand changes only the cache, not what the model
    // shows.
    mutable StronyRaportow m_strony;
};

} // namespace vx::reports
