#pragma once
// Benchmark sections register themselves here; the program runs the ones
// named on its command line (all when none is named) and prints figures.

#include <functional>
#include <string>
#include <vector>

namespace vx::bench {

struct Sekcja {
    std::string nazwa;
    std::function<int()> uruchom; // returns 0 on success
};

std::vector<Sekcja>& Sekcje();

struct Rejestracja {
    Rejestracja(std::string nazwa, std::function<int()> uruchom)
    {
        Sekcje().push_back({std::move(nazwa), std::move(uruchom)});
    }
};

// Peak resident memory of this process in kB (VmHWM).
long SzczytPamieciKB();

} // namespace vx::bench
