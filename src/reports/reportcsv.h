#pragma once
// The report converter: one report file into one CSV file. Its 75-column
// table (names, units, divisors, group boxes), the units worked out from the
// report's version, unit flag and decimals, and the writer itself. No
// widgets: the window hands in the column choice, the options and the
// dialogs it owns.

#include "reports/reportdecode.h"
#include "reports/reportfile.h"
#include "reports/reportrecord.h"

#include <QString>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::reports {

constexpr int kLiczbaKolumnCSV = 75;
constexpr int kPierwszaKolumnaWartosci = 13; // value slot 0
constexpr int kPierwszaWzgledna = 40;        // COrel
constexpr int kOstatniaWzgledna = 51;        // TOX2rel
constexpr int kLiczbaGestosci = 12;

// Group box switching a column: none, Check1, Check2, Check3 or Check6.
enum class GrupaKolumny { Brak, Check1, Check2, Check3, Check6 };

struct KolumnaCSV {
    QString nazwa;     // header text (language texts looked up when built)
    QString jednostka; // initial unit
    double dzielnik = 1;
    GrupaKolumny grupa = GrupaKolumny::Brak;
};

// The 75 columns; names from language keys are looked up at each call.
std::array<KolumnaCSV, kLiczbaKolumnCSV> TabelaKolumnCSV();
// Columns 13 + k of the group box, ordered.
bool NalezyDoGrupy(int kolumna, GrupaKolumny grupa);

// Densities of CO, NO, NO2, NOx, SO2, H2S, H2, NH3, Cl2, HCl, TOX1, TOX2:
// ppm times density gives mg/m3.
const std::array<double, kLiczbaGestosci>& GestosciGazow();

// Bits `przesuniecie` .. + `ile` - 1 of the value.
quint8 WyciagnijBity(int wartosc, int przesuniecie, int ile);

// A number as the CSV writes it: general format, at most 15 significant
// digits, no trailing zeros, the given decimal separator (the regional one
// by default).
QString TekstLiczbyCSV(double wartosc);
QString TekstLiczbyCSV(double wartosc, QChar separator);
// The same appended to a UTF-8 buffer.
void DopiszLiczbe(std::string& cel, double wartosc, char separator);

// The CSV text of every stored value slot (raw 0 "---", else raw - 32768
// divided by 1, 10, 100 or 1000, as DopiszLiczbe writes it), made once so a
// conversion copies texts instead of formatting numbers. Each text is at most
// 7 characters ("-32.767") and sits in an 8-byte cell copied whole.
class TekstyWartosci {
public:
    TekstyWartosci(int dzielnik, char separator);
    static bool ObslugujeDzielnik(int dzielnik);
    std::string_view Tekst(quint16 surowa) const { return {m_komorki[surowa].data(), m_dlugosci[surowa]}; }
    // Writes the text at `p`, which has 8 bytes of room; returns its end.
    char* Wpisz(char* p, quint16 surowa) const
    {
        std::memcpy(p, m_komorki[surowa].data(), kKomorka);
        return p + m_dlugosci[surowa];
    }

private:
    static constexpr size_t kKomorka = 8;
    std::vector<std::array<char, kKomorka>> m_komorki;
    std::vector<quint8> m_dlugosci;
};

// Choices of one conversion, taken from the window at each Convert.
struct OpcjeKonwersji {
    std::array<bool, kLiczbaKolumnCSV> wybrane{}; // Check5(i) ticked; 11 and 12 are never written
    bool pominPuste = true;                       // Check4: leave out columns empty in record 1
    bool kolumnyPrzeliczone = true;               // Check7: a converted-unit column after each relative one
};

// What the window supplies: the save dialog, progress and a refresh after
// the units changed. All optional.
struct UslugiKonwersji {
    // The save dialog (filter "(*.csv)", the data folder); empty text = cancelled.
    std::function<QString()> dialogZapisu;
    // Record r of n written; false cancels the conversion.
    std::function<bool(qint64 r, qint64 n)> postep;
    // Units, Frame3 or the option changed (refresh the column captions).
    std::function<void()> poJednostkach;
};

enum class WynikKonwersji {
    Zapisano,
    BladSciezki,    // not a ".rp" path or no such file
    BladOdczytu,    // the report file cannot be read
    BrakRekordow,   // no record 1 for the units
    BladRekordu1,   // record 1 cannot be decoded
    Porzucono,      // the user kept the old file and closed the dialog without a name
    Przerwano,      // cancelled during writing
    BladZapisu,     // the output cannot be written, or a record failed
};

class KonwerterCSV {
public:
    KonwerterCSV();

    // The converter state of the window.
    std::array<QString, kLiczbaKolumnCSV> NazwyKolumnCSV;
    std::array<QString, kLiczbaKolumnCSV> JednostkiKolumnCSV;
    std::array<bool, kLiczbaKolumnCSV> WybraneKolumny{};
    WierszKonwersji Wiersz; // the record decoded last
    std::array<quint8, kLiczbaMiejscDziesietnych> DziesietneGazow{};
    int WersjaRaportu = 0;
    int BiezacaFlagaJednostki = 0;
    bool Frame3Widoczna = true;
    bool OpcjaMgM3 = false; // Option1(1) selected by the unit determination
    QString SciezkaRaportu;
    QString SciezkaWyjscia; // the CSV written last

    // Names and initial units of the table (language texts looked up now).
    void UstawPoczatkoweKolumny();
    // Captions of Check5(i): name, one blank, unit.
    QString OpisPola(int kolumna) const;

    // Decodes record `r` into the row, then the units from it (false when
    // its time cannot be read; then nothing changes).
    bool UstalJednostki(const RekordRaportuV2& r);
    // Units from the row decoded last: version, unit flag, Frame3, option.
    void UstalJednostkiZWiersza();
    // The column's value of the row divided by its divisor; nullopt for "---".
    std::optional<double> DzielnikKolumny(int kolumna) const;
    int Dzielnik(int kolumna) const;

    // The whole conversion of the file at `SciezkaRaportu`: path check,
    // record 1 for the units, the empty-column check, the output path with
    // its question, then the file written aside and put in place when
    // complete. Every outcome but success by the user's own cancel shows its
    // message here.
    WynikKonwersji Konwertuj(const OpcjeKonwersji& opcje, const UslugiKonwersji& uslugi = {});

    // Output path of a report path: its last three characters replaced by ".csv".
    static QString SciezkaCSV(const QString& sciezkaRaportu);

private:
    WynikKonwersji ZapiszCSV(PlikRaportu& plik, std::array<bool, kLiczbaKolumnCSV> wybrane, bool przeliczone,
                             bool pominPuste, const UslugiKonwersji& uslugi);

    std::array<KolumnaCSV, kLiczbaKolumnCSV> m_tabela;
};

} // namespace vx::reports
