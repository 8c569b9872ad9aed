#include "core/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace vx::core {

namespace {
// A line as text: UTF-8 when it is valid UTF-8, else Latin-1 (a file carried
// over from an older installation).
QString Tekst(const QByteArray& linia)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8(linia);
    return utf8.hasError() ? QString::fromLatin1(linia) : tekst;
}

// "[name]" (anything after the "]" ignored, as a comment) -> name; nullopt
// for any other line.
std::optional<QString> NaglowekSekcji(const QString& linia)
{
    const QString t = linia.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype koniec = t.indexOf(QLatin1Char(']'));
    if (koniec < 0)
        return std::nullopt;
    return t.mid(1, koniec - 1).trimmed();
}

// "key=value" -> key; nullopt for comments and lines without "=".
std::optional<QString> KluczLinii(const QString& linia)
{
    const QString t = linia.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const int rowna = t.indexOf(QLatin1Char('='));
    if (rowna <= 0)
        return std::nullopt;
    return t.left(rowna).trimmed();
}

bool Rowne(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

bool IniDokument::wczytaj(const QString& sciezka)
{
    m_linie.clear();
    m_koniecLinii = "\n";
    QFile plik(sciezka);
    if (!plik.exists())
        return true;
    if (!plik.open(QIODevice::ReadOnly))
        return false;
    QByteArray dane = plik.readAll();
    // A read cut short must not pass for the file: a write would then drop
    // every line that was not read.
    if (plik.error() != QFileDevice::NoError || dane.size() != plik.size())
        return false;
    if (dane.contains("\r\n"))
        m_koniecLinii = "\r\n";
    dane.replace("\r\n", "\n");
    dane.replace('\r', '\n');
    m_linie = dane.split('\n');
    if (!m_linie.isEmpty() && m_linie.last().isEmpty())
        m_linie.removeLast();
    return true;
}

bool IniDokument::zapisz(const QString& sciezka) const
{
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return false;
    QByteArray dane;
    for (const QByteArray& linia : m_linie)
        dane += linia + m_koniecLinii;
    if (plik.write(dane) != dane.size())
        return false;
    return plik.commit();
}

IniDokument::Miejsce IniDokument::znajdz(const QString& sekcja, const QString& klucz) const
{
    Miejsce m;
    bool wSekcji = false;
    for (int i = 0; i < m_linie.size(); ++i) {
        const QString linia = Tekst(m_linie.at(i));
        if (const auto naglowek = NaglowekSekcji(linia)) {
            if (wSekcji)
                break; // the first section of that name is the one used
            wSekcji = Rowne(*naglowek, sekcja);
            if (wSekcji) {
                m.sekcja = i;
                m.koniecSekcji = i + 1;
            }
            continue;
        }
        if (!wSekcji)
            continue;
        if (const auto k = KluczLinii(linia)) {
            m.koniecSekcji = i + 1;
            if (m.klucz < 0 && Rowne(*k, klucz))
                m.klucz = i;
        }
    }
    return m;
}

std::optional<QString> IniDokument::wartosc(const QString& sekcja, const QString& klucz) const
{
    const Miejsce m = znajdz(sekcja, klucz);
    if (m.klucz < 0)
        return std::nullopt;
    const QString linia = Tekst(m_linie.at(m.klucz));
    return linia.mid(linia.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniDokument::ustaw(const QString& sekcja, const QString& klucz, const QString& wartosc)
{
    const Miejsce m = znajdz(sekcja, klucz);
    if (m.klucz >= 0) {
        // Keep the key as it was spelt in the file.
        const QString stara = Tekst(m_linie.at(m.klucz));
        m_linie[m.klucz] = (stara.left(stara.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + wartosc).toUtf8();
    } else if (m.sekcja >= 0) {
        m_linie.insert(m.koniecSekcji, (klucz + QLatin1Char('=') + wartosc).toUtf8());
    } else {
        m_linie << (QLatin1Char('[') + sekcja + QLatin1Char(']')).toUtf8() << (klucz + QLatin1Char('=') + wartosc).toUtf8();
    }
}

QString INIfiles::Value() const
{
    IniDokument dok;
    QString wynik = Default;
    if (dok.wczytaj(Path)) {
        if (const auto w = dok.wartosc(Section, Key))
            wynik = *w;
    }
    return wynik.left(kMaksDlugoscWartosci);
}

bool INIfiles::SetValue(const QString& wartosc) const
{
    // A line break in a value would start new lines of the file (a pasted
    // "x\n[section]" would move the keys after it into another section).
    QString czysta = wartosc;
    czysta.remove(QChar(0));
    czysta.remove(QLatin1Char('\r'));
    czysta.remove(QLatin1Char('\n'));
    IniDokument dok;
    if (!dok.wczytaj(Path))
        return false; // never replace a file we could not read
    dok.ustaw(Section, Key, czysta);
    return dok.zapisz(Path);
}

} // namespace vx::core
