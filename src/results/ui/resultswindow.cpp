/*
 * Shows ten rows of live analyzer values and records the ticked ones. Form_Load fills the controls
 * from the saved settings and the value list, then starts the timer; each tick reconnects if the
 * link is down, reads two result pages, rewrites the row labels and hands their texts to the
 * recording. Choices and counters live in the shared stan and outlast the window. Waiting for the
 * link can let other events in, so m_wOdczycie holds off ticks and closing during a reading, and
 * m_zamkniete makes the unloading happen once.
 */
#include "results/ui/resultswindow.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"
#include "core/ui/fonts.h"
#include "core/ui/widgetutils.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "link/ui/closing.h"
#include "results/resultpage.h"
#include "results/state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace vx::results {

namespace {

// Both functions are empty until UstawUslugiOknaWynikow is called, which is why Picture2 and
// Picture4 test them first.
UslugiOknaWynikow& Uslugi()
{
    static UslugiOknaWynikow u;
    return u;
}

// 40 × 50 ms = 2 s between the two reconnection attempts of one tick.
constexpr int kCzekanieMiedzyProbami = 40; // ticks of 50 ms
const QString kWolny = QStringLiteral("-free-");

QString Nazwa(const char* nazwa, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(k); }

} // namespace

void UstawUslugiOknaWynikow(UslugiOknaWynikow uslugi) { Uslugi() = std::move(uslugi); }

frmResults::frmResults(QWidget* rodzic, int okresMs) : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmResults"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(okresMs);
    connect(&m_timer1, &QTimer::timeout, this, &frmResults::Timer1_Timer);

    // The content keeps its own height; the window shows all of it only while
    // recording is on, the bottom strip lies outside it otherwise.
    m_wnetrze = new QWidget(this);
    auto* pion = new QVBoxLayout(m_wnetrze);
    auto* siatka = new QGridLayout;
    pion->addLayout(siatka);
    for (int k = 0; k < 10; ++k) {
        const auto i = std::size_t(k);
        auto* wiersz = new QGridLayout;
        m_label2[i] = new QLabel(QStringLiteral("---"), m_wnetrze);
        m_label2[i]->setObjectName(Nazwa("Label2", k));
        m_label2[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label2[i]->setMinimumWidth(150);
        m_label2[i]->setStyleSheet(QStringLiteral("background-color: rgb(0, 160, 0); color: black; padding: 2px;"));
        m_combo1[i] = new QComboBox(m_wnetrze);
        m_combo1[i]->setObjectName(Nazwa("Combo1", k));
        m_combo1[i]->setEditable(false);
        m_combo1[i]->setMinimumWidth(140);
        m_check1[i] = new QCheckBox(m_wnetrze);
        m_check1[i]->setObjectName(Nazwa("Check1", k));
        m_label5[i] = new QLabel(m_wnetrze);
        m_label5[i]->setObjectName(Nazwa("Label5", k));
        auto* zapis = new QHBoxLayout;
        zapis->addWidget(m_check1[i]);
        zapis->addWidget(m_label5[i]);
        zapis->addStretch();
        wiersz->addWidget(m_label2[i], 0, 0, 2, 1);
        wiersz->addWidget(m_combo1[i], 0, 1);
        wiersz->addLayout(zapis, 1, 1);
        siatka->addLayout(wiersz, k % 5, k / 5);

        // A changed tick changes the columns of the record, so the heading has to be written again
        // before the next values.
        connect(m_check1[i], &QCheckBox::toggled, this, [k](bool wl) {
            stan.ZapisaneZaznaczenia[std::size_t(k)] = wl ? QStringLiteral("1") : QStringLiteral("0");
            stan.zapis.NaglowekZapisany = false;
        });
        // activated comes from a user's choice, not from clear or setCurrentIndex, so filling the
        // lists leaves the heading alone. An unticked row is not in the record, and its new
        // quantity needs no new heading.
        connect(m_combo1[i], &QComboBox::activated, this, [this, k] {
            if (m_check1[std::size_t(k)]->isChecked())
                stan.zapis.NaglowekZapisany = false;
        });
    }

    auto* przelacznik = new QHBoxLayout;
    m_chkStoreAll = new QCheckBox(m_wnetrze);
    m_chkStoreAll->setObjectName(QStringLiteral("chkStoreAll"));
    m_lblChkAll = new QLabel(m_wnetrze);
    m_lblChkAll->setObjectName(QStringLiteral("lblChkAll"));
    m_command1 = new QPushButton(m_wnetrze);
    m_command1->setObjectName(QStringLiteral("Command1"));
    przelacznik->addWidget(m_chkStoreAll);
    przelacznik->addWidget(m_lblChkAll);
    przelacznik->addStretch();
    przelacznik->addWidget(m_command1);
    pion->addLayout(przelacznik);

    auto* pasek = new QHBoxLayout;
    m_label3 = new QLabel(m_wnetrze);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_combo2 = new QComboBox(m_wnetrze);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_combo2->setEditable(true);
    m_label7 = new QLabel(QStringLiteral(" [s]"), m_wnetrze);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_checkSrednik = new QCheckBox(m_wnetrze);
    m_checkSrednik->setObjectName(QStringLiteral("CheckSrednik"));
    m_label6 = new QLabel(QStringLiteral("Stored records:"), m_wnetrze);
    m_label6->setObjectName(QStringLiteral("Label6"));
    m_txtIloscRekordow = new QLineEdit(QStringLiteral("0"), m_wnetrze);
    m_txtIloscRekordow->setObjectName(QStringLiteral("TxtIloscRekordow"));
    m_txtIloscRekordow->setMaximumWidth(80);
    m_command2 = new QPushButton(m_wnetrze);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_label1 = new QLabel(QStringLiteral("---"), m_wnetrze);
    m_label1->setObjectName(QStringLiteral("Label1"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_label3, m_combo2, m_label7, m_checkSrednik, m_label6,
                                                      m_txtIloscRekordow, m_command2})
        pasek->addWidget(w);
    pion->addLayout(pasek);
    pion->addWidget(m_label1);

    connect(m_chkStoreAll, &QCheckBox::toggled, this, [](bool wl) { stan.ZapisujWszystko = wl; });
    connect(m_checkSrednik, &QCheckBox::toggled, this, [](bool wl) { stan.SrednikSeparatorem = wl; });
    connect(m_command1, &QPushButton::clicked, this, &frmResults::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmResults::Command2_Click);

    m_wnetrze->adjustSize();
    setFixedWidth(m_wnetrze->width());
    UstawWysokosc(kWysokoscBezZapisu);
}

// Covers a window destroyed without being closed. The child widgets still exist here, so the
// settings can be read from them; a window never loaded is passed over, or its empty lists would
// overwrite the saved choices.
frmResults::~frmResults()
{
    if (m_zaladowane && !m_zamkniete)
        Form_Unload();
}

void frmResults::UstawWysokosc(int twipy)
{
    m_wysokoscTwipy = twipy;
    setFixedHeight(core::Twipy(this, twipy));
}

void frmResults::Picture2(bool widoczny)
{
    if (Uslugi().picture2)
        Uslugi().picture2(widoczny);
}

void frmResults::Picture4(bool widoczny)
{
    if (Uslugi().picture4)
        Uslugi().picture4(widoczny);
}

void frmResults::Form_Load()
{
    // The opening's reads: one box when the link is gone, not one per read.
    link::TikPomiaru otwarcie(link::RegulaUtraty::KazdaWymiana, true);
    m_combo2->clear();
    // The entries must exist before CzytajUstawienia selects one by index; in an empty combo box
    // the index would select nothing.
    m_combo2->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("10")});
    UstawTekstyJezyka();
    CzytajUstawienia();
    CzytnikKanalowLacza czytnik;
    stan.lista.UstalListeWielkosci(czytnik);
    WypelnijListyWielkosci();
    m_checkSrednik->setChecked(stan.SrednikSeparatorem);
    m_chkStoreAll->setChecked(stan.ZapisujWszystko);
    m_zaladowane = true;
    m_timer1.start();
    otwarcie.Zakoncz();
}

void frmResults::UstawTekstyJezyka()
{
    QFont czcionka = core::CzcionkaWyswietlacza(QStringLiteral("digital-7"), 22);
    czcionka.setPointSizeF(21.75);
    czcionka.setBold(true);
    for (QLabel* l : m_label2)
        l->setFont(czcionka);
    setWindowTitle(core::Tekst("Txt_Results_001"));
    for (QLabel* l : m_label5)
        l->setText(core::Tekst("Txt_Results_003"));
    m_label3->setText(core::Tekst("Txt_Results_002"));
    m_command1->setText(core::Tekst("Txt_Close"));
    m_command2->setText(core::Tekst("frmMDI_004"));
    m_checkSrednik->setText(core::Tekst("Txt_Results_004"));
    m_chkStoreAll->setText(core::Tekst("Txt_Results_007"));
    m_lblChkAll->setText(core::Tekst("Txt_Results_008"));
    m_wnetrze->adjustSize();
    setFixedWidth(m_wnetrze->width());
}

void frmResults::CzytajUstawienia()
{
    const UstawieniaWynikow u =
        UstawieniaWynikow::Czytaj(core::PlikUstawien(), core::stan.gKatalogDanych, QDate::currentDate());
    // Parked in stan because the rows' combo boxes have no entries yet; WypelnijListyWielkosci
    // applies them.
    stan.ZapisaneWybory = u.wybory;
    stan.ZapisaneZaznaczenia = u.zaznaczenia;
    m_combo2->setCurrentIndex(u.odczyty);
    stan.zapis.SciezkaPlikuWynikow = u.plik;
    stan.SrednikSeparatorem = u.srednik;
    stan.ZapisujWszystko = u.zapisujWszystko;
}

void frmResults::WypelnijListyWielkosci()
{
    link::stan.gPpmrZamiastRel = link::CzytajOpcjeCPU(false);
    for (int k = 0; k < 10; ++k) {
        QComboBox* c = m_combo1[std::size_t(k)];
        c->clear();
        // The entry's data holds the quantity number, since its position depends on what is
        // offered: if only 0 and 5 are, quantity 5 stands at position 2.
        c->addItem(kWolny, kBrakWyboru);
        for (int q = 0; q < kLiczbaWierszyListy; ++q)
            if (stan.lista.Oferowana(q))
                c->addItem(stan.lista.TekstPozycji(q), q);
        // The saved choice is a position, not a quantity number; one past the end, say 9 in a list
        // of 6 entries, falls back to the free entry.
        const int poz = stan.ZapisaneWybory[std::size_t(k)];
        c->setCurrentIndex(poz < c->count() ? poz : 0);
    }
    for (int k = 0; k < 10; ++k) {
        const QString zapisane = stan.ZapisaneZaznaczenia[std::size_t(k)];
        QCheckBox* b = m_check1[std::size_t(k)];
        // Without the blocker the toggled handler would rewrite the stored tick and reset the
        // heading even for a box that ends up unticked.
        const QSignalBlocker blokada(b);
        b->setChecked(ZaznaczenieWlaczone(zapisane));
        // A restored ticked box starts a new block, as a click would.
        if (b->isChecked())
            stan.zapis.NaglowekZapisany = false;
    }
}

// The store-all box alone switches recording on; the rows' ticks only choose what goes into a
// record.
bool frmResults::ZapisyAktywne() const { return stan.ZapisujWszystko; }

void frmResults::Timer1_Timer()
{
    // A tick that comes while an exchange waits would start orders the
    // transport refuses (and one that meets a command waiting for its turn
    // would only yield to it): the next tick refreshes.
    if (m_wOdczycie || link::OdczytMusiCzekac())
        return;
    // A silent refresh only marks the link broken and the next tick
    // reconnects; the two attempts failed, the window says so in one box (the
    // transport's own messages of the tick are counted, not shown) and stands
    // still, as every cyclic reading then does.
    link::TikPomiaru tik(link::RegulaUtraty::Zgloszona);
    if (link::stan.gOffLine) {
        m_timer1.stop();
        OdczytyNaDysk(kTekstPrzerwy);
        // Holds off a close while Polacz and Czekaj run, since the code after them still uses the
        // window.
        m_wOdczycie = true;
        link::Polacz();
        if (link::stan.gOffLine) {
            link::Czekaj(kCzekanieMiedzyProbami);
            link::Polacz();
        }
        m_wOdczycie = false;
        if (m_zamkniete)
            return;
        if (link::stan.gOffLine) {
            tik.ZglosUtrate();
            tik.Zakoncz(QStringLiteral("Double attempt to communicate was unsuccessful.\r\nBreak connection!\r\nTime: ") +
                            QTime::currentTime().toString(QStringLiteral("hh:mm:ss")),
                        core::Tekst("frmSIRA_001"), core::Ikona::Krytyczna);
            return;
        }
        // Has to run before OdczytCykliczny, which gives up at once when the timer is not active.
        m_timer1.start();
    }
    Picture2(true);
    Picture4(ZapisyAktywne());
    // A hidden window closes itself here instead of reading on.
    if (!isVisible()) {
        m_timer1.stop();
        close();
        return;
    }
    OdczytCykliczny();
    Picture2(false);
}

void frmResults::OdczytCykliczny()
{
    // Turns true only once a record step has run, so an earlier exit sets the height without the
    // recording strip.
    bool zapis = false;
    m_wOdczycie = true;
    // Needed on each way out: a flag left set would make later ticks return at once and put off
    // closing.
    const auto koniec = [&] {
        m_wOdczycie = false;
        UstawWysokosc(zapis ? kWysokoscZZapisem : kWysokoscBezZapisu);
    };
    if (!m_timer1.isActive())
        return koniec();
    // The option returned is not used here; what matters is that gOffLine shows a dead link before
    // two pages are requested.
    link::CzytajOpcjeCPU(true);
    if (link::stan.gOffLine)
        return koniec();
    const QByteArray strona0 = CzytajStroneWynikow(kStronaWartosci, true);
    const QByteArray strona2 = CzytajStroneWynikow(kStronaKodowDP, true);
    // A refused exchange gives an empty page without raising gOffLine, hence the length test as
    // well. The labels then keep their last values. A short page 2 does not stop the refresh: its
    // missing codes leave the previous ones in place.
    if (link::stan.gOffLine || strona0.size() < kDlugoscStrony || m_zamkniete)
        return koniec();
    for (int k = 0; k < 10; ++k) {
        // Here k is a quantity number, 0 to 9; below it is a row number, and the row's quantity q
        // comes from the combo box.
        if (const auto dp = KodDPWielkosci(strona2, k))
            stan.lista.UstawDP(k, *dp);
        QComboBox* c = m_combo1[std::size_t(k)];
        QLabel* l = m_label2[std::size_t(k)];
        const QString pozycja = c->currentText();
        // Tested before the data is used: with nothing selected, currentData().toInt() gives 0,
        // which would show quantity 0.
        if (pozycja.isEmpty() || pozycja == kWolny) {
            l->setText(QStringLiteral("---"));
            continue;
        }
        const int q = c->currentData().toInt();
        const auto w = WartoscWielkosci(strona0, q);
        // A raw word of 33000 gives 33000 - 32768 = 232; a raw 0 or a missing word gives -32768,
        // shown as err.
        l->setText(TekstWartosci(w.value_or(kBrakWartosciWyniku), stan.lista.DP(q)));
    }
    if (ZapisyAktywne()) {
        // Runs after the labels are set, because the record takes its values from their texts.
        OdczytyNaDysk();
        m_txtIloscRekordow->setText(QString::number(stan.zapis.LiczbaZapisow));
        zapis = true;
    } else {
        stan.zapis.LiczbaZapisow = 0;
    }
    koniec();
}

// Collects the ticked rows as they are shown, heading from the combo box and value from the label,
// so the record gets the rounded text. A ticked row left free goes in as -free- and ---.
void frmResults::OdczytyNaDysk(const QString& tekst)
{
    WierszeRekordu wiersze;
    for (int k = 0; k < 10; ++k) {
        if (!m_check1[std::size_t(k)]->isChecked())
            continue;
        wiersze.naglowki.append(m_combo1[std::size_t(k)]->currentText());
        wiersze.wartosci.append(m_label2[std::size_t(k)]->text());
    }
    const int n = Interwal(m_combo2->currentText());
    ZapisWynikow& z = stan.zapis;
    // Taken before the call because the record step may move the counter. With n = 5 and a count
    // of 4, 4 + 1 reaches 5 and the path is shown; with 3 it is not.
    const int przed = z.LicznikOdczytow;
    const WynikZapisu wynik = z.OdczytyNaDysk(n, wiersze, m_checkSrednik->isChecked(), QTime::currentTime(), tekst);
    if (przed + 1 >= n)
        m_label1->setText(z.SciezkaPlikuWynikow);
    if (wynik == WynikZapisu::Blad)
        core::PokazBlad(QStringLiteral("OdczytyNaDysk"), core::Blad{75, QStringLiteral("frmResults"), z.ostatniBlad});
}

void frmResults::Command1_Click()
{
    if (ZapisyAktywne()) {
        const auto odp = core::MsgBox(core::Tekst("Txt_Results_005") + QStringLiteral("\n") + core::Tekst("Txt_Results_006"),
                                      core::Przyciski::OKAnuluj, core::Ikona::Wykrzyknik, core::Tekst("Txt_Results_007"));
        if (odp != core::Odpowiedz::OK)
            return;
    }
    // Stopped first because closeEvent may put the close off until a reading ends, and no new tick
    // should start meanwhile.
    m_timer1.stop();
    Picture2(false);
    Picture4(false);
    close();
}

void frmResults::Command2_Click()
{
    const QString katalog = core::stan.gKatalogDanych + QStringLiteral("/results/");
    const QDate dzis = QDate::currentDate();
    QString sciezka;
    if (QDir().mkpath(katalog))
        sciezka = core::Dialogi().zapisz(this, QString(), katalog + DomyslnaNazwaPliku(dzis), QStringLiteral("(*.csv)"));
    // An empty path, whether from a folder that could not be made or from the dialog, is replaced
    // by the day's default; the earlier path is not kept.
    if (sciezka.isEmpty())
        sciezka = DomyslnaSciezkaWFolderze(core::stan.gKatalogDanych, dzis);
    stan.zapis.SciezkaPlikuWynikow = sciezka;
    m_label1->setText(sciezka);
}

void frmResults::Form_Unload()
{
    // Set before anything else so that a later Zamknij, or the destructor, finds the window
    // already unloaded.
    m_zamkniete = true;
    m_timer1.stop();
    UstawieniaWynikow u;
    for (int k = 0; k < 10; ++k) {
        u.wybory[std::size_t(k)] = m_combo1[std::size_t(k)]->currentIndex();
        u.zaznaczenia[std::size_t(k)] = m_check1[std::size_t(k)]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    u.odczyty = m_combo2->currentIndex();
    u.plik = stan.zapis.SciezkaPlikuWynikow;
    u.srednik = stan.SrednikSeparatorem;
    u.zapisujWszystko = stan.ZapisujWszystko;
    u.Zapisz(core::PlikUstawien());
}

void frmResults::Zamknij()
{
    if (m_zaladowane && !m_zamkniete) {
        Picture4(false);
        Form_Unload();
    }
}

void frmResults::closeEvent(QCloseEvent* zdarzenie)
{
    // Inside the reading's wait the reading still needs the window: the close
    // comes once it has ended.
    if (!link::ZamknijGdyWolne(this, zdarzenie, m_wOdczycie))
        return;
    Zamknij();
    // QDialog::closeEvent calls reject on a visible dialog, so Zamknij is reached a second time
    // and then does nothing.
    QDialog::closeEvent(zdarzenie);
}

void frmResults::reject()
{
    // Escape unloads as a close does: the settings are saved (once the
    // reading waiting now has ended).
    if (m_wOdczycie) {
        link::OdlozZamkniecie(this);
        return;
    }
    Zamknij();
    QDialog::reject();
}

// The timer is already running when the window is returned. It has to be shown before the first
// tick, 1000 ms by default, or Timer1_Timer closes it.
QWidget* UtworzFrmResults(QWidget* rodzic)
{
    auto* okno = new frmResults(rodzic);
    okno->Form_Load();
    return okno;
}

} // namespace vx::results
