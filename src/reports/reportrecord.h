#pragma once
// The analyzer's 256-byte report record and its field decoders. Numbers are
// little-endian; the time stamp is six BCD bytes; the value block holds 64
// offset-binary slots (raw 0 = no value).

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

namespace vx::reports {

constexpr int kRozmiarRekordu = 256;
constexpr int kLiczbaSlotow = 64;

// Byte offsets of the record's fields.
namespace pole {
constexpr int NrProtokolu = 0;
constexpr int TypProtokolu = 2;
constexpr int NrRekordu = 3;
constexpr int NrKlienta = 6;
constexpr int CzasUsredniania = 8;
constexpr int CzasPomZapis = 10;
constexpr int TlenOdniesienia = 12;
constexpr int CiagKominowy = 14;
constexpr int Sadza = 16;
constexpr int ZnacznikCzasu = 18; // second, minute, hour, day, month, year - 2000
constexpr int TekstRekordu = 24;
constexpr int SerialNo = 64;
constexpr int BlokV1 = 72;
constexpr int FlagaJednostki = 72;    // layout 2
constexpr int MiejscaDziesietne = 73; // layout 2
constexpr int TekstDodatkowy = 88;    // layout 2
constexpr int WartosciRaportu = 128;
} // namespace pole

constexpr int kDlugoscTekstuRekordu = 40;
constexpr int kDlugoscSerialu = 8;
constexpr int kLiczbaMiejscDziesietnych = 15;

// Field decoders over raw bytes.
int Obl2bt(const quint8* p); // u16
int Obl3bt(const quint8* p); // u24

// Time-stamp BCD byte, tolerant: a byte with both nibbles 0..9 reads as its
// two digits; otherwise the decimal digits at the start of its hexadecimal
// text (0xA5 -> 0, 0x1A -> 1). Never fails.
int OdczytBCD(quint8 b);
// Strict: nullopt when a nibble is above 9.
std::optional<int> OdczytBCDScisly(quint8 b);

// The 64 value slots of a record, read in place.
class WartosciRaportu {
public:
    explicit WartosciRaportu(const quint8* blok) : m_blok(blok) {}
    // The stored u16; 0 for a slot outside 0..63.
    int Surowa(int slot) const;
    // Signed value (raw - 32768), nullopt when absent.
    std::optional<int> Wartosc(int slot) const;

private:
    const quint8* m_blok;
};

// One record as stored. Trivially copyable and exactly 256 bytes, so a
// buffer of records can be read straight from the file.
struct RekordRaportu {
    std::array<quint8, kRozmiarRekordu> bajty{};

    int NrProtokolu() const { return Obl2bt(&bajty[pole::NrProtokolu]); }
    int TypProtokolu() const { return bajty[pole::TypProtokolu]; }
    int NrRekordu() const { return Obl3bt(&bajty[pole::NrRekordu]); }
    int NrKlienta() const { return Obl2bt(&bajty[pole::NrKlienta]); }
    int CzasUsredniania() const { return Obl2bt(&bajty[pole::CzasUsredniania]); }
    int CzasPomZapis() const { return Obl2bt(&bajty[pole::CzasPomZapis]); }
    int TlenOdniesienia() const { return Obl2bt(&bajty[pole::TlenOdniesienia]); }
    int CiagKominowy() const { return Obl2bt(&bajty[pole::CiagKominowy]); }
    int Sadza() const { return Obl2bt(&bajty[pole::Sadza]); }
    std::span<const quint8, 6> ZnacznikCzasu() const
    {
        return std::span<const quint8, 6>(&bajty[pole::ZnacznikCzasu], 6);
    }
    std::span<const quint8, kDlugoscTekstuRekordu> TekstRekordu() const
    {
        return std::span<const quint8, kDlugoscTekstuRekordu>(&bajty[pole::TekstRekordu], kDlugoscTekstuRekordu);
    }
    std::span<const quint8, kDlugoscSerialu> SerialNo() const
    {
        return std::span<const quint8, kDlugoscSerialu>(&bajty[pole::SerialNo], kDlugoscSerialu);
    }
    WartosciRaportu Wartosci() const { return WartosciRaportu(&bajty[pole::WartosciRaportu]); }

    // Bits 4 to 6 of TypProtokolu.
    int WersjaFormatu() const { return (TypProtokolu() / 16) % 8; }
};

// The same bytes read in the second layout, where the block at 72 carries
// the unit flag and the decimal places of value slots 0 to 14.
struct RekordRaportuV2 : RekordRaportu {
    RekordRaportuV2() = default;
    explicit RekordRaportuV2(const RekordRaportu& r) : RekordRaportu(r) {}

    int FlagaJednostki() const { return bajty[pole::FlagaJednostki]; }
    std::span<const quint8, kLiczbaMiejscDziesietnych> MiejscaDziesietne() const
    {
        return std::span<const quint8, kLiczbaMiejscDziesietnych>(&bajty[pole::MiejscaDziesietne],
                                                                  kLiczbaMiejscDziesietnych);
    }
};

static_assert(sizeof(RekordRaportu) == kRozmiarRekordu);
static_assert(sizeof(RekordRaportuV2) == kRozmiarRekordu);

// Date and time of the time stamp. The report table reads tolerantly and
// writes no leading zeros; the converter reads strictly; the emission import
// reads tolerantly and wants the date as a number.
QString DekodujDate(const RekordRaportu& r);            // "2008-5-3"
QString DekodujDateKonwertera(const RekordRaportu& r);  // "2008-5-3", "2000-01-01" when unreadable
int DataJakoLiczba(const RekordRaportu& r);             // 20080503
QString DekodujCzas(const RekordRaportu& r);            // "7:5:9"
std::optional<QString> DekodujCzasKonwertera(const RekordRaportu& r); // "07:05:09", nullopt when unreadable
QString DekodujCzasEmisji(const RekordRaportu& r);      // "7:05:09"

// Serial number as the report table shows it: the decimal text of each of
// the eight bytes, joined (bytes 3,4,4,1,2,5,0,1 give "34412501").
QString DekodujSerial(const RekordRaportu& r);

} // namespace vx::reports
