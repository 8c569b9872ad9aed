#pragma once
// State of the report-table window kept for the whole run (its column names
// and the lists read from MMCReports), so it survives closing and reopening
// the window as the window's variables do.

#include <QString>
#include <QStringList>

#include <array>

namespace vx::reports {

constexpr int kLiczbaNazwKolumn = 81;
constexpr int kLiczbaSzerokosci = 71;
constexpr int kDomyslnaSzerokosc = 1400; // twips

// Lists read from MMCReports by CzytajListyZBazy.
struct ListyRaportow {
    // Set by the structure check when it starts an upgrade; the next list
    // reading clears it and reads nothing.
    bool mStrukturaZmieniona = false;
    // Highest stored ID_MMC_REP + 1 (at least 1); 0 for an empty table. The
    // import adds 1 before each row.
    double mNastepnyId = 0;
    QStringList mZaimportowanePliki; // distinct NazwaPliku, sorted
    QStringList mSeriale;            // distinct SerialNo, sorted; NULL as ""
    int mLiczbaSeriali = 0;
};

struct StanRaportow {
    // Column names of the report window: MMCReports' 71 columns in 0..70,
    // "" in 71..80 (UstawNazwyKolumn).
    std::array<QString, kLiczbaNazwKolumn> gNazwyKolumn;
    ListyRaportow listy;
    // Columns the report grid shows (0..70 used); read from the settings
    // when the window loads, changed by the column chooser.
    std::array<bool, kLiczbaNazwKolumn> gWidoczneKolumny{};
    // Width in twips of each of the 71 columns as last shown.
    std::array<int, kLiczbaSzerokosci> mSzerokosci = [] {
        std::array<int, kLiczbaSzerokosci> s{};
        s.fill(kDomyslnaSzerokosc);
        return s;
    }();
};

inline StanRaportow stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::reports
