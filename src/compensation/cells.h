#pragma once
// Cell and live-area reads shared by the compensation dialogs: a cell of the
// selected module read whole (255 in all four bytes when no reply came, as
// the dialogs show an unanswered cell), and a 16-bit offset value of one of
// the module's live RAM areas (order 17 with the area number).

#include "ircal/eemap.h"

#include <optional>

namespace vx::compensation {

using ircal::BajtyKomorki;

// One cell (order 17, area 0) into gSlowoEE; `udany` (when given) says
// whether the reply came. `cichy`: no time-out message.
BajtyKomorki CzytajKomorkeModulu(int komorka, bool cichy = false, bool* udany = nullptr);

// Bytes 1-2 of a live area at `adres` as value - 32768; nothing when no
// reply came.
std::optional<int> CzytajSlowoNaZywo(int adres, int obszar);

} // namespace vx::compensation
