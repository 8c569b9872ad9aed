#pragma once
// The map of the CPU board's memory: which bank holds what at which address,
// how the program reads it and how it writes it. One table for every
// configuration window, so the write discipline of a bank is decided in one
// place.

#include <QtGlobal>

#include <array>
#include <optional>

namespace vx::config {

// Banks of the CPU's memory.
inline constexpr int kBankOpisowWielkosci = 0;
inline constexpr int kBankZapisuNastaw = 3;   // write path of the settings shown in bank 18
inline constexpr int kBankEkranow = 7;
inline constexpr int kBankWydrukow = 8;
inline constexpr int kBankTekstowWydruku = 9;
inline constexpr int kBankPaliw = 10;
inline constexpr int kBankNastaw = 18;
inline constexpr int kBankRozdzielczosci = 21;
inline constexpr int kBankZrzutu = 27;        // the memory dump viewer's default
inline constexpr int kBankGrzania = 28;
inline constexpr int kBankLimituCO = 29;
inline constexpr int kBankCyklu = 30;
inline constexpr int kBankDostepnosci = 31;

inline constexpr int kDlugoscBlokuCPU = 16;
inline constexpr int kMaksBlokowOdczytu = 6;  // no read spans more
inline constexpr int kMaksAdresCPU = 0xFFFF;

// How the program writes a bank.
enum class ZapisBanku {
    Nigdy,        // read only
    Bajtami,      // order 4 per byte
    BajtamiPo7,   // order 7, then order 4, for every byte
    Blokami16,    // order 5 per 16 bytes
};

// One area of the map.
struct ObszarPamieciCPU {
    const char* nazwa;   // the system's name of the area
    int bank;
    int odAdresu;        // first address
    int doAdresu;        // last address (included)
    int blokiOdczytu;    // 16-byte blocks per read order; 0: never read
    bool odczytCichy;    // its read waits silently (a missing bank is expected)
    ZapisBanku zapis;
};

inline constexpr std::array<ObszarPamieciCPU, 19> kMapaPamieciCPU = {{
    // 55 quantity descriptors of 32 bytes; only the first 16 of each are read.
    {"OpisWielkosci", kBankOpisowWielkosci, 0x1400, 0x1400 + 32 * 55 - 1, 1, false, ZapisBanku::Nigdy},
    {"DostepneWielkosciZapas", kBankOpisowWielkosci, 0x13CE, 0x13DD, 1, false, ZapisBanku::Nigdy},
    {"ZapisNastawCPU", kBankZapisuNastaw, 0x196, 0x2F3, 0, false, ZapisBanku::BajtamiPo7},
    {"ObszarEkranow", kBankEkranow, 0x000, 0x077, 2, false, ZapisBanku::Bajtami},
    {"ObszarWydrukow", kBankWydrukow, 0x000, 0x077, 3, false, ZapisBanku::Bajtami},
    {"ObszarTekstowWydruku", kBankTekstowWydruku, 0x000, 0x08B, 1, false, ZapisBanku::Bajtami},
    {"NazwiskoOperatora", kBankTekstowWydruku, 0x1E0, 0x1ED, 1, false, ZapisBanku::Bajtami},
    {"RekordPaliwa", kBankPaliw, 0x000, 0x09F, 5, false, ZapisBanku::Blokami16},
    // Inside the span of the settings area of bank 18 but not part of it.
    {"OpcjaPpmr", kBankNastaw, 0x23E, 0x23E, 1, false, ZapisBanku::Nigdy},
    {"FlagiWykresow", kBankNastaw, 0x248, 0x24F, 1, false, ZapisBanku::BajtamiPo7},
    {"RekordWyjsciaAnalogowego", kBankNastaw, 0x250, 0x2AF, 6, false, ZapisBanku::BajtamiPo7},
    // The settings are shown here and written through bank 3, all but the link speed.
    {"ObszarNastawCPU", kBankNastaw, 0x196, 0x2F3, 1, false, ZapisBanku::Nigdy},
    {"PredkoscLacza", kBankNastaw, 0x300, 0x300, 1, false, ZapisBanku::BajtamiPo7},
    {"RozdzielczoscTemperatury", kBankRozdzielczosci, 0x007, 0x007, 1, false, ZapisBanku::BajtamiPo7},
    {"ZrzutPamieci", kBankZrzutu, 0x0000, kMaksAdresCPU, 1, false, ZapisBanku::Nigdy},
    {"DaneGrzania", kBankGrzania, 0x000, 0x007, 1, false, ZapisBanku::Nigdy},
    {"JednostkaLimituCO", kBankLimituCO, 0x060, 0x06F, 1, false, ZapisBanku::Nigdy},
    {"StanCyklu", kBankCyklu, 0x000, 0x003, 1, false, ZapisBanku::Nigdy},
    {"DostepneWielkosci", kBankDostepnosci, 0x000, 0x00F, 1, true, ZapisBanku::Nigdy},
}};

// The write discipline of a bank (the map's writable areas of it agree);
// Nigdy for a bank the program never writes.
ZapisBanku ZapisDoBanku(int bank);

// The bank a write is read back from: a byte written into bank 3 shows in
// bank 18 at the same address; every other bank shows its own bytes.
int BankOdczytuZwrotnego(int bankZapisu);

// The area of the map holding that address of that bank, or nullopt. The
// areas inside the settings span of bank 18 come first, so they win.
std::optional<ObszarPamieciCPU> ObszarPamieci(int bank, int adres);

} // namespace vx::config
