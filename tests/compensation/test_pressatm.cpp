// The older IR board's atmospheric pressure, opened by Command21 of its
// window: the live reading, Catch, the encoding of a typed value with its
// half-to-even rounding and range, the write of cell 61 with its read-back
// and what the window shows afterwards.

#include "../ircal/okno_ir_fixture.h"
#include "../irboards/macierz_drog_ir.h"
#include "../common/nieudany_zapis.h"

#include "compensation/pressureatm.h"
#include "compensation/ui/pressatmdialog.h"
#include "core/bytes.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/state.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace vx;
using namespace vx::compensation;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

QByteArray Rozkaz(std::initializer_list<int> bajty)
{
    QByteArray r;
    for (int b : bajty)
        r.append(char(b));
    return r;
}

const QByteArray kOdczytNaZywo = Rozkaz({17, 0xB6, 0x06, 1, 0, 0, 0});

QString Hpa(double v) { return core::TekstLiczbyRegionalny(v, 1); }

class CisnienieAtm : public test::TestOknaIR {
protected:
    void SetUp() override
    {
        TestOknaIR::SetUp();
        core::RejestrujOkno(QStringLiteral("frmPressAtm"),
                                  core::OtwieraczZFabryki(QStringLiteral("frmPressAtm"), [](QWidget* rodzic) {
                                      auto* d = new frmPressAtm(rodzic);
                                      d->Timer1()->setInterval(5);
                                      d->Form_Load();
                                      return d;
                                  }));
        Otworz(1000);
        Zatrzymaj();
        komunikaty.komunikaty.clear();
        analizator.wyczyscHistorie();
    }
    static QLineEdit* PoleD(frmPressAtm* d, const char* nazwa) { return d->findChild<QLineEdit*>(QLatin1String(nazwa)); }
    // Lets the live reading run until it has shown something.
    static void CzekajNaOdczyt(frmPressAtm* d)
    {
        QElapsedTimer t;
        t.start();
        while (PoleD(d, "Text1")->text() == QStringLiteral("---") && t.elapsed() < 2000)
            test::Pompuj(2);
        while (d->pracuje())
            test::Pompuj(1);
    }
};

TEST(CisnienieAtmLogika, WpisZaokraglonyDoParzystejIZakres)
{
    using S = WpisCisnienia::Stan;
    const struct {
        const char* tekst;
        S stan;
        int p;
    } tabela[] = {{"1013.25", S::Dobry, 10132}, {"1013.35", S::Dobry, 10134}, {"500", S::Dobry, 5000},
                  {"1200", S::Dobry, 12000},    {"499.9", S::PozaZakresem, 0}, {"1200.1", S::PozaZakresem, 0},
                  {"499.95", S::Dobry, 5000},   {"", S::Brak, 0},              {"---", S::Brak, 0},
                  {"abc", S::Brak, 0}};
    for (const auto& p : tabela) {
        const WpisCisnienia w = WpisCisnieniaAtm(QLatin1String(p.tekst));
        EXPECT_EQ(w.stan, p.stan) << p.tekst;
        if (p.stan == S::Dobry) {
            EXPECT_EQ(w.p, p.p) << p.tekst;
        }
    }
}

// The answer of the order before (cell 61 read) goes out twice, the copy
// alone in the live reading's wait; the reading's own answer is held until
// the next frame and comes right before that frame's, as the board answers
// in order. The copy is withdrawn by the bytes behind it and the word read
// again: the pressure shown is the board's, never cell 61's bytes.
TEST_F(CisnienieAtm, KopiaPoprzedniejOdpowiedziNieJestCisnieniem)
{
    plyta->ustawCisnienieAtm(10086);
    core::stan.gZajety = true;
    link::CzytajEE(61);
    ASSERT_TRUE(link::OstatniaWymianaUdana());
    ASSERT_NE(core::ZOffset16(link::stan.gOdp[1], link::stan.gOdp[2]), 10086);
    sim::Usterka kopia;
    kopia.rodzaj = RodzajUsterki::Podwojona;
    kopia.ms = 2;
    kopia.ramka = 0;
    sim::Usterka wstrzymana;
    wstrzymana.rodzaj = RodzajUsterki::Wstrzymana;
    wstrzymana.ramka = 1;
    plyta->usterki = {kopia, wstrzymana};
    analizator.ZacznijLiczenieRamek();
    link::CzytajEE(61);
    const std::optional<int> p = CzytajCisnienieAtmNaZywo();
    core::stan.gZajety = false;
    EXPECT_EQ(p, 10086);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(CisnienieAtm, OdczytNaZywoChwytIZapisZOdczytem)
{
    test::GdyPokazany<frmPressAtm>([&](frmPressAtm* d) {
        EXPECT_EQ(PoleD(d, "Text2")->text(), Hpa(1013.2)); // cell 61 bytes 0x94, 0xA7
        EXPECT_EQ(PoleD(d, "Text1")->text(), QStringLiteral("---"));
        CzekajNaOdczyt(d);
        EXPECT_EQ(PoleD(d, "Text1")->text(), Hpa(1008.6));
        EXPECT_EQ(Rozkazy().value(0), kOdczytNaZywo);
        EXPECT_FALSE(core::stan.gZajety); // raised only around each reading
        d->Command1_Click();
        EXPECT_EQ(PoleD(d, "Text2")->text(), Hpa(1008.6));
        PoleD(d, "Text2")->setText(QStringLiteral("1013.25"));
        analizator.wyczyscHistorie();
        d->Command2_Click();
        EXPECT_FALSE(d->isVisible());
    });
    Kliknij("Command21");
    // Write without order 0, then the read-back.
    EXPECT_EQ(Rozkazy(), (QList<QByteArray>{Rozkaz({19, 61, 0, 0x94, 0xA7, 255, 255}), Rozkaz({17, 61, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(plyta->komorka(61), (sim::KomorkaEE{0x94, 0xA7, 0xFF, 0xFF}));
    EXPECT_EQ(forma->property("CisnienieAtm").toFloat(), 10132.0f);
    EXPECT_EQ(Pole("Text20"), Hpa(1013.2));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(CisnienieAtm, ZakresINiepoprawnaWartoscNicNieZapisuja)
{
    test::GdyPokazany<frmPressAtm>([&](frmPressAtm* d) {
        CzekajNaOdczyt(d);
        for (const char* tekst : {"499.9", "1200.1", "", "abc"}) {
            d->Timer1()->start();
            komunikaty.komunikaty.clear();
            PoleD(d, "Text2")->setText(QLatin1String(tekst));
            while (d->pracuje())
                test::Pompuj(1);
            analizator.wyczyscHistorie();
            d->Command2_Click();
            EXPECT_TRUE(d->isVisible()) << tekst;
            EXPECT_FALSE(d->Timer1()->isActive()) << tekst; // the live reading stays stopped
            EXPECT_TRUE(RamkiAnalizatora().isEmpty()) << tekst;
            const bool liczba = QByteArray(tekst).startsWith('1') || QByteArray(tekst).startsWith('4');
            ASSERT_EQ(komunikaty.komunikaty.size(), liczba ? 1 : 0) << tekst;
            if (liczba) {
                EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSIR2_030") + QStringLiteral("\r\n")
                                                              + core::Tekst("frmSIR2_031")
                                                              + QStringLiteral(" 500 - 1200 hPa"));
                EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
            }
        }
        // Catch before any reading copies "---", which Save ignores.
        d->cmdClose_Click();
    });
    Kliknij("Command21");
    EXPECT_EQ(plyta->komorka(61), (sim::KomorkaEE{0x94, 0xA7, 0xFF, 0xFF}));
    EXPECT_EQ(Pole("Text20"), Hpa(1013.2));
}

TEST_F(CisnienieAtm, InnyOdczytZostawiaDialogOtwartyABrakOdczytuNieZmieniaWartosci)
{
    test::GdyPokazany<frmPressAtm>([&](frmPressAtm* d) {
        CzekajNaOdczyt(d);
        // The board takes 1000.0 as 1000.1 (bit 0 of the first byte flipped).
        plyta->usterki = {Usterka{RodzajUsterki::ZapisZepsuty, 61}};
        PoleD(d, "Text2")->setText(QStringLiteral("1000"));
        d->Command2_Click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->Timer1()->isActive()); // the live reading runs again
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("frmSIR2_032"));
        EXPECT_EQ(forma->property("CisnienieAtm").toFloat(), 10001.0f);
        // A read-back that never comes leaves the value alone.
        while (d->pracuje())
            test::Pompuj(1);
        plyta->usterki = {Usterka{RodzajUsterki::Cisza, 61, -1, 3, 0, 17}};
        komunikaty.komunikaty.clear();
        d->Command2_Click();
        EXPECT_TRUE(d->isVisible());
        // One box: not confirmed, and the read-back's time-out with it.
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("frmSIR2_032")));
        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("TxtLink_002")));
        EXPECT_EQ(forma->property("CisnienieAtm").toFloat(), 10001.0f);
        plyta->usterki.clear();
        d->cmdClose_Click();
    });
    Kliknij("Command21");
    EXPECT_EQ(Pole("Text20"), Hpa(1000.1));
    EXPECT_FALSE(core::stan.gZajety);
}

// A save that fails keeps the typed pressure and says so in one box.
TEST_F(CisnienieAtm, NieudanyZapisZostawiaWpisanaWartosc)
{
    bool sprawdzony = false;
    test::GdyPokazany<frmPressAtm>([&](frmPressAtm* d) {
        CzekajNaOdczyt(d);
        const test::OknoZapisu o{QStringLiteral("frmPressAtm"), [d] { return static_cast<QWidget*>(d); },
                                 [d](int n) { PoleD(d, "Text2")->setText(Hpa(987.6 + n)); }, [d] { d->Command2_Click(); },
                                 [d] { return d->findChild<QAbstractButton*>(QStringLiteral("Command2")); }};
        test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, plyta, 61), komunikaty);
        sprawdzony = true;
        while (d->pracuje())
            test::Pompuj(1);
        d->cmdClose_Click();
    });
    Kliknij("Command21");
    EXPECT_TRUE(sprawdzony);
}

TEST_F(CisnienieAtm, TikWTrakcieOdczytuNieZaczynaDrugiego)
{
    test::GdyPokazany<frmPressAtm>([&](frmPressAtm* d) {
        CzekajNaOdczyt(d);
        d->Timer1()->stop();
        plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, -1, 3, 7}};
        analizator.wyczyscHistorie();
        // A tick that falls due while the reading waits for its late reply.
        bool wTrakcie = false;
        QTimer::singleShot(1, d, [&] {
            wTrakcie = d->pracuje();
            d->Timer1_Timer();
        });
        d->Timer1_Timer();
        EXPECT_TRUE(wTrakcie);
        // The reading and its closing read (an answer held until the next
        // frame comes only in front of another).
        EXPECT_EQ(Rozkazy(), (QList<QByteArray>{kOdczytNaZywo, kOdczytNaZywo}));
        EXPECT_EQ(PoleD(d, "Text1")->text(), Hpa(1008.6));
        EXPECT_FALSE(core::stan.gZajety);
        plyta->usterki.clear();
        d->cmdClose_Click();
    });
    Kliknij("Command21");
}

// --- the write of cell 61 against every fault ---------------------------------

class ZapisCisnieniaZUsterkami : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        UzyjTikow(5, 1);
    }
    void Macierz(bool bezposrednio)
    {
        const std::vector<test::DrogaZapisuIR> drogi = {
            {"pressure", 61, {}, [](const sim::Modul& m) { return m.komorka(61) == sim::KomorkaEE{0x10, 0xA7, 0xFF, 0xFF}; },
             [] {
                 const ZapisCisnienia z = ZapiszCisnienieAtm(10000);
                 // A success always carries the value read back.
                 EXPECT_TRUE(!z.zweryfikowany || z.odczytane == 10000);
                 return z.zweryfikowany;
             }},
        };
        EXPECT_GT(test::MacierzDrogIR(analizator, sim::StarszyModulIR(), drogi, bezposrednio, 20, 35, 8, 14,
                                      [this](int slot) { Zaznacz(slot); }),
                  0);
    }
};

TEST_F(ZapisCisnieniaZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisCisnieniaZUsterkami, Bezposrednio) { Macierz(true); }

} // namespace
