// The analog outputs without a window: record codec and scaling, calibration
// words and range bytes, source lists by availability, test frames, the read
// and the verified save against the simulated analyzer, and the write road
// under every simulator fault.

#include "../common/macierz_usterek.h"
#include "config/anaout.h"
#include "config/banks.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::config;
using sim::RodzajUsterki;

namespace {

// This address selects the board through Zaznacz and shows up as the second byte of the routed
// module frames, as in 0A 09 0A ...
constexpr int kAdresPlyty = 9;

// Strips a source list down to its codes, so that one comparison checks both the content and the
// order of the list.
QList<int> Kody(const QList<PozycjaZrodla>& lista)
{
    QList<int> kody;
    for (const auto& p : lista)
        kody.append(p.kod);
    return kody;
}

// Builds an availability table from quantity indexes. The empty braces start the flags at false,
// so whatever is not listed counts as not measured. The indexes are not range-checked here and
// must fit the table.
DostepneWielkosci Dostepne(std::initializer_list<int> q)
{
    DostepneWielkosci d{};
    for (int i : q)
        d[static_cast<std::size_t>(i)] = true;
    return d;
}

// 39..61 without T1, T2, Hum and PumpFlow: every list ends with them.
QList<int> Pozostale() { return {39, 40, 41, 42, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 56, 58, 59, 60, 61}; }

} // namespace

TEST(AnaOutKodek, SkalowanieGranic)
{
    // The expected number is the stored word, which is the scaled limit plus 32768. SkalujGranice
    // returns the limit without that offset, so the check below adds it before comparing.
    struct P {
        double wartosc;
        int dziesietne;
        std::optional<int> zapisana; // stored value, or refused
    };
    // The limit is multiplied by the scale factor, rounded and then range-checked: 12.25 with 2
    // decimals gives 1225, stored as 33993. Halves go to the even neighbour: 0.5 becomes 0, 1.5
    // becomes 2 and 0.25 x 10 = 2.5 becomes 2. The scaled value must stay within -32768..32767, so
    // 4000 with 1 decimal (40000) is refused although 4000 itself would fit.
    const P przypadki[] = {
        {-5, 1, 32718},      {12.25, 2, 33993},  {4000, 1, std::nullopt}, {0.5, 0, 32768},
        {1.5, 0, 32770},     {-32768, 0, 0},     {-32769, 0, std::nullopt}, {32767, 0, 65535},
        {32768, 0, std::nullopt}, {7, 3, 32775}, {0.25, 1, 32770},        {-327.68, 2, 0},
    };
    for (const P& p : przypadki) {
        const std::optional<int> w = SkalujGranice(p.wartosc, p.dziesietne);
        // Refusal has to agree on both sides first; otherwise the dereference of the expected
        // value below could hit an empty optional.
        ASSERT_EQ(w.has_value(), p.zapisana.has_value()) << p.wartosc << " / " << p.dziesietne;
        if (w) {
            EXPECT_EQ(*w + 32768, *p.zapisana) << p.wartosc << " / " << p.dziesietne;
        }
    }
    EXPECT_EQ(CzynnikSkali(0), 1);
    EXPECT_EQ(CzynnikSkali(1), 10);
    EXPECT_EQ(CzynnikSkali(2), 100);
    // Three decimals are not scaled by 1000 but taken as they are, which is why 7 with 3 decimals
    // is stored as 32775 in the table above.
    EXPECT_EQ(CzynnikSkali(3), 1);
    // The way back starts from the scaled value without the 32768 offset and keeps the trailing
    // zero, so the text shows as many decimals as the source has.
    EXPECT_EQ(TekstGranicy(-50, 1), QStringLiteral("-5.0"));
    EXPECT_EQ(TekstGranicy(1225, 2), QStringLiteral("12.25"));
    EXPECT_EQ(TekstGranicy(-32768, 1), QStringLiteral("-3276.8"));
    EXPECT_EQ(TekstGranicy(7, 0), QStringLiteral("7"));
}

TEST(AnaOutKodek, RekordIOpcje)
{
    // Source with 1 decimal, Min -5: bytes 0xCE, 0x7F.
    KanalWyjscia k;
    k.zrodlo = 0;
    // The purge choice goes to the high four bits and the error choice to the low four, so 3 and 1
    // make 0x31.
    k.opcje = OpcjeWyjscia(3, 1);
    k.min = *SkalujGranice(-5, 1);
    k.max = *SkalujGranice(21, 1);
    // Record layout: source, options, Min, Max, with both limits low byte first and offset by
    // 32768. Max 21 with 1 decimal is 210, stored as 32978 = 0x80D2, hence 0xD2, 0x80.
    const auto b = KodujRekordWyjscia(k);
    EXPECT_EQ((std::array<quint8, 6>{0, 0x31, 0xCE, 0x7F, 0xD2, 0x80}), b);
    KanalWyjscia z;
    z.kalDolne = 7;
    DekodujRekordWyjscia(QByteArray(reinterpret_cast<const char*>(b.data()), 6), z);
    // Decoding takes the offset off again but leaves the limits scaled: the result is -50, not -5,
    // and needs the source's decimals before it can be shown.
    EXPECT_EQ(z.min, -50);
    EXPECT_EQ(z.max, 210);
    EXPECT_EQ(z.opcje, 0x31);
    EXPECT_EQ(z.kalDolne, 7); // the record leaves the board's fields alone
    EXPECT_EQ(WyborPlukania(0x31), 3);
    EXPECT_EQ(WyborBledu(0x31), 1);
    EXPECT_EQ(WyborPlukania(0x50), 0); // purge choice 5 reads as the first
    EXPECT_EQ(WyborBledu(0x50), 0);
}

TEST(AnaOutKodek, SlowaKalibracjiIZakresy)
{
    // The text is rounded first and range-checked afterwards, with halves going to the even
    // number: 12.5 gives 12 and 13.5 gives 14. That is why 65535.4 still fits as 65535 while
    // 65535.5 rounds to 65536 and is refused.
    const std::pair<const char*, std::optional<int>> przypadki[] = {
        {"12.5", 12}, {"13.5", 14}, {"65535", 65535}, {"0", 0}, {"65536", std::nullopt},
        {"-1", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"65535.4", 65535}, {"65535.5", std::nullopt},
    };
    for (const auto& [tekst, slowo] : przypadki) {
        const auto w = SlowoKalibracji(QString::fromLatin1(tekst));
        ASSERT_EQ(w.has_value(), slowo.has_value()) << tekst;
        if (w) {
            EXPECT_EQ(*w, *slowo) << tekst;
        }
    }
    // One cell carries both calibration words of a channel, the lower point first, each with its
    // low byte first.
    EXPECT_EQ((std::array<quint8, 4>{0xFF, 0xFF, 0x34, 0x12}), BajtyKalibracji(65535, 0x1234));
    // The calibration cell is the channel number plus 6, so the 16 channels fill cells 6..21
    // without a gap.
    EXPECT_EQ(KomorkaKalibracji(0), 6);
    EXPECT_EQ(KomorkaKalibracji(7), 13);
    EXPECT_EQ(KomorkaKalibracji(8), 14);
    EXPECT_EQ(KomorkaKalibracji(15), 21);
    // A range cell holds one byte for each of four neighbouring channels, 1 meaning narrow. Group
    // 3 covers channels 12..15, so channel 13 lands in its second byte.
    std::array<bool, kLiczbaWyjsc> waskie{};
    waskie[1] = waskie[3] = waskie[13] = true;
    EXPECT_EQ((std::array<quint8, 4>{0, 1, 0, 1}), BajtyZakresow(waskie, 0));
    EXPECT_EQ((std::array<quint8, 4>{0, 1, 0, 0}), BajtyZakresow(waskie, 3));
}

TEST(AnaOutListy, KolejnoscIRegulyCO2INOx)
{
    struct P {
        const char* opis;
        DostepneWielkosci dostepne;
        bool ppmr;
        QList<int> kody; // after -OFF- and --?--, before 39..61
    };
    // Quantities 3..12 come back at code + 12 and code + 24: NO is 4, then 16 and 28. Codes 0..2
    // have no such variants. NOx (6) is offered as soon as NO or NO2 is measured, and CO2 (1)
    // appears with O2 and NO even when it is not measured itself.
    const P przypadki[] = {
        // CO2 offered after CH4 when O2 and NO are measured; NOx with NO.
        {"O2 NO", Dostepne({0, 4}), false, {0, 1, 4, 6, 16, 18, 28, 30}},
        {"O2 CO2 NO", Dostepne({0, 1, 4}), false, {0, 1, 4, 6, 16, 18, 28, 30}},
        {"O2 CH4 CO", Dostepne({0, 2, 3}), false, {0, 2, 3, 15, 27}},
        {"NO2 alone", Dostepne({5}), true, {5, 6, 17, 18, 29, 30}},
        {"nothing", Dostepne({}), false, {}},
        {"all", Dostepne({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32, 33,
          34, 35, 36}},
    };
    for (const P& p : przypadki) {
        const QList<PozycjaZrodla> lista = ListaZrodel(p.dostepne, p.ppmr);
        const QList<int> oczekiwane = QList<int>{255, 64} + p.kody + Pozostale();
        EXPECT_EQ(Kody(lista), oczekiwane) << p.opis;
        // Stops the test before the fixed positions are indexed, should the list come back too
        // short.
        ASSERT_GE(lista.size(), 2);
        EXPECT_EQ(lista[0].tekst, QStringLiteral("-OFF-"));
        EXPECT_EQ(lista[1].tekst, QStringLiteral("--?--"));
        for (const auto& poz : lista) {
            // Codes 27..38 are the ones whose text depends on the ppmr flag; the flag picks the
            // ending and leaves the code alone.
            if (poz.kod >= 27 && poz.kod <= 38) {
                EXPECT_TRUE(poz.tekst.endsWith(p.ppmr ? QStringLiteral("ppmr") : QStringLiteral("rel")))
                    << poz.tekst.toStdString();
            }
        }
    }
    // Positions count the two fixed entries: the codes are 255, 64, 0, 1, 4, 6, 16, 18, 28, 30, so
    // index 3 is CO2, index 6 is code 16 and index 9 is code 30.
    const QList<PozycjaZrodla> lista = ListaZrodel(Dostepne({0, 4}), false);
    EXPECT_EQ(lista[3].tekst, QStringLiteral("CO2"));
    EXPECT_EQ(lista[6].tekst, QStringLiteral("NOm"));
    EXPECT_EQ(lista[9].tekst, QStringLiteral("NOxrel"));
    EXPECT_EQ(ListaZrodel(Dostepne({0, 4}), true)[9].tekst, QStringLiteral("NOxppmr"));
}

TEST(AnaOutListy, KodWyswietlaniaIWybor)
{
    // Codes up to 61 and the off code 255 pass unchanged, even 13 and 57, which no list offers.
    // The values tried between 62 and 200 fall back to 64, the unknown entry.
    const std::pair<int, int> kody[] = {{255, 255}, {0, 0}, {13, 13}, {57, 57}, {58, 58},
                                        {61, 61},   {62, 64}, {63, 64}, {64, 64}, {200, 64}};
    for (const auto& [zrodlo, kod] : kody)
        EXPECT_EQ(KodWyswietlania(zrodlo), kod) << zrodlo;
    const QList<PozycjaZrodla> lista = ListaZrodel(Dostepne({0, 4}), false);
    // The result is a position in the list, not a code. A source that the list does not hold
    // selects position 1, so the window shows --?-- instead of a wrong source.
    EXPECT_EQ(WybranaPozycja(lista, 255), 0);
    EXPECT_EQ(WybranaPozycja(lista, 64), 1);
    EXPECT_EQ(WybranaPozycja(lista, 13), 1); // TOX1 is never offered
    EXPECT_EQ(lista[WybranaPozycja(lista, 59)].tekst, QStringLiteral("I2"));
    EXPECT_EQ(lista[WybranaPozycja(lista, 4)].tekst, QStringLiteral("NO"));
    // The text lookup works without a list, so a source that cannot be picked can still be named.
    EXPECT_EQ(TekstKoduWyswietlania(13, false), QStringLiteral("TOX1"));
    EXPECT_EQ(TekstKoduWyswietlania(64, false), QStringLiteral("--?--"));
    EXPECT_EQ(TekstKoduWyswietlania(255, false), QStringLiteral("-OFF-"));
}

TEST(AnaOutTest, ParametryRozkazu10)
{
    // Parameters are the channel, a 1 for an active test, then the value plus 32768 with its low
    // byte first: 300 becomes 33068 = 0x812C, sent as 0x2C, 0x81. The last two bytes stay zero.
    EXPECT_EQ(ParametryTestu(9, 300), (std::array<int, 6>{9, 1, 0x2C, 0x81, 0, 0}));
    EXPECT_EQ(ParametryTestu(0, 32767), (std::array<int, 6>{0, 1, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(ParametryTestu(15, 0), (std::array<int, 6>{15, 1, 0, 0x80, 0, 0}));
    // Test values run from 0 to 32767 and channels from 0 to 15. Outside of that no parameters are
    // returned, so there is nothing to send.
    EXPECT_FALSE(ParametryTestu(0, 32768));
    EXPECT_FALSE(ParametryTestu(0, -1));
    EXPECT_FALSE(ParametryTestu(16, 0));
    // Releasing names no channel: all six bytes are zero, and the zero in second place is what
    // sets it apart from a test on channel 0.
    EXPECT_EQ(ParametryZwolnienia(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
}

// Runs the analog output code against a simulated analyzer loaded from a resource file, with the
// board at address 9 selected. The helpers turn the frames taken into cell numbers and the data
// read into the texts a user would have in the window.
class AnaOutSymulator : public test::TestKonfiguracji {
protected:
    // The base comes first because it resets the configuration state; the analyzer is loaded and
    // the board selected on top of that.
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        Wczytaj(QStringLiteral("simulator.json"));
    }
    // Swaps in a new analyzer, which also drops faults planted in the old one, so tests may call
    // it again between cases. A failed ASSERT leaves this function only and does not stop the
    // calling test.
    void Wczytaj(const QString& plik)
    {
        analizator = sim::Analizator{};
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/") + plik, analizator, &blad))
            << blad.toStdString();
        Zaznacz(kAdresPlyty);
    }
    // Looks the board up on each call, so it stays right after Wczytaj has replaced the analyzer.
    // The pointer is not checked: a module has to stand at address 9.
    sim::Modul& plyta() { return *analizator.modul(kAdresPlyty); }
    // Cells of the module orders taken, with the module's order code.
    QList<int> Komorki(int kod) const
    {
        QList<int> k;
        // A routed module frame has nine bytes: 0x0A, the address, the module's order, then six
        // parameters that start with the cell number, low byte first. Direct frames carry no
        // address and are shorter, so they are not counted.
        for (const QByteArray& r : RamkiAnalizatora())
            if (r.size() == 9 && quint8(r[0]) == 0x0A && quint8(r[2]) == kod)
                k.append(quint8(r[3]) | (quint8(r[4]) << 8));
        return k;
    }
    // Makes the input of a save that changes nothing, so that a test alters just the boxes it is
    // about.
    std::array<WejscieKanalu, kLiczbaWyjsc> WejscieZDanych(const DaneAnaOut& d)
    {
        std::array<WejscieKanalu, kLiczbaWyjsc> w;
        for (int n = 0; n < kLiczbaWyjsc; ++n) {
            const KanalWyjscia& k = d.kanaly[static_cast<std::size_t>(n)];
            // Limits are held scaled, so their text depends on the decimals of the channel's
            // source: 210 with 1 decimal has to become 21.0, or the save would scale it a second
            // time.
            const int dz = DziesietneZrodla(d, k.zrodlo);
            w[static_cast<std::size_t>(n)] = {QString::number(k.kalDolne), QString::number(k.kalGorne),
                                              TekstGranicy(k.min, dz), TekstGranicy(k.max, dz), k.zakres != 0,
                                              WyborPlukania(k.opcje), WyborBledu(k.opcje)};
        }
        return w;
    }
};

TEST_F(AnaOutSymulator, OdczytWKolejnosciIWartosci)
{
    DaneAnaOut d;
    ASSERT_TRUE(CzytajAnaOut(d));
    // Cells are read with channels 8..15 first (14..21), then channels 0..7 (6..13), and the four
    // range cells last.
    QList<int> komorki;
    for (int c = 14; c <= 21; ++c)
        komorki.append(c);
    for (int c = 6; c <= 13; ++c)
        komorki.append(c);
    komorki += QList<int>{22, 23, 24, 25};
    EXPECT_EQ(Komorki(17), komorki);
    // The records, the 55 descriptors, and the last one asked once more:
    // they are confirmed together before any is shown. A descriptor whose
    // answer repeats the one before it is asked twice.
    const QList<QByteArray> wszystkie = Ramki(3);
    ASSERT_GE(wszystkie.size(), 2);
    EXPECT_EQ(wszystkie.last(), wszystkie.at(wszystkie.size() - 2));
    // Repeated reads depend on what the answers happen to hold, so they are folded before
    // counting. What remains is one read of the records and one for each of the 55 descriptors.
    const QList<QByteArray> odczyty = test::ZwinPowtorzenia(wszystkie);
    ASSERT_EQ(odczyty.size(), 1 + 55);
    // The frame carries bank 18 as 0x12 and the address 0x0250 with its low byte first.
    EXPECT_EQ(odczyty[0], QByteArray::fromHex("0312065002"));
    EXPECT_EQ(odczyty[1], QByteArray::fromHex("0300010014"));
    EXPECT_EQ(odczyty[55], QByteArray::fromHex("030001C01A")); // 0x1400 + 32 x 54
    EXPECT_EQ(d.kanaly[0].zrodlo, 0);
    EXPECT_EQ(d.kanaly[0].max, 210);
    EXPECT_EQ(d.kanaly[1].opcje, 0x11);
    EXPECT_EQ(d.kanaly[2].zrodlo, 255);
    EXPECT_EQ(d.kanaly[3].zrodlo, 59);
    EXPECT_EQ(d.kanaly[5].min, -1000);
    EXPECT_EQ(d.kanaly[0].kalDolne, 800);
    EXPECT_EQ(d.kanaly[0].kalGorne, 4000);
    EXPECT_EQ(d.kanaly[15].kalGorne, 3270 + 77);
    EXPECT_EQ(d.kanaly[3].zakres, 2); // as read; counts as narrow
    EXPECT_EQ(d.kanaly[2].zakres, 0);
    EXPECT_EQ(d.dziesietne[0], 1);
    EXPECT_EQ(d.dziesietne[3], 0);
    EXPECT_EQ(d.dziesietne[45], 2);
    EXPECT_EQ(d.jednostki[3], QStringLiteral("9"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(AnaOutSymulator, KazdaNieudanaWymianaKonczyOdczyt)
{
    // A case puts its fault either on a board cell or on a CPU memory read; -1 marks the half that
    // is not used.
    struct P {
        const char* opis;
        bool modul;
        int komorka;
        int bank, adres;
    };
    // The last descriptor's time-out fails the read as well.
    const P przypadki[] = {{"first cell", true, 14, -1, -1},     {"last cell", true, 25, -1, -1},
                           {"records", false, -1, 18, 0x250},    {"first descriptor", false, -1, 0, 0x1400},
                           {"last descriptor", false, -1, 0, 0x1400 + 32 * 54}};
    for (const P& p : przypadki) {
        // A new analyzer and a cleared off-line flag keep the failure of one case from deciding
        // the next.
        Wczytaj(QStringLiteral("simulator.json"));
        link::stan.gOffLine = false;
        if (p.modul) {
            sim::Usterka u;
            u.komorka = p.komorka;
            plyta().usterki.push_back(u);
        } else {
            Usterka(RodzajUsterki::Cisza, 3, p.bank, p.adres);
        }
        DaneAnaOut d;
        // Marker values that the read would overwrite if it stored anything. They show afterwards
        // which parts of the data were left untouched.
        d.kanaly[0].zrodlo = 77;
        d.dziesietne[54] = 9;
        EXPECT_FALSE(CzytajAnaOut(d)) << p.opis;
        // Checked only where the failure comes before or at the records. In the descriptor cases
        // the records were already read, so the source may have changed by then.
        if (p.modul || p.bank == 18) {
            EXPECT_EQ(d.kanaly[0].zrodlo, 77) << p.opis; // no value from a failed reply
        }
        // The last descriptor is either not reached or the one that fails in these cases, so its
        // entry keeps the marker throughout.
        EXPECT_EQ(d.dziesietne[54], 9) << p.opis;
    }
}

TEST_F(AnaOutSymulator, DostepnoscZBanku31LubCichoZBanku0)
{
    const auto d = CzytajDostepnosc();
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, Dostepne({0, 3, 4, 7}));
    // Asked once more: the table is final only once the bytes after it agree.
    EXPECT_EQ(Ramki(3), (QList<QByteArray>{QByteArray::fromHex("031F010000"), QByteArray::fromHex("031F010000")}));

    Wczytaj(QStringLiteral("simulator-nobank31.json"));
    // Clears the frames taken so far, so the list below holds just this one availability read.
    analizator.wyczyscHistorie();
    const auto z = CzytajDostepnosc();
    ASSERT_TRUE(z);
    EXPECT_EQ(*z, Dostepne({0, 1, 3, 5}));
    // Bank 0 is asked again: its first reply is not proven while bank 31's
    // answer may still come; then once more to confirm it.
    EXPECT_EQ(Ramki(3), (QList<QByteArray>{QByteArray::fromHex("031F010000"), QByteArray::fromHex("030001CE13"),
                                           QByteArray::fromHex("030001CE13"), QByteArray::fromHex("030001CE13")}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // the missing bank is expected
    EXPECT_FALSE(link::stan.gOffLine);

    // With bank 0 silent as well there is no source left, and the result is empty rather than a
    // table of unavailable quantities.
    Usterka(RodzajUsterki::Cisza, 3, 0, 0x13CE);
    EXPECT_FALSE(CzytajDostepnosc());
}

TEST_F(AnaOutSymulator, ZapisWKolejnosciIZweryfikowany)
{
    DaneAnaOut d;
    ASSERT_TRUE(CzytajAnaOut(d));
    auto w = WejscieZDanych(d);
    // Half a unit rounds to the even number, so 812 = 0x032C is what cell 6 must hold at the end.
    w[0].kalDolne = QStringLiteral("812.5");
    w[9].kalGorne = QStringLiteral("3333");
    w[2].waski = true;
    w[3].waski = false;
    w[1].max = QStringLiteral("2500");
    w[0].min = QStringLiteral("-5");
    w[4].plukanie = 2;
    w[4].blad = 1;
    // The source is changed in the data and not in the input: the input has only texts, the range
    // and the two choices, and the plan takes the source from the data.
    d.kanaly[6].zrodlo = 64;
    // Planning checks and converts the boxes without sending anything. The result is either a
    // complete plan or the first bad box.
    const auto plan = PrzygotujZapisAnaOut(d, w);
    ASSERT_TRUE(std::holds_alternative<PlanZapisuAnaOut>(plan));
    // Forgets the frames of the read above, so what is counted from here on belongs to the save.
    analizator.wyczyscHistorie();
    const WynikZapisuAnaOut wynik = WyslijAnaOut(std::get<PlanZapisuAnaOut>(plan));
    EXPECT_TRUE(wynik.zweryfikowany()) << TekstNieudanegoZapisuAnaOut(wynik).toStdString();

    // The save writes the range cells first and then the calibration, channels 8..15 before 0..7.
    // This differs from the read, where the ranges come last.
    QList<int> komorki = {22, 23, 24, 25};
    for (int c = 14; c <= 21; ++c)
        komorki.append(c);
    for (int c = 6; c <= 13; ++c)
        komorki.append(c);
    EXPECT_EQ(Komorki(19), komorki);
    EXPECT_TRUE(Komorki(0).isEmpty()); // no empty order to the board
    // Order 7 before each of the 96 record bytes, in address order, after the cells.
    QList<QByteArray> cpu;
    for (const QByteArray& r : RamkiAnalizatora())
        if (quint8(r[0]) == 4 || quint8(r[0]) == 7)
            cpu.append(r);
    // 16 records of 6 bytes make 96 bytes, each sent as a pair of frames: 192 in total.
    ASSERT_EQ(cpu.size(), 192);
    for (int k = 0; k < 96; ++k) {
        EXPECT_EQ(quint8(cpu[2 * k][0]), 7);
        // Each write names bank 18 and its own address, low byte first, running from 0x250 to
        // 0x2AF. The data byte is left out here and checked in memory below.
        EXPECT_EQ(cpu[2 * k + 1].left(4), QByteArray::fromHex("0412") + char((0x250 + k) & 0xFF) + char((0x250 + k) >> 8));
    }
    // Held afterwards.
    EXPECT_EQ(plyta().komorka(22), (sim::KomorkaEE{1, 1, 1, 0}));
    EXPECT_EQ(plyta().komorka(6), (sim::KomorkaEE{0x2C, 3, 0xA0, 0x0F})); // 812
    // Channel 9 lives in cell 15, and its upper calibration point is the high half of the cell's
    // value.
    EXPECT_EQ(plyta().wartoscKomorki(15) >> 16, 3333u);
    const QByteArray r = analizator.cpu.czytaj(18, 0x250, 96);
    EXPECT_EQ(r.mid(0, 6), QByteArray::fromHex("0000CE7FD280"));
    EXPECT_EQ(r.mid(6, 6), QByteArray::fromHex("03110080C489")); // Max 2500
    // Records are 6 bytes long, so channel 4 starts at 24 and its options follow one byte later:
    // purge 2 and error 1 give 0x21.
    EXPECT_EQ(quint8(r[24 + 1]), 0x21);
    EXPECT_EQ(quint8(r[18]), 59);  // I2 survives
    EXPECT_EQ(quint8(r[36]), 64);
}

TEST_F(AnaOutSymulator, NieprawidlowePoleNieWysylaNic)
{
    DaneAnaOut d;
    ASSERT_TRUE(CzytajAnaOut(d));
    struct P {
        int kanal;
        PoleWyjscia pole;
        const char* tekst;
    };
    // Min 4000 of a 1-decimal source leaves 0..65535 once scaled.
    const P przypadki[] = {{8, PoleWyjscia::KalDolne, "x"},   {15, PoleWyjscia::KalGorne, "65536"},
                           {0, PoleWyjscia::KalDolne, "-1"},  {5, PoleWyjscia::Min, "abc"},
                           {0, PoleWyjscia::Min, "4000"},     {15, PoleWyjscia::Max, "32768"}};
    // Each case starts from valid texts again, so the box under test and the one spoiled on
    // channel 15 are the only bad ones.
    for (const P& p : przypadki) {
        auto w = WejscieZDanych(d);
        auto& k = w[static_cast<std::size_t>(p.kanal)];
        const QString t = QString::fromLatin1(p.tekst);
        (p.pole == PoleWyjscia::KalDolne ? k.kalDolne
         : p.pole == PoleWyjscia::KalGorne ? k.kalGorne
         : p.pole == PoleWyjscia::Min      ? k.min
                                           : k.max) = t;
        // An earlier bad box wins: a later one is not looked at.
        w[15].max = p.kanal == 15 && p.pole == PoleWyjscia::Max ? t : QStringLiteral("bad");
        // Boxes are checked channel by channel, and within channel 15 the upper calibration comes
        // before Max: with both of them bad, KalGorne is the one reported.
        const auto plan = PrzygotujZapisAnaOut(d, w);
        ASSERT_TRUE(std::holds_alternative<BladPola>(plan)) << p.tekst;
        EXPECT_EQ(std::get<BladPola>(plan), (BladPola{p.kanal, p.pole})) << p.tekst;
    }
}

TEST_F(AnaOutSymulator, NieprzyjetaKomorkaLubBajtNazwane)
{
    DaneAnaOut d;
    ASSERT_TRUE(CzytajAnaOut(d));
    // Both blocks below send this one plan. The get throws if the unchanged input were refused,
    // which ends the test at once.
    const auto plan = std::get<PlanZapisuAnaOut>(PrzygotujZapisAnaOut(d, WejscieZDanych(d)));
    {
        sim::Usterka u;
        u.rodzaj = RodzajUsterki::ZapisNieprzyjety;
        u.komorka = 23;
        plyta().usterki.push_back(u);
        // The cell must differ from the plan beforehand. If it already held the planned bytes, a
        // write that was not taken would still read back as correct.
        plyta().ustawKomorke(23, sim::KomorkaEE{0, 0, 0, 0});
        const WynikZapisuAnaOut w = WyslijAnaOut(plan);
        EXPECT_FALSE(w.zweryfikowany());
        EXPECT_EQ(w.komorkiNieudane, QList<int>{23});
        EXPECT_TRUE(w.rekordy && w.rekordy->zweryfikowany()); // the rest went on
        EXPECT_TRUE(TekstNieudanegoZapisuAnaOut(w).contains(QStringLiteral("I4-I7 range"))) << TekstNieudanegoZapisuAnaOut(w).toStdString();
        // Without this the board fault would also fail the second save, which is about a record
        // byte.
        plyta().usterki.clear();
    }
    {
        // Channel 5 starts 30 bytes into the records, and 2 more bytes lead to the low byte of its
        // Min, address 0x270.
        Usterka(RodzajUsterki::ZapisNieprzyjety, 4, 18, 0x250 + 6 * 5 + 2);
        // Min -1000 is stored as 31768 = 0x7C18, so the planned byte is 0x18; 0x55 makes sure that
        // the refused write shows.
        analizator.cpu.ustawBajt(18, 0x250 + 6 * 5 + 2, 0x55);
        const WynikZapisuAnaOut w = WyslijAnaOut(plan);
        EXPECT_FALSE(w.zweryfikowany());
        EXPECT_TRUE(TekstNieudanegoZapisuAnaOut(w).contains(QStringLiteral("I5 Min")))
            << TekstNieudanegoZapisuAnaOut(w).toStdString();
    }
}

TEST_F(AnaOutSymulator, CichaPlytaNieDochodziDalej)
{
    DaneAnaOut d;
    ASSERT_TRUE(CzytajAnaOut(d));
    const auto plan = std::get<PlanZapisuAnaOut>(PrzygotujZapisAnaOut(d, WejscieZDanych(d)));
    // The fault goes onto the board after the read, so the plan is built from good data and only
    // the save meets it.
    plyta().usterki.push_back(sim::Usterka{});
    analizator.wyczyscHistorie();
    const WynikZapisuAnaOut w = WyslijAnaOut(plan);
    EXPECT_FALSE(w.zweryfikowany());
    // Cell 22 is the first one written. The save gives up there and lists the other 19 of its 20
    // cells as not reached, instead of trying each of them.
    EXPECT_EQ(w.komorkiNieudane, QList<int>{22});
    EXPECT_EQ(w.komorkiNieosiagniete.size(), 19);
    // The records are not started once the cells have stopped, so there is no record result and no
    // order 4 in the frames.
    EXPECT_FALSE(w.rekordy);
    EXPECT_TRUE(Ramki(4).isEmpty());
    const QString t = TekstNieudanegoZapisuAnaOut(w);
    // The text names the calibration as well, although it was never tried: the user has to learn
    // what was left unsaved, not just which cell failed.
    EXPECT_TRUE(t.contains(QStringLiteral("U0 Calibration"))) << t.toStdString();
    EXPECT_TRUE(t.contains(core::Tekst("TxtAOU_005"))) << t.toStdString();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // one summary, from the window
}

TEST_F(AnaOutSymulator, RozkazTestuPrzezCpuIBezposrednio)
{
    ASSERT_TRUE(WyslijRozkazTestu(*ParametryTestu(9, 300)));
    // Through the CPU the frame is 0A, board address 09, the module's order 0A, then the six
    // parameters, the first of which is channel 9.
    EXPECT_EQ(RamkiAnalizatora().back(), QByteArray::fromHex("0A090A09012C810000"));
    EXPECT_EQ(plyta().wartosciTestowe.at(9), 300);
    ASSERT_TRUE(WyslijRozkazTestu(ParametryZwolnienia()));
    EXPECT_EQ(RamkiAnalizatora().back(), QByteArray::fromHex("0A090A000000000000"));
    // One release clears the test values of the whole board, not just of one channel.
    EXPECT_TRUE(plyta().wartosciTestowe.empty());

    // The board is copied by value before the analyzer is set up anew, because plyta() returns a
    // reference into that analyzer.
    const sim::Modul sama = plyta();
    analizator.ustawSamotnyModul(sama);
    Zaznacz(16);
    ASSERT_TRUE(WyslijRozkazTestu(*ParametryTestu(9, 300)));
    // Sent directly, the frame loses the address and the outer order: 0A and the same six
    // parameters remain.
    EXPECT_EQ(RamkiAnalizatora().back(), QByteArray::fromHex("0A09012C810000"));
    EXPECT_EQ(analizator.modul(16)->wartosciTestowe.at(9), 300);
}

// Every simulator fault, once and persistent, on the first, a middle and the
// last cell of the save, through the CPU and direct: cells reported as
// verified always left the board holding what was written.
TEST_F(AnaOutSymulator, MacierzUsterekZapisuKomorek)
{
    // Copied before a fault is planted, so each run starts from the same board contents.
    const sim::Modul wzor = plyta();
    DaneAnaOut d;
    ASSERT_TRUE(CzytajAnaOut(d));
    auto w = WejscieZDanych(d);
    for (auto& k : w) {
        // The same pair goes to each channel: 1234 = 0x04D2 and 0 give the cell bytes D2 04 00 00.
        k.kalDolne = QStringLiteral("1234");
        k.kalGorne = QStringLiteral("0");
    }
    const auto plan = std::get<PlanZapisuAnaOut>(PrzygotujZapisAnaOut(d, w));
    const auto rodzaje = test::RodzajeUsterek(20, 30, 8, 12);
    // Cells in the order written: 22, 14 (after 25), 13 (the last).
    const std::pair<int, int> komorki[] = {{-1, 22}, {25, 14}, {12, 13}};
    for (const bool bezposrednio : {false, true})
        for (const auto& r : rodzaje)
            for (const int ile : {1, -1})
                for (const auto& [poprzednia, komorka] : komorki) {
                    // Nothing carries over between runs: the analyzer, the off-line flag and the
                    // board copy with its faults are set up anew.
                    analizator = sim::Analizator{};
                    link::stan.gOffLine = false;
                    sim::Modul m = wzor;
                    m.usterki = test::UsterkiPrzebiegu(r, poprzednia, komorka, ile, bezposrednio);
                    if (bezposrednio) {
                        analizator.ustawSamotnyModul(m);
                        Zaznacz(16);
                    } else {
                        analizator.wstawModul(kAdresPlyty, m);
                        Zaznacz(kAdresPlyty);
                    }
                    // The record bytes are the CPU's road, tried by its own matrix:
                    // a silent order 7 ends the save right after the cells.
                    Usterka(RodzajUsterki::Cisza, 7, -1, -1);
                    const std::string gdzie = std::string(r.nazwa) + (ile == 1 ? " once" : " persistent") + " cell "
                                              + std::to_string(komorka) + (bezposrednio ? " direct" : " via CPU");
                    const WynikZapisuAnaOut wynik = WyslijAnaOut(plan);
                    const sim::Modul& ma = *analizator.modul(bezposrednio ? 16 : kAdresPlyty);
                    // All 20 cells are compared with the plan, not just the faulty one, since a
                    // disturbed exchange could also have hit a neighbour.
                    bool zgodne = true;
                    for (int n = 0; n < 4; ++n)
                        zgodne = zgodne && ma.komorka(22 + n) == plan.zakresy[static_cast<std::size_t>(n)];
                    for (int ch = 0; ch < kLiczbaWyjsc; ++ch)
                        zgodne = zgodne && ma.komorka(KomorkaKalibracji(ch)) == plan.kalibracja[static_cast<std::size_t>(ch)];
                    // Only the cell lists are looked at. The silent order 7 keeps the whole save
                    // from being verified, so zweryfikowany() could not tell whether the cells
                    // went well.
                    const bool komorkiZweryfikowane =
                        wynik.komorkiNieudane.isEmpty() && wynik.komorkiNieosiagniete.isEmpty();
                    // The rule runs one way: cells reported as good must match the plan, while
                    // cells that match may still be reported as failed.
                    if (komorkiZweryfikowane) {
                        EXPECT_TRUE(zgodne) << gdzie;
                    } else {
                        EXPECT_FALSE(wynik.zweryfikowany()) << gdzie;
                    }
                    if (r.rodzaj == RodzajUsterki::ZapisNieprzyjety || r.rodzaj == RodzajUsterki::ZapisZepsuty) {
                        EXPECT_FALSE(wynik.zweryfikowany()) << gdzie;
                    }
                    // The link counted its troubles instead of showing boxes.
                    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << gdzie;
                    // A message from one run would otherwise fail the runs after it too and hide
                    // which fault caused it.
                    komunikaty.komunikaty.clear();
                }
}
