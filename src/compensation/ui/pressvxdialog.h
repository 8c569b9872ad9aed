#pragma once
// frmPressAtm_vx2: the pressure compensation of the newer IR board, opened by
// name from Command28 of frmSensIR2ch_vexlor. It reads the mode, the
// one-point pressure and the 5x5 table at load, shows the live result and
// pressure every 2 s, writes the mode on a mouse choice and the one-point
// value or the sorted table on Save. The editing rules live in the view
// (compensation/pressurevxview.h), the cells and exchanges in
// compensation/pressurevx.h.

#include "compensation/pressurevxview.h"
#include "link/cyclicreading.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx::compensation {

class frmPressAtm_vx2 : public QDialog {
    Q_OBJECT
public:
    explicit frmPressAtm_vx2(QWidget* rodzic = nullptr);

    void Form_Load();
    void UstawTekstyJezyka();
    // The table read into the boxes; falling readings among them are said in
    // a box, or only told through `spadajace` when it is given.
    void CzytajTabeleCisnienia(bool* spadajace = nullptr);
    void PokazTabeleCisnienia();
    void UstalAktywnoscTrybu();
    // The mode chosen with the mouse (the keyboard writes nothing).
    void Option1_MouseUp(int indeks);
    void Timer1_Timer();
    void OdczytCykliczny();
    void Command2_Click(); // Save
    void cmdClose_Click();
    void Command1_Click(); // Catch of the one-point frame
    void Command3_Click(); // Catch of the table

    QTimer* Timer1() const { return m_timer; }
    bool pracuje() const { return m_praca > 0; }
    // The live reading off; the dialog opened again starts it.
    void ZatrzymajPomiar();
    const WidokCisnienia& Widok() const { return m_w; }
    // Ticks waited before Save's first order.
    int TikiPrzedZapisem = 3;

    void done(int wynik) override;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    class Praca;
    // Runs the command of `zrodlo` through link::UruchomPolecenie; when it must
    // wait for its turn (the live reading under way), the timer stops, so the
    // reading's display is dropped.
    void Uruchom(const QObject* zrodlo, std::function<void()> akcja);
    void Zapisz();
    void ZapiszJedenPunkt();
    void ZapiszTabele();
    void Zakonczenie();
    void PokazSpadek();
    void Odswiez();
    void Krok();
    void BezZapisu();
    void Pobierz();
    void Pokaz();

    WidokCisnienia m_w;
    int m_praca = 0;

    QTimer* m_timer = nullptr;
    std::array<QRadioButton*, 4> m_opcje{};
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame9 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text10 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label12 = nullptr;
    QLabel* m_lblJedn = nullptr;
    QLabel* m_label5 = nullptr;
    std::array<QLabel*, 4> m_label1{};
    std::array<QLabel*, kWymiarTabeliCisnienia> m_label3{};
    std::array<QCheckBox*, kWymiarTabeliCisnienia> m_cbRef{};
    std::array<QCheckBox*, kWymiarTabeliCisnienia> m_check2{};
    std::array<QLineEdit*, kWymiarTabeliCisnienia> m_txtRef{};
    std::array<QLineEdit*, kWymiarTabeliCisnienia> m_txtPress{};
    std::array<QLineEdit*, kLiczbaOdczytowCisnienia> m_txtSignal1{};
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_zamknij = nullptr;
    QProgressBar* m_postep = nullptr;
    // A link lost under any cyclic reading stops this one too.
    // Without a Start: measuring again is the timer its opening starts.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return m_timer->isActive(); },
                                   [this] { m_timer->start(); }};
    // The tick a board window's reading under this dialog took, run once after it.
    link::ZaleglyTik m_zalegly{[this] { return m_timer; }};
};

// A new dialog, loaded; the caller shows it.
QWidget* UtworzFrmPressAtm_vx2(QWidget* rodzic = nullptr);

} // namespace vx::compensation
