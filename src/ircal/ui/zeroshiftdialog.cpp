/*
 * Shows two stored settings as editable text and, on save, parses both, writes them one after the
 * other and refreshes the calling window after each write. Nothing is sent unless both entries
 * parse. The zero gas is shown on a scale chosen by the firmware version alone, while the typed
 * text is read on a scale that also depends on the module type. The dialog closes only when both
 * writes succeed; otherwise it stays open with one message.
 */
#include "ircal/ui/zeroshiftdialog.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/ui/enterkey.h"
#include "core/ui/namedcontrols.h"
#include "ircal/boardops.h"
#include "ircal/dialogops.h"
#include "ircal/state.h"
#include "link/cyclicreading.h"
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

// The scale for showing only. The constructor and the caller's refresh after a write both use it,
// so the two windows present the zero gas by the same rule.
bool NowaSkalaPokazu()
{
    return NowaSkalaZeroGas(stan.nastawy.gWersjaModuluGlowna, stan.nastawy.gWersjaModuluPodrzedna);
}

int TypWybranegoModulu()
{
    // The range test must come before the indexing: an address of -1, or one equal to
    // kLiczbaAdresow, gives 255 without touching the table.
    const int adres = link::AdresModulu();
    return adres >= 0 && adres < link::kLiczbaAdresow ? link::stan.gModuly[std::size_t(adres)][0] : 255;
}

} // namespace

frmZeroShift::frmZeroShift(QWidget* rodzic) : DialogZapisu(rodzic)
{
    setObjectName(QStringLiteral("frmZeroShift"));
    auto etykieta = [this](const char* nazwa, const char* tekst) {
        auto* l = new QLabel(QLatin1String(tekst), this);
        l->setObjectName(QLatin1String(nazwa));
        return l;
    };
    m_label1 = etykieta("Label1", "Zero Shift");
    m_label5 = etykieta("Label5", "Zero Gas");
    m_label4 = etykieta("Label4", "");
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_ok = new QPushButton(QStringLiteral("&Save"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_anuluj = new QPushButton(QStringLiteral("&Close"), this);
    m_anuluj->setObjectName(QStringLiteral("CancelButton"));
    // Enter in a box saves: the dialog's one command.
    core::EnterJestPoleceniem(this, m_ok);
    connect(m_ok, &QPushButton::clicked, this, link::Polecenie(m_ok, [this] { OKButton_Click(); }));
    connect(m_anuluj, &QPushButton::clicked, this, &frmZeroShift::CancelButton_Click);

    auto* siatka = new QGridLayout;
    siatka->addWidget(m_label1, 0, 0);
    siatka->addWidget(m_text1, 0, 1);
    siatka->addWidget(etykieta("Label2", "ppm"), 0, 2);
    siatka->addWidget(etykieta("Label3", "(0..4000ppm)"), 0, 3);
    siatka->addWidget(m_label5, 1, 0);
    siatka->addWidget(m_text2, 1, 1);
    siatka->addWidget(m_label4, 1, 2);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addLayout(przyciski);

    // Form_Load.
    UstawTekstyJezyka();
    const NastawyIR& n = stan.nastawy;
    m_text1->setText(QString::number(n.gZeroShift));
    // One flag picks both the number's form and the unit label, so the two cannot disagree.
    const bool nowa = NowaSkalaPokazu();
    m_text2->setText(TekstZeroGas(n.gZeroGas, nowa, n.gDP));
    m_label4->setText(JednostkaZeroGas(nowa, n.gJednostkaIR));
}

QWidget* UtworzFrmZeroShift(QWidget* rodzic) { return new frmZeroShift(rodzic); }

void frmZeroShift::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmZS_001"));
    m_ok->setText(core::Tekst("Txt_Save"));
    m_anuluj->setText(core::Tekst("Txt_Close"));
    m_label1->setText(core::Tekst("frmZS_002"));
    m_label5->setText(core::Tekst("frmZS_003"));
}

void frmZeroShift::OKButton_Click()
{
    // Drops a click that arrives while an earlier save is still writing.
    if (m_trwa)
        return;
    // A reference to the live settings, not a copy: the reads of n after each write below see
    // whatever value the state holds by then.
    const NastawyIR& n = stan.nastawy;
    // Typed for a module of types 21 to 24 the zero gas is in ppm, whatever
    // the firmware shows.
    const bool nowaZapisu = NowaSkalaZeroGasZapisu(TypWybranegoModulu(), n.gWersjaModuluGlowna, n.gWersjaModuluPodrzedna);
    const auto zeroShift = WpisZeroShift(m_text1->text());
    const auto zeroGas = WpisZeroGas(m_text2->text(), nowaZapisu, n.gDP);
    // Both entries are tested before the first write, so a bad zero gas cannot leave the board
    // with only the zero shift changed.
    if (!zeroShift || !zeroGas) {
        MsgBox(core::Tekst("TxtMsg_096"), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_097"));
        return;
    }
    // Read once, so both refreshes go to the same window even if the global changes during the
    // exchange.
    QObject* wywolujaca = core::stan.gFormaWywolujaca;
    m_trwa = true;
    bool shiftZapisany = false;
    bool gazZapisany = false;
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        shiftZapisany = ZapiszZeroShiftDoEEPROM(*zeroShift);
        // Done whatever the write returned: the caller shows the setting now held in the state,
        // which after a failure may differ from the typed number.
        core::UstawTekstKontrolki(wywolujaca, QStringLiteral("txtZeroShift"), QString::number(n.gZeroShift));
        // When there is no description for these values, Label16 keeps its old text.
        if (const auto opis = OpisZeroShift(n.gZeroShift, n.gDeltaPPM))
            core::UstawTekstKontrolki(wywolujaca, QStringLiteral("Label16"), *opis);
        // The zero gas is written even when the zero shift did not verify.
        gazZapisany = ZapiszZeroGasDoEEPROM(*zeroGas);
        // Uses the display scale, not nowaZapisu, so where the two differ the caller still sees
        // the firmware's form.
        core::UstawTekstKontrolki(wywolujaca, QStringLiteral("txtZeroGas"),
                                  TekstZeroGas(n.gZeroGas, NowaSkalaPokazu(), n.gDP));
        // Must be taken before cicha goes out of scope, as the message below is built from it.
        bledy = cicha.bledy();
    }
    m_trwa = false;
    // One failed write is enough to stay open. The boxes keep the typed text, and another save
    // writes both values again, including the one that had succeeded.
    if (shiftZapisany && gazZapisany)
        accept();
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtMsg_037"), bledy), Przyciski::OK, Ikona::Krytyczna,
               core::Tekst("TxtMsg_097"));
}

void frmZeroShift::CancelButton_Click() { reject(); }

} // namespace vx::ircal
