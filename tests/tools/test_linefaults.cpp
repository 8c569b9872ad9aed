// Faults of a real line placed at one frame: a reply held until a later
// frame and then read together with that frame's own, a reply cut with its
// tail later, a reply lost after the order was done, the analyzer pulled;
// in the analyzer itself and on the in-process line.

#include "../common/symulator_w_czasie.h"
#include "ramki.h"
#include "link/testport.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

#include <QList>

#include <vector>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::PrzezCpu;
using vx::test::UsterkaNaRamce;

namespace {

// Three boards behind the CPU (types 21, 22, 23) and a write to cell 5 of the
// first: frames 0..3 are the identifications of 1, 2, 3 and the write.
Analizator TrzyPlyty() { return vx::test::PlytyZaCpu(3); }

QByteArray Identyfikacja(int adres) { return Bajty({10, adres, 9, 20 + adres, 1, 0, 0, 0, 0}); }

const QByteArray kZapis = PrzezCpu(1, 19, 5, 0, 1, 2, 3, 4);
const QByteArray kEchoZapisu = Bajty({10, 1, 19, 5, 0, 1, 2, 3, 4});

std::vector<QByteArray> Ramki() { return {PrzezCpu(1, 9), PrzezCpu(2, 9), PrzezCpu(3, 9), kZapis}; }

// A reply as the pieces it went out in: bytes and delay of each.
using Kawalki = std::vector<std::pair<QByteArray, int>>;

Kawalki Rozloz(const Odpowiedz& o)
{
    Kawalki k;
    for (const KawalekOdpowiedzi& p : o.kawalki)
        k.emplace_back(p.bajty, p.opoznienieMs);
    return k;
}

struct Przypadek {
    const char* nazwa;
    std::vector<Usterka> linii;
    std::vector<Kawalki> odpowiedzi; // of frames 0..3
    bool zapisany;                   // cell 5 holds the write afterwards
};

} // namespace

TEST(UsterkiLinii, KazdyRodzajNaWybranejRamce)
{
    using R = RodzajUsterki;
    const QByteArray i1 = Identyfikacja(1), i2 = Identyfikacja(2), i3 = Identyfikacja(3);
    const Przypadek przypadki[] = {
        {"none", {}, {{{i1, 0}}, {{i2, 0}}, {{i3, 0}}, {{kEchoZapisu, 0}}}, true},
        // Held at frame 1: frame 2's read holds both answers, back to back.
        {"held", {UsterkaNaRamce(R::Wstrzymana, 1)}, {{{i1, 0}}, {}, {{i2 + i3, 0}}, {{kEchoZapisu, 0}}}, true},
        // Held at frame 1 until two frames on, frame 2 lost: out with frame 3.
        {"held past a lost frame",
         {UsterkaNaRamce(R::Wstrzymana, 1, 3, 0, 2), UsterkaNaRamce(R::Cisza, 2)},
         {{{i1, 0}}, {}, {}, {{i2 + kEchoZapisu, 0}}},
         true},
        // Held at the last frame: nothing takes it out.
        {"held at the write", {UsterkaNaRamce(R::Wstrzymana, 3)}, {{{i1, 0}}, {{i2, 0}}, {{i3, 0}}, {}}, true},
        // Held, and the next frame answers late: both late, in one piece.
        {"held, next late",
         {UsterkaNaRamce(R::Wstrzymana, 0), UsterkaNaRamce(R::Opoznienie, 1, 3, 900)},
         {{}, {{i1 + i2, 900}}, {{i3, 0}}, {{kEchoZapisu, 0}}},
         true},
        {"cut", {UsterkaNaRamce(R::Rozcieta, 2, 4, 1500)}, {{{i1, 0}}, {{i2, 0}}, {{i3.left(4), 0}, {i3.mid(4), 1500}}, {{kEchoZapisu, 0}}}, true},
        {"cut after its last byte but one",
         {UsterkaNaRamce(R::Rozcieta, 3, 50, 200)},
         {{{i1, 0}}, {{i2, 0}}, {{i3, 0}}, {{kEchoZapisu.left(8), 0}, {kEchoZapisu.mid(8), 200}}},
         true},
        {"late", {UsterkaNaRamce(R::Opoznienie, 0, 3, 12000)}, {{{i1, 12000}}, {{i2, 0}}, {{i3, 0}}, {{kEchoZapisu, 0}}}, true},
        {"reply lost", {UsterkaNaRamce(R::BezOdpowiedzi, 3)}, {{{i1, 0}}, {{i2, 0}}, {{i3, 0}}, {}}, true},
        {"frame lost", {UsterkaNaRamce(R::Cisza, 3)}, {{{i1, 0}}, {{i2, 0}}, {{i3, 0}}, {}}, false},
        {"pulled", {UsterkaNaRamce(R::Odlaczony, 1)}, {{{i1, 0}}, {}, {}, {}}, false},
        // The same answer twice, the copy 400 ms after the first.
        {"twice", {UsterkaNaRamce(R::Podwojona, 1, 3, 400)}, {{{i1, 0}}, {{i2, 0}, {i2, 400}}, {{i3, 0}}, {{kEchoZapisu, 0}}}, true},
        // Its rest waits for the host to open the port again.
        {"cut at a reopen",
         {UsterkaNaRamce(R::PoOtwarciu, 0, 2, 100)},
         {{{i1.left(2), 0}, {i1.mid(2), 100}}, {{i2, 0}}, {{i3, 0}}, {{kEchoZapisu, 0}}},
         true},
    };
    for (const Przypadek& p : przypadki) {
        Analizator a = TrzyPlyty();
        a.usterkiLinii = p.linii;
        const std::vector<QByteArray> ramki = Ramki();
        for (std::size_t i = 0; i < ramki.size(); ++i) {
            EXPECT_EQ(a.liczbaRamek(), int(i)) << p.nazwa;
            EXPECT_EQ(Rozloz(a.odpowiedz(ramki[i], 38400)), p.odpowiedzi[i]) << p.nazwa << ", frame " << i;
        }
        EXPECT_EQ(a.modul(1)->komorka(5) == (KomorkaEE{1, 2, 3, 4}), p.zapisany) << p.nazwa;
    }
}

// A held answer waits for its frame count alone: the analyzer has no clock,
// so however long the host waits between frames (past every answer's life)
// it goes out right in front of the k-th later frame's own answer, and the
// orders are done when heard, whatever became of their answers.
TEST(UsterkiLinii, WstrzymanaDoRamkiNiezaleznieOdCzasu)
{
    for (const int po : {1, 2, 3}) {
        Analizator a = TrzyPlyty();
        a.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Wstrzymana, 0, 3, 0, po)};
        EXPECT_TRUE(a.odbierz(PrzezCpu(1, 9), 38400).isEmpty()) << po;
        for (int i = 1; i < po; ++i) {
            EXPECT_TRUE(a.maWstrzymaneOdpowiedzi()) << po;
            EXPECT_EQ(a.odbierz(PrzezCpu(2, 9), 38400), Identyfikacja(2)) << po << ", " << i;
        }
        EXPECT_EQ(a.odbierz(PrzezCpu(3, 9), 38400), Identyfikacja(1) + Identyfikacja(3)) << po;
        EXPECT_FALSE(a.maWstrzymaneOdpowiedzi()) << po;
        EXPECT_EQ(a.ileWykonano(1, Bajty({9, 0, 0, 0, 0, 0, 0})), 1) << po;
        EXPECT_EQ(a.ileWykonano(3, Bajty({9, 0, 0, 0, 0, 0, 0})), 1) << po;
    }
    // A frame never heard is no order done; one whose answer was lost is.
    Analizator b = TrzyPlyty();
    b.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Cisza, 0), UsterkaNaRamce(RodzajUsterki::BezOdpowiedzi, 1)};
    EXPECT_TRUE(b.odbierz(kZapis, 38400).isEmpty());
    EXPECT_TRUE(b.odbierz(kZapis, 38400).isEmpty());
    EXPECT_EQ(b.ileWykonano(1, kZapis.mid(2)), 1);
}

// Bytes that came before the frame and that the flush did not reach go in
// front of everything the frame gets (a held answer too), at once.
TEST(UsterkiLinii, BajtyPrzedRamkaNaCzele)
{
    for (const int n : {1, 2, 3}) {
        Analizator a = TrzyPlyty();
        a.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Wstrzymana, 0), UsterkaNaRamce(RodzajUsterki::PrzedRamka, 1, n)};
        EXPECT_TRUE(a.odbierz(PrzezCpu(1, 9), 38400).isEmpty());
        const Kawalki k = Rozloz(a.odpowiedz(PrzezCpu(2, 9), 38400));
        ASSERT_EQ(k.size(), 2u) << n;
        EXPECT_EQ(k[0].first.size(), n);
        EXPECT_EQ(k[0].second, 0);
        EXPECT_EQ(k[1], std::make_pair(Identyfikacja(1) + Identyfikacja(2), 0)) << n;
    }
}

// A fault on a device's list with a frame number hits that frame only, the
// module alone on the line and the CPU alike; counting starts again on call.
TEST(UsterkiLinii, NumerRamkiNaLiscieUrzadzeniaIOdNowa)
{
    Analizator a = TrzyPlyty();
    a.modul(2)->usterki.push_back(UsterkaNaRamce(RodzajUsterki::Cisza, 4));
    a.cpu.usterki.push_back(UsterkaNaRamce(RodzajUsterki::BezOdpowiedzi, 0));
    EXPECT_TRUE(a.odbierz(vx::test::IdentyfikacjaCpu(), 38400).isEmpty()); // frame 0
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 9), 38400), Identyfikacja(2));        // frame 1
    a.ZacznijLiczenieRamek();
    EXPECT_TRUE(a.odbierz(vx::test::IdentyfikacjaCpu(), 38400).isEmpty()); // frame 0 again
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(a.odbierz(PrzezCpu(2, 9), 38400), Identyfikacja(2)) << i;
    EXPECT_TRUE(a.odbierz(PrzezCpu(2, 9), 38400).isEmpty()); // frame 4
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 9), 38400), Identyfikacja(2));

    Analizator sam;
    Modul m;
    m.typ = 112;
    sam.ustawSamotnyModul(m);
    sam.usterkiLinii.push_back(UsterkaNaRamce(RodzajUsterki::Wstrzymana, 0));
    EXPECT_TRUE(sam.odbierz(vx::test::Bezposrednio(9), 19200).isEmpty());
    EXPECT_TRUE(sam.maWstrzymaneOdpowiedzi());
    EXPECT_EQ(sam.odbierz(vx::test::Bezposrednio(9), 19200).size(), 14);
    EXPECT_FALSE(sam.maWstrzymaneOdpowiedzi());
    // Starting again drops what is held.
    sam.usterkiLinii.push_back(UsterkaNaRamce(RodzajUsterki::Wstrzymana, 0));
    sam.ZacznijLiczenieRamek();
    EXPECT_TRUE(sam.odbierz(vx::test::Bezposrednio(9), 19200).isEmpty());
    sam.usterkiLinii.clear();
    sam.ZacznijLiczenieRamek();
    EXPECT_EQ(sam.odbierz(vx::test::Bezposrednio(9), 19200).size(), 7);
}

// On the in-process line a held answer arrives with the next frame's own in
// one delivery, and the fault times shrink with the line's scale.
TEST(UsterkiLinii, LiniaWProcesieDostarczaDwieOdpowiedziNaRaz)
{
    Analizator a = TrzyPlyty();
    a.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Wstrzymana, 0), UsterkaNaRamce(RodzajUsterki::Rozcieta, 2, 3, 1000)};
    vx::link::PortTestowy port;
    vx::test::PodlaczSymulatorWCzasie(port, a, 1, 0.01);
    a.UstawTrybScisly(false);
    int dostawy = 0;
    QList<QByteArray> odebrane;
    QObject::connect(&port, &vx::link::Port::daneDostepne, [&] {
        ++dostawy;
        odebrane.append(port.czytajWszystko());
    });
    ASSERT_TRUE(port.otworz(QStringLiteral("/dev/ttyTEST0"), {}));
    ASSERT_TRUE(port.zapisz(PrzezCpu(1, 9)));
    ASSERT_TRUE(port.zapisz(PrzezCpu(2, 9)));
    ASSERT_TRUE(vx::test::DoczekajSie([&] { return dostawy >= 1; }));
    ASSERT_TRUE(port.zapisz(PrzezCpu(3, 9)));
    ASSERT_TRUE(vx::test::DoczekajSie([&] { return dostawy >= 3; }));
    EXPECT_EQ(odebrane, (QList<QByteArray>{Identyfikacja(1) + Identyfikacja(2), Identyfikacja(3).left(3),
                                           Identyfikacja(3).mid(3)}));

    // 12 s on a line scaled by 1/50: 240 ms after the write, whole.
    Analizator b = TrzyPlyty();
    b.UstawTrybScisly(false);
    b.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Opoznienie, 0, 3, 12000)};
    const QList<vx::link::PortTestowy::Kawalek> k = vx::test::KawalkiWCzasie(b, PrzezCpu(3, 9), 38400, 1, 0.02);
    ASSERT_EQ(k.size(), 1);
    EXPECT_EQ(k[0].poMs, 241);
    EXPECT_EQ(k[0].bajty, Identyfikacja(3));
}
