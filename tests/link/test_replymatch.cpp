// Replies matched to their orders: a late answer to an earlier frame never
// stands for the frame waited for, the second answer after a resend stays
// owed and never stands for a later reply or a cell's bytes, an echo that cannot tell a refused write is read back, and a
// quiet scope counts the transport's messages instead of showing them.

#include "analizator_fixture.h"

#include "core/state.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/readconfirm.h"

#include <cmath>
#include <functional>
#include <utility>

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace vx;
using link::stan;
using sim::KomorkaEE;
using sim::Modul;
using sim::RodzajUsterki;
using sim::Usterka;
using test::Bajty;

namespace {

// Through the CPU the first pass waits 3 ticks (9 ms), alone on the line 5
// ticks (15 ms), and the pass after the resend 5 ticks: a reply 22 ms late
// arrives after the resend went out and its answer came (about 10 or 16 ms),
// well apart from it, so a busy machine does not hand both to one wait.
constexpr int kSpoznienieMs = 22;

Usterka NaKomorce(RodzajUsterki rodzaj, int komorka, int ile, int ms = 0)
{
    Usterka u;
    u.rodzaj = rodzaj;
    u.komorka = komorka;
    u.ileRozkazow = ile;
    u.ms = ms;
    return u;
}

// The first frame of order `rozkaz` is not heard.
Usterka ZgubionyRozkaz(int rozkaz)
{
    Usterka u;
    u.rodzaj = RodzajUsterki::Cisza;
    u.rozkaz = rozkaz;
    u.ileRozkazow = 1;
    return u;
}

// Byte `i` of the module's own order in a frame to `adres` (0: its code, 1:
// P1), -1 when the frame is shorter.
int BajtRozkazu(const QByteArray& ramka, int adres, int i = 0)
{
    const int przesuniecie = adres == 16 ? 0 : 2;
    return ramka.size() > przesuniecie + i ? int(quint8(ramka[przesuniecie + i])) : -1;
}

class DopasowanieOdpowiedzi : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        UzyjCzasuWirtualnego();
        core::stan.gZajety = true; // a busy sequence: a silent line gets its resend
    }
    void TearDown() override
    {
        core::stan.gZajety = false;
        TestAnalizatora::TearDown();
    }

    // A module at `adres` (16: alone on the line) whose cells 10 and 11 both
    // hold an erased cell, as neighbouring cells of a blank area do.
    Modul* Modul_(int adres)
    {
        Modul m;
        m.typ = 17;
        m.ustawKomorke(10, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
        m.ustawKomorke(11, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
        Modul* w = adres == 16 ? analizator.ustawSamotnyModul(m) : analizator.wstawModul(adres, m);
        Zaznacz(adres);
        return w;
    }

    // The analyzer in its strict or echoing mode with only that module, the
    // link connected to it afresh (what it echoes learnt again), a busy
    // sequence running.
    Modul* PolaczonyModul(int adres, bool scisly, quint32 ziarno)
    {
        analizator.UstawTrybScisly(scisly, ziarno);
        analizator.usunModul(5);
        analizator.usunSamotnyModul();
        Modul* m = Modul_(adres);
        link::Polacz();
        // The scan's silent slots leave their answers owed, and with nothing
        // echoed they could be any reply; each case starts on a quiet line.
        link::BiezaceLacze().ZapomnijDlugi();
        Zaznacz(adres);
        core::stan.gZajety = true;
        return m;
    }
};

TEST(WzorOdpowiedzi, StaleBajtyIPotwierdzenieWedlugAdresu)
{
    // A cell read through the CPU repeats bytes 3..6, alone on the line 1..4.
    EXPECT_EQ(link::WzorOdpowiedziModulu(3, 17, 0x34, 0x01, 9).stale, (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(link::WzorOdpowiedziModulu(16, 17, 0x34, 0x01, 7).stale, (QList<int>{1, 2, 3, 4}));
    // A RAM read holds live values: nothing repeats.
    EXPECT_TRUE(link::WzorOdpowiedziModulu(3, 17, 0x34, 0x01, 9, {}, 1).stale.isEmpty());
    // A whole-cell write echoes its bytes where a read has the cell's.
    const auto zapis = link::WzorOdpowiedziModulu(3, 19, 0x34, 0x01, 9, Bajty({1, 2, 3, 4}));
    EXPECT_EQ(zapis.potwierdzenie, (QList<QPair<int, quint8>>{{5, 1}, {6, 2}, {7, 3}, {8, 4}}));
    // CPU orders, and a length that does not fit the address, name nothing.
    EXPECT_TRUE(link::WzorOdpowiedziModulu(0, 3, 18, 1, 16).stale.isEmpty());
    EXPECT_TRUE(link::WzorOdpowiedziModulu(3, 17, 0, 0, 7).stale.isEmpty());
    EXPECT_TRUE(link::WzorOdpowiedziModulu(16, 17, 0, 0, 9).stale.isEmpty());
}

// Cell 10's write is answered late (after its resend went out); cell 11's
// frame and resend are lost, and so are both frames of its read-back. The
// second answer for 10 arrives while 11 waits and echoes the same bytes: it
// must not confirm 11, which still holds other bytes.
TEST_F(DopasowanieOdpowiedzi, SpoznionaOdpowiedzNieZastepujeWlasnej)
{
    for (const int adres : {5, 16}) {
        Modul* m = Modul_(adres);
        m->ustawKomorke(11, KomorkaEE{0x11, 0x22, 0x33, 0x44});
        m->usterki = {NaKomorce(RodzajUsterki::Opoznienie, 10, 1, kSpoznienieMs),
                      NaKomorce(RodzajUsterki::Cisza, 11, 4)};
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xFF, 0xFF, 0xFF, 0xFF)) << adres;
        EXPECT_FALSE(link::ZapiszSlowoEEZEchem(11, 0xFF, 0xFF, 0xFF, 0xFF)) << adres;
        EXPECT_EQ(m->komorka(11), (KomorkaEE{0x11, 0x22, 0x33, 0x44}));
        // Cell 11 was never heard: its failure is the time-out, nothing else.
        QStringList teksty;
        for (const auto& k : komunikaty.komunikaty)
            teksty << k.tekst;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << adres << ": " << teksty.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(komunikaty.komunikaty.first().tytul, core::Tekst("TxtMsg_131"));
        komunikaty.komunikaty.clear();
    }
}

// A stale answer arriving with the read's own reply: the two are one input
// on a line quiet only after both, so neither is taken; the read asks again,
// and the trace shows what came.
TEST_F(DopasowanieOdpowiedzi, NieaktualneBajtyWidacWSledzeniuICzekanieTrwaDalej)
{
    analizator.UstawTrybScisly(false);
    Modul_(5);
    link::Polacz();
    link::CzytajEE(11);
    core::stan.gZajety = true;
    stan.gSledzenie = true;
    // A stale answer to a write of cell 7 comes first, then the read's own reply.
    link::OtworzPort();
    port.wstrzyknij(Bajty({0x0A, 5, 19, 7, 0, 1, 2, 3, 4}), 1);
    link::CzytajEE(10);
    EXPECT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 0xFF);
    // One input of both answers, or the stale one dropped before the reply.
    const QByteArray stara = Bajty({0x0A, 5, 19, 7, 0, 1, 2, 3, 4});
    EXPECT_TRUE(std::any_of(sledzenie.odebrane.begin(), sledzenie.odebrane.end(),
                            [](const auto& o) { return o.first == 18; })
                || sledzenie.odrzucone.contains(stara));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A read answered late: its resend gets the second answer, which must be
// gone before the next read, whose reply holds no cell number to tell them apart.
TEST_F(DopasowanieOdpowiedzi, DrugaOdpowiedzPoPonowieniuNieStoiZaNastepnyOdczyt)
{
    Modul* m = Modul_(5);
    m->ustawKomorke(10, KomorkaEE{1, 2, 3, 4});
    m->ustawKomorke(11, KomorkaEE{5, 6, 7, 8});
    Usterka u = NaKomorce(RodzajUsterki::Opoznienie, 10, 1, kSpoznienieMs);
    u.rozkaz = 17;
    m->usterki = {u};

    link::CzytajEE(10);
    ASSERT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 1);
    link::CzytajEE(11);
    ASSERT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 5);
    EXPECT_EQ(stan.gSlowoEE[4], 8);
}

// The resend's answer comes late, while the next read waits for its own
// slow reply: owed with the bytes of cell 10, it never stands for that read,
// whatever the analyzer echoes.
TEST_F(DopasowanieOdpowiedzi, DrugaOdpowiedzPoLimicieNieStoiZaNastepnyOdczyt)
{
    UzyjTikow(20, 1); // alone on the line: 100 ms a pass
    for (const bool scisly : {false, true}) {
        analizator.UstawTrybScisly(scisly, 5);
        Modul* m = Modul_(16);
        m->ustawKomorke(10, KomorkaEE{1, 2, 3, 4});
        m->ustawKomorke(11, KomorkaEE{5, 6, 7, 8});
        // Cell 10 answers at 120 ms, after the resend at 100 ms; the resend's
        // answer at about 260 ms, past the wait that ended at about 220 ms.
        // Cell 11 answers 60 ms after its frame.
        m->usterki = {NaKomorce(RodzajUsterki::Opoznienie, 10, 1, 120), NaKomorce(RodzajUsterki::Opoznienie, 10, 1, 160),
                      NaKomorce(RodzajUsterki::Opoznienie, 11, 1, 60)};
        for (Usterka& u : m->usterki)
            u.rozkaz = 17;
        link::CzytajEE(10);
        ASSERT_TRUE(link::OstatniaWymianaUdana()) << scisly;
        EXPECT_EQ(stan.gSlowoEE[1], 1) << scisly;
        link::CzytajEE(11);
        ASSERT_TRUE(link::OstatniaWymianaUdana()) << scisly;
        EXPECT_EQ(stan.gSlowoEE[1], 5) << scisly;
        EXPECT_EQ(stan.gSlowoEE[4], 8) << scisly;
        analizator.usunSamotnyModul();
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Cell 10's answer goes out twice, the copy 2 ms after it, alone in cell
// 11's wait; cell 11's own answer is held until the next frame and comes
// with that frame's answer right behind it, as the analyzer answers in order.
void KopiaWCzekaniuNastepnej(Modul* m, int rozkaz)
{
    m->usterki = {NaKomorce(RodzajUsterki::Podwojona, 10, 1, 2), NaKomorce(RodzajUsterki::Wstrzymana, 11, 1)};
    for (Usterka& u : m->usterki)
        u.rozkaz = rozkaz;
}

// A write whose echo is that copy shows other bytes, yet the write took: the
// bytes behind the copy withdraw it, and the read-back decides.
TEST_F(DopasowanieOdpowiedzi, KopiaPoprzedniegoEchaNieObalaZapisu)
{
    for (const int adres : {5, 16}) {
        Modul* m = Modul_(adres);
        KopiaWCzekaniuNastepnej(m, 19);
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xFF, 0xFF, 0xFF, 0xFF)) << adres;
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(11, 1, 2, 3, 4)) << adres;
        EXPECT_EQ(m->komorka(11), (KomorkaEE{1, 2, 3, 4})) << adres;
        analizator.usunSamotnyModul();
        analizator.usunModul(5);
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// One answer sent twice puts every later answer a frame late: the copy of
// cell 10's echo comes in cell 11's write's wait and is taken, cell 11's own
// echo comes in the read-back's wait and is taken as the cell's bytes, and
// the read-back's own answer behind it. The write took: the read-back that
// disagrees watches the line quiet, which withdraws both, and the cell read
// again on a line in step confirms it. The same for a write checked only by
// its read-back.
TEST_F(DopasowanieOdpowiedzi, OdpowiedzDwaRazyNieObalaZapisu)
{
    for (const bool echem : {true, false})
        for (const int adres : {5, 16}) {
            SCOPED_TRACE(testing::Message() << (echem ? "echo" : "read-back") << ", address " << adres);
            Modul* m = Modul_(adres);
            const int p = adres == 16 ? 0 : 2;
            // In order: every answer after the one before it, 1 ms apart.
            double wolnaOd = 0;
            bool skopiowana = false;
            port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                const double teraz = port.czasMs();
                const int po = 1 + std::max(0, int(std::ceil(wolnaOd - teraz)));
                const QByteArray odpowiedz = CalaOdpowiedz(zapisane, predkosc);
                QList<link::PortTestowy::Kawalek> kawalki{{po, odpowiedz}};
                const bool zapis10 = zapisane.size() > p + 1 && quint8(zapisane[p]) == 19 && quint8(zapisane[p + 1]) == 10;
                if (zapis10 && !std::exchange(skopiowana, true))
                    kawalki.append({po + 1, odpowiedz});
                wolnaOd = teraz + kawalki.last().poMs;
                return kawalki;
            });
            EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xFF, 0xFF, 0xFF, 0xFF));
            EXPECT_TRUE(echem ? link::ZapiszSlowoEEZEchem(11, 1, 2, 3, 4)
                              : link::ZapiszIZweryfikujSlowoEE(11, 1, 2, 3, 4, false));
            EXPECT_EQ(m->komorka(11), (KomorkaEE{1, 2, 3, 4}));
            EXPECT_TRUE(skopiowana);
            // The read-back asked again once its first answer proved to be the
            // late echo: that second read's answer is still owed, and the next
            // write, which meets it, reads its cell back. Then the line is back
            // in step: a write is confirmed by its echo alone.
            analizator.wyczyscHistorie();
            EXPECT_TRUE(link::ZapiszSlowoEEZEchem(12, 5, 6, 7, 8));
            EXPECT_EQ(m->komorka(12), (KomorkaEE{5, 6, 7, 8}));
            EXPECT_LE(RamkiAnalizatora().size(), 3);
            analizator.wyczyscHistorie();
            EXPECT_TRUE(link::ZapiszSlowoEEZEchem(13, 9, 10, 11, 12));
            EXPECT_EQ(RamkiAnalizatora().size(), 1);
            test::PodlaczSymulatorWCzasie(port, analizator, 1);
            analizator.usunSamotnyModul();
            analizator.usunModul(5);
        }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Values kept (an image, a dump) are final once the line was seen quiet after
// their answers with every byte accounted for: the copy taken for cell 11 is
// withdrawn and read again.
TEST_F(DopasowanieOdpowiedzi, KopiaPoprzedniejOdpowiedziWycofanaZOdczytow)
{
    for (const int adres : {5, 16}) {
        Modul* m = Modul_(adres);
        m->ustawKomorke(11, KomorkaEE{1, 2, 3, 4});
        m->ustawKomorke(12, KomorkaEE{5, 6, 7, 8});
        KopiaWCzekaniuNastepnej(m, 17);
        const auto czytaj = [](int komorka, QByteArray& bajty) {
            link::CzytajEE(komorka);
            bajty = QByteArray(reinterpret_cast<const char*>(&stan.gSlowoEE[1]), 4);
            return link::OstatniaWymianaUdana();
        };
        link::PotwierdzenieOdczytow potwierdzenie;
        QByteArray wzietaDla11;
        for (const int komorka : {10, 11, 12}) {
            QByteArray bajty;
            ASSERT_TRUE(czytaj(komorka, bajty)) << adres;
            if (komorka == 11)
                wzietaDla11 = bajty;
            potwierdzenie.Odczytano(komorka, bajty);
        }
        // The copy of cell 10's answer repeats it: no value, cell 11 is asked
        // again at once and reads its own bytes.
        EXPECT_EQ(wzietaDla11, Bajty({1, 2, 3, 4})) << adres;
        EXPECT_TRUE(potwierdzenie.Potwierdz(czytaj)) << adres;
        EXPECT_EQ(potwierdzenie.wartosc(10), Bajty({0xFF, 0xFF, 0xFF, 0xFF})) << adres;
        EXPECT_EQ(potwierdzenie.wartosc(11), Bajty({1, 2, 3, 4})) << adres;
        EXPECT_EQ(potwierdzenie.wartosc(12), Bajty({5, 6, 7, 8})) << adres;
        EXPECT_TRUE(potwierdzenie.niepotwierdzone().isEmpty()) << adres;
        analizator.usunSamotnyModul();
        analizator.usunModul(5);
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Cell 10's answer goes out twice and cell 11's own never comes (its frame
// not heard, or its answer lost): the copy alone makes up the count of cell
// 11's wait. It repeats the answer before it, so it is no value and no
// echo: cell 11 is asked again, and a write whose echo it was is read back.
TEST_F(DopasowanieOdpowiedzi, KopiaZaZgubionaOdpowiedziaNieJestWartoscia)
{
    for (const RodzajUsterki zgubiona : {RodzajUsterki::Cisza, RodzajUsterki::BezOdpowiedzi})
        for (const int rozkaz : {17, 19})
            for (const int adres : {5, 16}) {
                SCOPED_TRACE(testing::Message() << "fault " << int(zgubiona) << ", order " << rozkaz << ", address "
                                                << adres);
                Modul* m = Modul_(adres);
                m->ustawKomorke(10, KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF});
                m->ustawKomorke(11, KomorkaEE{1, 2, 3, 4});
                m->usterki = {NaKomorce(RodzajUsterki::Podwojona, 10, 1, 2), NaKomorce(zgubiona, 11, 1)};
                for (Usterka& u : m->usterki)
                    u.rozkaz = rozkaz;
                if (rozkaz == 17) {
                    link::CzytajEE(10);
                    link::CzytajEE(11);
                    EXPECT_TRUE(link::OstatniaWymianaUdana());
                    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&stan.gSlowoEE[1]), 4), Bajty({1, 2, 3, 4}));
                } else {
                    // The same bytes into both cells: the copy of 10's echo
                    // is all an echo of 11's write could show.
                    EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xFF, 0xFF, 0xFF, 0xFF));
                    const bool zapisana = link::ZapiszSlowoEEZEchem(11, 0xFF, 0xFF, 0xFF, 0xFF);
                    EXPECT_EQ(zapisana, m->komorka(11) == (KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF}));
                }
                komunikaty.komunikaty.clear();
                analizator.usunSamotnyModul();
                analizator.usunModul(5);
            }
}

// One byte too many behind the second of eight CPU reads, on a port whose
// FIFO (trigger 4) hands the last byte of 17 over only after a character
// time-out and whose flush leaves it there: wherever that byte lands (the
// next wait, or the head of the next answer with every answer after it
// shifted by one and its count still whole), the values kept are the
// analyzer's, each final once the line was seen quiet.
TEST_F(DopasowanieOdpowiedzi, BajtZaDuzoPrzesuwaOdpowiedziAzDoCiszy)
{
    // Bytes at their real time at 38400 baud: the character time-out (about
    // 1 ms) is far longer than two byte times.
    PodlaczSymulatorWCzasie(port, analizator, 1, 1.0, test::Linia::BajtPoBajcie);
    link::PortTestowy::Odbiornik fifo;
    fifo.rodzaj = link::PortTestowy::RodzajOdbiornika::Fifo;
    fifo.prog = 4;
    fifo.czyszczenieSiega = false;
    port.ustawOdbiornik(fifo);
    const auto czytaj = [](int adres, QByteArray& bajty) {
        const bool udany = link::WymianaRozkazu(0, link::kRozkazOdczytuPamieci, {18, 1, adres & 0xFF, adres >> 8}, 16);
        bajty = link::stan.gWejscie.left(16);
        return udany;
    };
    const QList<int> adresy = {0x100, 0x110, 0x120, 0x130, 0x140, 0x150, 0x160, 0x170};
    QByteArray bank(0x180, '\0');
    for (int i = 0; i < bank.size(); ++i)
        bank[i] = static_cast<char>(i * 7 + 3);
    analizator.cpu.banki[18] = bank;
    QHash<int, QByteArray> oczekiwane;
    for (const int a : adresy) {
        QByteArray bajty;
        ASSERT_TRUE(czytaj(a, bajty));
        oczekiwane.insert(a, bajty);
    }
    ASSERT_TRUE(link::SprawdzCisze());
    Usterka nadmiar;
    nadmiar.rodzaj = RodzajUsterki::NadmiarowyBajt;
    nadmiar.ramka = 1;
    analizator.usterkiLinii = {nadmiar};
    analizator.ZacznijLiczenieRamek();
    link::PotwierdzenieOdczytow potwierdzenie;
    for (const int a : adresy) {
        QByteArray bajty;
        if (czytaj(a, bajty))
            potwierdzenie.Odczytano(a, bajty);
    }
    EXPECT_TRUE(potwierdzenie.Potwierdz(czytaj));
    for (const int a : adresy)
        EXPECT_EQ(potwierdzenie.wartosc(a), oczekiwane.value(a)) << Qt::hex << a;
    EXPECT_TRUE(potwierdzenie.niepotwierdzone().isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// The link goes down while values are confirmed: the read that fails with
// it ends the confirmation, instead of every value waiting out its time-out
// round after round.
TEST(PotwierdzenieOdczytow, LaczeUtraconeKonczyPotwierdzanie)
{
    link::PotwierdzenieOdczytow potwierdzenie;
    for (int k = 0; k < 100; ++k)
        potwierdzenie.Odczytano(k, Bajty({k}));
    int odczyty = 0;
    const bool byloOffLine = stan.gOffLine;
    EXPECT_FALSE(potwierdzenie.Potwierdz([&](int, QByteArray&) {
        ++odczyty;
        stan.gOffLine = true; // a time-out
        return false;
    }));
    stan.gOffLine = byloOffLine;
    EXPECT_EQ(odczyty, 1);
    EXPECT_EQ(potwierdzenie.niepotwierdzone().size(), 100);
    EXPECT_EQ(potwierdzenie.wartosc(7), Bajty({7}));
}

// The module marks a refused write with 0xA2 where the echo of b1 stands: a
// cell that differs only in b1 from an image whose b1 is 0xA2 echoes exactly
// the image. Only the read-back tells.
TEST_F(DopasowanieOdpowiedzi, EchoZ0xA2NaB1JestSprawdzaneOdczytem)
{
    for (const int adres : {5, 16}) {
        Modul* m = Modul_(adres);
        m->ustawKomorke(20, KomorkaEE{0x11, 0x00, 0x33, 0x44});
        m->usterki = {NaKomorce(RodzajUsterki::ZapisNieprzyjety, 20, 1)};
        EXPECT_FALSE(link::ZapiszSlowoEEZEchem(20, 0x11, 0xA2, 0x33, 0x44)) << adres;
        EXPECT_EQ(m->komorka(20), (KomorkaEE{0x11, 0x00, 0x33, 0x44}));
        // Taken, the same bytes verify.
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(20, 0x11, 0xA2, 0x33, 0x44)) << adres;
        EXPECT_EQ(m->komorka(20), (KomorkaEE{0x11, 0xA2, 0x33, 0x44}));
    }
}

TEST_F(DopasowanieOdpowiedzi, ZapisKomorkiZOdczytemMowiCoModulTrzyma)
{
    struct Przypadek {
        const char* opis;
        std::vector<Usterka> usterki;
        link::StanZapisuKomorki stan;
        KomorkaEE wModule;
    };
    const KomorkaEE stara{1, 2, 3, 4};
    const KomorkaEE nowa{9, 8, 7, 6};
    Usterka odczytCichy = NaKomorce(RodzajUsterki::Cisza, 30, 2);
    odczytCichy.rozkaz = 17;
    Usterka odczytyCiche = odczytCichy;
    odczytyCiche.ileRozkazow = -1;
    // Heard and done, but its reply never comes.
    Usterka zapisCichy = NaKomorce(RodzajUsterki::NiepelnaOdpowiedz, 30, 2);
    zapisCichy.bajty = 0;
    zapisCichy.rozkaz = 19;
    const Przypadek przypadki[] = {
        {"written and verified", {}, link::StanZapisuKomorki::Zweryfikowany, nowa},
        {"not taken", {NaKomorce(RodzajUsterki::ZapisNieprzyjety, 30, 1)}, link::StanZapisuKomorki::NieZapisany,
         stara},
        {"first read-back lost, second one tells", {odczytCichy}, link::StanZapisuKomorki::Zweryfikowany, nowa},
        {"write's reply lost, the write took", {zapisCichy}, link::StanZapisuKomorki::Zweryfikowany, nowa},
        {"no read-back at all", {odczytyCiche}, link::StanZapisuKomorki::NiePotwierdzony, nowa},
    };
    for (const auto& p : przypadki) {
        Modul* m = Modul_(5);
        m->ustawKomorke(30, stara);
        m->usterki = p.usterki;
        const link::WynikZapisuKomorki w = link::ZapiszKomorkeZOdczytem(30, {9, 8, 7, 6});
        EXPECT_EQ(w.stan, p.stan) << p.opis;
        EXPECT_EQ(m->komorka(30), p.wModule) << p.opis;
        if (p.stan != link::StanZapisuKomorki::NiePotwierdzony) {
            const std::array<quint8, 4> odczytane{p.wModule[0], p.wModule[1], p.wModule[2], p.wModule[3]};
            EXPECT_EQ(w.odczytane, odczytane) << p.opis;
        }
    }
}

// Every write wrapper against the echoing analyzer and against one that fills
// every reply byte the protocol leaves open with anything: each succeeds,
// with the same frames, through the CPU and alone on the line.
TEST_F(DopasowanieOdpowiedzi, ZapisyTakSamoGdyAnalizatorNiczegoNiePowtarza)
{
    struct Droga {
        const char* nazwa;
        std::function<bool()> zapisz;
    };
    const Droga drogi[] = {
        {"cells by echo",
         [] {
             bool udane = true;
             for (int c = 100; c < 110; ++c)
                 udane = link::ZapiszSlowoEEZEchem(c, quint8(c), 0xFF, 0xFF, 0xFF) && udane;
             return udane;
         }},
        {"cell by echo with 0xA2 in b1", [] { return link::ZapiszSlowoEEZEchem(120, 5, 0xA2, 6, 7); }},
        {"verified cell", [] { return link::ZapiszIZweryfikujSlowoEE(130, 1, 2, 3, 4); }},
        {"verified byte", [] { return link::ZapiszIZweryfikujBajtEE(131, 2, 0x5A); }},
        {"verified two bytes", [] { return link::ZapiszIZweryfikujPolSlowaEE(132, 1, 0x12, 0x34); }},
        {"editor cell",
         [] { return link::ZapiszKomorkeZOdczytem(133, {9, 8, 7, 6}).stan == link::StanZapisuKomorki::Zweryfikowany; }},
        {"serial number", [] { return link::ZapiszNumerSeryjny(QStringLiteral("12345678")); }},
    };
    for (const int adres : {5, 16}) {
        QList<QByteArray> ramki[2];
        for (const bool scisly : {false, true}) {
            Modul* m = PolaczonyModul(adres, scisly, 11);
            analizator.wyczyscHistorie();
            for (const Droga& d : drogi)
                EXPECT_TRUE(d.zapisz()) << d.nazwa << (scisly ? ", strict" : ", echoing") << ", address " << adres;
            EXPECT_EQ(m->komorka(109), (KomorkaEE{109, 0xFF, 0xFF, 0xFF}));
            EXPECT_EQ(m->komorka(133), (KomorkaEE{9, 8, 7, 6}));
            ramki[scisly] = RamkiAnalizatora();
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << adres;
            EXPECT_TRUE(sledzenie.odrzucone.isEmpty()) << adres;
        }
        EXPECT_EQ(ramki[0], ramki[1]) << adres;
    }
}

// An answer owed after a resend stands in for the next write's reply, with
// the same bytes echoed: whatever the analyzer echoes, it never confirms
// that write.
TEST_F(DopasowanieOdpowiedzi, OdpowiedzSpoznionaPoPonowieniuNiePotwierdzaNastepnegoZapisu)
{
    UzyjTikow(20, 1); // through the CPU 60 ms, after the resend 100 ms
    for (const bool scisly : {false, true}) {
        analizator.UstawTrybScisly(scisly, 3);
        Modul* m = Modul_(5);
        m->ustawKomorke(11, KomorkaEE{0, 0, 0, 0});
        Usterka cisza = NaKomorce(RodzajUsterki::Cisza, 11, -1);
        cisza.rozkaz = 19;
        // Cell 10's first answer comes in its resend's wait (120 ms), the
        // resend's own while cell 11 waits (about 220 ms); cell 11's frames
        // never reach the module.
        Usterka pierwsza = NaKomorce(RodzajUsterki::Opoznienie, 10, 1, 120);
        Usterka druga = NaKomorce(RodzajUsterki::Opoznienie, 10, 1, 160);
        pierwsza.rozkaz = druga.rozkaz = 19;
        m->usterki = {pierwsza, druga, cisza};
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xFF, 0xFF, 0xFF, 0xFF)) << scisly;
        EXPECT_FALSE(link::ZapiszSlowoEEZEchem(11, 0xFF, 0xFF, 0xFF, 0xFF)) << scisly;
        EXPECT_EQ(m->komorka(11), (KomorkaEE{0, 0, 0, 0})) << scisly;
        komunikaty.komunikaty.clear();
    }
}

// An order sent with no wait (the empty order after a setting) and at once a
// read: the empty order's reply arrives after the read went out, and must
// not stand for the read's, whatever the analyzer echoes.
TEST_F(DopasowanieOdpowiedzi, OdpowiedzRozkazuBezCzekaniaNieStoiZaNastepny)
{
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16}) {
            analizator.UstawTrybScisly(scisly, 9);
            analizator.usunSamotnyModul();
            analizator.usunModul(5);
            Modul* m = Modul_(adres);
            m->ustawKomorke(12, KomorkaEE{1, 2, 0x55, 4});
            link::Rozkaz0(true);
            link::CzytajEE(12);
            EXPECT_TRUE(link::OstatniaWymianaUdana()) << scisly << adres;
            EXPECT_EQ(stan.gSlowoEE[3], 0x55) << scisly << adres;
            EXPECT_EQ(stan.gSlowoEE[4], 4) << scisly << adres;
        }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A write whose answers never came, then a read whose own frames are lost
// while the write's late answer arrives in its wait: nothing of it is taken
// for the cell, the read fails with one box, and quiet it is counted.
TEST_F(DopasowanieOdpowiedzi, OdpowiedzNieNaTenRozkazNieJestWartoscia)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        Modul* m = PolaczonyModul(5, scisly, 17);
        m->ustawKomorke(10, KomorkaEE{0x11, 0x22, 0x33, 0x44});
        stan.gSledzenie = true;
        Usterka bezOdpowiedzi = NaKomorce(RodzajUsterki::BezOdpowiedzi, 7, 2);
        bezOdpowiedzi.rozkaz = 19;
        Usterka cisza = NaKomorce(RodzajUsterki::Cisza, 10, -1);
        cisza.rozkaz = 17;
        m->usterki = {bezOdpowiedzi, cisza};
        {
            link::CichaPraca cicha;
            EXPECT_FALSE(link::ZapiszSlowoEEZEchem(7, 0, 1, 2, 3));
        }
        link::OtworzPort(); // closed by the write's time-out
        port.wstrzyknij(Bajty({0x0A, 5, 19, 7, 0, 0, 1, 2, 3}), 1);
        komunikaty.komunikaty.clear();
        link::CzytajEE(10);
        EXPECT_FALSE(link::OstatniaWymianaUdana());
        EXPECT_EQ(stan.gSlowoEE[1], 255);
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);

        // Quiet, it is counted, not shown.
        komunikaty.komunikaty.clear();
        m->usterki = {bezOdpowiedzi, cisza};
        {
            link::CichaPraca cicha;
            EXPECT_FALSE(link::ZapiszSlowoEEZEchem(7, 0, 1, 2, 3));
        }
        link::ZebraneBledy bledy;
        {
            link::CichaPraca cicha;
            link::OtworzPort();
            port.wstrzyknij(Bajty({0x0A, 5, 19, 7, 0, 0, 1, 2, 3}), 1);
            link::CzytajEE(10);
            bledy = cicha.bledy();
        }
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
        EXPECT_EQ(stan.gSlowoEE[1], 255);
        EXPECT_FALSE(bledy.bezBledow());
        m->usterki.clear();
    }
}

TEST_F(DopasowanieOdpowiedzi, CichaPracaLiczyZamiastPokazywac)
{
    Modul* m = Modul_(5);
    // One byte too many in the first answer to each read: nothing of it is
    // taken, the read asks again and gets a clean answer.
    const auto nadmiar = [](int komorka) { return NaKomorce(RodzajUsterki::NadmiarowyBajt, komorka, 1); };
    m->usterki = {nadmiar(0), nadmiar(1), nadmiar(2), nadmiar(3), nadmiar(4), nadmiar(6)};
    link::ZebraneBledy zewnetrzne;
    {
        link::CichaPraca cicha;
        for (int k = 0; k < 5; ++k) {
            link::CzytajEE(k);
            EXPECT_TRUE(link::OstatniaWymianaUdana());
            EXPECT_EQ(stan.gSlowoEE[1], m->komorka(k)[0]);
        }
        {
            link::CichaPraca wewnetrzna;
            link::CzytajEE(6);
            EXPECT_EQ(wewnetrzna.bledy().nadmiarBajtow, 1);
        }
        m->usterki = {NaKomorce(RodzajUsterki::Cisza, 7, -1)};
        link::CzytajEE(7);
        zewnetrzne = cicha.bledy();
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    // Each read and its retry; echoing, the cells are alike (blank) and an
    // answer that repeats the one before it is asked again, right after
    // another such read twice.
    EXPECT_EQ(zewnetrzne.wymiany, test::PrzebiegScisly() ? 13 : 18);
    EXPECT_EQ(zewnetrzne.nadmiarBajtow, 6);
    EXPECT_EQ(zewnetrzne.brakOdpowiedzi, 1);
    EXPECT_FALSE(zewnetrzne.bezBledow());
    const QString tekst = link::TekstBledowLacza(zewnetrzne);
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002") + QStringLiteral(" 1"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_003") + QStringLiteral(" 6"))) << tekst.toStdString();

    // Outside the scope a read that got its value in the end shows nothing,
    // and one that never did shows one box, however many tries it took.
    m->usterki = {nadmiar(8)};
    link::CzytajEE(8);
    EXPECT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    m->usterki = {NaKomorce(RodzajUsterki::NadmiarowyBajt, 9, -1)};
    link::CzytajEE(9);
    EXPECT_FALSE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 255);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
}

} // namespace

// The answer owed after a resend stays owed past its exchange: cell 10's
// first answer is held back until the next write, of the same bytes to cell
// 20, goes out, and then arrives inside that write's wait while cell 20's
// own frame is lost or refused: the write of cell 20 is never confirmed by
// it. (The analyzer answers in order: with writes in between, their answers
// would wait behind the held one, and they would time out.)
TEST_F(DopasowanieOdpowiedzi, DlugOdpowiedziTrwaDoJejPrzyjscia)
{
    const KomorkaEE bajty{0x2E, 0x85, 0x00, 0xFD};
    const KomorkaEE stara{0x11, 0x22, 0x33, 0x44};
    enum class Los { Zgubiony, ZgubionyZPonowieniem, Odrzucony };
    // Cell 10's answer must come within its life: in virtual time a busy
    // machine stretches nothing.
    UzyjTikow(6, 2);
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16})
            for (const int posrodku : {0})
                for (const Los los : {Los::Zgubiony, Los::ZgubionyZPonowieniem, Los::Odrzucony}) {
                    const std::string opis = std::string(scisly ? "strict" : "echoing") + ", address "
                                             + std::to_string(adres) + ", " + std::to_string(posrodku)
                                             + " writes between, cell 20 "
                                             + (los == Los::Odrzucony ? "refused" : "lost")
                                             + (los == Los::ZgubionyZPonowieniem ? " with its resend" : "");
                    SCOPED_TRACE(opis);
                    Modul* m = PolaczonyModul(adres, scisly, 21);
                    for (int c = 10; c <= 20; ++c)
                        m->ustawKomorke(c, stara);
                    if (los == Los::Odrzucony) {
                        Usterka u = NaKomorce(RodzajUsterki::ZapisNieprzyjety, 20, 1);
                        u.rozkaz = 19;
                        m->usterki = {u};
                    }
                    const auto zapisKomorki = [adres](const QByteArray& ramka, int komorka) {
                        return BajtRozkazu(ramka, adres) == 19 && BajtRozkazu(ramka, adres, 1) == komorka;
                    };
                    // Cell 10's first frame: answered, but only when cell 20's
                    // first frame goes out. Cell 20's frames are not heard.
                    QList<link::PortTestowy::Kawalek> wstrzymane;
                    int ramki10 = 0;
                    int ramki20 = 0;
                    port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                        QList<link::PortTestowy::Kawalek> kawalki;
                        const bool dziesiec = zapisKomorki(zapisane, 10) && ramki10++ == 0;
                        const bool dwadziescia = zapisKomorki(zapisane, 20);
                        if (dwadziescia && ramki20++ == 0) {
                            kawalki = wstrzymane;
                            wstrzymane.clear();
                        }
                        const bool slyszy = !dwadziescia || los == Los::Odrzucony
                                            || (los == Los::Zgubiony && ramki20 > 1);
                        if (!slyszy)
                            return kawalki;
                        for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
                            (dziesiec ? wstrzymane : kawalki).append({1 + k.opoznienieMs, k.bajty});
                        return kawalki;
                    });

                    EXPECT_TRUE(link::ZapiszSlowoEEZEchem(10, bajty[0], bajty[1], bajty[2], bajty[3]));
                    for (int i = 0; i < posrodku; ++i)
                        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(11 + i, quint8(i), 1, 2, 3));
                    const bool zapisany = link::ZapiszSlowoEEZEchem(20, bajty[0], bajty[1], bajty[2], bajty[3]);
                    if (posrodku == 0) {
                        EXPECT_EQ(zapisany, m->komorka(20) == bajty);
                    }
                    EXPECT_EQ(m->komorka(10), bajty);
                    // The first echo in between could be cell 10's answer: read
                    // back (the read waits out that answer's life; the next
                    // ones are proven alone).
                    QSet<int> odczytane;
                    for (const QByteArray& r : RamkiAnalizatora())
                        if (BajtRozkazu(r, adres) == 17)
                            odczytane.insert(BajtRozkazu(r, adres, 1));
                    EXPECT_EQ(odczytane.contains(11), posrodku > 0);
                    EXPECT_FALSE(odczytane.contains(12) || odczytane.contains(13));
                    analizator.wyczyscHistorie();
                    test::PodlaczSymulatorWCzasie(port, analizator, 1);
                    komunikaty.komunikaty.clear();
                }
}

// An owed answer that arrives while nothing waits settles nothing (a count
// of bytes cannot tell which answer they were): later echoes are read back
// until its life is over; then an echo confirms a write alone again.
TEST_F(DopasowanieOdpowiedzi, DlugNieSplaconyBajtamiPozaCzekaniem)
{
    for (const bool scisly : {false, true}) {
        Modul* m = PolaczonyModul(5, scisly, 4);
        QList<link::PortTestowy::Kawalek> wstrzymane;
        int ramki10 = 0;
        port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
            QList<link::PortTestowy::Kawalek> kawalki;
            const bool pierwsza10 = zapisane.size() > 4 && quint8(zapisane[2]) == 19 && quint8(zapisane[3]) == 10
                                    && ramki10++ == 0;
            for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
                (pierwsza10 ? wstrzymane : kawalki).append({1 + k.opoznienieMs, k.bajty});
            return kawalki;
        });
        ASSERT_TRUE(link::ZapiszSlowoEEZEchem(10, 7, 7, 7, 7)) << scisly;
        ASSERT_FALSE(wstrzymane.isEmpty());
        for (const auto& k : wstrzymane)
            port.wstrzyknij(k.bajty, 0);
        DoczekajNaLinii([&] { return port.oczekujace() > 0; });
        analizator.wyczyscHistorie();
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(11, 1, 2, 3, 4)) << scisly;
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(20, 7, 7, 7, 7)) << scisly;
        EXPECT_EQ(m->komorka(20), (KomorkaEE{7, 7, 7, 7}));
        EXPECT_GT(RamkiAnalizatora().size(), 2) << scisly << ": the echoes are read back";
        ASSERT_TRUE(link::BiezaceLacze().CzekajNaCzystaLinie());
        analizator.wyczyscHistorie();
        EXPECT_TRUE(link::ZapiszSlowoEEZEchem(21, 7, 7, 7, 7)) << scisly;
        EXPECT_EQ(RamkiAnalizatora().size(), 1) << scisly << ": the write alone, nothing read back";
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A write answered late inside a read whose own frame is lost: the late echo
// must not be taken for the cell's bytes. The read asks again and gets them.
TEST_F(DopasowanieOdpowiedzi, SpoznionaOdpowiedzNieJestWartosciaOdczytu)
{
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16})
            for (const bool zPonowieniem : {false, true}) {
                SCOPED_TRACE(std::string(scisly ? "strict" : "echoing") + ", address " + std::to_string(adres)
                             + (zPonowieniem ? ", released with the read's resend" : ", released with the read"));
                Modul* m = PolaczonyModul(adres, scisly, 9);
                m->ustawKomorke(40, KomorkaEE{1, 2, 3, 4});
                const auto rozkaz = [adres](const QByteArray& r, int kod, int komorka) {
                    return BajtRozkazu(r, adres) == kod && BajtRozkazu(r, adres, 1) == komorka;
                };
                QList<link::PortTestowy::Kawalek> wstrzymane;
                int zapisy10 = 0;
                int odczyty40 = 0;
                port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                    QList<link::PortTestowy::Kawalek> kawalki;
                    const bool pierwszyZapis = rozkaz(zapisane, 19, 10) && zapisy10++ == 0;
                    const int odczyt = rozkaz(zapisane, 17, 40) ? ++odczyty40 : 0;
                    if (odczyt == (zPonowieniem ? 2 : 1)) {
                        kawalki = wstrzymane;
                        wstrzymane.clear();
                    }
                    if (odczyt == 1)
                        return kawalki; // the read's first frame is not heard
                    for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
                        (pierwszyZapis ? wstrzymane : kawalki).append({1 + k.opoznienieMs, k.bajty});
                    return kawalki;
                });
                ASSERT_TRUE(link::ZapiszSlowoEEZEchem(10, 0xAA, 0xBB, 0xCC, 0xDD));
                link::CzytajEE(40);
                EXPECT_TRUE(link::OstatniaWymianaUdana());
                EXPECT_EQ(stan.gSlowoEE[1], 1);
                EXPECT_EQ(stan.gSlowoEE[2], 2);
                EXPECT_EQ(stan.gSlowoEE[3], 3);
                EXPECT_EQ(stan.gSlowoEE[4], 4);
                EXPECT_TRUE(wstrzymane.isEmpty()) << "the late echo never came";
                test::PodlaczSymulatorWCzasie(port, analizator, 1);
                komunikaty.komunikaty.clear();
            }
}

// A read that no reply proves: every reply could be an owed answer of the
// same bytes. It fails, names the cell, and leaves 255 in gSlowoEE.
TEST_F(DopasowanieOdpowiedzi, OdczytBezDowoduNieUdajeSieINazywaKomorke)
{
    Modul* m = PolaczonyModul(5, true, 3);
    m->ustawKomorke(40, KomorkaEE{1, 2, 3, 4});
    // Cell 40 read once with its first frame lost: its late answer is owed
    // with the cell's bytes; then the module stops hearing reads of cell 40,
    // and each read gets an old answer with the same bytes instead.
    QByteArray stara;
    int odczyty = 0;
    port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
        QList<link::PortTestowy::Kawalek> kawalki;
        const bool odczyt = zapisane.size() == 9 && quint8(zapisane[2]) == 17 && quint8(zapisane[3]) == 40;
        if (!odczyt) {
            for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
                kawalki.append({1 + k.opoznienieMs, k.bajty});
            return kawalki;
        }
        ++odczyty;
        if (odczyty == 1)
            return kawalki; // lost: the resend is answered
        QByteArray odp;
        for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
            odp += k.bajty;
        if (odczyty == 2)
            stara = odp;
        kawalki.append({1, odczyty == 2 ? odp : stara});
        return kawalki;
    });
    link::CzytajEE(40);
    ASSERT_TRUE(link::OstatniaWymianaUdana());
    // One debt with the cell's bytes: two alike replies prove them.
    link::CzytajEE(40);
    EXPECT_TRUE(link::OstatniaWymianaUdana());
    EXPECT_EQ(stan.gSlowoEE[1], 1);
    EXPECT_EQ(stan.gSlowoEE[4], 4);
    EXPECT_LE(odczyty, 2 + 1 + 2);
}

// One lost frame costs its resend, not the rest of the session: the
// identification of a module lost once during the scan, an empty order or
// the first whole-cell write lost once, then 20 whole-cell writes confirmed
// by their echoes. The echoes that follow are proven where the owed answer
// cannot be them, and the echo is still learnt from them.
TEST_F(DopasowanieOdpowiedzi, ZgubionaRamkaKosztujeTylkoSwojePonowienie)
{
    enum class Zgubiona { Brak, Identyfikacja, RozkazPusty, Zapis };
    struct Wiersz {
        const char* opis;
        Zgubiona zgubiona;
        bool scisly;
    };
    const Wiersz wiersze[] = {
        {"identification lost, echoing", Zgubiona::Identyfikacja, false},
        {"identification lost, open bytes random", Zgubiona::Identyfikacja, true},
        {"empty order lost, echoing", Zgubiona::RozkazPusty, false},
        {"first write lost, echoing", Zgubiona::Zapis, false},
        {"first write lost, open bytes random", Zgubiona::Zapis, true},
    };
    const auto przebieg = [&](Zgubiona zgubiona, bool scisly) {
        analizator.UstawTrybScisly(scisly, 13);
        analizator.usunModul(5);
        analizator.usunSamotnyModul();
        Modul m;
        m.typ = 17;
        m.gaz = 3;
        Modul* w = analizator.wstawModul(5, m);
        if (zgubiona == Zgubiona::Identyfikacja) {
            w->usterki = {ZgubionyRozkaz(link::kRozkazIdentyfikacji)};
        }
        link::Polacz();
        Zaznacz(5);
        core::stan.gZajety = true;
        EXPECT_EQ(stan.gModuly[5][0], 17);
        if (zgubiona == Zgubiona::RozkazPusty || zgubiona == Zgubiona::Zapis) {
            w->usterki = {ZgubionyRozkaz(zgubiona == Zgubiona::Zapis ? link::kRozkazZapisuKomorkiEE : link::kRozkazPusty)};
        }
        analizator.wyczyscHistorie();
        link::WyslijRozkaz0();
        EXPECT_TRUE(link::OstatniaWymianaUdana());
        for (int c = 0; c < 20; ++c)
            EXPECT_TRUE(link::ZapiszSlowoEEZEchem(100 + c, quint8(c % 3), 0x10, 0x20, 0x30));
        return RamkiAnalizatora().size();
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.opis);
        const qsizetype bez = przebieg(Zgubiona::Brak, w.scisly);
        const qsizetype z = przebieg(w.zgubiona, w.scisly);
        // The identification's owed answer holds its bytes, so it stands for
        // none of the echoes; a write's holds the bytes it wrote or the
        // refusal mark, so the next cell's echo is not it, and only the
        // resend is paid. The empty order's holds none the protocol
        // defines: within its life every echo could be it, and the cell is
        // read back (two alike replies) instead.
        const qsizetype zapas = w.zgubiona == Zgubiona::RozkazPusty ? 3 + 2 * 20 : w.zgubiona == Zgubiona::Zapis ? 1 : 0;
        EXPECT_LE(z, bez + zapas) << "without the loss " << bez;
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A command whose frame and resend never reach the analyzer, while an earlier
// read's held answer comes in their wait: that answer proves nothing of the
// command. The command is given again on a line in step and done only when
// the analyzer took it; a command never heard is never reported done.
TEST_F(DopasowanieOdpowiedzi, PolecenieBezWlasnejOdpowiedziNieJestWykonane)
{
    struct Polecenie {
        const char* nazwa;
        int kod;
        std::function<void()> wyslij;
    };
    const Polecenie polecenia[] = {
        {"zero", 5, [] { link::Rozkaz5(0, 0); }},
        {"empty order", 0, [] { link::WyslijRozkaz0(); }},
    };
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16})
            for (const Polecenie& p : polecenia)
                for (const int zgubione : {2, 99}) {
                    SCOPED_TRACE(std::string(scisly ? "strict" : "echoing") + ", address " + std::to_string(adres) + ", "
                                 + p.nazwa + (zgubione == 2 ? ", heard at last" : ", never heard"));
                    PolaczonyModul(adres, scisly, 5);
                    const auto kod = [adres](const QByteArray& r) { return BajtRozkazu(r, adres); };
                    QList<link::PortTestowy::Kawalek> wstrzymane;
                    int odczyty = 0;
                    int poleceniaWyslane = 0;
                    int poleceniaUslyszane = 0;
                    port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                        QList<link::PortTestowy::Kawalek> kawalki;
                        const bool odczyt = kod(zapisane) == 17;
                        const bool polecenie = kod(zapisane) == p.kod;
                        if (polecenie) {
                            // The held read answer goes out at the command's
                            // first frame; the command itself is not heard.
                            const bool pierwszy = poleceniaWyslane++ == 0;
                            if (pierwszy)
                                std::swap(kawalki, wstrzymane);
                            if (poleceniaWyslane <= zgubione)
                                return kawalki;
                            ++poleceniaUslyszane;
                        }
                        const bool trzymaj = odczyt && odczyty++ == 0;
                        for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki)
                            (trzymaj ? wstrzymane : kawalki).append({1 + k.opoznienieMs, k.bajty});
                        return kawalki;
                    });
                    // The read's first answer is held; its resend's answer is taken.
                    link::CzytajEE(40);
                    ASSERT_TRUE(link::OstatniaWymianaUdana());
                    ASSERT_FALSE(wstrzymane.isEmpty());
                    komunikaty.komunikaty.clear();
                    p.wyslij();
                    EXPECT_EQ(link::OstatniaWymianaUdana(), poleceniaUslyszane > 0);
                    // Never heard: its one box is the silence it met.
                    if (poleceniaUslyszane == 0) {
                        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
                        EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(core::Tekst("TxtMsg_130")))
                            << komunikaty.komunikaty[0].tekst.toStdString();
                    } else {
                        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
                    }
                    test::PodlaczSymulatorWCzasie(port, analizator, 1);
                    komunikaty.komunikaty.clear();
                }
}

// A command whose first frame is lost leaves its answer owed, of bytes
// nothing defines, so the next command's answer could be it. The line is
// brought in step by the module's identification, whose bytes the connect
// proved, instead of by waiting out that answer's life: identifications the
// owed answers could not all make up, a quiet line, and the command is given
// again and done once its own answer is proven. A module listed otherwise
// than it identifies (swapped since) is not asked so: the link waits.
TEST_F(DopasowanieOdpowiedzi, PolecenieZaZgubionaRamkaZrownujeLinieIdentyfikacja)
{
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16})
            for (const bool inny : {false, true}) {
                SCOPED_TRACE(std::string(scisly ? "strict" : "echoing") + ", address " + std::to_string(adres)
                             + (inny ? ", listed otherwise" : ""));
                Modul* m = PolaczonyModul(adres, scisly, 7);
                if (inny)
                    stan.gModuly[std::size_t(adres)][1] ^= 0x40;
                m->usterki = {ZgubionyRozkaz(link::kRozkazZerowania)};
                analizator.wyczyscHistorie();
                komunikaty.komunikaty.clear();
                link::Rozkaz5(0, 100);
                ASSERT_TRUE(link::OstatniaWymianaUdana());
                link::Rozkaz5(1, 200);
                EXPECT_TRUE(link::OstatniaWymianaUdana());
                const QByteArray zerowanie = Bajty({link::kRozkazZerowania, 1, 200, 0, 0, 0, 0});
                EXPECT_GE(analizator.ileWykonano(adres, zerowanie), 1);
                int identyfikacje = 0;
                for (const QByteArray& r : RamkiAnalizatora())
                    identyfikacje += BajtRozkazu(r, adres) == link::kRozkazIdentyfikacji;
                // Two answers owed could look like it (the lost frame's and
                // the second command's), each maybe sent twice, and a copy of
                // the answer before them: six identifications.
                EXPECT_EQ(identyfikacje, inny ? 0 : 6);
                EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
            }
}
