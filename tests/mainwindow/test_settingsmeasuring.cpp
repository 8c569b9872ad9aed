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
#include "link/state.h"
#include "link/ui/settingsdialog.h"
#include "mainwindow/ui/mainwindow.h"
#include "mainwindow/ui/openers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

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

class UstawieniaPrzyPomiarze : public OdczytyCykliczne, public ::testing::WithParamInterface<Przypadek> {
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

} // namespace
