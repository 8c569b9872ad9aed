/*
 * Builds and drives the window that edits the display screens kept in stanEkranow. Construction
 * creates the widgets, reads the screens from the analyzer, fills the lists and shows screen 1.
 * After that a pick in a list goes straight into stanEkranow, while PokazEkran and
 * WypelnijListeWykresow carry the data the other way, into the widgets. Aktualizacja and m_wykresy
 * mark widget changes made by the code, so that their signals are not taken for the user's.
 * m_praca counts the exchanges under way, and closeEvent refuses to close while it is above zero.
 */
#include "config/ui/screenswindow.h"
#include "core/ui/namedcontrols.h"

#include "core/ui/widgetutils.h"

#include "config/quantities.h"
#include "config/screens.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace vx::config {

namespace {

const QString kNazwaOkna = QStringLiteral("frmScreens");
const QString kFiltr = QStringLiteral("(*.bin)");

// Object name of one member of a control array: Indeks("Combo1", 3) gives "Combo1(3)".
QString Indeks(const char* nazwa, int i) { return QString::fromLatin1(nazwa) + QStringLiteral("(%1)").arg(i); }

// Keeps the count of the window's own exchanges for the close guard.
class Praca {
public:
    // The count goes down in the destructor, so it is restored on every way out of the scope, an
    // exception included.
    explicit Praca(int& licznik) : m_licznik(licznik) { ++m_licznik; }
    ~Praca() { --m_licznik; }
    Praca(const Praca&) = delete;
    Praca& operator=(const Praca&) = delete;

private:
    // Refers to the window's own counter, so the window must outlive this object; that is why
    // closing is refused meanwhile.
    int& m_licznik;
};

} // namespace

frmScreens::frmScreens(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(kNazwaOkna);
    zbuduj();
    // Comes after zbuduj because it fills widgets that must already exist.
    Form_Load();
}

void frmScreens::zbuduj()
{
    auto* glowny = new QVBoxLayout(this);
    MultiPage1 = core::Nazwany(new QTabBar, QStringLiteral("MultiPage1"));
    for (int n = 1; n <= kLiczbaEkranow; ++n)
        MultiPage1->addTab(QString::number(n));
    glowny->addWidget(MultiPage1);

    auto* srodek = new QHBoxLayout;
    glowny->addLayout(srodek);
    Frame1 = core::Nazwany(new QGroupBox, QStringLiteral("Frame1"));
    auto* siatka = new QGridLayout(Frame1);
    for (int k = 0; k < 2; ++k) {
        Label2[k] = core::Nazwany(new QLabel, Indeks("Label2", k));
        siatka->addWidget(Label2[k], 0, 1 + 2 * k);
    }
    for (int c = 0; c < kLiczbaList; ++c) {
        Combo1[c] = core::Nazwany(new QComboBox, Indeks("Combo1", c));
        Combo1[c]->setMinimumContentsLength(12);
        // The lists run down the left column first, then down the right one. With 14 rows to a
        // column, list 17 has wiersz 3 and lands in grid row 4, column 3; grid row 0 is taken by
        // the headings.
        const int wiersz = c % kWierszyKolumny;
        siatka->addWidget(Combo1[c], 1 + wiersz, c < kWierszyKolumny ? 1 : 3);
        // Fires for changes made by the code as well, which is why Combo1_Click begins by testing
        // Aktualizacja.
        connect(Combo1[c], &QComboBox::currentIndexChanged, this, [this, c] { Combo1_Click(c); });
    }
    for (int r = 0; r < kWierszyKolumny; ++r) {
        Label1[r] = core::Nazwany(new QLabel(QString::number(r + 1)), Indeks("Label1", r));
        siatka->addWidget(Label1[r], 1 + r, 0);
    }
    // The empty row below the lists takes up the spare height, so the rows stay together at the
    // top when rows are hidden or the window grows.
    siatka->setRowStretch(1 + kWierszyKolumny, 1);
    srodek->addWidget(Frame1);

    auto* wykres = new QVBoxLayout;
    lblGraphLabel = core::Nazwany(new QLabel, QStringLiteral("lblGraphLabel"));
    lstGraph = core::Nazwany(new QListWidget, QStringLiteral("lstGraph"));
    chkGraph = core::Nazwany(new QCheckBox, QStringLiteral("chkGraph"));
    lblGraphInfo = core::Nazwany(new QLabel, QStringLiteral("lblGraphInfo"));
    wykres->addWidget(lblGraphLabel);
    wykres->addWidget(lstGraph, 1);
    wykres->addWidget(chkGraph);
    wykres->addWidget(lblGraphInfo);
    srodek->addLayout(wykres);
    // Clearing and refilling the list can move its current row; m_wykresy keeps those moves from
    // reaching lstGraph_Click.
    connect(lstGraph, &QListWidget::currentRowChanged, this, [this] {
        if (!m_wykresy)
            lstGraph_Click();
    });
    // Only the user's tick: the list's own selection sets the box quietly.
    connect(chkGraph, &QCheckBox::clicked, this, &frmScreens::chkGraph_Click);

    auto* polecenia = new QHBoxLayout;
    glowny->addLayout(polecenia);
    // Creates a button, connects it to its handler and adds it to the bottom row, so the order of
    // the calls below is the order on screen.
    auto przycisk = [&](const char* nazwa, void (frmScreens::*obsluga)()) {
        auto* p = core::Nazwany(new QPushButton, QString::fromLatin1(nazwa));
        // The read and the send wait for any exchange under way; the others send nothing.
        if (obsluga == &frmScreens::Command2_Click || obsluga == &frmScreens::Command3_Click)
            connect(p, &QPushButton::clicked, this, link::Polecenie(p, [this, obsluga] { (this->*obsluga)(); }));
        else
            connect(p, &QPushButton::clicked, this, obsluga);
        polecenia->addWidget(p);
        return p;
    };
    Command2 = przycisk("Command2", &frmScreens::Command2_Click);
    Command3 = przycisk("Command3", &frmScreens::Command3_Click);
    cmdFromFile = przycisk("cmdFromFile", &frmScreens::cmdFromFile_Click);
    cmdToFile = przycisk("cmdToFile", &frmScreens::cmdToFile_Click);
    Command5 = przycisk("Command5", &frmScreens::Command5_Click);
    Command1 = przycisk("Command1", &frmScreens::Command1_Click);
    Command4 = przycisk("Command4", &frmScreens::Command4_Click);
    Command5->setToolTip(QStringLiteral("Set to default screen contents"));
    Command1->setToolTip(QStringLiteral("Turns screen off"));
    cmdFromFile->setToolTip(QStringLiteral("Opens disk file..."));
    cmdToFile->setToolTip(QStringLiteral("Saves to disk file..."));
    // Connected only now because the first addTab makes that tab current and emits currentChanged;
    // with an earlier connection MultiPage1_Click would run before the lists exist.
    connect(MultiPage1, &QTabBar::currentChanged, this, [this] { MultiPage1_Click(); });
}

void frmScreens::Form_Load()
{
    // Stays set through the whole load. Adding items to an empty list selects the first one, and
    // without the flag Combo1_Click would write that selection over the screens just read.
    Aktualizacja = true;
    m_nrEkranu = 1;
    {
        Praca praca(m_praca);
        CzytajEkranyZAnalizatora();
    }
    // The lists are built once: the relative names keep the ending of now.
    const bool ppmr = link::stan.gPpmrZamiastRel != 0;
    for (int c = 0; c < kLiczbaList; ++c) {
        Combo1[c]->clear();
        Combo1[c]->addItems(PozycjeListy(ListaPierwszegoWiersza(c), ppmr));
    }
    // Must follow the filling of the lists, since it takes its item texts from Combo1[0].
    WypelnijListeWykresow();
    {
        // A tab change here would run MultiPage1_Click, which leaves Aktualizacja false while the
        // load still needs it set.
        const QSignalBlocker cisza(MultiPage1);
        MultiPage1->setCurrentIndex(0);
    }
    PokazEkran(1);
    UstawTekstyJezyka();
    Aktualizacja = false;
}

// Copies one screen from stanEkranow into the lists. The screen number counts from 1, the array
// from 0.
void frmScreens::PokazEkran(int ekran)
{
    const auto& pola = stanEkranow.Ekrany[ekran - 1];
    for (int c = 0; c < kLiczbaList; ++c) {
        const bool pierwszy = ListaPierwszegoWiersza(c);
        // PoleListy gives a field number counted from 1, hence the subtraction; PozycjaKodu then
        // finds the place of the stored code in that kind of list.
        Combo1[c]->setCurrentIndex(PozycjaKodu(pierwszy, pola[PoleListy(c) - 1]));
    }
    const bool wykres = ekran == kEkranWykresu;
    // The graph screen keeps only the first kWierszyEkranuWykresu rows of both columns; the rest
    // give way to the graph controls, which the other screens hide.
    for (int r = kWierszyEkranuWykresu; r < kWierszyKolumny; ++r) {
        Combo1[r]->setVisible(!wykres);
        Combo1[kWierszyKolumny + r]->setVisible(!wykres);
        Label1[r]->setVisible(!wykres);
    }
    lstGraph->setVisible(wykres);
    lblGraphLabel->setVisible(wykres);
    lblGraphInfo->setVisible(wykres);
    chkGraph->setVisible(wykres);
    // A first row showing Status keeps the other one off, whichever screen
    // comes up.
    Combo1[kWierszyKolumny]->setEnabled(Combo1[0]->currentIndex() != PozycjaKodu(true, kWielkoscStatus));
    Combo1[0]->setEnabled(Combo1[kWierszyKolumny]->currentIndex() != PozycjaKodu(true, kWielkoscStatus));
}

void frmScreens::Combo1_Click(int lista)
{
    if (Aktualizacja)
        return;
    // Lists hold positions and the screens hold codes, so the position is translated before it is
    // stored.
    const int kod = KodPozycji(ListaPierwszegoWiersza(lista), Combo1[lista]->currentIndex());
    const SkutekWyboru s = WybierzWLiscie(stanEkranow.Ekrany, m_nrEkranu, lista, kod);
    // Putting the disabled list back to position 0 emits its change signal; the flag stops that
    // from coming back here as a second pick.
    Aktualizacja = true;
    // A negative wylaczonaLista means that the pick switched no list off. A pick of that kind in
    // one of the two first-row lists frees the other one.
    if (s.wylaczonaLista >= 0) {
        Combo1[s.wylaczonaLista]->setEnabled(false);
        Combo1[s.wylaczonaLista]->setCurrentIndex(0);
    } else if (lista == 0) {
        Combo1[kWierszyKolumny]->setEnabled(true);
    } else if (lista == kWierszyKolumny) {
        Combo1[0]->setEnabled(true);
    } else {
        Combo1[0]->setEnabled(true);
        Combo1[kWierszyKolumny]->setEnabled(true);
    }
    Aktualizacja = false;
}

void frmScreens::MultiPage1_Click()
{
    // Showing another screen moves the lists, and those moves must not be stored as picks.
    Aktualizacja = true;
    m_nrEkranu = MultiPage1->currentIndex() + 1;
    PokazEkran(m_nrEkranu);
    Aktualizacja = false;
}

void frmScreens::Command1_Click()
{
    // Aktualizacja is not set here, so each list that moves also runs Combo1_Click. The fill comes
    // last and leaves the whole screen at kWielkoscPusta, whatever those calls wrote, including
    // fields with no visible list.
    for (QComboBox* lista : Combo1)
        lista->setCurrentIndex(0);
    stanEkranow.Ekrany[m_nrEkranu - 1].fill(kWielkoscPusta);
}

void frmScreens::Command2_Click()
{
    {
        // The count covers the exchange alone; the redraw below runs with closing allowed again.
        Praca praca(m_praca);
        CzytajEkranyZAnalizatora();
    }
    PokazEkran(m_nrEkranu);
    WypelnijListeWykresow();
}

void frmScreens::Command3_Click()
{
    // Keeps the user from editing the screens while they are being sent. A disabled window can
    // still be asked to close, so the Praca object is needed as well.
    setEnabled(false);
    WynikWysylkiEkranow wynik;
    {
        Praca praca(m_praca);
        wynik = WyslijEkrany();
    }
    setEnabled(true);
    // Only a verified send counts as success; any other result gets its text from
    // TekstNieudanejWysylki.
    if (wynik.zweryfikowany())
        core::MsgBox(core::Tekst("frmScr_006"), core::Przyciski::OK, core::Ikona::Informacja, core::Tekst("frmScr_001"));
    else
        core::MsgBox(TekstNieudanejWysylki(wynik), core::Przyciski::OK, core::Ikona::Krytyczna, core::Tekst("frmScr_001"));
}

void frmScreens::Command4_Click()
{
    core::ZamknijOkno(this);
}

void frmScreens::Command5_Click()
{
    // The optional carries the error text, so an empty one means success. On failure the window is
    // not redrawn.
    if (const std::optional<QString> blad = WczytajDomyslneEkrany()) {
        core::MsgBox(core::Tekst("TxtMsg_026") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmScr_001"));
        return;
    }
    WypelnijListeWykresow();
    PokazEkran(m_nrEkranu);
}

void frmScreens::cmdFromFile_Click()
{
    const QString sciezka = core::Dialogi().otworz(this, core::Tekst("Txt_OpenFile"), core::stan.gKatalogDanych, kFiltr);
    // An empty path means that no file was chosen, which is not an error.
    if (sciezka.isEmpty())
        return;
    if (const std::optional<QString> blad = OtworzPlikEkranow(sciezka)) {
        core::MsgBox(core::Tekst("TxtMsg_026") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmScr_001"));
        return;
    }
    PokazEkran(m_nrEkranu);
}

void frmScreens::cmdToFile_Click()
{
    const QString sciezka = core::Dialogi().zapisz(
        this, core::Tekst("Txt_Save"), core::stan.gKatalogDanych + QLatin1Char('/') + DomyslnaNazwaPlikuEkranow(), kFiltr);
    if (sciezka.isEmpty())
        return;
    if (const std::optional<QString> blad = ZapiszPlikEkranow(sciezka))
        core::MsgBox(core::Tekst("TxtMsg_025") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmScr_001"));
}

void frmScreens::WypelnijListeWykresow()
{
    m_wykresy = true;
    lstGraph->clear();
    for (int k = 0; k < kWykresowNaLiscie; ++k) {
        // The item text as list 0 holds it: the ending of load time.
        const QString pozycja = Combo1[0]->itemText(k + 2);
        lstGraph->addItem((stanEkranow.WykresWlaczony[k] ? QStringLiteral(" [+] ") : QStringLiteral(" [-] ")) + pozycja);
    }
    m_wykresy = false;
    // Brings a stored number outside the list back to the first graph before it is used as a row.
    if (stanEkranow.WybranyWykres < 0 || stanEkranow.WybranyWykres >= kWykresowNaLiscie)
        stanEkranow.WybranyWykres = 0;
    lstGraph->setCurrentRow(stanEkranow.WybranyWykres);
    // Called directly so that the tick box is refreshed even if setCurrentRow raises no signal.
    lstGraph_Click();
}

void frmScreens::lstGraph_Click()
{
    const int k = lstGraph->currentRow();
    // No row is current, so there is no graph to show or remember.
    if (k < 0)
        return;
    stanEkranow.WybranyWykres = k;
    const bool wl = stanEkranow.WykresWlaczony[k] != 0;
    chkGraph->setChecked(wl);
    chkGraph->setText(wl ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void frmScreens::chkGraph_Click()
{
    const int k = lstGraph->currentRow();
    if (k >= 0)
        stanEkranow.WykresWlaczony[k] = chkGraph->isChecked() ? 1 : 0;
    // The [+] and [-] marks are part of the item texts, so a changed tick needs the list built
    // again; WybranyWykres brings back the same row.
    WypelnijListeWykresow();
    lstGraph->setFocus();
}

void frmScreens::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmScr_001"));
    // The ampersand makes the digit a keyboard shortcut of its tab.
    for (int n = 1; n <= kLiczbaEkranow; ++n)
        MultiPage1->setTabText(n - 1, core::Tekst("frmScr_002") + QStringLiteral(" &") + QString::number(n));
    Frame1->setTitle(core::Tekst("frmScr_002"));
    Label2[0]->setText(core::Tekst("frmScr_003") + QLatin1Char(':'));
    Label2[1]->setText(core::Tekst("frmScr_004") + QLatin1Char(':'));
    cmdToFile->setText(core::Tekst("Txt_Save"));
    cmdFromFile->setText(core::Tekst("Txt_OpenFile"));
    Command1->setText(core::Tekst("frmScr_005"));
    Command5->setText(core::Tekst("Txt_Default"));
    Command2->setText(core::Tekst("Txt_ReadFromAnalyz"));
    Command3->setText(core::Tekst("Txt_SendToAnalyz"));
    Command4->setText(core::Tekst("Txt_Close"));
    lblGraphLabel->setText(core::Tekst("frmScr_007"));
    lblGraphInfo->setText(QStringLiteral("[+] ") + core::Tekst("frmScr_008") + QLatin1Char('\n') + QStringLiteral("[-]  ")
                          + core::Tekst("frmScr_009"));
}

void frmScreens::closeEvent(QCloseEvent* zdarzenie)
{
    // One of this window's exchanges waits: closing now would pull the
    // window from under it.
    if (m_praca > 0) {
        link::Brzeczyk();
        zdarzenie->ignore();
        return;
    }
    QWidget::closeEvent(zdarzenie);
}

QWidget* UtworzFrmScreens(QWidget*) { return new frmScreens(); }

} // namespace vx::config
