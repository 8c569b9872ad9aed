// The live results window against the simulated analyzer, and the main
// window's results command that opens it.

#include "../link/analizator_fixture.h"
#include "../mainwindow/okno_fixture.h"
#include "core/inifile.h"
#include "core/ui/filedialogs.h"
#include "core/ui/fonts.h"
#include "link/connect.h"
#include "mainwindow/ui/openers.h"
#include "results/resultpage.h"
#include "results/state.h"
#include "results/ui/resultswindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace vx::results {
namespace {

// Fixture with a connected simulator and the window's two service callbacks logged in picture2 and
// picture4. Each test opens the window itself with Otworz, after it has prepared settings and
// files.
class OknoWynikow : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        Resetuj();
        UstawUslugiOknaWynikow({[this](bool w) { picture2.append(w); }, [this](bool w) { picture4.append(w); }});
        // Each entry is a quantity number, a raw value and a decimals code, so {0, 205, 1} is an
        // O2 of 20.5. They are set before a window opens because its combos offer what the
        // analyzer has values for.
        analizator.cpu.wielkosci = {{0, 205, 1}, {1, 1200, 2}, {3, 10, 0}, {4, 57, 0},
                                    {42, 1500, 1}, {54, 30, 1}};
        analizator.cpu.zbudujStronyWynikow();
        link::Polacz();
        ASSERT_FALSE(link::stan.gOffLine);
        Zaznacz(0);
    }
    void TearDown() override
    {
        // The window goes first, while the callbacks it may call still exist. The empty services
        // then replace lambdas that hold this fixture's pointer and would dangle after the test.
        forma.reset();
        UstawUslugiOknaWynikow({});
        Resetuj();
        TestAnalizatora::TearDown();
    }
    void Otworz()
    {
        // An interval of 60000 ms keeps the window's own timer from firing within a test, so each
        // refresh is an explicit call of Timer1_Timer and can be counted.
        forma = std::make_unique<frmResults>(nullptr, 60000);
        forma->Form_Load();
        forma->show();
    }
    template <typename T>
    T* Kontrolka(const QString& nazwa) const
    {
        // The lookup goes by object name and type, for example "Combo1(3)" as a QComboBox. A wrong
        // name or type gives null, and forma must already be open.
        return forma->findChild<T*>(nazwa);
    }
    QComboBox* Combo1(int k) const { return Kontrolka<QComboBox>(QStringLiteral("Combo1(%1)").arg(k)); }
    QLabel* Label2(int k) const { return Kontrolka<QLabel>(QStringLiteral("Label2(%1)").arg(k)); }
    QCheckBox* Check1(int k) const { return Kontrolka<QCheckBox>(QStringLiteral("Check1(%1)").arg(k)); }
    // Here q is the quantity number kept as item data, not the position in the list. A quantity
    // that is not offered gives index -1, which clears the selection instead of choosing a row.
    void Wybierz(int k, int q) const { Combo1(k)->setCurrentIndex(Combo1(k)->findData(q)); }
    QString Plik() const { return SciezkaDanych(QStringLiteral("wyniki.csv")); }
    void UstawPlik() const
    {
        // The path goes into the settings file, where the window finds it while loading. Call this
        // before Otworz, and after any removal of that file.
        core::INIfiles ini;
        ini.Path = core::PlikUstawien();
        ini.Section = QStringLiteral("Results");
        ini.Key = QStringLiteral("SaveFile");
        ini.SetValue(Plik());
    }
    static bool ZapisDoAnalizatora(const QByteArray& r)
    {
        // A frame that starts with 0x0A is carried through the CPU to a module and has its order
        // code in the third byte; other frames start with the code. So 10, 2, 19 counts as a
        // write, while 1, 0, 0 is a page read and does not.
        const int kod = quint8(r[0]) == 0x0A ? quint8(r[2]) : quint8(r[0]);
        return quint8(r[0]) == 0x0A ? (kod == 16 || kod == 18 || kod == 19 || kod == 5 || kod == 6)
                                    : (kod == 4 || kod == 5 || kod == 7);
    }

    std::unique_ptr<frmResults> forma;
    // One refresh appends true and then false to picture2. The last entry of picture4 tells
    // whether recording is on.
    QList<bool> picture2;
    QList<bool> picture4;
};

TEST_F(OknoWynikow, OdswiezenieWypelniaWierszeIKodyZeStronyDrugiej)
{
    Otworz();
    EXPECT_EQ(forma->objectName(), QStringLiteral("frmResults"));
    EXPECT_EQ(forma->windowTitle(), core::Tekst("Txt_Results_001"));
    EXPECT_TRUE(forma->Timer1().isActive());
    EXPECT_EQ(forma->Timer1().interval(), 60000);
    EXPECT_EQ(Combo1(0)->itemText(0), QStringLiteral("-free-"));
    EXPECT_EQ(Combo1(0)->itemData(0).toInt(), 255);
    EXPECT_EQ(Combo1(0)->currentIndex(), 0); // stored 255: "-free-"
    EXPECT_EQ(Combo1(0)->itemText(1), QStringLiteral("O2 [%]"));
    EXPECT_GE(Combo1(0)->findText(QStringLiteral("Lambda [-]")), 0);
    EXPECT_EQ(Kontrolka<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("Stored records:"));
    EXPECT_EQ(Kontrolka<QLabel>(QStringLiteral("Label7"))->text(), QStringLiteral(" [s]"));
    EXPECT_EQ(Label2(0)->font().family(), core::RodzinaCzcionki(QStringLiteral("digital-7")));
    EXPECT_TRUE(Label2(0)->font().bold());

    // Row 4 is left at "-free-" on purpose, so that its label can be compared with the "err" of a
    // chosen quantity that has no value.
    Wybierz(0, 0);
    Wybierz(1, 1);
    Wybierz(2, 3);
    Wybierz(3, 4);
    Wybierz(5, 42);
    // Index 2 is the place in the vector set up above, which holds quantity 3, not quantity 2.
    analizator.cpu.wielkosci[2].wartosc.reset(); // CO: no value any more
    forma->Timer1_Timer();
    EXPECT_EQ(Label2(0)->text().left(3), QStringLiteral("20."));       // 205 ± 2, one decimal from page 2
    EXPECT_EQ(Label2(1)->text().left(3), QStringLiteral("12."));       // 1200 ± 2 / 100
    // Five characters, as in 12.00, prove that the two decimals of code 2 were applied.
    EXPECT_EQ(Label2(1)->text().size(), 5);
    EXPECT_EQ(Label2(2)->text(), QStringLiteral("err"));
    EXPECT_EQ(Label2(4)->text(), QStringLiteral("---"));
    EXPECT_EQ(Label2(5)->text().left(3), QStringLiteral("150")); // the list's code (0) stays above 9
    EXPECT_EQ(Label2(5)->text().size(), 4);
    // The list starts with code 0 for quantities that no board describes, so these codes 1 and 2
    // were taken over from page 2 by the refresh.
    EXPECT_EQ(stan.lista.DP(0), 1);
    EXPECT_EQ(stan.lista.DP(1), 2);
    EXPECT_EQ(picture2, (QList<bool>{true, false}));
    EXPECT_EQ(picture4, (QList<bool>{false}));
    EXPECT_EQ(forma->WysokoscTwipy(), kWysokoscBezZapisu);
    // The values move: a second refresh shows another O2.
    const QString przed = Label2(0)->text();
    forma->Timer1_Timer();
    EXPECT_NE(Label2(0)->text(), przed);

    // Showing results must not change the analyzer, so no frame may carry a write order, whether
    // to the CPU or through it to a module.
    for (const auto& r : RamkiAnalizatora())
        EXPECT_FALSE(ZapisDoAnalizatora(r)) << r.toHex().constData();
}

TEST_F(OknoWynikow, ZapisBlokamiCoNtyOdczytINowyNaglowekPoZmianie)
{
    for (const bool srednik : {true, false}) {
        // UstawPlik writes into this same file, so the removal has to come first or the path would
        // be lost. The results file goes too, since records are appended and the line count below
        // starts from nothing.
        QFile::remove(core::PlikUstawien());
        UstawPlik();
        QFile::remove(Plik());
        Otworz();
        Kontrolka<QCheckBox>(QStringLiteral("CheckSrednik"))->setChecked(srednik);
        Kontrolka<QComboBox>(QStringLiteral("Combo2"))->setCurrentIndex(1); // every 2nd
        Wybierz(0, 3);
        // Without a value the CO column reads "err" in every record, which gives the file a fixed
        // text to compare in place of a moving number.
        analizator.cpu.wielkosci[2].wartosc.reset();
        Check1(0)->setChecked(true);
        Kontrolka<QCheckBox>(QStringLiteral("chkStoreAll"))->setChecked(true);
        // Four ticks with every second one stored make two records.
        for (int i = 0; i < 4; ++i)
            forma->Timer1_Timer();
        EXPECT_EQ(forma->WysokoscTwipy(), kWysokoscZZapisem);
        EXPECT_EQ(stan.zapis.LiczbaZapisow, 2);
        EXPECT_EQ(Kontrolka<QLineEdit>(QStringLiteral("TxtIloscRekordow"))->text(), QStringLiteral("2"));
        EXPECT_EQ(Kontrolka<QLabel>(QStringLiteral("Label1"))->text(), Plik());
        // Another row ticked: a new block.
        Check1(1)->setChecked(true);
        // Two more ticks add one record, under a new header because the set of columns has
        // changed. Row 1 is still "-free-", so it brings that heading and the value "---".
        forma->Timer1_Timer();
        forma->Timer1_Timer();
        const QStringList linie = QString::fromUtf8(test::CzytajPlik(Plik())).split(QStringLiteral("\r\n"));
        const QString sep = srednik ? QStringLiteral(";") : QStringLiteral(",");
        // Eight parts: an empty line, a header and two records, then an empty line, a header and
        // one record, and last the empty string after the final line end.
        ASSERT_EQ(linie.size(), 8) << linie.join('|').toStdString();
        EXPECT_EQ(linie[0], QString());
        EXPECT_EQ(linie[1], "\"CO [ppm]\"" + sep + "\"Time\"");
        EXPECT_TRUE(linie[2].startsWith("\"err\"" + sep + "\""));
        EXPECT_TRUE(linie[3].startsWith("\"err\"" + sep + "\""));
        EXPECT_EQ(linie[4], QString());
        EXPECT_EQ(linie[5], "\"CO [ppm]\"" + sep + "\"-free-\"" + sep + "\"Time\"");
        EXPECT_TRUE(linie[6].startsWith("\"err\"" + sep + "\"---\"" + sep + "\""));
        EXPECT_EQ(picture4.last(), true);
        // Recording off: the count goes to 0, the window shrinks.
        Kontrolka<QCheckBox>(QStringLiteral("chkStoreAll"))->setChecked(false);
        forma->Timer1_Timer();
        EXPECT_EQ(stan.zapis.LiczbaZapisow, 0);
        EXPECT_EQ(forma->WysokoscTwipy(), kWysokoscBezZapisu);
        forma.reset();
        Resetuj();
        // The simulator is shared by both rounds. Without a value CO would not be offered in the
        // next window, and Wybierz(0, 3) would find nothing to select.
        analizator.cpu.wielkosci[2].wartosc = 10;
    }
}

TEST_F(OknoWynikow, PrzerwaZapisujeRekordIPolaczeniePonowne)
{
    UstawPlik();
    Otworz();
    Wybierz(0, 0);
    Check1(0)->setChecked(true);
    forma->Timer1_Timer();
    // The CPU falls silent for a few orders: the refresh breaks the link.
    analizator.cpu.usterki = {{sim::RodzajUsterki::Cisza, -1, 3}};
    forma->Timer1_Timer();
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // silent refresh
    forma->Timer1_Timer(); // break record, then reconnect
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_TRUE(forma->Timer1().isActive());
    const QStringList linie = QString::fromUtf8(test::CzytajPlik(Plik())).split(QStringLiteral("\r\n"));
    // The break is stored although chkStoreAll is not ticked in this test. It takes a line of its
    // own with a single quoted field, and the header shows the default semicolon.
    ASSERT_GE(linie.size(), 4);
    EXPECT_EQ(linie[1], QStringLiteral("\"O2 [%]\";\"Time\""));
    EXPECT_EQ(linie[3], QStringLiteral("\"Connection break - reconnect\""));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // Silent for good: two attempts, the message with the time, then still.
    analizator.cpu.usterki = {{sim::RodzajUsterki::Cisza}};
    // The first tick into the silence just loses the link; the reconnect attempts and their
    // message belong to the tick after it.
    forma->Timer1_Timer();
    ASSERT_TRUE(link::stan.gOffLine);
    const QString wartosc = Label2(0)->text();
    forma->Timer1_Timer();
    // The connect attempts may show the transport's own messages first.
    ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
    const int przedZamknieciem = int(komunikaty.komunikaty.size());
    // Counting by title separates the window's own message from those of the transport. It must
    // appear once and be the last one.
    int nasze = 0;
    for (const auto& m : komunikaty.komunikaty)
        nasze += m.tytul == core::Tekst("frmSIRA_001") ? 1 : 0;
    EXPECT_EQ(nasze, 1);
    const auto& k = komunikaty.komunikaty.last();
    EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
    EXPECT_EQ(k.tytul, core::Tekst("frmSIRA_001"));
    EXPECT_TRUE(k.tekst.startsWith(
        QStringLiteral("Double attempt to communicate was unsuccessful.\r\nBreak connection!\r\nTime: ")));
    EXPECT_TRUE(QTime::fromString(k.tekst.right(8), QStringLiteral("hh:mm:ss")).isValid());
    // The stopped timer ends further attempts, so the message cannot repeat, and the labels keep
    // the last reading.
    EXPECT_FALSE(forma->Timer1().isActive());
    EXPECT_EQ(Label2(0)->text(), wartosc);
    // Still closable, without a question (recording is off).
    Kontrolka<QPushButton>(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(forma->isVisible());
    EXPECT_EQ(komunikaty.komunikaty.size(), przedZamknieciem);
}

TEST_F(OknoWynikow, ZamkniecieZZapisemPytaIUstawieniaPrzetrwaja)
{
    UstawPlik();
    Otworz();
    Wybierz(2, 4);
    Check1(2)->setChecked(true);
    Kontrolka<QComboBox>(QStringLiteral("Combo2"))->setCurrentIndex(3);
    Kontrolka<QCheckBox>(QStringLiteral("CheckSrednik"))->setChecked(false);
    Kontrolka<QCheckBox>(QStringLiteral("chkStoreAll"))->setChecked(true);
    const int pozycja = Combo1(2)->currentIndex();
    // The answers are used in order: the first click on Command1 is cancelled, the second is
    // confirmed.
    komunikaty.odpowiedzi = {core::Odpowiedz::Anuluj, core::Odpowiedz::OK};
    Kontrolka<QPushButton>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("Txt_Results_005") + "\n" + core::Tekst("Txt_Results_006"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("Txt_Results_007"));
    EXPECT_EQ(komunikaty.komunikaty[0].przyciski, core::Przyciski::OKAnuluj);
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Wykrzyknik);
    EXPECT_TRUE(forma->isVisible());
    EXPECT_TRUE(forma->Timer1().isActive());
    // UstawPlik has already created the settings file, so its existence proves nothing. The absent
    // StoreAll key shows that a cancelled close saves no settings.
    EXPECT_FALSE(QFile::exists(core::PlikUstawien()) &&
                 test::CzytajPlik(core::PlikUstawien()).contains("StoreAll"));
    Kontrolka<QPushButton>(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(forma->isVisible());
    EXPECT_FALSE(forma->Timer1().isActive());
    EXPECT_EQ(picture4.last(), false);

    forma.reset();
    // A second window has to restore from the settings file what the first one saved on closing:
    // the chosen quantity, the ticked row, the interval and the separator.
    Otworz();
    EXPECT_EQ(Combo1(2)->currentIndex(), pozycja);
    EXPECT_TRUE(Check1(2)->isChecked());
    EXPECT_FALSE(Check1(3)->isChecked());
    EXPECT_EQ(Kontrolka<QComboBox>(QStringLiteral("Combo2"))->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(Kontrolka<QCheckBox>(QStringLiteral("CheckSrednik"))->isChecked());
    EXPECT_TRUE(Kontrolka<QCheckBox>(QStringLiteral("chkStoreAll"))->isChecked());
    // Recording is restored as switched on, but the header counts as unwritten, so the new session
    // does not continue the old block.
    EXPECT_FALSE(stan.zapis.NaglowekZapisany);
}

TEST_F(OknoWynikow, TykniecieWCzasieWymianyNicNieZaczyna)
{
    Otworz();
    // The next order is answered 15 ms late, which leaves a gap for the tick at 5 ms to fall
    // inside the exchange.
    analizator.cpu.usterki = {{sim::RodzajUsterki::Opoznienie, -1, 1, 3, 15}};
    analizator.wyczyscHistorie();
    // Starting at -1 tells a tick that never ran apart from one that ran and sent 0 frames.
    int ramkiWTrakcie = -1;
    QTimer::singleShot(5, [&] {
        const int przed = int(analizator.odebraneRamki().size());
        forma->Timer1_Timer();
        ramkiWTrakcie = int(analizator.odebraneRamki().size()) - przed;
    });
    CzytajStroneWynikow(0, true);
    EXPECT_EQ(ramkiWTrakcie, 0);
    EXPECT_EQ(RamkiAnalizatora().size(), 1);
    // The refused tick must return before it reports a refresh, so Picture2 is not even switched
    // on.
    EXPECT_TRUE(picture2.isEmpty());
}

TEST_F(OknoWynikow, PrzyciskPlikuTworzyFolderIAnulowanieDajeDomyslna)
{
    Otworz();
    auto& d = core::Dialogi();
    // Dialogi() hands out shared state that outlives the test, and the fakes capture locals by
    // reference. The old handler is put back at the end, so an early return, such as a failed
    // ASSERT, must not come between.
    const auto poprzedni = d.zapisz;
    QString proponowany;
    d.zapisz = [&](QWidget*, const QString&, const QString& p, const QString&) {
        proponowany = p;
        // An empty path is how the dialog reports a cancel; the window then keeps the default path
        // it proposed.
        return QString();
    };
    Kontrolka<QPushButton>(QStringLiteral("Command2"))->click();
    const QString domyslna = DomyslnaSciezkaWFolderze(core::stan.gKatalogDanych, QDate::currentDate());
    EXPECT_TRUE(QFileInfo(SciezkaDanych(QStringLiteral("results"))).isDir());
    EXPECT_EQ(proponowany, domyslna);
    EXPECT_EQ(stan.zapis.SciezkaPlikuWynikow, domyslna);
    EXPECT_EQ(Kontrolka<QLabel>(QStringLiteral("Label1"))->text(), domyslna);
    d.zapisz = [&](QWidget*, const QString&, const QString&, const QString&) { return Plik(); };
    Kontrolka<QPushButton>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(stan.zapis.SciezkaPlikuWynikow, Plik());
    d.zapisz = poprzedni;
}

// The main window's results command outside service mode.
class PolecenieWynikow : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        Resetuj();
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        mainwindow::RejestrujOknaProgramu();
    }
    void TearDown() override
    {
        // The responder is removed first because the simulator is a member of this class and is
        // destroyed before the base fixture.
        port.ustawResponder(nullptr);
        Resetuj();
        TestOkna::TearDown();
    }
    sim::Analizator analizator;
};

TEST_F(PolecenieWynikow, OtwieraOknoModalnieIPokazujePaski)
{
    analizator.cpu.wielkosci = {{0, 205, 1}};
    analizator.cpu.zbudujStronyWynikow();
    link::Polacz();
    ASSERT_FALSE(link::stan.gOffLine);
    okno->Option1(0)->setChecked(true);
    okno->Option1_Click();
    // The flags are set inside the poll alone, so a window that does not open leaves them false
    // and the checks fail.
    bool otwarte = false;
    bool modalne = false;
    bool online = false;
    // Looked for until it shows (a slow machine takes its time), then closed
    // from inside its own loop; a window that never shows ends the search.
    QTimer szukaj;
    QDeadlineTimer koniec(10000);
    QObject::connect(&szukaj, &QTimer::timeout, [&] {
        auto* f = qobject_cast<frmResults*>(QApplication::activeModalWidget());
        if (!f && !koniec.hasExpired())
            return;
        // Stopping the search here keeps later timeouts from handling the same window twice.
        szukaj.stop();
        otwarte = f != nullptr && f->objectName() == QStringLiteral("frmResults");
        if (!f)
            return;
        modalne = f->isModal();
        // A 1 ms interval lets many refreshes run in the 300 ms before the close, so the window is
        // exercised inside its real modal loop.
        f->Timer1().setInterval(1);
        f->Timer1().start();
        QTimer::singleShot(300, [&, f] {
            online = okno->Picture2() != nullptr;
            f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
    });
    // The search must be running before the command is triggered: Wyzwol does not return until the
    // modal window has closed, and the close comes from this timer.
    szukaj.start(5);
    Wyzwol("mnuSensIRAll");
    EXPECT_TRUE(otwarte);
    EXPECT_TRUE(modalne);
    EXPECT_TRUE(online);
    EXPECT_FALSE(okno->Picture4()->isVisible());
    EXPECT_TRUE(QFile::exists(core::PlikUstawien()));
}

} // namespace
} // namespace vx::results
