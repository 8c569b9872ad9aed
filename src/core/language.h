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

enum class WynikJezyka { OK, BladPliku, ZaDuzoLinii, BrakSeparatora, PowtorzonyKlucz, BrakWpisow };

// Loads a language file into the dictionary. When the file cannot be read, is
// too long or holds no entry (empty, only comments) the dictionary is
// untouched; on a bad line it keeps the entries before that line.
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

// Switches the program to the language of `kod`: on success gKodJezyka :=
// `kod` and Qt's own texts follow it (UstawTlumaczeniaQt). When its file
// cannot be loaded (missing, unreadable, a bad line, no entry) one box names
// the file, and the program goes on in the language of `zapasowy` (the one it
// had, or English at start-up), so no caption is left blank; gKodJezyka then
// names that language. True when `kod` loaded.
bool PrzelaczJezyk(const QString& kod, const QString& zapasowy);

// Installs Qt's own translations (standard buttons, file dialogs, system
// error texts) for a language code, replacing the ones installed before:
// Qt's catalogue "qtbase_<language>" of its translations folder. English
// ("gb") and a language Qt has no catalogue for use Qt's built-in English.
// True when a catalogue is installed.
bool UstawTlumaczeniaQt(const QString& kod);

// The name Qt's catalogues use for a language code of this program ("pl" for
// "pl", "cs" for "cz"); empty for English.
QString JezykQt(const QString& kod);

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
