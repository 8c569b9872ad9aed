/*
 * Shows a small dialog that polls a live pressure value on a timer, lets the user copy it or type
 * another, and writes the chosen one to the board. Form_Load has to follow the constructor, since
 * it fills the editable box from the stored value and starts the timer. Ticks and saves both run
 * under a Praca guard on m_praca, and that counter decides whether a tick may start, which buttons
 * are enabled and whether closing is put off. A value read back after a save goes to the board
 * window's property, or to the shared settings when that is not possible.
 */
#include "compensation/ui/pressatmdialog.h"

#include "compensation/pressureatm.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/widgetutils.h"
#include "ircal/state.h"
#include "link/cyclicreading.h"
#include "link/orders.h"
#include "link/transport.h"
#include "link/ui/closing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <utility>

namespace vx::compensation {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

constexpr int kTikCisnienia = 2000;
const QString kOknoStarszejPlyty = QStringLiteral("frmSensIR2ch");
const char* const kWlasciwosc = "CisnienieAtm";

} // namespace

// The board window's property wins while the window exists. QObject::property gives an invalid
// QVariant for an unknown name, so isValid tells a missing property from a stored 0, and only the
// missing one falls back to the shared settings.
float CisnienieAtmWywolujacej()
{
    if (QWidget* okno = core::OknoONazwie(kOknoStarszejPlyty)) {
        const QVariant v = okno->property(kWlasciwosc);
        if (v.isValid())
            return v.toFloat();
    }
    return ircal::stan.nastawy.CisnienieAtm;
}

void UstawCisnienieAtmWywolujacej(float wartosc)
{
    // setProperty returns false when the name is not a declared property, so the value then goes
    // to the shared settings too, as it does with no window open.
    if (QWidget* okno = core::OknoONazwie(kOknoStarszejPlyty))
        if (okno->setProperty(kWlasciwosc, wartosc))
            return;
    ircal::stan.nastawy.CisnienieAtm = wartosc;
}

// Scope guard for one exchange: it hands m_praca and a call to UstalAktywnosc to the base class,
// so the buttons follow the counter.
class frmPressAtm::Praca : public core::LicznikPracy {
public:
    explicit Praca(frmPressAtm* okno) : LicznikPracy(okno, okno->m_praca, [okno] { okno->UstalAktywnosc(); }) {}
};

frmPressAtm::frmPressAtm(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmPressAtm"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikCisnienia);
    connect(m_timer, &QTimer::timeout, this, &frmPressAtm::Timer1_Timer);

    QGroupBox* ramka = core::NazwanaGrupa(QStringLiteral("Frame1"), this, QStringLiteral("Pressure [hPa]"));
    auto* siatka = new QGridLayout(ramka);
    m_text1 = core::NazwanePole(QStringLiteral("Text1"), ramka, 7, true);
    m_text1->setText(core::kBrakWartosci);
    m_text2 = core::NazwanePole(QStringLiteral("Text2"), ramka, 7, false);
    m_text2->setText(core::kBrakWartosci);
    m_command1 = core::NazwanyPrzycisk(QStringLiteral("Command1"), ramka, QStringLiteral("Catch"));
    m_command2 = core::NazwanyPrzycisk(QStringLiteral("Command2"), this, QStringLiteral("Save"));
    m_zamknij = core::NazwanyPrzycisk(QStringLiteral("cmdClose"), this, QStringLiteral("Close"));
    siatka->addWidget(core::NazwanaEtykieta(QStringLiteral("Label1"), ramka, QStringLiteral("Read")), 0, 0);
    siatka->addWidget(m_text1, 0, 1);
    siatka->addWidget(m_command1, 0, 2);
    siatka->addWidget(core::NazwanaEtykieta(QStringLiteral("Label2"), ramka, QStringLiteral("Set")), 1, 0);
    siatka->addWidget(m_text2, 1, 1);
    connect(m_command1, &QPushButton::clicked, this, &frmPressAtm::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, link::Polecenie(m_command2, [this] { Command2_Click(); }));
    connect(m_zamknij, &QPushButton::clicked, this, &frmPressAtm::cmdClose_Click);
    // Push buttons in a QDialog are auto-default; with that off, Enter in Text2 does not click one
    // of them.
    for (QPushButton* b : {m_command1, m_command2, m_zamknij})
        b->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_command2);
    przyciski->addWidget(m_zamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(przyciski);
}

void frmPressAtm::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSIR2_029"));
    core::UstawTekstKontrolki(this, QStringLiteral("Frame1"), core::Tekst("frmConvertRP_022") + QStringLiteral(" [hPa]"));
    core::UstawTekstKontrolki(this, QStringLiteral("Label1"), core::Tekst("frmSMul_014"));
    core::UstawTekstKontrolki(this, QStringLiteral("Label2"), core::Tekst("frmSTmp_003"));
    m_command1->setText(core::Tekst("Txt_Capture"));
    m_command2->setText(core::Tekst("Txt_Save"));
    m_zamknij->setText(core::Tekst("Txt_Close"));
}

// Nothing is read from the board here: the first timeout comes one interval later, so Text1 keeps
// its placeholder until then.
void frmPressAtm::Form_Load()
{
    UstawTekstyJezyka();
    m_text2->setText(TekstCisnieniaAtm(CisnienieAtmWywolujacej()));
    m_text2->setFocus();
    m_pierwszyOdczyt = true;
    m_timer->start();
}

void frmPressAtm::Odswiez() { link::OdswiezGlowne(); }

void frmPressAtm::UstalAktywnosc()
{
    for (QPushButton* b : {m_command1, m_command2})
        b->setEnabled(m_praca == 0);
    // Close stays on while the live reading waits (it closes the dialog once
    // that exchange has ended): a click on a button that flickers off at every
    // reading would be lost.
    m_zamknij->setEnabled(m_praca == 0 || m_wOdczycie);
}

// The first-reading mark is taken and cleared by std::exchange only after the early return, so a
// skipped tick does not use it up.
void frmPressAtm::Timer1_Timer()
{
    // A tick while the last reading still waits starts none; one that meets
    // another window's exchange is owed and runs right after that reading.
    if (m_praca > 0 || m_zalegly.LaczeZajete())
        return;
    // A reading that lost the link stops measuring and says so once.
    link::TikPomiaru tik(link::RegulaUtraty::KazdaWymiana, std::exchange(m_pierwszyOdczyt, false));
    {
        // Set before the guard is built and restored after it is destroyed, so UstalAktywnosc sees
        // it whenever the guard calls it and leaves Close enabled.
        const QScopedValueRollback wOdczycie(m_wOdczycie, true);
        const Praca praca(this);
        core::stan.gZajety = true;
        Odswiez();
        const auto p = CzytajCisnienieAtmNaZywo();
        m_text1->setText(p ? TekstCisnieniaAtm(*p) : core::kBrakWartosci);
        core::stan.gZajety = false;
        Odswiez();
    }
    tik.Zakoncz();
}

void frmPressAtm::ZatrzymajPomiar()
{
    if (m_timer->isActive())
        m_timer->stop();
}

// The text is copied unchecked; WpisCisnieniaAtm judges it only when it is saved.
void frmPressAtm::Command1_Click() { m_text2->setText(m_text1->text()); }

void frmPressAtm::Command2_Click()
{
    if (m_praca > 0)
        return;
    // Stopped before the entry is judged, so no tick arrives while a message box or the write runs
    // the event loop.
    m_timer->stop();
    const WpisCisnienia wpis = WpisCisnieniaAtm(m_text2->text());
    if (wpis.stan == WpisCisnienia::Stan::Brak)
        return;
    if (wpis.stan == WpisCisnienia::Stan::PozaZakresem) {
        MsgBox(TekstZakresuCisnienia(), Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    ZapisCisnienia zapis;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        zapis = ZapiszCisnienieAtm(wpis.p);
        bledy = cicha.bledy();
    }
    // Only a value read back goes to the board window.
    if (zapis.odczytane)
        UstawCisnienieAtmWywolujacej(float(*zapis.odczytane));
    // Reading back and verifying are separate results: a value that was read but does not match
    // still reaches the board window above, yet counts as a failed save here. accept() ends in
    // done(), which would put the closing off if the guard's block had not ended already.
    if (zapis.zweryfikowany) {
        accept();
        return;
    }
    QString tekst = core::Tekst("frmSIR2_032");
    link::DodajBledyLacza(tekst, bledy);
    MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna);
    m_timer->start();
}

void frmPressAtm::cmdClose_Click() { done(QDialog::Rejected); }

// QDialog leads accept(), reject() and Escape here, so each way of closing meets the same check.
void frmPressAtm::done(int wynik)
{
    // Form_Unload; never while an exchange of the dialog waits.
    if (m_praca > 0) {
        link::OdlozZamkniecie(this); // closed once that exchange has ended
        return;
    }
    core::stan.gZajety = false;
    Odswiez();
    m_timer->stop();
    QDialog::done(wynik);
}

void frmPressAtm::closeEvent(QCloseEvent* zdarzenie) { link::ZamknijDialogGdyWolny(this, zdarzenie, m_praca > 0); }

// With a parent, Qt deletes the dialog along with it; without one, the caller owns it.
QWidget* UtworzFrmPressAtm(QWidget* rodzic)
{
    auto* f = new frmPressAtm(rodzic);
    f->Form_Load();
    return f;
}

} // namespace vx::compensation
