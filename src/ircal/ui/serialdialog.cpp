/*
 * Shows a small form with one number box, fills it from a box of the calling window and, on save,
 * hands the typed text to the link layer. The caller is found through the window name kept in
 * core::stan, looked up when the form is built and again after a successful write, so no pointer
 * to it is held across the exchange. A failed write gives one error box and leaves the form open;
 * a successful one puts the number from the link state into both boxes and closes it.
 */
#include "ircal/ui/serialdialog.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/ui/enterkey.h"
#include "core/ui/namedcontrols.h"
#include "ircal/dialogops.h"
#include "link/cyclicreading.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::ircal {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

// The caller's serial box: the loaded window of that exact name, and its box
// by the table. The dialog never opens a window for it.
struct PoleWywolujacego {
    QWidget* okno = nullptr;
    QString pole;
};

// When the table has no box for the stored name, the result is a null window with an empty box
// name, and both users pass that pair on as it is.
PoleWywolujacego Wywolujacy()
{
    const QString nazwa = core::stan.gNazwaFormyWywolujacej;
    const auto pole = PoleNumeruSeryjnego(nazwa);
    if (!pole)
        return {};
    return {core::OknoONazwie(nazwa), *pole};
}

} // namespace

frmSerialIR::frmSerialIR(QWidget* rodzic) : DialogZapisu(rodzic)
{
    setObjectName(QStringLiteral("frmSerialIR"));
    m_label1 = new QLabel(QStringLiteral("Numer seryjny sensora"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    auto* label3 = new QLabel(QStringLiteral("(1...99999999)"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_command2 = new QPushButton(QStringLiteral("Zapisz"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command1 = new QPushButton(QStringLiteral("Anuluj"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    // Enter in the serial box writes it: the dialog's one command.
    core::EnterJestPoleceniem(this, m_command2);
    connect(m_command2, &QPushButton::clicked, this, link::Polecenie(m_command2, [this] { Command2_Click(); }));
    connect(m_command1, &QPushButton::clicked, this, &frmSerialIR::Command1_Click);

    auto* siatka = new QGridLayout;
    siatka->addWidget(m_label1, 0, 0, 1, 2);
    siatka->addWidget(m_text1, 1, 0);
    siatka->addWidget(label3, 1, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_command2);
    przyciski->addWidget(m_command1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addLayout(przyciski);

    // Form_Load.
    const PoleWywolujacego w = Wywolujacy();
    // Without a text from the caller the box simply starts empty.
    if (const auto tekst = core::TekstKontrolki(w.okno, w.pole))
        m_text1->setText(*tekst);
    // Runs last because it replaces the literal captions set above; the range label keeps its own.
    UstawTekstyJezyka();
}

QWidget* UtworzFrmSerialIR(QWidget* rodzic) { return new frmSerialIR(rodzic); }

void frmSerialIR::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSer_001"));
    m_label1->setText(core::Tekst("frmSer_001"));
    m_command2->setText(core::Tekst("Txt_Save"));
    m_command1->setText(core::Tekst("Txt_Cancel"));
}

void frmSerialIR::Command2_Click()
{
    // The flag stays set for the whole exchange, so a click arriving while a write is still
    // running ends here and does not start a second one.
    if (m_trwa)
        return;
    m_trwa = true;
    bool zapisany = false;
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        zapisany = link::ZapiszNumerSeryjny(m_text1->text());
        // Copied out while cicha still lives, because the message is put together after its scope
        // has closed.
        bledy = cicha.bledy();
    }
    // Cleared before any box is shown and on both outcomes, so the user can correct the number and
    // save again after a failure.
    m_trwa = false;
    if (!zapisany) {
        QString tekst = core::Tekst("TxtMsg_074");
        link::DodajBledyLacza(tekst, bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    // Both boxes take the number from the link state, not the typed text, so they agree even where
    // the two are written differently.
    m_text1->setText(link::stan.gNumerSeryjny);
    const PoleWywolujacego w = Wywolujacy();
    core::UstawTekstKontrolki(w.okno, w.pole, link::stan.gNumerSeryjny);
    MsgBox(core::Tekst("TxtMsg_073"));
    accept();
}

void frmSerialIR::Command1_Click() { reject(); }

} // namespace vx::ircal
