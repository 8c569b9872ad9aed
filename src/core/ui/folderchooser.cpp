/*
 * Shows a volume list, a folder tree and a path box, and hands the accepted folder to the window
 * that asked for it. The tree and the volume list both write into the path box, and only its text
 * counts when OK is pressed. Pokaz takes the calling window from the shared state, and
 * Command1_Click checks the folder, finds the caller's Text1 and writes the path there. A
 * file-level pointer keeps one chooser in use until it closes or is destroyed.
 */
#include "core/ui/folderchooser.h"

#include "core/messages.h"
#include "core/state.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::core {

namespace {

frmDirSelect* gForma = nullptr;

const QString kPoleWywolujacego = QStringLiteral("Text1");

// Walks up the parents from the object itself, so the window counts as being inside itself; a null
// object gives false.
bool WewnatrzOkna(const QObject* obiekt, const QObject* okno)
{
    for (; obiekt; obiekt = obiekt->parent())
        if (obiekt == okno)
            return true;
    return false;
}

// The caller's control "Text1"; the chooser's own box of that name (the
// chooser may be the caller's child) does not count.
QObject* PoleWywolujacego(QObject* wywolujacy, const QObject* wybierak)
{
    // The search goes through all levels below the caller, so it can also meet the chooser's own
    // path box; the first match outside the chooser is taken.
    const QList<QObject*> pola = wywolujacy->findChildren<QObject*>(kPoleWywolujacego);
    for (QObject* pole : pola)
        if (!WewnatrzOkna(pole, wybierak))
            return pole;
    return nullptr;
}

} // namespace

frmDirSelect* frmDirSelect::Forma(QWidget* rodzic)
{
    if (!gForma)
        gForma = new frmDirSelect(rodzic);
    return gForma;
}

frmDirSelect* frmDirSelect::Zaladowana() { return gForma; }

frmDirSelect* frmDirSelect::Pokaz(QWidget* rodzic)
{
    // A chooser that is already open is used again with its folder and text, but from here on it
    // answers to the current caller. The state must therefore name the caller before this call.
    frmDirSelect* f = Forma(rodzic);
    // Guarded: a caller closed while the chooser is open is not written into.
    f->m_wywolujacy = stan.gFormaWywolujaca;
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

frmDirSelect::frmDirSelect(QWidget* rodzic)
    : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmDirSelect"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_napedy = new QComboBox;
    m_napedy->setObjectName(QStringLiteral("Drive1"));
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_foldery = new QTreeView;
    m_foldery->setObjectName(QStringLiteral("Dir1"));
    m_foldery->setModel(m_model);
    m_foldery->header()->hide();
    // Column 0 holds the folder name; the model's other columns are hidden to leave a plain tree.
    for (int k = 1; k < m_model->columnCount(); ++k)
        m_foldery->hideColumn(k);
    m_sciezka = new QLineEdit;
    m_sciezka->setObjectName(QStringLiteral("Text1"));
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_zamknij = new QPushButton;
    m_zamknij->setObjectName(QStringLiteral("Command2"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_zamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_napedy);
    uklad->addWidget(m_foldery, 1);
    uklad->addWidget(m_sciezka);
    uklad->addLayout(przyciski);
    resize(360, 420);

    connect(m_foldery, &QTreeView::clicked, this, &frmDirSelect::Dir1_Click);
    // The activated signal comes only from the user's choice, so setting the index further down
    // does not run Drive1_Change and overwrite the starting path.
    connect(m_napedy, &QComboBox::activated, this, &frmDirSelect::Drive1_Change);
    connect(m_ok, &QPushButton::clicked, this, &frmDirSelect::Command1_Click);
    connect(m_zamknij, &QPushButton::clicked, this, &frmDirSelect::Command2_Click);
    connect(this, &QDialog::finished, this, [this] {
        if (gForma == this)
            gForma = nullptr;
    });

    setWindowTitle(Tekst("frmRFlow_017"));
    m_zamknij->setText(Tekst("Txt_Close"));

    // Drives are the mounted volumes.
    QList<QStorageInfo> tomy = QStorageInfo::mountedVolumes();
    std::sort(tomy.begin(), tomy.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& tom : std::as_const(tomy)) {
        const QString korzen = tom.rootPath();
        const QString nazwa = tom.name();
        // The volume name is added only when it tells more than the root: "/media/a" named "DATA"
        // reads "/media/a [DATA]". The bare root goes in as item data, which Drive1_Change and
        // findData rely on.
        const QString tekst =
            nazwa.isEmpty() || nazwa == korzen ? korzen : korzen + QStringLiteral(" [") + nazwa + QLatin1Char(']');
        m_napedy->addItem(tekst, korzen);
    }

    // Start at the current folder, on its own volume.
    const QString biezacy = QDir::currentPath();
    QString korzen = QStorageInfo(biezacy).rootPath();
    if (korzen.isEmpty())
        korzen = QDir::rootPath();
    int pozycja = m_napedy->findData(korzen);
    // The current folder's volume may be absent from the mounted list, so its root is added to
    // give the box something to select.
    if (pozycja < 0) {
        m_napedy->addItem(korzen, korzen);
        pozycja = m_napedy->count() - 1;
    }
    m_napedy->setCurrentIndex(pozycja);
    // The tree gets its root first, so that the current folder can then be selected and scrolled
    // to beneath it.
    PokazNaped(korzen);
    const QModelIndex indeks = m_model->index(biezacy);
    m_foldery->setCurrentIndex(indeks);
    m_foldery->scrollTo(indeks);
    m_sciezka->setText(biezacy);
}

frmDirSelect::~frmDirSelect()
{
    // Covers a chooser destroyed without closing, for example with its parent, and leaves the
    // pointer alone when it already names a newer one.
    if (gForma == this)
        gForma = nullptr;
}

void frmDirSelect::PokazNaped(const QString& korzen)
{
    // setRootPath makes the model load and watch the folder, while the view needs its own root
    // index to show that folder's content.
    m_model->setRootPath(korzen);
    m_foldery->setRootIndex(m_model->index(korzen));
}

// Gives the folder at the root of the tree, which differs from the selected folder and from the
// text in the path box.
QString frmDirSelect::KatalogListy() const { return m_model->filePath(m_foldery->rootIndex()); }

void frmDirSelect::Dir1_Click(const QModelIndex& indeks)
{
    if (indeks.isValid())
        m_sciezka->setText(m_model->filePath(indeks));
}

void frmDirSelect::Drive1_Change(int indeks)
{
    const QString korzen = m_napedy->itemData(indeks).toString();
    if (korzen.isEmpty())
        return;
    // A volume without a medium leaves the list where it was.
    const QStorageInfo tom(korzen);
    if (tom.isValid() && tom.isReady())
        PokazNaped(korzen);
    // Written even when the tree did not move, so the box shows the chosen volume and OK is what
    // tests whether it can be used.
    m_sciezka->setText(korzen);
}

void frmDirSelect::Command1_Click()
{
    const QString tekst = m_sciezka->text().trimmed();
    const QFileInfo info(tekst);
    // The text may have been typed by hand, so it is tested here whatever the tree shows. On
    // failure the chooser stays open with the text selected for correction.
    if (tekst.isEmpty() || !info.isDir()) {
        MsgBox(Tekst("frmDir_001") + QLatin1Char('\n') + tekst, Przyciski::OK, Ikona::Wykrzyknik, windowTitle());
        m_sciezka->setFocus();
        m_sciezka->selectAll();
        return;
    }
    // Absolute, so that the caller reads the folder that was checked here.
    const QString sciezka = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    // Null when no caller was set or it has since been destroyed; the chooser then closes without
    // passing the folder on.
    if (QObject* wywolujacy = m_wywolujacy.data()) {
        if (QObject* pole = PoleWywolujacego(wywolujacy, this)) {
            // A control that is not a QLineEdit is reached through its "text" property instead, so
            // the caller's Text1 may be of another class.
            if (auto* linia = qobject_cast<QLineEdit*>(pole))
                linia->setText(sciezka);
            else
                pole->setProperty("text", sciezka);
        } else {
            qWarning("frmDirSelect: the calling window has no control Text1");
        }
    }
    close();
}

void frmDirSelect::Command2_Click() { close(); }

} // namespace vx::core
