/*
 * Assigns a default-built StanWynikow, so list, counters and choices start over together.
 */
#include "results/state.h"

namespace vx::results {

void Resetuj() { stan = StanWynikow{}; }

} // namespace vx::results
