/*
 * Checks how the settings of an IR board are read cell by cell and decoded into the global record,
 * against a test board that logs each exchange. The older and the newer read take different cells
 * in a fixed order, and the same cell can mean different things to them. Reading comes first and
 * decoding after it, so a failed exchange leaves the record of the last good read as it was. The
 * log of exchanges shows both the order and the point where a read stopped.
 */
#include "ircal/irsettings.h"

#include "ircal_fixture.h"
#include "plyta_testowa.h"

#include "core/state.h"
#include "ircal/state.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vx::ircal;
using vx::test::PlytaTestowa;

namespace {

class NastawyIRTest : public vx::test::TestIrcal {
protected:
    // A board with settings in every cell both reads take.
    static PlytaTestowa Plyta()
    {
        PlytaTestowa p;
        p.wersja = WersjaModulu{21, 3};
        p.komorki = {
            {1, {33, 181, 0, 0}},           // 13 December 2026
            {14, {8, 0, 0xFF, 0xFF}},       // DeltaPPM 8
            {15, {10, 0, 0, 0}},            // Divider
            {16, {5, 0, 0x2C, 0x01}},       // Rounder 5, Rounder1 300
            {17, {100, 0, 0, 0}},           // CO2
            {18, {0x34, 0x12, 0, 0}},       // CH4 4660
            {19, {25, 0, 0, 0}},            // O2, shown as -25
            {60, {7, 0, 0, 0}},             // ZeroShift
            {61, {0x1E, 0xA7, 0xFF, 0xFF}}, // older: 10014; newer: lamp 30 Hz, width 167
            {62, {30, 167, 0x55, 0}},       // newer: 1001.4 hPa, locked
            {80, {0x0C, 0xFE, 0x7F, 0}},    // X2 of point 1: -500
            {256, {4, 9, 1, 2}},            // CO, %, DP 2
            {264, {0x2C, 0x01, 0, 0}},      // ZeroGas 300
            {4, {0xD2, 0x04, 0, 0}},        // DAC 1234
            {7, {11, 22, 0, 0}},
            {8, {0xE8, 0x03, 0x80, 0}},     // 1000
            {9, {0x18, 0xFC, 0x7F, 0}},     // -1000
        };
        for (int kanal = 0; kanal < kLiczbaKanalow; ++kanal)
            p.komorki[KomorkaCzasuUsredniania(kanal)] = {static_cast<quint8>(kanal + 1), 0, 0, 0};
        // Has to follow the loop, which fills the same cell: channel 0's averaging time shares
        // cell 268 with the calibration gas code in its second byte.
        p.komorki[268] = {1, 82, 0, 0}; // channel 0: 1 s; calibration gas code 82
        return p;
    }
};

TEST_F(NastawyIRTest, StarszaPlytaWypelniaRekordW22Wymianach)
{
    PlytaTestowa plyta = Plyta();
    ASSERT_TRUE(CzytajNastawyIR(Silnik::Okno, plyta));
    EXPECT_TRUE(vx::core::stan.gZajety); // the caller clears it
    EXPECT_TRUE(stan.nastawyOdczytane);
    // The identification is a step in the same list, marked by a constant that is no cell number.
    // It comes third, after cells 1 and 14.
    const std::vector<int> oczekiwane{1, 14, kKrokIdentyfikacji, 256, 60, 264, 15, 16, 17, 18, 19,
                                      268, 284, 300, 316, 332, 348, 364, 380, 396, 412, 61};
    EXPECT_EQ(plyta.wymiany, oczekiwane);

    const NastawyIR& n = stan.nastawy;
    EXPECT_EQ(n.gDataKalibracji, QDate(2026, 12, 13));
    EXPECT_EQ(n.gDeltaPPM, 8);
    EXPECT_EQ(n.gWersjaModuluGlowna, 21);
    EXPECT_EQ(n.gWersjaModuluPodrzedna, 3);
    EXPECT_EQ(n.gTypGazuIR, 4);
    EXPECT_EQ(n.gJednostkaIR, 1);
    EXPECT_EQ(n.gDP, 2);
    EXPECT_EQ(n.gZeroShift, 7);
    EXPECT_EQ(n.gZeroGas, 300);
    EXPECT_EQ(n.gDzielnik, 10);
    EXPECT_EQ(n.gRounder, 5);
    EXPECT_EQ(n.gRounder1, 300);
    EXPECT_EQ(n.gKorekcjaCO2, 100);
    EXPECT_EQ(n.gKorekcjaCH4, 4660);
    EXPECT_EQ(n.gKorekcjaO2, 25);
    EXPECT_EQ(n.gCzasyUsredniania, (std::array<quint8, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The older read takes cell 61 as a pressure offset by 32768. The newer one sees the lamp's
    // frequency and width in the same two bytes.
    EXPECT_FLOAT_EQ(n.CisnienieAtm, 10014);
    // The newer board's own fields are not the older read's business.
    EXPECT_EQ(n.gX2Odniesienia, 0);
    EXPECT_EQ(n.gNastawaDAC, 0);
}

TEST_F(NastawyIRTest, NowszaPlytaCzyta28KomorekIIdentyfikacje)
{
    PlytaTestowa plyta = Plyta();
    // A mark that neither the board nor a reset would give, so it shows whether the newer read
    // touches this field.
    stan.nastawy.CisnienieAtm = 5;
    ASSERT_TRUE(CzytajNastawyIR(Silnik::Modul, plyta));
    // 28 cells and one identification. Cell 268 is read twice, so there are 27 different cells.
    EXPECT_EQ(plyta.wymiany.size(), 29U);
    EXPECT_EQ(std::count(plyta.wymiany.begin(), plyta.wymiany.end(), 268), 2);

    const NastawyIR& n = stan.nastawy;
    EXPECT_EQ(n.gDeltaPPM, 8);
    EXPECT_EQ(n.gKorekcjaO2, 25);
    EXPECT_EQ(n.gX2Odniesienia, -500);
    EXPECT_EQ(n.gCisnienieAtm, 10014);
    EXPECT_EQ(n.gKorekcjaCisnieniaWl, 0x55);
    EXPECT_TRUE(n.gCisnienieZablokowane);
    EXPECT_EQ(n.gPotencjometr0, 11);
    EXPECT_EQ(n.gPotencjometr1, 22);
    EXPECT_EQ(n.gAmplituda0, 1000);
    EXPECT_EQ(n.gAmplituda1, -1000);
    EXPECT_EQ(n.gNastawaDAC, 1234);
    EXPECT_EQ(n.gCzestotliwoscLampy, 0x1E);
    EXPECT_EQ(n.gWypelnienieLampy, 0xA7);
    EXPECT_EQ(n.gKodGazuKalibracyjnego, 82);
    EXPECT_EQ(n.gCzasyUsredniania[0], 1);
    EXPECT_FLOAT_EQ(n.CisnienieAtm, 5); // the older form's value stays
}

TEST_F(NastawyIRTest, WymazanaPlytaDajeWartosci0xFF)
{
    // Erased cells are valid replies, so the read succeeds and the record takes the raw values.
    // The pressure becomes 65535 - 32768 = 32767.
    PlytaTestowa plyta; // answers, every cell erased, version 255.255
    ASSERT_TRUE(CzytajNastawyIR(Silnik::Okno, plyta));
    const NastawyIR& n = stan.nastawy;
    EXPECT_EQ(n.gDeltaPPM, 65535);
    EXPECT_EQ(n.gTypGazuIR, 255);
    EXPECT_EQ(n.gJednostkaIR, 255);
    EXPECT_EQ(n.gDP, 255);
    EXPECT_EQ(n.gDzielnik, 65535);
    EXPECT_EQ(n.gRounder1, 65535);
    EXPECT_EQ(n.gKorekcjaO2, 65535);
    EXPECT_EQ(n.gCzasyUsredniania[9], 255);
    EXPECT_FLOAT_EQ(n.CisnienieAtm, 32767);
    EXPECT_EQ(n.gDataKalibracji, QDate(2079, 6, 4));
    EXPECT_EQ(n.gWersjaModuluGlowna, 255);
}

TEST_F(NastawyIRTest, NieudanyOdczytKonczyOdczytIZostawiaRekord)
{
    struct Przypadek {
        Silnik silnik;
        int komorka; // kKrokIdentyfikacji: the identification fails
        // The number of exchanges up to and including the failed one, so a read that went on after
        // a failure would give a higher count. Cell 61 is the last step of the older read and the
        // last but one of the newer.
        size_t wymian;
    };
    const Przypadek przypadki[] = {
        {Silnik::Okno, 1, 1},
        {Silnik::Okno, kKrokIdentyfikacji, 3},
        {Silnik::Okno, 61, 22},
        {Silnik::Modul, 80, 12},
        {Silnik::Modul, 61, 28},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komorka);
        // Clears the success flag and the record left by the previous case.
        vx::ircal::Resetuj();
        PlytaTestowa dobra = Plyta();
        ASSERT_TRUE(CzytajNastawyIR(p.silnik, dobra));
        // A good read fills the record first. The second board would deliver erased values, so a
        // record overwritten even in part would differ from this copy.
        const NastawyIR przed = stan.nastawy;

        PlytaTestowa plyta; // a different, erased board that stops answering
        if (p.komorka == kKrokIdentyfikacji)
            plyta.wersja.reset();
        else
            plyta.nieodpowiada.insert(p.komorka);
        EXPECT_FALSE(CzytajNastawyIR(p.silnik, plyta));
        EXPECT_EQ(plyta.wymiany.size(), p.wymian);
        // The flag drops although the old values stay, so it is the flag and not the record that
        // tells whether the last read succeeded.
        EXPECT_FALSE(stan.nastawyOdczytane);
        EXPECT_EQ(stan.nastawy, przed);
    }
}

TEST(DekodowanieNastawIR, BrakKomorkiLubWersjiToBrakRekordu)
{
    OdczytNastawIR odczyt;
    odczyt.wersja = WersjaModulu{1, 0};
    // Fills just the cells the older read asks for. The identification step is left out because
    // its result is kept apart in the version.
    for (int k : SekwencjaNastawIR(Silnik::Okno))
        if (k != kKrokIdentyfikacji)
            odczyt.komorki[k] = {0, 0, 0, 0};
    ASSERT_TRUE(DekodujNastawyIR(Silnik::Okno, odczyt, {}).has_value());
    // The newer board needs cells the older read does not take.
    EXPECT_FALSE(DekodujNastawyIR(Silnik::Modul, odczyt, {}).has_value());
    // The cells are still complete here, so the missing version alone must prevent a record.
    odczyt.wersja.reset();
    EXPECT_FALSE(DekodujNastawyIR(Silnik::Okno, odczyt, {}).has_value());
}

} // namespace
