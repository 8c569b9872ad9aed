#pragma once
// Set-up pieces the simulated sensor boards share: an erased board of a
// type and version, the cells of a channel block, offset-coded cells, live
// 24-bit values in RAM area 1 and a channel's live signal.

#include "tools/analyzer.h"

#include <optional>

namespace vx::sim::plyta {

// A board of `typ` and version `glowna`.`podrzedna`, no gas, every EE cell erased (0xFF).
Modul PustaPlyta(quint8 typ, quint8 glowna, quint8 podrzedna);

// Cell `offset` of channel `kanal`'s block (blocks of 16 cells from cell 256).
int Blok(int kanal, int offset);

// Offset-coded 16- and 24-bit values in a cell, the rest 0.
KomorkaEE O16(int wartosc);
KomorkaEE O24(int wartosc);

// An offset-coded 24-bit value in RAM area 1 at `adres`; `zCzwartymBajtem`:
// the fourth byte of its slot is written as 0 too.
void ZapiszRam24(Modul& m, int adres, int wartosc, bool zCzwartymBajtem);

// The channel's live signal (with its second value) and its step per read.
void UstawSygnalKanalu(Modul& m, int kanal, int sygnal, std::optional<int> druga, int krok);

} // namespace vx::sim::plyta
