/*
 * Runs the window of one two-channel IR board: it shows the settings, measures on a timer, writes
 * settings and handles the calibration points. Controls are mostly reached by object name, so a
 * name in Zbuduj is part of the contract with the text, rule and reading code. The reading steps
 * through the exchanges in a fixed order and tests after each one whether the link still answers.
 * core::stan.gZajety marks measuring, m_praca a handler at work and m_odczyt a reading in
 * progress; UstalAktywnoscWFormie turns them into enabled controls and has to run after they
 * change.
 */
#include "irboards/ui/sensirvexlor.h"

#include "core/ui/widgetutils.h"
#include "link/ui/closing.h"

#include "core/bytes.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "ircal/curveread.h"
#include "ircal/linkreader.h"
#include "ircal/recording.h"
#include "ircal/ui/chartwindow.h"
#include "ircal/state.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/port.h"
#include "link/state.h"
#include "link/transport.h"
#include "core/ui/windowregistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::irboards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

// Milliseconds between ticks. Timer1_Timer drops a tick that finds the previous reading
// unfinished, so a slow link lowers the rate but queues nothing up.
constexpr int kTikPomiaru = 2000;
// Also sets the length of the wait after an amplitude write: Command22_Click starts the countdown
// at this maximum less one, that is 4.
constexpr int kMaksProgressBar1 = 5;

// Gives the stored entry for one coordinate of this window. showEvent reads and closeEvent writes
// the same two keys, "Left" and "Top".
core::INIfiles Polozenie(const QString& klucz) { return core::PolozenieOkna(kNazwaOknaVexlor, klucz); }

// A stored position that is not a number is the edge.
int Wspolrzedna(const QString& tekst) { return static_cast<int>(core::LiczbaZTekstu(tekst).value_or(0)); }

// Boxes are read-only unless the caller says otherwise. Those made with false are the ones whose
// text is read back by a handler: the lamp, potentiometer and amplitude boxes and the calibration
// points.
QLineEdit* Pole(const QString& nazwa, QWidget* rodzic, int znaki = 8, bool tylkoOdczyt = true)
{
    return core::NazwanePole(nazwa, rodzic, znaki, tylkoOdczyt);
}
QLabel* Etykieta(const QString& nazwa, QWidget* rodzic, const QString& tekst = QString())
{
    return core::NazwanaEtykieta(nazwa, rodzic, tekst);
}
QGroupBox* Grupa(const QString& nazwa, QWidget* rodzic, const QString& tytul = QString())
{
    return core::NazwanaGrupa(nazwa, rodzic, tytul);
}
QPushButton* Przycisk(const QString& nazwa, QWidget* rodzic, const QString& tekst = QString())
{
    return core::NazwanyPrzycisk(nazwa, rodzic, tekst);
}

// The delta sign before a change label.
QLabel* Delta(QWidget* rodzic) { return new QLabel(QStringLiteral("\u0394="), rodzic); }

} // namespace

// A handler of this window at work: its exchanges hold the window open (the
// close waits for them) and keep its setting commands off.
class frmSensIR2ch_vexlor::Praca : public core::LicznikPracy {
public:
    explicit Praca(frmSensIR2ch_vexlor* okno) : LicznikPracy(okno, okno->m_praca, [okno] { okno->UstalAktywnoscWFormie(); }) {}
};

frmSensIR2ch_vexlor::frmSensIR2ch_vexlor(QWidget* rodzic) : QWidget(rodzic)
{
    // The timer is configured but not started: Form_Load starts it once the settings are in. Until
    // then no tick can reach a window whose boxes are still empty.
    setObjectName(kNazwaOknaVexlor);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikPomiaru);
    connect(m_timer, &QTimer::timeout, this, &frmSensIR2ch_vexlor::Timer1_Timer);
    Zbuduj();
    // Esc presses Stop while measuring, Close otherwise.
    m_esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_esc, &QShortcut::activated, this, [this] {
        // The name is looked up at the moment of the key press, since UstalAktywnoscWFormie
        // changes m_przyciskEsc with the measuring state. A disabled button makes Esc do nothing,
        // so the shortcut cannot get round the rules that disabled it.
        if (auto* b = findChild<QPushButton*>(m_przyciskEsc); b && b->isEnabled())
            b->click();
    });
}

// The shared pointer may still name this window, for example after the range dialog. It is cleared
// only when it is this one, so another window's entry survives.
frmSensIR2ch_vexlor::~frmSensIR2ch_vexlor()
{
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

QWidget* UtworzFrmSensIR2chVexlor(QWidget* rodzic)
{
    // The window comes back loaded and with its timer running, but not yet placed: the stored
    // position is applied by the first showEvent.
    auto* okno = new frmSensIR2ch_vexlor(rodzic);
    okno->Form_Load();
    return okno;
}

void frmSensIR2ch_vexlor::Zbuduj()
{
    // Measured gas.
    auto* frame4 = Grupa(QStringLiteral("Frame4"), this);
    auto* g4 = new QHBoxLayout(frame4);
    g4->addWidget(Pole(QStringLiteral("Text6"), frame4));
    g4->addWidget(Przycisk(QStringLiteral("Command9"), frame4));

    // Range.
    auto* frame2 = Grupa(QStringLiteral("Frame2"), this);
    auto* g2 = new QGridLayout(frame2);
    g2->addWidget(Etykieta(QStringLiteral("Label4"), frame2), 0, 0);
    g2->addWidget(Pole(QStringLiteral("Text4"), frame2), 0, 1);
    g2->addWidget(Etykieta(QStringLiteral("Label1"), frame2), 1, 0);
    g2->addWidget(Pole(QStringLiteral("Text5"), frame2), 1, 1);
    g2->addWidget(Przycisk(QStringLiteral("Command6"), frame2), 2, 0, 1, 2);

    // Divider, rounding, decimal point, unit.
    auto* frame5 = Grupa(QStringLiteral("Frame5"), this);
    auto* g5 = new QGridLayout(frame5);
    g5->addWidget(Etykieta(QStringLiteral("Label3"), frame5), 0, 0);
    g5->addWidget(Pole(QStringLiteral("Text7"), frame5), 0, 1, 1, 2);
    g5->addWidget(Etykieta(QStringLiteral("Label5"), frame5), 1, 0);
    g5->addWidget(Pole(QStringLiteral("Text8"), frame5, 5), 1, 1, 1, 2);
    g5->addWidget(Etykieta(QStringLiteral("Label17"), frame5), 2, 0);
    g5->addWidget(Pole(QStringLiteral("Text8a"), frame5, 5), 2, 1);
    g5->addWidget(Pole(QStringLiteral("Text11"), frame5, 4), 2, 2);
    g5->addWidget(Etykieta(QStringLiteral("Label18"), frame5), 3, 0);
    g5->addWidget(Pole(QStringLiteral("Text15"), frame5), 3, 1, 1, 2);
    g5->addWidget(Przycisk(QStringLiteral("Command10"), frame5), 4, 0, 1, 3);

    // Corrections.
    auto* korekcje = Grupa(QStringLiteral("Frame6"), this, QStringLiteral("Corrections"));
    auto* gk = new QGridLayout(korekcje);
    const struct {
        const char* etykieta;
        const char* pole;
        const char* jednostka;
        const char* przycisk;
    } wierszeKorekcji[] = {{"Label13(3)", "Text12", "ppm / 10%CO2", "Command13"},
                           {"Label13(2)", "Text16", "ppm / 10%CH4", "Command8"},
                           {"Label13(4)", "Text3", "ppm / 10%O2", "Command15"}};
    int r = 0;
    for (const auto& w : wierszeKorekcji) {
        gk->addWidget(Etykieta(QLatin1String(w.etykieta), korekcje), r, 0);
        gk->addWidget(Pole(QLatin1String(w.pole), korekcje, 6), r, 1);
        gk->addWidget(new QLabel(QLatin1String(w.jednostka), korekcje), r, 2);
        gk->addWidget(Przycisk(QLatin1String(w.przycisk), korekcje), r, 3);
        ++r;
    }

    // Zeroing.
    auto* frame8 = Grupa(QStringLiteral("Frame8"), this);
    auto* g8 = new QGridLayout(frame8);
    g8->addWidget(Przycisk(QStringLiteral("Command11"), frame8), 0, 0);
    g8->addWidget(Przycisk(QStringLiteral("Command5"), frame8), 0, 1, 1, 2);
    g8->addWidget(new QLabel(QStringLiteral("ZeroShift"), frame8), 1, 0);
    g8->addWidget(Pole(QStringLiteral("txtZeroShift"), frame8, 6), 1, 1);
    g8->addWidget(Etykieta(QStringLiteral("Label16"), frame8), 1, 2);
    g8->addWidget(Przycisk(QStringLiteral("Command17"), frame8), 1, 3);
    g8->addWidget(new QLabel(QStringLiteral("Zero gas"), frame8), 2, 0);
    g8->addWidget(Pole(QStringLiteral("txtZeroGas"), frame8, 6), 2, 1);
    g8->addWidget(Etykieta(QStringLiteral("Label20"), frame8, QStringLiteral("ppm")), 2, 2);

    // Serial number and calibration date.
    auto* frame10 = Grupa(QStringLiteral("Frame10"), this);
    auto* g10 = new QHBoxLayout(frame10);
    g10->addWidget(Pole(QStringLiteral("Text13"), frame10, 9));
    g10->addWidget(Przycisk(QStringLiteral("Command16"), frame10));
    g10->addWidget(Przycisk(QStringLiteral("Command24"), frame10));

    // Atmospheric pressure.
    auto* frame14 = Grupa(QStringLiteral("Frame14"), this);
    auto* g14 = new QHBoxLayout(frame14);
    g14->addWidget(Pole(QStringLiteral("Text25"), frame14, 6));
    g14->addWidget(new QLabel(QStringLiteral("hPa"), frame14));
    g14->addWidget(Przycisk(QStringLiteral("Command28"), frame14));

    // Lamp.
    auto* frame13 = Grupa(QStringLiteral("Frame13"), this);
    auto* g13 = new QGridLayout(frame13);
    const std::pair<const char*, std::pair<const char*, const char*>> lampa[] = {
        {"txtDAC", {"Command23", "Set DAC"}}, {"txtFreq", {"Command26", "Set f[Hz]"}},
        {"txtWyp", {"Command27", "Set Width"}}};
    r = 0;
    for (const auto& [pole, przycisk] : lampa) {
        g13->addWidget(Pole(QLatin1String(pole), frame13, 6, false), r, 0);
        g13->addWidget(Przycisk(QLatin1String(przycisk.first), frame13, QLatin1String(przycisk.second)), r, 1);
        ++r;
    }

    // Amplifier.
    auto* arw = Grupa(QStringLiteral("Frame12"), this, QStringLiteral("ARW regulation"));
    auto* ga = new QGridLayout(arw);
    ga->addWidget(Etykieta(QStringLiteral("Label8(9)"), arw), 0, 1);
    ga->addWidget(Etykieta(QStringLiteral("Label8(10)"), arw), 0, 2);
    ga->addWidget(Etykieta(QStringLiteral("Label13(1)"), arw), 1, 0);
    ga->addWidget(Pole(QStringLiteral("txtPote(0)"), arw, 4, false), 1, 1);
    ga->addWidget(Pole(QStringLiteral("txtPote(1)"), arw, 4, false), 1, 2);
    ga->addWidget(Przycisk(QStringLiteral("Command21"), arw, QStringLiteral("Change")), 1, 3);
    ga->addWidget(Etykieta(QStringLiteral("Label8(11)"), arw), 2, 1);
    ga->addWidget(Etykieta(QStringLiteral("Label8(12)"), arw), 2, 2);
    ga->addWidget(Etykieta(QStringLiteral("Label13(0)"), arw), 3, 0);
    ga->addWidget(Pole(QStringLiteral("txtAmpli(0)"), arw, 8, false), 3, 1);
    ga->addWidget(Pole(QStringLiteral("txtAmpli(1)"), arw, 8, false), 3, 2);
    ga->addWidget(Przycisk(QStringLiteral("Command22(0)"), arw, QStringLiteral("Change")), 4, 1);
    ga->addWidget(Przycisk(QStringLiteral("Command22(1)"), arw, QStringLiteral("Change")), 4, 2);
    // Shows the wait after an amplitude write and stays hidden otherwise; the reading moves it,
    // once per pass.
    m_progressBar1 = new QProgressBar(arw);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, kMaksProgressBar1);
    m_progressBar1->setValue(0);
    m_progressBar1->setVisible(false);
    ga->addWidget(m_progressBar1, 5, 0, 1, 4);

    // Measurements.
    auto* frame3 = Grupa(QStringLiteral("Frame3"), this);
    auto* g3 = new QGridLayout(frame3);
    g3->setVerticalSpacing(1);
    // One row per measured value. A null zmiana means no change label. A null jednostka means that
    // the unit comes from the board: the row gets Label6, which the reading fills; only Text10 is
    // such a row.
    const struct {
        const char* opis;
        const char* pole;
        const char* zmiana;
        const char* jednostka;
    } pomiary[] = {{"Ch1", "Text1", "Label9", "uV"}, {"Norm.", "Text18", "Label36", "uV"},
                   {"", "Text10", nullptr, nullptr}, {"Ch2", "Text19", "Label19", "uV"},
                   {"NTC1", "Text17", nullptr, "uV"}, {"", "Text14", nullptr, "\u00B0C"},
                   {"NTC2", "Text20", nullptr, "uV"}, {"", "Text22", nullptr, "\u00B0C"},
                   {"Sin1", "Text23", nullptr, "uV"}, {"Sin2", "Text24", nullptr, "uV"}};
    r = 0;
    for (const auto& p : pomiary) {
        g3->addWidget(new QLabel(QLatin1String(p.opis), frame3), r, 0);
        g3->addWidget(Pole(QLatin1String(p.pole), frame3, 10), r, 1);
        // fromUtf8 is needed for the degree sign, which takes two bytes in UTF-8 and would show as
        // two characters if read as Latin-1.
        if (p.jednostka)
            g3->addWidget(new QLabel(QString::fromUtf8(p.jednostka), frame3), r, 2);
        else
            g3->addWidget(Etykieta(QStringLiteral("Label6"), frame3), r, 2);
        if (p.zmiana) {
            g3->addWidget(Delta(frame3), r, 3);
            g3->addWidget(Etykieta(QLatin1String(p.zmiana), frame3), r, 4);
        }
        ++r;
    }
    g3->addWidget(new QLabel(QStringLiteral("AVRTime"), frame3), r, 0);
    auto* czasy = new QHBoxLayout;
    for (int k = 0; k < 4; ++k)
        czasy->addWidget(Pole(QStringLiteral("Text9(%1)").arg(k), frame3, 3));
    czasy->addWidget(Przycisk(QStringLiteral("Command12"), frame3));
    g3->addLayout(czasy, r, 1, 1, 4);
    ++r;
    g3->addWidget(Przycisk(QStringLiteral("Command19"), frame3), r, 1);
    g3->addWidget(Przycisk(QStringLiteral("Command20"), frame3, QStringLiteral("Dryft")), r, 2, 1, 3);
    g3->setColumnStretch(4, 1);

    // Calibration points.
    auto* frame9 = Grupa(QStringLiteral("Frame9"), this);
    auto* g9 = new QGridLayout(frame9);
    g9->setVerticalSpacing(1);
    g9->addWidget(Etykieta(QStringLiteral("Label12(1)"), frame9), 0, 1);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(1)"), frame9), 1, 1);
    g9->addWidget(Etykieta(QStringLiteral("Label2"), frame9), 0, 2, 1, 2);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(12)"), frame9, QStringLiteral("uV(Ch1)")), 1, 2);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(0)"), frame9, QStringLiteral("uV(Ch2)")), 1, 3);
    for (int i = 1; i <= 11; ++i) {
        // Rows are numbered 1 to 11 and kept under the same index in the arrays, so element 0 is
        // not filled and loops over the rows must start at 1. The same number stands in the object
        // names and goes to the click handlers.
        const auto k = static_cast<std::size_t>(i);
        auto* check = new QCheckBox(QString::number(i), frame9);
        check->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        m_check2[k] = check;
        connect(check, &QCheckBox::clicked, this, [this, i] { Check2_Click(i); });
        m_txtStezenie[k] = Pole(QStringLiteral("txtStezenie(%1)").arg(i), frame9, 7, false);
        m_text2[k] = Pole(QStringLiteral("Text2(%1)").arg(i), frame9, 10, false);
        m_text21[k] = Pole(QStringLiteral("Text21(%1)").arg(i), frame9, 10, false);
        g9->addWidget(check, i + 1, 0);
        g9->addWidget(m_txtStezenie[k], i + 1, 1);
        g9->addWidget(m_text2[k], i + 1, 2);
        g9->addWidget(m_text21[k], i + 1, 3);
        auto* capture = Przycisk(QStringLiteral("cmdKalibruj(%1)").arg(i), frame9);
        connect(capture, &QPushButton::clicked, this, [this, i] { cmdKalibruj_Click(i); });
        g9->addWidget(capture, i + 1, 4);
        for (QLineEdit* pole : {m_txtStezenie[k], m_text2[k], m_text21[k]})
            pole->installEventFilter(this);
    }
    auto* polecenia = new QGridLayout;
    const char* punkty[] = {"Command3", "Command14", "Command4", "Command2", "Command18"};
    // Three commands to a row: i = 0 to 2 fill row 0, i = 3 and 4 fill the first two places of row
    // 1. That leaves row 2 free for the gas list.
    for (int i = 0; i < 5; ++i)
        polecenia->addWidget(Przycisk(QLatin1String(punkty[i]), frame9), i / 3, i % 3);
    g9->addLayout(polecenia, 13, 0, 1, 5);
    // Under the commands, as narrow as they are, so the window fits a small screen.
    polecenia->addWidget(new QLabel(QStringLiteral("Calibration gas:"), frame9), 2, 0, Qt::AlignRight);
    m_gazy = new QComboBox(frame9);
    m_gazy->setObjectName(QStringLiteral("cbCalibGasList"));
    polecenia->addWidget(m_gazy, 2, 1, 1, 2);

    // The window's own controls.
    auto* lblVersion = Etykieta(QStringLiteral("lblVersion"), this);
    m_barOnLine = new QProgressBar(this);
    m_barOnLine->setObjectName(QStringLiteral("barOnLine"));
    m_barOnLine->setTextVisible(false);
    // The bar counts the steps of a single reading. OdczytCykliczny sets the same range again and
    // starts from 0 each time, and Postep keeps the value from passing 15.
    m_barOnLine->setRange(0, 15);
    m_chkZapis = new QCheckBox(this);
    m_chkZapis->setObjectName(QStringLiteral("chkZapis"));
    connect(m_chkZapis, &QCheckBox::clicked, this, &frmSensIR2ch_vexlor::chkZapis_Click);
    auto* command7 = Przycisk(QStringLiteral("Command7"), this);
    auto* command1 = Przycisk(QStringLiteral("Command1"), this);
    connect(command7, &QPushButton::clicked, this, &frmSensIR2ch_vexlor::Command7_Click);
    connect(command1, &QPushButton::clicked, this, &frmSensIR2ch_vexlor::Command1_Click);

    auto* lewa = new QVBoxLayout;
    for (QGroupBox* g : {frame4, frame2, frame5, korekcje})
        lewa->addWidget(g);
    lewa->addStretch();
    auto* srodek = new QVBoxLayout;
    for (QGroupBox* g : {frame8, frame10, frame14, frame13, arw})
        srodek->addWidget(g);
    srodek->addStretch();
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(frame3);
    prawa->addWidget(frame9);
    auto* kolumny = new QHBoxLayout;
    kolumny->addLayout(lewa);
    kolumny->addLayout(srodek);
    kolumny->addLayout(prawa, 1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(lblVersion);
    dol->addWidget(m_barOnLine, 1);
    dol->addWidget(m_chkZapis);
    dol->addWidget(command7);
    dol->addWidget(command1);
    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(kolumny);
    calosc->addLayout(dol);

    // The dialogs of the settings commands, by name; one not registered yet
    // opens nothing. Command6 (range) pauses measuring: its own handler.
    enum class Opener { Nic, Forma, Nazwa };
    // What follows once the dialog has closed. ZwolnijForme clears the caller pointer, Nastawy
    // reads and shows all the settings again, ZwolnijINastawy does both, and Cisnienie only shows
    // the held pressure, without a new read of the board.
    enum class Potem { Nic, ZwolnijForme, Nastawy, ZwolnijINastawy, Cisnienie };
    const struct {
        const char* przycisk;
        const char* dialog;
        Opener opener;
        Potem potem;
    } dialogi[] = {{"Command9", "frmTypIR", Opener::Forma, Potem::Nic},
                   {"Command10", "FrmDividerIR", Opener::Forma, Potem::ZwolnijForme},
                   {"Command12", "FrmAVRTimeIR", Opener::Nazwa, Potem::Nic},
                   {"Command16", "frmSerialIR", Opener::Nazwa, Potem::Nastawy},
                   {"Command17", "frmZeroShift", Opener::Forma, Potem::ZwolnijINastawy},
                   {"Command19", "frmSensIRNTCCalib_vx2", Opener::Nic, Potem::Nic},
                   {"Command20", "frmDryftTermiczny", Opener::Forma, Potem::Nic},
                   {"Command28", "frmPressAtm_vx2", Opener::Nic, Potem::Cisnienie}};
    for (const auto& d : dialogi) {
        // Copied into locals so that the handler captures values. The table is a local of this
        // method and is gone long before the first click.
        const QString przycisk = QLatin1String(d.przycisk);
        const QString dialog = QLatin1String(d.dialog);
        const Opener opener = d.opener;
        const Potem potem = d.potem;
        auto* b = findChild<QPushButton*>(przycisk);
        connect(b, &QPushButton::clicked, this, link::Polecenie(b, [this, przycisk, dialog, opener, potem] {
            // The caller is announced before the dialog is created, either as a pointer or as a
            // window name. The entries marked Nic announce nothing.
            if (opener == Opener::Forma)
                core::stan.gFormaWywolujaca = this;
            else if (opener == Opener::Nazwa)
                core::stan.gNazwaFormyWywolujacej = kNazwaOknaVexlor;
            // The dialog runs its own event loop, during which this window may be deleted. The
            // guarded pointer is tested before any member is touched again.
            const QPointer<frmSensIR2ch_vexlor> okno(this);
            const bool otwarty = OtworzDialog(dialog, przycisk);
            if (!okno)
                return;
            // Cleared even when the dialog did not open, so that no stale caller is left behind.
            // The later steps need a dialog that really opened.
            if (potem == Potem::ZwolnijForme || potem == Potem::ZwolnijINastawy)
                core::stan.gFormaWywolujaca = nullptr;
            if (!otwarty)
                return;
            if (potem == Potem::Nastawy || potem == Potem::ZwolnijINastawy)
                WyswietlNastawyIR();
            else if (potem == Potem::Cisnienie)
                PokazCisnienie();
        }));
    }

    // Writers, the point screen and the calibration gas.
    const std::pair<const char*, void (frmSensIR2ch_vexlor::*)()> obslugi[] = {
        {"Command13", &frmSensIR2ch_vexlor::Command13_Click}, {"Command8", &frmSensIR2ch_vexlor::Command8_Click},
        {"Command15", &frmSensIR2ch_vexlor::Command15_Click}, {"Command21", &frmSensIR2ch_vexlor::Command21_Click},
        {"Command23", &frmSensIR2ch_vexlor::Command23_Click}, {"Command26", &frmSensIR2ch_vexlor::Command26_Click},
        {"Command27", &frmSensIR2ch_vexlor::Command27_Click}, {"Command11", &frmSensIR2ch_vexlor::Command11_Click},
        {"Command5", &frmSensIR2ch_vexlor::Command5_Click},   {"Command24", &frmSensIR2ch_vexlor::Command24_Click},
        {"Command6", &frmSensIR2ch_vexlor::Command6_Click},   {"Command3", &frmSensIR2ch_vexlor::Command3_Click},
        {"Command14", &frmSensIR2ch_vexlor::Command14_Click}, {"Command4", &frmSensIR2ch_vexlor::Command4_Click},
        {"Command2", &frmSensIR2ch_vexlor::Command2_Click},   {"Command18", &frmSensIR2ch_vexlor::Command18_Click},
    };
    // Each waits for any exchange under way (the digits table too: its pause
    // with the table cleared would otherwise run inside a reading's wait).
    for (const auto& [nazwa, obsluga] : obslugi) {
        auto* b = findChild<QPushButton*>(QLatin1String(nazwa));
        // The method pointer is copied under a new name because a structured binding could not be
        // captured directly before C++20.
        connect(b, &QPushButton::clicked, this, link::Polecenie(b, [this, o = obsluga] { (this->*o)(); }));
    }
    for (int k = 0; k < 2; ++k) {
        auto* b = findChild<QPushButton*>(QStringLiteral("Command22(%1)").arg(k));
        // Command22 has two buttons with one handler, so it stands outside the table of handlers
        // without arguments; k is the index of the amplitude.
        connect(b, &QPushButton::clicked, this, link::Polecenie(b, [this, k] { Command22_Click(k); }));
    }
    // A choice writes the gas; the list filled by the window is no choice.
    connect(m_gazy, &QComboBox::currentIndexChanged, this, [this] {
        if (!WypelnianieListyGazow)
            link::UruchomPolecenie(m_gazy, [this] { cbCalibGasList_Click(); });
    });
}

// --- main-window services ---------------------------------------------------

void frmSensIR2ch_vexlor::Odswiez() { link::OdswiezGlowne(); }

void frmSensIR2ch_vexlor::Status(const QString& tekst) { link::UstawStatusGlowny(tekst); }

QWidget* frmSensIR2ch_vexlor::Ramka() { return core::RamkaOkna(this); }

void frmSensIR2ch_vexlor::UstawTeksty(const TekstyKontrolek& teksty)
{
    // Each text goes to the control with the given object name, so a single list can fill boxes,
    // labels and button captions alike.
    for (const auto& [nazwa, tekst] : teksty)
        core::UstawTekstKontrolki(this, nazwa, tekst);
}

void frmSensIR2ch_vexlor::Ustaw(const char* nazwa, const QString& tekst)
{
    UstawTeksty({{QLatin1String(nazwa), tekst}});
}

QString frmSensIR2ch_vexlor::TekstPola(const char* nazwa) const
{
    // A line edit is tried first, then a label. Another kind of control, or a name that does not
    // exist, gives an empty text, which a caller cannot tell from an empty box.
    QObject* k = findChild<QObject*>(QLatin1String(nazwa));
    if (auto* p = qobject_cast<QLineEdit*>(k))
        return p->text();
    if (auto* l = qobject_cast<QLabel*>(k))
        return l->text();
    return QString();
}

bool frmSensIR2ch_vexlor::OtworzDialog(const QString& nazwa, const QString& polecenie)
{
    // A dialog reads the board as it opens: its commands are started through
    // link::UruchomPolecenie, so they run once this window's reading is over.
    return core::OtworzDialogPrzyPracy<Praca>(this, nazwa, polecenie);
}

// --- load and unload --------------------------------------------------------

void frmSensIR2ch_vexlor::Form_Load()
{
    // The opening's reads run quiet; a link that is gone is said once, in
    // the window's own words with the link's counts, not at each offline
    // test of the load nor once more by the first tick.
    link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
    {
        // The inner block ends before Zakoncz, so the load no longer counts as work in progress
        // when its one box is shown.
        const Praca praca(this);
        ircal::stan.gFormaCzujnikaOtwarta = true;
        UstawTekstyJezyka();
        ircal::stan.nastawy.gKodGazuKalibracyjnego = 255;
        WypelnianieListyGazow = false;
        IndeksGazuKalibracyjnego = 0;
        link::Rozkaz0();
        // The tables and the flag for read points are cleared before the settings are read, so
        // nothing of a module shown earlier passes for points of this one.
        KasujTabliceKalibracyjne();
        ircal::stan.gPunktyKalOdczytane = false;
        WyswietlNastawyIR();
        // Has to come after WyswietlNastawyIR, which ends with this flag off. Setting it together
        // with the timer start gives the normal measuring state, in which the button offers Stop.
        core::stan.gZajety = true;
        UstalAktywnoscWFormie();
        Odswiez();
        m_timer->start();
    }
    otwarcie.Zakoncz(link::TekstZBledamiLacza(QStringLiteral("brak komunikacji"), otwarcie.bledy()), QString(),
                     Ikona::Brak);
}

void frmSensIR2ch_vexlor::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The stored position belongs to the frame the user sees.
    if (!m_polozenie) {
        // Set at the first show only. Later shows, such as after hiding, leave the window where
        // the user has moved it.
        m_polozenie = true;
        Ramka()->move(Wspolrzedna(Polozenie(QStringLiteral("Left")).Value()),
                      Wspolrzedna(Polozenie(QStringLiteral("Top")).Value()));
    }
}

void frmSensIR2ch_vexlor::closeEvent(QCloseEvent* zdarzenie)
{
    // An exchange of this window waits for its reply: closing now would pull
    // the window from under the waiting code, so the close waits for it.
    if (!link::ZamknijGdyWolne(this, zdarzenie, pracuje()))
        return;
    // Form_Unload.
    m_timer->stop();
    // Measuring ends for the whole program, not only here: the flag is shared, and the main window
    // is refreshed further down to follow it.
    core::stan.gZajety = false;
    ircal::stan.gFormaCzujnikaOtwarta = false;
    // Taken from the same frame that showEvent moves. Saving the inner position instead would
    // shift the window by its border or title bar at each opening.
    const QPoint p = Ramka()->pos();
    Polozenie(QStringLiteral("Left")).SetValue(QString::number(p.x()));
    Polozenie(QStringLiteral("Top")).SetValue(QString::number(p.y()));
    UstalAktywnoscWFormie();
    Odswiez();
    QWidget::closeEvent(zdarzenie);
}

void frmSensIR2ch_vexlor::Command1_Click()
{
    core::ZamknijOkno(this);
}

void frmSensIR2ch_vexlor::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSIR2_001"));
    const std::pair<const char*, QString> podpisy[] = {
        // The point table's headings: the concentration column over its unit,
        // the two signal columns over theirs.
        {"Frame9", core::Tekst("frmSIR2_002")},     {"Label12(1)", core::Tekst("frmSIR2_colConc")},
        {"Label2", core::Tekst("frmSIR2_colSignal")}, {"Command2", core::Tekst("frmSIR2_005")},
        {"Command3", core::Tekst("frmSIR2_006")},   {"Command14", core::Tekst("frmSIR2_007")},
        {"Command4", core::Tekst("frmSIR2_008")},   {"Command18", core::Tekst("frmSIR2_009")},
        {"Frame10", core::Tekst("frmSIR2_012")},    {"chkZapis", core::Tekst("frmSIR2_013")},
        {"Frame3", core::Tekst("frmSIR2_014")},     {"Frame8", core::Tekst("frmSIR2_015")},
        {"Command5", core::Tekst("frmSIR2_016")},   {"Command11", core::Tekst("Txt_Zeroing")},
        {"Frame4", core::Tekst("frmSIR2_017")},     {"Frame2", core::Tekst("frmSIR2_018")},
        {"Label1", core::Tekst("frmSIR2_019")},     {"Label4", core::Tekst("frmSIR2_020")},
        {"Label13(2)", core::Tekst("frmSIR2_021")}, {"Label13(3)", core::Tekst("frmSIR2_022")},
        {"Label13(4)", core::Tekst("frmSIR2_023")}, {"Frame5", core::Tekst("frmSIR2_024")},
        {"Label3", core::Tekst("frmSIR2_025")},     {"Label5", core::Tekst("frmSIR2_026")},
        {"Label17", core::Tekst("frmSIR2_027")},    {"Label18", core::Tekst("frmSIR2_028")},
        {"Command7", core::Tekst("Txt_Stop")},      {"Command1", core::Tekst("Txt_Close")},
        {"Command19", core::Tekst("frmSIR2_NTCcalib")}, {"Label13(1)", core::Tekst("frmSIR2_fra11")},
        {"Label13(0)", core::Tekst("frmSIR2_fra12")}, {"Label8(9)", core::Tekst("frmSIR2_pods")},
        {"Label8(10)", core::Tekst("frmSIR2_pomoc")}, {"Frame13", core::Tekst("frmSIR2_Lamp")},
        {"Frame14", core::Tekst("frmSIR2_029")},
    };
    for (const auto& [nazwa, tekst] : podpisy)
        core::UstawTekstKontrolki(this, QLatin1String(nazwa), tekst);
    for (int i = 1; i <= 11; ++i)
        UstawTeksty({{QStringLiteral("cmdKalibruj(%1)").arg(i), core::Tekst("Txt_Capture")}});
    for (const char* n : {"Command16", "Command12", "Command17", "Command9", "Command6", "Command8", "Command13",
                          "Command15", "Command10", "Command28"})
        Ustaw(n, core::Tekst("Txt_Change"));
    // Copies the captions of the upper pair of labels, so it must stay below the loop that sets
    // them; above it, the copies would take the previous texts.
    Ustaw("Label8(11)", TekstPola("Label8(9)"));
    Ustaw("Label8(12)", TekstPola("Label8(10)"));
}

void frmSensIR2ch_vexlor::KasujTabliceKalibracyjne() { ircal::KasujTabliceKalibracyjne(); }

void frmSensIR2ch_vexlor::WypelnijListeGazowKalibracyjnych()
{
    {
        // Clearing and adding move the index; that is no user's choice.
        const QSignalBlocker cisza(m_gazy);
        // The choices depend on the measured gas in Text6, so this may run only after the settings
        // have been put in the boxes.
        m_gazy->clear();
        m_gazy->addItems(GazyKalibracyjne(TekstPola("Text6")));
    }
    // From here signals are live again and setCurrentIndex can fire the change handler. This flag
    // tells that handler that the window moved the index, not the user; without it, filling the
    // list could ask for a write to the board.
    WypelnianieListyGazow = true;
    // The qualifier is needed: inside the class, the plain name means the data member, which hides
    // the free function.
    const int indeks = irboards::IndeksGazuKalibracyjnego(ircal::stan.nastawy.gKodGazuKalibracyjnego);
    m_gazy->setCurrentIndex(indeks);
    this->IndeksGazuKalibracyjnego = indeks;
    WypelnianieListyGazow = false;
}

// --- settings display -------------------------------------------------------

void frmSensIR2ch_vexlor::WyswietlNastawyIR()
{
    // Shows everything from scratch: settings, serial number, empty point rows, gas list and one
    // reading. It always leaves gZajety off, also when the timer is running, so a caller that is
    // measuring must set the flag again, as CzytajPonownie and Form_Load do.
    const Praca praca(this);
    // 1. The settings of the selected module; a failed read leaves the
    // record marked as not read, and the boxes then show "---".
    if (!link::BiezaceLacze().czeka())
        link::OtworzPort();
    // The block keeps the pinned address only as long as the settings are read; the result is
    // needed after it to choose between values and placeholders.
    bool odczytane = false;
    {
        ircal::CzytnikKomorekLacza czytnik;
        const link::PrzypietyAdres przypiety;
        odczytane = ircal::CzytajNastawyIR(ircal::Silnik::Modul, czytnik);
    }
    // 2..7, 10, 11.
    UstawTeksty(TekstyNastawVexlor(ircal::stan.nastawy, odczytane));
    // 8.
    core::stan.gZajety = true;
    UstalAktywnoscWFormie();
    Odswiez();
    // 9.
    const QString numer = link::CzytajNumerSeryjny();
    // The success test speaks of the latest exchange, so nothing may be sent between the serial
    // number read and this line. A failed read shows the placeholder instead of whatever was
    // returned.
    Ustaw("Text13", link::OstatniaWymianaUdana() ? numer : core::kBrakWartosci);
    // 12.
    for (int i = 1; i <= 11; ++i) {
        // The rows get neutral texts, since points typed or read for the earlier state no longer
        // belong to the settings shown. The tick boxes of the rows are left as they are.
        const auto k = static_cast<std::size_t>(i);
        m_txtStezenie[k]->setText(QStringLiteral("0"));
        m_text2[k]->setText(QStringLiteral("------"));
        m_text21[k]->setText(QStringLiteral("------"));
        m_text2[k]->selectAll();
    }
    // 13, 14.
    WypelnijListeGazowKalibracyjnych();
    // Runs last because the reading formats its result with the decimal point and unit from the
    // settings read above. It turns gZajety on itself, which is why the flag is released after it.
    OdczytCykliczny();
    // 15.
    core::stan.gZajety = false;
    UstalAktywnoscWFormie();
    Odswiez();
}

// Applies the rules twice. The first pass counts any work of this window as busy; the second looks
// only at measuring and corrects the capture buttons, Command20 and the Stop caption. With m_praca
// = 1 and gZajety on, as in the middle of a reading, the setting commands follow the busy rules
// while capture keeps its measuring state.
void frmSensIR2ch_vexlor::UstalAktywnoscWFormie()
{
    // Also while a handler of this window waits for its replies, whatever the
    // flag says: a second exchange would only be refused.
    const bool zajety = core::stan.gZajety || m_praca > 0 || m_odczyt;
    const AktywnoscVexlor reguly = irboards::UstalAktywnoscWFormie(core::stan.gTrybSerwisowy, zajety);
    for (const auto& [nazwa, wlaczona] : reguly.kontrolki)
        if (auto* w = findChild<QWidget*>(nazwa))
            w->setEnabled(wlaczona);
    // Capture and the drift form follow the measurement itself.
    const AktywnoscVexlor pomiar = irboards::UstalAktywnoscWFormie(core::stan.gTrybSerwisowy, core::stan.gZajety);
    for (const auto& [nazwa, wlaczona] : pomiar.kontrolki)
        if (nazwa.startsWith(QLatin1String("cmdKalibruj")) || nazwa == QLatin1String("Command20"))
            if (auto* w = findChild<QWidget*>(nazwa))
                w->setEnabled(wlaczona);
    Ustaw("Command7", core::Tekst(pomiar.kluczCommand7));
    // Kept for the Esc shortcut, which looks the button up by this name when it is pressed.
    m_przyciskEsc = pomiar.przyciskEsc;
    if (auto* c7 = findChild<QPushButton*>(QStringLiteral("Command7")))
        c7->setEnabled(!m_blokada && !m_kalibracja);
    // The potentiometer writer's wait: no command may start another exchange.
    if (m_blokada) {
        // Comes last because it overrides what the rules above have enabled. Tick boxes are
        // buttons too in Qt and are left out on purpose; the gas list is no button, so it is
        // disabled separately.
        for (auto* b : findChildren<QAbstractButton*>())
            if (!qobject_cast<QCheckBox*>(b))
                b->setEnabled(false);
        m_gazy->setEnabled(false);
    }
}

// --- start / stop -----------------------------------------------------------

void frmSensIR2ch_vexlor::CzytajPonownie()
{
    // The new read goes through exchanges that let events in, so the window may be gone
    // afterwards. If measuring is still on, the flag that WyswietlNastawyIR turned off is brought
    // back in line with the timer.
    const QPointer<frmSensIR2ch_vexlor> okno(this);
    KasujTabliceKalibracyjne();
    ircal::stan.gPunktyKalOdczytane = false;
    WyswietlNastawyIR();
    if (okno && m_timer->isActive())
        core::stan.gZajety = true;
}

void frmSensIR2ch_vexlor::UstawObcaPlyte(bool obca)
{
    // The order counts: stopping applies the normal rules and could enable commands, so the
    // blanket disabling comes after it. When the board is the right one again, the blanket is
    // lifted first and the rules then decide for each control.
    m_obcaPlyta = obca;
    if (obca)
        ZatrzymajPomiar();
    core::WylaczOproczZamkniecia(this, findChild<QWidget*>(QStringLiteral("Command1")), obca);
    if (!obca)
        UstalAktywnoscWFormie();
}

void frmSensIR2ch_vexlor::Command7_Click()
{
    // Another board at the slot: nothing of this window's reading applies to it.
    if (m_obcaPlyta && !m_timer->isActive())
        return;
    // One reconnect attempt when the link is down, then the toggle.
    if (link::stan.gOffLine)
        link::Polacz();
    // The direction comes from the timer, not from gZajety, because handlers also raise that flag
    // for their own work. It is taken before the timer is touched, so the lines below all speak of
    // the same new state.
    const bool wlacz = !m_timer->isActive();
    if (wlacz)
        m_timer->start();
    else
        m_timer->stop();
    core::stan.gZajety = wlacz;
    if (!wlacz)
        m_barOnLine->setVisible(false);
    UstalAktywnoscWFormie();
    Odswiez();
}

void frmSensIR2ch_vexlor::chkZapis_Click()
{
    // The reading looks at the box itself when it reaches its recording step, so ticking it during
    // a reading already records that reading.
    core::stan.gZapisWynikow = m_chkZapis->isChecked();
    Odswiez();
}

// --- the reading ------------------------------------------------------------

void frmSensIR2ch_vexlor::Timer1_Timer()
{
    // A reading slower than the tick is still running, or another exchange
    // waits: a reading now would nest inside it (or a command waits for its turn).
    if (m_odczyt || m_obcaPlyta || link::OdczytMusiCzekac())
        return;
    // The reading lets events in while it waits, so the window is tested again before the bar is
    // used.
    const QPointer<frmSensIR2ch_vexlor> okno(this);
    // A reading that lost the link stops measuring and says so once.
    link::TikPomiaru tik;
    OdczytCykliczny();
    // If measuring was switched off during the reading, the bar is hidden now, since the
    // interrupted reading does not do so itself.
    if (okno && !core::stan.gZajety)
        m_barOnLine->setVisible(false);
    tik.Zakoncz();
}

// Moves the bar and tells the reading whether to go on. The reading calls it before a step's
// exchange, so a Stop takes effect there and the exchange already sent is left to finish.
bool frmSensIR2ch_vexlor::Postep()
{
    // The sixteenth advance would pass the bar's maximum; it is dropped.
    if (m_barOnLine->value() < m_barOnLine->maximum())
        m_barOnLine->setValue(m_barOnLine->value() + 1);
    // Measuring stopped, or the reading yields to a command waiting for its turn.
    return core::stan.gZajety && !link::PomiarUtracony();
}

// Judges the latest exchange only, so it must be called straight after each one and before the
// reply bytes are used. On true, measuring is already stopped and the caller has to leave.
bool frmSensIR2ch_vexlor::LaczeUtracone()
{
    if (link::OstatniaWymianaUdana())
        return false;
    // Measuring stops once; the tick says so in one box, and the next Start
    // reconnects.
    ZatrzymajPomiar();
    return true;
}

void frmSensIR2ch_vexlor::ZatrzymajPomiar()
{
    // Toggling here could start a stopped timer.
    if (!m_timer->isActive())
        return;
    // The same steps as the Stop button, but without its reconnect attempt: a link just lost must
    // not be opened again from inside the reading that lost it.
    m_timer->stop();
    core::stan.gZajety = false;
    m_barOnLine->setVisible(false);
    UstalAktywnoscWFormie();
    Odswiez();
}

// od is the place of the first of three bytes: 0 for the channel signals, 2 for the normalised
// value, which takes bytes 2 to 4 of its reply. When etykieta is null the method returns before
// poprzedni is used, so that pointer may be null too. A placeholder does not replace the previous
// text, so the next change is counted from the last real value.
void frmSensIR2ch_vexlor::PokazSygnal(const char* pole, const BajtyOdpowiedzi& b, int od, const char* etykieta,
                                      std::optional<QString>* poprzedni, bool calkowite)
{
    const QString tekst = TekstSygnalu24(b[od], b[od + 1], b[od + 2]);
    Ustaw(pole, tekst);
    if (tekst == core::kBrakWartosci || !etykieta)
        return;
    if (const auto zmiana = TekstZmiany(tekst, *poprzedni, calkowite))
        Ustaw(etykieta, *zmiana);
    *poprzedni = tekst;
}

void frmSensIR2ch_vexlor::Kolor(const char* pole)
{
    auto* p = findChild<QLineEdit*>(QLatin1String(pole));
    if (!p)
        return;
    const bool ostrzezenie = SygnalOstrzegawczy(p->text());
    // The empty style sheet takes the warning look away again once the signal is back in range.
    p->setStyleSheet(ostrzezenie ? QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;") : QString());
}

std::optional<BajtyOdpowiedzi> frmSensIR2ch_vexlor::CzytajTermostat(int adres)
{
    const quint8 modul = link::AdresModulu();
    // The address goes out as two bytes, low byte first: 300 would travel as 44 and 1, since 300 =
    // 1 * 256 + 44. An exchange that fails gives no value, so the caller cannot mistake an old
    // reply for this address.
    if (!link::WymianaRozkazu(modul, 17, {adres % 256, adres / 256, 3, 0, 0, 0},
                              link::DlugoscOdpowiedziModulu(modul)))
        return std::nullopt;
    const auto& o = link::stan.gOdp;
    return BajtyOdpowiedzi{o[1], o[2], o[3], o[4], o[5], o[6]};
}

namespace {
// Copies the six data bytes, so index 0 here is gOdp[1]. The copy keeps a reply usable after
// another exchange has refilled the shared buffer. The answer of a message box has the same name
// in core, which is why the handlers write core::Odpowiedz in full.
BajtyOdpowiedzi Odpowiedz()
{
    const auto& o = link::stan.gOdp;
    return BajtyOdpowiedzi{o[1], o[2], o[3], o[4], o[5], o[6]};
}
} // namespace

// Makes one complete reading. It returns at once if one is already running; otherwise m_odczyt
// stays set until the end, which also keeps the setting commands off. Values are shown as they
// arrive, so a reading cut short leaves the first boxes new and the rest as they were.
void frmSensIR2ch_vexlor::OdczytCykliczny()
{
    if (m_odczyt)
        return;
    m_odczyt = true;
    const QPointer<frmSensIR2ch_vexlor> okno(this);
    {
        const Praca praca(this);
        // One module for the whole step, whatever the slot buttons do meanwhile.
        const link::PrzypietyAdres przypiety;
        // The steps sit in a lambda so that each early exit passes through the same closing code.
        // It returns false only when the link was lost; a reading stopped by the user returns
        // true, and the status line then goes back to its idle text.
        const auto krok = [this]() -> bool {
            // 1.
            core::stan.gZajety = true;
            UstalAktywnoscWFormie();
            Odswiez();
            // 2.
            m_barOnLine->setVisible(true);
            m_barOnLine->setRange(0, 15);
            m_barOnLine->setValue(0);
            Status(core::Tekst("TxtSIR_038"));
            // 3.
            if (LicznikOdczytuAmplitud > 0) {
                // Countdown after an amplitude write, started at 4: four passes show 5 - 4 = 1,
                // then 2, 3 and 4. The fourth pass brings the count to 0, so that same pass goes
                // on to read the amplitudes below.
                m_progressBar1->setVisible(true);
                m_progressBar1->setValue(m_progressBar1->maximum() - LicznikOdczytuAmplitud);
                --LicznikOdczytuAmplitud;
            } else {
                m_progressBar1->setVisible(false);
                LicznikOdczytuAmplitud = 0;
            }
            // 4.
            if (LicznikOdczytuAmplitud == 0) {
                // With no countdown running, these settings are read again on each pass, so the
                // four boxes follow the board. During the countdown they keep what was typed.
                auto& n = ircal::stan.nastawy;
                link::CzytajEE(8);
                if (LaczeUtracone()) {
                    // A pending amplitude check is settled here with no value known, so it does
                    // not stay open after the link has gone. Further down, the first amplitude is
                    // already known and is passed on.
                    SprawdzCzekanaAmplitude(std::nullopt, std::nullopt);
                    return false;
                }
                n.gAmplituda0 = S24(link::stan.gOdp[1], link::stan.gOdp[2], link::stan.gOdp[3]);
                link::CzytajEE(9);
                if (LaczeUtracone()) {
                    SprawdzCzekanaAmplitude(n.gAmplituda0, std::nullopt);
                    return false;
                }
                n.gAmplituda1 = S24(link::stan.gOdp[1], link::stan.gOdp[2], link::stan.gOdp[3]);
                // The wait after an amplitude write ends here: the board holds it or not.
                SprawdzCzekanaAmplitude(n.gAmplituda0, n.gAmplituda1);
                Ustaw("txtAmpli(0)", QString::number(n.gAmplituda0));
                Ustaw("txtAmpli(1)", QString::number(n.gAmplituda1));
                link::CzytajEE(7);
                // Bytes of a silent board are never taken for its settings.
                if (LaczeUtracone())
                    return false;
                n.gPotencjometr0 = link::stan.gOdp[1];
                n.gPotencjometr1 = link::stan.gOdp[2];
                Ustaw("txtPote(0)", QString::number(n.gPotencjometr0));
                Ustaw("txtPote(1)", QString::number(n.gPotencjometr1));
            }
            // 5, 6.
            if (!Postep())
                return true;
            link::Rozkaz1(0);
            if (LaczeUtracone())
                return false;
            BajtyOdpowiedzi b = Odpowiedz();
            // Kept in the shared state as a number, because capturing a calibration point takes
            // the signal from there and not from the box.
            ircal::stan.gX1Biezacy = S24(b[0], b[1], b[2]);
            PokazSygnal("Text1", b, 0, "Label9", &m_poprzedniX1, false);
            // 7, 8.
            if (!Postep())
                return true;
            // This one reply serves two displays: bytes 2 to 4 are the normalised signal shown
            // here, and bytes 0 and 1 are the result shown in the next step.
            link::Rozkaz2(0);
            if (LaczeUtracone())
                return false;
            b = Odpowiedz();
            PokazSygnal("Text18", b, 2, "Label36", &m_poprzedniX1Norm, false);
            // 9, 10.
            if (!Postep())
                return true;
            // No exchange happens in this step: b still holds the reply fetched above. The decimal
            // point and the unit come from the settings read earlier, so wrong settings would show
            // a wrong scale here.
            Ustaw("Text10", TekstWyniku(S16(b[0], b[1]), ircal::stan.nastawy.gDP));
            Ustaw("Label6", JednostkaWyniku(ircal::stan.nastawy.gJednostkaIR));
            // 11, 12.
            if (!Postep())
                return true;
            link::Rozkaz1(1);
            if (LaczeUtracone())
                return false;
            b = Odpowiedz();
            // The partner of gX1Biezacy, for the capture of a calibration point.
            ircal::stan.gX2Biezacy = S24(b[0], b[1], b[2]);
            PokazSygnal("Text19", b, 0, "Label19", &m_poprzedniX2, true);
            // 13..18.
            const struct {
                bool sygnal;
                quint8 kanal;
                const char* pole;
                bool kolor;
            } kanaly[] = {{true, 2, "Text17", false}, {false, 2, "Text14", false}, {true, 3, "Text20", false},
                          {false, 3, "Text22", false}, {true, 4, "Text23", true},   {true, 5, "Text24", true}};
            for (const auto& k : kanaly) {
                if (!Postep())
                    return true;
                if (k.sygnal)
                    link::Rozkaz1(k.kanal);
                else
                    link::Rozkaz2(k.kanal);
                if (LaczeUtracone())
                    return false;
                b = Odpowiedz();
                if (k.sygnal)
                    PokazSygnal(k.pole, b, 0, nullptr, nullptr, false);
                else
                    Ustaw(k.pole, TekstTemperatury(S16(b[0], b[1])));
                if (k.kolor)
                    Kolor(k.pole);
            }
            // 19.
            Postep();
            for (int adres : kAdresyTermostatu) {
                if (!core::stan.gZajety || link::PomiarUtracony())
                    return true;
                // A missing reply ends the reading only when the link is really lost. Otherwise
                // that address is skipped and m_termostat keeps what it had for it.
                const auto t = CzytajTermostat(adres);
                if (!t && LaczeUtracone())
                    return false;
                if (t)
                    DekodujTermostat(adres, *t, m_termostat);
                Postep();
            }
            // 20. A reading cut short records no line.
            if (!core::stan.gZajety || link::PomiarUtracony())
                return true;
            if (m_chkZapis->isChecked()) {
                // A concentration that is a number is written with the decimal sign of the user's
                // region; any other text, such as a placeholder, goes into the record unchanged.
                const auto liczba = core::LiczbaZTekstu(TekstPola("Text10"));
                ZapiszPomiarDoPliku(TekstPola("Text1"), TekstPola("Text19"),
                                    liczba ? core::TekstLiczbyRegionalny(*liczba) : TekstPola("Text10"), TekstPola("Label6"),
                                    TekstPola("Text14"));
            }
            m_barOnLine->setValue(0);
            return true;
        };
        // 21, unless the link was lost.
        if (krok())
            Status(core::Tekst("TxtMDIG_043"));
    }
    if (okno) {
        // Stands after the block, when Praca is gone. The flag is cleared before the rules are
        // applied, since they count m_odczyt as busy and would otherwise leave the setting
        // commands disabled.
        m_odczyt = false;
        UstalAktywnoscWFormie();
    }
}

void frmSensIR2ch_vexlor::ZapiszPomiarDoPliku(const QString& x1, const QString& x2, const QString& stezenie,
                                              const QString& jednostka, const QString& temperatura)
{
    // The signals, concentration and unit arrive as texts already shown in the boxes, while the
    // thermostat values come from m_termostat. A returned error carries a number and a
    // description, and both go into the box.
    const auto blad = ircal::DopiszDoPlikuRejestracji(
        core::stan.gKatalogDanych, NaglowekPomiaruVexlor(),
        RekordPomiaruVexlor(x1, x2, stezenie, jednostka, temperatura, TekstPola("Text14"), TekstPola("Text22"), m_termostat,
                            QTime::currentTime()));
    if (blad)
        MsgBox(core::Tekst("TxtMsg_p_064") + QString::number(blad->numer) + QLatin1Char(' ') + blad->opis,
               Przyciski::OK, Ikona::Krytyczna);
}


// --- settings writers -------------------------------------------------------

void frmSensIR2ch_vexlor::ZajetyPrzez(bool zajety)
{
    // The flag is set first because the next two calls work from it. Handlers use the pair true
    // and false around work that should look like measuring.
    core::stan.gZajety = zajety;
    UstalAktywnoscWFormie();
    Odswiez();
}

void frmSensIR2ch_vexlor::PokazCisnienie()
{
    // Shows the values held in memory and sends nothing to the board.
    const auto& n = ircal::stan.nastawy;
    Ustaw("Text25", TekstCisnieniaVexlor(n.gCisnienieAtm, n.gCisnienieZablokowane));
}

void frmSensIR2ch_vexlor::ZmienKorekcje(ircal::Korekcja k)
{
    // Asks for a value, judges it and only then writes. The box of this correction supplies the
    // suggested answer; without such a box the question starts empty.
    const ircal::OpisKorekcji& opis = ircal::OpisKorekcjiIR(k);
    auto* pole = findChild<QLineEdit*>(opis.pole);
    const QString odpowiedz = core::InputBox(opis.pytanie, opis.tytul, pole ? pole->text() : QString());
    // A fraction would be written rounded and then reported as not written:
    // refused before anything goes to the board.
    const ircal::WpisKorekcji wpis = ircal::OcenCalkowitaKorekcje(k, odpowiedz);
    // An empty entry, which also covers a cancelled question, ends quietly. A positive or unusable
    // entry gets its own message, and nothing has been sent by then. Only DoZapisu goes on to the
    // write.
    switch (wpis.ocena) {
    case ircal::OcenaKorekcji::Pusta:
        return;
    case ircal::OcenaKorekcji::Dodatnia:
        MsgBox(core::Tekst("TxtMsg_p_038"), Przyciski::OK, Ikona::Wykrzyknik, core::Tekst("TxtMsg_p_039"));
        return;
    case ircal::OcenaKorekcji::Odrzucona:
        MsgBox(core::Tekst("TxtMsg_p_037"), Przyciski::OK, Ikona::Krytyczna);
        return;
    case ircal::OcenaKorekcji::DoZapisu:
        break;
    }
    bool zapisana = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        zapisana = ircal::ZapiszKorekcjeDoEEPROM(k, wpis.wartosc);
        bledy = cicha.bledy();
    }
    // The box is refilled from the held settings whether or not the write worked, so after a
    // failure it shows the held correction and not the one asked for.
    if (pole)
        pole->setText(QString::number(ircal::PokazywanaKorekcja(k, ircal::stan.nastawy)));
    if (zapisana)
        MsgBox(core::Tekst(KluczSukcesuKorekcji(k)), Przyciski::OK, Ikona::Informacja);
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtMsg_p_037"), bledy), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch_vexlor::Command13_Click() { ZmienKorekcje(ircal::Korekcja::CO2); }
void frmSensIR2ch_vexlor::Command8_Click() { ZmienKorekcje(ircal::Korekcja::CH4); }
void frmSensIR2ch_vexlor::Command15_Click() { ZmienKorekcje(ircal::Korekcja::O2); }

void frmSensIR2ch_vexlor::ZapiszNastaweLampy(Nastawa n)
{
    // The value is taken from the box that belongs to n, so DAC, frequency and width share this
    // path. After a confirmed write all settings are read again; that happens after the block, as
    // WyswietlNastawyIR makes its own Praca.
    WynikZapisuVexlor w;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        w = ZapiszNastLampy(n, TekstPola(OpisNastawyVexlor(n).pole));
        w.bledy = cicha.bledy();
    }
    if (w.zapisany) {
        WyswietlNastawyIR();
        return;
    }
    // A failed write leaves the box as typed, to be saved again; the box
    // names the cell that did not take.
    MsgBox(TekstNiezapisanej(QStringLiteral("TxtMsg_p_006"), w), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch_vexlor::Command23_Click() { ZapiszNastaweLampy(Nastawa::DAC); }
void frmSensIR2ch_vexlor::Command26_Click() { ZapiszNastaweLampy(Nastawa::Czestotliwosc); }
void frmSensIR2ch_vexlor::Command27_Click() { ZapiszNastaweLampy(Nastawa::Wypelnienie); }

void frmSensIR2ch_vexlor::Command21_Click()
{
    WynikZapisuVexlor w;
    const QPointer<frmSensIR2ch_vexlor> okno(this);
    {
        // The board settles for 50 s: no command may start an exchange meanwhile.
        const Praca praca(this);
        // Must be set before the rules are applied, as they read it to disable the buttons. Praca
        // alone would not do: it leaves Command7 usable, and starting to measure would disturb the
        // wait.
        m_blokada = true;
        UstalAktywnoscWFormie();
        setCursor(Qt::WaitCursor);
        Status(core::Tekst("TxtVxW_001"));
        {
            const link::CichaPraca cicha;
            w = ZapiszNastPotencjometru(TekstPola("txtPote(0)"), TekstPola("txtPote(1)"), TikiPotencjometrow);
            w.bledy = cicha.bledy();
        }
        // Events run during the long wait, so the window is tested before its members are used.
        // The lock is lifted here, but the buttons come back only with the next call of the rules.
        if (okno) {
            m_blokada = false;
            unsetCursor();
            Status(core::Tekst("TxtMDIG_043"));
        }
    }
    if (!okno)
        return;
    // Repeated after the block because inside it m_praca was still above zero and the setting
    // commands would have stayed off.
    UstalAktywnoscWFormie();
    // Only a confirmed write shows the board's values; a failed one leaves
    // the boxes as typed.
    if (w.zapisany) {
        Ustaw("txtPote(0)", QString::number(ircal::stan.nastawy.gPotencjometr0));
        Ustaw("txtPote(1)", QString::number(ircal::stan.nastawy.gPotencjometr1));
    }
    // The call toggles, so with measuring off it starts it, and the following readings show the
    // effect of the new values.
    if (w.zapisany)
        Command7_Click();
    else
        MsgBox(TekstNiezapisanej(QStringLiteral("TxtMsg_p_006"), w), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch_vexlor::Command22_Click(int indeks)
{
    // Filled by the writer with the number it took from the text, so the later check compares
    // against that number and the box is not parsed a second time.
    qint32 wartosc = 0;
    WynikZapisuVexlor w;
    {
        const Praca praca(this);
        const link::CichaPraca cicha;
        w = ZapiszNastAmplitudy(indeks, TekstPola(indeks == 0 ? "txtAmpli(0)" : "txtAmpli(1)"), &wartosc);
        w.bledy = cicha.bledy();
    }
    if (!w.zapisany) {
        MsgBox(TekstNiezapisanej(QStringLiteral("TxtMsg_p_006"), w), Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    // The board takes the new amplitude over a few readings; the reading
    // re-reads it when the count is over.
    m_czekanaAmplituda = CzekanaAmplituda{indeks, wartosc};
    // The bar starts at 0 here; the first pass moves it to 1.
    m_progressBar1->setValue(m_progressBar1->minimum());
    m_progressBar1->setVisible(true);
    Command7_Click();
    // Set only after Command7_Click, whose timer start makes no reading at once. The next tick is
    // thus the first of the four passes, and with ticks 2 s apart the amplitude is checked about 8
    // s later.
    LicznikOdczytuAmplitud = m_progressBar1->maximum() - 1;
}

void frmSensIR2ch_vexlor::SprawdzCzekanaAmplitude(std::optional<qint32> a0, std::optional<qint32> a1)
{
    // Nothing is pending in most readings, and then this does nothing. An empty argument means
    // that the value could not be read.
    if (!m_czekanaAmplituda)
        return;
    const CzekanaAmplituda czekana = *m_czekanaAmplituda;
    // Cleared before the comparison, so one write is judged and reported once, however many
    // readings follow. The copy above keeps the index and the value for the check.
    m_czekanaAmplituda.reset();
    if (const auto blad = SprawdzAmplitude(czekana, czekana.k == 0 ? a0 : a1))
        // After the reading's step, so the box does not hold the step open.
        QTimer::singleShot(0, this, [tekst = TekstNiezapisanej(QStringLiteral("TxtMsg_p_006"), *blad)] {
            MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna);
        });
}

void frmSensIR2ch_vexlor::cbCalibGasList_Click()
{
    const int indeks = m_gazy->currentIndex();
    // The handler may run later than the choice, after other work has ended, so it looks at the
    // list as it is now. An index of -1 means no selection, and an index equal to the accepted one
    // is no change.
    if (indeks >= m_gazy->count() || indeks < 0 || indeks == IndeksGazuKalibracyjnego || WypelnianieListyGazow)
        return;
    if (MsgBox(core::Tekst("frmSIR2_038"), Przyciski::TakNie, Ikona::Brak) != core::Odpowiedz::Tak) {
        // This moves the index back and fires the change signal again. The handler then finds the
        // index equal to IndeksGazuKalibracyjnego and returns, so the question is not repeated.
        m_gazy->setCurrentIndex(IndeksGazuKalibracyjnego);
        return;
    }
    const int kod = irboards::KodGazuKalibracyjnego(indeks);
    ircal::stan.nastawy.gKodGazuKalibracyjnego = static_cast<quint8>(kod);
    WynikZapisuVexlor w;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        w = ZapiszGazKalibracyjny(kod);
        w.bledy = cicha.bledy();
    }
    IndeksGazuKalibracyjnego = indeks;
    if (w.zapisany)
        MsgBox(core::Tekst("frmSIR2_039"), Przyciski::OK, Ikona::Informacja);
    else
        MsgBox(TekstNiezapisanej(QStringLiteral("TxtMsg_p_006"), w), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch_vexlor::Command11_Click()
{
    bool udane = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        // The measuring state covers just the zeroing itself. It is ended before the errors are
        // collected and before the box, so the window is back under its normal rules while the
        // user reads the result.
        ZajetyPrzez(true);
        udane = ircal::Zerowanie();
        ZajetyPrzez(false);
        bledy = cicha.bledy();
    }
    if (udane)
        MsgBox(core::Tekst("TxtMsg_p_035"), Przyciski::OK, Ikona::Informacja);
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtIR_001"), bledy), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch_vexlor::Command5_Click()
{
    bool udane = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::CichaPraca cicha;
        udane = ircal::modCalibrationIR::UsuwajZerowanie(0);
        bledy = cicha.bledy();
    }
    // The box comes after the block, so an open message does not count as work in progress and
    // does not hold up a close.
    if (udane)
        MsgBox(core::Tekst("TxtMsg_p_062"));
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtIR_001"), bledy), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch_vexlor::Command24_Click()
{
    // Only Yes goes on; No, Cancel and a closed box all leave the date as it is.
    if (MsgBox(QStringLiteral("Do you want to change the date of manufacture for this module?"),
               Przyciski::TakNieAnuluj, Ikona::Brak, QStringLiteral("Date of manufacture"))
        != core::Odpowiedz::Tak)
        return;
    ircal::WynikWysylki wynik;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        wynik = ircal::modCalibrationIR::OdeslijDateKalibracji();
        bledy = cicha.bledy();
    }
    // A date not written reads nothing into the window: every box keeps what
    // was typed there.
    if (!wynik.ok()) {
        // The failed cell and the link errors are put into the same record the other writers
        // return, so that one function words the message for all of them.
        WynikZapisuVexlor w;
        w.komorka = wynik.komorka;
        w.bledy = bledy;
        MsgBox(TekstNiezapisanej(QStringLiteral("TxtMsg_p_006"), w), Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    WyswietlNastawyIR();
}

void frmSensIR2ch_vexlor::Command6_Click()
{
    // The range is written with measuring paused; it comes back as it was.
    const bool mierzyl = m_timer->isActive();
    // The timer is stopped and the flag released before the dialog opens, so no tick can start a
    // reading while the range is being written. mierzyl remembers whether to start it again.
    m_timer->stop();
    ZajetyPrzez(false);
    core::stan.gFormaWywolujaca = this;
    const QPointer<frmSensIR2ch_vexlor> okno(this);
    OtworzDialog(QStringLiteral("frmZakresIR"), QStringLiteral("Command6"));
    if (!okno)
        return;
    if (mierzyl)
        m_timer->start();
    // The flag is taken from the timer's real state, so the two agree whether or not measuring was
    // resumed.
    ZajetyPrzez(m_timer->isActive());
}

// --- calibration-point screen -----------------------------------------------

ircal::WierszePunktow frmSensIR2ch_vexlor::Wiersze() const
{
    // Takes the rows exactly as they stand in the boxes, as texts, without checking them. Rows
    // that are not ticked are included with their flag off, so row numbers keep their meaning for
    // the caller.
    ircal::WierszePunktow w;
    for (int i = 1; i <= ircal::kLiczbaPunktow; ++i) {
        const auto k = static_cast<std::size_t>(i);
        w(i) = ircal::PunktWej{m_check2[k]->isChecked(), m_txtStezenie[k]->text(), m_text2[k]->text(),
                               m_text21[k]->text()};
    }
    return w;
}

void frmSensIR2ch_vexlor::UstawWiersze(const ircal::WierszePunktow& w)
{
    for (int i = 1; i <= ircal::kLiczbaPunktow; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // setChecked does not send clicked, so filling the rows from a file or from the board does
        // not run Check2_Click.
        m_check2[k]->setChecked(w(i).Aktywny);
        m_txtStezenie[k]->setText(w(i).Stezenie);
        m_text2[k]->setText(w(i).X1);
        m_text21[k]->setText(w(i).X2);
    }
}

void frmSensIR2ch_vexlor::Zaznacz(const ircal::Fokus& f)
{
    // A row outside the table, such as 0, is ignored, so a caller with nothing to point at needs
    // no test of its own.
    if (f.wiersz < 1 || f.wiersz > ircal::kLiczbaPunktow)
        return;
    const auto k = static_cast<std::size_t>(f.wiersz);
    QLineEdit* pole = f.kolumna == ircal::Kolumna::Stezenie ? m_txtStezenie[k]
                      : f.kolumna == ircal::Kolumna::X1    ? m_text2[k]
                                                           : m_text21[k];
    pole->setFocus();
    pole->selectAll();
}

// These answers come from the texts on screen, not from the settings record, so a value that was
// not read is handed on as its placeholder.
QString frmSensIR2ch_vexlor::NumerSeryjny() const { return TekstPola("Text13"); }
QString frmSensIR2ch_vexlor::NazwaGazu() const { return TekstPola("Text6"); }
QString frmSensIR2ch_vexlor::TekstZakresu() const { return TekstPola("Text5"); }
void frmSensIR2ch_vexlor::UstawTekstCisnienia(const QString& tekst) { Ustaw("Text25", tekst); }

void frmSensIR2ch_vexlor::PokazBlad(const QString& procedura, const core::Blad& blad)
{
    core::PokazBlad(procedura, blad);
}

void frmSensIR2ch_vexlor::OdswiezWykres(const QList<int>& pola) { ircal::frmRaport::OdswiezKalibracje(pola); }
void frmSensIR2ch_vexlor::PokazWykres(const QList<int>& pola) { ircal::frmRaport::PokazKalibracje(pola, this); }

bool frmSensIR2ch_vexlor::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // A point box selects its whole text when it gets the focus; after the
    // click that gave it, so the click does not undo the selection.
    core::ZaznaczTekstPrzyFokusie(obiekt, zdarzenie);
    return QWidget::eventFilter(obiekt, zdarzenie);
}

void frmSensIR2ch_vexlor::Check2_Click(int i)
{
    const auto k = static_cast<std::size_t>(i);
    // Only ticking a row leads to a check of its two signals; unticking does nothing. The
    // concentration is not looked at here.
    if (!m_check2[k]->isChecked())
        return;
    // Captured signals carry their group blanks; they are numbers all the same.
    core::ZaznaczNieliczbowe({m_text2[k], m_text21[k]});
}

void frmSensIR2ch_vexlor::cmdKalibruj_Click(int i)
{
    const auto k = static_cast<std::size_t>(i);
    // The signals come from the last reading, without a new exchange. Both boxes must be filled
    // before Wiersze() gathers the table, because that is what goes into the module's point file.
    // All eleven rows are saved at each capture, not just row i.
    m_text2[k]->setText(core::FormatujZGrupami(ircal::stan.gX1Biezacy, 2));
    m_text21[k]->setText(core::FormatujZGrupami(ircal::stan.gX2Biezacy, 2));
    const ircal::ZapisPunktow zapis =
        ircal::ZapiszPlikPunktowModulu(core::stan.gKatalogDanych, NumerSeryjny(), Wiersze(),
                                       ircal::stan.nastawy.gJednostkaIR, ircal::stan.gPunktyAproks);
    // A failed save is told in the status line only, with the name of the file, so no box gets in
    // the way of measuring. The captured values stay in their boxes.
    if (zapis.blad)
        Status(QStringLiteral("ERROR: ") + QFileInfo(zapis.sciezka).fileName());
}

void frmSensIR2ch_vexlor::CzytajPunkty(bool fabryczne)
{
    const Praca praca(this);
    // The rows are blanked first and the short wait lets that be seen, so old points are not
    // mistaken for those being read. The table handed to the reader is therefore the blank one,
    // and it comes back filled.
    UstawWiersze(PusteWiersze());
    link::Czekaj(3);
    ZajetyPrzez(true);
    ircal::WierszePunktow w = Wiersze();
    ircal::CzytajPunktyKalibracyjne(fabryczne, w, ircal::stan.nastawy.gJednostkaIR, ircal::stan, false);
    UstawWiersze(w);
    ZajetyPrzez(false);
}

void frmSensIR2ch_vexlor::Command3_Click() { CzytajPunkty(false); }
void frmSensIR2ch_vexlor::Command14_Click() { CzytajPunkty(true); }

void frmSensIR2ch_vexlor::SensorCalibration()
{
    const Praca praca(this);
    // Set before ZajetyPrzez, whose rules read it to disable Command7: stopping halfway through a
    // calibration is not possible. At the end it is cleared before the second ZajetyPrzez for the
    // same reason, or the button would stay off.
    m_kalibracja = true;
    ZajetyPrzez(true);
    // X2 of the zero point is the reference; a text that is not a number
    // stops the run before the engine.
    if (PrzygotujPunktyWej(Wiersze()))
        ircal::modCalibrationIR::KalibrujSensorIR(*this, true);
    else
        PokazBlad(QStringLiteral("SensorCalibration"), BladKonwersji());
    m_kalibracja = false;
    ZajetyPrzez(false);
}

void frmSensIR2ch_vexlor::Command4_Click() { SensorCalibration(); }

void frmSensIR2ch_vexlor::PodstawDigs()
{
    // Works on the boxes only and reads nothing from the board. The blank rows and the pause show
    // that the table is being replaced, even when the new one looks the same.
    UstawWiersze(PusteWiersze());
    link::Czekaj(5);
    UstawWiersze(PodstawDigsVexlor(ircal::stan.nastawy.gDeltaPPM, ircal::stan.nastawy.gJednostkaIR));
}

void frmSensIR2ch_vexlor::Command2_Click() { PodstawDigs(); }

void frmSensIR2ch_vexlor::Command18_Click()
{
    {
        const Praca praca(this);
        ircal::CzytajDoWykresu(ircal::Silnik::Modul);
    }
    // Called after the block, so the points are complete and the open chart does not hold m_praca,
    // which would keep the commands disabled and the window from closing.
    PokazWykres();
}

} // namespace vx::irboards
