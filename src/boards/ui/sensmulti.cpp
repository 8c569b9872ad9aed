/*
 * Builds and runs the service window of the multi-sensor board. Controls are created under fixed
 * object names, and the other methods reach most of them by those names. A full read gathers the
 * board's cells into one OdczytMulti and then shows it, also filling the shared state the dialogs
 * and writes use. The cyclic read sends two orders per channel for as long as the busy flag stays
 * set. Calibration, zeroing, gas changes and O2 settings write to the board first and then re-read
 * it or update the factory copy. Since the window can vanish during an exchange, handlers hold a
 * QPointer and test it afterwards.
 */
#include "boards/ui/sensmulti.h"

#include "boards/factorycopy.h"
#include "boards/multiboard.h"
#include "boards/state.h"
#include "core/bytes.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "ircal/state.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/state.h"
#include "link/transport.h"
#include "core/ui/mainservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace vx::boards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;
using namespace multi;

namespace {

// Check1: a release of the mouse over the box is told apart from a change
// made with the keyboard (both toggle it).
class KratkaKanalu : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // Empty until the constructor of the window sets it; an empty function is simply not called.
    std::function<void()> poZwolnieniuMyszy;

protected:
    // The base handler runs first, so the box has already toggled when the callback reads its
    // state through Zaznaczony.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Worked out before the base handler, because toggling emits a signal whose slot
        // recomputes which controls are enabled. A release outside the box, or of another button,
        // does not count.
        const bool nad = e->button() == Qt::LeftButton && hitButton(e->position().toPoint()) && isEnabled();
        QCheckBox::mouseReleaseEvent(e);
        if (nad && poZwolnieniuMyszy)
            poZwolnieniuMyszy();
    }
};

// Units by channel index. They are narrow strings, so Zbuduj passes them through fromUtf8 to keep
// the degree sign. For the two toxic channels the entry is only a starting value: Pokaz replaces
// it with the unit read from the board.
const char* const kJednostki[kKanaly] = {"\u00B0C", "\u00B0C", "\u00B0C", "Pa", "hPa",
                                         "%",       "ppm",     "ppm",     "mV", "\u00B0C"};

// Takes bytes 1 to 6 of the last reply and leaves out byte 0. Call it right after an exchange,
// since each reply is picked up from the same gOdp.
BajtyOdpowiedzi Odpowiedz()
{
    const auto& o = link::stan.gOdp;
    return {o[1], o[2], o[3], o[4], o[5], o[6]};
}

// The list is editable so that it can show the no-value text while no entry is chosen.
QComboBox* Lista(const QString& nazwa, const QStringList& pozycje, QWidget* rodzic)
{
    auto* c = new QComboBox(rodzic);
    c->setObjectName(nazwa);
    c->setEditable(true);
    c->addItems(pozycje);
    // Qt selects the first entry when items are added to an empty list, so the selection is
    // cleared after addItems. The no-value text comes last because clearing the selection also
    // clears the edit text.
    c->setCurrentIndex(-1);
    c->setEditText(core::kBrakWartosci);
    return c;
}

// Red marks a choice that differs from what was read from the board. An editable list draws its
// text in the inner line edit, so that needs the palette too.
void Koloruj(QComboBox* c, bool rozny)
{
    QPalette p = c->palette();
    p.setColor(QPalette::Text, rozny ? Qt::red : Qt::black);
    c->setPalette(p);
    if (c->lineEdit())
        c->lineEdit()->setPalette(p);
}

const QString kTytulWpisu = QStringLiteral("SensMulti Calibration");

} // namespace

// Zbuduj has to come first, because the rule lists and the connections below find the controls by
// object name. Signals are connected only after the lists and boxes have their starting contents,
// so building the window triggers no handler.
frmSensMulti::frmSensMulti(QWidget* rodzic) : OknoPlyty(kNazwaOknaMulti, rodzic)
{
    Zbuduj();
    QStringList odczyty;
    // Command8, Command16, btnO2Settings and the gas-type buttons are left out of this list:
    // UstalAktywnoscWFormie sets them by its own service-mode rule.
    QStringList polecenia{QStringLiteral("Command5"), QStringLiteral("Command6"), QStringLiteral("Command7"),
                          QStringLiteral("Command9"), QStringLiteral("Command10"), QStringLiteral("Command11"),
                          core::NazwaElementu("cmdKal", kDrugiPunktAPress)};
    for (int ch = 0; ch < kKanaly; ++ch) {
        odczyty << core::NazwaElementu("txtSygnalWuV", ch) << core::NazwaElementu("Text2", ch) << core::NazwaElementu("txtWynik", ch);
        // The same MaAux test decides in Zbuduj whether the box is created, so the two must stay
        // in step.
        if (MaAux(ch))
            odczyty << core::NazwaElementu("txtWynikAux", ch);
        polecenia << core::NazwaElementu("cmdKal", ch) << core::NazwaElementu("cmdZeruj", ch) << core::NazwaElementu("cmdUsun", ch) << core::NazwaElementu("Check1", ch);
    }
    UstawKontrolkiReguly(odczyty, polecenia);
    PodlaczPolecenia();
    for (int ch = 0; ch < kKanaly; ++ch) {
        PodlaczPrzycisk(core::NazwaElementu("cmdKal", ch), [this, ch] { cmdKal_Click(ch); });
        PodlaczPrzycisk(core::NazwaElementu("cmdZeruj", ch), [this, ch] { cmdZeruj_Click(ch); });
        PodlaczPrzycisk(core::NazwaElementu("cmdUsun", ch), [this, ch] { cmdUsun_Click(ch); });
        auto* k = findChild<KratkaKanalu*>(core::NazwaElementu("Check1", ch));
        // toggled also fires when Pokaz sets the box from the board's data. Its handler therefore
        // only recomputes the enabled controls; the write to the board hangs on the mouse release
        // below.
        connect(k, &QCheckBox::toggled, this, [this, ch] { Check1_Click(ch); });
        k->poZwolnieniuMyszy = link::Polecenie(k, [this, ch] { Check1_MouseUp(ch); });
    }
    PodlaczPrzycisk(core::NazwaElementu("cmdKal", kDrugiPunktAPress), [this] { cmdKal_Click(kDrugiPunktAPress); });
    for (const int ch : {kTox0, kTox1})
        PodlaczPrzycisk(core::NazwaElementu("CmdTypGazu", ch), [this, ch] { CmdTypGazu_Click(ch); });
    const std::pair<const char*, void (frmSensMulti::*)()> przyciski[] = {
        {"Command2", &frmSensMulti::Command2_Click},   {"Command3", &frmSensMulti::Command3_Click},
        {"Command5", &frmSensMulti::Command5_Click},   {"Command6", &frmSensMulti::Command6_Click},
        {"Command8", &frmSensMulti::Command8_Click},   {"Command9", &frmSensMulti::Command9_Click},
        {"Command10", &frmSensMulti::Command10_Click}, {"Command11", &frmSensMulti::Command11_Click},
        {"Command16", &frmSensMulti::Command16_Click}, {"btnO2Settings", &frmSensMulti::btnO2Settings_Click},
    };
    // The method pointer is copied into the lambda under a new name, since the loop's binding is
    // gone by the time the button is pressed.
    for (const auto& [nazwa, metoda] : przyciski)
        PodlaczPrzycisk(QLatin1String(nazwa), [this, m = metoda] { (this->*m)(); });
    // Each new choice is compared at once with the stored setting, so an unsaved change shows in
    // red before btnO2Settings is pressed.
    for (QComboBox* c : {m_typO2, m_zakresO2, m_zaokraglenieO2})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { KolorujListyO2(); });
}

frmSensMulti::~frmSensMulti()
{
    // Form_Unload clears the same flag; doing it here as well covers every way the window can be
    // destroyed.
    ircal::stan.gFormaCzujnikaOtwarta = false;
    // The IN box shows this board's status no longer, unless another window wrote there since.
    if (!TekstIN.isEmpty() && core::Text1OknaGlownego() == TekstIN)
        core::UstawText1OknaGlownego(QString());
}

// Form_Load runs on the finished object, when all named controls exist. The open flag goes up only
// after it returns, and the enabled controls are then worked out once more with the flag set.
QWidget* UtworzFrmSensMulti(QWidget* rodzic)
{
    auto* okno = new frmSensMulti(rodzic);
    okno->Form_Load();
    ircal::stan.gFormaCzujnikaOtwarta = true;
    okno->UstalAktywnoscWFormie();
    return okno;
}

// The object names given here are a contract: the handlers, the language texts and the manual
// entry look the controls up by them, so a renamed control loses its data or its handler. Pointers
// are kept only for the three O2 lists and the progress bar.
void frmSensMulti::Zbuduj()
{
    // Boxes are read-only unless the caller passes false. They start with the no-value text, so a
    // channel that was not read cannot be mistaken for one that reads zero.
    const auto pole = [](const QString& n, QWidget* r, int znaki, bool tylkoOdczyt = true) {
        auto* p = core::NazwanePole(n, r, znaki, tylkoOdczyt);
        p->setText(core::kBrakWartosci);
        p->setAlignment(Qt::AlignRight);
        // As wide as its digits: the window has many columns to fit.
        p->setMaximumWidth(p->minimumWidth());
        return p;
    };
    const auto przycisk = [](const QString& n, QWidget* r, const QString& tekst = QString()) {
        auto* b = core::NazwanyPrzycisk(n, r, tekst);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return b;
    };
    // Results.
    auto* frame3 = core::NazwanaGrupa(QStringLiteral("Frame3"), this);
    auto* g3 = new QGridLayout(frame3);
    g3->addWidget(new QLabel(QStringLiteral("uV"), frame3), 0, 1);
    g3->addWidget(new QLabel(QStringLiteral("dig"), frame3), 0, 2);
    g3->addWidget(new QLabel(core::Tekst("frmSMul_101"), frame3), 0, 3);
    g3->addWidget(core::NazwanaEtykieta(QStringLiteral("Label4"), frame3), 0, 4);
    g3->addWidget(new QLabel(QStringLiteral("s"), frame3), 0, 6);
    // References, calibration and zeroing.
    auto* frame1 = core::NazwanaGrupa(QStringLiteral("Frame1"), this);
    auto* g1 = new QGridLayout(frame1);
    g1->addWidget(new QLabel(core::Tekst("frmSMul_102"), frame1), 0, 1);
    auto* label13 = core::NazwanaEtykieta(QStringLiteral("Label13"), frame1);
    label13->setWordWrap(true);
    g1->addWidget(label13, 0, 2);
    g1->addWidget(new QLabel(core::Tekst("frmSMul_103"), frame1), 0, 3);
    // Frame1 needs its own row counter because the pressure channel takes two rows. If that
    // channel has index p, it sits in row p + 1, its second point in p + 2, and channel p + 1 in
    // row p + 3, while in Frame3 the same channel stays in row p + 2.
    int r1 = 1;
    for (int ch = 0; ch < kKanaly; ++ch) {
        const int r = ch + 1;
        auto* k = new KratkaKanalu(NazwaKanalu(ch), frame3);
        k->setObjectName(core::NazwaElementu("Check1", ch));
        g3->addWidget(k, r, 0);
        g3->addWidget(pole(core::NazwaElementu("txtSygnalWuV", ch), frame3, 8), r, 1);
        g3->addWidget(pole(core::NazwaElementu("Text2", ch), frame3, 4), r, 2);
        if (MaAux(ch))
            g3->addWidget(pole(core::NazwaElementu("txtWynikAux", ch), frame3, 5), r, 3);
        g3->addWidget(pole(core::NazwaElementu("txtWynik", ch), frame3, 6), r, 4);
        g3->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblTypKanalu", ch), frame3, QString::fromUtf8(kJednostki[ch])), r, 5);
        g3->addWidget(pole(core::NazwaElementu("txtUsred", ch), frame3, 3), r, 6);

        g1->addWidget(new QLabel(NazwaKanalu(ch), frame1), r1, 0);
        g1->addWidget(pole(core::NazwaElementu("RefSig", ch), frame1, 7, false), r1, 1);
        g1->addWidget(pole(core::NazwaElementu("Text7", ch), frame1, 8, false), r1, 2);
        // The zero can be typed only for the O2 channel; Command9_Click takes it back from this
        // box after a manual save.
        g1->addWidget(pole(core::NazwaElementu("Text3", ch), frame1, 8, ch != kKanalO2), r1, 3);
        g1->addWidget(przycisk(core::NazwaElementu("cmdKal", ch), frame1), r1, 4);
        g1->addWidget(przycisk(core::NazwaElementu("cmdZeruj", ch), frame1), r1, 5);
        g1->addWidget(przycisk(core::NazwaElementu("cmdUsun", ch), frame1), r1, 6);
        ++r1;
        // The second pressure point has its own reference, signal and calibrate button under the
        // index kDrugiPunktAPress. It has no zero box and no zero or remove button, since the zero
        // belongs to the channel; the +15hPa button stands in the zero column.
        if (ch == kKanalAPress) {
            g1->addWidget(new QLabel(QStringLiteral("APress 2"), frame1), r1, 0);
            g1->addWidget(pole(core::NazwaElementu("RefSig", kDrugiPunktAPress), frame1, 7, false), r1, 1);
            g1->addWidget(pole(core::NazwaElementu("Text7", kDrugiPunktAPress), frame1, 8, false), r1, 2);
            g1->addWidget(przycisk(QStringLiteral("Command2"), frame1, QStringLiteral("+15hPa")), r1, 3);
            g1->addWidget(przycisk(core::NazwaElementu("cmdKal", kDrugiPunktAPress), frame1), r1, 4);
            ++r1;
        }
    }
    for (const int ch : {kTox0, kTox1}) {
        // Each toxic channel also has a signal measured with the other one's gas. Its box is Text7
        // with index 10 * ch, which keeps it apart from the channel's own Text7; Pokaz fills it
        // under the same index.
        const int inny = ch == kTox0 ? kTox1 : kTox0;
        auto* opis = new QLabel(QStringLiteral("Sensor %1 signal by gas %2").arg(NazwaKanalu(ch), NazwaKanalu(inny)),
                                frame1);
        opis->setWordWrap(true);
        g1->addWidget(opis, r1, 0, 1, 2);
        g1->addWidget(pole(core::NazwaElementu("Text7", 10 * ch), frame1, 8, false), r1++, 2);
    }
    g1->setHorizontalSpacing(4);
    g3->setHorizontalSpacing(4);

    // Toxic channels.
    auto* frame5 = core::NazwanaGrupa(QStringLiteral("Frame5"), this);
    auto* g5 = new QGridLayout(frame5);
    g5->addWidget(core::NazwanaEtykieta(QStringLiteral("Label9"), frame5), 0, 1);
    g5->addWidget(core::NazwanaEtykieta(QStringLiteral("Label10"), frame5), 0, 3);
    g5->addWidget(core::NazwanaEtykieta(QStringLiteral("Label17"), frame5), 0, 4);
    g5->addWidget(core::NazwanaEtykieta(QStringLiteral("Label21"), frame5), 0, 5);
    g5->addWidget(new QLabel(QStringLiteral("CO"), frame5), 0, 6);
    for (const int ch : {kTox0, kTox1}) {
        const int r = ch - kTox0 + 1;
        g5->addWidget(new QLabel(NazwaKanalu(ch), frame5), r, 0);
        g5->addWidget(pole(core::NazwaElementu("Text1", ch), frame5, 6), r, 1);
        g5->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblJednostka", ch), frame5, QStringLiteral("ppm")), r, 2);
        g5->addWidget(pole(core::NazwaElementu("Text4", ch), frame5, 4), r, 3);
        g5->addWidget(pole(core::NazwaElementu("Text5", ch), frame5, 5), r, 4);
        g5->addWidget(pole(core::NazwaElementu("Text6", ch), frame5, 5), r, 5);
        // The CO corrections share the name Text6 with the NO corrections of the line above, which
        // use the channel as index. CO uses ch - kTox0, so the box of kTox0 is Text6 with index 0.
        // Pokaz relies on the same numbering.
        g5->addWidget(pole(core::NazwaElementu("Text6", ch - kTox0), frame5, 5), r, 6);
        g5->addWidget(przycisk(core::NazwaElementu("CmdTypGazu", ch), frame5), r, 7);
    }
    // O2 sensor settings.
    auto* frameO2 = core::NazwanaGrupa(QStringLiteral("Frame4"), this, QStringLiteral("O2 sensor settings"));
    auto* g4 = new QGridLayout(frameO2);
    m_typO2 = Lista(QStringLiteral("cmbO2Type"), kTypyO2, frameO2);
    m_zakresO2 = Lista(QStringLiteral("cmbO2Range"), kZakresyO2, frameO2);
    m_zaokraglenieO2 = Lista(QStringLiteral("cmbO2RounderByte"), kZaokragleniaO2, frameO2);
    g4->addWidget(new QLabel(core::Tekst("frmSMul_104"), frameO2), 0, 0);
    g4->addWidget(new QLabel(core::Tekst("frmSMul_105"), frameO2), 0, 1);
    g4->addWidget(new QLabel(core::Tekst("frmSMul_106"), frameO2), 0, 2);
    g4->addWidget(m_typO2, 1, 0);
    g4->addWidget(m_zakresO2, 1, 1);
    g4->addWidget(m_zaokraglenieO2, 1, 2);
    g4->addWidget(przycisk(QStringLiteral("btnO2Settings"), frameO2, QStringLiteral("Change")), 1, 3);
    g4->addWidget(przycisk(QStringLiteral("Command11"), frameO2, QStringLiteral("Correct O2")), 1, 4);
    g4->addWidget(przycisk(QStringLiteral("Command3"), frameO2, QStringLiteral("20.95%")), 1, 5);
    // Serial number, averaging times, baud rate.
    auto* frame2 = core::NazwanaGrupa(QStringLiteral("Frame2"), this);
    auto* g2 = new QHBoxLayout(frame2);
    g2->addWidget(pole(QStringLiteral("Text13"), frame2, 9));
    g2->addWidget(przycisk(QStringLiteral("Command16"), frame2));
    auto* frame6 = core::NazwanaGrupa(QStringLiteral("Frame6"), this, QStringLiteral("Baudrate"));
    auto* g6 = new QHBoxLayout(frame6);
    g6->addWidget(przycisk(QStringLiteral("Command10"), frame6));
    // Hidden until Pokaz knows the main software version and RamkaPredkosciWidoczna accepts it for
    // the module's address.
    frame6->setVisible(false);

    auto* prawa = new QVBoxLayout;
    prawa->addWidget(frame1);
    prawa->addStretch();
    g5->setColumnStretch(8, 1);
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(frame3);
    auto* uwagi = new QHBoxLayout;
    uwagi->addWidget(core::NazwanaEtykieta(QStringLiteral("Label3"), this, core::Tekst("frmSMul_107")));
    uwagi->addWidget(przycisk(QStringLiteral("Command5"), this));
    uwagi->addStretch();
    lewa->addLayout(uwagi);
    lewa->addWidget(frameO2);
    auto* numerIPredkosc = new QHBoxLayout;
    numerIPredkosc->addWidget(frame2, 1);
    numerIPredkosc->addWidget(frame6);
    lewa->addLayout(numerIPredkosc);
    lewa->addStretch();
    auto* kolumny = new QHBoxLayout;
    kolumny->addLayout(lewa);
    kolumny->addLayout(prawa);

    auto* fabryka = new QHBoxLayout;
    fabryka->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command9"), this,
                                             QStringLiteral("R\u0119czne wprowadzenie kalibracji")));
    fabryka->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command6"), this));
    fabryka->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command8"), this));
    fabryka->addStretch();

    auto* dol = new QHBoxLayout;
    dol->addWidget(core::NazwanaEtykieta(QStringLiteral("lblVersion"), this), 1);
    m_pasek = new QProgressBar(this);
    m_pasek->setObjectName(QStringLiteral("ProgressBar1"));
    // The cyclic read sets the bar to the channel index, so the last channel fills it.
    m_pasek->setRange(0, kKanaly - 1);
    m_pasek->setTextVisible(false);
    m_pasek->setVisible(false);
    m_pasek->setMaximumWidth(160);
    dol->addWidget(m_pasek, 1);
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command4"), this));
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command7"), this));
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command1"), this));

    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(kolumny);
    calosc->addWidget(frame5);
    calosc->addLayout(fabryka);
    calosc->addLayout(dol);
}

// Captions are set by object name, so the method can run again on a window that is already built.
void frmSensMulti::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSMul_001"));
    const std::pair<const char*, const char*> podpisy[] = {
        {"Frame3", "frmSMul_002"},    {"Label4", "frmSMul_003"},     {"Command5", "Txt_Change"},
        {"Command16", "Txt_Change"},  {"Command10", "Txt_Change"},   {"Frame1", "frmSMul_004"},
        {"Label13", "frmSMul_005"},   {"Frame5", "frmSMul_006"},     {"Label9", "frmSMul_007"},
        {"Label10", "frmSMul_008"},   {"Label17", "frmSMul_009"},    {"Label21", "frmSMul_010"},
        {"Frame2", "frmSMul_011"},    {"Command7", "frmSMul_013"},   {"Command4", "frmSMul_014"},
        {"Command1", "Txt_Close"},    {"Command6", "frmSMul_015"},   {"Command8", "frmSMul_016"},
    };
    for (const auto& [nazwa, klucz] : podpisy)
        Ustaw(QLatin1String(nazwa), core::Tekst(QLatin1String(klucz)));
    for (const int ch : {kTox0, kTox1})
        Ustaw(core::NazwaElementu("CmdTypGazu", ch), core::Tekst("Txt_Change"));
    for (int ch = 0; ch < kKanaly; ++ch) {
        Ustaw(core::NazwaElementu("cmdKal", ch), core::Tekst("Txt_Calibrate"));
        Ustaw(core::NazwaElementu("cmdZeruj", ch), core::Tekst("Txt_Zero"));
        Ustaw(core::NazwaElementu("cmdUsun", ch), core::Tekst("Txt_Remove"));
    }
    // The second pressure point is not reached by the channel loop above and gets its caption
    // separately.
    Ustaw(core::NazwaElementu("cmdKal", kDrugiPunktAPress), core::Tekst("Txt_Calibrate"));
}

QString frmSensMulti::PodpisCommand4(bool zajety) const
{
    return zajety ? core::Tekst("Txt_Stop") : core::Tekst("frmSIR2_014");
}

// A box that cannot be found counts as not ticked.
bool frmSensMulti::Zaznaczony(int kanal) const
{
    const auto* k = findChild<QCheckBox*>(core::NazwaElementu("Check1", kanal));
    return k && k->isChecked();
}

// The base class applies its rule to the lists given in the constructor; this override then sets
// the controls that also depend on service mode or on a toxic channel's box. Check1_Click calls it
// because those two boxes are inputs of the rule.
void frmSensMulti::UstalAktywnoscWFormie()
{
    OknoPlyty::UstalAktywnoscWFormie();
    const AktywnoscMulti a = RegulaAktywnosciMulti(Timer1()->isActive(), core::stan.gZajety,
                                                   core::stan.gTrybSerwisowy, Zaznaczony(kTox0), Zaznaczony(kTox1));
    // Even when the rule allows a control, it stays disabled while pracuje() reports work going on
    // in this window.
    const bool wolne = !pracuje();
    for (const char* n : {"Command8", "Command16", "cmbO2Type", "cmbO2Range", "cmbO2RounderByte", "btnO2Settings"})
        if (auto* w = findChild<QWidget*>(QLatin1String(n)))
            w->setEnabled(a.serwisowe && wolne);
    if (auto* w = findChild<QWidget*>(core::NazwaElementu("CmdTypGazu", kTox0)))
        w->setEnabled(a.typGazu6 && wolne);
    if (auto* w = findChild<QWidget*>(core::NazwaElementu("CmdTypGazu", kTox1)))
        w->setEnabled(a.typGazu7 && wolne);
    // The factory copy uses the same bar, so range and visibility are left alone while m_kopiaTrwa
    // is set. Afterwards the range is put back to the channel count, which the cyclic read needs.
    if (!m_kopiaTrwa && m_pasek) {
        m_pasek->setRange(0, kKanaly - 1);
        m_pasek->setVisible(core::stan.gZajety && Timer1()->isActive());
    }
}

// Both are needed: the activity rule looks at the timer as well as at the busy flag, and clearing
// the flag alone would leave the timer running.
void frmSensMulti::ZatrzymajPomiar()
{
    Timer1()->stop();
    Zajety(false);
}

void frmSensMulti::Form_Unload() { ircal::stan.gFormaCzujnikaOtwarta = false; }

// --- reading the board ------------------------------------------------------------------

void frmSensMulti::CzytajDaneModulu()
{
    // The window may be destroyed before CzytajPlyte returns. The reading therefore goes into a
    // local object, and no member is touched until the pointer has been tested.
    const QPointer<frmSensMulti> okno(this);
    OdczytMulti o;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // 1.
        Status(QString());
        Zajety(true);
        o = multi::CzytajPlyte();
    }
    if (!okno)
        return;
    Pokaz(o);
    // Kept apart from the values because Pokaz also accepts a partial reading, in which some cells
    // are absent.
    m_odczytPelny = o.kompletny;
    // 15.
    Zajety(false);
}

// Each cell is shown only if it was read; a missing one leaves the former value and text in place.
// The O2 lists are the exception, as they are reset to no value first. Besides the window's own
// members this fills the shared stan, from which ZmienAktywnoscKanalu later takes the gas types.
void frmSensMulti::Pokaz(const OdczytMulti& o)
{
    auto& s = stan;
    // 2.
    if (o.wersjaGlowna) {
        // Only the main version is tested, so a reading that has it must also carry the minor one.
        // Main 3 and minor 7, for example, show as 3.7.
        Ustaw(QStringLiteral("lblVersion"),
              QStringLiteral("Module software version: %1.%2").arg(*o.wersjaGlowna).arg(*o.wersjaPodrzedna));
        if (auto* f = findChild<QWidget*>(QStringLiteral("Frame6")))
            f->setVisible(RamkaPredkosciWidoczna(link::AdresModulu(), *o.wersjaGlowna));
    }
    // 3.
    for (QComboBox* c : {m_typO2, m_zakresO2, m_zaokraglenieO2}) {
        // Without the blocker the reset would run KolorujListyO2 against values from the previous
        // reading.
        const QSignalBlocker blokada(c);
        c->setCurrentIndex(-1);
        c->setEditText(core::kBrakWartosci);
        Koloruj(c, false);
    }
    // 4.
    for (int ch = 0; ch < kKanaly; ++ch) {
        const auto i = static_cast<std::size_t>(ch);
        // The first cell of a channel's block holds type, option, unit and decimal places in bytes
        // 0 to 3. Unit and decimals go both to the window and to the shared state.
        if (const auto b = o.komorka(KomorkaBloku(ch, 0))) {
            TypKanalu[i] = (*b)[0];
            OpcjaKanalu[i] = (*b)[1];
            JednostkaKanalu[i] = (*b)[2];
            DPKanalu[i] = (*b)[3];
            s.gJednostkaKanalu[i] = (*b)[2];
            s.gDPKanalu[i] = (*b)[3];
            // This may emit toggled, which only recomputes the enabled controls, so showing a
            // reading never writes the channel's activity back to the board.
            if (auto* k = findChild<QCheckBox*>(core::NazwaElementu("Check1", ch)))
                k->setChecked(KanalAktywny((*b)[0]));
            if (ch == kTox0 || ch == kTox1) {
                // Switching a channel off writes kKanalWylaczony into this same byte. After a
                // re-read the state then holds that code in place of a gas, so switching on again
                // depends on the gas dialog that Check1_MouseUp opens first.
                s.gTypGazu[i] = (*b)[0];
                Ustaw(core::NazwaElementu("Text1", ch), core::NazwaBloku((*b)[0]));
                // Unit code 0 is shown as ppm and every other code as percent, in both the results
                // frame and the toxic frame.
                const QString jednostka = (*b)[2] == 0 ? QStringLiteral("ppm") : QStringLiteral("%");
                Ustaw(core::NazwaElementu("lblJednostka", ch), jednostka);
                Ustaw(core::NazwaElementu("lblTypKanalu", ch), jednostka);
            }
        }
        if (const auto b = o.komorka(KomorkaBloku(ch, 1)))
            s.gZakresKanalu[i] = DekodujPole(PolaBloku::Zakres, *b);
    }
    // 5..8.
    for (const int ch : {kTox0, kTox1}) {
        // The cell layout is dereferenced without a test, so KomorkiKanaluToks must describe both
        // toxic channels for this board kind, with their SO2, NO and CO entries.
        const auto t = KomorkiKanaluToks(RodzajPlyty::Wielosensorowa, ch);
        const auto i = static_cast<std::size_t>(ch);
        if (const auto b = o.komorka(t->zeroShift.komorka)) {
            s.gZeroShiftKanalu[i] = DekodujToks(t->zeroShift, *b);
            Ustaw(core::NazwaElementu("Text4", ch), QString::number(s.gZeroShiftKanalu[i]));
        }
        if (const auto b = o.komorka(t->so2->komorka)) {
            s.gKorekcjaSO2Tox[i] = DekodujToks(*t->so2, *b);
            Ustaw(core::NazwaElementu("Text5", ch), QString::number(s.gKorekcjaSO2Tox[i]));
        }
        if (const auto b = o.komorka(t->no->komorka)) {
            s.gKorekcjaNOTox[i] = DekodujToks(*t->no, *b);
            Ustaw(core::NazwaElementu("Text6", ch), QString::number(s.gKorekcjaNOTox[i]));
        }
        if (const auto b = o.komorka(t->co->komorka)) {
            s.gKorekcjaCOTox[i] = DekodujToks(*t->co, *b);
            Ustaw(core::NazwaElementu("Text6", ch - kTox0), QString::number(s.gKorekcjaCOTox[i]));
        }
    }
    for (int ch = 0; ch < kKanaly; ++ch) {
        const auto i = static_cast<std::size_t>(ch);
        // 9.
        if (o.zera[i]) {
            ZeroKanalu[i] = *o.zera[i];
            Ustaw(core::NazwaElementu("Text3", ch), TekstZGrupami(*o.zera[i]));
        }
        // 10.
        if (const auto b = o.komorka(KomorkaPola(ch, PolaBloku::CzasUsredniania))) {
            CzasyUsredniania()[i] = (*b)[0];
            Ustaw(core::NazwaElementu("txtUsred", ch), QString::number((*b)[0]));
        }
        // 11.
        const auto ref = [&](int indeks, int offset) {
            // The control index and the block offset are separate arguments because the second
            // pressure point lies in the pressure channel's own block but is shown in boxes with
            // another index.
            if (const auto b = o.komorka(KomorkaBloku(ch, offset)))
                Ustaw(core::NazwaElementu("RefSig", indeks), TekstReferencji(indeks, *b));
        };
        const auto syg = [&](int indeks, int offset) {
            if (const auto b = o.komorka(KomorkaBloku(ch, offset)))
                Ustaw(core::NazwaElementu("Text7", indeks), TekstZGrupami(DekodujPole(PolaBloku::Sygnal1, *b)));
        };
        // The pressure channel has two references, at offsets 3 and 4, and two signals, at 6 and
        // 7. The other channels have one reference at 2 and one signal at 5; for a toxic channel
        // offset 6 holds the signal from the other one's gas.
        if (ch == kKanalAPress) {
            ref(ch, 3);
            syg(ch, 6);
            ref(kDrugiPunktAPress, 4);
            syg(kDrugiPunktAPress, 7);
        } else {
            ref(ch, 2);
            syg(ch, 5);
            if (ch == kTox0 || ch == kTox1)
                syg(10 * ch, 6);
        }
    }
    // 12, 13.
    if (o.komorka(KomorkaBloku(kKanalO2, 0)))
        m_typO2->setCurrentIndex(IndeksTypuO2(OpcjaKanalu[kKanalO2]));
    if (const auto b = o.komorka(kKomorkaZakresuO2)) {
        ZakresO2 = (*b)[0];
        m_zakresO2->setCurrentIndex(IndeksZakresuO2(ZakresO2));
    }
    // The rounding setting is byte 1 of its cell, while the range above is byte 0 of its own.
    if (const auto b = o.komorka(kKomorkaZaokragleniaO2)) {
        ZaokraglenieO2 = (*b)[1];
        m_zaokraglenieO2->setCurrentIndex(IndeksZaokragleniaO2(ZaokraglenieO2));
    }
    // Selecting no entry clears the edit text, so a list whose cell was missing or whose code has
    // no entry gets the no-value text back.
    for (QComboBox* c : {m_typO2, m_zakresO2, m_zaokraglenieO2})
        if (c->currentIndex() < 0)
            c->setEditText(core::kBrakWartosci);
    // Called explicitly because setting a list to the index it already has emits no signal, and
    // the colour would then still come from the reset.
    KolorujListyO2();
    // 14.
    if (o.numerSeryjny)
        Ustaw(QStringLiteral("Text13"), *o.numerSeryjny);
}

// Type and range compare the position in the list with the stored value, so the order of their
// entries matters. Rounding compares the number shown: with 5 stored, an entry reading 5 is black
// wherever it stands in the list. With no rounding entry chosen its colour stays as it was.
void frmSensMulti::KolorujListyO2()
{
    Koloruj(m_typO2, m_typO2->currentIndex() != OpcjaKanalu[kKanalO2]);
    Koloruj(m_zakresO2, m_zakresO2->currentIndex() != ZakresO2);
    if (m_zaokraglenieO2->currentIndex() >= 0)
        Koloruj(m_zaokraglenieO2, m_zaokraglenieO2->currentText().toInt() != ZaokraglenieO2);
}

// Clearing gZajety is how measuring is stopped from outside, so the flag is tested before each
// channel and after each exchange. Values already shown stay in their boxes when a cycle ends
// early.
void frmSensMulti::OdczytCykliczny()
{
    const QPointer<frmSensMulti> okno(this);
    // A failed exchange stops measuring once; the tick says so in one box.
    const auto przerwany = [&] {
        // If the window is gone or the busy flag is already cleared, measuring has been ended
        // elsewhere, and the cycle leaves without stopping it a second time.
        if (!okno || !core::stan.gZajety)
            return true;
        if (link::OstatniaWymianaUdana())
            return false;
        ZatrzymajPomiar();
        return true;
    };
    const auto koniec = [&] {
        if (!okno)
            return;
        link::Czekaj(2);
        // The window is tested again because it can be closed during the wait. A factory copy may
        // also have taken over the bar meanwhile, and its progress must not be reset.
        if (okno && m_pasek && !m_kopiaTrwa)
            m_pasek->setValue(0);
    };
    {
        const link::PrzypietyAdres przypiety;
        // 1.
        const QString t0 = TekstStatusuGlownego();
        // The former status is kept in t0, so that the Reading suffix can be taken off at the end
        // or when the cycle yields to a command.
        Status(t0 + QStringLiteral(", Reading"));
        // 2.
        for (int ch = 0; ch < kKanaly; ++ch) {
            if (!core::stan.gZajety)
                return koniec();
            // A command waits for its turn: the reading yields to it.
            if (link::PomiarUtracony()) {
                Status(t0);
                return koniec();
            }
            m_pasek->setValue(ch);
            link::Rozkaz1(quint8(ch));
            if (przerwany())
                return koniec();
            // The first reply has to be put aside before Rozkaz2, whose own reply is then fetched
            // from the same gOdp. DecodujKanal needs both to give the signal, the second value and
            // the result.
            const BajtyOdpowiedzi sygnal = Odpowiedz();
            link::Rozkaz2(quint8(ch));
            if (przerwany())
                return koniec();
            const OdczytKanalu k = DekodujKanal(ch, sygnal, Odpowiedz());
            Ustaw(core::NazwaElementu("txtSygnalWuV", ch), k.sygnal);
            Ustaw(core::NazwaElementu("Text2", ch), k.druga);
            Ustaw(core::NazwaElementu("txtWynik", ch), k.wynik);
            if (k.aux)
                Ustaw(core::NazwaElementu("txtWynikAux", ch), *k.aux);
        }
        // 3.
        if (core::stan.gZajety && core::stan.gTrybSerwisowy) {
            const quint8 adres = link::AdresModulu();
            link::WymianaRozkazu(adres, link::kRozkazStanu, {0, 0, 0, 0, 0, 0}, link::DlugoscOdpowiedziModulu(adres));
            if (przerwany())
                return koniec();
            const QString s = TekstStanuKalibracji(Odpowiedz());
            // Only a change is logged: a state that stays the same over ten cycles gives one
            // entry.
            if (s != OstatniStanKalibracji) {
                // OstatniStanKalibracji is updated only after a successful write. When the file
                // cannot be written, measuring stops after one message, and the same state is
                // tried again at the next start.
                if (const auto blad = DopiszStanKalibracji(core::stan.gKatalogDanych, QTime::currentTime(), s)) {
                    ZatrzymajPomiar();
                    MsgBox(core::Tekst("TxtMsg_064") + QString::number(blad->numer) + QLatin1Char(' ') + blad->opis,
                           Przyciski::OK, Ikona::Krytyczna);
                    return koniec();
                }
                OstatniStanKalibracji = s;
            }
            // The text is remembered in TekstIN so that the destructor can tell whether the main
            // window's box still shows what this window wrote.
            if (core::stan.gZajety) {
                core::UstawText1OknaGlownego(s);
                TekstIN = s;
            }
        }
        // 4.
        if (core::stan.gZajety)
            Status(t0);
    }
    koniec();
}

// --- channel activity ------------------------------------------------------------------------

void frmSensMulti::Check1_Click(int kanal)
{
    if (kanal == kTox0 || kanal == kTox1)
        UstalAktywnoscWFormie();
}

// Ticking a toxic channel asks for its gas first, and a confirmed dialog re-reads the board. The
// write then uses the box and gas types as they stand after that. When the dialog returns false
// only the re-read is skipped; the activity is still written.
void frmSensMulti::Check1_MouseUp(int kanal)
{
    const QPointer<frmSensMulti> okno(this);
    if ((kanal == kTox0 || kanal == kTox1) && Zaznaczony(kanal)) {
        CmdTypGazu_Click(kanal);
        if (!okno)
            return;
    }
    const QString blad = ZmienAktywnoscKanalu(kanal);
    if (!okno)
        return;
    // Also after a failed write: the factory copy follows what the board holds.
    KopiujKanalPoZmianie(Kopia(), kanal, blad);
}

QString frmSensMulti::ZmienAktywnoscKanalu(int kanal)
{
    return ZapiszStanKanalu([this, kanal] {
        const auto& s = stan;
        // A ticked channel gets the type code from KodTypuKanalu, which also needs the gases of
        // both toxic channels, so stan has to be filled by a reading beforehand. The code is
        // chosen inside the lambda, at the moment of the write.
        const quint8 kod = Zaznaczony(kanal) ? KodTypuKanalu(kanal, s.gTypGazu[kTox0], s.gTypGazu[kTox1])
                                             : kKanalWylaczony;
        // ZapiszTypKanaluDoEEPROM: the write, order 0 and the read-back; a
        // board that does not answer is a failure, not a written 255.
        return link::ZapiszIZweryfikujBajtEE(KomorkaBloku(kanal, 0), 0, kod);
    });
}

void frmSensMulti::CmdTypGazu_Click(int kanal)
{
    const QPointer<frmSensMulti> okno(this);
    // The dialog finds its channel in the command that opened it.
    if (!OtworzDialog(QStringLiteral("frmTypElch"), core::NazwaElementu("CmdTypGazu", kanal)) || !okno)
        return;
    // The gas type sets the name, the unit and the corrections shown, so the whole board is read
    // again instead of patching single boxes.
    CzytajDaneModulu();
}

// --- calibration, zero, removal ------------------------------------------------------------------

void frmSensMulti::cmdKal_Click(int indeks)
{
    // The argument is the index of the button, not always a channel: kDrugiPunktAPress is accepted
    // too. KalibracjaDla turns it into the channel, the multiplier of the reference and the
    // channel to copy.
    const KalibracjaPrzycisku k = KalibracjaDla(indeks);
    // The reference is checked before the question and before any exchange, so a text that is not
    // accepted sends nothing to the board.
    const auto referencja = ReferencjaKalibracji(TekstPola(core::NazwaElementu("RefSig", indeks)), k.mnoznik);
    if (!referencja) {
        MsgBox(core::Tekst("TxtMsg_002") + QString::number(k.kanal) + QLatin1Char('\n') + core::Tekst("frmSTmp_010"),
               Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    // Both No and Cancel leave here, as only an explicit Yes sends the frame.
    if (MsgBox(core::Tekst("TxtMsg_065") + QLatin1Char('\n') + core::Tekst("TxtMsg_066"), Przyciski::TakNieAnuluj,
               Ikona::Wykrzyknik, core::Tekst("TxtMsg_067"))
        != core::Odpowiedz::Tak)
        return;
    const QPointer<frmSensMulti> okno(this);
    bool odpowiedz = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        {
            // One box for a failure, with the link's trouble in it.
            const link::CichaPraca cicha;
            odpowiedz = WyslijRamkeKanalu(RamkaKalibracjiMulti(k, *referencja));
            bledy = cicha.bledy();
        }
        // The factory copy is updated only after the board accepted the calibration, and still
        // under the same address object as the frame itself.
        if (odpowiedz && okno)
            Kopia().KopiujKanal(k.kanalKopii);
    }
    if (!okno)
        return;
    if (!odpowiedz) {
        MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSMul_020") + QLatin1Char(' ') + core::Tekst("TxtMsg_002")
                                            + QString::number(k.kanal),
                                        bledy),
               Przyciski::OK, Ikona::Krytyczna);
        // No re-read after a failure, so the typed reference stays in its box for another try.
        UstalAktywnoscWFormie();
        return;
    }
    CzytajDaneModulu();
}

// Sends the order, reads the new zero back and copies the channel to the factory area, stopping at
// the first step that fails. odczytane and kopia record how far it got, and the message at the end
// is chosen from them.
void frmSensMulti::ZerujLubUsun(int kanal, bool zeruj)
{
    const QPointer<frmSensMulti> okno(this);
    bool odczytane = false;
    std::optional<WynikKopii> kopia;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // 1.
        Zajety(true);
        // 2.
        if (zeruj && kanal == kKanalAPress) {
            MsgBox(core::Tekst("TxtMsg_068"), Przyciski::OKAnuluj, Ikona::Wykrzyknik);
            if (okno)
                Zajety(false);
            return;
        }
        // 3, 4. One box for a failure, with the link's trouble in it.
        const quint8 k = quint8(kanal);
        {
            const link::CichaPraca cicha;
            if (WyslijRamkeKanalu(zeruj ? RamkaZerowania(k) : RamkaUsuniecia(k))) {
                // The zero is read back from RAM, with its address split into low and high byte:
                // address 300 is sent as 44 and 1. odczytane becomes true only if both the order
                // and this read succeed.
                const int a = AdresZera(kanal);
                const quint8 adres = link::AdresModulu();
                odczytane = link::WymianaRozkazu(adres, link::kRozkazOdczytuEE,
                                                 {a % 256, a / 256, link::kObszarRAM, 0, 0, 0},
                                                 link::DlugoscOdpowiedziModulu(adres));
            }
            // The errors are collected while cicha still exists; the message that uses them comes
            // after the scope has ended.
            bledy = cicha.bledy();
        }
        if (odczytane && okno) {
            const auto& o = link::stan.gOdp;
            ZeroKanalu[std::size_t(kanal)] = core::ZOffset24(o[1], o[2], o[3]);
            Ustaw(core::NazwaElementu("Text3", kanal), TekstZGrupami(ZeroKanalu[std::size_t(kanal)]));
            // 5. Its failure is said below, in the one box.
            kopia = Kopia().KopiujKanal(kanal, false);
        }
    }
    if (!okno)
        return;
    // 6.
    Zajety(false);
    // 7. Only what the board confirmed is reported as done.
    const bool wszystko = kopia && kopia->stan == WynikKopii::Stan::Wykonana;
    // Here kopia always holds a value: with a successful read and a living window the copy step
    // has been run. Dereferencing it is valid only in this branch.
    if (!wszystko && odczytane)
        MsgBox(TekstNieudanejKopii(*kopia), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_143"));
    else if (!wszystko)
        MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSMul_020") + QLatin1Char(' ') + core::Tekst("TxtMsg_002")
                                            + QString::number(kanal),
                                        bledy),
               Przyciski::OK, Ikona::Krytyczna);
    else if (zeruj)
        MsgBox(core::Tekst("TxtMsg_069"), Przyciski::OK, Ikona::Informacja,
               core::Tekst("TxtMsg_070") + QString::number(kanal));
}

void frmSensMulti::cmdZeruj_Click(int kanal) { ZerujLubUsun(kanal, true); }

void frmSensMulti::cmdUsun_Click(int kanal) { ZerujLubUsun(kanal, false); }

// The second pressure reference becomes the first plus 15, so 1000 gives 1015. If the first box
// holds no number, the second is left as it is.
void frmSensMulti::Command2_Click()
{
    if (const auto n = core::LiczbaZGrupami(TekstPola(core::NazwaElementu("RefSig", kKanalAPress))))
        Ustaw(core::NazwaElementu("RefSig", kDrugiPunktAPress), core::TekstLiczbyRegionalny(*n + 15));
}

// Only fills in the reference box; nothing is sent until the O2 channel is calibrated.
void frmSensMulti::Command3_Click() { Ustaw(core::NazwaElementu("RefSig", kKanalO2), core::TekstLiczbyRegionalny(20.95, 2)); }

// --- dialogs and the factory copy ------------------------------------------------------------------

void frmSensMulti::Command5_Click() { OtworzDialog(QStringLiteral("FrmAVRTimeIR"), QStringLiteral("Command5")); }

void frmSensMulti::Command16_Click() { OtworzDialog(QStringLiteral("frmSerialIR"), QStringLiteral("Command16")); }

void frmSensMulti::Command11_Click() { OtworzDialog(kNazwaOknaKorekcjiO2, QStringLiteral("Command11")); }

// Gives a new copy object for each operation, with hooks to the bar, to m_kopiaTrwa and to a
// re-read of the board. The re-read goes through a QPointer because the copy may still run when
// the window is closed.
KopiaFabryczna frmSensMulti::Kopia()
{
    const QPointer<frmSensMulti> okno(this);
    return KopiaFabryczna(RodzajPlyty::Wielosensorowa, HakiKopiiFabrycznej(this, m_pasek, &m_kopiaTrwa, [okno] {
                              if (okno)
                                  okno->CzytajDaneModulu();
                          }));
}

void frmSensMulti::Command6_Click()
{
    // Both objects live until the restore returns, so the working state and the address object
    // span all of its exchanges.
    const Praca praca(this);
    const link::PrzypietyAdres przypiety;
    Kopia().Przywroc();
}

void frmSensMulti::Command8_Click()
{
    const Praca praca(this);
    const link::PrzypietyAdres przypiety;
    Kopia().Zapisz();
}

// --- manual entry, O2 settings, baud rate ------------------------------------------------------------

void frmSensMulti::Command9_Click()
{
    const QPointer<frmSensMulti> okno(this);
    WynikWpisu wynik;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        Zajety(true);
        {
            // One box for a failure, with the link's trouble in it.
            const link::CichaPraca cicha;
            // The saving routine asks for each box by name through this lambda, so it sees the
            // texts as they are at that moment.
            wynik = ZapiszWpisReczny([this](const QString& pole) { return TekstPola(pole); });
            bledy = cicha.bledy();
        }
        if (!okno)
            return;
        // kanalBledu is the channel whose entry was out of range; a negative value means that
        // there was none.
        if (wynik.kanalBledu >= 0)
            MsgBox(QStringLiteral("Range Error, channel ") + QString::number(wynik.kanalBledu), Przyciski::OK,
                   Ikona::Krytyczna, kTytulWpisu);
        if (!okno)
            return;
        // The O2 zero is taken over only when the range error, if any, lies beyond the O2 channel.
        // An error at kKanalO2 + 1 still takes it over, one at kKanalO2 or below does not.
        if (wynik.kanalBledu < 0 || wynik.kanalBledu > kKanalO2)
            if (const auto z = core::LiczbaZGrupami(TekstPola(core::NazwaElementu("Text3", kKanalO2))))
                ZeroKanalu[kKanalO2] = *z;
    }
    Zajety(false);
    // Only a save that took whole shows what the board holds; a failed one
    // leaves every box as typed, to be saved again.
    if (!wynik.laczeZerwane && wynik.kanalBledu < 0 && wynik.niepotwierdzone.isEmpty())
        CzytajDaneModulu();
    // Channels whose write was not confirmed are listed by number and name in one message, with
    // the collected link errors added.
    if (!okno || wynik.niepotwierdzone.isEmpty())
        return;
    QStringList kanaly;
    for (const int ch : wynik.niepotwierdzone)
        kanaly << core::Tekst("frmSMul_025") + QLatin1Char(' ') + QString::number(ch) + QStringLiteral(" (")
                      + NazwaKanalu(ch) + QLatin1Char(')');
    QString tekst = core::Tekst("frmSMul_019") + QLatin1Char(' ') + kanaly.join(QStringLiteral(", "));
    link::DodajBledyLacza(tekst, bledy);
    MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna, kTytulWpisu);
}

void frmSensMulti::btnO2Settings_Click()
{
    // Type and range are passed as list positions but rounding as text, since its value is the
    // number shown. A combination that is not accepted ends here, before anything is sent.
    const auto nastawy =
        SprawdzNastawyO2(m_typO2->currentIndex(), m_zakresO2->currentIndex(), m_zaokraglenieO2->currentText());
    if (!nastawy) {
        MsgBox(core::Tekst("frmSMul_021"), Przyciski::OK, Ikona::Wykrzyknik);
        return;
    }
    const QPointer<frmSensMulti> okno(this);
    QStringList nieudane;
    bool zerwane = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        Zajety(true);
        nieudane = ZapiszNastawyO2(*nastawy, &zerwane);
        // Taken before the scope closes, because cicha is destroyed there.
        bledy = cicha.bledy();
    }
    if (!okno)
        return;
    // A failed save leaves the choices as made.
    if (!zerwane && nieudane.isEmpty())
        CzytajDaneModulu();
    if (!okno)
        return;
    // Needed for the failed case as well, where no re-read has cleared the busy state set above.
    Zajety(false);
    if (!nieudane.isEmpty()) {
        QString tekst = core::Tekst("frmSMul_019") + QLatin1Char(' ') + nieudane.join(QStringLiteral(", "));
        link::DodajBledyLacza(tekst, bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna);
    }
}

void frmSensMulti::Command10_Click()
{
    const QPointer<frmSensMulti> okno(this);
    // Has to be stored before ZmienPredkoscModulu runs, so that the former port settings are kept
    // whatever the change does to the current ones.
    PoprzednieUstawieniaPortu = core::stan.gUstawieniaPortu;
    {
        const Praca praca(this);
        ZmienPredkoscModulu();
    }
    if (!okno)
        return;
    // The window is refreshed after the working state has ended, so the controls are worked out
    // for an idle window.
    Odswiez();
    UstalAktywnoscWFormie();
}

} // namespace vx::boards
