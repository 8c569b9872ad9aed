#pragma once
// frmAbout: the about box, a separate window beside the main window. The
// caller puts the version line into it.

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace vx::core {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    // The one instance; the first access loads it.
    static frmAbout* Forma(QWidget* rodzic = nullptr);
    static frmAbout* Zaladowana();
    // The about command: loads it when needed, sets the version line and
    // shows it (not modal).
    static frmAbout* Pokaz(const QString& liniaWersji, QWidget* rodzic = nullptr);

    ~frmAbout() override;

    QLabel* Label1() const { return m_naglowek; }
    // Indices 0, 1, 2, 3 and 5; nullptr for any other.
    QLabel* Label2(int indeks) const;
    QLabel* Label3() const { return m_wersja; }
    QPushButton* OKButton() const { return m_zamknij; }

private:
    explicit frmAbout(QWidget* rodzic);

    QLabel* m_naglowek = nullptr;
    std::array<QLabel*, 6> m_moduly{};
    QLabel* m_wersja = nullptr;
    QPushButton* m_zamknij = nullptr;
};

} // namespace vx::core
