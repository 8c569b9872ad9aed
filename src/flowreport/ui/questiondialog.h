#pragma once
// frmReportOnFlowQuestion: the modal question the emission import shows
// before each file: the duct cross-section, and the analyzer's serial number
// for a file that carries none. The answer goes into flowreport::stan.

#include "flowreport/emissionimport.h"

#include <QDialog>

#include <functional>
#include <utility>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::flowreport {

class frmReportOnFlowQuestion : public QDialog {
    Q_OBJECT

public:
    explicit frmReportOnFlowQuestion(QWidget* rodzic = nullptr);

    void Form_Load();
    void UstawTekstyJezyka();
    // OK: the checks of SprawdzOdpowiedzPytania; a refusal shows its message
    // and leaves the window open with the input as typed.
    void Command1_Click();
    // Cancel: the import stops before this file.
    void Command2_Click();

    // The serial row (Label4, Text2); shown only for a file without serial.
    void PokazSerial(bool widoczny);
    bool SerialWidoczny() const;

    QGroupBox* Frame1() const { return m_ramka; }
    QLabel* Label1() const { return m_komunikat; }
    QLabel* Label2() const { return m_etykietaPrzekroju; }
    QLineEdit* Text1() const { return m_przekroj; }
    QLabel* Label3() const { return m_jednostka; }
    QLabel* Label4() const { return m_etykietaSerialu; }
    QLineEdit* Text2() const { return m_serial; }
    QPushButton* Command1() const { return m_ok; }
    QPushButton* Command2() const { return m_anuluj; }

private:
    QGroupBox* m_ramka = nullptr;
    QLabel* m_komunikat = nullptr;
    QLabel* m_etykietaPrzekroju = nullptr;
    QLineEdit* m_przekroj = nullptr;
    QLabel* m_jednostka = nullptr;
    QLabel* m_etykietaSerialu = nullptr;
    QLineEdit* m_serial = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
};

// The import's question shown as frmReportOnFlowQuestion: a window loaded
// afresh for each showing, modal to `rodzic`.
class PytanieOknem : public PytanieOPrzekroj {
public:
    explicit PytanieOknem(QWidget* rodzic = nullptr) : m_rodzic(rodzic) {}
    void Zapytaj(const QString& komunikat, const QString& przekroj, bool pytajOSerial) override;
    // Run before each showing (the window takes its progress box away).
    void UstawPrzedPytaniem(std::function<void()> f) { m_przedPytaniem = std::move(f); }

private:
    QWidget* m_rodzic;
    std::function<void()> m_przedPytaniem;
};

} // namespace vx::flowreport
