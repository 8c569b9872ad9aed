// The electrochemical board window against the simulated board: the read in
// both version families, a measuring cycle and its log, Stop during a wait,
// the enabling in both modes, the commands' frames and cells, bad boxes that
// send nothing, a cell the board does not take, a board going silent during
// a copy or while measuring, and the close while measuring.

#include "../common/nieudany_zapis.h"

#include "boards/state.h"
#include "boards/ui/senselch.h"
#include "core/inifile.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "link/state.h"
#include "okno_plyty_fixture.h"
#include "boards/elch.h"
#include "tools/elchprofile.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

using namespace vx;
using boards::frmSensElch;

namespace {

// Fixture for the electrochemical window, run against a simulated module. A typical test calls
// Otworz(), which leaves the window measuring, then Zatrzymaj() to get an idle window with an
// empty frame history and no message boxes, then calls a slot and compares the frames sent, the
// board's cells and the boxes shown. Tests that change the board's version, its cells or the
// service mode do so before Otworz(), because the window takes them in as it loads.
class OknoElch : public test::TestOknaPlyty<frmSensElch> {
protected:
    // The default locale is kept before it is replaced, since QLocale() copies whatever the
    // default is at that moment. The C locale makes the expected texts independent of the machine.
    // Service mode is on by default here; AktywnoscWObuTrybach sets it for itself.
    void SetUp() override
    {
        test::TestOknaPlyty<frmSensElch>::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale::c());
        core::stan.gTrybSerwisowy = true;
        Wstaw(sim::ModulElektrochemiczny());
    }
    // The window is closed while the locale and the base fixture it was opened under are still in
    // place; only then are they undone.
    void TearDown() override
    {
        ZamknijOkno();
        QLocale::setDefault(m_locale);
        test::TestOknaPlyty<frmSensElch>::TearDown();
    }

    // Opens the window (it reads the board and starts measuring); its timer
    // does not tick by itself, the tests tick it.
    frmSensElch* Otworz()
    {
        // The interval is raised to 1,000,000 ms, over 16 minutes, before Form_Load() starts the
        // timer, so no tick of its own can add frames to a test. Assigning over a live window
        // would build the new one before destroying the old one, so tests that open twice reset
        // forma first.
        forma = std::make_unique<frmSensElch>();
        forma->Timer1()->setInterval(1000000);
        forma->Form_Load();
        return forma.get();
    }
    // Brings the window to rest. Command4 reads Stop only while measuring, so it is pressed only
    // when the timer runs. The history and boxes are cleared afterwards, so that later counts hold
    // nothing from the opening read or the stop.
    void Zatrzymaj()
    {
        if (forma->Timer1()->isActive())
            forma->Command4_Click();
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
    }
    // Uses isHidden(), the control's own state, because isVisible() is false for every child of a
    // window that has not been shown.
    bool Widoczne(const QString& nazwa) const { return !Kontrolka(nazwa)->isHidden(); }
    QString Wyniki() const { return QString::fromUtf8(test::CzytajPlik(SciezkaDanych(QStringLiteral("Results.csv")))); }

    QLocale m_locale;
};

} // namespace

// Board version 20.7, where the sixth matrix row and column are shown and Text7(5) is hidden. Also
// checks that the read fills the shared board state and that the window comes up already
// measuring, with gZajety set.
TEST_F(OknoElch, OdczytPlytyOdWersji207)
{
    Otworz();
    // The single-index boxes count channels from 0: index 5 is the slot named "---" and index 6 is
    // the NTC. The txtCalSig boxes count from 1, row first, so txtCalSig2(3) is row 2, column 3.
    // Thousands are parted by a space.
    const std::pair<const char*, const char*> oczekiwane[] = {
        {"Text1(0)", "CO"}, {"Text1(5)", "---"}, {"lblUnit1(0)", "ppm"}, {"lblUnit1(6)", "°C"},
        {"lblJednostka(0)", "ppm"}, {"lblJednostka(6)", "Ohm"}, {"txtUsred(4)", "20"}, {"Text3(0)", "1 850"},
        {"Text3(1)", "-920"}, {"RefSig(0)", "1 000"}, {"RefSig(5)", "10"}, {"Text7(6)", "200 000"},
        {"txtCalSig1(1)", "30 000"}, {"txtCalSig2(3)", "-1 200"}, {"txtCalSig6(6)", "300 000"},
        {"lblVersion", "Module software version: 20.7"}, {"Text13", "21040002"}, {"Label1(6)", "NTC"},
        {"Command4", "Stop"}};
    for (const auto& [pole, tekst] : oczekiwane)
        EXPECT_EQ(Pole(QLatin1String(pole)), QString::fromUtf8(tekst)) << pole;
    EXPECT_TRUE(Widoczne(QStringLiteral("txtCalSig6(6)")));
    EXPECT_TRUE(Widoczne(QStringLiteral("txtCalSig3(6)")));
    EXPECT_TRUE(Widoczne(QStringLiteral("txtCalSig6(2)")));
    EXPECT_FALSE(Widoczne(QStringLiteral("Text7(5)")));
    EXPECT_TRUE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
    EXPECT_FALSE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(0)"))->isChecked());
    EXPECT_EQ(boards::stan.gTypGazu[1], 10);
    EXPECT_EQ(boards::stan.gZeroShiftKanalu[1], 12);
    EXPECT_EQ(boards::CzasyUsredniania()[2], 15);
    EXPECT_EQ(forma->DPKanalu[2], 1);
    EXPECT_TRUE(forma->Timer1()->isActive());
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// One minor version lower, the visibility is reversed: the sixth matrix row and column disappear
// and Text7(5) comes back.
TEST_F(OknoElch, WersjaPrzed207UkrywaSzostyWierszIFlagaInnaNicNieZaznacza)
{
    Plyta().wersjaPodrzedna = 6;
    // The baud flag is the second byte of cell 0. The value 7 is neither 0 nor 1, so neither
    // option may end up checked.
    Plyta().ustawKomorke(0, sim::KomorkaEE{0, 7, 0, 0});
    Otworz();
    EXPECT_FALSE(Widoczne(QStringLiteral("txtCalSig6(6)")));
    EXPECT_FALSE(Widoczne(QStringLiteral("txtCalSig6(1)")));
    EXPECT_FALSE(Widoczne(QStringLiteral("txtCalSig1(6)")));
    EXPECT_TRUE(Widoczne(QStringLiteral("txtCalSig5(5)")));
    EXPECT_TRUE(Widoczne(QStringLiteral("Text7(5)")));
    EXPECT_EQ(Pole(QStringLiteral("lblVersion")), QStringLiteral("Module software version: 20.6"));
    EXPECT_FALSE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(0)"))->isChecked());
    EXPECT_FALSE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
}

TEST_F(OknoElch, CyklPomiaruWartosci)
{
    Otworz();
    analizator.wyczyscHistorie();
    okno.statusy.clear();
    // The slot is called directly and returns when the whole cycle is done, so the texts and
    // frames can be checked at once.
    forma->Timer1_Timer();
    // ", Reading" after the status text while it reads, then the text back.
    EXPECT_EQ(okno.statusy, (QStringList{QStringLiteral(", Reading"), QString()}));
    EXPECT_EQ(Pole(QStringLiteral("txtSygnalWuV(0)")), QStringLiteral("6 120"));
    EXPECT_EQ(Pole(QStringLiteral("txtSygnalWuV(6)")), QStringLiteral("203 400"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(0)")), QStringLiteral("15"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(2)")), QStringLiteral("2.3"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(5)")), QStringLiteral("---"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynik(6)")), QStringLiteral("23.1"));
    EXPECT_EQ(Pole(QStringLiteral("txtWynikAux(0)")), QStringLiteral("10870"));
    QList<int> oczekiwane;
    // Each of the seven channels takes order 1 and then order 2, 14 frames in all. Channel 5 is
    // asked too, though its result shows "---".
    for (int ch = 0; ch < 7; ++ch)
        oczekiwane << 1 << 2;
    EXPECT_EQ(Kody(), oczekiwane);
    EXPECT_EQ(forma->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value(), 0);
}

TEST_F(OknoElch, DziennikWynikowNaglowekRazNaProgramINowyPlik)
{
    Otworz();
    forma->findChild<QCheckBox*>(QStringLiteral("chkResultsSave"))->setChecked(true);
    forma->Timer1_Timer();
    forma->Timer1_Timer();
    QString tresc = Wyniki();
    EXPECT_TRUE(tresc.startsWith(QStringLiteral("\r\n\"Time\";\"Tox1[ppm]\";\"Tox1[uV]\";")));
    EXPECT_TRUE(tresc.contains(QStringLiteral("\"NTC[°C]\";\"NTC[uV]\";\r\n")));
    // The header opens with an empty line and ends its own, which makes two line ends; the two
    // ticks add one data line each, giving four.
    EXPECT_EQ(tresc.count(QStringLiteral("\r\n")), 4);
    EXPECT_TRUE(tresc.contains(QStringLiteral(";\"23.1\";\"203400\";\r\n"))) << tresc.toStdString();

    // Closed and opened again: data lines only.
    Zatrzymaj();
    // The window is closed and destroyed, but the program goes on, so the second window must
    // append to the same log without another header. One more data line makes five line ends.
    forma->close();
    forma.reset();
    Otworz();
    forma->findChild<QCheckBox*>(QStringLiteral("chkResultsSave"))->setChecked(true);
    forma->Timer1_Timer();
    tresc = Wyniki();
    EXPECT_EQ(tresc.count(QStringLiteral("\"Time\";")), 1);
    EXPECT_EQ(tresc.count(QStringLiteral("\r\n")), 5);

    // The file deleted meanwhile: a new header.
    ASSERT_TRUE(QFile::remove(SciezkaDanych(QStringLiteral("Results.csv"))));
    forma->Timer1_Timer();
    EXPECT_TRUE(Wyniki().startsWith(QStringLiteral("\r\n\"Time\";")));
}

TEST_F(OknoElch, BladPlikuDziennikaKomunikatIPomiarTrwa)
{
    Otworz();
    // A directory with the log's name makes opening the file fail on every platform, without
    // touching permissions.
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(QStringLiteral("Results.csv")));
    forma->findChild<QCheckBox*>(QStringLiteral("chkResultsSave"))->setChecked(true);
    forma->Timer1_Timer();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.startsWith(core::Tekst("TxtMsg_064") + QLatin1Char(' ')));
    EXPECT_EQ(komunikaty.komunikaty.first().ikona, core::Ikona::Krytyczna);
    // A log that cannot be written must not stop the measurement; the failure is only reported.
    EXPECT_TRUE(forma->Timer1()->isActive());
}

// Stop pressed while a reply is awaited must end the cycle there: the frames stay at 1 and 2 of
// the first channel, no partial line reaches the log and no box appears.
TEST_F(OknoElch, StopWCzasieOczekiwaniaKonczyCyklBezWpisu)
{
    Otworz();
    forma->findChild<QCheckBox*>(QStringLiteral("chkResultsSave"))->setChecked(true);
    // Only the first order 2 is delayed, by 8 ms, which keeps the window waiting long enough for
    // the posted click to be handled.
    sim::Usterka pozno;
    pozno.rodzaj = sim::RodzajUsterki::Opoznienie;
    pozno.rozkaz = 2;
    pozno.ms = 8;
    pozno.ileRozkazow = 1;
    Plyta().usterki = {pozno};
    analizator.wyczyscHistorie();
    // Stop is pressed once the frame of order 2 is on the line, so it lands
    // in that reply's wait however slow the machine is.
    bool wcisniety = false;
    port.ustawResponderKawalkow([this, &wcisniety](const QByteArray& zapisane, int predkosc) {
        // A 9-byte write that starts with 0x0A carries two bytes ahead of the order, so they are
        // cut off to bring the order code to index 0.
        const QByteArray rozkaz =
            zapisane.size() == 9 && quint8(zapisane.at(0)) == 0x0A ? zapisane.mid(2) : zapisane;
        if (!wcisniety && !rozkaz.isEmpty() && quint8(rozkaz.at(0)) == 2) {
            wcisniety = true;
            // The click is posted, not made here, so that it runs from the event loop during the
            // wait and not inside the port's write. The flag keeps it to a single press.
            QTimer::singleShot(0, forma.get(),
                               [this] { forma->findChild<QPushButton*>(QStringLiteral("Command4"))->click(); });
        }
        QList<link::PortTestowy::Kawalek> kawalki;
        int czas = 1;
        // Each piece's delay counts from the piece before, while the port wants times from the
        // write, so they are summed: starting from 1, delays of 0 and 8 give times 1 and 9.
        for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki) {
            czas += k.opoznienieMs;
            kawalki.append({czas, k.bajty});
        }
        return kawalki;
    });
    forma->Timer1_Timer();
    // The usual responder must be back before the test returns, because the lambda holds a
    // reference to the local wcisniety and would be called with it gone if closing the window sent
    // a frame.
    test::PodlaczSymulatorWCzasie(port, analizator, 1);
    EXPECT_TRUE(wcisniety);
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_EQ(Kody(), (QList<int>{1, 2}));
    EXPECT_FALSE(QFile::exists(SciezkaDanych(QStringLiteral("Results.csv"))));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// The fault names no order, so the board answers nothing at all. The measurement must stop by
// itself, release gZajety and show one box, not one for each channel.
TEST_F(OknoElch, UtrataLaczaPodczasPomiaruZatrzymujeGoRaz)
{
    Otworz();
    sim::Usterka cisza;
    cisza.rodzaj = sim::RodzajUsterki::Cisza;
    Plyta().usterki = {cisza};
    forma->Timer1_Timer();
    EXPECT_FALSE(forma->Timer1()->isActive());
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
    forma->Timer1_Timer(); // a tick already queued does nothing more
    EXPECT_EQ(komunikaty.komunikaty.size(), 1);
}

// While measuring, the commands are disabled and the result boxes enabled; when stopped it is the
// other way round. Service mode matters only when stopped: it alone enables the factory copy
// commands, Command16 and the gas type buttons.
TEST_F(OknoElch, AktywnoscWObuTrybach)
{
    for (const bool serwis : {true, false}) {
        core::stan.gTrybSerwisowy = serwis;
        Otworz();
        for (const char* n : {"cmdKal(0)", "cmdZeruj(6)", "cmdStandard", "Command9", "Option1(1)", "Command5",
                              "Command6", "CmdTypGazu(0)", "Command7", "Command1"})
            EXPECT_FALSE(Kontrolka(QLatin1String(n))->isEnabled()) << n << " measuring, service " << serwis;
        EXPECT_TRUE(Kontrolka(QStringLiteral("txtWynik(3)"))->isEnabled());
        EXPECT_EQ(Pole(QStringLiteral("Command4")), core::Tekst("Txt_Stop"));
        Zatrzymaj();
        for (const char* n : {"cmdKal(0)", "cmdZeruj(6)", "cmdStandard", "Command3", "Command9", "Option1(0)",
                              "Command5", "Command2", "Command7", "Command1"})
            EXPECT_TRUE(Kontrolka(QLatin1String(n))->isEnabled()) << n << " stopped, service " << serwis;
        for (const char* n : {"Command6", "Command8", "Command16", "CmdTypGazu(5)"})
            EXPECT_EQ(Kontrolka(QLatin1String(n))->isEnabled(), serwis) << n;
        EXPECT_FALSE(Kontrolka(QStringLiteral("txtWynik(3)"))->isEnabled());
        EXPECT_EQ(Pole(QStringLiteral("Command4")), serwis ? core::Tekst("frmSElch_014") : core::Tekst("frmSIRA_014"));
        // Destroyed before the next pass, so that the second window loads in the other mode with
        // no first window beside it.
        forma.reset();
    }
}

// A close while measuring is refused without a box. The position is checked after the accepted
// close, where Left and Top must hold the values given to move().
TEST_F(OknoElch, ZamkniecieOdmowionePodczasPomiaru)
{
    Otworz();
    forma->show();
    forma->move(40, 30);
    forma->close();
    EXPECT_TRUE(forma->isVisible());
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
    Zatrzymaj();
    forma->close();
    EXPECT_FALSE(forma->isVisible());
    EXPECT_EQ(core::PolozenieOkna(QStringLiteral("frmSensElch"), QStringLiteral("Left")).Value(), QStringLiteral("40"));
    EXPECT_EQ(core::PolozenieOkna(QStringLiteral("frmSensElch"), QStringLiteral("Top")).Value(), QStringLiteral("30"));
}

// Zeroing channel 3 sends order 5, reads the new zero back from cell 313, then copies the
// channel's 17 cells to the factory area as read and write pairs: 304 to 756 up to 320 to 772.
// That gives 2 + 2 * 17 = 36 frames before any read-back.
TEST_F(OknoElch, ZerowanieRamkiKopiaKanaluINowyZero)
{
    Otworz();
    Zatrzymaj();
    const sim::Modul przed = Plyta();
    forma->cmdZeruj_Click(3);
    const auto ramki = Ramki();
    // The copy's cells alike an earlier one are read back at its end.
    ASSERT_GE(ramki.size(), 2 + 2 * 17);
    for (qsizetype i = 2 + 2 * 17; i < ramki.size(); ++i)
        EXPECT_EQ(ramki[i].kod, 17) << i;
    EXPECT_EQ(ramki[0].kod, 5);
    // The channel, then the reference with its low byte first and an offset of 32768: 0x8000
    // stands for a reference of 0.
    EXPECT_EQ(ramki[0].parametry, test::Bajty({3, 0x00, 0x80, 0, 0, 0}));
    EXPECT_EQ(ramki[1].kod, 17);
    EXPECT_EQ(ramki[1].komorka(), 313);
    EXPECT_EQ(ramki[2].komorka(), 304);
    EXPECT_EQ(ramki[3].komorka(), 756);
    EXPECT_EQ(ramki[2 * 17 + 1].komorka(), 772) << "the last pair's write";
    EXPECT_FALSE(Kody().contains(0));
    EXPECT_EQ(Pole(QStringLiteral("Text3(3)")), QStringLiteral("1 530"));
    // Channel 3 starts at cell 304 and its zero lies 9 cells further, at 313; the factory copy
    // lies 452 cells higher, at 765.
    EXPECT_EQ(Plyta().komorka(765), Plyta().komorka(313)) << "the new zero in the factory copy";
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka(QStringLiteral("cmdKal(0)"))->isEnabled());

    analizator.wyczyscHistorie();
    // Removing the zero uses an order of its own, 20, and the box must then show 0.
    forma->cmdUsun_Click(3);
    EXPECT_EQ(Ramki()[0].kod, 20);
    EXPECT_EQ(Pole(QStringLiteral("Text3(3)")), QStringLiteral("0"));
}

TEST_F(OknoElch, KalibracjaRamkaIZlaReferencja)
{
    Otworz();
    Zatrzymaj();
    Wpisz(QStringLiteral("RefSig(6)"), QStringLiteral("1 200"));
    forma->cmdKal_Click(6);
    const auto ramki = Ramki();
    ASSERT_FALSE(ramki.isEmpty());
    EXPECT_EQ(ramki[0].kod, 6);
    // 1200 + 32768 = 33968 = 0x84B0, sent as 0xB0, 0x84. The space in the typed "1 200" is
    // accepted as a thousands separator.
    EXPECT_EQ(ramki[0].parametry, test::Bajty({6, 0xB0, 0x84, 0, 0, 0}));
    EXPECT_EQ(ramki[1].kod, 17) << "the window read again";
    EXPECT_EQ(Pole(QStringLiteral("RefSig(6)")), QStringLiteral("1 200"));
    EXPECT_FALSE(Kody().contains(0));

    analizator.wyczyscHistorie();
    // Not a number, too large and empty: each must give its own box and send no frame. With the
    // offset, 40 000 becomes 72768, more than two bytes can hold. The box names the channel
    // counted from 1, so index 2 is Tox3.
    for (const char* zly : {"12a", "40 000", ""}) {
        Wpisz(QStringLiteral("RefSig(2)"), QLatin1String(zly));
        forma->cmdKal_Click(2);
    }
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    EXPECT_EQ(komunikaty.komunikaty.size(), 3);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.contains(QStringLiteral("Tox3")));
    EXPECT_TRUE(Kontrolka(QStringLiteral("cmdKal(2)"))->isEnabled());
}

// Answering No writes nothing, but the board is still read again and one empty order closes the
// exchange. Answering Yes writes 42 cells: the 36 of the matrix and one reference for each of the
// six gas channels.
TEST_F(OknoElch, WzorzecGazowyTakINie)
{
    Otworz();
    Zatrzymaj();
    komunikaty.odpowiedzi = {core::Odpowiedz::Nie};
    forma->cmdStandard_Click();
    EXPECT_FALSE(Kody().contains(19));
    EXPECT_EQ(Kody().count(0), 1);
    EXPECT_EQ(Kody().last(), 0) << "read again, then the empty order";

    analizator.wyczyscHistorie();
    // Cell 84 is spoiled behind the window's back. It is row 3, column 3 of the matrix, 70 + 2 * 6
    // + 2, so the later 30 000 in txtCalSig3(3) proves both the write and the read after it.
    Plyta().ustawKomorke(84, sim::KomorkaEE{1, 2, 3, 0});
    const quint32 ntc = Plyta().wartoscKomorki(354);
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    forma->cmdStandard_Click();
    EXPECT_EQ(Kody().count(19), 42);
    // Matrix cells hold the value plus 0x800000, so negative ones fit as well, and a bare 0x800000
    // is zero. The diagonal runs from 70 to 105 in steps of 7.
    EXPECT_EQ(Plyta().wartoscKomorki(70), 30000u + 0x800000u);
    EXPECT_EQ(Plyta().wartoscKomorki(105), 300000u + 0x800000u) << "Tox6 shows ---";
    EXPECT_EQ(Plyta().wartoscKomorki(71), 0x800000u);
    // Reference cells lie 16 apart from channel to channel and use the offset 32768: 258 holds 100
    // for the first channel, 338 holds 10 for the sixth. The next one, 354, belongs to the NTC and
    // must keep its value.
    EXPECT_EQ(Plyta().wartoscKomorki(258), 32868u);
    EXPECT_EQ(Plyta().wartoscKomorki(338), 32778u);
    EXPECT_EQ(Plyta().wartoscKomorki(354), ntc) << "the NTC channel is not written";
    EXPECT_EQ(Kody().last(), 0);
    EXPECT_EQ(Pole(QStringLiteral("txtCalSig3(3)")), QStringLiteral("30 000"));
    EXPECT_EQ(komunikaty.komunikaty.size(), 1); // the question only
    EXPECT_FALSE(core::stan.gZajety);
}

TEST_F(OknoElch, WzorzecNTCDwieKomorkiIOdczyt)
{
    Otworz();
    Zatrzymaj();
    // Cleared first, so that the check of cell 354 can pass only if the command really writes it.
    Plyta().ustawKomorke(354, sim::KomorkaEE{0, 0, 0, 0});
    forma->Command3_Click();
    // 0x83E8 is 1000 + 32768, and 0x830D40 in the next check is 200000 + 0x800000; both are stored
    // low byte first.
    EXPECT_EQ(Plyta().komorka(354), (sim::KomorkaEE{0xE8, 0x83, 0, 0}));
    EXPECT_EQ(Plyta().komorka(357), (sim::KomorkaEE{0x40, 0x0D, 0x83, 0}));
    EXPECT_EQ(Pole(QStringLiteral("RefSig(6)")), QStringLiteral("1 000"));
    EXPECT_EQ(Kody().last(), 0);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(OknoElch, ZapisMacierzyWszystkie36KomorekIZlePole)
{
    Plyta().wersjaPodrzedna = 6; // the hidden row and column are written too
    Otworz();
    Zatrzymaj();
    Wpisz(QStringLiteral("txtCalSig2(3)"), QStringLiteral("-1 200"));
    Wpisz(QStringLiteral("txtCalSig6(6)"), QStringLiteral("123"));
    forma->Command9_Click();
    EXPECT_EQ(Kody().count(19), 36);
    // Row 2, column 3 is cell 70 + 6 + 2 = 78. The value -1200 + 0x800000 is 0x7FFB50, stored low
    // byte first.
    EXPECT_EQ(Plyta().komorka(78), (sim::KomorkaEE{0x50, 0xFB, 0x7F, 0}));
    EXPECT_EQ(Plyta().wartoscKomorki(105), 123u + 0x800000u);
    const int zerowy = int(Kody().indexOf(0));
    // Also rules out -1, the result of indexOf() when no empty order was sent.
    EXPECT_GT(zerowy, 0);
    // The writes, the read-back of the cells an echo cannot prove (many
    // elements hold the same value), the empty order, then the read.
    const qsizetype poZapisach = Kody().lastIndexOf(19) + 1;
    EXPECT_GT(zerowy, poZapisach);
    EXPECT_EQ(Kody().mid(poZapisach, zerowy - poZapisach), QList<int>(zerowy - poZapisach, 17));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    analizator.wyczyscHistorie();
    // One bad box holds back the whole matrix: no frame goes out, not even for the good boxes, and
    // the message names the row and the column.
    Wpisz(QStringLiteral("txtCalSig4(5)"), QStringLiteral("1,5x"));
    forma->Command9_Click();
    EXPECT_TRUE(RamkiAnalizatora().isEmpty());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.contains(QStringLiteral("Tox4 / Tox5")));
}

// The matrix, the save made to fail: every box keeps what was typed (a
// second Save writes it), no filler, one box.
TEST_F(OknoElch, NieudanyZapisMacierzyZostawiaWpisanePola)
{
    Otworz();
    Zatrzymaj();
    // What the shared check needs: the window's name, the window, a way to type values, a way to
    // save, and the save button. The typed values depend on n, for example -1201 and 124 for n =
    // 1, so a value kept from one attempt cannot pass for that of another.
    const test::OknoZapisu macierz{QStringLiteral("matrix"), [this] { return static_cast<QWidget*>(forma.get()); },
                                   [this](int n) {
                                       Wpisz(QStringLiteral("txtCalSig2(3)"), QString::number(-1200 - n));
                                       Wpisz(QStringLiteral("txtCalSig6(4)"), QString::number(123 + n));
                                   },
                                   [this] { forma->findChild<QAbstractButton*>(QStringLiteral("Command9"))->click(); },
                                   [this] { return forma->findChild<QAbstractButton*>(QStringLiteral("Command9")); }};
    test::SprawdzNieudaneZapisy(macierz, test::AwarieZapisu(port, analizator, &Plyta(), -1), komunikaty);
}

// Cell 80 is in the matrix, row 2, column 5. The board refuses only that write, and the message
// must end with the cell's number.
TEST_F(OknoElch, KomorkaNieprzyjetaNazwana)
{
    Otworz();
    Zatrzymaj();
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::ZapisNieprzyjety;
    u.komorka = 80;
    Plyta().usterki = {u};
    forma->Command9_Click();
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.startsWith(core::Tekst("TxtBrd_004")));
    EXPECT_TRUE(komunikaty.komunikaty.first().tekst.endsWith(QStringLiteral(" 80")));
    EXPECT_EQ(komunikaty.komunikaty.first().ikona, core::Ikona::Krytyczna);
}

// Saving the baud flag changes the board's cell 0 and FlagaPredkosci but leaves the program's own
// port settings as they were. The order is write 16, read-back 17, then the empty order.
TEST_F(OknoElch, FlagaPredkosciTylkoPlyty)
{
    Plyta().ustawKomorke(0, sim::KomorkaEE{0, 0, 0, 0});
    Otworz();
    Zatrzymaj();
    const QString port = core::stan.gUstawieniaPortu;
    forma->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->click();
    EXPECT_FALSE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(0)"))->isChecked());
    forma->Command5_Click();
    EXPECT_EQ(Plyta().komorka(0)[1], 1);
    EXPECT_EQ(Kody(), (QList<int>{16, 17, 0}));
    EXPECT_EQ(forma->FlagaPredkosci, 1);
    EXPECT_TRUE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
    EXPECT_EQ(core::stan.gUstawieniaPortu, port);

    // A board that keeps its flag: the flag read back shown and named.
    analizator.wyczyscHistorie();
    sim::Usterka u;
    u.rodzaj = sim::RodzajUsterki::ZapisNieprzyjety;
    u.komorka = 0;
    Plyta().usterki = {u};
    forma->findChild<QRadioButton*>(QStringLiteral("Option1(0)"))->click();
    forma->Command5_Click();
    // Option 0 was clicked, but the board still holds 1, so the window must return to what was
    // read back and not keep the user's choice.
    EXPECT_TRUE(forma->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty.first().tekst, core::Tekst("TxtBrd_005"));
}

// The baud flag on a board that does not hear its write (once: the
// read-back then shows the old flag) or anything: one box, the flag not
// changed, with the link's trouble in it.
TEST_F(OknoElch, FlagaPredkosciBezOdpowiedziJednoPudelko)
{
    sim::Usterka zapis;
    zapis.rodzaj = sim::RodzajUsterki::Cisza;
    zapis.rozkaz = 16;
    zapis.ileRozkazow = 2; // the frame and its resend
    const std::pair<const char*, std::vector<sim::Usterka>> wiersze[] = {
        {"write unheard", {zapis}},
        {"silent board", {sim::Usterka{sim::RodzajUsterki::Cisza}}},
    };
    Plyta().ustawKomorke(0, sim::KomorkaEE{0, 0, 0, 0});
    Otworz();
    Zatrzymaj();
    for (const auto& [opis, usterki] : wiersze) {
        SCOPED_TRACE(opis);
        Plyta().usterki = usterki;
        // Each row starts with the link not marked offline and no boxes, so the count of one
        // belongs to that row alone.
        link::stan.gOffLine = false;
        komunikaty.komunikaty.clear();
        forma->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->click();
        forma->Command5_Click();
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << Teksty().join(QLatin1Char('|')).toStdString();
        const QString tekst = komunikaty.komunikaty.first().tekst;
        EXPECT_TRUE(tekst.startsWith(core::Tekst("TxtBrd_005"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(core::Tekst("TxtLink_002"))) << tekst.toStdString();
        EXPECT_EQ(Plyta().komorka(0)[1], 0);
        EXPECT_FALSE(core::stan.gZajety);
    }
    // Lets the board answer again before the window is closed in TearDown().
    Plyta().usterki.clear();
}

// The factory save copies from cell 60 upwards to 512 upwards. Reading cell 70 fails, so ten pairs
// are done, 60 to 69 into 512 to 521, and nothing above 521 may change. The window must be usable
// again afterwards, with the progress bar hidden.
TEST_F(OknoElch, PlytaMilkniePodczasZapisuFabrycznegoOknoUzywalne)
{
    Otworz();
    Zatrzymaj();
    const sim::Modul przed = Plyta();
    sim::Usterka cisza;
    cisza.rodzaj = sim::RodzajUsterki::Cisza;
    cisza.komorka = 70; // pair 10: 70 -> 522
    Plyta().usterki = {cisza};
    forma->Command8_Click();
    EXPECT_EQ(Kody().count(19), 10);
    EXPECT_EQ(Zmienione(przed).first(), 512);
    EXPECT_GE(Zmienione(przed).last(), 512 + 5);
    EXPECT_LE(Zmienione(przed).last(), 512 + 9);
    EXPECT_EQ(komunikaty.komunikaty.size(), 1); // the transport's
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka(QStringLiteral("Command4"))->isEnabled());
    EXPECT_TRUE(Kontrolka(QStringLiteral("cmdKal(1)"))->isEnabled());
    EXPECT_TRUE(Kontrolka(QStringLiteral("Command8"))->isEnabled());
    EXPECT_TRUE(Kontrolka(QStringLiteral("ProgressBar1"))->isHidden());
}

TEST_F(OknoElch, PrzywrocenieFabryczneCzytaPlyteIWysylaJedenRozkazPusty)
{
    Otworz();
    Zatrzymaj();
    // Fills the factory area, 356 cells, from the working cells 452 lower, so that the restore
    // changes nothing except the cell altered next.
    for (int c = 512; c <= 867; ++c)
        Plyta().ustawKomorke(c, Plyta().komorka(c - 452));
    // Cell 717 goes back to 717 - 452 = 265, the zero of Tox1. Its bytes make 0x800010, which is
    // 16 above the offset, the value Text3(0) must show after the restore.
    Plyta().ustawKomorke(708 + 9, sim::KomorkaEE{0x10, 0x00, 0x80, 0}); // factory zero of Tox1
    // Two answers, one for the question before the restore and one for the box that ends it.
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak, core::Odpowiedz::OK};
    forma->Command6_Click();
    EXPECT_EQ(Pole(QStringLiteral("Text3(0)")), QStringLiteral("16"));
    EXPECT_EQ(Kody().count(0), 1);
    EXPECT_EQ(Kody().last(), 0);
    EXPECT_EQ(Kody().count(19), 356);
    ASSERT_EQ(komunikaty.komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.komunikaty.last().tytul, core::Tekst("TxtMsg_065"));
    EXPECT_FALSE(core::stan.gZajety);
    EXPECT_TRUE(Kontrolka(QStringLiteral("ProgressBar1"))->isHidden());
}

TEST_F(OknoElch, TikPodczasOdczytuNieZaczynaPomiaru)
{
    Otworz();
    Zatrzymaj();
    // With the timer stopped a tick does nothing anyway, so it has to run here for the tick to be
    // turned away because of the read in progress.
    forma->Timer1()->start(); // as if a tick came while the window reads
    // Posted now, so it runs in the first wait of the read, not at a time.
    bool tik = false;
    QTimer::singleShot(0, forma.get(), [this, &tik] {
        tik = true;
        forma->Timer1_Timer();
    });
    forma->Reload(false);
    forma->Timer1()->stop();
    // Shows that the tick did come during Reload(); without this the checks for orders 1 and 2
    // could pass with nothing tested.
    EXPECT_TRUE(tik);
    EXPECT_FALSE(Kody().contains(1));
    EXPECT_FALSE(Kody().contains(2));
}

// Needs no window: it loads the simulator's own configuration and checks that slot 4 holds a type
// 32 board new enough for the sixth row, with a signal on all seven channels.
TEST(KonfiguracjaElch, SlotCzteryToPlytaElektrochemicznaOd207)
{
    sim::Analizator a;
    QString blad;
    ASSERT_TRUE(sim::WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), a, &blad))
        << blad.toStdString();
    const sim::Modul* m = a.modul(4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->typ, 32);
    EXPECT_TRUE(boards::elch::MaSzostyWiersz(m->wersjaGlowna, m->wersjaPodrzedna));
    for (int ch = 0; ch < 7; ++ch)
        EXPECT_TRUE(m->sygnal(ch).has_value()) << ch;
    // The resistance is held low byte first in bytes 2 and 3 of the result: 118 + 256 * 42 =
    // 10870, the number the measuring cycle test expects in txtWynikAux(0).
    EXPECT_EQ(m->wyniki.at(6)[2] + 256 * m->wyniki.at(6)[3], 10870) << "the NTC resistance";
}
