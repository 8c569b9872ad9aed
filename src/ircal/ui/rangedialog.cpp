/*
 * Lets the user pick a measuring range, asks for confirmation, writes it to the board and shows in
 * the calling window what the settings record holds afterwards. The option index counts from 0 and
 * serves as button id, grid position and, raised by one, as the argument of the write. The calling
 * window is reached through core::stan.gFormaWywolujaca, which has to be set before the dialog
 * opens.
 */
#include "ircal/ui/rangedialog.h"

#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "ircal/dialogops.h"
#include "ircal/state.h"
#include "link/cyclicreading.h"
#include "link/transport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::ircal {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

frmZakresIR::frmZakresIR(QWidget* rodzic) : DialogZapisu(rodzic)
{
    setObjectName(QStringLiteral("frmZakresIR"));
    m_grupa = new QButtonGroup(this);
    auto* siatka = new QGridLayout;
    for (int i = 0; i < kLiczbaZakresow; ++i) {
        auto* opcja = new QRadioButton(PodpisZakresu(i), this);
        opcja->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // The id equals the option index, so checkedId gives the index back directly, or -1 when
        // nothing is chosen.
        m_grupa->addButton(opcja, i);
        m_option1[static_cast<std::size_t>(i)] = opcja;
        // Fills columns of eight from top to bottom: option 9 lands in row 1 of column 1.
        siatka->addWidget(opcja, i % 8, i / 8);
    }
    m_command1 = new QPushButton(QStringLiteral("Save"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command2 = new QPushButton(QStringLiteral("Cancel"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    connect(m_command1, &QPushButton::clicked, this, link::Polecenie(m_command1, [this] { Command1_Click(); }));
    connect(m_command2, &QPushButton::clicked, this, &frmZakresIR::Command2_Click);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_command1);
    przyciski->addWidget(m_command2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addLayout(przyciski);

    // Form_Load: the board's range preselected, if it is one of the table.
    if (const auto opcja = OpcjaZakresu(stan.nastawy.gDeltaPPM))
        Option1(*opcja)->setChecked(true);
    UstawTekstyJezyka();
}

QWidget* UtworzFrmZakresIR(QWidget* rodzic) { return new frmZakresIR(rodzic); }

QRadioButton* frmZakresIR::Option1(int indeks) const { return m_option1.at(static_cast<std::size_t>(indeks)); }

void frmZakresIR::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmZIR_001"));
    m_command1->setText(core::Tekst("Txt_Save"));
    m_command2->setText(core::Tekst("Txt_Close"));
}

void frmZakresIR::Command1_Click()
{
    // Ignores a second save while the first one still waits for the board.
    if (m_trwa)
        return;
    const int i = m_grupa->checkedId();
    if (i < 0) {
        MsgBox(core::Tekst("TxtMsg_095"));
        return;
    }
    if (MsgBox(PytanieOZakres(i, stan.nastawy.gDeltaPPM), Przyciski::OKAnuluj, Ikona::Brak, core::Tekst("TxtMsg_090"))
        != core::Odpowiedz::OK)
        return;
    m_trwa = true;
    bool zapisany = false;
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        // The write counts from 1: the first option, index 0, is passed as 1.
        zapisany = ZapiszZakresDoEEPROM(i + 1);
        // Copied inside the block, because cicha ends with it and the message is put together
        // later.
        bledy = cicha.bledy();
    }
    m_trwa = false;
    // The caller shows what the board holds now, whatever the outcome.
    QObject* wywolujaca = core::stan.gFormaWywolujaca;
    core::UstawTekstKontrolki(wywolujaca, QStringLiteral("Text4"), QString::number(stan.nastawy.gDeltaPPM));
    core::UstawTekstKontrolki(wywolujaca, QStringLiteral("Text5"), core::NazwaZakresu(stan.nastawy.gDeltaPPM));
    if (zapisany) {
        MsgBox(core::Tekst("TxtMsg_092"), Przyciski::OK, Ikona::Brak, core::Tekst("TxtMsg_090"));
        // Closes on success only; after a failure the dialog stays open, so the user can try again
        // or cancel.
        accept();
    } else {
        QString tekst = core::Tekst("TxtMsg_037");
        link::DodajBledyLacza(tekst, bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_090"));
    }
}

void frmZakresIR::Command2_Click() { reject(); }

} // namespace vx::ircal
