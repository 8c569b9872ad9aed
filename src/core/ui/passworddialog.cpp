/*
 * Builds a modal password prompt and passes the confirmed text from the OK handler to the caller
 * through m_potwierdzone. Wykonaj clears that member, blocks in exec() and takes the result;
 * OKButton_Click sets it before accept(), while reject() leaves it empty, giving nullopt.
 */
#include "core/ui/passworddialog.h"

#include "core/messages.h"
#include "core/password.h"
#include "core/state.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace vx::core {

frmPassword::frmPassword(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setModal(true);

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setEchoMode(QLineEdit::Password);
    m_text1->setMinimumWidth(220);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    m_anuluj->setObjectName(QStringLiteral("Command1"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_text1);
    uklad->addLayout(przyciski);

    connect(m_ok, &QPushButton::clicked, this, &frmPassword::OKButton_Click);
    // Esc also comes here through reject().
    connect(m_anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> frmPassword::Pokaz(QWidget* rodzic)
{
    frmPassword okno(rodzic);
    return okno.Wykonaj();
}

std::optional<QString> frmPassword::Wykonaj()
{
    // A dialog object may be run more than once, so the result of an earlier run is dropped first.
    m_potwierdzone.reset();
    m_text1->clear();
    m_text1->setFocus();
    exec();
    // Nothing of the typed text stays in the dialog.
    m_text1->clear();
    // The exchange empties the member as it hands the value over, so the next run starts without
    // it.
    return std::exchange(m_potwierdzone, std::nullopt);
}

void frmPassword::OKButton_Click()
{
    m_potwierdzone = m_text1->text();
    m_text1->clear();
    // The check works on the stored text, since the box is already cleared. Its flag decides only
    // about the message: accept() follows either way.
    if (OcenHaslo(&*m_potwierdzone).komunikatBlednegoHasla)
        MsgBox(Tekst(QStringLiteral("TxtMsg_023")), Przyciski::OK, Ikona::Krytyczna, Tekst(QStringLiteral("TxtMsg_024")));
    accept();
}

} // namespace vx::core
