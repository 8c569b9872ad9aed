#pragma once
// frmReportBase: the rows of MMCReports for one serial number in a grid with
// the chosen columns and the widths the user left (section "ReportMMC" of the
// settings file), and the import frame for a folder of report files.

#include <QDialog>
#include <QHash>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vx::reports {

class ModelSiatkiRaportow;

class frmReportBase : public QDialog {
    Q_OBJECT

public:
    explicit frmReportBase(QWidget* rodzic = nullptr);
    ~frmReportBase() override;

    // Event handlers.
    void Form_Load();
    void Combo1_Click();
    void Command1_Click(); // Browse...
    void Command2_Click(); // Import
    void Command3_Click(); // Close
    void Command4_Click(); // Columns

    void OdswiezSiatke();
    void WypelnijListeSeryjnych();
    void CzytajUstawieniaSiatki();
    void ZapiszUstawieniaSiatki();
    void ZapamietajSzerokosci();

    QTableView* MSFlexGrid1() const { return m_siatka; }
    ModelSiatkiRaportow* Model() const { return m_model; }
    QComboBox* Combo1() const { return m_combo1; }
    QLineEdit* Text1() const { return m_text1; }

    void done(int wynik) override;

protected:
    void resizeEvent(QResizeEvent* zdarzenie) override;

private:
    void Uloz();

    QTableView* m_siatka = nullptr;
    ModelSiatkiRaportow* m_model = nullptr;
    // Pixel width each shown column got at the last load, by column number.
    QHash<int, int> m_szerokosciUstawione;
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command4 = nullptr;
    bool m_wypelnianie = false; // the serial list is being filled
    bool m_zamkniete = false;
};

} // namespace vx::reports
