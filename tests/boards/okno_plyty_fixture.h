#pragma once
// Common ground of the board window tests: a module window test on the
// simulated board (see TestPlyty).

#include "okno_modulu_fixture.h"
#include "plyta_fixture.h"

namespace vx::test {

template <typename Okno>
using TestOknaPlyty = TestOknaModulu<Okno, TestPlyty>;

} // namespace vx::test
