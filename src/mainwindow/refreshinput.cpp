// Kept apart from the display rules: it reaches the connect's text builders,
// which the rules' tests do not need.

#include "core/state.h"
#include "link/connect.h"
#include "mainwindow/refresh.h"

namespace vx::mainwindow {

WejscieOdswiezenia WejscieZGlobali(int zaznaczony)
{
    WejscieOdswiezenia we;
    we.typUrzadzenia = link::stan.gTypUrzadzenia;
    we.zajety = core::stan.gZajety;
    we.offLine = link::stan.gOffLine;
    we.trybSerwisowy = core::stan.gTrybSerwisowy;
    we.zapisWynikow = core::stan.gZapisWynikow;
    we.portCOM = core::stan.gPortCOM;
    we.ustawieniaPortu = core::stan.gUstawieniaPortu;
    we.moduly = link::stan.gModuly;
    for (int i = 0; i < link::kLiczbaAdresow; ++i) {
        we.opisy[i] = link::OpisModulu(we.moduly[i][0], we.moduly[i][1]);
        we.wersje[i] = link::WersjaModulu(i);
    }
    we.zaznaczony = zaznaczony;
    if (link::stan.gSlotOkna != link::kBrakAdresu)
        we.slotOkna = link::stan.gSlotOkna;
    return we;
}

} // namespace vx::mainwindow
