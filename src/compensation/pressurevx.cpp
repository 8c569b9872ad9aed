/*
 * Turns the typed 5x5 pressure table into board cells and back, and runs the exchanges with the
 * module. A save starts with NiezapisywalnePole refusing texts that have no 16-bit word;
 * SortujTabeleCisnienia then orders rows and columns, PlanZapisuTabeli turns the result into a
 * list of cell writes, and ZapiszTabeleCisnienia sends that list. A read goes through
 * CzytajTabeleCisnienia, and PrzyjmijOdczytTabeli merges only the answered cells into the table
 * held by the caller. The functions keep no state of their own, so the same number of decimals has
 * to be passed at each step of one save.
 */
#include "compensation/pressurevx.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "irboards/irparams.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <algorithm>
#include <cmath>

namespace vx::compensation {

namespace {

constexpr int N = kWymiarTabeliCisnienia;

double Potega(int d) { return std::pow(10.0, d); }

QString Indeks(const char* nazwa, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i); }

// The stored word of a typed value times `mnoznik`: value x mnoznik + 32768
// rounded half to even, nothing when not a number or outside 0..65535.
std::optional<int> Slowo(const QString& tekst, double mnoznik)
{
    const auto v = core::LiczbaZTekstu(tekst);
    // LiczbaZTekstu may give no value, so that test has to come before the dereference.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    // Pressure 1013.2 with factor 10 gives 10132 + 32768 = 42900. The range is tested after
    // rounding, so 65535.4 still fits as 65535, while 65535.6 becomes 65536 and is refused.
    const double w = core::ZaokraglijDoParzystej(*v * mnoznik + 32768.0);
    // Finiteness is tested again because a finite input can overflow in the multiplication. Past
    // this test the cast to int is in range.
    if (!std::isfinite(w) || w < 0 || w > 65535)
        return std::nullopt;
    return int(w);
}

// Low byte first: 42900 is 0xA794, so b0 = 0x94 and b1 = 0xA7. `slowo` must already lie in
// 0..65535, as Slowo guarantees; higher bits would be cut off by the cast.
BajtyKomorki Komorka(int slowo, quint8 b3) { return {quint8(slowo & 0xFF), quint8(slowo >> 8), 0, b3}; }

// Used for ordering only: a text that is no number sorts as 0 here, whereas Slowo rejects it.
double Liczba(const QString& tekst) { return core::LiczbaZTekstu(tekst).value_or(0.0); }

// The first position in k..4 with the strictly smallest number.
template <typename Tablica>
int Najmniejszy(const Tablica& teksty, int k)
{
    // The search starts from k itself and compares strictly, so with equal numbers the earlier
    // position stays and SortujTabeleCisnienia makes no needless swap.
    int m = k;
    for (int i = k + 1; i < N; ++i)
        if (Liczba(teksty[std::size_t(i)]) < Liczba(teksty[std::size_t(m)]))
            m = i;
    return m;
}

} // namespace

// --- mode ---------------------------------------------------------------------

BajtyTrybu BajtyOpcjiCisnienia(int opcja)
{
    // The option packs two choices: below 2 means one point, and parity gives the variant. Option
    // 2 thus yields 0x55 with 0x5A, option 1 yields 0xFF with 0xAA.
    const bool jeden = opcja < 2;
    return {quint8(opcja % 2 == 0 ? kWariantPC104 : kWariantSensor), jeden ? kTrybJednegoPunktu : kTrybTabeli, jeden};
}

QString PodpisOpcjiCisnienia(int opcja)
{
    static const char* const podpisy[] = {"jednopunktowa (PC104)", "jednopunktowa (sensor)", "wielopunktowa (PC104)",
                                          "wielopunktowa (sensor)"};
    return opcja >= 0 && opcja < 4 ? QString::fromLatin1(podpisy[opcja]) : QString();
}

int OpcjaCisnienia(quint8 wariant, bool jednopunktowy)
{
    if (wariant == kWariantPC104)
        return jednopunktowy ? 0 : 2;
    if (wariant == kWariantSensor)
        return jednopunktowy ? 1 : 3;
    return 1;
}

std::optional<bool> TrybZBajtu(quint8 b3)
{
    if (b3 == kTrybJednegoPunktu)
        return true;
    if (b3 == kTrybTabeli)
        return false;
    return std::nullopt;
}

// --- numbers ------------------------------------------------------------------

int DziesietneCisnienia(int kodDP) { return kodDP > 4 || kodDP < 0 ? 0 : kodDP; }

QString FormatWartosciCisnienia(int d)
{
    return d <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, QLatin1Char('0'));
}

// Undoes the scaling of Slowo: a stored 2050 with d = 2 is shown as 20.50 in the regional format.
// `d` must be the one the value was stored with, or the decimal point moves.
QString TekstWartosciTabeli(double przechowana, int d) { return core::TekstLiczbyRegionalny(przechowana / Potega(d), d); }

// --- the held table -----------------------------------------------------------

void WpiszKomorkeCisnienia(TabelaCisnienia& t, int komorka, const BajtyKomorki& b)
{
    // Decoded once for all three ranges, since cells of each kind carry their number in b0-b1. The
    // value stays scaled as on the board; only the display functions divide it.
    const double v = core::ZOffset16(b[0], b[1]);
    if (komorka >= kKomorkaGazuOdniesienia && komorka < kKomorkaGazuOdniesienia + N) {
        t.GazyOdniesienia[std::size_t(komorka - kKomorkaGazuOdniesienia)] = {v, double(b[3])};
    } else if (komorka >= kKomorkaCisnieniaOdniesienia && komorka < kKomorkaCisnieniaOdniesienia + N) {
        t.CisnieniaOdniesienia[std::size_t(komorka - kKomorkaCisnieniaOdniesienia)] = {v, double(b[3])};
    } else if (komorka >= kKomorkaOdczytuCisnienia && komorka < kKomorkaOdczytuCisnienia + kLiczbaOdczytowCisnienia) {
        // Readings lie row after row: cell 183 gives k = 13, which is row 2, column 3. Their b3 is
        // not kept, because use is decided by the flags of the row and the column.
        const int k = komorka - kKomorkaOdczytuCisnienia;
        t.Odczyty[std::size_t(k / N)][std::size_t(k % N)] = v;
    }
}

std::vector<int> SpadajaceOdczyty(const TabelaCisnienia& t)
{
    std::vector<int> wynik;
    for (int j = 0; j < N; ++j) {
        // A stored b3 of 0 means used, so any other value skips the whole column.
        if (t.GazyOdniesienia[std::size_t(j)][1] != 0)
            continue;
        // Starts at 1 because each row is compared with the one before it. An unused row is not
        // bridged: with rows 1 and 3 used and row 2 not, neither pair is compared.
        for (int i = 1; i < N; ++i) {
            const bool oba = t.CisnieniaOdniesienia[std::size_t(i - 1)][1] == 0 && t.CisnieniaOdniesienia[std::size_t(i)][1] == 0;
            // Equal readings are not a fall. If column 2 holds 120 in row 0 and 100 in row 1, the
            // result gets 5 x 1 + 2 = 7. The list runs column by column, so it is not sorted by
            // index.
            if (oba && t.Odczyty[std::size_t(i - 1)][std::size_t(j)] > t.Odczyty[std::size_t(i)][std::size_t(j)])
                wynik.push_back(N * i + j);
        }
    }
    return wynik;
}

// --- the table as typed ----------------------------------------------------------

std::optional<QString> NiezapisywalnePole(const PolaTabeliCisnienia& pola, int d)
{
    // The use flags are not consulted: PlanZapisuTabeli writes unused rows and columns too, so
    // their boxes must be storable as well. With d = 4 the text 3.5 becomes 35000 + 32768 = 67768
    // and is reported; the highest storable value is then 3.2767.
    for (int k = 0; k < N; ++k) {
        if (!Slowo(pola.txtRef[std::size_t(k)], Potega(d)))
            return Indeks("txtRef", k);
        // Pressures are typed in hPa and stored in tenths, hence the fixed factor 10 whatever the
        // decimals of the result.
        if (!Slowo(pola.txtPress[std::size_t(k)], 10.0))
            return Indeks("txtPress", k);
        for (int j = 0; j < N; ++j)
            if (!Slowo(pola.txtSignal1[std::size_t(N * k + j)], Potega(d)))
                return Indeks("txtSignal1", N * k + j);
    }
    return std::nullopt;
}

SortowanieTabeli SortujTabeleCisnienia(const PolaTabeliCisnienia& pola, const std::function<void()>& krok)
{
    // The work is done on copies, so the boxes of `pola` stay as typed. Its readings and flags are
    // not moved at all; PlanZapisuTabeli finds them through `wiersze` and `kolumny`.
    SortowanieTabeli s;
    s.txtPress = pola.txtPress;
    s.txtRef = pola.txtRef;
    for (int k = 0; k < N; ++k) {
        const std::size_t ks = std::size_t(k);
        // Text and source index must be swapped together, or readings would be written beside
        // another row's pressure. Pressures 1000, 950, 980, 1100, 1050 end as 950, 980, 1000,
        // 1050, 1100 with `wiersze` 1, 2, 0, 4, 3.
        if (const int m = Najmniejszy(s.txtPress, k); m != k) {
            std::swap(s.txtPress[ks], s.txtPress[std::size_t(m)]);
            std::swap(s.wiersze[ks], s.wiersze[std::size_t(m)]);
        }
        if (const int m = Najmniejszy(s.txtRef, k); m != k) {
            std::swap(s.txtRef[ks], s.txtRef[std::size_t(m)]);
            std::swap(s.kolumny[ks], s.kolumny[std::size_t(m)]);
        }
        // Called after each k, swap or not, so the progress always advances five times.
        if (krok)
            krok();
    }
    return s;
}

std::vector<ZapisKomorkiCisnienia> PlanZapisuTabeli(const PolaTabeliCisnienia& pola, const SortowanieTabeli& s, int d)
{
    std::vector<ZapisKomorkiCisnienia> plan;
    for (int k = 0; k < N; ++k) {
        const std::size_t ks = std::size_t(k);
        // `r` and `c` are the source row and column now standing at position k. The texts in `s`
        // have already moved and are taken by k, but the flags in `pola` have not and need `r` and
        // `c`.
        const int r = s.wiersze[ks];
        const int c = s.kolumny[ks];
        // A text without a word would silently become word 0 here, which is why NiezapisywalnePole
        // must have passed the same `pola` with the same `d`.
        plan.push_back({kKomorkaGazuOdniesienia + k,
                        Komorka(Slowo(s.txtRef[ks], Potega(d)).value_or(0),
                                pola.cbRefGasOnOff[std::size_t(c)] ? kFlagaUzyty : kFlagaNieuzyty),
                        Indeks("txtRef", k)});
        plan.push_back({kKomorkaCisnieniaOdniesienia + k,
                        Komorka(Slowo(s.txtPress[ks], 10.0).value_or(0),
                                pola.Check2[std::size_t(r)] ? kFlagaUzyty : kFlagaNieuzyty),
                        Indeks("txtPress", k)});
        for (int j = 0; j < N; ++j) {
            // Both indexes are translated: with source row 1 at k = 0 and unmoved columns, j = 2
            // takes box 5 x 1 + 2 = 7 and writes it to cell 172.
            const int zrodlo = N * r + s.kolumny[std::size_t(j)];
            plan.push_back({kKomorkaOdczytuCisnienia + N * k + j,
                            Komorka(Slowo(pola.txtSignal1[std::size_t(zrodlo)], Potega(d)).value_or(0), 0),
                            Indeks("txtSignal1", zrodlo)});
        }
    }
    return plan;
}

// --- exchanges ------------------------------------------------------------------

OdczytTabeliCisnienia CzytajTabeleCisnienia(const std::function<void()>& krok)
{
    // Lives until the function returns, so all the reads of the table fall within its scope.
    const link::PrzypietyAdres przypiety;
    OdczytTabeliCisnienia o;
    // A failed read is only noted and the loop goes on, so one silent cell does not cost the rest.
    // Its bytes still land in `o.tabela`; consumers must check `bezOdpowiedzi` before using a
    // value.
    const auto czytaj = [&o](int komorka) {
        bool udany = false;
        const BajtyKomorki b = CzytajKomorkeModulu(komorka, false, &udany);
        if (!udany)
            o.bezOdpowiedzi.push_back(komorka);
        return b;
    };
    o.tryb = czytaj(kKomorkaTrybuCisnienia);
    if (krok)
        krok();
    for (int i = 0; i < N; ++i) {
        for (const int komorka : {kKomorkaGazuOdniesienia + i, kKomorkaCisnieniaOdniesienia + i})
            WpiszKomorkeCisnienia(o.tabela, komorka, czytaj(komorka));
        for (int j = 0; j < N; ++j) {
            const int komorka = kKomorkaOdczytuCisnienia + N * i + j;
            WpiszKomorkeCisnienia(o.tabela, komorka, czytaj(komorka));
            // One step per reading and one for cell 62 make 1 + 25 = 26, equal to
            // kKrokiOdczytuTabeli; the reference and pressure reads report none.
            if (krok)
                krok();
        }
    }
    return o;
}

std::vector<int> KomorkiTabeliCisnienia()
{
    std::vector<int> k;
    // One loop is enough because the three ranges adjoin: 160..164, 165..169 and 170..194, 35
    // cells together.
    for (int c = kKomorkaGazuOdniesienia; c < kKomorkaOdczytuCisnienia + kLiczbaOdczytowCisnienia; ++c)
        k.push_back(c);
    return k;
}

void PrzyjmijOdczytTabeli(TabelaCisnienia& tabela, std::vector<int>& nieznane, const OdczytTabeliCisnienia& odczyt)
{
    const auto brak = [&odczyt](int komorka) {
        return std::find(odczyt.bezOdpowiedzi.begin(), odczyt.bezOdpowiedzi.end(), komorka) != odczyt.bezOdpowiedzi.end();
    };
    const TabelaCisnienia& t = odczyt.tabela;
    for (std::size_t j = 0; j < std::size_t(N); ++j) {
        if (!brak(kKomorkaGazuOdniesienia + int(j)))
            tabela.GazyOdniesienia[j] = t.GazyOdniesienia[j];
        if (!brak(kKomorkaCisnieniaOdniesienia + int(j)))
            tabela.CisnieniaOdniesienia[j] = t.CisnieniaOdniesienia[j];
        // Here j is the row and k the column, so the cell is 170 + 5j + k.
        for (std::size_t k = 0; k < std::size_t(N); ++k)
            if (!brak(kKomorkaOdczytuCisnienia + N * int(j) + int(k)))
                tabela.Odczyty[j][k] = t.Odczyty[j][k];
    }
    // Whatever is not listed as unanswered counts as read, so `odczyt` must come from a pass over
    // the whole table. A cell known earlier that fails this time is not put back into `nieznane`;
    // its older value still stands.
    std::erase_if(nieznane, [&brak](int komorka) { return !brak(komorka); });
}

bool ZapiszTrybCisnienia(int opcja)
{
    // Spans both byte writes, the order after them and the read-back.
    const link::PrzypietyAdres przypiety;
    const BajtyTrybu t = BajtyOpcjiCisnienia(opcja);
    link::ZapiszBajtEE(kKomorkaTrybuCisnienia, 2, t.b2);
    // The result is fetched after each exchange, before the next one replaces it, and accumulated.
    // A failed first write does not stop the later steps; it only makes the final answer false.
    bool udane = link::OstatniaWymianaUdana();
    link::ZapiszBajtEE(kKomorkaTrybuCisnienia, 3, t.b3);
    udane = link::OstatniaWymianaUdana() && udane;
    link::Rozkaz0();
    udane = link::OstatniaWymianaUdana() && udane;
    bool odczytana = false;
    const BajtyKomorki b = CzytajKomorkeModulu(kKomorkaTrybuCisnienia, false, &odczytana);
    // Sent without error is not enough: the cell must also read back with both bytes. Only bytes 2
    // and 3 are written and compared, so the one-point pressure in b0-b1 plays no part.
    return udane && odczytana && b[2] == t.b2 && b[3] == t.b3;
}

ZapisCisnienia ZapiszCisnienieJednopunktowe(int p)
{
    ZapisCisnienia z;
    const core::Bajty16 b = core::DoOffset16(p);
    // The read-back value is stored by the callback, separately from the verdict, so a caller can
    // show what the board holds even when it differs from `p`. In `s` the low and high byte sit at
    // 1 and 2, not at 0 and 1.
    z.zweryfikowany = irboards::PrzyjmijOdczyt(
        link::ZapiszIZweryfikujPolSlowaEE(kKomorkaTrybuCisnienia, 0, b.lo, b.hi, false),
        [&](const auto& s) { z.odczytane = core::ZOffset16(s[1], s[2]); });
    return z;
}

WynikZapisuTabeli ZapiszTabeleCisnienia(const std::vector<ZapisKomorkiCisnienia>& plan,
                                        const std::function<void(int)>& poZapisie)
{
    const link::PrzypietyAdres przypiety;
    // Must outlive the read-back below, since its collected errors are taken only at the end.
    const link::CichaPraca cicha;
    WynikZapisuTabeli w;
    QList<link::KomorkaDoSprawdzenia> wyslane;
    for (std::size_t n = 0; n < plan.size(); ++n) {
        const BajtyKomorki& b = plan[n].bajty;
        // Listed before the write is tried, so a cell whose echo failed is also known to the
        // check; the bytes may have reached the board all the same.
        wyslane.append(link::KomorkaDoSprawdzenia{plan[n].komorka, {b[0], b[1], b[2], b[3]}});
        if (!link::ZapiszSlowoEEZEchem(plan[n].komorka, b[0], b[1], b[2], b[3])) {
            wyslane.last().potwierdzonaEchem = false;
            // `n` is the index in `plan`, not the cell number. The remaining writes are not sent,
            // so `zapisane` equals this index.
            w.blad = int(n);
            break;
        }
        ++w.zapisane;
        if (poZapisie)
            poZapisie(int(n));
    }
    // Runs after a failed write too, so the result describes the cells sent so far. The errors are
    // fetched after it in order to include those of the read-back.
    w.odczyt = link::SprawdzKomorki(link::KomorkiDoOdczytu(wyslane));
    w.bledy = cicha.bledy();
    return w;
}

QString TekstBleduKomorkiCisnienia(int komorka, const QString& pole)
{
    QString t = core::Tekst("txtFlashEE_008") + QLatin1Char('\n') + core::Tekst("frmPAvx2_001") + QLatin1Char(' ')
                + QString::number(komorka);
    if (!pole.isEmpty())
        t += QStringLiteral(" (%1)").arg(pole);
    return t;
}

QString TekstNieudanegoZapisuTabeli(const WynikZapisuTabeli& wynik, const std::vector<ZapisKomorkiCisnienia>& plan)
{
    QString t;
    // `blad` indexes the plan that was sent, so the same plan must be passed here. Without a
    // failed write, when only the read-back disagreed, the general text is used and the lines
    // added below give the cells.
    if (wynik.blad && std::size_t(*wynik.blad) < plan.size())
        t = TekstBleduKomorkiCisnienia(plan[std::size_t(*wynik.blad)].komorka, plan[std::size_t(*wynik.blad)].pole);
    else
        t = core::Tekst("txtFlashEE_008");
    link::DodajLinieSprawdzenia(t, wynik.odczyt);
    link::DodajBledyLacza(t, wynik.bledy);
    return t;
}

} // namespace vx::compensation
