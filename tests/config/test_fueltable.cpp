// The fuels table on a temporary database: creation with the template
// records, number classes, the free number, the comparison with the slots,
// add, delete and the edit check.

#include "../common/fixtures.h"
#include "config/fueltable.h"
#include "config/state.h"
#include "core/database.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace vx;
using namespace vx::config;

namespace {

// Gives each test direct access to the Fuels table beside the functions under test. The helpers
// open the database anew on each call, so what they return has been through the database and is
// not a cached copy.
class TabelaPaliw : public test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        config::Resetuj();
        // Edited numbers are read in the default locale, so it is fixed here; otherwise "20.2"
        // would depend on the machine's settings.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        config::Resetuj();
        TestRdzenia::TearDown();
    }

    // A failed read is recorded as a test failure here, but the test goes on with whatever the
    // vector holds.
    std::vector<RekordPaliwaBazy> Rekordy()
    {
        std::vector<RekordPaliwaBazy> r;
        EXPECT_TRUE(CzytajPaliwaBazy(r).ok);
        return r;
    }
    // Keeps the order in which the records were read. The tests compare it with ascending lists,
    // so they check the table's order as well as its content.
    std::vector<int> Numery()
    {
        std::vector<int> n;
        for (const RekordPaliwaBazy& r : Rekordy())
            n.push_back(r.FuelNo);
        return n;
    }
    // Gives nullopt when the number is absent. Tests that dereference the result directly rely on
    // the record being there.
    std::optional<RekordPaliwaBazy> Rekord(int nr)
    {
        for (const RekordPaliwaBazy& r : Rekordy())
            if (r.FuelNo == nr)
                return r;
        return std::nullopt;
    }
    // Returns false both when the database can't be opened and when the statement is refused, so
    // an EXPECT_FALSE on it doesn't tell the two apart.
    bool Sql(const QString& sql, const QVariantList& w = {})
    {
        core::Baza b;
        return OtworzBazePaliw(b).ok && b.Wykonaj(sql, w);
    }
    static RekordPaliwaBazy Paliwo(int nr, const QString& nazwa, double co2, bool gaz = false)
    {
        RekordPaliwaBazy r;
        r.FuelNo = nr;
        r.Name = nazwa;
        // The positions are fixed: CO2max, HV, A, B, Alpha, O2ref, Vss, Vair, Eta bonus. The other
        // tests index the array by this order, for example 1 for HV and 8 for Eta bonus.
        r.liczby = {co2, 20.5, 0.65, 0.9, 1, 11, 4.8, 4.4, 1.5};
        r.Gaseous = gaz;
        return r;
    }
    // Numbers od..do not held yet, in one transaction (keeps the tests fast).
    bool WstawZakres(int od, int doN)
    {
        core::Baza b;
        if (!OtworzBazePaliw(b).ok || !b.Poczatek())
            return false;
        // OR IGNORE leaves numbers already present as they are, so a range such as 21..254 may run
        // across the template's 200..205 without failing or replacing them.
        for (int n = od; n <= doN; ++n) {
            const RekordPaliwaBazy r = Paliwo(n, QStringLiteral("F"), 10);
            if (!b.Wykonaj(QStringLiteral("INSERT OR IGNORE INTO Fuels (\"Fuel No\", Name, CO2max) VALUES (?,?,?)"),
                           {r.FuelNo, r.Name, r.liczby[0]}))
                return false;
        }
        return b.Zatwierdz();
    }
    // A plain INSERT, unlike the range helper, so a number already in the table makes it return
    // false; the duplicate test depends on that.
    bool Wstaw(const RekordPaliwaBazy& r)
    {
        return Sql(QStringLiteral("INSERT INTO Fuels (\"Fuel No\", Name, CO2max, HV, A, B, Alpha, O2ref, Vss, Vair, "
                                  "\"Eta bonus\", Gaseous) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {r.FuelNo, r.Name, r.liczby[0], r.liczby[1], r.liczby[2], r.liczby[3], r.liczby[4], r.liczby[5],
                    r.liczby[6], r.liczby[7], r.liczby[8], r.Gaseous ? 1 : 0});
    }
};

// The numbers of the template records in ascending order. Tests derive their expected lists and
// counts from it.
const std::vector<int> kWzor = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200, 201, 202, 203, 204, 205, 255};

} // namespace

TEST_F(TabelaPaliw, TworzonaZeWzoremGdyBrakIZachowanaGdyJest)
{
    // No test step creates the table: this first read finds none and brings in the template.
    EXPECT_EQ(Numery(), kWzor);
    {
        core::Baza b;
        ASSERT_TRUE(OtworzBazePaliw(b).ok);
        EXPECT_EQ(*b.Kolumny(QStringLiteral("Fuels")), KolumnyPaliw());
    }
    // The template's values fit the fuel record exactly.
    for (const RekordPaliwaBazy& r : Rekordy()) {
        PolaEdycjiPaliwa p;
        p.Name = r.Name;
        // Seventeen significant digits reproduce a double exactly, so the edit check sees the
        // stored value itself and not a rounded one that might happen to fit.
        for (size_t i = 0; i < r.liczby.size(); ++i)
            p.liczby[i] = QString::number(r.liczby[i], 'g', 17);
        EXPECT_TRUE(SprawdzEdycjePaliwa(r.FuelNo, p).rekord.has_value()) << r.FuelNo;
    }
    // A table present is kept as it is.
    ASSERT_TRUE(Sql(QStringLiteral("DELETE FROM Fuels WHERE \"Fuel No\" = 7")));
    ASSERT_TRUE(Wstaw(Paliwo(40, QStringLiteral("Mine"), 18)));
    std::vector<int> oczekiwane = kWzor;
    oczekiwane.erase(std::find(oczekiwane.begin(), oczekiwane.end(), 7));
    // Without 7 the list starts 0..6, 8, 9, which is nine entries, so index 9 puts 40 just before
    // 200. If the template were applied again, 7 would come back and the comparison would fail.
    oczekiwane.insert(oczekiwane.begin() + 9, 40);
    EXPECT_EQ(Numery(), oczekiwane);
}

TEST_F(TabelaPaliw, TabelaOdrzucaTekstWLiczbachDlugaNazweIPowtorzonyNumer)
{
    ASSERT_EQ(Numery(), kWzor);
    // These statements bypass the edit check, so the refusals come from the table's own
    // constraints: text in a number column, a name of 21 characters and a repeated number.
    EXPECT_FALSE(Sql(QStringLiteral("UPDATE Fuels SET HV = ? WHERE \"Fuel No\" = 3"), {QStringLiteral("abc")}));
    EXPECT_FALSE(Sql(QStringLiteral("UPDATE Fuels SET Name = ? WHERE \"Fuel No\" = 3"), {QString(21, 'x')}));
    EXPECT_FALSE(Wstaw(Paliwo(3, QStringLiteral("again"), 1)));
    EXPECT_EQ(Rekord(3)->Name, QStringLiteral("Propane"));
}

TEST_F(TabelaPaliw, KlasyNumerow)
{
    struct P {
        int nr;
        bool edycja, usuwanie, przypisanie;
        std::optional<KolorRgb> kolor;
    };
    const KolorRgb baza{224, 224, 255}, zastrz{208, 208, 255}, pusty{192, 255, 192};
    // Both ends of each class are covered: 0..5 are fixed, 6..9 can only be deleted, 10..199 and
    // 206..254 are free for everything, 200..205 can be deleted and assigned but not edited, and
    // 255 can only be assigned. The free numbers have no class colour.
    for (const P& p : std::vector<P>{{0, false, false, false, baza},
                                     {5, false, false, false, baza},
                                     {6, false, true, false, baza},
                                     {9, false, true, false, baza},
                                     {10, true, true, true, std::nullopt},
                                     {199, true, true, true, std::nullopt},
                                     {200, false, true, true, zastrz},
                                     {205, false, true, true, zastrz},
                                     {206, true, true, true, std::nullopt},
                                     {254, true, true, true, std::nullopt},
                                     {255, false, false, true, pusty}}) {
        EXPECT_EQ(PaliwoEdytowalne(p.nr), p.edycja) << p.nr;
        EXPECT_EQ(PaliwoUsuwalne(p.nr), p.usuwanie) << p.nr;
        EXPECT_EQ(PaliwoPrzypisywalne(p.nr, 30), p.przypisanie) << p.nr;
        EXPECT_EQ(KolorKlasyPaliwa(p.nr), p.kolor) << p.nr;
    }
    // The second argument rules out its own number: 30 would be assignable as such, but not
    // against 30.
    EXPECT_FALSE(PaliwoPrzypisywalne(30, 30));
    // Slot numbers below 6 are looked up as 255, and from 6 on as themselves. The comparison with
    // the slots builds on this.
    EXPECT_EQ(NumerSzukanyDlaSlotu(3), 255);
    EXPECT_EQ(NumerSzukanyDlaSlotu(5), 255);
    EXPECT_EQ(NumerSzukanyDlaSlotu(6), 6);
    EXPECT_EQ(NumerSzukanyDlaSlotu(7), 7);
    EXPECT_EQ(KolorSlotu(0), (KolorRgb{255, 255, 128}));
    EXPECT_EQ(KolorSlotu(3), (KolorRgb{159, 159, 128}));
    // Two rows stand above the records, so row and position differ by 2, in both directions.
    EXPECT_EQ(PozycjaWiersza(2), 0);
    EXPECT_EQ(WierszPozycji(5), 7);
    // The heading differs from the database column, which is called A. Indexes count the number
    // and the name first, so 4 is the third value and 10 is Eta bonus.
    EXPECT_EQ(NaglowkiPaliw()[4], QStringLiteral("A1"));
    EXPECT_EQ(JednostkiPaliw()[3], QStringLiteral("MJ/m3 MJ/kg"));
    EXPECT_EQ(NaglowkiPaliw()[10], QStringLiteral("Eta bonus"));
    EXPECT_EQ(JednostkiPaliw()[8], QStringLiteral("m3"));
}

TEST_F(TabelaPaliw, WolnyNumerLukaIBrak)
{
    core::Baza b;
    ASSERT_TRUE(OtworzBazePaliw(b).ok);
    // The template holds 6..9: the first free is 10.
    EXPECT_EQ(SzukajWolnyNrPaliwa(b), 10);
    ASSERT_TRUE(WstawZakres(10, 20));
    EXPECT_EQ(SzukajWolnyNrPaliwa(b), 21);
    ASSERT_TRUE(Sql(QStringLiteral("DELETE FROM Fuels WHERE \"Fuel No\" = 6")));
    EXPECT_EQ(SzukajWolnyNrPaliwa(b), 6);
    ASSERT_TRUE(WstawZakres(21, 254));
    EXPECT_EQ(SzukajWolnyNrPaliwa(b), 6);
    ASSERT_TRUE(Wstaw(Paliwo(6, QStringLiteral("F"), 10)));
    // With 6..254 all taken the result is 255, the number of the empty slot's record, which here
    // means that none is free. DodajPaliwo() has to recognise it and not insert it.
    EXPECT_EQ(SzukajWolnyNrPaliwa(b), 255);
}

TEST_F(TabelaPaliw, DodawanieBierzeWolnyNumerAGdyBrakOdmawia)
{
    const WynikDodania w = DodajPaliwo();
    ASSERT_TRUE(w.baza.ok);
    EXPECT_FALSE(w.brakWolnego);
    EXPECT_EQ(w.numer, 10);
    const std::optional<RekordPaliwaBazy> r = Rekord(10);
    ASSERT_TRUE(r);
    // A new record starts with an empty name and zeros in all its values.
    EXPECT_EQ(r->Name, QString());
    EXPECT_EQ(r->liczby, (std::array<double, kLiczbaLiczbPaliwa>{}));

    // Every number of 6..254 taken: no second record 255.
    ASSERT_TRUE(WstawZakres(11, 254));
    const size_t ile = Rekordy().size();
    const WynikDodania pelna = DodajPaliwo();
    // A full table is not a database error: baza.ok stays true and brakWolnego carries the
    // refusal, with -1 as the number.
    EXPECT_TRUE(pelna.baza.ok);
    EXPECT_TRUE(pelna.brakWolnego);
    EXPECT_EQ(pelna.numer, -1);
    EXPECT_EQ(Rekordy().size(), ile);
}

TEST_F(TabelaPaliw, UsuwanieZatrzymujeSieNaChronionymNumerze)
{
    for (int n : {12, 14, 20})
        ASSERT_TRUE(Wstaw(Paliwo(n, QStringLiteral("F"), 10)));
    struct P {
        std::vector<int> numery;
        int usuniete;
        std::optional<int> chroniony;
        std::vector<int> zostaja, znikaja;
    };
    // The rows run one after another on the same table. Deletion follows the given order and stops
    // at the first protected number: for {12, 3, 14} record 12 goes, 3 is reported and 14 is never
    // tried. What was deleted before the stop stays deleted.
    for (const P& p : std::vector<P>{{{12, 3, 14}, 1, 3, {3, 14}, {12}},
                                     {{6, 9, 200, 205}, 4, std::nullopt, {}, {6, 9, 200, 205}},
                                     {{0}, 0, 0, {0}, {}},
                                     {{20, 255, 7}, 1, 255, {255, 7}, {20}}}) {
        const WynikUsuwania w = UsunPaliwa(p.numery);
        EXPECT_TRUE(w.baza.ok);
        EXPECT_EQ(w.usuniete, p.usuniete);
        EXPECT_EQ(w.chroniony, p.chroniony);
        for (int n : p.zostaja)
            EXPECT_TRUE(Rekord(n)) << n;
        for (int n : p.znikaja)
            EXPECT_FALSE(Rekord(n)) << n;
    }
}

TEST_F(TabelaPaliw, BladBazyNieZmieniaTabeli)
{
    ASSERT_TRUE(Wstaw(Paliwo(12, QStringLiteral("F"), 10)));
    const std::vector<int> przed = Numery();
    // A trigger that refuses the second delete makes the whole delete fail.
    ASSERT_TRUE(Sql(QStringLiteral("CREATE TRIGGER nie BEFORE DELETE ON Fuels WHEN old.\"Fuel No\" = 8 "
                                   "BEGIN SELECT RAISE(ABORT, 'locked fuel'); END")));
    // Record 12 is deleted first and then 8 trips the trigger. Since 12 must be back afterwards
    // and the count is 0, the deletes share one transaction. This differs from a protected number,
    // where the earlier deletes stand.
    const WynikUsuwania u = UsunPaliwa({12, 8});
    EXPECT_FALSE(u.baza.ok);
    EXPECT_TRUE(u.baza.blad.contains(QStringLiteral("locked fuel"))) << u.baza.blad.toStdString();
    EXPECT_EQ(u.usuniete, 0);
    EXPECT_EQ(Numery(), przed);

    ASSERT_TRUE(Sql(QStringLiteral("CREATE TRIGGER nie2 BEFORE INSERT ON Fuels "
                                   "BEGIN SELECT RAISE(ABORT, 'no inserts'); END")));
    const WynikDodania d = DodajPaliwo();
    EXPECT_FALSE(d.baza.ok);
    EXPECT_TRUE(d.baza.blad.contains(QStringLiteral("no inserts")));
    EXPECT_EQ(Numery(), przed);

    // The comparison rolls back its changes and leaves the slots as they were.
    stan.gPaliwa[0] = SlotZRekordu(Paliwo(3, QStringLiteral("x"), 1));
    stan.gPaliwa[1] = SlotZRekordu(Paliwo(77, QStringLiteral("new"), 1));
    const auto sloty = stan.gPaliwa;
    bool zmienione = false;
    const WynikBazyPaliw c = CompareUserFuelsToBase(zmienione);
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(zmienione);
    EXPECT_EQ(stan.gPaliwa, sloty);
    EXPECT_EQ(Numery(), przed);
}

TEST_F(TabelaPaliw, PorownanieSlotowZTabela)
{
    ASSERT_TRUE(Wstaw(Paliwo(40, QStringLiteral("Pellets"), 20.2)));
    // Read before the comparison runs, as the expected content of slots that get replaced from the
    // table.
    const RekordPaliwaBazy r7 = *Rekord(7);
    const RekordPaliwaBazy r255 = *Rekord(255);
    const RekordPaliwaBazy r40 = *Rekord(40);

    struct P {
        const char* opis;
        PaliwoUzytkownika slot;
        bool zmienione;
        PaliwoUzytkownika po;
        bool dodany;
    };
    PaliwoUzytkownika rowny = SlotZRekordu(r40);
    // Two leading blanks, 7 letters and 11 trailing blanks make 20 characters. The names count as
    // equal once trimmed, so no change is reported, yet the slot still ends up with the record's
    // form of the name.
    rowny.Name = QStringLiteral("  Pellets") + QString(11, ' ');
    PaliwoUzytkownika inny40 = SlotZRekordu(r40);
    inny40.CO2max = 20.3;
    PaliwoUzytkownika gaz40 = SlotZRekordu(r40);
    gaz40.Gaseous = 0;
    // Everything matches record 255 except the number. The slot is looked up as 255 and found, and
    // the differing number alone makes it a change, after which the slot holds 255.
    PaliwoUzytkownika trzy = SlotZRekordu(r255);
    trzy.FuelNo = 3;
    PaliwoUzytkownika siedem = SlotZRekordu(Paliwo(7, QStringLiteral("old"), 1));
    // Quotes and a semicolon in the name show that it reaches the table as data and not as part of
    // the statement.
    PaliwoUzytkownika nowy = SlotZRekordu(Paliwo(77, QStringLiteral("Olej \"A\"; x"), 15.6, true));

    for (const P& p : std::vector<P>{
             {"equal, names trimmed", rowny, false, SlotZRekordu(r40), false},
             {"a number differs", inny40, true, SlotZRekordu(r40), false},
             {"gaseous differs", gaz40, true, SlotZRekordu(r40), false},
             {"3 searched as 255", trzy, true, SlotZRekordu(r255), false},
             {"7 is found as 7", siedem, true, SlotZRekordu(r7), false},
             {"missing: added, slot kept", nowy, false, nowy, true},
         }) {
        // The first three slots equal record 40, so only the slot under test can raise the flag.
        stan.gPaliwa = {SlotZRekordu(r40), SlotZRekordu(r40), SlotZRekordu(r40), p.slot};
        // Starts as the opposite of the expected result, so the test fails if the function leaves
        // the flag unset.
        bool zmienione = !p.zmienione;
        ASSERT_TRUE(CompareUserFuelsToBase(zmienione).ok) << p.opis;
        EXPECT_EQ(zmienione, p.zmienione) << p.opis;
        EXPECT_EQ(stan.gPaliwa[3], p.po) << p.opis;
        if (p.dodany) {
            const std::optional<RekordPaliwaBazy> d = Rekord(p.slot.FuelNo);
            ASSERT_TRUE(d) << p.opis;
            // Stored verbatim, trailing blanks of the slot's 20 characters included.
            EXPECT_EQ(d->Name, p.slot.Name) << p.opis;
            EXPECT_EQ(*d, RekordZeSlotu(p.slot)) << p.opis;
        }
    }
}

TEST_F(TabelaPaliw, SlotPonizej6BezRekordu255PomijaKolizje)
{
    ASSERT_TRUE(Sql(QStringLiteral("DELETE FROM Fuels WHERE \"Fuel No\" = 255")));
    const RekordPaliwaBazy r3 = *Rekord(3);
    PaliwoUzytkownika trzy = SlotZRekordu(Paliwo(3, QStringLiteral("slot three"), 1));
    PaliwoUzytkownika cztery = SlotZRekordu(Paliwo(4, QStringLiteral("slot four"), 1));
    ASSERT_TRUE(Sql(QStringLiteral("DELETE FROM Fuels WHERE \"Fuel No\" = 4")));
    PaliwoUzytkownika nowy = SlotZRekordu(Paliwo(90, QStringLiteral("ninety"), 1));
    // With record 255 gone, slots numbered below 6 find nothing and are to be added under their
    // own number. 3 is taken, so it is skipped without an error, in both slots that hold it; 4 was
    // deleted above and is added.
    stan.gPaliwa = {trzy, cztery, nowy, trzy};
    bool zmienione = false;
    ASSERT_TRUE(CompareUserFuelsToBase(zmienione).ok);
    // The flag tells of slots replaced from the table; adding records to the table does not set
    // it.
    EXPECT_FALSE(zmienione);
    // 3 exists: nothing added, the record untouched; 4 and 90 added.
    EXPECT_EQ(*Rekord(3), r3);
    EXPECT_EQ(Rekord(4)->Name, cztery.Name);
    EXPECT_TRUE(Rekord(90));
    EXPECT_EQ(stan.gPaliwa[0], trzy);
    EXPECT_EQ(stan.gPaliwa[2], nowy);
}

TEST_F(TabelaPaliw, EdycjaSprawdzanaCalaIZapisywanaJednymPoleceniem)
{
    ASSERT_TRUE(Wstaw(Paliwo(40, QStringLiteral("Pellets"), 20.2)));
    const RekordPaliwaBazy przed = *Rekord(40);
    const auto pola = [](const QString& nazwa, std::array<QString, kLiczbaLiczbPaliwa> liczby) {
        PolaEdycjiPaliwa p;
        p.Name = nazwa;
        p.liczby = liczby;
        return p;
    };
    // Each text is a whole number of its field's steps, for example 0.6512 as 6512 steps, so a
    // refusal below is due to the one entry changed by zmien.
    const std::array<QString, kLiczbaLiczbPaliwa> dobre = {"20.2", "17.5", "0.6512", "0.95", "1", "11",
                                                           "4.85", "4.4", "2.5"};
    struct P {
        const char* opis;
        PolaEdycjiPaliwa pola;
        QString blednePole;
    };
    auto zmien = [&](int i, const char* t) {
        auto l = dobre;
        l[static_cast<size_t>(i)] = QString::fromUtf8(t);
        return l;
    };
    // The edit check is stricter than the record encoder, which rounds: A 0.65125 is 6512.5 steps
    // and is refused here. O2ref 7000 fits a word but is refused because it would read back as 2.
    // The name reported is the table's column, so "Eta bonus" has a blank.
    for (const P& p : std::vector<P>{
             {"text in HV", pola("Pellets", zmien(1, "abc")), "HV"},
             {"name too long", pola(QString(21, 'x'), dobre), "Name"},
             {"name outside the code page", pola(QStringLiteral("Fuel \u4e2d"), dobre), "Name"},
             {"negative A", pola("P", zmien(2, "-0.1")), "A"},
             {"A finer than its step", pola("P", zmien(2, "0.65125")), "A"},
             {"Alpha not whole", pola("P", zmien(4, "1.5")), "Alpha"},
             {"O2ref read back as 2", pola("P", zmien(5, "7000")), "O2ref"},
             {"Eta bonus above 25.5", pola("P", zmien(8, "25.6")), "Eta bonus"},
             {"CO2max above a word", pola("P", zmien(0, "6553.6")), "CO2max"},
             {"empty Vair", pola("P", zmien(7, "")), "Vair"},
         }) {
        const WynikSprawdzenia w = SprawdzEdycjePaliwa(40, p.pola);
        EXPECT_FALSE(w.rekord) << p.opis;
        EXPECT_EQ(w.blednePole, p.blednePole) << p.opis;
    }
    // Checking alone writes nothing, so the record is untouched after all the refusals.
    EXPECT_EQ(*Rekord(40), przed);

    const QString nazwa = QStringLiteral("O'il \"A\"; DROP--ź");
    WynikSprawdzenia w = SprawdzEdycjePaliwa(40, pola(nazwa, dobre));
    ASSERT_TRUE(w.rekord);
    // The gaseous flag is not among the edited text fields; it is set on the checked record before
    // saving.
    w.rekord->Gaseous = true;
    ASSERT_TRUE(ZapiszEdycjePaliwa(*w.rekord).ok);
    const RekordPaliwaBazy po = *Rekord(40);
    EXPECT_EQ(po.Name, nazwa);
    EXPECT_EQ(po.liczby, (std::array<double, kLiczbaLiczbPaliwa>{20.2, 17.5, 0.6512, 0.95, 1, 11, 4.85, 4.4, 2.5}));
    EXPECT_TRUE(po.Gaseous);
    // Saving changes the record in place: the count is still the template's 17 plus the one
    // inserted at the start.
    EXPECT_EQ(Rekordy().size(), kWzor.size() + 1);
}

TEST_F(TabelaPaliw, LiczbyWFormacieRegionalnym)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    PolaEdycjiPaliwa p;
    p.Name = QStringLiteral("Węgiel");
    // The comma is the decimal sign of this locale, but "17.5" with a dot is accepted beside it
    // and must read as 17.5, not as 175.
    p.liczby = {"20,2", "17.5", "0,65", "0,9", "1", "11", "4,8", "4,4", "1,5"};
    const WynikSprawdzenia w = SprawdzEdycjePaliwa(40, p);
    ASSERT_TRUE(w.rekord) << w.blednePole.toStdString();
    EXPECT_DOUBLE_EQ(w.rekord->liczby[0], 20.2);
    EXPECT_DOUBLE_EQ(w.rekord->liczby[1], 17.5);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}
