/*
 * Converts the texts of two five-point tables into 22 four-byte cells and back, and exchanges
 * those cells with the selected module. On the way out SprawdzPolaDryftu parses the texts and
 * yields an area only when all of them pass; ZapiszDryft sends it cell by cell, reads it back
 * through CzytajDryft and sorts the failures into lists, which TekstNieudanegoZapisuDryftu words
 * for the user. On the way in PolaZOdczytu decodes only the cells that answered. The cell number
 * links all of this: it gives the place in the area, the table, the field and its caption.
 */
#include "compensation/drift.h"

#include "compensation/cells.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/cellcheck.h"
#include "link/orders.h"
#include "link/readconfirm.h"
#include "link/state.h"
#include "link/transport.h"

#include <algorithm>
#include <cmath>

namespace vx::compensation {

namespace {

// Cells per table: one reference, five signals and five temperatures. The divisions and remainders
// below rely on this, so it has to change together with kLiczbaPunktowDryftu.
constexpr int kOdstepTabel = 11;

// Position in the area, e.g. cell 427 gives 11. A cell outside the tables gives a value outside
// 0..21, which callers taking arbitrary cell numbers test before using it.
int Indeks(int komorka) { return komorka - kPierwszaKomorkaDryftu; }

// A typed value: digit-group blanks belong to the number; rounded half to
// even, within [minimum, maksimum].
std::optional<qint64> Calkowita(const QString& tekst, qint64 minimum, qint64 maksimum)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba)
        return std::nullopt;
    // Rounding comes before the range test, so 16777215.4 still passes as 16777215. The isfinite
    // test is needed because NaN is neither below nor above a limit and would otherwise reach the
    // integer cast.
    const double v = core::ZaokraglijDoParzystej(*liczba);
    if (!std::isfinite(v) || v < double(minimum) || v > double(maksimum))
        return std::nullopt;
    return static_cast<qint64>(v);
}

std::optional<double> Temperatura(const QString& tekst)
{
    const auto liczba = core::LiczbaZGrupami(tekst);
    if (!liczba || *liczba < kMinTemperaturaDryftu || *liczba > kMaksTemperaturaDryftu)
        return std::nullopt;
    return *liczba;
}

QString Lista(const QList<int>& komorki, const NaglowkiDryftu& naglowki)
{
    QStringList teksty;
    for (const int k : komorki)
        teksty.append(QStringLiteral("%1 (%2)").arg(k).arg(OpisPolaKomorki(k, naglowki)));
    return teksty.join(QStringLiteral("; "));
}

// Adds nothing for an empty list, so the message shows only the headings that have cells. The line
// break comes first because the text already holds its opening line.
void DodajLinie(QString& tekst, const QString& naglowek, const QList<int>& komorki, const NaglowkiDryftu& naglowki)
{
    if (!komorki.isEmpty())
        tekst += QLatin1Char('\n') + naglowek + QLatin1Char(' ') + Lista(komorki, naglowki);
}

} // namespace

int KomorkaWzorca(int tabela) { return kPierwszaKomorkaDryftu + kOdstepTabel * tabela; }
int KomorkaSygnalu(int tabela, int punkt) { return KomorkaWzorca(tabela) + 1 + punkt; }
int KomorkaTemperatury(int tabela, int punkt) { return KomorkaWzorca(tabela) + 1 + kLiczbaPunktowDryftu + punkt; }

// All references and signals come before any temperature cell, and the temperature cells carry the
// use flags. When a write that stops at the first failure fails on a signal, no use flag has been
// sent yet.
QList<int> KolejnoscZapisuDryftu()
{
    QList<int> k{KomorkaWzorca(0), KomorkaWzorca(1)};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i)
            k.append(KomorkaSygnalu(t, i));
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i)
            k.append(KomorkaTemperatury(t, i));
    return k;
}

QString NazwaPolaKomorki(int komorka)
{
    const int w = Indeks(komorka);
    if (w < 0 || w >= kLiczbaKomorekDryftu)
        return QString();
    // The quotient is the table and the remainder the field within it. Cell 431 has w = 15, so t =
    // 1 and r = 4, giving gasC1(3); cell 436 has w = 20 and r = 9, giving tempC1(3).
    const int t = w / kOdstepTabel;
    const int r = w % kOdstepTabel;
    const QString c = QString::number(t);
    if (r == 0)
        return QStringLiteral("txtWzorzecC") + c;
    if (r <= kLiczbaPunktowDryftu)
        return QStringLiteral("gasC%1(%2)").arg(c).arg(r - 1);
    return QStringLiteral("tempC%1(%2)").arg(c).arg(r - 1 - kLiczbaPunktowDryftu);
}

QString NaglowekTabeliDryftu(int tabela) { return core::Tekst("frmDrTerm_011") + QStringLiteral(" C%1").arg(tabela); }

QString OpisPolaKomorki(int komorka, const NaglowkiDryftu& naglowki)
{
    const int w = Indeks(komorka);
    if (w < 0 || w >= kLiczbaKomorekDryftu)
        return QString();
    const int t = w / kOdstepTabel;
    const int r = w % kOdstepTabel;
    const QString tabela = NaglowekTabeliDryftu(t);
    if (r == 0)
        return tabela + QStringLiteral(", ") + naglowki.wzorzec;
    const bool sygnal = r <= kLiczbaPunktowDryftu;
    // Remainder 0 is the reference, so signal remainders 1..5 are already the row numbers shown;
    // temperature remainders 6..10 need 5 taken off. Control names count from 0, hence the extra -
    // 1 in NazwaPolaKomorki.
    const int punkt = sygnal ? r : r - kLiczbaPunktowDryftu;
    return QStringLiteral("%1, %2 %3, %4")
        .arg(tabela, core::Tekst("frmDrTerm_012"))
        .arg(punkt)
        .arg(sygnal ? naglowki.sygnal : naglowki.temperatura);
}

// --- codecs -------------------------------------------------------------------

BajtyKomorki KodujWzorzec(qint64 wartosc)
{
    // Lowest byte first: 10000 becomes 16, 39, 0, 0. Values up to kMaksWzorzecDryftu leave the top
    // byte 0, which matters because WpiszKomorke decodes only three bytes.
    const quint32 v = quint32(wartosc);
    return {quint8(v & 0xFF), quint8((v >> 8) & 0xFF), quint8((v >> 16) & 0xFF), quint8((v >> 24) & 0xFF)};
}

BajtyKomorki KodujSygnal(qint64 wartosc)
{
    // The offset makes negative signals storable as unsigned: 100000 becomes 8488608, bytes 160,
    // 134, 129. The caller keeps the value within 24 signed bits.
    const core::Bajty24 b = core::DoOffset24(int(wartosc));
    return {b.b0, b.b1, b.b2, 0};
}

BajtyKomorki KodujTemperature(double stopnie, bool uzyty)
{
    // 21.37 gives 2137, stored as 34905, bytes 89 and 136. The permitted -20..70 degrees span
    // 30768..39768 and so fit 16 bits. The flag in the third byte is inverted: 0 means used.
    const int setne = int(core::ZaokraglijDoParzystej(stopnie * 100.0));
    const core::Bajty16 b = core::DoOffset16(setne);
    return {b.lo, b.hi, quint8(uzyty ? 0 : 1), 0};
}

QString TekstTemperaturyDryftu(double stopnie) { return core::TekstLiczbyRegionalny(stopnie, 2); }

void WpiszKomorke(PolaDryftu& pola, int komorka, const BajtyKomorki& b)
{
    const int w = Indeks(komorka);
    if (w < 0 || w >= kLiczbaKomorekDryftu)
        return;
    TabelaDryftu& t = pola[std::size_t(w / kOdstepTabel)];
    const int r = w % kOdstepTabel;
    // The fourth byte is ignored for each kind of cell. The sum suits the reference and, less the
    // 24-bit offset, the signal; a temperature takes its two low bytes and reads the third as the
    // flag.
    const qint64 trzy = b[0] + 256 * b[1] + 65536 * b[2];
    if (r == 0) {
        t.wzorzec = QString::number(trzy);
    } else if (r <= kLiczbaPunktowDryftu) {
        t.gaz[std::size_t(r - 1)] = QString::number(trzy - core::kOffset24);
    } else {
        const std::size_t i = std::size_t(r - 1 - kLiczbaPunktowDryftu);
        t.temp[i] = TekstTemperaturyDryftu(core::ZOffset16(b[0], b[1]) / 100.0);
        t.uzyj[i] = b[2] == 0;
    }
}

PolaDryftu PolaZObszaru(const ObszarDryftu& obszar)
{
    PolaDryftu pola;
    for (int w = 0; w < kLiczbaKomorekDryftu; ++w)
        WpiszKomorke(pola, kPierwszaKomorkaDryftu + w, obszar[std::size_t(w)]);
    return pola;
}

// --- fields -------------------------------------------------------------------

PolaDryftu DomyslnePolaDryftu()
{
    PolaDryftu pola;
    for (int t = 0; t < 2; ++t) {
        TabelaDryftu& tab = pola[std::size_t(t)];
        tab.wzorzec = t == 0 ? QStringLiteral("0") : QStringLiteral("10000");
        for (std::size_t i = 0; i < kLiczbaPunktowDryftu; ++i) {
            tab.gaz[i] = t == 0 ? QStringLiteral("100000") : QStringLiteral("300000");
            tab.temp[i] = TekstTemperaturyDryftu(10.0 + 10.0 * double(i));
            tab.uzyj[i] = false;
        }
    }
    return pola;
}

bool TemperaturyPoprawne(const PolaDryftu& pola)
{
    bool wszystkie = true;
    for (const TabelaDryftu& t : pola)
        for (const QString& tekst : t.temp)
            wszystkie = Temperatura(tekst).has_value() && wszystkie;
    return wszystkie;
}

SprawdzeniePolDryftu SprawdzPolaDryftu(const PolaDryftu& pola)
{
    SprawdzeniePolDryftu wynik;
    // Temperatures go first, so a bad one is reported even when a reference or signal is bad too.
    // It also means that Temperatura has a value for each text when it is dereferenced in the loop
    // below.
    if (!TemperaturyPoprawne(pola)) {
        wynik.temperatury = false;
        return wynik;
    }
    ObszarDryftu obszar{};
    for (int t = 0; t < 2; ++t) {
        const TabelaDryftu& tab = pola[std::size_t(t)];
        const auto wzorzec = Calkowita(tab.wzorzec, 0, kMaksWzorzecDryftu);
        if (!wzorzec) {
            wynik.komorka = KomorkaWzorca(t);
            wynik.pole = NazwaPolaKomorki(wynik.komorka);
            return wynik;
        }
        obszar[std::size_t(Indeks(KomorkaWzorca(t)))] = KodujWzorzec(*wzorzec);
        for (int i = 0; i < kLiczbaPunktowDryftu; ++i) {
            const auto sygnal = Calkowita(tab.gaz[std::size_t(i)], kMinSygnalDryftu, kMaksSygnalDryftu);
            if (!sygnal) {
                wynik.komorka = KomorkaSygnalu(t, i);
                wynik.pole = NazwaPolaKomorki(wynik.komorka);
                return wynik;
            }
            obszar[std::size_t(Indeks(KomorkaSygnalu(t, i)))] = KodujSygnal(*sygnal);
            obszar[std::size_t(Indeks(KomorkaTemperatury(t, i)))] =
                KodujTemperature(*Temperatura(tab.temp[std::size_t(i)]), tab.uzyj[std::size_t(i)]);
        }
    }
    // Reached only when no field was refused; each earlier return leaves the area unset, so a
    // partly filled one never gets out.
    wynik.obszar = obszar;
    return wynik;
}

bool TabeleAktywne(const PolaDryftu& pola)
{
    // Each table has to pass by itself: five points used in C0 and one in C1 still give false.
    for (const TabelaDryftu& t : pola) {
        int uzyte = 0;
        for (const bool u : t.uzyj)
            uzyte += u ? 1 : 0;
        if (uzyte <= 1)
            return false;
    }
    return true;
}

std::optional<PrzechwyconyPunkt> PrzechwycPunkt(const std::optional<QString>& sygnal,
                                               const std::optional<QString>& temperatura)
{
    // Parsing only tells a reading from a placeholder; the texts are passed on unchanged. Ranges
    // are not tested here but in SprawdzPolaDryftu.
    if (!sygnal || !temperatura || !core::LiczbaZGrupami(*sygnal) || !core::LiczbaZGrupami(*temperatura))
        return std::nullopt;
    return PrzechwyconyPunkt{*sygnal, *temperatura};
}

// --- exchanges ----------------------------------------------------------------

OdczytDryftu CzytajDryft(bool cichy)
{
    OdczytDryftu odczyt;
    // Held for the whole read, including the repeats that the confirmation makes through czytaj,
    // so the 22 cells belong to one module.
    const link::PrzypietyAdres przypiety;
    const auto czytaj = [cichy](int komorka, QByteArray& bajty) {
        bool udany = false;
        const BajtyKomorki b = CzytajKomorkeModulu(komorka, cichy, &udany);
        if (udany)
            bajty = QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        return udany;
    };
    // Each cell's bytes are final only once the line was seen quiet after
    // them (a copy of an earlier answer shifts every answer after it); a
    // cell never confirmed counts as not read.
    link::PotwierdzenieOdczytow potwierdzenie;
    for (int w = 0; w < kLiczbaKomorekDryftu; ++w) {
        const int komorka = kPierwszaKomorkaDryftu + w;
        QByteArray bajty;
        if (czytaj(komorka, bajty))
            potwierdzenie.Odczytano(komorka, bajty);
        else
            odczyt.bezOdpowiedzi.append(komorka);
    }
    // The overall result is not needed, since the loop below asks for each cell's confirmed bytes
    // separately.
    potwierdzenie.Potwierdz(czytaj);
    for (int w = 0; w < kLiczbaKomorekDryftu; ++w) {
        const int komorka = kPierwszaKomorkaDryftu + w;
        BajtyKomorki& b = odczyt.obszar[std::size_t(w)];
        b = {255, 255, 255, 255};
        // Already listed as unanswered in the first loop; going on would list the cell twice.
        if (odczyt.bezOdpowiedzi.contains(komorka))
            continue;
        const std::optional<QByteArray> bajty = potwierdzenie.stojaca(komorka);
        if (!bajty || bajty->size() != qsizetype(b.size())) {
            odczyt.bezOdpowiedzi.append(komorka);
            continue;
        }
        std::copy(bajty->begin(), bajty->end(), b.begin());
    }
    return odczyt;
}

PolaDryftu PolaZOdczytu(const OdczytDryftu& odczyt, PolaDryftu pola)
{
    for (int w = 0; w < kLiczbaKomorekDryftu; ++w) {
        const int komorka = kPierwszaKomorkaDryftu + w;
        if (!odczyt.bezOdpowiedzi.contains(komorka))
            WpiszKomorke(pola, komorka, odczyt.obszar[std::size_t(w)]);
    }
    return pola;
}

WynikZapisuDryftu ZapiszDryft(const ObszarDryftu& obszar, bool stopNaBledzie, bool cichyOdczyt,
                              const std::function<void(int komorka)>& przedZapisem)
{
    WynikZapisuDryftu wynik;
    const link::PrzypietyAdres przypiety; // every order to the module selected now
    const link::CichaPraca cicha;
    QList<int> bezEcha; // writes whose answer never came (or was dropped)
    const QList<int> kolejnosc = KolejnoscZapisuDryftu();
    for (qsizetype n = 0; n < kolejnosc.size(); ++n) {
        const int komorka = kolejnosc[n];
        // Tested before each write, so the list of unsent cells starts with the current one. With
        // stopNaBledzie, a failure at the second cell (n = 1) is seen at n = 2 and leaves 20 cells
        // unsent.
        if ((stopNaBledzie && !wynik.nieudane.isEmpty()) || cicha.bledy().nieotwarty > 0) {
            wynik.niezapisane = kolejnosc.mid(n);
            break;
        }
        if (przedZapisem)
            przedZapisem(komorka);
        const BajtyKomorki& b = obszar[std::size_t(Indeks(komorka))];
        if (!link::ZapiszSlowoEEZEchem(komorka, b[0], b[1], b[2], b[3])) {
            wynik.nieudane.append(komorka);
            // Asked directly after the write, while the last exchange is still this one. It
            // separates a missing answer, which the read-back may clear, from an echo with wrong
            // bytes, which stays in nieudane.
            if (!link::OstatniaWymianaUdana())
                bezEcha.append(komorka);
        }
    }
    link::Rozkaz0();
    // Done after an early stop as well, for all 22 cells. An unsent cell can therefore also appear
    // in rozne when the module holds other bytes.
    wynik.odczyt = CzytajDryft(cichyOdczyt);
    QList<link::KomorkaDoSprawdzenia> doPowtorzenia;
    for (int w = 0; w < kLiczbaKomorekDryftu; ++w) {
        const int komorka = kPierwszaKomorkaDryftu + w;
        if (wynik.odczyt.bezOdpowiedzi.contains(komorka))
            wynik.bezOdczytu.append(komorka);
        else if (wynik.odczyt.obszar[std::size_t(w)] != obszar[std::size_t(w)])
            wynik.rozne.append(komorka);
        else if (bezEcha.contains(komorka))
            // Its answer was lost or dropped, but the cell may hold the bytes;
            // a second read below, apart from its neighbours, decides.
            // An echo that showed other bytes stays a failure.
            doPowtorzenia.append(link::KomorkaDoSprawdzenia{komorka, obszar[std::size_t(w)], true});
    }
    const link::WynikSprawdzenia powtorka = link::SprawdzKomorki(doPowtorzenia);
    // Only a cell that is neither different nor doubtful on the second read leaves nieudane. The
    // others stay there and gain a second entry, so the message can name one cell under two
    // headings.
    for (const auto& k : doPowtorzenia) {
        if (powtorka.rozne.contains(k.komorka))
            wynik.rozne.append(k.komorka);
        else if (powtorka.watpliwe().contains(k.komorka))
            wynik.bezOdczytu.append(k.komorka);
        else
            wynik.nieudane.removeAll(k.komorka);
    }
    // Taken last so that the errors of the read-back and of the second read are counted too.
    wynik.bledy = cicha.bledy();
    return wynik;
}

QString TekstNieudanegoZapisuDryftu(const WynikZapisuDryftu& wynik, const NaglowkiDryftu& naglowki)
{
    QString tekst = core::Tekst("TxtMsg_019");
    DodajLinie(tekst, core::Tekst("frmDrTerm_005"), wynik.nieudane, naglowki);
    DodajLinie(tekst, core::Tekst("frmDrTerm_006"), wynik.niezapisane, naglowki);
    DodajLinie(tekst, core::Tekst("frmDrTerm_007"), wynik.rozne, naglowki);
    DodajLinie(tekst, core::Tekst("frmDrTerm_008"), wynik.bezOdczytu, naglowki);
    link::DodajBledyLacza(tekst, wynik.bledy);
    return tekst;
}

QString TekstOdmowyPolaDryftu(const SprawdzeniePolDryftu& sprawdzenie, const NaglowkiDryftu& naglowki)
{
    return core::Tekst("TxtMsg_019") + QLatin1Char('\n') + core::Tekst("frmDrTerm_009") + QLatin1Char(' ')
           + OpisPolaKomorki(sprawdzenie.komorka, naglowki);
}

std::optional<bool> CzytajFlageKorekcji()
{
    link::CzytajEE(kKomorkaFlagiKorekcji);
    // Without this test, gSlowoEE would be judged although no answer had come. Index 3 is b2
    // because the array counts from 1; any value other than kFlagaKorekcjiWl means off.
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    return link::stan.gSlowoEE[3] == kFlagaKorekcjiWl;
}

bool ZapiszFlageKorekcji(bool wlaczona)
{
    const link::PrzypietyAdres przypiety;
    // Here b2 is given as 2, counted from 0, unlike index 3 in gSlowoEE. The result is stored
    // before the empty order goes out, so that order cannot alter it.
    const bool zgodna = link::ZapiszIZweryfikujBajtEE(kKomorkaFlagiKorekcji, 2,
                                                      wlaczona ? kFlagaKorekcjiWl : kFlagaKorekcjiWyl, false);
    link::Rozkaz0(true);
    return zgodna;
}

} // namespace vx::compensation
