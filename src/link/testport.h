#pragma once
// A port without a line, for tests and for the simulated analyzer. It records
// every write with the settings in force at that moment and answers from a
// script, one reaction per write in turn; when the script has run out, the
// responder (if any) answers. Answers arrive through the event loop, never
// inside zapisz(), at their own times: bytes due while the port is closed are
// lost, bytes due after it was opened again arrive, as on a real line.
//
// By default each run of bytes arrives whole, in one delivery. The byte line
// (ustawLinieBajtowa) sends them as a UART does: one byte at a time, each in
// its own event with its own daneDostepne, a byte time apart, and a run due
// while earlier bytes are still going out waits behind them. A reader then
// meets what a real line shows it: exactly n bytes waiting when the n-th
// arrives, whatever stands in front of them.
//
// Behind the byte line a receiver may stand as real ports have one
// (ustawOdbiornik): a 16550-like FIFO hands its bytes over when it holds its
// trigger level, or after a character time-out (four byte times without a
// byte); a USB-serial adapter sends its buffer when it holds a packet's worth
// or its latency timer runs out. The host then meets the reply in the pieces
// such a port gives it, with pauses far longer than a byte time between them.
//
// In virtual time (ZegarPortuTestowego) nothing arrives by the event loop:
// the link's clock lets time pass up to its deadline or the next arrival and
// hands that over, so a table of faults timed in ticks runs in no real time
// and the same on a busy machine as on an idle one.

#include "link/port.h"
#include "link/transport.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <vector>

#include <functional>
#include <map>

namespace vx::link {

class PortTestowy : public Port {
    Q_OBJECT
public:
    // A run of bytes arriving `poMs` milliseconds after the write.
    struct Kawalek {
        int poMs = 0;
        QByteArray bajty;
        // From the port's next open instead of the write (a far end whose
        // rest comes once the host has closed and opened the port again).
        bool poOtwarciu = false;
        // Bytes of the line itself (a stray byte, noise), no piece of an answer.
        bool zLinii = false;
    };

    // What the far end does with one write.
    struct Reakcja {
        QList<Kawalek> kawalki;   // empty = silence
        int tylkoPrzyPredkosci = 0; // non-zero: silent unless the port runs at this baud rate

        static Reakcja Cisza() { return {}; }
        static Reakcja Po(int ms, const QByteArray& bajty) { return {{{ms, bajty}}, 0}; }
        static Reakcja Od(const QByteArray& bajty) { return Po(0, bajty); }
        static Reakcja WKawalkach(const QList<Kawalek>& kawalki) { return {kawalki, 0}; }
        Reakcja tylkoPrzy(int predkosc) const
        {
            Reakcja r = *this;
            r.tylkoPrzyPredkosci = predkosc;
            return r;
        }
    };

    // Answer to a write at a baud rate; an empty answer is silence.
    using Responder = std::function<QByteArray(const QByteArray& zapisane, int predkosc)>;

    struct Zapis {
        QByteArray dane;
        UstawieniaPortu ustawienia;
    };

    explicit PortTestowy(QObject* rodzic = nullptr);

    bool otworz(const QString& nazwa, const UstawieniaPortu& ustawienia) override;
    void zamknij() override;
    bool jestOtwarty() const override { return m_otwarty; }
    qint64 oczekujace() override { return m_otwarty ? m_wejscie.size() : 0; }
    QByteArray czytajWszystko() override;
    void odrzucWejscie() override;
    bool zapisz(const QByteArray& dane) override;

    // Script: reactions taken one per write, in order.
    void dodaj(const Reakcja& reakcja) { m_skrypt.append(reakcja); }
    // Called for every write once the script has run out; its answer comes
    // `poMs` milliseconds later.
    void ustawResponder(Responder responder, int poMs = 0)
    {
        m_responderKawalkow = nullptr;
        m_responder = std::move(responder);
        m_opoznienieRespondera = poMs;
    }
    // A responder that answers in pieces, each at its own time after the
    // write (a late reply, a reply in pieces): the transport then sees the
    // bytes arrive as it would on a line.
    using ResponderKawalkow = std::function<QList<Kawalek>(const QByteArray& zapisane, int predkosc)>;
    void ustawResponderKawalkow(ResponderKawalkow responder)
    {
        m_responder = nullptr;
        m_responderKawalkow = std::move(responder);
    }
    // The far end answers writes one at a time, in their order: a piece of
    // an answer from the responder never comes before one of an earlier
    // answer (a late answer holds up those behind it). The line's own bytes
    // keep their times. `urzadzenie`: which device answers a write (writes
    // to different devices keep no order between them); none: one device.
    void ustawOdpowiedziPoKolei(bool poKolei, std::function<int(const QByteArray&)> urzadzenie = {})
    {
        m_poKolei = poKolei;
        m_urzadzenie = std::move(urzadzenie);
    }
    // Bytes that arrive by themselves (stale or late), not tied to a write.
    void wstrzyknij(const QByteArray& bajty, int poMs = 0);
    // Something the far end does by itself `poMs` after now, in the time the
    // port keeps (its number); odwolaj() takes it back until it is done.
    int zaplanuj(int poMs, std::function<void()> akcja);
    void odwolaj(int numer);
    // Another line and another far end from now on: nothing still on its
    // way from the old one arrives.
    void NowaLinia();

    // The time of one byte on a UART at `predkosc` baud (start bit, eight
    // data bits, stop bit), in ms: 10/38400 s at 38400.
    static constexpr double CzasBajtuMs(int predkosc) { return predkosc > 0 ? 10000.0 / predkosc : 0.0; }
    // The byte line with this time per byte (ms, fractions too: several bytes
    // may fall due in one millisecond and still arrive one event each, in
    // order); 0 goes back to whole runs.
    void ustawLinieBajtowa(double msNaBajt);
    // The byte line at the port's own baud rate, each byte's time taken
    // when its run starts out and multiplied by `skala` (a line of short
    // ticks shrinks it with its other times); 0 goes back to whole runs.
    void ustawLinieBajtowaWgPredkosci(double skala);
    bool liniaBajtowa() const { return m_msNaBajt > 0 || m_skalaPredkosci > 0; }

    // The receiver between the byte line and the input (the byte line only).
    enum class RodzajOdbiornika { Brak, Fifo, Usb };
    struct Odbiornik {
        RodzajOdbiornika rodzaj = RodzajOdbiornika::Brak;
        int prog = 1;            // FIFO: its trigger level (1, 4, 8, 14); USB: payload of a packet (62)
        double latencjaMs = 0;   // USB: the latency timer, in the line's own (scaled) ms
        double bajtyCzasu = 4;   // FIFO: the character time-out, in byte times
        // The host's flush of the input also empties the FIFO or the
        // adapter's buffer; false: it drops only what was handed over (a
        // driver that leaves the device's own buffer alone).
        bool czyszczenieSiega = true;
    };
    void ustawOdbiornik(const Odbiornik& odbiornik);
    const Odbiornik& odbiornik() const { return m_odbiornik; }
    // Bytes the receiver holds, not handed over yet.
    qsizetype wOdbiorniku() const { return m_bufor.size(); }
    // Bytes dropped so far that the host never saw: in the receiver at a
    // close or a flush, or handed over and not read before one.
    qint64 bajtyPorzucone = 0;

    bool otwieralny = true;       // false: every open fails
    QStringList nieotwieralne;    // device names whose open fails (ports not there)
    QList<Zapis> zapisy;          // every write while open
    int liczbaOtwarc = 0;         // successful opens
    QString nazwa;                // device name of the last open
    UstawieniaPortu ustawienia;   // settings of the last open
    qint64 bajtyNaLinii = 0;      // bytes the byte line has let go so far, arrived or lost

    // From now on the port keeps virtual time (see ZegarPortuTestowego);
    // what is on its way keeps its due time.
    void ustawCzasWirtualny();
    bool czasWirtualny() const { return m_wirtualny; }
    // The time the port keeps, real or virtual, in ms from an arbitrary start.
    double czasMs() const { return terazMs(); }
    qint64 terazWirtualneUs() const { return m_terazUs; }
    // Virtual time: lets it pass up to `doUs` or the next arrival, whichever
    // comes first, and hands that arrival over (one byte, or one receiver's
    // handover, or one whole run).
    void przejdzDo(qint64 doUs);

private:
    void dostarcz(int poMs, const QByteArray& bajty);
    void dostarcz(const Kawalek& k);
    // The byte line: a run waiting for its time and the line.
    struct Bieg {
        double odMs = 0; // due on m_czasLinii
        int linia = 0;
        QByteArray bajty;
    };
    double terazMs() const { return m_wirtualny ? double(m_terazUs) / 1000.0 : m_czasLinii.nsecsElapsed() / 1e6; }
    double msNaBajt() const;
    // The time the next byte arrives (the run first in line started when it
    // is due and the line is free), or a negative value when none is coming.
    double nastepnyBajtMs() const;
    // Hands over the next byte if it is due (one byte, one event) and sets
    // the wake-up for the one after it.
    void krokLinii();
    // A byte off the wire into the receiver (or the input when there is none);
    // true when something was handed over.
    bool przyjmij(char bajt, double teraz);
    // Hands the receiver's bytes over; true when there were any.
    bool oddajBufor();
    // When the receiver hands over what it holds; negative: nothing held.
    double terminOdbiornika() const;
    void planujLinie();
    void zaplanujKrok();

    double m_msNaBajt = 0;
    double m_skalaPredkosci = 0;
    QElapsedTimer m_czasLinii;
    QTimer m_budzik;
    bool m_krokCzeka = false;          // a step is posted for a byte already due
    std::vector<Bieg> m_biegi;         // by due time, equal times in the order given
    QByteArray m_nadawane;             // the run going out
    qsizetype m_wyslaneBajty = 0;      // of it
    int m_liniaNadawanego = 0;
    double m_poczatekNadawanego = 0;   // when its first bit went out
    double m_bajtNadawanegoMs = 0;     // its byte time
    double m_liniaWolnaMs = 0;         // when the last byte of the line is through
    Odbiornik m_odbiornik;
    QByteArray m_bufor;                // in the receiver
    double m_pierwszyWBuforze = 0;     // when its first byte came in
    double m_ostatniWBuforze = 0;      // when its last byte came in
    double m_bajtBuforaMs = 0;         // the byte time then

    bool m_wirtualny = false;
    qint64 m_terazUs = 0;
    struct Akcja {
        double odMs = 0;
        int numer = 0;
        std::function<void()> akcja;
    };
    std::vector<Akcja> m_akcje; // planned, by due time
    int m_numerAkcji = 0;
    // Runs the first planned action when it is due; true when it ran.
    bool wykonajAkcje();
    // Real time: a timer that runs the actions due when it wakes.
    void budzAkcje(int poMs);
    // Whole runs on their way in virtual time, by due time.
    std::vector<Bieg> m_calosci;

    bool m_otwarty = false;
    int m_linia = 0; // bumped by NowaLinia: bytes of an older line are dropped
    QByteArray m_wejscie;
    QList<Reakcja> m_skrypt;
    QList<Kawalek> m_poOtwarciu; // due from the next open
    bool m_poKolei = false;
    std::function<int(const QByteArray&)> m_urzadzenie;
    std::map<int, double> m_koniecOdpowiedziMs; // when each device's last answer piece given is due
    Responder m_responder;
    ResponderKawalkow m_responderKawalkow;
    int m_opoznienieRespondera = 0;
};

// The link's clock over a test port in virtual time: a wait ends at its
// deadline or when bytes arrive, without real time passing.
class ZegarPortuTestowego : public ZegarLacza {
public:
    explicit ZegarPortuTestowego(PortTestowy& port) : m_port(port) { m_port.ustawCzasWirtualny(); }
    qint64 teraz() override { return m_port.terazWirtualneUs(); }
    bool czekaj(qint64 doUs) override;
    void obudz() override {}
    // Lets `us` pass, handing over everything that arrives meanwhile.
    void przeczekaj(qint64 us);

private:
    PortTestowy& m_port;
};

} // namespace vx::link
