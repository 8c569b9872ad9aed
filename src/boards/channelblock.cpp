/*
 * Converts between the four bytes of a cell and a channel setting, and works out which cells hold
 * a channel's toxic-gas values and factory copy. DekodujPole and KodujPole use the same length and
 * offset helpers, so an encoded value decodes back to itself while the field fits in its cell.
 * Nothing here uses the link: callers do the reading and writing.
 */
#include "boards/channelblock.h"

namespace vx::boards {

int DlugoscKodowania(Kodowanie k)
{
    switch (k) {
    case Kodowanie::Bajt:
        return 1;
    case Kodowanie::U16:
    case Kodowanie::Offset16:
        return 2;
    case Kodowanie::Offset24:
        return 3;
    }
    return 1;
}

namespace {

qint32 Przesuniecie(Kodowanie k)
{
    if (k == Kodowanie::Offset16)
        return 32768;
    if (k == Kodowanie::Offset24)
        return 0x800000;
    return 0;
}

} // namespace

qint32 DekodujPole(const PoleBloku& pole, const BajtyKomorki& bajty)
{
    const int n = DlugoscKodowania(pole.kodowanie);
    qint32 surowa = 0;
    // Starts at the highest byte because the lowest is stored first. For Zakres, bytes 2 and 3
    // holding 0x0A and 0x80 give 128 * 256 + 10 = 32778, less 32768 = 10.
    for (int i = n - 1; i >= 0; --i) {
        const int j = pole.bajt + i;
        surowa = surowa * 256 + (j < 4 ? bajty[static_cast<std::size_t>(j)] : 0);
    }
    return surowa - Przesuniecie(pole.kodowanie);
}

std::optional<BajtyKomorki> KodujPole(const PoleBloku& pole, qint32 wartosc, const BajtyKomorki& baza)
{
    if (wartosc < pole.minimum || wartosc > pole.maksimum)
        return std::nullopt;
    BajtyKomorki wynik = baza;
    // The offset makes the value non-negative before the cast: -1 in Offset16 becomes 32767,
    // stored as 0xFF, 0x7F.
    quint32 surowa = static_cast<quint32>(wartosc + Przesuniecie(pole.kodowanie));
    const int n = DlugoscKodowania(pole.kodowanie);
    for (int i = 0; i < n && pole.bajt + i < 4; ++i) {
        wynik[static_cast<std::size_t>(pole.bajt + i)] = static_cast<quint8>(surowa & 0xFF);
        surowa >>= 8;
    }
    return wynik;
}

std::optional<KomorkiToks> KomorkiKanaluToks(RodzajPlyty plyta, int kanal)
{
    if (plyta == RodzajPlyty::Elektrochemiczna && kanal >= 0 && kanal <= 5)
        return KomorkiToks{{60 + kanal, 0, 1},
                           std::nullopt,
                           std::nullopt,
                           PoleToks{KomorkaPola(kanal, PolaBloku::KorekcjaCO), 0, 2}};
    // Both channels share cells 18, 19 and 20: channel 6 has bytes 0-1 and channel 7 bytes 2-3, so
    // writing one must leave the other's half alone.
    if (plyta == RodzajPlyty::Wielosensorowa && (kanal == 6 || kanal == 7)) {
        const int j = kanal - 6;
        return KomorkiToks{{60, j, 1}, PoleToks{18, 2 * j, 2}, PoleToks{19, 2 * j, 2}, PoleToks{20, 2 * j, 2}};
    }
    return std::nullopt;
}

qint32 DekodujToks(const PoleToks& pole, const BajtyKomorki& bajty)
{
    const auto b = [&](int i) { return i < 4 ? qint32(bajty[static_cast<std::size_t>(i)]) : 0; };
    return pole.dlugosc == 2 ? b(pole.bajt) + 256 * b(pole.bajt + 1) : b(pole.bajt);
}

std::optional<ObszarFabryczny> ObszarFabrycznyPlyty(RodzajPlyty plyta)
{
    switch (plyta) {
    case RodzajPlyty::Wielosensorowa:
        return ObszarFabryczny{256, 160, 256, 17};
    case RodzajPlyty::WejscAnalogowych:
        return ObszarFabryczny{256, 160, 256, 8};
    case RodzajPlyty::Elektrochemiczna:
        return ObszarFabryczny{60, 356, 452, 17};
    case RodzajPlyty::Temperaturowa:
        break;
    }
    return std::nullopt;
}

std::optional<int> KomorkaFabryczna(RodzajPlyty plyta, int komorka)
{
    const auto o = ObszarFabrycznyPlyty(plyta);
    // The end is exclusive: the electrochemical area is 60..415, so 415 maps to 867 and 416 gives
    // nullopt.
    if (!o || komorka < o->poczatekRoboczy || komorka >= o->poczatekRoboczy + o->liczbaKomorek)
        return std::nullopt;
    return komorka + o->przesuniecie;
}

std::vector<int> KomorkiKanaluDoFabryki(RodzajPlyty plyta, int kanal)
{
    std::vector<int> komorki;
    const auto o = ObszarFabrycznyPlyty(plyta);
    if (!o)
        return komorki;
    for (int j = 0; j < o->komorekKanalu; ++j)
        komorki.push_back(KomorkaBloku(kanal, j));
    return komorki;
}

} // namespace vx::boards
