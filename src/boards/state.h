#pragma once
// State of the sensor board windows that outlives one opening.

namespace vx::boards {

struct StanPlyt {
};

inline StanPlyt stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::boards
