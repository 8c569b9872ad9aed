/*
 * Checks that text gathered in blocks reaches a QIODevice complete and in order, and that a table
 * of ready-made value texts matches the general number formatter. Zapisz feeds the block writer
 * both ways, through Dopisz and straight through its cursor, and returns the text the device
 * should hold. The writer works with a thread, so a test looks at the device only after Zakoncz or
 * Porzuc. PelneUrzadzenie supplies the failing device.
 */
#include "reports/blockwriter.h"
#include "reports/reportcsv.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstring>
#include <string>

using vx::reports::TekstyWartosci;
using vx::reports::ZapisBlokami;

namespace {

// A device that takes `pojemnosc` bytes and then fails every write.
class PelneUrzadzenie : public QIODevice {
public:
    explicit PelneUrzadzenie(qint64 pojemnosc) : m_pojemnosc(pojemnosc) { open(QIODevice::WriteOnly); }
    QByteArray dane;

protected:
    // Never used for reading, but QIODevice leaves this method pure virtual.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* d, qint64 n) override
    {
        // A write that does not fit is refused whole: with 96 of 100 bytes taken, 16 more would
        // make 112, so none are stored.
        if (dane.size() + n > m_pojemnosc)
            return -1;
        dane.append(d, n);
        return n;
    }

private:
    qint64 m_pojemnosc;
};

// Lines "0;" .. "n-1;" written through the cursor, a text now and then.
std::string Zapisz(ZapisBlokami& zapis, int n, bool* udane)
{
    std::string oczekiwane;
    *udane = true;
    for (int i = 0; i < n && *udane; ++i) {
        const std::string linia = std::to_string(i) + ';';
        if (i % 10 == 0) {
            *udane = zapis.Dopisz("#naglowek#");
            // Added even when Dopisz failed, so the result is comparable only while *udane is
            // true.
            oczekiwane += "#naglowek#";
        }
        // Room for the whole line is asked for before the cursor is taken, so memcpy stays within
        // one block. The longest line, "4999;", needs 5 bytes and fits even a block of 8.
        if (!*udane || !(*udane = zapis.Miejsce(linia.size())))
            break;
        char* p = zapis.Kursor();
        std::memcpy(p, linia.data(), linia.size());
        // Przesun takes the new end position, not a byte count.
        zapis.Przesun(p + linia.size());
        oczekiwane += linia;
    }
    return oczekiwane;
}

TEST(ZapisBlokami, WritesEveryBlockInOrderWhateverTheBlockSize)
{
    // The 10-byte heading is longer than the block of 8, so Dopisz must carry it across blocks.
    for (size_t rozmiar : {size_t{8}, size_t{13}, size_t{64}, ZapisBlokami::kRozmiarBloku}) {
        SCOPED_TRACE(rozmiar);
        QBuffer bufor;
        bufor.open(QIODevice::WriteOnly);
        bool udane = false;
        std::string oczekiwane;
        {
            ZapisBlokami zapis(bufor, rozmiar);
            oczekiwane = Zapisz(zapis, 5000, &udane);
            ASSERT_TRUE(udane);
            ASSERT_TRUE(zapis.Zakoncz());
        }
        EXPECT_EQ(bufor.data().toStdString(), oczekiwane);
    }
}

TEST(ZapisBlokami, AFailedWriteIsReportedAndNothingFollowsIt)
{
    PelneUrzadzenie urzadzenie(100);
    ZapisBlokami zapis(urzadzenie, 16);
    bool udane = true;
    Zapisz(zapis, 5000, &udane);
    EXPECT_FALSE(udane); // the loop learnt of it before its end
    EXPECT_FALSE(zapis.Zakoncz());
    EXPECT_LE(urzadzenie.dane.size(), 100);
}

TEST(ZapisBlokami, AbandonedOutputStopsTheThreadAndDropsTheRest)
{
    // Declared before the writers, so it is destroyed after them and outlives their use of it.
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    {
        ZapisBlokami zapis(bufor, 16);
        bool udane = false;
        const std::string wszystko = Zapisz(zapis, 500, &udane);
        zapis.Porzuc();
        EXPECT_LT(bufor.data().size(), static_cast<qsizetype>(wszystko.size())); // the block being filled is dropped
        EXPECT_TRUE(wszystko.starts_with(bufor.data().toStdString()));
    }
    // Left without either: the destructor stops it.
    ZapisBlokami zapis(bufor, 16);
    ASSERT_TRUE(zapis.Dopisz("abc"));
}

// The table gives the very text the general number format gives, for every
// stored value, divisor and separator.
TEST(TekstyWartosci, EveryStoredValueAsTheNumberFormatWritesIt)
{
    for (char sep : {'.', ','}) {
        for (int dzielnik : {1, 10, 100, 1000}) {
            const TekstyWartosci teksty(dzielnik, sep);
            for (int surowa = 0; surowa < (1 << 16); ++surowa) {
                // Raw 0 means no value. Other raws are offset by 32768: 32773 with divisor 10
                // gives 0.5.
                std::string oczekiwany = "---";
                if (surowa != 0) {
                    oczekiwany.clear();
                    vx::reports::DopiszLiczbe(oczekiwany, static_cast<double>(surowa - 32768) / dzielnik, sep);
                }
                const auto s = static_cast<quint16>(surowa);
                ASSERT_EQ(teksty.Tekst(s), oczekiwany) << "raw " << surowa << " / " << dzielnik << " " << sep;
                char komorka[16];
                // Wpisz returns the position after the last character, so the length comes from
                // the difference and no terminator is needed.
                ASSERT_EQ(teksty.Wpisz(komorka, s) - komorka, static_cast<std::ptrdiff_t>(oczekiwany.size()));
                ASSERT_EQ(std::string_view(komorka, oczekiwany.size()), oczekiwany);
            }
        }
    }
    EXPECT_FALSE(TekstyWartosci::ObslugujeDzielnik(3));
    EXPECT_TRUE(TekstyWartosci::ObslugujeDzielnik(1000));
}

} // namespace
