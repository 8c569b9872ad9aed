#pragma once
// frmDirSelect: the folder chooser. A report or restore window sets
// gFormaWywolujaca to itself and shows the chooser without waiting; OK writes
// the chosen folder into that window's control named "Text1".

#include <QDialog>
#include <QPointer>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace vx::core {

class frmDirSelect : public QDialog {
    Q_OBJECT

public:
    // The one instance; the first access loads it.
    static frmDirSelect* Forma(QWidget* rodzic = nullptr);
    static frmDirSelect* Zaladowana();
    // Loads it when needed, takes gFormaWywolujaca as the window to write
    // into and shows it (not modal).
    static frmDirSelect* Pokaz(QWidget* rodzic = nullptr);

    ~frmDirSelect() override;

    // Event handlers.
    void Dir1_Click(const QModelIndex& indeks);
    void Drive1_Change(int indeks);
    void Command1_Click(); // OK
    void Command2_Click(); // close

    // The window OK writes into (taken when the chooser is shown).
    QObject* Wywolujacy() const { return m_wywolujacy.data(); }

    QComboBox* Drive1() const { return m_napedy; }
    QTreeView* Dir1() const { return m_foldery; }
    QLineEdit* Text1() const { return m_sciezka; }
    QPushButton* Command1() const { return m_ok; }
    QPushButton* Command2() const { return m_zamknij; }
    // Root of the folder list at the moment.
    QString KatalogListy() const;

private:
    explicit frmDirSelect(QWidget* rodzic);
    void PokazNaped(const QString& korzen);

    QPointer<QObject> m_wywolujacy;
    QComboBox* m_napedy = nullptr;
    QTreeView* m_foldery = nullptr;
    QFileSystemModel* m_model = nullptr;
    QLineEdit* m_sciezka = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_zamknij = nullptr;
};

} // namespace vx::core
