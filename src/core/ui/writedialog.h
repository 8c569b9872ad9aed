#pragma once
// DialogZapisu: a dialog whose handler writes to the analyzer and waits for
// the replies with the events running. While m_trwa is set, closing it
// (Cancel, Escape, the close box) is ignored: it would pull the dialog from
// under the waiting write.

#include <QDialog>

namespace vx::core {

class DialogZapisu : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void reject() override;

protected:
    bool m_trwa = false; // a write waits for its replies
};

} // namespace vx::core
