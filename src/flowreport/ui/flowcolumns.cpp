/*
 * Supplies the base dialog with the gas captions, the translated texts and a reference to each
 * visibility flag, so the base can read and write the choice that the report later uses.
 */
#include "flowreport/ui/flowcolumns.h"

#include "core/state.h"
#include "flowreport/emissionreport.h"
#include "flowreport/state.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace vx::flowreport {

namespace {
constexpr int kOstatniDomyslny = 5; // CO2 .. NOx
} // namespace

frmReportOnFlowColumns::frmReportOnFlowColumns(QWidget* rodzic)
    : OknoKolumn(kLiczbaPol, kLiczbaPol, kOstatniDomyslny, rodzic)
{
    setObjectName(QStringLiteral("frmReportOnFlowColumns"));
    for (int i = 0; i < kLiczbaPol; ++i)
        Check1(i)->setText(KolumnaGazu(i, false));
    // Comes after the captions are in place; it sets the translated texts and then loads the
    // boxes.
    Form_Load();
}

void frmReportOnFlowColumns::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmRFlow_012"));
    Command1()->setText(core::Tekst("frmRFlow_061"));
    Command2()->setText(core::Tekst("frmRFlow_062"));
    Command3()->setText(core::Tekst("Txt_Default"));
    Frame1()->setTitle(core::Tekst("TxtFuel_002"));
    CancelButton()->setText(core::Tekst("Txt_Cancel"));
}

void frmReportOnFlowColumns::Form_Load()
{
    UstawTekstyJezyka();
    ZaladujPola();
}

bool& frmReportOnFlowColumns::Flaga(int i)
{
    // Returned by reference so the base class can write it too; i is not range-checked here.
    return stan.raport.gWidoczneGazy[static_cast<size_t>(i)];
}

} // namespace vx::flowreport
