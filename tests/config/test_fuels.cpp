// User-fuel transfer against the simulated analyzer: the two reads, the ten
// order-5 frames and the read-back, and every failure leaving the analyzer
// and gPaliwa as the Part promises.

#include "config/banks.h"
#include "config/fuels.h"
#include "config/state.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"
#include "link/transport.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace vx;
using namespace vx::config;
using sim::RodzajUsterki;
using test::Bajty;

namespace {

// One set of four fuels serves both as the analyzer's memory and as the content of gPaliwa. It
// mixes three filled slots, one of them with a non-ASCII name, and an empty slot, which must
// travel like the others.
std::array<PaliwoUzytkownika, kLiczbaPaliw> Paliwa()
{
    // Values the record holds exactly (a whole number of its steps).
    const auto paliwo = [](const char* nazwa, double co2, double hv, double a, double b, double o2, double vss,
                           double vair, qint16 gazowe, quint8 nr, double eta) {
        PaliwoUzytkownika p;
        p.Name = NazwaPaliwa20(QString::fromUtf8(nazwa));
        p.CO2max = co2;
        p.HV = hv;
        p.A = a;
        p.B = b;
        p.Alpha = 1;
        p.O2ref = o2;
        p.Vss = vss;
        p.Vair = vair;
        p.Gaseous = gazowe;
        p.FuelNo = nr;
        p.EtaBonus = eta;
        return p;
    };
    return {paliwo("Pellets", 20.2, 17.5, 0.65, 0.9, 11, 4.8, 4.4, 1, 20, 0),
            paliwo("Biogas", 19.5, 21.5, 0.43, 0.8, 3, 5.6, 5.7, 0, 21, 11),
            paliwo("Olej opałowy", 15.6, 42.7, 0.5, 0.7, 3, 10.2, 10.9, 1, 22, 0),
            paliwo("", 0, 0, 0, 0, 0, 0, 0, 0, kPustySlotPaliwa, 0)};
}

// Joins the records in slot order, 40 bytes each, so slot s starts at address 40 * s and the area
// is 160 bytes long. The tests use it as the expected image of the analyzer's memory.
QByteArray Obszar(const std::array<PaliwoUzytkownika, kLiczbaPaliw>& paliwa)
{
    QByteArray o;
    for (const PaliwoUzytkownika& p : paliwa)
        o += KodujRekordPaliwa(p).bajty;
    return o;
}

// A slot that was not read: its values tell whether gPaliwa was touched.
PaliwoUzytkownika Znacznik()
{
    PaliwoUzytkownika p;
    p.Name = NazwaPaliwa20(QStringLiteral("kept"));
    p.HV = 1.5;
    p.FuelNo = 77;
    return p;
}

} // namespace

class TransferPaliw : public test::TestKonfiguracji {
protected:
    // Every test starts with valid fuels in the bank; a test about writing overwrites them first
    // when it needs to tell old bytes from new.
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        analizator.cpu.zapisz(kBankPaliw, 0, Obszar(Paliwa()));
    }
    void UstawZnaczniki() { stan.gPaliwa.fill(Znacznik()); }
    // Pairs with UstawZnaczniki(). Fuel number 77 occurs in none of the fuels from Paliwa(), so a
    // single replaced slot is enough to make this false.
    bool GPaliwaNietkniete() const
    {
        for (const PaliwoUzytkownika& p : stan.gPaliwa)
            if (!(p == Znacznik()))
                return false;
        return true;
    }
};

TEST_F(TransferPaliw, CzytaDwaRazyPoPiecBlokow)
{
    UstawZnaczniki();
    // A frame holds the order 3, the bank, the number of 16-byte blocks and the address, low byte
    // first. Five blocks are 80 bytes, so the reads at 0 and 80 cover slots 0..1 and 2..3.
    EXPECT_TRUE(CzytajPaliwa());
    // The second half is read twice: an answer held until the next frame
    // comes only in front of another.
    EXPECT_EQ(RamkiAnalizatora(),
              (QList<QByteArray>{Bajty({3, 10, 5, 0, 0}), Bajty({3, 10, 5, 80, 0}), Bajty({3, 10, 5, 80, 0})}));
    EXPECT_EQ(stan.gPaliwa, Paliwa());
    EXPECT_EQ(stan.gPaliwa[3].FuelNo, kPustySlotPaliwa);
    EXPECT_EQ(stan.gPaliwa[2].Name, QStringLiteral("Olej opałowy        "));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(TransferPaliw, NieudanyOdczytZostawiaGPaliwa)
{
    struct Przypadek {
        const char* opis;
        RodzajUsterki rodzaj;
        int adres; // the address the failing read takes in
        int odczytow;
    };
    // The failing read is picked by an address inside it: 0 hits the first, 80 and 159 the second.
    // When the first fails the second is not sent, hence one frame against two. The last case
    // loses a single byte of 80, which must still reject the whole transfer.
    const Przypadek przypadki[] = {
        {"first read silent", RodzajUsterki::Cisza, 0, 1},
        {"second read silent", RodzajUsterki::Cisza, 80, 2},
        {"second read cut short", RodzajUsterki::NiepelnaOdpowiedz, 80, 2},
        {"second read one byte short", RodzajUsterki::NiepelnaOdpowiedz, 159, 2},
    };
    for (const Przypadek& p : przypadki) {
        analizator.cpu.usterki.clear();
        // The frame counts checked below must cover this case alone.
        analizator.wyczyscHistorie();
        // A case cut short leaves its tail expected; each case starts anew.
        link::BiezaceLacze().ZapomnijDlugi();
        // A silent analyzer can take the link off line, so the flag is cleared before the next
        // case; otherwise that case could fail for the reason of the one before it.
        link::stan.gOffLine = false;
        Usterka(p.rodzaj, 3, kBankPaliw, p.adres, 1);
        // Sets how much of the answer arrives, on the fault just added, so this has to follow the
        // Usterka call.
        if (p.rodzaj == RodzajUsterki::NiepelnaOdpowiedz)
            analizator.cpu.usterki.back().bajty = p.adres == 159 ? 79 : 40;
        UstawZnaczniki();
        EXPECT_FALSE(CzytajPaliwa()) << p.opis;
        // In the second-read cases the first 80 bytes did arrive. The slots they hold must still
        // not be stored, as gPaliwa is replaced whole or not at all.
        EXPECT_TRUE(GPaliwaNietkniete()) << p.opis;
        EXPECT_EQ(Ramki(3).size(), p.odczytow) << p.opis;
        EXPECT_TRUE(Ramki(5).isEmpty()) << p.opis;
    }
}

TEST_F(TransferPaliw, OdczytOdrzuconyGdyInnaWymianaCzekaNieDekodujeNiczego)
{
    // The link stays up, but the read got no reply of its own.
    analizator.cpu.banki.erase(31);
    UstawZnaczniki();
    // An optional separates "the timer never ran" from "the read returned false".
    std::optional<bool> wynik;
    // The timer fires while the read of bank 31 below waits for its answer, so CzytajPaliwa() runs
    // inside that wait. The lambda uses the local by reference, which works because the outer call
    // returns only after it.
    QTimer::singleShot(1, [&] {
        wynik = CzytajPaliwa();
        EXPECT_FALSE(link::stan.gOffLine);
    });
    EXPECT_FALSE(CzytajPamiecCPU(31, 0, 1, true).has_value());
    ASSERT_TRUE(wynik.has_value());
    EXPECT_FALSE(*wynik);
    EXPECT_TRUE(GPaliwaNietkniete());
}

TEST_F(TransferPaliw, CzterySlotyZapisaneOdczytaneIPorownane)
{
    // A filler that differs from the fuels, so the final comparison can pass only if the write
    // really replaced the bytes.
    analizator.cpu.zapisz(kBankPaliw, 0, QByteArray(160, '\x5A'));
    stan.gPaliwa = Paliwa();
    EXPECT_TRUE(ZapiszPaliwa());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    const QByteArray oczekiwany = Obszar(Paliwa());
    const QList<QByteArray> bloki = Ramki(5);
    ASSERT_EQ(bloki.size(), 10);
    // Frame k carries the 16 bytes from address 16 * k. The last address is 144, so the high
    // address byte stays 0.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(bloki[k], Bajty({5, 10, 16 * k, 0}) + oczekiwany.mid(16 * k, 16)) << k;
    EXPECT_TRUE(Ramki(7).isEmpty());
    EXPECT_TRUE(Ramki(4).isEmpty());
    // The read-back covers all 160 bytes, its last run read twice.
    EXPECT_EQ(Ramki(3),
              (QList<QByteArray>{Bajty({3, 10, 6, 0, 0}), Bajty({3, 10, 4, 96, 0}), Bajty({3, 10, 4, 96, 0})}));
    EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, 160), oczekiwany);

    // The markers wipe the fuels from gPaliwa first, so the match afterwards must come from the
    // analyzer.
    stan.gPaliwa.fill(Znacznik());
    EXPECT_TRUE(CzytajPaliwa());
    EXPECT_EQ(stan.gPaliwa, Paliwa());
}

TEST_F(TransferPaliw, WartoscBezKodowaniaNicNieWysyla)
{
    const QByteArray przed = analizator.cpu.czytaj(kBankPaliw, 0, 160);
    // Slot 0 is valid and slots 1 and 2 are not. No frame goes out even for slot 0, so all four
    // are encoded before the first is sent, and one message lists every slot that failed instead
    // of stopping at the first.
    stan.gPaliwa = Paliwa();
    stan.gPaliwa[1].EtaBonus = 25.6;
    stan.gPaliwa[2].HV = -3;
    const auto doZapisu = stan.gPaliwa;
    EXPECT_FALSE(ZapiszPaliwa());
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, 160), przed);
    EXPECT_EQ(stan.gPaliwa, doZapisu);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst,
              core::Tekst("TxtFuelRec_001") + QStringLiteral("\n#11: EtaBonus\n#12: HV"));
}

TEST_F(TransferPaliw, SlotKtoryNiePrzyjalZapisuNazwany)
{
    // Frame 3 (addresses 48..63) lies in slot #11; the CPU acknowledges it and keeps its old bytes.
    const QByteArray stare = QByteArray(160, '\x5A');
    analizator.cpu.zapisz(kBankPaliw, 0, stare);
    Usterka(RodzajUsterki::ZapisNieprzyjety, 5, kBankPaliw, 48);
    stan.gPaliwa = Paliwa();
    EXPECT_FALSE(ZapiszPaliwa());
    // All ten frames go out because the refused one was acknowledged like the rest. Only comparing
    // the read-back with what was sent reveals it.
    EXPECT_EQ(Ramki(5).size(), 10);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst,
              core::Tekst("TxtFuel_035") + QLatin1Char('\n') + core::Tekst("TxtFuelRec_002") + QStringLiteral(" #11"));
    const QByteArray nowe = Obszar(Paliwa());
    // Slot #11 covers addresses 40..79 and ends up mixed: 40..47 and 64..79 are new, 48..63 old.
    // Nothing is rolled back in the analyzer.
    EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, 160), nowe.left(48) + stare.mid(48, 16) + nowe.mid(64));
    EXPECT_EQ(stan.gPaliwa, Paliwa());
}

TEST_F(TransferPaliw, UtraconeLaczeWTrakcieZapisu)
{
    // Frame 7 (addresses 96..111, slot #12) gets no answer: frames 0..5 stay
    // written, #13 keeps its old bytes, one message names them.
    const QByteArray stare = QByteArray(160, '\x5A');
    analizator.cpu.zapisz(kBankPaliw, 0, stare);
    Usterka(RodzajUsterki::Cisza, 5, kBankPaliw, 96);
    stan.gPaliwa = Paliwa();
    EXPECT_FALSE(ZapiszPaliwa());
    EXPECT_TRUE(link::stan.gOffLine);
    // Six frames were acknowledged and the seventh got no answer. The transfer stops there, with
    // no read-back over the lost link.
    EXPECT_EQ(Ramki(5).size(), 7);
    EXPECT_TRUE(Ramki(3).isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const QString tekst = komunikaty.komunikaty[0].tekst;
    // The slots fall into three groups. #12 (80..119) was being written when the link went, its
    // first 16 bytes already new; #13 was not reached; #10 and #11 were written in full but not
    // confirmed by a read-back.
    EXPECT_TRUE(tekst.startsWith(core::Tekst("TxtFuel_035") + QLatin1Char('\n') + core::Tekst("TxtFuelRec_003")
                                 + QStringLiteral(" #12\n") + core::Tekst("TxtFuelRec_004") + QStringLiteral(" #13\n")
                                 + core::Tekst("TxtFuelRec_005") + QStringLiteral(" #10, #11")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002")));
    const QByteArray nowe = Obszar(Paliwa());
    EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, 160), nowe.left(96) + stare.mid(96));
}

TEST_F(TransferPaliw, OdczytZwrotnyBezOdpowiedzi)
{
    // Address 100 lies in the second read-back run, 96..159. The first run, 0..95, has confirmed
    // #10 and #11 whole but only 16 bytes of #12, so the message names #12 and #13.
    Usterka(RodzajUsterki::Cisza, 3, kBankPaliw, 100);
    stan.gPaliwa = Paliwa();
    EXPECT_FALSE(ZapiszPaliwa());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtFuel_035") + QLatin1Char('\n')
                                                          + core::Tekst("TxtFuelRec_005")
                                                          + QStringLiteral(" #12, #13")))
        << komunikaty.komunikaty[0].tekst.toStdString();
    // A failed read-back reports failure although the new fuels are all in the analyzer: false
    // does not mean that nothing was written.
    EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, 160), Obszar(Paliwa()));
}
