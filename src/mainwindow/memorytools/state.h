#pragma once
// The one in-memory module EEPROM image of the memory tools, kept while the
// program runs (also after the editor is closed), with its completeness mark
// and the slot that complete read came from.

#include <QString>
#include <QtGlobal>

#include <array>

namespace vx::mainwindow {

inline constexpr int kLiczbaKomorekEE = 1024;
inline constexpr int kRozmiarObrazuEE = 4 * kLiczbaKomorekEE;

// Byte i (0..3) of cell c (0..1023) is element 4c + i.
using ObrazEE = std::array<quint8, kRozmiarObrazuEE>;

struct ZrodloObrazuEE {
    enum class Rodzaj { Brak, Modul, CzescModulu, Plik };
    Rodzaj rodzaj = Rodzaj::Brak;
    int slot = 255;       // the module read
    QString opis;         // its description
    QString numerSeryjny; // its serial number, from cell 3 of the image
    QString plik;         // the file loaded
};

struct StanNarzedziPamieci {
    ObrazEE gObrazEE = [] {
        ObrazEE o{};
        o.fill(0xFF); // an erased EEPROM until something is read or loaded
        return o;
    }();
    // The image holds a complete read of the module in slot gObrazEEAdres.
    bool gObrazEEWazny = false;
    quint8 gObrazEEAdres = 255;
    // A read from a module stopped early: the image mixes that module's first
    // cells with what was there before, so it must not be written anywhere.
    bool gObrazEECzesciowy = false;
    // Where the image came from, for the editor's title: the image is written
    // into whatever module is selected, so the user must see whose it is.
    ZrodloObrazuEE gZrodloObrazu;
};

inline StanNarzedziPamieci stanPamieci;

// Back to the start values (tests call this between cases).
void ResetujPamiec();

} // namespace vx::mainwindow
