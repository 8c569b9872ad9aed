// The newer IR board's pressure compensation without a window: the mode
// bytes, the number formats, the rising-reading check, the refusal of values
// the board cannot store, the sort and the write plan of Save, and the
// editing, focus, colour and capture rules of the table.

#include "compensation/pressurevx.h"
#include "compensation/pressurevxview.h"
#include "core/utils.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::compensation;

namespace {

QString R(double v, int d) { return core::TekstLiczbyRegionalny(v, d); }

// A table as typed: pressures 900..1300 hPa, references 0..4 (d = 0),
// readings 100 x row + column, everything ticked.
PolaTabeliCisnienia Pola()
{
    PolaTabeliCisnienia p;
    for (int i = 0; i < 5; ++i) {
        p.txtPress[std::size_t(i)] = R(900 + 100 * i, 1);
        p.txtRef[std::size_t(i)] = QString::number(i);
        p.Check2[std::size_t(i)] = true;
        p.cbRefGasOnOff[std::size_t(i)] = true;
        for (int j = 0; j < 5; ++j)
            p.txtSignal1[std::size_t(5 * i + j)] = QString::number(100 * i + j);
    }
    return p;
}

BajtyKomorki Slowo(int v, quint8 b3) { return {quint8((v + 32768) & 0xFF), quint8((v + 32768) >> 8), 0, b3}; }

} // namespace

TEST(CisnienieVxLogika, BajtyOpcjiIOpcjaZTrybu)
{
    const struct {
        int opcja;
        quint8 b2, b3;
        bool jeden;
        const char* podpis;
    } tabela[] = {{0, 0x55, 0xAA, true, "jednopunktowa (PC104)"},
                  {1, 0xFF, 0xAA, true, "jednopunktowa (sensor)"},
                  {2, 0x55, 0x5A, false, "wielopunktowa (PC104)"},
                  {3, 0xFF, 0x5A, false, "wielopunktowa (sensor)"}};
    for (const auto& t : tabela) {
        const BajtyTrybu b = BajtyOpcjiCisnienia(t.opcja);
        EXPECT_EQ(b.b2, t.b2) << t.opcja;
        EXPECT_EQ(b.b3, t.b3) << t.opcja;
        EXPECT_EQ(b.jednopunktowy, t.jeden) << t.opcja;
        EXPECT_EQ(PodpisOpcjiCisnienia(t.opcja), QLatin1String(t.podpis));
        EXPECT_EQ(OpcjaCisnienia(t.b2, t.jeden), t.opcja);
    }
    // Any other variant selects the second option.
    EXPECT_EQ(OpcjaCisnienia(0x00, true), 1);
    EXPECT_EQ(OpcjaCisnienia(0x12, false), 1);
    EXPECT_EQ(TrybZBajtu(0xAA), std::optional<bool>(true));
    EXPECT_EQ(TrybZBajtu(0x5A), std::optional<bool>(false));
    EXPECT_EQ(TrybZBajtu(0xFF), std::nullopt);
}

TEST(CisnienieVxLogika, DziesietneIFormaty)
{
    EXPECT_EQ(DziesietneCisnienia(255), 0); // the tenfold code counts as none
    EXPECT_EQ(DziesietneCisnienia(5), 0);
    EXPECT_EQ(DziesietneCisnienia(4), 4);
    EXPECT_EQ(FormatWartosciCisnienia(0), QStringLiteral("0"));
    EXPECT_EQ(FormatWartosciCisnienia(3), QStringLiteral("0.000"));
    EXPECT_EQ(TekstWartosciTabeli(12345, 4), R(1.2345, 4));
    EXPECT_EQ(TekstWartosciTabeli(12345, 0), QStringLiteral("12345"));
    EXPECT_EQ(TekstWartosciTabeli(32767, 2), R(327.67, 2)); // an unanswered cell
}

TEST(CisnienieVxLogika, WpisJednopunktowyZaokraglonyIZakres)
{
    using S = WpisCisnienia::Stan;
    const struct {
        double hpa;
        S stan;
        int p;
    } tabela[] = {{499.94, S::PozaZakresem, 0}, {499.96, S::Dobry, 5000}, {500.0, S::Dobry, 5000},
                  {1200.04, S::Dobry, 12000},   {1200.06, S::PozaZakresem, 0}};
    for (const auto& t : tabela) {
        const WpisCisnienia w = WpisCisnieniaJednopunktowego(R(t.hpa, 2));
        EXPECT_EQ(w.stan, t.stan) << t.hpa;
        if (t.stan == S::Dobry) {
            EXPECT_EQ(w.p, t.p) << t.hpa;
        }
    }
    EXPECT_EQ(WpisCisnieniaJednopunktowego(QString()).stan, S::Brak);
    EXPECT_EQ(WpisCisnieniaJednopunktowego(QStringLiteral("abc")).stan, S::Brak);
}

TEST(CisnienieVxLogika, OdczytKomorekIRosnaceOdczyty)
{
    TabelaCisnienia t;
    for (int i = 0; i < 5; ++i) {
        WpiszKomorkeCisnienia(t, 160 + i, Slowo(100 * i, 0));
        WpiszKomorkeCisnienia(t, 165 + i, Slowo(9000 + 500 * i, 0));
        for (int j = 0; j < 5; ++j)
            WpiszKomorkeCisnienia(t, 170 + 5 * i + j, Slowo(500 + 10 * i, 0));
    }
    EXPECT_EQ(t.CisnieniaOdniesienia[2][0], 10000);
    EXPECT_EQ(t.GazyOdniesienia[3][0], 300);
    EXPECT_TRUE(SpadajaceOdczyty(t).empty());

    // 500 then 480 in rows 0 and 1 of column 2: box (1, 2) marked; equal passes.
    t.Odczyty[0][2] = 500;
    t.Odczyty[1][2] = 480;
    t.Odczyty[2][2] = 480;
    t.Odczyty[3][2] = 490;
    EXPECT_EQ(SpadajaceOdczyty(t), std::vector<int>{7});
    // Any nonzero b3 is unused: an unused column is not checked.
    WpiszKomorkeCisnienia(t, 162, Slowo(200, 1));
    EXPECT_EQ(t.GazyOdniesienia[2][1], 1);
    EXPECT_TRUE(SpadajaceOdczyty(t).empty());
    WpiszKomorkeCisnienia(t, 162, Slowo(200, 0));
    // An unused row 1 breaks the chain: rows 0 and 2 are not compared.
    t.CisnieniaOdniesienia[1][1] = 255;
    EXPECT_TRUE(SpadajaceOdczyty(t).empty());
    t.Odczyty[4][0] = 100; // row 3 -> 4 falls in column 0
    EXPECT_EQ(SpadajaceOdczyty(t), std::vector<int>{20});
}

TEST(CisnienieVxLogika, WartosciNiedoZapisaniaNazwanePrzedZapisem)
{
    const struct {
        const char* pole;
        QString tekst;
        int d;
        std::optional<QString> blad;
    } tabela[] = {
        {"txtSignal1(7)", QStringLiteral("abc"), 0, QStringLiteral("txtSignal1(7)")},
        {"txtSignal1(7)", QString(), 0, QStringLiteral("txtSignal1(7)")},
        {"txtPress(3)", R(3276.8, 1), 0, QStringLiteral("txtPress(3)")}, // word 65536
        {"txtPress(3)", R(3276.7, 1), 0, std::nullopt},
        {"txtPress(3)", R(-3276.8, 1), 0, std::nullopt},                    // word 0
        {"txtRef(2)", R(327.68, 2), 2, QStringLiteral("txtRef(2)")},
        {"txtRef(2)", R(327.67, 2), 2, std::nullopt},
        {"txtSignal1(24)", R(-3.2769, 4), 4, QStringLiteral("txtSignal1(24)")},
    };
    for (const auto& t : tabela) {
        PolaTabeliCisnienia p = Pola();
        // Values of the default table times 10^d would not fit: keep them small.
        if (t.d > 0) {
            p.txtRef.fill(QStringLiteral("0"));
            p.txtSignal1.fill(QStringLiteral("1"));
        }
        const QString nazwa = QLatin1String(t.pole);
        const int indeks = nazwa.section(QLatin1Char('('), 1).chopped(1).toInt();
        if (nazwa.startsWith(QLatin1String("txtSignal1")))
            p.txtSignal1[std::size_t(indeks)] = t.tekst;
        else if (nazwa.startsWith(QLatin1String("txtPress")))
            p.txtPress[std::size_t(indeks)] = t.tekst;
        else
            p.txtRef[std::size_t(indeks)] = t.tekst;
        EXPECT_EQ(NiezapisywalnePole(p, t.d), t.blad) << t.pole << " " << t.tekst.toStdString();
    }
}

TEST(CisnienieVxLogika, SortowanieWierszyIKolumnZeZrodlami)
{
    struct Przypadek {
        std::array<double, 5> cisnienia;
        std::array<int, 5> wiersze;
    };
    const Przypadek przypadki[] = {
        {{1100, 900, 1000, 1200, 1300}, {1, 2, 0, 3, 4}},
        {{1000, 1000, 900, 1200, 1300}, {2, 1, 0, 3, 4}}, // strict "<": equal keeps the earlier
        {{900, 1000, 1100, 1200, 1300}, {0, 1, 2, 3, 4}},
    };
    for (const Przypadek& p : przypadki) {
        PolaTabeliCisnienia pola = Pola();
        for (std::size_t i = 0; i < 5; ++i)
            pola.txtPress[i] = R(p.cisnienia[i], 1);
        pola.Check2 = {true, false, true, true, false};
        int kroki = 0;
        const SortowanieTabeli s = SortujTabeleCisnienia(pola, [&] { ++kroki; });
        EXPECT_EQ(kroki, 5);
        EXPECT_EQ(s.wiersze, p.wiersze);
        const std::vector<ZapisKomorkiCisnienia> plan = PlanZapisuTabeli(pola, s, 0);
        ASSERT_EQ(plan.size(), 35u);
        for (int k = 0; k < 5; ++k) {
            const int r = p.wiersze[std::size_t(k)];
            const ZapisKomorkiCisnienia& c = plan[std::size_t(7 * k + 1)];
            EXPECT_EQ(c.komorka, 165 + k);
            // The pressure of the sorted position, the flag and readings of its source row.
            EXPECT_EQ(c.bajty, Slowo(int(p.cisnienia[std::size_t(r)] * 10), pola.Check2[std::size_t(r)] ? 0 : 255));
            for (int j = 0; j < 5; ++j) {
                const ZapisKomorkiCisnienia& o = plan[std::size_t(7 * k + 2 + j)];
                EXPECT_EQ(o.komorka, 170 + 5 * k + j);
                EXPECT_EQ(o.bajty, Slowo(100 * r + j, 0));
                EXPECT_EQ(o.pole, QStringLiteral("txtSignal1(%1)").arg(5 * r + j));
            }
        }
    }
}

TEST(CisnienieVxLogika, KolumnySortowanePoWzorcuZFlagaIOdczytamiZrodla)
{
    PolaTabeliCisnienia pola = Pola();
    pola.txtRef = {QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("20"),
                   QStringLiteral("50")};
    pola.cbRefGasOnOff = {true, false, true, true, true};
    const SortowanieTabeli s = SortujTabeleCisnienia(pola);
    EXPECT_EQ(s.kolumny, (std::array<int, 5>{1, 3, 2, 0, 4}));
    EXPECT_EQ(s.txtRef[0], QStringLiteral("10"));
    const std::vector<ZapisKomorkiCisnienia> plan = PlanZapisuTabeli(pola, s, 2);
    // The write order: reference, pressure, five readings for each k.
    std::vector<int> komorki;
    for (const auto& z : plan)
        komorki.push_back(z.komorka);
    std::vector<int> oczekiwane;
    for (int k = 0; k < 5; ++k) {
        oczekiwane.push_back(160 + k);
        oczekiwane.push_back(165 + k);
        for (int j = 0; j < 5; ++j)
            oczekiwane.push_back(170 + 5 * k + j);
    }
    EXPECT_EQ(komorki, oczekiwane);
    EXPECT_EQ(plan[0].bajty, Slowo(1000, 255)); // 10 x 10^2, unticked source column 1
    EXPECT_EQ(plan[7].bajty, Slowo(2000, 0));
    // Row 1, column position 0 takes source column 1: reading 101 x 100.
    EXPECT_EQ(plan[7 + 2].bajty, Slowo(10100, 0));
    EXPECT_EQ(plan[7 + 3].bajty, Slowo(10300, 0));
}

// --- the view ---------------------------------------------------------------------

namespace {

WidokCisnienia Widok(bool jeden, bool fabryczny)
{
    WidokCisnienia w;
    w.TrybJednopunktowy = jeden;
    w.TrybFabryczny = fabryczny;
    w.d = 1;
    for (int i = 0; i < 5; ++i) {
        w.tabela.GazyOdniesienia[std::size_t(i)] = {double(100 * i), i == 4 ? 255.0 : 0.0};
        w.tabela.CisnieniaOdniesienia[std::size_t(i)] = {double(9000 + 500 * i), i == 3 ? 255.0 : 0.0};
        for (int j = 0; j < 5; ++j)
            w.tabela.Odczyty[std::size_t(i)][std::size_t(j)] = 100 * i + j;
    }
    w.tabela.CisnieniaOdniesienia[2][0] = 10132;
    w.PokazTabele();
    w.UstalAktywnoscTrybu();
    return w;
}

} // namespace

TEST(CisnienieVxWidok, AktywnoscWedlugTrybuIFabryki)
{
    for (const bool jeden : {false, true})
        for (const bool fabryczny : {false, true}) {
            const WidokCisnienia w = Widok(jeden, fabryczny);
            const std::string opis = std::string(jeden ? "one" : "table") + (fabryczny ? " factory" : "");
            EXPECT_EQ(w.Frame9, !jeden) << opis;
            EXPECT_EQ(w.Command3, !jeden) << opis;
            EXPECT_EQ(w.Label12, !jeden) << opis;
            EXPECT_EQ(w.Frame1, jeden) << opis;
            EXPECT_EQ(w.Text2Wlaczone, jeden) << opis;
            EXPECT_EQ(w.Command1, jeden) << opis;
            EXPECT_EQ(w.Label3[0], !jeden || fabryczny) << opis;
            EXPECT_EQ(w.Check2Wlaczone[3], !jeden || fabryczny) << opis;
            // The check-box rules run after the mode: ticked boxes end up
            // enabled whatever the mode (the disabled frame stops the input).
            EXPECT_TRUE(w.txtPress[0].wlaczone) << opis;
            EXPECT_FALSE(w.txtPress[3].wlaczone) << opis; // row 3 unticked
            EXPECT_FALSE(w.txtRef[4].wlaczone) << opis;   // column 4 unticked
            EXPECT_TRUE(w.txtSignal1[5 * 1 + 2].wlaczone) << opis;
            // Outside factory mode a reading needs its row and its column.
            EXPECT_EQ(w.txtSignal1[5 * 3 + 1].wlaczone, fabryczny) << opis;
            EXPECT_EQ(w.txtSignal1[5 * 1 + 4].wlaczone, fabryczny) << opis;
        }
}

TEST(CisnienieVxWidok, WierszOdznaczonyIZaznaczonyPonownie)
{
    WidokCisnienia w = Widok(false, false);
    w.Check2[2] = false;
    w.Check2_Click(2);
    EXPECT_FALSE(w.txtPress[2].wlaczone);
    for (int j = 0; j < 5; ++j)
        EXPECT_FALSE(w.txtSignal1[std::size_t(10 + j)].wlaczone) << j;
    // Ticked again: the boxes of ticked columns that hold numbers.
    w.txtRef[1].tekst = QStringLiteral("abc");
    w.Check2[2] = true;
    w.Check2_Click(2);
    EXPECT_TRUE(w.txtPress[2].wlaczone);
    EXPECT_TRUE(w.txtSignal1[10].wlaczone);
    EXPECT_FALSE(w.txtSignal1[11].wlaczone); // reference not a number
    EXPECT_TRUE(w.txtSignal1[13].wlaczone);
    EXPECT_FALSE(w.txtSignal1[14].wlaczone); // column 4 unticked
    // A column unticked the same way.
    w.cbRefGasOnOff[0] = false;
    w.cbRefGasOnOff_Click(0);
    EXPECT_FALSE(w.txtRef[0].wlaczone);
    EXPECT_FALSE(w.txtSignal1[0].wlaczone);
    EXPECT_FALSE(w.txtSignal1[20].wlaczone);
}

TEST(CisnienieVxWidok, FokusKoloryIChwyt)
{
    WidokCisnienia w = Widok(false, false);
    w.Text1 = QStringLiteral("1001.4");
    w.Text10 = QStringLiteral("10.5");
    const WidokCisnienia przed = w;
    // Catch before any pressure or reading box had the focus copies nothing.
    w.Command3_Click();
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(w.txtSignal1[std::size_t(k)].tekst, przed.txtSignal1[std::size_t(k)].tekst);
    EXPECT_EQ(w.txtPress[2].tekst, przed.txtPress[2].tekst);

    w.txtPress_GotFocus(2);
    EXPECT_EQ(w.txtPress[2].kolor, KolorPola::Czerwony);
    w.txtSignal1_GotFocus(7);
    EXPECT_EQ(w.txtPress[2].kolor, KolorPola::Czarny);
    EXPECT_EQ(w.txtSignal1[7].kolor, KolorPola::Czerwony);
    // A reference box only selects: box 7 stays red and the Catch target.
    w.txtRef_GotFocus(1);
    EXPECT_EQ(w.txtSignal1[7].kolor, KolorPola::Czerwony);
    w.Command3_Click();
    EXPECT_EQ(w.txtSignal1[7].tekst, QStringLiteral("10.5"));
    EXPECT_EQ(w.txtPress[2].tekst, przed.txtPress[2].tekst);
    EXPECT_EQ(w.WybraneCisnienie, -1);

    // A pressure box as the target.
    w.txtPress_GotFocus(4);
    w.Command3_Click();
    EXPECT_EQ(w.txtPress[4].tekst, QStringLiteral("1001.4"));
    EXPECT_EQ(w.txtSignal1[7].kolor, KolorPola::Czarny);

    // A blue box turns red when focused, black when another box gets the focus.
    w.OznaczSpadajace({12});
    EXPECT_EQ(w.txtSignal1[12].kolor, KolorPola::Niebieski);
    w.txtSignal1_GotFocus(12);
    EXPECT_EQ(w.txtSignal1[12].kolor, KolorPola::Czerwony);
    w.txtPress_GotFocus(0);
    EXPECT_EQ(w.txtSignal1[12].kolor, KolorPola::Czarny);
    EXPECT_EQ(w.txtPress[4].kolor, KolorPola::Czarny);

    // Catch of the one-point frame.
    w.Command1_Click();
    EXPECT_EQ(w.Text2, QStringLiteral("1001.4"));
}

TEST(CisnienieVxWidok, OpuszczeniePolaPrzywracaLubFormatuje)
{
    WidokCisnienia w = Widok(false, false);
    const struct {
        const char* tekst;
        QString oczekiwany;
    } cisnienia[] = {{"abc", R(1013.2, 1)}, {"", R(1013.2, 1)}, {"1013.27", R(1013.3, 1)}};
    for (const auto& c : cisnienia) {
        w.txtPress[2].tekst = QString::fromLatin1(c.tekst).replace(QLatin1Char('.'), QLocale().decimalPoint());
        w.txtPress_GotFocus(2);
        w.txtPress_LostFocus(2);
        EXPECT_EQ(w.txtPress[2].tekst, c.oczekiwany) << c.tekst;
        EXPECT_EQ(w.txtPress[2].kolor, KolorPola::Czerwony); // leaving keeps the highlight
    }
    // References and readings with the dialog's decimals (d = 1).
    w.txtRef[1].tekst = QStringLiteral("x");
    w.txtRef_LostFocus(1);
    EXPECT_EQ(w.txtRef[1].tekst, R(10.0, 1));
    w.txtRef[1].tekst = QStringLiteral("12");
    w.txtRef_LostFocus(1);
    EXPECT_EQ(w.txtRef[1].tekst, R(12.0, 1));
    w.txtSignal1[13].tekst = QStringLiteral("?");
    w.txtSignal1_LostFocus(13);
    EXPECT_EQ(w.txtSignal1[13].tekst, R(20.3, 1)); // held 203 / 10
    // Nothing held changes by leaving a box.
    EXPECT_EQ(w.tabela.CisnieniaOdniesienia[2][0], 10132);
}
