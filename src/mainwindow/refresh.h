#pragma once
// What the main window shows, computed from the shared flags, the module
// table and the dictionary texts. The window only applies the result, so
// the display rules are tested without a window.

#include "link/state.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace vx::mainwindow {

constexpr int kBrakSlotu = -1;

// Slots that have a button: 0 (the CPU), 3 to 15 (behind the CPU) and 16
// (a module alone on the line). The scan also fills 1 and 2, which have none.
bool MaPrzycisk(int indeks);
// Buttons 12 to 15 exist but are never shown.
bool PrzyciskWidoczny(int indeks);
// Button indices top to bottom.
inline constexpr std::array<int, 15> kKolejnoscSlotow = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

using TabelaModulow = std::array<std::array<quint8, 2>, link::kLiczbaAdresow>;

struct WejscieOdswiezenia {
    QString typUrzadzenia;
    bool zajety = false;
    bool offLine = false;
    bool trybSerwisowy = false;
    bool zapisWynikow = false;
    QString portCOM;
    QString ustawieniaPortu;
    TabelaModulow moduly = link::StanLacza{}.gModuly;
    std::array<QString, link::kLiczbaAdresow> opisy;  // slot caption text of each entry (OpisModulu)
    std::array<QString, link::kLiczbaAdresow> wersje; // version suffix of each slot (WersjaModulu)
    int zaznaczony = kBrakSlotu;                      // slot ticked before the refresh
    int slotOkna = kBrakSlotu;                        // slot held by an open board window
};

struct WidokSlotu {
    QString opis;
    bool wlaczony = false;
    bool widoczny = false;
    bool zaznaczony = false;
    bool pogrubiony = false;
};

struct WidokOkna {
    QString tytul;  // window caption
    QString label4; // heading of the slot buttons
    std::array<WidokSlotu, link::kLiczbaAdresow> sloty; // 1 and 2 stay empty (no button)
    bool picture2 = false; // "ONLINE"
    bool picture4 = false; // "RECORDING"
    bool picture6 = false; // warning strip
    bool picture3 = false; // service panel
    bool command1Wlaczony = false;
    bool command6Wlaczony = false;
    bool mnuKalibracjaWlaczone = false;
    bool mnuFlashEEWlaczone = false;
    bool mnuSensIRAllWlaczone = false;
    bool mnuScreensWlaczone = false;
    bool mnuPrintOutsWlaczone = false;
    bool mnuPrintOutsWidoczne = false;
    bool mnuDebugWidoczne = false;
    bool mnuModeZaznaczone = false;
    bool mnuFlashEEWidoczne = false;
    bool mnuRestoreFactoryWidoczne = false;
    int zaznaczony = 0;
    QString status;
};

// The refresh of the main window.
WidokOkna ObliczWidok(const WejscieOdswiezenia& we);

// "COM1 (38400,N,8,1), On Line": the port, the settings without blanks and
// the link state.
QString TekstStatusu(const QString& portCOM, const QString& ustawieniaPortu, bool offLine);

// Captions set from the dictionary (and the warning strip's fixed text).
struct TekstyOkna {
    QString tytul;
    QString label4;
    QString label3;
    QString mnuReconnect;
    QString mnuFile;
    QString mnuPort;
    QString mnuMode;
    QString mnuQuit;
    QString mnuKalibracja;
    QString mnuScreens;
    QString mnuPrintOuts;
    QString mnuSensIRAll;
    QString mnuFlashEE;
    QString mnuO;
    QString mnuFuels;
    QString mnuMMCReport;
    QString mnuFlow;
    QString mnuConvertReport;
};
TekstyOkna ObliczTeksty(bool trybSerwisowy, const QString& firma);

// The refresh input from the globals (module captions through the connect's
// text builders); `zaznaczony` is the slot ticked on the window.
WejscieOdswiezenia WejscieZGlobali(int zaznaczony);

} // namespace vx::mainwindow
