/*
 * Shows the stored reports of one serial number in a grid, lets the user pick the columns, and
 * imports further reports from a folder. The constructor builds the widgets and ends in Form_Load,
 * which fills the serial list, reads the column settings and loads the grid; a new serial, an
 * import or the column dialog leads back to OdswiezSiatke. Column visibility and widths in twips
 * live in the shared stan, indexed by column number, while the grid holds pixels.
 * ZapamietajSzerokosci carries changed widths from the grid to stan, and done writes them to the
 * settings file.
 */
#include "reports/ui/reportbase.h"

#include "core/database.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"
#include "core/ui/folderchooser.h"
#include "reports/reportimport.h"
#include "reports/reporttable.h"
#include "reports/state.h"
#include "reports/ui/columns.h"
#include "reports/ui/reportgrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>

namespace vx::reports {

namespace {

const QString kSekcja = QStringLiteral("ReportMMC");

// One settings entry holds both facts about a column: a flag character, a separator, then the
// width in twips. The default "1_1400" therefore means shown and 1400 twips wide.
core::INIfiles UstawienieKolumny(int i)
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = kSekcja;
    ini.Key = QStringLiteral("GridProp_") + QString::number(i);
    ini.Default = QStringLiteral("1_1400");
    return ini;
}

// Layout in twips (the window's outer size, as the system measures it).
constexpr int kGoraSiatki = 45;
constexpr int kLewaSiatki = 45;
constexpr int kWysokoscRamki = 950;

} // namespace

frmReportBase::frmReportBase(QWidget* rodzic)
    : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmReportBase"));
    setWindowTitle(QStringLiteral("Form1"));
    setSizeGripEnabled(true);

    m_siatka = new QTableView(this);
    m_siatka->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_model = new ModelSiatkiRaportow(this);
    m_siatka->setModel(m_model);
    m_siatka->verticalHeader()->hide();
    // Every row as high as the first: the view then needs no per-row sizes
    // over a serial of a million rows.
    m_siatka->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets the user drag a column down to 4 pixels, where the style's own minimum would stop
    // earlier.
    m_siatka->horizontalHeader()->setMinimumSectionSize(4);
    m_siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_frame1 = new QGroupBox(QStringLiteral("Reports import - select directory"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_text1 = new QLineEdit(m_frame1);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_command1 = new QPushButton(QStringLiteral("Browse..."), m_frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command2 = new QPushButton(QStringLiteral("Import"), m_frame1);
    m_command2->setObjectName(QStringLiteral("Command2"));
    auto* w1 = new QHBoxLayout(m_frame1);
    w1->addWidget(m_text1, 1);
    w1->addWidget(m_command1);
    w1->addWidget(m_command2);

    m_frame2 = new QGroupBox(QStringLiteral("Device - Serial No"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_combo1 = new QComboBox(m_frame2);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // A serial can be typed as well as picked. With NoInsert, Enter loads the typed serial without
    // adding it to the list.
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    auto* w2 = new QHBoxLayout(m_frame2);
    w2->addWidget(m_combo1);

    m_frame3 = new QGroupBox(QStringLiteral("Show"), this);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_command4 = new QPushButton(QStringLiteral("Columns"), m_frame3);
    m_command4->setObjectName(QStringLiteral("Command4"));
    auto* w3 = new QHBoxLayout(m_frame3);
    w3->addWidget(m_command4);

    m_command3 = new QPushButton(QStringLiteral("Close"), this);
    m_command3->setObjectName(QStringLiteral("Command3"));
    // In a dialog, push buttons are auto-default, so Enter in the serial box or the folder box
    // would also press one of them. Turned off, Enter in the serial box only reloads the grid.
    m_command3->setAutoDefault(false);
    m_command1->setAutoDefault(false);
    m_command2->setAutoDefault(false);
    m_command4->setAutoDefault(false);

    // Clearing and filling the list changes the index too; the flag keeps those changes from
    // loading the grid each time.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_wypelnianie)
            Combo1_Click();
    });
    connect(m_combo1->lineEdit(), &QLineEdit::returnPressed, this, &frmReportBase::Combo1_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmReportBase::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmReportBase::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmReportBase::Command3_Click);
    connect(m_command4, &QPushButton::clicked, this, &frmReportBase::Command4_Click);
    // A dragged width is kept at once, as a click on the grid did.
    connect(m_siatka->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int, int, int) { ZapamietajSzerokosci(); });

    resize(core::Twipy(this, 12600), core::Twipy(this, 8400));
    // Comes last because it uses the widgets, the model and the connections made above. It can
    // already open a message box, before the window itself is shown.
    Form_Load();
}

frmReportBase::~frmReportBase()
{
    // The pointer is shared between forms, so it is cleared only while it still names this one;
    // otherwise it would be left dangling.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

void frmReportBase::Form_Load()
{
    m_text1->setText(core::stan.gKatalogDanych);
    if (SprawdzStruktureBazy().stan == core::StanStruktury::BazaNiedostepna) {
        // The box of the check named the file and the reason; the lists and
        // the grid would only say the same again. The import frame stays
        // usable.
        m_wypelnianie = true;
        m_combo1->clear();
        m_wypelnianie = false;
        m_model->Zaladuj({}, QString());
        return;
    }
    // The settings must be read before OdswiezSiatke, which takes the shown columns and their
    // widths from stan.
    CzytajListyZBazy();
    WypelnijListeSeryjnych();
    CzytajUstawieniaSiatki();
    OdswiezSiatke();
}

// Selects the first serial but loads nothing, since the flag mutes Combo1_Click; the caller has to
// follow with OdswiezSiatke. With no serials the box is left empty.
void frmReportBase::WypelnijListeSeryjnych()
{
    m_wypelnianie = true;
    m_combo1->clear();
    m_combo1->addItems(SerialeDoListy());
    if (m_combo1->count() > 0)
        m_combo1->setCurrentIndex(0);
    m_wypelnianie = false;
}

void frmReportBase::Combo1_Click() { OdswiezSiatke(); }

void frmReportBase::CzytajUstawieniaSiatki()
{
    // "0_2100" gives a hidden column that remembers 2100 twips. "1_abc" and "1_-5" give a shown
    // column at the default width.
    for (int i = 0; i < kLiczbaSzerokosci; ++i) {
        const QString v = UstawienieKolumny(i).Value();
        stan.gWidoczneKolumny[static_cast<size_t>(i)] = v.startsWith(QLatin1Char('1'));
        bool ok = false;
        const int szerokosc = v.mid(2).trimmed().toInt(&ok);
        // A width that is not a number reads as the default.
        stan.mSzerokosci[static_cast<size_t>(i)] = ok && szerokosc >= 0 ? szerokosc : kDomyslnaSzerokosc;
    }
}

// Hidden columns are written with their widths too, so one shown again later gets its old width
// back. The prefix must stay two characters long, because the reader takes the number from the
// third on.
void frmReportBase::ZapiszUstawieniaSiatki()
{
    for (int i = 0; i < kLiczbaSzerokosci; ++i)
        UstawienieKolumny(i).SetValue(
            (stan.gWidoczneKolumny[static_cast<size_t>(i)] ? QStringLiteral("1_") : QStringLiteral("0_")) +
            QString::number(stan.mSzerokosci[static_cast<size_t>(i)]));
}

// Takes over only widths that differ from what the last load set. Pixels are whole numbers, so
// converting back and forth would drift: at 96 dpi 1400 twips are 93.33 pixels, and no whole pixel
// count turns back into 1400.
void frmReportBase::ZapamietajSzerokosci()
{
    const QList<int>& kolumny = m_model->Kolumny();
    for (int k = 0; k < kolumny.size(); ++k) {
        // Grid column 0 is the identifier, so the chosen column k stands at k + 1.
        const int piksele = m_siatka->columnWidth(k + 1);
        int& zapisana = stan.mSzerokosci[static_cast<size_t>(kolumny.at(k))];
        // A width the user did not change keeps its twips exactly, also one
        // widened at load to fit its heading.
        if (piksele > 0 && m_szerokosciUstawione.value(kolumny.at(k), -1) != piksele)
            zapisana = core::TwipyZPikseli(this, piksele);
    }
}

// Reloads the grid from the serial box and the visibility flags, then sets the widths. Any width
// still only in the grid is overwritten, so ZapamietajSzerokosci has to run first where it
// matters.
void frmReportBase::OdswiezSiatke()
{
    QList<int> kolumny;
    for (int i = 0; i < kLiczbaSzerokosci; ++i)
        if (stan.gWidoczneKolumny[static_cast<size_t>(i)])
            kolumny.append(i);
    const QString serial = m_combo1->currentText();
    // The text with the serial filled in is for ZapiszZapytanie only; the model gets the columns
    // and the serial separately.
    core::ZapiszZapytanie(core::TekstZWartosciami(ModelSiatkiRaportow::TekstZapytania(kolumny), {serial}));

    // Holds back painting until the new rows and their widths are both in place.
    m_siatka->setUpdatesEnabled(false);
    // Widths are being set, not dragged.
    const QSignalBlocker blokada(m_siatka->horizontalHeader());
    const bool ok = m_model->Zaladuj(kolumny, serial);
    // A column is never narrower than its heading and the values in view.
    const QAbstractItemView* widok = m_siatka;
    // A column at the default width is never narrower than its heading and
    // the values in view; a width the user set is kept.
    m_szerokosciUstawione.clear();
    for (int k = 0; k < kolumny.size(); ++k) {
        const int zapisana = stan.mSzerokosci[static_cast<size_t>(kolumny.at(k))];
        int szerokosc = core::Twipy(this, zapisana);
        // Equality with the default marks a width as not chosen by the user. If the twips give 93
        // pixels, the heading needs 120 and the values 150, the column becomes 150 wide while stan
        // keeps the default, so the next load fits it anew.
        if (zapisana == kDomyslnaSzerokosc)
            szerokosc = std::max({szerokosc, m_siatka->horizontalHeader()->sectionSizeHint(k + 1),
                                  widok->sizeHintForColumn(k + 1)});
        m_siatka->setColumnWidth(k + 1, szerokosc);
        // Read back from the grid, so the later comparison uses the width the column really has.
        m_szerokosciUstawione.insert(kolumny.at(k), m_siatka->columnWidth(k + 1));
    }
    m_siatka->setUpdatesEnabled(true);
    // The boxes wait until painting is on again, so the grid behind them is up to date. A failed
    // query is told with its reason and not as an empty result.
    if (!ok)
        core::MsgBox(m_model->Blad(), core::Przyciski::OK, core::Ikona::Informacja);
    else if (m_model->rowCount() < 1)
        core::MsgBox(QStringLiteral("brak danych w bazie"), core::Przyciski::OK, core::Ikona::Informacja);
}

void frmReportBase::Command1_Click()
{
    core::stan.gFormaWywolujaca = this;
    // Modal to this window, which is itself modal: the chooser must take
    // input over it and write the folder into Text1 before an import.
    core::frmDirSelect* wybor = core::frmDirSelect::Forma(this);
    // Set before the chooser is shown, because Qt applies a changed modality only when a window is
    // next shown.
    wybor->setWindowModality(Qt::WindowModal);
    core::frmDirSelect::Pokaz(this);
}

void frmReportBase::Command2_Click()
{
    // Created at the first progress report, when the number of files is known. Both callbacks hold
    // this local by reference, so they must not outlive the function.
    QProgressDialog* postep = nullptr;
    ImportRaportow import;
    import.UstawPostep([this, &postep](const PostepImportu& p) {
        if (!postep) {
            postep = new QProgressDialog(core::Tekst("frmReportBase_101"), core::Tekst("Txt_Cancel"), 0,
                                         p.liczbaPlikow, this);
            postep->setObjectName(QStringLiteral("PostepImportu"));
            postep->setWindowModality(Qt::WindowModal);
            // An import expected to take less than 400 ms shows no progress box.
            postep->setMinimumDuration(400);
        }
        postep->setLabelText(p.nazwa);
        // Counts the files already finished: at file 10 of 10 the bar stands at 9. At its maximum
        // the dialog would reset itself while the last file is still being read.
        postep->setValue(p.plik - 1);
        // Lets the box repaint and a click on Cancel arrive before wasCanceled is asked.
        QCoreApplication::processEvents();
        return !postep->wasCanceled();
    });
    import.UstawPoImporcie([this, &postep] {
        // Removed before the reload, whose message box would otherwise compete with a modal
        // progress box.
        delete postep;
        postep = nullptr;
        WypelnijListeSeryjnych();
        OdswiezSiatke();
    });
    import.Importuj(m_text1->text());
    // Covers an import that ends without the callback above; after that callback the pointer is
    // null and this does nothing.
    delete postep;
}

void frmReportBase::Command3_Click() { reject(); }

void frmReportBase::Command4_Click()
{
    // The reload below sets widths from stan, so dragged ones are saved while the model still has
    // the old columns. The reload follows however the column dialog was closed.
    ZapamietajSzerokosci();
    frmColumns wybor(this);
    wybor.exec();
    OdswiezSiatke();
}

void frmReportBase::done(int wynik)
{
    // Form_Unload: the close box, Escape and Close all come here.
    if (!m_zamkniete) {
        // Saves once even if done is called again. The order matters: widths go from the grid to
        // stan, then from stan to the file.
        m_zamkniete = true;
        ZapamietajSzerokosci();
        ZapiszUstawieniaSiatki();
    }
    QDialog::done(wynik);
}

void frmReportBase::resizeEvent(QResizeEvent* zdarzenie)
{
    QDialog::resizeEvent(zdarzenie);
    Uloz();
}

// Places everything by hand, as the window has no layout. An outer size of 12600 by 8400 twips
// gives a grid 12380 wide and 7255 high, with the frames starting at 7335 and normally ending at
// 8285. The lower limits of 40 keep a tiny window from producing negative sizes.
void frmReportBase::Uloz()
{
    if (isMinimized())
        return;
    const QSize zewn = frameGeometry().size().expandedTo(size());
    const int w = core::TwipyZPikseli(this, zewn.width());
    const int h = std::max(40, core::TwipyZPikseli(this, zewn.height()) - kGoraSiatki - 1100);
    auto px = [this](int twipy) { return core::Twipy(this, twipy); };
    m_siatka->setGeometry(px(kLewaSiatki), px(kGoraSiatki), px(std::max(40, w - 220)), px(h));
    const int gora = px(h + 80);
    // The frames side by side, each at least as large as its captions need.
    int lewa = px(kLewaSiatki);
    const std::pair<QGroupBox*, int> ramki[] = {{m_frame1, 5600}, {m_frame2, 2600}, {m_frame3, 1500}};
    for (const auto& [ramka, szerokosc] : ramki) {
        const QSize rozmiar = QSize(px(szerokosc), px(kWysokoscRamki)).expandedTo(ramka->sizeHint());
        ramka->setGeometry(lewa, gora, rozmiar.width(), rozmiar.height());
        // Moves on by the real width, so a frame widened for its captions pushes the next one
        // along instead of covering it.
        lewa += rozmiar.width() + px(100);
    }
    const QSize zamknij = m_command3->sizeHint();
    m_command3->setGeometry(px(w) - zamknij.width() - px(200), px(h + 230), zamknij.width(), zamknij.height());
}

} // namespace vx::reports
