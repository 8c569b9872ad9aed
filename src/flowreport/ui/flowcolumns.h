#pragma once
// frmReportOnFlowColumns: ticks the gases the emission report shows. OK
// stores the boxes in gWidoczneGazy; Cancel and the close box leave it as it
// was, at every showing.

#include "core/ui/columnsdialog.h"

namespace vx::flowreport {

class frmReportOnFlowColumns : public core::OknoKolumn {
    Q_OBJECT

public:
    static constexpr int kLiczbaPol = 14;

    explicit frmReportOnFlowColumns(QWidget* rodzic = nullptr);

    // Event handlers; Command3 (default) ticks CO2 .. NOx.
    void Form_Load();
    void UstawTekstyJezyka();

protected:
    bool& Flaga(int i) override;
};

} // namespace vx::flowreport
