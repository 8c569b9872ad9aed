#pragma once
// The analyzer's user fuels: PaliwoUzytkownika as the program holds one, and
// RekordPaliwa, its 40 bytes in CPU bank 10 (slot s at 40 s).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vx::config {

inline constexpr int kLiczbaPaliw = 4;            // the analyzer's user fuels #10..#13
inline constexpr int kPierwszyNumerPaliwa = 10;   // slot 0 is the analyzer's #10
inline constexpr int kDlugoscRekorduPaliwa = 40;
inline constexpr int kDlugoscNazwyPaliwa = 20;
inline constexpr int kDlugoscObszaruPaliw = kLiczbaPaliw * kDlugoscRekorduPaliwa;
inline constexpr quint8 kPustySlotPaliwa = 255;   // FuelNo of a slot without a fuel
// An O2ref word above this reads as 2 %.
inline constexpr int kMaksSlowoO2ref = 6553;
inline constexpr double kZastepczeO2ref = 2;

struct PaliwoUzytkownika {
    QString Name = QString(kDlugoscNazwyPaliwa, QLatin1Char(' ')); // 20 characters, blank-padded
    double CO2max = 0;
    double HV = 0;
    double A = 0;
    double B = 0;
    double Alpha = 0;
    double O2ref = 0;
    double Vss = 0;
    double Vair = 0;
    qint16 Gaseous = 0;  // 0 gaseous, 1 not (the analyzer's encoding)
    quint8 FuelNo = 0;   // kPustySlotPaliwa: the slot holds no fuel
    double EtaBonus = 0;

    bool operator==(const PaliwoUzytkownika&) const = default;
};

// A name cut or blank-padded to the record's 20 characters.
QString NazwaPaliwa20(const QString& nazwa);

// The record's 40 bytes (missing ones read as 0). Byte 39 is ignored; the
// name keeps its trailing blanks.
PaliwoUzytkownika DekodujRekordPaliwa(const QByteArray& rekord);

struct KodowanyRekordPaliwa {
    QByteArray bajty;    // 40 bytes, byte 39 = 0; empty when a field does not fit
    QString blednePole;  // the field that does not fit, by its record name ("HV")

    bool ok() const { return blednePole.isEmpty(); }
};

// Each scaled value rounded half to even; a value that has no encoding (a
// negative or not a number, a word above 65535, EtaBonus x 10 above 255, a
// Gaseous flag beyond a byte, a name longer than 20 characters or with a
// character outside the code page) fails the whole record.
KodowanyRekordPaliwa KodujRekordPaliwa(const PaliwoUzytkownika& paliwo);

// "#11": how the analyzer numbers slot s.
QString NazwaSlotuPaliwa(int slot);

} // namespace vx::config
