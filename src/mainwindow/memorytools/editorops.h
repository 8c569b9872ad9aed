#pragma once
// The image editor's work on the shared image: the whole-image read and
// write of a module, the single-cell write, and the image file save and load.
// The window shows the outcomes; nothing here shows a window.

#include "mainwindow/memorytools/eeimage.h"
#include "link/orders.h"
#include "mainwindow/memorytools/imageio.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vx::mainwindow {

// Reads the whole image of the module at `adres` into gObrazEE with the busy
// flag raised. A complete read marks the image as that slot's; a read that
// stopped after some cells leaves a mixed image, marked incomplete and
// partial (a read that got no cell leaves the image and its mark alone).
WynikOdczytuObrazu WypelnijObrazEE(quint8 adres, const std::function<void(int)>& poKomorce = {},
                                   const PostepPracy& postep = {});

// The whole-image write of gObrazEE into the module at `adres`, with its
// read-back. When every cell was sent the presence probe follows. A partial
// image is refused (nullopt) before anything is sent: written into a module
// it would mix two modules' settings.
std::optional<WynikZapisuObrazu> ZapiszObrazEEDoModulu(quint8 adres, const PostepPracy& postep = {});

// The editor's title: its caption, where the image came from (slot, module
// and serial of the module read, or the file loaded) and, while a module is
// selected, the module a write would go to.
QString TytulEdytoraEE(const QString& podpis, const ZrodloObrazuEE& zrodlo, quint8 adresDocelowy);
// Its two parts: "image: ..." and "Save to module writes into ..." (empty
// when no module is selected).
QString OpisZrodlaEE(const ZrodloObrazuEE& zrodlo);
QString OpisCeluEE(quint8 adresDocelowy);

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
// order between; a second read-back when the first got no answer). Only a
// verified write changes a cell 0..1023 of gObrazEE; a failed one leaves the
// image as it was (its message names what was read back, if anything).
// nullopt for an address that is no module's (nothing sent). Quiet: the
// transport's messages are counted into `bledy` (when given) for the one box.
std::optional<link::WynikZapisuKomorki> ZapiszKomorkeEE(quint8 adres, const WpisKomorki& wpis,
                                                       link::ZebraneBledy* bledy = nullptr);
// The one message for that outcome: verified; not written (and what the
// module holds); not confirmed (no answer proved the page, whatever became of
// the write), with the reason and the link's counts.
QString TekstZapisuKomorki(const link::WynikZapisuKomorki& wynik, const link::ZebraneBledy& bledy = {});

struct WynikZapisuPlikuEE {
    enum class Stan { Zapisany, BrakNumeru, BladPliku, Czesciowy };
    Stan stan = Stan::BrakNumeru;
    QString sciezka;
    QString zachowany; // a different image found under that name, kept here
    QString numer; // the analyzer's serial number
    QString opis;  // the module description as it stands in the file name
    QString blad;  // why the file could not be written
};

// Reads the analyzer's serial number (CPU bank 18 at 0x196) into
// gNumerSeryjnyAnalizatora and saves gObrazEE to the data folder under the
// name made of it and the description of the module at `adres`. Nothing is
// written when the serial read fails, nor for a partial image (it would
// replace a good file with two modules' cells); a partial image sends nothing.
// A file of that name holding a different image is kept beside it, its name
// followed by the time it was replaced: it may be the only copy from before
// a change.
WynikZapisuPlikuEE ZapiszObrazEEDoPliku(quint8 adres);

// The message after a save: "TxtMsg_017", "_", serial, "_", description, a
// blank and "TxtMsg_018" (and where an older different image was kept).
QString TekstZapisuPlikuEE(const WynikZapisuPlikuEE& wynik);

// Loads an image file into gObrazEE. Any failure (a file that cannot be read,
// a file shorter than 4096 bytes) leaves the image as it was. The mark of a
// complete read is not changed; a loaded image is whole, so it is not partial.
BladPlikuObrazu WczytajObrazEEZPliku(const QString& sciezka);

// Before an image file is replaced: when `sciezka` holds another image than
// `obraz`, it is renamed to its name followed by the time (`kiedy`) and the
// new path is returned; empty when there was nothing to keep. nullopt when
// it could not be kept (the caller then must not overwrite it).
std::optional<QString> ZachowajInnyObraz(const QString& sciezka, const ObrazEE& obraz, const QDateTime& kiedy);

} // namespace vx::mainwindow
