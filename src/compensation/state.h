#pragma once
// State of the compensation dialogs that outlives one opening.

namespace vx::compensation {

struct StanKompensacji {
};

inline StanKompensacji stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::compensation
