#pragma once
// Texts in the analyzer's CPU memory (serial number, fuel names, printout
// texts): one byte per character in the Windows code page 1250 the analyzer's
// own program writes them in. Our own table, since Qt's converters do not
// offer this code page on every build.
//
// Every byte decodes to a character, the five bytes the code page leaves
// undefined to the control characters of the same number, and encoding maps
// each of those characters back: a text read from the analyzer and sent back
// unchanged keeps its bytes.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

namespace vx::config {

// The character a byte stands for.
QChar ZnakCp1250(quint8 bajt);
// The byte of a character; nullopt for a character the code page lacks.
std::optional<quint8> BajtCp1250(QChar znak);

QString TekstZCp1250(const QByteArray& bajty);
// nullopt when a character has no byte; `zlyZnak` then gets the first such
// character's position.
std::optional<QByteArray> TekstDoCp1250(const QString& tekst, int* zlyZnak = nullptr);

} // namespace vx::config
