#pragma once
// The editor's grid over an image: one row per cell with its number, its
// name and its four bytes in hexadecimal.

#include "mainwindow/memorytools/cellnames.h"
#include "mainwindow/memorytools/state.h"

#include <QAbstractTableModel>

namespace vx::mainwindow {

class ModelObrazuEE : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna { KolumnaNumeru = 0, KolumnaNazwy = 1, KolumnaB0 = 2, LiczbaKolumn = 6 };

    // `obraz` is not owned and must outlive the model.
    explicit ModelObrazuEE(const ObrazEE* obraz, QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola = Qt::DisplayRole) const override;

    void ustawNazwy(const NazwyKomorek& nazwy);
    const NazwyKomorek& nazwy() const { return m_nazwy; }
    // The image changed: one cell, or all of them.
    void zmienionaKomorka(int komorka);
    void zmienionyObraz();

private:
    const ObrazEE* m_obraz;
    NazwyKomorek m_nazwy;
};

} // namespace vx::mainwindow
