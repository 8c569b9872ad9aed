#include "link/state.h"

namespace vx::link {

void Resetuj() { stan = StanLacza{}; }

} // namespace vx::link
