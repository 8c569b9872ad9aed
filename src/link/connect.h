#pragma once
// Finding the analyzer: the connect at 38400 then 19200 baud, the module
// scan, the presence probe of the selected module, and the slot captions.

#include <QString>

namespace vx::link {

// Connects and scans: fills gModuly, gWersjeModulow, gWersjaCPU,
// gTypUrzadzenia; gOffLine tells the outcome (also raised when the port was
// lost during the scan). Started while another exchange waits, it does
// nothing: that exchange keeps the line.
void Polacz();

// True when the selected module answered the signal-reading probe; false
// also when another exchange is waiting (nothing is sent then).
bool SprawdzModul();

// Caption of a slot: the type text followed by the gas suffix.
QString OpisModulu(int typ, int gaz);

// " v." and the module's version, or an empty text for an absent module.
QString WersjaModulu(int slot);

} // namespace vx::link
