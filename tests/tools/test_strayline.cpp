// The line's own faults beside a reply: a stray byte some time after a
// frame's reply and noise some time after the frame, whatever its reply does;
// in the analyzer, in its configuration and on the in-process byte line.

#include "../common/symulator_w_czasie.h"
#include "ramki.h"
#include "link/testport.h"
#include "tools/analyzer.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::PrzezCpu;

namespace {

QByteArray Identyfikacja(int adres) { return Bajty({10, adres, 9, 20 + adres, 1, 0, 0, 0, 0}); }

Analizator DwiePlyty() { return vx::test::PlytyZaCpu(2); }

// The stray byte's or the noise's time and bytes in their places.
Usterka NaRamce(RodzajUsterki rodzaj, int ramka, int ms, int bajty = 3)
{
    return vx::test::UsterkaNaRamce(rodzaj, ramka, bajty, ms);
}

// A piece as expected: its bytes, or (empty) that many random bytes of the line.
struct Kawalek {
    QByteArray bajty;
    int losowych;
    int ms;
};

} // namespace

TEST(UsterkiObokOdpowiedzi, BajtMiedzyOdpowiedziamiISzumWSwoimCzasie)
{
    using R = RodzajUsterki;
    const QByteArray i2 = Identyfikacja(2);
    struct Przypadek {
        const char* nazwa;
        std::vector<Usterka> linii;
        std::vector<Kawalek> ramka1; // the pieces of frame 1 (identification of 2)
    };
    const Przypadek przypadki[] = {
        {"stray byte", {NaRamce(R::BajtMiedzyOdpowiedziami, 1, 500)}, {{i2, 0, 0}, {{}, 1, 500}}},
        {"stray byte behind a cut reply",
         {NaRamce(R::BajtMiedzyOdpowiedziami, 1, 200), NaRamce(R::Rozcieta, 1, 1500, 4)},
         {{i2.left(4), 0, 0}, {i2.mid(4), 0, 1500}, {{}, 1, 200}}},
        {"stray byte after a silent frame", {NaRamce(R::BajtMiedzyOdpowiedziami, 1, 40), NaRamce(R::Cisza, 1, 0)}, {{{}, 1, 40}}},
        {"noise with the reply", {NaRamce(R::Szum, 1, 0, 2)}, {{i2, 0, 0}, {{}, 2, 0}}},
        {"noise before a late reply", {NaRamce(R::Szum, 1, 300, 1), NaRamce(R::Opoznienie, 1, 1000)},
         {{{}, 1, 300}, {i2, 0, 700}}},
        {"noise between a cut reply's pieces", {NaRamce(R::Szum, 1, 1000, 3), NaRamce(R::Rozcieta, 1, 1500, 4)},
         {{i2.left(4), 0, 0}, {{}, 3, 1000}, {i2.mid(4), 0, 500}}},
        {"noise of more than three bytes is three", {NaRamce(R::Szum, 1, 10, 7)}, {{i2, 0, 0}, {{}, 3, 10}}},
        {"noise of none is one", {NaRamce(R::Szum, 1, 10, 0)}, {{i2, 0, 0}, {{}, 1, 10}}},
        {"noise on a held reply", {NaRamce(R::Szum, 1, 60, 2), NaRamce(R::Wstrzymana, 1, 0)}, {{{}, 2, 60}}},
    };
    for (const Przypadek& p : przypadki) {
        Analizator a = DwiePlyty();
        a.usterkiLinii = p.linii;
        EXPECT_EQ(a.odbierz(PrzezCpu(1, 9), 38400), Identyfikacja(1)) << p.nazwa; // frame 0 untouched
        const Odpowiedz o = a.odpowiedz(PrzezCpu(2, 9), 38400);
        ASSERT_EQ(o.kawalki.size(), p.ramka1.size()) << p.nazwa;
        for (std::size_t i = 0; i < p.ramka1.size(); ++i) {
            const Kawalek& k = p.ramka1[i];
            if (k.bajty.isEmpty())
                EXPECT_EQ(o.kawalki[i].bajty.size(), k.losowych) << p.nazwa << ", piece " << i;
            else
                EXPECT_EQ(o.kawalki[i].bajty, k.bajty) << p.nazwa << ", piece " << i;
            EXPECT_EQ(o.kawalki[i].opoznienieMs, k.ms) << p.nazwa << ", piece " << i;
        }
        // Frame 2 (the first board again): nothing of the faults of frame 1
        // but a held reply going out in front of its own.
        const bool wstrzymana = p.linii.back().rodzaj == R::Wstrzymana;
        EXPECT_EQ(a.odbierz(PrzezCpu(1, 9), 38400), (wstrzymana ? i2 : QByteArray()) + Identyfikacja(1)) << p.nazwa;
    }

    // The line's bytes come from a source of their own seed: the same seed,
    // the same bytes, another seed, others.
    const auto szum = [](quint32 ziarno) {
        Analizator a = DwiePlyty();
        a.UstawZiarnoLinii(ziarno);
        a.usterkiLinii = {NaRamce(R::Szum, -1, 0, 3)};
        QByteArray bajty;
        for (int i = 0; i < 4; ++i)
            bajty += a.odpowiedz(PrzezCpu(1, 9), 38400).kawalki.back().bajty;
        return bajty;
    };
    EXPECT_EQ(szum(5).size(), 12);
    EXPECT_EQ(szum(5), szum(5));
    EXPECT_NE(szum(5), szum(6));
}

TEST(UsterkiObokOdpowiedzi, KonfiguracjaTylkoWUsterkachLinii)
{
    Analizator a;
    QString blad;
    ASSERT_TRUE(KonfiguracjaZJson(R"({ "lineFaults": [ { "kind": "strayByte", "frame": 4, "ms": 250 },
                                                      { "kind": "noise", "frame": 9, "ms": 30, "bytes": 2 } ] })",
                                  QString(), a, &blad))
        << blad.toStdString();
    ASSERT_EQ(a.usterkiLinii.size(), 2u);
    EXPECT_EQ(a.usterkiLinii[0].rodzaj, RodzajUsterki::BajtMiedzyOdpowiedziami);
    EXPECT_EQ(a.usterkiLinii[0].ramka, 4);
    EXPECT_EQ(a.usterkiLinii[0].ms, 250);
    EXPECT_EQ(a.usterkiLinii[1].rodzaj, RodzajUsterki::Szum);
    EXPECT_EQ(a.usterkiLinii[1].bajty, 2);
    Usterka u;
    EXPECT_TRUE(UsterkaZJson(R"({"kind":"noise","frame":2,"ms":900})", u));
    EXPECT_EQ(u.rodzaj, RodzajUsterki::Szum);

    // A device's own list never sends them.
    for (const char* json : {R"({ "cpu": { "faults": [ { "kind": "strayByte" } ] } })",
                             R"({ "modules": [ { "address": 1, "type": 17, "faults": [ { "kind": "noise" } ] } ] })"}) {
        Analizator b;
        EXPECT_FALSE(KonfiguracjaZJson(json, QString(), b, &blad)) << json;
        EXPECT_TRUE(blad.contains(QLatin1String("lineFaults"))) << blad.toStdString();
    }
}

// On the byte line the stray byte arrives behind the reply, a byte per event.
TEST(UsterkiObokOdpowiedzi, NaLiniiBajtowejZaOdpowiedzia)
{
    Analizator a = DwiePlyty();
    a.usterkiLinii = {NaRamce(RodzajUsterki::BajtMiedzyOdpowiedziami, 0, 400)};
    vx::link::PortTestowy port;
    vx::test::PodlaczSymulatorWCzasie(port, a, 0, 0.02, vx::test::Linia::BajtPoBajcie);
    a.UstawTrybScisly(false);
    QList<QByteArray> dostawy;
    QObject::connect(&port, &vx::link::Port::daneDostepne, [&] { dostawy.append(port.czytajWszystko()); });
    ASSERT_TRUE(port.otworz(QStringLiteral("/dev/ttyTEST0"), {}));
    ASSERT_TRUE(port.zapisz(PrzezCpu(1, 9)));
    ASSERT_TRUE(vx::test::DoczekajSie([&] { return dostawy.size() >= 10; }));
    EXPECT_EQ(dostawy.size(), 10);
    EXPECT_EQ(dostawy.join().left(9), Identyfikacja(1));
}
