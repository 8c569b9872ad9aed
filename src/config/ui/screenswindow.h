#pragma once
// frmScreens: the analyzer's four display screens, field by field, and the
// graph selection of the fourth one. The data and its transfers are in
// config/screens.h; the window only shows and picks.

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

namespace vx::config {

class frmScreens : public QWidget {
    Q_OBJECT
public:
    explicit frmScreens(QWidget* rodzic = nullptr);

    // Handlers, public so the tests drive them as the user would.
    void Form_Load();
    void MultiPage1_Click();
    void Combo1_Click(int lista);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void cmdFromFile_Click();
    void cmdToFile_Click();
    void lstGraph_Click();
    void chkGraph_Click();
    void PokazEkran(int ekran);
    void WypelnijListeWykresow();
    void UstawTekstyJezyka();

    int NrEkranu() const { return m_nrEkranu; }
    bool pracuje() const { return m_praca > 0; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void zbuduj();

    int m_nrEkranu = 1;
    bool Aktualizacja = false;
    bool m_wykresy = false; // the graph list is being rebuilt
    int m_praca = 0;        // own exchanges running (the close is refused)

    QTabBar* MultiPage1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QComboBox*, 28> Combo1{};
    std::array<QLabel*, 14> Label1{};
    std::array<QLabel*, 2> Label2{};
    QListWidget* lstGraph = nullptr;
    QCheckBox* chkGraph = nullptr;
    QLabel *lblGraphLabel = nullptr, *lblGraphInfo = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *cmdFromFile = nullptr, *cmdToFile = nullptr;
};

// The window as the main window's registry makes it (a child window).
QWidget* UtworzFrmScreens(QWidget* rodzic);

} // namespace vx::config
