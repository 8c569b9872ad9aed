#pragma once
// Names of the image files: the editor's file (analyzer serial and module
// description), the backup file of a module (module serial, description and
// version), the list of backup files in a folder and the pairing of backup
// files with the modules.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vx::mainwindow {

// A description as part of a file name: blanks become "_"; so do "/" and
// "\", which would otherwise lead the file into another folder.
QString CzescNazwyPliku(const QString& opis);

// The analyzer's serial number from the first eight characters of its
// memory block: the decimal number at their start (blanks ignored) without
// leading zeros; "0" when they do not start with a digit.
QString NumerSeryjnyAnalizatora(const QByteArray& znaki);

// A module's serial number (cell 3, b0 lowest) with at least eight digits.
QString TekstNumeruSeryjnegoModulu(quint8 b0, quint8 b1, quint8 b2, quint8 b3);

// <katalog>/FlashEE_<analyzer serial>_<description>.bin
QString NazwaPlikuObrazuEE(const QString& katalog, const QString& numerAnalizatora, const QString& opis);

// <katalog>/FlashEE_<module serial>_<description>_<version trimmed>.bin
QString NazwaPlikuKopii(const QString& katalog, const QString& numerSeryjny, const QString& opis,
                        const QString& wersja);

// Names of the *.bin files of a folder (the folder text trimmed), in listing
// order: by name, without regard to letter case. Empty for a missing folder.
QStringList ListaPlikowKopii(const QString& katalog);

// The file pairs with a module when the serial and the description (trimmed,
// lower case, blanks as "_") both stand in the file name (trimmed, lower
// case, blanks as "_") after its first character.
bool PlikPasujeDoModulu(const QString& nazwaPliku, const QString& numerSeryjny, const QString& opis);

struct ModulKopii {
    int slot = 0;
    QString numerSeryjny;
    QString opis;
};

// Slot -> name of the paired file; of several pairing files the last one
// listed wins. Slots without a pairing file are absent.
QMap<int, QString> DopasujPlikiKopii(const QStringList& pliki, const QList<ModulKopii>& moduly);

// The name filter of module image files, "EEPROM image (*.bin)" in the
// user's language.
QString FiltrObrazowEE();

} // namespace vx::mainwindow
