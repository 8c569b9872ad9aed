#include "compensation/ui/openers.h"

#include "compensation/ui/driftdialogs.h"
#include "compensation/ui/pressatmdialog.h"
#include "compensation/ui/pressvxdialog.h"
#include "mainwindow/ui/windowregistry.h"

namespace vx::compensation {

void RejestrujOknaKompensacji()
{
    // The thermal-drift windows, opened by Command20 of both IR windows.
    mainwindow::RejestrujOkno(QStringLiteral("diaDryftTermiczny"),
                              mainwindow::OtwieraczZFabryki(QStringLiteral("diaDryftTermiczny"), UtworzDiaDryftTermiczny));
    mainwindow::RejestrujOkno(QStringLiteral("frmDryftTermiczny"),
                              mainwindow::OtwieraczZFabryki(QStringLiteral("frmDryftTermiczny"), UtworzFrmDryftTermiczny));
    // The older IR board's atmospheric pressure, opened by its Command21.
    mainwindow::RejestrujOkno(QStringLiteral("frmPressAtm"),
                              mainwindow::OtwieraczZFabryki(QStringLiteral("frmPressAtm"), UtworzFrmPressAtm));
    // The newer IR board's pressure compensation, opened by its Command28.
    mainwindow::RejestrujOkno(QStringLiteral("frmPressAtm_vx2"),
                              mainwindow::OtwieraczZFabryki(QStringLiteral("frmPressAtm_vx2"), UtworzFrmPressAtm_vx2));
}

} // namespace vx::compensation
