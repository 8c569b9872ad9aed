/*
 * Resets the shared report state by assigning a freshly built StanRaportow.
 */
#include "reports/state.h"

namespace vx::reports {

void Resetuj() { stan = StanRaportow{}; }

} // namespace vx::reports
