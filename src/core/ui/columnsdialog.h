#pragma once
// OknoKolumn: a modal dialog of column tick boxes (Check1(i) in Frame1) with
// All on (Command1), All off (Command2), Default (Command3), OK and Cancel.
// Each showing starts as Cancel: only OK stores the boxes in the window's
// flags; Cancel, Escape and the close box leave them as they were.

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vx::core {

class OknoKolumn : public QDialog {
    Q_OBJECT

public:
    // Event handlers.
    void Command1_Click(); // all on
    void Command2_Click(); // all off
    void Command3_Click(); // default: boxes 0 .. the window's last default one
    void OKButton_Click();
    void CancelButton_Click();

    int LiczbaPol() const { return static_cast<int>(m_check1.size()); }
    QCheckBox* Check1(int i) const { return m_check1[static_cast<size_t>(i)]; }
    QGroupBox* Frame1() const { return m_frame1; }
    QPushButton* Command1() const { return m_command1; }
    QPushButton* Command2() const { return m_command2; }
    QPushButton* Command3() const { return m_command3; }
    QPushButton* OKButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_anuluj; }
    bool Anulowano() const { return m_anulowano; }

    // Form_Unload for every way of closing.
    void done(int wynik) override;

protected:
    // A long list of boxes scrolls on a small screen.
    void showEvent(QShowEvent* zdarzenie) override;
    // `wKolumnie` boxes fill one column of the frame before the next begins.
    OknoKolumn(int liczbaPol, int wKolumnie, int ostatniDomyslny, QWidget* rodzic);

    // Starts the showing as Cancel and ticks the boxes as the flags stand.
    void ZaladujPola();
    // The flag behind box `i`, which OK stores.
    virtual bool& Flaga(int i) = 0;

private:
    std::vector<QCheckBox*> m_check1;
    QGroupBox* m_frame1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    int m_ostatniDomyslny = 0;
    bool m_anulowano = true; // until OK in this showing
};

} // namespace vx::core
