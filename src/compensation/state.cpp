/*
 * Puts the shared dialog state back to its default-constructed value.
 */
#include "compensation/state.h"

namespace vx::compensation {

void Resetuj() { stan = StanKompensacji{}; }

} // namespace vx::compensation
