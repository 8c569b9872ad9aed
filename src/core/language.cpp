#include "core/language.h"

#include "core/messages.h"
#include "core/state.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vx::core {

void SlownikJezyka::wyczysc()
{
    m_wpisy.clear();
    m_indeks.clear();
}

bool SlownikJezyka::dodaj(const QString& klucz, const QString& tekst)
{
    if (m_indeks.contains(klucz))
        return false;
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
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linie = tekst.split(QLatin1Char('\n'));
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    if (linie.size() > kMaksLiniiJezyka)
        return WynikJezyka::ZaDuzoLinii;

    slownik.wyczysc();
    for (const QString& surowa : std::as_const(linie)) {
        const QString linia = BezBlankow(surowa);
        if (linia.isEmpty() || linia.startsWith(QLatin1Char('\'')))
            continue;
        const QStringList czesci = linia.split(QStringLiteral("||"));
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
    return dir.filePath(nazwa);
}

bool WczytajJezyk(const QString& kod)
{
    const WynikJezyka wynik = WczytajPlikJezyka(PlikJezyka(KatalogProgramu(), kod), stan.gTeksty);
    if (wynik == WynikJezyka::OK)
        return true;
    MsgBox(QStringLiteral("Loading the language texts from the file unsuccessful!"), Przyciski::OK,
           Ikona::Wykrzyknik, QStringLiteral("National texts"));
    return false;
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
        const QString kod = plik.mid(p1 + 1, p2 - p1 - 1).toLower();
        if (kod.isEmpty())
            continue;
        const QString nazwa = slownik.tekst(kod);
        if (kod == kodJezyka)
            lista.indeks = static_cast<int>(lista.pozycje.size());
        lista.pozycje << (nazwa.isEmpty() ? kod : nazwa);
        lista.kody << kod;
    }
    return lista;
}

QString KodPozycjiListy(const QString& pozycja, const SlownikJezyka& slownik)
{
    for (const auto& [klucz, tekst] : slownik.wpisy())
        if (tekst == pozycja)
            return klucz;
    return pozycja;
}

} // namespace vx::core
