#include "core/state.h"
#include "link/orders.h"
#include "lacze_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

using namespace vx;
using link::PortTestowy;
using link::stan;
using Reakcja = link::PortTestowy::Reakcja;
using test::Bajty;
using test::Kolejne;
using test::Pompuj;

namespace {
constexpr int B = link::kBrakParametru;
}

class Transport : public test::TestLacza {};

// --- address ---------------------------------------------------------------

TEST_F(Transport, AdresWymuszonyAlboPierwszyZaznaczonySlot)
{
    struct Przypadek {
        int wymuszony;
        QSet<int> zaznaczone;
        int adres;
        bool bezposredni;
    };
    const Przypadek przypadki[] = {
        {255, {}, 255, false},
        {255, {5, 3}, 3, false},
        {255, {1, 2}, 255, false}, // slots 1 and 2 have no button
        {255, {2, 16}, 16, true},
        {255, {4, 0}, 0, true},
        {7, {3}, 7, false},
        {16, {}, 16, true},
        {0, {9}, 0, true},
    };
    for (const auto& p : przypadki) {
        stan.gWymuszonyAdres = static_cast<quint8>(p.wymuszony);
        okno.zaznaczone = p.zaznaczone;
        EXPECT_EQ(link::AdresModulu(), p.adres) << p.wymuszony;
        EXPECT_EQ(link::AdresBezposredni(), p.bezposredni) << p.wymuszony;
    }
}

TEST_F(Transport, RozkazDoModuluBezZaznaczonegoSlotuOdrzucony)
{
    EXPECT_FALSE(link::WyslijRozkaz(link::AdresModulu(), 17, 3, 0, 0, 0, 0, 0));
    EXPECT_TRUE(port.zapisy.isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Zly adres rozkazu"));

    stan.gWymuszonyAdres = 7;
    okno.zaznaczone = {3};
    EXPECT_TRUE(link::WyslijRozkaz(link::AdresModulu(), 17, 3, 0, 0, 0, 0, 0));
    ASSERT_EQ(port.zapisy.size(), 1);
    EXPECT_EQ(port.zapisy[0].dane.at(1), 7);
}

// --- frames ----------------------------------------------------------------

TEST_F(Transport, RamkiBezposrednieIPrzezCPU)
{
    struct Przypadek {
        const char* opis;
        int adres, kod, p1, p2, p3, p4, p5, p6;
        QByteArray ramka;
    };
    const Przypadek przypadki[] = {
        {"direct, P4 only", 16, 17, 8, 1, 0, 0, B, B, Bajty({17, 8, 1, 0, 0})},
        {"direct, P4 to P6", 16, 19, 0, 3, 1, 2, 3, 4, Bajty({19, 0, 3, 1, 2, 3, 4})},
        {"CPU memory read", 0, 3, 18, 1, 0x3E, 2, B, B, Bajty({3, 18, 1, 0x3E, 2})},
        {"CPU identification", 0, 9, 0, 0, 0, 0, 0, 0, Bajty({9, 0, 0, 0, 0, 0, 0})},
        {"no optional byte", 0, 9, 1, 2, 3, B, B, B, Bajty({9, 1, 2, 3})},
        {"first missing ends the list", 0, 9, 1, 2, 3, 4, B, 6, Bajty({9, 1, 2, 3, 4})},
        {"code 5 at 16 is ordinary", 16, 5, 1, 0, 0x80, 0, 0, 0, Bajty({5, 1, 0, 0x80, 0, 0, 0})},
        {"code 6 at 16 is ordinary", 16, 6, 2, 0x9C, 0x7F, 0, 0, 0, Bajty({6, 2, 0x9C, 0x7F, 0, 0, 0})},
        {"through the CPU", 3, 17, 8, 1, 0, 0, 0, 0, Bajty({0x0A, 3, 17, 8, 1, 0, 0, 0, 0})},
        {"whole cell to 5", 5, 19, 0, 3, 1, 2, 3, 4, Bajty({0x0A, 5, 19, 0, 3, 1, 2, 3, 4})},
        {"highest module address", 15, 9, 0, 0, 0, 0, 0, 0, Bajty({0x0A, 15, 9, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& p : przypadki) {
        port.zapisy.clear();
        EXPECT_TRUE(link::WyslijRozkaz(p.adres, p.kod, p.p1, p.p2, p.p3, p.p4, p.p5, p.p6)) << p.opis;
        ASSERT_EQ(port.zapisy.size(), 1) << p.opis;
        EXPECT_EQ(port.zapisy[0].dane, p.ramka) << p.opis;
        EXPECT_EQ(stan.gRamkaTX, p.ramka) << p.opis;
        EXPECT_EQ(stan.gRozkazDoModulu, p.adres >= 1 && p.adres <= 15) << p.opis;
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Transport, ZapisBlokuCPUWysylaPierwsze16Znakow)
{
    struct Przypadek {
        QString tekst;
        QByteArray dane;
    };
    const Przypadek przypadki[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QByteArray("ABCDEFGHIJKLMNOP")},
        {QStringLiteral("Lignite 16 chars"), QByteArray("Lignite 16 chars")},
        {QStringLiteral("Węgiel brunatny  "), QByteArray("W?giel brunatny ")},
    };
    for (const auto& p : przypadki) {
        port.zapisy.clear();
        EXPECT_TRUE(link::WyslijRozkaz(0, 5, 21, 0x40, 0x01, p.tekst));
        ASSERT_EQ(port.zapisy.size(), 1);
        EXPECT_EQ(port.zapisy[0].dane, Bajty({5, 21, 0x40, 0x01}) + p.dane);
        EXPECT_EQ(port.zapisy[0].dane.size(), 20);
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Every refusal writes nothing, discards pending input and drops the kept
// frame, so the wait that follows never resends an earlier order.
TEST_F(Transport, OdmowyNicNieZapisujaIPorzucajaZachowanaRamke)
{
    struct Przypadek {
        const char* opis;
        std::function<bool()> wyslij;
        QString tekst;
        QString tytul;
    };
    const QString program = link::kTytulProgramu;
    const Przypadek przypadki[] = {
        {"CPU order 6", [] { return link::WyslijRozkaz(0, 6, 0, 0, 0, 0); },
         QStringLiteral("Rozkaz nie obslugiwany."), program},
        {"block write, 15 characters", [] { return link::WyslijRozkaz(0, 5, 21, 0, 0, QStringLiteral("123456789012345")); },
         QStringLiteral("Zbyt krotki rozkaz &H5."), program},
        {"block write, no text", [] { return link::WyslijRozkaz(0, 5, 21, 0, 0, 65); },
         QStringLiteral("Zbyt krotki rozkaz &H5."), program},
        {"text to a module", [] { return link::WyslijRozkaz(16, 5, 21, 0, 0, QStringLiteral("ABCDEFGHIJKLMNOPQ")); },
         QStringLiteral("Rozkaz nie obslugiwany."), program},
        {"module order, P4 only", [] { return link::WyslijRozkaz(3, 17, 8, 1, 0, 0); },
         QStringLiteral("Error! Faulty order length (Module)."), QStringLiteral("Order send")},
        {"module order, P4 and P5", [] { return link::WyslijRozkaz(3, 17, 8, 1, 0, 0, 0); },
         QStringLiteral("Error! Faulty order length (Module)."), QStringLiteral("Order send")},
        {"address 17", [] { return link::WyslijRozkaz(17, 9, 0, 0, 0, 0, 0, 0); },
         QStringLiteral("Zly adres rozkazu"), program},
        {"address 255", [] { return link::WyslijRozkaz(255, 9, 0, 0, 0, 0, 0, 0); },
         QStringLiteral("Zly adres rozkazu"), program},
    };
    core::stan.gZajety = true;
    for (const auto& p : przypadki) {
        // An earlier exchange that left its frame kept, then stale input.
        port.dodaj(Reakcja::Od(Kolejne(1, 9)));
        ASSERT_TRUE(link::WyslijRozkaz(3, 19, 0, 3, 1, 2, 3, 4));
        ASSERT_EQ(link::OdbierzOdpowiedz(9).size(), 9);
        port.wstrzyknij(Bajty({0x55}));
        Pompuj(2);
        port.zapisy.clear();
        komunikaty.komunikaty.clear();

        EXPECT_FALSE(p.wyslij()) << p.opis;
        EXPECT_TRUE(port.zapisy.isEmpty()) << p.opis;
        EXPECT_EQ(port.oczekujace(), 0) << p.opis;
        EXPECT_TRUE(stan.gWejscie.isEmpty()) << p.opis;
        EXPECT_TRUE(stan.gRamkaTX.isEmpty()) << p.opis;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.opis;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, p.tekst) << p.opis;
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, p.tytul) << p.opis;
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna) << p.opis;

        // The caller's wait: busy, yet nothing is resent.
        EXPECT_TRUE(link::OdbierzOdpowiedz(9, QString(), true).isEmpty()) << p.opis;
        EXPECT_TRUE(port.zapisy.isEmpty()) << p.opis;
        EXPECT_TRUE(stan.gOffLine) << p.opis;
    }
}

TEST_F(Transport, PortKtoregoNieDaSieOtworzyc)
{
    core::stan.gZajety = true;
    port.dodaj(Reakcja::Od(Kolejne(1, 9)));
    ASSERT_TRUE(link::WyslijRozkaz(3, 9, 0, 0, 0, 0, 0, 0));
    ASSERT_FALSE(link::OdbierzOdpowiedz(9).isEmpty());
    port.zamknij();
    port.otwieralny = false;
    port.zapisy.clear();

    EXPECT_FALSE(link::WyslijRozkaz(3, 17, 8, 1, 0, 0, 0, 0));
    EXPECT_TRUE(stan.gOffLine);
    EXPECT_TRUE(stan.gRamkaTX.isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_128")));
    // A device path names the port by itself, without "Port COM" before it.
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("/dev/ttyTEST0"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    EXPECT_FALSE(komunikaty.komunikaty[0].tekst.isEmpty());

    // The wait ends in the time-out path with nothing resent.
    EXPECT_TRUE(link::OdbierzOdpowiedz(9, QStringLiteral("x"), true).isEmpty());
    EXPECT_TRUE(port.zapisy.isEmpty());
    EXPECT_TRUE(stan.gOffLine);

    // Not silent either: the port's box was the one message of the failure,
    // and a quiet scope counts no time-out beside it.
    EXPECT_FALSE(link::WyslijRozkaz(3, 17, 8, 1, 0, 0, 0, 0));
    komunikaty.komunikaty.clear();
    EXPECT_TRUE(link::OdbierzOdpowiedz(9, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    {
        link::CichaPraca cicha;
        EXPECT_FALSE(link::WymianaRozkazu(3, 17, {8, 1, 0, 0, 0, 0}, 9));
        EXPECT_EQ(cicha.bledy().nieotwarty, 1);
        EXPECT_EQ(cicha.bledy().brakOdpowiedzi, 0);
    }

    // A settings text that cannot be read leaves the port closed as well.
    port.otwieralny = true;
    link::OtworzPort(QStringLiteral("38400;N;8;1"));
    EXPECT_FALSE(port.jestOtwarty());
    link::OtworzPort(QStringLiteral("19200,N,8,1"));
    ASSERT_TRUE(port.jestOtwarty());
    EXPECT_EQ(port.ustawienia.predkosc, 19200);
    EXPECT_EQ(port.nazwa, QStringLiteral("/dev/ttyTEST0"));
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("19200,N,8,1"));
}

// --- the reply --------------------------------------------------------------

TEST_F(Transport, PodzialOdpowiedzi)
{
    struct Przypadek {
        const char* opis;
        int adres;
        int kod;
        int n;
        QByteArray odpowiedz;
        QByteArray odp; // expected gOdp(0..7)
        int beepy;
        bool komunikatLiczby;
    };
    const QByteArray ff(1, '\xFF');
    const Przypadek przypadki[] = {
        {"direct 7", 16, 17, 7, Kolejne(1, 7), Kolejne(1, 7) + ff, 0, false},
        {"through the CPU 9", 3, 17, 9, Kolejne(1, 9), Kolejne(3, 7) + ff, 0, false},
        {"9 stated at address 16", 16, 17, 9, Kolejne(1, 9), Kolejne(3, 7) + ff, 0, false},
        {"one byte", 0, 0, 1, Bajty({0x5A}), Bajty({0x5A}) + QByteArray(7, '\xFF'), 1, false},
        {"16-byte memory block", 0, 3, 16, Kolejne(0x20, 16), Kolejne(0x20, 8), 0, false},
        // More than one answer's bytes: taken whole and said, but nothing of
        // them is a value: the reply bytes stay 255.
        {"ten for nine", 3, 17, 9, Kolejne(1, 10), QByteArray(8, '\xFF'), 0, true},
    };
    stan.gSledzenie = true;
    for (const auto& p : przypadki) {
        komunikaty.komunikaty.clear();
        sledzenie.odebrane.clear();
        okno.beepy = 0;
        port.dodaj(Reakcja::Od(p.odpowiedz));
        const bool cpu = p.adres == 0; // CPU orders 0 and 3 carry P1 to P4
        ASSERT_TRUE(link::WyslijRozkaz(p.adres, p.kod, 0, 0, 0, 0, cpu ? B : 0, cpu ? B : 0)) << p.opis;
        const QByteArray wynik = link::OdbierzOdpowiedz(p.n);

        EXPECT_EQ(wynik, p.odpowiedz) << p.opis;
        EXPECT_EQ(stan.gWejscie, p.odpowiedz) << p.opis;
        EXPECT_FALSE(stan.gOffLine) << p.opis;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stan.gOdp.data()), 8), p.odp) << p.opis;
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(stan.gBuforRX[i], i < p.n && !p.komunikatLiczby ? static_cast<quint8>(p.odpowiedz[i]) : 255)
                << p.opis << " " << i;
        EXPECT_EQ(stan.odpowiedzMetna, p.komunikatLiczby) << p.opis;
        EXPECT_EQ(okno.beepy, p.beepy) << p.opis;
        ASSERT_EQ(sledzenie.odebrane.size(), 1) << p.opis;
        EXPECT_EQ(sledzenie.odebrane[0].first, p.odpowiedz.size()) << p.opis;
        EXPECT_EQ(sledzenie.odebrane[0].second, p.odpowiedz.left(p.n)) << p.opis;
        if (p.komunikatLiczby) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.opis;
            EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("COM Error - InBufferCount"));
            EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("Transmission failed"));
            EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << p.opis;
        }
    }
}

TEST_F(Transport, OdpowiedzPoOpoznieniuIWKawalkach)
{
    UzyjTikow(10, 1); // direct limit: 5 ticks = 50 ms
    struct Przypadek {
        const char* opis;
        Reakcja reakcja;
        bool odebrano;
        int beepy;
    };
    const Przypadek przypadki[] = {
        {"after a delay", Reakcja::Po(15, Kolejne(1, 7)), true, 0},
        {"in pieces", Reakcja::WKawalkach({{0, Kolejne(1, 3)}, {10, Kolejne(4, 2)}, {20, Kolejne(6, 2)}}), true, 0},
        {"a lone byte first", Reakcja::WKawalkach({{0, Kolejne(1, 1)}, {15, Kolejne(2, 6)}}), true, 1},
        // Short of the stated count: never taken.
        {"one byte short", Reakcja::Od(Kolejne(1, 6)), false, 0},
    };
    for (const auto& p : przypadki) {
        okno.beepy = 0;
        port.dodaj(p.reakcja);
        ASSERT_TRUE(link::WyslijRozkaz(16, 17, 0, 0, 0, 0, 0, 0));
        const QByteArray wynik = link::OdbierzOdpowiedz(7, QString(), true);
        EXPECT_EQ(wynik, p.odebrano ? Kolejne(1, 7) : QByteArray()) << p.opis;
        EXPECT_EQ(stan.gOffLine, !p.odebrano) << p.opis;
        EXPECT_EQ(okno.beepy, p.beepy) << p.opis;
        if (!p.odebrano) {
            EXPECT_TRUE(OdpWszystkie255()) << p.opis;
        }
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Transport, DlugoscPonad128)
{
    ASSERT_TRUE(link::WyslijRozkaz(0, 1, 0, 0, 0, 0));
    port.wstrzyknij(Bajty({1, 2, 3}));
    Pompuj(2);
    EXPECT_TRUE(link::OdbierzOdpowiedz(129).isEmpty());
    EXPECT_TRUE(stan.gOffLine);
    EXPECT_TRUE(OdpWszystkie255());
    EXPECT_TRUE(port.jestOtwarty());
    EXPECT_EQ(port.oczekujace(), 3); // nothing read
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("Dev: buffor odpowiedzi ma pojemnosc do 128 znakow!"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    EXPECT_EQ(okno.odswiezenia, 0);
}

TEST_F(Transport, WysylkaOdrzucaStareBajtyWejscia)
{
    ASSERT_TRUE(link::WyslijRozkaz(16, 2, 0, 0, 0, 0, 0, 0));
    port.wstrzyknij(Bajty({0xEE, 0xEE}));
    Pompuj(2);
    ASSERT_EQ(port.oczekujace(), 2);
    port.dodaj(Reakcja::Od(Kolejne(1, 7)));
    ASSERT_TRUE(link::WyslijRozkaz(16, 2, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(port.oczekujace(), 0);
    EXPECT_EQ(link::OdbierzOdpowiedz(7), Kolejne(1, 7));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

namespace {
// A peer faster than any line: its reply is waiting as soon as the write
// returns, as a pseudo-terminal peer can manage.
class PortNatychmiastowy : public link::Port {
public:
    bool otworz(const QString&, const link::UstawieniaPortu&) override { return m_otwarty = true; }
    void zamknij() override { m_otwarty = false; }
    bool jestOtwarty() const override { return m_otwarty; }
    qint64 oczekujace() override { return m_wejscie.size(); }
    QByteArray czytajWszystko() override { return std::exchange(m_wejscie, {}); }
    void odrzucWejscie() override { m_wejscie.clear(); }
    bool zapisz(const QByteArray&) override
    {
        m_wejscie += odpowiedz;
        return true;
    }
    QByteArray odpowiedz;

private:
    bool m_otwarty = false;
    QByteArray m_wejscie;
};
} // namespace

TEST_F(Transport, OdpowiedzNatychmiastowaNieJestOdrzucana)
{
    PortNatychmiastowy szybki;
    szybki.odpowiedz = Kolejne(1, 9);
    link::Lacze l(&szybki, &okno, 2, 1);
    l.OtworzPort();
    szybki.odrzucWejscie();
    ASSERT_TRUE(l.WyslijRozkaz(3, 17, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(l.OdbierzOdpowiedz(9, QString(), true), Kolejne(1, 9));
    EXPECT_FALSE(stan.gOffLine);
}

// A port closed with an answer owed (a board window reopens it before it
// reads cells) may have dropped a piece of that answer unseen: the answer is
// "touched" and its known bytes prove nothing any more.
TEST_F(Transport, ZamknieciePortuDotykaDlugow)
{
    link::Lacze l(&port, &okno, 2, 1);
    l.OtworzPort();
    ASSERT_TRUE(l.WyslijRozkaz(3, 17, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(l.sedzia().dlugi().size(), 1);
    EXPECT_FALSE(l.sedzia().dlugi()[0].dotkniety);
    l.OtworzPort();
    ASSERT_EQ(l.sedzia().dlugi().size(), 1);
    EXPECT_TRUE(l.sedzia().dlugi()[0].dotkniety);
}

// --- time-out and resend -----------------------------------------------------

// The reply limits, read at the resend (the end of the first pass) and at the
// time-out message (the end of the last pass).
TEST_F(Transport, LimityTikowIPojedynczePonowienie)
{
    struct Przypadek {
        const char* opis;
        int adres;
        double predkosc;
        bool zajety;
        QList<int> tikiZapisow; // reply ticks at each write
        int tikiKomunikatu;
    };
    const Przypadek przypadki[] = {
        {"CPU 38400 busy", 3, 38400, true, {0, 3}, 5},
        {"CPU 19200 busy", 3, 19200, true, {0, 4}, 10},
        {"direct 38400 busy", 16, 38400, true, {0, 5}, 5},
        {"direct 19200 busy", 16, 19200, true, {0, 10}, 10},
        {"CPU 38400 not busy", 3, 38400, false, {0}, 3},
        {"direct 19200 not busy", 0, 19200, false, {0}, 10},
    };
    QList<int> tikiZapisow;
    port.ustawResponder([&](const QByteArray&, int) {
        tikiZapisow.append(stan.gTikiOdpowiedzi);
        return QByteArray();
    });
    for (const auto& p : przypadki) {
        link::Resetuj();
        core::stan.gPredkosc = p.predkosc;
        core::stan.gZajety = p.zajety;
        tikiZapisow.clear();
        port.zapisy.clear();
        komunikaty.komunikaty.clear();
        komunikaty.tiki.clear();
        okno.odswiezenia = 0;
        sledzenie.nadane.clear();
        sledzenie.odebrane.clear();
        stan.gSledzenie = true;

        ASSERT_TRUE(link::WyslijRozkaz(p.adres, 9, 0, 0, 0, 0, 0, 0)) << p.opis;
        const QByteArray ramka = port.zapisy.value(0).dane;
        EXPECT_TRUE(link::OdbierzOdpowiedz(p.adres == 3 ? 9 : 7, QStringLiteral("probe")).isEmpty()) << p.opis;

        EXPECT_EQ(tikiZapisow, p.tikiZapisow) << p.opis;
        for (const auto& z : port.zapisy)
            EXPECT_EQ(z.dane, ramka) << p.opis;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.opis;
        EXPECT_EQ(komunikaty.tiki.value(0), p.tikiKomunikatu) << p.opis;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_130")) + QStringLiteral("\nprobe"));
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_131")));
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Wykrzyknik);
        EXPECT_FALSE(port.jestOtwarty()) << p.opis;
        EXPECT_TRUE(stan.gOffLine) << p.opis;
        EXPECT_EQ(stan.gTikiOdpowiedzi, 0) << p.opis;
        EXPECT_EQ(okno.odswiezenia, 1) << p.opis;
        EXPECT_TRUE(OdpWszystkie255()) << p.opis;
        EXPECT_EQ(sledzenie.nadane.size(), 1) << p.opis; // the resend is not traced
        EXPECT_TRUE(sledzenie.odebrane.isEmpty()) << p.opis;
        EXPECT_TRUE(core::stan.gZajety == p.zajety) << p.opis; // the wait leaves the flag alone
    }
}

TEST_F(Transport, CichaCzekaniePrzyMilczacymModule)
{
    core::stan.gZajety = true;
    ASSERT_TRUE(link::WyslijRozkaz(3, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(link::OdbierzOdpowiedz(9, QStringLiteral("probe"), true).isEmpty());
    EXPECT_EQ(port.zapisy.size(), 2);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_FALSE(port.jestOtwarty());
    EXPECT_TRUE(stan.gOffLine);
    EXPECT_EQ(okno.odswiezenia, 1);

    // The next send opens the port again and a reply puts the link online.
    port.dodaj(Reakcja::Od(Kolejne(1, 9)));
    ASSERT_TRUE(link::WyslijRozkaz(3, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(port.liczbaOtwarc, 2);
    EXPECT_EQ(link::OdbierzOdpowiedz(9), Kolejne(1, 9));
    EXPECT_FALSE(stan.gOffLine);
}

TEST_F(Transport, OdpowiedzNaPonowienie)
{
    UzyjTikow(20, 1); // through the CPU: 60 ms, then 100 ms after the resend
    struct Przypadek {
        const char* opis;
        QList<Reakcja> skrypt;
        QByteArray wynik;
        bool komunikatLiczby;
        bool metna; // nothing of it is taken: gOdp stays 255
    };
    const QByteArray glowa = Kolejne(1, 4);
    const QByteArray ogon = Kolejne(5, 5);
    const Przypadek przypadki[] = {
        {"answer to the resend only", {Reakcja::Cisza(), Reakcja::Od(Kolejne(1, 9))}, Kolejne(1, 9), false, false},
        {"late first answer taken in the second pass", {Reakcja::Po(90, Kolejne(1, 9)), Reakcja::Cisza()},
         Kolejne(1, 9), false, false},
        // The pending input is not discarded at the resend: a first answer's
        // head joined with anything but its own tail is no answer alone.
        {"partial first answer", {Reakcja::Od(glowa), Reakcja::Od(Kolejne(0x11, 9))}, glowa + Kolejne(0x11, 9), true,
         true},
        {"partial first answer, second answer in pieces",
         {Reakcja::Od(glowa), Reakcja::WKawalkach({{0, Kolejne(0x21, 5)}, {5, Kolejne(0x26, 4)}})},
         glowa + Kolejne(0x21, 9), true, true},
        {"first answer's tail after the resend's answer",
         {Reakcja::WKawalkach({{0, glowa}, {75, ogon}}), Reakcja::Od(Kolejne(1, 9))}, glowa + Kolejne(1, 9) + ogon,
         true, true},
        // Completed by its tail before the resend's answer: the two might as
        // well have been interleaved, so nothing of them is a value.
        {"first answer completed before the resend's",
         {Reakcja::WKawalkach({{0, glowa}, {65, ogon}}), Reakcja::Po(20, Kolejne(1, 9))}, Kolejne(1, 9) + Kolejne(1, 9),
         true, true},
    };
    core::stan.gZajety = true;
    for (const auto& p : przypadki) {
        port.zapisy.clear();
        komunikaty.komunikaty.clear();
        for (const auto& r : p.skrypt)
            port.dodaj(r);
        ASSERT_TRUE(link::WyslijRozkaz(4, 17, 3, 0, 0, 0, 0, 0));
        EXPECT_EQ(link::OdbierzOdpowiedz(9), p.wynik) << p.opis;
        EXPECT_FALSE(stan.gOffLine) << p.opis;
        ASSERT_EQ(port.zapisy.size(), 2) << p.opis;
        EXPECT_EQ(port.zapisy[1].dane, port.zapisy[0].dane) << p.opis;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stan.gOdp.data()), 7),
                  p.metna ? QByteArray(7, char(0xFF)) : p.wynik.mid(2, 7))
            << p.opis;
        EXPECT_EQ(komunikaty.komunikaty.size(), p.komunikatLiczby ? 1 : 0) << p.opis;
        EXPECT_EQ(stan.odpowiedzMetna, p.metna) << p.opis;
        // Each case on a line of its own: nothing of this one arrives in the next.
        port.NowaLinia();
        link::BiezaceLacze().ZapomnijDlugi();
    }
}

TEST_F(Transport, OdpowiedzTylkoPrzy19200)
{
    port.dodaj(Reakcja::Od(Kolejne(1, 7)).tylkoPrzy(19200));
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(link::OdbierzOdpowiedz(7, QString(), true).isEmpty());
    EXPECT_TRUE(stan.gOffLine);

    link::OtworzPort(QStringLiteral("19200, N, 8, 1"));
    core::stan.gPredkosc = 19200;
    port.dodaj(Reakcja::Od(Kolejne(1, 7)).tylkoPrzy(19200));
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(link::OdbierzOdpowiedz(7), Kolejne(1, 7));
    EXPECT_FALSE(stan.gOffLine);

    ASSERT_EQ(port.zapisy.size(), 2);
    EXPECT_EQ(port.zapisy[0].ustawienia.predkosc, 38400);
    EXPECT_EQ(port.zapisy[1].ustawienia.predkosc, 19200);
}

TEST_F(Transport, SpoznioneBajtyPoCzasieOczekiwaniaPrzepadaja)
{
    port.dodaj(Reakcja::Po(60, Bajty({0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3})));
    ASSERT_TRUE(link::WyslijRozkaz(16, 17, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(link::OdbierzOdpowiedz(7, QString(), true).isEmpty());
    EXPECT_FALSE(port.jestOtwarty());
    Pompuj(80);

    port.dodaj(Reakcja::Od(Kolejne(1, 7)));
    ASSERT_TRUE(link::WyslijRozkaz(16, 17, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(link::OdbierzOdpowiedz(7), Kolejne(1, 7));
    EXPECT_EQ(stan.gWejscie, Kolejne(1, 7));
    EXPECT_FALSE(stan.gOffLine);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// The program stalls (the machine busy, the process not scheduled) right
// after it looked at the port and before it reads the time: by the clock the
// reply's limit is over, or even its answer's life, but the reply came
// meanwhile and waits unread, as a reply in the serial driver's buffer does
// until the event loop runs. That is no time-out: no resend, no box, the
// port stays open, and the reply is its frame's own.
namespace {
class ZegarZPrzestojem : public link::ZegarPetli {
public:
    using ZegarPetli::ZegarPetli;
    qint64 teraz() override { return ZegarPetli::teraz() + skok; }
    qint64 skok = 0;
};

// The stall comes at the first look at the port after a write; `spiMs`
// makes part of it real, so the reply is all due when the program wakes.
class PortZPrzestojem : public PortTestowy {
public:
    qint64 oczekujace() override
    {
        if (zegar && przestojUs > 0) {
            zegar->skok += std::exchange(przestojUs, 0);
            QThread::msleep(std::exchange(spiMs, 0));
        }
        return PortTestowy::oczekujace();
    }
    ZegarZPrzestojem* zegar = nullptr;
    qint64 przestojUs = 0;
    unsigned long spiMs = 0;
};
} // namespace

TEST_F(Transport, PrzestojProgramuPoLimicieNieJestBrakiemOdpowiedzi)
{
    PortZPrzestojem port;
    ZegarZPrzestojem zegar(&port);
    port.zegar = &zegar;
    link::Lacze lacze(&port, &okno, 2, 1, &zegar);
    link::UstawLacze(&lacze);
    struct Przypadek {
        qint64 przestojUs;
        unsigned long spiMs;
        // The port then hands over the reply that came meanwhile one byte per
        // look (the byte line does; a real driver gives it at once): the looks
        // after the limit that still bring bytes are no time-out.
        bool bajtami;
    };
    // Past the 10 ms limit; past the answer's 60 ms life too.
    const Przypadek przypadki[] = {{40'000, 0, false}, {1'000'000, 0, false}, {40'000, 5, true}};
    for (const Przypadek& p : przypadki) {
        port.ustawLinieBajtowa(p.bajtami ? 0.001 : 0);
        for (const bool zajety : {false, true}) {
            SCOPED_TRACE(std::to_string(p.przestojUs) + (p.bajtami ? " us, byte per look" : " us")
                         + (zajety ? ", busy" : ", idle"));
            core::stan.gZajety = zajety;
            port.zapisy.clear();
            lacze.ZapomnijDlugi();
            port.ustawResponder([&port, p](const QByteArray&, int) {
                port.przestojUs = p.przestojUs;
                port.spiMs = p.spiMs;
                return Kolejne(1, 7);
            });
            ASSERT_TRUE(link::WyslijRozkaz(16, 17, 0, 0, 0, 0, 0, 0));
            EXPECT_EQ(link::OdbierzOdpowiedz(7), Kolejne(1, 7));
            EXPECT_TRUE(stan.odpowiedzPewna);
            EXPECT_EQ(port.zapisy.size(), 1);
            EXPECT_TRUE(port.jestOtwarty());
            EXPECT_FALSE(stan.gOffLine);
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << komunikaty.tekstyKomunikatow().join(u'|').toStdString();
        }
    }
    core::stan.gZajety = false;
    link::UstawLacze(this->lacze.get());
}

// --- waits that overlap -------------------------------------------------------

// A handler run during a wait tries an exchange of its own: it is refused
// without writing, and the outer wait ends as it would have: with its reply,
// or with its own resend and time-out, never hanging.
TEST_F(Transport, ZagniezdzonaWymianaOdrzuconaZewnetrznaKonczySieNormalnie)
{
    UzyjTikow(10, 1); // direct limit 50 ms
    struct Przypadek {
        const char* opis;
        Reakcja reakcja;
        QByteArray wynik;
        int zapisy;
    };
    const Przypadek przypadki[] = {
        {"outer answered", Reakcja::Po(30, Kolejne(1, 7)), Kolejne(1, 7), 1},
        {"outer silent", Reakcja::Cisza(), QByteArray(), 2},
    };
    core::stan.gZajety = true;
    for (const auto& p : przypadki) {
        port.zapisy.clear();
        komunikaty.komunikaty.clear();
        komunikaty.tiki.clear();
        port.dodaj(p.reakcja);
        ASSERT_TRUE(link::WyslijRozkaz(16, 1, 0, 0, 0, 0, 0, 0));

        bool wyslanoWewnatrz = true;
        QByteArray odebranoWewnatrz = "x";
        bool odp255Wewnatrz = false;
        QTimer::singleShot(5, [&] {
            wyslanoWewnatrz = link::WyslijRozkaz(16, 2, 0, 0, 0, 0, 0, 0);
            odebranoWewnatrz = link::OdbierzOdpowiedz(7);
            odp255Wewnatrz = OdpWszystkie255();
        });
        bool straznik = false;
        QTimer straz;
        straz.setSingleShot(true);
        QObject::connect(&straz, &QTimer::timeout, [&] {
            straznik = true;
            lacze->PodniesOffLine();
        });
        straz.start(3000);
        const QByteArray wynik = link::OdbierzOdpowiedz(7, QStringLiteral("outer"));
        straz.stop();

        EXPECT_FALSE(straznik) << p.opis;
        EXPECT_FALSE(wyslanoWewnatrz) << p.opis;
        EXPECT_TRUE(odebranoWewnatrz.isEmpty()) << p.opis;
        EXPECT_TRUE(odp255Wewnatrz) << p.opis;
        // Only the outer frame, resent unchanged when the line stays silent.
        ASSERT_EQ(port.zapisy.size(), p.zapisy) << p.opis;
        EXPECT_EQ(port.zapisy.last().dane, Bajty({1, 0, 0, 0, 0, 0, 0})) << p.opis;
        EXPECT_EQ(wynik, p.wynik) << p.opis;
        EXPECT_EQ(stan.gOffLine, p.wynik.isEmpty()) << p.opis;
        if (p.wynik.isEmpty()) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << p.opis;
            EXPECT_EQ(komunikaty.tiki.value(0), 5) << p.opis; // its own limit, its own ticks
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << p.opis;
        }
    }
}

TEST_F(Transport, OffLineZInnegoZdarzeniaKonczyCzekanie)
{
    UzyjTikow(50, 1);
    ASSERT_TRUE(link::WyslijRozkaz(16, 1, 0, 0, 0, 0, 0, 0));
    QTimer::singleShot(5, [&] { lacze->PodniesOffLine(); });
    QElapsedTimer czas;
    czas.start();
    EXPECT_TRUE(link::OdbierzOdpowiedz(7).isEmpty());
    EXPECT_LT(czas.elapsed(), 250); // the limit would be 5 x 50 ms
    EXPECT_TRUE(stan.gOffLine);
    EXPECT_TRUE(port.jestOtwarty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(okno.odswiezenia, 0);
}

// --- the delay ---------------------------------------------------------------

TEST_F(Transport, CzekajPozwalaDzialacInterfejsowi)
{
    UzyjTikow(2, 5);
    int zdarzenia = 0;
    QTimer::singleShot(0, [&] { ++zdarzenia; });
    QElapsedTimer czas;
    czas.start();
    link::Czekaj(2);
    EXPECT_GE(czas.elapsed(), 9);
    EXPECT_EQ(stan.gTikiCzekania, 2);
    EXPECT_EQ(zdarzenia, 1);

    // Events are processed at least once, also for no ticks.
    QTimer::singleShot(0, [&] { ++zdarzenia; });
    link::Czekaj(0);
    EXPECT_EQ(zdarzenia, 2);

    // A delay inside a delay ends, and so does the outer one.
    bool wewnetrznaSkonczona = false;
    QTimer::singleShot(3, [&] {
        link::Czekaj(3);
        wewnetrznaSkonczona = true;
    });
    link::Czekaj(4);
    EXPECT_TRUE(wewnetrznaSkonczona);
}

TEST_F(Transport, CzekajPonadLimitJestPrzyciety)
{
    UzyjTikow(2, 1);
    QElapsedTimer czas;
    czas.start();
    link::Czekaj(5000);
    EXPECT_EQ(stan.gTikiCzekania, link::kMaksTikow);
    EXPECT_LT(czas.elapsed(), 4000);
}

TEST_F(Transport, SledzenieWylaczoneNicNiePrzekazuje)
{
    port.dodaj(Reakcja::Od(Kolejne(1, 9)));
    ASSERT_TRUE(link::WyslijRozkaz(3, 17, 8, 1, 0, 0, 0, 0));
    ASSERT_FALSE(link::OdbierzOdpowiedz(9).isEmpty());
    EXPECT_TRUE(sledzenie.nadane.isEmpty());
    EXPECT_TRUE(sledzenie.odebrane.isEmpty());

    stan.gSledzenie = true;
    port.dodaj(Reakcja::Od(Kolejne(1, 9)));
    ASSERT_TRUE(link::WyslijRozkaz(3, 17, 8, 1, 0, 0, 0, 0));
    ASSERT_FALSE(link::OdbierzOdpowiedz(9).isEmpty());
    ASSERT_EQ(sledzenie.nadane.size(), 1);
    EXPECT_EQ(sledzenie.nadane[0], Bajty({0x0A, 3, 17, 8, 1, 0, 0, 0, 0}));
    ASSERT_EQ(sledzenie.odebrane.size(), 1);
    EXPECT_EQ(sledzenie.odebrane[0].first, 9);
}

// Closing the program while an exchange waits: once the application quits no
// tick or byte wakes a local event loop again, so the waits must end by
// themselves instead of spinning for ever. Run in a child process, since the
// quit cannot be undone in this one.
TEST_F(Transport, WyjscieZProgramuKonczyOczekiwania)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(10); // a hang ends the child by a signal, which fails the test
            // As in the program: the exchange runs inside the application's loop.
            QTimer::singleShot(0, [] {
                core::stan.gZajety = true;
                if (!link::WyslijRozkaz(3, 17, 0, 0, 0, 0, 0, 0))
                    std::_Exit(2);
                QTimer::singleShot(5, [] { QCoreApplication::quit(); });
                const bool pusta = link::OdbierzOdpowiedz(9, QString(), true).isEmpty();
                link::Czekaj(50);
                std::_Exit(pusta && stan.gOffLine ? 0 : 1);
            });
            QCoreApplication::exec();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}
