// What the simulated CPU and modules do with each order of the catalogue.

#include "ramki.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::Bezposrednio;
using vx::test::IdentyfikacjaCpu;
using vx::test::PrzezCpu;

namespace {

Modul ModulIR()
{
    Modul m;
    m.typ = 23;
    m.wersjaGlowna = 2;
    m.wersjaPodrzedna = 4;
    m.gaz = 5;
    return m;
}

} // namespace

TEST(CpuSymulatora, IdentyfikacjaPodajeTypWersjeIBajtDodatkowy)
{
    struct Przypadek {
        quint8 typ, glowna, podrzedna, dodatkowy;
    };
    const Przypadek przypadki[] = {
        {0, 17, 0x23, 0}, {1, 18, 0x05, 7}, {2, 17, 0x00, 255}, {3, 16, 0x11, 1},
    };
    for (const auto& p : przypadki) {
        Analizator a;
        a.cpu.typ = p.typ;
        a.cpu.wersjaGlowna = p.glowna;
        a.cpu.wersjaPodrzedna = p.podrzedna;
        a.cpu.bajtDodatkowy = p.dodatkowy;
        EXPECT_EQ(a.odbierz(IdentyfikacjaCpu(), 38400), Bajty({9, p.typ, p.glowna, p.podrzedna, 0, p.dodatkowy, 0}))
            << int(p.typ);
    }
}

TEST(CpuSymulatora, TylkoPrzy19200MilczyPrzyInnejPredkosci)
{
    Analizator a;
    a.tylko19200 = true;
    a.wstawModul(1, ModulIR());
    for (int baud : {38400, 9600, 57600}) {
        EXPECT_TRUE(a.odbierz(IdentyfikacjaCpu(), baud).isEmpty()) << baud;
        EXPECT_TRUE(a.odbierz(PrzezCpu(1, 9), baud).isEmpty()) << baud;
    }
    // Bytes heard at the wrong rate are garbage: they also spoil a frame
    // begun at the right rate, and nothing of either is kept.
    EXPECT_TRUE(a.odbierz(IdentyfikacjaCpu().left(3), 19200).isEmpty());
    EXPECT_TRUE(a.odbierz(IdentyfikacjaCpu().mid(3), 38400).isEmpty());
    EXPECT_FALSE(a.maNiepelnaRamke());
    EXPECT_EQ(a.odbierz(IdentyfikacjaCpu(), 19200).size(), 7);
    EXPECT_FALSE(a.maNiepelnaRamke());
    EXPECT_EQ(a.odbierz(PrzezCpu(1, 9), 19200), Bajty({10, 1, 9, 23, 2, 4, 5, 0, 0}));

    a.tylko19200 = false;
    EXPECT_EQ(a.odbierz(IdentyfikacjaCpu(), 38400).size(), 7);
}

TEST(CpuSymulatora, PrzekazanieDoModuluICiszaPodPustymAdresem)
{
    Analizator a;
    a.wstawModul(1, ModulIR());
    Modul elch;
    elch.typ = 32;
    elch.wersjaGlowna = 1;
    elch.wersjaPodrzedna = 7;
    a.wstawModul(15, elch);

    EXPECT_EQ(a.odbierz(PrzezCpu(1, 9), 38400), Bajty({10, 1, 9, 23, 2, 4, 5, 0, 0}));
    EXPECT_EQ(a.odbierz(PrzezCpu(15, 9), 38400), Bajty({10, 15, 9, 32, 1, 7, 0, 0, 0}));
    for (int adres : {0, 2, 11, 14, 16, 255})
        EXPECT_TRUE(a.odbierz(PrzezCpu(adres, 9), 38400).isEmpty()) << adres;
    // Silence leaves no bytes pending; the next order is answered normally.
    EXPECT_FALSE(a.maNiepelnaRamke());

    a.usunModul(1);
    EXPECT_EQ(a.modul(1), nullptr);
    EXPECT_TRUE(a.odbierz(PrzezCpu(1, 9), 38400).isEmpty());
    EXPECT_EQ(a.wstawModul(16, ModulIR()), nullptr);
}

TEST(CpuSymulatora, SamotnyModulOdpowiadaBezposrednio)
{
    Analizator a;
    a.ustawSamotnyModul(ModulIR());
    ASSERT_NE(a.modul(0), nullptr);
    EXPECT_EQ(a.modul(0), a.modul(16));
    EXPECT_EQ(a.odbierz(Bezposrednio(9), 19200), Bajty({9, 23, 2, 4, 5, 0, 0}));
    a.modul(16)->ustawKomorke(3, 12345678u);
    EXPECT_EQ(a.odbierz(Bezposrednio(17, 3, 0, 0), 38400), Bajty({17, 0x4E, 0x61, 0xBC, 0x00, 0, 0}));
}

TEST(CpuSymulatora, PamiecBankowOdczytIZapis)
{
    Analizator a;
    QByteArray wzor;
    for (int i = 0; i < 40; ++i)
        wzor.append(static_cast<char>(i + 1));
    a.cpu.zapisz(27, 0x0100, wzor);

    // Order 3: 16 bytes per block from the address on, no header.
    EXPECT_EQ(a.odbierz(Bajty({3, 27, 2, 0x00, 0x01}), 38400), wzor.left(32));
    EXPECT_EQ(a.odbierz(Bajty({3, 27, 1, 0x10, 0x01}), 38400), wzor.mid(16, 16));
    // Past what was written the memory reads 0.
    EXPECT_EQ(a.odbierz(Bajty({3, 27, 1, 0x20, 0x01}), 38400), wzor.mid(32) + QByteArray(8, '\0'));
    // A bank the CPU does not have stays silent (the host then falls back).
    a.cpu.banki.erase(31);
    EXPECT_TRUE(a.odbierz(Bajty({3, 31, 1, 0, 0}), 38400).isEmpty());
    EXPECT_TRUE(a.odbierz(Bajty({4, 99, 0, 0, 1}), 38400).isEmpty());

    // Order 4 into an unprotected bank takes without order 7.
    EXPECT_EQ(a.odbierz(Bajty({4, 7, 0x05, 0x00, 0x42}), 38400), Bajty({4}));
    EXPECT_EQ(a.cpu.bajt(7, 5), 0x42);
}

TEST(CpuSymulatora, ZapisBajtuDoBankuChronionegoWymagaRozkazu7)
{
    struct Przypadek {
        int bank;
        bool zRozkazem7;
        bool przyjety;
    };
    const Przypadek przypadki[] = {
        {18, false, false}, {18, true, true}, {3, false, false}, {3, true, true},
        {21, false, false}, {21, true, true}, {8, false, true},
    };
    for (const auto& p : przypadki) {
        Analizator a;
        if (p.zRozkazem7) {
            EXPECT_EQ(a.odbierz(Bajty({7, 0, 0, 0, 0}), 38400), Bajty({7}));
        }
        EXPECT_EQ(a.odbierz(Bajty({4, p.bank, 0x48, 0x02, 0xDB}), 38400), Bajty({4}));
        EXPECT_EQ(a.cpu.bajt(p.bank, 0x248), p.przyjety ? 0xDB : 0x00) << p.bank << " " << p.zRozkazem7;
        // One order 7 readies one write only.
        a.odbierz(Bajty({4, p.bank, 0x49, 0x02, 0x11}), 38400);
        EXPECT_EQ(a.cpu.bajt(p.bank, 0x249), Cpu::BankChroniony(p.bank) ? 0x00 : 0x11) << p.bank;
    }
}

TEST(CpuSymulatora, StronyWynikowRestartIOpcja)
{
    Analizator a;
    QByteArray strona(128, '\0');
    strona[0] = 0x12;
    strona[127] = 0x34;
    a.cpu.ustawStrone(2, strona);
    EXPECT_EQ(a.odbierz(Bajty({1, 2, 0, 0, 0}), 38400), strona);
    EXPECT_EQ(a.odbierz(Bajty({1, 0, 0, 0, 0}), 38400), QByteArray(128, '\0'));
    EXPECT_TRUE(a.odbierz(Bajty({1, 1, 0, 0, 0}), 38400).isEmpty());
    EXPECT_EQ(a.odbierz(Bajty({0, 1, 0, 0, 0}), 38400), Bajty({0}));

    // The "ppmr" option: bit 2 of bank 18 at 0x023E, the first byte of the
    // block the host reads from there; the other bits stay.
    a.cpu.ustawBajt(kBankOpcji, kAdresOpcji, 0x81);
    a.cpu.ustawOpcje(true);
    EXPECT_TRUE(a.cpu.opcja());
    EXPECT_EQ(quint8(a.odbierz(Bajty({3, 18, 1, 0x3E, 0x02}), 38400).at(0)), 0x85);
    a.cpu.ustawOpcje(false);
    EXPECT_EQ(quint8(a.odbierz(Bajty({3, 18, 1, 0x3E, 0x02}), 38400).at(0)), 0x81);
}

TEST(ModulSymulatora, RozkazyKomorekEEZEchem)
{
    Analizator a;
    Modul* m = a.wstawModul(5, ModulIR());
    m->ustawKomorke(768, KomorkaEE{9, 9, 9, 9});

    // Whole cell: the reply echoes the cell number and the four bytes.
    EXPECT_EQ(a.odbierz(PrzezCpu(5, 19, 0, 3, 1, 2, 3, 4), 38400), Bajty({10, 5, 19, 0, 3, 1, 2, 3, 4}));
    EXPECT_EQ(m->komorka(768), (KomorkaEE{1, 2, 3, 4}));

    struct Przypadek {
        const char* nazwa;
        QByteArray rozkaz;
        KomorkaEE potem;
    };
    const Przypadek przypadki[] = {
        {"jeden bajt, indeks 2", PrzezCpu(5, 16, 0, 3, 2, 0xAA), {1, 2, 0xAA, 4}},
        {"dwa bajty od indeksu 1", PrzezCpu(5, 18, 0, 3, 1, 0xBB, 0xCC), {1, 0xBB, 0xCC, 4}},
        {"dwa bajty od indeksu 3: tylko ostatni", PrzezCpu(5, 18, 0, 3, 3, 0xDD, 0xEE), {1, 2, 3, 0xDD}},
        {"indeks poza komorka", PrzezCpu(5, 16, 0, 3, 4, 0x77), {1, 2, 3, 4}},
    };
    for (const auto& p : przypadki) {
        m->ustawKomorke(768, KomorkaEE{1, 2, 3, 4});
        // Writes without reply fields answer with their own bytes.
        EXPECT_EQ(a.odbierz(p.rozkaz, 38400), p.rozkaz) << p.nazwa;
        EXPECT_EQ(m->komorka(768), p.potem) << p.nazwa;
        // Read back: b0..b3 in reply bytes 3..6 through the CPU (data bytes 1..4).
        const KomorkaEE k = p.potem;
        EXPECT_EQ(a.odbierz(PrzezCpu(5, 17, 0, 3, 0), 38400), Bajty({10, 5, 17, k[0], k[1], k[2], k[3], 0, 0}))
            << p.nazwa;
    }

    // Cells outside the EEPROM read as erased and cannot be written.
    EXPECT_EQ(a.odbierz(PrzezCpu(5, 17, 0, 4, 0), 38400), Bajty({10, 5, 17, 255, 255, 255, 255, 0, 0}));
    EXPECT_EQ(a.odbierz(PrzezCpu(5, 19, 0, 4, 1, 2, 3, 4), 38400), Bajty({10, 5, 19, 0, 4, 255, 255, 255, 255}));
}

TEST(ModulSymulatora, ObrazEEKomorkaPoKomorce)
{
    Modul m;
    QByteArray obraz(kRozmiarObrazuEE, '\0');
    for (int i = 0; i < obraz.size(); ++i)
        obraz[i] = static_cast<char>(i * 7);
    EXPECT_FALSE(m.ustawObraz(obraz.left(4095)));
    EXPECT_EQ(m.komorka(264), (KomorkaEE{0, 0, 0, 0}));
    ASSERT_TRUE(m.ustawObraz(obraz + QByteArray(2, '\0')));
    EXPECT_EQ(m.komorka(264)[1], quint8((4 * 264 + 1) * 7));
    EXPECT_EQ(m.obraz(), obraz);
    m.ustawKomorke(2, 0x04030201u);
    EXPECT_EQ(m.komorka(2), (KomorkaEE{1, 2, 3, 4}));
    EXPECT_EQ(m.wartoscKomorki(2), 0x04030201u);
}

TEST(ModulSymulatora, ObszaryRamSygnalyIWyniki)
{
    Analizator a;
    Modul* m = a.wstawModul(3, ModulIR());
    m->zapiszRam(1, 0x06B6, Bajty({0x94, 0xA7}));
    m->zapiszRam(2, 24, Bajty({1, 2, 3, 4, 5, 6, 7}));
    m->zapiszRam(3, 29, Bajty({0x10, 0x20}));
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 17, 0xB6, 0x06, 1), 38400), Bajty({10, 3, 17, 0x94, 0xA7, 0, 0, 0, 0}));
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 17, 24, 0, 2), 38400), Bajty({10, 3, 17, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 17, 29, 0, 3), 38400), Bajty({10, 3, 17, 0x10, 0x20, 0, 0, 0, 0}));
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 17, 0xFF, 0xFF, 1), 38400), Bajty({10, 3, 17, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(a.odbierz(PrzezCpu(3, 17, 0, 0, 4), 38400).isEmpty());

    // Signals: 24-bit value + 0x800000, then a 16-bit value + 32768.
    m->ustawSygnal(0, -100, 2000);
    m->ustawSygnal(9, 1234567);
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 1, 0), 38400), Bajty({10, 3, 1, 0x9C, 0xFF, 0x7F, 0xD0, 0x87, 0}));
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 1, 9), 38400), Bajty({10, 3, 1, 0x87, 0xD6, 0x92, 0, 0, 0}));
    // A channel without a value answers raw 0 ("---" on the host).
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 1, 4), 38400), Bajty({10, 3, 1, 0, 0, 0, 0, 0, 0}));

    m->ustawWynik(0, -100, Bajty({0x40, 0x9C, 0x80, 2}));
    m->ustawWynik(1, std::nullopt);
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 2, 0), 38400), Bajty({10, 3, 2, 0x9C, 0x7F, 0x40, 0x9C, 0x80, 2}));
    EXPECT_EQ(a.odbierz(PrzezCpu(3, 2, 1), 38400), Bajty({10, 3, 2, 0, 0, 0, 0, 0, 0}));
}

TEST(ModulSymulatora, PozostaleRozkazyPotwierdzaneWlasnymiBajtami)
{
    Analizator a;
    a.wstawModul(4, ModulIR());
    for (int kod : {0, 4, 5, 6, 7, 8, 10, 20}) {
        const QByteArray r = PrzezCpu(4, kod, 2, 0x9C, 0x7F, 0, 80, 0);
        EXPECT_EQ(a.odbierz(r, 38400), r) << kod;
    }
    // Codes outside the catalogue get no answer.
    for (int kod : {3, 11, 15, 21, 255})
        EXPECT_TRUE(a.odbierz(PrzezCpu(4, kod), 38400).isEmpty()) << kod;
}

TEST(CpuSymulatora, NastawaZapisanaWBanku3WidacWBanku18)
{
    struct Przypadek {
        int bank;
        bool zRozkazem7;
        bool w3;
        bool w18;
    };
    // A setting written into bank 3 after order 7 is what bank 18 shows; a
    // write into bank 18 stays there.
    const Przypadek przypadki[] = {{3, true, true, true}, {3, false, false, false}, {18, true, false, true}};
    for (const Przypadek& p : przypadki) {
        Analizator a;
        if (p.zRozkazem7)
            a.odbierz(Bajty({7, 0, 0, 0, 0}), 38400);
        EXPECT_EQ(a.odbierz(Bajty({4, p.bank, 0xB4, 0x02, 0x88}), 38400), Bajty({4}));
        EXPECT_EQ(a.cpu.bajt(3, 0x2B4), p.w3 ? 0x88 : 0x00) << p.bank << " " << p.zRozkazem7;
        EXPECT_EQ(a.cpu.bajt(18, 0x2B4), p.w18 ? 0x88 : 0x00) << p.bank << " " << p.zRozkazem7;
        EXPECT_EQ(a.odbierz(Bajty({3, 18, 1, 0xB4, 0x02}), 38400).left(1), Bajty({p.w18 ? 0x88 : 0x00}));
    }
}

// Strict mode: what the protocol defines stays (lengths, the echo of the
// bytes written, the cell read, the identification), every open byte is
// drawn from a source of the seed, each module its own; the echoing mode
// answers as before.
TEST(ModulSymulatora, TrybScislyLosujeTylkoBajtyOtwarte)
{
    const auto odpowiedzi = [](bool scisly, quint32 ziarno) {
        Analizator a;
        a.UstawTrybScisly(scisly, ziarno);
        Modul* m = a.wstawModul(5, ModulIR());
        a.wstawModul(6, ModulIR());
        m->ustawKomorke(768, KomorkaEE{9, 8, 7, 6});
        QList<QByteArray> r;
        r << a.odbierz(PrzezCpu(5, 17, 0, 3, 0), 38400) << a.odbierz(PrzezCpu(5, 19, 0, 3, 1, 2, 3, 4), 38400)
          << a.odbierz(PrzezCpu(5, 9, 0, 0, 0), 38400) << a.odbierz(PrzezCpu(5, 16, 0, 3, 2, 0xAA), 38400)
          << a.odbierz(PrzezCpu(6, 19, 0, 3, 1, 2, 3, 4), 38400) << a.odbierz(IdentyfikacjaCpu(), 38400);
        return r;
    };
    const QList<QByteArray> echo = odpowiedzi(false, 1);
    EXPECT_EQ(echo[0], Bajty({10, 5, 17, 9, 8, 7, 6, 0, 0}));
    EXPECT_EQ(echo[1], Bajty({10, 5, 19, 0, 3, 1, 2, 3, 4}));

    const QList<QByteArray> s = odpowiedzi(true, 7);
    ASSERT_EQ(s.size(), echo.size());
    for (int i = 0; i < s.size(); ++i)
        EXPECT_EQ(s[i].size(), echo[i].size()) << i;
    EXPECT_EQ(s[0].mid(3, 4), Bajty({9, 8, 7, 6}));      // the cell read
    EXPECT_EQ(s[1].mid(5, 4), Bajty({1, 2, 3, 4}));      // the echo of the bytes written
    EXPECT_EQ(s[2].mid(3, 4), echo[2].mid(3, 4));        // type, versions, gas
    EXPECT_EQ(s[4].mid(5, 4), Bajty({1, 2, 3, 4}));
    EXPECT_EQ(s[5].mid(1, 3), echo[5].mid(1, 3));        // CPU type and version
    EXPECT_EQ(s[5].at(5), echo[5].at(5));
    // Open bytes: across these replies some of them differ from the echo...
    int rozne = 0;
    for (int i = 0; i < s.size(); ++i)
        for (int k = 0; k < s[i].size(); ++k)
            rozne += s[i].at(k) != echo[i].at(k);
    EXPECT_GT(rozne, 10);
    // ...the same seed draws the same, another seed other bytes, and each
    // module draws from its own source (their first replies' open bytes).
    EXPECT_EQ(odpowiedzi(true, 7), s);
    EXPECT_NE(odpowiedzi(true, 8), s);
    EXPECT_NE(s[0].left(3), s[4].left(3));
}
