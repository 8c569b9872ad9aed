// Frame recognition: no length byte, so the first byte decides how many
// bytes make the frame; split and joined writes must give the same replies.

#include "ramki.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::IdentyfikacjaCpu;
using vx::test::PrzezCpu;

namespace {

Analizator AnalizatorZModulem()
{
    Analizator a;
    a.cpu.typ = 2;
    a.cpu.wersjaGlowna = 17;
    a.cpu.wersjaPodrzedna = 0x23;
    a.cpu.bajtDodatkowy = 0x41;
    Modul m;
    m.typ = 23;
    m.wersjaGlowna = 2;
    m.wersjaPodrzedna = 4;
    m.gaz = 5;
    a.wstawModul(1, m);
    return a;
}

const QByteArray kOdpIdCpu = Bajty({9, 2, 17, 0x23, 0, 0x41, 0});
const QByteArray kOdpIdModulu = Bajty({0x0A, 1, 9, 23, 2, 4, 5, 0, 0});

struct Zapis {
    QByteArray dane;
    QByteArray odpowiedz;
};

struct Przypadek {
    const char* nazwa;
    std::vector<Zapis> zapisy;
};

} // namespace

TEST(RamkiSymulatora, DlugoscRamkiWynikaZPierwszegoBajtu)
{
    const QByteArray id = IdentyfikacjaCpu();
    const QByteArray przez = PrzezCpu(1, 9);
    QByteArray blok = Bajty({5, 10, 0x20, 0x00});
    blok += QByteArray("ABCDEFGHIJKLMNOP");
    // Order 0 is itself a 5-byte frame; these bytes must not be taken as one
    // while the 20-byte block write is incomplete.
    const QByteArray blokPocz = blok.left(5);

    const Przypadek przypadki[] = {
        {"cala identyfikacja", {{id, kOdpIdCpu}}},
        {"identyfikacja w dwoch czesciach", {{id.left(3), {}}, {id.mid(3), kOdpIdCpu}}},
        {"rozkaz przez CPU bajt po bajcie",
         {{przez.mid(0, 1), {}}, {przez.mid(1, 1), {}}, {przez.mid(2, 1), {}}, {przez.mid(3, 1), {}},
          {przez.mid(4, 1), {}}, {przez.mid(5, 1), {}}, {przez.mid(6, 1), {}}, {przez.mid(7, 1), {}},
          {przez.mid(8, 1), kOdpIdModulu}}},
        {"dwie ramki w jednym zapisie", {{Bajty({7, 0, 0, 0, 0}) + id, Bajty({7}) + kOdpIdCpu}}},
        {"ramka i poczatek nastepnej", {{id + przez.left(4), kOdpIdCpu}, {przez.mid(4), kOdpIdModulu}}},
        {"zapis bloku 20 bajtow w czesciach", {{blokPocz, {}}, {blok.mid(5, 10), {}}, {blok.mid(15), Bajty({5})}}},
        {"odczyt pamieci 5 bajtow", {{Bajty({3, 10, 1, 0x20, 0x00}), blok.mid(4, 16)}}},
        // Order 6 is not known: its length cannot be known, so everything
        // pending goes; the next frame is read afresh.
        {"nieznany rozkaz porzuca bufor", {{Bajty({6, 1, 2, 3, 9, 0}), {}}, {id, kOdpIdCpu}}},
    };

    for (const auto& p : przypadki) {
        Analizator a = AnalizatorZModulem();
        a.cpu.zapisz(10, 0x20, blok.mid(4, 16));
        for (std::size_t i = 0; i < p.zapisy.size(); ++i)
            EXPECT_EQ(a.odbierz(p.zapisy[i].dane, 38400).toHex(' '), p.zapisy[i].odpowiedz.toHex(' '))
                << p.nazwa << ", zapis " << i;
        EXPECT_FALSE(a.maNiepelnaRamke()) << p.nazwa;
    }
}

TEST(RamkiSymulatora, ZapisBlokuTrafiaDoPamieciDopieroPoCalejRamce)
{
    Analizator a;
    QByteArray blok = Bajty({5, 10, 0x28, 0x00});
    blok += QByteArray("0123456789abcdef");
    EXPECT_TRUE(a.odbierz(blok.left(19), 38400).isEmpty());
    EXPECT_TRUE(a.maNiepelnaRamke());
    EXPECT_EQ(a.cpu.czytaj(10, 0x28, 16), QByteArray(16, '\0'));
    EXPECT_EQ(a.odbierz(blok.mid(19), 38400), Bajty({5}));
    EXPECT_EQ(a.cpu.czytaj(10, 0x28, 16), QByteArray("0123456789abcdef"));
    EXPECT_EQ(a.odebraneRamki().back().bajty, blok);
}

TEST(RamkiSymulatora, PorzucenieNiepelnejRamki)
{
    Analizator a = AnalizatorZModulem();
    EXPECT_TRUE(a.odbierz(PrzezCpu(1, 9).left(6), 38400).isEmpty());
    a.porzucNiepelnaRamke();
    EXPECT_EQ(a.odbierz(IdentyfikacjaCpu(), 38400), kOdpIdCpu);
}

TEST(RamkiSymulatora, SamotnyModulBierzeZawszeSiedemBajtow)
{
    // Alone on the line, 0x0A is the module's own output-test order, not a
    // pass-through frame.
    Analizator a;
    Modul m;
    m.typ = 96;
    a.ustawSamotnyModul(m);
    const QByteArray test = Bajty({10, 2, 1, 0x34, 0x92, 0, 0});
    EXPECT_TRUE(a.odbierz(test.left(6), 38400).isEmpty());
    EXPECT_EQ(a.odbierz(test.mid(6), 38400), test);
    // Order 5 is a 7-byte zeroing order here, not the CPU's block write.
    EXPECT_EQ(a.odbierz(Bajty({5, 0, 0, 0x80, 0, 0, 0}), 38400), Bajty({5, 0, 0, 0x80, 0, 0, 0}));
}
