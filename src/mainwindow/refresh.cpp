/*
 * Turns a snapshot of the program's state into the texts, flags and slot selection of the main
 * window, touching no widget. ObliczWidok takes WejscieOdswiezenia, settles each slot's caption
 * and availability, then the menus, and last the selected slot, which the slot flags are marked
 * from. ObliczTeksty supplies the captions that need just the service flag and the company name.
 */
#include "mainwindow/refresh.h"

#include "core/state.h"
#include "link/port.h"

namespace vx::mainwindow {

using core::Tekst;

// Also serves as the validity test for a slot number: kBrakSlotu (-1) and the buttonless 1 and 2
// all give false.
bool MaPrzycisk(int indeks) { return indeks == 0 || (indeks >= 3 && indeks <= 16); }

bool PrzyciskWidoczny(int indeks) { return indeks == 0 || (indeks >= 3 && indeks <= 11) || indeks == 16; }

QString TekstStatusu(const QString& portCOM, const QString& ustawieniaPortu, bool offLine)
{
    QString ustawienia = ustawieniaPortu;
    // Only blanks are removed, so "38400, N, 8, 1" appears as "38400,N,8,1".
    ustawienia.remove(QLatin1Char(' '));
    return link::TekstPortu(portCOM) + QStringLiteral(" (") + ustawienia + QStringLiteral("), ") +
           (offLine ? QStringLiteral("Off Line") : QStringLiteral("On Line"));
}

WidokOkna ObliczWidok(const WejscieOdswiezenia& we)
{
    WidokOkna w;
    w.tytul = Tekst(QStringLiteral("frmMDI_001")) + QStringLiteral(", ") + we.typUrzadzenia;
    w.label4 = we.typUrzadzenia + QLatin1Char(' ') + Tekst(QStringLiteral("frmMDI_002")) + QLatin1Char(':');

    // Slot 0 never shows a module version; module slots can be chosen only in service mode.
    for (const int i : kKolejnoscSlotow) {
        // The loop goes by button order, so entries 1 and 2 of the result keep their empty
        // defaults.
        WidokSlotu& s = w.sloty[i];
        const bool jest = we.moduly[i][0] != 255;
        s.opis = QString::number(i) + QStringLiteral(". ") + we.opisy[i] + (i == 0 ? QString() : we.wersje[i]);
        // The CPU needs only to be present; a module behind it also needs service mode. An open
        // board window then takes the choice away from the other slots, the CPU included, without
        // enabling its own.
        s.wlaczony = i == 0 ? jest : jest && we.trybSerwisowy;
        // An open board window keeps its own module: no other slot can be chosen.
        if (MaPrzycisk(we.slotOkna) && i != we.slotOkna)
            s.wlaczony = false;
        s.widoczny = PrzyciskWidoczny(i);
    }

    w.picture2 = we.zajety;
    // The recording sign needs both flags: recording switched on while the link is idle does not
    // show it.
    w.picture4 = we.zapisWynikow && we.zajety;
    w.picture6 = we.trybSerwisowy;
    w.picture3 = we.trybSerwisowy;
    w.command1Wlaczony = !we.zajety;
    w.command6Wlaczony = !we.zajety;

    w.mnuKalibracjaWlaczone = !we.offLine;
    w.mnuFlashEEWlaczone = !we.offLine;
    w.mnuSensIRAllWlaczone = !we.offLine;
    w.mnuScreensWlaczone = !we.offLine;
    w.mnuPrintOutsWlaczone = !we.offLine;
    // Visibility depends on the device type and enabling on the link, so these two devices lack
    // the menu even on line.
    w.mnuPrintOutsWidoczne =
        we.typUrzadzenia != QLatin1String("TESSARIC S1") && we.typUrzadzenia != QLatin1String("DRX");
    w.mnuDebugWidoczne = we.trybSerwisowy;
    w.mnuModeZaznaczone = we.trybSerwisowy;
    w.mnuFlashEEWidoczne = we.trybSerwisowy;
    w.mnuRestoreFactoryWidoczne = we.trybSerwisowy;

    // Outside service mode the CPU slot is always the selected one.
    w.zaznaczony = (we.trybSerwisowy && MaPrzycisk(we.zaznaczony)) ? we.zaznaczony : 0;
    if (MaPrzycisk(we.slotOkna))
        w.zaznaczony = we.slotOkna;
    // A second pass is needed because the selection is known only now; exactly one button ends up
    // marked.
    for (const int i : kKolejnoscSlotow) {
        w.sloty[i].zaznaczony = i == w.zaznaczony;
        w.sloty[i].pogrubiony = i == w.zaznaczony;
    }

    w.status = TekstStatusu(we.portCOM, we.ustawieniaPortu, we.offLine);
    return w;
}

TekstyOkna ObliczTeksty(bool trybSerwisowy, const QString& firma)
{
    TekstyOkna t;
    t.tytul = Tekst(QStringLiteral("frmMDI_001"));
    t.label4 = Tekst(QStringLiteral("frmMDI_002")) + QLatin1Char(':');
    t.label3 = QStringLiteral("Software for ") + firma + QStringLiteral(" internal use only!!!");
    t.mnuReconnect = Tekst(QStringLiteral("frmMDI_020"));
    t.mnuFile = Tekst(QStringLiteral("frmMDI_004"));
    t.mnuPort = Tekst(QStringLiteral("frmMDI_005"));
    t.mnuMode = Tekst(QStringLiteral("frmMDI_006"));
    t.mnuQuit = Tekst(QStringLiteral("frmMDI_007"));
    // Outside service mode this menu carries the fixed text "CPU" instead of a dictionary entry,
    // so the captions must be computed again when the mode changes.
    t.mnuKalibracja = trybSerwisowy ? Tekst(QStringLiteral("frmMDI_008")) : QStringLiteral("CPU");
    t.mnuScreens = Tekst(QStringLiteral("frmMDI_009"));
    t.mnuPrintOuts = Tekst(QStringLiteral("frmMDI_010"));
    t.mnuSensIRAll = Tekst(QStringLiteral("frmMDI_011"));
    t.mnuFlashEE = Tekst(QStringLiteral("frmMDI_012"));
    t.mnuO = Tekst(QStringLiteral("frmMDI_014"));
    t.mnuFuels = Tekst(QStringLiteral("frmMDI_016"));
    t.mnuMMCReport = Tekst(QStringLiteral("frmMDI_017"));
    t.mnuFlow = Tekst(QStringLiteral("frmMDI_018"));
    t.mnuConvertReport = Tekst(QStringLiteral("frmMDI_019"));
    return t;
}

} // namespace vx::mainwindow
