#include "boards/factorycopy.h"

#include "core/state.h"
#include "link/state.h"
#include "plyta_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using namespace vx;
using boards::KopiaFabryczna;
using boards::RodzajPlyty;
using boards::WynikKopii;
using test::RamkaModulu;

namespace {

// What the window hooks saw.
struct Okno {
    QStringList zdarzenia; // "ustal:<busy>", "start:<K>", "koniec", "czytaj"
    QList<int> postep;

    boards::OknoKopii haki()
    {
        boards::OknoKopii o;
        o.ustalAktywnosc = [this] { zdarzenia.append(QStringLiteral("ustal:%1").arg(core::stan.gZajety)); };
        o.postep = [this](int k) { postep.append(k); };
        o.poczatekPracy = [this](int k) { zdarzenia.append(QStringLiteral("start:%1").arg(k)); };
        o.koniecPracy = [this] { zdarzenia.append(QStringLiteral("koniec")); };
        o.czytajPlyte = [this] {
            zdarzenia.append(QStringLiteral("czytaj"));
            core::stan.gZajety = false; // as the window's readout ends
        };
        return o;
    }
};

struct Para {
    int zrodlo;
    int cel;
};

} // namespace

// --- pair lists ----------------------------------------------------------------

struct PrzypadekKanalu {
    RodzajPlyty plyta;
    int kanal;
    Para pierwsza;
    Para ostatnia;
    int par;
};

class ParyKanalu : public ::testing::TestWithParam<PrzypadekKanalu> {};

TEST_P(ParyKanalu, PierwszaIOstatniaIParyWObszarze)
{
    const auto& p = GetParam();
    const KopiaFabryczna kopia(p.plyta, {});
    const auto pary = kopia.ParyKanalu(p.kanal);
    ASSERT_EQ(pary.size(), p.par);
    EXPECT_EQ(pary.first(), qMakePair(p.pierwsza.zrodlo, p.pierwsza.cel));
    EXPECT_EQ(pary.last(), qMakePair(p.ostatnia.zrodlo, p.ostatnia.cel));
    for (int i = 1; i < pary.size(); ++i)
        EXPECT_EQ(pary[i].first, pary[i - 1].first + 1) << "ascending, one cell at a time";
}

INSTANTIATE_TEST_SUITE_P(
    TrzyPlyty, ParyKanalu,
    ::testing::Values(
        // The same factory cells a save gives those working cells.
        PrzypadekKanalu{RodzajPlyty::Elektrochemiczna, 6, {352, 804}, {368, 820}, 17},
        PrzypadekKanalu{RodzajPlyty::Elektrochemiczna, 0, {256, 708}, {272, 724}, 17},
        PrzypadekKanalu{RodzajPlyty::Wielosensorowa, 0, {256, 512}, {272, 528}, 17},
        // Cell 416 would go to 672, outside the factory area: skipped.
        PrzypadekKanalu{RodzajPlyty::Wielosensorowa, 9, {400, 656}, {415, 671}, 16},
        PrzypadekKanalu{RodzajPlyty::WejscAnalogowych, 0, {256, 512}, {263, 519}, 8},
        PrzypadekKanalu{RodzajPlyty::WejscAnalogowych, 7, {368, 624}, {375, 631}, 8}));

TEST(ParyZapisu, CaleObszaryTrzechPlyt)
{
    struct P {
        RodzajPlyty plyta;
        Para pierwsza;
        Para ostatnia;
        int par;
    };
    for (const P p : {P{RodzajPlyty::Elektrochemiczna, {60, 512}, {415, 867}, 356},
                      P{RodzajPlyty::Wielosensorowa, {256, 512}, {415, 671}, 160},
                      P{RodzajPlyty::WejscAnalogowych, {256, 512}, {415, 671}, 160}}) {
        const KopiaFabryczna kopia(p.plyta, {});
        const auto zapis = kopia.ParyZapisu();
        ASSERT_EQ(zapis.size(), p.par);
        EXPECT_EQ(kopia.OstatniIndeks(), p.par - 1);
        EXPECT_EQ(zapis.first(), qMakePair(p.pierwsza.zrodlo, p.pierwsza.cel));
        EXPECT_EQ(zapis.last(), qMakePair(p.ostatnia.zrodlo, p.ostatnia.cel));
        const auto przywrocenie = kopia.ParyPrzywrocenia();
        EXPECT_EQ(przywrocenie.first(), qMakePair(p.pierwsza.cel, p.pierwsza.zrodlo));
        EXPECT_EQ(przywrocenie.last(), qMakePair(p.ostatnia.cel, p.ostatnia.zrodlo));
    }
}

// --- against the simulated board --------------------------------------------------

class KopiaBaza : public test::TestPlyty {
protected:
    // Each pair as a read of the source followed by a whole-cell write of
    // its bytes into the destination, then every source read again (a read
    // that took another answer would have been written and read back
    // equal). The boards here hold other bytes in every cell, so each echo
    // proves its destination and none is read back. The last source is read
    // once more: an answer held until the next frame comes only in front of
    // another.
    void SprawdzRamkiPar(const QList<RamkaModulu>& ramki, const QList<QPair<int, int>>& pary)
    {
        ASSERT_EQ(ramki.size(), 3 * pary.size() + 1);
        EXPECT_EQ(ramki.last().kod, 17);
        EXPECT_EQ(ramki.last().komorka(), pary.last().first);
        const qsizetype n = pary.size();
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(ramki[2 * i].kod, 17);
            EXPECT_EQ(ramki[2 * i].komorka(), pary[i].first) << i;
            EXPECT_EQ(ramki[2 * i + 1].kod, 19);
            EXPECT_EQ(ramki[2 * i + 1].komorka(), pary[i].second) << i;
            EXPECT_EQ(ramki[2 * n + i].kod, 17);
            EXPECT_EQ(ramki[2 * n + i].komorka(), pary[i].first) << i;
        }
    }
    static QList<int> Zakres(int od, int doWl)
    {
        QList<int> z;
        for (int c = od; c <= doWl; ++c)
            z.append(c);
        return z;
    }
    Okno okno;
};

class KopiaNaPlycie : public KopiaBaza, public ::testing::WithParamInterface<bool> {};

TEST_P(KopiaNaPlycie, KopiaKanaluPrzenosiTylkoSwojeKomorki)
{
    struct P {
        RodzajPlyty plyta;
        int kanal;
        int odCelu;
        int doCelu;
    };
    for (const P p : {P{RodzajPlyty::Elektrochemiczna, 6, 804, 820}, P{RodzajPlyty::Wielosensorowa, 9, 656, 671},
                      P{RodzajPlyty::WejscAnalogowych, 0, 512, 519}}) {
        const sim::Modul przed = PlytaZNumeramiKomorek(32);
        Wstaw(przed, GetParam());
        analizator.wyczyscHistorie();
        okno = {};
        KopiaFabryczna kopia(p.plyta, okno.haki());
        const WynikKopii w = kopia.KopiujKanal(p.kanal);
        EXPECT_EQ(w.stan, WynikKopii::Stan::Wykonana);
        EXPECT_EQ(Zmienione(przed), Zakres(p.odCelu, p.doCelu));
        for (const auto& [zrodlo, cel] : kopia.ParyKanalu(p.kanal))
            EXPECT_EQ(Plyta().komorka(cel), przed.komorka(zrodlo));
        SprawdzRamkiPar(Ramki(), kopia.ParyKanalu(p.kanal));
        EXPECT_FALSE(core::stan.gZajety);
        EXPECT_TRUE(okno.postep.isEmpty());
        // The electrochemical window refreshes around the call itself.
        if (p.plyta == RodzajPlyty::Elektrochemiczna)
            EXPECT_TRUE(okno.zdarzenia.isEmpty());
        else
            EXPECT_EQ(okno.zdarzenia, (QStringList{"ustal:1", "ustal:0"}));
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    }
}

// The whole areas cost hundreds of exchanges: the save through the CPU, the
// restore to a board alone on the line.
TEST_F(KopiaBaza, ZapisCalegoObszaruElektrochemicznejZPostepem)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(32);
    Wstaw(przed, false);
    analizator.wyczyscHistorie();
    KopiaFabryczna kopia(RodzajPlyty::Elektrochemiczna, okno.haki());
    const WynikKopii w = kopia.Zapisz();
    EXPECT_EQ(w.stan, WynikKopii::Stan::Wykonana);
    EXPECT_EQ(w.par, 356);
    EXPECT_EQ(Zmienione(przed), Zakres(512, 867));
    EXPECT_EQ(Plyta().komorka(512), przed.komorka(60));
    EXPECT_EQ(Plyta().komorka(867), przed.komorka(415));
    SprawdzRamkiPar(Ramki(), kopia.ParyZapisu());
    EXPECT_EQ(okno.postep, Zakres(0, 355));
    EXPECT_EQ(okno.zdarzenia, (QStringList{"start:355", "ustal:1", "ustal:0", "koniec"}));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // the save asks and reports nothing
}

TEST_P(KopiaNaPlycie, ZapisPozostalychPlytPrzenosi160Komorek)
{
    // One board through the CPU, the other alone on the line.
    const RodzajPlyty plyta = GetParam() ? RodzajPlyty::WejscAnalogowych : RodzajPlyty::Wielosensorowa;
    const sim::Modul przed = PlytaZNumeramiKomorek(GetParam() ? 128 : 112);
    Wstaw(przed, GetParam());
    KopiaFabryczna kopia(plyta, okno.haki());
    EXPECT_EQ(kopia.Zapisz().stan, WynikKopii::Stan::Wykonana);
    EXPECT_EQ(Zmienione(przed), Zakres(512, 671));
    EXPECT_EQ(Plyta().komorka(512), przed.komorka(256));
    EXPECT_EQ(Plyta().komorka(671), przed.komorka(415));
    EXPECT_EQ(okno.postep.last(), 159);
    EXPECT_EQ(okno.zdarzenia.first(), QStringLiteral("start:159"));
}

TEST_P(KopiaNaPlycie, PrzywrocenieNaNieNieWysylaNic)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(32);
    Wstaw(przed, GetParam());
    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {core::Odpowiedz::Nie};
    KopiaFabryczna kopia(RodzajPlyty::Elektrochemiczna, okno.haki());
    EXPECT_EQ(kopia.Przywroc().stan, WynikKopii::Stan::Odmowiona);
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const auto& pytanie = komunikaty.komunikaty.first();
    EXPECT_EQ(pytanie.przyciski, core::Przyciski::TakNie);
    EXPECT_EQ(pytanie.ikona, core::Ikona::Krytyczna);
    EXPECT_EQ(pytanie.tekst, core::Tekst("TxtMsg_137") + "\n" + core::Tekst("TxtMsg_138") + "\n"
                                 + core::Tekst("TxtMsg_139"));
    EXPECT_EQ(pytanie.tytul, core::Tekst("TxtMsg_143"));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(okno.zdarzenia, (QStringList{"start:355", "koniec"}));
}

TEST_F(KopiaBaza, PrzywrocenieKomunikatOdczytIJedenRozkazPustyNaKoncu)
{
    sim::Modul przed = PlytaZNumeramiKomorek(32);
    Wstaw(przed, true);
    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak, core::Odpowiedz::OK};
    KopiaFabryczna kopia(RodzajPlyty::Elektrochemiczna, okno.haki());
    // The re-read's frames are the window's; here it only marks its place.
    const WynikKopii w = kopia.Przywroc();
    EXPECT_EQ(w.stan, WynikKopii::Stan::Wykonana);
    EXPECT_EQ(Zmienione(przed), Zakres(60, 415));
    EXPECT_EQ(Plyta().komorka(60), przed.komorka(512));
    EXPECT_EQ(Plyta().komorka(415), przed.komorka(867));

    const auto ramki = Ramki();
    ASSERT_EQ(ramki.size(), 3 * 356 + 2);
    SprawdzRamkiPar(ramki.mid(0, 3 * 356 + 1), kopia.ParyPrzywrocenia());
    EXPECT_EQ(ramki.last().kod, 0);
    EXPECT_EQ(Kody().count(0), 1);

    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    const auto& koniec = komunikaty.komunikaty.last();
    EXPECT_EQ(koniec.tekst, core::Tekst("TxtMsg_140") + "\n" + core::Tekst("TxtMsg_141") + "\n"
                                + core::Tekst("TxtMsg_143"));
    EXPECT_EQ(koniec.tytul, core::Tekst("TxtMsg_065"));
    EXPECT_EQ(koniec.ikona, core::Ikona::Informacja);
    EXPECT_EQ(okno.zdarzenia,
              (QStringList{"start:355", "ustal:1", "czytaj", "ustal:1", "ustal:0", "koniec"}));
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_P(KopiaNaPlycie, PlytaMilknieWPolowiePrzywrocenia)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(32);
    Wstaw(przed, GetParam());
    // From pair 10 on the board is silent: the read of factory cell 522.
    sim::Usterka cisza;
    cisza.rodzaj = sim::RodzajUsterki::Cisza;
    cisza.komorka = 522;
    Plyta().usterki = {cisza};
    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    KopiaFabryczna kopia(RodzajPlyty::Elektrochemiczna, okno.haki());
    const WynikKopii w = kopia.Przywroc();
    EXPECT_EQ(w.stan, WynikKopii::Stan::LaczeZerwane);
    EXPECT_EQ(w.par, 10);
    EXPECT_EQ(Zmienione(przed), Zakres(60, 69));
    EXPECT_FALSE(Kody().contains(0)) << "no empty order after a broken restore";
    // The question and one summary: no time-out box of the transport.
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    const QString tekst = komunikaty.komunikaty.last().tekst;
    EXPECT_TRUE(tekst.startsWith(core::Tekst("TxtBrd_006") + QStringLiteral(" 522 -> 70"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtBrd_008") + QStringLiteral(" 60-69"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtBrd_011") + QStringLiteral(" 70-415"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
    EXPECT_EQ(w.potwierdzone, Zakres(60, 69));
    EXPECT_EQ(w.nietkniete, Zakres(70, 415));
    // The window stays usable: the flag down and the enabling applied.
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(okno.zdarzenia, (QStringList{"start:355", "ustal:1", "ustal:0", "koniec"}));
}

TEST_P(KopiaNaPlycie, NieprzyjetyZapisKonczyKopieINazywaPare)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(32);
    Wstaw(przed, GetParam());
    for (const auto rodzaj : {sim::RodzajUsterki::ZapisNieprzyjety, sim::RodzajUsterki::ZapisZepsuty,
                              sim::RodzajUsterki::ZleEcho}) {
        Plyta() = przed;
        sim::Usterka u;
        u.rodzaj = rodzaj;
        u.komorka = 520; // the pair 68 -> 520
        u.ileRozkazow = 1;
        Plyta().usterki = {u};
        komunikaty.komunikaty.clear();
        KopiaFabryczna kopia(RodzajPlyty::Elektrochemiczna, okno.haki());
        const WynikKopii w = kopia.Zapisz();
        EXPECT_EQ(w.stan, WynikKopii::Stan::Niepotwierdzona);
        EXPECT_EQ(w.zrodlo, 68);
        EXPECT_EQ(w.cel, 520);
        EXPECT_EQ(w.par, 8);
        EXPECT_EQ(Plyta().komorka(521), przed.komorka(521)) << "nothing after the failed pair";
        ASSERT_EQ(komunikaty.komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty.komunikaty.first().tekst.contains(QStringLiteral("68 -> 520")));
        EXPECT_FALSE(core::stan.gZajety);
    }
}

// A restore the board stops part way (a cell not taken) says which cells
// hold the factory settings and which were left, ends the board's work with
// the empty order and reads the board again, without the completion message.
TEST_P(KopiaNaPlycie, PrzerwanePrzywrocenieNazywaKomorkiIOdczytujePlyte)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(32);
    Wstaw(przed, GetParam());
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::ZapisNieprzyjety;
    u.komorka = 80; // pair 20
    Plyta().usterki = {u};
    analizator.wyczyscHistorie();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    KopiaFabryczna kopia(RodzajPlyty::Elektrochemiczna, okno.haki());
    const WynikKopii w = kopia.Przywroc();
    EXPECT_EQ(w.stan, WynikKopii::Stan::Niepotwierdzona);
    EXPECT_EQ(w.potwierdzone, Zakres(60, 79));
    EXPECT_EQ(w.rozne, QList<int>{80});
    EXPECT_EQ(w.nietkniete, Zakres(81, 415));
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    const auto& k = komunikaty.komunikaty.last();
    EXPECT_NE(k.tytul, core::Tekst("TxtMsg_065"));
    EXPECT_TRUE(k.tekst.contains(QStringLiteral("532 -> 80")));
    EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtBrd_008") + QStringLiteral(" 60-79"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtBrd_009") + QStringLiteral(" 80"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtBrd_011") + QStringLiteral(" 81-415"))) << k.tekst.toStdString();
    EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtBrd_012")));
    // The box, the empty order, then the window's readout.
    EXPECT_EQ(okno.zdarzenia, (QStringList{"start:355", "ustal:1", "czytaj", "ustal:0", "koniec"}));
    EXPECT_EQ(Kody().count(0), 1);
    EXPECT_EQ(Ramki().last().kod, 0);
    EXPECT_FALSE(core::stan.gZajety);
}

// An echo that confirms a cell the board does not hold, as a late answer to
// the previous write would when both cells get the same bytes: the cells an
// echo cannot prove are read back at the end, and the one that differs is
// named. Cells with bytes of their own are proven by their echo.
TEST_P(KopiaNaPlycie, EchoBezZapisuWykrywaOdczytNaKoncu)
{
    sim::Modul przed = PlytaZNumeramiKomorek(112);
    przed.ustawKomorke(274, przed.komorka(273)); // factory cells 529 and 530 get the same bytes
    Wstaw(przed, GetParam());
    const int celBezZapisu = 530;
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        const QByteArray rozkaz = z.size() == 9 && quint8(z.at(0)) == 0x0A ? z.mid(2) : z;
        const bool zapis = rozkaz.size() >= 3 && quint8(rozkaz.at(0)) == 19
                           && (quint8(rozkaz.at(1)) | (quint8(rozkaz.at(2)) << 8)) == celBezZapisu;
        const sim::KomorkaEE stara = Plyta().komorka(celBezZapisu);
        const QByteArray odp = analizator.odbierz(z, predkosc);
        if (zapis)
            Plyta().ustawKomorke(celBezZapisu, stara);
        return odp;
    });
    analizator.wyczyscHistorie();
    KopiaFabryczna kopia(RodzajPlyty::Wielosensorowa, okno.haki());
    const WynikKopii w = kopia.Zapisz();
    EXPECT_EQ(w.stan, WynikKopii::Stan::Niepotwierdzona);
    EXPECT_EQ(w.rozne, QList<int>{celBezZapisu});
    EXPECT_EQ(w.par, 160) << "every echo agreed";
    // Only the cell whose bytes an earlier write of the loop also had is read back.
    const auto ramki = Ramki();
    // Then every source again; the last cell of each check is read once
    // more (an answer held until the next frame comes only in front of
    // another), and source 274 twice in that pass: its answer repeats 273's.
    ASSERT_EQ(ramki.size(), 3 * 160 + 3 + 1);
    EXPECT_EQ(ramki[2 * 160 + 1].kod, 17);
    EXPECT_EQ(ramki[2 * 160 + 1].komorka(), celBezZapisu);
    EXPECT_EQ(ramki[2 * 160].kod, 17);
    EXPECT_EQ(ramki[2 * 160].komorka(), celBezZapisu);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.contains(core::Tekst("TxtBrd_009") + QStringLiteral(" 530")));
}

// The analyzer pulled late in a restore (at the source read or the write of
// the pair at 90%, or as the final read-back begins): one box after the
// question, saying the link was lost or that the cells were not read back
// (never that they read back other bytes), and no empty order sent to a
// board that is gone.
TEST_P(KopiaNaPlycie, AnalizatorWyciagnietyPodKoniecPrzywroceniaJednoPudelko)
{
    struct Wyciagniecie {
        const char* opis;
        int kod;     // the frame's order code from which nothing is heard
        int komorka; // and its cell; -1: a read of a working cell after the last write (the read-back)
        const char* naglowek;
    };
    // Pair 144 of 160: factory cell 656 into working cell 400.
    const Wyciagniecie przypadki[] = {
        {"read of the pair at 90%", 17, 656, "TxtBrd_006"},
        {"write of the pair at 90%", 19, 400, "TxtBrd_006"},
        {"final read-back", 17, -1, "TxtBrd_013"},
    };
    for (const Wyciagniecie& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Every factory cell holds the same bytes, so every cell restored
        // after the first is read back at the end.
        sim::Modul przed = PlytaZNumeramiKomorek(112);
        for (int c = 512; c < 672; ++c)
            przed.ustawKomorke(c, sim::KomorkaEE{0x12, 0x34, 0x56, 0x78});
        Wstaw(przed, GetParam());
        auto wyciagniety = std::make_shared<bool>(false);
        auto kodyPoWyciagnieciu = std::make_shared<QList<int>>();
        auto ostatniZapis = std::make_shared<bool>(false);
        port.ustawResponder([this, p, wyciagniety, kodyPoWyciagnieciu, ostatniZapis](const QByteArray& z, int predkosc) {
            const QByteArray rozkaz = z.size() == 9 && quint8(z.at(0)) == 0x0A ? z.mid(2) : z;
            const int kod = rozkaz.isEmpty() ? -1 : quint8(rozkaz.at(0));
            const int komorka = rozkaz.size() >= 3 ? (quint8(rozkaz.at(1)) | (quint8(rozkaz.at(2)) << 8)) : -1;
            if (kod == p.kod && (p.komorka >= 0 ? komorka == p.komorka : *ostatniZapis && komorka < 512))
                *wyciagniety = true;
            if (kod == 19 && komorka == 415)
                *ostatniZapis = true;
            if (*wyciagniety) {
                kodyPoWyciagnieciu->append(kod);
                return QByteArray();
            }
            return analizator.odbierz(z, predkosc);
        });
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
        okno = {};
        KopiaFabryczna kopia(RodzajPlyty::Wielosensorowa, okno.haki());
        const WynikKopii w = kopia.Przywroc();
        ASSERT_TRUE(*wyciagniety);
        EXPECT_EQ(w.stan, WynikKopii::Stan::LaczeZerwane);
        EXPECT_FALSE(kodyPoWyciagnieciu->contains(0)) << "an empty order sent after the analyzer went";
        // The question and one box.
        ASSERT_EQ(komunikaty.komunikaty.size(), 2) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        const QString tekst = komunikaty.komunikaty.last().tekst;
        EXPECT_TRUE(tekst.startsWith(core::Tekst(QString::fromLatin1(p.naglowek)))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(core::Tekst("TxtBrd_007"))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(core::Tekst("TxtBrd_009"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
        EXPECT_FALSE(core::stan.gZajety);
        link::stan.gOffLine = false;
    }
}

// A source read that took an answer not its own (a copy of the previous
// write's echo, come in its wait) gives the destination other bytes, which
// its echo and any read-back confirm: every source is read again at the end,
// and the destination whose source holds other bytes is named.
TEST_P(KopiaNaPlycie, OdczytZrodlaZCudzaOdpowiedziaWykrytyNaKoncu)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(112);
    Wstaw(przed, GetParam());
    const int zrodlo = 262; // the pair 262 -> 518
    bool podmieniona = false;
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        const QByteArray rozkaz = z.size() == 9 && quint8(z.at(0)) == 0x0A ? z.mid(2) : z;
        QByteArray odp = analizator.odbierz(z, predkosc);
        const bool odczyt = rozkaz.size() >= 3 && quint8(rozkaz.at(0)) == 17
                            && (quint8(rozkaz.at(1)) | (quint8(rozkaz.at(2)) << 8)) == zrodlo;
        if (odczyt && !podmieniona && odp.size() >= 7) {
            podmieniona = true;
            // The cell's bytes where the reply carries them: other ones.
            const int poczatek = odp.size() == 9 ? 2 : 0;
            for (int i = 1; i <= 4; ++i)
                odp[poczatek + i] = static_cast<char>(0x40 + i);
        }
        return odp;
    });
    analizator.wyczyscHistorie();
    KopiaFabryczna kopia(RodzajPlyty::Wielosensorowa, okno.haki());
    const WynikKopii w = kopia.Zapisz();
    ASSERT_TRUE(podmieniona);
    EXPECT_EQ(w.stan, WynikKopii::Stan::Niepotwierdzona);
    EXPECT_EQ(w.rozne, QList<int>{518});
    EXPECT_FALSE(w.potwierdzone.contains(518));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.contains(core::Tekst("TxtBrd_009") + QStringLiteral(" 518")));
}

// The source read takes a copy of the previous write's echo, its own answer
// held until the next frame and sent right before that frame's answer, as
// the analyzer answers in order: the bytes behind the copy withdraw the read
// in the write's wait, and the pair is read and written again.
TEST_P(KopiaNaPlycie, OdczytZrodlaWycofanyCzytanyIZapisanyPonownie)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(112);
    Wstaw(przed, GetParam());
    const int zrodlo = 262; // the pair 262 -> 518
    bool podmieniona = false;
    QByteArray poprzednia;
    QByteArray wstrzymana;
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        const QByteArray rozkaz = z.size() == 9 && quint8(z.at(0)) == 0x0A ? z.mid(2) : z;
        QByteArray odp = analizator.odbierz(z, predkosc);
        const bool odczyt = rozkaz.size() >= 3 && quint8(rozkaz.at(0)) == 17
                            && (quint8(rozkaz.at(1)) | (quint8(rozkaz.at(2)) << 8)) == zrodlo;
        if (odczyt && !podmieniona && !poprzednia.isEmpty()) {
            podmieniona = true;
            wstrzymana = odp;
            odp = poprzednia;
        } else if (!wstrzymana.isEmpty()) {
            odp = std::exchange(wstrzymana, {}) + odp;
        }
        poprzednia = odp;
        return odp;
    });
    analizator.wyczyscHistorie();
    KopiaFabryczna kopia(RodzajPlyty::Wielosensorowa, okno.haki());
    const WynikKopii w = kopia.Zapisz();
    ASSERT_TRUE(podmieniona);
    EXPECT_EQ(w.stan, WynikKopii::Stan::Wykonana);
    EXPECT_TRUE(w.rozne.isEmpty());
    EXPECT_EQ(Plyta().komorka(518), przed.komorka(262));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PrzezCpuIBezposrednio, KopiaNaPlycie, ::testing::Bool());
