#pragma once
// The board-window outline without widgets: the enable rule, the reading
// guard, the per-channel command frames (calibrate 6, zero 5, remove 20)
// and the check of a calibration reference.
//
// How a board window uses it: its UstalAktywnoscWFormie applies
// RegulaAktywnosci(timer on, gZajety) to its reading boxes and order
// commands (the window base in boards/ui/boardwindow.h does this); its tick
// asks OdczytDozwolony first; its cmdKal/cmdZeruj/cmdUsun build the frame
// with RamkaKalibracji/RamkaZerowania/RamkaUsuniecia and send it with
// WyslijRamkeKanalu (no order 0 follows), then read back what changed.

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::boards {

// --- enable rule --------------------------------------------------------------

struct AktywnoscOkna {
    bool odczyty = false;        // reading boxes: exactly while the timer runs
    bool polecenia = false;      // order and dialog commands: exactly while gZajety is down
    bool command4Anuluj = false; // Command4 is the cancel button (Esc) while gZajety is up
    bool command4Stop = false;   // Command4 offers the stop action while gZajety is up
};

AktywnoscOkna RegulaAktywnosci(bool timerWlaczony, bool zajety);

// --- reading guard ------------------------------------------------------------

// A tick starts a reading only when none of this window's readings or
// handlers runs (a reading never nests) and no other exchange waits for its
// reply (that tick is skipped, not queued).
bool OdczytDozwolony(bool pracaOkna, bool wymianaCzeka);

// --- per-channel commands -------------------------------------------------------

// One module order with its first three parameter bytes (the rest are 0).
struct RamkaKanalu {
    quint8 kod = 0;
    std::array<quint8, 3> parametry{};
    bool operator==(const RamkaKanalu&) const = default;
};

// Order 6 [i, low, high of reference + 32768]; the reference must lie in
// -32768..32767 (ReferencjaKalibracji checks it).
RamkaKanalu RamkaKalibracji(quint8 kanal, qint32 referencja);
// Order 5 [i, 0x00, 0x80].
RamkaKanalu RamkaZerowania(quint8 kanal);
// Order 20 [i, 0, 0].
RamkaKanalu RamkaUsuniecia(quint8 kanal);

// Sends the frame to the selected module and waits for its reply (7 bytes
// direct, 9 through the CPU); no order 0 follows. True when it was answered.
bool WyslijRamkeKanalu(const RamkaKanalu& ramka);

// The reference a box holds, times `mnoznik` (10 for channels kept in
// tenths), rounded half to even. The box's number is read as the boxes show
// it (group blanks, the regional format or "."). nullopt when it is not a
// number or falls outside -32768..32767 after scaling.
std::optional<qint32> ReferencjaKalibracji(const QString& tekst, int mnoznik);

} // namespace vx::boards
