#pragma once
// frmFlashEE: the module EEPROM image editor. Shows the shared image as a
// grid with a name for every cell, the selected cell as bytes and numbers,
// writes one typed cell, saves and loads image files, and reads or writes
// the whole image of the selected module.

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace vx::mainwindow {

class ModelObrazuEE;
class PostepOkna;

class frmFlashEE : public QWidget {
    Q_OBJECT
public:
    explicit frmFlashEE(QWidget* rodzic = nullptr);
    ~frmFlashEE() override;

    // Runs once, after the window is first shown (or when called).
    void Form_Load();
    // Reads the whole image of the selected module into the image and the grid.
    // The whole-image read; true when it read all cells.
    bool WypelnijFrmFlashEE();
    // Cell numbers and names from the cell-name file of the selected module's type.
    void PodstawNazwyStron();

    void Command1_Click(); // read from module, then save to file
    void Command2_Click(); // save to file
    void Command3_Click(); // read from file
    void Command4_Click(); // save to module
    void Command5_Click(); // close
    void btnSaveEE_Click();
    void MSFlexGrid1_SelChange();

    // True while a read, write or file command runs.
    bool trwa() const { return m_trwa; }
    // The progress of the running read or write (nullptr when none runs).
    PostepOkna* postep() const { return m_postep; }
    // Brings the title in line with the image's origin and the selected slot.
    void AktualizujTytul();

    QTableView* MSFlexGrid1() const { return m_siatka; }
    ModelObrazuEE* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void WypelnijSiatkeEE();
    void UstawTekstyJezyka();
    QString Podpis() const;
    void PokazBajtyWPolach(const std::array<quint8, 4>& bajty);

    ModelObrazuEE* m_model = nullptr;
    QTableView* m_siatka = nullptr;
    QPushButton* m_command[6] = {}; // Command1..Command5
    QGroupBox* m_frmSaveData = nullptr;
    QLineEdit* m_txtEEAddr = nullptr;
    std::array<QLineEdit*, 4> m_txtEEData{};
    QCheckBox* m_cbHexFormat = nullptr;
    QPushButton* m_btnSaveEE = nullptr;
    std::array<QLabel*, 4> m_lblBajt{}; // Lbl1, lbl2, lbl3, lbl4
    QGroupBox* m_frame1 = nullptr;
    QLabel* m_lbl21 = nullptr;
    QLabel* m_lbl43 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    bool m_zaladowana = false;
    bool m_trwa = false;
    bool m_czekaNaOperacje = false;
    PostepOkna* m_postep = nullptr;
    QTimer* m_tytul = nullptr;
    QLabel* m_lblObraz = nullptr;
};

// A new editor window (object name "frmFlashEE"); the caller shows it.
QWidget* UtworzFrmFlashEE(QWidget* rodzic = nullptr);

} // namespace vx::mainwindow
