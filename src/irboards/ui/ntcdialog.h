#pragma once
// NTC channel calibration of both IR generations: frmSensIRNTCCalib (older
// board, channel 9, fixed texts) and frmSensIRNTCCalib_vx2 (newer board,
// NTC1 = channel 2 and NTC2 = channel 3, language texts, sensor type and
// defaults). Each shows the stored reference, measures every 2 s from its
// load and calibrates a channel at a typed reference resistance while
// measuring is stopped. The logic lives in irboards/ntccalib.h.

#include "irboards/ntccalib.h"
#include "link/cyclicreading.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class QLineEdit;
class QPushButton;

namespace vx::irboards {

class OknoKalibracjiNTC : public QDialog {
    Q_OBJECT
public:
    // The load: captions (newer form), settings read and shown, measuring
    // started and one reading at once. The opener runs it before showing.
    void Form_Load();

    void CzytajNastawyIRNTC();
    void WypelnijForme();
    void UstalAktywnoscWFormie();
    // One reading step; does nothing while one runs or another exchange waits.
    void OdczytCykliczny();

    void Timer1_Timer();
    void Command2_Click();            // start / stop measuring
    void OKButton_Click(int i);       // calibrate channel i (older form: 0)
    void Command1_Click(int i);       // newer form: defaults of NTC i (1, 2)
    void Command3_Click(int k);       // newer form: sensor type of NTC k + 1
    void CancelButton_Click();

    QTimer* Timer1() const { return m_timer; }
    // Measuring off as Command2 turns it off; nothing when it is not on.
    void ZatrzymajPomiar();
    const NastawyNTC& Nastawy(int i) const { return m_kanaly.at(std::size_t(Pozycja(i))).nastawy; }
    bool pracuje() const { return m_praca > 0; }

    void reject() override; // Esc: stop while measuring, else close
    void done(int wynik) override;

protected:
    OknoKalibracjiNTC(bool nowsza, QWidget* rodzic);
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    class Praca;
    friend class Praca;

    struct Kanal {
        KanalNTC kanal;
        int indeks = 0; // control index (older form: none)
        NastawyNTC nastawy;
        QLineEdit* text[6]{}; // Text1..Text5
        QPushButton* ok = nullptr;
        QPushButton* domyslne = nullptr;
        QPushButton* typ = nullptr;
    };

    void Zbuduj();
    void UstawTekstyJezyka();
    int Pozycja(int indeks) const;
    void Odswiez();
    void PokazBraki(const BrakiNTC& braki, const QString& tytul);
    QString Nazwa(const QString& podstawa, int indeks) const;

    bool m_nowsza = false;
    std::vector<Kanal> m_kanaly;
    QTimer* m_timer = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_anuluj = nullptr;
    int m_praca = 0;
    bool m_odczyt = false;
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return m_timer->isActive(); },
                                   [this] { Command2_Click(); }};
};

class frmSensIRNTCCalib : public OknoKalibracjiNTC {
    Q_OBJECT
public:
    explicit frmSensIRNTCCalib(QWidget* rodzic = nullptr);
};

class frmSensIRNTCCalib_vx2 : public OknoKalibracjiNTC {
    Q_OBJECT
public:
    explicit frmSensIRNTCCalib_vx2(QWidget* rodzic = nullptr);
};

// New forms, loaded; the caller shows them.
QWidget* UtworzFrmSensIRNTCCalib(QWidget* rodzic = nullptr);
QWidget* UtworzFrmSensIRNTCCalibVx2(QWidget* rodzic = nullptr);

} // namespace vx::irboards
