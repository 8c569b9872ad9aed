#include "compensation/ui/openers.h"

#include "compensation/ui/driftdialogs.h"
#include "compensation/ui/pressatmdialog.h"
#include "compensation/ui/pressvxdialog.h"
#include "core/ui/windowregistry.h"

namespace vx::compensation {

void RejestrujOknaKompensacji()
{
    // The thermal-drift windows, opened by Command20 of both IR windows.
    core::RejestrujOkno(QStringLiteral("diaDryftTermiczny"),
                              core::OtwieraczZFabryki(QStringLiteral("diaDryftTermiczny"), UtworzDiaDryftTermiczny));
    core::RejestrujOkno(QStringLiteral("frmDryftTermiczny"),
                              core::OtwieraczZFabryki(QStringLiteral("frmDryftTermiczny"), UtworzFrmDryftTermiczny));
    // The older IR board's atmospheric pressure, opened by its Command21.
    core::RejestrujOkno(QStringLiteral("frmPressAtm"),
                              core::OtwieraczZFabryki(QStringLiteral("frmPressAtm"), UtworzFrmPressAtm));
    // The newer IR board's pressure compensation, opened by its Command28.
    core::RejestrujOkno(QStringLiteral("frmPressAtm_vx2"),
                              core::OtwieraczZFabryki(QStringLiteral("frmPressAtm_vx2"), UtworzFrmPressAtm_vx2));
}

} // namespace vx::compensation
