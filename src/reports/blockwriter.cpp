/*
 * Passes bytes from a caller to a device through at most three equal blocks that circulate between
 * the caller and one writer thread. A filled block enters the queue, the thread writes it with the
 * lock released and puts it on the free list, and the caller takes it from there to fill again.
 * One mutex guards the shared state and one condition variable signals in both directions.
 */
#include "reports/blockwriter.h"

#include <algorithm>
#include <cstring>

namespace vx::reports {

namespace {
// One block filling, one waiting, one being written.
constexpr int kNajwiecejBlokow = 3;
} // namespace

ZapisBlokami::ZapisBlokami(QIODevice& plik, size_t rozmiarBloku)
    : m_plik(plik), m_rozmiarBloku(rozmiarBloku)
{
    m_biezacy.dane = std::make_unique_for_overwrite<char[]>(m_rozmiarBloku);
    m_kursor = m_biezacy.dane.get();
    m_watek = std::thread([this] { Watek(); });
}

ZapisBlokami::~ZapisBlokami()
{
    if (m_watek.joinable())
        Porzuc();
}

bool ZapisBlokami::Miejsce(size_t n)
{
    Q_ASSERT(n <= m_rozmiarBloku);
    if (static_cast<size_t>(m_biezacy.dane.get() + m_rozmiarBloku - m_kursor) >= n)
        return true;
    return Oddaj();
}

bool ZapisBlokami::Dopisz(std::string_view tekst)
{
    while (!tekst.empty()) {
        // Asking for one byte fills each block to its end: with empty 10-byte blocks, 25 bytes go
        // in as 10, 10 and 5.
        if (!Miejsce(1))
            return false;
        const size_t ile =
            std::min(tekst.size(), static_cast<size_t>(m_biezacy.dane.get() + m_rozmiarBloku - m_kursor));
        std::memcpy(m_kursor, tekst.data(), ile);
        m_kursor += ile;
        tekst.remove_prefix(ile);
    }
    return true;
}

bool ZapisBlokami::Oddaj()
{
    std::unique_lock lock(m_mutex);
    if (m_blad)
        return false;
    m_biezacy.rozmiar = static_cast<size_t>(m_kursor - m_biezacy.dane.get());
    m_kolejka.push_back(std::move(m_biezacy));
    m_zmiana.notify_all();
    // A further block is allocated only when none is free and fewer than three exist. Otherwise
    // the caller waits for the writer, which caps the memory at 3 MiB with the default block size.
    if (m_wolne.empty() && m_blokow < kNajwiecejBlokow) {
        ++m_blokow;
        m_biezacy.dane = std::make_unique_for_overwrite<char[]>(m_rozmiarBloku);
    } else {
        m_zmiana.wait(lock, [this] { return !m_wolne.empty(); });
        m_biezacy = std::move(m_wolne.back());
        m_wolne.pop_back();
    }
    m_kursor = m_biezacy.dane.get();
    return !m_blad;
}

bool ZapisBlokami::Zakoncz()
{
    if (!m_watek.joinable())
        return !m_blad;
    if (m_kursor != m_biezacy.dane.get())
        Oddaj();
    {
        // Set under the lock, or the thread could miss the notification between its test and its
        // sleep, and join() would never return.
        std::lock_guard lock(m_mutex);
        m_koniec = true;
    }
    m_zmiana.notify_all();
    m_watek.join();
    return !m_blad;
}

void ZapisBlokami::Porzuc()
{
    if (!m_watek.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_kolejka.clear();
        m_koniec = true;
    }
    m_zmiana.notify_all();
    m_watek.join();
}

void ZapisBlokami::Watek()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_zmiana.wait(lock, [this] { return !m_kolejka.empty() || m_koniec; });
        if (m_kolejka.empty())
            return;
        Blok blok = std::move(m_kolejka.front());
        m_kolejka.pop_front();
        // After a failure the rest is only handed back: the file is abandoned.
        const bool pisz = !m_blad;
        lock.unlock();
        const auto rozmiar = static_cast<qint64>(blok.rozmiar);
        const bool udany = !pisz || m_plik.write(blok.dane.get(), rozmiar) == rozmiar;
        lock.lock();
        m_blad = m_blad || !udany;
        m_wolne.push_back(std::move(blok));
        m_zmiana.notify_all();
    }
}

} // namespace vx::reports
