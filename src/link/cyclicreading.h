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

#include <QString>

#include <functional>
#include <optional>

namespace vx::link {

// A window or dialog with a cyclic reading, while it lives.
class PomiarCykliczny {
public:
    explicit PomiarCykliczny(std::function<void()> zatrzymaj);
    ~PomiarCykliczny();
    PomiarCykliczny(const PomiarCykliczny&) = delete;
    PomiarCykliczny& operator=(const PomiarCykliczny&) = delete;

    void Zatrzymaj() const;

private:
    std::function<void()> m_zatrzymaj;
};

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
// reason, and the counts of the tick.
QString TekstUtratyLacza(const ZebraneBledy& bledy);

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
    const ZebraneBledy& bledy() const;

    // Ends the quiet scope. When the link was lost: every cyclic reading
    // stops, then one box says so (TekstUtratyLacza), unless the link was
    // already down when the tick began (its loss was told where it was met).
    // True when it was lost.
    bool Zakoncz();
    // The same with the window's own fixed message instead, shown as it is.
    bool Zakoncz(const QString& tekst, const QString& tytul, core::Ikona ikona);

private:
    bool zamknij();
    bool pokaz(const QString& tekst, const QString& tytul, core::Ikona ikona);

    std::optional<CichaPraca> m_cicha;
    ZebraneBledy m_bledy;
    RegulaUtraty m_regula;
    bool m_wczesniejOffLine;
    bool m_zgloszona = false;
    TikPomiaru* m_poprzedni;
    int m_pokazanePrzedTikiem;
};

// The reading of the tick running now should stop (false outside a tick):
// its link counts as lost already; for a reading of several addressees, the
// port could not be opened (a silent board so far is no lost link yet). A
// reading loop asks it between its exchanges.
bool PomiarUtracony();

} // namespace vx::link
