/*
 * Compares a table's columns with a description and adds the absent ones by ALTER TABLE. One
 * overload opens the database and hands it to the other, which finds the gaps, offers a backup,
 * and then creates and alters. The result is marked as not upgraded before the first question, so
 * each early return after that reports an unfinished upgrade.
 */
#include "core/tableupgrade.h"

#include "core/database.h"
#include "core/state.h"

#include <QFileInfo>
#include <QSet>

namespace vx::core {

namespace {

void Pokaz(const Komunikat& k) { MsgBox(k.tekst, k.przyciski, k.ikona, k.tytul); }

} // namespace

QStringList BrakujaceKolumny(const QStringList& obecne, const OpisTabeli& opis)
{
    QSet<QString> jest;
    for (const QString& nazwa : obecne)
        jest.insert(nazwa.toLower());
    QStringList brak;
    // The result keeps the description's spelling, on which SprawdzStrukture relies when it looks
    // up k.nazwa in it by exact comparison.
    for (const KolumnaTabeli& k : opis.kolumny)
        if (!jest.contains(k.nazwa.toLower()))
            brak << k.nazwa;
    return brak;
}

QString TekstDodaniaKolumny(const QString& tabela, const KolumnaTabeli& kolumna)
{
    // Only the names pass through IdentyfikatorSql; the type goes into the statement exactly as
    // the description gives it.
    return QStringLiteral("ALTER TABLE ") + IdentyfikatorSql(tabela) + QStringLiteral(" ADD ") +
           IdentyfikatorSql(kolumna.nazwa) + QLatin1Char(' ') + kolumna.typ + QStringLiteral(" NULL");
}

WynikStruktury SprawdzStrukture(const OpisTabeli& opis, const KomunikatyAktualizacji& komunikaty)
{
    Baza baza;
    if (!baza.Otworz()) {
        MsgBox(TekstBleduOtwarcia(baza), Przyciski::OK, Ikona::Krytyczna);
        WynikStruktury wynik;
        wynik.stan = StanStruktury::BazaNiedostepna;
        return wynik;
    }
    return SprawdzStrukture(baza, opis, komunikaty);
}

WynikStruktury SprawdzStrukture(Baza& baza, const OpisTabeli& opis, const KomunikatyAktualizacji& komunikaty)
{
    WynikStruktury wynik;
    // A structure that cannot be read counts as an empty one: the upgrade
    // then says what fails.
    const QStringList obecne = baza.Kolumny(opis.nazwa).value_or(QStringList());
    const QStringList brak = BrakujaceKolumny(obecne, opis);
    if (brak.isEmpty())
        return wynik;

    wynik.strukturaZmieniona = true;
    wynik.stan = StanStruktury::Niezaktualizowana;
    // An answer other than Yes only skips the copy; the upgrade itself still goes ahead.
    if (MsgBox(komunikaty.pytanie.tekst, komunikaty.pytanie.przyciski, komunikaty.pytanie.ikona,
               komunikaty.pytanie.tytul) == Odpowiedz::Tak) {
        const WynikKopii kopia = KopiaBazy(baza, QFileInfo(baza.Sciezka()).absolutePath());
        if (!kopia.ok) {
            MsgBox(Tekst("TxtDb_002") + QLatin1Char('\n') + kopia.nazwa + QLatin1Char('\n') + kopia.blad,
                   Przyciski::OK, Ikona::Krytyczna, komunikaty.pytanie.tytul);
            // Nothing in the table has been touched yet, so a failed copy leaves the structure as
            // it was.
            return wynik;
        }
        // The callback may be left unset, and calling an empty std::function would throw.
        if (komunikaty.kopiaZachowana)
            Pokaz(komunikaty.kopiaZachowana(kopia.nazwa));
    }

    // One transaction, so the disk is synced once, not once per column. A
    // failed statement undoes only itself: what was added before it is
    // committed and stays.
    const bool transakcja = baza.Poczatek();
    // Shared exit for a failed statement. It captures by reference, so the returned result lists
    // the columns added up to that point.
    const auto koniec = [&](const Komunikat& komunikat) {
        if (transakcja)
            baza.Zatwierdz();
        Pokaz(komunikat);
        return wynik;
    };
    // The CREATE text makes the key only, so the loop below still has to add each described
    // column.
    if (obecne.isEmpty() && !baza.Wykonaj(opis.tworzenie))
        return koniec(komunikaty.bladTworzenia);
    for (const KolumnaTabeli& k : opis.kolumny) {
        if (!brak.contains(k.nazwa))
            continue;
        if (!baza.Wykonaj(TekstDodaniaKolumny(opis.nazwa, k)))
            return koniec(komunikaty.bladDodania);
        wynik.dodane << k.nazwa;
    }
    // Without a transaction there is nothing left to commit, and the columns count as added.
    if (transakcja && !baza.Zatwierdz()) {
        wynik.dodane.clear(); // rolled back
        Pokaz(komunikaty.bladDodania);
        return wynik;
    }
    wynik.stan = StanStruktury::Zaktualizowana;
    Pokaz(komunikaty.zaktualizowana);
    return wynik;
}

} // namespace vx::core
