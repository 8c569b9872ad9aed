// The measured-gas and divider dialogs opened by name from both IR windows:
// the preselection, the frames of each write, what is read back into the
// globals and the caller's fields, and the failures of a board that does not
// confirm or does not answer.

#include "dialogi_ir_fixture.h"

#include "irboards/irparams.h"
#include "ircal/state.h"

#include <QRadioButton>

using namespace vx;
using namespace vx::irboards;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Rozkaz;

namespace {

// Tests of a single window use this fixture directly and choose the window with the bool they pass
// to OtworzOkno.
class DialogiParametrow : public test::TestDialogowIR {};
// The parameter is the argument of OtworzOkno: true opens the newer window, false the older.
// WithParamInterface is mixed in, not TestWithParam, because the base class already brings the
// gtest Test with it.
class DialogiParametrowIR : public DialogiParametrow, public ::testing::WithParamInterface<bool> {};

// --- plain mappings -------------------------------------------------------------

TEST(ParametryIR, OpcjeGazuIKodyWObieStrony)
{
    // The codes come in two runs, 4 to 8 for options 0 to 4 and 32 to 33 for options 5 and 6, so
    // no single offset maps an option to its code. Each pair is checked both ways, as the dialog
    // writes by option and preselects by code.
    const std::pair<int, int> tabela[] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 32}, {6, 33}};
    for (const auto& [opcja, kod] : tabela) {
        EXPECT_EQ(KodGazuOpcji(opcja), kod) << opcja;
        EXPECT_EQ(OpcjaGazuIR(quint8(kod)), opcja) << kod;
    }
    // The neighbours of both runs (3 and 9, 31 and 34) and the ends of the byte must give an empty
    // result. Option 0 is a real gas, so an unknown code must not fall back to 0.
    for (int kod : {0, 3, 9, 31, 34, 255})
        EXPECT_FALSE(OpcjaGazuIR(quint8(kod))) << kod;
    EXPECT_EQ(PodpisGazuIR(5), QStringLiteral("N2O"));
}

TEST(ParametryIR, PreselekcjaTylkoDlaWartosciZPodpisow)
{
    // The lookup goes by the value in the caption, and each group has its own list: 50 is no
    // divider here but is rounder option 4 two lines below.
    EXPECT_EQ(OpcjaDzielnika(1000), 3);
    EXPECT_FALSE(OpcjaDzielnika(50));
    EXPECT_EQ(OpcjaRoundera(50), 4);
    EXPECT_FALSE(OpcjaRoundera(20));
    // The decimal point is kept as a raw byte, where 255 stands for -1. Both pairs fit option =
    // value + 1: -1 gives 0 and 3 gives 4. The value 4 lies past the last option, so nothing is
    // preselected.
    EXPECT_EQ(OpcjaDP(255), 0);
    EXPECT_EQ(OpcjaDP(3), 4);
    EXPECT_FALSE(OpcjaDP(4));
}

TEST(ParametryIR, BrakujacyWyborWKolejnosciKomunikatow)
{
    using U = UstawienieDzielnika;
    // Index 0 is a full choice in each group. Only an empty optional counts as missing, so a test
    // for zero in BrakujacyWybor would reject this value.
    const WyborDzielnika pelny{0, 0, 0, 0, 0};
    EXPECT_FALSE(BrakujacyWybor(pelny));
    struct Przypadek {
        // A pointer to member lets one loop empty a different field in each row.
        std::optional<int> WyborDzielnika::*pole;
        U brak;
        const char* klucz;
    } tabela[] = {{&WyborDzielnika::dzielnik, U::Dzielnik, "TxtMsg_007"},
                  {&WyborDzielnika::rounder, U::Rounder, "TxtMsg_008"},
                  {&WyborDzielnika::rounder1, U::Rounder1, "TxtMsg_009"},
                  {&WyborDzielnika::dp, U::DP, "TxtMsg_010"},
                  {&WyborDzielnika::jednostka, U::Jednostka, "TxtMsg_011"}};
    for (const auto& p : tabela) {
        // Each round starts again from the complete choice, so exactly one group is missing and
        // the answer cannot come from an earlier row.
        WyborDzielnika w = pelny;
        w.*(p.pole) = std::nullopt;
        ASSERT_EQ(BrakujacyWybor(w), p.brak) << p.klucz;
        EXPECT_STREQ(KluczBrakuWyboru(p.brak), p.klucz);
    }
    // The decimal point is checked before the unit.
    EXPECT_EQ(BrakujacyWybor(WyborDzielnika{0, 0, 0, std::nullopt, std::nullopt}), U::DP);
}

TEST(ParametryIR, PrzeliczenieStezeniaTylkoPrzyDokladnejEtykiecie)
{
    // The number is the new unit (0 ppm, 1 per cent) and the label is the unit the text is still
    // in. One per cent is 10000 ppm, so 0.5 becomes 5000 and 2500 becomes 0.25. Brackets, a
    // trailing blank, a text that is no number, an unknown unit or a label that already matches
    // the new unit give no result, and the caller's text must then stay.
    struct {
        const char* tekst;
        quint8 jednostka;
        const char* etykieta;
        std::optional<QString> wynik;
    } tabela[] = {
        {"0.5", 0, "%", QStringLiteral("5000")},  {"2500", 1, "ppm", QStringLiteral("0.25")},
        {"0.5", 0, "[%]", std::nullopt},         {"2500", 1, "ppm ", std::nullopt},
        {"", 0, "%", std::nullopt},              {"abc", 1, "ppm", std::nullopt},
        {"100", 0, "ppm", std::nullopt},         {"100", 1, "%", std::nullopt},
        {"7", 2, "%", std::nullopt},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(PrzeliczoneStezenie(QLatin1String(p.tekst), p.jednostka, QLatin1String(p.etykieta)), p.wynik)
            << p.tekst << " " << p.etykieta;
}

// --- measured gas -------------------------------------------------------------

TEST_P(DialogiParametrowIR, TypGazuZapisanyOdczytanyIWpisanyDoText6)
{
    const bool nowsza = GetParam();
    OtworzOkno(nowsza);
    // Options 2 and 0 are the codes 6 and 4 of the mapping table.
    const int opcjaPlyty = nowsza ? 2 : 0; // CH4 on the newer board, CO on the older one
    // The step is set up before the click on Command9 further down, because that click opens the
    // dialog the step works on.
    test::GdyPokazany<frmTypIR>([&](frmTypIR* d) {
        for (int i = 0; i < kLiczbaGazowIR; ++i)
            EXPECT_EQ(d->Option1(i)->isChecked(), i == opcjaPlyty) << i;
        // No to the question: nothing is sent.
        komunikaty.odpowiedzi = {Odpowiedz::Nie};
        // Option 6 is code 33, the value expected in the frame, the cell and the global.
        d->Option1(6)->click();
        d->OKButton_Click();
        EXPECT_TRUE(RamkiAnalizatora().isEmpty());
        EXPECT_TRUE(d->isVisible());
        // The one queued No is used up, so this second Save is confirmed, writes and closes the
        // dialog.
        d->OKButton_Click();
        EXPECT_FALSE(d->isVisible());
    });
    KliknijWOknie("Command9");
    // Order 16 writes one byte: the cell address low byte first (0, 1 is 256), the byte within the
    // cell (0), then the value 33. The empty order follows, and order 17 reads the same cell back,
    // which is where the global gets its value.
    const QList<QByteArray> oczekiwane = {Rozkaz({16, 0, 1, 0, 33, 0, 0}), Rozkaz({0, 0, 0, 0, 0, 0, 0}),
                                          Rozkaz({17, 0, 1, 0, 0, 0, 0})};
    EXPECT_EQ(Rozkazy(), oczekiwane);
    EXPECT_EQ(Plyta()->komorka(256)[0], 33);
    EXPECT_EQ(ircal::stan.nastawy.gTypGazuIR, 33);
    EXPECT_EQ(PoleOkna("Text6"), QStringLiteral("NO2"));
    // Three boxes: the question answered No, the same question confirmed, and the success text.
    // Index 1 is therefore the second question.
    ASSERT_EQ(komunikaty.komunikaty.size(), 3);
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, core::Tekst("TxtMsg_086"));
    EXPECT_EQ(komunikaty.komunikaty[1].tytul, core::Tekst("TxtMsg_084"));
    EXPECT_EQ(komunikaty.komunikaty[1].przyciski, core::Przyciski::TakNie);
    EXPECT_EQ(komunikaty.komunikaty[2].tekst, core::Tekst("TxtMsg_088"));
}

TEST_P(DialogiParametrowIR, BrakGazuDoMilczacejPlytyToPorazka)
{
    OtworzOkno(GetParam());
    const QString gaz = PoleOkna("Text6");
    // Taken before the dialog opens, to be compared after the failed write.
    const quint8 typ = ircal::stan.nastawy.gTypGazuIR;
    Plyta()->usterki = {Usterka{RodzajUsterki::Cisza}};
    test::GdyPokazany<frmTypIR>([&](frmTypIR* d) {
        // Command1 writes "no gas", the byte 255, without looking at the selected option.
        d->Command1_Click();
        EXPECT_TRUE(d->isVisible());
        d->CancelButton_Click();
    });
    KliknijWOknie("Command9");
    // TxtMsg_085 is the success text of this button, as the next test shows, so it must not appear
    // when the board stays silent.
    EXPECT_FALSE(TekstyKomunikatow().contains(core::Tekst("TxtMsg_085")));
    // The question, then one box: not written, and why.
    ASSERT_EQ(komunikaty.komunikaty.size(), 2) << TekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(core::Tekst("TxtMsg_006")));
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.contains(core::Tekst("TxtLink_002")));
    EXPECT_EQ(komunikaty.komunikaty.last().ikona, core::Ikona::Krytyczna);
    // Nothing was read back: the global and the caller keep what they had.
    EXPECT_EQ(ircal::stan.nastawy.gTypGazuIR, typ);
    EXPECT_EQ(PoleOkna("Text6"), gaz);
}

TEST_F(DialogiParametrow, BrakGazuZapisanyIInnyBajtOdczytany)
{
    OtworzOkno(false);
    // The dialog preselects from this global and not from a fresh read of the board, so it has to
    // be set before the click that opens the dialog. The code 255 belongs to no option.
    ircal::stan.nastawy.gTypGazuIR = 255;
    test::GdyPokazany<frmTypIR>([&](frmTypIR* d) {
        // Nothing preselected: Save only tells that no gas was written.
        for (int i = 0; i < kLiczbaGazowIR; ++i)
            EXPECT_FALSE(d->Option1(i)->isChecked());
        d->OKButton_Click();
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_087"));
        EXPECT_TRUE(RamkiAnalizatora().isEmpty());
        // The board takes 33 as 32.
        plyta->usterki = {Usterka{RodzajUsterki::ZapisZepsuty}};
        d->Option1(6)->click();
        d->OKButton_Click();
        // The board confirmed the order but holds another byte, so the value read back decides: it
        // is a failure and the dialog stays open for another try.
        EXPECT_TRUE(d->isVisible());
        plyta->usterki.clear();
        d->Command1_Click();
        EXPECT_FALSE(d->isVisible());
    });
    Kliknij("Command9");
    QStringList t = Teksty();
    // Index 0 is the answer to Save with nothing selected and 1 is the question, so the failed
    // write's two texts stand at 2 and 3. The question of Command1 and its success text come after
    // them, six in all.
    ASSERT_GE(t.size(), 6);
    EXPECT_EQ(t.mid(2, 2), (QStringList{core::Tekst("TxtMsg_006"), core::Tekst("TxtMsg_087")}));
    EXPECT_EQ(t.last(), core::Tekst("TxtMsg_085"));
    EXPECT_EQ(plyta->komorka(256)[0], 255);
    EXPECT_EQ(Pole("Text6"), QStringLiteral("---"));
}

// --- divider, rounders, unit, decimal point -------------------------------------

TEST_P(DialogiParametrowIR, DzielnikPelnyZapisZRamkamiIPolamiWywolujacego)
{
    const bool nowsza = GetParam();
    OtworzOkno(nowsza);
    // A copy, not a reference: the writes below change the global while the preselection is
    // compared with the old values.
    const ircal::NastawyIR n = ircal::stan.nastawy;
    UstawPoleOkna("txtStezenie(1)", nowsza ? QStringLiteral("0.5") : QStringLiteral("5000"));
    test::GdyPokazany<FrmDividerIR>([&](FrmDividerIR* d) {
        // The board's values preselected.
        const WyborDzielnika w = d->Wybor();
        // Both sides are optionals, so a board value without a caption must show up as an empty
        // choice and not as some default option.
        EXPECT_EQ(w.dzielnik, OpcjaDzielnika(n.gDzielnik));
        EXPECT_EQ(w.rounder, OpcjaRoundera(n.gRounder));
        EXPECT_EQ(w.rounder1, OpcjaRoundera(n.gRounder1));
        EXPECT_EQ(w.dp, OpcjaDP(n.gDP));
        EXPECT_EQ(w.jednostka, int(n.gJednostkaIR));
        // The first argument of Opcja is the group: 1 divider, 2 rounder, 3 decimal point, 4
        // rounder1, 5 unit. Groups 3 and 4 are not in the order of the writes.
        d->Opcja(1, 3)->click(); // divider 1000
        d->Opcja(2, 2)->click(); // rounder 5
        d->Opcja(4, 4)->click(); // rounder1 50
        d->Opcja(3, 0)->click(); // decimal point -1: the tenfold code
        d->Opcja(5, nowsza ? 0 : 1)->click();
        d->OKButton_Click();
        EXPECT_FALSE(d->isVisible());
    });
    KliknijWOknie("Command10");
    const int u = nowsza ? 0 : 1;
    // Five writes, each followed by the empty order and a read of the same cell. Order 18 carries
    // two bytes, low first: 232 + 3 * 256 = 1000 in cell 15. Cell 16 holds the rounder from byte 0
    // and rounder1 from byte 2. The unit and the decimal point are bytes 2 and 3 of cell 256,
    // written singly by order 16 so that the gas type in byte 0 is left alone.
    const QList<QByteArray> oczekiwane = {
        Rozkaz({18, 15, 0, 0, 232, 3, 0}), Rozkaz({0, 0, 0, 0, 0, 0, 0}), Rozkaz({17, 15, 0, 0, 0, 0, 0}),
        Rozkaz({18, 16, 0, 0, 5, 0, 0}),   Rozkaz({0, 0, 0, 0, 0, 0, 0}), Rozkaz({17, 16, 0, 0, 0, 0, 0}),
        Rozkaz({18, 16, 0, 2, 50, 0, 0}),  Rozkaz({0, 0, 0, 0, 0, 0, 0}), Rozkaz({17, 16, 0, 0, 0, 0, 0}),
        Rozkaz({16, 0, 1, 2, u, 0, 0}),    Rozkaz({0, 0, 0, 0, 0, 0, 0}), Rozkaz({17, 0, 1, 0, 0, 0, 0}),
        Rozkaz({16, 0, 1, 3, 255, 0, 0}),  Rozkaz({0, 0, 0, 0, 0, 0, 0}), Rozkaz({17, 0, 1, 0, 0, 0, 0})};
    EXPECT_EQ(Rozkazy(), oczekiwane);
    const ircal::NastawyIR& m = ircal::stan.nastawy;
    EXPECT_EQ(std::tuple(m.gDzielnik, m.gRounder, m.gRounder1, int(m.gJednostkaIR), int(m.gDP)),
              std::tuple(1000, 5, 50, u, 255));
    EXPECT_EQ(PoleOkna("Text7"), QStringLiteral("1000"));
    EXPECT_EQ(PoleOkna("Text8"), QStringLiteral("5"));
    EXPECT_EQ(PoleOkna("Text8a"), QStringLiteral("50"));
    // The field shows the raw byte, 255, and not the -1 of the option's caption.
    EXPECT_EQ(PoleOkna("Text11"), QStringLiteral("255"));
    EXPECT_EQ(PoleOkna("Text15"), nowsza ? QStringLiteral("ppm") : QStringLiteral("%"));
    // The older window's label is the bare unit: ppm to per cent. The newer
    // one shows it in brackets, so its point keeps its number.
    EXPECT_EQ(PoleOkna("txtStezenie(1)"), QStringLiteral("0.5"));
    EXPECT_EQ(PoleOkna("lblJedn(1)"), PoleOkna("Text15"));
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_014"));
}

TEST_F(DialogiParametrow, DzielnikLancuchStajeNaPierwszejPorazce)
{
    OtworzOkno(false);
    // A copy of the settings before the chain, to prove which of them the failed run left alone.
    const ircal::NastawyIR przed = ircal::stan.nastawy;
    const QString text8a = Pole("Text8a"), text11 = Pole("Text11"), text15 = Pole("Text15");
    // The rounder write does not take.
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety, 16, 1, 3, 0, 18}};
    test::GdyPokazany<FrmDividerIR>([&](FrmDividerIR* d) {
        // Divider option 2 is 100, the one value of this run that reaches the board.
        d->Opcja(1, 2)->click();
        d->Opcja(2, 5)->click();
        d->Opcja(4, 5)->click();
        d->Opcja(3, 4)->click();
        d->Opcja(5, 1)->click();
        d->OKButton_Click();
        EXPECT_TRUE(d->isVisible());
        d->CancelButton_Click();
    });
    Kliknij("Command10");
    // The divider was written before the chain broke and stays written: a later failure does not
    // undo earlier steps.
    EXPECT_EQ(plyta->komorka(15)[0], 100);
    // Still the old rounder 1 and rounder1 10, two values of two bytes each in one cell.
    EXPECT_EQ(plyta->komorka(16), (sim::KomorkaEE{1, 0, 10, 0}));
    EXPECT_EQ(plyta->komorka(256), (sim::KomorkaEE{4, 0xFF, 0, 0}));
    const ircal::NastawyIR& m = ircal::stan.nastawy;
    EXPECT_EQ(m.gDzielnik, 100);
    EXPECT_EQ(m.gRounder, przed.gRounder); // read back unchanged
    EXPECT_EQ(m.gRounder1, przed.gRounder1);
    EXPECT_EQ(m.gJednostkaIR, przed.gJednostkaIR);
    EXPECT_EQ(m.gDP, przed.gDP);
    // The divider and the failed rounder are both read back and shown. The three settings after
    // them were never tried, so their fields keep their texts.
    EXPECT_EQ(Pole("Text7"), QStringLiteral("100"));
    EXPECT_EQ(Pole("Text8"), QString::number(przed.gRounder));
    EXPECT_EQ(Pole("Text8a"), text8a);
    EXPECT_EQ(Pole("Text11"), text11);
    EXPECT_EQ(Pole("Text15"), text15);
    // Nothing after the failed write reached the board.
    for (const QByteArray& r : Rozkazy())
        EXPECT_FALSE(quint8(r[0]) == 16 || (quint8(r[0]) == 18 && r[3] == 2)) << r.toHex().constData();
    const core::Komunikat& k = komunikaty.komunikaty.last();
    EXPECT_TRUE(k.tekst.startsWith(core::Tekst("TxtMsg_015")));
    EXPECT_TRUE(k.tekst.endsWith(QStringLiteral("Rounder")));
    EXPECT_EQ(k.tytul, core::Tekst("TxtMsg_016"));
    EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
}

// A silent board: the question, then one box that names the setting not
// written and the link's time-out, no box of the transport's own.
TEST_P(DialogiParametrowIR, DzielnikDoMilczacejPlytyJedenKomunikat)
{
    OtworzOkno(GetParam());
    Plyta()->usterki = {Usterka{RodzajUsterki::Cisza}};
    test::GdyPokazany<FrmDividerIR>([&](FrmDividerIR* d) {
        // Only the divider is clicked. The other groups keep what was preselected, so the choice
        // is complete and the question is asked.
        d->Opcja(1, 2)->click();
        d->OKButton_Click();
        EXPECT_TRUE(d->isVisible());
        d->CancelButton_Click();
    });
    KliknijWOknie("Command10");
    ASSERT_EQ(komunikaty.komunikaty.size(), 2) << TekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    const core::Komunikat& k = komunikaty.komunikaty.last();
    EXPECT_TRUE(k.tekst.startsWith(core::Tekst("TxtMsg_015")));
    EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtLink_002"))) << k.tekst.toStdString();
    EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
}

TEST_F(DialogiParametrow, DzielnikBezWyboruPokazujeKomunikatGrupy)
{
    OtworzOkno(false);
    ircal::stan.nastawy.gDzielnik = 50; // not one of the captions
    ircal::stan.nastawy.gDP = 4;        // not offered
    test::GdyPokazany<FrmDividerIR>([&](FrmDividerIR* d) {
        EXPECT_FALSE(d->Wybor().dzielnik);
        EXPECT_FALSE(d->Wybor().dp);
        // Two groups are empty here, the divider and the decimal point. One box is shown per Save,
        // for the first missing group.
        d->OKButton_Click();
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_007"));
        d->Opcja(1, 0)->click();
        d->OKButton_Click();
        // The rounders were preselected from the board, so the next missing group is the decimal
        // point.
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_010"));
        d->Opcja(3, 1)->click();
        // Now the choice is complete and Save gets as far as the question. No leaves the dialog
        // open.
        komunikaty.odpowiedzi = {Odpowiedz::Nie};
        d->OKButton_Click();
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_012"));
        EXPECT_TRUE(d->isVisible());
        d->CancelButton_Click();
    });
    Kliknij("Command10");
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    // The pointer to the calling window must be cleared on Cancel too, or it would outlive the
    // dialog's use of it.
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
}

TEST_F(DialogiParametrow, JednostkaPrzeliczanaPrzyGolejEtykiecieWNowszymOknie)
{
    OtworzOkno(true);
    // As a previous unit change leaves it: the bare unit.
    UstawPoleOkna("lblJedn(1)", QStringLiteral("%"));
    UstawPoleOkna("txtStezenie(1)", QStringLiteral("0.5"));
    test::GdyPokazany<FrmDividerIR>([&](FrmDividerIR* d) {
        d->Opcja(5, 0)->click();
        d->OKButton_Click();
    });
    KliknijWOknie("Command10");
    // 0.5 per cent is 0.5 * 10000 = 5000 ppm. With the label in brackets the same text would have
    // stayed 0.5, as in the full write above.
    EXPECT_EQ(PoleOkna("txtStezenie(1)"), QStringLiteral("5000"));
    EXPECT_EQ(PoleOkna("lblJedn(1)"), QStringLiteral("ppm"));
}

// Bool gives false and true, so each TEST_P runs once per window. The suffix tells in the test's
// name which one failed.
INSTANTIATE_TEST_SUITE_P(ObaOkna, DialogiParametrowIR, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Nowsza" : "Starsza"; });

} // namespace
