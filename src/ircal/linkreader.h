#pragma once
// The cell reader of the settings read over the device link: cells with the
// read-cell order, the version with the identification order, both to the
// selected module (AdresModulu). An exchange that went offline or was
// refused (another one was waiting) reads as nothing, never as 255s.

#include "ircal/irsettings.h"

namespace vx::ircal {

class CzytnikKomorekLacza : public CzytnikKomorek {
public:
    std::optional<BajtyKomorki> CzytajKomorke(int komorka) override;
    std::optional<WersjaModulu> CzytajIdentyfikacje() override;
};

} // namespace vx::ircal
