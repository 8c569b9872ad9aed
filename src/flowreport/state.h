#pragma once
// State of the emission report kept for the whole run: the emission window's
// column names and lists (they survive closing and reopening the window, as
// the window's variables do) and the import's answers for the file being
// imported.

#include <QString>
#include <QStringList>

#include <array>

namespace vx::flowreport {

constexpr int kLiczbaNazwKolumnEmisji = 81;
constexpr int kLiczbaSrednich = 14;

// Lists read from the Emission table by CzytajListyZBazy.
struct ListyEmisji {
    // Set by the structure check when it starts an upgrade; the next list
    // reading clears it and reads nothing.
    bool mStrukturaZmieniona = false;
    // Highest stored ID_EM_MMC + 1 (at least 1); 0 for an empty table. The
    // day write adds 1 before each row.
    double mNastepnyIdEmisji = 0;
    QStringList mZaimportowanePliki; // distinct NazwaPliku, sorted
    QStringList mSeriale;            // distinct SerialNo as whole numbers, ascending
    int mLiczbaSeriali = 0;
    QString mNajwczesniejszaData;    // smallest Data, YYYYMMDD
    // Averages of CO2_extra ... TOX2_extra over the table (no value: 0).
    std::array<float, kLiczbaSrednich> mSrednieGazow{};
};

// The emission report window's variables kept between its openings.
struct StanRaportu {
    // The gases shown, CO2 ... TOX2 (entry 14 unused); set by the series
    // chooser, CO2 chosen by the refresh when none is.
    std::array<bool, kLiczbaSrednich + 1> gWidoczneGazy{};
    QString mPoczatekOkresu;  // first day of the last period queried, YYYYMMDD
    QString mKoniecOkresu;    // its last day (the day report leaves it)
    bool mResetDnia = false;  // the next day report starts at the serial's earliest day
    std::array<double, kLiczbaSrednich> mSumyGazow{}; // period totals of the last report drawn
};

struct StanEmisji {
    // Column names of the emission window: the Emission table's 35 columns
    // in 0..34 (UstawNazwyKolumnEmisji), "" after them.
    std::array<QString, kLiczbaNazwKolumnEmisji> gNazwyKolumn;
    ListyEmisji listy;
    StanRaportu raport;

    // The question's answers for the file being imported.
    float gBiezacyPrzekroj = 0; // m2, above 0 once settled
    QString gPodanySerial;      // typed for a file without serial, else empty
    bool gPrzerwanoImport = false;
};

inline StanEmisji stan;

// Back to the start values (tests call this between cases).
void Resetuj();

} // namespace vx::flowreport
