// Cell-name files: the parse rules and the file chosen by module type.

#include "fixtures.h"

#include "mainwindow/memorytools/cellnames.h"

using namespace vx::mainwindow;

TEST(NazwyKomorek, RegulyLinii)
{
    const QString tekst = QStringLiteral(
        "3;Serial number\r\n"
        "7;Lamp; DAC\n"
        "bez srednika\n"
        "tekst;Cell zero\n"
        "  14 ;  DeltaPPM  \n"
        "1024;Beyond the image\n"
        "-1;Negative\n"
        "15;First\n"
        "15;Second\n"
        "12abc;Digits first\n"
        "1023;Last cell");
    const NazwyKomorek n = ParsujNazwyKomorek(tekst);
    struct Przypadek {
        int komorka;
        const char* nazwa;
    };
    const Przypadek przypadki[] = {
        {3, "Serial number"},
        {7, "Lamp; DAC"},        // the second ";" belongs to the name
        {0, "Cell zero"},        // no number before ";": cell 0
        {14, "DeltaPPM"},        // blanks around number and name
        {15, "Second"},          // a later line replaces an earlier one
        {12, "Digits first"},
        {1023, "Last cell"},
        {1, "--- "},             // no line for it
        {2, "--- "},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(n[std::size_t(p.komorka)], QString::fromUtf8(p.nazwa)) << p.komorka;
    int nazwane = 0;
    for (const QString& s : n)
        nazwane += s != kBrakNazwyKomorki;
    EXPECT_EQ(nazwane, 7); // out-of-range lines and the line without ";" named nothing
}

TEST(NazwyKomorek, PlikWedlugTypuModulu)
{
    const std::pair<int, const char*> przypadki[] = {
        {20, "EENames.txt"},          {21, "EENamesSensIR_vx2.txt"}, {24, "EENamesSensIR_vx2.txt"},
        {25, "EENames.txt"},          {111, "EENames.txt"},          {112, "EENames_multi.txt"},
        {127, "EENames_multi.txt"},   {128, "EENames.txt"},          {255, "EENames.txt"},
    };
    for (const auto& [typ, plik] : przypadki)
        EXPECT_EQ(PlikNazwKomorekDlaTypu(typ), QString::fromLatin1(plik)) << typ;
}

TEST(NazwyKomorek, PlikLatin1IBrakPliku)
{
    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath(QStringLiteral("EENames.txt"));
    // An older file in a single-byte code page: "Ci\xB6nienie" is not UTF-8.
    ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, QByteArray("61;Ci\xB6nienie\r\n3;Numer")));
    const NazwyKomorek n = CzytajNazwyKomorek(sciezka);
    EXPECT_EQ(n[61], QString::fromLatin1("Ci\xB6nienie"));
    EXPECT_EQ(n[3], QStringLiteral("Numer"));

    ASSERT_TRUE(vx::test::ZapiszPlik(sciezka, QByteArray("\xEF\xBB\xBF") + QStringLiteral("4;Lampa żółta").toUtf8()));
    EXPECT_EQ(CzytajNazwyKomorek(sciezka)[4], QStringLiteral("Lampa żółta"));

    const NazwyKomorek brak = CzytajNazwyKomorek(katalog.filePath(QStringLiteral("brak.txt")));
    for (const QString& s : brak)
        ASSERT_EQ(s, kBrakNazwyKomorki);
}
