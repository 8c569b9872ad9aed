#include "mainwindow/memorytools/editorops.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/filenames.h"

#include <cmath>

namespace vx::mainwindow {

namespace {

constexpr int kBankNumeruSeryjnego = 18;
constexpr int kAdresNumeruSeryjnego = 0x196;

QString OpisSlotu(quint8 adres)
{
    if (adres >= link::kLiczbaAdresow)
        return link::OpisModulu(255, 255);
    const auto& m = link::stan.gModuly[adres];
    return link::OpisModulu(m[0], m[1]);
}

std::optional<qint64> CalaLiczba(const QString& tekst)
{
    const auto liczba = core::LiczbaZTekstu(tekst);
    if (!liczba || !std::isfinite(*liczba) || std::fabs(*liczba) > 1e12)
        return std::nullopt;
    return static_cast<qint64>(core::ZaokraglijDoParzystej(*liczba));
}

} // namespace

WynikOdczytuObrazu WypelnijObrazEE(quint8 adres, const std::function<void(int)>& poKomorce)
{
    FlagaZajety zajety;
    link::PrzypietyAdres przypiety(adres);
    OdswiezOknoLacza();
    const QString com = TekstStatusuCOM();
    const WynikOdczytuObrazu wynik = CzytajObrazModulu(
        adres, stanPamieci.gObrazEE,
        [&](int k) { return com + QStringLiteral(", Reading page #") + QString::number(k); }, poKomorce);
    if (wynik.kompletny) {
        UstawStatusLacza(com);
        stanPamieci.gObrazEEWazny = true;
        stanPamieci.gObrazEEAdres = adres;
        stanPamieci.gObrazEECzesciowy = false;
    } else if (wynik.odczytane > 0) {
        stanPamieci.gObrazEEWazny = false;
        stanPamieci.gObrazEEAdres = 255;
        stanPamieci.gObrazEECzesciowy = true;
    }
    core::stan.gZajety = false;
    OdswiezOknoLacza();
    return wynik;
}

std::optional<WynikZapisuObrazu> ZapiszObrazEEDoModulu(quint8 adres)
{
    if (stanPamieci.gObrazEECzesciowy)
        return std::nullopt;
    WynikZapisuObrazu wynik;
    {
        FlagaZajety zajety;
        link::PrzypietyAdres przypiety(adres);
        OdswiezOknoLacza();
        const QString com = TekstStatusuCOM();
        wynik = ZapiszObrazDoModulu(adres, stanPamieci.gObrazEE, [&](int k) {
            return com + QStringLiteral(", writing Flash EE memory, page #") + QString::number(k);
        });
        if (!wynik.przerwany) {
            link::WyslijRozkaz0();
            link::SprawdzModul();
        }
    }
    OdswiezOknoLacza();
    UstawStatusLacza(TekstStatusuCOM());
    return wynik;
}

std::optional<quint8> BajtZTekstu(const QString& tekst, bool szesnastkowo)
{
    const QString t = tekst.trimmed();
    qint64 wartosc = 0;
    if (szesnastkowo) {
        if (!t.isEmpty()) {
            bool ok = false;
            wartosc = t.toLongLong(&ok, 16);
            // toLongLong takes a "0x" prefix and a sign; a byte box holds digits only.
            if (!ok || t.size() > 8 || t.contains(QLatin1Char('x'), Qt::CaseInsensitive)
                || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
                return std::nullopt;
        }
    } else {
        const auto liczba = CalaLiczba(t);
        if (!liczba)
            return std::nullopt;
        wartosc = *liczba;
    }
    if (wartosc < 0 || wartosc > 255)
        return std::nullopt;
    return static_cast<quint8>(wartosc);
}

std::optional<int> NumerKomorkiZTekstu(const QString& tekst)
{
    const auto liczba = CalaLiczba(tekst);
    if (!liczba || *liczba < 0 || *liczba > 32767)
        return std::nullopt;
    return static_cast<int>(*liczba);
}

std::optional<WpisKomorki> CzytajWpisKomorki(const QString& komorka, const std::array<QString, 4>& bajty,
                                             bool szesnastkowo)
{
    WpisKomorki wpis;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto b = BajtZTekstu(bajty[i], szesnastkowo);
        if (!b)
            return std::nullopt;
        wpis.bajty[i] = *b;
    }
    const auto k = NumerKomorkiZTekstu(komorka);
    if (!k)
        return std::nullopt;
    wpis.komorka = *k;
    return wpis;
}

std::optional<BajtyKomorki> ZapiszKomorkeEE(quint8 adres, const WpisKomorki& wpis)
{
    if (!AdresModulowy(adres))
        return std::nullopt;
    bool zgodna = false;
    {
        link::PrzypietyAdres przypiety(adres);
        const auto& b = wpis.bajty;
        zgodna = link::ZapiszIZweryfikujSlowoEE(wpis.komorka, b[0], b[1], b[2], b[3], false);
    }
    if (!zgodna || link::stan.gOffLine)
        return std::nullopt;
    const BajtyKomorki odczytane{link::stan.gSlowoEE[1], link::stan.gSlowoEE[2], link::stan.gSlowoEE[3],
                                 link::stan.gSlowoEE[4]};
    if (wpis.komorka < kLiczbaKomorekEE)
        UstawKomorkeObrazu(stanPamieci.gObrazEE, wpis.komorka, odczytane);
    return odczytane;
}

WynikZapisuPlikuEE ZapiszObrazEEDoPliku(quint8 adres)
{
    WynikZapisuPlikuEE wynik;
    if (stanPamieci.gObrazEECzesciowy) {
        wynik.stan = WynikZapisuPlikuEE::Stan::Czesciowy;
        return wynik;
    }
    const bool wyslano = link::WyslijRozkaz(0, 3, kBankNumeruSeryjnego, 1, kAdresNumeruSeryjnego & 0xFF,
                                            kAdresNumeruSeryjnego >> 8);
    const QByteArray blok = wyslano ? link::OdbierzOdpowiedz(16) : QByteArray();
    if (blok.size() < 16 || link::stan.gOffLine) {
        wynik.stan = WynikZapisuPlikuEE::Stan::BrakNumeru;
        return wynik;
    }
    stanPamieci.gNumerSeryjnyAnalizatora = NumerSeryjnyAnalizatora(blok.left(8));
    wynik.numer = stanPamieci.gNumerSeryjnyAnalizatora;
    wynik.opis = CzescNazwyPliku(OpisSlotu(adres));
    wynik.sciezka = NazwaPlikuObrazuEE(core::stan.gKatalogDanych, wynik.numer, OpisSlotu(adres));
    wynik.stan = ZapiszPlikObrazuEE(wynik.sciezka, stanPamieci.gObrazEE, &wynik.blad)
                     ? WynikZapisuPlikuEE::Stan::Zapisany
                     : WynikZapisuPlikuEE::Stan::BladPliku;
    return wynik;
}

QString TekstZapisuPlikuEE(const WynikZapisuPlikuEE& wynik)
{
    return core::Tekst("TxtMsg_017") + QLatin1Char('_') + wynik.numer + QLatin1Char('_') + wynik.opis
           + QLatin1Char(' ') + core::Tekst("TxtMsg_018");
}

BladPlikuObrazu WczytajObrazEEZPliku(const QString& sciezka)
{
    const OdczytPlikuObrazu odczyt = CzytajPlikObrazuEE(sciezka);
    if (odczyt.blad == BladPlikuObrazu::Brak) {
        stanPamieci.gObrazEE = odczyt.obraz;
        stanPamieci.gObrazEECzesciowy = false;
    }
    return odczyt.blad;
}

} // namespace vx::mainwindow
