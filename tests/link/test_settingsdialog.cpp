// The settings dialog: port list, immediate language switch, checked record
// settings, record file, and OK reconnecting while offline.

#include "lacze_fixture.h"
#include "link/serialport.h"
#include "link/ui/settingsdialog.h"
#include "tools/ptyserver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vx;
using link::frmProperties;

namespace {

class RejestratorUstawien : public link::UslugiDialoguUstawien {
public:
    void PokazPortWStatusie() override { ++portWStatusie; }
    void PodstawTekstyMDI() override { ++tekstyMDI; }
    void OdswiezOknoGlowne() override { ++odswiezenia; }
    void UstawTekstStatusu(const QString& tekst) override { statusy << tekst; }

    int portWStatusie = 0;
    int tekstyMDI = 0;
    int odswiezenia = 0;
    QStringList statusy;
};

class DialogUstawien : public test::TestLacza {
protected:
    void SetUp() override
    {
        test::TestLacza::SetUp();
        core::stan.gPortCOM = QStringLiteral("/dev/pts/77");
        core::stan.gTikOdczytu = 10;
        core::stan.gTikZapisuDysku = QStringLiteral("20");
        core::stan.gPlikZapisu = SciezkaDanych(QStringLiteral("SensIR.csv"));
    }

    RejestratorUstawien uslugi;
};

} // namespace

TEST(ListaPortowUstawien, NazwyUrzadzenINaturalnyPorzadek)
{
    struct Przypadek {
        QStringList znalezione;
        QString biezacy;
        QStringList lista;
    };
    const Przypadek przypadki[] = {
        {{"ttyS10", "ttyUSB0", "ttyS2", "ttyACM0", "ttyS1"}, "ttyS2", {"ttyACM0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"}},
        // A pseudo-terminal is never found, but the stored one is offered.
        {{"ttyS0"}, "/dev/pts/3", {"ttyS0", "/dev/pts/3"}},
        {{}, "/dev/pts/3", {"/dev/pts/3"}},
        {{"ttyS0", "ttyS0"}, "", {"ttyS0"}},
        {{}, "", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(link::ListaPortow(p.znalezione, p.biezacy), p.lista) << p.biezacy.toStdString();

    const std::pair<const char*, const char*> teksty[] = {
        {"3", "COM3"}, {"ttyUSB0", "ttyUSB0"}, {"/dev/pts/4", "/dev/pts/4"}, {"0", "0"}, {"", ""}};
    for (const auto& [port, tekst] : teksty)
        EXPECT_EQ(link::TekstPortu(QString::fromLatin1(port)), QString::fromLatin1(tekst)) << port;
}

TEST_F(DialogUstawien, ZaladowanieZamykaPortIWybieraZapisanyPort)
{
    port.otworz(QStringLiteral("/dev/ttyTEST0"), {});
    ASSERT_TRUE(lacze->PortOtwarty());

    frmProperties d(&uslugi);
    EXPECT_FALSE(lacze->PortOtwarty());
    EXPECT_EQ(uslugi.portWStatusie, 1);
    EXPECT_EQ(d.windowTitle(), core::Tekst("frmProp_001"));
    EXPECT_EQ(d.TabStrip1()->count(), 3);
    EXPECT_EQ(d.TabStrip1()->currentIndex(), 0);
    EXPECT_EQ(d.Text1()->text(), QStringLiteral("10"));
    EXPECT_EQ(d.Text2()->text(), QStringLiteral("20"));
    EXPECT_EQ(d.Text3()->text(), core::stan.gPlikZapisu);
    EXPECT_EQ(core::stan.gFormaWywolujaca, &d);

    // The stored pseudo-terminal is listed and selected; filling the list
    // never changes the stored port.
    EXPECT_TRUE(d.cboCOMM()->isEditable());
    EXPECT_GE(d.cboCOMM()->findText(QStringLiteral("/dev/pts/77")), 0);
    EXPECT_EQ(d.cboCOMM()->currentText(), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77"));

    // Both shipped languages, the current one selected; the load's own
    // selection was the one odd click and its reselection the even one.
    EXPECT_GE(d.cboLang()->findText(QStringLiteral("English")), 0);
    EXPECT_GE(d.cboLang()->findText(QStringLiteral("Polski")), 0);
    EXPECT_EQ(d.cboLang()->currentText(), QStringLiteral("English"));
    EXPECT_EQ(d.LicznikKlikniec, 2);
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("gb"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(DialogUstawien, AbortPoZmianieJezykaIPlikuZachowujeObie)
{
    frmProperties d(&uslugi);
    d.show();
    const QString tytulAngielski = d.windowTitle();
    const int mdiPrzed = uslugi.tekstyMDI;

    const int polski = d.cboLang()->findText(QStringLiteral("Polski"));
    ASSERT_GE(polski, 0);
    d.cboLang()->setCurrentIndex(polski);
    Q_EMIT d.cboLang()->activated(polski);

    // In force at once: the dictionary, this dialog and the main window.
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("pl"));
    EXPECT_EQ(core::Tekst("Txt_Close"), QStringLiteral("Zamknij"));
    EXPECT_EQ(d.windowTitle(), core::Tekst("frmProp_001"));
    EXPECT_NE(d.windowTitle(), tytulAngielski);
    EXPECT_EQ(d.Command2()->text(), core::Tekst("Txt_Abort"));
    EXPECT_EQ(d.TabStrip1()->tabText(2), core::Tekst("frmProp_004"));
    EXPECT_EQ(uslugi.tekstyMDI, mdiPrzed + 1);
    EXPECT_EQ(d.cboLang()->currentText(), QStringLiteral("Polski"));
    EXPECT_EQ(d.LicznikKlikniec % 2, 0);

    // The record file is taken at once too.
    const QString nowy = SciezkaDanych(QStringLiteral("inny.csv"));
    QString podany;
    d.ustawWyborPliku([&](QWidget*, const QString& plik) {
        podany = plik;
        return nowy;
    });
    d.Command3()->click();
    EXPECT_EQ(podany, SciezkaDanych(QStringLiteral("SensIR.csv")));
    EXPECT_EQ(core::stan.gPlikZapisu, nowy);
    EXPECT_EQ(d.Text3()->text(), nowy);
    // A cancelled file dialog changes nothing.
    d.ustawWyborPliku([](QWidget*, const QString&) { return QString(); });
    d.Command3()->click();
    EXPECT_EQ(core::stan.gPlikZapisu, nowy);

    d.cboCOMM()->setEditText(QStringLiteral("/dev/pts/5"));
    d.Text1()->setText(QStringLiteral("7"));
    d.Command2()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("pl"));
    EXPECT_EQ(core::stan.gPlikZapisu, nowy);
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(core::stan.gTikOdczytu, 10);
    EXPECT_TRUE(uslugi.statusy.isEmpty());
}

TEST_F(DialogUstawien, ZleLiczbyOdrzuconeDialogZostaje)
{
    struct Przypadek {
        const char* odczyt;
        const char* zapis;
        const char* port;
    };
    const Przypadek przypadki[] = {
        {"", "20", "/dev/pts/5"},      {"abc", "20", "/dev/pts/5"},   {"0", "20", "/dev/pts/5"},
        {"-5", "20", "/dev/pts/5"},    {"1.5", "20", "/dev/pts/5"},   {"40000", "20", "/dev/pts/5"},
        {"10", "0", "/dev/pts/5"},     {"10", "x", "/dev/pts/5"},     {"10", "2,5", "/dev/pts/5"},
        {"10", "", "/dev/pts/5"},      {"10", "20", "   "},
    };
    for (const auto& p : przypadki) {
        komunikaty.komunikaty.clear();
        frmProperties d(&uslugi);
        d.show();
        d.Text1()->setText(QString::fromLatin1(p.odczyt));
        d.Text2()->setText(QString::fromLatin1(p.zapis));
        d.cboCOMM()->setEditText(QString::fromLatin1(p.port));
        d.Command1()->click();

        const std::string opis = std::string(p.odczyt) + " / " + p.zapis + " / " + p.port;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << opis;
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_030")) << opis;
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna) << opis;
        EXPECT_FALSE(komunikaty.komunikaty[0].tekst.isEmpty()) << opis;
        EXPECT_TRUE(d.isVisible()) << opis;
        EXPECT_EQ(core::stan.gTikOdczytu, 10) << opis;
        EXPECT_EQ(core::stan.gTikZapisuDysku, QStringLiteral("20")) << opis;
        EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77")) << opis;
        EXPECT_TRUE(uslugi.statusy.isEmpty()) << opis;
    }
}

TEST_F(DialogUstawien, OKOnlineZapisujeIZostawiaPortZamkniety)
{
    frmProperties d(&uslugi);
    d.show();
    port.otworz(QStringLiteral("/dev/ttyTEST0"), {});
    const int otwarcia = port.liczbaOtwarc;

    d.cboCOMM()->setEditText(QStringLiteral(" /dev/pts/9 "));
    d.Text1()->setText(QStringLiteral(" 32767"));
    d.Text2()->setText(QStringLiteral("+5"));
    d.Command1()->click();

    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(core::stan.gTikOdczytu, 32767);
    EXPECT_EQ(core::stan.gTikZapisuDysku, QStringLiteral("5"));
    EXPECT_EQ(uslugi.statusy, QStringList{QStringLiteral("/dev/pts/9")});
    EXPECT_EQ(uslugi.odswiezenia, 1);
    // Online: the port is closed and not opened again until the next order.
    EXPECT_FALSE(lacze->PortOtwarty());
    EXPECT_EQ(port.liczbaOtwarc, otwarcia);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(DialogUstawien, OKOfflineLaczySieZSymulowanymAnalizatorem)
{
    sim::Analizator analizator;
    analizator.cpu.wersjaPodrzedna = 0x03;
    sim::Modul m;
    m.typ = 23;
    m.gaz = 5;
    analizator.wstawModul(3, m);
    sim::SerwerPty serwer(analizator);
    QString blad;
    ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();

    link::PortSzeregowy linia;
    link::Lacze laczeNaLinii(&linia, &okno, 5, 1);
    link::UstawLacze(&laczeNaLinii);
    link::stan.gOffLine = true;

    {
        frmProperties d(&uslugi);
        d.show();
        // A pseudo-terminal is typed, since no list shows it.
        d.cboCOMM()->setEditText(serwer.sciezka());
        d.Command1()->click();

        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(d.isEnabled());
    }
    EXPECT_EQ(core::stan.gPortCOM, serwer.sciezka());
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_EQ(link::stan.gWersjaCPU, QStringLiteral("17.0.3"));
    EXPECT_EQ(link::stan.gModuly[3][0], 23);
    EXPECT_EQ(link::stan.gModuly[3][1], 5);
    EXPECT_EQ(link::stan.gModuly[4][0], 255);
    EXPECT_GE(uslugi.odswiezenia, 1);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // The analyzer heard the identification of the CPU first.
    ASSERT_FALSE(analizator.odebraneRamki().empty());
    EXPECT_EQ(analizator.odebraneRamki().front().bajty, test::Bajty({9, 0, 0, 0, 0, 0, 0}));

    linia.zamknij();
    link::UstawLacze(lacze.get());
}

TEST_F(DialogUstawien, ZamkniecieDialoguZerujeFormeWywolujaca)
{
    {
        frmProperties d(&uslugi);
        EXPECT_EQ(core::stan.gFormaWywolujaca, &d);
    }
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
}

TEST_F(DialogUstawien, PokazModalnieZamykanyPrzerwij)
{
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmProperties*>(w))
                d->Command2()->click();
    });
    EXPECT_EQ(frmProperties::Pokaz(&uslugi), QDialog::Rejected);
    EXPECT_EQ(uslugi.portWStatusie, 1);
}
