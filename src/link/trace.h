#pragma once
// The transmission trace: one text line for every frame sent and every reply
// taken, newest on top, kept to the last 500 lines. The trace window shows
// the text; the transport feeds it while gSledzenie is set.

#include "link/transport.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vx::link {

constexpr int kLinieSledzenia = 500;      // lines the live trace keeps
constexpr int kMaksTikowBezczynnosci = 1000;

// The text up to and including its (n - 1)-th line feed, or the whole text
// when it has fewer. The search starts at the second character; n >= 2.
QString PierwszeLinie(const QString& tekst, int n);

// Bytes as upper-case hexadecimal without leading zeros, each followed by a
// blank: "9 0 A FF ".
QString BajtyHex(const QByteArray& bajty);

class SledzenieTransmisji : public OdbiorcaSledzenia {
public:
    // Toggles the exchange marker and adds "TX(n)   " with the frame's bytes;
    // after more than one idle tick an empty line goes in front.
    void nadano(const QByteArray& ramka) override;
    // Clears the idle ticks and adds "RX(count)   " with the n reply bytes.
    void odebrano(int liczba, const QByteArray& bajty) override;
    // "STALE(count)   " with the bytes dropped as an earlier frame's answer.
    void odrzucono(const QByteArray& bajty) override;

    // One idle tick (every 100 ms while the window is loaded), up to 1000.
    void TikBezczynnosci();

    const QString& tekst() const { return m_tekst; }
    void Wyczysc();

    // Called after every change of the text (the window refreshes its pane).
    void ustawPowiadomienie(std::function<void()> powiadomienie) { m_powiadomienie = std::move(powiadomienie); }

    // The exchange marker ("" or "*"), shared by the lines of one exchange;
    // it outlives the window, so reopening goes on alternating.
    QString gZnacznikTX;
    int gTikiBezczynnosci = 0;

private:
    void DodajLinie(const QString& linia);

    QString m_tekst;
    std::function<void()> m_powiadomienie;
};

// The trace the window shows. It lives for the whole run, so the transport
// never holds a receiver that has gone away.
SledzenieTransmisji& Sledzenie();

// Back to the start state (tests call this between cases).
void ResetujSledzenie();

} // namespace vx::link
