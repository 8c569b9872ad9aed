// The line as a UART delivers it: every byte on its own, so exactly n bytes
// are waiting when the n-th arrives, whatever stands in front of them. A
// reply is judged once the line is quiet after it, every frame owes its
// answer, and every read is proven; each case is a fault of the field.

#include "analizator_fixture.h"

#include "core/state.h"
#include "link/connect.h"
#include "link/orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace vx;
using link::stan;
using sim::KomorkaEE;
using sim::Modul;
using Kawalki = QList<link::PortTestowy::Kawalek>;

namespace {

// Every byte of `bajty` its own delivery, from `odMs` on, `odstepMs` apart.
Kawalki PoBajcie(const QByteArray& bajty, int odMs, int odstepMs = 0)
{
    Kawalki k;
    for (int i = 0; i < bajty.size(); ++i)
        k.append({odMs + i * odstepMs, bajty.mid(i, 1)});
    return k;
}

class CichaLinia : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        UzyjCzasuWirtualnego();
    }
    void TearDown() override
    {
        core::stan.gZajety = false;
        TestAnalizatora::TearDown();
    }

    // A module at 5 with cells of their own bytes, connected afresh, the
    // analyzer's open bytes drawn or echoed, a busy sequence running.
    Modul* Polaczony(bool scisly)
    {
        analizator.UstawTrybScisly(scisly, 23);
        analizator.usunModul(5);
        Modul m;
        m.typ = 17;
        for (int c = 40; c < 48; ++c)
            m.ustawKomorke(c, KomorkaEE{quint8(c), quint8(c + 1), quint8(c + 2), quint8(c + 3)});
        Modul* w = analizator.wstawModul(5, m);
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        link::Polacz();
        Zaznacz(5);
        core::stan.gZajety = true;
        return w;
    }

    // Modules in the slots `moduly` (type 16 + slot, gas code the slot, or
    // all alike: type 21, gas 5; cell 40 its own), the analyzer's open bytes
    // drawn or echoed, `usterka` on the module in slot `wadliwy`, connected
    // on a line that owes nothing: every slot shows its module or none, and
    // no box. The connect's time.
    qint64 PolaczZModulami(const QList<int>& moduly, bool scisly, const std::optional<sim::Usterka>& usterka = {},
                           int wadliwy = 0, bool jednakowe = false)
    {
        analizator.UstawTrybScisly(scisly, 23);
        const auto typ = [&](int a) { return jednakowe ? 21 : 16 + a; };
        const auto gaz = [&](int a) { return jednakowe ? 5 : a; };
        for (const int a : moduly) {
            Modul m;
            m.typ = quint8(typ(a));
            m.gaz = quint8(gaz(a));
            m.ustawKomorke(40, KomorkaEE{quint8(a), 2, 3, 4});
            Modul* w = analizator.wstawModul(a, m);
            if (usterka && a == wadliwy)
                w->usterki = {*usterka};
        }
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        EXPECT_TRUE(lacze->CzekajNaCzystaLinie()); // the last round's answers owed
        analizator.ZacznijLiczenieRamek();
        komunikaty.komunikaty.clear();
        const qint64 od = zegar->teraz();
        link::Polacz();
        const qint64 czas = zegar->teraz() - od;
        for (int a = 1; a <= 11; ++a) {
            const bool jest = moduly.contains(a);
            EXPECT_EQ(stan.gModuly[std::size_t(a)][0], jest ? typ(a) : 255) << a;
            EXPECT_EQ(stan.gModuly[std::size_t(a)][1], jest ? gaz(a) : 255) << a;
        }
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        return czas;
    }
    void UsunModuly(const QList<int>& moduly)
    {
        for (const int a : moduly)
            analizator.usunModul(a);
    }

    // From now on: every reply byte by byte; `los(i, odp)` shapes the i-th
    // frame's (from 0) and may keep it back.
    void Linia(std::function<Kawalki(int, const QByteArray&)> los)
    {
        auto licznik = std::make_shared<int>(0);
        port.ustawResponderKawalkow([this, los, licznik](const QByteArray& zapisane, int predkosc) {
            const QByteArray odp = CalaOdpowiedz(zapisane, predkosc);
            return los((*licznik)++, odp);
        });
    }

    // Every cell read after the fault shows the module's own bytes, and a
    // read that reported success did too.
    void OczekujKomorek(const Modul* m, const QList<int>& komorki)
    {
        for (const int c : komorki) {
            link::CzytajEE(c);
            if (!link::OstatniaWymianaUdana())
                continue;
            const KomorkaEE k = m->komorka(c);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(stan.gSlowoEE[std::size_t(i + 1)], k[std::size_t(i)]) << "cell " << c << " byte " << i;
        }
    }
};

// A byte besides the first reply, delivered byte by byte with it. In front:
// when the n-th byte arrives, n bytes are waiting, shifted by one. Behind: the
// reply with it is no value, and the byte is no part of the next reply
// either. Nothing of it is a value; the reads get the cells' bytes alone.
TEST_F(CichaLinia, BajtObokOdpowiedziNiePrzesuwaWartosci)
{
    for (const bool zPrzodu : {true, false})
        for (const bool scisly : {false, true}) {
            SCOPED_TRACE(std::string(scisly ? "strict" : "echoing") + (zPrzodu ? ", in front" : ", behind"));
            const Modul* m = Polaczony(scisly);
            Linia([zPrzodu](int i, const QByteArray& odp) {
                QByteArray b = odp;
                if (i == 0 && zPrzodu)
                    b.prepend(char(0xC5));
                else if (i == 0)
                    b.append(char(0x00));
                return PoBajcie(b, 1);
            });
            OczekujKomorek(m, {40, 41, 42, 43});
            link::CzytajEE(44);
            EXPECT_TRUE(link::OstatniaWymianaUdana());
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
            komunikaty.komunikaty.clear();
        }
}

// A write whose first answer comes after its first pass, back to back with
// the resend's answer, byte by byte: the line never falls one answer behind.
// The write took and is said so (or read back); the reads after it show
// their own cells, never the write's echo.
TEST_F(CichaLinia, DwieOdpowiedziPoPonowieniuNieZostawiajaLiniiWTyle)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        Modul* m = Polaczony(scisly);
        QByteArray pierwsza;
        Linia([&](int i, const QByteArray& odp) {
            if (i == 0) { // the write's first answer kept back
                pierwsza = odp;
                return Kawalki{};
            }
            if (i == 1) // the resend: both answers one behind the other
                return PoBajcie(pierwsza + odp, 1);
            return PoBajcie(odp, 1);
        });
        const bool zapisany = link::ZapiszSlowoEEZEchem(46, 0x2A, 0x00, 0x73, 0x71);
        EXPECT_EQ(m->komorka(46), (KomorkaEE{0x2A, 0x00, 0x73, 0x71}));
        EXPECT_TRUE(zapisany);
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(47, 0x51, 0x52, 0x53, 0x54));
        OczekujKomorek(m, {47, 40, 41});
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        komunikaty.komunikaty.clear();
    }
}

// A read's answer held until its resend, released in front of the resend's
// own, which comes in two pieces with a pause after its first byte (a port
// that hands the rest over later): the wait after a resend waits for both
// answers whole within its limit, so the read costs its resend and one ask
// more, not a muddled input and the module brought in step.
TEST_F(CichaLinia, OdpowiedzWstrzymanaDoPonowieniaZPrzerwaWDrugiej)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        const Modul* m = Polaczony(scisly);
        ASSERT_TRUE(lacze->CzekajNaCzystaLinie()); // the scan's silent slots owe nothing more
        QByteArray wstrzymana;
        Linia([&](int i, const QByteArray& odp) {
            if (i == 0) { // held until the next frame
                wstrzymana = odp;
                return Kawalki{};
            }
            if (i == 1)
                return PoBajcie(wstrzymana + odp.left(1), 1) + PoBajcie(odp.mid(1), 3);
            return PoBajcie(odp, 1);
        });
        analizator.ZacznijLiczenieRamek();
        link::CzytajEE(43);
        ASSERT_TRUE(link::OstatniaWymianaUdana());
        const KomorkaEE k = m->komorka(43);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(stan.gSlowoEE[std::size_t(i + 1)], k[std::size_t(i)]) << i;
        EXPECT_LE(analizator.liczbaRamek(), 3) << "the frame, its resend and one ask more";
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        komunikaty.komunikaty.clear();
    }
}

// A CPU memory read answered late (after its final time-out, on the port
// opened again, while the next read waits): the late block is not the next
// address's bytes.
TEST_F(CichaLinia, SpoznionyBlokCpuNieJestWartosciaNastepnegoOdczytu)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        Polaczony(scisly);
        QByteArray bank(0x200, '\0');
        for (int i = 0; i < bank.size(); ++i)
            bank[i] = char(i * 7 + 3);
        analizator.cpu.zapisz(27, 0, bank);
        QByteArray spozniony;
        Linia([&](int i, const QByteArray& odp) {
            if (i == 0 || i == 1) { // the first read and its resend: not heard in time
                if (i == 0)
                    spozniony = odp;
                return Kawalki{};
            }
            if (i == 2) // the next read: the late block first, then its own
                return PoBajcie(spozniony, 1) + PoBajcie(odp, 3);
            return PoBajcie(odp, 1);
        });
        EXPECT_FALSE(link::WymianaRozkazu(0, link::kRozkazOdczytuPamieci, {27, 1, 0x00, 0x00}, 16, true));
        komunikaty.komunikaty.clear();
        for (const int adres : {0x40, 0x80}) {
            const bool udany = link::WymianaRozkazu(0, link::kRozkazOdczytuPamieci, {27, 1, adres, 0}, 16, true);
            ASSERT_TRUE(udany) << adres;
            EXPECT_EQ(stan.gWejscie.left(16), bank.mid(adres, 16)) << adres;
        }
    }
}

// An answer held far longer than any wait, pushed out right in front of the
// next read's own: two answers in one quiet input, nothing of it taken.
TEST_F(CichaLinia, OdpowiedzPozniejNizZycieDluguNieJestWartoscia)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        const Modul* m = Polaczony(scisly);
        QByteArray stara;
        core::stan.gZajety = false; // no resend: one answer held
        Linia([&](int i, const QByteArray& odp) {
            if (i == 0) {
                stara = odp;
                return Kawalki{};
            }
            if (i == 1)
                return PoBajcie(stara + odp, 1);
            return PoBajcie(odp, 1);
        });
        link::CzytajEE(45);
        EXPECT_FALSE(link::OstatniaWymianaUdana());
        komunikaty.komunikaty.clear();
        // Long after the held answer's life is over.
        Przeczekaj(link::kZycieDluguTikow * kTikOdpowiedziMs + 20);
        core::stan.gZajety = true;
        OczekujKomorek(m, {40, 41});
        link::CzytajEE(42);
        EXPECT_TRUE(link::OstatniaWymianaUdana());
    }
}

// The scan's silent slots tax the first work after the connect once, and
// only its first answer: that answer is not proven while their answers are
// still owed, so it is asked again (the first echo's cell read back, twice)
// after what is left of their lives. Everything after it costs the frames
// it costs a while later.
TEST_F(CichaLinia, PierwszaPracaPoPolaczeniuKosztujeTyleCoPozniej)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        Polaczony(scisly); // slots 1..4 and 6..11 are empty
        const auto praca = [&] {
            const int przed = analizator.liczbaRamek();
            for (int c = 40; c < 48; ++c)
                EXPECT_TRUE(link::ZapiszSlowoEEZEchem(c, quint8(c), 1, 2, 3));
            for (int c = 40; c < 48; ++c)
                link::CzytajEE(c);
            return analizator.liczbaRamek() - przed;
        };
        const int zaraz = praca();
        Przeczekaj(link::kZycieDluguTikow * kTikOdpowiedziMs + 20);
        const int pozniej = praca();
        EXPECT_LE(zaraz, pozniej + 2);
    }
}

// A connect costs the silent slots' own time-outs (a limit and a resend's
// each) and little more, not the lives of the answers they still owe: a
// module alone behind silent slots is proven by agreeing answers, modules
// all in front of them stand at the first silent limit, and the work after
// the connect proves its answers as any work does.
TEST_F(CichaLinia, PolaczenieKosztujeCzasyCichychSlotow)
{
    constexpr int kTikMs = 100; // the program's own tick: the limits as the field has them
    UzyjTikow(kTikMs, 1);
    const qint64 slot = qint64(link::LimitTikow(true, 38400) + link::LimitTikow(false, 38400)) * kTikMs * 1000;
    const QList<QList<int>> uklady = {{1, 2, 3}, {5}, {1, 2, 8}};
    for (const QList<int>& moduly : uklady) {
        for (const bool scisly : {false, true}) {
            SCOPED_TRACE(testing::Message() << (scisly ? "strict" : "echoing") << ", modules in " << moduly.size()
                                            << " slots from " << moduly.first());
            const qint64 czas = PolaczZModulami(moduly, scisly);
            const qint64 wlasne = (11 - moduly.size()) * slot;
            EXPECT_LE(czas, wlasne + wlasne / 10) << "own time-outs " << wlasne << " us";
            // Modules before every silent slot: their identifications stood
            // at the first silent limit, and nothing more is asked or awaited.
            if (moduly.last() == moduly.size()) {
                EXPECT_LE(czas, wlasne + 100 * 1000) << "own time-outs " << wlasne << " us";
            }
            Zaznacz(moduly.last());
            link::CzytajEE(40);
            EXPECT_TRUE(link::OstatniaWymianaUdana());
            EXPECT_EQ(stan.gSlowoEE[1], moduly.last());
            UsunModuly(moduly);
        }
    }
}

// Modules behind a silent slot are asked again once its answers are no
// longer owed; a fault of one of those answers (held until the next frame,
// a byte too many, sent twice) costs about a resend, not the wait for its
// own answers' lives: the module is brought in step by agreeing
// identifications, as only it owes answers then.
TEST_F(CichaLinia, UsterkaPoCichymSlocieKosztujePonowienie)
{
    constexpr int kTikMs = 100;
    UzyjTikow(kTikMs, 1);
    using sim::RodzajUsterki;
    const QList<int> moduly = {1, 3, 4};
    for (const bool scisly : {false, true}) {
        const qint64 bez = PolaczZModulami(moduly, scisly);
        UsunModuly(moduly);
        for (const RodzajUsterki rodzaj :
             {RodzajUsterki::Wstrzymana, RodzajUsterki::NadmiarowyBajt, RodzajUsterki::Podwojona}) {
            // Frame 20: module 3 asked again (the CPU's frame, slots 1 to 11,
            // two for each silent one).
            SCOPED_TRACE(testing::Message() << (scisly ? "strict" : "echoing") << ", fault " << int(rodzaj));
            sim::Usterka u{.rodzaj = rodzaj, .ms = 20, .ramka = 20};
            const qint64 czas = PolaczZModulami(moduly, scisly, u, 3);
            UsunModuly(moduly);
            // A resend's wait and a reply limit of quiet, at most.
            EXPECT_LE(czas - bez, qint64(1000) * 1000) << "without the fault " << bez << " us";
        }
    }
}

// A module behind silent slots is proven by agreeing answers while a slower
// module's answers, later than its waits, are still on their way: they come
// among the identifications asked, and no slot is shown with another
// module's identification.
TEST_F(CichaLinia, ZgodneOdpowiedziNieBiorOdpowiedziInnegoModulu)
{
    constexpr int kTikMs = 100;
    UzyjTikow(kTikMs, 1);
    for (const bool drugi : {false, true}) // and a second module behind silent slots, proven after it
    for (const int spoznienieMs : {900, 1500, 1650, 1900, 2400}) {
        for (const bool scisly : {false, true}) {
            SCOPED_TRACE(testing::Message() << (scisly ? "strict" : "echoing") << ", slot 10 late by "
                                            << spoznienieMs << " ms" << (drugi ? ", modules in 5 and 8" : ""));
            analizator.UstawTrybScisly(scisly, 23);
            Modul m;
            m.typ = 21;
            m.gaz = 5;
            analizator.wstawModul(5, m);
            if (drugi) {
                m.typ = 24;
                m.gaz = 8;
                analizator.wstawModul(8, m);
            }
            m.typ = 26;
            m.gaz = 10;
            Modul* wolny = analizator.wstawModul(10, m);
            wolny->usterki = {sim::Usterka{.rodzaj = sim::RodzajUsterki::Opoznienie, .ms = spoznienieMs}};
            test::PodlaczSymulatorWCzasie(port, analizator, 1);
            ASSERT_TRUE(lacze->CzekajNaCzystaLinie());
            komunikaty.komunikaty.clear();
            link::Polacz();
            EXPECT_EQ(stan.gModuly[5], (std::array<quint8, 2>{21, 5}));
            if (drugi) {
                EXPECT_EQ(stan.gModuly[8], (std::array<quint8, 2>{24, 8}));
            }
            for (int a = 1; a <= 11; ++a) {
                if (a == 5 || (drugi && a == 8))
                    continue;
                // The slow module is there or not found; no slot holds another's.
                if (a == 10 && stan.gModuly[10][0] != 255)
                    EXPECT_EQ(stan.gModuly[10], (std::array<quint8, 2>{26, 10}));
                else
                    EXPECT_EQ(stan.gModuly[std::size_t(a)][0], 255) << a;
            }
            EXPECT_LE(komunikaty.komunikaty.size(), 1);
            analizator.usunModul(5);
            analizator.usunModul(8);
            analizator.usunModul(10);
        }
    }
}

// A fault among the agreeing answers (a byte too many, a reply twice, one
// cut with its rest late) ends that proof without a box: the module behind
// silent slots is then asked as before, on a line that owes nothing, and is
// found.
TEST_F(CichaLinia, UsterkaWsrodZgodnychOdpowiedziBezPudelka)
{
    constexpr int kTikMs = 100;
    UzyjTikow(kTikMs, 1);
    using sim::RodzajUsterki;
    for (const RodzajUsterki rodzaj : {RodzajUsterki::NadmiarowyBajt, RodzajUsterki::Podwojona, RodzajUsterki::Rozcieta}) {
        // Frame 22 is the first identification the module behind slots 1 to
        // 4 is asked again after the scan (the CPU's, two per silent slot).
        for (const int ramka : {22, 24, 27}) {
            for (const bool scisly : {false, true}) {
                SCOPED_TRACE(testing::Message() << (scisly ? "strict" : "echoing") << ", fault " << int(rodzaj)
                                                << " at frame " << ramka);
                analizator.UstawTrybScisly(scisly, 23);
                Modul m;
                m.typ = 21;
                m.gaz = 5;
                Modul* modul = analizator.wstawModul(5, m);
                sim::Usterka u;
                u.rodzaj = rodzaj;
                u.ramka = ramka;
                u.bajty = 4;
                u.ms = 150;
                modul->usterki = {u};
                test::PodlaczSymulatorWCzasie(port, analizator, 1);
                ASSERT_TRUE(lacze->CzekajNaCzystaLinie());
                analizator.ZacznijLiczenieRamek();
                komunikaty.komunikaty.clear();
                link::Polacz();
                EXPECT_EQ(stan.gModuly[5], (std::array<quint8, 2>{21, 5}));
                for (int a = 1; a <= 11; ++a) {
                    if (a != 5) {
                        EXPECT_EQ(stan.gModuly[std::size_t(a)][0], 255) << a;
                    }
                }
                EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
                analizator.usunModul(5);
            }
        }
    }
}

// Two modules behind silent slots (the connect awaits the silent slots'
// answers once and asks both again), alike or not: a fault among the
// answers of either (a byte too many, a reply twice, one cut with its rest
// late, held until the next frame), wherever it falls in the scan or the
// asks after it, puts no module in another's slot or an empty one, loses
// neither, and shows no box.
TEST_F(CichaLinia, UsterkaPrzyDwochModulachZaCichymiSlotami)
{
    constexpr int kTikMs = 100;
    UzyjTikow(kTikMs, 1);
    using sim::RodzajUsterki;
    const QList<int> sloty = {5, 8};
    for (const bool jednakowe : {false, true})
    for (const RodzajUsterki rodzaj : {RodzajUsterki::NadmiarowyBajt, RodzajUsterki::Podwojona,
                                       RodzajUsterki::Rozcieta, RodzajUsterki::Wstrzymana}) {
        for (const int wadliwy : sloty) {
            // The scan's frames (the CPU's, two per silent slot) and the asks after it.
            for (int ramka = 10; ramka <= 60; ++ramka) {
                for (const bool scisly : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (scisly ? "strict" : "echoing") << ", fault " << int(rodzaj)
                                                    << " on slot " << wadliwy << " at frame " << ramka
                                                    << (jednakowe ? ", alike modules" : ""));
                    const sim::Usterka u{.rodzaj = rodzaj, .bajty = 4, .ms = 150, .ramka = ramka};
                    PolaczZModulami(sloty, scisly, u, wadliwy, jednakowe);
                    UsunModuly(sloty);
                }
            }
        }
    }
}

} // namespace
