// frmSensAna against the simulated analog-input board: the readout and the
// reading in their formats, the busy flag of the reading, the channel
// switch, calibrate, zero and remove with their frames, the hand-written
// table, the dialogs and a board that stops answering.

#include "ana_fixture.h"
#include "jedno_pudelko.h"
#include "../common/nieudany_zapis.h"

#include "boards/ui/avrtimedialog.h"
#include "core/bytes.h"
#include "link/orders.h"
#include "link/transport.h"

#include <QCheckBox>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace vx::test {
namespace {

QString Dz(const char* calosc, const char* ulamek)
{
    return QLatin1String(calosc) + QLocale().decimalPoint() + QLatin1String(ulamek);
}

QString N(const char* nazwa, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i); }

class OknoAna : public TestOknaAna {
protected:
    bool Zaznaczony(int ch) const { return forma->findChild<QCheckBox*>(N("Check1", ch))->isChecked(); }
    // A user's click on a channel box.
    void KliknijKanal(int ch) { Kliknij(N("Check1", ch)); }
    // The frames of a per-channel copy of `ch`, from index `od`.
    // The channel's eight pairs from frame `od`, then the read-back of the
    // factory cells an echo cannot prove (those alike an earlier one); the
    // index of the frame after the copy.
    qsizetype OczekujKopiiKanalu(const QList<RamkaModulu>& r, int od, int ch)
    {
        EXPECT_GE(r.size(), od + 16);
        if (r.size() < od + 16)
            return r.size();
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(r[od + 2 * j].kod, 17);
            EXPECT_EQ(r[od + 2 * j].komorka(), 256 + 16 * ch + j);
            EXPECT_EQ(r[od + 2 * j + 1].kod, 19);
            EXPECT_EQ(r[od + 2 * j + 1].komorka(), 512 + 16 * ch + j);
        }
        // Destinations read back, then every source read again, as the
        // window asked them (see ZwinPowtorzenia); `koniec[k]`: the frame
        // after the k-th of them.
        QList<RamkaModulu> ogon;
        QList<qsizetype> koniec;
        for (qsizetype k = od + 16; k < r.size(); ++k) {
            if (ogon.isEmpty() || !(ogon.last() == r[k])) {
                ogon.append(r[k]);
                koniec.append(k + 1);
            } else {
                koniec.last() = k + 1;
            }
        }
        qsizetype i = 0;
        while (i < ogon.size() && i < 8 && ogon[i].kod == 17 && ogon[i].komorka() >= 512 + 16 * ch
               && ogon[i].komorka() < 520 + 16 * ch)
            ++i;
        EXPECT_GE(ogon.size(), i + 8);
        if (ogon.size() < i + 8)
            return r.size();
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(ogon[i + j].kod, 17);
            EXPECT_EQ(ogon[i + j].komorka(), 256 + 16 * ch + j);
        }
        return koniec[i + 7];
    }
};

TEST_F(OknoAna, OdczytWypelniaPolaWKolejnosciIFormatach)
{
    for (const bool bezposrednio : {false, true}) {
        forma.reset();
        Wstaw(sim::ModulWejscAnalogowych(), bezposrednio);
        Plyta().ustawKomorke(256 + 16 * 4, sim::KomorkaEE{254, 0, 0, 0});
        Plyta().ustawKomorke(256 + 16 * 6, sim::KomorkaEE{0, 0, 0, 0});
        boards::CzasyUsredniania().fill(0);
        analizator.wyczyscHistorie();
        Otworz();

        EXPECT_EQ(Pole(QStringLiteral("lblVersion")), QStringLiteral("Module software version: 2.4"));
        EXPECT_EQ(Pole(QStringLiteral("Text1")), QStringLiteral("21040008"));
        EXPECT_EQ(forma->windowTitle(), QStringLiteral("SensAna"));
        EXPECT_EQ(Pole(N("RefSig", 0)), Dz("20", "00"));
        EXPECT_EQ(Pole(N("RefSig", 3)), Dz("-5", "00"));
        EXPECT_EQ(Pole(N("RefSig", 5)), Dz("327", "67"));
        EXPECT_EQ(Pole(N("Text7", 0)), QStringLiteral("1 234 567"));
        EXPECT_EQ(Pole(N("Text7", 3)), QStringLiteral("-250 000"));
        EXPECT_EQ(Pole(N("Text3", 0)), QStringLiteral("1 234 100"));
        EXPECT_EQ(Pole(N("Text3", 3)), QStringLiteral("-249 950"));
        EXPECT_EQ(Pole(N("txtUsred", 3)), QStringLiteral("10"));
        // On/off: 1..254 ticked, 0 and 255 not.
        EXPECT_TRUE(Zaznaczony(0));
        EXPECT_TRUE(Zaznaczony(4));
        EXPECT_FALSE(Zaznaczony(6));
        EXPECT_FALSE(Zaznaczony(7));
        EXPECT_EQ(boards::stan.gZakresKanalu[2], 1000.0);
        EXPECT_EQ(boards::stan.gZakresKanalu[3], 10.0);
        EXPECT_EQ(boards::CzasyUsredniania()[2], 2);
        EXPECT_EQ(boards::CzasyUsredniania()[8], 1);
        EXPECT_EQ(boards::CzasyUsredniania()[9], 1);

        // Identification, serial, then per channel 256, 257, 258, 261, RAM, 268.
        const auto r = Zapytania();
        ASSERT_EQ(r.size(), 2 + 6 * 8) << bezposrednio;
        EXPECT_EQ(r[0].kod, 9);
        EXPECT_EQ(r[1].komorka(), 3);
        for (int ch = 0; ch < 8; ++ch) {
            const int b = 2 + 6 * ch;
            const int komorki[] = {256, 257, 258, 261, 1400 + 4 * ch - 16 * ch, 268};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(r[b + i].kod, 17);
                EXPECT_EQ(r[b + i].komorka(), komorki[i] + 16 * ch) << ch << " " << i;
                EXPECT_EQ(quint8(r[b + i].parametry.at(2)), i == 4 ? 1 : 0) << "area";
            }
        }
        // The window opens measuring, its commands off.
        EXPECT_TRUE(forma->Timer1()->isActive());
        EXPECT_TRUE(core::stan.gZajety);
        EXPECT_FALSE(Wlaczona(N("cmdKal", 0)));
        EXPECT_FALSE(Wlaczona(N("Check1", 0)));
        EXPECT_FALSE(Wlaczona(QStringLiteral("Command1")));
        EXPECT_TRUE(Wlaczona(QStringLiteral("Command4")));
        EXPECT_TRUE(Wlaczona(N("txtUsred", 0)));
        EXPECT_EQ(Pole(QStringLiteral("Command4")), QStringLiteral("Stop"));
    }
}

TEST_F(OknoAna, OdczytCyklicznyZajetyTylkoWCzasieOdczytu)
{
    Otworz();
    analizator.wyczyscHistorie();
    okno.statusy.clear();
    int odswiezenia = okno.odswiezenia;
    bool zajetyWTrakcie = false;
    QTimer::singleShot(0, [&] { zajetyWTrakcie = core::stan.gZajety; });
    forma->Timer1_Timer();

    EXPECT_EQ(Pole(N("txtSygnalWuV", 0)), QStringLiteral("1234210"));
    EXPECT_EQ(Pole(N("Text2", 0)), QStringLiteral("1180"));
    EXPECT_EQ(Pole(N("txtWynik", 0)), Dz("20", "01"));
    EXPECT_EQ(Pole(N("txtWynik", 3)), Dz("-2", "50"));
    EXPECT_EQ(Pole(N("txtWynik", 7)), QStringLiteral("---"));
    EXPECT_EQ(Pole(N("txtSygnalWuV", 7)), QStringLiteral("0"));
    // Order 1 then order 2 for each channel.
    const auto k = Kody();
    ASSERT_EQ(k.size(), 16);
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(k[2 * ch], 1);
        EXPECT_EQ(k[2 * ch + 1], 2);
    }
    EXPECT_TRUE(zajetyWTrakcie);
    // Busy only during the reading; the commands stay off until measuring stops.
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_GT(okno.odswiezenia, odswiezenia);
    EXPECT_FALSE(Wlaczona(N("cmdZeruj", 2)));
    EXPECT_EQ(Pole(QStringLiteral("Command4")), QStringLiteral("Stop"));
    ASSERT_EQ(okno.statusy.size(), 2);
    EXPECT_EQ(okno.statusy[0], QStringLiteral(", Reading"));
    EXPECT_EQ(okno.statusy[1], QString());
    EXPECT_EQ(forma->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value(), 0);

    forma->Command4_Click();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_TRUE(Wlaczona(N("cmdZeruj", 2)));
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command1")));
    EXPECT_FALSE(Wlaczona(N("txtUsred", 2)));
    EXPECT_FALSE(forma->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isVisibleTo(forma.get()));
    EXPECT_EQ(Pole(QStringLiteral("Command4")), QStringLiteral("Measurement"));
}

TEST_F(OknoAna, NieudanyOdczytZatrzymujePomiarRaz)
{
    Otworz();
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 2});
    Wpisz(N("txtWynik", 0), QStringLiteral("kept"));
    komunikaty.komunikaty.clear();
    forma->Timer1_Timer();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(Pole(N("txtWynik", 0)), QStringLiteral("kept"));
    Pompuj(1); // the enabling once the reading has returned
    EXPECT_TRUE(Wlaczona(N("cmdKal", 0)));
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command7")));
    EXPECT_FALSE(Teksty().join(QString()).contains(core::Tekst("TxtMsg_064")));
    EXPECT_LE(komunikaty.komunikaty.size(), 1) << "the transport's message only";
}

TEST_F(OknoAna, TikWCzasieInnejWymianyJestPomijany)
{
    UzyjTikow(20, 1);
    Otworz();
    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, -1, 1, 3, 30, 9});
    analizator.wyczyscHistorie();
    int wyslaneWTiku = -1;
    QTimer::singleShot(10, [&] {
        const int przed = Ramki().size();
        forma->Timer1_Timer();
        wyslaneWTiku = Ramki().size() - przed;
    });
    link::CzytajIdentyfikacje();
    EXPECT_EQ(wyslaneWTiku, 0);

    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, -1, 1, 3, 30, 1});
    analizator.wyczyscHistorie();
    QTimer::singleShot(10, [&] { forma->Timer1_Timer(); });
    forma->Timer1_Timer();
    EXPECT_EQ(Kody().count(1), 8);
}

TEST_F(OknoAna, PrzelaczenieKanaluZWeryfikacjaIKopia)
{
    Otworz();
    Zatrzymaj();
    // Untick channel 0: 255 written, order 0, read back, readout, then the copy.
    analizator.wyczyscHistorie();
    KliknijKanal(0);
    EXPECT_EQ(Plyta().komorka(256)[0], 255);
    auto r = Ramki();
    ASSERT_GE(r.size(), 3 + 50 + 16);
    EXPECT_EQ(r[0].kod, 16);
    EXPECT_EQ(r[0].komorka(), 256);
    EXPECT_EQ(quint8(r[0].parametry.at(3)), 255);
    EXPECT_EQ(r[1].kod, 0);
    EXPECT_EQ(r[2].kod, 17);
    EXPECT_EQ(r[3].kod, 9) << "the readout";
    // The readout's 50 reads (one whose answer repeats the one before it
    // asked twice), then the copy from its first pair on.
    qsizetype kopia = 3;
    while (kopia + 1 < r.size() && r[kopia + 1].kod != 19)
        ++kopia;
    EXPECT_GE(kopia, 3 + 50);
    EXPECT_EQ(ZwinPowtorzenia(r.mid(3, kopia - 3)).size(), 50);
    EXPECT_EQ(OczekujKopiiKanalu(r, kopia, 0), r.size());
    EXPECT_EQ(Plyta().komorka(512)[0], 255);
    EXPECT_FALSE(Zaznaczony(0));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // Tick channel 7 on a board that does not take the write: the message,
    // no readout, the tick kept, the copy all the same.
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 256 + 16 * 7, 1});
    analizator.wyczyscHistorie();
    KliknijKanal(7);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSMul_018"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("frmSMul_017"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    r = Ramki();
    EXPECT_EQ(quint8(r[0].parametry.at(3)), 1);
    EXPECT_EQ(OczekujKopiiKanalu(r, 3, 7), r.size());
    EXPECT_TRUE(Zaznaczony(7));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(N("Check1", 7)));

    // A silent board: the time-out is a failure whatever the bytes read.
    Plyta().usterki = {{sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 17}};
    komunikaty.komunikaty.clear();
    KliknijKanal(1);
    // One box: not switched, and the read-back's time-out with it.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("frmSMul_018")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("TxtLink_002")));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(N("Check1", 1)));
}

TEST_F(OknoAna, KalibracjaPytaIWysylaReferencjeRazy100)
{
    Otworz();
    Zatrzymaj();
    Wpisz(N("RefSig", 2), Dz("12", "34"));
    for (const core::Odpowiedz o : {core::Odpowiedz::Nie, core::Odpowiedz::Anuluj}) {
        analizator.wyczyscHistorie();
        komunikaty.odpowiedzi = {o};
        Kliknij(N("cmdKal", 2));
        EXPECT_TRUE(Ramki().isEmpty());
    }
    const auto& pytanie = komunikaty.komunikaty.last();
    EXPECT_EQ(pytanie.tekst, core::Tekst("TxtMsg_065") + QLatin1Char('\n') + core::Tekst("TxtMsg_066"));
    EXPECT_EQ(pytanie.tytul, core::Tekst("TxtMsg_067"));
    EXPECT_EQ(pytanie.przyciski, core::Przyciski::TakNieAnuluj);

    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    Kliknij(N("cmdKal", 2));
    const auto r = Ramki();
    ASSERT_GE(r.size(), 1 + 16 + 50);
    EXPECT_EQ(r[0].kod, 6);
    EXPECT_EQ(r[0].parametry.left(3), QByteArray("\x02\xD2\x84", 3));
    const qsizetype poKopii = OczekujKopiiKanalu(r, 1, 2);
    ASSERT_LT(poKopii, r.size());
    EXPECT_EQ(r[poKopii].kod, 9) << "the readout";
    EXPECT_EQ(Pole(N("RefSig", 2)), Dz("12", "34"));
    EXPECT_EQ(Plyta().komorka(546)[0], 0xD2) << "the copy holds the new reference";
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(N("cmdKal", 2)));

    // Half to even, and references the board cannot hold are refused unsent.
    struct Przypadek {
        const char* tekst;
        bool wyslana;
        int wartosc;
    };
    for (const Przypadek p : {Przypadek{"0.125", true, 12}, Przypadek{"0.135", true, 14}, Przypadek{"-327.68", true, -32768},
                              Przypadek{"327.68", false, 0}, Przypadek{"abc", false, 0}, Przypadek{"", false, 0}}) {
        Wpisz(N("RefSig", 1), QString::fromLatin1(p.tekst));
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
        Kliknij(N("cmdKal", 1));
        const auto k = Ramki();
        if (!p.wyslana) {
            EXPECT_TRUE(k.isEmpty()) << p.tekst;
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.tekst;
            EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("frmSAna_001")));
            continue;
        }
        ASSERT_FALSE(k.isEmpty()) << p.tekst;
        EXPECT_EQ(k[0].kod, 6);
        const core::Bajty16 b = core::DoOffset16(p.wartosc);
        EXPECT_EQ(quint8(k[0].parametry.at(0)), 1) << p.tekst;
        EXPECT_EQ(quint8(k[0].parametry.at(1)), b.lo) << p.tekst;
        EXPECT_EQ(quint8(k[0].parametry.at(2)), b.hi) << p.tekst;
    }
}

TEST_F(OknoAna, ZerowanieIUsuniecieCzytajaWartoscZRam)
{
    Otworz();
    Zatrzymaj();
    for (const bool zeruj : {true, false}) {
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        Kliknij(N(zeruj ? "cmdZeruj" : "cmdUsun", 3));
        const auto r = Ramki();
        ASSERT_GE(r.size(), 2 + 16);
        EXPECT_EQ(r[0].kod, zeruj ? 5 : 20);
        EXPECT_EQ(r[0].parametry.left(3), zeruj ? QByteArray("\x03\x00\x80", 3) : QByteArray("\x03\x00\x00", 3));
        EXPECT_EQ(r[1].kod, 17);
        EXPECT_EQ(r[1].komorka(), 1412);
        EXPECT_EQ(quint8(r[1].parametry.at(2)), 1);
        EXPECT_EQ(OczekujKopiiKanalu(r, 2, 3), r.size());
        // Zero: the present signal; removal: 0.
        EXPECT_EQ(Pole(N("Text3", 3)), zeruj ? QStringLiteral("-124 980") : QStringLiteral("0"));
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(zeruj ? "TxtMsg_069" : "TxtMsg_071"));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_070") + QStringLiteral("3"));
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Informacja);
        EXPECT_FALSE(core::stan.gZajety);
    }
    // A silent board: no success, the window usable.
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza});
    komunikaty.komunikaty.clear();
    Kliknij(N("cmdZeruj", 1));
    EXPECT_FALSE(Teksty().contains(core::Tekst("TxtMsg_069")));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(N("cmdZeruj", 1)));
}

TEST_F(OknoAna, TabelaRecznaZapisujeSprawdzaIOdczytuje)
{
    Otworz();
    Zatrzymaj();
    // The readout's own texts go back unchanged; channel 0's reference "20".
    Wpisz(N("RefSig", 0), QStringLiteral("20"));
    Wpisz(N("Text7", 1), QStringLiteral("-1 000"));
    analizator.wyczyscHistorie();
    Kliknij(QStringLiteral("Command9"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(Plyta().komorka(258)[0], 0xD0);
    EXPECT_EQ(Plyta().komorka(258)[1], 0x87);
    const core::Bajty24 s = core::DoOffset24(-1000);
    EXPECT_EQ(Plyta().komorka(261 + 16)[0], s.b0);
    EXPECT_EQ(Plyta().komorka(261 + 16)[2], s.b2);
    EXPECT_EQ(Plyta().komorka(261)[2], core::DoOffset24(1234567).b2) << "channel 0's signal kept";
    EXPECT_EQ(Kody().count(0), 1);
    EXPECT_EQ(Kody().count(9), 1) << "the readout follows";
    EXPECT_EQ(Pole(N("Text7", 1)), QStringLiteral("-1 000"));
    EXPECT_FALSE(core::stan.gZajety);

    // A bad value in any channel: nothing written, the channel named.
    for (const auto& [pole, ch, tekst] : {std::tuple{"RefSig", 0, "-400"}, std::tuple{"Text7", 4, "12abc"},
                                          std::tuple{"RefSig", 7, ""}, std::tuple{"Text7", 6, "9 000 000"}}) {
        Otworz();
        Zatrzymaj();
        Wpisz(N(pole, ch), QString::fromLatin1(tekst));
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        Kliknij(QStringLiteral("Command9"));
        EXPECT_TRUE(Ramki().isEmpty()) << pole << ch;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Range Error, channel %1").arg(ch));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("SensMulti Calibration"));
        EXPECT_EQ(Pole(N(pole, ch)), QString::fromLatin1(tekst)) << "the box keeps the typing";
        EXPECT_TRUE(Wlaczona(QStringLiteral("Command9")));
    }

    // A cell that does not take is named.
    Otworz();
    Zatrzymaj();
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 261 + 16 * 5, 1});
    Wpisz(N("Text7", 5), QStringLiteral("17"));
    komunikaty.komunikaty.clear();
    Kliknij(QStringLiteral("Command9"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSAna_002") + QStringLiteral(" 5"));
    EXPECT_FALSE(core::stan.gZajety);
}

// The manual table, the save made to fail: every box keeps what was typed
// (a second Save writes it), no filler, one box.
TEST_F(OknoAna, NieudanyZapisTabeliZostawiaWpisanePola)
{
    Otworz();
    Zatrzymaj();
    const test::OknoZapisu tabela{QStringLiteral("manual table"), [this] { return static_cast<QWidget*>(forma.get()); },
                                  [this](int n) {
                                      Wpisz(N("RefSig", 0), QString::number(20 + n));
                                      Wpisz(N("Text7", 1), QString::number(1000 + n));
                                  },
                                  [this] { Kliknij(QStringLiteral("Command9")); },
                                  [this] { return forma->findChild<QAbstractButton*>(QStringLiteral("Command9")); }};
    test::SprawdzNieudaneZapisy(tabela, test::AwarieZapisu(port, analizator, &Plyta(), -1), komunikaty);
}

TEST_F(OknoAna, PlytaKtoraMilknieNieDajeSukcesu)
{
    Otworz();
    // The board stops answering during the table: no readout from a lost
    // link, the channels named, the window usable and measuring off.
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, 258 + 16 * 3});
    forma->Command4_Click();
    Zatrzymaj();
    komunikaty.komunikaty.clear();
    analizator.wyczyscHistorie();
    Kliknij(QStringLiteral("Command9"));
    EXPECT_FALSE(Kody().contains(9));
    EXPECT_TRUE(Teksty().last().startsWith(core::Tekst("frmSAna_002")));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command9")));

    // A readout that meets a failed exchange stops there and stops measuring.
    Plyta().usterki = {{sim::RodzajUsterki::Cisza, 258 + 16 * 2}};
    link::stan.gOffLine = false;
    forma->Command4_Click();
    Wpisz(N("RefSig", 2), QStringLiteral("kept"));
    Wpisz(N("Text3", 2), QStringLiteral("kept"));
    analizator.wyczyscHistorie();
    forma->Command7_Click();
    EXPECT_FALSE(forma->odczytPelny());
    EXPECT_EQ(Pole(N("RefSig", 2)), QStringLiteral("kept"));
    EXPECT_EQ(Pole(N("Text3", 2)), QStringLiteral("kept"));
    EXPECT_EQ(Ramki().last().komorka(), 258 + 16 * 2) << "nothing read after it";
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);

    // An opening on a silent board: measuring does not start.
    Plyta().usterki = {{sim::RodzajUsterki::Cisza}};
    Otworz();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command7")));
}

// Every command of the window that talks to the board, against a board
// that does not answer (or answers the command, not its factory copy): one
// box, the command's own, with the link's trouble in it.
TEST_F(OknoAna, KazdePolecenieBezOdpowiedziJednoPudelko)
{
    const auto referencja = [this] { Wpisz(N("RefSig", 2), QStringLiteral("12")); };
    const PolecenieZAwaria wiersze[] = {
        {"calibration, silent board", N("cmdKal", 2), CalaCisza(), "frmSTmp_011", referencja},
        {"calibration, its copy unanswered", N("cmdKal", 2), CiszaZapisow(), "TxtBrd_006", referencja},
        {"zero, silent board", N("cmdZeruj", 3), CalaCisza(), "frmSTmp_011"},
        {"zero, its copy unanswered", N("cmdZeruj", 3), CiszaZapisow(), "TxtBrd_006"},
        {"zero removal, silent board", N("cmdUsun", 3), CalaCisza(), "frmSTmp_011"},
        {"zero removal, its copy unanswered", N("cmdUsun", 3), CiszaZapisow(), "TxtBrd_006"},
        {"manual calibration table, silent board", QStringLiteral("Command9"), CalaCisza(), "frmSAna_002"},
    };
    Otworz();
    Zatrzymaj();
    SprawdzJednoPudelko({[this]() -> sim::Modul& { return Plyta(); }, [this](const QString& n) { Kliknij(n); },
                         [this](const QString& n) { return Wlaczona(n); }, &komunikaty, true},
                        wiersze);
}

TEST_F(OknoAna, DialogiZNazwaOknaIOdczytPotem)
{
    Otworz();
    Zatrzymaj();
    QString opener;
    GdyPokazany<boards::FrmAVRTimeIR>([&](boards::FrmAVRTimeIR* d) {
        opener = core::stan.gNazwaFormyWywolujacej;
        d->CancelButton_Click();
    });
    Plyta().ustawKomorke(268 + 16 * 1, sim::KomorkaEE{9, 0, 0, 0});
    analizator.wyczyscHistorie();
    Kliknij(QStringLiteral("Command5"));
    EXPECT_EQ(opener, QStringLiteral("frmSensAna"));
    EXPECT_EQ(Pole(N("txtUsred", 1)), QStringLiteral("9"));
    EXPECT_EQ(Kody().count(9), 1);

    // The serial-number dialog reads Text1 of this window.
    QString numer;
    GdyPokazany<ircal::frmSerialIR>([&](ircal::frmSerialIR* d) {
        numer = core::TekstKontrolki(d, QStringLiteral("Text1")).value_or(QString());
        d->Command1_Click();
    });
    analizator.wyczyscHistorie();
    Kliknij(QStringLiteral("Command2"));
    EXPECT_EQ(numer, QStringLiteral("21040008"));
    EXPECT_EQ(Kody().count(9), 1) << "the readout follows";
}

TEST_F(OknoAna, KopiaFabrycznaCalegoObszaru)
{
    Plyta() = PlytaZNumeramiKomorek(128);
    Otworz();
    Zatrzymaj();
    analizator.wyczyscHistorie();
    Kliknij(QStringLiteral("Command8"));
    const auto r = Ramki();
    // The pairs, then every source read again, the last one twice.
    ASSERT_EQ(r.size(), 481);
    EXPECT_EQ(r.first().komorka(), 256);
    EXPECT_EQ(r[1].komorka(), 512);
    EXPECT_EQ(r[318].komorka(), 415);
    EXPECT_EQ(r[319].komorka(), 671);
    EXPECT_EQ(r[320].komorka(), 256);
    EXPECT_EQ(r[479].komorka(), 415);
    EXPECT_EQ(Plyta().komorka(600), Plyta().komorka(344));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command4")));
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command6")));

    // Restore: No sends nothing; Yes copies back, re-reads, one empty order.
    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {core::Odpowiedz::Nie};
    Kliknij(QStringLiteral("Command6"));
    EXPECT_TRUE(Ramki().isEmpty());
    Plyta().ustawKomorke(512, sim::KomorkaEE{1, 2, 3, 4});
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    komunikaty.komunikaty.clear();
    Kliknij(QStringLiteral("Command6"));
    const auto p = Ramki();
    ASSERT_EQ(p.size(), 481 + 50 + 1);
    EXPECT_EQ(p[0].komorka(), 512);
    EXPECT_EQ(p[1].komorka(), 256);
    EXPECT_EQ(p[320].komorka(), 512) << "the sources again";
    EXPECT_EQ(p[480].komorka(), 671) << "the last source once more";
    EXPECT_EQ(p[481].kod, 9) << "the readout";
    EXPECT_EQ(p.last().kod, 0);
    EXPECT_EQ(Plyta().komorka(256), (sim::KomorkaEE{1, 2, 3, 4}));
    EXPECT_TRUE(Zaznaczony(0));
    EXPECT_TRUE(Teksty().join(QString()).contains(core::Tekst("TxtMsg_140")));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command6")));
}

TEST_F(OknoAna, OdczytKonczySieGdyPomiarZatrzymano)
{
    UzyjTikow(20, 1);
    Otworz();
    ASSERT_TRUE(forma->Timer1()->isActive());
    // Measuring stopped while the third cell's reply is late: nothing read after it.
    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, 256, 1, 3, 30});
    analizator.wyczyscHistorie();
    QTimer::singleShot(10, [&] { forma->Command4_Click(); });
    forma->Command7_Click();
    const auto r = Ramki();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.last().komorka(), 256);
    EXPECT_FALSE(forma->odczytPelny());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(N("cmdKal", 0)));

    // The same in a reading: the commands stay off while its reply waits.
    forma->Command4_Click();
    Plyta().usterki.push_back({sim::RodzajUsterki::Opoznienie, -1, 1, 3, 30, 1});
    analizator.wyczyscHistorie();
    bool wlaczonaWCzasieCzekania = true;
    QTimer::singleShot(10, [&] {
        forma->Command4_Click();
        wlaczonaWCzasieCzekania = Wlaczona(N("cmdKal", 0));
    });
    forma->Timer1_Timer();
    EXPECT_FALSE(wlaczonaWCzasieCzekania);
    EXPECT_EQ(Kody(), QList<int>{1});
    Pompuj(1);
    EXPECT_TRUE(Wlaczona(N("cmdKal", 0)));
    EXPECT_FALSE(core::stan.gZajety);
}

// Measuring stopped in the delay that ends a whole reading (its replies all
// in, the link free): the commands and Close come on once the reading has
// returned, not only at the next start.
TEST_F(OknoAna, ZatrzymanieWOpoznieniuPoOdczycieWlaczaPolecenia)
{
    UzyjTikow(20, 1);
    Otworz();
    ASSERT_TRUE(forma->Timer1()->isActive());
    analizator.wyczyscHistorie();
    forma->Timer1_Timer();
    const qsizetype ramkiOdczytu = Ramki().size();
    ASSERT_GT(ramkiOdczytu, 0);
    analizator.wyczyscHistorie();
    bool zatrzymano = false;
    QTimer straz;
    QObject::connect(&straz, &QTimer::timeout, [&] {
        if (!zatrzymano && forma->odczytTrwa() && !link::BiezaceLacze().czeka()
            && Ramki().size() == ramkiOdczytu) {
            zatrzymano = true;
            forma->Command4_Click();
        }
    });
    straz.start(0);
    forma->Timer1_Timer();
    straz.stop();
    ASSERT_TRUE(zatrzymano);
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command1")));
    EXPECT_TRUE(Wlaczona(QStringLiteral("Command8")));
    EXPECT_TRUE(Wlaczona(N("cmdKal", 0)));
}

} // namespace
} // namespace vx::test
