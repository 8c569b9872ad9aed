/*
 * Reads a block of module memory into m_bufor and shows it as a grid of editable text cells.
 * cmdRead_Click checks the address and parameters, reads, reshapes the grid and fills it from the
 * buffer. One line edit floats over the current cell: MSFlexGrid1_SelChange places and loads it,
 * txtEdit_Enter stores its text and hides it. Edits change only the grid, never m_bufor, and
 * copying takes the grid's text. While m_czyta is set, a second read and closing are refused.
 */
#include "mainwindow/memorytools/ui/raportrom.h"

#include "core/messages.h"
#include "core/state.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/dump.h"
#include "core/ui/filedialogs.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vx::mainwindow {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {
const QString kTytulOdczytu = QStringLiteral("Memory reading");
} // namespace

frmRaportROM::frmRaportROM(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmRaportROM"));
    setWindowTitle(QStringLiteral("Memory dump"));

    m_txtBlockNo = new QLineEdit(QStringLiteral("0"), this);
    m_txtBlockNo->setObjectName(QStringLiteral("TxtBlockNo"));
    m_memTypeTxt = new QLineEdit(QStringLiteral("0"), this);
    m_memTypeTxt->setObjectName(QStringLiteral("MemTypeTxt"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    for (QLineEdit* p : {m_txtBlockNo, m_memTypeTxt, m_text1})
        p->setMaxLength(16);

    m_cmdRead = new QPushButton(QStringLiteral("Czytaj"), this);
    m_cmdRead->setObjectName(QStringLiteral("cmdRead"));
    m_command4 = new QPushButton(QStringLiteral("Kopiuj do schowka"), this);
    m_command4->setObjectName(QStringLiteral("Command4"));
    m_command3 = new QPushButton(QStringLiteral("Close"), this);
    m_command3->setObjectName(QStringLiteral("Command3"));
    // In a QDialog, Enter presses an auto-default button. With that off, Enter in the cell editor
    // only stores the cell instead of also starting a command.
    m_cmdRead->setAutoDefault(false);
    m_command4->setAutoDefault(false);
    m_command3->setAutoDefault(false);

    m_siatka = new QTableWidget(this);
    m_siatka->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_siatka->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A child of the viewport shares its coordinates, so visualRect() can be passed straight to
    // setGeometry().
    m_txtEdit = new QLineEdit(m_siatka->viewport());
    m_txtEdit->setObjectName(QStringLiteral("txtEdit"));
    m_txtEdit->hide();

    auto* pola = new QGridLayout;
    pola->addWidget(new QLabel(QStringLiteral("Start Address:"), this), 0, 0);
    pola->addWidget(m_txtBlockNo, 0, 1);
    pola->addWidget(new QLabel(QStringLiteral("Memory type:"), this), 1, 0);
    pola->addWidget(m_memTypeTxt, 1, 1);
    pola->addWidget(new QLabel(QStringLiteral("Ilość kolumn:"), this), 2, 0);
    pola->addWidget(m_text1, 2, 1);
    auto* polecenia = new QHBoxLayout;
    polecenia->addWidget(m_cmdRead);
    polecenia->addWidget(m_command4);
    polecenia->addStretch();
    polecenia->addWidget(m_command3);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(pola);
    uklad->addWidget(m_siatka, 1);
    uklad->addLayout(polecenia);

    connect(m_cmdRead, &QPushButton::clicked, this, link::Polecenie(m_cmdRead, [this] { cmdRead_Click(); }));
    connect(m_command4, &QPushButton::clicked, this, &frmRaportROM::Command4_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmRaportROM::Command3_Click);
    connect(m_siatka, &QTableWidget::currentCellChanged, this, [this] { MSFlexGrid1_SelChange(); });
    // Clicking the cell that is already current emits no currentCellChanged, so the click signal
    // is needed as well to reopen the editor there.
    connect(m_siatka, &QTableWidget::cellClicked, this, [this] { MSFlexGrid1_Click(); });
    connect(m_txtEdit, &QLineEdit::returnPressed, this, &frmRaportROM::txtEdit_Enter);

    Form_Load();
    resize(640, 480);
}

frmRaportROM::~frmRaportROM() = default;

QWidget* UtworzFrmRaportROM(QWidget* rodzic) { return new frmRaportROM(rodzic); }

// Gives the grid its starting look, 8 rows by 16 columns without items. The first read that passes
// the checks replaces this shape with one derived from the column count in Text1.
void frmRaportROM::Form_Load()
{
    m_text1->setText(QStringLiteral("8"));
    m_memTypeTxt->setText(QString::number(kTypPamieciDomyslny));
    m_siatka->setRowCount(8);
    m_siatka->setColumnCount(16);
    QStringList kolumny;
    for (int j = 1; j <= 16; ++j)
        kolumny.append(NaglowekKolumnyPoczatkowy(j));
    QStringList wiersze;
    for (int i = 1; i <= 8; ++i)
        wiersze.append(NaglowekWierszaPoczatkowy(i));
    m_siatka->setHorizontalHeaderLabels(kolumny);
    m_siatka->setVerticalHeaderLabels(wiersze);
    m_siatka->horizontalHeader()->setDefaultSectionSize(core::Twipy(this, 500));
}

void frmRaportROM::UstawSiatke(int wiersze, int kolumny)
{
    // The counts must be set before the labels, because QTableWidget applies header labels only to
    // rows and columns that exist.
    m_siatka->setRowCount(wiersze);
    m_siatka->setColumnCount(kolumny);
    QStringList naglowkiKolumn;
    for (int j = 1; j <= kolumny; ++j)
        naglowkiKolumn.append(NaglowekKolumnyZrzutu(j));
    QStringList naglowkiWierszy;
    for (int i = 1; i <= wiersze; ++i)
        naglowkiWierszy.append(NaglowekWierszaZrzutu(i));
    m_siatka->setHorizontalHeaderLabels(naglowkiKolumn);
    m_siatka->setVerticalHeaderLabels(naglowkiWierszy);
    for (int j = 0; j < kolumny; ++j)
        m_siatka->setColumnWidth(j, core::Twipy(this, 500));
}

void frmRaportROM::cmdRead_Click()
{
    if (m_czyta)
        return;
    // Stores a pending edit and hides the editor before the grid changes shape beneath it.
    txtEdit_Enter();
    // Cleared before the checks, so bufor() is empty after a refused read instead of holding the
    // previous dump.
    m_bufor.clear();

    const quint8 adres = link::AdresModulu();
    if (adres == link::kBrakAdresu) {
        MsgBox(core::Tekst("frmRRom_001"), Przyciski::OK, Ikona::Wykrzyknik, kTytulOdczytu);
        return;
    }
    const SprawdzenieZrzutu sprawdzenie
        = SprawdzParametryZrzutu(m_txtBlockNo->text(), m_memTypeTxt->text(), m_text1->text());
    // A replaced memory type is written back even when another parameter is then refused, so the
    // field shows the type in use.
    if (sprawdzenie.typZastapiony)
        m_memTypeTxt->setText(QString::number(kTypPamieciDomyslny));
    if (!sprawdzenie.parametry) {
        MsgBox(TekstOdmowyZrzutu(sprawdzenie), Przyciski::OK, Ikona::Wykrzyknik, kTytulOdczytu);
        return;
    }
    const ParametryZrzutu p = *sprawdzenie.parametry;

    link::ZebraneBledy bledy;
    {
        m_czyta = true;
        setEnabled(false);
        // The guard restores the state on every way out of this block, exceptions included. The
        // block ends before the reports below, so the window is enabled again when a message box
        // opens.
        const auto koniec = qScopeGuard([this] {
            m_czyta = false;
            setEnabled(true);
        });
        m_bufor = CzytajZrzut(adres, p, &bledy);
    }

    // One report for the whole read, however many exchanges went wrong.
    const QString lacze = bledy.bezBledow() ? QString() : QStringLiteral("\n\n") + link::TekstBledowLacza(bledy);
    const int wiersze = WierszeZrzutu(p.kolumny);
    UstawSiatke(wiersze, p.kolumny);
    // An incomplete read stops here with no cells filled, although the grid already has its new
    // shape and m_bufor keeps the bytes that came.
    if (m_bufor.size() != kBajtowZrzutu) {
        MsgBox(QStringLiteral("Błąd odczytu pamięci!") + lacze, Przyciski::OK, Ikona::Informacja, kTytulOdczytu);
        return;
    }
    // All bytes arrived but some exchanges failed: report it and still show the dump. trimmed()
    // drops the two line breaks meant for joining to the longer message.
    if (!lacze.isEmpty())
        MsgBox(lacze.trimmed(), Przyciski::OK, Ikona::Informacja, kTytulOdczytu);
    for (int i = 1; i <= wiersze; ++i)
        for (int j = 1; j <= p.kolumny; ++j) {
            auto* komorka = new QTableWidgetItem(TekstKomorkiZrzutu(m_bufor, p.kolumny, i, j));
            komorka->setTextAlignment(Qt::AlignCenter);
            // Dump cells count from 1 and table items from 0, so cell (1, 1) goes to item (0, 0).
            // The table owns the item and deletes the one it replaces.
            m_siatka->setItem(i - 1, j - 1, komorka);
        }
}

QString frmRaportROM::tekstKomorki(int wiersz, int kolumna) const
{
    const QTableWidgetItem* k = m_siatka->item(wiersz - 1, kolumna - 1);
    return k ? k->text() : QString();
}

int frmRaportROM::wierszeDanych() const { return m_siatka->rowCount(); }

int frmRaportROM::kolumnyDanych() const { return m_siatka->columnCount(); }

void frmRaportROM::Command4_Click()
{
    // With nothing selected, the current cell alone is copied. Without a current cell currentRow()
    // is -1, which becomes 0 here and is caught by the check below.
    int w1 = m_siatka->currentRow() + 1;
    int k1 = m_siatka->currentColumn() + 1;
    int w2 = w1;
    int k2 = k1;
    const QList<QTableWidgetSelectionRange> zakresy = m_siatka->selectedRanges();
    // Contiguous selection yields a single block, so the first range is enough. Table rows 1 to 3,
    // for example, become data rows 2 to 4.
    if (!zakresy.isEmpty()) {
        w1 = zakresy.first().topRow() + 1;
        w2 = zakresy.first().bottomRow() + 1;
        k1 = zakresy.first().leftColumn() + 1;
        k2 = zakresy.first().rightColumn() + 1;
    }
    if (w1 < 1 || k1 < 1)
        return; // an empty grid has nothing to copy
    QClipboard* schowek = QGuiApplication::clipboard();
    schowek->clear();
    schowek->setText(TekstSchowka([this](int w, int k) { return tekstKomorki(w, k); }, w1, k1, w2, k2));
}

void frmRaportROM::Command3_Click() { close(); }

void frmRaportROM::reject()
{
    // Closing during the read would delete the dialog under its own loop.
    if (!m_czyta)
        QDialog::reject();
}

void frmRaportROM::closeEvent(QCloseEvent* zdarzenie)
{
    // Needed besides reject(): close() and the window's close button arrive here, while Esc goes
    // to reject() directly.
    if (m_czyta) {
        zdarzenie->ignore();
        return;
    }
    QDialog::closeEvent(zdarzenie);
}

void frmRaportROM::MSFlexGrid1_SelChange()
{
    const int w = m_siatka->currentRow();
    const int k = m_siatka->currentColumn();
    if (w < 0 || k < 0) {
        m_txtEdit->hide();
        return;
    }
    QTableWidgetItem* komorka = m_siatka->item(w, k);
    m_txtEdit->setGeometry(m_siatka->visualRect(m_siatka->model()->index(w, k)));
    // Replaces whatever the editor held, so typed text counts only once txtEdit_Enter has stored
    // it.
    m_txtEdit->setText(komorka ? komorka->text() : QString());
    m_txtEdit->show();
    m_txtEdit->setFocus();
}

void frmRaportROM::txtEdit_Enter()
{
    // A hidden editor has nothing to store; its old text must not overwrite the current cell.
    // isHidden() reports only an explicit hide(), so this also works while the dialog itself is
    // not on screen.
    if (m_txtEdit->isHidden())
        return;
    const int w = m_siatka->currentRow();
    const int k = m_siatka->currentColumn();
    if (w >= 0 && k >= 0) {
        QTableWidgetItem* komorka = m_siatka->item(w, k);
        // Cells have no item until a dump or an edit creates one.
        if (!komorka) {
            komorka = new QTableWidgetItem;
            komorka->setTextAlignment(Qt::AlignCenter);
            m_siatka->setItem(w, k, komorka);
        }
        komorka->setText(m_txtEdit->text());
    }
    m_txtEdit->hide();
}

void frmRaportROM::MSFlexGrid1_Click()
{
    // Storing comes first because MSFlexGrid1_SelChange reloads the editor from the cell; in the
    // reverse order a click on the edited cell would lose the typed text.
    txtEdit_Enter();
    MSFlexGrid1_SelChange();
}

} // namespace vx::mainwindow
