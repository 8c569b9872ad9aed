#pragma once
// A port without a line, for tests and for the simulated analyzer. It records
// every write with the settings in force at that moment and answers from a
// script, one reaction per write in turn; when the script has run out, the
// responder (if any) answers. Answers arrive through the event loop, never
// inside zapisz(), at their own times: bytes due while the port is closed are
// lost, bytes due after it was opened again arrive, as on a real line.

#include "link/port.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace vx::link {

class PortTestowy : public Port {
    Q_OBJECT
public:
    // A run of bytes arriving `poMs` milliseconds after the write.
    struct Kawalek {
        int poMs = 0;
        QByteArray bajty;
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

    using Port::Port;

    bool otworz(const QString& nazwa, const UstawieniaPortu& ustawienia) override;
    void zamknij() override;
    bool jestOtwarty() const override { return m_otwarty; }
    qint64 oczekujace() override { return m_otwarty ? m_wejscie.size() : 0; }
    QByteArray czytajWszystko() override;
    void odrzucWejscie() override { m_wejscie.clear(); }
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
    // Bytes that arrive by themselves (stale or late), not tied to a write.
    void wstrzyknij(const QByteArray& bajty, int poMs = 0);
    // Another line and another far end from now on: nothing still on its
    // way from the old one arrives.
    void NowaLinia() { ++m_linia; m_wejscie.clear(); }

    bool otwieralny = true;       // false: every open fails
    QStringList nieotwieralne;    // device names whose open fails (ports not there)
    QList<Zapis> zapisy;          // every write while open
    int liczbaOtwarc = 0;         // successful opens
    QString nazwa;                // device name of the last open
    UstawieniaPortu ustawienia;   // settings of the last open

private:
    void dostarcz(int poMs, const QByteArray& bajty);

    bool m_otwarty = false;
    int m_linia = 0; // bumped by NowaLinia: bytes of an older line are dropped
    QByteArray m_wejscie;
    QList<Reakcja> m_skrypt;
    Responder m_responder;
    ResponderKawalkow m_responderKawalkow;
    int m_opoznienieRespondera = 0;
};

} // namespace vx::link
