// The display screens without a window: byte order of bank 7 and the file,
// graph flags, the list model and the Status rule, the files and defaults,
// and the read and send against the simulated analyzer.

#include "config/quantities.h"
#include "config/screens.h"
#include "core/datafolder.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vx;
using config::stanEkranow;

namespace {

// Every field a different code, screen 4's unused fields holding quantities.
config::TabelaEkranow Wzor()
{
    // Codes rise by one within a screen: 0..29 on screen 1, 7..36 on screen 2, up to 21..50 on
    // screen 4. The same field thus differs between screens, which shows up a mix-up of screens.
    // The highest is 50, so neither Status (64) nor the empty code (255) occurs.
    config::TabelaEkranow e{};
    for (int s = 0; s < config::kLiczbaEkranow; ++s)
        for (int f = 0; f < config::kPolNaEkranie; ++f)
            e[s][f] = static_cast<quint8>((s * 7 + f) % config::kLiczbaWielkosci);
    return e;
}

} // namespace

// stanEkranow is one global shared by the tests, so it is reset both before and after each of
// them; otherwise screens or graph flags of one test would show in the next.
class Ekrany : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        TestKonfiguracji::SetUp();
        config::ResetujEkrany();
    }
    void TearDown() override
    {
        config::ResetujEkrany();
        TestKonfiguracji::TearDown();
    }
    // Frames of order 4 into a bank, and the position of each in all frames.
    QList<int> PozycjeZapisow(int bank) const
    {
        QList<int> p;
        const QList<QByteArray> r = RamkiAnalizatora();
        // A frame starts with the order and then the bank. The index kept is the one in the whole
        // list, so that callers can compare writes with frames of other kinds around them.
        for (int i = 0; i < r.size(); ++i)
            if (r[i].size() >= 2 && quint8(r[i][0]) == 4 && quint8(r[i][1]) == bank)
                p.append(i);
        return p;
    }
};

TEST_F(Ekrany, KolejnoscBajtowBankuIPliku)
{
    // Screens and fields count from 1 and a screen takes 30 bytes: the address is (s - 1) * 30 + f
    // - 1, so screen 2 field 5 is 30 + 4 = 34.
    struct {
        int s, f, adres;
    } const przypadki[] = {{1, 1, 0}, {1, 30, 29}, {2, 1, 30}, {2, 5, 34}, {3, 1, 60}, {4, 1, 90}, {4, 30, 119}};
    const config::TabelaEkranow e = Wzor();
    const QByteArray b = config::BajtyEkranow(e);
    ASSERT_EQ(b.size(), 120);
    for (const auto& p : przypadki) {
        EXPECT_EQ(config::AdresPola(p.s, p.f), p.adres);
        EXPECT_EQ(quint8(b[p.adres]), e[p.s - 1][p.f - 1]);
    }
    // The way back keeps the codes in screen 4's unused fields; emptying them is a separate step
    // that the callers choose.
    EXPECT_EQ(config::EkranyZBajtow(b), e);
}

TEST_F(Ekrany, PolaNieuzywaneEkranuWykresu)
{
    // Screen 4 uses fields 1..6 and 15..21; the other 17 are unused. Screens 1 to 3 use their 30
    // fields in full.
    for (int s = 1; s <= 4; ++s)
        for (int f = 1; f <= 30; ++f)
            EXPECT_EQ(config::PoleNieuzywane(s, f), s == 4 && ((f >= 7 && f <= 14) || f >= 22)) << s << "/" << f;
    config::TabelaEkranow e = Wzor();
    config::WyczyscNieuzywanePola(e);
    const config::TabelaEkranow w = Wzor();
    for (int s = 1; s <= 4; ++s)
        for (int f = 1; f <= 30; ++f)
            EXPECT_EQ(e[s - 1][f - 1], config::PoleNieuzywane(s, f) ? 255 : w[s - 1][f - 1]);
}

TEST_F(Ekrany, FlagiWykresow)
{
    config::WykresyWlaczone w{};
    w[60] = 1; // entries 57..63 keep their values under the defaults
    config::UstawDomyslneWykresy(w);
    const auto domyslne = config::FlagiWykresow(w);
    // Entry k is bit k % 8 of byte k / 8, lowest bit first. 0xDB is entries 0, 1, 3, 4, 6 and 7,
    // 0x01 in byte 4 is entry 32, 0xE0 is 45..47, 0x7C is 50..54, and 0x10 in the last byte is
    // entry 60 from above.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(domyslne.data()), 8),
              test::Bajty({0xDB, 0x00, 0x00, 0x00, 0x01, 0xE0, 0x7C, 0x10}));

    config::WykresyWlaczone dwa{};
    // Entry 9 falls into byte 1, bit 1, hence 0x02 in the second byte.
    dwa[0] = dwa[9] = 1;
    const auto f = config::FlagiWykresow(dwa);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.data()), 8), test::Bajty({0x01, 0x02, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(config::WykresyZFlag(test::Bajty({0x01, 0x02, 0, 0, 0, 0, 0, 0})), dwa);
    EXPECT_EQ(config::WykresyZFlag(QByteArray(reinterpret_cast<const char*>(domyslne.data()), 8)), w);
}

TEST_F(Ekrany, ModelList)
{
    // A first-row list starts with an empty entry and Status, so quantity n is at n + 2; the other
    // lists have just the empty entry before it, so n + 1. Code 62 is at 64 or 63.
    struct {
        bool pierwszy;
        int kod, pozycja, kodZPozycji;
    } const przypadki[] = {
        {true, 64, 1, 64},   {false, 64, 0, 255}, {true, 62, 64, 62}, {false, 62, 63, 62}, {true, 0, 2, 0},
        {false, 0, 1, 0},    {true, 63, 0, 255},  {false, 63, 0, 255}, {true, 255, 0, 255}, {true, 200, 0, 255},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(config::PozycjaKodu(p.pierwszy, p.kod), p.pozycja) << p.pierwszy << " " << p.kod;
        // A code the list does not have, such as 63 or 200, shows as position 0 and comes back as
        // 255. Status does the same in a list that is not in a first row.
        EXPECT_EQ(config::KodPozycji(p.pierwszy, p.pozycja), p.kodZPozycji) << p.pierwszy << " " << p.kod;
    }
    const QStringList pierwsze = config::PozycjeListy(true, false);
    const QStringList inne = config::PozycjeListy(false, true);
    // 63 quantities and two entries before them, or one in the other lists.
    ASSERT_EQ(pierwsze.size(), 65);
    ASSERT_EQ(inne.size(), 64);
    EXPECT_EQ(pierwsze[0], QString());
    EXPECT_EQ(pierwsze[1], QStringLiteral("Status"));
    EXPECT_EQ(pierwsze[2], QStringLiteral("0 O2"));
    EXPECT_EQ(pierwsze[29], QStringLiteral("27 COrel"));
    EXPECT_EQ(inne[28], QStringLiteral("27 COppmr"));
    EXPECT_EQ(inne[39], QStringLiteral("38 TOX2ppmr"));
    EXPECT_EQ(inne[63], QStringLiteral("62 VOC"));
    EXPECT_EQ(config::TekstWykresu(54, true, false), QStringLiteral(" [+] 54 Flow"));
    EXPECT_EQ(config::TekstWykresu(32, false, true), QStringLiteral(" [-] 32 H2Sppmr"));

    // Two columns of 14 lists: lists 0..13 are fields 1..14, and lists 14..27 are fields 16..29.
    // Fields 15 and 30 have no list, so ListaPola gives -1 for them.
    struct {
        int lista, pole;
    } const pola[] = {{0, 1}, {13, 14}, {14, 16}, {27, 29}};
    for (const auto& p : pola) {
        EXPECT_EQ(config::PoleListy(p.lista), p.pole);
        EXPECT_EQ(config::ListaPola(p.pole), p.lista);
    }
    EXPECT_EQ(config::ListaPola(15), -1);
    EXPECT_EQ(config::ListaPola(30), -1);
    EXPECT_TRUE(config::ListaPierwszegoWiersza(0));
    EXPECT_TRUE(config::ListaPierwszegoWiersza(14));
    EXPECT_FALSE(config::ListaPierwszegoWiersza(1));
}

// The other first row shows empty, so its field is emptied too: the window
// sends and saves what it shows.
TEST_F(Ekrany, RegulaStatusuOprozniaDrugiePole)
{
    // wylaczona is -1 when no list is to be disabled, wyczyszczone 0 when no field is to be
    // emptied; 0 is free for this as fields count from 1.
    struct {
        int lista, kod, wylaczona, pole, wyczyszczone;
    } const przypadki[] = {{0, 64, 14, 1, 16}, {14, 64, 0, 16, 1}, {0, 3, -1, 1, 0}, {4, 64, -1, 5, 0}};
    for (const auto& p : przypadki) {
        config::TabelaEkranow e = Wzor();
        // The table is changed in place and the result tells what else the window has to update.
        // Status in list 0 puts 64 into field 1, empties field 16 and names list 14 as disabled;
        // in list 4 it has no such effect.
        const config::SkutekWyboru s = config::WybierzWLiscie(e, 2, p.lista, p.kod);
        EXPECT_EQ(s.wylaczonaLista, p.wylaczona);
        EXPECT_EQ(s.pole, p.pole);
        EXPECT_EQ(s.wyczyszczonePole, p.wyczyszczone);
        EXPECT_EQ(e[1][p.pole - 1], p.kod);
        if (p.wyczyszczone) {
            EXPECT_EQ(e[1][p.wyczyszczone - 1], 255);
        }
        // The table expected, built by hand from the pattern. Comparing it whole shows that no
        // other field or screen was touched.
        config::TabelaEkranow reszta = Wzor();
        reszta[1][p.pole - 1] = static_cast<quint8>(p.kod);
        if (p.wyczyszczone)
            reszta[1][p.wyczyszczone - 1] = 255;
        EXPECT_EQ(e, reszta);
    }
}

TEST_F(Ekrany, ZapisIOdczytPliku)
{
    stanEkranow.Ekrany = Wzor();
    const QString plik = SciezkaDanych(QStringLiteral("ResScreens X.bin"));
    // The file functions return an error text, so no value means success.
    ASSERT_FALSE(config::ZapiszPlikEkranow(plik).has_value());
    const QByteArray zapisane = test::CzytajPlik(plik);
    EXPECT_EQ(zapisane.size(), 120);
    // Saving writes screen 4's unused fields as they are held. Opening empties them, which is why
    // the state below differs from the pattern that was saved.
    EXPECT_EQ(zapisane, config::BajtyEkranow(Wzor()));
    EXPECT_TRUE(QDir(m_dane.path()).entryList(QDir::Files).size() == 1) << "no temporary file left";

    config::ResetujEkrany();
    ASSERT_FALSE(config::OtworzPlikEkranow(plik).has_value());
    config::TabelaEkranow oczekiwane = Wzor();
    config::WyczyscNieuzywanePola(oczekiwane);
    EXPECT_EQ(stanEkranow.Ekrany, oczekiwane);

    // A file longer than 120 bytes gives its first 120.
    ASSERT_TRUE(test::ZapiszPlik(plik, config::BajtyEkranow(Wzor()) + QByteArray(10, '\x05')));
    ASSERT_FALSE(config::OtworzPlikEkranow(plik).has_value());
    EXPECT_EQ(stanEkranow.Ekrany, oczekiwane);
}

TEST_F(Ekrany, ZapisNieudanyNieZmieniaPliku)
{
    stanEkranow.Ekrany = Wzor();
    // A folder in the way: the file cannot be written.
    const QString zly = SciezkaDanych(QStringLiteral("brak/ResScreens.bin"));
    // The folder brak is not created by the test, so the save fails and its message must name the
    // path.
    const std::optional<QString> blad = config::ZapiszPlikEkranow(zly);
    ASSERT_TRUE(blad.has_value());
    EXPECT_TRUE(blad->contains(zly));
    EXPECT_FALSE(QFileInfo::exists(zly));
}

TEST_F(Ekrany, KrotkiIBrakujacyPlikOdrzucone)
{
    stanEkranow.Ekrany = Wzor();
    // A graph entry is set so that the checks on the defaults can tell a kept selection from a
    // cleared one.
    stanEkranow.WykresWlaczony[5] = 1;
    const config::StanEkranow przed = stanEkranow;
    const QString krotki = SciezkaDanych(QStringLiteral("krotki.bin"));
    // One byte short of four screens of 30, the longest file that must still be refused.
    ASSERT_TRUE(test::ZapiszPlik(krotki, QByteArray(119, '\x01')));
    struct {
        QString sciezka;
        QString wPowodzie;
    } const przypadki[] = {{krotki, QStringLiteral("119/120")},
                           {SciezkaDanych(QStringLiteral("nie ma.bin")), QStringLiteral("nie ma.bin")}};
    for (const auto& p : przypadki) {
        const std::optional<QString> blad = config::OtworzPlikEkranow(p.sciezka);
        ASSERT_TRUE(blad.has_value());
        EXPECT_TRUE(blad->contains(p.wPowodzie)) << blad->toStdString();
        EXPECT_EQ(stanEkranow.Ekrany, przed.Ekrany);
    }

    // Defaults without a file anywhere: nothing changes, graph selection included.
    QTemporaryDir pustyProgram;
    // Points the program folder at an empty one, so the search for the shipped defaults finds
    // nothing there either.
    core::stan.katalogProgramu = pustyProgram.path();
    ASSERT_TRUE(config::WczytajDomyslneEkrany().has_value());
    EXPECT_EQ(stanEkranow.Ekrany, przed.Ekrany);
    EXPECT_EQ(stanEkranow.WykresWlaczony, przed.WykresWlaczony);
    // A short default file in the data folder: the same.
    ASSERT_TRUE(test::ZapiszPlik(SciezkaDanych(QStringLiteral("DefaultScreens.bin")), QByteArray(40, '\x02')));
    ASSERT_TRUE(config::WczytajDomyslneEkrany().has_value());
    EXPECT_EQ(stanEkranow.Ekrany, przed.Ekrany);
    EXPECT_EQ(stanEkranow.WykresWlaczony, przed.WykresWlaczony);
}

TEST_F(Ekrany, DomyslnePlikWydanyIPlikDanych)
{
    // The shipped file is the table, and it is a sensible set of screens.
    const QByteArray wydany = test::CzytajPlik(test::KatalogZasobow() + QStringLiteral("/DefaultScreens.bin"));
    EXPECT_EQ(wydany, config::BajtyEkranow(config::DomyslneEkrany()));
    // The resource folder's file must be the same as the one in the source tree, so a change to
    // the defaults has to reach the file and the table together.
    const QByteArray zrodlo = test::CzytajPlik(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/DefaultScreens.bin"));
    EXPECT_EQ(zrodlo, wydany);
    const config::TabelaEkranow d = config::DomyslneEkrany();
    EXPECT_EQ(d[0][0], config::kWielkoscStatus);
    for (int f = 1; f <= 30; ++f)
        if (config::PoleNieuzywane(4, f)) {
            EXPECT_EQ(d[3][f - 1], 255);
        }

    // An older data folder without the file: the shipped one.
    stanEkranow.WykresWlaczony[60] = 1;
    ASSERT_FALSE(config::WczytajDomyslneEkrany().has_value());
    EXPECT_EQ(stanEkranow.Ekrany, d);
    EXPECT_EQ(stanEkranow.WykresWlaczony[54], 1);
    EXPECT_EQ(stanEkranow.WykresWlaczony[60], 1);
    EXPECT_EQ(config::FlagiWykresow(stanEkranow.WykresWlaczony)[0], 0xDB);

    // The data folder's own file wins, screen 4's unused fields emptied.
    config::TabelaEkranow wlasne = Wzor();
    // From here the data folder has its own file, which is taken before the shipped one.
    ASSERT_TRUE(test::ZapiszPlik(SciezkaDanych(QStringLiteral("DefaultScreens.bin")), config::BajtyEkranow(wlasne)));
    ASSERT_FALSE(config::WczytajDomyslneEkrany().has_value());
    config::WyczyscNieuzywanePola(wlasne);
    EXPECT_EQ(stanEkranow.Ekrany, wlasne);
}

// Every shipped default screen is one the editor lets a user build: the
// Status line only in a first row, the other first row empty beside it. A
// choice of each first-row list's own code changes nothing, so "Defaults"
// never sends a state the editor forbids.
TEST_F(Ekrany, DomyslneEkranySpelniajaReguleStatusu)
{
    const config::TabelaEkranow d = config::DomyslneEkrany();
    for (int s = 1; s <= config::kLiczbaEkranow; ++s) {
        for (int f = 1; f <= 30; ++f)
            if (f != 1 && f != 16) {
                EXPECT_NE(d[s - 1][f - 1], config::kWielkoscStatus) << "screen " << s << " field " << f;
            }
        for (const int lista : {0, config::kWierszyKolumny}) {
            config::TabelaEkranow po = d;
            // Choosing Status empties the other first row. If a default screen had Status beside a
            // filled first row, this choice would change it and the comparison would fail.
            config::WybierzWLiscie(po, s, lista, d[s - 1][config::PoleListy(lista) - 1]);
            EXPECT_EQ(po, d) << "screen " << s << " list " << lista;
        }
    }
}

TEST_F(Ekrany, NazwaPlikuZNumeremSeryjnym)
{
    // Without a serial number the name keeps its trailing space.
    EXPECT_EQ(config::DomyslnaNazwaPlikuEkranow(), QStringLiteral("ResScreens "));
    link::stan.gNumerSeryjny = QStringLiteral("A1234");
    EXPECT_EQ(config::DomyslnaNazwaPlikuEkranow(), QStringLiteral("ResScreens A1234"));
}

TEST_F(Ekrany, OdczytZAnalizatora)
{
    analizator.cpu.zapisz(7, 0, config::BajtyEkranow(Wzor()));
    // The eight graph bytes start at 0x248 in bank 18. 0x01 in the fifth byte is entry 32, and
    // 0x80 in the last is entry 7 * 8 + 7 = 63.
    analizator.cpu.zapisz(18, 0x248, test::Bajty({0xDB, 0, 0, 0, 0x01, 0xE0, 0x7C, 0x80}));
    analizator.cpu.ustawOpcje(true);

    EXPECT_TRUE(config::CzytajEkranyZAnalizatora());
    // As the analyzer holds them: screen 4's unused fields are not emptied on read.
    EXPECT_EQ(stanEkranow.Ekrany, Wzor());
    EXPECT_EQ(stanEkranow.WykresWlaczony[63], 1);
    EXPECT_EQ(stanEkranow.WykresWlaczony[32], 1);
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 1);
    const QList<QByteArray> odczyty = Ramki(3);
    // The flags and the option are read twice: an answer held until the
    // next frame comes only in front of another.
    ASSERT_EQ(odczyty.size(), 8);
    // One read per screen, 30 addresses apart. The address goes low byte first, so 0x248 below
    // appears as 0x48, 0x02, and the option's 0x23E as 0x3E, 0x02.
    EXPECT_EQ(odczyty[0].left(5), test::Bajty({3, 7, 2, 0, 0}));
    EXPECT_EQ(odczyty[1].left(5), test::Bajty({3, 7, 2, 30, 0}));
    EXPECT_EQ(odczyty[2].left(5), test::Bajty({3, 7, 2, 60, 0}));
    EXPECT_EQ(odczyty[3].left(5), test::Bajty({3, 7, 2, 90, 0}));
    EXPECT_EQ(odczyty[4].left(5), test::Bajty({3, 18, 1, 0x48, 0x02}));
    EXPECT_EQ(odczyty[5].left(5), test::Bajty({3, 18, 1, 0x48, 0x02}));
    EXPECT_EQ(odczyty[6].left(5), test::Bajty({3, 18, 1, 0x3E, 0x02}));
    EXPECT_EQ(odczyty[7].left(5), test::Bajty({3, 18, 1, 0x3E, 0x02}));
}

TEST_F(Ekrany, OdczytPrzerwanyZachowujeReszte)
{
    // A value that differs from what the analyzer holds at most fields, so that screens read and
    // screens kept can be told apart.
    config::TabelaEkranow stare{};
    for (auto& ekran : stare)
        ekran.fill(9);
    stanEkranow.Ekrany = stare;
    stanEkranow.WykresWlaczony[2] = 1;
    analizator.cpu.zapisz(7, 0, config::BajtyEkranow(Wzor()));
    analizator.cpu.ustawOpcje(true);
    // Address 62 lies in 60..89, the range of screen 3, so the first two reads are answered.
    Usterka(sim::RodzajUsterki::Cisza, 3, 7, 62); // inside screen 3's read only

    EXPECT_FALSE(config::CzytajEkranyZAnalizatora());
    // Each screen is stored once its read succeeds: the first two are new, and screens 3 and 4
    // keep their old codes.
    EXPECT_EQ(stanEkranow.Ekrany[0], Wzor()[0]);
    EXPECT_EQ(stanEkranow.Ekrany[1], Wzor()[1]);
    EXPECT_EQ(stanEkranow.Ekrany[2], stare[2]);
    EXPECT_EQ(stanEkranow.Ekrany[3], stare[3]);
    EXPECT_EQ(stanEkranow.WykresWlaczony[2], 1);
    // The CPU has the option on, but the read stopped before reaching it, so the old value stays.
    EXPECT_EQ(link::stan.gPpmrZamiastRel, 0);
    // Screens 1, 2 and 3 were asked for. After the silence there is no further read, neither a
    // repeat nor screen 4.
    EXPECT_EQ(Ramki(3).size(), 3);
}

TEST_F(Ekrany, WysylkaZweryfikowana)
{
    stanEkranow.Ekrany = Wzor();
    stanEkranow.WykresWlaczony[0] = stanEkranow.WykresWlaczony[9] = stanEkranow.WykresWlaczony[63] = 1;

    const config::WynikWysylkiEkranow w = config::WyslijEkrany();
    EXPECT_TRUE(w.zweryfikowany()) << config::TekstNieudanejWysylki(w).toStdString();
    config::TabelaEkranow oczekiwane = Wzor();
    config::WyczyscNieuzywanePola(oczekiwane);
    // Sending empties screen 4's unused fields in the state too, so the state equals what the
    // analyzer now holds.
    EXPECT_EQ(stanEkranow.Ekrany, oczekiwane);
    EXPECT_EQ(analizator.cpu.czytaj(7, 0, 120), config::BajtyEkranow(oczekiwane));
    // Entries 0, 9 and 63 give 0x01 in byte 0, 0x02 in byte 1 and 0x80 in byte 7.
    EXPECT_EQ(analizator.cpu.czytaj(18, 0x248, 8), test::Bajty({0x01, 0x02, 0, 0, 0, 0, 0, 0x80}));

    // 120 writes into bank 7 with no order 7 anywhere before them; then each
    // graph byte right after its own order 7.
    const QList<QByteArray> r = RamkiAnalizatora();
    const QList<int> ekrany = PozycjeZapisow(7);
    const QList<int> flagi = PozycjeZapisow(18);
    ASSERT_EQ(ekrany.size(), 120);
    ASSERT_EQ(flagi.size(), 8);
    for (int i = 0; i <= ekrany.last(); ++i)
        EXPECT_NE(quint8(r[i][0]), 7) << i;
    for (int k = 0; k < 8; ++k) {
        // One frame per graph byte, in rising order: 0x248 + k goes as 0x48 + k, then 0x02.
        EXPECT_EQ(r[flagi[k]].left(4), test::Bajty({4, 18, 0x48 + k, 0x02}));
        EXPECT_EQ(quint8(r[flagi[k] - 1][0]), 7);
        EXPECT_GT(flagi[k], ekrany.last());
    }
    // Together with the check on the frame before each write, this leaves no order 7 elsewhere in
    // the send.
    EXPECT_EQ(Ramki(7).size(), 8);
    // The 35th write is address 34, screen 2 field 5, with the pattern's code 7 + 4 = 11.
    EXPECT_EQ(r[ekrany[34]].left(5), test::Bajty({4, 7, 34, 0, Wzor()[1][4]}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Ekrany, BajtNieprzyjetyNazwany)
{
    stanEkranow.Ekrany = Wzor();
    struct {
        int bank, adres;
        QString wTekscie;
    } const przypadki[] = {{7, config::AdresPola(2, 5), QStringLiteral("Screen 2: fields 5")},
                           {18, 0x24A, QStringLiteral("graph bytes 0x24A")}};
    for (const auto& p : przypadki) {
        analizator.cpu.usterki.clear();
        // 0xFE is no code of the pattern, so a byte the CPU did not take differs from the one
        // sent. An equal old value would hide the fault from the check.
        analizator.cpu.zapisz(7, 0, QByteArray(120, '\xFE'));
        analizator.cpu.zapisz(18, 0x248, QByteArray(8, '\xFF'));
        Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, p.bank, p.adres);
        const config::WynikWysylkiEkranow w = config::WyslijEkrany();
        EXPECT_FALSE(w.zweryfikowany());
        const QString tekst = config::TekstNieudanejWysylki(w);
        EXPECT_TRUE(tekst.contains(p.wTekscie)) << tekst.toStdString();
        EXPECT_TRUE(w.wykresy.has_value()) << "the link held: the graph bytes still go";
    }
}

TEST_F(Ekrany, LaczeUtraconeWTrakcieWysylki)
{
    stanEkranow.Ekrany = Wzor();
    stanEkranow.WykresWlaczony.fill(1);
    analizator.cpu.zapisz(7, 0, QByteArray(120, '\xFE'));
    // The silence starts at address 34, in the middle of screen 2, so the send has both finished
    // and untouched fields to tell apart.
    Usterka(sim::RodzajUsterki::Cisza, 4, 7, config::AdresPola(2, 5));

    const config::WynikWysylkiEkranow w = config::WyslijEkrany();
    EXPECT_FALSE(w.zweryfikowany());
    // No value means the graph part was not begun, unlike a graph part that was sent and failed.
    EXPECT_FALSE(w.wykresy.has_value());
    EXPECT_TRUE(PozycjeZapisow(18).isEmpty());
    EXPECT_TRUE(Ramki(7).isEmpty());
    // Screen 1 and screen 2 fields 1..4 went in; nothing after.
    const QByteArray bank = analizator.cpu.czytaj(7, 0, 120);
    const QByteArray wzor = config::BajtyEkranow(Wzor());
    EXPECT_EQ(bank.left(34), wzor.left(34));
    // Address 34 is left out on purpose of both comparisons: the answer to that write was lost,
    // which does not tell whether the byte went in. The 85 bytes after it must be untouched.
    EXPECT_EQ(bank.mid(35), QByteArray(85, '\xFE'));
    const QString tekst = config::TekstNieudanejWysylki(w);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Screen 2: fields 6-30; Screen 3: fields 1-30"))) << tekst.toStdString();
    // The graph bytes were not sent, yet the message lists them too, as the analyzer still lacks
    // them.
    EXPECT_TRUE(tekst.contains(QStringLiteral("graph bytes 0x248"))) << tekst.toStdString();
}

TEST_F(Ekrany, SymulatorTrzymaEkrany)
{
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator, &blad))
        << blad.toStdString();
    ASSERT_TRUE(config::CzytajEkranyZAnalizatora());
    const config::TabelaEkranow& e = stanEkranow.Ekrany;
    bool statusWPierwszymWierszu = false;
    bool kodBezNazwy = false;
    for (int s = 0; s < 4; ++s) {
        statusWPierwszymWierszu = statusWPierwszymWierszu || e[s][0] == 64 || e[s][15] == 64;
        // An empty field (255) does not count here: its name is an empty text, while a code
        // outside the table has no name at all.
        for (int f = 0; f < 30; ++f)
            kodBezNazwy = kodBezNazwy || !config::NazwaWielkosci(e[s][f], false).has_value();
    }
    EXPECT_TRUE(statusWPierwszymWierszu);
    EXPECT_TRUE(kodBezNazwy);
    int poza = 0;
    // Entries 57..63 are the ones the defaults leave alone; the simulator must have at least one
    // of them on.
    for (int k = 57; k < 64; ++k)
        poza += stanEkranow.WykresWlaczony[k];
    EXPECT_GT(poza, 0);
    EXPECT_EQ(stanEkranow.WykresWlaczony[54], 1);
}

TEST_F(Ekrany, PierwszeUruchomienieKopiujeDomyslne)
{
    // Neither level of this path exists yet, as on a first start.
    const QString nowy = SciezkaDanych(QStringLiteral("nowy/Vexlor"));
    ASSERT_TRUE(core::PrzygotujKatalogDanych(nowy, test::KatalogZasobow()).ok);
    EXPECT_EQ(test::CzytajPlik(nowy + QStringLiteral("/DefaultScreens.bin")),
              config::BajtyEkranow(config::DomyslneEkrany()));
}

// Every fault of the simulated CPU, on a field in the middle of bank 7 or on
// a graph byte, once or for good (alternating, to keep the run short): the
// send never reports success while the analyzer holds something else, and
// ends without a crash.
TEST_F(Ekrany, MacierzUsterekWysylki)
{
    const sim::RodzajUsterki rodzaje[] = {
        sim::RodzajUsterki::Cisza,           sim::RodzajUsterki::NiepelnaOdpowiedz, sim::RodzajUsterki::NadmiarowyBajt,
        sim::RodzajUsterki::ZleEcho,         sim::RodzajUsterki::ZapisNieprzyjety,  sim::RodzajUsterki::ZapisZepsuty,
        sim::RodzajUsterki::Opoznienie,      sim::RodzajUsterki::WKawalkach,
    };
    struct {
        // Address 44 is screen 2 field 15; 0x24F is the last graph byte.
        int bank, adres;
    } const miejsca[] = {{7, config::AdresPola(2, 15)}, {18, 0x24F}};
    config::TabelaEkranow wzor = Wzor();
    // The send empties these fields, so the analyzer has to match the emptied pattern.
    config::WyczyscNieuzywanePola(wzor);
    int nieudane = 0;
    for (int i = 0; i < int(std::size(rodzaje)); ++i) {
        const auto& m = miejsca[i % 2];
        // i % 2 picks the place and i / 2 the count, so the four combinations take turns: i = 0 is
        // bank 7 once, i = 3 is bank 18 for good. -1 sets no limit.
        const int ile = (i / 2) % 2 ? -1 : 1;
        SCOPED_TRACE(testing::Message() << int(rodzaje[i]) << " bank " << m.bank << " count " << ile);
        // The case before may have left the link offline, and then this send would not meet its
        // own fault.
        link::stan.gOffLine = false;
        analizator.cpu.usterki.clear();
        analizator.cpu.zapisz(7, 0, QByteArray(120, '\xFE'));
        // Neither 0xFE nor 0xAA is a value sent here, so a byte that did not arrive cannot match
        // by chance.
        analizator.cpu.zapisz(18, 0x248, QByteArray(8, '\xAA'));
        stanEkranow.Ekrany = Wzor();
        stanEkranow.WykresWlaczony.fill(0);
        // Entry 63 makes the last graph byte 0x80, so the faulted address 0x24F carries a value
        // other than 0.
        stanEkranow.WykresWlaczony[63] = 1;
        sim::Usterka u;
        u.rodzaj = rodzaje[i];
        u.bank = m.bank;
        u.adres = m.adres;
        u.ileRozkazow = ile;
        u.bajty = 1;
        u.ms = 15; // past the reply time-out
        analizator.cpu.usterki.push_back(u);
        const config::WynikWysylkiEkranow w = config::WyslijEkrany();
        // Taken from the simulated memory directly, not through the link, so the fault cannot
        // colour the comparison.
        const bool zgodny = analizator.cpu.czytaj(7, 0, 120) == config::BajtyEkranow(wzor)
                            && analizator.cpu.czytaj(18, 0x248, 8) == test::Bajty({0, 0, 0, 0, 0, 0, 0, 0x80});
        // A send may get over a fault and report success, but then the memory must match. A failed
        // one must have a text to show, whatever the memory holds.
        if (w.zweryfikowany()) {
            EXPECT_TRUE(zgodny);
        } else {
            ++nieudane;
            EXPECT_FALSE(config::TekstNieudanejWysylki(w).isEmpty());
        }
        test::Pompuj(20); // late bytes of this case drain before the next
    }
    // Without this the test would also pass if no fault ever met a frame: at least 4 of the 8
    // cases must fail.
    EXPECT_GE(nieudane, 4) << "the faults reached the send";
}
