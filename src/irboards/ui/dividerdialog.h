#pragma once
// FrmDividerIR: divider, two rounders, unit and decimal point of an IR
// board. It preselects the board's values, writes a complete choice one
// setting after the other with a read-back after each and puts what was read
// back into the calling window's fields (gFormaWywolujaca): Text7, Text8,
// Text8a, Text15, Text11, and on a unit change lblJedn(1) and txtStezenie(1).

#include "irboards/irparams.h"

#include "core/ui/writedialog.h"

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace vx::irboards {

class FrmDividerIR : public core::DialogZapisu {
    Q_OBJECT
public:
    explicit FrmDividerIR(QWidget* rodzic = nullptr);

    void OKButton_Click();     // save
    void CancelButton_Click(); // close without writing

    // Option1 divider, Option2 rounder, Option4 rounder1, Option3 decimal
    // point, Option5 unit.
    QRadioButton* Opcja(int grupa, int indeks) const;
    WyborDzielnika Wybor() const;

private:
    QButtonGroup* Grupa(int grupa) const;
    void PokazOdczytane(UstawienieDzielnika u);

    std::vector<QButtonGroup*> m_grupy; // index = the number of OptionN
};

QWidget* UtworzFrmDividerIR(QWidget* rodzic = nullptr);

} // namespace vx::irboards
