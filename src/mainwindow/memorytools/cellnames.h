#pragma once
// Cell-name files of the program folder: one entry a line, the cell number,
// ";" and the name ("3;Serial number"). The file is chosen by the type code
// of the module.

#include "mainwindow/memorytools/state.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace vx::mainwindow {

using NazwyKomorek = std::array<QString, kLiczbaKomorekEE>;

// Name of a cell that no line names.
inline const QString kBrakNazwyKomorki = QStringLiteral("--- ");

// File name for a module type code: the newer IR boards (21 to 24), the
// multi-sensor boards (112 to 127), every other type.
QString PlikNazwKomorekDlaTypu(int typ);

// The whole number at the start of a text, blanks ignored; 0 when the text
// does not start with a digit (after an optional sign).
qint64 LiczbaNaPoczatku(const QString& tekst);

// Names from the file's text. The text before the first ";" is the cell
// number, the trimmed rest the name (it may hold ";" itself); a line without
// ";" or with a cell outside 0..1023 is skipped; a later line for the same
// cell replaces the earlier name.
NazwyKomorek ParsujNazwyKomorek(const QString& tekst);

// The file's bytes as text: UTF-8 when valid, else Latin-1 (older files).
QString TekstPlikuNazw(const QByteArray& bajty);

// Names from a file; a missing or unreadable file leaves every name "--- ".
NazwyKomorek CzytajNazwyKomorek(const QString& sciezka);

} // namespace vx::mainwindow
