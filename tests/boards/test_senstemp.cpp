// frmSensTemp against the simulated temperature board: the read, the tick,
// the command frames with their channel scaling, the outline's toggle,
// guard and unload, and a silent board.

#include "temp_fixture.h"
#include "jedno_pudelko.h"

#include "boards/tempboard.h"
#include "boards/ui/avrtimedialog.h"
#include "core/inifile.h"
#include "link/orders.h"
#include "link/transport.h"

#include <QLocale>
#include <QPushButton>

namespace vx::test {
namespace {

QString Dz(const char* calosc, const char* ulamek)
{
    return QLatin1String(calosc) + QLocale().decimalPoint() + QLatin1String(ulamek);
}

QString N(const char* nazwa, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i); }

class OknoTemp : public TestOknaTemp {};

TEST_F(OknoTemp, OdczytWKolejnosciIFormatachCzesci)
{
    Plyta().ustawKomorke((258 + 16 * 5), sim::KomorkaEE{0xEB, 0x80, 0, 0}); // 235 tenths
    Plyta().ustawKomorke((258 + 16 * 8), sim::KomorkaEE{0x9C, 0x7F, 0, 0}); // -100, whole
    UstawZero(1, 1234567);
    UstawZero(2, -4321);
    Otworz();

    EXPECT_EQ(Pole(QStringLiteral("lblVersion")), QStringLiteral("Module software version: 1.3"));
    EXPECT_EQ(Pole(QStringLiteral("txtUsred")), QStringLiteral("5"));
    EXPECT_EQ(Pole(N("RefSig", 0)), QStringLiteral("20644"));
    EXPECT_EQ(Pole(N("RefSig", 4)), QStringLiteral("1385"));
    EXPECT_EQ(Pole(N("RefSig", 5)), Dz("23", "5"));
    EXPECT_EQ(Pole(N("RefSig", 8)), QStringLiteral("-100"));
    EXPECT_EQ(Pole(N("Text3", 0)), QStringLiteral("12"));
    EXPECT_EQ(Pole(N("Text3", 1)), QStringLiteral("1 234 567"));
    EXPECT_EQ(Pole(N("Text3", 2)), QStringLiteral("-4 321"));
    EXPECT_EQ(Pole(QStringLiteral("Text13")), QStringLiteral("21040003"));

    // Order: identification, cell 0, ten references, ten RAM zeros, serial
    // (each zero after the first asked twice: it repeats the answer before it).
    const auto r = Zapytania();
    ASSERT_GE(r.size(), 23);
    EXPECT_EQ(r[0].kod, 9);
    EXPECT_EQ(r[1].kod, 17);
    EXPECT_EQ(r[1].komorka(), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(r[2 + i].komorka(), 258 + 16 * i);
        EXPECT_EQ(r[12 + i].kod, 17);
        EXPECT_EQ(r[12 + i].komorka(), 1400 + 4 * i);
        EXPECT_EQ(quint8(r[12 + i].parametry.at(2)), 1) << "RAM area";
    }
    EXPECT_EQ(r[22].komorka(), 3);
    // The window opens measuring.
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_FALSE(Wlaczona(N("cmdKal", 0)));
    EXPECT_TRUE(Wlaczona(N("txtWynik", 0)));
    EXPECT_EQ(Pole(QStringLiteral("Command4")), QStringLiteral("Stop"));
}

TEST_F(OknoTemp, TikPokazujeSygnalyTemperaturyIRezystancje)
{
    Otworz();
    analizator.wyczyscHistorie();
    okno.statusy.clear();
    forma->Timer1_Timer();

    EXPECT_EQ(Pole(N("txtSygnalWuV", 0)), QStringLiteral("8210"));
    EXPECT_EQ(Pole(N("Text2", 0)), QStringLiteral("1180"));
    EXPECT_EQ(Pole(N("txtWynik", 0)), Dz("201", "5"));
    EXPECT_EQ(Pole(N("txtWynik", 4)), Dz("101", "1"));
    EXPECT_EQ(Pole(N("txtWynikAux", 4)), Dz("1039", "4"));
    EXPECT_EQ(Pole(N("txtWynikAux", 6)), Dz("1385", "1"));
    // No sensor: bytes 0, 0.
    EXPECT_EQ(Pole(N("txtWynik", 8)), QStringLiteral("---"));
    // Resistance boxes exist on channels 4..7 only.
    EXPECT_EQ(forma->findChild<QWidget*>(N("txtWynikAux", 3)), nullptr);
    EXPECT_EQ(forma->findChild<QWidget*>(N("txtWynikAux", 8)), nullptr);
    // Orders 1 and 2 for every channel; the port named in the status bar.
    EXPECT_EQ(Kody().count(1), 10);
    EXPECT_EQ(Kody().count(2), 10);
    EXPECT_TRUE(okno.statusy.contains(link::TekstPortu(core::stan.gPortCOM)));
    // The busy flag stays up between ticks while measuring runs.
    EXPECT_TRUE(core::stan.gZajety);
}

TEST_F(OknoTemp, KalibracjaSkalujeKanalyRezystancyjne)
{
    Otworz();
    Zatrzymaj();
    struct Przypadek {
        int kanal;
        QString tekst;
        int referencja;
    } przypadki[] = {
        {5, Dz("12", "34"), 123}, {2, Dz("12", "34"), 12}, {8, QStringLiteral("-100"), -100}, {9, Dz("7", "5"), 8},
    };
    for (const auto& p : przypadki) {
        analizator.wyczyscHistorie();
        Wpisz(N("RefSig", p.kanal), p.tekst);
        Kliknij(N("cmdKal", p.kanal));
        const auto r = Ramki();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r[0].kod, 6);
        const int raw = p.referencja + 32768;
        EXPECT_EQ(quint8(r[0].parametry.at(0)), p.kanal);
        EXPECT_EQ(quint8(r[0].parametry.at(1)), raw & 0xFF) << p.kanal;
        EXPECT_EQ(quint8(r[0].parametry.at(2)), raw >> 8) << p.kanal;
        // No order 0; the board is read again (identification first).
        EXPECT_EQ(r[1].kod, 9);
        EXPECT_FALSE(Kody().contains(0));
    }
    // The board took the reference, and the read shows it back.
    EXPECT_EQ(Pole(N("RefSig", 5)), Dz("12", "3"));
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(OknoTemp, ZlaReferencjaNieWysylaNic)
{
    Otworz();
    Zatrzymaj();
    for (const auto& [kanal, tekst] : std::initializer_list<std::pair<int, QString>>{
             {0, QStringLiteral("abc")}, {0, QStringLiteral("40000")}, {4, QStringLiteral("3276.8")}, {9, QString()}}) {
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        Wpisz(N("RefSig", kanal), tekst);
        Kliknij(N("cmdKal", kanal));
        EXPECT_TRUE(Ramki().isEmpty()) << tekst.toStdString();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_002") + QString::number(kanal)));
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    }
    EXPECT_TRUE(Wlaczona(N("cmdKal", 0)));
}

TEST_F(OknoTemp, ZerowanieIUsuniecieCzytajaDziesiecZer)
{
    Otworz();
    Zatrzymaj();
    const int sygnal = *Plyta().sygnal(6);
    struct Przypadek {
        const char* przycisk;
        int kod;
        int p2;
        const char* klucz;
        QString zero;
    } przypadki[] = {
        {"cmdZeruj", 5, 0x80, "TxtMsg_069", core::FormatujZGrupami(sygnal, 2)},
        {"cmdUsun", 20, 0x00, "TxtMsg_071", QStringLiteral("0")},
    };
    for (const auto& p : przypadki) {
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        Kliknij(N(p.przycisk, 6));
        const auto r = Zapytania();
        ASSERT_EQ(r.size(), 11);
        EXPECT_EQ(r[0].kod, p.kod);
        EXPECT_EQ(r[0].parametry.left(3), QByteArray::fromRawData("\x06\x00", 2) + char(p.p2));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(r[1 + i].komorka(), 1400 + 4 * i);
        EXPECT_EQ(Pole(N("Text3", 6)), p.zero);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QLatin1String(p.klucz)));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_070") + QStringLiteral("6"));
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Informacja);
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_TRUE(Wlaczona(N("cmdZeruj", 6)));
    }
}

TEST_F(OknoTemp, CichaPlytaNieDajeSukcesuIOknoZostajeUzyteczne)
{
    Otworz();
    Zatrzymaj();
    Wpisz(N("Text3", 3), QStringLiteral("kept"));
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza});
    komunikaty.komunikaty.clear();
    Kliknij(N("cmdZeruj", 3));
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_NE(k.tekst, core::Tekst("TxtMsg_069"));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(Pole(N("Text3", 3)), QStringLiteral("kept"));

    // A read stops at its first unanswered exchange: nothing decoded from 255s.
    Plyta().usterki.clear();
    link::stan.gOffLine = false;
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, 258 + 16 * 2});
    Wpisz(N("RefSig", 2), QStringLiteral("kept"));
    Wpisz(N("Text3", 0), QStringLiteral("kept"));
    forma->Command7_Click();
    EXPECT_FALSE(forma->odczytPelny());
    EXPECT_EQ(Pole(N("RefSig", 1)), QStringLiteral("20644"));
    EXPECT_EQ(Pole(N("RefSig", 2)), QStringLiteral("kept"));
    EXPECT_EQ(Pole(N("Text3", 0)), QStringLiteral("kept"));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command7")));

    // A tick on a silent board stops measuring and leaves the window usable.
    Plyta().usterki.clear();
    link::stan.gOffLine = false;
    forma->Command4_Click();
    ASSERT_TRUE(forma->Timer1()->isActive());
    Wpisz(N("txtWynik", 0), QStringLiteral("kept"));
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza});
    forma->Timer1_Timer();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(Pole(N("txtWynik", 0)), QStringLiteral("kept"));
    EXPECT_TRUE(Wlaczona(N("cmdKal", 0)));
}

// Every command of the window that talks to the board, against a board
// that does not answer: one box, the command's own, with the link's
// trouble in it.
TEST_F(OknoTemp, KazdePolecenieBezOdpowiedziJednoPudelko)
{
    const PolecenieZAwaria wiersze[] = {
        {"calibration", N("cmdKal", 8), CalaCisza(), "frmSTmp_011",
         [this] { Wpisz(N("RefSig", 8), QStringLiteral("-100")); }},
        {"zero", N("cmdZeruj", 3), CalaCisza(), "frmSTmp_011"},
        {"zero removal", N("cmdUsun", 3), CalaCisza(), "frmSTmp_011"},
    };
    Otworz();
    Zatrzymaj();
    SprawdzJednoPudelko({[this]() -> sim::Modul& { return Plyta(); }, [this](const QString& n) { Kliknij(n); },
                         [this](const QString& n) { return Wlaczona(n); }, &komunikaty, false},
                        wiersze);
}

TEST_F(OknoTemp, TikPodczasInnejWymianyNicNieZaczyna)
{
    UzyjTikow(20, 1); // replies may take 60 ms
    Otworz();
    // Another exchange waits (a late reply): the tick in that wait is skipped.
    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, -1, 1, 3, 30, 9});
    analizator.wyczyscHistorie();
    int wyslaneWTiku = -1;
    QTimer::singleShot(10, [&] {
        ASSERT_TRUE(link::BiezaceLacze().czeka());
        const int przed = Ramki().size();
        forma->Timer1_Timer();
        wyslaneWTiku = Ramki().size() - przed;
    });
    link::CzytajIdentyfikacje();
    EXPECT_EQ(wyslaneWTiku, 0);

    // A tick during this window's own reading does not nest a second one.
    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, -1, 1, 3, 30, 1});
    analizator.wyczyscHistorie();
    bool trwal = false;
    QTimer::singleShot(10, [&] {
        trwal = forma->odczytTrwa();
        forma->Timer1_Timer();
    });
    forma->Timer1_Timer();
    EXPECT_TRUE(trwal);
    EXPECT_EQ(Kody().count(1), 10);
    EXPECT_EQ(Kody().count(2), 10);
}

TEST_F(OknoTemp, PrzelacznikPomiaruIZamkniecie)
{
    UzyjTikow(20, 1); // replies may take 60 ms
    Otworz();
    forma->Command4_Click();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(Pole(QStringLiteral("Command4")), QStringLiteral("Measurements"));
    EXPECT_TRUE(Wlaczona(N("cmdUsun", 9)));
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command12")));
    EXPECT_FALSE(Wlaczona(N("txtSygnalWuV", 0)));
    forma->Command4_Click();
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_EQ(Pole(QStringLiteral("Command4")), QStringLiteral("Stop"));

    // The close waits while an exchange of the window waits for its reply
    // (owed, no beep), and comes once it has ended.
    Zatrzymaj();
    forma->show();
    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, -1, 1, 3, 30, 9});
    bool zamkniete = true;
    QTimer::singleShot(10, [&] { zamkniete = forma->close(); });
    forma->Command7_Click();
    EXPECT_FALSE(zamkniete);
    EXPECT_EQ(okno.beepy, 0);
    EXPECT_TRUE(test::DoczekajSie([&] { return !forma->isVisible(); }));

    // Unload: timer off, busy flag down, position saved under the window's name.
    forma->show();
    forma->move(37, 41);
    core::stan.gZajety = true;
    EXPECT_TRUE(forma->close());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(core::PolozenieOkna(QStringLiteral("frmSensTemp"), QStringLiteral("Left")).Value(), QStringLiteral("37"));
}

TEST_F(OknoTemp, CzasUsrednianiaPoDialoguZKomorki0)
{
    Otworz();
    Zatrzymaj();
    Plyta().ustawKomorke(0, sim::KomorkaEE{7, 1, 0, 0});
    QString opener;
    GdyPokazany<boards::FrmAVRTimeIR>([&](boards::FrmAVRTimeIR* d) {
        opener = core::stan.gNazwaFormyWywolujacej;
        d->CancelButton_Click();
    });
    Kliknij(QStringLiteral("Command12"));
    EXPECT_EQ(opener, QStringLiteral("frmSensTemp"));
    EXPECT_EQ(Pole(QStringLiteral("txtUsred")), QStringLiteral("7"));
}

} // namespace
} // namespace vx::test
