// The order wrappers against the simulated analyzer: their frames, the reply
// fields they take, verified writes, the serial number and the CPU option.

#include "analizator_fixture.h"

#include "core/bytes.h"
#include "core/state.h"
#include "link/orders.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

using namespace vx;
using link::stan;
using sim::KomorkaEE;
using sim::Modul;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Bajty;

namespace {

constexpr int kModul = 5;

// A silent fault on every order with this code (-1: on all of them).
Usterka Cisza(int rozkaz = -1) { return {RodzajUsterki::Cisza, -1, -1, 3, 0, rozkaz}; }

class Rozkazy : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        Modul m;
        m.typ = 32;
        m.wersjaGlowna = 2;
        m.wersjaPodrzedna = 4;
        m.gaz = 9;
        m.ustawKomorke(264, KomorkaEE{0x2C, 0x01, 7, 9});
        m.ustawKomorke(40, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
        m.ustawSygnal(3, -1000, 25);
        modul = analizator.wstawModul(kModul, m);
        Zaznacz(kModul);
    }

    // The module alone on the line, spoken to at address 16.
    Modul* SamotnyModul()
    {
        Modul* m = analizator.ustawSamotnyModul(*modul);
        modul = m;
        Zaznacz(16);
        return m;
    }

    Modul* modul = nullptr;
};

// --- frames ----------------------------------------------------------------

TEST_F(Rozkazy, RamkaKazdegoRozkazuPrzezCPUIBezposrednio)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> wywolaj;
        QByteArray rozkaz; // code and P1..P6
    };
    const Przypadek przypadki[] = {
        {"Rozkaz0", [] { link::Rozkaz0(); }, Bajty({0, 0, 0, 0, 0, 0, 0})},
        {"WyslijRozkaz0", [] { link::WyslijRozkaz0(); }, Bajty({0, 0, 0, 0, 0, 0, 0})},
        {"Rozkaz1 busy", [] { link::Rozkaz1(3); }, Bajty({1, 3, 0, 0, 0, 0, 0})},
        {"Rozkaz2 busy", [] { link::Rozkaz2(4); }, Bajty({2, 4, 0, 0, 0, 0, 0})},
        {"Rozkaz5 zero", [] { link::Rozkaz5(1, 32768); }, Bajty({5, 1, 0, 0x80, 0, 0, 0})},
        {"Rozkaz6 -100", [] { link::Rozkaz6(2, -100); }, Bajty({6, 2, 0x9C, 0x7F, 0, 0, 0})},
        {"Rozkaz7 0", [] { link::Rozkaz7(0, 0); }, Bajty({7, 0, 0, 0x80, 0, 0, 0})},
        {"Rozkaz8 1000", [] { link::Rozkaz8(1, 1000); }, Bajty({8, 1, 0xE8, 0x83, 0, 0, 0})},
        {"Rozkaz20", [] { link::Rozkaz20(2); }, Bajty({20, 2, 0, 0, 0, 0, 0})},
        {"CzytajIdentyfikacje", [] { link::CzytajIdentyfikacje(); }, Bajty({9, 0, 0, 0, 0, 0, 0})},
        {"CzytajEE 264", [] { link::CzytajEE(264); }, Bajty({17, 8, 1, 0, 0, 0, 0})},
        {"ZapiszBajtEE", [] { link::ZapiszBajtEE(3, 2, 0xBC); }, Bajty({16, 3, 0, 2, 0xBC, 0, 0})},
        {"ZapiszPolSlowaEE", [] { link::ZapiszPolSlowaEE(15, 0, 10, 1); }, Bajty({18, 15, 0, 0, 10, 1, 0})},
        {"ZapiszSlowoEE 768", [] { link::ZapiszSlowoEE(768, 1, 2, 3, 4); }, Bajty({19, 0, 3, 1, 2, 3, 4})},
    };

    core::stan.gZajety = true; // the signal and result readings wait only then
    for (const bool bezposrednio : {false, true}) {
        if (bezposrednio)
            SamotnyModul();
        const QByteArray naglowek = bezposrednio ? QByteArray() : Bajty({0x0A, kModul});
        for (const auto& p : przypadki) {
            SCOPED_TRACE(std::string(p.nazwa) + (bezposrednio ? " direct" : " through the CPU"));
            port.zapisy.clear();
            p.wywolaj();
            ASSERT_EQ(port.zapisy.size(), 1);
            EXPECT_EQ(port.zapisy[0].dane.toHex(' '), (naglowek + p.rozkaz).toHex(' '));
            EXPECT_TRUE(link::OstatniaWymianaUdana());
            EXPECT_FALSE(stan.gOffLine);
            // The module's reply came back split: its data from byte 2 through the CPU.
            const quint8 pierwszy = stan.gBuforRX[bezposrednio ? 0 : 2];
            EXPECT_EQ(stan.gOdp[0], pierwszy);
            if (!analizator.trybScisly()) { // byte 0 is open: only an echoing module repeats the code
                EXPECT_EQ(pierwszy, quint8(p.rozkaz.at(0)));
            }
        }
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// --- reply fields ----------------------------------------------------------

TEST_F(Rozkazy, OdczytKomorkiWypelniaSlowoEEZOdpowiedzi)
{
    for (const bool bezposrednio : {false, true}) {
        SCOPED_TRACE(bezposrednio);
        if (bezposrednio) {
            SamotnyModul();
            modul->ustawKomorke(264, KomorkaEE{0x10, 0x20, 0x30, 0x40});
        }
        link::CzytajEE(264);
        const KomorkaEE k = modul->komorka(264);
        EXPECT_EQ(stan.gSlowoEE[1], k[0]);
        EXPECT_EQ(stan.gSlowoEE[2], k[1]);
        EXPECT_EQ(stan.gSlowoEE[3], k[2]);
        EXPECT_EQ(stan.gSlowoEE[4], k[3]);
    }
}

TEST_F(Rozkazy, ZapisyZmieniajaTylkoSwojeBajtyAEchoJestWOdp)
{
    modul->ustawKomorke(768, KomorkaEE{9, 9, 9, 9});
    link::ZapiszSlowoEE(768, 1, 2, 3, 4);
    EXPECT_EQ(modul->komorka(768), (KomorkaEE{1, 2, 3, 4}));
    EXPECT_EQ(stan.gOdp[3], 1);
    EXPECT_EQ(stan.gOdp[6], 4);

    link::ZapiszBajtEE(768, 2, 0xAA);
    EXPECT_EQ(modul->komorka(768), (KomorkaEE{1, 2, 0xAA, 4}));
    link::ZapiszPolSlowaEE(768, 0, 0x2C, 0x01);
    EXPECT_EQ(modul->komorka(768), (KomorkaEE{0x2C, 0x01, 0xAA, 4}));
}

TEST_F(Rozkazy, IdentyfikacjaWOdp1Do4)
{
    link::CzytajIdentyfikacje();
    EXPECT_EQ(stan.gOdp[1], 32);
    EXPECT_EQ(stan.gOdp[2], 2);
    EXPECT_EQ(stan.gOdp[3], 4);
    EXPECT_EQ(stan.gOdp[4], 9);
}

TEST_F(Rozkazy, OdczytSygnaluCzekaTylkoGdyZajety)
{
    // Not busy: sent, not waited for; the reply stays in the input and the
    // next send drops it, so the next exchange gets its own reply.
    link::Rozkaz1(3);
    ASSERT_EQ(port.zapisy.size(), 1);
    EXPECT_TRUE(OdpWszystkie255());
    EXPECT_TRUE(link::OstatniaWymianaUdana());
    test::Pompuj(10);
    EXPECT_EQ(port.oczekujace(), 9);
    link::CzytajEE(264);
    EXPECT_EQ(stan.gSlowoEE[1], 0x2C);
    if (!analizator.trybScisly()) {
        EXPECT_EQ(stan.gOdp[0], 17);
    }

    // Busy: waited for; the 24-bit signal -1000 and the second value 25.
    core::stan.gZajety = true;
    link::Rozkaz1(3);
    EXPECT_EQ(core::ZOffset24(stan.gOdp[1], stan.gOdp[2], stan.gOdp[3]), -1000);
    EXPECT_EQ(core::ZOffset16(stan.gOdp[4], stan.gOdp[5]), 25);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Rozkazy, CichaPlytaDajeSlowoEE255IOffLine)
{
    modul->usterki.push_back(Cisza());
    link::CzytajEE(264);
    EXPECT_FALSE(link::OstatniaWymianaUdana());
    EXPECT_TRUE(stan.gOffLine);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(stan.gSlowoEE[i], 255);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_131")));
}

// --- verified writes -------------------------------------------------------

TEST_F(Rozkazy, ZapisZWeryfikacja)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<Usterka> usterki;
        std::function<bool()> zapisz;
        bool wynik;
        int ramek;          // frames the analyzer took
        KomorkaEE odczytane; // gSlowoEE afterwards
        KomorkaEE wKomorce;  // cell 40 of the board afterwards
    };
    const KomorkaEE puste{0xFF, 0xFF, 0xFF, 0xFF};
    const Przypadek przypadki[] = {
        {"byte written and read back", {}, [] { return link::ZapiszIZweryfikujBajtEE(40, 1, 0x5A); }, true, 3,
         {0xFF, 0x5A, 0xFF, 0xFF}, {0xFF, 0x5A, 0xFF, 0xFF}},
        // An erased cell already holds 255: only the exchanges tell the truth.
        {"255 to a silent board", {Cisza()}, [] { return link::ZapiszIZweryfikujBajtEE(40, 0, 255); }, false, 1,
         puste, puste},
        {"255 with the read-back silent", {Cisza(17)}, [] { return link::ZapiszIZweryfikujBajtEE(40, 0, 255); },
         false, 3, puste, puste},
        {"65535 with the empty order silent", {Cisza(0)},
         [] { return link::ZapiszIZweryfikujPolSlowaEE(40, 0, 0xFF, 0xFF); }, false, 2, puste, puste},
        {"whole cell of 255 to a silent board", {Cisza()},
         [] { return link::ZapiszIZweryfikujSlowoEE(40, 255, 255, 255, 255); }, false, 1, puste, puste},
        {"write not taken", {{RodzajUsterki::ZapisNieprzyjety}},
         [] { return link::ZapiszIZweryfikujSlowoEE(40, 1, 2, 3, 4); }, false, 3, puste, puste},
        {"two bytes at index 2", {}, [] { return link::ZapiszIZweryfikujPolSlowaEE(40, 2, 0x2C, 0x01); }, true, 3,
         {0xFF, 0xFF, 0x2C, 0x01}, {0xFF, 0xFF, 0x2C, 0x01}},
        {"without the empty order", {}, [] { return link::ZapiszIZweryfikujSlowoEE(40, 1, 2, 3, 4, false); }, true,
         2, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        modul->ustawKomorke(40, puste);
        modul->usterki = p.usterki;
        analizator.wyczyscHistorie();
        // The silent cases before leave answers owed; each case starts anew.
        link::BiezaceLacze().ZapomnijDlugi();
        EXPECT_EQ(p.zapisz(), p.wynik);
        EXPECT_EQ(static_cast<int>(analizator.odebraneRamki().size()), p.ramek);
        EXPECT_EQ(KomorkaEE({stan.gSlowoEE[1], stan.gSlowoEE[2], stan.gSlowoEE[3], stan.gSlowoEE[4]}), p.odczytane);
        EXPECT_EQ(modul->komorka(40), p.wKomorce);
    }
}

// --- serial number ---------------------------------------------------------

TEST_F(Rozkazy, NumerSeryjnyZapisanyBajtamiIOdczytany)
{
    struct Przypadek {
        const char* numer;
        QByteArray bajty;
        const char* tekst;
    };
    const Przypadek przypadki[] = {
        {"12345678", Bajty({0x4E, 0x61, 0xBC, 0x00}), "12345678"},
        {"0", Bajty({0, 0, 0, 0}), "00000000"},
        {"99999999", Bajty({0xFF, 0xE0, 0xF5, 0x05}), "99999999"},
        {" 42 ", Bajty({42, 0, 0, 0}), "00000042"},
        {"1234.5", Bajty({0xD2, 0x04, 0, 0}), "00001234"}, // halves to the even neighbour
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        port.zapisy.clear();
        EXPECT_TRUE(link::ZapiszNumerSeryjny(QString::fromLatin1(p.numer)));
        ASSERT_EQ(port.zapisy.size(), 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(port.zapisy[i].dane.toHex(' '),
                      Bajty({0x0A, kModul, 16, 3, 0, i, quint8(p.bajty[i]), 0, 0}).toHex(' '));
        EXPECT_EQ(port.zapisy[4].dane, Bajty({0x0A, kModul, 17, 3, 0, 0, 0, 0, 0}));
        EXPECT_EQ(stan.gNumerSeryjny, QString::fromLatin1(p.tekst));
        EXPECT_EQ(link::CzytajNumerSeryjny(), QString::fromLatin1(p.tekst));
    }
    EXPECT_EQ(modul->wartoscKomorki(3), 1234u);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Rozkazy, NumerSeryjnyPozaZakresemOdrzuconyBezWysylania)
{
    for (const char* numer : {"100000000", "-1", "abc", "", "12a", "nan", "inf"}) {
        SCOPED_TRACE(numer);
        komunikaty.komunikaty.clear();
        EXPECT_FALSE(link::ZapiszNumerSeryjny(QString::fromLatin1(numer)));
        EXPECT_TRUE(port.zapisy.isEmpty());
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_134")));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_135")) + QString::fromLatin1(numer));
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Wykrzyknik);
    }
}

TEST_F(Rozkazy, NumerSeryjnyNieZweryfikowany)
{
    struct Przypadek {
        const char* nazwa;
        Usterka usterka;
        int ramek;
    };
    const Przypadek przypadki[] = {
        {"silent board", Cisza(), 1},
        {"read-back silent", Cisza(17), 5},
        {"one byte not taken", {RodzajUsterki::ZapisNieprzyjety, 3, 1}, 5},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        modul->ustawKomorke(3, quint32(11111111));
        modul->usterki = {p.usterka};
        analizator.wyczyscHistorie();
        // The silent case before leaves answers owed; each case starts anew.
        link::BiezaceLacze().ZapomnijDlugi();
        stan.gNumerSeryjny = QStringLiteral("11111111");
        EXPECT_FALSE(link::ZapiszNumerSeryjny(QStringLiteral("12345678")));
        EXPECT_EQ(static_cast<int>(analizator.odebraneRamki().size()), p.ramek);
    }
    // A board that does not answer reads as all ones.
    modul->usterki = {Cisza()};
    EXPECT_EQ(link::CzytajNumerSeryjny(), QStringLiteral("4294967295"));
}

// --- CPU option --------------------------------------------------------------

TEST_F(Rozkazy, OpcjaCPU)
{
    analizator.cpu.ustawOpcje(true);
    EXPECT_EQ(link::CzytajOpcjeCPU(true), 1);
    // Asked once more: the option is shown only once the bytes after its
    // answer agree.
    ASSERT_EQ(port.zapisy.size(), 2);
    EXPECT_EQ(port.zapisy[0].dane, Bajty({3, 18, 1, 0x3E, 2}));
    EXPECT_EQ(port.zapisy[1].dane, Bajty({3, 18, 1, 0x3E, 2}));

    analizator.cpu.ustawBajt(sim::kBankOpcji, sim::kAdresOpcji, 0xFB); // every other bit set
    EXPECT_EQ(link::CzytajOpcjeCPU(true), 0);

    // A silent CPU leaves 255, whose bit 2 must not read as the option.
    analizator.cpu.usterki.push_back(Cisza());
    EXPECT_EQ(link::CzytajOpcjeCPU(true), 0);
    EXPECT_TRUE(stan.gOffLine);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // silent as asked

    // Offline: nothing is sent.
    port.zapisy.clear();
    EXPECT_EQ(link::CzytajOpcjeCPU(false), 0);
    EXPECT_TRUE(port.zapisy.isEmpty());
}

// --- refused exchanges -------------------------------------------------------

// Another exchange waits for a late reply; the wrappers run from an event
// during that wait are refused and must report failure, not success.
TEST_F(Rozkazy, OdrzuconaWymianaToPorazka)
{
    UzyjTikow(20, 1);
    modul->ustawKomorke(40, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
    // The waiting exchange's reply comes late, but well within its limit.
    port.dodaj(link::PortTestowy::Reakcja::Po(30, Bajty({0x0A, kModul, 17, 0x77, 2, 3, 4, 5, 6})));

    bool zapisany = true;
    bool odczytUdany = true;
    quint8 opcja = 1;
    int zapisowWTrakcie = -1;
    QTimer::singleShot(5, [&] {
        const int przed = port.zapisy.size();
        zapisany = link::ZapiszIZweryfikujBajtEE(40, 0, 255);
        link::CzytajEE(40);
        odczytUdany = link::OstatniaWymianaUdana();
        analizator.cpu.ustawOpcje(true);
        opcja = link::CzytajOpcjeCPU(false);
        zapisowWTrakcie = port.zapisy.size() - przed;
        EXPECT_FALSE(stan.gOffLine); // the waiting exchange is left alone
    });
    EXPECT_TRUE(link::WymianaRozkazu(kModul, 17, {9, 0, 0, 0, 0, 0}, 9));
    EXPECT_EQ(stan.gOdp[1], 0x77); // its own reply, taken whole

    EXPECT_FALSE(zapisany);
    EXPECT_FALSE(odczytUdany);
    EXPECT_EQ(opcja, 0);
    EXPECT_EQ(zapisowWTrakcie, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(stan.gSlowoEE[i], 255);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

} // namespace

TEST_F(Rozkazy, ZapisZWeryfikacjaIdzieDoJednegoModuluGdyWyborSieZmienia)
{
    // The user ticks another slot while the first byte is on its way: every
    // order of the write still goes to the module selected at its start.
    Modul drugi;
    drugi.typ = 32;
    drugi.ustawKomorke(3, KomorkaEE{0x11, 0x11, 0x11, 0x11});
    analizator.wstawModul(6, drugi);
    const std::pair<const char*, std::function<bool()>> zapisy[] = {
        {"serial", [] { return link::ZapiszNumerSeryjny(QStringLiteral("12345678")); }},
        {"cell", [] { return link::ZapiszIZweryfikujSlowoEE(3, 0x4E, 0x61, 0xBC, 0x00); }},
        {"byte", [] { return link::ZapiszIZweryfikujBajtEE(3, 0, 0x4E); }},
    };
    for (const auto& [opis, zapis] : zapisy) {
        SCOPED_TRACE(opis);
        Zaznacz(kModul);
        port.zapisy.clear();
        QTimer::singleShot(0, [this] { Zaznacz(6); });
        EXPECT_TRUE(zapis());
        ASSERT_FALSE(port.zapisy.isEmpty());
        for (const auto& z : port.zapisy)
            EXPECT_EQ(quint8(z.dane[1]), kModul) << z.dane.toHex(' ').toStdString();
        EXPECT_EQ(analizator.modul(6)->wartoscKomorki(3), 0x11111111u);
        EXPECT_EQ(stan.gWymuszonyAdres, 255); // the forced address comes back
    }
}
