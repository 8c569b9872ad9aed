// The judge alone, in its own time: what a wait's input is, given what is
// owed, and what it settles.

#include "link/judge.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using vx::link::Osad;
using vx::link::Sedzia;
using vx::link::Werdykt;

namespace {

constexpr qint64 kZycie = 3000;

// The answers awaited (not those only possible, rule 12).
QList<Sedzia::Dlug> Oczekiwane(const Sedzia& sedzia)
{
    QList<Sedzia::Dlug> d = sedzia.dlugi();
    d.removeIf([](const Sedzia::Dlug& x) { return x.cien; });
    return d;
}

// Frames of exchanges 1, 2, ... each owing an answer of the length and to the
// address given; the number of the last.
quint64 WyslaneDlugi(Sedzia& sedzia, const std::vector<std::pair<int, int>>& dlugi)
{
    quint64 w = 0;
    for (const auto& [dlugosc, adres] : dlugi) {
        ++w;
        sedzia.Wyslano(dlugosc, w, qint64(w), adres);
    }
    return w;
}

struct Zdarzenie {
    enum Rodzaj { Ramka, Rozliczenie } rodzaj;
    int liczba;       // Ramka: the reply length owed; Rozliczenie: bytes drained
    quint64 wymiana;  // Ramka: whose frame
    qint64 czas;
};

struct PrzypadekSedziego {
    const char* nazwa;
    std::vector<Zdarzenie> przed;
    int liczba; // bytes of the wait of exchange 9 (length 9)
    qint64 czas;
    Werdykt werdykt;
    int obce;
    int dlugowPo; // answers still owed after the judgement
    bool czysta = true;
    bool jednakowe = false; // every answer in the input alike (else each its own bytes)
};

class TabelaSedziego : public ::testing::TestWithParam<PrzypadekSedziego> {};

TEST_P(TabelaSedziego, OsadIZostaleDlugi)
{
    const PrzypadekSedziego& p = GetParam();
    Sedzia sedzia(kZycie);
    for (const Zdarzenie& z : p.przed) {
        if (z.rodzaj == Zdarzenie::Ramka)
            sedzia.Wyslano(z.liczba, z.wymiana, z.czas);
        else
            sedzia.Rozlicz(QByteArray(z.liczba, 'x'), z.czas);
    }
    QByteArray wejscie;
    for (int i = 0; i < p.liczba; ++i)
        wejscie.append(p.jednakowe ? 'x' : char('a' + i / 9));
    const Osad osad = sedzia.Osadz(wejscie, 9, 9, p.czas, p.czysta);
    EXPECT_EQ(osad.werdykt, p.werdykt);
    EXPECT_EQ(osad.obce, p.obce);
    EXPECT_EQ(sedzia.dlugi().size(), p.dlugowPo);
}

using Z = Zdarzenie;
INSTANTIATE_TEST_SUITE_P(
    Przypadki, TabelaSedziego,
    ::testing::Values(
        PrzypadekSedziego{"alone", {{Z::Ramka, 9, 9, 0}}, 9, 5, Werdykt::Wlasna, 0, 0},
        // Nothing of a muddled input settles anything.
        PrzypadekSedziego{"byte_too_many", {{Z::Ramka, 9, 9, 0}}, 10, 5, Werdykt::Metna, 0, 1},
        PrzypadekSedziego{"frame_and_resend_both", {{Z::Ramka, 9, 9, 0}, {Z::Ramka, 9, 9, 300}}, 18, 400,
                          Werdykt::Wlasna, 0, 0},
        // The second alike may be the first one's copy: it settles nothing.
        PrzypadekSedziego{"frame_and_resend_alike", {{Z::Ramka, 9, 9, 0}, {Z::Ramka, 9, 9, 300}}, 18, 400,
                          Werdykt::Wlasna, 0, 1, true, true},
        PrzypadekSedziego{"resend_one_of_two", {{Z::Ramka, 9, 9, 0}, {Z::Ramka, 9, 9, 300}}, 9, 400,
                          Werdykt::Wlasna, 0, 1},
        PrzypadekSedziego{"two_where_one_owed", {{Z::Ramka, 9, 9, 0}}, 18, 5, Werdykt::Metna, 0, 1},
        // The line did not go quiet before the frame: whatever it is, not proven.
        PrzypadekSedziego{"line_not_drained", {{Z::Ramka, 9, 9, 0}}, 9, 5, Werdykt::Niepewna, 0, 1, false},
        // Another frame's answer still owed, its bytes unknown: it may be
        // there, whole or in part; nothing is settled.
        PrzypadekSedziego{"other_owed", {{Z::Ramka, 9, 8, 0}, {Z::Ramka, 9, 9, 100}}, 9, 105, Werdykt::Niepewna,
                          1, 2},
        PrzypadekSedziego{"other_owed_and_own_merged", {{Z::Ramka, 9, 8, 0}, {Z::Ramka, 9, 9, 100}}, 18, 105,
                          Werdykt::Niepewna, 1, 2},
        // Another count owed: its answer and the head of a cut own answer
        // could make up the count.
        PrzypadekSedziego{"other_count_owed", {{Z::Ramka, 4, 8, 0}, {Z::Ramka, 9, 9, 100}}, 9, 105,
                          Werdykt::Niepewna, 1, 2},
        // Past its life an answer is no longer owed.
        PrzypadekSedziego{"other_owed_dead", {{Z::Ramka, 9, 8, 0}, {Z::Ramka, 9, 9, 3500}}, 9, 3505,
                          Werdykt::Wlasna, 0, 0},
        // Bytes in a drain settle nothing: a count cannot tell which answer they were.
        PrzypadekSedziego{"other_seen_in_drain",
                          {{Z::Ramka, 9, 8, 0}, {Z::Rozliczenie, 9, 0, 50}, {Z::Ramka, 9, 9, 100}}, 9, 105,
                          Werdykt::Niepewna, 1, 2}),
    [](const auto& info) { return std::string(info.param.nazwa); });

// An unproven answer settles nothing, its own frame's included: each
// exchange in the meantime leaves its debt, and all of them end with their
// lives; the next answer then is proven.
TEST(Sedzia, NiepewnaNieSplacaNiczegoAzDlugiUmra)
{
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(9, 1, 0);
    sedzia.Wyslano(9, 2, 1000);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'x'), 9, 2, 1005, true).werdykt, Werdykt::Niepewna);
    ASSERT_EQ(sedzia.dlugi().size(), 2);
    EXPECT_EQ(sedzia.Obce(0, 1005), 2);
    EXPECT_EQ(sedzia.KoniecObcych(0, 1005), 4000);
    sedzia.Wyslano(9, 3, 4001);
    EXPECT_EQ(sedzia.Osadz(QByteArray(9, 'x'), 9, 3, 4005, true).werdykt, Werdykt::Wlasna);
    EXPECT_TRUE(sedzia.dlugi().isEmpty());
}

// The answer a frame still owes after one of its answers was proven holds
// the same bytes where every answer does: a reply that differs there is not
// it, whole or in part, unless bytes seen since may have held a piece of it.
TEST(Sedzia, DlugZnaBajtyPokazaneGdzieKazdaOdpowiedzJestTaSama)
{
    const QByteArray komorka = QByteArray::fromHex("0a051101020304aaaa");
    QByteArray inna = komorka;
    inna[4] = char(0x77);
    const auto poOdczycie = [&](Sedzia& sedzia) {
        sedzia.Wyslano(9, 1, 0);
        sedzia.Wyslano(9, 1, 300); // the resend
        ASSERT_EQ(sedzia.Osadz(komorka, 9, 1, 400, true, {3, 4, 5, 6}).werdykt, Werdykt::Wlasna);
        ASSERT_EQ(sedzia.dlugi().size(), 1);
    };
    {
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Wyslano(9, 2, 500);
        EXPECT_EQ(sedzia.Osadz(inna, 9, 2, 505, true).werdykt, Werdykt::Wlasna);
        // Bytes it does hold: not proven.
        sedzia.Wyslano(9, 3, 600);
        EXPECT_EQ(sedzia.Osadz(komorka, 9, 3, 605, true).werdykt, Werdykt::Niepewna);
    }
    {
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Rozlicz(QByteArray(3, 'x'), 450); // a head of it, perhaps
        sedzia.Wyslano(9, 2, 500);
        EXPECT_EQ(sedzia.Osadz(inna, 9, 2, 505, true).werdykt, Werdykt::Niepewna);
    }
    {
        // A debt of another length proves nothing by its known bytes.
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Wyslano(7, 2, 500);
        EXPECT_EQ(sedzia.Osadz(inna.left(7), 7, 2, 505, true).werdykt, Werdykt::Niepewna);
    }
}

// Each device answers its frames in order: an answer proven the frame's own
// settles the answers still owed by earlier frames to the same address (they
// came before it or never will), not those of another address (the CPU may
// pass a module's late answer on after it answered a later frame itself) nor
// of a frame whose address is not known.
TEST(Sedzia, DowiedzionaOdpowiedzRozliczaWczesniejszeTegoSamegoAdresu)
{
    const QByteArray komorka = QByteArray::fromHex("0a051101020304aaaa");
    QByteArray inna = komorka;
    inna[4] = char(0x77);
    // Three exchanges, each a frame and its resend answered once: address 5,
    // the CPU, a frame of no known address. Each leaves an answer owed.
    Sedzia sedzia(kZycie);
    const int adresy[] = {5, 0, -1};
    for (int i = 0; i < 3; ++i) {
        const quint64 w = quint64(i + 1);
        sedzia.Wyslano(9, w, i * 100, adresy[i]);
        sedzia.Wyslano(9, w, i * 100 + 50, adresy[i]);
        QByteArray odp = komorka;
        odp[5] = char(0x40 + i);
        ASSERT_EQ(sedzia.Osadz(odp, 9, w, i * 100 + 60, true, {3, 4, 5, 6}).werdykt, Werdykt::Wlasna) << i;
    }
    ASSERT_EQ(sedzia.dlugi().size(), 3);
    sedzia.Wyslano(9, 4, 500, 5);
    ASSERT_EQ(sedzia.Osadz(inna, 9, 4, 505, true).werdykt, Werdykt::Wlasna);
    // Address 5's earlier answer settled; the CPU's and the unknown one stay.
    ASSERT_EQ(sedzia.dlugi().size(), 2);
    EXPECT_EQ(sedzia.dlugi().at(0).wymiana, 2u);
    EXPECT_EQ(sedzia.dlugi().at(1).wymiana, 3u);

    Sedzia druga(kZycie);
    druga.Wyslano(9, 1, 0, 5);
    druga.Wyslano(9, 1, 300, 5);
    ASSERT_EQ(druga.Osadz(komorka, 9, 1, 400, true, {3, 4, 5, 6}).werdykt, Werdykt::Wlasna);
    druga.Wyslano(9, 2, 410, 6);
    ASSERT_EQ(druga.Osadz(inna, 9, 2, 420, true, {3, 4, 5, 6}).werdykt, Werdykt::Wlasna);
    // Address 6's proven answer leaves address 5's owed.
    ASSERT_EQ(druga.dlugi().size(), 1);
    druga.Wyslano(9, 3, 500, 5);
    QByteArray trzecia = inna;
    trzecia[6] = char(0x55); // not a repeat of the answer before it (rule 11)
    ASSERT_EQ(druga.Osadz(trzecia, 9, 3, 505, true, {3, 4, 5, 6}).werdykt, Werdykt::Wlasna);
    // Address 5's own settles it: a copy of cell 1's bytes now is no owed answer.
    EXPECT_TRUE(druga.dlugi().isEmpty());
    druga.Wyslano(9, 4, 600, 5);
    EXPECT_EQ(druga.Osadz(komorka, 9, 4, 605, true).werdykt, Werdykt::Wlasna);
}

// An answer that repeats the one before it, to another frame, may be that
// one's copy with its own lost: no count shows it, so it stands only once a
// later answer to its frame, no such copy itself, agrees; one that differs is
// the frame's own. It settles nothing of earlier frames. Answers repeated to
// one frame (a reading asked again) are no copies.
TEST(Sedzia, OdpowiedzPowtarzajacaPoprzedniaInnejRamkiMozeBycKopia)
{
    const QByteArray ramka10 = QByteArray::fromHex("110a0000000000");
    const QByteArray ramka11 = QByteArray::fromHex("110b0000000000");
    const QByteArray a = QByteArray::fromHex("11ffffffff0000");
    const QByteArray b = QByteArray::fromHex("1101020304aaaa");
    for (const bool zgodna : {true, false}) {
        SCOPED_TRACE(zgodna ? "the frame asked again agrees" : "the frame asked again shows its own");
        Sedzia sedzia(kZycie);
        sedzia.Wyslano(7, 1, 0, 16, ramka10);
        const Osad pierwsza = sedzia.Osadz(a, 7, 1, 5, true, {1, 2, 3, 4});
        ASSERT_EQ(pierwsza.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(pierwsza.kopia);
        const quint64 nr10 = sedzia.OstatniaPrzyjeta();

        sedzia.Wyslano(7, 2, 10, 16, ramka11);
        const Osad kopia = sedzia.Osadz(a, 7, 2, 15, true, {1, 2, 3, 4});
        ASSERT_EQ(kopia.werdykt, Werdykt::Wlasna);
        EXPECT_TRUE(kopia.kopia);
        const quint64 nr11 = sedzia.OstatniaPrzyjeta();
        sedzia.Cisza();
        EXPECT_TRUE(sedzia.Potwierdzona(nr10));
        EXPECT_TRUE(sedzia.Podejrzana(nr11));
        EXPECT_FALSE(sedzia.Potwierdzona(nr11)) << "a quiet line does not make a copy an answer";

        sedzia.Wyslano(7, 3, 20, 16, ramka11);
        const Osad ponowna = sedzia.Osadz(zgodna ? a : b, 7, 3, 25, true, {1, 2, 3, 4});
        ASSERT_EQ(ponowna.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(ponowna.kopia);
        const quint64 nr11b = sedzia.OstatniaPrzyjeta();
        sedzia.Cisza();
        EXPECT_TRUE(sedzia.Potwierdzona(nr11b));
        EXPECT_EQ(sedzia.Potwierdzona(nr11), zgodna);
        // Other bytes show the first was a copy: the frame's answer it stood
        // for may still come, so one is owed again, holding the cell's bytes.
        // The same bytes again may be a copy too: its answer stays possible.
        const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
        ASSERT_EQ(owed.size(), zgodna ? 0 : 1);
        EXPECT_EQ(sedzia.dlugi().size() - owed.size(), zgodna ? 1 : 0);
        if (!zgodna) {
            EXPECT_EQ(owed.at(0).wymiana, 3u);
            EXPECT_TRUE(owed.at(0).wykluczona(a));
            EXPECT_FALSE(owed.at(0).wykluczona(b));
        }

        // A reading asked again of one frame repeats itself: no copy.
        sedzia.Wyslano(7, 4, 30, 16, ramka11);
        EXPECT_FALSE(sedzia.Osadz(zgodna ? a : b, 7, 4, 35, true, {1, 2, 3, 4}).kopia);
    }

    // A copy settles no answer owed by an earlier frame to its address: it
    // may be the answer before it come again, ahead of those.
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(7, 1, 0, 16, ramka10);
    ASSERT_EQ(sedzia.Osadz(a, 7, 1, 5, true).werdykt, Werdykt::Wlasna);
    // Owed, and known to hold 0x01 where `a` holds 0xFF.
    sedzia.Wyslano(7, 2, 10, 16, QByteArray::fromHex("130c0001020304"), {{{1, 0x01}}});
    sedzia.Wyslano(7, 3, 20, 16, ramka11);
    const Osad kopia = sedzia.Osadz(a, 7, 3, 25, true);
    ASSERT_EQ(kopia.werdykt, Werdykt::Wlasna);
    EXPECT_TRUE(kopia.kopia);
    const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
    ASSERT_EQ(owed.size(), 1);
    EXPECT_EQ(owed.at(0).wymiana, 2u);
    // Its frame's own answer may still come: possible, its bytes not known.
    ASSERT_EQ(sedzia.dlugi().size(), 2);
    const Sedzia::Dlug& cien = sedzia.dlugi().at(1);
    EXPECT_TRUE(cien.cien);
    EXPECT_EQ(cien.ramka, ramka11);
    EXPECT_FALSE(cien.wykluczona(a));
}

// An answer shown to have been a copy leaves its frame's own owed again, but
// only as long as that answer was owed: it came within its life of its frame
// or never will. A CPU read (its bytes may change, so no bytes are known)
// asked again after the line was waited clean then costs no second wait.
TEST(Sedzia, OdpowiedzZastapionaKopiaDluznaTylkoDoKoncaSwojegoZycia)
{
    const QByteArray ramkaA = QByteArray::fromHex("0312014502");
    const QByteArray ramkaB = QByteArray::fromHex("031201b002");
    const QByteArray ramkaC = QByteArray::fromHex("031201c602");
    const QByteArray a(16, char(0x1e));
    const QByteArray b(16, char(0x35));
    const QByteArray c(16, char(0x0d));
    struct Przypadek {
        const char* nazwa;
        qint64 ponownie; // when B is asked again
        int dlugowPo;    // answers owed after B's other bytes
    };
    for (const Przypadek& p : {Przypadek{"asked again within the copied answer's life", 1000, 1},
                               Przypadek{"asked again after it", 3200, 0}}) {
        SCOPED_TRACE(p.nazwa);
        Sedzia sedzia(kZycie);
        sedzia.Wyslano(16, 1, 0, 0, ramkaA);
        ASSERT_EQ(sedzia.Osadz(a, 16, 1, 5, true).werdykt, Werdykt::Wlasna);
        sedzia.Wyslano(16, 2, 10, 0, ramkaB); // owed until 3010
        const Osad kopia = sedzia.Osadz(a, 16, 2, 15, true);
        ASSERT_EQ(kopia.werdykt, Werdykt::Wlasna);
        ASSERT_TRUE(kopia.kopia);

        sedzia.Wyslano(16, 3, p.ponownie, 0, ramkaB);
        const Osad inna = sedzia.Osadz(b, 16, 3, p.ponownie + 5, true);
        ASSERT_EQ(inna.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(inna.kopia);
        const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
        ASSERT_EQ(owed.size(), p.dlugowPo);
        if (p.dlugowPo > 0) {
            EXPECT_EQ(owed.at(0).smierc, 3010) << "the copied answer's own life, not a new one";
        }

        // The next read: proven once that answer's life is over.
        sedzia.Wyslano(16, 4, p.ponownie + 10, 0, ramkaC);
        EXPECT_EQ(sedzia.Osadz(c, 16, 4, p.ponownie + 15, true).werdykt,
                  p.dlugowPo > 0 ? Werdykt::Niepewna : Werdykt::Wlasna);
    }
}

// A read resent owes two answers; one that may be a copy of the answer
// before it settles one and says nothing of the other's bytes: another
// frame's input holding the cell's bytes may still be that answer.
TEST(Sedzia, MozliwaKopiaNieMowiNicOBajtachDlugu)
{
    const QByteArray ramka10 = QByteArray::fromHex("110a0000000000");
    const QByteArray ramka11 = QByteArray::fromHex("110b0000000000");
    const QByteArray a = QByteArray::fromHex("11ffffffff0000");
    const QByteArray b = QByteArray::fromHex("1101020304aaaa");
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(7, 1, 0, 16, ramka10);
    ASSERT_EQ(sedzia.Osadz(a, 7, 1, 5, true, {1, 2, 3, 4}).werdykt, Werdykt::Wlasna);
    sedzia.Wyslano(7, 2, 10, 16, ramka11);
    sedzia.Wyslano(7, 2, 40, 16); // its resend
    ASSERT_TRUE(sedzia.Osadz(a, 7, 2, 45, true, {1, 2, 3, 4}).kopia);
    const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
    ASSERT_EQ(owed.size(), 1);
    EXPECT_TRUE(owed.at(0).znane.isEmpty());
    EXPECT_FALSE(owed.at(0).wykluczona(b));

    // Another frame's input holding the cell's bytes may be that answer.
    sedzia.Wyslano(7, 3, 50, 16, QByteArray::fromHex("09000000000000"));
    EXPECT_NE(sedzia.Osadz(b, 7, 3, 55, true, {1, 2, 3, 4}).werdykt, Werdykt::Wlasna);
}

// An answer of another length: its copy may be the head of the next frame's
// input, the rest of it a piece of that frame's own answer; or the input may
// be the head of its copy. Then the rest of the frame's own answer may come
// in front of the head of the next: the frame asked again is proven only by
// an answer that agrees; one with other bytes (that rest and that head, as a
// port hands them over) is no answer.
TEST(Sedzia, KopiaOdpowiedziInnejDlugosciNaPoczatkuWejscia)
{
    const QByteArray modul = QByteArray::fromHex("b09402a0a7aeb5bcc3");
    const QByteArray reszta = QByteArray::fromHex("90919293949596");
    const QByteArray cpu = QByteArray::fromHex("909192939495969798999a9b9c9d9e9f");
    struct Przypadek {
        const char* nazwa;
        QByteArray przed;
        int dlugoscPrzed;
        QByteArray wejscie;
        int dlugosc;
        bool kopia;
        QByteArray potem; // the input of the same frame asked again
        Werdykt werdyktPotem;
    };
    const Przypadek przypadki[] = {
        {"the module's answer, then seven bytes of the CPU's; then the rest and the next head", modul, 9,
         modul + reszta, 16, true, cpu.mid(7) + cpu.left(7), Werdykt::Niepewna},
        {"the module's answer, then seven bytes of the CPU's; then the same", modul, 9, modul + reszta, 16, true,
         modul + reszta, Werdykt::Wlasna},
        {"the CPU's own", modul, 9, cpu, 16, false, cpu, Werdykt::Wlasna},
        {"the head of the CPU's answer before; then its rest and the next head", cpu, 16, cpu.left(9), 9, true,
         cpu.mid(9) + modul.left(2), Werdykt::Niepewna},
        {"the head of the CPU's answer before; then the module's own", cpu, 16, cpu.left(9), 9, true, modul,
         Werdykt::Niepewna},
        {"the module's own", cpu, 16, modul, 9, false, modul, Werdykt::Wlasna},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Sedzia sedzia(kZycie);
        const int adres = p.dlugosc == 9 ? 5 : 0;
        const QByteArray ramka = adres == 5 ? QByteArray::fromHex("0a0511100001000000") : QByteArray::fromHex("0309010000");
        sedzia.Wyslano(p.dlugoscPrzed, 1, 0, p.dlugoscPrzed == 9 ? 5 : 0, QByteArray::fromHex("0a0511200001000000"));
        ASSERT_EQ(sedzia.Osadz(p.przed, p.dlugoscPrzed, 1, 5, true).werdykt, Werdykt::Wlasna);
        sedzia.Wyslano(p.dlugosc, 2, 10, adres, ramka);
        const Osad osad = sedzia.Osadz(p.wejscie, p.dlugosc, 2, 15, true);
        ASSERT_EQ(osad.werdykt, Werdykt::Wlasna);
        EXPECT_EQ(osad.kopia, p.kopia);
        const quint64 nr = sedzia.OstatniaPrzyjeta();
        EXPECT_EQ(sedzia.Podejrzana(nr), p.kopia);
        sedzia.Wyslano(p.dlugosc, 3, 20, adres, ramka);
        const Osad potem = sedzia.Osadz(p.potem, p.dlugosc, 3, 25, true);
        EXPECT_EQ(potem.werdykt, p.werdyktPotem);
        // The first stands only where the second agreed with it.
        EXPECT_EQ(sedzia.Podejrzana(nr), p.kopia && p.werdyktPotem != Werdykt::Wlasna);
    }
}

// A cell read asked again that gets the bytes of the answer before it may
// have got that answer's copy, its own still to come. Its answer stays
// possible: nothing waits for it, but an answer of another frame that holds
// the cell's bytes may be it and is taken as a possible copy (then asked
// again: its own frame's next answer decides). An answer of the module that
// does not hold them settles it; bytes seen that were no answer end it.
TEST(Sedzia, TaSamaOdpowiedzTejSamejRamkiZostawiaJejOdpowiedzMozliwa)
{
    const QByteArray odczyt = QByteArray::fromHex("0a05110a0000000000");
    const QByteArray identyfikacja = QByteArray::fromHex("0a0509000000000000");
    const QByteArray komorka = QByteArray::fromHex("a557bb556677888d17");
    const QByteArray pozna = QByteArray::fromHex("e0e5d355667788" "43d9"); // the read's own, other open bytes
    const QByteArray modul = QByteArray::fromHex("0b866a21030702d371");
    const QList<int> stale = {3, 4, 5, 6};
    const auto poKopii = [&](Sedzia& sedzia) {
        sedzia.Wyslano(9, 1, 0, 5, odczyt);
        ASSERT_EQ(sedzia.Osadz(komorka, 9, 1, 5, true, stale).werdykt, Werdykt::Wlasna);
        sedzia.Wyslano(9, 2, 10, 5, odczyt);
        const Osad druga = sedzia.Osadz(komorka, 9, 2, 15, true, stale);
        ASSERT_EQ(druga.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(druga.kopia) << "the same frame's answer: the cell's bytes either way";
        EXPECT_TRUE(Oczekiwane(sedzia).isEmpty());
        ASSERT_EQ(sedzia.dlugi().size(), 1);
        EXPECT_TRUE(sedzia.dlugi().at(0).cien);
        EXPECT_EQ(sedzia.Obce(0, 20), 0) << "nothing waits for it";
        EXPECT_EQ(sedzia.KoniecObcych(0, 20), 20);
    };
    // The next frame after it and the answer that comes in its wait.
    const auto potem = [&](Sedzia& sedzia, const QByteArray& ramka, const QByteArray& odpowiedz, int adres = 5) {
        sedzia.Wyslano(9, 3, 20, adres, ramka);
        return sedzia.Osadz(odpowiedz, 9, 3, 25, true, stale);
    };
    {
        SCOPED_TRACE("the read's own answer comes in the identification's wait");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        const Osad osad = potem(sedzia, identyfikacja, pozna);
        ASSERT_EQ(osad.werdykt, Werdykt::Wlasna);
        EXPECT_TRUE(osad.kopia);
        const quint64 nr = sedzia.OstatniaPrzyjeta();
        // It stood for the read's possible answer; the identification's own
        // may still come.
        EXPECT_TRUE(Oczekiwane(sedzia).isEmpty());
        ASSERT_EQ(sedzia.dlugi().size(), 1);
        EXPECT_EQ(sedzia.dlugi().at(0).ramka, identyfikacja);
        // Asked again: the identification's own shows the first was not.
        sedzia.Wyslano(9, 4, 30, 5, identyfikacja);
        const Osad ponowna = sedzia.Osadz(modul, 9, 4, 35, true, stale);
        ASSERT_EQ(ponowna.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(ponowna.kopia);
        sedzia.Cisza();
        EXPECT_FALSE(sedzia.Potwierdzona(nr));
        EXPECT_TRUE(sedzia.Potwierdzona(sedzia.OstatniaPrzyjeta()));
        ASSERT_EQ(sedzia.dlugi().size(), 1) << "the identification's answer the first stood for is owed again";
        EXPECT_FALSE(sedzia.dlugi().at(0).cien);
        EXPECT_FALSE(sedzia.dlugi().at(0).wykluczona(modul));
    }
    {
        SCOPED_TRACE("the read's own answer, then its copy: no agreement");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        ASSERT_TRUE(potem(sedzia, identyfikacja, pozna).kopia);
        const quint64 nr = sedzia.OstatniaPrzyjeta();
        sedzia.Wyslano(9, 4, 30, 5, identyfikacja);
        const Osad kopia = sedzia.Osadz(pozna, 9, 4, 35, true, stale);
        ASSERT_EQ(kopia.werdykt, Werdykt::Wlasna);
        EXPECT_TRUE(kopia.kopia) << "the same bytes may be the read's answer come again";
        sedzia.Cisza();
        EXPECT_FALSE(sedzia.Potwierdzona(nr));
        EXPECT_FALSE(sedzia.Potwierdzona(sedzia.OstatniaPrzyjeta()));
    }
    {
        SCOPED_TRACE("the identification's own, not the cell's bytes: it settles the possible one");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        const Osad osad = potem(sedzia, identyfikacja, modul);
        ASSERT_EQ(osad.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(osad.kopia);
        EXPECT_TRUE(sedzia.dlugi().isEmpty());
    }
    {
        SCOPED_TRACE("the cell's bytes from another module: the CPU may pass a late answer on in any order");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        EXPECT_TRUE(potem(sedzia, QByteArray::fromHex("0a06110a0000000000"), pozna, 6).kopia);
    }
    {
        SCOPED_TRACE("the same frame again: the cell's bytes, no copy, its answer possible still");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        const Osad osad = potem(sedzia, odczyt, pozna);
        ASSERT_EQ(osad.werdykt, Werdykt::Wlasna);
        EXPECT_FALSE(osad.kopia);
        ASSERT_EQ(sedzia.dlugi().size(), 1);
        EXPECT_TRUE(sedzia.dlugi().at(0).cien);
        EXPECT_EQ(sedzia.dlugi().at(0).wymiana, 3u);
    }
    {
        SCOPED_TRACE("bytes drained that were no answer: it may have been among them");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        sedzia.Rozlicz(pozna, 20);
        EXPECT_TRUE(sedzia.dlugi().isEmpty());
    }
    {
        SCOPED_TRACE("its life over");
        Sedzia sedzia(kZycie);
        poKopii(sedzia);
        sedzia.Wyslano(9, 3, 20 + kZycie, 5, identyfikacja);
        EXPECT_FALSE(sedzia.Osadz(pozna, 9, 3, 25 + kZycie, true, stale).kopia);
    }
}

// A whole-cell write's answer holds the four bytes written, or the refusal
// mark at b1's place, whatever that attempt did: one still owed is no answer
// that shows neither, so such an answer of the next frame is that frame's
// own and settles it (rule 9); one that shows either could be the owed one.
TEST(Sedzia, OdpowiedzZapisuKomorkiToEchoAlboOdmowa)
{
    const Sedzia::Bajty echo{{5, 0x11}, {6, 0x22}, {7, 0x33}, {8, 0x44}};
    const QList<Sedzia::Bajty> zapis{echo, {{6, 0xA2}}};
    struct Wiersz {
        const char* opis;
        const char* nastepna; // the next frame's input
        bool dotkniety;       // bytes were seen meanwhile that were no answer taken
        Werdykt werdykt;
    };
    const Wiersz wiersze[] = {
        {"another cell's echo", "0a0513000055223344", false, Werdykt::Wlasna},
        {"the bytes written", "0a0513000011223344", false, Werdykt::Niepewna},
        {"a refusal", "0a05130000ffa2ffff", false, Werdykt::Niepewna},
        {"another cell's echo, the owed one touched", "0a0513000055223344", true, Werdykt::Niepewna},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.opis);
        Sedzia sedzia(kZycie);
        sedzia.Wyslano(9, 1, 0, 5, {}, zapis);
        sedzia.Wyslano(9, 1, 300, 5, {}, zapis); // the resend
        ASSERT_EQ(sedzia.Osadz(QByteArray::fromHex("0a0513000011223344"), 9, 1, 400, true).werdykt, Werdykt::Wlasna);
        ASSERT_EQ(sedzia.dlugi().size(), 1);
        if (w.dotkniety)
            sedzia.Rozlicz("x", 450);
        sedzia.Wyslano(9, 2, 500, 5);
        EXPECT_EQ(sedzia.Osadz(QByteArray::fromHex(w.nastepna), 9, 2, 505, true).werdykt, w.werdykt);
        EXPECT_EQ(sedzia.dlugi().isEmpty(), w.werdykt == Werdykt::Wlasna);
    }
}

// A module brought in step by its identification (rule 10): the answers it
// owed before the identifications are settled, theirs still owed hold the
// identification's bytes; another address's stay as they were. What an
// answer owed can be ruled out by: its bytes known, or a write's echo and
// refusal both unlike the bytes asked for.
TEST(Sedzia, ZrownanieZModulemRozliczaJegoWczesniejszeOdpowiedzi)
{
    const Sedzia::Bajty identyfikacja{{3, 0x21}, {4, 3}, {5, 7}, {6, 2}};
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(9, 1, 0, 5);   // a command, its answer owed
    sedzia.Wyslano(9, 2, 100, 6); // another module's
    sedzia.Wyslano(9, 3, 200, 5); // the identifications
    sedzia.Wyslano(9, 4, 300, 5);
    sedzia.Osadz(QByteArray::fromHex("0a0509212203070200"), 9, 4, 310, true); // unproven: touches them all
    sedzia.Zrownano(5, 3, identyfikacja);
    ASSERT_EQ(sedzia.dlugi().size(), 3);
    EXPECT_EQ(sedzia.dlugi().at(0).wymiana, 2u);
    EXPECT_TRUE(sedzia.dlugi().at(0).dotkniety);
    for (int i = 1; i < 3; ++i) {
        const Sedzia::Dlug& d = sedzia.dlugi().at(i);
        EXPECT_FALSE(d.dotkniety);
        EXPECT_EQ(d.znane, identyfikacja);
        EXPECT_FALSE(d.wykluczaBajty(identyfikacja));
        EXPECT_TRUE(d.wykluczaBajty({{4, 9}}));
        EXPECT_FALSE(d.wykluczaBajty({{7, 9}})) << "a place it does not know";
    }

    Sedzia::Dlug zapis;
    zapis.mozliwe = {{{5, 0x11}, {6, 0x22}}, {{6, 0xA2}}};
    EXPECT_TRUE(zapis.wykluczaBajty({{6, 0x33}}));
    EXPECT_FALSE(zapis.wykluczaBajty({{6, 0x22}}));
    EXPECT_FALSE(zapis.wykluczaBajty({{6, 0xA2}}));
    EXPECT_FALSE(zapis.wykluczaBajty({{5, 0x77}})) << "a refusal may hold anything there";
    zapis.dotkniety = true;
    EXPECT_FALSE(zapis.wykluczaBajty({{6, 0x33}}));
}

// An exchange sent only to bring the CPU in step: an input of whole answers of
// its length that holds more bytes than every answer the CPU still owes from
// earlier frames could fill is its own in part at least, so by the CPU's order
// those came before it or never will. One those could fill proves nothing, nor
// does it without the flag (its answer would be a value: a late one-byte
// answer in front and its last byte lost take it shifted), nor with another
// device's answer that could be it.
TEST(Sedzia, WymianaZrownaniaRozliczaDlugiUrzadzenia)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<std::pair<int, int>> dlugi; // length and address of each earlier answer owed
        bool dotkniete;
        bool zrownanie;
        Werdykt werdykt;
        int dlugowPo; // of the earlier ones
    };
    const Przypadek przypadki[] = {
        {"a write's one-byte answer", {{1, 0}}, false, true, Werdykt::Wlasna, 0},
        {"three of them, touched", {{1, 0}, {1, 0}, {1, 0}}, true, true, Werdykt::Wlasna, 0},
        {"six of them fill all but one byte", {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}, false, true,
         Werdykt::Wlasna, 0},
        {"seven of them could be all of it", {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}, false, true,
         Werdykt::Niepewna, 7},
        {"a block read's answer is longer", {{16, 0}}, false, true, Werdykt::Metna, 1},
        {"not an exchange that brings it in step", {{1, 0}}, false, false, Werdykt::Niepewna, 1},
        {"another device's answer of its length", {{1, 0}, {7, 5}}, false, true, Werdykt::Niepewna, 2},
    };
    const QByteArray odpowiedz = QByteArray::fromHex("000311009500a4");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Sedzia sedzia(kZycie);
        const quint64 zrownanie = WyslaneDlugi(sedzia, p.dlugi) + 1;
        if (p.dotkniete)
            sedzia.Rozlicz(QByteArray(1, '\x04'), 50);
        sedzia.Wyslano(7, zrownanie, 100, 0, QByteArray::fromHex("09000000000000"));
        const int wejscie = p.werdykt == Werdykt::Metna ? 16 : 7;
        const Osad osad = sedzia.Osadz(odpowiedz.repeated(3).left(wejscie), 7, zrownanie, 110, true, {}, p.zrownanie);
        EXPECT_EQ(osad.werdykt, p.werdykt);
        const auto wczesniejsze = std::count_if(sedzia.dlugi().begin(), sedzia.dlugi().end(),
                                                [&](const Sedzia::Dlug& d) { return d.wymiana < zrownanie; });
        EXPECT_EQ(wczesniejsze, p.dlugowPo);
    }
}

// The exchange that brings the CPU in step, where answers owed came in front
// of its own: at least its answer's length and more than every other answer
// owed could fill, its own came, and the CPU's earlier ones came or never will.
TEST(Sedzia, WymianaZrownaniaPoOdpowiedziachPrzedNia)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<std::pair<int, int>> dlugi; // earlier answers owed: length, address
        int wyslane;                            // frames of the exchange (2: sent again)
        int liczba;                             // bytes its wait took
        bool rozliczone;
    };
    const Przypadek przypadki[] = {
        {"a block read's answer came in front", {{80, 0}}, 1, 208, true},
        {"a write's and a read's", {{1, 0}, {16, 0}}, 1, 145, true},
        {"no more than those could fill", {{80, 0}, {80, 0}}, 1, 160, false},
        {"with another device's they could fill it", {{80, 0}, {128, 5}}, 1, 208, false},
        {"another device's too, and still more", {{80, 0}, {9, 5}}, 1, 208, true},
        {"its answer's length not there", {{1, 0}}, 1, 100, false},
        {"sent again: a second answer may still come", {{80, 0}}, 2, 208, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Sedzia sedzia(kZycie);
        const quint64 zrownanie = WyslaneDlugi(sedzia, p.dlugi) + 1;
        for (int i = 0; i < p.wyslane; ++i)
            sedzia.Wyslano(128, zrownanie, 100 + i, 0);
        const auto ile = sedzia.dlugi().size();
        EXPECT_EQ(sedzia.ZrownanoWymiana(zrownanie, 0, p.liczba, 128, 150), p.rozliczone);
        if (p.rozliczone) {
            // Another device's answers stay owed.
            EXPECT_TRUE(std::all_of(sedzia.dlugi().begin(), sedzia.dlugi().end(),
                                    [](const Sedzia::Dlug& d) { return d.adres != 0; }));
        } else {
            EXPECT_EQ(sedzia.dlugi().size(), ile);
        }
    }
}

// The same frame sent again right after it, whose answers all hold the same
// bytes (rule 6): the answer the first still owes is the second's own too,
// taken first where the bytes allow. Any other frame between, or an answer
// that shows other bytes than it holds, and it is not.
TEST(Sedzia, TaSamaRamkaZarazPotemMaTeSameDlugi)
{
    const QByteArray ramka = QByteArray::fromHex("0a05110a0000000000");
    const QByteArray inna = QByteArray::fromHex("0a05110b0000000000");
    const QByteArray komorka = QByteArray::fromHex("0a051101020304aaaa");
    QByteArray zmieniona = komorka;
    zmieniona[3] = char(0x77);
    const QList<int> stale = {3, 4, 5, 6};
    const auto poOdczycie = [&](Sedzia& sedzia) {
        sedzia.Wyslano(9, 1, 0, 5, ramka);
        sedzia.Wyslano(9, 1, 300, 5, ramka); // the resend
        ASSERT_EQ(sedzia.Osadz(komorka, 9, 1, 400, true, stale).werdykt, Werdykt::Wlasna);
        ASSERT_EQ(sedzia.dlugi().size(), 1);
    };
    // The same bytes: the earlier answer taken, the second one's owed. Other
    // bytes: not the earlier answer, which stays owed with its own.
    for (const auto& [odpowiedz, zostaje] : {std::pair{komorka, 2u}, std::pair{zmieniona, 1u}}) {
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Wyslano(9, 2, 500, 5, ramka);
        EXPECT_EQ(sedzia.Osadz(odpowiedz, 9, 2, 505, true, stale).werdykt, Werdykt::Wlasna);
        const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
        ASSERT_EQ(owed.size(), 1);
        EXPECT_EQ(owed.at(0).wymiana, zostaje);
        if (zostaje == 1u) {
            EXPECT_TRUE(owed.at(0).wykluczona(zmieniona));
        }
    }
    {
        // Another frame between: the same bytes again prove nothing.
        Sedzia sedzia(kZycie);
        poOdczycie(sedzia);
        sedzia.Wyslano(9, 2, 500, 6, inna);
        sedzia.Wyslano(9, 3, 600, 5, ramka);
        EXPECT_EQ(sedzia.Osadz(komorka, 9, 3, 605, true, stale).werdykt, Werdykt::Niepewna);
    }
}

} // namespace

// An answer taken stands only once the line was seen quiet after it with
// every byte since taken as answers: whatever else comes before the quiet
// withdraws it, also bytes left over after the next answer was taken (one
// byte too many ahead shifts every answer after it by one).
struct PrzypadekWycofania {
    const char* nazwa;
    int drenaz;   // bytes drained after the answer (0: none)
    int nastepna; // bytes of the next wait (length 9)
    int potem;    // bytes drained after the next wait, before the quiet
    bool wycofana;
};

class TabelaWycofania : public ::testing::TestWithParam<PrzypadekWycofania> {};

TEST_P(TabelaWycofania, OdpowiedzPrzyjetaStoiLubJestWycofana)
{
    const PrzypadekWycofania& p = GetParam();
    Sedzia sedzia(kZycie);
    EXPECT_EQ(sedzia.OstatniaPrzyjeta(), 0u);
    sedzia.Wyslano(9, 1, 0);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'a'), 9, 1, 5, true).werdykt, Werdykt::Wlasna);
    const quint64 numer = sedzia.OstatniaPrzyjeta();
    ASSERT_NE(numer, 0u);
    if (p.drenaz > 0)
        sedzia.Rozlicz(QByteArray(p.drenaz, 'b'), 10);
    sedzia.Wyslano(9, 2, 20);
    sedzia.Osadz(QByteArray(p.nastepna, 'c'), 9, 2, 25, true);
    if (p.potem > 0)
        sedzia.Rozlicz(QByteArray(p.potem, 'e'), 27);
    EXPECT_EQ(sedzia.Wycofana(numer), p.wycofana);
    EXPECT_FALSE(sedzia.Potwierdzona(numer));
    sedzia.Cisza();
    EXPECT_EQ(sedzia.Potwierdzona(numer), !p.wycofana);
    // Nothing that comes after the quiet withdraws it.
    sedzia.Rozlicz(QByteArray(3, 'd'), 30);
    EXPECT_EQ(sedzia.Wycofana(numer), p.wycofana);
    EXPECT_EQ(sedzia.Potwierdzona(numer), !p.wycofana);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, TabelaWycofania,
    ::testing::Values(PrzypadekWycofania{"next_alone", 0, 9, 0, false},
                      // A copy of an earlier answer was taken: the real one comes behind it.
                      PrzypadekWycofania{"answer_behind_it", 0, 18, 0, true},
                      PrzypadekWycofania{"drained_before_next", 9, 9, 0, true},
                      PrzypadekWycofania{"stray_byte", 0, 10, 0, true},
                      // A byte too many came late: the next answer was its head and eight of its own.
                      PrzypadekWycofania{"byte_left_over_after_next", 0, 9, 1, true}),
    [](const ::testing::TestParamInfo<PrzypadekWycofania>& i) { return std::string(i.param.nazwa); });

TEST(Sedzia, PortZamknietyZBajtamiWycofujeOstatniaOdpowiedz)
{
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(9, 1, 0);
    ASSERT_EQ(sedzia.Osadz(QByteArray(9, 'a'), 9, 1, 5, true).werdykt, Werdykt::Wlasna);
    const quint64 numer = sedzia.OstatniaPrzyjeta();
    sedzia.Utracono();
    EXPECT_TRUE(sedzia.Wycofana(numer));
}

// A run of answers shifted by a byte too many early in it: the bytes left
// over at its end withdraw every answer back to where the line was last seen
// quiet, however many; those before that quiet stand.
TEST(Sedzia, NadmiarWycofujeOdpowiedziDoOstatniejCiszy)
{
    const QList<QPair<const char*, QByteArray>> konce = {
        {"a byte left over", QByteArray(1, 'z')},
        {"an answer behind the last", QByteArray(9, 'z')},
        {"a copy and the next", QByteArray(18, 'z')},
    };
    for (const auto& [nazwa, koniec] : konce) {
        Sedzia sedzia(kZycie);
        QList<quint64> numery;
        for (int k = 0; k < 40; ++k) {
            sedzia.Wyslano(9, quint64(k + 1), k * 10);
            ASSERT_EQ(sedzia.Osadz(QByteArray(9, char('a' + k % 20)), 9, quint64(k + 1), k * 10 + 5, true).werdykt,
                      Werdykt::Wlasna)
                << nazwa;
            numery.append(sedzia.OstatniaPrzyjeta());
            if (k == 2)
                sedzia.Cisza(); // a wait that heard nothing, or a drain's quiet
        }
        EXPECT_FALSE(sedzia.Potwierdzona(numery.last())) << nazwa;
        sedzia.Rozlicz(koniec, 500);
        sedzia.Cisza();
        for (int k = 0; k < numery.size(); ++k) {
            EXPECT_EQ(sedzia.Wycofana(numery.at(k)), k > 2) << nazwa << " answer " << k + 1;
            EXPECT_EQ(sedzia.Potwierdzona(numery.at(k)), k <= 2) << nazwa << " answer " << k + 1;
        }
    }
}

// A frame's first answer come late, in one input with its resend's, the two
// alike: the second may be the first one's copy, the resend's own answer
// still to come. The first, taken as the frame's own, shows what that answer
// holds, so the frame asked again right after is proven by its next answer
// (before, only the module brought in step or its life over proved it). An
// input whose first answer repeats the answer before it, to another frame,
// shows nothing: neither of its answers is surely the frame's.
TEST(Sedzia, KopiaZaWlasnaWTymSamymWejsciuPokazujeBajtyDlugu)
{
    const QByteArray ramka = QByteArray::fromHex("0a0309000000000000");
    const QByteArray inna = QByteArray::fromHex("0a0409000000000000");
    const QByteArray id = QByteArray::fromHex("0a0309130100030000");
    const QByteArray obca = QByteArray::fromHex("0a0409140100040000");
    const QList<int> stale = {3, 4, 5, 6};
    for (const bool powtorzona : {false, true}) {
        SCOPED_TRACE(powtorzona ? "the input begins with the answer before it" : "a late answer and its resend's");
        Sedzia sedzia(kZycie);
        if (powtorzona) {
            sedzia.Wyslano(9, 1, 0, 3, inna);
            ASSERT_EQ(sedzia.Osadz(id, 9, 1, 5, true, stale).werdykt, Werdykt::Wlasna);
        }
        sedzia.Wyslano(9, 2, 10, 3, ramka);
        sedzia.Wyslano(9, 2, 310, 3); // its resend
        const Osad osad = sedzia.Osadz(id + id, 9, 2, 315, true, stale);
        ASSERT_EQ(osad.werdykt, Werdykt::Wlasna);
        EXPECT_TRUE(osad.kopia);
        const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
        ASSERT_FALSE(owed.isEmpty());
        EXPECT_EQ(owed.last().wykluczona(obca), !powtorzona) << "another identification is not the answer owed";

        sedzia.Wyslano(9, 3, 320, 3, ramka);
        const Osad ponowna = sedzia.Osadz(id, 9, 3, 325, true, stale);
        EXPECT_EQ(ponowna.werdykt == Werdykt::Wlasna && !ponowna.kopia, !powtorzona);
        sedzia.Cisza();
        EXPECT_EQ(sedzia.Potwierdzona(sedzia.OstatniaPrzyjeta()), !powtorzona);
    }
}

// An answer drained as junk (no wait was open for it) is still the answer
// before the next input: a copy of it may come in front of the next frame's
// answer, so two whole answers for a frame sent twice do not settle both.
TEST(Sedzia, KopiaOdpowiedziOsuszonejNieSplacaDlugu)
{
    const QByteArray ramka8 = QByteArray::fromHex("0a0809000000000000");
    const QByteArray ramka5 = QByteArray::fromHex("0a0509000000000000");
    const QByteArray id8 = QByteArray::fromHex("1d6b0b180100087c8a");
    const QByteArray id5 = QByteArray::fromHex("88c952210307" "02f2bc");
    const QList<int> stale = {3, 4, 5, 6};
    for (const bool jednaOdpowiedz : {false, true}) {
        SCOPED_TRACE(jednaOdpowiedz ? "the copy comes alone" : "the copy and the frame's own in one input");
        Sedzia sedzia(kZycie);
        sedzia.Wyslano(9, 1, 0, 8, ramka8);
        sedzia.Rozlicz(id8, 400); // its answer came after its wait, drained
        ASSERT_TRUE(Oczekiwane(sedzia).size() == 1 && Oczekiwane(sedzia).at(0).dotkniety);
        sedzia.Wyslano(9, 2, 400, 5, ramka5);
        sedzia.Wyslano(9, 2, 700, 5); // its resend
        // The frame of slot 8 owes no more by the time the copy comes.
        const Osad osad = sedzia.Osadz(jednaOdpowiedz ? id8 : id8 + id5, 9, 2, 3100, true, stale);
        if (jednaOdpowiedz) {
            EXPECT_TRUE(osad.werdykt != Werdykt::Wlasna || osad.kopia) << "a copy of the drained answer taken as its own";
            continue;
        }
        ASSERT_EQ(osad.werdykt, Werdykt::Wlasna);
        const QList<Sedzia::Dlug> owed = Oczekiwane(sedzia);
        ASSERT_EQ(owed.size(), 1) << "the copy in front settled the resend's answer";
        EXPECT_EQ(owed.at(0).wymiana, 2u);
        EXPECT_FALSE(owed.at(0).wykluczona(id5)) << "the resend's answer holds the identification shown";
    }

    // A drained copy of the answer judged before it is that one's, to its
    // frame: the same frame's next answer alike agrees, as without the drain.
    const QByteArray ramka9 = QByteArray::fromHex("0309010000");
    const QByteArray bank9 = QByteArray::fromHex("909192939495969798999a9b9c9d9e9f");
    Sedzia sedzia(kZycie);
    sedzia.Wyslano(16, 1, 0, 0, ramka9);
    ASSERT_EQ(sedzia.Osadz(bank9, 16, 1, 5, true).werdykt, Werdykt::Wlasna);
    sedzia.Rozlicz(bank9, 100);
    sedzia.Wyslano(16, 2, 200, 0, ramka9);
    const Osad ponowna = sedzia.Osadz(bank9, 16, 2, 205, true);
    ASSERT_EQ(ponowna.werdykt, Werdykt::Wlasna);
    EXPECT_FALSE(ponowna.kopia);

    // One drained after a muddled input is the answer of the frame sent last
    // (late, or its copy): that frame asked again agrees with it.
    Sedzia po(kZycie);
    po.Wyslano(16, 1, 0, 0, ramka9);
    EXPECT_EQ(po.Osadz(QByteArray(9, 'r') + bank9, 16, 1, 5, true).werdykt, Werdykt::Metna);
    po.Rozlicz(bank9, 100);
    po.Wyslano(16, 2, 3100, 0, ramka9);
    const Osad znowu = po.Osadz(bank9, 16, 2, 3105, true);
    ASSERT_EQ(znowu.werdykt, Werdykt::Wlasna);
    EXPECT_FALSE(znowu.kopia);
}
