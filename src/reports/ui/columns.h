#pragma once
// frmColumns: ticks which of the 71 report-table columns the report grid
// shows. OK applies the boxes to gWidoczneKolumny; Cancel and the close box
// leave the flags as they were, at every showing.

#include "core/ui/columnsdialog.h"

namespace vx::reports {

class frmColumns : public core::OknoKolumn {
    Q_OBJECT

public:
    static constexpr int kLiczbaPol = 71;

    explicit frmColumns(QWidget* rodzic = nullptr);

    // Event handlers; Command3 (default) ticks columns 0..15.
    void Form_Load();

protected:
    bool& Flaga(int i) override;

private:
    void UstawTekstyJezyka();
};

} // namespace vx::reports
