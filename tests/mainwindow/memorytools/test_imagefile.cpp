// The image file: its 4098 bytes, what a reader takes, the refusal of a short
// file, the atomic write; the numbers shown for one cell.

#include "fixtures.h"

#include "mainwindow/memorytools/eeimage.h"

#include <QDir>
#include <QFile>

using namespace vx::mainwindow;
using vx::test::CzytajPlik;
using vx::test::ZapiszPlik;

namespace {

ObrazEE ObrazWzorcowy()
{
    ObrazEE o{};
    // Neighbouring bytes differ by 7 modulo 256, so an image shifted by one byte or with two
    // neighbours swapped does not compare equal.
    for (int i = 0; i < kRozmiarObrazuEE; ++i)
        o[std::size_t(i)] = quint8((i * 7 + 3) & 0xFF);
    return o;
}

// The bytes are copied, so the result may outlive a temporary image passed in.
QByteArray Bajty(const ObrazEE& o) { return QByteArray(reinterpret_cast<const char*>(o.data()), kRozmiarObrazuEE); }

class PlikObrazu : public vx::test::TestRdzenia {};

} // namespace

TEST_F(PlikObrazu, ZapisanyPlikMa4098BajtowIWracaDoTegoSamegoObrazu)
{
    const ObrazEE obraz = ObrazWzorcowy();
    const QString sciezka = SciezkaDanych(QStringLiteral("FlashEE.bin"));
    ASSERT_TRUE(ZapiszPlikObrazuEE(sciezka, obraz));

    // The raw bytes are checked before the reader is used; otherwise the same layout mistake in
    // writer and reader would cancel out.
    const QByteArray plik = CzytajPlik(sciezka);
    ASSERT_EQ(plik.size(), 4098);
    EXPECT_EQ(plik.left(4096), Bajty(obraz));
    EXPECT_EQ(plik.mid(4096), QByteArray(2, '\0'));

    const OdczytPlikuObrazu odczyt = CzytajPlikObrazuEE(sciezka);
    ASSERT_EQ(odczyt.blad, BladPlikuObrazu::Brak);
    EXPECT_EQ(odczyt.obraz, obraz);
    // Cell c byte i at 4c + i.
    EXPECT_EQ(KomorkaObrazu(odczyt.obraz, 5), (BajtyKomorki{obraz[20], obraz[21], obraz[22], obraz[23]}));
}

TEST_F(PlikObrazu, CzytelnikBierzePierwsze4096BajtowAOdrzucaKrotszyPlik)
{
    const QByteArray wzor = Bajty(ObrazWzorcowy());
    struct Przypadek {
        const char* nazwa;
        QByteArray zawartosc;
        BladPlikuObrazu blad;
    };
    // The limit is 4096 bytes, not the 4098 that are written: a file without the two closing bytes
    // is accepted, and one of 4095 is refused.
    const Przypadek przypadki[] = {
        {"dokladnie obraz", wzor, BladPlikuObrazu::Brak},
        {"obraz i stopka", wzor + QByteArray(2, '\0'), BladPlikuObrazu::Brak},
        {"dluzszy", wzor + QByteArray(5000, 'x'), BladPlikuObrazu::Brak},
        {"4000 bajtow", wzor.left(4000), BladPlikuObrazu::ZaKrotki},
        {"4095 bajtow", wzor.left(4095), BladPlikuObrazu::ZaKrotki},
        {"pusty", QByteArray(), BladPlikuObrazu::ZaKrotki},
    };
    for (const auto& p : przypadki) {
        // The case name also serves as the file name, so it must be unique and valid in a path.
        const QString sciezka = SciezkaDanych(QString::fromLatin1(p.nazwa) + QStringLiteral(".bin"));
        ASSERT_TRUE(ZapiszPlik(sciezka, p.zawartosc));
        const OdczytPlikuObrazu odczyt = CzytajPlikObrazuEE(sciezka);
        EXPECT_EQ(odczyt.blad, p.blad) << p.nazwa;
        // The length is checked only for a refused file, where it must be the real size, such as
        // 4000.
        if (p.blad == BladPlikuObrazu::Brak)
            EXPECT_EQ(Bajty(odczyt.obraz), wzor) << p.nazwa;
        else
            EXPECT_EQ(odczyt.dlugosc, p.zawartosc.size()) << p.nazwa;
    }
    EXPECT_EQ(CzytajPlikObrazuEE(SciezkaDanych(QStringLiteral("brak.bin"))).blad, BladPlikuObrazu::NieMoznaOtworzyc);
    // The path of a folder must count as one that cannot be opened, not as a file that is too
    // short.
    EXPECT_EQ(CzytajPlikObrazuEE(m_dane.path()).blad, BladPlikuObrazu::NieMoznaOtworzyc);
}

TEST_F(PlikObrazu, ZapisZastepujeCalyPlikANieudanyZwracaPowod)
{
    // A longer old file is replaced whole, not overwritten from its start.
    const QString sciezka = SciezkaDanych(QStringLiteral("stary.bin"));
    ASSERT_TRUE(ZapiszPlik(sciezka, QByteArray(6000, 'x')));
    ASSERT_TRUE(ZapiszPlikObrazuEE(sciezka, ObrazWzorcowy()));
    // The comparison covers the size too: writing 4098 bytes over the old 6000 in place would
    // leave 1902 bytes of "x" at the end.
    EXPECT_EQ(CzytajPlik(sciezka), ZakodujPlikObrazuEE(ObrazWzorcowy()));

    // A folder that does not exist, and a "folder" that is a file.
    ASSERT_TRUE(ZapiszPlik(SciezkaDanych(QStringLiteral("plik")), "x"));
    for (const QString& zla :
        {SciezkaDanych(QStringLiteral("brak/folder/x.bin")), SciezkaDanych(QStringLiteral("plik/x.bin")), QString()}) {
        // A fresh text for each path, so that a reason left by the previous failure cannot satisfy
        // the check below.
        QString blad;
        EXPECT_FALSE(ZapiszPlikObrazuEE(zla, ObrazWzorcowy(), &blad)) << zla.toStdString();
        EXPECT_FALSE(blad.isEmpty()) << zla.toStdString();
    }
    // The failed write to "plik/x.bin" must not have touched the file standing in the folder's
    // place.
    EXPECT_EQ(CzytajPlik(SciezkaDanych(QStringLiteral("plik"))), QByteArray("x"));
}

TEST(WartosciKomorki, BajtySlowaILiczby32)
{
    struct Przypadek {
        BajtyKomorki b;
        int slowo21;
        int slowo43;
        quint32 bezZnaku;
        // 64 bits are needed: the last row gives 4294967295 - 8388608 = 4286578687, too large for
        // a signed 32-bit number.
        qint64 zeZnakiem;
    };
    // Bytes are taken lowest first: {1, 2, 3, 0} gives 1 + 2 * 256 = 513 for the low word, 3 for
    // the high word and 0x030201 = 197121 for the whole. The signed value is that number less
    // 8388608, here -8191487, and not a two's complement reading, so 0x800000 shows as 0 and an
    // all-zero cell as -8388608.
    const Przypadek przypadki[] = {
        {{1, 2, 3, 0}, 513, 3, 0x030201, 0x030201 - 8388608},
        {{0, 0, 0x80, 0}, 0, 0x80, 8388608, 0},
        {{0, 0, 0, 0}, 0, 0, 0, -8388608},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 65535, 65535, 4294967295u, 4294967295LL - 8388608},
    };
    for (const auto& p : przypadki) {
        const WartosciKomorki w = Wartosci(p.b);
        EXPECT_EQ(w.slowo21, p.slowo21);
        EXPECT_EQ(w.slowo43, p.slowo43);
        EXPECT_EQ(w.bezZnaku, p.bezZnaku);
        EXPECT_EQ(w.zeZnakiem, p.zeZnakiem);
    }
}
