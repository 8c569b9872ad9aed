// Enter in a dialog the registry shows presses only what has the focus.

#include "core/ui/enterkey.h"
#include "core/ui/windowregistry.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vx;

namespace {

// A dialog with a box, an option and two buttons: `Zapisz` made before the
// other (Qt's first auto-default one) and `Odswiez` marked default.
struct Dialog {
    // The QPointer turns null if the dialog is deleted during the test, which the visibility check
    // and the destructor rely on. This member must stay first: members are initialised in order of
    // declaration, and the widgets below take it as their parent. They belong to the dialog and
    // are not deleted here.
    QPointer<QDialog> okno = new QDialog;
    QLineEdit* pole = new QLineEdit(okno);
    QRadioButton* opcja = new QRadioButton(QStringLiteral("Option"), okno);
    QPushButton* zapisz = new QPushButton(QStringLiteral("Save"), okno);
    QPushButton* odswiez = new QPushButton(QStringLiteral("Refresh"), okno);
    // Labels of the clicked buttons in order of clicking; empty means that Enter pressed nothing.
    QStringList nacisniete;

    // With enterPoleceniem set, Save becomes the command that Enter carries out from the box. The
    // default button and this choice are both settled before the dialog is shown, because the
    // showing is what the test examines.
    explicit Dialog(bool enterPoleceniem)
    {
        okno->setObjectName(QStringLiteral("frmProba"));
        auto* uklad = new QVBoxLayout(okno);
        for (QWidget* w : {static_cast<QWidget*>(pole), static_cast<QWidget*>(opcja), static_cast<QWidget*>(zapisz),
                           static_cast<QWidget*>(odswiez)})
            uklad->addWidget(w);
        odswiez->setDefault(true);
        if (enterPoleceniem)
            core::EnterJestPoleceniem(okno, zapisz);
        // The lambdas capture this, so a Dialog must stay where it was built. Naming okno as the
        // context ends the connections together with the dialog.
        QObject::connect(zapisz, &QPushButton::clicked, okno, [this] { nacisniete << QStringLiteral("Save"); });
        QObject::connect(odswiez, &QPushButton::clicked, okno, [this] { nacisniete << QStringLiteral("Refresh"); });
        core::PokazWedlugKontekstu(okno, {nullptr, nullptr, core::Pokazanie::Osobne, QString()});
    }
    // Deleting the dialog also deletes its child widgets; if it is already gone the pointer is
    // null and nothing happens.
    ~Dialog() { delete okno.data(); }
};

class KlawiszEnter : public test::TestRdzenia {};

} // namespace

TEST_F(KlawiszEnter, WPoluNieNaciskaPrzyciskuDialogu)
{
    struct Przypadek {
        const char* opis;
        bool enterPoleceniem;
        int gdzie; // 0 the box, 1 the option, 2 Save, 3 Refresh
        Qt::Key klawisz;
        QStringList nacisniete;
    };
    const QStringList nic;
    const QStringList zapisz{QStringLiteral("Save")};
    const QStringList odswiez{QStringLiteral("Refresh")};
    // Without a single command, Enter in the box or on the option presses nothing, and on a button
    // it presses that button. With a single command, Enter in the box presses Save, yet a focused
    // Refresh still presses itself.
    const Przypadek przypadki[] = {
        {"box, Return", false, 0, Qt::Key_Return, nic},
        {"box, keypad Enter", false, 0, Qt::Key_Enter, nic},
        {"option, Return", false, 1, Qt::Key_Return, nic},
        {"Save, Return", false, 2, Qt::Key_Return, zapisz},
        {"Save, keypad Enter", false, 2, Qt::Key_Enter, zapisz},
        {"Refresh, Return", false, 3, Qt::Key_Return, odswiez},
        {"single command, box, Return", true, 0, Qt::Key_Return, zapisz},
        {"single command, box, keypad Enter", true, 0, Qt::Key_Enter, zapisz},
        {"single command, Refresh, Return", true, 3, Qt::Key_Return, odswiez},
    };
    for (const Przypadek& p : przypadki) {
        // A new dialog for each row starts with an empty click list and untouched default buttons.
        Dialog d(p.enterPoleceniem);
        ASSERT_TRUE(d.okno->isVisible()) << p.opis;
        // Nothing looks pressed by Enter but a single command.
        EXPECT_EQ(d.zapisz->isDefault(), p.enterPoleceniem) << p.opis;
        // The default state of Refresh is checked only for dialogs without a single command; with
        // one, the condition is false whatever its state.
        EXPECT_FALSE(d.odswiez->isDefault() && !p.enterPoleceniem) << p.opis;
        QWidget* cel = p.gdzie == 0 ? static_cast<QWidget*>(d.pole)
                       : p.gdzie == 1 ? static_cast<QWidget*>(d.opcja)
                       : p.gdzie == 2 ? static_cast<QWidget*>(d.zapisz)
                                      : static_cast<QWidget*>(d.odswiez);
        // Typing first means that Enter arrives in a field that has just been edited.
        if (p.gdzie == 0)
            QTest::keyClicks(cel, QStringLiteral("131"));
        // The keypad key is sent with the keypad modifier, as a real keyboard would report it.
        QTest::keyClick(cel, p.klawisz, p.klawisz == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(d.nacisniete, p.nacisniete) << p.opis;
        // Enter must not close the dialog either. The pointer is tested first because a deleted
        // dialog leaves it null.
        EXPECT_TRUE(d.okno && d.okno->isVisible()) << p.opis;
    }
}
