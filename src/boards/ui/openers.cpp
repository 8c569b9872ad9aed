#include "boards/ui/openers.h"

#include "mainwindow/ui/windowregistry.h"

namespace vx::boards {

void RejestrujOknaPlyt()
{
}

} // namespace vx::boards
