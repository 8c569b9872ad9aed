// The memory dump: input checks, the reads sent to a module or the CPU, the
// grid's geometry and the clipboard text.

#include "pamiec_fixture.h"

#include "mainwindow/memorytools/dump.h"

using namespace vx::mainwindow;
using vx::sim::RodzajUsterki;

TEST(ZrzutPamieci, SprawdzenieWejscia)
{
    struct Przypadek {
        const char* adres;
        const char* typ;
        const char* kolumny;
        bool dobre;
        int oczekiwanyTyp;
        bool zastapiony;
        PoleZrzutu pole = PoleZrzutu::Brak; // the field the window names
    };
    const Przypadek przypadki[] = {
        {"0", "27", "8", true, 27, false},
        {"16", "3", "1", true, 3, false},
        {"65407", "255", "255", true, 255, false},
        {"0", "abc", "8", true, 27, true},   // a memory type that is no number is taken as 27
        {"0", "", "8", true, 27, true},
        {"0", "27", "0", false, 0, false, PoleZrzutu::Kolumny},   // no columns: nothing to divide by
        {"0", "27", "256", false, 0, false, PoleZrzutu::Kolumny},
        {"0", "27", "-3", false, 0, false, PoleZrzutu::Kolumny},
        {"0", "27", "x", false, 0, false, PoleZrzutu::Kolumny},
        {"0", "27", "2.5", false, 0, false, PoleZrzutu::Kolumny},
        {"0", "256", "8", false, 0, false, PoleZrzutu::TypPamieci},
        {"0", "-1", "8", false, 0, false, PoleZrzutu::TypPamieci},
        {"65408", "27", "8", false, 0, false, PoleZrzutu::Adres}, // the last read would pass 65535
        {"-4", "27", "8", false, 0, false, PoleZrzutu::Adres},
        {"1.5", "27", "8", false, 0, false, PoleZrzutu::Adres},
        {"", "27", "8", false, 0, false, PoleZrzutu::Adres},
    };
    for (const auto& p : przypadki) {
        const SprawdzenieZrzutu s = SprawdzParametryZrzutu(QString::fromLatin1(p.adres), QString::fromLatin1(p.typ),
                                                           QString::fromLatin1(p.kolumny));
        EXPECT_EQ(s.parametry.has_value(), p.dobre) << p.adres << " " << p.typ << " " << p.kolumny;
        EXPECT_EQ(s.blad.isEmpty(), p.dobre) << p.adres << " " << p.typ << " " << p.kolumny;
        EXPECT_EQ(s.zlePole, p.pole) << p.adres << " " << p.typ << " " << p.kolumny;
        if (p.dobre) {
            EXPECT_EQ(s.parametry->typPamieci, p.oczekiwanyTyp);
            EXPECT_EQ(s.typZastapiony, p.zastapiony);
        }
    }
}

TEST(ZrzutPamieci, GeometriaSiatkiINaglowki)
{
    const std::pair<int, int> przypadki[] = {{8, 16}, {7, 18}, {5, 25}, {1, 128}, {128, 1}, {129, 0}, {255, 0}};
    for (const auto& [kolumny, wiersze] : przypadki)
        EXPECT_EQ(WierszeZrzutu(kolumny), wiersze) << kolumny;
    EXPECT_EQ(NaglowekWierszaZrzutu(1), QStringLiteral("R 0"));
    EXPECT_EQ(NaglowekWierszaZrzutu(16), QStringLiteral("R 15"));
    EXPECT_EQ(NaglowekKolumnyZrzutu(1), QStringLiteral("C 1"));
    EXPECT_EQ(NaglowekKolumnyPoczatkowy(16), QStringLiteral("B 15"));
    EXPECT_EQ(NaglowekWierszaPoczatkowy(8), QStringLiteral("B 112"));

    QByteArray bufor;
    for (int i = 0; i < kBajtowZrzutu; ++i)
        bufor.append(char(i));
    // Cell (i, j) shows byte (i - 1) * c + j, counted from 1.
    EXPECT_EQ(TekstKomorkiZrzutu(bufor, 8, 1, 1), QStringLiteral("00"));
    EXPECT_EQ(TekstKomorkiZrzutu(bufor, 8, 2, 3), QStringLiteral("0A"));
    EXPECT_EQ(TekstKomorkiZrzutu(bufor, 5, 25, 5), QStringLiteral("7C"));
    EXPECT_EQ(TekstKomorkiZrzutu(bufor, 8, 16, 8), QStringLiteral("7F"));
}

TEST(ZrzutPamieci, TekstSchowkaIChar2Hex)
{
    const auto tekst = [](int w, int k) { return QStringLiteral("%1%2").arg(w).arg(k); };
    EXPECT_EQ(TekstSchowka(tekst, 2, 3, 3, 4), QStringLiteral("23\t24\t\r\n33\t34\t\r\n"));
    // Corners in any order give the same block.
    EXPECT_EQ(TekstSchowka(tekst, 3, 4, 2, 3), TekstSchowka(tekst, 2, 3, 3, 4));
    EXPECT_EQ(TekstSchowka(tekst, 1, 1, 1, 1), QStringLiteral("11\t\r\n"));

    EXPECT_EQ(Char2Hex(QString()), QStringLiteral("0"));
    EXPECT_EQ(Char2Hex(QStringLiteral("A")), QStringLiteral("41"));
    EXPECT_EQ(Char2Hex(QStringLiteral("\nx")), QStringLiteral("0A"));
}

class OdczytZrzutu : public vx::test::TestPamieci {};

TEST_F(OdczytZrzutu, CpuCzytaBankOdAdresuPoCzteryBajty)
{
    QByteArray bank27;
    for (int i = 0; i < 400; ++i)
        bank27.append(char(i * 3));
    analizator.cpu.zapisz(27, 0, bank27);
    ParametryZrzutu p;
    p.adres = 16;
    p.typPamieci = 27;
    const QByteArray bufor = CzytajZrzut(0, p);
    ASSERT_EQ(bufor.size(), kBajtowZrzutu);
    EXPECT_EQ(bufor, bank27.mid(16, kBajtowZrzutu));
    ASSERT_GE(port.zapisy.size(), 2);
    EXPECT_EQ(port.zapisy[0].dane, QByteArray::fromHex("031b011000"));
    EXPECT_EQ(port.zapisy[1].dane, QByteArray::fromHex("031b011400"));
    // The last read is asked again: an answer held until the next frame
    // comes only in front of another one.
    EXPECT_EQ(port.zapisy.size(), kOdczytowZrzutu + 1);
}

TEST_F(OdczytZrzutu, ModulCzytaPamiecNaZywoAPrzerwaSkracaBufor)
{
    vx::sim::Modul m;
    QByteArray ram;
    for (int i = 0; i < 200; ++i)
        ram.append(char(0x80 + i));
    m.zapiszRam(1, 0x100, ram);
    vx::sim::Modul* modul = WstawModul(4, m);
    ParametryZrzutu p;
    p.adres = 0x100;

    QByteArray bufor = CzytajZrzut(4, p);
    ASSERT_EQ(bufor.size(), kBajtowZrzutu);
    EXPECT_EQ(bufor, ram.left(kBajtowZrzutu));
    EXPECT_EQ(port.zapisy[1].dane, QByteArray::fromHex("0a0411040101000000"));

    // The third read gets no answer (no resend outside a busy sequence): the
    // dump ends there (its 255s are no memory contents, and no later bytes
    // may stand at its address), one count for the window's one report, no box.
    analizator.ZacznijLiczenieRamek();
    vx::sim::Usterka cisza;
    cisza.rodzaj = RodzajUsterki::Cisza;
    cisza.ramka = 2;
    modul->usterki = {cisza};
    vx::link::ZebraneBledy bledy;
    bufor = CzytajZrzut(4, p, &bledy);
    EXPECT_EQ(bufor, ram.left(8));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(bledy.brakOdpowiedzi, 1);
}

TEST_F(OdczytZrzutu, BrakujacyBankCpuDajeZaMaloBajtow)
{
    UzyjTiku(1);
    analizator.cpu.banki.erase(27);
    ParametryZrzutu p;
    EXPECT_TRUE(CzytajZrzut(0, p).isEmpty());
}
