// The test port's byte line: every delivery a byte at a time, each in its own
// event, a byte time apart, one run behind another as on a UART, and the
// closed port losing what falls due meanwhile.

#include "../common/symulator_w_czasie.h"
#include "lacze_fixture.h"
#include "link/testport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace vx::link;
using vx::test::Bajty;
using vx::test::DoczekajSie;

namespace {

const QByteArray kOdpowiedz = Bajty({0x0A, 5, 17, 1, 2, 3, 4, 5, 6});

// A reader as the transport waits: a loop of its own that any byte or a tick
// ends, and a look at what is waiting after each end. Notes the count each
// time it changed, until `n` are waiting (or 5 s passed).
QList<qint64> CzekajJakLacze(PortTestowy& port, qint64 n)
{
    QList<qint64> widziane;
    QElapsedTimer zegar;
    zegar.start();
    while (port.oczekujace() < n && zegar.elapsed() < 5000) {
        QEventLoop petla;
        QTimer tik;
        QObject::connect(&tik, &QTimer::timeout, &petla, &QEventLoop::quit);
        QObject::connect(&port, &Port::daneDostepne, &petla, &QEventLoop::quit);
        tik.start(2);
        petla.exec();
        if (widziane.isEmpty() || widziane.back() != port.oczekujace())
            widziane.append(port.oczekujace());
    }
    return widziane;
}

} // namespace

// Whatever the byte time, far below a millisecond or above it, the reader
// meets every count from 1 to n, each byte arriving by itself and in order.
TEST(LiniaBajtowa, KazdyBajtWeWlasnymZdarzeniuIWKolejnosci)
{
    for (const double ms : {0.0005, 0.26, 3.0}) {
        PortTestowy port;
        port.ustawLinieBajtowa(ms);
        ASSERT_TRUE(port.liniaBajtowa());
        ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
        port.ustawResponder([](const QByteArray&, int) { return kOdpowiedz; });
        QList<QByteArray> dostawy;
        QObject::connect(&port, &Port::daneDostepne, [&] { dostawy.append(port.czytajWszystko()); });
        ASSERT_TRUE(port.zapisz(Bajty({1})));
        EXPECT_EQ(port.oczekujace(), 0) << ms; // nothing inside the write
        ASSERT_TRUE(DoczekajSie([&] { return dostawy.size() >= kOdpowiedz.size(); })) << ms;
        QList<QByteArray> poJednym;
        for (const char b : kOdpowiedz)
            poJednym.append(QByteArray(1, b));
        EXPECT_EQ(dostawy, poJednym) << ms;
    }

    // A reader that leaves the bytes waiting sees them pile up one at a time:
    // exactly n waiting when the n-th arrives, a stray byte in front or not.
    for (const int przed : {0, 1}) {
        PortTestowy port;
        port.ustawLinieBajtowa(0.0005);
        ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
        const QByteArray calosc = QByteArray(przed, char(0x55)) + kOdpowiedz;
        port.dodaj(PortTestowy::Reakcja::Od(calosc));
        ASSERT_TRUE(port.zapisz(Bajty({1})));
        QList<qint64> oczekiwane;
        for (qint64 i = 1; i <= calosc.size(); ++i)
            oczekiwane.append(i);
        EXPECT_EQ(CzekajJakLacze(port, calosc.size()), oczekiwane) << przed;
        EXPECT_EQ(port.czytajWszystko(), calosc);
    }
}

// Each byte arrives a byte time after the one before it (the first a byte
// time after its run went out); at the port's baud rate that time is 10 bits.
TEST(LiniaBajtowa, BajtyOdstepemCzasuBajtu)
{
    struct Przypadek {
        double msNaBajt;     // fixed, or 0: the port's rate times `skala`
        double skala;
        int predkosc;
        double oczekiwanyMs; // per byte
    };
    EXPECT_NEAR(PortTestowy::CzasBajtuMs(38400), 0.2604, 0.0001);
    const Przypadek przypadki[] = {
        {8.0, 0, 38400, 8.0},
        {0, 1.0, 1200, 10000.0 / 1200},
        {0, 25.0, 38400, 25 * 10000.0 / 38400},
    };
    for (const Przypadek& p : przypadki) {
        PortTestowy port;
        if (p.msNaBajt > 0)
            port.ustawLinieBajtowa(p.msNaBajt);
        else
            port.ustawLinieBajtowaWgPredkosci(p.skala);
        ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{p.predkosc, Parzystosc::Brak, 8, BityStopu::Jeden}));
        QList<double> czasy;
        QElapsedTimer zegar;
        QObject::connect(&port, &Port::daneDostepne, [&] {
            port.czytajWszystko();
            czasy.append(zegar.nsecsElapsed() / 1e6);
        });
        port.dodaj(PortTestowy::Reakcja::Od(Bajty({1, 2, 3, 4, 5, 6})));
        zegar.start();
        ASSERT_TRUE(port.zapisz(Bajty({1})));
        ASSERT_TRUE(DoczekajSie([&] { return czasy.size() >= 6; })) << p.oczekiwanyMs;
        for (int i = 0; i < 6; ++i)
            EXPECT_GE(czasy[i], (i + 1) * p.oczekiwanyMs - 0.01) << p.oczekiwanyMs << ", byte " << i;
    }
}

// A run due while another is going out waits behind it, whatever order the
// writes scheduled them in; a run due on a free line goes at its own time.
TEST(LiniaBajtowa, BiegiJedenZaDrugim)
{
    PortTestowy port;
    port.ustawLinieBajtowa(3.0);
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    struct Dostawa {
        char bajt;
        double ms;
    };
    QList<Dostawa> dostawy;
    QElapsedTimer zegar;
    QObject::connect(&port, &Port::daneDostepne, [&] {
        for (const char b : port.czytajWszystko())
            dostawy.append({b, zegar.nsecsElapsed() / 1e6});
    });
    // The first write: ten bytes at once and one late byte 150 ms on; the
    // second: one byte due 5 ms on, while the ten are still on the line.
    port.dodaj(PortTestowy::Reakcja::WKawalkach({{0, QByteArray(10, 'a')}, {150, QByteArrayLiteral("z")}}));
    port.dodaj(PortTestowy::Reakcja::Po(5, QByteArrayLiteral("b")));
    zegar.start();
    ASSERT_TRUE(port.zapisz(Bajty({1})));
    ASSERT_TRUE(port.zapisz(Bajty({2})));
    ASSERT_TRUE(DoczekajSie([&] { return dostawy.size() >= 12; }));
    QByteArray kolejnosc;
    for (const Dostawa& d : dostawy)
        kolejnosc.append(d.bajt);
    EXPECT_EQ(kolejnosc, QByteArrayLiteral("aaaaaaaaaabz"));
    EXPECT_GE(dostawy[10].ms, 33.0 - 0.01); // behind the ten: 30 ms, then its own byte time
    EXPECT_GE(dostawy[11].ms, 153.0 - 0.01); // on a free line: at its time
}

// Bytes due while the port is closed are lost, those due after it was opened
// again arrive; another line drops everything still on its way at once.
TEST(LiniaBajtowa, ZamknieciePonowneOtwarcieINowaLinia)
{
    PortTestowy port;
    port.ustawLinieBajtowa(50.0);
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    QByteArray odebrane;
    bool zamkniety = false;
    QObject::connect(&port, &Port::daneDostepne, [&] {
        odebrane += port.czytajWszystko();
        if (odebrane.size() == 2 && !zamkniety) {
            zamkniety = true;
            port.zamknij();
        }
    });
    port.dodaj(PortTestowy::Reakcja::Od(Bajty({1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(port.zapisz(Bajty({1})));
    ASSERT_TRUE(DoczekajSie([&] { return port.bajtyNaLinii >= 4; }));
    EXPECT_FALSE(port.jestOtwarty());
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    ASSERT_TRUE(DoczekajSie([&] { return port.bajtyNaLinii >= 6 && odebrane.size() >= 4; }));
    EXPECT_EQ(odebrane, Bajty({1, 2, 5, 6}));

    // A new far end: the old one's bytes neither arrive nor hold up its own.
    odebrane.clear();
    port.dodaj(PortTestowy::Reakcja::Od(QByteArray(40, 'x')));
    ASSERT_TRUE(port.zapisz(Bajty({2})));
    ASSERT_TRUE(DoczekajSie([&] { return !odebrane.isEmpty(); }));
    port.NowaLinia();
    const qint64 przed = port.bajtyNaLinii;
    port.ustawLinieBajtowa(1.0);
    QElapsedTimer zegar;
    zegar.start();
    port.wstrzyknij(QByteArrayLiteral("new"));
    ASSERT_TRUE(DoczekajSie([&] { return odebrane.endsWith("new"); }));
    EXPECT_EQ(odebrane, QByteArrayLiteral("xnew"));
    EXPECT_EQ(port.bajtyNaLinii, przed + 3);
}

// The simulator on the byte line: a held answer and the next frame's own come
// as one run, still a byte per event; without the choice, whole as before.
TEST(LiniaBajtowa, SymulatorWCzasieNaLiniiBajtowej)
{
    using vx::test::Linia;
    for (const Linia linia : {Linia::Kawalkami, Linia::BajtPoBajcie}) {
        vx::sim::Analizator a;
        vx::sim::Modul m;
        m.typ = 23;
        a.wstawModul(1, m);
        vx::sim::Usterka u;
        u.rodzaj = vx::sim::RodzajUsterki::Wstrzymana;
        u.ramka = 0;
        a.usterkiLinii = {u};
        PortTestowy port;
        vx::test::PodlaczSymulatorWCzasie(port, a, 0, 0.02, linia);
        a.UstawTrybScisly(false);
        EXPECT_EQ(port.liniaBajtowa(), linia == Linia::BajtPoBajcie);
        ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
        QList<QByteArray> dostawy;
        QObject::connect(&port, &Port::daneDostepne, [&] { dostawy.append(port.czytajWszystko()); });
        const QByteArray ramka = Bajty({0x0A, 1, 9, 0, 0, 0, 0, 0, 0});
        const QByteArray odpowiedz = Bajty({0x0A, 1, 9, 23, 1, 0, 0, 0, 0});
        ASSERT_TRUE(port.zapisz(ramka));
        ASSERT_TRUE(port.zapisz(ramka));
        ASSERT_TRUE(DoczekajSie([&] { return dostawy.join().size() >= 18; }));
        EXPECT_EQ(dostawy.join(), odpowiedz + odpowiedz);
        EXPECT_EQ(dostawy.size(), linia == Linia::BajtPoBajcie ? 18 : 1);
    }
}

// A receiver behind the byte line hands the bytes over as a real port does:
// a FIFO at its trigger level and the rest after its character time-out, a
// USB adapter a packet's worth at once or all it holds when its latency timer
// runs out. The host meets the reply in those pieces, in order.
TEST(LiniaBajtowa, OdbiornikFifoIUsb)
{
    using R = PortTestowy::RodzajOdbiornika;
    struct Przypadek {
        R rodzaj;
        int prog;
        int bajty;                    // of the reply
        QList<qsizetype> oczekiwane; // the sizes of the deliveries
    };
    const Przypadek przypadki[] = {
        {R::Fifo, 1, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {R::Fifo, 4, 9, {4, 4, 1}},
        {R::Fifo, 8, 9, {8, 1}},
        {R::Fifo, 14, 9, {9}},
        {R::Fifo, 14, 30, {14, 14, 2}},
        {R::Usb, 62, 9, {9}},
        {R::Usb, 62, 130, {62, 62, 6}},
    };
    for (const Przypadek& p : przypadki) {
        PortTestowy port;
        port.ustawLinieBajtowa(0.0005);
        PortTestowy::Odbiornik o;
        o.rodzaj = p.rodzaj;
        o.prog = p.prog;
        o.latencjaMs = 20; // far longer than the reply takes on the line
        port.ustawOdbiornik(o);
        ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
        QByteArray odpowiedz;
        for (int i = 0; i < p.bajty; ++i)
            odpowiedz.append(char(i));
        port.dodaj(PortTestowy::Reakcja::Od(odpowiedz));
        QList<QByteArray> dostawy;
        QObject::connect(&port, &Port::daneDostepne, [&] {
            const QByteArray b = port.czytajWszystko();
            if (!b.isEmpty())
                dostawy.append(b);
        });
        ASSERT_TRUE(port.zapisz(Bajty({1})));
        qsizetype razem = 0;
        ASSERT_TRUE(DoczekajSie([&] {
            razem = 0;
            for (const QByteArray& d : dostawy)
                razem += d.size();
            return razem >= p.bajty;
        })) << p.prog << ", " << p.bajty;
        QList<qsizetype> rozmiary;
        for (const QByteArray& d : dostawy)
            rozmiary.append(d.size());
        EXPECT_EQ(rozmiary, p.oczekiwane) << p.prog << ", " << p.bajty;
        EXPECT_EQ(dostawy.join(), odpowiedz) << p.prog << ", " << p.bajty;
    }
}

// The host's flush empties the receiver too, or (a driver that leaves the
// device's buffer alone) only what was handed over: what the FIFO holds then
// comes in front of the next reply. A close drops it either way. What was
// dropped unseen is counted.
TEST(LiniaBajtowa, CzyszczenieAOdbiornik)
{
    for (const bool siega : {true, false}) {
        PortTestowy port;
        port.ustawLinieBajtowa(0.0005);
        PortTestowy::Odbiornik o;
        o.rodzaj = PortTestowy::RodzajOdbiornika::Fifo;
        o.prog = 14;
        o.bajtyCzasu = 1e9; // no time-out: only the trigger level hands over
        o.czyszczenieSiega = siega;
        port.ustawOdbiornik(o);
        ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
        QByteArray odebrane;
        QObject::connect(&port, &Port::daneDostepne, [&] { odebrane += port.czytajWszystko(); });
        port.dodaj(PortTestowy::Reakcja::Od(Bajty({0x55, 0x56, 0x57})));
        port.dodaj(PortTestowy::Reakcja::Od(QByteArray(11, 'r')));
        ASSERT_TRUE(port.zapisz(Bajty({1})));
        ASSERT_TRUE(DoczekajSie([&] { return port.wOdbiorniku() == 3; })) << siega;
        port.odrzucWejscie();
        EXPECT_EQ(port.wOdbiorniku(), siega ? 0 : 3) << siega;
        EXPECT_EQ(port.bajtyPorzucone, siega ? 3 : 0) << siega;
        ASSERT_TRUE(port.zapisz(Bajty({2})));
        if (siega) {
            ASSERT_TRUE(DoczekajSie([&] { return port.wOdbiorniku() == 11; }));
            EXPECT_TRUE(odebrane.isEmpty());
        } else {
            ASSERT_TRUE(DoczekajSie([&] { return odebrane.size() == 14; }));
            EXPECT_EQ(odebrane, Bajty({0x55, 0x56, 0x57}) + QByteArray(11, 'r'));
        }
        const qint64 przed = port.bajtyPorzucone;
        const qsizetype wBuforze = port.wOdbiorniku();
        port.zamknij();
        EXPECT_EQ(port.bajtyPorzucone, przed + wBuforze) << siega;
        EXPECT_EQ(port.wOdbiorniku(), 0) << siega;
    }
}

// A piece that waits for the host to open the port again comes only then,
// its time counted from that open.
TEST(LiniaBajtowa, KawalekPoPonownymOtwarciu)
{
    PortTestowy port;
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    QByteArray odebrane;
    QObject::connect(&port, &Port::daneDostepne, [&] { odebrane += port.czytajWszystko(); });
    port.dodaj(PortTestowy::Reakcja::WKawalkach({{0, QByteArrayLiteral("ab")}, {0, QByteArrayLiteral("cd"), true}}));
    ASSERT_TRUE(port.zapisz(Bajty({1})));
    ASSERT_TRUE(DoczekajSie([&] { return odebrane == "ab"; }));
    port.wstrzyknij(QByteArrayLiteral("x"));
    ASSERT_TRUE(DoczekajSie([&] { return odebrane == "abx"; })); // the rest did not come meanwhile
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    ASSERT_TRUE(DoczekajSie([&] { return odebrane == "abxcd"; }));
}

// In virtual time a wait ends at the next arrival or its deadline, whichever
// comes first, with the clock standing there: one byte per wait on the byte
// line, a whole run at its due time, a planned action at its time unless
// taken back, and bytes due while the port is closed lost as in real time.
TEST(CzasWirtualny, CzekanieKonczySieNaPrzybyciuLubTerminie)
{
    PortTestowy port;
    ZegarPortuTestowego zegar(port);
    ASSERT_TRUE(port.czasWirtualny());
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    const qint64 start = zegar.teraz();

    // A whole run 40 ms after the write: a wait to 30 ms hears nothing, one to 100 ms ends at 40.
    port.ustawResponder([](const QByteArray&, int) { return kOdpowiedz; }, 40);
    ASSERT_TRUE(port.zapisz(Bajty({1})));
    zegar.czekaj(start + 30000);
    EXPECT_EQ(zegar.teraz() - start, 30000);
    EXPECT_EQ(port.oczekujace(), 0);
    zegar.czekaj(start + 100000);
    EXPECT_EQ(zegar.teraz() - start, 40000);
    EXPECT_EQ(port.czytajWszystko(), kOdpowiedz);

    // The byte line at 1 ms a byte: each wait brings the next byte alone.
    port.ustawResponder([](const QByteArray&, int) { return kOdpowiedz; });
    port.ustawLinieBajtowa(1.0);
    const qint64 zapis = zegar.teraz();
    ASSERT_TRUE(port.zapisz(Bajty({1})));
    for (int i = 1; i <= kOdpowiedz.size(); ++i) {
        zegar.czekaj(zapis + 1000000);
        EXPECT_EQ(port.oczekujace(), i);
        EXPECT_EQ(zegar.teraz() - zapis, 1000 * i);
    }
    EXPECT_EQ(port.czytajWszystko(), kOdpowiedz);

    // An action runs at its time; one taken back never runs.
    int wykonane = 0;
    const int odwolana = port.zaplanuj(5, [&] { wykonane += 10; });
    port.zaplanuj(7, [&] { ++wykonane; });
    port.odwolaj(odwolana);
    zegar.przeczekaj(20000);
    EXPECT_EQ(wykonane, 1);

    // Bytes due while the port is closed are lost; later ones arrive.
    port.ustawLinieBajtowa(0);
    port.wstrzyknij(Bajty({7}), 5);
    port.zamknij();
    zegar.przeczekaj(10000);
    ASSERT_TRUE(port.otworz(QStringLiteral("x"), UstawieniaPortu{}));
    EXPECT_EQ(port.oczekujace(), 0);
    port.wstrzyknij(Bajty({8}), 5);
    zegar.przeczekaj(10000);
    EXPECT_EQ(port.czytajWszystko(), Bajty({8}));
}
