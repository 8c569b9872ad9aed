/*
 * Runs a measure-then-correct cycle in a modal dialog. While the timer ticks, each tick asks the
 * board for the O2 channel's signal and result and puts them in text boxes; once it is stopped,
 * the save turns the signal, the typed concentration and two boxes of the multi-sensor window into
 * a new zero, asks, and writes it. The timer's active state is the measuring state; the global
 * busy flag follows it, and lowering the flag is how a waiting reading learns of a stop. A running
 * save (m_praca) or reading (m_odczyt) refuses closing.
 */
#include "boards/ui/o2correction.h"

#include "boards/boardwindow.h"
#include "boards/multiboard.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/widgetutils.h"
#include "core/utils.h"
#include "link/cyclicreading.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "boards/ui/boardwindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::boards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

// Shared by all the refusals in OKButton_Click: an unreadable number, a formula without a result
// and a zero that gives no bytes.
const QString kLiczbaPotrzebna = QStringLiteral("Numeric value needed.");

// The plain number with all its digits.
QString Pelna(double x) { return QString::number(x, 'g', 17); }

} // namespace

// The timer is only set up here. Form_Load starts it, so a dialog made without Form_Load does not
// measure.
frmO2Correction::frmO2Correction(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(multi::kNazwaOknaKorekcjiO2);
    setWindowTitle(QStringLiteral("Correct O2"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikPomiaru);
    connect(m_timer, &QTimer::timeout, this, &frmO2Correction::Timer1_Timer);
    Zbuduj();
}

// Lowers the busy flag only when this dialog was measuring, so a flag raised elsewhere stays up.
// m_timer is a child object, deleted later by the QObject base, and is still valid here.
frmO2Correction::~frmO2Correction()
{
    if (m_timer->isActive())
        core::stan.gZajety = false;
}

QWidget* UtworzFrmO2Correction(QWidget* rodzic)
{
    auto* d = new frmO2Correction(rodzic);
    // The dialog deletes itself on closing, so a method that waits for an exchange or shows a box
    // has to check a QPointer before it touches members again.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->Form_Load();
    return d;
}

void frmO2Correction::Zbuduj()
{
    auto* g = new QGridLayout;
    const auto wiersz = [&](int r, const char* etykieta, const QString& tekst, QWidget* pole, const char* jednostka,
                            const QString& podpisJednostki) {
        g->addWidget(core::NazwanaEtykieta(QLatin1String(etykieta), this, tekst), r, 0);
        g->addWidget(pole, r, 1);
        if (jednostka)
            g->addWidget(core::NazwanaEtykieta(QLatin1String(jednostka), this, podpisJednostki), r, 2);
    };
    auto* text1 = core::NazwanePole(QStringLiteral("Text1"), this, 8, false);
    text1->setText(core::kBrakWartosci);
    wiersz(0, "Label1", QStringLiteral("The O2 in gas mixture concentration"), text1, "lblJednostka",
           QStringLiteral("%"));
    auto* sygnal = core::NazwanePole(QStringLiteral("txtSygnalWuV"), this, 10);
    sygnal->setText(core::kBrakWartosci);
    wiersz(1, "Label13", QStringLiteral("The O2 in the Gas mixture signal's value"), sygnal, "Label10",
           QStringLiteral("uV"));
    auto* wynik = core::NazwanePole(QStringLiteral("txtWynik"), this, 8);
    wynik->setText(QStringLiteral("Text2"));
    g->addWidget(wynik, 2, 1);
    const std::pair<const char*, const char*> wartosci[] = {{"Label2", "StareZero"},
                                                            {"Label4", "SygnalDlaTlen2095"},
                                                            {"Label6", "TlenWMieszance "},
                                                            {"Label8", "Nowe zero"}};
    int r = 3;
    for (const auto& [etykieta, tekst] : wartosci) {
        g->addWidget(core::NazwanaEtykieta(QLatin1String(etykieta), this, QLatin1String(tekst)), r, 0);
        // The value's label takes the caption's number plus one: "Label2" gives 2, then "Label3".
        // The four values are thus Label3, Label5, Label7 and Label9, the names OKButton_Click
        // fills.
        const QString wartosc = QStringLiteral("Label%1").arg(QString::fromLatin1(etykieta).mid(5).toInt() + 1);
        g->addWidget(core::NazwanaEtykieta(wartosc, this, wartosc), r, 1);
        ++r;
    }
    auto* przyciski = new QHBoxLayout;
    auto* c4 = core::NazwanyPrzycisk(QStringLiteral("Command4"), this);
    auto* ok = core::NazwanyPrzycisk(QStringLiteral("OKButton"), this, QStringLiteral("Correct"));
    auto* anuluj = core::NazwanyPrzycisk(QStringLiteral("CancelButton"), this, QStringLiteral("Cancel"));
    for (QPushButton* b : {c4, ok, anuluj}) {
        // Push buttons in a QDialog are auto-default, so Enter in the concentration box would
        // press one of them. With this off, saving and restarting need a deliberate press.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    connect(c4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(ok, &QPushButton::clicked, this, link::Polecenie(ok, [this] { OKButton_Click(); }));
    connect(anuluj, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(g);
    calosc->addLayout(przyciski);
}

// Measuring starts at once, but the first reading comes only after a full interval of 1000 ms, and
// that tick raises the busy flag.
void frmO2Correction::Form_Load()
{
    m_timer->start();
    link::OdswiezGlowne();
    UstalAktywnoscWFormie();
}

// OK and Cancel need a stopped timer and no running save; Command4 needs only the latter, so
// measuring can be stopped while a reading waits for its reply. Call this after a change of the
// timer or of m_praca.
void frmO2Correction::UstalAktywnoscWFormie()
{
    const bool stoi = !m_timer->isActive() && m_praca == 0;
    for (const char* n : {"OKButton", "CancelButton"})
        if (auto* b = findChild<QPushButton*>(QLatin1String(n)))
            b->setEnabled(stoi);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("Command4"))) {
        b->setText(m_timer->isActive() ? core::Tekst("Txt_Stop") : core::Tekst("frmSIR2_014"));
        b->setEnabled(m_praca == 0);
    }
}

void frmO2Correction::Timer1_Timer()
{
    // A tick never nests a reading; one that meets another exchange (the
    // board window's reading under this dialog) is owed and runs right after it.
    const bool praca = pracuje();
    // The link is asked only when this dialog is idle, so a tick is noted as owed only when
    // someone else's exchange blocked it.
    if (!OdczytDozwolony(praca, !praca && m_zalegly.LaczeZajete()))
        return;
    const QPointer<frmO2Correction> okno(this);
    m_odczyt = true;
    // Must precede the reading, which takes a lowered flag for a stop. It copies the timer's
    // state, so a tick that runs with the timer stopped changes no box.
    core::stan.gZajety = m_timer->isActive();
    // A reading that lost the link stops measuring and says so once.
    link::TikPomiaru tik;
    OdczytCykliczny();
    // The pause after the reading belongs to its tick: a command waiting for
    // its turn runs after it, not inside it (and is not kept waiting by it).
    if (okno && !link::PomiarUtracony())
        link::Czekaj(2);
    // m_odczyt is still up here, so pracuje() holds and closing is refused until the tick has
    // finished its own reporting.
    tik.Zakoncz();
    if (okno)
        m_odczyt = false;
}

void frmO2Correction::Zatrzymaj()
{
    // The timer stops first because UstalAktywnoscWFormie reads it to decide whether OK and Cancel
    // come on.
    m_timer->stop();
    core::stan.gZajety = false;
    link::OdswiezGlowne();
    UstalAktywnoscWFormie();
}

void frmO2Correction::ZatrzymajGdyMierzy()
{
    if (m_timer->isActive())
        Zatrzymaj();
}

// One reading is two orders, the raw signal and then the result. After each, the dialog must still
// exist, a lowered flag means the reply is dropped, and a missing reply stops measuring.
void frmO2Correction::OdczytCykliczny()
{
    const QPointer<frmO2Correction> okno(this);
    const link::PrzypietyAdres przypiety;
    const QString t0 = TekstStatusuGlownego();
    link::UstawStatusGlowny(t0 + QStringLiteral(", Reading"));
    link::Rozkaz1(multi::kKanalO2);
    if (!okno)
        return;
    // A failed reading stops measuring once; the tick says so in one box.
    if (core::stan.gZajety && !link::OstatniaWymianaUdana())
        return Zatrzymaj();
    const auto& o = link::stan.gOdp;
    // The reply buffer is shared, so bytes 1..3 have to be used before Rozkaz2 overwrites them.
    if (core::stan.gZajety)
        core::UstawTekstKontrolki(this, QStringLiteral("txtSygnalWuV"),
                                  multi::TekstZGrupami(core::ZOffset24(o[1], o[2], o[3])));
    link::Rozkaz2(multi::kKanalO2);
    if (!okno)
        return;
    if (core::stan.gZajety && !link::OstatniaWymianaUdana())
        return Zatrzymaj();
    if (core::stan.gZajety) {
        const auto& w = link::stan.gOdp;
        // Two zero bytes mean no value. Otherwise the number is in hundredths: a decoded 2095 is
        // shown as 20.95 with the regional decimal mark.
        core::UstawTekstKontrolki(this, QStringLiteral("txtWynik"),
                                  w[1] == 0 && w[2] == 0
                                      ? core::kBrakWartosci
                                      : core::TekstLiczbyRegionalny(core::ZOffset16(w[1], w[2]) / 100.0, 2));
        link::UstawStatusGlowny(t0);
    }
}

void frmO2Correction::Command4_Click()
{
    // A stop during a waiting exchange does not cancel it; the reading finds the flag down when it
    // resumes and leaves the boxes alone.
    if (m_timer->isActive())
        m_timer->stop();
    else
        m_timer->start();
    core::stan.gZajety = m_timer->isActive();
    link::OdswiezGlowne();
    UstalAktywnoscWFormie();
}

// Works from the texts of the boxes. Each intermediate value goes to its label before the next
// check, so a refusal leaves the steps reached so far visible, and nothing is sent before the
// question is answered with Yes.
void frmO2Correction::OKButton_Click()
{
    if (m_timer->isActive() || m_praca > 0)
        return;
    const auto pole = [this](const QString& n) { return core::TekstKontrolki(this, n).value_or(QString()); };
    // This local hides the namespace only in plain use; before :: the lookup ignores variables, so
    // multi::NoweZeroO2 below still names the namespace.
    QWidget* multi = core::OknoONazwie(multi::kNazwaOknaMulti);
    const auto zPola = [multi](const QString& n) -> std::optional<double> {
        // A closed multi-sensor window counts as an unreadable number and ends in the same
        // refusal.
        if (!multi)
            return std::nullopt;
        return core::LiczbaZGrupami(core::TekstKontrolki(multi, n).value_or(QString()));
    };
    const auto odmowa = [] { MsgBox(kLiczbaPotrzebna, Przyciski::OK, Ikona::Krytyczna); };
    // 1.
    const auto z = zPola(QStringLiteral("Text3(5)"));
    const auto g = zPola(QStringLiteral("Text7(5)"));
    if (!z || !g)
        return odmowa();
    core::UstawTekstKontrolki(this, QStringLiteral("Label3"), Pelna(*z));
    core::UstawTekstKontrolki(this, QStringLiteral("Label5"), Pelna(*g));
    // 3.
    const auto c = multi::TlenWMieszance(pole(QStringLiteral("Text1")));
    if (!c)
        return odmowa();
    core::UstawTekstKontrolki(this, QStringLiteral("Label7"), Pelna(*c));
    // 4, 5.
    const auto s = core::LiczbaZGrupami(pole(QStringLiteral("txtSygnalWuV")));
    if (!s)
        return odmowa();
    const auto nowe = multi::NoweZeroO2(*z, *g, *s, *c);
    if (!nowe)
        return odmowa();
    core::UstawTekstKontrolki(this, QStringLiteral("Label9"), Pelna(*nowe));
    // The bytes are made before the question, so a zero that cannot be stored is refused and not
    // offered for saving.
    const auto bajty = multi::BajtyZeraO2(*nowe);
    if (!bajty)
        return odmowa();
    // 6.
    const QString n = QString::number(qint64(core::ZaokraglijDoParzystej(*nowe)));
    if (MsgBox(QStringLiteral("The new O2 zero value: ") + n + QStringLiteral(". Save?"), Przyciski::TakNie,
               Ikona::Pytanie, QStringLiteral("O2 correction"))
        != core::Odpowiedz::Tak)
        return;
    // 7.
    const QPointer<frmO2Correction> okno(this);
    bool zapisany = false;
    link::ZebraneBledy bledy;
    {
        // Held for the write only. The block must end before the boxes and MoznaZamknac, which
        // would refuse to close while m_praca is above zero.
        const core::LicznikPracy praca(this, m_praca, [this] { UstalAktywnoscWFormie(); });
        const link::PrzypietyAdres przypiety;
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        core::stan.gZajety = true;
        zapisany = multi::ZapiszZeroO2(*bajty);
        core::stan.gZajety = false;
        // Fetched while `cicha` still exists; the block's end destroys it.
        bledy = cicha.bledy();
    }
    if (!okno)
        return;
    link::OdswiezGlowne();
    // After a failure the dialog stays open with its values, so the save can be tried again.
    if (!zapisany) {
        QString tekst = core::Tekst("frmSMul_019") + QLatin1Char(' ') + QStringLiteral("O2 zero (cell 345)");
        link::DodajBledyLacza(tekst, bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna, QStringLiteral("O2 correction"));
        return;
    }
    // 8.
    MsgBox(QStringLiteral("To apply changes you need to turn off, then turn on the device."), Przyciski::OK,
           Ikona::Informacja);
    // Looked up afresh, since the pointer taken at the start may have died during the write or the
    // boxes.
    if (QWidget* m = core::OknoONazwie(multi::kNazwaOknaMulti))
        if (auto* b = m->findChild<QWidget*>(QStringLiteral("Command11")))
            b->setVisible(false);
    if (okno && MoznaZamknac())
        QDialog::accept();
}

void frmO2Correction::CancelButton_Click()
{
    // Cancel does nothing while measuring, whereas Esc goes straight to reject(), which stops the
    // timer and closes.
    if (m_timer->isActive())
        return;
    reject();
}

bool frmO2Correction::MoznaZamknac()
{
    if (pracuje()) {
        link::Brzeczyk();
        return false;
    }
    // Remembered before the stop, so that the busy flag comes down only if this dialog was
    // measuring.
    const bool bylZajety = m_timer->isActive();
    m_timer->stop();
    if (bylZajety) {
        core::stan.gZajety = false;
        link::OdswiezGlowne();
    }
    return true;
}

void frmO2Correction::reject()
{
    if (MoznaZamknac())
        QDialog::reject();
}

void frmO2Correction::closeEvent(QCloseEvent* zdarzenie)
{
    if (!MoznaZamknac()) {
        zdarzenie->ignore();
        return;
    }
    // For a visible dialog QDialog::closeEvent calls reject(), so MoznaZamknac runs a second time;
    // the timer is stopped by then and it simply passes.
    QDialog::closeEvent(zdarzenie);
}

} // namespace vx::boards
