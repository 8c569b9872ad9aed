// The cyclic readings' link guard: when a tick's counts mean a lost link, the
// tick's quiet scope (no box per exchange), every reading stopped before the
// one box, the box's reason, and a tick inside another tick's wait.

#include "analizator_fixture.h"

#include "core/state.h"
#include "link/cyclicreading.h"
#include "link/orders.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

using namespace vx;
using link::RegulaUtraty;
using link::ZebraneBledy;

namespace {

constexpr quint8 kModul = 5;
constexpr quint8 kCichyModul = 6;

ZebraneBledy Liczby(int wymiany, int brak, int nieotwarty = 0, QStringList inne = {}, int nadmiar = 0)
{
    ZebraneBledy b;
    b.wymiany = wymiany;
    b.brakOdpowiedzi = brak;
    b.nieotwarty = nieotwarty;
    b.inne = std::move(inne);
    b.nadmiarBajtow = nadmiar;
    return b;
}

// Notes, for each box, how many readings had been stopped when it opened.
class ZapisPudelek : public test::RejestratorKomunikatow {
public:
    explicit ZapisPudelek(const int* zatrzymane) : m_zatrzymane(zatrzymane) {}
    core::Odpowiedz pokaz(const core::Komunikat& k) override
    {
        zatrzymanePrzyPudelku.append(*m_zatrzymane);
        return RejestratorKomunikatow::pokaz(k);
    }
    QList<int> zatrzymanePrzyPudelku;

private:
    const int* m_zatrzymane;
};

class OdczytCykliczny : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        sim::Modul m;
        m.typ = 32;
        m.ustawSygnal(0, 1000);
        analizator.wstawModul(kModul, m);
        sim::Modul cichy = m;
        cichy.usterki.push_back({sim::RodzajUsterki::Cisza});
        analizator.wstawModul(kCichyModul, cichy);
        // The readings measure as their ticks do: the busy flag up.
        core::stan.gZajety = true;
    }
    void TearDown() override
    {
        core::stan.gZajety = false;
        TestAnalizatora::TearDown();
    }

    static bool Odczyt(quint8 adres)
    {
        return link::WymianaRozkazu(adres, 1, {0, 0, 0, 0, 0, 0}, link::DlugoscOdpowiedziModulu(adres));
    }
    // The analyzer switched off: no answer, and the port is gone with it.
    void Wylacz()
    {
        port.ustawResponder(nullptr);
        port.otwieralny = false;
    }
};

} // namespace

TEST(RegulaUtratyLacza, LiczbyTikuWedlugReguly)
{
    struct Przypadek {
        const char* opis;
        ZebraneBledy bledy;
        bool kazdaWymiana, zadnaOdpowiedz;
    };
    const Przypadek przypadki[] = {
        {"nothing sent", Liczby(0, 0), false, false},
        {"every answer came", Liczby(5, 0), false, false},
        {"longer replies are still answers", Liczby(5, 0, 0, {}, 2), false, false},
        {"one of five silent", Liczby(5, 1), true, false},
        {"all five silent", Liczby(5, 5), true, true},
        {"port would not open", Liczby(3, 1, 1), true, true},
        {"answered, but to another order", Liczby(2, 0, 0, {QStringLiteral("x")}), true, false},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(link::LaczeUtracone(p.bledy, RegulaUtraty::KazdaWymiana), p.kazdaWymiana) << p.opis;
        EXPECT_EQ(link::LaczeUtracone(p.bledy, RegulaUtraty::ZadnaOdpowiedz), p.zadnaOdpowiedz) << p.opis;
        EXPECT_FALSE(link::LaczeUtracone(p.bledy, RegulaUtraty::Zgloszona)) << p.opis;
    }
}

TEST_F(OdczytCykliczny, UtraconeLaczeZatrzymujeWszystkoIJednoPudelko)
{
    // A silent analyzer, then one whose port is gone too: each tick reads on
    // after its failures (the transport would show a box at each), yet the
    // user sees one box, opened after every reading had stopped.
    struct Przypadek {
        const char* opis;
        bool portZnika;
        const char* powod;
    };
    for (const Przypadek& p : {Przypadek{"silent", false, "TxtMsg_130"}, Przypadek{"port gone", true, "TxtMsg_128"}}) {
        int zatrzymane = 0;
        ZapisPudelek pudelka(&zatrzymane);
        const link::PomiarCykliczny pierwszy([&] { ++zatrzymane; });
        const link::PomiarCykliczny drugi([&] { ++zatrzymane; });
        port.otwieralny = true;
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        ASSERT_TRUE(Odczyt(kModul)) << p.opis;

        if (p.portZnika)
            Wylacz();
        else
            port.ustawResponder(nullptr);
        link::TikPomiaru tik;
        EXPECT_FALSE(link::PomiarUtracony()) << p.opis;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(Odczyt(kModul)) << p.opis;
        EXPECT_TRUE(link::PomiarUtracony()) << p.opis;
        EXPECT_TRUE(pudelka.komunikaty.isEmpty()) << p.opis;
        EXPECT_EQ(zatrzymane, 0) << p.opis;

        EXPECT_TRUE(tik.Zakoncz()) << p.opis;
        EXPECT_FALSE(link::PomiarUtracony()) << p.opis;
        EXPECT_EQ(zatrzymane, 2) << p.opis;
        ASSERT_EQ(pudelka.komunikaty.size(), 1) << p.opis;
        EXPECT_EQ(pudelka.zatrzymanePrzyPudelku, QList<int>{2}) << p.opis;
        const core::Komunikat& k = pudelka.komunikaty[0];
        EXPECT_EQ(k.tytul, core::Tekst("TxtLink_011")) << p.opis;
        EXPECT_TRUE(k.tekst.startsWith(core::Tekst("TxtLink_010") + QLatin1Char('\n') + core::Tekst(QLatin1String(p.powod))))
            << k.tekst.toStdString();
        // With the port gone only the first frame went out: the other two
        // are counted as the port that would not open, not as time-outs.
        EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtLink_002") + (p.portZnika ? QStringLiteral(" 1") : QStringLiteral(" 3"))))
            << k.tekst.toStdString();
        if (p.portZnika) {
            EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtLink_005") + QStringLiteral(" 2"))) << k.tekst.toStdString();
        }
        EXPECT_EQ(k.tekst.contains(core::Tekst("TxtLink_005")), p.portZnika) << k.tekst.toStdString();
        // The main window shows the link down.
        EXPECT_TRUE(link::stan.gOffLine) << p.opis;
        // Ended once: a second end shows nothing more.
        EXPECT_TRUE(tik.Zakoncz());
        EXPECT_EQ(pudelka.komunikaty.size(), 1);
        link::stan.gOffLine = false;
    }
}

// The link went down in a save (or a window's first reading), which said so
// in its own box; the next tick of a reading under it finds the link still
// gone: measuring stops, and no second box repeats the news.
TEST_F(OdczytCykliczny, LaczeUtraconePrzedTikiemZatrzymujeBezDrugiegoPudelka)
{
    int zatrzymane = 0;
    ZapisPudelek pudelka(&zatrzymane);
    const link::PomiarCykliczny pomiar([&] { ++zatrzymane; });
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    ASSERT_TRUE(Odczyt(kModul));
    Wylacz();
    {
        const link::CichaPraca zapis; // the save, whose failure box is its own
        EXPECT_FALSE(Odczyt(kModul));
    }
    ASSERT_TRUE(link::stan.gOffLine);
    link::TikPomiaru tik;
    EXPECT_FALSE(Odczyt(kModul));
    EXPECT_TRUE(tik.Zakoncz());
    EXPECT_EQ(zatrzymane, 1);
    EXPECT_TRUE(pudelka.komunikaty.isEmpty()) << pudelka.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    link::stan.gOffLine = false;
}

TEST_F(OdczytCykliczny, TikBezUtratyNicNieZatrzymujeINicNiePokazuje)
{
    int zatrzymane = 0;
    const link::PomiarCykliczny pomiar([&] { ++zatrzymane; });
    struct Przypadek {
        const char* opis;
        RegulaUtraty regula;
        QList<quint8> adresy;
    };
    // Every answer came; or, read by several addressees, one of them is silent.
    for (const Przypadek& p : {Przypadek{"one board", RegulaUtraty::KazdaWymiana, {kModul, kModul}},
                               Przypadek{"one silent of three", RegulaUtraty::ZadnaOdpowiedz, {kModul, kCichyModul, kModul}},
                               Przypadek{"silent, reconnect left", RegulaUtraty::Zgloszona, {kCichyModul}}}) {
        link::TikPomiaru tik(p.regula);
        for (quint8 a : p.adresy)
            Odczyt(a);
        EXPECT_FALSE(tik.utracone()) << p.opis;
        EXPECT_FALSE(tik.Zakoncz()) << p.opis;
        EXPECT_EQ(zatrzymane, 0) << p.opis;
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << p.opis;
        link::stan.gOffLine = false;
    }
    // Outside a tick the transport speaks as before.
    EXPECT_FALSE(Odczyt(kCichyModul));
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
}

TEST_F(OdczytCykliczny, WszystkoCicheIZgloszonaUtrataZWlasnymTekstem)
{
    int zatrzymane = 0;
    const link::PomiarCykliczny pomiar([&] { ++zatrzymane; });
    {
        link::TikPomiaru tik(RegulaUtraty::ZadnaOdpowiedz);
        Odczyt(kCichyModul);
        // Nothing answered so far, yet the pass goes on to the others ...
        EXPECT_TRUE(tik.utracone());
        EXPECT_FALSE(link::PomiarUtracony());
        Odczyt(kCichyModul);
        // ... unless the port will not open again.
        port.otwieralny = false;
        Odczyt(kModul);
        EXPECT_TRUE(link::PomiarUtracony());
        EXPECT_TRUE(tik.Zakoncz());
    }
    EXPECT_EQ(zatrzymane, 1);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Wykrzyknik);

    // A reading that reconnects by itself reports the loss, with its own words.
    port.otwieralny = true;
    link::stan.gOffLine = false;
    {
        link::TikPomiaru tik(RegulaUtraty::Zgloszona);
        Odczyt(kCichyModul);
        tik.ZglosUtrate();
        EXPECT_TRUE(tik.Zakoncz(QStringLiteral("own words"), QStringLiteral("own title"), core::Ikona::Krytyczna));
    }
    EXPECT_EQ(zatrzymane, 2);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, QStringLiteral("own words"));
    EXPECT_EQ(komunikaty.komunikaty[1].tytul, QStringLiteral("own title"));
    EXPECT_EQ(komunikaty.komunikaty[1].ikona, core::Ikona::Krytyczna);
}

TEST_F(OdczytCykliczny, TikWOczekiwaniuInnegoDajeJednoPudelko)
{
    // A reading's tick runs inside another tick's wait (a delay between its
    // orders): both lose the link, the user still sees one box.
    int zatrzymane = 0;
    const link::PomiarCykliczny pomiar([&] { ++zatrzymane; });
    Wylacz();
    link::TikPomiaru zewnetrzny;
    bool wewnetrznyUtracil = false;
    QTimer::singleShot(0, [&] {
        link::TikPomiaru wewnetrzny;
        Odczyt(kModul);
        wewnetrznyUtracil = wewnetrzny.Zakoncz();
    });
    link::Czekaj(3);
    ASSERT_TRUE(wewnetrznyUtracil);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
    Odczyt(kModul);
    EXPECT_TRUE(zewnetrzny.Zakoncz());
    EXPECT_EQ(zatrzymane, 2);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);

    // A reading that has gone is not asked to stop.
    {
        const link::PomiarCykliczny krotki([&] { zatrzymane += 100; });
    }
    link::ZatrzymajPomiaryCykliczne();
    EXPECT_EQ(zatrzymane, 3);
}

// After a loss stopped every reading and said so, Start is pressed while the
// analyzer is still gone: that tick says once that the analyzer does not
// answer, where a tick under a reading that kept measuring stays quiet. A box
// shown since the stop (a connect the Start ran first) has told it already.
TEST_F(OdczytCykliczny, StartPoUtracieBezAnalizatoraMowiRaz)
{
    int zatrzymane = 0;
    const link::PomiarCykliczny pomiar([&] { ++zatrzymane; });
    Wylacz();
    {
        link::TikPomiaru tik;
        EXPECT_FALSE(Odczyt(kModul));
        EXPECT_TRUE(tik.Zakoncz());
    }
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtLink_010")));
    ASSERT_TRUE(link::stan.gOffLine);

    // Start: the first tick finds the link down.
    for (int start = 0; start < 2; ++start) {
        link::TikPomiaru tik;
        EXPECT_FALSE(Odczyt(kModul));
        EXPECT_TRUE(tik.Zakoncz());
    }
    ASSERT_EQ(komunikaty.komunikaty.size(), 3);
    for (int i : {1, 2}) {
        EXPECT_TRUE(komunikaty.komunikaty[i].tekst.startsWith(core::Tekst("TxtLink_012") + QLatin1Char('\n')
                                                               + core::Tekst("TxtMsg_128")))
            << komunikaty.komunikaty[i].tekst.toStdString();
        EXPECT_EQ(komunikaty.komunikaty[i].tytul, core::Tekst("TxtLink_011"));
    }
    EXPECT_EQ(zatrzymane, 3);

    // A Start that tried to connect first and said so: its tick adds nothing.
    core::MsgBox(QStringLiteral("the connect's own box"));
    {
        link::TikPomiaru tik;
        EXPECT_FALSE(Odczyt(kModul));
        EXPECT_TRUE(tik.Zakoncz());
    }
    EXPECT_EQ(komunikaty.komunikaty.size(), 4);
    EXPECT_EQ(zatrzymane, 4);

    // The analyzer back: a good tick forgets the stop, so a save's loss under
    // a measuring reading is again not told twice.
    port.otwieralny = true;
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    {
        link::TikPomiaru tik;
        EXPECT_TRUE(Odczyt(kModul));
        EXPECT_FALSE(tik.Zakoncz());
    }
    Wylacz();
    {
        const link::CichaPraca zapis;
        EXPECT_FALSE(Odczyt(kModul));
    }
    {
        link::TikPomiaru tik;
        EXPECT_FALSE(Odczyt(kModul));
        EXPECT_TRUE(tik.Zakoncz());
    }
    EXPECT_EQ(komunikaty.komunikaty.size(), 4) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    link::stan.gOffLine = false;
}

// What takes the port from the readings pauses those that measure, and
// resumes them as their Start does; a reading not measuring is not started,
// one gone meanwhile is not asked.
TEST(PrzerwaPomiarow, ZatrzymujeMierzaceIWznawiaJeTylko)
{
    struct Odczyt {
        bool mierzy = false;
        int zatrzymania = 0;
        int wznowienia = 0;
        link::PomiarCykliczny pomiar{[this] {
                                         if (mierzy)
                                             ++zatrzymania;
                                         mierzy = false;
                                     },
                                     [this] { return mierzy; },
                                     [this] {
                                         ++wznowienia;
                                         mierzy = true;
                                     }};
    };
    Odczyt a, b;
    auto c = std::make_unique<Odczyt>();
    a.mierzy = true;
    c->mierzy = true;
    std::optional<link::PrzerwaPomiarow> przerwa(std::in_place);
    EXPECT_EQ(przerwa->przerwane(), 2);
    EXPECT_FALSE(a.mierzy);
    EXPECT_FALSE(c->mierzy);
    EXPECT_EQ(a.zatrzymania, 1);
    EXPECT_EQ(b.zatrzymania, 0);
    // One closed while paused.
    c.reset();
    przerwa->Wznow();
    EXPECT_TRUE(a.mierzy);
    EXPECT_EQ(a.wznowienia, 1);
    EXPECT_FALSE(b.mierzy);
    EXPECT_EQ(b.wznowienia, 0);
    przerwa->Wznow();
    EXPECT_EQ(a.wznowienia, 1);

    // Left without Wznow, the readings stay off.
    przerwa.emplace();
    przerwa.reset();
    EXPECT_FALSE(a.mierzy);
}

namespace {

// --- commands that talk to the analyzer -------------------------------------------

// A command given while a reading's exchange waits for its reply: it does not
// run inside that wait; the reading yields at its next exchange boundary,
// no reading's tick starts meanwhile, and the command runs from the event
// loop right after the tick, once (a second click adds nothing), its
// exchange answered.
TEST_F(OdczytCykliczny, PolecenieWCzekaniuBiegniePoTikuRaz)
{
    QObject zrodlo;
    int wykonane = 0;
    bool wolne = false;
    bool udane = false;
    bool odRazu = true;
    bool drugieOdRazu = true;
    const auto polecenie = [&] {
        ++wykonane;
        wolne = !link::BiezaceLacze().czeka() && link::PolecenieTrwa();
        udane = Odczyt(kModul);
    };
    QTimer::singleShot(0, [&] {
        odRazu = link::UruchomPolecenie(&zrodlo, polecenie);
        drugieOdRazu = link::UruchomPolecenie(&zrodlo, polecenie);
    });
    int wymianyTiku = 0;
    {
        link::TikPomiaru tik;
        for (int i = 0; i < 3 && !link::PomiarUtracony(); ++i) {
            Odczyt(kModul);
            ++wymianyTiku;
        }
        EXPECT_EQ(wykonane, 0);
        EXPECT_FALSE(tik.Zakoncz());
    }
    EXPECT_FALSE(odRazu);
    EXPECT_FALSE(drugieOdRazu);
    // The reading yielded after the exchange the click met.
    EXPECT_EQ(wymianyTiku, 1);
    // Its turn is next: a reading's tick due now starts nothing.
    EXPECT_TRUE(link::PolecenieCzeka());
    EXPECT_TRUE(link::OdczytMusiCzekac());
    ASSERT_TRUE(test::DoczekajSie([&] { return wykonane > 0; }));
    EXPECT_EQ(wykonane, 1);
    EXPECT_TRUE(wolne);
    EXPECT_TRUE(udane);
    EXPECT_FALSE(link::PolecenieCzeka());
    EXPECT_FALSE(link::PolecenieTrwa());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();

    // Between exchanges, with nothing under way, a command runs at once.
    EXPECT_TRUE(link::UruchomPolecenie(&zrodlo, polecenie));
    EXPECT_EQ(wykonane, 2);
}

// Inside a running command, the command of a modal dialog it opened (its
// dialog's Save) runs at once, as that command's own work; another window's
// command waits until the running one has ended.
TEST_F(OdczytCykliczny, PolecenieDialoguModalnegoBiegnieWPoleceniuKtoreGoOtworzylo)
{
    QWidget okno;
    auto* otworz = new QWidget(&okno);
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* zapisz = new QWidget(&dialog);
    QWidget inneOkno;
    auto* inne = new QWidget(&inneOkno);
    bool zapisOdRazu = false;
    bool inneOdRazu = true;
    int zapisy = 0;
    int inneWykonane = 0;
    int inneWTrakcie = -1;
    EXPECT_TRUE(link::UruchomPolecenie(otworz, [&] {
        zapisOdRazu = link::UruchomPolecenie(zapisz, [&] { zapisy += Odczyt(kModul) ? 1 : 0; });
        inneOdRazu = link::UruchomPolecenie(inne, [&] { ++inneWykonane; });
        test::Pompuj(5);
        inneWTrakcie = inneWykonane;
    }));
    EXPECT_TRUE(zapisOdRazu);
    EXPECT_EQ(zapisy, 1);
    EXPECT_FALSE(inneOdRazu);
    EXPECT_EQ(inneWTrakcie, 0);
    ASSERT_TRUE(test::DoczekajSie([&] { return inneWykonane > 0; }));
    EXPECT_EQ(inneWykonane, 1);
}

// A command whose control was turned off (or went away) while it waited for
// its turn does not run; one whose turn finds the link lost sends nothing and
// says so once, with the reading's reason.
TEST_F(OdczytCykliczny, PolecenieBezSwojejKolejkiNicNieWysyla)
{
    QWidget przycisk;
    int wykonane = 0;
    QTimer::singleShot(0, [&] { link::UruchomPolecenie(&przycisk, [&] { ++wykonane; }); });
    {
        link::TikPomiaru tik;
        Odczyt(kModul);
        przycisk.setEnabled(false);
        tik.Zakoncz();
    }
    ASSERT_TRUE(test::DoczekajSie([&] { return !link::PolecenieCzeka(); }));
    test::Pompuj(5);
    EXPECT_EQ(wykonane, 0);

    przycisk.setEnabled(true);
    const link::PomiarCykliczny pomiar([] {});
    Wylacz();
    QTimer::singleShot(0, [&] { link::UruchomPolecenie(&przycisk, [&] { ++wykonane; }); });
    {
        link::TikPomiaru tik;
        Odczyt(kModul);
        EXPECT_TRUE(tik.Zakoncz());
    }
    ASSERT_TRUE(test::DoczekajSie([&] { return komunikaty.komunikaty.size() >= 2; }));
    EXPECT_EQ(wykonane, 0);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtLink_011"));
    EXPECT_EQ(komunikaty.komunikaty[1].tytul, core::Tekst("TxtLink_020"));
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.startsWith(core::Tekst("TxtLink_019")));
}

} // namespace
