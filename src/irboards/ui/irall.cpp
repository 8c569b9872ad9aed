/*
 * Polls the gas boards on a timer and shows one row per gas with main, normalised and reference
 * signal and result, and below them the temperatures and the heater's state. Form_Load first reads
 * each row's unit and decimal point, then starts measuring through the same toggle as the Stop
 * button. A tick runs OdczytCykliczny, which gives callbacks to OdczytajPrzebiegIR, fills the
 * boxes and, with storage ticked, appends their texts to the recording file. m_praca marks a pass
 * in progress and keeps ticks and closing out. The shared flag core::stan.gZajety says whether the
 * program is busy measuring, and UstalAktywnoscWFormie derives the controls from it, so it must be
 * set before that call.
 */
#include "irboards/ui/irall.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/widgetutils.h"
#include "core/utils.h"
#include "link/ordercodes.h"
#include "link/port.h"
#include "link/state.h"
#include "link/transport.h"
#include "link/ui/closing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::irboards {

namespace {

// Milliseconds between two ticks, and also the wait before the first reading after a start.
constexpr int kTikOdczytu = 2000;
const QString kNazwaOkna = QStringLiteral("frmSensIRAll");

} // namespace

frmSensIRAll::frmSensIRAll(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(kNazwaOkna);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikOdczytu);
    connect(m_timer, &QTimer::timeout, this, &frmSensIRAll::Timer1_Timer);
    Zbuduj();
    m_timer->start(); // enabled by design; the load stops it
    // Esc presses the cancel button: Stop while measuring, else Close.
    m_esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc works only while the focus is in this window or one of its children, so other windows
    // keep their own Esc.
    m_esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_esc, &QShortcut::activated, this, [this] {
        QPushButton* b = core::stan.gZajety ? m_command2 : m_command1;
        if (b->isEnabled())
            b->click();
    });
}

// Covers a window deleted without being closed; after a normal close, m_zamkniete turns this call
// into a no-op.
frmSensIRAll::~frmSensIRAll() { Form_Unload(); }

// The constructor only builds the window. Form_Load must follow it, since it sets the language
// texts, reads the units and brings the timer into its proper state.
QWidget* UtworzFrmSensIRAll(QWidget* rodzic)
{
    auto* okno = new frmSensIRAll(rodzic);
    okno->Form_Load();
    return okno;
}

// Creates every widget the other methods use without a null check, so it has to run before any of
// them. The captions given here last only until UstawTekstyJezyka replaces them at load.
void frmSensIRAll::Zbuduj()
{
    auto* siatka = new QGridLayout;
    m_label3 = core::NazwanaEtykieta(QStringLiteral("Label3"), this, QStringLiteral("Main channel"));
    m_label5 = core::NazwanaEtykieta(QStringLiteral("Label5"), this, QStringLiteral("Normalised"));
    m_label4 = core::NazwanaEtykieta(QStringLiteral("Label4"), this, QStringLiteral("Reference channel"));
    m_label13 = core::NazwanaEtykieta(QStringLiteral("Label13"), this, QStringLiteral("Gas result"));
    siatka->addWidget(m_label3, 0, 1);
    siatka->addWidget(m_label5, 0, 2);
    siatka->addWidget(m_label4, 0, 3);
    siatka->addWidget(m_label13, 0, 5);
    // Grid row 0 holds the headings, so gas row w sits in grid row w + 1.
    for (int w = 0; w < kLiczbaWierszyIR; ++w) {
        const std::size_t ws = std::size_t(w);
        siatka->addWidget(new QLabel(QLatin1String(WierszeGazowIR()[ws].nazwa), this), w + 1, 0);
        m_text1[ws] = core::NazwanePole(core::NazwaElementu("Text1", w), this, 9);
        m_text3[ws] = core::NazwanePole(core::NazwaElementu("Text3", w), this, 11);
        m_text30[ws] = core::NazwanePole(core::NazwaElementu("Text30", w), this, 9);
        m_text10[ws] = core::NazwanePole(core::NazwaElementu("Text10", w), this, 7);
        m_label6[ws] = core::NazwanaEtykieta(core::NazwaElementu("Label6", w), this, QStringLiteral("ppm"));
        for (QLineEdit* p : {m_text1[ws], m_text3[ws], m_text30[ws], m_text10[ws]})
            p->setAlignment(Qt::AlignRight);
        siatka->addWidget(m_text1[ws], w + 1, 1);
        siatka->addWidget(m_text3[ws], w + 1, 2);
        siatka->addWidget(m_text30[ws], w + 1, 3);
        siatka->addWidget(new QLabel(QStringLiteral("uV"), this), w + 1, 4);
        siatka->addWidget(m_text10[ws], w + 1, 5);
        siatka->addWidget(m_label6[ws], w + 1, 6);
    }

    m_frame1 = core::NazwanaGrupa(QStringLiteral("Frame1"), this);
    auto* g = new QGridLayout(m_frame1);
    const QString stopnie = QStringLiteral("\u00B0C");
    const char* temperatury[] = {"Tgas", "Tamb", "Tint"};
    // Each temperature takes three columns for name, value and unit: Tgas 0 to 2, Tamb 3 to 5,
    // Tint 6 to 8. The second row of the frame uses the same columns.
    for (int i = 0; i < 3; ++i) {
        m_text2[std::size_t(i)] = core::NazwanePole(core::NazwaElementu("Text2", i), m_frame1, 6);
        g->addWidget(new QLabel(QLatin1String(temperatury[i]), m_frame1), 0, 3 * i);
        g->addWidget(m_text2[std::size_t(i)], 0, 3 * i + 1);
        g->addWidget(new QLabel(stopnie, m_frame1), 0, 3 * i + 2);
    }
    m_text7 = core::NazwanePole(QStringLiteral("Text7"), m_frame1, 6);
    m_text4 = core::NazwanePole(QStringLiteral("Text4"), m_frame1, 6);
    m_text6 = core::NazwanePole(QStringLiteral("Text6"), m_frame1, 6);
    m_text5 = core::NazwanePole(QStringLiteral("Text5"), m_frame1, 4);
    g->addWidget(new QLabel(QStringLiteral("Target"), m_frame1), 1, 0);
    g->addWidget(m_text7, 1, 1);
    g->addWidget(new QLabel(stopnie, m_frame1), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Tprim"), m_frame1), 1, 3);
    g->addWidget(m_text4, 1, 4);
    g->addWidget(new QLabel(stopnie, m_frame1), 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Delta"), m_frame1), 1, 6);
    g->addWidget(m_text6, 1, 7);
    g->addWidget(new QLabel(stopnie, m_frame1), 1, 8);
    m_label12 = core::NazwanaEtykieta(QStringLiteral("Label12"), m_frame1, QStringLiteral("Heater"));
    g->addWidget(m_label12, 2, 0);
    g->addWidget(m_text5, 2, 1);
    m_check2 = new QCheckBox(QStringLiteral("LockHeater"), m_frame1);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check3 = new QCheckBox(QStringLiteral("VarsFilled"), m_frame1);
    m_check3->setObjectName(QStringLiteral("Check3"));
    g->addWidget(m_check2, 2, 3, 1, 3);
    g->addWidget(m_check3, 2, 6, 1, 3);
    // The flag boxes only show the CPU's bits: a click changes nothing.
    for (QCheckBox* c : {m_check2, m_check3})
        connect(c, &QCheckBox::clicked, this, [this] {
            m_check2->setChecked(m_grzanie && m_grzanie->zablokowana);
            m_check3->setChecked(m_grzanie && m_grzanie->wypelnione);
        });

    m_check1 = new QCheckBox(QStringLiteral("Results storage"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    connect(m_check1, &QCheckBox::clicked, this, &frmSensIRAll::Check1_Click);
    m_label7 = core::NazwanaEtykieta(QStringLiteral("Label7"), this);
    m_label7->setVisible(false);
    m_command2 = core::NazwanyPrzycisk(QStringLiteral("Command2"), this, QStringLiteral("Stop"));
    m_command1 = core::NazwanyPrzycisk(QStringLiteral("Command1"), this, QStringLiteral("Close"));
    connect(m_command2, &QPushButton::clicked, this, &frmSensIRAll::Command2_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmSensIRAll::Command1_Click);

    auto* dol = new QHBoxLayout;
    dol->addWidget(m_check1);
    dol->addStretch();
    dol->addWidget(m_command2);
    dol->addWidget(m_command1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addWidget(m_label7);
    uklad->addWidget(m_frame1);
    uklad->addLayout(dol);
}

void frmSensIRAll::Odswiez() { link::OdswiezGlowne(); }

void frmSensIRAll::Status(const QString& tekst) { link::UstawStatusGlowny(tekst); }

void frmSensIRAll::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSIRA_001"));
    m_label3->setText(core::Tekst("frmSIRA_002"));
    m_label5->setText(core::Tekst("frmSIRA_003"));
    m_label4->setText(core::Tekst("frmSIRA_004"));
    m_label13->setText(core::Tekst("frmSIRA_005"));
    m_frame1->setTitle(core::Tekst("frmSIRA_006"));
    m_check3->setText(core::Tekst("frmSIRA_007"));
    m_check2->setText(core::Tekst("frmSIRA_008"));
    m_label12->setText(core::Tekst("frmSIRA_009"));
    m_check1->setText(core::Tekst("frmSIRA_010"));
    // Holds only until the next UstalAktywnoscWFormie, which picks the start or stop caption by
    // the busy flag.
    m_command2->setText(core::Tekst("Txt_Stop"));
    m_command1->setText(core::Tekst("Txt_Close"));
}

// --- load and unload ------------------------------------------------------------

void frmSensIRAll::Form_Load()
{
    // The opening's reads: one box when the link is gone, not one per read.
    link::TikPomiaru otwarcie(link::RegulaUtraty::ZadnaOdpowiedz, true);
    UstawTekstyJezyka();
    Odswiez();
    // The toggle further down starts measuring only if the timer is stopped at that point; if it
    // still ran from the constructor, the same call would switch measuring off.
    m_timer->stop();
    UstalTabUnitDP();
    // The boxes show the no-value text until the first pass, which comes one interval after the
    // start.
    for (int w = 0; w < kLiczbaWierszyIR; ++w)
        for (QLineEdit* p : {m_text1[std::size_t(w)], m_text3[std::size_t(w)], m_text10[std::size_t(w)],
                             m_text30[std::size_t(w)]})
            p->setText(core::kBrakWartosci);
    // Starts the timer through the button's handler, so the busy flag, the boxes and the caption
    // change together with it.
    Command2_Click();
    // The service mode is looked at only here, so a later change of it does not show or hide these
    // boxes in an open window.
    m_check2->setVisible(core::stan.gTrybSerwisowy);
    m_check3->setVisible(core::stan.gTrybSerwisowy);
    otwarcie.Zakoncz();
}

void frmSensIRAll::Form_Unload()
{
    if (m_zamkniete)
        return;
    // Set before the rest, so the clean-up runs once even though both closeEvent and the
    // destructor ask for it.
    m_zamkniete = true;
    m_timer->stop();
    // Both shared flags are cleared before Odswiez, so what it refreshes already sees measuring
    // and storage as ended.
    core::stan.gZajety = false;
    core::stan.gZapisWynikow = false;
    Odswiez();
    UstalAktywnoscWFormie();
}

void frmSensIRAll::closeEvent(QCloseEvent* zdarzenie)
{
    // A pass waiting for its replies holds the window open until it ends.
    if (!link::ZamknijGdyWolne(this, zdarzenie, m_praca))
        return;
    Form_Unload();
    QWidget::closeEvent(zdarzenie);
}

void frmSensIRAll::Command1_Click() { core::ZamknijOkno(this); }

// --- start-up pass --------------------------------------------------------------

void frmSensIRAll::UstalTabUnitDP()
{
    // Holds back ticks and closing while the boards are being asked, just as during a measuring
    // pass.
    m_praca = true;
    core::stan.gZajety = true;
    Odswiez();
    UstalAktywnoscWFormie();
    Status(core::Tekst("frmSIRA_011"));
    for (int w = 0; w < kLiczbaWierszyIR; ++w)
        UstalPozycjeTabUnitDP(UstalKanalWiersza(w), w);
    // Measuring has not begun yet at this point; Form_Load sets the flag again when it starts the
    // timer.
    core::stan.gZajety = false;
    Odswiez();
    UstalAktywnoscWFormie();
    Status(link::TekstPortu(core::stan.gPortCOM));
    m_praca = false;
}

void frmSensIRAll::UstalPozycjeTabUnitDP(quint8 adres, int wiersz)
{
    // A row without a module is not asked, and its table entry keeps its initial value.
    if (adres == kBrakModulu)
        return;
    m_tabUnitDP[std::size_t(wiersz)] = CzytajJednostkeDP(adres);
}

// --- reading --------------------------------------------------------------------

void frmSensIRAll::Timer1_Timer()
{
    // A pass still waiting for a board, or any other exchange (or a command)
    // waiting: this tick is dropped.
    if (m_praca || link::OdczytMusiCzekac())
        return;
    // One silent board leaves its row empty while the others answer; a pass
    // in which nothing answered, or the port would not open, lost the link:
    // measuring stops and says so once.
    link::TikPomiaru tik(link::RegulaUtraty::ZadnaOdpowiedz);
    OdczytCykliczny();
    // Replies that answered other orders are no readings either.
    if (m_bezOdpowiedziPlyt)
        tik.ZglosUtrate();
    tik.Zakoncz();
}

void frmSensIRAll::ZatrzymajPomiar()
{
    // Command2_Click is a toggle, so without this test a call on a stopped measurement would start
    // it.
    if (m_timer->isActive())
        Command2_Click();
}

void frmSensIRAll::OdczytCykliczny()
{
    // Timer1_Timer makes the same test; repeating it here keeps a direct call from starting a pass
    // inside another one.
    if (m_praca)
        return;
    m_praca = true;
    // Set anew in each pass, because a pass that went offline may have cleared the flag while the
    // timer kept running.
    core::stan.gZajety = true;
    UstalAktywnoscWFormie();
    Odswiez();
    Status(core::Tekst("frmSIRA_012"));
    UslugiPrzebiegu u;
    u.wiersz = [this](int w, const WierszOdczytuIR& r) {
        const std::size_t i = std::size_t(w);
        // UstalAktywnoscWFormie has just enabled all boxes for the pass; a row without a module
        // gets these disabled again.
        for (QLineEdit* p : {m_text1[i], m_text3[i], m_text10[i]})
            p->setEnabled(r.adres != kBrakModulu);
        m_text1[i]->setText(r.glowny);
        m_text30[i]->setText(r.odniesienia);
        m_text10[i]->setText(r.wynik);
        m_text3[i]->setText(r.znormalizowany);
    };
    u.temperatura = [this](int i, quint8 adres, const QString& tekst) {
        // Only ever enables: a temperature without a module behind it leaves the box as it was,
        // and its text is still set.
        if (adres != kBrakModulu)
            m_text2[std::size_t(i)]->setEnabled(true);
        m_text2[std::size_t(i)]->setText(tekst);
    };
    // After a step that lost the link the busy flag follows measuring: a
    // Stop pressed meanwhile must not be undone.
    u.poKroku = [this] {
        if (!link::stan.gOffLine)
            return;
        core::stan.gZajety = m_timer->isActive();
        UstalAktywnoscWFormie();
        Odswiez();
    };
    // Puts the port text back in the status line once the boards are done. Offline, it also drops
    // the busy flag, which the storage test after the pass looks at.
    u.przedGrzaniem = [this] {
        Status(link::TekstPortu(core::stan.gPortCOM));
        if (link::stan.gOffLine) {
            core::stan.gZajety = false;
            UstalAktywnoscWFormie();
            Odswiez();
        }
    };
    // A port that cannot be opened again ends the pass at once.
    u.przerwij = [] { return link::PomiarUtracony(); };
    // The callbacks run inside this call and it returns when the pass is over, so m_praca covers
    // all of it.
    const PrzebiegOdczytuIR p = OdczytajPrzebiegIR(u);
    m_bezOdpowiedziPlyt = p.bezOdpowiedziPlyt();
    // Empty when the pass brought no heater data. TempPrim and Grzalka then keep the numbers of an
    // earlier pass, so any use of them must test m_grzanie first, as ZapiszPomiarDoPliku does.
    m_grzanie = p.grzanie;
    if (m_grzanie) {
        m_text7->setText(TekstTarget(m_grzanie->target));
        m_text4->setText(TekstTprim(m_grzanie->tprim));
        m_text5->setText(QString::number(m_grzanie->grzalka));
        m_text6->setText(TekstLiczbyZwyklej(m_grzanie->delta));
        TempPrim = m_grzanie->tprim;
        Grzalka = m_grzanie->grzalka;
    } else {
        for (QLineEdit* pole : {m_text7, m_text4, m_text5, m_text6})
            pole->setText(core::kBrakWartosci);
    }
    m_check2->setChecked(m_grzanie && m_grzanie->zablokowana);
    m_check3->setChecked(m_grzanie && m_grzanie->wypelnione);
    // A record needs the storage tick, measuring still on, a link and at least one board that
    // answered. A Stop pressed during the pass clears gZajety, so that last pass is shown but not
    // stored.
    if (m_check1->isChecked() && core::stan.gZajety && !link::PomiarUtracony() && !m_bezOdpowiedziPlyt)
        ZapiszPomiarDoPliku();
    // Released only after the record is written, so no new pass can change the boxes while they
    // are being read for it.
    m_praca = false;
}

void frmSensIRAll::ZapiszPomiarDoPliku()
{
    // Decides from the counter and gTikZapisuDysku whether this pass is due for the disk; one that
    // is not leaves both file and label alone. Passes that fail the caller's storage test never
    // get here, so the counter does not see them.
    if (!ZapisNalezny(LicznikZapisu, core::stan.gTikZapisuDysku))
        return;
    const QString sciezka = QDir(core::stan.gKatalogDanych).filePath(ircal::kPlikRejestracji);
    // With no file yet, the label goes back to the no-value text and gets the path only once the
    // append below has worked.
    if (!core::PlikIstnieje(sciezka))
        m_label7->setText(core::kBrakWartosci);
    std::array<TekstyWiersza, kLiczbaWierszyIR> wiersze;
    // The record is built from the texts on screen, so the file agrees with what the user saw. The
    // order is main, normalised, reference, result and unit.
    for (std::size_t w = 0; w < std::size_t(kLiczbaWierszyIR); ++w)
        wiersze[w] = {m_text1[w]->text(), m_text3[w]->text(), m_text30[w]->text(), m_text10[w]->text(),
                      m_label6[w]->text()};
    const std::array<QString, 3> temperatury{m_text2[0]->text(), m_text2[1]->text(), m_text2[2]->text()};
    const auto rekord = RekordOdczytuIR(QTime::currentTime(), wiersze, temperatury,
                                        m_grzanie ? std::optional<double>(TempPrim) : std::nullopt,
                                        m_grzanie ? std::optional<quint8>(Grzalka) : std::nullopt);
    // A file that cannot be written ends the step silently.
    if (ircal::DopiszDoPlikuRejestracji(core::stan.gKatalogDanych, NaglowekOdczytuIR(), rekord))
        return;
    m_label7->setText(core::Tekst("frmSIRA_013") + QStringLiteral(": ") + QDir::toNativeSeparators(sciezka));
}

// --- commands -------------------------------------------------------------------

void frmSensIRAll::UstalAktywnoscWFormie()
{
    // Everything below follows from this flag alone. The button's caption must match what
    // Command2_Click will do next, so each change of the flag needs a call of this method.
    const bool zajety = core::stan.gZajety;
    for (int w = 0; w < kLiczbaWierszyIR; ++w)
        for (QLineEdit* p : {m_text1[std::size_t(w)], m_text3[std::size_t(w)], m_text30[std::size_t(w)],
                             m_text10[std::size_t(w)]})
            p->setEnabled(zajety);
    m_command2->setText(zajety ? core::Tekst("Txt_Stop") : core::Tekst("frmSIR2_014"));
}

void frmSensIRAll::Command2_Click()
{
    // Stopping prevents further ticks but does not break off a pass under way, which still fills
    // its boxes to the end.
    if (m_timer->isActive())
        m_timer->stop();
    else
        m_timer->start();
    // Read back from the timer, so the flag cannot disagree with whether ticks are really coming.
    core::stan.gZajety = m_timer->isActive();
    UstalAktywnoscWFormie();
    Odswiez();
}

void frmSensIRAll::Check1_Click()
{
    // The shared flag tells the rest of the program about storage; OdczytCykliczny itself looks at
    // the check box.
    core::stan.gZapisWynikow = m_check1->isChecked();
    m_label7->setVisible(m_check1->isChecked());
    Odswiez();
}

} // namespace vx::irboards
