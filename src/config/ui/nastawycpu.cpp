/*
 * Runs a modal dialog that reads the CPU's settings over the link, lets the user edit and save
 * them, and draws the measurement cycle on a 24-hour line. The constructor builds the widgets and
 * then loads, so the object is already filled from the device when it is returned. Readings go
 * into text boxes and shared cycle values, and the drawing combines both with the cycle state and
 * remaining time. A timer repeats the read while polling is on. Each handler that talks to the
 * device holds a work count that delays closing, and most also set the global busy flag and then
 * refresh which controls are enabled.
 */
#include "config/ui/nastawycpu.h"
#include "core/ui/namedcontrols.h"
#include "link/ui/closing.h"

#include "config/banks.h"
#include "config/cpucommands.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/state.h"
#include "link/transport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vx::config {

namespace {

const QString kNazwaOkna = QStringLiteral("frmNastawyCPU");

// The timeline's frame as designed, in twips.
constexpr double kLewaOsi = 120;
// The bar runs from 450 to 750 twips. Hour ticks and their numbers sit above it, the marker's
// label starts at 850 and the warning text at 1000, so all of them must fit within the 1100 of
// kWysokoscOsi.
constexpr double kGoraOsi = 450;
constexpr double kWysokoscPaska = 300;
constexpr double kWysokoscOsi = 1100;

// These helpers create widgets without a parent; adding them to a layout later gives them one. The
// object name matters too, because a refused save looks its text box up by name.
QLineEdit* Pole(const QString& nazwa) { return core::Nazwany(new QLineEdit, nazwa); }
QLabel* Etykieta(const QString& nazwa, const QString& tekst = {}) { return core::Nazwany(new QLabel(tekst), nazwa); }
QPushButton* Przycisk(const QString& nazwa) { return core::Nazwany(new QPushButton, nazwa); }

// Keeps the count of the window's own exchanges for the close guard.
class Praca {
public:
    // Raises the count for as long as the object lives, so early returns and exceptions lower it
    // again. The counter is held by reference and must outlive the guard. Nested guards add up,
    // which is why this is a count and not a flag.
    explicit Praca(int& licznik) : m_licznik(licznik) { ++m_licznik; }
    ~Praca() { --m_licznik; }
    Praca(const Praca&) = delete;
    Praca& operator=(const Praca&) = delete;

private:
    int& m_licznik;
};

// Takes twips and sets pixels. A width may shrink to 0, which hides an empty section of the cycle,
// while the height stays at least 1 pixel. Negative widths are raised to 0.
void UstawPolozenie(QWidget* w, double lewa, double gora, double szerokosc, double wysokosc)
{
    w->setGeometry(Piksele(lewa), Piksele(gora), std::max(Piksele(szerokosc), 0), std::max(Piksele(wysokosc), 1));
}

} // namespace

// The timer has to exist before Form_Load, which may start it and asks whether it is running.
// Form_Load also talks to the device, so constructing the window can wait on the link.
frmNastawyCPU::frmNastawyCPU(QWidget* rodzic, int interwalMs, int tikiCzekania)
    : QDialog(rodzic), m_tikiCzekania(tikiCzekania)
{
    setObjectName(kNazwaOkna);
    setModal(true);
    Timer1 = core::Nazwany(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(interwalMs);
    connect(Timer1, &QTimer::timeout, this, &frmNastawyCPU::Timer1_Timer);
    zbuduj();
    Form_Load();
}

frmNastawyCPU::~frmNastawyCPU()
{
    // Clears the global pointer only while it still points here, so another window that has
    // registered itself since is left alone.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

void frmNastawyCPU::zbuduj()
{
    auto* glowny = new QVBoxLayout(this);
    auto* gorny = new QHBoxLayout;
    glowny->addLayout(gorny);

    // Parameters.
    Frame9 = core::Nazwany(new QGroupBox, QStringLiteral("Frame9"));
    auto* par = new QGridLayout(Frame9);
    Text11 = Pole(QStringLiteral("Text11"));
    // A QLineEdit has no signal that carries the reason for losing focus, so the dialog watches
    // the events itself in eventFilter.
    Text11->installEventFilter(this);
    Label30 = Etykieta(QStringLiteral("Label30"), QStringLiteral("[ppm]"));
    par->addWidget(Etykieta(QStringLiteral("Label29"), QStringLiteral("CO purging limit")), 0, 0);
    par->addWidget(Text11, 0, 1);
    par->addWidget(Label30, 0, 2);
    Text4 = Pole(QStringLiteral("Text4"));
    par->addWidget(Etykieta(QStringLiteral("Label27"), QStringLiteral("No in NOx")), 1, 0);
    par->addWidget(Text4, 1, 1);
    par->addWidget(Etykieta(QStringLiteral("Label6"), QStringLiteral("[%]")), 1, 2);
    Text3 = Pole(QStringLiteral("Text3"));
    Label5 = Etykieta(QStringLiteral("Label5"));
    par->addWidget(Label5, 2, 0);
    par->addWidget(Text3, 2, 1);
    Frame2 = core::Nazwany(new QGroupBox(QStringLiteral("Reaction VOC on 1000ppm NO")), QStringLiteral("Frame2"));
    auto* voc = new QHBoxLayout(Frame2);
    Text12 = Pole(QStringLiteral("Text12"));
    voc->addWidget(Text12);
    voc->addWidget(Etykieta(QStringLiteral("Label31"), QStringLiteral("ppm")));
    par->addWidget(Frame2, 3, 0, 1, 3);
    Text7 = Pole(QStringLiteral("Text7"));
    Command4 = Przycisk(QStringLiteral("Command4"));
    Command4->setText(QStringLiteral("Heater PWM"));
    par->addWidget(Text7, 4, 1);
    par->addWidget(Command4, 4, 0);
    Frame7 = core::Nazwany(new QGroupBox(QStringLiteral("DP Temp")), QStringLiteral("Frame7"));
    auto* dp = new QHBoxLayout(Frame7);
    Text5 = Pole(QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Command1 = Przycisk(QStringLiteral("Command1"));
    dp->addWidget(Text5);
    dp->addWidget(Command1);
    par->addWidget(Frame7, 5, 0, 1, 3);
    Frame6 = core::Nazwany(new QGroupBox(QStringLiteral("Baudrate")), QStringLiteral("Frame6"));
    auto* baud = new QHBoxLayout(Frame6);
    Label28 = Etykieta(QStringLiteral("Label28"));
    Command10 = Przycisk(QStringLiteral("Command10"));
    baud->addWidget(Label28);
    baud->addWidget(Command10);
    par->addWidget(Frame6, 6, 0, 1, 3);
    gorny->addWidget(Frame9);

    // Initial heating.
    Frame1 = core::Nazwany(new QGroupBox, QStringLiteral("Frame1"));
    auto* grz = new QVBoxLayout(Frame1);
    const char* opcje[] = {"Flexible", "Constant self heating level", "Constant Target Temp."};
    const char* ramki[] = {"Flexible TargetTint Mode", "Constant self heating level", "Constant Target Temp."};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = core::Nazwany(new QRadioButton(QString::fromLatin1(opcje[i])), QStringLiteral("Option1(%1)").arg(i));
        grz->addWidget(Option1[i]);
        // A change of choice toggles two buttons, the one switched off and the one switched on.
        // Only the second may choose the visible frame.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool wl) {
            if (wl)
                Option1_Click(i);
        });
    }
    const auto wiersz = [](QGridLayout* l, int r, const QString& opis, QLineEdit* pole, const QString& jedn) {
        l->addWidget(new QLabel(opis), r, 0);
        l->addWidget(pole, r, 1);
        l->addWidget(new QLabel(jedn), r, 2);
    };
    Text1 = Pole(QStringLiteral("Text1"));
    Text2 = Pole(QStringLiteral("Text2"));
    Text9 = Pole(QStringLiteral("Text9"));
    Text6 = Pole(QStringLiteral("Text6"));
    Text10 = Pole(QStringLiteral("Text10"));
    Text8 = Pole(QStringLiteral("Text8"));
    const QString min = QStringLiteral("min");
    const QString st = QStringLiteral("\u00B0C");
    for (int i = 0; i < 3; ++i) {
        Frame8[i] = core::Nazwany(new QGroupBox(QString::fromLatin1(ramki[i])), QStringLiteral("Frame8(%1)").arg(i));
        grz->addWidget(Frame8[i]);
    }
    auto* f0 = new QGridLayout(Frame8[0]);
    wiersz(f0, 0, QStringLiteral("Minimum heating time"), Text1, min);
    wiersz(f0, 1, QStringLiteral("Maximum heating time"), Text2, min);
    auto* f1 = new QGridLayout(Frame8[1]);
    wiersz(f1, 0, QStringLiteral("Heating time"), Text9, min);
    wiersz(f1, 1, QStringLiteral("Self-heating level"), Text6, st);
    auto* f2 = new QGridLayout(Frame8[2]);
    wiersz(f2, 0, QStringLiteral("Heating time"), Text10, min);
    wiersz(f2, 1, QStringLiteral("Target temp."), Text8, st);
    gorny->addWidget(Frame1);

    // Measurement cycle.
    Frame4 = core::Nazwany(new QGroupBox, QStringLiteral("Frame4"));
    auto* cyk = new QGridLayout(Frame4);
    Label20 = Etykieta(QStringLiteral("Label20"));
    txtFull = Pole(QStringLiteral("txtFull"));
    UpDwFull = core::Nazwany(new QSpinBox, QStringLiteral("UpDwFull"));
    // This is the range for hours. Check1_Click swaps it for 5 to 60 when the cycle is given in
    // minutes.
    UpDwFull->setRange(1, 24);
    Check1 = core::Nazwany(new QCheckBox(QStringLiteral("min")), QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral("Minute Full Cycle Time - service only"));
    Label9 = Etykieta(QStringLiteral("Label9"), QStringLiteral("[1h..24h]"));
    cyk->addWidget(Label20, 0, 0);
    cyk->addWidget(txtFull, 0, 1);
    cyk->addWidget(UpDwFull, 0, 2);
    cyk->addWidget(Check1, 0, 3);
    cyk->addWidget(Label9, 0, 4);
    Label21 = Etykieta(QStringLiteral("Label21"));
    cboPurg = core::Nazwany(new QComboBox, QStringLiteral("cboPurg"));
    Label19 = Etykieta(QStringLiteral("Label19"), QStringLiteral("[5-10-15min]"));
    cyk->addWidget(Label21, 1, 0);
    cyk->addWidget(cboPurg, 1, 1);
    cyk->addWidget(Label19, 1, 4);
    Label7 = Etykieta(QStringLiteral("Label7"));
    cboMeas = core::Nazwany(new QComboBox, QStringLiteral("cboMeas"));
    Label8 = Etykieta(QStringLiteral("Label8"), QStringLiteral("[15min..240min]"));
    cyk->addWidget(Label7, 2, 0);
    cyk->addWidget(cboMeas, 2, 1);
    cyk->addWidget(Label8, 2, 4);
    m_os = core::Nazwany(new QWidget, QStringLiteral("Os"));
    m_os->setMinimumSize(Piksele(kLewaOsi * 2 + kSzerokoscDoby), Piksele(kWysokoscOsi));
    cyk->addWidget(m_os, 3, 0, 1, 5);
    zbudujOs();
    Frame5 = core::Nazwany(new QGroupBox, QStringLiteral("Frame5"));
    auto* stan5 = new QHBoxLayout(Frame5);
    Label11 = Etykieta(QStringLiteral("Label11"));
    Label14 = Etykieta(QStringLiteral("Label14"));
    Command3 = Przycisk(QStringLiteral("Command3"));
    stan5->addWidget(Label11);
    stan5->addWidget(Label14);
    stan5->addWidget(Command3);
    cyk->addWidget(Frame5, 4, 0, 1, 5);
    glowny->addWidget(Frame4);

    auto* dol = new QHBoxLayout;
    cmdRestart = Przycisk(QStringLiteral("cmdRestart"));
    cmdFasReset = Przycisk(QStringLiteral("cmdFasReset"));
    Command2 = Przycisk(QStringLiteral("Command2"));
    OKButton = Przycisk(QStringLiteral("OKButton"));
    CancelButton = Przycisk(QStringLiteral("CancelButton"));
    for (QPushButton* b : {cmdRestart, cmdFasReset, Command2, OKButton, CancelButton}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, which lets Enter press
        // them. These five opt out, so Enter in a text box does not save, restart or close through
        // them.
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    glowny->addLayout(dol);

    // Connected after all widgets exist, because the handlers reach across to other controls and
    // to the timeline.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(txtFull, &QLineEdit::textChanged, this, [this] { txtFull_Change(); });
    connect(UpDwFull, &QSpinBox::valueChanged, this, [this] { UpDwFull_Change(); });
    connect(cboPurg, &QComboBox::currentIndexChanged, this, [this] { cboPurg_Click(); });
    connect(cboMeas, &QComboBox::currentIndexChanged, this, [this] { cboMeas_Click(); });
    // Start/Stop and Cancel send nothing; the others wait for any exchange under way.
    const std::pair<QPushButton*, void (frmNastawyCPU::*)()> polecenia[] = {
        {Command1, &frmNastawyCPU::Command1_Click},     {Command2, &frmNastawyCPU::Command2_Click},
        {Command4, &frmNastawyCPU::Command4_Click},     {Command10, &frmNastawyCPU::Command10_Click},
        {cmdRestart, &frmNastawyCPU::cmdRestart_Click}, {cmdFasReset, &frmNastawyCPU::cmdFasReset_Click},
        {OKButton, &frmNastawyCPU::OKButton_Click}};
    // The handler is copied into the lambda under a new name: a structured binding cannot be
    // captured directly before C++20, and the array is gone once this method returns.
    for (const auto& [b, obsluga] : polecenia)
        connect(b, &QPushButton::clicked, this, link::Polecenie(b, [this, o = obsluga] { (this->*o)(); }));
    connect(Command3, &QPushButton::clicked, this, &frmNastawyCPU::Command3_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmNastawyCPU::CancelButton_Click);
}

// Sibling widgets stack in the order they are created. The outline and the full-cycle bar come
// first, the purge and measurement sections cover them, and the red marker comes after these so
// that it stays visible on top.
void frmNastawyCPU::zbudujOs()
{
    const auto ramka = [this](const QString& nazwa, const char* styl) {
        auto* f = core::Nazwany(new QFrame(m_os), nazwa);
        f->setStyleSheet(QString::fromLatin1(styl));
        return f;
    };
    shpObrys = ramka(QStringLiteral("shpObrys"), "border: 1px solid black;");
    shpFull = ramka(QStringLiteral("shpFull"), "background: #c0e0ff; border: 1px solid #4060a0;");
    shpVent = core::Nazwany(new QLabel(m_os), QStringLiteral("shpVent"));
    shpVent->setStyleSheet(QStringLiteral("background: #ffe080;"));
    shpMeas = core::Nazwany(new QLabel(m_os), QStringLiteral("shpMeas"));
    shpMeas->setStyleSheet(QStringLiteral("background: #80d080;"));
    // A day needs 25 ticks, 0 to 24, since both ends are marked.
    for (int i = 0; i <= 24; ++i) {
        Line1[i] = ramka(QStringLiteral("Line1(%1)").arg(i), "background: black;");
        Label13[i] = core::Nazwany(new QLabel(QString::number(i), m_os), QStringLiteral("Label13(%1)").arg(i));
    }
    Line2 = ramka(QStringLiteral("Line2"), "background: red;");
    Label12 = core::Nazwany(new QLabel(QStringLiteral("Curr. Position"), m_os), QStringLiteral("Label12"));
    // The label's width goes into the geometry calculation, so it must have its real size even
    // while it is hidden.
    Label12->adjustSize();
    Label10 = core::Nazwany(new QLabel(m_os), QStringLiteral("Label10"));
    Label10->setStyleSheet(QStringLiteral("color: red;"));
    Label10->hide();
    Line2->hide();
    Label12->hide();
    UstawPolozenie(shpObrys, kLewaOsi, kGoraOsi, kSzerokoscDoby, kWysokoscPaska);
    UstawPolozenie(shpFull, kLewaOsi, kGoraOsi, 0, kWysokoscPaska);
}

void frmNastawyCPU::Odswiez() { link::OdswiezGlowne(); }

// Order matters here: the lists are filled before the CPU is read, because the read selects
// entries in them, and the timer starts before the controls are enabled, because that step asks
// whether polling is on. Every read falls between the creation of otwarcie and its Zakoncz.
void frmNastawyCPU::Form_Load()
{
    // The opening's reads: one box when the link is gone, not one per read.
    link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
    UstawTekstyJezyka();
    const QString typ = link::stan.gTypUrzadzenia;
    const RamkiTypu r = RamkiDlaTypu(typ);
    Frame4->setVisible(r.cykl);
    Frame1->setVisible(r.grzanie);
    const bool serwis = core::stan.gTrybSerwisowy;
    {
        // Filling an empty list moves its current index and would signal a user choice. The
        // blockers end with this scope, so later selections are seen.
        const QSignalBlocker b1(cboMeas), b2(cboPurg);
        for (int m : CzasyPomiaru(serwis))
            cboMeas->addItem(QString::number(m));
        for (int m : CzasyPlukania(serwis))
            cboPurg->addItem(QString::number(m));
        cboMeas->setCurrentIndex(0);
        cboPurg->setCurrentIndex(0);
    }
    Check1->setVisible(serwis);
    Text3->setEnabled(serwis);
    {
        Praca p(m_praca);
        // The CO unit and decimal places must be known first, since the settings read uses both to
        // format the limit and its label.
        CzytajJednostkeCO();
        CzytajNastawyCPU();
    }
    // Passes the freshly read limit through the same clean-up that a user leaving the box
    // triggers, so the text and the raw value agree from the start.
    Text11_LostFocus();
    // From here on a change in either list redraws the timeline; until now their handlers did
    // nothing.
    Zaladowano = true;
    if (r.cykl) {
        const double w = kSzerokoscDoby;
        for (int i = 0; i <= 24; ++i) {
            const double x = XGodziny(i, kLewaOsi, w);
            UstawPolozenie(Line1[i], x, kGoraOsi - 150, 15, 150);
            Label13[i]->adjustSize();
            // Centres the number over its tick: a label 14 pixels wide starts 7 pixels left of it.
            // The size must be adjusted first, or the old width would be used.
            Label13[i]->move(Piksele(x) - Label13[i]->width() / 2, Piksele(kGoraOsi - 150) - Label13[i]->height());
        }
        RysujOsCzasu();
        Timer1->start();
    }
    core::stan.gZajety = true;
    Odswiez();
    UstalAktywnoscWFormie();
    otwarcie.Zakoncz();
}

void frmNastawyCPU::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmNast_001"));
    Frame9->setTitle(QStringLiteral("Parameters"));
    Label5->setText(core::Tekst("frmNast_004"));
    Command1->setText(core::Tekst("Txt_Change"));
    Command10->setText(core::Tekst("Txt_Change"));
    Frame1->setTitle(core::Tekst("frmNast_002"));
    Frame4->setTitle(core::Tekst("frmNast_006"));
    Label20->setText(core::Tekst("frmNast_007"));
    Label9->setText(core::Tekst("frmNast_013"));
    Label21->setText(core::Tekst("frmNast_008"));
    Label19->setText(core::Tekst("frmNast_014"));
    Label7->setText(core::Tekst("frmNast_009"));
    Label8->setText(core::Tekst("frmNast_015"));
    Frame5->setTitle(core::Tekst("frmNast_010"));
    Command3->setText(core::Tekst("Txt_Stop"));
    cmdRestart->setText(core::Tekst("frmNast_011"));
    cmdFasReset->setText(core::Tekst("frmNast_012"));
    Command2->setText(core::Tekst("Txt_Refresh"));
    OKButton->setText(core::Tekst("Txt_Save"));
    CancelButton->setText(core::Tekst("Txt_Close"));
}

void frmNastawyCPU::CzytajJednostkeCO()
{
    // A failed read keeps the unit and decimal places already held.
    if (const auto j = CzytajJednostkeLimituCO()) {
        JednostkaLimituCO = j->jednostka;
        DPLimituCO = j->dp;
    }
}

void frmNastawyCPU::pokazLimitCO() { Text11->setText(TekstLimituCO(gLimitPlukaniaCO, DPLimituCO)); }

// Each block of the reading is optional and is applied on its own, so a block that did not arrive
// leaves its boxes and values as they were. Setting text or list entries here fires the same
// handlers as user input, so the timeline may be redrawn several times during one call.
void frmNastawyCPU::CzytajNastawyCPU()
{
    Label28->setText(core::stan.gUstawieniaPortu);
    const OdczytNastawCPU o = CzytajObszarNastawCPU();
    // QByteArray returns char, which may be signed. Without the cast a byte of 200 could be read
    // as -56.
    const auto bajt = [](const QByteArray& b, int i) { return static_cast<quint8>(b.at(i)); };
    if (o.limitCO) {
        // The low byte comes first: bytes 44 and 1 give 44 + 256 * 1 = 300. This is the raw value;
        // pokazLimitCO applies the decimal places.
        gLimitPlukaniaCO = bajt(*o.limitCO, 0) + 256 * bajt(*o.limitCO, 1);
        Label30->setText(JednostkaLimituCO == 0 ? QStringLiteral("[ppm]") : QStringLiteral("[%]"));
        pokazLimitCO();
    }
    if (o.grzanie) {
        Text1->setText(QString::number(bajt(*o.grzanie, 0)));
        Text2->setText(QString::number(bajt(*o.grzanie, 1)));
        Text6->setText(QLocale().toString(PoziomSamogrzaniaZSurowej(bajt(*o.grzanie, 2)), 'f', 1));
    }
    if (o.parametry) {
        Text7->setText(QString::number(bajt(*o.parametry, 0)));
        // One heating-time byte serves both the constant self-heating and the constant temperature
        // frames, so both boxes show the same number after a read.
        Text9->setText(QString::number(bajt(*o.parametry, 1)));
        Text10->setText(QString::number(bajt(*o.parametry, 1)));
        Text8->setText(QLocale().toString(
            TemperaturaDocelowaZSurowej(bajt(*o.parametry, 2), bajt(*o.parametry, 3)), 'f', 2));
    }
    if (o.voc)
        Text12->setText(QString::number(bajt(*o.voc, 0) + 256 * bajt(*o.voc, 1)));
    if (o.tryb) {
        const int i = static_cast<int>(DekodujTrybGrzania(bajt(*o.tryb, 0)));
        Option1[i]->setChecked(true);
        // Called directly as well, because setChecked emits nothing when the button is already
        // checked. The second run after a real change only repeats the same visibility.
        Option1_Click(i);
    }
    if (o.numer) {
        const QString numer = NumerSeryjnyZBloku(*o.numer);
        core::stan.gNumerSeryjnyAnalizatora = numer;
        Text3->setText(numer);
    }
    // Two conditions apply: the bytes must have arrived and they must decode to a value. Otherwise
    // Text4 keeps its content.
    if (o.noWNOx)
        if (const auto no = NOwNOxZSurowej(bajt(*o.noWNOx, 0), bajt(*o.noWNOx, 1)))
            Text4->setText(QLocale().toString(*no));
    if (o.rozdzielczosc) {
        m_dziesiatych = RozdzielczoscDziesiatych(bajt(*o.rozdzielczosc, 0));
        Text5->setText(TekstRozdzielczosci(m_dziesiatych));
    }
    if (o.stanCyklu)
        gWersjaCPUBajt = *o.stanCyklu;
    if (o.cykl) {
        const CyklPelny c = DekodujCyklPelny(bajt(*o.cykl, 0));
        gCyklPelny = c.czas;
        // The minutes range must be in place before the cycle length is shown. With the hours
        // range still set, a cycle of 45 minutes would be cut to 24 by txtFull_Change.
        if (c.minuty) {
            Check1->setChecked(true);
            Check1_Click();
            QFont f = Label9->font();
            f.setBold(!core::stan.gTrybSerwisowy);
            Label9->setFont(f);
        }
        gCyklPlukania = bajt(*o.cykl, 1);
        gCyklPomiaru = bajt(*o.cykl, 2);
        // Changing this text redraws the timeline at once, which is why the three shared cycle
        // values are assigned first.
        txtFull->setText(QString::number(gCyklPelny));
        // Needed when the text did not change: setText then emits no signal, and the spin box
        // would not be brought into line.
        UpDwFull->setValue(gCyklPelny);
    }
    if (o.pozostaly)
        m_pozostaly = PozostaleMinutyCyklu(*o.pozostaly);
    if (o.kompletny) {
        // The index is looked up in the same list that Form_Load filled for this service mode. If
        // the two lists differed, the index would select the wrong time.
        cboPurg->setCurrentIndex(IndeksPlukania(CzasyPlukania(core::stan.gTrybSerwisowy), gCyklPlukania));
        cboMeas->setCurrentIndex(IndeksPomiaru(CzasyPomiaru(core::stan.gTrybSerwisowy), gCyklPomiaru));
    }
}

// Turns the typed limit into the raw value and rewrites the box only when the helper supplies a
// new text. The raw value is stored on every call; zKomunikatem decides only whether a complaint
// is shown.
void frmNastawyCPU::Text11_LostFocus(bool zKomunikatem)
{
    const OpuszczenieLimituCO w = OpuscLimitCO(Text11->text(), gLimitPlukaniaCO, DPLimituCO);
    gLimitPlukaniaCO = w.surowa;
    if (w.tekst)
        Text11->setText(*w.tekst);
    if (zKomunikatem && !w.komunikat.isEmpty() && !m_limitCOMowi) {
        // The box takes the focus from the window; its own leaving is no new one.
        m_limitCOMowi = true;
        core::MsgBox(w.komunikat, core::Przyciski::OK, core::Ikona::Krytyczna);
        m_limitCOMowi = false;
    }
}

bool frmNastawyCPU::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // The event is observed and not consumed: it goes on to the base class, so the text box still
    // handles its own loss of focus.
    if (obiekt == Text11 && zdarzenie->type() == QEvent::FocusOut) {
        // Only the user leaving the box speaks: not a box or another window
        // taking the focus for a while, nor the window closing (its Close
        // button takes the focus before it closes the window).
        const Qt::FocusReason powod = static_cast<QFocusEvent*>(zdarzenie)->reason();
        const bool opuszczone = (powod == Qt::TabFocusReason || powod == Qt::BacktabFocusReason
                                 || powod == Qt::MouseFocusReason || powod == Qt::ShortcutFocusReason)
                                && QApplication::focusWidget() != CancelButton;
        // The value is taken over for every loss of focus, whatever the reason; only the message
        // depends on how the user left and on the window being visible.
        Text11_LostFocus(opuszczone && isVisible());
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// With no button checked, as before the first successful read of the mode, the answer is the
// flexible mode.
TrybGrzania frmNastawyCPU::tryb() const
{
    if (Option1[1]->isChecked())
        return TrybGrzania::StalySamogrzanie;
    if (Option1[2]->isChecked())
        return TrybGrzania::StalaTemperatura;
    return TrybGrzania::Elastyczny;
}

// An empty or non-numeric entry gives 0.
int frmNastawyCPU::liczbaListy(const QComboBox* lista) const { return lista->currentText().toInt(); }

// Takes a snapshot of the form as typed. Apart from the two list numbers nothing is parsed here,
// so checking and conversion stay in PlanZapisuNastaw.
PolaFormyCPU frmNastawyCPU::pola() const
{
    PolaFormyCPU p;
    p.Text1 = Text1->text();
    p.Text2 = Text2->text();
    p.Text7 = Text7->text();
    p.Text9 = Text9->text();
    p.Text10 = Text10->text();
    p.Text8 = Text8->text();
    p.Text4 = Text4->text();
    p.Text6 = Text6->text();
    p.Text11 = Text11->text();
    p.Text12 = Text12->text();
    p.Text3 = Text3->text();
    p.txtFull = txtFull->text();
    p.Check1 = Check1->isChecked();
    p.cboPurg = liczbaListy(cboPurg);
    p.cboMeas = liczbaListy(cboMeas);
    p.tryb = tryb();
    p.DPLimituCO = DPLimituCO;
    return p;
}

// Checks first and sends second: a refused plan writes nothing to the CPU, shows its message and
// points at the box concerned. Only an accepted plan updates the shared cycle values and reaches
// ZapiszPamiecCPU.
void frmNastawyCPU::OKButton_Click()
{
    // Must run before pola(), which picks up the text of Text11 after it has been tidied.
    Text11_LostFocus();
    Praca praca(m_praca);
    core::stan.gZajety = true;
    Odswiez();
    UstalAktywnoscWFormie();
    const PlanZapisuCPU plan = PlanZapisuNastaw(pola());
    bool kompletny = false;
    if (plan.odmowa()) {
        core::MsgBox(plan.komunikat, core::Przyciski::OK, plan.krytyczny ? core::Ikona::Krytyczna : core::Ikona::Brak);
        // Finds the box by object name. The result is null when the plan names no text box of this
        // dialog, and then the focus stays where it is.
        if (QLineEdit* pole = findChild<QLineEdit*>(plan.poleOdmowy)) {
            pole->setFocus();
            pole->selectAll();
        }
    } else {
        Text3->setText(plan.numerPokazany);
        gCyklPelny = plan.cyklPelny;
        gCyklPlukania = plan.cyklPlukania;
        gCyklPomiaru = plan.cyklPomiaru;
        const WynikZapisuCPU wynik = ZapiszPamiecCPU(kBankZapisuNastaw, plan.bajty);
        const QString blad = TekstNieprzyjetychNastaw(wynik);
        // Read back only after a save that took whole: a failed one leaves
        // every box as typed, to be saved again.
        kompletny = wynik.wyslane == plan.bajty.size() && blad.isEmpty();
        if (!blad.isEmpty())
            core::MsgBox(blad, core::Przyciski::OK, core::Ikona::Krytyczna);
    }
    core::stan.gZajety = false;
    Odswiez();
    UstalAktywnoscWFormie();
    // The read-back comes after the busy flag is cleared, but the work count is still held until
    // the method returns, so the window cannot close during it.
    if (kompletny)
        CzytajNastawyCPU();
}

// Polling means that the timer runs. Zatrzymaj is a separate request to stop, which the next tick
// carries out, so for a short while both can be true.
bool frmNastawyCPU::odpytuje() const { return Timer1->isActive(); }

// Works out the state of the controls from polling, service mode and the stop request, so it must
// be called again after any of them changes. Command3 is not in the list of controls to disable
// and gets only its caption here.
void frmNastawyCPU::UstalAktywnoscWFormie()
{
    const AktywnoscFormyCPU a = UstalAktywnosc(odpytuje(), core::stan.gTrybSerwisowy, Zatrzymaj);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text4, Text6, Text8, Text9, Text10, txtFull,
                                                      UpDwFull, cboPurg, cboMeas, cmdFasReset, cmdRestart, OKButton,
                                                      Command2, Command10, CancelButton})
        w->setEnabled(a.edycja);
    Text3->setEnabled(a.edycjaSerwisowa);
    Command1->setEnabled(a.edycjaSerwisowa);
    for (QWidget* w : {static_cast<QWidget*>(Text7), static_cast<QWidget*>(Command4), static_cast<QWidget*>(cmdFasReset)})
        w->setVisible(a.widoczneSerwisowe);
    Command3->setText(a.podpisCommand3);
}

void frmNastawyCPU::Option1_Click(int indeks)
{
    if (indeks < 0 || indeks > 2 || !Option1[indeks]->isChecked())
        return;
    for (int i = 0; i < 3; ++i)
        Frame8[i]->setVisible(i == indeks);
}

void frmNastawyCPU::Check1_Click()
{
    const bool minuty = Check1->isChecked();
    Label9->setText(minuty ? QStringLiteral("[5min..60min]") : QStringLiteral("[1h..24h]"));
    // Changing the range can pull the value to a limit, as 45 becomes 24 on the way back to hours.
    // The blocker keeps that from reaching txtFull and the label's font.
    const QSignalBlocker b(UpDwFull);
    if (minuty)
        UpDwFull->setRange(5, 60);
    else
        UpDwFull->setRange(1, 24);
}

// Follows the typing. Text that is not a finite number, including an empty box, is ignored, so the
// spin box and the drawing keep their last state.
void frmNastawyCPU::txtFull_Change()
{
    const auto v = core::LiczbaZTekstu(txtFull->text().trimmed());
    if (!v || !std::isfinite(*v))
        return;
    int n = static_cast<int>(core::ZaokraglijDoParzystej(*v));
    if (*v > UpDwFull->maximum())
        n = UpDwFull->maximum();
    else if (*v < UpDwFull->minimum())
        n = UpDwFull->minimum();
    // Only an out-of-range entry is rewritten here: 30 in the hours range becomes 24. The blocker
    // stops the new text from calling this method again.
    if (QString::number(n) != txtFull->text() && (*v > UpDwFull->maximum() || *v < UpDwFull->minimum())) {
        const QSignalBlocker b(txtFull);
        txtFull->setText(QString::number(n));
    }
    // This may run UpDwFull_Change, which compares the texts before writing, so the two handlers
    // do not chase each other.
    UpDwFull->setValue(n);
    RysujOsCzasu();
}

void frmNastawyCPU::UpDwFull_Change()
{
    const int v = UpDwFull->value();
    if (txtFull->text() != QString::number(v)) {
        const QSignalBlocker b(txtFull);
        txtFull->setText(QString::number(v));
    }
    QFont f = Label9->font();
    // Bold marks a value at either end of the range: 1 or 24 in hours, 5 or 60 in minutes.
    f.setBold(v == UpDwFull->minimum() || v == UpDwFull->maximum());
    Label9->setFont(f);
}

void frmNastawyCPU::cboPurg_Click()
{
    if (Zaladowano)
        RysujOsCzasu();
}

void frmNastawyCPU::cboMeas_Click()
{
    if (Zaladowano)
        RysujOsCzasu();
}

void frmNastawyCPU::Command2_Click()
{
    Praca praca(m_praca);
    core::stan.gZajety = true;
    Odswiez();
    UstalAktywnoscWFormie();
    CzytajNastawyCPU();
    // Drawn explicitly because the read redraws only when a box or list changes, while the cycle
    // state and remaining time can change without that.
    RysujOsCzasu();
    core::stan.gZajety = false;
    Odswiez();
    UstalAktywnoscWFormie();
}

void frmNastawyCPU::CancelButton_Click()
{
    // Set before close(), so polling begins no new read even if closeEvent has to put the closing
    // off.
    Zatrzymaj = true;
    close();
}

void frmNastawyCPU::closeEvent(QCloseEvent* zdarzenie)
{
    // One of this window's exchanges waits: closing now would pull the
    // window from under it, so the close waits for it.
    if (!link::ZamknijGdyWolne(this, zdarzenie, m_praca > 0))
        return;
    Zatrzymaj = true;
    Timer1->stop();
    core::stan.gZajety = false;
    Odswiez();
    UstalAktywnoscWFormie();
    QDialog::closeEvent(zdarzenie);
}

void frmNastawyCPU::cmdRestart_Click()
{
    Praca praca(m_praca);
    RestartCPU(false);
}

// Uses the same routine as cmdRestart_Click and differs only in the flag passed.
void frmNastawyCPU::cmdFasReset_Click()
{
    Praca praca(m_praca);
    RestartCPU(true);
}

void frmNastawyCPU::Command1_Click()
{
    Praca praca(m_praca);
    // The present resolution is the starting point for the change, so m_dziesiatych has to match
    // the last value read. Without a result, both it and the box stay unchanged.
    const WynikRozdzielczosci w = ZmienRozdzielczosc(m_dziesiatych);
    // What the CPU shows now, not what was asked for.
    if (w.dziesiatych) {
        m_dziesiatych = *w.dziesiatych;
        Text5->setText(TekstRozdzielczosci(m_dziesiatych));
    }
}

void frmNastawyCPU::Command4_Click()
{
    Praca praca(m_praca);
    WyslijParametrB0(Text7->text());
}

void frmNastawyCPU::Command10_Click()
{
    Praca praca(m_praca);
    // Override cursors form a stack, so each one set needs its restore. The same goes for
    // disabling the window: a return added between the two halves would leave it dead under a wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    ZmienPredkoscLacza(m_tikiCzekania);
    // The port settings may have changed with the speed, so the label is taken again from the
    // shared state.
    Label28->setText(core::stan.gUstawieniaPortu);
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmNastawyCPU::Command3_Click()
{
    // The caption itself is the switch: it decides whether a click stops or starts. Any code that
    // changes the caption therefore changes what the next click does. Stopping leaves the timer
    // running until its next tick sees Zatrzymaj.
    if (Command3->text() == core::Tekst("Txt_Stop")) {
        Zatrzymaj = true;
        Command3->setText(core::Tekst("frmNast_023"));
        core::stan.gZajety = false;
        Odswiez();
        UstalAktywnoscWFormie();
        Label12->hide();
        Line2->hide();
    } else {
        Zatrzymaj = false;
        Command3->setText(core::Tekst("Txt_Stop"));
        Timer1->start();
        core::stan.gZajety = true;
        Odswiez();
        UstalAktywnoscWFormie();
    }
}

// Stops at once, where the button alone would leave the timer active until its next tick. The last
// call is needed because Command3_Click worked out the controls while the timer still ran.
void frmNastawyCPU::ZatrzymajPomiar()
{
    if (!odpytuje())
        return;
    if (!Zatrzymaj)
        Command3_Click();
    Timer1->stop();
    UstalAktywnoscWFormie();
}

void frmNastawyCPU::WznowPomiar()
{
    if (odpytuje())
        return;
    // After a requested stop, the button's start branch clears the flag and restores the caption.
    // With the flag clear the timer is started directly, since a click on a button still reading
    // Stop would stop polling.
    if (Zatrzymaj) {
        Command3_Click();
        return;
    }
    Timer1->start();
    core::stan.gZajety = true;
    Odswiez();
    UstalAktywnoscWFormie();
}

void frmNastawyCPU::Timer1_Timer()
{
    if (!Zatrzymaj) {
        // The previous tick still reads, or another exchange (or a command)
        // waits: this tick starts nothing and leaves the busy state to them.
        if (m_odczyt || link::OdczytMusiCzekac())
            return;
        // Marks the read as running, because further ticks can arrive while the exchange waits.
        m_odczyt = true;
        // A poll that lost the link stops polling and says so once.
        link::TikPomiaru tik;
        {
            Praca praca(m_praca);
            core::stan.gZajety = true;
            Odswiez();
            UstalAktywnoscWFormie();
            CzytajNastawyCPU();
            RysujOsCzasu();
            // Comes after the drawing, which corrects m_pozostaly and stores it back.
            PokazPozycjeCyklu(m_pozostaly);
        }
        // The read mark and the work count are both released before Zakoncz, so whatever it
        // reports about the link does not count as an exchange under way.
        m_odczyt = false;
        tik.Zakoncz();
    } else {
        Timer1->stop();
    }
    // Reached after a finished read and after a stop, but not by the early return above. Between
    // ticks the window is therefore not busy.
    core::stan.gZajety = false;
    Odswiez();
    UstalAktywnoscWFormie();
}

// Draws the cycle from the values in the form, and passes the CPU's own values alongside for
// GeometriaCyklu to work with. If any of the three numbers is missing, the previous drawing stays.
void frmNastawyCPU::RysujOsCzasu()
{
    const auto pelny = core::LiczbaZTekstu(txtFull->text().trimmed());
    const auto plukanie = core::LiczbaZTekstu(cboPurg->currentText());
    const auto pomiar = core::LiczbaZTekstu(cboMeas->currentText());
    if (!pelny || !plukanie || !pomiar)
        return;
    Label10->hide();
    WejscieOsi w;
    w.pelny = *pelny;
    w.plukanie = *plukanie;
    w.pomiar = *pomiar;
    w.gCyklPelny = gCyklPelny;
    w.gCyklPlukania = gCyklPlukania;
    w.gCyklPomiaru = gCyklPomiaru;
    w.stan = gWersjaCPUBajt;
    w.pozostaly = m_pozostaly;
    w.lewa = kLewaOsi;
    w.markerX = m_markerX;
    // Qt gives the width in pixels while the geometry works in twips, so it is converted on the
    // way in.
    w.szerokoscEtykiety = Label12->width() * kTwipyNaPiksel;
    const GeometriaOsi g = GeometriaCyklu(w);
    UstawPolozenie(shpFull, kLewaOsi, kGoraOsi, g.szerokoscPelna, kWysokoscPaska);
    UstawPolozenie(shpVent, kLewaOsi, kGoraOsi, g.szerokoscPlukania, kWysokoscPaska);
    UstawPolozenie(shpMeas, g.lewaPomiaru, kGoraOsi, g.szerokoscPomiaru, kWysokoscPaska);
    if (g.ostrzezenie) {
        Label10->setText(core::Tekst("frmNast_016") + QLatin1Char(' ') + QString::number(g.X) + QLatin1Char(' ')
                         + core::Tekst("Txt_min"));
        Label10->adjustSize();
        Label10->move(Piksele(kLewaOsi), Piksele(kGoraOsi + kWysokoscPaska + 250));
        Label10->show();
    }
    UstawPolozenie(shpObrys, kLewaOsi, kGoraOsi, kSzerokoscDoby, kWysokoscPaska);
    // The marker keeps its last position here; only PokazPozycjeCyklu moves it.
    UstawPolozenie(Line2, m_markerX, kGoraOsi, 15, kWysokoscPaska + 100);
    // The corrected remaining time replaces the one read, and both the label below and the marker
    // use it.
    m_pozostaly = g.pozostaly;
    Label11->setText(NazwaStanu(gWersjaCPUBajt));
    Label14->setText(core::Tekst("frmNast_017") + QLatin1Char(' ') + QLocale().toString(m_pozostaly)
                     + QLatin1Char(' ') + core::Tekst("Txt_min"));
}

void frmNastawyCPU::PokazPozycjeCyklu(double pozostaly)
{
    Label12->setVisible(odpytuje());
    Line2->setVisible(odpytuje());
    // Outside a busy period only the visibility changes. Timer1_Timer sets the flag before
    // calling, so a normal poll goes on to move the marker.
    if (!core::stan.gZajety)
        return;
    WejscieOsi w;
    // Missing numbers count as 0 here, where the drawing would give up.
    w.pelny = core::LiczbaZTekstu(txtFull->text().trimmed()).value_or(0);
    w.plukanie = core::LiczbaZTekstu(cboPurg->currentText()).value_or(0);
    w.pomiar = core::LiczbaZTekstu(cboMeas->currentText()).value_or(0);
    w.stan = gWersjaCPUBajt;
    w.pozostaly = pozostaly;
    w.lewa = kLewaOsi;
    w.markerX = m_markerX;
    w.szerokoscEtykiety = Label12->width() * kTwipyNaPiksel;
    // The remaining time was adjusted by the drawing already.
    w.korektaCzasu = false;
    const GeometriaOsi g = GeometriaCyklu(w);
    // Remembered for the next drawing and passed back into the next calculation, so the marker
    // does not jump between polls.
    m_markerX = g.markerX;
    UstawPolozenie(Line2, m_markerX, kGoraOsi, 15, kWysokoscPaska + 100);
    Label12->move(Piksele(g.lewaEtykiety), Piksele(kGoraOsi + kWysokoscPaska + 100));
}

// A parent, if given, owns the window; otherwise the caller must delete it. The interval and the
// wait ticks take the constructor's defaults.
QWidget* UtworzFrmNastawyCPU(QWidget* rodzic) { return new frmNastawyCPU(rodzic); }

} // namespace vx::config
