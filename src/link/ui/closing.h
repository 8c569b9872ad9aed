#pragma once
// A window's close while its own work may hold the link. Header only: every
// window library has the core windows and the link's logic, not the link's
// windows.

#include "core/ui/widgetutils.h"
#include "link/cyclicreading.h"
#include "link/transport.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace vx::link {

// The close asked of `okno` (its Close, Cancel, Escape or title bar) while
// something holds the link: owed until that has ended, then asked again
// (ZamknijPoWymianie). False when nothing holds the link.
inline bool ZamknijPozniej(QWidget* okno)
{
    const QPointer<QWidget> o(okno);
    return ZamknijPoWymianie(okno, [o] {
        if (o)
            core::ZamknijOkno(o);
    });
}

// The same while the window's own work goes on: owed, or refused with a beep
// when nothing holds the link (its own dialog is open).
inline void OdlozZamkniecie(QWidget* okno)
{
    if (!ZamknijPozniej(okno))
        Brzeczyk();
}

// For a closeEvent: true when the window may close now; otherwise the event
// is ignored and the close owed or refused as above.
inline bool ZamknijGdyWolne(QWidget* okno, QCloseEvent* zdarzenie, bool pracuje)
{
    if (!pracuje)
        return true;
    OdlozZamkniecie(okno);
    zdarzenie->ignore();
    return false;
}

// A dialog's close box: as above, then the dialog ends rejected through its
// own done().
inline void ZamknijDialogGdyWolny(QDialog* dialog, QCloseEvent* zdarzenie, bool pracuje)
{
    if (!ZamknijGdyWolne(dialog, zdarzenie, pracuje))
        return;
    zdarzenie->accept();
    dialog->done(QDialog::Rejected);
}

} // namespace vx::link
