#pragma once
// frmZeroShift: the zero shift (cell 60) and the zero gas (cell 264) of an IR
// board. It checks the entries, writes both cells, reads each back and puts
// the values read back into the calling window's txtZeroShift, Label16 and
// txtZeroGas (gFormaWywolujaca). A value read back that differs keeps it open.

#include "core/ui/writedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::ircal {

class frmZeroShift : public core::DialogZapisu {
    Q_OBJECT
public:
    explicit frmZeroShift(QWidget* rodzic = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

private:
    void UstawTekstyJezyka();

    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
};

QWidget* UtworzFrmZeroShift(QWidget* rodzic = nullptr);

} // namespace vx::ircal
