#pragma once
// frmAnaOutUser: the 16 outputs of the analog-output board, the current ones
// on SSTab1 and the voltage ones on SSTab2: source, Min, Max, range, purge
// and error behaviour, and (in service mode) the calibration words with the
// board's test order. The data and transfers are in config/anaout.h.

#include "config/anaout.h"
#include "core/codes.h"
#include "core/ui/widgetutils.h"
#include "link/cyclicreading.h"
#include "link/orders.h"

#include <QPushButton>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace vx::config {

class frmAnaOutUser : public QWidget {
    Q_OBJECT
public:
    explicit frmAnaOutUser(QWidget* rodzic = nullptr);
    ~frmAnaOutUser() override;

    // Handlers, public so the tests drive them as the user would.
    void Form_Load();
    void Command1_Click();
    void Command3_Click();
    void CancelButton_Click();
    void Combo1_Click(int n);
    void chkVent_MouseUp(int n, int wybor);
    void chkErr_MouseUp(int n, int wybor);
    void Command6_Click(int n);
    // A step of the up-down: the value into the test value's box, and the test sent.
    void UpDown1_Change(int n);
    // A value typed into the up-down: into the test value's box only.
    void UpDown1_Wpisany(int n);
    void Text5_Change(int n);
    void Command7_Click(int n);
    void Command8_Click(int n);
    void Check2_MouseUp();
    void BlokujKontrolki();
    void PokazWszystko();
    void WypelnijListyZrodel();
    void UstawTekstyJezyka();

    const DaneAnaOut& dane() const { return m_dane; }
    // The last read reached everything (availability included): only then
    // may the window's values be saved.
    bool odczytKompletny() const { return m_kompletny; }
    bool pracuje() const { return m_praca > 0; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    // The slot this window was opened for stays the selected one while it lives.
    link::TrzymanySlot m_slot;
    class Transfer;
    void zbuduj();
    QWidget* panelKanalu(int n);
    // The whole read into a copy, quiet; the window's table changes only when
    // all of it came. `bledy`: the link's trouble of the read.
    bool czytaj(link::ZebraneBledy* bledy = nullptr);
    // Refresh: a failed read keeps every box and says so in one box.
    void odswiezZAnalizatora();
    void odswiezGlowne();
    void beep();
    std::array<WejscieKanalu, kLiczbaWyjsc> wejscie() const;
    QLineEdit* pole(const BladPola& b) const;

    DaneAnaOut m_dane;
    QList<PozycjaZrodla> m_lista;
    bool m_kompletny = false;
    bool m_serwis = false;
    bool m_budowanie = false;
    int m_praca = 0;              // own exchanges running (the close is refused)
    bool m_zajetyPodniesiony = false;
    // After a connect anew: the board at the slot read again, or, when
    // another kind or none is there, every command off but Close.
    link::PlytaOkna m_plyta{link::AdresModulu(),
                            [](int typ) { return core::TypDlaOkna(QStringLiteral("frmAnaOutUser"), typ); },
                            [this] { odswiezZAnalizatora(); },
                            [this](bool obca) { core::WylaczOproczZamkniecia(this, CancelButton, obca); }};

    QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *CancelButton = nullptr;

    template <class T>
    using Tablica = std::array<T*, kLiczbaWyjsc>;
    Tablica<QGroupBox> Frame1{}, Frame3{}, Frame4{}, frmUserAnaOut1{};
    Tablica<QLabel> Label5{}, lbl2{}, Label3{}, lbl4{}, Label4{}, lbl3{}, LabelType{}, Label1{}, Label2{};
    Tablica<QComboBox> Combo1{};
    Tablica<QLineEdit> Text3{}, Text4{}, Text1{}, Text2{}, Text5{};
    Tablica<QCheckBox> Check1{}, chkVent0{}, chkVent1{}, chkVent2{}, chkVent3{}, chkErr0{}, chkErr1{};
    Tablica<QSpinBox> UpDown1{};
    Tablica<QPushButton> Command6{}, Command7{}, Command8{};
};

// The window as the main window's registry makes it (a child window).
QWidget* UtworzFrmAnaOutUser(QWidget* rodzic);

} // namespace vx::config
