#include "config/state.h"

#include "config/screens.h"

namespace vx::config {

void Resetuj()
{
    stan = StanKonfiguracji{};
    // The screens live in their own struct beside it.
    ResetujEkrany();
}

} // namespace vx::config
