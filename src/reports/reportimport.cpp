/*
 * Turns the records of report files into rows of MMCReports, one transaction per file. Importuj
 * lists the folder, drops the names already stored and streams each new file through PlikRaportu.
 * Each record goes to ZapisWierszy, which has TekstyWierszaTabeli convert it to text at once and
 * sends the waiting rows to SQLite in groups. For every file the order is NowyPlik, Dodaj per
 * record, Oproznij, then commit; a failure or a cancel on the way leads to a rollback instead.
 * Failed files are collected by name and reason for the closing message.
 */
#include "reports/reportimport.h"

#include "core/bytes.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/state.h"
#include "reports/reportdecode.h"
#include "reports/reportfile.h"
#include "reports/reporttable.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <charconv>

namespace vx::reports {

namespace {

// Fills the parameters of one row from number `pierwszy` on: the key, the file name, then the 70
// texts. With pierwszy = 1 these are 1, 2 and 3..72, so the next row of a group starts at 73. The
// order must match the column list in TekstInsertuRaportu.
void WiazWiersz(core::InstrukcjaSqlite& insert, int pierwszy, double id, const QString& nazwaPliku,
                const TekstyWierszaTabeli& t)
{
    insert.WiazLiczbe(pierwszy, id);
    insert.WiazTekst(pierwszy + 1, nazwaPliku); // the file name is not cut
    for (int k = 0; k < TekstyWierszaTabeli::kLiczbaKolumn; ++k) {
        const std::string_view tekst = t.Tekst(k);
        // The view points into the row's own buffer, which has no terminating zero, so the length
        // must go along. ZapisWierszy leaves its rows unchanged until the statement has run.
        insert.WiazTekstUtf8BezKopii(pierwszy + 2 + k, tekst.data(), static_cast<int>(tekst.size()));
    }
}

// Stores the rows of one file. Rows go in groups through one statement,
// which saves about a fifth of the time of single inserts; a group that
// fails is run again row by row, so the log shows the row that failed.
class ZapisWierszy {
public:
    // A group statement carries 16 x 72 = 1152 parameters. SQLite limits the parameters of one
    // statement, so raising this number can make the prepare fail.
    static constexpr int kWierszyWGrupie = 16;

    explicit ZapisWierszy(core::Baza& baza)
        : m_jeden(baza, TekstInsertuRaportu(1)), m_grupa(baza, TekstInsertuRaportu(kWierszyWGrupie))
    {
    }
    bool Gotowy() const { return m_jeden.Gotowa() && m_grupa.Gotowa(); }
    QString BladPrzygotowania() const { return m_jeden.Gotowa() ? m_grupa.Blad() : m_jeden.Blad(); }

    // Starts a file: rows a failed file left waiting are dropped.
    void NowyPlik(const QString& nazwa)
    {
        // Only the count is reset. The row objects keep their decoded date and serial, which stay
        // valid across files because they are compared by bytes before use.
        m_nazwa = nazwa;
        m_liczba = 0;
    }
    // False when a row failed (Blad(), Instrukcja()).
    bool Dodaj(const RekordRaportu& r, double id)
    {
        // The record is converted here and not kept, because the pointer from Nastepny() is valid
        // only until the next call. Oproznij() sets the count back to 0 whenever it reaches 16, so
        // n stays in 0..15. A false result may concern an earlier row of the group, not the one
        // just added.
        const auto n = static_cast<size_t>(m_liczba);
        m_wiersze[n].Przelicz(r);
        m_id[n] = id;
        return ++m_liczba < kWierszyWGrupie || Oproznij();
    }
    // Writes the waiting rows; with none waiting it does nothing and returns true. Importuj must
    // call it after the last record too, since up to 15 rows can still be waiting.
    bool Oproznij()
    {
        const int liczba = m_liczba;
        // Cleared before any insert, so a failure cannot leave the array full for the next
        // Dodaj().
        m_liczba = 0;
        // The group statement has places for exactly 16 rows, so a shorter rest goes row by row:
        // 40 records make two groups and 8 single inserts.
        if (liczba == kWierszyWGrupie) {
            for (int i = 0; i < liczba; ++i)
                WiazWiersz(m_grupa, 1 + i * kParametrowWiersza, m_id[static_cast<size_t>(i)], m_nazwa,
                           m_wiersze[static_cast<size_t>(i)]);
            // A failed INSERT takes back its own changes in SQLite, so no row of the group is
            // stored twice when the loop below runs them again. If all of them pass singly, the
            // failure is forgotten.
            if (m_grupa.Wykonaj())
                return true;
        }
        for (int i = 0; i < liczba; ++i) {
            WiazWiersz(m_jeden, 1, m_id[static_cast<size_t>(i)], m_nazwa, m_wiersze[static_cast<size_t>(i)]);
            if (!m_jeden.Wykonaj()) {
                // Rows inserted before this one stay in the open transaction; the caller has to
                // roll it back.
                m_blad = m_jeden.Blad();
                m_instrukcja = m_jeden.TekstZWartosciami();
                return false;
            }
        }
        return true;
    }
    const QString& Blad() const { return m_blad; }
    const QString& Instrukcja() const { return m_instrukcja; }

private:
    static constexpr int kParametrowWiersza = TekstyWierszaTabeli::kLiczbaKolumn + 2;

    core::InstrukcjaSqlite m_jeden;
    core::InstrukcjaSqlite m_grupa;
    // Each of the 16 places has its own date and serial cache, so a change of date is decoded once
    // per place.
    std::array<TekstyWierszaTabeli, kWierszyWGrupie> m_wiersze;
    std::array<double, kWierszyWGrupie> m_id{};
    int m_liczba = 0;
    QString m_nazwa;
    // Set only when a single insert fails and not cleared by NowyPlik, so it is meaningful only
    // after Dodaj() or Oproznij() returned false.
    QString m_blad;
    QString m_instrukcja;
};

QString Nieudany(const QString& nazwa, const QString& powod) { return nazwa + QStringLiteral(" (") + powod + QLatin1Char(')'); }

// Only Zapisany leads to a commit. Przerwany also ends the whole run, while after Nieudany the
// next file is tried.
enum class KoniecPliku { Zapisany, Przerwany, Nieudany };

} // namespace

// Longer text is cut to its first 10 bytes. The length is stored apart, with no terminating zero,
// and an empty text gives length 0.
void TekstyWierszaTabeli::Ustaw(int kolumna, std::string_view tekst)
{
    const size_t n = std::min<size_t>(tekst.size(), kDlugoscWartosci);
    const auto k = static_cast<size_t>(kolumna);
    std::copy_n(tekst.data(), n, m_teksty[k].data());
    m_dlugosci[k] = static_cast<quint8>(n);
}

void TekstyWierszaTabeli::Liczba(int kolumna, qint64 wartosc)
{
    // Header fields have at most 8 digits and values 6 characters, so they
    // are written in place; anything longer is cut like every value.
    const auto k = static_cast<size_t>(kolumna);
    char* cel = m_teksty[k].data();
    const auto [koniec, ec] = std::to_chars(cel, cel + kDlugoscWartosci, wartosc);
    // to_chars reports an error when the digits do not fit in 10 characters, and the contents of
    // the target are then unspecified. The number is written again into a buffer that holds any
    // qint64, and Ustaw keeps the front: 12345678901 becomes "1234567890".
    if (ec == std::errc()) {
        m_dlugosci[k] = static_cast<quint8>(koniec - cel);
        return;
    }
    char bufor[24];
    const auto [koniec2, ec2] = std::to_chars(bufor, bufor + sizeof bufor, wartosc);
    Ustaw(kolumna, std::string_view(bufor, ec2 == std::errc() ? static_cast<size_t>(koniec2 - bufor) : 0));
}

void TekstyWierszaTabeli::Przelicz(const RekordRaportu& r)
{
    // Slots 0..8: the header numbers.
    const int naglowek[] = {r.NrProtokolu(),     r.TypProtokolu(),    r.NrRekordu(),
                            r.NrKlienta(),       r.CzasUsredniania(), r.CzasPomZapis(),
                            r.TlenOdniesienia(), r.CiagKominowy(),    r.Sadza()};
    for (int k = 0; k < 9; ++k)
        Liczba(k, naglowek[k]);

    // Slot 9, the date: the same for thousands of records in a row.
    const auto z = r.ZnacznikCzasu();
    const std::array<quint8, 3> bajtyDaty = {z[3], z[4], z[5]};
    // The flag is needed because the remembered bytes start as zeros: a first record with zero
    // date bytes would otherwise match and get the empty m_data.
    if (!m_saData || bajtyDaty != m_bajtyDaty) {
        m_data = DekodujDate(r).toStdString();
        m_bajtyDaty = bajtyDaty;
        m_saData = true;
    }
    Ustaw(9, m_data);

    // Slot 10, the time: the hour, minute and second without leading zeros,
    // as DekodujCzas writes them.
    char czas[16];
    char* p = czas;
    // Bytes 2, 1, 0 of the time stamp are hour, minute and second, so 09:05:07 is written as
    // "9:5:7".
    for (const int i : {2, 1, 0}) {
        if (i != 2)
            *p++ = ':';
        p = std::to_chars(p, czas + sizeof czas, OdczytBCD(z[static_cast<size_t>(i)])).ptr;
    }
    Ustaw(10, std::string_view(czas, static_cast<size_t>(p - czas)));

    Ustaw(11, {}); // the fuel text is always empty

    // Slot 12, the serial: the same in the whole file as a rule.
    const auto serial = r.SerialNo();
    if (!m_saSerial || !std::equal(serial.begin(), serial.end(), m_bajtySerialu.begin())) {
        m_serial = DekodujSerial(r).toStdString();
        std::copy(serial.begin(), serial.end(), m_bajtySerialu.begin());
        m_saSerial = true;
    }
    Ustaw(12, m_serial);

    // Slots 14..70: value slots 0..56, offset-binary, "---" when absent
    // (raw 0).
    const quint8* blok = &r.bajty[pole::WartosciRaportu];
    for (int kolumna = 13; kolumna < kLiczbaKolumn; ++kolumna) {
        // Column 13 is row slot 14, since slot 13 is not stored, and so value slot 0. Column 69 is
        // value slot 56, at bytes 112 and 113 of the block.
        const int slot = kolumna + 1 - WierszTabeli::kPierwszaWartosc;
        // Low byte first: bytes 44 and 1 give 44 + 256 = 300. Zero is tested before the offset is
        // taken off, as it marks an absent value and not a number.
        const int surowa = blok[2 * slot] + 256 * blok[2 * slot + 1];
        if (surowa != 0)
            Liczba(kolumna, surowa - core::kOffset16);
        else
            Ustaw(kolumna, "---");
    }
}

QString TekstInsertuRaportu(int wierszy)
{
    const QStringList& kolumny = KolumnyRaportow();
    QStringList parametry;
    // Runs one past the column names, because ID_MMC_REP stands before them: 71 names give 72
    // question marks, the count ZapisWierszy uses to step from row to row.
    for (int i = 0; i <= kolumny.size(); ++i)
        parametry << QStringLiteral("?");
    const QString wiersz = QStringLiteral("( ") + parametry.join(QStringLiteral(", ")) + QStringLiteral(" )");
    QStringList wiersze;
    // A count of 0 or less still gives one row, so the statement stays valid.
    for (int i = 0; i < std::max(1, wierszy); ++i)
        wiersze << wiersz;
    return QStringLiteral("INSERT INTO MMCReports ( ID_MMC_REP, ") + kolumny.join(QStringLiteral(", ")) +
           QStringLiteral(" ) VALUES ") + wiersze.join(QStringLiteral(", "));
}

WynikImportuRaportow ImportRaportow::Importuj(const QString& katalog)
{
    using namespace core;
    WynikImportuRaportow wynik;
    const QStringList pliki = ListujPlikiRP(katalog);
    if (pliki.isEmpty()) {
        wynik.brakPlikow = true;
        wynik.komunikat = QStringLiteral("Nie odnaleziona zadnego pliku z raportami");
        MsgBox(wynik.komunikat);
        return wynik;
    }

    // The names stored decide what is imported: without them nothing is.
    const WynikListy listy = CzytajListyZBazy(m_listy, true);
    // Only the missing table is reported here; with any other failure the method returns without a
    // box of its own. In both cases nothing is imported and komunikat stays empty.
    if (listy == WynikListy::BrakTabeli)
        MsgBox(QStringLiteral("Nie mozna pobrac danych z tablicy raportow - #1"));
    if (listy != WynikListy::Przeczytane)
        return wynik;

    const QSet<QString> zapisane(m_listy.mZaimportowanePliki.cbegin(), m_listy.mZaimportowanePliki.cend());
    QStringList nowe;
    for (const QString& nazwa : pliki) {
        if (zapisane.contains(nazwa))
            ++wynik.pominiete;
        else
            nowe << nazwa;
    }

    // One summary at the end says everything: no box per file, and a query
    // log that cannot be written is said there once.
    const CichyDziennikZapytan dziennik;
    // With nothing new the database is not opened for writing, but the lists are still read again
    // and the end message is shown.
    if (!nowe.isEmpty()) {
        Baza baza;
        if (!baza.Otworz()) {
            MsgBox(TekstBleduOtwarcia(baza), Przyciski::OK, Ikona::Krytyczna);
            return wynik;
        }
        ZapisWierszy zapis(baza);
        if (!zapis.Gotowy()) {
            // The table lacks a column: no file can be stored.
            ZapiszZapytanie(TekstInsertuRaportu());
            for (const QString& nazwa : nowe)
                wynik.nieudane << Nieudany(nazwa, zapis.BladPrzygotowania());
            // Leaves the loop below nothing to do, while the end message still names every file.
            nowe.clear();
        }

        PlikRaportu plik;
        const int n = static_cast<int>(nowe.size());
        for (int i = 0; i < n && !wynik.przerwany; ++i) {
            const QString& nazwa = nowe.at(i);
            PostepImportu postep{i + 1, n, nazwa, 0, 0};
            // No transaction is open yet, so going on to the next file needs no rollback.
            if (!plik.Otworz(QDir(katalog).filePath(nazwa))) {
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_007"));
                continue;
            }
            postep.rekordowPliku = plik.Liczba();
            // The observer is asked before the first record, with 0 records done; false ends the
            // run here, before a transaction is begun.
            if (m_postep && !m_postep(postep)) {
                wynik.przerwany = true;
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_008"));
                break;
            }
            if (!baza.Poczatek()) {
                wynik.nieudane << Nieudany(nazwa, baza.Blad());
                continue;
            }
            KoniecPliku koniec = KoniecPliku::Zapisany;
            QString powod;
            QString instrukcja; // the insert that failed
            zapis.NowyPlik(nazwa);
            while (const RekordRaportu* r = plik.Nastepny()) {
                m_listy.mNastepnyId += 1; // a number once given is not given again
                if (!zapis.Dodaj(*r, m_listy.mNastepnyId)) {
                    koniec = KoniecPliku::Nieudany;
                    break;
                }
                ++postep.rekordy;
                // The count includes rows still waiting in the group. A cancel at this point drops
                // the whole file, not just the rows to come.
                if (postep.rekordy % kRekordowNaPostep == 0 && m_postep && !m_postep(postep)) {
                    koniec = KoniecPliku::Przerwany;
                    break;
                }
            }
            // Nastepny() returns nullptr both at the end and on a read failure, and only Blad()
            // tells them apart. Without this test a half-read file would be committed as whole. It
            // must come before Zamknij(), which clears the error.
            if (koniec == KoniecPliku::Zapisany && !plik.Blad().isEmpty()) {
                koniec = KoniecPliku::Nieudany;
                powod = Tekst("TxtDb_007");
            }
            // Rows left over from the last group must go in before the commit, or they would be
            // missing from the table.
            if (koniec == KoniecPliku::Zapisany && !zapis.Oproznij())
                koniec = KoniecPliku::Nieudany;
            // An empty reason here means the failure came from Dodaj() or Oproznij(), so the row
            // writer holds the text and the statement.
            if (koniec == KoniecPliku::Nieudany && powod.isEmpty()) {
                powod = zapis.Blad();
                instrukcja = zapis.Instrukcja();
            }
            if (koniec == KoniecPliku::Zapisany && !baza.Zatwierdz()) {
                koniec = KoniecPliku::Nieudany;
                powod = baza.Blad();
                instrukcja = QStringLiteral("COMMIT");
            }
            // Needed after a failed COMMIT as well: SQLite can leave the transaction open then,
            // and the next file could not begin its own.
            if (koniec != KoniecPliku::Zapisany)
                baza.Wycofaj();
            plik.Zamknij();
            // The failing statement goes to the log; the summary names the
            // file and the reason.
            if (!instrukcja.isEmpty())
                ZapiszZapytanie(instrukcja);

            switch (koniec) {
            case KoniecPliku::Zapisany:
                ++wynik.dodane;
                wynik.rekordy += postep.rekordy;
                // The file is committed already, so a cancel here keeps it and only stops the
                // files after it.
                if (m_postep && !m_postep(postep))
                    wynik.przerwany = true;
                break;
            case KoniecPliku::Przerwany:
                wynik.przerwany = true;
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_008"));
                break;
            case KoniecPliku::Nieudany:
                wynik.nieudane << Nieudany(nazwa, powod);
                break;
            }
        }
    }

    // Read again so that the names just stored are known, and the next import passes over them.
    CzytajListyZBazy(m_listy, true);
    if (m_poImporcie)
        m_poImporcie();

    QString tekst = QStringLiteral("Dodano ") + QString::number(wynik.dodane);
    // One stored file is enough for this line, even if others failed; those are listed further
    // down.
    if (wynik.dodane >= 1)
        tekst += QStringLiteral("\nImport plikow dokonany! Howg!");
    else if (wynik.nieudane.isEmpty() && !wynik.przerwany)
        tekst += QStringLiteral("\nWszystkie pliki w katalogu sa juz zaimportowane do bazy.");
    else
        tekst += QLatin1Char('\n') + Tekst("TxtDb_009");
    if (wynik.przerwany)
        tekst += QLatin1Char('\n') + Tekst("TxtDb_004");
    if (!wynik.nieudane.isEmpty())
        tekst += QLatin1Char('\n') + Tekst("TxtDb_003") + QLatin1Char('\n') + wynik.nieudane.join(QLatin1Char('\n'));
    if (dziennik.Nieudane() > 0) {
        wynik.dziennikNiezapisany = true;
        tekst += QLatin1Char('\n') + Tekst("TxtDb_010") + QLatin1Char(' ') + kPlikZapytania;
    }
    wynik.komunikat = tekst;
    MsgBox(tekst, Przyciski::OK, Ikona::Informacja);
    return wynik;
}

} // namespace vx::reports
