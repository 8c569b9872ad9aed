// The fuels window offscreen, against a temporary database and the simulated
// analyzer: the grid, the slot panel, edit mode, the commands and the column
// widths.

#include "config/fuels.h"
#include "config/fueltable.h"
#include "config/state.h"
#include "config/ui/fuelwindow.h"
#include "core/database.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/ui/filedialogs.h"
#include "konfiguracja_fixture.h"
#include "tools/simconfig.h"
#include "link/state.h"
#include "mainwindow/ui/openers.h"
#include "core/ui/windowregistry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <optional>

using namespace vx;
using namespace vx::config;
using core::Odpowiedz;
using sim::RodzajUsterki;

namespace {

// Drives the fuels window through its own handlers and compares three stores: the fuel table in
// the temporary database, the slot array stan.gPaliwa and bank 10 of the simulated analyzer. The
// fixture keeps the window in forma, finds its widgets by object name and reads records straight
// from the table, so a check does not depend on what the grid shows. A test that wants filled
// slots when the window opens must write the bank, call CzytajPaliwa and set gPaliwaOdczytane
// before Otworz. Message boxes are collected in komunikaty, which tests clear between steps so
// that their counts cover one action.
constexpr int kBankPaliw = 10;

class OknoPaliw : public test::TestKonfiguracji {
protected:
    // The base fixture comes first, then the config state is reset so that slots read by an
    // earlier test do not carry over. The C locale makes the decimal point fixed for code that
    // uses the default QLocale, as the tests type texts such as 12.5.
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        config::Resetuj();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        // The window goes before the state and the base fixture it works with. If it has already
        // destroyed itself, forma is null and the delete does nothing.
        delete forma.data();
        config::Resetuj();
        TestKonfiguracji::TearDown();
    }

    // Gives null when the window could not be created. A second call overwrites forma without
    // deleting the earlier window, so a test that opens twice deletes the first one itself.
    frmFuel* Otworz()
    {
        auto* f = qobject_cast<frmFuel*>(UtworzFrmFuel(nullptr));
        forma = f;
        return f;
    }
    // The name must match the widget's object name exactly, index included, as in "Text1(0)". A
    // miss records a failure but does not stop the test, and null is returned to the caller. forma
    // must already be set.
    template <typename T>
    T* K(const QString& nazwa) const
    {
        T* w = forma->findChild<T*>(nazwa);
        EXPECT_NE(w, nullptr) << nazwa.toStdString();
        return w;
    }
    // Maps a fuel number to its grid row. Rows 0 and 1 are headings, so the search starts at 2 and
    // fuel 0 normally sits in row 2. The result is -1 when the grid does not show the fuel, which
    // one test uses to prove a deletion.
    int Wiersz(int nr) const
    {
        QTableWidget* s = forma->MSFlexGrid1();
        for (int r = 2; r < s->rowCount(); ++r)
            if (s->item(r, 0)->text().toInt() == nr)
                return r;
        return -1;
    }
    // The fuel must be in the grid: for row -1 item() gives null, and this dereferences it.
    QColor Tlo(int nr) const { return forma->MSFlexGrid1()->item(Wiersz(nr), 0)->background().color(); }
    void Wybierz(int nr) { forma->ZaznaczWiersze(Wiersz(nr), Wiersz(nr)); }
    QStringList Teksty() const
    {
        QStringList t;
        for (const core::Komunikat& k : komunikaty.komunikaty)
            t << k.tekst;
        return t;
    }
    // Reads the table afresh on each call, so a list taken before a command and one taken after it
    // show whether records were added or removed.
    std::vector<int> Numery()
    {
        std::vector<RekordPaliwaBazy> r;
        EXPECT_TRUE(CzytajPaliwaBazy(r).ok);
        std::vector<int> n;
        for (const auto& x : r)
            n.push_back(x.FuelNo);
        return n;
    }
    // Returns a copy from a fresh read, or nothing when the number is absent. Tests that
    // dereference the result at once rely on the record being there.
    std::optional<RekordPaliwaBazy> Rekord(int nr)
    {
        std::vector<RekordPaliwaBazy> r;
        EXPECT_TRUE(CzytajPaliwaBazy(r).ok);
        for (const auto& x : r)
            if (x.FuelNo == nr)
                return x;
        return std::nullopt;
    }
    // Builds a slot whose values are fixed except for name, number and CO2max. Two slots made here
    // with the same CO2max therefore differ in name and number alone, and passing 15.6 instead of
    // 18.5 is enough to make their values differ.
    static PaliwoUzytkownika Slot(const QString& nazwa, quint8 nr, double co2 = 18.5)
    {
        PaliwoUzytkownika p;
        p.Name = NazwaPaliwa20(nazwa);
        p.CO2max = co2;
        p.HV = 17.5;
        p.A = 0.65;
        p.B = 0.9;
        p.Alpha = 1;
        p.O2ref = 11;
        p.Vss = 4.8;
        p.Vair = 4.4;
        p.Gaseous = 1;
        p.FuelNo = nr;
        p.EtaBonus = 2.5;
        return p;
    }
    void WAnalizatorze(const std::array<PaliwoUzytkownika, kLiczbaPaliw>& sloty)
    {
        QByteArray o;
        // The records are laid end to end in slot order from offset 0. Four of them fill the 160
        // bytes that the sending test reads back, so slot 1 begins at 40 and slot 2 at 80.
        for (const auto& p : sloty)
            o += KodujRekordPaliwa(p).bajty;
        analizator.cpu.zapisz(kBankPaliw, 0, o);
    }

    // The two heading rows show their captions and units; the first row that
    // does not is named.
    std::optional<int> NaglowekPusty() const
    {
        const QTableWidget* s = forma->MSFlexGrid1();
        // The value returned is the column where the caption in row 0 or the unit in row 1 is
        // absent or wrong. A missing item counts as wrong, which catches a grid that was cleared
        // and filled again without its headings.
        for (int k = 0; k < kLiczbaKolumnPaliw; ++k)
            if (!s->item(0, k) || s->item(0, k)->text() != NaglowkiPaliw()[static_cast<size_t>(k)]
                || !s->item(1, k) || s->item(1, k)->text() != JednostkiPaliw()[static_cast<size_t>(k)])
                return k;
        return std::nullopt;
    }

    // A QPointer turns null when the window is destroyed from elsewhere, for example by the window
    // registry, so TearDown cannot delete it twice.
    QPointer<frmFuel> forma;
};

} // namespace

TEST_F(OknoPaliw, SiatkaWKolejnosciNumerowZNazwamiIKoloramiBezSlotowGdyNieOdczytane)
{
    // Without fuel 6 the tenth row holds 200: names go by number, not by position.
    ASSERT_TRUE(UsunPaliwa({6}).baza.ok);
    ASSERT_TRUE(Otworz());
    const std::vector<int> przed = Numery();
    QTableWidget* s = forma->MSFlexGrid1();
    EXPECT_EQ(s->columnCount(), 12);
    // Column 11 exists but has width 0, so the user sees eleven of the twelve columns.
    EXPECT_EQ(s->columnWidth(11), 0);
    EXPECT_EQ(s->rowCount(), 2 + static_cast<int>(przed.size()));
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(s->item(0, k)->text(), NaglowkiPaliw()[static_cast<size_t>(k)]);
        EXPECT_EQ(s->item(1, k)->text(), JednostkiPaliw()[static_cast<size_t>(k)]);
        EXPECT_TRUE(s->item(0, k)->font().bold());
    }
    // Rows in number order; the base fuels' names by number.
    for (int r = 2; r < s->rowCount(); ++r)
        EXPECT_EQ(s->item(r, 0)->text().toInt(), przed[static_cast<size_t>(r - 2)]);
    EXPECT_EQ(s->item(Wiersz(7), 1)->text(), core::Tekst("TxtFuelName_7"));
    EXPECT_EQ(s->item(Wiersz(0), 1)->text(), core::Tekst("TxtFuelName_0"));
    // Fuels 0 to 5 and 7 to 9 take rows 2 to 10, which puts 200 in row 11. A name looked up by
    // position would be wrong from fuel 7 onwards.
    EXPECT_EQ(Wiersz(200), 11);
    EXPECT_EQ(s->item(Wiersz(200), 1)->text(), QStringLiteral("Reserved 200"));
    EXPECT_EQ(s->item(Wiersz(201), 1)->text(), QStringLiteral("Reserved 201"));
    // The background follows the class of the number: a base fuel, a reserved one from the 200s,
    // or 255 for the empty slot.
    EXPECT_EQ(Tlo(3), QColor(224, 224, 255));
    EXPECT_EQ(Tlo(203), QColor(208, 208, 255));
    EXPECT_EQ(Tlo(255), QColor(192, 255, 192));
    // Slots unread: hidden panel, send off, no comparison, no message.
    EXPECT_TRUE(K<QGroupBox>(QStringLiteral("Frame2"))->isHidden());
    EXPECT_FALSE(K<QPushButton>(QStringLiteral("Command2"))->isEnabled());
    EXPECT_TRUE(K<QPushButton>(QStringLiteral("Command1"))->isEnabled());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(Numery(), przed);
    // Opening the window sends nothing to the analyzer; the slots are read on command.
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    // Texts by key; row 2 is selected and current.
    EXPECT_EQ(K<QGroupBox>(QStringLiteral("Frame1"))->title(), core::Tekst("TxtFuel_041"));
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label20(2)"))->text(), core::Tekst("TxtFuel_021") + QStringLiteral(" #12"));
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("txtHV"))->toolTip(), core::Tekst("TxtFuel_013"));
    // BiezacyRekord counts records from 0, so it is the grid row less the two heading rows.
    EXPECT_EQ(forma->BiezacyRekord(), 0);
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("0"));
    // Natural gas is gaseous: MJ/m3.
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label14"))->text(), QStringLiteral("MJ/m3"));
    Wybierz(7);
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label14"))->text(), QStringLiteral("MJ/kg"));
    EXPECT_TRUE(K<QLineEdit>(QStringLiteral("txtFuelName"))->isReadOnly());
    // The window keeps room for 2400 twips of grid, its margins and the buttons.
    EXPECT_EQ(forma->minimumHeight(), core::Twipy(forma, 2400 + 2 * 120 + 1200));
}

TEST_F(OknoPaliw, OdczytWypelniaIPorownujeSloty)
{
    // This slot is made from a record with number 255, the name "---" and default values, so it
    // equals the table's record 255. The second read below needs it, because there an empty slot
    // must not count as a difference.
    const PaliwoUzytkownika slot255 = SlotZRekordu([] {
        RekordPaliwaBazy r;
        r.FuelNo = 255;
        r.Name = QStringLiteral("---");
        return r;
    }());
    // The four slots cover four cases: two fuels the table lacks, a base number that does not
    // belong in a user slot, and a reserved number.
    WAnalizatorze({Slot(QStringLiteral("Olej opałowy"), 20), Slot(QStringLiteral("Biogas"), 21, 19.5),
                   Slot(QStringLiteral("x"), 3), Slot(QStringLiteral("Reserved 201"), 201)});
    ASSERT_TRUE(Otworz());
    forma->Command1_Click();
    EXPECT_TRUE(config::stan.gPaliwaOdczytane);
    EXPECT_FALSE(K<QGroupBox>(QStringLiteral("Frame2"))->isHidden());
    EXPECT_TRUE(K<QPushButton>(QStringLiteral("Command2"))->isEnabled());
    // 20 and 21 added from the slots; slot 2 (3) compared with 255: changed.
    ASSERT_TRUE(Rekord(20));
    EXPECT_EQ(Rekord(20)->Name, NazwaPaliwa20(QStringLiteral("Olej opałowy")));
    EXPECT_TRUE(Rekord(21));
    EXPECT_FALSE(Rekord(3)->Name.startsWith(QLatin1Char('x')));
    // One box reports the comparison for the whole read, even though more than one slot may
    // differ.
    EXPECT_EQ(Teksty(), QStringList{core::Tekst("TxtFuel_029") + QLatin1Char('\n') + core::Tekst("TxtFuel_030")});
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text1(0)"))->text(), QStringLiteral("20"));
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text2(0)"))->text(), NazwaPaliwa20(QStringLiteral("Olej opałowy")));
    // Slot 2 arrived with base number 3 and is shown as 255, while slot 3 keeps its reserved
    // number 201.
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text1(2)"))->text(), QStringLiteral("255"));
    // A slot's field in the panel and the row of its fuel in the grid share a colour, here slot 1
    // and fuel 21, so the user can match them by eye.
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text1(1)"))->palette().color(QPalette::Base), QColor(223, 223, 128));
    EXPECT_EQ(Tlo(20), QColor(255, 255, 128));
    EXPECT_EQ(Tlo(21), QColor(223, 223, 128));
    // Class colours win over slot colours; the empty slot colours nothing.
    EXPECT_EQ(Tlo(201), QColor(208, 208, 255));
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text1(3)"))->text(), QStringLiteral("201"));
    EXPECT_EQ(Tlo(255), QColor(192, 255, 192));

    // The code-page name read, stored and compared equal: a second read changes nothing.
    komunikaty.komunikaty.clear();
    WAnalizatorze({Slot(QStringLiteral("Olej opałowy"), 20), Slot(QStringLiteral("Biogas"), 21, 19.5),
                   slot255, slot255});
    forma->Command1_Click();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join('|').toStdString();
    EXPECT_EQ(stan.gPaliwa[0].Name, NazwaPaliwa20(QStringLiteral("Olej opałowy")));

    // A read that fails hides the panel and disables sending.
    analizator.cpu.banki.erase(kBankPaliw);
    // With the bank gone from the simulator the read fails. The earlier successful read must not
    // leave the slots marked as read, or stale values could be sent.
    forma->Command1_Click();
    EXPECT_FALSE(config::stan.gPaliwaOdczytane);
    EXPECT_TRUE(K<QGroupBox>(QStringLiteral("Frame2"))->isHidden());
    EXPECT_FALSE(K<QPushButton>(QStringLiteral("Command2"))->isEnabled());
    EXPECT_TRUE(K<QPushButton>(QStringLiteral("Command1"))->isEnabled());
}

TEST_F(OknoPaliw, WysylanieWeryfikowane)
{
    WAnalizatorze({Slot(QStringLiteral("Pellets"), 20), Slot(QStringLiteral("Biogas"), 21, 19.5),
                   Slot(QStringLiteral("Oil"), 22, 15.6), Slot(QStringLiteral("Wood"), 23, 20.2)});
    // The slots are loaded before the window is made, so it opens with sending enabled. The four
    // fuels are new to the table and are added without a message.
    config::stan.gPaliwaOdczytane = CzytajPaliwa();
    ASSERT_TRUE(Otworz());
    ASSERT_TRUE(komunikaty.komunikaty.isEmpty());

    struct P {
        const char* opis;
        std::optional<sim::Usterka> usterka;
        bool sukces;
        // A piece of text that must occur somewhere in the messages of the round, joined with '|'.
        QString zawiera;
    };
    sim::Usterka nieprzyjety;
    nieprzyjety.rodzaj = RodzajUsterki::ZapisNieprzyjety;
    nieprzyjety.rozkaz = 5;
    nieprzyjety.bank = kBankPaliw;
    // Address 48 lies in slot 1, which covers bytes 40 to 79. The panel labels slot 2 as #12, so
    // the message has to name #11.
    nieprzyjety.adres = 48;
    nieprzyjety.ileRozkazow = 1;
    sim::Usterka cisza;
    cisza.rodzaj = RodzajUsterki::Cisza;
    cisza.rozkaz = 5;
    cisza.bank = kBankPaliw;
    for (const P& p : std::vector<P>{{"verified", std::nullopt, true, core::Tekst("TxtFuel_023")},
                                     {"slot does not take", nieprzyjety, false, QStringLiteral("#11")},
                                     {"silent analyzer", cisza, false, core::Tekst("TxtFuel_035")}}) {
        // Faults are appended below, so without this the fault of one round would still act in the
        // next.
        analizator.cpu.usterki.clear();
        // The analyzer holds other bytes, so a write that does not take shows.
        analizator.cpu.zapisz(kBankPaliw, 0, QByteArray(160, '\x5A'));
        if (p.usterka)
            analizator.cpu.usterki.push_back(*p.usterka);
        komunikaty.komunikaty.clear();
        // Both flags are set again so that each round starts online with readable slots, whatever
        // state the previous transfer left behind.
        link::stan.gOffLine = false;
        config::stan.gPaliwaOdczytane = true;
        // While the transfer waits: read and send off, a second send and a
        // close refused.
        bool czytanieWl = true, wysylanieWl = true, zamkniete = true;
        // The frame history is not cleared between rounds, so the count is taken as a difference
        // from this point.
        const int ramkiPrzed = Ramki(5).size();
        // The zero timer fires inside the event processing that Command2_Click does while it waits
        // for replies, so this code runs in the middle of the transfer. The three flags start as
        // true: if the timer did not run in time, the checks after the call would fail instead of
        // passing unnoticed. The lambda holds locals by reference and has to run before the round
        // ends.
        QTimer::singleShot(0, forma, [&] {
            czytanieWl = K<QPushButton>(QStringLiteral("Command1"))->isEnabled();
            wysylanieWl = K<QPushButton>(QStringLiteral("Command2"))->isEnabled();
            forma->Command2_Click();
            zamkniete = forma->close();
        });
        forma->Command2_Click();
        EXPECT_FALSE(czytanieWl) << p.opis;
        EXPECT_FALSE(wysylanieWl) << p.opis;
        EXPECT_FALSE(zamkniete) << p.opis;
        // Ten order 5 frames are the limit for one transfer. A nested send that had been let
        // through would push the count above it.
        EXPECT_LE(Ramki(5).size() - ramkiPrzed, 10) << p.opis;
        // The bank was filled with 0x5A beforehand, so equality here proves that the slots were
        // really written and not that they matched already.
        if (p.sukces) {
            QByteArray o;
            for (const auto& x : stan.gPaliwa)
                o += KodujRekordPaliwa(x).bajty;
            EXPECT_EQ(analizator.cpu.czytaj(kBankPaliw, 0, 160), o);
        }
        const QString wszystko = Teksty().join('|');
        EXPECT_EQ(Teksty().contains(core::Tekst("TxtFuel_023")), p.sukces) << p.opis << wszystko.toStdString();
        EXPECT_TRUE(wszystko.contains(p.zawiera)) << p.opis << wszystko.toStdString();
        // The transfer flag must drop after a failure too, otherwise reading, sending and closing
        // would stay blocked.
        EXPECT_FALSE(forma->Transfer());
        EXPECT_TRUE(K<QPushButton>(QStringLiteral("Command1"))->isEnabled()) << p.opis;
    }
    // The window is still usable: a read after the failures works.
    analizator.cpu.usterki.clear();
    link::stan.gOffLine = false;
    forma->Command1_Click();
    EXPECT_TRUE(config::stan.gPaliwaOdczytane);
}

TEST_F(OknoPaliw, TrybEdycjiChronioneNumeryIZapis)
{
    ASSERT_TRUE(Otworz());
    // Base fuels, a reserved number and the empty slot refuse editing. Each attempt gives exactly
    // one box and leaves the fields read-only.
    for (int nr : {3, 6, 201, 255}) {
        komunikaty.komunikaty.clear();
        Wybierz(nr);
        forma->Command5_Click();
        EXPECT_FALSE(forma->TrybEdycji()) << nr;
        EXPECT_TRUE(K<QLineEdit>(QStringLiteral("txtCO2_MAX"))->isReadOnly()) << nr;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << nr;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtFuel_036"));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtFuel_037"));
    }
    // Add: the new fuel (10) selected and in edit mode.
    komunikaty.komunikaty.clear();
    forma->Command8_Click();
    EXPECT_TRUE(forma->TrybEdycji());
    // Numbers 0 to 9 are taken by the base fuels, so the first free one is 10.
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("10"));
    EXPECT_FALSE(K<QLineEdit>(QStringLiteral("txtFuelName"))->isReadOnly());
    EXPECT_TRUE(K<QCheckBox>(QStringLiteral("chkFUEL_BITS"))->isEnabled());
    EXPECT_EQ(K<QPushButton>(QStringLiteral("Command5"))->text(), core::Tekst("TxtFuel_025"));

    // A numeric name beeps.
    K<QLineEdit>(QStringLiteral("txtFuelName"))->setText(QStringLiteral("123"));
    const int przedBeep = okno.beepy;
    // The handler is called directly, so the check does not depend on keyboard focus moving
    // between fields. It beeps without a box, which is why the count of messages further down is
    // still 1.
    forma->txtFuelName_Validate();
    EXPECT_EQ(okno.beepy, przedBeep + 1);

    // An invalid panel changes nothing; the first close leaves edit mode, keeps the window.
    const RekordPaliwaBazy przed = *Rekord(10);
    // The name and the CO2 value are valid and the heating value alone is not. The comparison with
    // the earlier record shows that the good fields are not stored on their own.
    K<QLineEdit>(QStringLiteral("txtFuelName"))->setText(QStringLiteral("Good name"));
    K<QLineEdit>(QStringLiteral("txtHV"))->setText(QStringLiteral("abc"));
    K<QLineEdit>(QStringLiteral("txtCO2_MAX"))->setText(QStringLiteral("12.5"));
    EXPECT_FALSE(forma->close());
    EXPECT_FALSE(forma->TrybEdycji());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtFuel_027")));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtFuel_028"));
    EXPECT_EQ(*Rekord(10), przed);

    // A valid edit with quotes and semicolons is stored verbatim, on a new selection.
    komunikaty.komunikaty.clear();
    Wybierz(10);
    // A double click on the grid is a second way into edit mode, beside Command5.
    forma->MSFlexGrid1_DblClick();
    ASSERT_TRUE(forma->TrybEdycji());
    // The apostrophe would end a string literal if the name were pasted into SQL text, so reading
    // back the same name shows that it reached the table as a value.
    const QString nazwa = QStringLiteral("O'il \"B\"; DROP x");
    K<QLineEdit>(QStringLiteral("txtFuelName"))->setText(nazwa);
    K<QLineEdit>(QStringLiteral("txtCO2_MAX"))->setText(QStringLiteral("15.6"));
    K<QCheckBox>(QStringLiteral("chkFUEL_BITS"))->setChecked(true);
    // The unit follows the check box at once, before the record is saved.
    EXPECT_EQ(K<QLabel>(QStringLiteral("Label14"))->text(), QStringLiteral("MJ/m3"));
    // The user moves to another row (as a click does: current cell and selection).
    forma->MSFlexGrid1()->setCurrentCell(Wiersz(255), 3);
    // Moving to another row ends the edit and saves it without asking, so the checks below read
    // the new values from the table.
    EXPECT_FALSE(forma->TrybEdycji());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(Rekord(10)->Name, nazwa);
    EXPECT_DOUBLE_EQ(Rekord(10)->liczby[0], 15.6);
    EXPECT_TRUE(Rekord(10)->Gaseous);
    EXPECT_EQ(forma->MSFlexGrid1()->item(Wiersz(10), 1)->text(), nazwa);
    EXPECT_EQ(forma->BiezacyRekord(), Wiersz(255) - 2);
    // Not editing: close closes.
    EXPECT_TRUE(forma->close());
}

TEST_F(OknoPaliw, UsuwanieZakresuZatrzymujeSieNaChronionym)
{
    ASSERT_TRUE(Otworz());
    for (int i = 0; i < 2; ++i)
        forma->Command8_Click(); // 10, 11
    forma->Command6_Click();
    ASSERT_TRUE(Rekord(11));
    const std::vector<int> przed = Numery();
    // No and Cancel have the same effect here: the question is shown once and the table stays as
    // it was.
    for (Odpowiedz o : {Odpowiedz::Nie, Odpowiedz::Anuluj}) {
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {o};
        forma->ZaznaczWiersze(Wiersz(9), Wiersz(11));
        forma->Command9_Click();
        EXPECT_EQ(Numery(), przed);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtFuel_031"));
        EXPECT_EQ(komunikaty.komunikaty[0].przyciski, core::Przyciski::TakNieAnuluj);
    }
    // 205, then 255 (protected): 205 stays deleted, 255 kept.
    komunikaty.komunikaty.clear();
    // Rows follow number order and nothing lies between 205 and 255, so the range covers 204, 205
    // and 255. Deletion runs upwards and stops at 255 without restoring what is already gone.
    komunikaty.odpowiedzi = {Odpowiedz::Tak};
    forma->ZaznaczWiersze(Wiersz(204), Wiersz(255));
    forma->Command9_Click();
    EXPECT_FALSE(Rekord(204));
    EXPECT_FALSE(Rekord(205));
    EXPECT_TRUE(Rekord(255));
    // The first box is the question and the second says that the protected fuel was refused.
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, core::Tekst("TxtFuel_033"));
    EXPECT_EQ(Wiersz(204), -1);
    // 9 to 11: all deletable.
    komunikaty.odpowiedzi = {Odpowiedz::Tak};
    // The ends are given in reverse, 11 before 9, so the command must accept a range selected from
    // the bottom up. Fuel 9 goes as well: being a base fuel does not protect it from deletion.
    forma->ZaznaczWiersze(Wiersz(11), Wiersz(9));
    forma->Command9_Click();
    EXPECT_FALSE(Rekord(9));
    EXPECT_FALSE(Rekord(10));
    EXPECT_FALSE(Rekord(11));
    EXPECT_TRUE(Rekord(8));
}

TEST_F(OknoPaliw, PrzypisanieDoSlotu)
{
    WAnalizatorze({Slot(QStringLiteral("Pellets"), 20), Slot(QStringLiteral("Biogas"), 21, 19.5),
                   Slot(QStringLiteral("Oil"), 22, 15.6), Slot(QStringLiteral("Wood"), 23, 20.2)});
    config::stan.gPaliwaOdczytane = CzytajPaliwa();
    ASSERT_TRUE(Otworz());
    komunikaty.komunikaty.clear();
    const int b0 = okno.beepy;
    // Fuels 5 and 9 are base fuels and may not go into a slot, and 20 is already in slot 0. Each
    // refusal is a beep with no box, three in all.
    for (int nr : {5, 9, 20}) {
        Wybierz(nr);
        forma->Command4_Click(0);
    }
    EXPECT_EQ(okno.beepy, b0 + 3);
    EXPECT_EQ(stan.gPaliwa[0].FuelNo, 20);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // Fuel 22's values come into slot 0; the values differed: changed.
    Wybierz(22);
    forma->Command4_Click(0);
    EXPECT_EQ(stan.gPaliwa[0].FuelNo, 22);
    // The value comes from table record 22, which was created from slot 2 when the window opened.
    // Slot 0 held 18.5 before, so the comparison reports a change.
    EXPECT_DOUBLE_EQ(stan.gPaliwa[0].CO2max, 15.6);
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("Text1(0)"))->text(), QStringLiteral("22"));
    EXPECT_EQ(Teksty(), QStringList{core::Tekst("TxtFuel_029") + QLatin1Char('\n') + core::Tekst("TxtFuel_030")});
    // Nothing was sent.
    EXPECT_TRUE(Ramki(5).isEmpty());
}

TEST_F(OknoPaliw, DodawanieGdyBrakWolnegoNumeru)
{
    {
        // The inner scope closes this connection before the window opens the same database.
        core::Baza b;
        ASSERT_TRUE(OtworzBazePaliw(b).ok);
        ASSERT_TRUE(b.Poczatek());
        for (int n = 10; n <= 254; ++n) {
            // Numbers 200 to 205 are skipped because the table already has them. The other 239
            // numbers from 10 to 254 are inserted in one transaction, which leaves no number for
            // Add to give out.
            if (n < 200 || n > 205) {
                ASSERT_TRUE(b.Wykonaj(QStringLiteral("INSERT INTO Fuels (\"Fuel No\") VALUES (?)"), {n}));
            }
        }
        ASSERT_TRUE(b.Zatwierdz());
    }
    ASSERT_TRUE(Otworz());
    const std::vector<int> przed = Numery();
    forma->Command8_Click();
    EXPECT_EQ(Numery(), przed);
    EXPECT_EQ(Teksty(), QStringList{core::Tekst("TxtFuel_039")});
    EXPECT_FALSE(forma->TrybEdycji());
}

TEST_F(OknoPaliw, SzerokosciKolumnWTwipach)
{
    ASSERT_TRUE(Otworz());
    QTableWidget* s = forma->MSFlexGrid1();
    s->setColumnWidth(2, 2);                        // narrower than 50 twips
    s->setColumnWidth(3, 4);                        // 60 twips at 96 dpi
    s->setColumnWidth(4, core::Twipy(forma, 1500));
    // Closing the window is what writes the column widths to the ini file.
    ASSERT_TRUE(forma->close());
    EXPECT_LT(core::CzytajIniWartosc(QStringLiteral("FuelColWidth"), QStringLiteral("11")), 1001);
    // Two pixels are 30 twips at 96 dpi, below the limit of 50, so the default of 1000 is stored
    // and the column comes back visible.
    EXPECT_EQ(core::CzytajIniWartosc(QStringLiteral("FuelColWidth"), QStringLiteral("2")), 1000);
    const int t3 = core::CzytajIniWartosc(QStringLiteral("FuelColWidth"), QStringLiteral("3"));
    EXPECT_EQ(t3, core::TwipyZPikseli(forma, 4));
    // The first window is deleted here because Otworz is about to overwrite forma.
    delete forma.data();

    ASSERT_TRUE(Otworz());
    s = forma->MSFlexGrid1();
    EXPECT_EQ(s->columnWidth(2), core::Twipy(forma, 1000));
    // A stored width of 50 twips or less is shown as a hidden column. Four pixels make 60 at 96
    // dpi, but another resolution can give a smaller number, so the expected value depends on t3.
    EXPECT_EQ(s->columnWidth(3), t3 > 50 ? core::Twipy(forma, t3) : 0);
    // The width went from twips to pixels, back to twips for the file and to pixels again. The
    // expected value takes the same steps, so that rounding at other resolutions does not break
    // the test.
    EXPECT_EQ(s->columnWidth(4), core::Twipy(forma, core::TwipyZPikseli(forma, core::Twipy(forma, 1500))));
    EXPECT_EQ(s->columnWidth(11), 0);
}

TEST_F(OknoPaliw, BazaNieDoOtwarciaZamykaOknoZJednymKomunikatem)
{
    // A directory under the database's name makes opening it as a file fail.
    ASSERT_TRUE(QDir(core::stan.gKatalogDanych).mkdir(QStringLiteral("vexlor.db")));
    EXPECT_EQ(UtworzFrmFuel(nullptr), nullptr);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtFuel_038")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("folder")))
        << komunikaty.komunikaty[0].tekst.toStdString();
}

TEST_F(OknoPaliw, OtwieraczZnosiOknoZamknietePrzyOtwarciu)
{
    mainwindow::RejestrujOknaProgramu();
    const core::OtwieraczOkna otwieracz = core::OtwieraczOknaDla(QStringLiteral("frmFuel"));
    ASSERT_TRUE(otwieracz);
    ASSERT_TRUE(QDir(core::stan.gKatalogDanych).mkdir(QStringLiteral("vexlor.db")));
    core::KontekstOtwarcia k;
    k.jak = core::Pokazanie::Osobne;
    otwieracz(k);
    // The window that failed to load must not stay in the registry, or the next call would try to
    // bring it forward instead of creating a new one.
    EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmFuel")), nullptr);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);

    // With the database back the same opener shows one window and then brings it forward.
    ASSERT_TRUE(QDir(core::stan.gKatalogDanych).rmdir(QStringLiteral("vexlor.db")));
    otwieracz(k);
    // The opener returns no window, so the fixture takes it from the registry.
    forma = qobject_cast<frmFuel*>(core::ZaladowaneOkno(QStringLiteral("frmFuel")));
    ASSERT_TRUE(forma);
    otwieracz(k);
    EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmFuel")), forma.data());
    // The registry outlives the test, so it is emptied here and later tests start without a
    // registered window.
    core::WyrejestrujWszystkieOkna();
}

TEST_F(OknoPaliw, SymulatorPokazujePorownanieZNowaTabela)
{
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator,
                                         &blad))
        << blad.toStdString();
    config::stan.gPaliwaOdczytane = CzytajPaliwa();
    ASSERT_TRUE(config::stan.gPaliwaOdczytane);
    // The numbers are taken before the window opens, because opening it is what adds the missing
    // fuels.
    const std::vector<int> przed = Numery();
    ASSERT_TRUE(Otworz());
    // The user fuels a new table lacks are added; the empty slot differs from record 255.
    for (int i = 0; i < 3; ++i) {
        const int nr = stan.gPaliwa[static_cast<size_t>(i)].FuelNo;
        EXPECT_TRUE(std::find(przed.begin(), przed.end(), nr) == przed.end()) << nr;
        EXPECT_TRUE(Rekord(nr)) << nr;
    }
    EXPECT_EQ(stan.gPaliwa[3].FuelNo, 255);
    EXPECT_EQ(Teksty(), QStringList{core::Tekst("TxtFuel_029") + QLatin1Char('\n') + core::Tekst("TxtFuel_030")});
}

TEST_F(OknoPaliw, PrzypisanieOdrzuconePrzezBazeNicNieZmienia)
{
    WAnalizatorze({Slot(QStringLiteral("Pellets"), 20), Slot(QStringLiteral("Biogas"), 21, 19.5),
                   Slot(QStringLiteral("Oil"), 22, 15.6), Slot(QStringLiteral("Wood"), 23, 20.2)});
    config::stan.gPaliwaOdczytane = CzytajPaliwa();
    ASSERT_TRUE(Otworz());
    // Slot 1 now holds a fuel the table lacks; the table refuses new records.
    stan.gPaliwa[1].FuelNo = 78;
    {
        core::Baza b;
        ASSERT_TRUE(OtworzBazePaliw(b).ok);
        // The trigger aborts inserts and leaves reads and updates working, so the failure comes at
        // the moment a record has to be added. Its text must then appear in the message.
        ASSERT_TRUE(b.Wykonaj(QStringLiteral("CREATE TRIGGER nie BEFORE INSERT ON Fuels "
                                             "BEGIN SELECT RAISE(ABORT, 'read-only fuels'); END")));
    }
    const auto sloty = stan.gPaliwa;
    const std::vector<int> przed = Numery();
    komunikaty.komunikaty.clear();
    Wybierz(22);
    forma->Command4_Click(0);
    // Putting fuel 22 into slot 0 would be valid by itself. Slot 1 holds fuel 78, which has to be
    // added to the table first, and since that fails the slots must stay exactly as they were.
    EXPECT_EQ(stan.gPaliwa, sloty);
    EXPECT_EQ(Numery(), przed);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtFuel_040")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("read-only fuels")));
}

// Every command that reads the records again keeps the heading rows'
// captions: Assign (taken or refused with a beep), a slot whose values
// differ, the read and the add.
TEST_F(OknoPaliw, NaglowkiZostajaPoPoleceniach)
{
    WAnalizatorze({Slot(QStringLiteral("Pellets"), 20), Slot(QStringLiteral("Biogas"), 21, 19.5),
                   Slot(QStringLiteral("Oil"), 22, 15.6), Slot(QStringLiteral("Wood"), 23, 20.2)});
    config::stan.gPaliwaOdczytane = CzytajPaliwa();
    ASSERT_TRUE(Otworz());
    ASSERT_EQ(NaglowekPusty(), std::nullopt);
    // The commands run in this order on one window, so each starts from the state the last one
    // left. Read takes the slots from the analyzer again and drops the assignment to slot 1, which
    // was never sent.
    const std::pair<const char*, std::function<void()>> polecenia[] = {
        {"Assign 20", [this] { Wybierz(20); forma->Command4_Click(0); }},
        {"Assign 22 (values differ)", [this] { Wybierz(22); forma->Command4_Click(1); }},
        {"Assign 5 (refused)", [this] { Wybierz(5); forma->Command4_Click(2); }},
        {"Read", [this] { forma->Command1_Click(); }},
        {"Assign 21", [this] { Wybierz(21); forma->Command4_Click(3); }},
        {"Add", [this] { forma->Command8_Click(); }},
    };
    for (const auto& [nazwa, polecenie] : polecenia) {
        polecenie();
        EXPECT_EQ(NaglowekPusty(), std::nullopt) << nazwa;
    }
}

TEST_F(OknoPaliw, OdczytKonczyEdycjeIZapisujeJa)
{
    ASSERT_TRUE(Otworz());
    forma->Command8_Click();
    ASSERT_TRUE(forma->TrybEdycji());
    K<QLineEdit>(QStringLiteral("txtFuelName"))->setText(QStringLiteral("Straw"));
    // The bank is removed so that the read itself fails. The edit must still be saved, which shows
    // that it is finished before the analyzer is asked.
    analizator.cpu.banki.erase(kBankPaliw);
    forma->Command1_Click();
    EXPECT_FALSE(forma->TrybEdycji());
    EXPECT_EQ(Rekord(10)->Name, QStringLiteral("Straw"));
    EXPECT_TRUE(K<QLineEdit>(QStringLiteral("txtFuelName"))->isReadOnly());
}
