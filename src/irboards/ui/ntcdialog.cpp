/*
 * Builds and runs one calibration dialog for two board generations: the flag given to the
 * constructor decides whether m_kanaly holds one channel or two, and the later loops over that
 * list read, show and enable them. Two states steer the handlers: core::stan.gZajety, which
 * Command2_Click keeps equal to the timer, and m_praca, which is above zero while a handler's
 * exchanges run. A setting command needs both off, a reading needs the first on, and closing waits
 * for the second. After a write the settings are read again, and the boxes are refilled only when
 * nothing is reported missing. Form_Load comes before the dialog is shown.
 */
#include "irboards/ui/ntcdialog.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/widgetutils.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace vx::irboards {

using core::Ikona;
using core::MsgBox;
using core::Odpowiedz;
using core::Przyciski;

namespace {

// Milliseconds, as QTimer::setInterval takes them: 2000 gives one tick every 2 s. A reading that
// takes longer is not overlapped, since Timer1_Timer drops the ticks that fall due meanwhile.
constexpr int kTikPomiaruNTC = 2000;
const QString kTytulStarszy = QStringLiteral("Calibration of SensIR NTC channel");

} // namespace

// Scope guard for a handler's exchanges. It is created on the stack and works on m_praca, so the
// count falls again on each way out of the block. Code that needs the count back at zero, such as
// a restart of measuring, has to stand after the closing brace.
class OknoKalibracjiNTC::Praca : public core::LicznikPracy {
public:
    explicit Praca(OknoKalibracjiNTC* okno)
        : LicznikPracy(okno, okno->m_praca, [okno] { okno->UstalAktywnoscWFormie(); })
    {
    }
};

// The channels are listed before Zbuduj runs, because the grid gets its columns, control names and
// click handlers from that list. The timer is only prepared here; Form_Load starts it through
// Command2_Click.
OknoKalibracjiNTC::OknoKalibracjiNTC(bool nowsza, QWidget* rodzic) : QDialog(rodzic), m_nowsza(nowsza)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikPomiaruNTC);
    connect(m_timer, &QTimer::timeout, this, &OknoKalibracjiNTC::Timer1_Timer);
    if (nowsza) {
        // The second value is the control index that appears in names such as OKButton(1). The
        // pointers start null and are filled by Zbuduj; in the older form domyslne and typ stay
        // null.
        m_kanaly.push_back(Kanal{kNTC1, 1, {}, {}, nullptr, nullptr, nullptr});
        m_kanaly.push_back(Kanal{kNTC2, 2, {}, {}, nullptr, nullptr, nullptr});
    } else {
        m_kanaly.push_back(Kanal{kNTCStarszy, 0, {}, {}, nullptr, nullptr, nullptr});
    }
    Zbuduj();
}

// Newer form: Nazwa("Text1", 2) gives "Text1(2)". Older form: the same call gives plain "Text1",
// as its controls carry no index.
QString OknoKalibracjiNTC::Nazwa(const QString& podstawa, int indeks) const
{
    if (!m_nowsza)
        return podstawa;
    return QStringLiteral("%1(%2)").arg(podstawa).arg(indeks);
}

// Turns a control index into a place in m_kanaly: 1 and 2 become 0 and 1 in the newer form, while
// the older form gives 0 for whatever index comes in. The callers use at(), so an index outside
// the list throws instead of reading past it.
int OknoKalibracjiNTC::Pozycja(int indeks) const { return m_nowsza ? indeks - 1 : 0; }

void OknoKalibracjiNTC::Zbuduj()
{
    // Channel k takes two grid columns, the box in 1 + 2k and its unit in 2 + 2k: columns 1 and 2
    // for the first channel, 3 and 4 for the second. Column 0 holds the row captions.
    auto* siatka = new QGridLayout;
    const auto etykieta = [this](const char* nazwa, const char* tekst) {
        return core::NazwanaEtykieta(QLatin1String(nazwa), this, QString::fromUtf8(tekst));
    };
    // Rows: reference value, reference signal, measured value, signal, temperature.
    const char* const kEtykiety[5][2] = {{"Label1", "Reference value:"},
                                         {"Label3", "Signal for reference value:"},
                                         {"Label5", "Currently measured value:"},
                                         {"Label7", "Currently measured signal:"},
                                         {"Label10", "Currently measured temp.:"}};
    const char* const kJednostki[5] = {"Ohm", "uV", "Ohm", "uV", "°C"};
    int r = 0;
    siatka->addWidget(etykieta("Label14", "Calibration settings"), r++, 0, 1, 3);
    if (m_nowsza) {
        siatka->addWidget(etykieta("Label15", "NTC type:"), r, 0);
        for (std::size_t k = 0; k < m_kanaly.size(); ++k) {
            Kanal& kanal = m_kanaly[k];
            // Command3 is numbered by position from 0, unlike the other per-channel controls,
            // which use the control index from 1. Command3(0) therefore belongs to the same
            // channel as OKButton(1), and its handler takes k without going through Pozycja.
            kanal.typ = core::NazwanyPrzycisk(QStringLiteral("Command3(%1)").arg(k), this, QStringLiteral("NTC640"));
            connect(kanal.typ, &QPushButton::clicked, this,
                    link::Polecenie(kanal.typ, [this, k] { Command3_Click(int(k)); }));
            siatka->addWidget(kanal.typ, r, 1 + 2 * int(k), 1, 2);
        }
        ++r;
        for (std::size_t k = 0; k < m_kanaly.size(); ++k)
            siatka->addWidget(core::NazwanaEtykieta(QStringLiteral("Label16(%1)").arg(k), this,
                                                    QStringLiteral("NTC%1").arg(k + 1)),
                              r, 1 + 2 * int(k), 1, 2, Qt::AlignHCenter);
        ++r;
    }
    for (int w = 0; w < 5; ++w) {
        if (w == 2)
            siatka->addWidget(etykieta("Label13", "Current results"), r++, 0, 1, 3);
        siatka->addWidget(etykieta(kEtykiety[w][0], kEtykiety[w][1]), r, 0);
        for (std::size_t k = 0; k < m_kanaly.size(); ++k) {
            Kanal& kanal = m_kanaly[k];
            // Only row 0, the reference value, can be typed in; the last argument makes the other
            // four read-only. Boxes are kept from text[1] on, to match the names Text1 to Text5,
            // so text[0] stays null and must not be used.
            QLineEdit* pole = core::NazwanePole(Nazwa(QStringLiteral("Text%1").arg(w + 1), kanal.indeks), this, 9, w != 0);
            kanal.text[w + 1] = pole;
            siatka->addWidget(pole, r, 1 + 2 * int(k));
            siatka->addWidget(new QLabel(QString::fromUtf8(kJednostki[w]), this), r, 2 + 2 * int(k));
        }
        ++r;
    }
    for (std::size_t k = 0; k < m_kanaly.size(); ++k) {
        Kanal& kanal = m_kanaly[k];
        const int i = kanal.indeks;
        kanal.ok = core::NazwanyPrzycisk(Nazwa(QStringLiteral("OKButton"), i), this, QStringLiteral("Calibrate"));
        connect(kanal.ok, &QPushButton::clicked, this, link::Polecenie(kanal.ok, [this, i] { OKButton_Click(i); }));
        siatka->addWidget(kanal.ok, r, 1 + 2 * int(k), 1, 2);
        if (m_nowsza) {
            kanal.domyslne = core::NazwanyPrzycisk(Nazwa(QStringLiteral("Command1"), i), this);
            connect(kanal.domyslne, &QPushButton::clicked, this,
                    link::Polecenie(kanal.domyslne, [this, i] { Command1_Click(i); }));
            siatka->addWidget(kanal.domyslne, r + 1, 1 + 2 * int(k), 1, 2);
        }
    }
    m_command2 = core::NazwanyPrzycisk(QStringLiteral("Command2"), this, QStringLiteral("Measurements"));
    m_anuluj = core::NazwanyPrzycisk(QStringLiteral("CancelButton"), this, QStringLiteral("Close"));
    connect(m_command2, &QPushButton::clicked, this, &OknoKalibracjiNTC::Command2_Click);
    connect(m_anuluj, &QPushButton::clicked, this, &OknoKalibracjiNTC::CancelButton_Click);
    // Enter must not calibrate by accident.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(m_command2);
    przyciski->addStretch();
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addLayout(przyciski);
    setWindowTitle(QStringLiteral("SensIR NTC channel calibration"));
}

void OknoKalibracjiNTC::UstawTekstyJezyka()
{
    // The older form's texts are fixed but for its two headings, which it
    // shares with the newer form.
    core::UstawTekstKontrolki(this, QStringLiteral("Label14"), core::Tekst("frmSIRCal_005"));
    core::UstawTekstKontrolki(this, QStringLiteral("Label13"), core::Tekst("frmSIRCal_008"));
    if (!m_nowsza)
        return;
    setWindowTitle(core::Tekst("frmSIRCal_004"));
    const std::pair<const char*, QString> teksty[] = {
        {"Label1", core::Tekst("frmSIRCal_006")},  {"Label3", core::Tekst("frmSIRCal_007")},
        {"Label5", core::Tekst("frmSIRCal_009")},  {"Label7", core::Tekst("frmSIRCal_010")},
        {"Label10", core::Tekst("frmSIRCal_011")},
    };
    for (const auto& [nazwa, tekst] : teksty)
        core::UstawTekstKontrolki(this, QLatin1String(nazwa), tekst);
    for (const Kanal& k : m_kanaly) {
        k.ok->setText(core::Tekst("Txt_Calibrate") + QStringLiteral(" NTC%1").arg(k.indeks));
        k.domyslne->setText(core::Tekst("Txt_Default") + QStringLiteral(" (NTC%1)").arg(k.indeks));
    }
    m_command2->setText(core::Tekst("frmSIR2_014"));
    m_anuluj->setText(core::Tekst("Txt_Close"));
}

void OknoKalibracjiNTC::Odswiez() { link::OdswiezGlowne(); }

// The order matters. The boxes are filled from settings just read, then Command2_Click starts the
// timer and sets gZajety, and only then can OdczytCykliczny do anything, because it returns at
// once while that flag is off. The direct call spares the user the wait for the first tick.
void OknoKalibracjiNTC::Form_Load()
{
    // The opening's reads: one box when the link is gone, not one per read.
    link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
    UstawTekstyJezyka();
    CzytajNastawyIRNTC();
    WypelnijForme();
    Command2_Click();
    Odswiez();
    OdczytCykliczny();
    otwarcie.Zakoncz();
}

void OknoKalibracjiNTC::CzytajNastawyIRNTC()
{
    // The settings held so far go into the merge together with the new read, so each channel's
    // record is replaced by what PrzyjmijNastawyNTC returns. WypelnijForme then goes by the flags
    // in that record.
    const Praca praca(this);
    for (Kanal& k : m_kanaly)
        k.nastawy = PrzyjmijNastawyNTC(k.nastawy, m_nowsza ? CzytajNastawyNTC(k.kanal) : CzytajNastawyNTCStarsze());
}

void OknoKalibracjiNTC::WypelnijForme()
{
    // Only what the last read brought: a box whose read went unanswered
    // keeps its text (a missing reply's 255s are no value).
    for (Kanal& k : m_kanaly) {
        if (k.nastawy.odniesienieZnane)
            k.text[1]->setText(QString::number(k.nastawy.WartoscOdniesienia));
        if (k.nastawy.sygnalZnany)
            k.text[2]->setText(QString::number(k.nastawy.SygnalOdniesienia));
        // The older form has no type button, so the pointer is tested before the flag.
        if (k.typ && k.nastawy.typZnany)
            k.typ->setText(PodpisTypuNTC(k.nastawy.TypNTC));
    }
}

// The result boxes are enabled only while measuring, the setting commands only while nothing is
// going on. Command2 is left alone here, so measuring can be stopped even in the middle of a
// reading.
void OknoKalibracjiNTC::UstalAktywnoscWFormie()
{
    const bool b = core::stan.gZajety;
    // A handler at work keeps the setting commands off as well.
    const bool wolne = !b && m_praca == 0;
    for (Kanal& k : m_kanaly) {
        for (int i = 3; i <= 5; ++i)
            k.text[i]->setEnabled(b);
        for (QPushButton* p : {k.ok, k.domyslne, k.typ})
            if (p)
                p->setEnabled(wolne);
    }
    m_anuluj->setEnabled(wolne);
}

void OknoKalibracjiNTC::Timer1_Timer()
{
    // A tick that finds a reading running (or any exchange waiting, or a
    // command waiting for its turn) is dropped.
    if (m_odczyt || link::OdczytMusiCzekac())
        return;
    // A reading that lost the link stops measuring and says so once.
    link::TikPomiaru tik;
    OdczytCykliczny();
    tik.Zakoncz();
}

void OknoKalibracjiNTC::ZatrzymajPomiar()
{
    // Command2_Click is a toggle: without this test, a stop asked for while the timer is idle
    // would start measuring.
    if (m_timer->isActive())
        Command2_Click();
}

void OknoKalibracjiNTC::OdczytCykliczny()
{
    // A tick while the previous reading (or any other exchange) still waits
    // starts no second one.
    if (m_odczyt || link::BiezaceLacze().czeka() || !core::stan.gZajety)
        return;
    m_odczyt = true;
    const Praca praca(this);
    // Keeps both channels of one pass on the same module address, even if another module is
    // selected while a reply is awaited.
    const link::PrzypietyAdres przypiety;
    // The flags are tested again before each channel, since Stop or a lost link can come while the
    // previous channel waits for its reply. The loop is left by break, not return, so that
    // m_odczyt is cleared below; left set, it would block all later readings.
    for (Kanal& k : m_kanaly) {
        if (!core::stan.gZajety || link::PomiarUtracony())
            break;
        // Each part of the result is optional: a part that did not come leaves its box with the
        // earlier text.
        const OdczytNTC o = OdczytajKanalNTC(k.kanal.kanal);
        if (o.sygnal)
            k.text[4]->setText(*o.sygnal);
        if (o.temperatura)
            k.text[5]->setText(*o.temperatura);
        if (o.opor)
            k.text[3]->setText(*o.opor);
    }
    m_odczyt = false;
}

// Stopping is allowed at any time, starting only when no handler holds m_praca. gZajety is then
// copied from the timer, not toggled by itself, so the two agree after either branch.
void OknoKalibracjiNTC::Command2_Click()
{
    if (m_timer->isActive())
        m_timer->stop();
    else if (m_praca > 0)
        return; // measuring starts again only once the exchange has ended
    else
        m_timer->start();
    core::stan.gZajety = m_timer->isActive();
    UstalAktywnoscWFormie();
    Odswiez();
    if (m_nowsza)
        m_command2->setText(m_timer->isActive() ? core::Tekst("Txt_Stop") : core::Tekst("Txt_Read"));
    else
        m_command2->setText(m_timer->isActive() ? QStringLiteral("Stop") : QStringLiteral("Measurements"));
}

void OknoKalibracjiNTC::PokazBraki(const BrakiNTC& braki, const QString& tytul)
{
    if (!braki.bezUwag())
        MsgBox(TekstBrakowNTC(braki), Przyciski::OK, Ikona::Krytyczna, tytul);
}

void OknoKalibracjiNTC::OKButton_Click(int i)
{
    // Entered only with measuring stopped and no other handler at work. Cancelling the question
    // ends the older form's command, but the newer form still goes through the empty order, the
    // settings read and the restart of measuring.
    if (m_praca > 0 || core::stan.gZajety)
        return;
    Kanal& k = m_kanaly.at(std::size_t(Pozycja(i)));
    // A reference that cannot travel as a signed 16-bit value sends nothing.
    const auto opor = WpisOdniesieniaNTC(k.text[1]->text());
    const QString tytul = m_nowsza ? core::Tekst("frmSIRCal_002") : kTytulStarszy;
    if (!opor) {
        MsgBox(core::Tekst("frmSIRCal_013"), Przyciski::OK, Ikona::Wykrzyknik, tytul);
        return;
    }
    const QString pytanie = m_nowsza ? core::Tekst("frmSIRCal_001") : QStringLiteral("Are you sure?");
    const bool tak = MsgBox(pytanie, Przyciski::OKAnuluj, Ikona::Pytanie, tytul) == Odpowiedz::OK;
    if (!tak && !m_nowsza)
        return;
    // The result lives outside the block because the boxes come after it. The block has to end
    // before Command2_Click below, which refuses to start measuring while m_praca is above zero.
    BrakiNTC braki;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // One box for the whole sequence, with the link's trouble in it.
        const link::CichaPraca cicha;
        if (tak)
            braki = KalibrujKanalNTC(k.kanal, *opor, !m_nowsza);
        // The newer form ends with the empty order, the settings and
        // measuring in every case.
        RozkazPustyNTC(braki);
        CzytajNastawyIRNTC();
        // Collected as the last step while cicha still exists, so that the trouble of the
        // calibration, the empty order and the settings read is all included.
        braki.bledy = cicha.bledy();
    }
    // A failed calibration leaves the reference typed in its box.
    if (braki.bezUwag())
        WypelnijForme();
    if (m_nowsza)
        Command2_Click();
    // After a cancel, only link trouble is worth a box; PokazBraki itself stays silent when there
    // is nothing to report.
    if (tak || !braki.bledy.bezBledow())
        PokazBraki(braki, tytul);
}

void OknoKalibracjiNTC::Command1_Click(int i)
{
    // Works like the calibration, but measuring is not started again at the end. The question is
    // asked before Praca is created, so an open box does not count as work in progress.
    if (!m_nowsza || m_praca > 0 || core::stan.gZajety)
        return;
    Kanal& k = m_kanaly.at(std::size_t(Pozycja(i)));
    const QString tytul = core::Tekst("frmSIRCal_003");
    const bool tak = MsgBox(core::Tekst("frmSIRCal_001"), Przyciski::OKAnuluj, Ikona::Pytanie, tytul) == Odpowiedz::OK;
    BrakiNTC braki;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        const link::CichaPraca cicha;
        if (tak)
            braki = ZapiszDomyslneNTC(k.kanal);
        RozkazPustyNTC(braki);
        CzytajNastawyIRNTC();
        braki.bledy = cicha.bledy();
    }
    // Compares the settings just read back with the defaults, so it must follow
    // CzytajNastawyIRNTC. After a cancel nothing was written and there is nothing to compare.
    if (tak)
        SprawdzDomyslneNTC(k.nastawy, braki, k.kanal);
    if (braki.bezUwag())
        WypelnijForme();
    if (tak || !braki.bledy.bezBledow())
        PokazBraki(braki, tytul);
}

void OknoKalibracjiNTC::Command3_Click(int indeks)
{
    // Each click steps to the type that follows the held one and writes it without asking. As
    // k.nastawy is a reference into m_kanaly, the check after the block sees the record as renewed
    // by the read.
    if (!m_nowsza || m_praca > 0 || core::stan.gZajety)
        return;
    Kanal& k = m_kanaly.at(std::size_t(indeks));
    // The held type changes only with a read that shows it.
    const quint8 typ = NastepnyTypNTC(k.nastawy.TypNTC);
    BrakiNTC braki;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        const link::CichaPraca cicha;
        braki = ZapiszTypNTC(k.kanal, typ);
        CzytajNastawyIRNTC();
        braki.bledy = cicha.bledy();
    }
    SprawdzTypNTC(k.nastawy, typ, braki, k.kanal);
    if (braki.bezUwag())
        WypelnijForme();
    PokazBraki(braki, core::Tekst("frmSIRCal_004"));
}

void OknoKalibracjiNTC::CancelButton_Click()
{
    // Ignored while measuring between two readings: Stop comes first. With a handler at work the
    // call goes through to done, which puts the close off.
    if (core::stan.gZajety && m_praca == 0)
        return;
    done(QDialog::Rejected);
}

// While measuring, the first Esc only stops and a second one closes.
void OknoKalibracjiNTC::reject()
{
    if (m_timer->isActive())
        Command2_Click();
    else
        CancelButton_Click();
}

void OknoKalibracjiNTC::done(int wynik)
{
    // Form_Unload; never while an exchange of this form waits.
    if (m_praca > 0) {
        link::OdlozZamkniecie(this); // closed once that exchange has ended
        return;
    }
    // The timer goes first so that no further tick can start a reading, then the shared flag is
    // released and the main window refreshed. Skipping the flag would leave the rest of the
    // program marked as measuring.
    m_timer->stop();
    core::stan.gZajety = false;
    Odswiez();
    QDialog::done(wynik);
}

void OknoKalibracjiNTC::closeEvent(QCloseEvent* zdarzenie) { link::ZamknijDialogGdyWolny(this, zdarzenie, m_praca > 0); }

frmSensIRNTCCalib::frmSensIRNTCCalib(QWidget* rodzic) : OknoKalibracjiNTC(false, rodzic)
{
    setObjectName(QStringLiteral("frmSensIRNTCCalib"));
}

frmSensIRNTCCalib_vx2::frmSensIRNTCCalib_vx2(QWidget* rodzic) : OknoKalibracjiNTC(true, rodzic)
{
    setObjectName(QStringLiteral("frmSensIRNTCCalib_vx2"));
}

QWidget* UtworzFrmSensIRNTCCalib(QWidget* rodzic)
{
    // Form_Load has already read the settings and made the first reading when this returns, so the
    // call lasts as long as those exchanges.
    auto* f = new frmSensIRNTCCalib(rodzic);
    f->Form_Load();
    return f;
}

QWidget* UtworzFrmSensIRNTCCalibVx2(QWidget* rodzic)
{
    auto* f = new frmSensIRNTCCalib_vx2(rodzic);
    f->Form_Load();
    return f;
}

} // namespace vx::irboards
