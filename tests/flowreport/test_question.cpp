/*
 * Checks the question that an import asks for the cross-section and, where needed, the serial
 * number. The rules are tested first in SprawdzOdpowiedzPytania, a plain function that returns an
 * error key, then through the window, whose OK either shows that error or stores the answer in the
 * global stan. The last test lets UstalPrzekroj run the window modally and answers it from a
 * timer. The default locale and stan are shared by the whole process, so the tests put them back.
 */
#include "flowreport/question.h"
#include "flowreport/ui/questiondialog.h"

#include "core/language.h"
#include "core/utils.h"
#include "flowreport/state.h"

#include "baza_testowa.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using namespace vx::flowreport;
using vx::core::Ikona;
using vx::core::Tekst;

namespace {

class PytanieTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // The language has to be loaded before a window is built, as titles and messages are
        // compared with Tekst.
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        Resetuj();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        Resetuj();
        TestRdzenia::TearDown();
    }
    vx::test::RejestratorKomunikatow m_komunikaty;
};

} // namespace

TEST(OdpowiedzPytania, SerialNajpierwPotemPrzekroj)
{
    QLocale::setDefault(QLocale::c());
    // A serial passes with 8 to 15 digits after trimming and a value other than zero. The
    // cross-section must be a number within the range of a float, or 057 results, and still be
    // above zero as a float, or 056 results.
    const struct {
        bool pytajOSerial;
        const char* serial;
        const char* przekroj;
        const char* blad; // "" when accepted
        float wynik;
    } przypadki[] = {
        {false, "", "0.5", "", 0.5f},
        {false, "abc", "2", "", 2.0f},              // a hidden serial box is not read
        {true, "12345678", "0.5", "", 0.5f},
        {true, " 123456789012345 ", "1", "", 1.0f},
        {true, "0", "0.5", "frmRFlow_055", 0},      // the box's initial text
        {true, "1234567", "0.5", "frmRFlow_055", 0},
        {true, "abcdefghij", "0.5", "frmRFlow_055", 0},
        {true, "1234567a", "0.5", "frmRFlow_055", 0},
        {true, "00000000", "0.5", "frmRFlow_055", 0},
        {true, "1234567890123456", "0.5", "frmRFlow_055", 0},
        {true, "1234567", "abc", "frmRFlow_055", 0}, // the serial is reported first
        {false, "", "0", "frmRFlow_056", 0},
        {false, "", "-1", "frmRFlow_056", 0},
        {false, "", "1e-50", "frmRFlow_056", 0},    // nothing left in single precision
        {false, "", "abc", "frmRFlow_057", 0},
        {false, "", "", "frmRFlow_057", 0},
        {false, "", "1e40", "frmRFlow_057", 0},
    };
    for (const auto& p : przypadki) {
        const OdpowiedzPytania o =
            SprawdzOdpowiedzPytania(p.pytajOSerial, QString::fromLatin1(p.serial), QString::fromLatin1(p.przekroj));
        SCOPED_TRACE(std::string(p.serial) + " / " + p.przekroj);
        EXPECT_EQ(o.ok, *p.blad == '\0');
        EXPECT_EQ(o.kluczBledu, QString::fromLatin1(p.blad));
        EXPECT_EQ(o.przekroj, p.wynik);
        if (o.ok) {
            EXPECT_EQ(o.serial, p.pytajOSerial ? QString::fromLatin1(p.serial).trimmed() : QString());
        }
    }
}

TEST(OdpowiedzPytania, PrzekrojWFormacieUzytkownika)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const OdpowiedzPytania o = SprawdzOdpowiedzPytania(false, {}, QStringLiteral("0,75"));
    // The default locale is process-wide, so it is restored before the checks.
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.przekroj, 0.75f);
}

TEST_F(PytanieTest, OkOdmawiaKomunikatemIZostawiaWpisAnulujPrzerywa)
{
    frmReportOnFlowQuestion okno;
    EXPECT_EQ(okno.objectName(), QStringLiteral("frmReportOnFlowQuestion"));
    EXPECT_EQ(okno.windowTitle(), Tekst("frmRFlow_013"));
    EXPECT_EQ(okno.Command2()->text(), Tekst("frmRFlow_058"));
    // Text2 is the serial box and Text1 the cross-section box.
    EXPECT_EQ(okno.Text2()->text(), QStringLiteral("0"));
    EXPECT_TRUE(okno.Command1()->isDefault());
    okno.PokazSerial(true);
    okno.Text1()->setText(QStringLiteral("0.5"));

    okno.Command1_Click(); // serial still "0"
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, Tekst("frmRFlow_055"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].tytul, Tekst("frmRFlow_013"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].ikona, Ikona::Krytyczna);
    // Rejected is also the starting result of a QDialog, so this shows that OK has not accepted
    // the window.
    EXPECT_EQ(okno.result(), QDialog::Rejected);
    EXPECT_EQ(okno.Text2()->text(), QStringLiteral("0"));
    // The cross-section was valid, but a refused serial must keep it from being stored alone.
    EXPECT_EQ(stan.gBiezacyPrzekroj, 0.0f);

    okno.Text2()->setText(QStringLiteral("34412501"));
    okno.Command1_Click();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(stan.gBiezacyPrzekroj, 0.5f);
    EXPECT_EQ(stan.gPodanySerial, QStringLiteral("34412501"));
    EXPECT_FALSE(stan.gPrzerwanoImport);

    frmReportOnFlowQuestion drugie;
    drugie.PokazSerial(false);
    drugie.Command2_Click();
    EXPECT_TRUE(stan.gPrzerwanoImport);
}

// UstalPrzekroj does not return while the question is open, so the timer has to answer from inside
// the dialog's event loop. Closing the window is neither an answer nor a cancel: the question
// comes again, without the text typed before.
TEST_F(PytanieTest, OknoPokazywaneModalnieAzDoOdpowiedzi)
{
    // The first showing is closed without a button, the second answered.
    int pokazan = 0;
    QStringList komunikaty;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        auto* okno = qobject_cast<frmReportOnFlowQuestion*>(QApplication::activeModalWidget());
        if (!okno || !okno->isVisible())
            return;
        ++pokazan;
        komunikaty << okno->Label1()->text();
        EXPECT_TRUE(okno->SerialWidoczny());
        EXPECT_EQ(okno->Text1()->text(), QStringLiteral("0"));
        EXPECT_EQ(okno->Text2()->text(), QStringLiteral("0")); // loaded afresh
        if (pokazan == 1) {
            okno->Text2()->setText(QStringLiteral("99999999"));
            okno->close();
            return;
        }
        // Written in the regional number format, because the box is read in that format.
        okno->Text1()->setText(vx::core::TekstLiczbyRegionalny(0.25));
        okno->Text2()->setText(QStringLiteral("12345678"));
        okno->Command1()->click();
    });
    zegar.start(5);

    vx::test::Wykonaj(QStringLiteral("CREATE TABLE Emission ( Przekroj Float, Data Float, SerialNo Float )"));
    vx::core::Baza baza;
    ASSERT_TRUE(baza.Otworz());
    PytanieOknem pytanie;
    // With a blank serial and an empty Emission table there is nothing to look up, so both values
    // are asked for.
    UstalPrzekroj(baza, QStringLiteral("        "), pytanie);

    EXPECT_EQ(pokazan, 2);
    EXPECT_EQ(komunikaty, (QStringList{Tekst("frmRFlow_042"), Tekst("frmRFlow_042")}));
    EXPECT_EQ(stan.gBiezacyPrzekroj, 0.25f);
    EXPECT_EQ(stan.gPodanySerial, QStringLiteral("12345678"));
    EXPECT_FALSE(stan.gPrzerwanoImport);
}
