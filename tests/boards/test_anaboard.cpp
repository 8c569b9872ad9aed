// The analog-input board's logic: its own enable rule, the texts of its read
// and tick, the check of the hand-written table and the table's writes with
// their read-back against the simulated board.

#include "../common/macierz_usterek.h"
#include "plyta_fixture.h"

#include "boards/anaboard.h"
#include "core/bytes.h"
#include "core/state.h"
#include "link/state.h"
#include "tools/anaprofile.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace vx::test {
namespace {

using namespace boards::ana;

QString Dz(const char* calosc, const char* ulamek)
{
    return QLatin1String(calosc) + QLocale().decimalPoint() + QLatin1String(ulamek);
}

TEST(RegulaAna, WlasnaRegulaOkna)
{
    struct Przypadek {
        bool timer, zajety;
        bool odczyty, polecenia, pasek;
    };
    // Measuring between two readings: the flag is down but the live boxes
    // stay on; a reading or a command: everything but Command4 off.
    for (const Przypadek p : {Przypadek{true, true, true, false, true}, Przypadek{true, false, true, true, false},
                              Przypadek{false, true, false, false, true}, Przypadek{false, false, false, true, false}}) {
        const AktywnoscAna a = RegulaAktywnosciAna(p.timer, p.zajety);
        EXPECT_EQ(a.odczyty, p.odczyty) << p.timer << p.zajety;
        EXPECT_EQ(a.polecenia, p.polecenia) << p.timer << p.zajety;
        EXPECT_EQ(a.pasek, p.pasek) << p.timer << p.zajety;
        EXPECT_EQ(a.command4Anuluj, p.zajety);
        EXPECT_EQ(a.command4Stop, p.zajety);
    }
}

TEST(TekstyAna, OdczytITik)
{
    const auto ref = [](int w) {
        const core::Bajty16 b = core::DoOffset16(w);
        return TekstReferencji({b.lo, b.hi, 0, 0});
    };
    EXPECT_EQ(ref(1234), Dz("12", "34"));
    EXPECT_EQ(ref(2000), Dz("20", "00"));
    EXPECT_EQ(ref(-32768), Dz("-327", "68"));
    EXPECT_EQ(ref(5), Dz("0", "05"));
    const core::Bajty24 s = core::DoOffset24(-1234567);
    EXPECT_EQ(TekstWartosci24(s.b0, s.b1, s.b2), QStringLiteral("-1 234 567"));

    // Signal 1234 uV, second value 7, result 10.00; then a result absent.
    const core::Bajty24 sy = core::DoOffset24(1234);
    const core::Bajty16 dr = core::DoOffset16(7);
    const OdczytKanalu k = DekodujKanal({sy.b0, sy.b1, sy.b2, dr.lo, dr.hi, 0}, {0xE8, 0x83, 0, 0, 0, 0});
    EXPECT_EQ(k.sygnal, QStringLiteral("1234"));
    EXPECT_EQ(k.druga, QStringLiteral("7"));
    EXPECT_EQ(k.wynik, Dz("10", "00"));
    EXPECT_EQ(DekodujKanal({}, {0, 0, 5, 5, 0, 0}).wynik, QStringLiteral("---"));
    EXPECT_EQ(DekodujKanal({}, {0x06, 0x7F, 0, 0, 0, 0}).wynik, Dz("-2", "50"));
}

std::array<QString, kKanaly> Wszystkie(const QString& t)
{
    std::array<QString, kKanaly> a;
    a.fill(t);
    return a;
}

TEST(TabelaAna, SprawdzaWszystkieKanalyPrzedZapisem)
{
    // Accepted forms: the readout's own texts, "." and the regional separator.
    auto ref = Wszystkie(QStringLiteral("0"));
    auto syg = Wszystkie(QStringLiteral("0"));
    ref[0] = QStringLiteral("20");
    ref[1] = Dz("12", "345");  // 1234.5 -> 1234 (half to even)
    ref[2] = QStringLiteral("-327.68");
    ref[3] = QStringLiteral(" 327.67 ");
    syg[0] = QStringLiteral("1 234 567");
    syg[1] = QStringLiteral("-8 388 608");
    syg[2] = QStringLiteral("8388607");
    syg[3] = QStringLiteral("2.5"); // -> 2
    const auto t = SprawdzTabele(ref, syg);
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[0].referencja, 2000);
    EXPECT_EQ((*t)[1].referencja, 1234);
    EXPECT_EQ((*t)[2].referencja, -32768);
    EXPECT_EQ((*t)[3].referencja, 32767);
    EXPECT_EQ((*t)[0].sygnal, 1234567);
    EXPECT_EQ((*t)[1].sygnal, -8388608);
    EXPECT_EQ((*t)[2].sygnal, 8388607);
    EXPECT_EQ((*t)[3].sygnal, 2);

    // One bad box names its channel.
    struct Zly {
        bool referencja;
        const char* tekst;
    };
    for (const Zly z : {Zly{true, ""}, Zly{true, "abc"}, Zly{true, "327.68"}, Zly{true, "-327.69"}, Zly{true, "1x"},
                        Zly{false, ""}, Zly{false, "---"}, Zly{false, "8388608"}, Zly{false, "-8 388 609"}}) {
        for (int ch : {0, 5, 7}) {
            auto r = Wszystkie(QStringLiteral("1"));
            auto s = Wszystkie(QStringLiteral("1"));
            (z.referencja ? r : s)[static_cast<std::size_t>(ch)] = QString::fromUtf8(z.tekst);
            int zly = -1;
            EXPECT_FALSE(SprawdzTabele(r, s, &zly)) << z.tekst;
            EXPECT_EQ(zly, ch) << z.tekst;
        }
    }
}

class TabelaNaPlycie : public TestPlyty {
protected:
    void SetUp() override
    {
        TestPlyty::SetUp();
        Wstaw(sim::ModulWejscAnalogowych());
    }
    std::array<WpisTabeli, kKanaly> Tabela() const
    {
        std::array<WpisTabeli, kKanaly> t{};
        for (int ch = 0; ch < kKanaly; ++ch)
            t[static_cast<std::size_t>(ch)] = {100 * ch - 300, 1000 * ch - 3000};
        return t;
    }
};

TEST_F(TabelaNaPlycie, RamkiWKolejnosciJedenRozkazPustyIOdczyt)
{
    analizator.wyczyscHistorie();
    const WynikTabeli w = ZapiszTabele(Tabela());
    EXPECT_TRUE(w.niepotwierdzone.isEmpty());
    EXPECT_FALSE(w.laczeZerwane);
    const auto r = Ramki();
    ASSERT_EQ(r.size(), 3 * kKanaly + 1 + 2 * kKanaly);
    for (int ch = 0; ch < kKanaly; ++ch) {
        const auto& a = r[3 * ch];
        const auto& b = r[3 * ch + 1];
        const auto& c = r[3 * ch + 2];
        EXPECT_EQ(a.kod, 18);
        EXPECT_EQ(a.komorka(), 258 + 16 * ch);
        EXPECT_EQ(b.kod, 18);
        EXPECT_EQ(b.komorka(), 261 + 16 * ch);
        EXPECT_EQ(c.kod, 16);
        EXPECT_EQ(c.komorka(), 261 + 16 * ch);
        EXPECT_EQ(quint8(c.parametry.at(2)), 2) << "byte 2 of the signal";
    }
    EXPECT_EQ(r[3 * kKanaly].kod, 0);
    QList<int> kody;
    for (const auto& x : r)
        kody.append(x.kod);
    EXPECT_EQ(kody.count(0), 1);
    for (int i = 3 * kKanaly + 1; i < r.size(); ++i)
        EXPECT_EQ(r[i].kod, 17);
    // Channel 0: reference -3.00, signal -3000.
    const core::Bajty16 ref = core::DoOffset16(-300);
    const core::Bajty24 syg = core::DoOffset24(-3000);
    EXPECT_EQ(Plyta().komorka(258), (sim::KomorkaEE{ref.lo, ref.hi, 0, 0}));
    EXPECT_EQ(Plyta().komorka(261)[0], syg.b0);
    EXPECT_EQ(Plyta().komorka(261)[1], syg.b1);
    EXPECT_EQ(Plyta().komorka(261)[2], syg.b2);
}

TEST_F(TabelaNaPlycie, KomorkaKtoraNiePrzyjelaJestNazwana)
{
    struct Przypadek {
        sim::Usterka usterka;
        QList<int> niepotwierdzone;
        bool zerwane;
    };
    const Przypadek przypadki[] = {
        {{sim::RodzajUsterki::ZapisNieprzyjety, 261 + 16 * 2}, {2}, false},
        {{sim::RodzajUsterki::ZapisZepsuty, 258 + 16 * 7}, {7}, false},
        {{sim::RodzajUsterki::ZapisNieprzyjety, 258 + 16 * 0, 1}, {0}, false},
        // Silent from channel 5's reference on: nothing after it is sent.
        {{sim::RodzajUsterki::Cisza, 258 + 16 * 5}, {0, 1, 2, 3, 4, 5, 6, 7}, true},
        // The read-back of channel 6's signal is not answered.
        {{sim::RodzajUsterki::Cisza, 261 + 16 * 6, -1, 3, 0, 17}, {6, 7}, true},
    };
    for (const auto& p : przypadki) {
        Wstaw(sim::ModulWejscAnalogowych());
        Plyta().usterki = {p.usterka};
        link::stan.gOffLine = false;
        analizator.wyczyscHistorie();
        const WynikTabeli w = ZapiszTabele(Tabela());
        EXPECT_EQ(w.niepotwierdzone, p.niepotwierdzone) << p.usterka.komorka;
        EXPECT_EQ(w.laczeZerwane, p.zerwane) << p.usterka.komorka;
        if (p.zerwane && p.usterka.rozkaz == -1) {
            EXPECT_FALSE(Kody().contains(0)) << "no empty order after a lost link";
        }
    }
}

// The table against every fault the simulated board can show, at its real
// time: once and persistent, on the first and the last cell, through the CPU
// and alone on the line. A channel not named must hold what was written.
TEST_F(TabelaNaPlycie, MacierzUsterek)
{
    UzyjTikow(5, 1); // through the CPU 15 ms, direct and after a resend 25 ms
    const auto tabela = Tabela();
    int bezBledu = 0;
    for (const bool bezposrednio : {false, true}) {
        for (const auto& u : RodzajeUsterek(20, 35, 8, 14)) {
            for (const int ile : {1, -1}) {
                for (const auto& [poprzednia, komorka] : {std::pair{257, 258}, std::pair{258 + 16 * 7, 261 + 16 * 7}}) {
                    const std::string opis = std::string(u.nazwa) + (ile == 1 ? " once" : " always") + ", cell "
                                             + std::to_string(komorka) + (bezposrednio ? ", direct" : ", via CPU");
                    sim::Modul m = sim::ModulWejscAnalogowych();
                    m.usterki = UsterkiPrzebiegu(u, poprzednia, komorka, ile, bezposrednio);
                    Wstaw(m, bezposrednio);
                    link::stan.gOffLine = false;
                    core::stan.gZajety = true; // as the window runs it
                    const WynikTabeli w = ZapiszTabele(tabela);
                    core::stan.gZajety = false;
                    Pompuj(2 * (bezposrednio ? u.msBezposrednio : u.msPrzezCpu) + 5); // late bytes settle
                    Plyta().usterki.clear();
                    for (int ch = 0; ch < kKanaly; ++ch) {
                        if (w.niepotwierdzone.contains(ch))
                            continue;
                        const auto& t = tabela[static_cast<std::size_t>(ch)];
                        const auto r = Plyta().komorka(258 + 16 * ch);
                        const auto s = Plyta().komorka(261 + 16 * ch);
                        EXPECT_EQ(core::ZOffset16(r[0], r[1]), t.referencja) << opis << " channel " << ch;
                        EXPECT_EQ(core::ZOffset24(s[0], s[1], s[2]), t.sygnal) << opis << " channel " << ch;
                    }
                    if (w.niepotwierdzone.isEmpty())
                        ++bezBledu;
                }
            }
        }
    }
    // Faults a resend or the read-back rides out leave nothing to name.
    EXPECT_GT(bezBledu, 0);
}

} // namespace
} // namespace vx::test
