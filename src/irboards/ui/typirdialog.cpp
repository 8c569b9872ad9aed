/*
 * Lets the user pick an IR board's gas from radio buttons and writes the matching code, or the
 * no-gas code, to the board. The saving handlers ask for confirmation, write through
 * ZapiszTypGazuDoEEPROM and close the dialog when it succeeds. That method sets m_trwa for the
 * time of the write, and the saving handlers return at once while it is set. It also stores the
 * link's errors, which the failure text then reads, so the text must be built after the write.
 */
#include "irboards/ui/typirdialog.h"

#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "irboards/irparams.h"
#include "ircal/state.h"
#include "link/cyclicreading.h"
#include "link/transport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::irboards {

using core::Ikona;
using core::MsgBox;
using core::Odpowiedz;
using core::Przyciski;

frmTypIR::frmTypIR(QWidget* rodzic) : DialogZapisu(rodzic)
{
    setObjectName(QStringLiteral("frmTypIR"));
    m_grupa = new QButtonGroup(this);
    auto* siatka = new QGridLayout;
    for (int i = 0; i < kLiczbaGazowIR; ++i) {
        auto* opcja = new QRadioButton(PodpisGazuIR(i), this);
        opcja->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // The loop index becomes the button id, so checkedId() gives the number that KodGazuOpcji
        // turns into a gas code.
        m_grupa->addButton(opcja, i);
        m_option1[std::size_t(i)] = opcja;
        // Options fill columns of four rows: option 5 lands in row 1, column 1. With the seven
        // that m_option1 holds, cell (3, 1) stays free for Command1.
        siatka->addWidget(opcja, i % 4, i / 4);
    }
    m_command1 = core::NazwanyPrzycisk(QStringLiteral("Command1"), this);
    m_ok = core::NazwanyPrzycisk(QStringLiteral("OKButton"), this, QStringLiteral("OK"));
    m_anuluj = core::NazwanyPrzycisk(QStringLiteral("CancelButton"), this, QStringLiteral("Cancel"));
    connect(m_command1, &QPushButton::clicked, this, link::Polecenie(m_command1, [this] { Command1_Click(); }));
    connect(m_ok, &QPushButton::clicked, this, link::Polecenie(m_ok, [this] { OKButton_Click(); }));
    connect(m_anuluj, &QPushButton::clicked, this, &frmTypIR::CancelButton_Click);
    siatka->addWidget(m_command1, 3, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addLayout(przyciski);

    // Form_Load: the board's gas preselected when it is one of the options.
    if (const auto opcja = OpcjaGazuIR(ircal::stan.nastawy.gTypGazuIR))
        Option1(*opcja)->setChecked(true);
    UstawTekstyJezyka();
}

QWidget* UtworzFrmTypIR(QWidget* rodzic) { return new frmTypIR(rodzic); }

// at() throws std::out_of_range for an index outside the array; a negative one becomes a huge
// unsigned number and throws too.
QRadioButton* frmTypIR::Option1(int indeks) const { return m_option1.at(std::size_t(indeks)); }

void frmTypIR::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmTIR_001"));
    m_command1->setText(core::Tekst("frmTIR_002"));
    m_ok->setText(core::Tekst("Txt_Save"));
    m_anuluj->setText(core::Tekst("Txt_Close"));
}

bool frmTypIR::ZapiszTypGazuDoEEPROM(quint8 kod)
{
    m_trwa = true;
    bool zapisany = false;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        // The namespace prefix picks the free function; without it the method would call itself.
        zapisany = irboards::ZapiszTypGazuDoEEPROM(kod);
        // Copied while `cicha` still exists, because it is gone at the end of this block.
        m_bledy = cicha.bledy();
    }
    m_trwa = false;
    // The caller shows what the board holds now, whatever the outcome.
    core::UstawTekstKontrolki(core::stan.gFormaWywolujaca, QStringLiteral("Text6"),
                              core::NazwaGazu(ircal::stan.nastawy.gTypGazuIR));
    return zapisany;
}

QString frmTypIR::TekstNiezapisanego() const
{
    return link::TekstZBledamiLacza(core::Tekst("TxtMsg_006"), m_bledy);
}

void frmTypIR::OKButton_Click()
{
    if (m_trwa)
        return;
    // checkedId() is -1 when no option is selected, and then nothing is written.
    const int i = m_grupa->checkedId();
    if (i >= 0) {
        if (MsgBox(core::Tekst("TxtMsg_086"), Przyciski::TakNie, Ikona::Brak, core::Tekst("TxtMsg_084"))
            != Odpowiedz::Tak)
            return;
        if (ZapiszTypGazuDoEEPROM(KodGazuOpcji(i))) {
            MsgBox(core::Tekst("TxtMsg_088"));
            accept();
            return;
        }
        MsgBox(TekstNiezapisanego(), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_084"));
    }
    MsgBox(core::Tekst("TxtMsg_087"));
}

void frmTypIR::Command1_Click()
{
    if (m_trwa)
        return;
    if (MsgBox(core::Tekst("TxtMsg_083"), Przyciski::TakNie, Ikona::Brak, core::Tekst("TxtMsg_084")) != Odpowiedz::Tak)
        return;
    // "No gas" takes the same write path as a real gas; after a failure the dialog stays open for
    // another try.
    if (ZapiszTypGazuDoEEPROM(kBrakGazu)) {
        MsgBox(core::Tekst("TxtMsg_085"));
        accept();
    } else {
        MsgBox(TekstNiezapisanego(), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_084"));
    }
}

void frmTypIR::CancelButton_Click() { reject(); }

} // namespace vx::irboards
