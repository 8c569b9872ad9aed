#include "link/state.h"

#include "link/cyclicreading.h"

namespace vx::link {

void Resetuj()
{
    stan = StanLacza{};
    ZapomnijUtrate();
}

void ZapomnijEcho() { stan.echo = EchoAnalizatora{}; }

} // namespace vx::link
