#pragma once
// frmResults: up to ten live values of the whole analyzer, refreshed once a
// second from the CPU's result pages, reconnecting by itself after a break
// of the link, and recording chosen rows into a CSV file. It only reads from
// the analyzer.

#include "link/cyclicreading.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vx::results {

// The main window's strips the window drives: "ONLINE" (Picture2) during a
// refresh and "RECORDING" (Picture4) while recording is on.
struct UslugiOknaWynikow {
    std::function<void(bool)> picture2;
    std::function<void(bool)> picture4;
};
void UstawUslugiOknaWynikow(UslugiOknaWynikow uslugi);

inline constexpr int kWysokoscZZapisem = 8500; // twips
inline constexpr int kWysokoscBezZapisu = 7365;

class frmResults : public QDialog {
    Q_OBJECT

public:
    // `okresMs`: the tick of Timer1 (tests shorten it).
    explicit frmResults(QWidget* rodzic = nullptr, int okresMs = 1000);
    ~frmResults() override;

    void Form_Load();
    void Timer1_Timer();
    void OdczytCykliczny();
    void Command1_Click();
    void Command2_Click();
    // The record step; `tekst` goes into a line of its own.
    void OdczytyNaDysk(const QString& tekst = QString());
    bool ZapisyAktywne() const;

    QTimer& Timer1() { return m_timer1; }
    // Height the last refresh set, in twips.
    int WysokoscTwipy() const { return m_wysokoscTwipy; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    void reject() override;

private:
    void UstawTekstyJezyka();
    void CzytajUstawienia();
    void WypelnijListyWielkosci();
    void Form_Unload();
    void Zamknij();
    void UstawWysokosc(int twipy);
    void Picture2(bool widoczny);
    void Picture4(bool widoczny);

    std::array<QLabel*, 10> m_label2{};
    std::array<QComboBox*, 10> m_combo1{};
    std::array<QCheckBox*, 10> m_check1{};
    std::array<QLabel*, 10> m_label5{};
    QCheckBox* m_chkStoreAll = nullptr;
    QLabel* m_lblChkAll = nullptr;
    QPushButton* m_command1 = nullptr;
    QLabel* m_label3 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QLabel* m_label7 = nullptr;
    QCheckBox* m_checkSrednik = nullptr;
    QLabel* m_label6 = nullptr;
    QLineEdit* m_txtIloscRekordow = nullptr;
    QPushButton* m_command2 = nullptr;
    QLabel* m_label1 = nullptr;
    QWidget* m_wnetrze = nullptr;
    QTimer m_timer1;
    int m_wysokoscTwipy = kWysokoscBezZapisu;
    bool m_wOdczycie = false;
    bool m_zaladowane = false;
    bool m_zamkniete = false;
    // A link lost under any cyclic reading stops this one too: the window
    // keeps its last values until it is opened again.
    // Without a Start: measuring again is the timer its opening starts.
    link::PomiarCykliczny m_pomiar{[this] { m_timer1.stop(); }, [this] { return m_timer1.isActive(); },
                                   [this] { m_timer1.start(); }};
};

// The opener's factory: a loaded window.
QWidget* UtworzFrmResults(QWidget* rodzic);

} // namespace vx::results
