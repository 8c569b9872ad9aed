#pragma once
// Every window and dialog with a cyclic reading, opened on the simulated
// analyzer of resources/simulator.json and measuring with a short tick: the
// rows (the windows opened, the one under test last, and its Start) and the
// fixture they run in. The analyzer can be switched off mid-reading, its
// port going with it or not.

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

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <ostream>
#include <tuple>
#include <memory>
#include <vector>

namespace vx::test::odczyty {

class OdczytyCykliczne;

// One row: the windows opened on the selected slot (the last one is the
// reading under test, the ones before it its callers), and its Start.
struct Wiersz {
    const char* nazwa;
    int slot;
    std::function<void(OdczytyCykliczne&)> otworz;
    // Start again; the window that then measures.
    std::function<QWidget*(OdczytyCykliczne&)> start;
    // The window's own fixed message instead of the link's box.
    const char* wlasnyKomunikat = nullptr;
    // The Close (or Cancel) button of the window under test.
    const char* zamknij = "Command1";
};

inline void PrintTo(const Wiersz& w, std::ostream* os) { *os << w.nazwa; }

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

class OdczytyCykliczne : public test::TestAnalizatora {
public:
    // A window as its opener makes it, loaded, measuring with a short tick.
    template <typename T>
    T* Dodaj(QWidget* okno)
    {
        okna.emplace_back(okno);
        auto tiki = std::make_shared<int>(0);
        m_wolneTiki[okno] = tiki;
        for (QTimer* t : Timery(okno)) {
            t->setInterval(kTikMs);
            t->installEventFilter(new FiltrTikow(t, tiki));
        }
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

    // Waits until the window under test (the last one) has ticked while no
    // exchange waited, so its reading ran whole since the call: the readings
    // stand as they will go on, whatever the machine's speed (a busy flag
    // that each reading sets in turn is then the last one's). True at once
    // when it does not measure.
    bool DoczekajPelnegoTiku()
    {
        if (okna.empty())
            return true;
        QWidget* okno = okna.back().get();
        const auto tiki = m_wolneTiki.count(okno) ? m_wolneTiki.at(okno) : nullptr;
        if (!tiki)
            return true;
        const int od = *tiki;
        return test::DoczekajSie([&] { return !Mierzy(okno) || *tiki > od; });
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
            if (przyRamce)
                przyRamce();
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

    // Counts the timer's ticks that found no exchange waiting (the window's
    // reading can run then); the count goes up before the tick runs, and a
    // wait looks at it only once the tick's event has been handled.
    class FiltrTikow : public QObject {
    public:
        FiltrTikow(QObject* timer, std::shared_ptr<int> tiki) : QObject(timer), m_tiki(std::move(tiki)) {}
        bool eventFilter(QObject*, QEvent* zdarzenie) override
        {
            if (zdarzenie->type() == QEvent::Timer && !link::BiezaceLacze().czeka())
                ++*m_tiki;
            return false;
        }

    private:
        std::shared_ptr<int> m_tiki;
    };

    PudelkaPrzyPomiarze pudelka;
    // Called as each frame reaches the analyzer (before its reply is made).
    std::function<void()> przyRamce;
    std::map<const QWidget*, std::shared_ptr<int>> m_wolneTiki;
    std::vector<std::unique_ptr<QWidget>> okna;
    bool wylacz = false;
    bool wylaczony = false;
    bool portZnika = true;
};

// --- the rows -------------------------------------------------------------------

template <typename T>
QWidget* Kliknij(OdczytyCykliczne& t, std::size_t i, void (T::*polecenie)())
{
    T* o = t.Okno<T>(i);
    if (!o)
        return nullptr;
    (o->*polecenie)();
    return o;
}

inline void StarszeIR(OdczytyCykliczne& t) { t.Dodaj<ircal::frmSensIR2ch>(ircal::UtworzFrmSensIR2ch()); }
inline void NowszeIR(OdczytyCykliczne& t) { t.Dodaj<irboards::frmSensIR2ch_vexlor>(irboards::UtworzFrmSensIR2chVexlor()); }

inline const Wiersz kWiersze[] = {
    {"OlderIR", 6, StarszeIR, [](OdczytyCykliczne& t) { return Kliknij(t, 0, &ircal::frmSensIR2ch::Command7_Click); }},
    {"NewerIR", 3, NowszeIR,
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &irboards::frmSensIR2ch_vexlor::Command7_Click); }},
    {"AllIRChannels", 3, [](OdczytyCykliczne& t) { t.Dodaj<irboards::frmSensIRAll>(irboards::UtworzFrmSensIRAll()); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &irboards::frmSensIRAll::Command2_Click); }},
    {"NtcOlder", 6,
     [](OdczytyCykliczne& t) { t.Dodaj<irboards::frmSensIRNTCCalib>(irboards::UtworzFrmSensIRNTCCalib()); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &irboards::OknoKalibracjiNTC::Command2_Click); }, nullptr, "CancelButton"},
    {"NtcNewer", 3,
     [](OdczytyCykliczne& t) { t.Dodaj<irboards::frmSensIRNTCCalib_vx2>(irboards::UtworzFrmSensIRNTCCalibVx2()); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &irboards::OknoKalibracjiNTC::Command2_Click); }, nullptr, "CancelButton"},
    {"DriftOverOlderIRAfterSave", 6,
     [](OdczytyCykliczne& t) {
         StarszeIR(t);
         core::stan.gFormaWywolujaca = t.Okno<QWidget>(0);
         auto* d = t.Dodaj<compensation::diaDryftTermiczny>(compensation::UtworzDiaDryftTermiczny());
         d->Command13_Click();
     },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &ircal::frmSensIR2ch::Command7_Click); }},
    {"DriftOverNewerIR", 3,
     [](OdczytyCykliczne& t) {
         NowszeIR(t);
         core::stan.gFormaWywolujaca = t.Okno<QWidget>(0);
         t.Dodaj<compensation::frmDryftTermiczny>(compensation::UtworzFrmDryftTermiczny());
     },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &irboards::frmSensIR2ch_vexlor::Command7_Click); }},
    {"PressureOverOlderIR", 6,
     [](OdczytyCykliczne& t) {
         StarszeIR(t);
         t.Dodaj<compensation::frmPressAtm>(compensation::UtworzFrmPressAtm());
     },
     [](OdczytyCykliczne& t) -> QWidget* {
         return t.OtworzPonownie<compensation::frmPressAtm>([] { return compensation::UtworzFrmPressAtm(); });
     }, nullptr, "cmdClose"},
    {"PressureOverNewerIR", 3,
     [](OdczytyCykliczne& t) {
         NowszeIR(t);
         t.Dodaj<compensation::frmPressAtm_vx2>(compensation::UtworzFrmPressAtm_vx2());
     },
     [](OdczytyCykliczne& t) -> QWidget* {
         return t.OtworzPonownie<compensation::frmPressAtm_vx2>([] { return compensation::UtworzFrmPressAtm_vx2(); });
     }, nullptr, "cmdClose"},
    {"Electrochemical", 4, [](OdczytyCykliczne& t) { t.Dodaj<boards::frmSensElch>(boards::UtworzFrmSensElch(nullptr)); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &boards::frmSensElch::Command4_Click); }},
    {"Temperature", 5, [](OdczytyCykliczne& t) { t.Dodaj<boards::frmSensTemp>(boards::UtworzFrmSensTemp(nullptr)); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &boards::OknoPlyty::Command4_Click); }},
    {"MultiSensor", 7, [](OdczytyCykliczne& t) { t.Dodaj<boards::frmSensMulti>(boards::UtworzFrmSensMulti(nullptr)); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &boards::OknoPlyty::Command4_Click); }},
    {"AnalogInput", 8, [](OdczytyCykliczne& t) { t.Dodaj<boards::frmSensAna>(boards::UtworzFrmSensAna(nullptr)); },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &boards::OknoPlyty::Command4_Click); }},
    {"O2ZeroCorrectionOverMultiSensor", 7,
     [](OdczytyCykliczne& t) {
         t.Dodaj<boards::frmSensMulti>(boards::UtworzFrmSensMulti(nullptr));
         auto* d = new boards::frmO2Correction();
         d->Form_Load();
         t.Dodaj<boards::frmO2Correction>(d);
     },
     [](OdczytyCykliczne& t) { return Kliknij(t, 1, &boards::frmO2Correction::Command4_Click); }, nullptr, "CancelButton"},
    {"CpuStatePolling", 0,
     [](OdczytyCykliczne& t) {
         link::stan.gTypUrzadzenia = QStringLiteral("DRX");
         t.Dodaj<config::frmNastawyCPU>(new config::frmNastawyCPU(nullptr, kTikMs, 1));
     },
     [](OdczytyCykliczne& t) { return Kliknij(t, 0, &config::frmNastawyCPU::Command3_Click); }, nullptr, "CancelButton"},
    {"LiveResults", 0,
     [](OdczytyCykliczne& t) {
         auto* o = new results::frmResults(nullptr, kTikMs);
         o->Form_Load();
         o->show();
         t.Dodaj<results::frmResults>(o);
     },
     [](OdczytyCykliczne& t) -> QWidget* {
         return t.OtworzPonownie<results::frmResults>([] {
             auto* o = new results::frmResults(nullptr, kTikMs);
             o->Form_Load();
             o->show();
             return o;
         });
     },
     "Double attempt to communicate was unsuccessful.\r\nBreak connection!\r\nTime: "},
};

} // namespace vx::test::odczyty
