// File > Settings opened while a window or dialog with a cyclic reading
// measures (every row of the cyclic readings), under the real main window.
// Opening the dialog closes the port; however it closes (OK, OK with another
// port, a port that will not open and then Abort, Abort) nothing stands
// frozen: either the readings go on (new frames reach the analyzer, the
// window's timer and the busy flag as before) or measuring is off and one
// box said why; the main window shows the link as it is.

#include "odczyty_cykliczne.h"

#include "../common/okno_modulu_fixture.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"
#include "link/ordercodes.h"
#include "link/state.h"
#include "link/ui/settingsdialog.h"
#include "mainwindow/ui/mainwindow.h"
#include "mainwindow/ui/openers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

using namespace vx;
using namespace vx::test::odczyty;

namespace {

const QString kPort = QStringLiteral("/dev/ttyTEST0");
// Another pseudo-terminal with the analyzer behind it.
const QString kInnyPort = QStringLiteral("/dev/ttyTEST1");
// A port that is not there.
const QString kBrakPortu = QStringLiteral("/dev/ttyGONE");

enum class Zamkniecie {
    OK,             // nothing changed
    OKInnyPort,     // the analyzer on another port
    OKCichyPort,    // another port opens, but nothing answers on it
    OKBrakPortu,    // the port cannot be opened: the dialog stays, then Abort
    Przerwij,       // Abort
};

struct Sposob {
    const char* nazwa;
    Zamkniecie jak;
};

const Sposob kSposoby[] = {{"Ok", Zamkniecie::OK},
                           {"OkAnotherPort", Zamkniecie::OKInnyPort},
                           {"OkSilentPort", Zamkniecie::OKCichyPort},
                           {"OkMissingPortThenAbort", Zamkniecie::OKBrakPortu},
                           {"Abort", Zamkniecie::Przerwij}};

void PrintTo(const Sposob& s, std::ostream* os) { *os << s.nazwa; }

class GlowneOkno : public mainwindow::MDIForm1 {
public:
    using MDIForm1::MDIForm1;
    void Beep() override {}
};

using Przypadek = std::tuple<Wiersz, Sposob>;

// The readings under the real main window.
class NadGlownymOknem : public OdczytyCykliczne {
protected:
    void SetUp() override
    {
        OdczytyCykliczne::SetUp();
        if (HasFatalFailure())
            return;
        // Record settings the dialog's OK takes as they are.
        core::stan.gTikOdczytu = 1;
        core::stan.gTikZapisuDysku = QStringLiteral("20");
        // The real main window over the same port: its transport, its title
        // and status bar, and the settings dialog opened by its command.
        glowne = std::make_unique<GlowneOkno>(&port, kTikOdpowiedziMs, 1);
        mainwindow::RejestrujOknaProgramu();
        glowne->PodstawTekstyMDI();
        glowne->OdswiezOknoGlowne();
        glowne->show();
    }
    void TearDown() override
    {
        for (const auto& o : okna)
            for (QTimer* t : Timery(o.get()))
                t->stop();
        while (!okna.empty())
            okna.pop_back();
        glowne.reset();
        core::WyrejestrujWszystkieOkna();
        OdczytyCykliczne::TearDown();
    }

    QString TytulGlownego() const { return glowne->windowTitle(); }
    QString StatusGlownego() const { return glowne->TekstStatusu(); }

    std::unique_ptr<GlowneOkno> glowne;
};

class UstawieniaPrzyPomiarze : public NadGlownymOknem, public ::testing::WithParamInterface<Przypadek> {};

TEST_P(UstawieniaPrzyPomiarze, PoZamknieciuPomiarTrwaAlboJednoPudelko)
{
    const Wiersz& w = std::get<0>(GetParam());
    const Zamkniecie jak = std::get<1>(GetParam()).jak;
    portZnika = false;
    ASSERT_NE(glowne->Option1(w.slot), nullptr);
    glowne->Option1(w.slot)->setChecked(true);
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    ASSERT_TRUE(KtosMierzy());
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
    // The busy flag is each reading's in turn: it is taken once the window
    // under test has read whole (a window starved of ticks by a slow machine
    // leaves it to the ones that read).
    DoczekajPelnegoTiku();
    pudelka.komunikaty.clear();
    std::vector<bool> mierzylo;
    for (const auto& o : okna)
        mierzylo.push_back(Mierzy(o.get()));
    const bool zajety = core::stan.gZajety;
    const QString typ = link::stan.gTypUrzadzenia;
    ASSERT_FALSE(typ.isEmpty());

    bool pokazany = false;
    test::GdyPokazany<link::frmProperties>([&](link::frmProperties* d) {
        pokazany = true;
        switch (jak) {
        case Zamkniecie::OK:
            d->Command1()->click();
            break;
        case Zamkniecie::OKInnyPort:
            d->cboCOMM()->setCurrentText(kInnyPort);
            d->Command1()->click();
            break;
        case Zamkniecie::OKCichyPort:
            // The analyzer is not behind it: nothing answers the connect.
            wylacz = true;
            d->cboCOMM()->setCurrentText(kInnyPort);
            d->Command1()->click();
            break;
        case Zamkniecie::OKBrakPortu:
            port.nieotwieralne = {kBrakPortu};
            d->cboCOMM()->setCurrentText(kBrakPortu);
            d->Command1()->click();
            // The dialog stays open over its box; Abort then.
            EXPECT_TRUE(d->isVisible());
            d->Command2()->click();
            break;
        case Zamkniecie::Przerwij:
            d->Command2()->click();
            break;
        }
    });
    glowne->mnuPort_Click();
    ASSERT_TRUE(pokazany);

    if (jak == Zamkniecie::OKCichyPort) {
        // The connect found nothing and said so in its one box; measuring is
        // off everywhere and the main window shows the link down.
        ASSERT_TRUE(test::DoczekajSie([&] { return !KtosMierzy(); }));
        EXPECT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(link::stan.gOffLine);
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_TRUE(StatusGlownego().endsWith(QStringLiteral(", Off Line"))) << StatusGlownego().toStdString();
        return;
    }

    // The main window as the link is: the device in its title, the port and
    // "On Line" in its status bar.
    const QString oczekiwanyPort = jak == Zamkniecie::OKInnyPort ? kInnyPort : kPort;
    EXPECT_EQ(core::stan.gPortCOM, oczekiwanyPort);
    EXPECT_FALSE(link::stan.gOffLine);
    // Another port was scanned anew: the device is the one found there (a
    // row that named its device by hand meets the simulator's own).
    if (jak != Zamkniecie::OKInnyPort) {
        EXPECT_EQ(link::stan.gTypUrzadzenia, typ);
    }
    EXPECT_FALSE(link::stan.gTypUrzadzenia.isEmpty());
    EXPECT_EQ(TytulGlownego(), core::Tekst("frmMDI_001") + QStringLiteral(", ") + link::stan.gTypUrzadzenia);
    EXPECT_TRUE(StatusGlownego().startsWith(link::TekstPortu(oczekiwanyPort))) << StatusGlownego().toStdString();
    EXPECT_TRUE(StatusGlownego().endsWith(QStringLiteral(", On Line"))) << StatusGlownego().toStdString();

    // The readings go on: new frames, every window that measured measures,
    // the busy flag as it was, no box (but the port's own, when it would not open).
    const qsizetype poZamknieciu = Ramki();
    EXPECT_TRUE(test::DoczekajSie([&] { return Ramki() >= poZamknieciu + 6; }))
        << "frames since: " << Ramki() - poZamknieciu;
    for (std::size_t i = 0; i < okna.size(); ++i)
        EXPECT_EQ(Mierzy(okna[i].get()), mierzylo[i]) << okna[i]->objectName().toStdString();
    // The readings set the flag as they did before, however their ticks fall.
    EXPECT_TRUE(test::DoczekajSie([&] { return core::stan.gZajety == zajety; })) << "busy flag " << zajety;
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_EQ(port.nazwa, oczekiwanyPort);
    if (jak == Zamkniecie::OKBrakPortu) {
        ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(pudelka.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_029")));
    } else {
        EXPECT_TRUE(pudelka.komunikaty.isEmpty()) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(KazdyOdczytCykliczny, UstawieniaPrzyPomiarze,
                         ::testing::Combine(::testing::ValuesIn(kWiersze), ::testing::ValuesIn(kSposoby)),
                         [](const ::testing::TestParamInfo<Przypadek>& i) {
                             return std::string(std::get<0>(i.param).nazwa) + "_" + std::get<1>(i.param).nazwa;
                         });


// --- a board window follows its board -------------------------------------------

const Wiersz& WierszONazwie(const char* nazwa)
{
    for (const Wiersz& w : kWiersze)
        if (std::string(w.nazwa) == nazwa)
            return w;
    ADD_FAILURE() << "no row " << nazwa;
    return kWiersze[0];
}

// What the other analyzer holds at the window's slot.
enum class NaSlocie { InnaPlyta, Pusty, TenSamRodzaj };

struct PlytaWOknie {
    const char* nazwa;
    const char* wiersz;
    // A slot of the simulated analyzer with another kind of board.
    int slotInnejPlyty;
    const char* opisInnej;
    // Commands of the window that write into the board.
    std::vector<QString> zapisy;
};

const PlytaWOknie kPlytyWOknach[] = {
    {"MultiSensor", "MultiSensor", 4, "SensElch", {QStringLiteral("btnO2Settings"), QStringLiteral("cmdZeruj(0)")}},
    {"Electrochemical", "Electrochemical", 7, "SensMulti", {QStringLiteral("cmdZeruj(0)"), QStringLiteral("cmdKal(0)")}},
    {"NewerIR", "NewerIR", 4, "SensElch", {QStringLiteral("Command11"), QStringLiteral("Command5")}},
    {"OlderIR", "OlderIR", 7, "SensMulti", {QStringLiteral("Command11"), QStringLiteral("Command5")}},
    {"Temperature", "Temperature", 7, "SensMulti", {QStringLiteral("cmdZeruj(0)")}},
    {"AnalogInput", "AnalogInput", 4, "SensElch", {QStringLiteral("cmdZeruj(0)")}},
};

struct CoNaSlocie {
    const char* nazwa;
    NaSlocie co;
};

const CoNaSlocie kCoNaSlocie[] = {{"AnotherBoard", NaSlocie::InnaPlyta},
                                  {"Empty", NaSlocie::Pusty},
                                  {"SameKind", NaSlocie::TenSamRodzaj}};

void PrintTo(const PlytaWOknie& p, std::ostream* os) { *os << p.nazwa; }
void PrintTo(const CoNaSlocie& c, std::ostream* os) { *os << c.nazwa; }

using PrzypadekPlyty = std::tuple<PlytaWOknie, CoNaSlocie>;

class PlytaPoUstawieniach : public NadGlownymOknem, public ::testing::WithParamInterface<PrzypadekPlyty> {
protected:
    // Frames to `slot` since `od`, as their order codes; a read of an EEPROM
    // cell (order 17 of area 0, not the live areas a reading asks) as kOdczytKomorki.
    static constexpr int kOdczytKomorki = 1000;
    std::vector<int> RozkazyDoSlotu(int slot, qsizetype od) const
    {
        std::vector<int> kody;
        const auto& ramki = analizator.odebraneRamki();
        for (qsizetype i = od; i < qsizetype(ramki.size()); ++i) {
            const QByteArray& b = ramki[std::size_t(i)].bajty;
            if (b.size() < 3 || quint8(b.at(0)) != 0x0A || quint8(b.at(1)) != slot)
                continue;
            const int kod = quint8(b.at(2));
            const bool komorka = kod == link::kRozkazOdczytuEE && b.size() >= 6 && quint8(b.at(5)) == link::kObszarEE;
            kody.push_back(komorka ? kOdczytKomorki : kod);
        }
        return kody;
    }
};

// File > Settings, OK to another port where another analyzer stands: the
// window's slot holds another kind of board, none, or one of its own kind.
// Another kind or none: measuring stays off (Start too), the commands that
// write are off, and one box names the slot and what is there now. Its own
// kind: the board is read again (cells read) before the first measuring
// frame, and no box.
TEST_P(PlytaPoUstawieniach, OknoIdzieZaSwojaPlyta)
{
    const PlytaWOknie& p = std::get<0>(GetParam());
    const NaSlocie co = std::get<1>(GetParam()).co;
    const Wiersz& w = WierszONazwie(p.wiersz);
    portZnika = false;
    ASSERT_NE(glowne->Option1(w.slot), nullptr);
    glowne->Option1(w.slot)->setChecked(true);
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    QWidget* okno = okna.back().get();
    ASSERT_TRUE(Mierzy(okno));
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
    pudelka.komunikaty.clear();

    const qsizetype poOK = 0;
    bool pokazany = false;
    test::GdyPokazany<link::frmProperties>([&](link::frmProperties* d) {
        pokazany = true;
        // The other analyzer, as the port's scan will find it.
        switch (co) {
        case NaSlocie::InnaPlyta: {
            ASSERT_NE(analizator.modul(p.slotInnejPlyty), nullptr);
            const sim::Modul inna = *analizator.modul(p.slotInnejPlyty);
            analizator.wstawModul(w.slot, inna);
            break;
        }
        case NaSlocie::Pusty:
            analizator.usunModul(w.slot);
            break;
        case NaSlocie::TenSamRodzaj:
            break;
        }
        // What went out since is all there is (the history keeps only the latest frames).
        analizator.wyczyscHistorie();
        d->cboCOMM()->setCurrentText(kInnyPort);
        d->Command1()->click();
    });
    glowne->mnuPort_Click();
    ASSERT_TRUE(pokazany);
    EXPECT_EQ(core::stan.gPortCOM, kInnyPort);
    EXPECT_FALSE(link::stan.gOffLine);
    ASSERT_EQ(okna.back().get(), okno);

    if (co == NaSlocie::TenSamRodzaj) {
        const qsizetype poZamknieciu = Ramki();
        ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poZamknieciu + 6; }));
        EXPECT_TRUE(Mierzy(okno));
        EXPECT_TRUE(pudelka.komunikaty.isEmpty()) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
        // The board is read again before the first measuring frame.
        const std::vector<int> kody = RozkazyDoSlotu(w.slot, poOK);
        const auto pomiar = std::find_if(kody.begin(), kody.end(), [](int k) {
            return k == link::kRozkazSygnalu || k == link::kRozkazWyniku;
        });
        ASSERT_NE(pomiar, kody.end());
        EXPECT_NE(std::find(kody.begin(), pomiar, kOdczytKomorki), pomiar)
            << "no cell read before measuring again";
        return;
    }

    // One box: the slot and what it holds now.
    ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    const QString tekst = pudelka.komunikaty[0].tekst;
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_014").arg(w.slot).section(QLatin1Char(':'), 0, 0)))
        << tekst.toStdString();
    if (co == NaSlocie::Pusty)
        EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_015"))) << tekst.toStdString();
    else
        EXPECT_TRUE(tekst.contains(QLatin1String(p.opisInnej))) << tekst.toStdString();
    // The title says what the text says: an empty slot, or another board.
    EXPECT_EQ(pudelka.komunikaty[0].tytul, co == NaSlocie::Pusty ? core::Tekst("TxtLink_017") : core::Tekst("TxtLink_013"));
    EXPECT_FALSE(tekst.contains(core::Tekst("TxtLink_010"))) << tekst.toStdString();
    // Measuring off, also after Start; the commands that write are off.
    EXPECT_FALSE(Mierzy(okno));
    w.start(*this);
    EXPECT_FALSE(Mierzy(okno));
    for (const QString& n : p.zapisy) {
        auto* b = okno->findChild<QWidget*>(n);
        ASSERT_NE(b, nullptr) << n.toStdString();
        EXPECT_FALSE(b->isEnabled()) << n.toStdString();
    }
    EXPECT_TRUE(okno->findChild<QWidget*>(QStringLiteral("Command1"))->isEnabled()) << "Close";
    // Nothing went to the slot that measures or writes.
    for (const int k : RozkazyDoSlotu(w.slot, poOK))
        EXPECT_TRUE(k == link::kRozkazIdentyfikacji) << "order " << k << " to slot " << w.slot;
    EXPECT_EQ(pudelka.komunikaty.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(OknaPlyt, PlytaPoUstawieniach,
                         ::testing::Combine(::testing::ValuesIn(kPlytyWOknach), ::testing::ValuesIn(kCoNaSlocie)),
                         [](const ::testing::TestParamInfo<PrzypadekPlyty>& i) {
                             return std::string(std::get<0>(i.param).nazwa) + "_" + std::get<1>(i.param).nazwa;
                         });

// --- settings opened inside a reading's delay -----------------------------------

struct OpoznienieOdczytu {
    const char* wiersz;
    // The reading waits in its delay between exchanges: it runs and no
    // exchange waits for its reply.
    std::function<bool(QWidget*)> czeka;
};

void PrintTo(const OpoznienieOdczytu& o, std::ostream* os) { *os << o.wiersz; }

const OpoznienieOdczytu kOpoznienia[] = {
    {"MultiSensor", [](QWidget* o) { return qobject_cast<boards::OknoPlyty*>(o)->odczytTrwa(); }},
    {"AnalogInput", [](QWidget* o) { return qobject_cast<boards::OknoPlyty*>(o)->odczytTrwa(); }},
    {"O2ZeroCorrectionOverMultiSensor", [](QWidget* o) { return qobject_cast<boards::frmO2Correction*>(o)->pracuje(); }},
};

class UstawieniaWOpoznieniu : public NadGlownymOknem, public ::testing::WithParamInterface<OpoznienieOdczytu> {};

// File > Settings opened while the reading waits in its delay, OK to another
// port with the analyzer behind it: no box, and measuring goes on there.
TEST_P(UstawieniaWOpoznieniu, BezFalszywejUtratyLacza)
{
    const OpoznienieOdczytu& o = GetParam();
    const Wiersz& w = WierszONazwie(o.wiersz);
    portZnika = false;
    glowne->Option1(w.slot)->setChecked(true);
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    QWidget* okno = okna.back().get();
    ASSERT_TRUE(Mierzy(okno));
    pudelka.komunikaty.clear();

    bool pokazany = false;
    // Each event turn asks whether the reading is in its delay; the first
    // that finds it there opens the dialog.
    QTimer pytanie;
    pytanie.setInterval(0);
    bool otwarte = false;
    QObject::connect(&pytanie, &QTimer::timeout, [&] {
        if (otwarte || !o.czeka(okno) || link::BiezaceLacze().czeka())
            return;
        otwarte = true;
        pytanie.stop();
        test::GdyPokazany<link::frmProperties>([&](link::frmProperties* d) {
            pokazany = true;
            d->cboCOMM()->setCurrentText(kInnyPort);
            d->Command1()->click();
        });
        glowne->mnuPort_Click();
    });
    pytanie.start();
    ASSERT_TRUE(test::DoczekajSie([&] { return otwarte && pokazany && !o.czeka(okno); }));
    pytanie.stop();

    EXPECT_EQ(core::stan.gPortCOM, kInnyPort);
    EXPECT_FALSE(link::stan.gOffLine);
    const qsizetype poZamknieciu = Ramki();
    EXPECT_TRUE(test::DoczekajSie([&] { return Ramki() >= poZamknieciu + 6; }));
    EXPECT_TRUE(Mierzy(okno));
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_TRUE(pudelka.komunikaty.isEmpty()) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(OdczytyZOpoznieniem, UstawieniaWOpoznieniu, ::testing::ValuesIn(kOpoznienia),
                         [](const ::testing::TestParamInfo<OpoznienieOdczytu>& i) {
                             return std::string(i.param.wiersz);
                         });

} // namespace
