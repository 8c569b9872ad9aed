// frmScreens against the simulated analyzer: opening, the lists and the
// Status rule, tabs, clear, the graph list, and its commands.

#include "config/screens.h"
#include "config/ui/screenswindow.h"
#include "core/ui/filedialogs.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"
#include "mainwindow/ui/openers.h"
#include "polecenie_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <memory>

using namespace vx;
using config::stanEkranow;

class OknoEkranow : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        config::ResetujEkrany();
    }
    void TearDown() override
    {
        forma.reset();
        core::PrzywrocDialogi();
        config::ResetujEkrany();
        TestKonfiguracji::TearDown();
    }
    void Otworz() { forma = std::make_unique<config::frmScreens>(); }
    QComboBox* Lista(int c) const { return forma->findChild<QComboBox*>(QStringLiteral("Combo1(%1)").arg(c)); }
    template <class T>
    T* Kontrolka(const char* nazwa) const
    {
        return forma->findChild<T*>(QString::fromLatin1(nazwa));
    }
    QStringList Teksty() const { return komunikaty.tekstyKomunikatow(); }
    void UstawPoleWAnalizatorze(int s, int f, int kod) { analizator.cpu.ustawBajt(7, config::AdresPola(s, f), quint8(kod)); }

    std::unique_ptr<config::frmScreens> forma;
};

TEST_F(OknoEkranow, PokazujeKodyPol)
{
    analizator.cpu.zapisz(7, 0, QByteArray(120, '\xFF'));
    struct {
        int s, f, kod;
        QString pokazane;
    } const przypadki[] = {
        {1, 1, 64, QStringLiteral("Status")}, {1, 2, 64, QString()},          {1, 16, 63, QString()},
        {1, 3, 27, QStringLiteral("27 COrel")}, {1, 29, 62, QStringLiteral("62 VOC")}, {1, 4, 0, QStringLiteral("0 O2")},
    };
    for (const auto& p : przypadki)
        UstawPoleWAnalizatorze(p.s, p.f, p.kod);
    Otworz();
    for (const auto& p : przypadki)
        EXPECT_EQ(Lista(config::ListaPola(p.f))->currentText(), p.pokazane) << p.f;
    // Fields without an item are shown empty and, as the screen is shown on
    // load with the window's guard, keep their code until the user picks.
    EXPECT_EQ(stanEkranow.Ekrany[0][1], 64);
    EXPECT_EQ(Lista(0)->count(), 65);
    EXPECT_EQ(Lista(1)->count(), 64);
    EXPECT_EQ(Lista(14)->count(), 65);
    EXPECT_FALSE(Lista(14)->isEnabled()) << "list 0 shows Status";
    EXPECT_EQ(Kontrolka<QTabBar>("MultiPage1")->tabText(2), QStringLiteral("Screen &3"));
    EXPECT_EQ(Kontrolka<QPushButton>("Command5")->toolTip(), QStringLiteral("Set to default screen contents"));
    EXPECT_EQ(Kontrolka<QPushButton>("Command1")->toolTip(), QStringLiteral("Turns screen off"));
    EXPECT_EQ(Kontrolka<QPushButton>("cmdFromFile")->toolTip(), QStringLiteral("Opens disk file..."));
    EXPECT_EQ(Kontrolka<QPushButton>("cmdToFile")->toolTip(), QStringLiteral("Saves to disk file..."));
    EXPECT_EQ(Kontrolka<QLabel>("Label2(0)")->text(), QStringLiteral("Left column:"));
    EXPECT_EQ(Kontrolka<QLabel>("lblGraphInfo")->text(),
              QStringLiteral("[+] drawn on the graph\n[-]  not drawn"));
}

TEST_F(OknoEkranow, AnalizatorMilczyOknoSieOtwiera)
{
    analizator.cpu.banki.erase(7);
    analizator.cpu.banki.erase(18);
    Otworz();
    EXPECT_EQ(Lista(0)->currentText(), QStringLiteral("0 O2"));
    EXPECT_EQ(Lista(27)->currentText(), QStringLiteral("0 O2"));
    auto* graf = Kontrolka<QListWidget>("lstGraph");
    ASSERT_EQ(graf->count(), 57);
    EXPECT_TRUE(graf->item(0)->text().startsWith(QStringLiteral(" [-] ")));
    EXPECT_EQ(graf->item(56)->text(), QStringLiteral(" [-] 56 Tint"));
    EXPECT_EQ(Kontrolka<QCheckBox>("chkGraph")->text(), QStringLiteral("OFF"));
}

TEST_F(OknoEkranow, RegulaStatusuIWyborWInnymWierszu)
{
    analizator.cpu.zapisz(7, 0, QByteArray(120, '\x05'));
    Otworz();
    Lista(0)->setCurrentIndex(1); // "Status"
    EXPECT_FALSE(Lista(14)->isEnabled());
    EXPECT_EQ(Lista(14)->currentIndex(), 0);
    EXPECT_EQ(stanEkranow.Ekrany[0][0], 64);
    EXPECT_EQ(stanEkranow.Ekrany[0][15], 255) << "what the window shows is what is sent";
    Lista(4)->setCurrentIndex(4); // "3 CO" in row 5 of the left column
    EXPECT_TRUE(Lista(14)->isEnabled());
    EXPECT_EQ(stanEkranow.Ekrany[0][4], 3);

    // The right first row takes Status: the left one empties.
    Lista(14)->setCurrentIndex(1);
    EXPECT_FALSE(Lista(0)->isEnabled());
    EXPECT_EQ(stanEkranow.Ekrany[0][0], 255);
    EXPECT_EQ(stanEkranow.Ekrany[0][15], 64);
}

// A read shows the screen without the guard: a list whose selection changes
// stores the code of the item it now shows.
TEST_F(OknoEkranow, OdczytUruchamiaKrokWyboru)
{
    analizator.cpu.zapisz(7, 0, QByteArray(120, '\x05'));
    Otworz();
    UstawPoleWAnalizatorze(1, 3, 64);  // no Status below the first row
    UstawPoleWAnalizatorze(1, 16, 64); // the right first row takes Status
    UstawPoleWAnalizatorze(1, 15, 44); // never shown, kept
    Kontrolka<QPushButton>("Command2")->click();
    EXPECT_EQ(Lista(2)->currentIndex(), 0);
    EXPECT_EQ(stanEkranow.Ekrany[0][2], 255);
    EXPECT_EQ(stanEkranow.Ekrany[0][15], 64);
    EXPECT_FALSE(Lista(0)->isEnabled());
    EXPECT_EQ(stanEkranow.Ekrany[0][0], 255) << "the left first row shows empty";
    EXPECT_EQ(stanEkranow.Ekrany[0][14], 44);
}

TEST_F(OknoEkranow, ZmianaZakladkiNieZmieniaKodow)
{
    QByteArray bajty(120, '\x07');
    bajty[config::AdresPola(2, 2)] = char(64); // shown empty, kept
    bajty[config::AdresPola(4, 10)] = char(12);
    analizator.cpu.zapisz(7, 0, bajty);
    Otworz();
    const config::TabelaEkranow przed = stanEkranow.Ekrany;
    auto* zakladki = Kontrolka<QTabBar>("MultiPage1");
    zakladki->setCurrentIndex(1);
    EXPECT_EQ(forma->NrEkranu(), 2);
    zakladki->setCurrentIndex(3);
    EXPECT_EQ(forma->NrEkranu(), 4);
    EXPECT_TRUE(Lista(5)->isVisibleTo(forma.get()));
    EXPECT_FALSE(Lista(6)->isVisibleTo(forma.get()));
    EXPECT_FALSE(Lista(27)->isVisibleTo(forma.get()));
    EXPECT_FALSE(Kontrolka<QLabel>("Label1(6)")->isVisibleTo(forma.get()));
    EXPECT_TRUE(Kontrolka<QListWidget>("lstGraph")->isVisibleTo(forma.get()));
    EXPECT_TRUE(Kontrolka<QCheckBox>("chkGraph")->isVisibleTo(forma.get()));
    zakladki->setCurrentIndex(1);
    EXPECT_FALSE(Kontrolka<QListWidget>("lstGraph")->isVisibleTo(forma.get()));
    EXPECT_TRUE(Lista(27)->isVisibleTo(forma.get()));
    EXPECT_EQ(stanEkranow.Ekrany, przed);
}

TEST_F(OknoEkranow, CzyszczenieEkranu)
{
    analizator.cpu.zapisz(7, 0, QByteArray(120, '\x07'));
    Otworz();
    Kontrolka<QTabBar>("MultiPage1")->setCurrentIndex(2);
    const config::TabelaEkranow przed = stanEkranow.Ekrany;
    Kontrolka<QPushButton>("Command1")->click();
    config::TabelaEkranow oczekiwane = przed;
    oczekiwane[2].fill(255);
    EXPECT_EQ(stanEkranow.Ekrany, oczekiwane);
    for (int c = 0; c < config::kLiczbaList; ++c)
        EXPECT_EQ(Lista(c)->currentIndex(), 0);
}

TEST_F(OknoEkranow, ListaWykresowIPpmr)
{
    analizator.cpu.ustawOpcje(true);
    Otworz();
    EXPECT_EQ(Lista(1)->itemText(28), QStringLiteral("27 COppmr"));
    EXPECT_EQ(Lista(0)->itemText(40), QStringLiteral("38 TOX2ppmr"));
    auto* graf = Kontrolka<QListWidget>("lstGraph");
    EXPECT_TRUE(graf->item(32)->text().endsWith(QStringLiteral("32 H2Sppmr")));

    // The lists keep the ending of load time after a read with the option off.
    analizator.cpu.ustawOpcje(false);
    Kontrolka<QPushButton>("Command2")->click();
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 0);
    EXPECT_EQ(Lista(1)->itemText(28), QStringLiteral("27 COppmr"));

    graf->setCurrentRow(54);
    auto* pole = Kontrolka<QCheckBox>("chkGraph");
    EXPECT_EQ(pole->text(), QStringLiteral("OFF"));
    pole->click();
    EXPECT_EQ(graf->count(), 57);
    EXPECT_EQ(graf->currentRow(), 54);
    EXPECT_EQ(graf->item(54)->text(), QStringLiteral(" [+] 54 Flow"));
    EXPECT_EQ(stanEkranow.WykresWlaczony[54], 1);
    EXPECT_EQ(pole->text(), QStringLiteral("ON"));
    EXPECT_EQ(stanEkranow.WybranyWykres, 54);
}

TEST_F(OknoEkranow, WysylkaPokazujeSukcesTylkoPoWeryfikacji)
{
    Otworz();
    bool wylaczoneWTrakcie = false;
    bool zamkniete = true;
    QTimer::singleShot(0, [&] {
        wylaczoneWTrakcie = !forma->isEnabled();
        zamkniete = forma->close();
    });
    Kontrolka<QPushButton>("Command3")->click();
    EXPECT_TRUE(wylaczoneWTrakcie);
    EXPECT_FALSE(zamkniete);
    EXPECT_EQ(Teksty(), QStringList{QStringLiteral("The screens have been sent to the analyzer and verified.")});
    EXPECT_TRUE(forma->isEnabled());

    komunikaty.komunikaty.clear();
    const qsizetype rozkazy7 = Ramki(7).size();
    Usterka(sim::RodzajUsterki::Cisza, 4, 7, config::AdresPola(2, 5));
    Kontrolka<QPushButton>("Command3")->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty()[0].startsWith(QStringLiteral("The screens were not sent completely."))) << Teksty()[0].toStdString();
    EXPECT_TRUE(forma->isEnabled());
    EXPECT_EQ(Ramki(7).size(), rozkazy7) << "no graph byte after a lost link";
}

TEST_F(OknoEkranow, PlikiPrzezDialogi)
{
    Otworz();
    link::stan.gNumerSeryjny = QStringLiteral("77");
    QString proponowany, filtr;
    QString wybrany;
    core::Dialogi().zapisz = [&](QWidget*, const QString&, const QString& p, const QString& f) {
        proponowany = p;
        filtr = f;
        return wybrany;
    };
    core::Dialogi().otworz = [&](QWidget*, const QString&, const QString& p, const QString& f) {
        proponowany = p;
        filtr = f;
        return wybrany;
    };
    // Cancel ends silently.
    Kontrolka<QPushButton>("cmdToFile")->click();
    EXPECT_EQ(proponowany, SciezkaDanych(QStringLiteral("ResScreens 77")));
    EXPECT_EQ(filtr, QStringLiteral("(*.bin)"));
    Kontrolka<QPushButton>("cmdFromFile")->click();
    EXPECT_EQ(proponowany, core::stan.gKatalogDanych);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // A short file is refused with the reason; the screen stays.
    wybrany = SciezkaDanych(QStringLiteral("krotki.bin"));
    ASSERT_TRUE(test::ZapiszPlik(wybrany, QByteArray(20, '\x03')));
    const config::TabelaEkranow przed = stanEkranow.Ekrany;
    Kontrolka<QPushButton>("cmdFromFile")->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty()[0].startsWith(QStringLiteral("The file could not be read; nothing was changed.")));
    EXPECT_EQ(stanEkranow.Ekrany, przed);

    // A good one shows at once, screen 1 field 1 holding Status.
    wybrany = SciezkaDanych(QStringLiteral("dobry.bin"));
    QByteArray bajty(120, '\x04');
    bajty[0] = char(64);
    ASSERT_TRUE(test::ZapiszPlik(wybrany, bajty));
    Kontrolka<QPushButton>("cmdFromFile")->click();
    EXPECT_EQ(Lista(0)->currentText(), QStringLiteral("Status"));
    EXPECT_EQ(Lista(1)->currentText(), QStringLiteral("4 NO"));
    EXPECT_EQ(stanEkranow.Ekrany[3][7], 255);

    // A save that cannot be written says so; a good one writes 120 bytes.
    komunikaty.komunikaty.clear();
    wybrany = SciezkaDanych(QStringLiteral("brak/zapis.bin"));
    Kontrolka<QPushButton>("cmdToFile")->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(Teksty()[0].startsWith(QStringLiteral("The file could not be saved.")));
    wybrany = SciezkaDanych(QStringLiteral("zapis.bin"));
    Kontrolka<QPushButton>("cmdToFile")->click();
    EXPECT_EQ(test::CzytajPlik(wybrany), config::BajtyEkranow(stanEkranow.Ekrany));
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);

    // Defaults: the shipped table and graph selection.
    Kontrolka<QPushButton>("Command5")->click();
    EXPECT_EQ(stanEkranow.Ekrany, config::DomyslneEkrany());
    EXPECT_TRUE(Kontrolka<QListWidget>("lstGraph")->item(54)->text().startsWith(QStringLiteral(" [+] ")));
}

TEST_F(OknoEkranow, ZamkniecieOdmowioneGdyWymianaCzeka)
{
    Otworz();
    forma->show();
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::Opoznienie;
    u.ms = 4;
    u.rozkaz = 3;
    analizator.cpu.usterki.push_back(u);
    bool zamkniete = true;
    QTimer::singleShot(0, [&] { zamkniete = forma->close(); });
    Kontrolka<QPushButton>("Command2")->click();
    EXPECT_FALSE(zamkniete);
    EXPECT_GE(okno.beepy, 1);
    EXPECT_TRUE(forma->close());
}

// The main window's Screens command: the CPU identifies itself, then the
// editor opens once as a child window and reads the analyzer.
class PolecenieScreens : public test::TestPolecenia {
protected:
    void SetUp() override
    {
        TestPolecenia::SetUp();
        config::ResetujEkrany();
    }
    void TearDown() override
    {
        config::ResetujEkrany();
        TestPolecenia::TearDown();
    }
};

TEST_F(PolecenieScreens, OtwieraRazIPonownieCzytaPoZamknieciu)
{
    analizator.cpu.ustawBajt(7, 0, 64);
    Wyzwol("mnuScreens");
    auto* forma = qobject_cast<config::frmScreens*>(core::ZaladowaneOkno(QStringLiteral("frmScreens")));
    ASSERT_NE(forma, nullptr);
    EXPECT_EQ(quint8(analizator.odebraneRamki().front().bajty[0]), 9);
    // Four screens, the chart flags twice (an answer held until the next
    // frame comes only in front of another) and the option twice; the two
    // screens whose answer repeats the one before it, and the flags and the
    // option, whose answer is the head of the one before it or repeats it
    // (alike in the simulated analyzer), asked once more.
    EXPECT_EQ(Odczyty(), 8 + 4);
    EXPECT_EQ(stanEkranow.Ekrany[0][0], 64);

    // Shown again: brought to the front, nothing read.
    Wyzwol("mnuScreens");
    EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmScreens")), forma);
    EXPECT_EQ(Odczyty(), 8 + 4);

    // Closed and opened again: the analyzer is read over the kept table.
    forma->Command4_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmScreens")), nullptr);
    stanEkranow.WybranyWykres = 12;
    analizator.cpu.ustawBajt(7, 0, 3);
    Wyzwol("mnuScreens");
    forma = qobject_cast<config::frmScreens*>(core::ZaladowaneOkno(QStringLiteral("frmScreens")));
    ASSERT_NE(forma, nullptr);
    EXPECT_EQ(Odczyty(), 2 * (8 + 4));
    EXPECT_EQ(stanEkranow.Ekrany[0][0], 3);
    EXPECT_EQ(forma->findChild<QListWidget*>(QStringLiteral("lstGraph"))->currentRow(), 12);
}
