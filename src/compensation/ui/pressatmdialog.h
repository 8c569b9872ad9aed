#pragma once
// frmPressAtm: the atmospheric-pressure point of the older IR board. It shows
// the board's live pressure every 2 s, takes it over (Catch) or a typed value,
// writes cell 61, reads it back and hands the value read back to the older
// board window (frmSensIR2ch.CisnienieAtm). The logic lives in
// compensation/pressureatm.h.

#include "link/cyclicreading.h"

#include <QDialog>
#include <QTimer>

class QLineEdit;
class QPushButton;

namespace vx::compensation {

class frmPressAtm : public QDialog {
    Q_OBJECT
public:
    explicit frmPressAtm(QWidget* rodzic = nullptr);

    // The load: captions, the stored value, the live reading started.
    void Form_Load();
    void UstawTekstyJezyka();

    void Timer1_Timer();
    void Command1_Click(); // Catch
    void Command2_Click(); // Save
    void cmdClose_Click();

    QTimer* Timer1() const { return m_timer; }
    bool pracuje() const { return m_praca > 0; }
    // The live reading off; the dialog opened again starts it.
    void ZatrzymajPomiar();

    void done(int wynik) override;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    class Praca;
    void Odswiez();
    void UstalAktywnosc();

    QTimer* m_timer = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_zamknij = nullptr;
    int m_praca = 0;
    // The opening reads nothing itself: its first live reading is its
    // opening's read, told in one box when the analyzer is gone.
    bool m_pierwszyOdczyt = true;
    bool m_wOdczycie = false; // the live reading's exchange, which Close may wait for
    // A link lost under any cyclic reading stops this one too.
    // Without a Start: measuring again is the timer its opening starts.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return m_timer->isActive(); },
                                   [this] { m_timer->start(); }};
    // The tick a board window's reading under this dialog took, run once after it.
    link::ZaleglyTik m_zalegly{[this] { return m_timer; }};
};

// The older board window's stored pressure in 0.1 hPa (CisnienieAtm), read
// and set by name.
float CisnienieAtmWywolujacej();
void UstawCisnienieAtmWywolujacej(float wartosc);

// A new dialog, loaded; the caller shows it.
QWidget* UtworzFrmPressAtm(QWidget* rodzic = nullptr);

} // namespace vx::compensation
