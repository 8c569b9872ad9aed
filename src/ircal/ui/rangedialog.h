#pragma once
// frmZakresIR: the measuring range of an IR board. It offers the fifteen
// ranges, asks, writes the step into cell 14, applies it, reads it back and
// puts the value read back into the calling window's Text4 and Text5
// (gFormaWywolujaca).

#include "core/ui/writedialog.h"

#include <array>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace vx::ircal {

class frmZakresIR : public core::DialogZapisu {
    Q_OBJECT
public:
    explicit frmZakresIR(QWidget* rodzic = nullptr);

    void Command1_Click(); // save
    void Command2_Click(); // close without saving
    QRadioButton* Option1(int indeks) const;

private:
    void UstawTekstyJezyka();

    std::array<QRadioButton*, 15> m_option1{};
    QButtonGroup* m_grupa = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

QWidget* UtworzFrmZakresIR(QWidget* rodzic = nullptr);

} // namespace vx::ircal
