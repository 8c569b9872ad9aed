// Redraws the emission chart 100 times under the address sanitizer's leak
// check. Only what the redraws allocate is checked: the set-up (the
// application, the window, Qt's own caches) runs with the check off, so a
// redraw that drops an object without deleting it is the only thing left to
// find. Exit code 0 when nothing leaked.

#include "core/language.h"
#include "core/messages.h"
#include "core/state.h"
#include "flowreport/emissionimport.h"
#include "flowreport/emissiontable.h"
#include "flowreport/state.h"
#include "flowreport/testreport.h"
#include "flowreport/ui/reportbasedonflow.h"

#include <sanitizer/lsan_interface.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class BezKomunikatow : public vx::core::UslugaKomunikatow {
public:
    vx::core::Odpowiedz pokaz(const vx::core::Komunikat& k) override
    {
        return k.przyciski == vx::core::Przyciski::TakNie ? vx::core::Odpowiedz::Nie : vx::core::PierwszyPrzycisk(k.przyciski);
    }
};

class StalyPrzekroj : public vx::flowreport::PytanieOPrzekroj {
public:
    void Zapytaj(const QString&, const QString&, bool) override { vx::flowreport::stan.gBiezacyPrzekroj = 0.5f; }
};

} // namespace

int main(int argc, char* argv[])
{
    using namespace vx;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    __lsan_disable();
    int wynik = 1;
    {
        QApplication app(argc, argv);
        QTemporaryDir dane;
        BezKomunikatow komunikaty;
        core::UstawUslugeKomunikatow(&komunikaty);
        core::stan.gKatalogDanych = dane.path();
        core::stan.katalogProgramu = QStringLiteral(VEXLOR_PROGRAM_DIR);
        core::WczytajJezyk(QStringLiteral("gb"));
        const QString karta = dane.filePath(QStringLiteral("karta"));
        QDir().mkpath(karta);
        flowreport::GenerujLosowyRaport(karta);
        flowreport::SprawdzStruktureBazy();
        StalyPrzekroj pytanie;
        flowreport::ImportEmisji(pytanie).ImportujZKatalogu(karta);
        flowreport::frmReportBasedOnFlow::KorzenieSzukania() = [] { return QStringList{}; };
        {
            flowreport::frmReportBasedOnFlow okno;
            okno.show();
            // One redraw of each kind with the check off, so caches that
            // fill once are not counted.
            okno.OdswiezRaport();
            okno.chkSuma()->click();
            okno.chkSuma()->click();
            const int przed = okno.LiczbaRysowan();
            __lsan_enable();
            for (int i = 0; i < 100; ++i) {
                if (i % 2)
                    okno.chkSuma()->click();
                else
                    okno.OdswiezRaport();
            }
            const int narysowano = okno.LiczbaRysowan() - przed;
            // Leaks are looked for while the window still holds what it
            // should: everything it dropped and did not delete is reported.
            const int wycieki = __lsan_do_recoverable_leak_check();
            __lsan_disable();
            std::printf("chart redraws: %d, leak check: %s\n", narysowano, wycieki ? "LEAKS" : "none");
            wynik = narysowano == 100 && !wycieki ? 0 : 1;
        }
        core::UstawUslugeKomunikatow(nullptr);
    }
    // The verdict is the check above; the one at exit would also count what
    // Qt's caches hold until the process ends.
    std::fflush(stdout);
    std::_Exit(wynik);
}
