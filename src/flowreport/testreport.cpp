/*
 * Writes report files of synthetic records. ZapiszRaportTestowy builds each record with
 * ZbudujRekordTestowy, which packs the header fields, time stamp, serial and value slots into raw
 * bytes, and saves them in blocks. Slot values come from the kSloty table, varied by
 * LosowaWartosc. One Losowanie is passed through all the calls, so the order of records and slots
 * decides which draw a value gets.
 */
#include "flowreport/testreport.h"

#include "core/bytes.h"
#include "core/state.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace vx::flowreport {

namespace {

using reports::RekordRaportu;
namespace pole = reports::pole;

// The stored integer is the nominal value times skala, so 3.5 at scale 100 is kept as 350 before
// the offset. Slots with generowany false are not written and use up no draw.
struct SlotTestowy {
    double nominalna;
    double skala;
    bool generowany;
};

// Nominal values and scales of the 64 value slots.
constexpr std::array<SlotTestowy, reports::kLiczbaSlotow> kSloty = [] {
    std::array<SlotTestowy, reports::kLiczbaSlotow> s{};
    // Both ends of the range are included.
    auto ustaw = [&s](int od, int doSlotu, double nominalna, double skala) {
        for (int j = od; j <= doSlotu; ++j)
            s[static_cast<size_t>(j)] = {nominalna, skala, true};
    };
    ustaw(0, 0, 3.5, 100);
    ustaw(1, 1, 12, 100);
    ustaw(2, 2, 0.5, 100);
    ustaw(3, 3, 120, 1);
    ustaw(4, 4, 78, 1);
    ustaw(5, 5, 23, 1);
    ustaw(6, 6, 101, 1);
    ustaw(7, 7, 56, 1);
    ustaw(8, 8, 12, 1);
    ustaw(10, 14, 0, 1);
    ustaw(15, 20, 0.5, 1);
    ustaw(22, 24, 0.5, 1);
    ustaw(25, 32, 0, 1);
    ustaw(34, 38, 0, 1);
    ustaw(39, 39, 0, 100);
    ustaw(40, 40, 992, 10);
    ustaw(41, 41, 21.4, 10);
    ustaw(42, 42, 184, 10);
    ustaw(43, 48, 18, 10);
    ustaw(49, 49, 18.157, 10);
    ustaw(50, 50, 0.1, 10);
    ustaw(51, 52, 81.843, 10);
    ustaw(53, 53, 1.28, 100);
    ustaw(54, 54, 1.2, 10);
    ustaw(55, 55, -1, 10);
    ustaw(56, 63, -1, 1);
    return s; // slots 9, 21 and 33 stay not generated
}();

// Low byte first: 300 is stored as 0x2C, 0x01. Bits above the lowest 16 are dropped.
void Zapisz16(RekordRaportu& r, int offset, qint64 v)
{
    r.bajty[static_cast<size_t>(offset)] = static_cast<quint8>(v & 0xFF);
    r.bajty[static_cast<size_t>(offset) + 1] = static_cast<quint8>((v >> 8) & 0xFF);
}

// Packs two decimal digits into one byte, so 59 becomes 0x59. The double remainder brings negative
// numbers into 0..99 as well: -1 gives 99.
quint8 Bcd(int v)
{
    v = ((v % 100) + 100) % 100;
    return static_cast<quint8>(((v / 10) << 4) | (v % 10));
}

// The caller may pass a null blad when it does not want the text.
void UstawBlad(QString* blad, const QString& sciezka, const QString& powod)
{
    if (blad)
        *blad = core::Tekst("TxtRepFile_003") + QStringLiteral(": ") + sciezka + QLatin1Char('\n') + powod;
}

} // namespace

qint32 LosowaWartosc(double nominalna, double skala, Losowanie& los)
{
    // A nominal value of -1 marks a slot stored as plain 0, without the offset and without taking
    // a draw.
    if (nominalna == -1)
        return 0;
    // A draw of 0.5 keeps the nominal value; draws from 0 to 1 give factors 0.7 to 1.3. Nominal
    // 3.5 at scale 100 thus gives 245 to 455, plus the offset.
    const double czynnik = (los.Nastepna() - 0.5) * 0.6 + 1.0;
    return static_cast<qint32>(core::ZaokraglijDoParzystej(nominalna * czynnik * skala)) + core::kOffset16;
}

RekordRaportu ZbudujRekordTestowy(const QString& serial, int nrProtokolu, qint64 nrRekordu, int interwal,
                                  int dzien, int miesiac, int rok, int godzina, int minuta, int sekunda,
                                  Losowanie& los)
{
    RekordRaportu r;
    Zapisz16(r, pole::NrProtokolu, nrProtokolu);
    r.bajty[pole::TypProtokolu] = 0;
    Zapisz16(r, pole::NrRekordu, nrRekordu);
    // Third byte of the record number: 70000 (0x011170) is stored as 0x70, 0x11, 0x01.
    r.bajty[pole::NrRekordu + 2] = static_cast<quint8>((nrRekordu >> 16) & 0xFF);
    Zapisz16(r, pole::NrKlienta, 102);
    Zapisz16(r, pole::CzasUsredniania, 8);
    Zapisz16(r, pole::CzasPomZapis, interwal);
    Zapisz16(r, pole::TlenOdniesienia, 3);

    // Day and month overflow carry over as a calendar does.
    const QDate poczatek = QDate(rok, 1, 1).addMonths(miesiac - 1).addDays(dzien - 1);
    // The record number times the interval is added to the start time, so record 1 already lies
    // one interval after it.
    const qint64 sekundy = qint64{godzina} * 3600 + qint64{minuta} * 60 + sekunda + nrRekordu * interwal;
    // Rounds down for negative times too: -1 s gives day -1 and second 86399, where plain division
    // would give day 0 and a negative time of day.
    const qint64 dni = sekundy >= 0 ? sekundy / 86400 : -((-sekundy + 86399) / 86400);
    const qint64 wDobie = sekundy - dni * 86400;
    const QDate data = poczatek.addDays(dni);
    const int t = pole::ZnacznikCzasu;
    r.bajty[t + 0] = Bcd(static_cast<int>(wDobie % 60));
    r.bajty[t + 1] = Bcd(static_cast<int>(wDobie / 60 % 60));
    r.bajty[t + 2] = Bcd(static_cast<int>(wDobie / 3600));
    r.bajty[t + 3] = Bcd(data.day());
    r.bajty[t + 4] = Bcd(data.month());
    // Only two digits are kept, counted from 2000: 2024 becomes 0x24.
    r.bajty[t + 5] = Bcd(data.year() - 2000);

    // A longer serial is cut to the field, a shorter one is filled up with blanks.
    const QByteArray znaki = serial.toLatin1().left(reports::kDlugoscSerialu);
    for (int i = 0; i < reports::kDlugoscSerialu; ++i)
        r.bajty[static_cast<size_t>(pole::SerialNo + i)] = i < znaki.size() ? static_cast<quint8>(znaki[i]) : ' ';

    for (int j = 0; j < reports::kLiczbaSlotow; ++j) {
        const SlotTestowy& s = kSloty[static_cast<size_t>(j)];
        // The clamp pins values outside 16 bits to the nearest limit; Zapisz16 would otherwise
        // wrap them around.
        if (s.generowany)
            Zapisz16(r, pole::WartosciRaportu + 2 * j, std::clamp<qint32>(LosowaWartosc(s.nominalna, s.skala, los), 0, 0xFFFF));
    }
    return r;
}

bool ZapiszRaportTestowy(const QString& sciezka, const ParametryRaportuTestowego& p, Losowanie& los, QString* blad)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // run leaves an existing report as it was.
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly)) {
        UstawBlad(blad, sciezka, plik.errorString());
        return false;
    }
    constexpr qint64 kBlok = 1024;
    std::vector<RekordRaportu> bufor;
    bufor.reserve(kBlok);
    for (qint64 n = 1; n <= p.liczbaRekordow; ++n) {
        bufor.push_back(ZbudujRekordTestowy(p.serial, p.nrProtokolu, n, p.interwal, p.dataStartu.day(),
                                            p.dataStartu.month(), p.dataStartu.year(), p.godzina, p.minuta,
                                            p.sekunda, los));
        // Writes out a full block or the final partial one. With no records the loop is not
        // entered and an empty file is committed.
        if (static_cast<qint64>(bufor.size()) == kBlok || n == p.liczbaRekordow) {
            const qint64 bajtow = static_cast<qint64>(bufor.size()) * reports::kRozmiarRekordu;
            // The vector is written as raw memory, so RekordRaportu must be exactly
            // kRozmiarRekordu bytes with no padding.
            if (plik.write(reinterpret_cast<const char*>(bufor.data()), bajtow) != bajtow) {
                UstawBlad(blad, sciezka, plik.errorString());
                plik.cancelWriting();
                return false;
            }
            bufor.clear();
        }
    }
    if (!plik.commit()) {
        UstawBlad(blad, sciezka, plik.errorString());
        return false;
    }
    return true;
}

// Uses the default parameters and a new Losowanie for each call. A report of the same name in the
// folder is replaced.
bool GenerujLosowyRaport(const QString& katalog, QString* blad)
{
    Losowanie los;
    return ZapiszRaportTestowy(QDir(katalog).filePath(kNazwaRaportuTestowego), ParametryRaportuTestowego{}, los,
                               blad);
}

} // namespace vx::flowreport
