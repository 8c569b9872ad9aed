#pragma once

#include <QString>

namespace vx::core {

struct TrybyLiniiKomend {
    bool serwisowy = false;
    bool fabryczny = false;
};

// Walks the command line (trimmed) into at most four words split at single
// blanks; "service" and "factory", in any letter case, switch the modes on.
TrybyLiniiKomend AnalizujLinieKomend(const QString& linia);

// Sets gTrybSerwisowy and gTrybFabryczny from the given command line.
void CzytajLinieKomend(const QString& linia);

} // namespace vx::core
