/*
 * Converts an EEPROM image between its bytes in memory, its four-byte cells and its file. Cell n
 * occupies bytes 4n to 4n + 3, lowest byte first. A file is read into a result whose error must be
 * checked before its image is used, and is written by way of a temporary file.
 */
#include "mainwindow/memorytools/eeimage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vx::mainwindow {

BajtyKomorki KomorkaObrazu(const ObrazEE& obraz, int komorka)
{
    // Cell 3 starts at byte 12. The index is not checked, and the cast would turn a negative cell
    // into a huge one.
    const std::size_t p = 4 * static_cast<std::size_t>(komorka);
    return {obraz[p], obraz[p + 1], obraz[p + 2], obraz[p + 3]};
}

void UstawKomorkeObrazu(ObrazEE& obraz, int komorka, const BajtyKomorki& bajty)
{
    const std::size_t p = 4 * static_cast<std::size_t>(komorka);
    for (std::size_t i = 0; i < 4; ++i)
        obraz[p + i] = bajty[i];
}

WartosciKomorki Wartosci(const BajtyKomorki& b)
{
    WartosciKomorki w;
    w.b = b;
    w.slowo21 = b[1] * 256 + b[0];
    w.slowo43 = b[3] * 256 + b[2];
    // Widened before shifting, since b3 << 24 could overflow an int.
    w.bezZnaku = quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    // Computed in 64 bits so it can go negative: bytes 0, 0, 0x80, 0 give 0, and four zeros give
    // -8388608.
    w.zeZnakiem = qint64(w.bezZnaku) - 8388608;
    return w;
}

QByteArray ZakodujPlikObrazuEE(const ObrazEE& obraz)
{
    QByteArray dane(reinterpret_cast<const char*>(obraz.data()), kRozmiarObrazuEE);
    dane.append(2, '\0');
    return dane;
}

OdczytPlikuObrazu CzytajPlikObrazuEE(const QString& sciezka)
{
    OdczytPlikuObrazu wynik;
    QFile plik(sciezka);
    if (sciezka.isEmpty() || QFileInfo(sciezka).isDir() || !plik.open(QIODevice::ReadOnly)) {
        wynik.blad = BladPlikuObrazu::NieMoznaOtworzyc;
        return wynik;
    }
    // Only the image is read, whatever follows it.
    QByteArray dane;
    while (dane.size() < kRozmiarObrazuEE) {
        // A read may return less than asked, so it repeats until the image is full or nothing more
        // comes.
        const QByteArray kawalek = plik.read(kRozmiarObrazuEE - dane.size());
        if (kawalek.isEmpty())
            break;
        dane += kawalek;
    }
    // Tested before the length, or a failed read would be reported as a short file.
    if (plik.error() != QFileDevice::NoError) {
        wynik.blad = BladPlikuObrazu::BladOdczytu;
        return wynik;
    }
    if (dane.size() < kRozmiarObrazuEE) {
        wynik.blad = BladPlikuObrazu::ZaKrotki;
        wynik.dlugosc = dane.size();
        return wynik;
    }
    for (int i = 0; i < kRozmiarObrazuEE; ++i)
        wynik.obraz[static_cast<std::size_t>(i)] = static_cast<quint8>(dane.at(i));
    return wynik;
}

bool ZapiszPlikObrazuEE(const QString& sciezka, const ObrazEE& obraz, QString* blad)
{
    QSaveFile plik(sciezka);
    const QByteArray dane = ZakodujPlikObrazuEE(obraz);
    const bool udany = !sciezka.isEmpty() && plik.open(QIODevice::WriteOnly) && plik.write(dane) == dane.size()
                       && plik.commit();
    if (!udany) {
        // Without a commit the temporary file is dropped and the old file stays.
        if (blad)
            *blad = plik.errorString();
    }
    return udany;
}

} // namespace vx::mainwindow
