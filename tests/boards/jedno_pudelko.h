#pragma once
// The rows of a board window's commands checked for one box per failure:
// a command pressed against a board that does not answer (or that answers
// the command but not what follows it) shows its own box, once, with the
// link's trouble in it, never the transport's time-out box besides.

#include "core/language.h"
#include "core/messages.h"
#include "core/state.h"
#include "komunikaty_rejestrator.h"
#include "link/state.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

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

// What the rows need of a board window test.
struct StanowiskoPolecen {
    std::function<sim::Modul&()> plyta;
    std::function<void(const QString&)> kliknij;
    std::function<bool(const QString&)> wlaczona;
    RejestratorKomunikatow* komunikaty = nullptr;
    bool odpowiedzTak = false; // the command asks first and is answered Yes
};

// Each row's command pressed against its board's faults: one box, starting
// with the row's text and naming the time-out, the busy flag down and the
// command usable again.
template <typename Wiersze>
void SprawdzJednoPudelko(const StanowiskoPolecen& s, const Wiersze& wiersze)
{
    for (const PolecenieZAwaria& w : wiersze) {
        SCOPED_TRACE(w.opis);
        s.plyta().usterki.clear();
        link::stan.gOffLine = false;
        if (w.przed)
            w.przed();
        s.plyta().usterki = w.usterki;
        s.komunikaty->komunikaty.clear();
        if (s.odpowiedzTak)
            s.komunikaty->odpowiedzi = {core::Odpowiedz::Tak};
        s.kliknij(w.przycisk);
        const QList<core::Komunikat> pudelka = PudelkaBezPytan(s.komunikaty->komunikaty);
        EXPECT_EQ(pudelka.size(), 1) << s.komunikaty->tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        if (pudelka.size() != 1)
            continue;
        EXPECT_TRUE(pudelka[0].tekst.startsWith(core::Tekst(QString::fromLatin1(w.naglowek))))
            << pudelka[0].tekst.toStdString();
        EXPECT_TRUE(pudelka[0].tekst.contains(core::Tekst("TxtLink_002"))) << pudelka[0].tekst.toStdString();
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_TRUE(s.wlaczona(w.przycisk));
    }
}

} // namespace vx::test
