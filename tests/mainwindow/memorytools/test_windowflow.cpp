// The memory tools' windows as a user meets them: the editor says whose
// image it holds and where a write would go, waits for another window's
// memory operation, keeps an older different file beside a new save, and
// asks before its close stops a running operation.

#include "pamiec_fixture.h"

#include "link/connect.h"
#include "mainwindow/memorytools/editorops.h"
#include "mainwindow/memorytools/imageio.h"
#include "mainwindow/memorytools/ui/flashee.h"
#include "mainwindow/memorytools/ui/progress.h"
#include "mainwindow/memorytools/ui/restorefactory.h"

#include <QDateTime>
#include <QEventLoop>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace vx::mainwindow;
using vx::core::Odpowiedz;
using vx::core::Tekst;
using vx::test::CzytajPlik;
using vx::test::ZapiszPlik;

namespace {

class PrzeplywOkien : public vx::test::TestPamieci {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        vx::core::stan.gTrybSerwisowy = true;
        modul = WstawModul(3, vx::test::ModulTestowy(23, 5, 42));
        WstawModul(4, vx::test::ModulTestowy(48, 0, 77), false);
        analizator.cpu.zapisz(18, 0x196, "00012345");
    }
    vx::sim::Modul* modul = nullptr;
};

TEST_F(PrzeplywOkien, TytulEdytoraNazywaZrodloObrazuICelZapisu)
{
    okno.zaznaczony = 3;
    frmFlashEE edytor;
    edytor.Form_Load();
    const QString opis3 = vx::link::OpisModulu(23, 5);
    const QString opis4 = vx::link::OpisModulu(48, 0);
    EXPECT_TRUE(edytor.windowTitle().contains(Tekst("frmFla_025") + QStringLiteral(" 3, ") + opis3))
        << edytor.windowTitle().toStdString();
    EXPECT_TRUE(edytor.windowTitle().contains(Tekst("frmFla_026") + QStringLiteral(" 00000042")));
    EXPECT_TRUE(edytor.windowTitle().endsWith(Tekst("frmFla_027") + QStringLiteral(" ") + Tekst("frmFla_025")
                                              + QStringLiteral(" 3, ") + opis3));

    // The user ticks slot 4: the title now says the write goes there, and
    // still that the image is module 3's.
    okno.zaznaczony = 4;
    edytor.AktualizujTytul();
    EXPECT_TRUE(edytor.windowTitle().contains(QStringLiteral(" 3, ") + opis3));
    EXPECT_TRUE(edytor.windowTitle().endsWith(Tekst("frmFla_025") + QStringLiteral(" 4, ") + opis4));
    // The same in the window, where a narrow frame cannot cut it.
    const QLabel* etykieta = edytor.findChild<QLabel*>(QStringLiteral("lblObraz"));
    ASSERT_TRUE(etykieta);
    EXPECT_TRUE(etykieta->text().contains(QStringLiteral(" 3, ") + opis3));
    EXPECT_TRUE(etykieta->text().endsWith(Tekst("frmFla_025") + QStringLiteral(" 4, ") + opis4));

    // An image from a file is named by its file.
    const QString plik = SciezkaDanych(QStringLiteral("z_pliku.bin"));
    ASSERT_TRUE(ZapiszPlikObrazuEE(plik, stanPamieci.gObrazEE));
    ASSERT_EQ(WczytajObrazEEZPliku(plik), BladPlikuObrazu::Brak);
    edytor.AktualizujTytul();
    EXPECT_TRUE(edytor.windowTitle().contains(Tekst("frmFla_030") + QStringLiteral(" z_pliku.bin")));

    // No module selected: no target named.
    okno.zaznaczony = -1;
    edytor.AktualizujTytul();
    EXPECT_FALSE(edytor.windowTitle().contains(Tekst("frmFla_027")));
}

TEST_F(PrzeplywOkien, EdytorOtwartyWTrakcieKopiiCzekaZWylaczonymiPoleceniami)
{
    okno.zaznaczony = 3;
    frmRestoreFactory kopie;
    kopie.Form_Load();
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Tak};

    std::unique_ptr<frmFlashEE> edytor;
    bool wylaczonyWTrakcie = false;
    int odczytyWTrakcie = -1;
    // The user opens the editor while the backup of all modules runs.
    QTimer::singleShot(5, [&] {
        EXPECT_TRUE(TrwaOperacjaPamieci());
        edytor = std::make_unique<frmFlashEE>();
        edytor->show();
        QTimer::singleShot(20, [&] {
            wylaczonyWTrakcie = TrwaOperacjaPamieci() && !edytor->isEnabled();
            odczytyWTrakcie = edytor->trwa() ? 1 : 0;
        });
    });
    kopie.Command1_Click();
    EXPECT_FALSE(TrwaOperacjaPamieci());
    ASSERT_TRUE(edytor);
    EXPECT_TRUE(wylaczonyWTrakcie);
    EXPECT_EQ(odczytyWTrakcie, 0); // it did not read meanwhile

    // After the backup it loads as usual: it reads the selected module.
    QEventLoop petla;
    QTimer::singleShot(300, &petla, &QEventLoop::quit);
    petla.exec();
    EXPECT_TRUE(edytor->isEnabled());
    EXPECT_TRUE(stanPamieci.gObrazEEWazny);
    EXPECT_EQ(stanPamieci.gObrazEEAdres, 3);
}

TEST_F(PrzeplywOkien, KopiaWszystkichPrzyMilczacymAnalizatorzeToPorazkaZNazwami)
{
    UzyjTiku(1);
    okno.zaznaczony = 0;
    frmRestoreFactory kopie;
    kopie.Form_Load();
    port.ustawResponder([](const QByteArray&, int) { return QByteArray(); });
    komunikaty.komunikaty.clear();
    kopie.Command1_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const auto& k = komunikaty.komunikaty[0];
    EXPECT_EQ(k.ikona, vx::core::Ikona::Krytyczna);
    EXPECT_TRUE(k.tekst.startsWith(Tekst("frmRestoreFact_023"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(Tekst("frmRestoreFact_025")));
    EXPECT_FALSE(k.tekst.contains(Tekst("frmRestoreFact_024")));
    EXPECT_TRUE(k.tekst.contains(QStringLiteral("3. ") + vx::link::OpisModulu(23, 5)));
    EXPECT_TRUE(k.tekst.contains(QStringLiteral("4. ") + vx::link::OpisModulu(48, 0)));
    EXPECT_TRUE(QDir(m_dane.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());
}

TEST_F(PrzeplywOkien, ZapisPoOdczycieZachowujeWczesniejszyInnyPlik)
{
    okno.zaznaczony = 3;
    frmFlashEE edytor;
    edytor.Form_Load();
    const QString plik = SciezkaDanych(QStringLiteral("FlashEE_12345_") + vx::link::OpisModulu(23, 5).replace(QLatin1Char(' '), QLatin1Char('_'))
                                       + QStringLiteral(".bin"));
    // The user's earlier save under that name, from before a change.
    ObrazEE wczesniejszy{};
    wczesniejszy.fill(0x33);
    ASSERT_TRUE(ZapiszPlikObrazuEE(plik, wczesniejszy));

    komunikaty.komunikaty.clear();
    edytor.Command1_Click();
    EXPECT_EQ(CzytajPlik(plik).left(4096), modul->obraz());
    const QStringList pliki = QDir(m_dane.path()).entryList({QStringLiteral("*.bin")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 2) << pliki.join(QLatin1Char(' ')).toStdString();
    QString zachowany;
    for (const QString& p : pliki)
        if (SciezkaDanych(p) != plik)
            zachowany = SciezkaDanych(p);
    EXPECT_EQ(CzytajPlik(zachowany).left(4096), QByteArray(4096, '\x33'));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(zachowany)) << komunikaty.komunikaty[0].tekst.toStdString();

    // The same image saved again keeps nothing more.
    komunikaty.komunikaty.clear();
    edytor.Command2_Click();
    EXPECT_EQ(QDir(m_dane.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).size(), 2);
}

TEST(ZachowanieObrazu, InnyObrazDostajeNazweZCzasemTakiSamZostaje)
{
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("FlashEE_1_SensIR.bin"));
    ObrazEE a{};
    a.fill(1);
    ObrazEE b{};
    b.fill(2);
    const QDateTime kiedy(QDate(2026, 12, 14), QTime(15, 30, 5));
    EXPECT_EQ(ZachowajInnyObraz(plik, a, kiedy), QString()); // nothing there
    ASSERT_TRUE(ZapiszPlikObrazuEE(plik, a));
    EXPECT_EQ(ZachowajInnyObraz(plik, a, kiedy), QString()); // the same image
    const auto zachowany = ZachowajInnyObraz(plik, b, kiedy);
    ASSERT_TRUE(zachowany);
    EXPECT_EQ(*zachowany, katalog.filePath(QStringLiteral("FlashEE_1_SensIR.20261214-153005.bin")));
    EXPECT_FALSE(QFile::exists(plik));
    // A second replacement in the same second gets a name of its own.
    ASSERT_TRUE(ZapiszPlikObrazuEE(plik, a));
    EXPECT_EQ(*ZachowajInnyObraz(plik, b, kiedy),
              katalog.filePath(QStringLiteral("FlashEE_1_SensIR.20261214-153005-2.bin")));
    // A file that is not an image at all is kept too.
    ASSERT_TRUE(ZapiszPlik(plik, "krotki"));
    EXPECT_FALSE(ZachowajInnyObraz(plik, a, kiedy)->isEmpty());
}

TEST_F(PrzeplywOkien, ZamkniecieWTrakcieZapisuPytaIZatrzymuje)
{
    okno.zaznaczony = 3;
    frmFlashEE edytor;
    edytor.Form_Load();
    for (quint8& b : stanPamieci.gObrazEE)
        b ^= 0xFF;
    // The tick lets the write take long enough to be closed mid-way.
    UzyjTiku(5);
    port.ustawResponderKawalkow([this](const QByteArray& z, int predkosc) {
        return QList<vx::link::PortTestowy::Kawalek>{{1, analizator.odbierz(z, predkosc)}};
    });
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Nie};
    bool otwartePoZamknieciu = false;
    QTimer::singleShot(30, [&] {
        edytor.close();
        otwartePoZamknieciu = edytor.trwa();
    });
    edytor.Command4_Click();
    EXPECT_TRUE(otwartePoZamknieciu);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, Tekst("frmFla_036"));
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.contains(Tekst("frmFla_020"))) << komunikaty.komunikaty[1].tekst.toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.contains(Tekst("frmFla_018")));
    EXPECT_FALSE(edytor.trwa());
}

} // namespace
