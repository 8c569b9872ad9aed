#pragma once
// Transfer of the analyzer's four user fuels between CPU bank 10 and gPaliwa.

#include "config/cpumemory.h"

#include <QString>

namespace vx::config {

// Reads the four records (two reads of five blocks) into gPaliwa. False when
// either read failed (no reply, a refused exchange, a cut reply): gPaliwa then
// keeps what it held, nothing is decoded from a partial area. The transport
// shows its own messages.
bool CzytajPaliwa();

// Writes the four records of gPaliwa into bank 10 (ten order-5 frames) and
// reads the 160 bytes back. Values that have no encoding refuse the whole
// write before anything is sent, naming the slot and the field. True only
// when every slot reads back as written; otherwise one message ("TxtFuel_035"
// and the slots that did not take, stopped the write, were not written or
// not checked) and False. gPaliwa is not changed.
bool ZapiszPaliwa();

// The failure message of a fuel write, by slot.
QString TekstNieudanegoZapisuPaliw(const WynikZapisuCPU& wynik);

} // namespace vx::config
