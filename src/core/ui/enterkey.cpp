#include "core/ui/enterkey.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace vx::core {

namespace {

const char* const kEnterPoleceniem = "vxEnterJestPoleceniem";

bool KlawiszEnter(const QEvent* zdarzenie)
{
    if (zdarzenie->type() != QEvent::KeyPress)
        return false;
    const int klawisz = static_cast<const QKeyEvent*>(zdarzenie)->key();
    return klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter;
}

// The dialog whose default button the button could be.
QDialog* DialogPrzycisku(const QWidget* przycisk)
{
    for (QWidget* p = przycisk->parentWidget(); p; p = p->parentWidget())
        if (auto* dialog = qobject_cast<QDialog*>(p))
            return dialog;
    return nullptr;
}

// Watches the dialog and its push buttons. No button is a default one, so
// nothing is shown as pressed by Enter; a button with the focus is pressed
// by Enter as by Space, and Enter that reaches the dialog itself is spent.
class StrazEntera : public QObject {
public:
    explicit StrazEntera(QDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        setObjectName(kNazwa);
        dialog->installEventFilter(this);
        ObejmijPrzyciski();
    }

    static inline const QString kNazwa = QStringLiteral("StrazEntera");

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        if (EnterPoleceniem())
            return QObject::eventFilter(obiekt, zdarzenie);
        // Before the dialog picks a default button among its auto-default ones.
        if (obiekt == m_dialog && zdarzenie->type() == QEvent::Show)
            ObejmijPrzyciski();
        if (!KlawiszEnter(zdarzenie))
            return QObject::eventFilter(obiekt, zdarzenie);
        if (auto* przycisk = qobject_cast<QPushButton*>(obiekt)) {
            if (przycisk->isEnabled() && przycisk->isVisible())
                przycisk->click();
            return true;
        }
        // What the focused control left of the key: no command of the dialog's.
        return obiekt == m_dialog;
    }

private:
    bool EnterPoleceniem() const { return m_dialog->property(kEnterPoleceniem).toBool(); }

    void ObejmijPrzyciski()
    {
        if (EnterPoleceniem())
            return;
        for (QPushButton* przycisk : m_dialog->findChildren<QPushButton*>()) {
            // A box or file dialog held by this one keeps its own buttons.
            if (DialogPrzycisku(przycisk) != m_dialog)
                continue;
            przycisk->setAutoDefault(false);
            przycisk->setDefault(false);
            przycisk->removeEventFilter(this);
            przycisk->installEventFilter(this);
        }
    }

    QDialog* m_dialog;
};

} // namespace

void PilnujEntera(QWidget* okno)
{
    auto* dialog = qobject_cast<QDialog*>(okno);
    if (!dialog || dialog->findChild<QObject*>(StrazEntera::kNazwa, Qt::FindDirectChildrenOnly))
        return;
    new StrazEntera(dialog);
}

void EnterJestPoleceniem(QWidget* dialog, QPushButton* polecenie)
{
    dialog->setProperty(kEnterPoleceniem, true);
    polecenie->setDefault(true);
}

} // namespace vx::core
