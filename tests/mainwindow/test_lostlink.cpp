// Every window and dialog with a cyclic reading, measuring on the simulated
// analyzer of resources/simulator.json: the analyzer falls silent and its
// port goes away in the middle of a reading. Exactly one box, opened after
// every reading had stopped, measuring off (as its Stop command leaves it),
// the main window told the link is down; then the analyzer comes back and the
// window's Start (a dialog without one: the dialog opened again) measures
// again without a second box.

#include "../link/analizator_fixture.h"

#include "boards/state.h"
#include "boards/ui/o2correction.h"
#include "boards/ui/sensana.h"
#include "boards/ui/senselch.h"
#include "boards/ui/sensmulti.h"
#include "boards/ui/senstemp.h"
#include "compensation/state.h"
#include "compensation/ui/driftdialogs.h"
#include "compensation/ui/pressatmdialog.h"
#include "compensation/ui/pressvxdialog.h"
#include "config/state.h"
#include "config/ui/nastawycpu.h"
#include "core/state.h"
#include "irboards/ui/irall.h"
#include "irboards/ui/ntcdialog.h"
#include "irboards/ui/sensirvexlor.h"
#include "ircal/state.h"
#include "ircal/ui/sensir2ch.h"
#include "link/connect.h"
#include "link/state.h"
#include "results/state.h"
#include "results/ui/resultswindow.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>
#include <tuple>
#include <memory>
#include <vector>

using namespace vx;

namespace {

class UtrataLacza;

// One row: the windows opened on the selected slot (the last one is the
// reading under test, the ones before it its callers), and its Start.
struct Wiersz {
    const char* nazwa;
    int slot;
    std::function<void(UtrataLacza&)> otworz;
    // Start again; the window that then measures.
    std::function<QWidget*(UtrataLacza&)> start;
    // The window's own fixed message instead of the link's box.
    const char* wlasnyKomunikat = nullptr;
};

void PrintTo(const Wiersz& w, std::ostream* os) { *os << w.nazwa; }

// Notes, for each box, whether any reading was still measuring as it opened.
class PudelkaPrzyPomiarze : public test::RejestratorKomunikatow {
public:
    std::function<bool()> mierzy;
    QList<bool> mierzylPrzyPudelku;
    core::Odpowiedz pokaz(const core::Komunikat& k) override
    {
        mierzylPrzyPudelku.append(mierzy && mierzy());
        return RejestratorKomunikatow::pokaz(k);
    }
};

constexpr int kTikMs = 15;

// A row, and whether the port goes with the analyzer (a USB adapter pulled, a
// simulator killed) or stays open on a silent line (the analyzer switched off).
using Przypadek = std::tuple<Wiersz, bool>;

class UtrataLacza : public test::TestAnalizatora, public ::testing::WithParamInterface<Przypadek> {
public:
    // A window as its opener makes it, loaded, measuring with a short tick.
    template <typename T>
    T* Dodaj(QWidget* okno)
    {
        okna.emplace_back(okno);
        for (QTimer* t : Timery(okno))
            t->setInterval(kTikMs);
        auto* wynik = qobject_cast<T*>(okno);
        EXPECT_NE(wynik, nullptr);
        return wynik;
    }
    template <typename T>
    T* Okno(std::size_t i) const
    {
        return i < okna.size() ? qobject_cast<T*>(okna[i].get()) : nullptr;
    }
    // A dialog without a Start command: closed and opened again.
    template <typename T>
    T* OtworzPonownie(const std::function<QWidget*()>& fabryka)
    {
        okna.pop_back();
        return Dodaj<T>(fabryka());
    }

    static QList<QTimer*> Timery(QWidget* okno)
    {
        if (auto* w = qobject_cast<results::frmResults*>(okno))
            return {&w->Timer1()};
        return okno->findChildren<QTimer*>(QStringLiteral("Timer1"));
    }
    bool KtosMierzy() const
    {
        for (const auto& o : okna)
            for (QTimer* t : Timery(o.get()))
                if (t->isActive())
                    return true;
        return false;
    }
    static bool Mierzy(QWidget* okno)
    {
        for (QTimer* t : Timery(okno))
            if (t->isActive())
                return true;
        return false;
    }

protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        ircal::Resetuj();
        boards::Resetuj();
        compensation::Resetuj();
        config::Resetuj();
        results::Resetuj();
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator,
                                             &blad))
            << blad.toStdString();
        PodlaczZWylacznikiem();
        link::Polacz();
        ASSERT_FALSE(link::stan.gOffLine);
        core::stan.gTrybSerwisowy = true;
        pudelka.mierzy = [this] { return KtosMierzy(); };
    }
    void TearDown() override
    {
        for (const auto& o : okna)
            for (QTimer* t : Timery(o.get()))
                t->stop();
        while (!okna.empty())
            okna.pop_back();
        core::stan.gFormaWywolujaca = nullptr;
        results::Resetuj();
        config::Resetuj();
        compensation::Resetuj();
        boards::Resetuj();
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }

    // The simulator behind the port; once `wylacz` is set, the next frame it
    // is sent goes unanswered, and from then on it is silent and, with
    // `portZnika`, its port cannot be opened (a pseudo-terminal whose
    // simulator was killed).
    void PodlaczZWylacznikiem()
    {
        analizator.UstawTrybScisly(test::PrzebiegScisly(), test::kZiarnoTestow);
        port.ustawResponderKawalkow([this](const QByteArray& zapisane, int predkosc) {
            QList<link::PortTestowy::Kawalek> kawalki;
            if (wylacz) {
                if (portZnika)
                    port.otwieralny = false;
                wylaczony = true;
                return kawalki;
            }
            int czas = 1;
            for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki) {
                czas += k.opoznienieMs;
                kawalki.append({czas, k.bajty});
            }
            return kawalki;
        });
    }
    qsizetype Ramki() const { return analizator.odebraneRamki().size(); }

    PudelkaPrzyPomiarze pudelka;
    std::vector<std::unique_ptr<QWidget>> okna;
    bool wylacz = false;
    bool wylaczony = false;
    bool portZnika = true;
};

TEST_P(UtrataLacza, JednoPudelkoPomiarZatrzymanyStartMierzyZnow)
{
    const Wiersz& w = std::get<0>(GetParam());
    portZnika = std::get<1>(GetParam());
    Zaznacz(w.slot);
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    ASSERT_TRUE(KtosMierzy());

    // Measuring for a few ticks, every answer in.
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
    pudelka.komunikaty.clear();
    pudelka.mierzylPrzyPudelku.clear();

    // The analyzer goes in the middle of a reading.
    const int odswiezenia = okno.odswiezenia;
    wylacz = true;
    ASSERT_TRUE(test::DoczekajSie([&] { return !pudelka.komunikaty.isEmpty() && !KtosMierzy(); }));
    EXPECT_TRUE(wylaczony);
    ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(pudelka.mierzylPrzyPudelku, QList<bool>{false});
    const core::Komunikat& k = pudelka.komunikaty[0];
    if (w.wlasnyKomunikat) {
        EXPECT_TRUE(k.tekst.startsWith(QLatin1String(w.wlasnyKomunikat))) << k.tekst.toStdString();
    } else {
        EXPECT_TRUE(k.tekst.startsWith(core::Tekst("TxtLink_010"))) << k.tekst.toStdString();
        EXPECT_EQ(k.tytul, core::Tekst("TxtLink_011"));
    }
    // Measuring is off everywhere, as Stop leaves it, so no tick can bring
    // another box; the main window shows the link down.
    for (const auto& o : okna)
        EXPECT_FALSE(Mierzy(o.get())) << o->objectName().toStdString();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_GT(okno.odswiezenia, odswiezenia);

    // The analyzer back: Start measures again, and no box comes of it (a
    // dialog opened again may show what its load finds, as at the first open).
    wylacz = false;
    port.otwieralny = true;
    QWidget* znow = w.start(*this);
    ASSERT_NE(znow, nullptr);
    EXPECT_TRUE(Mierzy(znow));
    const qsizetype poStarcie = Ramki();
    const qsizetype pudelkaPoStarcie = pudelka.komunikaty.size();
    EXPECT_TRUE(test::DoczekajSie([&] { return Ramki() >= poStarcie + 6 && !link::stan.gOffLine; }));
    EXPECT_TRUE(Mierzy(znow));
    EXPECT_EQ(pudelka.komunikaty.size(), pudelkaPoStarcie)
        << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    for (qsizetype i = 1; i < pudelka.komunikaty.size(); ++i)
        EXPECT_FALSE(pudelka.komunikaty[i].tytul == k.tytul || pudelka.komunikaty[i].tekst.startsWith(k.tekst.left(20)))
            << pudelka.komunikaty[i].tekst.toStdString();
}

// --- the rows -------------------------------------------------------------------

template <typename T>
QWidget* Kliknij(UtrataLacza& t, std::size_t i, void (T::*polecenie)())
{
    T* o = t.Okno<T>(i);
    if (!o)
        return nullptr;
    (o->*polecenie)();
    return o;
}

void StarszeIR(UtrataLacza& t) { t.Dodaj<ircal::frmSensIR2ch>(ircal::UtworzFrmSensIR2ch()); }
void NowszeIR(UtrataLacza& t) { t.Dodaj<irboards::frmSensIR2ch_vexlor>(irboards::UtworzFrmSensIR2chVexlor()); }

const Wiersz kWiersze[] = {
    {"OlderIR", 6, StarszeIR, [](UtrataLacza& t) { return Kliknij(t, 0, &ircal::frmSensIR2ch::Command7_Click); }},
    {"NewerIR", 3, NowszeIR,
     [](UtrataLacza& t) { return Kliknij(t, 0, &irboards::frmSensIR2ch_vexlor::Command7_Click); }},
    {"AllIRChannels", 3, [](UtrataLacza& t) { t.Dodaj<irboards::frmSensIRAll>(irboards::UtworzFrmSensIRAll()); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &irboards::frmSensIRAll::Command2_Click); }},
    {"NtcOlder", 6,
     [](UtrataLacza& t) { t.Dodaj<irboards::frmSensIRNTCCalib>(irboards::UtworzFrmSensIRNTCCalib()); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &irboards::OknoKalibracjiNTC::Command2_Click); }},
    {"NtcNewer", 3,
     [](UtrataLacza& t) { t.Dodaj<irboards::frmSensIRNTCCalib_vx2>(irboards::UtworzFrmSensIRNTCCalibVx2()); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &irboards::OknoKalibracjiNTC::Command2_Click); }},
    {"DriftOverOlderIRAfterSave", 6,
     [](UtrataLacza& t) {
         StarszeIR(t);
         core::stan.gFormaWywolujaca = t.Okno<QWidget>(0);
         auto* d = t.Dodaj<compensation::diaDryftTermiczny>(compensation::UtworzDiaDryftTermiczny());
         d->Command13_Click();
     },
     [](UtrataLacza& t) { return Kliknij(t, 0, &ircal::frmSensIR2ch::Command7_Click); }},
    {"DriftOverNewerIR", 3,
     [](UtrataLacza& t) {
         NowszeIR(t);
         core::stan.gFormaWywolujaca = t.Okno<QWidget>(0);
         t.Dodaj<compensation::frmDryftTermiczny>(compensation::UtworzFrmDryftTermiczny());
     },
     [](UtrataLacza& t) { return Kliknij(t, 0, &irboards::frmSensIR2ch_vexlor::Command7_Click); }},
    {"PressureOverOlderIR", 6,
     [](UtrataLacza& t) {
         StarszeIR(t);
         t.Dodaj<compensation::frmPressAtm>(compensation::UtworzFrmPressAtm());
     },
     [](UtrataLacza& t) -> QWidget* {
         return t.OtworzPonownie<compensation::frmPressAtm>([] { return compensation::UtworzFrmPressAtm(); });
     }},
    {"PressureOverNewerIR", 3,
     [](UtrataLacza& t) {
         NowszeIR(t);
         t.Dodaj<compensation::frmPressAtm_vx2>(compensation::UtworzFrmPressAtm_vx2());
     },
     [](UtrataLacza& t) -> QWidget* {
         return t.OtworzPonownie<compensation::frmPressAtm_vx2>([] { return compensation::UtworzFrmPressAtm_vx2(); });
     }},
    {"Electrochemical", 4, [](UtrataLacza& t) { t.Dodaj<boards::frmSensElch>(boards::UtworzFrmSensElch(nullptr)); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &boards::frmSensElch::Command4_Click); }},
    {"Temperature", 5, [](UtrataLacza& t) { t.Dodaj<boards::frmSensTemp>(boards::UtworzFrmSensTemp(nullptr)); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &boards::OknoPlyty::Command4_Click); }},
    {"MultiSensor", 7, [](UtrataLacza& t) { t.Dodaj<boards::frmSensMulti>(boards::UtworzFrmSensMulti(nullptr)); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &boards::OknoPlyty::Command4_Click); }},
    {"AnalogInput", 8, [](UtrataLacza& t) { t.Dodaj<boards::frmSensAna>(boards::UtworzFrmSensAna(nullptr)); },
     [](UtrataLacza& t) { return Kliknij(t, 0, &boards::OknoPlyty::Command4_Click); }},
    {"O2ZeroCorrectionOverMultiSensor", 7,
     [](UtrataLacza& t) {
         t.Dodaj<boards::frmSensMulti>(boards::UtworzFrmSensMulti(nullptr));
         auto* d = new boards::frmO2Correction();
         d->Form_Load();
         t.Dodaj<boards::frmO2Correction>(d);
     },
     [](UtrataLacza& t) { return Kliknij(t, 1, &boards::frmO2Correction::Command4_Click); }},
    {"CpuStatePolling", 0,
     [](UtrataLacza& t) {
         link::stan.gTypUrzadzenia = QStringLiteral("DRX");
         t.Dodaj<config::frmNastawyCPU>(new config::frmNastawyCPU(nullptr, kTikMs, 1));
     },
     [](UtrataLacza& t) { return Kliknij(t, 0, &config::frmNastawyCPU::Command3_Click); }},
    {"LiveResults", 0,
     [](UtrataLacza& t) {
         auto* o = new results::frmResults(nullptr, kTikMs);
         o->Form_Load();
         o->show();
         t.Dodaj<results::frmResults>(o);
     },
     [](UtrataLacza& t) -> QWidget* {
         return t.OtworzPonownie<results::frmResults>([] {
             auto* o = new results::frmResults(nullptr, kTikMs);
             o->Form_Load();
             o->show();
             return o;
         });
     },
     "Double attempt to communicate was unsuccessful.\r\nBreak connection!\r\nTime: "},
};

// The analyzer gone before the window opens (switched off after the scan):
// the opening's reads run quiet and each window or dialog opened says so in
// one box, never one per read; nothing measures afterwards.
TEST_P(UtrataLacza, OtwarcieBezAnalizatoraJednoPudelkoNaOkno)
{
    const Wiersz& w = std::get<0>(GetParam());
    portZnika = std::get<1>(GetParam());
    Zaznacz(w.slot);
    wylacz = true;
    w.otworz(*this);
    ASSERT_FALSE(okna.empty());
    ASSERT_TRUE(test::DoczekajSie([&] { return !KtosMierzy(); }));
    // At most one box for each window opened (a dialog that reads nothing as
    // it opens adds none); a row that saves in its dialog adds that save's own.
    const bool zapis = std::string(w.nazwa).find("AfterSave") != std::string::npos;
    EXPECT_GE(pudelka.komunikaty.size(), 1);
    EXPECT_LE(pudelka.komunikaty.size(), qsizetype(okna.size()) + (zapis ? 1 : 0))
        << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(link::stan.gOffLine);
}

INSTANTIATE_TEST_SUITE_P(KazdyOdczytCykliczny, UtrataLacza,
                         ::testing::Combine(::testing::ValuesIn(kWiersze), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Przypadek>& i) {
                             return std::string(std::get<0>(i.param).nazwa)
                                    + (std::get<1>(i.param) ? "_PortGone" : "_SilentLine");
                         });

// The analyzer goes while the drift dialog saves over the measuring older IR
// window: the save says it failed, with the link's trouble, in its one box;
// the window's next tick finds the link still gone and stops measuring
// without a second box.
class UtrataLaczaWZapisie : public UtrataLacza {};

TEST_F(UtrataLaczaWZapisie, ZapisDryftuJednoPudelkoIPomiarZatrzymany)
{
    for (const bool znika : {true, false}) {
        SCOPED_TRACE(znika ? "port gone" : "silent line");
        portZnika = znika;
        wylacz = false;
        port.otwieralny = true;
        link::Polacz();
        ASSERT_FALSE(link::stan.gOffLine);
        Zaznacz(6);
        StarszeIR(*this);
        core::stan.gFormaWywolujaca = Okno<QWidget>(0);
        auto* d = Dodaj<compensation::diaDryftTermiczny>(compensation::UtworzDiaDryftTermiczny());
        ASSERT_TRUE(KtosMierzy());
        const qsizetype poOtwarciu = Ramki();
        ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
        pudelka.komunikaty.clear();

        wylacz = true;
        d->Command13_Click();
        ASSERT_TRUE(test::DoczekajSie([&] { return !KtosMierzy(); }));
        ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
        EXPECT_NE(pudelka.komunikaty[0].tytul, core::Tekst("TxtLink_011"));
        EXPECT_TRUE(link::stan.gOffLine);
        EXPECT_FALSE(core::stan.gZajety);
        core::stan.gFormaWywolujaca = nullptr;
        while (!okna.empty())
            okna.pop_back();
    }
}

} // namespace
