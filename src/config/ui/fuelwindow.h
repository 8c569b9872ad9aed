#pragma once
// frmFuel: the fuels table in a grid beside the analyzer's four user-fuel
// slots, an edit panel for the selected fuel and the commands that add,
// delete and assign fuels and read and send the slots.

#include "config/fueltable.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vx::config {

class frmFuel : public QWidget {
    Q_OBJECT
public:
    explicit frmFuel(QWidget* rodzic = nullptr);
    ~frmFuel() override;

    // False when the table cannot be opened: its message was shown and the
    // window is to be closed.
    bool Form_Load();

    // Handlers, public so the tests drive them as the user would.
    void UstawTekstyJezyka();
    void WypelnijSiatke();
    // The database's failure of the comparison, if any (the refresh goes on).
    WynikBazyPaliw PokazPaliwaAnalizatora();
    void KolorujWiersze();
    void DopasujKolumny(const std::vector<int>& kolumny);
    void MSFlexGrid1_SelChange();
    void MSFlexGrid1_DblClick();
    void Command5_Click();
    void UstawTrybEdycji();
    void Command6_Click();
    void chkFUEL_BITS_Click();
    void txtFuelName_Validate();
    void Command8_Click();
    void Command9_Click();
    void Command4_Click(int slot);
    void Command1_Click();
    void Command2_Click();
    void Form_Unload();

    // Selects grid rows od..do (whole rows); the current row is `doWiersza`.
    void ZaznaczWiersze(int odWiersza, int doWiersza);

    bool TrybEdycji() const { return m_edycja; }
    bool Transfer() const { return m_transfer; }
    // Position of the current record (grid row - 2), -1 when none.
    int BiezacyRekord() const { return m_biezacy; }
    const std::vector<RekordPaliwaBazy>& Rekordy() const { return m_rekordy; }
    QTableWidget* MSFlexGrid1() const { return m_siatka; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void Zbuduj();
    void OdswiezDane();          // Data1: the records read again
    void UstawNaglowki();        // the captions and units of the heading rows
    void PokazBiezacy();         // the current record in the edit panel
    void UstawBiezacy(int pozycja);
    bool ZapiszBiezacy();        // the edit panel stored; false on a refusal
    void UstawSlotyWidoczne();
    void ZakonczEdycje();        // edit mode off, the edit stored, no refresh
    int WierszNumeru(int nr) const;
    int KoniecZaznaczenia() const;
    void Sygnal();
    void PokazBladBazy(const WynikBazyPaliw& w);

    QTableWidget* m_siatka = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_label1 = nullptr;  // the fuel number
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_label14 = nullptr; // unit of the heating value
    QLabel* m_label19 = nullptr;
    QLineEdit* m_txtFuelName = nullptr;
    std::array<QLineEdit*, kLiczbaLiczbPaliwa> m_liczby{}; // txtCO2_MAX .. txtFuelETABonus
    QCheckBox* m_chkFUEL_BITS = nullptr;
    QPushButton* m_command5 = nullptr;
    std::array<QLabel*, kLiczbaPaliw> m_label20{};
    std::array<QLineEdit*, kLiczbaPaliw> m_text1{};
    std::array<QLineEdit*, kLiczbaPaliw> m_text2{};
    std::array<QPushButton*, kLiczbaPaliw> m_command4{};
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command6 = nullptr;
    QPushButton* m_command8 = nullptr;
    QPushButton* m_command9 = nullptr;

    std::vector<RekordPaliwaBazy> m_rekordy;
    int m_biezacy = -1;
    bool m_edycja = false;
    bool m_transfer = false;
    bool m_zaladowane = false;
    // Pixel width of each column fitted to its content at opening (0: none).
    std::array<int, kLiczbaKolumnPaliw> m_szerokosciDopasowane{};
    bool m_wypelnianie = false;
};

// The factory the main window's registry uses: nullptr when the window
// closed itself while opening (the table could not be opened).
QWidget* UtworzFrmFuel(QWidget* rodzic);

} // namespace vx::config
