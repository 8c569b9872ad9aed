/*
 * Imports report files into the Emission table, each file in a transaction of its own.
 * ImportujZKatalogu takes one folder and SzukajNosnikow every volume root; both pass their files
 * to Importuj, which drops the names already stored, settles the cross-section with UstalPrzekroj,
 * and feeds the records to a summing object that hands back days to store. The global stan carries
 * the cross-section, the serial and the stop flag between the question and the import, so the
 * question must come before the summing. KomunikatKoncowy closes each run that gets past the
 * opening checks.
 */
#include "flowreport/emissionimport.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "flowreport/emissiontable.h"
#include "flowreport/hourlyemission.h"
#include "reports/reportdecode.h"
#include "reports/reportfile.h"

#include <QDir>
#include <QStorageInfo>
#include <QVariant>

namespace vx::flowreport {

namespace {

// Sets a flag for the length of a scope.
class Flaga {
public:
    explicit Flaga(bool& flaga) : m_flaga(flaga) { m_flaga = true; }
    // Runs on every way out of the scope, early returns included. It writes false, not the earlier
    // value, so one flag must not be held by two nested objects.
    ~Flaga() { m_flaga = false; }
    // A copy would clear the flag when it dies, while the first object still needs it set.
    Flaga(const Flaga&) = delete;
    Flaga& operator=(const Flaga&) = delete;

private:
    bool& m_flaga;
};

QString Nieudany(const QString& nazwa, const QString& powod) { return nazwa + QStringLiteral(" (") + powod + QLatin1Char(')'); }

// How one file ended. Przerwany stops the whole import; BezWierszy and Nieudany cost only that
// file, and the next one is tried.
enum class KoniecPliku { Zapisany, BezWierszy, Przerwany, Nieudany };

} // namespace

QString SerialPliku(reports::PlikRaportu& plik)
{
    reports::RekordRaportu ostatni; // the empty record when the file has none
    // Records count from 1, so Liczba() is the number of the last one. A failed read may leave a
    // partly filled record, hence the reset.
    if (plik.Liczba() > 0 && !plik.CzytajRekord(plik.Liczba(), ostatni))
        ostatni = reports::RekordRaportu{};
    // The bytes are taken with their explicit length, so no terminating zero is needed.
    const auto serial = ostatni.SerialNo();
    return QString::fromLatin1(reinterpret_cast<const char*>(serial.data()), static_cast<qsizetype>(serial.size()));
}

QString TekstPrzekroju(float przekroj)
{
    // Both comparisons are false for zero and for NaN, so either is shown as "0".
    if (!(przekroj > 0) && !(przekroj < 0))
        return QStringLiteral("0");
    return core::TekstLiczbyRegionalny(LiczbaZPojedynczej(przekroj));
}

PropozycjaPrzekroju ProponujPrzekroj(core::Baza& baza, const QString& serialPliku)
{
    PropozycjaPrzekroju p;
    p.serial = serialPliku;
    p.wartoscSerialu = WartoscWiodaca(serialPliku);
    // A serial whose value is 0 counts as no serial, and eight zeros stand in for it.
    p.bezSerialu = p.wartoscSerialu == 0;
    if (p.bezSerialu)
        p.serial = QStringLiteral("00000000");

    // Rows are taken newest day first; the first positive value wins.
    baza.Zapytaj(QStringLiteral("SELECT Przekroj, Data FROM Emission WHERE [SerialNo]=? ORDER BY Data DESC"),
                 {p.wartoscSerialu}, [&p](const QVariantList& w) {
                     // The callback has no way to end the query, so the older rows are passed over
                     // here.
                     if (p.znaleziony)
                         return;
                     p.przekroj = static_cast<float>(w.value(0).toDouble());
                     if (p.przekroj > 0) {
                         p.znaleziony = true;
                         p.data = core::TekstWartosciBazy(w.value(1));
                     }
                 });

    const QString nl = QStringLiteral("\n");
    // A missing serial comes first: the query has run with 0 and may have found a row, but that
    // row must not be presented as this device's.
    if (p.bezSerialu) {
        p.komunikat = core::Tekst("frmRFlow_042");
    } else if (!p.znaleziony) {
        p.komunikat = core::Tekst("frmRFlow_043") + QStringLiteral(": ") + p.serial + QLatin1Char('.') + nl +
                      core::Tekst("frmRFlow_044");
    } else {
        // The stored day is cut by position: "20240315" is shown as 2024-03-15.
        p.komunikat = core::Tekst("frmRFlow_045") + QStringLiteral(": ") + p.serial + QLatin1Char('.') + nl +
                      core::Tekst("frmRFlow_046") + QLatin1Char(' ') + TekstPrzekroju(p.przekroj) +
                      QStringLiteral("m2 - ") + p.data.mid(0, 4) + QLatin1Char('-') + p.data.mid(4, 2) +
                      QLatin1Char('-') + p.data.mid(6, 2) + QLatin1Char('.') + nl + core::Tekst("frmRFlow_047");
    }
    return p;
}

void UstalPrzekroj(core::Baza& baza, const QString& serialPliku, PytanieOPrzekroj& pytanie)
{
    // Cleared so that the previous file's value cannot end the loop before the user is asked.
    stan.gBiezacyPrzekroj = 0;
    const PropozycjaPrzekroju p = ProponujPrzekroj(baza, serialPliku);
    const QString przekroj = TekstPrzekroju(p.przekroj);
    // Asks until the answer is positive or the import is stopped. The stop flag must be clear on
    // entry, otherwise nothing is asked; Importuj clears it once per run.
    while (!(stan.gBiezacyPrzekroj > 0) && !stan.gPrzerwanoImport)
        pytanie.Zapytaj(p.komunikat, przekroj, p.bezSerialu);
}

QStringList KorzenieWoluminow()
{
    QStringList korzenie;
    for (const QStorageInfo& wolumin : QStorageInfo::mountedVolumes()) {
        // A root listed twice would be searched twice, so repeats are dropped along with volumes
        // that are not ready.
        if (wolumin.isValid() && wolumin.isReady() && !korzenie.contains(wolumin.rootPath()))
            korzenie << wolumin.rootPath();
    }
    return korzenie;
}

ImportEmisji::ImportEmisji(PytanieOPrzekroj& pytanie, ListyEmisji& listy) : m_pytanie(pytanie), m_listy(listy) {}

WynikImportuEmisji ImportEmisji::ImportujZKatalogu(const QString& katalog)
{
    // A call made while another import runs returns an empty result and leaves m_wyniki as it was.
    if (Trwa())
        return {};
    m_wyniki.clear();
    const QStringList pliki = reports::ListujPlikiRP(katalog);
    // Returning here also means no message box for a folder without report files.
    if (pliki.isEmpty())
        return {};
    m_wyniki << Importuj(katalog, pliki, false);
    return m_wyniki.constLast();
}

void ImportEmisji::SzukajNosnikow()
{
    if (Trwa())
        return;
    // Held across all volumes, because m_import drops to false between one volume and the next.
    const Flaga szukanie(m_szukanie);
    m_wyniki.clear();
    // A supplied m_korzenie replaces the list of mounted volumes.
    const QStringList korzenie = m_korzenie ? m_korzenie() : KorzenieWoluminow();
    for (const QString& korzen : korzenie) {
        const QStringList pliki = reports::ListujPlikiRP(korzen);
        if (!pliki.isEmpty())
            m_wyniki << Importuj(korzen, pliki, true);
    }
}

WynikImportuEmisji ImportEmisji::Importuj(const QString& katalog, const QStringList& pliki, bool zDysku)
{
    using namespace core;
    WynikImportuEmisji wynik;
    // No box per file or day: the summary says it all once, a query log that
    // cannot be written included.
    const core::CichyDziennikZapytan dziennik;
    {
        // The flag lasts for this block only, so it is down again when the closing message shows
        // and m_przeladuj runs.
        const Flaga import(m_import);
        stan.gPrzerwanoImport = false;

        // The stored names decide what is imported: without them nothing is.
        const WynikListy listy = CzytajListyZBazy(m_listy, true);
        if (listy == WynikListy::BrakTabeli)
            MsgBox(Tekst("frmRFlow_041") + QStringLiteral(" - #1"));
        // Of the failed reads only the missing table gets a box from this function; the others
        // return an empty result.
        if (listy != WynikListy::Przeczytane)
            return wynik;

        const QDir dir(katalog);
        const QSet<QString> zapisane(m_listy.mZaimportowanePliki.cbegin(), m_listy.mZaimportowanePliki.cend());
        QStringList nowe;
        for (const QString& nazwa : pliki) {
            // Stored files are known by bare name, skipped ones by full path. The skip list counts
            // only in a volume search; choosing the folder tries such a file again.
            if (!zapisane.contains(nazwa) && !(zDysku && m_pominieteWTymOtwarciu.contains(dir.filePath(nazwa))))
                nowe << nazwa;
        }

        Baza baza;
        // With nothing new the database is not opened, and the run goes on to its closing message.
        if (!nowe.isEmpty() && !baza.Otworz()) {
            MsgBox(TekstBleduOtwarcia(baza), Przyciski::OK, Ikona::Krytyczna);
            return wynik;
        }
        ZapisDoby zapis(baza);
        if (!nowe.isEmpty() && !zapis.Gotowy()) {
            // The table lacks a column: no day can be stored.
            wynik.bladDoby = true;
            ZapiszZapytanie(TekstInsertuEmisji());
            for (const QString& nazwa : nowe)
                wynik.nieudane << Nieudany(nazwa, zapis.Blad());
            // Leaves the loop below without work while the summary still lists every file.
            nowe.clear();
        }

        reports::PlikRaportu plik;
        reports::WierszEmisji wiersz;
        const int n = static_cast<int>(nowe.size());
        for (int i = 0; i < n; ++i) {
            const QString& nazwa = nowe.at(i);
            const QString sciezka = dir.filePath(nazwa);
            if (!plik.Otworz(sciezka)) {
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_007"));
                m_pominieteWTymOtwarciu.insert(sciezka);
                continue;
            }
            // Asked before the transaction starts, so none stays open while the user thinks.
            UstalPrzekroj(baza, SerialPliku(plik), m_pytanie);
            reports::PostepImportu postep{i + 1, n, nazwa, 0, plik.Liczba()};
            // A stop can come from the question or from a progress callback returning false. Only
            // the current file is listed as failed; those after it are not mentioned.
            if (stan.gPrzerwanoImport || (m_postep && !m_postep(postep))) {
                wynik.przerwany = true;
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_008"));
                m_pominieteWTymOtwarciu.insert(sciezka);
                break;
            }

            KoniecPliku koniec = KoniecPliku::Zapisany;
            QString powod;
            QString instrukcja; // the row that failed
            int dni = 0;
            // Without a transaction the reading loop is not entered, and the file goes through the
            // same clean-up as other failures.
            if (!baza.Poczatek()) {
                koniec = KoniecPliku::Nieudany;
                powod = baza.Blad();
            }
            // Called with each day summed. After a first failure further days are ignored, so the
            // reason and statement kept are those of the first.
            SumatorGodzinowy sumator(nazwa, stan.gBiezacyPrzekroj, stan.gPodanySerial, [&](const DobaEmisji& doba) {
                if (koniec != KoniecPliku::Zapisany)
                    return;
                if (!zapis.Zapisz(doba, m_listy.mNastepnyIdEmisji)) {
                    koniec = KoniecPliku::Nieudany;
                    powod = zapis.Blad();
                    instrukcja = zapis.NieudanaInstrukcja();
                    return;
                }
                ++dni;
            });
            // Ends when the records run out, a day fails to store, or the progress callback asks
            // to stop.
            while (koniec == KoniecPliku::Zapisany) {
                const reports::RekordRaportu* r = plik.Nastepny();
                if (!r)
                    break;
                reports::PrzeliczTablice(*r, wiersz);
                sumator.SumujGodzinowo(wiersz);
                ++postep.rekordy;
                if (postep.rekordy % reports::kRekordowNaPostep == 0 && m_postep && !m_postep(postep))
                    koniec = KoniecPliku::Przerwany;
            }
            // A null record means either the end of the file or a read error; only the error text
            // tells them apart.
            if (koniec == KoniecPliku::Zapisany && !plik.Blad().isEmpty()) {
                koniec = KoniecPliku::Nieudany;
                powod = Tekst("TxtDb_007");
            }
            // Must precede the test of dni, since closing the sums can still hand over a day. That
            // day may fail as well, so koniec is tested again below.
            if (koniec == KoniecPliku::Zapisany)
                sumator.Zakoncz();
            if (koniec == KoniecPliku::Zapisany && dni == 0)
                koniec = KoniecPliku::BezWierszy;
            // The commit comes last; if it fails, the file counts as failed although each day was
            // accepted.
            if (koniec == KoniecPliku::Zapisany && !baza.Zatwierdz()) {
                koniec = KoniecPliku::Nieudany;
                powod = baza.Blad();
                instrukcja = QStringLiteral("COMMIT");
            }
            if (koniec != KoniecPliku::Zapisany) {
                // A file is stored whole or not at all: if its third day fails, the first two are
                // withdrawn too.
                baza.Wycofaj();
                m_pominieteWTymOtwarciu.insert(sciezka);
            }
            plik.Zamknij();
            // The statement that failed goes to the log; the summary says it.
            if (!instrukcja.isEmpty()) {
                wynik.bladDoby = true;
                ZapiszZapytanie(instrukcja);
            }

            if (koniec == KoniecPliku::Zapisany) {
                ++wynik.zaimportowane;
                wynik.pominieteRekordy += sumator.PominieteRekordy();
                // Added only after the commit, to keep the list in memory in step with the table.
                m_listy.mZaimportowanePliki << nazwa;
                // A stop at this point ends the run but keeps the file, which is already committed
                // and counted.
                if (m_postep && !m_postep(postep)) {
                    wynik.przerwany = true;
                    break;
                }
            } else if (koniec == KoniecPliku::Przerwany) {
                wynik.przerwany = true;
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_008"));
                break;
            } else if (koniec == KoniecPliku::BezWierszy) {
                wynik.nieudane << Nieudany(nazwa, Tekst("TxtDb_006"));
            } else {
                wynik.nieudane << Nieudany(nazwa, powod);
            }
        }
    }
    // Read after the last statement has been logged, so a failure in any of those writes is
    // counted.
    wynik.dziennikNiezapisany = dziennik.Nieudane() > 0;
    KomunikatKoncowy(wynik, zDysku);
    return wynik;
}

void ImportEmisji::KomunikatKoncowy(WynikImportuEmisji& wynik, bool zDysku)
{
    using namespace core;
    const QString tytul = Tekst("frmRFlow_013");
    // This box only announces the stop; the summary with the count still follows.
    if (wynik.przerwany) {
        if (zDysku)
            MsgBox(Tekst("frmRFlow_060"), Przyciski::OK, Ikona::Informacja, Tekst("frmRFlow_059"));
        else
            MsgBox(QStringLiteral("Przerwano import"), Przyciski::OK, Ikona::Informacja,
                   QStringLiteral("Import raportów"));
    }
    QString dodatek;
    if (wynik.bladDoby)
        dodatek += QLatin1Char('\n') + Tekst("frmRFlow_048");
    if (wynik.pominieteRekordy > 0)
        dodatek += QLatin1Char('\n') + Tekst("TxtDb_005") + QLatin1Char(' ') + QString::number(wynik.pominieteRekordy);
    if (!wynik.nieudane.isEmpty())
        dodatek += QLatin1Char('\n') + Tekst("TxtDb_003") + QLatin1Char('\n') + wynik.nieudane.join(QLatin1Char('\n'));
    if (wynik.dziennikNiezapisany)
        dodatek += QLatin1Char('\n') + Tekst("TxtDb_010") + QLatin1Char(' ') + kPlikZapytania;

    // Cleared here so that a stop does not outlive its run.
    stan.gPrzerwanoImport = false;
    // Three endings: three new files that all fail land here, no new files go to the next case,
    // and two stored with one failed reach the last. A stopped run also takes the last, even with
    // a count of 0.
    if (wynik.zaimportowane == 0 && !wynik.przerwany && !wynik.nieudane.isEmpty()) {
        // Every new file failed: nothing was stored, and the end message
        // must not read as if the files were in the database already.
        MsgBox(Tekst("frmRFlow_020") + QStringLiteral(" 0\n") + Tekst("TxtDb_009") + dodatek, Przyciski::OK,
               Ikona::Krytyczna, tytul);
        return;
    }
    if (wynik.zaimportowane == 0 && !wynik.przerwany) {
        MsgBox(Tekst("frmRFlow_021") + QStringLiteral("\n\n") + Tekst("frmRFlow_022") + dodatek, Przyciski::OK,
               Ikona::Informacja, tytul);
        return;
    }
    MsgBox(Tekst("frmRFlow_020") + QLatin1Char(' ') + QString::number(wynik.zaimportowane) + dodatek, Przyciski::OK,
           Ikona::Informacja, tytul);
    // Reached only through the last ending. The result joins m_wyniki after Importuj returns, so
    // the callback does not find it there yet.
    if (m_przeladuj) {
        wynik.przeladowano = true;
        m_przeladuj();
    }
}

} // namespace vx::flowreport
