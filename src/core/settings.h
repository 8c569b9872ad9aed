#pragma once
// The "settings" section of the settings file and the column-width helpers.

#include <QString>

namespace vx::core {

inline const QString kSekcjaUstawien = QStringLiteral("settings");

// Reads "ComPort", "WriteDir", "DiskWriteTick" and "ReadTick" of the settings
// file into the globals. A "ReadTick" that is not a whole number in range
// falls back to its default.
void CzytajUstawieniaStartowe();

// Reads "LanguageVexlor" (default "gb") into gKodJezyka; a code that is not a
// safe file-name part becomes "gb".
void CzytajKodJezyka();

// Writes "ComPort", "WriteDir", "DiskWriteTick" and "LanguageVexlor" from the
// globals, as the program does when it ends. False when the file could not be
// written.
bool ZapiszUstawieniaKoncowe();

// Column widths: a stored negative value marks a column narrowed below 50.
int CzytajIniWartosc(const QString& sekcja, const QString& klucz);
void ZapiszIniWartosc(const QString& sekcja, const QString& klucz, int szerokosc);

} // namespace vx::core
