#pragma once
// Cyclic readings: the windows and dialogs whose timer reads the analyzer
// every second or two. When the link breaks under such a reading, the
// transport would show its message at every exchange of every tick while the
// timer runs on through the boxes, and the technician could only click them
// away. Instead each tick runs quiet (the transport counts its messages, as
// in CichaPraca); a tick that lost the link stops every cyclic reading, as
// each one's Stop command does, and says so in one box. Start measures again
// once the analyzer answers.
//
// How a window or dialog uses it:
// - it holds a PomiarCykliczny for its whole life; its stop turns measuring
//   off as its Stop command does, and does nothing when it is not measuring
//   (never a toggle that could start it);
// - its tick runs the reading inside a TikPomiaru and ends with Zakoncz();
//   the reading stops at the first exchange that failed, or asks
//   PomiarUtracony() between its exchanges.

#include "core/messages.h"
#include "link/transport.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace vx::link {

// A window or dialog with a cyclic reading, while it lives.
class PomiarCykliczny {
public:
    // `zatrzymaj`: measuring off as Stop leaves it (nothing when it is not
    // measuring); `mierzy`: its timer runs; `wznow`: measuring on as Start
    // leaves it (a dialog without Start: as its opening does), nothing when
    // it measures.
    explicit PomiarCykliczny(std::function<void()> zatrzymaj, std::function<bool()> mierzy = {},
                             std::function<void()> wznow = {});
    ~PomiarCykliczny();
    PomiarCykliczny(const PomiarCykliczny&) = delete;
    PomiarCykliczny& operator=(const PomiarCykliczny&) = delete;

    void Zatrzymaj() const;
    bool Mierzy() const;
    void Wznow() const;
    quint64 numer() const { return m_numer; }

private:
    std::function<void()> m_zatrzymaj;
    std::function<bool()> m_mierzy;
    std::function<void()> m_wznow;
    quint64 m_numer;
};

// Measuring paused while the port is taken from the readings (the settings
// dialog closes it and may connect anew): every cyclic reading measuring now
// stops as its Stop does; Wznow() first has every window tied to a slot
// (PlytaOkna) check its board, then starts again, as their Start does, those
// that were measuring, still live and still over their kind of board. Left
// without Wznow(), they stay off.
//
// A tick running while the pause begins (the dialog was opened inside a
// reading's delay between exchanges) is over: its reading stops at its next
// question (PomiarUtracony) and its end says nothing and stops nothing, since
// what its quiet scope counted meanwhile was the connect's, not its own. The
// transport speaks while the pause lasts, as outside any tick.
class PrzerwaPomiarow {
public:
    PrzerwaPomiarow();
    ~PrzerwaPomiarow();
    PrzerwaPomiarow(const PrzerwaPomiarow&) = delete;
    PrzerwaPomiarow& operator=(const PrzerwaPomiarow&) = delete;

    // The readings paused (their count when paused).
    qsizetype przerwane() const { return m_przerwane.size(); }
    void Wznow();

private:
    QList<quint64> m_przerwane;
    GlosnaPraca m_glosna;
};

// A window tied to the board of its slot (it holds TrzymanySlot): after the
// port was taken from the readings and given back, the slot may hold another
// board (another analyzer on another port). PrzerwaPomiarow::Wznow() asks
// every one before any reading measures again: its kind of board there is
// read again, so nothing read from one board is saved into another; another
// kind, or none, turns the window's measuring and writing commands off (until
// its kind is back after a later connect), its reading is not resumed, and
// one box names the slot and what it holds now.
class PlytaOkna {
public:
    // `rodzaj`: the window's kind, by the module table's type code (255:
    // empty); `czytaj`: reads the board again; `obca`: true turns measuring
    // and the writing commands off, false gives them back (the board is read
    // after). `pomiar`: the window's reading, resumed only over its own kind.
    // `adres` kBrakAdresu: the window reads the whole analyzer, which it
    // always reads again.
    PlytaOkna(quint8 adres, std::function<bool(int typ)> rodzaj, std::function<void()> czytaj,
              std::function<void(bool)> obca, const PomiarCykliczny* pomiar = nullptr);
    ~PlytaOkna();
    PlytaOkna(const PlytaOkna&) = delete;
    PlytaOkna& operator=(const PlytaOkna&) = delete;

    quint8 adres() const { return m_adres; }
    // The slot held another kind of board, or none, at the last check.
    bool obca() const { return m_obca; }

private:
    friend class PrzerwaPomiarow;
    quint8 m_adres;
    std::function<bool(int)> m_rodzaj;
    std::function<void()> m_czytaj;
    std::function<void(bool)> m_ustawObca;
    const PomiarCykliczny* m_pomiar;
    bool m_obca = false;
};

// The box's line for a slot that no longer holds a window's board: the slot
// and what is there now (an empty slot said as empty).
QString TekstObcejPlyty(quint8 adres);

// Every cyclic reading stops measuring.
void ZatrzymajPomiaryCykliczne();

// When a tick counts the link as lost.
enum class RegulaUtraty {
    // A reading of one addressee (a board, the CPU): any exchange that got
    // no answer, the port that could not be opened, an order refused.
    KazdaWymiana,
    // A reading of several addressees, one of which may be silent while the
    // others answer: the port could not be opened, or no exchange of the
    // tick got its answer.
    ZadnaOdpowiedz,
    // Only what the reading itself reports (ZglosUtrate): a reading that
    // reconnects by itself after a silent exchange.
    Zgloszona,
};

// The counts of one tick, judged by the rule.
bool LaczeUtracone(const ZebraneBledy& bledy, RegulaUtraty regula);

// The one box's text: the link lost and measuring stopped, the transport's
// reason, and the counts of the tick. `startBezLacza`: measuring started
// while the analyzer was still gone, said as "does not answer".
QString TekstUtratyLacza(const ZebraneBledy& bledy, bool startBezLacza = false);

// Forgets that every reading was stopped by a loss (tests, between cases).
void ZapomnijUtrate();

// One tick of a cyclic reading; ticks do not nest (a tick never starts while
// an exchange waits).
class TikPomiaru {
public:
    // `otwarcie`: the reads a window or dialog makes as it opens, quiet as a
    // tick; a loss is said in one box even when the link was down already
    // (nothing has told this window yet), and stops every cyclic reading,
    // the one the opening started too.
    explicit TikPomiaru(RegulaUtraty regula = RegulaUtraty::KazdaWymiana, bool otwarcie = false);
    // A tick left without Zakoncz() (its window went away) ends silently.
    ~TikPomiaru();
    TikPomiaru(const TikPomiaru&) = delete;
    TikPomiaru& operator=(const TikPomiaru&) = delete;

    // The reading found the link lost itself (a reconnect that failed).
    void ZglosUtrate() { m_zgloszona = true; }
    // The link counts as lost so far.
    bool utracone() const;
    // The reading should stop now (see PomiarUtracony).
    bool przerwac() const;
    // The port was taken from the readings during this tick (PrzerwaPomiarow).
    bool przerwany() const;
    const ZebraneBledy& bledy() const;

    // Ends the quiet scope. When the link was lost: every cyclic reading
    // stops, then one box says so (TekstUtratyLacza), unless the link was
    // already down when the tick began (its loss was told where it was met).
    // A reading started again while the analyzer is still gone (every reading
    // was stopped by a loss, and no box came since) is told in one box that
    // the analyzer does not answer. True when it was lost.
    bool Zakoncz();
    // The same with the window's own fixed message instead, shown as it is.
    bool Zakoncz(const QString& tekst, const QString& tytul, core::Ikona ikona);

private:
    bool zamknij();
    bool pokaz(const QString& tekst, const QString& tytul, core::Ikona ikona);

    std::optional<CichaPraca> m_cicha;
    ZebraneBledy m_bledy;
    RegulaUtraty m_regula;
    bool m_wczesniejOffLine = false;
    // The link was down as the reading started: at an opening, or at a Start
    // after every reading had been stopped by a loss.
    bool m_startBezLacza;
    bool m_zgloszona = false;
    // The reads of an opening: they finish whatever waits (a command clicked
    // meanwhile runs after them).
    bool m_otwarcie;
    TikPomiaru* m_poprzedni;
    int m_pokazanePrzedTikiem;
    quint64 m_przerwyPrzedTikiem;
};

// A reading tick that found another exchange waiting (another window's
// reading under way) is owed, not lost: its timer ticks once more right after
// that reading, before the other one's next tick, however many ticks it missed
// meanwhile. Without it a reading that outlasts its tick would start again at
// once each time and the reading under it would never get a turn.
class ZaleglyTik {
public:
    // `timer`: the window's reading timer (asked when the tick is due, so it
    // may be made after this); an owed tick comes only while it runs.
    explicit ZaleglyTik(std::function<QTimer*()> timer);
    ~ZaleglyTik();
    ZaleglyTik(const ZaleglyTik&) = delete;
    ZaleglyTik& operator=(const ZaleglyTik&) = delete;

    // At the start of a tick: true when an exchange waits (or a command waits
    // for its turn), and the tick is owed (once); false when the link is
    // free, and nothing is owed.
    bool LaczeZajete();
    bool zalegly() const { return m_zalegly; }

private:
    friend void ZwolnionoLacze();
    std::function<QTimer*()> m_timer;
    bool m_zalegly = false;
};

// A reply wait ended (the transport calls it): the commands waiting for
// their turn, then the owed ticks, run as soon as the event loop is back with
// no exchange waiting.
void ZwolnionoLacze();

// The reading of the tick running now should stop (false outside a tick):
// its link counts as lost already; for a reading of several addressees, the
// port could not be opened (a silent board so far is no lost link yet); or a
// command waits for its turn (UruchomPolecenie), and the reading yields to
// it. A reading loop asks it between its exchanges.
bool PomiarUtracony();

// --- commands that talk to the analyzer ------------------------------------------
//
// Every wait for a reply and every delay runs the event loop, so a click can
// land inside another exchange's wait: a reading's, or another command's. A
// command run there would have its orders refused by the link (one exchange
// at a time) and say what exchanges that never happened would have said. So
// a window's command that sends orders (a save, a read, a calibration, a
// switch, a dialog that reads the board as it opens) is started through
// UruchomPolecenie, never called straight from its control's signal:
// - when no exchange waits, no reading's tick runs and no other command runs,
//   it runs at once;
// - otherwise it waits for its turn: the reading ticking now yields at its
//   next exchange boundary (PomiarUtracony), no reading's tick starts while it
//   waits, and it runs from the event loop right after the tick or command
//   in its way has ended (never nested inside it), once: a second click of a
//   command already waiting or under way adds nothing;
// - a command of a modal dialog opened by the command running now (its
//   dialog's Save) runs inside it, as the dialog is that command's own work;
// - when its turn comes its control is gone or off: nothing runs (a beep);
//   the link was lost meanwhile: nothing is sent, and one box says so and why.
// Commands that send nothing (Stop, Close, Cancel, a Start that only starts
// a timer) are connected as they are, so they work during long work.

// Starts the command of `zrodlo` (the control that gives it: its "enabled"
// property is asked again when the command's turn comes) as described above.
// True when it ran at once; false when it waits for its turn (or was given
// already).
bool UruchomPolecenie(const QObject* zrodlo, std::function<void()> polecenie);

// The same as a slot for the control's signal:
// connect(b, &QPushButton::clicked, this, link::Polecenie(b, [this] { Command2_Click(); })).
std::function<void()> Polecenie(const QObject* zrodlo, std::function<void()> polecenie);

// A window asked to close (its Close or Cancel, its title bar) while one of
// its own exchanges waits, or while a reading's tick or a command is under
// way: the waiting code still needs the window, and a close refused there
// would be lost (the window would go on measuring, saying nothing). The close
// is owed instead: `zamknij` runs from the event loop once what is in its way
// has ended (a reading's tick yields to it at its next exchange boundary, as
// to a command), never inside it; once, however often it is asked; whether or
// not the link was lost meanwhile. False when nothing is under way (what keeps
// the window busy is not the link's, say its dialog is open): the caller
// refuses the close as before.
bool ZamknijPoWymianie(const QObject* okno, std::function<void()> zamknij);

// A command waits for its turn and may run as soon as the link is free: a
// reading's tick starting now does nothing (it would only have to yield).
bool PolecenieCzeka();

// A command started through UruchomPolecenie is running.
bool PolecenieTrwa();

// A reading's tick starting now does nothing: an exchange waits for its
// reply, or a command waits for its turn (the guard of every reading timer).
bool OdczytMusiCzekac();

// Forgets the commands waiting for their turn (tests, between cases).
void ZapomnijPolecenia();

} // namespace vx::link
