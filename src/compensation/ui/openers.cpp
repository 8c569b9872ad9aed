#include "compensation/ui/openers.h"

#include "mainwindow/ui/windowregistry.h"

namespace vx::compensation {

void RejestrujOknaKompensacji()
{
}

} // namespace vx::compensation
