// The main window's display rules, without a window.

#include "core/state.h"
#include "fixtures.h"
#include "mainwindow/refresh.h"

#include <gtest/gtest.h>

using namespace vx;
using mainwindow::ObliczTeksty;
using mainwindow::ObliczWidok;
using mainwindow::TekstStatusu;
using mainwindow::WejscieOdswiezenia;
using mainwindow::WidokOkna;

namespace {

// Tests feed a hand-made WejscieOdswiezenia to ObliczWidok and check the WidokOkna it returns, so
// no widget is needed. The captions come from the shared dictionary core::stan.gTeksty, which
// SetUp fills.
class Odswiezenie : public test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        // The keys whose texts the tests compare. frmMDI_001 and frmMDI_002 make up the title and
        // the header, and frmMDI_008 is the longer caption of the calibration menu.
        for (const auto& [k, t] : {std::pair{"frmMDI_001", "Vexlor service"}, std::pair{"frmMDI_002", "modules"},
                                   std::pair{"frmMDI_008", "Module calibration"}, std::pair{"frmMDI_006", "Service"}})
            core::stan.gTeksty.dodaj(QString::fromLatin1(k), QString::fromLatin1(t));
    }

    // A CPU at 0, an IR board at 3, an electrochemical one at 16; the rest empty.
    static WejscieOdswiezenia Analizator()
    {
        // The mode flags, the ticked slot and the window's slot keep their defaults here; tests
        // override the ones they vary.
        WejscieOdswiezenia we;
        we.typUrzadzenia = QStringLiteral("VEXLOR");
        we.portCOM = QStringLiteral("1");
        we.ustawieniaPortu = QStringLiteral("38400, N, 8, 1");
        // Every address gets the empty-slot text first, then slots 0, 3 and 16 are overwritten.
        for (int i = 0; i < link::kLiczbaAdresow; ++i)
            we.opisy[i] = QStringLiteral("---");
        we.moduly[0] = {0, 255};
        we.opisy[0] = QStringLiteral("CPU v.17.2.3");
        we.wersje[0] = QStringLiteral(" v.9.9"); // never shown on slot 0
        we.moduly[3] = {17, 5};
        we.opisy[3] = QStringLiteral("SensIR CO2");
        // The leading space belongs to the version text, so joining number, description and
        // version gives "3. SensIR CO2 v.2.4" with no separator added.
        we.wersje[3] = QStringLiteral(" v.2.4");
        we.moduly[16] = {32, 0};
        we.opisy[16] = QStringLiteral("SensElch");
        we.wersje[16] = QStringLiteral(" v.1.7");
        return we;
    }
};

TEST_F(Odswiezenie, PodpisySlotowIWidocznosc)
{
    const WidokOkna w = ObliczWidok(Analizator());
    EXPECT_EQ(w.sloty[0].opis, QStringLiteral("0. CPU v.17.2.3"));
    EXPECT_EQ(w.sloty[3].opis, QStringLiteral("3. SensIR CO2 v.2.4"));
    EXPECT_EQ(w.sloty[5].opis, QStringLiteral("5. ---"));
    EXPECT_EQ(w.sloty[16].opis, QStringLiteral("16. SensElch v.1.7"));
    // Slot 4 is empty in this input and still visible, so visibility does not depend on a board
    // being present.
    for (int i : {0, 3, 4, 11, 16})
        EXPECT_TRUE(w.sloty[i].widoczny) << i;
    for (int i : {1, 2, 12, 13, 14, 15})
        EXPECT_FALSE(w.sloty[i].widoczny) << i;
    // Buttons 12 to 15 are kept up to date all the same.
    EXPECT_EQ(w.sloty[12].opis, QStringLiteral("12. ---"));
    // The input holds "---" for slot 1 too, yet its caption stays empty: it has no button, unlike
    // the hidden 12 to 15.
    EXPECT_TRUE(w.sloty[1].opis.isEmpty());
}

TEST_F(Odswiezenie, WlaczenieSlotowZaleznieOdTrybuSerwisowego)
{
    struct Przypadek {
        bool serwis;
        bool cpuJest;
        bool slot0, slot3, slot5, slot16;
    };
    // Outside service mode only the CPU slot can be chosen. Service mode adds the slots with a
    // board, 3 and 16, while the empty slot 5 stays disabled in each case.
    const Przypadek przypadki[] = {
        {false, true, true, false, false, false},
        {true, true, true, true, false, true},
        {true, false, false, true, false, true}, // no CPU found: its slot is disabled
    };
    for (const auto& p : przypadki) {
        WejscieOdswiezenia we = Analizator();
        we.trybSerwisowy = p.serwis;
        // Only the module entry changes; the description still reads "CPU v.17.2.3". So the slot
        // is disabled because of the entry, not the text.
        if (!p.cpuJest)
            we.moduly[0] = {255, 255};
        const WidokOkna w = ObliczWidok(we);
        EXPECT_EQ(w.sloty[0].wlaczony, p.slot0) << p.serwis << p.cpuJest;
        EXPECT_EQ(w.sloty[3].wlaczony, p.slot3) << p.serwis << p.cpuJest;
        EXPECT_EQ(w.sloty[5].wlaczony, p.slot5) << p.serwis << p.cpuJest;
        EXPECT_EQ(w.sloty[16].wlaczony, p.slot16) << p.serwis << p.cpuJest;
    }
}

// A board window open on a slot: no other slot can be chosen, and its slot
// stays the selected one whatever was ticked.
TEST_F(Odswiezenie, SlotOknaPlytyJedynymWyborem)
{
    // `slotOkna` is the slot of the open board window, `zaznaczony` the slot ticked before, and
    // `wynik` the slot that must be selected afterwards.
    struct Przypadek {
        int slotOkna;
        int zaznaczony;
        bool serwis;
        int wynik;
        bool slot0, slot3, slot16;
    };
    // With no window the usual service rules hold. With one on slot 3, a tick on 16 still gives 3,
    // and slots 0 and 16 are disabled. In the last row slot 3 stays selected but is disabled as
    // well, because service mode is off, so none of the three can be chosen.
    const Przypadek przypadki[] = {
        {mainwindow::kBrakSlotu, 3, true, 3, true, true, true},
        {3, 3, true, 3, false, true, false},
        {3, 16, true, 3, false, true, false},
        {16, 0, true, 16, false, false, true},
        {3, 0, false, 3, false, false, false}, // service mode left meanwhile
    };
    for (const auto& p : przypadki) {
        WejscieOdswiezenia we = Analizator();
        we.trybSerwisowy = p.serwis;
        we.zaznaczony = p.zaznaczony;
        we.slotOkna = p.slotOkna;
        const WidokOkna w = ObliczWidok(we);
        EXPECT_EQ(w.zaznaczony, p.wynik) << p.slotOkna;
        // `wynik` is used as an index, so each row must name a real slot and never kBrakSlotu.
        EXPECT_TRUE(w.sloty[p.wynik].zaznaczony) << p.slotOkna;
        EXPECT_EQ(w.sloty[0].wlaczony, p.slot0) << p.slotOkna;
        EXPECT_EQ(w.sloty[3].wlaczony, p.slot3) << p.slotOkna;
        EXPECT_EQ(w.sloty[16].wlaczony, p.slot16) << p.slotOkna;
    }
}

TEST_F(Odswiezenie, ZaznaczenieIPogrubienie)
{
    struct Przypadek {
        bool serwis;
        int przed;
        int po;
    };
    // No window is open in these rows, so leaving service mode does move the selection from 3 to
    // 0, unlike in the test above. The result is a real slot in each row, even when nothing was
    // ticked.
    const Przypadek przypadki[] = {
        {false, mainwindow::kBrakSlotu, 0},
        {false, 3, 0},  // leaving service mode moves back to the CPU
        {true, 3, 3},   // in service mode the ticked slot stays
        {true, 16, 16},
        {true, mainwindow::kBrakSlotu, 0},
        {true, 5, 5},   // an empty slot stays ticked too
        {true, 1, 0},   // no button: taken as nothing ticked
    };
    for (const auto& p : przypadki) {
        WejscieOdswiezenia we = Analizator();
        we.trybSerwisowy = p.serwis;
        we.zaznaczony = p.przed;
        const WidokOkna w = ObliczWidok(we);
        EXPECT_EQ(w.zaznaczony, p.po) << p.serwis << " " << p.przed;
        // Goes through the slots that have buttons and checks that exactly the resulting one is
        // ticked and bold, so a mark left on a second slot would fail.
        for (int i : mainwindow::kKolejnoscSlotow) {
            EXPECT_EQ(w.sloty[i].zaznaczony, i == p.po) << i;
            EXPECT_EQ(w.sloty[i].pogrubiony, i == p.po) << i;
        }
    }
}

TEST_F(Odswiezenie, PaskiPrzyciskiIMenu)
{
    struct Przypadek {
        bool zajety, zapis, offLine, serwis;
    };
    // The flags are mixed so that each rule is seen apart from the others: the second row is busy
    // without saving, the fourth saves without being busy, and the last two are off line with and
    // without service mode.
    const Przypadek przypadki[] = {
        {false, false, false, false}, {true, false, false, false}, {true, true, false, true},
        {false, true, true, true},    {true, true, true, false},
    };
    for (const auto& p : przypadki) {
        WejscieOdswiezenia we = Analizator();
        we.zajety = p.zajety;
        we.zapisWynikow = p.zapis;
        we.offLine = p.offLine;
        we.trybSerwisowy = p.serwis;
        const WidokOkna w = ObliczWidok(we);
        SCOPED_TRACE(testing::Message() << p.zajety << p.zapis << p.offLine << p.serwis);
        EXPECT_EQ(w.picture2, p.zajety);
        // Needs both flags: saving alone, as in the fourth row, does not show it.
        EXPECT_EQ(w.picture4, p.zapis && p.zajety);
        EXPECT_EQ(w.picture6, p.serwis);
        EXPECT_EQ(w.picture3, p.serwis);
        EXPECT_EQ(w.command1Wlaczony, !p.zajety);
        EXPECT_EQ(w.command6Wlaczony, !p.zajety);
        // These follow the link only, so service mode does not enable them off line.
        for (bool wl : {w.mnuKalibracjaWlaczone, w.mnuFlashEEWlaczone, w.mnuSensIRAllWlaczone,
                        w.mnuScreensWlaczone, w.mnuPrintOutsWlaczone})
            EXPECT_EQ(wl, !p.offLine);
        // mnuFlashEE is in both groups: service mode decides whether it is seen, the link whether
        // it is enabled.
        for (bool serwisowe : {w.mnuDebugWidoczne, w.mnuModeZaznaczone, w.mnuFlashEEWidoczne,
                               w.mnuRestoreFactoryWidoczne})
            EXPECT_EQ(serwisowe, p.serwis);
    }
}

TEST_F(Odswiezenie, MenuWydrukowUkryteDlaDwochTypowUrzadzen)
{
    // The type must match in full and in case: "TESSARIC" and "drx" keep the menu, while "TESSARIC
    // S1" and "DRX" hide it.
    const std::pair<const char*, bool> przypadki[] = {
        {"TESSARIC S1", false}, {"DRX", false}, {"VEXLOR", true}, {"TESSARIC", true},
        {"---", true},          {"", true},     {"drx", true},
    };
    for (const auto& [typ, widoczne] : przypadki) {
        // Both modes are tried because service mode must not change the answer.
        for (bool serwis : {false, true}) {
            WejscieOdswiezenia we = Analizator();
            we.typUrzadzenia = QString::fromLatin1(typ);
            we.trybSerwisowy = serwis;
            EXPECT_EQ(ObliczWidok(we).mnuPrintOutsWidoczne, widoczne) << typ << serwis;
        }
    }
}

TEST_F(Odswiezenie, TytulINaglowekZTypemUrzadzenia)
{
    WejscieOdswiezenia we = Analizator();
    WidokOkna w = ObliczWidok(we);
    // The type goes after the title text and a comma, but before the header text, which ends with
    // a colon.
    EXPECT_EQ(w.tytul, QStringLiteral("Vexlor service, VEXLOR"));
    EXPECT_EQ(w.label4, QStringLiteral("VEXLOR modules:"));
    // Before the first identification the type is empty.
    we.typUrzadzenia.clear();
    w = ObliczWidok(we);
    // The separators stay when the type is empty, hence the trailing space here and the leading
    // one in the header.
    EXPECT_EQ(w.tytul, QStringLiteral("Vexlor service, "));
    EXPECT_EQ(w.label4, QStringLiteral(" modules:"));
}

// Plain TEST without the fixture: the status text is built from the three arguments and needs none
// of the dictionary entries added in SetUp.
TEST(TekstStatusu, PortUstawieniaIStanLacza)
{
    struct Przypadek {
        const char* port;
        const char* ustawienia;
        bool offLine;
        const char* tekst;
    };
    // A port given as a bare number gets the "COM" prefix, so "3" becomes "COM3"; names and paths
    // are kept as they are. An empty port gets no prefix, which leaves the text starting with a
    // space. Spaces inside the settings are dropped, and settings already without them come out
    // the same.
    const Przypadek przypadki[] = {
        {"1", "38400, N, 8, 1", false, "COM1 (38400,N,8,1), On Line"},
        {"3", "19200, N, 8, 1", true, "COM3 (19200,N,8,1), Off Line"},
        {"/dev/ttyUSB0", "38400, N, 8, 1", false, "/dev/ttyUSB0 (38400,N,8,1), On Line"},
        {"ttyS0", "38400,N,8,1", true, "ttyS0 (38400,N,8,1), Off Line"},
        {"COM4", "38400, N, 8, 1", false, "COM4 (38400,N,8,1), On Line"},
        {"", "38400, N, 8, 1", true, " (38400,N,8,1), Off Line"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TekstStatusu(QString::fromLatin1(p.port), QString::fromLatin1(p.ustawienia), p.offLine),
                  QString::fromLatin1(p.tekst));
}

TEST_F(Odswiezenie, StatusWWidoku)
{
    WejscieOdswiezenia we = Analizator();
    we.portCOM = QStringLiteral("/dev/pts/7");
    we.offLine = true;
    // Checks that ObliczWidok passes the port, the settings and the link state on to the status
    // text.
    EXPECT_EQ(ObliczWidok(we).status, QStringLiteral("/dev/pts/7 (38400,N,8,1), Off Line"));
}

TEST_F(Odswiezenie, PodpisyMenuZeSlownika)
{
    // The first argument changes the caption of mnuKalibracja, "CPU" for false and frmMDI_008 for
    // true; the second is put into label3.
    mainwindow::TekstyOkna t = ObliczTeksty(false, QStringLiteral("kavra"));
    EXPECT_EQ(t.mnuKalibracja, QStringLiteral("CPU"));
    EXPECT_EQ(t.tytul, QStringLiteral("Vexlor service"));
    // No device type here: ObliczTeksty gives the bare texts, while ObliczWidok's title and header
    // also carry the type.
    EXPECT_EQ(t.label4, QStringLiteral("modules:"));
    EXPECT_EQ(t.label3, QStringLiteral("Software for kavra internal use only!!!"));
    EXPECT_EQ(t.mnuMode, QStringLiteral("Service"));
    // A key missing from the dictionary gives an empty caption.
    EXPECT_EQ(t.mnuQuit, QString());
    t = ObliczTeksty(true, QStringLiteral("kavra"));
    EXPECT_EQ(t.mnuKalibracja, QStringLiteral("Module calibration"));
}

} // namespace
