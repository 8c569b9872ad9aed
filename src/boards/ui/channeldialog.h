#pragma once
// frmTypElch: the modal settings dialog of one toxic channel (gas, range,
// unit, decimal point, zero shift, corrections) of the electrochemical board
// (channels 0..5, opener "frmSensElch") and the multi-sensor board (Tox0 = 6,
// Tox1 = 7, opener "frmSensMulti"). Logic in boards/channeldialog.h.
//
// How a board window opens it: gNazwaFormyWywolujacej := its name, then
// OtworzDialog("frmTypElch", "CmdTypGazu(<ch>)"); the registered opener takes
// the channel from the command's index and prepares the dialog as that
// opener's layout wants (PrzygotujDlaElch / PrzygotujDlaMulti, from the
// memory copies in boards/state.h), shows it modally, and Save writes the
// results back into the opener's controls by name (Text1(ch); on the
// multi-sensor board also Text4(ch), Text5(ch), Text6(ch), Text6(ch - 6)).
// A window may instead make the dialog itself and call these in turn.

#include <QDialog>

#include <array>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vx::boards {

class frmTypElch : public QDialog {
    Q_OBJECT

public:
    explicit frmTypElch(QWidget* rodzic = nullptr);

    void Form_Load();
    void UstawTekstyJezyka();

    // The channel as text, as the opener sets it.
    QString Tag;
    int Kanal() const;

    // Selects Option1(indeks) (9 = "---", 36 = "HF"); -1 clears the choice.
    void WybierzGaz(int indeks);
    // The selected option; -1 when none is.
    int WybranyGaz() const;
    void UstawJednostke(quint8 kod);
    void UstawDP(quint8 kod);

    // Reads the channel's type/unit/DP, range, zero shift and CO correction
    // from the board into the controls; stops at the first exchange without a
    // reply (the controls not read keep their text). True when all came.
    bool CzytajNastawySensElch();
    void UstalPolaKorekcji();

    // The openers' preparation (channel, gas option, caption, boxes).
    void PrzygotujDlaElch(int kanal);
    void PrzygotujDlaMulti(int kanal);

    void OKButton_Click();
    void CancelButton_Click();
    void Option1_Click();

    void reject() override;

private:
    QRadioButton* Opcja(int indeks) const;
    // `zapisany`: every setting verified; a failed save leaves the dialog's
    // own boxes as typed.
    void WpiszDoOpenera(bool zapisany);

    QButtonGroup* m_gazy = nullptr;
    QComboBox* m_combo1 = nullptr;
    bool m_zapis = false;
};

// A new dialog, loaded, named "frmTypElch".
QWidget* UtworzFrmTypElch(QWidget* rodzic = nullptr);

} // namespace vx::boards
