#pragma once
// The editing rules of the newer board's pressure dialog (frmPressAtm_vx2)
// as plain data: which boxes take input in which mode, the check boxes of the
// rows and columns, the red box remembered for Catch, the test of a box when
// it is left and the two Catch buttons. The window copies its controls in,
// runs a handler and shows the result; nothing here talks to the board.

#include "compensation/pressurevx.h"

#include <QString>

#include <array>

namespace vx::compensation {

enum class KolorPola { Czarny, Czerwony, Niebieski };

struct PoleWidoku {
    QString tekst;
    bool wlaczone = true;
    KolorPola kolor = KolorPola::Czarny;
};

struct WidokCisnienia {
    // The state the dialog holds.
    bool TrybJednopunktowy = false;
    bool TrybFabryczny = false;
    int d = 0; // decimals of the result
    TabelaCisnienia tabela;
    // Cells of `tabela` not read from the board (the dialog starts with all
    // of them): their boxes show no value of `tabela`, a missing reply is no
    // value.
    std::vector<int> nieznane;
    int WybranyOdczyt = -1;
    int WybraneCisnienie = -1;

    // Enabling set by the mode.
    bool Frame9 = true, Label12 = true, lblJedn = true, Command3 = true;
    bool Frame1 = true, Label2 = true, Command1 = true, Text2Wlaczone = true;
    std::array<bool, kWymiarTabeliCisnienia> Label3{true, true, true, true, true};
    std::array<bool, kWymiarTabeliCisnienia> cbRefGasOnOffWlaczone{true, true, true, true, true};
    std::array<bool, kWymiarTabeliCisnienia> Check2Wlaczone{true, true, true, true, true};

    // The controls.
    std::array<bool, kWymiarTabeliCisnienia> cbRefGasOnOff{};
    std::array<bool, kWymiarTabeliCisnienia> Check2{};
    std::array<PoleWidoku, kWymiarTabeliCisnienia> txtRef;
    std::array<PoleWidoku, kWymiarTabeliCisnienia> txtPress;
    std::array<PoleWidoku, kLiczbaOdczytowCisnienia> txtSignal1;
    QString Text1;  // live pressure
    QString Text10; // live result
    QString Text2;  // one-point pressure

    // The held table into the boxes and check boxes (no enabling).
    void PokazTabele();
    // Blue marks of falling readings.
    void OznaczSpadajace(const std::vector<int>& indeksy);

    void UstalAktywnoscTrybu();
    void cbRefGasOnOff_Click(int j);
    void Check2_Click(int i);
    void txtPress_GotFocus(int i);
    void txtSignal1_GotFocus(int k);
    // Only selects the text (the window's part); colours stay.
    void txtRef_GotFocus(int) {}
    void txtPress_LostFocus(int i);
    void txtRef_LostFocus(int j);
    void txtSignal1_LostFocus(int k);
    void Command3_Click();
    void Command1_Click();

    // The typed table for Save.
    PolaTabeliCisnienia Pola() const;
    // The readings lower than the one above them (SpadajaceOdczyty), among
    // readings the board gave only: an unread box compares with nothing.
    std::vector<int> SpadajaceZnane() const;

private:
    bool Znana(int komorka) const;
    void UstawOdczytWiersza(int i, int j);
    void Poczernij();
};

} // namespace vx::compensation
