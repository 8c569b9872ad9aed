#pragma once
// Reading the calibration stored in the IR board: the point rows of the
// older window's two read commands, both curves and both point sets for the
// chart (CzytajCharakterystykeIR), and the factory points a calibration
// starts from (CzytajGazyFabryczne). Every read stops at the first cell that
// brings no answer: bytes of a silent board are never taken for its data.

#include "ircal/irsettings.h"
#include "ircal/state.h"
#include "link/transport.h"

#include <QString>

#include <optional>

namespace vx::ircal {

struct WynikOdczytu {
    bool ok = false;
    std::optional<int> komorka; // the cell without an answer
    link::ZebraneBledy bledy;   // what the transport counted meanwhile
};

// Command3 (active points) and Command14 (factory points): the rows from the
// board, gas in the window's unit (percent / 10000), X1 and X2 as
// "# ### ##0"; the tick and the in-use flag of each point (kind 2, factory
// kind 3). After all eleven, point 1 is ticked with gas "0" and its kind-2
// flag set. The first failed read ends it: the rows not reached stay as they
// were and point 1 is left alone. gPunktyKal is not touched. The newer
// board's window (`flagiFabryczne` false) keeps no flags of the factory read.
WynikOdczytu CzytajPunktyKalibracyjne(bool fabryczne, WierszePunktow& wiersze, int jednostka, StanIrcal& s = stan,
                                      bool flagiFabryczne = true);

// CzytajCharakterystykeIR of either engine: active and factory curve into
// gTabKal columns 3 and 4, the active points into gPunktyKal fields 3 and 4
// with their flags in kind 2, the factory points into fields 5, 6 and 8 with
// their flags in kind 2 (older window, which so overwrites the active
// points' flags) or kind 3 (module engine). Runs quietly (one summary instead
// of the transport's boxes). Only a complete read changes the model and sets
// gPunktyKalOdczytane; the first failed read ends it with the model as it was.
WynikOdczytu CzytajCharakterystykeIR(Silnik silnik, StanIrcal& s = stan);

// CzytajGazyFabryczne with its status texts and the engine's status at the
// end ("COM" and the port, or TxtMDIG_043).
WynikOdczytu CzytajGazyFabryczneIR(Silnik silnik, StanIrcal& s = stan);

// The failure box of a read: the text, the unanswered cell and the
// transport's summary.
void PokazBladOdczytu(const QString& tekst, const WynikOdczytu& w);

// The chart command's read: the stored calibration, once after the window
// was loaded (while gPunktyKalOdczytane is false); a failure is shown and
// the chart shows what the model holds. True when the model holds the
// board's calibration.
bool CzytajDoWykresu(Silnik silnik, StanIrcal& s = stan);

} // namespace vx::ircal
