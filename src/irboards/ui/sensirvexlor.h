#pragma once
// frmSensIR2ch_vexlor: the window of the newer two-channel IR board (types
// 23 and 24). It shows the board's settings, reads its six channels, lamp
// amplitudes and heater thermostat every 2 s (optionally into
// Recording.csv) and holds the calibration points. The logic lives in
// irboards/sensirvexlor.h. Every control has the name the dialogs look it
// up by ("Text6", "Text9(0)", "txtStezenie(1)", "lblJedn(1)", "Label6").

#include "core/codes.h"
#include "irboards/irwriters.h"
#include "irboards/sensirvexlor.h"
#include "ircal/moduleengine.h"
#include "link/cyclicreading.h"
#include "link/orders.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QShortcut;

namespace vx::irboards {

class frmSensIR2ch_vexlor : public QWidget, public ircal::OknoModuluIR {
    Q_OBJECT

public:
    explicit frmSensIR2ch_vexlor(QWidget* rodzic = nullptr);
    ~frmSensIR2ch_vexlor() override;

    // The load: captions, the empty order, the model cleared, the settings
    // shown and measuring started. The opener runs it before showing.
    void Form_Load();
    void UstawTekstyJezyka();
    void WyswietlNastawyIR();
    void UstalAktywnoscWFormie();
    void KasujTabliceKalibracyjne();
    void WypelnijListeGazowKalibracyjnych();

    // One reading step; does nothing while one runs.
    void OdczytCykliczny();
    // Order 17, area 3: six thermostat bytes from `adres`; nullopt without a reply.
    std::optional<BajtyOdpowiedzi> CzytajTermostat(int adres);
    void ZapiszPomiarDoPliku(const QString& x1, const QString& x2, const QString& stezenie, const QString& jednostka,
                             const QString& temperatura);

    void Timer1_Timer();
    void Command1_Click(); // close
    void Command7_Click(); // start / stop measuring
    void chkZapis_Click();

    // Settings writers.
    void Command13_Click(); // CO2 correction
    void Command8_Click();  // CH4 correction
    void Command15_Click(); // O2 correction
    void Command21_Click(); // potentiometers
    void Command22_Click(int indeks); // amplitude 0 or 1
    void Command23_Click(); // lamp DAC
    void Command26_Click(); // lamp frequency
    void Command27_Click(); // pulse width
    void cbCalibGasList_Click();
    void Command11_Click(); // zeroing
    void Command5_Click();  // removal of the zero
    void Command24_Click(); // calibration date
    void Command6_Click();  // range dialog, measuring paused

    // Calibration-point screen.
    void cmdKalibruj_Click(int indeks); // capture
    void Check2_Click(int indeks);
    void Command3_Click();  // read the active points
    void Command14_Click(); // read the factory points
    void Command4_Click();  // CALIBRATE
    void Command2_Click();  // hypothetical data
    void Command18_Click(); // chart
    void CzytajPunkty(bool fabryczne);
    void SensorCalibration();
    void PodstawDigs();

    // What the module engine needs of the window.
    QString NumerSeryjny() const override;
    QString NazwaGazu() const override;
    QString TekstZakresu() const override;
    void UstawTekstCisnienia(const QString& tekst) override;
    void UstawWiersze(const ircal::WierszePunktow& wiersze) override;
    void Zaznacz(const ircal::Fokus& fokus) override;
    void PokazBlad(const QString& procedura, const core::Blad& blad) override;
    void OdswiezWykres(const QList<int>& pola = {}) override;
    void PokazWykres(const QList<int>& pola = {}) override;
    ircal::WierszePunktow Wiersze() const;

    // Delay ticks of the potentiometer writer's wait (1000 = 50 s).
    int TikiPotencjometrow = 1000;
    // The potentiometer writer waits for the board: every command is off.
    bool blokada() const { return m_blokada; }

    QTimer* Timer1() const { return m_timer; }
    // Measuring off as Command7 turns it off; nothing when it is not on.
    void ZatrzymajPomiar();
    // True while a handler of this window runs exchanges or its reading.
    bool pracuje() const { return m_praca > 0 || m_odczyt; }
    // The slot holds another kind of board than this window's, or none.
    bool obcaPlyta() const { return m_obcaPlyta; }

    // Ticks left before the amplifier cells are read again (the amplitude
    // writer starts it at ProgressBar1's maximum - 1).
    int LicznikOdczytuAmplitud = 0;
    bool WypelnianieListyGazow = false;
    int IndeksGazuKalibracyjnego = 0;
    const WartosciTermostatu& Termostat() const { return m_termostat; }

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    // The slot this window was opened for stays the selected one while it lives.
    link::TrzymanySlot m_slot;
    class Praca;
    friend class Praca;

    void Zbuduj();
    QWidget* Ramka();
    void Odswiez();
    void Status(const QString& tekst);
    void UstawTeksty(const TekstyKontrolek& teksty);
    QString TekstPola(const char* nazwa) const;
    void Ustaw(const char* nazwa, const QString& tekst);
    // The reading's parts; false when the step must end.
    bool Postep();
    bool LaczeUtracone();
    void PokazSygnal(const char* pole, const BajtyOdpowiedzi& b, int od, const char* etykieta,
                     std::optional<QString>* poprzedni, bool calkowite);
    void Kolor(const char* pole);
    bool OtworzDialog(const QString& nazwa, const QString& polecenie);
    void ZmienKorekcje(ircal::Korekcja k);
    // Writes the lamp setting from its box; on failure the box shows what the board holds.
    void ZapiszNastaweLampy(Nastawa n);
    void ZajetyPrzez(bool zajety);
    void PokazCisnienie();
    // The re-read that ends the amplitude wait: a difference is reported.
    void SprawdzCzekanaAmplitude(std::optional<qint32> a0, std::optional<qint32> a1);

    QTimer* m_timer = nullptr;
    QShortcut* m_esc = nullptr;
    QString m_przyciskEsc;
    QCheckBox* m_chkZapis = nullptr;
    QComboBox* m_gazy = nullptr;
    QProgressBar* m_barOnLine = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    std::array<QCheckBox*, 12> m_check2{};
    std::array<QLineEdit*, 12> m_txtStezenie{};
    std::array<QLineEdit*, 12> m_text2{};
    std::array<QLineEdit*, 12> m_text21{};

    std::optional<QString> m_poprzedniX1, m_poprzedniX2, m_poprzedniX1Norm;
    WartosciTermostatu m_termostat;
    int m_praca = 0;
    bool m_odczyt = false;
    bool m_blokada = false;    // potentiometer wait: every command off
    bool m_kalibracja = false; // CALIBRATE runs: Start/Stop off
    std::optional<CzekanaAmplituda> m_czekanaAmplituda;
    bool m_polozenie = false;
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return m_timer->isActive(); },
                                   [this] { Command7_Click(); }};
    // After a connect anew: the board at the slot read again (the points
    // captured from the board before are dropped), or, when another kind or
    // none is there, measuring and every command off but Close.
    bool m_obcaPlyta = false;
    link::PlytaOkna m_plyta{link::AdresModulu(),
                            [](int typ) { return core::TypDlaOkna(QStringLiteral("frmSensIR2ch_vexlor"), typ); },
                            [this] { CzytajPonownie(); }, [this](bool obca) { UstawObcaPlyte(obca); }, &m_pomiar};
    void CzytajPonownie();
    void UstawObcaPlyte(bool obca);
};

// A new window, loaded (object name "frmSensIR2ch_vexlor"); the caller shows it.
QWidget* UtworzFrmSensIR2chVexlor(QWidget* rodzic = nullptr);

} // namespace vx::irboards
