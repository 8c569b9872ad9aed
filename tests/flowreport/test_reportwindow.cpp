/*
 * Drives the emission report window on an empty, a filled, a broken and a missing database and
 * checks what it shows, draws and stores. The fixture records messages and supplies their answers,
 * so no message box waits for a user. Tests that need data call WypelnijBaze before they build the
 * window, because the constructor loads the database and draws at once. Gas choice, calendar date
 * and service mode live in global state shared with the window. Two tests run the real import
 * question and answer it from a timer.
 */
#include "flowreport/ui/flowcolumns.h"
#include "flowreport/ui/questiondialog.h"
#include "flowreport/ui/reportbasedonflow.h"

#include "core/language.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"
#include "flowreport/emissionimport.h"
#include "flowreport/emissiontable.h"
#include "flowreport/testreport.h"

#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "pytanie_skryptowe.h"
#include "baza_testowa.h"

#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QProgressDialog>
#include <QAbstractAxis>
#include <QTest>

using namespace vx::flowreport;
using vx::core::Tekst;

namespace {

class OknoRaportuTest : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
        Resetuj();
        // Replaces the search roots with an empty list, so that the tests do not depend on the
        // drives of the machine. The function is static and outlives the window, hence the reset
        // in TearDown.
        frmReportBasedOnFlow::KorzenieSzukania() = [] { return QStringList{}; };
        // Answers No to a question that SprawdzStruktureBazy may ask. Its messages are cleared
        // afterwards so that each test counts from zero.
        m_komunikaty.odpowiedzi = {vx::core::Odpowiedz::Nie};
        SprawdzStruktureBazy();
        m_komunikaty.komunikaty.clear();
    }
    void TearDown() override
    {
        frmReportBasedOnFlow::KorzenieSzukania() = {};
        Resetuj();
        TestRdzenia::TearDown();
    }
    // 100 records of 2007-05-11 from 07:14:21, imported.
    void WypelnijBaze()
    {
        const QString karta = SciezkaDanych(QStringLiteral("karta"));
        ASSERT_TRUE(QDir().mkpath(karta));
        ASSERT_TRUE(GenerujLosowyRaport(karta));
        vx::test::PytanieSkryptowe pytanie;
        ImportEmisji import(pytanie);
        // A failed ASSERT leaves only this helper. The calling test goes on, and then fails on a
        // window without data.
        ASSERT_EQ(import.ImportujZKatalogu(karta).zaimportowane, 1);
        // The import reports its result too, which would upset the message counts of the tests.
        m_komunikaty.komunikaty.clear();
    }
    static void Wybierz(QComboBox* lista, int indeks, void (frmReportBasedOnFlow::*handler)(), frmReportBasedOnFlow& okno)
    {
        // Setting the index in code does not emit activated, so the handler is called directly.
        lista->setCurrentIndex(indeks);
        (okno.*handler)();
    }

    vx::test::RejestratorKomunikatow m_komunikaty;
};

} // namespace

TEST_F(OknoRaportuTest, PustaBazaDajeWidokKompaktowy)
{
    frmReportBasedOnFlow okno;
    // The constructor itself reads the table and reports that it is empty.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Database empty"));
    EXPECT_EQ(m_komunikaty.komunikaty[0].tytul, QStringLiteral("Programme database"));
    EXPECT_FALSE(okno.Zaladowana());
    // isHidden tells whether a widget was hidden on purpose. isVisible would be false for all of
    // them, as the window has not been shown yet.
    EXPECT_TRUE(okno.MSChart1()->isHidden());
    EXPECT_TRUE(okno.Frame1()->isHidden());
    EXPECT_TRUE(okno.Frame2()->isHidden());
    EXPECT_TRUE(okno.Frame3()->isHidden());
    EXPECT_FALSE(okno.Frame4()->isHidden());
    okno.show();
    okno.Form_Resize();
    // As wide as the folder box for a path and Close beside it need.
    EXPECT_GE(okno.width(), vx::core::Twipy(&okno, 8000));
    EXPECT_EQ(okno.height(), vx::core::Twipy(&okno, 1500));
    EXPECT_TRUE(okno.rect().contains(okno.cmdClose()->geometry()));
    EXPECT_EQ(okno.Frame4()->pos(), QPoint(vx::core::Twipy(&okno, 100), vx::core::Twipy(&okno, 355)));
    EXPECT_EQ(okno.Text1()->text(), vx::core::stan.gKatalogDanych);
    EXPECT_EQ(okno.LiczbaRysowan(), 0);
}

TEST_F(OknoRaportuTest, ZaladowanieRysujeRaportRokuPierwszegoSerialu)
{
    WypelnijBaze();
    frmReportBasedOnFlow okno;
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
    ASSERT_TRUE(okno.Zaladowana());
    // Index 4 is the year, the period a new window starts with. Indices 0, 1 and 2 are day, week
    // and month, used further down.
    EXPECT_EQ(okno.Combo1()->currentIndex(), 4);
    EXPECT_EQ(okno.Combo1()->count(), 5);
    EXPECT_EQ(okno.Combo4()->currentText(), QStringLiteral("34412501"));
    EXPECT_EQ(okno.Combo3()->currentText(), QStringLiteral("2007"));
    EXPECT_EQ(okno.LiczbaRysowan(), 1);
    // Flag 0 is CO2: these flags count from 0, unlike the gas index of ObliczMase, where CO2 is 1.
    EXPECT_TRUE(stan.raport.gWidoczneGazy[0]);
    const RaportEmisji& r = okno.Raport();
    EXPECT_EQ(r.serie, QStringList{QStringLiteral("CO2")});
    EXPECT_EQ(r.etykiety.size(), 53);
    // The chart shows the plain function's table.
    ASSERT_EQ(okno.Wykres()->series().size(), 1);
    auto* serie = qobject_cast<QAbstractBarSeries*>(okno.Wykres()->series().at(0));
    ASSERT_TRUE(serie);
    ASSERT_EQ(serie->count(), 1);
    EXPECT_EQ(serie->barSets().at(0)->label(), QStringLiteral("CO2"));
    EXPECT_EQ(serie->barSets().at(0)->count(), 53);
    EXPECT_EQ(okno.Wykres()->title(), r.tytul);
    EXPECT_EQ(okno.Stopka()->text(), r.stopka);
    EXPECT_TRUE(okno.Stopka()->wordWrap());

    // Month: the list holds May, the report its 31 days.
    Wybierz(okno.Combo1(), 2, &frmReportBasedOnFlow::Combo1_Click, okno);
    EXPECT_EQ(okno.Combo2()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(okno.Raport().etykiety.size(), 31);
    EXPECT_FALSE(okno.Combo2()->isHidden());
    EXPECT_TRUE(okno.butKalendarz()->isHidden());
    // Week: 11 May 2007 is in the report week 19.
    Wybierz(okno.Combo1(), 1, &frmReportBasedOnFlow::Combo1_Click, okno);
    EXPECT_EQ(okno.Combo2()->currentText(), QStringLiteral("19"));
    // Weeks begin on Monday. 11 May 2007 is a Friday, so the first label is 7 May.
    EXPECT_EQ(okno.Raport().etykiety.first(), QStringLiteral("20070507"));
    EXPECT_GT(okno.Raport().sumy[0], 0);
    // Day: the serial's earliest day.
    Wybierz(okno.Combo1(), 0, &frmReportBasedOnFlow::Combo1_Click, okno);
    EXPECT_FALSE(okno.butKalendarz()->isHidden());
    // Choosing the day period also sets the shared calendar date, which a later refresh takes as
    // the day to report.
    EXPECT_EQ(vx::core::stan.gDataKalendarza, QStringLiteral("20070511"));
    EXPECT_EQ(okno.Raport().etykiety.size(), 24);
    EXPECT_TRUE(m_komunikaty.komunikaty.isEmpty());
    // Running totals: the last hour holds the day's total.
    okno.chkSuma()->click();
    EXPECT_DOUBLE_EQ(okno.Raport().komorki.last().first(), okno.Raport().sumy[0]);
}

TEST_F(OknoRaportuTest, DzienBezDanychDajeBrakDanychIZostawiaWykres)
{
    WypelnijBaze();
    frmReportBasedOnFlow okno;
    Wybierz(okno.Combo1(), 0, &frmReportBasedOnFlow::Combo1_Click, okno);
    // Taken before the refresh, so that the equal count afterwards proves the old chart was not
    // replaced by an empty one.
    const int rysowan = okno.LiczbaRysowan();
    vx::core::stan.gDataKalendarza = QStringLiteral("2007-05-12");
    okno.OdswiezRaport();
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(m_komunikaty.komunikaty[0].tekst, QStringLiteral("Brak danych"));
    EXPECT_EQ(okno.LiczbaRysowan(), rysowan);
    EXPECT_EQ(okno.Wykres()->series().size(), 1);
}

TEST_F(OknoRaportuTest, TestTylkoWTrybieSerwisowymIPiszeDoFolderuDanych)
{
    {
        // The button is already shown or hidden when the constructor returns. This window
        // therefore gets its own block, and service mode is switched on before the second one is
        // built.
        frmReportBasedOnFlow okno;
        EXPECT_TRUE(okno.Command4()->isHidden());
    }
    vx::core::stan.gTrybSerwisowy = true;
    frmReportBasedOnFlow okno;
    EXPECT_FALSE(okno.Command4()->isHidden());
    okno.Command4()->click();
    const QFileInfo plik(SciezkaDanych(QStringLiteral("losowy.rp")));
    ASSERT_TRUE(plik.exists());
    // 100 records of 256 bytes.
    EXPECT_EQ(plik.size(), 25600);
}

TEST_F(OknoRaportuTest, WyborSeriiDomyslnaAnulujIZamkniecie)
{
    stan.raport.gWidoczneGazy[0] = true;
    const auto przed = stan.raport.gWidoczneGazy;
    {
        frmReportOnFlowColumns d;
        EXPECT_TRUE(d.Check1(0)->isChecked());
        EXPECT_FALSE(d.Check1(1)->isChecked());
        // Command3 sets the default choice, gases 0 to 5. The boxes are a working copy: ticking
        // them leaves stan alone until OK.
        d.Command3_Click();
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(d.Check1(i)->isChecked(), i <= 5) << i;
        d.CancelButton_Click();
    }
    EXPECT_EQ(stan.raport.gWidoczneGazy, przed);
    {
        // The close box after an earlier Cancel: still nothing stored.
        frmReportOnFlowColumns d;
        d.Command1_Click();
        d.show();
        d.close();
    }
    EXPECT_EQ(stan.raport.gWidoczneGazy, przed);
    {
        frmReportOnFlowColumns d;
        // Clearing first shows that the default choice does not depend on boxes ticked earlier.
        d.Command2_Click();
        d.Command3_Click();
        d.OKButton_Click();
    }
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(stan.raport.gWidoczneGazy[static_cast<size_t>(i)], i <= 5) << i;
    {
        // OK with no box: no gas; the report then takes CO2.
        frmReportOnFlowColumns d;
        d.Command2_Click();
        d.OKButton_Click();
    }
    EXPECT_TRUE(WybraneGazy(stan.raport.gWidoczneGazy).isEmpty());
    // Changes an empty choice in place to gas 0, so that a report has at least one series.
    ZapewnijKolumne(stan.raport.gWidoczneGazy);
    EXPECT_EQ(WybraneGazy(stan.raport.gWidoczneGazy), QList<int>{0});
}

TEST_F(OknoRaportuTest, TestIImportWypelniajaPustaBazeIPrzeladowujaOkno)
{
    vx::core::stan.gTrybSerwisowy = true;
    frmReportBasedOnFlow okno;
    ASSERT_FALSE(okno.Zaladowana());
    // Writes losowy.rp into the data folder, which is also the folder in Text1 that the import
    // reads.
    okno.Command4()->click();
    m_komunikaty.komunikaty.clear();
    // The question of the import, answered in its own loop.
    int pytan = 0;
    QTimer odpowiedz;
    QObject::connect(&odpowiedz, &QTimer::timeout, [&pytan] {
        // Command1_Click returns only when the import is over, so the answer must come from within
        // it. Ticks that find no question open do nothing.
        if (auto* q = qobject_cast<frmReportOnFlowQuestion*>(QApplication::activeModalWidget())) {
            ++pytan;
            q->Text1()->setText(QStringLiteral("0.5"));
            q->Command1()->click();
        }
    });
    odpowiedz.start(5);
    okno.Command1_Click();
    odpowiedz.stop();

    EXPECT_EQ(pytan, 1);
    QStringList teksty;
    for (const auto& k : m_komunikaty.komunikaty)
        teksty << k.tekst;
    // Looks through all texts, so other messages of the import do not disturb the check. The count
    // of imported files follows the text.
    EXPECT_TRUE(teksty.contains(Tekst("frmRFlow_020") + QStringLiteral(" 1"))) << teksty.join(QLatin1Char('|')).toStdString();
    // The same window must leave the compact view after the import, without being built again.
    ASSERT_TRUE(okno.Zaladowana());
    EXPECT_FALSE(okno.MSChart1()->isHidden());
    EXPECT_FALSE(okno.Frame1()->isHidden());
    EXPECT_FALSE(okno.Frame2()->isHidden());
    EXPECT_FALSE(okno.Frame3()->isHidden());
    EXPECT_EQ(okno.Combo4()->currentText(), QStringLiteral("34412501"));
    EXPECT_GE(okno.LiczbaRysowan(), 1);
    EXPECT_EQ(okno.Text1()->text(), vx::core::stan.gKatalogDanych);
}

TEST_F(OknoRaportuTest, PrzerysowanieUsuwaZdjeteOsie)
{
    WypelnijBaze();
    frmReportBasedOnFlow okno;
    ASSERT_TRUE(okno.Zaladowana());
    // Axes taken off the chart come back to the window, which must delete
    // them; the period and series changes of a session redraw many times.
    QList<QPointer<QAbstractAxis>> zdjete;
    // A QPointer turns null when its object is deleted, which shows whether an old axis is still
    // alive.
    for (QAbstractAxis* os : okno.Wykres()->axes())
        zdjete << os;
    ASSERT_EQ(zdjete.size(), 2);
    for (int i = 0; i < 20; ++i) {
        if (i % 2)
            okno.chkSuma()->click();
        else
            okno.OdswiezRaport();
    }
    // One drawing by the constructor and 20 in the loop, ten of them through the checkbox.
    EXPECT_EQ(okno.LiczbaRysowan(), 21);
    EXPECT_EQ(okno.Wykres()->axes().size(), 2);
    EXPECT_EQ(okno.Wykres()->series().size(), 1);
    for (const auto& os : zdjete)
        EXPECT_TRUE(os.isNull());
}

TEST_F(OknoRaportuTest, PlikNieBedacyBazaDajeJednoOknoZNazwaIPowodem)
{
    // The file exists and has content but no SQLite header, so the reason comes from the database
    // library and has to reach the user.
    ASSERT_TRUE(vx::test::ZapiszPlik(vx::core::SciezkaBazy(), QByteArray(4096, 'x')));
    frmReportBasedOnFlow okno;
    // One message only: a database that cannot be read must not be reported a second time as an
    // empty one.
    ASSERT_EQ(m_komunikaty.komunikaty.size(), 1);
    const QString tekst = m_komunikaty.komunikaty[0].tekst;
    EXPECT_TRUE(tekst.contains(QDir::toNativeSeparators(vx::core::SciezkaBazy()))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("not a database"))) << tekst.toStdString();
    EXPECT_FALSE(okno.Zaladowana());
    EXPECT_FALSE(okno.Frame4()->isHidden());
    EXPECT_TRUE(okno.MSChart1()->isHidden());
}

TEST_F(OknoRaportuTest, NowaBazaPytaIRaportujeRazIRamkaFolderuNaSciezke)
{
    // A new database: no Emission table yet.
    ASSERT_TRUE(QFile::remove(vx::core::SciezkaBazy()));
    m_komunikaty.komunikaty.clear();
    m_komunikaty.odpowiedzi = {vx::core::Odpowiedz::Nie};
    frmReportBasedOnFlow okno;
    // The upgrade's question and its report, then the empty table, once each.
    const auto& k = m_komunikaty.komunikaty;
    ASSERT_EQ(k.size(), 3);
    EXPECT_EQ(k[0].tekst, vx::core::Tekst("frmRFlow_049"));
    EXPECT_EQ(k[1].tekst, vx::core::Tekst("frmRFlow_052"));
    EXPECT_EQ(k[2].tekst, QStringLiteral("Database empty"));
    EXPECT_EQ(k[2].tytul, QStringLiteral("Programme database"));

    okno.show();
    okno.Form_Resize();
    // The folder box takes an ordinary path whole; Close stands beside the
    // frame, inside the window.
    const QString sciezka = QStringLiteral("C:\\Users\\Technician\\Documents\\Vexlor\\Cards");
    EXPECT_GE(okno.Text1()->width(), okno.Text1()->fontMetrics().horizontalAdvance(sciezka));
    // Text1 is placed relative to the frame. Adding the frame's position gives window coordinates,
    // the ones in which the frame's own geometry is expressed.
    EXPECT_TRUE(okno.Frame4()->geometry().contains(okno.Text1()->geometry().translated(okno.Frame4()->pos())));
    const QRect zamknij = okno.cmdClose()->geometry();
    EXPECT_FALSE(zamknij.intersects(okno.Frame4()->geometry()));
    EXPECT_TRUE(okno.rect().contains(zamknij));
    EXPECT_TRUE(okno.rect().contains(okno.Frame4()->geometry()));
    for (auto* przycisk : okno.Frame4()->findChildren<QPushButton*>())
        EXPECT_TRUE(okno.Frame4()->rect().contains(przycisk->geometry())) << przycisk->objectName().toStdString();
}

TEST_F(OknoRaportuTest, PytanieImportuPrzyjmujeWpisywanieGdyTrwaPostep)
{
    // Two files: the second question comes while the progress box of the
    // first exists, which used to take the input from the question.
    frmReportBasedOnFlow::CzasDoPostepuMs() = 0;
    const QString karta = SciezkaDanych(QStringLiteral("karta"));
    ASSERT_TRUE(QDir().mkpath(karta));
    ASSERT_TRUE(GenerujLosowyRaport(karta));
    ASSERT_TRUE(QFile::copy(QDir(karta).filePath(QStringLiteral("losowy.rp")), QDir(karta).filePath(QStringLiteral("m.rp"))));
    frmReportBasedOnFlow okno;
    okno.show();
    okno.Text1()->setText(karta);
    m_komunikaty.komunikaty.clear();

    int pytan = 0;
    int zablokowanych = 0;
    QElapsedTimer zegar;
    QTimer odpowiedz;
    QObject::connect(&odpowiedz, &QTimer::timeout, [&] {
        auto* q = qobject_cast<frmReportOnFlowQuestion*>(QApplication::activeModalWidget());
        // Wait (with a generous deadline) for the question to come up active.
        if (!q || !q->isVisible() || (!q->isActiveWindow() && !zegar.hasExpired(10000)))
            return;
        // The question gets here without being active only after ten seconds. The check then
        // fails, where waiting on would hang the test.
        EXPECT_TRUE(q->isActiveWindow());
        // Stopped while typing, so that a tick handled during the simulated input cannot answer
        // the same question again.
        odpowiedz.stop();
        ++pytan;
        // No progress box is left to block the question, and the input
        // goes where the user types: the cross-section box has the focus.
        if (okno.Postep() && okno.Postep()->isVisible())
            ++zablokowanych;
        EXPECT_EQ(QApplication::focusWidget(), q->Text1());
        // setText would work even on a blocked window, so keys and a mouse click are used to prove
        // that the question takes input. The two values differ so that the database shows which
        // answers were stored.
        QTest::keyClicks(q->Text1(), pytan == 1 ? QStringLiteral("0.5") : QStringLiteral("0.25"));
        QTest::mouseClick(q->Command1(), Qt::LeftButton);
        // Gives the second question its own full deadline.
        zegar.restart();
        odpowiedz.start(5);
    });
    odpowiedz.start(5);
    zegar.start();
    okno.Command1_Click();
    odpowiedz.stop();
    frmReportBasedOnFlow::CzasDoPostepuMs() = 400;

    EXPECT_EQ(pytan, 2);
    EXPECT_EQ(zablokowanych, 0);
    // Both files stored with the typed cross-sections.
    EXPECT_EQ(vx::test::Kolumna(QStringLiteral("SELECT DISTINCT Przekroj FROM Emission ORDER BY Przekroj")),
              (QStringList{QStringLiteral("0.25"), QStringLiteral("0.5")}));
}
