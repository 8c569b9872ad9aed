// The printouts without a window: the sample lines and the naming option,
// the list model, insert and remove, the files and the default file, and the
// reads and the verified send against the simulated analyzer.

#include "config/codepage.h"
#include "config/printouts.h"
#include "config/quantities.h"
#include "konfiguracja_fixture.h"
#include "link/state.h"
#include "macierz_usterek.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vx;
using config::ZestawWydrukow;

namespace {

// Each text is padded to the 20 characters it takes up in a file and in the analyzer. Without the
// padding, a set read back would differ from the sample, because reading keeps trailing spaces.
std::array<QString, config::kLiczbaTekstow> Teksty()
{
    std::array<QString, config::kLiczbaTekstow> t{};
    for (int k = 0; k < config::kLiczbaTekstow; ++k)
        t[k] = QStringLiteral("Text %1").arg(k + 1).leftJustified(20);
    return t;
}

// Every line a different code, texts 1..7 of 20 characters.
ZestawWydrukow Wzor()
{
    ZestawWydrukow z;
    // Codes run on from one printout to the next and wrap within 128..191. Printout 1 has
    // 128..167, printout 2 starts at 168 and wraps to 128 at its index 24, and printout 3 starts
    // at 128 + 80 % 64 = 144.
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 40; ++i)
            z.Wydruki[p][i] = static_cast<quint8>(128 + (p * 40 + i) % 64);
    z.TekstyUzytkownika = Teksty();
    z.NazwaOperatora = QStringLiteral("Orin");
    return z;
}

// The layouts are the first 3 x 40 = 120 bytes of the printout file, in the same order as bank 8
// of the analyzer, so one helper serves both comparisons. The result is dereferenced unchecked, so
// pass only a set whose texts fit the code page.
QByteArray Uklady(const ZestawWydrukow& z) { return config::BajtyPlikuWydrukow(z)->left(120); }

} // namespace

TEST(LinieWydruku, ProbkiIOpcjaNazw)
{
    std::array<QString, config::kLiczbaTekstow> t = Teksty();
    // This text holds "rel" in the middle of a word, to show that the naming option replaces it in
    // user texts as well: "Correlation" becomes "Corppmration".
    t[2] = QStringLiteral("Correlation 3       ");
    struct {
        int kod;
        bool ppmr;
        const char* linia;
    } const przypadki[] = {
        {32, false, "---------- #1 ----------"}, {33, false, "       K a v r a        "},
        {34, false, "    Vexlor #00000000    "}, {35, false, " 01-01-01         12:57 "},
        {36, false, "Olej opałowy         255"}, {37, false, "O2rel:                3%"},
        {37, true, "O2ppmr:                3%"}, {38, false, "Averaging time:    2 min"},
        {39, false, "Klient nr:         00001"}, {40, false, "Operator:    Orin Vaskel"},
        {41, false, "CRLF"},                     {42, false, "Report:        1/3 #9999"},
        {43, false, "Draught:       7.8 mmH2O"}, {44, false, "Soot:          7.8      "},
        {49, false, "                        "}, {71, false, "========================"},
        {72, false, "------------------------"}, {73, false, "************************"},
        {74, false, "________________________"}, {75, false, "~~~~~~~~~~~~~~~~~~~~~~~~"},
        {76, false, "........................"}, {128, false, "O2           5.12 %     "},
        {131, false, "CO          163.2 ppm   "}, {143, false, "COm           204 mg/Nm3"},
        {155, false, "COrel          24 mg/Nm3"}, {155, true, "COppmr          24 mg/Nm3"},
        {166, true, "TOX2ppmr       604 mg/Nm3"}, {169, false, "Tamb         18.1 °C    "},
        {181, false, "Lam                     "}, {189, false, "I4         155.10 mA    "},
        {190, false, "VOC           320 ppm   "}, {191, false, " "},
        {191, true, " "},                        {255, false, "                 no line"},
        {255, true, "                 no line"}, {0, false, " "},
        {45, false, " "},                        {48, false, " "},
        {66, false, " "},                        {77, false, " "},
        {127, false, " "},                       {192, false, " "},
        {50, false, "Text 1              "},     {65, false, "Text 16             "},
        {52, false, "Correlation 3       "},     {52, true, "Corppmration 3       "},
    };
    // The expected lines contain ł and °, which take more than one byte in the source, so they
    // have to be decoded as UTF-8 before the comparison.
    for (const auto& p : przypadki)
        EXPECT_EQ(config::LiniaWydrukuWgKodu(p.kod, t, p.ppmr), QString::fromUtf8(p.linia)) << p.kod << " " << p.ppmr;

    // Every result begins with its quantity's name and is 24 characters long
    // ("rel" to "ppmr" adds one).
    for (int k = 0; k < config::kLiczbaWielkosci; ++k)
        for (const bool ppmr : {false, true}) {
            // Result codes start at 128, so quantity k is drawn by code 128 + k.
            const QString linia = config::LiniaWydrukuWgKodu(128 + k, t, ppmr);
            EXPECT_TRUE(linia.startsWith(*config::NazwaWielkosci(k, ppmr))) << k;
            // Quantities 27..38 are codes 155..166, the ones with "rel" in their name. "COrel"
            // becomes "COppmr", and the line grows from 24 to 25 characters because nothing is
            // taken from the padding.
            EXPECT_EQ(linia.size(), ppmr && k >= 27 && k <= 38 ? 25 : 24) << k;
        }
    // The option changes nothing stored.
    EXPECT_EQ(t[2], QStringLiteral("Correlation 3       "));
}

TEST(LinieWydruku, Naglowki)
{
    // The title is the printout number counted from 1, a space and the sample line of code 32, cut
    // so that the whole stays at 24 characters. The "#1" belongs to that sample line and is the
    // same for all three.
    EXPECT_EQ(config::NaglowekWydruku(0), QStringLiteral("1 ---------- #1 --------"));
    EXPECT_EQ(config::NaglowekWydruku(1), QStringLiteral("2 ---------- #1 --------"));
    EXPECT_EQ(config::NaglowekWydruku(2), QStringLiteral("3 ---------- #1 --------"));
}

// Codes are offered to the user in four lists, and the two mappings must be exact inverses.
// Otherwise choosing an entry would store a different code from the one later highlighted for that
// line.
TEST(LinieWydruku, ModelList)
{
    using P = config::PozycjaNaLiscie;
    struct {
        int kod;
        std::optional<P> pozycja;
    } const przypadki[] = {{128, P{0, 0}},  {190, P{0, 62}}, {191, P{0, 63}}, {32, P{1, 0}}, {44, P{1, 12}},
                           {50, P{2, 0}},   {65, P{2, 15}},  {71, P{3, 0}},   {76, P{3, 5}}, {49, std::nullopt},
                           {255, std::nullopt}, {0, std::nullopt}, {45, std::nullopt}, {77, std::nullopt},
                           {192, std::nullopt}};
    for (const auto& p : przypadki) {
        EXPECT_EQ(config::ListaKodu(p.kod), p.pozycja) << p.kod;
        if (p.pozycja) {
            EXPECT_EQ(config::KodZListy(p.pozycja->lista, p.pozycja->pozycja), p.kod);
        }
    }
    // Valid positions in list 0 are 0..63, so 64 is the first one outside. A negative position and
    // a fifth list must also give no code instead of one computed from a neighbouring range.
    EXPECT_FALSE(config::KodZListy(0, 64).has_value());
    EXPECT_FALSE(config::KodZListy(3, -1).has_value());
    EXPECT_FALSE(config::KodZListy(4, 0).has_value());

    // The sizes follow from the code ranges, both ends included: 191 - 128 + 1 = 64, 44 - 32 + 1 =
    // 13, 65 - 50 + 1 = 16 and 76 - 71 + 1 = 6.
    const int rozmiary[] = {64, 13, 16, 6};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(config::PozycjeListyKodow(k, false).size(), rozmiary[k]);
    const QStringList wyniki = config::PozycjeListyKodow(0, true);
    // Position 27 is code 155, and the list was asked for with the naming option on.
    EXPECT_EQ(wyniki[27], QStringLiteral("COppmr          24 mg/Nm3"));
    EXPECT_EQ(wyniki[63], QStringLiteral(" "));
    // The user text list shows numbered placeholders and not the texts themselves. It counts from
    // 0, while the error messages count the same texts from 1.
    EXPECT_EQ(config::PozycjeListyKodow(2, false)[0], QStringLiteral("User text #0"));
    EXPECT_EQ(config::PozycjeListyKodow(2, false)[15], QStringLiteral("User text #15"));
    // Position 8 is code 32 + 8 = 40, the operator line.
    EXPECT_EQ(config::PozycjeListyKodow(1, false)[8], QStringLiteral("Operator:    Orin Vaskel"));
    EXPECT_EQ(config::PozycjeListyKodow(3, false)[5], QStringLiteral("........................"));
}

TEST(LinieWydruku, WstawianieIUsuwanie)
{
    config::UkladyWydrukow w{};
    // Only the middle printout is filled, with 100..139, so each value tells which line it came
    // from and the zeros on either side reveal a shift that runs over into another printout.
    for (int i = 0; i < 40; ++i)
        w[1][i] = static_cast<quint8>(100 + i);
    const config::UkladyWydrukow przed = w;

    // At line 40: insert only blanks it, remove makes it "no line".
    config::WstawLinie(w, 1, 39);
    // Index 39 is the last line, so there is nothing below to shift. The old 139 is simply
    // overwritten with the blank code 49.
    EXPECT_EQ(w[1][39], 49);
    EXPECT_EQ(w[1][38], 138);
    config::UsunLinie(w, 1, 39);
    EXPECT_EQ(w[1][39], 255);
    EXPECT_EQ(w[0], przed[0]);

    // In the middle: insert pushes line 40 out; remove and insert do not bring it back.
    w = przed;
    // Lines from index 5 on move down by one: 105 goes to index 6, 138 ends at index 39, and 139
    // is lost because a printout keeps exactly 40 lines.
    config::WstawLinie(w, 1, 5);
    EXPECT_EQ(w[1][5], 49);
    EXPECT_EQ(w[1][6], 105);
    EXPECT_EQ(w[1][39], 138);
    w = przed;
    // Removing moves the lines below up by one, so 106 lands at index 5 and 139 at index 38. The
    // freed last line is filled with 255.
    config::UsunLinie(w, 1, 5);
    EXPECT_EQ(w[1][5], 106);
    EXPECT_EQ(w[1][38], 139);
    EXPECT_EQ(w[1][39], 255);
    // The insert opens a blank at index 5 and pushes the 255 filler out, so 139 returns to the
    // end. The removed 105 is gone for good, which is why the pair is not an undo.
    config::WstawLinie(w, 1, 5);
    EXPECT_EQ(w[1][5], 49);
    EXPECT_EQ(w[1][6], 106);
    EXPECT_EQ(w[1][39], 139);
    EXPECT_EQ(w[2], przed[2]);
}

// Shared ground for the tests that need files or the simulated analyzer. It connects the simulator
// without reply delay and offers helpers to preload the analyzer's memory and to pick addresses
// out of the recorded frames.
class Wydruki : public test::TestKonfiguracji {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the port and the simulated analyzer used below
        // belong to it.
        TestKonfiguracji::SetUp();
        // Replies at once: a send is some 300 exchanges.
        test::PodlaczSymulatorWCzasie(port, analizator, 0);
    }
    // Positions among all frames of order 4 into a bank, and their addresses.
    QList<int> Adresy(int kod, int bank) const
    {
        QList<int> a;
        // A write frame carries the address in bytes 2 and 3, low byte first; in a read frame it
        // comes one byte later, so a read of {3, 9, 1, 224, 1} gives 224 + 256 = 480. Sending
        // order and repeats are kept, so the result can be compared with an exact sequence.
        for (const QByteArray& r : RamkiAnalizatora())
            if (r.size() >= 4 && quint8(r[0]) == kod && quint8(r[1]) == bank)
                a.append(kod == 4 ? quint8(r[2]) | (quint8(r[3]) << 8) : quint8(r[3]) | (quint8(r[4]) << 8));
        return a;
    }
    // Memory map used throughout: bank 8 holds the three layouts at 0..119, bank 9 holds texts
    // 1..7 at 0..139 in steps of 20 and the operator's name at 480..493. The bytes are put
    // straight into memory and not sent over the link.
    void WypelnijAnalizator()
    {
        analizator.cpu.zapisz(8, 0, Uklady(Wzor()));
        QByteArray teksty;
        for (int t = 1; t <= 7; ++t)
            teksty += QStringLiteral("CPU text %1").arg(t).leftJustified(20).toLatin1();
        analizator.cpu.zapisz(9, 0, teksty);
        // The two trailing spaces fill the 14-byte name field.
        analizator.cpu.zapisz(9, 480, QByteArray("Jan Kowalski  "));
    }
};

TEST_F(Wydruki, ZapisIOdczytPliku)
{
    ZestawWydrukow z = Wzor();
    z.TekstyUzytkownika[1] = QStringLiteral("Kocioł"); // 0xB3 in the analyzer's code page
    z.TekstyUzytkownika[6] = QStringLiteral("longer than twenty characters");
    const QString plik = SciezkaDanych(QStringLiteral("Print Outs 1.bin"));
    ASSERT_FALSE(config::ZapiszPlikWydrukow(z, plik).has_value());
    const QByteArray b = test::CzytajPlik(plik);
    // A printout file is 120 layout bytes plus 7 x 20 text bytes. Texts 8..16 and the operator are
    // not part of it.
    ASSERT_EQ(b.size(), 260);
    EXPECT_EQ(b.left(120), Uklady(Wzor()));
    // Text 2 starts at 120 + 20 = 140. The letter ł takes a single byte in the code page, so 14
    // spaces complete the 20; padding counted in UTF-8 bytes would come out one short.
    EXPECT_EQ(b.mid(140, 20), QByteArray("Koc\x69o\xB3              "));
    // Text 7 starts at 120 + 6 x 20 = 240. A text that is too long is cut at 20 characters and
    // does not make the save fail.
    EXPECT_EQ(b.mid(240, 20), QByteArray("longer than twenty c"));
    EXPECT_EQ(QDir(m_dane.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";

    // Text 10 and the operator are set beforehand, because the file has no place for them and
    // loading must leave them as they were.
    ZestawWydrukow wczytany;
    wczytany.TekstyUzytkownika[9] = QStringLiteral("kept");
    wczytany.NazwaOperatora = QStringLiteral("Ola");
    ASSERT_FALSE(config::OtworzPlikWydrukow(wczytany, plik).has_value());
    EXPECT_EQ(wczytany.Wydruki, Wzor().Wydruki);
    EXPECT_EQ(wczytany.TekstyUzytkownika[1], QStringLiteral("Kocioł              "));
    EXPECT_EQ(wczytany.TekstyUzytkownika[0], Teksty()[0]);
    EXPECT_EQ(wczytany.TekstyUzytkownika[9], QStringLiteral("kept")) << "texts 8..16 untouched";
    EXPECT_EQ(wczytany.NazwaOperatora, QStringLiteral("Ola")) << "a file holds no operator";
}

// Saving over a longer file replaces only its first 260 bytes. A 440-byte file, the size that
// holds all 16 texts, therefore keeps texts 8..16.
TEST_F(Wydruki, ZapisNadDluzszymPlikiemZachowujeReszte)
{
    const QString plik = SciezkaDanych(QStringLiteral("dlugi.bin"));
    QByteArray stary(440, '\x11');
    // The tail gets changing values, 61 at offset 260 and so on, so that a shifted tail would be
    // noticed as well as an overwritten one.
    for (int i = 260; i < 440; ++i)
        stary[i] = char(i % 200 + 1);
    ASSERT_TRUE(test::ZapiszPlik(plik, stary));
    ASSERT_FALSE(config::ZapiszPlikWydrukow(Wzor(), plik).has_value());
    const QByteArray b = test::CzytajPlik(plik);
    ASSERT_EQ(b.size(), 440);
    EXPECT_EQ(b.left(260), *config::BajtyPlikuWydrukow(Wzor()));
    EXPECT_EQ(b.mid(260), stary.mid(260));

    // A shorter file is replaced whole.
    ASSERT_TRUE(test::ZapiszPlik(plik, QByteArray(30, '\x22')));
    ASSERT_FALSE(config::ZapiszPlikWydrukow(Wzor(), plik).has_value());
    EXPECT_EQ(test::CzytajPlik(plik), *config::BajtyPlikuWydrukow(Wzor()));
}

// A character that the code page cannot hold refuses the whole save. The check has to come before
// the target is opened for writing, or the old file would already be damaged when the refusal is
// reported.
TEST_F(Wydruki, ZnakSpozaStronyKodowejNicNieZapisuje)
{
    const QString plik = SciezkaDanych(QStringLiteral("stary.bin"));
    ASSERT_TRUE(test::ZapiszPlik(plik, QByteArray(260, '\x33')));
    ZestawWydrukow z = Wzor();
    z.TekstyUzytkownika[2] = QStringLiteral("Печь 1");
    const std::optional<QString> blad = config::ZapiszPlikWydrukow(z, plik);
    ASSERT_TRUE(blad.has_value());
    // The message counts texts from 1, so index 2 is "User text 3", and it quotes the first
    // character that does not fit.
    EXPECT_TRUE(blad->contains(QStringLiteral("User text 3: \"П\""))) << blad->toStdString();
    EXPECT_EQ(test::CzytajPlik(plik), QByteArray(260, '\x33'));
    // With no earlier file at that path, a refused save must not leave an empty or partial one
    // behind.
    EXPECT_TRUE(config::ZapiszPlikWydrukow(z, SciezkaDanych(QStringLiteral("nowy.bin"))).has_value());
    EXPECT_FALSE(QFileInfo::exists(SciezkaDanych(QStringLiteral("nowy.bin"))));
    // The operator counts for the send only.
    z = Wzor();
    z.NazwaOperatora = QStringLiteral("日本");
    // The second argument decides whether the operator's name is checked too. A file does not
    // store the name, so a name that cannot be sent must not block saving.
    EXPECT_FALSE(config::ZnakSpozaStronyKodowej(z, false).has_value());
    EXPECT_TRUE(config::ZnakSpozaStronyKodowej(z, true)->contains(QStringLiteral("Operator: \"日\"")));
}

TEST_F(Wydruki, KrotkiIBrakujacyPlikOdrzuconeBezZmian)
{
    const ZestawWydrukow przed = Wzor();
    ZestawWydrukow z = przed;
    const QString krotki = SciezkaDanych(QStringLiteral("krotki.bin"));
    ASSERT_TRUE(test::ZapiszPlik(krotki, QByteArray(259, '\x01')));
    // Three ways for a read to fail: a file one byte short of 260, a path that does not exist, and
    // a folder given in place of a file. The message gives the sizes found and needed, or the
    // path.
    struct {
        QString sciezka;
        QString wPowodzie;
    } const przypadki[] = {{krotki, QStringLiteral("259/260")},
                           {SciezkaDanych(QStringLiteral("nie ma.bin")), QStringLiteral("nie ma.bin")},
                           {m_dane.path(), m_dane.path()}};
    // The same set goes through every case, so a partial load in any of them would show up in the
    // comparisons.
    for (const auto& p : przypadki) {
        const std::optional<QString> blad = config::OtworzPlikWydrukow(z, p.sciezka);
        ASSERT_TRUE(blad.has_value());
        EXPECT_TRUE(blad->contains(p.wPowodzie)) << blad->toStdString();
        EXPECT_EQ(z.Wydruki, przed.Wydruki);
        EXPECT_EQ(z.TekstyUzytkownika, przed.TekstyUzytkownika);
    }
    // A default file of printout-file size is short for its 16 texts.
    ASSERT_TRUE(test::ZapiszPlik(SciezkaDanych(QStringLiteral("DefaultPrintOuts.bin")), QByteArray(260, '\x02')));
    const std::optional<QString> blad = config::WczytajDomyslneWydruki(z);
    ASSERT_TRUE(blad.has_value());
    // The default file needs 120 + 16 x 20 = 440 bytes, so 260 bytes, enough for an ordinary
    // printout file, are refused here.
    EXPECT_TRUE(blad->contains(QStringLiteral("260/440"))) << blad->toStdString();
    EXPECT_EQ(z.Wydruki, przed.Wydruki);
    EXPECT_EQ(z.TekstyUzytkownika, przed.TekstyUzytkownika);
}

TEST_F(Wydruki, DomyslnePlikWydanyIPlikDanych)
{
    // The shipped file is the table, and a sensible set.
    const QByteArray wydany = test::CzytajPlik(test::KatalogZasobow() + QStringLiteral("/DefaultPrintOuts.bin"));
    // The same defaults exist as a table in the code, as the file in the resource folder and as
    // the file in the source tree. A change to one has to be made in the others, or these
    // comparisons fail.
    EXPECT_EQ(wydany, config::BajtyDomyslnychWydrukow());
    EXPECT_EQ(test::CzytajPlik(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/DefaultPrintOuts.bin")), wydany);
    ASSERT_EQ(wydany.size(), 440);

    // An older data folder without the file: the shipped one, texts 1..16.
    ZestawWydrukow z = Wzor();
    ASSERT_FALSE(config::WczytajDomyslneWydruki(z).has_value());
    for (int p = 0; p < 3; ++p) {
        // Each shipped printout opens with the header line and leaves its last line unused.
        EXPECT_EQ(z.Wydruki[p][0], config::kKodNaglowka) << p;
        EXPECT_EQ(z.Wydruki[p][39], config::kKodBezLinii) << p;
    }
    // Decoding with Latin-1 here works only while the shipped texts use characters that Latin-1
    // and the analyzer's code page share.
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(z.TekstyUzytkownika[t], QString::fromLatin1(wydany.mid(120 + 20 * t, 20))) << t;
    EXPECT_EQ(z.NazwaOperatora, QStringLiteral("Orin"));
    // Code 65 is text 16, which starts at 120 + 15 x 20 = 420. An ordinary printout file ends
    // before it, so only the default file can supply it.
    EXPECT_EQ(config::LiniaWydrukuWgKodu(65, z.TekstyUzytkownika, false), QString::fromLatin1(wydany.mid(420, 20)));

    // The data folder's own file wins.
    QByteArray wlasny(440, '\x07');
    // Text 16 is the last 20 bytes of the file, so finding it in the set shows that the whole 440
    // bytes were used.
    wlasny.replace(120 + 20 * 15, 20, QByteArray("sixteenth text      "));
    ASSERT_TRUE(test::ZapiszPlik(SciezkaDanych(QStringLiteral("DefaultPrintOuts.bin")), wlasny));
    ASSERT_FALSE(config::WczytajDomyslneWydruki(z).has_value());
    EXPECT_EQ(z.Wydruki[2][5], 7);
    EXPECT_EQ(z.TekstyUzytkownika[15], QStringLiteral("sixteenth text      "));
}

TEST_F(Wydruki, NazwaPlikuZNumeremSeryjnym)
{
    // Without a serial number the name keeps its trailing space, ready for the number to be
    // appended. The number comes from the shared link state, so this check must run before the
    // assignment below.
    EXPECT_EQ(config::DomyslnaNazwaPlikuWydrukow(), QStringLiteral("Print Outs "));
    link::stan.gNumerSeryjny = QStringLiteral("A1234");
    EXPECT_EQ(config::DomyslnaNazwaPlikuWydrukow(), QStringLiteral("Print Outs A1234"));
}

TEST_F(Wydruki, OdczytZAnalizatora)
{
    WypelnijAnalizator();
    // Address 20 is the first byte of text 2, so the C of "CPU" is replaced and the text reads
    // back as "łPU text 2".
    analizator.cpu.ustawBajt(9, 20, 0xB3); // text 2 begins with "ł"
    ZestawWydrukow z;
    EXPECT_TRUE(config::CzytajWydrukiZAnalizatora(z));
    EXPECT_TRUE(config::CzytajTekstyUzytkownika(z));
    EXPECT_EQ(z.Wydruki, Wzor().Wydruki);
    EXPECT_EQ(z.TekstyUzytkownika[0], QStringLiteral("CPU text 1          ")) << "not trimmed";
    EXPECT_EQ(z.TekstyUzytkownika[1], QStringLiteral("łPU text 2          "));
    EXPECT_EQ(z.NazwaOperatora, QStringLiteral("Jan Kowalski")) << "trimmed";
    // Layouts are read 40 bytes at a time and texts 20 at a time, in address order. The operator's
    // address 480 appears as 224, 1, low byte first. With the last area of each read repeated,
    // that makes 4 + 9 = 13 requests.
    const QList<QByteArray> r = Ramki(3);
    // The last area of each read is asked twice: an answer held until the
    // next frame comes only in front of another.
    const QList<QByteArray> oczekiwane = {
        test::Bajty({3, 8, 3, 0, 0}),   test::Bajty({3, 8, 3, 40, 0}),  test::Bajty({3, 8, 3, 80, 0}),
        test::Bajty({3, 8, 3, 80, 0}),  test::Bajty({3, 9, 2, 0, 0}),   test::Bajty({3, 9, 2, 20, 0}),
        test::Bajty({3, 9, 2, 40, 0}),  test::Bajty({3, 9, 2, 60, 0}),  test::Bajty({3, 9, 2, 80, 0}),
        test::Bajty({3, 9, 2, 100, 0}), test::Bajty({3, 9, 2, 120, 0}), test::Bajty({3, 9, 1, 224, 1}),
        test::Bajty({3, 9, 1, 224, 1})};
    // This must stop the test on a mismatch, because the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(r.size(), oczekiwane.size());
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].left(5), oczekiwane[i]) << i;
}

// A failed read keeps the areas already received and leaves the rest of the set as it was. The
// reads counted at the end are two for the layouts, then texts 1 to 4 with the first one asked
// twice, seven in all.
TEST_F(Wydruki, OdczytPrzerwanyZachowujeReszte)
{
    WypelnijAnalizator();
    ZestawWydrukow z;
    // Code 9 and the "old" names do not occur in the analyzer's data, so anything still holding
    // them was certainly not read.
    for (auto& w : z.Wydruki)
        w.fill(9);
    z.TekstyUzytkownika.fill(QStringLiteral("old"));
    z.NazwaOperatora = QStringLiteral("Old");
    // The fault sits at an address inside an area, not at its start: 50 lies in the layout read of
    // 40..79, and 75 lies in the text read of 60..79. Each silences one read.
    Usterka(sim::RodzajUsterki::Cisza, 3, 8, 50, 1); // printout 2's read only
    Usterka(sim::RodzajUsterki::Cisza, 3, 9, 75, 1); // text 4's read only

    EXPECT_FALSE(config::CzytajWydrukiZAnalizatora(z));
    EXPECT_EQ(z.Wydruki[0], Wzor().Wydruki[0]);
    // Printout 3 keeps its old codes too, since reading stops at the first area that fails.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(z.Wydruki[1][i], 9);
        EXPECT_EQ(z.Wydruki[2][i], 9);
    }
    // The texts are read all the same, up to their own failure.
    EXPECT_FALSE(config::CzytajTekstyUzytkownika(z));
    EXPECT_EQ(z.TekstyUzytkownika[2], QStringLiteral("CPU text 3          "));
    EXPECT_EQ(z.TekstyUzytkownika[3], QStringLiteral("old"));
    EXPECT_EQ(z.TekstyUzytkownika[6], QStringLiteral("old"));
    EXPECT_EQ(z.NazwaOperatora, QStringLiteral("Old"));
    // The first text is asked twice: its first reply is not proven while the
    // silent read's answer may still come.
    EXPECT_EQ(Ramki(3).size(), 2 + 1 + 4);
}

// A send writes one byte per frame and counts as verified only after the memory has been read back
// and compared.
TEST_F(Wydruki, WysylkaZweryfikowanaWKolejnosci)
{
    ZestawWydrukow z = Wzor();
    // Texts shorter than 20 characters are padded on sending, so remains of a longer earlier text
    // cannot survive in the analyzer.
    z.TekstyUzytkownika[0] = QStringLiteral("Kocioł");
    z.TekstyUzytkownika[4] = QStringLiteral("12345");
    const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
    EXPECT_TRUE(w.zweryfikowany()) << config::TekstNieudanejWysylkiWydrukow(w).toStdString();
    EXPECT_EQ(analizator.cpu.czytaj(8, 0, 120), Uklady(Wzor()));
    EXPECT_EQ(analizator.cpu.czytaj(9, 0, 20), QByteArray("Koc\x69o\xB3              "));
    EXPECT_EQ(analizator.cpu.czytaj(9, 80, 20), QByteArray("12345               "));
    EXPECT_EQ(analizator.cpu.czytaj(9, 480, 14), QByteArray("Orin          "));
    EXPECT_TRUE(Ramki(7).isEmpty());

    // Layouts, then texts, then the operator, each in address order; the
    // code-page letter read back as it was sent.
    QList<int> osiem;
    for (int a = 0; a < 120; ++a)
        osiem.append(a);
    // Comparing the whole list proves that every address was written exactly once and in rising
    // order, with no repeats on a good link.
    EXPECT_EQ(Adresy(4, 8), osiem);
    QList<int> dziewiec;
    for (int a = 0; a < 140; ++a)
        dziewiec.append(a);
    for (int a = 480; a < 494; ++a)
        dziewiec.append(a);
    EXPECT_EQ(Adresy(4, 9), dziewiec);
    // Both markers start at -1, and the second is set only by the first write into bank 9. If the
    // texts were never sent it stays at -1 and the order check below fails, as it should.
    int ostatniOsiem = -1, pierwszyDziewiec = -1, i = 0;
    for (const QByteArray& r : RamkiAnalizatora()) {
        if (quint8(r[0]) == 4 && quint8(r[1]) == 8)
            ostatniOsiem = i;
        if (quint8(r[0]) == 4 && quint8(r[1]) == 9 && pierwszyDziewiec < 0)
            pierwszyDziewiec = i;
        ++i;
    }
    EXPECT_LT(ostatniOsiem, pierwszyDziewiec);
    ZestawWydrukow odczytany;
    ASSERT_TRUE(config::CzytajTekstyUzytkownika(odczytany));
    EXPECT_EQ(odczytany.TekstyUzytkownika[0], QStringLiteral("Kocioł              "));
}

TEST_F(Wydruki, RegulyOperatora)
{
    // Trailing spaces are dropped from the name, which is then padded to 14 bytes for the
    // analyzer. An empty or blank name writes nothing, so the name already in the analyzer stays.
    // The third name is exactly 14 characters and needs no padding.
    struct {
        QString nazwa;
        QString zostaje;  // the set's name after the send
        QByteArray wCpu;  // bank 9, 480..493 afterwards
        int zapisow;      // writes at 480..493
    } const przypadki[] = {
        {QStringLiteral("Jo"), QStringLiteral("Jo"), QByteArray("Jo            "), 14},
        {QStringLiteral("Jo   "), QStringLiteral("Jo"), QByteArray("Jo            "), 14},
        {QStringLiteral("Maximilian Kor"), QStringLiteral("Maximilian Kor"), QByteArray("Maximilian Kor"), 14},
        {QString(), QString(), QByteArray("Previous name "), 0},
        {QStringLiteral("    "), QString(), QByteArray("Previous name "), 0},
    };
    for (const auto& p : przypadki) {
        // The write counts below are per case, so frames recorded for the previous case have to be
        // cleared first.
        analizator.wyczyscHistorie();
        analizator.cpu.zapisz(9, 480, QByteArray("Previous name "));
        ZestawWydrukow z = Wzor();
        z.NazwaOperatora = p.nazwa;
        const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
        EXPECT_TRUE(w.zweryfikowany()) << config::TekstNieudanejWysylkiWydrukow(w).toStdString();
        EXPECT_EQ(z.NazwaOperatora, p.zostaje);
        EXPECT_EQ(analizator.cpu.czytaj(9, 480, 14), p.wCpu) << p.nazwa.toStdString();
        EXPECT_EQ(Adresy(4, 9).size(), 140 + p.zapisow);
        // Layouts and texts always take 120 + 140 = 260 writes. The name adds 14 or none, so a
        // send makes 274 or 260.
        EXPECT_EQ(Ramki(4).size(), 260 + p.zapisow);
    }
}

TEST_F(Wydruki, BajtNieprzyjetyNazwanyBezSukcesu)
{
    // Each address is index 5 of its area, which the message gives as number 6: 45 = 40 + 5 in
    // printout 2, 25 = 20 + 5 in text 2 and 485 = 480 + 5 in the operator's name.
    struct {
        int bank, adres;
        const char* wTekscie;
    } const przypadki[] = {{8, 45, "Printout 2: lines 6"},
                           {9, 25, "User text 2: characters 6"},
                           {9, 485, "Operator: characters 6"}};
    for (const auto& p : przypadki) {
        analizator.cpu.usterki.clear();
        // The old contents must differ from the new bytes at the faulty addresses, otherwise a
        // write that was not taken would still read back as correct. The sample has no code 5, and
        // the new text bytes there are "2" and a space, not "x".
        analizator.cpu.zapisz(8, 0, QByteArray(120, '\x05'));
        analizator.cpu.zapisz(9, 0, QByteArray(512, 'x'));
        Usterka(sim::RodzajUsterki::ZapisNieprzyjety, 4, p.bank, p.adres);
        ZestawWydrukow z = Wzor();
        const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
        EXPECT_FALSE(w.zweryfikowany());
        EXPECT_TRUE(w.teksty.has_value()) << "the link held: the texts still go";
        const QString tekst = config::TekstNieudanejWysylkiWydrukow(w);
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("The printouts were not sent completely."))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromLatin1(p.wTekscie))) << tekst.toStdString();
    }
}

// A byte that is not taken lets the send go on, but a write without an answer ends it at once. The
// later stages are not started and nothing is read back.
TEST_F(Wydruki, LaczeUtraconeZatrzymujeWysylke)
{
    analizator.cpu.zapisz(8, 0, QByteArray(120, '\x05'));
    analizator.cpu.zapisz(9, 0, QByteArray(140, 'x'));
    Usterka(sim::RodzajUsterki::Cisza, 4, 8, 2); // the third layout write
    ZestawWydrukow z = Wzor();
    const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
    EXPECT_FALSE(w.zweryfikowany());
    // An empty result for a stage means it was never attempted, which is different from a stage
    // that ran and found errors.
    EXPECT_FALSE(w.teksty.has_value());
    EXPECT_EQ(Ramki(4).size(), 3) << "nothing after the failed exchange";
    EXPECT_TRUE(Ramki(3).isEmpty());
    const QByteArray bank = analizator.cpu.czytaj(8, 0, 120);
    // The writes to addresses 0 and 1 had gone through, so the analyzer is left with a mixture of
    // new and old lines. That is why the message has to say which lines are missing.
    EXPECT_EQ(bank.left(2), Uklady(Wzor()).left(2));
    EXPECT_EQ(bank.mid(2), QByteArray(118, '\x05'));
    EXPECT_EQ(analizator.cpu.czytaj(9, 0, 140), QByteArray(140, 'x'));
    const QString tekst = config::TekstNieudanejWysylkiWydrukow(w);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Printout 1: lines 4-40; Printout 2: lines 1-40; Printout 3: lines 1-40")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("the user texts and the operator's name"))) << tekst.toStdString();
    EXPECT_TRUE(link::stan.gOffLine);
}

TEST_F(Wydruki, ZnakSpozaStronyKodowejNicNieWysyla)
{
    ZestawWydrukow z = Wzor();
    z.TekstyUzytkownika[6] = QStringLiteral("Smoke ≥ 3");
    const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
    EXPECT_FALSE(w.zweryfikowany());
    // The characters are checked before the first frame goes out. No stage has a result, the
    // analyzer keeps its old set untouched, and the reason is given in the refusal text.
    EXPECT_FALSE(w.uklady.has_value());
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    EXPECT_TRUE(w.odmowa.contains(QStringLiteral("User text 7: \"≥\""))) << w.odmowa.toStdString();
}

// Checks that the simulator's own configuration supplies a believable set, read over the link in
// the same way as from an analyzer.
TEST_F(Wydruki, SymulatorTrzymaWydruki)
{
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), analizator, &blad))
        << blad.toStdString();
    ZestawWydrukow z;
    ASSERT_TRUE(config::CzytajWydrukiZAnalizatora(z));
    ASSERT_TRUE(config::CzytajTekstyUzytkownika(z));
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(z.Wydruki[p][0], config::kKodNaglowka) << p;
        int wyniki = 0;
        // Code 191 is left out of the count because it draws only a blank, so each printout must
        // have at least three real result lines.
        for (quint8 kod : z.Wydruki[p])
            wyniki += kod >= 128 && kod <= 190;
        EXPECT_GE(wyniki, 3) << p;
    }
    // Characters above 0xFF do not exist in Latin-1, so finding one, such as ł at 0x142, shows
    // that the texts were decoded with the analyzer's code page.
    bool literaSrodkowoeuropejska = false;
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(z.TekstyUzytkownika[t].size(), 20);
        for (QChar c : z.TekstyUzytkownika[t])
            literaSrodkowoeuropejska = literaSrodkowoeuropejska || c.unicode() > 0xFF;
    }
    EXPECT_TRUE(literaSrodkowoeuropejska);
    EXPECT_FALSE(z.NazwaOperatora.isEmpty());
}

// Every simulator fault, once and persistent, on the first, a middle and the
// last byte of the send (on the write and on its read-back): a send reported
// as verified always left the analyzer holding the whole set, and a failure
// always names what did not take.
TEST_F(Wydruki, MacierzUsterekBezFalszywegoSukcesu)
{
    ZestawWydrukow wzor = Wzor();
    wzor.TekstyUzytkownika[3] = QStringLiteral("Kocioł");
    // The name fills all 14 bytes, so the fault at address 493 hits a real letter and not a
    // padding space.
    wzor.NazwaOperatora = QStringLiteral("Maximilian Kor");
    const QByteArray uklady = Uklady(wzor);
    const QByteArray teksty = config::BajtyPlikuWydrukow(wzor)->mid(120);
    struct {
        // Address 70 lies in text 4, which covers 60..79, and 493 is the last byte of the
        // operator's name.
        int bank, adres;
    } const miejsca[] = {{8, 0}, {9, 70}, {9, 493}};
    for (const test::RodzajUsterkiMacierzy& r : test::RodzajeUsterek(40, 40, 20, 20)) {
        if (r.poSpoznionej || r.rodzaj == sim::RodzajUsterki::ZapisZepsuty) // module-only kinds
            continue;
        for (const bool raz : {true, false})
            for (const auto& m : miejsca)
                for (const int rozkaz : {4, 3}) {
                    // A new analyzer drops the memory, faults and history of the previous run. The
                    // off-line flag and the collected messages live outside it and must be reset
                    // separately, or a run that lost the link would affect the next one.
                    analizator = sim::Analizator{};
                    link::stan.gOffLine = false;
                    komunikaty.komunikaty.clear();
                    // A count of 1 makes the fault strike once, and -1 keeps it for the whole
                    // send.
                    Usterka(r.rodzaj, rozkaz, m.bank, m.adres, raz ? 1 : -1);
                    // The helper has just added the fault at the end of the list, so its remaining
                    // parameters are filled in through the last element. Adding another fault in
                    // between would change the wrong one.
                    analizator.cpu.usterki.back().bajty = r.bajty;
                    analizator.cpu.usterki.back().ms = r.msPrzezCpu;
                    ZestawWydrukow z = wzor;
                    const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
                    const std::string gdzie = std::string(r.nazwa) + (raz ? " once" : " persistent") + " bank "
                                              + std::to_string(m.bank) + " address " + std::to_string(m.adres)
                                              + " order " + std::to_string(rozkaz);
                    if (w.zweryfikowany()) {
                        // A verified result is checked against the analyzer's memory itself and
                        // not against the send's own read-back, which the fault may have
                        // distorted.
                        EXPECT_EQ(analizator.cpu.czytaj(8, 0, 120), uklady) << gdzie;
                        EXPECT_EQ(analizator.cpu.czytaj(9, 0, 140), teksty) << gdzie;
                        EXPECT_EQ(analizator.cpu.czytaj(9, 480, 14), QByteArray("Maximilian Kor")) << gdzie;
                    } else {
                        const QString tekst = config::TekstNieudanejWysylkiWydrukow(w);
                        // Names what failed (a bad read-back reply may name its whole run).
                        EXPECT_TRUE(tekst.contains(QStringLiteral("Printout ")) || tekst.contains(QStringLiteral("User text "))
                                    || tekst.contains(QStringLiteral("Operator: ")))
                            << gdzie << "\n" << tekst.toStdString();
                    }
                    // The send reports through its return value alone. A message shown to the user
                    // on any path would fail here.
                    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << gdzie;
                    if (r.rodzaj == sim::RodzajUsterki::ZapisNieprzyjety && rozkaz == 4) {
                        // Even a single write that is not taken must be reported, so the read-back
                        // has to catch it.
                        EXPECT_FALSE(w.zweryfikowany()) << gdzie;
                    }
                }
    }
}
