#pragma once
// Backup and restore of module images: the serial number of a slot, the read
// of a module's whole image into a buffer of the caller's (the editor's image
// and its mark stay as they are), and the write of an image into a slot.

#include "mainwindow/memorytools/imageio.h"

#include <QString>
#include <QStringList>

namespace vx::mainwindow {

// Serial number in cell 3 of the module in `slot`, eight digits at least;
// 4294967295 when the module does not answer (every reply byte 255).
QString CzytajNumerSeryjnyModulu(int slot);

// Reads the module in `slot` into `bufor`; the status bar names the module
// by `opis`. The busy flag is not raised, so a silent module costs one
// time-out and no resend.
WynikOdczytuObrazu CzytajKopieModulu(int slot, const QString& opis, ObrazEE& bufor,
                                     const PostepPracy& postep = {});

// Writes `obraz` into the module in `slot` with the busy flag raised, then
// reads it back. No probe follows.
WynikZapisuObrazu PrzywrocObrazModulu(int slot, const QString& opis, const ObrazEE& obraz,
                                      const PostepPracy& postep = {});

// The end message of the backup of all modules: which modules were saved
// (and where) and which were not (and why); when none was, it opens with the
// failure text instead of "frmRestoreFact_008".
QString TekstKopiiWszystkich(const QStringList& zapisane, const QStringList& niezapisane);

} // namespace vx::mainwindow
