#pragma once
// frmConvertReport: one report file into a CSV file, with the columns chosen
// one by one or by group and the two output options; the choices are kept in
// the section "ConvertReport" of the settings file.

#include "reports/reportcsv.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx::reports {

class frmConvertReport : public QWidget {
    Q_OBJECT

public:
    explicit frmConvertReport(QWidget* rodzic = nullptr);

    // Event handlers.
    void Form_Load();
    void Form_Unload();
    void Command3_Click();     // Browse
    void OKButton_Click();     // Convert
    void CancelButton_Click(); // Close

    QLineEdit* Text1() const { return m_text1; }
    QCheckBox* Check(int nr) const; // Check1, 2, 3, 4, 6, 7
    QCheckBox* Check5(int i) const { return m_check5[static_cast<size_t>(i)]; }
    QRadioButton* Option1(int i) const { return m_option1[static_cast<size_t>(i)]; }
    QGroupBox* Frame3() const { return m_frame3; }
    KonwerterCSV& Konwerter() { return m_konwerter; }

    // The choice the boxes show now.
    OpcjeKonwersji Opcje() const;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void UstawTekstyJezyka();
    void OdswiezJednostki();
    void PrzelaczGrupe(GrupaKolumny grupa, int wartosc);

    KonwerterCSV m_konwerter;
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QCheckBox* m_check3 = nullptr;
    QCheckBox* m_check4 = nullptr;
    QCheckBox* m_check6 = nullptr;
    QCheckBox* m_check7 = nullptr;
    std::array<QRadioButton*, 2> m_option1{};
    std::array<QCheckBox*, kLiczbaKolumnCSV> m_check5{};
    bool m_trwa = false;
};

// Settings values of the check boxes: 0 clear, 1 ticked, 2 greyed.
int WartoscPola(const QCheckBox* pole);
void UstawWartoscPola(QCheckBox* pole, int wartosc);

} // namespace vx::reports
