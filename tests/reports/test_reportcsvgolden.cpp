// The CSV writer's output held against a stored copy: every byte of the
// converted files must stay as it was when the writer is reworked for speed.
// The records cover the versions, unit-flag changes, decimal places, absent
// and extreme values, negative numbers, converted units, unreadable dates and
// both decimal separators. Set VEXLOR_ZAPISZ_WZORZEC=1 to write the stored copy
// anew (only when the output is meant to change).

#include "reports/reportcsv.h"

#include "core/language.h"

#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "rekord_budowniczy.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <random>

using namespace vx::reports;
using vx::test::BudowniczyRekordu;

namespace {

const QString kWzorzec = QStringLiteral(VEXLOR_SOURCE_DIR "/tests/reports/data/reportcsv_golden.csv");

quint8 Bcd(int v) { return static_cast<quint8>((v / 10) << 4 | (v % 10)); }

// Raw bytes of one value slot: absent, an edge of the range or anything.
std::pair<quint8, quint8> SurowaWartosc(std::mt19937& los)
{
    static constexpr quint16 kKrance[] = {1, 0xFFFF, 0x8000, 0x8001, 0x7FFF, 0x7FFE, 0x8000 - 5, 0x8000 + 95};
    const quint32 rodzaj = los() % 10;
    quint16 raw;
    if (rodzaj < 2)
        raw = 0;
    else if (rodzaj < 4)
        raw = kKrance[los() % std::size(kKrance)];
    else if (rodzaj < 6)
        raw = static_cast<quint16>(0x8000 - 2000 + los() % 4000); // small, both signs
    else
        raw = static_cast<quint16>(1 + los() % 0xFFFF);
    return {static_cast<quint8>(raw & 0xFF), static_cast<quint8>(raw >> 8)};
}

// `n` records of format version `wersja`; the unit flag changes at records
// n/3 and 2n/3 (decimal places drawn anew there), the date every few
// records, and some dates are not BCD.
QByteArray Raport(int wersja, int n, quint32 ziarno)
{
    std::mt19937 los(ziarno);
    static constexpr quint8 kMiejsca[] = {0, 1, 2, 3, 255, 7};
    QByteArray dane;
    int flaga = 0;
    std::array<quint8, kLiczbaMiejscDziesietnych> miejsca{};
    for (int r = 1; r <= n; ++r) {
        BudowniczyRekordu b;
        for (int i = 0; i < pole::ZnacznikCzasu; ++i)
            b.bajt(i, static_cast<quint8>(los()));
        b.bajt(pole::TypProtokolu, static_cast<quint8>(wersja << 4 | (los() & 0x8F)));
        const int dzien = 1 + r / 4 % 28;
        // Drawn one by one: the order of a call's arguments is left open, and
        // the stored copy holds the hour drawn first, then the minute, then
        // the second.
        const int godzina = static_cast<int>(los() % 24);
        const int minuta = static_cast<int>(los() % 60);
        const int sekunda = static_cast<int>(los() % 60);
        b.czas(Bcd(sekunda), Bcd(minuta), Bcd(godzina), r % 7 == 3 ? 0x3A : Bcd(dzien),
               r % 11 == 5 ? 0xB1 : Bcd(1 + r % 12), Bcd(r % 100));
        if (r == 1 || r == n / 3 || r == 2 * n / 3) {
            flaga = r == n / 3 ? 1 : 0;
            for (auto& m : miejsca)
                m = kMiejsca[los() % std::size(kMiejsca)];
        }
        b.bajt(pole::FlagaJednostki, static_cast<quint8>(flaga));
        for (int k = 0; k < kLiczbaMiejscDziesietnych; ++k)
            b.bajt(pole::MiejscaDziesietne + k, miejsca[static_cast<size_t>(k)]);
        for (int j = 0; j < kLiczbaSlotow; ++j) {
            const auto [lo, hi] = SurowaWartosc(los);
            b.slot(j, lo, hi);
        }
        dane += b.dane();
    }
    return dane;
}

class WzorzecCSV : public vx::test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        ASSERT_TRUE(vx::core::WczytajJezyk(QStringLiteral("gb")));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        TestRdzenia::TearDown();
    }
    vx::test::RejestratorKomunikatow rejestrator;
};

TEST_F(WzorzecCSV, OutputStaysByteForByteAsStored)
{
    struct Przypadek {
        const char* nazwa;
        int wersja;
        int rekordow;
        bool wszystkie; // every column, or every other one
        bool przeliczone;
        bool pominPuste;
        bool przecinek; // the Polish regional format
    };
    const Przypadek przypadki[] = {
        {"v1-all", 1, 40, true, true, false, false},    {"v2-all-comma", 2, 40, true, true, true, true},
        {"v0-all", 0, 30, true, true, false, false},    {"v2-plain", 2, 30, true, false, false, false},
        {"v1-odd-comma", 1, 30, false, true, true, true}, {"v2-odd", 2, 30, false, true, false, false},
    };
    QByteArray wynik;
    quint32 ziarno = 20080503;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QLocale::setDefault(p.przecinek ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale::c());
        const QString rp = SciezkaDanych(QString::fromLatin1(p.nazwa) + QStringLiteral(".rp"));
        ASSERT_TRUE(vx::test::ZapiszPlik(rp, Raport(p.wersja, p.rekordow, ziarno++)));
        KonwerterCSV konwerter;
        konwerter.SciezkaRaportu = rp;
        OpcjeKonwersji o;
        for (int c = 0; c < kLiczbaKolumnCSV; ++c)
            o.wybrane[static_cast<size_t>(c)] = p.wszystkie || c % 2 == 1;
        o.kolumnyPrzeliczone = p.przeliczone;
        o.pominPuste = p.pominPuste;
        ASSERT_EQ(konwerter.Konwertuj(o), WynikKonwersji::Zapisano);
        QByteArray csv = vx::test::CzytajPlik(konwerter.SciezkaWyjscia);
        // The title line names the path and today's date.
        const qsizetype koniecTytulu = csv.indexOf("\r\n");
        ASSERT_GT(koniecTytulu, 0);
        wynik += "=== " + QByteArray(p.nazwa) + "\r\n" + csv.mid(koniecTytulu + 2);
    }

    if (qEnvironmentVariableIsSet("VEXLOR_ZAPISZ_WZORZEC")) {
        ASSERT_TRUE(vx::test::ZapiszPlik(kWzorzec, wynik));
        GTEST_SKIP() << "stored copy written anew";
    }
    const QByteArray wzorzec = vx::test::CzytajPlik(kWzorzec);
    ASSERT_FALSE(wzorzec.isEmpty());
    if (wynik != wzorzec) {
        qsizetype i = 0;
        while (i < wynik.size() && i < wzorzec.size() && wynik[i] == wzorzec[i])
            ++i;
        FAIL() << "first difference at byte " << i << ": got \"" << wynik.mid(std::max<qsizetype>(0, i - 40), 80).toStdString()
               << "\", stored \"" << wzorzec.mid(std::max<qsizetype>(0, i - 40), 80).toStdString() << "\"";
    }
}

} // namespace
