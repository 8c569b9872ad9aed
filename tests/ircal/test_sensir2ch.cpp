// The older IR board's window against the simulated analyzer: the load, the
// 2-s reading with its recording, captures, zeroing, corrections, the guard
// against nested readings and the close that waits for its exchange.

#include "okno_ir_fixture.h"

#include "core/bytes.h"
#include "core/inifile.h"
#include "core/utils.h"
#include "ircal/recording.h"
#include "ircal/ui/chartwindow.h"
#include "core/ui/messageboxes.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QScreen>
#include <QPointer>
#include <QShortcut>
#include <QWindow>

using namespace vx;
using namespace vx::ircal;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Czekaj;
using test::CzytajPlik;

namespace {

class OknoSensIR2ch : public test::TestOknaIR {};

} // namespace

TEST_F(OknoSensIR2ch, ZaladowanieCzytaNastawyIMierzy)
{
    Otworz();
    const std::pair<const char*, const char*> oczekiwane[] = {
        {"lblVersion", "Module software version: 19.0"}, {"Text4", "40"}, {"Text5", "10000ppm"}, {"Text6", "CO"},
        {"Text7", "1"}, {"Text8", "1"}, {"Text8a", "10"}, {"Text9(0)", "10"}, {"Text9(1)", "5"}, {"Text9(9)", "30"},
        {"Text11", "0"}, {"Text12", "15"}, {"Text16", "0"}, {"Text3", "0"}, {"txtZeroShift", "20"}, {"Text15", "ppm"},
        {"lblJedn(1)", "ppm"}, {"Label2", "Gas concentration"}, {"Label12(1)", "Points used:"}, {"txtZeroGas", "0"}, {"Label20", "ppm"}, {"Label16", "(13.3ppm)"},
        {"Text13", "21030417"}, {"Text20", "1013.2"}, {"txtStezenie(1)", "0"}, {"Text2(11)", "------"},
        {"Text21(5)", "------"}, {"Label13", " 0"},
        // The reading at the end of the load.
        {"Text1", "1 234 567"}, {"Label9", "1234567"}, {"Text18", "1 180 000"}, {"Text19", "1200 000"},
        {"Text17", "412 000"}, {"Text10", "2050"}, {"Label6", "ppm"}, {"Text14", "23.15"},
        {"Command7", "Stop"},
    };
    for (const auto& [pole, tekst] : oczekiwane)
        EXPECT_EQ(Pole(pole), QLatin1String(tekst)) << pole;
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_TRUE(stan.gFormaCzujnikaOtwarta);
    EXPECT_EQ(stan.gX1Biezacy, 1234567);
    EXPECT_EQ(stan.gX2Biezacy, 1200000);
    EXPECT_TRUE(static_cast<QRadioButton*>(Kontrolka("Option2(1)"))->isChecked());
    // Measuring: settings off, captures and live boxes on.
    EXPECT_FALSE(Kontrolka("Command6")->isEnabled());
    EXPECT_FALSE(Kontrolka("Command11")->isEnabled());
    EXPECT_TRUE(Kontrolka("cmdKalibruj(1)")->isEnabled());
    EXPECT_TRUE(Kontrolka("Text19")->isEnabled());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();

    // Stopped: the rules turn round; outside service mode the service commands stay off.
    Zatrzymaj();
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka("Command6")->isEnabled());
    EXPECT_FALSE(Kontrolka("cmdKalibruj(1)")->isEnabled());
    EXPECT_EQ(Pole("Command7"), core::Tekst("frmSIR2_014"));
    core::stan.gTrybSerwisowy = false;
    forma->UstalAktywnoscWFormie();
    for (const char* n : {"Command6", "Command9", "Command10", "Command15", "Command16", "Command17", "Command19",
                          "Command21"})
        EXPECT_FALSE(Kontrolka(n)->isEnabled()) << n;
    for (const char* n : {"Command5", "Command8", "Command11", "Command12", "Command13", "Command4", "Command18"})
        EXPECT_TRUE(Kontrolka(n)->isEnabled()) << n;
}

TEST_F(OknoSensIR2ch, CichyModulBezNastawIZZamknieciem)
{
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    Otworz(10);
    for (const char* pole : {"Text4", "Text5", "Text6", "Text7", "Text11", "Text12", "txtZeroShift", "txtZeroGas",
                             "Text13", "Text20"})
        EXPECT_EQ(Pole(pole), QStringLiteral("---")) << pole;
    // No reply is never shown as a value.
    EXPECT_NE(Pole("Text1"), QStringLiteral("8 388 607"));
    EXPECT_EQ(stan.gX1Biezacy, 0);
    // The opening found the board silent: measuring stopped, said in one box.
    EXPECT_FALSE(forma->Timer1()->isActive());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtLink_011"));
    // Start, Stop and Close work with the board silent.
    Kliknij("Command7");
    Kliknij("Command7");
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_TRUE(Czekaj([this] { return !forma->pracuje(); }));
    EXPECT_TRUE(forma->close());
    EXPECT_FALSE(stan.gFormaCzujnikaOtwarta);
    EXPECT_FALSE(core::stan.gZajety);
    for (const QString& t : Teksty())
        EXPECT_NE(t, core::Tekst("TxtMsg_035"));
}

TEST_F(OknoSensIR2ch, TikWypelniaPolaIZmiany)
{
    Otworz(15);
    const QString x1 = Pole("Text1");
    ASSERT_TRUE(Czekaj([&] { return Pole("Text1") != x1; }));
    // Each read moves the board's X1 by 35 and X2 by -20.
    EXPECT_EQ(Pole("Label9"), QStringLiteral("35"));
    EXPECT_EQ(Pole("Label19"), QStringLiteral("-20"));
    EXPECT_EQ(Pole("Label36"), QStringLiteral("0"));
    EXPECT_EQ(stan.gX1Biezacy, core::LiczbaZGrupami(Pole("Text1")).value_or(0));
    EXPECT_EQ(forma->findChild<QObject*>(QStringLiteral("Timer1")), forma->Timer1());
}

TEST_F(OknoSensIR2ch, RejestracjaNaglowekTylkoGdyPlikuBrak)
{
    Otworz(15);
    const QString plik = SciezkaDanych(QStringLiteral("Recording.csv"));
    auto* zapis = static_cast<QCheckBox*>(Kontrolka("chkZapis"));
    zapis->click();
    EXPECT_TRUE(core::stan.gZapisWynikow);
    ASSERT_TRUE(Czekaj([&] { return CzytajPlik(plik).count('\n') >= 4; }));
    zapis->click();
    EXPECT_FALSE(core::stan.gZapisWynikow);
    const QList<QByteArray> linie = CzytajPlik(plik).split('\n');
    EXPECT_EQ(linie[0], "\"X1 [uV]\",\"X2 [uV]\",\"Concentration\",\"Unit\",\"Temperature\",\"Time\"\r");
    EXPECT_EQ(linie[1], "\"----------\"\r");
    for (int i : {2, 3}) {
        const QList<QByteArray> pozycje = linie[i].split(',');
        ASSERT_EQ(pozycje.size(), 6) << linie[i].constData();
        EXPECT_FALSE(pozycje[0].contains(' ')); // the number, without its group blanks
        EXPECT_EQ(pozycje[2], "\"2050\"");
        EXPECT_EQ(pozycje[3], "\"ppm\"");
        EXPECT_EQ(pozycje[4], "\"23.15\"");
    }
    EXPECT_EQ(linie[3].split(',')[0].toInt() - linie[2].split(',')[0].toInt(), 35);
    EXPECT_FALSE(CzytajPlik(plik).mid(10).contains("X1 [uV]"));
}

TEST_F(OknoSensIR2ch, RejestracjaKtorejNieMoznaZapisacMowiDlaczego)
{
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("Recording.csv")));
    Otworz(1000);
    Zatrzymaj();
    static_cast<QCheckBox*>(Kontrolka("chkZapis"))->click();
    forma->OdczytCykliczny();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_064") + QLatin1Char(' ')));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    // The reading itself went on.
    EXPECT_EQ(Pole("Text14"), QStringLiteral("23.15"));
}

TEST_F(OknoSensIR2ch, PrzechwycenieZapisujePunktyWKataloguDanych)
{
    Otworz(1000);
    static_cast<QCheckBox*>(Kontrolka("Check2(2)"))->click();
    Kliknij("cmdKalibruj(2)");
    EXPECT_EQ(Pole("Text2(2)"), core::FormatujZGrupami(stan.gX1Biezacy, 2));
    EXPECT_EQ(Pole("Text21(2)"), core::FormatujZGrupami(stan.gX2Biezacy, 2));
    const QByteArray migawka = CzytajPlik(SciezkaDanych(QStringLiteral("Tymczas_21030417.csv")));
    EXPECT_TRUE(migawka.contains("2, 0, ppm,1234567, uV,1200000, uV,0, uV, X\r\n")) << migawka.constData();
    EXPECT_TRUE(migawka.contains("1, 0, ppm,0, uV,0, uV,0, uV, -\r\n"));
    EXPECT_EQ(Pole("Label13"), QStringLiteral(" 1"));

    // An absent signal is captured as the number it stands for.
    forma->Timer1()->stop();
    plyta->sygnaly[0] = {0, 0, 0, 0, 0, 0};
    forma->OdczytCykliczny();
    Kliknij("cmdKalibruj(3)");
    EXPECT_EQ(Pole("Text1"), QStringLiteral("---"));
    EXPECT_EQ(Pole("Text2(3)"), QStringLiteral("-8 388 608"));

    // A snapshot that cannot be written names itself in the status bar.
    core::stan.gKatalogDanych = SciezkaDanych(QStringLiteral("brak"));
    Kliknij("cmdKalibruj(4)");
    ASSERT_FALSE(okno.statusy.isEmpty());
    EXPECT_EQ(okno.statusy.last(), QStringLiteral("Tymczas_21030417.csvERROR"));
}

TEST_F(OknoSensIR2ch, ZerowanieIUsuniecieZgloszoneTylkoPoOdpowiedziach)
{
    Otworz(1000);
    Zatrzymaj();
    struct Przypadek {
        const char* przycisk;
        int kod;
        bool cicho;
        const char* klucz;
    };
    const Przypadek przypadki[] = {
        {"Command11", 5, false, "TxtMsg_035"},
        {"Command11", 5, true, "TxtIR_001"},
        {"Command5", 20, false, "TxtMsg_062"},
        {"Command5", 20, true, "TxtIR_001"},
    };
    for (const auto& p : przypadki) {
        plyta->usterki.clear();
        if (p.cicho)
            plyta->usterki.push_back(Usterka{RodzajUsterki::Cisza});
        komunikaty.komunikaty.clear();
        analizator.wyczyscHistorie();
        Kliknij(p.przycisk);
        const QList<QByteArray> r = Rozkazy();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(quint8(r.first()[0]), p.kod);
        // One box, also when the board is silent: the failure and the link's trouble together.
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.przycisk << " " << p.cicho << ": "
                                                   << Teksty().join(QLatin1Char('|')).toStdString();
        const core::Komunikat& ostatni = komunikaty.komunikaty.last();
        if (p.cicho) {
            EXPECT_TRUE(ostatni.tekst.startsWith(core::Tekst(QLatin1String(p.klucz)))) << p.przycisk;
            EXPECT_TRUE(ostatni.tekst.contains(core::Tekst("TxtLink_002"))) << ostatni.tekst.toStdString();
        } else {
            EXPECT_EQ(ostatni.tekst, core::Tekst(QLatin1String(p.klucz))) << p.przycisk;
        }
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_TRUE(Kontrolka("Command11")->isEnabled());
    }
}

TEST_F(OknoSensIR2ch, KorekcjeZapisOdczytIOdmowaBezWysylania)
{
    Otworz(1000);
    Zatrzymaj();
    struct Przypadek {
        const char* przycisk;
        const char* odpowiedz;
        int komorka;
        int wKomorce; // -1: untouched
        const char* pole;
        const char* pokazane;
        const char* klucz; // the last message
    };
    const Przypadek przypadki[] = {
        {"Command13", "25", 17, 25, "Text12", "25", "TxtMsg_036"},
        {"Command8", "7", 18, 7, "Text16", "7", "TxtMsg_063"},
        {"Command15", "-12", 19, 12, "Text3", "-12", "TxtMsg_040"},
        {"Command15", "0", 19, 0, "Text3", "0", "TxtMsg_040"},
        {"Command15", "5", 19, -1, "Text3", "0", "TxtMsg_038"},
        {"Command13", "abc", 17, -1, "Text12", "25", "TxtMsg_037"},
        {"Command13", "70000", 17, -1, "Text12", "25", "TxtMsg_037"},
        {"Command13", "-3", 17, -1, "Text12", "25", "TxtMsg_037"},
        // Not a whole number: refused before anything is written.
        {"Command13", "12.5", 17, -1, "Text12", "25", "TxtMsg_037"},
        {"Command8", "0.5", 18, -1, "Text16", "7", "TxtMsg_037"},
        {"Command15", "-3.5", 19, -1, "Text3", "0", "TxtMsg_037"},
        {"Command13", "", 17, -1, "Text12", "25", nullptr},
    };
    for (const auto& p : przypadki) {
        const sim::KomorkaEE przed = plyta->komorka(p.komorka);
        komunikaty.komunikaty.clear();
        komunikaty.zapytania.clear();
        komunikaty.teksty = {QLatin1String(p.odpowiedz)};
        analizator.wyczyscHistorie();
        Kliknij(p.przycisk);
        ASSERT_EQ(komunikaty.zapytania.size(), 1);
        if (p.wKomorce < 0) {
            EXPECT_TRUE(RamkiAnalizatora().isEmpty()) << p.odpowiedz << ": sent";
            EXPECT_EQ(plyta->komorka(p.komorka), przed);
        } else {
            EXPECT_EQ(plyta->komorka(p.komorka)[0] + 256 * plyta->komorka(p.komorka)[1], p.wKomorce) << p.odpowiedz;
        }
        EXPECT_EQ(Pole(p.pole), QLatin1String(p.pokazane)) << p.odpowiedz;
        if (p.klucz) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.odpowiedz;
            EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QLatin1String(p.klucz))) << p.odpowiedz;
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        }
    }
    // The prompts: fixed texts, the shown value as the default.
    komunikaty.zapytania.clear();
    komunikaty.teksty = {QString()};
    Kliknij("Command15");
    ASSERT_EQ(komunikaty.zapytania.size(), 1);
    EXPECT_EQ(komunikaty.zapytania[0].tekst, QStringLiteral("Enter new correction factor for O2\n(negative value!)"));
    EXPECT_EQ(komunikaty.zapytania[0].tytul, QStringLiteral("Correction for O2"));
    EXPECT_EQ(komunikaty.zapytania[0].domyslna, QStringLiteral("0"));

    // A silent board: no success, the box keeps what the board was last known to hold.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza}};
    komunikaty.komunikaty.clear();
    komunikaty.teksty = {QStringLiteral("30")};
    Kliknij("Command13");
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_037")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("TxtLink_002")));
    EXPECT_EQ(Pole("Text12"), QStringLiteral("25"));
}

TEST_F(OknoSensIR2ch, TikWCzasieWolnegoOdczytuNieZaczynaDrugiego)
{
    // Replies later than the tick, but in time for the transport.
    UzyjTikow(20, 1);
    Otworz(10);
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, -1, 3, 25, 1}};
    okno.statusy.clear();
    analizator.wyczyscHistorie();
    test::Pompuj(400);
    forma->Timer1()->stop();
    EXPECT_TRUE(Czekaj([this] { return !forma->pracuje(); }));
    // Every reading begins ("") and ends (the port) before the next begins.
    const QString port = link::TekstPortu(core::stan.gPortCOM);
    QStringList odczyty = okno.statusy;
    odczyty.removeAll(QStringLiteral("19200,N,8,1: ") + port);
    ASSERT_GE(odczyty.size(), 4);
    for (qsizetype i = 0; i + 1 < odczyty.size(); i += 2) {
        EXPECT_EQ(odczyty[i], QString()) << i;
        EXPECT_EQ(odczyty[i + 1], port) << i;
    }
    // The orders come in whole readings, each closed by its last order again.
    const QList<QByteArray> r = Rozkazy();
    ASSERT_GE(r.size(), 12);
    const int wzor[6][2] = {{1, 0}, {2, 0}, {1, 1}, {1, 9}, {2, 9}, {2, 9}};
    for (qsizetype i = 0; i < r.size(); ++i) {
        EXPECT_EQ(quint8(r[i][0]), wzor[i % 6][0]) << i;
        EXPECT_EQ(quint8(r[i][1]), wzor[i % 6][1]) << i;
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << Teksty().join(QLatin1Char('|')).toStdString();
}

TEST_F(OknoSensIR2ch, ZamkniecieCzekaNaKoniecWymiany)
{
    UzyjTikow(20, 1);
    Otworz(1000);
    Zatrzymaj();
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, -1, 3, 40, 18}};
    bool zamkniete = true;
    QTimer::singleShot(15, forma.get(), [this, &zamkniete] { zamkniete = forma->close(); });
    komunikaty.teksty = {QStringLiteral("25")};
    Kliknij("Command13");
    // Not inside the wait, and not lost: owed, with no beep.
    EXPECT_FALSE(zamkniete);
    EXPECT_EQ(okno.beepy, 0);
    EXPECT_EQ(plyta->komorka(17)[0], 25);
    EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("TxtMsg_036"));
    // Over: it closes by itself, stores its position and leaves the flags down.
    EXPECT_TRUE(test::DoczekajSie([&] { return !stan.gFormaCzujnikaOtwarta; }));
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = QStringLiteral("StartUpPosition");
    ini.Key = QStringLiteral("frmSensIR2chLeft");
    EXPECT_FALSE(ini.Value().isEmpty());
}

TEST_F(OknoSensIR2ch, PolozenieZUstawienIEscZatrzymuje)
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = QStringLiteral("StartUpPosition");
    ini.Key = QStringLiteral("frmSensIR2chLeft");
    ini.SetValue(QStringLiteral("37"));
    ini.Key = QStringLiteral("frmSensIR2chTop");
    ini.SetValue(QStringLiteral("21"));
    Otworz(1000);
    forma->show();
    EXPECT_EQ(forma->pos(), QPoint(37, 21));
    // Esc is the cancel button while measuring.
    auto* esc = forma->findChild<QShortcut*>();
    ASSERT_NE(esc, nullptr);
    EXPECT_TRUE(esc->isEnabled());
    Q_EMIT esc->activated();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(esc->isEnabled());
    forma->move(50, 60);
    EXPECT_TRUE(forma->close());
    ini.Key = QStringLiteral("frmSensIR2chLeft");
    EXPECT_EQ(ini.Value(), QStringLiteral("50"));
    ini.Key = QStringLiteral("frmSensIR2chTop");
    EXPECT_EQ(ini.Value(), QStringLiteral("60"));
}

TEST_F(OknoSensIR2ch, PunktyZaznaczenieFokusILiczba)
{
    Otworz(1000);
    Zatrzymaj();
    forma->show();
    forma->activateWindow();
    auto* check = static_cast<QCheckBox*>(Kontrolka("Check2(4)"));
    auto* x1 = static_cast<QLineEdit*>(Kontrolka("Text2(4)"));
    auto* x2 = static_cast<QLineEdit*>(Kontrolka("Text21(4)"));
    x1->setText(QStringLiteral("1 234 567")); // a captured signal is a number
    x2->setText(QStringLiteral("abc"));
    check->click();
    EXPECT_EQ(Pole("Label13"), QStringLiteral(" 1"));
    EXPECT_EQ(x2->selectedText(), QStringLiteral("abc"));
    EXPECT_TRUE(x1->selectedText().isEmpty());
    // Both faulty: the X2 box takes the focus last.
    x1->setText(QStringLiteral("------"));
    check->click();
    check->click();
    EXPECT_EQ(x2->selectedText(), QStringLiteral("abc"));
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget(), x2);
    }

    // Hypothetical data: every row ticked, the count shown.
    Kliknij("Command2");
    EXPECT_EQ(Pole("Label13"), QStringLiteral(" 11"));
    EXPECT_EQ(Pole("txtStezenie(2)"), QStringLiteral("1000"));
}

TEST_F(OknoSensIR2ch, KalibrujLiczyRysujeIZapisujeDopieroPoTak)
{
    Otworz(1000);
    Zatrzymaj();
    Kliknij("Command2");
    analizator.wyczyscHistorie();
    // Every question answered No: computed and drawn, nothing written
    // (the factory points are only read).
    komunikaty.odpowiedzi = {core::Odpowiedz::Nie, core::Odpowiedz::Nie, core::Odpowiedz::Nie};
    // What a box would stand over when each question is asked.
    QList<QPointer<QWidget>> nadPytaniem;
    komunikaty.przyPokazie = [&](const core::Komunikat&) { nadPytaniem.append(core::RodzicKomunikatu()); };
    Kliknij("Command4");
    komunikaty.przyPokazie = nullptr;
    for (const QByteArray& r : RamkiAnalizatora())
        EXPECT_EQ(quint8(r.at(2)), 17) << r.toHex().toStdString();
    frmRaport* wykres = frmRaport::Zaladowana();
    ASSERT_NE(wykres, nullptr);
    EXPECT_TRUE(wykres->isVisible());
    // A window of the board's own window, so it stays in front of it and of
    // the main window, on the screen.
    EXPECT_TRUE(wykres->isWindow());
    EXPECT_EQ(wykres->parentWidget(), Kontrolka("Command4")->window());
    // A dialog window, transient for the main window (a plain window of an
    // owner opens behind it under a window manager), not modal.
    EXPECT_EQ(wykres->windowType(), Qt::Dialog);
    EXPECT_EQ(wykres->windowModality(), Qt::NonModal);
    ASSERT_NE(wykres->windowHandle(), nullptr);
    EXPECT_EQ(wykres->windowHandle()->transientParent(), Kontrolka("Command4")->window()->windowHandle());
    EXPECT_TRUE(wykres->screen()->availableGeometry().contains(wykres->frameGeometry().topLeft()));
    // The question after the chart stands over the chart.
    ASSERT_FALSE(nadPytaniem.isEmpty());
    EXPECT_EQ(nadPytaniem.last().data(), wykres);
    EXPECT_GT(stan.gTabKal(kKolumnaObliczona, 255), stan.gTabKal(kKolumnaObliczona, 0));
    EXPECT_FALSE(wykres->Dane().seria(2).punkty.isEmpty());
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_NE(k.przyciski, core::Przyciski::OK) << k.tekst.toStdString();
    EXPECT_TRUE(Kontrolka("Command4")->isEnabled());

    // Yes to the upload, No to the factory copy: the active curve goes into
    // the board (cells 768..1023), and the success box follows nothing more.
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak, core::Odpowiedz::Nie};
    analizator.wyczyscHistorie();
    Kliknij("Command4");
    int krzywa = 0;
    for (const QByteArray& r : RamkiAnalizatora()) {
        const int komorka = quint8(r.at(3)) | (quint8(r.at(4)) << 8);
        if (quint8(r.at(2)) == 19 && komorka >= 768)
            ++krzywa;
        EXPECT_FALSE(quint8(r.at(2)) == 19 && komorka >= 512 && komorka < 768) << "factory curve written";
    }
    EXPECT_GE(krzywa, 256);
    EXPECT_EQ(plyta->wartoscKomorki(768 + 255) & 0xFFFFFF,
              quint32(stan.gTabKal(kKolumnaObliczona, 255) + 0x800000) & 0xFFFFFF);
    EXPECT_TRUE(Kontrolka("Command4")->isEnabled());
    wykres->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Too few points: its message, no new chart.
    komunikaty.komunikaty.clear();
    for (int i = 2; i <= 11; ++i)
        static_cast<QCheckBox*>(Kontrolka(QString::asprintf("Check2(%d)", i).toLatin1().constData()))->setChecked(false);
    Kliknij("Command4");
    EXPECT_EQ(frmRaport::Zaladowana(), nullptr);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_043"));

    // The chart command reads the board's curves and shows the chart with its active curve ticked.
    analizator.wyczyscHistorie();
    Kliknij("Command18");
    ASSERT_NE(frmRaport::Zaladowana(), nullptr);
    EXPECT_TRUE(frmRaport::Zaladowana()->Check1(1)->isChecked());
    EXPECT_FALSE(RamkiAnalizatora().isEmpty());
    frmRaport::Zaladowana()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
