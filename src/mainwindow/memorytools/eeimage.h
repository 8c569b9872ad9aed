#pragma once
// Module EEPROM images: the cells of an image, the numbers the editor shows
// for one cell, and the image file (the 4096 image bytes in cell order and
// two zero bytes; readers take the first 4096 bytes and ignore the rest).

#include "mainwindow/memorytools/state.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace vx::mainwindow {

inline constexpr int kRozmiarPlikuObrazuEE = kRozmiarObrazuEE + 2;

using BajtyKomorki = std::array<quint8, 4>; // b0..b3

// Cell 0..1023 of an image; the caller keeps the number in range.
BajtyKomorki KomorkaObrazu(const ObrazEE& obraz, int komorka);
void UstawKomorkeObrazu(ObrazEE& obraz, int komorka, const BajtyKomorki& bajty);

// What the editor shows for the selected cell.
struct WartosciKomorki {
    BajtyKomorki b{};
    int slowo21 = 0;      // b1 * 256 + b0
    int slowo43 = 0;      // b3 * 256 + b2
    quint32 bezZnaku = 0; // b3 b2 b1 b0 as one unsigned number
    qint64 zeZnakiem = 0; // the same less 2^23: a 24-bit offset-binary value when b3 is 0
};
WartosciKomorki Wartosci(const BajtyKomorki& bajty);

// The 4098 bytes of an image file.
QByteArray ZakodujPlikObrazuEE(const ObrazEE& obraz);

enum class BladPlikuObrazu {
    Brak,
    NieMoznaOtworzyc, // missing, a folder, no permission
    ZaKrotki,         // fewer than 4096 bytes: not a module image
    BladOdczytu,
};

struct OdczytPlikuObrazu {
    BladPlikuObrazu blad = BladPlikuObrazu::Brak;
    ObrazEE obraz{};    // valid only without an error
    qint64 dlugosc = 0; // bytes found when the file was too short
};

// Reads the first 4096 bytes of an image file. A shorter file is refused
// whole: a partial image must never be taken for a module's memory.
OdczytPlikuObrazu CzytajPlikObrazuEE(const QString& sciezka);

// Writes all 4098 bytes through a temporary file that replaces the old one
// only when complete. False with the reason in `blad`; an existing file is
// then left as it was.
bool ZapiszPlikObrazuEE(const QString& sciezka, const ObrazEE& obraz, QString* blad = nullptr);

} // namespace vx::mainwindow
