// Replies matched to their orders: a late answer to an earlier frame never
// stands for the frame waited for, the second answer after a resend is
// dropped, an echo that cannot tell a refused write is read back, and a
// quiet scope counts the transport's messages instead of showing them.

#include "analizator_fixture.h"

#include "core/state.h"
#include "link/orders.h"

#include <gtest/gtest.h>

using namespace vx;
using link::stan;
using sim::KomorkaEE;
using sim::Modul;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Bajty;

namespace {

// Through the CPU the first pass waits 3 ticks (9 ms) and the pass after the
// resend 5 ticks (15 ms): a reply 12 ms late arrives after the resend went out.
constexpr int kSpoznienieMs = 12;

Usterka NaKomorce(RodzajUsterki rodzaj, int komorka, int ile, int ms = 0)
{
    Usterka u;
    u.rodzaj = rodzaj;
    u.komorka = komorka;
    u.ileRozkazow = ile;
    u.ms = ms;
    return u;
}

class DopasowanieOdpowiedzi : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        core::stan.gZajety = true; // a busy sequence: a silent line gets its resend
    }
    void TearDown() override
    {
        core::stan.gZajety = false;
        TestAnalizatora::TearDown();
    }

    // A module at `adres` (16: alone on the line) whose cells 10 and 11 both
    // hold an erased cell, as neighbouring cells of a blank area do.
    Modul* Modul_(int adres)
    {
        Modul m;
        m.typ = 17;
        m.ustawKomorke(10, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
        m.ustawKomorke(11, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
        Modul* w = adres == 16 ? analizator.ustawSamotnyModul(m) : analizator.wstawModul(adres, m);
        Zaznacz(adres);
        return w;
    }
};

TEST(WzorOdpowiedzi, NaglowekWedlugAdresuRozkazuIKomorki)
{
    struct Przypadek {
        const char* opis;
        quint8 adres;
        quint8 kod;
        int dlugosc;
        QByteArray pasuje;
        QByteArray niePasuje;
    };
    const Przypadek przypadki[] = {
        {"read through the CPU", 3, 17, 9, Bajty({0x0A, 3, 17, 1, 2, 3, 4, 0, 0}),
         Bajty({0x0A, 4, 17, 1, 2, 3, 4, 0, 0})},
        {"other order code", 3, 17, 9, Bajty({0x0A, 3, 17}), Bajty({0x0A, 3, 19})},
        {"cell write through the CPU", 3, 19, 9, Bajty({0x0A, 3, 19, 0x34, 0x01, 0xFF}),
         Bajty({0x0A, 3, 19, 0x33, 0x01, 0xFF})},
        {"cell write alone on the line", 16, 19, 7, Bajty({19, 0x34, 0x01, 9, 9, 9, 9}),
         Bajty({19, 0x34, 0x02, 9, 9, 9, 9})},
        {"read alone on the line", 16, 17, 7, Bajty({17, 9, 9, 9, 9, 0, 0}), Bajty({16, 9, 9, 9, 9, 0, 0})},
    };
    for (const auto& p : przypadki) {
        const link::WzorOdpowiedzi wzor = link::WzorOdpowiedziModulu(p.adres, p.kod, 0x34, 0x01, p.dlugosc);
        EXPECT_TRUE(wzor.zgodnyPoczatek(p.pasuje)) << p.opis;
        EXPECT_FALSE(wzor.zgodnyPoczatek(p.niePasuje)) << p.opis;
    }
    // CPU orders carry no header; a length that does not fit the address takes anything.
    EXPECT_TRUE(link::WzorOdpowiedziModulu(0, 3, 18, 1, 16).pusty());
    EXPECT_TRUE(link::WzorOdpowiedziModulu(3, 17, 0, 0, 7).pusty());
    EXPECT_TRUE(link::WzorOdpowiedziModulu(16, 17, 0, 0, 9).pusty());
}

// Cell 10's write is answered late (after its resend went out); cell 11's
// frame and resend are lost. The second answer for 10 arrives while 11 waits
// and echoes the same bytes: it must not confirm 11.
TEST_F(DopasowanieOdpowiedzi, SpoznionaOdpowiedzNieZastepujeWlasnej)
{
    for (const int adres : {5, 16}) {
        Modul* m = Modul_(adres);
        m->usterki = {NaKomorce(RodzajUsterki::Opoznienie, 10, 1, kSpoznienieMs),
                      NaKomorce(RodzajUsterki::Cisza, 11, 2)};
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xFF, 0xFF, 0xFF, 0xFF)) << adres;
        EXPECT_FALSE(link::ZapiszSlowoEEZEchem(11, 0xFF, 0xFF, 0xFF, 0xFF)) << adres;
        // Cell 11 was never heard: its failure is the time-out, nothing else.
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << adres;
        EXPECT_EQ(komunikaty.komunikaty.first().tytul, core::Tekst("TxtMsg_131"));
        komunikaty.komunikaty.clear();
    }
}

TEST_F(DopasowanieOdpowiedzi, NieaktualneBajtyWidacWSledzeniuICzekanieTrwaDalej)
{
    Modul_(5);
    stan.gSledzenie = true;
    // A stale answer to a write of cell 7 comes first, then the read's own reply.
    link::OtworzPort();
    port.wstrzyknij(Bajty({0x0A, 5, 19, 7, 0, 1, 2, 3, 4}), 1);
    link::CzytajEE(10);
    EXPECT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 0xFF);
    ASSERT_FALSE(sledzenie.odrzucone.isEmpty());
    EXPECT_EQ(sledzenie.odrzucone.first(), Bajty({0x0A, 5, 19, 7, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A read answered late: its resend gets the second answer, which must be
// gone before the next read, whose reply holds no cell number to tell them apart.
TEST_F(DopasowanieOdpowiedzi, DrugaOdpowiedzPoPonowieniuNieStoiZaNastepnyOdczyt)
{
    Modul* m = Modul_(5);
    m->ustawKomorke(10, KomorkaEE{1, 2, 3, 4});
    m->ustawKomorke(11, KomorkaEE{5, 6, 7, 8});
    Usterka u = NaKomorce(RodzajUsterki::Opoznienie, 10, 1, kSpoznienieMs);
    u.rozkaz = 17;
    m->usterki = {u};

    link::CzytajEE(10);
    ASSERT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 1);
    link::CzytajEE(11);
    ASSERT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 5);
    EXPECT_EQ(stan.gSlowoEE[4], 8);
}

// The module marks a refused write with 0xA2 where the echo of b1 stands: a
// cell that differs only in b1 from an image whose b1 is 0xA2 echoes exactly
// the image. Only the read-back tells.
TEST_F(DopasowanieOdpowiedzi, EchoZ0xA2NaB1JestSprawdzaneOdczytem)
{
    for (const int adres : {5, 16}) {
        Modul* m = Modul_(adres);
        m->ustawKomorke(20, KomorkaEE{0x11, 0x00, 0x33, 0x44});
        m->usterki = {NaKomorce(RodzajUsterki::ZapisNieprzyjety, 20, 1)};
        EXPECT_FALSE(link::ZapiszSlowoEEZEchem(20, 0x11, 0xA2, 0x33, 0x44)) << adres;
        EXPECT_EQ(m->komorka(20), (KomorkaEE{0x11, 0x00, 0x33, 0x44}));
        // Taken, the same bytes verify.
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(20, 0x11, 0xA2, 0x33, 0x44)) << adres;
        EXPECT_EQ(m->komorka(20), (KomorkaEE{0x11, 0xA2, 0x33, 0x44}));
    }
}

TEST_F(DopasowanieOdpowiedzi, ZapisKomorkiZOdczytemMowiCoModulTrzyma)
{
    struct Przypadek {
        const char* opis;
        std::vector<Usterka> usterki;
        link::StanZapisuKomorki stan;
        KomorkaEE wModule;
    };
    const KomorkaEE stara{1, 2, 3, 4};
    const KomorkaEE nowa{9, 8, 7, 6};
    Usterka odczytCichy = NaKomorce(RodzajUsterki::Cisza, 30, 2);
    odczytCichy.rozkaz = 17;
    Usterka odczytyCiche = odczytCichy;
    odczytyCiche.ileRozkazow = -1;
    // Heard and done, but its reply never comes.
    Usterka zapisCichy = NaKomorce(RodzajUsterki::NiepelnaOdpowiedz, 30, 2);
    zapisCichy.bajty = 0;
    zapisCichy.rozkaz = 19;
    const Przypadek przypadki[] = {
        {"written and verified", {}, link::StanZapisuKomorki::Zweryfikowany, nowa},
        {"not taken", {NaKomorce(RodzajUsterki::ZapisNieprzyjety, 30, 1)}, link::StanZapisuKomorki::NieZapisany,
         stara},
        {"first read-back lost, second one tells", {odczytCichy}, link::StanZapisuKomorki::Zweryfikowany, nowa},
        {"write's reply lost, the write took", {zapisCichy}, link::StanZapisuKomorki::Zweryfikowany, nowa},
        {"no read-back at all", {odczytyCiche}, link::StanZapisuKomorki::NiePotwierdzony, nowa},
    };
    for (const auto& p : przypadki) {
        Modul* m = Modul_(5);
        m->ustawKomorke(30, stara);
        m->usterki = p.usterki;
        const link::WynikZapisuKomorki w = link::ZapiszKomorkeZOdczytem(30, {9, 8, 7, 6});
        EXPECT_EQ(w.stan, p.stan) << p.opis;
        EXPECT_EQ(m->komorka(30), p.wModule) << p.opis;
        if (p.stan != link::StanZapisuKomorki::NiePotwierdzony) {
            const std::array<quint8, 4> odczytane{p.wModule[0], p.wModule[1], p.wModule[2], p.wModule[3]};
            EXPECT_EQ(w.odczytane, odczytane) << p.opis;
        }
    }
}

TEST_F(DopasowanieOdpowiedzi, CichaPracaLiczyZamiastPokazywac)
{
    Modul* m = Modul_(5);
    Usterka nadmiar;
    nadmiar.rodzaj = RodzajUsterki::NadmiarowyBajt;
    m->usterki = {nadmiar};
    link::ZebraneBledy zewnetrzne;
    {
        link::CichaPraca cicha;
        for (int k = 0; k < 5; ++k)
            link::CzytajEE(k);
        {
            link::CichaPraca wewnetrzna;
            link::CzytajEE(6);
            EXPECT_EQ(wewnetrzna.bledy().nadmiarBajtow, 1);
        }
        m->usterki = {NaKomorce(RodzajUsterki::Cisza, 7, -1)};
        link::CzytajEE(7);
        zewnetrzne = cicha.bledy();
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(zewnetrzne.wymiany, 7);
    EXPECT_EQ(zewnetrzne.nadmiarBajtow, 6);
    EXPECT_EQ(zewnetrzne.brakOdpowiedzi, 1);
    EXPECT_FALSE(zewnetrzne.bezBledow());
    const QString tekst = link::TekstBledowLacza(zewnetrzne);
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002") + QStringLiteral(" 1"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_003") + QStringLiteral(" 6"))) << tekst.toStdString();

    // Outside the scope the boxes come back.
    m->usterki = {nadmiar};
    link::CzytajEE(8);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
}

} // namespace
