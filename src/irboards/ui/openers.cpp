/*
 * Ties four dialog names to the functions that create the dialogs, so that a window can open one
 * knowing only its name.
 */
#include "irboards/ui/openers.h"

#include "irboards/ui/dividerdialog.h"
#include "irboards/ui/ntcdialog.h"
#include "irboards/ui/typirdialog.h"
#include "core/ui/windowregistry.h"

namespace vx::irboards {

void RejestrujDialogiParametrowIR()
{
    using core::OtwieraczZFabryki;
    using core::RejestrujOkno;
    // The name is the key that callers pass to OtworzDialog, so both spellings here must match
    // theirs exactly.
    RejestrujOkno(QStringLiteral("frmTypIR"), OtwieraczZFabryki(QStringLiteral("frmTypIR"), UtworzFrmTypIR));
    RejestrujOkno(QStringLiteral("FrmDividerIR"), OtwieraczZFabryki(QStringLiteral("FrmDividerIR"), UtworzFrmDividerIR));
    RejestrujOkno(QStringLiteral("frmSensIRNTCCalib"),
                  OtwieraczZFabryki(QStringLiteral("frmSensIRNTCCalib"), UtworzFrmSensIRNTCCalib));
    RejestrujOkno(QStringLiteral("frmSensIRNTCCalib_vx2"),
                  OtwieraczZFabryki(QStringLiteral("frmSensIRNTCCalib_vx2"), UtworzFrmSensIRNTCCalibVx2));
}

} // namespace vx::irboards
