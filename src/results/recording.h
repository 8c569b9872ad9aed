#pragma once
// Results recording: the ticked rows' values with the time of day appended
// to a CSV file every n-th refresh, in blocks (an empty line, a header, data
// lines), and the window's choices in the section "Results" of the settings
// file.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

namespace vx::results {

inline constexpr int kLiczbaWierszy = 10;
inline constexpr int kBrakWyboru = 255;
inline const QString kTekstPrzerwy = QStringLiteral("Connection break - reconnect");

// Interval of the record step from the interval list's text: 1, 2, 5 or 10;
// anything else (a typed text, no entry) counts as 1.
int Interwal(const QString& tekst);

// The results file's default name for a day: "results_yyyy-MM-dd.csv".
QString DomyslnaNazwaPliku(const QDate& dzien);
// data folder + "/results_<date>.csv" and data folder + "/results/results_<date>.csv".
QString DomyslnaSciezka(const QString& katalogDanych, const QDate& dzien);
QString DomyslnaSciezkaWFolderze(const QString& katalogDanych, const QDate& dzien);

// One record step's content: the ticked rows' entry texts and values.
struct WierszeRekordu {
    QStringList naglowki; // entry texts of the ticked rows
    QStringList wartosci; // the values they show
};

enum class WynikZapisu { Pominiety, Zapisany, Blad };

class ZapisWynikow {
public:
    QString SciezkaPlikuWynikow;
    bool NaglowekZapisany = false;
    int LicznikOdczytow = 0;
    qint32 LiczbaZapisow = 0;
    QString ostatniBlad; // the reason of the last failed write

    // The record step: counts the step; at the n-th one appends (in one write
    // of whole lines, flushed) the block's empty line and header when due,
    // the data line and the optional text line. A record is counted in
    // LiczbaZapisow only when it is written; a failed one leaves the step
    // count at n or above, so the next step tries again.
    WynikZapisu OdczytyNaDysk(int n, const WierszeRekordu& wiersze, bool srednik, const QTime& czas,
                              const QString& tekst = QString());
};

// One CSV line of quoted fields joined by ";" or ",".
QString LiniaCSV(const QStringList& pola, bool srednik);

// The section "Results". Out-of-range stored values read as the defaults.
struct UstawieniaWynikow {
    std::array<int, kLiczbaWierszy> wybory{};        // list positions (cmbResults_k)
    std::array<QString, kLiczbaWierszy> zaznaczenia{}; // record boxes as stored (chkSave_k)
    int odczyty = 0;                                 // ReadOuts: 0..3 for 1, 2, 5, 10
    QString plik;                                    // SaveFile
    bool srednik = true;                             // Separator
    bool zapisujWszystko = false;                    // StoreAll

    static UstawieniaWynikow Czytaj(const QString& plikUstawien, const QString& katalogDanych, const QDate& dzien);
    // Writes every key; false when the file could not be written.
    bool Zapisz(const QString& plikUstawien) const;
};

// A record box's stored value ticks it: a number other than 0, or "True".
bool ZaznaczenieWlaczone(const QString& wartosc);

} // namespace vx::results
