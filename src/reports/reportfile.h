#pragma once
// Report files *.rp: 256-byte records back to back, no header. Read as a
// stream through one buffer, because a memory card holds months of records.

#include "reports/reportrecord.h"

#include <QFile>
#include <QString>

#include <vector>

namespace vx::reports {

// Record count of a file of the given length: length / 256 rounded to the
// nearest whole number, halves to even (384 -> 2, 640 -> 2, 1000 -> 4).
qint64 LiczbaRekordow(qint64 dlugoscBajtow);

class PlikRaportu {
public:
    // Records read per block.
    static constexpr int kRekordowWBloku = 1024;

    PlikRaportu() = default;
    PlikRaportu(const PlikRaportu&) = delete;
    PlikRaportu& operator=(const PlikRaportu&) = delete;

    // Opens the file and takes its record count from its length. False, with
    // the reason in Blad(), when it cannot be opened.
    bool Otworz(const QString& sciezka);
    void Zamknij();

    qint64 Liczba() const { return m_liczba; }      // record count N
    qint64 Dlugosc() const { return m_dlugosc; }    // file length at opening
    const QString& Sciezka() const { return m_sciezka; }

    // The next record (1, 2, ... N), valid until the next call; nullptr at
    // the end or on a read failure (then Blad() is not empty). A last record
    // counted by the rounding but partly beyond the end of the file reads
    // its missing bytes as 0.
    const RekordRaportu* Nastepny();
    // Number of the record Nastepny() returned last (0 before the first).
    qint64 NumerBiezacego() const { return m_numer; }

    // Record k (1 to N) by random access; the stream position is kept.
    bool CzytajRekord(qint64 k, RekordRaportu& rekord);

    const QString& Blad() const { return m_blad; }

private:
    bool CzytajDokladnie(char* cel, qint64 ile);
    bool WczytajBlok();
    void UstawBlad(const QString& tekst);

    QFile m_plik;
    QString m_sciezka;
    QString m_blad;
    qint64 m_dlugosc = 0;
    qint64 m_liczba = 0;
    qint64 m_numer = 0;        // records handed out so far
    qint64 m_pozycja = 0;      // file offset of the next block
    std::vector<RekordRaportu> m_bufor;
    int m_wBuforze = 0;
    int m_indeks = 0;
};

} // namespace vx::reports
