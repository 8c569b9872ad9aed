// frmPressAtm_vx2 against the simulated newer IR board: the read at opening
// with its falling-reading mark and message, the live values, the mode
// written by the mouse (not the keyboard) and read back, the one-point save
// with its read-back and range, the table save after the sort with its echo
// checks, the stop at a corrupted echo, the refusal of values the board
// cannot store, the decimal-point code left alone and the lock flag set by
// every way of closing.

#include "../irboards/okno_vexlor_fixture.h"
#include "../irboards/macierz_drog_ir.h"
#include "../ircal/okno_ir_fixture.h"
#include "../common/nieudany_zapis.h"

#include "compensation/pressurevx.h"
#include "compensation/ui/openers.h"
#include "compensation/ui/pressvxdialog.h"
#include "core/bytes.h"
#include "core/ui/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vx;
using namespace vx::compensation;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

QString R(double v, int d) { return core::TekstLiczbyRegionalny(v, d); }

sim::KomorkaEE O16(int v, quint8 b2, quint8 b3)
{
    const core::Bajty16 b = core::DoOffset16(v);
    return {b.lo, b.hi, b2, b3};
}

// The simulated board's table (tools/irprofile.cpp), readings x 100.
const int kOdczyty[5][5] = {{0, 228, 457, 915, 0},
                            {0, 239, 478, 957, 0},
                            {0, 250, 500, 1000, 0},
                            {0, 261, 497, 1043, 0},
                            {0, 0, 0, 0, 0}};

class CisnienieVx : public test::OknoVexlor {
protected:
    void SetUp() override
    {
        OknoVexlor::SetUp();
        RejestrujOknaKompensacji();
        Otworz(10);
        forma->Command7_Click(); // measuring stopped: the setting commands are on
        ASSERT_TRUE(test::Czekaj([&] { return !forma->pracuje(); }));
        komunikaty.komunikaty.clear();
        analizator.wyczyscHistorie();
    }
    void TearDown() override
    {
        dlg.reset();
        core::WyrejestrujWszystkieOkna();
        OknoVexlor::TearDown();
    }
    frmPressAtm_vx2* Dialog(int tikMs = 100000)
    {
        dlg = std::make_unique<frmPressAtm_vx2>();
        dlg->Timer1()->setInterval(tikMs);
        dlg->TikiPrzedZapisem = 2;
        dlg->Form_Load();
        return dlg.get();
    }
    template <typename T = QLineEdit>
    T* D(const QString& nazwa) const
    {
        auto* w = dlg->findChild<T*>(nazwa);
        EXPECT_NE(w, nullptr) << nazwa.toStdString();
        return w;
    }
    QLineEdit* Sygnal(int k) const { return D(QStringLiteral("txtSignal1(%1)").arg(k)); }
    QLineEdit* Cisnienie(int i) const { return D(QStringLiteral("txtPress(%1)").arg(i)); }
    // (code, cell) of the module orders from `od` on.
    QList<QPair<int, int>> Kody(qsizetype od = 0) const
    {
        QList<QPair<int, int>> r;
        for (const QByteArray& b : Rozkazy(od))
            r.append({quint8(b[0]), quint8(b[1]) + 256 * quint8(b[2])});
        return r;
    }
    static QList<QPair<int, int>> OdczytTabeli()
    {
        QList<QPair<int, int>> r{{17, 62}};
        for (int i = 0; i < 5; ++i) {
            r.append({17, 160 + i});
            r.append({17, 165 + i});
            for (int j = 0; j < 5; ++j)
                r.append({17, 170 + 5 * i + j});
        }
        r.append({17, 62}); // Text2 read again
        return r;
    }
    void CzekajNaOdczyt()
    {
        dlg->Timer1()->setInterval(2);
        dlg->Timer1()->start();
        ASSERT_TRUE(test::Czekaj([&] { return !D(QStringLiteral("Text1"))->text().isEmpty(); }));
        ASSERT_TRUE(test::Czekaj([&] { return !dlg->pracuje(); }));
        dlg->Timer1()->stop();
    }
    // A press and release of the left button over an option.
    void KliknijMysza(int opcja)
    {
        auto* o = D<QRadioButton>(QStringLiteral("Option1(%1)").arg(opcja));
        const QPointF p(5, 5);
        QMouseEvent wcisniecie(QEvent::MouseButtonPress, p, o->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
        QMouseEvent puszczenie(QEvent::MouseButtonRelease, p, o->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                               Qt::NoModifier);
        QApplication::sendEvent(o, &wcisniecie);
        QApplication::sendEvent(o, &puszczenie);
        test::Pompuj(5);
        ASSERT_TRUE(test::Czekaj([&] { return !dlg->pracuje(); }));
    }
    QColor KolorTekstu(QLineEdit* p) const { return p->palette().color(QPalette::Active, QPalette::Text); }

    std::unique_ptr<frmPressAtm_vx2> dlg;
};

} // namespace

TEST_F(CisnienieVx, OtwarcieCzytaTabeleOznaczaSpadekIPokazuje)
{
    const quint8 dp = ircal::stan.nastawy.gDP;
    ASSERT_EQ(dp, 2);
    Dialog();
    EXPECT_EQ(test::ZwinPowtorzenia(Kody()), OdczytTabeli());
    // The falling reading (row 3, column 2) in blue, once the message.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSIR2_034"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, QStringLiteral("Error:"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    EXPECT_EQ(KolorTekstu(Sygnal(17)), QColor(0, 0, 255));
    EXPECT_EQ(KolorTekstu(Sygnal(12)), QColor(0, 0, 0));
    // Cell 62: 0x55 / 0xAA is the first option, one point.
    EXPECT_TRUE(D<QRadioButton>(QStringLiteral("Option1(0)"))->isChecked());
    EXPECT_EQ(D<QRadioButton>(QStringLiteral("Option1(3)"))->text(), QStringLiteral("wielopunktowa (sensor)"));
    EXPECT_EQ(D(QStringLiteral("Text2"))->text(), R(1005.0, 1));
    EXPECT_EQ(D(QStringLiteral("txtRef(1)"))->text(), R(2.5, 2));
    EXPECT_EQ(Cisnienie(2)->text(), R(1000.0, 1));
    EXPECT_EQ(Sygnal(17)->text(), R(4.97, 2));
    EXPECT_FALSE(D<QCheckBox>(QStringLiteral("Check2(4)"))->isChecked());
    EXPECT_FALSE(D<QCheckBox>(QStringLiteral("cbRefGasOnOff(4)"))->isChecked());
    EXPECT_TRUE(D<QCheckBox>(QStringLiteral("cbRefGasOnOff(3)"))->isChecked());
    EXPECT_EQ(core::TekstKontrolki(dlg.get(), QStringLiteral("Label1(3)")), Pole("Label6"));
    EXPECT_EQ(dlg->windowTitle(), core::Tekst("frmSIR2_029"));
    EXPECT_EQ(D<QGroupBox>(QStringLiteral("Frame2"))->title(), QStringLiteral("Kompensacja ciśnienia"));
    // One-point mode: the table takes no input.
    EXPECT_FALSE(D<QGroupBox>(QStringLiteral("Frame9"))->isEnabled());
    EXPECT_TRUE(D<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
    EXPECT_FALSE(Sygnal(6)->isEnabled());

    // Live values: the result with two decimals and the pressure.
    analizator.wyczyscHistorie();
    CzekajNaOdczyt();
    EXPECT_EQ(D(QStringLiteral("Text10"))->text(), R(10.5, 2));
    EXPECT_EQ(D(QStringLiteral("Text1"))->text(), R(1001.4, 1));
    EXPECT_EQ(Rozkazy().value(0), QByteArray("\x02\x00\x00\x00\x00\x00\x00", 7));
    EXPECT_EQ(Rozkazy().value(1), QByteArray("\x11\x18\x00\x02\x00\x00\x00", 7));
    EXPECT_FALSE(core::stan.gZajety);
    dlg->cmdClose_Click();
    EXPECT_EQ(ircal::stan.nastawy.gDP, dp);
}

TEST_F(CisnienieVx, KodDziesieciokrotnyZostajeAWartosciBezMiejsc)
{
    ircal::stan.nastawy.gDP = 255;
    Dialog();
    EXPECT_EQ(D(QStringLiteral("txtRef(1)"))->text(), QStringLiteral("250"));
    EXPECT_EQ(Sygnal(17)->text(), QStringLiteral("497"));
    CzekajNaOdczyt();
    EXPECT_EQ(D(QStringLiteral("Text10"))->text(), QStringLiteral("1050"));
    dlg->cmdClose_Click();
    EXPECT_EQ(ircal::stan.nastawy.gDP, 255); // the board window keeps its code
}

TEST_F(CisnienieVx, TrybMyszaZapisIOdczytZwrotnyKlawiaturaNic)
{
    Dialog();
    const struct {
        int opcja;
        quint8 b2, b3;
        bool tabela;
    } tabela[] = {{2, 0x55, 0x5A, true}, {3, 0xFF, 0x5A, true}, {3, 0xFF, 0x5A, true},
                  {1, 0xFF, 0xAA, false}, {0, 0x55, 0xAA, false}};
    for (const auto& t : tabela) {
        const qsizetype od = RamkiAnalizatora().size();
        KliknijMysza(t.opcja);
        // Also the option already chosen: the same two bytes and order 0 again.
        const QList<QByteArray> r = Rozkazy(od);
        ASSERT_EQ(r.size(), 4) << t.opcja;
        EXPECT_EQ(r[0].left(5), QByteArray::fromRawData("\x10\x3E\x00\x02", 4) + char(t.b2)) << t.opcja;
        EXPECT_EQ(r[1].left(5), QByteArray::fromRawData("\x10\x3E\x00\x03", 4) + char(t.b3)) << t.opcja;
        EXPECT_EQ(quint8(r[2][0]), 0);
        EXPECT_EQ(r[3].left(4), QByteArray::fromRawData("\x11\x3E\x00\x00", 4));
        EXPECT_EQ(plyta->komorka(62), O16(10050, t.b2, t.b3)) << t.opcja;
        EXPECT_EQ(ircal::stan.nastawy.gKorekcjaCisnieniaWl, t.b2);
        EXPECT_EQ(D<QGroupBox>(QStringLiteral("Frame9"))->isEnabled(), t.tabela);
        EXPECT_EQ(D<QGroupBox>(QStringLiteral("Frame1"))->isEnabled(), !t.tabela);
        EXPECT_EQ(D<QWidget>(QStringLiteral("Command3"))->isEnabled(), t.tabela);
    }
    EXPECT_EQ(komunikaty.komunikaty.size(), 1); // only the check at opening
    EXPECT_TRUE(dlg->Timer1()->isActive());

    // An option chosen otherwise than by the mouse (keyboard, program) writes nothing.
    const qsizetype od = RamkiAnalizatora().size();
    D<QRadioButton>(QStringLiteral("Option1(2)"))->click();
    test::Pompuj(5);
    EXPECT_TRUE(Rozkazy(od).isEmpty());

    // A mode the board does not take is reported naming cell 62.
    plyta->usterki = {Usterka{RodzajUsterki::ZapisNieprzyjety, 62}};
    KliknijMysza(3);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.startsWith(core::Tekst("txtFlashEE_008")));
    EXPECT_TRUE(komunikaty.komunikaty[1].tekst.contains(core::Tekst("frmPAvx2_001") + QStringLiteral(" 62")));
    plyta->usterki.clear();
}

// The mode cell's write lost (the frame and its resend unheard, the
// read-back then showing the old mode): one box naming cell 62, with the
// link's trouble in it, never the transport's time-out box besides.
TEST_F(CisnienieVx, TrybBezOdpowiedziNaZapisJednoPudelko)
{
    Dialog();
    komunikaty.komunikaty.clear();
    Usterka zapis{RodzajUsterki::Cisza, 62};
    zapis.rozkaz = 16;
    zapis.ileRozkazow = 2;
    plyta->usterki = {zapis};
    KliknijMysza(plyta->komorka(62)[2] == 0x55 ? 3 : 2);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
    const QString tekst = komunikaty.komunikaty[0].tekst;
    EXPECT_TRUE(tekst.startsWith(core::Tekst("txtFlashEE_008"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("frmPAvx2_001") + QStringLiteral(" 62"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
    plyta->usterki.clear();
}

// The analyzer pulled right after a confirmed save (from its empty order
// on), of one point and of the table: one box, the save's own "saved", with
// the failed read of the table after it and the link's trouble in it.
TEST_F(CisnienieVx, AnalizatorWyciagnietyPoZapisieJednoPudelko)
{
    struct Wiersz {
        const char* opis;
        int opcja; // the mode chosen first
        std::function<void()> wpisz;
    };
    const Wiersz wiersze[] = {
        {"one point", 0, [this] { D(QStringLiteral("Text2"))->setText(R(1013.25, 2)); }},
        {"table", 2,
         [this] {
             const double cisnienia[5] = {900, 1000, 1100, 1200, 1300};
             for (int i = 0; i < 5; ++i)
                 Cisnienie(i)->setText(R(cisnienia[i], 1));
         }},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.opis);
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        link::stan.gOffLine = false;
        Dialog();
        KliknijMysza(w.opcja);
        w.wpisz();
        komunikaty.komunikaty.clear();
        // From the empty order that ends the save, nothing is heard.
        auto wyciagniety = std::make_shared<bool>(false);
        port.ustawResponderKawalkow([this, wyciagniety](const QByteArray& z, int predkosc) {
            QList<link::PortTestowy::Kawalek> kawalki;
            if (z.size() == 9 && quint8(z.at(0)) == 0x0A && quint8(z.at(2)) == 0)
                *wyciagniety = true;
            if (*wyciagniety)
                return kawalki;
            int czas = 1;
            for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(z, predkosc).kawalki) {
                czas += k.opoznienieMs;
                kawalki.append({czas, k.bajty});
            }
            return kawalki;
        });
        dlg->Command2_Click();
        ASSERT_TRUE(test::Czekaj([&] { return !dlg->pracuje(); }));
        EXPECT_TRUE(*wyciagniety);
        // The reading's ticks after it have had their chance to speak.
        dlg->Timer1()->setInterval(2);
        test::DoczekajTikow();
        EXPECT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
        const QString tekst = komunikaty.komunikaty.isEmpty() ? QString() : komunikaty.komunikaty[0].tekst;
        EXPECT_TRUE(tekst.startsWith(core::Tekst("frmSIR2_035"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(core::Tekst("frmPAvx2_003"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
        dlg->Timer1()->stop();
        dlg.reset();
    }
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    link::stan.gOffLine = false;
}

TEST_F(CisnienieVx, JedenPunktZapisOdczytZwrotnyIZakres)
{
    Dialog();
    komunikaty.komunikaty.clear();
    ircal::stan.nastawy.gCisnienieZablokowane = true;
    // Out of range, empty or not a number: nothing is sent.
    for (const QString& tekst : {R(499.94, 2), R(1200.06, 2), QString(), QStringLiteral("abc")}) {
        komunikaty.komunikaty.clear();
        D(QStringLiteral("Text2"))->setText(tekst);
        const qsizetype od = RamkiAnalizatora().size();
        dlg->Command2_Click();
        EXPECT_TRUE(Rozkazy(od).isEmpty()) << tekst.toStdString();
        const bool liczba = tekst.startsWith(QLatin1Char('1')) || tekst.startsWith(QLatin1Char('4'));
        ASSERT_EQ(komunikaty.komunikaty.size(), liczba ? 1 : 0);
        if (liczba) {
            EXPECT_EQ(komunikaty.komunikaty[0].tekst, TekstZakresuCisnienia());
        }
        EXPECT_TRUE(D<QWidget>(QStringLiteral("Command2"))->isEnabled());
        EXPECT_TRUE(dlg->Timer1()->isActive());
        // Nothing left that looks as if it were still saving.
        EXPECT_EQ(D<QLabel>(QStringLiteral("Label5"))->text(), QString()) << tekst.toStdString();
    }
    EXPECT_TRUE(ircal::stan.nastawy.gCisnienieZablokowane);

    D(QStringLiteral("Text2"))->setText(R(1013.25, 2)); // 10132.5 -> 10132, half to even
    const qsizetype od = RamkiAnalizatora().size();
    dlg->Command2_Click();
    QList<QPair<int, int>> oczekiwane{{18, 62}, {17, 62}, {0, 0}};
    oczekiwane.append(OdczytTabeli());
    EXPECT_EQ(test::ZwinPowtorzenia(Kody(od)), oczekiwane);
    EXPECT_EQ(Rozkazy(od)[0], QByteArray::fromRawData("\x12\x3E\x00\x00\x94\xA7\x00", 7));
    EXPECT_EQ(plyta->komorka(62), O16(10132, 0x55, 0xAA));
    EXPECT_EQ(ircal::stan.nastawy.gCisnienieAtm, 10132);
    EXPECT_FALSE(ircal::stan.nastawy.gCisnienieZablokowane);
    ASSERT_GE(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSIR2_035"));
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("frmSIR2_029"));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Informacja);
    EXPECT_EQ(D(QStringLiteral("Text2"))->text(), R(1013.2, 1));
    EXPECT_EQ(D<QLabel>(QStringLiteral("Label5"))->text(), core::Tekst("frmSIR2_037"));
}

TEST_F(CisnienieVx, JedenPunktInnyOdczytBezSukcesuIBrakOdczytuBezZmiany)
{
    Dialog();
    komunikaty.komunikaty.clear();
    // The board takes 1000.0 as 1000.1 (bit 0 of the first byte flipped).
    plyta->usterki = {Usterka{RodzajUsterki::ZapisZepsuty, 62}};
    D(QStringLiteral("Text2"))->setText(R(1000.0, 1));
    dlg->Command2_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, TekstBleduKomorkiCisnienia(62, QStringLiteral("Text2")));
    EXPECT_EQ(ircal::stan.nastawy.gCisnienieAtm, 10001); // what the board holds
    // The box keeps the value typed, to be saved again.
    EXPECT_EQ(D(QStringLiteral("Text2"))->text(), R(1000.0, 1));
    // A read-back that never comes leaves the value alone.
    plyta->usterki = {Usterka{RodzajUsterki::Cisza, 62, -1, 3, 0, 17}};
    komunikaty.komunikaty.clear();
    D(QStringLiteral("Text2"))->setText(R(990.0, 1));
    dlg->Command2_Click();
    // One box: the cell not confirmed, with the read-back's time-out.
    ASSERT_EQ(komunikaty.komunikaty.size(), 1) << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.startsWith(TekstBleduKomorkiCisnienia(62, QStringLiteral("Text2"))));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(core::Tekst("TxtLink_002")))
        << komunikaty.komunikaty[0].tekst.toStdString();
    EXPECT_EQ(D(QStringLiteral("Text2"))->text(), R(990.0, 1));
    EXPECT_EQ(ircal::stan.nastawy.gCisnienieAtm, 10001);
    plyta->usterki.clear();
}

TEST_F(CisnienieVx, TabelaPoSortowaniuZapisujeKomorkiWKolejnosci)
{
    Dialog();
    KliknijMysza(2);
    komunikaty.komunikaty.clear();
    const double cisnienia[5] = {1100, 900, 1000, 1200, 1300};
    for (int i = 0; i < 5; ++i)
        Cisnienie(i)->setText(R(cisnienia[i], 1));
    const qsizetype od = RamkiAnalizatora().size();
    dlg->Command2_Click();
    // Rows by pressure: 900 (row 1), 1000 (row 2), 1100 (row 0), 1200, 1300.
    // Columns by reference 0, 2.50, 5.00, 10.00, 0 (unused, strictly
    // smaller than none but 2.50): 0, 4, 1, 2, 3.
    const int wiersze[5] = {1, 2, 0, 3, 4};
    const int kolumny[5] = {0, 4, 1, 2, 3};
    const int wzorce[5] = {0, 250, 500, 1000, 0};
    QList<QPair<int, int>> oczekiwane;
    for (int k = 0; k < 5; ++k) {
        oczekiwane.append({19, 160 + k});
        oczekiwane.append({19, 165 + k});
        for (int j = 0; j < 5; ++j)
            oczekiwane.append({19, 170 + 5 * k + j});
    }
    // The writes, the read-back of the cells an echo cannot prove (those
    // alike an earlier one), the empty order and the table read again.
    const auto kody = Kody(od);
    const qsizetype zapisy = oczekiwane.size();
    ASSERT_GE(kody.size(), zapisy);
    EXPECT_EQ(kody.mid(0, zapisy), oczekiwane);
    const qsizetype zerowy = kody.indexOf(qMakePair(0, 0));
    ASSERT_GE(zerowy, zapisy);
    for (qsizetype i = zapisy; i < zerowy; ++i) {
        EXPECT_EQ(kody[i].first, 17);
        EXPECT_TRUE(oczekiwane.contains(qMakePair(19, kody[i].second))) << kody[i].second;
    }
    EXPECT_EQ(test::ZwinPowtorzenia(kody.mid(zerowy + 1)), OdczytTabeli());
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(plyta->komorka(160 + k), O16(wzorce[kolumny[k]], 0, kolumny[k] == 4 ? 255 : 0)) << k;
        EXPECT_EQ(plyta->komorka(165 + k), O16(int(cisnienia[wiersze[k]] * 10), 0, wiersze[k] == 4 ? 255 : 0)) << k;
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(plyta->komorka(170 + 5 * k + j), O16(kOdczyty[wiersze[k]][kolumny[j]], 0, 0)) << k << j;
    }
    ASSERT_GE(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSIR2_035"));
    // Read again: row 2 now holds the former row 0, whose 2.28 falls below
    // the 2.50 of row 1, so the check speaks again.
    EXPECT_EQ(Cisnienie(0)->text(), R(900.0, 1));
    EXPECT_EQ(Sygnal(5 * 2 + 2)->text(), R(2.28, 2));
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty[1].tekst, core::Tekst("frmSIR2_034"));
    EXPECT_EQ(KolorTekstu(Sygnal(12)), QColor(0, 0, 255));
    EXPECT_TRUE(D<QWidget>(QStringLiteral("Command2"))->isEnabled());
    EXPECT_TRUE(D<QWidget>(QStringLiteral("cmdClose"))->isEnabled());
}

TEST_F(CisnienieVx, ZleEchoZatrzymujeZapisBezRozkazu0IOdczytu)
{
    Dialog();
    KliknijMysza(2);
    komunikaty.komunikaty.clear();
    plyta->usterki = {Usterka{RodzajUsterki::ZleEcho, 172}};
    const sim::KomorkaEE przed173 = plyta->komorka(173);
    const qsizetype od = RamkiAnalizatora().size();
    dlg->Command2_Click();
    const QList<QPair<int, int>> zapisy{{19, 160}, {19, 165}, {19, 170}, {19, 171}, {19, 172}};
    const auto kody = Kody(od);
    EXPECT_EQ(kody.mid(0, 5), zapisy);
    // The cell not confirmed is read back; no empty order follows, and
    // nothing is read into the boxes, which keep what was typed.
    EXPECT_TRUE(kody.contains(qMakePair(17, 172)));
    EXPECT_FALSE(kody.contains(qMakePair(0, 0)));
    EXPECT_FALSE(kody.contains(qMakePair(17, 62)));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(
        komunikaty.komunikaty[0].tekst.startsWith(TekstBleduKomorkiCisnienia(172, QStringLiteral("txtSignal1(1)"))));
    EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna);
    EXPECT_EQ(plyta->komorka(173), przed173);
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(dlg->Timer1()->isActive());
    plyta->usterki.clear();
}

TEST_F(CisnienieVx, WartosciNiedoZapisaniaOdrzuconePrzedPierwszymZapisem)
{
    const struct {
        const char* pole;
        QString tekst;
    } tabela[] = {{"txtSignal1(7)", QStringLiteral("abc")},
                  {"txtPress(4)", R(3276.8, 1)},
                  {"txtRef(2)", R(327.68, 2)}};
    for (const auto& t : tabela) {
        Dialog();
        KliknijMysza(3);
        komunikaty.komunikaty.clear();
        Cisnienie(0)->setText(R(1150.0, 1)); // would move on a sort
        D(QLatin1String(t.pole))->setText(t.tekst);
        const qsizetype od = RamkiAnalizatora().size();
        dlg->Command2_Click();
        EXPECT_TRUE(Rozkazy(od).isEmpty()) << t.pole;
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << t.pole;
        EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmPAvx2_002") + QLatin1Char(' ') + QLatin1String(t.pole));
        EXPECT_EQ(Cisnienie(0)->text(), R(1150.0, 1)); // nothing moved
    }
}

TEST_F(CisnienieVx, ZamkniecieKazdaDrogaUstawiaBlokade)
{
    const struct {
        int opcja;
        bool przyciskiem;
        bool blokada;
    } tabela[] = {{2, false, true}, {0, false, false}, {3, true, true}, {1, true, false}};
    for (const auto& t : tabela) {
        Dialog();
        KliknijMysza(t.opcja);
        ircal::stan.nastawy.gCisnienieZablokowane = !t.blokada;
        if (t.przyciskiem)
            dlg->cmdClose_Click();
        else
            dlg->close(); // the title bar
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(ircal::stan.nastawy.gCisnienieZablokowane, t.blokada) << t.opcja;
        EXPECT_FALSE(dlg->Timer1()->isActive());
    }
}

TEST_F(CisnienieVx, Command28OtwieraIPotemTekst25)
{
    bool pokazany = false;
    test::GdyPokazany<frmPressAtm_vx2>([&](frmPressAtm_vx2* d) {
        pokazany = true;
        EXPECT_EQ(core::TekstKontrolki(d, QStringLiteral("Text2")), R(1005.0, 1));
        auto* o = d->findChild<QRadioButton*>(QStringLiteral("Option1(3)"));
        o->setChecked(true);
        d->Option1_MouseUp(3);
        d->close();
    });
    static_cast<QAbstractButton*>(Kontrolka("Command28"))->click();
    EXPECT_TRUE(pokazany);
    EXPECT_EQ(Pole("Text25"), QStringLiteral("Lock"));
    EXPECT_EQ(plyta->komorka(62), O16(10050, 0xFF, 0x5A));
}

TEST_F(CisnienieVx, TikWTrakcieOdczytuNieZaczynaDrugiego)
{
    Dialog();
    CzekajNaOdczyt();
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, -1, 3, 7}};
    analizator.wyczyscHistorie();
    dlg->Timer1()->start(); // the display is kept only while the timer runs
    dlg->Timer1()->setInterval(100000);
    bool wTrakcie = false;
    QTimer::singleShot(1, dlg.get(), [&] {
        wTrakcie = dlg->pracuje();
        dlg->Timer1_Timer();
    });
    dlg->Timer1_Timer();
    EXPECT_TRUE(wTrakcie);
    // The word read twice: an answer held until the next frame comes only in
    // front of another.
    EXPECT_EQ(Kody(), (QList<QPair<int, int>>{{2, 0}, {17, 24}, {17, 24}}));
    EXPECT_FALSE(core::stan.gZajety);
    plyta->usterki.clear();
}

TEST_F(CisnienieVx, ZapisWTrakcieOdczytuCzekaNaJegoKoniecIGoPorzuca)
{
    Dialog();
    D(QStringLiteral("Text1"))->setText(QStringLiteral("x"));
    D(QStringLiteral("Text10"))->setText(QStringLiteral("y"));
    D(QStringLiteral("Text2"))->setText(R(1010.0, 1));
    plyta->usterki = {Usterka{RodzajUsterki::Opoznienie, -1, 1, 3, 7}};
    komunikaty.komunikaty.clear();
    dlg->Timer1()->start();
    QTimer::singleShot(1, dlg.get(), [&] { dlg->Command2_Click(); });
    dlg->Timer1_Timer();
    // The reading's display was dropped; the save ran after it.
    EXPECT_EQ(D(QStringLiteral("Text10"))->text(), QStringLiteral("y"));
    ASSERT_TRUE(test::Czekaj([&] { return !komunikaty.komunikaty.isEmpty() && !dlg->pracuje(); }));
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, core::Tekst("frmSIR2_035"));
    EXPECT_EQ(plyta->komorka(62), O16(10100, 0x55, 0xAA));
    plyta->usterki.clear();
}

TEST_F(CisnienieVx, FokusWOknieKolorujeIChwytKopiujeDoZapamietanego)
{
    core::stan.gTrybFabryczny = true;
    Dialog();
    KliknijMysza(2);
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(test::Czekaj([&] { return QApplication::activeWindow() == dlg.get(); }));
    // Factory mode: every reading box takes input, also in the unused row 4.
    EXPECT_TRUE(Sygnal(22)->isEnabled());
    EXPECT_FALSE(Cisnienie(4)->isEnabled());
    D(QStringLiteral("Text10"))->setText(QStringLiteral("7.77"));
    D(QStringLiteral("Text1"))->setText(QStringLiteral("999.9"));
    Cisnienie(2)->setFocus();
    test::Pompuj(5);
    EXPECT_EQ(KolorTekstu(Cisnienie(2)), QColor(255, 0, 0));
    EXPECT_EQ(Cisnienie(2)->selectedText(), Cisnienie(2)->text());
    Cisnienie(2)->setText(QStringLiteral("abc"));
    Sygnal(17)->setFocus(); // the blue box
    test::Pompuj(5);
    EXPECT_EQ(Cisnienie(2)->text(), R(1000.0, 1)); // restored on leaving
    EXPECT_EQ(KolorTekstu(Cisnienie(2)), QColor(0, 0, 0));
    EXPECT_EQ(KolorTekstu(Sygnal(17)), QColor(255, 0, 0));
    D(QStringLiteral("txtRef(1)"))->setFocus();
    test::Pompuj(5);
    D<QPushButton>(QStringLiteral("Command3"))->click();
    EXPECT_EQ(Sygnal(17)->text(), QStringLiteral("7.77"));
    EXPECT_EQ(Cisnienie(2)->text(), R(1000.0, 1));
    // Unticking row 1 in factory mode leaves its readings enabled.
    D<QCheckBox>(QStringLiteral("Check2(1)"))->click();
    EXPECT_FALSE(Cisnienie(1)->isEnabled());
    EXPECT_TRUE(Sygnal(6)->isEnabled());
    dlg->cmdClose_Click();
}

// --- the three write roads against every fault ----------------------------------

namespace {

class ZapisyCisnieniaVxZUsterkami : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        UzyjTikow(5, 1);
    }
    void Macierz(bool bezposrednio)
    {
        PolaTabeliCisnienia pola;
        for (int i = 0; i < 5; ++i) {
            pola.txtPress[std::size_t(i)] = R(1100 - 50 * i, 1);
            pola.txtRef[std::size_t(i)] = R(2.5 * i, 2);
            pola.Check2[std::size_t(i)] = i != 2;
            pola.cbRefGasOnOff[std::size_t(i)] = true;
            for (int j = 0; j < 5; ++j)
                pola.txtSignal1[std::size_t(5 * i + j)] = R(1.5 * i + j, 2);
        }
        const auto plan = PlanZapisuTabeli(pola, SortujTabeleCisnienia(pola), 2);
        const std::vector<test::DrogaZapisuIR> drogi = {
            {"mode", 62, {},
             [](const sim::Modul& m) { return m.komorka(62)[2] == 0xFF && m.komorka(62)[3] == 0x5A; },
             [] { return ZapiszTrybCisnienia(3); }},
            {"one point", 62, {}, [](const sim::Modul& m) { return m.komorka(62) == O16(9876, 0x55, 0xAA); },
             [] {
                 const ZapisCisnienia z = ZapiszCisnienieJednopunktowe(9876);
                 EXPECT_TRUE(!z.zweryfikowany || z.odczytane == 9876);
                 return z.zweryfikowany;
             }},
            {"table", 177, {},
             [plan](const sim::Modul& m) {
                 for (const auto& z : plan)
                     if (m.komorka(z.komorka) != z.bajty)
                         return false;
                 return true;
             },
             [plan] { return !ZapiszTabeleCisnienia(plan).blad.has_value(); }},
        };
        EXPECT_GT(test::MacierzDrogIR(analizator, sim::NowszyModulIR(), drogi, bezposrednio, 20, 35, 8, 14,
                                      [this](int slot) { Zaznacz(slot); }),
                  0);
    }
};

} // namespace

TEST_F(ZapisyCisnieniaVxZUsterkami, PrzezCPU) { Macierz(false); }
TEST_F(ZapisyCisnieniaVxZUsterkami, Bezposrednio) { Macierz(true); }

// A save that fails, in one-point and in table mode, keeps every box as
// typed, shows no filler and says so in one box.
TEST_F(CisnienieVx, NieudanyZapisZostawiaWpisanePola)
{
    Dialog(5);
    const auto okno = [this] { return static_cast<QWidget*>(dlg.get()); };
    const auto zapisz = [this] {
        dlg->Command2_Click();
        ASSERT_TRUE(test::Czekaj([&] { return !dlg->pracuje(); }));
    };
    const auto przycisk = [this] { return D<QAbstractButton>(QStringLiteral("Command2")); };
    const test::OknoZapisu jeden{QStringLiteral("one point"), okno,
                                 [this](int n) { D(QStringLiteral("Text2"))->setText(R(1013.3 + n, 1)); }, zapisz,
                                 przycisk};
    test::SprawdzNieudaneZapisy(jeden, test::AwarieZapisu(port, analizator, plyta, 62), komunikaty);
    KliknijMysza(2);
    ASSERT_TRUE(D<QGroupBox>(QStringLiteral("Frame9"))->isEnabled());
    // Ascending, so the sort moves nothing.
    const test::OknoZapisu tabela{QStringLiteral("table"), okno,
                                  [this](int n) {
                                      // Within what the cells store with the board's decimals.
                                      for (int i = 0; i < 5; ++i) {
                                          D(QStringLiteral("txtRef(%1)").arg(i))->setText(R(10.0 * (i + 1) + n, 0));
                                          Cisnienie(i)->setText(R(950.0 + 20.0 * i + n, 1));
                                          for (int j = 0; j < 5; ++j)
                                              Sygnal(5 * i + j)->setText(R(10.0 * (j + 1) + i + n, 0));
                                      }
                                  },
                                  zapisz, przycisk};
    test::SprawdzNieudaneZapisy(tabela, test::AwarieZapisu(port, analizator, plyta, 172), komunikaty);
}
