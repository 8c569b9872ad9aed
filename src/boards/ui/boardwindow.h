#pragma once
// OknoPlyty: the outline the sensor-board windows (frmSensTemp, frmSensElch,
// frmSensMulti, frmSensAna) derive from.
//
// How a board window uses it:
// - construct the base with the window name; build the controls with
//   core::NazwanePole & co. (object names as the dialogs look them up), then
//   name its reading boxes and order commands with UstawKontrolkiReguly, and
//   connect its buttons with PodlaczPrzycisk / PodlaczDialog (the commands
//   that talk to the board) or PodlaczPrzyciskBezLacza (Stop, Close; "Command4",
//   "Command7" and "Command1" are connected by PodlaczPolecenia);
// - implement UstawTekstyJezyka, CzytajDaneModulu (read everything shown)
//   and OdczytCykliczny (one tick); a per-window Command4 caption through
//   PodpisCommand4;
// - wrap every exchange sequence of a handler in `const Praca praca(this);`
//   (the close is refused with a beep while one runs) and the tick's reading
//   runs inside the base's guard (a tick never nests a reading and is
//   skipped while any exchange waits) as one cyclic-reading tick
//   (link/cyclicreading.h): OdczytCykliczny stops at its first failed
//   exchange, and a tick that lost the link stops measuring
//   (ZatrzymajPomiar) and says so once;
// - send cmdKal / cmdZeruj / cmdUsun frames with boards::WyslijRamkeKanalu;
// - its factory calls Form_Load() before the window is shown.

#include "boards/factorycopy.h"
#include "core/codes.h"
#include "core/ui/widgetutils.h"
#include "link/cyclicreading.h"
#include "link/orders.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QProgressBar;
class QShowEvent;
class QShortcut;

namespace vx::boards {

class OknoPlyty : public QWidget {
    Q_OBJECT

public:
    // The measuring tick of every board window.
    static constexpr int kTikPomiaru = 2000;

    OknoPlyty(const QString& nazwaOkna, QWidget* rodzic = nullptr);
    ~OknoPlyty() override;

    // Captions, the module read, then measuring on (gZajety, Timer1), the
    // main window refreshed, the enable rule.
    void Form_Load();
    // The tick: the guard, then OdczytCykliczny.
    void Timer1_Timer();
    // Measuring toggle: Timer1 and gZajety to the new state.
    void Command4_Click();
    // The module read again.
    void Command7_Click();
    // Close (refused while an exchange of this window runs).
    void Command1_Click();

    // The enable rule over the controls named by UstawKontrolkiReguly.
    virtual void UstalAktywnoscWFormie();

    // gNazwaFormyWywolujacej := the window's name, then the dialog of that
    // name modally; false when no such dialog is registered.
    bool OtworzDialog(const QString& dialog, const QString& polecenie = QString());

    QTimer* Timer1() const { return m_timer; }
    // A handler of this window runs exchanges, its reading runs or its dialog is open.
    bool pracuje() const { return m_praca > 0 || m_odczyt; }
    bool odczytTrwa() const { return m_odczyt; }
    // The slot holds another kind of board than this window's, or none.
    bool obcaPlyta() const { return m_obcaPlyta; }

    // A handler at work (see the header comment).
    class Praca;

protected:
    virtual void UstawTekstyJezyka() = 0;
    virtual void CzytajDaneModulu() = 0;
    virtual void OdczytCykliczny() = 0;
    // Command4's caption: the stop action while gZajety is up, else start.
    virtual QString PodpisCommand4(bool zajety) const;
    // Extra steps of the unload, before the position is saved.
    virtual void Form_Unload() {}
    // Measuring off, as Command4 turns it off (called only while it is on).
    virtual void ZatrzymajPomiar();

    // The controls of the enable rule, by object name.
    void UstawKontrolkiReguly(const QStringList& odczyty, const QStringList& polecenia);
    // Connects Command4, Command7 and Command1 to their handlers.
    void PodlaczPolecenia();
    // Connects a button (by object name) to a handler that talks to the
    // board: it is started through link::UruchomPolecenie, so a click that
    // lands inside another exchange's wait runs once that exchange has ended.
    void PodlaczPrzycisk(const QString& przycisk, std::function<void()> akcja);
    // The same for a handler that sends nothing (Stop, Close): at once.
    void PodlaczPrzyciskBezLacza(const QString& przycisk, std::function<void()> akcja);
    // A button that opens a dialog by name; `potem` runs after it closed.
    void PodlaczDialog(const QString& przycisk, const QString& dialog, std::function<void()> potem = {});

    // Control texts by object name.
    void Ustaw(const QString& nazwa, const QString& tekst);
    QString TekstPola(const QString& nazwa) const;

    // Main-window services.
    void Odswiez();
    void Status(const QString& tekst);
    // gZajety to `zajety`, the main window refreshed, the enable rule.
    void Zajety(bool zajety);
    // A channel's on/off write (`zapis`, true when verified) with the window
    // busy and the transport quiet; then the board read again, or on failure
    // the window freed. Returns the failure's text with the link's trouble
    // (empty on success) for the one box of the switch.
    QString ZapiszStanKanalu(const std::function<bool()>& zapis);
    // The channel's factory copy that follows a switch, also after a failed
    // one, and then one box for whatever failed: the switch and the copy.
    void KopiujKanalPoZmianie(KopiaFabryczna kopia, int kanal, const QString& bladZmiany);

    // The frame the user sees (the child window frame, or the window).
    QWidget* Ramka();

    void showEvent(QShowEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    // The slot this window was opened for stays the selected one while it lives.
    link::TrzymanySlot m_slot;
    QTimer* m_timer = nullptr;
    QShortcut* m_esc = nullptr;
    QStringList m_odczyty;
    QStringList m_polecenia;
    int m_praca = 0;
    bool m_odczyt = false;
    bool m_command4Anuluj = false;
    bool m_polozenie = false;
    // A link lost under any cyclic reading stops this one too.
    link::PomiarCykliczny m_pomiar{[this] { ZatrzymajGdyMierzy(); }, [this] { return m_timer->isActive(); },
                                   [this] { Command4_Click(); }};
    void ZatrzymajGdyMierzy();
    // After a connect anew: the board at the slot read again, or, when
    // another kind or none is there, measuring and every command off but Close.
    bool m_obcaPlyta = false;
    link::PlytaOkna m_plyta{link::AdresModulu(),
                            [this](int typ) { return core::TypDlaOkna(objectName(), typ); },
                            [this] { CzytajDaneModulu(); }, [this](bool obca) { UstawObcaPlyte(obca); },
                            &m_pomiar};
    void UstawObcaPlyte(bool obca);

    friend class Praca;
};

class OknoPlyty::Praca : public core::LicznikPracy {
public:
    explicit Praca(OknoPlyty* okno);
};

// A stored position coordinate; a text that is not a number counts 0.
int WspolrzednaOkna(const QString& tekst);

// The main window's status text (empty without a main window).
QString TekstStatusuGlownego();

// The factory copy's hooks for a board window with a progress bar: the
// window's enabling, the bar following the pairs, Command4 off and `*trwa`
// up while a save or restore runs, and the window's whole read after a
// restore. A window deleted meanwhile is left alone.
OknoKopii HakiKopiiFabrycznej(OknoPlyty* okno, QProgressBar* pasek, bool* trwa, std::function<void()> czytajPlyte);

} // namespace vx::boards
