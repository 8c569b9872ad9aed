// FrmAVRTimeIR: lists by opener name, preselection, Save's frames, a
// mismatch or a silent board stopping it, and the opener refreshed by name.

#include "temp_fixture.h"

#include "boards/avrtime.h"
#include "boards/state.h"
#include "boards/ui/avrtimedialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <functional>

namespace vx::test {
namespace {

// Drives the averaging-time dialog against a simulated temperature board at slot 4, reached
// through the CPU. A test opens the dialog under an opener's name, picks list entries, queues the
// answer to the confirmation question and clicks OK; it then compares the frames taken, the
// board's cells, the shared copy in CzasyUsredniania and the recorded boxes. Stored times and
// faults are shared state, so their order matters: times go in before Otworz, because loading
// preselects from them, and faults and answers go in before the click that meets them.
class DialogCzasu : public TestPlyty {
protected:
    void SetUp() override
    {
        TestPlyty::SetUp();
        ircal::Resetuj();
        Wstaw(sim::ModulTemperatur());
    }
    void TearDown() override
    {
        // The dialog goes first, while the state it was opened on still stands; only then are the
        // ircal and board states reset.
        dialog.reset();
        ircal::Resetuj();
        TestPlyty::TearDown();
    }
    // The opener's name has to be set before Form_Load, which sizes the lists by it. The fixture
    // owns the dialog, and a second call replaces the one before, so pointers from an earlier call
    // dangle.
    boards::FrmAVRTimeIR* Otworz(const QString& opener)
    {
        core::stan.gNazwaFormyWywolujacej = opener;
        dialog = std::make_unique<boards::FrmAVRTimeIR>();
        dialog->Form_Load();
        return dialog.get();
    }
    QComboBox* Lista(int k) const { return dialog->findChild<QComboBox*>(QStringLiteral("Combo1(%1)").arg(k)); }
    // Entry 0 reads "1", so a time of n seconds sits at index n - 1: 12 seconds is index 11. Keep
    // the argument within 1 to 30, the shortest list's range, if it is to fit for every opener.
    void WybierzWszystkie(int sekundy)
    {
        for (int k = 0; k < 10; ++k)
            Lista(k)->setCurrentIndex(sekundy - 1);
    }
    std::unique_ptr<boards::FrmAVRTimeIR> dialog;
};

TEST_F(DialogCzasu, DlugosciListWedlugNazwyOtwierajacego)
{
    struct Przypadek {
        // The expected lengths are for list 0, list 1 and, standing for the remaining ones, list
        // 9.
        const char* opener;
        int k0, k1, k2;
    } przypadki[] = {{"frmSensIR2ch", 60, 240, 30},
                     {"frmSensIR2ch_vexlor", 30, 30, 30},
                     {"frmsensir2ch", 30, 30, 30}, // the name is compared exactly
                     {"frmSensTemp", 30, 30, 30}};
    for (const auto& p : przypadki) {
        Otworz(QLatin1String(p.opener));
        EXPECT_EQ(Lista(0)->count(), p.k0) << p.opener;
        EXPECT_EQ(Lista(1)->count(), p.k1) << p.opener;
        EXPECT_EQ(Lista(9)->count(), p.k2) << p.opener;
        EXPECT_EQ(Lista(1)->itemText(0), QStringLiteral("1"));
    }
    EXPECT_EQ(dialog->windowTitle(), core::Tekst("frmAvr_001"));
}

TEST_F(DialogCzasu, WstepnyWyborIOdmowaBezWyboru)
{
    auto& czasy = boards::CzasyUsredniania();
    // Values chosen around the list ends: with lists of 60, 240 and 30 entries, 45 fits channel 0
    // but not channel 2, and 30 is the last entry that fits where 31 is one too many.
    czasy = {45, 200, 45, 0, 30, 31, 1, 1, 1, 1};
    Otworz(QStringLiteral("frmSensIR2ch"));
    EXPECT_EQ(Lista(0)->currentIndex(), 44);
    EXPECT_EQ(Lista(1)->currentIndex(), 199);
    EXPECT_EQ(Lista(2)->currentIndex(), -1); // 45 is not in a list of 30
    EXPECT_EQ(Lista(3)->currentIndex(), -1); // a stored 0 selects nothing
    EXPECT_EQ(Lista(4)->currentIndex(), 29);
    EXPECT_EQ(Lista(5)->currentIndex(), -1);

    dialog->OKButton_Click();
    // One box means the refusal comes before the confirmation question. Channels 2, 3 and 5 all
    // lack a choice, and the title names the first of them, 2.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_001"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_002") + QStringLiteral("2"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    EXPECT_TRUE(Ramki().isEmpty());
}

TEST_F(DialogCzasu, ZapisDziesieciuKanalowIJedenRozkazPusty)
{
    Otworz(QStringLiteral("frmSensElch"));
    WybierzWszystkie(12);
    // One channel differs from the rest, so a value sent to the wrong channel would show. Index 3
    // is 4 seconds.
    Lista(3)->setCurrentIndex(3);
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    dialog->OKButton_Click();

    const auto r = Ramki();
    // Ten channels with a write and a read-back each, then the single closing order: 10 * 2 + 1 =
    // 21.
    ASSERT_EQ(r.size(), 21);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(r[2 * k].kod, 16);
        EXPECT_EQ(r[2 * k].komorka(), 268 + 16 * k);
        // The parameters after the cell number are the byte's position in the cell and its new
        // value. Only byte 0 is written; for channel 3 that is cell 268 + 48 = 316, byte 0, value
        // 4.
        EXPECT_EQ(quint8(r[2 * k].parametry.at(2)), 0);
        EXPECT_EQ(quint8(r[2 * k].parametry.at(3)), k == 3 ? 4 : 12);
        EXPECT_EQ(r[2 * k + 1].kod, 17); // read-back straight after, no order 0
        EXPECT_EQ(r[2 * k + 1].komorka(), 268 + 16 * k);
    }
    EXPECT_EQ(r[20].kod, 0);
    EXPECT_EQ(Plyta().komorka(316)[0], 4);
    EXPECT_EQ(boards::CzasyUsredniania()[9], 12);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_003"));
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, core::Tekst("TxtMsg_005"));
    EXPECT_EQ(komunikaty.komunikaty[1].ikona, core::Ikona::Wykrzyknik);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(DialogCzasu, OdmowaPytaniaNicNieWysyla)
{
    Otworz(QStringLiteral("frmSensTemp"));
    // Every list needs a choice here, or the missing-choice refusal would keep the line quiet and
    // the answer No would prove nothing.
    WybierzWszystkie(3);
    komunikaty.odpowiedzi = {core::Odpowiedz::Nie};
    dialog->OKButton_Click();
    EXPECT_TRUE(Ramki().isEmpty());
}

TEST_F(DialogCzasu, NiezgodnoscZatrzymujeNaKanaleBezRozkazuPustego)
{
    auto& czasy = boards::CzasyUsredniania();
    czasy.fill(5);
    // The old time is put in both the board and the copy, so each channel shows whether it was
    // reached. The 0x55 beside it reveals a write that spills over byte 0.
    for (int k = 0; k < 10; ++k)
        Plyta().ustawKomorke(268 + 16 * k, sim::KomorkaEE{5, 0x55, 0, 0});
    Otworz(QStringLiteral("frmSensMulti"));
    WybierzWszystkie(9);
    // Channel 4's cell, 332, keeps its 5 although 9 was sent, so only the read-back can tell that
    // the write failed.
    Plyta().usterki.push_back({sim::RodzajUsterki::ZapisNieprzyjety, 268 + 16 * 4});
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    dialog->OKButton_Click();

    EXPECT_FALSE(Kody().contains(0));
    // Channels 0 to 4 get one write each: the mismatch at 4 is not retried and channel 5 is never
    // started.
    EXPECT_EQ(Kody().count(16), 5);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Plyta().komorka(268 + 16 * k)[0], 9);
        EXPECT_EQ(Plyta().komorka(268 + 16 * k)[1], 0x55); // the other bytes untouched
        // The copy follows channel by channel as each read-back agrees, so after a stop it holds 9
        // for channels 0 to 3 and still 5 from channel 4 on, the same as the board.
        EXPECT_EQ(czasy[std::size_t(k)], 9);
    }
    for (int k = 4; k < 10; ++k) {
        EXPECT_EQ(Plyta().komorka(268 + 16 * k)[0], 5);
        EXPECT_EQ(czasy[std::size_t(k)], 5);
    }
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.startsWith(core::Tekst("TxtMsg_006")));
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.contains(core::Tekst("TxtMsg_002") + QStringLiteral("4")));
    EXPECT_EQ(komunikaty.komunikaty[1].ikona, core::Ikona::Krytyczna);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(DialogCzasu, CichaPlytaNieDajeSukcesuAniNieZmieniaKopii)
{
    auto& czasy = boards::CzasyUsredniania();
    czasy.fill(5);
    Otworz(QStringLiteral("frmSensIR2ch"));
    WybierzWszystkie(9);
    // The read-back of channel 0 gets no reply.
    Plyta().usterki.push_back({sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 17});
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    dialog->OKButton_Click();
    // The write itself was not silenced, only its read-back; an unconfirmed time must not enter
    // the copy.
    EXPECT_EQ(czasy[0], 5);
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_NE(k.tekst, core::Tekst("TxtMsg_005"));
    EXPECT_FALSE(Kody().contains(0));

    // Every write verified, but the closing order 0 unanswered: no success.
    Plyta().usterki = {{sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 0}};
    // The same dialog is used again after the failed save, so the lost-link flag and the boxes of
    // the first attempt are cleared to let the second be judged alone.
    link::stan.gOffLine = false;
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    dialog->OKButton_Click();
    // The last channel's copy is already updated although the save as a whole fails, since the
    // closing order comes after all ten read-backs.
    EXPECT_EQ(czasy[9], 9);
    for (const auto& k : komunikaty.komunikaty)
        EXPECT_NE(k.tekst, core::Tekst("TxtMsg_005"));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

// The analyzer gone (silent, or its port vanished) or a read-back lost: the
// question and then one box that says both what was not written and what
// went wrong on the link, never the transport's own box before it.
TEST_F(DialogCzasu, JedenKomunikatNaAwarie)
{
    struct Przypadek {
        const char* opis;
        std::function<void()> usterka;
        // -1 when the failure belongs to no channel, as with the closing order, which is sent once
        // all channels are verified.
        int kanal;           // the channel named
        const char* lacze;   // the link's line in the box
    };
    const Przypadek przypadki[] = {
        {"analyzer silent", [this] { Plyta().usterki = {{sim::RodzajUsterki::Cisza}}; }, 0, "TxtLink_002"},
        {"read-back of channel 3 lost",
         [this] { Plyta().usterki = {{sim::RodzajUsterki::Cisza, 268 + 16 * 3, -1, 3, 0, 17}}; }, 3, "TxtLink_002"},
        {"port gone",
         [this] {
             // Closing the port is not enough, as it could be opened again; the second line makes
             // reopening fail too.
             link::BiezaceLacze().ZamknijPort();
             port.otwieralny = false;
         },
         0, "TxtLink_005"},
        {"closing order 0 unanswered", [this] { Plyta().usterki = {{sim::RodzajUsterki::Cisza, -1, -1, 3, 0, 0}}; }, -1,
         "TxtLink_002"},
    };
    for (const Przypadek& p : przypadki) {
        // Each case leaves its fault behind, so port, board and link flag are restored before the
        // next dialog is opened. The new fault is set only after the choices are made, which keeps
        // it to the save.
        port.otwieralny = true;
        Plyta().usterki.clear();
        link::stan.gOffLine = false;
        Otworz(QStringLiteral("frmSensElch"));
        WybierzWszystkie(7);
        p.usterka();
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
        dialog->OKButton_Click();
        // Exactly the question and one failure box; the assertion also guards the access to the
        // second entry below.
        ASSERT_EQ(komunikaty.komunikaty.size(), 2) << p.opis << ": " << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("TxtMsg_003")) << p.opis;
        const core::Komunikat& box = komunikaty.komunikaty[1];
        EXPECT_TRUE(box.tekst.startsWith(core::Tekst("TxtMsg_006"))) << p.opis;
        if (p.kanal >= 0) {
            EXPECT_TRUE(box.tekst.contains(QStringLiteral("(") + core::Tekst("TxtMsg_002") + QString::number(p.kanal) + QLatin1Char(')')))
                << p.opis << ": " << box.tekst.toStdString();
        }
        EXPECT_TRUE(box.tekst.contains(core::Tekst(QLatin1String(p.lacze)))) << p.opis << ": " << box.tekst.toStdString();
        EXPECT_EQ(box.ikona, core::Ikona::Krytyczna) << p.opis;
        EXPECT_EQ(box.tytul, core::Tekst("TxtMsg_004")) << p.opis;
        EXPECT_NE(dialog->result(), QDialog::Accepted) << p.opis;
    }
    port.otwieralny = true;
}

TEST_F(DialogCzasu, OdswiezeniePolOtwierajacegoPoNazwie)
{
    struct Przypadek {
        const char* opener;
        // Fields expected to take the new time, and fields that must keep their old text. Only a
        // sample is listed: for frmSensElch, 6 is refreshed and 7 is not.
        QStringList pola;
        QStringList nietkniete;
    } przypadki[] = {
        {"frmSensIR2ch", {"Text9(0)", "Text9(1)", "Text9(9)"}, {"Text9(2)"}},
        {"frmSensElch", {"txtUsred(0)", "txtUsred(6)"}, {"txtUsred(7)"}},
        {"frmSensMulti", {"txtUsred(0)", "txtUsred(9)"}, {}},
        {"frmSensIR2ch_vexlor", {}, {"Text9(0)", "txtUsred(0)"}},
        {"frmSensAna", {}, {"txtUsred(0)"}},
    };
    for (const auto& p : przypadki) {
        QWidget opener;
        opener.setObjectName(QLatin1String(p.opener));
        for (const QString& n : p.pola + p.nietkniete)
            core::NazwanePole(n, &opener)->setText(QStringLiteral("old"));
        // Gives every opener channel 0's field in both naming styles; the lookup avoids adding a
        // second child under a name already there.
        for (const char* n : {"Text9(0)", "txtUsred(0)"})
            if (!opener.findChild<QLineEdit*>(QLatin1String(n)))
                core::NazwanePole(QLatin1String(n), &opener)->setText(QStringLiteral("old"));
        opener.show();
        Otworz(QLatin1String(p.opener));
        // 17 fits even the lists of 30, so no opener is stopped by a missing choice.
        WybierzWszystkie(17);
        komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
        dialog->OKButton_Click();
        for (const QString& n : p.pola)
            EXPECT_EQ(core::TekstKontrolki(&opener, n), QStringLiteral("17")) << p.opener << " " << n.toStdString();
        for (const QString& n : p.nietkniete)
            EXPECT_EQ(core::TekstKontrolki(&opener, n), QStringLiteral("old")) << p.opener << " " << n.toStdString();
    }
}

} // namespace
} // namespace vx::test
