/*
 * Turns a user fuel into its record and back. Both directions walk the same table of words,
 * kSlowa, so an offset or factor changed there stays consistent between them. Decoding accepts
 * whatever bytes it gets, while encoding checks each value that might not fit and returns either a
 * whole record or the name of the first field that failed.
 */
#include "config/fuelrecord.h"

#include "config/codepage.h"
#include "core/bytes.h"

#include <array>
#include <cmath>
#include <optional>

namespace vx::config {

namespace {

// The eight words of the record: offset, factor from the value to the word.
struct SlowoPaliwa {
    const char* pole;
    int offset;
    double skala;
    // A pointer to member, so one loop can read or fill all the word fields.
    double PaliwoUzytkownika::*wartosc;
};

constexpr std::array<SlowoPaliwa, 8> kSlowa = {{
    {"CO2max", 20, 10, &PaliwoUzytkownika::CO2max},
    {"HV", 22, 10, &PaliwoUzytkownika::HV},
    {"A", 24, 10000, &PaliwoUzytkownika::A},
    {"B", 26, 100, &PaliwoUzytkownika::B},
    {"Alpha", 28, 1, &PaliwoUzytkownika::Alpha},
    {"O2ref", 30, 1, &PaliwoUzytkownika::O2ref},
    {"Vss", 32, 100, &PaliwoUzytkownika::Vss},
    {"Vair", 34, 100, &PaliwoUzytkownika::Vair},
}};

constexpr int kOffsetGaseous = 36;
constexpr int kOffsetFuelNo = 37;
constexpr int kOffsetEtaBonus = 38;
constexpr double kSkalaEtaBonus = 10;

// The whole number a scaled value is stored as, when it fits 0..maks.
std::optional<int> Calkowita(double wartosc, double skala, int maks)
{
    const double w = core::ZaokraglijDoParzystej(wartosc * skala);
    // Checked after rounding, so a value such as -0.04 x 10 rounds to zero and is accepted as 0.
    // NaN needs isfinite because neither comparison catches it.
    if (!std::isfinite(w) || w < 0 || w > maks)
        return std::nullopt;
    return static_cast<int>(w);
}

quint8 Bajt(const QByteArray& r, int i) { return i < r.size() ? static_cast<quint8>(r.at(i)) : 0; }

} // namespace

QString NazwaPaliwa20(const QString& nazwa)
{
    // The cut is needed because KodujRekordPaliwa refuses a longer name instead of shortening it.
    return nazwa.left(kDlugoscNazwyPaliwa).leftJustified(kDlugoscNazwyPaliwa, QLatin1Char(' '));
}

PaliwoUzytkownika DekodujRekordPaliwa(const QByteArray& r)
{
    PaliwoUzytkownika p;
    QByteArray nazwa(kDlugoscNazwyPaliwa, '\0');
    for (int i = 0; i < kDlugoscNazwyPaliwa; ++i)
        nazwa[i] = static_cast<char>(Bajt(r, i));
    p.Name = TekstZCp1250(nazwa);
    for (const SlowoPaliwa& s : kSlowa) {
        // Low byte first: AB 01 at offset 22 is 171 + 256 = 427, an HV of 42.7.
        const int slowo = Bajt(r, s.offset) + 256 * Bajt(r, s.offset + 1);
        p.*s.wartosc = slowo / s.skala;
    }
    // The analyzer's own fallback for an unset reference oxygen.
    if (p.O2ref > kMaksSlowoO2ref)
        p.O2ref = kZastepczeO2ref;
    p.Gaseous = Bajt(r, kOffsetGaseous);
    p.FuelNo = Bajt(r, kOffsetFuelNo);
    p.EtaBonus = Bajt(r, kOffsetEtaBonus) / kSkalaEtaBonus;
    return p;
}

KodowanyRekordPaliwa KodujRekordPaliwa(const PaliwoUzytkownika& p)
{
    KodowanyRekordPaliwa wynik;
    const auto blad = [&wynik](const QString& pole) {
        wynik.bajty.clear();
        wynik.blednePole = pole;
        return wynik;
    };
    QByteArray r(kDlugoscRekorduPaliwa, '\0');

    int zlyZnak = -1;
    const std::optional<QByteArray> nazwa = TekstDoCp1250(p.Name, &zlyZnak);
    if (p.Name.size() > kDlugoscNazwyPaliwa)
        return blad(QStringLiteral("Name"));
    // The call to at() relies on TekstDoCp1250 having set the index on failure; the initial -1 is
    // no valid position.
    if (!nazwa)
        return blad(QStringLiteral("Name (\"%1\")").arg(p.Name.at(zlyZnak)));
    r.replace(0, kDlugoscNazwyPaliwa, nazwa->leftJustified(kDlugoscNazwyPaliwa, ' '));

    for (const SlowoPaliwa& s : kSlowa) {
        const std::optional<int> slowo = Calkowita(p.*s.wartosc, s.skala, 0xFFFF);
        if (!slowo)
            return blad(QString::fromLatin1(s.pole));
        r[s.offset] = static_cast<char>(core::MlodszyBajt(*slowo));
        r[s.offset + 1] = static_cast<char>(core::StarszyBajt(*slowo));
    }
    // Gaseous is 16 bits wide and needs this check; FuelNo is already a byte.
    if (p.Gaseous < 0 || p.Gaseous > 0xFF)
        return blad(QStringLiteral("Gaseous"));
    r[kOffsetGaseous] = static_cast<char>(p.Gaseous);
    r[kOffsetFuelNo] = static_cast<char>(p.FuelNo);
    const std::optional<int> eta = Calkowita(p.EtaBonus, kSkalaEtaBonus, 0xFF);
    if (!eta)
        return blad(QStringLiteral("EtaBonus"));
    r[kOffsetEtaBonus] = static_cast<char>(*eta);
    // Byte 39 still holds the zero from the initial fill.
    wynik.bajty = r;
    return wynik;
}

QString NazwaSlotuPaliwa(int slot) { return QLatin1Char('#') + QString::number(kPierwszyNumerPaliwa + slot); }

} // namespace vx::config
