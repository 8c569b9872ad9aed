#include "link/testport.h"

#include <QTimer>

namespace vx::link {

bool PortTestowy::otworz(const QString& nazwaPortu, const UstawieniaPortu& u)
{
    zamknij();
    if (!otwieralny || nieotwieralne.contains(nazwaPortu))
        return false;
    m_otwarty = true;
    nazwa = nazwaPortu;
    ustawienia = u;
    ++liczbaOtwarc;
    return true;
}

void PortTestowy::zamknij()
{
    if (!m_otwarty)
        return;
    m_otwarty = false;
    m_wejscie.clear();
}

QByteArray PortTestowy::czytajWszystko()
{
    QByteArray dane;
    dane.swap(m_wejscie);
    return dane;
}

bool PortTestowy::zapisz(const QByteArray& dane)
{
    if (!m_otwarty)
        return false;
    zapisy.append({dane, ustawienia});
    if (!m_skrypt.isEmpty()) {
        const Reakcja r = m_skrypt.takeFirst();
        if (r.tylkoPrzyPredkosci == 0 || r.tylkoPrzyPredkosci == ustawienia.predkosc)
            for (const Kawalek& k : r.kawalki)
                dostarcz(k.poMs, k.bajty);
    } else if (m_responderKawalkow) {
        for (const Kawalek& k : m_responderKawalkow(dane, ustawienia.predkosc))
            dostarcz(k.poMs, k.bajty);
    } else if (m_responder) {
        const QByteArray odpowiedz = m_responder(dane, ustawienia.predkosc);
        if (!odpowiedz.isEmpty())
            dostarcz(m_opoznienieRespondera, odpowiedz);
    }
    return true;
}

void PortTestowy::wstrzyknij(const QByteArray& bajty, int poMs)
{
    if (m_otwarty)
        dostarcz(poMs, bajty);
}

void PortTestowy::dostarcz(int poMs, const QByteArray& bajty)
{
    // Always through the event loop: a reply inside zapisz() would be eaten
    // by the discard that follows every send. Closing the port does not stop
    // the far end: what it sends while the port is closed is lost, what it
    // sends after the port was opened again arrives on the new line.
    const int linia = m_linia;
    QTimer::singleShot(qMax(0, poMs), Qt::PreciseTimer, this, [this, bajty, linia] {
        if (!m_otwarty || linia != m_linia)
            return;
        m_wejscie.append(bajty);
        Q_EMIT daneDostepne();
    });
}

} // namespace vx::link
