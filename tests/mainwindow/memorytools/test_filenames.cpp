// File names of the editor and of the backups, the serial numbers they are
// made of, the backup file list and the pairing of files with modules.

#include "fixtures.h"

#include "mainwindow/memorytools/filenames.h"

#include <QTemporaryDir>

using namespace vx::mainwindow;

TEST(NazwyPlikow, PlikEdytoraIPlikKopii)
{
    // Blanks in the description turn into "_", so the finished name holds none.
    EXPECT_EQ(NazwaPlikuObrazuEE(QStringLiteral("/dane"), QStringLiteral("12345"), QStringLiteral("SensIR 2C CO2")),
              QStringLiteral("/dane/FlashEE_12345_SensIR_2C_CO2.bin"));
    // The version text begins with a blank, yet a single "_" stands before "v.3.1". With the empty
    // version below, this pins that the function adds the separator itself and drops the leading
    // blank.
    EXPECT_EQ(NazwaPlikuKopii(QStringLiteral("/dane"), QStringLiteral("00000042"), QStringLiteral("SensIR 2C CO2"),
                              QStringLiteral(" v.3.1")),
              QStringLiteral("/dane/FlashEE_00000042_SensIR_2C_CO2_v.3.1.bin"));
    // No version text: the "_" before it stays.
    EXPECT_EQ(NazwaPlikuKopii(QStringLiteral("/d"), QStringLiteral("00000001"), QStringLiteral("SensTemp"), QString()),
              QStringLiteral("/d/FlashEE_00000001_SensTemp_.bin"));
    // A separator in a description cannot lead the file into another folder.
    EXPECT_EQ(NazwaPlikuObrazuEE(QStringLiteral("/d"), QStringLiteral("1"), QStringLiteral("A/B\\C")),
              QStringLiteral("/d/FlashEE_1_A_B_C.bin"));
}

TEST(NazwyPlikow, NumerSeryjnyAnalizatora)
{
    // The number is read from the left: blanks are skipped even between digits, another character
    // ends it (42ab0000 gives 42), and leading zeros go. With no digit to start from the result is
    // "0", not an empty text, and a ninth digit is not taken.
    const std::pair<QByteArray, const char*> przypadki[] = {
        {"00012345", "12345"}, {"12345678", "12345678"}, {" 12 34\0\0\0", "1234"}, {"00000000", "0"},
        {"A0012345", "0"},     {QByteArray(8, '\0'), "0"}, {"42ab0000", "42"},     {"123456789", "12345678"},
    };
    for (const auto& [znaki, numer] : przypadki)
        EXPECT_EQ(NumerSeryjnyAnalizatora(znaki), QString::fromLatin1(numer)) << znaki.toHex().constData();
}

TEST(NazwyPlikow, NumerSeryjnyModulu)
{
    EXPECT_EQ(TekstNumeruSeryjnegoModulu(42, 0, 0, 0), QStringLiteral("00000042"));
    // The bytes come lowest first: 4E 61 BC 00 is 0x00BC614E, which is 12345678.
    EXPECT_EQ(TekstNumeruSeryjnegoModulu(0x4E, 0x61, 0xBC, 0x00), QStringLiteral("12345678"));
    // Eight digits are a minimum width, not a limit: the largest unsigned value keeps all ten of
    // its digits.
    EXPECT_EQ(TekstNumeruSeryjnegoModulu(255, 255, 255, 255), QStringLiteral("4294967295"));
}

TEST(ParowanieKopii, RegulyDopasowania)
{
    const QString serial = QStringLiteral("00000042");
    const QString opis = QStringLiteral("SensIR 2C CO2");
    struct Przypadek {
        const char* plik;
        bool pasuje;
    };
    // A file fits when its name holds both the serial and the whole description, neither of them
    // at position 0. "SensIR_2C_CO" fails because the description must lie in the name, not the
    // name's part in the description.
    const Przypadek przypadki[] = {
        {"FlashEE_00000042_SensIR_2C_CO2_v.3.1.bin", true},
        {"flashee_00000042_sensir_2c_co2.bin", true},        // description without regard to case
        {"FlashEE_00000042_SensIR 2C CO2.bin", true},        // blanks in the file name count as "_"
        {"00000042_SensIR_2C_CO2.bin", false},               // the serial must stand after the first character
        {"FlashEE_00000043_SensIR_2C_CO2.bin", false},
        {"FlashEE_00000042_SensIR_2C_CO.bin", false},
        {"SensIR_2C_CO2_00000042.bin", false},               // the description at the very start
        {"xSensIR_2C_CO2_00000042.bin", true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PlikPasujeDoModulu(QString::fromLatin1(p.plik), serial, opis), p.pasuje) << p.plik;
    EXPECT_FALSE(PlikPasujeDoModulu(QStringLiteral("FlashEE_x.bin"), QString(), opis));
    // A module whose serial could not be read pairs with nothing.
    EXPECT_FALSE(PlikPasujeDoModulu(QStringLiteral("FlashEE_err_SensIR_2C_CO2.bin"), QStringLiteral("err"), opis));
    // The serial is present and well placed here, so the blank description alone must rule the
    // file out.
    EXPECT_FALSE(PlikPasujeDoModulu(QStringLiteral("FlashEE_00000042.bin"), serial, QStringLiteral("  ")));
}

TEST(ParowanieKopii, OstatniPasujacyPlikWygrywaIKazdySlotOsobno)
{
    // The first two names both fit slot 5, so the order of this list decides between them.
    const QStringList pliki = {
        QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.3.0.bin"),
        QStringLiteral("FlashEE_00000042_SensIR_2C_CO2_v.3.1.bin"),
        QStringLiteral("FlashEE_00000007_SensTemp_v.1.3.bin"),
        QStringLiteral("inny.bin"),
    };
    const QList<ModulKopii> moduly = {
        {5, QStringLiteral("00000042"), QStringLiteral("SensIR 2C CO2")},
        {6, QStringLiteral("00000007"), QStringLiteral("SensTemp")},
        {7, QStringLiteral("00000099"), QStringLiteral("SensElch")},
    };
    const QMap<int, QString> pary = DopasujPlikiKopii(pliki, moduly);
    EXPECT_EQ(pary.value(5), pliki[1]);
    EXPECT_EQ(pary.value(6), pliki[2]);
    // Checked with contains(), since value() would give an empty text for a missing slot as well.
    EXPECT_FALSE(pary.contains(7));
}

TEST(ListaKopii, PlikiBinWKolejnosciNazwBezWielkosciLiter)
{
    QTemporaryDir katalog;
    for (const char* n : {"b.bin", "A.BIN", "c.txt", "a2.bin"})
        ASSERT_TRUE(vx::test::ZapiszPlik(katalog.filePath(QString::fromLatin1(n)), "x"));
    // A folder whose name passes the *.bin filter must still stay off the list.
    ASSERT_TRUE(QDir(katalog.path()).mkdir(QStringLiteral("folder.bin")));
    EXPECT_EQ(ListaPlikowKopii(QStringLiteral("  ") + katalog.path() + QStringLiteral(" ")),
              (QStringList{QStringLiteral("A.BIN"), QStringLiteral("a2.bin"), QStringLiteral("b.bin")}));
    EXPECT_TRUE(ListaPlikowKopii(katalog.filePath(QStringLiteral("brak"))).isEmpty());
    // QDir takes an empty path as the working directory, so without a case of its own this call
    // would list the .bin files found there.
    EXPECT_TRUE(ListaPlikowKopii(QString()).isEmpty());
}
