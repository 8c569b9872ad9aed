/*
 * Describes the MMCReports table, has its structure checked and reads the lists that the import
 * and the viewer use. One ordered list of column names feeds both the table description and the
 * window's name array, so a column index means the same in each. The structure check leaves a flag
 * in the lists' state, which the next list reading takes into account. The serial list read there
 * is later cut down for the combo box.
 */
#include "reports/reporttable.h"

#include "core/messages.h"

#include <QVariant>

#include <algorithm>

namespace vx::reports {

namespace {

const QString kTytulAktualizacji = QStringLiteral("Aktualizacja bazy danych");

} // namespace

const QStringList& KolumnyRaportow()
{
    // Built once and shared by reference. The order carries meaning: value slot s is column 14 +
    // s, so O2 is 14 and Tint is 70. Moving a name would also detach it from the visibility flag
    // kept under the same index.
    static const QStringList kolumny = {
        QStringLiteral("NazwaPliku"), QStringLiteral("NrProtokolu"), QStringLiteral("TypProtokolu"),
        QStringLiteral("NrRekordu"), QStringLiteral("NrKlienta"), QStringLiteral("CzasUsredniania"),
        QStringLiteral("CzasPomZapis"), QStringLiteral("TlenOdniesienia"), QStringLiteral("CiagKominowy"),
        QStringLiteral("Sadza"), QStringLiteral("Data"), QStringLiteral("Czas"), QStringLiteral("DanePaliwa"),
        QStringLiteral("SerialNo"),
        // Value slots 0..56.
        QStringLiteral("O2"), QStringLiteral("CO2"), QStringLiteral("CH4"), QStringLiteral("CO"),
        QStringLiteral("NO"), QStringLiteral("NO2"), QStringLiteral("NOx"), QStringLiteral("SO2"),
        QStringLiteral("H2S"), QStringLiteral("H2"), QStringLiteral("NH3"), QStringLiteral("Cl2"),
        QStringLiteral("HCl"), QStringLiteral("TOX1"), QStringLiteral("TOX2"), QStringLiteral("COm"),
        QStringLiteral("NOm"), QStringLiteral("NO2m"), QStringLiteral("NOxm"), QStringLiteral("SO2m"),
        QStringLiteral("H2Sm"), QStringLiteral("H2m"), QStringLiteral("NH3m"), QStringLiteral("Cl2m"),
        QStringLiteral("HClm"), QStringLiteral("TOX1m"), QStringLiteral("TOX2m"), QStringLiteral("COrel"),
        QStringLiteral("NOrel"), QStringLiteral("NO2rel"), QStringLiteral("NOxrel"), QStringLiteral("SO2rel"),
        QStringLiteral("H2Srel"), QStringLiteral("H2rel"), QStringLiteral("NH3rel"), QStringLiteral("Cl2rel"),
        QStringLiteral("HClrel"), QStringLiteral("TOX1rel"), QStringLiteral("TOX2rel"), QStringLiteral("Press"),
        QStringLiteral("PresAbs"), QStringLiteral("Tamb"), QStringLiteral("Tgas"), QStringLiteral("T1"),
        QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4"), QStringLiteral("T5"),
        QStringLiteral("T6"), QStringLiteral("SL"), QStringLiteral("SCo"), QStringLiteral("ETA"),
        QStringLiteral("ETA1"), QStringLiteral("Lam"), QStringLiteral("Flow"), QStringLiteral("Hum"),
        QStringLiteral("Tint")};
    return kolumny;
}

void UstawNazwyKolumn()
{
    const QStringList& k = KolumnyRaportow();
    // The array has 81 entries and the list 71, so the tail is written as empty text instead of
    // reading past the list.
    for (int i = 0; i < kLiczbaNazwKolumn; ++i)
        stan.gNazwyKolumn[static_cast<size_t>(i)] = i < k.size() ? k.at(i) : QString();
}

core::OpisTabeli OpisTabeliRaportow()
{
    core::OpisTabeli opis;
    opis.nazwa = kTabelaRaportow;
    // The table is created with its key alone; the other columns are handed over separately below,
    // so the same list serves a new table and one that lacks some columns.
    opis.tworzenie = QStringLiteral("CREATE TABLE MMCReports( ID_MMC_REP Float CONSTRAINT PKey PRIMARY KEY )");
    for (const QString& nazwa : KolumnyRaportow())
        opis.kolumny.append({nazwa, QStringLiteral("TEXT(20)")});
    return opis;
}

core::WynikStruktury SprawdzStruktureBazy(ListyRaportow& listy)
{
    using namespace core;
    KomunikatyAktualizacji k;
    k.pytanie = {QStringLiteral("Czy chcesz wykonać kopię bezpieczeństwa bazy danych przed aktualizacją?"),
                 kTytulAktualizacji, Przyciski::TakNie, Ikona::Pytanie};
    // A function and not a ready message, because the name of the backup file is known only once
    // the copy has been made.
    k.kopiaZachowana = [](const QString& nazwa) {
        return Komunikat{QStringLiteral("Kopia bezpieczenstwa zachowana w pliku pod nazwa: ") + nazwa,
                         kTytulAktualizacji, Przyciski::OK, Ikona::Informacja};
    };
    k.zaktualizowana = {QStringLiteral("Baza zaktualizowana"), QString(), Przyciski::OK, Ikona::Brak};
    k.bladTworzenia = {QStringLiteral("Blad podczas tworzenia tablicy"), QString(), Przyciski::OK, Ikona::Brak};
    k.bladDodania = {QStringLiteral("Blad podczas dodania pola"), QString(), Przyciski::OK, Ikona::Brak};

    // Filled before the check, so the column names are there whatever its outcome.
    UstawNazwyKolumn();
    const WynikStruktury wynik = SprawdzStrukture(OpisTabeliRaportow(), k);
    // Written on every run, so a check that changes nothing also clears a flag left by an earlier
    // one.
    listy.mStrukturaZmieniona = wynik.strukturaZmieniona;
    if (wynik.stan != StanStruktury::BazaNiedostepna) {
        // The grid counts and pages a serial's rows along this index; fails
        // harmlessly while the table lacks the columns.
        Baza baza;
        // The results of opening and of creating the index do not affect the returned outcome. IF
        // NOT EXISTS makes repeated runs harmless.
        if (baza.Otworz())
            baza.Wykonaj(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + kIndeksRaportow +
                         QStringLiteral(" ON MMCReports ( SerialNo, ID_MMC_REP )"));
    }
    return wynik;
}

core::WynikListy CzytajListyZBazy(ListyRaportow& listy, bool zawsze)
{
    using namespace core;
    Baza baza;
    // A value returned here already settles the reading, and the queries below are then skipped.
    // Otherwise they go on with the same database object.
    if (const auto koniec = PoczatekCzytaniaList(listy.mStrukturaZmieniona, zawsze, baza,
                                                 QStringLiteral("SELECT Max(ID_MMC_REP) FROM MMCReports"), listy.mNastepnyId))
        return *koniec;

    // A list is replaced only when read whole: a partial file list would
    // let the import store a file a second time.
    QStringList pliki;
    const bool okPliki =
        baza.Zapytaj(QStringLiteral("SELECT DISTINCT NazwaPliku FROM MMCReports ORDER BY NazwaPliku"), {},
                     [&pliki](const QVariantList& w) { pliki << TekstWartosciBazy(w.value(0)); });
    QStringList seriale;
    // The serial query runs only after the file query has succeeded.
    const bool okSeriale =
        okPliki && baza.Zapytaj(QStringLiteral("SELECT DISTINCT SerialNo FROM MMCReports ORDER BY SerialNo"), {},
                                [&seriale](const QVariantList& w) { seriale << TekstWartosciBazy(w.value(0)); });
    // The two lists are replaced independently: when only the serial query fails, the new file
    // list stays beside the old serials.
    if (okPliki)
        listy.mZaimportowanePliki = pliki;
    if (okSeriale) {
        listy.mSeriale = seriale;
        // Set together with the list, so the count and the entries always agree.
        listy.mLiczbaSeriali = static_cast<int>(seriale.size());
    }
    if (!okPliki || !okSeriale) {
        // Closed first, so the database is not held open while the message waits for the user.
        baza.Zamknij();
        MsgBox(QStringLiteral("Nie mozna pobrac danych z tablicy raportow - #1"));
        return WynikListy::Blad;
    }
    return WynikListy::Przeczytane;
}

QStringList SerialeDoListy(const ListyRaportow& listy)
{
    // The combo box of the report window holds at most 255 entries.
    constexpr int kMaksWpisow = 255;
    // Keeps the first entries in sorted order: 300 serials give 255, 10 give all 10.
    return listy.mSeriale.mid(0, std::min<qsizetype>(listy.mSeriale.size(), kMaksWpisow));
}

} // namespace vx::reports
