#pragma once
// frmNastawyCPU: the analyzer's CPU settings, its immediate commands and,
// for the device types that run a measurement cycle, the cycle's timeline
// with the state polled every 2 seconds.

#include "config/cpuform.h"
#include "link/cyclicreading.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vx::config {

class frmNastawyCPU : public QDialog {
    Q_OBJECT
public:
    // `interwalMs`: the polling timer's interval; `tikiCzekania`: the delay
    // after the restart of the link-speed change (tests shorten both).
    explicit frmNastawyCPU(QWidget* rodzic = nullptr, int interwalMs = 2000, int tikiCzekania = 10);
    ~frmNastawyCPU() override;

    // Handlers, public so the tests drive them as the user would.
    void Form_Load();
    void UstawTekstyJezyka();
    void CzytajJednostkeCO();
    void CzytajNastawyCPU();
    // Takes the CO limit from Text11; `zKomunikatem`: a text Save would refuse
    // is said at once (the user left the box). Save and the load take it quietly.
    void Text11_LostFocus(bool zKomunikatem = false);
    void OKButton_Click();
    void UstalAktywnoscWFormie();
    void Option1_Click(int indeks);
    void Check1_Click();
    void txtFull_Change();
    void UpDwFull_Change();
    void cboPurg_Click();
    void cboMeas_Click();
    void Command2_Click();
    void CancelButton_Click();
    void cmdRestart_Click();
    void cmdFasReset_Click();
    void Command1_Click();
    void Command4_Click();
    void Command10_Click();
    void Command3_Click();
    void Timer1_Timer();
    void RysujOsCzasu();
    void PokazPozycjeCyklu(double pozostaly);

    bool odpytuje() const;
    // Polling off at once, as Command3's Stop turns it off; nothing when it is not on.
    void ZatrzymajPomiar();
    // Polling on again, as Command3's Start turns it on; nothing when it is on.
    void WznowPomiar();
    double PozostalyCzas() const { return m_pozostaly; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void zbuduj();
    void zbudujOs();
    void Odswiez();
    PolaFormyCPU pola() const;
    void pokazLimitCO();
    TrybGrzania tryb() const;
    int liczbaListy(const QComboBox* lista) const;

    // Own exchanges running (the close is refused meanwhile).
    int m_praca = 0;
    int m_tikiCzekania;
    bool Zaladowano = false;
    bool Zatrzymaj = false;
    int JednostkaLimituCO = 0;
    int DPLimituCO = 0;
    double gLimitPlukaniaCO = 0;
    double m_pozostaly = 0;
    bool m_odczyt = false;  // a polling tick is reading
    bool m_limitCOMowi = false; // the CO limit's refusal is on the screen
    bool m_dziesiatych = false; // gCpuJednostkaTempDP
    int gCyklPelny = 0, gCyklPlukania = 0, gCyklPomiaru = 0;
    int gWersjaCPUBajt = 0;
    double m_markerX = 0;

    QTimer* Timer1 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr,
              *Frame7 = nullptr, *Frame9 = nullptr;
    std::array<QGroupBox*, 3> Frame8{};
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr,
              *Text11 = nullptr, *Text12 = nullptr, *txtFull = nullptr;
    QSpinBox* UpDwFull = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox *cboPurg = nullptr, *cboMeas = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label14 = nullptr,
           *Label28 = nullptr, *Label30 = nullptr, *Label5 = nullptr, *Label20 = nullptr, *Label21 = nullptr,
           *Label19 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command10 = nullptr, *cmdRestart = nullptr, *cmdFasReset = nullptr, *OKButton = nullptr,
                *CancelButton = nullptr;
    // The timeline.
    QWidget* m_os = nullptr;
    QFrame *shpObrys = nullptr, *shpFull = nullptr, *Line2 = nullptr;
    QLabel *shpVent = nullptr, *shpMeas = nullptr;
    std::array<QFrame*, 25> Line1{};
    std::array<QLabel*, 25> Label13{};

private:
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return Timer1->isActive(); },
                                   [this] { WznowPomiar(); }};
};

// The window as the main window's registry makes it (modal, for the CPU slot).
QWidget* UtworzFrmNastawyCPU(QWidget* rodzic);

} // namespace vx::config
