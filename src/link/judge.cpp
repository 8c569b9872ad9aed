#include "link/judge.h"

#include <algorithm>
#include <utility>

namespace vx::link {

bool Sedzia::Dlug::wykluczona(const QByteArray& odpowiedz) const
{
    if (odpowiedz.size() != dlugosc)
        return false;
    Bajty bajty;
    for (int i = 0; i < odpowiedz.size(); ++i)
        bajty.append({i, static_cast<quint8>(odpowiedz.at(i))});
    return wykluczaBajty(bajty);
}

bool Sedzia::Dlug::wykluczaBajty(const Bajty& bajty) const
{
    if (dotkniety)
        return false;
    const auto sprzeczne = [&bajty](const Bajty& inne) {
        return std::any_of(inne.begin(), inne.end(), [&bajty](const QPair<int, quint8>& z) {
            return std::any_of(bajty.begin(), bajty.end(),
                               [&z](const QPair<int, quint8>& b) { return b.first == z.first && b.second != z.second; });
        });
    };
    return sprzeczne(znane) || (!mozliwe.isEmpty() && std::all_of(mozliwe.begin(), mozliwe.end(), sprzeczne));
}

void Sedzia::Zrownano(int adres, quint64 odWymiany, const Bajty& identyfikacja)
{
    m_dlugi.removeIf([&](const Dlug& d) { return d.adres == adres && d.wymiana < odWymiany; });
    for (Dlug& d : m_dlugi)
        if (d.adres == adres && d.wymiana >= odWymiany) {
            // Nothing came but whole answers before them: no piece of theirs.
            d.znane = identyfikacja;
            d.dotkniety = false;
        }
}

bool Sedzia::ZrownanoWymiana(quint64 wymiana, int adres, qint64 liczba, int n, qint64 teraz)
{
    usunMartwe(teraz);
    int wlasne = 0;
    qint64 inne = 0; // bytes every other answer owed could fill, a possible one's too
    for (const Dlug& d : m_dlugi) {
        if (d.wymiana == wymiana && !d.cien)
            ++wlasne;
        else
            inne += d.dlugosc;
    }
    // Sent again, it may owe a second answer still to come.
    if (wlasne != 1 || liczba < n || liczba <= inne)
        return false;
    m_dlugi.removeIf([&](const Dlug& d) { return d.wymiana == wymiana || (d.adres == adres && d.wymiana < wymiana); });
    return true;
}

void Sedzia::usunMartwe(qint64 teraz)
{
    m_dlugi.removeIf([teraz](const Dlug& d) { return d.smierc < teraz; });
}

void Sedzia::dotknij()
{
    // A possible answer (rule 12) among those bytes or not: it is settled either way.
    m_dlugi.removeIf([](const Dlug& d) { return d.cien; });
    for (Dlug& d : m_dlugi)
        d.dotkniety = true;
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

bool Sedzia::Podejrzana(quint64 nr) const
{
    return std::any_of(m_podejrzane.begin(), m_podejrzane.end(), [nr](const Podejrzenie& p) { return p.nr == nr; });
}

bool Sedzia::Wycofana(quint64 nr) const
{
    return nr != 0 && std::any_of(m_wycofane.begin(), m_wycofane.end(), [nr](const QPair<quint64, quint64>& z) {
               return nr >= z.first && nr <= z.second;
           });
}

void Sedzia::Wyslano(int n, quint64 wymiana, qint64 teraz, int adres, const QByteArray& ramka,
                     const QList<Bajty>& mozliwe)
{
    usunMartwe(teraz);
    if (wymiana != m_ostatniaWymiana) {
        if (ramka.isEmpty() || ramka != m_ramkaSerii)
            m_poczatekSerii = wymiana;
        m_ramkaSerii = ramka;
        m_ostatniaWymiana = wymiana;
    }
    m_dlugi.append({std::max(n, 1), wymiana, teraz + m_zycie, {}, false, adres, mozliwe, false, {}});
}

void Sedzia::ZmienDlugosc(quint64 wymiana, int n)
{
    for (Dlug& d : m_dlugi)
        if (d.wymiana == wymiana && d.dlugosc != n) {
            d.dlugosc = n;
            d.mozliwe.clear(); // its places were the order's own length's
        }
}

void Sedzia::Rozlicz(const QByteArray& bajty, qint64 teraz)
{
    usunMartwe(teraz);
    if (!bajty.isEmpty()) {
        niewziete(bajty);
        dotknij();
        wycofaj();
    }
}

void Sedzia::niewziete(const QByteArray& bajty)
{
    // So much junk tells nothing of where its answers stand.
    constexpr qsizetype kPamietane = 4096;
    m_niewziete.append(bajty);
    m_ramkaNiewzietych = m_ramkaSerii;
    if (m_niewziete.size() > kPamietane) {
        m_niewziete.clear();
        m_poprzednia.clear();
        m_ramkaPoprzedniej.clear();
    }
}

int Sedzia::Obce(quint64 wymiana, qint64 teraz) const
{
    return int(std::count_if(m_dlugi.begin(), m_dlugi.end(),
                             [&](const Dlug& d) { return !d.cien && d.wymiana != wymiana && d.smierc >= teraz; }));
}

qint64 Sedzia::KoniecObcych(quint64 wymiana, qint64 teraz) const
{
    qint64 koniec = teraz;
    for (const Dlug& d : m_dlugi)
        if (!d.cien && d.wymiana != wymiana)
            koniec = std::max(koniec, d.smierc);
    return koniec;
}

Osad Sedzia::Osadz(const QByteArray& wejscie, int n, quint64 wymiana, qint64 teraz, bool czysta,
                   const QList<int>& stale, bool zrownanie)
{
    usunMartwe(teraz);
    Osad osad;
    osad.obce = Obce(wymiana, teraz);
    const int liczba = int(wejscie.size());
    if (n <= 0 || liczba <= 0 || liczba % n != 0) {
        if (liczba > 0) {
            // Where its answers stand in it is not known.
            m_niewziete.clear();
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
    const bool seria = !stale.isEmpty() && wymiana == m_ostatniaWymiana && m_poczatekSerii != 0;
    const auto wlasny = [&](const Dlug& d) {
        return !d.cien
               && (d.wymiana == wymiana
                   || (seria && d.wymiana >= m_poczatekSerii && d.wymiana < wymiana && !d.znane.isEmpty()
                       && !d.dotkniety));
    };
    const int wlasne = int(std::count_if(m_dlugi.begin(), m_dlugi.end(), wlasny));
    // An exchange that brings its device in step: the answers the device owes
    // from earlier frames come before its own or never, and where they could
    // not fill the input, some of it is its own (rule 13).
    int adresWymiany = -1;
    for (const Dlug& d : m_dlugi)
        if (d.wymiana == wymiana && !d.cien)
            adresWymiany = d.adres;
    const auto urzadzeniaWczesniej = [&](const Dlug& d) {
        return adresWymiany >= 0 && !d.cien && d.adres == adresWymiany && d.wymiana < wymiana && !wlasny(d);
    };
    qint64 wczesniejszeBajty = 0;
    for (const Dlug& d : m_dlugi)
        if (urzadzeniaWczesniej(d))
            wczesniejszeBajty += d.dlugosc;
    const bool wRytmie = zrownanie && wczesniejszeBajty < liczba;
    // An answer only possible proves nothing of an input either way (rule 12).
    const bool obceWykluczone = std::all_of(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) {
        return wlasny(d) || d.cien || (wRytmie && urzadzeniaWczesniej(d))
               || std::all_of(odpowiedzi.begin(), odpowiedzi.end(), [&](const QByteArray& o) { return d.wykluczona(o); });
    });
    // The frame this input came for (empty: not known).
    const QByteArray ramka = wymiana == m_ostatniaWymiana ? m_ramkaSerii : QByteArray();
    // `o` could be the possible answer `d` (rule 12).
    const auto cienMoze = [](const Dlug& d, const QByteArray& o) {
        return d.cien && d.dlugosc == o.size() && !d.wykluczona(o);
    };
    // A possible answer of another frame that `o` could be.
    const auto mozeBycCieniem = [&](const QByteArray& o) {
        return std::find_if(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) {
            return cienMoze(d, o) && (ramka.isEmpty() || d.ramka != ramka);
        });
    };
    // Bytes drained since the last input judged end with the answer before
    // this one where they are whole answers of its length: the frame sent
    // last before them owed it (late, or its copy). One that repeats the
    // answer judged before them is that one's copy, to its frame.
    if (!m_niewziete.isEmpty() && m_niewziete.size() % n == 0 && m_niewziete.right(n) != m_poprzednia) {
        m_poprzednia = m_niewziete.right(n);
        m_ramkaPoprzedniej = m_ramkaNiewzietych;
    }
    m_niewziete.clear();
    const QByteArray poprzednia = std::exchange(m_poprzednia, odpowiedzi.last());
    const QByteArray ramkaPoprzedniej = std::exchange(m_ramkaPoprzedniej, ramka);
    // An answer that repeats the one before it, to another frame (or one not
    // known), may be that one's copy (rule 11).
    const bool innaRamka = ramka.isEmpty() || ramkaPoprzedniej.isEmpty() || ramka != ramkaPoprzedniej;
    const auto mozeBycKopia = [&](const QByteArray& o) { return innaRamka && o == poprzednia; };
    // An answer of another length before it: its copy may make up the head
    // of this input, the rest a piece of the frame's own (rule 11).
    const bool glowaKopii = !poprzednia.isEmpty() && poprzednia.size() != n
                            && (poprzednia.size() < liczba ? wejscie.startsWith(poprzednia)
                                                           : poprzednia.startsWith(wejscie));
    // An answer to the frame of an input that began with a copy of another
    // length, showing other bytes, may be the rest of that frame's answer
    // and the head of the next (rule 11).
    const auto zaGlowaKopii = [&](const Podejrzenie& p) {
        return p.wKawalkach && !ramka.isEmpty() && p.ramka == ramka;
    };
    const bool poGlowieKopii = std::any_of(m_podejrzane.begin(), m_podejrzane.end(), [&](const Podejrzenie& p) {
        return zaGlowaKopii(p) && p.odpowiedz != odpowiedzi.last();
    });
    if (czysta && cale <= wlasne && obceWykluczone && !poGlowieKopii) {
        osad.werdykt = Werdykt::Wlasna;
        osad.odpowiedzi = cale;
        ++m_przyjete;
        // An answer alone that repeats the one before it, to another frame,
        // may be its copy until an answer to its frame agrees (rule 11).
        const QByteArray wzieta = odpowiedzi.last();
        // Two answers alike one after the other in the input: the second may be
        // the first one's copy (rule 11).
        const auto powtorzona = [&](int k) { return k > 0 && odpowiedzi.at(k) == odpowiedzi.at(k - 1); };
        osad.kopia = (cale == 1 && mozeBycKopia(wzieta)) || glowaKopii || powtorzona(cale - 1);
        // Answers in front of the last that may be another frame's possible
        // one (rule 12) settle none of this frame's.
        QList<bool> cienie;
        for (int k = 0; k + 1 < cale; ++k)
            cienie.append(mozeBycCieniem(odpowiedzi.at(k)) != m_dlugi.end());
        // One that could be a possible answer of another frame stands for it (rule 12).
        if (const auto cien = mozeBycCieniem(wzieta); cien != m_dlugi.end()) {
            osad.kopia = true;
            m_dlugi.erase(cien);
            // It may be that frame's: a copy of it would not be this frame's own.
            m_ramkaPoprzedniej.clear();
        }
        // One that could be its own frame's possible answer leaves its own possible in turn.
        const bool zaCienRamki = !ramka.isEmpty() && std::any_of(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) {
            return cienMoze(d, wzieta) && d.ramka == ramka && !d.znane.isEmpty();
        });
        // One that is no copy agrees with those its frame got before; one
        // that shows other bytes shows that those were copies, so the
        // frame's own answer they stood for is still owed (or lost).
        bool skopiowana = false;
        // That answer was owed by a frame whose answers come within their
        // life or never: it is owed again no longer than that.
        qint64 smiercSkopiowanej = 0;
        if (!osad.kopia && !ramka.isEmpty()) {
            // Its frame's possible answers: this one, or came before it (9).
            m_dlugi.removeIf([&](const Dlug& d) { return d.cien && d.ramka == ramka; });
            m_podejrzane.removeIf([&](const Podejrzenie& p) { return p.ramka == ramka && p.odpowiedz == wzieta; });
            for (Podejrzenie& p : m_podejrzane)
                if (p.ramka == ramka && !p.rozstrzygniete) {
                    p.rozstrzygniete = true;
                    skopiowana = true;
                    smiercSkopiowanej = std::max(smiercSkopiowanej, p.smierc);
                }
        }
        // The answers of earlier frames to the same address came before this
        // one or never will (rule 9); a copy tells nothing of them.
        int adres = -1;
        QList<Bajty> mozliweRamki; // what every answer to its frame holds one of
        for (const Dlug& d : m_dlugi)
            if (d.wymiana == wymiana && !d.cien) {
                adres = d.adres;
                mozliweRamki = d.mozliwe;
            }
        if (adres >= 0 && !osad.kopia)
            m_dlugi.removeIf([&](const Dlug& d) { return d.wymiana < wymiana && d.adres == adres && !wlasny(d); });
        // Its own answers that came, each the earliest one it can be (an
        // answer of the frame before that shows other bytes is not that one's).
        // A first answer that repeats the one before it, to any frame, may
        // be its copy (rule 11): it settles none of them.
        const bool pierwszaKopia = cale > 1 && odpowiedzi.first() == poprzednia;
        qint64 smiercSplaconych = 0; // the latest life of the answers owed it settled
        // The last answer in front of the last one taken as its frame's own (-1: none).
        int wlasnaPrzed = -1;
        for (int k = pierwszaKopia ? 1 : 0; k < cale; ++k) {
            if ((k + 1 < cale && cienie.at(k)) || powtorzona(k))
                continue;
            qsizetype wybrany = -1;
            for (qsizetype i = 0; i < m_dlugi.size(); ++i) {
                const Dlug& d = m_dlugi.at(i);
                if (wlasny(d) && !d.wykluczona(odpowiedzi.at(k))
                    && (wybrany < 0 || d.smierc < m_dlugi.at(wybrany).smierc))
                    wybrany = i;
            }
            // An answer its bytes put past each of them (an echo that shows
            // none of what was written) is still one of this frame's.
            for (qsizetype i = 0; wybrany < 0 && i < m_dlugi.size(); ++i)
                if (!m_dlugi.at(i).cien && m_dlugi.at(i).wymiana == wymiana)
                    wybrany = i;
            if (wybrany >= 0) {
                smiercSplaconych = std::max(smiercSplaconych, m_dlugi.at(wybrany).smierc);
                m_dlugi.removeAt(wybrany);
                if (k + 1 < cale)
                    wlasnaPrzed = k;
            }
        }
        if (osad.kopia) {
            constexpr qsizetype kPamietane = 1024;
            if (m_podejrzane.size() >= kPamietane)
                m_podejrzane.removeFirst();
            m_podejrzane.append(
                {m_przyjete, ramka, wzieta, false, glowaKopii, smiercSplaconych > 0 ? smiercSplaconych : teraz + m_zycie});
        }
        if (skopiowana && smiercSkopiowanej >= teraz)
            m_dlugi.append({n, wymiana, smiercSkopiowanej, {}, false, adres, {}, false, {}});
        // The frame's answer still owed holds what this one showed; one that
        // may be a copy shows nothing of it, but an answer in front of it in
        // the input taken as the frame's own does (a first answer come late
        // with its resend's, the second maybe its copy).
        const int pokazujaca = !osad.kopia ? cale - 1 : wlasnaPrzed;
        QList<QPair<int, quint8>> znane;
        for (const int p : stale)
            if (pokazujaca >= 0 && p >= 0 && p < n)
                znane.append({p, static_cast<quint8>(odpowiedzi.at(pokazujaca).at(p))});
        for (Dlug& d : m_dlugi)
            if (d.wymiana == wymiana && pokazujaca >= 0)
                d.znane = znane;
        // An answer that may be a copy leaves its frame's own possible, its
        // bytes known only where an answer in front of it showed them (rule
        // 11); the same answer to the same frame again
        // may be a copy too, its own still to come (rule 12).
        if (!ramka.isEmpty()
            && (osad.kopia
                || (!znane.isEmpty() && (zaCienRamki || (ramka == ramkaPoprzedniej && wzieta == poprzednia))))) {
            m_dlugi.removeIf([&](const Dlug& d) { return d.cien && d.ramka == ramka; });
            m_dlugi.append({n, wymiana, teraz + m_zycie, znane, false, adres,
                            osad.kopia ? mozliweRamki : QList<Bajty>(), true, ramka});
        }
        return osad;
    }
    dotknij();
    wycofaj();
    // Touched now, the pieces of that frame's answer are counted as any
    // answer's; the copy it stood for is shown (its answer owed was waited for).
    for (Podejrzenie& p : m_podejrzane)
        if (zaGlowaKopii(p)) {
            p.wKawalkach = false;
            p.rozstrzygniete = true;
        }
    const int dlugosciN = int(std::count_if(m_dlugi.begin(), m_dlugi.end(), [&](const Dlug& d) { return d.dlugosc == n; }));
    if (cale <= dlugosciN) {
        osad.werdykt = Werdykt::Niepewna;
        osad.odpowiedzi = cale;
    }
    return osad;
}

} // namespace vx::link
