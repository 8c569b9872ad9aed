/*
 * Shows the fuel table in a grid and lets the user edit, add, delete and assign fuels, and
 * exchange the analyzer's slots. Records are read into m_rekordy and copied to the grid below two
 * heading rows, so a grid row and a record position differ by the heading count. The current
 * record, m_biezacy, fills the edit panel, and leaving edit mode stores the panel before the
 * records are read again. m_wypelnianie mutes the selection handlers while the code itself fills
 * or selects, and m_transfer bars a second exchange and closing during one. Construction makes
 * just the widgets; Form_Load must follow to bring in texts, records and column widths.
 */
#include "config/ui/fuelwindow.h"

#include "core/ui/widgetutils.h"

#include "config/fuels.h"
#include "config/state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"
#include "core/utils.h"
#include "link/cyclicreading.h"
#include "link/transport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::config {

namespace {

using core::Tekst;

// The keys in this section are column indexes as text ("0", "1" and so on) and the values are
// widths in twips. Form_Load reads them and Form_Unload writes them, so reordering the columns
// would attach saved widths to the wrong ones.
const QString kSekcjaSzerokosci = QStringLiteral("FuelColWidth");
// What the settings file gives for a column it holds no width of.
constexpr int kDomyslnaSzerokosc = 1000;

// Layout in twips, as the window was designed.
constexpr int kSzerokoscPanelu = 4215;
constexpr int kGoraSiatki = 120;
// With kGoraSiatki above and below and 1200 more for the rest, the window's minimum height comes
// to 2400 + 2 * 120 + 1200 = 3840 twips.
constexpr int kMinimalnaSiatka = 2400;

QColor Kolor(const KolorRgb& k) { return QColor(k.r, k.g, k.b); }

// Both roles are set because a line edit paints its field with Base, while plain widgets fill with
// Window. The palette is copied, changed and set again, so the widget's other colours stay as they
// were.
void UstawTlo(QWidget* w, const QColor& kolor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kolor);
    p.setColor(QPalette::Window, kolor);
    w->setPalette(p);
}

// The grid and the edit panel both take their numbers from here, so a value reads the same in both
// places.
QString TekstLiczby(double v) { return core::TekstLiczbyRegionalny(v); }

// Object names of the number fields, in column order "CO2max" .. "Eta bonus".
const std::array<const char*, kLiczbaLiczbPaliwa> kNazwyPol = {
    "txtCO2_MAX", "txtHV", "txtA_COEFF", "txtB_COEFF", "txtALPHA", "txtFuelO2rel", "txtVss", "txtVpow",
    "txtFuelETABonus"};

} // namespace

// The window deletes itself once a close is accepted, so a pointer kept by a caller dangles after
// that. No records are read here, because a constructor could not report the failure that
// Form_Load returns.
frmFuel::frmFuel(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(QStringLiteral("frmFuel"));
    setAttribute(Qt::WA_DeleteOnClose);
    Zbuduj();
}

frmFuel::~frmFuel() = default;

// Runs once, from the constructor. Each widget gets a parent, directly or through its layout, so
// Qt frees them and the raw pointers kept in members are never deleted here. Captions that depend
// on the language are left empty for UstawTekstyJezyka.
void frmFuel::Zbuduj()
{
    auto* glowny = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    glowny->addLayout(gora, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Picture2"));
    m_panel->setFixedWidth(core::Twipy(this, kSzerokoscPanelu));
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    gora->addWidget(m_panel);

    m_frame1 = new QGroupBox(m_panel);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* edycja = new QGridLayout(m_frame1);
    panel->addWidget(m_frame1);

    // The labels are children of m_frame1, so the frame has to exist before the first call.
    const auto etykieta = [this](const char* nazwa, const QString& tekst) {
        auto* l = new QLabel(tekst, m_frame1);
        l->setObjectName(QString::fromLatin1(nazwa));
        return l;
    };
    m_label3 = etykieta("Label3", QString());
    m_label1 = etykieta("Label1", QString());
    m_label1->setFrameShape(QFrame::Panel);
    edycja->addWidget(m_label3, 0, 0);
    edycja->addWidget(m_label1, 0, 1);
    m_label19 = etykieta("Label19", QString());
    m_txtFuelName = new QLineEdit(m_frame1);
    m_txtFuelName->setObjectName(QStringLiteral("txtFuelName"));
    // Limits typing to the length a fuel name may have. The field starts read-only, which
    // UstawTrybEdycji later takes as the sign that there is no edit to store.
    m_txtFuelName->setMaxLength(kDlugoscNazwyPaliwa);
    m_txtFuelName->setReadOnly(true);
    edycja->addWidget(m_label19, 1, 0);
    edycja->addWidget(m_txtFuelName, 1, 1, 1, 2);

    // Label and unit of each number field.
    struct Wiersz {
        const char* etykieta;
        const char* tekst;
        const char* jednostka;
        const char* tekstJednostki;
    };
    // The order must match kNazwyPol and the numbers of a record, since one index i serves them
    // all. A null unit leaves the third column of that row empty.
    const std::array<Wiersz, kLiczbaLiczbPaliwa> wiersze = {{{"Label2", "CO2max", "Label13", "%"},
                                                             {"Label12", "HV", "Label14", "MJ/kg"},
                                                             {"Label11", "A1 coeff.", nullptr, nullptr},
                                                             {"Label10", "B coeff.", nullptr, nullptr},
                                                             {"Label9", "Alpha", "Label16", "%"},
                                                             {"Label8", "O2ref", "Label21", "%"},
                                                             {"Label7", "Vss", "Label15", "m3"},
                                                             {"Label5", "Vair", "Label17", "m3"},
                                                             {"Label6", "", "Label18", "%"}}};
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i) {
        const Wiersz& w = wiersze[static_cast<size_t>(i)];
        QLabel* l = etykieta(w.etykieta, QString::fromLatin1(w.tekst));
        // The last field's label has no fixed text here; the pointer is kept so that
        // UstawTekstyJezyka can fill it in.
        if (i == 8)
            m_label6 = l;
        auto* pole = new QLineEdit(m_frame1);
        pole->setObjectName(QString::fromLatin1(kNazwyPol[static_cast<size_t>(i)]));
        pole->setReadOnly(true);
        m_liczby[static_cast<size_t>(i)] = pole;
        // Rows 0 and 1 hold the number and the name, so field i goes to row 2 + i: field 0 to row
        // 2 and field 8 to row 10. The check box, button and note below sit at fixed rows 11 to 13
        // and would have to move if a field were added.
        edycja->addWidget(l, 2 + i, 0);
        edycja->addWidget(pole, 2 + i, 1);
        if (w.jednostka) {
            QLabel* j = etykieta(w.jednostka, QString::fromLatin1(w.tekstJednostki));
            // The unit of field 1 changes with the gaseous check box, so chkFUEL_BITS_Click needs
            // this pointer.
            if (i == 1)
                m_label14 = j;
            edycja->addWidget(j, 2 + i, 2);
        }
    }
    m_chkFUEL_BITS = new QCheckBox(m_frame1);
    m_chkFUEL_BITS->setObjectName(QStringLiteral("chkFUEL_BITS"));
    edycja->addWidget(m_chkFUEL_BITS, 11, 0, 1, 3);
    m_command5 = new QPushButton(m_frame1);
    m_command5->setObjectName(QStringLiteral("Command5"));
    edycja->addWidget(m_command5, 12, 0, 1, 3);
    m_label4 = etykieta("Label4", QString());
    m_label4->setWordWrap(true);
    edycja->addWidget(m_label4, 13, 0, 1, 3);

    m_frame2 = new QGroupBox(m_panel);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sloty = new QGridLayout(m_frame2);
    panel->addWidget(m_frame2);
    panel->addStretch(1);
    for (int i = 0; i < kLiczbaPaliw; ++i) {
        const QString ind = QStringLiteral("(%1)").arg(i);
        auto* l = new QLabel(m_frame2);
        l->setObjectName(QStringLiteral("Label20") + ind);
        auto* t1 = new QLineEdit(m_frame2);
        t1->setObjectName(QStringLiteral("Text1") + ind);
        t1->setReadOnly(true);
        t1->setFixedWidth(core::Twipy(this, 600));
        auto* t2 = new QLineEdit(m_frame2);
        t2->setObjectName(QStringLiteral("Text2") + ind);
        t2->setReadOnly(true);
        // A fuel name is up to 20 characters: room for all of them.
        t2->setMinimumWidth(t2->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
        auto* c = new QPushButton(m_frame2);
        c->setObjectName(QStringLiteral("Command4") + ind);
        sloty->addWidget(l, i, 0);
        sloty->addWidget(t1, i, 1);
        sloty->addWidget(t2, i, 2);
        sloty->addWidget(c, i, 3);
        m_label20[static_cast<size_t>(i)] = l;
        m_text1[static_cast<size_t>(i)] = t1;
        m_text2[static_cast<size_t>(i)] = t2;
        m_command4[static_cast<size_t>(i)] = c;
        // The slot index is captured by value, so each button keeps its own i after the loop has
        // ended.
        connect(c, &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    }

    m_siatka = new QTableWidget(this);
    m_siatka->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_siatka->setColumnCount(kLiczbaKolumnPaliw);
    // The captions and units are ordinary cells in rows 0 and 1, filled by UstawNaglowki, so the
    // view's own header is not shown.
    m_siatka->horizontalHeader()->hide();
    // Columns may be narrowed to nothing (the hidden last one, a column the user hid).
    m_siatka->horizontalHeader()->setMinimumSectionSize(0);
    m_siatka->verticalHeader()->hide();
    m_siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One unbroken block of rows can be selected, which lets Command9_Click describe the rows to
    // delete by a first and a last row.
    m_siatka->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells are not edited in place; changes go through the panel, where ZapiszBiezacy checks them
    // before storing.
    m_siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_siatka->setFont(QFont(QStringLiteral("Arial")));
    // The window opens as wide as its columns need, as far as the room allows.
    m_siatka->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    gora->addWidget(m_siatka, 1);

    auto* dol = new QHBoxLayout;
    glowny->addLayout(dol);
    const auto przycisk = [this, dol](const char* nazwa) {
        auto* p = new QPushButton(this);
        p->setObjectName(QString::fromLatin1(nazwa));
        dol->addWidget(p);
        return p;
    };
    m_command9 = przycisk("Command9");
    m_command8 = przycisk("Command8");
    m_command2 = przycisk("Command2");
    m_command1 = przycisk("Command1");
    dol->addStretch(1);
    m_command6 = przycisk("Command6");

    connect(m_command9, &QPushButton::clicked, this, &frmFuel::Command9_Click);
    connect(m_command8, &QPushButton::clicked, this, &frmFuel::Command8_Click);
    // The analyzer's fuels read and sent: each waits for any exchange under way.
    connect(m_command2, &QPushButton::clicked, this, link::Polecenie(m_command2, [this] { Command2_Click(); }));
    connect(m_command1, &QPushButton::clicked, this, link::Polecenie(m_command1, [this] { Command1_Click(); }));
    connect(m_command6, &QPushButton::clicked, this, &frmFuel::Command6_Click);
    connect(m_command5, &QPushButton::clicked, this, &frmFuel::Command5_Click);
    connect(m_chkFUEL_BITS, &QCheckBox::toggled, this, &frmFuel::chkFUEL_BITS_Click);
    connect(m_txtFuelName, &QLineEdit::editingFinished, this, &frmFuel::txtFuelName_Validate);
    // The flag is tested when the signal arrives, so selections made by the code while it
    // refreshes do not end an edit or move the current record.
    connect(m_siatka, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_wypelnianie)
            MSFlexGrid1_SelChange();
    });
    // The current row may move after the selection: both lead to the handler,
    // which does nothing the second time.
    connect(m_siatka, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_wypelnianie)
            MSFlexGrid1_SelChange();
    });
    connect(m_siatka, &QTableWidget::cellDoubleClicked, this, [this] { MSFlexGrid1_DblClick(); });

    // The grid keeps the height it needs for a few rows.
    setMinimumHeight(core::Twipy(this, kMinimalnaSiatka + 2 * kGoraSiatki + 1200));
}

// Form_Load calls this before UstawTrybEdycji, which then replaces the caption of m_command5 with
// the one for the current mode. Calling this later on its own would leave the button with the
// general caption until the mode is set again.
void frmFuel::UstawTekstyJezyka()
{
    setWindowTitle(Tekst("TxtFuel_001"));
    m_command6->setText(Tekst("Txt_Close"));
    m_command1->setText(Tekst("Txt_ReadFromAnalyz"));
    m_command2->setText(Tekst("Txt_SendToAnalyz"));
    // The edit frame shows the fuel selected in the grid.
    m_frame1->setTitle(Tekst("TxtFuel_041"));
    m_frame2->setTitle(Tekst("TxtFuel_003"));
    m_command5->setText(Tekst("TxtFuel_004"));
    m_command8->setText(Tekst("TxtFuel_005"));
    m_command9->setText(Tekst("TxtFuel_006"));
    // The indexes follow kNazwyPol, not the order of the text keys: 7 is txtVpow and 6 is txtVss,
    // for example. Fields 2 and 3, the two coefficients, share one text.
    m_liczby[0]->setToolTip(Tekst("TxtFuel_007"));
    m_txtFuelName->setToolTip(Tekst("TxtFuel_008"));
    m_liczby[7]->setToolTip(Tekst("TxtFuel_009"));
    m_liczby[8]->setToolTip(Tekst("TxtFuel_010"));
    m_liczby[6]->setToolTip(Tekst("TxtFuel_011"));
    m_liczby[3]->setToolTip(Tekst("TxtFuel_012"));
    m_liczby[2]->setToolTip(Tekst("TxtFuel_012"));
    m_liczby[1]->setToolTip(Tekst("TxtFuel_013"));
    m_liczby[4]->setToolTip(Tekst("TxtFuel_014"));
    m_chkFUEL_BITS->setText(Tekst("TxtFuel_015"));
    m_chkFUEL_BITS->setToolTip(Tekst("TxtFuel_016"));
    m_liczby[5]->setToolTip(Tekst("TxtFuel_017"));
    m_label19->setText(Tekst("TxtFuel_018"));
    m_label6->setText(Tekst("TxtFuel_019"));
    m_label4->setText(Tekst("TxtFuel_020"));
    for (int i = 0; i < kLiczbaPaliw; ++i) {
        // Slots are labelled with fuel numbers counted from kPierwszyNumerPaliwa, not with their
        // index from 0.
        m_label20[static_cast<size_t>(i)]->setText(Tekst("TxtFuel_021") + QStringLiteral(" #") +
                                                   QString::number(kPierwszyNumerPaliwa + i));
        m_command4[static_cast<size_t>(i)]->setText(Tekst("TxtFuel_022"));
    }
    m_label3->setText(Tekst("TxtFuel_021") + QStringLiteral(" #"));
}

// The order matters: records come first, then the current record and the widths, and m_zaladowane
// is raised only just before the first full refresh. Until then UstawTrybEdycji locks the panel
// without starting a refresh of its own.
bool frmFuel::Form_Load()
{
    UstawTekstyJezyka();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<RekordPaliwaBazy> rekordy;
    const WynikBazyPaliw w = CzytajPaliwaBazy(rekordy);
    // An empty table counts as a failure too, as there would be no record to show in the panel. In
    // that case there is no database error to report, so the message gives the table's name
    // instead.
    if (!w.ok || rekordy.empty()) {
        // Override cursors stack, so each way out of this function has to undo the one set above,
        // and here it happens before the message is shown.
        QApplication::restoreOverrideCursor();
        core::MsgBox(Tekst("TxtFuel_038") + QLatin1Char('\n') + (w.ok ? kTabelaPaliw : w.blad), core::Przyciski::OK,
                     core::Ikona::Wykrzyknik);
        return false;
    }
    m_rekordy = std::move(rekordy);
    OdswiezDane();
    UstawSlotyWidoczne();
    UstawBiezacy(0);
    std::vector<int> domyslne;
    m_szerokosciDopasowane.fill(0);
    for (int i = 0; i < kLiczbaKolumnPaliw; ++i) {
        const int w = core::CzytajIniWartosc(kSekcjaSzerokosci, QString::number(i));
        // Widths of 50 twips or less mean a hidden column. A stored 1000 gives a visible column
        // that is also fitted to its content below, while a stored 30 gives width 0.
        m_siatka->setColumnWidth(i, w > 50 ? core::Twipy(this, w) : 0);
        if (w == kDomyslnaSzerokosc)
            domyslne.push_back(i);
    }
    m_edycja = false;
    UstawTrybEdycji();
    // Row 2 is the first one below the headings and matches the record position 0 set above, so
    // the selection handler finds nothing to change.
    ZaznaczWiersze(2, 2);
    m_zaladowane = true;
    WypelnijSiatke();
    // Fitting has to wait until the refresh has put the texts in the user's language into the
    // cells, because the widths are measured from them.
    DopasujKolumny(domyslne);
    QApplication::restoreOverrideCursor();
    return true;
}

// Rebuilds the grid from the table with signals blocked, so dropping the rows does not look like
// the user changing the selection. The current row is restored afterwards, but the selection, the
// row colours and the translated names are lost and must be set again by the caller.
void frmFuel::OdswiezDane()
{
    std::vector<RekordPaliwaBazy> rekordy;
    // A failed read keeps the rows shown.
    if (CzytajPaliwaBazy(rekordy).ok)
        m_rekordy = std::move(rekordy);
    const QSignalBlocker blokada(m_siatka);
    // Taken before the rows are removed, since setRowCount(0) also discards the current cell.
    const int wiersz = m_siatka->currentRow();
    // Going through zero rows discards the old items, so no background colour of an earlier slot
    // assignment stays behind.
    m_siatka->setRowCount(0);
    m_siatka->setRowCount(kWierszeNaglowkaPaliw + static_cast<int>(m_rekordy.size()));
    for (int p = 0; p < static_cast<int>(m_rekordy.size()); ++p) {
        const RekordPaliwaBazy& r = m_rekordy[static_cast<size_t>(p)];
        // The texts stand in column order: number, name, the numeric values, then the gaseous
        // flag. Column 0 must stay the plain fuel number, because other methods read it back with
        // toInt().
        QStringList teksty = {QString::number(r.FuelNo), r.Name};
        for (const double v : r.liczby)
            teksty << TekstLiczby(v);
        teksty << (r.Gaseous ? QStringLiteral("1") : QStringLiteral("0"));
        for (int k = 0; k < kLiczbaKolumnPaliw; ++k) {
            auto* it = new QTableWidgetItem(teksty.at(k));
            it->setTextAlignment(Qt::AlignCenter);
            m_siatka->setItem(WierszPozycji(p), k, it);
        }
    }
    // The heading rows come back with their captions: every command that
    // reads the records again (Assign among them) shows them at once.
    for (int w = 0; w < kWierszeNaglowkaPaliw; ++w)
        for (int k = 0; k < kLiczbaKolumnPaliw; ++k) {
            auto* it = new QTableWidgetItem;
            // Without the selectable flag the heading cells cannot become part of a selection.
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().color(QPalette::Button));
            m_siatka->setItem(w, k, it);
        }
    UstawNaglowki();
    // After a deletion the old position may lie past the end. With 8 records left, position 9
    // becomes 7, and with none left it becomes -1, which the other methods take as no current
    // record.
    if (m_biezacy >= static_cast<int>(m_rekordy.size()))
        m_biezacy = static_cast<int>(m_rekordy.size()) - 1;
    if (wiersz >= 0 && wiersz < m_siatka->rowCount())
        m_siatka->setCurrentCell(wiersz, 0, QItemSelectionModel::NoUpdate);
}

void frmFuel::UstawSlotyWidoczne()
{
    const bool odczytane = config::stan.gPaliwaOdczytane;
    m_frame2->setVisible(odczytane);
    // Sending needs slots that were read first, whereas reading is barred just by an exchange
    // already under way.
    m_command2->setEnabled(odczytane && !m_transfer);
    m_command1->setEnabled(!m_transfer);
}

// Raising m_wypelnianie makes UstawTrybEdycji store and lock the panel but skip its closing call
// to WypelnijSiatke. Both callers are refreshes themselves, and a second refresh would otherwise
// run inside the first. The earlier value is put back because the caller may already hold the
// flag.
void frmFuel::ZakonczEdycje()
{
    if (!m_edycja)
        return;
    const bool bylo = m_wypelnianie;
    m_wypelnianie = true;
    m_edycja = false;
    UstawTrybEdycji();
    m_wypelnianie = bylo;
}

// The full refresh after a load, an edit, an addition, a deletion or a read from the analyzer. It
// clears m_wypelnianie at the end instead of restoring it, so it must not be called by code that
// still needs the flag raised.
void frmFuel::WypelnijSiatke()
{
    // Edit mode never survives a refresh; the edit is stored first.
    ZakonczEdycje();
    m_wypelnianie = true;
    chkFUEL_BITS_Click();
    // Remembered here because PokazPaliwaAnalizatora may rebuild the rows, which drops the
    // selection.
    const int r = m_siatka->currentRow();
    UstawSlotyWidoczne();
    PokazPaliwaAnalizatora();
    {
        const QSignalBlocker blokada(m_siatka);
        if (r >= kWierszeNaglowkaPaliw && r < m_siatka->rowCount()) {
            ZaznaczWiersze(r, r);
            UstawBiezacy(PozycjaWiersza(r));
        }
        UstawNaglowki();
        // Base fuels show their names in the user's language, by number.
        // lang-keys: TxtFuelName_0 TxtFuelName_1 TxtFuelName_2 TxtFuelName_3 TxtFuelName_4
        // lang-keys: TxtFuelName_5 TxtFuelName_6 TxtFuelName_7 TxtFuelName_8 TxtFuelName_9
        for (int p = 0; p < static_cast<int>(m_rekordy.size()); ++p) {
            const int nr = m_rekordy[static_cast<size_t>(p)].FuelNo;
            if (nr >= 0 && nr <= 9) {
                const QString klucz = QStringLiteral("TxtFuelName_") + QString::number(nr);
                m_siatka->item(WierszPozycji(p), 1)->setText(Tekst(klucz));
            }
        }
    }
    m_wypelnianie = false;
}

void frmFuel::UstawNaglowki()
{
    for (int k = 0; k < kLiczbaKolumnPaliw; ++k) {
        m_siatka->item(0, k)->setText(NaglowkiPaliw()[static_cast<size_t>(k)]);
        m_siatka->item(1, k)->setText(JednostkiPaliw()[static_cast<size_t>(k)]);
        m_siatka->item(0, k)->setTextAlignment(Qt::AlignCenter);
        m_siatka->item(1, k)->setTextAlignment(Qt::AlignCenter);
    }
}

void frmFuel::DopasujKolumny(const std::vector<int>& kolumny)
{
    // A column at the default width grows to its names and numbers; a width
    // the user set (stored in the settings file) is kept as it is, and the
    // last column stays hidden.
    const QAbstractItemView* widok = m_siatka;
    for (const int k : kolumny) {
        if (k >= kLiczbaKolumnPaliw - 1)
            continue;
        const int szerokosc = m_siatka->columnWidth(k);
        if (szerokosc > 0) {
            // Fitting only widens: a column of 70 pixels whose content needs 95 becomes 95, and
            // one whose content needs 40 stays at 70. The call goes through the base class because
            // QTableView makes sizeHintForColumn protected.
            m_siatka->setColumnWidth(k, std::max(szerokosc, widok->sizeHintForColumn(k)));
            // Form_Unload compares against this value to tell a column the user has resized from
            // one left as fitted.
            m_szerokosciDopasowane[static_cast<size_t>(k)] = m_siatka->columnWidth(k);
        }
    }
}

// Compares the slots with the table, then redraws the slot fields and marks the rows of the fuels
// they use. If the slots have not been read, just the class colours and the selection are redone.
// A database failure is returned and not shown, so that Command4_Click can undo its change.
WynikBazyPaliw frmFuel::PokazPaliwaAnalizatora()
{
    ZakonczEdycje();
    const bool bylo = m_wypelnianie;
    m_wypelnianie = true;
    const int s = KoniecZaznaczenia();
    bool zmienione = false;
    WynikBazyPaliw wynik;
    if (config::stan.gPaliwaOdczytane) {
        wynik = CompareUserFuelsToBase(zmienione);
        // The records are read again after the comparison and before WierszNumeru is used, so that
        // the rows being coloured match the table as the comparison left it.
        OdswiezDane();
        for (int i = 0; i < kLiczbaPaliw; ++i) {
            const PaliwoUzytkownika& p = stan.gPaliwa[static_cast<size_t>(i)];
            const QColor kolor = Kolor(KolorSlotu(i));
            m_text1[static_cast<size_t>(i)]->setText(QString::number(p.FuelNo));
            m_text2[static_cast<size_t>(i)]->setText(p.Name);
            m_text2[static_cast<size_t>(i)]->setCursorPosition(0); // the name's start, not its end
            UstawTlo(m_text1[static_cast<size_t>(i)], kolor);
            UstawTlo(m_text2[static_cast<size_t>(i)], kolor);
            // Numbers from kPustySlotPaliwa upwards mark an empty slot, which has no row to
            // colour. A used number can also be absent from the table, and then WierszNumeru gives
            // -1.
            if (p.FuelNo < kPustySlotPaliwa) {
                const int w = WierszNumeru(p.FuelNo);
                if (w >= 0)
                    for (int k = 0; k < kLiczbaKolumnPaliw; ++k)
                        m_siatka->item(w, k)->setBackground(kolor);
            }
        }
    }
    // Runs after the slot colours, so a row whose fuel class has its own colour ends up with that
    // one.
    KolorujWiersze();
    if (s >= 0 && s < m_siatka->rowCount())
        ZaznaczWiersze(s, s);
    m_wypelnianie = bylo;
    // The selection handler was muted above, so it is run by hand once the flag is down. Inside an
    // outer refresh it must stay quiet, and the current record is set directly instead.
    if (!bylo)
        MSFlexGrid1_SelChange();
    else if (s >= kWierszeNaglowkaPaliw)
        UstawBiezacy(PozycjaWiersza(s));
    if (zmienione)
        core::MsgBox(Tekst("TxtFuel_029") + QLatin1Char('\n') + Tekst("TxtFuel_030"), core::Przyciski::OK,
                     core::Ikona::Wykrzyknik);
    return wynik;
}

void frmFuel::KolorujWiersze()
{
    for (int w = kWierszeNaglowkaPaliw; w < m_siatka->rowCount(); ++w) {
        // A fuel whose class has no colour keeps its background, including a slot colour set just
        // before.
        const std::optional<KolorRgb> k = KolorKlasyPaliwa(m_siatka->item(w, 0)->text().toInt());
        if (!k)
            continue;
        for (int c = 0; c < kLiczbaKolumnPaliw; ++c)
            m_siatka->item(w, c)->setBackground(Kolor(*k));
    }
    for (int c = 0; c < kLiczbaKolumnPaliw; ++c) {
        QFont f = m_siatka->item(0, c)->font();
        f.setBold(true);
        m_siatka->item(0, c)->setFont(f);
    }
    m_siatka->setColumnWidth(kLiczbaKolumnPaliw - 1, 0);
}

// The rows may be given in either order: (7, 4) selects rows 4 to 7 and makes 4 the current row.
// The handlers are muted during the three steps and then called once, so they never see a
// half-made selection.
void frmFuel::ZaznaczWiersze(int odWiersza, int doWiersza)
{
    const bool bylo = m_wypelnianie;
    m_wypelnianie = true;
    m_siatka->clearSelection();
    // NoUpdate moves the current cell without selecting it, leaving the selection to the range set
    // next.
    m_siatka->setCurrentCell(doWiersza, 0, QItemSelectionModel::NoUpdate);
    m_siatka->setRangeSelected(QTableWidgetSelectionRange(std::min(odWiersza, doWiersza), 0,
                                                          std::max(odWiersza, doWiersza), kLiczbaKolumnPaliw - 1),
                               true);
    m_wypelnianie = bylo;
    if (!bylo)
        MSFlexGrid1_SelChange();
}

// The end of the selection is the current row, which ZaznaczWiersze sets to its second argument.
// It is -1 when the grid has no current cell.
int frmFuel::KoniecZaznaczenia() const { return m_siatka->currentRow(); }

// The result is a grid row, not a record position, and -1 when no record has the number. It
// searches m_rekordy, so it is valid only while the grid shows those same records.
int frmFuel::WierszNumeru(int nr) const
{
    for (int p = 0; p < static_cast<int>(m_rekordy.size()); ++p)
        if (m_rekordy[static_cast<size_t>(p)].FuelNo == nr)
            return WierszPozycji(p);
    return -1;
}

// Positions outside the records are ignored, and the panel keeps what it shows. A heading row
// gives a negative position and ends up here as well.
void frmFuel::UstawBiezacy(int pozycja)
{
    if (pozycja < 0 || pozycja >= static_cast<int>(m_rekordy.size()))
        return;
    m_biezacy = pozycja;
    PokazBiezacy();
}

void frmFuel::PokazBiezacy()
{
    if (m_biezacy < 0)
        return;
    const RekordPaliwaBazy& r = m_rekordy[static_cast<size_t>(m_biezacy)];
    m_label1->setText(QString::number(r.FuelNo));
    m_txtFuelName->setText(r.Name);
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i)
        m_liczby[static_cast<size_t>(i)]->setText(TekstLiczby(r.liczby[static_cast<size_t>(i)]));
    m_chkFUEL_BITS->setChecked(r.Gaseous);
    // setChecked emits toggled only when the state changes, so the unit is set explicitly for two
    // gaseous fuels in a row or for the first record shown.
    chkFUEL_BITS_Click();
}

void frmFuel::MSFlexGrid1_SelChange()
{
    // The edit is ended before m_biezacy moves, because ZapiszBiezacy stores the panel under
    // m_biezacy. Moving first would write the edited values over the newly selected fuel.
    if (m_edycja) {
        m_edycja = false;
        UstawTrybEdycji();
    }
    // Read after the edit has ended, as that refreshes the grid. A heading row leaves the current
    // record unchanged.
    const int koniec = KoniecZaznaczenia();
    if (koniec >= kWierszeNaglowkaPaliw && m_biezacy != PozycjaWiersza(koniec))
        UstawBiezacy(PozycjaWiersza(koniec));
}

void frmFuel::MSFlexGrid1_DblClick() { Command5_Click(); }

// Toggles edit mode, so the same button opens the panel and stores it. A fuel that
// PaliwoEdytowalne refuses is reported and the panel stays locked.
void frmFuel::Command5_Click()
{
    if (KoniecZaznaczenia() < kWierszeNaglowkaPaliw || m_biezacy < 0)
        return;
    if (!PaliwoEdytowalne(m_rekordy[static_cast<size_t>(m_biezacy)].FuelNo)) {
        m_edycja = false;
        UstawTrybEdycji();
        core::MsgBox(Tekst("TxtFuel_036"), core::Przyciski::OK, core::Ikona::Wykrzyknik, Tekst("TxtFuel_037"));
        return;
    }
    m_edycja = !m_edycja;
    UstawTrybEdycji();
}

// Returns true also when there is nothing to store: no current record, or values equal to the ones
// held, in which case the table is not written. The fields are checked as text first, and a
// refusal names the field at fault.
bool frmFuel::ZapiszBiezacy()
{
    if (m_biezacy < 0)
        return true;
    const RekordPaliwaBazy& przed = m_rekordy[static_cast<size_t>(m_biezacy)];
    PolaEdycjiPaliwa pola;
    pola.Name = m_txtFuelName->text();
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i)
        pola.liczby[static_cast<size_t>(i)] = m_liczby[static_cast<size_t>(i)]->text();
    pola.Gaseous = m_chkFUEL_BITS->isChecked();
    const WynikSprawdzenia s = SprawdzEdycjePaliwa(przed.FuelNo, pola);
    if (!s.rekord) {
        core::MsgBox(Tekst("TxtFuel_027") + QStringLiteral(" (") + s.blednePole + QLatin1Char(')'),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik, Tekst("TxtFuel_028"));
        return false;
    }
    if (*s.rekord == przed)
        return true;
    const WynikBazyPaliw w = ZapiszEdycjePaliwa(*s.rekord);
    if (!w.ok) {
        core::MsgBox(Tekst("TxtFuel_027") + QLatin1Char('\n') + w.blad, core::Przyciski::OK, core::Ikona::Wykrzyknik,
                     Tekst("TxtFuel_028"));
        return false;
    }
    // The copy in memory changes only after the table has accepted the record, so the two do not
    // drift apart on a failed write.
    m_rekordy[static_cast<size_t>(m_biezacy)] = *s.rekord;
    return true;
}

// Brings the panel into line with m_edycja; callers set the flag first and then call this.
// Switching off stores the edit, reads the records again, locks the fields and, once the window is
// loaded and no refresh is running, refreshes the whole grid.
void frmFuel::UstawTrybEdycji()
{
    if (m_edycja) {
        for (QLineEdit* p : m_liczby) {
            p->setReadOnly(false);
            UstawTlo(p, QApplication::palette().color(QPalette::Base));
        }
        m_txtFuelName->setReadOnly(false);
        UstawTlo(m_txtFuelName, QApplication::palette().color(QPalette::Base));
        m_txtFuelName->setFocus();
        m_chkFUEL_BITS->setEnabled(true);
        m_command5->setText(Tekst("TxtFuel_025"));
        return;
    }
    // Only a panel that could be typed into has anything to store.
    if (!m_txtFuelName->isReadOnly()) {
        ZapiszBiezacy();
        OdswiezDane();
    }
    for (QLineEdit* p : m_liczby) {
        p->setReadOnly(true);
        UstawTlo(p, QApplication::palette().color(QPalette::Button));
    }
    m_txtFuelName->setReadOnly(true);
    UstawTlo(m_txtFuelName, QApplication::palette().color(QPalette::Button));
    m_chkFUEL_BITS->setEnabled(false);
    m_command5->setText(Tekst("TxtFuel_026"));
    // During a refresh m_wypelnianie is set and the refresh already under way does this work.
    if (m_zaladowane && !m_wypelnianie)
        WypelnijSiatke();
}

// While editing, the first press only ends and stores the edit; the next one closes the window.
void frmFuel::Command6_Click()
{
    if (m_edycja) {
        m_edycja = false;
        UstawTrybEdycji();
        return;
    }
    core::ZamknijOkno(this);
}

void frmFuel::chkFUEL_BITS_Click()
{
    m_label14->setText(m_chkFUEL_BITS->isChecked() ? QStringLiteral("MJ/m3") : QStringLiteral("MJ/kg"));
}

// A name that reads as a number gets a beep as a warning, but the text is kept and the user may go
// on. Locked fields are skipped, since they can also finish editing without having been changed.
void frmFuel::txtFuelName_Validate()
{
    if (!m_txtFuelName->isReadOnly() && core::LiczbaZTekstu(m_txtFuelName->text()))
        Sygnal();
}

void frmFuel::Sygnal()
{
    if (link::UslugiOknaGlownego* u = link::BiezaceLacze().uslugi())
        u->Beep();
    else
        QApplication::beep();
}

void frmFuel::PokazBladBazy(const WynikBazyPaliw& w)
{
    core::MsgBox(Tekst("TxtFuel_040") + QLatin1Char('\n') + w.blad, core::Przyciski::OK, core::Ikona::Wykrzyknik);
}

// An open edit is stored first, since the panel is about to move to the new fuel. The records are
// then read again so that the new number has a row, which is selected and opened for editing.
void frmFuel::Command8_Click()
{
    if (m_edycja) {
        m_edycja = false;
        UstawTrybEdycji();
    }
    const WynikDodania d = DodajPaliwo();
    if (!d.baza.ok) {
        PokazBladBazy(d.baza);
        return;
    }
    if (d.brakWolnego) {
        core::MsgBox(Tekst("TxtFuel_039"), core::Przyciski::OK, core::Ikona::Wykrzyknik);
        return;
    }
    OdswiezDane();
    WypelnijSiatke();
    // Should the new number not be found, the first fuel row is selected instead.
    int r = WierszNumeru(d.numer);
    if (r < 0)
        r = kWierszeNaglowkaPaliw;
    ZaznaczWiersze(r, r);
    // Edit mode is off at this point, so the toggle turns it on for the row just selected.
    Command5_Click();
}

void frmFuel::Command9_Click()
{
    // The range is the span of the current row and the selection, taken before the question and
    // before ending an edit, because the refresh that follows an edit selects a single row.
    int od = m_siatka->currentRow();
    int doW = od;
    for (const QTableWidgetSelectionRange& z : m_siatka->selectedRanges()) {
        od = std::min(od, z.topRow());
        doW = std::max(doW, z.bottomRow());
    }
    if (core::MsgBox(Tekst("TxtFuel_031"), core::Przyciski::TakNieAnuluj, core::Ikona::Wykrzyknik,
                     Tekst("TxtFuel_032")) != core::Odpowiedz::Tak)
        return;
    if (m_edycja) {
        m_edycja = false;
        UstawTrybEdycji();
    }
    std::vector<int> numery;
    // Heading rows are cut off: a span of rows 1 to 4 gives the fuels in rows 2, 3 and 4. Fuels
    // are passed on by number, as row positions mean nothing to the table.
    for (int r = std::max(od, kWierszeNaglowkaPaliw); r <= doW && r < m_siatka->rowCount(); ++r)
        numery.push_back(m_siatka->item(r, 0)->text().toInt());
    const WynikUsuwania u = UsunPaliwa(numery);
    if (!u.baza.ok)
        PokazBladBazy(u.baza);
    else if (u.chroniony)
        core::MsgBox(Tekst("TxtFuel_033"), core::Przyciski::OK, core::Ikona::Wykrzyknik);
    // The grid is refreshed after a failure or a protected fuel too, so that it shows what the
    // table holds now.
    OdswiezDane();
    WypelnijSiatke();
}

// Puts the fuel of the current grid row into one slot in memory; nothing is sent to the analyzer
// until Command2_Click. PaliwoPrzypisywalne is asked before the number is narrowed to quint8, and
// a refusal just beeps.
void frmFuel::Command4_Click(int slot)
{
    const int koniec = KoniecZaznaczenia();
    if (koniec < kWierszeNaglowkaPaliw || slot < 0 || slot >= kLiczbaPaliw)
        return;
    const int v = m_siatka->item(koniec, 0)->text().toInt();
    PaliwoUzytkownika& p = stan.gPaliwa[static_cast<size_t>(slot)];
    if (!PaliwoPrzypisywalne(v, p.FuelNo)) {
        Sygnal();
        return;
    }
    // Kept so that the slot gets its former number back if the comparison with the table fails.
    const quint8 poprzedni = p.FuelNo;
    p.FuelNo = static_cast<quint8>(v);
    const WynikBazyPaliw w = PokazPaliwaAnalizatora();
    if (!w.ok) {
        stan.gPaliwa[static_cast<size_t>(slot)].FuelNo = poprzedni;
        PokazBladBazy(w);
    }
}

void frmFuel::Command1_Click()
{
    if (m_transfer)
        return;
    // Raised before the exchange so that the buttons go grey and closeEvent refuses to close the
    // window, whose members are used again when CzytajPaliwa returns.
    m_transfer = true;
    UstawSlotyWidoczne();
    const bool odczytane = CzytajPaliwa();
    // Lowered before WypelnijSiatke, which sets the buttons from this flag; the other order would
    // leave them disabled. A failed read clears gPaliwaOdczytane, which hides the slots and bars
    // sending.
    m_transfer = false;
    config::stan.gPaliwaOdczytane = odczytane;
    WypelnijSiatke();
}

void frmFuel::Command2_Click()
{
    if (m_transfer || !config::stan.gPaliwaOdczytane)
        return;
    m_transfer = true;
    UstawSlotyWidoczne();
    const bool wyslane = ZapiszPaliwa();
    // After a successful send the slots are read back, and a failed read-back marks them as not
    // read. A failed send leaves the flag, and so the slots on screen, as they were.
    if (wyslane)
        config::stan.gPaliwaOdczytane = CzytajPaliwa();
    m_transfer = false;
    UstawSlotyWidoczne();
    if (wyslane)
        core::MsgBox(Tekst("TxtFuel_023"), core::Przyciski::OK, core::Ikona::Informacja, Tekst("TxtFuel_024"));
}

// Saves the column widths, but only for a window that finished loading; otherwise the widths of an
// unprepared grid would replace the user's.
void frmFuel::Form_Unload()
{
    if (!m_zaladowane)
        return;
    // A column still at the width fitted at opening stays a default one, so
    // it fits its content again next time (in another language too).
    for (int i = 0; i < kLiczbaKolumnPaliw; ++i) {
        const int piksele = m_siatka->columnWidth(i);
        // A column fitted to 140 pixels and still at 140 is stored as 1000, while one dragged to
        // 150 is stored as 150 pixels in twips. The test for more than 0 matters because columns
        // that were not fitted hold 0: without it a hidden column would match, be stored as 1000
        // and reappear at the next opening.
        core::ZapiszIniWartosc(kSekcjaSzerokosci, QString::number(i),
                               piksele > 0 && piksele == m_szerokosciDopasowane[static_cast<size_t>(i)]
                                   ? kDomyslnaSzerokosc
                                   : core::TwipyZPikseli(this, piksele));
    }
}

void frmFuel::closeEvent(QCloseEvent* zdarzenie)
{
    // The first close ends the edit and keeps the window.
    if (m_edycja) {
        m_edycja = false;
        UstawTrybEdycji();
        zdarzenie->ignore();
        return;
    }
    // A transfer waits for the analyzer: the window must outlive it.
    if (m_transfer) {
        Sygnal();
        zdarzenie->ignore();
        return;
    }
    Form_Unload();
    // A further close event then saves nothing, and a late change of edit mode no longer refreshes
    // the grid.
    m_zaladowane = false;
    zdarzenie->accept();
}

// The caller gets a loaded window that it still has to show. On failure the window is deleted
// directly, since it was never shown and no close event would free it.
QWidget* UtworzFrmFuel(QWidget* rodzic)
{
    auto* okno = new frmFuel(rodzic);
    if (!okno->Form_Load()) {
        delete okno;
        return nullptr;
    }
    return okno;
}

} // namespace vx::config
