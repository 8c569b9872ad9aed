#pragma once
// Output gathered in large blocks and written on a thread of its own while
// the caller fills the next block: a long export formats its text while the
// system copies the bytes before. The caller writes straight into the block
// through a cursor after making room, so its items need no checks each.

#include <QIODevice>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace vx::reports {

class ZapisBlokami {
public:
    static constexpr size_t kRozmiarBloku = size_t{1} << 20;

    // Writes into `plik`, open for writing. The caller leaves the device alone
    // until Zakoncz() or Porzuc() has returned.
    explicit ZapisBlokami(QIODevice& plik, size_t rozmiarBloku = kRozmiarBloku);
    ~ZapisBlokami(); // Porzuc() unless finished
    ZapisBlokami(const ZapisBlokami&) = delete;
    ZapisBlokami& operator=(const ZapisBlokami&) = delete;

    // Room for `n` more bytes (at most the block size) at Kursor(): a block
    // without it is handed over to be written first. False once a write failed.
    bool Miejsce(size_t n);
    char* Kursor() const { return m_kursor; }
    // The end of what was written at the cursor, within the room made.
    void Przesun(char* koniec) { m_kursor = koniec; }
    // Any length of text; false once a write failed.
    bool Dopisz(std::string_view tekst);

    // Hands over the rest and waits until all is written; false when any
    // write failed (the device tells why).
    bool Zakoncz();
    // Drops what is not written yet and stops.
    void Porzuc();

private:
    struct Blok {
        std::unique_ptr<char[]> dane;
        size_t rozmiar = 0;
    };
    bool Oddaj();
    void Watek();

    QIODevice& m_plik;
    const size_t m_rozmiarBloku;
    Blok m_biezacy;
    char* m_kursor = nullptr;

    // Shared with the thread.
    std::mutex m_mutex;
    std::condition_variable m_zmiana;
    std::deque<Blok> m_kolejka;
    std::vector<Blok> m_wolne;
    int m_blokow = 1;
    bool m_koniec = false;
    bool m_blad = false;

    std::thread m_watek;
};

} // namespace vx::reports
