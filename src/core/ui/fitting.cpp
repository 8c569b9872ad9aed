/*
 * Measures windows against the room they have and changes them to fit. DopasujDoEkranu ties the
 * steps together: it takes the free screen area, subtracts the frame, lets PrzewijajGdyZaDuze wrap
 * the content when its minimum is too large, resizes the window and finally moves it inside the
 * area. The wrapping is done once and is recognised later by the scroll area's object name, so
 * repeated calls are harmless to the layout.
 */
#include "core/ui/fitting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace vx::core {

namespace {
const QString kPrzewijanie = QStringLiteral("PrzewijanaTresc");
} // namespace

int SzerokoscTytulu(const QWidget* okno, const QString& tytul)
{
    if (!okno || tytul.isEmpty())
        return 0;
    // Window managers draw titles in a bold font often larger than the
    // program's; measured generously, with the icon and three buttons.
    QFont czcionka = QApplication::font("QMdiSubWindowTitleBar");
    czcionka.setBold(true);
    czcionka.setPointSizeF(czcionka.pointSizeF() * 1.15);
    const QFontMetrics miary(czcionka);
    const int pasek = std::max(okno->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, okno), 24);
    QString bez = tytul;
    // Qt uses this mark as the place of the modified sign and does not draw it as written, so it
    // must not add to the width.
    bez.remove(QStringLiteral("[*]"));
    // A title bar 24 pixels high adds 4 * 24 + 24 = 120 pixels to the text.
    return miary.horizontalAdvance(bez) + 4 * pasek + 24;
}

int SzerokoscTytulu(const QWidget* okno) { return okno ? SzerokoscTytulu(okno, okno->windowTitle()) : 0; }

QScrollArea* PrzewijanaTresc(const QWidget* okno)
{
    return okno ? okno->findChild<QScrollArea*>(kPrzewijanie, Qt::FindDirectChildrenOnly) : nullptr;
}

bool PrzewijajGdyZaDuze(QWidget* okno, QSize miejsce)
{
    if (!okno)
        return false;
    // Tested before measuring: once wrapped, the window's layout holds just the scroll area, whose
    // small minimum would read as content that fits.
    if (PrzewijanaTresc(okno))
        return true;
    QLayout* uklad = okno->layout();
    if (!uklad || !miejsce.isValid())
        return false;
    // Brings the layout up to date, so that the minimum counts recent changes to the controls.
    uklad->activate();
    const QSize minimum = uklad->totalMinimumSize();
    if (minimum.width() <= miejsce.width() && minimum.height() <= miejsce.height())
        return false;
    // The layout goes with every control it manages; names, parents up to
    // the window and the window's own object stay as they were.
    auto* tresc = new QWidget;
    tresc->setObjectName(kPrzewijanie + QStringLiteral("Wnetrze"));
    tresc->setLayout(uklad);
    auto* widok = new QScrollArea(okno);
    widok->setObjectName(kPrzewijanie);
    widok->setFrameShape(QFrame::NoFrame);
    widok->setWidgetResizable(true);
    widok->setWidget(tresc);
    // The old layout held the window at its own minimum.
    okno->setMinimumSize(0, 0);
    // Possible only after setLayout above has moved the old layout to tresc, since a widget does
    // not accept a second layout.
    auto* nowy = new QVBoxLayout(okno);
    nowy->setContentsMargins(0, 0, 0, 0);
    nowy->addWidget(widok);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    widok->show();
    return true;
}

QRect WolnyEkran(const QWidget* okno)
{
    const QScreen* ekran = okno ? okno->screen() : nullptr;
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    return ekran ? ekran->availableGeometry() : QRect();
}

void UmiescNaEkranie(QWidget* okno)
{
    if (!okno || !okno->isWindow())
        return;
    const QRect wolny = WolnyEkran(okno);
    if (!wolny.isValid())
        return;
    const QRect ramka = okno->frameGeometry();
    // QRect::right() is one less than left plus width, hence the + 1. On an area 1920 wide from 0,
    // a frame 800 wide at x = 1500 moves to 1919 + 1 - 800 = 1120.
    int x = std::min(ramka.x(), wolny.right() + 1 - ramka.width());
    int y = std::min(ramka.y(), wolny.bottom() + 1 - ramka.height());
    // The left and top limits come last, so they win when the frame is larger than the area and
    // the title bar stays reachable.
    x = std::max(x, wolny.left());
    y = std::max(y, wolny.top());
    if (x != ramka.x() || y != ramka.y())
        okno->move(x, y);
}

void DopasujDoEkranu(QWidget* okno)
{
    const QRect wolny = WolnyEkran(okno);
    if (!okno || !wolny.isValid())
        return;
    // The window manager's frame, guessed until the window is shown.
    const QSize obramowanie = okno->isVisible() ? okno->frameGeometry().size() - okno->size() : QSize(8, 38);
    // Kept from going negative, because an invalid size would make PrzewijajGdyZaDuze give up
    // without wrapping.
    const QSize miejsce = (wolny.size() - obramowanie).expandedTo(QSize(0, 0));
    if (PrzewijajGdyZaDuze(okno, miejsce)) {
        const QScrollArea* widok = PrzewijanaTresc(okno);
        const int pasek = widok->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widok);
        // Room for both scroll bars is added, so that a bar on one side does not cover content and
        // force a second one.
        okno->resize((widok->widget()->sizeHint() + QSize(pasek, pasek)).boundedTo(miejsce));
    } else if (okno->width() > miejsce.width() || okno->height() > miejsce.height()) {
        okno->resize(okno->size().boundedTo(miejsce));
    }
    // Before the window is shown its real frame is unknown, so placing it is left to a later call.
    if (okno->isVisible())
        UmiescNaEkranie(okno);
}

} // namespace vx::core
