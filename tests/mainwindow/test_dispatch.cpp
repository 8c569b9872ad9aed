// Decisions of the main window's commands, by type code, address and input.

#include "mainwindow/dispatch.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace vx::mainwindow;
using vx::core::Ikona;
using Rodzaj = DecyzjaKalibracji::Rodzaj;

namespace {

// Checks the main window's decision functions by their return values alone, with no window shown
// and no analyzer connected. An address, a type table, a module name or typed text goes in, and a
// result comes back that names a window to open, a refusal to show, or neither. Calibration is
// covered in two stages: the type code at the address picks an opener, then the identified name
// together with that code picks the window. The helper starts from a default-made link state, not
// the global one, so a test sees only type 0 at address 0 and its own module at the given address.
TabelaModulow TabelaZTypem(int adres, int typ)
{
    TabelaModulow t = vx::link::StanLacza{}.gModuly;
    t[0] = {0, 255};
    t[static_cast<std::size_t>(adres)] = {static_cast<quint8>(typ), 5};
    return t;
}

// The codes sit on both sides of each limit: 31 still gives IR and 32 already gives SensElch, 143
// gives SensAna and 144 gives nothing. A range shifted by one code fails here.
TEST(Kalibracja, OtwieraczWedlugKoduTypu)
{
    const std::pair<int, Otwieracz> przypadki[] = {
        {16, Otwieracz::IR},         {17, Otwieracz::IR},        {22, Otwieracz::IR},
        {23, Otwieracz::IR},         {31, Otwieracz::IR},        {32, Otwieracz::SensElch},
        {47, Otwieracz::SensElch},   {48, Otwieracz::SensTemp},  {63, Otwieracz::SensTemp},
        {64, Otwieracz::Brak},       {70, Otwieracz::Brak},      {95, Otwieracz::Brak},
        {96, Otwieracz::AnaOut},     {111, Otwieracz::AnaOut},   {112, Otwieracz::SensMulti},
        {127, Otwieracz::SensMulti}, {128, Otwieracz::SensAna},  {143, Otwieracz::SensAna},
        {144, Otwieracz::Brak},      {5, Otwieracz::Brak},       {255, Otwieracz::Brak},
    };
    for (const auto& [typ, otwieracz] : przypadki) {
        const DecyzjaKalibracji d = RozstrzygnijKalibracje(true, 4, TabelaZTypem(4, typ));
        EXPECT_EQ(d.otwieracz, otwieracz) << typ;
        // A code without an opener means do nothing, and the two checks below make sure it does so
        // without a refusal and without moving the selection.
        EXPECT_EQ(d.rodzaj, otwieracz == Otwieracz::Brak ? Rodzaj::Nic : Rodzaj::Otworz) << typ;
        EXPECT_FALSE(d.odmowa) << typ;
        EXPECT_FALSE(d.zaznaczSlot0) << typ;
    }
}

TEST(Kalibracja, AdresCPUBrakWyboruIPozaTrybemSerwisowym)
{
    // Type 23 at address 4 would open the IR calibration in service mode, so the NastawyCPU
    // answers below come from the address or the mode and not from an unknown type.
    const TabelaModulow t = TabelaZTypem(4, 23);
    DecyzjaKalibracji d = RozstrzygnijKalibracje(true, 0, t);
    EXPECT_EQ(d.rodzaj, Rodzaj::NastawyCPU);

    d = RozstrzygnijKalibracje(true, 255, t);
    EXPECT_EQ(d.rodzaj, Rodzaj::Odmowa);
    // Stops the test here if there is no refusal, because the next line dereferences the optional.
    ASSERT_TRUE(d.odmowa);
    EXPECT_EQ(*d.odmowa, (Odmowa{QStringLiteral("TxtMsg_107"), Ikona::Krytyczna, QStringLiteral("TxtMsg_113"), {}, false}));

    // Outside service mode the command always opens the CPU settings, from slot 0.
    for (int adres : {4, 255, 16}) {
        // Address 4 holds a calibratable module and 255 is refused in service mode, yet both give
        // the same answer here: the mode is decided before the address and the type.
        d = RozstrzygnijKalibracje(false, adres, t);
        EXPECT_EQ(d.rodzaj, Rodzaj::NastawyCPU) << adres;
        EXPECT_TRUE(d.zaznaczSlot0) << adres;
    }
}

TEST(Kalibracja, OknoPoIdentyfikacji)
{
    // This box has a fixed title in the fourth field and an empty title key in the third; the
    // other refusals in this test have neither.
    const Odmowa attention{QStringLiteral("TxtMsg_147"), Ikona::Wykrzyknik, {}, QStringLiteral("Attention..."), false};
    struct Przypadek {
        Otwieracz otwieracz;
        int adres;
        const char* nazwa;
        int typWTabeli;
        const char* okno;
        std::optional<Odmowa> odmowa;
    };
    // An empty window with an empty refusal means that nothing happens. The address matters only
    // when the name does not fit the opener: SensElch under the IR opener is refused with
    // TxtMsg_114 at 16 but passed over silently at 4. The attention box for types 21 and 22
    // appears at both addresses.
    const Przypadek przypadki[] = {
        {Otwieracz::IR, 4, "SensIR II-P", 23, "frmSensIR2ch_vexlor", {}},
        {Otwieracz::IR, 4, "SensIR II-P", 24, "frmSensIR2ch_vexlor", {}},
        // The window follows the scanned type, not the identified one.
        {Otwieracz::IR, 4, "SensIR", 23, "frmSensIR2ch_vexlor", {}},
        {Otwieracz::IR, 4, "SensIR", 17, "frmSensIR2ch", {}},
        {Otwieracz::IR, 16, "SensIR 2C", 20, "frmSensIR2ch", {}},
        {Otwieracz::IR, 4, "sensir", 25, "frmSensIR2ch", {}}, // letter case ignored for IR
        {Otwieracz::IR, 4, "SensIR II-P(!)", 21, "", attention},
        {Otwieracz::IR, 16, "SensIR", 22, "", attention},
        {Otwieracz::IR, 16, "SensElch", 17, "",
         Odmowa{QStringLiteral("TxtMsg_114"), Ikona::Krytyczna, {}, {}, false}},
        {Otwieracz::IR, 4, "SensElch", 17, "", {}}, // behind the CPU: silently nothing
        {Otwieracz::IR, 4, "---", 17, "", {}},      // identification got no answer
        {Otwieracz::SensElch, 4, "SensElch", 32, "frmSensElch", {}},
        {Otwieracz::SensElch, 4, "senselch", 32, "", {}}, // other boards compare exactly
        {Otwieracz::SensElch, 16, "SensMulti", 32, "",
         Odmowa{QStringLiteral("TxtMsg_124"), Ikona::Krytyczna, {}, {}, false}},
        {Otwieracz::SensTemp, 16, "SensTemp", 48, "frmSensTemp", {}},
        {Otwieracz::SensTemp, 16, "SensAna", 48, "",
         Odmowa{QStringLiteral("TxtMsg_122"), Ikona::Krytyczna, {}, {}, false}},
        {Otwieracz::AnaOut, 5, "AnaOut", 96, "frmAnaOutUser", {}},
        {Otwieracz::SensMulti, 6, "SensMulti", 112, "frmSensMulti", {}},
        {Otwieracz::SensAna, 7, "SensAna", 128, "frmSensAna", {}},
        {Otwieracz::SensAna, 16, "SensIR", 128, "",
         Odmowa{QStringLiteral("TxtMsg_124"), Ikona::Krytyczna, {}, {}, false}},
    };
    for (const auto& p : przypadki) {
        const WynikOtwieracza w =
            RozstrzygnijPoIdentyfikacji(p.otwieracz, p.adres, QString::fromLatin1(p.nazwa), p.typWTabeli);
        // Window and refusal are both compared for every row, so a refusal that also names a
        // window fails, and so does a window that comes with a refusal.
        EXPECT_EQ(w.okno, QString::fromLatin1(p.okno)) << p.nazwa << " " << p.typWTabeli;
        EXPECT_EQ(w.odmowa, p.odmowa) << p.nazwa << " " << p.typWTabeli;
    }
}

TEST(Kalibracja, KomunikatStrazyWedlugOtwieracza)
{
    EXPECT_EQ(WierszDlaOtwieracza(Otwieracz::SensTemp)->kluczStrazy, QStringLiteral("TxtMsg_121"));
    for (Otwieracz o : {Otwieracz::IR, Otwieracz::SensElch, Otwieracz::AnaOut, Otwieracz::SensMulti, Otwieracz::SensAna})
        EXPECT_EQ(WierszDlaOtwieracza(o)->kluczStrazy, QStringLiteral("TxtMsg_111"));
    // The no-opener value has no row, so a caller must test the pointer before reading a message
    // key from it.
    EXPECT_EQ(WierszDlaOtwieracza(Otwieracz::Brak), nullptr);
}

TEST(Straz, OknaZListyBlokuja)
{
    struct Przypadek {
        QSet<QString> zaladowane;
        bool blokuje;
    };
    // One listed window is enough to block: frmSensAna alone lets the command through, but
    // together with frmAnaOutUser it does not.
    const Przypadek przypadki[] = {
        {{}, false},
        {{QStringLiteral("frmSensMulti")}, true},
        {{QStringLiteral("frmNastawyCPU")}, true},
        {{QStringLiteral("frmSensIRAll")}, true},
        {{QStringLiteral("frmSensIR2ch_vexlor")}, true},
        {{QStringLiteral("frmSensAna")}, false}, // not in the list
        {{QStringLiteral("frmResults"), QStringLiteral("frmFlashEE")}, false},
        {{QStringLiteral("frmAnaOutUser"), QStringLiteral("frmSensAna")}, true},
    };
    for (const auto& p : przypadki) {
        // The guard learns what is loaded only through this function, so a set of names can take
        // the place of real windows.
        const auto odmowa = Straz([&](const QString& n) { return p.zaladowane.contains(n); });
        ASSERT_EQ(odmowa.has_value(), p.blokuje) << p.zaladowane.values().join(QLatin1Char(',')).toStdString();
        if (odmowa) {
            EXPECT_EQ(odmowa->kluczTekstu, QStringLiteral("TxtMsg_111"));
            EXPECT_EQ(odmowa->ikona, Ikona::Wykrzyknik);
            EXPECT_TRUE(odmowa->beep);
            EXPECT_TRUE(odmowa->kluczTytulu.isEmpty() && odmowa->tytulStaly.isEmpty());
        }
    }
    // The optional second argument replaces the default text TxtMsg_111, which is how one opener
    // can have its own message.
    const auto temp = Straz([](const QString& n) { return n == QLatin1String("frmSensElch"); },
                            QStringLiteral("TxtMsg_121"));
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->kluczTekstu, QStringLiteral("TxtMsg_121"));
}

TEST(Polecenia, NastawyCPUWynikiIObrazEE)
{
    // Only the CPU's address passes. No selection (255) and a selected module (4) are both
    // refused, but with different texts.
    EXPECT_FALSE(OdmowaNastawCPU(0));
    EXPECT_EQ(OdmowaNastawCPU(255)->kluczTekstu, QStringLiteral("TxtMsg_107"));
    EXPECT_EQ(OdmowaNastawCPU(4)->kluczTekstu, QStringLiteral("TxtMsg_112"));

    struct Przypadek {
        bool serwis;
        int adres;
        const char* odmowa;
        bool slot0;
        const char* okno;
        bool modalne;
    };
    // The mode picks the window: frmSensIRAll without blocking in service mode, frmResults as a
    // modal window outside it. Slot 0 has to be ticked only when a module was selected, as at 4
    // and 15; at 0 it already is.
    const Przypadek przypadki[] = {
        {true, 255, "TxtMsg_107", false, "", false},  {false, 16, "TxtMsg_117", false, "", false},
        {true, 0, nullptr, false, "frmSensIRAll", false}, {true, 4, nullptr, true, "frmSensIRAll", false},
        {false, 0, nullptr, false, "frmResults", true},  {false, 15, nullptr, true, "frmResults", true},
    };
    for (const auto& p : przypadki) {
        const DecyzjaWynikow d = RozstrzygnijWyniki(p.serwis, p.adres);
        if (p.odmowa) {
            ASSERT_TRUE(d.odmowa) << p.adres;
            EXPECT_EQ(d.odmowa->kluczTekstu, QString::fromLatin1(p.odmowa));
            EXPECT_EQ(d.odmowa->kluczTytulu, QStringLiteral("TxtMsg_116"));
            EXPECT_TRUE(d.okno.isEmpty());
            // A refused row has no window to compare, so the checks below are for accepted rows
            // only.
            continue;
        }
        EXPECT_FALSE(d.odmowa);
        EXPECT_EQ(d.zaznaczSlot0, p.slot0) << p.adres;
        EXPECT_EQ(d.okno, QString::fromLatin1(p.okno));
        EXPECT_EQ(d.modalne, p.modalne);
    }

    EXPECT_EQ(*OdmowaObrazuEE(0),
              (Odmowa{QStringLiteral("TxtMsg_119"), Ikona::Krytyczna, QStringLiteral("TxtMsg_120"), {}, false}));
    EXPECT_EQ(*OdmowaObrazuEE(255),
              (Odmowa{QStringLiteral("TxtMsg_107"), Ikona::Krytyczna, QStringLiteral("TxtMsg_120"), {}, false}));
    // Modules on either side of address 15 pass; only the CPU and an empty selection are refused.
    EXPECT_FALSE(OdmowaObrazuEE(3));
    EXPECT_FALSE(OdmowaObrazuEE(16));
}

TEST(RozkazDebug, LiczbaNaBajtyIOdmowy)
{
    struct Przypadek {
        int adres;
        const char* tekst;
        const char* odmowa; // nullptr: sent
        const char* tytul;
        bool fokus;
        std::array<quint8, 4> bajty;
    };
    // The number is sent lowest byte first: 305419896 is 0x12345678 and becomes 78 56 34 12. The
    // largest value accepted is 2147483647, and one more is refused. Empty text has its own
    // message, TxtMsg_108, while unreadable, negative and too large input share TxtMsg_110. Focus
    // goes back to the text box only when the text is at fault, not when the address is.
    const Przypadek przypadki[] = {
        {4, "305419896", nullptr, nullptr, false, {0x78, 0x56, 0x34, 0x12}},
        {16, "2147483647", nullptr, nullptr, false, {0xFF, 0xFF, 0xFF, 0x7F}},
        {4, "0", nullptr, nullptr, false, {0, 0, 0, 0}},
        {4, "2.5", nullptr, nullptr, false, {2, 0, 0, 0}}, // halves to the even neighbour
        {4, "3.5", nullptr, nullptr, false, {4, 0, 0, 0}},
        {4, " 7 ", nullptr, nullptr, false, {7, 0, 0, 0}},
        {0, "1", "TxtMsg_105", "TxtMsg_106", false, {}},
        {255, "1", "TxtMsg_107", "TxtMsg_106", false, {}},
        {4, "", "TxtMsg_108", "TxtMsg_109", true, {}},
        {4, "abc", "TxtMsg_110", "TxtMsg_109", true, {}},
        {4, "-1", "TxtMsg_110", "TxtMsg_109", true, {}},
        {4, "2147483648", "TxtMsg_110", "TxtMsg_109", true, {}},
        {4, "1e300", "TxtMsg_110", "TxtMsg_109", true, {}},
    };
    for (const auto& p : przypadki) {
        const RozkazDebug r = PrzygotujRozkazDebug(p.adres, QString::fromLatin1(p.tekst));
        if (!p.odmowa) {
            EXPECT_FALSE(r.odmowa) << p.tekst;
            EXPECT_EQ(r.bajty, p.bajty) << p.tekst;
            continue;
        }
        ASSERT_TRUE(r.odmowa) << p.tekst;
        EXPECT_EQ(r.odmowa->kluczTekstu, QString::fromLatin1(p.odmowa)) << p.tekst;
        EXPECT_EQ(r.odmowa->kluczTytulu, QString::fromLatin1(p.tytul)) << p.tekst;
        EXPECT_EQ(r.odmowa->ikona, Ikona::Krytyczna);
        EXPECT_EQ(r.fokusText2, p.fokus) << p.tekst;
    }
}

TEST(RozkazDebug, OdpowiedzBezZnaku)
{
    EXPECT_EQ(WartoscOdpowiedziDebug({255, 255, 255, 255, 255, 255, 255, 255}), 4294967295u);
    // The first byte of the reply is not part of the number: 9 is skipped and the next four bytes,
    // lowest first, give 0x12345678.
    EXPECT_EQ(WartoscOdpowiedziDebug({9, 0x78, 0x56, 0x34, 0x12, 0, 0, 0}), 305419896u);
    // 0x80 in the highest byte gives 2147483648, plus 1 from the lowest. A signed 32-bit result
    // would come out negative.
    EXPECT_EQ(WartoscOdpowiedziDebug({0, 1, 0, 0, 0x80, 0, 0, 0}), 2147483649u);
    // A reply of all 255 is the module's value; no reply shows none.
    EXPECT_EQ(TekstOdpowiedziDebug(true, {9, 255, 255, 255, 255, 0, 0, 0}), QStringLiteral("4294967295"));
    // The bytes are all 255 here too, so only the flag can tell a missing reply from a real value.
    EXPECT_EQ(TekstOdpowiedziDebug(false, {255, 255, 255, 255, 255, 255, 255, 255}), QStringLiteral("---"));
}

} // namespace
