/*
 * Creates and fills the fuel table, runs the operations on its records, and brings the slots in
 * stan.gPaliwa into line with it. An operation opens its own core::Baza through OtworzBazePaliw,
 * so the table exists before any other statement runs; SzukajWolnyNrPaliwa instead works on a
 * database its caller has opened. Rows travel as value lists in the order of KolumnyPaliw:
 * Wartosci builds them, RekordZWiersza reads them back, and SlotZRekordu and RekordZeSlotu convert
 * between record and slot. Editing takes two calls: SprawdzEdycjePaliwa checks the typed panel
 * without touching the database, then ZapiszEdycjePaliwa stores the record it returned.
 */
#include "config/fueltable.h"

#include "config/codepage.h"
#include "config/state.h"
#include "core/database.h"
#include "core/utils.h"

#include <QVariant>

#include <cmath>

namespace vx::config {

namespace {

using core::IdentyfikatorSql;

// The slot field of each number column, in column order.
constexpr std::array<double PaliwoUzytkownika::*, kLiczbaLiczbPaliwa> kPolaSlotu = {
    &PaliwoUzytkownika::CO2max, &PaliwoUzytkownika::HV,   &PaliwoUzytkownika::A,
    &PaliwoUzytkownika::B,      &PaliwoUzytkownika::Alpha, &PaliwoUzytkownika::O2ref,
    &PaliwoUzytkownika::Vss,    &PaliwoUzytkownika::Vair, &PaliwoUzytkownika::EtaBonus};

// Names such as "Fuel No" contain a space, so a bare name would break the SQL; statements take
// their column names from here.
QString Kolumna(int i) { return IdentyfikatorSql(KolumnyPaliw().at(i)); }

QString Tabela() { return IdentyfikatorSql(kTabelaPaliw); }

// The order of this list is the contract between the SELECT and INSERT statements and the
// positional code in Wartosci and RekordZWiersza. Reordering one side alone would put values into
// the wrong fields.
QString ListaKolumn()
{
    QStringList k;
    for (int i = 0; i < kLiczbaKolumnPaliw; ++i)
        k << Kolumna(i);
    return k.join(QStringLiteral(", "));
}

// Text in a number column or a longer name is refused by the table itself.
QString TworzenieTabeli()
{
    QStringList def;
    const QString nr = Kolumna(0);
    // The typeof test is needed because the declared type is only an affinity in SQLite: text that
    // does not convert to a number would otherwise be stored as text. The arg call binds to the
    // literal alone, and both uses of %1 receive the column name.
    def << nr + QStringLiteral(" INTEGER NOT NULL UNIQUE CHECK (typeof(%1) = 'integer' AND %1 BETWEEN 0 AND 255)").arg(nr);
    const QString nazwa = Kolumna(1);
    def << nazwa + QStringLiteral(" TEXT NOT NULL DEFAULT '' CHECK (typeof(%1) = 'text' AND length(%1) <= 20)").arg(nazwa);
    // Columns 2 to 10 are the nine numbers, in the order of kPolaSlotu. Their default of 0 lets
    // DodajPaliwo insert a row by its number alone.
    for (int i = 2; i < 2 + kLiczbaLiczbPaliwa; ++i) {
        const QString k = Kolumna(i);
        def << k + QStringLiteral(" REAL NOT NULL DEFAULT 0 CHECK (typeof(%1) IN ('real', 'integer'))").arg(k);
    }
    const QString gaz = Kolumna(11);
    def << gaz + QStringLiteral(" INTEGER NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(gaz);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Tabela(), def.join(QStringLiteral(", ")));
}

// The numbers in liczby follow columns 2 to 10, and nazwa is UTF-8.
struct WzorPaliwa {
    int nr;
    const char* nazwa;
    std::array<double, kLiczbaLiczbPaliwa> liczby;
    bool gazowe;
};

// The records a new table starts with: base fuels 0..9, the reserved numbers
// 200..205 and the empty slot 255. Every value is a whole number of the fuel
// record's steps, so a slot holding one compares equal after a transfer.
const std::vector<WzorPaliwa>& WzorTabeli()
{
    static const std::vector<WzorPaliwa> wzor = {
        {0, "Natural gas", {11.7, 35.8, 0.37, 0.97, 1, 3, 8.6, 9.5, 11}, true},
        {1, "Light oil", {15.4, 42.7, 0.5, 0.68, 1, 3, 10.3, 11, 6}, false},
        {2, "Heavy oil", {15.9, 40.2, 0.5, 0.65, 1, 3, 10, 10.6, 6}, false},
        {3, "Propane", {13.7, 93.2, 0.42, 0.79, 1, 3, 21.8, 23.8, 9}, true},
        {4, "Butane", {14, 123.8, 0.43, 0.76, 1, 3, 28.5, 30.9, 9}, true},
        {5, "Town gas", {10, 16.1, 0.35, 1, 1, 3, 3.6, 4.1, 11}, true},
        {6, "Hard coal", {18.6, 28, 0.65, 0.55, 1, 6, 7, 7.4, 0}, false},
        {7, "Lignite", {19.5, 10, 0.7, 0.6, 1, 6, 2.9, 3.1, 0}, false},
        {8, "Wood", {20.2, 15, 0.65, 0.7, 1, 11, 3.9, 4, 0}, false},
        {9, "Coke", {20.6, 29, 0.7, 0.5, 1, 6, 7.3, 7.6, 0}, false},
        {200, "Reserved 200", {11.7, 35.8, 0.37, 0.97, 1, 3, 8.6, 9.5, 0}, true},
        {201, "Reserved 201", {15.4, 42.7, 0.5, 0.68, 1, 3, 10.3, 11, 0}, false},
        {202, "Reserved 202", {13.7, 93.2, 0.42, 0.79, 1, 3, 21.8, 23.8, 0}, true},
        {203, "Reserved 203", {18.6, 28, 0.65, 0.55, 1, 6, 7, 7.4, 0}, false},
        {204, "Reserved 204", {20.2, 15, 0.65, 0.7, 1, 11, 3.9, 4, 0}, false},
        {205, "Reserved 205", {19.5, 10, 0.7, 0.6, 1, 6, 2.9, 3.1, 0}, false},
        {255, "---", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    return wzor;
}

// Lists the twelve values in column order with the number first; ZapiszEdycjePaliwa relies on that
// position when it moves the key to the end.
QVariantList Wartosci(const RekordPaliwaBazy& r)
{
    QVariantList w;
    w << r.FuelNo << r.Name;
    for (const double v : r.liczby)
        w << v;
    // Bound as the integer 1 or 0, the two values the column's CHECK accepts.
    w << (r.Gaseous ? 1 : 0);
    return w;
}

QString WstawianieRekordu()
{
    QStringList znaki;
    for (int i = 0; i < kLiczbaKolumnPaliw; ++i)
        znaki << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela(), ListaKolumn(), znaki.join(QStringLiteral(", ")));
}

QString WybieranieRekordow()
{
    return QStringLiteral("SELECT %1 FROM %2").arg(ListaKolumn(), Tabela());
}

// Reads by position, so the row must come from WybieranieRekordow. Numbers start at index 2, which
// puts liczby[0] at column 2 and liczby[8] at column 10, just before Gaseous at 11.
RekordPaliwaBazy RekordZWiersza(const QVariantList& w)
{
    RekordPaliwaBazy r;
    r.FuelNo = w.value(0).toInt();
    r.Name = w.value(1).toString();
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i)
        r.liczby[static_cast<size_t>(i)] = w.value(2 + i).toDouble();
    r.Gaseous = w.value(11).toInt() != 0;
    return r;
}

WynikBazyPaliw Porazka(const core::Baza& baza) { return {false, baza.Blad()}; }

// Ends a failed transaction with the database's reason.
WynikBazyPaliw Wycofane(core::Baza& baza)
{
    // The reason is taken before the rollback, so the caller gets the error of the statement that
    // failed and not whatever the rollback leaves behind.
    WynikBazyPaliw w = Porazka(baza);
    baza.Wycofaj();
    return w;
}

// An empty result has two meanings that only ok separates: with ok true the table has no such
// number, with ok false the query failed. Callers must test ok before they treat the record as
// absent.
std::optional<RekordPaliwaBazy> Rekord(core::Baza& baza, int nr, bool& ok)
{
    std::optional<RekordPaliwaBazy> wynik;
    ok = baza.Zapytaj(WybieranieRekordow() + QStringLiteral(" WHERE %1 = ?").arg(Kolumna(0)), {nr},
                      [&wynik](const QVariantList& w) {
                          if (!wynik)
                              wynik = RekordZWiersza(w);
                      });
    return wynik;
}

} // namespace

// These are the SQL column names and also the field names SprawdzEdycjePaliwa reports. The grid
// headings are kept apart in NaglowkiPaliw, where column 4 reads "A1" instead of "A", so a change
// to a heading leaves the SQL alone.
const QStringList& KolumnyPaliw()
{
    static const QStringList k = {QStringLiteral("Fuel No"), QStringLiteral("Name"),    QStringLiteral("CO2max"),
                                  QStringLiteral("HV"),      QStringLiteral("A"),       QStringLiteral("B"),
                                  QStringLiteral("Alpha"),   QStringLiteral("O2ref"),   QStringLiteral("Vss"),
                                  QStringLiteral("Vair"),    QStringLiteral("Eta bonus"), QStringLiteral("Gaseous")};
    return k;
}

// The bounds differ from those for deleting: 7 and 203 can be deleted but not edited, while 3 and
// 255 allow neither.
bool PaliwoEdytowalne(int nr) { return !(nr < 10 || nr == kNumerPustegoSlotu || (nr >= 200 && nr <= 205)); }
bool PaliwoUsuwalne(int nr) { return !(nr < 6 || nr == kNumerPustegoSlotu); }
bool PaliwoPrzypisywalne(int nr, int numerSlotu) { return nr >= 10 && nr != numerSlotu; }
// Slot number 3 looks up record 255 and so ends up as the empty slot, while 6 looks up record 6.
int NumerSzukanyDlaSlotu(int numerSlotu) { return numerSlotu < 6 ? kNumerPustegoSlotu : numerSlotu; }

// The coloured classes are the same three ranges that PaliwoEdytowalne refuses, so a row without a
// class colour is an editable one. A change to one range belongs in both functions.
std::optional<KolorRgb> KolorKlasyPaliwa(int nr)
{
    if (nr < 10)
        return KolorRgb{224, 224, 255};
    if (nr >= 200 && nr <= 205)
        return KolorRgb{208, 208, 255};
    if (nr == kNumerPustegoSlotu)
        return KolorRgb{192, 255, 192};
    return std::nullopt;
}

// Each slot is 32 darker in red and green: slot 0 gives 255, 255, 128 and slot 3 gives 159, 159,
// 128. Slots beyond 7 would go below zero.
KolorRgb KolorSlotu(int slot)
{
    const int s = 255 - 32 * slot;
    return {s, s, 128};
}

const std::array<QString, kLiczbaKolumnPaliw>& NaglowkiPaliw()
{
    static const std::array<QString, kLiczbaKolumnPaliw> n = {
        QStringLiteral("Fuel No"), QStringLiteral("Name"), QStringLiteral("CO2max"), QStringLiteral("HV"),
        QStringLiteral("A1"),      QStringLiteral("B"),    QStringLiteral("Alpha"),  QStringLiteral("O2ref"),
        QStringLiteral("Vss"),     QStringLiteral("Vair"), QStringLiteral("Eta bonus"), QStringLiteral("Gaseous")};
    return n;
}

const std::array<QString, kLiczbaKolumnPaliw>& JednostkiPaliw()
{
    static const std::array<QString, kLiczbaKolumnPaliw> j = {
        QString(), QString(), QStringLiteral("%"), QStringLiteral("MJ/m3 MJ/kg"), QString(), QString(),
        QString(), QStringLiteral("%"), QStringLiteral("m3"), QStringLiteral("m3"), QStringLiteral("%"), QString()};
    return j;
}

// On success baza stays open for the caller with no transaction pending, which is why callers can
// start their own with Poczatek right after.
WynikBazyPaliw OtworzBazePaliw(core::Baza& baza)
{
    if (!baza.Otworz())
        return {false, core::TekstBleduOtwarcia(baza)};
    const std::optional<QStringList> kolumny = baza.Kolumny(kTabelaPaliw);
    if (!kolumny)
        return Porazka(baza);
    // An empty column list stands for a missing table. A table that exists but has lost rows is
    // not filled again, so template records the user deleted do not come back.
    if (!kolumny->isEmpty())
        return {};
    // Creating and filling must succeed together: a table left half filled would be taken as
    // existing at the next open and never completed.
    if (!baza.Poczatek())
        return Porazka(baza);
    if (!baza.Wykonaj(TworzenieTabeli()))
        return Wycofane(baza);
    if (!baza.Wykonaj(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(IdentyfikatorSql(QStringLiteral("Fuel No")), Tabela(), Kolumna(0))))
        return Wycofane(baza);
    for (const WzorPaliwa& w : WzorTabeli()) {
        RekordPaliwaBazy r;
        r.FuelNo = w.nr;
        r.Name = QString::fromUtf8(w.nazwa);
        r.liczby = w.liczby;
        r.Gaseous = w.gazowe;
        if (!baza.Wykonaj(WstawianieRekordu(), Wartosci(r)))
            return Wycofane(baza);
    }
    if (!baza.Zatwierdz())
        return Wycofane(baza);
    return {};
}

WynikBazyPaliw CzytajPaliwaBazy(std::vector<RekordPaliwaBazy>& rekordy)
{
    core::Baza baza;
    if (WynikBazyPaliw w = OtworzBazePaliw(baza); !w.ok)
        return w;
    // Rows are gathered in a local vector, so a query that fails part way leaves the caller's list
    // untouched.
    std::vector<RekordPaliwaBazy> nowe;
    if (!baza.Zapytaj(WybieranieRekordow() + QStringLiteral(" ORDER BY %1").arg(Kolumna(0)), {},
                      [&nowe](const QVariantList& w) { nowe.push_back(RekordZWiersza(w)); }))
        return Porazka(baza);
    rekordy = std::move(nowe);
    return {};
}

std::optional<int> SzukajWolnyNrPaliwa(core::Baza& baza)
{
    // The recursive part counts from 6 to 254 and min picks the lowest number not in use. With
    // just the template records present, 6 to 9 are taken and the result is 10. When nothing is
    // left, min over no rows gives NULL, which becomes 255 below.
    const std::optional<QVariant> v = baza.Wartosc(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 6 UNION ALL SELECT x + 1 FROM n WHERE x < 254) "
                       "SELECT min(x) FROM n WHERE x NOT IN (SELECT %1 FROM %2)")
            .arg(Kolumna(0), Tabela()));
    if (!v)
        return std::nullopt;
    return v->isNull() ? kNumerPustegoSlotu : v->toInt();
}

// The gas flag is inverted on the way: a gaseous record becomes 0 in the slot, any other becomes
// 1. The cast to quint8 relies on the 0 to 255 range that the table's CHECK enforces.
PaliwoUzytkownika SlotZRekordu(const RekordPaliwaBazy& r)
{
    PaliwoUzytkownika p;
    p.FuelNo = static_cast<quint8>(r.FuelNo);
    p.Name = NazwaPaliwa20(r.Name);
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i)
        p.*kPolaSlotu[static_cast<size_t>(i)] = r.liczby[static_cast<size_t>(i)];
    p.Gaseous = r.Gaseous ? 0 : 1;
    return p;
}

// Any Gaseous byte other than 0 reads as not gaseous, so a byte of 7 and a byte of 1 give equal
// records. CompareUserFuelsToBase therefore compares the raw byte as well.
RekordPaliwaBazy RekordZeSlotu(const PaliwoUzytkownika& p)
{
    RekordPaliwaBazy r;
    r.FuelNo = p.FuelNo;
    r.Name = p.Name;
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i)
        r.liczby[static_cast<size_t>(i)] = p.*kPolaSlotu[static_cast<size_t>(i)];
    r.Gaseous = p.Gaseous == 0;
    return r;
}

WynikBazyPaliw CompareUserFuelsToBase(bool& zmienione)
{
    core::Baza baza;
    if (WynikBazyPaliw w = OtworzBazePaliw(baza); !w.ok)
        return w;
    if (!baza.Poczatek())
        return Porazka(baza);
    // All changes go to a copy, and gPaliwa is assigned only after the commit; an early return at
    // any point leaves the slots as they were.
    std::array<PaliwoUzytkownika, kLiczbaPaliw> paliwa = stan.gPaliwa;
    bool zmiana = false;
    for (PaliwoUzytkownika& slot : paliwa) {
        bool ok = false;
        const std::optional<RekordPaliwaBazy> rekord = Rekord(baza, NumerSzukanyDlaSlotu(slot.FuelNo), ok);
        if (!ok)
            return Wycofane(baza);
        if (rekord) {
            RekordPaliwaBazy zeSlotu = RekordZeSlotu(slot);
            // Names are compared without outer spaces, so padding alone does not count as a
            // difference.
            zeSlotu.Name = zeSlotu.Name.trimmed();
            RekordPaliwaBazy wzor = *rekord;
            wzor.Name = wzor.Name.trimmed();
            if (!(zeSlotu == wzor) || slot.Gaseous != (rekord->Gaseous ? 0 : 1))
                zmiana = true;
            // The slot is overwritten even when it compared equal. For slot number 3 the record
            // found is 255, so its number, name and values all change to those of the empty slot.
            slot = SlotZRekordu(*rekord);
            continue;
        }
        // A slot below 6 with no record 255 would add its own number, which
        // the table may hold already: nothing to add then.
        const std::optional<RekordPaliwaBazy> zajety = Rekord(baza, slot.FuelNo, ok);
        if (!ok)
            return Wycofane(baza);
        if (zajety)
            continue;
        // The insert is visible to the later lookups of this transaction. If two slots carry the
        // missing number 40, the first adds it and the second then finds that record and takes its
        // values.
        if (!baza.Wykonaj(WstawianieRekordu(), Wartosci(RekordZeSlotu(slot))))
            return Wycofane(baza);
    }
    if (!baza.Zatwierdz())
        return Wycofane(baza);
    stan.gPaliwa = paliwa;
    zmienione = zmiana;
    return {};
}

WynikDodania DodajPaliwo()
{
    WynikDodania wynik;
    core::Baza baza;
    if (wynik.baza = OtworzBazePaliw(baza); !wynik.baza.ok)
        return wynik;
    if (!baza.Poczatek()) {
        wynik.baza = Porazka(baza);
        return wynik;
    }
    const std::optional<int> nr = SzukajWolnyNrPaliwa(baza);
    if (!nr) {
        wynik.baza = Wycofane(baza);
        return wynik;
    }
    // 255 means none is free; the table already holds 255.
    if (*nr == kNumerPustegoSlotu) {
        // Nothing has been written yet; the rollback only closes the transaction.
        baza.Wycofaj();
        wynik.brakWolnego = true;
        return wynik;
    }
    // Only the number is given, so the rest comes from the column defaults: an empty name, zeros
    // and not gaseous. If another record took the number in the meantime, the UNIQUE rule makes
    // the insert fail.
    if (!baza.Wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(Tabela(), Kolumna(0)), {*nr}) ||
        !baza.Zatwierdz()) {
        wynik.baza = Wycofane(baza);
        return wynik;
    }
    wynik.numer = *nr;
    return wynik;
}

WynikUsuwania UsunPaliwa(const std::vector<int>& numery)
{
    WynikUsuwania wynik;
    core::Baza baza;
    if (wynik.baza = OtworzBazePaliw(baza); !wynik.baza.ok)
        return wynik;
    if (!baza.Poczatek()) {
        wynik.baza = Porazka(baza);
        return wynik;
    }
    int usuniete = 0;
    for (const int nr : numery) {
        if (!PaliwoUsuwalne(nr)) {
            // Leaves the loop but not the function, so the deletions made so far are still
            // committed. For 12, 3, 14 the result is 12 deleted, chroniony 3 and usuniete 1, with
            // 14 not tried.
            wynik.chroniony = nr;
            break;
        }
        if (!baza.Wykonaj(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Tabela(), Kolumna(0)), {nr})) {
            wynik.baza = Wycofane(baza);
            wynik.chroniony.reset();
            return wynik;
        }
        ++usuniete;
    }
    if (!baza.Zatwierdz()) {
        wynik.baza = Wycofane(baza);
        // The loop may have stopped at a protected number before the commit failed. It is cleared
        // so that the result reports the database failure alone, and usuniete stays 0.
        wynik.chroniony.reset();
        return wynik;
    }
    wynik.usuniete = usuniete;
    return wynik;
}

WynikSprawdzenia SprawdzEdycjePaliwa(int nr, const PolaEdycjiPaliwa& pola)
{
    WynikSprawdzenia wynik;
    const QStringList& kolumny = KolumnyPaliw();
    // A name that is too long is refused here, not cut, so what the user typed is never shortened
    // silently.
    if (pola.Name.size() > kDlugoscNazwyPaliwa || !TekstDoCp1250(pola.Name)) {
        wynik.blednePole = kolumny.at(1);
        return wynik;
    }
    RekordPaliwaBazy r;
    r.FuelNo = nr;
    r.Name = pola.Name;
    r.Gaseous = pola.Gaseous;
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i) {
        const std::optional<double> v = core::LiczbaZTekstu(pola.liczby[static_cast<size_t>(i)]);
        // An infinite or undefined value is refused before it can reach the encoder or the
        // comparison below.
        if (!v || !std::isfinite(*v)) {
            wynik.blednePole = kolumny.at(2 + i);
            return wynik;
        }
        r.liczby[static_cast<size_t>(i)] = *v;
    }
    // The record itself says what it can hold: a value that does not encode,
    // or comes back otherwise (a finer step, O2ref read as 2), is refused.
    PaliwoUzytkownika slot = SlotZRekordu(r);
    // The fuel number is set to 0 so that the trial encoding depends on the typed fields alone; r
    // keeps the real number.
    slot.FuelNo = 0;
    const KodowanyRekordPaliwa kod = KodujRekordPaliwa(slot);
    if (!kod.ok()) {
        // Only the word before the first space of the encoder's field text is used. The slot field
        // EtaBonus is the one whose name differs from its column, "Eta bonus", hence the mapping.
        const QString pole = kod.blednePole.section(QLatin1Char(' '), 0, 0);
        wynik.blednePole = pole == QStringLiteral("EtaBonus") ? kolumny.at(10) : pole;
        return wynik;
    }
    const PaliwoUzytkownika zwrot = DekodujRekordPaliwa(kod.bajty);
    for (int i = 0; i < kLiczbaLiczbPaliwa; ++i) {
        const double chciane = slot.*kPolaSlotu[static_cast<size_t>(i)];
        const double odczytane = zwrot.*kPolaSlotu[static_cast<size_t>(i)];
        // The tolerance absorbs floating-point noise from scaling but not a lost digit: it is 1e-9
        // for 0.37 and about 3.6e-8 for 35.8.
        if (std::abs(chciane - odczytane) > 1e-9 * std::max(1.0, std::abs(chciane))) {
            wynik.blednePole = kolumny.at(2 + i);
            return wynik;
        }
    }
    wynik.rekord = r;
    return wynik;
}

// Does no checking of its own and expects a record that SprawdzEdycjePaliwa has accepted.
WynikBazyPaliw ZapiszEdycjePaliwa(const RekordPaliwaBazy& rekord)
{
    core::Baza baza;
    if (WynikBazyPaliw w = OtworzBazePaliw(baza); !w.ok)
        return w;
    QStringList przypisania;
    for (int i = 1; i < kLiczbaKolumnPaliw; ++i)
        przypisania << Kolumna(i) + QStringLiteral(" = ?");
    QVariantList w = Wartosci(rekord);
    // The number moves from first to last place: the eleven SET placeholders take columns 1 to 11
    // and the twelfth value fills the WHERE.
    w.removeFirst();
    w << rekord.FuelNo;
    if (!baza.Wykonaj(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                          .arg(Tabela(), przypisania.join(QStringLiteral(", ")), Kolumna(0)),
                      w))
        return Porazka(baza);
    return {};
}

} // namespace vx::config
