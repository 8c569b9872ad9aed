#pragma once
// The seven-segment display faces. The windows ask for the faces "digital-7"
// and "LCD2"; we register free DSEG faces for this process in their place.

#include <QFont>
#include <QString>

namespace vx::core {

// Folder of the DSEG font files.
inline const QString kKatalogCzcionekDSEG = QStringLiteral("/usr/share/fonts/truetype/dseg");

// Registers the face that stands for the given original font file
// ("digital-7.ttf" or "LCD2N_.TTF"). Silent on failure; returns the family
// registered, or an empty text.
QString InstalujCzcionke(const QString& plik, const QString& katalog = kKatalogCzcionekDSEG);

// The family to use for a face a window asks for: the registered stand-in,
// or the face itself when none is registered.
QString RodzinaCzcionki(const QString& twarz);

// A font of that face and point size.
QFont CzcionkaWyswietlacza(const QString& twarz, int punkty);

} // namespace vx::core
