#pragma once
// Atmospheric pressure of the older IR board without its widgets: the live
// reading (RAM 0x06B6, area 1), the typed value and the verified write of
// cell 61 (p + 32768, 0xFF, 0xFF; p in 0.1 hPa).

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vx::compensation {

constexpr int kKomorkaCisnieniaAtm = 61;
constexpr int kAdresCisnieniaAtmRam = 0x06B6;
constexpr int kObszarCisnieniaAtmRam = 1;
constexpr int kMinCisnienieAtm = 5000;  // 500.0 hPa
constexpr int kMaksCisnienieAtm = 12000; // 1200.0 hPa

// Pressure in 0.1 hPa as hPa with one decimal ("0.0").
QString TekstCisnieniaAtm(double dziesiateHpa);

// The live pressure in 0.1 hPa (order 17, area 1, with the ordinary
// time-out message); nothing when no reply came.
std::optional<int> CzytajCisnienieAtmNaZywo();

// A typed value in hPa, times ten rounded halves to even.
struct WpisCisnienia {
    enum class Stan { Brak, PozaZakresem, Dobry } stan = Stan::Brak;
    int p = 0; // 0.1 hPa
};
// Empty or not a number: Brak; outside 5000..12000: PozaZakresem.
WpisCisnienia WpisCisnieniaAtm(const QString& tekst);
// The range message: frmSIR2_030, CR LF, frmSIR2_031, " 500 - 1200 hPa".
QString TekstZakresuCisnienia();

// Writes p into cell 61 (order 19, no order 0) and reads it back. The value
// read back, whatever it is, when the read-back came; nothing when an
// exchange failed, so the caller keeps what it had.
struct ZapisCisnienia {
    bool zweryfikowany = false;
    std::optional<int> odczytane; // 0.1 hPa
};
ZapisCisnienia ZapiszCisnienieAtm(int p);

} // namespace vx::compensation
