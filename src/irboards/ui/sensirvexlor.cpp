#include "irboards/ui/sensirvexlor.h"

#include "core/ui/widgetutils.h"

#include "core/bytes.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "ircal/linkreader.h"
#include "ircal/state.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/port.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/ui/windowregistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::irboards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

constexpr int kTikPomiaru = 2000;
constexpr int kMaksProgressBar1 = 5;

core::INIfiles Polozenie(const QString& klucz) { return core::PolozenieOkna(kNazwaOknaVexlor, klucz); }

// A stored position that is not a number is the edge.
int Wspolrzedna(const QString& tekst) { return static_cast<int>(core::LiczbaZTekstu(tekst).value_or(0)); }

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
        if (auto* b = findChild<QPushButton*>(m_przyciskEsc); b && b->isEnabled())
            b->click();
    });
}

frmSensIR2ch_vexlor::~frmSensIR2ch_vexlor()
{
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

QWidget* UtworzFrmSensIR2chVexlor(QWidget* rodzic)
{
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
    m_progressBar1 = new QProgressBar(arw);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, kMaksProgressBar1);
    m_progressBar1->setValue(0);
    m_progressBar1->setVisible(false);
    ga->addWidget(m_progressBar1, 5, 0, 1, 4);

    // Measurements.
    auto* frame3 = Grupa(QStringLiteral("Frame3"), this);
    auto* g3 = new QGridLayout(frame3);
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
    g9->addWidget(Etykieta(QStringLiteral("Label12(1)"), frame9), 0, 1);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(1)"), frame9), 1, 1);
    g9->addWidget(Etykieta(QStringLiteral("Label2"), frame9), 0, 2, 1, 2);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(12)"), frame9, QStringLiteral("uV(Ch1)")), 1, 2);
    g9->addWidget(Etykieta(QStringLiteral("lblJedn(0)"), frame9, QStringLiteral("uV(Ch2)")), 1, 3);
    for (int i = 1; i <= 11; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* check = new QCheckBox(QString::number(i), frame9);
        check->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        m_txtStezenie[k] = Pole(QStringLiteral("txtStezenie(%1)").arg(i), frame9, 7, false);
        m_text2[k] = Pole(QStringLiteral("Text2(%1)").arg(i), frame9, 10, false);
        m_text21[k] = Pole(QStringLiteral("Text21(%1)").arg(i), frame9, 10, false);
        g9->addWidget(check, i + 1, 0);
        g9->addWidget(m_txtStezenie[k], i + 1, 1);
        g9->addWidget(m_text2[k], i + 1, 2);
        g9->addWidget(m_text21[k], i + 1, 3);
        g9->addWidget(Przycisk(QStringLiteral("cmdKalibruj(%1)").arg(i), frame9), i + 1, 4);
    }
    auto* polecenia = new QGridLayout;
    const char* punkty[] = {"Command3", "Command14", "Command4", "Command2", "Command18"};
    for (int i = 0; i < 5; ++i)
        polecenia->addWidget(Przycisk(QLatin1String(punkty[i]), frame9), i / 3, i % 3);
    g9->addLayout(polecenia, 13, 0, 1, 5);
    auto* gaz = new QHBoxLayout;
    gaz->addWidget(new QLabel(QStringLiteral("Calibration gas:"), frame9));
    m_gazy = new QComboBox(frame9);
    m_gazy->setObjectName(QStringLiteral("cbCalibGasList"));
    gaz->addWidget(m_gazy, 1);
    g9->addLayout(gaz, 14, 0, 1, 5);

    // The window's own controls.
    auto* lblVersion = Etykieta(QStringLiteral("lblVersion"), this);
    m_barOnLine = new QProgressBar(this);
    m_barOnLine->setObjectName(QStringLiteral("barOnLine"));
    m_barOnLine->setTextVisible(false);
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
    // opens nothing.
    const struct {
        const char* przycisk;
        const char* dialog;
        bool forma; // gFormaWywolujaca, else gNazwaFormyWywolujacej
    } dialogi[] = {{"Command9", "frmTypIR", true},       {"Command6", "frmZakresIR", true},
                   {"Command10", "FrmDividerIR", true},  {"Command12", "FrmAVRTimeIR", false},
                   {"Command16", "frmSerialIR", false},  {"Command17", "frmZeroShift", true},
                   {"Command19", "frmSensIRNTCCalib", true}, {"Command20", "diaDryftTermiczny", true}};
    for (const auto& d : dialogi) {
        const QString przycisk = QLatin1String(d.przycisk);
        const QString dialog = QLatin1String(d.dialog);
        const bool forma = d.forma;
        connect(findChild<QPushButton*>(przycisk), &QPushButton::clicked, this, [this, przycisk, dialog, forma] {
            if (forma)
                core::stan.gFormaWywolujaca = this;
            else
                core::stan.gNazwaFormyWywolujacej = kNazwaOknaVexlor;
            OtworzDialog(dialog, przycisk);
        });
    }
}

// --- main-window services ---------------------------------------------------

void frmSensIR2ch_vexlor::Odswiez()
{
    if (link::UslugiOknaGlownego* u = link::BiezaceLacze().uslugi())
        u->OdswiezOknoGlowne();
}

void frmSensIR2ch_vexlor::Status(const QString& tekst)
{
    if (link::UslugiOknaGlownego* u = link::BiezaceLacze().uslugi())
        u->UstawTekstStatusu(tekst);
}

QWidget* frmSensIR2ch_vexlor::Ramka()
{
    if (auto* ramka = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return ramka;
    return this;
}

void frmSensIR2ch_vexlor::UstawTeksty(const TekstyKontrolek& teksty)
{
    for (const auto& [nazwa, tekst] : teksty) {
        QObject* k = findChild<QObject*>(nazwa);
        if (auto* p = qobject_cast<QLineEdit*>(k))
            p->setText(tekst);
        else if (auto* l = qobject_cast<QLabel*>(k))
            l->setText(tekst);
        else if (auto* b = qobject_cast<QAbstractButton*>(k))
            b->setText(tekst);
    }
}

void frmSensIR2ch_vexlor::Ustaw(const char* nazwa, const QString& tekst)
{
    UstawTeksty({{QLatin1String(nazwa), tekst}});
}

QString frmSensIR2ch_vexlor::TekstPola(const char* nazwa) const
{
    QObject* k = findChild<QObject*>(QLatin1String(nazwa));
    if (auto* p = qobject_cast<QLineEdit*>(k))
        return p->text();
    if (auto* l = qobject_cast<QLabel*>(k))
        return l->text();
    return QString();
}

bool frmSensIR2ch_vexlor::OtworzDialog(const QString& nazwa, const QString& polecenie)
{
    const mainwindow::OtwieraczOkna otwieracz = mainwindow::OtwieraczOknaDla(nazwa);
    if (!otwieracz)
        return false;
    const Praca praca(this);
    otwieracz(mainwindow::KontekstOtwarcia{window(), nullptr, mainwindow::Pokazanie::Modalne, polecenie});
    return true;
}

// --- load and unload --------------------------------------------------------

void frmSensIR2ch_vexlor::BrakKomunikacji()
{
    if (link::stan.gOffLine)
        MsgBox(QStringLiteral("brak komunikacji"), Przyciski::OK, Ikona::Brak);
}

void frmSensIR2ch_vexlor::Form_Load()
{
    const Praca praca(this);
    ircal::stan.gFormaCzujnikaOtwarta = true;
    UstawTekstyJezyka();
    ircal::stan.nastawy.gKodGazuKalibracyjnego = 255;
    WypelnianieListyGazow = false;
    IndeksGazuKalibracyjnego = 0;
    BrakKomunikacji();
    link::Rozkaz0();
    BrakKomunikacji();
    KasujTabliceKalibracyjne();
    ircal::stan.gPunktyKalOdczytane = false;
    BrakKomunikacji();
    WyswietlNastawyIR();
    core::stan.gZajety = true;
    BrakKomunikacji();
    UstalAktywnoscWFormie();
    Odswiez();
    BrakKomunikacji();
    m_timer->start();
}

void frmSensIR2ch_vexlor::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The stored position belongs to the frame the user sees.
    if (!m_polozenie) {
        m_polozenie = true;
        Ramka()->move(Wspolrzedna(Polozenie(QStringLiteral("Left")).Value()),
                      Wspolrzedna(Polozenie(QStringLiteral("Top")).Value()));
    }
}

void frmSensIR2ch_vexlor::closeEvent(QCloseEvent* zdarzenie)
{
    // An exchange of this window waits for its reply: closing now would pull
    // the window from under the waiting code.
    if (pracuje()) {
        if (link::UslugiOknaGlownego* u = link::BiezaceLacze().uslugi())
            u->Beep();
        zdarzenie->ignore();
        return;
    }
    // Form_Unload.
    m_timer->stop();
    core::stan.gZajety = false;
    ircal::stan.gFormaCzujnikaOtwarta = false;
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
        {"Frame9", core::Tekst("frmSIR2_002")},     {"Label12(1)", core::Tekst("frmSIR2_003")},
        {"Label2", core::Tekst("frmSIR2_004")},     {"Command2", core::Tekst("frmSIR2_005")},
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
    for (const auto& [nazwa, tekst] : podpisy) {
        QObject* k = findChild<QObject*>(QLatin1String(nazwa));
        if (auto* b = qobject_cast<QAbstractButton*>(k))
            b->setText(tekst);
        else if (auto* g = qobject_cast<QGroupBox*>(k))
            g->setTitle(tekst);
        else if (auto* l = qobject_cast<QLabel*>(k))
            l->setText(tekst);
    }
    for (int i = 1; i <= 11; ++i)
        UstawTeksty({{QStringLiteral("cmdKalibruj(%1)").arg(i), core::Tekst("Txt_Capture")}});
    for (const char* n : {"Command16", "Command12", "Command17", "Command9", "Command6", "Command8", "Command13",
                          "Command15", "Command10", "Command28"})
        Ustaw(n, core::Tekst("Txt_Change"));
    Ustaw("Label8(11)", TekstPola("Label8(9)"));
    Ustaw("Label8(12)", TekstPola("Label8(10)"));
}

void frmSensIR2ch_vexlor::KasujTabliceKalibracyjne() { ircal::KasujTabliceKalibracyjne(); }

void frmSensIR2ch_vexlor::WypelnijListeGazowKalibracyjnych()
{
    m_gazy->clear();
    m_gazy->addItems(GazyKalibracyjne(TekstPola("Text6")));
    WypelnianieListyGazow = true;
    const int indeks = irboards::IndeksGazuKalibracyjnego(ircal::stan.nastawy.gKodGazuKalibracyjnego);
    m_gazy->setCurrentIndex(indeks);
    this->IndeksGazuKalibracyjnego = indeks;
    WypelnianieListyGazow = false;
}

// --- settings display -------------------------------------------------------

void frmSensIR2ch_vexlor::WyswietlNastawyIR()
{
    const Praca praca(this);
    // 1. The settings of the selected module; a failed read leaves the
    // record marked as not read, and the boxes then show "---".
    if (!link::BiezaceLacze().czeka())
        link::OtworzPort();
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
    Ustaw("Text13", link::OstatniaWymianaUdana() ? numer : core::kBrakWartosci);
    // 12.
    for (int i = 1; i <= 11; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_txtStezenie[k]->setText(QStringLiteral("0"));
        m_text2[k]->setText(QStringLiteral("------"));
        m_text21[k]->setText(QStringLiteral("------"));
        m_text2[k]->selectAll();
    }
    // 13, 14.
    WypelnijListeGazowKalibracyjnych();
    OdczytCykliczny();
    // 15.
    core::stan.gZajety = false;
    UstalAktywnoscWFormie();
    Odswiez();
}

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
    m_przyciskEsc = pomiar.przyciskEsc;
}

// --- start / stop -----------------------------------------------------------

void frmSensIR2ch_vexlor::Command7_Click()
{
    // One reconnect attempt when the link is down, then the toggle.
    if (link::stan.gOffLine)
        link::Polacz();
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
    core::stan.gZapisWynikow = m_chkZapis->isChecked();
    Odswiez();
}

// --- the reading ------------------------------------------------------------

void frmSensIR2ch_vexlor::Timer1_Timer()
{
    // A reading slower than the tick is still running, or another exchange
    // waits: a reading now would nest inside it.
    if (m_odczyt || link::BiezaceLacze().czeka())
        return;
    OdczytCykliczny();
    if (!core::stan.gZajety)
        m_barOnLine->setVisible(false);
}

bool frmSensIR2ch_vexlor::Postep()
{
    // The sixteenth advance would pass the bar's maximum; it is dropped.
    if (m_barOnLine->value() < m_barOnLine->maximum())
        m_barOnLine->setValue(m_barOnLine->value() + 1);
    return core::stan.gZajety;
}

bool frmSensIR2ch_vexlor::LaczeUtracone()
{
    if (link::OstatniaWymianaUdana())
        return false;
    // Measuring stops once, with the transport's one time-out message; the
    // next Start reconnects. Toggling here could start a stopped timer.
    if (m_timer->isActive()) {
        m_timer->stop();
        core::stan.gZajety = false;
        m_barOnLine->setVisible(false);
        UstalAktywnoscWFormie();
        Odswiez();
    }
    return true;
}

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
    p->setStyleSheet(ostrzezenie ? QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;") : QString());
}

std::optional<BajtyOdpowiedzi> frmSensIR2ch_vexlor::CzytajTermostat(int adres)
{
    const quint8 modul = link::AdresModulu();
    if (!link::WymianaRozkazu(modul, 17, {adres % 256, adres / 256, 3, 0, 0, 0},
                              link::DlugoscOdpowiedziModulu(modul)))
        return std::nullopt;
    const auto& o = link::stan.gOdp;
    return BajtyOdpowiedzi{o[1], o[2], o[3], o[4], o[5], o[6]};
}

namespace {
BajtyOdpowiedzi Odpowiedz()
{
    const auto& o = link::stan.gOdp;
    return BajtyOdpowiedzi{o[1], o[2], o[3], o[4], o[5], o[6]};
}
} // namespace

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
                m_progressBar1->setVisible(true);
                m_progressBar1->setValue(m_progressBar1->maximum() - LicznikOdczytuAmplitud);
                --LicznikOdczytuAmplitud;
            } else {
                m_progressBar1->setVisible(false);
                LicznikOdczytuAmplitud = 0;
            }
            // 4.
            if (LicznikOdczytuAmplitud == 0) {
                auto& n = ircal::stan.nastawy;
                link::CzytajEE(8);
                if (LaczeUtracone())
                    return false;
                n.gAmplituda0 = S24(link::stan.gOdp[1], link::stan.gOdp[2], link::stan.gOdp[3]);
                link::CzytajEE(9);
                if (LaczeUtracone())
                    return false;
                n.gAmplituda1 = S24(link::stan.gOdp[1], link::stan.gOdp[2], link::stan.gOdp[3]);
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
            ircal::stan.gX1Biezacy = S24(b[0], b[1], b[2]);
            PokazSygnal("Text1", b, 0, "Label9", &m_poprzedniX1, false);
            // 7, 8.
            if (!Postep())
                return true;
            link::Rozkaz2(0);
            if (LaczeUtracone())
                return false;
            b = Odpowiedz();
            PokazSygnal("Text18", b, 2, "Label36", &m_poprzedniX1Norm, false);
            // 9, 10.
            if (!Postep())
                return true;
            Ustaw("Text10", TekstWyniku(S16(b[0], b[1]), ircal::stan.nastawy.gDP));
            Ustaw("Label6", JednostkaWyniku(ircal::stan.nastawy.gJednostkaIR));
            // 11, 12.
            if (!Postep())
                return true;
            link::Rozkaz1(1);
            if (LaczeUtracone())
                return false;
            b = Odpowiedz();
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
                if (!core::stan.gZajety)
                    return true;
                const auto t = CzytajTermostat(adres);
                if (!t && LaczeUtracone())
                    return false;
                if (t)
                    DekodujTermostat(adres, *t, m_termostat);
                Postep();
            }
            // 20.
            if (!core::stan.gZajety)
                return true;
            if (m_chkZapis->isChecked()) {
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
        m_odczyt = false;
        UstalAktywnoscWFormie();
    }
}

void frmSensIR2ch_vexlor::ZapiszPomiarDoPliku(const QString& x1, const QString& x2, const QString& stezenie,
                                              const QString& jednostka, const QString& temperatura)
{
    const auto blad = ircal::DopiszDoPlikuRejestracji(
        core::stan.gKatalogDanych, NaglowekPomiaruVexlor(),
        RekordPomiaruVexlor(x1, x2, stezenie, jednostka, temperatura, TekstPola("Text14"), TekstPola("Text22"), m_termostat,
                            QTime::currentTime()));
    if (blad)
        MsgBox(core::Tekst("TxtMsg_p_064") + QString::number(blad->numer) + QLatin1Char(' ') + blad->opis,
               Przyciski::OK, Ikona::Krytyczna);
}

} // namespace vx::irboards
