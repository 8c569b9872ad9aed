// The CPU settings window against the simulated analyzer: the frames and
// values by device type, the polling with Stop, the link-speed change, and
// the main window's calibration command opening it for the CPU slot.

#include "config/cpucommands.h"
#include "config/ui/nastawycpu.h"
#include "core/state.h"
#include "konfiguracja_fixture.h"
#include "../common/nieudany_zapis.h"
#include "link/state.h"
#include "mainwindow/ui/openers.h"
#include "core/ui/windowregistry.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace vx;
using namespace vx::config;

class OknoNastawCPU : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        QLocale::setDefault(QLocale::c());
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"),
                                             analizator, &blad));
    }
    template <class T>
    static T* K(QWidget* okno, const char* nazwa)
    {
        return okno->findChild<T*>(QString::fromLatin1(nazwa));
    }
};

TEST_F(OknoNastawCPU, RamkiIWartosciWedlugTypu)
{
    struct Przypadek {
        const char* typ;
        bool cykl, grzanie;
    };
    for (const Przypadek& p : {Przypadek{"VEXLOR", false, true}, Przypadek{"TESSARIC", false, false},
                               Przypadek{"DRX", true, false}, Przypadek{"TESSARIC S1", true, false}}) {
        link::stan.gTypUrzadzenia = QString::fromLatin1(p.typ);
        frmNastawyCPU okno(nullptr, 60000, 1);
        EXPECT_EQ(!K<QGroupBox>(&okno, "Frame4")->isHidden(), p.cykl) << p.typ;
        EXPECT_EQ(!K<QGroupBox>(&okno, "Frame1")->isHidden(), p.grzanie) << p.typ;
        EXPECT_EQ(okno.odpytuje(), p.cykl) << p.typ;
        EXPECT_EQ(K<QPushButton>(&okno, "OKButton")->isEnabled(), !p.cykl) << p.typ;
        EXPECT_TRUE(core::stan.gZajety);
        EXPECT_EQ(K<QLineEdit>(&okno, "Text3")->text(), QStringLiteral("00012345"));
        EXPECT_EQ(core::stan.gNumerSeryjnyAnalizatora, QStringLiteral("00012345"));
        EXPECT_EQ(K<QLineEdit>(&okno, "Text4")->text(), QStringLiteral("95"));
        EXPECT_EQ(K<QLineEdit>(&okno, "Text11")->text(), QStringLiteral("500.0"));
        EXPECT_EQ(K<QLineEdit>(&okno, "Text8")->text(), QStringLiteral("35.00"));
        EXPECT_EQ(K<QLineEdit>(&okno, "Text5")->text(), QStringLiteral("0.1\u00B0C"));
        EXPECT_EQ(K<QLineEdit>(&okno, "txtFull")->text(), QStringLiteral("2"));
        EXPECT_FALSE(K<QGroupBox>(&okno, "Frame8(2)")->isHidden());
        EXPECT_TRUE(K<QGroupBox>(&okno, "Frame8(0)")->isHidden());
        okno.close();
        EXPECT_FALSE(core::stan.gZajety);
    }
}

// Settings typed, the save made to fail (the analyzer gone, a write the CPU
// refuses): every box keeps its text, no filler, one box.
TEST_F(OknoNastawCPU, NieudanyZapisZostawiaWpisanePola)
{
    link::stan.gTypUrzadzenia = QStringLiteral("VEXLOR");
    frmNastawyCPU okno(nullptr, 60000, 1);
    ASSERT_TRUE(K<QPushButton>(&okno, "OKButton")->isEnabled());
    komunikaty.komunikaty.clear();
    std::vector<test::AwariaZapisu> awarie = test::AwarieZapisu(port, analizator, nullptr, -1);
    awarie.push_back({"write refused",
                      [this] { analizator.cpu.usterki = {sim::Usterka{sim::RodzajUsterki::ZapisNieprzyjety}}; },
                      [this] { analizator.cpu.usterki.clear(); }});
    const test::OknoZapisu o{QStringLiteral("frmNastawyCPU"), [&okno] { return static_cast<QWidget*>(&okno); },
                             [&okno](int n) {
                                 K<QLineEdit>(&okno, "Text1")->setText(QString::number(40 + n));
                                 K<QLineEdit>(&okno, "Text2")->setText(QString::number(60 + n));
                                 K<QLineEdit>(&okno, "Text3")->setText(QStringLiteral("AB12345%1").arg(n));
                                 K<QLineEdit>(&okno, "Text4")->setText(QString::number(90 + n));
                                 K<QLineEdit>(&okno, "Text12")->setText(QString::number(300 + n));
                             },
                             [&okno] { okno.OKButton_Click(); },
                             [&okno] { return static_cast<QAbstractButton*>(K<QPushButton>(&okno, "OKButton")); }};
    test::SprawdzNieudaneZapisy(o, awarie, komunikaty);
    okno.close();
}

TEST_F(OknoNastawCPU, OdpytywanieStopIZapis)
{
    link::stan.gTypUrzadzenia = QStringLiteral("DRX");
    analizator.cpu.zegarCyklu.wlaczony = true;
    frmNastawyCPU okno(nullptr, 20, 1);
    ASSERT_TRUE(okno.odpytuje());
    analizator.wyczyscHistorie();
    // A tick read the state.
    EXPECT_TRUE(test::DoczekajSie([&] { return !Ramki(9).isEmpty() && !K<QLabel>(&okno, "Label11")->text().isEmpty(); }));
    EXPECT_GE(Ramki(9).size(), 1);
    EXPECT_FALSE(K<QLabel>(&okno, "Label11")->text().isEmpty());
    // Stop: the marker goes at once, the editing comes within one tick.
    K<QPushButton>(&okno, "Command3")->click();
    EXPECT_TRUE(K<QLabel>(&okno, "Label12")->isHidden());
    EXPECT_EQ(K<QPushButton>(&okno, "Command3")->text(), core::Tekst("frmNast_023"));
    EXPECT_TRUE(test::DoczekajSie([&] { return !okno.odpytuje(); }));
    EXPECT_FALSE(okno.odpytuje());
    EXPECT_TRUE(K<QPushButton>(&okno, "OKButton")->isEnabled());
    // A save then writes bank 3 only and reads everything again.
    K<QLineEdit>(&okno, "Text3")->setText(QStringLiteral("AB"));
    analizator.wyczyscHistorie();
    okno.OKButton_Click();
    EXPECT_EQ(K<QLineEdit>(&okno, "Text3")->text(), QStringLiteral("AB______"));
    for (const QByteArray& r : Ramki(4))
        EXPECT_EQ(quint8(r.at(1)), 3);
    EXPECT_EQ(analizator.cpu.czytaj(18, 0x196, 8), QByteArray("AB______"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // A refused value sends nothing.
    K<QLineEdit>(&okno, "Text4")->setText(QStringLiteral("49.9"));
    analizator.wyczyscHistorie();
    okno.OKButton_Click();
    EXPECT_TRUE(Ramki(4).isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_022"));
}

// A CO limit that is not a number is said when the box is left, stays as
// typed, and Save refuses it with the same one box instead of writing the
// value taken before.
TEST_F(OknoNastawCPU, LimitCOBezLiczbyMowiPrzyOpuszczeniuIZapisGoOdrzuca)
{
    link::stan.gTypUrzadzenia = QStringLiteral("VEXLOR");
    frmNastawyCPU okno(nullptr, 60000, 1);
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(test::DoczekajSie([&] { return okno.isActiveWindow(); }));
    ASSERT_FALSE(okno.odpytuje());
    auto* limit = K<QLineEdit>(&okno, "Text11");
    auto* inne = K<QLineEdit>(&okno, "Text4");
    const QString kOdmowa = QStringLiteral("Check CO purging limit: 0..65536");
    for (const char* tekst : {"12,7", "abc", ""}) {
        komunikaty.komunikaty.clear();
        limit->setFocus(Qt::TabFocusReason);
        limit->setText(QLatin1String(tekst));
        inne->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << tekst;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, kOdmowa);
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
        EXPECT_EQ(limit->text(), QLatin1String(tekst));
        // Save: one box, nothing written.
        komunikaty.komunikaty.clear();
        analizator.wyczyscHistorie();
        okno.OKButton_Click();
        EXPECT_TRUE(Ramki(7).isEmpty()) << tekst;
        EXPECT_TRUE(Ramki(4).isEmpty()) << tekst;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << tekst;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, kOdmowa);
    }
    // A good number is taken and shown again without a word; the window's
    // own focus changes (a box, the load) never speak.
    komunikaty.komunikaty.clear();
    limit->setFocus(Qt::TabFocusReason);
    limit->setText(QStringLiteral("12.34"));
    inne->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(limit->text(), QStringLiteral("12.3"));
    limit->setFocus(Qt::TabFocusReason);
    limit->setText(QStringLiteral("abc"));
    inne->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // Nor does leaving it for the Close button.
    limit->setFocus(Qt::TabFocusReason);
    K<QPushButton>(&okno, "CancelButton")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    analizator.wyczyscHistorie();
    limit->setText(QStringLiteral("12.5"));
    okno.OKButton_Click();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << komunikaty.komunikaty.value(0).tekst.toStdString();
    EXPECT_EQ(analizator.cpu.czytaj(18, 0x2B4, 2), QByteArray::fromHex("7D00")); // 125
    okno.close();
}

// The analyzer takes the new speed, restarts and then answers nothing: the
// connect at the new speed fails, the old settings are tried again and, the
// line still silent, the change ends with its message and the link offline.
TEST_F(OknoNastawCPU, ZmianaPredkosciBezOdpowiedziPoRestarcieWracaDoStarychUstawien)
{
    core::stan.gPortCOM = QStringLiteral("test");
    core::stan.gPredkosc = 38400;
    bool poRestarcie = false;
    port.ustawResponderKawalkow([&](const QByteArray& z, int predkosc) {
        QList<link::PortTestowy::Kawalek> kawalki;
        if (poRestarcie)
            return kawalki;
        if (!z.isEmpty() && quint8(z.at(0)) == 0 && z.count('\0') == z.size())
            poRestarcie = true; // order 0 to the CPU: the restart
        const QByteArray odp = analizator.odbierz(z, predkosc);
        if (!odp.isEmpty())
            kawalki.append({1, odp});
        return kawalki;
    });
    EXPECT_EQ(ZmienPredkoscLacza(1), WynikZmianyPredkosci::BrakPolaczenia);
    EXPECT_TRUE(poRestarcie);
    EXPECT_TRUE(link::stan.gOffLine);
    ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, QStringLiteral("Cannot change baudrate!"));
}

TEST_F(OknoNastawCPU, ZmianaPredkosciLacza)
{
    core::stan.gPortCOM = QStringLiteral("test");
    // Read-back with the old byte: message, no restart, and the reply
    // time-outs still those of the speed the port runs at.
    Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, 18, 0x300, 1);
    const int predkosc = core::stan.gPredkosc;
    EXPECT_EQ(ZmienPredkoscLacza(1), WynikZmianyPredkosci::Niezgodny);
    EXPECT_EQ(core::stan.gPredkosc, predkosc);
    EXPECT_EQ(Ramki(0).size(), 0);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Cannot change baudrate!"));
    // At 38400: byte 0 after one order 7, read back, restart, reconnection at 19200.
    analizator.wyczyscHistorie();
    core::stan.gPredkosc = 38400;
    const WynikZmianyPredkosci w = ZmienPredkoscLacza(1);
    EXPECT_EQ(w, WynikZmianyPredkosci::Zmieniona);
    EXPECT_EQ(Ramki(4), (QList<QByteArray>{test::Bajty({4, 18, 0x00, 0x03, 0})}));
    EXPECT_EQ(analizator.cpu.tylkoPredkosc, 19200);
    EXPECT_EQ(core::stan.gPredkosc, 19200);
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(QStringLiteral("Baudrate changed.\r\nNew baudrate: 19200")))
        << komunikaty.komunikaty.last().tekst.toStdString();
}
