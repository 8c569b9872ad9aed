#include "link/readconfirm.h"

#include "link/state.h"
#include "link/transport.h"

namespace vx::link {

namespace {
// Rounds of reading again: a fault costs one.
constexpr int kRundy = 4;
} // namespace

void PotwierdzenieOdczytow::Odczytano(int klucz, const QByteArray& wartosc)
{
    wpisz({.klucz = klucz, .wartosc = wartosc, .numer = NumerOdpowiedzi()});
}

void PotwierdzenieOdczytow::Ustalono(int klucz, const QByteArray& wartosc)
{
    wpisz({.klucz = klucz, .wartosc = wartosc, .potwierdzony = true, .ustalony = true});
}

void PotwierdzenieOdczytow::wpisz(const Wpis& w)
{
    const int klucz = w.klucz;
    const auto it = m_indeksy.constFind(klucz);
    if (it != m_indeksy.constEnd()) {
        m_wpisy[*it] = w;
        return;
    }
    m_indeksy.insert(klucz, m_wpisy.size());
    m_wpisy.append(w);
}

void PotwierdzenieOdczytow::ustalPotwierdzone()
{
    // Looked at anew each time: bytes that came later may withdraw answers
    // back to where the line was last seen quiet.
    for (Wpis& w : m_wpisy)
        w.potwierdzony = w.ustalony || OdpowiedzPotwierdzona(w.numer);
}

bool PotwierdzenieOdczytow::zakoncz()
{
    // A wait that ran out with nothing in has seen the line quiet: the
    // answers before it stand, unless withdrawn.
    ustalPotwierdzone();
    return niepotwierdzone().isEmpty();
}

bool PotwierdzenieOdczytow::Potwierdz(const std::function<bool(int, QByteArray&)>& czytaj,
                                      const std::function<bool(int)>& zamknij)
{
    if (m_wpisy.isEmpty())
        return true;
    // Every value final already (its own proof, or the line seen quiet
    // after it): nothing the closing ask could show would withdraw it.
    ustalPotwierdzone();
    if (niepotwierdzone().isEmpty())
        return true;
    int ostatni = m_wpisy.last().klucz;
    for (int runda = 0;; ++runda) {
        // The last value is asked once more, its answer not kept: an answer
        // held until the next frame comes only in front of another one. Then
        // the line is watched quiet: what the answers did not account for
        // shows now.
        QByteArray zamkniecie;
        if (!(zamknij ? zamknij(ostatni) : czytaj(ostatni, zamkniecie)) && stan.gOffLine)
            return zakoncz();
        SprawdzCisze();
        ustalPotwierdzone();
        QList<qsizetype> lista;
        for (qsizetype i = 0; i < m_wpisy.size(); ++i)
            if (!m_wpisy.at(i).potwierdzony)
                lista.append(i);
        if (lista.isEmpty())
            return true;
        if (runda == kRundy)
            return false;
        for (const qsizetype i : lista) {
            Wpis& w = m_wpisy[i];
            QByteArray nowa;
            ostatni = w.klucz;
            if (!czytaj(w.klucz, nowa)) {
                w.numer = 0;
                // The link is down: every read more would only wait out its time-out.
                if (stan.gOffLine)
                    return zakoncz();
                continue;
            }
            w.wartosc = nowa;
            w.numer = NumerOdpowiedzi();
        }
    }
}

std::optional<QByteArray> PotwierdzenieOdczytow::stojaca(int klucz) const
{
    const auto it = m_indeksy.constFind(klucz);
    if (it == m_indeksy.constEnd() || !m_wpisy.at(*it).potwierdzony)
        return std::nullopt;
    return m_wpisy.at(*it).wartosc;
}

QByteArray PotwierdzenieOdczytow::wartosc(int klucz) const
{
    const auto it = m_indeksy.constFind(klucz);
    return it == m_indeksy.constEnd() ? QByteArray() : m_wpisy.at(*it).wartosc;
}

QList<int> PotwierdzenieOdczytow::niepotwierdzone() const
{
    QList<int> wynik;
    for (const Wpis& w : m_wpisy)
        if (!w.potwierdzony)
            wynik.append(w.klucz);
    return wynik;
}

std::optional<QByteArray> OdczytPotwierdzony(const std::function<bool(QByteArray&)>& czytaj)
{
    QByteArray wartosc;
    if (!czytaj(wartosc))
        return std::nullopt;
    PotwierdzenieOdczytow potwierdzenie;
    potwierdzenie.Odczytano(0, wartosc);
    potwierdzenie.Potwierdz([&czytaj](int, QByteArray& w) { return czytaj(w); });
    return potwierdzenie.stojaca(0);
}

} // namespace vx::link
