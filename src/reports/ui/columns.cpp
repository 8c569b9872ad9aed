/*
 * Sets up the column chooser on top of a general dialog base class. This class supplies the texts,
 * the box labels and access to the visibility flags, and the base does the rest.
 */
#include "reports/ui/columns.h"

#include "core/state.h"
#include "reports/reporttable.h"
#include "reports/state.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace vx::reports {

namespace {
constexpr int kWLewejKolumnie = 36; // boxes 0..35 left, 36..70 right
constexpr int kOstatniaDomyslna = 15; // NazwaPliku .. CO2
} // namespace

frmColumns::frmColumns(QWidget* rodzic)
    : OknoKolumn(kLiczbaPol, kWLewejKolumnie, kOstatniaDomyslna, rodzic)
{
    setObjectName(QStringLiteral("frmColumns"));
    // Called here and not from the base, whose constructor could not yet reach this class's Flaga.
    Form_Load();
}

void frmColumns::UstawTekstyJezyka()
{
    setWindowTitle(QStringLiteral("MMC columns reports"));
    Command3()->setText(core::Tekst("Txt_Default"));
    Command2()->setText(core::Tekst("Txt_AllOff"));
    Command1()->setText(core::Tekst("Txt_AllOn"));
    Frame1()->setTitle(core::Tekst("TxtFuel_002"));
    CancelButton()->setText(core::Tekst("Txt_Cancel"));
}

void frmColumns::Form_Load()
{
    UstawTekstyJezyka();
    // UstawNazwyKolumn must have run before, or the labels are empty.
    for (int i = 0; i < kLiczbaPol; ++i)
        Check1(i)->setText(stan.gNazwyKolumn[static_cast<size_t>(i)]);
    // Each showing starts as Cancel: only OK applies the boxes.
    ZaladujPola();
}

bool& frmColumns::Flaga(int i)
{
    // A reference, so a caller can change the flag itself.
    return stan.gWidoczneKolumny[static_cast<size_t>(i)];
}

} // namespace vx::reports
