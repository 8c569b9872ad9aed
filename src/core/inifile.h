#pragma once
// The settings file: an INI file read and written one key at a time.
// Section and key names match without regard to case; lines the program does
// not know (comments, other sections, foreign keys) are kept as they are; the
// file is replaced atomically so a crash never leaves half a file.

#include <QString>
#include <QByteArray>
#include <QList>

#include <optional>

namespace vx::core {

// Longest value a read gives back; longer values are cut.
constexpr int kMaksDlugoscWartosci = 254;

class IniDokument {
public:
    // Reads the file; a missing file gives an empty document. False when an
    // existing file cannot be read.
    bool wczytaj(const QString& sciezka);
    // Writes through a temporary file and a rename. False on failure; the old
    // file is then untouched.
    bool zapisz(const QString& sciezka) const;

    std::optional<QString> wartosc(const QString& sekcja, const QString& klucz) const;
    // Replaces the key's line, or adds the key (and the section) when missing.
    void ustaw(const QString& sekcja, const QString& klucz, const QString& wartosc);


private:
    struct Miejsce {
        int sekcja = -1;      // line of the section header, -1 when missing
        int klucz = -1;       // line of the key, -1 when missing
        int koniecSekcji = 0; // line after the section's last key
    };
    Miejsce znajdz(const QString& sekcja, const QString& klucz) const;

    // The file's lines as they were read: lines the program does not change
    // are written back byte for byte, whatever their encoding.
    QList<QByteArray> m_linie;
    QByteArray m_koniecLinii = "\n";
};

// Accessor of one value: set Path, Section, Key and Default, then read or
// write the value. Used under both names of the original program.
class INIfiles {
public:
    QString Path;
    QString Section;
    QString Key;
    QString Default;

    // The key's value (at most 254 characters), or Default when the key or the
    // file is missing.
    QString Value() const;
    // Stores the value (Chr(0) dropped); creates file, section and key when
    // missing. False when the file could not be written.
    bool SetValue(const QString& wartosc) const;
};
using clsIniFiles = INIfiles;

} // namespace vx::core
