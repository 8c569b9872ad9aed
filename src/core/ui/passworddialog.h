#pragma once
// frmPassword: the service-mode password dialog. It hands back only the text
// confirmed with OK in the same showing, and keeps nothing afterwards: a
// password confirmed earlier can never count for a later, cancelled showing.

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace vx::core {

class frmPassword : public QDialog {
    Q_OBJECT

public:
    explicit frmPassword(QWidget* rodzic = nullptr);

    // Shows a new dialog modally; see Wykonaj().
    static std::optional<QString> Pokaz(QWidget* rodzic = nullptr);

    // Shows this dialog modally. The text confirmed with OK in this showing
    // (a wrong one after its message), or nullopt when it was cancelled or
    // closed.
    std::optional<QString> Wykonaj();

    QLineEdit* Text1() const { return m_text1; }
    QPushButton* OKButton() const { return m_ok; }
    QPushButton* Command1() const { return m_anuluj; }

private:
    void OKButton_Click();

    QLineEdit* m_text1 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    std::optional<QString> m_potwierdzone;
};

} // namespace vx::core
