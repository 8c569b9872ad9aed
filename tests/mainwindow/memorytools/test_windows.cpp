// The three windows over the simulated analyzer: the image editor, the
// backup and restore window and the memory dump.

#include "pamiec_fixture.h"

#include "core/inifile.h"
#include "core/ui/folderchooser.h"
#include "core/utils.h"
#include "mainwindow/memorytools/dump.h"
#include "mainwindow/memorytools/eeimage.h"
#include "mainwindow/memorytools/imagemodel.h"
#include "mainwindow/memorytools/ui/flashee.h"
#include "mainwindow/memorytools/ui/raportrom.h"
#include "mainwindow/memorytools/ui/restorefactory.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace vx::mainwindow;
using vx::core::Odpowiedz;
using vx::core::Tekst;
using vx::sim::RodzajUsterki;
using vx::test::CzytajPlik;
using vx::test::ZapiszPlik;

namespace {

// Drives the image editor, the backup and restore window and the memory dump by calling their
// click handlers directly, with a simulated analyzer behind the port. A fixture places modules or
// memory bytes first, then a window is built and a fault or a dialog answer is prepared before the
// handler under test runs. The outcome is read from several places: recorded message boxes, the
// shared image in stanPamieci, the module's own cells, files in the data folder and the frames
// sent. Because boxes, frames and faults accumulate across steps, tests clear them before a step
// whose count matters. Helpers count frames by command code and find controls by object name.
int RozkazyOKodzie(const vx::sim::Analizator& a, int kod)
{
    int n = 0;
    // The size test comes first, so at(2) is not asked of a shorter frame; a frame of another
    // length is not counted. The cast keeps a code above 127 comparable with kod, since a plain
    // char may be signed. The comparison adds 1 or 0 to n.
    for (const auto& r : a.odebraneRamki())
        n += r.bajty.size() == 9 && quint8(r.bajty.at(2)) == kod;
    return n;
}

// Looks a control up by its type and its object name, which may carry an index in brackets, as in
// "Label1(5)". EXPECT is used because the ASSERT macros cannot stand in a function that returns a
// value: after a failed lookup the test goes on with a null pointer, and a caller that
// dereferences it crashes.
template <typename T>
T* Kontrolka(QWidget* okno, const QString& nazwa)
{
    T* k = okno->findChild<T*>(nazwa);
    EXPECT_NE(k, nullptr) << nazwa.toStdString();
    return k;
}

// Reads a label through Kontrolka but survives a failed lookup: the failure is already recorded
// there, and the empty string then makes the caller's comparison fail too instead of crashing.
QString TekstEtykiety(QWidget* okno, const QString& nazwa)
{
    QLabel* l = Kontrolka<QLabel>(okno, nazwa);
    return l ? l->text() : QString();
}

// Fixture for the editor: service mode on and a module in slot 5. Tests that open a second slot
// insert another module, and the next Otworz is expected to read that one.
class OknoFlashEE : public vx::test::TestPamieci {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        vx::core::stan.gTrybSerwisowy = true;
        modul = WstawModul(5, vx::test::ModulTestowy(17, 5, 42));
        // The analyzer's serial, written as eight characters. The editor's file names carry it
        // without its leading zeros, so 00012345 gives FlashEE_12345_..., while the module's own
        // serial 42 takes no part in that name.
        analizator.cpu.zapisz(18, 0x196, "00012345");
    }
    // Runs Form_Load directly and never shows the window, so loading has finished when the pointer
    // is returned. As the window stays unshown, tests ask isHidden(), which tells whether a
    // control was hidden explicitly; isVisible() would be false for every control.
    std::unique_ptr<frmFlashEE> Otworz()
    {
        auto okno = std::make_unique<frmFlashEE>();
        okno->Form_Load();
        return okno;
    }
    vx::sim::Modul* modul = nullptr;
};

} // namespace

// Opens the editor three times to show when the module is read: on the first opening, not again
// for the same slot, and again once another slot is in use.
TEST_F(OknoFlashEE, CzytaModulTylkoPrzyPierwszymOtwarciuNaSlocie)
{
    // Every cell, and the last one again: an answer held until the next
    // frame comes only in front of another one.
    auto okno = Otworz();
    EXPECT_EQ(RozkazyOKodzie(analizator, 17), 1025);
    // Column 0 is the cell number, column 1 its name, and columns 2 to 5 hold the four bytes, so
    // byte b of a cell stands in column 2 + b.
    EXPECT_EQ(okno->model()->data(okno->model()->index(3, 2)).toString(), vx::core::Hex2(modul->komorka(3)[0]));
    EXPECT_EQ(okno->model()->data(okno->model()->index(1023, 0)).toString(), QStringLiteral("1023"));
    EXPECT_FALSE(Kontrolka<QPushButton>(okno.get(), QStringLiteral("Command4"))->isHidden());
    // The window is destroyed before the next one opens, so what spares the second reading must be
    // the image and its mark in stanPamieci, not anything held by the old window.
    okno.reset();

    // Without this the first 1025 frames would still be counted below. No further clearing is
    // needed before the third opening, because the second one adds no read frames.
    analizator.wyczyscHistorie();
    okno = Otworz();
    EXPECT_EQ(RozkazyOKodzie(analizator, 17), 0);
    okno.reset();

    // Its last cell unlike the other module's: an answer of the same bytes
    // could be that module's last one come late, and is asked again.
    WstawModul(6, vx::test::ModulTestowy(32, 0, 6))->ustawKomorke(1023, vx::sim::KomorkaEE{0x12, 0x34, 0x56, 0x78});
    okno = Otworz();
    EXPECT_EQ(RozkazyOKodzie(analizator, 17), 1025);
    EXPECT_EQ(stanPamieci.gObrazEEAdres, 6);
}

// Two name files lie side by side with different text for cell 3. The expected "Serial number"
// shows that this module takes its names from EENames.txt and not from the SensIR_vx2 file.
TEST_F(OknoFlashEE, NazwyKomorekZPlikuTypuModulu)
{
    QTemporaryDir program;
    vx::core::stan.katalogProgramu = program.path();
    // The line for cell 7 has a second semicolon: the split is made at the first one, so the name
    // stays "Lamp; DAC". Cell 8 has no line and shows the placeholder "--- ", with its trailing
    // space.
    ASSERT_TRUE(ZapiszPlik(program.filePath(QStringLiteral("EENames.txt")), "3;Serial number\n7;Lamp; DAC\n"));
    ASSERT_TRUE(ZapiszPlik(program.filePath(QStringLiteral("EENamesSensIR_vx2.txt")), "3;Inny plik\n"));
    auto okno = Otworz();
    const ModelObrazuEE* m = okno->model();
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), QStringLiteral("Serial number"));
    EXPECT_EQ(m->data(m->index(7, 1)).toString(), QStringLiteral("Lamp; DAC"));
    EXPECT_EQ(m->data(m->index(8, 1)).toString(), QStringLiteral("--- "));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("DTA4"));
}

// Checks how one cell is shown as single bytes, as pairs and as one number. Bytes are joined
// lowest first: 01 02 03 00 gives 2 * 256 + 1 = 513 for the first pair, 3 for the second, and 3 *
// 65536 + 513 = 197121 for the whole cell.
TEST_F(OknoFlashEE, WyswietlenieZaznaczonejKomorki)
{
    auto okno = Otworz();
    // The cells are changed in the shared image after loading, so the labels and boxes can show
    // these values only if the handler takes them from there when the selection changes.
    UstawKomorkeObrazu(stanPamieci.gObrazEE, 9, {0x01, 0x02, 0x03, 0x00});
    UstawKomorkeObrazu(stanPamieci.gObrazEE, 5, {0x0A, 0xFF, 0x00, 0x80});
    QTableView* siatka = okno->MSFlexGrid1();
    // Dragged from row 5 to row 9: the labels show the end, the boxes the start.
    siatka->selectionModel()->select(QItemSelection(okno->model()->index(5, 2), okno->model()->index(9, 2)),
                                     QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell to row 9 and leaves the selected range at rows 5 to 9. A
    // selecting flag here would shrink the range to row 9, and the start and the end could no
    // longer be told apart.
    siatka->selectionModel()->setCurrentIndex(okno->model()->index(9, 2), QItemSelectionModel::NoUpdate);
    okno->MSFlexGrid1_SelChange();

    QWidget* w = okno.get();
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("Lbl1")), QStringLiteral("1:  1"));
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("lbl2")), QStringLiteral("2:  2"));
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("lbl3")), QStringLiteral("3:  3"));
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("lbl4")), QStringLiteral("4:  0"));
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("Lbl21")), QStringLiteral("2-1:  513"));
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("Lbl43")), QStringLiteral("4-3:  3"));
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("Label1")), QStringLiteral("197121"));
    // The same number with 8388608, which is 2 to the power 23, taken off: 197121 - 8388608 =
    // -8191487.
    EXPECT_EQ(TekstEtykiety(w, QStringLiteral("Label3")), QString::number(197121 - 8388608));
    EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEAddr"))->text(), QStringLiteral("5"));
    EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(0)"))->text(), QStringLiteral("0A"));
    EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(3)"))->text(), QStringLiteral("80"));

    Kontrolka<QCheckBox>(w, QStringLiteral("cbHexFormat"))->setChecked(false);
    // The handler is called again so that the boxes are filled anew in the chosen format: the
    // start cell's 0A becomes 10 and its FF becomes 255.
    okno->MSFlexGrid1_SelChange();
    EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(0)"))->text(), QStringLiteral("10"));
    EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(1)"))->text(), QStringLiteral("255"));
}

// First a whole write that succeeds, then one with a bad cell. The failure box must name the cell
// and must not be followed by a success box, even after a repeated write.
TEST_F(OknoFlashEE, ZapisDoModuluZepsutejKomorkiNazywaJaIUkrywaSukces)
{
    auto okno = Otworz();
    // Every cell's b1 is 0xA2: the echo of it must not count as a failure.
    for (std::size_t i = 1; i < stanPamieci.gObrazEE.size(); i += 4)
        stanPamieci.gObrazEE[i] = 0xA2;
    okno->Command4_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("TxtMsg_020"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, Tekst("TxtMsg_021"));
    EXPECT_EQ(modul->komorka(100)[1], 0xA2);

    komunikaty.komunikaty.clear();
    // Cell 700 of the simulated module now spoils what is written to it. The image gets known
    // bytes there, so that the module's cell can be compared with 0x10 afterwards.
    modul->usterki = {{RodzajUsterki::ZapisZepsuty, 700}};
    UstawKomorkeObrazu(stanPamieci.gObrazEE, 700, {0x10, 0x20, 0x30, 0x40});
    // The failure offers the write again: once yes, then no.
    komunikaty.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Nie};
    // Frames are counted from here, so the load and the first successful write stay out of the
    // sum.
    const auto ramkiPrzed = port.zapisy.size();
    okno->Command4_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    for (const auto& k : komunikaty.komunikaty) {
        EXPECT_EQ(k.ikona, vx::core::Ikona::Krytyczna);
        EXPECT_EQ(k.przyciski, vx::core::Przyciski::TakNie);
        EXPECT_TRUE(k.tekst.startsWith(Tekst("TxtMsg_019"))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.contains(Tekst("frmFla_009") + QStringLiteral(" 700\n"))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.contains(Tekst("frmFla_016") + QStringLiteral(" 700"))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.endsWith(Tekst("frmFla_023"))) << k.tekst.toStdString();
    }
    // Two whole writes, each with its read-back.
    EXPECT_GE(port.zapisy.size() - ramkiPrzed, 2 * 2 * 1024);
    EXPECT_NE(modul->komorka(700)[0], 0x10);
    // The busy flag and the disabled window must both be undone on the failure path as well, or
    // the user could start nothing more after a bad write.
    EXPECT_FALSE(vx::core::stan.gZajety);
    EXPECT_TRUE(okno->isEnabled());
}

// "Read, then save" in three stages: a whole reading makes a file, a broken one makes none, and
// the image left by the broken one is refused by later commands.
TEST_F(OknoFlashEE, OdczytZModuluZapisujePlikTylkoPoPelnymOdczycie)
{
    auto okno = Otworz();
    komunikaty.komunikaty.clear();
    okno->Command1_Click();
    const QString plik = SciezkaDanych(QStringLiteral("FlashEE_12345_SensIR_CO2.bin"));
    // The file is two bytes longer than the image: 1024 cells of 4 bytes make 4096, and the file
    // holds 4098. The comparison with the module therefore takes the first 4096 bytes.
    ASSERT_EQ(CzytajPlik(plik).size(), 4098);
    EXPECT_EQ(CzytajPlik(plik).left(4096), modul->obraz());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("_12345_SensIR_CO2")));
    // The good file has to go before the next stage, which expects no .bin file at all in the
    // folder; if it stayed, that check would fail.
    ASSERT_TRUE(QFile::remove(plik));

    // The link goes dead half-way: no file, and the mixed image is marked.
    int ramki = 0;
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        // The first 600 frames are answered and the 601st is the first to get nothing. A whole
        // reading takes more than 1024 frames, so the link breaks after part of the image has been
        // replaced.
        return ++ramki > 600 ? QByteArray() : analizator.odbierz(z, predkosc);
    });
    komunikaty.komunikaty.clear();
    okno->Command1_Click();
    EXPECT_TRUE(QDir(m_dane.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());
    EXPECT_FALSE(stanPamieci.gObrazEEWazny);
    // TxtMsg_017 is the text that reports a saved file, so it may not occur in any box of a
    // reading that was broken off.
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_FALSE(k.tekst.contains(Tekst("TxtMsg_017"))) << k.tekst.toStdString();

    // Neither the save nor the write takes the partial image.
    komunikaty.komunikaty.clear();
    // Both commands look at gObrazEEWazny's state left by the broken reading. Each refuses with
    // the same text, which gives two boxes in the order of the calls.
    okno->Command2_Click();
    okno->Command4_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("frmFla_013"));
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, Tekst("frmFla_013"));
}

// The analyzer went away (its port is gone): one box says the module does
// not answer and that the port would not open, not one box per exchange
// and a reading summary after them; nothing is read.
TEST_F(OknoFlashEE, OdczytGdyPortZniknalDajeJedenKomunikat)
{
    // The window is opened while the port still works, so there is a whole image in memory to
    // compare with later.
    auto okno = Otworz();
    const ObrazEE przed = stanPamieci.gObrazEE;
    // Closing alone would let the next exchange open the port again; with otwieralny false that
    // attempt fails too.
    port.zamknij();
    port.otwieralny = false;
    komunikaty.komunikaty.clear();
    okno->Command1_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(Tekst("TxtMsg_132"))) << komunikaty.komunikaty[0].tekst.toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(Tekst("TxtLink_005"))) << komunikaty.komunikaty[0].tekst.toStdString();
    // Here not one cell was read, so the image stays byte for byte as it was. That differs from a
    // link that dies half-way, where the image ends up mixed and is marked as not valid.
    EXPECT_EQ(stanPamieci.gObrazEE, przed);
    EXPECT_TRUE(okno->isEnabled());
}

TEST_F(OknoFlashEE, WczytanyPlikNieTrafiaDoPlikuModuluPoNieudanymOdczycie)
{
    // Read module 5 completely, then look at another module's file: the
    // mark still names slot 5, but the image is not module 5's.
    auto okno = Otworz();
    const QString obcy = SciezkaDanych(QStringLiteral("obcy.bin"));
    ASSERT_TRUE(ZapiszPlik(obcy, QByteArray(4098, '\x77')));
    // The file dialog is replaced by a function that returns the path at once. It captures the
    // path by reference, so the string must stay alive until the handler has run.
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString&, const QString&) { return obcy; };
    okno->Command3_Click();
    // A precondition of the test: the slot mark alone does not tell whose image is in memory. If
    // loading a file changed the mark, the rest would no longer check the case meant here.
    ASSERT_EQ(stanPamieci.gObrazEEAdres, 5);

    // "Read, then save" while module 5 does not answer: nothing may be saved
    // under module 5's name.
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        // Only frames that start with 0x0A and carry address 5 in the second byte go unanswered.
        // Others still reach the analyzer, so the link as a whole works and just the module is
        // silent. The size test guards the two byte accesses.
        const bool doModulu5 = z.size() >= 2 && quint8(z[0]) == 0x0A && quint8(z[1]) == 5;
        return doModulu5 ? QByteArray() : analizator.odbierz(z, predkosc);
    });
    komunikaty.komunikaty.clear();
    okno->Command1_Click();
    // A file here would hold 0x77 bytes from obcy.bin under the name of module 5, and a later
    // restore from it would put a foreign image into the module.
    EXPECT_FALSE(QFile::exists(SciezkaDanych(QStringLiteral("FlashEE_12345_SensIR_CO2.bin"))));
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_FALSE(k.tekst.contains(Tekst("TxtMsg_017"))) << k.tekst.toStdString();
}

// A file of 4000 bytes is shorter than the 4096 of an image and must leave the memory untouched;
// one of 4098 bytes is taken.
TEST_F(OknoFlashEE, KrotkiPlikOdrzuconyAPelnyWczytany)
{
    auto okno = Otworz();
    const ObrazEE przed = stanPamieci.gObrazEE;
    const QString krotki = SciezkaDanych(QStringLiteral("krotki.bin"));
    ASSERT_TRUE(ZapiszPlik(krotki, QByteArray(4000, '\x5A')));
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString&, const QString&) { return krotki; };
    okno->Command3_Click();
    EXPECT_EQ(stanPamieci.gObrazEE, przed);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(Tekst("frmFla_010")));

    const QString pelny = SciezkaDanych(QStringLiteral("pelny.bin"));
    ASSERT_TRUE(ZapiszPlik(pelny, QByteArray(4098, '\x5A')));
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString& proponowany, const QString&) {
        // Checked inside the dialog function because the proposed name is passed to the dialog and
        // is not kept anywhere the test could look afterwards.
        EXPECT_EQ(proponowany, SciezkaDanych(QStringLiteral("FlashEE.bin")));
        return pelny;
    };
    okno->Command3_Click();
    // The last byte of the image is cell 1023, byte 3: 1023 * 4 + 3 = 4095. The grid shows it in
    // column 2 + 3 = 5, so both lines check that the file was loaded to its very end.
    EXPECT_EQ(stanPamieci.gObrazEE[4095], 0x5A);
    EXPECT_EQ(okno->model()->data(okno->model()->index(1023, 5)).toString(), QStringLiteral("5A"));
    EXPECT_EQ(stanPamieci.gObrazEEAdres, 5); // a file load keeps the mark
}

// Writes one cell from the boxes, which are read as hexadecimal. The box left empty counts as 0
// and is shown as 00 once the cell has been written.
TEST_F(OknoFlashEE, ZapisJednejKomorkiZPol)
{
    auto okno = Otworz();
    QWidget* w = okno.get();
    Kontrolka<QLineEdit>(w, QStringLiteral("txtEEAddr"))->setText(QStringLiteral("5"));
    const char* bajty[] = {"01", "02", "03", ""};
    for (int i = 0; i < 4; ++i)
        Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(%1)").arg(i))->setText(QString::fromLatin1(bajty[i]));
    okno->btnSaveEE_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("txtFlashEE_009"));
    EXPECT_EQ(modul->komorka(5), (vx::sim::KomorkaEE{1, 2, 3, 0}));
    // Row 5, column 4 is the third byte of the cell: a confirmed write is carried over into the
    // image and the grid, not only into the module.
    EXPECT_EQ(okno->model()->data(okno->model()->index(5, 4)).toString(), QStringLiteral("03"));
    EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(3)"))->text(), QStringLiteral("00"));

    // 100 in hexadecimal is 256: refused before anything is sent.
    analizator.wyczyscHistorie();
    Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(2)"))->setText(QStringLiteral("100"));
    okno->btnSaveEE_Click();
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, Tekst("txtFlashEE_008"));
    EXPECT_TRUE(analizator.odebraneRamki().empty());
}

// A page write that got no proof (the analyzer gone, or silent) is never
// reported as written: one box says the page is not confirmed and why, with
// the link's counts; the typed bytes stay, and so do the module's.
TEST_F(OknoFlashEE, ZapisStronyBezOdpowiedziNieJestZapisany)
{
    // One failure per entry, both run through the same steps. portZniknal chooses how the link is
    // broken, and the two keys say which reason and which link count the box must then contain.
    struct Przypadek {
        const char* nazwa;
        bool portZniknal;
        const char* powod;  // key of the reason line
        const char* lacze;  // key of the link's count line
    };
    const Przypadek przypadki[] = {
        {"port gone", true, "txtFlashEE_012", "TxtLink_005"},
        {"analyzer silent", false, "txtFlashEE_013", "TxtLink_002"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The round before leaves the port closed or its responder silent, so the simulator is
        // connected and the port made openable again before the window loads.
        vx::test::PodlaczSymulatorWCzasie(port, analizator);
        port.otwieralny = true;
        auto okno = Otworz();
        QWidget* w = okno.get();
        const auto przed = modul->komorka(7);
        Kontrolka<QLineEdit>(w, QStringLiteral("txtEEAddr"))->setText(QStringLiteral("7"));
        const char* bajty[] = {"AA", "BB", "CC", "DD"};
        for (int i = 0; i < 4; ++i)
            Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(%1)").arg(i))->setText(QString::fromLatin1(bajty[i]));
        if (p.portZniknal) {
            // The link has to give up its open port first. Then the next exchange must open it
            // again, which fails and leads to the "port gone" reason.
            vx::link::BiezaceLacze().ZamknijPort();
            port.otwieralny = false;
        } else {
            // The port opens and takes the frames, but no answer comes back: the write may or may
            // not have arrived, so the box can speak only of a missing confirmation.
            port.ustawResponder([](const QByteArray&, int) { return QByteArray(); });
        }
        komunikaty.komunikaty.clear();
        okno->btnSaveEE_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
        const vx::core::Komunikat& k = komunikaty.komunikaty[0];
        EXPECT_TRUE(k.tekst.startsWith(Tekst("txtFlashEE_011"))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.contains(Tekst(QString::fromLatin1(p.powod)))) << k.tekst.toStdString();
        EXPECT_TRUE(k.tekst.contains(Tekst(QString::fromLatin1(p.lacze)))) << k.tekst.toStdString();
        EXPECT_FALSE(k.tekst.contains(QStringLiteral("was written"))) << k.tekst.toStdString();
        EXPECT_EQ(k.ikona, vx::core::Ikona::Krytyczna);
        // The typed bytes must survive the failure, so that the user can press Save again without
        // typing them once more.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(%1)").arg(i))->text(),
                      QString::fromLatin1(bajty[i]));
        EXPECT_EQ(modul->komorka(7), przed);
        EXPECT_TRUE(okno->isEnabled());
    }
    port.otwieralny = true;
}

// Save to module with a port that will not open: no frame goes out, so the
// one box says nothing was written (the port would not open), with the
// link's count, and offers no second write of a module left part old, part new.
TEST_F(OknoFlashEE, ZapisDoModuluGdyPortSieNieOtwieraMowiZeNicNieZapisano)
{
    auto okno = Otworz();
    const QByteArray przed = modul->obraz();
    // Makes the image differ from the module in cell 3, so that a write which did get through
    // would show in the final comparison of the module with przed.
    UstawKomorkeObrazu(stanPamieci.gObrazEE, 3, {0x10, 0x20, 0x30, 0x40});
    vx::link::BiezaceLacze().ZamknijPort();
    port.otwieralny = false;
    const auto ramkiPrzed = port.zapisy.size();
    komunikaty.komunikaty.clear();
    // Only one box is expected, yet two answers are ready: if the window did offer a second write,
    // the Yes would start it, and the counts below would show it.
    komunikaty.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Nie};
    okno->Command4_Click();
    EXPECT_EQ(port.zapisy.size(), ramkiPrzed);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    const vx::core::Komunikat& k = komunikaty.komunikaty[0];
    EXPECT_TRUE(k.tekst.startsWith(Tekst("frmFla_039"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(Tekst("frmFla_040"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(Tekst("TxtLink_005"))) << k.tekst.toStdString();
    EXPECT_FALSE(k.tekst.contains(Tekst("frmFla_023"))) << k.tekst.toStdString();
    EXPECT_FALSE(k.tekst.contains(Tekst("frmFla_009"))) << k.tekst.toStdString();
    // A plain OK box, unlike the Yes/No box after a partly failed write: with no frame sent the
    // module is unchanged, so there is nothing to repeat or repair.
    EXPECT_EQ(k.przyciski, vx::core::Przyciski::OK);
    EXPECT_EQ(k.ikona, vx::core::Ikona::Krytyczna);
    port.otwieralny = true;
    EXPECT_EQ(modul->obraz(), przed);
    EXPECT_FALSE(vx::core::stan.gZajety);
    EXPECT_TRUE(okno->isEnabled());
}

// --- backup and restore --------------------------------------------------------

namespace {

// Fixture for the backup window. The module sits in slot 5 but slot 0 is selected, so a backup of
// module 5 shows that the window goes by the row's number and not by the selection.
class OknoKopii : public vx::test::TestPamieci {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        modul = WstawModul(5, vx::test::ModulTestowy(20, 5, 42), false);
        okno.zaznaczony = 0;
    }
    std::unique_ptr<frmRestoreFactory> Otworz()
    {
        auto w = std::make_unique<frmRestoreFactory>();
        w->Form_Load();
        return w;
    }
    // The expected name is built from the row's three labels: the serial padded to eight digits,
    // then the description and the version with spaces turned into underscores, so "SensIR 2C CO2"
    // and " v.3.1" become SensIR_2C_CO2_v.3.1.
    QString PlikKopii() const { return SciezkaDanych(QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.3.1.bin")); }
    vx::sim::Modul* modul = nullptr;
};

} // namespace

// Follows one row from an empty folder to a paired file: what the labels show, which buttons
// appear, and which file is chosen for the restore after a refresh.
TEST_F(OknoKopii, WierszeKopiaJednegoModuluIParowanie)
{
    auto w = Otworz();
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label1(5)")), QStringLiteral("5. SensIR 2C CO2"));
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label2(5)")), QStringLiteral(" v.3.1"));
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label3(5)")), QStringLiteral("00000042"));
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label1(4)")), QStringLiteral("4. ---"));
    // The backup button appears on an occupied row and is hidden on an empty one. The restore
    // button stays hidden even on row 5 until a file is paired with it, which the backup below
    // does.
    EXPECT_FALSE(Kontrolka<QPushButton>(w.get(), QStringLiteral("Command2(5)"))->isHidden());
    EXPECT_TRUE(Kontrolka<QPushButton>(w.get(), QStringLiteral("Command2(4)"))->isHidden());
    EXPECT_TRUE(Kontrolka<QPushButton>(w.get(), QStringLiteral("Command4(5)"))->isHidden());
    // The empty data folder: the message of an empty list.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(Tekst("frmRestoreFact_009")));

    komunikaty.komunikaty.clear();
    w->Command2_Click(5);
    ASSERT_EQ(CzytajPlik(PlikKopii()).size(), 4098);
    EXPECT_EQ(CzytajPlik(PlikKopii()).left(4096), modul->obraz());
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label7(5)")), QFileInfo(PlikKopii()).fileName());
    EXPECT_FALSE(Kontrolka<QPushButton>(w.get(), QStringLiteral("Command4(5)"))->isHidden());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("TxtMsg_017") + QLatin1Char(' ') + PlikKopii());
    // The editor's image was not the buffer.
    EXPECT_FALSE(stanPamieci.gObrazEEWazny);
    // The backup reads into a buffer of its own. If it used the editor's image, this byte would
    // hold the module's data, and the editor could later show or save an image it never read.
    EXPECT_EQ(stanPamieci.gObrazEE[12], 0xFF);

    // Two backups of the module and one that starts with the serial: the last
    // pairing file listed wins.
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych(QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.9.9.bin")), "x"));
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych(QStringLiteral("00000042_SensIR_2C_CO2_zzz.bin")), "x"));
    w->Command5_Click();
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label7(5)")),
              QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.9.9.bin"));
    // The label shows the bare name while the row keeps the full path, which is what the restore
    // will open.
    EXPECT_EQ(w->wiersz(5).plikPrzywracania,
              m_dane.path() + QStringLiteral("/FlashEE_00000042_SensIR_2C_CO2_v.9.9.bin"));
}

// When the backup's file already exists, the answer No leads to a save dialog instead of an
// overwrite. The old file must stay as it was whatever the dialog returns.
TEST_F(OknoKopii, IstniejacyPlikINowaNazwa)
{
    auto w = Otworz();
    ASSERT_TRUE(ZapiszPlik(PlikKopii(), "stary"));
    const QString nowa = SciezkaDanych(QStringLiteral("moja_kopia.bin"));
    komunikaty.odpowiedzi = {Odpowiedz::Nie};
    vx::core::Dialogi().zapisz = [&](QWidget*, const QString&, const QString&, const QString&) { return nowa; };
    w->Command2_Click(5);
    EXPECT_EQ(CzytajPlik(PlikKopii()), QByteArray("stary"));
    EXPECT_EQ(CzytajPlik(nowa).left(4096), modul->obraz());
    // The row is paired with the name the user chose, although that name carries no serial and a
    // search of the folder would not tie it to the module.
    EXPECT_EQ(w->wiersz(5).plikPrzywracania, nowa);

    // Cancelled: nothing written.
    QFile::remove(nowa);
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {Odpowiedz::Nie};
    // An empty path is what a Qt file dialog returns when the user cancels it.
    vx::core::Dialogi().zapisz = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    w->Command2_Click(5);
    EXPECT_FALSE(QFile::exists(nowa));
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, Tekst("frmRestoreFact_004"));
}

// The module stops answering at cell 300 during the backup of all modules. The cells read so far
// must not end up in a file, since a partial image would look like a usable backup.
TEST_F(OknoKopii, KopiaPrzerwanaNieZostawiaPliku)
{
    auto w = Otworz();
    modul->usterki = {{RodzajUsterki::Cisza, 300}};
    komunikaty.komunikaty.clear();
    w->Command1_Click();
    EXPECT_FALSE(QFile::exists(PlikKopii()));
    // One report at the end: no module saved, this one named with where its read stopped.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const auto& k = komunikaty.komunikaty.last();
    EXPECT_TRUE(k.tekst.startsWith(Tekst("frmRestoreFact_023"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(QStringLiteral("5. ") + w->wiersz(5).opis + QStringLiteral(": ")
                                 + Tekst("frmFla_022") + QStringLiteral(" 300")))
        << k.tekst.toStdString();
    EXPECT_EQ(k.ikona, vx::core::Ikona::Krytyczna);
    // The backup must leave gWymuszonyAdres at 255 even when it ends in a failure; a value left
    // over from the run would affect the exchanges that follow.
    EXPECT_EQ(vx::link::stan.gWymuszonyAdres, 255);
}

// Three restores in a row: a short file is refused, a whole image is written and confirmed, and
// the answer No sends nothing.
TEST_F(OknoKopii, PrzywracanieKrotkiegoPlikuOdrzuconeAPelnegoZweryfikowane)
{
    auto w = Otworz();
    const QString krotki = SciezkaDanych(QStringLiteral("krotki.bin"));
    ASSERT_TRUE(ZapiszPlik(krotki, QByteArray(4000, '\x11')));
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString&, const QString&) { return krotki; };
    w->Command6_Click(5);
    // Choosing a file does not check its length: the short one is accepted into the row, and the
    // refusal comes with the restore itself.
    EXPECT_EQ(w->wiersz(5).plikPrzywracania, krotki);
    analizator.wyczyscHistorie();
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {Odpowiedz::Tak};
    w->Command4_Click(5);
    // Code 19 is the command that writes a cell, as 17 reads one. The boxes are the question and
    // then the refusal, so even after a Yes not one cell may be touched.
    EXPECT_EQ(RozkazyOKodzie(analizator, 19), 0);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.startsWith(Tekst("frmRestoreFact_022")));

    // A whole image whose cells all have b1 = 0xA2 goes in and is confirmed.
    ObrazEE obraz{};
    for (std::size_t i = 0; i < obraz.size(); ++i)
        obraz[i] = (i % 4 == 1) ? 0xA2 : quint8(i * 13);
    const QString pelny = SciezkaDanych(QStringLiteral("pelny.bin"));
    ASSERT_TRUE(ZapiszPlikObrazuEE(pelny, obraz));
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString&, const QString&) { return pelny; };
    w->Command6_Click(5);
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {Odpowiedz::Tak};
    w->Command4_Click(5);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, Tekst("TxtMsg_020"));
    EXPECT_EQ(modul->obraz(), CzytajPlik(pelny).left(4096));
    EXPECT_FALSE(vx::core::stan.gZajety);

    // Answered No: nothing sent.
    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {Odpowiedz::Nie};
    w->Command4_Click(5);
    EXPECT_TRUE(analizator.odebraneRamki().empty());
}

// The restore of a backup with a port that will not open: its question,
// then one box saying nothing was written, with the link's count.
TEST_F(OknoKopii, PrzywracanieGdyPortSieNieOtwieraMowiZeNicNieZapisano)
{
    auto w = Otworz();
    ObrazEE obraz{};
    for (std::size_t i = 0; i < obraz.size(); ++i)
        obraz[i] = quint8(i * 7);
    const QString pelny = SciezkaDanych(QStringLiteral("pelny.bin"));
    ASSERT_TRUE(ZapiszPlikObrazuEE(pelny, obraz));
    vx::core::Dialogi().otworz = [&](QWidget*, const QString&, const QString&, const QString&) { return pelny; };
    w->Command6_Click(5);
    // The module's bytes are taken just before the port is closed, and compared at the end to show
    // that the refused restore left them alone.
    const QByteArray przed = modul->obraz();
    vx::link::BiezaceLacze().ZamknijPort();
    port.otwieralny = false;
    const auto ramkiPrzed = port.zapisy.size();
    komunikaty.komunikaty.clear();
    // The first answer is for the question and the second for the expected box. The last one is
    // spare: a further question would be turned down, and the box count would then show it.
    komunikaty.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::OK, Odpowiedz::Nie};
    w->Command4_Click(5);
    EXPECT_EQ(port.zapisy.size(), ramkiPrzed);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    const vx::core::Komunikat& k = komunikaty.komunikaty[1];
    EXPECT_TRUE(k.tekst.startsWith(Tekst("frmFla_039"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(Tekst("frmFla_040"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(Tekst("TxtLink_005"))) << k.tekst.toStdString();
    EXPECT_FALSE(k.tekst.contains(Tekst("frmFla_023"))) << k.tekst.toStdString();
    EXPECT_EQ(k.przyciski, vx::core::Przyciski::OK);
    port.otwieralny = true;
    EXPECT_EQ(modul->obraz(), przed);
    EXPECT_FALSE(vx::core::stan.gZajety);
}

// Chooses another folder through the chooser window. The handler returns while the chooser is
// still open, so the test can fetch it, type a path and confirm it as a user would.
TEST_F(OknoKopii, WyborFolderuPrzezOknoWyboru)
{
    auto w = Otworz();
    QTemporaryDir inny;
    // The file's version, v.1.0, is not the module's v.3.1. It is paired all the same, so a
    // different version does not keep a backup from being offered.
    ASSERT_TRUE(ZapiszPlik(inny.filePath(QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.1.0.bin")), "x"));
    w->Command3_Click();
    vx::core::frmDirSelect* wybor = vx::core::frmDirSelect::Zaladowana();
    ASSERT_NE(wybor, nullptr);
    wybor->Text1()->setText(inny.path());
    wybor->Command1_Click();
    EXPECT_EQ(Kontrolka<QLineEdit>(w.get(), QStringLiteral("Text1"))->text(), QDir::toNativeSeparators(inny.path()));
    // The list follows the chosen folder at the next refresh.
    w->Command5_Click();
    EXPECT_EQ(TekstEtykiety(w.get(), QStringLiteral("Label7(5)")),
        QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.1.0.bin"));
    w.reset();
    // While the chooser is in use this global refers to the window that opened it. It must be null
    // once that window is destroyed, or later code would follow a pointer to a deleted object.
    EXPECT_EQ(vx::core::stan.gFormaWywolujaca, nullptr);
}

// The folder path is saved when the window closes, just as it was typed: the path used here does
// not exist and is still expected in the settings file.
TEST_F(OknoKopii, ZamkniecieZapisujeKatalog)
{
    auto w = Otworz();
    EXPECT_EQ(Kontrolka<QLineEdit>(w.get(), QStringLiteral("Text1"))->text(), m_dane.path());
    Kontrolka<QLineEdit>(w.get(), QStringLiteral("Text1"))->setText(QStringLiteral("/nie/ma/takiego"));
    w->close();
    // The settings are read back through a separate reader with the file, section and key set by
    // hand, so the check covers what was really stored and not what the window remembers.
    vx::core::INIfiles ini;
    ini.Path = vx::core::PlikUstawien();
    ini.Section = QStringLiteral("restore");
    ini.Key = QStringLiteral("DirPath");
    EXPECT_EQ(ini.Value(), QStringLiteral("/nie/ma/takiego"));
}

// --- memory dump ------------------------------------------------------------

namespace {

// Fixture for the dump: memory type 27 gets 300 bytes, each equal to the low byte of its address.
// An expected cell is then simply start address plus offset, written in hexadecimal.
class OknoZrzutu : public vx::test::TestPamieci {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        QByteArray bank;
        for (int i = 0; i < 300; ++i)
            bank.append(char(i));
        analizator.cpu.zapisz(27, 0, bank);
        okno.zaznaczony = 0;
    }
};

// Copies a block given by two opposite corners in any order, with rows and columns counted from 1
// as in tekstKomorki. The table counts from 0, hence the - 1 on each coordinate.
QString Schowek(frmRaportROM& w, int w1, int k1, int w2, int k2)
{
    QTableWidget* s = w.MSFlexGrid1();
    s->clearSelection();
    // The current cell is set before the range, because setting it also changes the selection;
    // done afterwards it would replace the block with that single cell.
    s->setCurrentCell(w1 - 1, k1 - 1);
    s->setRangeSelected(QTableWidgetSelectionRange(std::min(w1, w2) - 1, std::min(k1, k2) - 1, std::max(w1, w2) - 1,
                                                    std::max(k1, k2) - 1),
                        true);
    w.Command4_Click();
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Before a reading the grid has 16 columns, and its headers give offsets: row 7 is "B 112", which
// is 7 * 16. After it the columns follow the chosen number, with rows numbered from 0 and columns
// from 1.
TEST_F(OknoZrzutu, SiatkaISchowekDla8I5Kolumn)
{
    frmRaportROM w;
    EXPECT_EQ(w.MSFlexGrid1()->columnCount(), 16);
    EXPECT_EQ(w.MSFlexGrid1()->horizontalHeaderItem(15)->text(), QStringLiteral("B 15"));
    EXPECT_EQ(w.MSFlexGrid1()->verticalHeaderItem(7)->text(), QStringLiteral("B 112"));
    // The start address is decimal: 16 is 0x10, so the first cell shows 10 and the second row, 8
    // bytes on, begins with 18.
    Kontrolka<QLineEdit>(&w, QStringLiteral("TxtBlockNo"))->setText(QStringLiteral("16"));

    w.cmdRead_Click();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    ASSERT_EQ(w.wierszeDanych(), 16);
    ASSERT_EQ(w.kolumnyDanych(), 8);
    EXPECT_EQ(w.MSFlexGrid1()->verticalHeaderItem(15)->text(), QStringLiteral("R 15"));
    EXPECT_EQ(w.MSFlexGrid1()->horizontalHeaderItem(7)->text(), QStringLiteral("C 8"));
    EXPECT_EQ(w.tekstKomorki(1, 1), QStringLiteral("10"));
    EXPECT_EQ(w.tekstKomorki(16, 8), QStringLiteral("8F")); // start + 127
    EXPECT_EQ(Schowek(w, 1, 1, 2, 2), QStringLiteral("10\t11\t\r\n18\t19\t\r\n"));
    // The block is given from its lower right corner, yet the copy runs from the upper left: row
    // 15, column 7 is offset 14 * 8 + 6 = 118, and 16 + 118 = 134 = 0x86. A tab follows each
    // value, the last in a row too, before the line end.
    EXPECT_EQ(Schowek(w, 16, 8, 15, 7), QStringLiteral("86\t87\t\r\n8E\t8F\t\r\n"));

    Kontrolka<QLineEdit>(&w, QStringLiteral("Text1"))->setText(QStringLiteral("5"));
    w.cmdRead_Click();
    // With 5 columns, 128 bytes fill 25 whole rows and the remaining 3 bytes are not shown. The
    // last cell is offset 124: 16 + 124 = 140 = 0x8C.
    ASSERT_EQ(w.wierszeDanych(), 25);
    ASSERT_EQ(w.kolumnyDanych(), 5);
    EXPECT_EQ(w.MSFlexGrid1()->verticalHeaderItem(24)->text(), QStringLiteral("R 24"));
    EXPECT_EQ(w.tekstKomorki(25, 5), QStringLiteral("8C")); // byte 125 of the run
    EXPECT_EQ(Schowek(w, 2, 4, 3, 5), QStringLiteral("18\t19\t\r\n1D\t1E\t\r\n"));
}

// Bad input is refused before anything is sent, and the grid keeps its shape and texts. The
// exception is a memory type that is not a number, which is replaced by 27.
TEST_F(OknoZrzutu, ZleWejscieOdrzuconePrzedOdczytem)
{
    frmRaportROM w;
    const char* kolumny[] = {"0", "256", "x"};
    for (const char* k : kolumny) {
        Kontrolka<QLineEdit>(&w, QStringLiteral("Text1"))->setText(QString::fromLatin1(k));
        komunikaty.komunikaty.clear();
        w.cmdRead_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << k;
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(QStringLiteral("Number of columns"))) << k;
    }
    // The column number is made valid again first, or its refusal would come up instead. From
    // 65500 just 36 bytes remain before 65536, too few for a run of 128.
    Kontrolka<QLineEdit>(&w, QStringLiteral("Text1"))->setText(QStringLiteral("8"));
    Kontrolka<QLineEdit>(&w, QStringLiteral("TxtBlockNo"))->setText(QStringLiteral("65500"));
    w.cmdRead_Click();
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(QStringLiteral("Start Address")));
    EXPECT_TRUE(port.zapisy.isEmpty());
    EXPECT_EQ(w.kolumnyDanych(), 16); // the grid as it was

    // Nothing selected: refused, nothing sent.
    okno.zaznaczony = -1;
    Kontrolka<QLineEdit>(&w, QStringLiteral("TxtBlockNo"))->setText(QStringLiteral("0"));
    w.cmdRead_Click();
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, QStringLiteral("No module is selected."));
    EXPECT_TRUE(port.zapisy.isEmpty());
    okno.zaznaczony = 0;

    // A memory type that is no number becomes 27 and the read goes on.
    Kontrolka<QLineEdit>(&w, QStringLiteral("TxtBlockNo"))->setText(QStringLiteral("0"));
    Kontrolka<QLineEdit>(&w, QStringLiteral("MemTypeTxt"))->setText(QStringLiteral("abc"));
    w.cmdRead_Click();
    EXPECT_EQ(Kontrolka<QLineEdit>(&w, QStringLiteral("MemTypeTxt"))->text(), QStringLiteral("27"));
    EXPECT_EQ(w.tekstKomorki(1, 2), QStringLiteral("01"));

    // A bank that does not answer: the message, and the cells keep their texts.
    UzyjTiku(1);
    // With the bank gone from the simulated memory, reads of type 27 get no answer. The cells
    // still show the dump made just before, so a failed reading must not wipe them.
    analizator.cpu.banki.erase(27);
    komunikaty.komunikaty.clear();
    w.cmdRead_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(QStringLiteral("Błąd odczytu pamięci!")));
    // The dump ends at the first read without an answer.
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.contains(Tekst("TxtLink_002") + QStringLiteral(" 1")));
    EXPECT_EQ(w.tekstKomorki(1, 2), QStringLiteral("01"));
}

// The window's refusals speak the program's language; its captions are the
// system's own and stay.
TEST_F(OknoZrzutu, OdmowyWJezykuProgramu)
{
    // The language is loaded before the table below is built, because the expected texts are
    // fetched and filled in at that moment and would otherwise be in the earlier language.
    ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("pl")));
    frmRaportROM w;
    struct Przypadek {
        const char* pole;
        const char* tekst;
        QString oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"Text1", "0", Tekst("frmRRom_004").arg(kMaksKolumnZrzutu)},
        {"TxtBlockNo", "x", Tekst("frmRRom_002").arg(kMaksAdresStartowy)},
        {"MemTypeTxt", "300", Tekst("frmRRom_003")},
    };
    for (const Przypadek& p : przypadki) {
        // Each case gets a new window, so its other fields hold their starting values and the
        // refusal can come only from the field under test.
        frmRaportROM d;
        Kontrolka<QLineEdit>(&d, QLatin1String(p.pole))->setText(QLatin1String(p.tekst));
        komunikaty.komunikaty.clear();
        d.cmdRead_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.pole;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, p.oczekiwany) << p.pole;
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("liczba całkowita"))) << p.pole;
    }
    okno.zaznaczony = -1;
    komunikaty.komunikaty.clear();
    w.cmdRead_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Nie wybrano modułu."));
    EXPECT_TRUE(port.zapisy.isEmpty());
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdRead"))->text(), QStringLiteral("Czytaj"));
    okno.zaznaczony = 0;
}

// Selecting a cell puts an edit box over it; Enter takes the text into the grid. The number of
// port writes is compared at the end to show that editing never reaches the module.
TEST_F(OknoZrzutu, EdycjaWMiejscuZmieniaTylkoSiatke)
{
    frmRaportROM w;
    w.cmdRead_Click();
    const int zapisy = port.zapisy.size();
    // The table's cell (0, 1) is tekstKomorki(1, 2). With the bytes equal to their addresses it
    // shows 01, which the edit box must take over.
    w.MSFlexGrid1()->setCurrentCell(0, 1);
    EXPECT_FALSE(w.txtEdit()->isHidden());
    EXPECT_EQ(w.txtEdit()->text(), QStringLiteral("01"));
    w.txtEdit()->setText(QStringLiteral("AB"));
    w.txtEdit_Enter();
    EXPECT_EQ(w.tekstKomorki(1, 2), QStringLiteral("AB"));
    EXPECT_TRUE(w.txtEdit()->isHidden());

    // An edit not confirmed is lost when another cell is selected.
    w.MSFlexGrid1()->setCurrentCell(0, 2);
    w.txtEdit()->setText(QStringLiteral("CD"));
    w.MSFlexGrid1()->setCurrentCell(0, 3);
    EXPECT_EQ(w.tekstKomorki(1, 3), QStringLiteral("02"));
    EXPECT_EQ(port.zapisy.size(), zapisy);
}

// A page write whose frame is lost once (the module keeps FF FF FF FF, as
// an erased cell does): what the technician typed stays in the boxes, the
// box names only bytes really read, the grid keeps the image's bytes, and the
// next Save writes the typed bytes.
TEST_F(OknoFlashEE, UtraconyZapisStronyZostawiaWpisaneBajty)
{
    vx::test::PodlaczSymulatorWCzasie(port, analizator);
    auto okno = Otworz();
    QWidget* w = okno.get();
    // The module is changed after the image was read, so the image still holds the earlier bytes.
    // This keeps apart the three sets of values the test compares: typed, in the image and in the
    // module.
    modul->ustawKomorke(11, vx::sim::KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
    const ObrazEE obrazPrzed = stanPamieci.gObrazEE;
    const QString wSiatce = okno->model()->data(okno->model()->index(11, 2)).toString();
    Kontrolka<QLineEdit>(w, QStringLiteral("txtEEAddr"))->setText(QStringLiteral("11"));
    const char* bajty[] = {"12", "34", "56", "78"};
    for (int i = 0; i < 4; ++i)
        Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(%1)").arg(i))->setText(QString::fromLatin1(bajty[i]));

    struct Przypadek {
        const char* nazwa;
        // The faults of one case. Going by the case names, the entry ending in 19 loses the write
        // and the one ending in 17 the read-backs, the same codes that RozkazyOKodzie counts.
        std::vector<vx::sim::Usterka> usterki;
        const char* poczatek; // the box's first words
        const char* bajtyWPudelku; // the bytes it names (none when nothing was read)
    };
    const Przypadek przypadki[] = {
        {"write lost, read back", {{RodzajUsterki::Cisza, 11, 1, 3, 0, 19}}, "txtFlashEE_010", " FF FF FF FF"},
        {"write and both read-backs lost",
         {{RodzajUsterki::Cisza, 11, 1, 3, 0, 19}, {RodzajUsterki::Cisza, 11, 2, 3, 0, 17}},
         "txtFlashEE_011", nullptr},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The assignment replaces the faults of the previous case, so one already used up cannot
        // change this round.
        modul->usterki = p.usterki;
        komunikaty.komunikaty.clear();
        // Goes through the button and not the handler, so the connection is tested as well. A
        // click on a disabled button does nothing, and the box count below would then fail.
        Kontrolka<QPushButton>(w, QStringLiteral("btnSaveEE"))->click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
        const QString tekst = komunikaty.komunikaty[0].tekst;
        EXPECT_TRUE(tekst.startsWith(Tekst(QString::fromLatin1(p.poczatek)))) << tekst.toStdString();
        // With a successful read-back the box ends in the four bytes the module really holds. When
        // nothing was read back there is nothing to quote, and FF must not appear as if it had
        // been read.
        if (p.bajtyWPudelku)
            EXPECT_TRUE(tekst.endsWith(QString::fromLatin1(p.bajtyWPudelku))) << tekst.toStdString();
        else
            EXPECT_FALSE(tekst.contains(QStringLiteral("FF"))) << tekst.toStdString();
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, vx::core::Ikona::Krytyczna);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Kontrolka<QLineEdit>(w, QStringLiteral("txtEEData(%1)").arg(i))->text(),
                      QString::fromLatin1(bajty[i]));
        // The image and the grid follow confirmed writes, so after a lost one they keep neither
        // the typed bytes nor the FF bytes found in the module.
        EXPECT_EQ(stanPamieci.gObrazEE, obrazPrzed);
        EXPECT_EQ(okno->model()->data(okno->model()->index(11, 2)).toString(), wSiatce);
        EXPECT_EQ(modul->komorka(11), (vx::sim::KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF}));
    }

    // Save again on a sound line: the typed bytes go in.
    modul->usterki.clear();
    komunikaty.komunikaty.clear();
    // The boxes are not filled in again before this click, so the 12 34 56 78 that reaches the
    // module can come only from what stayed in them through both failures.
    Kontrolka<QPushButton>(w, QStringLiteral("btnSaveEE"))->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("txtFlashEE_009"));
    EXPECT_EQ(modul->komorka(11), (vx::sim::KomorkaEE{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(okno->model()->data(okno->model()->index(11, 2)).toString(), QStringLiteral("12"));
}
