// frmTypElch: its lists and options, the checks of the boxes (nothing sent on
// a bad box), the write plans of both layouts against the simulated board, a
// failed write named, the board read with codes that have no option.

#include "plyta_fixture.h"
#include "../common/nieudany_zapis.h"

#include "boards/channeldialog.h"
#include "boards/state.h"
#include "boards/ui/channeldialog.h"
#include "core/codes.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "link/state.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <variant>

using namespace vx::boards;

namespace vx::test {
namespace {

// These conversions need no board and no window. The decimal-point list runs over the codes -1 to
// 3, with -1 held in a byte as 255, so the index is the code plus one: 255 gives 0 and 2 gives 3.
TEST(DialogKanaluLogika, ListaPunktuDziesietnegoIOpcjeGazu)
{
    const QStringList p = PozycjeDP();
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0], QStringLiteral("-1            10"));
    EXPECT_EQ(p[4], QStringLiteral(" 3         0.001"));
    // Every item has the same width, so the two columns line up in a fixed-width font.
    for (const QString& s : p)
        EXPECT_EQ(s.size(), 16);
    EXPECT_EQ(IndeksDP(255), 0);
    EXPECT_EQ(IndeksDP(2), 3);
    // A code outside the list gives -1, which a combo box takes as no selection.
    EXPECT_EQ(IndeksDP(4), -1);
    EXPECT_EQ(KodDPZIndeksu(0), quint8(255));
    EXPECT_EQ(KodDPZIndeksu(4), quint8(3));
    // With nothing selected there is no code to write, and the empty result keeps a made-up one
    // from reaching the board.
    EXPECT_FALSE(KodDPZIndeksu(-1));

    // Options normally stand for the code minus 9: 17 is option 8 and 45 is option 36. Codes 9 and
    // 255 differ by caller: a board read selects nothing for them, while the opener selects
    // options 0 and 9. Codes such as 18 or 44 have no option in either case.
    struct Przypadek {
        int kod;
        int odczyt;  // what the board read selects
        int otwarcie; // what the opener selects from its copy
    } przypadki[] = {{9, -1, 0},  {10, 1, 1},  {17, 8, 8},   {18, -1, -1}, {19, -1, -1},
                     {44, -1, -1}, {45, 36, 36}, {46, -1, -1}, {254, -1, -1}, {255, -1, 9}};
    for (const auto& c : przypadki) {
        EXPECT_EQ(OpcjaGazuOdczytu(quint8(c.kod)), c.odczyt) << c.kod;
        EXPECT_EQ(OpcjaGazuOtwarcia(quint8(c.kod)), c.otwarcie) << c.kod;
    }
    EXPECT_EQ(KodGazuOpcji(0), 9);
    EXPECT_EQ(KodGazuOpcji(8), 17);
    // Option 9 breaks the plus-9 rule: it stands for 255, not 18.
    EXPECT_EQ(KodGazuOpcji(9), 255);
    EXPECT_EQ(KodGazuOpcji(36), 45);

    // The device name is matched with regard to case and in full: TESSARIC S1 gets the DRX title,
    // while TESSARIC alone and drx get the ordinary one.
    EXPECT_EQ(KluczTytuluKanalu(QStringLiteral("DRX")), QStringLiteral("frmTEL_001DRX"));
    EXPECT_EQ(KluczTytuluKanalu(QStringLiteral("TESSARIC S1")), QStringLiteral("frmTEL_001DRX"));
    EXPECT_EQ(KluczTytuluKanalu(QStringLiteral("TESSARIC")), QStringLiteral("frmTEL_001"));
    EXPECT_EQ(KluczTytuluKanalu(QStringLiteral("drx")), QStringLiteral("frmTEL_001"));
}

// The checks do not go box by box. Unreadable text in both zero shift and SO2 reports the zero
// shift, yet with both readable and too large SO2 is reported first. Changing the order changes
// which message the user sees.
TEST(DialogKanaluLogika, KolejnoscIKomunikatySprawdzania)
{
    // The accepted entry sits on the upper limits of zero shift, SO2 and CO, and its range has a
    // space between the digit groups. List index 2 is decimal-point code 1.
    const WpisKanalu dobry{QStringLiteral("255"), QStringLiteral("2000"), QStringLiteral("0"),
                           QStringLiteral("-1 000"), QStringLiteral("32000"), 2};
    const auto w = SprawdzWpisKanalu(dobry);
    ASSERT_TRUE(std::holds_alternative<WartosciKanalu>(w));
    const auto& v = std::get<WartosciKanalu>(w);
    EXPECT_EQ(v.zeroShift, 255);
    EXPECT_EQ(v.so2, 2000);
    EXPECT_EQ(v.zakres, -1000);
    EXPECT_EQ(v.co, 32000);
    EXPECT_EQ(v.dp, 1);

    // Messages are pairs of text keys. An NO error uses the correction pair whether the text is
    // unreadable or the value too large; for CO, unreadable text uses the number pair and only a
    // value over the limit uses the correction pair.
    const BladWpisu zero{QStringLiteral("TxtMsg_075"), QStringLiteral("TxtMsg_076")};
    const BladWpisu liczba{QStringLiteral("TxtMsg_077"), QStringLiteral("TxtMsg_078")};
    const BladWpisu korekcja{QStringLiteral("TxtMsg_079"), QStringLiteral("TxtMsg_078")};
    struct Przypadek {
        const char* opis;
        WpisKanalu wpis;
        BladWpisu blad;
    };
    // Builds each bad entry from the good one, so a row can fail only through the boxes it
    // changes.
    const auto z = [&](auto zmiana) {
        WpisKanalu w = dobry;
        zmiana(w);
        return w;
    };
    const Przypadek przypadki[] = {
        {"zero shift 256", z([](WpisKanalu& w) { w.zeroShift = QStringLiteral("256"); }), zero},
        {"zero shift text", z([](WpisKanalu& w) { w.zeroShift = QStringLiteral("x"); w.so2 = QStringLiteral("y"); }), zero},
        {"SO2 2001", z([](WpisKanalu& w) { w.so2 = QStringLiteral("2001"); }), liczba},
        {"NO 2001", z([](WpisKanalu& w) { w.no = QStringLiteral("2001"); }), korekcja},
        {"NO text", z([](WpisKanalu& w) { w.no = QStringLiteral("-"); }), korekcja},
        {"range text", z([](WpisKanalu& w) { w.zakres = QStringLiteral("e1"); }), liczba},
        {"range comma only", z([](WpisKanalu& w) { w.zakres = QStringLiteral(",5"); }), liczba},
        {"range 32768", z([](WpisKanalu& w) { w.zakres = QStringLiteral("32 768"); }), liczba},
        // The range is checked before the corrections' limits.
        {"range and SO2", z([](WpisKanalu& w) { w.zakres = QStringLiteral("-40000"); w.so2 = QStringLiteral("3000"); }),
         liczba},
        {"CO text", z([](WpisKanalu& w) { w.co = QString(); }), liczba},
        {"CO 32001", z([](WpisKanalu& w) { w.co = QStringLiteral("32001"); }), korekcja},
        {"SO2 before zero shift",
         z([](WpisKanalu& w) { w.so2 = QStringLiteral("3000"); w.zeroShift = QStringLiteral("300"); }), liczba},
        {"no decimal point", z([](WpisKanalu& w) { w.indeksDP = -1; }), {QStringLiteral("frmTEL_008"), QString()}},
    };
    for (const auto& p : przypadki) {
        const auto wynik = SprawdzWpisKanalu(p.wpis);
        // Stops the test if the entry was accepted, since taking the error out of the variant
        // would then throw.
        ASSERT_TRUE(std::holds_alternative<BladWpisu>(wynik)) << p.opis;
        EXPECT_EQ(std::get<BladWpisu>(wynik), p.blad) << p.opis;
    }
}

// Each box takes the number it begins with, "." being the decimal point:
// a comma ends the number instead of refusing the box.
TEST(DialogKanaluLogika, LiczbaWiodacaZKropka)
{
    // Only the zero shift text varies between rows. Rounding sends halves to the even neighbour,
    // so 1.5 and 2.5 both give 2. An exponent is not read, so 1e3 gives 1, and .6 counts as 0.6
    // and gives 1.
    struct Przypadek {
        const char* tekst;
        qint32 zeroShift;
    };
    const Przypadek przypadki[] = {
        {"1,5", 1}, {"1.5", 2}, {"2.5", 2}, {" 7 ", 7}, {"12abc", 12}, {"1e3", 1}, {"+3", 3}, {".6", 1},
    };
    for (const auto& p : przypadki) {
        // The other boxes stay the same in each row: 1,9 ends at the comma and gives 1, not 2; 20
        // ppm drops its unit; the space in -1 000,5 is skipped, the comma ends it and -1000
        // remains.
        WpisKanalu w{QString::fromLatin1(p.tekst), QStringLiteral("1,9"), QStringLiteral("20 ppm"),
                     QStringLiteral("-1 000,5"), QStringLiteral("300.4"), 0};
        const auto wynik = SprawdzWpisKanalu(w);
        ASSERT_TRUE(std::holds_alternative<WartosciKanalu>(wynik)) << p.tekst;
        const auto& v = std::get<WartosciKanalu>(wynik);
        EXPECT_EQ(v.zeroShift, p.zeroShift) << p.tekst;
        EXPECT_EQ(v.so2, 1) << p.tekst;
        EXPECT_EQ(v.no, 20) << p.tekst;
        EXPECT_EQ(v.zakres, -1000) << p.tekst;
        EXPECT_EQ(v.co, 300) << p.tekst;
    }
}

// Shared ground for the write tests: one simulated board reached through the CPU, a ready set of
// values, the record of frames sent, and a dialog opened as if from a given window.
class ZapisKanaluTest : public TestPlyty {
protected:
    void SetUp() override
    {
        TestPlyty::SetUp();
        sim::Modul m;
        m.typ = 32;
        Wstaw(m);
    }
    void TearDown() override
    {
        // The dialog is destroyed while the base fixture's simulated link and message recorder
        // still exist.
        dialog.reset();
        TestPlyty::TearDown();
    }
    // The wanted values, in order, are zero shift 12, SO2 150, NO 250, range -100, CO 3000 and
    // decimal point 2. Only the channel, the layout and the gas differ between tests; an empty gas
    // means none was chosen.
    static ZapisKanalu Zapis(int kanal, bool multi, std::optional<quint8> gaz)
    {
        ZapisKanalu z;
        z.kanal = kanal;
        z.multi = multi;
        z.wartosci = {12, 150, 250, -100, 3000, 2};
        z.jednostka = 1;
        z.gaz = gaz;
        return z;
    }
    // (order, cell, byte index) of the frames taken.
    QList<std::tuple<int, int, int>> Plan() const
    {
        QList<std::tuple<int, int, int>> p;
        // Order 0 names no cell, and only orders 16 and 18 carry a byte index; the places without
        // a meaning are set to 0 so that whole tuples can be compared.
        for (const auto& r : Ramki())
            p.append({r.kod, r.kod == 0 ? 0 : r.komorka(), r.kod == 16 || r.kod == 18 ? quint8(r.parametry.at(2)) : 0});
        return p;
    }
    frmTypElch* Dialog(const QString& opener)
    {
        // The opener's name is a global and must be set before the dialog is built and loaded.
        // Each call replaces the dialog of the call before, so pointers taken from it no longer
        // hold.
        core::stan.gNazwaFormyWywolujacej = opener;
        dialog = std::make_unique<frmTypElch>();
        dialog->Form_Load();
        return dialog.get();
    }
    void Wpisz(const char* pole, const QString& tekst) { core::UstawTekstKontrolki(dialog.get(), QLatin1String(pole), tekst); }
    std::unique_ptr<frmTypElch> dialog;
};

using P = std::tuple<int, int, int>;

// Every write is followed at once by order 17 on the same cell, which reads it back. Order 19
// writes a whole cell, 18 two bytes and 16 one byte, so the neighbours in shared cells 60, 18, 19
// and 20 are left alone. The fields go range, zero shift, SO2, NO, CO, unit, decimal point, and
// the gas last.
TEST_F(ZapisKanaluTest, PlanWarstwyWielosensorowej)
{
    const auto w = ZapiszNastawyKanalu(Zapis(7, true, 12));
    EXPECT_TRUE(w.udany());
    EXPECT_TRUE(w.gazZapisany);
    const QList<P> plan{{19, 369, 0}, {17, 369, 0}, {16, 60, 1},   {17, 60, 0},  {18, 18, 2},  {17, 18, 0},
                        {18, 19, 2},  {17, 19, 0},  {18, 20, 2},   {17, 20, 0},  {16, 368, 2}, {17, 368, 0},
                        {16, 368, 3}, {17, 368, 0}, {16, 368, 0},  {17, 368, 0}};
    EXPECT_EQ(Plan(), plan);
    // Range -100 as 00 00 9C 7F; Tox1 in bytes 2..3 and byte 1.
    EXPECT_EQ(Plyta().komorka(369), (sim::KomorkaEE{0, 0, 0x9C, 0x7F}));
    EXPECT_EQ(Plyta().komorka(60)[1], 12);
    // The words are stored low byte first, so the value is put together again as byte 2 plus 256
    // times byte 3.
    EXPECT_EQ(Plyta().komorka(18)[2] + 256 * Plyta().komorka(18)[3], 150);
    EXPECT_EQ(Plyta().komorka(20)[2] + 256 * Plyta().komorka(20)[3], 3000);
    EXPECT_EQ(Plyta().komorka(368), (sim::KomorkaEE{12, 0, 1, 2}));
    const auto& s = boards::stan;
    // The program's own copies must agree with the board after a successful save, since the dialog
    // is later filled from them.
    EXPECT_EQ(s.gZakresKanalu[7], -100);
    EXPECT_EQ(s.gZeroShiftKanalu[7], 12);
    EXPECT_EQ(s.gKorekcjaSO2Tox[7], 150);
    EXPECT_EQ(s.gKorekcjaNOTox[7], 250);
    EXPECT_EQ(s.gKorekcjaCOTox[7], 3000);
    EXPECT_EQ(s.gTypGazu[7], 12);

    // No gas chosen: the writes, then order 0.
    analizator.wyczyscHistorie();
    // The history was cleared, so the plan holds this second save alone. With no gas write to end
    // the save, an empty order 0 closes it.
    EXPECT_TRUE(ZapiszNastawyKanalu(Zapis(6, true, std::nullopt)).udany());
    EXPECT_EQ(std::get<0>(Plan().back()), 0);
    EXPECT_EQ(std::get<2>(Plan()[2]), 0); // Tox0 zero shift in byte 0
}

// This layout writes the zero shift to cell 62 and CO as a whole cell, 299, placed between the
// unit and the decimal point. Unlike the multi-sensor layout it ends with order 0 even when a gas
// was written.
TEST_F(ZapisKanaluTest, PlanWarstwyElektrochemicznejZHF)
{
    // HF (45) is written on this layout too.
    const auto w = ZapiszNastawyKanalu(Zapis(2, false, 45));
    EXPECT_TRUE(w.udany());
    const QList<P> plan{{19, 289, 0}, {17, 289, 0}, {16, 62, 0},  {17, 62, 0},  {16, 288, 2}, {17, 288, 0},
                        {19, 299, 0}, {17, 299, 0}, {16, 288, 3}, {17, 288, 0}, {16, 288, 0}, {17, 288, 0},
                        {0, 0, 0}};
    EXPECT_EQ(Plan(), plan);
    // 3000 is 0x0BB8, low byte first; as the whole cell is written, the upper two bytes become 0.
    EXPECT_EQ(Plyta().komorka(299), (sim::KomorkaEE{0xB8, 0x0B, 0, 0}));
    EXPECT_EQ(Plyta().komorka(288)[0], 45);
    EXPECT_EQ(boards::stan.gTypGazu[2], 45);
    // SO2 and NO are not written on this board.
    EXPECT_EQ(Plyta().komorka(18), (sim::KomorkaEE{0, 0, 0, 0}));
}

// Each row breaks one exchange and expects the setting that failed to be named and the save to
// stop there. Channel 1 starts at 256 + 16 = 272, its range is in 273 and its CO in 283. Unit,
// decimal point and gas share cell 272, and the unit is written first, so it is the one named for
// a fault there.
TEST_F(ZapisKanaluTest, NieudanyZapisNazwanyIZatrzymany)
{
    struct Przypadek {
        bool multi;
        int kanal;
        sim::Usterka usterka;
        PoleKanalu pole;
    } przypadki[] = {
        {false, 1, {sim::RodzajUsterki::ZapisNieprzyjety, 257 + 16}, PoleKanalu::Zakres},
        {true, 6, {sim::RodzajUsterki::ZapisZepsuty, 60}, PoleKanalu::ZeroShift},
        {true, 6, {sim::RodzajUsterki::ZapisNieprzyjety, 19}, PoleKanalu::NO},
        {true, 7, {sim::RodzajUsterki::ZapisNieprzyjety, 20}, PoleKanalu::CO},
        {false, 1, {sim::RodzajUsterki::ZapisNieprzyjety, 256 + 16, 1}, PoleKanalu::Jednostka},
        // A read-back that never comes reads 255, which is the DP code wanted.
        {false, 1, {sim::RodzajUsterki::Cisza, 256 + 16, -1, 3, 0, 17}, PoleKanalu::Jednostka},
        {false, 1, {sim::RodzajUsterki::Cisza, 267 + 16}, PoleKanalu::CO},
        {true, 7, {sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 0}, PoleKanalu::RozkazPusty},
    };
    for (const auto& p : przypadki) {
        Plyta().usterki = {p.usterka};
        // A failed row may leave the link marked off line and the copies changed, so both are put
        // back before the next row.
        link::stan.gOffLine = false;
        boards::Resetuj();
        boards::stan.gZeroShiftKanalu.fill(77);
        analizator.wyczyscHistorie();
        // On the multi-sensor layout order 0 is sent only when no gas is chosen, so the row that
        // makes it fail must leave the gas out.
        auto z = Zapis(p.kanal, p.multi, p.pole == PoleKanalu::RozkazPusty ? std::nullopt : std::optional<quint8>(10));
        z.wartosci.dp = 255;
        const auto w = ZapiszNastawyKanalu(z);
        ASSERT_TRUE(w.blad);
        EXPECT_EQ(*w.blad, p.pole) << p.usterka.komorka;
        // The gas is written last, so a failure at any earlier setting must leave it reported as
        // unwritten.
        EXPECT_FALSE(w.gazZapisany);
        // Nothing after the failed write: no order 0 unless it is what failed.
        if (p.pole != PoleKanalu::RozkazPusty) {
            EXPECT_FALSE(Kody().contains(0)) << p.usterka.komorka;
        }
    }
    // The suffix is added to the failure message, so it brings its own leading space; the gas has
    // none.
    EXPECT_EQ(OpisPolaKanalu(PoleKanalu::Zakres), QStringLiteral(" (Range)"));
    EXPECT_EQ(OpisPolaKanalu(PoleKanalu::ZeroShift), QStringLiteral(" (Zero shift)"));
    EXPECT_EQ(OpisPolaKanalu(PoleKanalu::Gaz), QString());
}

// Copies are updated setting by setting, and only after the read-back. The range was confirmed
// first and stays at -100 in its copy, while the zero shift, whose read-back got no answer, keeps
// the earlier 77. Nothing is rolled back.
TEST_F(ZapisKanaluTest, OdczytBezOdpowiedziNieZmieniaKopii)
{
    Plyta().usterki = {{sim::RodzajUsterki::Cisza, 62, -1, 3, 0, 17}};
    boards::stan.gZeroShiftKanalu[2] = 77;
    const auto w = ZapiszNastawyKanalu(Zapis(2, false, 10));
    EXPECT_EQ(w.blad, PoleKanalu::ZeroShift);
    EXPECT_EQ(boards::stan.gZeroShiftKanalu[2], 77);
    EXPECT_EQ(boards::stan.gZakresKanalu[2], -100);
}

// All boxes are checked before the first frame goes out, so one bad box leaves the board
// untouched. Text1 to Text5 hold zero shift, SO2, NO, range and CO; here only SO2 is bad, 3000
// against a limit of 2000.
TEST_F(ZapisKanaluTest, ZlePoleNicNieWysylaIPokazujeParaKluczy)
{
    Dialog(QStringLiteral("frmSensElch"));
    // The channel number reaches the dialog through Tag, as text.
    dialog->Tag = QStringLiteral("2");
    Wpisz("Text1", QStringLiteral("10"));
    Wpisz("Text2", QStringLiteral("3000"));
    Wpisz("Text3", QStringLiteral("0"));
    Wpisz("Text4", QStringLiteral("1 000"));
    Wpisz("Text5", QStringLiteral("0"));
    dialog->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    dialog->OKButton_Click();
    EXPECT_TRUE(Ramki().isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_077") + QLatin1Char('\n') + core::Tekst("TxtMsg_078"));
    // A bad entry is shown without icon or title, unlike a failed write, which has both.
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Brak);
    EXPECT_TRUE(komunikaty.komunikaty[0].tytul.isEmpty());
}

TEST_F(ZapisKanaluTest, ZapisDialoguNazwaPoleIWpisujeDoOpenera)
{
    // The multi-sensor board's window, by name, with the boxes Save refreshes.
    QWidget multi;
    // The dialog finds the window to refresh by its object name, so a plain widget with that name
    // and the right boxes can stand in for it.
    multi.setObjectName(QStringLiteral("frmSensMulti"));
    for (const char* n : {"Text1(7)", "Text4(7)", "Text5(7)", "Text6(7)", "Text6(1)"})
        core::NazwanePole(QLatin1String(n), &multi)->setText(QStringLiteral("old"));
    multi.show();
    // Gas 13 should select option 13 - 9 = 4, and decimal-point code 1 list index 2.
    boards::stan.gTypGazu[7] = 13;
    boards::stan.gZakresKanalu[7] = 500;
    boards::stan.gDPKanalu[7] = 1;
    Dialog(QStringLiteral("frmSensMulti"));
    dialog->PrzygotujDlaMulti(7);
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral(", Channel #7")));
    EXPECT_EQ(dialog->WybranyGaz(), 4);
    EXPECT_EQ(core::TekstKontrolki(dialog.get(), QStringLiteral("Text4")), QStringLiteral("500"));
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentIndex(), 2);
    // H2S chosen: no correction box is disabled but its own... none of SO2, NO, CO.
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("Text2"))->isEnabled());
    // The click handler is called by hand because it is what switches the correction boxes: the
    // channel's own gas needs no correction against itself, so choosing SO2 disables the SO2 box.
    dialog->WybierzGaz(3); // SO2
    dialog->Option1_Click();
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("Text2"))->isEnabled());

    Wpisz("Text1", QStringLiteral("9"));
    // The SO2 box is disabled by now, yet its text is still checked, written and copied to the
    // opener, as the 100 expected below shows.
    Wpisz("Text2", QStringLiteral("100"));
    Wpisz("Text3", QStringLiteral("200"));
    Wpisz("Text5", QStringLiteral("300"));
    dialog->OKButton_Click();
    EXPECT_EQ(core::TekstKontrolki(&multi, QStringLiteral("Text4(7)")), QStringLiteral("9"));
    EXPECT_EQ(core::TekstKontrolki(&multi, QStringLiteral("Text5(7)")), QStringLiteral("100"));
    EXPECT_EQ(core::TekstKontrolki(&multi, QStringLiteral("Text6(7)")), QStringLiteral("200"));
    // Channel 7's CO does not go to index 7: it goes to Text6(1), while Text6(7) holds NO.
    EXPECT_EQ(core::TekstKontrolki(&multi, QStringLiteral("Text6(1)")), QStringLiteral("300"));
    // Option 3 was saved as gas code 12, and the opener shows that code's name.
    EXPECT_EQ(core::TekstKontrolki(&multi, QStringLiteral("Text1(7)")), core::NazwaBloku(12));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_080"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Informacja);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // A unit write that does not verify: named, the dialog stays open.
    komunikaty.komunikaty.clear();
    // The wanted unit must differ from the one on the board. If both were 0, the refused write
    // would still read back as correct and the save would succeed.
    boards::stan.gJednostkaKanalu[6] = 1; // "%", where the board holds 0
    Dialog(QStringLiteral("frmSensMulti"));
    dialog->PrzygotujDlaMulti(6);
    // Cell 352 is 256 + 16 * 6, the start of channel 6's block, where the unit is the first
    // setting written.
    Plyta().usterki = {{sim::RodzajUsterki::ZapisNieprzyjety, 352, 1}};
    dialog->OKButton_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_074") + QStringLiteral(" (Unit)"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_081"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    // Accepting would close the dialog; without it the user can correct the entry or try again.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

// The analyzer gone during Save: no box of the transport's own, one box that
// names the setting not written and what went wrong on the link.
TEST_F(ZapisKanaluTest, AnalizatorZnikaJedenKomunikat)
{
    // First the board falls silent with the port still open, then the port itself disappears.
    for (const bool portZniknal : {false, true}) {
        // Undoes what the pass before may have left behind, since the port, the link state and the
        // faults are shared by both passes.
        port.otwieralny = true;
        link::stan.gOffLine = false;
        Plyta().usterki.clear();
        Dialog(QStringLiteral("frmSensMulti"));
        dialog->PrzygotujDlaMulti(6);
        if (portZniknal) {
            // Closing alone is not enough: a save could open the port again, so opening is refused
            // as well.
            link::BiezaceLacze().ZamknijPort();
            port.otwieralny = false;
        } else {
            Plyta().usterki = {{sim::RodzajUsterki::Cisza}};
        }
        komunikaty.komunikaty.clear();
        dialog->OKButton_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        const core::Komunikat& k = komunikaty.komunikaty[0];
        // The range is the first setting written, so it is the one named in both cases.
        EXPECT_TRUE(k.tekst.startsWith(core::Tekst("TxtMsg_074") + QStringLiteral(" (Range)"))) << k.tekst.toStdString();
        // The second part of the message tells a missing port from a missing answer, so the user
        // knows which side to look at.
        EXPECT_TRUE(k.tekst.contains(core::Tekst(portZniknal ? QStringLiteral("TxtLink_005") : QStringLiteral("TxtLink_002"))))
            << k.tekst.toStdString();
        EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
    // Makes the port usable again, as the second pass ended with it refused.
    port.otwieralny = true;
}

// A save that fails keeps every box as typed, from either board's window,
// shows no filler and says so in one box.
TEST_F(ZapisKanaluTest, NieudanyZapisZostawiaWpisanePola)
{
    // The two openers lead to different write plans, so both are tried: channel 6 on the
    // multi-sensor board and channel 2 on the electrochemical one.
    for (const bool multi : {true, false}) {
        Dialog(multi ? QStringLiteral("frmSensMulti") : QStringLiteral("frmSensElch"));
        if (multi)
            dialog->PrzygotujDlaMulti(6);
        else
            dialog->PrzygotujDlaElch(2);
        // Hands the dialog to the shared failure check as a set of actions: find the window, type
        // values, save, find the button. The typed numbers shift with n, so text left from another
        // round can be told from what was just typed.
        const test::OknoZapisu o{multi ? QStringLiteral("frmTypElch for frmSensMulti") : QStringLiteral("frmTypElch for frmSensElch"),
                                 [this] { return static_cast<QWidget*>(dialog.get()); },
                                 [this](int n) {
                                     Wpisz("Text1", QString::number(17 + n));
                                     Wpisz("Text2", QString::number(120 + n));
                                     Wpisz("Text3", QString::number(230 + n));
                                     Wpisz("Text4", QString::number(4000 + n));
                                     Wpisz("Text5", QString::number(340 + n));
                                 },
                                 [this] { dialog->OKButton_Click(); },
                                 [this] { return dialog->findChild<QAbstractButton*>(QStringLiteral("OKButton")); }};
        // Goes through the prepared link and board failures for this window; the message recorder
        // is passed along because the number of boxes shown is part of the check.
        test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, &Plyta(), -1), komunikaty);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
}

// A gas code without an option must leave the earlier choice alone. Codes 9 and 255 belong here
// too: on a board read they select nothing, although the opener's copy would select options for
// them.
TEST_F(ZapisKanaluTest, OdczytNastawElchKodyBezOpcji)
{
    struct Przypadek {
        quint8 kod;
        int wybrany; // option after the read, starting from Option1(2)
    } przypadki[] = {{10, 1}, {17, 8}, {45, 36}, {18, 2}, {19, 2}, {44, 2}, {200, 2}, {9, 2}, {255, 2}};
    for (const auto& p : przypadki) {
        // The cell holds gas, 0, unit 1 and decimal-point code 7; the list ends at code 3, so 7
        // has no item.
        Plyta().ustawKomorke(288, sim::KomorkaEE{p.kod, 0, 1, 7});
        // Bytes E8 83 are 0x83E8 = 33768, and taking off 32768 leaves 1000.
        Plyta().ustawKomorke(289, sim::KomorkaEE{0, 0, 0xE8, 0x83}); // 1000
        Plyta().ustawKomorke(62, sim::KomorkaEE{33, 0, 0, 0});
        // 0x2710 is 10000, stored without the shift.
        Plyta().ustawKomorke(299, sim::KomorkaEE{0x10, 0x27, 0, 0});
        Dialog(QStringLiteral("frmSensElch"));
        dialog->Tag = QStringLiteral("2");
        // Starting from option 2 makes an untouched choice visible: the rows that expect 2 are
        // those whose code selects nothing.
        dialog->WybierzGaz(2);
        EXPECT_TRUE(dialog->CzytajNastawySensElch());
        EXPECT_EQ(dialog->WybranyGaz(), p.wybrany) << int(p.kod);
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("Option2(1)"))->isChecked());
        // A decimal-point code without an item selects none.
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentIndex(), -1);
        // The range is shown with its digits grouped, while the CO correction below is shown
        // without grouping.
        EXPECT_EQ(core::TekstKontrolki(dialog.get(), QStringLiteral("Text4")), QStringLiteral("1 000"));
        EXPECT_EQ(core::TekstKontrolki(dialog.get(), QStringLiteral("Text1")), QStringLiteral("33"));
        EXPECT_EQ(core::TekstKontrolki(dialog.get(), QStringLiteral("Text5")), QStringLiteral("10000"));
    }
    // A silent board: the boxes keep their text.
    Plyta().usterki = {{sim::RodzajUsterki::Cisza, 289}};
    Dialog(QStringLiteral("frmSensElch"));
    dialog->Tag = QStringLiteral("2");
    // Text no read could produce, so any overwriting shows.
    Wpisz("Text4", QStringLiteral("kept"));
    Wpisz("Text1", QStringLiteral("kept"));
    EXPECT_FALSE(dialog->CzytajNastawySensElch());
    EXPECT_EQ(core::TekstKontrolki(dialog.get(), QStringLiteral("Text4")), QStringLiteral("kept"));
    // Text1 is filled from cell 62, which has no fault, and still keeps its text: one unanswered
    // cell makes the whole read fail without filling either box.
    EXPECT_EQ(core::TekstKontrolki(dialog.get(), QStringLiteral("Text1")), QStringLiteral("kept"));
}

// The title is chosen while the form loads, so the device type is set before each new dialog is
// opened; an open dialog is not expected to follow a later change.
TEST_F(ZapisKanaluTest, TytulWedlugTypuUrzadzenia)
{
    link::stan.gTypUrzadzenia = QStringLiteral("DRX");
    EXPECT_EQ(Dialog(QStringLiteral("frmSensElch"))->windowTitle(), core::Tekst("frmTEL_001DRX"));
    link::stan.gTypUrzadzenia = QStringLiteral("VEXLOR");
    EXPECT_EQ(Dialog(QStringLiteral("frmSensElch"))->windowTitle(), core::Tekst("frmTEL_001"));
    // The list is filled during loading too and holds the five codes from -1 to 3.
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 5);
}

} // namespace
} // namespace vx::test
