#pragma once
// Fitting a window into the room it has: content larger than the room
// scrolls instead of standing out of reach, a frame is wide enough for its
// whole title, and a separate window stands inside the screen's free area.

#include <QRect>
#include <QSize>

class QScrollArea;
class QString;
class QWidget;

namespace vx::core {

// Width a window's frame needs to show `tytul` whole in its title bar
// (the text with the icon and the buttons beside it).
int SzerokoscTytulu(const QWidget* okno, const QString& tytul);
// The same for the window's own title.
int SzerokoscTytulu(const QWidget* okno);

// Moves the content of `okno` (its layout and the controls in it) into a
// scroll area filling the window when the layout's minimum is larger than
// `miejsce`, the room the window's inside may take. A window already
// scrolled stays so. True when the window's content scrolls.
bool PrzewijajGdyZaDuze(QWidget* okno, QSize miejsce);
// The scroll area that holds a window's content, or nullptr.
QScrollArea* PrzewijanaTresc(const QWidget* okno);

// The free area of the screen a separate window stands on (invalid when unknown).
QRect WolnyEkran(const QWidget* okno);
// A dialog shown by itself fitted to the screen's free area: its content
// scrolls when it is larger, it is no larger than the area and stands in
// it. Called when it is shown (and once more after).
void DopasujDoEkranu(QWidget* okno);

// Moves a separate window so its frame lies inside the screen's free area
// (its top left corner first when it is larger).
void UmiescNaEkranie(QWidget* okno);

} // namespace vx::core
