/*
 * Shows an IR board's settings, its live X1 and X2 signals and its calibration points, and starts
 * the commands that change them. Form_Load, called after the constructor, clears the point tables,
 * reads the settings and takes a first reading; the timer then repeats OdczytCykliczny. Two things
 * lock the controls: core::stan.gZajety, which also marks measuring, and m_praca, counted up by
 * Praca objects while a handler works. UstalAktywnoscWFormie combines both, so it has to run after
 * gZajety changes. Readings go into stan, from where Capture copies them into the point rows.
 */
#include "ircal/ui/sensir2ch.h"

#include "core/ui/widgetutils.h"
#include "link/ui/closing.h"

#include "core/bytes.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "ircal/approximation.h"
#include "ircal/curveread.h"
#include "ircal/linkreader.h"
#include "ircal/recording.h"
#include "ircal/state.h"
#include "ircal/ui/chartwindow.h"
#include "link/orders.h"
#include "link/port.h"
#include "link/transport.h"
#include "core/ui/windowregistry.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::ircal {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

const QString kNazwaOkna = QStringLiteral("frmSensIR2ch");
// Milliseconds between two measuring ticks. A tick that finds the previous reading still running
// is dropped, so slow replies stretch the real interval.
constexpr int kTikPomiaru = 2000;

core::INIfiles Polozenie(const QString& klucz) { return core::PolozenieOkna(kNazwaOkna, klucz); }

// Gives 0 for text that is empty or not a whole number, so an unreadable stored coordinate places
// the window at the screen's origin instead of failing.
int Liczba(const QString& tekst)
{
    bool ok = false;
    const int v = tekst.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Boxes are read-only unless the caller passes false. Mind the order of the last two arguments:
// here the flag comes before the width, in NazwanePole after it.
QLineEdit* Pole(const QString& nazwa, QWidget* rodzic, bool tylkoOdczyt = true, int znaki = 8)
{
    return core::NazwanePole(nazwa, rodzic, znaki, tylkoOdczyt);
}

QLabel* Etykieta(const QString& nazwa, QWidget* rodzic, const QString& tekst = QString())
{
    return core::NazwanaEtykieta(nazwa, rodzic, tekst);
}

QGroupBox* Grupa(const QString& nazwa, QWidget* rodzic) { return core::NazwanaGrupa(nazwa, rodzic); }

// "0.0" of a pressure in 0.1 hPa.
QString TekstCisnienia(float cisnienie) { return core::TekstLiczbyRegionalny(cisnienie / 10.0, 1); }

} // namespace

// A handler of this window at work: its exchanges or its dialog hold the
// window open (the close waits for them) and keep its setting commands off.
class frmSensIR2ch::Praca : public core::LicznikPracy {
public:
    // Instances may nest: Form_Load holds one while WyswietlNastawyIR and OdczytCykliczny add
    // their own. That is why m_praca is tested for being above zero and not for a single value.
    explicit Praca(frmSensIR2ch* okno) : LicznikPracy(okno, okno->m_praca, [okno] { okno->UstalAktywnoscWFormie(); }) {}
};

frmSensIR2ch::frmSensIR2ch(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(kNazwaOkna);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikPomiaru);
    connect(m_timer, &QTimer::timeout, this, &frmSensIR2ch::Timer1_Timer);
    Zbuduj();
    // Esc stops measuring while it runs.
    m_esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Esc to this window and its child widgets, so the key does not stop measuring while
    // another window has the focus.
    m_esc->setContext(Qt::WidgetWithChildrenShortcut);
    // Off until UstalAktywnoscWFormie finds that Command7 would stop something; otherwise Esc
    // would start measuring, as the button is a toggle.
    m_esc->setEnabled(false);
    connect(m_esc, &QShortcut::activated, this, [this] { m_command[7]->click(); });
}

// The comparison matters: a pointer that another window has set for its own dialog must stay.
frmSensIR2ch::~frmSensIR2ch()
{
    // A dialog left holding this window must not write into a deleted one.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

// Loading is a separate step after construction because it talks to the board and updates controls
// by name, which needs the finished object. The window is returned loaded but not yet shown; its
// position follows in showEvent.
QWidget* UtworzFrmSensIR2ch(QWidget* rodzic)
{
    auto* okno = new frmSensIR2ch(rodzic);
    okno->Form_Load();
    return okno;
}

// Builds all controls and connects them. The object names are part of the contract:
// UstawTekstKontrolki, findChild and the activity rules look controls up by them, so renaming one
// silently cuts it off from its texts, its values or its locking.
void frmSensIR2ch::Zbuduj()
{
    auto przycisk = [this](int n, const QString& tekst = QString()) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(QStringLiteral("Command%1").arg(n));
        m_command[static_cast<std::size_t>(n)] = b;
        return b;
    };
    // All buttons exist before the frames are laid out, so each frame can simply place the ones it
    // needs. The array index is the number in the button's name, counted from 1.
    for (int n = 1; n <= 21; ++n)
        przycisk(n);
    m_command[19]->setText(QStringLiteral("NTC calibration"));
    m_command[20]->setText(QStringLiteral("Dryft"));

    m_lblVersion = Etykieta(QStringLiteral("lblVersion"), this);

    // Settings, left column.
    auto* frame2 = Grupa(QStringLiteral("Frame2"), this);
    auto* g2 = new QGridLayout(frame2);
    // The step box carries Label4 and the range name Label1, as on the newer board's window.
    g2->addWidget(Etykieta(QStringLiteral("Label4"), frame2), 0, 0);
    g2->addWidget(Pole(QStringLiteral("Text4"), frame2), 0, 1);
    g2->addWidget(Etykieta(QStringLiteral("Label1"), frame2), 1, 0);
    g2->addWidget(Pole(QStringLiteral("Text5"), frame2), 1, 1);
    g2->addWidget(m_command[6], 2, 0, 1, 2);

    auto* frame4 = Grupa(QStringLiteral("Frame4"), this);
    auto* g4 = new QHBoxLayout(frame4);
    g4->addWidget(Pole(QStringLiteral("Text6"), frame4));
    g4->addWidget(m_command[9]);

    auto* frame5 = Grupa(QStringLiteral("Frame5"), this);
    auto* g5 = new QGridLayout(frame5);
    g5->addWidget(Etykieta(QStringLiteral("Label3"), frame5), 0, 0);
    g5->addWidget(Pole(QStringLiteral("Text7"), frame5), 0, 1, 1, 2);
    g5->addWidget(Etykieta(QStringLiteral("Label5"), frame5), 1, 0);
    g5->addWidget(Pole(QStringLiteral("Text8"), frame5, true, 5), 1, 1);
    g5->addWidget(Pole(QStringLiteral("Text8a"), frame5, true, 5), 1, 2);
    g5->addWidget(Etykieta(QStringLiteral("Label17"), frame5), 2, 0);
    g5->addWidget(Pole(QStringLiteral("Text11"), frame5), 2, 1, 1, 2);
    g5->addWidget(Etykieta(QStringLiteral("Label18"), frame5), 3, 0);
    g5->addWidget(Pole(QStringLiteral("Text15"), frame5), 3, 1, 1, 2);
    g5->addWidget(m_command[10], 4, 0, 1, 3);

    // Averaging times of channels 0, 1 and 9.
    auto* usrednianie = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        // The third column stands for channel 9, so the boxes are named Text9(0), Text9(1) and
        // Text9(9); there is no Text9(2).
        const int kanal = i < 2 ? i : 9;
        usrednianie->addWidget(new QLabel(core::Tekst("frmSIR2_101").arg(kanal), this), 0, i);
        usrednianie->addWidget(Pole(QStringLiteral("Text9(%1)").arg(kanal), this, true, 4), 1, i);
    }
    usrednianie->addWidget(m_command[12], 1, 3);

    // Builds one correction frame: value box, unit and change button. The button is addressed by
    // its number, so it must already have been created above.
    auto korekcja = [this](const char* ramka, const char* pole, const char* jednostka, int polecenie) {
        auto* f = Grupa(QLatin1String(ramka), this);
        auto* l = new QHBoxLayout(f);
        l->addWidget(Pole(QLatin1String(pole), f, true, 6));
        l->addWidget(new QLabel(QLatin1String(jednostka), f));
        l->addWidget(m_command[static_cast<std::size_t>(polecenie)]);
        return f;
    };
    auto* frame7 = korekcja("Frame7", "Text12", "ppm / 10%CO2", 13);
    auto* frame1 = korekcja("Frame1", "Text16", "ppm / 10%CH4", 8);
    auto* frame6 = korekcja("Frame6", "Text3", "ppm / 10%O2", 15);

    auto* frame8 = Grupa(QStringLiteral("Frame8"), this);
    auto* g8 = new QGridLayout(frame8);
    g8->addWidget(m_command[11], 0, 0);
    g8->addWidget(m_command[5], 0, 1, 1, 2);
    g8->addWidget(new QLabel(core::Tekst("frmSIR2_102"), frame8), 1, 0);
    g8->addWidget(Pole(QStringLiteral("txtZeroShift"), frame8, true, 6), 1, 1);
    g8->addWidget(Etykieta(QStringLiteral("Label16"), frame8), 1, 2);
    g8->addWidget(new QLabel(core::Tekst("frmSIR2_103"), frame8), 2, 0);
    g8->addWidget(Pole(QStringLiteral("txtZeroGas"), frame8, true, 6), 2, 1);
    g8->addWidget(Etykieta(QStringLiteral("Label20"), frame8), 2, 2);
    g8->addWidget(m_command[17], 3, 0, 1, 3);

    auto* frame10 = Grupa(QStringLiteral("Frame10"), this);
    auto* g10 = new QHBoxLayout(frame10);
    g10->addWidget(Pole(QStringLiteral("Text13"), frame10, true, 9));
    g10->addWidget(m_command[16]);

    auto* frame11 = Grupa(QStringLiteral("Frame11"), this);
    auto* g11 = new QHBoxLayout(frame11);
    g11->addWidget(Pole(QStringLiteral("Text20"), frame11, true, 6));
    g11->addWidget(new QLabel(QStringLiteral("hPa"), frame11));
    g11->addWidget(m_command[21]);

    auto* lewa = new QVBoxLayout;
    for (QGroupBox* g : {frame2, frame4, frame5})
        lewa->addWidget(g);
    lewa->addLayout(usrednianie);
    auto* srodek = new QVBoxLayout;
    for (QGroupBox* g : {frame7, frame1, frame6, frame8, frame10, frame11})
        srodek->addWidget(g);
    auto* dodatkowe = new QHBoxLayout;
    dodatkowe->addWidget(m_command[19]);
    dodatkowe->addWidget(m_command[20]);
    srodek->addLayout(dodatkowe);
    srodek->addStretch();

    // Live readings.
    auto* frame3 = Grupa(QStringLiteral("Frame3"), this);
    auto* g3 = new QGridLayout(frame3);
    struct Wiersz {
        const char* opis;
        const char* pole;
        const char* zmiana;
    };
    // A row without a third name gets no difference label; that holds for the temperature, whose
    // last entry is null.
    const Wiersz wiersze[] = {{"Ch1", "Text1", "Label9"}, {"Norm.", "Text18", "Label36"}, {"Ch2", "Text19", "Label19"},
                              {"Temp", "Text17", nullptr}};
    int r = 0;
    for (const Wiersz& w : wiersze) {
        g3->addWidget(new QLabel(QLatin1String(w.opis), frame3), r, 0);
        g3->addWidget(Pole(QLatin1String(w.pole), frame3, true, 10), r, 1);
        if (w.zmiana) {
            g3->addWidget(new QLabel(QStringLiteral("\u0394="), frame3), r, 2);
            g3->addWidget(Etykieta(QLatin1String(w.zmiana), frame3), r, 3);
        }
        ++r;
    }
    // From here r continues behind the table's rows, so adding a row to the table moves the
    // controls below it down by itself.
    g3->addWidget(Pole(QStringLiteral("Text10"), frame3, true, 10), r, 1);
    g3->addWidget(Etykieta(QStringLiteral("Label6"), frame3), r, 2, 1, 2);
    ++r;
    g3->addWidget(Pole(QStringLiteral("Text14"), frame3, true, 10), r, 1);
    g3->addWidget(new QLabel(QStringLiteral("\u00B0C"), frame3), r, 2, 1, 2);
    ++r;
    m_chkZapis = new QCheckBox(frame3);
    m_chkZapis->setObjectName(QStringLiteral("chkZapis"));
    connect(m_chkZapis, &QCheckBox::clicked, this, &frmSensIR2ch::chkZapis_Click);
    g3->addWidget(m_chkZapis, r, 0, 1, 4);
    ++r;
    g3->addWidget(m_command[7], r, 0, 1, 4);
    g3->setColumnStretch(3, 1);
    // Built after the correction frames but inserted at index 0, which puts the live readings at
    // the top of the middle column.
    srodek->insertWidget(0, frame3);

    // Calibration points.
    auto* frame9 = Grupa(QStringLiteral("Frame9"), this);
    auto* g9 = new QGridLayout(frame9);
    g9->addWidget(Etykieta(QStringLiteral("Label2"), frame9), 0, 1);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(1)"), frame9, QStringLiteral("ppm")), 0, 2);
    g9->addWidget(new QLabel(QStringLiteral("X1 [uV]"), frame9), 0, 3);
    g9->addWidget(new QLabel(QStringLiteral("X2 [uV]"), frame9), 0, 4);
    // Point i sits in grid row i, with the headings in row 0, and its arrays are indexed by the
    // same i. The concentration box spans columns 1 and 2, because its heading and the unit take
    // one column each.
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_check2[k] = new QCheckBox(QString::number(i), frame9);
        m_check2[k]->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        m_check2[k]->setToolTip(QStringLiteral("Zaznacz jesli uwzgledniac przy kalibracji"));
        m_txtStezenie[k] = Pole(QStringLiteral("txtStezenie(%1)").arg(i), frame9, false, 7);
        m_txtStezenie[k]->setToolTip(QStringLiteral("Concentration of reference gas [ppm] or [%]"));
        m_text2[k] = Pole(QStringLiteral("Text2(%1)").arg(i), frame9, false, 10);
        m_text2[k]->setToolTip(QStringLiteral("AD converter signal for reference gas (measure channel)"));
        m_text21[k] = Pole(QStringLiteral("Text21(%1)").arg(i), frame9, false, 10);
        m_text21[k]->setToolTip(QStringLiteral("AD converter signal for reference gas (reference channel)"));
        m_cmdKalibruj[k] = new QPushButton(frame9);
        m_cmdKalibruj[k]->setObjectName(QStringLiteral("cmdKalibruj(%1)").arg(i));
        g9->addWidget(m_check2[k], i, 0);
        g9->addWidget(m_txtStezenie[k], i, 1, 1, 2);
        g9->addWidget(m_text2[k], i, 3);
        g9->addWidget(m_text21[k], i, 4);
        g9->addWidget(m_cmdKalibruj[k], i, 5);
        // Uses clicked and not toggled, so ticks set by UstawWiersze do not run Check2_Click; only
        // the user's own clicks do.
        connect(m_check2[k], &QCheckBox::clicked, this, [this, i] { Check2_Click(i); });
        connect(m_cmdKalibruj[k], &QPushButton::clicked, this, [this, i] { cmdKalibruj_Click(i); });
        for (QLineEdit* p : {m_txtStezenie[k], m_text2[k], m_text21[k]})
            p->installEventFilter(this);
    }
    auto* liczba = new QHBoxLayout;
    liczba->addWidget(Etykieta(QStringLiteral("Label12(1)"), frame9));
    m_label13 = Etykieta(QStringLiteral("Label13"), frame9);
    liczba->addWidget(m_label13);
    liczba->addStretch();
    // The count, the method choice and the point commands follow below the last point: with eleven
    // points they take rows 12, 13 and 14.
    g9->addLayout(liczba, kLiczbaPunktow + 1, 0, 1, 6);
    m_metoda = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_option2[static_cast<std::size_t>(i)] = new QRadioButton(frame9);
        m_option2[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        m_metoda->addButton(m_option2[static_cast<std::size_t>(i)], i);
    }
    // The curve is the starting choice, in step with the value 1 that WyswietlNastawyIR gives to
    // gTypAproksymacji.
    m_option2[1]->setChecked(true);
    auto* metody = new QHBoxLayout;
    metody->addWidget(m_option2[0]);
    metody->addWidget(m_option2[1]);
    metody->addStretch();
    g9->addLayout(metody, kLiczbaPunktow + 2, 0, 1, 6);
    auto* polecenia = new QGridLayout;
    polecenia->addWidget(m_command[2], 0, 0);
    polecenia->addWidget(m_command[3], 0, 1);
    polecenia->addWidget(m_command[14], 0, 2);
    polecenia->addWidget(m_command[4], 1, 0);
    polecenia->addWidget(m_command[18], 1, 1);
    g9->addLayout(polecenia, kLiczbaPunktow + 3, 0, 1, 6);

    auto* prawa = new QVBoxLayout;
    prawa->addWidget(frame9);
    prawa->addStretch();
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    dol->addWidget(m_command[1]);
    prawa->addLayout(dol);

    auto* kolumny = new QHBoxLayout;
    kolumny->addLayout(lewa);
    kolumny->addLayout(srodek);
    kolumny->addLayout(prawa, 1);
    auto* calosc = new QVBoxLayout(this);
    calosc->addWidget(m_lblVersion);
    calosc->addLayout(kolumny);
    lewa->addStretch();

    // Pairs each button number with its handler. A new button needs an entry here as well as a
    // place in a layout; without the entry it would show but do nothing.
    const std::pair<int, void (frmSensIR2ch::*)()> obslugi[] = {
        {1, &frmSensIR2ch::Command1_Click},   {2, &frmSensIR2ch::Command2_Click},   {3, &frmSensIR2ch::Command3_Click},
        {4, &frmSensIR2ch::Command4_Click},   {14, &frmSensIR2ch::Command14_Click},
        {5, &frmSensIR2ch::Command5_Click},   {6, &frmSensIR2ch::Command6_Click},   {7, &frmSensIR2ch::Command7_Click},
        {8, &frmSensIR2ch::Command8_Click},   {9, &frmSensIR2ch::Command9_Click},   {10, &frmSensIR2ch::Command10_Click},
        {11, &frmSensIR2ch::Command11_Click}, {12, &frmSensIR2ch::Command12_Click}, {13, &frmSensIR2ch::Command13_Click},
        {15, &frmSensIR2ch::Command15_Click}, {16, &frmSensIR2ch::Command16_Click}, {17, &frmSensIR2ch::Command17_Click},
        {18, &frmSensIR2ch::Command18_Click}, {19, &frmSensIR2ch::Command19_Click}, {20, &frmSensIR2ch::Command20_Click},
        {21, &frmSensIR2ch::Command21_Click},
    };
    // Close, Start/Stop and the digits table send nothing and work at once;
    // the others talk to the board and wait for any exchange under way.
    for (const auto& [n, obsluga] : obslugi) {
        QPushButton* b = m_command[static_cast<std::size_t>(n)];
        if (n == 1 || n == 2 || n == 7)
            connect(b, &QPushButton::clicked, this, obsluga);
        else
            connect(b, &QPushButton::clicked, this, link::Polecenie(b, [this, o = obsluga] { (this->*o)(); }));
    }
}

// --- main-window services ---------------------------------------------------

void frmSensIR2ch::Odswiez() { link::OdswiezGlowne(); }

void frmSensIR2ch::Status(const QString& tekst) { link::UstawStatusGlowny(tekst); }

QWidget* frmSensIR2ch::Ramka() { return core::RamkaOkna(this); }

// Writes each text into the control of that object name, so the functions that prepare the texts
// need to know names but no widgets.
void frmSensIR2ch::UstawTeksty(const TekstyKontrolek& teksty)
{
    for (const auto& [nazwa, tekst] : teksty)
        core::UstawTekstKontrolki(this, nazwa, tekst);
}

// --- load and unload --------------------------------------------------------

void frmSensIR2ch::Form_Load()
{
    // The opening's reads: one box when the link is gone, not one per read.
    link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
    {
    // Ends with the inner block, before Zakoncz is called. A message box raised there no longer
    // counts as work of this window, which can then be closed.
    const Praca praca(this);
    stan.gFormaCzujnikaOtwarta = true;
    UstawTekstyJezyka();
    // Clears what an earlier board window left in the shared model, so its points cannot be taken
    // for this board's. The flag on the next line goes with it: the tables count as not read until
    // a curve read fills them.
    KasujTabliceKalibracyjne();
    stan.gPunktyKalOdczytane = false;
    core::stan.gZajety = true;
    UstalAktywnoscWFormie();
    Odswiez();
    WyswietlNastawyIR();
    // WyswietlNastawyIR ends with the flag cleared. It is raised again because Timer1_Timer does
    // nothing without it, so starting the timer alone would not start measuring.
    core::stan.gZajety = true;
    UstalAktywnoscWFormie();
    Odswiez();
    m_timer->start();
    }
    otwarcie.Zakoncz();
}

void frmSensIR2ch::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The stored position belongs to the frame the user sees.
    if (!m_polozenie) {
        // The stored position is applied at the first show only. Later shows, for instance after
        // hiding, leave the window where the user has moved it.
        m_polozenie = true;
        Ramka()->move(Liczba(Polozenie(QStringLiteral("Left")).Value()),
                      Liczba(Polozenie(QStringLiteral("Top")).Value()));
    }
}

void frmSensIR2ch::closeEvent(QCloseEvent* zdarzenie)
{
    // A handler of this window waits for a reply or has its dialog open:
    // closing now would pull the window from under it, so the close waits.
    if (!link::ZamknijGdyWolne(this, zdarzenie, m_praca > 0))
        return;
    // Form_Unload.
    m_timer->stop();
    // From here on the close is certain. The timer is already stopped, so no tick can raise a new
    // reading, and the shared flags are cleared before the main window refreshes, so that it sees
    // the window as gone.
    core::stan.gZajety = false;
    stan.gFormaCzujnikaOtwarta = false;
    UstalAktywnoscWFormie();
    Odswiez();
    // Takes the frame's position, the same widget that showEvent moves. Mixing the window's own
    // position with the frame's would shift the window at each opening.
    const QPoint p = Ramka()->pos();
    Polozenie(QStringLiteral("Left")).SetValue(QString::number(p.x()));
    Polozenie(QStringLiteral("Top")).SetValue(QString::number(p.y()));
    QWidget::closeEvent(zdarzenie);
}

void frmSensIR2ch::Command1_Click()
{
    core::ZamknijOkno(this);
}

void frmSensIR2ch::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSIR2_001"));
    // Pairs control names with their texts. The one for Command7 is just a starting value:
    // UstalAktywnoscWFormie replaces it according to whether measuring runs.
    const std::pair<const char*, QString> podpisy[] = {
        {"Frame9", core::Tekst("frmSIR2_002")},  {"Label12(1)", core::Tekst("frmSIR2_003")},
        // Label2 heads the concentration column (its unit beside it).
        {"Label2", core::Tekst("frmSIR2_colConc")}, {"Command2", core::Tekst("frmSIR2_005")},
        {"Command3", core::Tekst("frmSIR2_006")}, {"Command14", core::Tekst("frmSIR2_007")},
        {"Command4", core::Tekst("frmSIR2_008")}, {"Command18", core::Tekst("frmSIR2_009")},
        {"Option2(0)", core::Tekst("frmSIR2_010")}, {"Option2(1)", core::Tekst("frmSIR2_011")},
        {"Frame10", core::Tekst("frmSIR2_012")}, {"chkZapis", core::Tekst("frmSIR2_013")},
        {"Frame3", core::Tekst("frmSIR2_014")},  {"Frame8", core::Tekst("frmSIR2_015")},
        {"Command5", core::Tekst("frmSIR2_016")}, {"Frame4", core::Tekst("frmSIR2_017")},
        {"Frame2", core::Tekst("frmSIR2_018")},  {"Label1", core::Tekst("frmSIR2_019")},
        {"Label4", core::Tekst("frmSIR2_020")},  {"Frame1", core::Tekst("frmSIR2_021")},
        {"Frame7", core::Tekst("frmSIR2_022")},  {"Frame6", core::Tekst("frmSIR2_023")},
        {"Frame5", core::Tekst("frmSIR2_024")},  {"Label3", core::Tekst("frmSIR2_025")},
        {"Label5", core::Tekst("frmSIR2_026")},  {"Label17", core::Tekst("frmSIR2_027")},
        {"Label18", core::Tekst("frmSIR2_028")}, {"Frame11", core::Tekst("frmSIR2_029")},
        {"Command11", core::Tekst("Txt_Zeroing")}, {"Command7", core::Tekst("Txt_Stop")},
        {"Command1", core::Tekst("Txt_Close")},
    };
    for (const auto& [nazwa, tekst] : podpisy)
        core::UstawTekstKontrolki(this, QLatin1String(nazwa), tekst);
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        m_cmdKalibruj[static_cast<std::size_t>(i)]->setText(core::Tekst("Txt_Capture"));
    for (int n : {6, 8, 9, 10, 12, 13, 15, 16, 17, 21})
        m_command[static_cast<std::size_t>(n)]->setText(core::Tekst("Txt_Change"));
}

// --- settings display -------------------------------------------------------

void frmSensIR2ch::WyswietlNastawyIR()
{
    // Reads the board and fills the window in a fixed order: settings, serial number, empty point
    // rows, then one live reading. The Praca object covers the whole sequence, so the window
    // cannot close between two exchanges.
    const Praca praca(this);
    // 1. The settings of the selected module.
    const QString status = QStringLiteral("19200,N,8,1: ") + link::TekstPortu(core::stan.gPortCOM);
    Status(status);
    if (!link::BiezaceLacze().czeka())
        link::OtworzPort();
    CzytnikKomorekLacza czytnik;
    // A failed read does not end the method. The result is carried along, so the settings and the
    // pressure show the missing-value mark and not figures left in the record.
    const bool odczytane = CzytajNastawyIR(Silnik::Okno, czytnik);
    Status(status);
    // 2..7. The settings, or "---" where the board did not give them.
    stan.gTypAproksymacji = 1;
    UstawTeksty(TekstyNastawIR(stan.nastawy, odczytane));
    // 8.
    Status(QString());
    core::stan.gZajety = true;
    UstalAktywnoscWFormie();
    Odswiez();
    // 9, 10.
    const QString numer = link::CzytajNumerSeryjny();
    // OstatniaWymianaUdana speaks of the latest exchange, so it has to be asked straight after the
    // serial number was read; another exchange in between would answer for itself.
    UstawTeksty({{QStringLiteral("Text13"), link::OstatniaWymianaUdana() ? numer : core::kBrakWartosci},
                 {QStringLiteral("Text20"), odczytane ? TekstCisnienia(stan.nastawy.CisnienieAtm)
                                                      : core::kBrakWartosci}});
    // 11, 12.
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The rows are emptied because entries made for the former settings would otherwise stand
        // beside the newly read ones. The ticks stay, and PokazLiczbePunktow then counts again
        // from the new texts.
        m_txtStezenie[k]->setText(QStringLiteral("0"));
        m_text2[k]->setText(QStringLiteral("------"));
        m_text21[k]->setText(QStringLiteral("------"));
        m_text2[k]->selectAll();
    }
    PokazLiczbePunktow();
    // 13, 14.
    OdczytCykliczny();
    // OdczytCykliczny has raised the flag; here it is dropped. Callers that go on measuring must
    // set it again, as Form_Load and CzytajPonownie do.
    core::stan.gZajety = false;
    UstalAktywnoscWFormie();
    Odswiez();
}

void frmSensIR2ch::UstalAktywnoscWFormie()
{
    // Also while a handler of this window waits for its replies, whatever the
    // flag says: a second exchange would only be refused.
    const bool zajety = core::stan.gZajety || m_praca > 0;
    // The rules come back as pairs of control name and state. A name this window does not have is
    // passed over, so a rule for a missing control does no harm.
    const RegulyAktywnosci reguly = ircal::UstalAktywnoscWFormie(core::stan.gTrybSerwisowy, zajety);
    for (const auto& [nazwa, wlaczona] : reguly.kontrolki)
        if (auto* w = findChild<QWidget*>(nazwa))
            w->setEnabled(wlaczona);
    // Asked a second time with the flag alone. While a handler works with measuring off, the
    // controls are locked through m_praca, yet the caption of Command7 and the Esc key must not
    // act as if measuring were running.
    const RegulyAktywnosci start = ircal::UstalAktywnoscWFormie(core::stan.gTrybSerwisowy, core::stan.gZajety);
    m_command[7]->setText(core::Tekst(start.kluczCommand7));
    m_esc->setEnabled(start.command7Anuluj);
}

// --- measuring --------------------------------------------------------------

void frmSensIR2ch::Timer1_Timer()
{
    // The timer may still be active while the flag is down, for example during zeroing's last
    // steps, so an active timer alone does not permit a reading.
    if (!core::stan.gZajety || m_obcaPlyta)
        return;
    // A reading slower than the tick (time-outs) is still running, or another
    // exchange waits: a reading now would nest inside it (or a command waits
    // for its turn).
    if (m_odczyt || link::OdczytMusiCzekac())
        return;
    // A reading that lost the link stops measuring and says so once.
    link::TikPomiaru tik;
    // The reading lies between the construction of tik and Zakoncz, so that a lost link is
    // gathered over the whole tick and reported at its end.
    OdczytCykliczny();
    tik.Zakoncz();
}

// Command7_Click is a toggle. Without the test, calling this on an idle window would start
// measuring.
void frmSensIR2ch::ZatrzymajPomiar()
{
    if (m_timer->isActive())
        Command7_Click();
}

void frmSensIR2ch::OdczytCykliczny()
{
    // Stops a reading from starting inside another one. Events are handled while replies are
    // awaited, so a timer tick can arrive in the middle of a reading.
    if (m_odczyt)
        return;
    m_odczyt = true;
    // A stop request counts for the reading under way only; one left over from before would break
    // off this reading at once.
    m_przerwij = false;
    {
        const Praca praca(this);
        // Raised at the start and not again later. If Command7 stops measuring during the
        // exchanges below, its cleared flag therefore survives the end of this reading.
        core::stan.gZajety = true;
        UstalAktywnoscWFormie();
        Odswiez();
        Status(QString());
        // Stopped, or yielding to a command that waits for its turn.
        const OdczytSygnalowIR odczyt = CzytajSygnalyIR([this] { return m_przerwij || link::PomiarUtracony(); });
        const WidokOdczytu widok =
            PokazOdczyt(odczyt, m_poprzednie, stan.nastawy.gDP, stan.nastawy.gJednostkaIR);
        UstawTeksty(widok.teksty);
        // Each channel is taken over only if it was read. After a partial reading the missing one
        // keeps its former value, which Capture would then copy.
        if (widok.x1)
            stan.gX1Biezacy = *widok.x1;
        if (widok.x2)
            stan.gX2Biezacy = *widok.x2;
        // A reading that lost the link records no line of the last values.
        if (m_chkZapis->isChecked() && !link::PomiarUtracony()) {
            // The record is made from the displayed texts, so the file shows what the user saw.
            // Both kinds of control are tried because Label6 is a label and the others are edit
            // boxes; an unknown name gives an empty text.
            auto tekst = [this](const char* nazwa) {
                auto* k = findChild<QObject*>(QLatin1String(nazwa));
                if (auto* p = qobject_cast<QLineEdit*>(k))
                    return p->text();
                if (auto* l = qobject_cast<QLabel*>(k))
                    return l->text();
                return QString();
            };
            ZapiszPomiarDoPliku(tekst("Text1"), tekst("Text19"), tekst("Text10"), tekst("Label6"), tekst("Text14"));
        }
        Status(link::TekstPortu(core::stan.gPortCOM));
    }
    // Cleared after the block, once the record has been written. An error box of the recording
    // thus still counts as part of the reading, and ticks arriving while it is open start no new
    // one.
    m_odczyt = false;
}

void frmSensIR2ch::ZapiszPomiarDoPliku(const QString& x1, const QString& x2, const QString& stezenie,
                                       const QString& jednostka, const QString& temperatura)
{
    // A failure to write is shown with its number and description but changes nothing else:
    // measuring goes on and the box stays ticked, so the next reading tries to write again.
    const auto blad = DopiszDoPlikuRejestracji(core::stan.gKatalogDanych, NaglowekPomiaruIR(),
                                               RekordPomiaruIR(x1, x2, stezenie, jednostka, temperatura,
                                                               QTime::currentTime()));
    if (blad)
        MsgBox(core::Tekst("TxtMsg_064") + QLatin1Char(' ') + QString::number(blad->numer) + QLatin1Char(' ')
                   + blad->opis,
               Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch::CzytajPonownie()
{
    // The read below waits for replies and handles events meanwhile, so the window may be gone
    // when it returns. The guarded pointer turns null in that case, and the members are not
    // touched.
    const QPointer<frmSensIR2ch> okno(this);
    {
        const Praca praca(this);
        KasujTabliceKalibracyjne();
        stan.gPunktyKalOdczytane = false;
        WyswietlNastawyIR();
    }
    if (okno) {
        // WyswietlNastawyIR leaves the flag down. Taking it from the timer restores the state from
        // before: raised if measuring was running, down if it was stopped.
        core::stan.gZajety = m_timer->isActive();
        UstalAktywnoscWFormie();
        Odswiez();
    }
}

void frmSensIR2ch::UstawObcaPlyte(bool obca)
{
    // Set before measuring is stopped, so that from this moment neither a tick nor Command7 can
    // begin a reading of the other board.
    m_obcaPlyta = obca;
    if (obca)
        ZatrzymajPomiar();
    // When the board is back, the general enabling comes first and the activity rules after it;
    // the other way round, controls that the service mode or running work keeps off would end up
    // enabled. Measuring is not restarted here.
    core::WylaczOproczZamkniecia(this, m_command[1], obca);
    if (!obca)
        UstalAktywnoscWFormie();
}

void frmSensIR2ch::Command7_Click()
{
    // The timer, not gZajety, decides the direction, because the flag is also raised during reads
    // that have nothing to do with continuous measuring.
    const bool wlacz = !m_timer->isActive();
    // Another board at the slot: nothing of this window's reading applies to it.
    if (wlacz && m_obcaPlyta)
        return;
    if (wlacz)
        m_timer->start();
    else
        m_timer->stop();
    core::stan.gZajety = wlacz;
    // A reading under way ends after its current order.
    if (!wlacz)
        m_przerwij = true;
    // Runs after both the timer and the flag have their new values; called earlier it would set
    // the caption and the Esc key for the old state.
    UstalAktywnoscWFormie();
    Odswiez();
}

void frmSensIR2ch::chkZapis_Click()
{
    // The shared flag tells the rest of the program about recording. OdczytCykliczny itself looks
    // at the check box, so both have to be kept alike.
    core::stan.gZapisWynikow = m_chkZapis->isChecked();
    Odswiez();
}

// --- points -----------------------------------------------------------------

WierszePunktow frmSensIR2ch::Wiersze() const
{
    // Collects the rows exactly as typed, without checking or converting them; whoever receives
    // them has to deal with blanks, dashes or other text that is no number.
    WierszePunktow w;
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const auto k = static_cast<std::size_t>(i);
        w(i) = PunktWej{m_check2[k]->isChecked(), m_txtStezenie[k]->text(), m_text2[k]->text(), m_text21[k]->text()};
    }
    return w;
}

void frmSensIR2ch::UstawWiersze(const WierszePunktow& w)
{
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Setting a tick from code emits no clicked signal, so Check2_Click does not run. The
        // count therefore has to be refreshed explicitly after the loop.
        m_check2[k]->setChecked(w(i).Aktywny);
        m_txtStezenie[k]->setText(w(i).Stezenie);
        m_text2[k]->setText(w(i).X1);
        m_text21[k]->setText(w(i).X2);
    }
    PokazLiczbePunktow();
}

// One test is enough: the two buttons form an exclusive group with the second one ticked from the
// start, so if the first is off the curve is chosen.
Metoda frmSensIR2ch::MetodaAproksymacji() const { return m_option2[0]->isChecked() ? Metoda::Linie : Metoda::Krzywa; }

// Reads a box by its name and returns an empty text when there is none, which callers cannot tell
// from an empty box.
QString frmSensIR2ch::TekstPola(const char* nazwa) const
{
    const auto* pole = findChild<QLineEdit*>(QLatin1String(nazwa));
    return pole ? pole->text() : QString();
}

QString frmSensIR2ch::TekstZakresu() const { return TekstPola("Text5"); }
QString frmSensIR2ch::NumerSeryjny() const { return TekstPola("Text13"); }
QString frmSensIR2ch::NazwaGazu() const { return TekstPola("Text6"); }

void frmSensIR2ch::PokazLiczbePunktow()
{
    m_label13->setText(QLatin1Char(' ') + QString::number(LiczbaPKalibracji(Wiersze())));
}

void frmSensIR2ch::Zaznacz(const Fokus& f)
{
    // A row outside 1 to kLiczbaPunktow means there is nothing to mark, so such a value may be
    // passed without checking it first.
    if (f.wiersz < 1 || f.wiersz > kLiczbaPunktow)
        return;
    const auto k = static_cast<std::size_t>(f.wiersz);
    // Any column other than the concentration and X1 falls through to the X2 box.
    QLineEdit* pole = f.kolumna == Kolumna::Stezenie ? m_txtStezenie[k] : f.kolumna == Kolumna::X1 ? m_text2[k]
                                                                                                      : m_text21[k];
    pole->setFocus();
    pole->selectAll();
}

bool frmSensIR2ch::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // A point box selects its whole text when it gets the focus; after the
    // click that gave it, so the click does not undo the selection.
    core::ZaznaczTekstPrzyFokusie(obiekt, zdarzenie);
    return QWidget::eventFilter(obiekt, zdarzenie);
}

void frmSensIR2ch::Check2_Click(int i)
{
    // Runs for ticking and unticking alike, since both change the count. The check of the signals
    // below is needed only for a point that has just been ticked.
    PokazLiczbePunktow();
    const auto k = static_cast<std::size_t>(i);
    if (!m_check2[k]->isChecked())
        return;
    // Captured signals carry their group blanks; they are numbers all the same.
    core::ZaznaczNieliczbowe({m_text2[k], m_text21[k]});
}

void frmSensIR2ch::cmdKalibruj_Click(int i)
{
    // Copies the last live signals into row i without asking the board again, so the values are as
    // old as the latest reading. Tick and concentration are left alone. All rows, not just this
    // one, are then saved under the serial number shown, so that captured points are on disk at
    // once.
    const auto k = static_cast<std::size_t>(i);
    m_text2[k]->setText(core::FormatujZGrupami(stan.gX1Biezacy, 2));
    m_text21[k]->setText(core::FormatujZGrupami(stan.gX2Biezacy, 2));
    auto* numer = findChild<QLineEdit*>(QStringLiteral("Text13"));
    const ZapisPunktow zapis = ZapiszPlikPunktow(core::stan.gKatalogDanych, numer ? numer->text() : QString(),
                                                 Wiersze(), stan.nastawy.gJednostkaIR, stan.gPunktyAproks);
    // A failed save is reported in the status line only. The captured values remain in the row and
    // can still be used for the calibration.
    if (zapis.blad)
        Status(QFileInfo(zapis.sciezka).fileName() + QStringLiteral("ERROR"));
}

void frmSensIR2ch::Command2_Click()
{
    // Replaces all rows, ticks included, with those prepared for the step and unit in the settings
    // record; signals typed or captured before are lost.
    UstawWiersze(PodstawDigs(stan.nastawy.gDeltaPPM, stan.nastawy.gJednostkaIR));
    PokazLiczbePunktow();
}

void frmSensIR2ch::Command4_Click()
{
    // The calibration works on the window passed to it, so the window must outlive the call; the
    // Praca object makes a close wait until it returns.
    const Praca praca(this);
    KalibrujOknoIR(*this);
}

void frmSensIR2ch::Command3_Click()
{
    const Praca praca(this);
    CzytajPunktyDoOkna(*this, false);
}

void frmSensIR2ch::Command14_Click()
{
    const Praca praca(this);
    CzytajPunktyDoOkna(*this, true);
}

void frmSensIR2ch::OdswiezWykres(const QList<int>& pola) { frmRaport::OdswiezKalibracje(pola); }

void frmSensIR2ch::PokazWykres(const QList<int>& pola) { frmRaport::PokazKalibracje(pola, this); }

void frmSensIR2ch::Command18_Click()
{
    {
        // Limited to the read. By the time the chart is brought up, the window no longer counts as
        // working and its controls are free again.
        const Praca praca(this);
        CzytajDoWykresu(Silnik::Okno);
    }
    PokazWykres();
}

// --- zeroing ----------------------------------------------------------------

void frmSensIR2ch::Command11_Click()
{
    bool udane = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        // Locks the controls before the exchange starts. The flag, the rules and the main window
        // are updated as a group here and again below, since none of them follows the others by
        // itself.
        core::stan.gZajety = true;
        UstalAktywnoscWFormie();
        Odswiez();
        udane = Zerowanie();
        core::stan.gZajety = false;
        UstalAktywnoscWFormie();
        Odswiez();
        // Taken while cicha still exists. The result is shown after the block, when the link is no
        // longer silenced and the window is no longer held open.
        bledy = cicha.bledy();
    }
    if (udane)
        MsgBox(core::Tekst("TxtMsg_035"), Przyciski::OK, Ikona::Informacja);
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtIR_001"), bledy), Przyciski::OK, Ikona::Krytyczna);
}

bool frmSensIR2ch::UsuwajZerowanie(quint8 kanal)
{
    const Praca praca(this);
    core::stan.gZajety = true;
    UstalAktywnoscWFormie();
    Odswiez();
    // The qualified name reaches the free function that talks to the board; without it the method
    // would call itself without end.
    const bool udane = ircal::UsuwajZerowanie(kanal);
    core::stan.gZajety = false;
    UstalAktywnoscWFormie();
    Odswiez();
    return udane;
}

void frmSensIR2ch::Command5_Click()
{
    bool udane = false;
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        // Channel 0 is the one this button handles. The method locks and frees the controls
        // itself, so only the collecting of link errors is added here.
        udane = UsuwajZerowanie(0);
        bledy = cicha.bledy();
    }
    if (udane)
        MsgBox(core::Tekst("TxtMsg_062"));
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtIR_001"), bledy), Przyciski::OK, Ikona::Krytyczna);
}

// --- corrections ------------------------------------------------------------

void frmSensIR2ch::ZmienKorekcje(Korekcja k)
{
    const OpisKorekcji& opis = OpisKorekcjiIR(k);
    auto* pole = findChild<QLineEdit*>(opis.pole);
    // The prompt starts with the value on display, so confirming it unchanged sends the same
    // correction again.
    const QString odpowiedz = core::InputBox(opis.pytanie, opis.tytul, pole ? pole->text() : QString());
    // The answer is judged before any exchange. Only DoZapisu gets past the switch: an empty
    // answer leaves silently, and the two refusals show their message and leave the board
    // untouched.
    const WpisKorekcji wpis = OcenCalkowitaKorekcje(k, odpowiedz);
    switch (wpis.ocena) {
    case OcenaKorekcji::Pusta:
        return;
    case OcenaKorekcji::Dodatnia:
        MsgBox(core::Tekst("TxtMsg_038"), Przyciski::OK, Ikona::Wykrzyknik, core::Tekst("TxtMsg_039"));
        return;
    case OcenaKorekcji::Odrzucona:
        MsgBox(core::Tekst("TxtMsg_037"), Przyciski::OK, Ikona::Krytyczna);
        return;
    case OcenaKorekcji::DoZapisu:
        break;
    }
    bool zapisana = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        zapisana = ZapiszKorekcjeDoEEPROM(k, wpis.wartosc);
        bledy = cicha.bledy();
    }
    // Refreshed from the settings record whatever the outcome, and not from the typed answer, so a
    // failed write does not leave the wish on display as if it were stored.
    if (pole)
        pole->setText(QString::number(PokazywanaKorekcja(k, stan.nastawy)));
    if (zapisana)
        MsgBox(core::Tekst(opis.kluczSukcesu), Przyciski::OK, Ikona::Informacja);
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtMsg_037"), bledy), Przyciski::OK, Ikona::Krytyczna);
}

void frmSensIR2ch::Command13_Click() { ZmienKorekcje(Korekcja::CO2); }
void frmSensIR2ch::Command8_Click() { ZmienKorekcje(Korekcja::CH4); }
void frmSensIR2ch::Command15_Click() { ZmienKorekcje(Korekcja::O2); }

// --- dialogs ----------------------------------------------------------------

bool frmSensIR2ch::OtworzDialog(const QString& nazwa, const QString& polecenie)
{
    // A dialog reads the board as it opens: its commands are started through
    // link::UruchomPolecenie, so they run once this window's reading is over.
    return core::OtworzDialogPrzyPracy<Praca>(this, nazwa, polecenie);
}

void frmSensIR2ch::Command6_Click()
{
    // The range is written with measuring paused; it comes back as it was.
    const bool mierzyl = m_timer->isActive();
    m_timer->stop();
    core::stan.gZajety = false;
    UstalAktywnoscWFormie();
    Odswiez();
    // The range dialog writes the step and the range name into Text4 and Text5 of the window found
    // here, so it must be set before the dialog opens.
    core::stan.gFormaWywolujaca = this;
    OtworzDialog(QStringLiteral("frmZakresIR"), QStringLiteral("Command6"));
    if (mierzyl)
        m_timer->start();
    // Follows the timer, so flag and timer agree again after the pause; a raised flag with a
    // stopped timer would lock the controls with no reading running.
    core::stan.gZajety = m_timer->isActive();
    UstalAktywnoscWFormie();
    Odswiez();
}

void frmSensIR2ch::Command9_Click()
{
    // Stays set after the dialog has closed. The destructor drops it if it still points to this
    // window by then.
    core::stan.gFormaWywolujaca = this;
    OtworzDialog(QStringLiteral("frmTypIR"), QStringLiteral("Command9"));
}

void frmSensIR2ch::Command10_Click()
{
    core::stan.gFormaWywolujaca = this;
    OtworzDialog(QStringLiteral("FrmDividerIR"), QStringLiteral("Command10"));
    // Dropped again at once, so that a dialog opened later without a caller of its own does not
    // find this window.
    core::stan.gFormaWywolujaca = nullptr;
}

void frmSensIR2ch::Command12_Click()
{
    // This dialog is given the caller's name and not a pointer, so the text has to match the
    // object name set in the constructor.
    core::stan.gNazwaFormyWywolujacej = kNazwaOkna;
    OtworzDialog(QStringLiteral("FrmAVRTimeIR"), QStringLiteral("Command12"));
}

void frmSensIR2ch::Command16_Click()
{
    core::stan.gNazwaFormyWywolujacej = kNazwaOkna;
    OtworzDialog(QStringLiteral("frmSerialIR"), QStringLiteral("Command16"));
}

void frmSensIR2ch::Command17_Click()
{
    core::stan.gFormaWywolujaca = this;
    OtworzDialog(QStringLiteral("frmZeroShift"), QStringLiteral("Command17"));
    core::stan.gFormaWywolujaca = nullptr;
}

void frmSensIR2ch::Command19_Click() { OtworzDialog(QStringLiteral("frmSensIRNTCCalib"), QStringLiteral("Command19")); }

void frmSensIR2ch::Command20_Click()
{
    core::stan.gFormaWywolujaca = this;
    OtworzDialog(QStringLiteral("diaDryftTermiczny"), QStringLiteral("Command20"));
}

void frmSensIR2ch::Command21_Click()
{
    // Text20 is renewed only if the call reports success; otherwise it keeps its text. The
    // pressure is held in tenths of hPa, so 10132 is shown as 1013.2.
    if (OtworzDialog(QStringLiteral("frmPressAtm"), QStringLiteral("Command21")))
        UstawTeksty({{QStringLiteral("Text20"), TekstCisnienia(stan.nastawy.CisnienieAtm)}});
}

float frmSensIR2ch::CisnienieAtm() const { return stan.nastawy.CisnienieAtm; }

// Changes the settings record only. Text20 keeps its old text until Command21_Click or a new read
// of the settings fills it again.
void frmSensIR2ch::UstawCisnienieAtm(float wartosc) { stan.nastawy.CisnienieAtm = wartosc; }

} // namespace vx::ircal
