#include "reports/reportcsv.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <charconv>

namespace vx::reports {

namespace {

constexpr int kKolumnaFlagi = 12;
constexpr int kRekordowNaPostep = 4096;
constexpr qint64 kRozmiarBufora = 1 << 20;
// Codes shown after the description of a failure, as the system's own.
constexpr int kKodBleduRekordu = 13;
constexpr int kKodBleduOdczytu = 57;

const QString kBrak = QStringLiteral("---");

QString Jednostka(const char* u) { return QString::fromUtf8(u); }

} // namespace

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
    t[9] = {Tekst("frmConvertRP_020"), Tekst("frmConvertRP_030"), 1, G::Brak};
    ustaw(10, Tekst("frmConvertRP_021"), "[hh:mm:ss]", 1, G::Brak);
    ustaw(11, QStringLiteral("I"), "[-]", 1, G::Brak);
    ustaw(12, QStringLiteral("II"), "[-]", 1, G::Brak);
    ustaw(13, QStringLiteral("O2"), "[%]", 100, G::Check1);
    ustaw(14, QStringLiteral("CO2"), "[%]", 100, G::Check1);
    const char* ppm[] = {"CH4", "CO", "NO", "NO2", "NOx", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl", "TOX1", "TOX2"};
    for (int k = 0; k < 13; ++k)
        ustaw(15 + k, QString::fromLatin1(ppm[k]), "[ppm]", 1, G::Check1);
    const char* gazy[] = {"CO", "NO", "NO2", "NOx", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl", "TOX1", "TOX2"};
    for (int k = 0; k < 12; ++k)
        ustaw(28 + k, QString::fromLatin1(gazy[k]) + QLatin1Char('m'), "[mg/m3]", 1, G::Check2);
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

const std::array<double, kLiczbaGestosci>& GestosciGazow()
{
    static const std::array<double, kLiczbaGestosci> g{1.25, 1.34, 2.056, 2.056, 2.86, 1.521,
                                                       0.09, 0.76, 3.164, 1.627, 1, 1};
    return g;
}

quint8 WyciagnijBity(int wartosc, int przesuniecie, int ile)
{
    return static_cast<quint8>((wartosc >> przesuniecie) & ((1 << ile) - 1));
}

void DopiszLiczbe(std::string& cel, double wartosc, char separator)
{
    char bufor[32];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, wartosc, std::chars_format::general, 15);
    for (char* p = bufor; p != wynik.ptr; ++p)
        cel.push_back(*p == '.' ? separator : *p);
}

QString TekstLiczbyCSV(double wartosc, QChar separator)
{
    std::string s;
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
    WierszKonwersji wiersz = Wiersz;
    if (!PrzeliczTablice(r, wiersz))
        return false;
    Wiersz = wiersz;
    UstalJednostkiZWiersza();
    return true;
}

void KonwerterCSV::UstalJednostkiZWiersza()
{
    const auto& s = Wiersz.sloty;
    const int typ = static_cast<int>(std::get<qint64>(s[1]));
    const int flaga = static_cast<int>(std::get<qint64>(s[kKolumnaFlagi]));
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
        Frame3Widoczna = true;
        OpcjaMgM3 = true;
        for (int k = 40; k <= 50; ++k)
            jednostka(k, "[mg/m3]");
    }
}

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
    if (!UstalJednostki(RekordRaportuV2(pierwszy))) {
        if (uslugi.poJednostkach)
            uslugi.poJednostkach();
        core::MsgBox(Tekst("frmConvertRP_102").arg(1) + QStringLiteral("  ") + QString::number(kKodBleduRekordu));
        return WynikKonwersji::BladRekordu1;
    }
    if (uslugi.poJednostkach)
        uslugi.poJednostkach();

    std::array<bool, kLiczbaKolumnCSV> wybrane = opcje.wybrane;
    wybrane[11] = wybrane[12] = false;
    WybraneKolumny = wybrane;
    return ZapiszCSV(plik, wybrane, opcje.kolumnyPrzeliczone, opcje.pominPuste, uslugi);
}

namespace {

void Element(std::string& cel, std::string_view tekst)
{
    cel += '"';
    cel += tekst;
    cel += "\",";
}

std::string Utf8(const QString& t) { return t.toStdString(); }

char SeparatorRegionalny()
{
    const QString sep = QLocale().decimalPoint();
    if (sep.size() == 1 && sep.at(0).unicode() < 128)
        return static_cast<char>(sep.at(0).unicode());
    return '.';
}

void DopiszCalkowita(std::string& cel, qint64 v)
{
    char bufor[24];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, v);
    cel.append(bufor, wynik.ptr);
}

void DwieCyfry(std::string& cel, int v)
{
    cel += static_cast<char>('0' + v / 10);
    cel += static_cast<char>('0' + v % 10);
}

bool CyfryBCD(quint8 b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

} // namespace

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
    std::string bufor;
    bufor.reserve(static_cast<size_t>(kRozmiarBufora) + 65536);
    bufor += '"';
    bufor += Utf8(Tekst("frmConvertRP_036") + QLatin1Char(' ') + wyjscie + QStringLiteral("; ") +
                  QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    bufor += "\"\r\n";

    std::vector<int> kolumny;
    for (int c = 0; c < kLiczbaKolumnCSV; ++c)
        if (wybrane[static_cast<size_t>(c)])
            kolumny.push_back(c);
    auto wzgledna = [przeliczone](int c) { return przeliczone && c >= kPierwszaWzgledna && c <= kOstatniaWzgledna; };

    // What the units decide, worked out again after each change of units.
    std::array<int, kLiczbaKolumnCSV> dzielniki{};
    std::array<char, kLiczbaKolumnCSV> przeliczenie{}; // 'm': ppm x density, 'd': mg/m3 / density
    auto naglowki = [&] {
        for (int c : kolumny) {
            Element(bufor, Utf8(NazwyKolumnCSV[static_cast<size_t>(c)]));
            if (wzgledna(c))
                Element(bufor, Utf8(NazwyKolumnCSV[static_cast<size_t>(c)] + QLatin1Char('+')));
        }
        bufor += "\r\n";
        for (int c : kolumny) {
            const QString& u = JednostkiKolumnCSV[static_cast<size_t>(c)];
            Element(bufor, Utf8(u));
            if (wzgledna(c))
                Element(bufor, u.contains(QStringLiteral("[mg/m3]")) ? "[ppm]"
                               : u.contains(QStringLiteral("[ppm]")) ? "[mg/m3]"
                                                                      : "");
        }
        bufor += "\r\n";
        for (int c = 0; c < kLiczbaKolumnCSV; ++c) {
            dzielniki[static_cast<size_t>(c)] = Dzielnik(c);
            const QString& u = JednostkiKolumnCSV[static_cast<size_t>(c)];
            przeliczenie[static_cast<size_t>(c)] = u.contains(QStringLiteral("[ppm]"))     ? 'm'
                                                   : u.contains(QStringLiteral("[mg/m3]")) ? 'd'
                                                                                           : 0;
        }
    };
    naglowki();

    std::array<quint8, 3> bajtyDaty{};
    std::string data;
    bool saData = false;
    int flaga = BiezacaFlagaJednostki;
    const qint64 n = plik.Liczba();
    while (const RekordRaportu* r = plik.Nastepny()) {
        const qint64 nr = plik.NumerBiezacego();
        const auto z = r->ZnacznikCzasu();
        if (!CyfryBCD(z[0]) || !CyfryBCD(z[1]) || !CyfryBCD(z[2]))
            return przerwij(Tekst("frmConvertRP_102").arg(nr), kKodBleduRekordu);
        const int flagaRekordu = r->bajty[pole::FlagaJednostki];
        if (r->WersjaFormatu() != 0 && flagaRekordu != flaga) {
            flaga = flagaRekordu;
            if (!PrzeliczTablice(RekordRaportuV2(*r), Wiersz))
                return przerwij(Tekst("frmConvertRP_102").arg(nr), kKodBleduRekordu);
            UstalJednostkiZWiersza();
            if (uslugi.poJednostkach)
                uslugi.poJednostkach();
            bufor += "\r\n";
            naglowki();
        }

        const WartosciRaportu w = r->Wartosci();
        for (int c : kolumny) {
            bufor += '"';
            if (c < 9) {
                static constexpr int kPola[9] = {pole::NrProtokolu, pole::TypProtokolu, pole::NrRekordu,
                                                 pole::NrKlienta,   pole::CzasUsredniania, pole::CzasPomZapis,
                                                 pole::TlenOdniesienia, pole::CiagKominowy, pole::Sadza};
                const quint8* p = &r->bajty[static_cast<size_t>(kPola[c])];
                DopiszCalkowita(bufor, c == 1 ? *p : c == 2 ? Obl3bt(p) : Obl2bt(p));
            } else if (c == 9) {
                if (!saData || z[3] != bajtyDaty[0] || z[4] != bajtyDaty[1] || z[5] != bajtyDaty[2]) {
                    bajtyDaty = {z[3], z[4], z[5]};
                    data = Utf8(DekodujDateKonwertera(*r));
                    saData = true;
                }
                bufor += data;
            } else if (c == 10) {
                DwieCyfry(bufor, OdczytBCD(z[2]));
                bufor += ':';
                DwieCyfry(bufor, OdczytBCD(z[1]));
                bufor += ':';
                DwieCyfry(bufor, OdczytBCD(z[0]));
            } else {
                const auto v = w.Wartosc(c - kPierwszaKolumnaWartosci);
                const int d = dzielniki[static_cast<size_t>(c)];
                if (!v)
                    bufor += "---";
                else if (d == 1)
                    DopiszCalkowita(bufor, *v);
                else
                    DopiszLiczbe(bufor, static_cast<double>(*v) / d, sep);
                if (wzgledna(c)) {
                    bufor += "\",\"";
                    const char jak = przeliczenie[static_cast<size_t>(c)];
                    if (jak) {
                        if (!v) {
                            bufor += "---";
                        } else {
                            const double g = GestosciGazow()[static_cast<size_t>(c - kPierwszaWzgledna)];
                            const double wartosc = static_cast<double>(*v) / d;
                            DopiszLiczbe(bufor, jak == 'm' ? wartosc * g : wartosc / g, sep);
                        }
                    }
                }
            }
            bufor += "\",";
        }
        bufor += "\r\n";

        if (static_cast<qint64>(bufor.size()) >= kRozmiarBufora) {
            if (plikCSV.write(bufor.data(), static_cast<qint64>(bufor.size())) != static_cast<qint64>(bufor.size()))
                return przerwij(plikCSV.errorString(), static_cast<int>(plikCSV.error()));
            bufor.clear();
        }
        if (uslugi.postep && (nr % kRekordowNaPostep == 0 || nr == n) && !uslugi.postep(nr, n)) {
            plikCSV.cancelWriting();
            return WynikKonwersji::Przerwano;
        }
    }
    if (!plik.Blad().isEmpty())
        return przerwij(plik.Blad(), kKodBleduOdczytu);
    if (plikCSV.write(bufor.data(), static_cast<qint64>(bufor.size())) != static_cast<qint64>(bufor.size()))
        return przerwij(plikCSV.errorString(), static_cast<int>(plikCSV.error()));
    if (!plikCSV.commit()) {
        core::MsgBox(plikCSV.errorString() + QStringLiteral("  ") + QString::number(static_cast<int>(plikCSV.error())));
        return WynikKonwersji::BladZapisu;
    }
    SciezkaWyjscia = wyjscie;
    core::MsgBox(Tekst("frmConvertRP_037") + QLatin1Char(' ') + wyjscie, core::Przyciski::OK, core::Ikona::Informacja);
    return WynikKonwersji::Zapisano;
}

} // namespace vx::reports
