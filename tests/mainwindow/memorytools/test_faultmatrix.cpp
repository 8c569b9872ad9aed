// Every write road into a module against every fault the simulated analyzer
// can show, delivered at its real time: once and persistent, on the first, a
// middle and the last cell, through the CPU and to a module alone on the
// line. No road may report success while the module differs from what it
// was asked to hold, and every failure must name the cells that differ.
//
// The image is an erased one whose b1 is 0xA2 in every cell, and the module
// holds the same cells with another b1: neighbouring cells are alike (a late
// answer for one echoes what the next should hold) and a refused write
// echoes exactly the image (the refusal mark stands where b1's echo does).

#include "macierz_usterek.h"
#include "pamiec_fixture.h"

#include "link/orders.h"
#include "mainwindow/memorytools/backupops.h"
#include "mainwindow/memorytools/editorops.h"

#include <QStringList>

using namespace vx::mainwindow;
using vx::sim::KomorkaEE;
using vx::sim::RodzajUsterki;
using vx::sim::Usterka;
using vx::test::ObrazModulu;

namespace {

constexpr int kTikMs = 5; // through the CPU 15 ms, direct and after a resend 25 ms

// Late enough to miss the first pass, early enough for the second.
const std::vector<vx::test::RodzajUsterkiMacierzy> kUsterki = vx::test::RodzajeUsterek(20, 35, 8, 14);

const BajtyKomorki kCel{0xFF, 0xA2, 0xFF, 0xFF};
const BajtyKomorki kStara{0xFF, 0x00, 0xFF, 0xFF};

enum class Droga { ZapisObrazu, Przywracanie, KomorkaEdytora, ZapisZweryfikowany };
const char* NazwaDrogi(Droga d)
{
    switch (d) {
    case Droga::ZapisObrazu:
        return "image write";
    case Droga::Przywracanie:
        return "restore";
    case Droga::KomorkaEdytora:
        return "editor cell write";
    case Droga::ZapisZweryfikowany:
        return "verified writes";
    }
    return "";
}

QList<int> RozneKomorki(const ObrazEE& a, const ObrazEE& b)
{
    QList<int> rozne;
    for (int c = 0; c < kLiczbaKomorekEE; ++c)
        if (!std::equal(a.begin() + 4 * c, a.begin() + 4 * c + 4, b.begin() + 4 * c))
            rozne.append(c);
    return rozne;
}

class MacierzUsterek : public vx::test::TestPamieci {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        UzyjTiku(kTikMs);
        UzyjCzasuWirtualnego();
        komunikaty.odpowiedzi = {};
    }

    // A fresh module at `adres` (16: alone on the line), ticked.
    vx::sim::Modul* NowyModul(int adres, bool wymazany = false)
    {
        vx::sim::Modul m = vx::test::ModulTestowy(17, 5, 42);
        if (wymazany)
            for (int c = 0; c < kLiczbaKomorekEE; ++c)
                m.ustawKomorke(c, KomorkaEE{kStara[0], kStara[1], kStara[2], kStara[3]});
        analizator.usunModul(5);
        analizator.usunSamotnyModul();
        if (adres == 16) {
            vx::sim::Modul* w = analizator.ustawSamotnyModul(m);
            vx::link::stan.gModuly[16] = {m.typ, m.gaz};
            okno.zaznaczony = 16;
            return w;
        }
        return WstawModul(adres, m);
    }

    // Runs one road with the fault set; returns a description of what went
    // wrong (empty: the road told the truth).
    QString Przebieg(Droga droga, int adres, const std::vector<Usterka>& usterki, int komorka)
    {
        vx::sim::Modul* modul = NowyModul(adres, true);
        ObrazEE cel{};
        for (int c = 0; c < kLiczbaKomorekEE; ++c)
            UstawKomorkeObrazu(cel, c, kCel);
        modul->usterki = usterki;
        komunikaty.komunikaty.clear();
        QStringList bledy;

        if (droga == Droga::ZapisObrazu || droga == Droga::Przywracanie) {
            WynikZapisuObrazu w;
            if (droga == Droga::ZapisObrazu) {
                stanPamieci.gObrazEE = cel;
                w = *ZapiszObrazEEDoModulu(static_cast<quint8>(adres));
            } else {
                w = PrzywrocObrazModulu(adres, QStringLiteral("SensIR"), cel);
            }
            modul->usterki.clear();
            const QList<int> rozne = RozneKomorki(ObrazModulu(*modul), cel);
            if (w.zweryfikowany()) {
                if (!rozne.isEmpty())
                    bledy << QStringLiteral("success reported, cells differ: %1").arg(rozne.first());
            } else {
                const QList<int> nazwane = w.watpliwe();
                for (const int c : rozne)
                    if (c < w.wyslane && !nazwane.contains(c))
                        bledy << QStringLiteral("cell %1 differs and is not named").arg(c);
                const QString tekst = TekstNieudanegoZapisu(w);
                if (w.wyslane < kLiczbaKomorekEE
                    && !tekst.contains(vx::core::Tekst("frmFla_018") + QLatin1Char(' ') + QString::number(w.wyslane)))
                    bledy << QStringLiteral("first cell not written is not named");
                if (!nazwane.isEmpty() && !tekst.contains(QString::number(nazwane.first())))
                    bledy << QStringLiteral("message names no failed cell");
            }
            if (komunikaty.komunikaty.size() > 0)
                bledy << QStringLiteral("%1 box(es) during the operation").arg(komunikaty.komunikaty.size());
        } else if (droga == Droga::KomorkaEdytora) {
            const BajtyKomorki b = KomorkaObrazu(cel, komorka);
            const auto w = ZapiszKomorkeEE(static_cast<quint8>(adres), {komorka, b});
            modul->usterki.clear();
            const KomorkaEE teraz = modul->komorka(komorka);
            const BajtyKomorki wModule{teraz[0], teraz[1], teraz[2], teraz[3]};
            if (!w)
                bledy << QStringLiteral("no result");
            else if (w->stan == vx::link::StanZapisuKomorki::Zweryfikowany && wModule != b)
                bledy << QStringLiteral("verified, but the module differs");
            else if (w->stan == vx::link::StanZapisuKomorki::NieZapisany && wModule != w->odczytane)
                bledy << QStringLiteral("not written, but the module holds other bytes than shown");
        } else {
            const BajtyKomorki b = KomorkaObrazu(cel, komorka);
            // The three verified writes in turn, each from the module's state then.
            struct Zapis {
                const char* nazwa;
                std::function<bool()> zapisz;
                std::function<bool(const KomorkaEE&)> zgodny;
            };
            const Zapis zapisy[] = {
                {"cell", [&] { return vx::link::ZapiszIZweryfikujSlowoEE(komorka, b[0], b[1], b[2], b[3]); },
                 [&](const KomorkaEE& k) { return k[0] == b[0] && k[1] == b[1] && k[2] == b[2] && k[3] == b[3]; }},
                {"byte", [&] { return vx::link::ZapiszIZweryfikujBajtEE(komorka, 1, 0x5A); },
                 [&](const KomorkaEE& k) { return k[1] == 0x5A; }},
                {"two bytes", [&] { return vx::link::ZapiszIZweryfikujPolSlowaEE(komorka, 1, 0x12, 0x34); },
                 [&](const KomorkaEE& k) { return k[1] == 0x12 && k[2] == 0x34; }},
            };
            for (const Zapis& z : zapisy) {
                modul->usterki = usterki;
                bool udany = false;
                {
                    vx::link::PrzypietyAdres przypiety(static_cast<quint8>(adres));
                    udany = z.zapisz();
                }
                modul->usterki.clear();
                if (udany && !z.zgodny(modul->komorka(komorka)))
                    bledy << QStringLiteral("%1: verified, but the module differs").arg(QLatin1String(z.nazwa));
            }
        }
        return bledy.join(QStringLiteral("; "));
    }

    // Every fault, once and persistent, on the first, a middle and the last
    // cell, through the CPU and direct; the runs that went wrong, described.
    QStringList Macierz(Droga droga, int& przebiegi)
    {
        QStringList zle;
        for (const int adres : {5, 16})
            for (const auto& u : kUsterki)
                for (const int ile : {1, -1})
                    for (const int komorka : {0, 512, 1023}) {
                        // The combined kind: late on the cell before, this one lost.
                        const int poprzednia = u.poSpoznionej && komorka > 0 ? komorka - 1 : komorka;
                        const int cel = u.poSpoznionej ? poprzednia + 1 : komorka;
                        const std::vector<Usterka> usterki =
                            vx::test::UsterkiPrzebiegu(u, poprzednia, cel, ile, adres == 16);
                        const QString blad = Przebieg(droga, adres, usterki, cel);
                        ++przebiegi;
                        if (!blad.isEmpty())
                            zle << QStringLiteral("%1, %2, %3, %4, cell %5: %6")
                                       .arg(QLatin1String(NazwaDrogi(droga)))
                                       .arg(adres == 16 ? QStringLiteral("direct") : QStringLiteral("through the CPU"))
                                       .arg(QLatin1String(u.nazwa))
                                       .arg(ile == 1 ? QStringLiteral("once") : QStringLiteral("persistent"))
                                       .arg(cel)
                                       .arg(blad);
                    }
        return zle;
    }

    void SprawdzMacierz(Droga droga)
    {
        int przebiegi = 0;
        const QStringList zle = Macierz(droga, przebiegi);
        EXPECT_EQ(przebiegi, 2 * int(kUsterki.size()) * 2 * 3);
        EXPECT_TRUE(zle.isEmpty()) << zle.size() << " runs went wrong:\n" << zle.join(QLatin1Char('\n')).toStdString();
    }
};

// One test per road, so they run side by side.
TEST_F(MacierzUsterek, ZapisObrazuBezFalszywegoSukcesu) { SprawdzMacierz(Droga::ZapisObrazu); }
TEST_F(MacierzUsterek, PrzywracanieBezFalszywegoSukcesu) { SprawdzMacierz(Droga::Przywracanie); }
TEST_F(MacierzUsterek, ZapisKomorkiEdytoraMowiPrawde) { SprawdzMacierz(Droga::KomorkaEdytora); }
TEST_F(MacierzUsterek, ZapisyZweryfikowaneBezFalszywegoSukcesu) { SprawdzMacierz(Droga::ZapisZweryfikowany); }

// The roads without a fault, against the echoing analyzer and against one
// that fills every reply byte the protocol leaves open with anything: all
// verified, frame for frame alike, through the CPU and alone on the line.
TEST_F(MacierzUsterek, BezUsterekTakSamoGdyAnalizatorNiczegoNiePowtarza)
{
    ObrazEE cel{};
    for (int c = 0; c < kLiczbaKomorekEE; ++c)
        UstawKomorkeObrazu(cel, c, {quint8(c), quint8(c >> 8), 0x5A, 0x00});
    const auto ramki = [&] {
        QList<QByteArray> r;
        for (const auto& f : analizator.odebraneRamki())
            r.append(f.bajty);
        analizator.wyczyscHistorie();
        return r;
    };
    for (const int adres : {5, 16}) {
        QList<QByteArray> drogi[2][3];
        for (const bool scisly : {false, true}) {
            const char* tryb = scisly ? "strict" : "echoing";
            analizator.UstawTrybScisly(scisly, 5);
            vx::sim::Modul* modul = NowyModul(adres, true);
            analizator.wyczyscHistorie();
            stanPamieci.gObrazEE = cel;
            const auto zapis = ZapiszObrazEEDoModulu(static_cast<quint8>(adres));
            ASSERT_TRUE(zapis) << tryb;
            EXPECT_TRUE(zapis->zweryfikowany()) << tryb << ", address " << adres;
            drogi[scisly][0] = ramki();

            modul = NowyModul(adres, true);
            EXPECT_TRUE(PrzywrocObrazModulu(adres, QStringLiteral("SensIR"), cel).zweryfikowany())
                << tryb << ", address " << adres;
            EXPECT_TRUE(RozneKomorki(ObrazModulu(*modul), cel).isEmpty()) << tryb;
            drogi[scisly][1] = ramki();

            const auto komorka = ZapiszKomorkeEE(static_cast<quint8>(adres), {7, {1, 2, 3, 4}});
            ASSERT_TRUE(komorka) << tryb;
            EXPECT_EQ(komorka->stan, vx::link::StanZapisuKomorki::Zweryfikowany) << tryb;
            drogi[scisly][2] = ramki();
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << tryb;
        }
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(drogi[0][d], drogi[1][d]) << "road " << d << ", address " << adres;
    }
}

// Cell 10's write is answered late (after its resend), cell 11's frame and
// resend are lost, and both cells hold the same bytes: the late second answer
// for 10 must not confirm 11.
TEST_F(MacierzUsterek, SpoznionaOdpowiedzNiePotwierdzaNastepnejKomorki)
{
    vx::sim::Modul* modul = NowyModul(5);
    ObrazEE cel = ObrazModulu(*modul);
    UstawKomorkeObrazu(cel, 10, {0xFF, 0xFF, 0xFF, 0xFF});
    UstawKomorkeObrazu(cel, 11, {0xFF, 0xFF, 0xFF, 0xFF});
    Usterka pozno;
    pozno.rodzaj = RodzajUsterki::Opoznienie;
    pozno.komorka = 10;
    pozno.ileRozkazow = 1;
    pozno.ms = 20;
    Usterka cisza;
    cisza.komorka = 11;
    cisza.ileRozkazow = 2;
    modul->usterki = {pozno, cisza};
    const WynikZapisuObrazu w = PrzywrocObrazModulu(5, QStringLiteral("SensIR"), cel);
    EXPECT_FALSE(w.zweryfikowany());
    EXPECT_TRUE(w.nieudane.contains(11));
    EXPECT_FALSE(w.nieudane.contains(10));
    EXPECT_TRUE(w.rozne.contains(11)); // the read-back shows it too
    // The late answer is dropped as stale, unless a slow machine stretched
    // the wait so far that it came within its own order's wait.
    EXPECT_LE(w.bledy.nieaktualne, 1);
}

// A board that adds a byte to every reply: no reply is one answer alone, so
// nothing read back proves a cell; one write, no box on the way, and the
// summary counts the replies.
TEST_F(MacierzUsterek, NadmiarowyBajtWKazdejOdpowiedziToJedenRaport)
{
    vx::sim::Modul* modul = NowyModul(5);
    stanPamieci.gObrazEE = ObrazModulu(*modul);
    Usterka nadmiar;
    nadmiar.rodzaj = RodzajUsterki::NadmiarowyBajt;
    modul->usterki = {nadmiar};
    const auto w = ZapiszObrazEEDoModulu(5);
    ASSERT_TRUE(w);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_GE(w->bledy.nadmiarBajtow, 1);
    EXPECT_FALSE(w->zweryfikowany());
}

// A restore stopped by a dead line names the first cell it never wrote, and
// says so once.
TEST_F(MacierzUsterek, PrzerwanePrzywracanieNazywaPierwszaNiezapisanaKomorke)
{
    vx::sim::Modul* modul = NowyModul(5);
    ObrazEE cel = ObrazModulu(*modul);
    for (std::size_t i = 0; i < cel.size(); i += 4)
        cel[i] ^= 0xFF;
    int ramki = 0;
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        return ++ramki > 300 ? QByteArray() : analizator.odbierz(z, predkosc);
    });
    const WynikZapisuObrazu w = PrzywrocObrazModulu(5, QStringLiteral("SensIR"), cel);
    EXPECT_TRUE(w.przerwany);
    EXPECT_EQ(w.wyslane, 304);
    EXPECT_EQ(w.nieudane, (QList<int>{300, 301, 302, 303}));
    const QString tekst = TekstNieudanegoZapisu(w);
    EXPECT_TRUE(tekst.contains(vx::core::Tekst("frmFla_018") + QStringLiteral(" 304"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(vx::core::Tekst("frmFla_015") + QStringLiteral(" 300 / 1024"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(vx::core::Tekst("TxtLink_002") + QStringLiteral(" 4"))) << tekst.toStdString();
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Cancel between cells stops the write where it is and reports like any stop.
TEST_F(MacierzUsterek, AnulowanieZatrzymujeMiedzyKomorkami)
{
    vx::sim::Modul* modul = NowyModul(5);
    ObrazEE cel = ObrazModulu(*modul);
    for (std::size_t i = 0; i < cel.size(); i += 4)
        cel[i] ^= 0xFF;
    PostepPracy postep;
    int komorki = 0;
    postep.krok = [&](EtapPracy, int) { ++komorki; };
    postep.anulowano = [&] { return komorki >= 100; };
    const WynikZapisuObrazu w = PrzywrocObrazModulu(5, QStringLiteral("SensIR"), cel, postep);
    EXPECT_TRUE(w.anulowany);
    EXPECT_EQ(w.wyslane, 100);
    EXPECT_EQ(RozneKomorki(ObrazModulu(*modul), cel).first(), 100);
    const QString tekst = TekstNieudanegoZapisu(w);
    EXPECT_TRUE(tekst.contains(vx::core::Tekst("frmFla_018") + QStringLiteral(" 100")));
    EXPECT_TRUE(tekst.contains(vx::core::Tekst("frmFla_020")));
}

} // namespace
