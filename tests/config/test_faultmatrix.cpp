// Every simulator fault, once and persistent, on the first, a middle and the
// last byte of a CPU write (on the write itself and on its read-back), for a
// settings write through bank 3 and for the fuel write into bank 10: a write
// reported as verified always left the analyzer holding what was written, and
// a failure always says so.

#include "config/banks.h"
#include "config/cpumemory.h"
#include "config/fuels.h"
#include "config/state.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::config;
using sim::RodzajUsterki;

namespace {

// Runs real writes against a simulated CPU with one fault armed, and compares the reported result
// with the memory the simulator really holds. Each combination first goes through Przygotuj, which
// rebuilds the analyzer and arms the fault from a table row, then performs the write. Memory is
// read directly from the simulator, so the verdict does not depend on the disturbed link. Most
// faults may end either way, provided that the report is true.
struct Rodzaj {
    RodzajUsterki rodzaj;
    int bajty;
    // Non-zero only for the late and piecewise rows, where 40 and 20 both exceed the reply limit.
    int ms;
    const char* nazwa;
};

// Late and piecewise replies well past the 15 ms reply limit of these ticks.
const Rodzaj kRodzaje[] = {
    {RodzajUsterki::Cisza, 3, 0, "silence"},
    {RodzajUsterki::NiepelnaOdpowiedz, 0, 0, "partial"},
    {RodzajUsterki::NadmiarowyBajt, 3, 0, "extraByte"},
    {RodzajUsterki::ZleEcho, 3, 0, "wrongEcho"},
    {RodzajUsterki::ZapisNieprzyjety, 3, 0, "writeNotTaken"},
    {RodzajUsterki::Opoznienie, 3, 40, "late"},
    {RodzajUsterki::WKawalkach, 8, 20, "pieces"},
};

} // namespace

class MacierzUsterekCPU : public test::TestKonfiguracji {
protected:
    // Must run before anything else in a pass. The faults live inside the analyzer, so it is
    // replaced first and the new fault armed afterwards; the offline flag and the messages are
    // cleared so that an earlier failure cannot leak in. A count of 1 makes the fault strike once,
    // -1 keeps it on.
    void Przygotuj(const Rodzaj& r, bool raz, int bank, int adres)
    {
        analizator = sim::Analizator{};
        link::stan.gOffLine = false;
        komunikaty.komunikaty.clear();
        Usterka(r.rodzaj, -1, bank, adres, raz ? 1 : -1);
        // Relies on Usterka having just appended its entry, so nothing may add another fault in
        // between.
        analizator.cpu.usterki.back().bajty = r.bajty;
        analizator.cpu.usterki.back().ms = r.ms;
    }
};

TEST_F(MacierzUsterekCPU, ZapisNastawBezFalszywegoSukcesu)
{
    QList<BajtCPU> bajty;
    // Eight bytes, A to H, at consecutive addresses and all under one name, so whichever byte
    // fails the message must name the same field.
    for (int i = 0; i < 8; ++i)
        bajty.append({0x196 + i, quint8('A' + i), QStringLiteral("Serial number")});
    for (const Rodzaj& r : kRodzaje)
        for (const bool raz : {true, false})
            for (const int i : {0, 4, 7})
                for (const int bank : {kBankZapisuNastaw, kBankNastaw}) { // the write, or its read-back
                    Przygotuj(r, raz, bank, bajty[i].adres);
                    const WynikZapisuCPU w = ZapiszPamiecCPU(kBankZapisuNastaw, bajty);
                    const QByteArray ma = analizator.cpu.czytaj(kBankNastaw, 0x196, 8);
                    const std::string gdzie = std::string(r.nazwa) + (raz ? " once" : " persistent") + " byte "
                                              + std::to_string(i) + " bank " + std::to_string(bank);
                    if (w.zweryfikowany()) {
                        EXPECT_EQ(ma, QByteArray("ABCDEFGH")) << gdzie;
                    } else {
                        EXPECT_TRUE(TekstNieudanegoZapisuCPU(w).contains(QStringLiteral("Serial number"))) << gdzie;
                    }
                    // The transport counted its troubles instead of showing boxes.
                    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << gdzie;
                    // A refused write must be reported even when it happens only once. With the
                    // fault on the read-back bank this is not demanded.
                    if (r.rodzaj == RodzajUsterki::ZapisNieprzyjety && bank == kBankZapisuNastaw) {
                        EXPECT_FALSE(w.zweryfikowany()) << gdzie;
                    }
                }
}

TEST_F(MacierzUsterekCPU, ZapisPaliwBezFalszywegoSukcesu)
{
    for (const Rodzaj& r : kRodzaje)
        for (const bool raz : {true, false})
            for (const int adres : {0, 85, 159}) {
                Przygotuj(r, raz, kBankPaliw, adres);
                // Comes after Przygotuj, which would discard it. The non-zero fill keeps a byte
                // that was never written from passing as an expected zero.
                analizator.cpu.zapisz(kBankPaliw, 0, QByteArray(kDlugoscObszaruPaliw, '\x5A'));
                for (int s = 0; s < kLiczbaPaliw; ++s) {
                    stan.gPaliwa[s].Name = NazwaPaliwa20(QStringLiteral("Fuel %1").arg(s));
                    stan.gPaliwa[s].HV = 10 + s;
                    stan.gPaliwa[s].FuelNo = quint8(20 + s);
                }
                // Encoded before the write, so the expectation cannot be affected by anything
                // ZapiszPaliwa does to the fuel table.
                QByteArray oczekiwany;
                for (const PaliwoUzytkownika& p : stan.gPaliwa)
                    oczekiwany += KodujRekordPaliwa(p).bajty;
                const bool udany = ZapiszPaliwa();
                const std::string gdzie =
                    std::string(r.nazwa) + (raz ? " once" : " persistent") + " address " + std::to_string(adres);
                QByteArray ma = analizator.cpu.czytaj(kBankPaliw, 0, kDlugoscObszaruPaliw);
                if (udany) {
                    // The last byte of each record is left out of the comparison: it is zeroed
                    // here to match the zero in the encoded record.
                    for (int s = 0; s < kLiczbaPaliw; ++s)
                        ma[s * kDlugoscRekorduPaliwa + kDlugoscRekorduPaliwa - 1] = '\0';
                    EXPECT_EQ(ma.toHex(' '), oczekiwany.toHex(' ')) << gdzie;
                    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << gdzie;
                } else {
                    // Unlike the settings write, a failed fuel write shows its own message, and
                    // exactly one. ASSERT protects the index 0 below.
                    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << gdzie;
                    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtFuel_035"))) << gdzie;
                    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QLatin1Char('#'))) << gdzie;
                }
                // Here silence must fail as well, even if it strikes only once.
                if (r.rodzaj == RodzajUsterki::ZapisNieprzyjety || r.rodzaj == RodzajUsterki::Cisza) {
                    EXPECT_FALSE(udany) << gdzie;
                }
            }
}
