/*
 * Tests trigger menu actions by object name and then compare what was recorded. SetUp resets the
 * shared link, window and configuration state, registers a recorder under each listed window name
 * and only then builds and shows the main window. A command that opens a registered window thus
 * adds an entry to `otwarte` instead of building a dialog. TearDown undoes this in reverse, the
 * window first.
 */
#pragma once
// Common ground of the main-window tests: the window over a test port with
// millisecond ticks, a message recorder, and openers that only record which
// window was asked for and how.

#include "core/language.h"
#include "core/state.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "link/state.h"
#include "link/testport.h"
#include "config/state.h"
#include "mainwindow/state.h"
#include "mainwindow/ui/mainwindow.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QList>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>

namespace vx::test {

// Runs `krok` on the first visible top-level window of type T once the event
// loop runs (a modal dialog shown meanwhile).
template <typename T>
void GdyPokazane(std::function<void(T*)> krok)
{
    // Call this before the action that opens the dialog: the zero timer fires inside the modal
    // loop. It looks once, so a window shown later counts as a failure.
    QTimer::singleShot(0, [krok = std::move(krok)] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                // The step may close and destroy windows, so the copied list must not be walked
                // any further after it.
                krok(t);
                return;
            }
        ADD_FAILURE() << "window not shown";
    });
}

class OknoTestowe : public mainwindow::MDIForm1 {
public:
    using MDIForm1::MDIForm1;
    void Beep() override { ++beepy; }
    int beepy = 0;
};

struct Otwarcie {
    QString okno;
    core::Pokazanie jak;
    QString polecenie;
    bool operator==(const Otwarcie&) const = default;
};

inline void PrintTo(const Otwarcie& o, std::ostream* os)
{
    *os << o.okno.toStdString() << "/" << static_cast<int>(o.jak) << "/" << o.polecenie.toStdString();
}

class TestOkna : public TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        link::Resetuj();
        mainwindow::Resetuj();
        config::Resetuj();
        // A failure here leaves `okno` null and skips the test body, but TearDown still runs.
        ASSERT_TRUE(core::WczytajJezyk(QStringLiteral("gb")));
        core::stan.gPortCOM = QStringLiteral("/dev/ttyTEST0");
        core::stan.gFirma = QStringLiteral("kavra");
        for (const char* nazwa :
             {"frmNastawyCPU", "frmSensIR2ch", "frmSensIR2ch_vexlor", "frmSensElch", "frmSensTemp", "frmSensMulti",
              "frmSensAna", "frmAnaOutUser", "frmSensIRAll", "frmResults", "frmFlashEE", "frmRestoreFactory",
              "frmRaportROM", "frmDebugRX", "frmScreens", "frmPrintOuts", "frmFuel", "frmReportBasedOnFlow",
              "frmConvertReport", "frmProperties", "frmAbout"}) {
            const QString n = QString::fromLatin1(nazwa);
            // The recorder holds the fixture's address, so it must be unregistered before the
            // fixture dies. `n` is copied because the loop variable ends first.
            core::RejestrujOkno(n, [this, n](const core::KontekstOtwarcia& k) {
                otwarte.append({n, k.jak, k.polecenie});
            });
        }
        okno = std::make_unique<OknoTestowe>(&port, 2, 1);
        okno->PodstawTekstyMDI();
        okno->OdswiezOknoGlowne();
        okno->show();
    }
    void TearDown() override
    {
        okno.reset();
        core::WyrejestrujWszystkieOkna();
        core::UstawCzytnikPaliw({});
        mainwindow::Resetuj();
        config::Resetuj();
        link::Resetuj();
        TestRdzenia::TearDown();
    }

    QAction* Menu(const char* nazwa) const { return okno->findChild<QAction*>(QString::fromLatin1(nazwa)); }
    void Wyzwol(const char* nazwa) const
    {
        // A wrong name gives null; the assertion then leaves only this helper, and the calling
        // test goes on.
        QAction* a = Menu(nazwa);
        ASSERT_NE(a, nullptr) << nazwa;
        a->trigger();
    }
    // Service mode switched on directly, and the window brought in line.
    void Serwis(bool wl)
    {
        core::stan.gTrybSerwisowy = wl;
        okno->PodstawTekstyMDI();
        okno->OdswiezOknoGlowne();
    }
    QStringList Teksty() const { return komunikaty.tekstyKomunikatow(); }

    RejestratorKomunikatow komunikaty;
    link::PortTestowy port;
    QList<Otwarcie> otwarte;
    // Declared after `port`, whose address the window holds, so that it is destroyed first.
    std::unique_ptr<OknoTestowe> okno;
};

} // namespace vx::test
