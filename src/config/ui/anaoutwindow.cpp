/*
 * Shows and edits the settings of an analog-output board, one tab per output, and sends its test
 * orders. A refresh reads into a copy that replaces m_dane only when the read succeeds;
 * PokazWszystko then fills the source lists and boxes from it. A chosen source goes into m_dane at
 * once, while the other edits stay in the widgets until a save collects them with wejscie. A
 * verified write is followed by a new read. Transfer brackets the reads and the save with the
 * shared busy flag, and m_praca makes closeEvent refuse while an exchange runs.
 */
#include "config/ui/anaoutwindow.h"
#include "core/ui/namedcontrols.h"

#include "config/quantities.h"
#include "core/bytes.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "core/ui/widgetutils.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace vx::config {

namespace {

const QString kNazwaOkna = QStringLiteral("frmAnaOutUser");

// The outputs numbered below kWyjscPradowych are current outputs, the rest voltage ones. With
// `waski` set, a current output reads 4..20mA instead of 0..20mA.
QString TekstZakresu(int n, bool waski)
{
    if (n < kWyjscPradowych)
        return waski ? QStringLiteral("4..20mA") : QStringLiteral("0..20mA");
    return waski ? QStringLiteral("0..5V") : QStringLiteral("0..10V");
}

// An up-down that tells its steps (arrow keys, Page Up/Down, the wheel, its
// buttons) apart from a value typed into it: only a step drives the output.
class UpDownKrokowy : public QSpinBox {
public:
    // Run after a step that changed the value; left empty, a step only changes the number.
    // panelKanalu sets it to a link command that ends in UpDown1_Change.
    std::function<void()> poKroku;

    void stepBy(int kroki) override
    {
        // The old value is kept to detect a step that moved nothing: an arrow up at kMaksUpDown
        // leaves the value as it is, so no test is sent. When the value does move, the base class
        // emits valueChanged first, so Text5 already holds the new number when poKroku runs.
        const int przed = value();
        QSpinBox::stepBy(kroki);
        if (value() != przed && poKroku)
            poKroku();
    }
};


} // namespace

// A transfer of this window: the busy flag raised (and cleared again only
// when this window raised it, whatever the outcome), the main window and the
// window's enabling brought up to date at both ends, the close held off.
class frmAnaOutUser::Transfer {
public:
    // m_podniosl has to sample gZajety before the body raises it. A Transfer begun while the flag
    // is already up records false and leaves the flag for its owner to clear.
    explicit Transfer(frmAnaOutUser& okno)
        : m_okno(&okno), m_podniosl(!core::stan.gZajety), m_licznik(&okno, okno.m_praca, nullptr)
    {
        core::stan.gZajety = true;
        okno.odswiezGlowne();
        okno.BlokujKontrolki();
    }
    ~Transfer()
    {
        // The flag goes down before BlokujKontrolki runs, because that method derives the enabled
        // state from it; the other way round the window would stay disabled.
        if (m_podniosl)
            core::stan.gZajety = false;
        if (m_okno) {
            m_okno->odswiezGlowne();
            m_okno->BlokujKontrolki();
        }
    }
    // A copy would clear the busy flag a second time, possibly while another transfer has it
    // raised.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

private:
    // Turns null if the window is destroyed while the exchange runs, so the destructor then leaves
    // the widgets alone.
    QPointer<frmAnaOutUser> m_okno;
    bool m_podniosl;
    // Counts in m_praca for the lifetime of the Transfer. Members are destroyed after the
    // destructor's body, so a close is still refused while that body updates the controls.
    core::LicznikPracy m_licznik;
};

// The widgets must exist before Form_Load, which uses them without null checks. Form_Load also
// reads the analyzer, so constructing the window already runs exchanges and can show a message
// box.
frmAnaOutUser::frmAnaOutUser(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(kNazwaOkna);
    zbuduj();
    Form_Load();
}

frmAnaOutUser::~frmAnaOutUser() = default;

void frmAnaOutUser::zbuduj()
{
    auto* glowny = new QVBoxLayout(this);
    SSTab1 = core::Nazwany(new QTabWidget, QStringLiteral("SSTab1"));
    SSTab2 = core::Nazwany(new QTabWidget, QStringLiteral("SSTab2"));
    // The panels are added in channel order, so a channel's tab index is its number, less
    // kWyjscPradowych on SSTab2. Command3_Click and UstawTekstyJezyka rely on this.
    for (int n = 0; n < kLiczbaWyjsc; ++n)
        (n < kWyjscPradowych ? SSTab1 : SSTab2)->addTab(panelKanalu(n), NazwaWyjscia(n));
    glowny->addWidget(SSTab1);
    glowny->addWidget(SSTab2);

    auto* dol = new QHBoxLayout;
    glowny->addLayout(dol);
    Check2 = core::Nazwany(new QCheckBox(QStringLiteral("Locked for 1min")), QStringLiteral("Check2"));
    // The release of the mouse button or the space bar, after the toggle.
    connect(Check2, &QCheckBox::clicked, this, link::Polecenie(Check2, [this] { Check2_MouseUp(); }));
    dol->addWidget(Check2);
    dol->addStretch(1);
    // Makes a bottom-row button without a caption; UstawTekstyJezyka supplies the text later.
    auto przycisk = [&](const char* nazwa, void (frmAnaOutUser::*obsluga)()) {
        auto* p = core::Nazwany(new QPushButton, QString::fromLatin1(nazwa));
        dol->addWidget(p);
        // Cancel sends nothing; the others wait for any exchange under way.
        if (obsluga == &frmAnaOutUser::CancelButton_Click)
            connect(p, &QPushButton::clicked, this, obsluga);
        else
            connect(p, &QPushButton::clicked, this, link::Polecenie(p, [this, obsluga] { (this->*obsluga)(); }));
        return p;
    };
    Command1 = przycisk("Command1", &frmAnaOutUser::Command1_Click);
    Command3 = przycisk("Command3", &frmAnaOutUser::Command3_Click);
    CancelButton = przycisk("CancelButton", &frmAnaOutUser::CancelButton_Click);
}

// Builds the page of output n and stores its widgets at index n of the member arrays. Each
// connection captures n by value, so one set of handlers serves every output.
QWidget* frmAnaOutUser::panelKanalu(int n)
{
    auto* panel = new QWidget;
    auto* uklad = new QHBoxLayout(panel);

    Frame1[n] = core::Nazwany(new QGroupBox, core::NazwaElementu("Frame1", n));
    auto* s1 = new QGridLayout(Frame1[n]);
    Label5[n] = core::Nazwany(new QLabel, core::NazwaElementu("Label5", n));
    Combo1[n] = core::Nazwany(new QComboBox, core::NazwaElementu("Combo1", n));
    Combo1[n]->setMinimumContentsLength(10);
    lbl2[n] = core::Nazwany(new QLabel, core::NazwaElementu("lbl2", n));
    Label3[n] = core::Nazwany(new QLabel, core::NazwaElementu("Label3", n));
    Text3[n] = core::Nazwany(new QLineEdit, core::NazwaElementu("Text3", n));
    lbl4[n] = core::Nazwany(new QLabel, core::NazwaElementu("lbl4", n));
    Label4[n] = core::Nazwany(new QLabel, core::NazwaElementu("Label4", n));
    Text4[n] = core::Nazwany(new QLineEdit, core::NazwaElementu("Text4", n));
    lbl3[n] = core::Nazwany(new QLabel, core::NazwaElementu("lbl3", n));
    Check1[n] = core::Nazwany(new QCheckBox(n < kWyjscPradowych ? QStringLiteral("4..20mA") : QStringLiteral("0..5V")),
                        core::NazwaElementu("Check1", n));
    LabelType[n] = core::Nazwany(new QLabel, core::NazwaElementu("LabelType", n));
    s1->addWidget(Label5[n], 0, 0);
    s1->addWidget(Combo1[n], 0, 1);
    s1->addWidget(lbl2[n], 1, 0, 1, 2);
    s1->addWidget(Label3[n], 2, 0);
    s1->addWidget(Text3[n], 2, 1);
    s1->addWidget(lbl4[n], 3, 0, 1, 2);
    s1->addWidget(Label4[n], 4, 0);
    s1->addWidget(Text4[n], 4, 1);
    s1->addWidget(lbl3[n], 5, 0, 1, 2);
    s1->addWidget(Check1[n], 6, 0);
    s1->addWidget(LabelType[n], 6, 1);
    uklad->addWidget(Frame1[n]);
    // m_budowanie separates the user's choice from the program's own filling of the list. Without
    // the check, rebuilding a list would write its first entry's code into m_dane.
    connect(Combo1[n], &QComboBox::currentIndexChanged, this, [this, n] {
        if (!m_budowanie)
            Combo1_Click(n);
    });
    // toggled also fires when the program changes the box, so the range label follows either way,
    // but not when the state stays the same; PokazWszystko therefore sets the label itself.
    connect(Check1[n], &QCheckBox::toggled, this, [this, n](bool waski) { LabelType[n]->setText(TekstZakresu(n, waski)); });

    auto* grupy = new QVBoxLayout;
    Frame3[n] = core::Nazwany(new QGroupBox, core::NazwaElementu("Frame3", n));
    auto* s3 = new QVBoxLayout(Frame3[n]);
    // Pointers to the member arrays let the loop fill chkVent0 to chkVent3 by number; k is also
    // the choice passed to chkVent_MouseUp.
    Tablica<QCheckBox>* plukanie[] = {&chkVent0, &chkVent1, &chkVent2, &chkVent3};
    for (int k = 0; k < 4; ++k) {
        // The Latin-1 bytes are a temporary that lives until the end of this statement, so the
        // pointer taken from it is good only during the call.
        auto* c = core::Nazwany(new QCheckBox, core::NazwaElementu(QStringLiteral("chkVent%1").arg(k).toLatin1().constData(), n));
        (*plukanie[k])[n] = c;
        s3->addWidget(c);
        // clicked comes from the user, not from setChecked. The handler can therefore set the
        // whole group without calling itself again.
        connect(c, &QCheckBox::clicked, this, [this, n, k] { chkVent_MouseUp(n, k); });
    }
    Frame4[n] = core::Nazwany(new QGroupBox, core::NazwaElementu("Frame4", n));
    auto* s4 = new QVBoxLayout(Frame4[n]);
    Tablica<QCheckBox>* blad[] = {&chkErr0, &chkErr1};
    for (int k = 0; k < 2; ++k) {
        auto* c = core::Nazwany(new QCheckBox, core::NazwaElementu(QStringLiteral("chkErr%1").arg(k).toLatin1().constData(), n));
        (*blad[k])[n] = c;
        s4->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, n, k] { chkErr_MouseUp(n, k); });
    }
    grupy->addWidget(Frame3[n]);
    grupy->addWidget(Frame4[n]);
    grupy->addStretch(1);
    uklad->addLayout(grupy);

    frmUserAnaOut1[n] = core::Nazwany(new QGroupBox, core::NazwaElementu("frmUserAnaOut1", n));
    auto* sk = new QGridLayout(frmUserAnaOut1[n]);
    Label1[n] = core::Nazwany(new QLabel, core::NazwaElementu("Label1", n));
    Text1[n] = core::Nazwany(new QLineEdit, core::NazwaElementu("Text1", n));
    Label2[n] = core::Nazwany(new QLabel, core::NazwaElementu("Label2", n));
    Text2[n] = core::Nazwany(new QLineEdit, core::NazwaElementu("Text2", n));
    Text5[n] = core::Nazwany(new QLineEdit, core::NazwaElementu("Text5", n));
    auto* updown = core::Nazwany(new UpDownKrokowy, core::NazwaElementu("UpDown1", n));
    // A step sends a test order, so it goes through link::Polecenie like the other sending
    // controls. The valueChanged connection further down only copies the number into Text5.
    updown->poKroku = link::Polecenie(updown, [this, n] { UpDown1_Change(n); });
    UpDown1[n] = updown;
    UpDown1[n]->setRange(0, kMaksUpDown);
    UpDown1[n]->setSingleStep(1);
    // A value typed in takes at Enter or when the box is left, as one change.
    UpDown1[n]->setKeyboardTracking(false);
    Command6[n] = core::Nazwany(new QPushButton, core::NazwaElementu("Command6", n));
    Command7[n] = core::Nazwany(new QPushButton, core::NazwaElementu("Command7", n));
    Command8[n] = core::Nazwany(new QPushButton, core::NazwaElementu("Command8", n));
    sk->addWidget(Label1[n], 0, 0);
    sk->addWidget(Text1[n], 0, 1);
    sk->addWidget(Command7[n], 0, 2);
    sk->addWidget(Label2[n], 1, 0);
    sk->addWidget(Text2[n], 1, 1);
    sk->addWidget(Command8[n], 1, 2);
    sk->addWidget(Text5[n], 2, 0);
    sk->addWidget(UpDown1[n], 2, 1);
    sk->addWidget(Command6[n], 2, 2);
    sk->setRowStretch(3, 1);
    uklad->addWidget(frmUserAnaOut1[n]);
    // Only the user's step drives the output (poKroku above); a value typed
    // into the up-down goes to the test value's box and sends nothing, as a
    // value typed there. The program sets the up-down quietly.
    connect(UpDown1[n], &QSpinBox::valueChanged, this, [this, n] { UpDown1_Wpisany(n); });
    connect(Text5[n], &QLineEdit::textChanged, this, [this, n] { Text5_Change(n); });
    connect(Command6[n], &QPushButton::clicked, this, link::Polecenie(Command6[n], [this, n] { Command6_Click(n); }));
    // The two capture buttons copy text between boxes and use no link, so they are connected
    // directly.
    connect(Command7[n], &QPushButton::clicked, this, [this, n] { Command7_Click(n); });
    connect(Command8[n], &QPushButton::clicked, this, [this, n] { Command8_Click(n); });
    return panel;
}

void frmAnaOutUser::Form_Load()
{
    UstawTekstyJezyka();
    // Service mode is taken once, at loading; a later change of gTrybSerwisowy does not alter this
    // window. The hidden calibration boxes are still filled by PokazWszystko and read by wejscie,
    // so a save outside service mode carries their values too.
    m_serwis = core::stan.gTrybSerwisowy;
    for (QGroupBox* f : frmUserAnaOut1)
        f->setVisible(m_serwis);
    SSTab1->setCurrentIndex(0);
    SSTab2->setCurrentIndex(0);
    odswiezZAnalizatora();
}

// Reads into a copy, so a read that fails halfway leaves m_dane and the boxes untouched. The inner
// block ends the Transfer before the result is used. On success the purge and error boxes are
// cleared, and PokazWszystko must follow to tick the right ones.
bool frmAnaOutUser::czytaj(link::ZebraneBledy* bledy)
{
    DaneAnaOut dane = m_dane;
    bool udany = false;
    {
        Transfer transfer(*this);
        const link::CichaPraca cicha;
        udany = CzytajAnaOut(dane);
        // The collected errors have to be fetched while `cicha` still exists, which is only inside
        // this block.
        if (bledy)
            *bledy = cicha.bledy();
    }
    if (!udany)
        return false;
    m_dane = dane;
    for (int n = 0; n < kLiczbaWyjsc; ++n)
        for (QCheckBox* c : {chkVent0[n], chkVent1[n], chkVent2[n], chkVent3[n], chkErr0[n], chkErr1[n]})
            c->setChecked(false);
    return true;
}

void frmAnaOutUser::odswiezZAnalizatora()
{
    link::ZebraneBledy bledy;
    if (czytaj(&bledy)) {
        PokazWszystko();
        return;
    }
    // What the boxes show stays (typed or read before): a read that did not
    // come whole is no value to show, and it is said once.
    QString tekst = core::Tekst("TxtMsg_144");
    link::DodajBledyLacza(tekst, bledy);
    core::MsgBox(tekst, core::Przyciski::OK, core::Ikona::Krytyczna, core::Tekst("frmAOU_001"));
    BlokujKontrolki();
}

void frmAnaOutUser::Command1_Click() { odswiezZAnalizatora(); }

void frmAnaOutUser::Command3_Click()
{
    // The plan is either the first field that cannot be used or the complete set of writes.
    // Sources come from m_dane, where Combo1_Click stored them; the rest comes from the widgets.
    const auto plan = PrzygotujZapisAnaOut(m_dane, wejscie());
    if (const BladPola* blad = std::get_if<BladPola>(&plan)) {
        // Nothing is written: the typed texts stay to be corrected.
        QLineEdit* p = pole(*blad);
        (blad->kanal < kWyjscPradowych ? SSTab1 : SSTab2)->setCurrentIndex(blad->kanal % kWyjscPradowych);
        // The tab was chosen by remainder: with 8 current outputs, channel 9 opens tab 1 of
        // SSTab2. The box is enabled because a disabled widget cannot take the focus.
        p->setEnabled(true);
        p->setFocus();
        p->selectAll();
        core::MsgBox(core::Tekst("TxtMsg_148"), core::Przyciski::OK, core::Ikona::Wykrzyknik, core::Tekst("Txt_Error"));
        return;
    }
    // Declared outside the block so that the Transfer ends, and the busy flag it raised is
    // cleared, before any message box opens.
    WynikZapisuAnaOut wynik;
    {
        Transfer transfer(*this);
        wynik = WyslijAnaOut(std::get<PlanZapisuAnaOut>(plan));
    }
    if (!wynik.zweryfikowany()) {
        // One box; every box keeps what was typed, to be saved again.
        core::MsgBox(core::Tekst("frmAOU_003") + QLatin1Char('\n') + TekstNieudanegoZapisuAnaOut(wynik),
                     core::Przyciski::OK, core::Ikona::Krytyczna, core::Tekst("frmAOU_001"));
        BlokujKontrolki();
        return;
    }
    core::MsgBox(core::Tekst("frmAOU_002"), core::Przyciski::OK, core::Ikona::Informacja, core::Tekst("frmAOU_001"));
    // What the analyzer holds now.
    odswiezZAnalizatora();
}

void frmAnaOutUser::CancelButton_Click() { core::ZamknijOkno(this); }

// Stores the selected entry's code as the channel's source. With no entry selected the data is
// invalid and the earlier source stays. A choice not yet saved is lost at the next successful
// read, which replaces m_dane.
void frmAnaOutUser::Combo1_Click(int n)
{
    const QVariant kod = Combo1[n]->currentData();
    if (kod.isValid())
        m_dane.kanaly[static_cast<std::size_t>(n)].zrodlo = static_cast<quint8>(kod.toInt());
}

// Makes four check boxes act as radio buttons: the chosen one is ticked and the others cleared.
// Clicking the box already ticked would untick it, and this ticks it again.
void frmAnaOutUser::chkVent_MouseUp(int n, int wybor)
{
    const std::array<QCheckBox*, 4> grupa = {chkVent0[n], chkVent1[n], chkVent2[n], chkVent3[n]};
    for (int k = 0; k < 4; ++k)
        grupa[static_cast<std::size_t>(k)]->setChecked(k == wybor);
}

void frmAnaOutUser::chkErr_MouseUp(int n, int wybor)
{
    chkErr0[n]->setChecked(wybor == 0);
    chkErr1[n]->setChecked(wybor == 1);
}

// Sends the number in Text5 as the test value of output n, then ticks Check2 to show that a test
// is on. Text that is no number, or a value outside 0..kMaksWartoscTestowa, is passed on as -1;
// when no parameters come back, the window beeps and sends nothing.
void frmAnaOutUser::Command6_Click(int n)
{
    const std::optional<double> liczba = core::LiczbaZTekstu(Text5[n]->text());
    const double v = liczba ? core::ZaokraglijDoParzystej(*liczba) : -1;
    const auto parametry = ParametryTestu(n, (v >= 0 && v <= kMaksWartoscTestowa) ? static_cast<int>(v) : -1);
    if (!parametry) {
        beep();
        return;
    }
    {
        // Holds off closeEvent during the order. The busy flag is not raised here, so the controls
        // are not switched off by this window.
        core::LicznikPracy praca(this, m_praca, nullptr);
        WyslijRozkazTestu(*parametry);
    }
    // setChecked does not emit clicked, so this does not start Check2_MouseUp and send the test to
    // every output.
    Check2->setChecked(true);
}

void frmAnaOutUser::UpDown1_Change(int n)
{
    UpDown1_Wpisany(n);
    Command6_Click(n);
}

void frmAnaOutUser::UpDown1_Wpisany(int n) { Text5[n]->setText(QString::number(UpDown1[n]->value())); }

// Keeps the up-down in step with the test value's box. Text that is no number is replaced by 0. A
// number beyond the up-down's range stays in the box and leaves the up-down where it was.
void frmAnaOutUser::Text5_Change(int n)
{
    const std::optional<double> liczba = core::LiczbaZTekstu(Text5[n]->text());
    if (!liczba) {
        Text5[n]->setText(QStringLiteral("0"));
        return; // the change of that text sets the up-down
    }
    const double v = core::ZaokraglijDoParzystej(*liczba);
    if (v >= 0 && v <= kMaksUpDown) {
        // Without the blocker, valueChanged would write the rounded number back into the box being
        // typed in: 12.4 would turn into 12 under the user's cursor.
        const QSignalBlocker cisza(UpDown1[n]);
        UpDown1[n]->setValue(static_cast<int>(v));
    }
}

void frmAnaOutUser::Command7_Click(int n) { Text1[n]->setText(Text5[n]->text()); }

void frmAnaOutUser::Command8_Click(int n) { Text2[n]->setText(Text5[n]->text()); }

// Ticked, it sends each output's own test value from Text5; an output without a usable value beeps
// and the loop goes on to the next. Unticked, it sends a single order with the release parameters.
void frmAnaOutUser::Check2_MouseUp()
{
    // Declared before the branch, so it holds over the whole series of test orders as well as over
    // the release.
    const link::PrzypietyAdres przypiety;
    if (Check2->isChecked()) {
        for (int n = 0; n < kLiczbaWyjsc; ++n)
            Command6_Click(n);
        return;
    }
    core::LicznikPracy praca(this, m_praca, nullptr);
    WyslijRozkazTestu(ParametryZwolnienia());
}

// Applies two conditions: no exchange running, and for whatever feeds a save also a complete read.
// The test controls need only the first, as they take their value from Text5 and not from the
// table read.
void frmAnaOutUser::BlokujKontrolki()
{
    const bool wolny = !core::stan.gZajety;
    // Values not read completely are never written back.
    const bool edycja = wolny && m_kompletny;
    for (int n = 0; n < kLiczbaWyjsc; ++n) {
        for (QWidget* w : std::initializer_list<QWidget*>{Command7[n], Command8[n], Combo1[n], Check1[n], Text3[n],
                                                          Text4[n], Text1[n], Text2[n], chkVent0[n], chkVent1[n],
                                                          chkVent2[n], chkVent3[n], chkErr0[n], chkErr1[n]})
            w->setEnabled(edycja);
        Command6[n]->setEnabled(wolny);
        UpDown1[n]->setEnabled(wolny);
    }
    // Only the tab bars are switched off. Disabling the tab widgets themselves would disable
    // everything on their pages and override the states set above.
    SSTab1->tabBar()->setEnabled(wolny);
    SSTab2->tabBar()->setEnabled(wolny);
    Command1->setEnabled(wolny);
    CancelButton->setEnabled(wolny);
    Command3->setEnabled(edycja);
}

// Reads the ppmr option and then the table of available quantities, and rebuilds every source list
// from them. Off line, or when the option read fails, the table is not asked for.
void frmAnaOutUser::WypelnijListyZrodel()
{
    bool udany = false;
    std::optional<DostepneWielkosci> dostepne;
    {
        Transfer transfer(*this);
        // Asked afresh for every display.
        if (!link::stan.gOffLine) {
            CzytajOpcjePpmr(false);
            udany = link::OstatniaWymianaUdana() && !link::stan.gOffLine;
        }
        if (udany)
            dostepne = CzytajDostepnosc();
    }
    // Both reads must succeed. If the option arrives but the table does not, the lists are still
    // filled with the basic entries, but editing and saving stay off.
    m_kompletny = udany && dostepne.has_value();
    // Without the table only the entries every analyzer has are offered.
    m_lista = ListaZrodel(dostepne.value_or(DostepneWielkosci{}), link::stan.gPpmrZamiastRel != 0);
    // The first item added to an empty combo box becomes current and emits currentIndexChanged.
    // Unguarded, that would overwrite each zrodlo before PokazWszystko has used it to select the
    // right entry.
    m_budowanie = true;
    for (QComboBox* c : Combo1) {
        c->clear();
        for (const PozycjaZrodla& p : m_lista)
            c->addItem(p.tekst, p.kod);
    }
    m_budowanie = false;
    // The Transfer's end has already set the controls, but with the old m_kompletny; this call
    // applies the new one.
    BlokujKontrolki();
}

// Call it after a successful czytaj. The lists are rebuilt between the two loops because the
// second needs their entries and the ppmr option read with them.
void frmAnaOutUser::PokazWszystko()
{
    for (int n = 0; n < kLiczbaWyjsc; ++n) {
        const KanalWyjscia& k = m_dane.kanaly[static_cast<std::size_t>(n)];
        Text1[n]->setText(QString::number(k.kalDolne));
        Text2[n]->setText(QString::number(k.kalGorne));
        Check1[n]->setChecked(k.zakres != 0);
        LabelType[n]->setText(TekstZakresu(n, k.zakres != 0));
    }
    WypelnijListyZrodel();
    const bool ppmr = link::stan.gPpmrZamiastRel != 0;
    for (int n = 0; n < kLiczbaWyjsc; ++n) {
        KanalWyjscia& k = m_dane.kanaly[static_cast<std::size_t>(n)];
        // The test value starts at the upper calibration word. Setting the text moves the up-down
        // through Text5_Change and sends nothing.
        Text5[n]->setText(Text2[n]->text());
        const int q = KodWyswietlania(k.zrodlo);
        lbl2[n]->setText(core::Tekst("frmAOU_007") + QStringLiteral(": ") + TekstKoduWyswietlania(q, ppmr));
        {
            m_budowanie = true;
            // The signal is held back here and the handler called directly afterwards, so the code
            // is stored even when the index did not change. m_dane then agrees with the selected
            // entry, while q keeps the code read for the label, decimals and unit below.
            Combo1[n]->setCurrentIndex(WybranaPozycja(m_lista, q));
            m_budowanie = false;
            Combo1_Click(n);
        }
        const int p = WyborPlukania(k.opcje);
        chkVent_MouseUp(n, p);
        chkErr_MouseUp(n, WyborBledu(k.opcje));
        const int dziesietne = DziesietneZrodla(m_dane, q);
        // A source without a descriptor has no unit.
        const QString& kodJednostki =
            q < kLiczbaOpisowWielkosci ? m_dane.jednostki[static_cast<std::size_t>(q)] : QString();
        // An empty unit code is tested first because toInt would turn it into 0, which could not
        // be told from a real code 0.
        const QString jednostka = kodJednostki.isEmpty() ? QString() : core::NazwaJednostkiKrotka(kodJednostki.toInt());
        Text3[n]->setText(TekstGranicy(k.min, dziesietne));
        // This label keeps the limit as read, with its unit, while the user edits the box beside
        // it; lbl3 does the same for Max.
        lbl4[n]->setText(QStringLiteral("Min: ") + Text3[n]->text() + jednostka);
        Text4[n]->setText(TekstGranicy(k.max, dziesietne));
        lbl3[n]->setText(QStringLiteral("Max: ") + Text4[n]->text() + jednostka);
    }
}

// Sets captions only, so it can run again without touching values or edits. The labels carrying
// read values, lbl2 to lbl4 and LabelType, are filled by PokazWszystko instead.
void frmAnaOutUser::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmAOU_001"));
    Command1->setText(core::Tekst("Txt_Refresh"));
    Command3->setText(core::Tekst("Txt_Save"));
    CancelButton->setText(core::Tekst("Txt_Close"));
    Check2->setText(core::Tekst("frmAOU_004"));
    for (int n = 0; n < kLiczbaWyjsc; ++n) {
        const bool prad = n < kWyjscPradowych;
        Command7[n]->setText(core::Tekst("Txt_Capture"));
        Command8[n]->setText(core::Tekst("Txt_Capture"));
        Command6[n]->setText(core::Tekst("frmAOU_005"));
        Frame1[n]->setTitle(core::Tekst("frmAOU_006"));
        Frame3[n]->setTitle(core::Tekst("frmAOU_010"));
        Frame4[n]->setTitle(core::Tekst("frmAOU_015"));
        // The caption bold, the controls inside as they are.
        for (QGroupBox* g : {Frame1[n], Frame3[n], Frame4[n]})
            g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
        Label5[n]->setText(core::Tekst("frmAOU_007"));
        Label3[n]->setText(core::Tekst("frmAOU_008"));
        Label4[n]->setText(core::Tekst("frmAOU_009"));
        chkVent0[n]->setText(core::Tekst("frmAOU_011"));
        chkVent1[n]->setText(core::Tekst("frmAOU_012"));
        chkVent2[n]->setText(core::Tekst("frmAOU_013"));
        chkVent3[n]->setText(core::Tekst("frmAOU_014"));
        chkErr0[n]->setText(core::Tekst("frmAOU_011"));
        chkErr1[n]->setText(core::Tekst("frmAOU_012"));
        // The two calibration points are named by their nominal output: 4mA and 20mA for a current
        // output, 2V and 10V for a voltage one. Text1 belongs to the lower, Text2 to the upper.
        Label1[n]->setText((prad ? QStringLiteral("4mA ") : QStringLiteral("2V ")) + core::Tekst("frmAOU_016"));
        Label2[n]->setText((prad ? QStringLiteral("20mA ") : QStringLiteral("10V ")) + core::Tekst("frmAOU_016"));
        Check1[n]->setText(prad ? QStringLiteral("4..20mA") : QStringLiteral("0..5V"));
        frmUserAnaOut1[n]->setTitle(core::Tekst("frmAOU_017") + QLatin1Char(' ') + NazwaWyjscia(n));
    }
    // One loop names the tabs of both widgets, so it relies on there being as many voltage outputs
    // as current ones. Both start again from 0: the first voltage output is U0.
    for (int n = 0; n < kWyjscPradowych; ++n) {
        SSTab1->setTabText(n, QStringLiteral("I%1").arg(n));
        SSTab2->setTabText(n, QStringLiteral("U%1").arg(n));
    }
}

// Collects what the boxes show, as raw text; PrzygotujZapisAnaOut does the checking. The source is
// not included, as it is already in m_dane.
std::array<WejscieKanalu, kLiczbaWyjsc> frmAnaOutUser::wejscie() const
{
    std::array<WejscieKanalu, kLiczbaWyjsc> w;
    for (int n = 0; n < kLiczbaWyjsc; ++n) {
        WejscieKanalu& k = w[static_cast<std::size_t>(n)];
        k.kalDolne = Text1[n]->text();
        k.kalGorne = Text2[n]->text();
        k.min = Text3[n]->text();
        k.max = Text4[n]->text();
        k.waski = Check1[n]->isChecked();
        // The first ticked box decides, and with none ticked the choice is 0. The error choice
        // below follows the same rule.
        k.plukanie = chkVent0[n]->isChecked()   ? 0
                     : chkVent1[n]->isChecked() ? 1
                     : chkVent2[n]->isChecked() ? 2
                     : chkVent3[n]->isChecked() ? 3
                                                : 0;
        k.blad = chkErr0[n]->isChecked() ? 0 : (chkErr1[n]->isChecked() ? 1 : 0);
    }
    return w;
}

// Finds the box of a rejected field so that Command3_Click can focus it. Max leaves the switch and
// takes the final return, so the function never returns without a box.
QLineEdit* frmAnaOutUser::pole(const BladPola& b) const
{
    switch (b.pole) {
    case PoleWyjscia::KalDolne:
        return Text1[b.kanal];
    case PoleWyjscia::KalGorne:
        return Text2[b.kanal];
    case PoleWyjscia::Min:
        return Text3[b.kanal];
    case PoleWyjscia::Max:
        break;
    }
    return Text4[b.kanal];
}

void frmAnaOutUser::odswiezGlowne() { link::OdswiezGlowne(); }

void frmAnaOutUser::beep()
{
    link::Brzeczyk();
}

void frmAnaOutUser::closeEvent(QCloseEvent* zdarzenie)
{
    // One of this window's exchanges waits: closing now would pull the
    // window from under it.
    if (m_praca > 0) {
        beep();
        zdarzenie->ignore();
        return;
    }
    QWidget::closeEvent(zdarzenie);
}

// The parent passed in is ignored and the window is made without one, so the caller must see to
// its ownership.
QWidget* UtworzFrmAnaOutUser(QWidget*) { return new frmAnaOutUser(); }

} // namespace vx::config
