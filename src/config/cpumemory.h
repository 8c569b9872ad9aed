#pragma once
// The CPU's memory over the transport: block reads (order 3) and writes by
// the bank's discipline (order 4; order 7 and order 4 for every byte of banks
// 3, 18 and 21; order 5 per 16 bytes of bank 10). The CPU's one-byte
// acknowledgements say nothing about what it stored, so every write is read
// back afterwards and a byte counts only when it reads back as written.

#include "link/transport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace vx::config {

// Order 3: `bloki` (1 to 6) blocks of 16 bytes of `bank` from `adres`, byte k
// of the result being the byte at `adres` + k. nullopt when the read failed:
// no reply (the link is then offline), an exchange refused because another
// one is waiting, a reply shorter than asked. The transport shows its
// messages unless `cichy`. Nothing is sent for arguments out of range.
std::optional<QByteArray> CzytajPamiecCPU(int bank, int adres, int bloki, bool cichy = false);

// One area of an order 3 read.
struct ObszarCPU {
    int bank = 0;
    int adres = 0;
    int bloki = 1;
};

struct OdczytObszarowCPU {
    QList<QByteArray> bloki; // the areas read and confirmed, in order, up to the first that was not
    bool kompletny = false;  // every area
};

// The areas read one after another, each block final only once the bytes
// after its answer agree (link/readconfirm.h): a copy of the previous area's
// answer taken in an area's wait is read again, and so is the last area. It
// stops at the first area not read (the read's own message, as
// CzytajPamiecCPU); an answer never confirmed gets one message (unless
// `cichy`).
OdczytObszarowCPU CzytajObszaryCPU(const QList<ObszarCPU>& obszary, bool cichy = false);

// One area read as CzytajObszaryCPU reads it, for a value that is shown or
// written on: nullopt when it was not read or never confirmed.
std::optional<QByteArray> CzytajObszarCPU(int bank, int adres, int bloki = 1, bool cichy = false);

// One byte of a write.
struct BajtCPU {
    int adres = 0;
    quint8 wartosc = 0;
    QString pole;        // the caller's name of the field, for the failure message
    quint8 maska = 0xFF; // the bits compared on read-back (0: a byte the CPU keeps to itself)

    bool operator==(const BajtCPU&) const = default;
};

struct WynikZapisuCPU {
    int bank = -1;
    QString odmowa;               // why nothing was sent; empty when the write ran
    int wyslane = 0;              // bytes acknowledged, in the caller's order
    QList<BajtCPU> nieudane;      // the write stopped at them: taken or not, unknown
    QList<BajtCPU> nieosiagniete; // never sent: they keep their old values
    QList<BajtCPU> rozne;         // read back with other bits than written
    QList<BajtCPU> niesprawdzone; // acknowledged, but their read-back failed or never ran
    link::ZebraneBledy bledy;     // what the transport went through

    bool zweryfikowany() const
    {
        return odmowa.isEmpty() && nieudane.isEmpty() && nieosiagniete.isEmpty() && rozne.isEmpty()
               && niesprawdzone.isEmpty();
    }
};

// Writes the bytes into `bank` in the caller's order with the bank's
// discipline (banks.h), then reads every address written back (bank 18 for
// bank 3) and compares it with the last value written there. The first failed
// exchange stops the write and leaves what was written; there is no read-back
// then, the link being gone. Bank 10 takes runs of 16 consecutive addresses,
// one order 5 each. A bank the program does not write, an address out of
// range or a broken run is refused before anything is sent. The transport's
// messages are counted, not shown: the caller shows one summary
// (TekstNieudanegoZapisuCPU).
WynikZapisuCPU ZapiszPamiecCPU(int bank, const QList<BajtCPU>& bajty);

// The failure message: what was refused, or which addresses with their field
// names differ, stopped the write, were not written or not checked, and what
// the link went through.
QString TekstNieudanegoZapisuCPU(const WynikZapisuCPU& wynik);

// "0x2B4": an address as the messages name it.
QString TekstAdresuCPU(int adres);

// "5-30, 32": numbers in ascending runs, for the messages.
QString TekstZakresow(const QList<int>& liczby);

// The lines of a failed write's message after its title: why it was
// refused, then the bytes read back with other bits, stopping the write, not
// written and not checked, each list named by `nazwij` (the window's own
// names of the fields: screens, printout lines, texts).
QString OpisNieudanegoZapisuCPU(const WynikZapisuCPU& wynik,
                                const std::function<QString(const QList<BajtCPU>&)>& nazwij);

// The bytes of a 16-bit little-endian field at `adres`.
QList<BajtCPU> BajtySlowa(int adres, quint16 wartosc, const QString& pole);

} // namespace vx::config
