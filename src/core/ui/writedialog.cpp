/*
 * Holds back a close request until the waiting write has finished.
 */
#include "core/ui/writedialog.h"

namespace vx::core {

void DialogZapisu::reject()
{
    if (m_trwa)
        return;
    QDialog::reject();
}

} // namespace vx::core
