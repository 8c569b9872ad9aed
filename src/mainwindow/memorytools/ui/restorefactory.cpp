/*
 * Drives the window that saves module EEPROM images to files and writes such files back. Three
 * steps feed one another in a fixed order: OdswiezListeModulow fills the rows from the link's
 * module table and reads the serial numbers, ListaPlikowKopii lists the folder in the text field,
 * and DopasujPlikiKopii pairs the two and brings up the restore button of a paired row. Row data
 * and row widgets sit in parallel arrays indexed by slot number. m_trwa, raised through PracaOkna,
 * stops a second command from starting and blocks closing, while m_postep lets a close request
 * cancel a running transfer.
 */
#include "mainwindow/memorytools/ui/restorefactory.h"

#include "core/ui/widgetutils.h"
#include "mainwindow/memorytools/ui/workguard.h"

#include "core/inifile.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/folderchooser.h"
#include "core/utils.h"
#include "link/connect.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/backupops.h"
#include "mainwindow/memorytools/eeimage.h"
#include "mainwindow/memorytools/filenames.h"
#include "core/ui/filedialogs.h"
#include "mainwindow/memorytools/ui/progress.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::mainwindow {

using core::Ikona;
using core::MsgBox;
using core::Odpowiedz;
using core::Przyciski;

// Every command disables the window while it runs; commands may nest (the
// backup rebuilds the list), so the state before is put back.
namespace {

// Form_Load reads the folder through this entry and closeEvent writes it through the same one, so
// the section and key cannot drift apart. Without a stored value the data folder is the default.
core::INIfiles UstawienieKatalogu()
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = QStringLiteral("restore");
    ini.Key = QStringLiteral("DirPath");
    ini.Default = core::stan.gKatalogDanych;
    return ini;
}

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename T>
T* Nazwana(T* w, const QString& nazwa)
{
    w->setObjectName(nazwa);
    return w;
}

// Builds the object name of a row's widget, such as "Label1(3)" for slot 3.
QString Indeks(const char* nazwa, int slot) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(slot); }

} // namespace

// Builds the widgets without captions or data; Form_Load supplies both later. Each widget has a Qt
// parent that deletes it, so the destructor has none to free.
frmRestoreFactory::frmRestoreFactory(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(QStringLiteral("frmRestoreFactory"));

    m_frame1 = Nazwana(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* siatka = new QGridLayout(m_frame1);
    // These three arrays run in parallel. Label8 starts at column 3 and spans 2, covering columns
    // 3 and 4; Label9 starts at column 5 and spans 3, covering the file name and the two buttons
    // in columns 5 to 7.
    const char* naglowki[] = {"Label4", "Label5", "Label6", "Label8", "Label9"};
    const int kolumnyNaglowkow[] = {0, 1, 2, 3, 5};
    const int szerokosci[] = {1, 1, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        m_naglowki[i] = Nazwana(new QLabel(m_frame1), QString::fromLatin1(naglowki[i]));
        siatka->addWidget(m_naglowki[i], 0, kolumnyNaglowkow[i], 1, szerokosci[i]);
    }
    for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
        // The arrays hold 17 entries and are indexed by the slot number itself. Entries outside 3
        // to 11 keep null widget pointers, so code that touches the widgets must stay inside
        // kPierwszySlot to kOstatniSlot.
        KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
        k.label1 = Nazwana(new QLabel(m_frame1), Indeks("Label1", slot));
        k.label2 = Nazwana(new QLabel(m_frame1), Indeks("Label2", slot));
        k.label3 = Nazwana(new QLabel(m_frame1), Indeks("Label3", slot));
        k.command2 = Nazwana(new QPushButton(m_frame1), Indeks("Command2", slot));
        k.label7 = Nazwana(new QLabel(QStringLiteral("---"), m_frame1), Indeks("Label7", slot));
        k.command6 = Nazwana(new QPushButton(m_frame1), Indeks("Command6", slot));
        k.command4 = Nazwana(new QPushButton(m_frame1), Indeks("Command4", slot));
        // Grid row 0 holds the headings, so slot 3 goes to row 1 and slot 11 to row 9.
        const int w = slot - kPierwszySlot + 1;
        siatka->addWidget(k.label1, w, 0);
        siatka->addWidget(k.label2, w, 1);
        siatka->addWidget(k.label3, w, 2);
        siatka->addWidget(k.command2, w, 3);
        siatka->addWidget(k.label7, w, 5);
        siatka->addWidget(k.command6, w, 6);
        siatka->addWidget(k.command4, w, 7);
        k.label1->setText(QString::number(slot) + QStringLiteral(". ---"));
        k.label2->setText(QStringLiteral(" ---"));
        k.label3->setText(QStringLiteral("---"));
        // A row starts without buttons. Backup and file choice appear once a module is found in
        // the slot, restore once the row has a file.
        for (QPushButton* b : {k.command2, k.command6, k.command4})
            b->hide();
        // The backup and the restore wait for any exchange under way; the file
        // choice sends nothing.
        connect(k.command2, &QPushButton::clicked, this, link::Polecenie(k.command2, [this, slot] { Command2_Click(slot); }));
        connect(k.command6, &QPushButton::clicked, this, [this, slot] { Command6_Click(slot); });
        connect(k.command4, &QPushButton::clicked, this, link::Polecenie(k.command4, [this, slot] { Command4_Click(slot); }));
    }
    // Spare width goes to the file name, the text in a row most likely to be long.
    siatka->setColumnStretch(5, 1);

    m_frame4 = Nazwana(new QGroupBox(this), QStringLiteral("Frame4"));
    auto* folder = new QHBoxLayout(m_frame4);
    m_text1 = Nazwana(new QLineEdit(m_frame4), QStringLiteral("Text1"));
    m_command3 = Nazwana(new QPushButton(m_frame4), QStringLiteral("Command3"));
    folder->addWidget(m_text1, 1);
    folder->addWidget(m_command3);

    m_command1 = Nazwana(new QPushButton(this), QStringLiteral("Command1"));
    m_command5 = Nazwana(new QPushButton(this), QStringLiteral("Command5"));
    m_cmdCancel = Nazwana(new QPushButton(this), QStringLiteral("cmdCancel"));
    auto* polecenia = new QHBoxLayout;
    polecenia->addWidget(m_command1);
    polecenia->addStretch();
    polecenia->addWidget(m_command5);
    polecenia->addWidget(m_cmdCancel);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_frame1);
    uklad->addWidget(m_frame4);
    uklad->addLayout(polecenia);

    connect(m_command1, &QPushButton::clicked, this, link::Polecenie(m_command1, [this] { Command1_Click(); }));
    connect(m_command3, &QPushButton::clicked, this, &frmRestoreFactory::Command3_Click);
    connect(m_command5, &QPushButton::clicked, this, link::Polecenie(m_command5, [this] { Command5_Click(); }));
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmRestoreFactory::cmdCancel_Click);
}

frmRestoreFactory::~frmRestoreFactory()
{
    // The folder chooser keeps its own guarded pointer; the shared one must not dangle.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

QWidget* UtworzFrmRestoreFactory(QWidget* rodzic) { return new frmRestoreFactory(rodzic); }

void frmRestoreFactory::showEvent(QShowEvent* zdarzenie)
{
    // Passing `this` as the timer's context drops the pending call if the window is destroyed
    // first. Showing the window twice before the load may queue two calls; Form_Load lets the
    // second one fall through.
    QWidget::showEvent(zdarzenie);
    // The load reads every module's serial number: the window is on screen first.
    if (!m_zaladowana)
        QTimer::singleShot(0, this, &frmRestoreFactory::Form_Load);
}

// A close request during work is refused, because the running command still uses this object. If a
// transfer shows progress, the user is asked whether to cancel it, and the window stays open
// either way. Work without a progress window, such as reading the serial numbers, refuses the
// close without a question.
void frmRestoreFactory::closeEvent(QCloseEvent* zdarzenie)
{
    if (m_trwa) {
        zdarzenie->ignore();
        // m_postep is tested on both sides of the question: events may run while the box is open,
        // so the value seen before it is not relied on afterwards. A transfer already cancelled
        // does not ask again.
        if (m_postep && !m_postep->anulowano()
            && MsgBox(core::Tekst("frmFla_036"), Przyciski::TakNie, Ikona::Pytanie, link::kTytulProgramu)
                   == Odpowiedz::Tak
            && m_postep)
            m_postep->anuluj();
        return;
    }
    // Reached only when no command is running; the folder text is stored on this path alone.
    QWidget::closeEvent(zdarzenie);
    // Form_Unload.
    UstawienieKatalogu().SetValue(m_text1->text());
}

// Expects the widgets to exist already. The index into m_naglowki follows the order of creation in
// the constructor: Label4, Label5, Label6, Label8, Label9.
void frmRestoreFactory::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmRestoreFact_011"));
    m_frame1->setTitle(core::Tekst("frmRestoreFact_013"));
    m_naglowki[0]->setText(core::Tekst("frmRestoreFact_014"));
    m_naglowki[1]->setText(core::Tekst("frmRestoreFact_015"));
    m_naglowki[2]->setText(core::Tekst("frmSMul_011"));
    m_naglowki[3]->setText(core::Tekst("frmRestoreFact_016"));
    m_naglowki[4]->setText(core::Tekst("frmRestoreFact_017"));
    for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
        const KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
        k.command2->setText(core::Tekst("frmRestoreFact_018"));
        k.command6->setText(core::Tekst("frmRestoreFact_019"));
        k.command4->setText(core::Tekst("frmRestoreFact_020"));
    }
    m_frame4->setTitle(core::Tekst("frmRestoreFact_012"));
    m_command3->setText(core::Tekst("frmRFlow_007"));
    m_command1->setText(core::Tekst("frmRestoreFact_021"));
    m_command5->setText(core::Tekst("Txt_Refresh"));
    m_cmdCancel->setText(core::Tekst("Txt_Close"));
}

void frmRestoreFactory::Form_Load()
{
    if (m_zaladowana)
        return;
    // Set before the work starts, so a second call arriving while the modules are being read
    // returns at once.
    m_zaladowana = true;
    QWidget* okno = core::RamkaOkna(this);
    okno->move(core::Twipy(this, 200), core::Twipy(this, 200));
    UstawTekstyJezyka();
    m_text1->setText(UstawienieKatalogu().Value());
    PracaOkna praca(this, m_trwa);
    OdswiezListeModulow();
    ListaPlikowKopii();
    DopasujPlikiKopii();
}

// A first byte of 255 marks an empty entry in the module table. The range test comes first, so a
// slot such as -1 gives false without indexing the table.
bool frmRestoreFactory::ModulObecny(int slot) const
{
    return slot >= 0 && slot < link::kLiczbaAdresow && link::stan.gModuly[static_cast<std::size_t>(slot)][0] < 255;
}

void frmRestoreFactory::OdswiezListeModulow()
{
    // A module that does not answer shows "err" in its row: that says it,
    // one box per slot would not.
    link::CichaPraca cicha;
    // The buttons of all rows go before the first module is read and come back in the last loop,
    // so a half-filled list offers no command.
    for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
        const KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
        for (QPushButton* b : {k.command2, k.command4, k.command6})
            b->hide();
    }
    for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
        WierszModulu& w = m_wiersze[static_cast<std::size_t>(slot)];
        const KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
        if (ModulObecny(slot)) {
            const auto& m = link::stan.gModuly[static_cast<std::size_t>(slot)];
            w.opis = link::OpisModulu(m[0], m[1]);
            w.wersja = link::WersjaModulu(slot);
            w.numerSeryjny = CzytajNumerSeryjnyModulu(slot);
            k.label1->setText(QString::number(slot) + QStringLiteral(". ") + w.opis);
            k.label2->setText(w.wersja);
            k.label3->setText(w.numerSeryjny);
        } else {
            // Assigning an empty row also clears the serial number and the file path, so data of a
            // module that has gone does not stay with its slot.
            w = WierszModulu{};
            k.label1->setText(QString::number(slot) + QStringLiteral(". ---"));
            k.label2->setText(QStringLiteral(" ---"));
            k.label3->setText(QStringLiteral("---"));
        }
    }
    for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
        if (!ModulObecny(slot))
            continue;
        // The restore button stays hidden here, since presence alone is not enough for it:
        // PokazPlikWiersza shows it when the row gets a file.
        const KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
        k.command2->show();
        k.command6->show();
    }
}

// Replaces m_pliki with the names found in the folder, leaving the rows alone; DopasujPlikiKopii
// has to follow for them to reflect the new list. An empty result is reported but is not an error
// for the caller.
void frmRestoreFactory::ListaPlikowKopii()
{
    const QString katalog = m_text1->text().trimmed();
    // The namespace must be written out: inside the class the bare name finds this member, which
    // takes no arguments.
    m_pliki = mainwindow::ListaPlikowKopii(katalog);
    if (m_pliki.isEmpty())
        MsgBox(core::Tekst("frmRestoreFact_009") + QLatin1Char('\n') + katalog, Przyciski::OK, Ikona::Informacja,
               link::kTytulProgramu);
}

// Starts over for all rows, so a file chosen by hand lasts only until the next pairing. Works from
// the serial numbers and m_pliki as last read and sends nothing to the modules.
void frmRestoreFactory::DopasujPlikiKopii()
{
    QList<ModulKopii> moduly;
    for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
        const KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
        k.label7->setText(QStringLiteral("---"));
        k.label7->setToolTip(QString());
        k.command4->hide();
        m_wiersze[static_cast<std::size_t>(slot)].plikPrzywracania.clear();
        if (ModulObecny(slot)) {
            const WierszModulu& w = m_wiersze[static_cast<std::size_t>(slot)];
            moduly.append({slot, w.numerSeryjny, w.opis});
        }
    }
    const QString katalog = m_text1->text().trimmed();
    // The result maps a slot to a name from m_pliki. The folder is put in front, so a name "a.bin"
    // in folder "/kopie" is kept as "/kopie/a.bin".
    const QMap<int, QString> pary = mainwindow::DopasujPlikiKopii(m_pliki, moduly);
    for (auto it = pary.cbegin(); it != pary.cend(); ++it)
        PokazPlikWiersza(it.key(), katalog + QLatin1Char('/') + it.value());
}

// The one place that gives a row its file, keeping the stored path, the label, the tooltip and the
// restore button in step. The slot is not checked here, so callers must pass one from 3 to 11.
void frmRestoreFactory::PokazPlikWiersza(int slot, const QString& sciezka)
{
    const KontrolkiWiersza& k = m_kontrolki[static_cast<std::size_t>(slot)];
    m_wiersze[static_cast<std::size_t>(slot)].plikPrzywracania = sciezka;
    k.label7->setText(QFileInfo(sciezka).fileName());
    k.label7->setToolTip(sciezka);
    k.command4->show();
}

// Reads the whole image into memory first and touches the disk only after a complete read. On a
// failed read, a cancelled file choice or a failed write, m_powod holds the reason for
// Command1_Click to report. `cichy` holds back the read error and the final message; the overwrite
// question and the file errors appear regardless.
bool frmRestoreFactory::ZapiszKopieModulu(int slot, bool cichy)
{
    m_powod.clear();
    if (slot < kPierwszySlot || slot > kOstatniSlot)
        return false;
    // A copy, because the row itself is changed below, by the new serial number and by the fresh
    // pairing.
    const WierszModulu w = m_wiersze[static_cast<std::size_t>(slot)];
    // A buffer of its own: the editor's image and its mark stay as they are.
    ObrazEE bufor{};
    WynikOdczytuObrazu odczyt;
    {
        // The progress window lives in this inner scope and m_postep is cleared before it ends, so
        // closeEvent cannot reach a destroyed object. The result is declared outside to outlive
        // it.
        PostepOkna postep(this, windowTitle());
        m_postep = &postep;
        odczyt = CzytajKopieModulu(slot, w.opis, bufor, postep.postep());
        m_postep = nullptr;
    }
    if (!odczyt.kompletny) {
        // No file for a partial read.
        m_powod = TekstNieudanegoOdczytu(odczyt);
        if (!cichy)
            MsgBox(QString::number(slot) + QStringLiteral(". ") + w.opis + QLatin1Char('\n') + m_powod, Przyciski::OK,
                   Ikona::Krytyczna, link::kTytulProgramu);
        return false;
    }

    // The file is named by the serial in the image it holds (cell 3), not by
    // the one read when the list was built.
    const QString numer = TekstNumeruSeryjnegoModulu(bufor[12], bufor[13], bufor[14], bufor[15]);
    // The row takes the serial from the image too, so the pairing below compares the files with
    // the same number that names the new one.
    m_wiersze[static_cast<std::size_t>(slot)].numerSeryjny = numer;
    m_kontrolki[static_cast<std::size_t>(slot)].label3->setText(numer);
    QString sciezka = NazwaPlikuKopii(core::stan.gKatalogDanych, numer, w.opis, w.wersja);
    if (core::JestPlikiem(sciezka)
        && MsgBox(core::Tekst("frmConvertRP_035"), Przyciski::TakNie, Ikona::Informacja, link::kTytulProgramu)
               != Odpowiedz::Tak) {
        // Refusing to overwrite is not the end: the user can pick another name, starting in the
        // folder from the text field. Only an empty choice gives up the backup.
        sciezka = core::Dialogi().zapisz(this, windowTitle(), m_text1->text().trimmed(), FiltrObrazowEE());
        if (sciezka.isEmpty()) {
            m_powod = core::Tekst("frmRestoreFact_004");
            MsgBox(m_powod, Przyciski::OK, Ikona::Informacja);
            return false;
        }
    }
    QString blad;
    if (!ZapiszPlikObrazuEE(sciezka, bufor, &blad)) {
        m_powod = core::Tekst("frmRestoreFact_005") + QLatin1Char('\n') + sciezka + QLatin1Char('\n') + blad;
        MsgBox(m_powod, Przyciski::OK, Ikona::Krytyczna);
        return false;
    }
    // The order matters. Pairing clears the rows, so the new file is assigned last; it may also
    // lie outside the listed folder, where pairing would not find it.
    ListaPlikowKopii();
    DopasujPlikiKopii();
    PokazPlikWiersza(slot, sciezka);
    if (!cichy)
        MsgBox(core::Tekst("TxtMsg_017") + QLatin1Char(' ') + sciezka, Przyciski::OK, Ikona::Informacja);
    OdswiezOknoLacza();
    return true;
}

void frmRestoreFactory::Command2_Click(int slot)
{
    // The busy flag is tested here as well as the window being disabled, because the method is
    // public and can be called without a click.
    if (m_trwa)
        return;
    PracaOkna praca(this, m_trwa);
    const OperacjaPamieci operacja;
    ZapiszKopieModulu(slot, false);
}

// Saves one module after another and gathers the outcomes for a single summary. A failure does not
// stop the round; the next slot is still tried.
void frmRestoreFactory::Command1_Click()
{
    if (m_trwa)
        return;
    QStringList zapisane;
    QStringList niezapisane;
    {
        PracaOkna praca(this, m_trwa);
        // The whole round counts as one operation: the editor opened between
        // two modules must not take the link meanwhile.
        const OperacjaPamieci operacja;
        for (int slot = kPierwszySlot; slot <= kOstatniSlot; ++slot) {
            if (!ModulObecny(slot))
                continue;
            const QString modul = QString::number(slot) + QStringLiteral(". ")
                                  + m_wiersze[static_cast<std::size_t>(slot)].opis;
            // After a success the row's plikPrzywracania is the path just written. After a failure
            // the reason is flattened to one line, "a\nb" becoming "a; b", on a copy that leaves
            // m_powod intact.
            if (ZapiszKopieModulu(slot, true))
                zapisane.append(modul + QStringLiteral(": ")
                                + m_wiersze[static_cast<std::size_t>(slot)].plikPrzywracania);
            else
                niezapisane.append(modul + QStringLiteral(": ") + QString(m_powod).replace(QLatin1Char('\n'), QStringLiteral("; ")));
        }
    }
    // Shown after the block above has ended, so the window is enabled again and the memory
    // operation is over. Three saved and one failed still gives the critical icon, as does a round
    // with no module present.
    MsgBox(TekstKopiiWszystkich(zapisane, niezapisane), Przyciski::OK,
           zapisane.isEmpty() || !niezapisane.isEmpty() ? Ikona::Krytyczna : Ikona::Informacja);
}

// Cancelling the dialog keeps the row's present file. The content is not examined here;
// Command4_Click does that before writing.
void frmRestoreFactory::Command6_Click(int slot)
{
    if (m_trwa || slot < kPierwszySlot || slot > kOstatniSlot)
        return;
    PracaOkna praca(this, m_trwa);
    const QString sciezka = core::Dialogi().otworz(this, windowTitle(), core::stan.gKatalogDanych, FiltrObrazowEE());
    if (!sciezka.isEmpty())
        PokazPlikWiersza(slot, sciezka);
}

// Asks first, loads the file into memory, then writes it until the result is verified, nothing was
// sent, or the user declines another try. The memory operation begins only after the file has
// passed, so a bad file leaves the link unclaimed.
void frmRestoreFactory::Command4_Click(int slot)
{
    if (m_trwa || slot < kPierwszySlot || slot > kOstatniSlot)
        return;
    PracaOkna praca(this, m_trwa);
    if (MsgBox(core::Tekst("frmRestoreFact_006"), Przyciski::TakNie, Ikona::Pytanie, link::kTytulProgramu)
        != Odpowiedz::Tak) {
        OdswiezOknoLacza();
        return;
    }
    const WierszModulu w = m_wiersze[static_cast<std::size_t>(slot)];
    // The whole file is checked before the first cell goes out.
    const OdczytPlikuObrazu odczyt = CzytajPlikObrazuEE(w.plikPrzywracania);
    if (odczyt.blad != BladPlikuObrazu::Brak) {
        // A file that is too short has its own message; the other read errors share one.
        const QString tekst = odczyt.blad == BladPlikuObrazu::ZaKrotki ? core::Tekst("frmRestoreFact_022")
                                                                        : core::Tekst("TxtMsg_019");
        MsgBox(tekst + QLatin1Char('\n') + w.plikPrzywracania, Przyciski::OK, Ikona::Krytyczna, link::kTytulProgramu);
        OdswiezOknoLacza();
        return;
    }
    const OperacjaPamieci operacja;
    // A repeat sends the same image from memory without reading the file again, so a file changed
    // or removed meanwhile has no effect on it.
    for (;;) {
        WynikZapisuObrazu wynik;
        {
            PostepOkna postep(this, windowTitle());
            m_postep = &postep;
            wynik = PrzywrocObrazModulu(slot, w.opis, odczyt.obraz, postep.postep());
            m_postep = nullptr;
        }
        if (wynik.zweryfikowany()) {
            MsgBox(core::Tekst("TxtMsg_020"), Przyciski::OK, Ikona::Informacja, core::Tekst("TxtMsg_021"));
            break;
        }
        // Nothing went out: nothing to write again over.
        if (wynik.nicNieWyslano()) {
            MsgBox(TekstNieudanegoZapisu(wynik), Przyciski::OK, Ikona::Krytyczna, link::kTytulProgramu);
            break;
        }
        // Something was sent but not verified, so the module may hold a mix of old and new cells.
        // That is why another full write is offered here.
        if (MsgBox(TekstNieudanegoZapisu(wynik) + QStringLiteral("\n\n") + core::Tekst("frmFla_023"),
                   Przyciski::TakNie, Ikona::Krytyczna, link::kTytulProgramu)
            != Odpowiedz::Tak)
            break;
    }
    OdswiezOknoLacza();
}

void frmRestoreFactory::Command3_Click()
{
    if (m_trwa)
        return;
    // Registers this window as the caller before the chooser opens; the destructor withdraws it.
    // The busy scope starts after Pokaz returns, and the listing then uses whatever the text field
    // holds.
    core::stan.gFormaWywolujaca = this;
    core::frmDirSelect::Pokaz();
    PracaOkna praca(this, m_trwa);
    ListaPlikowKopii();
    DopasujPlikiKopii();
}

// Takes module presence from the link's table as it stands and reads the serial numbers anew. They
// must be in place before the pairing, which compares them with the files.
void frmRestoreFactory::Command5_Click()
{
    if (m_trwa)
        return;
    PracaOkna praca(this, m_trwa);
    OdswiezListeModulow();
    ListaPlikowKopii();
    DopasujPlikiKopii();
}

void frmRestoreFactory::cmdCancel_Click()
{
    core::ZamknijOkno(this);
}

} // namespace vx::mainwindow
