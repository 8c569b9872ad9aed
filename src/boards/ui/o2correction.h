#pragma once
// frmO2Correction: the modal O2 zero correction of the multi-sensor board.
// It measures channel 5 every second, and while stopped computes the new O2
// zero from the concentration typed, the last live signal and the zero and
// span signal the multi-sensor window shows (Text3(5), Text7(5)), asks, and
// writes cell 345 bytes 0..2 with a read-back. Logic in boards/multiboard.h.

#include "link/cyclicreading.h"

#include <QDialog>
#include <QTimer>

class QCloseEvent;

namespace vx::boards {

class frmO2Correction : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTikPomiaru = 1000;

    explicit frmO2Correction(QWidget* rodzic = nullptr);
    ~frmO2Correction() override;

    void Form_Load();
    void Timer1_Timer();
    void Command4_Click();
    void UstalAktywnoscWFormie();
    void OdczytCykliczny();
    void OKButton_Click();
    void CancelButton_Click();

    QTimer* Timer1() const { return m_timer; }
    bool pracuje() const { return m_praca > 0 || m_odczyt; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void Zbuduj();
    void Zatrzymaj();
    // Closing refused while an exchange waits; otherwise measuring stops and
    // the busy flag this dialog raised comes down.
    bool MoznaZamknac();

    QTimer* m_timer = nullptr;
    int m_praca = 0;
    bool m_odczyt = false;
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajGdyMierzy(); }, [this] { return m_timer->isActive(); },
                                   [this] { Command4_Click(); }};
    // The tick the board window's reading under this dialog took, run once after it.
    link::ZaleglyTik m_zalegly{[this] { return m_timer; }};
    void ZatrzymajGdyMierzy();
};

// A new dialog, loaded (measuring), named "frmO2Correction".
QWidget* UtworzFrmO2Correction(QWidget* rodzic = nullptr);

} // namespace vx::boards
