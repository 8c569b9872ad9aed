#pragma once
// The language dictionary and the language files "slang_<code>.lng" of the
// program folder: one entry a line, the key, "||" and the text, in UTF-8.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vx::core {

// Key -> text, keys compared exactly, entries kept in the order added.
class SlownikJezyka {
public:
    void wyczysc();
    // False when the key is already present (nothing is added then).
    bool dodaj(const QString& klucz, const QString& tekst);
    bool zawiera(const QString& klucz) const { return m_indeks.contains(klucz); }
    // Empty text for a missing key.
    QString tekst(const QString& klucz) const;
    const QList<QPair<QString, QString>>& wpisy() const { return m_wpisy; }
    int rozmiar() const { return static_cast<int>(m_wpisy.size()); }

private:
    QList<QPair<QString, QString>> m_wpisy;
    QHash<QString, int> m_indeks;
};

// Most lines a language file may have.
constexpr int kMaksLiniiJezyka = 10001;

enum class WynikJezyka { OK, BladPliku, ZaDuzoLinii, BrakSeparatora, PowtorzonyKlucz };

// Loads a language file into the dictionary. When the file cannot be read or
// is too long the dictionary is untouched; on a bad line it keeps the entries
// before that line.
WynikJezyka WczytajPlikJezyka(const QString& sciezka, SlownikJezyka& slownik);

// A language code as a safe file-name part: letters, digits, "_" and "-";
// anything else becomes "gb".
QString BezpiecznyKodJezyka(const QString& kod);

// Path of the language file of a code in a folder. When no file of exactly
// that name exists, a file whose name differs only in letter case is taken.
QString PlikJezyka(const QString& katalog, const QString& kod);

// Loads the language of `kod` from the program folder into gTeksty; on failure
// shows "Loading the language texts from the file unsuccessful!". True on
// success.
bool WczytajJezyk(const QString& kod);

struct ListaJezykow {
    QStringList pozycje; // texts shown in the list
    QStringList kody;    // code of each entry
    int indeks = 0;      // entry of the current language (0 when none)
};

// One entry per language file of the folder, named from the dictionary (the
// bare code when the dictionary has no name for it).
ListaJezykow WypelnijListeJezykow(const QString& katalog, const SlownikJezyka& slownik,
                                  const QString& kodJezyka);

// Code of a list entry: the first key (in order added) whose text equals the
// entry, else the entry itself.
QString KodPozycjiListy(const QString& pozycja, const SlownikJezyka& slownik);

} // namespace vx::core
