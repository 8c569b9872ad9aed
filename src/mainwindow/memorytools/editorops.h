#pragma once
// The image editor's work on the shared image: the whole-image read and
// write of a module, the single-cell write, and the image file save and load.
// The window shows the outcomes; nothing here shows a window.

#include "mainwindow/memorytools/eeimage.h"
#include "mainwindow/memorytools/imageio.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vx::mainwindow {

// Reads the whole image of the module at `adres` into gObrazEE with the busy
// flag raised. A complete read marks the image as that slot's; a read that
// stopped after some cells leaves a mixed image, marked incomplete and
// partial (a read that got no cell leaves the image and its mark alone).
WynikOdczytuObrazu WypelnijObrazEE(quint8 adres, const std::function<void(int)>& poKomorce = {});

// The whole-image write of gObrazEE into the module at `adres`. When every
// cell was sent the empty order and the presence probe follow. A partial
// image is refused (nullopt) before anything is sent: written into a module
// it would mix two modules' settings.
std::optional<WynikZapisuObrazu> ZapiszObrazEEDoModulu(quint8 adres);

// A byte typed in a byte box: hexadecimal (an empty box is 0) or decimal
// (rounded half to even); nullopt unless it gives 0..255.
std::optional<quint8> BajtZTekstu(const QString& tekst, bool szesnastkowo);
// A cell number typed by the user: a whole number 0..32767 (rounded half to even).
std::optional<int> NumerKomorkiZTekstu(const QString& tekst);

struct WpisKomorki {
    int komorka = 0;
    BajtyKomorki bajty{};
};
// The cell number and the four byte boxes; nullopt when any is bad.
std::optional<WpisKomorki> CzytajWpisKomorki(const QString& komorka, const std::array<QString, 4>& bajty,
                                             bool szesnastkowo);

// Writes one cell into the module at `adres` and reads it back (no empty
// order between). The bytes read back when they equal the bytes written;
// then a cell 0..1023 of gObrazEE takes them too. nullopt on any failure,
// with the image untouched.
std::optional<BajtyKomorki> ZapiszKomorkeEE(quint8 adres, const WpisKomorki& wpis);

struct WynikZapisuPlikuEE {
    enum class Stan { Zapisany, BrakNumeru, BladPliku, Czesciowy };
    Stan stan = Stan::BrakNumeru;
    QString sciezka;
    QString numer; // the analyzer's serial number
    QString opis;  // the module description as it stands in the file name
    QString blad;  // why the file could not be written
};

// Reads the analyzer's serial number (CPU bank 18 at 0x196) into
// gNumerSeryjnyAnalizatora and saves gObrazEE to the data folder under the
// name made of it and the description of the module at `adres`. Nothing is
// written when the serial read fails, nor for a partial image (it would
// replace a good file with two modules' cells); a partial image sends nothing.
WynikZapisuPlikuEE ZapiszObrazEEDoPliku(quint8 adres);

// The message after a save: "TxtMsg_017", "_", serial, "_", description, a
// blank and "TxtMsg_018".
QString TekstZapisuPlikuEE(const WynikZapisuPlikuEE& wynik);

// Loads an image file into gObrazEE. Any failure (a file that cannot be read,
// a file shorter than 4096 bytes) leaves the image as it was. The mark of a
// complete read is not changed; a loaded image is whole, so it is not partial.
BladPlikuObrazu WczytajObrazEEZPliku(const QString& sciezka);

} // namespace vx::mainwindow
