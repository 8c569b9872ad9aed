#pragma once
// frmPrintOuts: the analyzer's three printout layouts as a print preview of
// 40 lines, the print-line code of the selected line from four lists or two
// options, the seven user texts and the operator's name. The set, its codes
// and transfers are in config/printouts.h; the window only shows and picks.

#include "config/printouts.h"

#include <QWidget>

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QTabBar;

namespace vx::config {

class frmPrintOuts : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintOuts(QWidget* rodzic = nullptr);

    // Handlers, public so the tests drive them as the user would.
    void Form_Load();
    void UstawTekstyJezyka();
    void WypelnijComboPrintLine(int lista);
    void WypelnijStrone();
    void WypelnijStrone_bezCombo();
    void UstawOknaWgLabel2(int linia);
    void WylaczInne(int lista);
    void WygaszajRamke();
    void Label2_Click(int linia);
    void Label2_MouseMove(int linia);
    void cboPrintLine_Click(int lista);
    void Option1_Click();
    void Command1_Click();
    void Command2_Click();
    void Text1_Change(int k);
    void Text1_Click(int k);
    void txtOperator_Change();
    void MultiPage1_Click();
    void hscScroll_Change();
    void vscScroll_Change();
    // True when the key scrolled the preview.
    bool Form_KeyDown(int klawisz);
    void OKButton_Click();
    void cmdToFile_Click();
    void cmdFromFile_Click();
    void cmdDefault_Click();
    void CancelButton_Click();

    const ZestawWydrukow& Zestaw() const { return m_zestaw; }
    ZestawWydrukow& Zestaw() { return m_zestaw; }
    int AktualnyWydruk() const { return m_aktualnyWydruk; }
    int WybranaLinia() const { return m_wybranaLinia; }
    bool pracuje() const { return m_praca > 0; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void mouseMoveEvent(QMouseEvent* zdarzenie) override;
    void showEvent(QShowEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void zbuduj();
    QWidget* zbudujPodglad();
    void zaznaczLinie(int linia);
    void ustawTekst(QLineEdit* pole, const QString& tekst);

    ZestawWydrukow m_zestaw;
    int m_aktualnyWydruk = 0;
    int m_wybranaLinia = 0;
    bool m_ppmr = false;        // the naming option as read at opening
    int m_praca = 0;            // own exchanges running (the close is refused)
    bool m_wysrodkowane = false;

    QTabBar* MultiPage1 = nullptr;
    QScrollArea* VPicture = nullptr;
    QWidget* VPicture1 = nullptr;
    QScrollBar *vscScroll = nullptr, *hscScroll = nullptr;
    std::array<QLabel*, 4> Naglowki{}; // Label3(0), Label9, Label10, Label43
    std::array<QLabel*, kLiniiWydruku> Label2{};
    QList<QLabel*> Label1;
    std::array<QComboBox*, kLiczbaListKodow> cboPrintLine{};
    std::array<QRadioButton*, 6> Option1{};
    std::array<QLabel*, kLiczbaListKodow> TytulyList{}; // Label5..Label8
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QLineEdit *TxtNrLinii = nullptr, *TxtKodLinii = nullptr, *txtOperator = nullptr;
    std::array<QLineEdit*, kTekstowWAnalizatorze> Text1{};
    QLabel *Label3_1 = nullptr, *Label4 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *OKButton = nullptr, *cmdToFile = nullptr,
                *cmdFromFile = nullptr, *cmdDefault = nullptr, *CancelButton = nullptr;
};

// The window as the main window's registry makes it (a separate window).
QWidget* UtworzFrmPrintOuts(QWidget* rodzic);

} // namespace vx::config
