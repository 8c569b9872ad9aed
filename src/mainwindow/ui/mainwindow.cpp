/*
 * Builds the main window, mirrors the shared state on it and turns menu and button clicks into
 * orders to the analyzer or into other windows. The constructor installs the transport and builds
 * the widgets; Form_Load then picks the language, sets the captions and does the first refresh.
 * The state itself lives in core::stan and link::stan, and OdswiezOknoGlowne computes a view from
 * it and writes that to the widgets. Handlers open other windows by name through PokazOkno, some
 * after a guard or an address check. Commands that would close or change the port refuse while an
 * exchange is waiting, and so does closing the window.
 */
#include "mainwindow/ui/mainwindow.h"

#include "core/commandline.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/ui/mainservices.h"
#include "core/ui/passworddialog.h"
#include "core/ui/widgetutils.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/serialport.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/refresh.h"
#include "config/state.h"
#include "mainwindow/state.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vx::mainwindow {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;
using core::Tekst;
using core::CzytnikPaliw;
using core::CzytnikPaliwOkna;
using core::KontekstOtwarcia;
using core::OtwieraczOkna;
using core::OtwieraczOknaDla;
using core::Pokazanie;

namespace {
// Set by the constructor and cleared by the destructor only if it still points at the window being
// destroyed, so a window created later keeps its entry. The free functions at the end reach the
// window through it.
MDIForm1* gInstancja = nullptr;

// Side panel width: 2805 twips at the least.
constexpr int kSzerokoscPanelu = 187;

// Makes a coloured strip with a bold centred label and returns the frame, owned by `rodzic`. The
// label comes back through `etykieta` only for a caller that has to change its text later, as with
// Label3; the other strips keep the text given here.
QFrame* Pasek(QWidget* rodzic, const char* nazwa, const char* nazwaEtykiety, const QString& tekst, const QColor& kolor,
              QLabel** etykieta = nullptr)
{
    auto* pasek = new QFrame(rodzic);
    pasek->setObjectName(QString::fromLatin1(nazwa));
    // Without this a plain child frame would not paint the Window colour set in the palette below.
    pasek->setAutoFillBackground(true);
    QPalette p = pasek->palette();
    p.setColor(QPalette::Window, kolor);
    p.setColor(QPalette::WindowText, Qt::black);
    pasek->setPalette(p);
    auto* e = new QLabel(tekst, pasek);
    e->setObjectName(QString::fromLatin1(nazwaEtykiety));
    e->setAlignment(Qt::AlignCenter);
    e->setWordWrap(true);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    auto* uklad = new QVBoxLayout(pasek);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addWidget(e);
    if (etykieta)
        *etykieta = e;
    return pasek;
}

// Sets the font only when the weight really changes. Option1_Click runs this over the slot buttons
// on each refresh, and a needless setFont would trigger layout work each time.
void Pogrub(QWidget* w, bool pogrubiony)
{
    QFont f = w->font();
    if (f.bold() != pogrubiony) {
        f.setBold(pogrubiony);
        w->setFont(f);
    }
}
} // namespace

// Order matters here: the port must be chosen before the transport takes it, and the transport is
// installed as the current one before the widgets are built. A port passed in stays the caller's;
// one made here is held by m_wlasnyPort, which is declared before m_lacze and so is destroyed
// after it.
MDIForm1::MDIForm1(link::Port* port, int tikOdpowiedziMs, int tikCzekaniaMs, QWidget* rodzic)
    : QMainWindow(rodzic), m_port(port)
{
    setObjectName(QStringLiteral("MDIForm1"));
    if (!m_port) {
        m_wlasnyPort = std::make_unique<link::PortSzeregowy>();
        m_port = m_wlasnyPort.get();
    }
    m_lacze = std::make_unique<link::Lacze>(m_port, this, tikOdpowiedziMs, tikCzekaniaMs);
    // UstawLacze hands back the transport that was current until now; the destructor puts it back.
    m_poprzednieLacze = link::UstawLacze(m_lacze.get());
    gInstancja = this;
    // The three callbacks reach m_status and m_text1, which are still null here and get their
    // widgets in Zbuduj, so none of them may be called before Zbuduj has finished.
    core::UstawUslugiOknaGlownego(this, {[this] { return TekstStatusu(); },
                                         [this](const QString& tekst) { m_text1->setText(tekst); },
                                         [this] { return m_text1->text(); }});
    zapytajOHaslo = [](QWidget* rodzic_) { return core::frmPassword::Pokaz(rodzic_); };
    Zbuduj();
}

// While the child windows are deleted, the transport, the port and the registered services are all
// still in place for them. The loop runs over the list that subWindowList returned by value, so
// deleting the windows does not disturb it.
MDIForm1::~MDIForm1()
{
    // Child windows go first: their unload steps may still talk to the analyzer.
    if (m_obszar)
        for (QMdiSubWindow* s : m_obszar->subWindowList())
            delete s;
    // The override cursor is a stack shared by the whole application; a wait cursor left on it
    // would outlive this window.
    while (m_kursory > 0)
        KursorOczekiwania(false);
    // Restored only if this window's transport is still the current one; a transport installed
    // after it is left alone.
    if (&link::BiezaceLacze() == m_lacze.get())
        link::UstawLacze(m_poprzednieLacze);
    core::UsunUslugiOknaGlownego(this);
    if (gInstancja == this)
        gInstancja = nullptr;
}

MDIForm1* MDIForm1::Instancja() { return gInstancja; }

// A null `menu` puts the action straight on the menu bar, as a command without a drop-down. The
// handler is called through a lambda without parameters, which drops the checked flag that
// triggered carries.
QAction* MDIForm1::Akcja(QMenu* menu, const char* nazwa, const QString& tekst, void (MDIForm1::*obsluga)())
{
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(nazwa));
    if (menu)
        menu->addAction(a);
    else
        menuBar()->addAction(a);
    connect(a, &QAction::triggered, this, [this, obsluga] { (this->*obsluga)(); });
    return a;
}

void MDIForm1::Zbuduj()
{
    // The size when no primary screen is known, and the lower limit otherwise, since expandedTo
    // takes the larger value in each direction. An available area of 1920x1040 gives 1728x936; one
    // of 1024x768 would give about 922x691, so 1024x720 stays.
    resize(1024, 720);
    // The board windows with the module list beside them need more than
    // 1024 px: a larger screen gives them its room.
    if (const QScreen* ekran = QGuiApplication::primaryScreen())
        resize(size().expandedTo(ekran->availableGeometry().size() * 0.9));

    // Menus, in the order of the menu bar.
    m_mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFile->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    m_mnuReconnect = Akcja(m_mnuFile, "mnuReconnect", QStringLiteral("&Restart transmission"),
                           &MDIForm1::mnuReconnect_Click);
    m_mnuReconnect->setShortcut(QKeySequence(Qt::Key_F8));
    m_mnuPort = Akcja(m_mnuFile, "mnuPort", QStringLiteral("&Nastawy"), &MDIForm1::mnuPort_Click);
    m_mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuEmpty1"));
    m_mnuMode = Akcja(m_mnuFile, "mnuMode", QStringLiteral("&Service mode"), &MDIForm1::mnuMode_Click);
    // Qt flips the tick itself on each click, before mnuMode_Click has decided anything. The
    // refresh at the end of that handler sets the tick from the computed view again, so a
    // cancelled password does not leave it on.
    m_mnuMode->setCheckable(true);
    m_mnuMode->setShortcut(QKeySequence(Qt::Key_F6));
    m_mnuRestoreFactory = Akcja(m_mnuFile, "mnuRestoreFactory", QStringLiteral("Restore factory settings"),
                                &MDIForm1::mnuRestoreFactory_Click);
    m_mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuEmpty2"));
    m_mnuQuit = Akcja(m_mnuFile, "mnuQuit", QStringLiteral("&Quit"), &MDIForm1::mnuQuit_Click);
    m_mnuQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_mnuKalibracja = Akcja(nullptr, "mnuKalibracja", QStringLiteral("&Module calibration"),
                            &MDIForm1::mnuKalibracja_Click);
    m_mnuSensIRAll = Akcja(nullptr, "mnuSensIRAll", QStringLiteral("&Results"), &MDIForm1::mnuSensIRAll_Click);
    m_mnuScreens = Akcja(nullptr, "mnuScreens", QStringLiteral("&Screens"), &MDIForm1::mnuScreens_Click);
    m_mnuPrintOuts = Akcja(nullptr, "mnuPrintOuts", QStringLiteral("&Printout"), &MDIForm1::mnuPrintOuts_Click);
    m_mnuFuels = Akcja(nullptr, "mnuFuels", QStringLiteral("&Fuels"), &MDIForm1::mnuFuels_Click);

    m_mnuMMCReport = menuBar()->addMenu(QStringLiteral("&MMCReport"));
    m_mnuMMCReport->setObjectName(QStringLiteral("mnuMMCReport"));
    m_mnuMMCReport->menuAction()->setObjectName(QStringLiteral("mnuMMCReport"));
    m_mnuFlow = Akcja(m_mnuMMCReport, "mnuFlow", QStringLiteral("Flow"), &MDIForm1::mnuFlow_Click);
    m_mnuConvertReport = Akcja(m_mnuMMCReport, "mnuConvertReport", QStringLiteral("Converting report"),
                               &MDIForm1::mnuConvertReport_Click);
    m_command3 = Akcja(m_mnuMMCReport, "Command3", QStringLiteral("Test"), &MDIForm1::Command3_Click);

    m_mnuFlashEE = Akcja(nullptr, "mnuFlashEE", QStringLiteral("Flas&h EE "), &MDIForm1::mnuFlashEE_Click);

    m_mnuDebug = menuBar()->addMenu(QStringLiteral("Debug"));
    m_mnuDebug->setObjectName(QStringLiteral("mnuDebug"));
    m_mnuDebug->menuAction()->setObjectName(QStringLiteral("mnuDebug"));
    Akcja(m_mnuDebug, "mnuRX", QStringLiteral("RX"), &MDIForm1::mnuRX_Click);
    Akcja(m_mnuDebug, "mnuRaportROM", QStringLiteral("Memory read"), &MDIForm1::mnuRaportROM_Click);
    Akcja(m_mnuDebug, "mnuZwolnij", QStringLiteral("Zwolnij port"), &MDIForm1::Command1_Click);

    m_mnuO = Akcja(nullptr, "mnuO", QStringLiteral("&O..."), &MDIForm1::mnuO_Click);
    Akcja(nullptr, "xxx", QStringLiteral("xxx"), &MDIForm1::xxx_Click);

    auto* srodek = new QWidget(this);
    auto* pion = new QVBoxLayout(srodek);
    pion->setContentsMargins(0, 0, 0, 0);
    pion->setSpacing(0);

    // Service panel along the top edge.
    m_picture3 = new QFrame(srodek);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->setFrameShape(QFrame::StyledPanel);
    auto* serwis = new QHBoxLayout(m_picture3);
    serwis->setContentsMargins(4, 2, 4, 2);
    m_command1 = new QPushButton(QStringLiteral("Release port"), m_picture3);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command6 = new QPushButton(QStringLiteral("Reserved"), m_picture3);
    m_command6->setObjectName(QStringLiteral("Command6"));
    auto* label1 = new QLabel(QStringLiteral("OUT"), m_picture3);
    label1->setObjectName(QStringLiteral("Label1"));
    m_text2 = new QLineEdit(QStringLiteral("0"), m_picture3);
    m_text2->setObjectName(QStringLiteral("Text2"));
    auto* label2 = new QLabel(QStringLiteral("IN"), m_picture3);
    label2->setObjectName(QStringLiteral("Label2"));
    m_text1 = new QLineEdit(m_picture3);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_lblWersja = new QLabel(m_picture3);
    m_lblWersja->setObjectName(QStringLiteral("lblWersja"));
    Pogrub(m_lblWersja, true);
    for (QWidget* w : {static_cast<QWidget*>(m_command1), static_cast<QWidget*>(m_command6),
                       static_cast<QWidget*>(label1), static_cast<QWidget*>(m_text2), static_cast<QWidget*>(label2),
                       static_cast<QWidget*>(m_text1)})
        serwis->addWidget(w);
    serwis->addSpacing(16);
    serwis->addWidget(m_lblWersja);
    serwis->addStretch();
    connect(m_command1, &QPushButton::clicked, this, &MDIForm1::Command1_Click);
    connect(m_command6, &QPushButton::clicked, this, &MDIForm1::Command6_Click);
    pion->addWidget(m_picture3);

    auto* poziom = new QHBoxLayout;
    poziom->setContentsMargins(0, 0, 0, 0);
    poziom->setSpacing(0);
    pion->addLayout(poziom, 1);

    // Side panel along the left edge.
    m_picture1 = new QWidget(srodek);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    // At least the usual width; wider when a slot caption needs it, so no
    // module name or version is cut.
    m_picture1->setMinimumWidth(kSzerokoscPanelu);
    m_picture1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* bok = new QVBoxLayout(m_picture1);
    bok->setContentsMargins(6, 6, 6, 6);
    m_label4 = new QLabel(m_picture1);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setWordWrap(true);
    Pogrub(m_label4, true);
    bok->addWidget(m_label4);

    auto* frame1 = new QGroupBox(m_picture1);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* sloty = new QVBoxLayout(frame1);
    m_grupa = new QButtonGroup(this);
    // At most one slot can be checked, and a click cannot uncheck the checked one; ZaznaczonySlot
    // relies on the first of these.
    m_grupa->setExclusive(true);
    // The list gives the order on screen, while the slot number serves as the button's id and as
    // its index in m_option1. Slots not in the list keep a null pointer there, so code that walks
    // the whole array has to test for it.
    for (const int i : kKolejnoscSlotow) {
        auto* b = new QRadioButton(frame1);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Visibility is settled once, here; the refresh changes only the caption and the enabled
        // state of a slot.
        b->setVisible(PrzyciskWidoczny(i));
        m_grupa->addButton(b, i);
        sloty->addWidget(b);
        m_option1[static_cast<std::size_t>(i)] = b;
        // A change of selection emits toggled twice, from the button going off and from the one
        // going on. Option1_Click redoes all buttons, so the order of the two does not matter.
        connect(b, &QRadioButton::toggled, this, &MDIForm1::Option1_Click);
    }
    bok->addWidget(frame1);

    m_picture2 = Pasek(m_picture1, "Picture2", "Label5", QStringLiteral("ONLINE"), QColor(0, 192, 0));
    m_picture4 = Pasek(m_picture1, "Picture4", "Label6", QStringLiteral("RECORDING"), QColor(255, 0, 255));
    m_picture6 = Pasek(m_picture1, "Picture6", "Label3", QString(), QColor(255, 192, 192), &m_label3);
    bok->addWidget(m_picture2);
    bok->addWidget(m_picture4);
    bok->addWidget(m_picture6);
    bok->addStretch();
    poziom->addWidget(m_picture1);

    m_obszar = new QMdiArea(srodek);
    m_obszar->setObjectName(QStringLiteral("ObszarMDI"));
    poziom->addWidget(m_obszar, 1);
    setCentralWidget(srodek);

    // One plain text; a permanent label, so menu hints never wipe it.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_status, 1);
}

// Each step feeds the next: the command line and the language code are read before the dictionary
// is chosen, the captions come from that dictionary, and the refresh runs last because it writes
// the title and Label4 over the ones the captions set.
void MDIForm1::Form_Load(const QString& liniaKomend)
{
    core::CzytajLinieKomend(liniaKomend);
    core::CzytajKodJezyka();
    // A stored language whose file is missing or broken starts the program
    // in English, so the captions and the settings dialog are there to pick
    // another one.
    core::PrzelaczJezyk(core::stan.gKodJezyka, QStringLiteral("gb"));
    PodstawTekstyMDI();
    OdswiezOknoGlowne();
}

// Call this once the port of this run is already in gPortCOM, since that value is copied as the
// temporary one. `zapisany` is the stored port, such as CzytajUstawieniaStartu returns.
// ZapiszUstawienia later compares against both.
void MDIForm1::UstawPortTymczasowy(const QString& zapisany)
{
    m_portZapisany = zapisany;
    m_portTymczasowy = core::stan.gPortCOM;
}

// The range check comes before the cast to an unsigned index. The result can be null for a valid
// number too, when that slot has no button, so callers test it.
QRadioButton* MDIForm1::Option1(int indeks) const
{
    if (indeks < 0 || indeks >= link::kLiczbaAdresow)
        return nullptr;
    return m_option1[static_cast<std::size_t>(indeks)];
}

QString MDIForm1::TekstStatusu() const { return m_status->text(); }

// Returns kBrakSlotu when nothing is checked, which is the case until the first selection is made.
int MDIForm1::ZaznaczonySlot() const
{
    int zaznaczony = kBrakSlotu;
    for (const int i : kKolejnoscSlotow)
        if (m_option1[static_cast<std::size_t>(i)]->isChecked())
            zaznaczony = i;
    return zaznaczony;
}

void MDIForm1::ZaznaczSlot(int indeks)
{
    // An open board window keeps the slot it was opened for.
    if (link::stan.gSlotOkna != link::kBrakAdresu && MaPrzycisk(link::stan.gSlotOkna))
        indeks = link::stan.gSlotOkna;
    // A number without a button leaves the present selection as it is.
    if (QRadioButton* b = Option1(indeks))
        b->setChecked(true);
    // Called directly as well, because setChecked on a button that is already checked emits no
    // toggled signal, and the bold mark would then not be renewed.
    Option1_Click();
}

void MDIForm1::OdswiezOknoGlowne()
{
    // The selection on screen goes in with the globals and comes back as w.zaznaczony, so the view
    // can keep the user's choice or replace it. Nothing below decides anything; a new rule about
    // what is enabled or visible belongs in ObliczWidok.
    const WidokOkna w = ObliczWidok(WejscieZGlobali(ZaznaczonySlot()));
    setWindowTitle(w.tytul);
    m_label4->setText(w.label4);
    for (const int i : kKolejnoscSlotow) {
        QRadioButton* b = m_option1[static_cast<std::size_t>(i)];
        const WidokSlotu& s = w.sloty[static_cast<std::size_t>(i)];
        b->setText(s.opis);
        b->setEnabled(s.wlaczony);
    }
    m_picture2->setVisible(w.picture2);
    m_picture4->setVisible(w.picture4);
    m_picture6->setVisible(w.picture6);
    m_picture3->setVisible(w.picture3);
    m_command1->setEnabled(w.command1Wlaczony);
    m_command6->setEnabled(w.command6Wlaczony);
    m_mnuKalibracja->setEnabled(w.mnuKalibracjaWlaczone);
    m_mnuFlashEE->setEnabled(w.mnuFlashEEWlaczone);
    m_mnuSensIRAll->setEnabled(w.mnuSensIRAllWlaczone);
    m_mnuScreens->setEnabled(w.mnuScreensWlaczone);
    m_mnuPrintOuts->setEnabled(w.mnuPrintOutsWlaczone);
    m_mnuPrintOuts->setVisible(w.mnuPrintOutsWidoczne);
    // Hiding a menu's title in the bar goes through its action; setVisible on the QMenu itself
    // would act on the pop-up.
    m_mnuDebug->menuAction()->setVisible(w.mnuDebugWidoczne);
    m_mnuMode->setChecked(w.mnuModeZaznaczone);
    m_mnuFlashEE->setVisible(w.mnuFlashEEWidoczne);
    m_mnuRestoreFactory->setVisible(w.mnuRestoreFactoryWidoczne);
    ZaznaczSlot(w.zaznaczony);
    // Each refresh rewrites the status text, so a text from UstawTekstStatusu lasts only until the
    // next one.
    m_status->setText(w.status);
}

void MDIForm1::UstawTekstStatusu(const QString& tekst) { m_status->setText(tekst); }

bool MDIForm1::SlotZaznaczony(int indeks) const
{
    // A slot without a button, or a number out of range, counts as not selected.
    const QRadioButton* b = Option1(indeks);
    return b && b->isChecked();
}

void MDIForm1::Beep() { QApplication::beep(); }

// Counts this window's own entries on the application's cursor stack. Calls nest: on, on, off
// leaves the count at 1 and the wait cursor showing. An extra off at 0 is ignored, so it cannot
// remove a cursor that other code has set.
void MDIForm1::KursorOczekiwania(bool wlaczony)
{
    if (wlaczony) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_kursory;
    } else if (m_kursory > 0) {
        QGuiApplication::restoreOverrideCursor();
        --m_kursory;
    }
}

void MDIForm1::PokazPortWStatusie()
{
    core::stan.gZajety = false;
    OdswiezOknoGlowne();
    // Has to follow the refresh, which would overwrite it with the computed status.
    m_status->setText(link::TekstPortu(core::stan.gPortCOM));
}

// Rewrites the captions after a change of language, service mode or maker word. The slot captions,
// the status and the enabled states are not touched, so callers in this class run
// OdswiezOknoGlowne after it.
void MDIForm1::PodstawTekstyMDI()
{
    const TekstyOkna t = ObliczTeksty(core::stan.gTrybSerwisowy, core::stan.gFirma);
    setWindowTitle(t.tytul);
    m_label4->setText(t.label4);
    m_label3->setText(t.label3);
    m_mnuReconnect->setText(t.mnuReconnect);
    m_mnuFile->setTitle(t.mnuFile);
    m_mnuPort->setText(t.mnuPort);
    m_mnuMode->setText(t.mnuMode);
    m_mnuQuit->setText(t.mnuQuit);
    m_mnuKalibracja->setText(t.mnuKalibracja);
    m_mnuScreens->setText(t.mnuScreens);
    m_mnuPrintOuts->setText(t.mnuPrintOuts);
    m_mnuSensIRAll->setText(t.mnuSensIRAll);
    m_mnuFlashEE->setText(t.mnuFlashEE);
    m_mnuO->setText(t.mnuO);
    m_mnuFuels->setText(t.mnuFuels);
    m_mnuMMCReport->setTitle(t.mnuMMCReport);
    m_mnuFlow->setText(t.mnuFlow);
    m_mnuConvertReport->setText(t.mnuConvertReport);
}

// Goes by the state of all buttons rather than by the one clicked, so it gives the right marks
// whether a signal, ZaznaczSlot or other code calls it.
void MDIForm1::Option1_Click()
{
    for (QRadioButton* b : m_option1)
        if (b)
            Pogrub(b, b->isChecked());
}

// --- windows ---------------------------------------------------------------

bool MDIForm1::PokazOkno(const QString& nazwa, Pokazanie jak, const QString& polecenie)
{
    // The registry gives an empty opener for a name nobody has registered. The handlers here
    // ignore the false that follows, so for them such a command just shows no window.
    const OtwieraczOkna otwieracz = OtwieraczOknaDla(nazwa);
    if (!otwieracz)
        return false;
    otwieracz(KontekstOtwarcia{this, m_obszar, jak, polecenie});
    return true;
}

bool MDIForm1::StrazBlokuje(const QString& kluczKomunikatu)
{
    // Straz gets the test for a loaded window as a function and returns a refusal, or nothing when
    // the way is free. `kluczKomunikatu` picks the message, so an opener can name its own.
    const auto odmowa = Straz([](const QString& nazwa) { return core::FormaZaladowana(nazwa); }, kluczKomunikatu);
    if (!odmowa)
        return false;
    PokazOdmowe(*odmowa);
    return true;
}

void MDIForm1::PokazOdmowe(const Odmowa& odmowa)
{
    if (odmowa.beep)
        Beep();
    QString tytul = odmowa.tytulStaly;
    // A fixed title wins over a dictionary key; with neither, the box gets an empty title.
    if (tytul.isEmpty() && !odmowa.kluczTytulu.isEmpty())
        tytul = Tekst(odmowa.kluczTytulu);
    MsgBox(Tekst(odmowa.kluczTekstu), Przyciski::OK, odmowa.ikona, tytul);
}

// --- commands --------------------------------------------------------------

void MDIForm1::mnuKalibracja_Click()
{
    const bool tryb = core::stan.gTrybSerwisowy;
    // The module address is looked up only in service mode. Otherwise 0 goes in, whatever slot is
    // selected.
    const DecyzjaKalibracji d = RozstrzygnijKalibracje(tryb, tryb ? link::AdresModulu() : 0, link::stan.gModuly);
    // Selected before the switch, because the openers called from it ask for the module address
    // afresh.
    if (d.zaznaczSlot0)
        ZaznaczSlot(0);
    switch (d.rodzaj) {
    case DecyzjaKalibracji::Rodzaj::NastawyCPU:
        OtworzNastawyCPU();
        break;
    case DecyzjaKalibracji::Rodzaj::Odmowa:
        // `odmowa` is dereferenced without a test, so a decision of this kind must carry one.
        PokazOdmowe(*d.odmowa);
        break;
    case DecyzjaKalibracji::Rodzaj::Otworz:
        OtworzForme(d.otwieracz);
        break;
    case DecyzjaKalibracji::Rodzaj::Nic:
        break;
    }
}

// The guard comes first, so an open guarded window is reported before the address is even looked
// at; only then can the address itself be refused.
void MDIForm1::OtworzNastawyCPU()
{
    if (StrazBlokuje())
        return;
    if (const auto odmowa = OdmowaNastawCPU(link::AdresModulu())) {
        PokazOdmowe(*odmowa);
        return;
    }
    PokazOkno(QStringLiteral("frmNastawyCPU"), Pokazanie::Modalne, QStringLiteral("mnuKalibracja"));
}

// Runs from cheap checks to real traffic: the table row and the guard, then the address, then the
// module check, and only then the identification that decides which window fits. Each failed check
// ends the command before anything more is sent.
void MDIForm1::OtworzForme(Otwieracz otwieracz)
{
    const WierszOtwieracza* wiersz = WierszDlaOtwieracza(otwieracz);
    // The row is tested first because the guard takes its message key from it.
    if (!wiersz || StrazBlokuje(wiersz->kluczStrazy))
        return;
    const int adres = link::AdresModulu();
    if (adres == link::kBrakAdresu) {
        MsgBox(Tekst(QStringLiteral("TxtMsg_107")), Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    if (!link::SprawdzModul())
        return;
    link::CzytajIdentyfikacje();
    // gOdp is the shared reply buffer, which Command6_Click reads its answer from too, so the name
    // is taken right after the identification, before another exchange can replace it.
    const QString nazwa = link::OpisModulu(link::stan.gOdp[1], 255);
    // gModuly has rows only for addresses below kLiczbaAdresow; for a higher one the type goes on
    // as 255 instead of reading past the table.
    const int typ = adres < link::kLiczbaAdresow ? link::stan.gModuly[static_cast<std::size_t>(adres)][0] : 255;
    const WynikOtwieracza wynik = RozstrzygnijPoIdentyfikacji(otwieracz, adres, nazwa, typ);
    // A refusal takes precedence over a window name. With neither set, the command ends without a
    // message.
    if (wynik.odmowa)
        PokazOdmowe(*wynik.odmowa);
    else if (!wynik.okno.isEmpty())
        PokazOkno(wynik.okno, Pokazanie::Potomne, QStringLiteral("mnuKalibracja"));
}

void MDIForm1::mnuSensIRAll_Click()
{
    if (StrazBlokuje())
        return;
    const DecyzjaWynikow d = RozstrzygnijWyniki(core::stan.gTrybSerwisowy, link::AdresModulu());
    // Tested before anything changes, so a refused command leaves the selected slot alone.
    if (d.odmowa) {
        PokazOdmowe(*d.odmowa);
        return;
    }
    if (d.zaznaczSlot0)
        ZaznaczSlot(0);
    PokazOkno(d.okno, d.modalne ? Pokazanie::Modalne : Pokazanie::Potomne, QStringLiteral("mnuSensIRAll"));
    OdswiezOknoGlowne();
}

// Shared by the two editor commands, which differ only in window, way of showing and command name.
// A failed exchange ends the command without a message from here.
void MDIForm1::OtworzScreensLubPrintOuts(const QString& okno, Pokazanie jak, const QString& polecenie)
{
    // The editors need the CPU: ask it who it is first. An exchange refused
    // because another one is waiting got no answer either.
    if (!link::WymianaRozkazu(0, 9, {0, 0, 0, 0, 0, 0}, 7) || link::stan.gOffLine)
        return;
    PokazOkno(okno, jak, polecenie);
}

void MDIForm1::mnuScreens_Click()
{
    OtworzScreensLubPrintOuts(QStringLiteral("frmScreens"), Pokazanie::Potomne, QStringLiteral("mnuScreens"));
}

void MDIForm1::mnuPrintOuts_Click()
{
    OtworzScreensLubPrintOuts(QStringLiteral("frmPrintOuts"), Pokazanie::Osobne, QStringLiteral("mnuPrintOuts"));
}

void MDIForm1::mnuFuels_Click()
{
    // The flag is replaced only when the link is up and a reader is registered; otherwise it keeps
    // its earlier value. The fuel window opens in either case.
    if (!link::stan.gOffLine) {
        if (const CzytnikPaliw& czytnik = CzytnikPaliwOkna())
            config::stan.gPaliwaOdczytane = czytnik();
    }
    PokazOkno(QStringLiteral("frmFuel"), Pokazanie::Potomne, QStringLiteral("mnuFuels"));
}

void MDIForm1::mnuFlow_Click()
{
    PokazOkno(QStringLiteral("frmReportBasedOnFlow"), Pokazanie::Potomne, QStringLiteral("mnuFlow"));
}

void MDIForm1::mnuConvertReport_Click()
{
    PokazOkno(QStringLiteral("frmConvertReport"), Pokazanie::Potomne, QStringLiteral("mnuConvertReport"));
}

void MDIForm1::Command3_Click()
{
    PokazOkno(QStringLiteral("frmReportBase"), Pokazanie::Modalne, QStringLiteral("Command3"));
}

void MDIForm1::mnuFlashEE_Click()
{
    if (StrazBlokuje())
        return;
    if (const auto odmowa = OdmowaObrazuEE(link::AdresModulu())) {
        PokazOdmowe(*odmowa);
        return;
    }
    PokazOkno(QStringLiteral("frmFlashEE"), Pokazanie::Potomne, QStringLiteral("mnuFlashEE"));
}

// Runs the same two checks as mnuFlashEE_Click and opens the same window, but gives up silently
// when offline and refreshes the main window first. The opener receives "xxx" as the command name,
// which tells the two routes apart.
void MDIForm1::xxx_Click()
{
    if (StrazBlokuje())
        return;
    if (const auto odmowa = OdmowaObrazuEE(link::AdresModulu())) {
        PokazOdmowe(*odmowa);
        return;
    }
    if (link::stan.gOffLine)
        return;
    OdswiezOkno();
    PokazOkno(QStringLiteral("frmFlashEE"), Pokazanie::Potomne, QStringLiteral("xxx"));
}

void MDIForm1::mnuRX_Click()
{
    PokazOkno(QStringLiteral("frmDebugRX"), Pokazanie::Osobne, QStringLiteral("mnuRX"));
}

void MDIForm1::mnuRaportROM_Click()
{
    if (link::stan.gOffLine)
        return;
    PokazOkno(QStringLiteral("frmRaportROM"), Pokazanie::Modalne, QStringLiteral("mnuRaportROM"));
}

void MDIForm1::mnuRestoreFactory_Click()
{
    PokazOkno(QStringLiteral("frmRestoreFactory"), Pokazanie::Potomne, QStringLiteral("mnuRestoreFactory"));
}

bool MDIForm1::PortWUzyciu()
{
    // Menus stay live while another window's exchange waits; closing or
    // changing the port then would let the rest of that sequence (an image
    // write) reopen it elsewhere.
    if (!m_lacze->czeka())
        return false;
    Beep();
    return true;
}

void MDIForm1::mnuReconnect_Click()
{
    if (PortWUzyciu())
        return;
    link::Polacz();
    // Polacz leaves its outcome in gOffLine; still offline means the port settings may need
    // changing, so their dialog opens at once.
    if (link::stan.gOffLine)
        PokazOkno(QStringLiteral("frmProperties"), Pokazanie::Modalne, QStringLiteral("mnuReconnect"));
}

void MDIForm1::mnuPort_Click()
{
    if (PortWUzyciu())
        return;
    PokazOkno(QStringLiteral("frmProperties"), Pokazanie::Modalne, QStringLiteral("mnuPort"));
}

// Switching the mode off needs no password; switching it on does.
void MDIForm1::mnuMode_Click()
{
    if (core::stan.gTrybSerwisowy) {
        core::stan.gTrybSerwisowy = false;
    } else {
        // Only a password confirmed in this very showing counts; Cancel leaves the mode off.
        const std::optional<QString> haslo = zapytajOHaslo ? zapytajOHaslo(this) : std::nullopt;
        // No password, whether from Cancel or from an empty zapytajOHaslo, goes to OcenHaslo as a
        // null pointer, which keeps it distinct from a confirmed empty text. `haslo` stays alive
        // for the whole call, so the pointer holds.
        core::stan.gTrybSerwisowy = core::OcenHaslo(haslo ? &*haslo : nullptr).trybSerwisowy;
    }
    // Both are needed: the captions and the view each depend on the service mode.
    PodstawTekstyMDI();
    OdswiezOknoGlowne();
}

void MDIForm1::mnuO_Click() { PokazOkno(QStringLiteral("frmAbout"), Pokazanie::Osobne, QStringLiteral("mnuO")); }

void MDIForm1::mnuQuit_Click() { close(); }

void MDIForm1::Command1_Click()
{
    if (PortWUzyciu())
        return;
    // gPortCOM keeps its value, so the message below can still name the port that was released.
    m_lacze->ZamknijPort();
    MsgBox(Tekst(QStringLiteral("TxtMsg_098")) + link::TekstPortu(core::stan.gPortCOM) +
               Tekst(QStringLiteral("TxtMsg_099")),
           Przyciski::OK, Ikona::Informacja, Tekst(QStringLiteral("TxtMsg_100")));
}

void MDIForm1::Command6_Click()
{
    const int adres = link::AdresModulu();
    // Checks the address and the text of Text2 together and returns either a refusal or the bytes
    // to send. On a refusal the focus goes to Text2 only when `fokusText2` asks for it.
    const RozkazDebug r = PrzygotujRozkazDebug(adres, m_text2->text());
    if (r.odmowa) {
        PokazOdmowe(*r.odmowa);
        if (r.fokusText2)
            m_text2->setFocus();
        return;
    }
    // Stored ahead of the check for a waiting exchange, so the value is kept even when the beep
    // below ends the command.
    core::stan.gWartoscRozkazu4 = static_cast<int>(r.wartosc);
    // Another exchange waits for its reply: this one would be refused and
    // its empty reply is no failure of the module.
    if (m_lacze->czeka()) {
        Beep();
        return;
    }
    // The refresh shows the busy state before the exchange starts. No return may be added between
    // here and the line that lowers the flag, or the window would stay busy.
    core::stan.gZajety = true;
    OdswiezOknoGlowne();
    const int dlugosc = link::AdresBezposredni() ? 7 : 9;
    // One box for a failed order: the port that would not open and the
    // time-out after it are one failure.
    bool odpowiedzial = false;
    link::ZebraneBledy bledy;
    {
        // Lives only as long as the exchange. Its errors are copied to `bledy` before the closing
        // brace destroys it, and the message box comes after that.
        const link::CichaPraca cicha;
        // The order carries six data bytes: the four prepared from the typed value, then two
        // zeros.
        odpowiedzial = link::WymianaRozkazu(static_cast<quint8>(adres), 4,
                                            {r.bajty[0], r.bajty[1], r.bajty[2], r.bajty[3], 0, 0}, dlugosc);
        bledy = cicha.bledy();
    }
    m_text1->setText(TekstOdpowiedziDebug(odpowiedzial, link::stan.gOdp));
    core::stan.gZajety = false;
    OdswiezOknoGlowne();
    if (!odpowiedzial)
        MsgBox(link::TekstZBledamiLacza(Tekst(QStringLiteral("TxtMsg_132")), bledy), Przyciski::OK, Ikona::Krytyczna,
               Tekst(QStringLiteral("TxtMsg_106")));
}

// --- unload ----------------------------------------------------------------

bool MDIForm1::ZapiszUstawienia()
{
    // A port given for this run only never replaces the stored one; a port
    // the user chose meanwhile does.
    const QString biezacy = core::stan.gPortCOM;
    // With "COM3" stored and "COM7" given for this run, "COM3" is written. If the user has picked
    // "COM5" since, the comparison fails and "COM5" is written.
    if (m_portZapisany && biezacy == m_portTymczasowy)
        core::stan.gPortCOM = *m_portZapisany;
    const bool ok = core::ZapiszUstawieniaKoncowe();
    // Put back whether or not the save worked, so the running program goes on with the port it
    // really uses.
    core::stan.gPortCOM = biezacy;
    return ok;
}

void MDIForm1::closeEvent(QCloseEvent* zdarzenie)
{
    // An exchange is waiting for its reply (a scan, a probe, a write of
    // another window): ending now would cut a sequence that may be writing a
    // board. The user closes again when it is over.
    if (m_lacze->czeka()) {
        Beep();
        zdarzenie->ignore();
        return;
    }
    // Asks each child window to close in its own way. One that refuses stays visible, which is how
    // the loop below finds it; a window that is only hidden does not hold up the exit.
    m_obszar->closeAllSubWindows();
    for (QMdiSubWindow* s : m_obszar->subWindowList()) {
        if (s->isVisible()) {
            // A child window refused to close (it still has work to keep): so does the program.
            zdarzenie->ignore();
            return;
        }
    }
    // A failed save is reported with the path of the settings file but does not stop the exit.
    if (!ZapiszUstawienia())
        MsgBox(Tekst(QStringLiteral("TxtSettings_001")) + QLatin1Char('\n') + core::PlikUstawien(), Przyciski::OK,
               Ikona::Krytyczna);
    zdarzenie->accept();
    // Asked for explicitly, because Qt ends the program by itself only after the last window has
    // closed, and other top-level windows may still be open.
    QCoreApplication::quit();
}

// --- procedures for the other windows ---------------------------------------

void OdswiezOknoGlowne()
{
    // The call goes through `okno` and so reaches the member of the same name, not this function
    // again.
    if (MDIForm1* okno = MDIForm1::Instancja())
        okno->OdswiezOknoGlowne();
}

void OdswiezOkno() { OdswiezOknoGlowne(); }

void PokazPortWStatusie()
{
    if (MDIForm1* okno = MDIForm1::Instancja())
        okno->PokazPortWStatusie();
}

void PodstawTekstyMDI()
{
    if (MDIForm1* okno = MDIForm1::Instancja())
        okno->PodstawTekstyMDI();
}

} // namespace vx::mainwindow
