/*
 * Lets the user pick an analyzer, a period and the gases, and draws their emissions as a bar
 * chart; it also imports report files from a folder. The choices form a chain: the kind of period
 * or the serial refills the years, a year refills its periods, and a period leads to
 * OdswiezRaport, each link set through UstawWybor. OdswiezRaport queries the database, computes
 * the report and passes it to Rysuj, but does nothing until Form_Load has filled the lists.
 * Form_Load runs again when the import asks for a reload. Places are designed in twips and turned
 * into pixels by UlozWnetrze inside the frames and by Form_Resize for the window.
 */
#include "flowreport/ui/reportbasedonflow.h"

#include "core/database.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/datepicker.h"
#include "core/ui/filedialogs.h"
#include "core/ui/folderchooser.h"
#include "core/ui/widgetutils.h"
#include "core/utils.h"
#include "flowreport/emissionimport.h"
#include "flowreport/emissiontable.h"
#include "flowreport/testreport.h"
#include "flowreport/ui/flowcolumns.h"
#include "flowreport/ui/questiondialog.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace vx::flowreport {

namespace {

// lang-keys: frmRFlow_023 frmRFlow_024 frmRFlow_025 frmRFlow_026 frmRFlow_027
const char* const kKluczeOkresow[kLiczbaRodzajowOkresu] = {"frmRFlow_023", "frmRFlow_024", "frmRFlow_025",
                                                           "frmRFlow_026", "frmRFlow_027"};

// The calendar's lower edge stays this far above the pointer (250 twips).
constexpr int kOdstepKalendarza = 250;

// Makes a child control owned by its parent. The name is more than a label: UlozWnetrze looks up
// the design place by it, and a control whose name has no place there is not laid out.
template <typename T>
T* Kontrolka(QWidget* rodzic, const char* nazwa)
{
    auto* k = new T(rodzic);
    k->setObjectName(QString::fromLatin1(nazwa));
    return k;
}

} // namespace

// Handed out by reference so the delay can be changed; a new value applies to the next progress
// box created.
int& frmReportBasedOnFlow::CzasDoPostepuMs()
{
    static int ms = 400;
    return ms;
}

// While this function is empty, the import searches the roots given by KorzenieWoluminow.
std::function<QStringList()>& frmReportBasedOnFlow::KorzenieSzukania()
{
    static std::function<QStringList()> korzenie;
    return korzenie;
}

frmReportBasedOnFlow::frmReportBasedOnFlow(QWidget* rodzic)
    : QWidget(rodzic)
{
    setObjectName(QStringLiteral("frmReportBasedOnFlow"));
    setWindowTitle(QStringLiteral("Report base on flow"));

    // The chart with its footnote under it.
    m_wykres = Kontrolka<QWidget>(this, "MSChart1");
    m_chart = new QChart;
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    QFont pogrubiona = m_chart->legend()->font();
    pogrubiona.setBold(true);
    m_chart->legend()->setFont(pogrubiona);
    // The view takes ownership of the chart, so the chart needs no deletion of its own.
    m_widok = new QChartView(m_chart, m_wykres);
    m_widok->setObjectName(QStringLiteral("WidokWykresu"));
    m_widok->setRenderHint(QPainter::Antialiasing);
    m_stopka = Kontrolka<QLabel>(m_wykres, "Stopka");
    m_stopka->setWordWrap(true);
    m_stopka->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stopka->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* uklad = new QVBoxLayout(m_wykres);
    uklad->setContentsMargins(0, 0, 0, 0);
    // The stretch gives all spare height to the chart; the footnote takes only what its text
    // needs.
    uklad->addWidget(m_widok, 1);
    uklad->addWidget(m_stopka);

    m_frame3 = Kontrolka<QGroupBox>(this, "Frame3");
    m_frame3->setTitle(QStringLiteral("Numer seryjny"));
    m_combo4 = Kontrolka<QComboBox>(m_frame3, "Combo4");

    m_frame2 = Kontrolka<QGroupBox>(this, "Frame2");
    m_frame2->setTitle(QStringLiteral("Zakres"));
    m_combo1 = Kontrolka<QComboBox>(m_frame2, "Combo1");
    m_butKalendarz = Kontrolka<QPushButton>(m_frame2, "butKalendarz");
    m_butKalendarz->setText(QStringLiteral("Kalendarz"));
    m_combo2 = Kontrolka<QComboBox>(m_frame2, "Combo2");
    m_combo2->setPlaceholderText(QStringLiteral("tydz/mc/kw"));
    m_combo3 = Kontrolka<QComboBox>(m_frame2, "Combo3");
    m_combo3->setPlaceholderText(QStringLiteral("rok"));

    m_frame1 = Kontrolka<QGroupBox>(this, "Frame1");
    m_frame1->setTitle(QStringLiteral("Ustawienia wykresu"));
    m_command2 = Kontrolka<QPushButton>(m_frame1, "Command2");
    m_command2->setText(QStringLiteral("Serie danych"));
    m_chkExtra = Kontrolka<QCheckBox>(m_frame1, "chkExtra");
    m_chkExtra->setText(QStringLiteral("ekstrapolowane"));
    m_chkSuma = Kontrolka<QCheckBox>(m_frame1, "chkSuma");
    m_chkSuma->setText(QStringLiteral("przyrostowe/suma"));

    m_frame4 = Kontrolka<QGroupBox>(this, "Frame4");
    m_frame4->setTitle(QStringLiteral("Reports import - select directory"));
    m_text1 = Kontrolka<QLineEdit>(m_frame4, "Text1");
    m_command3 = Kontrolka<QPushButton>(m_frame4, "Command3");
    m_command3->setText(QStringLiteral("Browse..."));
    m_command1 = Kontrolka<QPushButton>(m_frame4, "Command1");
    m_command1->setText(QStringLiteral("Import"));

    m_cmdClose = Kontrolka<QPushButton>(this, "cmdClose");
    m_cmdClose->setText(QStringLiteral("Close"));
    // The generator of test files, for the service technician only.
    m_command4 = Kontrolka<QPushButton>(this, "Command4");
    m_command4->setText(QStringLiteral("Test"));
    // Service mode is read once here, so switching it later does not change a window already open.
    m_command4->setVisible(core::stan.gTrybSerwisowy);

    // A choice of the user runs the handler; choices set in code call it
    // through UstawWybor.
    connect(m_combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(m_combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(m_combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    connect(m_combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
    // clicked comes from the user only; setting the box in code would not redraw the report.
    connect(m_chkExtra, &QCheckBox::clicked, this, [this] { OdswiezRaport(); });
    connect(m_chkSuma, &QCheckBox::clicked, this, [this] { OdswiezRaport(); });
    connect(m_butKalendarz, &QPushButton::clicked, this, &frmReportBasedOnFlow::butKalendarz_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmReportBasedOnFlow::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmReportBasedOnFlow::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmReportBasedOnFlow::Command3_Click);
    connect(m_command4, &QPushButton::clicked, this, &frmReportBasedOnFlow::Command4_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmReportBasedOnFlow::cmdClose_Click);

    for (QGroupBox* ramka : {m_frame1, m_frame2, m_frame3, m_frame4})
        UlozWnetrze(ramka);

    // The question has to exist before the import, which is constructed with a reference to it.
    m_pytanie = std::make_unique<PytanieOknem>(this);
    // The progress box is window-modal: shown by its own timer while the
    // question waits, it would block the question. It goes before each
    // question and comes back with the next progress report.
    m_pytanie->UstawPrzedPytaniem([this] { delete m_postep; });
    m_import = std::make_unique<ImportEmisji>(*m_pytanie);
    m_import->UstawPostep([this](const reports::PostepImportu& p) { return PokazPostep(p); });
    m_import->UstawKorzenie([] {
        // Looked up at each call, so a function set after this window was built still takes
        // effect.
        const auto& k = KorzenieSzukania();
        return k ? k() : KorzenieWoluminow();
    });
    // An import can put the first rows into an empty database. The parts Form_Load had hidden are
    // shown first, and Form_Load hides them again if there is still no serial.
    m_import->UstawPrzeladowanie([this] {
        for (QWidget* w : {static_cast<QWidget*>(m_wykres), static_cast<QWidget*>(m_frame1),
                           static_cast<QWidget*>(m_frame2), static_cast<QWidget*>(m_frame3)})
            w->setVisible(true);
        Form_Load();
        Maksymalizuj();
    });

    const QRect projekt = ProjektKontrolki("frmReportBasedOnFlow");
    resize(core::Twipy(this, projekt.width()), core::Twipy(this, projekt.height()));
    // Last, because it uses m_import and lays out the controls made above.
    Form_Load();
}

frmReportBasedOnFlow::~frmReportBasedOnFlow()
{
    // Command3_Click stores this window in the global; it must not go on pointing at a destroyed
    // one.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

// Starts from the design places at each call, not from the current geometry, so repeated calls
// after a change of language do not add up their shifts.
void frmReportBasedOnFlow::UlozWnetrze(QGroupBox* ramka)
{
    // Design places of the frame's controls, no smaller than their captions
    // need; a control widened pushes the ones right of it along.
    struct Miejsce {
        // The control, with its design rectangle below still in twips.
        QWidget* w;
        QRect projekt;
    };
    QList<Miejsce> miejsca;
    for (QWidget* w : ramka->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = ProjektKontrolki(w->objectName().toLatin1().constData());
        if (r.isValid())
            miejsca.append({w, r});
    }
    // Left to right, because a widened control can only push those that come after it.
    std::sort(miejsca.begin(), miejsca.end(),
              [](const Miejsce& a, const Miejsce& b) { return a.projekt.left() < b.projekt.left(); });
    const auto px = [this](int twipy) { return core::Twipy(this, twipy); };
    int dol = 0;
    int prawa = 0;
    QRect poprzedni;       // design place of the control before
    int przesuniecie = 0;  // how far the controls before were pushed
    for (const Miejsce& m : miejsca) {
        QRect r(px(m.projekt.left()), px(m.projekt.top()), px(m.projekt.width()), px(m.projekt.height()));
        // Controls that share a place by design (one is shown at a time) keep it.
        if (poprzedni.isValid() && m.projekt.left() >= poprzedni.right())
            r.translate(przesuniecie, 0);
        // Buttons and check boxes grow to fit their captions. Combo boxes and line edits keep the
        // design width, as their hint does not limit what they can hold; only their height may
        // grow.
        const QSize chce = m.w->sizeHint();
        const int szerszy = std::max(0, chce.width() - r.width());
        if (!qobject_cast<QComboBox*>(m.w) && !qobject_cast<QLineEdit*>(m.w))
            r.setWidth(r.width() + szerszy);
        r.setHeight(std::max(r.height(), chce.height()));
        // Widened before the shift is measured, so the controls to the right of the path box move
        // along with it.
        if (m.w == m_text1)
            r.setWidth(std::max(r.width(), SzerokoscSciezki()));
        m.w->setGeometry(r);
        // A control sharing the place of the one before changes neither the shift nor the
        // reference place, so the next one is still measured against the first of them.
        if (m.projekt.left() >= poprzedni.right() || !poprzedni.isValid()) {
            // The shift is the distance between the real and the designed right end, so it already
            // contains the earlier shifts. Example in pixels: a button designed at 8 and 80 wide
            // that needs 100 ends at 108 instead of 88, and the next control moves by 20. If that
            // one is itself 10 too narrow, the shift after it is 30.
            przesuniecie = r.right() + 1 - (px(m.projekt.left()) + px(m.projekt.width()));
            poprzedni = m.projekt;
        }
        dol = std::max(dol, r.bottom() + 1);
        prawa = std::max(prawa, r.right() + 1);
    }
    // Kept on the frame in pixels; Form_Resize reads both as the smallest size the frame may get.
    ramka->setProperty("wysokoscWnetrza", dol + 6);
    ramka->setProperty("szerokoscWnetrza", prawa + px(90));
}

int frmReportBasedOnFlow::SzerokoscSciezki() const
{
    // Room for an ordinary folder path (about 40 characters), and for the
    // data folder whole when it is longer, up to 80.
    const QFontMetrics fm = m_text1->fontMetrics();
    const int znak = fm.averageCharWidth();
    // A line edit's size hint is about 17 letters x plus its borders, so taking the letters away
    // leaves the borders. The next line assumes at least 8 pixels for them.
    const int ramki = m_text1->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    const int sciezka = fm.horizontalAdvance(core::stan.gKatalogDanych) + std::max(ramki, 8);
    // With characters averaging 6 pixels the limits are 276 and 480: a path needing 200 gets 276,
    // one needing 310 gets 310, and one needing 600 gets 480.
    return std::clamp(sciezka, znak * 46, znak * 80);
}

void frmReportBasedOnFlow::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmRFlow_001"));
    m_frame1->setTitle(core::Tekst("frmRFlow_002"));
    m_command2->setText(core::Tekst("frmRFlow_003"));
    m_chkExtra->setText(core::Tekst("frmRFlow_004"));
    m_chkSuma->setText(core::Tekst("frmRFlow_005"));
    m_frame4->setTitle(core::Tekst("frmRFlow_006"));
    m_command3->setText(core::Tekst("frmRFlow_007"));
    m_command1->setText(core::Tekst("frmRFlow_008"));
    m_frame2->setTitle(core::Tekst("frmRFlow_009"));
    m_butKalendarz->setText(core::Tekst("frmRFlow_010"));
    m_frame3->setTitle(core::Tekst("frmRFlow_011"));
    m_cmdClose->setText(core::Tekst("Txt_Close"));
    // Translated captions differ in width, so the frames are laid out anew. The new frame sizes
    // take effect only in Form_Resize, which Form_Load calls at its end.
    for (QGroupBox* ramka : {m_frame1, m_frame2, m_frame3, m_frame4})
        UlozWnetrze(ramka);
}

void frmReportBasedOnFlow::Form_Load()
{
    // Keeps OdswiezRaport idle while the lists are filled, as their handlers would otherwise query
    // and draw for half-set choices.
    m_zaladowana = false;
    m_text1->setText(core::stan.gKatalogDanych);
    UstawTekstyJezyka();
    const bool dostepna = SprawdzStruktureBazy().stan != core::StanStruktury::BazaNiedostepna;
    // A file that is not a database: the check's box named it and the
    // reason; the lists and the empty-table box would say it twice more.
    if (dostepna)
        CzytajListyZBazy();
    if (dostepna && stan.listy.mLiczbaSeriali >= 1) {
        m_import->SzukajNosnikow();
        // Takes away a progress box the search may have left.
        delete m_postep;
        WypelnijListy();
        // Set only after the lists are complete, so the call below makes the first drawing of this
        // load.
        m_zaladowana = true;
        OdswiezRaport();
    } else {
        if (dostepna)
            core::MsgBox(QStringLiteral("Database empty"), core::Przyciski::OK, core::Ikona::Informacja,
                         QStringLiteral("Programme database"));
        // Leaves the import frame and Close usable. m_zaladowana stays false here, so later
        // refresh requests return at once.
        for (QWidget* w : {static_cast<QWidget*>(m_wykres), static_cast<QWidget*>(m_frame1),
                           static_cast<QWidget*>(m_frame2), static_cast<QWidget*>(m_frame3)})
            w->setVisible(false);
    }
    Form_Resize();
}

// Sets a choice from code and then runs its handler exactly once, even when the index was already
// current. An index outside the list, including 0 in an empty list, does nothing, and the chain of
// handlers stops there.
void frmReportBasedOnFlow::UstawWybor(QComboBox* lista, int indeks, void (frmReportBasedOnFlow::*handler)())
{
    if (indeks < 0 || indeks >= lista->count())
        return;
    {
        const QSignalBlocker blokada(lista);
        lista->setCurrentIndex(indeks);
    }
    (this->*handler)();
}

void frmReportBasedOnFlow::WypelnijListy()
{
    {
        const QSignalBlocker b1(m_combo1);
        const QSignalBlocker b4(m_combo4);
        m_combo1->clear();
        for (const char* klucz : kKluczeOkresow)
            m_combo1->addItem(core::Tekst(klucz));
        m_combo4->clear();
    }
    // The kind goes first, while the serial list is still empty: Combo1_Click shows the right
    // controls and WypelnijLata stops at the missing serial. Choosing the serial below then fills
    // the years for the kind already set.
    UstawWybor(m_combo1, static_cast<int>(RodzajOkresu::Rok), &frmReportBasedOnFlow::Combo1_Click);
    {
        const QSignalBlocker b4(m_combo4);
        for (const QString& s : stan.listy.mSeriale)
            if (!s.isEmpty())
                m_combo4->addItem(s);
    }
    UstawWybor(m_combo4, 0, &frmReportBasedOnFlow::Combo4_Click);
}

RodzajOkresu frmReportBasedOnFlow::Rodzaj() const
{
    // With nothing chosen the index is -1, which is taken as 0, the first kind.
    return static_cast<RodzajOkresu>(std::clamp(m_combo1->currentIndex(), 0, kLiczbaRodzajowOkresu - 1));
}

double frmReportBasedOnFlow::Serial() const { return WartoscWiodaca(m_combo4->currentText()); }

void frmReportBasedOnFlow::Combo1_Click()
{
    if (stan.listy.mLiczbaSeriali < 1)
        return;
    const int i = m_combo1->currentIndex();
    // Kind 0 uses the calendar, kinds 1 to 3 use a year and a period number, and kind 4 only a
    // year.
    m_butKalendarz->setVisible(i == 0);
    m_combo2->setVisible(i >= 1 && i <= 3);
    m_combo3->setVisible(i >= 1 && i <= 4);
    WypelnijLata();
    // These kinds offer no period list, so the report is requested here and not left to the end of
    // the chain.
    if (i == 0 || i == 4)
        OdswiezRaport();
}

void frmReportBasedOnFlow::Combo4_Click()
{
    // Another serial has other dates, so the years are refilled, and through them the periods.
    WypelnijLata();
    const int i = m_combo1->currentIndex();
    if (i == 0 || i == 4)
        OdswiezRaport();
}

void frmReportBasedOnFlow::Combo3_Click()
{
    WypelnijOkresy();
    if (m_combo1->currentIndex() == 4)
        OdswiezRaport();
}

void frmReportBasedOnFlow::Combo2_Click() { OdswiezRaport(); }

void frmReportBasedOnFlow::WypelnijLata()
{
    // The earliest date is needed below for the list of years, so the lists are read again when it
    // is missing.
    if (stan.listy.mNajwczesniejszaData.isEmpty())
        CzytajListyZBazy(stan.listy, true);
    // The early returns from here on are silent and leave the year list as it was.
    if (m_combo4->currentIndex() < 0)
        return;
    core::Baza baza;
    if (!baza.Otworz())
        return;
    QString tekst;
    const auto daty = DatySerialu(baza, Serial(), 0, &tekst);
    core::ZapiszZapytanie(tekst);
    // Closed before the list is set, because the handler run by UstawWybor opens a database
    // connection of its own.
    baza.Zamknij();
    if (!daty || daty->isEmpty())
        return;
    m_datySerialu = *daty;
    {
        const QSignalBlocker b(m_combo3);
        m_combo3->clear();
        for (const int rok : LataZDanymi(m_datySerialu, stan.listy.mNajwczesniejszaData.left(4).toInt()))
            m_combo3->addItem(QString::number(rok));
    }
    // Selects the first year listed; Combo3_Click then fills its periods.
    UstawWybor(m_combo3, 0, &frmReportBasedOnFlow::Combo3_Click);
}

void frmReportBasedOnFlow::WypelnijOkresy()
{
    // An empty year list reads as 0, which the test below turns away.
    const int rok = m_combo3->currentText().toInt();
    if (m_combo4->currentIndex() < 0 || rok < 1)
        return;
    core::Baza baza;
    if (!baza.Otworz())
        return;
    const auto daty = DatySerialu(baza, Serial(), rok);
    baza.Zamknij();
    if (!daty || daty->isEmpty())
        return;
    m_datySerialu = *daty;
    {
        const QSignalBlocker b(m_combo2);
        m_combo2->clear();
        // The numbers depend on the kind of period as well as the year, so changing either refills
        // this list.
        for (const int n : OkresyRoku(m_datySerialu, Rodzaj(), rok))
            m_combo2->addItem(QString::number(n));
    }
    // The last link of the chain: Combo2_Click requests the report. If the year gave no numbers,
    // nothing is run.
    UstawWybor(m_combo2, 0, &frmReportBasedOnFlow::Combo2_Click);
}

void frmReportBasedOnFlow::OdswiezRaport()
{
    // The gate for all callers, including those that ask after an import into a database that was
    // empty.
    if (!m_zaladowana)
        return;
    StanRaportu& s = stan.raport;
    ZapewnijKolumne(s.gWidoczneGazy);

    ParametryRaportu p;
    p.rodzaj = Rodzaj();
    p.gazy = WybraneGazy(s.gWidoczneGazy);
    p.extra = m_chkExtra->isChecked();
    p.suma = m_chkSuma->isChecked();
    p.srednie = stan.listy.mSrednieGazow;
    const double serial = Serial();

    core::Baza baza;
    if (!baza.Otworz()) {
        core::MsgBox(core::Tekst("frmRFlow_030") + QLatin1Char('\n') + core::TekstBleduOtwarcia(baza),
                     core::Przyciski::OK, core::Ikona::Krytyczna, core::Tekst("frmRFlow_031"));
        return;
    }
    std::optional<Okres> okres;
    if (p.rodzaj == RodzajOkresu::Dzien) {
        // The lookup of the serial's earliest date is handed over as a function using the
        // connection opened above, so that connection must stay open until the period is known.
        const QString przed = DzienRaportu(core::stan.gDataKalendarza, s.mResetDnia,
                                           [&baza, serial] { return NajwczesniejszaData(baza, serial); });
        okres = OkresRaportu(p.rodzaj, 0, 0, core::DzienZTekstu(przed));
    } else {
        // An empty list reads as 0 here; OkresRaportu reports an unusable choice by returning no
        // period.
        okres = OkresRaportu(p.rodzaj, m_combo3->currentText().toInt(), m_combo2->currentText().toInt());
    }
    // A serial without rows, or no period of it chosen: nothing to report.
    if (!okres || m_combo4->currentIndex() < 0) {
        // No day found is not kept as the day of later reports.
        if (p.rodzaj == RodzajOkresu::Dzien && !core::DzienZTekstu(core::stan.gDataKalendarza).isValid())
            core::stan.gDataKalendarza.clear();
        core::MsgBox(QStringLiteral("Brak danych"));
        return;
    }
    p.okres = *okres;
    s.mPoczatekOkresu = TekstDaty(okres->poczatek);
    // A day report leaves the stored end of the period as it was.
    if (p.rodzaj != RodzajOkresu::Dzien)
        s.mKoniecOkresu = TekstDaty(okres->koniec);

    const ZapytanieEmisji z = ZbudujZapytanieEmisji(p.gazy, p.rodzaj, p.okres, serial);
    core::ZapiszZapytanie(z.Tekst());
    QString blad;
    // The number of gases tells the reader how many value columns the query carries, so both must
    // come from the same p.gazy.
    const auto wiersze = CzytajGodziny(baza, z, static_cast<int>(p.gazy.size()), &blad);
    baza.Zamknij();
    // No result means the read failed, with the reason in blad; an empty list means the query
    // worked but found no rows. Either way the previous chart stays on screen, because Rysuj is
    // not reached.
    if (!wiersze) {
        core::MsgBox(core::Tekst("frmRFlow_030") + QLatin1Char('\n') + blad, core::Przyciski::OK,
                     core::Ikona::Krytyczna, core::Tekst("frmRFlow_031"));
        return;
    }
    if (wiersze->isEmpty()) {
        core::MsgBox(QStringLiteral("Brak danych"));
        return;
    }
    m_raport = ObliczRaport(*wiersze, p);
    s.mSumyGazow = m_raport.sumy;
    Rysuj(m_raport);
}

void frmReportBasedOnFlow::Rysuj(const RaportEmisji& r)
{
    // removeAllSeries deletes the series; an axis taken off the chart is
    // handed back to us, so it is deleted here or it leaks at every redraw.
    m_chart->removeAllSeries();
    for (QAbstractAxis* os : m_chart->axes()) {
        m_chart->removeAxis(os);
        delete os;
    }

    auto* serie = new QBarSeries;
    // The report holds one row per label and one column per series, while a bar set wants one
    // series across all labels, so the table is turned. Three labels and two series give two sets
    // of three values. A row too short for the column counts as 0.
    for (int c = 0; c < r.serie.size(); ++c) {
        auto* zestaw = new QBarSet(r.serie.at(c));
        QList<qreal> wartosci;
        wartosci.reserve(r.komorki.size());
        for (const QList<double>& wiersz : r.komorki)
            wartosci << wiersz.value(c);
        zestaw->append(wartosci);
        serie->append(zestaw);
    }
    m_chart->addSeries(serie);
    // The connection ends with the series, which the next redraw deletes, so handlers do not pile
    // up.
    connect(serie, &QBarSeries::hovered, this, [this](bool nad, int indeks, QBarSet* zestaw) {
        if (!nad || !zestaw) {
            QToolTip::hideText();
            return;
        }
        const QString tekst = core::TekstLiczbyRegionalny(zestaw->at(indeks));
        m_widok->setToolTip(tekst);
        QToolTip::showText(QCursor::pos(), tekst, m_widok);
    });

    QFont czcionkaOsi = m_chart->font();
    czcionkaOsi.setPointSize(10);
    auto* osX = new QBarCategoryAxis;
    osX->append(r.etykiety);
    osX->setTitleText(r.osX);
    osX->setTitleFont(czcionkaOsi);
    // Dates stand upright; day and week numbers stay level. Labels are
    // shown whole, as narrow categories would cut them to dots.
    osX->setTruncateLabels(false);
    // Decided by the first label alone: "12" stays level, a ten-character date is turned. With no
    // labels the empty text counts as short.
    osX->setLabelsAngle(r.etykiety.value(0).size() > 4 ? -90 : 0);
    // More than 31 labels get a font two points smaller, but not below 6: 9 becomes 7 and 7
    // becomes 6.
    if (r.etykiety.size() > 31) {
        QFont drobna = osX->labelsFont();
        drobna.setPointSizeF(std::max(6.0, drobna.pointSizeF() - 2));
        osX->setLabelsFont(drobna);
    }
    auto* osY = new QValueAxis;
    osY->setTitleText(r.osY);
    osY->setTitleFont(czcionkaOsi);
    osY->setLabelFormat(QStringLiteral("%.0f"));
    // The axes must belong to the chart before the series can be attached to them.
    m_chart->addAxis(osX, Qt::AlignBottom);
    m_chart->addAxis(osY, Qt::AlignLeft);
    serie->attachAxis(osX);
    serie->attachAxis(osY);
    double najwieksza = 0;
    for (const QList<double>& wiersz : r.komorki)
        for (const double v : wiersz)
            najwieksza = std::max(najwieksza, v);
    // Leaves 5 % of room above the tallest bar: 200 gives a range up to 210. If no value is above
    // zero the range is 0 to 1, so the axis never has zero length.
    osY->setRange(0, najwieksza > 0 ? najwieksza * 1.05 : 1);
    osY->applyNiceNumbers();

    m_chart->setTitle(r.tytul);
    m_stopka->setText(r.stopka);
    // Counts finished drawings; a refresh that ends in a message does not add to it.
    ++m_rysowan;
}

void frmReportBasedOnFlow::butKalendarz_Click()
{
    const QPoint kursor = QCursor::pos();
    // A trial picker, never shown, made only to learn the size, since the place has to be worked
    // out before the real one opens.
    core::frmKalendarz probny;
    probny.adjustSize();
    // The frame around the picker adds its title bar.
    const QSize rozmiar = probny.size() + QSize(0, probny.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QScreen* ekran = QGuiApplication::screenAt(kursor);
    // With no screen under the pointer the area passed on is an empty rectangle.
    const QRect obszar = ekran ? ekran->availableGeometry() : QRect();
    core::frmKalendarz::Pokaz(this, PolozenieKalendarza(kursor, rozmiar, obszar, core::Twipy(this, kOdstepKalendarza)));
    // If there is still no date afterwards, today is taken, so the refresh has a day to report.
    if (core::stan.gDataKalendarza.isEmpty())
        core::stan.gDataKalendarza = TekstDatyZ(QDate::currentDate());
    OdswiezRaport();
}

bool frmReportBasedOnFlow::PokazPostep(const reports::PostepImportu& p)
{
    if (!m_postep) {
        m_postep = new QProgressDialog(core::Tekst("frmRFlow_013"), core::Tekst("Txt_Cancel"), 0, p.liczbaPlikow, this);
        m_postep->setObjectName(QStringLiteral("PostepImportu"));
        m_postep->setWindowModality(Qt::WindowModal);
        m_postep->setMinimumDuration(CzasDoPostepuMs());
    }
    // Set at every call, as the number of files may differ from the one the box was created with.
    m_postep->setMaximum(p.liczbaPlikow);
    m_postep->setLabelText(p.nazwa);
    // A file read to its end counts, so the last one closes the dialog.
    m_postep->setValue(p.plik - (p.rekordowPliku > 0 && p.rekordy >= p.rekordowPliku ? 0 : 1));
    // Lets the box repaint and a click on Cancel arrive while the import is running.
    QCoreApplication::processEvents();
    // False tells the import that the user has cancelled.
    return !m_postep->wasCanceled();
}

void frmReportBasedOnFlow::Command1_Click()
{
    m_import->ImportujZKatalogu(m_text1->text());
    // The box may still be open if the import ended before the last file was complete.
    delete m_postep;
    OdswiezRaport();
}

void frmReportBasedOnFlow::Command2_Click()
{
    frmReportOnFlowColumns wybor(this);
    // Replaces the captions set by the constructor with entries 7, 9 and so on up to 33 of
    // gNazwyKolumn, one for each of the 14 boxes.
    for (int i = 0; i < frmReportOnFlowColumns::kLiczbaPol; ++i)
        wybor.Check1(i)->setText(stan.gNazwyKolumn[static_cast<size_t>(7 + 2 * i)]);
    wybor.exec();
    // Runs after Cancel as well; the report is then drawn again with the same gases.
    OdswiezRaport();
}

void frmReportBasedOnFlow::Command3_Click()
{
    // Set before the chooser opens, so it can tell which window called it; the destructor clears
    // it.
    core::stan.gFormaWywolujaca = this;
    core::frmDirSelect::Pokaz(this);
}

void frmReportBasedOnFlow::Command4_Click()
{
    QString blad;
    // Success is silent; a box appears only when the file could not be written.
    if (!GenerujLosowyRaport(core::stan.gKatalogDanych, &blad))
        core::MsgBox(blad, core::Przyciski::OK, core::Ikona::Krytyczna);
}

void frmReportBasedOnFlow::cmdClose_Click() { core::ZamknijOkno(this); }

QWidget* frmReportBasedOnFlow::Ramka()
{
    QWidget* ramka = core::RamkaOkna(this);
    // Getting this widget back means it has no outer frame. It then counts as its own frame only
    // if it is a window; otherwise the result is null, which callers have to test.
    return ramka != this || isWindow() ? ramka : nullptr;
}

void frmReportBasedOnFlow::resizeEvent(QResizeEvent* zdarzenie)
{
    QWidget::resizeEvent(zdarzenie);
    Form_Resize();
}

void frmReportBasedOnFlow::Maksymalizuj()
{
    // Without a serial the window keeps its compact size. A frame not yet visible is left alone,
    // because showMaximized would also show it.
    if (stan.listy.mLiczbaSeriali >= 1)
        if (QWidget* ramka = Ramka(); ramka && ramka->isVisible())
            ramka->showMaximized();
    Form_Resize();
}

void frmReportBasedOnFlow::Form_Resize()
{
    // Resizing the frame below triggers resizeEvent, which calls this method again; the flag stops
    // that inner call. Every way out after it is set has to clear it.
    if (m_ukladanie)
        return;
    m_ukladanie = true;
    QWidget* ramka = Ramka();
    // A minimized window has no useful size to lay out for.
    if (ramka && ramka->isMinimized()) {
        m_ukladanie = false;
        return;
    }
    const auto tw = [this](int px) { return core::TwipyZPikseli(this, px); };
    const auto px = [this](int twipy) { return core::Twipy(this, twipy); };

    // The room the window may take: the main window's area, else the screen.
    QSize miejsce;
    // For a framed form the room is the size of whatever holds the frame.
    if (ramka && ramka != this && ramka->parentWidget())
        miejsce = ramka->parentWidget()->size();
    else if (const QScreen* e = screen())
        miejsce = e->availableGeometry().size();
    // The layout is computed wholly in twips, so sizes are converted on the way in and the
    // resulting places on the way out.
    const UkladRaportu u = RozmiescKontrolki(QSize(tw(width()), tw(height())), stan.listy.mLiczbaSeriali,
                                             QSize(tw(miejsce.width()), tw(miejsce.height())));
    if (u.kompaktowy && ramka && ramka->isVisible()) {
        // A maximized frame has to return to its normal state before it can take the compact size.
        if (ramka->isMaximized())
            ramka->showNormal();
        // The compact size is the form's; its frame adds its borders.
        const QSize obramowanie = ramka == this ? QSize(0, 0) : ramka->size() - size();
        // As wide as the folder box and Close beside it need.
        const int potrzeba = px(u.ramka4.left()) + std::max(px(u.ramka4.width()), m_frame4->property("szerokoscWnetrza").toInt()) +
                             px(100) + std::max(px(u.zamknij.width()), m_cmdClose->sizeHint().width()) + px(200);
        const QSize cel = QSize(std::max(px(u.okno.width()), potrzeba), px(u.okno.height())) + obramowanie;
        // Skipped when the size already fits, to spare a needless resize.
        if (ramka->size() != cel)
            ramka->resize(cel);
        // Centres the frame: 608 wide in a room of 1000 it starts at 196. In a room smaller than
        // the frame the result would be negative, so 0 keeps its top left corner in sight.
        ramka->move(std::max(0, (miejsce.width() - cel.width()) / 2), std::max(0, (miejsce.height() - cel.height()) / 2));
    }
    // Places are given in twips but the minimum sizes in pixels, because the minimums come from
    // measured texts.
    const auto ustaw = [&](QWidget* w, const QRect& r, int minWysokosc = 0, int minSzerokosc = 0) {
        w->setGeometry(px(r.left()), px(r.top()), std::max(px(r.width()), minSzerokosc),
                       std::max(px(r.height()), minWysokosc));
    };
    ustaw(m_wykres, u.wykres);
    // The minimums were left on each frame by UlozWnetrze, so it has to run before this. Without
    // them a long translated caption would be cut at the frame's edge.
    for (const auto& [ramkaK, r] : {std::pair<QGroupBox*, QRect>{m_frame1, u.ramka1}, {m_frame2, u.ramka2},
                                    {m_frame3, u.ramka3}, {m_frame4, u.ramka4}})
        ustaw(ramkaK, r, ramkaK->property("wysokoscWnetrza").toInt(), ramkaK->property("szerokoscWnetrza").toInt());
    ustaw(m_cmdClose, u.zamknij, m_cmdClose->sizeHint().height(), m_cmdClose->sizeHint().width());
    // Close never sits on the folder box, which is as wide as a path needs.
    const QRect ramka4 = m_frame4->geometry();
    // Acts only if Close starts before the end of the folder box plus the gap and the two overlap
    // in height; a button wholly above or below the box keeps its place.
    if (QRect zamknij = m_cmdClose->geometry(); zamknij.left() <= ramka4.right() + px(100) &&
                                                zamknij.top() <= ramka4.bottom() && zamknij.bottom() >= ramka4.top()) {
        zamknij.moveLeft(ramka4.right() + 1 + px(100));
        m_cmdClose->setGeometry(zamknij);
    }
    // Test sits under Close, in the margin the layout leaves below it.
    const QRect zamknij = m_cmdClose->geometry();
    m_command4->setGeometry(zamknij.left(), zamknij.bottom() + 1 + px(60), zamknij.width(), zamknij.height());
    // Cleared only after the last control is placed, so the next resize is handled again.
    m_ukladanie = false;
}

} // namespace vx::flowreport
