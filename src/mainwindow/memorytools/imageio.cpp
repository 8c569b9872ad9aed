#include "mainwindow/memorytools/imageio.h"

#include "core/state.h"
#include "link/port.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <QStringList>

namespace vx::mainwindow {

namespace {


quint8 Lo(int komorka) { return static_cast<quint8>(komorka & 0xFF); }
quint8 Hi(int komorka) { return static_cast<quint8>((komorka >> 8) & 0xFF); }

// One module exchange. A send that was refused or found no port is not
// waited for: nothing went out, so no reply can come.
bool Wymiana(quint8 adres, quint8 kod, const std::array<quint8, 6>& p)
{
    if (!link::WyslijRozkaz(adres, kod, p[0], p[1], p[2], p[3], p[4], p[5]))
        return false;
    const QByteArray odpowiedz = link::OdbierzOdpowiedz(link::DlugoscOdpowiedziModulu(adres));
    return !odpowiedz.isEmpty() && !link::stan.gOffLine;
}

} // namespace

void UstawStatusLacza(const QString& tekst)
{
    if (link::UslugiOknaGlownego* u = link::BiezaceLacze().uslugi())
        u->UstawTekstStatusu(tekst);
}

void OdswiezOknoLacza()
{
    if (link::UslugiOknaGlownego* u = link::BiezaceLacze().uslugi())
        u->OdswiezOknoGlowne();
}

QString TekstStatusuCOM() { return link::TekstPortu(core::stan.gPortCOM); }

FlagaZajety::FlagaZajety() { core::stan.gZajety = true; }

FlagaZajety::~FlagaZajety() { core::stan.gZajety = false; }

bool AdresModulowy(int adres) { return adres >= 1 && adres <= 16; }


WynikOdczytuObrazu CzytajObrazModulu(quint8 adres, ObrazEE& obraz, const TekstKomorki& status,
                                     const std::function<void(int)>& poKomorce)
{
    WynikOdczytuObrazu wynik;
    if (!AdresModulowy(adres))
        return wynik;
    for (int komorka = 0; komorka < kLiczbaKomorekEE; ++komorka) {
        if (status)
            UstawStatusLacza(status(komorka));
        if (!Wymiana(adres, link::kRozkazOdczytuEE, {Lo(komorka), Hi(komorka), 0, 0, 0, 0}))
            return wynik;
        for (std::size_t i = 0; i < 4; ++i)
            obraz[4 * std::size_t(komorka) + i] = link::stan.gOdp[i + 1];
        wynik.odczytane = komorka + 1;
        if (poKomorce)
            poKomorce(komorka);
    }
    wynik.kompletny = true;
    return wynik;
}

WynikZapisuObrazu ZapiszObrazDoModulu(quint8 adres, const ObrazEE& obraz, const TekstKomorki& status)
{
    WynikZapisuObrazu wynik;
    if (!AdresModulowy(adres)) {
        wynik.przerwany = true;
        return wynik;
    }
    for (int komorka = 0; komorka < kLiczbaKomorekEE; ++komorka) {
        if (status)
            UstawStatusLacza(status(komorka));
        const std::size_t p = 4 * std::size_t(komorka);
        const std::array<quint8, 4> b{obraz[p], obraz[p + 1], obraz[p + 2], obraz[p + 3]};
        const bool wymiana = Wymiana(adres, link::kRozkazZapisuKomorkiEE, {Lo(komorka), Hi(komorka), b[0], b[1], b[2], b[3]});
        ++wynik.wyslane;
        // Reply bytes 3..6 echo the cell as the module holds it after the
        // write; byte 4 alone says nothing, since it is the echo of b1.
        const auto& odp = link::stan.gOdp;
        const bool potwierdzona = wymiana && odp[3] == b[0] && odp[4] == b[1] && odp[5] == b[2] && odp[6] == b[3];
        if (potwierdzona)
            continue;
        wynik.nieudane.append(komorka);
        if (wynik.nieudane.size() >= kLimitNieudanychKomorek) {
            wynik.przerwany = true;
            break;
        }
    }
    return wynik;
}

QString TekstNieudanegoZapisu(const WynikZapisuObrazu& wynik)
{
    QString tekst = core::Tekst("TxtMsg_019");
    if (!wynik.nieudane.isEmpty()) {
        QStringList komorki;
        for (const int k : wynik.nieudane)
            komorki.append(QString::number(k));
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_009") + QLatin1Char(' ')
                 + komorki.join(QStringLiteral(", "));
    }
    return tekst;
}

} // namespace vx::mainwindow
