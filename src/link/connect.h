#pragma once
// Finding the analyzer: the connect at 38400 then 19200 baud, the module
// scan, the presence probe of the selected module, and the slot captions.

#include "link/port.h"
#include "link/state.h"

#include <QString>

#include <array>

#include <optional>

namespace vx::link {

// Connects and scans: fills gModuly, gWersjeModulow, gWersjaCPU,
// gTypUrzadzenia; gOffLine tells the outcome (also raised when the port was
// lost during the scan). A port that cannot be opened leaves the program
// offline with an empty module table, silently. Started while another
// exchange waits, it does nothing: that exchange keeps the line.
void Polacz();

// The settings dialog's OK: the connection follows the port now in gPortCOM
// (`poprzedni` is the one it replaced). The port is opened to test it; when it
// cannot be, the program goes offline with an empty module table and the
// reason is returned. When it opens and the program is offline or the device
// changed, the analyzer is connected and scanned anew; otherwise the port is
// left closed until the next order. Nothing is refreshed here.
std::optional<BladPortu> PolaczZWybranymPortem(const QString& poprzedni);

// The connection as it stands: the port, its settings, and what the last
// connect found. The settings dialog keeps it when it opens, so Abort after
// an OK whose port would not open puts back the port and the link it had.
struct StanPolaczenia {
    QString port;
    QString ustawienia;
    double predkosc = 0;
    bool offLine = true;
    std::array<std::array<quint8, 2>, kLiczbaAdresow> moduly{};
    std::array<QString, kLiczbaAdresow> wersjeModulow;
    QString wersjaCPU;
    QString typUrzadzenia;
    quint8 wersjaCPUBajt = 0;
};
StanPolaczenia ZapamietajPolaczenie();
// Puts it back with the port closed (the next order opens it).
void PrzywrocPolaczenie(const StanPolaczenia& polaczenie);

// The message for a port that cannot be opened: the port, the system's
// reason, and for missing rights a hint at the group that grants them.
QString TekstBleduPortu(const QString& portCOM, const BladPortu& blad);

// True when the selected module answered the signal-reading probe; false
// also when another exchange is waiting (nothing is sent then). The probe
// runs quiet: a module that does not answer (a port that will not open
// included) is said in one box with the link's counts. `cichy` leaves that
// box to the caller, which tells it with the rest of its work (the counts go
// to its quiet scope).
bool SprawdzModul(bool cichy = false);

// Caption of a slot: the type text followed by the gas suffix.
QString OpisModulu(int typ, int gaz);

// " v." and the module's version, or an empty text for an absent module.
QString WersjaModulu(int slot);

} // namespace vx::link
