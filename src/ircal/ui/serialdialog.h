#pragma once
// frmSerialIR: the serial number of the selected module (cell 3), for six
// board windows. The caller's window name (gNazwaFormyWywolujacej) picks its
// serial box from a fixed table; the dialog starts from that box's text and
// writes the number read back into it after a verified save.

#include "core/ui/writedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::ircal {

class frmSerialIR : public core::DialogZapisu {
    Q_OBJECT
public:
    explicit frmSerialIR(QWidget* rodzic = nullptr);

    void Command2_Click(); // save
    void Command1_Click(); // cancel

private:
    void UstawTekstyJezyka();

    QLineEdit* m_text1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

QWidget* UtworzFrmSerialIR(QWidget* rodzic = nullptr);

} // namespace vx::ircal
