/*
 * Resets the shared image state by assigning a freshly built one.
 */
#include "mainwindow/memorytools/state.h"

namespace vx::mainwindow {

void ResetujPamiec() { stanPamieci = StanNarzedziPamieci{}; }

} // namespace vx::mainwindow
