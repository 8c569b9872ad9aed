// The CPU memory orders against the simulated analyzer: block reads, the
// write discipline of each bank, the read-back of every write and what a
// failure names.

#include "config/cpumemory.h"
#include "konfiguracja_fixture.h"
#include "link/orders.h"
#include "link/state.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <vector>

using namespace vx;
using config::BajtCPU;
using sim::RodzajUsterki;
using test::Bajty;

namespace {

QByteArray Wzor(int n, int od)
{
    QByteArray a;
    for (int i = 0; i < n; ++i)
        a.append(static_cast<char>((od + 7 * i) & 0xFF));
    return a;
}

QList<BajtCPU> Kolejne(int adres, const QByteArray& wartosci, const QString& pole)
{
    QList<BajtCPU> bajty;
    for (int i = 0; i < wartosci.size(); ++i)
        bajty.append({adres + i, static_cast<quint8>(wartosci.at(i)), pole});
    return bajty;
}

} // namespace

class PamiecCPU : public test::TestKonfiguracji {
protected:
    // `praca` over the byte line in virtual time with the CPU's faults
    // `usterki`, on a line owing nothing: the time it took. The late bytes
    // settle afterwards.
    qint64 CzasZUsterkami(const std::vector<sim::Usterka>& usterki, const std::function<void()>& praca)
    {
        test::PodlaczSymulatorWCzasie(port, analizator, 1, kTikOdpowiedziMs / 100.0, test::Linia::BajtPoBajcie);
        analizator.cpu.usterki = usterki;
        link::BiezaceLacze().ZapomnijDlugi();
        const qint64 start = zegar->teraz();
        praca();
        const qint64 czas = zegar->teraz() - start;
        analizator.cpu.usterki.clear();
        Przeczekaj(1000);
        return czas;
    }
    // A fault on the CPU's order `rozkaz` at one address of `bank`, once.
    static sim::Usterka Jednorazowa(RodzajUsterki rodzaj, int rozkaz, int bank, int adres, int ms)
    {
        sim::Usterka u;
        u.rodzaj = rodzaj;
        u.rozkaz = rozkaz;
        u.bank = bank;
        u.adres = adres;
        u.ileRozkazow = 1;
        u.ms = ms;
        return u;
    }
};

TEST_F(PamiecCPU, OdczytJednegoIKilkuBlokow)
{
    struct Przypadek {
        int bank;
        int adres;
        int bloki;
    };
    const Przypadek przypadki[] = {{18, 0x196, 1}, {10, 0x000, 5}, {10, 0x050, 5}, {18, 0x250, 6}, {0, 0x1400, 1},
                                   {29, 0x060, 1}, {7, 0x01E, 2}};
    for (const Przypadek& p : przypadki) {
        // Each read's bytes unlike the head of the one before (which the
        // link would take for a possible copy and ask again).
        const QByteArray wzor = Wzor(16 * p.bloki, p.adres + p.bank);
        analizator.cpu.zapisz(p.bank, p.adres, wzor);
        analizator.wyczyscHistorie();
        const auto odczyt = config::CzytajPamiecCPU(p.bank, p.adres, p.bloki);
        ASSERT_TRUE(odczyt.has_value()) << p.bank << " " << p.adres;
        EXPECT_EQ(*odczyt, wzor);
        EXPECT_EQ(RamkiAnalizatora(), (QList<QByteArray>{Bajty({3, p.bank, p.bloki, p.adres & 0xFF, p.adres >> 8})}));
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(PamiecCPU, ZleArgumentyNicNieWysylaja)
{
    const std::tuple<int, int, int> przypadki[] = {{18, 0x196, 0}, {18, 0x196, 7}, {18, -1, 1}, {18, 0x10000, 1},
                                                   {256, 0, 1},    {-1, 0, 1}};
    for (const auto& [bank, adres, bloki] : przypadki)
        EXPECT_FALSE(config::CzytajPamiecCPU(bank, adres, bloki).has_value()) << bank << " " << adres << " " << bloki;
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
}

TEST_F(PamiecCPU, NieudanyOdczyt)
{
    // A missing bank (silent or with the transport's message), a cut reply, a
    // reply that never comes whole: nothing is handed back.
    struct Przypadek {
        const char* opis;
        bool cichy;
        std::function<void()> przygotuj;
        int komunikatow;
    };
    const Przypadek przypadki[] = {
        {"missing bank, silent", true, [&] { analizator.cpu.banki.erase(31); }, 0},
        {"missing bank", false, [&] { analizator.cpu.banki.erase(31); }, 1},
        {"cut reply", false, [&] { Usterka(RodzajUsterki::NiepelnaOdpowiedz, 3, 31, 0, 1); }, 1},
        {"pieces too slow", false,
         [&] {
             sim::Usterka u;
             u.rodzaj = RodzajUsterki::WKawalkach;
             u.bajty = 8;
             // Far beyond any wait, so a slow machine cannot let them in
             // time; the port's next session drops them.
             u.ms = 5000;
             analizator.cpu.usterki.push_back(u);
         },
         1},
    };
    for (const Przypadek& p : przypadki) {
        analizator = sim::Analizator{};
        link::stan.gOffLine = false;
        komunikaty.komunikaty.clear();
        p.przygotuj();
        EXPECT_FALSE(config::CzytajPamiecCPU(31, 0, 1, p.cichy).has_value()) << p.opis;
        EXPECT_TRUE(link::stan.gOffLine) << p.opis;
        EXPECT_EQ(komunikaty.komunikaty.size(), p.komunikatow) << p.opis;
    }
}

TEST_F(PamiecCPU, WymianaOdrzuconaGdyInnaCzekaToNieudanyOdczyt)
{
    // A timer tick of another window runs while a reply is awaited: its read is
    // refused and the link stays up, but nothing must come out of it.
    analizator.cpu.banki.erase(31);
    analizator.cpu.zapisz(18, 0x196, Wzor(16, 1));
    std::optional<std::optional<QByteArray>> wewnetrzny;
    QTimer::singleShot(1, [&] {
        wewnetrzny = config::CzytajPamiecCPU(18, 0x196, 1);
        EXPECT_FALSE(link::stan.gOffLine);
    });
    EXPECT_FALSE(config::CzytajPamiecCPU(31, 0, 1, true).has_value());
    ASSERT_TRUE(wewnetrzny.has_value());
    EXPECT_FALSE(wewnetrzny->has_value());
}

TEST_F(PamiecCPU, ZapisBanku3ZRozkazem7PrzedKazdymBajtemWidacWBanku18)
{
    const QList<BajtCPU> bajty = Kolejne(0x245, Bajty({10, 30, 125}), QStringLiteral("heating"));
    const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(3, bajty);
    EXPECT_TRUE(w.zweryfikowany()) << config::TekstNieudanegoZapisuCPU(w).toStdString();
    EXPECT_EQ(w.wyslane, 3);
    EXPECT_EQ(RamkiAnalizatora(), (QList<QByteArray>{
                                      Bajty({7, 0, 0, 0, 0}), Bajty({4, 3, 0x45, 0x02, 10}),
                                      Bajty({7, 0, 0, 0, 0}), Bajty({4, 3, 0x46, 0x02, 30}),
                                      Bajty({7, 0, 0, 0, 0}), Bajty({4, 3, 0x47, 0x02, 125}),
                                      // Read back where the CPU shows them, twice: an answer held
                                      // until the next frame comes only in front of another.
                                      Bajty({3, 18, 1, 0x45, 0x02}), Bajty({3, 18, 1, 0x45, 0x02}),
                                  }));
    EXPECT_EQ(analizator.cpu.czytaj(18, 0x245, 3), Bajty({10, 30, 125}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(PamiecCPU, KazdyBankSwojaDyscyplina)
{
    struct Przypadek {
        int bank;
        int adres;
        int bajtow;
        int rozkazow7;
        int rozkazow4;
        int rozkazow5;
    };
    const Przypadek przypadki[] = {
        {7, 0x01E, 30, 0, 30, 0},  {8, 0x028, 40, 0, 40, 0}, {9, 0x1E0, 14, 0, 14, 0}, {18, 0x248, 8, 8, 8, 0},
        {21, 0x007, 1, 1, 1, 0},   {10, 0x000, 160, 0, 0, 10},
    };
    for (const Przypadek& p : przypadki) {
        analizator.wyczyscHistorie();
        // Every byte value, so the order-5 text carries 0x80..0xFF unchanged.
        const QByteArray wartosci = Wzor(p.bajtow, 0x80 + p.bank);
        const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(p.bank, Kolejne(p.adres, wartosci, QString()));
        EXPECT_TRUE(w.zweryfikowany()) << p.bank << config::TekstNieudanegoZapisuCPU(w).toStdString();
        EXPECT_EQ(Ramki(7).size(), p.rozkazow7) << p.bank;
        EXPECT_EQ(Ramki(4).size(), p.rozkazow4) << p.bank;
        EXPECT_EQ(Ramki(5).size(), p.rozkazow5) << p.bank;
        EXPECT_EQ(analizator.cpu.czytaj(p.bank, p.adres, p.bajtow), wartosci) << p.bank;
        for (const QByteArray& r : Ramki(3))
            EXPECT_EQ(static_cast<quint8>(r.at(1)), p.bank) << p.bank;
    }
    // Bank 10: ten frames of 16 bytes at 0, 16, ..., 144.
    const QList<QByteArray> bloki = Ramki(5);
    ASSERT_EQ(bloki.size(), 10);
    const QByteArray paliwa = Wzor(160, 0x80 + 10);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(bloki[k], Bajty({5, 10, 16 * k, 0}) + paliwa.mid(16 * k, 16)) << k;
}

TEST_F(PamiecCPU, BajtNieprzyjetyNazwanyZPolem)
{
    // The CPU acknowledges but does not store one byte: first, middle, last.
    const QList<BajtCPU> bajty = config::BajtySlowa(0x2B4, 0x1388, QStringLiteral("CO purging limit"))
                                 + QList<BajtCPU>{{0x2B0, 128, QStringLiteral("Heater PWM")}}
                                 + config::BajtySlowa(0x23F, 950, QStringLiteral("No in NOx"));
    for (int i : {0, 2, 4}) {
        analizator = sim::Analizator{};
        Usterka(RodzajUsterki::ZapisNieprzyjety, 4, 3, bajty[i].adres);
        const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(3, bajty);
        EXPECT_FALSE(w.zweryfikowany()) << i;
        EXPECT_EQ(w.wyslane, 5) << i;
        EXPECT_EQ(w.rozne, QList<BajtCPU>{bajty[i]}) << i;
        EXPECT_TRUE(w.nieudane.isEmpty() && w.nieosiagniete.isEmpty() && w.niesprawdzone.isEmpty()) << i;
        const QString tekst = config::TekstNieudanegoZapisuCPU(w);
        EXPECT_TRUE(tekst.contains(config::TekstAdresuCPU(bajty[i].adres) + QLatin1Char(' ') + bajty[i].pole))
            << tekst.toStdString();
        for (int j = 0; j < bajty.size(); ++j)
            EXPECT_EQ(analizator.cpu.bajt(18, bajty[j].adres), j == i ? 0 : bajty[j].wartosc) << i << " " << j;
    }
}

TEST_F(PamiecCPU, UtraconeLaczeZatrzymujeZapisNaTymBajcie)
{
    const QList<BajtCPU> bajty = Kolejne(0x196, QByteArray("00012345"), QStringLiteral("Serial number"));
    for (int i : {0, 3, 7}) {
        analizator = sim::Analizator{};
        analizator.cpu.zapisz(18, 0x196, QByteArray("ABCDEFGH"));
        link::stan.gOffLine = false;
        Usterka(RodzajUsterki::Cisza, 4, 3, 0x196 + i);
        const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(3, bajty);
        EXPECT_FALSE(w.zweryfikowany());
        EXPECT_EQ(w.wyslane, i);
        EXPECT_EQ(w.nieudane, bajty.mid(i, 1)) << i;
        EXPECT_EQ(w.nieosiagniete, bajty.mid(i + 1)) << i;
        EXPECT_EQ(w.niesprawdzone, bajty.mid(0, i)) << i;
        EXPECT_EQ(w.bledy.brakOdpowiedzi, 1) << i;
        // Nothing after the silent byte: no further write, no read-back.
        EXPECT_EQ(Ramki(4).size(), i + 1) << i;
        EXPECT_TRUE(Ramki(3).isEmpty()) << i;
        EXPECT_EQ(analizator.cpu.czytaj(18, 0x196, 8), QByteArray("00012345").left(i) + QByteArray("ABCDEFGH").mid(i));
        // The transport counted its time-out instead of showing it; one summary tells.
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        EXPECT_TRUE(config::TekstNieudanegoZapisuCPU(w).contains(QStringLiteral("Serial number")));
    }
}

TEST_F(PamiecCPU, CiszaNaRozkazie7ZostawiaBajtNieruszony)
{
    Usterka(RodzajUsterki::Cisza, 7, -1, -1, 1);
    const QList<BajtCPU> bajty = Kolejne(0x248, Bajty({1, 2}), QStringLiteral("graph"));
    const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(18, bajty);
    EXPECT_FALSE(w.zweryfikowany());
    EXPECT_EQ(w.nieosiagniete, bajty);
    EXPECT_TRUE(w.nieudane.isEmpty());
    EXPECT_TRUE(Ramki(4).isEmpty());
}

TEST_F(PamiecCPU, OdczytZwrotnyBezOdpowiedziToNiesprawdzone)
{
    Usterka(RodzajUsterki::Cisza, 3, 18, -1);
    const QList<BajtCPU> bajty = Kolejne(0x2F0, Bajty({2, 5, 15, 2}), QStringLiteral("cycle"));
    const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(3, bajty);
    EXPECT_FALSE(w.zweryfikowany());
    EXPECT_EQ(w.wyslane, 4);
    EXPECT_EQ(w.niesprawdzone, bajty);
    EXPECT_TRUE(w.rozne.isEmpty());
    EXPECT_EQ(analizator.cpu.czytaj(18, 0x2F0, 4), Bajty({2, 5, 15, 2}));
}

TEST_F(PamiecCPU, OdczytZwrotnyPoRozrzuconychAdresach)
{
    // The settings span 0x196..0x300: read back in runs of at most six blocks.
    QList<BajtCPU> bajty = Kolejne(0x196, QByteArray("12345678"), QStringLiteral("serial"));
    bajty += Kolejne(0x2B0, Wzor(4, 1), QStringLiteral("b0"));
    bajty += Kolejne(0x2F0, Wzor(4, 9), QStringLiteral("cycle"));
    bajty += Kolejne(0x300, Bajty({1}), QStringLiteral("speed"));
    const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(18, bajty);
    EXPECT_TRUE(w.zweryfikowany());
    // The last run is read twice: an answer held until the next frame comes
    // only in front of another.
    EXPECT_EQ(Ramki(3), (QList<QByteArray>{Bajty({3, 18, 1, 0x96, 0x01}), Bajty({3, 18, 6, 0xB0, 0x02}),
                                           Bajty({3, 18, 6, 0xB0, 0x02})}));
}

TEST_F(PamiecCPU, OstatniaWartoscAdresuIMaska)
{
    // Two writes of one address: the last one counts. A byte with mask 0 is
    // written but the CPU may keep what it likes there.
    Usterka(RodzajUsterki::ZapisNieprzyjety, 4, 21, 0x008);
    // (Address 6: the simulated CPU folds the two writes of the resolution byte at 7.)
    const QList<BajtCPU> bajty = {{0x006, 0xFE, QStringLiteral("DP Temp")},
                                  {0x006, 0xFF, QStringLiteral("DP Temp")},
                                  {0x008, 0x55, QString(), 0}};
    const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(21, bajty);
    EXPECT_TRUE(w.zweryfikowany()) << config::TekstNieudanegoZapisuCPU(w).toStdString();
    EXPECT_EQ(analizator.cpu.bajt(21, 6), 0xFF);
    EXPECT_EQ(Ramki(7).size(), 3);
}

TEST_F(PamiecCPU, OdmowaPrzedWyslaniem)
{
    QList<BajtCPU> pietnascie = Kolejne(0, Wzor(15, 0), QString());
    QList<BajtCPU> dziura = Kolejne(0, Wzor(16, 0), QString());
    dziura[9].adres = 40;
    const std::tuple<int, QList<BajtCPU>, const char*> przypadki[] = {
        {0, Kolejne(0x1400, Bajty({1}), QString()), "TxtCpuMem_006"},
        {29, Kolejne(0x066, Bajty({1}), QString()), "TxtCpuMem_006"},
        {30, Kolejne(0, Bajty({1}), QString()), "TxtCpuMem_006"},
        {7, Kolejne(0xFFFF, Bajty({1, 2}), QString()), "TxtCpuMem_007"},
        {10, pietnascie, "TxtCpuMem_008"},
        {10, dziura, "TxtCpuMem_008"},
    };
    for (const auto& [bank, bajty, klucz] : przypadki) {
        const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(bank, bajty);
        EXPECT_FALSE(w.zweryfikowany()) << bank;
        EXPECT_TRUE(w.odmowa.startsWith(core::Tekst(QString::fromLatin1(klucz)))) << w.odmowa.toStdString();
        EXPECT_EQ(w.nieosiagniete, bajty);
        EXPECT_TRUE(config::TekstNieudanegoZapisuCPU(w).contains(w.odmowa));
    }
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
}

TEST_F(PamiecCPU, TekstNieudanegoZapisuSkracaPolaDoZakresow)
{
    config::WynikZapisuCPU w;
    w.bank = 3;
    w.rozne = config::BajtySlowa(0x2B4, 1, QStringLiteral("CO purging limit"));
    w.nieudane = {{0x196, 0, QStringLiteral("Serial number")}};
    w.nieosiagniete = {{0x197, 0, QStringLiteral("Serial number")}, {0x198, 0, QStringLiteral("Serial number")},
                       {0x2F0, 0, QStringLiteral("Full cycle time")}};
    w.niesprawdzone = {{0x245, 0, QString()}};
    const QString tekst = config::TekstNieudanegoZapisuCPU(w);
    EXPECT_EQ(tekst, core::Tekst("TxtCpuMem_001") + QStringLiteral(" 3\n") + core::Tekst("TxtCpuMem_002")
                         + QStringLiteral(" 0x2B4-0x2B5 CO purging limit\n") + core::Tekst("TxtCpuMem_003")
                         + QStringLiteral(" 0x196 Serial number\n") + core::Tekst("TxtCpuMem_004")
                         + QStringLiteral(" 0x197-0x198 Serial number, 0x2F0 Full cycle time\n")
                         + core::Tekst("TxtCpuMem_005") + QStringLiteral(" 0x245"));
}

// Stray bytes that came while the host worked wait in a 16550's FIFO below
// its trigger level, where the flush before the frame does not reach them,
// and go out in front of the reply; the FIFO hands the reply's last bytes
// over only after its character time-out. The waits then see whole blocks
// cut across, one stray byte ahead of each. A block kept for a window (the
// CO limit's unit, the resolution bit, the link speed) and the CPU's option
// are final only once the line was seen quiet after them: read whole and
// right, never shifted. The bare read took the stray byte as the block's
// first, and the option's bit from it.
TEST_F(PamiecCPU, ObcyBajtWFifoNiePrzesuwaBlokuPokazywanego)
{
    UzyjCzasuWirtualnego();
    const QByteArray wzor = Wzor(16, 0x60);
    analizator.cpu.zapisz(29, 0x060, wzor);
    analizator.cpu.ustawOpcje(true);
    for (const bool opcja : {false, true}) {
        for (const int prog : {1, 4, 8, 14}) {
            for (const int bajty : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << (opcja ? "the option" : "a block") << ", trigger " << prog
                                                << ", " << bajty << " stray bytes");
                test::PodlaczSymulatorWCzasie(port, analizator, 1, kTikOdpowiedziMs / 100.0,
                                              test::Linia::BajtPoBajcie);
                link::PortTestowy::Odbiornik fifo;
                fifo.rodzaj = link::PortTestowy::RodzajOdbiornika::Fifo;
                fifo.prog = prog;
                port.ustawOdbiornik(fifo);
                sim::Usterka obce;
                obce.rodzaj = RodzajUsterki::PrzedRamka;
                obce.bajty = bajty;
                obce.ramka = 0;
                analizator.usterkiLinii = {obce};
                analizator.ZacznijLiczenieRamek();
                link::BiezaceLacze().ZapomnijDlugi();
                if (opcja) {
                    EXPECT_EQ(link::CzytajOpcjeCPU(false), 1);
                    EXPECT_TRUE(link::OstatniaWymianaUdana());
                } else {
                    const auto blok = config::CzytajObszarCPU(29, 0x060);
                    ASSERT_TRUE(blok.has_value());
                    EXPECT_EQ(*blok, wzor);
                }
                EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
                analizator.usterkiLinii.clear();
                Przeczekaj(1000);
            }
        }
    }
}

// One fault on one write of a save (its frame or its reply lost, a byte too
// many, the reply twice, or held until the next frame) costs the save what the
// line took for it (a resend's wait), a reply limit of quiet and a few frames:
// the CPU is brought in step at once, where every later one-byte answer could
// have been the one left owed until its life ended.
TEST_F(PamiecCPU, JednaUsterkaZapisuKosztujeTyleCoLinia)
{
    UzyjCzasuWirtualnego();
    core::stan.gZajety = true; // the save windows raise it: a silent line gets its resend
    // Six blocks: the read-back's answer and the writes' after the fault are
    // more than any one exchange could bring in step at the end.
    const QList<BajtCPU> bajty = Kolejne(0x010, Wzor(96, 0x31), QStringLiteral("screen"));
    const auto zapisz = [&](const std::vector<sim::Usterka>& usterki) {
        analizator.cpu.zapisz(7, 0x010, QByteArray(96, '\0'));
        return CzasZUsterkami(usterki, [&] {
            const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(7, bajty);
            EXPECT_TRUE(w.zweryfikowany()) << config::TekstNieudanegoZapisuCPU(w).toStdString();
            EXPECT_EQ(analizator.cpu.czytaj(7, 0x010, 96), Wzor(96, 0x31));
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        });
    };
    const qint64 bezUsterki = zapisz({});
    const qint64 tik = qint64(kTikOdpowiedziMs) * 1000;
    const int limit = link::LimitTikow(false, core::stan.gPredkosc);
    const struct {
        const char* nazwa;
        RodzajUsterki rodzaj;
        int ms;
    } przypadki[] = {
        {"frame lost", RodzajUsterki::Cisza, 0},
        {"reply lost", RodzajUsterki::BezOdpowiedzi, 0},
        {"a byte too many", RodzajUsterki::NadmiarowyBajt, 0},
        {"reply twice", RodzajUsterki::Podwojona, 1},
        {"held until the next frame", RodzajUsterki::Wstrzymana, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const qint64 ponad = zapisz({Jednorazowa(p.rodzaj, 4, 7, 0x013, p.ms)}) - bezUsterki;
        EXPECT_LE(ponad, (2 * limit + 2) * tik) << ponad << " us over the save without a fault";
    }
}

// The line lost while the CPU is brought in step after a write: what was sent
// is not checked, the rest never reached, and the silence counted once.
TEST_F(PamiecCPU, LaczeUtraconePrzyZrownaniuZostawiaResztePoprzednia)
{
    core::stan.gZajety = true;
    analizator.cpu.zapisz(7, 0x010, Bajty({9, 9, 9, 9}));
    const QList<BajtCPU> bajty = Kolejne(0x010, Bajty({1, 2, 3, 4}), QStringLiteral("screen"));
    Usterka(RodzajUsterki::Cisza, 4, 7, 0x011, 1); // answered only when sent again
    Usterka(RodzajUsterki::Cisza, 9, -1, -1);      // the identification never
    const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(7, bajty);
    EXPECT_FALSE(w.zweryfikowany());
    EXPECT_EQ(w.wyslane, 2);
    EXPECT_TRUE(w.nieudane.isEmpty());
    EXPECT_EQ(w.niesprawdzone, bajty.mid(0, 2));
    EXPECT_EQ(w.nieosiagniete, bajty.mid(2));
    EXPECT_EQ(w.bledy.brakOdpowiedzi, 1);
    EXPECT_EQ(Ramki(4).size(), 3);
    EXPECT_TRUE(Ramki(3).isEmpty());
    EXPECT_EQ(analizator.cpu.czytaj(7, 0x010, 4), Bajty({1, 2, 9, 9}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A block's answer sent twice, the copy taken in the next block's wait: that
// block's own answer is owed again once its next answer shows other bytes,
// and the CPU is brought in step before the block is asked once more, not
// after that answer's life.
TEST_F(PamiecCPU, KopiaOdpowiedziOdczytuKosztujeTyleCoLinia)
{
    UzyjCzasuWirtualnego();
    analizator.cpu.zapisz(10, 0x000, Wzor(160, 0x11));
    const QList<config::ObszarCPU> obszary = {{10, 0x000, 5}, {10, 0x050, 5}};
    const auto czytaj = [&](const std::vector<sim::Usterka>& usterki) {
        return CzasZUsterkami(usterki, [&] {
            const config::OdczytObszarowCPU odczyt = config::CzytajObszaryCPU(obszary);
            EXPECT_TRUE(odczyt.kompletny);
            EXPECT_EQ(odczyt.bloki, (QList<QByteArray>{Wzor(80, 0x11), Wzor(160, 0x11).mid(80)}));
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        });
    };
    const qint64 bezUsterki = czytaj({});
    const qint64 tik = qint64(kTikOdpowiedziMs) * 1000;
    // The copy a little after the first, up to well after the next block's answer.
    for (const int ms : {20, 40, 80, 160, 320}) {
        SCOPED_TRACE(ms);
        const qint64 ponad = czytaj({Jednorazowa(RodzajUsterki::Podwojona, 3, 10, 0x000, ms)}) - bezUsterki;
        // How late the copy came, a reply limit of quiet after the CPU is
        // brought in step, and one more: the answers taken before the bytes
        // it brought count only once read again.
        const qint64 linia = qint64(ms * kTikOdpowiedziMs / 100.0 * 1000)
                             + 2 * link::LimitTikow(false, core::stan.gPredkosc) * tik;
        EXPECT_LE(ponad, linia + 2 * tik) << ponad << " us over the read without a fault";
    }
}
