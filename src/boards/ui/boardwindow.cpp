/*
 * Runs the common life of a sensor-board window: load, cyclic measuring, commands, dialogs and
 * close. Form_Load reads the module and starts m_timer; each permitted tick then calls the derived
 * window's OdczytCykliczny. The timer, core::stan.gZajety and the m_praca count together decide in
 * UstalAktywnoscWFormie which controls are enabled, so code that changes one of them has to run
 * that rule afterwards. Reads and writes can outlive the window, which is why methods hold a
 * QPointer across them and check it before touching members.
 */
#include "boards/ui/boardwindow.h"

#include "boards/boardwindow.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/mainservices.h"
#include "core/ui/namedcontrols.h"
#include "core/ui/widgetutils.h"
#include "core/ui/windowregistry.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/transport.h"
#include "link/ui/closing.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace vx::boards {

int WspolrzednaOkna(const QString& tekst)
{
    // The limit keeps the cast inside the range of int and the window near the screen: -40 stays
    // -40, while 2000000 becomes 0.
    const auto liczba = core::LiczbaZTekstu(tekst);
    if (!liczba || *liczba < -1e6 || *liczba > 1e6)
        return 0;
    return static_cast<int>(*liczba);
}

QString TekstStatusuGlownego()
{
    return core::StatusOknaGlownego();
}

namespace {

void WlaczCommand4(OknoPlyty* okno, bool wlaczony)
{
    if (auto* b = okno->findChild<QPushButton*>(QStringLiteral("Command4")))
        b->setEnabled(wlaczony);
}

} // namespace

OknoKopii HakiKopiiFabrycznej(OknoPlyty* okno, QProgressBar* pasek, bool* trwa, std::function<void()> czytajPlyte)
{
    OknoKopii haki;
    // The hooks may be called after the window is gone, so they hold guarded pointers and do
    // nothing once these are null.
    const QPointer<OknoPlyty> o(okno);
    const QPointer<QProgressBar> p(pasek);
    haki.ustalAktywnosc = [o] {
        if (o)
            o->UstalAktywnoscWFormie();
    };
    haki.postep = [p](int k) {
        if (p)
            p->setValue(k);
    };
    // `trwa` is a plain pointer, written only after both guarded pointers pass. The flag behind it
    // must therefore live at least as long as the window and the bar.
    haki.poczatekPracy = [o, p, trwa](int maksimum) {
        if (!o || !p)
            return;
        *trwa = true;
        p->setRange(0, maksimum);
        p->setVisible(true);
        WlaczCommand4(o, false);
    };
    haki.koniecPracy = [o, p, trwa] {
        if (!o || !p)
            return;
        *trwa = false;
        // The flag is lowered first, so an override of UstalAktywnoscWFormie that looks at it sees
        // the work as ended.
        p->setVisible(false);
        WlaczCommand4(o, true);
        o->UstalAktywnoscWFormie();
    };
    haki.czytajPlyte = [o, czytaj = std::move(czytajPlyte)] {
        if (o && czytaj)
            czytaj();
    };
    return haki;
}

// Works on the window's own m_praca, the count that pracuje() and the enable rule read. Being a
// count and not a flag, it lets guards overlap: the commands come back when the last one ends.
OknoPlyty::Praca::Praca(OknoPlyty* okno)
    : LicznikPracy(okno, okno->m_praca, [okno] { okno->UstalAktywnoscWFormie(); })
{
}

OknoPlyty::OknoPlyty(const QString& nazwaOkna, QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(nazwaOkna);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTikPomiaru);
    connect(m_timer, &QTimer::timeout, this, &OknoPlyty::Timer1_Timer);
    // Esc presses Command4 while it is the cancel button.
    m_esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc acts only while the focus is in this window or its children, so another open board
    // window does not react to it.
    m_esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_esc, &QShortcut::activated, this, [this] {
        if (!m_command4Anuluj)
            return;
        if (auto* b = findChild<QPushButton*>(QStringLiteral("Command4")); b && b->isEnabled())
            b->click();
    });
}

OknoPlyty::~OknoPlyty()
{
    // Cleared only when it still points here; another window may have put itself there since.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

// Calls the derived window's overrides, which a call from the base constructor could not reach.
// The module is read before the timer starts, so the first read meets no tick, and gZajety is set
// before the enable rule evaluates it.
void OknoPlyty::Form_Load()
{
    UstawTekstyJezyka();
    CzytajDaneModulu();
    core::stan.gZajety = true;
    m_timer->start();
    Odswiez();
    UstalAktywnoscWFormie();
}

void OknoPlyty::Timer1_Timer()
{
    // A skipped tick is not made up for; the timer simply tries again after kTikPomiaru, 2000 ms.
    if (m_obcaPlyta || !OdczytDozwolony(pracuje(), link::OdczytMusiCzekac()))
        return;
    // Makes pracuje() true for the length of the reading, which holds back both a further tick and
    // the close.
    m_odczyt = true;
    const QPointer<OknoPlyty> okno(this);
    link::TikPomiaru tik;
    OdczytCykliczny();
    if (okno) {
        m_odczyt = false;
        // Stopped while the reading still held the link (its closing delay
        // included): the commands the stop could not turn on come on now.
        if (!m_timer->isActive())
            UstalAktywnoscWFormie();
    }
    // `tik` is a local, so the tick is ended properly even when the reading outlived the window.
    tik.Zakoncz();
}

void OknoPlyty::ZatrzymajPomiar()
{
    m_timer->stop();
    Zajety(false);
}

// The link and UstawObcaPlyte may ask for a stop when measuring is already off; the check keeps
// ZatrzymajPomiar from running then.
void OknoPlyty::ZatrzymajGdyMierzy()
{
    if (m_timer->isActive())
        ZatrzymajPomiar();
}

void OknoPlyty::UstawObcaPlyte(bool obca)
{
    m_obcaPlyta = obca;
    if (obca)
        ZatrzymajGdyMierzy();
    // Must come after the stop: ZatrzymajPomiar ends in the enable rule, which would switch
    // commands on again. When the right board is back, the rule runs last and sets the controls to
    // suit the present state.
    core::WylaczOproczZamkniecia(this, findChild<QWidget*>(QStringLiteral("Command1")), obca);
    if (!obca)
        UstalAktywnoscWFormie();
}

void OknoPlyty::Command4_Click()
{
    // Taken once, before the timer changes, so that the timer and gZajety get the same new state.
    // Stopping is possible at any time; only starting depends on the board.
    const bool wlacz = !m_timer->isActive();
    // Another board at the slot: nothing of this window's reading applies to it.
    if (wlacz && m_obcaPlyta)
        return;
    if (wlacz)
        m_timer->start();
    else
        m_timer->stop();
    core::stan.gZajety = wlacz;
    Odswiez();
    UstalAktywnoscWFormie();
}

void OknoPlyty::Command7_Click()
{
    if (!m_obcaPlyta)
        CzytajDaneModulu();
}

void OknoPlyty::Command1_Click() { core::ZamknijOkno(this); }

QString OknoPlyty::PodpisCommand4(bool zajety) const
{
    return zajety ? QStringLiteral("Stop") : QStringLiteral("Measurements");
}

void OknoPlyty::UstalAktywnoscWFormie()
{
    // A handler of this window waiting for its replies keeps the commands off
    // whatever the flag says: a second exchange would only be refused.
    const AktywnoscOkna a = RegulaAktywnosci(m_timer->isActive(), core::stan.gZajety);
    // With one guard alive m_praca is 1 and the commands stay off even if the rule would allow
    // them. The reading boxes do not depend on the count.
    const bool polecenia = a.polecenia && m_praca == 0;
    for (const QString& n : m_odczyty)
        if (auto* w = findChild<QWidget*>(n))
            w->setEnabled(a.odczyty);
    for (const QString& n : m_polecenia)
        if (auto* w = findChild<QWidget*>(n))
            w->setEnabled(polecenia);
    // Remembered for the Esc shortcut, which presses Command4 only while this is true.
    m_command4Anuluj = a.command4Anuluj;
    if (auto* b = findChild<QPushButton*>(QStringLiteral("Command4"))) {
        b->setText(PodpisCommand4(a.command4Stop));
        b->setDefault(false);
    }
}

bool OknoPlyty::OtworzDialog(const QString& dialog, const QString& polecenie)
{
    // Checked first, so an unknown dialog name leaves gNazwaFormyWywolujacej as it was.
    if (!core::OtwieraczOknaDla(dialog))
        return false;
    // Has to be set before the dialog is created, because a dialog may read it while loading, as
    // FrmAVRTimeIR does for its list lengths.
    core::stan.gNazwaFormyWywolujacej = objectName();
    return core::OtworzDialogPrzyPracy<Praca>(this, dialog, polecenie);
}

void OknoPlyty::UstawKontrolkiReguly(const QStringList& odczyty, const QStringList& polecenia)
{
    m_odczyty = odczyty;
    m_polecenia = polecenia;
}

void OknoPlyty::PodlaczPolecenia()
{
    // Stop must not queue behind the very reading it is meant to end; Command7 does read the board
    // and so goes through link::Polecenie.
    PodlaczPrzyciskBezLacza(QStringLiteral("Command4"), [this] { Command4_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command7"), [this] { Command7_Click(); });
    PodlaczPrzyciskBezLacza(QStringLiteral("Command1"), [this] { Command1_Click(); });
}

void OknoPlyty::PodlaczPrzycisk(const QString& przycisk, std::function<void()> akcja)
{
    // A name without a button connects nothing and reports nothing, so the controls must exist
    // before this is called.
    if (auto* b = findChild<QAbstractButton*>(przycisk))
        connect(b, &QAbstractButton::clicked, this, link::Polecenie(b, std::move(akcja)));
}

void OknoPlyty::PodlaczPrzyciskBezLacza(const QString& przycisk, std::function<void()> akcja)
{
    if (auto* b = findChild<QAbstractButton*>(przycisk))
        connect(b, &QAbstractButton::clicked, this, [akcja = std::move(akcja)] { akcja(); });
}

void OknoPlyty::PodlaczDialog(const QString& przycisk, const QString& dialog, std::function<void()> potem)
{
    PodlaczPrzycisk(przycisk, [this, przycisk, dialog, potem = std::move(potem)] {
        const QPointer<OknoPlyty> okno(this);
        // The window may be deleted while its dialog is open; `potem` is then left out.
        if (OtworzDialog(dialog, przycisk) && okno && potem)
            potem();
    });
}

void OknoPlyty::Ustaw(const QString& nazwa, const QString& tekst) { core::UstawTekstKontrolki(this, nazwa, tekst); }

QString OknoPlyty::TekstPola(const QString& nazwa) const
{
    // A missing control and an empty one both give an empty text.
    return core::TekstKontrolki(this, nazwa).value_or(QString());
}

void OknoPlyty::Odswiez() { link::OdswiezGlowne(); }

void OknoPlyty::Status(const QString& tekst) { link::UstawStatusGlowny(tekst); }

void OknoPlyty::Zajety(bool zajety)
{
    core::stan.gZajety = zajety;
    Odswiez();
    UstalAktywnoscWFormie();
}

// An empty result means success, but also that the window was deleted meanwhile, so a caller must
// check its window before using it again.
QString OknoPlyty::ZapiszStanKanalu(const std::function<bool()>& zapis)
{
    const QPointer<OknoPlyty> okno(this);
    bool ok = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        Zajety(true);
        ok = zapis();
        // Fetched inside the block, because `cicha` and its collected errors end with it.
        bledy = cicha.bledy();
    }
    if (!okno)
        return QString();
    // CzytajDaneModulu is entered with gZajety still up; only the failure path lowers it here.
    if (ok) {
        CzytajDaneModulu();
        return QString();
    }
    Zajety(false);
    QString tekst = core::Tekst("frmSMul_018");
    link::DodajBledyLacza(tekst, bledy);
    return tekst;
}

void OknoPlyty::KopiujKanalPoZmianie(KopiaFabryczna kopia, int kanal, const QString& bladZmiany)
{
    const QPointer<OknoPlyty> okno(this);
    WynikKopii wynik;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        wynik = kopia.KopiujKanal(kanal, false);
    }
    if (!okno)
        return;
    // With both texts present a blank line parts them. The title is TxtMsg_143 when only the copy
    // failed and frmSMul_017 whenever the switch did.
    QString tekst = bladZmiany;
    if (KopiaNieudana(wynik))
        tekst += (tekst.isEmpty() ? QString() : QStringLiteral("\n\n")) + TekstNieudanejKopii(wynik);
    if (!tekst.isEmpty())
        core::MsgBox(tekst, core::Przyciski::OK, core::Ikona::Krytyczna,
                     bladZmiany.isEmpty() ? core::Tekst("TxtMsg_143") : core::Tekst("frmSMul_017"));
}

QWidget* OknoPlyty::Ramka() { return core::RamkaOkna(this); }

void OknoPlyty::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The stored position belongs to the frame the user sees.
    if (!m_polozenie) {
        // Done on the first show only, so a window hidden and shown again stays where the user
        // moved it.
        m_polozenie = true;
        Ramka()->move(WspolrzednaOkna(core::PolozenieOkna(objectName(), QStringLiteral("Left")).Value()),
                      WspolrzednaOkna(core::PolozenieOkna(objectName(), QStringLiteral("Top")).Value()));
    }
}

void OknoPlyty::closeEvent(QCloseEvent* zdarzenie)
{
    // An exchange of this window waits for its reply (or its dialog is open):
    // closing now would pull the window from under the waiting code, so the
    // close waits for that exchange to end.
    if (!link::ZamknijGdyWolne(this, zdarzenie, pracuje()))
        return;
    m_timer->stop();
    // Set directly and not through Zajety, so that the main window and the controls are refreshed
    // once, after Form_Unload has done its steps.
    core::stan.gZajety = false;
    Form_Unload();
    UstalAktywnoscWFormie();
    Odswiez();
    // Saved from the same frame that showEvent moves; mixing frame and inner window would shift
    // the position at each opening.
    const QPoint p = Ramka()->pos();
    core::PolozenieOkna(objectName(), QStringLiteral("Left")).SetValue(QString::number(p.x()));
    core::PolozenieOkna(objectName(), QStringLiteral("Top")).SetValue(QString::number(p.y()));
    QWidget::closeEvent(zdarzenie);
}

} // namespace vx::boards
