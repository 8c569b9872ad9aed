#include "config/state.h"

namespace vx::config {

void Resetuj() { stan = StanKonfiguracji{}; }

} // namespace vx::config
