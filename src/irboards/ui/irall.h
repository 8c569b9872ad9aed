#pragma once
// frmSensIRAll: the live values of every IR gas board at once (one row per
// gas), three temperatures of the multi-sensor board and the CPU's heater
// data, read every 2 s and optionally recorded into Recording.csv. It only
// reads; each board is addressed by its own address from the module table.

#include "irboards/irall.h"
#include "link/cyclicreading.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;

namespace vx::irboards {

class frmSensIRAll : public QWidget {
    Q_OBJECT
public:
    explicit frmSensIRAll(QWidget* rodzic = nullptr);
    ~frmSensIRAll() override;

    void Form_Load();
    void UstawTekstyJezyka();
    void UstalTabUnitDP();
    void UstalPozycjeTabUnitDP(quint8 adres, int wiersz);
    // One reading pass (OdczytajPrzebiegIR, rows shown as they are read); a
    // tick that falls due while one runs is dropped.
    void OdczytCykliczny();
    void UstalAktywnoscWFormie();
    void ZapiszPomiarDoPliku();

    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Check1_Click();

    QTimer* Timer1() const { return m_timer; }
    // Measuring off as Command2 turns it off; nothing when it is not on.
    void ZatrzymajPomiar();
    bool pracuje() const { return m_praca; }
    // Unit and decimal-point bytes of each row's board from the start-up pass
    // (kept; the rows show whole numbers in ppm).
    const std::array<std::optional<JednostkaDP>, kLiczbaWierszyIR>& TabUnitDP() const { return m_tabUnitDP; }
    int LicznikZapisu = 0;
    double TempPrim = 0;
    quint8 Grzalka = 0;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void Zbuduj();
    void Odswiez();
    void Status(const QString& tekst);
    void Form_Unload();

    QTimer* m_timer = nullptr;
    QShortcut* m_esc = nullptr;
    std::array<QLineEdit*, kLiczbaWierszyIR> m_text1{}, m_text3{}, m_text30{}, m_text10{};
    std::array<QLabel*, kLiczbaWierszyIR> m_label6{};
    std::array<QLineEdit*, 3> m_text2{};
    QLineEdit* m_text4 = nullptr; // Tprim
    QLineEdit* m_text5 = nullptr; // heater
    QLineEdit* m_text6 = nullptr; // delta
    QLineEdit* m_text7 = nullptr; // target
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QCheckBox* m_check3 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_label7 = nullptr;
    QLabel* m_label12 = nullptr;
    QLabel* m_label13 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;

    std::array<std::optional<JednostkaDP>, kLiczbaWierszyIR> m_tabUnitDP{};
    std::optional<ObszarGrzaniaCPU> m_grzanie; // the last heater read
    bool m_praca = false;
    // The last pass asked boards and none gave a usable reply.
    bool m_bezOdpowiedziPlyt = false;
    bool m_zamkniete = false;
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return m_timer->isActive(); },
                                   [this] { Command2_Click(); }};
    // After a connect anew the rows' boards are those of the analyzer found:
    // their units are read again before measuring resumes.
    link::PlytaOkna m_plyty{link::kBrakAdresu, {}, [this] { UstalTabUnitDP(); }, {}, &m_pomiar};
};

// A new window, loaded (object name "frmSensIRAll"); the caller shows it.
QWidget* UtworzFrmSensIRAll(QWidget* rodzic = nullptr);

} // namespace vx::irboards
