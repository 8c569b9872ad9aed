#pragma once
// A fake IR board behind the cell reader: erased cells read 0xFF, chosen
// cells fail as a silent board would, and every exchange is logged.

#include "ircal/irsettings.h"

#include <map>
#include <set>
#include <vector>

namespace vx::test {

class PlytaTestowa : public ircal::CzytnikKomorek {
public:
    std::optional<ircal::BajtyKomorki> CzytajKomorke(int komorka) override
    {
        wymiany.push_back(komorka);
        if (nieodpowiada.count(komorka))
            return std::nullopt;
        const auto it = komorki.find(komorka);
        return it != komorki.end() ? it->second : ircal::BajtyKomorki{0xFF, 0xFF, 0xFF, 0xFF};
    }
    std::optional<ircal::WersjaModulu> CzytajIdentyfikacje() override
    {
        wymiany.push_back(ircal::kKrokIdentyfikacji);
        return wersja;
    }

    std::map<int, ircal::BajtyKomorki> komorki;
    std::set<int> nieodpowiada; // cells whose read fails
    std::optional<ircal::WersjaModulu> wersja = ircal::WersjaModulu{255, 255};
    std::vector<int> wymiany;
};

} // namespace vx::test
