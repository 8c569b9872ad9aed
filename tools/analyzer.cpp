/*
 * Simulates a laboratory analyzer on a serial line: a CPU with memory banks and up to fifteen
 * modules, or one module alone. Received bytes collect in a buffer, are cut into frames by their
 * first byte, and each frame runs against the CPU or a module, which changes its state and builds
 * a reply. One fault may be picked for the frame and shapes that reply into timed pieces; held
 * replies and the line's own stray bytes are added last. The current frame's number and address
 * are set before it runs, because fault choice, holding and noise read them.
 */
#include "tools/analyzer.h"
#include "tools/anaprofile.h"
#include "tools/elchprofile.h"
#include "tools/irprofile.h"
#include "tools/multiprofile.h"
#include "tools/tempprofile.h"

#include "core/bytes.h"

#include <algorithm>

namespace vx::sim {

namespace {

// Once the history holds more frames than this, zapamietaj drops the oldest, so a long run does
// not grow it without end.
constexpr std::size_t kMaksHistorii = 4096;

// The cast matters where char is signed: 0xFF would otherwise become -1 and spoil comparisons and
// shifts. The index must lie inside the array; callers rely on frames having been cut to full
// length.
quint8 B(const QByteArray& a, int i) { return static_cast<quint8>(a.at(i)); }

// Memory held from address 0 on: bytes past the end read as 0, and nothing
// exists past the 16-bit address space.
QByteArray CzytajPamiec(const QByteArray& pamiec, int adres, int n)
{
    // A negative count gives an empty array instead of a bad size.
    QByteArray wynik(std::max(n, 0), '\0');
    for (int i = 0; i < wynik.size(); ++i) {
        const int a = adres + i;
        if (a >= 0 && a < pamiec.size())
            wynik[i] = pamiec.at(a);
    }
    return wynik;
}

// Memory grows as far as the write needs and the gap is filled with 0: two bytes at address 5 of
// an empty memory leave it 7 bytes long. Bytes past kRozmiarBanku are dropped, and a negative
// address drops the whole write.
void ZapiszPamiec(QByteArray& pamiec, int adres, const QByteArray& bajty)
{
    if (adres < 0)
        return;
    const int koniec = std::min<qsizetype>(adres + bajty.size(), kRozmiarBanku);
    if (koniec > pamiec.size())
        pamiec.append(QByteArray(koniec - pamiec.size(), '\0'));
    for (int a = adres; a < koniec; ++a)
        pamiec[a] = bajty.at(a - adres);
}

// Order 16 writes one byte, 18 two and 19 a whole cell. The faults that refuse or spoil a module's
// write apply to these codes alone.
bool ZapisModulu(quint8 kod) { return kod == 16 || kod == 18 || kod == 19; }
// Order 4 writes one byte, 5 sixteen. Order 7 merely arms the next order 4, so it does not count
// as a write.
bool ZapisCpu(quint8 kod) { return kod == 4 || kod == 5; }

// A CPU memory order (3, 4, 5) on `bank` whose bytes take in `adres`; -1
// leaves that part open.
bool DotykaAdresu(const QByteArray& f, int bank, int adres)
{
    const quint8 kod = B(f, 0);
    if (kod != 3 && kod != 4 && kod != 5)
        return false;
    if (bank >= 0 && B(f, 1) != bank)
        return false;
    if (adres < 0)
        return true;
    // Order 3 has its block count in byte 2 and the address behind it; 4 and 5 have the address in
    // bytes 2 and 3. So 3, bank, 2, 0x10, 0x01 takes in 32 bytes, 0x110 to 0x12F.
    const int poczatek = kod == 3 ? B(f, 3) | (B(f, 4) << 8) : B(f, 2) | (B(f, 3) << 8);
    const int dlugosc = kod == 3 ? 16 * B(f, 2) : kod == 5 ? 16 : 1;
    return adres >= poczatek && adres < poczatek + dlugosc;
}

// The EEPROM cell a module order touches, or -1.
int KomorkaRozkazu(const QByteArray& r)
{
    const quint8 kod = B(r, 0);
    const int nr = B(r, 1) | (B(r, 2) << 8);
    // Order 17 reads EEPROM with area 0; its other areas are RAM. For those the answer is -1, so a
    // fault tied to a cell leaves them alone.
    if (ZapisModulu(kod) || (kod == 17 && B(r, 3) == 0))
        return nr;
    return -1;
}

// The first fault that applies, counted down; a copy, since the list may be
// changed by the caller later.
template <typename Pasuje>
std::optional<Usterka> WybierzUsterke(std::vector<Usterka>& usterki, Pasuje pasuje)
{
    for (Usterka& u : usterki) {
        // The count has three meanings: 0 is used up, a positive one falls with each use, and a
        // negative one never runs out. List order is the priority, as the search ends at the first
        // match.
        if (u.ileRozkazow == 0 || !pasuje(u))
            continue;
        if (u.ileRozkazow > 0)
            --u.ileRozkazow;
        return u;
    }
    return std::nullopt;
}

// Partial, extra-byte, late and piecewise replies.
Odpowiedz Uksztaltuj(QByteArray odp, const std::optional<Usterka>& u)
{
    Odpowiedz o;
    if (odp.isEmpty())
        return o;
    if (u) {
        switch (u->rodzaj) {
        case RodzajUsterki::NiepelnaOdpowiedz:
            // At least one byte is cut off: a 7-byte reply with bajty 9 goes out as 6. With 0
            // nothing is left, and the check at the end then adds no piece.
            odp.truncate(std::clamp<qsizetype>(u->bajty, 0, odp.size() - 1));
            break;
        case RodzajUsterki::NadmiarowyBajt:
            odp.append('\0');
            break;
        case RodzajUsterki::Opoznienie:
            o.kawalki.push_back({odp, std::max(u->ms, 0)});
            return o;
        case RodzajUsterki::Rozcieta: {
            // A single byte cannot be cut in two, so it leaves whole and at once.
            if (odp.size() < 2)
                break;
            // The clamp leaves at least one byte on both sides of the cut, whatever the fault asks
            // for.
            const qsizetype k = std::clamp<qsizetype>(u->bajty, 1, odp.size() - 1);
            o.kawalki.push_back({odp.left(k), 0});
            o.kawalki.push_back({odp.mid(k), std::max(u->ms, 0)});
            return o;
        }
        case RodzajUsterki::PoOtwarciu: {
            if (odp.size() < 2)
                break;
            const qsizetype k = std::clamp<qsizetype>(u->bajty, 1, odp.size() - 1);
            o.kawalki.push_back({odp.left(k), 0});
            // The cut is the same as for Rozcieta; the difference is the flag set on the second
            // piece.
            o.kawalki.push_back({odp.mid(k), std::max(u->ms, 0), true});
            return o;
        }
        case RodzajUsterki::Podwojona:
            o.kawalki.push_back({odp, 0});
            o.kawalki.push_back({odp, std::max(u->ms, 0)});
            return o;
        case RodzajUsterki::WKawalkach: {
            // A step of 0 would keep the loop from ending. Delays count from the piece before: 7
            // bytes in steps of 3 become 3, 3 and 1 bytes with delays 0, ms and ms.
            const int k = std::max(u->bajty, 1);
            for (qsizetype i = 0; i < odp.size(); i += k)
                o.kawalki.push_back({odp.mid(i, k), i == 0 ? 0 : std::max(u->ms, 0)});
            return o;
        }
        // The remaining kinds do not change the reply's shape. Silence, refused writes, wrong
        // echoes and holding are dealt with in wykonajModul, wykonajCpu and wyslij.
        default:
            break;
        }
    }
    if (!odp.isEmpty())
        o.kawalki.push_back({odp, 0});
    return o;
}

void Dolacz(Odpowiedz& do_, Odpowiedz&& z)
{
    for (auto& k : z.kawalki)
        do_.kawalki.push_back(std::move(k));
}

// The module's 7-byte reply to a 7-byte order (code, P1..P6); empty when the
// module does not know the order.
QByteArray OdpowiedzModulu(Modul& m, const QByteArray& r, bool zapisBlokowany)
{
    const quint8 kod = B(r, 0);
    const int nr = B(r, 1) | (B(r, 2) << 8);
    // Starting from zeros means that fields an order does not fill, or a channel without data,
    // read as 0.
    QByteArray odp(7, '\0');
    odp[0] = static_cast<char>(kod);
    // Orders without reply fields answer with their own bytes.
    const auto echo = [&] {
        for (int i = 1; i <= 6; ++i)
            odp[i] = r.at(i);
    };
    const auto kanal = [&](const std::map<int, DaneKanalu>& dane) {
        const auto it = dane.find(B(r, 1));
        if (it != dane.end())
            for (int i = 0; i < 6; ++i)
                odp[i + 1] = static_cast<char>(it->second[i]);
    };
    // The effect of these orders lies in the calibration calls; the switch further down just
    // echoes them.
    if (kod == 5 || kod == 6 || kod == 20) {
        KalibracjaPlytyElektrochemicznej(m, kod, B(r, 1), B(r, 2), B(r, 3));
        KalibracjaPlytyTemperatur(m, kod, B(r, 1), B(r, 2), B(r, 3));
        KalibracjaPlytyWejscAnalogowych(m, kod, B(r, 1), B(r, 2), B(r, 3));
        KalibracjaNTCPlytyIR(m, kod, B(r, 1), B(r, 2), B(r, 3));
    }
    if (kod == 5 || kod == 6 || kod == 7 || kod == 8 || kod == 20)
        KalibracjaPlytyWielosensorowej(m, kod, B(r, 1), B(r, 2), B(r, 3));

    switch (kod) {
    case 0:
        // A new rate takes hold at the restart, not when it is written. The value 1 in byte 1 of
        // cell 0 means 38400, anything else 19200. Clearing the flag keeps later restarts from
        // reading the cell again.
        if (m.predkoscZapisana) {
            m.tylkoPredkosc = m.ee[0][1] == 1 ? 38400 : 19200;
            m.predkoscZapisana = false;
        }
        echo();
        break;
    case 4:
        echo();
        // A board with a status of its own answers with those six bytes in place of the echo.
        if (m.stanPlyty)
            for (int i = 0; i < 6; ++i)
                odp[i + 1] = static_cast<char>((*m.stanPlyty)[i]);
        break;
    case 5: case 6: case 7: case 8: case 20:
        echo();
        break;
    // Byte 2 equal to 1 stores a 15-bit value under the key in byte 1, with the top bit of the
    // high byte masked off: 0x34 and 0x92 give 0x1234.
    case 10:
        // The analog-output board holds each test value until the release
        // (all parameters 0).
        if (B(r, 2) == 1)
            m.wartosciTestowe[B(r, 1)] = B(r, 3) | ((B(r, 4) & 0x7F) << 8);
        else if (B(r, 1) == 0 && B(r, 2) == 0 && B(r, 3) == 0 && B(r, 4) == 0)
            m.wartosciTestowe.clear();
        echo();
        break;
    case 1:
        kanal(m.sygnaly);
        // The step comes after the reply is filled, so the host gets the present value and the
        // next read sees the moved one.
        m.przesunSygnal(B(r, 1));
        break;
    case 2:
        kanal(m.wyniki);
        break;
    case 9:
        odp[1] = static_cast<char>(m.typ);
        odp[2] = static_cast<char>(m.wersjaGlowna);
        odp[3] = static_cast<char>(m.wersjaPodrzedna);
        odp[4] = static_cast<char>(m.gaz);
        break;
    case 16: {
        const int indeks = B(r, 3);
        // The order of the conditions matters: a blocked write must not reach the board's RAM
        // either, and a write taken by ZapisRamPlytyWielosensorowej leaves the cell alone. The
        // echo goes out in each case, so a lost write shows only when the cell is read back.
        if (!zapisBlokowany && !ZapisRamPlytyWielosensorowej(m, kod, nr, indeks, B(r, 4), 0)
            && nr < kLiczbaKomorekEE && indeks < 4) {
            m.ee[nr][indeks] = B(r, 4);
            // This only notes that the rate byte was written; order 0 later applies it.
            if (nr == 0 && indeks == 1 && JestPlytaWielosensorowa(m.typ))
                m.predkoscZapisana = true;
        }
        echo();
        break;
    }
    case 17: {
        const int obszar = B(r, 3);
        // An EEPROM read fills four bytes and leaves the last two 0, while a RAM read fills six.
        // An area above 3 gives no reply, and wykonajModul then treats the order as unknown and
        // does not record it.
        if (obszar == 0) {
            const KomorkaEE k = m.komorka(nr);
            for (int i = 0; i < 4; ++i)
                odp[i + 1] = static_cast<char>(k[i]);
        } else if (obszar <= 3) {
            const QByteArray dane = m.czytajRam(obszar, nr, 6);
            for (int i = 0; i < 6; ++i)
                odp[i + 1] = dane.at(i);
        } else {
            return {};
        }
        break;
    }
    case 18: {
        const int indeks = B(r, 3);
        // The inner bound stops at the cell's end: starting at index 3, only the first of the two
        // bytes is stored and the next cell is untouched.
        if (!zapisBlokowany && !ZapisRamPlytyWielosensorowej(m, kod, nr, indeks, B(r, 4), B(r, 5))
            && nr < kLiczbaKomorekEE)
            for (int k = 0; k < 2 && indeks + k < 4; ++k)
                m.ee[nr][indeks + k] = B(r, 4 + k);
        echo();
        break;
    }
    case 19: {
        // A number outside the EEPROM is ignored here and reads back as four 0xFF bytes, which is
        // what the echo then shows.
        if (!zapisBlokowany)
            m.ustawKomorke(nr, KomorkaEE{B(r, 3), B(r, 4), B(r, 5), B(r, 6)});
        // The echo is what the cell holds now, so a write that did not take
        // shows in it, besides the failure mark.
        const KomorkaEE k = m.komorka(nr);
        odp[1] = r.at(1);
        odp[2] = r.at(2);
        for (int i = 0; i < 4; ++i)
            odp[i + 3] = static_cast<char>(k[i]);
        // The mark replaces the second of the four cell bytes, so it must be set after they have
        // been copied in.
        if (zapisBlokowany)
            odp[4] = static_cast<char>(kZnacznikBleduZapisu);
        break;
    }
    default:
        return {};
    }
    return odp;
}

// The bytes of a module's 7-byte reply the protocol leaves open for this
// order: what a host may not rely on, so what the strict mode draws.
std::vector<int> OtwarteBajtyModulu(const QByteArray& r)
{
    // Positions count from the order code at 0, without the CPU's two-byte header. An EEPROM read
    // defines bytes 1 to 4 and leaves 5 and 6 open; order 19 keeps 3 to 6, since they show what
    // the cell holds.
    switch (B(r, 0)) {
    case 0: case 5: case 6: case 7: case 8: case 10: case 16: case 18: case 20:
        return {0, 1, 2, 3, 4, 5, 6};
    case 9:
        return {0, 5, 6};
    case 17:
        return B(r, 3) == 0 ? std::vector<int>{0, 5, 6} : std::vector<int>{0};
    case 19:
        return {0, 1, 2};
    default:
        return {0}; // signals, results, status: their further bytes belong to the board
    }
}

} // namespace

// Joins the pieces in sending order; their delays are lost.
QByteArray Odpowiedz::calosc() const
{
    QByteArray wynik;
    for (const auto& k : kawalki)
        wynik += k.bajty;
    return wynik;
}

// --- Modul -----------------------------------------------------------------

KomorkaEE Modul::komorka(int nr) const
{
    // A cell that does not exist reads as 0xFF in all four bytes, so callers need no range check.
    if (nr < 0 || nr >= kLiczbaKomorekEE)
        return {0xFF, 0xFF, 0xFF, 0xFF};
    return ee[nr];
}

quint32 Modul::wartoscKomorki(int nr) const
{
    // The lowest byte comes first: 1, 2, 0, 0 gives 513. Widening before the shift keeps a top
    // byte of 0x80 or more out of the sign bit of an int.
    const KomorkaEE k = komorka(nr);
    return quint32(k[0]) | (quint32(k[1]) << 8) | (quint32(k[2]) << 16) | (quint32(k[3]) << 24);
}

void Modul::ustawKomorke(int nr, const KomorkaEE& bajty)
{
    // Writes outside the EEPROM are dropped silently.
    if (nr >= 0 && nr < kLiczbaKomorekEE)
        ee[nr] = bajty;
}

// Splits the number in the byte order wartoscKomorki reads, so the two undo each other.
void Modul::ustawKomorke(int nr, quint32 wartosc)
{
    ustawKomorke(nr, KomorkaEE{quint8(wartosc), quint8(wartosc >> 8), quint8(wartosc >> 16),
                               quint8(wartosc >> 24)});
}

// Cell c takes bytes 4c to 4c + 3, the layout ustawObraz expects.
QByteArray Modul::obraz() const
{
    QByteArray wynik(kRozmiarObrazuEE, '\0');
    for (int c = 0; c < kLiczbaKomorekEE; ++c)
        for (int i = 0; i < 4; ++i)
            wynik[4 * c + i] = static_cast<char>(ee[c][i]);
    return wynik;
}

bool Modul::ustawObraz(const QByteArray& obraz)
{
    // The size is checked before anything is written, so a short image leaves the EEPROM as it
    // was. Bytes beyond the image size are ignored.
    if (obraz.size() < kRozmiarObrazuEE)
        return false;
    for (int c = 0; c < kLiczbaKomorekEE; ++c)
        for (int i = 0; i < 4; ++i)
            ee[c][i] = static_cast<quint8>(obraz.at(4 * c + i));
    return true;
}

QByteArray Modul::czytajRam(int obszar, int adres, int n) const
{
    // Areas are numbered from 1, the array from 0. An unknown area still returns n zero bytes, so
    // a caller can index the result.
    if (obszar < 1 || obszar > 3)
        return QByteArray(std::max(n, 0), '\0');
    return CzytajPamiec(ram[obszar - 1], adres, n);
}

void Modul::zapiszRam(int obszar, int adres, const QByteArray& bajty)
{
    if (obszar >= 1 && obszar <= 3)
        ZapiszPamiec(ram[obszar - 1], adres, bajty);
}

// The pressure lives in the module's RAM, low byte first, so a host reading that area with order
// 17 sees the value that cisnienieAtm decodes.
void Modul::ustawCisnienieAtm(int dziesiateHpa)
{
    const core::Bajty16 b = core::DoOffset16(dziesiateHpa);
    QByteArray bajty;
    bajty.append(static_cast<char>(b.lo));
    bajty.append(static_cast<char>(b.hi));
    zapiszRam(kObszarCisnieniaIR, kAdresCisnieniaIR, bajty);
}

int Modul::cisnienieAtm() const
{
    const QByteArray b = czytajRam(kObszarCisnieniaIR, kAdresCisnieniaIR, 2);
    return core::ZOffset16(static_cast<quint8>(b.at(0)), static_cast<quint8>(b.at(1)));
}

// The whole channel entry is replaced: leaving out druga16 sets a second value stored earlier back
// to zero bytes.
void Modul::ustawSygnal(int kanal, int wartosc24, std::optional<int> druga16)
{
    DaneKanalu d{};
    const core::Bajty24 s = core::DoOffset24(wartosc24);
    d[0] = s.b0;
    d[1] = s.b1;
    d[2] = s.b2;
    if (druga16) {
        const core::Bajty16 t = core::DoOffset16(*druga16);
        d[3] = t.lo;
        d[4] = t.hi;
    }
    sygnaly[kanal] = d;
}

// An empty result means the channel has no signal, which differs from a signal of 0.
std::optional<int> Modul::sygnal(int kanal) const
{
    const auto it = sygnaly.find(kanal);
    if (it == sygnaly.end())
        return std::nullopt;
    return core::ZOffset24(it->second[0], it->second[1], it->second[2]);
}

// Does nothing unless the channel has both a signal and a step. The sum is made in 64 bits and
// held within plus or minus 0x7FFFFF, so repeated reads stop at the limit instead of wrapping. The
// second value in bytes 3 and 4 stays as it is.
void Modul::przesunSygnal(int kanal)
{
    const auto krok = krokiSygnalow.find(kanal);
    const auto it = sygnaly.find(kanal);
    if (krok == krokiSygnalow.end() || it == sygnaly.end())
        return;
    const qint64 nowa = std::clamp<qint64>(qint64(core::ZOffset24(it->second[0], it->second[1], it->second[2])) + krok->second,
                                           -0x7FFFFF, 0x7FFFFF);
    const core::Bajty24 b = core::DoOffset24(static_cast<int>(nowa));
    it->second[0] = b.b0;
    it->second[1] = b.b1;
    it->second[2] = b.b2;
}

// Without a value the first two bytes are 0. At most four further bytes are taken; the rest are
// ignored and missing ones read 0.
void Modul::ustawWynik(int kanal, std::optional<int> wartosc16, const QByteArray& dalszeBajty)
{
    DaneKanalu d{};
    if (wartosc16) {
        const core::Bajty16 w = core::DoOffset16(*wartosc16);
        d[0] = w.lo;
        d[1] = w.hi;
    }
    for (int i = 0; i < 4 && i < dalszeBajty.size(); ++i)
        d[2 + i] = static_cast<quint8>(dalszeBajty.at(i));
    wyniki[kanal] = d;
}

// --- Cpu -------------------------------------------------------------------

std::map<int, QByteArray> Cpu::BankiStandardowe()
{
    std::map<int, QByteArray> banki;
    // The banks are empty but present, and presence is what counts: orders 3, 4 and 5 get no reply
    // for a bank missing from the map, while an empty one reads as zeros.
    for (int b : {0, 3, 7, 8, 9, 10, 18, 21, 27, 28, 29, 30, 31})
        banki[b] = QByteArray();
    return banki;
}

QByteArray Cpu::czytaj(int bank, int adres, int n) const
{
    // The lookup must not create the bank, since its presence decides whether the CPU answers for
    // it. A missing bank reads as zeros here.
    const auto it = banki.find(bank);
    return CzytajPamiec(it == banki.end() ? QByteArray() : it->second, adres, n);
}

quint8 Cpu::bajt(int bank, int adres) const { return static_cast<quint8>(czytaj(bank, adres, 1).at(0)); }

// Creates the bank if it is missing, after which the CPU answers orders for it. Orders from the
// host are therefore checked against the map before they get here.
void Cpu::zapisz(int bank, int adres, const QByteArray& bajty) { ZapiszPamiec(banki[bank], adres, bajty); }

void Cpu::ustawBajt(int bank, int adres, quint8 wartosc)
{
    zapisz(bank, adres, QByteArray(1, static_cast<char>(wartosc)));
}

void Cpu::krokCyklu()
{
    const int pelnyBajt = bajt(kBankNastaw, kAdresCyklu);
    // Up to 24 the byte counts hours, above that minutes plus 20, at most 60: 2 gives 120 minutes,
    // 35 gives 15 and 90 gives 60.
    const int pelny = pelnyBajt > 24 ? std::min(pelnyBajt - 20, 60) : pelnyBajt * 60;
    const int plukanie = bajt(kBankNastaw, kAdresCyklu + 1);
    const int pomiar = bajt(kBankNastaw, kAdresCyklu + 2);
    // The cycle is never shorter than its two phases together, and at least 1, so the remainder
    // below cannot divide by zero.
    const int dlugosc = std::max({pelny, plukanie + pomiar, 1});
    zegarCyklu.minuta = (zegarCyklu.minuta + zegarCyklu.minutyNaOdczyt) % dlugosc;
    const int t = zegarCyklu.minuta;
    int kod = 4;
    int pozostalo = dlugosc - t;
    // With a 60-minute cycle, plukanie 5 and pomiar 10, minute 7 gives code 2 with 8 left, minute
    // 15 code 3 with 0, and minute 16 code 4 with 44. Code 3 needs the clock to land on that very
    // minute, so larger steps can pass over it.
    if (t < plukanie) {
        kod = 1;
        pozostalo = plukanie - t;
    } else if (t < plukanie + pomiar) {
        kod = 2;
        pozostalo = plukanie + pomiar - t;
    } else if (t == plukanie + pomiar) {
        kod = 3;
        pozostalo = 0;
    }
    // The code goes out as byte 5 of the identification; the minutes left go to their own bank,
    // low byte first.
    bajtDodatkowy = static_cast<quint8>(kod);
    zapisz(kBankStanuCyklu, 0, QByteArray{static_cast<char>(pozostalo & 0xFF), static_cast<char>(pozostalo >> 8)});
}

bool Cpu::opcja() const { return (bajt(kBankOpcji, kAdresOpcji) & 0x04) != 0; }

void Cpu::ustawOpcje(bool wl)
{
    const quint8 b = bajt(kBankOpcji, kAdresOpcji);
    // Changes bit 2 alone; the byte's other bits are kept.
    ustawBajt(kBankOpcji, kAdresOpcji, wl ? (b | 0x04) : (b & ~0x04));
}

void Cpu::zbudujStronyWynikow()
{
    QByteArray wartosci(kDlugoscStronyWynikow, '\0');
    QByteArray kody(kDlugoscStronyWynikow, '\0');
    // A small swing of -2..+2 in the last digit, one step per read.
    const int ruch = (odczytyWynikow % 5) - 2;
    for (const auto& w : wielkosci) {
        // A number outside the page is skipped, as its two bytes would fall past the end.
        if (w.numer < 0 || w.numer >= kDlugoscStronyWynikow / 2)
            continue;
        if (w.wartosc) {
            // Values are stored with 32768 added, low byte first: 100 with a swing of -2 becomes
            // 32866, bytes 0x62 and 0x80. The lower limit of -32767 keeps a real value from giving
            // raw 0, which stays for quantities without a value.
            const int surowa = std::clamp(*w.wartosc + ruch, -32767, 32767) + 32768;
            wartosci[2 * w.numer] = static_cast<char>(surowa & 0xFF);
            wartosci[2 * w.numer + 1] = static_cast<char>(surowa >> 8);
        }
        kody[2 * w.numer + 1] = static_cast<char>(w.dp);
    }
    stronyWynikow[0] = wartosci;
    stronyWynikow[2] = kody;
}

// Cuts or zero-fills the page to its fixed length. While wielkosci is not empty, a read of page 0
// rebuilds pages 0 and 2 and overwrites what was set here.
void Cpu::ustawStrone(int strona, const QByteArray& bajty)
{
    QByteArray s = bajty.left(kDlugoscStronyWynikow);
    s.append(QByteArray(kDlugoscStronyWynikow - s.size(), '\0'));
    stronyWynikow[strona] = s;
}

// --- Analizator --------------------------------------------------------------

Modul* Analizator::modul(int adres)
{
    // Reuses the const lookup; dropping const is allowed because this object is not const here.
    return const_cast<Modul*>(static_cast<const Analizator*>(this)->modul(adres));
}

const Modul* Analizator::modul(int adres) const
{
    // Both 0 and 16 mean the module alone, which is kept apart from the slots 1 to 15.
    if (adres == 0 || adres == 16)
        return m_samotny ? &*m_samotny : nullptr;
    if (adres >= 1 && adres <= 15 && m_moduly[adres])
        return &*m_moduly[adres];
    return nullptr;
}

// Stores a copy and returns a pointer to it, so later changes must go through that pointer and not
// through the argument. An address outside 1 to 15 stores nothing and returns null.
Modul* Analizator::wstawModul(int adres, const Modul& m)
{
    if (adres < 1 || adres > 15)
        return nullptr;
    m_moduly[adres] = m;
    return &*m_moduly[adres];
}

void Analizator::usunModul(int adres)
{
    if (adres >= 1 && adres <= 15)
        m_moduly[adres].reset();
}

// Setting this module changes the whole line: frames are then 7 bytes long without a header, and
// the CPU and the addressed modules no longer answer.
Modul* Analizator::ustawSamotnyModul(const Modul& m)
{
    m_samotny = m;
    return &*m_samotny;
}

int Analizator::dlugoscRamki(quint8 pierwszy) const
{
    // A module alone takes every order with its six parameter bytes.
    if (m_samotny)
        return 7;
    switch (pierwszy) {
    case 0: case 1: case 3: case 4: case 7:
        return 5;
    // Code, bank, two address bytes and sixteen data bytes.
    case 5:
        return 20;
    case 9:
        return 7;
    // Code 10 and the module's address, followed by the module's own 7-byte order.
    case 10:
        return 9;
    default:
        return 0; // unknown order: its length cannot be known
    }
}

void Analizator::zapamietaj(const QByteArray& ramka, int baud)
{
    m_historia.push_back({ramka, baud});
    if (m_historia.size() > kMaksHistorii)
        m_historia.pop_front();
}

QByteArray Analizator::odbierz(const QByteArray& dane, int baud) { return odpowiedz(dane, baud).calosc(); }

Odpowiedz Analizator::odpowiedz(const QByteArray& dane, int baud)
{
    Odpowiedz wynik;
    // At another rate the device sees only garbage: it answers nothing and
    // keeps nothing of it.
    if ((tylko19200 && baud != 19200) || (!m_samotny && cpu.tylkoPredkosc != 0 && baud != cpu.tylkoPredkosc)
        || (m_samotny && m_samotny->tylkoPredkosc != 0 && baud != m_samotny->tylkoPredkosc)) {
        // The start of a frame already buffered goes too, so it cannot join with bytes that come
        // later at the right rate.
        m_bufor.clear();
        return wynik;
    }
    // A call may bring part of a frame or several frames. An incomplete one stays in the buffer
    // for the next call, and the loop handles those that are whole.
    m_bufor += dane;
    while (!m_bufor.isEmpty()) {
        const int n = dlugoscRamki(B(m_bufor, 0));
        if (n == 0) {
            // No way to tell where an unknown order ends: drop everything
            // pending rather than read its parameters as orders.
            zapamietaj(m_bufor, baud);
            m_bufor.clear();
            break;
        }
        if (m_bufor.size() < n)
            break;
        const QByteArray ramka = m_bufor.left(n);
        m_bufor.remove(0, n);
        zapamietaj(ramka, baud);
        // Set before the frame runs, since the fault choice and the holding of replies inside the
        // run use both values. Bytes dropped as an unknown order take no number.
        m_biezacaRamka = m_liczbaRamek++;
        m_adresBiezacejRamki = AdresRamki(ramka);
        // Read before the run, because the restart order may change the rate during it.
        const int predkoscPrzed = m_samotny ? m_samotny->tylkoPredkosc : 0;
        Odpowiedz odp = m_samotny ? wykonajModul(*m_samotny, 16, ramka, {}) : wykonajCpu(ramka);
        // A module that has just switched its rate answers the restart at the
        // new one: a host at the old rate gets nothing it can read.
        if (m_samotny && m_samotny->tylkoPredkosc != predkoscPrzed && m_samotny->tylkoPredkosc != baud)
            odp = {};
        // Held replies due at this frame go out just before its own reply,
        // in the same piece: the host reads both at once.
        QByteArray uwolnione;
        // This comes after the run without letting out a reply the present frame has just held, as
        // that one is due at the next frame at the earliest.
        for (auto it = m_wstrzymane.begin(); it != m_wstrzymane.end();) {
            if (it->ramkaUwolnienia <= m_biezacaRamka) {
                uwolnione += it->bajty;
                wydaneWstrzymane.emplace_back(it->ramka, m_biezacaRamka);
                it = m_wstrzymane.erase(it);
            } else {
                ++it;
            }
        }
        // Each device answers its frames in order: while an earlier reply of
        // the same address is still held, this one waits behind it and goes
        // out with it. Another device's reply passes it (the CPU answers its
        // own orders while a module's reply is held).
        const int adres = m_adresBiezacejRamki;
        // The search runs from the back to join the newest held reply. If frame 3 is held until
        // frame 5, the reply to frame 4 from the same address also waits for 5, and the reply to 5
        // follows both. A reply this frame itself held is no problem, because odp is then empty.
        const auto starsza = std::find_if(m_wstrzymane.rbegin(), m_wstrzymane.rend(),
                                          [adres](const WstrzymanaOdpowiedz& w) { return w.adres == adres; });
        if (starsza != m_wstrzymane.rend() && !odp.pusta()) {
            m_wstrzymane.push_back({odp.calosc(), starsza->ramkaUwolnienia, m_biezacaRamka, adres});
            odp = {};
        }
        // Joined to the first piece, the released bytes also take on its delay; without a reply of
        // the frame's own they go out at once.
        if (!uwolnione.isEmpty()) {
            if (odp.kawalki.empty())
                odp.kawalki.push_back({uwolnione, 0});
            else
                odp.kawalki.front().bajty.prepend(uwolnione);
        }
        // Last, so that the line's bytes are placed among the final pieces, and also when the
        // frame gets no reply.
        dodajUsterkiObok(odp);
        Dolacz(wynik, std::move(odp));
    }
    m_biezacaRamka = -1;
    return wynik;
}

// Gives the address the devices are run under: 16 for the module alone, the slot for a passed-on
// order and 0 for the CPU's own. Holding relies on it to keep each device's replies in order.
int Analizator::AdresRamki(const QByteArray& ramka) const
{
    if (m_samotny)
        return 16;
    return B(ramka, 0) == 10 ? B(ramka, 1) : 0;
}

// This source is separate from the per-device ones in wypelnijOtwarte, so strict mode does not
// shift the bytes of the noise.
void Analizator::UstawZiarnoLinii(quint32 ziarno) { m_losLinii.seed(ziarno); }

void Analizator::dodajUsterkiObok(Odpowiedz& odp)
{
    const int nr = m_biezacaRamka;
    for (Usterka& u : usterkiLinii) {
        // Unlike the choice of a reply fault, each matching entry is applied, in list order, so a
        // later one finds the pieces earlier ones added. A negative ramka matches every frame, and
        // the count falls even when the frame is silent.
        if (!UsterkaObokOdpowiedzi(u.rodzaj) || u.ileRozkazow == 0 || (u.ramka >= 0 && u.ramka != nr))
            continue;
        if (u.ileRozkazow > 0)
            --u.ileRozkazow;
        const int ms = std::max(u.ms, 0);
        QByteArray bajty;
        const int ile = u.rodzaj == RodzajUsterki::BajtMiedzyOdpowiedziami ? 1 : std::clamp(u.bajty, 1, 3);
        for (int i = 0; i < ile; ++i)
            bajty.append(static_cast<char>(m_losLinii() & 0xFF));
        if (u.rodzaj == RodzajUsterki::PrzedRamka) {
            // In front of everything the frame gets, at once.
            odp.kawalki.insert(odp.kawalki.begin(), {bajty, 0, false, true});
            continue;
        }
        if (u.rodzaj == RodzajUsterki::BajtMiedzyOdpowiedziami) {
            // Behind the reply's last piece.
            odp.kawalki.push_back({bajty, ms, false, true});
            continue;
        }
        // Noise keeps its own time from the frame: it goes in among the
        // reply's pieces where that time falls (behind a piece due at the
        // same moment), and the piece after it keeps its time.
        int czas = 0;
        // Delays are relative, so the loop sums them until the next piece would fall after ms.
        // With pieces at 0 and 1500 and noise at 1000, it stops at the second.
        auto it = odp.kawalki.begin();
        for (; it != odp.kawalki.end() && czas + it->opoznienieMs <= ms; ++it)
            czas += it->opoznienieMs;
        // The later piece gives up the time the noise now takes, here 1500 less 1000, leaving 500.
        // This must happen before the insert, which may make the iterator invalid.
        if (it != odp.kawalki.end())
            it->opoznienieMs -= ms - czas;
        odp.kawalki.insert(it, {bajty, ms - czas, false, true});
    }
}

// Held replies are dropped because their release numbers belong to the old count. Buffered bytes
// and the faults' remaining uses are kept.
void Analizator::ZacznijLiczenieRamek()
{
    m_liczbaRamek = 0;
    m_wstrzymane.clear();
    wydaneWstrzymane.clear();
    wykonane.clear();
}

// Compares the order byte for byte. For a module that is the 7-byte order without the CPU's
// header, under address 16 if it is alone; the CPU's own orders are under 0.
int Analizator::ileWykonano(int adres, const QByteArray& rozkaz) const
{
    int n = 0;
    for (const WykonanyRozkaz& w : wykonane)
        n += w.adres == adres && w.rozkaz == rozkaz ? 1 : 0;
    return n;
}

template <typename Pasuje>
std::optional<Usterka> Analizator::wybierzUsterke(std::vector<Usterka>& urzadzenia, Pasuje pasuje)
{
    const int nr = m_biezacaRamka;
    const auto pasujeRamka = [&](const Usterka& u) {
        // Side faults belong to dodajUsterkiObok; taking them here would use up their count and
        // hide a reply fault behind them.
        if (UsterkaObokOdpowiedzi(u.rodzaj))
            return false;
        if (u.ramka < 0)
            return pasuje(u);
        // A disconnection lasts from its frame on, other kinds hit one frame: with ramka 4, Cisza
        // affects frame 4 and Odlaczony 4, 5 and onwards.
        const bool ta = u.rodzaj == RodzajUsterki::Odlaczony ? nr >= u.ramka : nr == u.ramka;
        return ta && pasuje(u);
    };
    // The line's faults go before the device's own, and a frame gets at most one of them.
    if (auto u = WybierzUsterke(usterkiLinii, pasujeRamka))
        return u;
    return WybierzUsterke(urzadzenia, pasujeRamka);
}

Odpowiedz Analizator::wyslij(QByteArray odp, const std::optional<Usterka>& u)
{
    // The order has already been carried out here and just the answer is lost, whereas Cisza and
    // Odlaczony stop it before it runs.
    if (u && u->rodzaj == RodzajUsterki::BezOdpowiedzi)
        return {};
    Odpowiedz o = Uksztaltuj(std::move(odp), u);
    if (u && u->rodzaj == RodzajUsterki::Wstrzymana) {
        // Held for at least one frame: with poRamkach 0, a reply to frame 3 is due at 4. An empty
        // reply is not queued.
        if (!o.pusta())
            m_wstrzymane.push_back(
                {o.calosc(), m_biezacaRamka + std::max(u->poRamkach, 1), m_biezacaRamka, m_adresBiezacejRamki});
        return {};
    }
    return o;
}

// Dropping the generators makes the next bytes start again from the seed. It also ends the zero
// mode.
void Analizator::UstawTrybScisly(bool wlaczony, quint32 ziarno)
{
    m_scisly = wlaczony;
    m_zera = false;
    m_ziarnoScisle = ziarno;
    m_losowe.clear();
}

void Analizator::UstawOtwarteZerami()
{
    // The order matters, because UstawTrybScisly clears m_zera.
    UstawTrybScisly(true);
    m_zera = true;
}

void Analizator::wypelnijOtwarte(QByteArray& odp, int adres, std::initializer_list<int> pozycje)
{
    if (!m_scisly)
        return;
    if (m_zera) {
        for (const int i : pozycje)
            if (i >= 0 && i < odp.size())
                odp[i] = '\0';
        return;
    }
    // Each address has its own generator, seeded from the seed and the address, so a device's open
    // bytes do not depend on how often others are asked. Positions outside the reply are skipped
    // and draw nothing.
    auto it = m_losowe.find(adres);
    if (it == m_losowe.end()) {
        std::seed_seq ziarno{m_ziarnoScisle, quint32(adres)};
        it = m_losowe.emplace(adres, std::mt19937(ziarno)).first;
    }
    for (const int i : pozycje)
        if (i >= 0 && i < odp.size())
            odp[i] = static_cast<char>(it->second() & 0xFF);
}

Odpowiedz Analizator::wykonajModul(Modul& m, int adres, const QByteArray& rozkaz, QByteArray naglowek)
{
    const quint8 kod = B(rozkaz, 0);
    const int komorka = KomorkaRozkazu(rozkaz);
    const auto u = wybierzUsterke(m.usterki, [&](const Usterka& us) {
        // An order that touches no cell has -1 here, so a fault tied to a cell does not match it.
        // Write faults also need a writing order, or their count would be spent on a read.
        if (us.komorka >= 0 && us.komorka != komorka)
            return false;
        if (us.rozkaz >= 0 && us.rozkaz != kod)
            return false;
        const bool zapis = us.rodzaj == RodzajUsterki::ZapisNieprzyjety || us.rodzaj == RodzajUsterki::ZapisZepsuty;
        return !zapis || ZapisModulu(kod);
    });
    // The order is neither carried out nor recorded, so the module's state stays as it was.
    if (u && (u->rodzaj == RodzajUsterki::Cisza || u->rodzaj == RodzajUsterki::Odlaczony))
        return {};

    // The spoiled byte goes into a copy: the module runs and answers with that, while the record
    // keeps what the host sent.
    QByteArray wykonany = rozkaz;
    // Order 19 has its data from byte 3, while 16 and 18 have an index there and data from byte 4.
    // Flipping the lowest bit turns 0x10 into 0x11.
    if (u && u->rodzaj == RodzajUsterki::ZapisZepsuty)
        wykonany[kod == 19 ? 3 : 4] = static_cast<char>(B(wykonany, kod == 19 ? 3 : 4) ^ 0x01); // the first byte written
    QByteArray odp = OdpowiedzModulu(m, wykonany, u && u->rodzaj == RodzajUsterki::ZapisNieprzyjety);
    if (odp.isEmpty())
        return {};
    wykonane.push_back({adres, rozkaz});
    if (m_scisly) {
        // One position per call, since the function takes an initializer list and the positions
        // come in a vector.
        for (const int i : OtwarteBajtyModulu(rozkaz))
            wypelnijOtwarte(odp, adres, {i});
        wypelnijOtwarte(naglowek, adres, {0, 1});
    }
    // Done after the open bytes are filled, which would otherwise overwrite the changed code. For
    // order 19 the four cell bytes are inverted, as that is where the echo carries the cell.
    if (u && u->rodzaj == RodzajUsterki::ZleEcho) {
        if (kod == 19)
            for (int i = 3; i <= 6; ++i)
                odp[i] = static_cast<char>(B(odp, i) ^ 0xFF);
        else
            odp[0] = static_cast<char>(B(odp, 0) ^ 0xFF);
    }
    // The header is part of what the fault shapes: a cut after 4 bytes falls behind the header and
    // two bytes of the module's reply.
    return wyslij(naglowek + odp, u);
}

Odpowiedz Analizator::wykonajCpu(const QByteArray& f)
{
    const quint8 kod = B(f, 0);
    if (kod == 10) {
        const int adres = B(f, 1);
        Modul* m = (adres >= 1 && adres <= 15) ? modul(adres) : nullptr;
        // An empty slot answers nothing, and the order is not recorded.
        if (!m)
            return {};
        QByteArray naglowek;
        naglowek.append(static_cast<char>(10));
        naglowek.append(static_cast<char>(adres));
        return wykonajModul(*m, adres, f.mid(2, 7), naglowek);
    }

    const auto u = wybierzUsterke(cpu.usterki, [&](const Usterka& us) {
        if (us.komorka >= 0)
            return false;
        if (us.rozkaz >= 0 && us.rozkaz != kod)
            return false;
        // A fault with a bank or an address matches memory orders alone; DotykaAdresu refuses
        // other codes.
        if ((us.bank >= 0 || us.adres >= 0) && !DotykaAdresu(f, us.bank, us.adres))
            return false;
        return us.rodzaj != RodzajUsterki::ZapisNieprzyjety || ZapisCpu(kod);
    });
    if (u && (u->rodzaj == RodzajUsterki::Cisza || u->rodzaj == RodzajUsterki::Odlaczony))
        return {};
    // Recorded before it runs, so an order the CPU leaves unanswered, such as one for a missing
    // bank, is counted too.
    wykonane.push_back({0, f});
    const bool zapisBlokowany = u && u->rodzaj == RodzajUsterki::ZapisNieprzyjety;
    const QByteArray potwierdzenie(1, static_cast<char>(kod));

    QByteArray odp;
    switch (kod) {
    case 0:
        // A restart cancels an armed write, and a rate written earlier now takes hold.
        cpu.zapisPrzygotowany = false;
        if (cpu.predkoscZapisana) {
            cpu.tylkoPredkosc = cpu.bajt(Cpu::kBankNastaw, kAdresPredkosci) == 1 ? 38400 : 19200;
            cpu.predkoscZapisana = false;
        }
        odp = potwierdzenie;
        break;
    case 1: {
        // Both pages are rebuilt when page 0 is read, so a read of page 2 that follows belongs to
        // the same set of quantities.
        if (!cpu.wielkosci.empty() && B(f, 1) == 0) {
            ++cpu.odczytyWynikow;
            cpu.zbudujStronyWynikow();
        }
        const auto it = cpu.stronyWynikow.find(B(f, 1));
        if (it != cpu.stronyWynikow.end())
            odp = CzytajPamiec(it->second, 0, kDlugoscStronyWynikow);
        break;
    }
    case 3:
        // The count is in blocks of 16 bytes. A missing bank or a count of 0 leaves the reply
        // empty, which the host sees as silence.
        if (cpu.banki.count(B(f, 1)))
            odp = cpu.czytaj(B(f, 1), B(f, 3) | (B(f, 4) << 8), 16 * B(f, 2));
        break;
    case 4: {
        const int bank = B(f, 1);
        if (!cpu.banki.count(bank))
            break;
        // The arming from order 7 serves one order 4 and is used up even if the bank does not need
        // it or the write is blocked.
        const bool przygotowany = cpu.zapisPrzygotowany;
        cpu.zapisPrzygotowany = false;
        // A write to a protected bank without arming is dropped but still acknowledged, so the
        // host learns of it by reading back.
        if (!zapisBlokowany && (przygotowany || !Cpu::BankChroniony(bank))) {
            const int adres = B(f, 2) | (B(f, 3) << 8);
            quint8 wartosc = B(f, 4);
            if (bank == kBankRozdzielczosci && adres == kAdresRozdzielczosci) {
                // The setting takes two writes. The first, 0xFE or 0xFF, is remembered as 0 or 1,
                // and a following 0xFF confirms it: 0xFE then 0xFF stores 0xFE, and 0xFF twice
                // stores 0xFF. A value below 0xFE cancels what was pending.
                if (wartosc == 0xFF && cpu.rozdzielczoscOczekujaca) {
                    wartosc = static_cast<quint8>(0xFE | *cpu.rozdzielczoscOczekujaca);
                    cpu.rozdzielczoscOczekujaca.reset();
                } else if (wartosc >= 0xFE) {
                    cpu.rozdzielczoscOczekujaca = wartosc - 0xFE;
                } else {
                    cpu.rozdzielczoscOczekujaca.reset();
                }
            }
            if (bank == Cpu::kBankNastaw && adres == kAdresPredkosci)
                cpu.predkoscZapisana = true;
            cpu.ustawBajt(bank, adres, wartosc);
            // What is written to this bank is copied to the settings bank at the same address, so
            // the host finds it when reading there.
            if (bank == Cpu::kBankZapisuNastaw && cpu.banki.count(Cpu::kBankNastaw))
                cpu.ustawBajt(Cpu::kBankNastaw, adres, B(f, 4));
        }
        odp = potwierdzenie;
        break;
    }
    case 5: {
        const int bank = B(f, 1);
        if (!cpu.banki.count(bank))
            break;
        if (!zapisBlokowany)
            cpu.zapisz(bank, B(f, 2) | (B(f, 3) << 8), f.mid(4, 16));
        odp = potwierdzenie;
        break;
    }
    case 7:
        cpu.zapisPrzygotowany = true;
        odp = potwierdzenie;
        break;
    case 9:
        // The clock moves before the reply is built, so byte 5 carries the phase of this very
        // read.
        if (cpu.zegarCyklu.wlaczony)
            cpu.krokCyklu();
        odp = QByteArray(7, '\0');
        odp[0] = static_cast<char>(kod);
        odp[1] = static_cast<char>(cpu.typ);
        odp[2] = static_cast<char>(cpu.wersjaGlowna);
        odp[3] = static_cast<char>(cpu.wersjaPodrzedna);
        odp[5] = static_cast<char>(cpu.bajtDodatkowy);
        break;
    default:
        break;
    }
    // Silence skips the shaping, but a fault chosen for this order has already lost one use.
    if (odp.isEmpty())
        return {};
    // The one-byte answers are not looked at; of the identification only
    // the type, the version and byte 5 are defined.
    if (kod == 0 || kod == 4 || kod == 5 || kod == 7)
        wypelnijOtwarte(odp, 0, {0});
    else if (kod == 9)
        wypelnijOtwarte(odp, 0, {0, 4, 6});
    // After the open bytes, since byte 0 may be among them and the inversion would be overwritten.
    if (u && u->rodzaj == RodzajUsterki::ZleEcho)
        odp[0] = static_cast<char>(B(odp, 0) ^ 0xFF);
    return wyslij(odp, u);
}

} // namespace vx::sim
