/*
 * Parses "||"-separated text files into a dictionary, switches the program from one language to
 * another and keeps Qt's own translator in step. A switch turns a code into a path, loads that
 * file into stan.gTeksty, and only after a full load sets stan.gKodJezyka and changes the Qt
 * catalogue. The loader empties the dictionary once its whole-file checks have passed, so an error
 * in a later line makes the fallback load necessary. The list functions go from codes to displayed
 * names and back through the same kind of dictionary.
 */
#include "core/language.h"

#include "core/messages.h"
#include "core/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <utility>

namespace vx::core {

// m_indeks holds positions in m_wpisy, so both must be emptied together; a position left behind
// would point past the end of the list.
void SlownikJezyka::wyczysc()
{
    m_wpisy.clear();
    m_indeks.clear();
}

bool SlownikJezyka::dodaj(const QString& klucz, const QString& tekst)
{
    if (m_indeks.contains(klucz))
        return false;
    // The size before the append is the position the new pair is about to take, so the first entry
    // gets 0. Swapping the two steps would shift each lookup by one.
    m_indeks.insert(klucz, static_cast<int>(m_wpisy.size()));
    m_wpisy.append({klucz, tekst});
    return true;
}

QString SlownikJezyka::tekst(const QString& klucz) const
{
    const auto it = m_indeks.constFind(klucz);
    return it == m_indeks.cend() ? QString() : m_wpisy.at(*it).second;
}

namespace {
QString BezBlankow(const QString& s)
{
    // Only spaces are cut, tabs stay. For "  Abc " p stops at 2 and k at 5, which gives the three
    // characters "Abc"; a text of spaces alone ends with p equal to k and gives an empty text.
    qsizetype p = 0;
    qsizetype k = s.size();
    while (p < k && s.at(p) == QLatin1Char(' '))
        ++p;
    while (k > p && s.at(k - 1) == QLatin1Char(' '))
        --k;
    return s.mid(p, k - p);
}
} // namespace

WynikJezyka WczytajPlikJezyka(const QString& sciezka, SlownikJezyka& slownik)
{
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly))
        return WynikJezyka::BladPliku;
    const QByteArray dane = plik.readAll();
    // A read cut short is a file that cannot be read: the language stays.
    if (plik.error() != QFileDevice::NoError || dane.size() != plik.size())
        return WynikJezyka::BladPliku;
    plik.close();
    QString tekst = QString::fromUtf8(dane);

    // CR LF, a lone CR or a lone LF end a line; a final line break adds no line.
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CR LF pairs must be folded before this step, or each pair would turn into two breaks and
    // count double against kMaksLiniiJezyka.
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linie = tekst.split(QLatin1Char('\n'));
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    if (linie.size() > kMaksLiniiJezyka)
        return WynikJezyka::ZaDuzoLinii;

    // A file without a single entry would leave every caption blank: it is
    // refused like a file that cannot be read.
    bool maWpis = false;
    // The first line that is neither blank nor a comment decides: "End" there means no entries. A
    // first line without "||" passes this test and is refused only by the second loop, after the
    // old texts are gone.
    for (const QString& surowa : std::as_const(linie)) {
        const QString linia = BezBlankow(surowa);
        if (linia.isEmpty() || linia.startsWith(QLatin1Char('\'')))
            continue;
        maWpis = linia.section(QStringLiteral("||"), 0, 0) != QLatin1String("End");
        break;
    }
    if (!maWpis)
        return WynikJezyka::BrakWpisow;

    slownik.wyczysc();
    for (const QString& surowa : std::as_const(linie)) {
        const QString linia = BezBlankow(surowa);
        if (linia.isEmpty() || linia.startsWith(QLatin1Char('\'')))
            continue;
        // The line was trimmed only at its ends, so blanks beside "||" belong to the key or the
        // text: "a || b" gives "a " and " b". A third part, as in "a||b||c", is ignored.
        const QStringList czesci = linia.split(QStringLiteral("||"));
        // This test must precede the separator check, since a bare "End" has no "||" and would be
        // reported as a bad line. Lines after it are not parsed, though they counted towards the
        // line limit.
        if (czesci.at(0) == QLatin1String("End"))
            break;
        if (czesci.size() < 2)
            return WynikJezyka::BrakSeparatora;
        if (!slownik.dodaj(czesci.at(0), czesci.at(1)))
            return WynikJezyka::PowtorzonyKlucz;
    }
    return WynikJezyka::OK;
}

QString BezpiecznyKodJezyka(const QString& kod)
{
    // At least one character is required, so an empty code also becomes "gb".
    static const QRegularExpression dozwolony(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return dozwolony.match(kod).hasMatch() ? kod : QStringLiteral("gb");
}

QString PlikJezyka(const QString& katalog, const QString& kod)
{
    const QString nazwa = QStringLiteral("slang_") + BezpiecznyKodJezyka(kod) + QStringLiteral(".lng");
    const QDir dir(katalog);
    if (!dir.exists(nazwa)) {
        for (const QString& plik : dir.entryList({QStringLiteral("*")}, QDir::Files)) {
            if (plik.compare(nazwa, Qt::CaseInsensitive) == 0)
                return dir.filePath(plik);
        }
    }
    // With no match the exact name is returned all the same: opening it then fails, and the error
    // box can show the path that was looked for.
    return dir.filePath(nazwa);
}

namespace {
const char* const kBladJezyka = "Loading the language texts from the file unsuccessful!";
const char* const kTytulJezyka = "National texts";
} // namespace

bool WczytajJezyk(const QString& kod)
{
    // Unlike PrzelaczJezyk, this loads no fallback and leaves stan.gKodJezyka and Qt's translator
    // as they were.
    const WynikJezyka wynik = WczytajPlikJezyka(PlikJezyka(KatalogProgramu(), kod), stan.gTeksty);
    if (wynik == WynikJezyka::OK)
        return true;
    MsgBox(QString::fromLatin1(kBladJezyka), Przyciski::OK, Ikona::Wykrzyknik, QString::fromLatin1(kTytulJezyka));
    return false;
}

bool PrzelaczJezyk(const QString& kod, const QString& zapasowy)
{
    const QString sciezka = PlikJezyka(KatalogProgramu(), kod);
    if (WczytajPlikJezyka(sciezka, stan.gTeksty) == WynikJezyka::OK) {
        stan.gKodJezyka = kod;
        UstawTlumaczeniaQt(kod);
        return true;
    }
    QString tekst = QString::fromLatin1(kBladJezyka) + QStringLiteral("\n\n") + QDir::toNativeSeparators(sciezka);
    // A bad line leaves part of the file in the dictionary: the language the
    // program goes on in is loaded whole again.
    const QString zapas = PlikJezyka(KatalogProgramu(), zapasowy);
    // When both codes lead to the same file, a second read is pointless; the box then names that
    // one path and gKodJezyka stays unchanged.
    if (zapas != sciezka && WczytajPlikJezyka(zapas, stan.gTeksty) == WynikJezyka::OK) {
        stan.gKodJezyka = zapasowy;
        UstawTlumaczeniaQt(zapasowy);
        // Tekst() reads the fallback dictionary loaded just above, so this sentence and the
        // language name appear in the fallback language. A language without a name entry is shown
        // by its code.
        tekst += QStringLiteral("\n\n") + Tekst(QStringLiteral("TxtLang_001")).arg(Tekst(zapasowy).isEmpty() ? zapasowy : Tekst(zapasowy));
    } else if (zapas != sciezka) {
        tekst += QLatin1Char('\n') + QDir::toNativeSeparators(zapas);
    }
    MsgBox(tekst, Przyciski::OK, Ikona::Wykrzyknik, QString::fromLatin1(kTytulJezyka));
    return false;
}

QString JezykQt(const QString& kod)
{
    // The program's codes follow countries where a few differ from the
    // language names Qt's catalogues use.
    static const std::pair<const char*, const char*> inne[] = {
        {"gb", ""}, {"en", ""}, {"us", ""}, {"cz", "cs"}, {"dk", "da"}, {"se", "sv"},
        {"ua", "uk"}, {"gr", "el"}, {"jp", "ja"}, {"si", "sl"}, {"ee", "et"},
    };
    // The table is in lower case, so "CZ" also gives "cs". A code not listed there, such as "pl",
    // is returned in lower case; an empty result tells UstawTlumaczeniaQt that no catalogue is
    // needed.
    const QString maly = kod.toLower();
    for (const auto& [nasz, qt] : inne)
        if (maly == QLatin1String(nasz))
            return QString::fromLatin1(qt);
    return maly;
}

bool UstawTlumaczeniaQt(const QString& kod)
{
    // The translator is a child of the application and is destroyed with it; QPointer then turns
    // null, so a later call does not delete it a second time.
    static QPointer<QTranslator> zainstalowany;
    QCoreApplication* aplikacja = QCoreApplication::instance();
    if (!aplikacja)
        return false;
    if (zainstalowany) {
        // The old catalogue goes before the new one is looked up, so English or a missing
        // catalogue leaves Qt with its built-in texts and not with the previous language.
        QCoreApplication::removeTranslator(zainstalowany);
        delete zainstalowany;
    }
    const QString jezyk = JezykQt(BezpiecznyKodJezyka(kod));
    if (jezyk.isEmpty())
        return false;
    auto* tlumacz = new QTranslator(aplikacja);
    if (!tlumacz->load(QStringLiteral("qtbase_") + jezyk, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tlumacz;
        return false;
    }
    QCoreApplication::installTranslator(tlumacz);
    zainstalowany = tlumacz;
    return true;
}

ListaJezykow WypelnijListeJezykow(const QString& katalog, const SlownikJezyka& slownik,
                                  const QString& kodJezyka)
{
    ListaJezykow lista;
    const QStringList pliki = QDir(katalog).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString& plik : pliki) {
        const qsizetype p1 = plik.indexOf(QLatin1Char('_'));
        const qsizetype p2 = plik.indexOf(QLatin1Char('.'));
        // A name whose first "." comes before its first "_" names no language.
        if (p2 < 0 || (p1 >= 0 && p1 > p2))
            continue;
        // For "slang_pl.lng" p1 is 5 and p2 is 8, so two characters from position 6 give "pl".
        // Without "_" p1 is -1 and the whole name before the dot becomes the code.
        const QString kod = plik.mid(p1 + 1, p2 - p1 - 1).toLower();
        if (kod.isEmpty())
            continue;
        const QString nazwa = slownik.tekst(kod);
        // The size before the append is this entry's position; files skipped above do not count.
        if (kod == kodJezyka)
            lista.indeks = static_cast<int>(lista.pozycje.size());
        lista.pozycje << (nazwa.isEmpty() ? kod : nazwa);
        lista.kody << kod;
    }
    return lista;
}

QString KodPozycjiListy(const QString& pozycja, const SlownikJezyka& slownik)
{
    // Texts need not be unique, so the order of entries decides which key wins. An entry shown as
    // a bare code that equals no text comes back as it is.
    for (const auto& [klucz, tekst] : slownik.wpisy())
        if (tekst == pozycja)
            return klucz;
    return pozycja;
}

} // namespace vx::core
