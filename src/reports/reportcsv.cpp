/*
 * Converts a binary measurement report into a CSV file of quoted items, with column names, units
 * and divisors taken from one table. Konwertuj() checks the input, resets the units and lets the
 * first record settle them, then ZapiszCSV() streams the records. A later record with a different
 * unit flag has the units worked out again and new heading lines written. Texts prepared per raw
 * value and a block writer with its own thread keep the record loop fast, and the target file is
 * replaced only by the final commit.
 */
#include "reports/reportcsv.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "reports/blockwriter.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <charconv>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

namespace vx::reports {

namespace {

// Slot of the converted row that holds the unit flag.
constexpr int kKolumnaFlagi = 12;
// Records between two progress calls; the last record is reported as well.
constexpr int kRekordowNaPostep = 4096;
// Codes shown after the description of a failure, as the system's own.
constexpr int kKodBleduRekordu = 13;
constexpr int kKodBleduOdczytu = 57;

const QString kBrak = QStringLiteral("---");

QString Jednostka(const char* u) { return QString::fromUtf8(u); }

} // namespace

// The index is the column number used throughout: in the choice of columns, in the slots of a
// converted row and, from the first value column on, in the raw values of a record. Entries
// therefore cannot be reordered on their own. A stored integer divided by `dzielnik` gives the
// shown value, so 2095 under O2 with 100 reads 20.95.
std::array<KolumnaCSV, kLiczbaKolumnCSV> TabelaKolumnCSV()
{
    using core::Tekst;
    using G = GrupaKolumny;
    std::array<KolumnaCSV, kLiczbaKolumnCSV> t;
    auto ustaw = [&t](int i, const QString& nazwa, const char* jednostka, double dzielnik, G grupa) {
        t[static_cast<size_t>(i)] = {nazwa, Jednostka(jednostka), dzielnik, grupa};
    };
    ustaw(0, Tekst("frmConvertRP_011"), "[-]", 1, G::Brak);
    ustaw(1, Tekst("frmConvertRP_012"), "[-]", 1, G::Brak);
    ustaw(2, Tekst("frmConvertRP_013"), "[-]", 1, G::Brak);
    ustaw(3, Tekst("frmConvertRP_014"), "[-]", 1, G::Brak);
    ustaw(4, Tekst("frmConvertRP_015"), "[-]", 1, G::Brak);
    ustaw(5, Tekst("frmConvertRP_016"), "[-]", 1, G::Brak);
    ustaw(6, Tekst("frmConvertRP_017"), "[-]", 1, G::Brak);
    ustaw(7, Tekst("frmConvertRP_018"), "[-]", 1, G::Brak);
    ustaw(8, Tekst("frmConvertRP_019"), "[-]", 1, G::Brak);
    // Assigned directly because its unit is a translated text as well, while ustaw() takes a fixed
    // UTF-8 string.
    t[9] = {Tekst("frmConvertRP_020"), Tekst("frmConvertRP_030"), 1, G::Brak};
    ustaw(10, Tekst("frmConvertRP_021"), "[hh:mm:ss]", 1, G::Brak);
    ustaw(11, QStringLiteral("I"), "[-]", 1, G::Brak);
    ustaw(12, QStringLiteral("II"), "[-]", 1, G::Brak);
    ustaw(13, QStringLiteral("O2"), "[%]", 100, G::Check1);
    ustaw(14, QStringLiteral("CO2"), "[%]", 100, G::Check1);
    const char* ppm[] = {"CH4", "CO", "NO", "NO2", "NOx", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl", "TOX1", "TOX2"};
    for (int k = 0; k < 13; ++k)
        ustaw(15 + k, QString::fromLatin1(ppm[k]), "[ppm]", 1, G::Check1);
    // CH4 is missing here, so positions are one lower than in the ppm list: CO is column 15 + 1
    // there, 28 + 0 and 40 + 0 here. The densities follow this shorter order.
    const char* gazy[] = {"CO", "NO", "NO2", "NOx", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl", "TOX1", "TOX2"};
    for (int k = 0; k < 12; ++k)
        ustaw(28 + k, QString::fromLatin1(gazy[k]) + QLatin1Char('m'), "[mg/m3]", 1, G::Check2);
    // The double unit is provisional: UstalJednostkiZWiersza() replaces it in columns 40 to 50
    // once the report's version is known.
    for (int k = 0; k < 12; ++k)
        ustaw(40 + k, QString::fromLatin1(gazy[k]) + QStringLiteral("rel"), k < 11 ? "[ppm|mg/m3]" : "[mg/m3]", 1,
              G::Check3);
    ustaw(52, Tekst("frmConvertRP_022"), "[Pa]", 10, G::Brak);
    ustaw(53, Tekst("frmConvertRP_023"), "[hPa]", 10, G::Brak);
    ustaw(54, Tekst("frmConvertRP_024"), "[°C]", 10, G::Check6);
    ustaw(55, Tekst("frmConvertRP_025"), "[°C]", 10, G::Check6);
    ustaw(56, QStringLiteral("T1"), "[°C]", 10, G::Check6);
    ustaw(57, QStringLiteral("T2"), "[°C]", 10, G::Check6);
    for (int k = 0; k < 4; ++k)
        ustaw(58 + k, QStringLiteral("U%1").arg(k + 1), "[V]", 100, G::Check6);
    ustaw(62, Tekst("frmConvertRP_026"), "[%]", 10, G::Check6);
    ustaw(63, Tekst("frmConvertRP_027"), "[%]", 10, G::Check6);
    ustaw(64, QStringLiteral("Eta"), "[%]", 10, G::Check6);
    ustaw(65, QStringLiteral("Eta1"), "[%]", 10, G::Check6);
    ustaw(66, QStringLiteral("Lambda"), "[-]", 100, G::Check6);
    ustaw(67, Tekst("frmConvertRP_028"), "[m/s]", 100, G::Check6);
    ustaw(68, Tekst("frmConvertRP_029"), "[%]", 10, G::Check6);
    ustaw(69, QStringLiteral("Tint"), "[°C]", 10, G::Check6);
    // The pump flow is stored in l/h as it is shown: no scaling.
    ustaw(70, QStringLiteral("PumpFlow"), "[l/h]", 1, G::Check6);
    for (int k = 0; k < 4; ++k)
        ustaw(71 + k, QStringLiteral("I%1").arg(k + 1), "[mA]", 100, G::Check6);
    return t;
}

// Repeats the table's grouping as ranges, so a column moved there has to be moved here too. Brak
// gives false for any column, even one the table marks with it.
bool NalezyDoGrupy(int kolumna, GrupaKolumny grupa)
{
    switch (grupa) {
    case GrupaKolumny::Check1: return kolumna >= 13 && kolumna <= 27;
    case GrupaKolumny::Check2: return kolumna >= 28 && kolumna <= 39;
    case GrupaKolumny::Check3: return kolumna >= 40 && kolumna <= 51;
    case GrupaKolumny::Check6: return kolumna >= 54 && kolumna <= 74;
    case GrupaKolumny::Brak: break;
    }
    return false;
}

// Density per gas, in the order of the relative columns. Multiplying turns ppm into mg/m3 and
// dividing turns it back: 200 ppm of CO times 1.25 is 250 mg/m3. The two last entries are 1 and
// leave the number as it is.
const std::array<double, kLiczbaGestosci>& GestosciGazow()
{
    static const std::array<double, kLiczbaGestosci> g{1.25, 1.34, 2.056, 2.056, 2.86, 1.521,
                                                       0.09, 0.76, 3.164, 1.627, 1, 1};
    return g;
}

// Shifts the wanted field down and masks its lowest `ile` bits. For 0x25 with shift 4 and three
// bits, 0x25 >> 4 is 2 and 2 & 7 is 2. The result is cut to eight bits.
quint8 WyciagnijBity(int wartosc, int przesuniecie, int ile)
{
    return static_cast<quint8>((wartosc >> przesuniecie) & ((1 << ile) - 1));
}

void DopiszLiczbe(std::string& cel, double wartosc, char separator)
{
    char bufor[32];
    // std::to_chars ignores the locale and writes a point, which the loop below replaces. Fifteen
    // significant digits hide the binary rounding, so 0.1 + 0.2 comes out as 0.3, and the general
    // format drops trailing zeros.
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, wartosc, std::chars_format::general, 15);
    for (char* p = bufor; p != wynik.ptr; ++p)
        cel.push_back(*p == '.' ? separator : *p);
}

QString TekstLiczbyCSV(double wartosc, QChar separator)
{
    std::string s;
    // Written with a point first, because the wanted separator is a QChar and may not fit the
    // single char DopiszLiczbe() takes.
    DopiszLiczbe(s, wartosc, '.');
    QString t = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    t.replace(QLatin1Char('.'), separator);
    return t;
}

QString TekstLiczbyCSV(double wartosc)
{
    const QString sep = QLocale().decimalPoint();
    return TekstLiczbyCSV(wartosc, sep.isEmpty() ? QLatin1Char('.') : sep.at(0));
}

// --- the converter ------------------------------------------------------------

KonwerterCSV::KonwerterCSV() { UstawPoczatkoweKolumny(); }

// The name and unit arrays are working copies, and a report's units overwrite the latter. Copying
// the table again is what removes the units of the report before.
void KonwerterCSV::UstawPoczatkoweKolumny()
{
    m_tabela = TabelaKolumnCSV();
    for (int i = 0; i < kLiczbaKolumnCSV; ++i) {
        NazwyKolumnCSV[static_cast<size_t>(i)] = m_tabela[static_cast<size_t>(i)].nazwa;
        JednostkiKolumnCSV[static_cast<size_t>(i)] = m_tabela[static_cast<size_t>(i)].jednostka;
    }
}

QString KonwerterCSV::OpisPola(int kolumna) const
{
    const auto i = static_cast<size_t>(kolumna);
    return NazwyKolumnCSV[i] + QLatin1Char(' ') + JednostkiKolumnCSV[i];
}

bool KonwerterCSV::UstalJednostki(const RekordRaportuV2& r)
{
    // Converted into a copy, so a record that cannot be converted leaves Wiersz and the units
    // unchanged.
    WierszKonwersji wiersz = Wiersz;
    if (!PrzeliczTablice(r, wiersz))
        return false;
    Wiersz = wiersz;
    UstalJednostkiZWiersza();
    return true;
}

// Derives version, units and decimal places from Wiersz, which must come from a successful
// PrzeliczTablice(): std::get throws if slot 1 or the flag slot holds no integer.
void KonwerterCSV::UstalJednostkiZWiersza()
{
    const auto& s = Wiersz.sloty;
    const int typ = static_cast<int>(std::get<qint64>(s[1]));
    const int flaga = static_cast<int>(std::get<qint64>(s[kKolumnaFlagi]));
    // The version sits in bits 4 to 6 of the type, so 0x12 means version 1.
    WersjaRaportu = WyciagnijBity(typ, 4, 3);
    auto jednostka = [this](int k, const char* u) { JednostkiKolumnCSV[static_cast<size_t>(k)] = Jednostka(u); };
    if (WersjaRaportu == 1) {
        Frame3Widoczna = false;
        BiezacaFlagaJednostki = flaga;
        for (int k = 40; k <= 50; ++k)
            jednostka(k, flaga == 0 ? "[ppm]" : "[mg/m3]");
    } else if (WersjaRaportu == 2) {
        Frame3Widoczna = false;
        DziesietneGazow = Wiersz.miejscaDziesietne;
        // Tells whether gas `g`, counted from column 13, has no decimal places; 0 and 255 both
        // count as none. The offsets below lead the three columns of one gas to the same entry:
        // for CO, 16 - 13, 28 - 25 and 40 - 37 are all 3.
        auto calkowity = [this](int g) {
            const quint8 b = DziesietneGazow[static_cast<size_t>(g)];
            return b == 0 || b == 255;
        };
        for (int k = 13; k <= 27; ++k)
            jednostka(k, calkowity(k - 13) ? "[ppm]" : "[%]");
        for (int k = 28; k <= 39; ++k)
            jednostka(k, calkowity(k - 25) ? "[mg/m3]" : "[g/m3]");
        BiezacaFlagaJednostki = flaga;
        // The sense of the flag is the reverse of version 1.
        for (int k = 40; k <= 51; ++k) {
            if (flaga == 0)
                jednostka(k, calkowity(k - 37) ? "[mg/m3]" : "[g/m3]");
            else
                jednostka(k, calkowity(k - 37) ? "[ppm]" : "[%]");
        }
    } else {
        // For any other version the flag is not consulted and the relative columns are set to
        // mg/m3.
        Frame3Widoczna = true;
        OpcjaMgM3 = true;
        for (int k = 40; k <= 50; ++k)
            jednostka(k, "[mg/m3]");
    }
}

// In version 2 the report's own decimal places replace the table's divisor for columns 13 to 27:
// three places give 1000, so a stored 1234 reads 1.234. A count outside 1 to 3 divides by 1.
int KonwerterCSV::Dzielnik(int kolumna) const
{
    if (WersjaRaportu == 2 && kolumna >= 13 && kolumna <= 27) {
        switch (DziesietneGazow[static_cast<size_t>(kolumna - 13)]) {
        case 1: return 10;
        case 2: return 100;
        case 3: return 1000;
        default: return 1;
        }
    }
    return static_cast<int>(m_tabela[static_cast<size_t>(kolumna)].dzielnik);
}

// Gives the scaled value of the column in Wiersz, not its divisor. An empty result means the slot
// holds no integer, which is how ZapiszCSV() finds the columns to leave out.
std::optional<double> KonwerterCSV::DzielnikKolumny(int kolumna) const
{
    const auto& pole = Wiersz.sloty[static_cast<size_t>(kolumna)];
    const auto* liczba = std::get_if<qint64>(&pole);
    if (!liczba)
        return std::nullopt;
    return static_cast<double>(*liczba) / Dzielnik(kolumna);
}

QString KonwerterCSV::SciezkaCSV(const QString& sciezkaRaportu)
{
    // Drops the last three characters without looking at them: "a/b.rp" becomes "a/b.csv". The
    // lower bound of 0 matters for shorter paths, since left() returns the whole string for a
    // negative length.
    return sciezkaRaportu.left(std::max<qsizetype>(0, sciezkaRaportu.size() - 3)) + QStringLiteral(".csv");
}

WynikKonwersji KonwerterCSV::Konwertuj(const OpcjeKonwersji& opcje, const UslugiKonwersji& uslugi)
{
    using core::Tekst;
    if (!SciezkaRaportu.toLower().contains(QStringLiteral(".rp")) || !core::PlikIstnieje(SciezkaRaportu)) {
        core::MsgBox(Tekst("frmConvertRP_034"), core::Przyciski::OK, core::Ikona::Informacja);
        return WynikKonwersji::BladSciezki;
    }
    // Each conversion starts from the table's units: a report never keeps
    // units an earlier one set.
    UstawPoczatkoweKolumny();
    BiezacaFlagaJednostki = 0;
    WersjaRaportu = 0;
    DziesietneGazow = {};

    PlikRaportu plik;
    if (!plik.Otworz(SciezkaRaportu)) {
        core::MsgBox(Tekst("frmConvertRP_103") + QLatin1Char('\n') + plik.Blad(), core::Przyciski::OK,
                     core::Ikona::Informacja);
        return WynikKonwersji::BladOdczytu;
    }
    if (plik.Liczba() < 1) {
        core::MsgBox(Tekst("frmConvertRP_101"), core::Przyciski::OK, core::Ikona::Informacja);
        return WynikKonwersji::BrakRekordow;
    }
    RekordRaportu pierwszy;
    if (!plik.CzytajRekord(1, pierwszy)) {
        core::MsgBox(Tekst("frmConvertRP_103") + QLatin1Char('\n') + plik.Blad(), core::Przyciski::OK,
                     core::Ikona::Informacja);
        return WynikKonwersji::BladOdczytu;
    }
    // This fills Wiersz from record 1, and ZapiszCSV() relies on it both for the first headings
    // and for finding empty columns.
    if (!UstalJednostki(RekordRaportuV2(pierwszy))) {
        // Called on failure too, so that the listener can show the units as they were reset above.
        if (uslugi.poJednostkach)
            uslugi.poJednostkach();
        core::MsgBox(Tekst("frmConvertRP_102").arg(1) + QStringLiteral("  ") + QString::number(kKodBleduRekordu));
        return WynikKonwersji::BladRekordu1;
    }
    if (uslugi.poJednostkach)
        uslugi.poJednostkach();

    std::array<bool, kLiczbaKolumnCSV> wybrane = opcje.wybrane;
    // Column 12 is the unit flag, which steers the conversion; neither it nor column 11 is
    // written, whatever the options ask.
    wybrane[11] = wybrane[12] = false;
    WybraneKolumny = wybrane;
    return ZapiszCSV(plik, wybrane, opcje.kolumnyPrzeliczone, opcje.pominPuste, uslugi);
}

namespace {

// At most one record's items: every column, the relative ones twice, each a
// number of at most 24 characters in quotes with its comma.
constexpr size_t kNajwiecejNaRekord = 2 * kLiczbaKolumnCSV * 32;

std::string Utf8(const QString& t) { return t.toStdString(); }

// The files are built as UTF-8 bytes and the number writers take one char, so a decimal sign
// outside ASCII or longer than one character falls back to a point. A comma does not split an
// item, because items are quoted.
char SeparatorRegionalny()
{
    const QString sep = QLocale().decimalPoint();
    if (sep.size() == 1 && sep.at(0).unicode() < 128)
        return static_cast<char>(sep.at(0).unicode());
    return '.';
}

// The item brings its own comma, so a line built from such items ends with one, as the record
// lines do.
void Element(std::string& cel, std::string_view tekst)
{
    cel += '"';
    cel += tekst;
    cel += "\",";
}

// Both halves of the byte must be decimal digits: 0x59 passes, 0x5A does not.
bool CyfryBCD(quint8 b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

// The writers below put their text at `p` and return its end; the block has
// room for a whole record before the record starts.
char* Kopiuj(char* p, std::string_view t)
{
    std::memcpy(p, t.data(), t.size());
    return p + t.size();
}

// Twelve characters are enough for any 32-bit int: a sign and ten digits make eleven.
char* Calkowita(char* p, int v) { return std::to_chars(p, p + 12, v).ptr; }

// For 0 to 99 only; 7 becomes "07".
char* DwieCyfry(char* p, int v)
{
    *p++ = static_cast<char>('0' + v / 10);
    *p++ = static_cast<char>('0' + v % 10);
    return p;
}

// v / dzielnik (10, 100 or 1000) as DopiszLiczbe writes it. A stored value
// has at most five digits, so the general format with fifteen digits gives
// the exact decimal: the integer's digits with the separator put in and the
// fraction's trailing zeros dropped, no floating point needed.
char* Ulamek(char* p, int v, int dzielnik, char separator)
{
    // The sign is written separately because integer division loses it: -50 / 100 is 0, yet the
    // text has to be "-0.5".
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    p = Calkowita(p, v / dzielnik);
    int reszta = v % dzielnik;
    if (reszta != 0) {
        *p++ = separator;
        // Goes down one decimal place per pass and stops when nothing is left. For 1205 / 100 the
        // rest 5 gives '0' at place 10 and '5' at place 1, hence "12.05"; for 1250 the rest 50
        // ends after '5', hence "12.5".
        for (int rzad = dzielnik / 10; reszta != 0; rzad /= 10) {
            *p++ = static_cast<char>('0' + reszta / rzad);
            reszta %= rzad;
        }
    }
    return p;
}

} // namespace

// Makes the texts of all 65536 raw values in advance, so the record loop only copies. Raw 0
// becomes "---", and the others are shifted down by kOffset16 before scaling.
TekstyWartosci::TekstyWartosci(int dzielnik, char separator) : m_komorki(1 << 16), m_dlugosci(1 << 16)
{
    Q_ASSERT(ObslugujeDzielnik(dzielnik));
    for (int surowa = 0; surowa < (1 << 16); ++surowa) {
        char* poczatek = m_komorki[static_cast<size_t>(surowa)].data();
        const int v = surowa - core::kOffset16;
        char* koniec = surowa == 0     ? Kopiuj(poczatek, "---")
                       : dzielnik == 1 ? Calkowita(poczatek, v)
                                       : Ulamek(poczatek, v, dzielnik, separator);
        m_dlugosci[static_cast<size_t>(surowa)] = static_cast<quint8>(koniec - poczatek);
    }
}

// Ulamek() works by decimal places and so needs a power of ten. Columns with another divisor go
// through DopiszLiczbe() in the record loop.
bool TekstyWartosci::ObslugujeDzielnik(int dzielnik)
{
    return dzielnik == 1 || dzielnik == 10 || dzielnik == 100 || dzielnik == 1000;
}

namespace {

// The converted-unit texts of one relative column, each made once per stored
// value while the units stay: a density makes any double, whose text in the
// general format is the slow part of a record.
class TekstyPrzeliczone {
public:
    // Needed at each change of units, since the stored texts depend on the unit and the divisor.
    // An index not yet allocated stays empty.
    void Wyczysc()
    {
        m_miejsce.assign(m_miejsce.size(), {});
        m_teksty.clear();
    }
    template <typename Zrob>
    std::string_view Tekst(quint16 surowa, Zrob&& zrob)
    {
        // Allocated on first use, so columns without converted items cost nothing; one index takes
        // 65536 * 8 bytes, or 512 KiB.
        if (m_miejsce.empty())
            m_miejsce.resize(1 << 16);
        Miejsce& m = m_miejsce[surowa];
        if (m.dlugosc == 0) {
            // An offset and not a pointer, because the string may move as it grows. For the same
            // reason the returned view has to be copied before the next text is added.
            m.poczatek = static_cast<quint32>(m_teksty.size());
            zrob(m_teksty);
            m.dlugosc = static_cast<quint32>(m_teksty.size() - m.poczatek);
        }
        return std::string_view(m_teksty).substr(m.poczatek, m.dlugosc);
    }

private:
    struct Miejsce {
        quint32 poczatek = 0;
        quint32 dlugosc = 0; // 0: not made yet (a text is never empty)
    };
    std::vector<Miejsce> m_miejsce;
    std::string m_teksty;
};

// One ticked column as the record loop writes it, worked out again at each
// change of units.
struct PoleCSV {
    int kolumna = 0;
    int dzielnik = 1;
    const TekstyWartosci* teksty = nullptr; // of the divisor; none: formatted each time
    bool wzgledna = false; // followed by its converted-unit item
    char przeliczenie = 0; // 'm': ppm x density, 'd': mg/m3 / density, 0: empty item
    double gestosc = 1;
};

} // namespace

// Writes the headings and records for the units Konwertuj() has settled. `wybrane` is a copy,
// because empty columns are struck from it. Once the writer exists, each early exit stops it
// before the device is touched again.
WynikKonwersji KonwerterCSV::ZapiszCSV(PlikRaportu& plik, std::array<bool, kLiczbaKolumnCSV> wybrane, bool przeliczone,
                                      bool pominPuste, const UslugiKonwersji& uslugi)
{
    using core::Tekst;
    // Columns empty in record 1 are left out of this conversion only; the
    // window's choice stays as the boxes show it.
    if (pominPuste)
        for (int c = kPierwszaKolumnaWartosci; c < kLiczbaKolumnCSV; ++c)
            if (wybrane[static_cast<size_t>(c)] && !DzielnikKolumny(c))
                wybrane[static_cast<size_t>(c)] = false;
    WybraneKolumny = wybrane;

    QString wyjscie = SciezkaCSV(SciezkaRaportu);
    if (core::PlikIstnieje(wyjscie)) {
        if (core::MsgBox(Tekst("frmConvertRP_035"), core::Przyciski::TakNie, core::Ikona::Pytanie) !=
            core::Odpowiedz::Tak) {
            // Any answer but yes leads to the choice of another path, and an empty choice gives up
            // before a file is opened.
            const QString wybor = uslugi.dialogZapisu ? uslugi.dialogZapisu() : QString();
            if (wybor.isEmpty())
                return WynikKonwersji::Porzucono;
            wyjscie = wybor;
        }
    }

    // Written aside and put in place only when complete: a failure or a
    // cancel leaves no half file and an older file as it was.
    QSaveFile plikCSV(wyjscie);
    if (!plikCSV.open(QIODevice::WriteOnly)) {
        core::MsgBox(Tekst("frmConvertRP_038") + QLatin1Char('\n') + Tekst("frmConvertRP_039"), core::Przyciski::OK,
                     core::Ikona::Informacja);
        return WynikKonwersji::BladZapisu;
    }
    auto przerwij = [&plikCSV](const QString& opis, int kod) {
        plikCSV.cancelWriting();
        core::MsgBox(opis + QStringLiteral("  ") + QString::number(kod));
        return WynikKonwersji::BladZapisu;
    };

    const char sep = SeparatorRegionalny();
    // Declared after plikCSV, so that it is destroyed first and its thread is stopped while the
    // device still exists.
    ZapisBlokami zapis(plikCSV);
    auto bladZapisu = [&] {
        // The thread has to be stopped before the error is read, because until then it may still
        // be using the device.
        zapis.Porzuc();
        return przerwij(plikCSV.errorString(), static_cast<int>(plikCSV.error()));
    };
    std::string tekst = '"' +
                        Utf8(Tekst("frmConvertRP_036") + QLatin1Char(' ') + wyjscie + QStringLiteral("; ") +
                             QLocale().toString(QDate::currentDate(), QLocale::LongFormat)) +
                        "\"\r\n";

    std::vector<PoleCSV> pola;
    for (int c = 0; c < kLiczbaKolumnCSV; ++c)
        if (wybrane[static_cast<size_t>(c)])
            pola.push_back({c, 1, nullptr, przeliczone && c >= kPierwszaWzgledna && c <= kOstatniaWzgledna, 0, 1});
    std::array<TekstyPrzeliczone, kOstatniaWzgledna - kPierwszaWzgledna + 1> przeliczoneTeksty;
    // One table per divisor, shared by the columns that have it. A std::map leaves its nodes in
    // place as it grows, so the pointers kept in `pola` stay valid.
    std::map<int, TekstyWartosci> tekstyDzielnikow;

    // The two heading lines, and what the units decide for the records after them.
    auto naglowki = [&] {
        for (const PoleCSV& k : pola) {
            Element(tekst, Utf8(NazwyKolumnCSV[static_cast<size_t>(k.kolumna)]));
            if (k.wzgledna)
                Element(tekst, Utf8(NazwyKolumnCSV[static_cast<size_t>(k.kolumna)] + QLatin1Char('+')));
        }
        tekst += "\r\n";
        for (const PoleCSV& k : pola) {
            const QString& u = JednostkiKolumnCSV[static_cast<size_t>(k.kolumna)];
            Element(tekst, Utf8(u));
            // The second item carries the opposite unit. [%] and [g/m3] have no counterpart, so
            // the heading stays empty and keeps the columns aligned.
            if (k.wzgledna)
                Element(tekst, u.contains(QStringLiteral("[mg/m3]")) ? "[ppm]"
                               : u.contains(QStringLiteral("[ppm]")) ? "[mg/m3]"
                                                                      : "");
        }
        tekst += "\r\n";
        for (PoleCSV& k : pola) {
            k.dzielnik = Dzielnik(k.kolumna);
            k.teksty = nullptr;
            if (k.kolumna >= kPierwszaKolumnaWartosci && TekstyWartosci::ObslugujeDzielnik(k.dzielnik))
                k.teksty = &tekstyDzielnikow.try_emplace(k.dzielnik, k.dzielnik, sep).first->second;
            const QString& u = JednostkiKolumnCSV[static_cast<size_t>(k.kolumna)];
            k.przeliczenie = u.contains(QStringLiteral("[ppm]"))     ? 'm'
                             : u.contains(QStringLiteral("[mg/m3]")) ? 'd'
                                                                     : 0;
            if (k.wzgledna)
                k.gestosc = GestosciGazow()[static_cast<size_t>(k.kolumna - kPierwszaWzgledna)];
        }
        for (auto& t : przeliczoneTeksty)
            t.Wyczysc();
        // On the first call `tekst` still holds the title line, which goes out together with the
        // headings.
        const bool zapisane = zapis.Dopisz(tekst);
        tekst.clear();
        return zapisane;
    };
    if (!naglowki())
        return bladZapisu();

    std::array<quint8, 3> bajtyDaty{};
    std::string data;
    bool saData = false;
    // Starts from the flag settled with record 1, so new headings appear only when a later record
    // differs.
    int flaga = BiezacaFlagaJednostki;
    const qint64 n = plik.Liczba();
    while (const RekordRaportu* r = plik.Nastepny()) {
        const qint64 nr = plik.NumerBiezacego();
        const auto z = r->ZnacznikCzasu();
        // Bytes 0 to 2 are seconds, minutes and hours. A non-decimal digit ends the whole
        // conversion, as it could not be written as a time.
        if (!CyfryBCD(z[0]) || !CyfryBCD(z[1]) || !CyfryBCD(z[2])) {
            zapis.Porzuc();
            return przerwij(Tekst("frmConvertRP_102").arg(nr), kKodBleduRekordu);
        }
        const int flagaRekordu = r->bajty[pole::FlagaJednostki];
        // Format version 0 is left out, so its flag byte never causes new headings. Otherwise
        // Wiersz is refilled first, because the units are derived from it.
        if (r->WersjaFormatu() != 0 && flagaRekordu != flaga) {
            flaga = flagaRekordu;
            if (!PrzeliczTablice(RekordRaportuV2(*r), Wiersz)) {
                zapis.Porzuc();
                return przerwij(Tekst("frmConvertRP_102").arg(nr), kKodBleduRekordu);
            }
            UstalJednostkiZWiersza();
            if (uslugi.poJednostkach)
                uslugi.poJednostkach();
            tekst += "\r\n";
            if (!naglowki())
                return bladZapisu();
        }
        // The date is decoded only when its bytes change, so a run of records from one day needs
        // it once. `saData` covers the first record, whose bytes could equal the initial zeros.
        if (!saData || z[3] != bajtyDaty[0] || z[4] != bajtyDaty[1] || z[5] != bajtyDaty[2]) {
            bajtyDaty = {z[3], z[4], z[5]};
            data = Utf8(DekodujDateKonwertera(*r));
            saData = true;
        }

        // The writers below do not check bounds, so a new column or a longer text has to fit
        // kNajwiecejNaRekord.
        if (!zapis.Miejsce(kNajwiecejNaRekord))
            return bladZapisu();
        char* p = zapis.Kursor();
        const quint8* wartosci = &r->bajty[pole::WartosciRaportu];
        for (const PoleCSV& k : pola) {
            const int c = k.kolumna;
            *p++ = '"';
            if (c < 9) {
                static constexpr int kPola[9] = {pole::NrProtokolu, pole::TypProtokolu, pole::NrRekordu,
                                                 pole::NrKlienta,   pole::CzasUsredniania, pole::CzasPomZapis,
                                                 pole::TlenOdniesienia, pole::CiagKominowy, pole::Sadza};
                const quint8* b = &r->bajty[static_cast<size_t>(kPola[c])];
                // Column 1 is one byte wide, column 2 three and the remaining ones here two.
                p = Calkowita(p, c == 1 ? *b : c == 2 ? Obl3bt(b) : Obl2bt(b));
            } else if (c == 9) {
                p = Kopiuj(p, data);
            } else if (c == 10) {
                p = DwieCyfry(p, OdczytBCD(z[2]));
                *p++ = ':';
                p = DwieCyfry(p, OdczytBCD(z[1]));
                *p++ = ':';
                p = DwieCyfry(p, OdczytBCD(z[0]));
            } else {
                // Offset binary: raw 0 is no value.
                const quint8* s = wartosci + 2 * (c - kPierwszaKolumnaWartosci);
                // Low byte first: 0x34 followed by 0x12 is 0x1234.
                const quint16 surowa = static_cast<quint16>(s[0] | s[1] << 8);
                const int v = surowa - core::kOffset16;
                if (k.teksty)
                    p = k.teksty->Wpisz(p, surowa);
                else if (surowa == 0)
                    p = Kopiuj(p, "---");
                else {
                    std::string t;
                    DopiszLiczbe(t, static_cast<double>(v) / k.dzielnik, sep);
                    p = Kopiuj(p, t);
                }
                if (k.wzgledna) {
                    p = Kopiuj(p, "\",\"");
                    // A missing value stays "---" in the converted item too; otherwise the offset
                    // would turn it into a large negative number.
                    if (k.przeliczenie && surowa == 0) {
                        p = Kopiuj(p, "---");
                    } else if (k.przeliczenie) {
                        auto& teksty = przeliczoneTeksty[static_cast<size_t>(c - kPierwszaWzgledna)];
                        // The lambda runs only for a raw value this column has not met since the
                        // last headings.
                        p = Kopiuj(p, teksty.Tekst(surowa, [&](std::string& cel) {
                            const double wartosc = static_cast<double>(v) / k.dzielnik;
                            DopiszLiczbe(cel, k.przeliczenie == 'm' ? wartosc * k.gestosc : wartosc / k.gestosc, sep);
                        }));
                    }
                }
            }
            p = Kopiuj(p, "\",");
        }
        p = Kopiuj(p, "\r\n");
        zapis.Przesun(p);

        // With 10000 records the calls come at 4096, 8192 and 10000. A false answer discards the
        // output without a message.
        if (uslugi.postep && (nr % kRekordowNaPostep == 0 || nr == n) && !uslugi.postep(nr, n)) {
            zapis.Porzuc();
            plikCSV.cancelWriting();
            return WynikKonwersji::Przerwano;
        }
    }
    // The loop also ends when reading fails, so the error text tells a complete pass from a broken
    // one.
    if (!plik.Blad().isEmpty()) {
        zapis.Porzuc();
        return przerwij(plik.Blad(), kKodBleduOdczytu);
    }
    // Must precede commit(): until the thread is joined, blocks may still be waiting to be
    // written.
    if (!zapis.Zakoncz())
        return przerwij(plikCSV.errorString(), static_cast<int>(plikCSV.error()));
    if (!plikCSV.commit()) {
        core::MsgBox(plikCSV.errorString() + QStringLiteral("  ") + QString::number(static_cast<int>(plikCSV.error())));
        return WynikKonwersji::BladZapisu;
    }
    // Set only after the commit, so it names a file that was completely written.
    SciezkaWyjscia = wyjscie;
    core::MsgBox(Tekst("frmConvertRP_037") + QLatin1Char(' ') + wyjscie, core::Przyciski::OK, core::Ikona::Informacja);
    return WynikKonwersji::Zapisano;
}

} // namespace vx::reports
