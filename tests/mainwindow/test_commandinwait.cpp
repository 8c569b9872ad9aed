// A window's command clicked while a reading waits for its reply (the event
// loop runs in every wait, so the click lands inside it): the command is
// carried out once that reading's exchange has ended, exactly as the same
// command clicked between two exchanges, with the same true box. Every window
// and dialog with a command that talks to the analyzer has rows here, over
// the readings of `odczyty_cykliczne.h` (a window without a reading of its
// own is clicked while another window's reading waits).

#include "odczyty_cykliczne.h"

#include "boards/ui/avrtimedialog.h"
#include "boards/ui/channeldialog.h"
#include "config/ui/anaoutwindow.h"
#include "config/ui/fuelwindow.h"
#include "config/ui/printoutswindow.h"
#include "config/ui/screenswindow.h"
#include "core/ui/windowregistry.h"
#include "irboards/ui/dividerdialog.h"
#include "irboards/ui/typirdialog.h"
#include "ircal/ui/rangedialog.h"
#include "ircal/ui/serialdialog.h"
#include "ircal/ui/zeroshiftdialog.h"
#include "link/ordercodes.h"
#include "mainwindow/memorytools/state.h"
#include "mainwindow/memorytools/ui/flashee.h"
#include "mainwindow/memorytools/ui/raportrom.h"
#include "mainwindow/memorytools/ui/restorefactory.h"
#include "mainwindow/ui/mainwindow.h"
#include "mainwindow/ui/openers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimerEvent>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vx;
using namespace vx::test::odczyty;

namespace {

// --- the rows -------------------------------------------------------------------

// A window with commands: the readings opened first (rows of kWiersze, on the
// slot of the first), the window whose commands are clicked (one of their
// windows, or a window made afresh before each click), and the commands.
struct OknoPolecen {
    const char* nazwa;
    std::vector<const char*> odczyty;
    // The window whose commands are clicked: okna[okno], or (when `fabryka`
    // is given) the window it makes.
    int okno = -1;
    std::function<QWidget*()> fabryka = {};
    std::vector<const char*> polecenia = {};
    // A window whose commands are off while it measures: `stop` is pressed
    // right before the command (inside the wait, as a technician stops and
    // at once gives the command), and again afterwards to measure on; or the
    // windows of `zatrzymane` (okna[i], its Stop) are stopped for good before
    // anything, and another window's reading waits when the command is clicked.
    const char* stop = nullptr;
    std::vector<std::pair<int, const char*>> zatrzymane = {};
    // Before each click: answers to input boxes (by command), message box
    // answers, boxes filled.
    std::map<std::string, QString> wpisy = {};
    QList<core::Odpowiedz> odpowiedzi = {};
    std::function<void(QWidget*)> przygotuj = {};
};

struct WierszPolecenia {
    const OknoPolecen* okno;
    std::string polecenie;
};

void PrintTo(const WierszPolecenia& w, std::ostream* os) { *os << w.okno->nazwa << " " << w.polecenie; }

// The window of this name among the top-level widgets.
QWidget* OknoONazwie(const QString& nazwa)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nazwa)
            return w;
    return nullptr;
}

// A dialog of an IR window, as its window opens it.
QWidget* DialogIR(QWidget* dialog, const char* wywolujaca)
{
    core::stan.gNazwaFormyWywolujacej = QLatin1String(wywolujaca);
    core::stan.gFormaWywolujaca = OknoONazwie(QLatin1String(wywolujaca));
    return dialog;
}

void UstawPole(QWidget* okno, const char* nazwa, const QString& tekst)
{
    if (auto* p = okno->findChild<QLineEdit*>(QLatin1String(nazwa)))
        p->setText(tekst);
}

const std::map<std::string, QString> kKorekcje = {
    {"Command13", QStringLiteral("5")}, {"Command8", QStringLiteral("5")}, {"Command15", QStringLiteral("-5")}};

// Each command that talks to the analyzer and can be clicked while a reply
// is awaited. The analog-input window turns its commands on only once its own
// last reading has returned, and no other reading runs over its board, so no
// click of it lands in a wait (its commands go through the same
// PodlaczPrzycisk as the other board windows'); the results window's
// commands (Close, the file) send nothing, and its reading is the one the
// configuration windows' commands meet.
const std::vector<OknoPolecen>& OknaPolecen()
{
    static const std::vector<OknoPolecen> okna = {
        // Both IR windows and the NTC calibration windows stopped, while the
        // pressure dialog over the IR window reads.
        {.nazwa = "OlderIR",
         .odczyty = {"PressureOverOlderIR"},
         .okno = 0,
         .polecenia = {"Command3", "Command14", "Command11", "Command5", "Command13", "Command8", "Command15",
                       "Command19", "Command20"},
         .zatrzymane = {{0, "Command7"}},
         .wpisy = kKorekcje},
        {.nazwa = "NewerIR",
         .odczyty = {"PressureOverNewerIR"},
         .okno = 0,
         .polecenia = {"Command3", "Command14", "Command11", "Command5", "Command13", "Command8", "Command15",
                       "Command23", "Command26", "Command27", "Command24", "Command19", "Command28"},
         .zatrzymane = {{0, "Command7"}},
         .wpisy = kKorekcje},
        {.nazwa = "NtcOlder",
         .odczyty = {"PressureOverOlderIR", "NtcOlder"},
         .okno = 2,
         .polecenia = {"OKButton"},
         .zatrzymane = {{0, "Command7"}, {2, "Command2"}}},
        {.nazwa = "NtcNewer",
         .odczyty = {"PressureOverNewerIR", "NtcNewer"},
         .okno = 2,
         .polecenia = {"Command1(1)", "Command3(0)"},
         .zatrzymane = {{0, "Command7"}, {2, "Command2"}}},
        // The dialogs with a reading over their measuring IR window.
        {.nazwa = "DriftOverOlderIR", .odczyty = {"DriftOverOlderIRAfterSave"}, .okno = 1, .polecenia = {"Command13"}},
        {.nazwa = "DriftOverNewerIR",
         .odczyty = {"DriftOverNewerIR"},
         .okno = 1,
         .polecenia = {"btnSave", "cbOnOffTempCorr"}},
        {.nazwa = "PressureOverNewerIR",
         .odczyty = {"NewerIR"},
         .fabryka = [] { return compensation::UtworzFrmPressAtm_vx2(); },
         .polecenia = {"Command2"}},
        {.nazwa = "O2ZeroCorrection",
         .odczyty = {"O2ZeroCorrectionOverMultiSensor"},
         .okno = 1,
         .polecenia = {"OKButton"},
         .stop = "Command4",
         .przygotuj = [](QWidget* o) { UstawPole(o, "Text1", QStringLiteral("20.9")); }},
        // The board windows: stopped, and the command given at once.
        {.nazwa = "Electrochemical",
         .odczyty = {"Electrochemical"},
         .okno = 0,
         .polecenia = {"cmdKal(0)", "cmdZeruj(0)", "cmdUsun(0)", "CmdTypGazu(0)", "cmdStandard", "Command3", "Command9",
                       "Command5", "Command6", "Command8", "Command7"},
         .stop = "Command4"},
        {.nazwa = "Temperature",
         .odczyty = {"Temperature"},
         .okno = 0,
         .polecenia = {"cmdKal(0)", "cmdZeruj(0)", "cmdUsun(0)", "Command12", "Command7"},
         .stop = "Command4"},
        {.nazwa = "MultiSensor",
         .odczyty = {"MultiSensor"},
         .okno = 0,
         .polecenia = {"cmdKal(0)", "cmdZeruj(0)", "cmdUsun(0)", "Command6", "Command9", "Command10", "Command7"},
         .stop = "Command4"},
        {.nazwa = "CpuSettings",
         .odczyty = {"CpuStatePolling", "LiveResults"},
         .okno = 0,
         .polecenia = {"Command1", "Command2", "Command4", "OKButton"},
         .zatrzymane = {{0, "Command3"}}},
        // The dialogs of the boards over their measuring window.
        {.nazwa = "GasTypeIR",
         .odczyty = {"NewerIR"},
         .fabryka = [] { return DialogIR(irboards::UtworzFrmTypIR(), "frmSensIR2ch_vexlor"); },
         .polecenia = {"OKButton"}},
        {.nazwa = "DividerIR",
         .odczyty = {"NewerIR"},
         .fabryka = [] { return DialogIR(irboards::UtworzFrmDividerIR(), "frmSensIR2ch_vexlor"); },
         .polecenia = {"OKButton"}},
        {.nazwa = "AveragingTimeIR",
         .odczyty = {"NewerIR"},
         .fabryka = [] { return DialogIR(boards::UtworzFrmAVRTimeIR(), "frmSensIR2ch_vexlor"); },
         .polecenia = {"OKButton"}},
        {.nazwa = "SerialNumberIR",
         .odczyty = {"OlderIR"},
         .fabryka = [] { return DialogIR(ircal::UtworzFrmSerialIR(), "frmSensIR2ch"); },
         .polecenia = {"Command2"},
         .przygotuj = [](QWidget* o) { UstawPole(o, "Text1", QStringLiteral("1234")); }},
        {.nazwa = "ZeroShiftIR",
         .odczyty = {"OlderIR"},
         .fabryka = [] { return DialogIR(ircal::UtworzFrmZeroShift(), "frmSensIR2ch"); },
         .polecenia = {"OKButton"}},
        {.nazwa = "RangeIR",
         .odczyty = {"OlderIR"},
         .fabryka = [] { return DialogIR(ircal::UtworzFrmZakresIR(), "frmSensIR2ch"); },
         .polecenia = {"Command1"}},
        {.nazwa = "ChannelDialog",
         .odczyty = {"Electrochemical"},
         .fabryka =
             [] {
                 core::stan.gNazwaFormyWywolujacej = boards::kNazwaOknaElch;
                 auto* d = new boards::frmTypElch();
                 d->Form_Load();
                 d->PrzygotujDlaElch(0);
                 return d;
             },
         .polecenia = {"OKButton"}},
        // The memory tools on the older IR board while its window and its
        // pressure dialog read; the configuration windows while the results
        // window reads.
        {.nazwa = "MemoryEditor",
         .odczyty = {"PressureOverOlderIR"},
         .fabryka = [] { return mainwindow::UtworzFrmFlashEE(); },
         .polecenia = {"Command1", "Command4", "btnSaveEE"},
         .odpowiedzi = {core::Odpowiedz::Nie},
         .przygotuj =
             [](QWidget* o) {
                 // The image to write: the module's own, read first.
                 if (auto* e = qobject_cast<mainwindow::frmFlashEE*>(o); e && !mainwindow::stanPamieci.gObrazEEWazny)
                     e->Command1_Click();
                 UstawPole(o, "txtEEAddr", QStringLiteral("40"));
             }},
        {.nazwa = "MemoryReport",
         .odczyty = {"PressureOverOlderIR"},
         .fabryka = [] { return mainwindow::UtworzFrmRaportROM(); },
         .polecenia = {"cmdRead"}},
        {.nazwa = "FactoryRestore",
         .odczyty = {"PressureOverOlderIR"},
         .fabryka = [] { return mainwindow::UtworzFrmRestoreFactory(); },
         .polecenia = {"Command1", "Command2(6)"},
         .odpowiedzi = {core::Odpowiedz::Nie},
         .przygotuj =
             [](QWidget*) {
                 // Each run writes its backups anew.
                 QDir katalog(core::stan.gKatalogDanych);
                 for (const QString& plik : katalog.entryList({QStringLiteral("*.bin")}, QDir::Files))
                     katalog.remove(plik);
             }},
        {.nazwa = "AnalogOutputs",
         .odczyty = {"LiveResults"},
         .fabryka = [] { return config::UtworzFrmAnaOutUser(nullptr); },
         .polecenia = {"Command1"}},
        {.nazwa = "Fuels",
         .odczyty = {"LiveResults"},
         .fabryka = [] { return config::UtworzFrmFuel(nullptr); },
         .polecenia = {"Command1"}},
        {.nazwa = "Printouts",
         .odczyty = {"LiveResults"},
         .fabryka = [] { return config::UtworzFrmPrintOuts(nullptr); },
         .polecenia = {"OKButton"}},
        {.nazwa = "Screens",
         .odczyty = {"LiveResults"},
         .fabryka = [] { return config::UtworzFrmScreens(nullptr); },
         .polecenia = {"Command2", "Command3"}},
    };
    return okna;
}

std::vector<WierszPolecenia> WierszePolecen()
{
    std::vector<WierszPolecenia> wiersze;
    for (const OknoPolecen& o : OknaPolecen())
        for (const char* p : o.polecenia)
            wiersze.push_back({&o, p});
    return wiersze;
}

const Wiersz* WierszOdczytu(const char* nazwa)
{
    for (const Wiersz& w : kWiersze)
        if (std::string(w.nazwa) == nazwa)
            return &w;
    return nullptr;
}

// --- what a click did -------------------------------------------------------------

// Notes which readings' timers are ticking now (their windows, innermost
// last): the event is handled inside the filter, so its end is seen too.
class StraznikTiku : public QObject {
public:
    StraznikTiku(QObject* timer, QWidget* okno, QList<QPointer<QWidget>>* tikajace)
        : QObject(timer), m_okno(okno), m_tikajace(tikajace)
    {
    }
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        if (zdarzenie->type() != QEvent::Timer || m_wewnatrz)
            return false;
        m_wewnatrz = true;
        m_tikajace->append(m_okno);
        QTimerEvent kopia(static_cast<QTimerEvent*>(zdarzenie)->timerId());
        QCoreApplication::sendEvent(obiekt, &kopia);
        m_tikajace->removeLast();
        m_wewnatrz = false;
        return true;
    }

private:
    QPointer<QWidget> m_okno;
    QList<QPointer<QWidget>>* m_tikajace;
    bool m_wewnatrz = false;
};

// The warnings of the transport: an order refused because another exchange waits.
int gOdmowy = 0;
QtMessageHandler gPoprzedniHandler = nullptr;
void LiczOdmowy(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst)
{
    if (tekst.contains(QLatin1String("refused")))
        ++gOdmowy;
    if (gPoprzedniHandler)
        gPoprzedniHandler(typ, kontekst, tekst);
}

// Where two frame lists part: the frames around it, expected | sent.
std::string PierwszaRoznica(const QStringList& wzor, const QStringList& ramki)
{
    qsizetype i = 0;
    while (i < wzor.size() && i < ramki.size() && wzor[i] == ramki[i])
        ++i;
    std::string s = "expected " + std::to_string(wzor.size()) + " frames, sent " + std::to_string(ramki.size())
                    + "; first difference at " + std::to_string(i) + ":";
    const auto ramka = [](const QStringList& l, qsizetype j) { return j < l.size() ? l[j].toStdString() : "-"; };
    for (qsizetype j = std::max<qsizetype>(0, i - 3); j < i + 5 && (j < wzor.size() || j < ramki.size()); ++j)
        s += "\n  " + std::to_string(j) + ": " + ramka(wzor, j) + " | " + ramka(ramki, j);
    return s;
}

struct Przebieg {
    // The frames the command sent (outside every reading's tick): a read
    // whole, another its head (the order and its address); and the length.
    QStringList ramki;
    QStringList pudelka;
    int dialogi = 0;
};

class PolecenieWOdczycie : public OdczytyCykliczne, public ::testing::WithParamInterface<WierszPolecenia> {
protected:
    void SetUp() override
    {
        OdczytyCykliczne::SetUp();
        if (HasFatalFailure())
            return;
        mainwindow::RejestrujOknaProgramu();
        gOdmowy = 0;
        gPoprzedniHandler = qInstallMessageHandler(LiczOdmowy);
        // The fixture's simulator, every frame noted with whether a
        // reading's tick sent it; the click is posted when a frame of a tick
        // goes out, so it lands in that frame's reply wait.
        port.ustawResponderKawalkow([this](const QByteArray& zapisane, int predkosc) {
            m_ramki.append({zapisane, !m_tikajace.isEmpty()});
            // Another window's reading (a window keeps its commands off while
            // it reads), or its own when it is stopped right before the command.
            if (m_uzbrojony && !m_tikajace.isEmpty() && (GetParam().okno->stop || m_tikajace.constLast() != m_okno)) {
                m_uzbrojony = false;
                QTimer::singleShot(0, [this] { KliknijWOczekiwaniu(); });
            }
            return test::KawalkiWCzasie(analizator, zapisane, predkosc, 1);
        });
        m_zamykacz.setInterval(1);
        QObject::connect(&m_zamykacz, &QTimer::timeout, [this] {
            // A dialog a command opened modally: closed as soon as it shows.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == m_okno)
                return;
            // Counted once, however many times it refuses to close at once.
            if (!m_widziane.contains(w)) {
                m_widziane.append(w);
                ++m_dialogi;
            }
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        m_zamykacz.start();
    }
    void TearDown() override
    {
        m_zamykacz.stop();
        port.ustawResponderKawalkow(nullptr);
        qInstallMessageHandler(gPoprzedniHandler);
        for (const QPointer<QWidget>& d : m_wlasne)
            delete d.data();
        m_wlasne.clear();
        OdczytyCykliczne::TearDown();
        core::WyrejestrujWszystkieOkna();
        core::stan.gNazwaFormyWywolujacej.clear();
    }

    void PilnujTikow(QWidget* okno)
    {
        for (QTimer* t : Timery(okno))
            t->installEventFilter(new StraznikTiku(t, okno, &m_tikajace));
    }

    // The window whose commands are clicked, made afresh when the row makes it.
    QWidget* OknoPolecenia()
    {
        const OknoPolecen& o = *GetParam().okno;
        if (!o.fabryka)
            return o.okno >= 0 && std::size_t(o.okno) < okna.size() ? okna[std::size_t(o.okno)].get() : nullptr;
        QWidget* w = o.fabryka();
        m_wlasne.append(w);
        for (QTimer* t : Timery(w))
            t->setInterval(kTikMs);
        PilnujTikow(w);
        return w;
    }

    QAbstractButton* Przycisk(QWidget* okno) const
    {
        return okno ? okno->findChild<QAbstractButton*>(QString::fromStdString(GetParam().polecenie)) : nullptr;
    }

    void Przygotuj()
    {
        const OknoPolecen& o = *GetParam().okno;
        pudelka.teksty.clear();
        if (auto it = o.wpisy.find(GetParam().polecenie); it != o.wpisy.end())
            pudelka.teksty = {it->second};
        pudelka.odpowiedzi = o.odpowiedzi;
        if (o.przygotuj)
            o.przygotuj(m_okno);
    }

    // Stop (when the window measures), then the command.
    void Kliknij(QWidget* okno)
    {
        const OknoPolecen& o = *GetParam().okno;
        auto* stop = o.stop ? okno->findChild<QAbstractButton*>(QLatin1String(o.stop)) : nullptr;
        if (stop && Mierzy(okno))
            stop->click();
        QAbstractButton* b = Przycisk(okno);
        m_wlaczony = b && b->isEnabled();
        if (m_wlaczony)
            b->click();
    }

    void KliknijWOczekiwaniu()
    {
        m_wCzekaniu = link::BiezaceLacze().czeka() && !m_tikajace.isEmpty();
        m_kliknieto = true;
        Kliknij(m_okno);
    }

    // A memory read: a cell through the CPU or direct, or the CPU's memory.
    static bool Odczyt(const QByteArray& r)
    {
        const auto bajt = [&r](int i) { return i < r.size() ? quint8(r[i]) : -1; };
        return (bajt(0) == link::kRozkazPrzekazania && bajt(2) == link::kRozkazOdczytuEE)
               || bajt(0) == link::kRozkazOdczytuEE || bajt(0) == link::kRozkazOdczytuPamieci;
    }

    Przebieg Od(qsizetype ramkaOd, qsizetype pudelkoOd, int dialogiOd) const
    {
        Przebieg p;
        // As the command asked them: the link asks a frame again when its
        // answer came as a late one could (a stall of the machine is
        // enough), so how often depends on the clock. Which cells the
        // command reads and writes, and in which order, does not.
        QList<QByteArray> ramki;
        for (qsizetype i = ramkaOd; i < m_ramki.size(); ++i)
            if (!m_ramki[i].second)
                ramki.append(m_ramki[i].first);
        // A read whole (it carries no value read live), another its head.
        for (const QByteArray& r : test::ZwinPowtorzenia(ramki))
            p.ramki.append(QString::fromLatin1((Odczyt(r) ? r : r.left(3)).toHex(' ')) + QStringLiteral("/")
                           + QString::number(r.size()));
        // The boxes as they read, but for their numbers (a value read live).
        static const QRegularExpression liczba(QStringLiteral("\\d+"));
        for (qsizetype i = pudelkoOd; i < pudelka.komunikaty.size(); ++i) {
            const core::Komunikat& k = pudelka.komunikaty[i];
            p.pudelka.append(QString(k.tytul + QStringLiteral(" | ") + k.tekst).replace(liczba, QStringLiteral("#")));
        }
        p.dialogi = m_dialogi - dialogiOd;
        return p;
    }

    bool CzekajNaTiki(int ile)
    {
        const auto tiki = [this] {
            int n = 0;
            for (const auto& r : m_ramki)
                n += r.second ? 1 : 0;
            return n;
        };
        const int od = tiki();
        return test::DoczekajSie([&] { return tiki() >= od + ile; });
    }

    QList<QPair<QByteArray, bool>> m_ramki;
    QList<QPointer<QWidget>> m_wlasne;
    QPointer<QWidget> m_okno;
    QTimer m_zamykacz;
    QList<QPointer<QWidget>> m_tikajace;
    QList<QPointer<QWidget>> m_widziane;
    int m_dialogi = 0;
    bool m_uzbrojony = false;
    bool m_kliknieto = false;
    bool m_wCzekaniu = false;
    bool m_wlaczony = false;
};

TEST_P(PolecenieWOdczycie, WykonanePoWymianieJakMiedzyWymianami)
{
    const OknoPolecen& o = *GetParam().okno;
    ASSERT_FALSE(o.odczyty.empty());
    for (const char* nazwa : o.odczyty) {
        const Wiersz* w = WierszOdczytu(nazwa);
        ASSERT_NE(w, nullptr) << nazwa;
        if (nazwa == o.odczyty.front())
            Zaznacz(w->slot);
        w->otworz(*this);
    }
    ASSERT_FALSE(okna.empty());
    for (const auto& okno : okna)
        PilnujTikow(okno.get());
    ASSERT_TRUE(KtosMierzy());
    ASSERT_TRUE(CzekajNaTiki(4));
    for (const auto& [i, stop] : o.zatrzymane) {
        QWidget* okno = okna[std::size_t(i)].get();
        okno->findChild<QAbstractButton*>(QLatin1String(stop))->click();
        ASSERT_TRUE(test::DoczekajSie([&] { return !Mierzy(okno); }));
    }

    // Between two exchanges: the command as it runs when nothing waits.
    m_okno = OknoPolecenia();
    ASSERT_NE(m_okno, nullptr);
    ASSERT_NE(Przycisk(m_okno), nullptr) << GetParam().polecenie;
    const bool mierzylo = Mierzy(m_okno);
    Przygotuj();
    ASSERT_TRUE(CzekajNaTiki(2));
    // A window stopped for good gives its commands once its last reading is over.
    if (!o.zatrzymane.empty()) {
        ASSERT_TRUE(test::DoczekajSie([&] { return Przycisk(m_okno)->isEnabled(); })) << "the command is off";
    }
    qsizetype ramki = m_ramki.size();
    qsizetype pudelkaOd = pudelka.komunikaty.size();
    int dialogi = m_dialogi;
    Kliknij(m_okno);
    ASSERT_TRUE(m_wlaczony) << "the command is off";
    const Przebieg wzor = Od(ramki, pudelkaOd, dialogi);
    const bool offLine = link::stan.gOffLine;
    ASSERT_FALSE(wzor.ramki.isEmpty()) << "the command sent nothing; boxes: "
                                       << wzor.pudelka.join(QStringLiteral(" || ")).toStdString();
    ASSERT_EQ(gOdmowy, 0);

    // Measuring again, and the same command clicked while a reading's
    // exchange waits for its reply.
    if (!o.fabryka && o.stop && mierzylo && !Mierzy(m_okno)) {
        if (auto* s = m_okno->findChild<QAbstractButton*>(QLatin1String(o.stop)))
            s->click();
    }
    if (o.fabryka)
        m_okno = OknoPolecenia();
    ASSERT_TRUE(CzekajNaTiki(3));
    Przygotuj();
    if (!o.zatrzymane.empty()) {
        ASSERT_TRUE(test::DoczekajSie([&] { return Przycisk(m_okno)->isEnabled(); })) << "the command is off";
    }
    ramki = m_ramki.size();
    pudelkaOd = pudelka.komunikaty.size();
    dialogi = m_dialogi;
    m_uzbrojony = true;
    ASSERT_TRUE(test::DoczekajSie([&] { return m_kliknieto; }));
    ASSERT_TRUE(m_wCzekaniu) << "the click did not land in a reply wait";
    ASSERT_TRUE(m_wlaczony) << "the command is off";
    test::DoczekajSie([&] {
        const Przebieg p = Od(ramki, pudelkaOd, dialogi);
        return gOdmowy > 0
               || (p.ramki.size() >= wzor.ramki.size() && p.pudelka.size() >= wzor.pudelka.size()
                   && p.dialogi >= wzor.dialogi && m_tikajace.isEmpty() && !link::BiezaceLacze().czeka());
    });
    const Przebieg p = Od(ramki, pudelkaOd, dialogi);
    EXPECT_EQ(gOdmowy, 0) << "orders refused";
    EXPECT_TRUE(p.ramki == wzor.ramki) << PierwszaRoznica(wzor.ramki, p.ramki);
    EXPECT_EQ(p.pudelka.join(QStringLiteral(" || ")).toStdString(),
              wzor.pudelka.join(QStringLiteral(" || ")).toStdString());
    EXPECT_EQ(p.dialogi, wzor.dialogi);
    EXPECT_EQ(link::stan.gOffLine, offLine);
}

INSTANTIATE_TEST_SUITE_P(KazdeOkno, PolecenieWOdczycie, ::testing::ValuesIn(WierszePolecen()),
                         [](const ::testing::TestParamInfo<WierszPolecenia>& i) {
                             std::string n = std::string(i.param.okno->nazwa) + "_" + i.param.polecenie;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             while (!n.empty() && n.back() == '_')
                                 n.pop_back();
                             return n;
                         });

} // namespace

namespace {

// --- the memory editor's status after a write ------------------------------------

class GlowneOkno : public mainwindow::MDIForm1 {
public:
    using MDIForm1::MDIForm1;
    void Beep() override {}
};

// A cell write from the memory editor that the module did not answer leaves
// the main window's status bar "Off Line"; the next one, confirmed, shows the
// link on line again.
class StatusEdytoraPamieci : public OdczytyCykliczne {};

TEST_F(StatusEdytoraPamieci, PoZapisieStatusPokazujeLaczeJakJest)
{
    portZnika = false;
    GlowneOkno glowne(&port, kTikOdpowiedziMs, 1);
    glowne.PodstawTekstyMDI();
    ASSERT_NE(glowne.Option1(6), nullptr);
    glowne.Option1(6)->setChecked(true);
    glowne.OdswiezOknoGlowne();
    std::unique_ptr<QWidget> edytor(mainwindow::UtworzFrmFlashEE());
    auto* zapisz = edytor->findChild<QAbstractButton*>(QStringLiteral("btnSaveEE"));
    ASSERT_NE(zapisz, nullptr);
    UstawPole(edytor.get(), "txtEEAddr", QStringLiteral("40"));
    const auto naKoncu = [&](const char* koniec) { return glowne.TekstStatusu().endsWith(QLatin1String(koniec)); };

    // The analyzer silent: the write fails, and the link is down.
    wylacz = true;
    pudelka.komunikaty.clear();
    zapisz->click();
    ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(link::stan.gOffLine);
    ASSERT_TRUE(naKoncu(", Off Line")) << glowne.TekstStatusu().toStdString();

    // Back: the write is confirmed, and the status bar says so.
    wylacz = false;
    pudelka.komunikaty.clear();
    zapisz->click();
    ASSERT_EQ(pudelka.komunikaty.size(), 1) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(pudelka.komunikaty[0].ikona, core::Ikona::Informacja) << pudelka.komunikaty[0].tekst.toStdString();
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_TRUE(naKoncu(", On Line")) << glowne.TekstStatusu().toStdString();
}

} // namespace

namespace {

// --- a command whose turn finds the link gone -------------------------------------

// The analyzer goes while the board window's reading waits for its reply, and
// the technician stops the window and zeroes a channel inside that wait: the
// reading loses the link and says so in its box; the zeroing sends nothing,
// and its one box says that nothing was sent and why. The port goes with the
// analyzer or stays on a silent line.
class PolecenieBezLacza : public OdczytyCykliczne, public ::testing::WithParamInterface<bool> {};

TEST_P(PolecenieBezLacza, NicNieWyslanoJednoPudelko)
{
    portZnika = GetParam();
    const Wiersz* w = WierszOdczytu("Electrochemical");
    ASSERT_NE(w, nullptr);
    Zaznacz(w->slot);
    w->otworz(*this);
    QWidget* okno = Okno<QWidget>(0);
    ASSERT_TRUE(Mierzy(okno));
    const qsizetype poOtwarciu = Ramki();
    ASSERT_TRUE(test::DoczekajSie([&] { return Ramki() >= poOtwarciu + 6; }));
    pudelka.komunikaty.clear();

    // The first frame the analyzer leaves unanswered: Stop and the zeroing
    // are clicked while the reading waits for its reply.
    bool kliknieto = false;
    bool wCzekaniu = false;
    qsizetype ramkiPrzyKliknieciu = 0;
    port.ustawResponderKawalkow([&](const QByteArray&, int) {
        if (portZnika)
            port.otwieralny = false;
        if (!kliknieto) {
            kliknieto = true;
            QTimer::singleShot(0, [&] {
                wCzekaniu = link::BiezaceLacze().czeka();
                ramkiPrzyKliknieciu = port.zapisy.size();
                okno->findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();
                okno->findChild<QAbstractButton*>(QStringLiteral("cmdZeruj(0)"))->click();
            });
        }
        return QList<link::PortTestowy::Kawalek>{};
    });
    ASSERT_TRUE(test::DoczekajSie([&] { return pudelka.komunikaty.size() >= 2; }))
        << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(wCzekaniu);
    ASSERT_TRUE(test::DoczekajSie([&] { return !link::BiezaceLacze().czeka(); }));
    ASSERT_EQ(pudelka.komunikaty.size(), 2) << pudelka.tekstyKomunikatow().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(pudelka.komunikaty[0].tytul, core::Tekst("TxtLink_011"));
    const core::Komunikat& k = pudelka.komunikaty[1];
    EXPECT_EQ(k.tytul, core::Tekst("TxtLink_020"));
    // Why: as the reading found the link lost.
    const bool nieotwarty = pudelka.komunikaty[0].tekst.contains(core::Tekst("TxtMsg_128"));
    EXPECT_EQ(k.tekst.toStdString(),
              (core::Tekst("TxtLink_019") + QLatin1Char('\n')
               + (nieotwarty ? core::Tekst("TxtMsg_128") : core::Tekst("TxtMsg_130")))
                  .toStdString());
    // The zeroing wrote nothing: no frame went out after the click but the
    // reading's own resend.
    ASSERT_GT(ramkiPrzyKliknieciu, 0);
    for (qsizetype i = ramkiPrzyKliknieciu; i < port.zapisy.size(); ++i)
        EXPECT_EQ(port.zapisy[i].dane, port.zapisy[ramkiPrzyKliknieciu - 1].dane) << i;
    EXPECT_FALSE(Mierzy(okno));
}

INSTANTIATE_TEST_SUITE_P(PortZnikaLubCichaLinia, PolecenieBezLacza, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "PortGone" : "SilentLine");
                         });

} // namespace
