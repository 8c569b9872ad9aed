#include "link/judge.h"

#include <algorithm>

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

void Sedzia::dotknij(bool zepsuj)
{
    for (Dlug& d : m_dlugi) {
        d.dotkniety = true;
        d.kawalek = d.kawalek || zepsuj;
    }
    // Bytes of no whole answer: the tries' answers prove nothing any more.
    if (zepsuj) {
        m_proby.zepsute = true;
        m_niepewneZepsute = true;
    }
}

int Sedzia::obceWProbach() const
{
    if (m_proby.od == 0 || m_proby.zepsute || m_proby.adres < 0)
        return -1;
    int ile = 0;
    for (const Dlug& d : m_proby.obce) {
        // Another device's answer keeps no order with the tries' answers, one
        // of another length breaks their count, and a piece of one may
        // already have come.
        if (d.adres != m_proby.adres || d.dlugosc != m_proby.dlugosc || d.kawalek)
            return -1;
        const bool mozeByc = m_proby.widziane.isEmpty()
                             || std::any_of(m_proby.widziane.begin(), m_proby.widziane.end(),
                                            [&d](const QByteArray& o) { return !d.wykluczona(o); });
        if (mozeByc)
            ++ile;
    }
    return ile;
}

bool Sedzia::ZacznijProby(quint64 wymiana, const QList<int>& stale)
{
    m_proby = Proby{};
    m_zeZgodnych = false;
    if (wymiana == 0 || wymiana != m_wymianaPrzyWyslaniu)
        return false;
    const auto wlasny = std::find_if(m_dlugi.begin(), m_dlugi.end(), [wymiana](const Dlug& d) { return d.wymiana == wymiana; });
    if (wlasny == m_dlugi.end())
        return false;
    m_proby.od = wymiana;
    m_proby.adres = wlasny->adres;
    m_proby.dlugosc = wlasny->dlugosc;
    m_proby.stale = stale;
    m_proby.obce = m_przyWyslaniu;
    m_proby.widziane = m_niepewne;
    m_proby.zepsute = m_niepewneZepsute;
    // Its inputs may already hold more answers than the others could be
    // (an answer held back, in front of its own).
    if (dowodZgodnych() <= 0)
        return false;
    przyjmijZeZgodnych(wymiana, m_proby.dlugosc, m_proby.widziane.last(), stale);
    return true;
}

int Sedzia::dowodZgodnych()
{
    const int obce = obceWProbach();
    if (obce < 0)
        return -1;
    const int widziane = int(m_proby.widziane.size());
    const int wlasne = int(std::count_if(m_dlugi.begin(), m_dlugi.end(), [this](const Dlug& d) {
        return d.wymiana >= m_proby.od && d.adres == m_proby.adres;
    }));
    if (widziane > obce + wlasne) {
        // More answers than could be owed: a copy, or bytes that made up
        // whole answers; what was taken before may be shifted by them.
        dotknij();
        wycofaj();
        return -1;
    }
    if (m_proby.stale.isEmpty() || widziane == 0)
        return -1;
    const auto [zgodne, obceZgodne] = zgodneZOstatnia();
    return zgodne > obceZgodne ? 1 : 0;
}

std::pair<int, int> Sedzia::zgodneZOstatnia() const
{
    const QByteArray& ostatnia = m_proby.widziane.last();
    QList<QByteArray> zgodne;
    for (const QByteArray& o : m_proby.widziane)
        if (std::all_of(m_proby.stale.begin(), m_proby.stale.end(), [&](int p) {
                return p >= 0 && p < o.size() && p < ostatnia.size() && o.at(p) == ostatnia.at(p);
            }))
            zgodne.append(o);
    // The others owed that could be among them.
    const int obce = int(std::count_if(m_proby.obce.begin(), m_proby.obce.end(), [&](const Dlug& d) {
        return std::any_of(zgodne.begin(), zgodne.end(), [&d](const QByteArray& o) { return !d.wykluczona(o); });
    }));
    return {int(zgodne.size()), obce};
}

bool Sedzia::ProbyMogaDowiesc() const
{
    return obceWProbach() >= 0 && !m_proby.stale.isEmpty();
}

void Sedzia::przyjmijZeZgodnych(quint64 wymiana, int n, const QByteArray& odpowiedz, const QList<int>& stale)
{
    ++m_przyjete;
    m_zeZgodnych = true;
    const quint64 od = m_proby.od;
    const int adres = m_proby.adres;
    // At least this many of the answers seen were the tries' own.
    const auto [zgodne, obceZgodne] = zgodneZOstatnia();
    const int wlasneWidziane = std::max(1, zgodne - obceZgodne);
    const auto proby = [&](const Dlug& d) { return d.wymiana >= od && d.wymiana <= wymiana && d.adres == adres; };
    int usun = wlasneWidziane;
    m_dlugi.removeIf([&](const Dlug& d) {
        // The others came before the tries' answers or never will (9).
        if (d.wymiana < od && d.adres == adres)
            return true;
        // The tries' earliest answers came first.
        return proby(d) && usun-- > 0;
    });
    QList<QPair<int, quint8>> znane;
    for (const int p : stale)
        if (p >= 0 && p < n && p < odpowiedz.size())
            znane.append({p, static_cast<quint8>(odpowiedz.at(p))});
    // Only whole answers came since the tries began: a piece of those still
    // owed could only have come with bytes that shift the count, which the
    // caller's quiet watch after it shows (rule 10).
    for (Dlug& d : m_dlugi)
        if (proby(d)) {
            d.znane = znane;
            d.dotkniety = false;
        }
    m_proby = Proby{};
}

void Sedzia::wycofaj()
{
    if (m_odCiszy <= m_przyjete) {
        // Callers ask right after the exchanges that follow; old runs go.
        constexpr qsizetype kPamietane = 1024;
        if (!m_wycofane.isEmpty() && m_wycofane.last().second + 1 == m_odCiszy)
            m_wycofane.last().second = m_przyjete;
        else {
            if (m_wycofane.size() >= kPamietane)
                m_wycofane.removeFirst();
            m_wycofane.append({m_odCiszy, m_przyjete});
        }
    }
    // Those are settled (withdrawn); the answers taken from now on stand or go by what follows them.
    m_odCiszy = m_przyjete + 1;
}

bool Sedzia::Wycofana(quint64 nr) const
{
    return nr != 0 && std::any_of(m_wycofane.begin(), m_wycofane.end(), [nr](const QPair<quint64, quint64>& z) {
               return nr >= z.first && nr <= z.second;
           });
}

void Sedzia::Wyslano(int n, quint64 wymiana, qint64 teraz, int adres, bool proba, const QByteArray& ramka)
{
    usunMartwe(teraz);
    if (wymiana != m_wymianaPrzyWyslaniu) {
        if (ramka.isEmpty() || ramka != m_ramkaSerii)
            m_poczatekSerii = wymiana;
        m_ramkaSerii = ramka;
        // Another frame than the tries' ends them; a new exchange's first
        // frame notes what else is owed (a resend keeps its exchange's note).
        if (!proba || m_proby.od == 0)
            m_proby = Proby{};
        m_wymianaPrzyWyslaniu = wymiana;
        m_przyWyslaniu = m_dlugi;
        m_niepewne.clear();
        m_niepewneZepsute = false;
    }
    m_dlugi.append({std::max(n, 1), wymiana, teraz + m_zycie, {}, false, false, adres});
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
        wycofaj();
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
    m_zeZgodnych = false;
    Osad osad;
    osad.obce = Obce(wymiana, teraz);
    const int liczba = int(wejscie.size());
    if (n <= 0 || liczba <= 0 || liczba % n != 0) {
        if (liczba > 0) {
            dotknij();
            wycofaj();
        }
        return osad;
    }
    const int cale = liczba / n;
    QList<QByteArray> odpowiedzi;
    for (int k = 0; k < cale; ++k)
        odpowiedzi.append(wejscie.mid(k * n, n));
    // Its own: its frame's, and those of the same frame sent right before it
    // whose answers hold the same bytes (rule 6).
    const bool seria = !stale.isEmpty() && wymiana == m_wymianaPrzyWyslaniu && m_poczatekSerii != 0;
    const auto wlasny = [&](const Dlug& d) {
        return d.wymiana == wymiana
               || (seria && d.wymiana >= m_poczatekSerii && d.wymiana < wymiana && !d.znane.isEmpty() && !d.dotkniety);
    };
    const int wlasne = int(std::count_if(m_dlugi.begin(), m_dlugi.end(), wlasny));
    const bool obceWykluczone = std::all_of(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) {
        return wlasny(d) || std::all_of(odpowiedzi.begin(), odpowiedzi.end(),
                                        [&](const QByteArray& o) { return d.wykluczona(o); });
    });
    if (czysta && cale <= wlasne && obceWykluczone) {
        osad.werdykt = Werdykt::Wlasna;
        osad.odpowiedzi = cale;
        ++m_przyjete;
        // The answers of earlier frames to the same address came before this
        // one or never will (rule 9).
        int adres = -1;
        for (const Dlug& d : m_dlugi)
            if (d.wymiana == wymiana)
                adres = d.adres;
        if (adres >= 0)
            m_dlugi.removeIf([&](const Dlug& d) { return d.wymiana < wymiana && d.adres == adres && !wlasny(d); });
        // Its own answers that came, each the earliest one it can be (an
        // answer of the frame before that shows other bytes is not that one's).
        for (int k = 0; k < cale; ++k) {
            qsizetype wybrany = -1;
            for (qsizetype i = 0; i < m_dlugi.size(); ++i) {
                const Dlug& d = m_dlugi.at(i);
                if (wlasny(d) && !d.wykluczona(odpowiedzi.at(k))
                    && (wybrany < 0 || d.smierc < m_dlugi.at(wybrany).smierc))
                    wybrany = i;
            }
            if (wybrany >= 0)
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
        m_proby = Proby{};
        return osad;
    }
    const int dlugosciN = int(std::count_if(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) { return d.dlugosc == n; }));
    // Whole answers on a clean line, no more than could be owed, join the
    // tries' answers (rule 10). Anything else may shift what follows.
    const bool caleCzyste = czysta && cale <= dlugosciN;
    if (caleCzyste && m_proby.od != 0 && wymiana >= m_proby.od && n == m_proby.dlugosc) {
        m_proby.widziane += odpowiedzi;
        if (dowodZgodnych() > 0) {
            osad.werdykt = Werdykt::Wlasna;
            osad.odpowiedzi = cale;
            przyjmijZeZgodnych(wymiana, n, odpowiedzi.last(), stale);
            return osad;
        }
    } else if (caleCzyste && wymiana == m_wymianaPrzyWyslaniu && m_proby.od == 0) {
        m_niepewne += odpowiedzi;
    }
    dotknij(!caleCzyste);
    wycofaj();
    if (cale <= dlugosciN) {
        osad.werdykt = Werdykt::Niepewna;
        osad.odpowiedzi = cale;
    }
    return osad;
}

} // namespace vx::link
