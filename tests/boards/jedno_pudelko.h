#pragma once
// The rows of a board window's commands checked for one box per failure:
// a command pressed against a board that does not answer (or that answers
// the command but not what follows it) shows its own box, once, with the
// link's trouble in it, never the transport's time-out box besides.

#include "core/messages.h"
#include "tools/analyzer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vx::test {

struct PolecenieZAwaria {
    const char* opis;
    QString przycisk;                 // the control clicked
    std::vector<sim::Usterka> usterki; // on the board while it runs
    const char* naglowek;             // language key the one box starts with
    std::function<void()> przed = {}; // typed before the click
};

// Every order of the board unheard.
inline std::vector<sim::Usterka> CalaCisza() { return {sim::Usterka{sim::RodzajUsterki::Cisza}}; }

// The whole-cell writes unheard (order 19): a zero or calibration answered,
// its factory copy not.
inline std::vector<sim::Usterka> CiszaZapisow()
{
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::Cisza;
    u.rozkaz = 19;
    return {u};
}

// The boxes that are not a question asked before anything was sent.
inline QList<core::Komunikat> PudelkaBezPytan(const QList<core::Komunikat>& komunikaty)
{
    QList<core::Komunikat> wynik;
    for (const auto& k : komunikaty)
        if (k.przyciski == core::Przyciski::OK)
            wynik.append(k);
    return wynik;
}

} // namespace vx::test
