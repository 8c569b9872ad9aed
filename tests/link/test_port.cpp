/*
 * Checks the two text helpers of the serial link and the scripted port that stands in for a real
 * one. The text tests run tables of input and expected result through one comparison loop, so a
 * new case is a new row. The port test is one continuous sequence: its call list, signal count and
 * write log build up from step to step, so the later counts depend on the earlier writes.
 */
#include "lacze_fixture.h"
#include "link/port.h"
#include "link/testport.h"

#include <gtest/gtest.h>

using namespace vx::link;
using vx::test::Bajty;
using vx::test::Pompuj;

// Spaces around a field and the case of the parity letter make no difference: " 38400 ,n, 8 ,1 "
// gives the same settings as "38400,N,8,1".
TEST(UstawieniaPortu, TekstyZOdstepamiIBezCzytaneJednakowo)
{
    struct Przypadek {
        const char* tekst;
        std::optional<UstawieniaPortu> wynik;
    };
    const UstawieniaPortu szybko{38400, Parzystosc::Brak, 8, BityStopu::Jeden};
    const UstawieniaPortu wolno{19200, Parzystosc::Brak, 8, BityStopu::Jeden};
    const Przypadek przypadki[] = {
        {"38400, N, 8, 1", szybko},
        {"38400,N,8,1", szybko},
        {" 38400 ,n, 8 ,1 ", szybko},
        {"19200, N, 8, 1", wolno},
        {"19200,N,8,1", wolno},
        {"9600,E,7,2", UstawieniaPortu{9600, Parzystosc::Parzysta, 7, BityStopu::Dwa}},
        {"4800,O,5,1.5", UstawieniaPortu{4800, Parzystosc::Nieparzysta, 5, BityStopu::JedenIPol}},
        // Malformed texts: the port then stays closed.
        {"", std::nullopt},
        {"38400", std::nullopt},
        {"38400,N,8", std::nullopt},
        {"38400,N,8,1,1", std::nullopt},
        {"fast,N,8,1", std::nullopt},
        {"-9600,N,8,1", std::nullopt},
        {"38400,X,8,1", std::nullopt},
        {"38400,N,9,1", std::nullopt},
        {"38400,N,8,3", std::nullopt},
        {"38400,,8,1", std::nullopt},
    };
    // An empty optional equals only another empty one, so a malformed text that yields default
    // settings fails here.
    for (const auto& p : przypadki)
        EXPECT_EQ(CzytajUstawieniaPortu(QString::fromLatin1(p.tekst)), p.wynik) << p.tekst;
}

// A bare positive number is a port counted from 1: "3" becomes COM3 on Windows but /dev/ttyS2
// elsewhere. Other names are only trimmed, and "0" stays as it is.
TEST(UstawieniaPortu, NazwaUrzadzenia)
{
    struct Przypadek {
        const char* port;
        const char* urzadzenie;
    };
    const Przypadek przypadki[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"ttyUSB1", "ttyUSB1"},
        {" /dev/pts/4 ", "/dev/pts/4"},
#ifdef Q_OS_WIN
        {"1", "COM1"},
        {"12", "COM12"},
#else
        {"1", "/dev/ttyS0"},
        {"3", "/dev/ttyS2"},
#endif
        {"0", "0"},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NazwaUrzadzeniaPortu(QString::fromLatin1(p.port)), QString::fromLatin1(p.urzadzenie)) << p.port;
}

TEST(PortTestowy, OdpowiedzTylkoPrzezPetleZdarzenINieZamknietemuPortowi)
{
    PortTestowy port;
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    QList<QPair<QByteArray, int>> wywolania;
    port.ustawResponder([&](const QByteArray& zapisane, int predkosc) {
        wywolania.append({zapisane, predkosc});
        return Bajty({0xAA, 0xBB});
    });
    int sygnaly = 0;
    QObject::connect(&port, &Port::daneDostepne, [&] { ++sygnaly; });

    ASSERT_TRUE(port.zapisz(Bajty({1, 2})));
    // Nothing inside the write itself: the send's discard would eat it.
    EXPECT_EQ(port.oczekujace(), 0);
    Pompuj(5);
    EXPECT_EQ(port.oczekujace(), 2);
    // Two bytes delivered together raise one signal, not one per byte.
    EXPECT_EQ(sygnaly, 1);
    EXPECT_EQ(port.czytajWszystko(), Bajty({0xAA, 0xBB}));
    ASSERT_EQ(wywolania.size(), 1);
    EXPECT_EQ(wywolania[0].first, Bajty({1, 2}));
    // The speed comes from the default settings the port was opened with.
    EXPECT_EQ(wywolania[0].second, 38400);

    // A script entry goes before the responder; bytes on their way arrive on
    // the port opened again before they were due, as the far end goes on.
    port.dodaj(PortTestowy::Reakcja::Po(20, Bajty({7})));
    ASSERT_TRUE(port.zapisz(Bajty({3})));
    EXPECT_EQ(wywolania.size(), 1);
    port.zamknij();
    // A refused write leaves no trace in the log, which is why two entries are expected below, not
    // three.
    EXPECT_FALSE(port.zapisz(Bajty({4})));
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{19200, Parzystosc::Brak, 8, BityStopu::Jeden}));
    vx::test::DoczekajSie([&] { return port.oczekujace() > 0; });
    EXPECT_EQ(port.czytajWszystko(), Bajty({7}));

    ASSERT_EQ(port.zapisy.size(), 2);
    EXPECT_EQ(port.zapisy[1].dane, Bajty({3}));
    // Each entry keeps the settings in force when it was written: 38400 here, although the port
    // has since been reopened at 19200.
    EXPECT_EQ(port.zapisy[1].ustawienia.predkosc, 38400);
    port.otwieralny = false;
    EXPECT_FALSE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    // The port was open until this attempt, so a failed open also closes it.
    EXPECT_FALSE(port.jestOtwarty());
}
