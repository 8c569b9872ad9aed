#include "link/testport.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx::link {

PortTestowy::PortTestowy(QObject* rodzic) : Port(rodzic)
{
    m_czasLinii.start();
    m_budzik.setSingleShot(true);
    m_budzik.setTimerType(Qt::PreciseTimer);
    connect(&m_budzik, &QTimer::timeout, this, &PortTestowy::zaplanujKrok);
}

bool PortTestowy::otworz(const QString& nazwaPortu, const UstawieniaPortu& u)
{
    zamknij();
    if (!otwieralny || nieotwieralne.contains(nazwaPortu))
        return false;
    m_otwarty = true;
    nazwa = nazwaPortu;
    ustawienia = u;
    ++liczbaOtwarc;
    for (const Kawalek& k : std::exchange(m_poOtwarciu, {}))
        dostarcz(k.poMs, k.bajty);
    return true;
}

void PortTestowy::zamknij()
{
    if (!m_otwarty)
        return;
    m_otwarty = false;
    bajtyPorzucone += m_wejscie.size() + m_bufor.size();
    m_wejscie.clear();
    m_bufor.clear();
}

void PortTestowy::odrzucWejscie()
{
    bajtyPorzucone += m_wejscie.size();
    m_wejscie.clear();
    if (m_odbiornik.czyszczenieSiega) {
        bajtyPorzucone += m_bufor.size();
        m_bufor.clear();
    }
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
                dostarcz(k);
    } else if (m_responderKawalkow) {
        QList<Kawalek> kawalki = m_responderKawalkow(dane, ustawienia.predkosc);
        if (m_poKolei) {
            // The answer's pieces keep their gaps and start no sooner than
            // the last piece of the answers before.
            const double teraz = terazMs();
            double& koniec = m_koniecOdpowiedziMs[m_urzadzenie ? m_urzadzenie(dane) : 0];
            double przesuniecie = 0;
            bool pierwszy = true;
            for (Kawalek& k : kawalki) {
                if (k.zLinii || k.poOtwarciu)
                    continue;
                if (pierwszy)
                    przesuniecie = std::max(0.0, koniec - (teraz + k.poMs));
                pierwszy = false;
                k.poMs += int(std::ceil(przesuniecie));
                koniec = std::max(koniec, teraz + k.poMs);
            }
        }
        for (const Kawalek& k : kawalki)
            dostarcz(k);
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

void PortTestowy::NowaLinia()
{
    ++m_linia;
    m_wejscie.clear();
    m_bufor.clear();
    m_poOtwarciu.clear();
    m_calosci.clear();
    // The old far end's bytes do not hold up the new line either.
    m_biegi.clear();
    m_nadawane.clear();
    m_wyslaneBajty = 0;
    m_liniaWolnaMs = 0;
    m_koniecOdpowiedziMs.clear();
    planujLinie();
}

void PortTestowy::ustawLinieBajtowa(double msNaBajt)
{
    m_msNaBajt = std::max(0.0, msNaBajt);
    m_skalaPredkosci = 0;
}

void PortTestowy::ustawOdbiornik(const Odbiornik& odbiornik)
{
    m_odbiornik = odbiornik;
    m_odbiornik.prog = std::max(1, m_odbiornik.prog);
    oddajBufor();
}

void PortTestowy::ustawLinieBajtowaWgPredkosci(double skala)
{
    m_skalaPredkosci = std::max(0.0, skala);
    m_msNaBajt = 0;
}

double PortTestowy::msNaBajt() const
{
    return m_msNaBajt > 0 ? m_msNaBajt : CzasBajtuMs(ustawienia.predkosc) * m_skalaPredkosci;
}

double PortTestowy::nastepnyBajtMs() const
{
    if (m_wyslaneBajty < m_nadawane.size())
        return m_poczatekNadawanego + double(m_wyslaneBajty + 1) * m_bajtNadawanegoMs;
    if (m_biegi.empty())
        return -1;
    return std::max(m_biegi.front().odMs, m_liniaWolnaMs) + msNaBajt();
}

void PortTestowy::krokLinii()
{
    m_krokCzeka = false;
    const double teraz = terazMs();
    for (;;) {
        if (m_wyslaneBajty >= m_nadawane.size() && !m_biegi.empty()) {
            // The line is free once the last byte is through; the run first
            // due goes out then, or at its own time when that is later.
            const double poczatek = std::max(m_biegi.front().odMs, m_liniaWolnaMs);
            if (poczatek <= teraz) {
                Bieg bieg = std::move(m_biegi.front());
                m_biegi.erase(m_biegi.begin());
                m_nadawane = std::move(bieg.bajty);
                m_wyslaneBajty = 0;
                m_liniaNadawanego = bieg.linia;
                m_poczatekNadawanego = poczatek;
                m_bajtNadawanegoMs = msNaBajt();
                m_liniaWolnaMs = poczatek + double(m_nadawane.size()) * m_bajtNadawanegoMs;
                continue;
            }
        }
        const double bajtMs = m_wyslaneBajty < m_nadawane.size()
                                  ? m_poczatekNadawanego + double(m_wyslaneBajty + 1) * m_bajtNadawanegoMs
                                  : -1;
        // The receiver's time-out comes first when it falls before the next byte.
        const double odbiornikMs = terminOdbiornika();
        if (odbiornikMs >= 0 && odbiornikMs <= teraz && (bajtMs < 0 || odbiornikMs <= bajtMs)) {
            oddajBufor();
            planujLinie();
            Q_EMIT daneDostepne();
            return;
        }
        if (bajtMs < 0 || bajtMs > teraz)
            break;
        const char bajt = m_nadawane.at(m_wyslaneBajty++);
        ++bajtyNaLinii;
        // Due while the port is closed, or from another line: lost.
        if (!m_otwarty || m_liniaNadawanego != m_linia)
            continue;
        if (przyjmij(bajt, bajtMs)) {
            planujLinie();
            Q_EMIT daneDostepne();
            return;
        }
    }
    planujLinie();
}

bool PortTestowy::przyjmij(char bajt, double kiedy)
{
    if (m_odbiornik.rodzaj == RodzajOdbiornika::Brak) {
        m_wejscie.append(bajt);
        return true;
    }
    if (m_bufor.isEmpty())
        m_pierwszyWBuforze = kiedy;
    m_bufor.append(bajt);
    m_ostatniWBuforze = kiedy;
    m_bajtBuforaMs = m_bajtNadawanegoMs;
    return m_bufor.size() >= m_odbiornik.prog && oddajBufor();
}

bool PortTestowy::oddajBufor()
{
    if (m_bufor.isEmpty())
        return false;
    if (m_otwarty)
        m_wejscie += m_bufor;
    m_bufor.clear();
    return true;
}

double PortTestowy::terminOdbiornika() const
{
    if (m_bufor.isEmpty())
        return -1;
    if (m_odbiornik.rodzaj == RodzajOdbiornika::Usb)
        return m_pierwszyWBuforze + m_odbiornik.latencjaMs;
    return m_ostatniWBuforze + m_odbiornik.bajtyCzasu * m_bajtBuforaMs;
}

namespace {
// The earlier of two times, a negative one meaning none.
double Wczesniejszy(double a, double b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

// Into a list kept by due time (`odMs`), behind those due at the same time.
template <typename T>
void WstawWgCzasu(std::vector<T>& lista, T element)
{
    const auto miejsce = std::upper_bound(lista.begin(), lista.end(), element.odMs,
                                          [](double t, const T& e) { return t < e.odMs; });
    lista.insert(miejsce, std::move(element));
}
} // namespace

void PortTestowy::ustawCzasWirtualny()
{
    if (m_wirtualny)
        return;
    // Virtual time starts at zero; what is already on its way keeps its due
    // time on that scale.
    m_wirtualny = true;
    m_terazUs = 0;
    m_budzik.stop();
}

int PortTestowy::zaplanuj(int poMs, std::function<void()> akcja)
{
    const int numer = ++m_numerAkcji;
    WstawWgCzasu(m_akcje, Akcja{terazMs() + std::max(0, poMs), numer, std::move(akcja)});
    if (!m_wirtualny)
        budzAkcje(poMs);
    return numer;
}

void PortTestowy::budzAkcje(int poMs)
{
    QTimer::singleShot(std::max(0, poMs), Qt::PreciseTimer, this, [this] {
        // A timer that woke before its time wakes again for the rest.
        if (!wykonajAkcje() && !m_akcje.empty())
            budzAkcje(int(std::ceil(m_akcje.front().odMs - terazMs())));
    });
}

void PortTestowy::odwolaj(int numer)
{
    std::erase_if(m_akcje, [numer](const Akcja& a) { return a.numer == numer; });
}

bool PortTestowy::wykonajAkcje()
{
    if (m_akcje.empty() || m_akcje.front().odMs > terazMs())
        return false;
    const Akcja a = m_akcje.front();
    m_akcje.erase(m_akcje.begin());
    a.akcja();
    return true;
}

void PortTestowy::przejdzDo(qint64 doUs)
{
    const double calosc = m_calosci.empty() ? -1 : m_calosci.front().odMs;
    const double akcja = m_akcje.empty() ? -1 : m_akcje.front().odMs;
    const double kiedy =
        Wczesniejszy(Wczesniejszy(Wczesniejszy(nastepnyBajtMs(), terminOdbiornika()), calosc), akcja);
    if (kiedy < 0 || kiedy * 1000.0 > double(doUs)) {
        m_terazUs = std::max(m_terazUs, doUs);
        return;
    }
    m_terazUs = std::max(m_terazUs, qint64(std::ceil(kiedy * 1000.0)));
    // The clock reads no earlier than the arrival, whatever the rounding of
    // the microseconds: a step that did not reach it would never end.
    while (terazMs() < kiedy)
        ++m_terazUs;
    if (akcja >= 0 && akcja <= kiedy) {
        wykonajAkcje();
        return;
    }
    if (calosc >= 0 && calosc <= kiedy) {
        const Bieg bieg = m_calosci.front();
        m_calosci.erase(m_calosci.begin());
        if (m_otwarty && bieg.linia == m_linia) {
            m_wejscie.append(bieg.bajty);
            Q_EMIT daneDostepne();
        }
        return;
    }
    krokLinii();
}

bool ZegarPortuTestowego::czekaj(qint64 doUs)
{
    m_port.przejdzDo(doUs);
    // Work the program posted meanwhile runs, as in the event loop's wait.
    QCoreApplication::sendPostedEvents();
    return true;
}

void ZegarPortuTestowego::przeczekaj(qint64 us)
{
    const qint64 koniec = teraz() + us;
    while (teraz() < koniec)
        czekaj(koniec);
    czekaj(koniec); // what falls due at the end itself
}

void PortTestowy::planujLinie()
{
    if (m_wirtualny) {
        m_budzik.stop();
        return;
    }
    const double kiedy = Wczesniejszy(nastepnyBajtMs(), terminOdbiornika());
    if (kiedy < 0) {
        m_budzik.stop();
        return;
    }
    // The timer wakes no finer than a millisecond and not before its time:
    // it takes the whole milliseconds, posted steps the rest.
    const double za = kiedy - terazMs();
    if (za >= 1.0) {
        m_budzik.start(int(za));
        return;
    }
    m_budzik.stop();
    zaplanujKrok();
}

void PortTestowy::zaplanujKrok()
{
    // Every byte is handed over from a posted event of its own, the timer
    // only posts it: events posted while the posted ones are sent wait for
    // the next pass, so a reader's loop gets one byte per pass, never two.
    if (m_krokCzeka)
        return;
    m_krokCzeka = true;
    QMetaObject::invokeMethod(this, &PortTestowy::krokLinii, Qt::QueuedConnection);
}

void PortTestowy::dostarcz(const Kawalek& k)
{
    if (k.poOtwarciu)
        m_poOtwarciu.append(k);
    else
        dostarcz(k.poMs, k.bajty);
}

void PortTestowy::dostarcz(int poMs, const QByteArray& bajty)
{
    if (liniaBajtowa()) {
        if (bajty.isEmpty())
            return;
        WstawWgCzasu(m_biegi, Bieg{terazMs() + std::max(0, poMs), m_linia, bajty});
        planujLinie();
        return;
    }

    if (m_wirtualny) {
        WstawWgCzasu(m_calosci, Bieg{terazMs() + std::max(0, poMs), m_linia, bajty});
        return;
    }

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
