#pragma once
// The simulated analyzer: a CPU board with modules behind it, or one module
// alone on the line. It takes the bytes the host writes and gives back the
// bytes the analyzer would send. Everything it holds (CPU banks, module cells,
// live values, faults) is plain data that tests and the configuration set and
// read back directly.

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace vx::sim {

inline constexpr int kLiczbaKomorekEE = 1024;
inline constexpr int kRozmiarObrazuEE = 4 * kLiczbaKomorekEE;
inline constexpr int kDlugoscStronyWynikow = 128;
inline constexpr int kRozmiarBanku = 0x10000;

// Mark of a whole-cell write that did not take, in reply byte 4 of order 19.
inline constexpr quint8 kZnacznikBleduZapisu = 0xA2;

using KomorkaEE = std::array<quint8, 4>;
using DaneKanalu = std::array<quint8, 6>; // reply bytes 1..6 of order 1 or 2

// A fault the simulated device shows on chosen orders.
enum class RodzajUsterki {
    Cisza,            // the order is not heard: nothing done, nothing sent
    NiepelnaOdpowiedz, // only the first `bajty` bytes of the reply are sent
    NadmiarowyBajt,   // one byte (0x00) more than the reply holds
    ZleEcho,          // order 19: the four echoed bytes inverted; other orders: reply byte 0 inverted
    ZapisNieprzyjety, // a write (module 16/18/19, CPU 4/5) leaves the memory as it was
    ZapisZepsuty,     // a module write (16/18/19) takes with bit 0 of its first byte flipped; the echo shows it
    Opoznienie,       // the whole reply only after `ms`
    WKawalkach,       // the reply in pieces of `bajty` bytes, `ms` apart
    // The order is done and its reply held until `poRamkach` more frames
    // have been taken; it then goes out in one piece with that frame's own
    // reply right behind it (two answers in one read), or alone when that
    // frame gets none. The replies of the frames to the same address between
    // wait behind it and go out with it: each device answers in order.
    Wstrzymana,
    Rozcieta,         // the first `bajty` bytes at once (1..length-1), the rest `ms` later
    BezOdpowiedzi,    // the order is done but nothing is sent back
    Odlaczony,        // the analyzer pulled: no frame heard from `ramka` on (from the first it hits without it)
    // Faults of the line itself, beside whatever answers the frame (which
    // they leave as it is); taken from Analizator::usterkiLinii only, and a
    // frame may have one of them besides a fault of its reply.
    BajtMiedzyOdpowiedziami, // one stray byte `ms` after the frame's reply (after the frame when none goes)
    Szum,             // `bajty` (1..3) random bytes `ms` after the frame, whenever its reply goes
    // Later kinds, kept behind the older ones so their numbers stay.
    Podwojona,        // the reply goes out twice, the copy `ms` after the first
    // The first `bajty` bytes at once, the rest only after the host closed and
    // opened the port again, `ms` after that (never, when it does not).
    PoOtwarciu,
    // `bajty` (1..3) random bytes that came while the host worked before it
    // wrote the frame and that its flush did not reach (still in the UART's
    // FIFO or the adapter): on the line right in front of the frame's reply.
    PrzedRamka,
};

// A fault of the line beside the reply rather than one of the reply itself.
constexpr bool UsterkaObokOdpowiedzi(RodzajUsterki r)
{
    return r == RodzajUsterki::BajtMiedzyOdpowiedziami || r == RodzajUsterki::Szum || r == RodzajUsterki::PrzedRamka;
}

struct Usterka {
    RodzajUsterki rodzaj = RodzajUsterki::Cisza;
    // Only module orders on this EEPROM cell (16, 18, 19, and 17 with area 0);
    // -1 = every order. Never matches CPU orders when set.
    int komorka = -1;
    // How many more matching orders it hits; -1 = no limit. Counted down as
    // it hits; at 0 it no longer applies.
    int ileRozkazow = -1;
    int bajty = 3; // partial reply length, size of each piece, or the bytes of noise
    int ms = 0;    // delay of a late reply, the gap between pieces, or when a stray byte or noise comes
    // Only orders with this code (a module's own order code, not the CPU's
    // carrier 10); -1 = every order. Lets a read-back fail after its write.
    int rozkaz = -1;
    // Only CPU memory orders (3, 4, 5) on this bank, and with `adres` set only
    // those whose bytes take in that address; -1 = any. Lets one byte of a
    // CPU area fail in the middle of a write or of its read-back.
    int bank = -1;
    int adres = -1;
    // Only the frame with this number (frames the analyzer took, from 0 since
    // it was made or since ZacznijLiczenieRamek); -1 = any frame. `Odlaczony`
    // hits every frame from this one on.
    int ramka = -1;
    int poRamkach = 1; // Wstrzymana: the frame, counted from the held one, that takes the reply out
};

// One piece of a reply: its bytes, sent `opoznienieMs` after the previous
// piece (the first one: after the frame was taken).
struct KawalekOdpowiedzi {
    QByteArray bajty;
    int opoznienieMs = 0;
    // Sent only once the host opened the port again, `opoznienieMs` after
    // that (the pieces after it follow it as usual).
    bool poOtwarciu = false;
    // Bytes of the line itself (a stray byte, noise), no piece of an answer.
    bool zLinii = false;
};

struct Odpowiedz {
    std::vector<KawalekOdpowiedzi> kawalki;

    QByteArray calosc() const;
    bool pusta() const { return calosc().isEmpty(); }
};

struct Modul {
    quint8 typ = 17;
    quint8 wersjaGlowna = 1;
    quint8 wersjaPodrzedna = 0;
    quint8 gaz = 0;
    std::array<KomorkaEE, kLiczbaKomorekEE> ee{};
    // RAM areas 1..3 of order 17 (index 0..2), byte-addressed; bytes past the
    // end of an array read as 0.
    std::array<QByteArray, 3> ram;
    // Reply bytes 1..6 of order 1 (signals) and order 2 (results) by channel;
    // a channel not listed answers all zeros (raw 0: no value).
    std::map<int, DaneKanalu> sygnaly;
    // Change of a channel's signal (order 1, bytes 1..3) after each read of
    // it, so successive readings differ; a channel not listed stays put.
    std::map<int, int> krokiSygnalow;
    std::map<int, DaneKanalu> wyniki;
    // Analog-output board: the test value each output holds (order 10), until
    // the release clears them all.
    std::map<int, int> wartosciTestowe;
    // Reply bytes 1..6 of order 4 (the board's status); without it order 4
    // answers with its own bytes.
    std::optional<DaneKanalu> stanPlyty;
    // Multi-sensor board alone on the line: b1 of cell 0 written, then order
    // 0 (restart): from then on it answers only at the speed that byte names
    // (0 = 19200, 1 = 38400); 0 = at any speed.
    bool predkoscZapisana = false;
    int tylkoPredkosc = 0;
    std::vector<Usterka> usterki;

    KomorkaEE komorka(int nr) const;                // 0xFF x 4 outside 0..1023
    quint32 wartoscKomorki(int nr) const;           // little-endian b0..b3
    void ustawKomorke(int nr, const KomorkaEE& bajty); // ignored outside 0..1023
    void ustawKomorke(int nr, quint32 wartosc);
    QByteArray obraz() const;                        // 4096 bytes, cell c byte i at 4c + i
    bool ustawObraz(const QByteArray& obraz);        // needs >= 4096 bytes; the rest is ignored

    QByteArray czytajRam(int obszar, int adres, int n) const; // obszar 1..3
    void zapiszRam(int obszar, int adres, const QByteArray& bajty);
    // The newer IR board's live atmospheric pressure in 0.1 hPa: RAM area 2,
    // address 24, as value + 32768 (what its calibration reads).
    void ustawCisnienieAtm(int dziesiateHpa);
    int cisnienieAtm() const;

    // Signal: 24-bit value + 0x800000 in bytes 1..3, an optional 16-bit value
    // + 32768 in bytes 4..5 (the IR boards' second value).
    void ustawSygnal(int kanal, int wartosc24, std::optional<int> druga16 = std::nullopt);
    // The signal of order 1 as a 24-bit value (raw - 0x800000); nullopt for a
    // channel not listed.
    std::optional<int> sygnal(int kanal) const;
    // Moves the signal by its step, kept within the 24-bit range (bytes 4..6 stay).
    void przesunSygnal(int kanal);
    // Result: 16-bit value + 32768 in bytes 1..2 (no value: raw 0), then up to
    // four board-specific bytes as given.
    void ustawWynik(int kanal, std::optional<int> wartosc16, const QByteArray& dalszeBajty = {});
};

struct Cpu {
    quint8 typ = 0; // 0 VEXLOR, 1 TESSARIC, 2 DRX, 3 TESSARIC S1
    quint8 wersjaGlowna = 17;
    quint8 wersjaPodrzedna = 0; // two digits: high and low 4 bits
    quint8 bajtDodatkowy = 0;   // identification byte 5
    // Memory banks that exist; each holds its bytes from address 0 on, bytes
    // past the end read as 0. A bank not in the map does not answer.
    std::map<int, QByteArray> banki = BankiStandardowe();
    // Results pages of order 1 (128 bytes each); a page not in the map does not answer.
    std::map<int, QByteArray> stronyWynikow = {{0, QByteArray(kDlugoscStronyWynikow, '\0')},
                                               {2, QByteArray(kDlugoscStronyWynikow, '\0')}};
    // Measured quantities that build result pages 0 (values) and 2 (decimals
    // codes of 0..9) at each read; empty: the pages stay as set. Each read of
    // page 0 moves every value a little, so a live window visibly refreshes.
    struct WielkoscWyniku {
        int numer = 0;                 // quantity 0..63
        std::optional<int> wartosc;    // in units of the last decimal; nullopt: no value
        quint8 dp = 0;                 // decimals code
    };
    std::vector<WielkoscWyniku> wielkosci;
    int odczytyWynikow = 0;
    void zbudujStronyWynikow();
    std::vector<Usterka> usterki; // on the orders the CPU answers itself
    bool zapisPrzygotowany = false; // order 7 seen, consumed by the next order 4

    // Temperature resolution, bank 21 address 7: a write of 254 + r followed
    // by a write of 255 leaves bit 0 = r (the second write alone keeps it).
    std::optional<int> rozdzielczoscOczekujaca;

    // The measurement cycle run by a simple clock: each identification
    // (order 9) moves it on by `minutyNaOdczyt` minutes and puts the state
    // code into identification byte 5 and the minutes to the end of the
    // phase into bank 30 bytes 0..1, from the cycle bytes of bank 18 0x2F0.
    struct ZegarCyklu {
        bool wlaczony = false;
        int minutyNaOdczyt = 1;
        int minuta = 0; // since the start of the full cycle
    } zegarCyklu;
    void krokCyklu();

    // Link speed: bank 18 0x300 written and then order 0 (restart): from then
    // on the CPU answers only at that speed; 0 = at any speed.
    bool predkoscZapisana = false;
    int tylkoPredkosc = 0;

    static std::map<int, QByteArray> BankiStandardowe();
    // Banks whose byte writes only take after an order 7.
    static bool BankChroniony(int bank) { return bank == 3 || bank == 18 || bank == 21; }
    // A setting written into bank 3 is what bank 18 shows at the same address.
    static constexpr int kBankZapisuNastaw = 3;
    static constexpr int kBankNastaw = 18;

    QByteArray czytaj(int bank, int adres, int n) const; // zeros for a missing bank
    quint8 bajt(int bank, int adres) const;
    void zapisz(int bank, int adres, const QByteArray& bajty); // creates the bank
    void ustawBajt(int bank, int adres, quint8 wartosc);
    bool opcja() const;        // bit 2 of bank 18, 0x023E ("ppmr")
    void ustawOpcje(bool wl);
    void ustawStrone(int strona, const QByteArray& bajty); // padded / cut to 128
};

inline constexpr int kObszarCisnieniaIR = 2;
inline constexpr int kAdresCisnieniaIR = 24;

inline constexpr int kBankOpcji = 18;
inline constexpr int kAdresPredkosci = 0x300;
inline constexpr int kAdresCyklu = 0x2F0;
inline constexpr int kBankRozdzielczosci = 21;
inline constexpr int kAdresRozdzielczosci = 0x007;
inline constexpr int kBankStanuCyklu = 30;
inline constexpr int kAdresOpcji = 0x023E;

struct OdebranaRamka {
    QByteArray bajty;
    int baud = 0;
};

class Analizator {
public:
    Cpu cpu;
    bool tylko19200 = false; // the device on the line answers only at 19200 baud

    // Strict mode: every reply byte the protocol leaves open (what the host
    // must not rely on) is filled from a random source seeded here, per
    // module, instead of echoing the request. Off: the open bytes echo.
    // Open are: the two bytes before a module's data in a reply through the
    // CPU; byte 0 of every module reply; bytes 1..2 of order 19; bytes 1..6
    // of the module orders that answer no field (0, 5..8, 10, 16, 18, 20);
    // bytes 5..6 of order 9 and of order 17 on a cell; the CPU's one-byte
    // answers (orders 0, 4, 5, 7) and bytes 0, 4 and 6 of its order 9.
    // Each call starts the random sources again from the seed.
    void UstawTrybScisly(bool wlaczony, quint32 ziarno = 1);
    // Strict, with every open reply byte 0 instead of drawn.
    void UstawOtwarteZerami();
    bool otwarteZerami() const { return m_zera; }
    bool trybScisly() const { return m_scisly; }
    quint32 ziarnoScisle() const { return m_ziarnoScisle; }

    // Bytes written by the host at `baud`; returns the bytes sent back
    // (empty = silence). A partial frame is kept until the rest arrives.
    QByteArray odbierz(const QByteArray& dane, int baud);
    // The same with the reply in its pieces and delays.
    Odpowiedz odpowiedz(const QByteArray& dane, int baud);

    bool maNiepelnaRamke() const { return !m_bufor.isEmpty(); }
    void porzucNiepelnaRamke() { m_bufor.clear(); }

    // Modules behind the CPU at 1..15; 0 and 16 give the module alone on
    // the line. nullptr when nobody sits there.
    Modul* modul(int adres);
    const Modul* modul(int adres) const;
    Modul* wstawModul(int adres, const Modul& m); // nullptr for an address outside 1..15
    void usunModul(int adres);

    // A module alone on the line takes the place of the CPU and its modules.
    Modul* ustawSamotnyModul(const Modul& m);
    void usunSamotnyModul() { m_samotny.reset(); }
    bool maSamotnyModul() const { return m_samotny.has_value(); }

    // Faults of the line: they hit a frame whatever answers it (the CPU, a
    // module behind it or the module alone), before the device's own faults.
    std::vector<Usterka> usterkiLinii;
    // Frames taken since the analyzer was made or counting started again;
    // the number the next frame gets.
    int liczbaRamek() const { return m_liczbaRamek; }
    // Counts frames from 0 again and drops the replies still held.
    void ZacznijLiczenieRamek();
    // The device a frame goes to: 16 alone on the line, a module's address
    // for the CPU's carrier order, 0 for the CPU's own orders.
    int AdresRamki(const QByteArray& ramka) const;
    bool maWstrzymaneOdpowiedzi() const { return !m_wstrzymane.empty(); }
    // Held replies sent so far since ZacznijLiczenieRamek: the frame each
    // answers and the frame it went out with.
    std::vector<std::pair<int, int>> wydaneWstrzymane;
    // The source of the line's own random bytes (stray bytes, noise),
    // started again from this seed (1 unless set).
    void UstawZiarnoLinii(quint32 ziarno);

    // The orders the analyzer did since ZacznijLiczenieRamek (heard, whatever
    // became of their replies): the module's address (0: the CPU, 16: a
    // module alone) and the order's bytes (a module's own seven).
    struct WykonanyRozkaz {
        int adres = 0;
        QByteArray rozkaz;
    };
    std::vector<WykonanyRozkaz> wykonane;
    // How many of them carried exactly these bytes to this address.
    int ileWykonano(int adres, const QByteArray& rozkaz) const;

    // Frames taken (the latest few thousand), for tests that check what the host sent.
    const std::deque<OdebranaRamka>& odebraneRamki() const { return m_historia; }
    void wyczyscHistorie() { m_historia.clear(); }

private:
    int dlugoscRamki(quint8 pierwszy) const;
    void zapamietaj(const QByteArray& ramka, int baud);
    Odpowiedz wykonajCpu(const QByteArray& ramka);
    Odpowiedz wykonajModul(Modul& m, int adres, const QByteArray& rozkaz, QByteArray naglowek);
    // The line's faults first, then the device's; the frame number is checked here.
    template <typename Pasuje>
    std::optional<Usterka> wybierzUsterke(std::vector<Usterka>& urzadzenia, Pasuje pasuje);
    // A reply shaped by its fault; held, lost or sent.
    Odpowiedz wyslij(QByteArray odp, const std::optional<Usterka>& u);
    // The open bytes of a reply of the module at `adres` (0: the CPU) at
    // these places, drawn from its own source in strict mode.
    void wypelnijOtwarte(QByteArray& odp, int adres, std::initializer_list<int> pozycje);

    std::array<std::optional<Modul>, 16> m_moduly; // index 1..15
    std::optional<Modul> m_samotny;
    QByteArray m_bufor;
    std::deque<OdebranaRamka> m_historia;
    bool m_scisly = false;
    bool m_zera = false;
    quint32 m_ziarnoScisle = 1;
    std::map<int, std::mt19937> m_losowe; // by address, 0 = the CPU
    // A reply held back and the number of the frame that takes it out.
    struct WstrzymanaOdpowiedz {
        QByteArray bajty;
        int ramkaUwolnienia = 0;
        int ramka = 0; // the frame it answers
        int adres = 0; // the address of that frame (0: the CPU's own)
    };
    std::vector<WstrzymanaOdpowiedz> m_wstrzymane;
    int m_adresBiezacejRamki = 0;
    // The line's faults beside the reply of the frame being answered, added
    // to `odp` at their times.
    void dodajUsterkiObok(Odpowiedz& odp);
    std::mt19937 m_losLinii{1};
    int m_liczbaRamek = 0;
    int m_biezacaRamka = -1; // the number of the frame being answered
};

} // namespace vx::sim
