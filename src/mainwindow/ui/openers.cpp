#include "mainwindow/ui/openers.h"

#include "boards/ui/openers.h"
#include "compensation/ui/openers.h"
#include "config/fuels.h"
#include "config/ui/anaoutwindow.h"
#include "config/ui/fuelwindow.h"
#include "config/ui/nastawycpu.h"
#include "config/ui/screenswindow.h"
#include "config/ui/printoutswindow.h"
#include "core/state.h"
#include "core/ui/aboutbox.h"
#include "flowreport/ui/reportbasedonflow.h"
#include "ircal/ui/rangedialog.h"
#include "ircal/ui/sensir2ch.h"
#include "ircal/ui/serialdialog.h"
#include "ircal/ui/zeroshiftdialog.h"
#include "irboards/ui/irall.h"
#include "irboards/ui/openers.h"
#include "irboards/ui/sensirvexlor.h"
#include "link/ui/settingsdialog.h"
#include "link/ui/tracewindow.h"
#include "mainwindow/memorytools/ui/flashee.h"
#include "mainwindow/memorytools/ui/raportrom.h"
#include "mainwindow/memorytools/ui/restorefactory.h"
#include "mainwindow/ui/mainwindow.h"
#include "mainwindow/ui/startup.h"
#include "core/ui/windowregistry.h"
#include "results/ui/resultswindow.h"

#include <QFrame>
#include "reports/ui/convertreport.h"
#include "reports/ui/reportbase.h"

namespace vx::mainwindow {

using core::KontekstOtwarcia;
using core::Pokazanie;
using core::OtwieraczZFabryki;
using core::PilnujRozmiaru;
using core::PokazWedlugKontekstu;
using core::RejestrujOkno;
using core::UstawCzytnikPaliw;
using core::ZaladowaneOkno;

void RejestrujOknaProgramu()
{
    // The settings dialog is modal whoever opens it.
    RejestrujOkno(QStringLiteral("frmProperties"), [](const KontekstOtwarcia& k) {
        KontekstOtwarcia modalnie = k;
        modalnie.jak = Pokazanie::Modalne;
        PokazWedlugKontekstu(new link::frmProperties(MDIForm1::Instancja(), k.oknoGlowne), modalnie);
    });
    // These two keep one window each and show it themselves.
    RejestrujOkno(QStringLiteral("frmDebugRX"), [](const KontekstOtwarcia& k) {
        PilnujRozmiaru(link::frmDebugRX::Forma(k.oknoGlowne));
        link::frmDebugRX::Pokaz(k.oknoGlowne);
    });
    RejestrujOkno(QStringLiteral("frmAbout"), [](const KontekstOtwarcia& k) {
        PilnujRozmiaru(core::frmAbout::Forma(k.oknoGlowne));
        core::frmAbout::Pokaz(TekstWersji() + QStringLiteral(", ") + core::stan.gFirma + QStringLiteral(" 2007"),
                              k.oknoGlowne);
    });
    RejestrujOkno(QStringLiteral("frmFlashEE"), OtwieraczZFabryki(QStringLiteral("frmFlashEE"), UtworzFrmFlashEE));
    RejestrujOkno(QStringLiteral("frmRestoreFactory"),
                  OtwieraczZFabryki(QStringLiteral("frmRestoreFactory"), UtworzFrmRestoreFactory));
    RejestrujOkno(QStringLiteral("frmRaportROM"),
                  OtwieraczZFabryki(QStringLiteral("frmRaportROM"), UtworzFrmRaportROM));
    // The older IR board's window and the dialogs it opens by name.
    RejestrujOkno(QStringLiteral("frmSensIR2ch"),
                  OtwieraczZFabryki(QStringLiteral("frmSensIR2ch"), ircal::UtworzFrmSensIR2ch));
    RejestrujOkno(QStringLiteral("frmZakresIR"), OtwieraczZFabryki(QStringLiteral("frmZakresIR"), ircal::UtworzFrmZakresIR));
    RejestrujOkno(QStringLiteral("frmZeroShift"),
                  OtwieraczZFabryki(QStringLiteral("frmZeroShift"), ircal::UtworzFrmZeroShift));
    RejestrujOkno(QStringLiteral("frmSerialIR"), OtwieraczZFabryki(QStringLiteral("frmSerialIR"), ircal::UtworzFrmSerialIR));
    // The IR parameter dialogs of both IR windows and their NTC calibration.
    irboards::RejestrujDialogiParametrowIR();
    // The newer IR board's window (types 23 and 24).
    RejestrujOkno(QStringLiteral("frmSensIR2ch_vexlor"),
                  OtwieraczZFabryki(QStringLiteral("frmSensIR2ch_vexlor"), irboards::UtworzFrmSensIR2chVexlor));
    // The readout of all IR gas channels, the results command in service mode.
    RejestrujOkno(QStringLiteral("frmSensIRAll"),
                  OtwieraczZFabryki(QStringLiteral("frmSensIRAll"), irboards::UtworzFrmSensIRAll));
    // The CPU settings, modal whoever opens it.
    RejestrujOkno(QStringLiteral("frmNastawyCPU"),
                  OtwieraczZFabryki(QStringLiteral("frmNastawyCPU"), config::UtworzFrmNastawyCPU));
    // The display-screen editor, a child window once; the main window has
    // identified the CPU before it asks.
    RejestrujOkno(QStringLiteral("frmScreens"), OtwieraczZFabryki(QStringLiteral("frmScreens"), config::UtworzFrmScreens));
    // The analog-output board's window (types 96..111), a child window.
    RejestrujOkno(QStringLiteral("frmAnaOutUser"),
                  OtwieraczZFabryki(QStringLiteral("frmAnaOutUser"), config::UtworzFrmAnaOutUser));
    // The printout editor, a separate window once; the main window has
    // identified the CPU before it asks.
    RejestrujOkno(QStringLiteral("frmPrintOuts"),
                  OtwieraczZFabryki(QStringLiteral("frmPrintOuts"), config::UtworzFrmPrintOuts));
    // The report grid, shown modally by the "Test" command.
    RejestrujOkno(QStringLiteral("frmReportBase"), OtwieraczZFabryki(QStringLiteral("frmReportBase"), [](QWidget* rodzic) {
                      return new reports::frmReportBase(rodzic);
                  }));
    // The converter exists once; each opening runs its load step again.
    RejestrujOkno(QStringLiteral("frmConvertReport"), [](const KontekstOtwarcia& k) {
        if (auto* f = qobject_cast<reports::frmConvertReport*>(ZaladowaneOkno(QStringLiteral("frmConvertReport")))) {
            f->Form_Load();
            OtwieraczZFabryki(QStringLiteral("frmConvertReport"), [](QWidget*) { return nullptr; })(k);
            return;
        }
        PokazWedlugKontekstu(new reports::frmConvertReport(), k);
    });
    // The emission report, a child window opened maximized (compact while
    // the table holds no serial number).
    RejestrujOkno(QStringLiteral("frmReportBasedOnFlow"), [](const KontekstOtwarcia& k) {
        const QString nazwa = QStringLiteral("frmReportBasedOnFlow");
        const bool zaladowane = ZaladowaneOkno(nazwa) != nullptr;
        OtwieraczZFabryki(nazwa, [](QWidget* rodzic) { return new flowreport::frmReportBasedOnFlow(rodzic); })(k);
        if (auto* f = qobject_cast<flowreport::frmReportBasedOnFlow*>(ZaladowaneOkno(nazwa)); f && !zaladowane)
            f->Maksymalizuj();
    });
    // The live results, modal; it drives the main window's ONLINE and RECORDING strips.
    results::UstawUslugiOknaWynikow({[](bool w) {
                                         if (MDIForm1* m = MDIForm1::Instancja())
                                             m->Picture2()->setVisible(w);
                                     },
                                     [](bool w) {
                                         if (MDIForm1* m = MDIForm1::Instancja())
                                             m->Picture4()->setVisible(w);
                                     }});
    RejestrujOkno(QStringLiteral("frmResults"), OtwieraczZFabryki(QStringLiteral("frmResults"), results::UtworzFrmResults));
    // The Fuels command reads the analyzer's user fuels before its window opens.
    UstawCzytnikPaliw([] { return config::CzytajPaliwa(); });
    // The fuels window; it closes itself while opening when the table cannot be opened.
    RejestrujOkno(QStringLiteral("frmFuel"), OtwieraczZFabryki(QStringLiteral("frmFuel"), config::UtworzFrmFuel));
    // Each later subsystem registers its own windows.
    compensation::RejestrujOknaKompensacji();
    boards::RejestrujOknaPlyt();
}

} // namespace vx::mainwindow
