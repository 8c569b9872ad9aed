/*
 * Asks the user for the duct cross-section, and where needed the serial number, of one imported
 * file. Zapytaj builds a new window, fills in the message and the proposed cross-section, shows or
 * hides the serial row and runs it modally. The answer is not returned: OK checks the input and
 * writes it to the shared state, while the Cancel button raises the abort flag there. The caller
 * therefore has to look at the state after each question.
 */
#include "flowreport/ui/questiondialog.h"

#include "core/messages.h"
#include "core/state.h"
#include "flowreport/question.h"
#include "flowreport/state.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::flowreport {

frmReportOnFlowQuestion::frmReportOnFlowQuestion(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmReportOnFlowQuestion"));
    setModal(true);

    m_ramka = new QGroupBox(this);
    m_ramka->setObjectName(QStringLiteral("Frame1"));
    m_komunikat = new QLabel(m_ramka);
    m_komunikat->setObjectName(QStringLiteral("Label1"));
    m_komunikat->setWordWrap(true);
    m_etykietaPrzekroju = new QLabel(m_ramka);
    m_etykietaPrzekroju->setObjectName(QStringLiteral("Label2"));
    m_przekroj = new QLineEdit(m_ramka);
    m_przekroj->setObjectName(QStringLiteral("Text1"));
    m_jednostka = new QLabel(QStringLiteral("m2"), m_ramka);
    m_jednostka->setObjectName(QStringLiteral("Label3"));
    m_etykietaSerialu = new QLabel(m_ramka);
    m_etykietaSerialu->setObjectName(QStringLiteral("Label4"));
    m_serial = new QLineEdit(QStringLiteral("0"), m_ramka);
    m_serial->setObjectName(QStringLiteral("Text2"));
    m_serial->setToolTip(QStringLiteral("Numer seryjny musi skladac sie z 8 cyfr"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_anuluj = new QPushButton(this);
    m_anuluj->setObjectName(QStringLiteral("Command2"));
    // Without this a focused Cancel would become the default button; Enter in the text boxes stays
    // with OK.
    m_anuluj->setAutoDefault(false);

    auto* siatka = new QGridLayout(m_ramka);
    siatka->addWidget(m_komunikat, 0, 0, 1, 3);
    siatka->addWidget(m_etykietaPrzekroju, 1, 0);
    siatka->addWidget(m_przekroj, 1, 1);
    siatka->addWidget(m_jednostka, 1, 2);
    siatka->addWidget(m_etykietaSerialu, 2, 0);
    siatka->addWidget(m_serial, 2, 1);
    siatka->setColumnStretch(1, 1);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_ramka);
    uklad->addLayout(przyciski);

    connect(m_ok, &QPushButton::clicked, this, &frmReportOnFlowQuestion::Command1_Click);
    connect(m_anuluj, &QPushButton::clicked, this, &frmReportOnFlowQuestion::Command2_Click);
    Form_Load();
}

void frmReportOnFlowQuestion::Form_Load() { UstawTekstyJezyka(); }

void frmReportOnFlowQuestion::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmRFlow_013"));
    m_ramka->setTitle(core::Tekst("frmRFlow_014"));
    m_etykietaSerialu->setText(core::Tekst("frmRFlow_015"));
    m_etykietaPrzekroju->setText(core::Tekst("frmRFlow_016"));
    m_anuluj->setText(core::Tekst("frmRFlow_058"));
}

void frmReportOnFlowQuestion::PokazSerial(bool widoczny)
{
    m_etykietaSerialu->setVisible(widoczny);
    m_serial->setVisible(widoczny);
}

// Asks whether the row itself was hidden. isVisible would also say no for a row that is wanted but
// whose window is not shown yet.
bool frmReportOnFlowQuestion::SerialWidoczny() const { return !m_serial->isHidden(); }

void frmReportOnFlowQuestion::Command1_Click()
{
    // The check is told whether the serial row is in use, since the text of Text2 is passed in
    // either case.
    const OdpowiedzPytania o = SprawdzOdpowiedzPytania(SerialWidoczny(), m_serial->text(), m_przekroj->text());
    if (!o.ok) {
        core::MsgBox(core::Tekst(o.kluczBledu), core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmRFlow_013"));
        return;
    }
    // Reached only after the check has passed, so a refused input leaves the earlier values in the
    // state untouched.
    stan.gPodanySerial = o.serial;
    stan.gBiezacyPrzekroj = o.przekroj;
    accept();
}

void frmReportOnFlowQuestion::Command2_Click()
{
    stan.gPrzerwanoImport = true;
    reject();
}

void PytanieOknem::Zapytaj(const QString& komunikat, const QString& przekroj, bool pytajOSerial)
{
    // Runs before the window is built, so whatever the owner has to take away is gone when the
    // question appears.
    if (m_przedPytaniem)
        m_przedPytaniem();
    frmReportOnFlowQuestion okno(m_rodzic);
    okno.Label1()->setText(komunikat);
    okno.Text1()->setText(przekroj);
    okno.PokazSerial(pytajOSerial);
    // The box the user types into first: the serial when it is asked for.
    QLineEdit* pierwsze = pytajOSerial ? okno.Text2() : okno.Text1();
    pierwsze->setFocus();
    // Selected as a whole, so typing replaces the proposed value.
    pierwsze->selectAll();
    // On top and taking the keys once shown, whatever window was active.
    QTimer::singleShot(0, &okno, [&okno] {
        // Runs from the event loop inside exec. The window is also the timer's context, so the
        // call is dropped if the window goes first and the captured reference cannot outlive it.
        okno.raise();
        okno.activateWindow();
    });
    // The result code is not used; the outcome travels in the shared state.
    okno.exec();
}

} // namespace vx::flowreport
