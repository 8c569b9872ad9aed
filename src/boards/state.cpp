#include "boards/state.h"

namespace vx::boards {

void Resetuj() { stan = StanPlyt{}; }

} // namespace vx::boards
