#pragma once
// Serves a simulated analyzer on a pseudo-terminal: the host opens the slave
// path as its serial port. The baud rate the host sets on the slave decides
// what the analyzer hears (on Linux the master's termios calls reach the
// slave's settings, so the rate is read through the master). Replies go out
// as a UART sends them: a byte at a time, each its own write, at the line
// speed of that rate (10 bits a byte), one reply behind another.

#include "tools/analyzer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class QSocketNotifier;

namespace vx::sim {

class SerwerPty : public QObject {
    Q_OBJECT
public:
    explicit SerwerPty(Analizator& analizator, QObject* rodzic = nullptr);
    ~SerwerPty() override;

    // Opens the pty pair in raw mode and starts serving; false with a message
    // when the system refuses.
    bool otworz(QString* blad = nullptr);
    void zamknij();
    bool otwarty() const { return m_master >= 0; }
    QString sciezka() const { return m_sciezka; }

    // The rate the host set on the slave, or the fallback when it cannot be read.
    int predkosc() const;
    void ustawPredkoscZastepcza(int baud) { m_predkoscZastepcza = baud; }
    // Time on the line before a reply starts (the device hears the frame and
    // answers); also keeps a reply from racing the host's discard of old input.
    void ustawOpoznienieOdpowiedzi(int ms) { m_opoznienieMs = ms; }
    // A partial frame followed by this much silence is dropped, as a device
    // resynchronises on a pause.
    void ustawPrzerweRamki(int ms) { m_przerwaRamkiMs = ms; }
    // Paces the frames heard too: each reply also waits for the wire time of
    // the frame it answers at the line's baud rate (its own bytes always
    // take theirs).
    void ustawTempoLinii(bool wlaczone) { m_tempoLinii = wlaczone; }

private:
    void czytaj();
    void wyslijNastepny();
    // Each piece falls due at its own time (a late reply does not hold back
    // the replies after it), whether or not the host has the line open:
    // what falls due after the host closed and opened it again arrives on
    // the reopened line. A piece due while bytes are going out waits
    // behind them. `dodatkowoNs`: the wire time of the frame heard.
    void dodajDoKolejki(Odpowiedz&& odp, qint64 dodatkowoNs);
    void nastawZegar();
    // When the next byte is through the line; negative when none is coming.
    qint64 nastepnyBajtNs() const;
    static qint64 CzasBajtuNs(int baud);

    Analizator& m_analizator;
    int m_master = -1;
    int m_slave = -1; // held open so the master does not see a hang-up between host sessions
    QString m_sciezka;
    QSocketNotifier* m_notyfikator = nullptr;
    QTimer m_zegar;
    struct Zaplanowany {
        qint64 kiedyNs = 0; // due on m_czas
        QByteArray bajty;
    };
    std::deque<Zaplanowany> m_kolejka; // by time; equal times in the order given
    qint64 m_koniecOdpowiedziNs = 0;   // when the last answer piece queued is due
    // The piece going out: its bytes, how many are through, when its first
    // bit went out and its byte time; when the line is free again.
    QByteArray m_nadawane;
    qsizetype m_wyslane = 0;
    qint64 m_poczatekNs = 0;
    qint64 m_bajtNs = 0;
    qint64 m_liniaWolnaNs = 0;
    QElapsedTimer m_czas;
    QElapsedTimer m_odOstatnichDanych;
    int m_predkoscZastepcza = 38400;
    int m_opoznienieMs = 2;
    int m_przerwaRamkiMs = 200;
    bool m_tempoLinii = false;
};

} // namespace vx::sim
