/*
 * Edits pressure compensation: its mode, a single pressure point and a table of signals by
 * pressure and reference gas. The model m_w holds texts, ticks and enabled states; handlers copy
 * the widgets into it with Pobierz, let it apply its rules and show the result with Pokaz, in that
 * order. A timer polls two live values, and table reads, saves and mode changes stop it first.
 * Zapisz branches on TrybJednopunktowy, and either branch ends a verified write in Zakonczenie,
 * which reads the table again. Praca guards count the exchanges in m_praca, which holds back ticks
 * and closing.
 */
#include "compensation/ui/pressvxdialog.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/widgetutils.h"
#include "ircal/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "link/ui/closing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::compensation {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

constexpr int N = kWymiarTabeliCisnienia;
constexpr int kTikOdczytu = 2000;
const QString kOknoNowszejPlyty = QStringLiteral("frmSensIR2ch_vexlor");

// Builds the name of one element of a control array: Indeks("txtRef", 2) gives "txtRef(2)".
QString Indeks(const char* nazwa, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i); }

QColor Kolor(KolorPola k)
{
    switch (k) {
    case KolorPola::Czerwony:
        return QColor(255, 0, 0);
    case KolorPola::Niebieski:
        return QColor(0, 0, 255);
    default:
        return QColor(0, 0, 0);
    }
}

// Text and palette are touched only when they differ. QLineEdit::setText moves the cursor to the
// end and drops the selection and undo history, which would disturb typing at every Pokaz.
void UstawPole(QLineEdit* pole, const PoleWidoku& w)
{
    if (pole->text() != w.tekst)
        pole->setText(w.tekst);
    pole->setEnabled(w.wlaczone);
    QPalette p = pole->palette();
    const QColor c = Kolor(w.kolor);
    // Comparing the Active colour is enough, because Active and Inactive are set together. The
    // Disabled group is left alone, so a disabled box keeps the colour its style gives it.
    if (p.color(QPalette::Active, QPalette::Text) != c) {
        p.setColor(QPalette::Active, QPalette::Text, c);
        p.setColor(QPalette::Inactive, QPalette::Text, c);
        pole->setPalette(p);
    }
}

void UstawTekst(QLineEdit* pole, const QString& tekst)
{
    if (pole->text() != tekst)
        pole->setText(tekst);
}

} // namespace

// The callback is empty because the counter does not drive the buttons here: enabled states come
// from m_w through Pokaz, and Zapisz switches Save and Close itself.
class frmPressAtm_vx2::Praca : public core::LicznikPracy {
public:
    explicit Praca(frmPressAtm_vx2* okno) : LicznikPracy(okno, okno->m_praca, [] {}) {}
};

// Builds and wires the controls only. The timer is not started and nothing is read until
// Form_Load.
frmPressAtm_vx2::frmPressAtm_vx2(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmPressAtm_vx2"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikOdczytu);
    connect(m_timer, &QTimer::timeout, this, &frmPressAtm_vx2::Timer1_Timer);

    // The mode.
    QGroupBox* frame2 = core::NazwanaGrupa(QStringLiteral("Frame2"), this, QStringLiteral("Kompensacja ciśnienia"));
    auto* opcje = new QGridLayout(frame2);
    for (int i = 0; i < 4; ++i) {
        m_opcje[std::size_t(i)] = new QRadioButton(PodpisOpcjiCisnienia(i), frame2);
        m_opcje[std::size_t(i)]->setObjectName(Indeks("Option1", i));
        // The mode is taken from the mouse release seen in eventFilter, not from a toggled signal,
        // so the setChecked in PokazTabeleCisnienia writes nothing to the board.
        m_opcje[std::size_t(i)]->installEventFilter(this);
        // Fills the grid column by column: option 1 lands in row 1, column 0, and option 2 in row
        // 0, column 1.
        opcje->addWidget(m_opcje[std::size_t(i)], i % 2, i / 2);
    }

    // The live values.
    QGroupBox* frame3 = core::NazwanaGrupa(QStringLiteral("Frame3"), this, QStringLiteral("Signals"));
    auto* sygnaly = new QGridLayout(frame3);
    // The index order is not the reading order: 0 and 1 are the captions of the two rows, 2 and 3
    // the units behind their boxes. The last one starts empty and gets its text in
    // PokazTabeleCisnienia.
    const char* const podpisy[] = {"Press", "Concentration", "hPa", ""};
    for (int i = 0; i < 4; ++i)
        m_label1[std::size_t(i)] = core::NazwanaEtykieta(Indeks("Label1", i), frame3, QLatin1String(podpisy[i]));
    m_text1 = core::NazwanePole(QStringLiteral("Text1"), frame3, 7, true);
    m_text10 = core::NazwanePole(QStringLiteral("Text10"), frame3, 7, true);
    sygnaly->addWidget(m_label1[0], 0, 0);
    sygnaly->addWidget(m_text1, 0, 1);
    sygnaly->addWidget(m_label1[2], 0, 2);
    sygnaly->addWidget(m_label1[1], 1, 0);
    sygnaly->addWidget(m_text10, 1, 1);
    sygnaly->addWidget(m_label1[3], 1, 2);

    // The one-point value.
    m_frame1 = core::NazwanaGrupa(QStringLiteral("Frame1"), this, QStringLiteral("Pressure [hPa]"));
    auto* punkt = new QHBoxLayout(m_frame1);
    m_label2 = core::NazwanaEtykieta(QStringLiteral("Label2"), m_frame1);
    m_text2 = core::NazwanePole(QStringLiteral("Text2"), m_frame1, 7, false);
    m_command1 = core::NazwanyPrzycisk(QStringLiteral("Command1"), m_frame1, QStringLiteral("Capture"));
    punkt->addWidget(m_label2);
    punkt->addWidget(m_text2);
    punkt->addWidget(m_command1);
    punkt->addStretch();

    // The table: columns are reference gases, rows pressures.
    m_frame9 = core::NazwanaGrupa(QStringLiteral("Frame9"), this, QStringLiteral("Multipoint calibration"));
    auto* tabela = new QGridLayout(m_frame9);
    m_label12 = core::NazwanaEtykieta(QStringLiteral("Label12"), m_frame9, QStringLiteral("Reference gas"));
    m_lblJedn = core::NazwanaEtykieta(QStringLiteral("lblJedn"), m_frame9, QStringLiteral("Press"));
    tabela->addWidget(m_label12, 1, 0, 1, 2);
    tabela->addWidget(m_lblJedn, 2, 1);
    // Grid columns 0 and 1 belong to each row's tick and pressure, so reference gas j sits in
    // column 2 + j. Rows 0 to 2 are headings, so pressure i sits in row 3 + i.
    for (int j = 0; j < N; ++j) {
        const std::size_t js = std::size_t(j);
        m_label3[js] = core::NazwanaEtykieta(Indeks("Label3", j), m_frame9, QStringLiteral("Signal %1").arg(j + 1));
        m_cbRef[js] = new QCheckBox(m_frame9);
        m_cbRef[js]->setObjectName(Indeks("cbRefGasOnOff", j));
        m_txtRef[js] = core::NazwanePole(Indeks("txtRef", j), m_frame9, 7, false);
        auto* naglowek = new QHBoxLayout;
        naglowek->addWidget(m_cbRef[js]);
        naglowek->addWidget(m_txtRef[js]);
        tabela->addWidget(m_label3[js], 0, 2 + j);
        tabela->addLayout(naglowek, 1, 2 + j);
        // clicked comes from the user and not from setChecked, so the Pokaz inside the handler
        // cannot call it again.
        connect(m_cbRef[js], &QCheckBox::clicked, this, [this, j] {
            Pobierz();
            m_w.cbRefGasOnOff_Click(j);
            Pokaz();
        });
    }
    for (int i = 0; i < N; ++i) {
        const std::size_t is = std::size_t(i);
        m_check2[is] = new QCheckBox(m_frame9);
        m_check2[is]->setObjectName(Indeks("Check2", i));
        m_txtPress[is] = core::NazwanePole(Indeks("txtPress", i), m_frame9, 7, false);
        tabela->addWidget(m_check2[is], 3 + i, 0);
        tabela->addWidget(m_txtPress[is], 3 + i, 1);
        connect(m_check2[is], &QCheckBox::clicked, this, [this, i] {
            Pobierz();
            m_w.Check2_Click(i);
            Pokaz();
        });
        for (int j = 0; j < N; ++j) {
            // The signal boxes form one flat array, row by row: pressure i and gas j meet at N * i
            // + j, so the second row starts at index N. The object name carries the same flat
            // index.
            QLineEdit* p = core::NazwanePole(Indeks("txtSignal1", N * i + j), m_frame9, 8, false);
            m_txtSignal1[std::size_t(N * i + j)] = p;
            tabela->addWidget(p, 3 + i, 2 + j);
        }
    }
    m_command3 = core::NazwanyPrzycisk(QStringLiteral("Command3"), m_frame9, QStringLiteral("Catch"));
    tabela->addWidget(m_command3, 3 + N, 2 + N - 1);
    // The three kinds of table box report their focus changes to eventFilter, which passes them on
    // to m_w. Text2 has no filter, so entering or leaving it runs no rule of the model.
    for (QLineEdit* p : m_txtRef)
        p->installEventFilter(this);
    for (QLineEdit* p : m_txtPress)
        p->installEventFilter(this);
    for (QLineEdit* p : m_txtSignal1)
        p->installEventFilter(this);

    m_command2 = core::NazwanyPrzycisk(QStringLiteral("Command2"), this, QStringLiteral("Save"));
    m_zamknij = core::NazwanyPrzycisk(QStringLiteral("cmdClose"), this, QStringLiteral("Close"));
    m_postep = new QProgressBar(this);
    m_postep->setObjectName(QStringLiteral("ProgressBar1"));
    m_postep->setTextVisible(false);
    m_label5 = core::NazwanaEtykieta(QStringLiteral("Label5"), this);
    connect(m_command1, &QPushButton::clicked, this, &frmPressAtm_vx2::Command1_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmPressAtm_vx2::Command3_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmPressAtm_vx2::Command2_Click);
    connect(m_zamknij, &QPushButton::clicked, this, &frmPressAtm_vx2::cmdClose_Click);
    // With auto-default off, Enter in a table box does not click one of these buttons.
    for (QPushButton* b : {m_command1, m_command2, m_command3, m_zamknij})
        b->setAutoDefault(false);

    auto* gora = new QHBoxLayout;
    gora->addWidget(frame2);
    gora->addWidget(frame3);
    gora->addWidget(m_frame1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(m_postep, 1);
    dol->addWidget(m_label5, 1);
    dol->addWidget(m_command2);
    dol->addWidget(m_zamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(m_frame9);
    uklad->addLayout(dol);
}

void frmPressAtm_vx2::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSIR2_029"));
    m_frame1->setTitle(core::Tekst("frmConvertRP_022") + QStringLiteral(" [hPa]"));
    m_label2->setText(core::Tekst("frmSTmp_003"));
    m_command1->setText(core::Tekst("Txt_Capture"));
    m_command2->setText(core::Tekst("Txt_Save"));
    m_zamknij->setText(core::Tekst("Txt_Close"));
}

// The order matters: the decimals and the list of unknown cells must be in m_w before the table is
// read, and the reading sets the mode and cells that PokazTabeleCisnienia then shows.
void frmPressAtm_vx2::Form_Load()
{
    UstawTekstyJezyka();
    // The dialog's own decimals: the shared code stays as the board window has it.
    m_w.d = DziesietneCisnienia(ircal::stan.nastawy.gDP);
    m_w.TrybFabryczny = core::stan.gTrybFabryczny;
    m_w.nieznane = KomorkiTabeliCisnienia();
    // The opening's reads: one box when the link is gone, not one per read.
    link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
    CzytajTabeleCisnienia();
    PokazTabeleCisnienia();
    m_label5->clear();
    m_postep->setValue(0);
    // A positive interval set before loading is kept; otherwise the 2000 ms default applies, since
    // a QTimer at 0 fires on every pass of the event loop.
    m_timer->setInterval(m_timer->interval() > 0 ? m_timer->interval() : kTikOdczytu);
    m_timer->start();
    otwarcie.Zakoncz();
}

// --- controls and the view ------------------------------------------------------

void frmPressAtm_vx2::Pobierz()
{
    // Takes over texts and ticks only; colours and enabled states flow one way, from m_w to the
    // widgets. Without this step before a Pokaz, older texts in the model would overwrite what the
    // user has typed since. The table is square, so one loop serves both gases and pressures.
    for (int j = 0; j < N; ++j) {
        const std::size_t js = std::size_t(j);
        m_w.txtRef[js].tekst = m_txtRef[js]->text();
        m_w.txtPress[js].tekst = m_txtPress[js]->text();
        m_w.cbRefGasOnOff[js] = m_cbRef[js]->isChecked();
        m_w.Check2[js] = m_check2[js]->isChecked();
    }
    for (std::size_t k = 0; k < m_txtSignal1.size(); ++k)
        m_w.txtSignal1[k].tekst = m_txtSignal1[k]->text();
    m_w.Text1 = m_text1->text();
    m_w.Text10 = m_text10->text();
    m_w.Text2 = m_text2->text();
}

void frmPressAtm_vx2::Pokaz()
{
    m_frame9->setEnabled(m_w.Frame9);
    m_label12->setEnabled(m_w.Label12);
    m_lblJedn->setEnabled(m_w.lblJedn);
    m_command3->setEnabled(m_w.Command3);
    m_frame1->setEnabled(m_w.Frame1);
    m_label2->setEnabled(m_w.Label2);
    m_command1->setEnabled(m_w.Command1);
    m_text2->setEnabled(m_w.Text2Wlaczone);
    for (int j = 0; j < N; ++j) {
        const std::size_t js = std::size_t(j);
        m_label3[js]->setEnabled(m_w.Label3[js]);
        m_cbRef[js]->setEnabled(m_w.cbRefGasOnOffWlaczone[js]);
        m_cbRef[js]->setChecked(m_w.cbRefGasOnOff[js]);
        m_check2[js]->setEnabled(m_w.Check2Wlaczone[js]);
        m_check2[js]->setChecked(m_w.Check2[js]);
        UstawPole(m_txtRef[js], m_w.txtRef[js]);
        UstawPole(m_txtPress[js], m_w.txtPress[js]);
    }
    for (std::size_t k = 0; k < m_txtSignal1.size(); ++k)
        UstawPole(m_txtSignal1[k], m_w.txtSignal1[k]);
    UstawTekst(m_text1, m_w.Text1);
    UstawTekst(m_text10, m_w.Text10);
    UstawTekst(m_text2, m_w.Text2);
}

// Only watches: each path ends in the base class's answer, so the widgets still handle their own
// events.
bool frmPressAtm_vx2::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    const QEvent::Type typ = zdarzenie->type();
    if (typ == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i)
            if (obiekt == m_opcje[std::size_t(i)]
                && static_cast<QMouseEvent*>(zdarzenie)->button() == Qt::LeftButton
                && m_opcje[std::size_t(i)]->isEnabled()) {
                // After the button has taken the click.
                QTimer::singleShot(0, this, [this, i] { Option1_MouseUp(i); });
            }
        return QDialog::eventFilter(obiekt, zdarzenie);
    }
    if (typ != QEvent::FocusIn && typ != QEvent::FocusOut)
        return QDialog::eventFilter(obiekt, zdarzenie);
    // A message box or another window taking the focus for a while moves
    // nothing between the boxes.
    const Qt::FocusReason powod = static_cast<QFocusEvent*>(zdarzenie)->reason();
    if (powod == Qt::ActiveWindowFocusReason || powod == Qt::PopupFocusReason)
        return QDialog::eventFilter(obiekt, zdarzenie);
    const bool wejscie = typ == QEvent::FocusIn;
    // The cast gives null for anything but a line edit, and both loops and the final selection are
    // then skipped.
    auto* pole = qobject_cast<QLineEdit*>(obiekt);
    for (int i = 0; i < N && pole; ++i) {
        // The rules for entering or leaving a box may change other boxes too, so the whole view is
        // taken over before the call and shown again after it.
        if (pole == m_txtPress[std::size_t(i)]) {
            Pobierz();
            wejscie ? m_w.txtPress_GotFocus(i) : m_w.txtPress_LostFocus(i);
            Pokaz();
        } else if (pole == m_txtRef[std::size_t(i)]) {
            Pobierz();
            wejscie ? m_w.txtRef_GotFocus(i) : m_w.txtRef_LostFocus(i);
            Pokaz();
        }
    }
    for (int k = 0; k < kLiczbaOdczytowCisnienia && pole; ++k)
        if (pole == m_txtSignal1[std::size_t(k)]) {
            Pobierz();
            wejscie ? m_w.txtSignal1_GotFocus(k) : m_w.txtSignal1_LostFocus(k);
            Pokaz();
        }
    // Put off to the next pass of the event loop, because the mouse press that gave the focus
    // would otherwise place the cursor and clear the selection.
    if (wejscie && pole) {
        // The whole text, also when a mouse click gave the focus.
        QTimer::singleShot(0, pole, [pole] { pole->selectAll(); });
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void frmPressAtm_vx2::Command1_Click()
{
    // OdczytCykliczny writes the live values straight into the boxes and not into m_w, so Pobierz
    // is what brings the latest reading to the model before it captures. Command3_Click relies on
    // the same step.
    Pobierz();
    m_w.Command1_Click();
    Pokaz();
}

void frmPressAtm_vx2::Command3_Click()
{
    Pobierz();
    m_w.Command3_Click();
    Pokaz();
}

void frmPressAtm_vx2::UstalAktywnoscTrybu()
{
    Pobierz();
    m_w.UstalAktywnoscTrybu();
    Pokaz();
}

// --- exchanges --------------------------------------------------------------------

void frmPressAtm_vx2::Odswiez() { link::OdswiezGlowne(); }

// A save that ends without success leaves nothing that looks as if it
// were still saving.
void frmPressAtm_vx2::BezZapisu()
{
    m_label5->clear();
    m_postep->setValue(0);
}

// Capped at the maximum, so a surplus step leaves the bar full.
void frmPressAtm_vx2::Krok() { m_postep->setValue(std::min(m_postep->value() + 1, m_postep->maximum())); }

// A false result stops the timer after the action has run its course, even where the action itself
// started it again.
void frmPressAtm_vx2::Uruchom(const QObject* zrodlo, std::function<void()> akcja)
{
    if (!link::UruchomPolecenie(zrodlo, std::move(akcja)))
        m_timer->stop();
}

// Stops the polling for the read and starts it again at the end. A caller that passes a pointer
// gets the finding of falling values and shows it itself; without one, the message appears here.
void frmPressAtm_vx2::CzytajTabeleCisnienia(bool* spadajace)
{
    m_timer->stop();
    m_label5->setText(core::Tekst("frmSIR2_037"));
    m_postep->setMaximum(kKrokiOdczytuTabeli);
    m_postep->setValue(0);
    OdczytTabeliCisnienia odczyt;
    {
        const Praca praca(this);
        // The qualified name is needed: inside the class the member of the same name hides the
        // free function.
        odczyt = compensation::CzytajTabeleCisnienia([this] { Krok(); });
    }
    // An empty result from TrybZBajtu leaves the mode as it was.
    if (const auto tryb = TrybZBajtu(odczyt.tryb[3]))
        m_w.TrybJednopunktowy = *tryb;
    PrzyjmijOdczytTabeli(m_w.tabela, m_w.nieznane, odczyt);
    // The boxes are taken over before the marking, so Pokaz adds the marks without touching the
    // texts. The values just read reach the boxes only in PokazTabeleCisnienia.
    Pobierz();
    const std::vector<int> malejace = m_w.SpadajaceZnane();
    m_w.OznaczSpadajace(malejace);
    Pokaz();
    if (spadajace)
        *spadajace = !malejace.empty();
    else if (!malejace.empty())
        PokazSpadek();
    m_timer->start();
}

void frmPressAtm_vx2::PokazSpadek()
{
    MsgBox(core::Tekst("frmSIR2_034"), Przyciski::OK, Ikona::Krytyczna, QStringLiteral("Error:"));
}

void frmPressAtm_vx2::PokazTabeleCisnienia()
{
    Pobierz();
    // The option shown combines two facts kept apart: the correction setting in the shared state
    // and the one-point mode in m_w.
    const int opcja = OpcjaCisnienia(ircal::stan.nastawy.gKorekcjaCisnieniaWl, m_w.TrybJednopunktowy);
    m_opcje[std::size_t(opcja)]->setChecked(true);
    BajtyKomorki b;
    bool odczytana = false;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        b = CzytajKomorkeModulu(kKomorkaTrybuCisnienia, false, &odczytana);
    }
    // An unanswered read leaves the one-point box as it was.
    if (odczytana)
        m_w.Text2 = TekstCisnieniaAtm(core::ZOffset16(b[0], b[1]));
    m_w.PokazTabele();
    // The unit comes from the board window's Label6; if no text is found there, the label keeps
    // what it shows.
    if (const auto jednostka = core::TekstKontrolki(core::OknoONazwie(kOknoNowszejPlyty), QStringLiteral("Label6")))
        m_label1[3]->setText(*jednostka);
    // Called on the model and not through the dialog's own method of that name: that one begins
    // with Pobierz, which would copy the old boxes over the texts PokazTabele has just prepared.
    m_w.UstalAktywnoscTrybu();
    Pokaz();
}

void frmPressAtm_vx2::Option1_MouseUp(int indeks)
{
    Uruchom(m_opcje[std::size_t(indeks)], [this, indeks] {
        m_timer->stop();
        const BajtyTrybu t = BajtyOpcjiCisnienia(indeks);
        bool zgodny = false;
        link::ZebraneBledy bledy;
        {
            const Praca praca(this);
            // One box for a failure, with the link's trouble in it.
            const link::CichaPraca cicha;
            zgodny = ZapiszTrybCisnienia(indeks);
            bledy = cicha.bledy();
        }
        // The settings and m_w take the chosen option whatever the write reported, so the view
        // follows the radio button the user clicked, and a mismatch is told in a box.
        ircal::stan.nastawy.gKorekcjaCisnieniaWl = t.b2;
        m_w.TrybJednopunktowy = t.jednopunktowy;
        if (!zgodny)
            MsgBox(link::TekstZBledamiLacza(
                       TekstBleduKomorkiCisnienia(kKomorkaTrybuCisnienia, Indeks("Option1", indeks)), bledy),
                   Przyciski::OK, Ikona::Krytyczna);
        UstalAktywnoscTrybu();
        m_timer->start();
    });
}

void frmPressAtm_vx2::Timer1_Timer()
{
    // A tick while the last reading still waits starts none; one that meets
    // another window's exchange is owed and runs right after that reading.
    if (m_praca > 0 || m_zalegly.LaczeZajete())
        return;
    // A reading that lost the link stops measuring and says so once.
    link::TikPomiaru tik;
    OdczytCykliczny();
    tik.Zakoncz();
}

void frmPressAtm_vx2::ZatrzymajPomiar()
{
    if (m_timer->isActive())
        m_timer->stop();
}

// Two exchanges in a row, the concentration through Rozkaz2 and then the pressure. An active timer
// doubles as the permission to show: it is tested again after each exchange, because events can
// run while a reply is awaited.
void frmPressAtm_vx2::OdczytCykliczny()
{
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        core::stan.gZajety = true;
        Odswiez();
        link::Rozkaz2(0);
        // Taken right after the order, since it speaks of the last exchange and the pressure read
        // below would replace it.
        const bool wynik = link::OstatniaWymianaUdana();
        // A save or a mode choice stopped the timer meanwhile: its display is dropped.
        if (m_timer->isActive()) {
            m_text10->setText(wynik ? TekstWartosciTabeli(core::ZOffset16(link::stan.gOdp[1], link::stan.gOdp[2]), m_w.d)
                                    : core::kBrakWartosci);
            // A board that did not answer the first order is not asked again.
            const auto p = link::PomiarUtracony() ? std::nullopt
                                                  : CzytajSlowoNaZywo(kAdresCisnieniaVx, kObszarCisnieniaVx);
            if (m_timer->isActive())
                m_text1->setText(p ? TekstCisnieniaAtm(*p) : core::kBrakWartosci);
        }
        // Outside the timer test, so the busy flag is cleared even when the reading is dropped.
        core::stan.gZajety = false;
        Odswiez();
    }
}

void frmPressAtm_vx2::Command2_Click()
{
    Uruchom(m_command2, [this] { Zapisz(); });
}

void frmPressAtm_vx2::Zapisz()
{
    // Save and Close stay off for the whole save, including the message boxes in its branches, and
    // come back at the end whatever the outcome, as both branches simply return.
    m_timer->stop();
    m_command2->setEnabled(false);
    m_zamknij->setEnabled(false);
    {
        const Praca praca(this);
        // The wait counts as work in m_praca, so a close asked for during it is put off.
        link::Czekaj(TikiPrzedZapisem);
    }
    m_postep->setValue(0);
    // Taken after the wait, so text typed meanwhile is saved too and the branch works from one
    // snapshot.
    Pobierz();
    if (m_w.TrybJednopunktowy)
        ZapiszJedenPunkt();
    else
        ZapiszTabele();
    m_command2->setEnabled(true);
    m_zamknij->setEnabled(true);
    m_timer->start();
}

// Judges the entry, writes it and shows the outcome, moving the bar on the way: a missing entry
// leaves before the first step, one out of range after it, and a verified write passes four.
void frmPressAtm_vx2::ZapiszJedenPunkt()
{
    m_label5->setText(core::Tekst("frmSIR2_036"));
    m_postep->setMaximum(kKrokiZapisuPunktu);
    const WpisCisnienia wpis = WpisCisnieniaJednopunktowego(m_w.Text2);
    if (wpis.stan == WpisCisnienia::Stan::Brak) {
        BezZapisu();
        return;
    }
    Krok();
    if (wpis.stan == WpisCisnienia::Stan::PozaZakresem) {
        BezZapisu();
        MsgBox(TekstZakresuCisnienia(), Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    Krok();
    // Agrees with what done() sets on closing, which in one-point mode is also false.
    ircal::stan.nastawy.gCisnienieZablokowane = false;
    Krok();
    ZapisCisnienia zapis;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        zapis = ZapiszCisnienieJednopunktowe(wpis.p);
        bledy = cicha.bledy();
    }
    // What the board holds, never the value typed.
    if (zapis.odczytane)
        ircal::stan.nastawy.gCisnienieAtm = *zapis.odczytane;
    Krok();
    if (!zapis.zweryfikowany) {
        // The typed value stays in its box, to be saved again.
        BezZapisu();
        QString tekst = TekstBleduKomorkiCisnienia(kKomorkaTrybuCisnienia, QStringLiteral("Text2"));
        link::DodajBledyLacza(tekst, bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    Zakonczenie();
}

// Runs in a fixed order: check the boxes, sort, show the sorted table, plan the cells, write them.
// The plan depends on the sorting, and the check comes first because a box that cannot be stored
// must end the save before either.
void frmPressAtm_vx2::ZapiszTabele()
{
    m_postep->setMaximum(kKrokiZapisuTabeli);
    Krok();
    // Nothing moves and nothing is sent while a box cannot be stored.
    if (const auto pole = NiezapisywalnePole(m_w.Pola(), m_w.d)) {
        MsgBox(core::Tekst("frmPAvx2_002") + QLatin1Char(' ') + *pole, Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    const SortowanieTabeli s = SortujTabeleCisnienia(m_w.Pola(), [this] { Krok(); });
    for (std::size_t k = 0; k < std::size_t(N); ++k) {
        m_w.txtPress[k].tekst = s.txtPress[k];
        m_w.txtRef[k].tekst = s.txtRef[k];
    }
    Pokaz();
    m_label5->setText(core::Tekst("frmSIR2_036"));
    // Pola() is called anew, so the plan sees the sorted pressures and gases. The sorting result
    // goes along as well, since only those two sets of texts were copied from it into m_w.
    const std::vector<ZapisKomorkiCisnienia> plan = PlanZapisuTabeli(m_w.Pola(), s, m_w.d);
    WynikZapisuTabeli wynik;
    {
        const Praca praca(this);
        // The callback gets an index into plan and enters that cell's bytes in m_w.tabela, so the
        // table in memory follows the write cell by cell, even if a later cell fails. The bar
        // moves only for cells from kKomorkaOdczytuCisnienia upwards; lower ones pass without a
        // step.
        wynik = ZapiszTabeleCisnienia(plan, [&](int n) {
            const ZapisKomorkiCisnienia& z = plan[std::size_t(n)];
            WpiszKomorkeCisnienia(m_w.tabela, z.komorka, z.bajty);
            if (z.komorka >= kKomorkaOdczytuCisnienia)
                Krok();
        });
    }
    if (!wynik.zweryfikowany()) {
        core::stan.gZajety = false;
        Odswiez();
        BezZapisu();
        // The boxes keep what was typed (sorted), to be saved again.
        MsgBox(TekstNieudanegoZapisuTabeli(wynik, plan), Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    Zakonczenie();
}

void frmPressAtm_vx2::Zakonczenie()
{
    // The save is confirmed. The empty order and the table read again after
    // it belong to it: their trouble (the analyzer gone right after) goes
    // into the save's one box, never a box per read.
    bool spadajace = false;
    link::ZebraneBledy bledy;
    {
        // Spans the order and both reads, which build their own Praca guards, so their errors
        // gather in one place. They have to be fetched before this object goes out of scope.
        const link::CichaPraca cicha;
        {
            const Praca praca(this);
            const link::PrzypietyAdres przypiety;
            link::Rozkaz0();
        }
        CzytajTabeleCisnienia(&spadajace);
        PokazTabeleCisnienia();
        bledy = cicha.bledy();
    }
    QString tekst = core::Tekst("frmSIR2_035");
    // Trouble while reading again does not undo the confirmed save: the success text stays, and a
    // note with the errors and a warning icon are added.
    const bool odczytana = bledy.bezBledow();
    if (!odczytana) {
        tekst += QStringLiteral("\n\n") + core::Tekst("frmPAvx2_003");
        link::DodajBledyLacza(tekst, bledy);
    }
    MsgBox(tekst, Przyciski::OK, odczytana ? Ikona::Informacja : Ikona::Wykrzyknik, core::Tekst("frmSIR2_029"));
    // Told only after a reading without link errors, as the finding would otherwise rest on cells
    // that may not have been read again.
    if (odczytana && spadajace)
        PokazSpadek();
}

void frmPressAtm_vx2::cmdClose_Click()
{
    // Close exchanges nothing itself but takes the same path as the other commands; whether it may
    // happen now is decided in done().
    Uruchom(m_zamknij, [this] { done(QDialog::Rejected); });
}

// accept(), reject() and Escape all lead here. A close that is put off returns before the lock
// setting is touched, so that setting changes only on a real close: true in table mode, false in
// one-point mode.
void frmPressAtm_vx2::done(int wynik)
{
    // Never while an exchange of the dialog waits for its reply.
    if (m_praca > 0) {
        link::OdlozZamkniecie(this); // closed once that exchange has ended
        return;
    }
    // Whichever way the dialog closes, the caller learns the mode left.
    ircal::stan.nastawy.gCisnienieZablokowane = !m_w.TrybJednopunktowy;
    m_timer->stop();
    core::stan.gZajety = false;
    Odswiez();
    QDialog::done(wynik);
}

// The window's own close button is held to the same m_praca test as done().
void frmPressAtm_vx2::closeEvent(QCloseEvent* zdarzenie) { link::ZamknijDialogGdyWolny(this, zdarzenie, m_praca > 0); }

// Form_Load reads the table from the board, so this call returns only after those exchanges.
// Without a parent, the caller owns the dialog.
QWidget* UtworzFrmPressAtm_vx2(QWidget* rodzic)
{
    auto* f = new frmPressAtm_vx2(rodzic);
    f->Form_Load();
    return f;
}

} // namespace vx::compensation
