#pragma once
// FrmAVRTimeIR: the modal averaging-time dialog of every board window. The
// opener puts its window name into gNazwaFormyWywolujacej and opens it by
// name; the lists' lengths depend on that name, Save writes the ten times
// (verified) and refreshes the opener's fields by name. Logic in
// boards/avrtime.h.

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace vx::boards {

class FrmAVRTimeIR : public QDialog {
    Q_OBJECT

public:
    explicit FrmAVRTimeIR(QWidget* rodzic = nullptr);

    void Form_Load();
    void UstawTekstyJezyka();
    void OKButton_Click();
    void CancelButton_Click();

    void reject() override;

private:
    std::array<QComboBox*, 10> m_combo1{};
    std::array<QLabel*, 10> m_label1{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    bool m_zapis = false;
};

// A new dialog, loaded, named "FrmAVRTimeIR".
QWidget* UtworzFrmAVRTimeIR(QWidget* rodzic = nullptr);

} // namespace vx::boards
