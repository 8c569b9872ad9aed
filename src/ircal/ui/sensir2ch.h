#pragma once
// frmSensIR2ch: the window of the older two-channel IR board. It shows the
// board's settings, reads its live signals every 2 s (optionally recording
// them), zeroes it, removes the zero, writes the three corrections, holds the
// calibration points with their capture and opens the board's dialogs by
// name. The logic lives in ircal/boardops.h; the window reads its controls,
// calls it and shows the results. Every control has the name the dialogs
// look it up by ("Text4", "Text9(0)", "txtStezenie(1)", "Label16").

#include "core/codes.h"
#include "ircal/boardops.h"
#include "ircal/calflow.h"
#include "link/cyclicreading.h"
#include "link/orders.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShortcut;

namespace vx::ircal {

class frmSensIR2ch : public QWidget, public OknoKalibracjiIR {
    Q_OBJECT
    // The stored atmospheric pressure in 0.1 hPa, for the pressure dialog.
    Q_PROPERTY(float CisnienieAtm READ CisnienieAtm WRITE UstawCisnienieAtm)

public:
    explicit frmSensIR2ch(QWidget* rodzic = nullptr);
    ~frmSensIR2ch() override;

    // The load: captions, calibration arrays cleared, the settings shown and
    // measuring started. The opener runs it before the window is shown.
    void Form_Load();

    void UstawTekstyJezyka();
    void WyswietlNastawyIR();
    void UstalAktywnoscWFormie() override;
    // One reading; does nothing while one runs.
    void OdczytCykliczny();
    void ZapiszPomiarDoPliku(const QString& x1, const QString& x2, const QString& stezenie, const QString& jednostka,
                             const QString& temperatura);
    // Removal of the zero of a channel with its busy handling; true when every
    // order got its reply.
    bool UsuwajZerowanie(quint8 kanal);

    float CisnienieAtm() const;
    void UstawCisnienieAtm(float wartosc);

    // Handlers.
    void Timer1_Timer();
    void Command1_Click();  // close
    void Command2_Click();  // hypothetical test data
    void Command3_Click();  // read the active points stored in the board
    void Command4_Click();  // CALIBRATE
    void Command5_Click();  // removal of the zero
    void Command6_Click();  // range
    void Command7_Click();  // start / stop measuring
    void Command8_Click();  // CH4 correction
    void Command9_Click();  // gas type
    void Command10_Click(); // divider, rounders, unit, decimal point
    void Command11_Click(); // zeroing
    void Command12_Click(); // averaging times
    void Command13_Click(); // CO2 correction
    void Command14_Click(); // read the factory points stored in the board
    void Command15_Click(); // O2 correction
    void Command16_Click(); // serial number
    void Command17_Click(); // zero shift
    void Command18_Click(); // chart
    void Command19_Click(); // NTC calibration
    void Command20_Click(); // thermal drift
    void Command21_Click(); // atmospheric pressure
    void cmdKalibruj_Click(int indeks);
    void Check2_Click(int indeks);
    void chkZapis_Click();

    QTimer* Timer1() const { return m_timer; }
    // Measuring off as Command7 turns it off; nothing when it is not on.
    void ZatrzymajPomiar();
    // True while a handler of this window runs exchanges or has a dialog open.
    bool pracuje() const { return m_praca > 0; }
    // What the calibration flow needs of the window.
    WierszePunktow Wiersze() const override;
    void UstawWiersze(const WierszePunktow& wiersze) override;
    void Zaznacz(const Fokus& fokus) override;
    Metoda MetodaAproksymacji() const override;
    QString TekstZakresu() const override;
    QString NumerSeryjny() const override;
    QString NazwaGazu() const override;
    void OdswiezWykres(const QList<int>& pola = {}) override;
    void PokazWykres(const QList<int>& pola = {}) override;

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
    void PokazLiczbePunktow();
    QString TekstPola(const char* nazwa) const;
    void ZmienKorekcje(Korekcja k);
    // Opens a dialog by its window name through the main window's registry,
    // modally; false when none is registered under that name.
    bool OtworzDialog(const QString& nazwa, const QString& polecenie);

    QTimer* m_timer = nullptr;
    QShortcut* m_esc = nullptr;
    QLabel* m_lblVersion = nullptr;
    QCheckBox* m_chkZapis = nullptr;
    std::array<QPushButton*, 22> m_command{};        // Command1..Command21
    std::array<QCheckBox*, 12> m_check2{};           // Check2(1..11)
    std::array<QLineEdit*, 12> m_txtStezenie{};      // txtStezenie(1..11)
    std::array<QLineEdit*, 12> m_text2{};            // Text2(1..11)
    std::array<QLineEdit*, 12> m_text21{};           // Text21(1..11)
    std::array<QPushButton*, 12> m_cmdKalibruj{};    // cmdKalibruj(1..11)
    std::array<QRadioButton*, 2> m_option2{};        // Option2(0), Option2(1)
    QButtonGroup* m_metoda = nullptr;
    QLabel* m_label13 = nullptr;

    PoprzednieSygnaly m_poprzednie;
    int m_praca = 0;
    bool m_odczyt = false;    // a reading runs
    bool m_przerwij = false;  // measuring was stopped during a reading
    bool m_polozenie = false; // the stored position was applied
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajPomiar(); }, [this] { return m_timer->isActive(); },
                                   [this] { Command7_Click(); }};
    // After a connect anew: the board at the slot read again (the points
    // captured from the board before are dropped), or, when another kind or
    // none is there, measuring and every command off but Close.
    bool m_obcaPlyta = false;
    link::PlytaOkna m_plyta{link::AdresModulu(),
                            [](int typ) { return core::TypDlaOkna(QStringLiteral("frmSensIR2ch"), typ); },
                            [this] { CzytajPonownie(); }, [this](bool obca) { UstawObcaPlyte(obca); }, &m_pomiar};
    void CzytajPonownie();
    void UstawObcaPlyte(bool obca);
};

// A new window, loaded (object name "frmSensIR2ch"); the caller shows it.
QWidget* UtworzFrmSensIR2ch(QWidget* rodzic = nullptr);

} // namespace vx::ircal
