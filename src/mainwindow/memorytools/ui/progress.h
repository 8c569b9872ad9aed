#pragma once
// Progress of a long memory operation on screen: a progress dialog over the
// main window (cell i of 1024 and the pass) with Cancel, which stops the
// operation between cells. The operation reports as a stopped one then.

#include "mainwindow/memorytools/imageio.h"

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace vx::mainwindow {

class PostepOkna {
public:
    // `okno`: the tool window; the dialog stands over its top-level window,
    // which stays enabled while the tool window is disabled for the work.
    PostepOkna(QWidget* okno, const QString& tytul);
    ~PostepOkna();
    PostepOkna(const PostepOkna&) = delete;
    PostepOkna& operator=(const PostepOkna&) = delete;

    // The callbacks the operation gets.
    PostepPracy postep();
    // Stops the operation before its next cell (Cancel, or the window's close).
    void anuluj() { m_anulowano = true; }
    bool anulowano() const { return m_anulowano; }

private:
    void krok(EtapPracy etap, int komorka);

    QPointer<QProgressDialog> m_dialog;
    bool m_anulowano = false;
};

} // namespace vx::mainwindow
