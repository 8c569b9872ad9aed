// The 40-byte user-fuel record: offsets and scales, halves to even, the
// O2ref fallback, the empty slot, the padded name, and the values that have
// no encoding.

#include "config/fuelrecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace vx::config;

namespace {

// Builds a full record of zero bytes and then sets just the listed {offset, value} pairs, so a
// test names only the bytes it cares about. Where a 20-byte name is put in front, the offsets
// count from the end of the name and the caller trims the result with left(20).
QByteArray Rekord(std::initializer_list<std::pair<int, int>> bajty)
{
    QByteArray r(kDlugoscRekorduPaliwa, '\0');
    for (const auto& [i, b] : bajty)
        r[i] = static_cast<char>(b);
    return r;
}

// A valid fuel whose numbers are whole steps of the record, for example A 0.6821 as 6821 steps of
// 0.0001. That exactness lets the layout test compare the decoded fuel with == and lets the
// rejection test break one field at a time.
PaliwoUzytkownika Wegiel()
{
    PaliwoUzytkownika p;
    p.Name = NazwaPaliwa20(QStringLiteral("Węgiel kamienny"));
    p.CO2max = 18.7;
    p.HV = 25.1;
    p.A = 0.6821;
    p.B = 0.94;
    p.Alpha = 1;
    p.O2ref = 6;
    p.Vss = 7.45;
    p.Vair = 7.72;
    p.Gaseous = 1;
    p.FuelNo = 24;
    p.EtaBonus = 3.5;
    return p;
}

} // namespace

TEST(RekordPaliwa, UkladBajtowISkale)
{
    const KodowanyRekordPaliwa k = KodujRekordPaliwa(Wegiel());
    ASSERT_TRUE(k.ok()) << k.blednePole.toStdString();
    // Words are stored low byte first: A gives 6821 = 0x1AA5, so A5 stands at 24 and 1A at 25; Vss
    // 7.45 gives 745 = 0x02E9. The name fills bytes 0..19 with one byte per character, ę being EA,
    // and the escape ends there because g is no hex digit.
    const QByteArray oczekiwany = QByteArray("W\xEAgiel kamienny     ")
                                  + Rekord({{0, 187},  {2, 251},  {4, 0xA5}, {5, 0x1A}, {6, 94},  {8, 1},
                                            {10, 6},   {12, 0xE9}, {13, 2},  {14, 0x04}, {15, 3}, {16, 1},
                                            {17, 24},  {18, 35}})
                                        .left(20);
    EXPECT_EQ(k.bajty, oczekiwany);
    // Equality includes the name, which holds because Wegiel() already pads it to 20 characters,
    // the form decoding returns.
    EXPECT_EQ(DekodujRekordPaliwa(k.bajty), Wegiel());
}

TEST(RekordPaliwa, PolowkiDoParzystej)
{
    struct Przypadek {
        const char* pole;
        std::function<void(PaliwoUzytkownika&)> ustaw;
        int offset;
        int slowo;
    };
    // Each value lies on or near a half step. CO2max 12.25 is 122.5 steps and goes down to 122,
    // while 12.75 is 127.5 steps and goes up to 128. HV 6553.5 gives 65535, the largest word, and
    // EtaBonus 25.5 gives 255, the largest byte.
    const Przypadek przypadki[] = {
        {"CO2max 12.25", [](PaliwoUzytkownika& p) { p.CO2max = 12.25; }, 20, 122},
        {"CO2max 12.75", [](PaliwoUzytkownika& p) { p.CO2max = 12.75; }, 20, 128},
        {"Alpha 122.5", [](PaliwoUzytkownika& p) { p.Alpha = 122.5; }, 28, 122},
        {"Alpha 123.5", [](PaliwoUzytkownika& p) { p.Alpha = 123.5; }, 28, 124},
        {"O2ref 0.5", [](PaliwoUzytkownika& p) { p.O2ref = 0.5; }, 30, 0},
        {"HV 6553.5", [](PaliwoUzytkownika& p) { p.HV = 6553.5; }, 22, 65535},
        {"Vss 0.125", [](PaliwoUzytkownika& p) { p.Vss = 0.125; }, 32, 12},
        {"B -0.004", [](PaliwoUzytkownika& p) { p.B = -0.004; }, 26, 0}, // rounds to 0: stored
        {"EtaBonus 12.25", [](PaliwoUzytkownika& p) { p.EtaBonus = 12.25; }, 38, 122},
        {"EtaBonus 12.75", [](PaliwoUzytkownika& p) { p.EtaBonus = 12.75; }, 38, 128},
        {"EtaBonus 25.5", [](PaliwoUzytkownika& p) { p.EtaBonus = 25.5; }, 38, 255},
    };
    for (const Przypadek& p : przypadki) {
        PaliwoUzytkownika paliwo;
        p.ustaw(paliwo);
        const KodowanyRekordPaliwa k = KodujRekordPaliwa(paliwo);
        ASSERT_TRUE(k.ok()) << p.pole;
        // EtaBonus at offset 38 is a single byte and the other offsets tested here start two-byte
        // words. Reading two bytes at 38 would pull byte 39 into the value.
        const int szerokosc = p.offset == 38 ? 1 : 2;
        // Puts the word together from its high byte down. The cast to quint8 matters: 128 is
        // stored as byte 80, which a signed char would turn into a negative number.
        int slowo = 0;
        for (int i = szerokosc - 1; i >= 0; --i)
            slowo = slowo * 256 + static_cast<quint8>(k.bajty.at(p.offset + i));
        EXPECT_EQ(slowo, p.slowo) << p.pole;
    }
}

TEST(RekordPaliwa, O2refPowyzej6553CzytaSieJako2)
{
    // The limit lies between 6553 and 6554: the first is kept, the second reads as 2. Zero is an
    // ordinary value and does not fall back.
    const std::pair<int, double> przypadki[] = {{6553, 6553}, {6554, 2}, {0xFFFF, 2}, {0, 0}, {21, 21}};
    for (const auto& [slowo, o2ref] : przypadki) {
        const PaliwoUzytkownika p = DekodujRekordPaliwa(Rekord({{30, slowo & 0xFF}, {31, slowo >> 8}}));
        EXPECT_DOUBLE_EQ(p.O2ref, o2ref) << slowo;
        // Written back it stores what it reads.
        const KodowanyRekordPaliwa k = KodujRekordPaliwa(p);
        ASSERT_TRUE(k.ok());
        // After the fallback the original word is gone: 0xFFFF reads as 2 and is written back as
        // 2, so one read and write changes those two bytes.
        EXPECT_EQ(static_cast<quint8>(k.bajty.at(30)) + 256 * static_cast<quint8>(k.bajty.at(31)), int(o2ref));
    }
}

TEST(RekordPaliwa, PustySlotNazwaUzupelnionaIBajt39)
{
    // An empty slot still decodes every field as stored; byte 39 is ignored.
    const QByteArray r = QByteArray("Biogas              ")
                         + Rekord({{0, 0x36}, {1, 1}, {16, 0}, {17, 255}, {18, 7}, {19, 0xEE}}).left(20);
    // CO2max comes from 0x36 + 256 * 1 = 310 steps of 0.1, hence 31.0, and the 7 at byte 38 gives
    // 0.7. Number 255 marks the slot empty without blanking its other fields.
    const PaliwoUzytkownika p = DekodujRekordPaliwa(r);
    EXPECT_EQ(p.FuelNo, kPustySlotPaliwa);
    EXPECT_DOUBLE_EQ(p.CO2max, 31.0);
    EXPECT_DOUBLE_EQ(p.EtaBonus, 0.7);
    EXPECT_EQ(p.Gaseous, 0);
    // The name keeps its trailing blanks.
    EXPECT_EQ(p.Name, QStringLiteral("Biogas              "));
    EXPECT_EQ(p.Name.size(), 20);
    // Only byte 39 differs from the first decode (01 in place of EE), so equal results show that
    // it reaches no field.
    EXPECT_EQ(DekodujRekordPaliwa(r.left(39) + '\x01'), p);

    // A short name goes out blank-padded; byte 39 is written 0.
    PaliwoUzytkownika krotka = p;
    // The name is assigned without NazwaPaliwa20, so the padding seen below has to come from the
    // encoder.
    krotka.Name = QStringLiteral("Coal");
    const KodowanyRekordPaliwa k = KodujRekordPaliwa(krotka);
    ASSERT_TRUE(k.ok());
    EXPECT_EQ(k.bajty.left(20), QByteArray("Coal                "));
    EXPECT_EQ(k.bajty.at(39), '\0');
    EXPECT_EQ(DekodujRekordPaliwa(k.bajty).Name, QStringLiteral("Coal                "));
    EXPECT_EQ(NazwaPaliwa20(QStringLiteral("A name longer than twenty")), QStringLiteral("A name longer than t"));
}

TEST(RekordPaliwa, CzteryRekordyTamIZPowrotem)
{
    // Any 160 bytes read and written back unchanged: the same bytes, except
    // byte 39 of each record (0) and an O2ref word above 6553 (2).
    QByteArray obszar;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The top byte
    // is taken because the low bits of such a generator repeat after short periods.
    quint32 x = 12345;
    for (int i = 0; i < kDlugoscObszaruPaliw; ++i) {
        x = x * 1103515245u + 12345u;
        obszar.append(static_cast<char>(x >> 24));
    }
    obszar[40 + 31] = char(0xFF); // slot 1: O2ref 0xFFxx, above 6553
    obszar[80 + 31] = char(0x19); // slot 2: O2ref 0x1900, kept
    obszar[80 + 30] = char(0x00);
    obszar[120 + 36] = char(200);  // a Gaseous byte beyond 0/1 still fits its byte
    QByteArray oczekiwany = obszar;
    // The expected area is worked out from the bytes themselves and not only for slot 1, since the
    // generated O2ref word of another slot may also exceed the limit.
    for (int s = 0; s < kLiczbaPaliw; ++s) {
        oczekiwany[s * 40 + 39] = '\0';
        const int o2 = static_cast<quint8>(obszar.at(s * 40 + 30)) + 256 * static_cast<quint8>(obszar.at(s * 40 + 31));
        if (o2 > kMaksSlowoO2ref) {
            oczekiwany[s * 40 + 30] = char(2);
            oczekiwany[s * 40 + 31] = char(0);
        }
    }
    QByteArray zapisany;
    for (int s = 0; s < kLiczbaPaliw; ++s) {
        const KodowanyRekordPaliwa k = KodujRekordPaliwa(DekodujRekordPaliwa(obszar.mid(40 * s, 40)));
        ASSERT_TRUE(k.ok()) << s << " " << k.blednePole.toStdString();
        zapisany += k.bajty;
    }
    // Compared as spaced hex text so that a failure shows which bytes differ.
    EXPECT_EQ(zapisany.toHex(' '), oczekiwany.toHex(' '));
}

TEST(RekordPaliwa, WartoscBezKodowaniaOdrzuca)
{
    // NaN compares false with every number, so a check written only as "below 0 or above the
    // maximum" would let it through. The Vair case covers this.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Przypadek {
        std::function<void(PaliwoUzytkownika&)> ustaw;
        const char* pole;
    };
    // Most upper cases sit just past the end: HV 6553.6 is 65536 steps, B 655.36 is 65536 and
    // EtaBonus 25.6 is 256. An unencodable character is quoted after the field name, whereas a
    // name that is too long is reported by the field alone.
    const Przypadek przypadki[] = {
        {[](PaliwoUzytkownika& p) { p.CO2max = -1; }, "CO2max"},
        {[](PaliwoUzytkownika& p) { p.HV = 6553.6; }, "HV"},
        {[](PaliwoUzytkownika& p) { p.A = 7; }, "A"},
        {[](PaliwoUzytkownika& p) { p.B = 655.36; }, "B"},
        {[](PaliwoUzytkownika& p) { p.Alpha = 65536; }, "Alpha"},
        {[](PaliwoUzytkownika& p) { p.O2ref = -2; }, "O2ref"},
        {[](PaliwoUzytkownika& p) { p.Vss = 1e9; }, "Vss"},
        {[nan](PaliwoUzytkownika& p) { p.Vair = nan; }, "Vair"},
        {[](PaliwoUzytkownika& p) { p.Gaseous = 256; }, "Gaseous"},
        {[](PaliwoUzytkownika& p) { p.Gaseous = -1; }, "Gaseous"},
        {[](PaliwoUzytkownika& p) { p.EtaBonus = 25.6; }, "EtaBonus"},
        {[](PaliwoUzytkownika& p) { p.EtaBonus = -0.1; }, "EtaBonus"},
        {[](PaliwoUzytkownika& p) { p.Name = QStringLiteral("Torf \u0434"); }, "Name (\"\u0434\")"},
        {[](PaliwoUzytkownika& p) { p.Name = QStringLiteral("Twenty-one characters"); }, "Name"},
    };
    for (const Przypadek& p : przypadki) {
        PaliwoUzytkownika paliwo = Wegiel();
        p.ustaw(paliwo);
        const KodowanyRekordPaliwa k = KodujRekordPaliwa(paliwo);
        EXPECT_FALSE(k.ok()) << p.pole;
        EXPECT_EQ(k.blednePole, QString::fromUtf8(p.pole));
        // A refused fuel yields no bytes at all, so a partly filled record can't be taken for a
        // usable one.
        EXPECT_TRUE(k.bajty.isEmpty()) << p.pole;
    }
    // Slot indexes start at 0 but are shown from #10, so index 3 is #13.
    EXPECT_EQ(NazwaSlotuPaliwa(0), QStringLiteral("#10"));
    EXPECT_EQ(NazwaSlotuPaliwa(3), QStringLiteral("#13"));
}
