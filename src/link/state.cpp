/*
 * Resets the shared link state to StanLacza's defaults, then calls ZapomnijUtrate.
 */
#include "link/state.h"

#include "link/cyclicreading.h"

namespace vx::link {

void Resetuj()
{
    stan = StanLacza{};
    ZapomnijUtrate();
}

} // namespace vx::link
