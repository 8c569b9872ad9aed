#pragma once
// State of the sensor board windows that outlives one opening: the memory
// copies of the channel settings the board windows and the channel settings
// dialog share (index = channel 0..9). Each is refreshed from the value read
// back after a write and by the window that reads the board.
//
// How a board window uses it: its module read fills these (and
// CzasyUsredniania()); the dialogs read them when they open and replace
// an entry with the value read back after each write.

#include "boards/channelblock.h"

#include <QtGlobal>

#include <array>

namespace vx::boards {

struct StanPlyt {
    std::array<quint8, kLiczbaKanalowPlyty> gTypGazu{};          // block +0 b0
    std::array<double, kLiczbaKanalowPlyty> gZakresKanalu{};     // block +1 b2-b3 - 32768
    std::array<qint32, kLiczbaKanalowPlyty> gZeroShiftKanalu{};  // toxic channels
    std::array<qint32, kLiczbaKanalowPlyty> gKorekcjaSO2Tox{};
    std::array<qint32, kLiczbaKanalowPlyty> gKorekcjaNOTox{};
    std::array<qint32, kLiczbaKanalowPlyty> gKorekcjaCOTox{};
    // The header of the electrochemical window's "Results.csv" has been
    // written since the program started (or since the file was created).
    bool naglowekWynikowElch = false;
    // Block +0 b2 (unit) and b3 (decimal point) as last read or written; the
    // channel settings dialog starts from them.
    std::array<quint8, kLiczbaKanalowPlyty> gJednostkaKanalu{};
    std::array<quint8, kLiczbaKanalowPlyty> gDPKanalu{};
};

inline StanPlyt stan;

// gCzasyUsredniania (block +12 b0 of channels 0..9): one array for the IR
// settings read and the sensor-board reads, kept in the IR settings record.
std::array<quint8, kLiczbaKanalowPlyty>& CzasyUsredniania();

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::boards
