#include "core/inifile.h"

#include <QFile>
#include <QSaveFile>

namespace vx::core {

namespace {
// "[name]" -> name; nullopt for any other line.
std::optional<QString> NaglowekSekcji(const QString& linia)
{
    const QString t = linia.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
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
    m_koniecLinii = QStringLiteral("\n");
    QFile plik(sciezka);
    if (!plik.exists())
        return true;
    if (!plik.open(QIODevice::ReadOnly))
        return false;
    const QString tekst = QString::fromUtf8(plik.readAll());
    if (tekst.contains(QLatin1String("\r\n")))
        m_koniecLinii = QStringLiteral("\r\n");
    QString znormalizowany = tekst;
    znormalizowany.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    znormalizowany.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_linie = znormalizowany.split(QLatin1Char('\n'));
    if (!m_linie.isEmpty() && m_linie.last().isEmpty())
        m_linie.removeLast();
    return true;
}

bool IniDokument::zapisz(const QString& sciezka) const
{
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return false;
    QString tekst;
    for (const QString& linia : m_linie)
        tekst += linia + m_koniecLinii;
    const QByteArray dane = tekst.toUtf8();
    if (plik.write(dane) != dane.size())
        return false;
    return plik.commit();
}

IniDokument::Miejsce IniDokument::znajdz(const QString& sekcja, const QString& klucz) const
{
    Miejsce m;
    bool wSekcji = false;
    for (int i = 0; i < m_linie.size(); ++i) {
        const QString& linia = m_linie.at(i);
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
    const QString& linia = m_linie.at(m.klucz);
    return linia.mid(linia.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniDokument::ustaw(const QString& sekcja, const QString& klucz, const QString& wartosc)
{
    const Miejsce m = znajdz(sekcja, klucz);
    if (m.klucz >= 0) {
        // Keep the key as it was spelt in the file.
        const QString& stara = m_linie.at(m.klucz);
        m_linie[m.klucz] = stara.left(stara.indexOf(QLatin1Char('='))).trimmed()
                           + QLatin1Char('=') + wartosc;
    } else if (m.sekcja >= 0) {
        m_linie.insert(m.koniecSekcji, klucz + QLatin1Char('=') + wartosc);
    } else {
        m_linie << QLatin1Char('[') + sekcja + QLatin1Char(']') << klucz + QLatin1Char('=') + wartosc;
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
    QString czysta = wartosc;
    czysta.remove(QChar(0));
    IniDokument dok;
    if (!dok.wczytaj(Path))
        return false; // never replace a file we could not read
    dok.ustaw(Section, Key, czysta);
    return dok.zapisz(Path);
}

} // namespace vx::core
