/*
 * Resets the shared emission state by assigning a newly built StanEmisji.
 */
#include "flowreport/state.h"

namespace vx::flowreport {

void Resetuj() { stan = StanEmisji{}; }

} // namespace vx::flowreport
