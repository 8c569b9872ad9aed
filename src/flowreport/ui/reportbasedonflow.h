#pragma once
// frmReportBasedOnFlow: the emission report window. Lists of serial number,
// kind of period, year and period; the report drawn as a bar chart with its
// footnote of period totals; the import frame; Close. Compact while the
// Emission table holds no serial number.

#include "flowreport/emissionreport.h"

#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::reports {
struct PostepImportu;
}

class QChart;
class QChartView;

namespace vx::flowreport {

class ImportEmisji;
class PytanieOknem;

class frmReportBasedOnFlow : public QWidget {
    Q_OBJECT

public:
    explicit frmReportBasedOnFlow(QWidget* rodzic = nullptr);
    ~frmReportBasedOnFlow() override;

    // The roots the drive search looks at (every mounted volume unless
    // replaced; tests give their own).
    static std::function<QStringList()>& KorzenieSzukania();
    // How long an import runs before its progress box shows (ms).
    static int& CzasDoPostepuMs();

    // Load step, lists, report.
    void Form_Load();
    void UstawTekstyJezyka();
    void WypelnijListy();
    void WypelnijLata();
    void WypelnijOkresy();
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void OdswiezRaport();
    void butKalendarz_Click();
    void Command1_Click(); // Import
    void Command2_Click(); // series chooser
    void Command3_Click(); // Browse...
    void Command4_Click(); // Test: writes losowy.rp into the data folder
    void cmdClose_Click();

    // Layout: the arrangement of RozmiescKontrolki for the window's size;
    // Maksymalizuj undoes the compact view once the table holds data.
    void Form_Resize();
    void Maksymalizuj();

    bool Zaladowana() const { return m_zaladowana; }
    const RaportEmisji& Raport() const { return m_raport; }
    int LiczbaRysowan() const { return m_rysowan; }

    QComboBox* Combo1() const { return m_combo1; }
    QComboBox* Combo2() const { return m_combo2; }
    QComboBox* Combo3() const { return m_combo3; }
    QComboBox* Combo4() const { return m_combo4; }
    QCheckBox* chkExtra() const { return m_chkExtra; }
    QCheckBox* chkSuma() const { return m_chkSuma; }
    QLineEdit* Text1() const { return m_text1; }
    QPushButton* butKalendarz() const { return m_butKalendarz; }
    QPushButton* Command4() const { return m_command4; }
    QPushButton* cmdClose() const { return m_cmdClose; }
    QWidget* MSChart1() const { return m_wykres; }
    QChart* Wykres() const { return m_chart; }
    QLabel* Stopka() const { return m_stopka; }
    QProgressDialog* Postep() const { return m_postep; }
    QGroupBox* Frame1() const { return m_frame1; }
    QGroupBox* Frame2() const { return m_frame2; }
    QGroupBox* Frame3() const { return m_frame3; }
    QGroupBox* Frame4() const { return m_frame4; }

protected:
    void resizeEvent(QResizeEvent* zdarzenie) override;

private:
    void Rysuj(const RaportEmisji& r);
    void UstawWybor(QComboBox* lista, int indeks, void (frmReportBasedOnFlow::*handler)());
    RodzajOkresu Rodzaj() const;
    double Serial() const;
    QWidget* Ramka();
    void UlozWnetrze(QGroupBox* ramka);
    // Width in pixels of the folder box.
    int SzerokoscSciezki() const;
    // Progress of an import or a drive search; false when cancelled.
    bool PokazPostep(const reports::PostepImportu& p);

    QWidget* m_wykres = nullptr;
    QChartView* m_widok = nullptr;
    QChart* m_chart = nullptr;
    QLabel* m_stopka = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QComboBox* m_combo3 = nullptr;
    QComboBox* m_combo4 = nullptr;
    QPushButton* m_butKalendarz = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QCheckBox* m_chkExtra = nullptr;
    QCheckBox* m_chkSuma = nullptr;
    QLineEdit* m_text1 = nullptr;

    std::unique_ptr<PytanieOknem> m_pytanie;
    std::unique_ptr<ImportEmisji> m_import;
    QPointer<QProgressDialog> m_postep;
    RaportEmisji m_raport;
    QList<int> m_datySerialu; // mDatySerialu
    bool m_zaladowana = false;
    bool m_ukladanie = false;
    int m_rysowan = 0;
};

} // namespace vx::flowreport
