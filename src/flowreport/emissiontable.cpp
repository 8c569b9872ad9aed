/*
 * Defines how the Emission table is laid out, checked, read into lists and filled with days. The
 * column list from KolumnyEmisji drives all of it: table description, averages and insert rely on
 * its order, with the ID column kept apart from it. The structure check records in the shared
 * lists whether the table changed, and the list reading passes that flag on when it decides
 * whether to read at all, so the check belongs first. A day is written as one row per hour through
 * a single insert statement that is bound anew for each row.
 */
#include "flowreport/emissiontable.h"

#include "core/messages.h"
#include "core/state.h"
#include "flowreport/hourlyemission.h"

#include <QVariant>

#include <charconv>
#include <cstdlib>

namespace vx::flowreport {

void UstawNazwyKolumnEmisji()
{
    const QStringList& k = KolumnyEmisji();
    // Names beyond the end of the column list are emptied, so no old text stays in the shared
    // array.
    for (int i = 0; i < kLiczbaNazwKolumnEmisji; ++i)
        stan.gNazwyKolumn[static_cast<size_t>(i)] = i < k.size() ? k.at(i) : QString();
}

core::OpisTabeli OpisTabeliEmisji()
{
    core::OpisTabeli opis;
    opis.nazwa = kTabelaEmisji;
    // Creates the table with its key alone; the other columns come from the list below.
    opis.tworzenie = QStringLiteral("CREATE TABLE Emission( ID_EM_MMC Float CONSTRAINT PKey PRIMARY KEY )");
    const QStringList& kolumny = KolumnyEmisji();
    for (int c = 0; c < kolumny.size(); ++c)
        opis.kolumny.append({kolumny.at(c), c == 0 ? QStringLiteral("TEXT(30)") : QStringLiteral("Float")});
    return opis;
}

core::WynikStruktury SprawdzStruktureBazy(ListyEmisji& listy)
{
    using namespace core;
    const QString tytul = Tekst("frmRFlow_050");
    KomunikatyAktualizacji k;
    k.pytanie = {Tekst("frmRFlow_049"), tytul, Przyciski::TakNie, Ikona::Pytanie};
    k.kopiaZachowana = [tytul](const QString& nazwa) {
        return Komunikat{Tekst("frmRFlow_051") + QStringLiteral(": ") + nazwa, tytul, Przyciski::OK,
                         Ikona::Informacja};
    };
    k.zaktualizowana = {Tekst("frmRFlow_052"), tytul, Przyciski::OK, Ikona::Informacja};
    k.bladTworzenia = {Tekst("frmRFlow_053"), tytul, Przyciski::OK, Ikona::Informacja};
    k.bladDodania = {Tekst("frmRFlow_054"), tytul, Przyciski::OK, Ikona::Informacja};

    // Done before the database is opened, so the names are set even when opening fails.
    UstawNazwyKolumnEmisji();
    Baza baza;
    if (!baza.Otworz()) {
        MsgBox(TekstBleduOtwarcia(baza), Przyciski::OK, Ikona::Krytyczna);
        WynikStruktury wynik;
        // This return leaves `mStrukturaZmieniona` as it was, since nothing was checked.
        wynik.stan = StanStruktury::BazaNiedostepna;
        return wynik;
    }
    const WynikStruktury wynik = SprawdzStrukture(baza, OpisTabeliEmisji(), k);
    listy.mStrukturaZmieniona = wynik.strukturaZmieniona;
    // Fails harmlessly while the table lacks the columns.
    baza.Wykonaj(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + kIndeksEmisji +
                 QStringLiteral(" ON Emission ( SerialNo, Data )"));
    return wynik;
}

// Lists are replaced one after another, so a failure in a later query leaves the earlier ones new
// and the rest old. The global day list is set last, after all the reads have succeeded.
core::WynikListy CzytajListyZBazy(ListyEmisji& listy, bool zawsze)
{
    using namespace core;
    Baza baza;
    if (const auto koniec = PoczatekCzytaniaList(listy.mStrukturaZmieniona, zawsze, baza,
                                                 QStringLiteral("SELECT Max(ID_EM_MMC) FROM Emission"), listy.mNastepnyIdEmisji))
        return *koniec;

    // Each list is replaced only when read whole.
    const auto blad = [&baza]() {
        baza.Zamknij();
        MsgBox(Tekst("frmRFlow_041") + QStringLiteral(" - #1"));
        return WynikListy::Blad;
    };
    const auto tekstPierwszej = [](QStringList& cel) {
        return [&cel](const QVariantList& w) { cel << TekstWartosciBazy(w.value(0)); };
    };

    QStringList pliki;
    if (!baza.Zapytaj(QStringLiteral("SELECT DISTINCT NazwaPliku FROM Emission ORDER BY NazwaPliku"), {},
                      tekstPierwszej(pliki)))
        return blad();
    listy.mZaimportowanePliki = pliki;

    QStringList seriale;
    if (!baza.Zapytaj(QStringLiteral("SELECT DISTINCT SerialNo FROM Emission ORDER BY SerialNo"), {},
                      tekstPierwszej(seriale)))
        return blad();
    listy.mSeriale = seriale;
    listy.mLiczbaSeriali = static_cast<int>(seriale.size());

    QStringList dni;
    if (!baza.Zapytaj(QStringLiteral("SELECT DISTINCT Data FROM Emission ORDER BY Data ASC"), {},
                      tekstPierwszej(dni)))
        return blad();
    // The query sorts ascending, so the first entry is the earliest day; an empty table gives an
    // empty text.
    listy.mNajwczesniejszaData = dni.value(0);

    // All averages in one pass over the table.
    const QStringList& kolumny = KolumnyEmisji();
    QStringList sredniePola;
    // Index 2k + 8 is the full-hour column of gas k, the one KolumnaGazu gives with `extra` set: 8
    // for gas 0, 10 for gas 1.
    for (int k = 0; k < kLiczbaSrednich; ++k)
        sredniePola << QStringLiteral("Avg(") + IdentyfikatorSql(kolumny.at(2 * k + 8)) + QLatin1Char(')');
    std::array<float, kLiczbaSrednich> srednie{};
    if (!baza.Zapytaj(QStringLiteral("SELECT ") + sredniePola.join(QStringLiteral(", ")) + QStringLiteral(" FROM Emission"),
                      {}, [&srednie](const QVariantList& w) {
                          for (int k = 0; k < kLiczbaSrednich; ++k) {
                              const QVariant v = w.value(k);
                              // Avg gives NULL when it finds no values, as in an empty table; the
                              // average is then 0.
                              srednie[static_cast<size_t>(k)] = v.isNull() ? 0.0f : static_cast<float>(v.toDouble());
                          }
                      }))
        return blad();
    listy.mSrednieGazow = srednie;

    QString listaDni;
    // The mark stands before every day, the first included: two days read
    // "#%#20240101#%#20240102".
    for (const QString& d : dni)
        listaDni += QStringLiteral("#%#") + d;
    core::stan.gListaDniEmisji = listaDni;
    return WynikListy::Przeczytane;
}

QString TekstInsertuEmisji()
{
    const QStringList& kolumny = KolumnyEmisji();
    QStringList parametry;
    // Runs up to and including size() because the ID needs a mark of its own. Column i of the list
    // is therefore parameter i + 2.
    for (int i = 0; i <= kolumny.size(); ++i)
        parametry << QStringLiteral("?");
    return QStringLiteral("INSERT INTO Emission ( ID_EM_MMC, ") + kolumny.join(QStringLiteral(", ")) +
           QStringLiteral(" ) VALUES ( ") + parametry.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

// Goes through the shortest decimal text that gives the same float back, so 0.1f becomes 0.1 and
// not 0.10000000149011612. The buffer keeps one byte free for the terminator strtod needs; if the
// conversion fails, the plain cast is used.
double LiczbaZPojedynczej(float wartosc)
{
    char bufor[32];
    const auto [koniec, ec] = std::to_chars(bufor, bufor + sizeof bufor - 1, wartosc);
    if (ec != std::errc())
        return static_cast<double>(wartosc);
    *koniec = '\0';
    return std::strtod(bufor, nullptr);
}

ZapisDoby::ZapisDoby(core::Baza& baza) : m_insert(baza, TekstInsertuEmisji()) {}

// Opens no transaction: if an hour fails, the rows before it have already been sent, and undoing
// them is up to the caller. The failed statement is kept with its values for reporting.
bool ZapisDoby::Zapisz(const DobaEmisji& doba, double& nastepnyId)
{
    // SerialNo and Data are numbers in the table; the serial is its leading
    // number, as the cross-section lookup reads it.
    const double serial = WartoscWiodaca(doba.serial);
    const double przekroj = LiczbaZPojedynczej(doba.przekroj);
    for (int h = 0; h < kGodzinDoby; ++h) {
        const GodzinaEmisji& g = doba.godziny[static_cast<size_t>(h)];
        // `nastepnyId` holds the last number used, so it is raised before binding: 100 on entry
        // gives rows 101 to 124 and leaves 124. A failed row has used up its number too.
        nastepnyId += 1;
        m_insert.WiazLiczbe(1, nastepnyId);
        m_insert.WiazTekst(2, doba.nazwaPliku);
        m_insert.WiazLiczbe(3, serial);
        m_insert.WiazLiczbe(4, doba.data);
        m_insert.WiazLiczbe(5, h);
        m_insert.WiazLiczbe(6, g.oblozenie);
        m_insert.WiazLiczbe(7, przekroj);
        m_insert.WiazLiczbe(8, 1);
        // Parameter 9 is column 7 of the list, the first gas. Mass and full-hour value must
        // alternate as the columns do, since binding goes by position.
        int nr = 9;
        for (int k = 0; k < kLiczbaGazow; ++k) {
            m_insert.WiazLiczbe(nr++, g.masy[static_cast<size_t>(k)]);
            m_insert.WiazLiczbe(nr++, g.extra[static_cast<size_t>(k)]);
        }
        if (!m_insert.Wykonaj()) {
            m_nieudana = m_insert.TekstZWartosciami();
            return false;
        }
    }
    return true;
}

} // namespace vx::flowreport
