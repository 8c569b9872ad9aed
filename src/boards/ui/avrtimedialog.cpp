/*
 * Shows ten lists of averaging times and writes the picked values to the board as one set.
 * UtworzFrmAVRTimeIR builds the dialog, then Form_Load fills it, taking the opener's name from
 * core::stan and the present times from CzasyUsredniania. OKButton_Click turns the picks back into
 * times, asks for a yes, hands them to ZapiszCzasyUsredniania and copies the stored times into the
 * opener's fields. While that write runs, m_zapis blocks both a second save and closing.
 */
#include "boards/ui/avrtimedialog.h"

#include "boards/avrtime.h"
#include "boards/state.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "link/cyclicreading.h"
#include "link/orders.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::boards {

using core::Ikona;
using core::MsgBox;
using core::Odpowiedz;
using core::Przyciski;

FrmAVRTimeIR::FrmAVRTimeIR(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(kNazwaDialoguCzasu);
    setModal(true);
    auto* siatka = new QGridLayout;
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_label1[i] = core::NazwanaEtykieta(QStringLiteral("Label1(%1)").arg(k), this);
        m_combo1[i] = new QComboBox(this);
        m_combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(k));
        m_combo1[i]->setMaxVisibleItems(20);
        m_combo1[i]->setMinimumContentsLength(3);
        m_combo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Two blocks of five label and list pairs: k = 7 goes to row 2, with its label in grid
        // column 2 and its list in column 3.
        siatka->addWidget(m_label1[i], k % 5, (k / 5) * 2);
        siatka->addWidget(m_combo1[i], k % 5, (k / 5) * 2 + 1);
    }
    m_ok = core::NazwanyPrzycisk(QStringLiteral("OKButton"), this, QStringLiteral("Save"));
    m_anuluj = core::NazwanyPrzycisk(QStringLiteral("CancelButton"), this);
    // Enter presses an auto-default button in a QDialog, which could start a save from inside a
    // list.
    m_ok->setAutoDefault(false);
    m_anuluj->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, link::Polecenie(m_ok, [this] { OKButton_Click(); }));
    connect(m_anuluj, &QPushButton::clicked, this, &FrmAVRTimeIR::CancelButton_Click);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(siatka);
    calosc->addLayout(przyciski);
}

QWidget* UtworzFrmAVRTimeIR(QWidget* rodzic)
{
    auto* d = new FrmAVRTimeIR(rodzic);
    d->Form_Load();
    return d;
}

void FrmAVRTimeIR::Form_Load()
{
    const QString opener = core::stan.gNazwaFormyWywolujacej;
    const auto& czasy = CzasyUsredniania();
    for (int k = 0; k < 10; ++k) {
        QComboBox* c = m_combo1[static_cast<std::size_t>(k)];
        c->clear();
        // The items run from 1 to n, so a time is its list index plus 1; OKButton_Click relies on
        // this when it converts back.
        const int n = DlugoscListyCzasu(opener, k);
        for (int s = 1; s <= n; ++s)
            c->addItem(QString::number(s));
        c->setCurrentIndex(WstepnyWyborCzasu(czasy[static_cast<std::size_t>(k)], n));
    }
    UstawTekstyJezyka();
}

void FrmAVRTimeIR::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmAvr_001"));
    m_anuluj->setText(core::Tekst("Txt_Close"));
    for (int k = 0; k < 10; ++k)
        m_label1[static_cast<std::size_t>(k)]->setText(core::Tekst("frmAvr_002") + QLatin1Char(' ') + QString::number(k));
}

void FrmAVRTimeIR::OKButton_Click()
{
    if (m_zapis)
        return;
    // 1.
    std::array<quint8, 10> czasy{};
    for (int k = 0; k < 10; ++k) {
        const int wybor = m_combo1[static_cast<std::size_t>(k)]->currentIndex();
        // Index -1 means nothing is picked. One such list ends the save before anything is
        // written, and the message names the list.
        if (wybor < 0) {
            MsgBox(core::Tekst("TxtMsg_001"), Przyciski::OK, Ikona::Krytyczna,
                   core::Tekst("TxtMsg_002") + QString::number(k));
            return;
        }
        czasy[static_cast<std::size_t>(k)] = static_cast<quint8>(wybor + 1);
    }
    // 2.
    if (MsgBox(core::Tekst("TxtMsg_003"), Przyciski::TakNie, Ikona::Pytanie, core::Tekst("TxtMsg_004")) != Odpowiedz::Tak)
        return;
    // 3, 4.
    const QPointer<FrmAVRTimeIR> okno(this);
    m_zapis = true;
    m_ok->setEnabled(false);
    WynikZapisuCzasow wynik;
    {
        // Held just for the write, so it is released before a message box can keep the user
        // waiting.
        const link::PrzypietyAdres przypiety;
        wynik = ZapiszCzasyUsredniania(czasy);
    }
    // The dialog may have been deleted during the write, and then its members must not be touched.
    if (!okno)
        return;
    m_zapis = false;
    m_ok->setEnabled(true);
    if (wynik.kanalBledu >= 0) {
        MsgBox(TekstNieudanegoZapisuCzasow(wynik), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_004"));
        return;
    }
    // 6. The times read back are in the board, whatever the closing order did.
    const QString opener = core::stan.gNazwaFormyWywolujacej;
    if (QWidget* forma = core::OknoONazwie(opener))
        for (const auto& [pole, kanal] : PolaOdswiezeniaCzasu(opener))
            core::UstawTekstKontrolki(forma, pole, QString::number(CzasyUsredniania()[static_cast<std::size_t>(kanal)]));
    // 5. Success only when the closing order 0 was answered.
    if (!wynik.rozkazPusty) {
        // The opener's fields are already refreshed at this point; the dialog stays open so that
        // Save can be pressed again.
        MsgBox(TekstNieudanegoZapisuCzasow(wynik), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_004"));
        return;
    }
    MsgBox(core::Tekst("TxtMsg_005"), Przyciski::OK, Ikona::Wykrzyknik, core::Tekst("TxtMsg_004"));
    // 7.
    accept();
}

void FrmAVRTimeIR::CancelButton_Click() { reject(); }

// QDialog sends Esc and the title bar's close button here as well, so this one check covers them
// together with CancelButton_Click.
void FrmAVRTimeIR::reject()
{
    // Not while Save waits for the board.
    if (m_zapis)
        return;
    QDialog::reject();
}

} // namespace vx::boards
