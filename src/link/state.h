#pragma once
// Global state of the device link under the names the rest of the program
// uses. The busy flag, the port name, the settings text and the baud rate
// live in vx::core::stan.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

namespace vx::link {

// An array with every element set to `wartosc` (255 marks an empty entry).
template <std::size_t N>
constexpr std::array<quint8, N> Wypelniona(quint8 wartosc)
{
    std::array<quint8, N> a{};
    a.fill(wartosc);
    return a;
}

constexpr int kLiczbaAdresow = 17;    // addresses 0 (CPU) to 16 (module alone on the line)
constexpr quint8 kBrakAdresu = 255;   // no module selected / no forced address / empty slot

struct StanLacza {
    // Reply bytes: the data bytes of the last reply (255 where none came), the
    // whole reply byte by byte (elements 0..255 used), and the last block read.
    std::array<quint8, 8> gOdp = Wypelniona<8>(255);
    std::array<quint8, 257> gBuforRX = Wypelniona<257>(255);
    QByteArray gWejscie;

    QByteArray gRamkaTX;          // last frame written; the resend writes it again
    bool gRozkazDoModulu = false; // last frame went through the CPU
    bool gOffLine = false;
    int gTikiOdpowiedzi = 0;      // reply ticks of the running wait
    int gTikiCzekania = 0;        // delay ticks of the running delay
    quint8 gWymuszonyAdres = kBrakAdresu;
    // The slot an open board window was opened for (TrzymanySlot): the main
    // window keeps it ticked and its other slots off meanwhile.
    quint8 gSlotOkna = kBrakAdresu;
    bool gSledzenie = false;      // the transmission trace is on

    // Module table: type code and gas code per address, 255 = empty.
    std::array<std::array<quint8, 2>, kLiczbaAdresow> gModuly = [] {
        std::array<std::array<quint8, 2>, kLiczbaAdresow> t{};
        for (auto& w : t)
            w = Wypelniona<2>(255);
        return t;
    }();
    std::array<QString, kLiczbaAdresow> gWersjeModulow;
    QString gWersjaCPU;
    QString gTypUrzadzenia;
    quint8 gWersjaCPUBajt = 0;
    std::array<quint8, 5> gSlowoEE{}; // last cell read: elements 1..4 = bytes 0..3
    QString gNumerSeryjny;            // serial number read back by the last serial write
    // 1 when the CPU names its O2-referenced quantities "ppmr" instead of
    // "rel" (its option as last read by the callers of CzytajOpcjeCPU); 0 at start.
    quint8 gPpmrZamiastRel = 0;

    // Outcome of the last order wrapper: its frame was written and, when it
    // waited, its reply taken. A refused exchange (another one was waiting)
    // leaves gOffLine down, so this is the only place its failure shows.
    bool wymianaUdana = false;
    // The reply of the last exchange is proven to answer its own frame: no
    // other frame owed an answer that could be in it (link/judge.h). False
    // after a failed exchange.
    bool odpowiedzPewna = false;
    // The input was not one answer (a byte too many, two answers where one
    // was owed, a line that did not go quiet): nothing in it is a value or a
    // confirmation, whatever its bytes.
    bool odpowiedzMetna = false;
    // How many answers other frames still owed when the last reply was judged.
    int obceOdpowiedzi = 0;
};

inline StanLacza stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::link
