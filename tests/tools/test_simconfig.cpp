// The simulator's configuration file: the shipped default, a full file with
// an EEPROM image, and malformed files refused without touching the target.

#include "fixtures.h"
#include "ramki.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::PrzezCpu;

// Loads the shipped file through the reading entry point and checks the result by slot: CPU first,
// then the fitted boards, then the addresses that must stay empty. A change to simulator.json that
// moves a board, or alters a type or gas code, has to be made here too.
TEST(KonfiguracjaSymulatora, DomyslnaDajeCpuIModulyIRElchTemp)
{
    Analizator a;
    QString blad;
    // The source directory is a string literal joined to the path at compile time, so the test
    // finds the shipped file whatever directory it is run from.
    ASSERT_TRUE(WczytajKonfiguracje(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"), a, &blad))
        << blad.toStdString();
    EXPECT_FALSE(a.tylko19200);
    EXPECT_FALSE(a.maSamotnyModul());
    EXPECT_EQ(a.cpu.typ, 0);
    EXPECT_GE(a.cpu.wersjaGlowna, 17);
    // These bytes of bank 18 are compared as eight text digits, leading zeros included, not as a
    // binary number.
    EXPECT_EQ(a.cpu.czytaj(18, 0x196, 8), QByteArray("00012345"));

    struct Slot {
        int adres;
        int typ;
        int gaz;
    };
    for (const Slot s : {Slot{3, 23, 5}, Slot{4, 32, 0}, Slot{5, 48, 0}, Slot{6, 17, 4}, Slot{7, 112, 0}, Slot{8, 128, 0},
                         Slot{9, 96, 0}}) {
        // An ASSERT, because the lines after it dereference the pointer; a missing board ends the
        // test here instead of crashing it.
        ASSERT_NE(a.modul(s.adres), nullptr) << s.adres;
        EXPECT_EQ(a.modul(s.adres)->typ, s.typ);
        EXPECT_EQ(a.modul(s.adres)->gaz, s.gaz);
        EXPECT_NE(a.modul(s.adres)->wartoscKomorki(3), 0u) << "serial of " << s.adres;
    }
    // Addresses 1 and 2 have no slot button in the main window.
    for (int adres : {1, 2, 10, 11, 12, 13, 14, 15})
        EXPECT_EQ(a.modul(adres), nullptr) << adres;
    // The multi-sensor board's three temperatures and the CPU's heater block.
    for (int kanal : {0, 2, 9})
        EXPECT_TRUE(a.modul(7)->wyniki.count(kanal)) << kanal;
    // The length 8 is given explicitly because the block ends in a zero byte, which a conversion
    // from a plain C string would take for the terminator and drop.
    EXPECT_EQ(a.cpu.czytaj(28, 0, 8), QByteArray("\x94\x91\x87\x91\x57\x02\x0D\x00", 8));

    // The older IR board at slot 6 has its settings and live values.
    const Modul* ir = a.modul(6);
    ASSERT_NE(ir, nullptr);
    EXPECT_EQ(ir->wartoscKomorki(3), 21030417u);
    for (int kanal : {0, 1, 9})
        EXPECT_TRUE(ir->sygnal(kanal).has_value()) << kanal;
    for (int kanal : {0, 9})
        EXPECT_TRUE(ir->wyniki.count(kanal)) << kanal;
}

// A profile supplies a whole board and the entry's own keys override it. The test then reads
// channels through real frames, since stepping happens only when a channel is read, and ends with
// entries that must be refused.
TEST(KonfiguracjaSymulatora, ProfilPlytyIRZKrokiemSygnaluIZnormalizowanym)
{
    Analizator a;
    QString blad;
    // Board 2 gives no type or version, so both must come from its profile, while its gas is its
    // own; board 3 overrides the profile's type. Result 2050 is sent as 2050 + 0x8000 = 0x8802,
    // low byte first (02 88), and normalised -2 as 0x800000 - 2 = 0x7FFFFE (FE FF 7F).
    ASSERT_TRUE(KonfiguracjaZJson(R"({ "modules": [ { "address": 2, "profile": "olderIR", "gas": 5,
        "cells": [ { "cell": 14, "bytes": [80, 0, 255, 255] } ],
        "signals": [ { "channel": 0, "value": 1000, "step": 35 }, { "channel": 1, "value": 500, "step": -8388000 } ],
        "results": [ { "channel": 0, "value": 2050, "normalised": -2 } ] },
      { "address": 3, "profile": "newerIR", "type": 24 } ] })",
                                  QString(), a, &blad))
        << blad.toStdString();
    const Modul* m = a.modul(2);
    ASSERT_NE(m, nullptr);
    // The profile's board, with the entry's own keys over it.
    EXPECT_EQ(m->typ, 17);
    EXPECT_EQ(m->wersjaGlowna, 19);
    EXPECT_EQ(m->gaz, 5);
    EXPECT_EQ(m->wartoscKomorki(3), 21030417u);
    EXPECT_EQ(m->komorka(14), (KomorkaEE{80, 0, 255, 255}));
    EXPECT_EQ(a.modul(3)->typ, 24);
    EXPECT_EQ(a.modul(3)->wersjaGlowna, 21);

    // Each read of a channel with a step moves it; the value stays within 24 bits.
    struct Odczyt {
        int kanal;
        QByteArray odpowiedz;
    };
    // Signals travel as 24 bits, low byte first, offset by 0x800000: 1000 becomes 0x8003E8, sent
    // as E8 03 80. A read answers with the current value and then applies the step, so the first
    // answer is the configured one. On channel 1, 500 - 8388000 = -8387500 gives 1108 = 0x000454;
    // another step would leave the range, so the value stays at -8388607, sent as 01 00 00. The
    // rows depend on one another and must keep their order.
    const Odczyt odczyty[] = {
        {0, PrzezCpu(2, 1, 0xE8, 0x03, 0x80)},        // 1000
        {0, PrzezCpu(2, 1, 0x0B, 0x04, 0x80)},        // 1035
        {1, PrzezCpu(2, 1, 0xF4, 0x01, 0x80)},        // 500
        {1, PrzezCpu(2, 1, 0x54, 0x04, 0x00)},        // 500 - 8388000
        {1, PrzezCpu(2, 1, 0x01, 0x00, 0x00)},        // stops at -8388607
        {1, PrzezCpu(2, 1, 0x01, 0x00, 0x00)},
    };
    for (const Odczyt& o : odczyty)
        EXPECT_EQ(a.odbierz(PrzezCpu(2, 1, o.kanal), 38400), o.odpowiedz) << o.kanal;
    // The normalised signal in bytes 3..5 of the result.
    EXPECT_EQ(a.odbierz(PrzezCpu(2, 2, 0), 38400), PrzezCpu(2, 2, 0x02, 0x88, 0xFE, 0xFF, 0x7F));

    // Refused in turn: a profile name that does not exist, a result with both "extra" and
    // "normalised", which would fill the same bytes after the value, and a step that is not a
    // whole number.
    const char* zle[] = {
        R"({ "modules": [ { "address": 1, "profile": "IR" } ] })",
        R"({ "modules": [ { "address": 1, "profile": "olderIR", "results": [ { "channel": 0, "extra": [1],
             "normalised": 5 } ] } ] })",
        R"({ "modules": [ { "address": 1, "profile": "olderIR", "signals": [ { "channel": 0, "value": 1,
             "step": 1.5 } ] } ] })",
    };
    for (const char* json : zle) {
        // A new analyzer for each text, so a board at address 1 could only have come from the
        // refused configuration.
        Analizator b;
        EXPECT_FALSE(KonfiguracjaZJson(QByteArray(json), QString(), b, &blad)) << json;
        EXPECT_EQ(b.modul(1), nullptr) << json;
    }
}

// One file uses nearly every key, and each check below ties a key to the field or bytes it ends
// in. The image must lie on disk before parsing, because the "image" name is resolved against the
// directory passed in.
TEST(KonfiguracjaSymulatora, PelnyPlikZObrazemKomorkamiIUsterkami)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    // The pattern repeats every 251 bytes, not every 256, so data displaced by a multiple of 256
    // would still show up as wrong within the first repeats.
    QByteArray obraz(kRozmiarObrazuEE, '\0');
    for (int i = 0; i < obraz.size(); ++i)
        obraz[i] = static_cast<char>(i % 251);
    // An image file of the host carries a 2-byte trailer; it is ignored.
    ASSERT_TRUE(vx::test::ZapiszPlik(katalog.filePath(QStringLiteral("ir.bin")), obraz + QByteArray(2, '\0')));

    // Several values sit on a limit: address 65534 with two bytes fills the bank exactly to its
    // end, cell 1023 is the last one, and 4294967295 is the largest 32-bit value. The hex text
    // mixes case and holds a space, and both are accepted.
    const QByteArray json = R"({
      "only19200": true,
      "cpu": { "type": 3, "version": "16.0.5", "extraByte": 66, "option": true, "banks": [18, 27],
               "memory": [ { "bank": 27, "address": 65534, "hex": "ab CD" },
                           { "bank": 18, "address": 574, "bytes": [129] } ],
               "resultPages": [ { "page": 2, "text": "AB" } ],
               "faults": [ { "kind": "late", "ms": 40 } ] },
      "modules": [ { "address": 4, "type": 23, "version": "2.4", "gas": 5, "image": "ir.bin",
                     "cells": [ { "cell": 3, "value": 4294967295 }, { "cell": 1023, "bytes": [1, 2, 3, 4] } ],
                     "ram": [ { "area": 2, "address": 24, "bytes": [148, 167] } ],
                     "signals": [ { "channel": 1, "value": -100, "second": 2000 } ],
                     "results": [ { "channel": 0, "value": null }, { "channel": 2, "value": 5, "extra": [9] } ],
                     "faults": [ { "kind": "writeNotTaken", "cell": 700, "count": 2 },
                                 { "kind": "pieces", "bytes": 2, "ms": 10 },
                                 { "kind": "silence", "cell": 3, "order": 17 } ] } ]
    })";
    Analizator a;
    QString blad;
    ASSERT_TRUE(KonfiguracjaZJson(json, katalog.path(), a, &blad)) << blad.toStdString();

    EXPECT_TRUE(a.tylko19200);
    EXPECT_EQ(a.cpu.typ, 3);
    EXPECT_EQ(a.cpu.wersjaGlowna, 16);
    // The CPU's second and third version parts share one byte, four bits each: "16.0.5" gives
    // 0x05. This is why a part of 16 is refused in the test of bad files. A board's version has
    // two parts, and its second fills the byte alone.
    EXPECT_EQ(a.cpu.wersjaPodrzedna, 0x05);
    EXPECT_EQ(a.cpu.bajtDodatkowy, 66);
    EXPECT_EQ(a.cpu.banki.size(), 2u);
    EXPECT_EQ(a.cpu.czytaj(27, 0xFFFE, 2), Bajty({0xAB, 0xCD}));
    // Address 574 is 0x23E. The file gives 129 = 0x81 there and the option adds 0x04, making 0x85,
    // so neither setting may overwrite the other.
    EXPECT_EQ(a.cpu.bajt(18, 0x23E), 0x85); // the option bit joins the byte given
    // A page shorter than 128 bytes is filled up with zeros.
    EXPECT_EQ(a.cpu.stronyWynikow.at(2), QByteArray("AB") + QByteArray(126, '\0'));
    ASSERT_EQ(a.cpu.usterki.size(), 1u);
    EXPECT_EQ(a.cpu.usterki[0].rodzaj, RodzajUsterki::Opoznienie);
    EXPECT_EQ(a.cpu.usterki[0].ms, 40);

    const Modul* m = a.modul(4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wersjaPodrzedna, 4);
    // Cells are four bytes each, so cell 100 starts at image byte 400: 400 % 251 = 149, and the
    // cell holds 149, 150, 151, 152.
    EXPECT_EQ(m->komorka(100), (KomorkaEE{400 % 251, 401 % 251, 402 % 251, 403 % 251}));
    EXPECT_EQ(m->wartoscKomorki(3), 0xFFFFFFFFu); // cells come after the image
    EXPECT_EQ(m->komorka(1023), (KomorkaEE{1, 2, 3, 4}));
    EXPECT_EQ(m->czytajRam(2, 24, 2), Bajty({148, 167}));
    // -100 + 0x800000 = 0x7FFF9C gives 9C FF 7F; the second value has a 16-bit offset, 2000 +
    // 0x8000 = 0x87D0, giving D0 87. The last byte stays zero.
    EXPECT_EQ(m->sygnaly.at(1), (DaneKanalu{0x9C, 0xFF, 0x7F, 0xD0, 0x87, 0}));
    // A null result is stored as six zero bytes, which differs from a value of 0: that would carry
    // the offset and read 00 80. The channel is still present in the map, or at() would throw.
    EXPECT_EQ(m->wyniki.at(0), DaneKanalu{});
    // 5 + 0x8000 = 0x8005 gives 05 80, and the extra byte follows straight after the value.
    EXPECT_EQ(m->wyniki.at(2), (DaneKanalu{5, 0x80, 9, 0, 0, 0}));
    ASSERT_EQ(m->usterki.size(), 3u);
    EXPECT_EQ(m->usterki[0].rodzaj, RodzajUsterki::ZapisNieprzyjety);
    EXPECT_EQ(m->usterki[0].komorka, 700);
    EXPECT_EQ(m->usterki[0].ileRozkazow, 2);
    // An "order" left out of the file is kept as -1, which no order byte can equal; the third
    // fault below shows one that was given.
    EXPECT_EQ(m->usterki[0].rozkaz, -1);
    EXPECT_EQ(m->usterki[1].rodzaj, RodzajUsterki::WKawalkach);
    EXPECT_EQ(m->usterki[1].bajty, 2);
    EXPECT_EQ(m->usterki[2].komorka, 3);
    EXPECT_EQ(m->usterki[2].rozkaz, 17);
}

// The seed is only accepted together with strict mode, and "strict" has to be a real boolean.
TEST(KonfiguracjaSymulatora, TrybScislyIZiarno)
{
    QString blad;
    Analizator a;
    ASSERT_TRUE(KonfiguracjaZJson(R"({ "strict": true, "seed": 12 })", QString(), a, &blad)) << blad.toStdString();
    EXPECT_TRUE(a.trybScisly());
    EXPECT_EQ(a.ziarnoScisle(), 12u);
    Analizator b;
    ASSERT_TRUE(KonfiguracjaZJson(R"({ "strict": false })", QString(), b, &blad)) << blad.toStdString();
    EXPECT_FALSE(b.trybScisly());
    // In the last text "strict" itself is valid and only the seed is bad, yet strict mode must
    // stay off: a refused configuration applies none of its keys.
    for (const char* json : {R"({ "seed": 3 })", R"({ "strict": 1 })", R"({ "strict": true, "seed": -1 })"}) {
        Analizator c;
        EXPECT_FALSE(KonfiguracjaZJson(QByteArray(json), QString(), c, &blad)) << json;
        EXPECT_FALSE(c.trybScisly()) << json;
    }
}

// A lone board has no CPU in front of it. It is looked up at 16, one past the addresses a file may
// give to boards behind a CPU, and it answers the 7-byte identification frame itself with its own
// type and version.
TEST(KonfiguracjaSymulatora, SamotnyModul)
{
    Analizator a;
    QString blad;
    ASSERT_TRUE(KonfiguracjaZJson(R"({ "lone": { "type": 112, "version": "19.1", "gas": 0 } })", QString(), a,
                                  &blad))
        << blad.toStdString();
    ASSERT_TRUE(a.maSamotnyModul());
    EXPECT_EQ(a.modul(16)->typ, 112);
    EXPECT_EQ(a.odbierz(Bajty({9, 0, 0, 0, 0, 0, 0}), 38400), Bajty({9, 112, 19, 1, 0, 0, 0}));
}

TEST(KonfiguracjaSymulatora, ZlyPlikOdrzuconyZJasnymKomunikatem)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    // Shorter than a full EEPROM image, so the case that names it must fail on the size and not on
    // reading the file.
    ASSERT_TRUE(vx::test::ZapiszPlik(katalog.filePath(QStringLiteral("krotki.bin")), QByteArray(4000, '\0')));

    struct Przypadek {
        const char* json;
        const char* wBledzie;
    };
    // Each row pairs a bad text with a fragment the message must contain, mostly the path to the
    // offending key, such as modules[0].address. Limits are probed one step outside: type 16 where
    // 15 is the highest, cell 1024 after 1023, and two bytes at address 65535, where one fits.
    const Przypadek przypadki[] = {
        {"", "not valid JSON"},
        {R"({ "cpu": { "type": 0 )", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {R"({ "cpus": {} })", "unknown key \"cpus\""},
        {R"({ "only19200": "yes" })", "only19200: expected true or false"},
        {R"({ "cpu": { "type": 16 } })", "cpu.type: expected a whole number from 0 to 15"},
        {R"({ "cpu": { "type": 1.5 } })", "cpu.type: expected a whole number"},
        {R"({ "cpu": { "version": "17.2" } })", "cpu.version"},
        {R"({ "cpu": { "version": "17.16.0" } })", "cpu.version: version part \"16\""},
        {R"({ "cpu": { "memory": [ { "bank": 40, "address": 0, "hex": "00" } ] } })", "bank 40 is not among"},
        {R"({ "cpu": { "memory": [ { "bank": 18, "address": 0, "hex": "0" } ] } })", "memory[0].hex"},
        {R"({ "cpu": { "memory": [ { "bank": 18, "address": 0, "hex": "zz" } ] } })", "hexadecimal"},
        {R"({ "cpu": { "memory": [ { "bank": 18, "address": 65535, "hex": "0102" } ] } })", "at most 1 fit"},
        {R"({ "cpu": { "memory": [ { "bank": 18, "address": 0, "hex": "00", "text": "a" } ] } })", "exactly one of"},
        {R"({ "cpu": { "resultPages": [ { "page": 0, "bytes": [256] } ] } })", "bytes[0]: expected a whole number"},
        {R"({ "modules": [ { "type": 23 } ] })", "modules[0]: missing \"address\""},
        {R"({ "modules": [ { "address": 16, "type": 23 } ] })", "modules[0].address"},
        {R"({ "modules": [ { "address": 1, "type": 23 }, { "address": 1, "type": 32 } ] })", "given twice"},
        {R"({ "modules": [ { "address": 1 } ] })", "missing \"type\""},
        {R"({ "modules": [ { "address": 1, "type": 23, "version": "2.x" } ] })", "version part \"x\""},
        {R"({ "modules": [ { "address": 1, "type": 23, "image": "brak.bin" } ] })", "cannot read"},
        {R"({ "modules": [ { "address": 1, "type": 23, "image": "krotki.bin" } ] })", "holds 4000 bytes"},
        {R"({ "modules": [ { "address": 1, "type": 23, "cells": [ { "cell": 1024, "value": 1 } ] } ] })",
         "cells[0].cell"},
        {R"({ "modules": [ { "address": 1, "type": 23, "cells": [ { "cell": 1, "bytes": [1, 2] } ] } ] })",
         "exactly 4 bytes"},
        {R"({ "modules": [ { "address": 1, "type": 23, "signals": [ { "channel": 0, "value": "12" } ] } ] })",
         "signals[0].value"},
        {R"({ "modules": [ { "address": 1, "type": 23, "faults": [ { "kind": "smoke" } ] } ] })",
         "faults[0].kind"},
        {R"({ "modules": [ { "address": 1, "type": 23, "faults": [ { "kind": "silence", "order": 256 } ] } ] })",
         "faults[0].order"},
        {R"({ "modules": [ { "address": 1, "type": 23, "ram": [ { "area": 4, "address": 0, "hex": "" } ] } ] })",
         "ram[0].area"},
        {R"({ "cpu": {}, "lone": { "type": 23 } })", "excludes"},
    };

    // The target starts with a CPU type of 2 and a board of type 99 at address 7, values no row
    // uses, so any partial write is visible. Rows whose first board is valid and whose second is
    // not also prove that nothing is installed before the whole text has been accepted.
    for (const auto& p : przypadki) {
        Analizator a;
        a.cpu.typ = 2;
        Modul m;
        m.typ = 99;
        a.wstawModul(7, m);
        QString blad;
        EXPECT_FALSE(KonfiguracjaZJson(QByteArray(p.json), katalog.path(), a, &blad)) << p.json;
        EXPECT_TRUE(blad.contains(QLatin1String(p.wBledzie))) << p.json << " -> " << blad.toStdString();
        // The target is left as it was.
        EXPECT_EQ(a.cpu.typ, 2) << p.json;
        // An ASSERT protects the dereference below; if it fails, the remaining rows are not run.
        ASSERT_NE(a.modul(7), nullptr) << p.json;
        EXPECT_EQ(a.modul(7)->typ, 99) << p.json;
        EXPECT_EQ(a.modul(1), nullptr) << p.json;
    }
}

TEST(KonfiguracjaSymulatora, BrakujacyLubUcietyPlikNazwanyWKomunikacie)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString uciety = katalog.filePath(QStringLiteral("uciety.json"));
    QFile zrodlo(QStringLiteral(VEXLOR_SOURCE_DIR "/resources/simulator.json"));
    ASSERT_TRUE(zrodlo.open(QIODevice::ReadOnly));
    // The first 300 bytes of the shipped file break off inside the JSON, giving a file that can be
    // read but not parsed.
    ASSERT_TRUE(vx::test::ZapiszPlik(uciety, zrodlo.readAll().left(300)));

    for (const QString& plik : {katalog.filePath(QStringLiteral("brak.json")), uciety}) {
        Analizator a;
        QString blad;
        EXPECT_FALSE(WczytajKonfiguracje(plik, a, &blad));
        // Both a file that cannot be opened and one that cannot be parsed must be reported with
        // the full path in front, so the message alone tells which file was meant.
        EXPECT_TRUE(blad.startsWith(plik)) << blad.toStdString();
        EXPECT_EQ(a.modul(1), nullptr);
    }
}

// The fault is tied to cell 5, so the same write is sent to cells 5 and 6 and only the first may
// come out damaged.
TEST(KonfiguracjaSymulatora, UsterkaZepsutegoZapisu)
{
    const QByteArray json = R"({ "cpu": {}, "modules": [ { "address": 2, "type": 17,
                                 "faults": [ { "kind": "writeCorrupted", "cell": 5 } ] } ] })";
    Analizator a;
    QString blad;
    ASSERT_TRUE(KonfiguracjaZJson(json, QString(), a, &blad)) << blad.toStdString();
    // Order 19 writes a cell: the cell number, here 5 and 0, then four data bytes. The reply is
    // ignored and the memory inspected instead: the first byte is stored as 0 in place of 1 and
    // the other three are intact.
    a.odbierz(PrzezCpu(2, 19, 5, 0, 1, 2, 3, 4), 38400);
    EXPECT_EQ(a.modul(2)->komorka(5), (KomorkaEE{0, 2, 3, 4}));
    a.odbierz(PrzezCpu(2, 19, 6, 0, 1, 2, 3, 4), 38400);
    EXPECT_EQ(a.modul(2)->komorka(6), (KomorkaEE{1, 2, 3, 4}));
}

// CPU faults are narrowed by bank and address, where board faults use a cell.
TEST(KonfiguracjaSymulatora, UsterkaCpuNaAdresieBanku)
{
    const char* json = R"({ "cpu": { "faults": [ { "kind": "writeNotTaken", "order": 5, "bank": 10, "address": 96,
                                                   "count": 1 } ] } })";
    Analizator a;
    QString blad;
    ASSERT_TRUE(KonfiguracjaZJson(json, QString(), a, &blad)) << blad.toStdString();
    ASSERT_EQ(a.cpu.usterki.size(), 1u);
    EXPECT_EQ(a.cpu.usterki[0].bank, 10);
    EXPECT_EQ(a.cpu.usterki[0].adres, 96);
    EXPECT_EQ(a.cpu.usterki[0].rozkaz, 5);
    // A bank has to fit one byte, so 256 is the first number refused, and the message gives the
    // fault's index and key.
    EXPECT_FALSE(KonfiguracjaZJson(R"({ "cpu": { "faults": [ { "kind": "silence", "bank": 256 } ] } })", QString(), a,
                                   &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("faults[0].bank"))) << blad.toStdString();
}

// Line faults belong to the analyzer as a whole and are picked by frame number, counted from 0,
// instead of by board or memory place. They keep the order of the file.
TEST(KonfiguracjaSymulatora, UsterkiLiniiNaRamce)
{
    Analizator a;
    QString blad;
    ASSERT_TRUE(KonfiguracjaZJson(R"({ "lineFaults": [ { "kind": "held", "frame": 12, "after": 2 },
                                                      { "kind": "cut", "frame": 3, "bytes": 4, "ms": 1500 },
                                                      { "kind": "replyLost", "frame": 7 },
                                                      { "kind": "pulled", "frame": 40 } ] })",
                                  QString(), a, &blad))
        << blad.toStdString();
    ASSERT_EQ(a.usterkiLinii.size(), 4u);
    EXPECT_EQ(a.usterkiLinii[0].rodzaj, RodzajUsterki::Wstrzymana);
    EXPECT_EQ(a.usterkiLinii[0].ramka, 12);
    EXPECT_EQ(a.usterkiLinii[0].poRamkach, 2);
    EXPECT_EQ(a.usterkiLinii[1].rodzaj, RodzajUsterki::Rozcieta);
    EXPECT_EQ(a.usterkiLinii[1].bajty, 4);
    EXPECT_EQ(a.usterkiLinii[1].ms, 1500);
    EXPECT_EQ(a.usterkiLinii[2].rodzaj, RodzajUsterki::BezOdpowiedzi);
    EXPECT_EQ(a.usterkiLinii[3].rodzaj, RodzajUsterki::Odlaczony);
    EXPECT_EQ(a.usterkiLinii[3].ramka, 40);

    Usterka u;
    // A single fault can be parsed without a configuration around it, and the error argument may
    // be left out.
    EXPECT_TRUE(UsterkaZJson(R"({"kind":"late","frame":2,"ms":900})", u));
    EXPECT_EQ(u.ramka, 2);
    // A held reply has to wait for at least one later frame, so "after" of 0 is refused.
    EXPECT_FALSE(UsterkaZJson(R"({"kind":"held","after":0})", u, &blad));
    EXPECT_TRUE(blad.contains(QLatin1String("after"))) << blad.toStdString();
    // "frames" is a misspelt "frame": an unknown key inside a fault is an error, not something
    // silently skipped, which would leave the fault without its frame.
    EXPECT_FALSE(KonfiguracjaZJson(R"({ "lineFaults": [ { "kind": "held", "frames": 2 } ] })", QString(), a, &blad));
    EXPECT_TRUE(blad.contains(QLatin1String("lineFaults[0]"))) << blad.toStdString();
}
