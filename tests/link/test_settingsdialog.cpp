// The settings dialog: port list, immediate language switch, checked record
// settings, record file, and OK reconnecting while offline.

#include "core/inifile.h"
#include "core/settings.h"
#include "lacze_fixture.h"
#include "link/connect.h"
#include "link/serialport.h"
#include "link/ui/settingsdialog.h"
#include "tools/ptyserver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vx;
using link::frmProperties;

namespace {

// Records what the settings dialog asks of the main window, as counters and a list of status
// texts. The tests fill the dialog's widgets, click its buttons and then compare this record with
// the settings in core::stan, the connection state in link::stan and the messages shown. Language
// and record file take effect at once, while port and intervals wait for OK, which checks them
// before it stores them and tries the line. Some tests put another link in place of the fixture's
// one, and have to put the old one back before theirs is destroyed.
class RejestratorUstawien : public link::UslugiDialoguUstawien {
public:
    void PokazPortWStatusie() override { ++portWStatusie; }
    void PodstawTekstyMDI() override { ++tekstyMDI; }
    void OdswiezOknoGlowne() override { ++odswiezenia; }
    void UstawTekstStatusu(const QString& tekst) override { statusy << tekst; }

    int portWStatusie = 0;
    int tekstyMDI = 0;
    int odswiezenia = 0;
    QStringList statusy;
};

class DialogUstawien : public test::TestLacza {
protected:
    // Gives each test the same stored settings, which later checks use as the old values. The base
    // class goes first. The reading interval is a number, but the disk-write interval is text, so
    // they are compared as 10 and "20".
    void SetUp() override
    {
        test::TestLacza::SetUp();
        core::stan.gPortCOM = QStringLiteral("/dev/pts/77");
        core::stan.gTikOdczytu = 10;
        core::stan.gTikZapisuDysku = QStringLiteral("20");
        core::stan.gPlikZapisu = SciezkaDanych(QStringLiteral("SensIR.csv"));
    }

    RejestratorUstawien uslugi;
};

} // namespace

TEST(ListaPortowUstawien, NazwyUrzadzenINaturalnyPorzadek)
{
    struct Przypadek {
        QStringList znalezione;
        QString biezacy;
        QStringList lista;
    };
    // Numbers inside names sort by value, so ttyS2 comes before ttyS10. A current port that was
    // found is not listed twice, one that was not found goes at the end, and an empty one adds
    // nothing. Duplicates among the found names are merged.
    const Przypadek przypadki[] = {
        {{"ttyS10", "ttyUSB0", "ttyS2", "ttyACM0", "ttyS1"}, "ttyS2", {"ttyACM0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"}},
        // A pseudo-terminal is never found, but the stored one is offered.
        {{"ttyS0"}, "/dev/pts/3", {"ttyS0", "/dev/pts/3"}},
        {{}, "/dev/pts/3", {"/dev/pts/3"}},
        {{"ttyS0", "ttyS0"}, "", {"ttyS0"}},
        {{}, "", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(link::ListaPortow(p.znalezione, p.biezacy), p.lista) << p.biezacy.toStdString();

    // Just a positive number is a COM port here: "3" becomes "COM3", while "0" and the empty text
    // stay as they are.
    const std::pair<const char*, const char*> teksty[] = {
        {"3", "COM3"}, {"ttyUSB0", "ttyUSB0"}, {"/dev/pts/4", "/dev/pts/4"}, {"0", "0"}, {"", ""}};
    for (const auto& [port, tekst] : teksty)
        EXPECT_EQ(link::TekstPortu(QString::fromLatin1(port)), QString::fromLatin1(tekst)) << port;

    // A box about the port: "Port COM3" for a number, a device path alone.
    const std::pair<const char*, const char*> tytuly[] = {
        {"3", "Port COM3"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"ttyUSB0", "ttyUSB0"}, {" /dev/pts/4 ", "/dev/pts/4"}};
    // The given prefix is used for a number alone. Blanks around a path are cut off, so "
    // /dev/pts/4 " gives "/dev/pts/4".
    for (const auto& [port, tytul] : tytuly)
        EXPECT_EQ(link::TytulPortu(QString::fromLatin1(port), QStringLiteral("Port COM")), QString::fromLatin1(tytul))
            << port;
}

TEST_F(DialogUstawien, ZaladowanieZamykaPortIWybieraZapisanyPort)
{
    // The port is opened first so that its closing by the dialog's constructor can be seen; the
    // dialog is not shown in this test.
    port.otworz(QStringLiteral("/dev/ttyTEST0"), {});
    ASSERT_TRUE(lacze->PortOtwarty());

    frmProperties d(&uslugi);
    EXPECT_FALSE(lacze->PortOtwarty());
    EXPECT_EQ(uslugi.portWStatusie, 1);
    EXPECT_EQ(d.windowTitle(), core::Tekst("frmProp_001"));
    EXPECT_EQ(d.TabStrip1()->count(), 3);
    EXPECT_EQ(d.TabStrip1()->currentIndex(), 0);
    EXPECT_EQ(d.Text1()->text(), QStringLiteral("10"));
    EXPECT_EQ(d.Text2()->text(), QStringLiteral("20"));
    EXPECT_EQ(d.Text3()->text(), core::stan.gPlikZapisu);
    // The dialog registers itself while it is being constructed, before anyone shows it.
    EXPECT_EQ(core::stan.gFormaWywolujaca, &d);

    // The stored pseudo-terminal is listed and selected; filling the list
    // never changes the stored port.
    EXPECT_TRUE(d.cboCOMM()->isEditable());
    EXPECT_GE(d.cboCOMM()->findText(QStringLiteral("/dev/pts/77")), 0);
    EXPECT_EQ(d.cboCOMM()->currentText(), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77"));

    // Both shipped languages, the current one selected; the load's own
    // selection was the one odd click and its reselection the even one.
    EXPECT_GE(d.cboLang()->findText(QStringLiteral("English")), 0);
    EXPECT_GE(d.cboLang()->findText(QStringLiteral("Polski")), 0);
    EXPECT_EQ(d.cboLang()->currentText(), QStringLiteral("English"));
    EXPECT_EQ(d.LicznikKlikniec, 2);
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("gb"));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(DialogUstawien, AbortPoZmianieJezykaIPlikuZachowujeObie)
{
    frmProperties d(&uslugi);
    d.show();
    const QString tytulAngielski = d.windowTitle();
    // Constructing the dialog may already have counted a call, so the language switch is measured
    // from here.
    const int mdiPrzed = uslugi.tekstyMDI;

    const int polski = d.cboLang()->findText(QStringLiteral("Polski"));
    ASSERT_GE(polski, 0);
    d.cboLang()->setCurrentIndex(polski);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a user's choice. The
    // test emits it by hand to reach the language handler.
    Q_EMIT d.cboLang()->activated(polski);

    // In force at once: the dictionary, this dialog and the main window.
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("pl"));
    EXPECT_EQ(core::Tekst("Txt_Close"), QStringLiteral("Zamknij"));
    EXPECT_EQ(d.windowTitle(), core::Tekst("frmProp_001"));
    EXPECT_NE(d.windowTitle(), tytulAngielski);
    EXPECT_EQ(d.Command2()->text(), core::Tekst("Txt_Abort"));
    EXPECT_EQ(d.TabStrip1()->tabText(2), core::Tekst("frmProp_004"));
    EXPECT_EQ(uslugi.tekstyMDI, mdiPrzed + 1);
    EXPECT_EQ(d.cboLang()->currentText(), QStringLiteral("Polski"));
    // An even count is the resting state, as after loading, where it is 2: the choice and the
    // reselection that follows it are both done.
    EXPECT_EQ(d.LicznikKlikniec % 2, 0);

    // The record file is taken at once too.
    const QString nowy = SciezkaDanych(QStringLiteral("inny.csv"));
    QString podany;
    // Replaces the file dialog, which would wait for a user, and keeps the path it was offered. An
    // empty result stands for a cancelled choice.
    d.ustawWyborPliku([&](QWidget*, const QString& plik) {
        podany = plik;
        return nowy;
    });
    d.Command3()->click();
    EXPECT_EQ(podany, SciezkaDanych(QStringLiteral("SensIR.csv")));
    EXPECT_EQ(core::stan.gPlikZapisu, nowy);
    EXPECT_EQ(d.Text3()->text(), nowy);
    // A cancelled file dialog changes nothing.
    d.ustawWyborPliku([](QWidget*, const QString&) { return QString(); });
    d.Command3()->click();
    EXPECT_EQ(core::stan.gPlikZapisu, nowy);

    // Port and interval are edited but never confirmed. Abort must drop both, so the stored values
    // are still /dev/pts/77 and 10, while the language and file chosen above remain.
    d.cboCOMM()->setEditText(QStringLiteral("/dev/pts/5"));
    d.Text1()->setText(QStringLiteral("7"));
    d.Command2()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(core::stan.gKodJezyka, QStringLiteral("pl"));
    EXPECT_EQ(core::stan.gPlikZapisu, nowy);
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(core::stan.gTikOdczytu, 10);
    EXPECT_TRUE(uslugi.statusy.isEmpty());
}

TEST_F(DialogUstawien, ZleLiczbyOdrzuconeDialogZostaje)
{
    struct Przypadek {
        const char* odczyt;
        const char* zapis;
        const char* port;
    };
    // Each row spoils one field and leaves the other two valid, so the refusal can be traced to
    // that field. 40000 consists of digits but lies above the limit of 32767, and a port made of
    // blanks counts as empty.
    const Przypadek przypadki[] = {
        {"", "20", "/dev/pts/5"},      {"abc", "20", "/dev/pts/5"},   {"0", "20", "/dev/pts/5"},
        {"-5", "20", "/dev/pts/5"},    {"1.5", "20", "/dev/pts/5"},   {"40000", "20", "/dev/pts/5"},
        {"10", "0", "/dev/pts/5"},     {"10", "x", "/dev/pts/5"},     {"10", "2,5", "/dev/pts/5"},
        {"10", "", "/dev/pts/5"},      {"10", "20", "   "},
        // Digits only: a blank, a sign or a base prefix is refused like a letter.
        {" 7", "20", "/dev/pts/5"},    {"7 ", "20", "/dev/pts/5"},    {"7a", "20", "/dev/pts/5"},
        {"+7", "20", "/dev/pts/5"},    {"0x7", "20", "/dev/pts/5"},   {"10", " 5", "/dev/pts/5"},
        {"10", "+5", "/dev/pts/5"},
    };
    for (const auto& p : przypadki) {
        komunikaty.komunikaty.clear();
        // A new dialog loads the stored settings again, so a refused text from one row cannot
        // reach the next.
        frmProperties d(&uslugi);
        d.show();
        d.Text1()->setText(QString::fromLatin1(p.odczyt));
        d.Text2()->setText(QString::fromLatin1(p.zapis));
        d.cboCOMM()->setEditText(QString::fromLatin1(p.port));
        d.Command1()->click();

        const std::string opis = std::string(p.odczyt) + " / " + p.zapis + " / " + p.port;
        // Fatal, because the next checks read element 0. One bad field must give exactly one
        // message.
        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << opis;
        EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::Tekst("TxtMsg_030")) << opis;
        EXPECT_EQ(komunikaty.komunikaty[0].ikona, core::Ikona::Krytyczna) << opis;
        EXPECT_FALSE(komunikaty.komunikaty[0].tekst.isEmpty()) << opis;
        EXPECT_TRUE(d.isVisible()) << opis;
        EXPECT_EQ(core::stan.gTikOdczytu, 10) << opis;
        EXPECT_EQ(core::stan.gTikZapisuDysku, QStringLiteral("20")) << opis;
        // Nothing may be stored before every field has passed. With "10", "0" and /dev/pts/5 the
        // port itself is good, yet the old one has to stay because the disk-write interval is
        // refused.
        EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77")) << opis;
        EXPECT_TRUE(uslugi.statusy.isEmpty()) << opis;
    }
}

TEST(TikUstawien, TylkoCyfryWGranicach)
{
    // The accepted range is 1 to 32767, both ends included, so 32768 is the first number too
    // large. Leading zeros are allowed: "007" gives 7.
    const std::pair<const char*, std::optional<int>> przypadki[] = {
        {"7", 7},           {"007", 7},          {"1", 1},           {"32767", 32767}, {"0", std::nullopt},
        {"32768", std::nullopt}, {" 7", std::nullopt}, {"7 ", std::nullopt}, {"7a", std::nullopt},
        {"+7", std::nullopt}, {"-7", std::nullopt}, {"0x7", std::nullopt}, {"", std::nullopt},
        {"1.5", std::nullopt}, {"\xd9\xa7", std::nullopt}, // an Arabic-Indic seven is a digit, not an ASCII one
    };
    // UTF-8 decoding matters for the last row: its two bytes form one character, while Latin-1
    // would turn them into two others and the digit would not be tested.
    for (const auto& [tekst, wynik] : przypadki)
        EXPECT_EQ(link::CzytajTik(QString::fromUtf8(tekst)), wynik) << tekst;
}

TEST_F(DialogUstawien, OKOnlineTymSamymPortemZapisujeIZostawiaPortZamkniety)
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = QStringLiteral("settings");
    ini.Key = QStringLiteral("ReadTick");
    // Puts a known interval into the settings file, so the end of the test can tell the stored
    // value from the one OK leaves in memory.
    ASSERT_TRUE(ini.SetValue(QStringLiteral("10")));

    frmProperties d(&uslugi);
    d.show();
    // A module found earlier. A new connection would rebuild the list, so 17 still being there
    // afterwards shows that OK did not connect.
    link::stan.gModuly[3] = {17, 5};
    // Opened after the dialog was constructed, since the constructor closes the port. OK therefore
    // meets an open line and has to leave it closed.
    port.otworz(QStringLiteral("/dev/ttyTEST0"), {});

    // The blanks are cut off before the comparison, so this is the stored port and does not count
    // as a change. A different port would make OK connect even while online.
    d.cboCOMM()->setEditText(QStringLiteral(" /dev/pts/77 "));
    // The largest interval accepted.
    d.Text1()->setText(QStringLiteral("32767"));
    d.Text2()->setText(QStringLiteral("5"));
    d.Command1()->click();

    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(core::stan.gPortCOM, QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(core::stan.gTikOdczytu, 32767);
    EXPECT_EQ(core::stan.gTikZapisuDysku, QStringLiteral("5"));
    EXPECT_EQ(uslugi.statusy, QStringList{QStringLiteral("/dev/pts/77")});
    EXPECT_EQ(uslugi.odswiezenia, 1);
    // Online on the same line: the port was only tested, nothing was sent,
    // and it stays closed until the next order; the modules stay listed.
    EXPECT_FALSE(lacze->PortOtwarty());
    // The name shows that the port was opened with the stored path, and the empty list of writes
    // that no order followed.
    EXPECT_EQ(port.nazwa, QStringLiteral("/dev/pts/77"));
    EXPECT_TRUE(port.zapisy.isEmpty());
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_EQ(link::stan.gModuly[3][0], 17);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // What the program writes when it ends keeps the stored reading interval.
    ASSERT_TRUE(core::ZapiszUstawieniaKoncowe());
    // Memory holds 32767 by now, but the file keeps 10. The disk-write interval is treated
    // differently: its new value 5 is written.
    EXPECT_EQ(ini.Value(), QStringLiteral("10"));
    ini.Key = QStringLiteral("DiskWriteTick");
    EXPECT_EQ(ini.Value(), QStringLiteral("5"));
}

namespace {
// A port whose opens fail for the reason given, as the system would say it.
class PortZPowodem : public link::PortTestowy {
public:
    link::BladPortu ostatniBlad() const override { return blad; }
    link::BladPortu blad;
};
} // namespace

TEST_F(DialogUstawien, PortKtoryNieOtwieraSiePokazujeStanOffLineIPowod)
{
    struct Przypadek {
        bool offLine;
        const char* port;
        link::PowodBleduPortu powod;
        const char* systemu;
        bool wskazowkaPraw;
    };
    // The first two rows differ only in the state before OK, since the result has to be the same
    // from online and offline. The last row keeps the stored port, so even the test of an
    // unchanged line has to end offline when the open fails.
    const Przypadek przypadki[] = {
        {false, "/dev/ttyNOPE", link::PowodBleduPortu::BrakUrzadzenia, "No such file or directory", false},
        {true, "/dev/ttyNOPE", link::PowodBleduPortu::BrakUrzadzenia, "No such file or directory", false},
        {false, "/dev/ttyS0", link::PowodBleduPortu::BrakUprawnien, "Permission denied", true},
        {false, "/dev/pts/77", link::PowodBleduPortu::Inny, "", false},
    };
    for (const auto& p : przypadki) {
        const std::string opis = std::string(p.port) + (p.offLine ? " offline" : " online");
        komunikaty.komunikaty.clear();
        uslugi = {};
        // OK stores the chosen port even though it does not open, so each row has to start from
        // the old one again.
        core::stan.gPortCOM = QStringLiteral("/dev/pts/77");
        link::stan.gOffLine = p.offLine;
        // Slots 0 and 3 get values other than 255, so the check of the whole table cannot pass on
        // values that were there before.
        link::stan.gModuly[0][0] = 0;
        link::stan.gModuly[3] = {17, 5};
        link::stan.gWersjeModulow[3] = QStringLiteral("20.0");

        PortZPowodem linia;
        linia.otwieralny = false;
        linia.blad = {p.powod, QString::fromLatin1(p.systemu)};
        link::Lacze laczeNaLinii(&linia, &okno, 2, 1);
        // The dialog works through the link set here, not through one handed to it. The fixture's
        // link has to be set again before laczeNaLinii goes out of scope, or the stored pointer
        // would refer to a destroyed object.
        link::UstawLacze(&laczeNaLinii);
        {
            // The inner block destroys the dialog while the replacement link is still in place.
            frmProperties d(&uslugi);
            d.show();
            d.cboCOMM()->setEditText(QString::fromLatin1(p.port));
            d.Command1()->click();
            // Still open, so another port can be picked.
            EXPECT_NE(d.result(), QDialog::Accepted) << opis;
            EXPECT_TRUE(d.isVisible()) << opis;
            EXPECT_TRUE(d.isEnabled()) << opis;
        }
        link::UstawLacze(lacze.get());

        // The offline state of a failed connect, and the main window brought in line with it.
        EXPECT_EQ(core::stan.gPortCOM, QString::fromLatin1(p.port)) << opis;
        EXPECT_TRUE(link::stan.gOffLine) << opis;
        for (int a = 0; a < link::kLiczbaAdresow; ++a)
            EXPECT_EQ(link::stan.gModuly[a], (std::array<quint8, 2>{255, 255})) << opis << " slot " << a;
        // No version of the module that was there before.
        EXPECT_EQ(link::WersjaModulu(3), QString()) << opis;
        EXPECT_EQ(uslugi.odswiezenia, 1) << opis;
        // The open failed, so no order may have reached the line.
        EXPECT_TRUE(linia.zapisy.isEmpty()) << opis;

        ASSERT_EQ(komunikaty.komunikaty.size(), 1) << opis;
        const auto& k = komunikaty.komunikaty[0];
        // The message is the general text, an empty line and the reason, built from the port name
        // and the error the port reports.
        EXPECT_EQ(k.tekst, core::Tekst("TxtMsg_029") + QStringLiteral("\n\n") +
                               link::TekstBleduPortu(QString::fromLatin1(p.port), linia.blad))
            << opis;
        // An empty dictionary entry would satisfy the comparison above, so the text itself is
        // checked too.
        EXPECT_FALSE(core::Tekst("TxtMsg_029").isEmpty());
        EXPECT_TRUE(k.tekst.contains(QString::fromLatin1(p.port))) << opis;
        // A row without a system text passes here, because every string contains the empty one.
        EXPECT_TRUE(k.tekst.contains(QString::fromLatin1(p.systemu))) << opis;
        // The hint names the group that gives access to serial ports on many Linux systems. It
        // belongs to a refused permission and would mislead for a missing device.
        EXPECT_EQ(k.tekst.contains(QStringLiteral("dialout")), p.wskazowkaPraw) << opis;
        EXPECT_EQ(k.ikona, core::Ikona::Krytyczna) << opis;
        EXPECT_EQ(k.tytul, core::Tekst("TxtMsg_030")) << opis;
    }
}

// The real serial port: the reason is QSerialPort's own text.
TEST_F(DialogUstawien, UrzadzenieKtoregoNieMaNazwanePrzezSystem)
{
    // A separate port fails first to obtain the system's wording. Comparing with that text keeps
    // the test independent of the language and version of the library.
    link::PortSzeregowy wzor;
    ASSERT_FALSE(wzor.otworz(QStringLiteral("/dev/ttyNOPE"), {}));
    const QString systemu = wzor.ostatniBlad().tekst;
    ASSERT_FALSE(systemu.isEmpty());

    link::PortSzeregowy linia;
    link::Lacze laczeNaLinii(&linia, &okno, 2, 1);
    link::UstawLacze(&laczeNaLinii);
    link::stan.gModuly[3] = {17, 5};
    {
        frmProperties d(&uslugi);
        d.show();
        d.cboCOMM()->setEditText(QStringLiteral("/dev/ttyNOPE"));
        d.Command1()->click();
    }
    link::UstawLacze(lacze.get());

    EXPECT_TRUE(link::stan.gOffLine);
    EXPECT_EQ(link::stan.gModuly[3][0], 255);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("/dev/ttyNOPE")));
    EXPECT_TRUE(komunikaty.komunikaty[0].tekst.contains(systemu));
    EXPECT_FALSE(komunikaty.komunikaty[0].tekst.contains(QStringLiteral("dialout")));
}

// Offline, OK connects; online, OK with another port connects too, since the
// modules listed were found on the old one.
TEST_F(DialogUstawien, OKLaczySieZSymulowanymAnalizatoremNaNowymPorcie)
{
    // Both passes have to end in the same connected state. Offline, OK connects anyway; online, it
    // does so because the server's path differs from the stored port.
    for (const bool offLine : {true, false}) {
        sim::Analizator analizator;
        // This is the last number of the version "17.0.3" expected below.
        analizator.cpu.wersjaPodrzedna = 0x03;
        sim::Modul m;
        m.typ = 23;
        m.gaz = 5;
        // Slot 3 is the one place where the test puts a module, so after connecting it reads 23
        // and 5, while slot 4 reads 255.
        analizator.wstawModul(3, m);
        sim::SerwerPty serwer(analizator);
        QString blad;
        // The server has to be open before its path is typed into the dialog.
        ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();

        link::PortSzeregowy linia;
        link::Lacze laczeNaLinii(&linia, &okno, 5, 1);
        link::UstawLacze(&laczeNaLinii);
        core::stan.gPortCOM = QStringLiteral("/dev/pts/77");
        link::stan.gOffLine = offLine;
        // A module left from the old line, in a slot where the simulated analyzer has none. It has
        // to turn into 255, which shows that the list is built anew and not merged.
        link::stan.gModuly[5] = {17, 5};
        uslugi = {};

        {
            frmProperties d(&uslugi);
            d.show();
            // A pseudo-terminal is typed, since no list shows it.
            d.cboCOMM()->setEditText(serwer.sciezka());
            d.Command1()->click();

            EXPECT_EQ(d.result(), QDialog::Accepted) << offLine;
            EXPECT_TRUE(d.isEnabled()) << offLine;
        }
        EXPECT_EQ(core::stan.gPortCOM, serwer.sciezka()) << offLine;
        EXPECT_FALSE(link::stan.gOffLine) << offLine;
        EXPECT_EQ(link::stan.gWersjaCPU, QStringLiteral("17.0.3")) << offLine;
        EXPECT_EQ(link::stan.gModuly[3][0], 23) << offLine;
        EXPECT_EQ(link::stan.gModuly[3][1], 5) << offLine;
        EXPECT_EQ(link::stan.gModuly[4][0], 255) << offLine;
        EXPECT_EQ(link::stan.gModuly[5][0], 255) << offLine;
        // At least one refresh is required; connecting may ask for more, so the exact number is
        // left open.
        EXPECT_GE(uslugi.odswiezenia, 1) << offLine;
        EXPECT_TRUE(komunikaty.komunikaty.isEmpty()) << offLine;
        // The analyzer heard the identification of the CPU first.
        ASSERT_FALSE(analizator.odebraneRamki().empty()) << offLine;
        // Order 9 to address 0 goes out as seven bytes, the order followed by six zeros, without
        // the leading 0x0A and address of a module frame.
        EXPECT_EQ(analizator.odebraneRamki().front().bajty, test::Bajty({9, 0, 0, 0, 0, 0, 0})) << offLine;

        // The line is closed while the server still exists, and the fixture's link is set again
        // before the local one is destroyed at the end of the pass.
        linia.zamknij();
        link::UstawLacze(lacze.get());
    }
}

TEST_F(DialogUstawien, ZamkniecieDialoguZerujeFormeWywolujaca)
{
    {
        frmProperties d(&uslugi);
        EXPECT_EQ(core::stan.gFormaWywolujaca, &d);
    }
    // The pointer has to be cleared with the dialog, or later code could use a form that no longer
    // exists.
    EXPECT_EQ(core::stan.gFormaWywolujaca, nullptr);
}

TEST_F(DialogUstawien, PokazModalnieZamykanyPrzerwij)
{
    // Pokaz() blocks until the dialog closes, so the click has to be queued beforehand. The zero
    // timer fires once the dialog's event loop runs, and the dialog is looked up among the
    // top-level windows because Pokaz() creates it itself.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmProperties*>(w))
                d->Command2()->click();
    });
    EXPECT_EQ(frmProperties::Pokaz(&uslugi), QDialog::Rejected);
    EXPECT_EQ(uslugi.portWStatusie, 1);
}
