#pragma once
// The rows of the report grid for one serial number, read on demand: the
// row count from one count query, the rows page by page in identifier order
// (keyset: each page starts after the last identifier of the one before),
// and a bounded cache of pages kept in one text buffer each, so a serial of
// a million rows opens at once, reaches its last row in one step and costs
// a few megabytes whatever the user scrolls through.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vx::core {
class Baza;
}

namespace vx::reports {

class StronyRaportow {
public:
    static constexpr int kWierszyNaStrone = 512;
    static constexpr int kStronWPamieci = 16;

    // The identifier and the named columns (indexes of the fixed name table;
    // others are dropped) of the serial's rows. Runs the count query; false,
    // with the reason in Blad(), when it fails. An empty serial matches no
    // row.
    bool Zaladuj(const QList<int>& kolumny, const QString& serial);
    void Wyczysc();

    const QList<int>& Kolumny() const { return m_kolumny; }
    int Liczba() const { return m_liczba; }
    int LiczbaKolumn() const { return static_cast<int>(m_kolumny.size()) + 1; }

    // The cell as the grid shows it (NULL as ""); column 0 is the
    // identifier. Reads the row's page when it is not held; an empty text
    // when the page cannot be read (the reason in Blad()).
    QString Tekst(int wiersz, int kolumna);

    const QString& Blad() const { return m_blad; }
    int StronWPamieci() const { return static_cast<int>(m_strony.size()); }
    // Pages read from the database since the last Zaladuj (tests, benchmark).
    int OdczytanychStron() const { return m_odczytow; }

    // "SELECT ID_MMC_REP, ... FROM MMCReports WHERE SerialNo = ? ORDER BY
    // ID_MMC_REP" for these column indexes: the grid's query as logged.
    static QString TekstZapytania(const QList<int>& kolumny);

private:
    struct Strona {
        int numer = -1;
        std::uint64_t uzyta = 0; // for dropping the least recently used page
        int wierszy = 0;
        QString teksty;                 // every cell of the page, one after another
        std::vector<std::uint32_t> od;  // start of each cell; one more entry at the end
    };

    Strona* CzytajStrone(int numer);
    // The identifier after which page `numer` begins (nullopt: no such row or
    // the query failed).
    std::optional<double> Granica(core::Baza& baza, int numer);

    QList<int> m_kolumny;
    QString m_serial;
    QString m_sqlStrony;
    QString m_sqlKluczaRosnaco;
    QString m_sqlKluczaMalejaco;
    int m_liczba = 0;
    // m_granice[p]: the last identifier of page p - 1, once known.
    std::vector<std::optional<double>> m_granice;
    std::vector<Strona> m_strony;
    std::uint64_t m_licznik = 0;
    int m_ostatnia = -1; // index in m_strony of the page used last
    int m_odczytow = 0;
    QString m_blad;
};

} // namespace vx::reports
