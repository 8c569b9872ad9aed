#pragma once
// A record turned into the row each user needs: the report table's row, the
// converter's row and the emission import's row. The three differ on purpose
// (BCD reading, date and time forms, serial, absent values).

#include "reports/reportrecord.h"

#include <QString>

#include <array>
#include <variant>

namespace vx::reports {

// One value of a row: a whole number or a text (date, time, serial, "---").
using PoleWiersza = std::variant<qint64, QString>;

// Plain decimal digits, a leading minus when negative; texts unchanged.
QString TekstPola(const PoleWiersza& pole);

// Report-table row: slots 0 to 70. Slots 0 to 8 the header numbers, 9 date
// "2008-5-3", 10 time "7:5:9", 11 the empty fuel text, 12 the serial (byte
// values joined, at most 10 characters), 13 unused, 14 to 70 value slots 0 to
// 56 ("---" when absent).
struct WierszTabeli {
    static constexpr int kLiczbaSlotow = 71;
    static constexpr int kPierwszaWartosc = 14;
    std::array<PoleWiersza, kLiczbaSlotow> sloty;
};

// Converter row: slots 0 to 74. Slots 0 to 8 as in the table row, 9 date
// (strict; "2000-01-01" when unreadable), 10 time "07:05:09" (strict), 11 the
// 40-character record text, 12 FlagaJednostki, 13 to 74 value slots 0 to 61.
// Also keeps the decimal places of the record decoded last.
struct WierszKonwersji {
    static constexpr int kLiczbaSlotow = 75;
    static constexpr int kPierwszaWartosc = 13;
    std::array<PoleWiersza, kLiczbaSlotow> sloty;
    std::array<quint8, kLiczbaMiejscDziesietnych> miejscaDziesietne{};
};

// Emission-import row. Absent values read as 0.
struct WierszEmisji {
    static constexpr int kLiczbaGazow = 14; // CO2, CH4, CO, NO, NO2, NOx, SO2, H2S, H2, NH3, Cl2, HCl, TOX1, TOX2

    std::array<char, kDlugoscSerialu> serial{}; // the eight bytes as characters
    int data = 0;                               // YYYYMMDD
    int godzina = 0;                            // tolerant BCD, not range-checked
    int minuta = 0;
    int sekunda = 0;
    int interwal = 0;                           // CzasPomZapis, seconds
    double predkosc = 0;                        // flow velocity, m/s
    std::array<qint32, kLiczbaGazow> stezenia{}; // ppm; CO2 scaled from hundredths of a percent

    QString Serial() const; // 8 characters, control characters included
    QString Czas() const;   // "H:MM:SS"
};

// Report table: never fails.
void PrzeliczTablice(const RekordRaportu& r, WierszTabeli& wiersz);

// Converter: false when a time byte cannot be read; then slots 0 to 9 are
// written and the later slots and the decimal places keep their old values.
[[nodiscard]] bool PrzeliczTablice(const RekordRaportuV2& r, WierszKonwersji& wiersz);

// Emission import: never fails.
void PrzeliczTablice(const RekordRaportu& r, WierszEmisji& wiersz);

} // namespace vx::reports
