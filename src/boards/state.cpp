/*
 * Resets the board windows' state; the averaging times live in ircal::stan and survive Resetuj.
 */
#include "boards/state.h"

#include "ircal/state.h"

namespace vx::boards {

static_assert(ircal::kLiczbaKanalow == kLiczbaKanalowPlyty);

std::array<quint8, kLiczbaKanalowPlyty>& CzasyUsredniania() { return ircal::stan.nastawy.gCzasyUsredniania; }

void Resetuj() { stan = StanPlyt{}; }

} // namespace vx::boards
