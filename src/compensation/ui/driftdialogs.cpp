/*
 * Builds two temperature compensation dialogs on one common base and moves their two point tables
 * between the fields and the board. The base reads the fields into a PolaDryftu, has it checked
 * into an area to write, and shows the board's texts again after a read or a verified save. The
 * flag `m_trwa` is raised around exchanges so that closing waits and a second command is refused.
 * The older window silences its reads and writes on after an error; the newer one adds an on/off
 * flag, service access and progress. Form_Load must follow construction before the dialog is used.
 */
#include "compensation/ui/driftdialogs.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"
#include "link/ui/closing.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::compensation {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

const QString kTytulStarszy = QStringLiteral("Temperature compensation");
const QString kKomunikatStarszy = QStringLiteral("Incorrect temperature values!");

QString Indeksowana(const char* nazwa, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i); }

// The caller's measuring timer paused for a scope and given back exactly as
// it was, when the caller is still there.
class PauzaWywolujacej {
public:
    // Whether the timer ran has to be recorded before the body stops it, since isActive() would be
    // false afterwards. A null timer is accepted and makes the whole object do nothing.
    explicit PauzaWywolujacej(QTimer* timer) : m_timer(timer), m_dzialal(timer && timer->isActive())
    {
        if (m_timer)
            m_timer->stop();
    }
    ~PauzaWywolujacej()
    {
        // A timer that was idle at the start stays idle. start() without an argument keeps the
        // timer's own interval, but the interval begins anew.
        if (m_timer && m_dzialal)
            m_timer->start();
    }
    // A copy would start the timer at its own destruction, while the original still wants it
    // paused.
    PauzaWywolujacej(const PauzaWywolujacej&) = delete;
    PauzaWywolujacej& operator=(const PauzaWywolujacej&) = delete;
    // Tells that there is a timer, not that it was running.
    bool istnieje() const { return !m_timer.isNull(); }

private:
    // QPointer turns null when the timer is destroyed, which can happen if the caller's window
    // goes away during the scope; a plain pointer would then dangle in the destructor.
    QPointer<QTimer> m_timer;
    bool m_dzialal;
};

} // namespace

// --- common design ------------------------------------------------------------

OknoDryftu::OknoDryftu(const QString& nazwa, const QString& przyciskZapisu, const QString& przyciskDomyslnych,
                       const QString& ramka, QWidget* rodzic)
    : QDialog(rodzic), m_wywolujaca(core::stan.gFormaWywolujaca)
{
    // The calling form is taken from the global state once, at construction; a later change of
    // that global does not redirect captures or the timer pause.
    setObjectName(nazwa);
    setWindowTitle(QStringLiteral("Multipoint Temperature Compensation"));
    m_ramka = core::NazwanaGrupa(ramka, this, QStringLiteral("Parametry"));
    auto* kolumny = new QHBoxLayout(m_ramka);
    // Both tables get the same layout and differ by the suffix C0 or C1 in their object names, so
    // point 3 of the second one has `gasC1(3)` and `tempC1(3)`.
    for (int t = 0; t < 2; ++t) {
        const std::size_t ts = std::size_t(t);
        const QString c = QString::number(t);
        auto* siatka = new QGridLayout;
        // The table's caption and the points' numbers: the names a failure
        // message gives its fields.
        m_tabela[ts] = core::NazwanaEtykieta(QStringLiteral("lblTabelaC") + c, m_ramka, NaglowekTabeliDryftu(t));
        QFont pogrubiona = m_tabela[ts]->font();
        pogrubiona.setBold(true);
        m_tabela[ts]->setFont(pogrubiona);
        siatka->addWidget(m_tabela[ts], 0, 0, 1, 5);
        m_label2[ts] = core::NazwanaEtykieta(Indeksowana("Label2", t), m_ramka, QStringLiteral("Gaz"));
        siatka->addWidget(m_label2[ts], 1, 0, 1, 2);
        m_wzorzec[ts] = core::NazwanePole(QStringLiteral("txtWzorzecC") + c, m_ramka, 8, false);
        siatka->addWidget(m_wzorzec[ts], 1, 2);
        siatka->addWidget(core::NazwanaEtykieta(Indeksowana("Label1", t), m_ramka, QStringLiteral("ppm")), 1, 3);
        m_label8[ts] = core::NazwanaEtykieta(Indeksowana("Label8", t), m_ramka, QStringLiteral("Signal"));
        m_label10[ts] = core::NazwanaEtykieta(Indeksowana("Label10", t), m_ramka, QStringLiteral("T [\u00B0C]"));
        siatka->addWidget(m_label8[ts], 2, 2);
        siatka->addWidget(m_label10[ts], 2, 3);
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i) {
            const std::size_t is = std::size_t(i);
            const QString pc = QStringLiteral("C") + c;
            // Grid rows 0 to 2 hold the caption, the gas and the column headings, so points begin
            // at row 3. The number shown is i + 1, while object names keep the zero-based index.
            siatka->addWidget(core::NazwanaEtykieta(Indeksowana(qPrintable(QStringLiteral("lblPunkt") + pc), i), m_ramka,
                                                    QString::number(i + 1)),
                              3 + i, 0);
            m_uzyj[ts][is] = new QCheckBox(m_ramka);
            m_uzyj[ts][is]->setObjectName(Indeksowana(qPrintable(QStringLiteral("chkUzyj") + pc), i));
            m_gaz[ts][is] = core::NazwanePole(Indeksowana(qPrintable(QStringLiteral("gas") + pc), i), m_ramka, 10, false);
            m_gaz[ts][is]->setText(core::kBrakWartosci);
            m_temp[ts][is] = core::NazwanePole(Indeksowana(qPrintable(QStringLiteral("temp") + pc), i), m_ramka, 6, false);
            m_zlap[ts][is] = core::NazwanyPrzycisk(Indeksowana(qPrintable(QStringLiteral("zlap") + pc), i), m_ramka,
                                                   QStringLiteral("Capture"));
            siatka->addWidget(m_uzyj[ts][is], 3 + i, 1);
            siatka->addWidget(m_gaz[ts][is], 3 + i, 2);
            siatka->addWidget(m_temp[ts][is], 3 + i, 3);
            siatka->addWidget(m_zlap[ts][is], 3 + i, 4);
            // toggled also fires when the program changes the box, so PokazPola triggers this
            // handler as well, possibly while only part of the fields is filled.
            connect(m_uzyj[ts][is], &QCheckBox::toggled, this, [this] { UzycieZmienione(); });
            // `t` and `i` are captured by value because the loop variables are gone by the time
            // the button is pressed.
            connect(m_zlap[ts][is], &QPushButton::clicked, this, [this, t, i] { zlap_Click(t, i); });
        }
        kolumny->addLayout(siatka);
    }
    m_command1 = core::NazwanyPrzycisk(QStringLiteral("Command1"), this, QStringLiteral("Close"));
    m_zapisz = core::NazwanyPrzycisk(przyciskZapisu, this, QStringLiteral("Save"));
    m_domyslne = core::NazwanyPrzycisk(przyciskDomyslnych, this, QStringLiteral("Default"));
    // Save is left unconnected here; each derived window attaches its own handler to `m_zapisz`.
    connect(m_command1, &QPushButton::clicked, this, &OknoDryftu::Command1_Click);
    connect(m_domyslne, &QPushButton::clicked, this, &OknoDryftu::Domyslne_Click);
    // Without this QDialog would treat one of the buttons as the default, and Enter in a field
    // could save, reset or close.
    for (QPushButton* b : {m_command1, m_zapisz, m_domyslne})
        b->setAutoDefault(false);

    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(m_domyslne);
    przyciski->addStretch();
    przyciski->addWidget(m_zapisz);
    przyciski->addWidget(m_command1);
    // The derived windows insert their extra widget by position and cast layout() to QVBoxLayout,
    // so they depend on this type and on the frame being item 0 and the buttons item 1.
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_ramka);
    uklad->addLayout(przyciski);
}

PolaDryftu OknoDryftu::Pola() const
{
    // A snapshot of all the fields as text; nothing is parsed here, so it can be taken at any
    // moment, even with half-typed values.
    PolaDryftu pola;
    for (std::size_t t = 0; t < 2; ++t) {
        pola[t].wzorzec = m_wzorzec[t]->text();
        for (std::size_t i = 0; i < kLiczbaPunktowDryftu; ++i) {
            pola[t].gaz[i] = m_gaz[t][i]->text();
            pola[t].temp[i] = m_temp[t][i]->text();
            pola[t].uzyj[i] = m_uzyj[t][i]->isChecked();
        }
    }
    return pola;
}

void OknoDryftu::PokazPola(const PolaDryftu& pola)
{
    for (std::size_t t = 0; t < 2; ++t) {
        m_wzorzec[t]->setText(pola[t].wzorzec);
        for (std::size_t i = 0; i < kLiczbaPunktowDryftu; ++i) {
            m_gaz[t][i]->setText(pola[t].gaz[i]);
            m_temp[t][i]->setText(pola[t].temp[i]);
            m_uzyj[t][i]->setChecked(pola[t].uzyj[i]);
        }
    }
    // Called explicitly because toggled is silent when no check box changes state, and because
    // only now are all the fields in place.
    UzycieZmienione();
}

QTimer* OknoDryftu::TimerWywolujacej() const
{
    // The timer is looked up by its object name in the calling form. The result is null when that
    // form is gone or has no such timer, and PauzaWywolujacej takes null.
    return m_wywolujaca ? m_wywolujaca->findChild<QTimer*>(QStringLiteral("Timer1")) : nullptr;
}

void OknoDryftu::Domyslne_Click() { PokazPola(DomyslnePolaDryftu()); }

// Copies the caller's displayed reading and temperature into one point. Both fields are written or
// neither, so a point cannot end up with a new signal beside an old temperature.
void OknoDryftu::zlap_Click(int tabela, int indeks)
{
    // A caller with no reading shows "---": nothing is copied then.
    const auto punkt = PrzechwycPunkt(core::TekstKontrolki(m_wywolujaca, QStringLiteral("Text1")),
                                      core::TekstKontrolki(m_wywolujaca, PoleTemperaturyWywolujacej()));
    if (!punkt)
        return;
    Gaz(tabela, indeks)->setText(punkt->sygnal);
    Temp(tabela, indeks)->setText(punkt->temperatura);
}

// Goes through reject(), as Escape and the window's close button do in QDialog, so the waiting
// rules there cover every one of these ways out.
void OknoDryftu::Command1_Click() { reject(); }

void OknoDryftu::reject()
{
    // Closing while an exchange waits would pull the window from under it:
    // the close comes once it has ended. So it does while the reading of the
    // window under the dialog waits, which fills the dialog's fields.
    if (m_trwa) {
        link::OdlozZamkniecie(this);
        return;
    }
    if (link::ZamknijPozniej(this))
        return;
    QDialog::reject();
}

void OknoDryftu::CzytajTabele(bool cichy)
{
    // Covers the exchange alone: the flag is down again before the fields are filled. Pola() is
    // evaluated after the read, so it holds the fields as they are then, not as they were when the
    // read began.
    m_trwa = true;
    const OdczytDryftu odczyt = CzytajDryft(cichy);
    m_trwa = false;
    PokazPola(PolaZOdczytu(odczyt, Pola()));
}

NaglowkiDryftu OknoDryftu::Naglowki() const
{
    // Taken from the labels of the first table, which carry the same texts as the second, so that
    // messages name the fields in the language on the screen.
    return NaglowkiDryftu{m_label2[0]->text(), m_label8[0]->text(), m_label10[0]->text()};
}

std::optional<ObszarDryftu> OknoDryftu::SprawdzPola()
{
    // Returns the area to write, or nothing when a field was refused. With `temperatury` false it
    // returns nothing without a message, so callers run TemperaturyPoprawne first and give that
    // message themselves.
    const SprawdzeniePolDryftu sprawdzenie = SprawdzPolaDryftu(Pola());
    if (!sprawdzenie.obszar && sprawdzenie.temperatury)
        MsgBox(TekstOdmowyPolaDryftu(sprawdzenie, Naglowki()), Przyciski::OK, Ikona::Krytyczna);
    return sprawdzenie.obszar;
}

WynikZapisuDryftu OknoDryftu::ZapiszTabele(const ObszarDryftu& obszar, bool stopNaBledzie, bool cichyOdczyt,
                                           const std::function<void(int)>& przedZapisem)
{
    // While this is set reject() postpones the close and the save handlers return at once, so the
    // window outlives the writes and they cannot be started twice.
    m_trwa = true;
    const WynikZapisuDryftu wynik = ZapiszDryft(obszar, stopNaBledzie, cichyOdczyt, przedZapisem);
    m_trwa = false;
    // A failed save leaves every field as typed, to be saved again; only a
    // verified one shows the board's own texts.
    if (wynik.zweryfikowany())
        PokazPola(PolaZOdczytu(wynik.odczyt, Pola()));
    // Handed back even when the save failed; the caller shows it through PokazWynikZapisu once its
    // timer pause is over.
    return wynik;
}

void OknoDryftu::PokazWynikZapisu(const WynikZapisuDryftu& wynik)
{
    if (wynik.zweryfikowany())
        MsgBox(core::Tekst("TxtMsg_020"), Przyciski::OK, Ikona::Informacja);
    else
        MsgBox(TekstNieudanegoZapisuDryftu(wynik, Naglowki()), Przyciski::OK, Ikona::Krytyczna);
}

// --- older window ---------------------------------------------------------------

diaDryftTermiczny::diaDryftTermiczny(QWidget* rodzic)
    : OknoDryftu(QStringLiteral("diaDryftTermiczny"), QStringLiteral("Command13"), QStringLiteral("Command2"),
                 QStringLiteral("Frame1"), rodzic)
{
    m_label3 = core::NazwanaEtykieta(QStringLiteral("Label3"), this, QStringLiteral("ACTIVE"));
    QFont f = m_label3->font();
    f.setBold(true);
    m_label3->setFont(f);
    m_label3->setAlignment(Qt::AlignCenter);
    // Position 1 lies between the frame and the row of buttons built by the base.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_label3);
    connect(m_zapisz, &QPushButton::clicked, this, link::Polecenie(m_zapisz, [this] { Command13_Click(); }));
}

void diaDryftTermiczny::Form_Load()
{
    // The window takes no input while the opening's exchanges run.
    setEnabled(false);
    {
        // The opening's reads are silent, a missing cell shown as its empty
        // value; the link gone altogether is said in one box.
        link::TikPomiaru otwarcie(link::RegulaUtraty::ZadnaOdpowiedz, true);
        {
            const PauzaWywolujacej pauza(TimerWywolujacej());
            CzytajTabele(true);
            ActiveInactive();
        }
        // Called after the inner block, so the caller's timer is already back as it was when the
        // opening is summed up.
        otwarcie.Zakoncz();
    }
    setEnabled(true);
}

void diaDryftTermiczny::ActiveInactive()
{
    // Judged from the fields on the screen, not from a separate read of the board, so the text
    // describes unsaved edits too.
    const bool aktywne = TabeleAktywne(Pola());
    m_label3->setText(aktywne ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
    const QColor kolor = aktywne ? QColor(0, 128, 0) : QColor(200, 0, 0);
    m_label3->setStyleSheet(QStringLiteral("color: %1;").arg(kolor.name()));
}

void diaDryftTermiczny::Command13_Click()
{
    // A second press during an exchange is dropped, not queued.
    if (m_trwa)
        return;
    // Comes before SprawdzPola because that function stays silent when the temperatures are what
    // is wrong.
    if (!TemperaturyPoprawne(Pola())) {
        MsgBox(kKomunikatStarszy, Przyciski::OK, Ikona::Krytyczna, kTytulStarszy);
        return;
    }
    const auto obszar = SprawdzPola();
    if (!obszar)
        return;
    WynikZapisuDryftu wynik;
    {
        // The caller's reading stays out of the writes.
        const PauzaWywolujacej pauza(TimerWywolujacej());
        // The arguments make this save carry on after a failed cell and read back quietly; no
        // progress is reported.
        wynik = ZapiszTabele(*obszar, false, true, {});
    }
    // Outside the pause, so the caller's measuring is not held up for as long as the message stays
    // open.
    PokazWynikZapisu(wynik);
}

// --- newer window ---------------------------------------------------------------

frmDryftTermiczny::frmDryftTermiczny(QWidget* rodzic)
    : OknoDryftu(QStringLiteral("frmDryftTermiczny"), QStringLiteral("btnSave"), QStringLiteral("btnDefault"),
                 QStringLiteral("frmMultiPoint"), rodzic)
{
    m_flaga = new QCheckBox(QStringLiteral("On/Off Multipoint temperature correction"), this);
    m_flaga->setObjectName(QStringLiteral("cbOnOffTempCorr"));
    // Position 0 puts the check box above the frame.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_flaga);
    // Only a change the user makes writes the flag.
    connect(m_flaga, &QCheckBox::clicked, this, link::Polecenie(m_flaga, [this] { cbOnOffTempCorr_Click(); }));
    connect(m_zapisz, &QPushButton::clicked, this, link::Polecenie(m_zapisz, [this] { btnSave_Click(); }));
}

void frmDryftTermiczny::Form_Load()
{
    setEnabled(false);
    // Needs no board, so the texts are already in place when the first exchange starts.
    UstawTekstyJezyka();
    {
        // The opening's reads: one box when the link is gone, not one per read.
        link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
        // The flag is read first and its box set without writing anything back, since setChecked
        // does not emit clicked.
        CzytajFlageKorekcji();
        UstalDostepSerwisowy();
        CzytajTabele(false);
        otwarcie.Zakoncz();
    }
    // Last because it depends on the flag just read and has to set the enabling after the fields
    // are filled.
    UstalAktywnoscKorekcji();
    setEnabled(true);
}

void frmDryftTermiczny::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmDrTerm_001"));
    m_ramka->setTitle(core::Tekst("frmZS_004"));
    m_flaga->setText(core::Tekst("frmDrTerm_004"));
    for (std::size_t t = 0; t < 2; ++t) {
        m_label2[t]->setText(core::Tekst("TxtCpu_007"));
        m_label8[t]->setText(core::Tekst("frmSIR2_004"));
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i)
            Zlap(int(t), i)->setText(core::Tekst("Txt_Capture"));
    }
    m_domyslne->setText(core::Tekst("Txt_Default"));
    m_zapisz->setText(core::Tekst("Txt_Save"));
}

void frmDryftTermiczny::CzytajFlageKorekcji()
{
    m_trwa = true;
    // The qualifier is required: the member function has the same name and hides the free
    // function, so an unqualified call would mean this very method.
    const auto flaga = compensation::CzytajFlageKorekcji();
    m_trwa = false;
    // A flag that could not be read is shown as off, which leaves the table's fields disabled.
    m_flaga->setChecked(flaga.value_or(false));
}

void frmDryftTermiczny::cbOnOffTempCorr_Click()
{
    // Nothing is written while the window is disabled or another exchange runs, but the enabling
    // below is refreshed in any case.
    if (isEnabled() && !m_trwa) {
        const bool wlaczona = m_flaga->isChecked();
        m_trwa = true;
        const bool zgodna = ZapiszFlageKorekcji(wlaczona);
        m_trwa = false;
        // The box keeps the state the user gave it; only the message tells that the board did not
        // confirm it.
        if (!zgodna)
            MsgBox(core::Tekst("frmDrTerm_010"), Przyciski::OK, Ikona::Krytyczna, core::Tekst("frmDrTerm_003"));
    }
    UstalAktywnoscKorekcji();
}

void frmDryftTermiczny::UstalDostepSerwisowy() { m_flaga->setEnabled(core::stan.gTrybSerwisowy); }

void frmDryftTermiczny::UstalAktywnoscKorekcji()
{
    const bool wl = m_flaga->isChecked();
    // The flag alone opens the fields, but capturing, restoring defaults and saving also need
    // service mode. With the flag on and no service mode, values can be edited on the screen and
    // not written.
    const bool serwis = wl && core::stan.gTrybSerwisowy;
    for (int t = 0; t < 2; ++t) {
        Wzorzec(t)->setEnabled(wl);
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i) {
            Gaz(t, i)->setEnabled(wl);
            Temp(t, i)->setEnabled(wl);
            Uzyj(t, i)->setEnabled(wl);
            Zlap(t, i)->setEnabled(serwis);
        }
    }
    m_zapisz->setEnabled(serwis);
    m_domyslne->setEnabled(serwis);
    // Close stays available in every combination.
    m_command1->setEnabled(true);
}

void frmDryftTermiczny::btnSave_Click()
{
    // Besides a running exchange, this also stops a call that arrives while the window is
    // disabled, as during Form_Load or an earlier save.
    if (m_trwa || !isEnabled())
        return;
    if (!TemperaturyPoprawne(Pola())) {
        MsgBox(core::Tekst("frmDrTerm_002"), Przyciski::OK, Ikona::Krytyczna, core::Tekst("frmDrTerm_003"));
        return;
    }
    // Nothing is paused, waited for or written before every field passed.
    const auto obszar = SprawdzPola();
    if (!obszar)
        return;
    // The cursor and the disabled state are undone further down by hand, not by a scope object, so
    // a return added between would leave the window locked under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    WynikZapisuDryftu wynik;
    {
        const PauzaWywolujacej pauza(TimerWywolujacej());
        // The wait is made only when the caller has a timer, even one that was idle. `m_trwa` is
        // raised for it because no exchange holds the flag yet, and a close has to be postponed
        // here as well.
        if (pauza.istnieje()) {
            m_trwa = true;
            link::Czekaj(TikiPrzedZapisem);
            m_trwa = false;
        }
        // The first cell of each of the six written groups, in the order used for numbering:
        // KomorkaSygnalu(1, 0) is at index 3 and shows "Saving 4/6". Other cells are not found and
        // leave the status text alone.
        const QList<int> postep{KomorkaWzorca(0), KomorkaWzorca(1), KomorkaSygnalu(0, 0),
                                KomorkaSygnalu(1, 0), KomorkaTemperatury(0, 0), KomorkaTemperatury(1, 0)};
        // Unlike the older window, this save stops at the first failed cell and its read-back is
        // not silent. Capturing `postep` by reference is fine because the callback is used only
        // during this call.
        wynik = ZapiszTabele(*obszar, true, false, [&postep](int komorka) {
            if (const qsizetype k = postep.indexOf(komorka); k >= 0)
                link::UstawStatusGlowny(QStringLiteral("Saving %1/6").arg(k + 1));
        });
    }
    // The window and cursor are restored before the result is shown, so the message does not
    // appear under a wait cursor.
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    PokazWynikZapisu(wynik);
}

QWidget* UtworzDiaDryftTermiczny(QWidget* rodzic)
{
    auto* okno = new diaDryftTermiczny(rodzic);
    // Loading follows construction so that the reads find the derived window's widgets and
    // connections complete. The dialog is returned loaded but not shown; with a parent Qt deletes
    // it, otherwise the caller has to.
    okno->Form_Load();
    return okno;
}

QWidget* UtworzFrmDryftTermiczny(QWidget* rodzic)
{
    auto* okno = new frmDryftTermiczny(rodzic);
    // Runs the board reads before returning, so the call lasts as long as they do.
    okno->Form_Load();
    return okno;
}

} // namespace vx::compensation
