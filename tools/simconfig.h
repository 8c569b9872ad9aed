#pragma once
// Configuration of the simulated analyzer: a small JSON file naming the CPU,
// the modules at their addresses (or a module alone on the line), their
// memory contents and faults.
//
// {
//   "only19200": false,
//   "strict": false, "seed": 1,                         (strict: every reply byte the protocol leaves
//                                                        open is drawn from a source of this seed)
//   "cpu": { "type": 0, "version": "17.2.3", "extraByte": 0, "option": false,
//            "banks": [0, 3, 18],                       (banks that exist; default: the usual set)
//            "memory": [ { "bank": 18, "address": 406, "text": "00012345" } ],
//            "resultPages": [ { "page": 0, "hex": "00 80 ..." } ],
//            "quantities": [ { "number": 0, "value": 205, "decimals": 1 } ],   (pages 0 and 2 built at each read;
//                                                       "value": null gives no value)
//            "faults": [ ... ],
//            "cycleClock": 1 },                        (the measurement cycle runs, minutes per order 9)
//   "modules": [ { "address": 1, "type": 23, "version": "2.4", "gas": 5,
//                  "profile": "olderIR",                (a whole board; the other keys change it)
//                  "image": "ir.bin",                   (4096 bytes, relative to this file)
//                  "cells": [ { "cell": 3, "value": 12345 }, { "cell": 256, "bytes": [5, 0, 1, 2] } ],
//                  "ram": [ { "area": 1, "address": 1718, "hex": "E8 83" } ],
//                  "signals": [ { "channel": 0, "value": 123456, "second": 2000, "step": 35 } ],
//                  "results": [ { "channel": 0, "value": 2050, "extra": [0, 0, 0, 2] },
//                               { "channel": 1, "value": 2050, "normalised": 250000 } ],   (bytes 3..5)
//                  "faults": [ { "kind": "writeNotTaken", "cell": 5, "count": 1 } ] } ],
//   "lone": { "type": 23, ... },                        (instead of "cpu" and "modules")
//   "lineFaults": [ { "kind": "held", "frame": 12 } ]    (on a frame whatever answers it)
// }
//
// A profile is "olderIR" (type 17, sim::StarszyModulIR) or "newerIR" (type
// 23, with a live pressure of 1001.4 hPa at RAM area 2, address 24); with
// one, "type" may be left out. "electrochemical" is a type 32 board at
// version 20.7 (sim::ModulElektrochemiczny) with live values on its seven
// channels. "multiSensor" is a type 112 board at version 19.2
// (sim::ModulWielosensorowy) with live values on its ten channels. A
// module's "status" (up to 6 bytes) is its reply to order 4. A signal's
// "step" is added to it after each read of it.
// Memory bytes are given as exactly one of "hex" (pairs of hex digits, blanks
// allowed), "text" (Latin-1 characters) or "bytes" (numbers 0..255).
// Fault kinds: "silence", "partial", "extraByte", "wrongEcho", "writeNotTaken",
// "writeCorrupted", "late", "pieces", "held" (until "after" more frames, default 1, then sent with
// that frame's reply), "cut" (the first "bytes" now, the rest "ms" later), "replyLost" (done, not
// answered), "pulled" (silent from "frame" on); optional "cell", "order" (order code), "count",
// "bytes", "ms", "frame" (only the frame of that number, counted from 0), "after", and for the
// CPU's memory orders "bank" and "address" (the address the order must take in).
// Two kinds are faults of the line beside the reply, in "lineFaults" only: "strayByte" (one
// random byte "ms" after the frame's reply) and "noise" ("bytes", 1 to 3, random bytes "ms" after
// the frame, whenever its reply goes).

#include "tools/analyzer.h"

#include <QByteArray>
#include <QString>

namespace vx::sim {

// On any fault: false, a message naming the file and the entry, and `cel`
// left as it was.
bool WczytajKonfiguracje(const QString& sciezka, Analizator& cel, QString* blad = nullptr);
// One fault as a JSON object of the keys above (vexlor-sim --fault).
bool UsterkaZJson(const QByteArray& json, Usterka& cel, QString* blad = nullptr);
// `katalog` is where relative image paths are looked up.
bool KonfiguracjaZJson(const QByteArray& json, const QString& katalog, Analizator& cel,
                       QString* blad = nullptr);

} // namespace vx::sim
