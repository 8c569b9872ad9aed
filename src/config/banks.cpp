/*
 * Answers bank and address lookups from the CPU memory map, taking the first area that matches.
 */
#include "config/banks.h"

namespace vx::config {

ZapisBanku ZapisDoBanku(int bank)
{
    // Read-only areas are skipped: bank 18 starts with one, yet yields BajtamiPo7 from
    // FlagiWykresow.
    for (const ObszarPamieciCPU& o : kMapaPamieciCPU)
        if (o.bank == bank && o.zapis != ZapisBanku::Nigdy)
            return o.zapis;
    return ZapisBanku::Nigdy;
}

int BankOdczytuZwrotnego(int bankZapisu) { return bankZapisu == kBankZapisuNastaw ? kBankNastaw : bankZapisu; }

std::optional<ObszarPamieciCPU> ObszarPamieci(int bank, int adres)
{
    for (const ObszarPamieciCPU& o : kMapaPamieciCPU)
        if (o.bank == bank && adres >= o.odAdresu && adres <= o.doAdresu)
            return o;
    return std::nullopt;
}

} // namespace vx::config
