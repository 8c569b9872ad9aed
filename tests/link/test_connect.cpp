// The connect, the module scan, the presence probe and the slot captions,
// against the simulated analyzer; one connect over a real serial port on the
// simulator's pseudo-terminal.

#include "analizator_fixture.h"

#include "core/state.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/serialport.h"
#include "tools/ptyserver.h"

#include <gtest/gtest.h>

using namespace vx;
using link::stan;
using sim::Modul;
using sim::RodzajUsterki;
using test::Bajty;

namespace {

const QString kPort = QStringLiteral("/dev/ttyTEST0");

Modul NowyModul(quint8 typ, quint8 glowna, quint8 podrzedna, quint8 gaz)
{
    Modul m;
    m.typ = typ;
    m.wersjaGlowna = glowna;
    m.wersjaPodrzedna = podrzedna;
    m.gaz = gaz;
    return m;
}

QString TekstLaczenia(const char* ustawienia)
{
    return kPort + QStringLiteral(" (") + QLatin1String(ustawienia) +
           QStringLiteral("), Off Line, Connecting");
}

class Polaczenie : public test::TestAnalizatora {
protected:
    // Module addresses of the frames through the CPU, in order, each run of
    // one address (a frame and its resend) counted once.
    QList<int> SkanowaneAdresy() const
    {
        QList<int> adresy;
        for (const QByteArray& r : RamkiAnalizatora())
            if (r.size() == 9 && r.at(0) == 0x0A && (adresy.isEmpty() || adresy.last() != r.at(1)))
                adresy.append(r.at(1));
        return adresy;
    }

    bool ModulyPuste(int od, int doAdresu) const
    {
        for (int a = od; a <= doAdresu; ++a)
            if (stan.gModuly[a][0] != 255 || stan.gModuly[a][1] != 255)
                return false;
        return true;
    }
};

// --- connect -----------------------------------------------------------------

TEST_F(Polaczenie, CpuZModulamiNa1I4)
{
    analizator.cpu.typ = 0;
    analizator.cpu.wersjaGlowna = 17;
    analizator.cpu.wersjaPodrzedna = 0x23;
    analizator.cpu.bajtDodatkowy = 0x41;
    analizator.wstawModul(1, NowyModul(17, 2, 4, 5));
    analizator.wstawModul(4, NowyModul(32, 1, 12, 9));

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(stan.gModuly[0][0], 0);
    EXPECT_EQ(stan.gModuly[0][1], 255);
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[4], (std::array<quint8, 2>{32, 9}));
    EXPECT_TRUE(ModulyPuste(2, 3));
    EXPECT_TRUE(ModulyPuste(5, 16));
    EXPECT_EQ(stan.gWersjeModulow[1], QStringLiteral("2.4"));
    EXPECT_EQ(stan.gWersjeModulow[4], QStringLiteral("1.12"));
    for (int a : {2, 3, 5, 11}) {
        EXPECT_EQ(stan.gWersjeModulow[a], QStringLiteral("255.255")) << a;
        EXPECT_EQ(link::WersjaModulu(a), QString()) << a;
    }
    EXPECT_EQ(link::WersjaModulu(1), QStringLiteral(" v.2.4"));
    EXPECT_EQ(link::OpisModulu(stan.gModuly[1][0], stan.gModuly[1][1]), QStringLiteral("SensIR CO2"));
    EXPECT_EQ(stan.gWersjaCPU, QStringLiteral("17.2.3"));
    EXPECT_EQ(stan.gTypUrzadzenia, QStringLiteral("VEXLOR"));
    EXPECT_EQ(stan.gWersjaCPUBajt, 0x41);
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("38400, N, 8, 1"));
    EXPECT_EQ(core::stan.gPredkosc, 38400);

    // Every slot once: slot 4, behind silent slots, is proven on the way by
    // agreeing identifications, made final by the quiet of slot 5's wait.
    EXPECT_EQ(SkanowaneAdresy(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(RamkiAnalizatora().first(), Bajty({9, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_EQ(okno.statusy, QStringList{TekstLaczenia("38400,N,8,1")});
    EXPECT_EQ(okno.kursory, (QList<bool>{true, false}));
    EXPECT_EQ(port.ustawienia.predkosc, 38400);
}

// A module behind silent slots answers while their answers are still owed,
// so its answer proves nothing yet. The scan neither waits those answers out
// nor asks the slot again after the others: it proves each such module on
// the way by agreeing identifications, and the next silent slot's wait is the
// quiet that makes them final, for several slots at once. Slot 7 comes after
// a silent slot closed the port, which may have lost a piece of those
// rounds' answers: they could make up its answers while the scan goes on, so
// it is proven by a round after the last slot.
TEST_F(Polaczenie, ModulyZaPustymiSlotamiPotwierdzoneWBiegu)
{
    analizator.wstawModul(1, NowyModul(17, 2, 4, 5));
    analizator.wstawModul(4, NowyModul(32, 1, 12, 9));
    analizator.wstawModul(5, NowyModul(32, 1, 12, 9)); // alike to slot 4's
    analizator.wstawModul(7, NowyModul(48, 3, 1, 7));

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[4], (std::array<quint8, 2>{32, 9}));
    EXPECT_EQ(stan.gModuly[5], (std::array<quint8, 2>{32, 9}));
    EXPECT_EQ(stan.gModuly[7], (std::array<quint8, 2>{48, 7}));
    EXPECT_EQ(stan.gWersjeModulow[7], QStringLiteral("3.1"));
    EXPECT_TRUE(ModulyPuste(2, 3));
    EXPECT_TRUE(ModulyPuste(6, 6));
    EXPECT_TRUE(ModulyPuste(8, 16));
    EXPECT_EQ(SkanowaneAdresy(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 7}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A byte that comes before the quiet after a module's round could have
// shifted its answers: the round proves nothing. It is counted again right
// after that wait, on a line seen quiet, before the next slot (not after the
// other slots, when every silent slot's answers are owed), and the module is
// listed as it is.
TEST_F(Polaczenie, BajtPrzedCiszaLiczyRundeOdNowa)
{
    analizator.wstawModul(1, NowyModul(17, 2, 4, 5));
    analizator.wstawModul(4, NowyModul(32, 1, 12, 9));
    analizator.ZacznijLiczenieRamek();
    link::Polacz();
    ASSERT_EQ(stan.gModuly[4], (std::array<quint8, 2>{32, 9}));
    // The first frame to slot 5 in that scan: a stray byte in its wait.
    const QList<QByteArray> ramki = RamkiAnalizatora();
    const auto piaty = std::find_if(ramki.begin(), ramki.end(), [](const QByteArray& r) {
        return r.size() == 9 && r.at(0) == 0x0A && r.at(1) == 5;
    });
    ASSERT_NE(piaty, ramki.end());
    sim::Usterka bajt;
    bajt.rodzaj = RodzajUsterki::BajtMiedzyOdpowiedziami;
    bajt.ramka = int(piaty - ramki.begin());
    bajt.ms = 1;
    analizator.usterkiLinii = {bajt};
    analizator.wyczyscHistorie();
    link::BiezaceLacze().ZapomnijDlugi();
    analizator.ZacznijLiczenieRamek();

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[4], (std::array<quint8, 2>{32, 9}));
    EXPECT_TRUE(ModulyPuste(2, 3));
    EXPECT_TRUE(ModulyPuste(5, 16));
    EXPECT_EQ(SkanowaneAdresy(), (QList<int>{1, 2, 3, 4, 5, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Slot 1's identification goes out twice, the copy alone in slot 2's wait;
// slot 2's own answer is held until the next frame and comes right before
// slot 3's. The copy is withdrawn by the bytes behind it and slot 2 asked
// again: no module is shown where another one is.
TEST_F(Polaczenie, KopiaIdentyfikacjiNieStawiaModuluWCudzymSlocie)
{
    const auto usterka = [](RodzajUsterki rodzaj, int ms) {
        sim::Usterka u;
        u.rodzaj = rodzaj;
        u.ileRozkazow = 1;
        u.ms = ms;
        return u;
    };
    analizator.wstawModul(1, NowyModul(17, 2, 4, 5))->usterki = {usterka(RodzajUsterki::Podwojona, 2)};
    analizator.wstawModul(2, NowyModul(32, 1, 12, 9))->usterki = {usterka(RodzajUsterki::Wstrzymana, 0)};
    analizator.wstawModul(3, NowyModul(48, 3, 1, 7));

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[2], (std::array<quint8, 2>{32, 9}));
    EXPECT_EQ(stan.gModuly[3], (std::array<quint8, 2>{48, 7}));
    EXPECT_EQ(stan.gWersjeModulow[2], QStringLiteral("1.12"));
    EXPECT_TRUE(ModulyPuste(4, 16));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// Slot 1's identification goes out twice, the copy alone in empty slot 2's
// wait, and nothing comes behind it to withdraw it. A slot whose answer
// repeats the one before it byte for byte is asked once more on the quiet
// line: slot 2 stays empty. Two alike modules side by side both stand.
TEST_F(Polaczenie, KopiaIdentyfikacjiNieStawiaModuluWPustymSlocie)
{
    sim::Usterka kopia;
    kopia.rodzaj = RodzajUsterki::Podwojona;
    kopia.ileRozkazow = 1;
    kopia.ms = 2;
    analizator.wstawModul(1, NowyModul(17, 2, 4, 5))->usterki = {kopia};
    analizator.wstawModul(3, NowyModul(48, 3, 1, 7));

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_TRUE(ModulyPuste(2, 2));
    EXPECT_EQ(stan.gModuly[3], (std::array<quint8, 2>{48, 7}));
    EXPECT_TRUE(ModulyPuste(4, 16));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    analizator.wstawModul(2, NowyModul(17, 2, 4, 5));
    link::Polacz();
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[2], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[3], (std::array<quint8, 2>{48, 7}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Polaczenie, CpuTylkoPrzy19200ZnalezionyWDrugiejProbie)
{
    analizator.tylko19200 = true;
    analizator.wstawModul(2, NowyModul(23, 21, 3, 6));

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("19200, N, 8, 1"));
    EXPECT_EQ(core::stan.gPredkosc, 19200);
    EXPECT_EQ(stan.gModuly[2], (std::array<quint8, 2>{23, 6}));
    // The first attempt: the identification and its resend, both at 38400.
    ASSERT_GE(port.zapisy.size(), 3);
    EXPECT_EQ(port.zapisy[0].ustawienia.predkosc, 38400);
    EXPECT_EQ(port.zapisy[1].ustawienia.predkosc, 38400);
    EXPECT_EQ(port.zapisy[2].ustawienia.predkosc, 19200);
    EXPECT_EQ(port.zapisy[2].dane, Bajty({9, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty()); // the failed first attempt is silent
    EXPECT_EQ(okno.statusy, (QStringList{TekstLaczenia("38400,N,8,1"), TekstLaczenia("19200,N,8,1")}));
}

TEST_F(Polaczenie, NiktNieOdpowiada)
{
    analizator.cpu.usterki.push_back({RodzajUsterki::Cisza});
    stan.gModuly[3] = {17, 5};

    link::Polacz();

    EXPECT_TRUE(stan.gOffLine);
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(ModulyPuste(0, 16));
    EXPECT_FALSE(port.jestOtwarty());
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("19200, N, 8, 1"));
    EXPECT_EQ(port.zapisy.size(), 4); // each attempt resends once
    // Only the last attempt reports its time-out.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_130")) + QLatin1Char('\n'));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst(QStringLiteral("TxtMsg_131")));
    EXPECT_EQ(okno.kursory, (QList<bool>{true, false}));
}

// The first attempt meets bytes that are no answer (one too many), the
// second one nothing: one box, the last attempt's time-out, not one per
// attempt.
TEST_F(Polaczenie, NieudanePolaczenieJednoPudelko)
{
    auto zapisy = std::make_shared<int>(0);
    port.ustawResponder([zapisy](const QByteArray&, int) {
        return ++*zapisy <= 2 ? QByteArray::fromHex("49001100410041ff") : QByteArray();
    });

    link::Polacz();

    EXPECT_TRUE(stan.gOffLine);
    EXPECT_TRUE(ModulyPuste(0, 16));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst(QStringLiteral("TxtMsg_130")) + QLatin1Char('\n'));
}

TEST_F(Polaczenie, PortKtoryNieOtwieraSie)
{
    port.otwieralny = false;
    stan.gModuly[0][0] = 0;
    stan.gModuly[3] = {17, 5};
    link::Polacz();
    EXPECT_TRUE(stan.gOffLine);
    // The modules of a line that is not there are not listed any more.
    EXPECT_TRUE(ModulyPuste(0, 16));
    EXPECT_TRUE(port.zapisy.isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_TRUE(okno.statusy.isEmpty());
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("38400, N, 8, 1"));
    EXPECT_EQ(okno.kursory, (QList<bool>{true, false}));
}

TEST_F(Polaczenie, SamotnyModulWypelniaSlot16BezSkanu)
{
    analizator.ustawSamotnyModul(NowyModul(23, 21, 3, 6));
    stan.gTypUrzadzenia = QStringLiteral("DRX");
    stan.gWersjeModulow[3] = QStringLiteral("9.9");

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(stan.gModuly[16], (std::array<quint8, 2>{23, 6}));
    EXPECT_TRUE(ModulyPuste(0, 15));
    EXPECT_EQ(stan.gWersjaCPU, QStringLiteral("21.0.3"));
    EXPECT_EQ(stan.gTypUrzadzenia, QStringLiteral("DRX"));  // no CPU answered
    // Nothing scanned (one frame only), and no version left from the old table.
    EXPECT_EQ(link::WersjaModulu(3), QString());
    EXPECT_EQ(port.zapisy.size(), 1);
}

TEST_F(Polaczenie, StaraWersjaCPUPokazujeKomunikatISkanuje)
{
    analizator.cpu.typ = 3;
    analizator.cpu.wersjaGlowna = 16;
    analizator.cpu.wersjaPodrzedna = 0x12;
    analizator.wstawModul(2, NowyModul(48, 3, 0, 255));

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(stan.gTypUrzadzenia, QStringLiteral("TESSARIC S1"));
    EXPECT_EQ(stan.gWersjaCPU, QStringLiteral("16.1.2"));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    const core::Komunikat& k = komunikaty.komunikaty[0];
    EXPECT_EQ(k.tekst, core::Tekst(QStringLiteral("TxtMsg_101")) + QLatin1Char('\n') +
                           core::Tekst(QStringLiteral("TxtMsg_102")) + QStringLiteral("17.0"));
    EXPECT_EQ(k.tytul, core::Tekst(QStringLiteral("TxtMsg_104")) + QStringLiteral("16.1.2"));
    EXPECT_EQ(k.ikona, core::Ikona::Krytyczna);
    EXPECT_EQ(stan.gModuly[0][0], 3);
    EXPECT_EQ(stan.gModuly[2], (std::array<quint8, 2>{48, 255}));
    EXPECT_EQ(SkanowaneAdresy().size(), 11); // slot 2 proven on the way
}

// A line that cannot be opened again in the middle of the scan ends the
// connect offline instead of reporting the analyzer found.
TEST_F(Polaczenie, PortUtraconyWTrakcieSkanuKonczyOffLine)
{
    analizator.wstawModul(1, NowyModul(17, 2, 4, 5));
    analizator.wstawModul(2, NowyModul(32, 1, 0, 9));
    analizator.wstawModul(5, NowyModul(32, 1, 0, 9));
    port.ustawResponder(
        [this](const QByteArray& zapisane, int predkosc) {
            if (zapisane.size() == 9 && zapisane.at(1) == 3) {
                port.otwieralny = false; // unplugged while address 3 is asked
                return QByteArray();
            }
            return analizator.odbierz(zapisane, predkosc);
        },
        1);

    link::Polacz();

    EXPECT_TRUE(stan.gOffLine);
    EXPECT_EQ(stan.gModuly[1], (std::array<quint8, 2>{17, 5}));
    EXPECT_EQ(stan.gModuly[2], (std::array<quint8, 2>{32, 9}));
    EXPECT_TRUE(ModulyPuste(3, 11));
    EXPECT_EQ(stan.gWersjeModulow[5], QStringLiteral("255.255"));
    EXPECT_EQ(port.zapisy.size(), 5); // identification, 1, 2, 3 and its resend
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    EXPECT_FALSE(core::stan.gZajety);
}

// --- presence probe ----------------------------------------------------------

TEST_F(Polaczenie, ProbaObecnosciModulu)
{
    analizator.wstawModul(4, NowyModul(32, 1, 0, 9));
    const QString tekstProby = QStringLiteral("19200,N,8,1: ") + kPort;
    struct Przypadek {
        const char* nazwa;
        QSet<int> zaznaczone;
        bool samotny;
        bool wynik;
        QList<QByteArray> ramki;
        const char* tekst; // key of the box, or nullptr
        const char* tytul;
        core::Ikona ikona;
        const char* lacze = nullptr; // key of the link's count line the box adds
        bool portZniknal = false;
    };
    const Przypadek przypadki[] = {
        {"CPU selected", {0}, false, false, {}, "TxtMsg_107", nullptr, core::Ikona::Brak},
        {"nothing selected", {}, false, false, {}, "TxtMsg_107", nullptr, core::Ikona::Brak},
        {"module answers", {4}, false, true, {Bajty({0x0A, 4, 1, 0, 0, 0, 0, 0, 0})}, nullptr, nullptr,
         core::Ikona::Brak},
        {"empty slot", {6}, false, false,
         {Bajty({0x0A, 6, 1, 0, 0, 0, 0, 0, 0}), Bajty({0x0A, 6, 1, 0, 0, 0, 0, 0, 0})}, "TxtMsg_132", "TxtMsg_133",
         core::Ikona::Krytyczna, "TxtLink_002"},
        // The port that will not open is said in the same one box.
        {"port gone", {4}, false, false, {}, "TxtMsg_132", "TxtMsg_133", core::Ikona::Krytyczna, "TxtLink_005", true},
        {"module alone", {16}, true, true, {Bajty({1, 0, 0, 0, 0, 0, 0})}, nullptr, nullptr, core::Ikona::Brak},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (p.samotny)
            analizator.ustawSamotnyModul(NowyModul(23, 21, 3, 6));
        port.otwieralny = !p.portZniknal;
        okno.zaznaczone = p.zaznaczone;
        okno.statusy.clear();
        port.zapisy.clear();
        komunikaty.komunikaty.clear();
        // Each case on a line that owes nothing (an empty slot's answers stay owed).
        link::BiezaceLacze().ZapomnijDlugi();

        EXPECT_EQ(link::SprawdzModul(), p.wynik);
        QList<QByteArray> ramki;
        for (const auto& z : port.zapisy)
            ramki.append(z.dane);
        EXPECT_EQ(ramki, p.ramki);
        EXPECT_FALSE(core::stan.gZajety);
        if (p.tekst) {
            ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(u'|').toStdString();
            const QString& tekst = komunikaty.komunikaty[0].tekst;
            if (p.lacze) {
                EXPECT_TRUE(tekst.startsWith(core::Tekst(QLatin1String(p.tekst)) + QStringLiteral("\n\n")))
                    << tekst.toStdString();
                EXPECT_TRUE(tekst.contains(core::Tekst(QLatin1String(p.lacze)))) << tekst.toStdString();
            } else {
                EXPECT_EQ(tekst, core::Tekst(QLatin1String(p.tekst)));
            }
            EXPECT_EQ(komunikaty.komunikaty[0].tytul,
                      p.tytul ? core::Tekst(QLatin1String(p.tytul)) : link::kTytulProgramu);
            EXPECT_EQ(komunikaty.komunikaty[0].ikona, p.ikona);
        } else {
            EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
            EXPECT_EQ(okno.statusy, (QStringList{tekstProby, tekstProby}));
        }
    }
}

// --- started during another exchange -------------------------------------------

TEST_F(Polaczenie, PolaczIProbaWTrakcieInnejWymianyNicNieRobia)
{
    UzyjTikow(20, 1);
    analizator.wstawModul(4, NowyModul(32, 1, 0, 9));
    stan.gModuly[4] = {32, 9};
    stan.gWersjaCPU = QStringLiteral("17.0.0");
    port.dodaj(link::PortTestowy::Reakcja::Po(30, Bajty({0x0A, 4, 17, 1, 2, 3, 4, 5, 6})));

    bool proba = true;
    int zapisowWTrakcie = -1;
    QTimer::singleShot(5, [&] {
        const int przed = port.zapisy.size();
        link::Polacz();
        okno.zaznaczone = {4};
        proba = link::SprawdzModul();
        zapisowWTrakcie = port.zapisy.size() - przed;
    });
    EXPECT_TRUE(link::WymianaRozkazu(4, 17, {3, 0, 0, 0, 0, 0}, 9));

    EXPECT_EQ(stan.gOdp[0], 17);
    EXPECT_FALSE(proba);
    EXPECT_EQ(zapisowWTrakcie, 0);
    EXPECT_EQ(port.liczbaOtwarc, 1); // the line was not reopened under the waiting exchange
    EXPECT_EQ(stan.gModuly[4], (std::array<quint8, 2>{32, 9}));
    EXPECT_EQ(stan.gWersjaCPU, QStringLiteral("17.0.0"));
    EXPECT_TRUE(okno.kursory.isEmpty());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// --- captions ------------------------------------------------------------------

TEST_F(Polaczenie, OpisIWersjaSlotu)
{
    stan.gWersjaCPU = QStringLiteral("17.2.3");
    struct Opis {
        int typ, gaz;
        const char* tekst;
    };
    const Opis opisy[] = {
        {5, 255, "CPU v.17.2.3"}, {0, 0, "CPU v.17.2.3 ---"}, {17, 5, "SensIR CO2"},    {255, 255, "---"},
        {32, 4, "SensElch CO"},   {23, 33, "SensIR II-P NO2"}, {200, 4, "??? CO"},      {48, 9, "SensTemp"},
    };
    for (const auto& o : opisy)
        EXPECT_EQ(link::OpisModulu(o.typ, o.gaz), QString::fromUtf8(o.tekst)) << o.typ << "/" << o.gaz;

    stan.gWersjeModulow[3] = QStringLiteral("2.4");
    stan.gWersjeModulow[4] = QStringLiteral("255.255");
    stan.gWersjeModulow[16] = QStringLiteral("1.0");
    const std::pair<int, const char*> wersje[] = {{3, " v.2.4"}, {4, ""}, {5, ""}, {16, " v.1.0"}, {17, ""}, {-1, ""}};
    for (const auto& [slot, tekst] : wersje)
        EXPECT_EQ(link::WersjaModulu(slot), QString::fromLatin1(tekst)) << slot;
}

// --- the real serial port ----------------------------------------------------------

// QSerialPort on the simulator's pseudo-terminal: the baud rate the transport
// sets reaches the simulated line, which answers only at 19200.
TEST_F(Polaczenie, PolaczPrzezPrawdziwyPortNaPseudoterminalu)
{
    sim::Analizator naLinii;
    naLinii.tylko19200 = true;
    naLinii.cpu.wersjaPodrzedna = 0x05;
    for (int a : {1, 2, 4, 7, 11})
        naLinii.wstawModul(a, NowyModul(quint8(30 + a), 1, quint8(a), 5))->ustawKomorke(3, quint32(10000000 + a));
    sim::SerwerPty serwer(naLinii);
    QString blad;
    ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();
    core::stan.gPortCOM = serwer.sciezka();

    link::PortSzeregowy linia;
    link::Lacze lacze(&linia, &okno, 5, 1);
    link::UstawLacze(&lacze);

    link::Polacz();

    EXPECT_FALSE(stan.gOffLine);
    EXPECT_EQ(core::stan.gUstawieniaPortu, QStringLiteral("19200, N, 8, 1"));
    EXPECT_EQ(serwer.predkosc(), 19200);
    EXPECT_EQ(stan.gWersjaCPU, QStringLiteral("17.0.5"));
    for (int a = 1; a <= 11; ++a) {
        const bool jest = a == 1 || a == 2 || a == 4 || a == 7 || a == 11;
        EXPECT_EQ(stan.gModuly[a][0], jest ? 30 + a : 255) << a;
        EXPECT_EQ(stan.gWersjeModulow[a], jest ? QStringLiteral("1.%1").arg(a) : QStringLiteral("255.255")) << a;
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // The line stays usable for the module orders.
    okno.zaznaczone = {7};
    EXPECT_EQ(link::CzytajNumerSeryjny(), QStringLiteral("10000007"));
    EXPECT_TRUE(link::SprawdzModul());

    linia.zamknij();
    link::UstawLacze(this->lacze.get());
}

// --- the port chosen in the settings ------------------------------------------------

TEST_F(Polaczenie, WybranyPortDecydujeOPolaczeniu)
{
    analizator.wstawModul(4, NowyModul(32, 1, 7, 9));
    struct Przypadek {
        const char* opis;
        bool offLine;
        const char* poprzedni;
        const char* nowy;
        bool otwieralny;
        bool skan;      // the analyzer is asked who it is
        bool blad;      // the reason of a port that does not open is returned
    };
    const Przypadek przypadki[] = {
        {"online, same port", false, "/dev/ttyTEST0", "/dev/ttyTEST0", true, false, false},
        {"online, same device by number", false, "7", "/dev/ttyS6", true, false, false},
        {"online, another port", false, "/dev/ttyTEST0", "/dev/ttyTEST1", true, true, false},
        {"offline, same port", true, "/dev/ttyTEST0", "/dev/ttyTEST0", true, true, false},
        {"online, another port that does not open", false, "/dev/ttyTEST0", "/dev/ttyNOPE", false, false, true},
        {"offline, same port that does not open", true, "/dev/ttyTEST0", "/dev/ttyTEST0", false, false, true},
    };
    for (const auto& p : przypadki) {
        stan.gOffLine = p.offLine;
        for (auto& wpis : stan.gModuly)
            wpis.fill(255);
        stan.gModuly[3] = {17, 5};
        core::stan.gPortCOM = QString::fromLatin1(p.nowy);
        port.otwieralny = p.otwieralny;
        port.zapisy.clear();

        const std::optional<link::BladPortu> blad = link::PolaczZWybranymPortem(QString::fromLatin1(p.poprzedni));

        EXPECT_EQ(blad.has_value(), p.blad) << p.opis;
        EXPECT_EQ(!port.zapisy.isEmpty(), p.skan) << p.opis;
        EXPECT_EQ(stan.gOffLine, p.blad || (p.offLine && !p.skan)) << p.opis;
        EXPECT_FALSE(core::stan.gZajety) << p.opis;
        if (p.blad) {
            // A port without a system behind it names no reason, but the failure still has a kind.
            EXPECT_EQ(blad->powod, link::PowodBleduPortu::Inny) << p.opis;
            EXPECT_TRUE(ModulyPuste(0, 16)) << p.opis;
        } else if (p.skan) {
            EXPECT_EQ(stan.gModuly[4], (std::array<quint8, 2>{32, 9})) << p.opis;
            EXPECT_EQ(stan.gModuly[3][0], 255) << p.opis;
            EXPECT_EQ(port.nazwa, link::NazwaUrzadzeniaPortu(core::stan.gPortCOM)) << p.opis;
        } else {
            // The same line while online: the modules found on it stay, the port stays closed.
            EXPECT_EQ(stan.gModuly[3], (std::array<quint8, 2>{17, 5})) << p.opis;
            EXPECT_FALSE(port.jestOtwarty()) << p.opis;
        }
    }
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(Polaczenie, TekstBleduPortuNazywaPortIPowod)
{
    const QString otwarcie = core::Tekst(QStringLiteral("frmProp_017")) + QLatin1Char(' ');
    const QString powod = QLatin1Char('\n') + core::Tekst(QStringLiteral("frmProp_018")) + QLatin1Char(' ');
    const QString prawa = QStringLiteral("\n\n") + core::Tekst(QStringLiteral("frmProp_019"));
    struct Przypadek {
        const char* port;
        link::PowodBleduPortu rodzaj;
        const char* systemu;
        QString tekst;
    };
    const Przypadek przypadki[] = {
        {"/dev/ttyNOPE", link::PowodBleduPortu::BrakUrzadzenia, "No such file or directory",
         otwarcie + QStringLiteral("/dev/ttyNOPE") + powod + QStringLiteral("No such file or directory")},
        {"3", link::PowodBleduPortu::BrakUprawnien, "Permission denied",
         otwarcie + QStringLiteral("COM3 (/dev/ttyS2)") + powod + QStringLiteral("Permission denied") + prawa},
        {"ttyUSB0", link::PowodBleduPortu::Inny, "", otwarcie + QStringLiteral("ttyUSB0")},
        {"/dev/ttyACM0", link::PowodBleduPortu::BrakUprawnien, "", otwarcie + QStringLiteral("/dev/ttyACM0") + prawa},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(link::TekstBleduPortu(QString::fromLatin1(p.port), {p.rodzaj, QString::fromLatin1(p.systemu)}),
                  p.tekst)
            << p.port;
    EXPECT_FALSE(core::Tekst(QStringLiteral("frmProp_019")).isEmpty());
}

} // namespace
