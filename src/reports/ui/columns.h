#pragma once
// frmColumns: ticks which of the 71 report-table columns the report grid
// shows. OK applies the boxes to gWidoczneKolumny; Cancel and the close box
// leave the flags as they were, at every showing.

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vx::reports {

class frmColumns : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLiczbaPol = 71;

    explicit frmColumns(QWidget* rodzic = nullptr);

    // Event handlers.
    void Form_Load();
    void Command1_Click(); // all on
    void Command2_Click(); // all off
    void Command3_Click(); // default: columns 0..15
    void OKButton_Click();
    void CancelButton_Click();

    QCheckBox* Check1(int i) const { return m_check1[static_cast<size_t>(i)]; }
    bool Anulowano() const { return m_anulowano; }

    void done(int wynik) override;

private:
    void UstawTekstyJezyka();

    std::array<QCheckBox*, kLiczbaPol> m_check1{};
    QGroupBox* m_frame1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    // Cancel until OK is pressed in this showing.
    bool m_anulowano = true;
};

} // namespace vx::reports
