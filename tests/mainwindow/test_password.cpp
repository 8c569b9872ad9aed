// The service-mode password dialog: only a text confirmed in the same showing
// is handed back.

#include "core/language.h"
#include "core/state.h"
#include "core/ui/passworddialog.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vx;
using core::frmPassword;

namespace {

// Runs `krok` on the password dialog once it is shown modally.
void GdyPokazane(std::function<void(frmPassword*)> krok)
{
    // Wykonaj() and Pokaz() block until the dialog closes, so the step has to be queued before
    // them. The zero timer fires only once an event loop runs, here the dialog's own.
    QTimer::singleShot(0, [krok = std::move(krok)] {
        // Searched for by type, because Pokaz() is static and gives the test no pointer to its
        // dialog.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmPassword*>(w); d && d->isVisible()) {
                krok(d);
                // Leaving here keeps a successful step from reaching the failure below.
                return;
            }
        ADD_FAILURE() << "password dialog not shown";
    });
}

// Types into the box, then closes the dialog with OK or, when `ok` is false, with Command1, the
// cancel button.
void Wpisz(frmPassword* d, const QString& tekst, bool ok)
{
    QTest::keyClicks(d->Text1(), tekst);
    QTest::mouseClick(ok ? d->OKButton() : d->Command1(), Qt::LeftButton);
}

class OknoHasla : public test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // Loaded before a dialog is built, since the expected title is the English one. A failed
        // ASSERT in SetUp skips the test body.
        ASSERT_TRUE(core::WczytajJezyk(QStringLiteral("gb")));
    }
    // A new fixture object is made for each test, so the recorded messages start empty.
    test::RejestratorKomunikatow komunikaty;
};

TEST_F(OknoHasla, WygladIPrzyciski)
{
    frmPassword d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter Password"));
    EXPECT_EQ(d.Text1()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.OKButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(d.OKButton()->isDefault());
    EXPECT_EQ(d.Command1()->text(), QStringLiteral("Anuluj"));
}

TEST_F(OknoHasla, KazdePokazanieOceniaTylkoSwojeHaslo)
{
    frmPassword d;
    GdyPokazane([](frmPassword* o) { Wpisz(o, QStringLiteral("270507"), true); });
    EXPECT_EQ(d.Wykonaj(), std::optional<QString>(QStringLiteral("270507")));
    // The dialog object outlives its showing, so a text left in the box would turn up in the next
    // one.
    EXPECT_TRUE(d.Text1()->text().isEmpty()); // nothing of it stays in the box
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // The same dialog again, cancelled: the earlier password does not count.
    GdyPokazane([](frmPassword* o) {
        EXPECT_TRUE(o->Text1()->text().isEmpty());
        Wpisz(o, QStringLiteral("2705"), false);
    });
    // Cancelling gives nullopt even though "2705" was typed; an OK on an empty box gives an empty
    // string instead.
    EXPECT_EQ(d.Wykonaj(), std::nullopt);

    // Esc cancels too.
    GdyPokazane([](frmPassword* o) {
        QTest::keyClicks(o->Text1(), QStringLiteral("270507"));
        QTest::keyClick(o, Qt::Key_Escape);
    });
    EXPECT_EQ(frmPassword::Pokaz(), std::nullopt);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(OknoHasla, ZleHasloKomunikatPusteBezKomunikatu)
{
    GdyPokazane([](frmPassword* o) { Wpisz(o, QStringLiteral("111111"), true); });
    // A wrong password is still handed back to the caller; the message comes in addition to it.
    EXPECT_EQ(frmPassword::Pokaz(), std::optional<QString>(QStringLiteral("111111")));
    // ASSERT rather than EXPECT, as element 0 is read next.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_023")));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_024")));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    // Two missing texts would also compare equal above, so the text must not be empty.
    EXPECT_FALSE(komunikaty.komunikaty[0].tekst.isEmpty());

    // OK on an empty box closes without a message.
    GdyPokazane([](frmPassword* o) { QTest::keyClick(o->Text1(), Qt::Key_Return); });
    EXPECT_EQ(frmPassword::Pokaz(), std::optional<QString>(QString()));
    // Still the one message from the first showing.
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
}

} // namespace
