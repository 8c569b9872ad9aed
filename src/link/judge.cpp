#include "link/judge.h"

#include <algorithm>
#include <utility>

namespace vx::link {

bool Sedzia::Dlug::wykluczona(const QByteArray& odpowiedz) const
{
    if (odpowiedz.size() != dlugosc)
        return false;
    if (dotkniety || znane.isEmpty())
        return false;
    return std::any_of(znane.begin(), znane.end(), [&](const QPair<int, quint8>& z) {
        return z.first < odpowiedz.size() && static_cast<quint8>(odpowiedz.at(z.first)) != z.second;
    });
}

void Sedzia::usunMartwe(qint64 teraz)
{
    m_dlugi.removeIf([teraz](const Dlug& d) { return d.smierc < teraz; });
}

void Sedzia::dotknij()
{
    for (Dlug& d : m_dlugi)
        d.dotkniety = true;
}

void Sedzia::wycofajNumer(quint64 nr)
{
    // Callers ask right after the exchanges that follow; old numbers go.
    constexpr qsizetype kPamietane = 1024;
    if (nr == 0 || m_wycofane.contains(nr))
        return;
    if (m_wycofane.size() >= kPamietane)
        m_wycofane.removeFirst();
    m_wycofane.append(nr);
}

void Sedzia::wycofaj(const QByteArray& bajty, int n)
{
    if (m_niepotwierdzona == 0) {
        m_historia.clear();
        return;
    }
    wycofajNumer(std::exchange(m_niepotwierdzona, 0));
    // The bytes begin with a whole answer of the last one's length, not the
    // same as it: that may be the last frame's own answer, come behind
    // another taken in its place. In order, that one may in turn have been
    // the frame before's own, and so on back to an answer taken that equals
    // the one before it (a copy of it) or to the last point the line was
    // known in step: all of those are withdrawn.
    if (!m_historia.isEmpty()) {
        const qsizetype dlugosc = m_historia.last().bajty.size();
        const bool caleNaPoczatku = bajty.size() >= dlugosc
                                    && (n <= 0 || (bajty.size() - dlugosc) % n == 0);
        if (caleNaPoczatku && bajty.left(dlugosc) != m_historia.last().bajty)
            for (qsizetype i = m_historia.size() - 1; i > 0 && m_historia.at(i).bajty != m_historia.at(i - 1).bajty; --i)
                wycofajNumer(m_historia.at(i - 1).numer);
    }
    m_historia.clear();
}

void Sedzia::Cisza()
{
    m_niepotwierdzona = 0;
    m_historia.clear();
}

void Sedzia::Wyslano(int n, quint64 wymiana, qint64 teraz)
{
    usunMartwe(teraz);
    m_dlugi.append({std::max(n, 1), wymiana, teraz + m_zycie, {}, false});
}

void Sedzia::ZmienDlugosc(quint64 wymiana, int n)
{
    for (Dlug& d : m_dlugi)
        if (d.wymiana == wymiana)
            d.dlugosc = n;
}

void Sedzia::Rozlicz(const QByteArray& bajty, qint64 teraz)
{
    usunMartwe(teraz);
    if (!bajty.isEmpty()) {
        dotknij();
        wycofaj(bajty, 0);
    }
}

int Sedzia::Obce(quint64 wymiana, qint64 teraz) const
{
    return int(std::count_if(m_dlugi.begin(), m_dlugi.end(),
                             [&](const Dlug& d) { return d.wymiana != wymiana && d.smierc >= teraz; }));
}

qint64 Sedzia::KoniecObcych(quint64 wymiana, qint64 teraz) const
{
    qint64 koniec = teraz;
    for (const Dlug& d : m_dlugi)
        if (d.wymiana != wymiana)
            koniec = std::max(koniec, d.smierc);
    return koniec;
}

Osad Sedzia::Osadz(const QByteArray& wejscie, int n, quint64 wymiana, qint64 teraz, bool czysta,
                   const QList<int>& stale)
{
    usunMartwe(teraz);
    Osad osad;
    osad.obce = Obce(wymiana, teraz);
    const int liczba = int(wejscie.size());
    if (n <= 0 || liczba <= 0 || liczba % n != 0) {
        if (liczba > 0) {
            dotknij();
            wycofaj(wejscie, n);
        }
        return osad;
    }
    const int cale = liczba / n;
    QList<QByteArray> odpowiedzi;
    for (int k = 0; k < cale; ++k)
        odpowiedzi.append(wejscie.mid(k * n, n));
    const int wlasne = int(std::count_if(m_dlugi.begin(), m_dlugi.end(),
                                         [&](const Dlug& d) { return d.wymiana == wymiana; }));
    const bool obceWykluczone = std::all_of(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) {
        return d.wymiana == wymiana || std::all_of(odpowiedzi.begin(), odpowiedzi.end(),
                                                   [&](const QByteArray& o) { return d.wykluczona(o); });
    });
    if (czysta && cale <= wlasne && obceWykluczone) {
        osad.werdykt = Werdykt::Wlasna;
        osad.odpowiedzi = cale;
        m_niepotwierdzona = ++m_przyjete;
        // The answers taken since the line was last known in step, for rule 8.
        constexpr qsizetype kHistoria = 16;
        if (m_historia.size() >= kHistoria)
            m_historia.removeFirst();
        m_historia.append({m_niepotwierdzona, odpowiedzi.last()});
        // Its frame's answers that came; those ending soonest first.
        for (int k = 0; k < cale; ++k) {
            qsizetype wybrany = -1;
            for (qsizetype i = 0; i < m_dlugi.size(); ++i)
                if (m_dlugi.at(i).wymiana == wymiana
                    && (wybrany < 0 || m_dlugi.at(i).smierc < m_dlugi.at(wybrany).smierc))
                    wybrany = i;
            m_dlugi.removeAt(wybrany);
        }
        // The frame's answer still owed holds what this one showed.
        QList<QPair<int, quint8>> znane;
        for (const int p : stale)
            if (p >= 0 && p < n)
                znane.append({p, static_cast<quint8>(odpowiedzi.last().at(p))});
        for (Dlug& d : m_dlugi)
            if (d.wymiana == wymiana)
                d.znane = znane;
        return osad;
    }
    dotknij();
    wycofaj(wejscie, n);
    const int dlugosciN = int(std::count_if(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) { return d.dlugosc == n; }));
    if (cale <= dlugosciN) {
        osad.werdykt = Werdykt::Niepewna;
        osad.odpowiedzi = cale;
    }
    return osad;
}

} // namespace vx::link
