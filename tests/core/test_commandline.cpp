/*
 * Checks how the words "service" and "factory" in the command line select the two program modes.
 * AnalizujLinieKomend returns the flags as a value, so its cases need no set-up, while
 * CzytajLinieKomend writes them to the global stan, which has to be reset around the test.
 */
#include "core/commandline.h"

#include "core/state.h"

#include <gtest/gtest.h>

using namespace vx::core;

TEST(LiniaKomend, SlowaServiceIFactory)
{
    struct Przypadek {
        const char* linia;
        bool serwis;
        bool fabryka;
    };
    const Przypadek przypadki[] = {
        {"", false, false},
        {"  SERVICE  ", true, false},
        {"service factory", true, true},
        {"Factory", false, true},
        {"services", false, false},
        {"a  b  c  factory", false, false}, // the fourth blank ends the walk first
        {"a b c factory", false, true},
        {"a b c d service", false, false},  // only four words count
        {"a  service", true, false},        // an empty word between two blanks
        {"--simulator service", true, false},
    };
    for (const auto& p : przypadki) {
        const TrybyLiniiKomend t = AnalizujLinieKomend(QString::fromLatin1(p.linia));
        EXPECT_EQ(t.serwisowy, p.serwis) << '"' << p.linia << '"';
        EXPECT_EQ(t.fabryczny, p.fabryka) << '"' << p.linia << '"';
    }
}

TEST(LiniaKomend, UstawiaFlagiGlobalne)
{
    Resetuj();
    // Set beforehand to show that CzytajLinieKomend also clears a mode the line does not name.
    stan.gTrybFabryczny = true;
    CzytajLinieKomend(QStringLiteral("service"));
    EXPECT_TRUE(stan.gTrybSerwisowy);
    EXPECT_FALSE(stan.gTrybFabryczny);
    Resetuj();
}
