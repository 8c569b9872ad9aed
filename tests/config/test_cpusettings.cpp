// The CPU settings area field by field: the codecs on their edge cases, the
// bytes of a save by heating mode, and the save against the simulated CPU.

#include "config/banks.h"
#include "config/cpusettings.h"
#include "konfiguracja_fixture.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>

using namespace vx;
using namespace vx::config;
using test::Bajty;

namespace {
// Drives the settings codecs with tables of values, then sends whole saves to the simulated CPU.
// On the way in, a typed number becomes a raw word or no value at all, the raw word becomes bytes
// with addresses, and ZapiszPamiecCPU writes these and reads them back. On the way out, raw bytes
// are decoded for display. The codec tests need no setup, while the save tests share their
// fixture's simulated analyzer and check both its memory and the frames it received.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A codec on a table of inputs: the raw value expected, or nullopt for a refusal.
void Sprawdz(const char* nazwa, const std::function<std::optional<int>(double)>& kodek,
             std::initializer_list<std::pair<double, std::optional<int>>> przypadki)
{
    // Comparing the optional itself tells a refusal apart from a raw 0, and EXPECT lets the rest
    // of the table run after a mismatch.
    for (const auto& [wartosc, oczekiwana] : przypadki)
        EXPECT_EQ(kodek(wartosc), oczekiwana) << nazwa << " " << wartosc;
}
} // namespace

TEST(NastawyCPU, KodekiPolLiczbowych)
{
    // Raw is ten times the percentage, rounded half to even: 75.25 gives 752.5 and so 752. NaN
    // compares false against both limits, so a check for "below minimum or above maximum" alone
    // would let it through.
    Sprawdz("NO in NOx", SurowaNOwNOx,
            {{49.9, std::nullopt}, {50, 500}, {75.25, 752}, {100, 1000}, {100.1, std::nullopt}, {kNaN, std::nullopt}});
    // The range applies after rounding: -0.4 becomes 0 and is taken, 255.5 becomes 256 and is
    // refused. Ties go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14.
    Sprawdz("heating time min", [](double v) { return SurowaCalkowita(v, 0, 255); },
            {{255.4, 255}, {255.5, std::nullopt}, {-0.4, 0}, {-0.6, std::nullopt}, {12.5, 12}, {13.5, 14}});
    // 19.5 lies below the minimum as typed, yet rounds to 20 and is accepted.
    Sprawdz("heating time", [](double v) { return SurowaCalkowita(v, 20, 180); },
            {{19.5, 20}, {19.4, std::nullopt}, {180, 180}, {180.6, std::nullopt}});
    // Tenths held in one byte: 25.5 is 255, the largest that fits, and 25.6 would need 256.
    Sprawdz("self-heating level", SurowaPoziomuSamogrzania,
            {{25.5, 255}, {25.6, std::nullopt}, {0, 0}, {-0.1, std::nullopt}, {12.25, 122}});
    // Raw is 32768 plus hundredths of a degree: 35 gives 32768 + 3500 = 36268. One hundredth
    // beyond either end, 33767 or 37769, is already refused.
    Sprawdz("target temperature", SurowaTemperaturyDocelowej,
            {{50, 37768}, {50.01, std::nullopt}, {9.99, std::nullopt}, {10, 33768}, {35, 36268}});
    Sprawdz("VOC", SurowaReakcjiVOC,
            {{0, 0}, {65535, 65535}, {65535.4, 65535}, {65535.5, std::nullopt}, {65536, std::nullopt},
             {-0.4, std::nullopt}, {1000.5, 1000}});
}

TEST(NastawyCPU, LimitPlukaniaCOWedlugKoduMiejscDziesietnych)
{
    struct Przypadek {
        int kodDP;
        double wpisana;
        std::optional<int> slowo;
        QString pokazana; // shown again from the raw value taken
    };
    // The stored word is rounded, but the text comes from the unrounded raw value: 55 with code
    // 255 is stored as 6 and still shown as 55, not 60. Code 7 scales by 1, so 100 gets a word
    // although its text is only question marks.
    const Przypadek przypadki[] = {
        {2, 655.35, 65535, QStringLiteral("655.35")},
        {2, 655.36, std::nullopt, QStringLiteral("655.36")}, // passes the range, has no 16-bit form
        {2, 655.37, std::nullopt, QStringLiteral("655.37")},
        {1, 12.34, 123, QStringLiteral("12.3")},
        {255, 55, 6, QStringLiteral("55")},                  // raw 5.5, written half to even
        {0, 500, 500, QStringLiteral("500")},
        {3, 65.535, 65535, QStringLiteral("65.535")},
        {7, 100, 100, QStringLiteral("???")},
        {0, -1, std::nullopt, QStringLiteral("-1")},
    };
    // The default locale is global to the process, so it is kept here and put back below. Only
    // EXPECT checks stand in between: a failed ASSERT would return early and leave later tests
    // with a foreign number format.
    const QLocale poprzedni;
    QLocale::setDefault(QLocale::c());
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(SlowoLimituCO(p.wpisana, p.kodDP), p.slowo) << p.kodDP << " " << p.wpisana;
        EXPECT_EQ(TekstLimituCO(SurowaLimituCO(p.wpisana, p.kodDP), p.kodDP), p.pokazana) << p.kodDP << " " << p.wpisana;
    }
    // Shown in the user's regional format, without group separators.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // 12345.6 over 10 is 1234.56, shown with the one decimal of code 1 and a Polish comma.
    EXPECT_EQ(TekstLimituCO(12345.6, 1), QStringLiteral("1234,6"));
    QLocale::setDefault(poprzedni);
    // Codes 0 to 3 give powers of ten. 255 is -1 as a signed byte, hence 0.1; its neighbour 254
    // gets no such treatment and falls back to 1, as 4 does.
    const std::pair<int, double> skale[] = {{0, 1}, {1, 10}, {2, 100}, {3, 1000}, {255, 0.1}, {4, 1}, {254, 1}};
    for (const auto& [kod, skala] : skale)
        EXPECT_DOUBLE_EQ(SkalaLimituCO(kod), skala) << kod;
    EXPECT_FALSE(LimitCOWProcentach(0));
    EXPECT_TRUE(LimitCOWProcentach(1));
    EXPECT_TRUE(LimitCOWProcentach(255));
}

TEST(NastawyCPU, OdczytPolZSurowych)
{
    // The low byte comes first: 0x03B6 is 950, that is 95.0.
    EXPECT_EQ(NOwNOxZSurowej(0xB6, 0x03), 95.0);
    EXPECT_EQ(NOwNOxZSurowej(0xE8, 0x03), 100.0);
    // Unsigned: a high byte of 128 or more is decoded, never left stale.
    EXPECT_EQ(NOwNOxZSurowej(0x00, 0x80), 3276.8);
    EXPECT_EQ(NOwNOxZSurowej(0xFF, 0xFF), 6553.5);
    EXPECT_DOUBLE_EQ(PoziomSamogrzaniaZSurowej(255), 25.5);
    // 0x8DAC is 36268; less 32768 and divided by 100 it is 35. Decoding does not apply the 10 to
    // 50 range of the input side, so raw 0 comes out as -327.68.
    EXPECT_DOUBLE_EQ(TemperaturaDocelowaZSurowej(0xAC, 0x8D), 35.0);
    EXPECT_DOUBLE_EQ(TemperaturaDocelowaZSurowej(0x00, 0x00), -327.68);

    // Up to 24 the byte is the time itself, not in minutes. Above that it is minutes plus 20, so
    // 25 means 5 minutes, and the result is capped at 60: 90 would be 70.
    const std::pair<quint8, CyklPelny> cykle[] = {
        {25, {5, true}}, {90, {60, true}}, {80, {60, true}}, {24, {24, false}}, {0, {0, false}}, {1, {1, false}},
        {255, {60, true}},
    };
    for (const auto& [bajt, cykl] : cykle)
        EXPECT_EQ(DekodujCyklPelny(bajt), cykl) << int(bajt);

    // An unknown mode byte falls back to the flexible mode instead of being refused.
    const std::pair<quint8, TrybGrzania> tryby[] = {
        {0, TrybGrzania::Elastyczny}, {1, TrybGrzania::StalySamogrzanie}, {2, TrybGrzania::StalaTemperatura},
        {3, TrybGrzania::Elastyczny}, {255, TrybGrzania::Elastyczny},
    };
    for (const auto& [bajt, tryb] : tryby)
        EXPECT_EQ(DekodujTrybGrzania(bajt), tryb) << int(bajt);

    const std::pair<quint8, int> predkosci[] = {{1, 38400}, {0, 19200}, {2, 19200}, {255, 19200}};
    for (const auto& [bajt, baud] : predkosci)
        EXPECT_EQ(PredkoscZBajtu(bajt), baud) << int(bajt);
    EXPECT_EQ(BajtPredkosci(38400), 1);
    EXPECT_EQ(BajtPredkosci(19200), 0);

    EXPECT_FALSE(RozdzielczoscDziesiatych(0xFE));
    EXPECT_TRUE(RozdzielczoscDziesiatych(0xFF));
    // Only the first two bytes count, low byte first: 0x012C is 300. The nines must not change the
    // result.
    EXPECT_EQ(PozostaleMinutyCyklu(Bajty({0x2C, 0x01, 9, 9})), 300);
}

TEST(NastawyCPU, KodCykluPelnegoINumerSeryjny)
{
    // The limits keep the two halves of the byte apart: 4 minutes would become 24, which already
    // means 24 not in minutes, and a plain 25 would read back as 5 minutes. A time of 0 is refused
    // here although byte 0 can be decoded.
    const std::pair<CyklPelny, std::optional<quint8>> cykle[] = {
        {{10, true}, 30},  {{10, false}, 10}, {{5, true}, 25},   {{60, true}, 80},  {{4, true}, std::nullopt},
        {{61, true}, std::nullopt}, {{24, false}, 24}, {{25, false}, std::nullopt}, {{0, false}, std::nullopt},
    };
    for (const auto& [cykl, bajt] : cykle)
        EXPECT_EQ(KodujCyklPelny(cykl), bajt) << cykl.czas << " " << cykl.minuty;

    // Spaces at both ends are dropped, then the text is cut or filled with underscores to exactly
    // eight characters. An inner space stays.
    const std::pair<QString, QString> numery[] = {
        {QStringLiteral("12345"), QStringLiteral("12345___")},
        {QStringLiteral("1234567890"), QStringLiteral("12345678")},
        {QStringLiteral("  AB 1  "), QStringLiteral("AB 1____")},
        {QString(), QStringLiteral("________")},
    };
    for (const auto& [wpisany, wyslany] : numery) {
        EXPECT_EQ(NumerSeryjnyDoZapisu(wpisany), wyslany);
        EXPECT_EQ(BajtyNumeruSeryjnego(wpisany), wyslany.toLatin1());
    }
    // Ł takes one byte, 0xA3, so the number still fills eight bytes. Latin-1 has no such letter,
    // which is why the table above holds plain ASCII only.
    EXPECT_EQ(BajtyNumeruSeryjnego(QStringLiteral("Ł-01")), QByteArray("\xA3-01____"));
    // A letter with no byte in the code page refuses the whole number rather than being replaced.
    EXPECT_FALSE(BajtyNumeruSeryjnego(QStringLiteral("\u044F123")).has_value());
    EXPECT_EQ(CzasyPlukania(false), (QList<int>{5, 10, 15}));
    EXPECT_EQ(CzasyPlukania(true), (QList<int>{1, 2, 3, 5, 10, 15}));
    EXPECT_EQ(CzasyPomiaru(false), (QList<int>{15, 30, 45, 60, 90, 120, 180, 240}));
    EXPECT_EQ(CzasyPomiaru(true), (QList<int>{1, 2, 3, 5, 10, 15, 30, 45, 60, 90, 120, 180, 240}));
}

TEST(NastawyCPU, PolaZBlokuIBajtyPola)
{
    QByteArray blok(16, '\0');
    blok[0] = char(0x88); // 0x2B4: CO limit 5000
    blok[1] = char(0x13);
    // The last argument is the address of the block's first byte. Bytes 0x88 and 0x13 form 0x1388,
    // which is 5000.
    const auto limit = SurowaZBloku(PoleNastawCPU::LimitPlukaniaCO, blok, 0x2B4);
    EXPECT_EQ(limit, 5000u);
    // With the block starting four bytes earlier, the same field falls on offsets 4 and 5, which
    // are zero. That is a value read, not a missing one.
    EXPECT_EQ(SurowaZBloku(PoleNastawCPU::LimitPlukaniaCO, blok, 0x2B0), 0u);
    EXPECT_FALSE(SurowaZBloku(PoleNastawCPU::LimitPlukaniaCO, blok, 0x2B5).has_value()); // not covered
    EXPECT_FALSE(SurowaZBloku(PoleNastawCPU::ReakcjaVOC, blok, 0x2B4).has_value());
    // The serial number is text, so it has no raw number even where the block covers it.
    EXPECT_FALSE(SurowaZBloku(PoleNastawCPU::NumerSeryjny, blok, 0x196).has_value());
    EXPECT_EQ(TekstZBloku(PoleNastawCPU::NumerSeryjny, QByteArray("00012345\x98zzzzzzz"), 0x196),
              QStringLiteral("00012345"));

    // 36268 is 0x8DAC, split low byte first over two consecutive addresses. Both bytes carry the
    // field's name.
    const auto b = BajtyNastawy(PoleNastawCPU::TemperaturaDocelowa, 36268);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(*b, (QList<BajtCPU>{{0x2B2, 0xAC, NazwaNastawy(PoleNastawCPU::TemperaturaDocelowa)},
                                  {0x2B3, 0x8D, NazwaNastawy(PoleNastawCPU::TemperaturaDocelowa)}}));
    // Raw values are checked against the field's range again here, so a caller that skips the
    // input codecs still cannot build bytes for 37769, which is 50.01 degrees.
    EXPECT_FALSE(BajtyNastawy(PoleNastawCPU::TemperaturaDocelowa, 37769).has_value());
    EXPECT_FALSE(BajtyNastawy(PoleNastawCPU::CzasGrzania, 19).has_value());
    EXPECT_FALSE(BajtyNastawy(PoleNastawCPU::ReakcjaVOC, 65536).has_value());
    EXPECT_FALSE(BajtyNastawy(PoleNastawCPU::NumerSeryjny, 0).has_value());
}

class ZapisNastawCPU : public test::TestKonfiguracji {
protected:
    // A full set with each value in range. The mode alone changes between callers, so differences
    // in the number of bytes come from the mode.
    static NastawyDoZapisu Nastawy(TrybGrzania tryb)
    {
        NastawyDoZapisu n;
        n.limitCO = 5000;
        n.parametrB0 = 128;
        n.temperaturaDocelowa = 36268;
        n.czasGrzania = 60;
        n.reakcjaVOC = 350;
        n.czasGrzaniaMin = 10;
        n.czasGrzaniaMax = 30;
        n.poziomSamogrzania = 125;
        n.noWNOx = 950;
        n.numerSeryjny = QByteArray("00012345");
        n.cyklPelny = 2;
        n.cyklPlukania = 5;
        n.cyklPomiaru = 15;
        n.tryb = tryb;
        return n;
    }
};

TEST_F(ZapisNastawCPU, DwadziesciaDwadziesciaTrzyDwadziesciaPiecBajtowWBanku3)
{
    const std::pair<TrybGrzania, int> przypadki[] = {
        {TrybGrzania::Elastyczny, 20}, {TrybGrzania::StalySamogrzanie, 23}, {TrybGrzania::StalaTemperatura, 25}};
    for (const auto& [tryb, ile] : przypadki) {
        // The frame counts below are for one mode, so each pass starts with a fresh analyzer.
        analizator = sim::Analizator{};
        const auto bajty = BajtyZapisuNastaw(Nastawy(tryb));
        ASSERT_TRUE(bajty.has_value());
        ASSERT_EQ(bajty->size(), ile);
        EXPECT_EQ(bajty->constFirst().adres, 0x2B4);
        EXPECT_EQ(bajty->constLast(), (BajtCPU{0x2F3, quint8(tryb), NazwaNastawy(PoleNastawCPU::TrybGrzania)}));

        const WynikZapisuCPU w = ZapiszPamiecCPU(kBankZapisuNastaw, *bajty);
        EXPECT_TRUE(w.zweryfikowany()) << TekstNieudanegoZapisuCPU(w).toStdString();
        // Each byte after its own order 7, into bank 3; none into bank 18.
        const QList<QByteArray> ramki = RamkiAnalizatora();
        int zapisow = 0;
        for (qsizetype i = 0; i < ramki.size(); ++i) {
            if (static_cast<quint8>(ramki[i].at(0)) != 4)
                continue;
            ++zapisow;
            EXPECT_EQ(static_cast<quint8>(ramki[i].at(1)), 3);
            // Guards the index i - 1 below: a write as the very first frame would have no order 7
            // in front of it.
            ASSERT_GT(i, 0);
            EXPECT_EQ(ramki[i - 1], Bajty({7, 0, 0, 0, 0}));
        }
        EXPECT_EQ(zapisow, ile);
        EXPECT_EQ(Ramki(7).size(), ile);
        // The CPU shows the settings in bank 18.
        for (const BajtCPU& b : *bajty)
            EXPECT_EQ(analizator.cpu.bajt(18, b.adres), b.wartosc) << b.adres;
        // The heating time is not sent in the flexible mode, so its byte keeps the fresh
        // analyzer's 0; the other two modes write 60.
        EXPECT_EQ(analizator.cpu.bajt(18, 0x2B1), tryb == TrybGrzania::Elastyczny ? 0 : 60);
    }
}

TEST_F(ZapisNastawCPU, KazdePoleMaNazweDoKomunikatow)
{
    // Names must also differ from each other, since a message about a failed save identifies the
    // field by its name.
    QStringList nazwy;
    for (const OpisNastawyCPU& o : kObszarNastawCPU) {
        EXPECT_FALSE(NazwaNastawy(o.pole).isEmpty()) << o.zmienna;
        EXPECT_FALSE(nazwy.contains(NazwaNastawy(o.pole))) << o.zmienna;
        nazwy.append(NazwaNastawy(o.pole));
    }
}

TEST_F(ZapisNastawCPU, WartoscSpozaZakresuNicNieDaje)
{
    // One bad field refuses the whole set, so no partial save can be built. The set is rebuilt
    // before each case to keep a single fault in it.
    NastawyDoZapisu n = Nastawy(TrybGrzania::StalaTemperatura);
    n.temperaturaDocelowa = 37769;
    EXPECT_FALSE(BajtyZapisuNastaw(n).has_value());
    n = Nastawy(TrybGrzania::Elastyczny);
    // The number must already have its eight bytes; nothing is padded at this stage.
    n.numerSeryjny = QByteArray("123");
    EXPECT_FALSE(BajtyZapisuNastaw(n).has_value());
    n = Nastawy(TrybGrzania::Elastyczny);
    n.noWNOx = 1001;
    EXPECT_FALSE(BajtyZapisuNastaw(n).has_value());
    // A field the flexible mode does not send is not checked either.
    n = Nastawy(TrybGrzania::Elastyczny);
    n.czasGrzania = 0;
    EXPECT_TRUE(BajtyZapisuNastaw(n).has_value());
}

TEST_F(ZapisNastawCPU, PredkoscLaczaWBanku18PoJednymRozkazie7)
{
    // Starts from the byte for 38400, so that ending at 19200 proves the write took effect.
    analizator.cpu.ustawBajt(18, 0x300, 1);
    const auto bajty = BajtyNastawy(PoleNastawCPU::PredkoscLacza, BajtPredkosci(19200));
    ASSERT_TRUE(bajty.has_value());
    // The bank comes from the field's own description, because the link speed does not go through
    // bank 3 like the rest of a save.
    const WynikZapisuCPU w = ZapiszPamiecCPU(OpisNastawy(PoleNastawCPU::PredkoscLacza).bankZapisu, *bajty);
    EXPECT_TRUE(w.zweryfikowany());
    // The read-back twice: an answer held until the next frame comes only in
    // front of another.
    EXPECT_EQ(RamkiAnalizatora(), (QList<QByteArray>{Bajty({7, 0, 0, 0, 0}), Bajty({4, 18, 0x00, 0x03, 0}),
                                                     Bajty({3, 18, 1, 0x00, 0x03}), Bajty({3, 18, 1, 0x00, 0x03})}));
    EXPECT_EQ(PredkoscZBajtu(analizator.cpu.bajt(18, 0x300)), 19200);
}
