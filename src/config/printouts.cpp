/*
 * Turns printout layouts, stored as one code per line, into display text, and moves layouts, user
 * texts and the operator's name between a ZestawWydrukow, the analyzer and files. SurowaLinia
 * decides what a code shows, while kListy maps codes to the selection lists and back. Sending
 * checks the characters first, then writes the layouts to one bank and the texts to another,
 * stopping if the first write was broken off. A file holds the layouts followed by the
 * fixed-length texts, without the operator's name. The default file carries more texts than the
 * analyzer does, and saving over a longer file keeps its tail.
 */
#include "config/printouts.h"

#include "config/banks.h"
#include "config/codepage.h"
#include "config/quantities.h"
#include "core/datafolder.h"
#include "core/state.h"
#include "link/state.h"
#include "link/transport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>

namespace vx::config {

namespace {

// Specials 32..44.
constexpr std::array<const char*, 13> kSpecjalne = {
    "---------- #1 ----------",
    "       K a v r a        ",
    "    Vexlor #00000000    ",
    " 01-01-01         12:57 ",
    "Olej opałowy         255",
    "O2rel:                3%",
    "Averaging time:    2 min",
    "Klient nr:         00001",
    "Operator:    Orin Vaskel",
    "CRLF",
    "Report:        1/3 #9999",
    "Draught:       7.8 mmH2O",
    "Soot:          7.8      ",
};
// Separating lines for codes 71 to 76, each 24 characters wide like the other lines; their number
// must agree with the last entry of kListy.
constexpr std::array<const char*, 6> kSeparatory = {
    "========================",
    "------------------------",
    "************************",
    "________________________",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
    "........................",
};
// Results 128..190, each starting with its quantity's name.
constexpr std::array<const char*, 63> kWyniki = {
    "O2           5.12 %     ",
    "CO2         10.04 %     ",
    "CH4         10.04 %     ",
    "CO          163.2 ppm   ",
    "NO           38.3 ppm   ",
    "NO2          15.8 ppm   ",
    "NOx          65.3 ppm   ",
    "SO2          78.8 ppm   ",
    "H2S           2.2 ppm   ",
    "H2           12.0 ppm   ",
    "NH3          22.8 ppm   ",
    "Cl2          59.2 ppm   ",
    "HCl          11.1 ppm   ",
    "TOX1         12.8 ppm   ",
    "TOX2         33.2 ppm   ",
    "COm           204 mg/Nm3",
    "NOm            34 mg/Nm3",
    "NO2m          121 mg/Nm3",
    "NOxm           34 mg/Nm3",
    "SO2m          765 mg/Nm3",
    "H2Sm            8 mg/Nm3",
    "H2m           533 mg/Nm3",
    "NH3m          453 mg/Nm3",
    "Cl2m           12 mg/Nm3",
    "HClm           24 mg/Nm3",
    "TOX1m         298 mg/Nm3",
    "TOX2m         303 mg/Nm3",
    "COrel          24 mg/Nm3",
    "NOrel         764 mg/Nm3",
    "NO2rel       1124 mg/Nm3",
    "NOxrel       6434 mg/Nm3",
    "SO2rel         87 mg/Nm3",
    "H2Srel        204 mg/Nm3",
    "H2rel         456 mg/Nm3",
    "NH3rel         14 mg/Nm3",
    "Cl2rel         14 mg/Nm3",
    "HClrel         78 mg/Nm3",
    "TOX1rel       584 mg/Nm3",
    "TOX2rel       604 mg/Nm3",
    "Press       177.1 mmH2O ",
    "PresAbs      37.0 mmH2O ",
    "Tamb         18.1 °C    ",
    "Tgas         22.1 °C    ",
    "T1           12.1 °C    ",
    "T2           76.1 °C    ",
    "U1           1.34 V     ",
    "U2           0.01 V     ",
    "U3           2.76 V     ",
    "U4           0.50 V     ",
    "SL           19.3 %     ",
    "SCo          34.1 %     ",
    "ETA          12.4 %     ",
    "ETA1         15.9 %     ",
    "Lam                     ",
    "Flow          3.3 m/s   ",
    "Hum          21.3 %     ",
    "Tint          0.0 °C    ",
    "PumpFlow      1.7 l/h   ",
    "I1           0.09 mA    ",
    "I2           1.11 mA    ",
    "I3           2.40 mA    ",
    "I4         155.10 mA    ",
    "VOC           320 ppm   ",
};

constexpr int kPierwszySpecjalny = 32;
constexpr int kPierwszySeparator = 71;
constexpr int kKodCRLF = 41;
constexpr int kDlugoscLinii = 24;
constexpr int kOstatniWynik = 191; // the results list's last entry, without a quantity

// A list is one unbroken run of codes, so a position and its code differ only by pierwszyKod.
// ListaKodu and KodZListy both depend on this.
struct OpisListy {
    int pierwszyKod;
    int liczba;
};
// Lists 0..3: results, special lines, user texts, separating lines.
constexpr std::array<OpisListy, kLiczbaListKodow> kListy = {
    {{kKodPierwszegoWyniku, 64}, {kPierwszySpecjalny, 13}, {kKodPierwszegoTekstu, kLiczbaTekstow}, {kPierwszySeparator, 6}}};

// The tables hold characters outside ASCII, such as the degree sign, so they must be decoded as
// UTF-8 for a line to count 24 characters.
QString Utf8(const char* t) { return QString::fromUtf8(t); }

// Tests the code ranges one after another and gives the line before any ppmr renaming. User texts
// come from the caller and keep their own length; they are not padded here.
QString SurowaLinia(int kod, const std::array<QString, kLiczbaTekstow>& teksty)
{
    if (kod >= kPierwszySpecjalny && kod < kPierwszySpecjalny + int(kSpecjalne.size()))
        return Utf8(kSpecjalne[kod - kPierwszySpecjalny]);
    if (kod == kKodPustejLinii)
        return QString(kDlugoscLinii, QLatin1Char(' '));
    if (kod >= kKodPierwszegoTekstu && kod < kKodPierwszegoTekstu + kLiczbaTekstow)
        return teksty[kod - kKodPierwszegoTekstu];
    if (kod >= kPierwszySeparator && kod < kPierwszySeparator + int(kSeparatory.size()))
        return Utf8(kSeparatory[kod - kPierwszySeparator]);
    if (kod >= kKodPierwszegoWyniku && kod < kKodPierwszegoWyniku + int(kWyniki.size()))
        return Utf8(kWyniki[kod - kKodPierwszegoWyniku]);
    // 17 spaces and the 7 characters of "no line" fill the 24 columns, with the words at the right
    // edge.
    if (kod == kKodBezLinii)
        return QString(17, QLatin1Char(' ')) + QStringLiteral("no line");
    // A code that no range covers shows as a single space and is not treated as an error.
    return QStringLiteral(" ");
}

// "Printout 1, line 3" and the like: the field names of the bytes written.
QString NazwaLinii(int adres)
{
    return core::Tekst("TxtPrn_002") + QLatin1Char(' ') + QString::number(adres / kLiniiWydruku + 1) + QStringLiteral(", ")
           + core::Tekst("TxtPrn_003") + QLatin1Char(' ') + QString::number(adres % kLiniiWydruku + 1);
}

QString NazwaTekstu(int t) { return core::Tekst("TxtPrn_004") + QLatin1Char(' ') + QString::number(t); }

// "Printout 2: lines 5-40; Printout 3: lines 1-40" for bytes of bank 8.
QString ListaLinii(const QList<BajtCPU>& bajty)
{
    // The map sorts the printouts by number, whatever order the bytes arrive in.
    std::map<int, QList<int>> poWydrukach;
    for (const BajtCPU& b : bajty)
        poWydrukach[b.adres / kLiniiWydruku + 1].append(b.adres % kLiniiWydruku + 1);
    QStringList czesci;
    for (const auto& [wydruk, linie] : poWydrukach)
        czesci.append(core::Tekst("TxtPrn_002") + QLatin1Char(' ') + QString::number(wydruk) + QStringLiteral(": ")
                      + core::Tekst("TxtPrn_005") + QLatin1Char(' ') + TekstZakresow(linie));
    return czesci.join(QStringLiteral("; "));
}

// "User text 2: characters 5-20; Operator: characters 1-14" for bank 9.
QString ListaZnakow(const QList<BajtCPU>& bajty)
{
    std::map<int, QList<int>> poTekstach; // text 1..7; 0 the operator
    for (const BajtCPU& b : bajty) {
        // The operator's bytes lie behind the texts, so this test comes first; the division below
        // would otherwise name them as a further text. With 20 characters to a text, address 24 is
        // text 2, character 5.
        if (b.adres >= kAdresOperatora)
            poTekstach[0].append(b.adres - kAdresOperatora + 1);
        else
            poTekstach[b.adres / kDlugoscTekstu + 1].append(b.adres % kDlugoscTekstu + 1);
    }
    QStringList czesci;
    for (const auto& [t, znaki] : poTekstach) {
        // Key 0 sorts first in the map, so the operator is skipped here and added after the loop
        // to come last in the message.
        if (t == 0)
            continue;
        czesci.append(NazwaTekstu(t) + QStringLiteral(": ") + core::Tekst("TxtPrn_006") + QLatin1Char(' ')
                      + TekstZakresow(znaki));
    }
    if (poTekstach.count(0))
        czesci.append(core::Tekst("TxtPrn_007") + QStringLiteral(": ") + core::Tekst("TxtPrn_006") + QLatin1Char(' ')
                      + TekstZakresow(poTekstach[0]));
    return czesci.join(QStringLiteral("; "));
}

// Text t as `dlugosc` bytes: cut there, filled up with spaces. nullopt when
// a character has no byte (the caller has checked first).
std::optional<QByteArray> BajtyTekstu(const QString& tekst, int dlugosc)
{
    // The code page has one byte per character, so after the cut the byte count cannot exceed
    // dlugosc and the fill is never negative. A text of 4 characters in a field of 20 gets 16
    // spaces.
    std::optional<QByteArray> b = TekstDoCp1250(tekst.left(dlugosc));
    if (b)
        b->append(QByteArray(dlugosc - b->size(), ' '));
    return b;
}

// Used for sending and for reading, so the name looks the same in both directions. Trailing spaces
// are padding and are dropped; leading ones stay.
QString OperatorDoWysylki(const QString& nazwa)
{
    QString n = nazwa;
    while (!n.isEmpty() && n.back() == QLatin1Char(' '))
        n.chop(1);
    return n.left(kDlugoscOperatora);
}

QList<BajtCPU> BajtyUkladow(const UkladyWydrukow& w)
{
    QList<BajtCPU> bajty;
    for (int p = 0; p < kLiczbaWydrukow; ++p)
        for (int i = 0; i < kLiniiWydruku; ++i) {
            // The address is the printout's start plus the line index, the same flat order that
            // UkladyZBajtow takes apart for files.
            const int a = kLiniiWydruku * p + i;
            bajty.append({a, w[p][i], NazwaLinii(a)});
        }
    return bajty;
}

// Texts 1..7 padded to 20, then the operator padded to 14 (nothing when empty).
QList<BajtCPU> BajtyTekstow(const ZestawWydrukow& z)
{
    QList<BajtCPU> bajty;
    for (int t = 1; t <= kTekstowWAnalizatorze; ++t) {
        // A text that cannot be encoded would contribute no bytes at all.
        // WyslijWydrukiDoAnalizatora rules this out by calling ZnakSpozaStronyKodowej first.
        const QByteArray b = BajtyTekstu(z.TekstyUzytkownika[t - 1], kDlugoscTekstu).value_or(QByteArray());
        for (int c = 0; c < b.size(); ++c)
            bajty.append({kDlugoscTekstu * (t - 1) + c, quint8(b[c]), NazwaTekstu(t)});
    }
    const QString op = OperatorDoWysylki(z.NazwaOperatora);
    // With an empty name no operator bytes are queued, so the send does not write over the name
    // the analyzer holds.
    if (!op.isEmpty()) {
        const QByteArray b = BajtyTekstu(op, kDlugoscOperatora).value_or(QByteArray());
        for (int c = 0; c < b.size(); ++c)
            bajty.append({kAdresOperatora + c, quint8(b[c]), core::Tekst("TxtPrn_007")});
    }
    return bajty;
}

// Reads kBajtowWydrukow bytes without a length check; callers must pass data that
// CzytajPlikWydrukow has accepted with a sufficient minimum.
void UkladyZBajtow(UkladyWydrukow& w, const QByteArray& bajty)
{
    for (int n = 0; n < kBajtowWydrukow; ++n)
        w[n / kLiniiWydruku][n % kLiniiWydruku] = static_cast<quint8>(bajty.at(n));
}

// The texts start right after the layouts. Only the first ile entries are replaced, 7 from a
// printout file or all 16 from the default file, and the others keep their contents.
void TekstyZBajtow(std::array<QString, kLiczbaTekstow>& teksty, const QByteArray& bajty, int ile)
{
    for (int t = 0; t < ile; ++t)
        teksty[t] = TekstZCp1250(bajty.mid(kBajtowWydrukow + kDlugoscTekstu * t, kDlugoscTekstu));
}

// The link's offline state counts too, so a write that lists no failed bytes still ends the send
// once the link is down.
bool PrzerwanyZapis(const WynikZapisuCPU& w)
{
    return !w.odmowa.isEmpty() || !w.nieudane.isEmpty() || !w.nieosiagniete.isEmpty() || link::stan.gOffLine;
}

} // namespace

QString LiniaWydrukuWgKodu(int kod, const std::array<QString, kLiczbaTekstow>& teksty, bool ppmr)
{
    QString linia = SurowaLinia(kod, teksty);
    // The change applies wherever "rel" occurs, user texts included, and makes the line one
    // character longer each time: "COrel" becomes "COppmr".
    if (ppmr)
        linia.replace(QStringLiteral("rel"), QStringLiteral("ppmr"), Qt::CaseSensitive);
    return linia;
}

QString NaglowekWydruku(int wydruk)
{
    // The number, a space and 22 characters of the first special line make 24 columns for
    // printouts 1 to 9.
    return QString::number(wydruk + 1) + QLatin1Char(' ') + Utf8(kSpecjalne[0]).left(22);
}

std::optional<PozycjaNaLiscie> ListaKodu(int kod)
{
    for (int k = 0; k < kLiczbaListKodow; ++k)
        if (kod >= kListy[k].pierwszyKod && kod < kListy[k].pierwszyKod + kListy[k].liczba)
            return PozycjaNaLiscie{k, kod - kListy[k].pierwszyKod};
    return std::nullopt;
}

// The inverse of ListaKodu: list 3, position 5 gives 71 + 5 = 76. An index out of range gives
// nullopt, so a missing selection in a list cannot turn into a code.
std::optional<quint8> KodZListy(int lista, int pozycja)
{
    if (lista < 0 || lista >= kLiczbaListKodow || pozycja < 0 || pozycja >= kListy[lista].liczba)
        return std::nullopt;
    return static_cast<quint8>(kListy[lista].pierwszyKod + pozycja);
}

QStringList PozycjeListyKodow(int lista, bool ppmr)
{
    QStringList pozycje;
    if (lista < 0 || lista >= kLiczbaListKodow)
        return pozycje;
    const std::array<QString, kLiczbaTekstow> bezTekstow{};
    for (int j = 0; j < kListy[lista].liczba; ++j) {
        // User texts are listed by a number counted from 0, not by content, unlike NazwaTekstu,
        // which counts from 1. The empty array is therefore never shown; it only satisfies the
        // parameter.
        if (kListy[lista].pierwszyKod == kKodPierwszegoTekstu)
            pozycje.append(QStringLiteral("User text #") + QString::number(j));
        else
            pozycje.append(LiniaWydrukuWgKodu(kListy[lista].pierwszyKod + j, bezTekstow, ppmr));
    }
    return pozycje;
}

void WstawLinie(UkladyWydrukow& w, int wydruk, int linia)
{
    if (wydruk < 0 || wydruk >= kLiczbaWydrukow || linia < 0 || linia >= kLiniiWydruku)
        return;
    auto& l = w[wydruk];
    // Runs from the end upwards so that each line is copied before it is overwritten. The printout
    // has a fixed length, so its last line drops out: a, b, c with an insertion at index 1 becomes
    // a, blank, b.
    for (int i = kLiniiWydruku - 1; i > linia; --i)
        l[i] = l[i - 1];
    l[linia] = kKodPustejLinii;
}

void UsunLinie(UkladyWydrukow& w, int wydruk, int linia)
{
    if (wydruk < 0 || wydruk >= kLiczbaWydrukow || linia < 0 || linia >= kLiniiWydruku)
        return;
    auto& l = w[wydruk];
    for (int i = linia; i < kLiniiWydruku - 1; ++i)
        l[i] = l[i + 1];
    // The freed place at the end gets the "no line" code, not the blank-line code that WstawLinie
    // uses: a, b, c without index 0 becomes b, c, no line.
    l[kLiniiWydruku - 1] = kKodBezLinii;
}

std::optional<QString> ZnakSpozaStronyKodowej(const ZestawWydrukow& z, bool zOperatorem)
{
    auto sprawdz = [](const QString& tekst, int dlugosc, const QString& nazwa) -> std::optional<QString> {
        int zly = -1;
        // Only the part that will be stored is tested; a character beyond the cut does not block
        // the send or the save.
        const QString t = tekst.left(dlugosc);
        if (TekstDoCp1250(t, &zly))
            return std::nullopt;
        // The position in zly is set by the failed conversion. The character is shown with its
        // code in four upper-case hex digits, so a Greek capital omega appears as U+03A9.
        return core::Tekst("TxtPrn_008") + QLatin1Char('\n') + nazwa + QStringLiteral(": \"") + t.at(zly)
               + QStringLiteral("\" (U+") + QStringLiteral("%1").arg(t.at(zly).unicode(), 4, 16, QLatin1Char('0')).toUpper()
               + QLatin1Char(')');
    };
    for (int t = 1; t <= kTekstowWAnalizatorze; ++t)
        if (std::optional<QString> blad = sprawdz(z.TekstyUzytkownika[t - 1], kDlugoscTekstu, NazwaTekstu(t)))
            return blad;
    // The name is trimmed and cut just as BajtyTekstow does it, so the check covers exactly the
    // characters that would be sent.
    if (zOperatorem)
        return sprawdz(OperatorDoWysylki(z.NazwaOperatora), kDlugoscOperatora, core::Tekst("TxtPrn_007"));
    return std::nullopt;
}

bool CzytajWydrukiZAnalizatora(ZestawWydrukow& z)
{
    QList<ObszarCPU> obszary;
    for (int p = 0; p < kLiczbaWydrukow; ++p)
        obszary.append({kBankWydrukow, kLiniiWydruku * p, 3});
    // The printouts read before a failure are the analyzer's; the rest stay.
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
    for (qsizetype p = 0; p < odczyt.bloki.size(); ++p)
        for (int i = 0; i < kLiniiWydruku; ++i)
            z.Wydruki[p][i] = static_cast<quint8>(odczyt.bloki.at(p).at(i));
    return odczyt.kompletny;
}

bool CzytajTekstyUzytkownika(ZestawWydrukow& z)
{
    QList<ObszarCPU> obszary;
    // Areas are read in whole blocks, so each holds more than its field: with 16-byte blocks a
    // text gets 32 bytes, of which the first 20 are its own. The surplus is cut off below.
    for (int t = 1; t <= kTekstowWAnalizatorze; ++t)
        obszary.append({kBankTekstowWydruku, kDlugoscTekstu * (t - 1), 2});
    obszary.append({kBankTekstowWydruku, kAdresOperatora, 1});
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
    // The operator's block is the last one; the second limit keeps it from being stored as a user
    // text.
    for (qsizetype t = 0; t < odczyt.bloki.size() && t < kTekstowWAnalizatorze; ++t)
        z.TekstyUzytkownika[t] = TekstZCp1250(odczyt.bloki.at(t).left(kDlugoscTekstu));
    if (!odczyt.kompletny)
        return false;
    // Reached only after a complete read, so the last block is certain to be the operator's. After
    // a failure the old name stays, although texts read before it have already been taken over.
    z.NazwaOperatora = OperatorDoWysylki(TekstZCp1250(odczyt.bloki.last().left(kDlugoscOperatora)));
    return true;
}

bool CzytajWydrukiOkna(ZestawWydrukow& z)
{
    link::ZebraneBledy bledy;
    bool uklady = false;
    bool teksty = false;
    {
        // While this object lives, link errors are collected instead of shown one by one. They
        // must be fetched before the inner block ends, and the single message box follows after
        // it.
        const link::CichaPraca cicha;
        CzytajOpcjePpmr(false);
        uklady = CzytajWydrukiZAnalizatora(z);
        // The texts are read even when the layouts failed, so the window gets as much as the
        // analyzer will give.
        teksty = CzytajTekstyUzytkownika(z);
        bledy = cicha.bledy();
    }
    link::PokazPudelko(bledy);
    return uklady && teksty;
}

WynikWysylkiWydrukow WyslijWydrukiDoAnalizatora(ZestawWydrukow& z)
{
    WynikWysylkiWydrukow wynik;
    // Checked before the first write, so a character without a code cannot leave the analyzer with
    // new layouts and old texts.
    if (std::optional<QString> blad = ZnakSpozaStronyKodowej(z, true)) {
        wynik.odmowa = *blad;
        return wynik;
    }
    // The trimmed name is also stored in the caller's set, so that it matches what the analyzer
    // receives.
    z.NazwaOperatora = OperatorDoWysylki(z.NazwaOperatora);
    wynik.uklady = ZapiszPamiecCPU(kBankWydrukow, BajtyUkladow(z.Wydruki));
    // A write the link broke ends the send: no text goes after it.
    if (PrzerwanyZapis(*wynik.uklady))
        return wynik;
    wynik.teksty = ZapiszPamiecCPU(kBankTekstowWydruku, BajtyTekstow(z));
    return wynik;
}

QString TekstNieudanejWysylkiWydrukow(const WynikWysylkiWydrukow& w)
{
    QString tekst = core::Tekst("TxtPrn_001");
    if (!w.odmowa.isEmpty())
        return tekst + QLatin1Char('\n') + w.odmowa;
    link::ZebraneBledy bledy;
    if (w.uklady) {
        tekst += OpisNieudanegoZapisuCPU(*w.uklady, ListaLinii);
        bledy.dodaj(w.uklady->bledy);
    }
    if (w.teksty) {
        tekst += OpisNieudanegoZapisuCPU(*w.teksty, ListaZnakow);
        bledy.dodaj(w.teksty->bledy);
    } else {
        // An unset teksty means that the layout write was broken off and no text was sent; the
        // message says so instead of leaving the texts out.
        tekst += QLatin1Char('\n') + core::Tekst("TxtCpuMem_004") + QLatin1Char(' ') + core::Tekst("TxtPrn_009");
    }
    link::DodajBledyLacza(tekst, bledy);
    return tekst;
}

std::optional<QByteArray> BajtyPlikuWydrukow(const ZestawWydrukow& z)
{
    QByteArray bajty;
    bajty.reserve(kBajtowPlikuWydrukow);
    for (const auto& wydruk : z.Wydruki)
        for (quint8 kod : wydruk)
            bajty.append(static_cast<char>(kod));
    // The operator's name and the texts from the eighth on are not part of these bytes.
    for (int t = 0; t < kTekstowWAnalizatorze; ++t) {
        const std::optional<QByteArray> b = BajtyTekstu(z.TekstyUzytkownika[t], kDlugoscTekstu);
        if (!b)
            return std::nullopt;
        bajty.append(*b);
    }
    return bajty;
}

OdczytPlikuWydrukow CzytajPlikWydrukow(const QString& sciezka, int minimum)
{
    OdczytPlikuWydrukow wynik;
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        wynik.powod = sciezka + QStringLiteral(": ") + plik.errorString();
        return wynik;
    }
    const qint64 rozmiar = plik.size();
    const QByteArray bajty = plik.readAll();
    // The size was taken before reading, so a file that came back shorter or longer than that is
    // refused even when QFile reports no error.
    if (plik.error() != QFileDevice::NoError || bajty.size() != rozmiar) {
        wynik.powod = sciezka + QStringLiteral(": ") + core::Tekst("TxtPrn_010")
                      + (plik.error() != QFileDevice::NoError ? QStringLiteral(" (") + plik.errorString() + QLatin1Char(')')
                                                              : QString());
        return wynik;
    }
    // Only a lower limit: a longer file is returned whole, and the caller takes the part it knows.
    // The message gives actual and required size, for instance 100/260.
    if (bajty.size() < minimum) {
        wynik.powod = sciezka + QStringLiteral(": ") + core::Tekst("TxtScr_005") + QLatin1Char(' ')
                      + QString::number(bajty.size()) + QLatin1Char('/') + QString::number(minimum);
        return wynik;
    }
    wynik.bajty = bajty;
    return wynik;
}

std::optional<QString> OtworzPlikWydrukow(ZestawWydrukow& z, const QString& sciezka)
{
    const OdczytPlikuWydrukow odczyt = CzytajPlikWydrukow(sciezka, kBajtowPlikuWydrukow);
    if (!odczyt.bajty)
        return odczyt.powod;
    // The set is changed only from here on, after the length has been accepted, so a failed read
    // leaves it as it was.
    UkladyZBajtow(z.Wydruki, *odczyt.bajty);
    TekstyZBajtow(z.TekstyUzytkownika, *odczyt.bajty, kTekstowWAnalizatorze);
    return std::nullopt;
}

std::optional<QString> ZapiszPlikWydrukow(const ZestawWydrukow& z, const QString& sciezka)
{
    // The operator is left out because the file does not store the name; a character in it must
    // not prevent saving.
    if (std::optional<QString> blad = ZnakSpozaStronyKodowej(z, false))
        return blad;
    // Has a value here because the check above covered the same texts with the same cut. Loosening
    // that check would make this dereference invalid.
    QByteArray bajty = *BajtyPlikuWydrukow(z);
    // A longer file is not shortened: its bytes past ours stay (a default
    // file keeps its texts 8..16).
    if (QFileInfo(sciezka).isFile() && QFileInfo(sciezka).size() > kBajtowPlikuWydrukow) {
        const OdczytPlikuWydrukow stary = CzytajPlikWydrukow(sciezka, 0);
        if (!stary.bajty)
            return stary.powod;
        // The new file replaces the old one entirely, so the bytes behind our part must be read
        // first and appended, or they would be lost.
        bajty += stary.bajty->mid(kBajtowPlikuWydrukow);
    }
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return sciezka + QStringLiteral(": ") + plik.errorString();
    // QSaveFile writes to a temporary file and puts it in place on commit, so a return before
    // that, or a failed commit, leaves the previous file intact.
    if (plik.write(bajty) != bajty.size() || !plik.commit())
        return sciezka + QStringLiteral(": ") + plik.errorString();
    return std::nullopt;
}

QString SciezkaDomyslnychWydrukow() { return core::PlikDanychLubWydany(kPlikDomyslnychWydrukow); }

std::optional<QString> WczytajDomyslneWydruki(ZestawWydrukow& z)
{
    // Needs the larger minimum because all 16 texts are taken from this file; one saved as an
    // ordinary printout file, with 7 texts, is too short and is refused.
    const OdczytPlikuWydrukow odczyt = CzytajPlikWydrukow(SciezkaDomyslnychWydrukow(), kBajtowDomyslnychWydrukow);
    if (!odczyt.bajty)
        return odczyt.powod;
    UkladyZBajtow(z.Wydruki, *odczyt.bajty);
    TekstyZBajtow(z.TekstyUzytkownika, *odczyt.bajty, kLiczbaTekstow);
    return std::nullopt;
}

QString DomyslnaNazwaPlikuWydrukow() { return QStringLiteral("Print Outs ") + link::stan.gNumerSeryjny; }

} // namespace vx::config
