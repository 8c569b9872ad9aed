#pragma once
// frmRaportROM: the memory dump. Reads 132 bytes from the selected module's
// live memory or a CPU memory bank, shows them as hexadecimal bytes in a grid
// of a chosen number of columns, lets cells be overwritten by hand and copies
// a block of cells to the clipboard. Nothing is written into the device.

#include <QByteArray>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vx::mainwindow {

class frmRaportROM : public QDialog {
    Q_OBJECT
public:
    explicit frmRaportROM(QWidget* rodzic = nullptr);
    ~frmRaportROM() override;

    void Form_Load();
    void cmdRead_Click();
    void Command4_Click(); // copy to the clipboard
    void Command3_Click(); // close
    void MSFlexGrid1_Click();
    void MSFlexGrid1_SelChange();
    // Enter in the in-place editor: the current cell takes its text.
    void txtEdit_Enter();

    // Data cells count from 1 as in the grid with its fixed row and column.
    QString tekstKomorki(int wiersz, int kolumna) const;
    int wierszeDanych() const;
    int kolumnyDanych() const;
    const QByteArray& bufor() const { return m_bufor; }

    QTableWidget* MSFlexGrid1() const { return m_siatka; }
    QLineEdit* txtEdit() const { return m_txtEdit; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void UstawSiatke(int wiersze, int kolumny);

    QByteArray m_bufor;
    QLineEdit* m_txtBlockNo = nullptr;
    QLineEdit* m_memTypeTxt = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_cmdRead = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_command3 = nullptr;
    QTableWidget* m_siatka = nullptr;
    QLineEdit* m_txtEdit = nullptr;
    bool m_czyta = false;
};

// A new memory dump dialog (object name "frmRaportROM"), loaded; the caller
// shows it modally.
QWidget* UtworzFrmRaportROM(QWidget* rodzic = nullptr);

} // namespace vx::mainwindow
