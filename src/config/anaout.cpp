/*
 * Moves the setup of the analogue outputs between the board, the edit fields and back.
 * CzytajAnaOut fills DaneAnaOut from EE cells and CPU memory; PrzygotujZapisAnaOut checks the
 * typed texts against that data and builds a full plan without using the link; WyslijAnaOut sends
 * the plan and records what failed, which TekstNieudanegoZapisuAnaOut puts into words. The data
 * must be read first, because the plan takes each output's source and its decimals from it. The
 * transfers share link::stan: a cell's bytes arrive in gSlowoEE and a lost link shows in gOffLine.
 */
#include "config/anaout.h"

#include "config/banks.h"
#include "config/quantities.h"
#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/state.h"

#include <QStringList>

#include <cmath>

namespace vx::config {

namespace {

// Limits travel as unsigned words with this offset added, so -32768..32767 becomes 0..65535 and a
// limit of 0 is stored as 0x8000.
constexpr int kPrzesuniecie = 32768;
constexpr int kWielkoscNO = 4;
constexpr int kWielkoscNO2 = 5;
constexpr int kWielkoscNOx = 6;
constexpr int kWielkoscO2 = 0;
constexpr int kWielkoscCO2 = 1;
constexpr int kPierwszyGazListy = 3;  // CO
constexpr int kOstatniGazListy = 12;  // HCl; TOX1 and TOX2 are never offered
// A gas code is 12 * block + gas: CO is 3 as measured, 15 in mg/Nm3 and 27 relative.
constexpr int kGazowWBloku = 12;
constexpr int kBlokowGazow = 3;       // as measured, mg/Nm3, relative

// Both conditions count: an exchange reported as good is still refused while the link is marked
// off-line.
bool WymianaUdana() { return link::OstatniaWymianaUdana() && !link::stan.gOffLine; }

quint8 Lo(int v) { return static_cast<quint8>(v & 0xFF); }
quint8 Hi(int v) { return static_cast<quint8>((v >> 8) & 0xFF); }

// The quantities 39..61 a list always offers: not T1, T2, Hum, PumpFlow.
bool ZawszeOferowana(int q) { return q != 43 && q != 44 && q != 55 && q != 57; }

} // namespace

QString NazwaWyjscia(int kanal)
{
    // Channels are numbered in one run, current outputs first; the voltage outputs start again
    // from U0 at channel kWyjscPradowych.
    return kanal < kWyjscPradowych ? QStringLiteral("I%1").arg(kanal) : QStringLiteral("U%1").arg(kanal - kWyjscPradowych);
}

int CzynnikSkali(int dziesietne)
{
    // Any count other than 1 or 2 means whole numbers. TekstGranicy has the same cases, and the
    // two must change together or a limit is shown at another scale than it is stored.
    if (dziesietne == 1)
        return 10;
    if (dziesietne == 2)
        return 100;
    return 1;
}

int DziesietneZrodla(const DaneAnaOut& dane, int zrodlo)
{
    // A source code outside the descriptor table has no decimals to look up, so its limits are
    // treated as whole numbers.
    if (zrodlo < 0 || zrodlo >= kLiczbaOpisowWielkosci)
        return 0;
    return dane.dziesietne[static_cast<std::size_t>(zrodlo)];
}

std::optional<int> SkalujGranice(double wartosc, int dziesietne)
{
    // Rounding comes before the range check, so the check sees the value that will be stored. With
    // one decimal, 12.3 gives 123; -3276.8 gives -32768 and just fits, while 3276.8 gives 32768
    // and is refused. The finite test also keeps the cast to int defined.
    const double skalowana = core::ZaokraglijDoParzystej(wartosc * CzynnikSkali(dziesietne));
    if (!std::isfinite(skalowana) || skalowana + kPrzesuniecie < 0 || skalowana + kPrzesuniecie > 65535)
        return std::nullopt;
    return static_cast<int>(skalowana);
}

QString TekstGranicy(int wartosc, int dziesietne)
{
    // Inverse of SkalujGranice: 123 with one decimal reads "12.3", with two "1.23", with none
    // "123".
    if (dziesietne == 1)
        return QString::number(wartosc / 10.0, 'f', 1);
    if (dziesietne == 2)
        return QString::number(wartosc / 100.0, 'f', 2);
    return QString::number(wartosc);
}

quint8 OpcjeWyjscia(int plukanie, int blad)
{
    // The flushing choice sits in bits 4-5 and the error choice in bit 0, so 2 and 1 give 33. The
    // other bits are written as 0.
    return static_cast<quint8>(16 * (plukanie & 3) + (blad & 1));
}

int WyborPlukania(quint8 opcje)
{
    // The whole upper half of the byte is taken, not only bits 4-5: 33 gives 2, but 0x40 gives 4,
    // which is no valid choice and falls back to 0.
    const int p = opcje / 16;
    return p <= 3 ? p : 0;
}

int WyborBledu(quint8 opcje) { return opcje & 1; }

std::array<quint8, kBajtowRekorduWyjscia> KodujRekordWyjscia(const KanalWyjscia& k)
{
    // Limits must already be within -32768..32767, as SkalujGranice ensures; Lo and Hi would
    // silently drop higher bits. The low byte goes first: 100 becomes 32868, sent as 100, 128.
    const int min = k.min + kPrzesuniecie;
    const int max = k.max + kPrzesuniecie;
    return {k.zrodlo, k.opcje, Lo(min), Hi(min), Lo(max), Hi(max)};
}

void DekodujRekordWyjscia(const QByteArray& bajty, KanalWyjscia& k)
{
    // The array must hold at least six bytes, as at() does not return a default past the end. The
    // cast keeps bytes above 127 from turning negative in the sums below.
    const auto b = [&](int i) { return static_cast<quint8>(bajty.at(i)); };
    k.zrodlo = b(0);
    k.opcje = b(1);
    k.min = b(2) + 256 * b(3) - kPrzesuniecie;
    k.max = b(4) + 256 * b(5) - kPrzesuniecie;
}

std::optional<quint16> SlowoKalibracji(const QString& tekst)
{
    const std::optional<double> liczba = core::LiczbaZTekstu(tekst);
    if (!liczba)
        return std::nullopt;
    // The range applies to the rounded number, so 65535.4 passes as 65535 and -0.4 as 0. Text that
    // gives no number has already been turned away.
    const double slowo = core::ZaokraglijDoParzystej(*liczba);
    if (!std::isfinite(slowo) || slowo < 0 || slowo > 65535)
        return std::nullopt;
    return static_cast<quint16>(slowo);
}

int KomorkaKalibracji(int kanal)
{
    // The two kinds of output have separate runs of cells, each counted from its own first
    // channel. OpisKomorki does the reverse and must follow a change here.
    return kanal < kWyjscPradowych ? kKomorkaKalibracjiPradowych + kanal
                                   : kKomorkaKalibracjiNapieciowych + kanal - kWyjscPradowych;
}

std::array<quint8, 4> BajtyKalibracji(quint16 dolne, quint16 gorne)
{
    // Low byte first, the order in which CzytajAnaOut puts the words together: 1000 goes out as
    // 232, 3.
    return {Lo(dolne), Hi(dolne), Lo(gorne), Hi(gorne)};
}

std::array<quint8, 4> BajtyZakresow(const std::array<bool, kLiczbaWyjsc>& waskie, int n)
{
    // Cell n carries channels 4n to 4n + 3, one byte each, so cell 1 holds channels 4 to 7. n must
    // stay below kLiczbaKomorekZakresow.
    std::array<quint8, 4> b{};
    for (int k = 0; k < 4; ++k)
        b[static_cast<std::size_t>(k)] = waskie[static_cast<std::size_t>(4 * n + k)] ? 1 : 0;
    return b;
}

// --- Source lists -------------------------------------------------------------

DostepneWielkosci DostepnoscZBajtow(const QByteArray& bajty)
{
    DostepneWielkosci d{};
    // Only bit 0 of a byte decides. Quantities beyond a short reply stay unavailable, because the
    // array starts all false.
    for (int q = 0; q < kDlugoscDostepnosci && q < bajty.size(); ++q)
        d[static_cast<std::size_t>(q)] = (static_cast<quint8>(bajty.at(q)) & 1) != 0;
    return d;
}

QString NazwaZrodla(int kod, bool ppmr)
{
    if (kod < 0 || kod >= kLiczbaZrodel)
        return {};
    // A code in range but without a name gives an empty string too, the same as a code out of
    // range.
    return NazwaWielkosci(kod, ppmr).value_or(QString());
}

QList<PozycjaZrodla> ListaZrodel(DostepneWielkosci d, bool ppmr)
{
    // These two entries must stay at rows 0 and 1, since WybranaPozycja returns those rows without
    // looking at the list.
    QList<PozycjaZrodla> lista = {{QStringLiteral("-OFF-"), kZrodloWylaczone}, {QStringLiteral("--?--"), kZrodloNieznane}};
    const auto dodaj = [&](int q) { lista.append({NazwaZrodla(q, ppmr), q}); };
    // Measured quantities come in code order, but computed CO2 is appended after this loop: with
    // 0, 2 and NO available and 1 not, the order is 0, 2, 1.
    for (int q = 0; q <= 2; ++q)
        if (d[static_cast<std::size_t>(q)])
            dodaj(q);
    // CO2 the CPU computes from O2 where it is not measured.
    if (!d[kWielkoscCO2] && d[kWielkoscO2] && d[kWielkoscNO])
        dodaj(kWielkoscCO2);
    // Whole blocks follow one another, so the gases are grouped by unit. Availability is looked up
    // by the gas alone: NO offers 4, 16 and 28, and with it NOx offers 6, 18 and 30. The NOx flag
    // is set in this function's own copy of d.
    for (int b = 0; b < kBlokowGazow; ++b)
        for (int g = kPierwszyGazListy; g <= kOstatniGazListy; ++g) {
            // NOx comes from NO or NO2.
            if (g == kWielkoscNOx && (d[kWielkoscNO] || d[kWielkoscNO2]))
                d[kWielkoscNOx] = true;
            if (d[static_cast<std::size_t>(g)])
                dodaj(kGazowWBloku * b + g);
        }
    // Availability is not consulted from here on; only the fixed exceptions are left out.
    for (int q = kPierwszaPozostala; q < kLiczbaZrodel; ++q)
        if (ZawszeOferowana(q))
            dodaj(q);
    return lista;
}

int KodWyswietlania(int zrodlo)
{
    if (zrodlo == kZrodloWylaczone)
        return kZrodloWylaczone;
    if (zrodlo >= 0 && zrodlo < kLiczbaZrodel)
        return zrodlo;
    // Negative codes and those past the last source end here, so the display gets only "off",
    // "unknown" or a code in range.
    return kZrodloNieznane;
}

QString TekstKoduWyswietlania(int kod, bool ppmr)
{
    if (kod == kZrodloWylaczone)
        return QStringLiteral("-OFF-");
    if (kod == kZrodloNieznane)
        return QStringLiteral("--?--");
    return NazwaZrodla(kod, ppmr);
}

int WybranaPozycja(const QList<PozycjaZrodla>& lista, int kod)
{
    if (kod == kZrodloWylaczone)
        return 0;
    // The search skips the two fixed rows. A source that is valid but not offered, such as NO2
    // where it is unavailable, ends at row 1, "--?--".
    for (qsizetype i = 2; i < lista.size(); ++i)
        if (lista[i].kod == kod)
            return static_cast<int>(i);
    return 1;
}

// --- Test order -----------------------------------------------------------------

std::optional<std::array<int, 6>> ParametryTestu(int kanal, int wartosc)
{
    if (kanal < 0 || kanal >= kLiczbaWyjsc || wartosc < 0 || wartosc > kMaksWartoscTestowa)
        return std::nullopt;
    // The value is split low byte first, with bit 7 set in the high one: 1000 gives 232 and 3 |
    // 0x80 = 131.
    return std::array<int, 6>{kanal, 1, wartosc % 256, (wartosc / 256) | 0x80, 0, 0};
}

// The second parameter is 0 here where a test sends 1, and no channel has to be given.
std::array<int, 6> ParametryZwolnienia() { return {0, 0, 0, 0, 0, 0}; }

bool WyslijRozkazTestu(const std::array<int, 6>& p)
{
    // Taken once, so the order and the expected reply length refer to the same module.
    const quint8 adres = link::AdresModulu();
    return link::WymianaRozkazu(adres, link::kRozkazTestuWyjscia, {p[0], p[1], p[2], p[3], p[4], p[5]},
                                link::DlugoscOdpowiedziModulu(adres))
           && !link::stan.gOffLine;
}

// --- Transfers ------------------------------------------------------------------

bool CzytajAnaOut(DaneAnaOut& dane)
{
    // Held until the function returns, so it covers the cell reads and the CPU read alike. A false
    // result can leave dane partly overwritten, and it must not then be used as a full reading.
    const link::PrzypietyAdres przypiety;
    const auto czytajKomorke = [](int komorka) -> std::optional<std::array<quint8, 4>> {
        link::CzytajEE(komorka);
        if (!WymianaUdana())
            return std::nullopt;
        // The next read reuses this shared word, so the four bytes, starting at index 1, are
        // copied out at once.
        const auto& s = link::stan.gSlowoEE;
        return std::array<quint8, 4>{s[1], s[2], s[3], s[4]};
    };
    // Voltage channels first, then current ones, as the board is read.
    for (const int pierwszy : {kWyjscPradowych, 0})
        for (int i = 0; i < kWyjscPradowych; ++i) {
            const int kanal = pierwszy + i;
            const auto b = czytajKomorke(KomorkaKalibracji(kanal));
            if (!b)
                return false;
            auto& k = dane.kanaly[static_cast<std::size_t>(kanal)];
            k.kalDolne = static_cast<quint16>((*b)[0] | ((*b)[1] << 8));
            k.kalGorne = static_cast<quint16>((*b)[2] | ((*b)[3] << 8));
        }
    for (int n = 0; n < kLiczbaKomorekZakresow; ++n) {
        const auto b = czytajKomorke(kKomorkaZakresow + n);
        if (!b)
            return false;
        for (int k = 0; k < 4; ++k)
            dane.kanaly[static_cast<std::size_t>(4 * n + k)].zakres = (*b)[static_cast<std::size_t>(k)];
    }

    // The records and the quantities' descriptors, confirmed together.
    QList<ObszarCPU> obszary{{kBankNastaw, kAdresRekordowWyjsc, kBajtowRekordowWyjsc / kDlugoscBlokuCPU}};
    // Descriptors are appended in quantity order behind the records, so descriptor q comes back as
    // block q + 1. An area added in front would shift every index used below.
    for (int q = 0; q < kLiczbaOpisowWielkosci; ++q)
        obszary.append({kBankOpisowWielkosci, kAdresOpisowWielkosci + kOdstepOpisowWielkosci * q, 1});
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
    // Checked before any block is touched; first() and at() need the blocks to be there.
    if (!odczyt.kompletny)
        return false;
    const QByteArray& rekordy = odczyt.bloki.first();
    // Records lie back to back in channel order, six bytes each, so channel 2 starts at byte 12.
    for (int ch = 0; ch < kLiczbaWyjsc; ++ch)
        DekodujRekordWyjscia(rekordy.mid(ch * kBajtowRekorduWyjscia, kBajtowRekorduWyjscia),
                             dane.kanaly[static_cast<std::size_t>(ch)]);
    for (int q = 0; q < kLiczbaOpisowWielkosci; ++q) {
        const QByteArray& opis = odczyt.bloki.at(q + 1);
        dane.dziesietne[static_cast<std::size_t>(q)] = static_cast<quint8>(opis.at(8));
        // The unit is kept as its number in text form, a byte of 12 giving "12"; no unit name is
        // looked up here.
        dane.jednostki[static_cast<std::size_t>(q)] = QString::number(static_cast<quint8>(opis.at(7)));
    }
    return true;
}

std::optional<DostepneWielkosci> CzytajDostepnosc()
{
    if (const auto b = CzytajObszarCPU(kBankDostepnosci, 0, 1, true))
        return DostepnoscZBajtow(*b);
    // Older CPUs have no bank 31: their table is in bank 0.
    link::stan.gOffLine = false;
    // Both tables are decoded alike. Nothing is returned only when neither bank could be read.
    if (const auto b = CzytajObszarCPU(kBankOpisowWielkosci, kAdresDostepnosciZapas))
        return DostepnoscZBajtow(*b);
    return std::nullopt;
}

std::variant<PlanZapisuAnaOut, BladPola> PrzygotujZapisAnaOut(const DaneAnaOut& dane,
                                                             const std::array<WejscieKanalu, kLiczbaWyjsc>& wejscie)
{
    // Everything is checked before anything is sent, so a typing error cannot leave the board half
    // written. The first bad field ends the work and is returned in place of the plan.
    PlanZapisuAnaOut plan;
    std::array<bool, kLiczbaWyjsc> waskie{};
    for (int ch = 0; ch < kLiczbaWyjsc; ++ch)
        waskie[static_cast<std::size_t>(ch)] = wejscie[static_cast<std::size_t>(ch)].waski;
    for (int n = 0; n < kLiczbaKomorekZakresow; ++n)
        plan.zakresy[static_cast<std::size_t>(n)] = BajtyZakresow(waskie, n);

    // This order also decides which error is told first: a bad calibration of a voltage output
    // comes before one of a current output, and both before any bad limit.
    for (const int pierwszy : {kWyjscPradowych, 0})
        for (int i = 0; i < kWyjscPradowych; ++i) {
            const int ch = pierwszy + i;
            const WejscieKanalu& w = wejscie[static_cast<std::size_t>(ch)];
            const std::optional<quint16> dolne = SlowoKalibracji(w.kalDolne);
            if (!dolne)
                return BladPola{ch, PoleWyjscia::KalDolne};
            const std::optional<quint16> gorne = SlowoKalibracji(w.kalGorne);
            if (!gorne)
                return BladPola{ch, PoleWyjscia::KalGorne};
            plan.kalibracja[static_cast<std::size_t>(ch)] = BajtyKalibracji(*dolne, *gorne);
        }

    for (int ch = 0; ch < kLiczbaWyjsc; ++ch) {
        const WejscieKanalu& w = wejscie[static_cast<std::size_t>(ch)];
        // Starts from the data read, so the source is kept from dane; a newly chosen source must
        // be put there before this call.
        KanalWyjscia k = dane.kanaly[static_cast<std::size_t>(ch)];
        k.opcje = OpcjeWyjscia(w.plukanie, w.blad);
        // The source sets the scale of the typed limits: "12.3" is stored as 123 with one decimal
        // but as 12 with none.
        const int dziesietne = DziesietneZrodla(dane, k.zrodlo);
        for (const PoleWyjscia pole : {PoleWyjscia::Min, PoleWyjscia::Max}) {
            const std::optional<double> liczba = core::LiczbaZTekstu(pole == PoleWyjscia::Min ? w.min : w.max);
            // Text that is no number and a number that does not fit end the same way, as an error
            // of this field.
            const std::optional<int> wartosc = liczba ? SkalujGranice(*liczba, dziesietne) : std::nullopt;
            if (!wartosc)
                return BladPola{ch, pole};
            (pole == PoleWyjscia::Min ? k.min : k.max) = *wartosc;
        }
        // Appended only after both limits are set, and in channel order, on which WyslijAnaOut
        // relies when it names a byte by its position.
        for (const quint8 b : KodujRekordWyjscia(k))
            plan.rekordy.append(static_cast<char>(b));
    }
    return plan;
}

WynikZapisuAnaOut WyslijAnaOut(const PlanZapisuAnaOut& plan)
{
    WynikZapisuAnaOut wynik;
    const link::PrzypietyAdres przypiety;
    // Set up before the first write and asked for its errors after the last, so cells and records
    // are both covered.
    link::CichaPraca cicha;
    bool lacze = true;
    const auto zapisz = [&](int komorka, const std::array<quint8, 4>& b) {
        // Once the link is lost, later cells are listed as not reached without being tried. The
        // cell that met the loss is listed as failed, so no cell is in both lists.
        if (!lacze) {
            wynik.komorkiNieosiagniete.append(komorka);
            return;
        }
        // A cell that fails while the board still answers does not stop the rest; the following
        // cells are written as usual.
        if (link::ZapiszIZweryfikujSlowoEE(komorka, b[0], b[1], b[2], b[3], false))
            return;
        wynik.komorkiNieudane.append(komorka);
        // A board that stopped answering gets nothing more.
        if (link::stan.gOffLine)
            lacze = false;
    };
    for (int n = 0; n < kLiczbaKomorekZakresow; ++n)
        zapisz(kKomorkaZakresow + n, plan.zakresy[static_cast<std::size_t>(n)]);
    for (const int pierwszy : {kWyjscPradowych, 0})
        for (int i = 0; i < kWyjscPradowych; ++i)
            zapisz(KomorkaKalibracji(pierwszy + i), plan.kalibracja[static_cast<std::size_t>(pierwszy + i)]);

    // With the link lost the records are not tried and wynik.rekordy stays empty, which the
    // failure text tells apart from a write that was tried and not confirmed.
    if (lacze) {
        // lang-keys: frmAOU_007 frmAOU_008 frmAOU_009 frmAOU_010 frmAOU_015
        const QString pola[kBajtowRekorduWyjscia] = {
            core::Tekst("frmAOU_007"),
            core::Tekst("frmAOU_010") + QLatin1Char('/') + core::Tekst("frmAOU_015"),
            core::Tekst("frmAOU_008"),
            core::Tekst("frmAOU_008"),
            core::Tekst("frmAOU_009"),
            core::Tekst("frmAOU_009"),
        };
        QList<BajtCPU> bajty;
        // Each byte carries its own label for the failure text: k = 15 is channel 2 (15 / 6),
        // field 3 (15 % 6), the high byte of its lower limit. The order of pola must match
        // KodujRekordWyjscia.
        for (int k = 0; k < plan.rekordy.size(); ++k)
            bajty.append({kAdresRekordowWyjsc + k, static_cast<quint8>(plan.rekordy.at(k)),
                          NazwaWyjscia(k / kBajtowRekorduWyjscia) + QLatin1Char(' ') + pola[k % kBajtowRekorduWyjscia]});
        wynik.rekordy = ZapiszPamiecCPU(kBankNastaw, bajty);
    }
    wynik.bledy = cicha.bledy();
    return wynik;
}

namespace {

// "I0-I3 range", "U2 calibration".
QString OpisKomorki(int komorka)
{
    // The tests run from the highest cells down, so the range cells must lie above both
    // calibration runs and the voltage run above the current one. Range cell 1 is named by its
    // channels 4 and 7.
    if (komorka >= kKomorkaZakresow) {
        const int n = komorka - kKomorkaZakresow;
        return NazwaWyjscia(4 * n) + QLatin1Char('-') + NazwaWyjscia(4 * n + 3) + QLatin1Char(' ')
               + core::Tekst("TxtAOU_001");
    }
    const int kanal = komorka >= kKomorkaKalibracjiNapieciowych ? kWyjscPradowych + komorka - kKomorkaKalibracjiNapieciowych
                                                                : komorka - kKomorkaKalibracjiPradowych;
    return NazwaWyjscia(kanal) + QLatin1Char(' ') + core::Tekst("frmAOU_017");
}

QString ListaKomorek(const QList<int>& komorki)
{
    QStringList czesci;
    for (const int k : komorki)
        czesci.append(OpisKomorki(k) + QStringLiteral(" (") + core::Tekst("TxtAOU_002") + QLatin1Char(' ')
                      + QString::number(k) + QLatin1Char(')'));
    return czesci.join(QStringLiteral(", "));
}

} // namespace

QString TekstNieudanegoZapisuAnaOut(const WynikZapisuAnaOut& w)
{
    // Stays empty, giving an empty text, when all cells and records were confirmed and the link
    // had no errors.
    QStringList linie;
    if (!w.komorkiNieudane.isEmpty())
        linie.append(core::Tekst("TxtAOU_003") + QLatin1Char(' ') + ListaKomorek(w.komorkiNieudane));
    if (!w.komorkiNieosiagniete.isEmpty())
        linie.append(core::Tekst("TxtAOU_004") + QLatin1Char(' ') + ListaKomorek(w.komorkiNieosiagniete));
    // An empty result means the records were never sent; one that is present but unconfirmed
    // brings its own description.
    if (!w.rekordy)
        linie.append(core::Tekst("TxtAOU_004") + QLatin1Char(' ') + core::Tekst("TxtAOU_005"));
    else if (!w.rekordy->zweryfikowany())
        linie.append(TekstNieudanegoZapisuCPU(*w.rekordy));
    // A failed record write names the link's troubles itself.
    const QString lacze = link::TekstBledowLacza(w.bledy);
    // Link errors are told even after a fully confirmed save, since the condition does not ask
    // whether a cell failed.
    if ((!w.rekordy || w.rekordy->zweryfikowany()) && !w.bledy.bezBledow() && !lacze.isEmpty())
        linie.append(lacze);
    return linie.join(QLatin1Char('\n'));
}

} // namespace vx::config
