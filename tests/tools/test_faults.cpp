// Fault injection: each kind on a whole-cell write, the cell filter and the
// count of orders hit.

#include "ramki.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::Bezposrednio;
using vx::test::IdentyfikacjaCpu;
using vx::test::PrzezCpu;

namespace {

constexpr KomorkaEE kStara{0x11, 0x22, 0x33, 0x44};

Analizator AnalizatorZUsterka(const Usterka& u)
{
    Analizator a;
    Modul m;
    m.ustawKomorke(5, kStara);
    m.usterki.push_back(u);
    a.wstawModul(2, m);
    return a;
}

} // namespace

TEST(UsterkiSymulatora, KazdyRodzajNaZapisieKomorki)
{
    const QByteArray zapis = PrzezCpu(2, 19, 5, 0, 1, 2, 3, 4);
    const QByteArray normalna = Bajty({10, 2, 19, 5, 0, 1, 2, 3, 4});
    const KomorkaEE nowa{1, 2, 3, 4};

    struct Przypadek {
        const char* nazwa;
        Usterka usterka;
        std::vector<KawalekOdpowiedzi> kawalki;
        KomorkaEE komorkaPotem;
    };
    const Przypadek przypadki[] = {
        // Not heard at all: nothing written, nothing sent.
        {"cisza", {RodzajUsterki::Cisza}, {}, kStara},
        {"niepelna", {RodzajUsterki::NiepelnaOdpowiedz, -1, -1, 4}, {{normalna.left(4), 0}}, nowa},
        {"nadmiarowy bajt", {RodzajUsterki::NadmiarowyBajt}, {{normalna + Bajty({0}), 0}}, nowa},
        {"zle echo", {RodzajUsterki::ZleEcho}, {{Bajty({10, 2, 19, 5, 0, 0xFE, 0xFD, 0xFC, 0xFB}), 0}}, nowa},
        // The echo shows the bytes kept, with the failure mark in reply byte 4.
        {"zapis nieprzyjety",
         {RodzajUsterki::ZapisNieprzyjety},
         {{Bajty({10, 2, 19, 5, 0, 0x11, kZnacznikBleduZapisu, 0x33, 0x44}), 0}},
         kStara},
        {"opoznienie", {RodzajUsterki::Opoznienie, -1, -1, 3, 150}, {{normalna, 150}}, nowa},
        {"w kawalkach",
         {RodzajUsterki::WKawalkach, -1, -1, 4, 20},
         {{normalna.left(4), 0}, {normalna.mid(4, 4), 20}, {normalna.mid(8), 20}},
         nowa},
    };

    for (const auto& p : przypadki) {
        Analizator a = AnalizatorZUsterka(p.usterka);
        const Odpowiedz o = a.odpowiedz(zapis, 38400);
        ASSERT_EQ(o.kawalki.size(), p.kawalki.size()) << p.nazwa;
        for (std::size_t i = 0; i < o.kawalki.size(); ++i) {
            EXPECT_EQ(o.kawalki[i].bajty.toHex(' '), p.kawalki[i].bajty.toHex(' ')) << p.nazwa << " " << i;
            EXPECT_EQ(o.kawalki[i].opoznienieMs, p.kawalki[i].opoznienieMs) << p.nazwa << " " << i;
        }
        EXPECT_EQ(a.modul(2)->komorka(5), p.komorkaPotem) << p.nazwa;
    }
}

TEST(UsterkiSymulatora, ZleEchoInnychRozkazowPsujeKodRozkazu)
{
    Analizator a = AnalizatorZUsterka({RodzajUsterki::ZleEcho});
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400), Bajty({10, 2, 17 ^ 0xFF, 0x11, 0x22, 0x33, 0x44, 0, 0}));
}

TEST(UsterkiSymulatora, ZapisNieprzyjetyNieDotyczyOdczytow)
{
    // A write fault waits for a write: reads before it neither fail nor use it up.
    Analizator a = AnalizatorZUsterka({RodzajUsterki::ZapisNieprzyjety, -1, 1});
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400), Bajty({10, 2, 17, 0x11, 0x22, 0x33, 0x44, 0, 0}));
    a.odbierz(PrzezCpu(2, 16, 5, 0, 0, 0x99), 38400);
    EXPECT_EQ(a.modul(2)->komorka(5), kStara);
    a.odbierz(PrzezCpu(2, 16, 5, 0, 0, 0x99), 38400);
    EXPECT_EQ(a.modul(2)->komorka(5)[0], 0x99);
}

TEST(UsterkiSymulatora, JednaKomorkaZapisuCalegoObrazuZawodzi)
{
    Analizator a;
    Modul m;
    m.usterki.push_back({RodzajUsterki::ZapisNieprzyjety, 700});
    Modul* modul = a.wstawModul(7, m);
    modul->ustawKomorke(700, kStara);

    std::vector<int> nieudane;
    for (int c = 0; c < kLiczbaKomorekEE; ++c) {
        const QByteArray odp = a.odbierz(PrzezCpu(7, 19, c & 0xFF, c >> 8, c & 0xFF, 0x5A, 0, 1), 38400);
        ASSERT_EQ(odp.size(), 9) << c;
        if (quint8(odp.at(6)) == kZnacznikBleduZapisu)
            nieudane.push_back(c);
    }
    EXPECT_EQ(nieudane, std::vector<int>{700});
    EXPECT_EQ(modul->komorka(700), kStara);
    EXPECT_EQ(modul->komorka(699), (KomorkaEE{699 & 0xFF, 0x5A, 0, 1}));
    EXPECT_EQ(modul->komorka(701), (KomorkaEE{701 & 0xFF, 0x5A, 0, 1}));
}

TEST(UsterkiSymulatora, TylkoNastepneNRozkazow)
{
    Analizator a = AnalizatorZUsterka({RodzajUsterki::Cisza, -1, 2});
    EXPECT_TRUE(a.odbierz(PrzezCpu(2, 9), 38400).isEmpty());
    EXPECT_TRUE(a.odbierz(PrzezCpu(2, 9), 38400).isEmpty());
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 9), 38400).size(), 9);
    EXPECT_EQ(a.modul(2)->usterki.front().ileRozkazow, 0);

    // Cell filter and count together: only orders on that cell count down.
    Analizator b = AnalizatorZUsterka({RodzajUsterki::Cisza, 5, 1});
    EXPECT_EQ(b.odbierz(PrzezCpu(2, 17, 6, 0, 0), 38400).size(), 9);
    EXPECT_EQ(b.odbierz(PrzezCpu(2, 9), 38400).size(), 9);
    // Area 1 at address 5 is RAM, not cell 5.
    EXPECT_EQ(b.odbierz(PrzezCpu(2, 17, 5, 0, 1), 38400).size(), 9);
    EXPECT_TRUE(b.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400).isEmpty());
    EXPECT_EQ(b.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400).size(), 9);
}

TEST(UsterkiSymulatora, FiltrRozkazuPozwalaZawiescTylkoOdczytZwrotny)
{
    // Silent on the read of cell 5 only: its write and the empty order still answer.
    Analizator a = AnalizatorZUsterka({RodzajUsterki::Cisza, 5, 1, 3, 0, 17});
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 16, 5, 0, 0, 0xFF), 38400).size(), 9);
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 0), 38400).size(), 9);
    EXPECT_TRUE(a.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400).isEmpty());
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400).size(), 9);

    // On the CPU the filter takes the CPU's own code; the carrier 10 reaches the module.
    Analizator b;
    b.wstawModul(3, Modul{});
    b.cpu.usterki.push_back({RodzajUsterki::Cisza, -1, -1, 3, 0, 9});
    EXPECT_TRUE(b.odbierz(IdentyfikacjaCpu(), 38400).isEmpty());
    EXPECT_EQ(b.odbierz(Bajty({3, 18, 1, 0x3E, 2}), 38400).size(), 16);
    EXPECT_EQ(b.odbierz(PrzezCpu(3, 9), 38400).size(), 9);
}

TEST(UsterkiSymulatora, UsterkiSamotnegoModuluICpu)
{
    Analizator a;
    Modul m;
    m.typ = 112;
    m.usterki.push_back({RodzajUsterki::NadmiarowyBajt});
    a.ustawSamotnyModul(m);
    EXPECT_EQ(a.odbierz(Bezposrednio(9), 38400), Bajty({9, 112, 1, 0, 0, 0, 0, 0}));

    // The CPU's own replies: late identification, a write to a bank that does not take.
    Analizator b;
    b.cpu.usterki.push_back({RodzajUsterki::WKawalkach, -1, 1, 2, 30});
    b.cpu.usterki.push_back({RodzajUsterki::ZapisNieprzyjety});
    const Odpowiedz o = b.odpowiedz(IdentyfikacjaCpu(), 38400);
    ASSERT_EQ(o.kawalki.size(), 4u);
    EXPECT_EQ(o.kawalki[3].opoznienieMs, 30);
    EXPECT_EQ(o.calosc(), Bajty({9, 0, 17, 0, 0, 0, 0}));
    EXPECT_EQ(b.odbierz(Bajty({4, 7, 0, 0, 0x55}), 38400), Bajty({4}));
    EXPECT_EQ(b.cpu.bajt(7, 0), 0);
    // A cell filter never matches a CPU order.
    Analizator c;
    c.cpu.usterki.push_back({RodzajUsterki::Cisza, 0});
    EXPECT_EQ(c.odbierz(IdentyfikacjaCpu(), 38400).size(), 7);
}

TEST(UsterkiSymulatora, ZapisZepsutyZmieniaPierwszyBajtIPokazujeGoWEchu)
{
    // The stored cell differs from the bytes sent; the echo shows the cell,
    // with no failure mark anywhere.
    Analizator a = AnalizatorZUsterka({RodzajUsterki::ZapisZepsuty, 5, 1});
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 19, 5, 0, 1, 0xA2, 3, 4), 38400), Bajty({10, 2, 19, 5, 0, 0, 0xA2, 3, 4}));
    EXPECT_EQ(a.modul(2)->komorka(5), (KomorkaEE{0, 0xA2, 3, 4}));
    // Reads are not hit, and the count is used up by the one write.
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 17, 5, 0, 0), 38400), Bajty({10, 2, 17, 0, 0xA2, 3, 4, 0, 0}));
    a.odbierz(PrzezCpu(2, 19, 5, 0, 1, 2, 3, 4), 38400);
    EXPECT_EQ(a.modul(2)->komorka(5), (KomorkaEE{1, 2, 3, 4}));
}

TEST(UsterkiSymulatora, UsterkaJednegoAdresuBankuCpu)
{
    // Only the CPU memory orders of that bank whose bytes take in that address.
    Analizator a;
    Usterka u;
    u.rodzaj = RodzajUsterki::ZapisNieprzyjety;
    u.bank = 10;
    u.adres = 50;
    a.cpu.usterki.push_back(u);
    Usterka cisza;
    cisza.rodzaj = RodzajUsterki::Cisza;
    cisza.bank = 7;
    cisza.adres = 0x20;
    a.cpu.usterki.push_back(cisza);

    const QByteArray dane(16, '\x33');
    struct Przypadek {
        QByteArray ramka;
        bool odpowiada;
        int bank;
        int adres;
        quint8 wartosc; // what the address holds afterwards
    };
    const Przypadek przypadki[] = {
        {Bajty({5, 10, 32, 0}) + dane, true, 10, 32, 0x33},  // 32..47: not hit
        {Bajty({5, 10, 48, 0}) + dane, true, 10, 50, 0x00},  // 48..63 takes in 50: not stored
        {Bajty({5, 9, 48, 0}) + dane, true, 9, 50, 0x33},    // another bank
        {Bajty({4, 7, 0x1F, 0, 1}), true, 7, 0x1F, 1},
        {Bajty({4, 7, 0x20, 0, 1}), false, 7, 0x20, 0},      // silent
        {Bajty({3, 7, 2, 0x10, 0}), false, 7, 0x10, 0},      // a read of 0x10..0x2F takes in 0x20
        {Bajty({3, 7, 1, 0x00, 0}), true, 7, 0x00, 0},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(!a.odbierz(p.ramka, 38400).isEmpty(), p.odpowiada) << p.ramka.toHex().toStdString();
        EXPECT_EQ(a.cpu.bajt(p.bank, p.adres), p.wartosc) << p.ramka.toHex().toStdString();
    }
}
