#include "link/state.h"

namespace vx::link {

void Resetuj() { stan = StanLacza{}; }

void ZapomnijEcho() { stan.echo = EchoAnalizatora{}; }

} // namespace vx::link
