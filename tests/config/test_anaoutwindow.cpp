// The analog-output window against the simulated analyzer: what the load
// shows, the save and its result boxes, bad boxes, silent board or CPU, the
// test and lock orders, the close guard and the main window's opener.

#include "config/ui/anaoutwindow.h"
#include "core/state.h"
#include "konfiguracja_fixture.h"
#include "../common/nieudany_zapis.h"
#include "link/state.h"
#include "mainwindow/ui/openers.h"
#include "polecenie_fixture.h"
#include "core/ui/windowregistry.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace vx;
using namespace vx::config;

namespace {
constexpr int kAdresPlyty = 9;
}

class OknoAnaOut : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        QLocale::setDefault(QLocale::c());
        Wczytaj(QStringLiteral("simulator.json"));
        core::stan.gTrybSerwisowy = true;
    }
    void Wczytaj(const QString& plik)
    {
        analizator = sim::Analizator{};
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/") + plik, analizator, &blad));
        Zaznacz(kAdresPlyty);
    }
    template <class T>
    T* K(const char* nazwa, int n = -1) const
    {
        const QString pelna = n < 0 ? QString::fromLatin1(nazwa) : QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(n);
        T* w = forma->findChild<T*>(pelna);
        EXPECT_NE(w, nullptr) << pelna.toStdString();
        return w;
    }
    QList<QByteArray> Testy() const
    {
        QList<QByteArray> t;
        for (const QByteArray& r : RamkiAnalizatora())
            if (r.size() == 9 && quint8(r[0]) == 0x0A && quint8(r[2]) == 10)
                t.append(r);
        return t;
    }
    sim::Modul& plyta() { return *analizator.modul(kAdresPlyty); }
    void Otworz() { forma = std::make_unique<frmAnaOutUser>(); }

    std::unique_ptr<frmAnaOutUser> forma;
};

TEST_F(OknoAnaOut, ZaladowanieIPokazanie)
{
    Otworz();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(forma->odczytKompletny());
    EXPECT_TRUE(K<QPushButton>("Command3")->isEnabled());
    EXPECT_EQ(forma->windowTitle(), core::Tekst("frmAOU_001"));
    // Calibration words and ranges.
    EXPECT_EQ(K<QLineEdit>("Text1", 0)->text(), QStringLiteral("800"));
    EXPECT_EQ(K<QLineEdit>("Text2", 8)->text(), QStringLiteral("3270"));
    EXPECT_EQ(K<QLineEdit>("Text5", 8)->text(), QStringLiteral("3270")); // test value from the high word
    EXPECT_EQ(K<QSpinBox>("UpDown1", 8)->value(), 3270);
    EXPECT_TRUE(K<QCheckBox>("Check1", 3)->isChecked()); // range byte 2
    EXPECT_EQ(K<QLabel>("LabelType", 3)->text(), QStringLiteral("4..20mA"));
    EXPECT_EQ(K<QLabel>("LabelType", 8)->text(), QStringLiteral("0..10V"));
    // Sources: O2 with its unit, I2 (58..61) by name, TOX1 unlisted, off.
    const QString zrodlo = core::Tekst("frmAOU_007") + QStringLiteral(": ");
    EXPECT_EQ(K<QLabel>("lbl2", 0)->text(), zrodlo + QStringLiteral("O2"));
    EXPECT_EQ(K<QLineEdit>("Text4", 0)->text(), QStringLiteral("21.0"));
    EXPECT_EQ(K<QLabel>("lbl3", 0)->text(), QStringLiteral("Max: 21.0%"));
    EXPECT_EQ(K<QLabel>("lbl2", 3)->text(), zrodlo + QStringLiteral("I2"));
    EXPECT_EQ(K<QComboBox>("Combo1", 3)->currentText(), QStringLiteral("I2"));
    EXPECT_EQ(K<QLabel>("lbl4", 3)->text(), QStringLiteral("Min: 4")); // no descriptor, no unit
    EXPECT_EQ(K<QLabel>("lbl2", 6)->text(), zrodlo + QStringLiteral("TOX1"));
    EXPECT_EQ(K<QComboBox>("Combo1", 6)->currentText(), QStringLiteral("--?--"));
    EXPECT_EQ(forma->dane().kanaly[6].zrodlo, 64);
    EXPECT_EQ(K<QComboBox>("Combo1", 2)->currentText(), QStringLiteral("-OFF-"));
    EXPECT_EQ(K<QLineEdit>("Text4", 4)->text(), QStringLiteral("500.0"));
    EXPECT_EQ(K<QLabel>("lbl3", 4)->text(), QStringLiteral("Max: 500.0\u00B0C"));
    // Options 0x11, 0x30, 0x01.
    EXPECT_TRUE(K<QCheckBox>("chkVent1", 1)->isChecked());
    EXPECT_TRUE(K<QCheckBox>("chkErr1", 1)->isChecked());
    EXPECT_TRUE(K<QCheckBox>("chkVent3", 4)->isChecked());
    EXPECT_FALSE(K<QCheckBox>("chkVent0", 4)->isChecked());
    EXPECT_TRUE(K<QCheckBox>("chkErr0", 4)->isChecked());
    EXPECT_FALSE(K<QGroupBox>("frmUserAnaOut1", 0)->isHidden());
    EXPECT_EQ(K<QGroupBox>("frmUserAnaOut1", 9)->title(), core::Tekst("frmAOU_017") + QStringLiteral(" U1"));
    EXPECT_EQ(K<QLabel>("Label1", 9)->text(), QStringLiteral("2V ") + core::Tekst("frmAOU_016"));
    // The list: CO2 offered by the rule, NOx with NO, the relative names "rel".
    QComboBox* lista = K<QComboBox>("Combo1", 0);
    QStringList pozycje;
    for (int i = 0; i < 12; ++i)
        pozycje.append(lista->itemText(i));
    EXPECT_EQ(pozycje, (QStringList{"-OFF-", "--?--", "O2", "CO2", "CO", "NO", "NOx", "SO2", "COm", "NOm", "NOxm", "SO2m"}));
    // The display sent no test order.
    EXPECT_TRUE(Testy().isEmpty());
    EXPECT_FALSE(K<QCheckBox>("Check2")->isChecked());
}

TEST_F(OknoAnaOut, BezTrybuSerwisowegoIBezBanku31)
{
    core::stan.gTrybSerwisowy = false;
    Wczytaj(QStringLiteral("simulator-nobank31.json"));
    Otworz();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // the missing bank 31 is silent
    EXPECT_TRUE(K<QGroupBox>("frmUserAnaOut1", 0)->isHidden());
    EXPECT_TRUE(forma->odczytKompletny());
    QComboBox* lista = K<QComboBox>("Combo1", 0);
    EXPECT_EQ(lista->itemText(3), QStringLiteral("CO2"));
    EXPECT_EQ(lista->itemText(5), QStringLiteral("NO2"));
    EXPECT_EQ(lista->findText(QStringLiteral("NOxppmr")), lista->findText(QStringLiteral("NO2ppmr")) + 1);
}

TEST_F(OknoAnaOut, ZapisBezZmianIOdczytPonowny)
{
    Otworz();
    K<QComboBox>("Combo1", 2)->setCurrentIndex(K<QComboBox>("Combo1", 2)->findText(QStringLiteral("NOx")));
    K<QLineEdit>("Text4", 2)->setText(QStringLiteral("200"));
    K<QCheckBox>("chkVent2", 2)->click();
    K<QCheckBox>("Check1", 10)->setChecked(true);
    K<QPushButton>("Command3")->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmAOU_002"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Informacja);
    const QByteArray r = analizator.cpu.czytaj(18, 0x250, 96);
    EXPECT_EQ(quint8(r[18]), 59); // I2 survives the save
    EXPECT_EQ(quint8(r[36]), 64); // TOX1 is not offered: it becomes "--?--"
    EXPECT_EQ(r.mid(12, 6), QByteArray::fromHex("06200080C880"));
    EXPECT_EQ(plyta().komorka(24), (sim::KomorkaEE{0, 1, 1, 0}));
    EXPECT_EQ(plyta().komorka(22), (sim::KomorkaEE{1, 1, 0, 1})); // range byte 2 written back as 1
    // Read again and shown.
    EXPECT_EQ(K<QComboBox>("Combo1", 2)->currentText(), QStringLiteral("NOx"));
    EXPECT_TRUE(K<QCheckBox>("chkVent2", 2)->isChecked());
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(OknoAnaOut, ZlePoleNicNieZapisujeIBierzeFokus)
{
    Otworz();
    struct P {
        const char* pole;
        int n;
        const char* tekst;
    };
    const P przypadki[] = {{"Text1", 9, "abc"}, {"Text2", 2, "70000"}, {"Text3", 5, "x"}, {"Text4", 0, "4000"}};
    for (const P& p : przypadki) {
        QLineEdit* pole = K<QLineEdit>(p.pole, p.n);
        const QString stary = pole->text();
        pole->setText(QString::fromLatin1(p.tekst));
        komunikaty.komunikaty.clear();
        analizator.wyczyscHistorie();
        K<QPushButton>("Command3")->click();
        EXPECT_TRUE(RamkiAnalizatora().isEmpty()) << p.pole;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.pole;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_148"));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("Txt_Error"));
        EXPECT_EQ(forma->focusWidget(), pole) << p.pole;
        EXPECT_EQ(pole->text(), QString::fromLatin1(p.tekst)); // kept to be corrected
        EXPECT_TRUE(pole->isEnabled());
        pole->setText(stary);
    }
}

TEST_F(OknoAnaOut, NieprzyjetaKomorkaBezSukcesu)
{
    Otworz();
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::ZapisNieprzyjety;
    u.komorka = 16;
    plyta().usterki.push_back(u);
    K<QLineEdit>("Text1", 10)->setText(QStringLiteral("1700"));
    K<QPushButton>("Command3")->click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("frmAOU_003")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("U2 Calibration")));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    // Nothing read over it: the word typed stays, to be saved again.
    EXPECT_EQ(K<QLineEdit>("Text1", 10)->text(), QStringLiteral("1700"));
    EXPECT_TRUE(K<QPushButton>("Command3")->isEnabled());
}

TEST_F(OknoAnaOut, CichyModulLubCpuZostawiaOknoUzywalne)
{
    for (const bool cpu : {false, true}) {
        Wczytaj(QStringLiteral("simulator.json"));
        link::stan.gOffLine = false;
        komunikaty.komunikaty.clear();
        sim::Usterka u;
        if (cpu)
            analizator.cpu.usterki.push_back(u);
        else
            plyta().usterki.push_back(u);
        Otworz();
        // One box, the link's trouble in it.
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(komunikaty.komunikaty.back().tekst.startsWith(core::Tekst("TxtMsg_144")));
        EXPECT_EQ(komunikaty.komunikaty.back().tytul, core::Tekst("frmAOU_001"));
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_FALSE(K<QPushButton>("Command3")->isEnabled());
        EXPECT_FALSE(K<QLineEdit>("Text3", 0)->isEnabled());
        EXPECT_TRUE(K<QPushButton>("Command1")->isEnabled());
        EXPECT_TRUE(K<QPushButton>("CancelButton")->isEnabled());
        // Back again: Refresh reads everything and the window can save.
        (cpu ? analizator.cpu.usterki : plyta().usterki).clear();
        K<QPushButton>("Command1")->click();
        EXPECT_TRUE(K<QPushButton>("Command3")->isEnabled());
        EXPECT_TRUE(K<QLineEdit>("Text3", 0)->isEnabled());
        EXPECT_FALSE(core::stan.gZajety);
    }
}

TEST_F(OknoAnaOut, CichaPlytaLubCpuPrzyZapisie)
{
    for (const bool cpu : {false, true}) {
        Wczytaj(QStringLiteral("simulator.json"));
        link::stan.gOffLine = false;
        Otworz();
        komunikaty.komunikaty.clear();
        if (cpu)
            analizator.cpu.usterki.push_back(sim::Usterka{});
        else
            plyta().usterki.push_back(sim::Usterka{});
        K<QPushButton>("Command3")->click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << cpu << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("frmAOU_003"))) << cpu;
        EXPECT_FALSE(core::stan.gZajety);
        // Nothing is read over the boxes after a failed save: they keep
        // what the window read, and Save stays to try again.
        EXPECT_TRUE(K<QPushButton>("Command3")->isEnabled());
        EXPECT_TRUE(K<QPushButton>("Command1")->isEnabled());
        EXPECT_TRUE(K<QPushButton>("CancelButton")->isEnabled());
        EXPECT_TRUE(Ramki(4).isEmpty());
        // With the CPU silent the board's cells still went in first.
        int zapisyKomorek = 0;
        for (const QByteArray& r : RamkiAnalizatora())
            zapisyKomorek += r.size() == 9 && quint8(r[0]) == 0x0A && quint8(r[2]) == 19;
        EXPECT_EQ(zapisyKomorek, cpu ? 20 : 2) << cpu; // silent board: the first cell and its resend
    }
}

// The module calibration of I0 and its Min and Max typed, the save made to
// fail: every box keeps its text, no filler, one box, Save still on.
TEST_F(OknoAnaOut, NieudanyZapisZostawiaWpisanePola)
{
    Otworz();
    ASSERT_TRUE(K<QPushButton>("Command3")->isEnabled());
    const test::OknoZapisu o{QStringLiteral("frmAnaOutUser"), [this] { return static_cast<QWidget*>(forma.get()); },
                             [this](int n) {
                                 K<QLineEdit>("Text3", 0)->setText(QStringLiteral("1.5"));
                                 K<QLineEdit>("Text4", 0)->setText(QString::number(25 + n));
                                 K<QLineEdit>("Text1", 0)->setText(QString::number(812 + n));
                                 K<QLineEdit>("Text2", 0)->setText(QString::number(3990 + n));
                             },
                             [this] { K<QPushButton>("Command3")->click(); },
                             [this] { return static_cast<QAbstractButton*>(K<QPushButton>("Command3")); }};
    test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, &plyta(), 6), komunikaty);
    // Refresh with the analyzer gone keeps the boxes too, in one box.
    const test::ZrzutOkna przed = test::Zrzut(forma.get());
    komunikaty.komunikaty.clear();
    link::BiezaceLacze().ZamknijPort();
    port.otwieralny = false;
    K<QPushButton>("Command1")->click();
    port.otwieralny = true;
    EXPECT_EQ(test::Zrzut(forma.get()).pola, przed.pola);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_144")));
    EXPECT_TRUE(K<QPushButton>("Command3")->isEnabled());
}

TEST_F(OknoAnaOut, TestIBlokada)
{
    Otworz();
    analizator.wyczyscHistorie();
    // A step of the up-down (to 300) drives the output.
    K<QSpinBox>("UpDown1", 9)->stepBy(300 - K<QSpinBox>("UpDown1", 9)->value());
    ASSERT_EQ(Testy().size(), 1);
    EXPECT_EQ(Testy()[0], QByteArray::fromHex("0A090A09012C810000"));
    EXPECT_TRUE(K<QCheckBox>("Check2")->isChecked());
    EXPECT_EQ(plyta().wartosciTestowe.at(9), 300);
    EXPECT_EQ(K<QLineEdit>("Text5", 9)->text(), QStringLiteral("300"));

    // Capture into the calibration words.
    K<QPushButton>("Command7", 9)->click();
    K<QPushButton>("Command8", 9)->click();
    EXPECT_EQ(K<QLineEdit>("Text1", 9)->text(), QStringLiteral("300"));
    EXPECT_EQ(K<QLineEdit>("Text2", 9)->text(), QStringLiteral("300"));

    // Text: not a number turns to "0"; 5000 leaves the up-down; nothing sent.
    K<QLineEdit>("Text5", 1)->setText(QStringLiteral("abc"));
    EXPECT_EQ(K<QLineEdit>("Text5", 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(K<QSpinBox>("UpDown1", 1)->value(), 0);
    K<QLineEdit>("Text5", 1)->setText(QStringLiteral("5000"));
    EXPECT_EQ(K<QSpinBox>("UpDown1", 1)->value(), 0);
    EXPECT_EQ(Testy().size(), 1);
    // Above 32767 is refused with a beep.
    K<QLineEdit>("Text5", 1)->setText(QStringLiteral("40000"));
    K<QPushButton>("Command6", 1)->click();
    EXPECT_EQ(Testy().size(), 1);
    EXPECT_EQ(okno.beepy, 1);
    K<QLineEdit>("Text5", 1)->setText(QStringLiteral("5000"));

    // The lock: unticked, the release; ticked, all 16 outputs in order.
    analizator.wyczyscHistorie();
    K<QCheckBox>("Check2")->click();
    ASSERT_EQ(Testy().size(), 1);
    EXPECT_EQ(Testy()[0], QByteArray::fromHex("0A090A000000000000"));
    EXPECT_TRUE(plyta().wartosciTestowe.empty());
    K<QCheckBox>("Check2")->click();
    const QList<QByteArray> t = Testy();
    ASSERT_EQ(t.size(), 17);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(quint8(t[n + 1][3]), n);
    EXPECT_EQ(plyta().wartosciTestowe.size(), 16u);
    EXPECT_EQ(plyta().wartosciTestowe.at(1), 5000);
    EXPECT_EQ(plyta().wartosciTestowe.at(0), 4000);
}

// The up-down of every output only steps: an arrow key, Page Up or a step
// of its buttons sends the output test with the value stepped to; typing
// into it, Enter (both keys) with the value as it was or typed, and leaving
// it after typing send nothing and leave "Outputs hold test values" as it was.
TEST_F(OknoAnaOut, UpDownWysylaTylkoKrok)
{
    struct Dzialanie {
        const char* opis;
        std::function<void(QSpinBox*)> zrob;
        int oIle; // the step's change of the value; 0: nothing may be sent
    };
    const auto wpisz = [](QSpinBox* s, const QString& tekst) {
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, tekst);
    };
    const Dzialanie dzialania[] = {
        {"typing 4000", [&](QSpinBox* s) { wpisz(s, QStringLiteral("4000")); }, 0},
        {"Return, value unchanged", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_Return); }, 0},
        {"keypad Enter, value unchanged", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_Enter, Qt::KeypadModifier); }, 0},
        {"typing 4000 and Return",
         [&](QSpinBox* s) {
             wpisz(s, QStringLiteral("4000"));
             QTest::keyClick(s, Qt::Key_Return);
         },
         0},
        {"typing 131 and leaving the box",
         [&](QSpinBox* s) {
             wpisz(s, QStringLiteral("131"));
             QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(s, &wyjscie);
         },
         0},
        {"arrow up", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_Up); }, 1},
        {"step of its buttons", [](QSpinBox* s) { s->stepUp(); }, 1},
        {"Page Up", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_PageUp); }, 10},
    };
    Otworz();
    forma->show();
    for (int n = 0; n < 16; ++n)
        for (const Dzialanie& d : dzialania) {
            SCOPED_TRACE(QStringLiteral("output %1, %2").arg(n).arg(QLatin1String(d.opis)).toStdString());
            auto* updown = K<QSpinBox>("UpDown1", n);
            ASSERT_NE(updown, nullptr);
            {
                const QSignalBlocker cisza(K<QCheckBox>("Check2"));
                K<QCheckBox>("Check2")->setChecked(false);
            }
            analizator.wyczyscHistorie();
            const int przed = updown->value();
            d.zrob(updown);
            // A value typed and taken is no step: it shows in the test value's box.
            if (d.oIle == 0) {
                EXPECT_EQ(K<QLineEdit>("Text5", n)->text(), QString::number(updown->value()));
            }
            test::DoczekajSie([] { return !link::BiezaceLacze().czeka(); });
            const QList<QByteArray> testy = Testy();
            if (d.oIle == 0) {
                EXPECT_TRUE(testy.isEmpty()) << testy.size() << " output test(s) sent";
                EXPECT_FALSE(K<QCheckBox>("Check2")->isChecked());
                continue;
            }
            const int wartosc = przed + d.oIle;
            EXPECT_EQ(updown->value(), wartosc);
            ASSERT_EQ(testy.size(), 1);
            EXPECT_EQ(quint8(testy[0][3]), n);
            EXPECT_EQ(plyta().wartosciTestowe.at(n), wartosc);
            EXPECT_EQ(K<QLineEdit>("Text5", n)->text(), QString::number(wartosc));
            EXPECT_TRUE(K<QCheckBox>("Check2")->isChecked());
        }
}

TEST_F(OknoAnaOut, ZamkniecieOdmowioneGdyCzekaWymiana)
{
    Otworz();
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::Opoznienie;
    u.ms = 4;
    u.rozkaz = 10;
    plyta().usterki.push_back(u);
    bool zamkniete = true;
    int testyWCzasie = -1;
    QTimer::singleShot(0, [&] {
        zamkniete = forma->close();
        // Another test while this one waits goes out after it, not inside its wait.
        K<QPushButton>("Command6", 2)->click();
        testyWCzasie = static_cast<int>(Testy().size());
    });
    K<QPushButton>("Command6", 1)->click();
    EXPECT_FALSE(zamkniete);
    EXPECT_EQ(testyWCzasie, 1);
    EXPECT_GE(okno.beepy, 1);
    ASSERT_TRUE(test::DoczekajSie([&] { return Testy().size() == 2 && !link::BiezaceLacze().czeka(); }));
    EXPECT_EQ(quint8(Testy()[1][3]), 2);
    EXPECT_TRUE(forma->close());
    EXPECT_FALSE(core::stan.gZajety);
}

// The main window's calibration command opens the window for an
// analog-output board, once.
class PolecenieAnaOut : public test::TestPolecenia {
protected:
    void SetUp() override
    {
        TestPolecenia::SetUp();
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator,
                                             &blad));
    }
};

TEST_F(PolecenieAnaOut, KalibracjaOtwieraOkno)
{
    link::stan.gModuly[kAdresPlyty][0] = 96;
    Serwis(true);
    okno->Option1(kAdresPlyty)->setChecked(true);
    Wyzwol("mnuKalibracja");
    auto* forma = qobject_cast<frmAnaOutUser*>(core::ZaladowaneOkno(QStringLiteral("frmAnaOutUser")));
    ASSERT_NE(forma, nullptr);
    EXPECT_TRUE(forma->odczytKompletny());
    EXPECT_FALSE(core::stan.gZajety);
    forma->CancelButton_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::ZaladowaneOkno(QStringLiteral("frmAnaOutUser")), nullptr);
}
