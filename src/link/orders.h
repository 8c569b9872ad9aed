#pragma once
// The common module orders, sent to the selected module (AdresModulu) with
// the reply length chosen by AdresBezposredni (7 direct, 9 through the CPU),
// and the EEPROM cell access. Every wrapper that waits leaves its outcome in
// gOffLine and gOdp (all 255 after a failed wait).

#include <QString>
#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace vx::link {

// Every order of the scope goes to `adres` (by default the module selected
// now) whatever the main window's slot selection does meanwhile; the previous
// forced address comes back at the end.
class PrzypietyAdres {
public:
    explicit PrzypietyAdres(quint8 adres);
    PrzypietyAdres();
    ~PrzypietyAdres();
    PrzypietyAdres(const PrzypietyAdres&) = delete;
    PrzypietyAdres& operator=(const PrzypietyAdres&) = delete;

private:
    quint8 m_poprzedni;
};

// Held by a board window for its whole life: the slot selected when it
// opened stays ticked and the main window's other slots are disabled, so the
// window and the dialogs it opens keep talking to the module they were opened
// for. Only the first holder takes the slot; the main window is refreshed
// when the slot is taken and when it is given back.
class TrzymanySlot {
public:
    TrzymanySlot();
    ~TrzymanySlot();
    TrzymanySlot(const TrzymanySlot&) = delete;
    TrzymanySlot& operator=(const TrzymanySlot&) = delete;

private:
    bool m_wziety = false;
};

// Reply length of a module order to that address: 7 from a module spoken to
// directly (0 or 16), 9 through the CPU.
int DlugoscOdpowiedziModulu(quint8 adres);

// One exchange: the order with its parameter bytes P1.. (three to six) to
// `adres`, then the wait for `dlugosc` bytes. True when the frame was written
// and the reply taken; a refused exchange (another one was waiting) is a
// failure even though gOffLine stays down. The outcome is also kept for
// OstatniaWymianaUdana().
bool WymianaRozkazu(quint8 adres, quint8 kod, std::initializer_list<int> parametry, int dlugosc,
                    bool cichy = false, const QString& opis = QString());

// The first try of a read alone, for a loop that has more to ask meanwhile:
// false with `*odlozona` (not null) set when an answer came that is not proven its own
// (other frames' answers were still owed, or it was muddled). The caller asks
// it again with WymianaRozkazu once the line owes nothing
// (Lacze::CzekajNaCzystaLinie), instead of every such read waiting for it on
// its own. No box for an answer put off; a failure is said as WymianaRozkazu does.
bool PierwszaProbaOdczytu(quint8 adres, quint8 kod, std::initializer_list<int> parametry, int dlugosc, bool cichy,
                          bool* odlozona);

// A read (module: signal, result, EEPROM and RAM reads, identification; CPU:
// results page, memory read, identification) is proven before its value is
// used: a reply another frame's answer could be is asked again (see
// link/judge.h); none proven, the read fails and says so. The tries of one
// order show at most one box, and only when they all failed.

// Outcome of the last wrapper below (or WymianaRozkazu): its frame was
// written and, when it waited, its reply came. gOdp holds 255 where it did not.
bool OstatniaWymianaUdana();

// Empty order 0; waited for unless `bezCzekania`.
void Rozkaz0(bool bezCzekania = false);
// Empty order 0, always waited for.
void WyslijRozkaz0();
// Signal (1) and result (2) readings of a channel: waited for only while
// gZajety is raised; otherwise the reply stays in the input.
void Rozkaz1(quint8 kanal);
void Rozkaz2(quint8 kanal);
// Zeroing with a 16-bit value (callers pass 32768).
void Rozkaz5(quint8 kanal, qint32 wartosc);
// Calibration orders with a reference value sent as value + 32768.
void Rozkaz6(quint8 kanal, qint32 wartosc);
void Rozkaz7(quint8 kanal, qint32 wartosc);
void Rozkaz8(quint8 kanal, qint32 wartosc);
// Removal of a channel's calibration.
void Rozkaz20(quint8 kanal);
// Identification (order 9); the caller reads gOdp(1..4).
void CzytajIdentyfikacje();

// EEPROM cells of the selected module.
void CzytajEE(int komorka);                           // fills gSlowoEE(1..4)
void ZapiszBajtEE(int komorka, quint8 indeks, quint8 wartosc);
void ZapiszPolSlowaEE(int komorka, quint8 indeks, quint8 pierwszy, quint8 drugi);
void ZapiszSlowoEE(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3); // echo in gOdp(3..6)

// Serial number of the module in cell 3, as 8 digits.
QString CzytajNumerSeryjny();
// Writes and verifies the serial number; refuses anything but 0..99999999
// with its message. True only when the read-back matches (kept in
// gNumerSeryjny); a write or read-back that failed is a failure.
bool ZapiszNumerSeryjny(const QString& numer);

// Write and verify, as the windows change a module setting: write, the empty
// order (unless `rozkazPusty` is false), read the cell back into gSlowoEE and
// compare. False as soon as an exchange fails: a board that does not answer
// reads 255 everywhere, which must never pass for a written 255. After a
// failure gSlowoEE holds 255 in all four bytes.
bool ZapiszIZweryfikujBajtEE(int komorka, quint8 indeks, quint8 wartosc, bool rozkazPusty = true);
bool ZapiszIZweryfikujPolSlowaEE(int komorka, quint8 indeks, quint8 pierwszy, quint8 drugi,
                                 bool rozkazPusty = true);
bool ZapiszIZweryfikujSlowoEE(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3, bool rozkazPusty = true);

// A whole-cell write (order 19) confirmed by its echo: the exchange got the
// reply to this very order and the four echoed bytes equal the bytes written.
// The module marks a write it did not take with 0xA2 in the echo of b1, so
// when b1 itself is 0xA2 the echo cannot tell; the cell is then read back
// and compared. The same when the reply may be a late answer to an earlier
// frame (stan.odpowiedzPewna down). An echo of other bytes fails the write,
// unless bytes came after it before the read-back's answer (it was a copy of
// an earlier answer): the read-back then decides. All orders go to the
// module selected now.
bool ZapiszSlowoEEZEchem(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3);

// Single-cell write as the image editor makes it: the write, then the cell
// read back (a second try when the first read-back got no answer), so the
// caller learns what the module holds whatever happened to the write's reply.
enum class StanZapisuKomorki {
    Zweryfikowany,  // read back equal to the bytes written
    NieZapisany,    // read back, and the module holds other bytes
    NiePotwierdzony // no answer to the read-back: what the module holds is unknown
};
struct WynikZapisuKomorki {
    StanZapisuKomorki stan = StanZapisuKomorki::NiePotwierdzony;
    std::array<quint8, 4> odczytane{}; // the bytes read back (not NiePotwierdzony)
};
WynikZapisuKomorki ZapiszKomorkeZOdczytem(int komorka, const std::array<quint8, 4>& bajty,
                                         bool rozkazPusty = false);

// CPU option flag (bank 18, 0x023E bit 2): 1 or 0; 0 while offline and
// when the read fails.
quint8 CzytajOpcjeCPU(bool cichy);

} // namespace vx::link
