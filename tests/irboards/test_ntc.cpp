// NTC channel calibration of both IR generations, opened by Command19 from
// each IR window: the settings read, the live reading, Start/Stop and Esc,
// the calibrate, default and sensor-type frames, the newer form's Cancel
// path, a bad reference and the checks of what the board confirmed.

#include "dialogi_ir_fixture.h"
#include "../common/nieudany_zapis.h"

#include "irboards/ntccalib.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

using namespace vx;
using namespace vx::irboards;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;
using test::PoleDialogu;
using test::PrzyciskDialogu;
using test::Rozkaz;

namespace {

// Seven zero bytes. The calibrate and default sequences end with it before the settings are read
// again.
const QByteArray kPusty = Rozkaz({0, 0, 0, 0, 0, 0, 0});

// Order 17 takes the cell number low byte first: cell 402 becomes 146, 1.
QByteArray Odczyt(int komorka) { return Rozkaz({17, komorka & 0xFF, komorka >> 8, 0, 0, 0, 0}); }

QList<QByteArray> OdczytyNowszej()
{
    // Three cells for each channel: type, reference and signal. The second channel lies 16 cells
    // after the first. The newer form reads all six in this order on loading and after each
    // command, whichever channel the command was for.
    return {Odczyt(288), Odczyt(290), Odczyt(293), Odczyt(304), Odczyt(306), Odczyt(309)};
}

class KalibracjaNTC : public test::TestDialogowIR {
protected:
    // Module orders after the first one of code `kod` (its own included).
    QList<QByteArray> RozkazyOd(int kod) const
    {
        const QList<QByteArray> r = Rozkazy();
        for (int i = 0; i < r.size(); ++i)
            if (quint8(r[i][0]) == kod)
                return r.mid(i);
        return {};
    }
    // Runs `krok` on the form once it shows, stopped, with the frames of its
    // load and first reading cleared; then Esc closes it.
    template <typename T>
    void NaZatrzymanej(std::function<void(T*)> krok)
    {
        // The step is captured by value because it runs later, when the form shows.
        test::GdyPokazany<T>([this, krok](T* d) {
            d->reject(); // Esc while measuring stops it
            EXPECT_FALSE(d->Timer1()->isActive());
            // The busy flag has to fall together with the timer, or the rest of the program would
            // still take the analyzer as in use.
            EXPECT_FALSE(core::stan.gZajety);
            // Cleared only after the stop, so that no frame of the first reading is counted with
            // those of the step.
            analizator.wyczyscHistorie();
            komunikaty.komunikaty.clear();
            krok(d);
            // A step may have started measuring again, and then the first Esc only stops it; the
            // next one closes the form.
            if (d->Timer1()->isActive())
                d->reject();
            d->reject(); // and closes it once stopped
            EXPECT_FALSE(d->isVisible());
        });
    }
};

TEST(NTC, OdczytIWpisOdniesienia)
{
    // Two zero bytes mean no reading, not the lowest temperature.
    EXPECT_EQ(TekstTemperaturyNTC(0, 0), QStringLiteral("---"));
    // The raw value is low byte first with an offset of 32768, in hundredths of a degree: 0x890B
    // is 35083, less 32768 is 2315, so 23.15. The next line goes below zero: 0x7E00 is 32256,
    // which gives -512 and so -5.12.
    EXPECT_EQ(TekstTemperaturyNTC(0x0B, 0x89), core::TekstLiczbyRegionalny(23.15, 2));
    EXPECT_EQ(TekstTemperaturyNTC(0x00, 0x7E), core::TekstLiczbyRegionalny(-5.12, 2));
    // The resistance has no offset: 0x0ACC is 2764.
    EXPECT_EQ(TekstOporuNTC(0xCC, 0x0A), QStringLiteral("2764"));
    // The signal is three bytes, low first, with an offset of 0x800000: 0x883D60 less the offset
    // is 0x083D60, which is 540000.
    EXPECT_EQ(TekstSygnaluNTC(0x60, 0x3D, 0x88), QStringLiteral("540000"));
    // Halves go to the even neighbour, 2700.5 to 2700 and 2701.5 to 2702. The range is that of a
    // signed 16-bit number and is applied to the rounded value: 32767.5 becomes 32768 and is
    // refused.
    const std::pair<const char*, std::optional<int>> tabela[] = {
        {"2700.4", 2700}, {"2700.5", 2700},   {"2701.5", 2702},         {"32767", 32767},
        {"32767.5", std::nullopt}, {"-32768", -32768}, {"-32768.6", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt},     {"1e9", std::nullopt}};
    for (const auto& [tekst, wynik] : tabela)
        EXPECT_EQ(WpisOdniesieniaNTC(QLatin1String(tekst)), wynik) << tekst;
}

TEST_F(KalibracjaNTC, StarszaLadujeMierzyIKalibruje)
{
    OtworzOkno(false);
    // Sets what the simulated board answers for channel 9: 2315 is shown as 23.15 and the bytes CC
    // 0A as 2764.
    plyta->ustawWynik(9, 2315, QByteArray("\xCC\x0A", 2));
    test::GdyPokazany<frmSensIRNTCCalib>([&](frmSensIRNTCCalib* d) {
        // The silent settings read first, then measuring with one reading at once.
        const QList<QByteArray> r = Rozkazy();
        // Ticks of the timer may already have added readings, so only the first four frames are
        // compared.
        ASSERT_GE(r.size(), 4);
        EXPECT_EQ(r.mid(0, 4), (QList<QByteArray>{Odczyt(402), Odczyt(405), Rozkaz({1, 9, 0, 0, 0, 0, 0}),
                                                  Rozkaz({2, 9, 0, 0, 0, 0, 0})}));
        // The reference and the signal come from the two settings cells; the fields from Text3 on
        // show the live reading.
        EXPECT_EQ(PoleDialogu(d, "Text1")->text(), QStringLiteral("2700"));
        EXPECT_EQ(PoleDialogu(d, "Text2")->text(), QStringLiteral("540000"));
        EXPECT_EQ(PoleDialogu(d, "Text3")->text(), QStringLiteral("2764"));
        EXPECT_EQ(PoleDialogu(d, "Text4")->text(), QStringLiteral("412000"));
        EXPECT_EQ(PoleDialogu(d, "Text5")->text(), core::TekstLiczbyRegionalny(23.15, 2));
        EXPECT_TRUE(core::stan.gZajety);
        EXPECT_EQ(PrzyciskDialogu(d, "Command2")->text(), QStringLiteral("Stop"));
        // While measuring, calibration and closing are both locked, so Stop or Esc has to come
        // first.
        EXPECT_FALSE(PrzyciskDialogu(d, "OKButton")->isEnabled());
        EXPECT_FALSE(PrzyciskDialogu(d, "CancelButton")->isEnabled());
        // Esc stops measuring first.
        d->reject();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(PrzyciskDialogu(d, "Command2")->text(), QStringLiteral("Measurements"));
        EXPECT_TRUE(PrzyciskDialogu(d, "OKButton")->isEnabled());
        EXPECT_FALSE(PoleDialogu(d, "Text3")->isEnabled());
        // Cancel in the question sends nothing.
        analizator.wyczyscHistorie();
        // The fraction is there to show the rounding: the frame below carries 2700.
        PoleDialogu(d, "Text1")->setText(QStringLiteral("2700.4"));
        komunikaty.odpowiedzi = {Odpowiedz::Anuluj};
        d->OKButton_Click(0);
        EXPECT_TRUE(RamkiAnalizatora().isEmpty());
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, QStringLiteral("Are you sure?"));
        EXPECT_EQ(komunikaty.komunikaty.last().tytul, QStringLiteral("Calibration of SensIR NTC channel"));
        d->OKButton_Click(0);
        // Order 6 carries the channel and the reference plus 32768: 2700 gives 35468, bytes 140
        // and 138. Order 19 then writes zeros into cell 409 (153 + 256), and order 20 follows with
        // 80 for this form. After the empty order both settings are read again, so the form shows
        // what the board now holds.
        const QList<QByteArray> oczekiwane = {Rozkaz({6, 9, 140, 138, 0, 0, 0}), Rozkaz({19, 153, 1, 0, 0, 0, 0}),
                                              Rozkaz({20, 9, 0, 0, 0, 80, 0}),   kPusty,
                                              Odczyt(402),                         Odczyt(405)};
        EXPECT_EQ(Rozkazy(), oczekiwane);
        EXPECT_FALSE(d->Timer1()->isActive()); // the older form does not start measuring again
        d->reject();
        EXPECT_FALSE(d->isVisible());
    });
    KliknijWOknie("Command19");
    EXPECT_EQ(plyta->komorka(409), (sim::KomorkaEE{0, 0, 0, 0}));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(komunikaty.komunikaty.size(), 2); // the two questions, no failure
}

// The older form's texts are fixed but for its two headings, which come
// from the language files as the newer form's do.
TEST_F(KalibracjaNTC, StarszaBierzeNaglowkiZeSlownika)
{
    OtworzOkno(false);
    ASSERT_TRUE(core::WczytajJezyk(QStringLiteral("pl")));
    // If the Polish heading were the same as the English one, the checks below could not tell a
    // text from the language file from a fixed one.
    ASSERT_NE(core::Tekst("frmSIRCal_005"), QStringLiteral("Calibration settings"));
    // The checks sit in a step that runs only if the form shows. The flag makes the test fail when
    // it never does.
    bool pokazany = false;
    NaZatrzymanej<frmSensIRNTCCalib>([&](frmSensIRNTCCalib* d) {
        pokazany = true;
        const auto napis = [d](const char* nazwa) {
            const auto* l = d->findChild<QLabel*>(QLatin1String(nazwa));
            // A missing label gives a text that matches nothing, so the test fails on the
            // comparison instead of following a null pointer.
            return l ? l->text() : QStringLiteral("<none>");
        };
        EXPECT_EQ(napis("Label14"), core::Tekst("frmSIRCal_005"));
        EXPECT_EQ(napis("Label13"), core::Tekst("frmSIRCal_008"));
        // Still English with Polish loaded, since this text does not come from the language file.
        EXPECT_EQ(napis("Label1"), QStringLiteral("Reference value:"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("SensIR NTC channel calibration"));
    });
    KliknijWOknie("Command19");
    EXPECT_TRUE(pokazany);
}

TEST_F(KalibracjaNTC, ZlaWartoscOdniesieniaNicNieWysyla)
{
    OtworzOkno(true);
    NaZatrzymanej<frmSensIRNTCCalib_vx2>([&](frmSensIRNTCCalib_vx2* d) {
        // No number at all, or a number out of the 16-bit range: 32767.6 rounds to 32768, and
        // -40000 lies below -32768.
        for (const char* tekst : {"", "abc", "32767.6", "-40000"}) {
            PoleDialogu(d, "Text1(2)")->setText(QLatin1String(tekst));
            d->OKButton_Click(2);
            EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("frmSIRCal_013")) << tekst;
        }
        // Checked after all four tries. Not even the empty order goes out, unlike Cancel in the
        // question, which still sends it in this form.
        EXPECT_TRUE(RamkiAnalizatora().isEmpty());
        EXPECT_FALSE(d->Timer1()->isActive());
    });
    KliknijWOknie("Command19");
}

TEST_F(KalibracjaNTC, NowszaLadujeIKalibrujeZRestartemPomiaru)
{
    OtworzOkno(true);
    test::GdyPokazany<frmSensIRNTCCalib_vx2>([&](frmSensIRNTCCalib_vx2* d) {
        const QList<QByteArray> r = Rozkazy();
        ASSERT_GE(r.size(), 6);
        EXPECT_EQ(r.mid(0, 6), OdczytyNowszej());
        // Command3 counts the channels from 0, while the fields and OKButton count them from 1.
        // Command3(1) and Text1(2) are thus the same channel.
        EXPECT_EQ(PrzyciskDialogu(d, "Command3(0)")->text(), QStringLiteral("NTC640"));
        EXPECT_EQ(PrzyciskDialogu(d, "Command3(1)")->text(), QStringLiteral("PT1000"));
        EXPECT_EQ(PoleDialogu(d, "Text1(2)")->text(), QStringLiteral("1000"));
        EXPECT_EQ(PoleDialogu(d, "Text2(2)")->text(), QStringLiteral("385000"));
        EXPECT_EQ(PoleDialogu(d, "Text3(1)")->text(), QStringLiteral("2858"));
        EXPECT_EQ(PoleDialogu(d, "Text3(2)")->text(), QStringLiteral("1093"));
        EXPECT_EQ(PoleDialogu(d, "Text5(2)")->text(), core::TekstLiczbyRegionalny(24.0, 2));
        EXPECT_EQ(PrzyciskDialogu(d, "Command2")->text(), core::Tekst("Txt_Stop"));
        EXPECT_EQ(PrzyciskDialogu(d, "OKButton(1)")->text(), core::Tekst("Txt_Calibrate") + QStringLiteral(" NTC1"));
        // One button starts and stops measuring. The form must be stopped before the history is
        // cleared, or readings would mix with the frames of the calibration.
        d->Command2_Click();
        EXPECT_EQ(PrzyciskDialogu(d, "Command2")->text(), core::Tekst("Txt_Read"));
        analizator.wyczyscHistorie();
        PoleDialogu(d, "Text1(2)")->setText(QStringLiteral("1100"));
        d->OKButton_Click(2);
        // 1100 + 32768 = 34 bytes 0x4C, 0x84; zero cell 313; order 20 without 80.
        QList<QByteArray> oczekiwane = {Rozkaz({6, 3, 0x4C, 0x84, 0, 0, 0}), Rozkaz({19, 57, 1, 0, 0, 0, 0}),
                                        Rozkaz({20, 3, 0, 0, 0, 0, 0}), kPusty};
        // Both channels are read again, though only the second was calibrated.
        oczekiwane += OdczytyNowszej();
        // Measuring starts again after the calibration and adds its own frames, so only the
        // beginning of the list is compared.
        EXPECT_EQ(Rozkazy().mid(0, oczekiwane.size()), oczekiwane);
        // The board keeps the reference and the signal it measured.
        EXPECT_EQ(PoleDialogu(d, "Text1(2)")->text(), QStringLiteral("1100"));
        EXPECT_EQ(PoleDialogu(d, "Text2(2)")->text(), QStringLiteral("25000"));
        EXPECT_TRUE(d->Timer1()->isActive());
        EXPECT_TRUE(core::stan.gZajety);
        // Cancel still sends the empty order, reads the settings and measures.
        d->Command2_Click();
        analizator.wyczyscHistorie();
        komunikaty.odpowiedzi = {Odpowiedz::Anuluj};
        d->OKButton_Click(1);
        // Seven frames: the empty order and six reads. None of the orders 6, 19 and 20 may be
        // among them, since the question was not confirmed.
        EXPECT_EQ(Rozkazy().mid(0, 7), QList<QByteArray>{kPusty} + OdczytyNowszej());
        EXPECT_TRUE(d->Timer1()->isActive());
        EXPECT_EQ(komunikaty.komunikaty.last().tekst, core::Tekst("frmSIRCal_001"));
        EXPECT_EQ(komunikaty.komunikaty.last().tytul, core::Tekst("frmSIRCal_002"));
        // Measuring is on again after the cancelled question, so Esc stops it first and only then
        // does Cancel close the form.
        d->reject();
        d->CancelButton_Click();
        EXPECT_FALSE(d->isVisible());
    });
    KliknijWOknie("Command19");
    EXPECT_EQ(plytaNowsza->komorka(313), (sim::KomorkaEE{0, 0, 0, 0}));
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(KalibracjaNTC, NowszaDomyslneITypCzujnika)
{
    OtworzOkno(true);
    // A reference that differs from the default, so that the values checked at the end can only
    // come from the write.
    plytaNowsza->ustawKomorke(290, sim::KomorkaEE{1, 2, 3, 4});
    plytaNowsza->ustawKomorke(304, sim::KomorkaEE{0xFF, 255, 0xFF, 0xFF});
    NaZatrzymanej<frmSensIRNTCCalib_vx2>([&](frmSensIRNTCCalib_vx2* d) {
        EXPECT_EQ(PrzyciskDialogu(d, "Command3(1)")->text(), QStringLiteral("NTC640")); // 255 reads as NTC640
        d->Command1_Click(1);
        // Order 19 fills cells 290 (34 + 256) and 293 (37 + 256) with the defaults in their stored
        // form: 140, 138 is 2700 and 96, 61, 136 is 540000. Order 20 names channel 2 of the board,
        // which is index 1 in the form.
        QList<QByteArray> oczekiwane = {Rozkaz({19, 34, 1, 140, 138, 0, 0}), Rozkaz({19, 37, 1, 96, 61, 136, 0}),
                                        Rozkaz({20, 2, 0, 0, 0, 80, 0}), kPusty};
        oczekiwane += OdczytyNowszej();
        // The whole list is compared, not its beginning, because measuring is stopped and this
        // command does not start it.
        EXPECT_EQ(Rozkazy(), oczekiwane);
        EXPECT_EQ(PoleDialogu(d, "Text1(1)")->text(), QStringLiteral("2700"));
        EXPECT_FALSE(d->Timer1()->isActive()); // measuring is not touched
        EXPECT_EQ(komunikaty.komunikaty.last().tytul, core::Tekst("frmSIRCal_003"));
        // Cancel: the empty order and the settings only.
        analizator.wyczyscHistorie();
        komunikaty.odpowiedzi = {Odpowiedz::Anuluj};
        d->Command1_Click(2);
        EXPECT_EQ(Rozkazy(), QList<QByteArray>{kPusty} + OdczytyNowszej());
        // The type: 255 -> 0 (still NTC640) -> 1 (PT1000), no empty order.
        analizator.wyczyscHistorie();
        d->Command3_Click(1);
        // Order 16 writes the value 0 into byte 1 of cell 304 (48 + 256). The other bytes of the
        // cell are not sent.
        EXPECT_EQ(Rozkazy(), QList<QByteArray>{Rozkaz({16, 48, 1, 1, 0, 0, 0})} + OdczytyNowszej());
        EXPECT_EQ(PrzyciskDialogu(d, "Command3(1)")->text(), QStringLiteral("NTC640"));
        // The type changes from what was read back, so a second click is needed to get from 0 to
        // 1.
        d->Command3_Click(1);
        EXPECT_EQ(PrzyciskDialogu(d, "Command3(1)")->text(), QStringLiteral("PT1000"));
        EXPECT_EQ(d->Nastawy(2).TypNTC, 1);
        EXPECT_EQ(komunikaty.komunikaty.size(), 2); // two questions, no failure
    });
    KliknijWOknie("Command19");
    EXPECT_EQ(plytaNowsza->komorka(290), (sim::KomorkaEE{140, 138, 0, 0}));
    EXPECT_EQ(plytaNowsza->komorka(293), (sim::KomorkaEE{96, 61, 136, 0}));
    EXPECT_EQ(plytaNowsza->komorka(304)[1], 1);
}

TEST_F(KalibracjaNTC, NiepotwierdzoneKomorkiNazwaneWKomunikacie)
{
    OtworzOkno(true);
    NaZatrzymanej<frmSensIRNTCCalib_vx2>([&](frmSensIRNTCCalib_vx2* d) {
        // Each row pairs a command with a fault in a cell that this command writes, and the
        // message has to name that cell. The kinds of fault differ: a write not taken, a wrong
        // echo and a spoiled value.
        struct {
            std::function<void()> akcja;
            Usterka usterka;
            int komorka;
        } tabela[] = {
            {[d] { d->OKButton_Click(1); }, Usterka{RodzajUsterki::ZapisNieprzyjety, 297}, 297},
            {[d] { d->Command1_Click(2); }, Usterka{RodzajUsterki::ZleEcho, 309}, 309},
            {[d] { d->Command1_Click(1); }, Usterka{RodzajUsterki::ZapisZepsuty, 290}, 290},
            {[d] { d->Command3_Click(0); }, Usterka{RodzajUsterki::ZapisNieprzyjety, 288}, 288},
        };
        for (auto& p : tabela) {
            plytaNowsza->usterki = {p.usterka};
            komunikaty.komunikaty.clear();
            p.akcja();
            // The fault is removed before measuring is stopped, so that it touches the command
            // alone.
            plytaNowsza->usterki.clear();
            // The calibration starts measuring again even when it fails, and the next row needs a
            // stopped form. The defaults and the sensor type leave it stopped.
            if (d->Timer1()->isActive())
                d->Command2_Click();
            ASSERT_FALSE(komunikaty.komunikaty.isEmpty()) << p.komorka;
            const core::Komunikat& k = komunikaty.komunikaty.last();
            EXPECT_EQ(k.ikona, core::Ikona::Krytyczna) << p.komorka;
            EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtIRC_002") + QLatin1Char(' ') + QString::number(p.komorka)))
                << k.tekst.toStdString();
        }
    });
    KliknijWOknie("Command19");
}

// The analyzer gone during a command: no box of the transport's own, one box
// naming what was not confirmed and what went wrong on the link.
TEST_F(KalibracjaNTC, AnalizatorZnikaJedenKomunikat)
{
    OtworzOkno(true);
    NaZatrzymanej<frmSensIRNTCCalib_vx2>([&](frmSensIRNTCCalib_vx2* d) {
        struct {
            const char* opis;
            std::function<void()> akcja;
            int odpowiedzi; // the question before it, or none
        } tabela[] = {
            {"calibrate", [d] { d->OKButton_Click(1); }, 1},
            {"defaults", [d] { d->Command1_Click(2); }, 1},
            {"sensor type", [d] { d->Command3_Click(0); }, 0},
        };
        for (auto& p : tabela) {
            plytaNowsza->usterki = {Usterka{RodzajUsterki::Cisza}};
            // Each round begins with the link marked as on line, whatever the silent round before
            // it has left there.
            link::stan.gOffLine = false;
            komunikaty.komunikaty.clear();
            p.akcja();
            if (d->Timer1()->isActive())
                d->Command2_Click();
            plytaNowsza->usterki.clear();
            // The sensor type asks nothing, so it has the failure box alone; the other two have
            // their question before it.
            ASSERT_EQ(komunikaty.komunikaty.size(), p.odpowiedzi + 1)
                << p.opis << ": " << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
            const core::Komunikat& k = komunikaty.komunikaty.last();
            EXPECT_EQ(k.ikona, core::Ikona::Krytyczna) << p.opis;
            EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtLink_002"))) << p.opis << ": " << k.tekst.toStdString();
            // Either wording will do here, the one that names a cell or the more general one. The
            // check is that the box says what was not confirmed as well as why.
            EXPECT_TRUE(k.tekst.contains(core::Tekst("TxtIRC_002")) || k.tekst.contains(core::Tekst("frmSIRCal_012")))
                << p.opis << ": " << k.tekst.toStdString();
        }
    });
    KliknijWOknie("Command19");
}

// A calibration that fails keeps the typed reference and the shown signal,
// with no filler and one box after the question.
void TabelaNieudanejKalibracji(QDialog* d, const char* pole, int indeks, link::PortTestowy& port,
                               sim::Analizator& analizator, sim::Modul* plyta, int komorka,
                               test::RejestratorKomunikatow& komunikaty)
{
    // Kept as a QString of its own, which the callbacks below copy, as they run from within
    // SprawdzNieudaneZapisy.
    const QString nazwa = QLatin1String(pole);
    // The description of the form that the shared failure check works with. The text typed depends
    // on n (1234 + n), so a reference kept from one round can be told from another. The button's
    // name is made from the field's: "Text1(2)" gives "OKButton(2)" and "Text1" gives "OKButton".
    const test::OknoZapisu o{
        QLatin1String(d->metaObject()->className()), [d] { return static_cast<QWidget*>(d); },
        [d, nazwa](int n) { PoleDialogu(d, nazwa)->setText(QString::number(1234 + n)); },
        [d, indeks] {
            // Both forms derive from OknoKalibracjiNTC, so one table serves the older and the
            // newer one.
            auto* f = static_cast<OknoKalibracjiNTC*>(d);
            // A calibration in the round before may have left measuring on, and then the calibrate
            // button is off.
            if (f->Timer1()->isActive())
                f->Command2_Click();
            // Measuring that starts again after it ticks within the wait.
            f->Timer1()->setInterval(20);
            f->OKButton_Click(indeks);
            // A reading may still be in progress when the click returns. The fields are compared
            // only after it has ended.
            ASSERT_TRUE(test::Czekaj([f] { return !f->pracuje(); }));
        },
        [d, nazwa] { return PrzyciskDialogu(d, QString(nazwa).replace(QStringLiteral("Text1"), QStringLiteral("OKButton"))); },
        1,
        // The calibrate button is off while measuring, as it is after any calibration.
        [d] {
            auto* f = static_cast<OknoKalibracjiNTC*>(d);
            if (f->Timer1()->isActive())
                f->Command2_Click();
        }};
    // The faults aim at the cell that the calibration zeroes, so the order with the reference has
    // already gone out when the write fails.
    test::SprawdzNieudaneZapisy(o, test::AwarieZapisu(port, analizator, plyta, komorka), komunikaty);
}

TEST_F(KalibracjaNTC, StarszaNieudanaKalibracjaZostawiaWpisanePola)
{
    OtworzOkno(false);
    bool sprawdzony = false;
    NaZatrzymanej<frmSensIRNTCCalib>([&](frmSensIRNTCCalib* d) {
        // Index 0 because the older form has a single channel; 409 is the cell its calibration
        // zeroes.
        TabelaNieudanejKalibracji(d, "Text1", 0, port, analizator, Plyta(), 409, komunikaty);
        sprawdzony = true;
    });
    KliknijWOknie("Command19");
    EXPECT_TRUE(sprawdzony);
}

TEST_F(KalibracjaNTC, NowszaNieudanaKalibracjaZostawiaWpisanePola)
{
    OtworzOkno(true);
    bool sprawdzony = false;
    NaZatrzymanej<frmSensIRNTCCalib_vx2>([&](frmSensIRNTCCalib_vx2* d) {
        // Channel 2 in the field name, in the index and in the cell: 313 is the one zeroed for it.
        TabelaNieudanejKalibracji(d, "Text1(2)", 2, port, analizator, Plyta(), 313, komunikaty);
        sprawdzony = true;
    });
    KliknijWOknie("Command19");
    EXPECT_TRUE(sprawdzony);
}

TEST_F(KalibracjaNTC, TikWTrakcieOdczytuNieZaczynaDrugiego)
{
    OtworzOkno(false);
    // Every reply comes late; the form's tick is shorter than the wait.
    test::GdyPokazany<frmSensIRNTCCalib>([&](frmSensIRNTCCalib* d) {
        // The first reading ran with normal replies. It is stopped here so that measuring can
        // start again with the fault and the short tick in place.
        d->reject();
        plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, -1, 3, 7}};
        d->Timer1()->setInterval(2);
        d->Command2_Click();
        analizator.wyczyscHistorie();
        QElapsedTimer t;
        t.start();
        // Within 80 ms a tick of 2 ms falls due many times while replies are still awaited, which
        // gives a second reading plenty of chances to start inside the first.
        while (t.elapsed() < 80)
            test::Pompuj(2);
        d->reject();
        // Stopping the timer does not end a reading already under way. The list is taken only when
        // that reading is over.
        while (d->pracuje())
            test::Pompuj(2);
        // Orders 1 and 2 alternate: no reading started inside another.
        const QList<QByteArray> r = Rozkazy();
        ASSERT_GE(r.size(), 2);
        // A reading is order 1 and then order 2. Had a tick started another in between, two orders
        // 1 would stand next to each other.
        for (int i = 0; i < r.size(); ++i)
            EXPECT_EQ(quint8(r[i][0]), i % 2 == 0 ? 1 : 2) << i;
        // The delay is taken away before the form closes, so it does not reach what the window
        // does afterwards.
        plyta->usterki.clear();
        d->reject();
    });
    KliknijWOknie("Command19");
}

} // namespace
