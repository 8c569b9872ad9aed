#pragma once
// The report grid's rows: the identifier and the chosen columns of one
// serial number, fetched page by page as the view scrolls, so a serial with
// hundreds of thousands of rows opens at once.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace vx::reports {

class ModelSiatkiRaportow : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kWierszyNaStrone = 512;

    explicit ModelSiatkiRaportow(QObject* rodzic = nullptr);

    // The query of the grid: the identifier, then the named columns (names
    // from the fixed name table only), the serial bound as a value. The
    // first page is read at once; false when the query fails.
    bool Zaladuj(const QList<int>& kolumny, const QString& serial);
    // "SELECT ID_MMC_REP, ... FROM MMCReports WHERE SerialNo = ? ORDER BY
    // ID_MMC_REP" for these column indexes.
    static QString TekstZapytania(const QList<int>& kolumny);

    const QList<int>& Kolumny() const { return m_kolumny; }
    const QString& Blad() const { return m_blad; }

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& rodzic) const override;
    void fetchMore(const QModelIndex& rodzic) override;

private:
    bool CzytajStrone(std::vector<QVariantList>& cel);

    QList<int> m_kolumny;
    QString m_serial;
    QString m_sqlStrony;
    std::vector<QVariantList> m_wiersze;
    bool m_wiecej = false;
    QString m_blad;
};

} // namespace vx::reports
