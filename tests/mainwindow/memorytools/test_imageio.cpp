// The whole-image read and write, the single-cell write, the save to file
// and the backup and restore loops, against the simulated analyzer.

#include "pamiec_fixture.h"

#include "mainwindow/memorytools/backupops.h"
#include "mainwindow/memorytools/editorops.h"
#include "mainwindow/memorytools/filenames.h"

#include <QDir>

using namespace vx::mainwindow;
using vx::sim::KomorkaEE;
using vx::sim::RodzajUsterki;
using vx::sim::Usterka;
using vx::test::ObrazModulu;

namespace {

// Whole-cell writes the simulator took, by cell number.
QList<int> KomorkiZapisane(const vx::sim::Analizator& a)
{
    QList<int> komorki;
    for (const auto& r : a.odebraneRamki())
        if (r.bajty.size() == 9 && quint8(r.bajty.at(2)) == 19)
            komorki.append(quint8(r.bajty.at(3)) | (quint8(r.bajty.at(4)) << 8));
    return komorki;
}

class ObrazWModule : public vx::test::TestPamieci {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        modul = WstawModul(5, vx::test::ModulTestowy(17, 5, 42));
        analizator.cpu.zapisz(18, 0x196, "00012345");
    }
    vx::sim::Modul* modul = nullptr;
};

} // namespace

TEST_F(ObrazWModule, OdczytZapisDoPlikuZmianaKomorkiIZapisZPowrotem)
{
    const WynikOdczytuObrazu odczyt = WypelnijObrazEE(5);
    ASSERT_TRUE(odczyt.kompletny);
    EXPECT_EQ(odczyt.odczytane, 1024);
    EXPECT_EQ(stanPamieci.gObrazEE, ObrazModulu(*modul));
    EXPECT_TRUE(stanPamieci.gObrazEEWazny);
    EXPECT_EQ(stanPamieci.gObrazEEAdres, 5);
    EXPECT_FALSE(vx::core::stan.gZajety);
    EXPECT_EQ(okno.statusy.value(0), QStringLiteral("COM7, Reading page #0"));
    EXPECT_EQ(okno.statusy.last(), QStringLiteral("COM7"));

    const WynikZapisuPlikuEE plik = ZapiszObrazEEDoPliku(5);
    ASSERT_EQ(plik.stan, WynikZapisuPlikuEE::Stan::Zapisany);
    EXPECT_EQ(plik.sciezka, SciezkaDanych(QStringLiteral("FlashEE_12345_SensIR_CO2.bin")));
    EXPECT_EQ(vx::core::stan.gNumerSeryjnyAnalizatora, QStringLiteral("12345"));
    EXPECT_EQ(TekstZapisuPlikuEE(plik), vx::core::Tekst("TxtMsg_017") + QStringLiteral("_12345_SensIR_CO2 ")
                                            + vx::core::Tekst("TxtMsg_018"));

    // The file comes back as the same image; one cell is changed and the
    // image goes back into the module.
    stanPamieci.gObrazEE.fill(0);
    ASSERT_EQ(WczytajObrazEEZPliku(plik.sciezka), BladPlikuObrazu::Brak);
    ASSERT_EQ(stanPamieci.gObrazEE, ObrazModulu(*modul));
    UstawKomorkeObrazu(stanPamieci.gObrazEE, 300, {0xDE, 0xAD, 0xBE, 0xEF});
    const ObrazEE zmieniony = stanPamieci.gObrazEE;

    analizator.wyczyscHistorie();
    const auto zapis = ZapiszObrazEEDoModulu(5);
    ASSERT_TRUE(zapis);
    EXPECT_TRUE(zapis->zweryfikowany());
    EXPECT_EQ(zapis->wyslane, 1024);
    EXPECT_EQ(KomorkiZapisane(analizator).size(), 1024);
    EXPECT_EQ(modul->komorka(300), (KomorkaEE{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_FALSE(vx::core::stan.gZajety);
    EXPECT_EQ(vx::link::stan.gWymuszonyAdres, 255);

    // Read again: the module gives back exactly the image written.
    stanPamieci.gObrazEE.fill(0);
    ASSERT_TRUE(WypelnijObrazEE(5).kompletny);
    EXPECT_EQ(stanPamieci.gObrazEE, zmieniony);
}

TEST_F(ObrazWModule, KomorkiZB1RownymA2ZapisujaSieIPotwierdzaja)
{
    // Reply byte 4 echoes b1: with 0xA2 there it must still count as confirmed.
    ObrazEE obraz = ObrazModulu(*modul);
    for (int c = 0; c < kLiczbaKomorekEE; ++c)
        obraz[4 * std::size_t(c) + 1] = 0xA2;
    stanPamieci.gObrazEE = obraz;

    const auto zapis = ZapiszObrazEEDoModulu(5);
    ASSERT_TRUE(zapis);
    EXPECT_TRUE(zapis->zweryfikowany());
    EXPECT_TRUE(zapis->nieudane.isEmpty());
    EXPECT_EQ(ObrazModulu(*modul), obraz);
}

TEST_F(ObrazWModule, UsterkiZapisuKomorkiNazywajaKomorkiINigdyNiePrzechodza)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<Usterka> usterki;
        QList<int> nieudane;
        bool przerwany;
        int wyslane;
    };
    const Przypadek przypadki[] = {
        // The module stores other bytes than sent; its echo shows them (no 0xA2 anywhere).
        {"zapis zepsuty", {{RodzajUsterki::ZapisZepsuty, 700}}, {700}, false, 1024},
        // The cell is written but the echo is garbled.
        {"zle echo", {{RodzajUsterki::ZleEcho, 700}}, {700}, false, 1024},
        // The write does not take; the echo shows the old bytes and the mark.
        {"zapis nieprzyjety", {{RodzajUsterki::ZapisNieprzyjety, 12}}, {12}, false, 1024},
        // No answer to a write and its resend: the next order reopens the line.
        {"cisza", {{RodzajUsterki::Cisza, 900, 2}}, {900}, false, 1024},
        // Three failed cells are passed over, the fourth stops the write.
        {"piec nieudanych",
         {{RodzajUsterki::ZapisNieprzyjety, 10}, {RodzajUsterki::ZapisNieprzyjety, 20},
          {RodzajUsterki::ZapisNieprzyjety, 30}, {RodzajUsterki::ZapisNieprzyjety, 40},
          {RodzajUsterki::ZapisNieprzyjety, 50}},
         {10, 20, 30, 40},
         true,
         41},
    };
    for (const auto& p : przypadki) {
        modul->usterki = p.usterki;
        ObrazEE obraz = ObrazModulu(*modul);
        for (std::size_t i = 0; i < obraz.size(); i += 4)
            obraz[i + 2] ^= 0x55; // every cell changes
        const WynikZapisuObrazu w = ZapiszObrazDoModulu(5, obraz, {});
        EXPECT_EQ(w.nieudane, p.nieudane) << p.nazwa;
        EXPECT_EQ(w.przerwany, p.przerwany) << p.nazwa;
        EXPECT_EQ(w.wyslane, p.wyslane) << p.nazwa;
        EXPECT_FALSE(w.zweryfikowany()) << p.nazwa;
        QString cele;
        for (int k : p.nieudane)
            cele += (cele.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(k);
        const QString tekst = TekstNieudanegoZapisu(w);
        EXPECT_TRUE(tekst.startsWith(vx::core::Tekst("TxtMsg_019"))) << p.nazwa;
        // The line of the cells not confirmed, whole (the last line or not).
        EXPECT_TRUE((tekst + QLatin1Char('\n'))
                        .contains(vx::core::Tekst("frmFla_009") + QLatin1Char(' ') + cele + QLatin1Char('\n')))
            << p.nazwa << tekst.toStdString();
        EXPECT_EQ(tekst.contains(vx::core::Tekst("frmFla_018") + QStringLiteral(" 41")), p.przerwany) << p.nazwa;
        // A stopped write leaves the cells after the stop as they were.
        if (p.przerwany) {
            EXPECT_EQ(modul->komorka(41)[2], quint8(obraz[4 * 41 + 2] ^ 0x55)) << p.nazwa;
        }
    }
}

TEST_F(ObrazWModule, PrzerwanyOdczytNieZapisujeNiczegoIZnaczyObrazJakoNiepelny)
{
    // The editor holds a complete read of slot 3.
    WstawModul(3, vx::test::ModulTestowy(32, 0, 3));
    ASSERT_TRUE(WypelnijObrazEE(3).kompletny);
    const ObrazEE poprzedni = stanPamieci.gObrazEE;

    // The line goes dead after 500 cells of slot 5.
    int ramki = 0;
    port.ustawResponder([&](const QByteArray& z, int predkosc) {
        return ++ramki > 500 ? QByteArray() : analizator.odbierz(z, predkosc);
    });
    const WynikOdczytuObrazu odczyt = WypelnijObrazEE(5);
    EXPECT_FALSE(odczyt.kompletny);
    EXPECT_EQ(odczyt.odczytane, 500);
    EXPECT_FALSE(stanPamieci.gObrazEEWazny);
    EXPECT_TRUE(stanPamieci.gObrazEECzesciowy);
    EXPECT_FALSE(vx::core::stan.gZajety);
    const ObrazEE modul5 = ObrazModulu(*modul);
    EXPECT_TRUE(std::equal(stanPamieci.gObrazEE.begin(), stanPamieci.gObrazEE.begin() + 2000, modul5.begin()));
    EXPECT_TRUE(std::equal(stanPamieci.gObrazEE.begin() + 2000, stanPamieci.gObrazEE.end(), poprzedni.begin() + 2000));
    // The transport's time-out is counted for one report, not shown.
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(odczyt.bledy.brakOdpowiedzi, 1);
    EXPECT_TRUE(TekstNieudanegoOdczytu(odczyt).startsWith(vx::core::Tekst("frmFla_022") + QStringLiteral(" 500")));

    // The mixed image goes neither into a file nor into a module; nothing is sent.
    port.ustawResponder([this](const QByteArray& z, int predkosc) { return analizator.odbierz(z, predkosc); });
    const int zapisyPrzed = port.zapisy.size();
    EXPECT_EQ(ZapiszObrazEEDoPliku(5).stan, WynikZapisuPlikuEE::Stan::Czesciowy);
    EXPECT_FALSE(ZapiszObrazEEDoModulu(5).has_value());
    EXPECT_EQ(port.zapisy.size(), zapisyPrzed);
    EXPECT_TRUE(QDir(m_dane.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());

    // A whole image loaded from a file may be written again.
    ASSERT_TRUE(ZapiszPlikObrazuEE(SciezkaDanych(QStringLiteral("dobry.bin")), modul5));
    ASSERT_EQ(WczytajObrazEEZPliku(SciezkaDanych(QStringLiteral("dobry.bin"))), BladPlikuObrazu::Brak);
    EXPECT_FALSE(stanPamieci.gObrazEECzesciowy);
    const auto zapis = ZapiszObrazEEDoModulu(5);
    ASSERT_TRUE(zapis);
    EXPECT_TRUE(zapis->zweryfikowany());
}

TEST_F(ObrazWModule, OdczytBezZadnejKomorkiZostawiaObrazIZnacznik)
{
    ASSERT_TRUE(WypelnijObrazEE(5).kompletny);
    port.ustawResponder([](const QByteArray&, int) { return QByteArray(); });
    EXPECT_EQ(WypelnijObrazEE(5).odczytane, 0);
    EXPECT_TRUE(stanPamieci.gObrazEEWazny);
    EXPECT_FALSE(stanPamieci.gObrazEECzesciowy);
    EXPECT_EQ(stanPamieci.gObrazEE, ObrazModulu(*modul));
}

TEST_F(ObrazWModule, ZapisDoPlikuBezNumeruAnalizatoraNieZapisujeNic)
{
    analizator.cpu.banki.erase(18);
    EXPECT_EQ(ZapiszObrazEEDoPliku(5).stan, WynikZapisuPlikuEE::Stan::BrakNumeru);
    EXPECT_TRUE(QDir(m_dane.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());
}

TEST(WpisKomorki, BajtyINumerKomorki)
{
    struct Bajt {
        const char* tekst;
        bool hex;
        std::optional<quint8> wynik;
    };
    const Bajt bajty[] = {
        {"0A", true, 10},   {"ff", true, 255},  {" 7 ", true, 7},      {"", true, 0},
        {"100", true, {}},  {"-1", true, {}},   {"0x1", true, {}},     {"G1", true, {}},
        {"10", false, 10},  {"255", false, 255}, {"256", false, {}},   {"", false, {}},
        {"abc", false, {}}, {"2.5", false, 2},  {"-1", false, {}},
    };
    for (const auto& b : bajty)
        EXPECT_EQ(BajtZTekstu(QString::fromLatin1(b.tekst), b.hex), b.wynik) << b.tekst << " " << b.hex;

    const std::pair<const char*, std::optional<int>> komorki[] = {
        {"5", 5}, {"2000", 2000}, {"32767", 32767}, {"32768", {}}, {"-1", {}}, {"x", {}}, {"", {}},
    };
    for (const auto& [tekst, wynik] : komorki)
        EXPECT_EQ(NumerKomorkiZTekstu(QString::fromLatin1(tekst)), wynik) << tekst;

    const auto wpis = CzytajWpisKomorki(QStringLiteral("5"), {QStringLiteral("01"), QStringLiteral("02"),
                                                              QStringLiteral("03"), QString()}, true);
    ASSERT_TRUE(wpis);
    EXPECT_EQ(wpis->komorka, 5);
    EXPECT_EQ(wpis->bajty, (BajtyKomorki{1, 2, 3, 0}));
    EXPECT_FALSE(CzytajWpisKomorki(QStringLiteral("5"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                         QStringLiteral("100")},
                                   true));
}

TEST_F(ObrazWModule, ZapisJednejKomorki)
{
    using vx::link::StanZapisuKomorki;
    stanPamieci.gObrazEE.fill(0x11);
    const auto b = ZapiszKomorkeEE(5, {5, {1, 2, 3, 0}});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->stan, StanZapisuKomorki::Zweryfikowany);
    EXPECT_EQ(b->odczytane, (BajtyKomorki{1, 2, 3, 0}));
    EXPECT_EQ(modul->komorka(5), (KomorkaEE{1, 2, 3, 0}));
    EXPECT_EQ(KomorkaObrazu(stanPamieci.gObrazEE, 5), (BajtyKomorki{1, 2, 3, 0}));
    // Write then read-back, no empty order between.
    const auto& r = analizator.odebraneRamki();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(quint8(r[r.size() - 2].bajty.at(2)), 19);
    EXPECT_EQ(quint8(r.back().bajty.at(2)), 17);

    // A cell beyond the image is sent and verified, and the image stays.
    const ObrazEE przed = stanPamieci.gObrazEE;
    EXPECT_EQ(ZapiszKomorkeEE(5, {2000, {0xFF, 0xFF, 0xFF, 0xFF}})->stan, StanZapisuKomorki::Zweryfikowany);
    EXPECT_EQ(stanPamieci.gObrazEE, przed);

    // A write that does not take: the image stays as it was, and the message
    // names what the module still holds.
    const auto szosta = modul->komorka(6);
    const ObrazEE przedOdmowa = stanPamieci.gObrazEE;
    modul->usterki = {{RodzajUsterki::ZapisNieprzyjety, 6}};
    const auto nieZapisana = ZapiszKomorkeEE(5, {6, {9, 9, 9, 9}});
    EXPECT_EQ(nieZapisana->stan, StanZapisuKomorki::NieZapisany);
    EXPECT_EQ(nieZapisana->odczytane, (BajtyKomorki{szosta[0], szosta[1], szosta[2], szosta[3]}));
    EXPECT_EQ(stanPamieci.gObrazEE, przedOdmowa);
    EXPECT_TRUE(TekstZapisuKomorki(*nieZapisana).startsWith(vx::core::Tekst("txtFlashEE_010")));
    // No answer to either read-back: not confirmed, and the image keeps its bytes.
    const ObrazEE przedCiszą = stanPamieci.gObrazEE;
    modul->usterki = {{RodzajUsterki::Cisza, 7, -1, 3, 0, 17}};
    const auto niepotwierdzona = ZapiszKomorkeEE(5, {7, {9, 9, 9, 9}});
    EXPECT_EQ(niepotwierdzona->stan, StanZapisuKomorki::NiePotwierdzony);
    EXPECT_EQ(TekstZapisuKomorki(*niepotwierdzona), vx::core::Tekst("txtFlashEE_011"));
    EXPECT_EQ(stanPamieci.gObrazEE, przedCiszą);
    EXPECT_EQ(vx::link::stan.gWymuszonyAdres, 255);
    EXPECT_FALSE(ZapiszKomorkeEE(0, {7, {9, 9, 9, 9}}));
}

// The port gone: the write and its read-backs show no box of their own; the
// one message says the cell is not confirmed and why.
TEST_F(ObrazWModule, ZapisKomorkiBezPortuToJedenKomunikat)
{
    using vx::link::StanZapisuKomorki;
    vx::link::BiezaceLacze().ZamknijPort();
    port.otwieralny = false;
    komunikaty.komunikaty.clear();
    vx::link::ZebraneBledy bledy;
    const auto w = ZapiszKomorkeEE(5, {5, {1, 2, 3, 0}}, &bledy);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->stan, StanZapisuKomorki::NiePotwierdzony);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(bledy.nieotwarty, 0);
    const QString tekst = TekstZapisuKomorki(*w, bledy);
    EXPECT_TRUE(tekst.startsWith(vx::core::Tekst("txtFlashEE_011")));
    EXPECT_TRUE(tekst.contains(vx::core::Tekst("TxtLink_005"))) << tekst.toStdString();
    port.otwieralny = true;
}

TEST_F(ObrazWModule, KopiaIPrzywracanieMajaWlasnyBuforIIdaDoSwojegoSlotu)
{
    vx::sim::Modul* szosty = WstawModul(6, vx::test::ModulTestowy(48, 0, 6), false);
    szosty->ustawObraz(QByteArray(kRozmiarObrazuEE, '\x33'));
    ASSERT_TRUE(WypelnijObrazEE(5).kompletny);
    const ObrazEE edytor = stanPamieci.gObrazEE;

    EXPECT_EQ(CzytajNumerSeryjnyModulu(5), QStringLiteral("00000042"));
    EXPECT_EQ(CzytajNumerSeryjnyModulu(9), QStringLiteral("err")); // nobody there
    komunikaty.komunikaty.clear();

    ObrazEE bufor{};
    okno.statusy.clear();
    const WynikOdczytuObrazu kopia = CzytajKopieModulu(5, QStringLiteral("SensIR CO2"), bufor);
    ASSERT_TRUE(kopia.kompletny);
    EXPECT_EQ(bufor, ObrazModulu(*modul));
    EXPECT_EQ(okno.statusy.value(0),
              QStringLiteral("COM7, SensIR CO2, ") + vx::core::Tekst("frmRestoreFact_002") + QStringLiteral("0"));
    EXPECT_FALSE(vx::core::stan.gZajety); // the backup does not raise the busy flag

    // Restore slot 5's image into slot 6, whatever is ticked on the main window.
    const WynikZapisuObrazu zapis = PrzywrocObrazModulu(6, QStringLiteral("SensTemp"), bufor);
    EXPECT_TRUE(zapis.zweryfikowany());
    EXPECT_EQ(ObrazModulu(*szosty), bufor);
    EXPECT_FALSE(vx::core::stan.gZajety);
    EXPECT_EQ(vx::link::stan.gWymuszonyAdres, 255);

    // The editor's image and its mark are those of its own read.
    EXPECT_EQ(stanPamieci.gObrazEE, edytor);
    EXPECT_TRUE(stanPamieci.gObrazEEWazny);
    EXPECT_EQ(stanPamieci.gObrazEEAdres, 5);
}
